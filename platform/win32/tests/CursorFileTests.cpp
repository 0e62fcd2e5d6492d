/*
 * Checks that LoadImageA reads a .cur file into a cursor whose size, hot spot, mask and colours
 * match the file. CurWriter builds the bytes from a known picture, the fixture writes them to a
 * temporary folder and loads them, and GetIconInfo with GetDIBits brings the pixels back for
 * comparison. Other tests patch single fields at offsets taken from CurLayout to show which files
 * are refused. Bitmaps from GetIconInfo belong to the caller and are deleted apart from the
 * cursor.
 */
#include "platform/win32/WinCursorFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/curwriter/CurWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr UINT kLoad = LR_LOADFROMFILE | LR_CREATEDIBSECTION;
constexpr std::uint32_t kClear = 0x20FF00FF; // alpha below 128: transparent

// A 9 x 6 picture of five opaque colours (one of them black) and transparent pixels; the odd
// width leaves padding in every row of every form.
CurPicture TestPicture() {
    // The last colour has alpha 0x90, or 144, so it counts as opaque without being fully so. This
    // shows that the mask follows the threshold of 128 and not a test for 255.
    const std::uint32_t auiColours[] = {0xFF000000, 0xFFFFFFFF, 0xFFC02040, 0xFF30A0E0, 0x90406080};
    // The hot spot (4, 2) has two different coordinates, so swapping x and y would show.
    CurPicture kPicture{9, 6, 4, 2, {}};
    for (std::uint32_t y = 0; y < 6; ++y) {
        for (std::uint32_t x = 0; x < 9; ++x) {
            // Pixel (3, 0) is clear because 3 % 4 is 3; pixel (1, 0) takes colour 3, which is
            // 0xFF30A0E0. Neighbours differ along rows and columns, so a flipped or shifted image
            // does not match.
            kPicture.pixels.push_back((x + y) % 4 == 3 ? kClear : auiColours[(x * 3 + y) % 5]);
        }
    }
    return kPicture;
}

bool IsOpaque(std::uint32_t uiPixel) {
    return (uiPixel >> 24) >= 128;
}

// The bitmap's pixels top-down as 0xXXRRGGBB, through its header and GetDIBits.
std::vector<std::uint32_t> PixelsOf(HBITMAP hBitmap, LONG& iWidth, LONG& iHeight) {
    BITMAPINFO kInfo{};
    kInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With no buffer and a bit count of 0, GetDIBits fills in the header. On failure the result is
    // empty and iWidth and iHeight keep their old values, so callers also check the pixel count.
    if (GetDIBits(nullptr, hBitmap, 0, 0, nullptr, &kInfo, DIB_RGB_COLORS) == 0) {
        return {};
    }
    iWidth = kInfo.bmiHeader.biWidth;
    iHeight = kInfo.bmiHeader.biHeight;
    kInfo.bmiHeader.biBitCount = 32;
    // A negative height asks for rows from the top down, the order in which TestPicture stores
    // them. At 32 bits a row has no padding, so pixel (x, y) is at y * width + x.
    kInfo.bmiHeader.biHeight = -iHeight;
    std::vector<std::uint32_t> kPixels(static_cast<std::size_t>(iWidth * iHeight));
    const int iLines = GetDIBits(nullptr, hBitmap, 0, static_cast<UINT>(iHeight), kPixels.data(),
                                 &kInfo, DIB_RGB_COLORS);
    EXPECT_EQ(iLines, iHeight);
    return kPixels;
}

class CursorFile : public ::testing::Test {
protected:
    // Write
    //   Writes the bytes as name in the folder; its absolute path.
    std::string Write(const std::string& kName, const Bytes& kBytes) {
        // The folder helper takes a string, so the bytes are copied by range; zero bytes inside
        // the file survive that.
        EXPECT_TRUE(m_kFolder.WriteFile(kName, std::string(kBytes.begin(), kBytes.end())));
        return m_kFolder.PathOf(kName);
    }

    // Size 0 x 0 leaves the choice to the file. The name is the same for every call, so tests that
    // load repeatedly depend on WriteFile replacing the earlier content.
    HANDLE Load(const Bytes& kBytes, int cx = 0, int cy = 0, UINT uiFlags = kLoad) {
        return LoadImageA(nullptr, Write("test.cur", kBytes).c_str(), IMAGE_CURSOR, cx, cy,
                          uiFlags);
    }

