#include <benchmark/benchmark.h>

#include <cstdint>

#include "testkit/AllocationCounter.h"
#include "engine/app/NiAppClock.h"
#include "engine/app/NiApplication.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/startup/NiCoreLibrary.h"

// The application's frame loop on a renderer that answers everything and records nothing:
// an idle pass (no frame due) and a frame (update, begin, render, end, display) must not take
// anything from the heap. The clock is driven by hand.

namespace {

double g_dNow = 0.0;

double BenchClock() {
    return g_dNow;
}

class QuietRenderer : public TestRenderer {
public:
    QuietRenderer() : TestRenderer(OWN_DEFAULT_GROUP) {}

    bool OnBeginFrame() override { return true; }
    bool OnEndFrame() override { return true; }
    bool OnDisplayFrame() override { return true; }
    bool Clear(const NiViewportRect*, std::uint32_t) override { return true; }
    void SetCameraData(const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiPoint3&,
                       const NiFrustum&, const NiViewportRect&) override {}
    using TestRenderer::SetCameraData;
    void SetScreenSpaceCameraData(const NiViewportRect*) override {}
    bool OnBeginUsingRenderTargetGroup(NiRenderTargetGroup*, std::uint32_t) override {
        return true;
    }
    bool OnEndUsingRenderTargetGroup() override { return true; }
    void OnLockRenderer() override {}
    void OnUnlockRenderer() override {}
};

class LoopApp : public NiApplication {
public:
    LoopApp() : NiApplication("Bench", 640, 480) {
        m_spRenderer = new QuietRenderer;
        CreateCamera();
        CreateScene();
        CreateInputSystem();
    }
};

// AllocationsPer
//   Allocations made since uiBefore, per iteration.
double AllocationsPer(std::uint64_t uiBefore, const benchmark::State& kState) {
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    return static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
}

void BM_IdlePass(benchmark::State& kState) {
    NiCoreLibraryStartup();
    NiSetAppClock(BenchClock);
    {
        LoopApp kApp;
        g_dNow = 1.0;
        kApp.OnIdle();
        const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
        for (auto _ : kState) {
            // The clock stands still: MeasureTime says no frame is due.
            kApp.Process();
        }
        const double dAllocations = AllocationsPer(uiBefore, kState);
        kState.counters["allocs/pass"] = dAllocations;
        if (dAllocations != 0.0) {
            kState.SkipWithError("an idle pass allocated");
        }
        kApp.Terminate();
    }
    NiSetAppClock(nullptr);
}
BENCHMARK(BM_IdlePass);

void BM_Frame(benchmark::State& kState) {
    NiCoreLibraryStartup();
    NiSetAppClock(BenchClock);
    {
        LoopApp kApp;
        g_dNow = 1.0;
        kApp.OnIdle();
        // Warm up: the first frames size the visible array and the render lock.
        for (int i = 0; i < 4; i++) {
            g_dNow += 0.02;
            kApp.OnIdle();
        }
        const std::uint32_t uiFirst = kApp.GetNumFrames();
        const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
        for (auto _ : kState) {
            g_dNow += 0.02;
            kApp.OnIdle();
        }
        const double dAllocations = AllocationsPer(uiBefore, kState);
        kState.counters["allocs/frame"] = dAllocations;
        if (dAllocations != 0.0) {
            kState.SkipWithError("a frame allocated");
        }
        if (kApp.GetNumFrames() - uiFirst != kState.iterations()) {
            kState.SkipWithError("a frame did not run");
        }
        kApp.Terminate();
    }
    NiSetAppClock(nullptr);
}
BENCHMARK(BM_Frame);

} // namespace
