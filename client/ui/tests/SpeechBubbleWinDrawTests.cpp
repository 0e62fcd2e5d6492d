// A speech bubble stretched to 150 x 80 with a line of text, its arrow turned to a point on
// its left, drawn by the window manager through the Direct3D 9 renderer on the headless device
// over a background window, with the interface data the writer makes, compared with the
// reviewed picture tests/reference/SpeechBubbleLeftArrow.png.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/services/Fonts.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/SpeechBubbleWin.h"
#include "client/ui/tests/DrawTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "platform/d3d9/tests/PixelTestSupport.h"

namespace {

constexpr UINT kScreenWidth = 320;
constexpr UINT kScreenHeight = 200;

class SpeechBubbleWinDrawTest : public HeadlessRendererTest {
protected:
    void TearDown() override {
        GetFontState().aspFonts[1] = nullptr;
        KtWindowManager::GetInstance().Shutdown();
        HeadlessRendererTest::TearDown();
    }
};

TEST_F(SpeechBubbleWinDrawTest, AStretchedBubblePointingLeftMatchesItsReviewedPicture) {
    MakeRenderer(kScreenWidth, kScreenHeight);
    MsgBoxDataScope kData;
    ASSERT_TRUE(kData.IsReady());
    // The bubble's text takes the font of slot 1.
    GetFontState().aspFonts[1] = GetFontState().aspFonts[0];
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    ASSERT_TRUE(kManager.Init());
    ASSERT_EQ(KtGetScreenSize().m_uiWidth, kScreenWidth);

    KtWin* pkBackground = DrawTestSupport::MakeTealBackground(kScreenWidth, kScreenHeight);
    ASSERT_NE(pkBackground, nullptr);
    ASSERT_TRUE(kManager.ShowWindowAtBack(pkBackground));
    SpeechBubbleWin* pkBubble = SpeechBubbleWin::CreateSpeechBubbleWin(nullptr);
    ASSERT_NE(pkBubble, nullptr);
    pkBubble->SetPosition(120, 60);
    pkBubble->SetBubbleWidth(150);
    pkBubble->SetBubbleHeight(80);
    KtWinText* pkText = pkBubble->GetTextWin();
    ASSERT_NE(pkText, nullptr);
    pkText->SetColor(32, 32, 96, 255);
    pkText->SetText("Over here!");
    // 40, 20 lies left of the bubble and below its top less half its height: the left arrow.
    pkBubble->PointArrowAt(40.0f, 20.0f);
    ASSERT_TRUE(pkBubble->GetPiece(SpeechBubbleWin::CORNER01_ARROW_LEFT)->IsShow());
    ASSERT_TRUE(kManager.ShowWindow(pkBubble));
    kManager.Update(0.0f);

    d3d9test::RgbaImage kImage;
    DrawTestSupport::DrawWindowsOnBlack(m_spRenderer, kImage);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "SpeechBubbleLeftArrow"));
}

} // namespace
