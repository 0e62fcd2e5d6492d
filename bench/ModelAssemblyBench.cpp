// A fully equipped character of the sample data folder assembled as the character assembles it
// (the game actor from the model part cache, the bind, face model 1, the ponytail hair with its
// colour, then the armour set's body, legs and shoes with the cape, the sword, the shield and
// the helm), cold and warm:
//   BM_AssembleCold  the cache emptied before every character, so every file is read again
//   BM_AssembleWarm  the cache filled by an earlier character: clones and shared objects only
// Goals: warm at least 20 times faster than cold (`speedup` over `goal_speedup`), and the live
// memory a warm character adds under 10 % of what a cold load adds with its cache (`ratio`
// over `goal_ratio`); both figures come from cold characters measured in the warm run itself.
// The textures the character wears are written at 256 x 256, the size of the game's own (the
// sample's are a few pixels), so that the files carry their usual share of a load.
// Counters: `allocs_per_iter`, `bytes_per_character` (live bytes the character, and for a
// cold one the cache, keep while it stands), `cold_ms` and `cold_bytes` in the warm run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/SampleClientFolder.h"
#include "client/characters/CharAppearance.h"
#include "client/characters/CharLook.h"
#include "client/characters/ModelPartCache.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiKFMAnimator.h"
#include "testkit/AllocationCounter.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleLookGear.h"

