#include <gtest/gtest.h>

#include <memory>

#include "client/services/Fonts.h"
#include "client/shell/app/KtGameApp.h"
#include "client/shell/app/tests/GameAppTestSupport.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinInputFocus.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/TextTestSupport.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"

namespace {

using InputFocusActivationTest = GameAppTest;

// Activate
//   WM_ACTIVATE with the state, as the main window's procedure hands it to the application.
void Activate(NiApplication& kApp, WORD usState) {
    NiApplication::NiWindowMessage kMessage = {nullptr, WM_ACTIVATE, static_cast<WPARAM>(usState),
                                               0};
    EXPECT_TRUE(kApp.OnWindowMessage(&kMessage));
}

TEST_F(InputFocusActivationTest, ActivationGivesTheFocusedBoxsEditWindowTheFocusBack) {
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    static int s_iInstance = 0;
    NiApplication::ms_hInstance = &s_iInstance;
    const HWND hMain = CreateWindows(spApp.get());
    ASSERT_NE(hMain, nullptr);
    BoxFontScope kFontScope(DefaultBoxFont());
    NiRefPtr<KtFont> spFont = MakeBoxKtFont(kFontScope);
    ASSERT_NE(spFont, nullptr);
    GetFontState().aspFonts[0] = static_cast<KtSlotFont*>(spFont);

    KtWinInput* pkBox = KtWinInput::CreateInputWin(0, 0, 100, 20, nullptr, KtWinInput::kStylePlain,
                                                   16, KtEditCtrl::KEY_ENTER, false, 0, false);
    ASSERT_NE(pkBox, nullptr);
    const HWND hEdit = pkBox->GetEditCtrl()->GetWindow();
    // Without a focused box activation leaves the focus where it is.
    SetFocus(hMain);
    Activate(*spApp, WA_ACTIVE);
    EXPECT_EQ(GetFocus(), hMain);

    pkBox->SetFocus();
    ASSERT_EQ(GetFocus(), hEdit);
    // While the program was in the background the focus went back to the main window.
    SetFocus(hMain);
    Activate(*spApp, WA_INACTIVE);
    EXPECT_EQ(GetFocus(), hMain);
    Activate(*spApp, WA_ACTIVE);
    EXPECT_EQ(GetFocus(), hEdit);
    SetFocus(hMain);
    Activate(*spApp, WA_CLICKACTIVE);
    EXPECT_EQ(GetFocus(), hEdit);

    KtWindowManager::GetInstance().DestroyWindow(pkBox);
    EXPECT_EQ(GetFocusedInputBox(), nullptr);
    GetFontState().aspFonts[0] = nullptr;
}

} // namespace
