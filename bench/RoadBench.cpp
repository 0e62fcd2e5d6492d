// The login road end to end, headless: the whole client on SDL's dummy drivers against the
// loopback test server, driven by keys and clicks through the input layers as the end-to-end
// tests drive it (launcher login, world list, Down and Return, world manager, character
// select, a stand clicked twice, zone login with the digests, the six account-data replies,
// loading), timed from the first frame to the game framework running. The client's own waits
// (sleeps, the logout's second, the transfer's reconnection sleeps) are taken out; the frames
// run on the replaced clock. Counters:
//   road_s               real time from the first frame to the game framework (goal_s: 2)
//   road_frames          frames on that way; startup_s the application's start (Initialize
//                        and its first idle pass) before them
//   whole_worst_s        the worst round's startup_s plus road_s
//   under_goal           1 when every round's start and road together stayed under goal_s
//   connect_worst_ms     the longest single connect of a connection (road and transfer)
//   close_worst_ms       the longest single close of a connected connection
//   logout_worst_ms      the longest LogoutAll (from the running game, after the transfer)
//   transfer_worst_ms    the longest frame of a zone transfer pushed from the running game
//                        (to the other zone server: connect, zone login, arrival)
//   transfer_s           the transfer's real time from the push to the game running again
//   skipped_wait_ms      the waits taken out, per round
// A round whose road does not reach its end fails the run (exit code 1).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/KtBlockingCallTimes.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/LinkFrameWork.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "engine/core/scene/NiCamera.h"
#include "platform/dinput8/DInput8Keys.h"
#include "platform/dinput8/InputScript.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/roaddriver/ClientSandbox.h"
#include "tools/roaddriver/RoadDriver.h"
#include "tools/roaddriver/SkippedWaits.h"
#include "tools/uilayout/CharSelectScenes.h"

