#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "engine/core/image/NiPixelFormat.h"
#include "engine/core/image/tests/ImageTestSupport.h"

namespace {

using F = NiPixelFormat;

// The predefined formats in the order of the engine's table.
const NiPixelFormat* const g_apkPredefined[] = {
    &F::PAL4,     &F::PALA4,   &F::PAL8,     &F::PALA8,      &F::RGBA32,   &F::RGB24,
    &F::RGBA16,   &F::BGRA16,  &F::BUMP16,   &F::BUMPLUMA32, &F::DXT1,     &F::DXT3,
    &F::DXT5,     &F::RGBA128, &F::RGBA64,   &F::R32F,       &F::RG16F,    &F::RG32F,
    &F::R16F,     &F::SINGLE8, &F::A8,       &F::BGRX2332,   &F::BGRA2338, &F::RGBX5551,
    &F::BGRX5551, &F::BGR565,  &F::RGBA5551, &F::BGRA5551,   &F::BGR555,   &F::BGRA4444,
    &F::BGRX4444, &F::BGR24,   &F::BGRA32,   &F::BGRX32,     &F::RGBX32,
};

TEST(NiPixelFormatTest, DefaultIsTheEightBitPaletteFormat) {
    const NiPixelFormat kDefault;
    EXPECT_EQ(kDefault, F::PAL8);
    // Flag value 1 marks little-endian order; the tests below clear it with SetFlags(0) to get a
    // big-endian format.
    EXPECT_EQ(kDefault.GetFlags(), 1);
    EXPECT_EQ(kDefault.GetBitsPerPixel(), 8);
    EXPECT_EQ(kDefault.GetFormat(), F::FORMAT_PAL);
    EXPECT_EQ(kDefault.GetRendererHint(), F::NO_HINT);
    EXPECT_EQ(kDefault.GetComponent(0).m_eType, F::COMP_INDEX);
    EXPECT_EQ(kDefault.GetComponent(0).m_eRepresentation, F::REP_INDEX);
    // The unused slots need fixed contents, since a component list with leftovers would not match
    // the predefined format.
    for (std::uint32_t ui = 1; ui < 4; ui++) {
        EXPECT_EQ(kDefault.GetComponent(ui).m_eType, F::COMP_EMPTY);
        EXPECT_EQ(kDefault.GetComponent(ui).m_eRepresentation, F::REP_UNKNOWN);
        EXPECT_EQ(kDefault.GetComponent(ui).m_ucBits, 0);
    }
}

TEST(NiPixelFormatTest, PredefinedFormatsAreLittleEndianAndFillTheirBits) {
    for (std::size_t uiIndex = 0; uiIndex < std::size(g_apkPredefined); uiIndex++) {
        const NiPixelFormat* pkFormat = g_apkPredefined[uiIndex];
        EXPECT_TRUE(pkFormat->GetLittleEndian());
        EXPECT_EQ(pkFormat->GetTiling(), 0u);
        EXPECT_EQ(pkFormat->GetExtraData(), 0u);
        // Padding counts towards the sum: a format with an X in its name reaches its pixel size
        // only with the padding slot included.
        std::uint32_t uiBits = 0;
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            uiBits += pkFormat->GetComponent(ui).m_ucBits;
        }
        // The index is reported counting from 1.
        EXPECT_EQ(uiBits, pkFormat->GetBitsPerPixel()) << "format #" << uiIndex + 1;
    }
    // The duplicate layouts of the table compare equal.
    EXPECT_EQ(F::RGBA16, F::RGBA5551);
    // These names are second names for one layout, so code that compares formats cannot tell which
    // name was used.
    EXPECT_EQ(F::BGRA16, F::BGRA5551);
    EXPECT_EQ(F::BGRX5551, F::BGR555);
    // Padding and alpha occupy the same bits here, yet the component type keeps the formats apart.
    EXPECT_NE(F::RGBX32, F::RGBA32);
    EXPECT_NE(F::BGRX4444, F::BGRA4444);
}

struct MaskCase {
    const char* m_pcName;
    // Held by value, so that the table can also take the two big-endian formats, which are altered
    // local copies.
    NiPixelFormat m_kFormat;
    std::uint32_t m_eComponent;
    std::uint32_t m_uiMask;
    std::uint8_t m_ucShift;
};

