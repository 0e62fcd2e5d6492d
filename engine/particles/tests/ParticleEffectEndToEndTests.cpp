// Particle effects as a game meets them: a scene file written by the stream writer, loaded, and
// updated through the scene graph at fixed times, its controllers emitting, simulating and
// restarting the effect, and its mesh particles taking their instances from pools filled when
// the file was loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysBoxEmitter.h"
#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/particles/tests/PSysControllerTestSupport.h"
#include "engine/particles/tests/PSysEffectScene.h"
#include "engine/particles/tests/PSysMeshTestSupport.h"

namespace {

class ParticleEffectEndToEnd : public ParticleControllerTest {
protected:
    // Load
    //   The root of the scene file kFile loaded into kStream, or null.
    static NiNode* Load(NiObjectStream& kStream, const std::vector<char>& kFile) {
        if (kFile.empty() ||
            !kStream.Load(kFile.data(), static_cast<std::uint32_t>(kFile.size()))) {
            return nullptr;
        }
        return NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    }
};

// ControllerClasses
//   The class names of the system's controller chain, in chain order.
std::vector<std::string> ControllerClasses(const NiObjectNET& kObject) {
    std::vector<std::string> kNames;
    for (NiTimeController* pkController = kObject.GetControllers(); pkController;
         pkController = pkController->GetNext()) {
        kNames.emplace_back(pkController->GetTypeRecord()->GetName());
    }
    return kNames;
}

// SortedAges
//   The ages of the live particles, smallest first (removals reorder the slots).
std::vector<float> SortedAges(const NiPSysData& kData) {
    std::vector<float> kAges;
    for (std::uint16_t us = 0; us < kData.GetActiveVertexCount(); us++) {
        kAges.push_back(kData.GetParticleInfo()[us].m_fAge);
    }
    std::sort(kAges.begin(), kAges.end());
    return kAges;
}

// One scene update of the effect and the live particles' ages after it, smallest first.
struct Step {
    float m_fTime;
    std::vector<float> m_kAges;
};

// The effect's updates. Each particle's record age after its first step is its emitted age
// (the time from its birth moment to the update) plus the time from its last update, which the
// emitter sets to that birth moment: twice the emitted age. Later steps add the time passed.
const Step EFFECT_STEPS[] = {
    // The first update emits nothing: no time has passed at T = 0.
    {0.0f, {}},
    // trunc(2.5) = 2 births, emitted at ages 0.15 and 0.05.
    {0.25f, {0.1f, 0.3f}},
    // trunc(5) - trunc(2.5) = 3 more at 0.2, 0.1 and 0; the first two 0.25 older.
    {0.5f, {0.0f, 0.2f, 0.35f, 0.4f, 0.55f}},
    // trunc(15) - trunc(5) = 10 births at 0.9 down to 0; those past the life span of 1.5 die:
    // the oldest of the first five (1.55) and the births at 0.9 and 0.8 (1.8 and 1.6).
    {1.5f, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f, 1.2f, 1.2f, 1.35f, 1.4f, 1.4f}},
    // The loop wraps (controller time 1.5 to 0.25): the reset-on-loop controller asks for a
    // reset, which takes every particle, the two just emitted at 0.25 with them.
    {2.25f, {}},
    // Controller time 0.25 to 0.5 does not wrap: the three births of 0.25 to 0.5 again.
    {2.5f, {0.0f, 0.2f, 0.4f}},
};

// RunSteps
//   The root updated at each step's time, the system's live ages checked after each.
void RunSteps(NiNode& kRoot, NiParticleSystem& kSystem, const char* pcLabel) {
    for (const Step& kStep : EFFECT_STEPS) {
        kRoot.Update(kStep.m_fTime);
        const std::vector<float> kAges = SortedAges(*kSystem.GetPSysData());
        ASSERT_EQ(kAges.size(), kStep.m_kAges.size()) << pcLabel << " at " << kStep.m_fTime;
        for (std::size_t ui = 0; ui < kAges.size(); ui++) {
            EXPECT_NEAR(kAges[ui], kStep.m_kAges[ui], 1e-5f)
                << pcLabel << " at " << kStep.m_fTime << ", particle " << ui;
        }
        EXPECT_EQ(kSystem.GetLastUpdateTime(), kStep.m_fTime) << pcLabel;
    }
}

TEST_F(ParticleEffectEndToEnd, AnEffectFileEmitsAtItsBirthRateAndRestartsWhenItsLoopWraps) {
    NiObjectStream kStream;
    NiNode* pkRoot = Load(kStream, psys_effect::SaveScene(psys_effect::MakeEffectScene()));
    ASSERT_NE(pkRoot, nullptr) << kStream.GetErrorText();
    NiParticleSystem* pkSystem = psys_effect::FindSystem(pkRoot);
    ASSERT_NE(pkSystem, nullptr);

    // The update controller ends the chain, so the simulation runs after the emission.
    EXPECT_EQ(ControllerClasses(*pkSystem),
              (std::vector<std::string>{"NiPSysEmitterCtlr", "NiPSysResetOnLoopCtlr",
                                        "NiPSysUpdateCtlr"}));
    auto* pkEmitterCtlr = NiDynamicCast<NiPSysEmitterCtlr>(pkSystem->GetControllers());
    ASSERT_NE(pkEmitterCtlr, nullptr);
    EXPECT_EQ(pkEmitterCtlr->GetModifier(), pkSystem->GetModifierByName("nozzle"));
    EXPECT_NE(NiDynamicCast<NiPSysBoxEmitter>(pkEmitterCtlr->GetModifier()), nullptr);

    // A clone made before the first update plays the same way.
    NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(pkRoot->Clone());
    ASSERT_NE(spClone, nullptr);
    NiParticleSystem* pkCloneSystem = psys_effect::FindSystem(spClone);
    ASSERT_NE(pkCloneSystem, nullptr);

    RunSteps(*pkRoot, *pkSystem, "loaded");
    RunSteps(*spClone, *pkCloneSystem, "clone");
    EXPECT_EQ(pkEmitterCtlr->GetLastEmissionTime(), 0.5f);

    // The particles flew from the nozzle upwards and have not come down below it yet.
    const NiPSysData* pkData = pkSystem->GetPSysData();
    for (std::uint16_t us = 0; us < pkData->GetActiveVertexCount(); us++) {
        const NiPoint3& kPosition = pkData->GetVertices()[us];
        EXPECT_GT(kPosition.y, psys_effect::NOZZLE.y - 0.25f) << us;
        EXPECT_NEAR(kPosition.x, psys_effect::NOZZLE.x, 1.0f) << us;
    }
}

