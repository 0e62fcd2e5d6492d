// The game state end to end: the whole client against the loopback test server runs the road
// into the game framework, which holds both connections; the zone's latency probe goes back
// stamped on the zone and, sent on by the world manager, stamped again on the world manager;
// the zone's clock fills the server clock record; a zone server that goes away shows the loss
// box, whose OK logs out of every server and asks the framework manager to quit with code 0.
// The arrival draws its loading picture at each step, sends its first requests and stands the
// player's character on its arrival point; the world manager's 3/20 brings the client back to
// character select with the settings uploaded and the layout file written, and the character
// enters again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/ServerClock.h"
#include "client/services/CharacterLayout.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/MainCharZoneData.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/ActionWin.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/world/World.h"
#include "client/world/effects/DamageNumbers.h"
#include "client/world/headup/ChatBalloon.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/dinput8/DInput8Keys.h"
#include "platform/dinput8/InputScript.h"
#include "platform/system/ClientPath.h"
#include "platform/system/LittleEndian.h"
#include "tools/roaddriver/GameRoad.h"
#include "tools/testserver/road/MonsterAnswers.h"

namespace {

GameFrameWork* Game() {
    return NiDynamicCast<GameFrameWork>(
        KtFrameWorkManager::GetInstance().FindFrameWork(g_uiGameFrameWorkId));
}

class GameEndToEndTest : public RoadEndToEndTest {
protected:
    void TearDown() override {
        GetServerClock() = ServerClock{};
        RoadEndToEndTest::TearDown();
    }

    // EnterGame
    //   ReachGame (with the extra fault lines), with the zone connection's dispatch, which the
    //   zone login paused, taken over by the game.
    void EnterGame(const std::vector<std::string>& kFaults = {}, const char* pcToken = kToken) {
        ReachGame(kFaults, pcToken);
        if (HasFatalFailure()) {
            return;
        }
        KtGameConnection* pkZone = KtNetManager::GetInstance().GetCurrentZoneConnection();
        ASSERT_NE(pkZone, nullptr);
        EXPECT_TRUE(pkZone->IsDispatchEnabled());
    }

    // LineIndex
    //   The index of the server's first log line equal to kLine; -1 when it has none.
    int LineIndex(std::string_view kLine) {
        const std::vector<std::string> kLines = m_kServer.Lines();
        const auto it = std::find(kLines.begin(), kLines.end(), kLine);
        return it == kLines.end() ? -1 : static_cast<int>(it - kLines.begin());
    }

    // RefusedLines
    //   The server's lines that refused a message, one each, for a failure's text.
    std::string RefusedLines() {
        std::string kText;
        for (const std::string& kLine : m_kServer.Lines()) {
            if (kLine.find("refused") != std::string::npos ||
                kLine.find("not sent") != std::string::npos) {
                kText += "\n  " + kLine;
            }
        }
        return kText;
    }
};

TEST_F(GameEndToEndTest, TheRoadEntersTheGameFrameWorkWithBothConnections) {
    ReachGame();
    if (HasFatalFailure()) {
        return;
    }
    GameFrameWork* pkGame = Game();
    ASSERT_NE(pkGame, nullptr);
    ASSERT_NE(pkGame->GetZoneConnection(), nullptr);
    ASSERT_NE(pkGame->GetWorldConnection(), nullptr);
    KtNetManager& kNet = KtNetManager::GetInstance();
    EXPECT_EQ(pkGame->GetZoneConnection(), kNet.GetCurrentZoneConnection());
    EXPECT_EQ(pkGame->GetWorldConnection(), kNet.GetWorldConnection());
    EXPECT_TRUE(pkGame->GetZoneConnection()->IsConnected());
    EXPECT_TRUE(pkGame->GetWorldConnection()->IsConnected());
    EXPECT_FALSE(KtFrameWorkManager::GetInstance().GetQuit());
}

TEST_F(GameEndToEndTest, TheProbeComesBackStampedOnTheZoneThenOnTheWorldManager) {
    EnterGame();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntilServerLine("zone0 < 2/19 116"));
    ASSERT_TRUE(RunUntilServerLine("worldmgr < 2/19 116"));
    // The server checks each leg: the client changed nothing but its own stamp.
    EXPECT_LT(LineIndex("zone0 > 2/19 116"), LineIndex("zone0 < 2/19 116"));
    EXPECT_LT(LineIndex("zone0 < 2/19 116"), LineIndex("worldmgr > 2/19 116"));
    EXPECT_LT(LineIndex("worldmgr > 2/19 116"), LineIndex("worldmgr < 2/19 116"));
    RunUntil([] { return false; }, 10);
    EXPECT_EQ(RefusedLines(), "");
    EXPECT_EQ(CountServerLines("zone0 < 2/19 116"), 1) << "once on each connection";
    EXPECT_EQ(CountServerLines("worldmgr < 2/19 116"), 1);
    EXPECT_TRUE(IsRunning(g_uiGameFrameWorkId));
}

