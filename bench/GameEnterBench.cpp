// The game framework's entering and leaving, headless on the sample data: the whole client
// started as the program starts it (the wiring, the renderer on the headless Direct3D 9 layer,
// the tables, the player's character, the world), the player standing on the sample zone's map
// with the zone login's record in place, and the game framework the application made entered on
// the network manager's zone and world-manager connections (made at start-up, not connected)
// and left again. After each Enter the framework's posted messages and the window messages are
// handled, as the frame that follows would. Ten warm-up cycles of each kind come first: the
// first Enter loads the map afresh (the later ones reload it in place, as a return from
// character select does), and the caches that fill once fill in them.
//
// BM_EnterLeave: 50 Enter and Leave cycles (manual time: Enter and Leave together). After the
// first of them and after the 50th the engine's live objects (NiRefObject's count) and the
// heap's live bytes (testkit's counting allocator) must be the same: a cycle that keeps anything
// fails the run (an error row, both figures printed, exit code 1). Counters:
//   enter_ms, leave_ms          the mean time of one Enter and one Leave
//   first_enter_ms              the first warm-up Enter (the map's first load)
//   live_objects, live_bytes    after the first measured cycle
//   grown_objects, grown_bytes  after the 50th less after the first (0)
// BM_GameWindows: the window set alone, CreateGameWindows then DestroyGameWindows on the left
// framework, 50 times, with the same check. Counters: create_ms, destroy_ms and enter_share
// (create_ms over BM_EnterLeave's enter_ms of the same run), and the same live figures.
// Goal: no goal: a measurement; nothing kept by a cycle.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "bench/RunningClient.h"
#include "client/game/GameFrameWork.h"
#include "engine/core/object/NiRefObject.h"
#include "platform/system/DebugOutput.h"
#include "platform/win32/WinMessages.h"
#include "testkit/AllocationCounter.h"

namespace {

constexpr int kCycles = 50;
// The cycles before the measured ones: the first loads the map afresh, and the caches that fill
// once (the data folder's listings, the window message ring) fill in them.
constexpr int kWarmUpCycles = 10;

bool g_bFailed = false;
// BM_EnterLeave's mean Enter, for the window set's share.
double g_dEnterMs = 0.0;
// The first warm-up Enter, which loads the map afresh.
double g_dFirstEnterMs = 0.0;

double MillisecondsSince(std::chrono::steady_clock::time_point kStart) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart)
        .count();
}

// PumpWindowMessages
//   The window messages waiting, handled as the application's frame loop handles them.
void PumpWindowMessages() {
    MSG kMsg{};
    while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&kMsg);
        DispatchMessageA(&kMsg);
    }
}

// What lives in the process at one point: the engine's objects and the heap's bytes.
struct LiveFigures {
    std::uint32_t uiObjects = 0;
    std::size_t uiBytes = 0;

    static LiveFigures Now() {
        return {NiRefObject::GetLiveObjectCount(), AllocationCounter::GetLiveBytes()};
    }
    bool operator==(const LiveFigures&) const = default;
};

// The client, made by the first benchmark and stopped at the end of main.
RunningClient* g_pkClient = nullptr;

RunningClient* TheClient(benchmark::State& kState) {
    if (g_pkClient == nullptr) {
        g_pkClient = new RunningClient;
    }
    if (!g_pkClient->IsReady()) {
        g_bFailed = true;
        kState.SkipWithError(g_pkClient->GetError().c_str());
        return nullptr;
    }
    return g_pkClient;
}

// CheckNothingKept
//   Fails the benchmark and the run when the figures after the last cycle are not those after
//   the first; the counters show both.
void CheckNothingKept(benchmark::State& kState, const char* pcWhat, const LiveFigures& kFirst,
                      const LiveFigures& kLast) {
    kState.counters["live_objects"] = kFirst.uiObjects;
    kState.counters["live_bytes"] = static_cast<double>(kFirst.uiBytes);
    kState.counters["grown_objects"] =
        static_cast<double>(kLast.uiObjects) - static_cast<double>(kFirst.uiObjects);
    kState.counters["grown_bytes"] =
        static_cast<double>(kLast.uiBytes) - static_cast<double>(kFirst.uiBytes);
    if (kLast != kFirst) {
        g_bFailed = true;
        std::fprintf(stderr,
                     "%s: %u objects and %zu bytes after the first cycle, %u and %zu after "
                     "the last\n",
                     pcWhat, kFirst.uiObjects, kFirst.uiBytes, kLast.uiObjects, kLast.uiBytes);
        kState.SkipWithError("a cycle keeps objects or memory");
    }
}

// EnterAndLeave
//   One cycle: Enter, the frame's handling of what entering posted, Leave; the times of Enter
//   and Leave. False when the game does not enter.
bool EnterAndLeave(GameFrameWork& rkGame, double& rdEnterMs, double& rdLeaveMs) {
    auto kStart = std::chrono::steady_clock::now();
    const bool bEntered = rkGame.Enter(nullptr) && rkGame.IsEntered();
    rdEnterMs = MillisecondsSince(kStart);
    if (!bEntered) {
        return false;
    }
    // The frame that follows takes the message entering posted to the framework itself and the
    // window messages its loading frames' presents posted.
    rkGame.DispatchMessages();
    PumpWindowMessages();
    kStart = std::chrono::steady_clock::now();
    rkGame.Leave();
    rdLeaveMs = MillisecondsSince(kStart);
    return true;
}

