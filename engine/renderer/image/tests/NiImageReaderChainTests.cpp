// The TGA, SGI, DDS and BMP readers the full image converter is made with: found by extension
// in any letter case, and their images converted onward.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/image/NiPixelData.h"
#include "engine/renderer/image/NiDDSImageReader.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/TempFolder.h"

namespace {

using F = NiPixelFormat;

class ImageReaderChainTest : public CoreLibraryTest {
protected:
    void StartTestLibraries() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        m_spConverter = new NiFullImageConverter;
    }
    void StopTestLibraries() override { m_spConverter = nullptr; }

    std::string Put(const std::string& kName, const std::string& kBytes) {
        EXPECT_TRUE(m_kFolder.WriteFile(kName, kBytes));
        return m_kFolder.PathOf(kName);
    }

    TempFolder m_kFolder;
    NiFullImageConverterPtr m_spConverter;
};

std::string SmallTga() {
    TgaWriteOptions kOptions;
    kOptions.width = 2;
    kOptions.height = 1;
    kOptions.pixels = {1, 2, 3, 4, 5, 6};
    return WriteTga(kOptions);
}

TEST_F(ImageReaderChainTest, FindsEachReaderByItsExtensionInAnyCase) {
    BmpWriteOptions kBmp;
    kBmp.width = 1;
    kBmp.height = 1;
    kBmp.rows = {{1, 2, 3}};
    SgiWriteOptions kSgi;
    kSgi.width = 1;
    kSgi.height = 1;
    kSgi.channels = 4;
    kSgi.samples = {1, 2, 3, 4};
    DdsWriteOptions kDds;
    kDds.width = 4;
    kDds.height = 4;
    kDds.pixelFormatFlags = NiDDSImageReader::PF_FOURCC;
    kDds.fourCC = DdsFourCC("DXT1");
    kDds.data.assign(8, 0);
    const struct {
        const char* m_pcName;
        std::string m_kBytes;
        NiPixelFormat m_kFormat;
    } akFiles[] = {{"PICTURE.TGA", SmallTga(), F::RGB24},
                   {"Picture.Targa", SmallTga(), F::RGB24},
                   {"picture.BMP", WriteBmp(kBmp), F::RGB24},
                   {"picture.INTA", WriteSgi(kSgi), F::RGBA32},
                   {"picture.Dds", WriteDds(kDds), F::DXT1}};
    for (const auto& kFile : akFiles) {
        SCOPED_TRACE(kFile.m_pcName);
        const std::string kPath = Put(kFile.m_pcName, kFile.m_kBytes);
        NiPixelFormat kFormat;
        bool bMipmap = false;
        std::uint32_t uiWidth = 0;
        std::uint32_t uiHeight = 0;
        std::uint32_t uiFaces = 0;
        EXPECT_TRUE(m_spConverter->ReadImageFileInfo(kPath.c_str(), kFormat, bMipmap, uiWidth,
                                                     uiHeight, uiFaces));
        EXPECT_TRUE(kFormat == kFile.m_kFormat);
        const NiPixelDataPtr spData = m_spConverter->ReadImageFile(kPath.c_str(), nullptr);
        ASSERT_TRUE(spData);
        EXPECT_TRUE(spData->GetPixelFormat() == kFile.m_kFormat);
    }
}

TEST_F(ImageReaderChainTest, AFileItsReaderRefusesGivesNothing) {
    // Only the DDS reader takes ".dds"; a TGA's bytes under that name are refused.
    const std::string kPath = Put("wrong.dds", SmallTga());
    EXPECT_FALSE(NiPixelDataPtr(m_spConverter->ReadImageFile(kPath.c_str(), nullptr)));
}

TEST_F(ImageReaderChainTest, ImagesConvertOnward) {
    // A DXT5 chain expands to R, G, B, A.
    DdsWriteOptions kDds;
    kDds.width = 4;
    kDds.height = 4;
    kDds.mipmapCount = 3;
    kDds.caps1 = NiDDSImageReader::CAPS_COMPLEX | NiDDSImageReader::CAPS_MIPMAP;
    kDds.pixelFormatFlags = NiDDSImageReader::PF_FOURCC;
    kDds.fourCC = DdsFourCC("DXT5");
    for (int i = 0; i < 3; i++) {
        kDds.data.insert(kDds.data.end(),
                         {0x40, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0, 0, 0, 0, 0, 0});
    }
    const NiPixelDataPtr spBlocks =
        m_spConverter->ReadImageFile(Put("chain.dds", WriteDds(kDds)).c_str(), nullptr);
    ASSERT_TRUE(spBlocks);
    const NiPixelDataPtr spPixels =
        m_spConverter->ConvertPixelData(*spBlocks, F::RGBA32, nullptr, false);
    ASSERT_TRUE(spPixels);
    EXPECT_EQ(spPixels->GetMipmapLevels(), 3u);
    const std::uint8_t* pucPixel = spPixels->GetPixels(2);
    EXPECT_EQ(pucPixel[1], 252);
    EXPECT_EQ(pucPixel[3], 0x40);

    // Indices past a short colour map name zero entries of the 256 the palette holds.
    TgaWriteOptions kTga;
    kTga.imageType = 1;
    kTga.depth = 8;
    kTga.width = 2;
    kTga.height = 1;
    kTga.colorMapType = 1;
    kTga.colorMapEntrySize = 24;
    kTga.colorMapLength = 1;
    kTga.colorMap = {10, 20, 30};
    kTga.pixels = {0, 250};
    const NiPixelDataPtr spIndexed =
        m_spConverter->ReadImageFile(Put("indexed.tga", WriteTga(kTga)).c_str(), nullptr);
    ASSERT_TRUE(spIndexed);
    const NiPixelDataPtr spColors =
        m_spConverter->ConvertPixelData(*spIndexed, F::RGB24, nullptr, false);
    ASSERT_TRUE(spColors);
    const std::uint8_t* pucColors = spColors->GetPixels();
    EXPECT_EQ(std::string(pucColors, pucColors + 6), std::string("\x1e\x14\x0a\0\0\0", 6));
}

} // namespace
