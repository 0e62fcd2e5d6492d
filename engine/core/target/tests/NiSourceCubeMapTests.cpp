#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/target/NiSourceCubeMap.h"
#include "engine/core/target/tests/TargetTestSupport.h"
#include "engine/core/texture/tests/PropertyTestFiles.h"
#include "testkit/TempFolder.h"

namespace {

constexpr std::uint32_t V10_3_0_5 = NiStreamVersion(10, 3, 0, 5);
constexpr std::uint32_t V10_3_0_6 = NiStreamVersion(10, 3, 0, 6);

// Runs the core library with preloading off (no renderer data is made unless a test asks).
class NiSourceCubeMapTest : public TargetTest {
protected:
    void SetUp() override {
        TargetTest::SetUp();
        m_bPreload = NiSourceTexture::GetUsePreloading();
        NiSourceTexture::SetUsePreloading(false);
    }
    void TearDown() override {
        NiSourceTexture::SetUsePreloading(m_bPreload);
        // The converter's reader keeps the last image it read until its next read; a fresh
        // converter lets it go before the leak check.
        if (NiImageConverter::GetInstance()) {
            NiImageConverter::SetImageConverter(new NiImageConverter);
        }
        TargetTest::TearDown();
    }
    bool m_bPreload = true;
};

// MakeFace
//   A 2 x 2 image in the 32-bit R, G, B, A format with the given levels, every byte of level l
//   being ucValue + l.
NiPixelDataPtr MakeFace(std::uint8_t ucValue, std::uint32_t uiLevels = 1,
                        std::uint32_t uiSide = 2) {
    NiPixelDataPtr spFace = new NiPixelData(uiSide, uiSide, NiPixelFormat::RGBA32, uiLevels);
    for (std::uint32_t uiLevel = 0; uiLevel < spFace->GetMipmapLevels(); uiLevel++) {
        std::uint8_t* pucPixels = spFace->GetPixels(uiLevel, 0);
        for (std::uint32_t ui = 0; ui < spFace->GetSizeInBytes(uiLevel); ui++) {
            pucPixels[ui] = static_cast<std::uint8_t>(ucValue + uiLevel);
        }
    }
    return spFace;
}

// ExpectFaceBytes
//   Every byte of level uiLevel of face uiFace of pkData is ucValue.
void ExpectFaceBytes(const NiPixelData* pkData, std::uint32_t uiFace, std::uint32_t uiLevel,
                     std::uint8_t ucValue) {
    const std::uint8_t* pucPixels = pkData->GetPixels(uiLevel, uiFace);
    ASSERT_NE(pucPixels, nullptr);
    for (std::uint32_t ui = 0; ui < pkData->GetSizeInBytes(uiLevel); ui++) {
        ASSERT_EQ(pucPixels[ui], ucValue) << "face " << uiFace << " level " << uiLevel;
    }
}

// WritePixelData
//   A 2 x 2 one-level image in the 32-bit R, G, B, A format, all bytes ucValue, in the layout
//   of 10.3.0.3 and later (with the face count from 10.3.0.6).
void WritePixelData(ByteBuilder& kBytes, std::uint32_t uiVersion, std::uint8_t ucValue,
                    std::uint32_t uiFaces = 1) {
    kBytes.U32(1).U8(32).U32(0xFFFFFFFF).U32(0).U8(1).U32(0);
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        kBytes.U32(ui).U32(0).U8(8).U8(1);
    }
    kBytes.U32(NULL_LINK).U32(1).U32(4).U32(2).U32(2).U32(0).U32(16);
    if (uiVersion >= V10_3_0_6) {
        kBytes.U32(uiFaces);
    }
    for (std::uint32_t ui = 0; ui < 16 * uiFaces; ui++) {
        kBytes.U8(ucValue);
    }
}

