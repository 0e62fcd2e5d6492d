// A kind-2 message box drawn by the window manager through the Direct3D 9 renderer on the
// headless device, over a background window, with the box font in font slot 0 and the
// interface data the writer makes, compared with the reviewed picture
// tests/reference/MsgBoxKind2.png.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/services/tests/HeadlessRenderer.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/DrawTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "platform/d3d9/tests/PixelTestSupport.h"

namespace {

constexpr UINT kScreenWidth = 320;
constexpr UINT kScreenHeight = 200;

class KtMsgBoxWinDrawTest : public HeadlessRendererTest {
protected:
    void TearDown() override {
        KtWindowManager::GetInstance().Shutdown();
        HeadlessRendererTest::TearDown();
    }
};

TEST_F(KtMsgBoxWinDrawTest, AKind2BoxOverTheBackgroundMatchesItsReviewedPicture) {
    MakeRenderer(kScreenWidth, kScreenHeight);
    MsgBoxDataScope kData;
    ASSERT_TRUE(kData.IsReady());
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    ASSERT_TRUE(kManager.Init());
    ASSERT_EQ(KtGetScreenSize().m_uiWidth, kScreenWidth);

    KtWin* pkBackground = DrawTestSupport::MakeTealBackground(kScreenWidth, kScreenHeight);
    ASSERT_NE(pkBackground, nullptr);
    ASSERT_TRUE(kManager.ShowWindowAtBack(pkBackground));
    KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(2, "Leave the %s now?", "market");
    ASSERT_NE(pkBox, nullptr);
    EXPECT_EQ(pkBox->GetX(), 319 / 2 - 140);
    EXPECT_EQ(pkBox->GetY(), 199 / 2 - 75);
    kManager.Update(0.0f);

    d3d9test::RgbaImage kImage;
    DrawTestSupport::DrawWindowsOnBlack(m_spRenderer, kImage);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "MsgBoxKind2"));
}

} // namespace
