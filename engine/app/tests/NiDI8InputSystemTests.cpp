// The DirectInput 8 system on scripted devices: creation, enumeration of the keyboard, the
// mouse and action-mapped pads, the enumeration check, restoring and configuration.

#include <gtest/gtest.h>

#include "engine/app/NiDI8InputSystem.h"
#include "platform/dinput8/InputScript.h"

namespace {

int g_iInstance = 0;
int g_iWindow = 0;

class DI8SystemTest : public ::testing::Test {
protected:
    void SetUp() override { dinput8::ResetInput(); }
    void TearDown() override { dinput8::ResetInput(); }

    // MakeSystem
    //   A system created as the application creates it; null when creation fails.
    static NiRefPtr<NiDI8InputSystem> MakeSystem(bool bWindow = true) {
        NiDI8InputSystem::DI8CreateParams kParams;
        kParams.m_hInstance = &g_iInstance;
        kParams.m_hWnd = bWindow ? &g_iWindow : nullptr;
        kParams.m_uiKeyboardFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        kParams.m_uiMouseFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        kParams.m_apcActionNames[15] = "Pause";
        NiRefPtr<NiInputSystem> spSystem = NiDI8InputSystem::CreateSystem(&kParams);
        return NiRefPtr<NiDI8InputSystem>(
            dynamic_cast<NiDI8InputSystem*>(static_cast<NiInputSystem*>(spSystem)));
    }
};

TEST_F(DI8SystemTest, CreationNeedsWindowAndDirectInput) {
    EXPECT_FALSE(MakeSystem(false));
    ASSERT_TRUE(dinput8::FailNext("DirectInput8Create", DIERR_GENERIC));
    EXPECT_FALSE(MakeSystem());
    NiInputSystem::CreateParams kPlain;
    EXPECT_EQ(NiDI8InputSystem::CreateSystem(&kPlain), nullptr);

    // A failed enumeration still gives a system, whose check answers "not run".
    ASSERT_TRUE(dinput8::FailNext("IDirectInput8A::EnumDevices", DIERR_GENERIC));
    NiRefPtr<NiDI8InputSystem> spSystem = MakeSystem();
    ASSERT_TRUE(spSystem);
    EXPECT_EQ(spSystem->GetLastError(), NiInputSystem::NIIERR_DICREATEFAILED);
    EXPECT_EQ(spSystem->CheckEnumerationStatus(), NiInputSystem::NIIERR_ENUM_NOTRUNYET);
}

TEST_F(DI8SystemTest, KeyboardMouseAndNoPad) {
    NiRefPtr<NiDI8InputSystem> spSystem = MakeSystem();
    ASSERT_TRUE(spSystem);
    EXPECT_EQ(spSystem->CheckEnumerationStatus(), 0u);
    EXPECT_EQ(spSystem->CheckEnumerationStatus(), NiInputSystem::NIIERR_ENUM_NOTRUNYET);
    EXPECT_EQ(spSystem->EnumerateDevices(), NiInputSystem::NIIERR_OK); // the flag was cleared

    const DIACTIONFORMATA& kFormat = spSystem->GetActionFormat();
    EXPECT_EQ(kFormat.dwNumActions, 21u);
    EXPECT_EQ(kFormat.dwDataSize, 84u);
    EXPECT_EQ(kFormat.dwBufferSize, 21u);
    EXPECT_EQ(kFormat.lAxisMin, -100);
    EXPECT_STREQ(kFormat.tszActionMap, "NiInput Default");
    EXPECT_STREQ(kFormat.rgoAction[15].lptszActionName, "Pause");
    EXPECT_STREQ(kFormat.rgoAction[16].lptszActionName, "SELECT");
    EXPECT_EQ(kFormat.rgoAction[8].dwSemantic, 0x09004601u);
    EXPECT_FALSE(spSystem->SetActionName(21, "x"));

    NiInputKeyboard* pkKeyboard = spSystem->OpenKeyboard();
    ASSERT_NE(pkKeyboard, nullptr);
    EXPECT_EQ(spSystem->OpenKeyboard(), pkKeyboard);
    EXPECT_EQ(pkKeyboard->GetStatus(), NiInputDevice::STATUS_READY);
    EXPECT_EQ(pkKeyboard->GetDeviceInfo()->GetKind(), NiInputDeviceInfo::KEYBOARD);
    EXPECT_TRUE(pkKeyboard->GetDeviceInfo()->IsInUse());
    EXPECT_GT(pkKeyboard->GetDeviceInfo()->GetButtonCount(), 100u); // its keys
    ASSERT_NE(spSystem->OpenMouse(), nullptr);
    for (std::uint32_t i = 0; i < NiInputSystem::MAX_GAMEPADS; i++) {
        EXPECT_EQ(spSystem->GetGamePad(i), nullptr);
    }
    EXPECT_EQ(spSystem->OpenGamePad(0, 0), nullptr);

    dinput8::SetKey(DIK_LCONTROL, true);
    EXPECT_EQ(spSystem->UpdateAllDevices(), 0u);
    EXPECT_TRUE(pkKeyboard->KeyWasPressed(NiInputKeyboard::KEY_LCONTROL));
    EXPECT_EQ(spSystem->GetMouse()->GetModifiers(), 0x100u);

    // Focus loss: the update answers lost, restoring succeeds once the focus is back.
    dinput8::SetFocus(false);
    EXPECT_EQ(spSystem->UpdateAllDevices(), NiInputSystem::NIIERR_DEVICELOST);
    EXPECT_EQ(spSystem->RestoreDevices(), NiInputSystem::NIIERR_DEVICELOST);
    dinput8::SetFocus(true);
    EXPECT_EQ(spSystem->RestoreDevices(), 0u);
    EXPECT_EQ(spSystem->UpdateAllDevices(), 0u);
}

TEST_F(DI8SystemTest, OpeningFailures) {
    const struct {
        const char* m_pcCall;
        unsigned m_uiSkip;
        std::uint32_t m_uiError;
    } akCases[] = {
        // Enumeration creates the keyboard's and the mouse's devices once each first.
        {"IDirectInput8A::CreateDevice", 2, NiInputSystem::NIIERR_DEVICECREATEFAILED},
        {"IDirectInput8A::EnumDevices", 0, NiInputSystem::NIIERR_DEVICENOTFOUND},
    };
    for (const auto& kCase : akCases) {
        dinput8::ResetInput();
        ASSERT_TRUE(dinput8::FailNext(kCase.m_pcCall, DIERR_GENERIC, kCase.m_uiSkip));
        NiRefPtr<NiDI8InputSystem> spSystem = MakeSystem();
        ASSERT_TRUE(spSystem);
        EXPECT_EQ(spSystem->OpenKeyboard(), nullptr) << kCase.m_pcCall;
        EXPECT_EQ(spSystem->GetLastError(), kCase.m_uiError) << kCase.m_pcCall;
    }
}

TEST_F(DI8SystemTest, ActionMappedPadsFillEightSlotsAndRefuseTheNinth) {
    for (int i = 0; i < 9; i++) {
        dinput8::AttachPad();
    }
    NiRefPtr<NiDI8InputSystem> spSystem = MakeSystem();
    ASSERT_TRUE(spSystem);
    EXPECT_EQ(spSystem->GetLastError(), NiInputSystem::NIIERR_NOFREESLOT);
    for (std::uint32_t i = 0; i < NiInputSystem::MAX_GAMEPADS; i++) {
        NiInputGamePad* pkPad = spSystem->GetGamePad(i);
        ASSERT_NE(pkPad, nullptr) << i;
        EXPECT_EQ(pkPad->GetDeviceInfo()->GetPort(), i);
        EXPECT_EQ(pkPad->GetDeviceInfo()->GetKind(), NiInputDeviceInfo::GAMEPAD);
        EXPECT_EQ(pkPad->GetStatus(), NiInputDevice::STATUS_READY);
        EXPECT_TRUE(pkPad->IsActionMapped());
    }
    EXPECT_EQ(spSystem->OpenGamePad(3, 0), spSystem->GetGamePad(3));
    EXPECT_EQ(spSystem->OpenGamePad(8, 0), spSystem->GetGamePad(0));
    // Eight pads, the keyboard and the mouse.
    EXPECT_EQ(spSystem->GetDeviceInfoCount(), 10u);
}

TEST_F(DI8SystemTest, FailingBuildActionMapMakesNoPad) {
    dinput8::AttachPad();
    ASSERT_TRUE(dinput8::FailNext("IDirectInputDevice8A::BuildActionMap", DIERR_GENERIC));
    NiRefPtr<NiDI8InputSystem> spSystem = MakeSystem();
    ASSERT_TRUE(spSystem);
    EXPECT_EQ(spSystem->GetLastError(), NiInputSystem::NIIERR_MAPFAILED);
    EXPECT_EQ(spSystem->GetGamePad(0), nullptr);
    EXPECT_EQ(spSystem->GetDeviceInfoCount(), 2u); // keyboard and mouse only
}

TEST_F(DI8SystemTest, DuplicateObjectsGiveOneControl) {
    dinput8::PadSpec kPlain;
    dinput8::PadSpec kTwice;
    kTwice.ButtonNames[1] = kTwice.ButtonNames[0];
    dinput8::AttachPad(kPlain);
    dinput8::AttachPad(kTwice);
    NiRefPtr<NiDI8InputSystem> spSystem = MakeSystem();
    ASSERT_TRUE(spSystem);
    NiInputDeviceInfo* pkPlain = spSystem->GetGamePad(0)->GetDeviceInfo();
    NiInputDeviceInfo* pkTwice = spSystem->GetGamePad(1)->GetDeviceInfo();
    EXPECT_EQ(pkTwice->GetButtonCount() + 1, pkPlain->GetButtonCount());
    EXPECT_EQ(pkTwice->GetControlCount() + 1, pkPlain->GetControlCount());
    EXPECT_EQ(pkPlain->GetAxisCount(), pkTwice->GetAxisCount());
    EXPECT_EQ(pkPlain->GetPOVCount(), 1u);
}

TEST_F(DI8SystemTest, ConfigureDevicesSetsThePadMapsAgain) {
    dinput8::AttachPad();
    NiRefPtr<NiDI8InputSystem> spSystem = MakeSystem();
    ASSERT_TRUE(spSystem);
    const unsigned uiBuilds = dinput8::CallCount("IDirectInputDevice8A::BuildActionMap");
    EXPECT_EQ(spSystem->ConfigureDevices(), 0u);
    EXPECT_EQ(dinput8::CallCount("IDirectInput8A::ConfigureDevices"), 1u);
    EXPECT_EQ(dinput8::CallCount("IDirectInputDevice8A::BuildActionMap"), uiBuilds + 1);
    ASSERT_TRUE(dinput8::FailNext("IDirectInput8A::ConfigureDevices", DIERR_GENERIC));
    EXPECT_EQ(spSystem->ConfigureDevices(), 0u);
    EXPECT_EQ(dinput8::CallCount("IDirectInputDevice8A::BuildActionMap"), uiBuilds + 1);
}

} // namespace
