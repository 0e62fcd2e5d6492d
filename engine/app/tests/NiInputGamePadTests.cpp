// The game pad: the axis dead zone, buttons and their masks, and the DirectInput pad's mapped
// events on scripted controllers (D-pad angles, START with SELECT, unplugging).

#include <gtest/gtest.h>

#include "engine/app/NiDI8InputSystem.h"
#include "platform/dinput8/InputScript.h"

namespace {

// The dead zone of 0.2 takes 20 raw units on either side of centre, and the remaining 80 are
// stretched over the full output range. Raw 60 gives (60 - 20) / 80 x 100 = 50, raw 20 sits on the
// edge and still gives 0, and raw 100 keeps its full 100. Inverting only flips the sign of the
// result.
TEST(NiInputAxisUpdate, DeadZoneAndRange) {
    const struct {
        std::int32_t m_iRaw;
        bool m_bInvert;
        std::int32_t m_iValue;
    } akCases[] = {
        {0, false, 0},     {15, false, 0},    {-20, false, 0},     {20, false, 0},
        {60, false, 50},   {100, false, 100}, {-100, false, -100}, {-60, false, -50},
        {100, true, -100}, {60, true, -50},   {15, true, 0},
    };
    for (const auto& kCase : akCases) {
        NiInputAxis kAxis;
        kAxis.m_iRawMin = -100;
        kAxis.m_iRawMax = 100;
        kAxis.m_iLow = -100;
        kAxis.m_iHigh = 100;
        // The seeds 7 and 3 differ from each other, so the checks on the previous fields show that
        // the update saves the old raw reading and the old value, each in its own field, before
        // overwriting them.
        kAxis.m_iRaw = 7;
        kAxis.m_iValue = 3;
        NiInputAxisUpdate(kAxis, kCase.m_iRaw, kCase.m_bInvert, 0.2f);
        EXPECT_EQ(kAxis.m_iValue, kCase.m_iValue) << kCase.m_iRaw << " " << kCase.m_bInvert;
        EXPECT_EQ(kAxis.m_iPreviousRaw, 7);
        EXPECT_EQ(kAxis.m_iPreviousValue, 3);
    }
}

// A button state is a strength, not a flag: 31 still counts as up and 32 is the first value that
// counts as down. In the masks, a button's bit position is its index, which is 12 for BUTTON_A and
// 13 for BUTTON_B.
TEST(NiInputGamePad, ButtonThresholdAndMasks) {
    NiRefPtr<NiInputGamePad> spPad(new NiInputGamePad);
    spPad->SetButtonState(NiInputGamePad::BUTTON_A, 31);
    EXPECT_FALSE(spPad->ButtonIsDown(NiInputGamePad::BUTTON_A));
    spPad->SetButtonState(NiInputGamePad::BUTTON_A, 32);
    EXPECT_TRUE(spPad->ButtonIsDown(NiInputGamePad::BUTTON_A));
    EXPECT_EQ(spPad->GetPressedMask(), 1u << 12);
    spPad->SetButtonState(NiInputGamePad::BUTTON_B, 0xFF);
    // A button's modifiers are the other buttons held with it, so B carries A's bit but not its
    // own, while the pad's modifiers hold both.
    EXPECT_EQ(spPad->GetButton(NiInputGamePad::BUTTON_B)->m_uiModifiers, 1u << 12);
    EXPECT_EQ(spPad->GetModifiers(), (1u << 12) | (1u << 13));
    // Clearing A also takes its bit out of the modifiers of B, which is still held.
    spPad->ClearButton(NiInputGamePad::BUTTON_A);
    EXPECT_EQ(spPad->GetButton(NiInputGamePad::BUTTON_B)->m_uiModifiers, 0u);
    EXPECT_EQ(spPad->GetDownMask(), 1u << 13);
    // The pressed mask lasts only until the next update, whereas the down mask would keep B.
    EXPECT_EQ(spPad->UpdateDevice(), 0u);
    EXPECT_EQ(spPad->GetPressedMask(), 0u);
    // Index 16 lies beyond the buttons the pad reports: even after a full-strength state the query
    // answers false.
    spPad->SetButtonState(16, 0xFF);
    EXPECT_FALSE(spPad->ButtonIsDown(16));
}

// Only the addresses of these two are used, as the instance and window handles given to the input
// system.
int g_iInstance = 0;
int g_iWindow = 0;

// The scripted controllers are global state, so they are reset both before and after each test.
// The pad has to be attached before the system is created for GetGamePad(0) to find it.
class PadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dinput8::ResetInput();
        m_iPad = dinput8::AttachPad();
        NiDI8InputSystem::DI8CreateParams kParams;
        kParams.m_hInstance = &g_iInstance;
        kParams.m_hWnd = &g_iWindow;
        m_spSystem = NiDI8InputSystem::CreateSystem(&kParams);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_pkPad
        // without checking it for null.
        ASSERT_TRUE(m_spSystem);
        m_pkPad = m_spSystem->GetGamePad(0);
        ASSERT_NE(m_pkPad, nullptr);
        ASSERT_EQ(m_pkPad->UpdateDevice(), 0u);
    }
    void TearDown() override {
        // The system lets go of its devices before the scripted input beneath them is reset.
        m_spSystem = nullptr;
        dinput8::ResetInput();
    }

    int m_iPad = 0;
    NiRefPtr<NiInputSystem> m_spSystem;
    // Borrowed from m_spSystem, so it must not be used once the system has been released.
    NiInputGamePad* m_pkPad = nullptr;
};

