/*
 * Drives a real client against a test server from login into the game, runs the steps named on the
 * command line and reports the first failure. RunGameRoad prepares the sandbox, server and client,
 * then DriveSteps takes the road through DriveToGame and looks each step up in kSteps. The steps
 * share one client, one server log and the client's singletons, so a step starts from whatever
 * state the one before left. A step typically acts through input or a message, runs frames until
 * the server log or client state shows the result, then checks the client's own objects.
 */
#include "tools/roaddriver/GameRoad.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>

#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/ServerClock.h"
#include "client/services/CharacterLayout.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/MainCharZoneData.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/WorldSelectWin.h"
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
#include "client/windows/status/InvWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/world/World.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/dinput8/DInput8Keys.h"
#include "platform/dinput8/InputScript.h"
#include "platform/system/ClientPath.h"
#include "platform/system/LittleEndian.h"
#include "tools/headless/HeadlessPicture.h"
#include "tools/roaddriver/ClientSandbox.h"
#include "tools/testserver/TestAccounts.h"
#include "tools/testserver/road/GameStateMessages.h"
#include "tools/testserver/road/MonsterAnswers.h"
#include "tools/uilayout/CharSelectScenes.h"

namespace {

// Frames a box or a quit may take to come once its cause is there.
constexpr int kBoxFrames = 300;
constexpr int kQuitFrames = 30;

// Looks the framework up anew on each call. Finding it does not mean it is running, which is why
// Enter asks RoadDriver::IsRunning as well; callers must also handle null.
GameFrameWork* FindGame() {
    return NiDynamicCast<GameFrameWork>(
        KtFrameWorkManager::GetInstance().FindFrameWork(g_uiGameFrameWorkId));
}

// ClientPixel
//   The client-area pixel of a world point through the camera; false when the camera is null,
//   the point does not project, or (with bOnScreen) it lies off the screen.
bool ClientPixel(const NiCamera* pkCamera, const NiPoint3& kPoint, bool bOnScreen, std::int32_t& iX,
                 std::int32_t& iY) {
    float fX = 0.0f;
    float fY = 0.0f;
    // The order matters: the camera is tested before it is used, and fX and fY are compared with
    // the 0 to 1 range after the projection has filled them.
    if (pkCamera == nullptr || !pkCamera->WorldPointToScreen(kPoint, fX, fY) ||
        (bOnScreen && (fX < 0.0f || fX > 1.0f || fY < 0.0f || fY > 1.0f))) {
        return false;
    }
    const KtScreenSize& kScreen = KtGetScreenSize();
    // The projection gives fractions of the screen with y counted from the bottom, while client
    // pixels count rows from the top, so y is flipped. On an 800 by 600 screen, 0.25 and 0.75
    // become pixel 200, 150.
    iX = static_cast<std::int32_t>(fX * static_cast<float>(kScreen.m_uiWidth));
    iY = static_cast<std::int32_t>((1.0f - fY) * static_cast<float>(kScreen.m_uiHeight));
    return true;
}

// The client-area pixel of a point on the slot's stand in character select, towards the
// screen's middle (the outer stands reach past its edges); false without the scene.
bool StandPixel(std::uint32_t uiSlot, std::int32_t& iX, std::int32_t& iY) {
    auto* pkSelect = NiDynamicCast<CharSelectFrameWork>(
        KtFrameWorkManager::GetInstance().FindFrameWork(g_uiCharSelectFrameWorkId));
    if (pkSelect == nullptr || pkSelect->GetSceneCamera() == nullptr) {
        return false;
    }
    NiPoint3 kPoint = CharSelectStandPosition(uiSlot);
    // Slots 0 to 2 are shifted towards larger x and the others towards smaller x, by a quarter of
    // the stand's half width. The height is then set outright, not added, to a third of the stand.
    // The off-screen test is left out, so true does not promise a pixel inside the screen.
    kPoint.x += uiSlot < 3 ? kStandHalfWidth / 4.0f : -kStandHalfWidth / 4.0f;
    kPoint.z = kStandHeight / 3.0f;
    return ClientPixel(pkSelect->GetSceneCamera(), kPoint, false, iX, iY);
}

// The button of the box with the command id; null when it has none.
KtWinBut* BoxButton(const KtMsgBoxWin& kBox, std::uint32_t uiCommand) {
    std::int32_t iIndex = 0;
    // Nothing in the loop changes iIndex, so it relies on FirstChildWin to move the index on and
    // to return null after the last child. Children that are not buttons fail the cast and are
    // passed over.
    while (KtWin* pkChild = kBox.FirstChildWin(iIndex)) {
        auto* pkButton = NiDynamicCast<KtWinBut>(pkChild);
        if (pkButton != nullptr && pkButton->GetCommandId() == uiCommand) {
            return pkButton;
        }
    }
    return nullptr;
}

// The server's lines that refused a message or could not send one on; empty when none.
std::string TroubleLines(TestServerThread& kServer) {
    std::string kText;
    for (const std::string& kLine : kServer.Lines()) {
        // This is a plain substring match over the whole line, so text a step sends into the log
        // should hold neither phrase. Two matches are joined as "first; second".
        if (kLine.find("refused") != std::string::npos ||
            kLine.find("not sent") != std::string::npos) {
            kText += (kText.empty() ? "" : "; ") + kLine;
        }
    }
    return kText;
}

// EnterFromCharSelect
//   Once character select runs: the first stand clicked twice, the zone login, until the game
//   framework runs and has taken the zone connection's messages over.
DriveResult EnterFromCharSelect(RoadDriver& kDriver) {
    DriveResult kStep;
    // The assignment inside the condition keeps the result, so its reason can be added to the
    // message; a DriveResult tests true on success. The same form is used throughout the steps.
    if (!(kStep =
              kDriver.RunUntil([] { return RoadDriver::IsRunning(g_uiCharSelectFrameWorkId); }))) {
        return DriveResult::Fail("character select never ran: " + kStep.kReason);
    }
    kDriver.RunFrames(5);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    if (!StandPixel(0, iX, iY)) {
        return DriveResult::Fail("no pixel of the first stand");
    }
    // Both clicks reuse one computed pixel, so the stand must still be under it at the second
    // click.
    kDriver.ClickAt(iX, iY);
    kDriver.ClickAt(iX, iY);
    for (const char* pcLine : {"zone0 > 6/2 238", "worldmgr < 31/6 0"}) {
        if (!(kStep = kDriver.RunUntilServerLine(pcLine))) {
            return kStep;
        }
    }
    if (!(kStep = kDriver.RunUntil([] { return RoadDriver::IsRunning(g_uiGameFrameWorkId); }))) {
        return DriveResult::Fail("the game framework never ran: " + kStep.kReason);
    }
    // The zone login paused the zone connection's dispatch; the game takes it over.
    KtGameConnection* pkZone = KtNetManager::GetInstance().GetCurrentZoneConnection();
    // The null test has to come before IsDispatchEnabled. A running game framework alone is not
    // enough for success: with dispatch still paused, the zone's messages would not reach the game
    // and later steps would wait in vain.
    if (pkZone == nullptr) {
        return DriveResult::Fail("no zone connection in the game");
    }
    if (!pkZone->IsDispatchEnabled()) {
        return DriveResult::Fail("the game did not take the zone connection's messages over");
    }
    return {};
}

// Sends nothing and runs no frames; it only inspects the state the road left. Each connection the
// game holds must be the same object the net manager holds, not merely a connected one, so a stale
// pointer fails here.
DriveResult Enter(GameRoadRun&) {
    if (!RoadDriver::IsRunning(g_uiGameFrameWorkId)) {
        return DriveResult::Fail("the game framework does not run");
    }
    GameFrameWork* pkGame = FindGame();
    if (pkGame == nullptr) {
        return DriveResult::Fail("the framework manager has no game framework");
    }
    KtNetManager& kNet = KtNetManager::GetInstance();
    if (pkGame->GetZoneConnection() == nullptr ||
        pkGame->GetZoneConnection() != kNet.GetCurrentZoneConnection() ||
        !pkGame->GetZoneConnection()->IsConnected()) {
        return DriveResult::Fail("the game holds no connected zone connection");
    }
    if (pkGame->GetWorldConnection() == nullptr ||
        pkGame->GetWorldConnection() != kNet.GetWorldConnection() ||
        !pkGame->GetWorldConnection()->IsConnected()) {
        return DriveResult::Fail("the game holds no connected world-manager connection");
    }
    return {};
}

DriveResult Stamps(GameRoadRun& kRun) {
    // The count covers lines logged before this step began, so a message sent while entering still
    // satisfies the wait. On a timeout the server's trouble lines go into the reason, which often
    // tells why the line is missing.
    for (const char* pcLine : {"zone0 < 2/19 116", "worldmgr < 2/19 116"}) {
        if (!kRun.kDriver.RunUntil([&] { return kRun.kServer.CountLines(pcLine) > 0; })) {
            const std::string kTrouble = TroubleLines(kRun.kServer);
            return DriveResult::Fail("the server never logged \"" + std::string(pcLine) + "\"" +
                                     (kTrouble.empty() ? "" : " (" + kTrouble + ")"));
        }
    }
    const ServerClock& kClock = GetServerClock();
    // A year of 0 means that no clock has arrived yet, so the year the test server sends must not
    // be 0. The fields are compared only after this wait.
    if (!kRun.kDriver.RunUntil([&] { return kClock.m_iYear != 0; }, kBoxFrames)) {
        return DriveResult::Fail("no server clock arrived");
    }
    const ServerClockFields& kSent = kGameServerClock;
    // Every field is compared with the record the test server sends, so two swapped or shifted
    // fields show up even when the rest is right.
    if (kClock.m_iSecond != kSent.second || kClock.m_iMinute != kSent.minute ||
        kClock.m_iHour != kSent.hour || kClock.m_iDayOfMonth != kSent.dayOfMonth ||
        kClock.m_iMonth != kSent.month || kClock.m_iYear != kSent.year ||
        kClock.m_iWeekday != kSent.weekday || kClock.m_iDayOfYear != kSent.dayOfYear ||
        kClock.m_iDaylightSaving != kSent.daylightSaving ||
        kClock.m_cGmtOffset != kSent.gmtOffset) {
        return DriveResult::Fail("the server clock record holds other values than the zone sent");
    }
    // Here trouble lines fail the step even though everything awaited has come. WaitForLines, by
    // contrast, only quotes them when a line is missing.
    const std::string kTrouble = TroubleLines(kRun.kServer);
    if (!kTrouble.empty()) {
        return DriveResult::Fail("the server refused: " + kTrouble);
    }
    return {};
}

// Leaves the client with both connections closed and a quit requested, so steps that need the
// server cannot usefully follow it.
DriveResult DropZone(GameRoadRun& kRun) {
    GameFrameWork* pkGame = FindGame();
    if (pkGame == nullptr || pkGame->GetZoneConnection() == nullptr ||
        pkGame->GetWorldConnection() == nullptr) {
        return DriveResult::Fail("the game holds no connections to lose");
    }
    // These references keep both connection objects alive even if the game lets go of its own on
    // the loss, so IsConnected can still be asked further down.
    const NiRefPtr<KtGameConnection> spZone = pkGame->GetZoneConnection();
    const NiRefPtr<KtGameConnection> spWorld = pkGame->GetWorldConnection();
    if (!kRun.kServer.Drop(ServerListener::Zone0)) {
        return DriveResult::Fail("the server cannot drop the zone");
    }
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    // Asks for the modal window afresh on each call, because the box appears some frames after the
    // drop. No modal window and a modal window of another type both count as not there yet.
    const auto kBox = [&] { return NiDynamicCast<KtMsgBoxWin>(kWindows.GetModalWindow()); };
    if (!kRun.kDriver.RunUntil([&] { return kBox() != nullptr; }, kBoxFrames)) {
        return DriveResult::Fail("no loss box came");
    }
    KtMsgBoxWin* pkBox = kBox();
    // A std::string must not be built from a null pointer, so a missing text becomes an empty
    // string. The comparison below then fails, since a non-empty line cannot be the start of an
    // empty text.
    const char* pcExpected = GetTextData(GameFrameWork::kZoneLostText);
    const std::string kExpected = pcExpected != nullptr ? pcExpected : "";
    const char* pcLine = pkBox->GetLine(0) != nullptr ? pkBox->GetLine(0)->GetText() : nullptr;
    // A missing line becomes empty and has to be refused on its own below, because the empty
    // string is a prefix of every text and would otherwise pass.
    const std::string kLine = pcLine != nullptr ? pcLine : "";
    // The box's first line starts the text (a long one wraps onto the next).
    if (kLine.empty() || kExpected.rfind(kLine, 0) != 0) {
        return DriveResult::Fail("the box shows \"" + kLine + "\", not the zone's loss text");
    }
    // Dropping the zone must take the world-manager connection down too, and both must be closed
    // by the time the box is up.
    if (spZone->IsConnected() || spWorld->IsConnected()) {
        return DriveResult::Fail("a connection is still open under the loss box");
    }
    // The button is found by its command id, 0, and not by its caption, so the text data does not
    // matter here.
    KtWinBut* pkOk = BoxButton(*pkBox, 0);
    if (pkOk == nullptr) {
        return DriveResult::Fail("the loss box has no OK button");
    }
    KtWinRect kRect{};
    pkOk->GetScreenRect(kRect);
    // Clicks the middle of the button: edges at 100 and 180 give column 140. The click goes
    // through the normal input path, so the box's own handling has to request the quit.
    kRun.kDriver.ClickAt((kRect.m_iLeft + kRect.m_iRight) / 2,
                         (kRect.m_iTop + kRect.m_iBottom) / 2);
    KtFrameWorkManager& kFrames = KtFrameWorkManager::GetInstance();
    if (!kRun.kDriver.RunUntil([&] { return kFrames.GetQuit(); }, kQuitFrames)) {
        return DriveResult::Fail("the OK asked for no quit");
    }
    // The quit flag alone is not enough; leaving through the loss box has to count as a normal end
    // with exit code 0.
    if (kFrames.GetExitCode() != 0) {
        return DriveResult::Fail("the quit's exit code is " +
                                 std::to_string(kFrames.GetExitCode()));
    }
    return {};
}

// The loading picture's steps of one entry, in order.
const std::vector<std::int32_t> kEntrySteps = {0, 12, 30, 37, 48, 60, 70, 95, 100};

// WaitForLines
//   Runs until the server has logged each line; the first missing one fails.
DriveResult WaitForLines(GameRoadRun& kRun, std::initializer_list<const char*> kLines) {
    // Each line gets a wait of its own. A line counts however early it was logged, so the list's
    // order is the order of checking and proves nothing about the order in which the messages
    // came.
    for (const char* pcLine : kLines) {
        if (!kRun.kDriver.RunUntil([&] { return kRun.kServer.CountLines(pcLine) > 0; })) {
            const std::string kTrouble = TroubleLines(kRun.kServer);
            return DriveResult::Fail("the server never logged \"" + std::string(pcLine) + "\"" +
                                     (kTrouble.empty() ? "" : " (" + kTrouble + ")"));
        }
    }
    return {};
}

DriveResult Stand(GameRoadRun& kRun) {
    GameFrameWork* pkGame = FindGame();
    if (pkGame == nullptr) {
        return DriveResult::Fail("the framework manager has no game framework");
    }
    // The whole list is compared, so a step left out, drawn twice or drawn out of order fails just
    // like a wrong value.
    if (pkGame->GetDrawnLoadingPercents() != kEntrySteps) {
        return DriveResult::Fail("the loading picture was not drawn at each step of entering");
    }
    DriveResult kStep =
        WaitForLines(kRun, {"worldmgr < 22/27 0", "zone0 < 6/3 0", "zone0 chat &adminlevel"});
    if (!kStep) {
        return kStep;
    }
    const std::uint8_t* pucRecord = PlayerData::Get().GetZoneCharRecord();
    if (g_PKMAINCHAR == nullptr || pucRecord == nullptr) {
        return DriveResult::Fail("no player's character or zone record");
    }
    const NiPoint3& kPosition = g_PKMAINCHAR->GetPositionRef();
    // The record holds the coordinates as little-endian 32-bit integers. Exact comparison of
    // floats works because both sides come from a plain conversion without arithmetic. It also
    // means the player must not have moved since arriving, so this step belongs before those that
    // walk.
    if (kPosition.x !=
            static_cast<float>(LittleEndian::LoadU32(pucRecord + MainCharZoneData::kX)) ||
        kPosition.y !=
            static_cast<float>(LittleEndian::LoadU32(pucRecord + MainCharZoneData::kY))) {
        return DriveResult::Fail("the player does not stand on the arrival point");
    }
    if (g_PKMAINCHAR->GetState() != Char::kStateStanding) {
        return DriveResult::Fail("the player is not standing");
    }
    // A second for the fade-in and the idle to settle; the shot is the last of these frames.
    kRun.kDriver.RunFrames(30);
    return {};
}

DriveResult Return(GameRoadRun& kRun) {
    // Hands the message straight to the net manager, while Select goes through the game
    // framework's own message. That is why no zone line is awaited here.
    if (!KtNetManager::GetInstance().SendWorld(3, 31, "", 1)) {
        return DriveResult::Fail("3/31 cannot be sent");
    }
    DriveResult kStep =
        kRun.kDriver.RunUntil([] { return RoadDriver::IsRunning(g_uiCharSelectFrameWorkId); });
    if (!kStep) {
        return DriveResult::Fail("not back in character select: " + kStep.kReason);
    }
    if (!(kStep = WaitForLines(kRun,
                               {"worldmgr < 2/13 0", "worldmgr < 28/17 24", "worldmgr < 28/21 392",
                                "worldmgr < 28/22 308", "worldmgr < 28/20 64"}))) {
        return kStep;
    }
    std::string kLayout;
    // MapClientPath turns the client's path into one on this system and fills kLayout; exists is
    // asked only when that worked.
    if (!MapClientPath((std::string(GetDataDir()) + CharacterLayout::kFileName).c_str(), kLayout) ||
        !std::filesystem::exists(kLayout)) {
        return DriveResult::Fail("no FPLIST.yvo was written");
    }
    // The pointer is fetched before entering again and used afterwards, so this relies on the
    // manager keeping the same framework object across both entries.
    GameFrameWork* pkGame = FindGame();
    if (pkGame == nullptr) {
        return DriveResult::Fail("the framework manager has no game framework");
    }
    kRun.kDriver.RunFrames(5);
    if (!(kStep = EnterFromCharSelect(kRun.kDriver))) {
        return kStep;
    }
    // The record must hold the second entry alone. If the new steps were appended to those of the
    // first entry, the list would have 18 values instead of 9 and the comparison would fail.
    if (pkGame->GetDrawnLoadingPercents() != kEntrySteps) {
        return DriveResult::Fail("entering again did not draw the loading picture at each step");
    }
    return WaitForLines(kRun, {"zone0 chat &adminlevel"});
}

// The flat distance of the player from a point.
float PlayerDistanceTo(const NiPoint3& kPoint) {
    // Height is dropped so that slopes do not count: a player at 3, 4, 50 is 5 away from the
    // origin. The player's character must exist; Walk and WalkNearToSee check that before they
    // call this.
    NiPoint3 kFlat = g_PKMAINCHAR->GetPositionRef() - kPoint;
    kFlat.z = 0.0f;
    return kFlat.Length();
}

DriveResult Walk(GameRoadRun& kRun) {
    RoadDriver& kDriver = kRun.kDriver;
    NiPoint3 kGround;
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // GroundPixelAhead fills the ground point as well as the pixel. The pixel is for the click,
    // and the point is what the arrival is measured against later.
    if (g_PKMAINCHAR == nullptr || !GroundPixelAhead(200.0f, kGround, iX, iY)) {
        return DriveResult::Fail("no ground 200 ahead of the player on the screen");
    }
    kDriver.ClickAt(iX, iY);
    DriveResult kStep = WaitForLines(kRun, {"zone0 < 8/25 16", "zone0 > 8/105 21"});
    if (!kStep) {
        return kStep;
    }
    // Within 10 units counts as arrived, since the walk need not end exactly on the clicked point.
    // The limit is 600 frames.
    if (!kDriver.RunUntil([&] { return PlayerDistanceTo(kGround) < 10.0f; }, 600)) {
        return DriveResult::Fail("the player never reached the clicked ground");
    }
    // Both buttons walk on; their release stops the player.
    const NiPoint3 kHeldFrom = g_PKMAINCHAR->GetPositionRef();
    // The buttons are set directly because ClickAt would release them, and this walk lasts only
    // while both are held down.
    dinput8::SetMouseButton(0, true);
    dinput8::SetMouseButton(1, true);
    // The click above already accounted for one 8/105 line, so a second is asked for here. The
    // player must then also have moved more than 20 units from where the hold began, so a server
    // answer without movement is not enough.
    const bool bOn =
        kDriver.RunUntil([&] { return kRun.kServer.CountLines("zone0 > 8/105 21") >= 2; }, 60) &&
        kDriver.RunUntil([&] { return PlayerDistanceTo(kHeldFrom) > 20.0f; }, 30);
    // The buttons are released before the result is looked at, so that a failure does not leave
    // them held for frames that run later.
    dinput8::SetMouseButton(0, false);
    dinput8::SetMouseButton(1, false);
    if (!bOn) {
        return DriveResult::Fail("both buttons held did not walk the player on");
    }
    if (!(kStep = WaitForLines(kRun, {"zone0 < 8/18 8", "zone0 > 8/27 8"}))) {
        return kStep;
    }
    kDriver.RunFrames(10);
    const NiPoint3& kEnd = g_PKMAINCHAR->GetPositionRef();
    char acNote[64];
    std::snprintf(acNote, sizeof(acNote), "ended at %.1f, %.1f", static_cast<double>(kEnd.x),
                  static_cast<double>(kEnd.y));
    kRun.kNote = acNote;
    return {};
}

// ShownAfterKey
//   Whether the window is shown once the key went down and up and its message was delivered.
bool ShownAfterKey(RoadDriver& kDriver, const KtWin* pkWin, BYTE ucKey) {
    kDriver.PressKey(ucKey);
    kDriver.RunFrames(2);
    // A null window reads as not shown. In a check for closing that would pass, so callers first
    // check that the same window opens, which a null one fails.
    return pkWin != nullptr && pkWin->IsShow();
}

DriveResult Keys(GameRoadRun& kRun) {
    RoadDriver& kDriver = kRun.kDriver;
    GameFrameWork* pkGame = FindGame();
    if (pkGame == nullptr || g_PKMAINCHAR == nullptr) {
        return DriveResult::Fail("no game framework or player's character");
    }
    // C, I and V open their windows and close them again.
    const struct {
        const char* m_pcName;
        BYTE m_ucKey;
        const KtWin* m_pkWin;
    } akWindows[] = {
        {"the character status window", DIK_C, pkGame->GetCharInfoWin()},
        {"the inventory", DIK_I, pkGame->GetInventoryWindow()},
        {"the action window", DIK_V, pkGame->GetActionWin()},
    };
    // The same key is pressed twice for each window: the first press must show it and the second
    // must hide it. This requires all three windows to be closed when the step starts.
    for (const auto& kWindow : akWindows) {
        if (!ShownAfterKey(kDriver, kWindow.m_pkWin, kWindow.m_ucKey)) {
            return DriveResult::Fail(std::string(kWindow.m_pcName) + " did not open by its key");
        }
        if (ShownAfterKey(kDriver, kWindow.m_pkWin, kWindow.m_ucKey)) {
            return DriveResult::Fail(std::string(kWindow.m_pcName) + " did not close by its key");
        }
    }
    // F1 targets the player; Escape closes the front window, then clears the target.
    kDriver.PressKey(DIK_F1);
    DriveResult kStep = WaitForLines(kRun, {"zone0 < 9/1 2"});
    if (!kStep) {
        return kStep;
    }
    // The inventory is opened again so that Escape has a window to close while the player is still
    // targeted.
    if (!ShownAfterKey(kDriver, pkGame->GetInventoryWindow(), DIK_I)) {
        return DriveResult::Fail("the inventory did not open for Escape");
    }
    if (ShownAfterKey(kDriver, pkGame->GetInventoryWindow(), DIK_ESCAPE)) {
        return DriveResult::Fail("Escape did not close the inventory");
    }
    // This checks that something did not happen, and ShownAfterKey has already run the frames in
    // which it would have. The count covers earlier steps too, so a target cleared before this
    // step, for instance by an earlier run of it, would fail here.
    if (kRun.kServer.CountLines("zone0 < 9/8 0") != 0) {
        return DriveResult::Fail("Escape cleared the target while a window was open");
    }
    // With no window left in front, the second Escape has to reach the target.
    kDriver.PressKey(DIK_ESCAPE);
    return WaitForLines(kRun, {"zone0 < 9/8 0"});
}

// Leaves the run in character select and not in the game, so a step that needs the running game
// cannot follow directly.
DriveResult Select(GameRoadRun& kRun) {
    GameFrameWork* pkGame = FindGame();
    if (pkGame == nullptr) {
        return DriveResult::Fail("the framework manager has no game framework");
    }
    // The system menu posts it so.
    pkGame->PostMessage(GameFrameWork::kCharSelectMessage, 0, 0);
    DriveResult kStep = WaitForLines(kRun, {"zone0 < 6/28 0", "worldmgr < 3/31 1"});
    if (!kStep) {
        return kStep;
    }
    kStep = kRun.kDriver.RunUntil([] { return RoadDriver::IsRunning(g_uiCharSelectFrameWorkId); });
    if (!kStep) {
        return DriveResult::Fail("not back in character select: " + kStep.kReason);
    }
    return {};
}

// HasChatLine
//   Whether the framework's line record holds the text for the system-message window with
//   the category.
bool HasChatLine(const GameFrameWork& rkGame, std::uint32_t uiCategory, const std::string& kText) {
    // Window, category and the complete text must all match. The search covers the whole record,
    // so a line that an earlier step caused counts as well.
    for (const GameFrameWork::ChatLineRecord& rkLine : rkGame.GetSystemMessages()) {
        if (rkLine.m_eWindow == GameFrameWork::ChatLineWindow::SystemMessages &&
            rkLine.m_uiCategory == uiCategory && rkLine.m_kText == kText) {
            return true;
        }
    }
    return false;
}

// Say
//   The line handed to the chat entry as the chat input line hands it over.
void Say(GameFrameWork& rkGame, const std::string& kLine) {
    // OnChatInput is given a writable, null-terminated buffer, so the text is copied out of the
    // const string. The copy lives until the call returns.
    std::vector<char> kBuffer(kLine.begin(), kLine.end());
    kBuffer.push_back('\0');
    rkGame.OnChatInput(kBuffer.data(), nullptr, nullptr);
}

DriveResult Chat(GameRoadRun& kRun) {
    RoadDriver& kDriver = kRun.kDriver;
    GameFrameWork* pkGame = FindGame();
    if (pkGame == nullptr || g_PKMAINCHAR == nullptr) {
        return DriveResult::Fail("no game framework or player's character");
    }
    const std::string kName = g_PKMAINCHAR->GetName();
    // A line, its echo as the player's own chat line and its balloon over the player.
    Say(*pkGame, "Well met, traveller!");
    DriveResult kStep = WaitForLines(kRun, {"zone0 chat Well met, traveller!"});
    if (!kStep) {
        return kStep;
    }
    // For a player named Ann this is "[Ann] : Well met, traveller!". The server logging the line
    // shows only that it was sent; the separate wait shows that the echo came back and was
    // recorded under category 1.
    const std::string kOwnLine = "[" + kName + "] : Well met, traveller!";
    if (!kDriver.RunUntil([&] { return HasChatLine(*pkGame, 1, kOwnLine); })) {
        return DriveResult::Fail("the echo of the line never came: " + kOwnLine);
    }
    // There is no wait here: the balloon has to be there by the time the echo's line is in the
    // record.
    if (HeadUpTextManager::GetInstance().FindChatBalloon(g_PKMAINCHAR->GetHandle()) == nullptr) {
        return DriveResult::Fail("no balloon over the player");
    }
    // A whisper to oneself: sent, then received.
    Say(*pkGame, "/w " + kName + " psst");
    const std::string kWhisperNote = "worldmgr whisper " + kName + " > " + kName + " (own)";
    kStep = WaitForLines(kRun, {kWhisperNote.c_str()});
    if (!kStep) {
        return kStep;
    }
    const std::string kFrom = "[From " + kName + "] : psst";
    if (!kDriver.RunUntil([&] { return HasChatLine(*pkGame, 8, kFrom); })) {
        return DriveResult::Fail("the whisper to oneself never came back: " + kFrom);
    }
    // The line for the sent whisper is checked without waiting, because it has to be recorded no
    // later than the answer that was just found.
    if (!HasChatLine(*pkGame, 8, "[To " + kName + "] : psst")) {
        return DriveResult::Fail("the sent whisper has no line");
    }
    kDriver.RunFrames(2);
    return {};
}

DriveResult Attack(GameRoadRun& kRun) {
    RoadDriver& kDriver = kRun.kDriver;
    if (FindGame() == nullptr || g_PKMAINCHAR == nullptr) {
        return DriveResult::Fail("no game framework or player's character");
    }
    Char* pkMonster = nullptr;
    // The predicate also stores the monster it finds, so pkMonster is set when the wait succeeds.
    if (!kDriver.RunUntil([&] { return (pkMonster = FirstLivingMonster()) != nullptr; },
                          kBoxFrames)) {
        return DriveResult::Fail("no living monster came with the map");
    }
    // CharManager owns the character and may delete it while frames run. The handle is kept so
    // that kStillThere can look it up and compare addresses without touching an object that may be
    // gone.
    const std::uint16_t usMonster = pkMonster->GetHandle();
    const auto kStillThere = [&] {
        return CharManager::GetInstance().FindByHandle(usMonster) == pkMonster;
    };
    DriveResult kStep = WalkNearToSee(kDriver, *pkMonster);
    if (!kStep) {
        return kStep;
    }
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // A click selects it (9/1, answered by its HP), a second one attacks: the player walks up
    // and swings (9/43) until the server's last hit kills it.
    if (!CharScreenPixel(*pkMonster, iX, iY)) {
        return DriveResult::Fail("the monster is not on the screen");
    }
    kDriver.ClickAt(iX, iY);
    kStep = WaitForLines(kRun, {"zone0 < 9/1 2", "zone0 > 9/2 22"});
    if (!kStep) {
        return kStep;
    }
    if (!kDriver.RunUntil([&] { return g_PKMAINCHAR->m_pTargetChar == pkMonster; }, 30)) {
        return DriveResult::Fail("the click did not target the monster");
    }
    // Presence is tested first, because CharScreenPixel reads the monster. The pixel is worked out
    // again since the monster or the camera may have moved after the first click.
    if (!kStillThere() || !CharScreenPixel(*pkMonster, iX, iY)) {
        return DriveResult::Fail("the targeted monster left the screen");
    }
    kDriver.ClickAt(iX, iY);
    // The word after the number closes it off: "monster 17 hit" does not match a line about
    // monster 170. The wait below needs this text and "; dies" in the same line, so neither an
    // earlier hit nor another monster's death ends it.
    const std::string kDeath = "monster " + std::to_string(usMonster) + " hit";
    if (!kDriver.RunUntil(
            [&] {
                for (const std::string& kLine : kRun.kServer.Lines()) {
                    if (kLine.find(kDeath) != std::string::npos &&
                        kLine.find("; dies") != std::string::npos) {
                        return true;
                    }
                }
                return false;
            },
            3000)) {
        return DriveResult::Fail("the monster never died (" +
                                 std::to_string(kRun.kServer.CountLines("zone0 < 9/43 0")) +
                                 " attacks)");
    }
    // A monster already removed from the manager counts as dead. That test must come first, as
    // IsAlive on a deleted object would be undefined behaviour.
    if (!kDriver.RunUntil([&] { return !kStillThere() || !pkMonster->IsAlive(); }, 900)) {
        return DriveResult::Fail("the client keeps the dead monster alive");
    }
    if (!(kStep = WaitForLines(kRun, {"zone0 > 9/74 4", "zone0 > 7/10 15"}))) {
        return kStep;
    }
    // The drop is looked up by one fixed handle, kDropHandleBase, so some other item lying on the
    // ground does not satisfy this check.
    if (!kDriver.RunUntil([] { return g_kGroundItems.FindByHandle(kDropHandleBase) != nullptr; },
                          300)) {
        return DriveResult::Fail("the monster's drop never lay on the ground");
    }
    kDriver.RunFrames(10);
    kRun.kNote = std::to_string(kRun.kServer.CountLines("zone0 > 9/72 15")) + " hits, monster " +
                 std::to_string(usMonster) + " died";
    return {};
}

// GroundItemPixel
//   The client-area pixel of the ground item's node; false when it is off the screen.
bool GroundItemPixel(const GroundItemEntry& kItem, std::int32_t& iX, std::int32_t& iY) {
    return kItem.m_spNode != nullptr &&
           ClientPixel(World::GetInstance().GetMainCamera(), kItem.m_spNode->GetWorldTranslate(),
                       true, iX, iY);
}

// FirstFreeBagSlot
//   The first bag slot without an item; Inventory::kBagSlots when the bag is full.
std::uint32_t FirstFreeBagSlot() {
    std::uint32_t uiSlot = 0;
    // The bound is tested before the lookup, so no slot past the bag's end is asked for. With
    // slots 0 and 1 filled the result is 2.
    while (uiSlot < Inventory::kBagSlots && g_kInventory.GetBagItem(uiSlot) != nullptr) {
        uiSlot++;
    }
    return uiSlot;
}

DriveResult Loot(GameRoadRun& kRun) {
    RoadDriver& kDriver = kRun.kDriver;
    GameFrameWork* pkGame = FindGame();
    if (pkGame == nullptr || g_PKMAINCHAR == nullptr) {
        return DriveResult::Fail("no game framework or player's character");
    }
    if (g_kGroundItems.GetEntries().empty()) {
        return DriveResult::Fail("nothing lies on the ground");
    }
    // Takes whichever item comes first in the list. Its handle and item id are copied now, because
    // the entry disappears when the item is picked up and both are needed afterwards.
    const GroundItemEntry* pkItem = g_kGroundItems.GetEntries().front().get();
    const std::uint16_t usHandle = pkItem->m_usHandle;
    const std::uint16_t usItemId = pkItem->m_usItemId;
    // The free slot is determined before the pick-up as a prediction of where the item will land;
    // the checks at the end compare against it.
    const std::uint32_t uiSlot = FirstFreeBagSlot();
    if (uiSlot == Inventory::kBagSlots) {
        return DriveResult::Fail("the bag is full");
    }
    // A click on it: the player walks up to it, a second click picks it up (12/9); the server
    // answers 833, the cell change into the first free bag slot and 6/5 for the ground item.
    const std::string kPickLine = "zone0 < 12/9 2";
    // The second click is skipped when the first already led to the pick-up. The loop does not
    // judge that itself: if neither click sent the message, the WaitForLines after it fails.
    for (int iClick = 0; iClick < 2 && kRun.kServer.CountLines(kPickLine) == 0; iClick++) {
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        // Comparing addresses first makes sure the entry still exists before its node is read. The
        // pixel is computed for each click, as walking there moves the view.
        if (g_kGroundItems.FindByHandle(usHandle) != pkItem || !GroundItemPixel(*pkItem, iX, iY)) {
            return DriveResult::Fail("the ground item is not on the screen");
        }
        kDriver.ClickAt(iX, iY);
        kDriver.RunUntil(
            [&] { return kRun.kServer.CountLines(kPickLine) > 0 || !g_PKMAINCHAR->IsMoving(); },
            15);
        kDriver.RunUntil(
            [&] { return kRun.kServer.CountLines(kPickLine) > 0 || !g_PKMAINCHAR->IsMoving(); },
            600);
        kDriver.RunFrames(2);
    }
    DriveResult kStep = WaitForLines(kRun, {kPickLine.c_str(), "zone0 > 12/9 10", "zone0 > 6/5 2"});
    if (!kStep) {
        return kStep;
    }
    // The server logging its message does not mean the client has handled it yet, so the item's
    // removal gets its own wait.
    if (!kDriver.RunUntil([&] { return g_kGroundItems.FindByHandle(usHandle) == nullptr; }, 60)) {
        return DriveResult::Fail("the picked-up item still lies on the ground");
    }
    const Item* pkCarried = g_kInventory.GetBagItem(uiSlot);
    if (pkCarried == nullptr || pkCarried->GetItemId() != usItemId) {
        return DriveResult::Fail("the item is not in bag slot " + std::to_string(uiSlot));
    }
    InventoryWin* pkInventory = pkGame->GetInventoryWindow();
    const InvWin* pkButton = pkInventory != nullptr ? pkInventory->GetSlotButton(uiSlot) : nullptr;
    // The slot button must point at the same Item object the bag holds; an equal item id would not
    // be enough.
    if (pkButton == nullptr || pkButton->GetItem() != pkCarried) {
        return DriveResult::Fail("the inventory window does not show the item");
    }
    kDriver.RunFrames(5);
    kRun.kNote = "item " + std::to_string(usItemId) + " in bag slot " + std::to_string(uiSlot);
    return {};
}

// The one table behind parsing, the usage text and running, so a new step needs just a row here.
// The order affects only the usage text, as steps run in command-line order. Names must be unique,
// because the lookup stops at the first match.
constexpr GameRoadStep kSteps[] = {
    {"enter", &Enter}, {"stamps", &Stamps},      {"stand", &Stand}, {"return", &Return},
    {"walk", &Walk},   {"drop-zone", &DropZone}, {"keys", &Keys},   {"select", &Select},
    {"chat", &Chat},   {"attack", &Attack},      {"loot", &Loot},
};

// The reason's first line; a driver's reason may carry the server's log after it.
std::string FirstLine(const std::string& kText) {
    // Without a line break find returns npos, and substr then yields the whole text.
    return kText.substr(0, kText.find('\n'));
}

// Writes the last frame's back buffer as a PNG; false with the reason.
bool WriteShot(const std::string& kPath, std::string& kError) {
    // Needs the live application and its renderer, so it has to run before the client is stopped.
    NiApplication* pkApp = NiApplication::ms_pkApplication;
    auto* pkRenderer =
        pkApp != nullptr ? NiDynamicCast<NiDX9Renderer>(pkApp->GetRenderer()) : nullptr;
    if (pkRenderer == nullptr) {
        kError = "no renderer";
        return false;
    }
    const KtScreenSize& kScreen = KtGetScreenSize();
    std::vector<std::uint8_t> kPixels;
    if (!ReadBackBufferRgba(pkRenderer, kScreen.m_uiWidth, kScreen.m_uiHeight, kPixels, kError)) {
        return false;
    }
    if (!WritePngRgba(kPath, kScreen.m_uiWidth, kScreen.m_uiHeight, kPixels)) {
        kError = "cannot write " + kPath;
        return false;
    }
    return true;
}

bool WriteServerLog(const std::string& kPath, TestServerThread& kServer) {
    std::ofstream kFile(kPath, std::ios::trunc);
    for (const std::string& kLine : kServer.Lines()) {
        kFile << kLine << '\n';
    }
    // A file that could not be opened also ends up here as false, because writes to a failed
    // stream do nothing and leave the failure set.
    return static_cast<bool>(kFile);
}

// The steps after the client's start: the road, then each step; the exit code.
int DriveSteps(const GameRoadOptions& kOptions, GameRoadRun& kRun, std::ostream& kOut) {
    const DriveResult kRoad = DriveToGame(kRun.kDriver);
    if (!kRoad) {
        kOut << "road failed: " << FirstLine(kRoad.kReason) << "\n";
        return 1;
    }
    for (const std::string& kName : kOptions.kSteps) {
        // ParseGameRoadArguments already refuses unknown names; the null case covers options that
        // were filled in some other way.
        const GameRoadStep* pkStep = FindGameRoadStep(kName);
        const DriveResult kResult =
            pkStep != nullptr ? pkStep->pfnRun(kRun) : DriveResult::Fail("no such step");
        if (!kResult) {
            kOut << "step " << kName << " failed: " << FirstLine(kResult.kReason) << "\n";
            return 1;
        }
        kOut << "step " << kName << " ok" << (kRun.kNote.empty() ? "" : ": " + kRun.kNote) << "\n";
        // Cleared so that a step without a note of its own does not print the one left by the step
        // before.
        kRun.kNote.clear();
    }
    return 0;
}

} // namespace