TEST_F(GameEndToEndTest, TheZoneClockFillsTheServerClockRecord) {
    EnterGame();
    if (HasFatalFailure()) {
        return;
    }
    const ServerClock& kClock = GetServerClock();
    ASSERT_TRUE(RunUntil([&] { return kClock.m_iYear != 0; })) << "no 2/73 taken";
    // The server's clock: Friday 2027-01-01 12:34:56, no daylight saving, GMT+9.
    EXPECT_EQ(kClock.m_iSecond, 56);
    EXPECT_EQ(kClock.m_iMinute, 34);
    EXPECT_EQ(kClock.m_iHour, 12);
    EXPECT_EQ(kClock.m_iDayOfMonth, 1);
    EXPECT_EQ(kClock.m_iMonth, 0);
    EXPECT_EQ(kClock.m_iYear, 127);
    EXPECT_EQ(kClock.m_iWeekday, 5);
    EXPECT_EQ(kClock.m_iDayOfYear, 0);
    EXPECT_EQ(kClock.m_iDaylightSaving, 0);
    EXPECT_EQ(kClock.m_cGmtOffset, 9);
    EXPECT_NE(kClock.m_llCounterAtReceipt, 0);
    EXPECT_GT(kClock.m_fFrameTimeAtReceipt, 0.0f);
    EXPECT_EQ(CountServerLines("zone0 > 2/73 37"), 1);
}

TEST_F(GameEndToEndTest, AZoneDropShowsTheLossBoxWhoseOkLogsOutAndQuits) {
    EnterGame();
    if (HasFatalFailure()) {
        return;
    }
    // The probe's round trip first, so that nothing of the road is still on its way.
    ASSERT_TRUE(RunUntilServerLine("worldmgr < 2/19 116"));
    GameFrameWork* pkGame = Game();
    ASSERT_NE(pkGame, nullptr);
    const NiRefPtr<KtGameConnection> pkZone = pkGame->GetZoneConnection();
    const NiRefPtr<KtGameConnection> pkWorld = pkGame->GetWorldConnection();
    ASSERT_NE(pkZone, nullptr);
    ASSERT_NE(pkWorld, nullptr);
    EXPECT_TRUE(ModalMessageBoxes().empty());

    ASSERT_TRUE(m_kServer.Drop(ServerListener::Zone0));
    ASSERT_TRUE(RunUntilServerLine("zone0 closed: dropped on demand"));
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    ASSERT_TRUE(
        RunUntil([&] { return NiDynamicCast<KtMsgBoxWin>(kWindows.GetModalWindow()); }, 300))
        << "no loss box";
    RunUntil([] { return false; }, 10);
    ASSERT_EQ(ModalMessageBoxes().size(), 1u) << "the loss is shown once";
    auto* pkBox = NiDynamicCast<KtMsgBoxWin>(kWindows.GetModalWindow());
    ASSERT_NE(pkBox, nullptr);
    ASSERT_NE(pkBox->GetLine(0), nullptr);
    // The box's first line starts the text (a long one wraps onto the next).
    const char* pcExpected = GetTextData(GameFrameWork::kZoneLostText);
    const std::string kExpected = pcExpected != nullptr ? pcExpected : "";
    const std::string kLine =
        pkBox->GetLine(0)->GetText() != nullptr ? pkBox->GetLine(0)->GetText() : "";
    EXPECT_FALSE(kLine.empty());
    EXPECT_EQ(kExpected.rfind(kLine, 0), 0u) << kLine;
    EXPECT_EQ(pkBox->GetTargetFrameWork(), pkGame);
    EXPECT_EQ(pkBox->GetAnswerRecord(0).m_uiMessage, GameFrameWork::kLostConnectionOkMessage);
    EXPECT_FALSE(pkZone->IsConnected()) << "logged out of every server";
    EXPECT_FALSE(pkWorld->IsConnected());
    ASSERT_TRUE(RunUntilServerLine("worldmgr closed: closed by the client"));
    EXPECT_FALSE(KtFrameWorkManager::GetInstance().GetQuit());

    // OK: the immediate quit with code 0.
    KtWinBut* pkOk = FindChildButton(pkBox, 0);
    ASSERT_NE(pkOk, nullptr);
    KtWinRect kRect{};
    pkOk->GetScreenRect(kRect);
    ClickAt((kRect.m_iLeft + kRect.m_iRight) / 2, (kRect.m_iTop + kRect.m_iBottom) / 2);
    ASSERT_TRUE(RunUntil([] { return KtFrameWorkManager::GetInstance().GetQuit(); }, 30))
        << "the OK asked for no quit";
    EXPECT_EQ(KtFrameWorkManager::GetInstance().GetExitCode(), 0u);
    EXPECT_FALSE(pkZone->IsConnected());
    EXPECT_FALSE(pkWorld->IsConnected());
}