namespace {

constexpr double kGoalSeconds = 2.0;
constexpr const char* kToken = "TESTTOKEN0001";

bool g_bFailed = false;

// The worst and the count of each blocking call while a round runs.
struct BlockingFigures {
    double adWorstMs[3] = {};
    std::uint32_t auiCount[3] = {};
};
BlockingFigures g_kBlocking;

void RecordBlocking(KtBlockingCall eCall, std::int64_t iNanoseconds) {
    const auto uiIndex = static_cast<std::size_t>(eCall);
    g_kBlocking.adWorstMs[uiIndex] =
        std::max(g_kBlocking.adWorstMs[uiIndex], static_cast<double>(iNanoseconds) / 1e6);
    g_kBlocking.auiCount[uiIndex]++;
}

double SecondsSince(std::chrono::steady_clock::time_point kStart) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

// The client-area pixel of a point on a slot's stand through the scene camera; false without
// the character-select scene.
bool StandPixel(std::uint32_t uiSlot, std::int32_t& iX, std::int32_t& iY) {
    auto* pkSelect = NiDynamicCast<CharSelectFrameWork>(
        KtFrameWorkManager::GetInstance().FindFrameWork(g_uiCharSelectFrameWorkId));
    if (pkSelect == nullptr || pkSelect->GetSceneCamera() == nullptr) {
        return false;
    }
    NiPoint3 kPoint = CharSelectStandPosition(uiSlot);
    kPoint.x += kStandHalfWidth / 4.0f;
    kPoint.z = kStandHeight / 3.0f;
    float fX = 0.0f;
    float fY = 0.0f;
    if (!pkSelect->GetSceneCamera()->WorldPointToScreen(kPoint, fX, fY)) {
        return false;
    }
    iX = static_cast<std::int32_t>(fX * 1024.0f);
    iY = static_cast<std::int32_t>((1.0f - fY) * 768.0f);
    return true;
}

// The road from the first frame to the game framework running, as the end-to-end test runs it.
DriveResult RunRoad(RoadDriver& kDriver) {
    DriveResult kStep;
    const auto kRunning = [](std::uint32_t uiId) {
        return [uiId] { return RoadDriver::IsRunning(uiId); };
    };
    for (const char* pcLine : {"login < 3/4 30", "login > 3/10 73"}) {
        if (!(kStep = kDriver.RunUntilServerLine(pcLine))) {
            return kStep;
        }
    }
    kDriver.RunFrames(5);
    kDriver.PressKey(DIK_DOWN);
    kDriver.PressKey(DIK_RETURN);
    for (const char* pcLine :
         {"login < 3/11 1", "login > 3/12 83", "worldmgr < 3/15 82", "worldmgr > 3/20 245"}) {
        if (!(kStep = kDriver.RunUntilServerLine(pcLine))) {
            return kStep;
        }
    }
    if (!(kStep = kDriver.RunUntil(kRunning(g_uiCharSelectFrameWorkId)))) {
        return DriveResult::Fail("character select never ran: " + kStep.kReason);
    }
    kDriver.RunFrames(5);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    if (!StandPixel(0, iX, iY)) {
        return DriveResult::Fail("no stand pixel of slot 0");
    }
    kDriver.ClickAt(iX, iY);
    kDriver.ClickAt(iX, iY);
    for (const char* pcLine :
         {"worldmgr < 4/1 1", "worldmgr > 4/3 18", "zone0 < 6/1 914", "zone0 > 6/2 238",
          "worldmgr < 28/2 0", "worldmgr < 28/4 0", "worldmgr < 28/12 0", "worldmgr < 28/14 0",
          "worldmgr < 28/10 0", "worldmgr < 31/6 0"}) {
        if (!(kStep = kDriver.RunUntilServerLine(pcLine))) {
            return kStep;
        }
    }
    if (!(kStep = kDriver.RunUntil(kRunning(g_uiGameFrameWorkId)))) {
        return DriveResult::Fail("the game framework never ran: " + kStep.kReason);
    }
    return {};
}

// A zone transfer to the other zone server (map 1), pushed from the running game framework,
// until the game runs again without it.
DriveResult RunTransfer(RoadDriver& kDriver, std::uint16_t usZonePort) {
    KtFrameWork* pkGame = KtFrameWorkManager::GetInstance().FindFrameWork(g_uiGameFrameWorkId);
    if (pkGame == nullptr) {
        return DriveResult::Fail("no game framework");
    }
    std::uint8_t aucBlock[LinkFrameWork::kZoneChangeBlockSize] = {};
    LittleEndian::StoreU16(aucBlock, 1);
    std::memcpy(aucBlock + LinkFrameWork::kZoneAddressOffset, "127.0.0.1", 9);
    LittleEndian::StoreU16(aucBlock + LinkFrameWork::kZonePortOffset, usZonePort);
    LittleEndian::StoreU16(aucBlock + LinkFrameWork::kZoneHandleOffset,
                           KtSessionInfo::Get().GetSelectedCharacterHandle());
    // As the game does on a zone change: sending stops until the transfer's zone login on the
    // new server.
    KtGameConnection* pkZone = KtNetManager::GetInstance().GetCurrentZoneConnection();
    if (pkZone == nullptr) {
        return DriveResult::Fail("no zone connection");
    }
    pkZone->SetSending(false);
    if (!PushZoneTransfer(pkGame, 0, aucBlock)) {
        return DriveResult::Fail("the transfer was not pushed");
    }
    DriveResult kStep =
        kDriver.RunUntil([] { return RoadDriver::IsRunning(g_uiLinkFrameWorkId); }, 30);
    if (!kStep) {
        return DriveResult::Fail("the transfer never ran: " + kStep.kReason);
    }
    kStep = kDriver.RunUntil([] {
        return !RoadDriver::IsRunning(g_uiLinkFrameWorkId) &&
               RoadDriver::IsRunning(g_uiGameFrameWorkId);
    });
    if (!kStep) {
        return DriveResult::Fail("the game never ran again after the transfer: " + kStep.kReason +
                                 kDriver.ServerLog());
    }
    if (kDriver.CountServerLines("zone1 > 6/2 238") != 1) {
        return DriveResult::Fail("the transfer's zone login was not answered:" +
                                 kDriver.ServerLog());
    }
    return {};
}

// One round: a fresh client folder, server and client; the road, the transfer and a logout.
struct RoundFigures {
    double dStartup = 0.0;
    double dRoad = 0.0;
    double dTransfer = 0.0;
    double dTransferWorstFrame = 0.0;
    std::uint64_t uiRoadFrames = 0;
    std::uint64_t uiSkippedMs = 0;
};

DriveResult RunRound(const std::string& kData, RoundFigures& kFigures) {
    TempFolder kFolder;
    if (!kFolder.IsValid()) {
        return DriveResult::Fail("no temporary folder");
    }
    ClientSandbox kSandbox;
    std::string kError;
    DriveResult kResult;
    if (!kSandbox.Open(kFolder.Path(), kError)) {
        kResult = DriveResult::Fail(kError);
    } else {
        ClientSandbox::InstallStartupHooks();
        dinput8::ResetInput();
        {
            TestServerThread kServer;
            std::unique_ptr<NiApplication> spApp;
            double dClock = 100.0;
            RoadDriver kDriver(kServer, spApp, dClock);
            const SkippedWaits kWaits;
            kResult = kDriver.StartServer(kFolder.PathOf("ResSystem"), kData);
            if (kResult) {
                const KtBlockingCallObserver pfnPrevious = SetBlockingCallObserver(&RecordBlocking);
                const auto kStart = std::chrono::steady_clock::now();
                kResult = kDriver.StartClient(kToken);
                kFigures.dStartup = SecondsSince(kStart);
                if (kResult) {
                    kDriver.ResetFrameFigures();
                    const auto kFirstFrame = std::chrono::steady_clock::now();
                    kResult = RunRoad(kDriver);
                    kFigures.dRoad = SecondsSince(kFirstFrame);
                    kFigures.uiRoadFrames = kDriver.FrameCount();
                }
                if (kResult) {
                    kDriver.ResetFrameFigures();
                    const auto kPush = std::chrono::steady_clock::now();
                    kResult = RunTransfer(kDriver, kServer.Port(ServerListener::Zone1));
                    kFigures.dTransfer = SecondsSince(kPush);
                    kFigures.dTransferWorstFrame = kDriver.LongestFrameSeconds();
                }
                if (kResult) {
                    KtNetManager::GetInstance().LogoutAll();
                }
                SetBlockingCallObserver(pfnPrevious);
            }
            kFigures.uiSkippedMs = kWaits.SkippedMilliseconds();
            kDriver.StopClient();
        }
        dinput8::ResetInput();
        ClientSandbox::RemoveStartupHooks();
    }
    kSandbox.Close();
    return kResult;
}

void BM_LoginRoad(benchmark::State& kState) {
    std::string kData;
    const DriveResult kRead = RoadDriver::ReadTextFile(ZORVIK_TESTSERVER_DATA_FILE, kData);
    if (!kRead) {
        g_bFailed = true;
        kState.SkipWithError(kRead.kReason.c_str());
        return;
    }
    g_kBlocking = BlockingFigures{};
    RoundFigures kSum;
    double dWorstRoad = 0.0;
    double dWorstWhole = 0.0;
    double dWorstTransferFrame = 0.0;
    for (auto _ : kState) {
        RoundFigures kRound;
        const DriveResult kResult = RunRound(kData, kRound);
        if (!kResult) {
            g_bFailed = true;
            std::fprintf(stderr, "the road failed: %s\n", kResult.kReason.c_str());
            kState.SkipWithError("the road did not reach its end");
            return;
        }
        kState.SetIterationTime(kRound.dRoad);
        kSum.dStartup += kRound.dStartup;
        kSum.dRoad += kRound.dRoad;
        kSum.dTransfer += kRound.dTransfer;
        kSum.uiRoadFrames += kRound.uiRoadFrames;
        kSum.uiSkippedMs += kRound.uiSkippedMs;
        dWorstRoad = std::max(dWorstRoad, kRound.dRoad);
        dWorstWhole = std::max(dWorstWhole, kRound.dStartup + kRound.dRoad);
        dWorstTransferFrame = std::max(dWorstTransferFrame, kRound.dTransferWorstFrame);
    }
    const double dRounds = static_cast<double>(kState.iterations());
    kState.counters["road_s"] = kSum.dRoad / dRounds;
    kState.counters["road_worst_s"] = dWorstRoad;
    kState.counters["goal_s"] = kGoalSeconds;
    kState.counters["whole_worst_s"] = dWorstWhole;
    kState.counters["under_goal"] = dWorstWhole < kGoalSeconds ? 1.0 : 0.0;
    kState.counters["road_frames"] = static_cast<double>(kSum.uiRoadFrames) / dRounds;
    kState.counters["startup_s"] = kSum.dStartup / dRounds;
    kState.counters["connect_worst_ms"] =
        g_kBlocking.adWorstMs[static_cast<std::size_t>(KtBlockingCall::Connect)];
    kState.counters["close_worst_ms"] =
        g_kBlocking.adWorstMs[static_cast<std::size_t>(KtBlockingCall::Close)];
    kState.counters["logout_worst_ms"] =
        g_kBlocking.adWorstMs[static_cast<std::size_t>(KtBlockingCall::Logout)];
    kState.counters["connects"] =
        g_kBlocking.auiCount[static_cast<std::size_t>(KtBlockingCall::Connect)] / dRounds;
    kState.counters["closes"] =
        g_kBlocking.auiCount[static_cast<std::size_t>(KtBlockingCall::Close)] / dRounds;
    kState.counters["transfer_worst_ms"] = dWorstTransferFrame * 1000.0;
    kState.counters["transfer_s"] = kSum.dTransfer / dRounds;
    kState.counters["skipped_wait_ms"] = static_cast<double>(kSum.uiSkippedMs) / dRounds;
}

BENCHMARK(BM_LoginRoad)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_bFailed ? 1 : 0;
}