Char* FirstLivingMonster() {
    for (const std::unique_ptr<Char>& spChar : CharManager::GetInstance().GetChars()) {
        Char* pkChar = spChar.get();
        // A monster is whatever is neither the player's own character, nor a player, nor an NPC.
        // First means list order, not nearest. The returned pointer stays owned by the manager and
        // may dangle once further frames have run.
        if (pkChar != g_PKMAINCHAR && !pkChar->IsPlayer() && !pkChar->IsNpc() &&
            pkChar->IsAlive()) {
            return pkChar;
        }
    }
    return nullptr;
}

bool CharScreenPixel(const Char& kChar, std::int32_t& iX, std::int32_t& iY) {
    NiPoint3 kPoint = kChar.GetPositionRef();
    // Aims 10 units above the character's position, working on a copy so that the character itself
    // is not moved.
    kPoint.z += 10.0f;
    return ClientPixel(World::GetInstance().GetMainCamera(), kPoint, true, iX, iY);
}

DriveResult WalkNearToSee(RoadDriver& kDriver, Char& kChar) {
    if (g_PKMAINCHAR == nullptr) {
        return DriveResult::Fail("no player's character");
    }
    // A character that is already shown needs no walk, so the player stays put and no click is
    // sent.
    if (kChar.IsShown()) {
        return {};
    }
    // How far from the character the player stops.
    constexpr float kSightGap = 80.0f;
    NiPoint3 kWay = kChar.GetPositionRef() - g_PKMAINCHAR->GetPositionRef();
    kWay.z = 0.0f;
    const float fLength = kWay.Length();
    NiCamera* pkCamera = World::GetInstance().GetMainCamera();
    // Walking closer cannot help when the player is already within the gap. Leaving here also
    // keeps the length below from being zero and the step from pointing backwards.
    if (fLength <= kSightGap || pkCamera == nullptr) {
        return DriveResult::Fail("the character is near but not shown");
    }
    // Shortens the way so that it ends the gap's width before the character: at a distance of 200
    // the factor is 120 / 200 = 0.6, which leaves 80 to go.
    const NiPoint3 kTarget =
        g_PKMAINCHAR->GetPositionRef() + kWay * ((fLength - kSightGap) / fLength);
    NiPoint3 kGround;
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    if (!World::GetInstance().GetGroundHeight(kTarget.x, kTarget.y, kGround) ||
        !ClientPixel(pkCamera, kGround, false, iX, iY)) {
        return DriveResult::Fail("no ground on the way to the character on the screen");
    }
    kDriver.ClickAt(iX, iY);
    if (!kDriver.RunUntil([&] { return PlayerDistanceTo(kGround) < 10.0f; }, 600)) {
        return DriveResult::Fail("the player never came near the character");
    }
    kDriver.RunFrames(5);
    // The character may have been removed during the walk, so its address is looked up in the
    // manager before IsShown reads it.
    if (!CharManager::GetInstance().IsListed(&kChar) || !kChar.IsShown()) {
        return DriveResult::Fail("the character is not shown near the player");
    }
    return {};
}