// The loading picture's steps of one entry, in order.
const std::vector<std::int32_t> kEntrySteps = {0, 12, 30, 37, 48, 60, 70, 95, 100};

// LayoutFileExists
//   Whether the player's layout file is in the client's data folder.
bool LayoutFileExists() {
    std::string kPath;
    return MapClientPath((std::string(GetDataDir()) + CharacterLayout::kFileName).c_str(), kPath) &&
           std::filesystem::exists(kPath);
}

TEST_F(GameEndToEndTest, TheArrivalDrawsEachStepSendsItsFirstRequestsAndStandsThePlayer) {
    // The map's light follows the time of day: every server gives 02:00, the middle of the
    // game's four-hour day.
    EnterGame({"login clock 02:00:00", "worldmgr clock 02:00:00", "zone0 clock 02:00:00",
               "zone1 clock 02:00:00"});
    if (HasFatalFailure()) {
        return;
    }
    GameFrameWork* pkGame = Game();
    ASSERT_NE(pkGame, nullptr);
    EXPECT_EQ(pkGame->GetDrawnLoadingPercents(), kEntrySteps);
    ASSERT_TRUE(RunUntilServerLine("worldmgr < 22/27 0"));
    ASSERT_TRUE(RunUntilServerLine("zone0 < 6/3 0"));
    ASSERT_TRUE(RunUntilServerLine("zone0 chat &adminlevel"));
    EXPECT_TRUE(GetInWorld());
    EXPECT_FALSE(pkGame->IsAdmin());

    // The player stands on the point of the zone login's record.
    ASSERT_NE(g_PKMAINCHAR, nullptr);
    const std::uint8_t* pucRecord = PlayerData::Get().GetZoneCharRecord();
    ASSERT_NE(pucRecord, nullptr);
    const NiPoint3& kPosition = g_PKMAINCHAR->GetPositionRef();
    EXPECT_FLOAT_EQ(kPosition.x,
                    static_cast<float>(LittleEndian::LoadU32(pucRecord + MainCharZoneData::kX)));
    EXPECT_FLOAT_EQ(kPosition.y,
                    static_cast<float>(LittleEndian::LoadU32(pucRecord + MainCharZoneData::kY)));
    EXPECT_EQ(g_PKMAINCHAR->GetState(), Char::kStateStanding);
    // A second for the fade-in and the idle to settle, then the frame.
    RunUntil([] { return false; }, 30);
    EXPECT_EQ(RefusedLines(), "");
    d3d9test::RgbaImage kImage;
    ASSERT_TRUE(ReadBackBuffer(kImage));
    // The player with its name plate and the ground around it. The lit terrain's colours come
    // from float lighting, which the optimised build rounds otherwise than the unoptimised one:
    // up to 4 of 255 apart. (The far map objects are left out: how many frames the login took
    // moves an edge pixel of theirs.)
    EXPECT_TRUE(d3d9test::MatchesReference(Crop(kImage, kPlayerArea),
                                           "GameThePlayerStandsOnTheArrivalPoint", 6));
}

