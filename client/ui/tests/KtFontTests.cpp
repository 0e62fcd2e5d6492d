/*
 * Checks that Init builds a usable font from a face name: a device context with the font selected,
 * the measured line height, the cell size and the first atlas page. It also covers Init failing,
 * being repeated on one object, and being reached through the factory that fills the client's font
 * slots. Two tests compare the number of live reference-counted objects before and after to show
 * that nothing stays behind. The factory test changes shared font state and puts the previous
 * factory back at the end.
 */
#include "client/ui/KtFont.h"

#include <gtest/gtest.h>

#include "client/services/Fonts.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiRefObject.h"
#include "testkit/MessageBoxCapture.h"

namespace {

// Each case: the font's values and what Init measures and sizes.
struct FontCase {
    const char* pcFace;
    std::int32_t iHeight;
    std::int32_t iWeight;
    std::uint32_t uiOutline;
    std::int32_t iLineHeight;
    // The line height plus 16, whatever the outline: 24 + 16 = 40 with an outline of 1.
    std::int32_t iCellSize;
};

} // namespace

TEST(KtFontTest, MakesTheFontMeasuresItAndSizesTheCellAndFirstPage) {
    const FontCase akCases[] = {
        {"DejaVu Sans", 15, 700, 0, 15, 31},
        {"DejaVu Sans", 24, 700, 1, 24, 40},
        {"verdanab", 14, 400, 2, 14, 30}, // fontconfig's match for a face no system has
        {"", 12, 400, 0, 12, 28},
    };
    // Taken before the first font exists. Each font is released at the end of its loop pass, so
    // the count must be the same after the loop.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    for (const FontCase& kCase : akCases) {
        NiRefPtr<KtFont> spFont = new KtFont;
        ASSERT_TRUE(spFont->Init(kCase.pcFace, kCase.iHeight, 0, kCase.iWeight, 0, 1, 0, 0, 0,
                                 kCase.uiOutline, 512, 5))
            << kCase.pcFace;
        EXPECT_NE(spFont->GetDC(), nullptr);
        EXPECT_NE(spFont->GetFont(), nullptr);
        EXPECT_EQ(spFont->GetLineHeight(), kCase.iLineHeight) << kCase.pcFace;
        EXPECT_EQ(spFont->GetCellSize(), kCase.iCellSize) << kCase.pcFace;
        EXPECT_EQ(spFont->GetOutline(), static_cast<std::int32_t>(kCase.uiOutline));
        EXPECT_EQ(spFont->GetPageSize(), 512);
        EXPECT_EQ(spFont->GetPageCount(), 5);
        const KtGlyphAtlas& kAtlas = spFont->GetAtlas();
        EXPECT_EQ(kAtlas.GetPageLimit(), 5u);
        ASSERT_NE(kAtlas.GetPage(0), nullptr);
        // The limit is five pages, but Init makes just the first; the others stay null.
        EXPECT_EQ(kAtlas.GetPage(1), nullptr);
        EXPECT_EQ(kAtlas.GetPage(0)->GetWidth(), 512u);
        EXPECT_EQ(kAtlas.GetPage(0)->GetHeight(), 512u);
        const NiTexture::FormatPrefs& kPrefs = kAtlas.GetPage(0)->GetFormatPreferences();
        EXPECT_EQ(kPrefs, NiTexture::FormatPrefs(6, 3, 2));
        // Without a renderer the page keeps its cleared 16-bit pixels.
        const NiPixelData* pkPixels = kAtlas.GetPage(0)->GetSourcePixelData();
        ASSERT_NE(pkPixels, nullptr);
        EXPECT_EQ(pkPixels->GetPixelFormat(), KtGlyphAtlas::GetPageFormat());
        EXPECT_EQ(pkPixels->GetSizeInBytes(), 512u * 512u * 2u);
        EXPECT_EQ(pkPixels->GetPixels()[1000], 0);
        EXPECT_FALSE(NiSourceTexture::GetDestroyAppDataFlag()); // restored
        // The font is selected into its own context: its metrics are the context's.
        TEXTMETRICA kMetrics{};
        // GetTextMetricsA reports on the font currently selected into the context, so a matching
        // weight shows that Init selected its own font.
        ASSERT_TRUE(GetTextMetricsA(spFont->GetDC(), &kMetrics));
        EXPECT_EQ(kMetrics.tmWeight, kCase.iWeight);
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

TEST(KtFontTest, FailsWhenTheFirstPageCannotBeMadeAndReleasesWhatItMade) {
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    NiRefPtr<KtFont> spFont = new KtFont;
    // Both sizes lie just outside the accepted range. After the failure the context, font and page
    // must be null again, so that the same object can be initialised later.
    for (const std::uint32_t uiSize : {0u, KtGlyphAtlas::MAX_PAGE_SIZE + 1}) {
        EXPECT_FALSE(spFont->Init("DejaVu Sans", 12, 0, 400, 0, 1, 0, 0, 0, 0, uiSize, 5));
        EXPECT_EQ(spFont->GetDC(), nullptr);
        EXPECT_EQ(spFont->GetFont(), nullptr);
        EXPECT_EQ(spFont->GetAtlas().GetPage(0), nullptr);
    }
    // A later Init on the same object works.
    EXPECT_TRUE(spFont->Init("DejaVu Sans", 12, 0, 400, 0, 1, 0, 0, 0, 0, 256, 40));
    // 40 pages were requested; the limit is capped at MAX_PAGES.
    EXPECT_EQ(spFont->GetAtlas().GetPageLimit(), KtGlyphAtlas::MAX_PAGES);
    // The raw handle is kept so that DeleteDC can be tried on it after the second Init. It returns
    // false for a context that no longer exists.
    HDC hFirst = spFont->GetDC();
    // Init again replaces the context and font: the old ones are gone.
    EXPECT_TRUE(spFont->Init("DejaVu Sans", 13, 0, 400, 0, 1, 0, 0, 0, 0, 256, 5));
    EXPECT_FALSE(DeleteDC(hFirst));
    // The last reference must go before counting, or the font and its page would still be alive.
    spFont = nullptr;
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

TEST(KtFontTest, TheInstalledFactoryGivesTheSlotsKtFonts) {
    // Setting null first serves to obtain the previous factory, which is put back at the end.
    const KtSlotFontFactory pfnPrevious = SetSlotFontFactory(nullptr);
    SetSlotFontFactory(&KtFont::CreateSlotFont);
    // Clears the slots so that LoadFontSet fills them through the factory just installed.
    ResetFontState();
    // Without a loaded font table or "font.ini" the slots still have their fixed values.
    MessageBoxCapture kBoxes;
    LoadFontSet();
    // The absent font data is reported in one message box. The capture has to exist before
    // LoadFontSet runs to record it.
    EXPECT_EQ(kBoxes.Calls().size(), 1u);
    KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(3));
    ASSERT_NE(pkFont, nullptr);
    EXPECT_EQ(pkFont->GetNominalSize(), 15);
    EXPECT_EQ(pkFont->GetLineHeight(), 15);
    EXPECT_EQ(pkFont->GetPageSize(), 512);
    EXPECT_EQ(pkFont->GetPageCount(), 5);
    EXPECT_EQ(KtFont::FromSlotFont(nullptr), nullptr);
    // The slots are cleared before the old factory returns, so later tests do not find KtFont
    // objects in them.
    ResetFontState();
    SetSlotFontFactory(pfnPrevious);
}