    // Googletest builds a new fixture for each test, so files of one test are not seen by the
    // next.
    TempFolder m_kFolder;
};

TEST_F(CursorFile, EveryColourFormGivesItsColoursMaskAndHotSpot) {
    const CurPicture kPicture = TestPicture();
    // One picture goes through four encodings and must come back the same, apart from what happens
    // to transparent pixels.
    for (const CurFormat eFormat :
         {CurFormat::Colour32, CurFormat::Colour24, CurFormat::Paletted8, CurFormat::Paletted4}) {
        SCOPED_TRACE(static_cast<int>(eFormat));
        const HANDLE hCursor = Load(WriteCursor(kPicture, eFormat));
        ASSERT_NE(hCursor, nullptr);
        ICONINFO kInfo{};
        // Set to the wrong value beforehand, so the FALSE expected below proves that GetIconInfo
        // wrote the field.
        kInfo.fIcon = TRUE;
        ASSERT_EQ(GetIconInfo(hCursor, &kInfo), TRUE);
        EXPECT_EQ(kInfo.fIcon, FALSE);
        EXPECT_EQ(kInfo.xHotspot, 4u);
        EXPECT_EQ(kInfo.yHotspot, 2u);
        ASSERT_NE(kInfo.hbmMask, nullptr);
        ASSERT_NE(kInfo.hbmColor, nullptr);

        LONG iWidth = 0;
        LONG iHeight = 0;
        const std::vector<std::uint32_t> kMask = PixelsOf(kInfo.hbmMask, iWidth, iHeight);
        EXPECT_EQ(iWidth, 9);
        EXPECT_EQ(iHeight, 6);
        const std::vector<std::uint32_t> kColour = PixelsOf(kInfo.hbmColor, iWidth, iHeight);
        EXPECT_EQ(iWidth, 9);
        EXPECT_EQ(iHeight, 6);
        // The counts are asserted before the loop because it indexes both vectors by the picture's
        // size.
        ASSERT_EQ(kMask.size(), kPicture.pixels.size());
        ASSERT_EQ(kColour.size(), kPicture.pixels.size());
        for (std::size_t i = 0; i < kPicture.pixels.size(); ++i) {
            const std::uint32_t uiPixel = kPicture.pixels[i];
            // In the AND mask, white keeps the screen and black lets the cursor cover it.
            // 0x20FF00FF is therefore white here, and 0x90406080 is black.
            EXPECT_EQ(kMask[i], IsOpaque(uiPixel) ? 0u : 0x00FFFFFFu) << i;
            if (eFormat == CurFormat::Colour32) {
                // The 32-bit form keeps even transparent pixels whole, so 0x20FF00FF returns
                // unchanged.
                EXPECT_EQ(kColour[i], uiPixel) << i; // alpha in the fourth byte
            } else if (IsOpaque(uiPixel)) {
                EXPECT_EQ(kColour[i], uiPixel & 0xFFFFFF) << i;
            } else {
                // Without an alpha channel the mask alone marks a transparent pixel, and its
                // colour is expected to be black, not the magenta of kClear.
                EXPECT_EQ(kColour[i], 0u) << i;
            }
        }
        EXPECT_EQ(DeleteObject(kInfo.hbmMask), TRUE);
        EXPECT_EQ(DeleteObject(kInfo.hbmColor), TRUE);
        EXPECT_EQ(DestroyCursor(hCursor), TRUE);
    }
}

