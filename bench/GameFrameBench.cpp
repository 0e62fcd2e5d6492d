// The game framework's frame on the road's world, headless: the whole client on SDL's dummy
// drivers driven along the login road into the game against the loopback test server, as the
// end-to-end tests and the game_road program drive it (the sample data's client folder, the
// test server's data file, the first account's Aldric on the sample zone), until the test
// monster (the data file's Grey Wolf) stands in the field. Then 200 ground items are laid around
// the player within the automatic loot's reach (records through g_kGroundItems.AddFromRecord,
// of the sample item 5001 and the eight sample gear items, all with "ItemViewInfo.brn" rows) and
// the player's auto-loot is turned on; 60 warm-up frames follow. The first frame's loot sends
// its pick-up (12/9), which the test server logs and does not answer: from then on every frame's
// loot walks and sorts the 200 items and offers the nearest, which waits for the answer.
//
// BM_ApplicationFrame: the whole application frame as the road driver runs it (the replaced
// clock's step, the window messages, the application's idle pass: input, the network clock, the
// framework manager's update of the game, the quests, the drawing through the headless Direct3D
// 9 layer, the present). Counters:
//   frame_us          the mean frame
//   update_us         the part of each frame from the end of its input to the start of its
//                     drawing (the cursor's drag image, the frame-rate meter, the network clock,
//                     the framework manager's Update of the game framework, the quests),
//                     measured inside the same frames
//   update_share      update_us over frame_us
//   draw_us           the part from the start of the drawing to the frame's end (the drawing,
//                     the present and the wait for the software rasteriser's threads)
//   pick_ups_sent     the pick-up requests the server logged since the road began (1: the first
//                     loot's, never answered); pick_ups_in_run those of the measured frames (0)
//   ground_items, shown_items  the 200 items held and those shown (within the view range)
//   characters        the characters of the field (the player and the monster among them)
//   allocs_per_frame  heap allocations per frame
// BM_GameFrameWorkUpdate (after the frames: its calls run the game's time ahead of the
// application's clock): GameFrameWork::Update of the running framework called on its own, the
// frame time going on by 1/30 s a call. Counters: `update_us` (the mean call), `frame_us`
// (BM_ApplicationFrame's of the same process, the mean of its runs) and `own_update_share` (the
// one over the other).
// Goal: no goal: a measurement. A run whose road does not reach the game, whose items are not
// all laid or kept, or whose monster is gone fails (an error row, exit code 1).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/shell/GroundItemMessages.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/app/KtGameApp.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "engine/core/scene/NiNode.h"
#include "platform/dinput8/InputScript.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"
#include "testkit/AllocationCounter.h"
#include "testkit/TempFolder.h"
#include "tools/roaddriver/ClientSandbox.h"
#include "tools/roaddriver/GameRoad.h"
#include "tools/roaddriver/RoadDriver.h"
#include "tools/sampledata/SampleLookGear.h"
#include "tools/testserver/TestServerThread.h"

namespace {

constexpr const char* kToken = "TESTTOKEN0001";
constexpr std::uint32_t kGroundItems = 200;
// Handles no object of the test server's field has.
constexpr std::uint16_t kFirstItemHandle = 30000;
// The sample items of the ground: the test monster's drop and the sample gear.
constexpr std::uint16_t kItemIds[] = {
    5001,           kSampleArmourBodyId, kSampleArmourLegsId, kSampleArmourShoesId,
    kSampleSwordId, kSampleShieldId,     kSampleHelmId,       kSampleClawsId,
    kSampleBowId};
// The items lie on half rings in front of the player's look-at point (toward +y: the arrival
// point is on the map's edge at y 0), inside the loot's reach.
constexpr float kInnerRing = 20.0f;
constexpr float kRingStep = 15.0f;
constexpr std::uint32_t kRings = 4;
constexpr int kWarmUpFrames = 60;
// The test server's log line of a pick-up request.
constexpr const char* kPickUpLine = "zone0 < 12/9 2";
constexpr float kFrameStep = 1.0f / 30.0f;

bool g_bFailed = false;
// BM_ApplicationFrame's mean frames summed over its runs, for the lone update's share.
double g_dFrameUsSum = 0.0;
int g_iFrameRuns = 0;

double MicrosecondsBetween(std::chrono::steady_clock::time_point kFrom,
                           std::chrono::steady_clock::time_point kTo) {
    return std::chrono::duration<double, std::micro>(kTo - kFrom).count();
}

// The program's application with two time stamps in its frame: after the input, before the
// drawing. Between them the frame updates the cursor, the frame-rate meter, the network clock,
// the frameworks and the quests.
class StampedGameApp : public KtGameApp {
public:
    // Create
    //   As KtGameApp::Create: the application the client's code reaches is this one.
    static NiApplication* Create() {
        StampedGameApp* pkApp = new StampedGameApp;
        KtGameApp::ms_pkGameApp = pkApp;
        return pkApp;
    }

