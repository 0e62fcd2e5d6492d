// The DirectInput 8 system on scripted devices: creation, enumeration of the keyboard, the
// mouse and action-mapped pads, the enumeration check, restoring and configuration.

#include <gtest/gtest.h>

#include "engine/app/NiDI8InputSystem.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/dinput8/InputScript.h"

namespace {

// Only the addresses of these two ints are used: they stand for the instance and window handles,
// which are opaque pointers here. ConfigureDevices later has to hand the same window address to
// the screen, and a test compares the two.
int g_iInstance = 0;
int g_iWindow = 0;

// MakeSystem
//   A system created as the application creates it; null when creation fails.
NiRefPtr<NiDI8InputSystem> MakeSystem(bool bWindow = true, NiRenderer* pkRenderer = nullptr) {
    NiDI8InputSystem::DI8CreateParams kParams;
    kParams.m_hInstance = &g_iInstance;
    // A null window is the one difference between the two variants, so a failure with bWindow
    // false can be put down to the missing window.
    kParams.m_hWnd = bWindow ? &g_iWindow : nullptr;
    kParams.m_uiKeyboardFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
    kParams.m_uiMouseFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
    // Slot 15 gets its own name while the slots after it are left alone. A test reads both back:
    // action 15 is "Pause" and action 16 still has the default "SELECT".
    kParams.m_apcActionNames[15] = "Pause";
    kParams.m_spRenderer = pkRenderer;
    NiRefPtr<NiInputSystem> spSystem = NiDI8InputSystem::CreateSystem(&kParams);
    // CreateSystem answers the base type, so the result is cast back by its type record. A failed
    // creation stays null through the cast, which the creation test relies on.
    return NiRefPtr<NiDI8InputSystem>(NiDynamicCast<NiDI8InputSystem>(spSystem));
}

// The scripted devices, armed failures and call counts are global to the dinput8 layer, so the
// fixture resets them on both sides of a test. Without that, a pad attached by one test would show
// up in the next one's enumeration.
class DI8SystemTest : public ::testing::Test {
protected:
    void SetUp() override { dinput8::ResetInput(); }
    void TearDown() override { dinput8::ResetInput(); }
};

// Separates failures that give no system (no window, no DirectInput, wrong parameter type) from a
// failed enumeration, which gives a usable system and leaves its error in GetLastError.
TEST_F(DI8SystemTest, CreationNeedsWindowAndDirectInput) {
    EXPECT_FALSE(MakeSystem(false));
    // An armed failure is used up by the call it hits, so the system made further down gets its
    // DirectInput object normally. The ASSERT matters because an unarmed failure would let the
    // next creation succeed.
    ASSERT_TRUE(dinput8::FailNext("DirectInput8Create", DIERR_GENERIC));
    EXPECT_FALSE(MakeSystem());
    // The base parameter type lacks the DirectInput fields, and CreateSystem answers null for it.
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
    // Creation has already run the enumeration, so the first check answers 0 and uses up that
    // result. The second check finds nothing to report until EnumerateDevices runs again.
    EXPECT_EQ(spSystem->CheckEnumerationStatus(), 0u);
    EXPECT_EQ(spSystem->CheckEnumerationStatus(), NiInputSystem::NIIERR_ENUM_NOTRUNYET);
    EXPECT_EQ(spSystem->EnumerateDevices(), NiInputSystem::NIIERR_OK); // the flag was cleared

    const DIACTIONFORMATA& kFormat = spSystem->GetActionFormat();
    // The sizes follow from the action count: 21 actions of 4 bytes each give 84 bytes of data,
    // and the buffer holds 21 entries. Valid action indices are therefore 0 to 20, which is why
    // naming action 21 is refused below.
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
    // Opening again hands back the keyboard that is already open instead of creating a second
    // device.
    EXPECT_EQ(spSystem->OpenKeyboard(), pkKeyboard);
    EXPECT_EQ(pkKeyboard->GetStatus(), NiInputDevice::STATUS_READY);
    EXPECT_EQ(pkKeyboard->GetDeviceInfo()->GetKind(), NiInputDeviceInfo::KEYBOARD);
    EXPECT_TRUE(pkKeyboard->GetDeviceInfo()->IsInUse());
    EXPECT_GT(pkKeyboard->GetDeviceInfo()->GetButtonCount(), 100u); // its keys
    ASSERT_NE(spSystem->OpenMouse(), nullptr);
    // With no pad attached the slots stay null, and OpenGamePad cannot fill one on demand.
    for (std::uint32_t i = 0; i < NiInputSystem::MAX_GAMEPADS; i++) {
        EXPECT_EQ(spSystem->GetGamePad(i), nullptr);
    }
    EXPECT_EQ(spSystem->OpenGamePad(0, 0), nullptr);

    // One update has to carry the key to two places: the keyboard's pressed state and the
    // modifiers the mouse reports. The mouse was opened above, so it takes part in this update.
    dinput8::SetKey(DIK_LCONTROL, true);
    EXPECT_EQ(spSystem->UpdateAllDevices(), 0u);
    EXPECT_TRUE(pkKeyboard->KeyWasPressed(NiInputKeyboard::KEY_LCONTROL));
    EXPECT_EQ(spSystem->GetMouse()->GetModifiers(), 0x100u);

    // Focus loss: the update answers lost, restoring succeeds once the focus is back.
    dinput8::SetFocus(false);
    EXPECT_EQ(spSystem->UpdateAllDevices(), NiInputSystem::NIIERR_DEVICELOST);
    // Restoring while the focus is still away must fail too; only the attempt after SetFocus(true)
    // gets the devices back.
    EXPECT_EQ(spSystem->RestoreDevices(), NiInputSystem::NIIERR_DEVICELOST);
    dinput8::SetFocus(true);
    EXPECT_EQ(spSystem->RestoreDevices(), 0u);
    EXPECT_EQ(spSystem->UpdateAllDevices(), 0u);
}

// Both cases end with a null keyboard but for different reasons. With a skip of 2, CreateDevice
// calls one and two pass during enumeration and the third, made by OpenKeyboard, fails. With
// EnumDevices failing, the keyboard was never recorded, so there is nothing to open.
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
        // The fixture resets only around the whole test, so each case clears the script itself
        // before arming its own failure.
        dinput8::ResetInput();
        ASSERT_TRUE(dinput8::FailNext(kCase.m_pcCall, DIERR_GENERIC, kCase.m_uiSkip));
        NiRefPtr<NiDI8InputSystem> spSystem = MakeSystem();
        // Neither failure prevents creation; the error appears when the keyboard is opened.
        ASSERT_TRUE(spSystem);
        EXPECT_EQ(spSystem->OpenKeyboard(), nullptr) << kCase.m_pcCall;
        EXPECT_EQ(spSystem->GetLastError(), kCase.m_uiError) << kCase.m_pcCall;
    }
}