// CreateAndDestroyWindows
//   One cycle of the window set alone; the times of each half.
void CreateAndDestroyWindows(GameFrameWork& rkGame, double& rdCreateMs, double& rdDestroyMs) {
    auto kStart = std::chrono::steady_clock::now();
    rkGame.CreateGameWindows();
    rdCreateMs = MillisecondsSince(kStart);
    kStart = std::chrono::steady_clock::now();
    rkGame.DestroyGameWindows();
    rdDestroyMs = MillisecondsSince(kStart);
    PumpWindowMessages();
    // Entering clears the record of its loading frames; the window set alone does not enter.
    rkGame.ClearDrawnLoadingPercents();
}

// Warm
//   Once per process, the warm-up cycles of both kinds; the first Enter's time is kept.
bool Warm(GameFrameWork& rkGame) {
    static bool s_bWarm = false;
    if (s_bWarm) {
        return true;
    }
    for (int i = 0; i < kWarmUpCycles; i++) {
        double dEnter = 0.0;
        double dLeave = 0.0;
        if (!EnterAndLeave(rkGame, dEnter, dLeave)) {
            return false;
        }
        if (i == 0) {
            g_dFirstEnterMs = dEnter;
        }
        CreateAndDestroyWindows(rkGame, dEnter, dLeave);
    }
    s_bWarm = true;
    return true;
}

// The figures of one benchmark's cycles: the two halves' sums and what lives after the first
// measured cycle and after the last.
struct CycleFigures {
    int m_iCycles = 0;
    double m_dFirstHalfMs = 0.0;
    double m_dSecondHalfMs = 0.0;
    LiveFigures m_kFirst;
    LiveFigures m_kLast;

    void Add(double dFirstHalfMs, double dSecondHalfMs) {
        m_dFirstHalfMs += dFirstHalfMs;
        m_dSecondHalfMs += dSecondHalfMs;
        m_kLast = LiveFigures::Now();
        if (m_iCycles == 0) {
            m_kFirst = m_kLast;
        }
        m_iCycles++;
    }
    double FirstHalfMean() const { return m_iCycles > 0 ? m_dFirstHalfMs / m_iCycles : 0.0; }
    double SecondHalfMean() const { return m_iCycles > 0 ? m_dSecondHalfMs / m_iCycles : 0.0; }
};

void BM_EnterLeave(benchmark::State& kState) {
    RunningClient* pkClient = TheClient(kState);
    if (pkClient == nullptr) {
        return;
    }
    GameFrameWork& rkGame = pkClient->Game();
    if (!Warm(rkGame)) {
        g_bFailed = true;
        kState.SkipWithError("the game does not enter");
        return;
    }
    CycleFigures kFigures;
    for (auto _ : kState) {
        double dEnter = 0.0;
        double dLeave = 0.0;
        if (!EnterAndLeave(rkGame, dEnter, dLeave)) {
            g_bFailed = true;
            kState.SkipWithError("the game does not enter");
            return;
        }
        kState.SetIterationTime((dEnter + dLeave) / 1000.0);
        kFigures.Add(dEnter, dLeave);
    }
    g_dEnterMs = kFigures.FirstHalfMean();
    kState.counters["enter_ms"] = g_dEnterMs;
    kState.counters["leave_ms"] = kFigures.SecondHalfMean();
    kState.counters["first_enter_ms"] = g_dFirstEnterMs;
    CheckNothingKept(kState, "BM_EnterLeave", kFigures.m_kFirst, kFigures.m_kLast);
}

BENCHMARK(BM_EnterLeave)->UseManualTime()->Iterations(kCycles)->Unit(benchmark::kMillisecond);

void BM_GameWindows(benchmark::State& kState) {
    RunningClient* pkClient = TheClient(kState);
    if (pkClient == nullptr) {
        return;
    }
    GameFrameWork& rkGame = pkClient->Game();
    if (!Warm(rkGame)) {
        g_bFailed = true;
        kState.SkipWithError("the game does not enter");
        return;
    }
    CycleFigures kFigures;
    for (auto _ : kState) {
        double dCreate = 0.0;
        double dDestroy = 0.0;
        CreateAndDestroyWindows(rkGame, dCreate, dDestroy);
        kState.SetIterationTime((dCreate + dDestroy) / 1000.0);
        kFigures.Add(dCreate, dDestroy);
    }
    kState.counters["create_ms"] = kFigures.FirstHalfMean();
    kState.counters["destroy_ms"] = kFigures.SecondHalfMean();
    if (g_dEnterMs > 0.0) {
        kState.counters["enter_share"] = kFigures.FirstHalfMean() / g_dEnterMs;
    }
    CheckNothingKept(kState, "BM_GameWindows", kFigures.m_kFirst, kFigures.m_kLast);
}

BENCHMARK(BM_GameWindows)->UseManualTime()->Iterations(kCycles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    SetDebugOutputEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_pkClient;
    return g_bFailed ? 1 : 0;
}
