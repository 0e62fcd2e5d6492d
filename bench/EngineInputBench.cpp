// One frame of the engine's input step: NiInputSystem::UpdateAllDevices over the DirectInput
// keyboard, the mouse with 64 scripted motion events and one game pad. Allocations per frame
// are counted too; the budget is 10 microseconds with no allocation.

#include <benchmark/benchmark.h>

#include "testkit/AllocationCounter.h"
#include "engine/app/NiDI8InputSystem.h"
#include "engine/app/NiInputSystem.h"
#include "platform/dinput8/InputScript.h"

namespace {

int g_iInstance = 0;
int g_iWindow = 0;

void BM_EngineInputFrame(benchmark::State& state) {
    dinput8::ResetInput();
    dinput8::AttachPad();
    NiRefPtr<NiInputSystem> spSystem;
    {
        NiDI8InputSystem::DI8CreateParams kParams;
        kParams.m_hInstance = &g_iInstance;
        kParams.m_hWnd = &g_iWindow;
        kParams.m_uiKeyboardFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        kParams.m_uiMouseFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        spSystem = NiDI8InputSystem::CreateSystem(&kParams);
    }
    if (!spSystem || spSystem->OpenKeyboard() == nullptr || spSystem->OpenMouse() == nullptr ||
        spSystem->GetGamePad(0) == nullptr) {
        state.SkipWithError("no devices");
        return;
    }
    spSystem->UpdateAllDevices();
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) {
            dinput8::MoveMouse(1, 0);
        }
        benchmark::DoNotOptimize(spSystem->UpdateAllDevices());
    }
    const auto dIterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_iter"] =
        static_cast<double>(AllocationCounter::GetAllocationCount() - uiBefore) /
        (dIterations > 0 ? dIterations : 1.0);
    spSystem = nullptr;
    dinput8::ResetInput();
}
BENCHMARK(BM_EngineInputFrame);

} // namespace