// BuildOldCube
//   A 10.3.0.5 file: the cube (object 0) with its external flag, six face names and six links,
//   preferences (7, 1, 2 as layout, mipmap, alpha) and static flag 0; then six images 1 to 6
//   whose bytes are 10 times their number.
ByteBuilder BuildOldCube(std::uint8_t ucExternal, const std::vector<std::string>& kNames,
                         const std::vector<std::uint32_t>& kLinks) {
    std::vector<std::string> kClasses = {"NiSourceCubeMap"};
    for (std::uint32_t ui = 0; ui < 6; ui++) {
        kClasses.push_back("NiPixelData");
    }
    PropertyFile kFile(V10_3_0_5, kClasses);
    ByteBuilder& kBytes = kFile.BeginProperty(0, "Cube", 0);
    kBytes.U8(ucExternal);
    for (const std::string& kName : kNames) {
        kBytes.SizedText(kName);
    }
    for (std::uint32_t uiLink : kLinks) {
        kBytes.U32(uiLink);
    }
    kBytes.U32(7).U32(1).U32(2).U8(0);
    for (std::uint32_t ui = 1; ui <= 6; ui++) {
        WritePixelData(kBytes, V10_3_0_5, static_cast<std::uint8_t>(10 * ui));
    }
    return kFile.Finish();
}

bool LoadBytes(NiObjectStream& kStream, const ByteBuilder& kBytes) {
    return kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                        static_cast<std::uint32_t>(kBytes.Size()));
}

TEST_F(NiSourceCubeMapTest, OldFileWithLinkedFacesAssemblesThem) {
    const ByteBuilder kBytes = BuildOldCube(0, {"", "", "", "", "", ""}, {1, 2, 3, 4, 5, 6});
    NiObjectStream kStream;
    ASSERT_TRUE(LoadBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiSourceCubeMap* pkCube = NiDynamicCast<NiSourceCubeMap>(kStream.GetObjectAt(0));
    ASSERT_NE(pkCube, nullptr);
    EXPECT_STREQ(pkCube->GetName(), "Cube");
    EXPECT_EQ(pkCube->GetFormatPreferences(), NiTexture::FormatPrefs(7, 2, 1));
    EXPECT_FALSE(pkCube->GetStatic());
    EXPECT_EQ(pkCube->GetFileName(), nullptr);
    NiPixelData* pkData = pkCube->GetSourcePixelData();
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetFaces(), 6u);
    EXPECT_EQ(pkData->GetWidth(0), 2u);
    EXPECT_EQ(pkData->GetMipmapLevels(), 1u);
    EXPECT_TRUE(pkData->GetPixelFormat() == NiPixelFormat::RGBA32);
    for (std::uint32_t uiFace = 0; uiFace < 6; uiFace++) {
        ExpectFaceBytes(pkData, uiFace, 0, static_cast<std::uint8_t>(10 * (uiFace + 1)));
    }
    EXPECT_EQ(pkCube->GetWidth(), 2u);

    // Saved again it is a cube map in the source-texture layout, equal to what was read.
    NiObjectStream kAgain;
    ASSERT_TRUE(LoadFromBytes(kAgain, SaveToBytes(pkCube))) << kAgain.GetErrorText();
    NiSourceCubeMap* pkNew = NiDynamicCast<NiSourceCubeMap>(kAgain.GetObjectAt(0));
    ASSERT_NE(pkNew, nullptr);
    EXPECT_TRUE(pkNew->IsEqual(pkCube));
    EXPECT_EQ(pkNew->GetSourcePixelData()->GetFaces(), 6u);
}

TEST_F(NiSourceCubeMapTest, OldFileWithAMissingFaceHasNoPixelData) {
    const ByteBuilder kBytes =
        BuildOldCube(0, {"", "", "", "", "", ""}, {1, 2, 3, NULL_LINK, 5, 6});
    NiObjectStream kStream;
    ASSERT_TRUE(LoadBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiSourceCubeMap* pkCube = NiDynamicCast<NiSourceCubeMap>(kStream.GetObjectAt(0));
    ASSERT_NE(pkCube, nullptr);
    EXPECT_EQ(pkCube->GetSourcePixelData(), nullptr);
}

TEST_F(NiSourceCubeMapTest, OldFileLinkingAnotherClassFailsTheLoad) {
    // Link 0 is the cube itself.
    const ByteBuilder kBytes = BuildOldCube(0, {"", "", "", "", "", ""}, {1, 2, 3, 0, 5, 6});
    NiObjectStream kStream;
    EXPECT_FALSE(LoadBytes(kStream, kBytes));
}

TEST_F(NiSourceCubeMapTest, EveryShortenedOldFileFailsToLoad) {
    const ByteBuilder kBytes = BuildOldCube(0, {"a", "", "", "", "", "f"}, {1, 2, 3, 4, 5, 6});
    for (std::size_t uiSize = 0; uiSize < kBytes.Size(); uiSize++) {
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(reinterpret_cast<const char*>(kBytes.Data()),
                                  static_cast<std::uint32_t>(uiSize)))
            << uiSize;
    }
}