TEST_F(CursorFile, AMonochromeCursorHasADoubleHeightMaskAndNoColour) {
    const CurPicture kPicture = TestPicture();
    const HANDLE hCursor = Load(WriteCursor(kPicture, CurFormat::Monochrome));
    ASSERT_NE(hCursor, nullptr);
    ICONINFO kInfo{};
    ASSERT_EQ(GetIconInfo(hCursor, &kInfo), TRUE);
    // A null colour bitmap is how ICONINFO marks a monochrome cursor; both images then sit in
    // hbmMask.
    EXPECT_EQ(kInfo.hbmColor, nullptr);
    ASSERT_NE(kInfo.hbmMask, nullptr);
    LONG iWidth = 0;
    LONG iHeight = 0;
    const std::vector<std::uint32_t> kMask = PixelsOf(kInfo.hbmMask, iWidth, iHeight);
    EXPECT_EQ(iWidth, 9);
    // Six rows of AND mask and six of XOR image. It is asserted because the loop reads at uiHalf +
    // i, up to index 107.
    ASSERT_EQ(iHeight, 12);
    BITMAP kSize{};
    ASSERT_NE(GetObjectA(kInfo.hbmMask, sizeof(kSize), &kSize), 0);
    EXPECT_EQ(kSize.bmBitsPixel, 1);
    const std::size_t uiHalf = kPicture.pixels.size();
    for (std::size_t i = 0; i < uiHalf; ++i) {
        const std::uint32_t uiPixel = kPicture.pixels[i];
        const std::uint32_t uiSum =
            (uiPixel & 0xFF) + ((uiPixel >> 8) & 0xFF) + ((uiPixel >> 16) & 0xFF);
        // Upper half the AND mask, lower half the XOR image (white where bright and opaque).
        EXPECT_EQ(kMask[i], IsOpaque(uiPixel) ? 0u : 0x00FFFFFFu) << i;
        // The limit 384 is three times 128. 0xFFC02040 sums to 192 + 32 + 64 = 288 and turns
        // black, while 0xFF30A0E0 sums to 432 and turns white. kClear sums to 510, so without the
        // opacity test it would be white and invert the screen.
        EXPECT_EQ(kMask[uiHalf + i], IsOpaque(uiPixel) && uiSum >= 384 ? 0x00FFFFFFu : 0u) << i;
    }
    EXPECT_EQ(DeleteObject(kInfo.hbmMask), TRUE);
    EXPECT_EQ(DestroyCursor(hCursor), TRUE);
}

TEST_F(CursorFile, TheSizeAskedPicksTheImage) {
    // The two images differ in hot spot, x = 1 against x = 3, so the loaded cursor tells which one
    // was picked.
    CurPicture kSmall{16, 16, 1, 2, std::vector<std::uint32_t>(256, 0xFF102030)};
    CurPicture kLarge{32, 32, 3, 4, std::vector<std::uint32_t>(1024, 0xFF405060)};
    const Bytes kBoth = JoinCursors(
        {WriteCursor(kSmall, CurFormat::Colour24), WriteCursor(kLarge, CurFormat::Paletted8)});
    ASSERT_FALSE(kBoth.empty());
    // A 0 in cx or cy leaves that side open, unless LR_DEFAULTSIZE turns it into 32. Both sides
    // must then match an image exactly: 24 x 24 loads nothing because no image is scaled, and 16 x
    // 0 with LR_DEFAULTSIZE becomes 16 x 32, which neither image has.
    const struct {
        int cx;
        int cy;
        UINT uiFlags;
        DWORD uiHotX; // 0: none loads
    } kCases[] = {
        {0, 0, kLoad, 1}, // the file's first image at its own size
        {32, 32, kLoad, 3},
        {32, 0, kLoad, 3},
        {0, 16, kLoad, 1},
        {0, 0, kLoad | LR_DEFAULTSIZE, 3}, // the system's 32 x 32
        {0, 32, kLoad | LR_DEFAULTSIZE, 3},
        {16, 0, kLoad | LR_DEFAULTSIZE, 0}, // 16 x 32
        {24, 24, kLoad, 0},
        {16, 32, kLoad, 0},
    };
    for (const auto& kCase : kCases) {
        const HANDLE hCursor = Load(kBoth, kCase.cx, kCase.cy, kCase.uiFlags);
        EXPECT_EQ(hCursor != nullptr, kCase.uiHotX != 0) << kCase.cx << " " << kCase.cy;
        ICONINFO kInfo{};
        // Rows that expect no cursor stop at the check above, since there is no hot spot to read.
        if (hCursor != nullptr && GetIconInfo(hCursor, &kInfo) == TRUE) {
            EXPECT_EQ(kInfo.xHotspot, kCase.uiHotX) << kCase.cx << " " << kCase.cy;
            DeleteObject(kInfo.hbmMask);
            DeleteObject(kInfo.hbmColor);
        }
        // Also reached with null for the rows where nothing loads; DestroyCursor answers that with
        // FALSE.
        DestroyCursor(hCursor);
    }
}

