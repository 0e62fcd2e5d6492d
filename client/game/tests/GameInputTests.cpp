// The game's input of a frame: the default hotkeys on scripted keyboard frames, the movement
// record's walk targets, the right-button camera drag with the cursor held, the zoom keys and
// the cursor shapes the input sets.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/CharManager.h"
#include "client/characters/ItemRepairWin.h"
#include "client/characters/MainChar.h"
#include "client/characters/SystemMessageHook.h"
#include "client/game/GameCursorHook.h"
#include "client/game/GameFrameWork.h"
#include "client/game/MoveState.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/world/World.h"
#include "platform/dinput8/DInput8Keys.h"
#include "platform/dinput8/InputScript.h"
#include "platform/win32/WinInput.h"

namespace {

// ---- The movement record ----

// Cells of the world's block map are 6.25 units wide (cell = coordinate x 0.16).
constexpr std::uint32_t kMapCells = 64;

// FreeMap
//   A 64 x 64 cell block map, free but for the cells from column uiFirstBlocked on (none for
//   kMapCells).
void FreeMap(std::uint32_t uiFirstBlocked = kMapCells) {
    std::vector<std::uint8_t> kRows(kMapCells / 8 * kMapCells, 0);
    for (std::uint32_t y = 0; y < kMapCells; y++) {
        for (std::uint32_t x = uiFirstBlocked; x < kMapCells; x++) {
            kRows[y * (kMapCells / 8) + x / 8] |= static_cast<std::uint8_t>(1u << (x % 8));
        }
    }
    ASSERT_TRUE(World::GetInstance().SetBlockBitmap(kMapCells / 8, kMapCells, kRows));
}

std::vector<std::string>& SystemLines() {
    static std::vector<std::string> s_kLines;
    return s_kLines;
}

void RecordSystemLine(const char* pcText) {
    SystemLines().emplace_back(pcText != nullptr ? pcText : "");
}

class GameInputMoveStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeMap();
        SystemLines().clear();
        m_pfnPreviousLine = SetSystemMessageHook(RecordSystemLine);
        g_bLeftShiftDown = false;
        m_kMove.Reset();
        m_kMove.m_akPoints[MoveState::kCameraForward] = NiPoint3(1.0f, 0.0f, 0.0f);
    }
    void TearDown() override {
        SetSystemMessageHook(m_pfnPreviousLine);
        g_bLeftShiftDown = false;
        World::GetInstance().ClearBlockBitmap();
    }

    // Step
    //   One frame with the player at kAt and the requested flags set (forward unless told).
    std::uint32_t Step(const NiPoint3& kAt, std::initializer_list<std::uint32_t> kFlags) {
        m_kMove.m_akPoints[MoveState::kPosition] = kAt;
        for (std::uint32_t uiFlag : kFlags) {
            m_kMove.m_aucFlags[uiFlag] = 1;
        }
        return m_kMove.Update();
    }

    const NiPoint3& Target() const { return m_kMove.m_akPoints[MoveState::kWalkTarget]; }

    MoveState m_kMove;
    SystemMessageHook m_pfnPreviousLine = nullptr;
};

void ExpectPoint(const NiPoint3& kPoint, const NiPoint3& kExpected) {
    EXPECT_NEAR(kPoint.x, kExpected.x, 1e-3f);
    EXPECT_NEAR(kPoint.y, kExpected.y, 1e-3f);
    EXPECT_NEAR(kPoint.z, kExpected.z, 1e-3f);
}

TEST_F(GameInputMoveStateTest, HoldingForwardRetargetsAfterFiftyAndStopsOnce) {
    const std::initializer_list<std::uint32_t> kForward = {MoveState::kForward, MoveState::kMoving};
    const NiPoint3 kStart(100.0f, 50.0f, 0.0f);
    EXPECT_EQ(Step(kStart, kForward), MoveState::kNewTarget);
    ExpectPoint(Target(), NiPoint3(200.0f, 50.0f, 0.0f));
    EXPECT_EQ(Step(NiPoint3(130.0f, 50.0f, 0.0f), kForward), MoveState::kMoveOn);
    EXPECT_EQ(Step(NiPoint3(150.0f, 50.0f, 0.0f), kForward), MoveState::kMoveOn)
        << "50.0 away still walks on";
    ExpectPoint(Target(), NiPoint3(200.0f, 50.0f, 0.0f));
    EXPECT_EQ(Step(NiPoint3(150.5f, 50.0f, 0.0f), kForward), MoveState::kNewTarget);
    ExpectPoint(Target(), NiPoint3(250.5f, 50.0f, 0.0f));
    EXPECT_EQ(Step(NiPoint3(160.0f, 50.0f, 0.0f), {}), MoveState::kStopped);
    EXPECT_EQ(Step(NiPoint3(160.0f, 50.0f, 0.0f), {}), MoveState::kNoMove);
    for (std::uint32_t i = 0; i < MoveState::kFlagCount; i++) {
        EXPECT_EQ(m_kMove.m_aucFlags[i], 0) << i;
    }
}

