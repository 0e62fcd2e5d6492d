#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/BenchRandom.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/scene/NiNode.h"
#include "engine/particles/NiPSysAgeDeathModifier.h"
#include "engine/particles/NiPSysBoundUpdateModifier.h"
#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysColorModifier.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysGrowFadeModifier.h"
#include "engine/particles/NiPSysPlanarCollider.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysTurbulenceFieldModifier.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/particles/NiParticleSystem.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"

// One particle system's update step (the work its update controller does once per frame) over
// a typical stack of modifiers (age/death, gravity, position, colour, grow/fade and bound
// update), at three sizes, alone and with turbulence (gravity's own, or a turbulence field
// kicking at every update) or a floor to bounce off added. The particles live for ever, grow
// all the time, take their colour between two keys, and the floor keeps them bouncing, so
// every modifier works on all of them at every update.

namespace {

void StartEngine() {
    static const bool s_bStarted = [] {
        NiInit();
        NiAnimationLibrary::Init();
        NiParticleLibrary::Init();
        return true;
    }();
    (void)s_bStarted;
}

// What the typical stack gets beside its modifiers.
enum Extra : std::int64_t {
    EXTRA_NONE = 0,
    EXTRA_TURBULENCE = 1,
    EXTRA_TURBULENCE_FIELD = 2,
    EXTRA_COLLIDER = 3,
};

// WhiteToClear
//   Colour keys from opaque white at birth to clear orange at the end of the life span.
NiColorData* WhiteToClear() {
    NiColorData* pkData = new NiColorData;
    NiAnimKey* pkKeys =
        NiKeyLibrary::GetOperations(NiKeyLibrary::COLORKEY, NiKeyLibrary::LINKEY).NewArray(2);
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::COLORKEY, NiKeyLibrary::LINKEY);
    const NiColorRGBA akColors[2] = {NiColorRGBA(1, 1, 1, 1), NiColorRGBA(1, 0.5f, 0, 0)};
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        auto* pkKey = static_cast<NiColorKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = static_cast<float>(ui);
        pkKey->m_kColor = akColors[ui];
    }
    pkData->ReplaceKeys(static_cast<NiColorKey*>(pkKeys), 2, NiKeyLibrary::LINKEY);
    return pkData;
}