// SaveImageFile
//   Writes kData as a scene file of one pixel data, which the base converter reads.
bool SaveImageFile(const std::string& kPath, NiPixelData* pkData) {
    NiObjectStream kStream;
    kStream.InsertObject(pkData);
    return kStream.Save(kPath.c_str());
}

TEST_F(NiSourceCubeMapTest, OldFileWithExternalFacesReadsTheSixFiles) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    std::vector<std::string> kNames;
    for (std::uint32_t ui = 0; ui < 6; ui++) {
        kNames.push_back(kFolder.PathOf("face" + std::to_string(ui) + ".nif"));
        ASSERT_TRUE(SaveImageFile(kNames.back(), MakeFace(static_cast<std::uint8_t>(100 + ui))));
    }
    // The links are read and dropped: the faces come from the files.
    const ByteBuilder kBytes = BuildOldCube(1, kNames, {1, 2, 3, 4, 5, 6});
    NiObjectStream kStream;
    ASSERT_TRUE(LoadBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiSourceCubeMap* pkCube = NiDynamicCast<NiSourceCubeMap>(kStream.GetObjectAt(0));
    ASSERT_NE(pkCube, nullptr);
    NiPixelData* pkData = pkCube->GetSourcePixelData();
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetFaces(), 6u);
    for (std::uint32_t uiFace = 0; uiFace < 6; uiFace++) {
        ExpectFaceBytes(pkData, uiFace, 0, static_cast<std::uint8_t>(100 + uiFace));
    }

    // A face file that does not exist leaves the cube without pixel data.
    kNames[4] = kFolder.PathOf("missing.nif");
    const ByteBuilder kMissing =
        BuildOldCube(1, kNames, {NULL_LINK, NULL_LINK, NULL_LINK, NULL_LINK, NULL_LINK, NULL_LINK});
    NiObjectStream kMissingStream;
    ASSERT_TRUE(LoadBytes(kMissingStream, kMissing)) << kMissingStream.GetErrorText();
    pkCube = NiDynamicCast<NiSourceCubeMap>(kMissingStream.GetObjectAt(0));
    ASSERT_NE(pkCube, nullptr);
    EXPECT_EQ(pkCube->GetSourcePixelData(), nullptr);

    // So does a face without a name, and one whose file the converter cannot read.
    ASSERT_TRUE(kFolder.WriteFile("face.tga", "not an image"));
    kNames[4] = "";
    kNames[2] = kFolder.PathOf("face.tga");
    const ByteBuilder kUnreadable =
        BuildOldCube(1, kNames, {NULL_LINK, NULL_LINK, NULL_LINK, NULL_LINK, NULL_LINK, NULL_LINK});
    NiObjectStream kUnreadableStream;
    ASSERT_TRUE(LoadBytes(kUnreadableStream, kUnreadable));
    pkCube = NiDynamicCast<NiSourceCubeMap>(kUnreadableStream.GetObjectAt(0));
    ASSERT_NE(pkCube, nullptr);
    EXPECT_EQ(pkCube->GetSourcePixelData(), nullptr);
}

TEST_F(NiSourceCubeMapTest, FileFrom10_3_0_6ReadsTheSourceTextureLayout) {
    PropertyFile kFile(V10_3_0_6, {"NiSourceCubeMap", "NiPixelData"});
    ByteBuilder& kBytes = kFile.BeginProperty(0, "Cube", 0);
    // External flag, no file name, the pixel data link, preferences, static, load-direct.
    kBytes.U8(0).U32(0).U32(1).U32(2).U32(0).U32(1).U8(1).U8(1);
    WritePixelData(kBytes, V10_3_0_6, 0x5A, 6);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiSourceCubeMap* pkCube = NiDynamicCast<NiSourceCubeMap>(kStream.GetObjectAt(0));
    ASSERT_NE(pkCube, nullptr);
    EXPECT_EQ(pkCube->GetFormatPreferences(), NiTexture::FormatPrefs(2, 1, 0));
    EXPECT_TRUE(pkCube->GetStatic());
    EXPECT_TRUE(pkCube->GetLoadDirectToRendererHint());
    ASSERT_NE(pkCube->GetSourcePixelData(), nullptr);
    EXPECT_EQ(pkCube->GetSourcePixelData()->GetFaces(), 6u);
    ExpectFaceBytes(pkCube->GetSourcePixelData(), 5, 0, 0x5A);
}