TEST_F(GameEndToEndTest, TheWorldManagersReturnUploadsWritesTheLayoutAndTheCharacterEntersAgain) {
    EnterGame();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntilServerLine("zone0 chat &adminlevel"));
    ASSERT_FALSE(LayoutFileExists());
    // The world manager answers 3/31 with the character list (3/20).
    ASSERT_TRUE(KtNetManager::GetInstance().SendWorld(3, 31, "", 1));
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }))
        << "not back in character select";
    EXPECT_FALSE(IsRunning(g_uiGameFrameWorkId));
    for (const char* pcUpload : {"worldmgr < 2/13 0", "worldmgr < 28/17 24", "worldmgr < 28/21 392",
                                 "worldmgr < 28/22 308", "worldmgr < 28/20 64"}) {
        EXPECT_TRUE(RunUntilServerLine(pcUpload)) << pcUpload;
    }
    EXPECT_LT(LineIndex("worldmgr < 28/17 24"), LineIndex("worldmgr < 28/21 392"));
    EXPECT_LT(LineIndex("worldmgr < 28/21 392"), LineIndex("worldmgr < 28/22 308"));
    EXPECT_LT(LineIndex("worldmgr < 28/22 308"), LineIndex("worldmgr < 28/20 64"));
    EXPECT_TRUE(LayoutFileExists());
    EXPECT_FALSE(GetInWorld() && IsRunning(g_uiGameFrameWorkId));

    // The same character again: a second arrival of its own (entering keeps only its frames).
    GameFrameWork* pkGame = Game();
    ASSERT_NE(pkGame, nullptr);
    ASSERT_TRUE(DoubleClickStand(0));
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiGameFrameWorkId); })) << "not entered again";
    EXPECT_EQ(pkGame->GetDrawnLoadingPercents(), kEntrySteps);
    ASSERT_TRUE(RunUntil([&] { return CountServerLines("zone0 chat &adminlevel") == 2; }));
    EXPECT_NE(pkGame->GetZoneConnection(), nullptr);
    EXPECT_EQ(RefusedLines(), "");
}

TEST_F(GameEndToEndTest, AGroundClickRunsThereBothButtonsWalkOnAndTheirReleaseStops) {
    EnterGame();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntilServerLine("zone0 chat &adminlevel"));
    ASSERT_NE(g_PKMAINCHAR, nullptr);
    EXPECT_EQ(g_PKMAINCHAR->GetMoveFlags(), 1u) << "running after entering";
    const NiPoint3 kStart = g_PKMAINCHAR->GetPositionRef();
    NiPoint3 kGround;
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    ASSERT_TRUE(GroundPixelAhead(200.0f, kGround, iX, iY));

    // The click: the run request, the server's move of the player, the walk there.
    ClickAt(iX, iY);
    ASSERT_TRUE(RunUntilServerLine("zone0 < 8/25 16")) << RefusedLines();
    ASSERT_TRUE(RunUntilServerLine("zone0 > 8/105 21"));
    const auto kDistanceTo = [](const NiPoint3& kPoint) {
        NiPoint3 kFlat = g_PKMAINCHAR->GetPositionRef() - kPoint;
        kFlat.z = 0.0f;
        return kFlat.Length();
    };
    ASSERT_TRUE(RunUntil([&] { return kDistanceTo(kGround) < 10.0f; }, 600))
        << "the player stands " << kDistanceTo(kGround) << " from the clicked ground";
    EXPECT_GT(kDistanceTo(kStart), 150.0f);

    // Both buttons held walk on; letting them go stops the player, which the server places.
    const int iRunsBefore = CountServerLines("zone0 < 8/25 16");
    const NiPoint3 kHeldFrom = g_PKMAINCHAR->GetPositionRef();
    dinput8::SetMouseButton(0, true);
    dinput8::SetMouseButton(1, true);
    ASSERT_TRUE(RunUntil([&] { return CountServerLines("zone0 > 8/105 21") == 2; }, 60))
        << "walking on asks again";
    EXPECT_GT(CountServerLines("zone0 < 8/25 16"), iRunsBefore);
    // Let go while the player is still on its way (100 ahead at the run's speed).
    ASSERT_TRUE(RunUntil([&] { return kDistanceTo(kHeldFrom) > 20.0f; }, 30))
        << "the held buttons moved the player";
    ASSERT_TRUE(g_PKMAINCHAR->IsMoving());
    dinput8::SetMouseButton(0, false);
    dinput8::SetMouseButton(1, false);
    ASSERT_TRUE(RunUntilServerLine("zone0 < 8/18 8"));
    ASSERT_TRUE(RunUntilServerLine("zone0 > 8/27 8"));
    RunUntil([] { return false; }, 10);
    EXPECT_FALSE(g_PKMAINCHAR->IsMoving());
    EXPECT_EQ(RefusedLines(), "");
}