// The ninth pad leaves an error behind but does not disturb the eight already placed, and the
// system is still created.
TEST_F(DI8SystemTest, ActionMappedPadsFillEightSlotsAndRefuseTheNinth) {
    for (int i = 0; i < 9; i++) {
        dinput8::AttachPad();
    }
    // Pads get their slots during the enumeration that creation runs, so they have to be attached
    // before this call.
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
    // A filled slot answers its existing pad. Port 8 is one past the last slot, 7, and answers the
    // pad in slot 0 instead of null.
    EXPECT_EQ(spSystem->OpenGamePad(3, 0), spSystem->GetGamePad(3));
    EXPECT_EQ(spSystem->OpenGamePad(8, 0), spSystem->GetGamePad(0));
    // Eight pads, the keyboard and the mouse.
    EXPECT_EQ(spSystem->GetDeviceInfoCount(), 10u);
}

TEST_F(DI8SystemTest, FailingBuildActionMapMakesNoPad) {
    dinput8::AttachPad();
    // The failure is armed before creation because the pad's action map is built while creation
    // enumerates. A pad that cannot be mapped gets neither a slot nor a device info.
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
    // Button 1 takes the name of button 0, so the second pad reports two objects that look the
    // same and they must collapse into one control.
    kTwice.ButtonNames[1] = kTwice.ButtonNames[0];
    dinput8::AttachPad(kPlain);
    dinput8::AttachPad(kTwice);
    NiRefPtr<NiDI8InputSystem> spSystem = MakeSystem();
    ASSERT_TRUE(spSystem);
    NiInputDeviceInfo* pkPlain = spSystem->GetGamePad(0)->GetDeviceInfo();
    NiInputDeviceInfo* pkTwice = spSystem->GetGamePad(1)->GetDeviceInfo();
    // If the plain pad has N buttons, the other has N - 1, and its control total drops by the same
    // one. The axes are untouched.
    EXPECT_EQ(pkTwice->GetButtonCount() + 1, pkPlain->GetButtonCount());
    EXPECT_EQ(pkTwice->GetControlCount() + 1, pkPlain->GetControlCount());
    EXPECT_EQ(pkPlain->GetAxisCount(), pkTwice->GetAxisCount());
    EXPECT_EQ(pkPlain->GetPOVCount(), 1u);
}

