// The DirectInput mouse on scripted events: motion sums, buttons with the keyboard's
// modifiers, overflow and loss.

#include <gtest/gtest.h>

#include "engine/app/NiDI8InputSystem.h"
#include "platform/dinput8/InputScript.h"

namespace {

int g_iInstance = 0;
int g_iWindow = 0;

class MouseTest : public ::testing::Test {
protected:
    // The scripted input is reset before the system is created, so events left over from an
    // earlier test cannot reach the new devices. The keyboard is opened as well because the mouse
    // takes its Ctrl bit from it.
    void SetUp() override {
        dinput8::ResetInput();
        NiDI8InputSystem::DI8CreateParams kParams;
        kParams.m_hInstance = &g_iInstance;
        kParams.m_hWnd = &g_iWindow;
        kParams.m_uiKeyboardFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        kParams.m_uiMouseFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        m_spSystem = NiDI8InputSystem::CreateSystem(&kParams);
        ASSERT_TRUE(m_spSystem);
        ASSERT_NE(m_spSystem->OpenKeyboard(), nullptr);
        m_pkMouse = m_spSystem->OpenMouse();
        ASSERT_NE(m_pkMouse, nullptr);
        ASSERT_EQ(m_pkMouse->GetLastError(), 0u);
    }
    // The system is released first, while the scripted input it was created on still stands. After
    // that m_pkMouse must not be used.
    void TearDown() override {
        m_spSystem = nullptr;
        dinput8::ResetInput();
    }

    NiRefPtr<NiInputSystem> m_spSystem;
    // Not owned: the mouse belongs to m_spSystem and lives no longer than it does.
    NiInputMouse* m_pkMouse = nullptr;
};

TEST_F(MouseTest, MotionIsSummedPerUpdate) {
    struct Step {
        std::vector<std::pair<LONG, LONG>> m_kMoves;
        LONG m_lWheel;
        std::int32_t m_iX, m_iY, m_iZ;
    };
    // In the first step X is 3 + 4 - 10 = -3 and Y is -1 - 2 + 0 = -3. The step without events
    // must read 0, which shows that a delta covers one update and is no running position.
    const Step akSteps[] = {
        {{{3, -1}, {4, -2}, {-10, 0}}, 120, -3, -3, 120},
        {{}, 0, 0, 0, 0},
        {{{1, 1}}, -240, 1, 1, -240},
    };
    for (const Step& kStep : akSteps) {
        for (const auto& kMove : kStep.m_kMoves) {
            dinput8::MoveMouse(kMove.first, kMove.second);
        }
        if (kStep.m_lWheel != 0) {
            dinput8::TurnWheel(kStep.m_lWheel);
        }
        ASSERT_EQ(m_spSystem->UpdateAllDevices(), 0u);
        EXPECT_EQ(m_pkMouse->GetPositionDelta(NiInputMouse::AXIS_X), kStep.m_iX);
        EXPECT_EQ(m_pkMouse->GetPositionDelta(NiInputMouse::AXIS_Y), kStep.m_iY);
        EXPECT_EQ(m_pkMouse->GetPositionDelta(NiInputMouse::AXIS_Z), kStep.m_iZ);
    }
    // The previous value is that of the update before, where the wheel stood still, so it is 0
    // while the current one is -240.
    EXPECT_EQ(m_pkMouse->GetAxis(NiInputMouse::AXIS_Z)->m_iPreviousValue, 0);
    EXPECT_EQ(m_pkMouse->GetAxis(3), nullptr);
}

// The modifier word holds mouse button n in bit n and the keyboard's modifiers from bit 8 up:
// button 3 gives 0x8, left Ctrl gives 0x100, both together 0x108.
TEST_F(MouseTest, ButtonThreeWithLeftControl) {
    dinput8::SetKey(DIK_LCONTROL, true);
    ASSERT_EQ(m_spSystem->UpdateAllDevices(), 0u);
    EXPECT_EQ(m_pkMouse->GetModifiers(), 0x100u);

    dinput8::SetMouseButton(3, true);
    ASSERT_EQ(m_spSystem->UpdateAllDevices(), 0u);
    EXPECT_TRUE(m_pkMouse->ButtonWasPressed(3));
    EXPECT_EQ(m_pkMouse->GetModifiers(), 0x108u);
    // The button keeps the modifiers of its own press without its own bit, hence 0x100 and not
    // 0x108.
    EXPECT_EQ(m_pkMouse->GetButton(3)->m_uiModifiers, 0x100u);
    EXPECT_EQ(m_pkMouse->GetButton(3)->m_ucValue, 0xFF);

    // Held: no longer "went down"; the keyboard's Ctrl going up clears bit 8 only.
    dinput8::SetKey(DIK_LCONTROL, false);
    ASSERT_EQ(m_spSystem->UpdateAllDevices(), 0u);
    EXPECT_TRUE(m_pkMouse->ButtonIsDown(3));
    EXPECT_FALSE(m_pkMouse->ButtonWasPressed(3));
    EXPECT_EQ(m_pkMouse->GetModifiers(), 0x8u);

    dinput8::SetMouseButton(3, false);
    ASSERT_EQ(m_spSystem->UpdateAllDevices(), 0u);
    EXPECT_TRUE(m_pkMouse->ButtonWasReleased(3));
    EXPECT_EQ(m_pkMouse->GetModifiers(), 0u);
    // An update without events ends the "went up" state, which lasts for one update only.
    ASSERT_EQ(m_spSystem->UpdateAllDevices(), 0u);
    EXPECT_FALSE(m_pkMouse->ButtonWasReleased(3));
}

TEST_F(MouseTest, OverflowReleasesEveryButtonAndAnswersReadFailed) {
    dinput8::SetMouseButton(0, true);
    ASSERT_EQ(m_spSystem->UpdateAllDevices(), 0u);
    ASSERT_TRUE(m_pkMouse->ButtonIsDown(0));
    // No update runs between these moves, so they pile up past what the device buffer holds.
    for (int i = 0; i < 70; i++) {
        dinput8::MoveMouse(1, 0);
    }
    EXPECT_EQ(m_pkMouse->UpdateDevice(), NiInputSystem::NIIERR_READFAILED);
    EXPECT_FALSE(m_pkMouse->ButtonIsDown(0));
    // The mask keeps the eight button bits and leaves out the keyboard's.
    EXPECT_EQ(m_pkMouse->GetModifiers() & 0xFF, 0u);
    // The mouse was let go and the buffer flushed: the next update acquires it again and
    // finds nothing, the one after reads the new motion alone.
    EXPECT_EQ(m_pkMouse->UpdateDevice(), 0u);
    EXPECT_EQ(m_pkMouse->GetPositionDelta(NiInputMouse::AXIS_X), 0);
    // X must read 2 and not 72: none of the 70 lost moves may turn up later.
    dinput8::MoveMouse(2, 5);
    EXPECT_EQ(m_pkMouse->UpdateDevice(), 0u);
    EXPECT_EQ(m_pkMouse->GetPositionDelta(NiInputMouse::AXIS_X), 2);
    EXPECT_EQ(m_pkMouse->GetPositionDelta(NiInputMouse::AXIS_Y), 5);
}

// Getting the focus back is followed by RestoreDevices before the mouse is read again.
TEST_F(MouseTest, FocusLossAnswersLostUntilFocused) {
    dinput8::SetFocus(false);
    EXPECT_EQ(m_pkMouse->UpdateDevice(), NiInputSystem::NIIERR_DEVICELOST);
    dinput8::SetFocus(true);
    EXPECT_EQ(m_spSystem->RestoreDevices(), 0u);
    dinput8::MoveMouse(7, 0);
    EXPECT_EQ(m_pkMouse->UpdateDevice(), 0u);
    EXPECT_EQ(m_pkMouse->GetPositionDelta(NiInputMouse::AXIS_X), 7);
}

} // namespace

