/*
 * Drives text layout, measuring, line breaking and glyph caching of a font against box glyphs
 * whose widths are known numbers, so expected positions can be worked out by hand. Most tests lay
 * a text out into a set of quads, one slot per atlas page, then read back the position and colour
 * of each polygon; others call the measuring and breaking methods directly. Measuring and layout
 * fetch glyphs through the same atlas, so earlier calls decide where later glyphs land. The font
 * also remembers a colour span left open between layouts. The last tests cut double-byte text at
 * many widths and check that no character is split.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/KtFont.h"
#include "client/ui/KtTextFit.h"
#include "client/ui/tests/TextTestSupport.h"
#include "engine/core/image/NiPixelData.h"
#include "platform/system/CodePage949.h"

namespace {

// The default box font: blank 4, ASCII advance 8 (W 12), Hangul advance 16, line height 16.
constexpr std::int32_t kBlank = 4;
// Nearly all expected numbers below are sums of these: "ab c" is 8 + 8 + 4 + 8 = 28 wide. Changing
// the default box font means changing these too.
constexpr std::int32_t kChar = 8;
constexpr std::int32_t kLine = 16;

// Hangul syllables of the box font in code page 949.
constexpr const char kGa[] = "\xB0\xA1"; // U+AC00
constexpr const char kNa[] = "\xB3\xAA"; // U+B098
constexpr const char kDa[] = "\xB4\xD9"; // U+B2E4

// The base fixture supplies m_spFont, the default box font, and m_kScope, from which some tests
// build further fonts with another outline or page size.
class KtFontLayoutTest : public BoxFontTest {
protected:
    // Layout
    //   Lays pcText out in a rectangle of iWidth x iHeight at (0, 0), white, top-left.
    int Layout(PageQuads& kQuads, const char* pcText, std::int32_t iWidth, bool bWrap, bool bMarkup,
               std::uint32_t uiFormat = 0x11, std::int32_t iHeight = 400) {
        // The rectangle is left, top, right, bottom, so width and height serve as the right and
        // bottom edges only because the origin is (0, 0).
        const std::int32_t aiRect[4] = {0, 0, iWidth, iHeight};
        // The four 1.0f values are the base colour, white, which text outside a colour span keeps.
        // The two zeros after the flags are the x and y offsets, and the last zero is the line
        // gap.
        return m_spFont->LayoutText(kQuads.Get(), kQuads.iCount, aiRect, pcText, 1.0f, 1.0f, 1.0f,
                                    1.0f, bWrap, bMarkup, 0, 0, uiFormat, 0);
    }
};

// Exact float comparison works here because 0 and 1 are represented exactly. Colours with
// fractional channels, such as light blue, are compared with EXPECT_FLOAT_EQ instead.
bool IsRed(const NiColorRGBA& kColor) {
    return kColor.r == 1.0f && kColor.g == 0.0f && kColor.b == 0.0f && kColor.a == 1.0f;
}
bool IsWhite(const NiColorRGBA& kColor) {
    return kColor.r == 1.0f && kColor.g == 1.0f && kColor.b == 1.0f && kColor.a == 1.0f;
}

} // namespace

// The lookup order matters: 'a' takes the first 8 pixels of the atlas row, so the Hangul glyph
// fetched next starts at x = 8 and ends at 24. The texture coordinates are those edges divided by
// the page size of 512.
TEST_F(KtFontLayoutTest, InitMeasuresTheBlankAndSizesTheCell) {
    EXPECT_EQ(m_spFont->GetBlankWidth(), kBlank);
    EXPECT_EQ(m_spFont->GetLineHeight(), kLine);
    EXPECT_EQ(m_spFont->GetCellSize(), kLine + 16);
    const KtGlyph* pkGlyph = m_spFont->GetGlyph('a');
    ASSERT_NE(pkGlyph, nullptr);
    EXPECT_EQ(pkGlyph->ucWidth, kChar);
    EXPECT_EQ(pkGlyph->ucHeight, kLine);
    EXPECT_EQ(m_spFont->GetGlyph('a'), pkGlyph); // drawn once, then found
    // A count of one also shows that the blank measured during Init was not placed in the atlas.
    EXPECT_EQ(m_spFont->GetAtlas().GetGlyphCount(), 1u);
    // The code puts the second byte of the character in the high half: kGa is B0 A1 in memory, so
    // its code is 0xA1B0, not 0xB0A1.
    const KtGlyph* pkHangul = m_spFont->GetGlyph(0xA1B0); // trail << 8 | lead
    ASSERT_NE(pkHangul, nullptr);
    EXPECT_EQ(pkHangul->ucWidth, 16);
    EXPECT_EQ(pkHangul->usX, kChar);
    EXPECT_FLOAT_EQ(pkHangul->fLeftU, 8.0f / 512.0f);
    EXPECT_FLOAT_EQ(pkHangul->fRightU, 24.0f / 512.0f);
    EXPECT_FLOAT_EQ(pkHangul->fBottomV, 16.0f / 512.0f);
}

// A header counts as markup only when it is complete and its colour name is known; otherwise it is
// drawn as plain text, closing brace included. Blanks give no polygon, so pcRed has one letter per
// visible character.
TEST_F(KtFontLayoutTest, ColourMarkupIsDrawnOnlyWithMarkupOn) {
    struct Case {
        const char* pcText;
        bool bMarkup;
        const char* pcRed; // per polygon: 'r' red, 'w' white
    };
    // With markup on, "{color,red,Hi} there" gives 2 red and 5 white polygons. With it off, the
    // same 20 characters give 19, all but the blank. In "{{color,red,x}" the first brace is text
    // and the second opens the span. In "{color,red,a}b}c" the surplus closing brace gives no
    // polygon. Blanks inside the header or the colour name are ignored.
    const Case akCases[] = {
        {"{color,red,Hi} there", true, "rrwwwww"},
        {"{color,red,Hi} there", false, "wwwwwwwwwwwwwwwwwww"},
        {"{color,green,x}", true, "wwwwwwwwwwwwwww"},
        {"{{color,red,x}", true, "wr"},
        {"{color,red,a}b}c", true, "rww"},
        {"{color, li ght blue ,a}", true, "l"},
        {"{ color , lightblue ,a}", true, "l"},
        {"{color,purple,a}", true, "wwwwwwwwwwwwwwww"},
        {"{colour,red,a}", true, "wwwwwwwwwwwwww"},
        {"{color,red", true, "wwwwwwwwww"},
    };
    for (const Case& kCase : akCases) {
        PageQuads kQuads(5);
        ASSERT_EQ(Layout(kQuads, kCase.pcText, 1000, false, kCase.bMarkup), 0) << kCase.pcText;
        const std::vector<PlacedGlyph> kGlyphs = kQuads.Glyphs();
        // The sizes must agree before the loop, because the glyph index is also used to read
        // pcRed.
        ASSERT_EQ(kGlyphs.size(), std::strlen(kCase.pcRed)) << kCase.pcText;
        for (std::size_t i = 0; i < kGlyphs.size(); i++) {
            const NiColorRGBA& kColor = kGlyphs[i].kColor;
            switch (kCase.pcRed[i]) {
            case 'r':
                EXPECT_TRUE(IsRed(kColor)) << kCase.pcText << " " << i;
                break;
            // Light blue is recognised by its green channel alone, which differs from the 1 of
            // white and the 0 of red.
            case 'l':
                EXPECT_FLOAT_EQ(kColor.g, 194.0f / 255.0f) << kCase.pcText;
                break;
            default:
                EXPECT_TRUE(IsWhite(kColor)) << kCase.pcText << " " << i;
            }
        }
    }
    // The header takes no room: " there" starts after Hi and the blank.
    PageQuads kQuads(5);
    ASSERT_EQ(Layout(kQuads, "{color,red,Hi} there", 1000, false, true), 0);
    EXPECT_EQ(kQuads.Glyphs()[2].fX, 2 * kChar + kBlank);
}

// The font keeps the header of a span still open at the end of a text and applies it to the next
// layout. Both calls must therefore use the same font, in this order: "c" comes out blue, the
// brace closes the span without a polygon, "d" is white again, and the stored header is empty.
TEST_F(KtFontLayoutTest, AnOpenSpanContinuesInTheNextLayoutThatClosesIt) {
    PageQuads kFirst(5);
    ASSERT_EQ(Layout(kFirst, "a{color,blue,b", 1000, false, true), 0);
    EXPECT_STREQ(m_spFont->GetPendingColor(), "{color,blue,");
    PageQuads kSecond(5);
    ASSERT_EQ(Layout(kSecond, "c}d", 1000, false, true), 0);
    const std::vector<PlacedGlyph> kGlyphs = kSecond.Glyphs();
    ASSERT_EQ(kGlyphs.size(), 2u); // the brace closes the continued span
    EXPECT_EQ(kGlyphs[0].kColor.b, 1.0f);
    EXPECT_EQ(kGlyphs[0].kColor.r, 0.0f);
    EXPECT_TRUE(IsWhite(kGlyphs[1].kColor));
    EXPECT_STREQ(m_spFont->GetPendingColor(), "");
}

TEST_F(KtFontLayoutTest, AWrappedWordLongerThanTheLineBreaksWhereAGlyphOverflows) {
    PageQuads kQuads(5);
    ASSERT_EQ(Layout(kQuads, "abcdefgh", 30, true, false), 0);
    const std::vector<PlacedGlyph> kGlyphs = kQuads.Glyphs();
    ASSERT_EQ(kGlyphs.size(), 8u);
    const float afX[] = {0, 8, 16, 0, 8, 16, 0, 8};
    const float afY[] = {0, 0, 0, 16, 16, 16, 32, 32};
    for (std::size_t i = 0; i < 8; i++) {
        EXPECT_EQ(kGlyphs[i].fX, afX[i]) << i;
        EXPECT_EQ(kGlyphs[i].fY, afY[i]) << i;
    }
    // Words move to the next line whole; a line never starts empty.
    PageQuads kWords(5);
    // "ab " takes 20 pixels and "cd" ends at 36, within 40. The last word is 72 wide, so it moves
    // to a new line, where five glyphs end exactly at 40 and still fit. Polygon indices skip the
    // blanks: 2 is 'c', 4 is 'e' and 9 is 'j', the sixth letter of that word.
    ASSERT_EQ(Layout(kWords, "ab cd efghijklm", 40, true, false), 0);
    const std::vector<PlacedGlyph> kWordGlyphs = kWords.Glyphs();
    ASSERT_EQ(kWordGlyphs.size(), 13u);
    EXPECT_EQ(kWordGlyphs[2].fX, 2 * kChar + kBlank); // "cd" fits after "ab "
    EXPECT_EQ(kWordGlyphs[2].fY, 0);
    EXPECT_EQ(kWordGlyphs[4].fX, 0); // "efghijklm" starts line 2, breaks after 5
    EXPECT_EQ(kWordGlyphs[4].fY, kLine);
    EXPECT_EQ(kWordGlyphs[9].fY, 2 * kLine);
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    const std::int32_t aiRect[4] = {0, 0, 40, 100};
    // Measuring must wrap the same way as layout: the widest line is the five glyphs, 40 pixels,
    // and three lines make 48.
    ASSERT_TRUE(
        m_spFont->MeasureText("ab cd efghijklm", 15, iWidth, iHeight, 0, true, false, aiRect));
    EXPECT_EQ(iWidth, 5 * kChar);
    EXPECT_EQ(iHeight, 3 * kLine);
}

// Codes covered: 0 for success, including null and empty text; 1 for an unusable rectangle, a
// refused format or too many lines; 2 for a glyph that cannot be had; 3 when the quads do not
// cover a glyph's page.
TEST_F(KtFontLayoutTest, ResultCodes) {
    std::string kLines;
    for (int i = 0; i < 999; i++) {
        kLines += "x\n";
    }
    // 999 line ends plus a last "x" make 1000 lines, which is still accepted. One more line gives
    // code 1. Both strings must outlive the case table, which holds pointers into them.
    const std::string kThousand = kLines + "x";
    const std::string kThousandOne = kLines + "x\nx";
    // A wide glyph that no 64-pixel page holds cannot be had.
    BoxFontDesc kWideDesc = DefaultBoxFont();
    kWideDesc.Family = "Zorvik Box Wide";
    kWideDesc.Glyphs['M'] = BoxGlyph{80, 80, 10};
    BoxFontScope kWideScope(kWideDesc);
    ASSERT_TRUE(kWideScope.IsAdded());
    NiRefPtr<KtFont> spWide = MakeBoxKtFont(kWideScope, 0, 64, 5);
    ASSERT_NE(spWide, nullptr);

    struct Case {
        KtFont* pkFont;
        const char* pcText;
        std::int32_t iWidth;
        std::int32_t iQuads;
        std::uint32_t uiFormat;
        int iResult;
    };
    // The narrowest usable rectangle is as wide as the blank: 4 passes and 3 fails. Format 0x41 is
    // refused, while 0x01, with no vertical part, is accepted.
    const Case akCases[] = {
        {m_spFont, nullptr, 100, 5, 0x11, 0},
        {m_spFont, "", 100, 5, 0x11, 0},
        {m_spFont, kThousand.c_str(), 100, 5, 0x11, 0},
        {m_spFont, kThousandOne.c_str(), 100, 5, 0x11, 1},
        {m_spFont, "a", kBlank - 1, 5, 0x11, 1},
        {m_spFont, "a", kBlank, 5, 0x11, 0},
        {m_spFont, "a", 100, 5, 0x41, 1},
        {m_spFont, "a", 100, 5, 0x01, 0},
        {m_spFont, "a", 100, 0, 0x11, 3},
        {m_spFont, "a", 100, -1, 0x11, 3},
        {spWide, "aMa", 100, 5, 0x11, 2},
    };
    for (const Case& kCase : akCases) {
        // The helper is built with zero slots for a negative count, but LayoutText still receives
        // the raw -1, so its own check is what gets tested.
        PageQuads kQuads(kCase.iQuads < 0 ? 0 : kCase.iQuads);
        const std::int32_t aiRect[4] = {0, 0, kCase.iWidth, 100};
        EXPECT_EQ(kCase.pkFont->LayoutText(kQuads.Get(), kCase.iQuads, aiRect, kCase.pcText, 1, 1,
                                           1, 1, false, false, 0, 0, kCase.uiFormat, 0),
                  kCase.iResult)
            << (kCase.pcText ? std::string(kCase.pcText).substr(0, 8) : "null");
    }
    PageQuads kNoRect(5);
    EXPECT_EQ(m_spFont->LayoutText(kNoRect.Get(), 5, nullptr, "a", 1, 1, 1, 1, false, false, 0, 0,
                                   0x11, 0),
              1);
    // The missing glyph: no measure, no word fit, no line break; no atlas reset for it.
    std::int32_t iWidth = -1;
    std::int32_t iHeight = -1;
    // The outputs start at -1, so reading 0 afterwards shows that a failed measurement clears them
    // instead of leaving them as they were.
    EXPECT_FALSE(spWide->MeasureText("aMa", 3, iWidth, iHeight, 0, false, false, nullptr));
    EXPECT_EQ(iWidth, 0);
    EXPECT_EQ(iHeight, 0);
    EXPECT_FALSE(spWide->WordFits(" aMa", 1000));
    EXPECT_EQ(spWide->FindLineBreak("aMa", 1000, false), nullptr);
    EXPECT_EQ(spWide->GetResetCount(), 0u);
    // The device context still measures it.
    SIZE kSize{};
    ASSERT_TRUE(spWide->GetTextExtent("aMa", 3, kSize));
    EXPECT_EQ(kSize.cx, 2 * kChar + 80);
    EXPECT_EQ(kSize.cy, kLine);
}

// Page size 64 makes the atlas overflow after a few glyphs. An eighth cell in a row would end at
// exactly 64, as would a fourth row, and neither is used.
TEST_F(KtFontLayoutTest, AGlyphOnAPageBeyondTheQuadsGivesThree) {
    NiRefPtr<KtFont> spSmall = MakeBoxKtFont(m_kScope, 0, 64, 5);
    ASSERT_NE(spSmall, nullptr);
    // 21 cells of 8 x 16 fill a 64-pixel page (7 a row, 3 rows); the next goes to page 1.
    const char* pcFill = "abcdefghijklmnopqrstu";
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    // Measuring draws the glyphs into the atlas, so this call alone fills page 0 and the next new
    // glyph opens page 1 at x = 0.
    ASSERT_TRUE(spSmall->MeasureText(pcFill, 21, iWidth, iHeight, 0, false, false, nullptr));
    EXPECT_EQ(spSmall->GetAtlas().GetCurrentPage(), 0u);
    const KtGlyph* pkNext = spSmall->GetGlyph('v');
    ASSERT_NE(pkNext, nullptr);
    EXPECT_EQ(pkNext->ucPage, 1);
    EXPECT_EQ(pkNext->usX, 0);
    PageQuads kOne(1);
    const std::int32_t aiRect[4] = {0, 0, 100, 100};
    // 'a' lies on page 0 and 'v' on page 1, so one quad is too few and two are enough. The result
    // depends on the pages filled above, not on the length of the text.
    EXPECT_EQ(
        spSmall->LayoutText(kOne.Get(), 1, aiRect, "av", 1, 1, 1, 1, false, false, 0, 0, 0x11, 0),
        3);
    PageQuads kTwo(2);
    EXPECT_EQ(
        spSmall->LayoutText(kTwo.Get(), 2, aiRect, "av", 1, 1, 1, 1, false, false, 0, 0, 0x11, 0),
        0);
    EXPECT_TRUE(kTwo.kSlots[1].bUsed);
    ASSERT_NE(kTwo.kSlots[1].spQuad, nullptr);
    // The layout rectangle is stored on the quad even though clipping is off; index 2 is its right
    // edge.
    EXPECT_EQ(kTwo.kSlots[1].spQuad->GetClip(), false);
    ASSERT_NE(kTwo.kSlots[1].spQuad->GetClipRect(), nullptr);
    EXPECT_EQ(kTwo.kSlots[1].spQuad->GetClipRect()[2], 100);
}

// The low hex digit of the format aligns horizontally (1 left, 2 centre, 3 right) and the high one
// vertically (1 top, 2 middle, 3 bottom). Zero means left horizontally but middle vertically.
// Worked out: centre is 10 + (200 - 8) / 2 = 106, right is 210 - 8 = 202, middle is 20 + (100 -
// 16) / 2 = 62 and bottom is 120 - 16 = 104.
TEST_F(KtFontLayoutTest, AlignmentPlacesTheLine) {
    struct Case {
        std::uint32_t uiFormat;
        float fX;
        float fY;
    };
    // One 8-pixel glyph in 200 x 100 at (10, 20).
    const Case akCases[] = {
        {0x11, 10, 20},  {0x21, 10, 62},  {0x01, 10, 62}, {0x31, 10, 104},
        {0x12, 106, 20}, {0x13, 202, 20}, {0x10, 10, 20},
    };
    for (const Case& kCase : akCases) {
        PageQuads kQuads(5);
        const std::int32_t aiRect[4] = {10, 20, 210, 120};
        ASSERT_EQ(m_spFont->LayoutText(kQuads.Get(), 5, aiRect, "a", 1, 1, 1, 1, false, false, 0, 0,
                                       kCase.uiFormat, 0),
                  0);
        const std::vector<PlacedGlyph> kGlyphs = kQuads.Glyphs();
        ASSERT_EQ(kGlyphs.size(), 1u);
        EXPECT_EQ(kGlyphs[0].fX, kCase.fX) << std::hex << kCase.uiFormat;
        EXPECT_EQ(kGlyphs[0].fY, kCase.fY) << std::hex << kCase.uiFormat;
        EXPECT_EQ(kGlyphs[0].fWidth, kChar);
        EXPECT_EQ(kGlyphs[0].fHeight, kLine);
    }
    // Middle alignment of one line of 16 in 100: top + 42. The line gap steps lines.
    PageQuads kQuads(5);
    const std::int32_t aiRect[4] = {0, 0, 100, 100};
    // Each line steps 16 + 4 = 20, and the gap after the last line counts too, so the block is 40
    // high and starts at 30. The offsets 3 and 5 are added after alignment: the lines land at y =
    // 35 and 55, and x is 46 + 3 = 49.
    ASSERT_EQ(m_spFont->LayoutText(kQuads.Get(), 5, aiRect, "a\nb", 1, 1, 1, 1, false, false, 3, 5,
                                   0x22, 4),
              0);
    const std::vector<PlacedGlyph> kGlyphs = kQuads.Glyphs();
    ASSERT_EQ(kGlyphs.size(), 2u);
    EXPECT_EQ(kGlyphs[0].fY, (100 - 2 * 20) / 2 + 5);
    EXPECT_EQ(kGlyphs[1].fY, (100 - 2 * 20) / 2 + 20 + 5);
    EXPECT_EQ(kGlyphs[0].fX, 46 + 3);
}

// An outline of 2 adds 2 pixels on each side, so the 12 x 14 box becomes a 16 x 18 glyph. The cell
// size stays line height + 16 = 30 and does not grow with the outline.
TEST_F(KtFontLayoutTest, OutlinedGlyphsTakeTwiceTheOutlineAndAreWhiteOnBlack) {
    BoxFontDesc kDesc;
    kDesc.Family = "Zorvik Box Outline";
    kDesc.PixelSize = 14;
    kDesc.Glyphs[' '] = BoxGlyph{4, 0, 0};
    kDesc.Glyphs['A'] = BoxGlyph{12, 12, 14};
    BoxFontScope kScope(kDesc);
    ASSERT_TRUE(kScope.IsAdded());
    NiRefPtr<KtFont> spOutlined = MakeBoxKtFont(kScope, 2);
    ASSERT_NE(spOutlined, nullptr);
    EXPECT_EQ(spOutlined->GetCellSize(), 14 + 16);
    const KtGlyph* pkGlyph = spOutlined->GetGlyph('A');
    ASSERT_NE(pkGlyph, nullptr);
    EXPECT_EQ(pkGlyph->ucWidth, 16);
    EXPECT_EQ(pkGlyph->ucHeight, 18);
    PageQuads kQuads(5);
    const std::int32_t aiRect[4] = {0, 0, 100, 100};
    ASSERT_EQ(spOutlined->LayoutText(kQuads.Get(), 5, aiRect, "AA", 1, 1, 1, 1, false, false, 0, 0,
                                     0x11, 0),
              0);
    ASSERT_EQ(kQuads.Glyphs().size(), 2u);
    EXPECT_EQ(kQuads.Glyphs()[1].fX, 16); // the pen advances by the cell
    // Without a renderer the texels go into the page's source pixels.
    const NiPixelData* pkPixels = spOutlined->GetAtlas().GetPage(0)->GetSourcePixelData();
    ASSERT_NE(pkPixels, nullptr);
    // Texels are 16 bits in rows of 512, hence (y * 512 + x) * 2 bytes. The copy through memcpy
    // avoids reading the byte buffer through a pointer of another type.
    auto Texel = [&](std::uint32_t x, std::uint32_t y) {
        std::uint16_t usTexel = 0;
        std::memcpy(&usTexel, pkPixels->GetPixels() + (y * 512 + x) * 2, 2);
        return usTexel;
    };
    EXPECT_EQ(Texel(0, 0), 0xF000);   // the black copies
    EXPECT_EQ(Texel(15, 17), 0xF000); // their far corner
    EXPECT_EQ(Texel(8, 8), 0xFFFF);   // the white glyph
    EXPECT_EQ(Texel(16, 0), 0);       // the next cell is untouched

    // Without outline: the box's covered texels are white, the rest empty.
    const KtGlyph* pkPlain = m_spFont->GetGlyph('a');
    ASSERT_NE(pkPlain, nullptr);
    const NiPixelData* pkPlainPixels = m_spFont->GetAtlas().GetPage(0)->GetSourcePixelData();
    ASSERT_NE(pkPlainPixels, nullptr);
    auto PlainTexel = [&](std::uint32_t x, std::uint32_t y) {
        std::uint16_t usTexel = 0;
        std::memcpy(&usTexel, pkPlainPixels->GetPixels() + (y * 512 + x) * 2, 2);
        return usTexel;
    };
    // The plain glyph fills columns 0 to 5 and rows 6 to 15 of its 8 x 16 cell. The checks take
    // two opposite corners, then the texel just right of the box and the one just above it.
    EXPECT_EQ(PlainTexel(0, 15), 0xFFFF); // the 6 x 10 box stands on the baseline
    EXPECT_EQ(PlainTexel(5, 6), 0xFFFF);
    EXPECT_EQ(PlainTexel(6, 15), 0);
    EXPECT_EQ(PlainTexel(0, 5), 0);
}

// The font itself is still made; it is the glyph lookup that fails. 'a' would need 8 + 2 * 40 = 88
// pixels in a cell of 32. The refusal adds nothing to the atlas and does not reset it, since a
// reset could not make the glyph fit.
TEST_F(KtFontLayoutTest, AnOutlineThatDoesNotFitTheScratchCellIsRefused) {
    // A 40-pixel outline makes every glyph larger than the cell (line height + 16).
    NiRefPtr<KtFont> spThick = MakeBoxKtFont(m_kScope, 40);
    ASSERT_NE(spThick, nullptr);
    EXPECT_EQ(spThick->GetGlyph('a'), nullptr);
    EXPECT_EQ(spThick->GetAtlas().GetGlyphCount(), 0u);
    EXPECT_EQ(spThick->GetResetCount(), 0u);
}

TEST_F(KtFontLayoutTest, MeasuresTextsAndCarets) {
    const std::int32_t aiRect[4] = {0, 0, 100, 50};
    struct Case {
        const char* pcText;
        std::uint32_t uiLength;
        std::int32_t iGap;
        bool bWrap;
        bool bMarkup;
        std::int32_t iWidth;
        std::int32_t iHeight;
    };
    // The length is an upper limit: measuring stops at the terminator, so "" with length 5 is 0 x
    // 0. "\r\n" is a single line end, and the gap counts once per line: 2 * (16 + 2) = 36. At
    // width 100 twelve of the 22 letters fit on a line, giving 96 x 32.
    const Case akCases[] = {
        {"", 5, 0, false, false, 0, 0},
        {"ab", 0, 0, false, false, 0, 0},
        {"ab c", 4, 0, false, false, 28, 16},
        {"ab c", 2, 0, false, false, 16, 16},
        {"ab\r\ncde", 7, 2, false, false, 24, 36},
        {"{color,red,ab}", 14, 0, true, true, 16, 16},
        {"{color,red,ab}", 14, 0, false, false, 14 * 8, 16},
        {"aaaaaaaaaaaaaaaaaaaaaa", 22, 0, true, false, 96, 32},
    };
    for (const Case& kCase : akCases) {
        std::int32_t iWidth = -1;
        std::int32_t iHeight = -1;
        EXPECT_TRUE(m_spFont->MeasureText(kCase.pcText, kCase.uiLength, iWidth, iHeight, kCase.iGap,
                                          kCase.bWrap, kCase.bMarkup, aiRect))
            << kCase.pcText;
        EXPECT_EQ(iWidth, kCase.iWidth) << kCase.pcText;
        EXPECT_EQ(iHeight, kCase.iHeight) << kCase.pcText;
    }
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    // Wrapping takes its width from the rectangle, so without one the measurement fails.
    EXPECT_FALSE(m_spFont->MeasureText("ab", 2, iWidth, iHeight, 0, true, false, nullptr));

    std::int32_t iX = -1;
    std::int32_t iY = -1;
    // Offset 4 of "ab\ncd" is behind 'c' on the second line, so x is 8 and y is one line plus the
    // gap of 1. Top-left alignment needs no rectangle.
    ASSERT_TRUE(m_spFont->MeasureCaret("ab\ncd", 4, iX, iY, 1, false, false, nullptr, 0x11));
    EXPECT_EQ(iX, kChar);
    EXPECT_EQ(iY, kLine + 1);
    // Right-aligned, the 32-pixel line starts at 68, and one character further is 76. The same
    // call without a rectangle fails, as there is no right edge to align to.
    ASSERT_TRUE(m_spFont->MeasureCaret("abcd", 1, iX, iY, 0, false, false, aiRect, 0x13));
    EXPECT_EQ(iX, 100 - 3 * kChar);
    EXPECT_EQ(iY, 0);
    EXPECT_FALSE(m_spFont->MeasureCaret("abcd", 1, iX, iY, 0, false, false, nullptr, 0x13));
    // An offset past the end is taken as the end of the text.
    ASSERT_TRUE(m_spFont->MeasureCaret("abcd", 99, iX, iY, 0, false, false, nullptr, 0x11));
    EXPECT_EQ(iX, 4 * kChar);

    SIZE kSize{};
    ASSERT_TRUE(m_spFont->GetTextExtent("ab c", 4, kSize));
    EXPECT_EQ(kSize.cx, 28);
    EXPECT_EQ(kSize.cy, 16);
}

// The blank in front of the word is not counted: " abc" needs 3 * 8 = 24 pixels and fails at 23. A
// width of -1 sets no limit.
TEST_F(KtFontLayoutTest, WordFitsAndLineBreaks) {
    EXPECT_TRUE(m_spFont->WordFits(" abc", 24));
    EXPECT_FALSE(m_spFont->WordFits(" abc", 23));
    EXPECT_TRUE(m_spFont->WordFits(" abc def", 24)); // up to the next blank
    EXPECT_TRUE(m_spFont->WordFits("abc\ndef", 24));
    EXPECT_TRUE(m_spFont->WordFits("a\rbc", 24));
    EXPECT_TRUE(m_spFont->WordFits(" abcdefgh", -1));

    struct Case {
        const char* pcText;
        std::int32_t iWidth;
        bool bSkipMarkup;
        std::ptrdiff_t iBreak; // byte offset of the next line; -1: null
    };
    const std::string kLong(40, 'x');
    // When a glyph overflows, the break goes back to just after the last blank, but at most 25
    // steps. At 280, 35 letters fit and the 36th overflows, so the break lands at 36 - 25 = 11.
    // With markup skipped, the 11-byte header adds nothing to the width and three letters fit in
    // 30: 11 + 3 = 14.
    const Case akCases[] = {
        {nullptr, 100, false, -1},
        {"", 100, false, -1},
        {"abc def", 100, false, 7}, // fits: the end
        {"abc def", 40, false, 4},  // "def" does not fit after "abc ": after the blank
        {"abc d", 20, false, 3},    // c overflows, a blank follows it: c stays
        {"abcdef", 25, false, 3},   // a first word wider than the line: where it overflows
        {"abcdef", 5, false, 1},    // never before the second character
        {"a\nbc", 100, false, 2},   // after the line end
        {kLong.c_str(), 280, false, 36 - 25}, // 25 steps back from the byte after x 36
        {"{color,red,abcd}", 30, true, 14},   // the header takes no width
        {"{color,red,abcd}", 30, false, 3},
    };
    for (const Case& kCase : akCases) {
        const char* pcBreak =
            m_spFont->FindLineBreak(kCase.pcText, kCase.iWidth, kCase.bSkipMarkup);
        if (kCase.iBreak < 0) {
            EXPECT_EQ(pcBreak, nullptr);
        } else {
            ASSERT_NE(pcBreak, nullptr) << kCase.pcText;
            EXPECT_EQ(pcBreak - kCase.pcText, kCase.iBreak) << kCase.pcText << " " << kCase.iWidth;
        }
    }
}

TEST_F(KtFontLayoutTest, DoubleByteCharactersAreNeverSplit) {
    // Each case: a text mixing Hangul and Latin, and a width to cut it at.
    const std::string kMixed = std::string("a") + kGa + kNa + " " + kDa + "b" + kGa + kNa + kDa;
    const std::string kHangul = std::string(kGa) + kNa + kDa + kGa + kNa + kDa;
    struct Case {
        std::string kText;
        std::int32_t iWidth;
    };
    std::vector<Case> kCases;
    // The widths run from less than one character up to several, and many fall in the middle of a
    // 16-pixel character.
    for (std::int32_t iWidth : {1, 7, 15, 17, 25, 33, 41, 50, 70}) {
        kCases.push_back({kMixed, iWidth});
        kCases.push_back({kHangul, iWidth});
    }
    // The walk starts at the beginning because a byte's value alone does not tell whether it is a
    // trail byte. In the mixed text 'a' is byte 0 and the first Hangul bytes 1 and 2, so offsets 1
    // and 3 are boundaries and 2 is not.
    auto Boundary = [](const std::string& kText, std::size_t uiAt) {
        for (std::size_t ui = 0; ui < kText.size();) {
            if (ui == uiAt) {
                return true;
            }
            ui += IsDBCSLeadByte(static_cast<BYTE>(kText[ui])) ? 2u : 1u;
        }
        return uiAt == kText.size();
    };
    for (const Case& kCase : kCases) {
        const char* pcText = kCase.kText.c_str();
        const char* pcBreak = m_spFont->FindLineBreak(pcText, kCase.iWidth, false);
        ASSERT_NE(pcBreak, nullptr);
        // Progress is required even when no character fits; a caller looping over lines would
        // otherwise never advance.
        EXPECT_GT(pcBreak - pcText, 0);
        EXPECT_TRUE(Boundary(kCase.kText, static_cast<std::size_t>(pcBreak - pcText)))
            << kCase.iWidth;
        const std::uint32_t uiCount = m_spFont->CountFittingBytes(pcText, kCase.iWidth);
        EXPECT_GT(uiCount, 0u);
        EXPECT_TRUE(Boundary(kCase.kText, uiCount)) << kCase.iWidth;
        char acLine[64];
        const std::uint32_t uiFit =
            FitTextToWidth(acLine, sizeof(acLine), pcText, m_spFont->GetDC(), kCase.iWidth);
        EXPECT_GT(uiFit, 0u);
        EXPECT_TRUE(Boundary(kCase.kText, uiFit)) << kCase.iWidth;
        // Wrapped layout draws every character whole: one polygon each, Hangul 16 wide.
        PageQuads kQuads(5);
        // Layout refuses a rectangle narrower than the blank, so the smallest width, 1, is raised
        // to 4.
        const std::int32_t aiRect[4] = {0, 0, std::max(kCase.iWidth, kBlank), 1000};
        ASSERT_EQ(m_spFont->LayoutText(kQuads.Get(), 5, aiRect, pcText, 1, 1, 1, 1, true, false, 0,
                                       0, 0x11, 0),
                  0);
        std::size_t uiWide = 0;
        for (const PlacedGlyph& kGlyph : kQuads.Glyphs()) {
            uiWide += kGlyph.fWidth == 16 ? 1 : 0;
        }
        // Both texts hold six Hangul characters. A split one would show up as narrower polygons
        // and lower this count.
        EXPECT_EQ(uiWide, 6u) << kCase.iWidth;
    }
}

TEST_F(KtFontLayoutTest, ATrailByteThatLooksLikeABlankIsNoPlaceToBreak) {
    // "\x85 " is one character: its trail byte is 0x20.
    const char* pcText = "ab\x85 cdefgh";
    // The lead byte is at offset 2 and its trail at 3, so offset 3 would cut the character in
    // half. A byte-wise search for 0x20 would take that trail byte for a blank.
    for (std::int32_t iWidth = 1; iWidth < 80; iWidth++) {
        const char* pcBreak = m_spFont->FindLineBreak(pcText, iWidth, false);
        ASSERT_NE(pcBreak, nullptr);
        EXPECT_NE(pcBreak - pcText, 3) << iWidth;
        char acLine[16];
        EXPECT_NE(FitTextToWidth(acLine, sizeof(acLine), pcText, m_spFont->GetDC(), iWidth), 3u)
            << iWidth;
        EXPECT_NE(m_spFont->CountFittingBytes(pcText, iWidth), 3u) << iWidth;
    }
}

TEST_F(KtFontLayoutTest, ALeadByteAtTheEndIsNeverJoinedWithWhatFollows) {
    // Exactly sized buffers: reading past the last byte would be caught.
    const char acText[] = {'a', '\xB0'};
    std::unique_ptr<char[]> spText(new char[2]);
    std::memcpy(spText.get(), acText, 2);
    std::int32_t iWidth = 0;
    std::int32_t iHeight = 0;
    // The buffer has no terminator, so only the length of 2 tells the font to stop and treat 0xB0
    // as a single byte.
    ASSERT_TRUE(m_spFont->MeasureText(spText.get(), 2, iWidth, iHeight, 0, false, false, nullptr));
    EXPECT_EQ(iHeight, kLine);
    EXPECT_GT(iWidth, kChar); // the lone lead byte is a character of its own
    // Within a length, the byte after the length is not joined either.
    std::int32_t iShort = 0;
    ASSERT_TRUE(m_spFont->MeasureText(kGa, 1, iShort, iHeight, 0, false, false, nullptr));
    // A lone lead byte is looked up by its own value, with nothing in the high half of the code.
    EXPECT_EQ(iShort, m_spFont->GetGlyph(0xB0)->ucWidth);
    const char* pcLone = "ab\xB0";
    PageQuads kQuads(5);
    const std::int32_t aiRect[4] = {0, 0, 100, 100};
    ASSERT_EQ(m_spFont->LayoutText(kQuads.Get(), 5, aiRect, pcLone, 1, 1, 1, 1, true, true, 0, 0,
                                   0x11, 0),
              0);
    EXPECT_EQ(kQuads.Glyphs().size(), 3u);
    EXPECT_NE(m_spFont->FindLineBreak(pcLone, 100, false), nullptr);
    EXPECT_EQ(m_spFont->FindLineBreak(pcLone, 100, false), pcLone + 3);
    EXPECT_EQ(m_spFont->CountFittingBytes(pcLone, 1000), 3u);
    char acLine[8];
    EXPECT_EQ(FitTextToWidth(acLine, sizeof(acLine), pcLone, m_spFont->GetDC(), 1000), 3u);
    // "ab" takes 16 of the 17 pixels, which leaves no room for the lone lead byte, so two bytes
    // fit.
    EXPECT_EQ(FitTextToWidth(acLine, sizeof(acLine), pcLone, m_spFont->GetDC(), 17), 2u);
}