// PlacedInstances
//   The live particles whose instances are in place: a visible child of the container in the
//   particle's slot, at its position, and one of kKnown.
std::uint32_t PlacedInstances(const NiMeshPSysData& kData, const std::set<NiAVObject*>& kKnown) {
    std::uint32_t uiPlaced = 0;
    for (std::uint16_t us = 0; us < kData.GetActiveVertexCount(); us++) {
        NiAVObject* pkInstance = kData.GetParticleMeshes()->GetAt(us);
        if (pkInstance && !pkInstance->GetAppCulled() &&
            pkInstance->GetTranslate() == kData.GetVertices()[us] && kKnown.count(pkInstance)) {
            uiPlaced++;
        }
    }
    return uiPlaced;
}

TEST_F(ParticleEffectEndToEnd, AMeshEffectFileTakesItsInstancesFromThePoolItFilledOnLoad) {
    constexpr std::uint32_t POOL = 16;
    NiRefPtr<NiNode> spMaster = NamedNode("spark");
    spMaster->AttachChild(MakeSquareMesh("spark square"));
    const std::vector<char> kFile =
        psys_effect::SaveScene(psys_effect::MakeMeshEffectScene(spMaster, POOL));
    spMaster = nullptr;

    NiObjectStream kStream;
    NiNode* pkRoot = Load(kStream, kFile);
    ASSERT_NE(pkRoot, nullptr) << kStream.GetErrorText();
    auto* pkSystem = psys_effect::FindSystem<NiMeshParticleSystem>(pkRoot);
    ASSERT_NE(pkSystem, nullptr);
    NiMeshPSysData* pkData = pkSystem->GetMeshData();
    ASSERT_NE(pkData, nullptr);
    ASSERT_EQ(pkData->GetPoolSize(0), POOL);
    // The instances the load made, put back in the order they came out. The test keeps a
    // reference to each, so that an instance the reset lets go cannot free its address for a
    // later clone to take: identity then tells pooled instances from clones.
    std::set<NiAVObject*> kPooled;
    std::vector<NiRefPtr<NiAVObject>> kKeptAlive;
    {
        std::vector<NiRefPtr<NiAVObject>> kTaken;
        for (std::uint32_t ui = 0; ui < POOL; ui++) {
            kTaken.push_back(pkData->TakeFromPool(0));
            kPooled.insert(kTaken.back());
            kKeptAlive.push_back(kTaken.back());
        }
        while (!kTaken.empty()) {
            pkData->ReturnToPool(0, kTaken.back());
            kTaken.pop_back();
        }
    }
    ASSERT_EQ(kPooled.size(), POOL);
    ASSERT_EQ(kPooled.count(nullptr), 0u);

    // Within the first loop every new particle takes a pooled instance and every dead one
    // gives its instance back: the master is never cloned.
    for (const Step& kStep : EFFECT_STEPS) {
        if (kStep.m_fTime > psys_effect::LOOP_LENGTH) {
            break;
        }
        pkRoot->Update(kStep.m_fTime);
        const std::uint16_t usLive = pkData->GetActiveVertexCount();
        EXPECT_EQ(usLive, kStep.m_kAges.size()) << kStep.m_fTime;
        EXPECT_EQ(PlacedInstances(*pkData, kPooled), usLive) << kStep.m_fTime;
        EXPECT_EQ(pkData->GetPoolSize(0) + usLive, POOL) << kStep.m_fTime;
    }

    // The wrap's two births take two more instances, and the reset releases them with the
    // twelve live ones without pooling any; of the three births after it, two take the last
    // pooled instances and one clones the master.
    pkRoot->Update(2.25f);
    EXPECT_EQ(pkData->GetActiveVertexCount(), 0u);
    EXPECT_EQ(pkData->GetPoolSize(0), POOL - 12u - 2u);
    pkRoot->Update(2.5f);
    EXPECT_EQ(pkData->GetActiveVertexCount(), 3u);
    EXPECT_EQ(pkData->GetPoolSize(0), 0u);
    std::uint32_t uiFromPool = 0;
    for (std::uint16_t us = 0; us < 3; us++) {
        uiFromPool += kPooled.count(pkData->GetParticleMeshes()->GetAt(us)) ? 1u : 0u;
    }
    EXPECT_EQ(uiFromPool, 2u);
}

} // namespace