namespace {

constexpr std::uint32_t kColdSamples = 5;
constexpr std::uint32_t kTextureSize = 256;

// The textures of the dressed Fighter, client-relative.
constexpr const char* kWornTextures[] = {
    "ResChar\\Fighter-m\\Fighter-m-face001.dds",
    "ResChar\\Fighter-m\\EyeShape001.dds",
    "ResChar\\Fighter-m\\PlateArmour.dds",
    "ResChar\\Fighter-m\\Cape.dds",
    "ResChar\\Fighter-m\\Ponytail.dds",
    "ResItem\\SteelSword.dds",
    "ResItem\\KiteShield.dds",
    "ResItem\\Male\\IronHelm.dds",
    "ResChar\\HDetail\\HairDetail2.tga",
};

// The sample folder as the client folder, with the tables the look reads and the worn
// textures at the game's size.
bool WriteWornTextures(const std::string& kFolder, std::string& kError) {
    for (const char* pcTexture : kWornTextures) {
        const bool bTga = std::string(pcTexture).find(".tga") != std::string::npos;
        if (!WriteClientFile(kFolder, pcTexture,
                             TextureBytes(kTextureSize, kTextureSize, 150, 120, 90, bTga),
                             kError)) {
            return false;
        }
    }
    return true;
}

const SampleClientFolder& World() {
    static const SampleClientFolder s_kWorld(WriteWornTextures);
    return s_kWorld;
}

// A character as it stands: the actor, its model under the character's root, and the look.
struct Character {
    NiKFMAnimatorPtr m_spActor;
    NiNodePtr m_spRoot;
    CharLook m_kLook;
};

// Assemble
//   The dressed Fighter into rkChar; false when the actor or an item is missing.
bool Assemble(Character& rkChar) {
    CharAppearance kAppearance;
    kAppearance.SetClassId(CharAppearance::kFighterClassId);
    kAppearance.SetGender(1);
    kAppearance.SetHairId(static_cast<std::uint8_t>(kSamplePonytailHair));
    kAppearance.SetHairColor(2);
    kAppearance.SetFace(1);
    CharLook& rkLook = rkChar.m_kLook;
    SetFromAppearance(rkLook, kAppearance);
    rkChar.m_spActor =
        ModelPartCache::GetInstance().GetCharActor(rkLook.m_ucClass, rkLook.m_ucGender, ACTOR_GAME);
    NiNode* pkModel = rkChar.m_spActor != nullptr
                          ? NiDynamicCast<NiNode>(rkChar.m_spActor->GetModelRoot())
                          : nullptr;
    if (pkModel == nullptr) {
        return false;
    }
    rkChar.m_spRoot = new NiNode;
    rkChar.m_spRoot->AttachChild(pkModel);
    rkChar.m_spRoot->Update(0.0f);
    rkLook.BindModel(pkModel);
    rkLook.m_pBoneLod = NiKFMAnimator::FindBoneLODController(pkModel);
    rkLook.ApplyFace();
    rkLook.ApplyHair(rkLook.m_ucHairId);
    rkLook.ApplyHairColour(rkLook.m_ucHairColour);
    bool bEquipped = true;
    for (const std::uint16_t usId : {kSampleArmourBodyId, kSampleArmourLegsId, kSampleArmourShoesId,
                                     kSampleSwordId, kSampleShieldId, kSampleHelmId}) {
        bEquipped = rkLook.EquipItemId(usId, 0) && bEquipped;
    }
    rkChar.m_spRoot->Update(0.0f);
    return bEquipped;
}

// One measured character: its time and the live bytes it added while it stands.
struct Measured {
    double m_dMs = 0.0;
    double m_dBytes = 0.0;
    bool m_bGood = false;
};

// MeasureOne
//   One character assembled and timed (not its making or teardown), its added live bytes taken
//   while it stands; the cache emptied first when cold.
Measured MeasureOne(bool bCold) {
    if (bCold) {
        ModelPartCache::GetInstance().ReleaseAll();
    }
    Measured kMeasured;
    auto spChar = std::make_unique<Character>();
    const std::size_t uiLiveBefore = AllocationCounter::GetLiveBytes();
    const auto kStart = std::chrono::steady_clock::now();
    kMeasured.m_bGood = Assemble(*spChar);
    const auto kEnd = std::chrono::steady_clock::now();
    kMeasured.m_dMs = std::chrono::duration<double, std::milli>(kEnd - kStart).count();
    const std::size_t uiLive = AllocationCounter::GetLiveBytes();
    kMeasured.m_dBytes = uiLive > uiLiveBefore ? static_cast<double>(uiLive - uiLiveBefore) : 0.0;
    return kMeasured;
}

double Median(std::vector<double> kValues) {
    std::sort(kValues.begin(), kValues.end());
    return kValues.empty() ? 0.0 : kValues[kValues.size() / 2];
}

void BM_AssembleCold(benchmark::State& kState) {
    if (!World().IsReady()) {
        kState.SkipWithError("the sample data did not load");
        return;
    }
    std::uint64_t ullAllocations = 0;
    double dBytes = 0.0;
    for (auto _ : kState) {
        kState.PauseTiming();
        ModelPartCache::GetInstance().ReleaseAll();
        auto spChar = std::make_unique<Character>();
        kState.ResumeTiming();
        const std::size_t uiLiveBefore = AllocationCounter::GetLiveBytes();
        const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
        if (!Assemble(*spChar)) {
            kState.SkipWithError("the character did not assemble");
            return;
        }
        ullAllocations += AllocationCounter::GetAllocationCount() - ullBefore;
        const std::size_t uiLive = AllocationCounter::GetLiveBytes();
        dBytes = uiLive > uiLiveBefore ? static_cast<double>(uiLive - uiLiveBefore) : 0.0;
        // The character goes outside the measured time.
        kState.PauseTiming();
        spChar.reset();
        kState.ResumeTiming();
    }
    ModelPartCache::GetInstance().ReleaseAll();
    kState.counters["allocs_per_iter"] =
        static_cast<double>(ullAllocations) / static_cast<double>(kState.iterations());
    kState.counters["bytes_per_character"] = dBytes;
}
BENCHMARK(BM_AssembleCold)->Unit(benchmark::kMillisecond);

void BM_AssembleWarm(benchmark::State& kState) {
    if (!World().IsReady()) {
        kState.SkipWithError("the sample data did not load");
        return;
    }
    // The cold reference of this run: the median of a few cold characters.
    std::vector<double> kColdMs;
    std::vector<double> kColdBytes;
    for (std::uint32_t i = 0; i < kColdSamples; i++) {
        const Measured kCold = MeasureOne(true);
        if (!kCold.m_bGood) {
            kState.SkipWithError("the character did not assemble");
            return;
        }
        kColdMs.push_back(kCold.m_dMs);
        kColdBytes.push_back(kCold.m_dBytes);
    }
    // The cache stays filled by the last cold character. A character's assembly is timed, its
    // teardown is not (as for the cold ones).
    std::uint64_t ullAllocations = 0;
    double dBytes = 0.0;
    double dAssembleMs = 0.0;
    for (auto _ : kState) {
        auto spChar = std::make_unique<Character>();
        const std::size_t uiLiveBefore = AllocationCounter::GetLiveBytes();
        const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
        const auto kStart = std::chrono::steady_clock::now();
        if (!Assemble(*spChar)) {
            kState.SkipWithError("the character did not assemble");
            return;
        }
        const auto kEnd = std::chrono::steady_clock::now();
        dAssembleMs += std::chrono::duration<double, std::milli>(kEnd - kStart).count();
        ullAllocations += AllocationCounter::GetAllocationCount() - ullBefore;
        const std::size_t uiLive = AllocationCounter::GetLiveBytes();
        dBytes = uiLive > uiLiveBefore ? static_cast<double>(uiLive - uiLiveBefore) : 0.0;
        kState.PauseTiming();
        spChar.reset();
        kState.ResumeTiming();
    }
    const double dWarmMs = dAssembleMs / static_cast<double>(kState.iterations());
    ModelPartCache::GetInstance().ReleaseAll();
    const double dColdMs = Median(kColdMs);
    const double dColdBytes = Median(kColdBytes);
    kState.counters["allocs_per_iter"] =
        static_cast<double>(ullAllocations) / static_cast<double>(kState.iterations());
    kState.counters["bytes_per_character"] = dBytes;
    kState.counters["cold_ms"] = dColdMs;
    kState.counters["cold_bytes"] = dColdBytes;
    kState.counters["speedup"] = dWarmMs > 0.0 ? dColdMs / dWarmMs : 0.0;
    kState.counters["goal_speedup"] = 20.0;
    kState.counters["ratio"] = dColdBytes > 0.0 ? dBytes / dColdBytes : 0.0;
    kState.counters["goal_ratio"] = 0.1;
}
BENCHMARK(BM_AssembleWarm)->Unit(benchmark::kMillisecond);

} // namespace
