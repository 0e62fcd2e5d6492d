#pragma once

// What the edit box tests share: the text-window fixture (box font, window manager) on a
// clean window layer with a main window whose procedure records what it gets, edit controls
// made on it, and keys driven through the layer's queue and pump as the application's
// message pump runs them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/TextWindowTestSupport.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/ClipboardTesting.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/Windows.h"

namespace edittest {

// One message the main window got.
struct MainMessage {
    UINT m_uiMessage;
    WPARAM m_wParam;
};

inline std::vector<MainMessage>& MainLog() {
    static std::vector<MainMessage> s_kLog;
    return s_kLog;
}

inline LRESULT CALLBACK MainProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) {
    MainLog().push_back({uiMsg, wParam});
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

class EditCtrlTest : public textwin::TextWinTest {
protected:
    void SetUp() override {
        textwin::TextWinTest::SetUp();
        ResetWin32ForTesting();
        ResetClipboardForTesting();
        MainLog().clear();
        WNDCLASSA kClass{};
        kClass.lpfnWndProc = &MainProc;
        kClass.hInstance = GetModuleHandleA(nullptr);
        kClass.lpszClassName = "Zorvik Edit Test Main";
        ASSERT_NE(RegisterClassA(&kClass), 0);
        m_hMain = CreateWindowExA(0, kClass.lpszClassName, "ZorvikOnline", WS_POPUP | WS_VISIBLE, 0,
                                  0, 800, 600, nullptr, nullptr, kClass.hInstance, nullptr);
        ASSERT_NE(m_hMain, nullptr);
        MainLog().clear();
    }

    void TearDown() override {
        m_kControls.clear();
        textwin::TextWinTest::TearDown();
        ResetClipboardForTesting();
        ResetWin32ForTesting();
        MainLog().clear();
    }

    // Make
    //   An edit control on the main window (kept until TearDown); null when creation fails.
    KtEditCtrl* Make(DWORD dwStyle, std::uint32_t uiKeyFlags, std::uint32_t uiMaxLength,
                     bool bClear = false, const RECT* pkRect = nullptr) {
        KtEditCtrlPtr spCtrl = KtEditCtrl::CreateEditCtrl(
            GetModuleHandleA(nullptr), m_hMain, WS_CHILD | WS_VISIBLE | dwStyle, uiKeyFlags,
            uiMaxLength, bClear, pkRect, nullptr);
        if (spCtrl) {
            m_kControls.push_back(spCtrl);
        }
        return spCtrl;
    }

    // Pump
    //   Runs the layer's queue dry as the application's pump does.
    static void Pump() {
        MSG kMsg{};
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&kMsg);
            DispatchMessageA(&kMsg);
        }
    }

    // KeyDown / KeyUp
    //   The key's message posted to the window and pumped (the pump adds the control
    //   character a key down makes).
    static void KeyDown(HWND hWnd, int iKey) {
        PostMessageA(hWnd, WM_KEYDOWN, static_cast<WPARAM>(iKey), 1);
        Pump();
    }
    static void KeyUp(HWND hWnd, int iKey) {
        PostMessageA(hWnd, WM_KEYUP, static_cast<WPARAM>(iKey), 0xC0000001);
        Pump();
    }

    // Type
    //   Each byte as a key press: key down (the letter's key), its character, key up.
    static void Type(HWND hWnd, const char* pcBytes) {
        for (const char* pc = pcBytes; *pc != '\0'; ++pc) {
            const unsigned char ucByte = static_cast<unsigned char>(*pc);
            const int iKey = (ucByte >= 'a' && ucByte <= 'z') ? ucByte - 'a' + 'A' : 'A';
            KeyDown(hWnd, iKey);
            PostMessageA(hWnd, WM_CHAR, ucByte, 1);
            Pump();
            KeyUp(hWnd, iKey);
        }
    }

    // Press
    //   A key with no character of its own: down, then up.
    static void Press(HWND hWnd, int iKey) {
        KeyDown(hWnd, iKey);
        KeyUp(hWnd, iKey);
    }

    static std::string WindowText(HWND hWnd) {
        char acBuffer[2048] = {};
        GetWindowTextA(hWnd, acBuffer, sizeof(acBuffer));
        return acBuffer;
    }

    static void Deliver() { KtWindowManager::GetInstance().DispatchPostedMessages(); }

    static std::uint32_t Waiting() {
        return KtWindowManager::GetInstance().GetMessageQueue().GetCount();
    }

    HWND m_hMain = nullptr;
    std::vector<KtEditCtrlPtr> m_kControls;
};

} // namespace edittest
