#pragma once

// What the text input boxes' tests share: the window manager's fixture with an application
// whose main window parents the edit windows, the box font in font slot 0 (16 pixels: blank 4,
// ASCII 8, 'W' 12, Hangul 16 wide), a clock driven by hand, and the typing of keys into the
// focused box's edit window with the posted window messages delivered.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "client/services/Fonts.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinInputFocus.h"
#include "client/ui/tests/AppWindowTestSupport.h"
#include "client/ui/tests/TextTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "engine/app/NiAppClock.h"
#include "engine/app/NiAppWindow.h"
#include "engine/app/NiApplication.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"

namespace inputtest {

// The hand-driven clock, in seconds.
inline double g_dNow = 0.0;

inline double ManualClock() {
    return g_dNow;
}

class InputBoxTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        ResetWin32ForTesting();
        wmtest::WindowManagerTest::SetUp();
        ASSERT_TRUE(m_kFontScope.IsAdded());
        m_spFont = MakeBoxKtFont(m_kFontScope);
        ASSERT_NE(m_spFont, nullptr);
        m_spFont->SetNominalSize(m_kFontScope.Desc().PixelSize);
        GetFontState().aspFonts[0] = static_cast<KtSlotFont*>(m_spFont);
        m_spApp = apptest::MakeTestApp("Input", 1024, 768, m_hMain);
        ASSERT_NE(m_hMain, nullptr);
        g_dNow = 10.0;
        m_pfnPreviousClock = NiSetAppClock(&ManualClock);
    }

    void TearDown() override {
        // The boxes go before the font and the main window they use.
        Manager().Shutdown();
        SetFocusedInputBox(nullptr);
        NiSetAppClock(m_pfnPreviousClock);
        GetFontState().aspFonts[0] = nullptr;
        m_spFont = nullptr;
        apptest::CloseTestApp(m_spApp);
        wmtest::WindowManagerTest::TearDown();
        ResetWin32ForTesting();
    }

    // Box
    //   An input box made by the factory in pkParent at (10, 20), uiWidth x 20, of the style,
    //   maximum length 32, Enter reported, not cleared after commit, font slot 0.
    static KtWinInput* Box(KtWin* pkParent, DWORD dwStyle = KtWinInput::kStylePlain,
                           std::uint32_t uiWidth = 120, bool bClickToFocus = false) {
        return KtWinInput::CreateInputWin(10, 20, uiWidth, 20, pkParent, dwStyle, 32,
                                          KtEditCtrl::KEY_ENTER, false, 0, bClickToFocus);
    }

    // EditWindow
    //   The box's edit window; null without one.
    static HWND EditWindow(const KtWinInput* pkBox) {
        return pkBox->GetEditCtrl() != nullptr ? pkBox->GetEditCtrl()->GetWindow() : nullptr;
    }

    // Deliver
    //   Delivers the posted window messages until none waits (at most 8 rounds).
    static void Deliver() {
        for (int i = 0; i < 8 && !Manager().GetMessageQueue().IsEmpty(); i++) {
            Manager().DispatchPostedMessages();
        }
    }

    // PressKey
    //   A key down and up of the virtual key at the edit window, then the messages delivered.
    static void PressKey(HWND hEdit, WPARAM uiKey) {
        SendMessageA(hEdit, WM_KEYDOWN, uiKey, 0);
        SendMessageA(hEdit, WM_KEYUP, uiKey, 0);
        Deliver();
    }

    // Now
    //   The hand-driven clock as the frame time.
    static float Now() { return static_cast<float>(NiAppSeconds()); }

    BoxFontScope m_kFontScope{DefaultBoxFont()};
    NiRefPtr<KtFont> m_spFont;
    std::unique_ptr<NiApplication> m_spApp;
    HWND m_hMain = nullptr;
    NiAppClockFunction m_pfnPreviousClock = nullptr;
};

} // namespace inputtest
