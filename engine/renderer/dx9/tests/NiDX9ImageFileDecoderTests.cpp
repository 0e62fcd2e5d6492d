/*
 * Tests the decoder that turns DDS, TGA and BMP bytes into device-ready levels. Small files are
 * built in memory from a predictable byte pattern, go through ReadInfo for the description and
 * Decode for the pixels, and the result is compared with the bytes that went in. Damaged or
 * foreign input is judged by the result codes of both calls, since a whole header can still
 * describe a file whose pixels are cut. The last test has no fixture and checks that the decoder
 * is registered between the renderer library's init and shutdown.
 */
#include "engine/renderer/dx9/NiDX9ImageFileDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/d3dx9/D3DX9ImageDecoder.h"
#include "testkit/ImageFileWriter.h"

namespace {

using d3dx9::DecodedImage;
using d3dx9::DecodeResult;

// The division term keeps the bytes from repeating every 256 positions: index 0 gives 3, while
// index 256 gives 2816 + 36 + 3 = 2855, which the cast cuts to 39.
std::uint8_t Pattern(std::size_t uiIndex) {
    return static_cast<std::uint8_t>(uiIndex * 11u + uiIndex / 7u + 3u);
}

// Passing a running offset as uiStart lets separate pieces join into one unbroken pattern, as the
// two BMP rows do with starts 0 and 9.
std::vector<std::uint8_t> PatternBytes(std::size_t uiCount, std::size_t uiStart = 0) {
    std::vector<std::uint8_t> kBytes(uiCount);
    for (std::size_t ui = 0; ui < uiCount; ui++) {
        kBytes[ui] = Pattern(uiStart + ui);
    }
    return kBytes;
}

// A 32-bit DDS file (A8R8G8B8 masks) with uiLevels levels and uiFaces faces (1 or 6).
std::string DdsFile(std::uint32_t uiSide, std::uint32_t uiLevels, std::uint32_t uiFaces,
                    std::vector<std::vector<std::uint8_t>>& kLevels) {
    DdsWriteOptions kOptions;
    kOptions.width = uiSide;
    kOptions.height = uiSide;
    kOptions.flags = 0x1007 | 0x20000;
    kOptions.mipmapCount = uiLevels;
    kOptions.pixelFormatFlags = 0x41;
    kOptions.bitCount = 32;
    kOptions.masks[0] = 0x00FF0000;
    kOptions.masks[1] = 0x0000FF00;
    kOptions.masks[2] = 0x000000FF;
    kOptions.masks[3] = 0xFF000000;
    kOptions.caps1 = 0x1000 | 0x400000 | 0x8;
    // One bit marks a cube map and 0xFC00 sets all six face bits; a plain texture leaves the word
    // zero.
    kOptions.caps2 = uiFaces == 6 ? 0x200u | 0xFC00u : 0u;
    for (std::uint32_t uiFace = 0; uiFace < uiFaces; uiFace++) {
        for (std::uint32_t uiLevel = 0; uiLevel < uiLevels; uiLevel++) {
            // Halves per level but stops at 1: side 8 gives 8, 4, 2, 1, so a face takes 256 + 64 +
            // 16 + 4 = 340 bytes.
            const std::uint32_t uiLevelSide = std::max(1u, uiSide >> uiLevel);
            // The pattern starts at the current data size, so it must be made before the insert
            // below. Levels then differ by offset as well as by length: the second face of the
            // 8-sided cube starts at 340.
            kLevels.push_back(
                PatternBytes(std::size_t{uiLevelSide} * uiLevelSide * 4, kOptions.data.size()));
            kOptions.data.insert(kOptions.data.end(), kLevels.back().begin(), kLevels.back().end());
        }
    }
    return WriteDds(kOptions);
}

class NiDX9ImageFileDecoderTest : public testing::Test {
protected:
    // Runs once before the first test of the suite; the library test at the end has no fixture and
    // makes this call itself.
    static void SetUpTestSuite() { NiCoreLibraryStartup(); }