// Changed
//   Whether any pixel of the window's screen rectangle differs between two frames.
bool Changed(const d3d9test::RgbaImage& kBefore, const d3d9test::RgbaImage& kAfter,
             const KtWin& kWin) {
    KtWinRect kRect;
    kWin.GetScreenRect(kRect);
    const Area kArea = {static_cast<UINT>(std::max(kRect.m_iLeft, 0)),
                        static_cast<UINT>(std::max(kRect.m_iTop, 0)),
                        static_cast<UINT>(std::max(kRect.m_iRight - kRect.m_iLeft, 1)),
                        static_cast<UINT>(std::max(kRect.m_iBottom - kRect.m_iTop, 1))};
    const d3d9test::RgbaImage kA = Crop(kBefore, kArea);
    const d3d9test::RgbaImage kB = Crop(kAfter, kArea);
    return !kA.Pixels.empty() && kA.Pixels != kB.Pixels;
}

TEST_F(GameEndToEndTest, TheWindowKeysF1AndEscapeActAndMessage240LeavesForCharacterSelect) {
    EnterGame();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntilServerLine("zone0 chat &adminlevel"));
    GameFrameWork* pkGame = Game();
    ASSERT_NE(pkGame, nullptr);
    ASSERT_NE(g_PKMAINCHAR, nullptr);
    // C, I and V open their windows, which the next frame draws, and close them again.
    const struct {
        const char* m_pcName;
        BYTE m_ucKey;
        const KtWin* m_pkWin;
    } akWindows[] = {
        {"character", DIK_C, pkGame->GetCharInfoWin()},
        {"inventory", DIK_I, pkGame->GetInventoryWindow()},
        {"action", DIK_V, pkGame->GetActionWin()},
    };
    for (const auto& kWindow : akWindows) {
        SCOPED_TRACE(kWindow.m_pcName);
        ASSERT_NE(kWindow.m_pkWin, nullptr);
        ASSERT_FALSE(kWindow.m_pkWin->IsShow());
        d3d9test::RgbaImage kHidden;
        ASSERT_TRUE(ReadBackBuffer(kHidden));
        PressKey(kWindow.m_ucKey);
        RunUntil([] { return false; }, 2);
        EXPECT_TRUE(kWindow.m_pkWin->IsShow());
        d3d9test::RgbaImage kShown;
        ASSERT_TRUE(ReadBackBuffer(kShown));
        EXPECT_TRUE(Changed(kHidden, kShown, *kWindow.m_pkWin)) << "the window was drawn";
        PressKey(kWindow.m_ucKey);
        RunUntil([] { return false; }, 2);
        EXPECT_FALSE(kWindow.m_pkWin->IsShow());
    }
    // F1 targets the player (9/1).
    PressKey(DIK_F1);
    ASSERT_TRUE(RunUntilServerLine("zone0 < 9/1 2"));
    EXPECT_EQ(g_PKMAINCHAR->m_pTargetChar, g_PKMAINCHAR);
    // Escape closes the front window first, then clears the target (9/8).
    PressKey(DIK_I);
    RunUntil([] { return false; }, 2);
    ASSERT_TRUE(pkGame->GetInventoryWindow()->IsShow());
    PressKey(DIK_ESCAPE);
    RunUntil([] { return false; }, 2);
    EXPECT_FALSE(pkGame->GetInventoryWindow()->IsShow());
    EXPECT_EQ(CountServerLines("zone0 < 9/8 0"), 0);
    PressKey(DIK_ESCAPE);
    ASSERT_TRUE(RunUntilServerLine("zone0 < 9/8 0"));
    // The system menu's message 240: 6/28 and 3/31, and the server's character list takes the
    // client back to character selection.
    pkGame->PostMessage(GameFrameWork::kCharSelectMessage, 0, 0);
    ASSERT_TRUE(RunUntilServerLine("zone0 < 6/28 0"));
    ASSERT_TRUE(RunUntilServerLine("worldmgr < 3/31 1"));
    ASSERT_TRUE(RunUntil([] { return IsRunning(g_uiCharSelectFrameWorkId); }))
        << "not back in character select";
    EXPECT_EQ(RefusedLines(), "");
}