TEST_F(CursorFile, ThePathIsMatchedWithoutRegardToCase) {
    Write("Cursor/NorCursor.cur", WriteCursor(TestPicture(), CurFormat::Colour32));
    // Folder, name and extension all differ in case from the file written, and backslashes replace
    // the slash.
    const std::string kPath = m_kFolder.Path() + "\\cursor\\NORCURSOR.CUR";
    const HANDLE hCursor = LoadImageA(nullptr, kPath.c_str(), IMAGE_CURSOR, 0, 0, kLoad);
    ASSERT_NE(hCursor, nullptr);
    EXPECT_EQ(DestroyCursor(hCursor), TRUE);
    // A name that differs by more than case must still fail, so the match is not just any file in
    // the folder.
    EXPECT_EQ(LoadImageA(nullptr, (m_kFolder.Path() + "\\cursor\\Missing.cur").c_str(),
                         IMAGE_CURSOR, 0, 0, kLoad),
              nullptr);
}

TEST_F(CursorFile, OnlyCursorsFromFilesAreLoaded) {
    const std::string kPath = Write("a.cur", WriteCursor(TestPicture(), CurFormat::Colour24));
    EXPECT_EQ(LoadImageA(nullptr, kPath.c_str(), IMAGE_ICON, 0, 0, kLoad), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, kPath.c_str(), IMAGE_BITMAP, 0, 0, kLoad), nullptr);
    // Without LR_LOADFROMFILE the string names a resource and not a path, so the existing file
    // must not be opened.
    EXPECT_EQ(LoadImageA(nullptr, kPath.c_str(), IMAGE_CURSOR, 0, 0, LR_CREATEDIBSECTION), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_CURSOR, 0, 0, kLoad), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, kPath.c_str(), IMAGE_CURSOR, -9, 0, kLoad), nullptr);
    // The path exists but is a folder, so opening it must fail as a missing file does.
    EXPECT_EQ(LoadImageA(nullptr, m_kFolder.Path().c_str(), IMAGE_CURSOR, 0, 0, kLoad), nullptr);
}

TEST_F(CursorFile, HandlesAreCheckedAndBitmapsOutliveTheCursor) {
    const HANDLE hCursor = Load(WriteCursor(TestPicture(), CurFormat::Colour32));
    ASSERT_NE(hCursor, nullptr);
    const HANDLE hOther = Load(WriteCursor(TestPicture(), CurFormat::Colour32));
    ASSERT_NE(hOther, nullptr);
    // Both cursors are alive at this point, so equal contents must still give separate handles.
    EXPECT_NE(hOther, hCursor);
    ICONINFO kInfo{};
    EXPECT_EQ(GetIconInfo(hCursor, nullptr), FALSE);
    ASSERT_EQ(GetIconInfo(hCursor, &kInfo), TRUE);
    ICONINFO kSecond{};
    // The second call must not return the first call's bitmaps: each caller deletes its own, and
    // shared ones would be deleted twice.
    ASSERT_EQ(GetIconInfo(hCursor, &kSecond), TRUE);
    EXPECT_NE(kSecond.hbmMask, kInfo.hbmMask); // new bitmaps each time
    EXPECT_EQ(DestroyCursor(hCursor), TRUE);
    // A destroyed handle is recognised as stale, so a second destroy reports FALSE.
    EXPECT_EQ(DestroyCursor(hCursor), FALSE);
    ICONINFO kAfter{};
    EXPECT_EQ(GetIconInfo(hCursor, &kAfter), FALSE);
    // A failed call leaves the zeroed structure alone, so a caller finds no handle to delete.
    EXPECT_EQ(kAfter.hbmMask, nullptr);
    EXPECT_EQ(DestroyCursor(nullptr), FALSE);
    BITMAP kSize{};
    // The bitmap can still be read after its cursor is gone, which shows that it does not borrow
    // the cursor's pixels.
    EXPECT_NE(GetObjectA(kInfo.hbmColor, sizeof(kSize), &kSize), 0);
    EXPECT_EQ(kSize.bmBitsPixel, 32);
    for (HBITMAP hBitmap : {kInfo.hbmMask, kInfo.hbmColor, kSecond.hbmMask, kSecond.hbmColor}) {
        EXPECT_EQ(DeleteObject(hBitmap), TRUE);
    }
    EXPECT_EQ(DestroyCursor(hOther), TRUE);
}