TEST_F(DI8SystemTest, ConfigureDevicesSetsThePadMapsAgain) {
    dinput8::AttachPad();
    NiRefPtr<NiDI8InputSystem> spSystem = MakeSystem();
    ASSERT_TRUE(spSystem);
    // Creation has already built the map once for the pad, so the count is taken here and later
    // compared as a difference. One pad means exactly one more build for each screen that
    // succeeds.
    const unsigned uiBuilds = dinput8::CallCount("IDirectInputDevice8A::BuildActionMap");
    EXPECT_EQ(spSystem->ConfigureDevices(), 0u);
    EXPECT_EQ(dinput8::CallCount("IDirectInput8A::ConfigureDevices"), 1u);
    EXPECT_EQ(dinput8::CallCount("IDirectInputDevice8A::BuildActionMap"), uiBuilds + 1);
    ASSERT_TRUE(dinput8::FailNext("IDirectInput8A::ConfigureDevices", DIERR_GENERIC));
    // A refused screen is not reported as an error, and since no mapping changed the build count
    // stays at uiBuilds + 1.
    EXPECT_EQ(spSystem->ConfigureDevices(), 0u);
    EXPECT_EQ(dinput8::CallCount("IDirectInputDevice8A::BuildActionMap"), uiBuilds + 1);
}

