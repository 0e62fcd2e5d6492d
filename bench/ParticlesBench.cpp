#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchRandom.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysAgeDeathModifier.h"
#include "engine/particles/NiPSysBoundUpdateModifier.h"
#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysColorModifier.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysGrowFadeModifier.h"
#include "engine/particles/NiPSysPlanarCollider.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysTurbulenceFieldModifier.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/particles/NiParticleSystem.h"
#include "engine/particles/tests/PSysEffectScene.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"

// One particle system's update step (the work its update controller does once per frame) over
// a typical stack of modifiers (age/death, gravity, position, colour, grow/fade and bound
// update), at three sizes, alone and with turbulence (gravity's own, or a turbulence field
// kicking at every update) or a floor to bounce off added. The particles live for ever, grow
// all the time, take their colour between two keys, and the floor keeps them bouncing, so
// every modifier works on all of them at every update.
//
// Then the controllers' work: the emitter controller's emission (the time per particle it
// makes, each placed by a box emitter and initialised by the fountain effect's modifiers), the
// fountain played through the scene graph once its age list has grown (heap allocations per
// update), the fountain of mesh particles with its pool filled on load against no pool
// (clones of the master counted per emitted particle), and loading 100 effect files.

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

// ---- controllers, mesh particles and effect files ----

// EffectTime
//   The time of frame iFrame at 60 frames a second.
float EffectTime(std::int64_t iFrame) {
    return static_cast<float>(iFrame) / 60.0f;
}

// BM_Emission
//   Argument: the particles born per update. One iteration is one emitter-controller update a
//   60th of a second after the last, at the rate that makes that many, into a system of 65535
//   slots; when the next update would not find room for all of them the particles are taken
//   away again, outside the timing. time/particle is the time over the particles made; once
//   the age list has grown, an update allocates nothing.
void BM_Emission(benchmark::State& kState) {
    StartEngine();
    const auto usBirths = static_cast<std::uint16_t>(kState.range(0));
    constexpr std::uint16_t SLOTS = 65535;
    NiRefPtr<NiNode> spRoot =
        psys_effect::MakeEffectScene(SLOTS, 60.0f * static_cast<float>(usBirths));
    NiParticleSystem* pkSystem = psys_effect::FindSystem(spRoot);
    NiPSysData* pkData = pkSystem->GetPSysData();
    auto* pkController = NiDynamicCast<NiPSysEmitterCtlr>(pkSystem->GetControllers());
    // Clamped far beyond the run instead of looping, so that no update loses births to a wrap.
    pkController->SetHiKeyTime(1.0e7f);
    pkController->SetCycleType(NiTimeController::CLAMP);
    spRoot->Update(0.0f);
    // Four seconds of updates grow the age list to the most births an update gets (the
    // rounding of the times gives some updates one more).
    std::int64_t iFrame = 1;
    for (; iFrame <= 240; iFrame++) {
        pkController->Update(EffectTime(iFrame));
        pkData->ClearAddedParticles();
    }

    double dMade = 0.0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        pkController->Update(EffectTime(iFrame++));
        const std::uint32_t uiPending = pkData->GetNumAddedParticles();
        if (uiPending + 2u * usBirths > SLOTS) {
            kState.PauseTiming();
            dMade += uiPending;
            pkData->ClearAddedParticles();
            kState.ResumeTiming();
        }
    }
    dMade += pkData->GetNumAddedParticles();
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    kState.counters["allocs/update"] =
        static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
    kState.counters["particles/update"] = dMade / static_cast<double>(kState.iterations());
    kState.counters["time/particle"] =
        benchmark::Counter(dMade, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Emission)->ArgName("births")->Arg(16)->Arg(256)->Arg(4096);

// BM_EffectUpdate
//   Argument: the birth rate. One iteration is one scene update of the fountain a 60th of a
//   second after the last, its controllers emitting and simulating, after two loops have
//   grown its age list and filled it to its steady state.
void BM_EffectUpdate(benchmark::State& kState) {
    StartEngine();
    const auto fRate = static_cast<float>(kState.range(0));
    NiRefPtr<NiNode> spRoot = psys_effect::MakeEffectScene(
        static_cast<std::uint16_t>(fRate * psys_effect::LIFE_SPAN + 64.0f), fRate);
    NiParticleSystem* pkSystem = psys_effect::FindSystem(spRoot);
    std::int64_t iFrame = 0;
    for (; iFrame < 240; iFrame++) {
        spRoot->Update(EffectTime(iFrame));
    }
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        spRoot->Update(EffectTime(iFrame++));
        benchmark::ClobberMemory();
    }
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    kState.counters["allocs/update"] =
        static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
    kState.counters["live"] = static_cast<double>(pkSystem->GetPSysData()->GetActiveVertexCount());
}
BENCHMARK(BM_EffectUpdate)->ArgName("rate")->Arg(10)->Arg(600)->Arg(6000);

