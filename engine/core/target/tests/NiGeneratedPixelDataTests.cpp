/*
 * Checks the 32 by 32 checkerboard images that GetGeneratedPixelData builds on request, one for
 * each of ten ids with the top bit set. SetGeneratedPixelFormat decides how the colours are
 * packed, so the tests set a format first and then ask for an image; setting a new format drops
 * the images built so far. Built images are kept in shared state and handed out as plain pointers,
 * which is why the tests read reference counts to see who still holds one. Parameterised tests
 * compare the pixels by id and by format, and the rest cover refused ids, a replaced creator and
 * the release at core shutdown.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/target/NiGeneratedPixelData.h"
#include "engine/core/target/tests/TargetTestSupport.h"
#include "engine/core/texture/tests/TexturingTestSupport.h"
#include "engine/startup/tests/CoreLibraryPause.h"

namespace {

using NiGeneratedPixelDataTest = TargetTest;
using Rgba = std::array<std::uint8_t, 4>;

// Bytes stand in R, G, B, A memory order, so these arrays can be compared directly with RGBA32
// pixels.
constexpr Rgba BLUE = {0, 0, 255, 255};
constexpr Rgba GREEN = {0, 255, 0, 255};
constexpr Rgba RED = {255, 0, 0, 255};
constexpr Rgba CYAN = {0, 255, 255, 255};
constexpr Rgba MAGENTA = {255, 0, 255, 255};
constexpr Rgba YELLOW = {255, 255, 0, 255};

// One id, its face count and its two colours as bytes of the 32-bit R, G, B, A format.
struct ImageCase {
    // Kept unsigned so the table can spell ids in hex; AsID turns it into the signed id the
    // functions take.
    std::uint32_t uiID;
    std::uint32_t uiFaces;
    // Colour of the top-left and bottom-right 16 by 16 squares.
    Rgba kA;
    // Colour of the other two squares. Where it equals kA the whole image is one plain colour.
    Rgba kB;
};

// GoogleTest finds this overload by argument lookup and uses it to name the failing parameter;
// without it the struct would be printed as raw bytes.
void PrintTo(const ImageCase& kCase, std::ostream* pkOut) {
    *pkOut << std::hex << kCase.uiID;
}

// The ids run without a gap from 0x80000000 to 0x80000009. Those with 6 faces repeat the same
// picture on each face, which the test checks face by face.
const ImageCase akImageCases[] = {
    {0x80000000, 1, MAGENTA, MAGENTA}, {0x80000001, 1, BLUE, YELLOW},
    {0x80000002, 6, GREEN, RED},       {0x80000003, 1, CYAN, YELLOW},
    {0x80000004, 1, RED, YELLOW},      {0x80000005, 1, MAGENTA, MAGENTA},
    {0x80000006, 1, CYAN, CYAN},       {0x80000007, 6, GREEN, YELLOW},
    {0x80000008, 6, GREEN, MAGENTA},   {0x80000009, 6, GREEN, CYAN},
};

// Keeps the bit pattern and changes only the reading: 0x80000001 becomes -2147483647 and
// 0xFFFFFFFF becomes -1. Every id with the top bit set is therefore negative.
std::int32_t AsID(std::uint32_t uiID) {
    return static_cast<std::int32_t>(uiID);
}

class NiGeneratedImages : public TargetTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(NiGeneratedImages, CheckerboardMatchesByteForByte) {
    const ImageCase& kCase = GetParam();
    // The format must be in place before the request, because the image is packed when it is
    // built.
    SetGeneratedPixelFormat(NiPixelFormat::RGBA32);
    NiPixelData* pkData = GetGeneratedPixelData(nullptr, AsID(kCase.uiID));
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetWidth(0), 32u);
    EXPECT_EQ(pkData->GetHeight(0), 32u);
    EXPECT_EQ(pkData->GetMipmapLevels(), 1u);
    EXPECT_EQ(pkData->GetFaces(), kCase.uiFaces);
    EXPECT_TRUE(pkData->GetPixelFormat() == NiPixelFormat::RGBA32);
    // The size counts a single face: it is 4096 bytes for the images with 6 faces as well. The
    // loops below rely on this, since they compare that many bytes from each face's own pointer.
    ASSERT_EQ(pkData->GetSizeInBytes(), 32u * 32u * 4u);

    // The expected image: colour a where x / 16 = y / 16, colour b elsewhere.
    std::vector<std::uint8_t> kExpected;
    // Rows outside, columns inside, to match the row by row layout of the pixels. At (20, 3), 20 /
    // 16 = 1 and 3 / 16 = 0 differ, so colour b is expected; at (20, 18) both are 1 and colour a
    // is.
    for (std::uint32_t uiY = 0; uiY < 32; uiY++) {
        for (std::uint32_t uiX = 0; uiX < 32; uiX++) {
            const Rgba& kColor = uiX / 16 == uiY / 16 ? kCase.kA : kCase.kB;
            kExpected.insert(kExpected.end(), kColor.begin(), kColor.end());
        }
    }
    for (std::uint32_t uiFace = 0; uiFace < kCase.uiFaces; uiFace++) {
        const std::uint8_t* pucPixels = pkData->GetPixels(0, uiFace);
        ASSERT_NE(pucPixels, nullptr);
        EXPECT_EQ(std::vector<std::uint8_t>(pucPixels, pucPixels + kExpected.size()), kExpected)
            << "face " << uiFace;
    }
    // The same image again: it is kept.
    EXPECT_EQ(GetGeneratedPixelData(nullptr, AsID(kCase.uiID)), pkData);
    // One reference after two requests: the kept image is owned by the shared store alone, and the
    // returned pointer adds nothing. A caller that needs the image beyond a format change must
    // hold its own NiPixelDataPtr.
    EXPECT_EQ(pkData->GetRefCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ids, NiGeneratedImages, ::testing::ValuesIn(akImageCases));

// Spells out one image with literal bytes, so that an error in the loop that computes the expected
// picture above cannot hide one in the image.
TEST_F(NiGeneratedPixelDataTest, BlueAndYellowPixelsOfImageOne) {
    SetGeneratedPixelFormat(NiPixelFormat::RGBA32);
    const NiPixelData* pkData = GetGeneratedPixelData(nullptr, AsID(0x80000001));
    ASSERT_NE(pkData, nullptr);
    const std::uint8_t* pucPixels = pkData->GetPixels(0, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(pucPixels, pucPixels + 4),
              (std::vector<std::uint8_t>{0, 0, 255, 255}));
    // Pixel (16, 0) is the first one of the top-right square; 16 pixels of 4 bytes put it at byte
    // 64.
    const std::uint8_t* pucPixel16 = pucPixels + 16 * 4;
    EXPECT_EQ(std::vector<std::uint8_t>(pucPixel16, pucPixel16 + 4),
              (std::vector<std::uint8_t>{255, 255, 0, 255}));
}

// The first pixel of image 1 (blue) and the pixel at (16, 0) (yellow) in other formats.
struct FormatCase {
    // Also becomes the test name through the generator at the instantiation, so it must be unique
    // and made of letters and digits.
    const char* pcLabel;
    NiPixelFormat kFormat;
    // The length of this vector doubles as the expected bytes per pixel, so kYellow must have the
    // same length.
    std::vector<std::uint8_t> kBlue;
    std::vector<std::uint8_t> kYellow;
};

void PrintTo(const FormatCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class NiGeneratedFormats : public TargetTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(NiGeneratedFormats, ColoursArePackedByTheFormatsMasks) {
    const FormatCase& kCase = GetParam();
    SetGeneratedPixelFormat(kCase.kFormat);
    const NiPixelData* pkData = GetGeneratedPixelData(nullptr, AsID(0x80000001));
    ASSERT_NE(pkData, nullptr);
    // All pixel offsets below are scaled by this stride, which is why it is asserted against the
    // image before any pixel is read. For BGR565 it is 2, so pixel (16, 0) lies at byte 32.
    const std::size_t uiStride = kCase.kBlue.size();
    ASSERT_EQ(pkData->GetPixelStride(), uiStride);
    const std::uint8_t* pucPixels = pkData->GetPixels(0, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(pucPixels, pucPixels + uiStride), kCase.kBlue);
    const std::uint8_t* pucYellow = pucPixels + 16 * uiStride;
    EXPECT_EQ(std::vector<std::uint8_t>(pucYellow, pucYellow + uiStride), kCase.kYellow);
    // Bottom-right square is colour a again, bottom-left colour b.
    const std::uint8_t* pucLast = pucPixels + (32 * 32 - 1) * uiStride;
    EXPECT_EQ(std::vector<std::uint8_t>(pucLast, pucLast + uiStride), kCase.kBlue);
    // Pixel (0, 31) has index 31 * 32 = 992; its quotients 0 and 1 differ, which gives colour b.
    const std::uint8_t* pucBottomLeft = pucPixels + (31 * 32) * uiStride;
    EXPECT_EQ(std::vector<std::uint8_t>(pucBottomLeft, pucBottomLeft + uiStride), kCase.kYellow);
}

// Pixels of 16 bits are stored low byte first: yellow in BGR565 is 0xFFE0 and is expected as E0,
// FF. In BGRA4444 blue is 0x000F | 0xF000 = 0xF00F and yellow is 0x0F00 | 0x00F0 | 0xF000 =
// 0xFFF0. BGRX32 has no alpha bits, so its fourth byte stays 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, NiGeneratedFormats,
    ::testing::Values(
        FormatCase{"BGRA32", NiPixelFormat::BGRA32, {255, 0, 0, 255}, {0, 255, 255, 255}},
        FormatCase{"BGRX32", NiPixelFormat::BGRX32, {255, 0, 0, 0}, {0, 255, 255, 0}},
        FormatCase{"RGB24", NiPixelFormat::RGB24, {0, 0, 255}, {255, 255, 0}},
        // Blue 0x001F; yellow 0xF800 | 0x07E0.
        FormatCase{"BGR565", NiPixelFormat::BGR565, {0x1F, 0x00}, {0xE0, 0xFF}},
        // R5 G5 B5 A1: blue 0x7C00 | 0x8000; yellow 0x001F | 0x03E0 | 0x8000.
        FormatCase{"RGBA5551", NiPixelFormat::RGBA16, {0x00, 0xFC}, {0xFF, 0x83}},
        FormatCase{"BGRA4444", NiPixelFormat::BGRA4444, {0x0F, 0xF0}, {0xF0, 0xFF}}),
    [](const ::testing::TestParamInfo<FormatCase>& kInfo) {
        return std::string(kInfo.param.pcLabel);
    });

// Needs a start at which no format has been set, although other tests in the same program set one.
// An id in range still yields an object with its 6 faces; only the contents are blank.
TEST_F(NiGeneratedPixelDataTest, BeforeAFormatIsSetTheImagesAreZero) {
    const NiPixelFormat& kFormat = GetGeneratedPixelFormat();
    EXPECT_EQ(kFormat.GetBitsPerPixel(), 0u);
    EXPECT_EQ(kFormat.GetFormat(), 0u);
    EXPECT_EQ(kFormat.GetFlags(), 0u);
    EXPECT_EQ(kFormat.GetRendererHint(), 0u);
    for (std::uint32_t ui = 0; ui < NiPixelFormat::NUM_COMPONENTS; ui++) {
        EXPECT_EQ(kFormat.GetComponent(ui).m_eType, 0u);
        EXPECT_EQ(kFormat.GetComponent(ui).m_ucBits, 0u);
    }
    NiPixelData* pkData = GetGeneratedPixelData(nullptr, AsID(0x80000002));
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetFaces(), 6u);
    for (std::uint32_t uiFace = 0; uiFace < 6; uiFace++) {
        const std::uint8_t* pucPixels = pkData->GetPixels(0, uiFace);
        for (std::uint32_t ui = 0; ui < pkData->GetSizeInBytes(); ui++) {
            // An assertion that stops at the first wrong byte, so one bad face does not print a
            // message for each of its bytes.
            ASSERT_EQ(pucPixels[ui], 0) << uiFace << " " << ui;
        }
    }
}

TEST_F(NiGeneratedPixelDataTest, FormatsWithoutWholeBytesKeepZeros) {
    // Block-compressed pixels and 4-bit indices cannot be written pixel by pixel.
    const NiPixelFormat akFormats[] = {NiPixelFormat::DXT1, NiPixelFormat::PAL4};
    for (const NiPixelFormat& kFormat : akFormats) {
        // The same id is asked for in both rounds. The change of format is what makes the second
        // request build a new image and not return the first.
        SetGeneratedPixelFormat(kFormat);
        NiPixelData* pkData = GetGeneratedPixelData(nullptr, AsID(0x80000004));
        ASSERT_NE(pkData, nullptr);
        const std::uint8_t* pucPixels = pkData->GetPixels(0, 0);
        for (std::uint32_t ui = 0; ui < pkData->GetSizeInBytes(); ui++) {
            ASSERT_EQ(pucPixels[ui], 0) << ui;
        }
    }
}

TEST_F(NiGeneratedPixelDataTest, OnlyNegativeIdsBelowTenAreImages) {
    SetGeneratedPixelFormat(NiPixelFormat::RGBA32);
    // Covers both edges: 0x7FFFFFFF is the largest id that is not negative, and 0x8000000A is the
    // first past the ten images. 0xFFFFFFFF is -1, negative but far outside the ten.
    const std::uint32_t auiRefused[] = {0, 1, 5, 0x7FFFFFFF, 0x8000000A, 0x8000000B, 0xFFFFFFFF};
    for (std::uint32_t uiID : auiRefused) {
        EXPECT_EQ(GetGeneratedPixelData(nullptr, AsID(uiID)), nullptr) << std::hex << uiID;
    }
    // The default creator applies the range itself, so it refuses 5 even when called without
    // GetGeneratedPixelData in front of it.
    EXPECT_EQ(NiDefaultGeneratedPixelDataCreator(nullptr, 5), nullptr);
    EXPECT_NE(NiDefaultGeneratedPixelDataCreator(nullptr, AsID(0x80000009)), nullptr);
}

TEST_F(NiGeneratedPixelDataTest, NewFormatReleasesTheImagesAndRebuildsThem) {
    SetGeneratedPixelFormat(NiPixelFormat::RGBA32);
    NiPixelDataPtr spOld = GetGeneratedPixelData(nullptr, AsID(0x80000003));
    ASSERT_NE(spOld, nullptr);
    // One reference is the store's and one is spOld's.
    EXPECT_EQ(spOld->GetRefCount(), 2u);
    SetGeneratedPixelFormat(NiPixelFormat::BGRA32);
    EXPECT_TRUE(GetGeneratedPixelFormat() == NiPixelFormat::BGRA32);
    // The store gave up its reference as soon as the format changed, without waiting for the next
    // request. Holding spOld also keeps its address in use, so the new image cannot get the same
    // address and the comparison below is meaningful.
    EXPECT_EQ(spOld->GetRefCount(), 1u);
    NiPixelData* pkNew = GetGeneratedPixelData(nullptr, AsID(0x80000003));
    ASSERT_NE(pkNew, nullptr);
    EXPECT_NE(pkNew, spOld);
    EXPECT_TRUE(pkNew->GetPixelFormat() == NiPixelFormat::BGRA32);

    NiPixelDataPtr spKept = pkNew;
    // Releases the images without a change of format; spKept is then the only owner left.
    ReleaseGeneratedPixelData();
    EXPECT_EQ(spKept->GetRefCount(), 1u);
}

// A creator that answers one image of its own for every id.
NiPixelDataPtr g_spReplacement;
// Record the arguments of the latest call to ReplacementCreator, so the test can see what was
// passed on and whether a call happened at all.
NiTexture* g_pkAskedFor = nullptr;
std::int32_t g_iAskedID = 0;

NiPixelData* ReplacementCreator(NiTexture* pkContext, std::int32_t iID) {
    g_pkAskedFor = pkContext;
    g_iAskedID = iID;
    // The smart pointer converts to a plain one, so ownership stays with g_spReplacement.
    return g_spReplacement;
}

TEST_F(NiGeneratedPixelDataTest, CreatorCanBeReplaced) {
    // No creator is set at first; the first request for an image installs the default one, as the
    // check after it shows.
    EXPECT_EQ(GetGeneratedPixelDataCreator(), nullptr);
    SetGeneratedPixelFormat(NiPixelFormat::RGBA32);
    ASSERT_NE(GetGeneratedPixelData(nullptr, AsID(0x80000001)), nullptr);
    EXPECT_EQ(GetGeneratedPixelDataCreator(), &NiDefaultGeneratedPixelDataCreator);

    g_spReplacement = new NiPixelData(2, 2, NiPixelFormat::RGBA32);
    // Setting a creator returns the one that was set before, which lets a caller put it back
    // later.
    EXPECT_EQ(SetGeneratedPixelDataCreator(ReplacementCreator),
              &NiDefaultGeneratedPixelDataCreator);
    NiTexturePtr spContext = new TestTexture;
    NiTexture* pkContext = spContext;
    // The default creator makes no image for an id this high, so the answer can only come from the
    // replacement. The range of ten ids is thus a rule of the default creator, while the refusal
    // of ids from 0 up applies to any creator.
    EXPECT_EQ(GetGeneratedPixelData(pkContext, AsID(0x80000042)), g_spReplacement);
    EXPECT_EQ(g_pkAskedFor, pkContext);
    EXPECT_EQ(g_iAskedID, AsID(0x80000042));
    // Ids of 0 and above never reach the creator.
    g_iAskedID = 0;
    EXPECT_EQ(GetGeneratedPixelData(pkContext, 7), nullptr);
    EXPECT_EQ(g_iAskedID, 0);

    // The creator is taken out before its image is dropped, so no request can reach
    // ReplacementCreator while g_spReplacement is empty.
    EXPECT_EQ(SetGeneratedPixelDataCreator(nullptr), &ReplacementCreator);
    g_spReplacement = nullptr;
    EXPECT_NE(GetGeneratedPixelData(nullptr, AsID(0x80000001)), nullptr);
}

TEST(NiGeneratedPixelDataShutdown, CoreShutdownReleasesTheImages) {
    // Declared first, so it is destroyed last, after the image and the saved format are gone.
    const CoreLibraryPause kPause; // the test starts and stops the core library itself
    // A copy and not a reference, because the format is changed below and has to be put back at
    // the end.
    const NiPixelFormat kSaved = GetGeneratedPixelFormat();
    NiCoreLibraryStartup();
    SetGeneratedPixelFormat(NiPixelFormat::RGBA32);
    NiPixelDataPtr spImage = GetGeneratedPixelData(nullptr, AsID(0x80000006));
    ASSERT_NE(spImage, nullptr);
    // The store and spImage hold one reference each; the shutdown must remove the store's and
    // leave the image itself alive for the count to be read.
    EXPECT_EQ(spImage->GetRefCount(), 2u);
    NiCoreLibraryShutdown();
    EXPECT_EQ(spImage->GetRefCount(), 1u);
    spImage = nullptr;
    SetGeneratedPixelFormat(kSaved);
}

} // namespace