TEST_F(CursorFile, APaletteIndexBeyondThePaletteIsBlack) {
    CurPicture kPicture{2, 1, 0, 0, {0xFFFF0000, 0xFFFF0000}};
    CurLayout kLayout;
    Bytes kBytes = WriteCursor(kPicture, CurFormat::Paletted4, &kLayout);
    ASSERT_FALSE(kBytes.empty());
    // The colour count is at byte 32 of the bitmap header. With two entries the valid indexes are
    // 0 and 1, so this check is what puts index 15 outside the palette.
    ASSERT_EQ(LittleEndian::LoadU32(kBytes.data() + kLayout.imageOffset + 32), 2u);
    kBytes[kLayout.xorOffset] = 0x1F; // the first pixel index 1 (red), the second 15
    const HANDLE hCursor = Load(kBytes);
    ASSERT_NE(hCursor, nullptr);
    ICONINFO kInfo{};
    ASSERT_EQ(GetIconInfo(hCursor, &kInfo), TRUE);
    LONG iWidth = 0;
    LONG iHeight = 0;
    // The high four bits hold the left pixel: 1 gives red, and 15 gives black instead of reading
    // past the table.
    EXPECT_EQ(PixelsOf(kInfo.hbmColor, iWidth, iHeight), (std::vector<std::uint32_t>{0xFF0000, 0}));
    DeleteObject(kInfo.hbmMask);
    DeleteObject(kInfo.hbmColor);
    DestroyCursor(hCursor);
}

TEST_F(CursorFile, FilesWhoseFieldsDoNotFitAreRefused) {
    const CurPicture kPicture = TestPicture();
    CurLayout kLayout;
    const Bytes kGood = WriteCursor(kPicture, CurFormat::Paletted4, &kLayout);
    ASSERT_FALSE(kGood.empty());
    // The undamaged file loads first, so a refusal further down comes from the damage and not from
    // the base file.
    ASSERT_NE(Load(kGood), nullptr);
    const std::size_t uiEntry = kLayout.entryOffset;
    const std::size_t uiDib = kLayout.imageOffset;
    // Returns a function that holds the offset and value by copy and patches whatever bytes it is
    // given later. The table can thus be built once and applied to a new copy for each row.
    const auto U16 = [](std::size_t uiAt, std::uint16_t usValue) {
        return [=](Bytes& kBytes) { LittleEndian::StoreU16(kBytes.data() + uiAt, usValue); };
    };
    const auto U32 = [](std::size_t uiAt, std::uint32_t uiValue) {
        return [=](Bytes& kBytes) { LittleEndian::StoreU32(kBytes.data() + uiAt, uiValue); };
    };
    // Everything from the bitmap header to the end of the file. One more runs past the file, and
    // one less no longer covers the pixels.
    const std::uint32_t uiImageBytes = static_cast<std::uint32_t>(kGood.size() - uiDib);
    // Most rows change one field to a value just outside its range. Header height counts both
    // images, so 12 means 6 rows, 11 cannot be halved and 14 needs a seventh row. 0xFFFFFFF7 is -9
    // as a signed width. Hot spot x = 9 fails because a width of 9 allows 0 to 8. The wrapping
    // rows hold values that become small when offset and length are added in 32 bits, so a plain
    // sum check would accept them.
    const struct {
        const char* pcWhat;
        // At 8 bits a row of 9 pixels takes 12 bytes against 8 at 4 bits, so changing only the
        // depth makes the stored pixels too short. Likewise 16 colours suit 4 bits, but their
        // table needs 64 bytes.
        std::function<void(Bytes&)> fnDamage;
    } kCases[] = {
        {"reserved word", U16(0, 1)},
        {"an icon file", U16(2, 1)},
        {"no images", U16(4, 0)},
        {"two entries, one in the file", U16(4, 2)},
        {"entries beyond the file", U16(4, 0xFFFF)},
        {"image offset beyond the file",
         U32(uiEntry + 12, static_cast<std::uint32_t>(kGood.size() + 1))},
        {"image offset wrapping", U32(uiEntry + 12, 0xFFFFFFF0)},
        {"image bytes beyond the file", U32(uiEntry + 8, uiImageBytes + 1)},
        {"image bytes wrapping", U32(uiEntry + 8, 0xFFFFFFFF)},
        {"image bytes too few for the pixels", U32(uiEntry + 8, uiImageBytes - 1)},
        {"header smaller than 40", U32(uiDib, 12)},
        {"header larger than the image", U32(uiDib, uiImageBytes + 1)},
        {"zero width", U32(uiDib + 4, 0)},
        {"negative width", U32(uiDib + 4, 0xFFFFFFF7)},
        {"width above 256", U32(uiDib + 4, 257)},
        {"width the pixels do not hold", U32(uiDib + 4, 200)},
        {"zero height", U32(uiDib + 8, 0)},
        {"negative height", U32(uiDib + 8, 0xFFFFFFF4)},
        {"odd height", U32(uiDib + 8, 11)},
        {"height above 512", U32(uiDib + 8, 514)},
        {"height the pixels do not hold", U32(uiDib + 8, 14)},
        {"two planes", U16(uiDib + 12, 2)},
        {"16 bits a pixel", U16(uiDib + 14, 16)},
        {"2 bits a pixel", U16(uiDib + 14, 2)},
        {"8 bits a pixel with 4-bit data", U16(uiDib + 14, 8)},
        {"compressed", U32(uiDib + 16, 2)},
        {"more colours than 4 bits index", U32(uiDib + 32, 17)},
        {"a palette the image does not hold", U32(uiDib + 32, 16)},
        {"hot spot x outside", U16(uiEntry + 4, 9)},
        {"hot spot y outside", U16(uiEntry + 6, 6)},
    };
    for (const auto& kCase : kCases) {
        // A new copy for each row keeps the damage from adding up, so the message names the one
        // field at fault.
        Bytes kBad = kGood;
        kCase.fnDamage(kBad);
        EXPECT_EQ(Load(kBad), nullptr) << kCase.pcWhat;
    }
    // Every file cut short is refused, down to the empty one.
    for (std::size_t uiSize = 0; uiSize < kGood.size(); ++uiSize) {
        // Sizes run from 0 to one byte less than the whole, so the cut falls once inside every
        // header, the palette and both images.
        EXPECT_EQ(Load(Bytes(kGood.begin(), kGood.begin() + static_cast<std::ptrdiff_t>(uiSize))),
                  nullptr)
            << uiSize;
    }
}