// Components are laid out from bit 0 upwards in slot order. BGR565 has 5 bits of blue, 6 of green
// and 5 of red, so red begins at bit 11 and its mask is 0x1F << 11 = 0xF800. A component the
// format lacks gives 0 for both mask and shift.
TEST(NiPixelFormatTest, MasksAndShiftsFollowTheComponentOrder) {
    NiPixelFormat kBigEndian = F::BGR565;
    kBigEndian.SetFlags(0);
    NiPixelFormat kBigEndian32 = F::RGBA32;
    kBigEndian32.SetFlags(0);
    // Three edge cases are mixed in. A component of 32 bits needs a full mask, which (1u << 32) -
    // 1 cannot produce because that shift is undefined. Green of RGBA128 starts at bit 32, so its
    // mask is 0 while its shift still says 32. With the little-endian flag cleared the bytes of a
    // mask are reversed: 0xF800 becomes 0x00F8.
    const MaskCase akCases[] = {
        {"565 red", F::BGR565, F::COMP_RED, 0xF800, 11},
        {"565 green", F::BGR565, F::COMP_GREEN, 0x07E0, 5},
        {"565 blue", F::BGR565, F::COMP_BLUE, 0x001F, 0},
        {"565 alpha absent", F::BGR565, F::COMP_ALPHA, 0, 0},
        {"RGBA32 alpha", F::RGBA32, F::COMP_ALPHA, 0xFF000000, 24},
        {"BGRA16 alpha", F::BGRA16, F::COMP_ALPHA, 0x8000, 15},
        {"padding has a mask too", F::BGRX32, F::COMP_PADDING, 0xFF000000, 24},
        {"32-bit red", F::R32F, F::COMP_RED, 0xFFFFFFFF, 0},
        {"a component past bit 31", F::RGBA128, F::COMP_GREEN, 0, 32},
        {"compressed has no bits", F::DXT1, F::COMP_COMPRESSED, 0, 0},
        {"big-endian 565 red", kBigEndian, F::COMP_RED, 0xF8, 0},
        {"big-endian 565 blue", kBigEndian, F::COMP_BLUE, 0x1F00, 11},
        {"big-endian 32 red", kBigEndian32, F::COMP_RED, 0xFF000000, 24},
        {"big-endian 32 alpha", kBigEndian32, F::COMP_ALPHA, 0xFF, 0},
    };
    for (const MaskCase& kCase : akCases) {
        EXPECT_EQ(kCase.m_kFormat.GetMask(kCase.m_eComponent), kCase.m_uiMask) << kCase.m_pcName;
        EXPECT_EQ(kCase.m_kFormat.GetShift(kCase.m_eComponent), kCase.m_ucShift) << kCase.m_pcName;
    }
}

TEST(NiPixelFormatTest, BitsAreThoseOfTheFirstComponentOfTheType) {
    using NiPixelFormatSlots::Pad;
    using NiPixelFormatSlots::R;
    using NiPixelFormatSlots::Slot;
    // A depth/stencil layout (codes 17 and 18) with padding given twice.
    const NiPixelFormat kFormat(32, F::FORMAT_DEPTH_STENCIL, Slot(18, 4), Pad(4), Slot(17, 20),
                                Pad(4));
    // Bits are looked up by component type, not by slot: type 17 is in the third slot.
    EXPECT_EQ(kFormat.GetBits(17), 20);
    EXPECT_EQ(kFormat.GetBits(18), 4);
    // The first padding slot answers; the two are not added up to 8.
    EXPECT_EQ(kFormat.GetBits(F::COMP_PADDING), 4);
    EXPECT_EQ(kFormat.GetBits(F::COMP_RED), 0);
    EXPECT_EQ(F::BGR565.GetBits(F::COMP_GREEN), 6);
    EXPECT_EQ(F::RGBA128.GetBits(F::COMP_ALPHA), 32);
    // The empty slots are components of their own type, without bits.
    EXPECT_EQ(F::R32F.GetBits(F::COMP_EMPTY), 0);
    // An empty slot that was given 3 bits reports them, so COMP_EMPTY is searched for like other
    // types and has no special case.
    EXPECT_EQ(
        NiPixelFormat(8, F::FORMAT_RGB, R(8), Slot(F::COMP_EMPTY, 3), F::EMPTY_SLOT, F::EMPTY_SLOT)
            .GetBits(F::COMP_EMPTY),
        3);
}