TEST_F(GameInputMoveStateTest, TheDirectionsAddAndOppositesCancel) {
    struct Case {
        const char* m_pcName;
        std::vector<std::uint32_t> m_kFlags;
        NiPoint3 m_kDirection;
    };
    const float fHalf = 0.70710678f;
    const Case akCases[] = {
        {"forward", {MoveState::kForward}, NiPoint3(1.0f, 0.0f, 0.0f)},
        {"back", {MoveState::kBack}, NiPoint3(-1.0f, 0.0f, 0.0f)},
        {"side A (forward x up)", {MoveState::kSideA}, NiPoint3(0.0f, -1.0f, 0.0f)},
        {"side B (up x forward)", {MoveState::kSideB}, NiPoint3(0.0f, 1.0f, 0.0f)},
        {"forward and back", {MoveState::kForward, MoveState::kBack}, NiPoint3::ZERO},
        {"forward and side B",
         {MoveState::kForward, MoveState::kSideB},
         NiPoint3(fHalf, fHalf, 0.0f)},
    };
    const NiPoint3 kStart(100.0f, 100.0f, 0.0f);
    for (const Case& kCase : akCases) {
        m_kMove.Reset();
        // A camera looking down keeps only its flat direction.
        m_kMove.m_akPoints[MoveState::kCameraForward] = NiPoint3(2.0f, 0.0f, -1.0f);
        m_kMove.m_akPoints[MoveState::kPosition] = kStart;
        m_kMove.m_aucFlags[MoveState::kMoving] = 1;
        for (std::uint32_t uiFlag : kCase.m_kFlags) {
            m_kMove.m_aucFlags[uiFlag] = 1;
        }
        SCOPED_TRACE(kCase.m_pcName);
        EXPECT_EQ(m_kMove.Update(), MoveState::kNewTarget);
        ExpectPoint(m_kMove.m_akPoints[MoveState::kDirection], kCase.m_kDirection);
        ExpectPoint(Target(), kStart + kCase.m_kDirection * 100.0f);
    }
}

TEST_F(GameInputMoveStateTest, ABlockedTargetStopsAtTheLastFreeWholeStep) {
    // Column 20 starts at 125.0: from 95.5 the steps from 30 on are blocked.
    FreeMap(20);
    const NiPoint3 kStart(95.5f, 50.0f, 0.0f);
    EXPECT_EQ(Step(kStart, {MoveState::kForward, MoveState::kMoving}), MoveState::kNewTarget);
    ExpectPoint(Target(), NiPoint3(124.5f, 50.0f, 0.0f));
    ExpectPoint(m_kMove.m_akPoints[MoveState::kTargetOrigin], kStart);
}

TEST_F(GameInputMoveStateTest, AFreeTargetHoldsEvenWithBlockedGroundBetween) {
    // Only column 20 (125.0 to 131.25) is blocked; 100 ahead of 95.5 is free.
    std::vector<std::uint8_t> kRows(kMapCells / 8 * kMapCells, 0);
    for (std::uint32_t y = 0; y < kMapCells; y++) {
        kRows[y * (kMapCells / 8) + 20 / 8] |= static_cast<std::uint8_t>(1u << (20 % 8));
    }
    ASSERT_TRUE(World::GetInstance().SetBlockBitmap(kMapCells / 8, kMapCells, kRows));
    EXPECT_EQ(Step(NiPoint3(95.5f, 50.0f, 0.0f), {MoveState::kForward, MoveState::kMoving}),
              MoveState::kNewTarget);
    ExpectPoint(Target(), NiPoint3(195.5f, 50.0f, 0.0f));
}

