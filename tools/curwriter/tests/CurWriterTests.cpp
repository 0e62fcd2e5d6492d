/*
 * Tests the writer at its limits and the sample cursors from end to end. The first two tests work
 * on bytes in memory, using small generated pictures to probe what WriteCursor and JoinCursors
 * refuse. The last writes the samples to a temporary folder, loads each through the Win32 calls
 * and compares the result with the picture it was drawn from.
 */
#include "tools/curwriter/CurWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/WinCursorFile.h"
#include "testkit/TempFolder.h"
#include "tools/curwriter/SampleCursors.h"

namespace {

constexpr UINT kLoad = LR_LOADFROMFILE | LR_CREATEDIBSECTION;

// The picture of width x height in colours distinct colours (then repeating), all opaque.
CurPicture Coloured(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiColours) {
    CurPicture kPicture{uiWidth, uiHeight, 0, 0, {}};
    for (std::uint32_t i = 0; i < uiWidth * uiHeight; ++i) {
        // The + 1 avoids black, which the palette holds anyway, so uiColours is exactly the number
        // of further entries needed. The factor is odd, so its multiples stay distinct in the low
        // 24 bits even when the 256th carries beyond them. uiColours must not be 0 unless the
        // picture has no pixels.
        kPicture.pixels.push_back(0xFF000000u | (i % uiColours + 1) * 0x010203u);
    }
    return kPicture;
}

TEST(CurWriter, RefusesPicturesTheFileCannotHold) {
    CurPicture kNoPixels = Coloured(4, 4, 1);
    kNoPixels.pixels.pop_back();
    CurPicture kHotX = Coloured(4, 4, 1);
    kHotX.hotX = 4;
    CurPicture kHotY = Coloured(4, 4, 1);
    kHotY.hotY = 4;
    // Each refused case breaks one rule and keeps the others: a zero side, for instance, still has
    // a matching pixel count of 0. The palette cases come in pairs around the limit, where 15
    // colours plus black just fill 16 entries and 16 do not fit.
    const struct {
        const char* pcWhat;
        CurPicture kPicture;
        CurFormat eFormat;
        bool bWritten;
    } kCases[] = {
        {"zero width", Coloured(0, 4, 1), CurFormat::Colour32, false},
        {"zero height", Coloured(4, 0, 1), CurFormat::Colour24, false},
        {"wider than 256", Coloured(257, 1, 1), CurFormat::Monochrome, false},
        {"256 wide", Coloured(256, 1, 1), CurFormat::Monochrome, true},
        {"a pixel short", kNoPixels, CurFormat::Colour32, false},
        {"hot spot x outside", kHotX, CurFormat::Colour32, false},
        {"hot spot y outside", kHotY, CurFormat::Colour32, false},
        {"15 colours and black in 4 bits", Coloured(16, 1, 15), CurFormat::Paletted4, true},
        {"16 colours and black in 4 bits", Coloured(16, 1, 16), CurFormat::Paletted4, false},
        {"255 colours and black in 8 bits", Coloured(255, 1, 255), CurFormat::Paletted8, true},
        {"256 colours and black in 8 bits", Coloured(256, 1, 256), CurFormat::Paletted8, false},
        {"any colours in 24 bits", Coloured(256, 1, 256), CurFormat::Colour24, true},
    };
    for (const auto& kCase : kCases) {
        EXPECT_EQ(!WriteCursor(kCase.kPicture, kCase.eFormat).empty(), kCase.bWritten)
            << kCase.pcWhat;
    }
}

TEST(CurWriter, JoinsOnlySingleImageFilesOfItsOwn) {
    const std::vector<std::uint8_t> kOne = WriteCursor(Coloured(2, 2, 1), CurFormat::Colour24);
    const std::vector<std::uint8_t> kTwo = JoinCursors({kOne, kOne});
    ASSERT_FALSE(kTwo.empty());
    // Joining shares one 6-byte directory, while entries and images are all kept. Each file here
    // has 22 + 40 + 16 + 8 = 86 bytes, so the result has 166.
    EXPECT_EQ(kTwo.size(), 2 * kOne.size() - 6);
    EXPECT_TRUE(JoinCursors({}).empty());
    EXPECT_TRUE(JoinCursors({kTwo}).empty()) << "two images already";
    std::vector<std::uint8_t> kCut = kOne;
    kCut.pop_back();
    // The cut file comes second, so this also shows that a good first file does not yield a
    // partial result.
    EXPECT_TRUE(JoinCursors({kOne, kCut}).empty());
}

TEST(SampleCursors, EveryShapeLoadsWithItsHotSpot) {
    TempFolder kFolder;
    std::string kError;
    ASSERT_TRUE(WriteSampleCursors(kFolder.Path(), kError)) << kError;
    std::set<std::string> kFiles;
    std::set<std::vector<std::uint32_t>> kContents;
    for (std::size_t i = 0; i < kSampleCursorCount; ++i) {
        SCOPED_TRACE(i);
        const std::string kName = SampleCursorFile(i);
        EXPECT_EQ(kName.rfind("cursor\\", 0), 0u);
        const CurPicture kPicture = SampleCursorPicture(i);
        EXPECT_EQ(kPicture.width, 32u);
        EXPECT_EQ(kPicture.height, 32u);
        // A shape to see: a good part of the picture is drawn, and not all of it.
        std::size_t uiDrawn = 0;
        for (std::uint32_t uiPixel : kPicture.pixels) {
            uiDrawn += (uiPixel >> 24) >= 128 ? 1u : 0u;
        }
        // Of 1024 pixels, between 81 and 899 must be opaque, which catches an empty canvas or a
        // filled one.
        EXPECT_GT(uiDrawn, 80u);
        EXPECT_LT(uiDrawn, 900u);
        // The client's own name, through the path mapping (the client folder is a root).
        const std::string kPath = kFolder.Path() + "\\" + kName;
        // Zero sizes without LR_DEFAULTSIZE ask for the image's own size rather than the system's
        // cursor size.
        const HANDLE hCursor = LoadImageA(nullptr, kPath.c_str(), IMAGE_CURSOR, 0, 0, kLoad);
        ASSERT_NE(hCursor, nullptr);
        ICONINFO kInfo{};
        ASSERT_EQ(GetIconInfo(hCursor, &kInfo), TRUE);
        EXPECT_EQ(kInfo.xHotspot, kPicture.hotX);
        EXPECT_EQ(kInfo.yHotspot, kPicture.hotY);
        // A black and white cursor has no colour bitmap; both of its masks are in hbmMask.
        EXPECT_EQ(kInfo.hbmColor == nullptr, SampleCursorFormat(i) == CurFormat::Monochrome);
        // GetIconInfo hands out new bitmaps that the caller must delete, apart from the cursor
        // itself.
        DeleteObject(kInfo.hbmMask);
        DeleteObject(kInfo.hbmColor);
        DestroyCursor(hCursor);
        kFiles.insert(kName);
        std::vector<std::uint32_t> kShape = kPicture.pixels;
        // The hot spot is added to the pixels, so shapes with equal drawings but different hot
        // spots would count as different.
        kShape.push_back(kPicture.hotX);
        kShape.push_back(kPicture.hotY);
        kContents.insert(kShape);
    }
    // Shapes 11 and 12 are one file; every other shape looks different.
    EXPECT_STREQ(SampleCursorFile(11), SampleCursorFile(12));
    EXPECT_EQ(kFiles.size(), kSampleCursorCount - 1);
    EXPECT_EQ(kContents.size(), kSampleCursorCount - 1);
    EXPECT_EQ(SampleCursorFormat(10), CurFormat::Monochrome);
    EXPECT_STREQ(SampleCursorFile(10), "cursor\\Scroll.cur");
    // The count itself is the first index beyond the shapes.
    EXPECT_EQ(SampleCursorFile(kSampleCursorCount), nullptr);
    // The names' case as written.
    std::string kBytes;
    EXPECT_TRUE(kFolder.ReadFile("cursor/repairCursor.cur", kBytes));
    EXPECT_TRUE(kFolder.ReadFile("cursor/NorCursor.cur", kBytes));
}

} // namespace
