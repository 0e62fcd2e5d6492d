/*
 * Checks how pixel data is sized, laid out, copied, compared, streamed and described. The two
 * tests of level counts and level sizes call static functions; the others build or load
 * NiPixelData objects and look at levels within a face, faces within the block and the palette
 * beside it. Round trips show that saving and loading agree, while LoadPixelData writes a file
 * field by field from a PixelDataFields, so that a test can spoil one entry. In such hand-written
 * files the order of the writes is the file layout, and a field left out shifts everything after
 * it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/tests/ImageTestSupport.h"

namespace {

using NiPixelDataTest = ImageTest;
using F = NiPixelFormat;

// The larger side is halved, rounding down, until it reaches 1. For 5 x 300 it runs 300, 150, 75,
// 37, 18, 9, 4, 2, 1, which makes 9 levels. A zero side means no image and gives 0.
TEST(NiPixelDataLevelsTest, FullChainLengthFollowsTheLargerSide) {
    struct Case {
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint32_t m_uiLevels;
    };
    // The last case gives 16 because this function only counts; the limit on stored levels is
    // applied by the constructor.
    const Case akCases[] = {{0, 16, 0},  {16, 0, 0},    {1, 1, 1},          {2, 1, 2},
                            {3, 3, 2},   {4, 4, 3},     {256, 64, 9},       {64, 256, 9},
                            {5, 300, 9}, {1024, 1, 11}, {16384, 16384, 15}, {32768, 1, 16}};
    for (const Case& kCase : akCases) {
        EXPECT_EQ(NiPixelData::ComputeMipmapLevels(kCase.m_uiWidth, kCase.m_uiHeight),
                  kCase.m_uiLevels)
            << kCase.m_uiWidth << " x " << kCase.m_uiHeight;
    }
}

TEST(NiPixelDataLevelsTest, LevelSizesFollowTheFormat) {
    struct Case {
        const char* m_pcName;
        const NiPixelFormat* m_pkFormat;
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint64_t m_uiBytes;
    };
    // Compressed sizes count whole 4 x 4 blocks: DXT3 at 5 x 1 needs two blocks of 16 bytes, 32 in
    // all. Formats below a byte per pixel multiply first and then drop the remainder: PAL4 at 3 x
    // 3 is 36 bits, which gives 4 bytes, and a single PAL4 pixel gives 0. The last case is 2^36
    // bytes, so the product has to be formed in 64 bits.
    const Case akCases[] = {
        {"DXT1 32 x 32", &F::DXT1, 32, 32, 512},
        {"DXT1 2 x 2 takes a block", &F::DXT1, 2, 2, 8},
        {"DXT3 5 x 1", &F::DXT3, 5, 1, 32},
        {"DXT5 4 x 4", &F::DXT5, 4, 4, 16},
        {"PAL4 3 x 3", &F::PAL4, 3, 3, 4},
        {"PAL4 1 x 1", &F::PAL4, 1, 1, 0},
        {"PAL8 3 x 3", &F::PAL8, 3, 3, 9},
        {"RGB24 3 x 2", &F::RGB24, 3, 2, 18},
        {"RGBA128 2 x 2", &F::RGBA128, 2, 2, 64},
        {"10-bit takes a byte", &F::BGRX2332, 2, 2, 4},
        {"no overflow", &F::RGBA128, 65536, 65536, 65536ull * 65536ull * 16},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(
            NiPixelData::ComputeLevelSize(*kCase.m_pkFormat, kCase.m_uiWidth, kCase.m_uiHeight),
            kCase.m_uiBytes)
            << kCase.m_pcName;
    }
}

// A level count of 0 asks the constructor for the full chain, here 9 levels for the larger side of
// 256.
TEST_F(NiPixelDataTest, FullChainOfAWideImage) {
    NiRefPtr<NiPixelData> spData = new NiPixelData(256, 64, F::RGBA32, 0);
    ASSERT_EQ(spData->GetMipmapLevels(), 9u);
    EXPECT_EQ(spData->GetPixelStride(), 4u);
    EXPECT_EQ(spData->GetFaces(), 1u);
    EXPECT_EQ(spData->GetRevisionID(), 1u);
    EXPECT_EQ(spData->GetPalette(), nullptr);
    const std::uint32_t auiWidths[9] = {256, 128, 64, 32, 16, 8, 4, 2, 1};
    // The shorter side reaches 1 at level 6 and stays there while the width goes on shrinking;
    // halving it again would give 0 and empty levels.
    const std::uint32_t auiHeights[9] = {64, 32, 16, 8, 4, 2, 1, 1, 1};
    std::uint32_t uiOffset = 0;
    for (std::uint32_t ui = 0; ui < 9; ui++) {
        EXPECT_EQ(spData->GetWidth(ui), auiWidths[ui]) << ui;
        EXPECT_EQ(spData->GetHeight(ui), auiHeights[ui]) << ui;
        // uiOffset holds the sum of the levels before this one, so the levels must be packed
        // without gaps.
        EXPECT_EQ(spData->GetOffset(ui), uiOffset) << ui;
        EXPECT_EQ(spData->GetPixels(ui), spData->GetPixels() + uiOffset);
        uiOffset += auiWidths[ui] * auiHeights[ui] * 4;
        EXPECT_EQ(spData->GetSizeInBytes(ui), auiWidths[ui] * auiHeights[ui] * 4);
    }
    // The offset table has one entry more than there are levels. The entry past the last level is
    // the end of the face and so equals the face size.
    EXPECT_EQ(spData->GetOffset(9), 87388u);
    EXPECT_EQ(spData->GetSizeInBytes(), 87388u);
    // Past the chain there is nothing.
    EXPECT_EQ(spData->GetWidth(9), 0u);
    EXPECT_EQ(spData->GetPixels(9), nullptr);
    EXPECT_EQ(spData->GetPixels(0, 1), nullptr);
}

// One face is 85 pixels of 3 bytes, 255 bytes, and holds its whole chain before the next face
// begins. Level 1 of face 2 therefore lies at 2 * 255 + 192 = 702.
TEST_F(NiPixelDataTest, SixFacesLieOneAfterTheOther) {
    NiRefPtr<NiPixelData> spData = new NiPixelData(8, 8, F::RGB24, 0, 6);
    ASSERT_EQ(spData->GetFaces(), 6u);
    ASSERT_EQ(spData->GetMipmapLevels(), 4u);
    const std::uint32_t uiFaceSize = spData->GetSizeInBytes();
    EXPECT_EQ(uiFaceSize, (64u + 16u + 4u + 1u) * 3u);
    EXPECT_EQ(spData->GetPixels(1, 2), spData->GetPixels() + 2 * uiFaceSize + spData->GetOffset(1));
    // Every byte of every face can be written (the sanitizer watches the block's end).
    FillPattern(spData, 1);
    // Level 3 is a single pixel, so its third byte is the last byte of the last face. The expected
    // value is the pattern at byte 254 of face 5 with seed 1: 1778 + 155 + 1 = 1934, which is 142
    // as a byte.
    EXPECT_EQ(spData->GetPixels(3, 5)[2],
              static_cast<std::uint8_t>((uiFaceSize - 1) * 7 + 5 * 31 + 1));
}

TEST_F(NiPixelDataTest, RequestsForMoreLevelsThanTheClassHoldsAreCut) {
    NiRefPtr<NiPixelData> spLong = new NiPixelData(32768, 1, F::PAL8, 0);
    EXPECT_EQ(spLong->GetMipmapLevels(), NiPixelData::MAX_MIPMAP_LEVELS);
    // An explicit request is cut only at the class limit, not at the 3 levels a 4 x 4 image needs.
    // The surplus levels stay 1 pixel wide, as level 14 shows.
    NiRefPtr<NiPixelData> spAsked = new NiPixelData(4, 4, F::PAL8, 20);
    EXPECT_EQ(spAsked->GetMipmapLevels(), NiPixelData::MAX_MIPMAP_LEVELS);
    EXPECT_EQ(spAsked->GetWidth(14), 1u);
    NiRefPtr<NiPixelData> spNone = new NiPixelData(0, 4, F::PAL8, 0);
    EXPECT_EQ(spNone->GetMipmapLevels(), 0u);
    EXPECT_EQ(spNone->GetPixels(), nullptr);
    EXPECT_EQ(spNone->GetSizeInBytes(), 0u);
}

TEST_F(NiPixelDataTest, AnImageTooLargeForItsTablesHasNoPixels) {
    // A face above 4 GiB cannot be described by the u32 offsets.
    NiRefPtr<NiPixelData> spHuge = new NiPixelData(65536, 65536, F::RGBA128, 1);
    // At 16 bytes a pixel the face would take 2^36 bytes. Construction still yields an object, but
    // an empty one, so a caller has to look at GetPixels before writing.
    EXPECT_EQ(spHuge->GetPixels(), nullptr);
    EXPECT_EQ(spHuge->GetMipmapLevels(), 0u);
    EXPECT_EQ(spHuge->GetWidth(0), 0u);
    EXPECT_EQ(spHuge->GetSizeInBytes(), 0u);
}

// Copying is deep. If the two objects shared pixels or a palette, a change made through one would
// show in the other.
TEST_F(NiPixelDataTest, CopyHoldsItsOwnPixelsAndPalette) {
    NiRefPtr<NiPixelData> spSource = new NiPixelData(16, 8, F::PALA8, 0, 6);
    FillPattern(spSource, 3);
    spSource->SetPalette(MakePalette(256));
    spSource->SetRevisionID(7);

    NiRefPtr<NiPixelData> spCopy = new NiPixelData(*spSource);
    EXPECT_TRUE(spCopy->IsEqual(spSource));
    // The revision starts again at 1 instead of taking over the 7, and IsEqual has just passed
    // although the two revisions differ.
    EXPECT_EQ(spCopy->GetRevisionID(), 1u);
    EXPECT_NE(spCopy->GetPixels(), spSource->GetPixels());
    ASSERT_TRUE(spCopy->GetPalette());
    EXPECT_NE(spCopy->GetPalette(), spSource->GetPalette());
    EXPECT_TRUE(spCopy->GetPalette()->IsEqual(spSource->GetPalette()));

    // An object without pixels has a null block, which both copying and comparing must accept.
    NiRefPtr<NiPixelData> spEmpty = new NiPixelData;
    NiRefPtr<NiPixelData> spEmptyCopy = new NiPixelData(*spEmpty);
    EXPECT_TRUE(spEmptyCopy->IsEqual(spEmpty));
}

TEST_F(NiPixelDataTest, EqualityLooksAtEveryFaceAndBothPalettes) {
    NiRefPtr<NiPixelData> spA = new NiPixelData(4, 4, F::PAL8, 1, 6);
    FillPattern(spA, 0);
    NiRefPtr<NiPixelData> spB = new NiPixelData(*spA);
    ASSERT_TRUE(spA->IsEqual(spB));

    // Byte 15 is the last of the 16 bytes in face 5, so a comparison that stopped after the first
    // face would miss it. The second XOR restores the byte, which leaves the palette as the only
    // difference in the checks that follow.
    spB->GetPixels(0, 5)[15] ^= 0x80;
    EXPECT_FALSE(spA->IsEqual(spB)) << "the last face differs";
    spB->GetPixels(0, 5)[15] ^= 0x80;

    spB->SetPalette(MakePalette(256));
    EXPECT_FALSE(spA->IsEqual(spB)) << "only one has a palette";
    // Asked from both sides, because the missing palette is once on the left and once on the
    // right.
    EXPECT_FALSE(spB->IsEqual(spA));
    spA->SetPalette(MakePalette(255));
    EXPECT_FALSE(spA->IsEqual(spB)) << "palettes differ";

    // Each of these three is built with one constructor argument changed from spA's. More levels
    // or fewer faces also change the size of the block, so the tables have to be compared before
    // the bytes; otherwise the comparison would run past the shorter block.
    NiRefPtr<NiPixelData> spOtherFormat = new NiPixelData(4, 4, F::PALA8, 1, 6);
    EXPECT_FALSE(spOtherFormat->IsEqual(spA));
    NiRefPtr<NiPixelData> spOtherLevels = new NiPixelData(4, 4, F::PAL8, 2, 6);
    EXPECT_FALSE(spOtherLevels->IsEqual(spA));
    NiRefPtr<NiPixelData> spOtherFaces = new NiPixelData(4, 4, F::PAL8, 1, 1);
    EXPECT_FALSE(spOtherFaces->IsEqual(spA));
}

TEST_F(NiPixelDataTest, RoundTripsKeepEveryField) {
    NiRefPtr<NiPixelData> spMipmapped = new NiPixelData(64, 16, F::BGRA32, 0);
    NiRefPtr<NiPixelData> spCube = new NiPixelData(8, 8, F::DXT5, 0, 6);
    NiRefPtr<NiPixelData> spPalettized = new NiPixelData(5, 3, F::PALA4, 1);
    spPalettized->SetPalette(MakePalette(16));
    NiRefPtr<NiPixelData> spEmpty = new NiPixelData;
    // The list holds plain pointers; the four smart pointers above keep the objects alive during
    // the loop.
    for (NiPixelData* pkData : {spMipmapped.operator->(), spCube.operator->(),
                                spPalettized.operator->(), spEmpty.operator->()}) {
        // The default-constructed object has no pixels to fill but is still saved and loaded.
        if (pkData->GetPixels()) {
            FillPattern(pkData, 9);
        }
        NiRefPtr<NiObject> spLoaded = RoundTrip(pkData);
        ASSERT_TRUE(spLoaded) << pkData->GetWidth();
        EXPECT_TRUE(pkData->IsEqual(spLoaded)) << pkData->GetWidth();
        EXPECT_TRUE(spLoaded->IsEqual(pkData)) << pkData->GetWidth();
    }
}

// An 8 x 4 RGB24 image with two levels as a file of a version stores it; what each table
// entry holds can be changed before writing.
struct PixelDataFields {
    // Written as the count only. The table loop in LoadPixelData runs over the vectors, so a case
    // that changes the count changes the vectors as well.
    std::uint32_t m_uiLevels = 2;
    std::uint32_t m_uiStride = 3;
    std::vector<std::uint32_t> m_kWidths = {8, 4};
    std::vector<std::uint32_t> m_kHeights = {4, 2};
    // Level 0 takes 8 * 4 * 3 = 96 bytes, so level 1 starts there; its 4 * 2 * 3 = 24 bytes bring
    // the face to 120.
    std::vector<std::uint32_t> m_kOffsets = {0, 96};
    std::uint32_t m_uiFaceSize = 120;
    std::uint32_t m_uiFaces = 1;
    // How many pixel bytes are really written. It is separate from the face size above so that a
    // file can promise more or less than it holds.
    std::uint32_t m_uiPixelBytes = 120;
    // The file ends after the pixels, without the top-level list.
    bool m_bEndAfterPixels = false;
};

// Returns whether the load succeeded. The result is handed out only on success, so on failure
// *pspLoaded keeps its former value.
bool LoadPixelData(std::uint32_t uiVersion, const PixelDataFields& kFields,
                   NiRefPtr<NiPixelData>* pspLoaded = nullptr) {
    ImageSceneFile kFile(uiVersion, {"NiPixelData"});
    kFile.BeginObject(0).Format(F::RGB24);
    kFile.Bytes().U32(NULL_LINK).U32(kFields.m_uiLevels).U32(kFields.m_uiStride);
    for (std::size_t ui = 0; ui < kFields.m_kWidths.size(); ui++) {
        kFile.Bytes().U32(kFields.m_kWidths[ui]).U32(kFields.m_kHeights[ui]);
        kFile.Bytes().U32(kFields.m_kOffsets[ui]);
    }
    kFile.Bytes().U32(kFields.m_uiFaceSize);
    // Older files have no face count. Writing it there would push the pixels back by four bytes.
    if (uiVersion >= NiStreamVersion(10, 3, 0, 6)) {
        kFile.Bytes().U32(kFields.m_uiFaces);
    }
    // Each pixel byte holds its own position, so a value read back tells where in the block it
    // came from.
    for (std::uint32_t ui = 0; ui < kFields.m_uiPixelBytes; ui++) {
        kFile.Bytes().U8(static_cast<std::uint8_t>(ui));
    }
    NiObjectStream kStream;
    // Loads the bytes as they stand. With the top-level list behind them, its bytes could stand in
    // for the missing pixels and hide the cut.
    if (kFields.m_bEndAfterPixels) {
        return kStream.Load(reinterpret_cast<const char*>(kFile.Bytes().Data()),
                            static_cast<std::uint32_t>(kFile.Bytes().Size()));
    }
    if (!kFile.Load(kStream)) {
        return false;
    }
    // The smart pointer takes its reference before the local stream goes out of scope.
    if (pspLoaded) {
        *pspLoaded = NiDynamicCast<NiPixelData>(kStream.GetObjectAt(0));
    }
    return true;
}

TEST_F(NiPixelDataTest, FilesBeforeFaceCountsHoldOneFace) {
    // The first two versions lie on either side of the change that added the face count.
    const std::uint32_t auiVersions[] = {NiStreamVersion(10, 3, 0, 5), NiStreamVersion(10, 3, 0, 6),
                                         NiStreamVersion(20, 0, 0, 4)};
    for (std::uint32_t uiVersion : auiVersions) {
        NiRefPtr<NiPixelData> spLoaded;
        ASSERT_TRUE(LoadPixelData(uiVersion, PixelDataFields(), &spLoaded))
            << std::hex << uiVersion;
        ASSERT_TRUE(spLoaded);
        EXPECT_EQ(spLoaded->GetFaces(), 1u);
        EXPECT_EQ(spLoaded->GetMipmapLevels(), 2u);
        EXPECT_EQ(spLoaded->GetWidth(1), 4u);
        EXPECT_EQ(spLoaded->GetOffset(1), 96u);
        // Level 1 covers bytes 96 to 119 of the block, so its first and last bytes hold those
        // numbers.
        EXPECT_EQ(spLoaded->GetPixels(1)[0], 96);
        EXPECT_EQ(spLoaded->GetPixels(1)[23], 119);
    }
}

TEST_F(NiPixelDataTest, TablesThatDisagreeWithTheFormatFailTheLoad) {
    struct Case {
        const char* m_pcName;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*m_pfnBreak)(PixelDataFields& kFields);
    };
    const Case akCases[] = {
        {"sixteen levels",
         [](PixelDataFields& kFields) {
             // Sixteen levels of 1 x 1, each 3 bytes, with matching offsets and a face size of 48.
             // The tables agree with one another, so the level count alone is at fault.
             kFields.m_uiLevels = 16;
             kFields.m_kWidths.assign(16, 1);
             kFields.m_kHeights.assign(16, 1);
             kFields.m_kOffsets.clear();
             for (std::uint32_t ui = 0; ui < 16; ui++) {
                 kFields.m_kOffsets.push_back(3 * ui);
             }
             kFields.m_uiFaceSize = 48;
             kFields.m_uiPixelBytes = 48;
         }},
        {"bytes per pixel", [](PixelDataFields& kFields) { kFields.m_uiStride = 4; }},
        {"offset of level 0", [](PixelDataFields& kFields) { kFields.m_kOffsets[0] = 4; }},
        {"offset of level 1", [](PixelDataFields& kFields) { kFields.m_kOffsets[1] = 90; }},
        {"face size too small", [](PixelDataFields& kFields) { kFields.m_uiFaceSize = 100; }},
        {"face size too large",
         [](PixelDataFields& kFields) {
             // Size and bytes grow together, so the file does not run short; the size merely
             // contradicts the 120 bytes that the levels add up to.
             kFields.m_uiFaceSize = 200;
             kFields.m_uiPixelBytes = 200;
         }},
        {"width of level 1", [](PixelDataFields& kFields) { kFields.m_kWidths[1] = 40; }},
        {"a huge height",
         [](PixelDataFields& kFields) {
             // 8 * 0x80000000 * 3 is a multiple of 2^32, so a 32-bit product would be 0 and agree
             // with the offset set here. Only a wider calculation sees the mismatch.
             kFields.m_kHeights[0] = 0x80000000;
             kFields.m_kOffsets[1] = 0;
         }},
        {"no faces", [](PixelDataFields& kFields) { kFields.m_uiFaces = 0; }},
        {"seven faces",
         [](PixelDataFields& kFields) {
             // The bytes for all seven faces are present, so the refusal must come from the count.
             kFields.m_uiFaces = 7;
             kFields.m_uiPixelBytes = 7 * 120;
         }},
        {"more faces than bytes", [](PixelDataFields& kFields) { kFields.m_uiFaces = 2; }},
        {"pixels cut short",
         [](PixelDataFields& kFields) {
             kFields.m_uiPixelBytes = 119;
             kFields.m_bEndAfterPixels = true;
         }},
        {"face size without levels",
         [](PixelDataFields& kFields) {
             // The tables are gone but the face size still says 120.
             kFields.m_uiLevels = 0;
             kFields.m_kWidths.clear();
             kFields.m_kHeights.clear();
             kFields.m_kOffsets.clear();
         }},
    };
    // The unchanged fields must load first; otherwise every refusal below could have some other
    // cause.
    ASSERT_TRUE(LoadPixelData(NiStreamVersion(20, 0, 0, 4), PixelDataFields()));
    for (const Case& kCase : akCases) {
        PixelDataFields kFields;
        kCase.m_pfnBreak(kFields);
        EXPECT_FALSE(LoadPixelData(NiStreamVersion(20, 0, 0, 4), kFields)) << kCase.m_pcName;
    }
}

TEST_F(NiPixelDataTest, ThePaletteLinkResolvesAndIsSavedWithThePixels) {
    NiRefPtr<NiPixelData> spData = new NiPixelData(4, 4, F::PAL8);
    FillPattern(spData, 0);
    spData->SetPalette(MakePalette(256, false));
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spData)));
    NiPixelData* pkLoaded = NiDynamicCast<NiPixelData>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    ASSERT_TRUE(pkLoaded->GetPalette());
    // The flag was switched off when the palette was made, so a loader that merely set a default
    // of true would be caught.
    EXPECT_FALSE(pkLoaded->GetPalette()->GetHasAlpha());
    EXPECT_TRUE(pkLoaded->GetPalette()->IsEqual(spData->GetPalette()));
}

TEST_F(NiPixelDataTest, APaletteLinkToAnotherClassFailsTheLoad) {
    // Link 0 is the first object of the file. The other fields describe a valid 1 x 1 image with
    // one byte, so only the class of the linked object can fail the load.
    ImageSceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiPixelData"});
    kFile.BeginObject(0).Format(F::PAL8);
    // The palette link names the pixel data itself.
    kFile.Bytes().U32(0).U32(1).U32(1).U32(1).U32(1).U32(0).U32(1).U32(1).U8(0);
    NiObjectStream kStream;
    EXPECT_FALSE(kFile.Load(kStream));
}

// The levels hold 32 + 8 + 2 + 1 = 43 pixels, 129 bytes a face and 774 for six faces.
TEST_F(NiPixelDataTest, DebugStringsDescribeLevelZeroAndTheSizes) {
    NiRefPtr<NiPixelData> spData = new NiPixelData(8, 4, F::RGB24, 0, 6);
    const std::vector<std::string> kLines = DebugLines(spData);
    const std::vector<std::string> kExpected = {"--- NiPixelData ---",  "Width = 8",
                                                "Height = 4",           "m_uiMipmapLevels = 4",
                                                "m_uiFaces = 6",        "TotalSizeInBytes = 774",
                                                "FaceSizeInBytes = 129"};
    // The three lines before the class heading are counted but not compared.
    ASSERT_EQ(kLines.size(), 3 + kExpected.size());
    EXPECT_EQ(std::vector<std::string>(kLines.begin() + 3, kLines.end()), kExpected);
}

} // namespace
