/*
 * Measures how long messages take from posting to the window procedure, and how many heap
 * allocations that costs. Each benchmark builds its windows with MakeWindows, posts to the render
 * window or leaves the queue empty, and resets the Win32 layer at its end. PeekMessageA takes
 * messages off the queue and DispatchMessageA leads them to CountingProc, which adds to the shared
 * g_delivered. Allocation counts start after the windows exist, so making them is not included.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "testkit/AllocationCounter.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/Windows.h"

namespace {

constexpr int kMessages = 100000;

// Never set back, so it runs on across benchmarks and also counts messages sent while windows are
// created.
std::uint64_t g_delivered = 0;

LRESULT CALLBACK CountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ++g_delivered;
    // The three posted kinds are answered here, which keeps default processing out of their
    // timing. Others need DefWindowProcA: window creation fails if WM_NCCREATE gets 0.
    if (message == WM_MOUSEMOVE || message == WM_KEYDOWN || message == WM_USER) {
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

// The application's windows: a main window and the render window that covers it.
HWND MakeWindows() {
    // Comes first because this function runs many times, and Win32 refuses to register a class
    // name twice.
    ResetWin32ForTesting();
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &CountingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "Voduroru Application";
    RegisterClassA(&windowClass);
    // The outer size leaves 1030 - 1024 = 6 and 793 - 768 = 25 pixels for frame and caption.
    const HWND main = CreateWindowExA(0, "Voduroru Application", "ZorvikOnline",
                                      WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 1030, 793,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    return CreateWindowExA(0, "Voduroru Application", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 1024,
                           768, main, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// 100,000 posted messages (mouse moves, key presses and user messages in turn), each peeked,
// translated and dispatched as the application's pump does.
void BM_PostPeekTranslateDispatch(benchmark::State& state) {
    const HWND render = MakeWindows();
    MSG msg{};
    const UINT kinds[3] = {WM_MOUSEMOVE, WM_KEYDOWN, WM_USER};
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCounter::GetAllocationCount();
        for (int i = 0; i < kMessages; ++i) {
            PostMessageA(render, kinds[i % 3], static_cast<WPARAM>(i), MAKELPARAM(10, 20));
        }
        // The null window takes messages for any window of the thread. PM_REMOVE is what lets the
        // loop end; it runs until the queue is empty because TranslateMessage may post character
        // messages as well.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            // A nonzero result would mean the message was already handled as an accelerator and
            // must not be dispatched.
            if (TranslateAcceleratorA(render, nullptr, &msg) == 0) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        allocations += AllocationCounter::GetAllocationCount() - before;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kMessages);
    state.counters["allocations_per_pass"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(g_delivered);
    ResetWin32ForTesting();
}
BENCHMARK(BM_PostPeekTranslateDispatch)->Unit(benchmark::kMillisecond);

// One message at a time through the queue, as during a frame.
void BM_PostThenPeekOne(benchmark::State& state) {
    const HWND render = MakeWindows();
    MSG msg{};
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    for (auto _ : state) {
        // One in and one out, so the queue does not grow with the iterations.
        PostMessageA(render, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20));
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["allocations_per_message"] =
        static_cast<double>(AllocationCounter::GetAllocationCount() - before) /
        static_cast<double>(state.iterations());
    ResetWin32ForTesting();
}
BENCHMARK(BM_PostThenPeekOne);

// A peek with nothing waiting: the pump's idle pass.
void BM_IdlePeek(benchmark::State& state) {
    MakeWindows();
    MSG msg{};
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    }
    // A total over all iterations, not an average, so even a single allocation shows.
    state.counters["allocations"] =
        static_cast<double>(AllocationCounter::GetAllocationCount() - before);
    ResetWin32ForTesting();
}
BENCHMARK(BM_IdlePeek);

} // namespace
