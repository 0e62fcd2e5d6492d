/*
 * Builds the application's main window, render window and status bar through NiAppWindow and
 * checks their sizes, styles and contents with plain Win32 calls. The tests register the window
 * class first and then let a TestApp own the NiAppWindow, whose Create makes the windows. Later
 * sizes reach it through NiApplication's window procedure. The last test follows a quit request
 * through the message loop until the queue is empty.
 */
#include "engine/app/NiAppWindow.h"

#include <gtest/gtest.h>

#include "engine/app/tests/AppTestSupport.h"

using app_test::AppTest;
using app_test::TestApp;

namespace {

// RegisterAppClass
//   The class both windows belong to, served by the application's procedure.
void RegisterAppClass() {
    WNDCLASSA kClass{};
    kClass.style = CS_HREDRAW | CS_VREDRAW;
    kClass.lpfnWndProc = NiApplication::WndProc;
    kClass.lpszClassName = NiAppWindow::WINDOW_CLASS_NAME;
    RegisterClassA(&kClass);
}

// ClientWidth / ClientHeight
//   A window's client size.
LONG ClientWidth(HWND hWnd) {
    RECT kRect{};
    GetClientRect(hWnd, &kRect);
    return kRect.right - kRect.left;
}
LONG ClientHeight(HWND hWnd) {
    RECT kRect{};
    GetClientRect(hWnd, &kRect);
    return kRect.bottom - kRect.top;
}

} // namespace

TEST_F(AppTest, WindowsTakeTheRenderSizeAsClientArea) {
    RegisterAppClass();
    TestApp kApp("Windows");
    NiAppWindow* pkWindow = kApp.GetAppWindow();
    HWND hWnd = pkWindow->Create(SW_SHOWDEFAULT, nullptr);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(hWnd, pkWindow->GetWindowReference());
    HWND hRender = pkWindow->GetRenderWindowReference();
    ASSERT_NE(hRender, nullptr);
    EXPECT_EQ(GetParent(hRender), hWnd);
    // The requested 1024 by 768 is the client area; the caption and borders are added around it.
    EXPECT_EQ(ClientWidth(hWnd), 1024);
    EXPECT_EQ(ClientHeight(hWnd), 768);
    EXPECT_EQ(ClientWidth(hRender), 1024);
    EXPECT_EQ(ClientHeight(hRender), 768);
    // The mask includes WS_THICKFRAME but the expected value does not, so this also checks that
    // the window has no sizing border.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE)) &
                  (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME),
              static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_TRUE(IsWindowVisible(hRender));
    char acTitle[64] = {};
    GetWindowTextA(hWnd, acTitle, sizeof(acTitle));
    EXPECT_STREQ(acTitle, "Windows");
    EXPECT_EQ(pkWindow->GetStatusWindowReference(), nullptr);
}

