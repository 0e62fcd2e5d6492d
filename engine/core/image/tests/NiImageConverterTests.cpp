/*
 * Tests how the image converter reads pixel data from scene files, reports files it cannot read,
 * and copies pixel data between objects. Most tests save objects to a temporary folder, read them
 * back through a converter owned by the fixture, and compare the contents. That converter's reader
 * keeps its last scene loaded, which is why reference counts and the order of teardown matter
 * here. The copying tests work in memory and check whether the destination is filled in place or a
 * new object comes back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiNifPixelDataReader.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/image/tests/ImageTestSupport.h"
#include "engine/core/object/NiFile.h"
#include "testkit/DebugOutputCapture.h"
#include "testkit/TempFolder.h"

namespace {

using F = NiPixelFormat;

// A converter of the test's own, so that what its reader's stream keeps goes with it.
class NiImageConverterTest : public ImageTest {
protected:
    // The base fixture goes first because it starts the core library the converter runs on.
    void SetUp() override {
        ImageTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        m_spConverter = new NiImageConverter;
    }
    void TearDown() override {
        // The reader's stream may still hold the last object read. The converter has to go before
        // the base fixture checks for objects left over.
        m_spConverter = nullptr;
        ImageTest::TearDown();
    }

    // Saves the objects as one scene file and answers its path.
    std::string SaveScene(const char* pcName, const std::vector<NiObject*>& kObjects) {
        NiObjectStream kStream;
        for (NiObject* pkObject : kObjects) {
            kStream.InsertObject(pkObject);
        }
        const std::string kPath = m_kFolder.PathOf(pcName);
        // ASSERT_TRUE works only in functions returning void, so a failed save is recorded here
        // and the path is still returned.
        EXPECT_TRUE(kStream.Save(kPath.c_str()));
        return kPath;
    }

    TempFolder m_kFolder;
    NiRefPtr<NiImageConverter> m_spConverter;
};

// The extension must match as a whole, with its dot, in either case. A null extension is refused.
// No fixture is used, since only the name is examined.
TEST(NiNifPixelDataReaderTest, ReadsOnlyNifExtensions) {
    NiNifPixelDataReader kReader;
    EXPECT_TRUE(kReader.CanRead(".nif"));
    EXPECT_TRUE(kReader.CanRead(".NIF"));
    EXPECT_FALSE(kReader.CanRead("nif"));
    EXPECT_FALSE(kReader.CanRead(".nifx"));
    EXPECT_FALSE(kReader.CanRead(".tga"));
    EXPECT_FALSE(kReader.CanRead(nullptr));
}

TEST_F(NiImageConverterTest, TheCoreStartUpInstallsABaseConverter) {
    ASSERT_TRUE(NiImageConverter::GetInstance());
    // Holding a reference keeps the installed converter alive while another takes its place, so
    // that it can be put back at the end.
    NiRefPtr<NiImageConverter> spBefore = NiImageConverter::GetInstance();
    NiImageConverter::SetImageConverter(m_spConverter);
    EXPECT_EQ(NiImageConverter::GetInstance(), m_spConverter);
    // One reference is the fixture's, the other belongs to the converter setting. Restoring the
    // old converter brings the count back to 1.
    EXPECT_EQ(m_spConverter->GetRefCount(), 2u) << "the current converter is held";
    NiImageConverter::SetImageConverter(spBefore);
    EXPECT_EQ(m_spConverter->GetRefCount(), 1u);
}

TEST_F(NiImageConverterTest, ANifHoldingOnePixelDataIsAnImage) {
    // A level count of 0 gives a mipmap chain, not an image without levels: the information read
    // back below reports mipmapping, along with the six faces asked for here.
    NiRefPtr<NiPixelData> spStored = new NiPixelData(16, 4, F::PALA8, 0, 6);
    FillPattern(spStored, 2);
    spStored->SetPalette(MakePalette(256));
    const std::string kPath = SaveScene("image.nif", {spStored});

    NiRefPtr<NiPixelData> spRead = m_spConverter->ReadImageFile(kPath.c_str(), nullptr);
    ASSERT_TRUE(spRead);
    EXPECT_TRUE(spRead->IsEqual(spStored));
    EXPECT_EQ(spRead->GetRefCount(), 2u) << "the reader's stream keeps it until the next read";

    NiPixelFormat kFormat;
    bool bMipmap = false;
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    std::uint32_t uiFaces = 0;
    // Reading the information goes through the same reader and replaces what its stream holds, so
    // spRead is left as the only owner.
    ASSERT_TRUE(m_spConverter->ReadImageFileInfo(kPath.c_str(), kFormat, bMipmap, uiWidth, uiHeight,
                                                 uiFaces));
    EXPECT_EQ(kFormat, F::PALA8);
    EXPECT_TRUE(bMipmap);
    EXPECT_EQ(uiWidth, 16u);
    EXPECT_EQ(uiHeight, 4u);
    EXPECT_EQ(uiFaces, 6u);
    EXPECT_EQ(spRead->GetRefCount(), 1u) << "the next read dropped it";

    // One level is no mipmap.
    NiRefPtr<NiPixelData> spFlat = new NiPixelData(2, 2, F::RGB24, 1);
    // The upper-case extension also shows that the converter finds its reader whatever the case.
    const std::string kFlat = SaveScene("flat.NIF", {spFlat});
    // bMipmap is still true from the read before, so the false expected below proves that the call
    // writes it.
    ASSERT_TRUE(m_spConverter->ReadImageFileInfo(kFlat.c_str(), kFormat, bMipmap, uiWidth, uiHeight,
                                                 uiFaces));
    EXPECT_FALSE(bMipmap);
    EXPECT_EQ(kFormat, F::RGB24);
}

TEST_F(NiImageConverterTest, EverythingElseIsNoImage) {
    // No a.dds is written by this test; the source texture serves only as an object that is not
    // pixel data.
    NiSourceTexture::SetUsePreloading(false);
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(2, 2, F::RGB24);
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create("a.dds", {}, false);
    struct Case {
        const char* m_pcName;
        std::string m_kPath;
    };
    ASSERT_TRUE(m_kFolder.WriteFile("garbage.nif", "not a scene file at all"));
    const std::string kPixels = SaveScene("pixels.nif", {spPixels});
    const std::string kTga = m_kFolder.PathOf("pixels.tga");
    // The file exists, so its refusal cannot be put down to a missing file.
    ASSERT_TRUE(m_kFolder.WriteFile("pixels.tga", "tga"));
    const Case akCases[] = {
        {"a tga file", kTga},
        {"a source texture", SaveScene("texture.nif", {spTexture})},
        {"two pixel data", SaveScene("two.nif", {spPixels, spPixels})},
        {"no objects", SaveScene("none.nif", {})},
        {"not a scene file", m_kFolder.PathOf("garbage.nif")},
        {"a missing file", m_kFolder.PathOf("missing.nif")},
        {"no extension", m_kFolder.PathOf("pixels")},
    };
    // Each case goes through both entry points, as a file that yields no pixels must yield no
    // information either.
    for (const Case& kCase : akCases) {
        EXPECT_EQ(m_spConverter->ReadImageFile(kCase.m_kPath.c_str(), nullptr), nullptr)
            << kCase.m_pcName;
        NiPixelFormat kFormat;
        bool bMipmap = false;
        // The sevens are markers: a failed call has to leave the width as the caller set it.
        std::uint32_t uiWidth = 7;
        std::uint32_t uiHeight = 7;
        std::uint32_t uiFaces = 7;
        EXPECT_FALSE(m_spConverter->ReadImageFileInfo(kCase.m_kPath.c_str(), kFormat, bMipmap,
                                                      uiWidth, uiHeight, uiFaces))
            << kCase.m_pcName;
        EXPECT_EQ(uiWidth, 7u) << kCase.m_pcName;
    }
    // A null path is answered with null, like a file that cannot be read.
    EXPECT_EQ(m_spConverter->ReadImageFile(nullptr, nullptr), nullptr);
    // The same pixels under a name the reader takes are read.
    EXPECT_NE(m_spConverter->ReadImageFile(kPixels.c_str(), nullptr), nullptr);
}

TEST_F(NiImageConverterTest, AFileNotReadIsLoggedWithItsCause) {
    EngineLogCapture kLog;
    ASSERT_TRUE(kLog.IsValid());
    // Discards the opening banner, so that the later calls return only what the reads log.
    kLog.TakeNew();
    NiSourceTexture::SetUsePreloading(false);
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(2, 2, F::RGB24);
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create("a.dds", {}, false);
    ASSERT_TRUE(m_kFolder.WriteFile("garbage.nif", "not a scene file at all"));
    // The folder is lower case on disk while the path below says SUB, which gives the path mapping
    // a real name to find.
    ASSERT_TRUE(m_kFolder.MakeFolder("sub"));
    // This file is never written. The message expected for it names the extension, so the
    // extension is judged before the file is opened.
    const std::string kTga = m_kFolder.PathOf("pixels.tga");
    // The path as the game names it, and where the path mapping looks for it.
    const std::string kMissing = m_kFolder.Path() + "\\SUB\\Missing.nif";
    // The mapped path takes the folder's case from the disk but keeps the file name as given,
    // there being no such file to match. The log line has to show both paths.
    const std::string kMapped = m_kFolder.PathOf("sub/Missing.nif");
    const std::string kGarbage = m_kFolder.PathOf("garbage.nif");
    // Inserting the same object twice yields two top-level entries, as the message expected below
    // counts them.
    const std::string kTwo = SaveScene("two.nif", {spPixels, spPixels});
    const std::string kTexture = SaveScene("texture.nif", {spTexture});
    struct Case {
        const char* m_pcName;
        std::string m_kPath;
        std::string m_kLine;
    };
    const Case akCases[] = {
        {"no reader takes the extension", kTga,
         "Image file \"" + kTga + "\" not read: no image reader takes the extension \".tga\"."},
        {"the file does not open", kMissing,
         "Image file \"" + kMissing + "\" not read: cannot open \"" + kMapped + "\"."},
        {"not a scene file", kGarbage,
         "Image file \"" + kGarbage +
             "\" not read: the reader refused it: not a scene file: Not a NIF file."},
        {"two objects", kTwo,
         "Image file \"" + kTwo +
             "\" not read: the reader refused it: the scene file holds 2 top-level objects, not "
             "one."},
        {"not pixel data", kTexture,
         "Image file \"" + kTexture +
             "\" not read: the reader refused it: the scene file's object is not pixel data."},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        EXPECT_EQ(m_spConverter->ReadImageFile(kCase.m_kPath.c_str(), nullptr), nullptr);
        // Searching for the line, not comparing the whole text, leaves room for whatever else the
        // log writes around it. Each TakeNew also empties the backlog, so the information read
        // below must log the cause by itself.
        EXPECT_NE(kLog.TakeNew().find(kCase.m_kLine), std::string::npos) << kCase.m_kLine;
        NiPixelFormat kFormat;
        bool bMipmap = false;
        std::uint32_t uiWidth = 0;
        std::uint32_t uiHeight = 0;
        std::uint32_t uiFaces = 0;
        EXPECT_FALSE(m_spConverter->ReadImageFileInfo(kCase.m_kPath.c_str(), kFormat, bMipmap,
                                                      uiWidth, uiHeight, uiFaces));
        EXPECT_NE(kLog.TakeNew().find(kCase.m_kLine), std::string::npos) << kCase.m_kLine;
    }
    // A file that is read leaves nothing in the log.
    const std::string kGood = SaveScene("good.nif", {spPixels});
    EXPECT_NE(m_spConverter->ReadImageFile(kGood.c_str(), nullptr), nullptr);
    // The last pass of the loop took everything logged so far, so the empty text covers both the
    // save and the read of the good file.
    EXPECT_EQ(kLog.TakeNew(), "");
}

TEST_F(NiImageConverterTest, WithoutAnEngineLogTheCauseGoesToTheDebuggerOutput) {
    // A negative slot means that no log is attached to the channel, which is the condition this
    // test depends on.
    ASSERT_LT(NiLogManager::GetChannelLog(NiLogManager::ENGINE_LOG), 0);
    const std::string kMissing = m_kFolder.PathOf("missing.nif");
    DebugOutputCapture kOutput;
    EXPECT_EQ(m_spConverter->ReadImageFile(kMissing.c_str(), nullptr), nullptr);
    // The whole output is compared, so the message must appear exactly once and end in a newline.
    // Both paths are the same because the mapping has nothing to change here.
    EXPECT_EQ(kOutput.Text(),
              "Image file \"" + kMissing + "\" not read: cannot open \"" + kMissing + "\".\n");
}

TEST_F(NiImageConverterTest, TheBaseConverterConvertsOnlyToTheSameFormat) {
    EXPECT_TRUE(m_spConverter->CanConvertPixelData(F::RGBA32, F::RGBA32));
    EXPECT_FALSE(m_spConverter->CanConvertPixelData(F::RGBA32, F::BGRA32));

    NiRefPtr<NiPixelData> spSource = new NiPixelData(8, 8, F::PAL8, 0);
    FillPattern(spSource, 6);
    spSource->SetPalette(MakePalette(256));
    // A format the converter cannot produce gives null, and no copy in the source's own format.
    EXPECT_EQ(m_spConverter->ConvertPixelData(*spSource, F::RGBA32, nullptr, false), nullptr);
    // With the source passed as its own destination and the last argument true, the source itself
    // comes back and no copy is made.
    EXPECT_EQ(m_spConverter->ConvertPixelData(*spSource, F::PAL8, spSource, true), spSource);

    // No destination, or one that does not fit: a new copy.
    NiRefPtr<NiPixelData> spTooDeep = new NiPixelData(8, 8, F::PAL8, 5);
    // The palette of two entries is a marker: the check after the loop shows that a destination
    // turned down is not written to. An 8x8 image halves through 8, 4, 2 and 1, four levels, so
    // the five asked for here are more than the source can fill.
    spTooDeep->SetPalette(MakePalette(2));
    NiRefPtr<NiPixelData> spOtherSize = new NiPixelData(4, 8, F::PAL8, 1);
    NiRefPtr<NiPixelData> spOtherFormat = new NiPixelData(8, 8, F::PALA8, 1);
    // The cast gives the list's elements one common type; a bare nullptr would stop the loop's
    // type from being deduced.
    for (NiPixelData* pkDest : {static_cast<NiPixelData*>(nullptr), spTooDeep.operator->(),
                                spOtherSize.operator->(), spOtherFormat.operator->()}) {
        // The result is a new object that nobody else owns, so the smart pointer frees it at the
        // end of each pass.
        NiRefPtr<NiPixelData> spCopy =
            m_spConverter->ConvertPixelData(*spSource, F::PAL8, pkDest, false);
        ASSERT_TRUE(spCopy);
        EXPECT_NE(spCopy, spSource);
        EXPECT_NE(spCopy, pkDest);
        EXPECT_TRUE(spCopy->IsEqual(spSource));
    }
    EXPECT_EQ(spTooDeep->GetPalette()->GetNumEntries(), 2u) << "left alone";
}

TEST_F(NiImageConverterTest, AFittingDestinationReceivesTheLevelsAndThePalette) {
    NiRefPtr<NiPixelData> spSource = new NiPixelData(8, 8, F::PAL8, 0);
    FillPattern(spSource, 6);
    spSource->SetPalette(MakePalette(256));

    // A destination may have fewer levels than the source's four, or as many. This one has no
    // palette yet and must be given one.
    NiRefPtr<NiPixelData> spWithout = new NiPixelData(8, 8, F::PAL8, 2);
    NiRefPtr<NiPixelData> spWith = new NiPixelData(8, 8, F::PAL8, 4);
    // Sixteen entries without alpha differ from the source's palette in both count and flag, so
    // equality below requires both to be taken over.
    spWith->SetPalette(MakePalette(16, false));
    NiPalette* pkOwnPalette = spWith->GetPalette();
    for (NiPixelData* pkDest : {spWithout.operator->(), spWith.operator->()}) {
        // The revision must move when the pixels are overwritten in place, since the object's
        // address stays the same and cannot show the change.
        const std::uint32_t uiRevision = pkDest->GetRevisionID();
        NiPixelData* pkResult = m_spConverter->ConvertPixelData(*spSource, F::PAL8, pkDest, false);
        ASSERT_EQ(pkResult, pkDest);
        EXPECT_NE(pkDest->GetRevisionID(), uiRevision);
        // Runs over the destination's levels, so the two-level one is compared at 8x8 and 4x4
        // only.
        for (std::uint32_t ui = 0; ui < pkDest->GetMipmapLevels(); ui++) {
            // The bytes are put into vectors so that contents are compared, not addresses.
            EXPECT_EQ(
                std::vector<std::uint8_t>(pkDest->GetPixels(ui),
                                          pkDest->GetPixels(ui) + pkDest->GetSizeInBytes(ui)),
                std::vector<std::uint8_t>(spSource->GetPixels(ui),
                                          spSource->GetPixels(ui) + spSource->GetSizeInBytes(ui)))
                << ui;
        }
        ASSERT_TRUE(pkDest->GetPalette());
        // The destination gets a palette of its own with equal contents; sharing the source's
        // would let a later change to one image show in the other.
        EXPECT_NE(pkDest->GetPalette(), spSource->GetPalette());
        EXPECT_TRUE(pkDest->GetPalette()->IsEqual(spSource->GetPalette()));
    }
    EXPECT_EQ(spWith->GetPalette(), pkOwnPalette) << "an existing palette takes the contents";
}

} // namespace