TEST(NiPixelFormatTest, FormatsFromMasksMatchThePredefinedOnes) {
    struct Case {
        const char* m_pcName;
        std::uint8_t m_ucBits;
        // In the order red, green, blue, alpha, whatever order the components have within the
        // pixel.
        std::uint32_t m_auiMasks[4];
        const NiPixelFormat* m_pkExpected;
    };
    // The position of a mask decides the slot. In BGRA16 red is 0x7C00, above green and blue, so
    // it lands in the third slot although it is passed first.
    const Case akCases[] = {
        {"BGRA16", 16, {0x7C00, 0x3E0, 0x1F, 0x8000}, &F::BGRA16},
        {"RGBA16", 16, {0x1F, 0x3E0, 0x7C00, 0x8000}, &F::RGBA16},
        {"BGR565", 16, {0xF800, 0x7E0, 0x1F, 0}, &F::BGR565},
        {"BGRA4444", 16, {0xF00, 0xF0, 0xF, 0xF000}, &F::BGRA4444},
        {"RGB24", 24, {0xFF, 0xFF00, 0xFF0000, 0}, &F::RGB24},
        {"BGR24", 24, {0xFF0000, 0xFF00, 0xFF, 0}, &F::BGR24},
        {"RGBA32", 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, &F::RGBA32},
        {"BGRA32", 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, &F::BGRA32},
    };
    for (const Case& kCase : akCases) {
        const NiPixelFormat kMade = NiPixelFormat::CreateFromRGBAMasks(
            kCase.m_ucBits, kCase.m_auiMasks[0], kCase.m_auiMasks[1], kCase.m_auiMasks[2],
            kCase.m_auiMasks[3]);
        EXPECT_EQ(kMade, *kCase.m_pkExpected) << kCase.m_pcName;
        // Reading the masks back must return the input, so GetMask undoes CreateFromRGBAMasks for
        // red and alpha.
        EXPECT_EQ(kMade.GetMask(F::COMP_RED), kCase.m_auiMasks[0]);
        EXPECT_EQ(kMade.GetMask(F::COMP_ALPHA), kCase.m_auiMasks[3]);
    }
    // Without masks every slot is empty and the format has no alpha.
    const NiPixelFormat kNone = NiPixelFormat::CreateFromRGBAMasks(8, 0, 0, 0, 0);
    EXPECT_EQ(kNone.GetFormat(), F::FORMAT_RGB);
    EXPECT_EQ(kNone.GetComponent(0).m_eType, F::COMP_EMPTY);
}

// A missing hint matches whatever the other side has, so equality is not transitive: a format
// without a hint equals one with hint 21 and one with hint 22, while those two differ. Do not rely
// on it for grouping or as a key.
TEST(NiPixelFormatTest, EqualityTakesAnyHintAndIgnoresExtraData) {
    NiPixelFormat kA = F::BGRA32;
    NiPixelFormat kB = F::BGRA32;
    kA.SetRendererHint(21);
    EXPECT_EQ(kA, kB) << "no hint on one side";
    EXPECT_EQ(kB, kA);
    kB.SetRendererHint(22);
    EXPECT_NE(kA, kB) << "two different hints";
    // The hints are made equal again so that the extra data is the only difference left.
    kB.SetRendererHint(21);
    kB.SetExtraData(5);
    EXPECT_EQ(kA, kB) << "extra data is not compared";
    // Last of the changes to kB, since the two stay unequal from here on.
    kB.SetFlags(0);
    EXPECT_NE(kA, kB) << "byte order";
    EXPECT_NE(F::RGBA16, F::BGRA16) << "component order";
    EXPECT_NE(F::DXT3, F::DXT5) << "format code";
}

using NiPixelFormatStreamTest = ImageTest;