TEST_F(GameInputMoveStateTest, AutoRunUnderLeftShiftKeepsItsDirectionWhileTheCameraTurns) {
    m_kMove.SetAutoRun(true);
    EXPECT_EQ(m_kMove.m_aucFlags[MoveState::kAutoRun], 1);
    ASSERT_EQ(SystemLines().size(), 1u) << "switching on is told";
    m_kMove.SetAutoRun(true);
    EXPECT_EQ(SystemLines().size(), 1u) << "no change, no line";

    const NiPoint3 kStart(100.0f, 100.0f, 0.0f);
    EXPECT_EQ(Step(kStart, {}), MoveState::kNewTarget);
    ExpectPoint(Target(), NiPoint3(200.0f, 100.0f, 0.0f));

    // The camera turns to +y while Left Shift is held: the run keeps going along +x.
    m_kMove.m_akPoints[MoveState::kCameraForward] = NiPoint3(0.0f, 1.0f, 0.0f);
    g_bLeftShiftDown = true;
    EXPECT_EQ(Step(kStart, {}), MoveState::kNewTarget);
    ExpectPoint(Target(), NiPoint3(200.0f, 100.0f, 0.0f));
    EXPECT_EQ(Step(kStart, {}), MoveState::kMoveOn);

    // Released, auto-run follows the camera again.
    g_bLeftShiftDown = false;
    EXPECT_EQ(Step(kStart, {}), MoveState::kNewTarget);
    ExpectPoint(Target(), NiPoint3(100.0f, 200.0f, 0.0f));

    m_kMove.SetAutoRun(false);
    EXPECT_EQ(m_kMove.m_aucFlags[MoveState::kAutoRun], 0);
    EXPECT_EQ(SystemLines().size(), 2u);
    EXPECT_EQ(Step(kStart, {}), MoveState::kStopped);
}

// ---- The frame's input ----

// The shapes and show steps the input asked the cursor for.
std::vector<std::int32_t>& CursorShapes() {
    static std::vector<std::int32_t> s_kShapes;
    return s_kShapes;
}
std::vector<std::uint8_t>& CursorShows() {
    static std::vector<std::uint8_t> s_kShows;
    return s_kShows;
}
bool RecordShape(std::int32_t iShape) {
    CursorShapes().push_back(iShape);
    return true;
}
void RecordShow(std::uint8_t ucShow) {
    CursorShows().push_back(ucShow);
}

// A game framework on the test's input devices, with a text focus the test sets.
class InputGame : public GameFrameWork {
public:
    NiInputKeyboard* GetKeyboard() const override { return m_pkKeyboard; }
    NiInputMouse* GetMouse() const override { return m_pkMouse; }
    bool IsTextBoxFocused() const override { return m_bTextFocus; }
    // The input's tests look at what is posted; the operations the ids select are not run.
    std::uint32_t OnFrameWorkMessage(std::uint32_t, std::uint32_t, std::uint32_t) override {
        return 0;
    }
    NiInputKeyboard* m_pkKeyboard = nullptr;
    NiInputMouse* m_pkMouse = nullptr;
    bool m_bTextFocus = false;
};

class GameInputFrameTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kPlayer.emplace();
        m_spGame = std::make_unique<InputGame>();
        m_spGame->m_pkKeyboard = m_spInput->GetKeyboard();
        m_spGame->m_pkMouse = m_spInput->GetMouse();
        ASSERT_TRUE(m_spGame->BindDefaultHotkeys());
        GameFrameWork::ResetGameInputState();
        CursorShapes().clear();
        CursorShows().clear();
        m_pfnPreviousShape = SetGameCursorHook(RecordShape);
        m_pfnPreviousShow = SetGameCursorShowHook(RecordShow);
        ItemRepairInProgress = false;
    }

    void TearDown() override {
        SetGameCursorHook(m_pfnPreviousShape);
        SetGameCursorShowHook(m_pfnPreviousShow);
        GameFrameWork::ResetGameInputState();
        ItemRepairInProgress = false;
        m_spGame.reset();
        m_kPlayer.reset();
        CharManager::GetInstance().RemoveEverything();
        World::GetInstance().Shutdown();
        wmtest::WindowManagerTest::TearDown();
    }

    // InputFrame
    //   The devices polled, the windows' input step, then the game's input; the messages it
    //   posted, oldest first (the ring is emptied).
    std::vector<std::uint32_t> InputFrame(std::int32_t iX = 500, std::int32_t iY = 400) {
        m_spCursor->SetPosition(0.0f, iX, iY);
        EXPECT_EQ(m_spInput->UpdateAllDevices(), 0u);
        Manager().ProcessInput(true);
        m_spGame->ProcessGameInput();
        return TakeMessages();
    }

    std::vector<std::uint32_t> TakeMessages() {
        std::vector<std::uint32_t> kMessages;
        const KtRing<KtFrameWorkMessage>& kRing = m_spGame->GetMessageRing();
        for (std::uint32_t i = 0; i < kRing.GetCount(); i++) {
            kMessages.push_back(kRing.At(i)->m_uiMessage);
        }
        // Deliver them so that the ring is empty for the next frame.
        m_spGame->DispatchMessages();
        return kMessages;
    }

    std::optional<game_player_test::PlayerScope> m_kPlayer;
    std::unique_ptr<InputGame> m_spGame;
    GameCursorFn m_pfnPreviousShape = nullptr;
    GameCursorShowFn m_pfnPreviousShow = nullptr;
};

