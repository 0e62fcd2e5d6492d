// A frame of the window manager: 300 windows (50 top-level windows, each with five child
// windows, each window with one quad) under a mouse that moves every frame and clicks every
// fourth, ProcessInput, DispatchPostedMessages of 100 posted commands (beside the child-mouse
// messages the clicks post), Update and Render's collection into a renderer that draws nothing.
// The goal is under 0.3 ms CPU per frame with no allocation once warm: the first 1,000 frames grow
// the rings, the routing copies and the visible arrays unmeasured, and a measured round that
// allocates fails the run (exit code 1). 50 and 500 windows are reported beside.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/QuietRenderer.h"
#include "client/ui/KtCursor.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "engine/app/NiInputMouse.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/target/Ni2DBuffer.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"

namespace {

constexpr std::uint32_t kChildrenPerWindow = 5;
constexpr std::uint32_t kMessagesPerFrame = 100;
constexpr std::uint32_t kWarmFrames = 1000;

bool g_bAllocated = false;

// A window that counts the commands it receives.
class BenchWin : public KtWin {
public:
    void OnCommand(KtWinMsgParam a, KtWinMsgParam) override { m_uiCommands += a; }
    std::uint64_t m_uiCommands = 0;
};

void StartEngine() {
    static const bool s_bStarted = [] {
        NiCoreLibraryStartup();
        return true;
    }();
    (void)s_bStarted;
}

NiRefPtr<NiScreenElements> MakeQuad(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
    spData->SetRectangle(spData->Insert(4), 0, 0, static_cast<float>(uiWidth),
                         static_cast<float>(uiHeight));
    spData->UpdateBound();
    return new NiScreenElements(spData);
}

BenchWin* MakeWin(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth, std::uint32_t uiHeight,
                  KtWin* pkParent) {
    BenchWin* pkWin = KtCreateWin<BenchWin>([&](BenchWin& kWin) {
        return kWin.Create(iX, iY, uiWidth, uiHeight, pkParent, nullptr, 0);
    });
    pkWin->AttachChild(MakeQuad(uiWidth, uiHeight));
    return pkWin;
}

// The windows of a run: top-level windows of 120 x 90 on a grid over the screen, each with
// five 20 x 15 child windows in a row.
struct BenchDesk {
    explicit BenchDesk(std::uint32_t uiWindows) {
        KtWindowManager& kManager = KtWindowManager::GetInstance();
        const std::uint32_t uiTop = uiWindows / (kChildrenPerWindow + 1);
        for (std::uint32_t ui = 0; ui < uiTop; ui++) {
            const auto iX = static_cast<std::int32_t>((ui % 8) * 110 + (ui / 64) * 7);
            const auto iY = static_cast<std::int32_t>(((ui / 8) % 8) * 85 + (ui / 64) * 5);
            BenchWin* pkTop = MakeWin(iX, iY, 120, 90, nullptr);
            kManager.ShowWindow(pkTop);
            for (std::uint32_t uiChild = 0; uiChild < kChildrenPerWindow; uiChild++) {
                m_kWindows.push_back(
                    MakeWin(static_cast<std::int32_t>(5 + 22 * uiChild), 30, 20, 15, pkTop));
            }
            m_kWindows.push_back(pkTop);
        }
    }

    std::vector<BenchWin*> m_kWindows;
};

// One frame: the pointer moves, the left button goes down every fourth frame and up in the
// next, the manager routes, delivers 100 posted commands, updates and renders.
void RunFrame(std::uint32_t uiFrame, NiInputMouse& kMouse, KtCursor& kCursor,
              const BenchDesk& kDesk, QuietRenderer& kRenderer) {
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    kCursor.SetPosition(0.0f, static_cast<std::int32_t>((uiFrame * 37) % 1024),
                        static_cast<std::int32_t>((uiFrame * 23) % 768));
    kMouse.SavePreviousState();
    if (uiFrame % 4 == 0) {
        kMouse.PressButton(0);
    } else if (uiFrame % 4 == 1) {
        kMouse.ReleaseButton(0);
    }
    kManager.ProcessInput(true);
    const std::size_t uiCount = kDesk.m_kWindows.size();
    for (std::uint32_t ui = 0; ui < kMessagesPerFrame; ui++) {
        KtWin::PostCommand(kDesk.m_kWindows[(uiFrame + ui * 7) % uiCount], 1, 0);
    }
    kManager.DispatchPostedMessages();
    kManager.Update(static_cast<float>(uiFrame) / 60.0f);
    kManager.Render(&kRenderer);
}

void BM_WindowManagerFrame(benchmark::State& kState) {
    StartEngine();
    NiRefPtr<QuietRenderer> spRenderer = new QuietRenderer;
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    kManager.Init();
    NiRefPtr<NiInputMouse> spMouse = new NiInputMouse;
    // A cursor without a renderer: only its position is read.
    NiRefPtr<KtCursor> spCursor = new KtCursor(nullptr);
    KtCursor& kCursor = *spCursor;
    kManager.SetInputDevices(nullptr, spMouse);
    kManager.SetCursor(spCursor);
    {
        BenchDesk kDesk(static_cast<std::uint32_t>(kState.range(0)));
        std::uint32_t uiFrame = 0;
        for (; uiFrame < kWarmFrames; uiFrame++) {
            RunFrame(uiFrame, *spMouse, kCursor, kDesk, *spRenderer);
        }
        std::uint64_t uiAllocations = 0;
        for (auto _ : kState) {
            const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
            RunFrame(uiFrame++, *spMouse, kCursor, kDesk, *spRenderer);
            uiAllocations += AllocationCounter::GetAllocationCount() - uiBefore;
        }
        const auto dRounds = static_cast<double>(kState.iterations());
        kState.counters["allocs_per_frame"] =
            static_cast<double>(uiAllocations) / (dRounds > 0 ? dRounds : 1.0);
        kState.counters["drawn_per_frame"] =
            static_cast<double>(spRenderer->m_uiShapes) / static_cast<double>(uiFrame);
        if (uiAllocations != 0) {
            g_bAllocated = true;
            kState.SkipWithError("a measured frame allocated");
        }
    }
    kManager.Shutdown();
}
BENCHMARK(BM_WindowManagerFrame)->Arg(50)->Arg(300)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_bAllocated ? 1 : 0;
}
