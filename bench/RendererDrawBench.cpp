// A frame of 5,000 draws through the Direct3D 9 renderer: static shapes with a base map lit by
// two lights, each drawn by the default shader after its states are made current. The device's
// draw log is cleared every frame, as a test that reads it would. The goal is under 3 us of CPU
// per draw, Mesa's share included (`us_per_draw` beside `goal_us`).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/d3d9/DeviceControl.h"
#include "testkit/AllocationCounter.h"

namespace {

// Sets both the number of shapes built and the divisor of us_per_draw; the benchmark's name
// repeats the figure as text, so the two change together.
constexpr std::uint32_t kDraws = 5000;

// The renderer and the frame's shapes, states and lights.
class BenchFrame {
public:
    // m_bReady turns true only at the very end, so an early return leaves an object that can be
    // destroyed but must not be asked for a Frame.
    BenchFrame() {
        NiCoreLibraryStartup();
        NiDX9RendererInit();
        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(256, 256, 0, &s_iWindow, &s_iWindow);
        if (!m_spRenderer) {
            return;
        }
        // Frame uses this pointer without a check, which is why readiness depends on it being
        // non-null.
        m_pkControl = d3d9::ControlOf(m_spRenderer->GetD3DDevice());

        NiPixelDataPtr spPixels = new NiPixelData(16, 16, NiPixelFormat::BGRA32, 1);
        NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                      NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                      NiTexture::FormatPrefs::MIP_NO);
        m_spTexture = NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        pkTexturing->SetBaseMap(new NiTexturingProperty::Map(m_spTexture, 0));
        // One property state and one effect state serve all the shapes, so from draw to draw only
        // the geometry and its transform differ.
        m_spState = new NiPropertyState;
        m_spState->SetProperty(pkTexturing);

        m_spEffects = new NiDynamicEffectState;
        m_spSun = new NiDirectionalLight;
        m_spLamp = new NiPointLight;
        // The lights hang under no node, so no scene update reaches them and each is updated by
        // itself.
        m_spSun->Update(0.0f);
        m_spLamp->Update(0.0f);
        m_spEffects->AddEffect(m_spSun);
        m_spEffects->AddEffect(m_spLamp);

        // Every shape gets its own vertex arrays and data object, so no two draws share geometry.
        for (std::uint32_t ui = 0; ui < kDraws; ui++) {
            NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0),
                                                 NiPoint3(1, 1, 0), NiPoint3(0, 1, 0)};
            NiPoint3* pkNormal = new NiPoint3[4]{NiPoint3(0, 0, 1), NiPoint3(0, 0, 1),
                                                 NiPoint3(0, 0, 1), NiPoint3(0, 0, 1)};
            NiPoint2* pkUV =
                new NiPoint2[4]{NiPoint2(0, 0), NiPoint2(1, 0), NiPoint2(1, 1), NiPoint2(0, 1)};
            // Two triangles split the unit square along the diagonal from corner 0 to corner 2,
            // wound counter-clockwise seen from +z, the side the normals face.
            std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
            NiTriShapeData* pkData =
                new NiTriShapeData(4, pkVertex, pkNormal, nullptr, pkUV, 1, 0, 2, pusTriangles);
            pkData->SetConsistency(NiGeometryData::STATIC);
            NiRefPtr<NiTriShape> spShape = new NiTriShape(pkData);
            // The x offset cycles through 0 to 99, so shapes 0, 100 and 200 all sit at x = 0 and
            // each position holds 50 shapes, while neighbours in draw order always differ in
            // transform.
            spShape->SetTranslate(NiPoint3(static_cast<float>(ui % 100), 0.0f, 0.0f));
            // Carries the translation just set into the world transform, as no parent node does
            // it.
            spShape->Update(0.0f);
            m_kShapes.push_back(spShape);
        }
        m_bReady = m_pkControl != nullptr;
    }

    // The renderer is let go last, so it still exists while the shapes, states and texture give up
    // their references. After a failed start the pointers are null and the list is empty, which
    // makes these steps harmless.
    ~BenchFrame() {
        m_kShapes.clear();
        m_spEffects = nullptr;
        m_spSun = nullptr;
        m_spLamp = nullptr;
        m_spState = nullptr;
        m_spTexture = nullptr;
        m_spRenderer = nullptr;
    }

    BenchFrame(const BenchFrame&) = delete;
    BenchFrame& operator=(const BenchFrame&) = delete;

    // Frame
    //   One frame of every shape; false when the frame protocol refused.
    bool Frame() {
        if (!m_spRenderer->BeginFrame()) {
            return false;
        }
        for (const NiRefPtr<NiTriShape>& spShape : m_kShapes) {
            // Made current again before each shape although the pair never changes, so its cost is
            // part of every measured draw.
            m_spRenderer->SetCurrentStates(m_spState, m_spEffects);
            m_spRenderer->RenderShape(spShape);
        }
        // DisplayFrame runs only if EndFrame succeeded.
        const bool bDone = m_spRenderer->EndFrame() && m_spRenderer->DisplayFrame();
        // Runs even when ending or displaying failed, so the log never carries over from a frame
        // that got this far.
        m_pkControl->ClearDraws();
        return bDone;
    }

    bool m_bReady = false;

private:
    NiRefPtr<NiDX9Renderer> m_spRenderer;
    d3d9::DeviceControl* m_pkControl = nullptr;
    NiRefPtr<NiSourceTexture> m_spTexture;
    NiRefPtr<NiPropertyState> m_spState;
    NiRefPtr<NiDynamicEffectState> m_spEffects;
    NiRefPtr<NiDirectionalLight> m_spSun;
    NiRefPtr<NiPointLight> m_spLamp;
    std::vector<NiRefPtr<NiTriShape>> m_kShapes;
};

void BM_RendererFrameOf5000Draws(benchmark::State& kState) {
    BenchFrame kFrame;
    if (!kFrame.m_bReady) {
        kState.SkipWithError("the renderer could not be made");
        return;
    }
    // The first frame packs everything; the second fills the pools.
    kFrame.Frame();
    kFrame.Frame();
    // Read after the two warm-up frames, so their allocations stay out of the count.
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    const auto kStart = std::chrono::steady_clock::now();
    for (auto _ : kState) {
        if (!kFrame.Frame()) {
            // Leaving here means none of the counters below are set for a failed run.
            kState.SkipWithError("a frame failed");
            return;
        }
    }
    const double dFrameUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - kStart)
            .count() /
        static_cast<double>(kState.iterations());
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    const double dAllocs = static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
    kState.counters["allocs_per_frame"] = dAllocs;
    kState.counters["allocs_per_iter"] = dAllocs;
    // A frame of 10,000 us, for example, gives 10,000 / 5,000 = 2 us per draw.
    kState.counters["us_per_draw"] = dFrameUs / kDraws;
    // Only reported for comparison; a slower run does not fail.
    kState.counters["goal_us"] = 3.0;
}
// The frame time is shown in milliseconds: the goal of 3 us per draw amounts to 15 ms per frame.
BENCHMARK(BM_RendererFrameOf5000Draws)->Unit(benchmark::kMillisecond);

} // namespace