    void ProcessInput() override {
        KtGameApp::ProcessInput();
        ms_kInputDone = std::chrono::steady_clock::now();
    }

    void BeginFrame() override {
        ms_kDrawStart = std::chrono::steady_clock::now();
        ms_dUpdateUs += MicrosecondsBetween(ms_kInputDone, ms_kDrawStart);
        ms_uiFrames++;
        KtGameApp::BeginFrame();
    }

    // The update parts and the frames summed since the last reset; the last frame's stamps.
    static double ms_dUpdateUs;
    static std::uint64_t ms_uiFrames;
    static std::chrono::steady_clock::time_point ms_kInputDone;
    static std::chrono::steady_clock::time_point ms_kDrawStart;
};

double StampedGameApp::ms_dUpdateUs = 0.0;
std::uint64_t StampedGameApp::ms_uiFrames = 0;
std::chrono::steady_clock::time_point StampedGameApp::ms_kInputDone;
std::chrono::steady_clock::time_point StampedGameApp::ms_kDrawStart;

// LayGroundItems
//   The 200 item records around the player's look-at point through AddFromRecord; how many
//   were taken.
std::uint32_t LayGroundItems() {
    const NiPoint3 kAt = g_PKMAINCHAR->GetLookAtPositionRef();
    const float fPerRing = static_cast<float>(kGroundItems / kRings);
    std::uint32_t uiTaken = 0;
    for (std::uint32_t ui = 0; ui < kGroundItems; ui++) {
        const float fRadius = kInnerRing + kRingStep * static_cast<float>(ui % kRings);
        const float fAngle = 3.1415927f * static_cast<float>(ui / kRings) / fPerRing;
        std::uint8_t aucRecord[GroundItemRecord::kSize] = {};
        LittleEndian::StoreU16(aucRecord + GroundItemRecord::kHandle,
                               static_cast<std::uint16_t>(kFirstItemHandle + ui));
        LittleEndian::StoreU16(aucRecord + GroundItemRecord::kItemId,
                               kItemIds[ui % std::size(kItemIds)]);
        const float fX = std::max(kAt.x + fRadius * std::cos(fAngle), 0.0f);
        const float fY = std::max(kAt.y + fRadius * std::sin(fAngle), 0.0f);
        LittleEndian::StoreU32(aucRecord + GroundItemRecord::kX, static_cast<std::uint32_t>(fX));
        LittleEndian::StoreU32(aucRecord + GroundItemRecord::kY, static_cast<std::uint32_t>(fY));
        if (g_kGroundItems.AddFromRecord(aucRecord)) {
            uiTaken++;
        }
    }
    return uiTaken;
}

// The items of the benchmark the manager holds, and those of them shown.
struct ItemFigures {
    std::uint32_t uiHeld = 0;
    std::uint32_t uiShown = 0;
};

ItemFigures CountGroundItems() {
    ItemFigures kFigures;
    for (std::uint32_t ui = 0; ui < kGroundItems; ui++) {
        const GroundItemEntry* pkItem =
            g_kGroundItems.FindByHandle(static_cast<std::uint16_t>(kFirstItemHandle + ui));
        if (pkItem == nullptr) {
            continue;
        }
        kFigures.uiHeld++;
        if (pkItem->m_spNode != nullptr && !pkItem->m_spNode->GetAppCulled()) {
            kFigures.uiShown++;
        }
    }
    return kFigures;
}

// The client once per process, driven into the game on the test server with the monster, the
// items and the auto-loot in place.
class RoadGame {
public:
    RoadGame() {
        m_kError = Start();
        m_bReady = m_kError.empty();
    }

