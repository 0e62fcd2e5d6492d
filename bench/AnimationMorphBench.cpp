#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/animation/NiMorphData.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"

// Drawings of one morphed shape: each iteration updates its morph controller at the frame's
// time (advancing by 1/60 s, looping over the keys) and draws the shape, which blends every
// vertex from the morph targets. The goal is 10,000 vertices from 8 targets in under 0.25 ms
// per drawing. The benchmark fails when a drawing takes anything from the heap.

namespace {

constexpr float FRAME_STEP = 1.0f / 60.0f;
constexpr float GOAL_MS = 0.25f;

// A renderer that draws nothing, inside a frame for the whole run, so that a drawing costs
// only what the engine does before the device would be reached.
class QuietRenderer : public TestRenderer {
public:
    QuietRenderer() : TestRenderer(OWN_DEFAULT_GROUP) { BeginTestFrame(); }

    void RenderShape(NiTriShape*) override { m_uiShapes++; }

    std::uint32_t m_uiShapes = 0;
};

void StartEngine() {
    static const bool s_bStarted = [] {
        NiCoreLibraryStartup();
        return true;
    }();
    (void)s_bStarted;
}

// NewKeys
//   Three linear float keys over 0 to 2 seconds rising from fLow to fHigh and back: the weight
//   never comes near zero, so no target is skipped.
NiFloatKey* NewKeys(float fLow, float fHigh) {
    const NiKeyLibrary::Operations& kOps =
        NiKeyLibrary::GetOperations(NiKeyLibrary::FLOATKEY, NiKeyLibrary::LINKEY);
    const std::uint8_t ucSize =
        NiKeyLibrary::GetKeySize(NiKeyLibrary::FLOATKEY, NiKeyLibrary::LINKEY);
    NiAnimKey* pkKeys = kOps.NewArray(3);
    const float afTimes[3] = {0.0f, 1.0f, 2.0f};
    const float afValues[3] = {fLow, fHigh, fLow};
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        auto* pkKey = static_cast<NiFloatKey*>(NiKeyLibrary::GetKeyAt(pkKeys, ui, ucSize));
        pkKey->m_fTime = afTimes[ui];
        pkKey->m_fValue = afValues[ui];
    }
    return static_cast<NiFloatKey*>(pkKeys);
}

// A shape of uiVerts vertices in a strip of triangles and its morph controller over uiTargets
// relative targets, each target weighted by keys of its own.
struct MorphScene {
    MorphScene(std::uint16_t usVerts, std::uint32_t uiTargets) {
        NiPoint3* pkVertices = new NiPoint3[usVerts];
        const std::uint16_t usTriangles = static_cast<std::uint16_t>(usVerts - 2);
        std::uint16_t* pusList = new std::uint16_t[3u * usTriangles];
        for (std::uint16_t us = 0; us < usVerts; us++) {
            pkVertices[us] = NiPoint3(static_cast<float>(us / 2), static_cast<float>(us % 2), 0);
        }
        for (std::uint16_t us = 0; us < usTriangles; us++) {
            pusList[3 * us] = us;
            pusList[3 * us + 1] = static_cast<std::uint16_t>(us + 1);
            pusList[3 * us + 2] = static_cast<std::uint16_t>(us + 2);
        }
        m_spShape = new NiTriShape(new NiTriShapeData(usVerts, pkVertices, nullptr, nullptr,
                                                      nullptr, 0, NiGeometryData::NBT_METHOD_NONE,
                                                      usTriangles, pusList));

        NiRefPtr<NiMorphData> spData = new NiMorphData;
        m_bBuilt = spData->ResetTargets(uiTargets, usVerts);
        spData->SetRelativeTargets(true);
        for (std::uint32_t ui = 0; m_bBuilt && ui < uiTargets; ui++) {
            NiPoint3* pkTarget = spData->GetTarget(ui)->GetTargetVerts();
            for (std::uint16_t us = 0; us < usVerts; us++) {
                const float fWave = static_cast<float>((us + 7u * ui) % 13u) * 0.01f;
                pkTarget[us] = ui == 0 ? pkVertices[us] : NiPoint3(fWave, 0.5f * fWave, 1.0f);
            }
        }
        m_spController = new NiGeomMorpherController;
        m_spController->SetMorphData(spData);
        m_spController->SetTarget(m_spShape);
        for (std::uint32_t ui = 1; ui < uiTargets; ui++) {
            NiFloatInterpolator* pkInterp = new NiFloatInterpolator;
            pkInterp->ReplaceKeys(NewKeys(0.05f * static_cast<float>(ui), 0.9f), 3,
                                  NiKeyLibrary::LINKEY);
            m_spController->SetInterpolator(pkInterp, static_cast<std::uint16_t>(ui));
        }
        m_spController->SetCycleType(NiTimeController::LOOP);
        m_spController->ResetKeyTimeRange();
    }

    NiRefPtr<NiTriShape> m_spShape;
    NiGeomMorpherControllerPtr m_spController;
    bool m_bBuilt = false;
};

// One drawing: the update at fTime, then the shape drawn.
void DrawFrame(MorphScene& kScene, QuietRenderer& kRenderer, float fTime) {
    kScene.m_spController->Update(fTime);
    kScene.m_spShape->RenderImmediate(&kRenderer);
}

void BM_MorphDrawing(benchmark::State& kState) {
    StartEngine();
    const auto usVerts = static_cast<std::uint16_t>(kState.range(0));
    const auto uiTargets = static_cast<std::uint32_t>(kState.range(1));
    MorphScene kScene(usVerts, uiTargets);
    QuietRenderer kRenderer;
    if (!kScene.m_bBuilt) {
        kState.SkipWithError("the morph targets could not be made");
        return;
    }
    // A first drawing, outside the measurement, settles the key caches.
    float fTime = 0.0f;
    DrawFrame(kScene, kRenderer, fTime);
    const NiPoint3 kFirst = kScene.m_spShape->GetVertices()[1];

    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        fTime += FRAME_STEP;
        DrawFrame(kScene, kRenderer, fTime);
        benchmark::DoNotOptimize(kScene.m_spShape->GetVertices()[usVerts - 1]);
    }
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    kState.counters["allocs/drawing"] =
        static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
    kState.counters["vertices"] = usVerts;
    kState.counters["targets"] = static_cast<double>(uiTargets);
    kState.counters["goal_ms"] = GOAL_MS;
    if (uiMade != 0) {
        kState.SkipWithError("a drawing allocated");
    } else if (kRenderer.m_uiShapes != kState.iterations() + 1 ||
               kScene.m_spShape->GetVertices()[1] == kFirst) {
        kState.SkipWithError("the shape was not drawn and morphed every time");
    }
}
BENCHMARK(BM_MorphDrawing)
    ->Args({10000, 8})
    ->Args({10000, 2})
    ->Args({1000, 8})
    ->Unit(benchmark::kMillisecond);

// Updates of a shape that is never drawn: the morph is never done.
void BM_MorphUndrawn(benchmark::State& kState) {
    StartEngine();
    MorphScene kScene(10000, 8);
    if (!kScene.m_bBuilt) {
        kState.SkipWithError("the morph targets could not be made");
        return;
    }
    float fTime = 0.0f;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        fTime += FRAME_STEP;
        kScene.m_spController->Update(fTime);
        benchmark::DoNotOptimize(kScene.m_spController->IsDirty());
    }
    if (AllocationCounter::GetAllocationCount() != uiBefore) {
        kState.SkipWithError("an update allocated");
    }
}
BENCHMARK(BM_MorphUndrawn)->Unit(benchmark::kMicrosecond);

} // namespace