TEST_F(DI8SystemTest, TypeRecordsNameTheClassesAndTheirParents) {
    struct Case {
        const NiTypeRecord* pkRecord;
        const char* pcName;
        const NiTypeRecord* pkParent;
    };
    const Case akCases[] = {
        {NiInputSystem::GetStaticTypeRecord(), "NiInputSystem", nullptr},
        {NiDI8InputSystem::GetStaticTypeRecord(), "NiDI8InputSystem",
         NiInputSystem::GetStaticTypeRecord()},
        {NiInputSystem::CreateParams::GetStaticTypeRecord(), "NiInputSystem::CreateParams",
         nullptr},
        {NiDI8InputSystem::DI8CreateParams::GetStaticTypeRecord(),
         "NiDI8InputSystem::DI8CreateParams", NiInputSystem::CreateParams::GetStaticTypeRecord()},
        {NiInputDevice::GetStaticTypeRecord(), "NiInputDevice", nullptr},
        {NiInputKeyboard::GetStaticTypeRecord(), "NiInputKeyboard",
         NiInputDevice::GetStaticTypeRecord()},
        {NiInputDI8Keyboard::GetStaticTypeRecord(), "NiInputDI8Keyboard",
         NiInputKeyboard::GetStaticTypeRecord()},
        {NiInputMouse::GetStaticTypeRecord(), "NiInputMouse", NiInputDevice::GetStaticTypeRecord()},
        {NiInputDI8Mouse::GetStaticTypeRecord(), "NiInputDI8Mouse",
         NiInputMouse::GetStaticTypeRecord()},
        {NiInputGamePad::GetStaticTypeRecord(), "NiInputGamePad",
         NiInputDevice::GetStaticTypeRecord()},
        {NiInputDI8GamePad::GetStaticTypeRecord(), "NiInputDI8GamePad",
         NiInputGamePad::GetStaticTypeRecord()},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        EXPECT_STREQ(kCase.pkRecord->GetName(), kCase.pcName);
        // Parents are compared by address, so each class must keep a single record. The root types
        // answer null.
        EXPECT_EQ(kCase.pkRecord->GetParent(), kCase.pkParent);
    }

    // The opened devices answer their DirectInput classes' records.
    dinput8::AttachPad();
    NiRefPtr<NiDI8InputSystem> spSystem = MakeSystem();
    ASSERT_TRUE(spSystem);
    // The exact check demands the DirectInput class itself, whereas the cast to NiInputGamePad
    // below also accepts a derived class.
    EXPECT_TRUE(
        NiIsExactKindOf(NiInputDI8Keyboard::GetStaticTypeRecord(), spSystem->OpenKeyboard()));
    EXPECT_TRUE(NiIsExactKindOf(NiInputDI8Mouse::GetStaticTypeRecord(), spSystem->OpenMouse()));
    EXPECT_TRUE(NiIsExactKindOf(NiInputDI8GamePad::GetStaticTypeRecord(), spSystem->GetGamePad(0)));
    EXPECT_NE(NiDynamicCast<NiInputGamePad>(spSystem->GetGamePad(0)), nullptr);
    // The keyboard is first widened to NiInputDevice so that the cast must decide from the
    // object's record at run time. Keyboard and mouse share that base only, so the answer is null.
    EXPECT_EQ(NiDynamicCast<NiInputMouse>(static_cast<NiInputDevice*>(spSystem->OpenKeyboard())),
              nullptr);
}

// The configuration screen over a renderer: the Direct3D 9 layer and the input both start
// fresh, and the screen records the renderer's presentation while it shows.
class DI8ConfigureTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        // The renderer layer comes up before the input, and TearDown undoes them in the opposite
        // order.
        EnumerationTest::SetUp();
        dinput8::ResetInput();
    }
    void TearDown() override {
        dinput8::ResetInput();
        EnumerationTest::TearDown();
    }

    // Carries the system into the screen callback and the observations out again. The system
    // pointer is borrowed, so the test must keep the system alive while the screen can run.
    struct Seen {
        NiDI8InputSystem* pkSystem = nullptr;
        int iShown = 0;
        bool bWindowed = false;
        std::uint32_t uiWidth = 0;
        std::uint32_t uiHeight = 0;
        DWORD dwFormats = 0;
        HWND hWnd = nullptr;
    };

    // Runs inside ConfigureDevices. The presentation has to be read here because the full-screen
    // settings are back by the time that call returns. It needs a system made with a renderer.
    static void Screen(const DICONFIGUREDEVICESPARAMSA& kParams, void* pvData) {
        Seen& kSeen = *static_cast<Seen*>(pvData);
        const D3DPRESENT_PARAMETERS* pkPresent = kSeen.pkSystem->GetOnscreenPresentParams();
        kSeen.iShown++;
        kSeen.bWindowed = pkPresent->Windowed != FALSE;
        kSeen.uiWidth = pkPresent->BackBufferWidth;
        kSeen.uiHeight = pkPresent->BackBufferHeight;
        kSeen.dwFormats = kParams.dwcFormats;
        kSeen.hWnd = kParams.hwnd;
    }

    static NiDX9RendererPtr MakeRenderer(std::uint32_t uiFlags) {
        return NiDX9Renderer::Create(1024, 768, uiFlags, &g_iWindow, &g_iWindow, 0,
                                     NiDX9Renderer::DEVDESC_PURE, 0, 0, 0, 0, 0, 1, 0);
    }
};