TEST_F(CursorFile, ATrueColourFileWithAPaletteSkipsIt) {
    // 24 and 32-bit images may carry a colour table; the pixels follow it.
    const CurPicture kPicture{1, 1, 0, 0, {0xFF123456}};
    Bytes kBytes = WriteCursor(kPicture, CurFormat::Colour24);
    CurLayout kLayout;
    // The second call is for the layout of the same file. Its offsets are from before the
    // insertion, and the entry and the bitmap header lie ahead of it, so they stay valid.
    WriteCursor(kPicture, CurFormat::Colour24, &kLayout);
    // Two palette entries of four bytes go in front of the pixels. If the loader did not skip
    // them, the pixel would read 0xEEEEEE and not 0x123456.
    kBytes.insert(kBytes.begin() + static_cast<std::ptrdiff_t>(kLayout.xorOffset), 8, 0xEE);
    LittleEndian::StoreU32(kBytes.data() + kLayout.imageOffset + 32, 2);
    // The image is now 8 bytes longer. With the old length in the entry, the pixels and mask would
    // no longer fit and the file would be refused for that reason.
    LittleEndian::StoreU32(kBytes.data() + kLayout.entryOffset + 8,
                           static_cast<std::uint32_t>(kBytes.size() - kLayout.imageOffset));
    const HANDLE hCursor = Load(kBytes);
    ASSERT_NE(hCursor, nullptr);
    ICONINFO kInfo{};
    ASSERT_EQ(GetIconInfo(hCursor, &kInfo), TRUE);
    LONG iWidth = 0;
    LONG iHeight = 0;
    EXPECT_EQ(PixelsOf(kInfo.hbmColor, iWidth, iHeight), (std::vector<std::uint32_t>{0x123456}));
    DeleteObject(kInfo.hbmMask);
    DeleteObject(kInfo.hbmColor);
    DestroyCursor(hCursor);
}

} // namespace