    ~RoadGame() {
        if (m_bClientStarted) {
            KtNetManager::GetInstance().LogoutAll();
        }
        m_kDriver.StopClient();
        if (m_bHooks) {
            dinput8::ResetInput();
            ClientSandbox::RemoveStartupHooks();
        }
        m_kSandbox.Close();
    }

    RoadGame(const RoadGame&) = delete;
    RoadGame& operator=(const RoadGame&) = delete;

    bool IsReady() const { return m_bReady; }
    const std::string& GetError() const { return m_kError; }
    RoadDriver& Driver() { return m_kDriver; }
    GameFrameWork& Game() { return *m_pkGame; }

    // CheckField
    //   The monster still there and every item held; the reason otherwise.
    std::string CheckField() const {
        if (CharManager::GetInstance().FindByHandle(m_usMonster) == nullptr) {
            return "the test monster is gone";
        }
        if (CountGroundItems().uiHeld != kGroundItems) {
            return "ground items are gone";
        }
        return std::string();
    }

private:
    // Start
    //   The road into the game and the field; the reason when a step fails, else empty.
    std::string Start() {
        if (!m_kFolder.IsValid()) {
            return "no temporary folder";
        }
        std::string kError;
        if (!m_kSandbox.Open(m_kFolder.Path(), kError)) {
            return kError;
        }
        ClientSandbox::InstallStartupHooks();
        dinput8::ResetInput();
        m_bHooks = true;
        std::string kData;
        DriveResult kStep = RoadDriver::ReadTextFile(ZORVIK_TESTSERVER_DATA_FILE, kData);
        if (kStep) {
            kStep = m_kDriver.StartServer(m_kFolder.PathOf("ResSystem"), kData);
        }
        if (kStep) {
            kStep = m_kDriver.StartClient(kToken);
            m_bClientStarted = static_cast<bool>(kStep);
        }
        if (kStep) {
            kStep = DriveToGame(m_kDriver);
        }
        if (!kStep) {
            return "the road did not reach the game: " + kStep.kReason;
        }
        m_pkGame = NiDynamicCast<GameFrameWork>(
            KtFrameWorkManager::GetInstance().FindFrameWork(g_uiGameFrameWorkId));
        if (m_pkGame == nullptr || g_PKMAINCHAR == nullptr) {
            return "no game framework or no player's character";
        }
        const Char* pkMonster = nullptr;
        if (!m_kDriver.RunUntil([&] { return (pkMonster = FirstLivingMonster()) != nullptr; })) {
            return "the test monster never came";
        }
        m_usMonster = pkMonster->GetHandle();
        if (LayGroundItems() != kGroundItems) {
            return "not every ground item was taken";
        }
        g_PKMAINCHAR->SetAutoLoot(true);
        m_kDriver.RunFrames(kWarmUpFrames);
        return CheckField();
    }