    DecodeResult Decode(const std::string& kFile, DecodedImage& kImage) {
        return m_kDecoder.Decode(reinterpret_cast<const std::uint8_t*>(kFile.data()), kFile.size(),
                                 kImage);
    }
    DecodeResult ReadInfo(const std::string& kFile, D3DXIMAGE_INFO& kInfo) {
        return m_kDecoder.ReadInfo(reinterpret_cast<const std::uint8_t*>(kFile.data()),
                                   kFile.size(), kInfo);
    }

    NiDX9ImageFileDecoder m_kDecoder;
};

} // namespace

TEST_F(NiDX9ImageFileDecoderTest, DdsChainsAndCubesKeepTheirLevelsInDeviceOrder) {
    for (const std::uint32_t uiFaces : {1u, 6u}) {
        SCOPED_TRACE(uiFaces);
        std::vector<std::vector<std::uint8_t>> kStored;
        const std::string kFile = DdsFile(8, 4, uiFaces, kStored);
        D3DXIMAGE_INFO kInfo{};
        ASSERT_EQ(ReadInfo(kFile, kInfo), DecodeResult::Decoded);
        DecodedImage kImage;
        ASSERT_EQ(Decode(kFile, kImage), DecodeResult::Decoded);
        for (const D3DXIMAGE_INFO& kDescription : {kInfo, kImage.Info}) {
            EXPECT_EQ(kDescription.Width, 8u);
            EXPECT_EQ(kDescription.Height, 8u);
            EXPECT_EQ(kDescription.Depth, 1u);
            EXPECT_EQ(kDescription.MipLevels, 4u);
            EXPECT_EQ(kDescription.Format, D3DFMT_A8R8G8B8);
            EXPECT_EQ(kDescription.ResourceType,
                      uiFaces == 6 ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE);
            EXPECT_EQ(kDescription.ImageFileFormat, D3DXIFF_DDS);
        }
        // Blue, green, red, alpha bytes: the file's own pixels, face by face, level by level.
        EXPECT_EQ(kImage.Levels, kStored);
    }
}

TEST_F(NiDX9ImageFileDecoderTest, TgaAndBmpBecomeThirtyTwoBitColour) {
    TgaWriteOptions kTga;
    kTga.width = 3;
    kTga.height = 2;
    kTga.pixels = PatternBytes(18);
    BmpWriteOptions kBmp;
    kBmp.width = 3;
    // A negative height marks a BMP stored top row first, so its rows keep the order written here;
    // the decoded height must still be 2.
    kBmp.height = -2;
    kBmp.rows = {PatternBytes(9), PatternBytes(9, 9)};
    struct Case {
        const char* m_pcName;
        std::string m_kFile;
        D3DXIMAGE_FILEFORMAT m_eKind;
    };
    const Case akCases[] = {{"tga", WriteTga(kTga), D3DXIFF_TGA},
                            {"bmp", WriteBmp(kBmp), D3DXIFF_BMP}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        D3DXIMAGE_INFO kInfo{};
        ASSERT_EQ(ReadInfo(kCase.m_kFile, kInfo), DecodeResult::Decoded);
        EXPECT_EQ(kInfo.Format, D3DFMT_X8R8G8B8);
        EXPECT_EQ(kInfo.ImageFileFormat, kCase.m_eKind);
        DecodedImage kImage;
        ASSERT_EQ(Decode(kCase.m_kFile, kImage), DecodeResult::Decoded);
        EXPECT_EQ(kImage.Info.Width, 3u);
        EXPECT_EQ(kImage.Info.Height, 2u);
        EXPECT_EQ(kImage.Info.MipLevels, 1u);
        EXPECT_EQ(kImage.Info.Format, D3DFMT_X8R8G8B8);
        ASSERT_EQ(kImage.Levels.size(), 1u);
        ASSERT_EQ(kImage.Levels[0].size(), 24u);
        // Both files store blue, green, red; the device's order is the same with a fourth byte.
        const std::vector<std::uint8_t> kStored = PatternBytes(18);
        for (std::size_t uiPixel = 0; uiPixel < 6; uiPixel++) {
            for (std::size_t uiChannel = 0; uiChannel < 3; uiChannel++) {
                EXPECT_EQ(kImage.Levels[0][uiPixel * 4 + uiChannel],
                          kStored[uiPixel * 3 + uiChannel]);
            }
        }
    }
}

