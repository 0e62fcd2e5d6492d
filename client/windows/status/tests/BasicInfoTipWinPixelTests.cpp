// The beginner tip strip drawn by the window manager through the Direct3D 9 renderer on the
// headless device: a tip fully visible over the teal background, compared with the reviewed
// picture tests/reference/basic_info_tip.png (ZORVIK_UPDATE_REFERENCES=1 rewrites it). The
// black band at 0.3 darkens the background to seven tenths across the whole width, four lines
// high; the text stands in the middle of it in its own colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/characters/PlayerData.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/DrawTestSupport.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/windows/status/BasicInfoTipWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/travel/SkillWinHooks.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// Renders one frame of the tip strip off screen and checks it twice, first by computed colours at
// chosen pixels and then against a stored picture. The fixture swaps in hooks, tables and a player
// level that make one tip eligible, and puts the shared state back afterwards. The test fills the
// font slot and the tables before it creates the strip, advances the clock once so that the tip
// starts, then draws and reads the pixels.
constexpr UINT kScreenWidth = 160;
constexpr UINT kScreenHeight = 120;
// The band: (119 x 0.67) - 32 down, four 16-pixel lines high.
constexpr UINT kBandTop = 47;
// The band covers rows 47 to 110, so row 111 is background again.
constexpr UINT kBandHeight = 64;
// The teal of the background and colour 7 of "ColorInfo.brn".
constexpr int kTeal[3] = {48, 112, 104};
constexpr std::uint8_t kText[3] = {250, 220, 40};

// With the option off no tip would start, whatever the tables hold.
class TipOnHooks : public StatusWinHooks {
public:
    bool IsBeginnerTipOn() override { return true; }
};

class BasicInfoTipPicture : public HeadlessRendererTest {
protected:
    // The manager shuts down first because the windows' text nodes keep the font until then. The
    // hooks go back before the fixture's own hook object is destroyed.
    void TearDown() override {
        KtWindowManager::GetInstance().Shutdown();
        GetFontState().aspFonts[BasicInfoTipWin::kFontSlot] = nullptr;
        SetStatusWinHooks(m_pkHooksBefore);
        SetSkillWinHooks(m_pkSkillHooksBefore);
        g_kPlayerData.SetLevel(m_ucLevelBefore);
        BasicInfoTipHolder::ReleaseInstance();
        ColorInfoHolder::ReleaseInstance();
        // Published twice so that the current and the preceding frame time are both 0 for the next
        // test.
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
        HeadlessRendererTest::TearDown();
    }

    // LoadTables
    //   "ColorInfo.brn" (colour 7 kText, the others grey) and one tip for levels 1 to 99.
    void LoadTables() {
        TableWriter kColours(ColorInfoHolder::kVersion);
        for (std::uint8_t uc = 0; uc < ColorInfoHolder::kColorCount; uc++) {
            const bool bText = uc == BasicInfoTipWin::kTextColorIndex;
            // Byte 0 holds the index and bytes 4 to 6 red, green and blue, so row 7 is {7, 0, 0,
            // 0, 250, 220, 40}. Text drawn with a grey row would leave no pixel near kText.
            const std::uint8_t aucRow[7] = {uc,
                                            0,
                                            0,
                                            0,
                                            bText ? kText[0] : std::uint8_t{128},
                                            bText ? kText[1] : std::uint8_t{128},
                                            bText ? kText[2] : std::uint8_t{128}};
            ASSERT_TRUE(kColours.AddRecordBytes(aucRow, sizeof(aucRow)));
        }
        const std::string kColourPath = m_kFolder.PathOf(ColorInfoHolder::kFileName);
        ASSERT_TRUE(kColours.Write(kColourPath));
        ASSERT_TRUE(ColorInfoHolder::Load(kColourPath.c_str()));

        // The maximum level is the last byte of the row; a row one byte shorter would be passed
        // over. The zero fill also ends the text after "Tip".
        std::vector<std::uint8_t> kRow(BasicInfoTipWin::kTipMaxLevelOffset + 1, 0);
        const std::string kTip = "Tip";
        std::copy(kTip.begin(), kTip.end(), kRow.begin() + BasicInfoTipWin::kTipTextOffset);
        kRow[BasicInfoTipWin::kTipMinLevelOffset] = 1;
        kRow[BasicInfoTipWin::kTipMaxLevelOffset] = 99;
        TableWriter kTips(BasicInfoTipHolder::kVersion);
        ASSERT_TRUE(kTips.AddRecordBytes(kRow.data(), kRow.size()));
        const std::string kTipPath = m_kFolder.PathOf(BasicInfoTipHolder::kFileName);
        ASSERT_TRUE(kTips.Write(kTipPath));
        ASSERT_TRUE(BasicInfoTipHolder::Load(kTipPath.c_str()));
    }

    TempFolder m_kFolder;
    TipOnHooks m_kHooks;
    // The initialiser installs the hooks before the test body runs and keeps the former ones for
    // TearDown. m_kHooks is declared above, so it already exists here.
    StatusWinHooks* m_pkHooksBefore = SetStatusWinHooks(&m_kHooks);
    // The notice line comes from the travel windows.
    KtSkillWinHooks* m_pkSkillHooksBefore = SetSkillWinHooks(&SkillWinHooks::Instance());
    std::uint8_t m_ucLevelBefore = g_kPlayerData.GetLevel();
};