std::span<const GameRoadStep> GameRoadSteps() {
    // The span refers to a table with static lifetime, so callers may keep it.
    return kSteps;
}

const GameRoadStep* FindGameRoadStep(std::string_view kName) {
    for (const GameRoadStep& kStep : kSteps) {
        // The match is exact, including case. The returned pointer refers to the static table and
        // stays valid for the whole run.
        if (kName == kStep.pcName) {
            return &kStep;
        }
    }
    return nullptr;
}

std::string GameRoadUsage() {
    std::string kText = "usage: game_road DATA ACCOUNTS STEP... [--shot FILE] [--server-log FILE]\n"
                        "steps:";
    for (const GameRoadStep& kStep : kSteps) {
        kText += std::string(" ") + kStep.pcName;
    }
    return kText + "\n";
}

bool ParseGameRoadArguments(const std::vector<std::string>& kArguments, GameRoadOptions& kOptions,
                            std::string& kError) {
    // Starts from fresh options so that nothing from an earlier parse survives. After a failure
    // kOptions may be partly filled and should not be used.
    kOptions = GameRoadOptions();
    std::vector<std::string> kWords;
    for (std::size_t i = 0; i < kArguments.size(); i++) {
        const std::string& kWord = kArguments[i];
        // Options may stand anywhere among the plain words: "DATA --shot a.png ACCOUNTS enter"
        // leaves the three words DATA, ACCOUNTS and enter. When an option is repeated, the last
        // file wins.
        if (kWord == "--shot" || kWord == "--server-log") {
            if (i + 1 >= kArguments.size() || kArguments[i + 1].empty()) {
                kError = kWord + " needs a file";
                return false;
            }
            (kWord == "--shot" ? kOptions.kShot : kOptions.kServerLog) = kArguments[++i];
        } else if (kWord.rfind("--", 0) == 0) {
            kError = "unknown option " + kWord;
            return false;
        } else {
            kWords.push_back(kWord);
        }
    }
    if (kWords.size() < 3) {
        kError = "a data folder, an accounts file and at least one step are needed";
        return false;
    }
    kOptions.kData = kWords[0];
    kOptions.kAccounts = kWords[1];
    for (std::size_t i = 2; i < kWords.size(); i++) {
        // Step names are checked here, before any client starts, so a misspelled last step is
        // reported at once and not after the whole road.
        if (FindGameRoadStep(kWords[i]) == nullptr) {
            kError = "unknown step " + kWords[i];
            return false;
        }
        kOptions.kSteps.push_back(kWords[i]);
    }
    return true;
}

