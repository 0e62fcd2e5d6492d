// The ground items' frame: GroundItemManager::Update over 500 dropped items of the sample ground
// model, scattered around the player within the view range so that every frame keeps them all
// (some shown, some hidden near the range's edge) and walks the whole list.
//   BM_GroundItemsUpdate  one Update of the 500 items
// Goal: under 50 ns per item (`ns_per_item` beside `goal_ns`), no allocation per frame
// (`allocs_per_iter`).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr std::uint32_t kItems = 500;
constexpr std::uint32_t kViewRange = 3000;
constexpr std::uint16_t kItemId = 7;

// The sample ground items in a temporary client folder, 500 of them dropped around the player.
class GroundItemsWorld {
public:
    GroundItemsWorld() {
        NiInit();
        std::string kError;
        if (!m_kFolder.IsValid() || !WriteSampleGroundItems(m_kFolder.Path(), kError)) {
            return;
        }
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        const std::string kPath = m_kFolder.PathOf(ItemViewInfoHolder::kFileName);
        if (!WriteTableRows(kPath, ItemViewInfoHolder::kVersion,
                            {SampleGroundItemViewRow(kItemId, 9, kSampleIconSheet, 1.0f)}) ||
            !ItemViewInfoHolder::Load(kPath.c_str()) || !m_kItems.Init()) {
            return;
        }
        m_kPlayer.m_uiViewRange = kViewRange;
        m_kPlayer.m_kRenderPosition = NiPoint3(0.0f, 0.0f, -m_kPlayer.GetCameraHeight());
        g_PKMAINCHAR = &m_kPlayer;
        // Spread over the range: a spiral out to just inside it, about a third of the items
        // beyond R - 1000 (hidden) and none beyond R.
        for (std::uint32_t i = 0; i < kItems; i++) {
            const float fRadius =
                static_cast<float>(kViewRange - 10) * std::sqrt(static_cast<float>(i + 1) / kItems);
            const float fAngle = static_cast<float>(i) * 2.39996f;
            const NiPoint3 kAt(fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), 0.0f);
            if (!m_kItems.Add(kItemId, static_cast<std::uint16_t>(i + 1), i % 7 == 0, kAt, false)) {
                return;
            }
        }
        m_bReady = m_kItems.GetEntryCount() == kItems;
    }

    bool IsReady() const { return m_bReady; }
    GroundItemManager& Items() { return m_kItems; }

private:
    TempFolder m_kFolder;
    MainChar m_kPlayer;
    GroundItemManager m_kItems;
    bool m_bReady = false;
};

GroundItemsWorld& World() {
    static GroundItemsWorld s_kWorld;
    return s_kWorld;
}

void BM_GroundItemsUpdate(benchmark::State& kState) {
    GroundItemsWorld& kWorld = World();
    if (!kWorld.IsReady()) {
        kState.SkipWithError("the sample ground items could not be dropped");
        return;
    }
    GroundItemManager& rkItems = kWorld.Items();
    const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
    const auto kStart = std::chrono::steady_clock::now();
    for (auto _ : kState) {
        rkItems.Update(0.0f);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> kElapsed =
        std::chrono::steady_clock::now() - kStart;
    const std::uint64_t ullAllocations = AllocationCounter::GetAllocationCount() - ullBefore;
    const double dIterations = static_cast<double>(kState.iterations());
    kState.counters["ns_per_item"] = kElapsed.count() / (dIterations * kItems);
    kState.counters["goal_ns"] = 50;
    kState.counters["allocs_per_iter"] = static_cast<double>(ullAllocations) / dIterations;
    if (rkItems.GetEntryCount() != kItems) {
        kState.SkipWithError("an item left the list");
    }
}
BENCHMARK(BM_GroundItemsUpdate);

} // namespace
