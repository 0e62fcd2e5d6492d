/*
 * Writes PNG files from known samples, reads them through NiPngImageReader and compares the result
 * with pixels worked out independently. MakePng turns a PngCase into both the options for WritePng
 * and the Expected outcome, so the two sides come from the same samples. The fixture's Read and
 * ReadHeader put the bytes into a temporary file and check the lock and the error text on every
 * call, whether the file is good or bad. The later tests take a good file and patch bytes at fixed
 * places to see it refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPngImageReader.h"
#include "engine/core/image/tests/ImageTestSupport.h"
#include "engine/core/object/NiFile.h"
#include "testkit/PngWriter.h"
#include "testkit/TempFolder.h"

namespace {

using F = NiPixelFormat;

// A reader whose lock a test can look at.
class LockVisiblePngReader : public NiPngImageReader {
public:
    // The lock is a member inherited from the reader, so a derived class can report on it without
    // changing the reader itself.
    std::uint32_t GetLockCount() const { return m_kReadCriticalSection.GetLockCount(); }
};

// Writes PNG files into a temporary folder and reads them back with one reader, checking that
// its lock is free after every call and that it gives a reason exactly when it refuses a file.
class NiPngImageReaderTest : public ImageTest {
protected:
    // The override replaces the base version, so that has to be called explicitly before the
    // folder is checked.
    void SetUp() override {
        ImageTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
    }

    // Read
    //   The reader's image of bytes, read into pkDest when given.
    NiPixelData* Read(const std::string& kBytes, NiPixelData* pkDest = nullptr) {
        // A new name for each call, so no read can pick up the contents of an earlier one.
        const std::string kName = "image" + std::to_string(m_uiFiles++) + ".png";
        if (!m_kFolder.WriteFile(kName, kBytes)) {
            // ASSERT macros return without a value and so cannot be used in a function that
            // returns a pointer. The failure is recorded by hand instead.
            ADD_FAILURE() << "cannot write " << kName;
            return nullptr;
        }
        NiFile kFile(m_kFolder.PathOf(kName).c_str(), NiFile::READ_ONLY);
        // A plain pointer comes back. Callers that expect an image put it into a NiRefPtr, which
        // then releases it.
        NiPixelData* pkData = m_kReader.ReadFile(kFile, pkDest);
        EXPECT_EQ(m_kReader.GetLockCount(), 0u) << "ReadFile kept its lock";
        // Checks both directions: a refusal without a reason fails, and so does a success that
        // leaves an old reason standing.
        EXPECT_EQ(pkData == nullptr, m_kReader.GetLastError()[0] != '\0')
            << "ReadFile's reason: \"" << m_kReader.GetLastError() << '"';
        return pkData;
    }

    bool ReadHeader(const std::string& kBytes, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                    NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) {
        if (!m_kFolder.WriteFile("header.png", kBytes)) {
            return false;
        }
        NiFile kFile(m_kFolder.PathOf("header.png").c_str(), NiFile::READ_ONLY);
        // The outputs are passed straight through, so a caller can preset them and see whether the
        // reader wrote them.
        const bool bRead =
            m_kReader.ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmap, uiFaces);
        EXPECT_EQ(m_kReader.GetLockCount(), 0u) << "ReadHeader kept its lock";
        EXPECT_EQ(!bRead, m_kReader.GetLastError()[0] != '\0')
            << "ReadHeader's reason: \"" << m_kReader.GetLastError() << '"';
        return bRead;
    }

    TempFolder m_kFolder;
    // One reader serves the whole test, so a lock or a reason left behind by one file would show
    // up with the next.
    LockVisiblePngReader m_kReader;
    std::uint32_t m_uiFiles = 0;
};

// A deterministic sample in 0 .. 2^bits - 1.
std::uint16_t Sample(std::uint32_t uiIndex, std::uint32_t uiBits, std::uint32_t uiLimit = 0) {
    // The product wraps modulo 2^32, which is well defined for unsigned values, and the shift
    // drops the low bits. Sample(11, 8) gives 3428989595 after wrapping, 26788981 after the shift
    // and 117 modulo 256.
    const std::uint32_t uiValue = (uiIndex * 2654435761u) >> 7;
    // A limit replaces the range given by the bit depth; palette images use it to keep indices
    // inside a palette that is smaller than the depth allows.
    const std::uint32_t uiRange = uiLimit ? uiLimit : (1u << uiBits);
    return static_cast<std::uint16_t>(uiValue % uiRange);
}

// An image of known samples and the pixels the reader must make of it.
struct PngCase {
    // The colour type number of the PNG format: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGB
    // with alpha.
    int m_iColorType;
    int m_iBitDepth;
    // Asks for a tRNS chunk: alpha values for the first palette entries with type 3, one
    // transparent colour with types 0 and 2.
    bool m_bTransparency;
    bool m_bInterlaced;
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;

    std::string Name() const {
        return "type " + std::to_string(m_iColorType) + ", depth " + std::to_string(m_iBitDepth) +
               (m_bTransparency ? ", tRNS" : "") + (m_bInterlaced ? ", interlaced" : "") + ", " +
               std::to_string(m_uiWidth) + " x " + std::to_string(m_uiHeight);
    }
};

std::uint32_t Channels(int iColorType) {
    switch (iColorType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    // Grey and palette images, types 0 and 3, have one sample per pixel.
    default:
        return 1;
    }
}

// The 8-bit value libpng expands a sample of that depth to.
std::uint8_t To8(std::uint16_t usSample, int iBitDepth) {
    // 16-bit samples keep their high byte without rounding, so 0x12FF becomes 0x12.
    if (iBitDepth == 16) {
        return static_cast<std::uint8_t>(usSample >> 8);
    }
    // Scales the largest sample to 255. The division is exact, since 1, 3, 15 and 255 all divide
    // 255: a 2-bit 2 becomes 2 * 255 / 3 = 170.
    return static_cast<std::uint8_t>(usSample * 255u / ((1u << iBitDepth) - 1u));
}

struct Expected {
    NiPixelFormat m_kFormat;
    std::vector<std::uint8_t> m_kPixels;
    // Stays empty for images that are not palettized; the decoding test takes that to mean that no
    // palette may be present.
    std::vector<NiPalette::PaletteEntry> m_kPalette;
};

// MakePng
//   The PNG of the case's samples, and what the reader must give for it.
void MakePng(const PngCase& kCase, PngWriteOptions& kOptions, Expected& kExpected) {
    // The options are started afresh, but kExpected is added to, so it must arrive empty.
    kOptions = PngWriteOptions();
    kOptions.width = kCase.m_uiWidth;
    kOptions.height = kCase.m_uiHeight;
    kOptions.colorType = kCase.m_iColorType;
    kOptions.bitDepth = kCase.m_iBitDepth;
    kOptions.interlaced = kCase.m_bInterlaced;
    const std::uint32_t uiChannels = Channels(kCase.m_iColorType);
    const std::uint32_t uiDepth = static_cast<std::uint32_t>(kCase.m_iBitDepth);
    const bool bPalette = kCase.m_iColorType == 3;
    // Palettes smaller than the indices allow (but for 1 bit), so that padding shows.
    const std::uint32_t auiPaletteSizes[9] = {0, 2, 3, 0, 13, 0, 0, 0, 253};
    // The table above is indexed by bit depth, so 4 bits gives 13 entries. The 0 for other images
    // tells Sample to use the full range of the depth.
    const std::uint32_t uiPaletteSize = bPalette ? auiPaletteSizes[uiDepth] : 0;

    // One element per channel, kept at the original depth. Both the file rows and the expected
    // pixels are derived from it.
    std::vector<std::uint16_t> kSamples(kCase.m_uiWidth * kCase.m_uiHeight * uiChannels);
    for (std::uint32_t ui = 0; ui < kSamples.size(); ui++) {
        kSamples[ui] = Sample(ui + 11, uiDepth, uiPaletteSize);
    }
    // Rows as PNG stores them.
    for (std::uint32_t uiY = 0; uiY < kCase.m_uiHeight; uiY++) {
        // Each row is rounded up to whole bytes: five 4-bit samples are 20 bits and take 3 bytes.
        std::vector<std::uint8_t> kRow((kCase.m_uiWidth * uiChannels * uiDepth + 7) / 8, 0);
        for (std::uint32_t uiX = 0; uiX < kCase.m_uiWidth * uiChannels; uiX++) {
            const std::uint16_t usValue = kSamples[uiY * kCase.m_uiWidth * uiChannels + uiX];
            if (uiDepth == 16) {
                // PNG stores 16-bit samples with the high byte first.
                kRow[2 * uiX] = static_cast<std::uint8_t>(usValue >> 8);
                kRow[2 * uiX + 1] = static_cast<std::uint8_t>(usValue);
            } else {
                const std::uint32_t uiBit = uiX * uiDepth;
                // Samples below a byte fill it from the high bits down. At depth 2 the second
                // sample starts at bit 2 and is shifted by 8 - 2 - 2 = 4. The smaller depths
                // divide 8, so no sample crosses a byte; at depth 8 the shift is 0.
                kRow[uiBit / 8] = static_cast<std::uint8_t>(kRow[uiBit / 8] |
                                                            usValue << (8 - uiDepth - uiBit % 8));
            }
        }
        kOptions.rows.push_back(kRow);
    }

    if (bPalette) {
        for (std::uint32_t ui = 0; ui < uiPaletteSize; ui++) {
            kOptions.palette.push_back(static_cast<std::uint8_t>(ui * 3 + 1));
            kOptions.palette.push_back(static_cast<std::uint8_t>(ui * 5 + 2));
            // Blue alone differs for every index, so no two entries have the same colour and a
            // wrong index cannot go unnoticed.
            kOptions.palette.push_back(static_cast<std::uint8_t>(255 - ui));
        }
        if (kCase.m_bTransparency) {
            // Shorter than the palette on purpose: the entries after the first two must come out
            // opaque.
            kOptions.paletteAlpha = {0, 128};
        }
        // Two pixels share a byte only at 4 bits and even width. With an odd width a row would end
        // in the middle of a byte, so such images, like those of 1 and 2 bits, are expected with
        // one index per byte.
        const bool bPacked = uiDepth == 4 && kCase.m_uiWidth % 2 == 0;
        kExpected.m_kFormat = bPacked ? F::PALA4 : F::PALA8;
        const std::uint32_t uiEntries = bPacked ? 16 : 256;
        // The expected palette has its full size, and the entries the file does not define are
        // opaque black. With 13 colours in a 4-bit palette those are entries 13 to 15.
        kExpected.m_kPalette.assign(uiEntries, {0, 0, 0, 255});
        for (std::uint32_t ui = 0; ui < uiPaletteSize; ui++) {
            kExpected.m_kPalette[ui] = {kOptions.palette[3 * ui], kOptions.palette[3 * ui + 1],
                                        kOptions.palette[3 * ui + 2], 255};
        }
        // Has to come after the colours, which set every alpha to 255.
        for (std::size_t ui = 0; ui < kOptions.paletteAlpha.size(); ui++) {
            kExpected.m_kPalette[ui].m_ucAlpha = kOptions.paletteAlpha[ui];
        }
        for (std::uint32_t ui = 0; ui < kSamples.size(); ui++) {
            if (bPacked) {
                // The left pixel goes into the high half of the byte: indices 3 and 10 give 0x3A.
                // Testing ui is enough because the width is even, so every row starts on a new
                // byte.
                if (ui % 2 == 0) {
                    kExpected.m_kPixels.push_back(static_cast<std::uint8_t>(kSamples[ui] << 4));
                } else {
                    kExpected.m_kPixels.back() |= static_cast<std::uint8_t>(kSamples[ui]);
                }
            } else {
                kExpected.m_kPixels.push_back(static_cast<std::uint8_t>(kSamples[ui]));
            }
        }
        // The palette images are finished; what follows builds RGBA bytes.
        return;
    }

    // Every other image becomes R, G, B, A bytes; the colour key is the first pixel's colour.
    if (kCase.m_bTransparency) {
        // Taking the key from the image itself guarantees at least one transparent pixel.
        kOptions.colorKey = true;
        for (std::uint32_t ui = 0; ui < uiChannels; ui++) {
            kOptions.key[ui] = kSamples[ui];
        }
    }
    kExpected.m_kFormat = F::RGBA32;
    for (std::uint32_t uiPixel = 0; uiPixel < kCase.m_uiWidth * kCase.m_uiHeight; uiPixel++) {
        const std::uint16_t* pusPixel = &kSamples[uiPixel * uiChannels];
        const bool bGrey = kCase.m_iColorType == 0 || kCase.m_iColorType == 4;
        std::uint8_t aucRGBA[4];
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            // A grey sample is repeated for red, green and blue.
            aucRGBA[ui] = To8(pusPixel[bGrey ? 0 : ui], kCase.m_iBitDepth);
        }
        aucRGBA[3] = 255;
        if (kCase.m_iColorType == 4 || kCase.m_iColorType == 6) {
            // Alpha is the last channel in both types, the second of two or the fourth of four.
            aucRGBA[3] = To8(pusPixel[uiChannels - 1], kCase.m_iBitDepth);
        }
        if (kOptions.colorKey) {
            bool bKey = true;
            for (std::uint32_t ui = 0; ui < uiChannels; ui++) {
                // Compared at the original depth, before the reduction to 8 bits. With 16-bit
                // samples 0x1234 and 0x1256 both become 0x12, yet only the one that equals the key
                // is transparent.
                bKey = bKey && pusPixel[ui] == kOptions.key[ui];
            }
            if (bKey) {
                // Only alpha is cleared; the colour bytes of a keyed pixel stay as they are.
                aucRGBA[3] = 0;
            }
        }
        kExpected.m_kPixels.insert(kExpected.m_kPixels.end(), aucRGBA, aucRGBA + 4);
    }
}

// Gives 104 cases: 11 of the 15 type and depth pairs come with and without transparency and 4
// without only, which is 26, each interlaced or not and in two sizes.
std::vector<PngCase> AllCases() {
    struct TypeDepth {
        int m_iType;
        int m_iDepth;
    };
    const TypeDepth akTypes[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                                 {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    std::vector<PngCase> kCases;
    for (const TypeDepth& kType : akTypes) {
        // PNG does not allow a tRNS chunk for types 4 and 6, which have a full alpha channel.
        const bool bCanKey = kType.m_iType == 0 || kType.m_iType == 2 || kType.m_iType == 3;
        for (int iTransparency = 0; iTransparency < (bCanKey ? 2 : 1); iTransparency++) {
            for (int iInterlaced = 0; iInterlaced < 2; iInterlaced++) {
                for (std::uint32_t uiWidth : {5u, 6u}) {
                    // The sizes are 5 x 3 and 6 x 9. The odd width tests row ends inside a byte
                    // and the even one the packed palette format. Interlacing starts its third
                    // pass at row 4, so that pass is empty in the low image and filled in the tall
                    // one.
                    kCases.push_back({kType.m_iType, kType.m_iDepth, iTransparency != 0,
                                      iInterlaced != 0, uiWidth, uiWidth == 5 ? 3u : 9u});
                }
            }
        }
    }
    return kCases;
}

TEST_F(NiPngImageReaderTest, EveryColourTypeAndDepthDecodesToTheExpectedPixels) {
    for (const PngCase& kCase : AllCases()) {
        PngWriteOptions kOptions;
        Expected kExpected;
        MakePng(kCase, kOptions, kExpected);
        std::string kBytes;
        ASSERT_TRUE(WritePng(kOptions, kBytes)) << kCase.Name();

        std::uint32_t uiWidth = 0;
        std::uint32_t uiHeight = 0;
        NiPixelFormat kFormat;
        // Preset to the opposite of the expected answer, so a reader that left it alone would fail
        // the check.
        bool bMipmap = true;
        std::uint32_t uiFaces = 0;
        ASSERT_TRUE(ReadHeader(kBytes, uiWidth, uiHeight, kFormat, bMipmap, uiFaces))
            << kCase.Name();
        EXPECT_EQ(uiWidth, kCase.m_uiWidth);
        EXPECT_EQ(uiHeight, kCase.m_uiHeight);
        EXPECT_EQ(kFormat, kExpected.m_kFormat) << kCase.Name();
        EXPECT_FALSE(bMipmap);
        EXPECT_EQ(uiFaces, 1u);

        NiRefPtr<NiPixelData> spData = Read(kBytes);
        ASSERT_TRUE(spData) << kCase.Name();
        EXPECT_EQ(spData->GetWidth(), kCase.m_uiWidth);
        EXPECT_EQ(spData->GetHeight(), kCase.m_uiHeight);
        EXPECT_EQ(spData->GetMipmapLevels(), 1u);
        EXPECT_EQ(spData->GetFaces(), 1u);
        EXPECT_EQ(spData->GetPixelFormat(), kExpected.m_kFormat) << kCase.Name();
        // The sizes must agree before the contents are compared; the buffer is read for the length
        // that it reports.
        ASSERT_EQ(spData->GetSizeInBytes(), kExpected.m_kPixels.size()) << kCase.Name();
        EXPECT_EQ(std::vector<std::uint8_t>(spData->GetPixels(),
                                            spData->GetPixels() + spData->GetSizeInBytes()),
                  kExpected.m_kPixels)
            << kCase.Name();
        if (kExpected.m_kPalette.empty()) {
            EXPECT_EQ(spData->GetPalette(), nullptr) << kCase.Name();
            continue;
        }
        NiPalette* pkPalette = spData->GetPalette();
        ASSERT_TRUE(pkPalette) << kCase.Name();
        // Holds for images without a tRNS chunk as well.
        EXPECT_TRUE(pkPalette->GetHasAlpha());
        ASSERT_EQ(pkPalette->GetNumEntries(), kExpected.m_kPalette.size()) << kCase.Name();
        // Compares whole entries as bytes, in the order red, green, blue, alpha.
        EXPECT_EQ(std::memcmp(pkPalette->GetEntries(), kExpected.m_kPalette.data(),
                              kExpected.m_kPalette.size() * sizeof(NiPalette::PaletteEntry)),
                  0)
            << kCase.Name();
    }
}

// The extension is matched as a whole and without regard to case. The dot belongs to it, so "PNG"
// is refused, as are a trailing space and a null pointer.
TEST_F(NiPngImageReaderTest, ReadsOnlyPngExtensions) {
    struct Case {
        const char* m_pcExtension;
        bool m_bReads;
    };
    const Case akCases[] = {{".png", true}, {".PNG", true},   {".Png", true},  {"PNG", false},
                            {".pn", false}, {".png ", false}, {".nif", false}, {nullptr, false}};
    for (const Case& kCase : akCases) {
        EXPECT_EQ(m_kReader.CanRead(kCase.m_pcExtension), kCase.m_bReads)
            << (kCase.m_pcExtension ? kCase.m_pcExtension : "(null)");
    }
}

// The tests below patch this file at fixed places: the signature is bytes 0 to 7, the type of the
// first chunk 12 to 15, the width 16 to 19, the height 20 to 23, the bit depth 24 and the colour
// type 25.
std::string SmallRgb(std::uint32_t uiWidth = 3, std::uint32_t uiHeight = 2) {
    PngWriteOptions kOptions;
    Expected kExpected;
    MakePng({2, 8, false, false, uiWidth, uiHeight}, kOptions, kExpected);
    std::string kBytes;
    WritePng(kOptions, kBytes);
    return kBytes;
}

TEST_F(NiPngImageReaderTest, AnImageOfTheSameSizeAndFormatIsReadIntoTheOneOffered) {
    const std::string kBytes = SmallRgb();
    NiRefPtr<NiPixelData> spFirst = Read(kBytes);
    ASSERT_TRUE(spFirst);
    // Clears the pixels, so that the later comparison passes only if the second read really wrote
    // them.
    std::memset(spFirst->GetPixels(), 0, spFirst->GetSizeInBytes());
    const std::uint32_t uiRevision = spFirst->GetRevisionID();

    NiPixelData* pkSecond = Read(kBytes, spFirst);
    EXPECT_EQ(pkSecond, spFirst);
    // The pointer stays the same, so the revision is the only sign that the contents are new.
    EXPECT_NE(spFirst->GetRevisionID(), uiRevision) << "the renderer must convert again";
    NiRefPtr<NiPixelData> spFresh = Read(kBytes);
    EXPECT_TRUE(spFresh->IsEqual(spFirst));

    // Another size or format gets new pixel data.
    NiRefPtr<NiPixelData> spSmall = new NiPixelData(2, 2, F::RGBA32);
    NiRefPtr<NiPixelData> spOtherFormat = new NiPixelData(3, 2, F::BGRA32);
    for (NiPixelData* pkOffered : {spSmall.operator->(), spOtherFormat.operator->()}) {
        NiRefPtr<NiPixelData> spRead = Read(kBytes, pkOffered);
        ASSERT_TRUE(spRead);
        EXPECT_NE(spRead, pkOffered);
        EXPECT_TRUE(spRead->IsEqual(spFirst));
    }
}

TEST_F(NiPngImageReaderTest, AFirstChunkOtherThanTheHeaderIsRefused) {
    std::string kBytes = SmallRgb();
    // Replaces the type of the first chunk and leaves its length and data alone.
    std::memcpy(&kBytes[12], "IDAT", 4);
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    NiPixelFormat kFormat;
    bool bMipmap = false;
    std::uint32_t uiFaces = 0;
    EXPECT_FALSE(ReadHeader(kBytes, uiWidth, uiHeight, kFormat, bMipmap, uiFaces));
    EXPECT_EQ(Read(kBytes), nullptr);
}

TEST_F(NiPngImageReaderTest, HeadersOutsideWhatTheReaderTakesAreRefused) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint8_t m_ucDepth;
        std::uint8_t m_ucColorType;
    };
    // The two large cases test separate limits. 65536 does not fit in 16 bits, while 65535 does on
    // each side but gives about 4.29 billion pixels against the 268 million of a 16384 square. The
    // depth cases use depths that PNG allows for other colour types.
    const Case akCases[] = {
        {"no width", 0, 4, 8, 2},
        {"wider than 16 bits", 65536, 1, 8, 2},
        {"more pixels than a 16384 square", 65535, 65535, 8, 2},
        {"RGB of 4 bits", 4, 4, 4, 2},
        {"palette of 16 bits", 4, 4, 16, 3},
        {"colour type 5", 4, 4, 8, 5},
    };
    for (const Case& kCase : akCases) {
        // Each case starts from an undamaged file, so a single header change is responsible for
        // the refusal.
        std::string kBytes = SmallRgb();
        // PNG stores width and height with the high byte first.
        const std::uint8_t aucSize[8] = {static_cast<std::uint8_t>(kCase.m_uiWidth >> 24),
                                         static_cast<std::uint8_t>(kCase.m_uiWidth >> 16),
                                         static_cast<std::uint8_t>(kCase.m_uiWidth >> 8),
                                         static_cast<std::uint8_t>(kCase.m_uiWidth),
                                         static_cast<std::uint8_t>(kCase.m_uiHeight >> 24),
                                         static_cast<std::uint8_t>(kCase.m_uiHeight >> 16),
                                         static_cast<std::uint8_t>(kCase.m_uiHeight >> 8),
                                         static_cast<std::uint8_t>(kCase.m_uiHeight)};
        std::memcpy(&kBytes[16], aucSize, 8);
        kBytes[24] = static_cast<char>(kCase.m_ucDepth);
        kBytes[25] = static_cast<char>(kCase.m_ucColorType);
        std::uint32_t uiWidth = 0;
        std::uint32_t uiHeight = 0;
        NiPixelFormat kFormat;
        bool bMipmap = false;
        std::uint32_t uiFaces = 0;
        EXPECT_FALSE(ReadHeader(kBytes, uiWidth, uiHeight, kFormat, bMipmap, uiFaces))
            << kCase.m_pcName;
        EXPECT_EQ(Read(kBytes), nullptr) << kCase.m_pcName;
    }
}

TEST_F(NiPngImageReaderTest, AHeaderClaimingMoreThanTheFileCanHoldIsRefusedBeforeDecoding) {
    // 16384 x 16384 RGBA in a file of a few hundred bytes: no deflate stream is that dense.
    std::string kBytes = SmallRgb();
    // 0x4000 is 16384 on both sides, exactly the largest pixel count, so the limit on size alone
    // would let it pass. As RGBA it would need 1 GiB of pixels, which is why the length of the
    // file has to be taken into account.
    const std::uint8_t aucSize[8] = {0, 0, 0x40, 0, 0, 0, 0x40, 0};
    std::memcpy(&kBytes[16], aucSize, 8);
    kBytes[25] = 6;
    EXPECT_EQ(Read(kBytes), nullptr);
}

TEST_F(NiPngImageReaderTest, TruncatedFilesAreRefused) {
    PngWriteOptions kOptions;
    Expected kExpected;
    // A 4-bit palette image with transparency and interlacing, so the file has palette and tRNS
    // chunks in which it can be cut.
    MakePng({3, 4, true, true, 6, 9}, kOptions, kExpected);
    std::string kBytes;
    ASSERT_TRUE(WritePng(kOptions, kBytes));
    // The whole file must be readable, or the refusals below would prove nothing. The temporary
    // smart pointer releases the image at once.
    ASSERT_TRUE(NiRefPtr<NiPixelData>(Read(kBytes)));
    // Tries every shorter length, from the empty file to the one that lacks only its last byte. A
    // reader that stopped once it had its pixels would accept the longest of them.
    for (std::size_t uiLength = 0; uiLength < kBytes.size(); uiLength++) {
        EXPECT_EQ(Read(kBytes.substr(0, uiLength)), nullptr) << uiLength;
    }
}

TEST_F(NiPngImageReaderTest, ARefusalSaysWhatWasWrong) {
    const std::string kGood = SmallRgb();
    struct Case {
        const char* m_pcName;
        std::string m_kBytes;
        const char* m_pcReason;
    };
    std::string kChunk = kGood;
    std::memcpy(&kChunk[12], "IDAT", 4);
    std::string kColorType = kGood;
    // The header's checksum is not updated. The expected reason still names the colour type, so
    // the reader's own check has to run before a checksum error can be reported.
    kColorType[25] = 5;
    std::string kSignature = kGood;
    kSignature[1] = 'Q';
    std::string kData = kGood;
    // The closing chunk takes the last 12 bytes and the checksum of the image data the 4 before
    // it, so this byte lies at the end of the compressed data.
    kData[kData.size() - 20] = static_cast<char>(kData[kData.size() - 20] ^ 0x5A);
    // Reasons that start with "libpng: " come from the library, and its wording after that is left
    // open. The others are the reader's own texts.
    const Case akCases[] = {
        {"a first chunk other than the header", kChunk, "the first chunk is not IHDR"},
        {"colour type 5", kColorType, "colour type 5 at bit depth 8 is not a PNG image"},
        {"a damaged signature", kSignature, "libpng: "},
        {"damaged image data", kData, "libpng: "},
        {"a file cut inside its header", kGood.substr(0, 20), "the file ends inside its IHDR"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        EXPECT_EQ(Read(kCase.m_kBytes), nullptr);
        // Looks for the text anywhere in the reason, so more detail around it does no harm.
        EXPECT_NE(std::string(m_kReader.GetLastError()).find(kCase.m_pcReason), std::string::npos)
            << m_kReader.GetLastError();
    }
    // The next good file clears the reason.
    EXPECT_TRUE(NiRefPtr<NiPixelData>(Read(kGood)));
    // An empty string, not a null pointer, means that there was no error.
    EXPECT_STREQ(m_kReader.GetLastError(), "");
}

TEST_F(NiPngImageReaderTest, DamagedFilesAreRefusedOrReadWhole) {
    PngWriteOptions kOptions;
    Expected kExpected;
    MakePng({6, 8, false, false, 5, 3}, kOptions, kExpected);
    std::string kGood;
    ASSERT_TRUE(WritePng(kOptions, kGood));

    // A changed byte of the signature, a header field or the image data breaks a checksum or
    // the format: refused.
    for (std::size_t uiAt :
         {std::size_t{0}, std::size_t{5}, std::size_t{18}, std::size_t{26}, kGood.size() - 20}) {
        std::string kBytes = kGood;
        kBytes[uiAt] = static_cast<char>(kBytes[uiAt] ^ 0x5A);
        EXPECT_EQ(Read(kBytes), nullptr) << uiAt;
    }
    // Any changed byte at all: either refused or an image of the size the header gives.
    for (std::size_t uiAt = 0; uiAt < kGood.size(); uiAt++) {
        // Flips the lowest bit, the highest bit and all bits, so small and large changes of every
        // field are tried.
        for (std::uint8_t ucFlip : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
            std::string kBytes = kGood;
            kBytes[uiAt] = static_cast<char>(kBytes[uiAt] ^ ucFlip);
            NiRefPtr<NiPixelData> spData = Read(kBytes);
            // Both outcomes are accepted, since some changes may leave a readable file. What must
            // hold is that a returned image has the size its own width and height call for.
            if (spData) {
                // Widened before multiplying, so that a large damaged width or height cannot wrap
                // the product. One level and one face make this the whole size.
                EXPECT_EQ(spData->GetSizeInBytes(), static_cast<std::uint64_t>(spData->GetWidth()) *
                                                        spData->GetHeight() *
                                                        spData->GetPixelStride());
            }
        }
    }
}

} // namespace
