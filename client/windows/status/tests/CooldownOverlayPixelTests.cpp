// The cooldown sweep drawn by the window manager through the Direct3D 9 renderer on the
// headless device: a slot button with a one-colour icon over the teal background, its sweep
// made by the slot's StartCooldown through the item windows' hooks and updated to 0.3 of its
// cooldown, compared with the reviewed picture tests/reference/cooldown_sweep.png
// (ZORVIK_UPDATE_REFERENCES=1 rewrites it). The part of the icon not yet swept is darkened to
// a quarter of its colour; the part the sweep has passed, clockwise from twelve o'clock to
// 108 degrees, shows the icon as it is.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/services/tests/HeadlessRenderer.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtWinSlotBut.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/DrawTestSupport.h"
#include "client/windows/status/CooldownOverlay.h"
#include "client/windows/status/ItemWinHooks.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/tests/PixelTestSupport.h"

namespace {

constexpr UINT kScreen = 64;

// The slot's place on the screen and its icon's colour.
constexpr std::int32_t kSlotX = 16;
constexpr std::int32_t kSlotY = 16;
constexpr int kIcon[3] = {224, 176, 64};

class CooldownOverlayPicture : public HeadlessRendererTest {
protected:
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        // The application's converter, which converts the textures made in memory.
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        SetItemWinHooks(&ItemWinHooks::Instance());
        KtWinSlotBut::ClearCooldownList();
    }

    void TearDown() override {
        KtWindowManager::GetInstance().Shutdown();
        SetItemWinHooks(nullptr);
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        HeadlessRendererTest::TearDown();
    }

    NiRefPtr<NiImageConverter> m_spPreviousConverter;
};

TEST_F(CooldownOverlayPicture, TheSweepAtThreeTenthsOverASlotMatchesItsReviewedPicture) {
    MakeRenderer(kScreen, kScreen);
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    ASSERT_TRUE(kManager.Init());
    KtWin* pkBackground = DrawTestSupport::MakeTealBackground(kScreen, kScreen);
    ASSERT_NE(pkBackground, nullptr);
    ASSERT_TRUE(kManager.ShowWindowAtBack(pkBackground));

    KtWinSlotBut* pkSlot = KtWinSlotBut::CreateSlotBut(kSlotX, kSlotY, 32, 32, pkBackground);
    ASSERT_NE(pkSlot, nullptr);
    pkSlot->SetIconTexture(KtScreenQuad::CreateSolidTexture(
        static_cast<std::uint8_t>(kIcon[0]), static_cast<std::uint8_t>(kIcon[1]),
        static_cast<std::uint8_t>(kIcon[2]), 255));
    pkSlot->StartCooldown(100.0f, 10.0f, 0.0f);
    auto* pkSweep = dynamic_cast<CooldownOverlay*>(pkSlot->GetCooldownSweep());
    ASSERT_NE(pkSweep, nullptr);
    kManager.Update(103.0f);
    ASSERT_TRUE(pkSweep->IsShow());

    d3d9test::RgbaImage kImage;
    DrawTestSupport::DrawWindowsOnBlack(m_spRenderer, kImage);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(kImage.Width, kScreen);
    ASSERT_EQ(kImage.Height, kScreen);

    // Spots inside the slot, by their angle clockwise from twelve o'clock about its centre.
    struct Spot {
        const char* m_pcWhat;
        UINT m_uiX; // in the slot
        UINT m_uiY;
        bool m_bDark;
    };
    const Spot akSpots[] = {
        {"top edge right of the middle (10 degrees)", 19, 2, false},
        {"top right corner (45 degrees)", 29, 2, false},
        {"right edge just below the middle (99 degrees)", 29, 18, false},
        {"right edge low (130 degrees)", 29, 27, true},
        {"bottom middle (180 degrees)", 16, 29, true},
        {"left middle (270 degrees)", 2, 16, true},
        {"top left corner (315 degrees)", 2, 2, true},
        {"top edge left of the middle (350 degrees)", 13, 2, true},
    };
    for (const Spot& kSpot : akSpots) {
        const std::uint8_t* pucPixel = kImage.At(kSlotX + kSpot.m_uiX, kSlotY + kSpot.m_uiY);
        for (int c = 0; c < 3; c++) {
            const int iExpected = kSpot.m_bDark ? kIcon[c] / 4 : kIcon[c];
            EXPECT_NEAR(pucPixel[c], iExpected, 3) << kSpot.m_pcWhat << " channel " << c;
        }
    }
    // Outside the slot the teal background is untouched.
    const std::uint8_t* pucOutside = kImage.At(kSlotX - 4, kSlotY + 16);
    EXPECT_NEAR(pucOutside[0], 48, 2);
    EXPECT_NEAR(pucOutside[1], 112, 2);
    EXPECT_NEAR(pucOutside[2], 104, 2);

    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "cooldown_sweep"));
}

} // namespace
