/*
 * Checks how source textures are created, sized, uploaded, saved, loaded and shared. The first
 * tests make textures by file name or from pixel data and watch a recording test renderer, with
 * the static preloading switch deciding whether creation calls it. The middle ones save textures
 * or build scene files byte by byte for chosen stream versions and compare the fields that come
 * back. The folder tests put a scene and image files on disk and follow the path lookup through a
 * texture palette, which decides whether a texture being read is kept or replaced by a known one.
 * Static settings outlive a texture, so tests that depend on one set it before creating anything.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/image/tests/TextureTestSupport.h"
#include "engine/core/object/NiSearchPath.h"
#include "engine/core/object/NiStringExtraData.h"
#include "testkit/TempFolder.h"

namespace {

using NiSourceTextureTest = ImageTest;
using Prefs = NiTexture::FormatPrefs;

// Stream version for the scene files whose test is not about differences between versions.
constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);

TEST_F(NiSourceTextureTest, CreateWithoutPreloadingOnlyKeepsTheName) {
    NiSourceTexture::SetUsePreloading(false);
    NiRefPtr<TextureRenderer> spRenderer = new TextureRenderer;
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create("a.dds", Prefs(2, 1, 0), false);
    ASSERT_TRUE(spTexture);
    EXPECT_EQ(spTexture->GetRendererData(), nullptr);
    EXPECT_STREQ(spTexture->GetFileName(), "a.dds");
    EXPECT_STREQ(spTexture->GetPlatformFilename(), "a.dds");
    // Compares the two pointers, not the text: the name and the platform path are separate
    // strings, so path lookup can change the second while the first stays as it was given.
    EXPECT_NE(spTexture->GetFileName(), spTexture->GetPlatformFilename());
    EXPECT_TRUE(spTexture->GetStatic());
    EXPECT_FALSE(spTexture->GetLoadDirectToRendererHint());
    EXPECT_EQ(spTexture->GetFormatPreferences(), Prefs(2, 1, 0));
    EXPECT_EQ(spTexture->GetSourcePixelData(), nullptr);
    // With neither renderer data nor pixel data there is nothing to take a size from, so it is 0
    // by 0 and not an error.
    EXPECT_EQ(spTexture->GetWidth(), 0u);
    EXPECT_EQ(spTexture->GetHeight(), 0u);
    // A renderer exists here, so the empty call list shows that switching preloading off is what
    // prevents the upload.
    EXPECT_TRUE(spRenderer->m_kCalls.empty());
}

TEST_F(NiSourceTextureTest, ALongNameKeepsOnly259CharactersAsPlatformPath) {
    NiSourceTexture::SetUsePreloading(false);
    // 280 characters is 21 more than the platform path keeps. The name itself must come back
    // whole, so the cut applies to the platform copy alone.
    const std::string kName(280, 'n');
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create(kName.c_str(), Prefs(), true);
    ASSERT_TRUE(spTexture);
    EXPECT_EQ(std::string(spTexture->GetFileName()), kName);
    EXPECT_EQ(std::string(spTexture->GetPlatformFilename()), kName.substr(0, 259));
    EXPECT_TRUE(spTexture->GetLoadDirectToRendererHint());
    // A null name is accepted: the result is a texture whose two names are both null, not an empty
    // string and not a refusal.
    NiRefPtr<NiSourceTexture> spNone = NiSourceTexture::Create(nullptr, Prefs(), false);
    ASSERT_TRUE(spNone);
    EXPECT_EQ(spNone->GetFileName(), nullptr);
    EXPECT_EQ(spNone->GetPlatformFilename(), nullptr);
}

TEST_F(NiSourceTextureTest, PreloadingMakesRendererDataOrRefusesTheTexture) {
    NiSourceTexture::SetUsePreloading(true);
    NiRefPtr<TextureRenderer> spRenderer = new TextureRenderer;
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create("a.dds", Prefs(), false);
    ASSERT_TRUE(spTexture);
    EXPECT_EQ(spRenderer->CallsOf("CreateSourceTextureRendererData"),
              (std::vector<const void*>{spTexture.operator->()}));
    // No image is written for this name and no pixel data is attached, so 32 by 16 can come only
    // from the renderer data made during creation.
    EXPECT_EQ(spTexture->GetWidth(), 32u);
    EXPECT_EQ(spTexture->GetHeight(), 16u);

    spRenderer->m_bCreateTextureData = false;
    // Counted while the first texture and the renderer are alive. Both refused creations must free
    // the texture they started, so the count may grow by just the one pixel data object made
    // below.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    EXPECT_FALSE(NiSourceTexture::Create("b.dds", Prefs(), false));
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32);
    EXPECT_FALSE(NiSourceTexture::CreateFromPixelData(spPixels, Prefs()));
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive + 1) << "only the pixel data is left";

    // Without a renderer there is nothing to refuse.
    spRenderer = nullptr;
    // The renderer was still set to refuse when its reference was dropped, so this success shows
    // that a missing renderer counts differently from a failing one.
    EXPECT_TRUE(NiSourceTexture::Create("c.dds", Prefs(), false));
}

TEST_F(NiSourceTextureTest, SizeComesFromRendererDataThenPixelDataThenZero) {
    NiSourceTexture::SetUsePreloading(false);
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(8, 2, NiPixelFormat::RGBA32);
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(spPixels, Prefs());
    ASSERT_TRUE(spTexture);
    EXPECT_EQ(spTexture->GetFileName(), nullptr);
    EXPECT_EQ(spTexture->GetSourcePixelData(), spPixels);
    EXPECT_EQ(spTexture->GetWidth(), 8u);
    EXPECT_EQ(spTexture->GetHeight(), 2u);
    // The 8 by 2 pixel data stays attached, so reading 64 by 128 afterwards proves that renderer
    // data takes precedence and not merely that it fills a gap.
    spTexture->SetRendererData(new SizedTextureData(64, 128));
    EXPECT_EQ(spTexture->GetWidth(), 64u);
    EXPECT_EQ(spTexture->GetHeight(), 128u);
}

TEST_F(NiSourceTextureTest, DestroyAppDataDropsTheStaticTexturesPixelsOnceUploaded) {
    NiSourceTexture::SetUsePreloading(true);
    NiSourceTexture::SetDestroyAppDataFlag(true);
    NiRefPtr<TextureRenderer> spRenderer = new TextureRenderer;
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32);

    // Textures start out static and preloading uploads during creation, so the pixel data is
    // already dropped when the call returns. The test's own reference keeps the pixel object alive
    // for the next textures.
    NiRefPtr<NiSourceTexture> spStatic = NiSourceTexture::CreateFromPixelData(spPixels, Prefs());
    ASSERT_TRUE(spStatic);
    EXPECT_EQ(spStatic->GetSourcePixelData(), nullptr);

    // Preloading goes off so that the static flag can be cleared before the upload. With it on,
    // creation would upload while the texture was still static and drop the pixels at once.
    NiSourceTexture::SetUsePreloading(false);
    NiRefPtr<NiSourceTexture> spDynamic = NiSourceTexture::CreateFromPixelData(spPixels, Prefs());
    spDynamic->SetStatic(false);
    EXPECT_TRUE(spDynamic->CreateRendererData());
    EXPECT_EQ(spDynamic->GetSourcePixelData(), spPixels) << "not static";

    // Without renderer data nothing is dropped.
    spRenderer->m_bCreateTextureData = true;
    NiRefPtr<NiSourceTexture> spNoData = NiSourceTexture::CreateFromPixelData(spPixels, Prefs());
    // Dropping the renderer before the upload makes CreateRendererData succeed without producing
    // data. The pixels must then stay, as they are the only copy the texture has.
    spRenderer = nullptr;
    EXPECT_TRUE(spNoData->CreateRendererData());
    EXPECT_EQ(spNoData->GetSourcePixelData(), spPixels);
}

// The first source-texture fields of a saved file whose type table ends with pcLastClass and
// which holds uiObjects objects, the texture first.
struct SavedFields {
    // 1 when the texture refers to an image file, 0 when its pixels are stored in the same file.
    std::uint8_t m_ucExternal;
    std::uint32_t m_uiNameLength;
    // Index of the pixel data object within the saved file, or NULL_LINK when there is none.
    std::uint32_t m_uiPixelLink;
};

// Finds the fields by fixed offsets, so pcLastClass must occur in the bytes and its first
// occurrence must be the one in the type table. The texture must have an empty name and no extra
// data, because the 12 bytes skipped before the external flag are three 4-byte values with nothing
// between them.
SavedFields ReadSavedFields(const std::vector<std::uint8_t>& kBytes, const char* pcLastClass,
                            std::size_t uiObjects) {
    const std::string kText(kBytes.begin(), kBytes.end());
    // Past the last class name: a u16 type per object and the group count; then the texture's
    // name, extra-data count and controller link.
    const std::size_t uiTexture =
        kText.find(pcLastClass) + std::strlen(pcLastClass) + 2 * uiObjects + 4;
    const std::size_t uiExternal = uiTexture + 12;
    SavedFields kFields;
    kFields.m_ucExternal = kBytes[uiExternal];
    // The external flag is a single byte, which leaves the values after it unaligned; hence
    // memcpy. For "a.dds" the length is at uiExternal + 1, the five characters start at + 5 and
    // the link is at + 10.
    std::memcpy(&kFields.m_uiNameLength, kBytes.data() + uiExternal + 1, 4);
    std::memcpy(&kFields.m_uiPixelLink, kBytes.data() + uiExternal + 5 + kFields.m_uiNameLength, 4);
    return kFields;
}

TEST_F(NiSourceTextureTest, SavingWritesExternalExactlyWithoutPixelData) {
    NiSourceTexture::SetUsePreloading(false);
    NiRefPtr<NiSourceTexture> spExternal = NiSourceTexture::Create("a.dds", Prefs(), false);
    const SavedFields kExternal = ReadSavedFields(SaveToBytes(spExternal), "NiSourceTexture", 1);
    EXPECT_EQ(kExternal.m_ucExternal, 1);
    // The length counts the characters of "a.dds" without a terminator.
    EXPECT_EQ(kExternal.m_uiNameLength, 5u);
    EXPECT_EQ(kExternal.m_uiPixelLink, NULL_LINK);

    NiRefPtr<NiPixelData> spPixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32);
    NiRefPtr<NiSourceTexture> spEmbedded = NiSourceTexture::CreateFromPixelData(spPixels, Prefs());
    // The pixel data is saved as a second object with its own class, so the type table now ends
    // with "NiPixelData" and holds two object entries to skip.
    const SavedFields kEmbedded = ReadSavedFields(SaveToBytes(spEmbedded), "NiPixelData", 2);
    EXPECT_EQ(kEmbedded.m_ucExternal, 0);
    EXPECT_EQ(kEmbedded.m_uiNameLength, 0u) << "no name is the empty string";
    EXPECT_EQ(kEmbedded.m_uiPixelLink, 1u) << "the pixel data follows the texture";
}

TEST_F(NiSourceTextureTest, RoundTripsComeBackEqual) {
    NiSourceTexture::SetUsePreloading(false);
    NiRefPtr<NiSourceTexture> spExternal =
        NiSourceTexture::Create("tex\\a.dds", Prefs(2, 1, 0), true);
    spExternal->SetStatic(false);
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(4, 4, NiPixelFormat::PALA8, 0);
    FillPattern(spPixels, 4);
    spPixels->SetPalette(MakePalette(256));
    NiRefPtr<NiSourceTexture> spEmbedded = NiSourceTexture::CreateFromPixelData(spPixels, Prefs());
    spEmbedded->SetName("embedded");
    // Equality is tested from both sides, since a comparison that looked at fewer fields in one
    // direction would pass a single check. The pair covers a texture that names a file and one
    // that carries paletted pixels.
    for (NiSourceTexture* pkTexture : {spExternal.operator->(), spEmbedded.operator->()}) {
        NiRefPtr<NiObject> spLoaded = RoundTrip(pkTexture);
        ASSERT_TRUE(spLoaded);
        EXPECT_TRUE(pkTexture->IsEqual(spLoaded));
        EXPECT_TRUE(spLoaded->IsEqual(pkTexture));
    }
    // Each variant below differs from spExternal in one creation argument. Create returns a static
    // texture, so the flag is cleared again every time; otherwise it could be what makes the two
    // unequal.
    NiRefPtr<NiSourceTexture> spOther = NiSourceTexture::Create("tex\\b.dds", Prefs(2, 1, 0), true);
    spOther->SetStatic(false);
    EXPECT_FALSE(spOther->IsEqual(spExternal)) << "file name";
    spOther = NiSourceTexture::Create("tex\\a.dds", Prefs(2, 1, 1), true);
    spOther->SetStatic(false);
    EXPECT_FALSE(spOther->IsEqual(spExternal)) << "mipmap";
    spOther = NiSourceTexture::Create("tex\\a.dds", Prefs(2, 1, 0), false);
    spOther->SetStatic(false);
    EXPECT_FALSE(spOther->IsEqual(spExternal)) << "load direct";
    EXPECT_FALSE(spEmbedded->IsEqual(spExternal));
}

TEST_F(NiSourceTextureTest, OldFilesAreReadInTheirOwnLayout) {
    NiSourceTexture::SetUsePreloading(false);
    // One row per file version and layout, with the fields written on one side and the values
    // expected after loading on the other.
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiVersion;
        SourceTextureFields m_kFields;
        bool m_bPixelData;
        const char* m_pcFileName;
        Prefs m_kPrefs;
        bool m_bLoadDirect;
    };
    // Only the layout and the load-direct byte are set here. The file name and the 3 and 2
    // expected in the preferences come from the defaults of SourceTextureFields.
    SourceTextureFields kExternal;
    kExternal.m_uiLayout = 5;
    kExternal.m_ucLoadDirect = 1;
    SourceTextureFields kEmbedded = kExternal;
    kEmbedded.m_ucExternal = 0;
    kEmbedded.m_pcFileName = nullptr;
    kEmbedded.m_uiPixelData = 1;
    // Embedded, yet with no pixel object linked: the load must still succeed and leave the texture
    // without pixel data.
    SourceTextureFields kEmbeddedNone = kEmbedded;
    kEmbeddedNone.m_uiPixelData = NULL_LINK;
    const Case akCases[] = {
        {"4.2.2.0 external: layout 5 becomes 6", NiStreamVersion(4, 2, 2, 0), kExternal, false,
         "tex\\stone.dds", Prefs(6, 3, 2), false},
        {"5.0.0.1 keeps layout 5", NiStreamVersion(5, 0, 0, 1), kExternal, false, "tex\\stone.dds",
         Prefs(5, 3, 2), false},
        {"10.0.1.3 embedded", NiStreamVersion(10, 0, 1, 3), kEmbedded, true, nullptr,
         Prefs(5, 3, 2), false},
        {"10.0.1.3 embedded without pixels", NiStreamVersion(10, 0, 1, 3), kEmbeddedNone, false,
         nullptr, Prefs(5, 3, 2), false},
        {"10.0.1.4 embedded", NiStreamVersion(10, 0, 1, 4), kEmbedded, true, nullptr,
         Prefs(5, 3, 2), false},
        {"10.1.0.102 has no load-direct byte", NiStreamVersion(10, 1, 0, 102), kExternal, false,
         "tex\\stone.dds", Prefs(5, 3, 2), false},
        {"10.1.0.103 has it", NiStreamVersion(10, 1, 0, 103), kExternal, false, "tex\\stone.dds",
         Prefs(5, 3, 2), true},
    };
    for (const Case& kCase : akCases) {
        ImageSceneFile kFile(kCase.m_uiVersion, {"NiSourceTexture", "NiPixelData"});
        WriteSourceTexture(kFile, 0, kCase.m_kFields);
        // The scene declares two objects, so the second is written in every case, including those
        // where the texture does not link to it and must end up without pixels.
        WriteSmallPixelData(kFile, 1);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kCase.m_pcName << ": " << kStream.GetErrorText();
        NiSourceTexture* pkTexture = NiDynamicCast<NiSourceTexture>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkTexture) << kCase.m_pcName;
        EXPECT_EQ(pkTexture->GetSourcePixelData() != nullptr, kCase.m_bPixelData) << kCase.m_pcName;
        if (kCase.m_pcFileName) {
            EXPECT_STREQ(pkTexture->GetFileName(), kCase.m_pcFileName) << kCase.m_pcName;
        } else {
            EXPECT_EQ(pkTexture->GetFileName(), nullptr) << kCase.m_pcName;
        }
        EXPECT_EQ(pkTexture->GetFormatPreferences(), kCase.m_kPrefs) << kCase.m_pcName;
        EXPECT_EQ(pkTexture->GetLoadDirectToRendererHint(), kCase.m_bLoadDirect) << kCase.m_pcName;
        if (kCase.m_bPixelData) {
            // Looks at an actual pixel byte, so that a linked but unread pixel object would not
            // pass.
            EXPECT_EQ(pkTexture->GetSourcePixelData()->GetPixels()[3], 4);
        }
    }
}

TEST_F(NiSourceTextureTest, APixelDataLinkToAnotherClassFailsTheLoad) {
    ImageSceneFile kFile(V20, {"NiSourceTexture", "NiStringExtraData"});
    SourceTextureFields kFields;
    kFields.m_ucExternal = 0;
    kFields.m_pcFileName = nullptr;
    // Object 1 exists but is string extra data. The link is in range and only its class is wrong,
    // so the load has to check the type and not just the index.
    kFields.m_uiPixelData = 1;
    WriteSourceTexture(kFile, 0, kFields);
    kFile.BeginObject(1).Bytes().SizedText("text").SizedText("not pixels");
    NiObjectStream kStream;
    EXPECT_FALSE(kFile.Load(kStream));
}

// A scene file in a temporary folder (maps/scene.nif) naming textures, and the image files.
class TextureFolderTest : public NiSourceTextureTest {
protected:
    void SetUp() override {
        NiSourceTextureTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        m_kMaps = m_kFolder.PathOf("maps");
        ASSERT_TRUE(m_kFolder.MakeFolder("maps"));
        // The default path and the palette creator are static settings shared with other tests.
        // The current values are kept here so that TearDown can put them back, and the path is
        // copied because it is about to be replaced.
        m_kDefaultPath = NiSearchPath::GetDefaultPath();
        // Streams share their textures through a palette the program installs.
        m_pfnCreator = NiObjectStream::GetTexturePaletteCreator();
        NiObjectStream::SetTexturePaletteCreator(SharingPalette::Create);
    }
    void TearDown() override {
        NiObjectStream::SetTexturePaletteCreator(m_pfnCreator);
        NiSearchPath::SetDefaultPath(m_kDefaultPath.c_str());
        NiSourceTextureTest::TearDown();
    }

    // The content is not a real image. The lookup tests need the file to exist, and nothing in
    // them decodes it.
    bool WriteImage(const std::string& kRelative) {
        return m_kFolder.WriteFile(kRelative, "image bytes");
    }

    // Writes the scene and loads it by its path into kStream.
    bool LoadScene(NiObjectStream& kStream, ImageSceneFile& kFile,
                   const std::vector<std::uint32_t>& kTop, const char* pcScene = "maps/scene.nif") {
        // kBytes refers to data held by kFile, and kTop lists the objects the stream will return,
        // in that order. Pointer and size are passed together because the bytes can contain zeros,
        // which would end a plain C string early.
        const ByteBuilder& kBytes = kFile.Finish(kTop);
        if (!m_kFolder.WriteFile(pcScene, std::string(reinterpret_cast<const char*>(kBytes.Data()),
                                                      kBytes.Size()))) {
            return false;
        }
        // Loading by path matters: the stream takes the scene's folder from it, and that folder is
        // part of the paths tried for each texture.
        return kStream.Load(m_kFolder.PathOf(pcScene).c_str());
    }

    TempFolder m_kFolder;
    // Full path of the scene folder without a trailing slash; tests add the separator when they
    // build expected paths.
    std::string m_kMaps;
    NiObjectStream::TexturePaletteCreator m_pfnCreator = nullptr;
    std::string m_kDefaultPath;
};

TEST_F(TextureFolderTest, CandidatePathsAreTriedInOrderThenTheFirstThatExistsIsTaken) {
    NiSourceTexture::SetUsePreloading(false);
    // The slash is needed because the default path is put directly in front of the file name, as
    // the last candidate shows.
    const std::string kDefault = m_kFolder.PathOf("default") + "/";
    NiSearchPath::SetDefaultPath(kDefault.c_str());
    // The order is the rule under test: the stored name, its bare file name, the scene's folder
    // with each of these, then the default folder with the bare name. m_iTaken indexes this list.
    const std::vector<std::string> kCandidates = {"tex\\stone.dds", "stone.dds",
                                                  m_kMaps + "/tex\\stone.dds",
                                                  m_kMaps + "/stone.dds", kDefault + "stone.dds"};

    struct Case {
        const char* m_pcName;
        std::vector<const char*> m_kFiles;
        int m_iTaken; // the candidate taken, -1: none
    };
    // The rows depend on their order. Files written for one row stay in the folder for the next,
    // so "none exists" must come first and each later row adds a file that ranks higher than those
    // already there.
    const Case akCases[] = {
        {"none exists", {}, -1},
        {"only the default directory", {"default/stone.dds"}, 4},
        {"next to the scene before the default", {"default/stone.dds", "maps/stone.dds"}, 3},
        {"the scene's folder with the name's own folder",
         {"maps/stone.dds", "maps/tex/stone.dds"},
         2},
    };
    for (const Case& kCase : akCases) {
        for (const char* pcFile : kCase.m_kFiles) {
            ASSERT_TRUE(WriteImage(pcFile));
        }
        ImageSceneFile kFile(V20, {"NiSourceTexture"});
        WriteSourceTexture(kFile, 0, SourceTextureFields());
        NiRefPtr<RecordingPalette> spPalette = new RecordingPalette;
        NiObjectStream kStream;
        kStream.SetTexturePalette(spPalette);
        ASSERT_TRUE(LoadScene(kStream, kFile, {0})) << kCase.m_pcName;
        NiSourceTexture* pkTexture = NiDynamicCast<NiSourceTexture>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkTexture);
        // All five paths are asked for even when an image exists on disk, so the palette is
        // searched completely before the file system is consulted.
        EXPECT_EQ(spPalette->m_kAsked, kCandidates) << kCase.m_pcName;
        // The texture being read goes along with each question as the one to leave out of the
        // search.
        EXPECT_EQ(spPalette->m_kSkipped, std::vector<NiTexture*>(5, pkTexture));
        EXPECT_STREQ(pkTexture->GetFileName(), "tex\\stone.dds");
        if (kCase.m_iTaken < 0) {
            // When nothing is found the stored name remains the platform path, and the texture is
            // not entered in the palette.
            EXPECT_STREQ(pkTexture->GetPlatformFilename(), "tex\\stone.dds") << kCase.m_pcName;
            EXPECT_TRUE(spPalette->m_kSet.empty()) << kCase.m_pcName;
        } else {
            const std::string& kTaken = kCandidates[static_cast<std::size_t>(kCase.m_iTaken)];
            EXPECT_EQ(std::string(pkTexture->GetPlatformFilename()), kTaken) << kCase.m_pcName;
            // The texture is entered once, under the path that was taken and not under the stored
            // name, so another scene that resolves to the same file can find it.
            EXPECT_EQ(spPalette->m_kSet, std::vector<std::string>{kTaken}) << kCase.m_pcName;
            ASSERT_EQ(spPalette->m_kSetTextures.size(), 1u);
            EXPECT_EQ(spPalette->m_kSetTextures[0], pkTexture);
        }
    }
}

TEST_F(TextureFolderTest, APaletteHitStandsInForTheTextureBeingRead) {
    NiSourceTexture::SetUsePreloading(false);
    NiRefPtr<NiSourceTexture> spKnown = NiSourceTexture::Create("known.dds", Prefs(), false);
    NiRefPtr<RecordingPalette> spPalette = new RecordingPalette;
    // The answer is for the third candidate and no such file is on disk, so a hit in the palette
    // needs no image file. The questions stop after three of the five.
    spPalette->m_kAnswers.push_back({m_kMaps + "/tex\\stone.dds", spKnown});

    ImageSceneFile kFile(V20, {"NiSourceTexture"});
    WriteSourceTexture(kFile, 0, SourceTextureFields());
    NiObjectStream kStream;
    kStream.SetTexturePalette(spPalette);
    ASSERT_TRUE(LoadScene(kStream, kFile, {0}));
    EXPECT_EQ(kStream.GetObjectAt(0), spKnown);
    EXPECT_EQ(spPalette->m_kAsked.size(), 3u) << "the walk stops at the hit";
    // The texture found is not entered again, under this path or any other.
    EXPECT_TRUE(spPalette->m_kSet.empty());
    EXPECT_STREQ(spKnown->GetPlatformFilename(), "known.dds") << "the texture found is untouched";
}

TEST_F(TextureFolderTest, EmbeddedPixelsWithANameAreSharedByThatName) {
    NiSourceTexture::SetUsePreloading(false);
    SourceTextureFields kFields;
    kFields.m_ucExternal = 0;
    kFields.m_pcFileName = "tex\\inside.dds";
    kFields.m_uiPixelData = 1;

    // The first load has no answer prepared, so the texture read is kept and entered. The second
    // gets one by hand and must yield the known texture instead.
    NiRefPtr<RecordingPalette> spPalette = new RecordingPalette;
    {
        ImageSceneFile kFile(V20, {"NiSourceTexture", "NiPixelData"});
        WriteSourceTexture(kFile, 0, kFields);
        WriteSmallPixelData(kFile, 1);
        NiObjectStream kStream;
        kStream.SetTexturePalette(spPalette);
        ASSERT_TRUE(LoadScene(kStream, kFile, {0}));
        // With the pixels in the scene itself there is no file to look for, so the stored name is
        // the single key and no folder is put in front of it.
        EXPECT_EQ(spPalette->m_kAsked, std::vector<std::string>{"tex\\inside.dds"});
        EXPECT_EQ(spPalette->m_kSet, std::vector<std::string>{"tex\\inside.dds"});
    }
    NiRefPtr<NiSourceTexture> spKnown = NiSourceTexture::Create("known.dds", Prefs(), false);
    spPalette->m_kAnswers.push_back({"tex\\inside.dds", spKnown});
    ImageSceneFile kFile(V20, {"NiSourceTexture", "NiPixelData"});
    WriteSourceTexture(kFile, 0, kFields);
    WriteSmallPixelData(kFile, 1);
    NiObjectStream kStream;
    kStream.SetTexturePalette(spPalette);
    ASSERT_TRUE(LoadScene(kStream, kFile, {0}));
    EXPECT_EQ(kStream.GetObjectAt(0), spKnown);
    // The replaced texture had a link to pixel object 1. That link must not be applied to the
    // texture that took its place.
    EXPECT_EQ(spKnown->GetSourcePixelData(), nullptr) << "the stand-in keeps its own links";
}

TEST_F(TextureFolderTest, ATextureNamedTwiceInOneFileIsLoadedOnce) {
    NiSourceTexture::SetUsePreloading(true);
    NiRefPtr<TextureRenderer> spRenderer = new TextureRenderer;
    ASSERT_TRUE(WriteImage("maps/tex/stone.dds"));
    ASSERT_TRUE(WriteImage("maps/tex/other.dds"));

    // 0: stone; 1: stone again, with extra data 2; 3: other, with extra data 4.
    ImageSceneFile kFile(V20, {"NiSourceTexture", "NiSourceTexture", "NiStringExtraData",
                               "NiSourceTexture", "NiStringExtraData"});
    WriteSourceTexture(kFile, 0, SourceTextureFields());
    SourceTextureFields kSecond;
    // The duplicate carries a link of its own on purpose. If its links were skipped rather than
    // consumed, the next texture would pick up object 2 and show "duplicate's" instead of
    // "other's".
    kSecond.m_kExtraData = {2};
    WriteSourceTexture(kFile, 1, kSecond);
    kFile.BeginObject(2).Bytes().SizedText("duplicate's").SizedText("dup");
    SourceTextureFields kOther;
    kOther.m_pcFileName = "tex\\other.dds";
    kOther.m_kExtraData = {4};
    WriteSourceTexture(kFile, 3, kOther);
    kFile.BeginObject(4).Bytes().SizedText("other's").SizedText("mine");

    NiObjectStream kStream;
    // No palette is set on this stream, so it uses the one from the creator installed in SetUp.
    // Objects 0, 1 and 3 are top-level and come back at positions 0, 1 and 2.
    ASSERT_TRUE(LoadScene(kStream, kFile, {0, 1, 3})) << kStream.GetErrorText();
    NiSourceTexture* pkStone = NiDynamicCast<NiSourceTexture>(kStream.GetObjectAt(0));
    NiSourceTexture* pkOther = NiDynamicCast<NiSourceTexture>(kStream.GetObjectAt(2));
    ASSERT_TRUE(pkStone && pkOther);
    EXPECT_EQ(kStream.GetObjectAt(1), pkStone);
    EXPECT_NE(pkOther, pkStone);
    EXPECT_EQ(std::string(pkStone->GetPlatformFilename()), m_kMaps + "/tex\\stone.dds");
    // The duplicate's own links stay its own, and the links after it stay in step.
    EXPECT_EQ(pkStone->GetExtraDataSize(), 0u);
    ASSERT_EQ(pkOther->GetExtraDataSize(), 1u);
    EXPECT_STREQ(pkOther->GetExtraDataAt(0)->GetName(), "other's");
    // Renderer data is made once per texture kept, under the stream lock.
    EXPECT_EQ(spRenderer->CallsOf("CreateSourceTextureRendererData"),
              (std::vector<const void*>{pkStone, pkOther}));
    EXPECT_EQ(spRenderer->m_kStreamLockHeld, (std::vector<bool>{true, true}));
}

TEST_F(TextureFolderTest, ATextureNamedInTwoFilesIsLoadedOnceThroughASharedPalette) {
    NiSourceTexture::SetUsePreloading(false);
    ASSERT_TRUE(WriteImage("maps/tex/stone.dds"));
    // Calling the creator directly gives a palette that belongs to no single stream, so both loads
    // can use it.
    NiRefPtr<NiTexturePalette> spShared = NiObjectStream::GetTexturePaletteCreator()(false);
    ASSERT_TRUE(spShared);

    // Holds the first texture after its stream is gone. That keeps it in the live texture list for
    // the later search and rules out a match by a reused address.
    NiRefPtr<NiObject> spFirst;
    for (const char* pcScene : {"maps/first.nif", "maps/second.nif"}) {
        ImageSceneFile kFile(V20, {"NiSourceTexture"});
        WriteSourceTexture(kFile, 0, SourceTextureFields());
        NiObjectStream kStream;
        kStream.SetTexturePalette(spShared);
        // Every scene lies in the same maps folder, so each resolves its texture to the same full
        // path, which is what the sharing depends on.
        ASSERT_TRUE(LoadScene(kStream, kFile, {0}, pcScene));
        if (!spFirst) {
            spFirst = kStream.GetObjectAt(0);
        } else {
            EXPECT_EQ(kStream.GetObjectAt(0), spFirst);
        }
    }
    ASSERT_TRUE(spFirst);

    // A stream of its own shares through the live texture list when its palette searches it.
    ImageSceneFile kFile(V20, {"NiSourceTexture"});
    WriteSourceTexture(kFile, 0, SourceTextureFields());
    NiObjectStream kSearching;
    ASSERT_TRUE(kSearching.GetTexturePalette());
    // Must be set before loading, because the palette is searched while the textures are read.
    kSearching.GetTexturePalette()->SetSearchGlobalList(true);
    ASSERT_TRUE(LoadScene(kSearching, kFile, {0}, "maps/third.nif"));
    EXPECT_EQ(kSearching.GetObjectAt(0), spFirst);

    NiObjectStream kPlain;
    EXPECT_FALSE(kPlain.GetTexturePalette()->GetSearchGlobalList()) << "streams search no list";
}

TEST_F(TextureFolderTest, PixelDataIsReadFromTheFileOnRequest) {
    NiSourceTexture::SetUsePreloading(false);
    // A converter of the test's own: its reader keeps the last image it read.
    const NiRefPtr<NiImageConverter> spBefore = NiImageConverter::GetInstance();
    NiImageConverter::SetImageConverter(new NiImageConverter);
    NiRefPtr<NiPixelData> spStored = new NiPixelData(4, 2, NiPixelFormat::RGBA32);
    FillPattern(spStored, 5);
    {
        // A saved stream holding one pixel data object serves as the image file. The inner scope
        // ends the stream before the file is read back.
        NiObjectStream kStream;
        kStream.InsertObject(spStored);
        ASSERT_TRUE(kStream.Save(m_kFolder.PathOf("image.nif").c_str()));
    }
    NiRefPtr<NiSourceTexture> spTexture =
        NiSourceTexture::Create(m_kFolder.PathOf("image.nif").c_str(), Prefs(), false);
    spTexture->LoadPixelDataFromFile();
    ASSERT_TRUE(spTexture->GetSourcePixelData());
    EXPECT_TRUE(spTexture->GetSourcePixelData()->IsEqual(spStored));
    EXPECT_EQ(spTexture->GetWidth(), 4u);

    // Pixel data in memory is kept; a texture without a file or with a missing one gets none.
    NiPixelData* pkRead = spTexture->GetSourcePixelData();
    spTexture->LoadPixelDataFromFile();
    EXPECT_EQ(spTexture->GetSourcePixelData(), pkRead);
    spTexture->DestroyAppPixelData();
    EXPECT_EQ(spTexture->GetSourcePixelData(), nullptr);
    NiRefPtr<NiSourceTexture> spMissing =
        NiSourceTexture::Create(m_kFolder.PathOf("missing.nif").c_str(), Prefs(), false);
    spMissing->LoadPixelDataFromFile();
    EXPECT_EQ(spMissing->GetSourcePixelData(), nullptr);
    // Made with new rather than Create, so it has no file name at all; the request then does
    // nothing instead of failing.
    NiRefPtr<NiSourceTexture> spUnnamed = new NiSourceTexture;
    spUnnamed->LoadPixelDataFromFile();
    EXPECT_EQ(spUnnamed->GetSourcePixelData(), nullptr);
    NiImageConverter::SetImageConverter(spBefore);
}

TEST_F(NiSourceTextureTest, DebugStringsAndClonesOfTextures) {
    NiSourceTexture::SetUsePreloading(false);
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(4, 4, NiPixelFormat::PAL8);
    spPixels->SetPalette(MakePalette(256));
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(spPixels, Prefs());
    const std::vector<std::string> kLines = DebugLines(spTexture);
    // Guards the index below: size() is unsigned, so with fewer than two lines the subtraction
    // would wrap around.
    ASSERT_GE(kLines.size(), 2u);
    // The base class heading comes before the derived one, and being the last two lines they show
    // that neither class adds details under its heading here.
    EXPECT_EQ(kLines[kLines.size() - 2], "--- NiTexture ---");
    EXPECT_EQ(kLines.back(), "--- NiSourceTexture ---");

    // Clones share the texture, and with it its pixel data and palette.
    NiRefPtr<NiObject> spClone = spTexture->Clone();
    // Clone hands back the same object with one more reference, so a change made through the clone
    // also shows in the original.
    EXPECT_EQ(spClone, spTexture);
    EXPECT_EQ(NiDynamicCast<NiSourceTexture>(spClone)->GetSourcePixelData()->GetPalette(),
              spPixels->GetPalette());
}

} // namespace