TEST_F(AppTest, ResizeSplitsThreePanesAcrossTheClientWidth) {
    RegisterAppClass();
    TestApp kApp("Panes", 3);
    NiAppWindow* pkWindow = kApp.GetAppWindow();
    HWND hWnd = pkWindow->Create(SW_SHOWDEFAULT, nullptr);
    ASSERT_NE(hWnd, nullptr);
    HWND hStatus = pkWindow->GetStatusWindowReference();
    ASSERT_NE(hStatus, nullptr);
    EXPECT_TRUE(pkWindow->GetStatusPanesVisible());

    // Make the main window's client area 1,000 pixels wide.
    RECT kFrame = {0, 0, 1000, 800};
    AdjustWindowRect(&kFrame, pkWindow->GetWindowStyle(), FALSE);
    MoveWindow(hWnd, 0, 0, kFrame.right - kFrame.left, kFrame.bottom - kFrame.top, TRUE);
    ASSERT_EQ(ClientWidth(hWnd), 1000);
    // Handed straight to the procedure with the client size packed in, so the layout is run for
    // exactly 1000 by 800.
    NiApplication::WndProc(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(1000, 800));

    // Room for four edges although three are expected; the returned count shows that no further
    // part exists.
    int aiEnds[4] = {};
    ASSERT_EQ(SendMessageA(hStatus, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(aiEnds)), 3);
    // The values are right edges, not widths: 1000 / 3 = 333, 2000 / 3 = 666 and 3000 / 3 = 1000.
    // Adding up rounded widths would end at 999 and leave a pixel over.
    EXPECT_EQ(aiEnds[0], 333);
    EXPECT_EQ(aiEnds[1], 666);
    EXPECT_EQ(aiEnds[2], 1000);
    EXPECT_EQ(pkWindow->GetParentWidth(), 1000u);
    EXPECT_EQ(pkWindow->GetParentHeight(), 800u);

    // The render window fills the client area above the bar.
    RECT kBar{};
    GetWindowRect(hStatus, &kBar);
    // Measured instead of assumed, as the bar chooses its height. A bar of 20 pixels would leave
    // 780 for the render window.
    const LONG iBar = kBar.bottom - kBar.top;
    EXPECT_GT(iBar, 0);
    EXPECT_EQ(pkWindow->GetWidth(), 1000u);
    EXPECT_EQ(pkWindow->GetHeight(), static_cast<std::uint32_t>(800 - iBar));

    // Status texts reach their pane; a pane past the count is dropped.
    pkWindow->SetStatusText(1, "fps: 60.0");
    // With three panes the valid indices are 0 to 2.
    pkWindow->SetStatusText(3, "dropped");
    char acText[32] = {};
    SendMessageA(hStatus, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(acText));
    EXPECT_STREQ(acText, "fps: 60.0");

    // Hiding the bar gives its height back to the main window.
    RECT kBefore{};
    GetWindowRect(hWnd, &kBefore);
    pkWindow->HideStatusBar();
    RECT kAfter{};
    GetWindowRect(hWnd, &kAfter);
    EXPECT_EQ((kBefore.bottom - kBefore.top) - (kAfter.bottom - kAfter.top), iBar);
    // The bar is destroyed, not merely made invisible, so its handle must not be used after this.
    EXPECT_FALSE(IsWindow(hStatus));
    EXPECT_FALSE(pkWindow->GetStatusPanesVisible());
}

TEST_F(AppTest, FullscreenWindowsGetNoStatusBar) {
    RegisterAppClass();
    // The depth of 32 makes the application fullscreen; the three panes asked for then come to
    // nothing.
    TestApp kApp("Full", 3, 32);
    NiAppWindow* pkWindow = kApp.GetAppWindow();
    HWND hWnd = pkWindow->Create(SW_SHOWDEFAULT, nullptr);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(pkWindow->GetNumStatusPanes(), 0u);
    EXPECT_EQ(pkWindow->GetStatusWindowReference(), nullptr);
    EXPECT_NE(static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE)) & WS_POPUP, 0u);
    EXPECT_FALSE(IsWindowVisible(pkWindow->GetRenderWindowReference()));
    // There is no status window to receive the text, and the call must cope with that.
    pkWindow->SetStatusText(0, "dropped");
}

TEST_F(AppTest, DestroyingTheMainWindowQuitsTheLoop) {
    RegisterAppClass();
    TestApp kApp("Quit");
    HWND hWnd = kApp.GetAppWindow()->Create(SW_SHOWDEFAULT, nullptr);
    ASSERT_NE(hWnd, nullptr);
    // Requested before the loop runs, so the loop finds the quit already waiting and can return.
    kApp.RequestQuit();
    // WM_DESTROY is dispatched, posts WM_QUIT, and the loop ends.
    kApp.MainLoop();
    MSG kMessage;
    EXPECT_FALSE(PeekMessageA(&kMessage, nullptr, 0, 0, PM_REMOVE));
    // Without an application the procedure is the default one.
    EXPECT_EQ(NiApplication::ms_pkApplication, &kApp);
}