namespace {

// The reports of one update as (app data, data) pairs; the reports are given back.
std::vector<std::pair<std::uint32_t, std::uint32_t>> Reports(NiInputSystem* pkSystem) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kReports;
    // The values are copied out during the walk because the entries go back to the pool right
    // after it.
    for (NiInputActionData* pkData = pkSystem->GetFirstActionData(); pkData != nullptr;
         pkData = pkSystem->GetNextActionData()) {
        kReports.emplace_back(pkData->m_uiAppData, pkData->m_uiDataValue);
    }
    pkSystem->ReleaseActionData();
    return kReports;
}

TEST_F(MouseTest, MappedButtonAndAxisReport) {
    NiRefPtr<NiInputActionMap> spMap(new NiInputActionMap);
    NiInputAction kButton;
    kButton.m_uiSemantic = 0x40001003;
    kButton.m_uiAppData = 1;
    kButton.m_uiFlags = NiInputAction::RETURN_BOOLEAN;
    spMap->AddAction(kButton);
    NiInputAction kAxis;
    kAxis.m_uiSemantic = 0x40000001;
    kAxis.m_uiAppData = 2;
    spMap->AddAction(kAxis);
    // The copy keeps the semantic and differs only in its app data, so the clash is over the
    // button alone.
    NiInputAction kSecond = kButton; // the same button again: refused
    kSecond.m_uiAppData = 3;
    spMap->AddAction(kSecond);
    // One refused action makes the whole answer a failure, yet the two mapped before it stay and
    // report below.
    EXPECT_EQ(m_spSystem->SetActionMap(spMap), NiInputSystem::NIIERR_MOUSEMAPFAILED);
    EXPECT_EQ(m_pkMouse->GetMappingCount(), 2u);

    using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    dinput8::SetMouseButton(3, true);
    dinput8::MoveMouse(5, 0);
    ASSERT_EQ(m_spSystem->UpdateActionMap(), 0u);
    // The button reports 1 instead of 0xFF because of RETURN_BOOLEAN.
    EXPECT_EQ(Reports(m_spSystem), (Pairs{{1, 1}, {2, 5}}));
    ASSERT_EQ(m_spSystem->UpdateActionMap(), 0u); // held, motion back to 0
    // Without CONTINUOUS an action reports changes only: the axis reports its return to 0 once,
    // and the next update reports nothing.
    EXPECT_EQ(Reports(m_spSystem), (Pairs{{2, 0}}));
    ASSERT_EQ(m_spSystem->UpdateActionMap(), 0u);
    EXPECT_EQ(Reports(m_spSystem), Pairs{});
    dinput8::SetMouseButton(3, false);
    ASSERT_EQ(m_spSystem->UpdateActionMap(), 0u);
    EXPECT_EQ(Reports(m_spSystem), (Pairs{{1, 0}}));
}

} // namespace