TEST_F(BasicInfoTipPicture, AVisibleTipOverTheBandMatchesItsReviewedPicture) {
    MakeRenderer(kScreenWidth, kScreenHeight);
    MsgBoxDataScope kData;
    ASSERT_TRUE(kData.IsReady());
    // Creating the strip returns null while its own font slot is empty.
    GetFontState().aspFonts[BasicInfoTipWin::kFontSlot] = GetFontState().aspFonts[0];
    LoadTables();
    // A failed ASSERT inside LoadTables leaves only that method, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    g_kPlayerData.SetLevel(5);
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    ASSERT_TRUE(kManager.Init());
    // The strip takes its place from this screen size; with another one kBandTop would not hold.
    ASSERT_EQ(KtGetScreenSize().m_uiWidth, kScreenWidth);

    KtWin* pkBackground = DrawTestSupport::MakeTealBackground(kScreenWidth, kScreenHeight);
    ASSERT_NE(pkBackground, nullptr);
    ASSERT_TRUE(kManager.ShowWindowAtBack(pkBackground));
    // With a cycle of 0 a tip is due as soon as the time is past the last tip time, which starts
    // at 0.
    BasicInfoTipWin* pkTip = CreateBasicInfoTipWin(nullptr, 0.0f);
    ASSERT_NE(pkTip, nullptr);
    ASSERT_TRUE(kManager.ShowWindow(pkTip));
    PublishFrameTime(0.0f);
    PublishFrameTime(0.25f);
    // One update is enough: the band of a first tip starts at its full 0.3 and the text at full
    // opacity, so there is no fade to wait for.
    kManager.Update(0.25f);
    ASSERT_STREQ(pkTip->GetTextNode()->GetText(), "Tip");
    ASSERT_TRUE(pkTip->GetBand()->IsShow());

    d3d9test::RgbaImage kImage;
    DrawTestSupport::DrawWindowsOnBlack(m_spRenderer, kImage);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(kImage.Width, kScreenWidth);
    ASSERT_EQ(kImage.Height, kScreenHeight);

    struct Spot {
        const char* m_pcWhat;
        UINT m_uiX;
        UINT m_uiY;
        int m_aiColour[3];
    };
    // Black at 0.3 leaves 0.7 of the teal: {33, 78, 72} after integer division. The dropped
    // fraction is below 1 and within the tolerance of 3.
    const int aiDimmed[3] = {kTeal[0] * 7 / 10, kTeal[1] * 7 / 10, kTeal[2] * 7 / 10};
    // Rows 46 and 47 enclose the upper edge, rows 110 and 111 the lower one.
    const Spot akSpots[] = {
        {"above the band", 80, kBandTop - 1, {kTeal[0], kTeal[1], kTeal[2]}},
        {"the band's left end", 0, kBandTop, {aiDimmed[0], aiDimmed[1], aiDimmed[2]}},
        {"the band's right end",
         kScreenWidth - 1,
         kBandTop + 10,
         {aiDimmed[0], aiDimmed[1], aiDimmed[2]}},
        {"the band's bottom row",
         20,
         kBandTop + kBandHeight - 1,
         {aiDimmed[0], aiDimmed[1], aiDimmed[2]}},
        {"below the band", 20, kBandTop + kBandHeight, {kTeal[0], kTeal[1], kTeal[2]}},
        {"the band beside the text",
         40,
         kBandTop + kBandHeight / 2,
         {aiDimmed[0], aiDimmed[1], aiDimmed[2]}},
    };
    for (const Spot& kSpot : akSpots) {
        const std::uint8_t* pucPixel = kImage.At(kSpot.m_uiX, kSpot.m_uiY);
        for (int c = 0; c < 3; c++) {
            // Teal and dimmed teal differ by at least 15 in each channel, so a tolerance of 3
            // cannot mix them up.
            EXPECT_NEAR(pucPixel[c], kSpot.m_aiColour[c], 3) << kSpot.m_pcWhat << " channel " << c;
        }
    }
    // The text's pixels in the middle of the band carry its colour at full strength.
    int iTextPixels = 0;
    for (UINT uiY = kBandTop; uiY < kBandTop + kBandHeight; uiY++) {
        for (UINT uiX = 0; uiX < kScreenWidth; uiX++) {
            const std::uint8_t* pucPixel = kImage.At(uiX, uiY);
            // Pixels blended with the band at the edges of the letters fall outside this tolerance
            // and are not counted.
            if (std::abs(pucPixel[0] - kText[0]) <= 3 && std::abs(pucPixel[1] - kText[1]) <= 3 &&
                std::abs(pucPixel[2] - kText[2]) <= 3) {
                iTextPixels++;
                // Full-strength text may stand only in rows 63 to 94, the middle two of the four
                // lines.
                EXPECT_GE(uiY, kBandTop + 16) << uiX;
                EXPECT_LT(uiY, kBandTop + 48) << uiX;
            }
        }
    }
    // Without any matching pixel the row checks above would pass unrun.
    EXPECT_GT(iTextPixels, 0);

    // When the reference is being rewritten, the colour checks above still judge the picture.
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "basic_info_tip"));
}

} // namespace
