/*
 * Tests bitmaps through the public GDI calls: making them, reading their lines with GetDIBits,
 * querying them and deleting them. The helpers build a small bitmap whose pixels carry their own
 * coordinates, so a copied line tells which row it came from. Buffers are filled beforehand with a
 * marker value where a test must tell copied pixels from untouched ones. The cases cover row
 * order, clipping, 1-bit and 32-bit sources, size queries and refused requests.
 */
#include "platform/gdi/WinGdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The sign of the height picks the row order: positive is bottom-up, negative is top-down. Tests
// that need a bad header start from this one and change a field.
BITMAPINFO Header32(LONG iWidth, LONG iHeight) {
    BITMAPINFO kInfo{};
    kInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    kInfo.bmiHeader.biWidth = iWidth;
    kInfo.bmiHeader.biHeight = iHeight;
    kInfo.bmiHeader.biPlanes = 1;
    kInfo.bmiHeader.biBitCount = 32;
    kInfo.bmiHeader.biCompression = BI_RGB;
    return kInfo;
}

// A 3 x 4 device bitmap of 32 bits whose pixel (x, y) is 0xA0000000 | y << 8 | x.
HBITMAP NumberedBitmap() {
    std::vector<std::uint32_t> kPixels;
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 3; ++x) {
            kPixels.push_back(0xA0000000u | (y << 8) | x);
        }
    }
    // CreateBitmap takes rows top first, so y 0 is the top line. Rows of 12 bytes need no padding.
    return CreateBitmap(3, 4, 1, 32, kPixels.data());
}

// The lines GetDIBits copies, as pixel values.
std::vector<std::uint32_t> Read(HBITMAP hBitmap, LONG iHeight, UINT uiStart, UINT uiCount,
                                int* piLines = nullptr) {
    BITMAPINFO kInfo = Header32(3, iHeight);
    // Room for the whole 3 x 4 bitmap, so no start and count can copy past the end once the count
    // is cut at the bitmap.
    std::vector<std::uint32_t> kPixels(12, 0xDEADBEEF);
    const int iLines =
        GetDIBits(nullptr, hBitmap, uiStart, uiCount, kPixels.data(), &kInfo, DIB_RGB_COLORS);
    if (piLines != nullptr) {
        *piLines = iLines;
    }
    // Keeps just the lines reported as copied. Zero or a negative result gives an empty list,
    // which the tables below write as {}.
    kPixels.resize(static_cast<std::size_t>(iLines > 0 ? iLines : 0) * 3);
    return kPixels;
}

// The y of each copied line (its pixels' second byte), checking x in the low byte.
std::vector<std::uint32_t> RowsOf(const std::vector<std::uint32_t>& kPixels) {
    std::vector<std::uint32_t> kRows;
    // Steps one line of 3 pixels at a time. The first pixel of the bottom line is 0xA0000300: x is
    // 0, the fourth byte is 0xA0 and the row is 3.
    for (std::size_t i = 0; i < kPixels.size(); i += 3) {
        EXPECT_EQ(kPixels[i] & 0xFF, 0u);
        EXPECT_EQ(kPixels[i + 2] & 0xFF, 2u);
        EXPECT_EQ(kPixels[i] >> 24, 0xA0u); // the fourth byte as it is
        kRows.push_back((kPixels[i] >> 8) & 0xFF);
    }
    return kRows;
}

