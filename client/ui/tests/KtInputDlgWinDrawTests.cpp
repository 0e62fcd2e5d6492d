// The name-input dialog as a player sees it: made from the sample data's
// "Game\AddFriendList.nif" with the box font in font slot 0, centred on the screen, a short
// name typed into its field through the edit window, the caret shown on the hand-driven
// clock, drawn by the window manager through the Direct3D 9 renderer on the headless device
// and compared with the reviewed picture tests/reference/InputDlgTyped.png. A password box
// showing its stars is compared with tests/reference/InputPasswordTyped.png.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/services/KtLayoutFactory.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/ui/KtEditCtrl.h"
#include "client/ui/KtInputDlgWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinInput.h"
#include "client/ui/KtWinInputFocus.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/AppWindowTestSupport.h"
#include "client/ui/tests/DrawTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "engine/app/NiAppClock.h"
#include "engine/app/NiAppWindow.h"
#include "engine/app/NiApplication.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/win32/Win32Testing.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"

namespace {

constexpr UINT kScreenWidth = 320;
constexpr UINT kScreenHeight = 200;

// The hand-driven clock, in seconds.
double g_dNow = 0.0;

double ManualClock() {
    return g_dNow;
}

class KtInputDlgWinDrawTest : public HeadlessRendererTest {
protected:
    void SetUp() override {
        ResetWin32ForTesting();
        HeadlessRendererTest::SetUp();
        MakeRenderer(kScreenWidth, kScreenHeight);
        if (HasFatalFailure()) {
            return;
        }
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        m_spApp = apptest::MakeTestApp("Dialog", kScreenWidth, kScreenHeight, m_hMain);
        ASSERT_NE(m_hMain, nullptr);
        m_pkPreviousFactory = SetLayoutFactory(&m_kFactory);
        g_dNow = 10.0;
        m_pfnPreviousClock = NiSetAppClock(&ManualClock);
        ASSERT_TRUE(Manager().Init());
        ASSERT_EQ(KtGetScreenSize().m_uiWidth, kScreenWidth);
        ASSERT_TRUE(Manager().ShowWindowAtBack(
            DrawTestSupport::MakeTealBackground(kScreenWidth, kScreenHeight)));
    }

    void TearDown() override {
        // The windows go before the font, the layout data and the main window they use.
        Manager().Shutdown();
        SetFocusedInputBox(nullptr);
        NiSetAppClock(m_pfnPreviousClock);
        SetLayoutFactory(m_pkPreviousFactory);
        m_kData.reset();
        apptest::CloseTestApp(m_spApp);
        HeadlessRendererTest::TearDown();
        ResetWin32ForTesting();
    }

    static KtWindowManager& Manager() { return KtWindowManager::GetInstance(); }

    // Type
    //   The characters of the text into the focused edit window, each a key down, its
    //   character and a key up, then the posted window messages delivered (at most 8 rounds).
    static void Type(const std::string& kText) {
        const HWND hEdit = GetFocus();
        ASSERT_NE(hEdit, nullptr);
        for (const char c : kText) {
            const auto uiChar = static_cast<WPARAM>(static_cast<unsigned char>(c));
            SendMessageA(hEdit, WM_KEYDOWN, uiChar, 0);
            SendMessageA(hEdit, WM_CHAR, uiChar, 0);
            SendMessageA(hEdit, WM_KEYUP, uiChar, 0);
        }
        for (int i = 0; i < 8 && !Manager().GetMessageQueue().IsEmpty(); i++) {
            Manager().DispatchPostedMessages();
        }
    }

    // ShowCaret
    //   Frames on the clock until the caret of the box is drawn (the blink phase turns within
    //   a second).
    static void ShowCaret(KtWinInput* pkBox) {
        for (int i = 0; i < 4; i++) {
            g_dNow += 0.25;
            Manager().Update(static_cast<float>(NiAppSeconds()));
            if (!pkBox->GetCaret()->GetAppCulled()) {
                return;
            }
        }
        ADD_FAILURE() << "the caret is not shown";
    }

    // Draw
    //   One frame of the window manager on black, read back from the back buffer.
    void Draw(d3d9test::RgbaImage& rkImage) {
        DrawTestSupport::DrawWindowsOnBlack(m_spRenderer, rkImage);
    }

    std::optional<MsgBoxDataScope> m_kData;
    std::unique_ptr<NiApplication> m_spApp;
    HWND m_hMain = nullptr;
    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkPreviousFactory = nullptr;
    NiAppClockFunction m_pfnPreviousClock = nullptr;
};

TEST_F(KtInputDlgWinDrawTest, ANameTypedIntoTheCentredDialogMatchesItsReviewedPicture) {
    KtInputDlgWin* pkDialog = KtInputDlgWin::CreateInputDlg();
    ASSERT_NE(pkDialog, nullptr);
    pkDialog->SetPrompt("Whose name?");
    pkDialog->PlaceByRatio(kScreenWidth, kScreenHeight, 0.5f, 0.5f);
    ASSERT_TRUE(Manager().ShowWindow(pkDialog));
    EXPECT_EQ(pkDialog->GetX(), 319 / 2 - 120);
    EXPECT_EQ(pkDialog->GetY(), 199 / 2 - 65);
    ASSERT_EQ(GetFocus(), pkDialog->GetInput()->GetEditCtrl()->GetWindow());

    Type("Mirelle");
    EXPECT_STREQ(pkDialog->GetInput()->GetText(), "Mirelle");
    ShowCaret(pkDialog->GetInput());

    d3d9test::RgbaImage kImage;
    Draw(kImage);
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "InputDlgTyped"));
}

TEST_F(KtInputDlgWinDrawTest, APasswordTypedIntoABoxShowsStarsAsInItsReviewedPicture) {
    KtWin* pkPanel = KtCreateWin<KtWin>(
        [](KtWin& kWin) { return kWin.Create(40, 80, 240, 40, nullptr, nullptr, 0); });
    ASSERT_NE(pkPanel, nullptr);
    KtWinInput* pkBox =
        KtWinInput::CreateInputWin(20, 10, 160, 20, pkPanel, KtWinInput::kStylePassword, 16,
                                   KtEditCtrl::KEY_ENTER, false, 0, false);
    ASSERT_NE(pkBox, nullptr);
    ASSERT_TRUE(Manager().ShowWindow(pkPanel));
    pkBox->SetFocus();
    ASSERT_EQ(GetFocus(), pkBox->GetEditCtrl()->GetWindow());

    Type("secret");
    EXPECT_STREQ(pkBox->GetText(), "secret");
    ShowCaret(pkBox);

    d3d9test::RgbaImage kImage;
    Draw(kImage);
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "InputPasswordTyped"));
}

} // namespace