// A one-level 1 x 1 pixel data in a file of uiVersion whose format is written by pfnFormat.
template <class TWriteFormat>
NiRefPtr<NiPixelData> LoadOnePixel(std::uint32_t uiVersion, TWriteFormat fnWriteFormat,
                                   std::uint32_t uiStride, std::uint32_t uiSize) {
    // The writes follow the order in which pixel data is stored: format, palette link, level
    // count, bytes per pixel, level table, face size, face count, pixels. The stride and size
    // passed in have to suit the format, because the loader checks them against it; a wrong value
    // would show up as a null result.
    ImageSceneFile kFile(uiVersion, {"NiPixelData"});
    kFile.BeginObject(0);
    // The caller writes the format because its layout depends on the version of the file.
    fnWriteFormat(kFile);
    kFile.Bytes().U32(NULL_LINK).U32(1).U32(uiStride);
    // Width, height and offset of the single level, then the size of the face.
    kFile.Bytes().U32(1).U32(1).U32(0).U32(uiSize);
    if (uiVersion >= NiStreamVersion(10, 3, 0, 6)) {
        kFile.Bytes().U32(1);
    }
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        kFile.Bytes().U8(static_cast<std::uint8_t>(ui + 1));
    }
    NiObjectStream kStream;
    if (!kFile.Load(kStream)) {
        // A null result stands for a failed load, so callers check the pointer before they look at
        // the format.
        return nullptr;
    }
    // Converting to the return type takes a reference before kStream is destroyed.
    return NiDynamicCast<NiPixelData>(kStream.GetObjectAt(0));
}

TEST_F(NiPixelFormatStreamTest, OldFilesRebuildTheFormatFromTheMasks) {
    struct Case {
        const char* m_pcName;
        // The format code stored in the file.
        std::uint32_t m_uiFormat;
        std::uint32_t m_auiMasks[4];
        std::uint32_t m_uiBits;
        const NiPixelFormat* m_pkExpected;
    };
    // For codes 0 and 1 the masks pick the exact layout. For the higher codes listed here the code
    // settles it, and the masks may hold anything, as the first DXT1 case shows. In the last case
    // 0x108 is stored for the bits per pixel, and only its low byte, 8, is kept.
    const Case akCases[] = {
        {"565", 0, {0xF800, 0x07E0, 0x001F, 0}, 16, &F::BGR565},
        {"RGB 24", 0, {0xFF, 0xFF00, 0xFF0000, 0}, 24, &F::RGB24},
        {"BGR 24", 0, {0xFF0000, 0xFF00, 0xFF, 0}, 24, &F::BGR24},
        {"RGBA 5551", 1, {0x1F, 0x3E0, 0x7C00, 0x8000}, 16, &F::RGBA16},
        {"BGRA 5551", 1, {0x7C00, 0x3E0, 0x1F, 0x8000}, 16, &F::BGRA16},
        {"BGRA 4444", 1, {0xF00, 0xF0, 0xF, 0xF000}, 16, &F::BGRA4444},
        {"BGRA 32", 1, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 32, &F::BGRA32},
        {"other 32-bit masks", 1, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, 32, &F::RGBA32},
        {"PAL8", 2, {0, 0, 0, 0}, 8, &F::PAL8},
        {"PALA8", 3, {0, 0, 0, 0}, 8, &F::PALA8},
        {"DXT1 whatever the masks", 4, {1, 2, 3, 4}, 0, &F::DXT1},
        {"DXT3", 5, {0, 0, 0, 0}, 0, &F::DXT3},
        {"DXT5", 6, {0, 0, 0, 0}, 0, &F::DXT5},
        {"bump", 8, {0, 0, 0, 0}, 16, &F::BUMP16},
        {"bump luma", 9, {0, 0, 0, 0}, 32, &F::BUMPLUMA32},
        {"bits per pixel keeps its low byte", 2, {0, 0, 0, 0}, 0x108, &F::PAL8},
    };
    const std::uint32_t auiVersions[] = {
        NiStreamVersion(10, 0, 1, 10), NiStreamVersion(10, 0, 1, 11), NiStreamVersion(10, 3, 0, 2)};
    for (std::uint32_t uiVersion : auiVersions) {
        for (const Case& kCase : akCases) {
            const NiPixelFormat& kExpected = *kCase.m_pkExpected;
            // The file must carry the bytes per pixel of the format that will be rebuilt, for
            // example 16 / 8 = 2 for BGR565.
            const std::uint32_t uiStride = kExpected.GetBitsPerPixel() / 8u;
            // A single pixel may still need a whole block: DXT1 gives 8 bytes here, not a
            // fraction.
            const std::uint32_t uiSize =
                static_cast<std::uint32_t>(NiPixelData::ComputeLevelSize(kExpected, 1, 1));
            NiRefPtr<NiPixelData> spData = LoadOnePixel(
                uiVersion,
                [&](ImageSceneFile& kFile) {
                    kFile.OldFormat(kCase.m_uiFormat, kCase.m_auiMasks, kCase.m_uiBits);
                },
                uiStride, uiSize);
            ASSERT_TRUE(spData) << kCase.m_pcName << " " << std::hex << uiVersion;
            EXPECT_EQ(spData->GetPixelFormat(), kExpected) << kCase.m_pcName;
            EXPECT_EQ(spData->GetPixelFormat().GetRendererHint(), F::NO_HINT);
            // These versions come before the stored face count, so the loader has to supply 1.
            EXPECT_EQ(spData->GetFaces(), 1u);
        }
    }
}