// Start lines count in the order the header asks for. With height 4 the lines run y 3, 2, 1, 0, so
// start 1 and count 2 give y 2 and 1; with height -4 the same request gives y 1 and 2. A count of
// 10 from start 2 leaves just the two lines that exist.
TEST(GdiBitmap, LinesComeBottomUpOrTopDownFromTheStartLine) {
    const HBITMAP hBitmap = NumberedBitmap();
    ASSERT_NE(hBitmap, nullptr);
    const struct {
        LONG iHeight;
        UINT uiStart;
        UINT uiCount;
        std::vector<std::uint32_t> kRows;
    } kCases[] = {
        {4, 0, 4, {3, 2, 1, 0}},                 // bottom-up: the bottom line first
        {-4, 0, 4, {0, 1, 2, 3}},                // top-down
        {4, 1, 2, {2, 1}},                       // start counts from the bottom
        {-4, 1, 2, {1, 2}},                      // start counts from the top
        {4, 2, 10, {1, 0}},                      // the count is cut at the bitmap
        {-4, 3, 1, {3}},          {4, 4, 1, {}}, // a start past the bitmap copies nothing
        {-4, 0, 0, {}},
    };
    for (const auto& kCase : kCases) {
        // Starts at -1, a value no case expects, so a count that was never written cannot pass.
        int iLines = -1;
        const std::vector<std::uint32_t> kPixels =
            Read(hBitmap, kCase.iHeight, kCase.uiStart, kCase.uiCount, &iLines);
        EXPECT_EQ(iLines, static_cast<int>(kCase.kRows.size()))
            << kCase.iHeight << " " << kCase.uiStart;
        EXPECT_EQ(RowsOf(kPixels), kCase.kRows) << kCase.iHeight << " " << kCase.uiStart;
    }
    EXPECT_EQ(DeleteObject(hBitmap), TRUE);
}