TEST_F(NiSourceCubeMapTest, RoundTripOfTheNewestForm) {
    NiPixelDataPtr spFace = MakeFace(1);
    NiPixelData* apkFaces[6] = {spFace, spFace, spFace, spFace, spFace, spFace};
    NiSourceCubeMapPtr spCube = new NiSourceCubeMap;
    spCube->SetName("sky");
    spCube->SetSourcePixelData(NiSourceCubeMap::AssembleFaces(apkFaces));
    spCube->SetStatic(false);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spCube))) << kStream.GetErrorText();
    NiSourceCubeMap* pkLoaded = NiDynamicCast<NiSourceCubeMap>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(spCube));
    EXPECT_TRUE(spCube->IsEqual(pkLoaded));
    EXPECT_FALSE(pkLoaded->GetStatic());

    // A plain source texture with the same fields is not equal to the cube.
    NiSourceTexturePtr spPlain = new NiSourceTexture;
    spPlain->SetName("sky");
    spPlain->SetSourcePixelData(spCube->GetSourcePixelData());
    spPlain->SetStatic(false);
    EXPECT_FALSE(spCube->IsEqual(spPlain));
    EXPECT_FALSE(spPlain->IsEqual(spCube));
}

TEST_F(NiSourceCubeMapTest, AssemblyCopiesTheLevelsThatFit) {
    NiPixelDataPtr spFirst = MakeFace(10, 2, 4);
    NiPixelDataPtr spLarger = MakeFace(20, 1, 8);
    NiPixelDataPtr spMoreLevels = MakeFace(30, 3, 4);
    NiPixelDataPtr spSame = MakeFace(40, 2, 4);
    NiPixelData* apkFaces[6] = {spFirst, spLarger, spMoreLevels, spSame, spSame, spFirst};
    NiPixelDataPtr spCube = NiSourceCubeMap::AssembleFaces(apkFaces);
    ASSERT_NE(spCube, nullptr);
    EXPECT_EQ(spCube->GetWidth(0), 4u);
    EXPECT_EQ(spCube->GetMipmapLevels(), 2u);
    EXPECT_EQ(spCube->GetFaces(), 6u);
    ExpectFaceBytes(spCube, 0, 0, 10);
    ExpectFaceBytes(spCube, 0, 1, 11);
    // A face larger than the cube's levels is not copied; the level stays zero.
    ExpectFaceBytes(spCube, 1, 0, 0);
    ExpectFaceBytes(spCube, 1, 1, 0);
    // Only the levels the cube has are taken.
    ExpectFaceBytes(spCube, 2, 0, 30);
    ExpectFaceBytes(spCube, 2, 1, 31);
    ExpectFaceBytes(spCube, 3, 1, 41);
    ExpectFaceBytes(spCube, 5, 1, 11);

    // A smaller face fills the start of each level and leaves the rest zero.
    NiPixelDataPtr spSmall = MakeFace(50, 1, 2);
    NiPixelData* apkSmall[6] = {spFirst, spSmall, spFirst, spFirst, spFirst, spFirst};
    NiPixelDataPtr spPartial = NiSourceCubeMap::AssembleFaces(apkSmall);
    ASSERT_NE(spPartial, nullptr);
    const std::uint8_t* pucFace1 = spPartial->GetPixels(0, 1);
    for (std::uint32_t ui = 0; ui < spPartial->GetSizeInBytes(0); ui++) {
        EXPECT_EQ(pucFace1[ui], ui < 16 ? 50 : 0) << ui;
    }

    NiPixelData* apkMissing[6] = {spFirst, spFirst, spFirst, spFirst, spFirst, nullptr};
    EXPECT_EQ(NiSourceCubeMap::AssembleFaces(apkMissing), nullptr);
}

