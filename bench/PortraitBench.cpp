// The portraits a party window and the target frame ask for every frame, on the sample data
// folder and a headless renderer: each portrait is drawn once, then every request hits the
// cache.
//   BM_CachedCharPortrait   Portrait::GetCharTexture of looks already drawn
//   BM_PartyMemberPortrait  Char::GetPortraitTexture of a party member already drawn (its face
//                           row found again, then the cache)
//   BM_CachedMobPortrait    Portrait::GetMobTexture of the sample monster, already loaded
// Goal: a cached portrait under 1 us (`goal_us`) with no heap allocation (`allocs_per_iter`).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "client/characters/Char.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/characters/Portrait.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "engine/core/image/NiPngImageReader.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleLookGear.h"
#include "tools/sampledata/SampleMonsters.h"

namespace {

constexpr std::uint8_t kHair = static_cast<std::uint8_t>(kSamplePonytailHair);

// The sample folder as the client folder, with the tables the portraits read, and a renderer.
class PortraitWorld {
public:
    PortraitWorld() {
        NiCoreLibraryStartup();
        std::string kError;
        if (!m_kFolder.IsValid() || !WriteSampleData(m_kFolder.Path(), 4, kError)) {
            return;
        }
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        NiRefPtr<NiFullImageConverter> spConverter = new NiFullImageConverter;
        spConverter->AddReader(std::make_unique<NiPngImageReader>());
        NiImageConverter::SetImageConverter(spConverter);
        for (const TableId eId :
             {TableId::ClassName, TableId::ItemInfo, TableId::ItemViewInfo,
              TableId::ItemViewEquipTypeInfo, TableId::UpEffect, TableId::HairInfo,
              TableId::HairColorInfo, TableId::FaceInfo, TableId::MobInfo, TableId::MobViewInfo}) {
            const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
            if (!kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName))) {
                return;
            }
        }
        if (!LoadPlayerActionFiles()) {
            return;
        }
        NiDX9RendererInit();
        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(64, 64, 0, &s_iWindow, &s_iWindow, 0,
                                             NiDX9Renderer::DEVDESC_PURE, 0, 0, 0, 0, 0, 1, 0);
        m_bReady = m_spRenderer != nullptr;
    }

    // ~PortraitWorld
    //   The portraits go while the renderer can take their data back.
    ~PortraitWorld() {
        Portrait::ReleaseAll();
        m_spRenderer = nullptr;
    }

    PortraitWorld(const PortraitWorld&) = delete;
    PortraitWorld& operator=(const PortraitWorld&) = delete;

    bool IsReady() const { return m_bReady; }

private:
    TempFolder m_kFolder;
    NiDX9RendererPtr m_spRenderer;
    bool m_bReady = false;
};

const PortraitWorld& World() {
    static const PortraitWorld s_kWorld;
    return s_kWorld;
}

// Report
//   The goal counters of a loop whose every iteration is one lookup.
void Report(benchmark::State& kState, std::uint64_t ullAllocations) {
    const double dIterations = static_cast<double>(kState.iterations());
    kState.counters["goal_us"] = 1;
    kState.counters["allocs_per_iter"] = static_cast<double>(ullAllocations) / dIterations;
}

void BM_CachedCharPortrait(benchmark::State& kState) {
    if (!World().IsReady()) {
        kState.SkipWithError("the sample world was not made");
        return;
    }
    NiTexture* pkDrawn = Portrait::GetCharTexture(1, 1, 1, kHair, 2);
    if (pkDrawn == nullptr || pkDrawn == Portrait::GetDefaultTexture()) {
        kState.SkipWithError("the portrait was not drawn");
        return;
    }
    const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        NiTexture* pkTexture = Portrait::GetCharTexture(1, 1, 1, kHair, 2);
        benchmark::DoNotOptimize(pkTexture);
    }
    Report(kState, AllocationCounter::GetAllocationCount() - ullBefore);
}
BENCHMARK(BM_CachedCharPortrait);

void BM_PartyMemberPortrait(benchmark::State& kState) {
    if (!World().IsReady()) {
        kState.SkipWithError("the sample world was not made");
        return;
    }
    Char kMember;
    kMember.m_kLook.m_ucClass = 3;
    kMember.m_kLook.m_ucGender = 1;
    kMember.m_kLook.m_ucFaceModel = 1;
    kMember.m_kLook.m_ucFaceTexture = 1;
    kMember.m_kLook.m_ucHairId = kHair;
    kMember.m_kLook.m_ucHairColour = 2;
    NiTexture* pkDrawn = kMember.GetPortraitTexture();
    if (pkDrawn == nullptr || pkDrawn == Portrait::GetDefaultTexture()) {
        kState.SkipWithError("the portrait was not drawn");
        return;
    }
    const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        NiTexture* pkTexture = kMember.GetPortraitTexture();
        benchmark::DoNotOptimize(pkTexture);
    }
    Report(kState, AllocationCounter::GetAllocationCount() - ullBefore);
}
BENCHMARK(BM_PartyMemberPortrait);

void BM_CachedMobPortrait(benchmark::State& kState) {
    if (!World().IsReady()) {
        kState.SkipWithError("the sample world was not made");
        return;
    }
    NiTexture* pkLoaded = Portrait::GetMobTexture(kSampleMonsterId);
    if (pkLoaded == nullptr || pkLoaded == Portrait::GetDefaultTexture()) {
        kState.SkipWithError("the monster's portrait was not loaded");
        return;
    }
    const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        NiTexture* pkTexture = Portrait::GetMobTexture(kSampleMonsterId);
        benchmark::DoNotOptimize(pkTexture);
    }
    Report(kState, AllocationCounter::GetAllocationCount() - ullBefore);
}
BENCHMARK(BM_CachedMobPortrait);

} // namespace