// A set bit must read as white and a clear one as black, with the fourth byte 0. The filler
// 0x12345678 is neither colour, so a skipped pixel fails the test.
TEST(GdiBitmap, AMonochromeBitmapReadsAsBlackAndWhite) {
    // 10 x 2, rows padded to 2 bytes: row 0 1000 0000 01.., row 1 all set.
    const std::uint8_t aucBits[] = {0x80, 0x40, 0xFF, 0xC0};
    const HBITMAP hBitmap = CreateBitmap(10, 2, 1, 1, aucBits);
    ASSERT_NE(hBitmap, nullptr);
    // The negative height asks for the top row first, so pixels 0 to 9 are row 0 and pixels 10 to
    // 19 are row 1.
    BITMAPINFO kInfo = Header32(10, -2);
    std::vector<std::uint32_t> kPixels(20, 0x12345678);
    ASSERT_EQ(GetDIBits(nullptr, hBitmap, 0, 2, kPixels.data(), &kInfo, DIB_RGB_COLORS), 2);
    for (int x = 0; x < 10; ++x) {
        // The top bit is the leftmost pixel: 0x80 in the first byte is x 0, and 0x40 in the second
        // is x 8 + 1 = 9.
        const bool bSet = x == 0 || x == 9;
        EXPECT_EQ(kPixels[static_cast<std::size_t>(x)], bSet ? 0x00FFFFFFu : 0u) << x;
        EXPECT_EQ(kPixels[10 + static_cast<std::size_t>(x)], 0x00FFFFFFu) << x;
    }
    BITMAP kSize{};
    ASSERT_EQ(GetObjectA(hBitmap, sizeof(kSize), &kSize), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(kSize.bmWidth, 10);
    EXPECT_EQ(kSize.bmHeight, 2);
    // Ten pixels of one bit need 2 bytes. This is the packed row width of the bitmap as created,
    // although its pixels are kept as 32 bits.
    EXPECT_EQ(kSize.bmWidthBytes, 2);
    EXPECT_EQ(kSize.bmPlanes, 1);
    EXPECT_EQ(kSize.bmBitsPixel, 1);
    // A device bitmap does not give out its pixel memory; a DIB section does, as tested further
    // down.
    EXPECT_EQ(kSize.bmBits, nullptr);
    EXPECT_EQ(DeleteObject(hBitmap), TRUE);
}

// Without a pixel buffer GetDIBits describes the bitmap and copies nothing. A bit count of 0 asks
// for the bitmap's own format; another count asks how large the image would be in that format.
// Rows are padded to 4 bytes: 10 pixels of 1 bit take 4 bytes, so 2 rows take 8, and at 32 bits
// they take 40 each, so 80.
TEST(GdiBitmap, NullBitsFillTheHeader) {
    const std::uint8_t aucBits[4] = {};
    const HBITMAP hMono = CreateBitmap(10, 2, 1, 1, aucBits);
    const HBITMAP hColour = NumberedBitmap();
    const struct {
        HBITMAP hBitmap;
        WORD usAsked;
        WORD usBitCount;
        LONG iWidth;
        LONG iHeight;
        DWORD uiSizeImage;
    } kCases[] = {
        {hMono, 0, 1, 10, 2, 8},    // the bitmap's own bit count: rows of 4 bytes
        {hMono, 32, 32, 10, 2, 80}, // the size for the asked count
        {hColour, 0, 32, 3, 4, 48},
        {hColour, 24, 24, 3, 4, 48}, // 9 bytes padded to 12
    };
    for (const auto& kCase : kCases) {
        BITMAPINFO kInfo{};
        kInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        kInfo.bmiHeader.biBitCount = kCase.usAsked;
        // A height that matches no bitmap here, to show that the call overwrites it with the real,
        // positive one.
        kInfo.bmiHeader.biHeight = -7;
        EXPECT_EQ(GetDIBits(nullptr, kCase.hBitmap, 0, 0, nullptr, &kInfo, DIB_RGB_COLORS),
                  kCase.iHeight);
        EXPECT_EQ(kInfo.bmiHeader.biWidth, kCase.iWidth);
        EXPECT_EQ(kInfo.bmiHeader.biHeight, kCase.iHeight);
        EXPECT_EQ(kInfo.bmiHeader.biPlanes, 1);
        EXPECT_EQ(kInfo.bmiHeader.biBitCount, kCase.usBitCount);
        EXPECT_EQ(kInfo.bmiHeader.biCompression, BI_RGB);
        EXPECT_EQ(kInfo.bmiHeader.biSizeImage, kCase.uiSizeImage);
    }
    DeleteObject(hMono);
    DeleteObject(hColour);
}

// The same memory is read back top-down for both row orders. With height 2 the memory's first row
// is the bottom one, so 1 2 3 4 comes back as 3 4 1 2; with height -2 it comes back unchanged.
TEST(GdiBitmap, ADibSectionReadsWhateverItsRowOrder) {
    for (const LONG iHeight : {2, -2}) {
        BITMAPINFO kInfo = Header32(2, iHeight);
        void* pvBits = nullptr;
        const HBITMAP hDib = CreateDIBSection(nullptr, &kInfo, DIB_RGB_COLORS, &pvBits, nullptr, 0);
        ASSERT_NE(hDib, nullptr);
        // Memory row 0 is the top row of a top-down DIB and the bottom row otherwise.
        const std::uint32_t auiMemory[4] = {1, 2, 3, 4};
        // Writes straight through the pointer from CreateDIBSection; GetDIBits must see it with no
        // further call.
        std::memcpy(pvBits, auiMemory, sizeof(auiMemory));
        BITMAPINFO kRead = Header32(2, -2);
        std::uint32_t auiTop[4] = {};
        ASSERT_EQ(GetDIBits(nullptr, hDib, 0, 2, auiTop, &kRead, DIB_RGB_COLORS), 2);
        const std::uint32_t auiExpected[2][4] = {{3, 4, 1, 2}, {1, 2, 3, 4}};
        EXPECT_EQ(std::memcmp(auiTop, auiExpected[iHeight < 0 ? 1 : 0], sizeof(auiTop)), 0)
            << iHeight;
        BITMAP kSize{};
        ASSERT_EQ(GetObjectA(hDib, sizeof(kSize), &kSize), static_cast<int>(sizeof(BITMAP)));
        EXPECT_EQ(kSize.bmBitsPixel, 32);
        EXPECT_EQ(kSize.bmWidthBytes, 8);
        // The section reports the very pointer it gave out, so a caller can find the pixels again
        // from the handle.
        EXPECT_EQ(kSize.bmBits, pvBits);
        EXPECT_EQ(DeleteObject(hDib), TRUE);
    }
}

// Each refused request differs from a good one in a single point, so a failure here names the
// check that is missing. The good request near the end shows that the shared parts are valid.
TEST(GdiBitmap, BadRequestsCopyNothing) {
    const HBITMAP hBitmap = NumberedBitmap();
    ASSERT_NE(hBitmap, nullptr);
    std::vector<std::uint32_t> kPixels(12, 0xDEADBEEF);
    // The header is taken by value, so a call that writes to it cannot spoil the next one.
    const auto Try = [&](BITMAPINFO kInfo, HBITMAP hWhich, HDC hdc, UINT uiUsage) {
        return GetDIBits(hdc, hWhich, 0, 4, kPixels.data(), &kInfo, uiUsage);
    };
    BITMAPINFO kGood = Header32(3, 4);
    BITMAPINFO kWidth = Header32(4, 4);
    BITMAPINFO kHeight = Header32(3, 3);
    BITMAPINFO kBits = Header32(3, 4);
    kBits.bmiHeader.biBitCount = 24;
    BITMAPINFO kCompressed = Header32(3, 4);
    kCompressed.bmiHeader.biCompression = 3;
    BITMAPINFO kSmall = Header32(3, 4);
    kSmall.bmiHeader.biSize = 12;
    // Neither value is ever issued: handles start at 0x7A000010 and go up in steps of 0x10.
    const HDC hUnknown = reinterpret_cast<HDC>(std::uintptr_t{0x1230});
    const HBITMAP hNone = reinterpret_cast<HBITMAP>(std::uintptr_t{0x4560});
    EXPECT_EQ(Try(kWidth, hBitmap, nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(Try(kHeight, hBitmap, nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(Try(kBits, hBitmap, nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(Try(kCompressed, hBitmap, nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(Try(kSmall, hBitmap, nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(Try(kGood, hBitmap, nullptr, 1), 0);
    EXPECT_EQ(Try(kGood, hBitmap, hUnknown, DIB_RGB_COLORS), 0);
    EXPECT_EQ(Try(kGood, hNone, nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(nullptr, hBitmap, 0, 4, kPixels.data(), nullptr, DIB_RGB_COLORS), 0);
    // Checked once after the whole run of refusals, and before the good request below fills the
    // buffer.
    for (std::uint32_t uiPixel : kPixels) {
        EXPECT_EQ(uiPixel, 0xDEADBEEFu);
    }
    // A memory context is as good as none.
    const HDC hdc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(Try(kGood, hBitmap, hdc, DIB_RGB_COLORS), 4);
    DeleteDC(hdc);

    BITMAP kSize{};
    // A buffer one byte short is refused, while a null buffer asks for the size needed.
    EXPECT_EQ(GetObjectA(hBitmap, sizeof(kSize) - 1, &kSize), 0);
    EXPECT_EQ(GetObjectA(hBitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObjectA(hNone, sizeof(kSize), &kSize), 0);
    EXPECT_EQ(DeleteObject(hBitmap), TRUE);
    // The good header is used again, so that the deleted handle is the one thing wrong.
    EXPECT_EQ(GetDIBits(nullptr, hBitmap, 0, 4, kPixels.data(), &kGood, DIB_RGB_COLORS), 0);
}

// Covers the accepted formats and the refused planes, bit counts and sizes. The last two cases are
// a side of 16385 and an area of 4096 x 4097, or 16,781,312 pixels.
TEST(GdiBitmap, CreateBitmapTakesOneOrThirtyTwoBitsOnOnePlane) {
    const struct {
        int iWidth;
        int iHeight;
        UINT uiPlanes;
        UINT uiBits;
        bool bMade;
    } kCases[] = {
        {4, 4, 1, 1, true},    {4, 4, 1, 32, true},     {4, 4, 2, 1, false},
        {4, 4, 1, 8, false},   {4, 4, 1, 24, false},    {0, 4, 1, 1, false},
        {4, -1, 1, 32, false}, {16385, 1, 1, 1, false}, {4096, 4097, 1, 1, false},
    };
    for (const auto& kCase : kCases) {
        const HBITMAP hBitmap =
            CreateBitmap(kCase.iWidth, kCase.iHeight, kCase.uiPlanes, kCase.uiBits, nullptr);
        EXPECT_EQ(hBitmap != nullptr, kCase.bMade) << kCase.iWidth << " " << kCase.uiBits;
        if (hBitmap != nullptr) {
            // Without bits the bitmap is black.
            BITMAPINFO kInfo = Header32(kCase.iWidth, kCase.iHeight);
            // Sized for the 4 x 4 cases, the ones expected to be made; a larger accepted case
            // needs a larger buffer and line count. The filler 7 shows that the zeros come from
            // the call.
            std::vector<std::uint32_t> kPixels(16, 7);
            EXPECT_EQ(GetDIBits(nullptr, hBitmap, 0, 4, kPixels.data(), &kInfo, DIB_RGB_COLORS), 4);
            EXPECT_EQ(kPixels, std::vector<std::uint32_t>(16, 0));
            DeleteObject(hBitmap);
        }
    }
}

} // namespace