    TempFolder m_kFolder;
    ClientSandbox m_kSandbox;
    TestServerThread m_kServer;
    std::unique_ptr<NiApplication> m_spApp;
    double m_dClock = 100.0;
    RoadDriver m_kDriver{m_kServer, m_spApp, m_dClock, &StampedGameApp::Create};
    GameFrameWork* m_pkGame = nullptr;
    std::uint16_t m_usMonster = 0;
    std::string m_kError;
    bool m_bHooks = false;
    bool m_bClientStarted = false;
    bool m_bReady = false;
};

// The client, made by the first benchmark and stopped at the end of main.
RoadGame* g_pkRoad = nullptr;

RoadGame* TheRoad(benchmark::State& kState) {
    if (g_pkRoad == nullptr) {
        g_pkRoad = new RoadGame;
    }
    if (!g_pkRoad->IsReady()) {
        g_bFailed = true;
        std::fprintf(stderr, "bench_game_frame: %s\n", g_pkRoad->GetError().c_str());
        kState.SkipWithError(g_pkRoad->GetError().c_str());
        return nullptr;
    }
    return g_pkRoad;
}

// CheckAfter
//   The field's check after a benchmark's frames: an error row and a failed run when it is not
//   whole.
bool CheckAfter(benchmark::State& kState, const RoadGame& rkRoad) {
    const std::string kField = rkRoad.CheckField();
    if (kField.empty()) {
        return true;
    }
    g_bFailed = true;
    std::fprintf(stderr, "bench_game_frame: %s\n", kField.c_str());
    kState.SkipWithError(kField.c_str());
    return false;
}

void BM_ApplicationFrame(benchmark::State& kState) {
    RoadGame* pkRoad = TheRoad(kState);
    if (pkRoad == nullptr) {
        return;
    }
    RoadDriver& rkDriver = pkRoad->Driver();
    StampedGameApp::ms_dUpdateUs = 0.0;
    StampedGameApp::ms_uiFrames = 0;
    double dFrameUs = 0.0;
    double dDrawUs = 0.0;
    std::uint64_t ullAllocations = 0;
    const int iPickUpsBefore = rkDriver.CountServerLines(kPickUpLine);
    for (auto _ : kState) {
        const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
        const auto kStart = std::chrono::steady_clock::now();
        rkDriver.Frame();
        const auto kEnd = std::chrono::steady_clock::now();
        ullAllocations += AllocationCounter::GetAllocationCount() - ullBefore;
        const double dUs = MicrosecondsBetween(kStart, kEnd);
        kState.SetIterationTime(dUs / 1e6);
        dFrameUs += dUs;
        dDrawUs += MicrosecondsBetween(StampedGameApp::ms_kDrawStart, kEnd);
    }
    if (!CheckAfter(kState, *pkRoad)) {
        return;
    }
    const auto uiFrames = static_cast<std::uint64_t>(kState.iterations());
    if (StampedGameApp::ms_uiFrames != uiFrames) {
        g_bFailed = true;
        kState.SkipWithError("a driver's frame did not run one application frame");
        return;
    }
    const double dFrames = static_cast<double>(uiFrames);
    const double dMeanFrameUs = dFrameUs / dFrames;
    const double dUpdateUs = StampedGameApp::ms_dUpdateUs / dFrames;
    const ItemFigures kItems = CountGroundItems();
    kState.counters["frame_us"] = dMeanFrameUs;
    kState.counters["update_us"] = dUpdateUs;
    kState.counters["update_share"] = dUpdateUs / dMeanFrameUs;
    kState.counters["draw_us"] = dDrawUs / dFrames;
    kState.counters["pick_ups_sent"] = rkDriver.CountServerLines(kPickUpLine);
    kState.counters["pick_ups_in_run"] = rkDriver.CountServerLines(kPickUpLine) - iPickUpsBefore;
    g_dFrameUsSum += dMeanFrameUs;
    g_iFrameRuns++;
    kState.counters["ground_items"] = kItems.uiHeld;
    kState.counters["shown_items"] = kItems.uiShown;
    kState.counters["characters"] =
        static_cast<double>(CharManager::GetInstance().GetChars().size());
    kState.counters["allocs_per_frame"] = static_cast<double>(ullAllocations) / dFrames;
}
// Two seconds of frames at the least: a frame is some milliseconds.
BENCHMARK(BM_ApplicationFrame)->UseManualTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

void BM_GameFrameWorkUpdate(benchmark::State& kState) {
    RoadGame* pkRoad = TheRoad(kState);
    if (pkRoad == nullptr) {
        return;
    }
    GameFrameWork& rkGame = pkRoad->Game();
    float fTime = GetFrameNow();
    for (auto _ : kState) {
        fTime += kFrameStep;
        rkGame.Update(fTime);
    }
    if (!CheckAfter(kState, *pkRoad)) {
        return;
    }
    // The mean call from the benchmark's own time, read after the loop.
    const auto kStart = std::chrono::steady_clock::now();
    constexpr int kCalls = 200;
    for (int i = 0; i < kCalls; i++) {
        fTime += kFrameStep;
        rkGame.Update(fTime);
    }
    const double dUpdateUs = MicrosecondsBetween(kStart, std::chrono::steady_clock::now()) / kCalls;
    kState.counters["update_us"] = dUpdateUs;
    if (g_iFrameRuns > 0) {
        const double dFrameUs = g_dFrameUsSum / g_iFrameRuns;
        kState.counters["frame_us"] = dFrameUs;
        kState.counters["own_update_share"] = dUpdateUs / dFrameUs;
    }
}
BENCHMARK(BM_GameFrameWorkUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Without a display the window layer closes the main window after ZORVIK_FRAMES presented
    // frames (100 unset); the benchmark presents many more.
    setenv("ZORVIK_FRAMES", "100000000", 1);
    SetDebugOutputEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_pkRoad;
    return g_bFailed ? 1 : 0;
}