// A world-space system of usCount live particles scattered over a box above a floor at z = 0,
// moving in every direction, with colours, radii and sizes, which never die.
struct BenchSystem {
    BenchSystem(std::uint16_t usCount, Extra eExtra) : m_spRoot(new NiNode) {
        BenchRandom kRandom;
        NiPoint3* pkPositions = new NiPoint3[usCount];
        NiColorRGBA* pkColors = new NiColorRGBA[usCount];
        float* pfRadii = new float[usCount];
        float* pfSizes = new float[usCount];
        for (std::uint16_t us = 0; us < usCount; us++) {
            pkPositions[us] = kRandom.Point(5.0f) + NiPoint3(0, 0, 6);
            pkColors[us] = NiColorRGBA(1, 1, 1, 1);
            pfRadii[us] = kRandom.Range(0.1f, 0.5f);
            pfSizes[us] = 1.0f;
        }
        NiPSysData* pkData = new NiPSysData(usCount, pkPositions, nullptr, pkColors, nullptr, 0, 0);
        pkData->SetRadii(pfRadii);
        pkData->SetSizes(pfSizes);
        for (std::uint16_t us = 0; us < usCount; us++) {
            NiParticleInfo& kInfo = pkData->GetParticleInfo()[us];
            kInfo.m_kVelocity = kRandom.Point(2.0f);
            kInfo.m_fAge = kRandom.Range(0.0f, 1.0f);
            // Long enough that no particle dies and the colour stays between its keys.
            kInfo.m_fLifeSpan = 1.0e7f;
            kInfo.m_fLastUpdate = 0.0f;
        }
        pkData->SetActiveVertexCount(usCount);
        m_spSystem = new NiParticleSystem(pkData, true);
        m_spRoot->AttachChild(m_spSystem);

        NiPSysAgeDeathModifier* pkAge = new NiPSysAgeDeathModifier;
        pkAge->SetOrder(0);
        m_spSystem->AddModifier(pkAge);
        // Gravity pulls only with an object to place it.
        NiNode* pkPull = new NiNode;
        m_spRoot->AttachChild(pkPull);
        NiPSysGravityModifier* pkGravity = new NiPSysGravityModifier;
        pkGravity->SetOrder(3000);
        pkGravity->SetGravityObj(pkPull);
        pkGravity->SetGravityAxis(NiPoint3(0, 0, -1));
        pkGravity->SetStrength(1.0f);
        if (eExtra == EXTRA_TURBULENCE) {
            pkGravity->SetTurbulence(0.5f);
            pkGravity->SetTurbulenceScale(1.0f);
        }
        m_spSystem->AddModifier(pkGravity);
        if (eExtra == EXTRA_TURBULENCE_FIELD) {
            NiPSysTurbulenceFieldModifier* pkTurbulence = new NiPSysTurbulenceFieldModifier;
            pkTurbulence->SetOrder(3001);
            pkTurbulence->SetFieldObj(pkPull);
            pkTurbulence->SetMagnitude(2.0f);
            pkTurbulence->SetAttenuation(0.5f);
            pkTurbulence->SetFrequency(1000.0f);
            m_spSystem->AddModifier(pkTurbulence);
        }
        if (eExtra == EXTRA_COLLIDER) {
            NiNode* pkFloor = new NiNode;
            m_spRoot->AttachChild(pkFloor);
            NiPSysColliderManager* pkManager = new NiPSysColliderManager;
            pkManager->SetOrder(4000);
            NiPSysPlanarCollider* pkPlane =
                new NiPSysPlanarCollider(1.0f, false, false, nullptr, pkFloor, 100.0f, 100.0f,
                                         NiPoint3::UNIT_X, NiPoint3::UNIT_Y);
            pkPlane->SetManager(pkManager);
            pkManager->SetColliders(pkPlane);
            m_spSystem->AddModifier(pkManager);
        }
        NiPSysPositionModifier* pkPosition = new NiPSysPositionModifier;
        pkPosition->SetOrder(6000);
        m_spSystem->AddModifier(pkPosition);
        NiPSysColorModifier* pkColor = new NiPSysColorModifier;
        pkColor->SetOrder(7000);
        pkColor->SetColorData(WhiteToClear());
        m_spSystem->AddModifier(pkColor);
        NiPSysGrowFadeModifier* pkGrowFade = new NiPSysGrowFadeModifier;
        pkGrowFade->SetOrder(7000);
        pkGrowFade->SetGrowTime(1.0e6f);
        pkGrowFade->SetFadeTime(1.0f);
        m_spSystem->AddModifier(pkGrowFade);
        NiPSysBoundUpdateModifier* pkBound = new NiPSysBoundUpdateModifier;
        pkBound->SetOrder(9000);
        pkBound->SetUpdateSkip(-1);
        m_spSystem->AddModifier(pkBound);

        m_spRoot->Update(0.0f);
        m_spSystem->UpdateSystem(0.0f);
    }

    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiParticleSystem> m_spSystem;
};

// BM_UpdateSystem
//   Arguments: the particle count and the Extra. One iteration is one update a 60th of a
//   second after the last; time/particle is the iteration's time over the particle count.
void BM_UpdateSystem(benchmark::State& kState) {
    StartEngine();
    const auto usCount = static_cast<std::uint16_t>(kState.range(0));
    BenchSystem kSystem(usCount, static_cast<Extra>(kState.range(1)));
    float fTime = 0.0f;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        fTime += 1.0f / 60.0f;
        kSystem.m_spSystem->UpdateSystem(fTime);
        benchmark::ClobberMemory();
    }
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    kState.counters["allocs/update"] =
        static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
    kState.counters["live"] =
        static_cast<double>(kSystem.m_spSystem->GetPSysData()->GetActiveVertexCount());
    kState.counters["time/particle"] = benchmark::Counter(
        static_cast<double>(usCount),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateSystem)
    ->ArgNames({"particles", "extra"})
    ->ArgsProduct({{1000, 10000, 65535},
                   {EXTRA_NONE, EXTRA_TURBULENCE, EXTRA_TURBULENCE_FIELD, EXTRA_COLLIDER}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
