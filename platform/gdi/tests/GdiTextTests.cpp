/*
 * Checks GDI font, text, brush and bitmap calls by measuring strings, drawing into DIB sections
 * and reading the pixels straight from their memory. The text tests share a fixture that registers
 * a font made of plain boxes, so expected extents and pixels can be worked out by hand. State set
 * on the fixture's context lasts within one test, which is why many tests set colours, mode and
 * alignment before they draw. The bitmap and handle tests at the end make their own contexts and
 * cover refusals, ownership and the order in which objects can be selected and deleted.
 */
#include "platform/gdi/WinGdi.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "testkit/BoxFontWriter.h"
#include "testkit/TempFolder.h"

namespace {

// Code page 949 bytes of Hangul syllables: U+D55C, U+AE00, U+B098 (all in the box font) and
// U+C694 (not in it).
constexpr const char* kHan = "\xC7\xD1";
constexpr const char* kGeul = "\xB1\xDB";
constexpr const char* kNa = "\xB3\xAA";
constexpr const char* kYo = "\xBF\xE4";

// Exposes the arguments the tests vary and passes zero for the rest. A negative height asks for an
// em height, a positive one for a cell height and 0 for the default. The caller owns the handle;
// passing it to UseFont hands over its deletion.
HFONT Create(int iHeight, const char* pcFace, int iWeight = FW_NORMAL, int iWidth = 0,
             DWORD uiItalic = 0, DWORD uiQuality = DEFAULT_QUALITY) {
    return CreateFontA(iHeight, iWidth, 0, 0, iWeight, uiItalic, 0, 0, DEFAULT_CHARSET, 0, 0,
                       uiQuality, 0, pcFace);
}

// A 32-bit DIB section and its pixels.
struct Dib {
    HBITMAP Bitmap = nullptr;
    std::uint8_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    bool TopDown = true;