bool GroundPixelAhead(float fDistance, NiPoint3& kPoint, std::int32_t& iX, std::int32_t& iY) {
    World& kWorld = World::GetInstance();
    NiCamera* pkCamera = kWorld.GetMainCamera();
    if (g_PKMAINCHAR == nullptr || pkCamera == nullptr) {
        return false;
    }
    const NiPoint3 kFrom = g_PKMAINCHAR->GetPositionRef();
    // Ahead means away from the camera as seen on the ground, not the way the player faces. The
    // direction is the flat line from the camera through the player.
    NiPoint3 kAhead = kFrom - pkCamera->GetWorldTranslate();
    kAhead.z = 0.0f;
    const float fLength = kAhead.Length();
    // With the camera almost straight above the player the line has no usable direction, and a
    // length near zero would spoil the division below.
    if (fLength < 1.0f) {
        return false;
    }
    // Scales the direction to the wanted distance: with fDistance 200 and a length of 400 the
    // factor is 0.5, giving a vector 200 long.
    const NiPoint3 kTarget = kFrom + kAhead * (fDistance / fLength);
    return kWorld.GetGroundHeight(kTarget.x, kTarget.y, kPoint) &&
           ClientPixel(pkCamera, kPoint, false, iX, iY);
}

DriveResult DriveToGame(RoadDriver& kDriver) {
    DriveResult kStep;
    if (!(kStep = kDriver.RunUntilServerLine("login > 3/10 73"))) {
        return kStep;
    }
    kDriver.RunFrames(5);
    // The first world: Up until its row is checked (the list starts with no row checked, or
    // with the choice a run before left in the data folder).
    auto* pkAccount = NiDynamicCast<AccountFrameWork>(
        KtFrameWorkManager::GetInstance().FindFrameWork(g_uiAccountFrameWorkId));
    WorldSelectWin* pkWorlds = pkAccount != nullptr ? pkAccount->GetWorldSelectWin() : nullptr;
    if (pkWorlds == nullptr) {
        return DriveResult::Fail("no world list");
    }
    // The number of presses is capped at the row count, so a list that does not react cannot loop
    // forever. The row is therefore asked for once more afterwards.
    for (std::int32_t i = 0; i < WorldSelectWin::kRowCount && pkWorlds->GetSelectedRow() != 0;
         i++) {
        kDriver.PressKey(DIK_UP);
    }
    if (pkWorlds->GetSelectedRow() != 0) {
        return DriveResult::Fail("the world list's first row cannot be checked");
    }
    kDriver.PressKey(DIK_RETURN);
    if (!(kStep = kDriver.RunUntilServerLine("worldmgr > 3/20 245"))) {
        return kStep;
    }
    return EnterFromCharSelect(kDriver);
}