using Messages = std::vector<std::uint32_t>;

TEST_F(GameInputFrameTest, TheNumberRowPostsByItsModifiers) {
    // Shift+1: 55 on the press, nothing on the release (1 alone fires only unmodified).
    dinput8::SetKey(DIK_LSHIFT, true);
    EXPECT_EQ(InputFrame(), Messages{});
    dinput8::SetKey(DIK_1, true);
    EXPECT_EQ(InputFrame(), Messages{55});
    EXPECT_EQ(InputFrame(), Messages{}) << "held: the press fired once";
    dinput8::SetKey(DIK_1, false);
    EXPECT_EQ(InputFrame(), Messages{});
    dinput8::SetKey(DIK_LSHIFT, false);
    EXPECT_EQ(InputFrame(), Messages{});

    // 1 alone: nothing on the press, 43 on the release.
    dinput8::SetKey(DIK_1, true);
    EXPECT_EQ(InputFrame(), Messages{});
    dinput8::SetKey(DIK_1, false);
    EXPECT_EQ(InputFrame(), Messages{43});

    // Ctrl+Shift+1: both masks match the press; the release is not unmodified.
    dinput8::SetKey(DIK_LCONTROL, true);
    dinput8::SetKey(DIK_LSHIFT, true);
    EXPECT_EQ(InputFrame(), Messages{});
    dinput8::SetKey(DIK_1, true);
    EXPECT_EQ(InputFrame(), (Messages{55, 67}));
    dinput8::SetKey(DIK_1, false);
    EXPECT_EQ(InputFrame(), Messages{});

    // Alt+= : the last of the Alt row.
    dinput8::SetKey(DIK_LCONTROL, false);
    dinput8::SetKey(DIK_LSHIFT, false);
    dinput8::SetKey(DIK_LMENU, true);
    InputFrame();
    dinput8::SetKey(DIK_EQUALS, true);
    EXPECT_EQ(InputFrame(), Messages{90});
}

TEST_F(GameInputFrameTest, ZPostsBothItsActionsAndTheKeysItTookFromPostNone) {
    dinput8::SetKey(DIK_Z, true);
    EXPECT_EQ(InputFrame(), Messages{});
    dinput8::SetKey(DIK_Z, false);
    EXPECT_EQ(InputFrame(), (Messages{101, 234}));
    for (const BYTE ucKey : {DIK_G, DIK_O, DIK_T, DIK_R}) {
        dinput8::SetKey(ucKey, true);
        InputFrame();
        dinput8::SetKey(ucKey, false);
        EXPECT_EQ(InputFrame(), Messages{}) << static_cast<int>(ucKey);
    }
    // Each action is bound once: 234 sits on Z, 19 on X.
    std::uint32_t uiBindings234 = 0;
    const NiPointerList<KtKeyBinding*>& kBindings = m_spGame->GetKeyActionMap()->GetBindings();
    for (auto kPos = kBindings.GetHeadPos(); kPos != nullptr;) {
        const KtKeyBinding* pkBinding = kBindings.GetNext(kPos);
        if (pkBinding->m_uiAction == 234) {
            uiBindings234++;
            EXPECT_EQ(pkBinding->m_uiKey, 44u);
        }
    }
    EXPECT_EQ(uiBindings234, 1u);
}