    // The pixel as 0xXXRRGGBB (the bytes blue, green, red, unused read as one value).
    std::uint32_t At(int x, int y) const {
        // A bottom-up bitmap stores its lowest row first, so y is mirrored: with Height 16, y = 6
        // is read from memory row 9. The coordinates are not checked and must lie inside the
        // bitmap.
        const int iRow = TopDown ? y : Height - 1 - y;
        const std::uint8_t* puc =
            Bits + (static_cast<std::size_t>(iRow) * static_cast<std::size_t>(Width) +
                    static_cast<std::size_t>(x)) *
                       4;
        return static_cast<std::uint32_t>(puc[0]) | (static_cast<std::uint32_t>(puc[1]) << 8) |
               (static_cast<std::uint32_t>(puc[2]) << 16) |
               (static_cast<std::uint32_t>(puc[3]) << 24);
    }
    // Writes four bytes a pixel, the unused one included, so a later comparison also shows whether
    // drawing changed that byte. One value goes everywhere, so row order does not matter.
    void Fill(std::uint32_t uiPixel) const {
        for (int i = 0; i < Width * Height; i++) {
            std::memcpy(Bits + static_cast<std::size_t>(i) * 4, &uiPixel, 4);
        }
    }
};

// At 32 bits a pixel a row is exactly Width * 4 bytes with no padding, which the pixel arithmetic
// in Dib relies on. The sizes are taken unchecked so that tests can also describe bitmaps that
// must be refused.
BITMAPINFO InfoOf(LONG lWidth, LONG lHeight) {
    BITMAPINFO kInfo{};
    kInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    kInfo.bmiHeader.biWidth = lWidth;
    kInfo.bmiHeader.biHeight = lHeight;
    kInfo.bmiHeader.biPlanes = 1;
    kInfo.bmiHeader.biBitCount = 32;
    kInfo.bmiHeader.biCompression = BI_RGB;
    return kInfo;
}

// A negative header height is what asks for top-down rows; Dib keeps the height positive and
// records the direction apart. A failed creation shows as a null Bitmap, which callers check. The
// caller deletes the bitmap.
Dib MakeDib(int iWidth, int iHeight, bool bTopDown = true) {
    Dib kDib;
    const BITMAPINFO kInfo = InfoOf(iWidth, bTopDown ? -iHeight : iHeight);
    void* pvBits = nullptr;
    kDib.Bitmap = CreateDIBSection(nullptr, &kInfo, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    kDib.Bits = static_cast<std::uint8_t*>(pvBits);
    kDib.Width = iWidth;
    kDib.Height = iHeight;
    kDib.TopDown = bTopDown;
    return kDib;
}

// The pixel values the text rasteriser reads.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlue = 0x0000FF; // blue byte 0xFF
constexpr std::uint32_t kRed = 0xFF0000;  // red byte 0xFF
// The fourth byte is not zero on purpose: opaque drawing and brush fills leave 0 there,
// transparent text leaves 0x11, so the tests can tell these apart.
constexpr std::uint32_t kUntouched = 0x11223344;

// A memory context with a font and a 64 x 32 top-down DIB selected; the default box font
// (16 pixels) added from a temporary folder.
class GdiTextTest : public testing::Test {
protected:
    // The font must be registered before UseFont asks for its family at the end. A fatal assertion
    // leaves SetUp early and TearDown still runs, so the handles start as null.
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(WriteDefaultBoxFont(m_kFolder, "box.ttf"));
        m_kFontFile = m_kFolder.PathOf("box.ttf");
        ASSERT_EQ(AddFontResourceA(m_kFontFile.c_str()), 1);
        m_hDc = CreateCompatibleDC(nullptr);
        ASSERT_NE(m_hDc, nullptr);
        // The call returns the previous mode, so this also shows that a new context starts in
        // MM_TEXT, where one unit is one pixel.
        EXPECT_EQ(SetMapMode(m_hDc, MM_TEXT), MM_TEXT);
        m_kDib = MakeDib(64, 32);
        ASSERT_NE(m_kDib.Bitmap, nullptr);
        ASSERT_NE(m_kDib.Bits, nullptr);
        m_hOldBitmap = SelectObject(m_hDc, m_kDib.Bitmap);
        ASSERT_NE(m_hOldBitmap, nullptr);
        UseFont(Create(-kDefaultBoxPixelSize, kDefaultBoxFamily));
    }

    void TearDown() override {
        // The context is null when SetUp stopped before making it; there is then nothing to put
        // back or delete.
        if (m_hDc != nullptr) {
            // The bitmap has to leave the context before it can be deleted, since DeleteObject
            // refuses a selected bitmap. The original font goes back for the same reason of order:
            // the test fonts are deleted further down.
            SelectObject(m_hDc, m_hOldBitmap);
            if (m_hOldFont != nullptr) {
                SelectObject(m_hDc, m_hOldFont);
            }
            EXPECT_TRUE(DeleteDC(m_hDc));
        }
        for (HFONT hFont : m_kFonts) {
            EXPECT_TRUE(DeleteObject(hFont));
        }
        EXPECT_TRUE(DeleteObject(m_kDib.Bitmap));
        EXPECT_TRUE(RemoveFontResourceA(m_kFontFile.c_str()));
    }

    // Selects the font (kept until the test ends).
    void UseFont(HFONT hFont) {
        // A fatal assertion in a helper returns from the helper alone, so after a null font the
        // test goes on with the font selected before.
        ASSERT_NE(hFont, nullptr);
        m_kFonts.push_back(hFont);
        HGDIOBJ hOld = SelectObject(m_hDc, hFont);
        ASSERT_NE(hOld, nullptr);
        // Just the first replaced font is the context's own. Later calls replace fonts that are
        // already in m_kFonts, and restoring one of those in TearDown would select a font about to
        // be deleted.
        if (m_hOldFont == nullptr) {
            m_hOldFont = hOld;
        }
    }

    // The length passed is in bytes, so a Hangul syllable counts as two. The size starts at -1 so
    // that a call which wrote nothing cannot pass for an empty text of width 0.
    SIZE Extent(const std::string& kText) const {
        SIZE kSize{-1, -1};
        EXPECT_TRUE(
            GetTextExtentPoint32A(m_hDc, kText.data(), static_cast<int>(kText.size()), &kSize));
        return kSize;
    }

    // Passes no advance array, so the font's own widths move the pen. Tests that need given
    // advances or a null text call ExtTextOutA themselves.
    void Draw(int x, int y, const std::string& kText, UINT uiOptions = 0,
              const RECT* pkRect = nullptr) const {
        EXPECT_TRUE(ExtTextOutA(m_hDc, x, y, uiOptions, pkRect, kText.data(),
                                static_cast<UINT>(kText.size()), nullptr));
    }

    // The pixels of the box x0..x1 - 1, y0..y1 - 1 that differ from uiPixel.
    int CountOther(int x0, int y0, int x1, int y1, std::uint32_t uiPixel) const {
        int iCount = 0;
        for (int y = y0; y < y1; y++) {
            for (int x = x0; x < x1; x++) {
                iCount += m_kDib.At(x, y) != uiPixel ? 1 : 0;
            }
        }
        return iCount;
    }

    // Holds the font file, and as a member it outlives TearDown, which unregisters the font first.
    TempFolder m_kFolder;
    std::string m_kFontFile;
    HDC m_hDc = nullptr;
    Dib m_kDib;
    HGDIOBJ m_hOldBitmap = nullptr;
    // The font the context had before the first UseFont; null until then.
    HGDIOBJ m_hOldFont = nullptr;
    // Fonts owned by the test, deleted in TearDown once the context is gone.
    std::vector<HFONT> m_kFonts;
};

TEST_F(GdiTextTest, MeasuresCodePage949TextInWholePixels) {
    struct Case {
        const char* Name;
        std::string Text;
        int Count; // -1: the whole text
        LONG Width;
    };
    // Widths are sums of advances: 4 for a blank, 8 for a letter, 12 for W and 16 for a syllable,
    // so "abc def" is 6 * 8 + 4 = 52. A lead byte without its second byte counts 8, whether the
    // text ends there or the count cuts the pair. The invalid pair gives 8 for both bytes
    // together.
    const Case kCases[] = {
        {"empty", "", -1, 0},
        {"blank", " ", -1, 4},
        {"one letter", "A", -1, 8},
        {"Latin", "abc def", -1, 52},
        {"wide character", "W", -1, 12},
        {"Hangul", std::string(kHan) + kGeul, -1, 32},
        {"mixed", std::string("a") + kHan + " b" + kNa, -1, 8 + 16 + 4 + 8 + 16},
        {"lone lead byte at the end", std::string("a") + "\xC7", -1, 8 + 8},
        {"lead byte cut by the count", std::string("a") + kHan, 2, 8 + 8},
        {"count inside a text", "abcdef", 3, 24},
        {"invalid pair", "\xC9\x20", -1, 8},
    };
    for (const Case& kCase : kCases) {
        const int iCount = kCase.Count < 0 ? static_cast<int>(kCase.Text.size()) : kCase.Count;
        SIZE kSize{-1, -1};
        ASSERT_TRUE(GetTextExtentPointA(m_hDc, kCase.Text.c_str(), iCount, &kSize)) << kCase.Name;
        EXPECT_EQ(kSize.cx, kCase.Width) << kCase.Name;
        EXPECT_EQ(kSize.cy, 16) << kCase.Name;
        SIZE kSize32{-1, -1};
        // Both measuring calls must agree on each case, including the counts that split a
        // character.
        ASSERT_TRUE(GetTextExtentPoint32A(m_hDc, kCase.Text.c_str(), iCount, &kSize32));
        EXPECT_EQ(kSize32.cx, kSize.cx) << kCase.Name;
        EXPECT_EQ(kSize32.cy, kSize.cy) << kCase.Name;
    }
    // Ascent 16 and descent 0 put the baseline at the bottom of the cell, so the boxes in the
    // drawing tests end at row 15 of a cell that starts at row 0.
    TEXTMETRICA kMetrics{};
    ASSERT_TRUE(GetTextMetricsA(m_hDc, &kMetrics));
    EXPECT_EQ(kMetrics.tmHeight, 16);
    EXPECT_EQ(kMetrics.tmAscent, 16);
    EXPECT_EQ(kMetrics.tmDescent, 0);
    EXPECT_EQ(kMetrics.tmAveCharWidth, 8);
}

TEST_F(GdiTextTest, ScalesByTheHeightRuleWidthAndWeight) {
    struct Case {
        const char* Name;
        int Height;
        int Width;
        int Weight;
        LONG LetterWidth; // of "A"
        LONG Cell;
    };
    // The box font's em and cell are equally high, so 16 and -16 give the same size. A width
    // replaces the average of 8: 16 doubles the letter and 4 halves it, with the cell still 16
    // high. Synthetic bold adds one pixel to the advance, 8 + 1 = 9, and the cases place its start
    // above 500 and at or below 600.
    const Case kCases[] = {
        {"cell height", 16, 0, FW_NORMAL, 8, 16},
        {"default height", 0, 0, FW_NORMAL, 8, 16},
        {"em height doubled", -32, 0, FW_NORMAL, 16, 32},
        {"cell height doubled", 32, 0, FW_NORMAL, 16, 32},
        {"average width doubled", -16, 16, FW_NORMAL, 16, 16},
        {"average width halved", -16, 4, FW_NORMAL, 4, 16},
        {"synthetic bold", -16, 0, FW_BOLD, 9, 16},
        {"semi-bold is bold", -16, 0, 600, 9, 16},
        {"medium is not", -16, 0, 500, 8, 16},
    };
    for (const Case& kCase : kCases) {
        UseFont(Create(kCase.Height, kDefaultBoxFamily, kCase.Weight, kCase.Width));
        const SIZE kSize = Extent("A");
        EXPECT_EQ(kSize.cx, kCase.LetterWidth) << kCase.Name;
        EXPECT_EQ(kSize.cy, kCase.Cell) << kCase.Name;
    }
}

TEST_F(GdiTextTest, DrawsWhiteOnBlackBoxesWithExactPixels) {
    m_kDib.Fill(kUntouched);
    // The setters return the value they replace, so these four lines also pin the defaults of a
    // new context: opaque, black text, white background, top left.
    ASSERT_EQ(SetBkMode(m_hDc, OPAQUE), OPAQUE);
    EXPECT_EQ(SetTextColor(m_hDc, RGB(255, 255, 255)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(m_hDc, RGB(0, 0, 0)), RGB(255, 255, 255));
    EXPECT_EQ(SetTextAlign(m_hDc, TA_TOP | TA_LEFT), TA_TOP | TA_LEFT);
    // "A" (box 6 x 10 in an 8-pixel advance) then U+D55C (box 14 x 14 in 16).
    Draw(0, 0, std::string("A") + kHan);
    for (int y = 0; y < 32; y++) {
        for (int x = 0; x < 64; x++) {
            std::uint32_t uiWanted = kUntouched;
            // The opaque cell is 8 + 16 = 24 wide and 16 high. The letter stands on the baseline,
            // so its 10 rows are 6 to 15; the syllable's 14 rows are 2 to 15, starting at x = 8.
            // Gaps inside the cell, such as (7, 0), must be background, and pixels outside it must
            // stay untouched.
            if (y < 16 && x < 24) {
                const bool bLetter = x < 6 && y >= 6;
                const bool bSyllable = x >= 8 && x < 22 && y >= 2;
                uiWanted = bLetter || bSyllable ? kWhite : kBlack;
            }
            ASSERT_EQ(m_kDib.At(x, y), uiWanted) << "at " << x << ", " << y;
        }
    }
}

TEST_F(GdiTextTest, KeepsTheBackgroundInTransparentModeAndBlendsTheTextColour) {
    m_kDib.Fill(kUntouched);
    EXPECT_EQ(SetBkMode(m_hDc, TRANSPARENT), OPAQUE);
    // Setting the same mode again reads it back, as the return value is the mode before the call.
    EXPECT_EQ(SetBkMode(m_hDc, TRANSPARENT), TRANSPARENT);
    SetTextColor(m_hDc, RGB(0x12, 0x34, 0x56));
    // The box of a letter starts 6 rows below the cell's top, so drawing at (10, 4) covers x 10 to
    // 15 and y 10 to 19. That is 6 * 10 = 60 pixels, the full count of changes expected below.
    Draw(10, 4, "B");
    EXPECT_EQ(m_kDib.At(10, 10), 0x11123456u); // red 0x12, green 0x34, blue 0x56; X kept
    EXPECT_EQ(m_kDib.At(15, 19), 0x11123456u);
    EXPECT_EQ(CountOther(10, 10, 16, 20, 0x11123456u), 0);
    EXPECT_EQ(CountOther(0, 0, 64, 32, kUntouched), 60);
}

TEST_F(GdiTextTest, DrawsTheOutlineRecipeOfTheRasteriser) {
    // The cell filled blue; the glyph in black at the eight offsets around (1, 1), then in red
    // at (1, 1): red inside, black around it, blue elsewhere.
    m_kDib.Fill(kBlue);
    // Opaque mode would paint a background cell with each copy and wipe out the blue and parts of
    // the copies drawn before.
    SetBkMode(m_hDc, TRANSPARENT);
    SetTextColor(m_hDc, RGB(0, 0, 0));
    const int kOffsets[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (const auto& kOffset : kOffsets) {
        Draw(kOffset[0], kOffset[1], "A");
    }
    EXPECT_EQ(SetTextColor(m_hDc, RGB(255, 0, 0)), RGB(0, 0, 0));
    Draw(1, 1, "A");
    for (int y = 0; y < 20; y++) {
        for (int x = 0; x < 12; x++) {
            std::uint32_t uiWanted = kBlue;
            // Red is tested first because its box lies inside the black area. Offsets 0 to 2
            // spread the 6 x 10 box over x 0 to 7 and y 6 to 17; the copy at (1, 1) covers x 1 to
            // 6 and y 7 to 16.
            if (x >= 1 && x < 7 && y >= 7 && y < 17) {
                uiWanted = kRed;
            } else if (x < 8 && y >= 6 && y < 18) {
                uiWanted = kBlack;
            }
            ASSERT_EQ(m_kDib.At(x, y), uiWanted) << "at " << x << ", " << y;
        }
    }
}

TEST_F(GdiTextTest, PlacesTheCellByTheTextAlignment) {
    struct Case {
        const char* Name;
        UINT Align;
        int X;
        int Y;
    };
    // Each places "AB" (16 x 16) with its cell's top left at (8, 4).
    const Case kCases[] = {
        {"top left", TA_TOP | TA_LEFT, 8, 4},
        {"baseline", TA_BASELINE | TA_LEFT, 8, 20},
        {"bottom right", TA_BOTTOM | TA_RIGHT, 24, 20},
        {"centre", TA_TOP | TA_CENTER, 16, 4},
    };
    SetBkColor(m_hDc, RGB(0, 0, 0));
    SetTextColor(m_hDc, RGB(255, 255, 255));
    for (const Case& kCase : kCases) {
        m_kDib.Fill(kUntouched);
        SetTextAlign(m_hDc, kCase.Align);
        Draw(kCase.X, kCase.Y, "AB");
        // The first two points are the top left of A's box and the bottom right of B's box, which
        // spans x 16 to 21. The next two are background in the cell's corners, and 256 is the
        // whole 16 x 16 cell.
        EXPECT_EQ(m_kDib.At(8, 10), kWhite) << kCase.Name;
        EXPECT_EQ(m_kDib.At(21, 19), kWhite) << kCase.Name;
        EXPECT_EQ(m_kDib.At(8, 4), kBlack) << kCase.Name;
        EXPECT_EQ(m_kDib.At(23, 19), kBlack) << kCase.Name;
        EXPECT_EQ(CountOther(8, 4, 24, 20, kUntouched), 256) << kCase.Name;
    }
    // Returns the alignment left by the last case, which shows that the loop's settings were
    // stored.
    EXPECT_EQ(SetTextAlign(m_hDc, TA_TOP | TA_LEFT), TA_TOP | TA_CENTER);
}

TEST_F(GdiTextTest, FillsAndClipsToTheRectangleAndHonoursAdvances) {
    m_kDib.Fill(kUntouched);
    SetBkMode(m_hDc, TRANSPARENT);
    SetBkColor(m_hDc, RGB(0, 0, 255));
    SetTextColor(m_hDc, RGB(255, 255, 255));
    // The right and bottom edges are excluded, so this is 3 x 4 = 12 pixels. They all lie within
    // the letter's box, which is why the clipped text hides the blue fill completely.
    const RECT kRect{2, 8, 5, 12};
    Draw(0, 0, "A", ETO_OPAQUE | ETO_CLIPPED, &kRect);
    EXPECT_EQ(CountOther(2, 8, 5, 12, kWhite), 0);
    EXPECT_EQ(CountOther(0, 0, 64, 32, kUntouched), 12);
    // Only the rectangle, with no text.
    EXPECT_TRUE(ExtTextOutA(m_hDc, 0, 0, ETO_OPAQUE, &kRect, nullptr, 0, nullptr));
    EXPECT_EQ(m_kDib.At(2, 8), kBlue);

    // One advance a byte: the double-byte character takes the sum of its two.
    m_kDib.Fill(kUntouched);
    const std::string kText = std::string("A") + kHan + "A";
    // A moves the pen by 20 and the syllable by 5 + 5 = 10, so the last letter starts at 30 and
    // covers x 30 to 35. Pixel 36 is the first one past it.
    const INT aiDx[4] = {20, 5, 5, 0};
    EXPECT_TRUE(ExtTextOutA(m_hDc, 0, 0, 0, nullptr, kText.data(), 4, aiDx));
    // Transparent text keeps each pixel's unused byte.
    EXPECT_EQ(m_kDib.At(20, 2), 0x11FFFFFFu); // the syllable at 20
    EXPECT_EQ(m_kDib.At(35, 6), 0x11FFFFFFu); // the last letter at 30
    EXPECT_EQ(m_kDib.At(36, 6), kUntouched);
}

TEST_F(GdiTextTest, ClipsAtTheBitmapsEdges) {
    struct Case {
        const char* Name;
        int X;
        int Y;
        int Covered; // white pixels of "WW" (two 10 x 10 boxes, 12 apart) inside the bitmap
    };
    // The boxes of WW cover rows 6 to 15. At x = -5 the first keeps 5 columns and the second is
    // whole: 50 + 100. At y = -12 rows 0 to 3 remain, 4 * 10 for each. At (60, 24) 4 columns and 2
    // rows are left. The INT_MIN and INT_MAX cases place the pen where adding an advance or a
    // height in int could overflow.
    const Case kCases[] = {
        {"inside", 0, 0, 200},
        {"left edge", -5, 0, 5 * 10 + 100},
        {"top edge", 0, -12, 2 * 4 * 10},
        {"right edge", 58, 0, 6 * 10},
        {"bottom corner", 60, 24, 4 * 2},
        {"far outside", 1000, 1000, 0},
        {"far left", INT_MIN, 0, 0},
        {"far right", INT_MAX, INT_MAX, 0},
        {"wrapping pen", INT_MAX - 5, INT_MIN, 0},
    };
    SetBkColor(m_hDc, RGB(0, 0, 0));
    SetTextColor(m_hDc, RGB(255, 255, 255));
    for (const Case& kCase : kCases) {
        // The fill equals the text background, so the opaque cells do not count and just the white
        // box pixels are compared.
        m_kDib.Fill(kBlack);
        Draw(kCase.X, kCase.Y, "WW");
        EXPECT_EQ(CountOther(0, 0, 64, 32, kBlack), kCase.Covered) << kCase.Name;
    }
    // A bottom-up bitmap gets the same picture, its rows stored the other way round.
    Dib kUp = MakeDib(16, 16, false);
    ASSERT_NE(kUp.Bitmap, nullptr);
    EXPECT_EQ(SelectObject(m_hDc, kUp.Bitmap), m_kDib.Bitmap);
    Draw(0, 0, "A");
    EXPECT_EQ(kUp.At(0, 6), kWhite);
    EXPECT_EQ(kUp.At(0, 5), kBlack);
    EXPECT_EQ(kUp.Bits[0], 0xFF); // memory row 0 is the bottom row (15), covered
    // The bitmap must be taken out of the context before the deletion below can succeed.
    EXPECT_EQ(SelectObject(m_hDc, m_kDib.Bitmap), kUp.Bitmap);
    EXPECT_TRUE(DeleteObject(kUp.Bitmap));
}

TEST_F(GdiTextTest, SlantsAndDrawsInTwoLevelsWhenAsked) {
    UseFont(Create(-16, kDefaultBoxFamily, FW_NORMAL, 0, TRUE));
    SetBkColor(m_hDc, RGB(0, 0, 0));
    SetTextColor(m_hDc, RGB(255, 255, 255));
    m_kDib.Fill(kBlack);
    Draw(0, 0, "A");
    // The box leans right: its top row starts further right than its bottom row.
    auto FirstLit = [this](int y) {
        for (int x = 0; x < 64; x++) {
            if ((m_kDib.At(x, y) & 0xFF) >= 0x80) {
                return x;
            }
        }
        return -1;
    };
    // Row 6 is the top of the letter's box and row 15 its bottom. The slant leaves the advance at
    // 8, as checked next.
    EXPECT_GE(FirstLit(6), FirstLit(15) + 2);
    EXPECT_EQ(Extent("A").cx, 8);

    // A real face: grey edges by default, two levels only without antialiasing.
    auto Levels = [this](DWORD uiQuality) {
        UseFont(Create(-16, "DejaVu Sans", FW_NORMAL, 0, 0, uiQuality));
        m_kDib.Fill(kBlack);
        Draw(0, 0, "Rg&");
        int iGrey = 0;
        int iFull = 0;
        for (int y = 0; y < 20; y++) {
            for (int x = 0; x < 40; x++) {
                const std::uint32_t uiBlue = m_kDib.At(x, y) & 0xFF;
                iGrey += uiBlue != 0 && uiBlue != 0xFF ? 1 : 0;
                iFull += uiBlue == 0xFF ? 1 : 0;
            }
        }
        return std::make_pair(iGrey, iFull);
    };
    const auto kGrey = Levels(ANTIALIASED_QUALITY);
    EXPECT_GT(kGrey.first, 10);
    const auto kTwo = Levels(NONANTIALIASED_QUALITY);
    EXPECT_EQ(kTwo.first, 0);
    EXPECT_GT(kTwo.second, 30);
}

TEST_F(GdiTextTest, TakesHangulFromTheHangulFaceWhereTheFontHasNone) {
    HFONT hNanum = Create(-16, "NanumGothic");
    ASSERT_NE(hNanum, nullptr);
    UseFont(hNanum);
    const LONG lNanumYo = Extent(kYo).cx;
    EXPECT_GT(lNanumYo, 8);
    UseFont(Create(-16, "DejaVu Sans"));
    // The same width as in the Hangul face shows where the missing syllable was taken from.
    EXPECT_EQ(Extent(kYo).cx, lNanumYo);
    // The box font has U+D55C but not U+C694: only that one comes from the Hangul face.
    UseFont(Create(-16, kDefaultBoxFamily));
    EXPECT_EQ(Extent(std::string(kHan) + kYo).cx, 16 + lNanumYo);

    // DejaVu Sans draws Latin itself and the syllable from the Hangul face.
    UseFont(Create(-16, "DejaVu Sans"));
    SetBkColor(m_hDc, RGB(0, 0, 0));
    SetTextColor(m_hDc, RGB(255, 255, 255));
    m_kDib.Fill(kBlack);
    const LONG lLatin = Extent("Hi").cx;
    // Checks three stretches side by side: the Latin letters, the first syllable from lLatin on
    // and the second one after it. Each must hold more than 20 lit pixels, so a blank or misplaced
    // glyph in one stretch fails.
    Draw(0, 0, std::string("Hi") + kYo + kHan);
    EXPECT_GT(CountOther(0, 0, lLatin, 20, kBlack), 20);
    EXPECT_GT(CountOther(lLatin, 0, lLatin + lNanumYo, 20, kBlack), 20);
    EXPECT_GT(CountOther(lLatin + lNanumYo, 0, 64, 20, kBlack), 20);
}

TEST_F(GdiTextTest, RefusesBadTextAndCounts) {
    SIZE kSize{};
    EXPECT_FALSE(GetTextExtentPointA(m_hDc, nullptr, 1, &kSize));
    EXPECT_FALSE(GetTextExtentPointA(m_hDc, "abc", -1, &kSize));
    EXPECT_FALSE(GetTextExtentPoint32A(m_hDc, "abc", 3, nullptr));
    // A null text is refused here even with a count of 0, unlike ExtTextOutA, which takes that
    // pair when it just fills a rectangle.
    EXPECT_FALSE(GetTextExtentPoint32A(m_hDc, nullptr, 0, &kSize));
    EXPECT_FALSE(ExtTextOutA(m_hDc, 0, 0, 0, nullptr, nullptr, 3, nullptr));
    // One more than the 8192 characters the call allows. It has to be refused before the text is
    // read, as "abc" is far shorter.
    EXPECT_FALSE(ExtTextOutA(m_hDc, 0, 0, 0, nullptr, "abc", 8193, nullptr));
    EXPECT_TRUE(ExtTextOutA(m_hDc, 0, 0, 0, nullptr, "abc", 0, nullptr));
    EXPECT_EQ(SetBkMode(m_hDc, 3), 0);
    EXPECT_EQ(SetTextAlign(m_hDc, 1), GDI_ERROR); // updating the current position
    EXPECT_EQ(SetTextAlign(m_hDc, 4), GDI_ERROR);
    EXPECT_EQ(SetMapMode(m_hDc, 8), 0); // MM_ANISOTROPIC
    // The previous mode is still MM_TEXT, so the refused mode changed nothing.
    EXPECT_EQ(SetMapMode(m_hDc, MM_TEXT), MM_TEXT);
}

TEST_F(GdiTextTest, MakesTheSameFontFromADescription) {
    struct Case {
        const char* Name;
        LOGFONTA LogFont;
    };
    auto Described = [](LONG lHeight, LONG lWidth, LONG lWeight, BYTE ucItalic, BYTE ucQuality,
                        const char* pcFace) {
        LOGFONTA kLogFont{};
        kLogFont.lfHeight = lHeight;
        kLogFont.lfWidth = lWidth;
        kLogFont.lfWeight = lWeight;
        kLogFont.lfItalic = ucItalic;
        kLogFont.lfCharSet = HANGUL_CHARSET;
        kLogFont.lfQuality = ucQuality;
        std::strncpy(kLogFont.lfFaceName, pcFace, LF_FACESIZE);
        return kLogFont;
    };
    // A name that fills the field has no terminating zero, so reading it as an ordinary string
    // would run past the end of the array.
    LOGFONTA kUnterminated = Described(-16, 0, FW_NORMAL, 0, 0, "");
    std::memset(kUnterminated.lfFaceName, 'x', LF_FACESIZE);
    const Case akCases[] = {
        {"em height", Described(-16, 0, FW_NORMAL, 0, NONANTIALIASED_QUALITY, kDefaultBoxFamily)},
        {"cell height, width and weight", Described(20, 5, FW_BOLD, 0, 0, kDefaultBoxFamily)},
        {"italic", Described(-12, 0, FW_NORMAL, 1, 0, kDefaultBoxFamily)},
        {"face name filling its room", kUnterminated},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.Name);
        const LOGFONTA& kLf = kCase.LogFont;
        // One byte longer than the field and zeroed, so the copied name is terminated for
        // CreateFontA even when it fills its room.
        char acFace[LF_FACESIZE + 1] = {};
        std::memcpy(acFace, kLf.lfFaceName, LF_FACESIZE);
        HFONT hIndirect = CreateFontIndirectA(&kLf);
        HFONT hDirect = CreateFontA(kLf.lfHeight, kLf.lfWidth, kLf.lfEscapement, kLf.lfOrientation,
                                    kLf.lfWeight, kLf.lfItalic, kLf.lfUnderline, kLf.lfStrikeOut,
                                    kLf.lfCharSet, kLf.lfOutPrecision, kLf.lfClipPrecision,
                                    kLf.lfQuality, kLf.lfPitchAndFamily, acFace);
        ASSERT_NE(hIndirect, nullptr);
        ASSERT_NE(hDirect, nullptr);
        // Selects the font and gathers its metrics, a text width and the drawn pixels in one
        // tuple, so a single comparison covers them. The bitmap is cleared first, otherwise the
        // previous font's text would remain in the copy. UseFont takes over the font, so both
        // handles are deleted in TearDown.
        auto Measure = [this](HFONT hFont) {
            UseFont(hFont);
            TEXTMETRICA kMetrics{};
            EXPECT_TRUE(GetTextMetricsA(m_hDc, &kMetrics));
            m_kDib.Fill(kBlack);
            SetBkMode(m_hDc, TRANSPARENT);
            SetTextColor(m_hDc, RGB(255, 255, 255));
            Draw(0, 0, std::string("AW") + kHan);
            return std::make_tuple(
                kMetrics.tmHeight, kMetrics.tmAscent, kMetrics.tmAveCharWidth, kMetrics.tmWeight,
                kMetrics.tmItalic, kMetrics.tmCharSet, Extent(std::string("AW ") + kHan).cx,
                std::vector<std::uint8_t>(m_kDib.Bits, m_kDib.Bits + 64 * 32 * 4));
        };
        EXPECT_EQ(Measure(hIndirect), Measure(hDirect));
    }
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST_F(GdiTextTest, FillsRectanglesWithABrushClippedToTheBitmap) {
    // A colour value holds red in its low byte: here red 0x30, green 0x20 and blue 0x10. In the
    // DIB, red is the third byte, so the pixel reads 0x00302010.
    HBRUSH hBrush = CreateSolidBrush(0xAA102030); // the top byte is no colour
    ASSERT_NE(hBrush, nullptr);
    struct Case {
        const char* Name;
        RECT Rect;
        int Left, Top, Right, Bottom; // what is filled
    };
    // Rectangles exclude their right and bottom edges. The second case is cut to the 64 x 32
    // bitmap, which leaves 4 x 2 pixels. The empty and the upside-down rectangle fill nothing, yet
    // the call still reports success.
    const Case akCases[] = {
        {"inside", {2, 3, 5, 7}, 2, 3, 5, 7},
        {"past the right and bottom edges", {60, 30, 100, 90}, 60, 30, 64, 32},
        {"before the left and top edges", {-5, -9, 1, 2}, 0, 0, 1, 2},
        {"empty", {8, 8, 8, 20}, 0, 0, 0, 0},
        {"upside down", {9, 9, 4, 4}, 0, 0, 0, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.Name);
        m_kDib.Fill(kUntouched);
        EXPECT_NE(FillRect(m_hDc, &kCase.Rect, hBrush), 0);
        for (int y = 0; y < 32; y++) {
            for (int x = 0; x < 64; x++) {
                const bool bInside =
                    x >= kCase.Left && x < kCase.Right && y >= kCase.Top && y < kCase.Bottom;
                // As the DIB's own fills: the colour, the fourth byte 0.
                ASSERT_EQ(m_kDib.At(x, y), bInside ? 0x00302010u : kUntouched)
                    << "at " << x << ", " << y;
            }
        }
    }
    const RECT kRect{0, 0, 4, 4};
    EXPECT_EQ(FillRect(m_hDc, nullptr, hBrush), 0);
    EXPECT_EQ(FillRect(reinterpret_cast<HDC>(0x1234), &kRect, hBrush), 0);
    // A brush is no font or bitmap: selecting it changes nothing.
    EXPECT_EQ(SelectObject(m_hDc, hBrush), nullptr);
    EXPECT_TRUE(DeleteObject(hBrush));
    // The handle is dead after the first deletion: deleting it again fails, and filling with it
    // returns 0 and leaves the bitmap as it was.
    EXPECT_FALSE(DeleteObject(hBrush));
    m_kDib.Fill(kUntouched);
    EXPECT_EQ(FillRect(m_hDc, &kRect, hBrush), 0);
    EXPECT_EQ(CountOther(0, 0, 64, 32, kUntouched), 0);
}

TEST_F(GdiTextTest, TextOutDrawsAsExtTextOutWithoutOptions) {
    UseFont(Create(-16, kDefaultBoxFamily, FW_NORMAL, 0, 0, NONANTIALIASED_QUALITY));
    SetTextColor(m_hDc, RGB(255, 255, 255));
    SetBkColor(m_hDc, RGB(0, 0, 255));
    const std::string kText = std::string("A W") + kGeul;
    struct Case {
        const char* Name;
        int BkMode;
        UINT Align;
    };
    // The text is 8 + 4 + 12 + 16 = 40 wide. Drawn at (30, 20) it covers x 30 to 69 from the top
    // left, 10 to 49 when centred and -10 to 29 when right-aligned, so clipping at both sides is
    // compared as well.
    const Case akCases[] = {
        {"transparent, top left", TRANSPARENT, TA_TOP | TA_LEFT},
        {"opaque, baseline centre", OPAQUE, TA_BASELINE | TA_CENTER},
        {"transparent, bottom right", TRANSPARENT, TA_BOTTOM | TA_RIGHT},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.Name);
        SetBkMode(m_hDc, kCase.BkMode);
        SetTextAlign(m_hDc, kCase.Align);
        m_kDib.Fill(kUntouched);
        Draw(30, 20, kText);
        const std::vector<std::uint8_t> kWanted(m_kDib.Bits, m_kDib.Bits + 64 * 32 * 4);
        m_kDib.Fill(kUntouched);
        EXPECT_TRUE(TextOutA(m_hDc, 30, 20, kText.data(), static_cast<int>(kText.size())));
        EXPECT_EQ(std::vector<std::uint8_t>(m_kDib.Bits, m_kDib.Bits + 64 * 32 * 4), kWanted);
        // Keeps the comparison from passing when neither call drew anything.
        EXPECT_GT(CountOther(0, 0, 64, 32, kUntouched), 0);
    }
    EXPECT_FALSE(TextOutA(m_hDc, 0, 0, "A", -1));
    EXPECT_FALSE(TextOutA(m_hDc, 0, 0, nullptr, 1));
    EXPECT_TRUE(TextOutA(m_hDc, 0, 0, "A", 0));
    EXPECT_FALSE(TextOutA(reinterpret_cast<HDC>(0x1234), 0, 0, "A", 1));
}

TEST(GdiBitmapTest, RefusesDibSectionsItCannotMake) {
    struct Case {
        const char* Name;
        BITMAPINFO Info;
        UINT Usage;
    };
    // Starts from a valid 8 x 8 description and changes one header field, so a refusal can be put
    // down to that field.
    auto With = [](auto fnChange) {
        BITMAPINFO kInfo = InfoOf(8, -8);
        fnChange(kInfo.bmiHeader);
        return kInfo;
    };
    // The size cases include 16384 x 16384 pixels, which at 4 bytes each come to 1 GiB, and a
    // height of INT_MIN, whose positive counterpart does not fit in an int.
    const Case kCases[] = {
        {"zero width", InfoOf(0, -8), DIB_RGB_COLORS},
        {"zero height", InfoOf(8, 0), DIB_RGB_COLORS},
        {"negative width", InfoOf(-8, -8), DIB_RGB_COLORS},
        {"oversized", InfoOf(16385, -1), DIB_RGB_COLORS},
        {"too many pixels", InfoOf(16384, -16384), DIB_RGB_COLORS},
        {"lowest height", InfoOf(8, INT_MIN), DIB_RGB_COLORS},
        {"24 bits", With([](BITMAPINFOHEADER& k) { k.biBitCount = 24; }), DIB_RGB_COLORS},
        {"bit fields", With([](BITMAPINFOHEADER& k) { k.biCompression = 3; }), DIB_RGB_COLORS},
        {"two planes", With([](BITMAPINFOHEADER& k) { k.biPlanes = 2; }), DIB_RGB_COLORS},
        {"no header size", With([](BITMAPINFOHEADER& k) { k.biSize = 0; }), DIB_RGB_COLORS},
        {"palette usage", InfoOf(8, -8), 1},
    };
    for (const Case& kCase : kCases) {
        // Starts as a non-null pointer, its own address, so the null check below proves that the
        // failing call cleared it.
        void* pvBits = &pvBits;
        EXPECT_EQ(CreateDIBSection(nullptr, &kCase.Info, kCase.Usage, &pvBits, nullptr, 0), nullptr)
            << kCase.Name;
        EXPECT_EQ(pvBits, nullptr) << kCase.Name;
    }
    void* pvBits = nullptr;
    const BITMAPINFO kGood = InfoOf(8, -8);
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &pvBits, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDIBSection(reinterpret_cast<HDC>(0x1234), &kGood, DIB_RGB_COLORS, &pvBits,
                               nullptr, 0),
              nullptr);
    // Just a non-null value for the section argument, which must be refused although the
    // description is valid.
    int iMapping = 0;
    EXPECT_EQ(CreateDIBSection(nullptr, &kGood, DIB_RGB_COLORS, &pvBits, &iMapping, 0), nullptr);

    // A good one: zeroed pixels, bottom-up as well.
    const BITMAPINFO kBottomUp = InfoOf(3, 2);
    HBITMAP hBitmap = CreateDIBSection(nullptr, &kBottomUp, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    ASSERT_NE(hBitmap, nullptr);
    ASSERT_NE(pvBits, nullptr);
    // 3 x 2 pixels at 4 bytes each are 24 bytes.
    const std::vector<std::uint8_t> kZeros(24, 0);
    EXPECT_EQ(std::memcmp(pvBits, kZeros.data(), kZeros.size()), 0);
    EXPECT_TRUE(DeleteObject(hBitmap));
    EXPECT_FALSE(DeleteObject(hBitmap));
}

TEST(GdiBitmapTest, SelectsABitmapIntoOneMemoryContextAtATime) {
    const Dib kDib = MakeDib(4, 4);
    ASSERT_NE(kDib.Bitmap, nullptr);
    HDC hFirst = CreateCompatibleDC(nullptr);
    HDC hSecond = CreateCompatibleDC(nullptr);
    ASSERT_NE(hFirst, nullptr);
    ASSERT_NE(hSecond, nullptr);
    HGDIOBJ hDefault = SelectObject(hFirst, kDib.Bitmap);
    ASSERT_NE(hDefault, nullptr);
    // Selecting the bitmap again into the context that holds it is allowed and returns the bitmap
    // itself; a second context is refused, and so is deletion, until the first lets go.
    EXPECT_EQ(SelectObject(hFirst, kDib.Bitmap), kDib.Bitmap);
    EXPECT_EQ(SelectObject(hSecond, kDib.Bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(kDib.Bitmap));
    EXPECT_EQ(SelectObject(hFirst, hDefault), kDib.Bitmap);
    EXPECT_NE(SelectObject(hSecond, kDib.Bitmap), nullptr);
    // Deleting the context lets the bitmap go.
    EXPECT_TRUE(DeleteDC(hSecond));
    EXPECT_TRUE(DeleteObject(kDib.Bitmap));
    EXPECT_EQ(SelectObject(hFirst, kDib.Bitmap), nullptr);
    // The default bitmap is shared and never freed.
    EXPECT_TRUE(DeleteObject(hDefault));
    EXPECT_EQ(SelectObject(hFirst, hDefault), hDefault);
    EXPECT_TRUE(ExtTextOutA(hFirst, 0, 0, 0, nullptr, "A", 1, nullptr));
    // The screen context takes no bitmap.
    const Dib kOther = MakeDib(2, 2);
    HDC hScreen = GetDC(nullptr);
    EXPECT_EQ(SelectObject(hScreen, kOther.Bitmap), nullptr);
    ReleaseDC(nullptr, hScreen);
    EXPECT_TRUE(DeleteObject(kOther.Bitmap));
    EXPECT_TRUE(DeleteDC(hFirst));
}

TEST(GdiTextHandleTest, UnknownContextsAnswerFailure) {
    auto* hBogus = reinterpret_cast<HDC>(0x1234);
    SIZE kSize{};
    // The failure value differs by call: 0 for the modes, CLR_INVALID for colours, GDI_ERROR for
    // alignment and FALSE or null for the others.
    EXPECT_EQ(SetMapMode(hBogus, MM_TEXT), 0);
    EXPECT_EQ(SetTextColor(hBogus, 0), CLR_INVALID);
    EXPECT_EQ(SetBkColor(nullptr, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(hBogus, OPAQUE), 0);
    EXPECT_EQ(SetTextAlign(hBogus, TA_TOP), GDI_ERROR);
    EXPECT_FALSE(GetTextExtentPointA(hBogus, "a", 1, &kSize));
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "a", 1, &kSize));
    EXPECT_FALSE(ExtTextOutA(hBogus, 0, 0, 0, nullptr, "a", 1, nullptr));
    EXPECT_EQ(SelectObject(hBogus, reinterpret_cast<HGDIOBJ>(0x5678)), nullptr);
    // A fresh context measures and draws with its defaults.
    HDC hDc = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(GetTextExtentPointA(hDc, "a", 1, &kSize));
    EXPECT_EQ(kSize.cy, 16);
    EXPECT_EQ(SetTextColor(hDc, RGB(1, 2, 3)), RGB(0, 0, 0));
    // Reads back the colour set before: RGB(1, 2, 3) keeps red in the low byte, giving 0x030201.
    EXPECT_EQ(SetTextColor(hDc, 0), 0x030201u);
    EXPECT_EQ(SetBkColor(hDc, 0), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(hDc, OPAQUE), OPAQUE);
    EXPECT_TRUE(DeleteDC(hDc));
}

} // namespace
