/*
 * Starts an input-method composition with the focus first on the main window, then on the input
 * window, and checks that the application cancels it. Injected messages are pumped through the
 * real window procedure, and the recorded input-method notifications show how it answered. Both
 * passes share that record and the message queue, so each pass empties them first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/shell/app/tests/StartupTestSupport.h"
#include "platform/win32/Imm.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/Windows.h"

namespace {

constexpr const char* kGa = "\xEA\xB0\x80"; // U+AC00

class ImeCancelTest : public StartupTest {
protected:
    // Delivers the waiting input-method messages through the application's window procedure
    // and answers them in order.
    std::vector<UINT> PumpImeMessages() {
        std::vector<UINT> kSeen;
        MSG kMsg{};
        // The filter's two ends also let WM_IME_ENDCOMPOSITION through, since its value lies
        // between them. A message posted during dispatch is picked up by the next turn of the
        // loop.
        while (
            PeekMessageA(&kMsg, nullptr, WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, PM_REMOVE)) {
            kSeen.push_back(kMsg.message);
            DispatchMessageA(&kMsg);
        }
        return kSeen;
    }
};

TEST_F(ImeCancelTest, AStartOfCompositionOnTheMainWindowIsCancelledByTheGame) {
    SetClock(100.0);
    ASSERT_TRUE(StartApplication());
    const HWND hMain = App()->GetAppWindow()->GetWindowReference();
    EXPECT_EQ(App()->GetImeHelper().GetContext(), ImmGetContext(KtGameApp::ms_hInputWindow));
    for (const HWND hFocus : {hMain, KtGameApp::ms_hInputWindow}) {
        SetFocus(hFocus);
        // Pumped before the record is cleared, so that notifications caused by leftover messages
        // are wiped too.
        PumpImeMessages();
        ClearImmNotifications();
        ASSERT_TRUE(InjectImeComposition(kGa));
        // Start, composition, then the end the cancel posts.
        EXPECT_EQ(PumpImeMessages(), (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION,
                                                        WM_IME_ENDCOMPOSITION}));
        ASSERT_EQ(GetImmNotificationCount(), 2u);
        EXPECT_EQ(GetImmNotification(0).hIMC, ImmGetContext(hMain));
        EXPECT_EQ(GetImmNotification(0).dwAction, NI_COMPOSITIONSTR);
        EXPECT_EQ(GetImmNotification(0).dwIndex, CPS_CANCEL);
        EXPECT_EQ(GetImmNotification(1).dwAction, NI_CLOSECANDIDATE);
        // The cancelled syllable never reaches the game as characters.
        EXPECT_FALSE(InjectImeCommit(kGa));
        MSG kMsg{};
        EXPECT_FALSE(PeekMessageA(&kMsg, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE));
    }
}

} // namespace