// HasLine
//   Whether the framework's line record holds the text for the window with the category.
bool HasLine(const GameFrameWork& rkGame, GameFrameWork::ChatLineWindow eWindow,
             std::uint32_t uiCategory, std::string_view kText) {
    for (const GameFrameWork::ChatLineRecord& rkLine : rkGame.GetSystemMessages()) {
        if (rkLine.m_eWindow == eWindow && rkLine.m_uiCategory == uiCategory &&
            rkLine.m_kText == kText) {
            return true;
        }
    }
    return false;
}

// HasLineContaining
//   Whether a line of the record holds the text anywhere.
bool HasLineContaining(const GameFrameWork& rkGame, std::string_view kText) {
    for (const GameFrameWork::ChatLineRecord& rkLine : rkGame.GetSystemMessages()) {
        if (rkLine.m_kText.find(kText) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Say
//   The line handed to the chat entry as the chat input line hands it over, in a buffer of
//   its own that the entry may trim.
void Say(GameFrameWork& rkGame, const std::string& kLine, const char* pcModePrefix = nullptr) {
    std::vector<char> kBuffer(kLine.begin(), kLine.end());
    kBuffer.push_back('\0');
    rkGame.OnChatInput(kBuffer.data(), pcModePrefix, nullptr);
}

// The test server's administrator account (tools/testserver/accounts.txt).
constexpr const char* kAdministratorToken = "TESTTOKEN0003";
// The test server's first account, a plain one.
constexpr const char* kPlainToken = "TESTTOKEN0001";
// The text of the whisper failure 3945 (nobody of that name).
constexpr std::uint32_t kWhisperNobodyText = 0x4CB87A75;
// The staff notice the test server answers the administrator query with.
constexpr const char* kStaffNotice = "Staff grade at 900";

TEST_F(GameEndToEndTest, AChatLineComesBackWithItsBalloonAndWhispersGoBothWays) {
    EnterGame();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntilServerLine("zone0 chat &adminlevel"));
    GameFrameWork* pkGame = Game();
    ASSERT_NE(pkGame, nullptr);
    ASSERT_NE(g_PKMAINCHAR, nullptr);
    const std::string kName = g_PKMAINCHAR->GetName();
    RunUntil([] { return false; }, 3);
    d3d9test::RgbaImage kBefore;
    ASSERT_TRUE(ReadBackBuffer(kBefore));

    // The line goes out as 8/1; the server's 8/2 brings it back as the player's own chat line
    // with its balloon over the player, which the next frame draws.
    Say(*pkGame, "Well met, traveller!   ");
    ASSERT_TRUE(RunUntilServerLine("zone0 chat Well met, traveller!"));
    const std::string kOwnLine = "[" + kName + "] : Well met, traveller!";
    ASSERT_TRUE(RunUntil([&] {
        return HasLine(*pkGame, GameFrameWork::ChatLineWindow::SystemMessages, 1, kOwnLine);
    })) << "the echo's line";
    EXPECT_TRUE(HasLine(*pkGame, GameFrameWork::ChatLineWindow::Tabbed, 1, kOwnLine));
    ChatBalloon* pkBalloon =
        HeadUpTextManager::GetInstance().FindChatBalloon(g_PKMAINCHAR->GetHandle());
    ASSERT_NE(pkBalloon, nullptr) << "the balloon over the player";
    RunUntil([] { return false; }, 2);
    d3d9test::RgbaImage kAfter;
    ASSERT_TRUE(ReadBackBuffer(kAfter));
    const NiPoint3& kCorner = pkBalloon->GetQuad()->GetTranslate();
    const Area kBalloon = {
        static_cast<UINT>(std::max(kCorner.x, 0.0f)), static_cast<UINT>(std::max(kCorner.y, 0.0f)),
        static_cast<UINT>(ChatBalloon::kCellWidth), static_cast<UINT>(ChatBalloon::kCellHeight)};
    // Over the standing player: its middle above the player's part of the frame.
    const UINT uiMiddle = kBalloon.m_uiLeft + kBalloon.m_uiWidth / 2;
    EXPECT_GE(uiMiddle, kPlayerArea.m_uiLeft);
    EXPECT_LE(uiMiddle, kPlayerArea.m_uiLeft + kPlayerArea.m_uiWidth);
    EXPECT_LT(kBalloon.m_uiTop, kPlayerArea.m_uiTop + kPlayerArea.m_uiHeight / 2);
    const d3d9test::RgbaImage kBalloonBefore = Crop(kBefore, kBalloon);
    const d3d9test::RgbaImage kBalloonAfter = Crop(kAfter, kBalloon);
    ASSERT_FALSE(kBalloonBefore.Pixels.empty());
    EXPECT_NE(kBalloonBefore.Pixels, kBalloonAfter.Pixels) << "the balloon was drawn";

    // A 200-byte line leaves as its first 126 bytes: the 127th is a lead byte whose trail
    // would not fit.
    std::string kLong = "ab";
    for (int i = 0; i < 99; i++) {
        kLong += "\xB0\xA1";
    }
    ASSERT_EQ(kLong.size(), 200u);
    Say(*pkGame, kLong);
    ASSERT_TRUE(RunUntilServerLine("zone0 < 8/1 127"));
    ASSERT_TRUE(RunUntilServerLine("zone0 chat " + kLong.substr(0, 126)));

    // A whisper to oneself goes out on the world manager as 8/12; 8/15 and 8/13 come back.
    Say(*pkGame, "/w " + kName + " psst");
    ASSERT_TRUE(RunUntilServerLine("worldmgr whisper " + kName + " > " + kName + " (own)"));
    ASSERT_TRUE(RunUntil([&] {
        return HasLine(*pkGame, GameFrameWork::ChatLineWindow::SystemMessages, 8,
                       "[From " + kName + "] : psst");
    })) << "the whisper received";
    EXPECT_TRUE(HasLine(*pkGame, GameFrameWork::ChatLineWindow::SystemMessages, 8,
                        "[To " + kName + "] : psst"));
    EXPECT_TRUE(
        HasLine(*pkGame, GameFrameWork::ChatLineWindow::Tabbed, 8, "[To " + kName + "] : psst"));

    // A whisper to nobody: 8/14 3945 and its text.
    Say(*pkGame, "/w Nobodyhere hello?");
    ASSERT_TRUE(RunUntilServerLine("worldmgr whisper " + kName + " > Nobodyhere: nobody"));
    const std::string kNobody = GetTextData(kWhisperNobodyText);
    ASSERT_FALSE(kNobody.empty());
    ASSERT_TRUE(RunUntil([&] {
        return HasLine(*pkGame, GameFrameWork::ChatLineWindow::SystemMessages, 4, kNobody);
    })) << "the whisper failure's text";
    EXPECT_FALSE(pkGame->IsAdmin());
    EXPECT_EQ(RefusedLines(), "");
}

// The test monster comes with the map (7/8) and is drawn once the player is near; a click
// targets it (9/1, answered by its HP in 9/2), a second one runs the player up to attack it
// (9/43); the server's swings and hits play on the player's queue, each hit a damage number
// over the monster and its HP following the server's, the last one its death (9/74); its drop
// (7/10) lies on the ground once the killing hit has shown.
TEST_F(GameEndToEndTest, TheTestMonsterIsTargetedAttackedAndKilledAndDropsItsItem) {
    EnterGame();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(RunUntilServerLine("zone0 > 7/8 77"));
    Char* pkMonster = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (pkMonster = FirstLivingMonster()) != nullptr; }));
    const std::uint16_t usMonster = pkMonster->GetHandle();
    EXPECT_EQ(usMonster, 8002);
    EXPECT_NE(pkMonster->GetMobInfoRow(), nullptr) << "a monster of the MobInfo table";
    const DriveResult kNear = WalkNearToSee(Driver(), *pkMonster);
    ASSERT_TRUE(kNear) << kNear.kReason;
    ASSERT_TRUE(pkMonster->IsShown()) << "drawn near the player";

    std::int32_t iX = 0;
    std::int32_t iY = 0;
    ASSERT_TRUE(CharScreenPixel(*pkMonster, iX, iY));
    ClickAt(iX, iY);
    ASSERT_TRUE(RunUntilServerLine("zone0 < 9/1 2"));
    ASSERT_TRUE(RunUntilServerLine("zone0 > 9/2 22"));
    ASSERT_TRUE(RunUntil([&] { return g_PKMAINCHAR->m_pTargetChar == pkMonster; }, 30));
    ASSERT_TRUE(RunUntil([&] { return pkMonster->GetHP() == 60; }, 30)) << "the target's HP";
    EXPECT_EQ(g_kGroundItems.FindByHandle(kDropHandleBase), nullptr);

    // Attacked: the HP the client shows, the damage numbers over the monster and the drop,
    // frame by frame until the death.
    ASSERT_TRUE(CharScreenPixel(*pkMonster, iX, iY));
    ClickAt(iX, iY);
    std::vector<std::uint32_t> kHPs = {pkMonster->GetHP()};
    bool bNumberShown = false;
    bool bDropBeforeKill = false;
    const auto kStillThere = [&] {
        return CharManager::GetInstance().FindByHandle(usMonster) == pkMonster;
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!kStillThere()) {
                return true;
            }
            if (pkMonster->GetHP() != kHPs.back()) {
                kHPs.push_back(pkMonster->GetHP());
            }
            for (const std::unique_ptr<NumberGroup>& spGroup : DamageNumbers::GetGroups()) {
                bNumberShown = bNumberShown || spGroup->GetOwner() == usMonster;
            }
            bDropBeforeKill = bDropBeforeKill || (pkMonster->GetHP() > 0 &&
                                                  g_kGroundItems.FindByHandle(kDropHandleBase));
            return !pkMonster->IsAlive();
        },
        900))
        << "the monster never died in the client";
    ASSERT_TRUE(kStillThere());
    EXPECT_EQ(CountServerLines("zone0 < 9/43 0"), 1) << "one attack's start";
    EXPECT_EQ(kHPs, (std::vector<std::uint32_t>{60, 35, 10, 0})) << "the HP follows each hit";
    EXPECT_TRUE(bNumberShown) << "a damage number over the monster";
    EXPECT_FALSE(bDropBeforeKill) << "the drop waits for the killing hit";
    ASSERT_TRUE(RunUntilServerLine("zone0 > 9/74 4"));
    ASSERT_TRUE(RunUntilServerLine("zone0 > 7/10 15"));
    ASSERT_TRUE(
        RunUntil([] { return g_kGroundItems.FindByHandle(kDropHandleBase) != nullptr; }, 300))
        << "the drop lies on the ground";
    EXPECT_EQ(g_kGroundItems.FindByHandle(kDropHandleBase)->m_usItemId, 5001);
    EXPECT_EQ(RefusedLines(), "");
}