TEST_F(GameInputFrameTest, TheReleaseKeysPostTheirMessages) {
    struct Case {
        BYTE m_ucKey;
        std::uint32_t m_uiMessage;
    };
    const Case akCases[] = {
        {DIK_RETURN, 10}, {DIK_SLASH, 233}, {DIK_ESCAPE, 27}, {DIK_F1, 28},    {DIK_F6, 33},
        {DIK_F9, 192},    {DIK_TAB, 42},    {DIK_EQUALS, 54}, {DIK_E, 102},    {DIK_Q, 103},
        {DIK_C, 104},     {DIK_I, 105},     {DIK_K, 106},     {DIK_V, 107},    {DIK_F, 108},
        {DIK_M, 109},     {DIK_H, 152},     {DIK_B, 161},     {DIK_HOME, 162}, {DIK_L, 15},
        {DIK_P, 110},     {DIK_X, 19},      {DIK_END, 181},
    };
    for (const Case& kCase : akCases) {
        dinput8::SetKey(kCase.m_ucKey, true);
        EXPECT_EQ(InputFrame(), Messages{}) << static_cast<int>(kCase.m_ucKey);
        dinput8::SetKey(kCase.m_ucKey, false);
        EXPECT_EQ(InputFrame(), Messages{kCase.m_uiMessage}) << static_cast<int>(kCase.m_ucKey);
    }
}

TEST_F(GameInputFrameTest, NoHotkeyIsPostedWhileATextInputHasTheFocus) {
    m_spGame->m_bTextFocus = true;
    dinput8::SetKey(DIK_LSHIFT, true);
    dinput8::SetKey(DIK_1, true);
    EXPECT_EQ(InputFrame(), Messages{});
    dinput8::SetKey(DIK_LSHIFT, false);
    dinput8::SetKey(DIK_1, false);
    dinput8::SetKey(DIK_Z, true);
    InputFrame();
    dinput8::SetKey(DIK_Z, false);
    EXPECT_EQ(InputFrame(), Messages{});
}

TEST_F(GameInputFrameTest, BindingMakesTheMapOnceWithTheFrameWorkAsItsOwner) {
    InputGame kGame;
    EXPECT_EQ(kGame.GetKeyActionMap(), nullptr);
    ASSERT_TRUE(kGame.BindDefaultHotkeys());
    KtKeyActionMap* pkMap = kGame.GetKeyActionMap();
    ASSERT_NE(pkMap, nullptr);
    EXPECT_EQ(pkMap->GetOwner(), &kGame);
    const std::uint32_t uiCount = pkMap->GetBindings().GetSize();
    // 11 before the number row, 48 on it, 17 after it (19 and 234 once each).
    EXPECT_EQ(uiCount, 11u + 48u + 17u);
    ASSERT_TRUE(kGame.BindDefaultHotkeys());
    EXPECT_EQ(kGame.GetKeyActionMap(), pkMap) << "the map is made on first use only";
    EXPECT_EQ(pkMap->GetBindings().GetSize(), uiCount);
}

TEST_F(GameInputFrameTest, ARightDragTurnsTheCameraWithTheCursorHeldAndClicksNothing) {
    KtOrbitCamera& kOrbit = World::GetInstance().GetOrbitCamera();
    SetCursorPos(300, 200);
    dinput8::SetMouseButton(1, true);
    InputFrame();
    EXPECT_TRUE(GameFrameWork::IsCameraDragActive());
    EXPECT_EQ(CursorShows(), std::vector<std::uint8_t>{0}) << "hidden for the drag";

    // The pointer moves: the camera turns by it and the cursor goes back where it was.
    SetCursorPos(340, 215);
    dinput8::MoveMouse(40, 15);
    InputFrame();
    EXPECT_FLOAT_EQ(kOrbit.GetYawRate(), 40 * 0.35f);
    EXPECT_TRUE(GameFrameWork::HasCameraDragMoved());
    InputFrame();
    EXPECT_TRUE(GameFrameWork::HasCameraDragMoved()) << "until the release";
    POINT kAt = {0, 0};
    ASSERT_TRUE(GetCursorPos(&kAt));
    EXPECT_EQ(kAt.x, 300);
    EXPECT_EQ(kAt.y, 200);

    // The release ends the drag; the moved camera keeps the release for the windows behind.
    dinput8::SetMouseButton(1, false);
    InputFrame();
    EXPECT_FALSE(GameFrameWork::IsCameraDragActive());
    EXPECT_FALSE(GameFrameWork::HasCameraDragMoved()) << "cleared by the release";
    EXPECT_EQ(CursorShows(), (std::vector<std::uint8_t>{0, 1}));
    EXPECT_TRUE(IsMouseEvent(KT_MOUSE_RIGHT_RELEASED));
}