TEST_F(NiDX9ImageFileDecoderTest, BlockFilesKeepTheirBlocks) {
    DdsWriteOptions kOptions;
    // 8 x 4 pixels are two 4 x 4 blocks, and DXT5 spends 16 bytes on each, hence the 32 bytes.
    kOptions.width = 8;
    kOptions.height = 4;
    kOptions.pixelFormatFlags = 0x4;
    kOptions.fourCC = DdsFourCC("DXT5");
    kOptions.data = PatternBytes(32);
    DecodedImage kImage;
    ASSERT_EQ(Decode(WriteDds(kOptions), kImage), DecodeResult::Decoded);
    EXPECT_EQ(kImage.Info.Format, D3DFMT_DXT5);
    ASSERT_EQ(kImage.Levels.size(), 1u);
    EXPECT_EQ(kImage.Levels[0], PatternBytes(32));
}

TEST_F(NiDX9ImageFileDecoderTest, DamagedAndForeignFilesAreRefused) {
    std::vector<std::vector<std::uint8_t>> kStored;
    std::string kShortDds = DdsFile(8, 4, 1, kStored);
    // Drops the last of the 340 pixel bytes; the header stays whole, so ReadInfo still succeeds
    // and only Decode reports the damage.
    kShortDds.resize(kShortDds.size() - 1);
    TgaWriteOptions kTga;
    kTga.width = 4;
    kTga.height = 4;
    kTga.pixels = PatternBytes(47); // one byte short
    struct Case {
        const char* m_pcName;
        std::string m_kFile;
        DecodeResult m_eInfo;
        DecodeResult m_eDecode;
    };
    // Lengths are given explicitly because several literals hold zero bytes, at which a plain
    // string conversion would stop. A cut TGA ends as NotThisFormat where a cut DDS ends as
    // Damaged, so a caller can't count on Damaged for every truncation.
    const Case akCases[] = {
        {"dds header cut", std::string("DDS \x7C\x00", 6), DecodeResult::Damaged,
         DecodeResult::Damaged},
        {"dds levels cut", kShortDds, DecodeResult::Decoded, DecodeResult::Damaged},
        {"bmp header cut", std::string("BM\x10\x00\x00", 5), DecodeResult::Damaged,
         DecodeResult::Damaged},
        {"tga pixels cut", WriteTga(kTga), DecodeResult::Decoded, DecodeResult::NotThisFormat},
        {"png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), DecodeResult::NotThisFormat,
         DecodeResult::NotThisFormat},
        {"one byte", std::string("B"), DecodeResult::NotThisFormat, DecodeResult::NotThisFormat},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        D3DXIMAGE_INFO kInfo{};
        EXPECT_EQ(ReadInfo(kCase.m_kFile, kInfo), kCase.m_eInfo);
        DecodedImage kImage;
        EXPECT_EQ(Decode(kCase.m_kFile, kImage), kCase.m_eDecode);
    }
    D3DXIMAGE_INFO kInfo{};
    EXPECT_EQ(m_kDecoder.ReadInfo(nullptr, 0, kInfo), DecodeResult::NotThisFormat);
}

TEST(NiDX9ImageFileDecoderLibrary, TheRendererLibraryInstallsTheDecoderWhileItRuns) {
    NiCoreLibraryStartup();
    // Shuts the library down first so that the baseline count doesn't depend on whether an earlier
    // test left it running.
    NiDX9RendererShutdown();
    const std::size_t uiWithout = d3dx9::InstalledImageDecoderCount();
    NiDX9RendererInit();
    EXPECT_EQ(d3dx9::InstalledImageDecoderCount(), uiWithout + 1);
    // A second init adds no second decoder, and the single shutdown below undoes both, so the
    // calls need not be paired.
    NiDX9RendererInit();
    EXPECT_EQ(d3dx9::InstalledImageDecoderCount(), uiWithout + 1);
    NiDX9RendererShutdown();
    EXPECT_EQ(d3dx9::InstalledImageDecoderCount(), uiWithout);
}
