// SDL key events pushed under the dummy video driver and taken by the window layer's pump reach
// both the engine's DirectInput keyboard and the focused window as key messages.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/app/NiDI8InputSystem.h"
#include "engine/app/NiInputKeyboard.h"
#include "platform/dinput8/InputScript.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/Windows.h"

namespace {

// Only the address matters: it serves as a non-null program instance for the window and for
// DirectInput.
int g_iInstance = 0;
constexpr const char* kClassName = "InputEndToEnd";

// Handles nothing itself. The tests look at the messages Pump returns, not at what the window does
// with them.
LRESULT CALLBACK PlainProc(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hWnd, uiMessage, wParam, lParam);
}

// Builds a focused window and an engine input system on top of it. The order matters: the input
// system is given the window's handle, and the keyboard is opened from the system.
class InputEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be in place before SDL starts its video part, which reads the variable then. The
        // dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ResetWin32ForTesting();
        dinput8::ResetInput();
        WNDCLASSA kClass{};
        kClass.lpfnWndProc = PlainProc;
        kClass.lpszClassName = kClassName;
        RegisterClassA(&kClass);
        m_hWnd = CreateWindowExA(0, kClassName, "Input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 640, 480, nullptr, nullptr, &g_iInstance, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        // The key messages go to the focused window, and the devices are opened for foreground
        // use.
        SetFocus(m_hWnd);
        // Takes the messages of creation and focus out of the queue, so that a test sees those of
        // its own keys.
        Pump();

        NiDI8InputSystem::DI8CreateParams kParams;
        kParams.m_hInstance = &g_iInstance;
        kParams.m_hWnd = m_hWnd;
        kParams.m_uiKeyboardFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        kParams.m_uiMouseFlags = NiInputSystem::NONEXCLUSIVE | NiInputSystem::FOREGROUND;
        m_spSystem = NiDI8InputSystem::CreateSystem(&kParams);
        ASSERT_TRUE(m_spSystem);
        m_pkKeyboard = m_spSystem->OpenKeyboard();
        ASSERT_NE(m_pkKeyboard, nullptr);
    }
    void TearDown() override {
        // Released while the window still exists, because its devices were created for that
        // window. The keyboard pointer is not owned here and must not be used after this.
        m_spSystem = nullptr;
        if (m_hWnd != nullptr) {
            DestroyWindow(m_hWnd);
        }
        Pump();
        dinput8::ResetInput();
        ResetWin32ForTesting();
    }

    // Pump
    //   The application's message loop: every waiting message, which runs SDL's queue first.
    static std::vector<MSG> Pump() {
        std::vector<MSG> kSeen;
        MSG kMsg{};
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE)) {
            // Copied before dispatch. TranslateMessage can post character messages, which this
            // same loop then collects too.
            kSeen.push_back(kMsg);
            TranslateMessage(&kMsg);
            DispatchMessageA(&kMsg);
        }
        return kSeen;
    }

    static void PushKey(bool bDown, SDL_Scancode eScancode) {
        SDL_Event kEvent{};
        kEvent.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
        kEvent.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
        // The scancode alone is filled in; the SDL keycode stays 0, so the key has to be
        // recognised by its scancode.
        kEvent.key.keysym.scancode = eScancode;
        ASSERT_EQ(SDL_PushEvent(&kEvent), 1) << SDL_GetError();
    }

    static std::vector<MSG> KeyMessages(const std::vector<MSG>& kSeen, UINT uiMessage) {
        std::vector<MSG> kKeys;
        for (const MSG& kMsg : kSeen) {
            if (kMsg.message == uiMessage) {
                kKeys.push_back(kMsg);
            }
        }
        return kKeys;
    }

    HWND m_hWnd = nullptr;
    NiRefPtr<NiInputSystem> m_spSystem;
    NiInputKeyboard* m_pkKeyboard = nullptr;
};

// One key has three names here: SDL's scancode, the DirectInput code and the Windows virtual key.
// The test pushes the first and expects the other two at their own ends.
TEST_F(InputEndToEnd, PushedKeyReachesTheKeyboardAndTheWindow) {
    struct Case {
        SDL_Scancode m_eScancode;
        std::uint32_t m_uiKey;
        WPARAM m_uiVirtualKey;
    };
    const Case akCases[] = {
        {SDL_SCANCODE_Q, DIK_Q, 'Q'},
        {SDL_SCANCODE_RETURN, DIK_RETURN, VK_RETURN},
        {SDL_SCANCODE_F5, DIK_F5, VK_F5},
        {SDL_SCANCODE_ESCAPE, DIK_ESCAPE, VK_ESCAPE},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(SDL_GetScancodeName(kCase.m_eScancode));
        PushKey(true, kCase.m_eScancode);
        // Pumping comes before the device update: the pump takes the event from SDL, and the
        // update then reads the keyboard's new state.
        const std::vector<MSG> kDown = KeyMessages(Pump(), WM_KEYDOWN);
        ASSERT_EQ(kDown.size(), 1u);
        EXPECT_EQ(kDown[0].wParam, kCase.m_uiVirtualKey);
        EXPECT_EQ(kDown[0].hwnd, m_hWnd);
        ASSERT_EQ(m_spSystem->UpdateAllDevices(), 0u);
        EXPECT_TRUE(m_pkKeyboard->KeyIsDown(kCase.m_uiKey));
        EXPECT_TRUE(m_pkKeyboard->KeyWasPressed(kCase.m_uiKey));

        // The release also leaves the key up for the next case.
        PushKey(false, kCase.m_eScancode);
        const std::vector<MSG> kUp = KeyMessages(Pump(), WM_KEYUP);
        ASSERT_EQ(kUp.size(), 1u);
        EXPECT_EQ(kUp[0].wParam, kCase.m_uiVirtualKey);
        ASSERT_EQ(m_spSystem->UpdateAllDevices(), 0u);
        EXPECT_FALSE(m_pkKeyboard->KeyIsDown(kCase.m_uiKey));
        EXPECT_TRUE(m_pkKeyboard->KeyWasReleased(kCase.m_uiKey));
    }
}

} // namespace