int RunGameRoad(const GameRoadOptions& kOptions, std::ostream& kOut) {
    std::string kData;
    DriveResult kRead = RoadDriver::ReadTextFile(kOptions.kAccounts, kData);
    TestAccounts kAccounts;
    std::string kError;
    // The text is parsed only if it could be read. A file that parses but holds no account leaves
    // kError empty, hence the substitute text in the reason.
    if (kRead && (!kAccounts.Parse(kData, kError) || kAccounts.GetAccounts().empty())) {
        kRead = DriveResult::Fail(kOptions.kAccounts + ": " +
                                  (kError.empty() ? std::string("no account") : kError));
    }
    if (!kRead) {
        kOut << "road failed: " << kRead.kReason << "\n";
        return 1;
    }
    // The first account in the file is the one that logs in, so the order of the accounts matters.
    const std::string kToken = kAccounts.GetAccounts().front().kToken;

    // Without a display the window layer closes the main window after ZORVIK_FRAMES presented
    // frames (100 unset), which the road passes.
    setenv("ZORVIK_FRAMES", "1000000", 0);
    // With an error code the filesystem calls report failure here instead of throwing. The value
    // is not looked at, so failing to remove the folder does not change the exit code.
    std::error_code kNoThrow;
    std::string kRuntime = (std::filesystem::temp_directory_path(kNoThrow) / "game_road-XXXXXX");
    // mkdtemp replaces the six trailing X characters in place, so kRuntime holds the real folder
    // name from here on.
    if (mkdtemp(kRuntime.data()) == nullptr) {
        kOut << "road failed: no runtime folder\n";
        return 1;
    }
    // Starts as a failure, so a server or client that does not start needs no assignment of its
    // own; only DriveSteps can turn it into 0.
    int iExit = 1;
    ClientSandbox kSandbox;
    if (!kSandbox.OpenOnData(kOptions.kData, kRuntime, kError)) {
        kOut << "road failed: " << kError << "\n";
        kSandbox.Close();
        std::filesystem::remove_all(kRuntime, kNoThrow);
        return 1;
    }
    // Installed after the sandbox is open and before the client starts. The end of the function
    // undoes this in reverse: hooks off, sandbox closed, folder removed.
    ClientSandbox::InstallStartupHooks();
    dinput8::ResetInput();
    {
        // The inner block makes the driver, the application and the server go away, in that order,
        // before the hooks, the sandbox and the runtime folder they depend on are taken down.
        TestServerThread kServer;
        std::unique_ptr<NiApplication> spApp;
        double dClock = 100.0;
        RoadDriver kDriver(kServer, spApp, dClock);
        // The server gets the same accounts text that was parsed above, so it knows the account
        // whose token the client is started with.
        DriveResult kStart = kDriver.StartServer(kOptions.kData + "/ResSystem", kData);
        if (kStart) {
            kStart = kDriver.StartClient(kToken.c_str());
        }
        if (!kStart) {
            kOut << "road failed: " << FirstLine(kStart.kReason) << "\n";
        } else {
            GameRoadRun kRun{kDriver, kServer, {}};
            iExit = DriveSteps(kOptions, kRun, kOut);
            // Taken after a failed step too, when the picture shows where the client stopped, but
            // not when the client never started. A failed shot turns a good run into exit code 1.
            if (!kOptions.kShot.empty() && !WriteShot(kOptions.kShot, kError)) {
                kOut << "shot failed: " << kError << "\n";
                iExit = 1;
            }
        }
        // Written even when the start failed, since the log may explain why.
        if (!kOptions.kServerLog.empty() && !WriteServerLog(kOptions.kServerLog, kServer)) {
            kOut << "server log failed: cannot write " << kOptions.kServerLog << "\n";
            iExit = 1;
        }
        kDriver.StopClient();
    }
    // Clears whatever keys or buttons the steps left set in the scripted input.
    dinput8::ResetInput();
    ClientSandbox::RemoveStartupHooks();
    kSandbox.Close();
    std::filesystem::remove_all(kRuntime, kNoThrow);
    return iExit;
}