TEST_F(GameInputFrameTest, TheZoomKeysAndTheWheelZoomTheCamera) {
    KtOrbitCamera& kOrbit = World::GetInstance().GetOrbitCamera();
    kOrbit.SetZoomFactor(0.001f);
    World::GetInstance().SetCameraDistance(300.0f);
    dinput8::SetKey(DIK_NEXT, true);
    InputFrame();
    EXPECT_GT(kOrbit.GetWantedDistance(), 300.0f) << "Page Down zooms out";
    dinput8::SetKey(DIK_NEXT, false);

    World::GetInstance().SetCameraDistance(300.0f);
    dinput8::SetKey(DIK_PRIOR, true);
    InputFrame();
    EXPECT_LT(kOrbit.GetWantedDistance(), 300.0f) << "Page Up zooms in";
    dinput8::SetKey(DIK_PRIOR, false);

    World::GetInstance().SetCameraDistance(300.0f);
    m_spGame->SetPickFlag(1);
    dinput8::TurnWheel(120);
    InputFrame();
    EXPECT_FLOAT_EQ(kOrbit.GetWantedDistance(), 300.0f) << "the pick flag holds the wheel";
    m_spGame->SetPickFlag(0);
    dinput8::TurnWheel(120);
    InputFrame();
    EXPECT_LT(kOrbit.GetWantedDistance(), 300.0f);
}

TEST_F(GameInputFrameTest, BothButtonsAskToWalkForwardAndEndAutoRun) {
    MoveState& kMove = m_spGame->GetMoveState();
    kMove.m_aucFlags[MoveState::kAutoRun] = 1;
    dinput8::SetMouseButton(0, true);
    dinput8::SetMouseButton(1, true);
    InputFrame();
    EXPECT_EQ(kMove.m_aucFlags[MoveState::kForward], 1);
    EXPECT_EQ(kMove.m_aucFlags[MoveState::kMoving], 1);
    EXPECT_EQ(kMove.m_aucFlags[MoveState::kAutoRun], 0);
    ExpectPoint(kMove.m_akPoints[MoveState::kPosition], g_PKMAINCHAR->GetPositionRef());
}

TEST_F(GameInputFrameTest, TheModesThatEndTheFrameShowTheirCursors) {
    // The repair kit: its cursor, no hotkey; Escape ends the mode.
    ItemRepairInProgress = true;
    dinput8::SetKey(DIK_1, true);
    InputFrame();
    dinput8::SetKey(DIK_1, false);
    EXPECT_EQ(InputFrame(), Messages{}) << "the repair kit takes the frame";
    EXPECT_EQ(CursorShapes().back(), GameFrameWork::kCursorRepair);
    EXPECT_TRUE(ItemRepairInProgress);
    dinput8::SetKey(DIK_ESCAPE, true);
    InputFrame();
    dinput8::SetKey(DIK_ESCAPE, false);
    EXPECT_FALSE(ItemRepairInProgress);

    // An item being put on: its cursor after the hotkeys.
    CursorShapes().clear();
    GetStatusWinHooks().SetCursorMode(1);
    InputFrame();
    EXPECT_EQ(CursorShapes(), std::vector<std::int32_t>{GameFrameWork::kCursorPutOn});
    GetStatusWinHooks().SetCursorMode(0);

    // A skill waiting for its point.
    CursorShapes().clear();
    m_spGame->SetActionState(1);
    InputFrame();
    EXPECT_EQ(CursorShapes(), std::vector<std::int32_t>{GameFrameWork::kCursorCast});
    m_spGame->SetActionState(0);

    // Nothing under the mouse: the normal cursor.
    CursorShapes().clear();
    InputFrame();
    EXPECT_EQ(CursorShapes(), std::vector<std::int32_t>{GameFrameWork::kCursorNormal});
    EXPECT_EQ(GameFrameWork::GetHoverChar(), nullptr);
    EXPECT_EQ(GameFrameWork::GetHoverGroundItem(), nullptr);
}

} // namespace