// Hat angles are hundredths of a degree, clockwise from up. The exact diagonals press two
// directions, while 3000, which lies between up and right, presses right alone. The steps share
// one pad, so each also checks that directions from the step before are let go: going from 4500 to
// 9000 must release up.
TEST_F(PadTest, DPadAnglesPressTheirDirections) {
    const struct {
        DWORD m_dwAngle;
        bool m_abDown[4]; // up, down, left, right
    } akSteps[] = {
        {0, {true, false, false, false}},    {4500, {true, false, false, true}},
        {9000, {false, false, false, true}}, {3000, {false, false, false, true}},
        {13500, {false, true, false, true}}, {18000, {false, true, false, false}},
        {22500, {false, true, true, false}}, {27000, {false, false, true, false}},
        {31500, {true, false, true, false}}, {DIPOV_CENTERED, {false, false, false, false}},
    };
    for (const auto& kStep : akSteps) {
        dinput8::SetPadHat(m_iPad, kStep.m_dwAngle);
        ASSERT_EQ(m_pkPad->UpdateDevice(), 0u);
        for (std::uint32_t b = 0; b < 4; b++) {
            EXPECT_EQ(m_pkPad->ButtonIsDown(b), kStep.m_abDown[b])
                << kStep.m_dwAngle << " button " << b;
        }
    }
}

TEST_F(PadTest, StartWithSelectAndSticks) {
    dinput8::SetPadButton(m_iPad, dinput8::PadButton::Start, true);
    dinput8::SetPadButton(m_iPad, dinput8::PadButton::Back, true);
    dinput8::SetPadAxis(m_iPad, dinput8::PadAxis::LeftX, 32767);
    ASSERT_EQ(m_spSystem->UpdateAllDevices(), 0u);
    EXPECT_TRUE(m_pkPad->ButtonIsDown(NiInputGamePad::BUTTON_START));
    EXPECT_TRUE(m_pkPad->ButtonIsDown(NiInputGamePad::BUTTON_SELECT));
    EXPECT_TRUE(m_pkPad->ButtonWasPressed(NiInputGamePad::BUTTON_START));
    EXPECT_EQ(m_pkPad->GetAxisValue(0), 100);
    // Nothing in the script changed, so both buttons stay down but START's press, which is
    // reported for a single update, is gone.
    ASSERT_EQ(m_spSystem->UpdateAllDevices(), 0u);
    EXPECT_FALSE(m_pkPad->ButtonWasPressed(NiInputGamePad::BUTTON_START));
    EXPECT_TRUE(m_pkPad->ButtonIsDown(NiInputGamePad::BUTTON_SELECT));
    dinput8::SetPadButton(m_iPad, dinput8::PadButton::Start, false);
    ASSERT_EQ(m_spSystem->UpdateAllDevices(), 0u);
    EXPECT_TRUE(m_pkPad->ButtonWasReleased(NiInputGamePad::BUTTON_START));
}

// The same pad object survives the unplugging: a plain UpdateDevice after the replug brings it
// back to ready, without a new system or another GetGamePad.
TEST_F(PadTest, UnpluggedPadIsRemovedUntilItComesBack) {
    ASSERT_TRUE(dinput8::UnplugPad(m_iPad));
    EXPECT_EQ(m_pkPad->UpdateDevice(), NiInputSystem::NIIERR_UNPLUGGED);
    EXPECT_EQ(m_pkPad->GetStatus(), NiInputDevice::STATUS_REMOVED);
    ASSERT_TRUE(dinput8::ReplugPad(m_iPad));
    EXPECT_EQ(m_pkPad->UpdateDevice(), 0u);
    EXPECT_EQ(m_pkPad->GetStatus(), NiInputDevice::STATUS_READY);
}

} // namespace

namespace {

TEST_F(PadTest, MappedButtonAndAxisReport) {
    NiRefPtr<NiInputActionMap> spMap(new NiInputActionMap);
    NiInputAction kStart;
    kStart.m_uiSemantic = 0x1000010E;
    kStart.m_uiAppData = 1;
    spMap->AddAction(kStart);
    NiInputAction kStick;
    kStick.m_uiSemantic = 0x10000001;
    kStick.m_uiAppData = 2;
    // With this flag the fully deflected stick is reported as 1 instead of its position, hence the
    // pair {2, 1} below. The button, added without the flag, reports 0xFF.
    kStick.m_uiFlags = NiInputAction::RETURN_BOOLEAN;
    spMap->AddAction(kStick);
    // Both actions find a control on the pad, which is why its mapping count is 2.
    EXPECT_EQ(m_spSystem->SetActionMap(spMap), 0u);
    EXPECT_EQ(m_pkPad->GetMappingCount(), 2u);

    dinput8::SetPadButton(m_iPad, dinput8::PadButton::Start, true);
    dinput8::SetPadAxis(m_iPad, dinput8::PadAxis::LeftX, 32767);
    ASSERT_EQ(m_spSystem->UpdateActionMap(), 0u);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kReports;
    for (NiInputActionData* pkData = m_spSystem->GetFirstActionData(); pkData != nullptr;
         pkData = m_spSystem->GetNextActionData()) {
        kReports.emplace_back(pkData->m_uiAppData, pkData->m_uiDataValue);
        EXPECT_EQ(pkData->m_uiDeviceID, m_pkPad->GetDeviceID());
    }
    EXPECT_EQ(kReports, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 0xFF}, {2, 1}}));
    // Reports come from changes: with the button still held and the stick still deflected, the
    // next update adds nothing to the emptied list.
    m_spSystem->ReleaseActionData();
    ASSERT_EQ(m_spSystem->UpdateActionMap(), 0u);
    EXPECT_EQ(m_spSystem->GetActionDataCount(), 0u);
}

} // namespace