// A controller that counts how often it is cloned: on a master mesh it counts the master's
// clones. Registered with the loader so that effect files can carry it.
class CloneCountingCtlr : public NiTimeController {
    NiDeclareTypeRecord(CloneCountingCtlr, NiTimeController);

public:
    static NiObject* CreateObject() { return new CloneCountingCtlr; }
    void Update(float /*fTime*/) override {}
    bool TargetIsRequiredType(NiObjectNET* /*pkTarget*/) const override { return true; }
    NiObject* MakeClone(NiCloneContext& kCloning) override {
        ms_uiClones++;
        CloneCountingCtlr* pkClone = new CloneCountingCtlr;
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    static std::uint64_t ms_uiClones;
};

std::uint64_t CloneCountingCtlr::ms_uiClones = 0;

// MakeSpark
//   The mesh particles' master: a node over a square with a material, carrying a clone
//   counter.
NiRefPtr<NiNode> MakeSpark() {
    NiPoint3* pkVertices = new NiPoint3[4]{NiPoint3(0, -1, -1), NiPoint3(0, -1, 1),
                                           NiPoint3(0, 1, 1), NiPoint3(0, 1, -1)};
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    NiTriShape* pkSquare = new NiTriShape(
        new NiTriShapeData(4, pkVertices, nullptr, nullptr, nullptr, 0, 0, 2, pusTriangles));
    pkSquare->AttachPropertyRef(new NiMaterialProperty);
    NiRefPtr<NiNode> spSpark = new NiNode;
    spSpark->SetName("spark");
    spSpark->AttachChild(pkSquare);
    CloneCountingCtlr* pkCounter = new CloneCountingCtlr;
    pkCounter->SetTarget(spSpark);
    return spSpark;
}

// SaveEffect
//   The scene file of pkRoot; aborts the benchmark run when the writer fails.
std::vector<char> SaveEffect(NiNode* pkRoot, benchmark::State& kState) {
    std::vector<char> kFile = psys_effect::SaveScene(pkRoot);
    if (kFile.empty()) {
        kState.SkipWithError("the effect did not save");
    }
    return kFile;
}

// BM_MeshParticles
//   Argument: whether the data has a generation pool (as large as the system) filled with
//   clones of the master when the file is loaded. One iteration is one scene update of the
//   mesh fountain (480 births a second, no reset on loop) a 60th of a second after the last,
//   after two loops have brought it to its steady state. clones/particle is the master's
//   clones over the particles born in that time: 0 with the pool, where every birth takes an
//   instance a death gave back, 1 without it.
void BM_MeshParticles(benchmark::State& kState) {
    StartEngine();
    static const bool s_bRegistered =
        NiLoaderRegistry::RegisterLoader("CloneCountingCtlr", CloneCountingCtlr::CreateObject);
    (void)s_bRegistered;
    constexpr float RATE = 480.0f;
    constexpr std::uint16_t SLOTS = 1024;
    const bool bPool = kState.range(0) != 0;
    const std::vector<char> kFile = SaveEffect(
        psys_effect::MakeMeshEffectScene(MakeSpark(), bPool ? SLOTS : 0, false, SLOTS, RATE),
        kState);
    NiObjectStream kStream;
    if (kFile.empty() || !kStream.Load(kFile.data(), static_cast<std::uint32_t>(kFile.size()))) {
        kState.SkipWithError("the mesh effect did not load");
        return;
    }
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    auto* pkSystem = psys_effect::FindSystem<NiMeshParticleSystem>(pkRoot);
    std::int64_t iFrame = 0;
    for (; iFrame < 240; iFrame++) {
        pkRoot->Update(EffectTime(iFrame));
    }
    const std::uint64_t uiClonesBefore = CloneCountingCtlr::ms_uiClones;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    const std::int64_t iFirst = iFrame;
    for (auto _ : kState) {
        pkRoot->Update(EffectTime(iFrame++));
        benchmark::ClobberMemory();
    }
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    // The births of the timed updates: the rate over the time they covered.
    const double dBorn = static_cast<double>(RATE) * static_cast<double>(iFrame - iFirst) / 60.0;
    kState.counters["allocs/update"] =
        static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
    kState.counters["clones/particle"] =
        static_cast<double>(CloneCountingCtlr::ms_uiClones - uiClonesBefore) / dBorn;
    kState.counters["live"] = static_cast<double>(pkSystem->GetPSysData()->GetActiveVertexCount());
}
BENCHMARK(BM_MeshParticles)->ArgName("pool")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// BM_LoadEffectFiles
//   One iteration loads 100 fountain files from memory (each with its own system name and
//   birth rate) and frees what they made. records/s counts the objects the files hold.
void BM_LoadEffectFiles(benchmark::State& kState) {
    StartEngine();
    std::vector<std::vector<char>> kFiles;
    for (int i = 0; i < 100; i++) {
        NiRefPtr<NiNode> spRoot =
            psys_effect::MakeEffectScene(psys_effect::CAPACITY, 5.0f + static_cast<float>(i));
        psys_effect::FindSystem(spRoot)->SetName(("fountain " + std::to_string(i)).c_str());
        kFiles.push_back(SaveEffect(spRoot, kState));
    }
    // The records of one file: the objects its load makes.
    std::uint32_t uiRecords = 0;
    {
        const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
        NiObjectStream kStream;
        if (!kStream.Load(kFiles[0].data(), static_cast<std::uint32_t>(kFiles[0].size()))) {
            kState.SkipWithError("an effect file did not load");
            return;
        }
        uiRecords = NiRefObject::GetLiveObjectCount() - uiLive;
    }
    for (auto _ : kState) {
        for (const std::vector<char>& kFile : kFiles) {
            NiObjectStream kStream;
            if (!kStream.Load(kFile.data(), static_cast<std::uint32_t>(kFile.size()))) {
                kState.SkipWithError("an effect file did not load");
                return;
            }
            benchmark::DoNotOptimize(kStream.GetObjectAt(0));
        }
    }
    kState.counters["records/file"] = static_cast<double>(uiRecords);
    kState.counters["records/s"] = benchmark::Counter(
        100.0 * static_cast<double>(uiRecords), benchmark::Counter::kIsIterationInvariantRate);
    kState.counters["files/s"] =
        benchmark::Counter(100.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadEffectFiles)->Unit(benchmark::kMillisecond);

} // namespace