TEST_F(NiSourceCubeMapTest, RendererDataComesFromTheCubeMapOperation) {
    NiSourceCubeMapPtr spCube = new NiSourceCubeMap;
    spCube->SetSourcePixelData(MakeFace(1));
    EXPECT_TRUE(spCube->CreateRendererData());

    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    const bool bDestroy = NiSourceTexture::GetDestroyAppDataFlag();
    NiSourceTexture::SetDestroyAppDataFlag(true);
    EXPECT_TRUE(spCube->CreateRendererData());
    EXPECT_EQ(spRenderer->CallsOf("CreateSourceCubeMapRendererData"),
              std::vector<const void*>{spCube});
    EXPECT_TRUE(spRenderer->CallsOf("CreateSourceTextureRendererData").empty());
    // The pixel data stays, whatever the destroy-app-data setting says.
    EXPECT_NE(spCube->GetSourcePixelData(), nullptr);
    spRenderer->m_bCreateTextureData = false;
    EXPECT_FALSE(spCube->CreateRendererData());
    NiSourceTexture::SetDestroyAppDataFlag(bDestroy);
}

TEST_F(NiSourceCubeMapTest, PixelDataIsReadFromThePlatformPathOnlyWhenMissing) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    NiPixelDataPtr spFace = MakeFace(77);
    NiPixelData* apkFaces[6] = {spFace, spFace, spFace, spFace, spFace, spFace};
    const std::string kPath = kFolder.PathOf("sky.nif");
    ASSERT_TRUE(SaveImageFile(kPath, NiSourceCubeMap::AssembleFaces(apkFaces)));

    // A cube naming the file, read from the newest form: it has the path but not the pixels.
    PropertyFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiSourceCubeMap"});
    ByteBuilder& kBytes = kFile.BeginProperty(0, "Cube", 0);
    kBytes.U8(1).SizedText(kPath).U32(NULL_LINK).U32(6).U32(2).U32(3).U8(1).U8(0);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiSourceCubeMapPtr spCube = NiDynamicCast<NiSourceCubeMap>(kStream.GetObjectAt(0));
    ASSERT_NE(spCube, nullptr);
    EXPECT_STREQ(spCube->GetPlatformFilename(), kPath.c_str());
    EXPECT_EQ(spCube->GetSourcePixelData(), nullptr);

    spCube->LoadPixelDataFromFile();
    NiPixelDataPtr spLoaded = spCube->GetSourcePixelData();
    ASSERT_NE(spLoaded, nullptr);
    EXPECT_EQ(spLoaded->GetFaces(), 6u);
    ExpectFaceBytes(spLoaded, 3, 0, 77);
    spCube->LoadPixelDataFromFile();
    EXPECT_EQ(spCube->GetSourcePixelData(), spLoaded);

    // Without a platform path nothing is read.
    NiSourceCubeMapPtr spBare = new NiSourceCubeMap;
    spBare->LoadPixelDataFromFile();
    EXPECT_EQ(spBare->GetSourcePixelData(), nullptr);
}

TEST_F(NiSourceCubeMapTest, PreloadingMakesTheCubeMapsRendererDataAfterLinking) {
    NiRefPtr<TargetTestRenderer> spRenderer = new TargetTestRenderer;
    NiSourceTexture::SetUsePreloading(true);
    NiSourceCubeMapPtr spCube = new NiSourceCubeMap;
    spCube->SetSourcePixelData(MakeFace(3));
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spCube))) << kStream.GetErrorText();
    EXPECT_EQ(spRenderer->CallsOf("CreateSourceCubeMapRendererData"),
              std::vector<const void*>{kStream.GetObjectAt(0)});
}

TEST_F(NiSourceCubeMapTest, DebugStringsEndWithTheCubeMapHeader) {
    NiSourceCubeMapPtr spCube = new NiSourceCubeMap;
    const std::vector<std::string> kLines = DebugLines(spCube);
    ASSERT_FALSE(kLines.empty());
    EXPECT_EQ(kLines.back(), "--- NiSourceCubeMap ---");
    EXPECT_NE(std::find(kLines.begin(), kLines.end(), "--- NiSourceTexture ---"), kLines.end());
}

} // namespace