// Three 4-bit masks in the upper 12 bits match no known layout. The load still succeeds: the
// format gets the unknown code and keeps the stored 16 bits, while its components stay as
// constructed.
TEST_F(NiPixelFormatStreamTest, OldMasksThatNameNoFormatGiveTheUnknownCode) {
    const std::uint32_t auiMasks[4] = {0xF000, 0x0F00, 0x00F0, 0};
    // Two bytes a pixel follow from the 16 bits, so the size checks pass and the format alone is
    // under test.
    NiRefPtr<NiPixelData> spData = LoadOnePixel(
        NiStreamVersion(10, 0, 1, 0),
        [&](ImageSceneFile& kFile) { kFile.OldFormat(0, auiMasks, 16); }, 2, 2);
    ASSERT_TRUE(spData);
    const NiPixelFormat& kFormat = spData->GetPixelFormat();
    EXPECT_EQ(kFormat.GetFormat(), F::FORMAT_UNKNOWN);
    EXPECT_EQ(kFormat.GetBitsPerPixel(), 16);
    // The components stay those of the default format.
    EXPECT_EQ(kFormat.GetComponent(0).m_eType, F::COMP_INDEX);
    EXPECT_EQ(kFormat.GetComponent(0).m_ucBits, 8);
}

TEST_F(NiPixelFormatStreamTest, NewFilesReadEveryFieldAndAnyFlagByteAsOne) {
    NiPixelFormat kStored = F::BGRA32;
    kStored.SetRendererHint(21);
    kStored.SetExtraData(5);
    NiRefPtr<NiPixelData> spData = LoadOnePixel(
        NiStreamVersion(10, 3, 0, 3),
        [&](ImageSceneFile& kFile) {
            // In order: format code, bits per pixel, renderer hint, extra data, flags, tiling. The
            // four components follow, each with type, representation, bits and a flag byte.
            kFile.Bytes().U32(F::FORMAT_RGBA).U8(32).U32(21).U32(5).U8(1).U32(0);
            const std::uint32_t auiTypes[4] = {F::COMP_BLUE, F::COMP_GREEN, F::COMP_RED,
                                               F::COMP_ALPHA};
            for (std::uint32_t uiType : auiTypes) {
                // The flag byte is stored as 7 and must come back as 1, as the last check of this
                // test shows.
                kFile.Bytes().U32(uiType).U32(F::REP_NORM_INT).U8(8).U8(7);
            }
        },
        4, 4);
    ASSERT_TRUE(spData);
    const NiPixelFormat& kFormat = spData->GetPixelFormat();
    EXPECT_EQ(kFormat, kStored);
    // Hint and extra data need checks of their own, because equality would accept a lost hint and
    // does not look at extra data.
    EXPECT_EQ(kFormat.GetRendererHint(), 21u);
    EXPECT_EQ(kFormat.GetExtraData(), 5u);
    EXPECT_EQ(kFormat.GetComponent(3).m_ucFlag, 1);
}

} // namespace