// An account of the test server's data file and whether it is an administrator.
struct AdminCase {
    const char* m_pcName;
    const char* m_pcToken;
    bool m_bAdmin;
};

class GameEndToEndAdminTest : public GameEndToEndTest,
                              public ::testing::WithParamInterface<AdminCase> {};

TEST_P(GameEndToEndAdminTest, OnlyTheAdministratorsOwnQueryTurnsTheDollarCommandsOn) {
    const AdminCase& kAccount = GetParam();
    EnterGame({}, kAccount.m_pcToken);
    if (HasFatalFailure()) {
        return;
    }
    GameFrameWork* pkGame = Game();
    ASSERT_NE(pkGame, nullptr);
    ASSERT_TRUE(RunUntilServerLine("zone0 chat &adminlevel"));
    // Both receive the staff notice; only the administrator receives it while its query is
    // pending.
    ASSERT_TRUE(RunUntil([&] { return HasLineContaining(*pkGame, kStaffNotice); }))
        << "the staff notice";
    RunUntil([] { return false; }, 3);
    EXPECT_EQ(pkGame->IsAdmin(), kAccount.m_bAdmin);
    const std::size_t uiLinesBefore = pkGame->GetSystemMessages().size();
    Say(*pkGame, "$getpos");
    RunUntil([] { return false; }, 2);
    const std::string kMap = World::GetInstance().GetCurrentMapName().GetText();
    ASSERT_FALSE(kMap.empty());
    const bool bShown = HasLineContaining(*pkGame, kMap + " ");
    EXPECT_EQ(bShown, kAccount.m_bAdmin) << "getpos answers the administrator alone";
    if (!kAccount.m_bAdmin) {
        EXPECT_EQ(pkGame->GetSystemMessages().size(), uiLinesBefore);
    }
    EXPECT_EQ(CountServerLines("zone0 chat $getpos"), 0) << "a '$' line is never said";
    EXPECT_EQ(RefusedLines(), "");
}

INSTANTIATE_TEST_SUITE_P(GameEndToEnd, GameEndToEndAdminTest,
                         ::testing::Values(AdminCase{"administrator", kAdministratorToken, true},
                                           AdminCase{"plain", kPlainToken, false}),
                         [](const ::testing::TestParamInfo<AdminCase>& kInfo) {
                             return std::string(kInfo.param.m_pcName);
                         });

} // namespace