TEST_F(DI8ConfigureTest, FullScreenBecomesAWindowWhileTheScreenShows) {
    NiDX9RendererPtr spRenderer = MakeRenderer(NiDX9Renderer::USE_FULLSCREEN);
    ASSERT_TRUE(spRenderer) << NiDX9Renderer::GetLastErrorString();
    NiRefPtr<NiDI8InputSystem> spSystem = MakeSystem(true, spRenderer);
    ASSERT_TRUE(spSystem);
    ASSERT_NE(spSystem->GetOnscreenPresentParams(), nullptr);
    EXPECT_FALSE(spSystem->GetOnscreenPresentParams()->Windowed);

    Seen kSeen;
    kSeen.pkSystem = spSystem;
    dinput8::SetConfigureScreen(Screen, &kSeen);
    EXPECT_EQ(spSystem->ConfigureDevices(), 0u);
    EXPECT_EQ(kSeen.iShown, 1);
    EXPECT_TRUE(kSeen.bWindowed);
    EXPECT_EQ(kSeen.uiWidth, 640u);
    EXPECT_EQ(kSeen.uiHeight, 480u);
    EXPECT_EQ(kSeen.dwFormats, 1u);
    EXPECT_EQ(kSeen.hWnd, static_cast<HWND>(&g_iWindow));

    const D3DPRESENT_PARAMETERS& kAfter = *spSystem->GetOnscreenPresentParams();
    EXPECT_FALSE(kAfter.Windowed);
    EXPECT_EQ(kAfter.BackBufferWidth, 1024u);
    EXPECT_EQ(kAfter.BackBufferHeight, 768u);
    EXPECT_EQ(spRenderer->GetDefaultRenderTargetGroup()->GetWidth(0), 1024u);
    // One reset goes to the 640 x 480 window and one returns to 1024 x 768 full screen, hence 2.
    EXPECT_EQ(spRenderer->GetResetCounter(), 2u);

    // A refused screen still gives the renderer back its size.
    ASSERT_TRUE(dinput8::FailNext("IDirectInput8A::ConfigureDevices", DIERR_GENERIC));
    EXPECT_EQ(spSystem->ConfigureDevices(), 0u);
    EXPECT_FALSE(spSystem->GetOnscreenPresentParams()->Windowed);
    EXPECT_EQ(spSystem->GetOnscreenPresentParams()->BackBufferWidth, 1024u);
    // Lets the system go while spRenderer still holds the renderer. kSeen.pkSystem points to
    // nothing valid from here on.
    spSystem = nullptr;
}

TEST_F(DI8ConfigureTest, AWindowStaysAsItIs) {
    NiDX9RendererPtr spRenderer = MakeRenderer(0);
    ASSERT_TRUE(spRenderer) << NiDX9Renderer::GetLastErrorString();
    NiRefPtr<NiDI8InputSystem> spSystem = MakeSystem(true, spRenderer);
    ASSERT_TRUE(spSystem);
    Seen kSeen;
    kSeen.pkSystem = spSystem;
    dinput8::SetConfigureScreen(Screen, &kSeen);
    EXPECT_EQ(spSystem->ConfigureDevices(), 0u);
    EXPECT_EQ(kSeen.iShown, 1);
    EXPECT_TRUE(kSeen.bWindowed);
    EXPECT_EQ(kSeen.uiWidth, 1024u);
    // A renderer that is already windowed needs no switch, so the screen sees the full 1024 width
    // and the device is not reset at all.
    EXPECT_EQ(spRenderer->GetResetCounter(), 0u);
    spSystem = nullptr;
}

} // namespace
