/*
 * Checks how the converter picks a reader for an image file, what it logs when none succeeds, and
 * how it joins several files into one mipmapped image. A small reader for a made-up format is
 * added under chosen extensions and counts its calls in a log that the test keeps, so the tests
 * can tell which reader was asked and in which order. The fixture writes files of that format into
 * a temporary folder, and the converter reads them back by path. The later fixture adds one such
 * reader up front for the tests that load one file per level.
 */
#include <gtest/gtest.h>

#include <strings.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/image/NiNifPixelDataReader.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiBinaryStream.h"
#include "engine/core/object/NiFile.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/image/tests/ConverterTestSupport.h"
#include "testkit/ByteBuilder.h"
#include "testkit/TempFolder.h"

namespace {

using F = NiPixelFormat;

// What the test readers did, shared with the test after the converter owns them.
struct ReaderLog {
    int m_iHeaders = 0;
    int m_iFiles = 0;
    int m_iDeleted = 0;
    NiPixelData* m_pkLastReuse = nullptr;
};

// A reader of a test format: u32 width, u32 height, u32 faces, u8 fill byte, u8 palettised.
// The image is RGB24 (or PAL8 with a palette whose entries are all the fill byte), every byte
// the fill byte. A refusing reader takes the extension but refuses every file; each refusal
// says why.
class TestReader : public NiImageFileReader {
public:
    TestReader(const char* pcExtension, bool bAccept, ReaderLog& kLog)
        : m_kExtension(pcExtension), m_bAccept(bAccept), m_kLog(kLog) {}
    // Counting deletions here means that the log has to be alive whenever the reader is destroyed.
    ~TestReader() override { m_kLog.m_iDeleted++; }

    // The extension is passed with its dot, and case is ignored. The null test comes first because
    // strcasecmp needs two real strings.
    bool CanRead(const char* pcExtension) const override {
        return pcExtension && strcasecmp(pcExtension, m_kExtension.c_str()) == 0;
    }

    // The call is counted before the file is looked at, so refusals count too. The reuse image is
    // only noted, never filled: a successful read returns a newly made image.
    NiPixelData* ReadFile(NiFile& kFile, NiPixelData* pkOptionalDest) override {
        m_kLog.m_iFiles++;
        m_kLog.m_pkLastReuse = pkOptionalDest;
        Header kHeader;
        if (!Accept(kFile, kHeader)) {
            return nullptr;
        }
        NiPixelData* pkData =
            MakeImage(kHeader.m_uiWidth, kHeader.m_uiHeight,
                      kHeader.m_bPalette ? F::PAL8 : F::RGB24, {}, kHeader.m_uiFaces);
        // Each face is filled separately through its own pointer, with the size of level 0 of one
        // face.
        for (std::uint32_t uiFace = 0; uiFace < pkData->GetFaces(); uiFace++) {
            std::uint8_t* puc = pkData->GetPixels(0, uiFace);
            std::fill(puc, puc + pkData->GetSizeInBytes(0), kHeader.m_ucFill);
        }
        if (kHeader.m_bPalette) {
            // With all 256 entries equal, any index shows the fill colour, and entry 0 is enough
            // to tell which file a palette came from.
            const std::vector<NiPalette::PaletteEntry> kEntries(
                256, NiPalette::PaletteEntry{kHeader.m_ucFill, kHeader.m_ucFill, kHeader.m_ucFill,
                                             kHeader.m_ucFill});
            pkData->SetPalette(new NiPalette(false, 256, kEntries.data()));
        }
        return pkData;
    }

    // Runs the same checks as ReadFile but makes no image. The output arguments are written after
    // the file is accepted, so a refusal leaves the caller's values as they were.
    bool ReadHeader(NiFile& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                    NiPixelFormat& kFormat, bool& bMipmap, std::uint32_t& uiFaces) override {
        m_kLog.m_iHeaders++;
        Header kHeader;
        if (!Accept(kFile, kHeader)) {
            return false;
        }
        uiWidth = kHeader.m_uiWidth;
        uiHeight = kHeader.m_uiHeight;
        kFormat = kHeader.m_bPalette ? F::PAL8 : F::RGB24;
        bMipmap = false;
        uiFaces = kHeader.m_uiFaces;
        return true;
    }

private:
    struct Header {
        std::uint32_t m_uiWidth = 0;
        std::uint32_t m_uiHeight = 0;
        std::uint32_t m_uiFaces = 0;
        std::uint8_t m_ucFill = 0;
        bool m_bPalette = false;
    };

    // Shared by both read methods, so they refuse the same files for the same reasons. The old
    // error is cleared first, so that a reason left by an earlier reader cannot be taken for this
    // one. On refusal the result of SetLastError is passed on as the false answer.
    bool Accept(NiFile& kFile, Header& kHeader) {
        ClearLastError();
        if (!m_bAccept) {
            return SetLastError("the %s test reader refuses every file", m_kExtension.c_str());
        }
        if (!ReadFields(kFile, kHeader)) {
            return SetLastError("not a test image");
        }
        return true;
    }

    // Takes 4 + 4 + 4 + 1 + 1 = 14 bytes in the order WriteImage puts them. The chain stops at the
    // first field that cannot be read, so a short file fails.
    static bool ReadFields(NiFile& kFile, Header& kHeader) {
        std::uint8_t ucPalette = 0;
        const bool bRead = NiStreamLoadBinary(kFile, kHeader.m_uiWidth) &&
                           NiStreamLoadBinary(kFile, kHeader.m_uiHeight) &&
                           NiStreamLoadBinary(kFile, kHeader.m_uiFaces) &&
                           NiStreamLoadBinary(kFile, kHeader.m_ucFill) &&
                           NiStreamLoadBinary(kFile, ucPalette);
        kHeader.m_bPalette = ucPalette != 0;
        // The limits keep stray bytes from asking for a huge image: at most 64 x 64 pixels and six
        // faces. kHeader may be partly filled when this answers false, so it is used only after a
        // success.
        return bRead && kHeader.m_uiWidth <= 64 && kHeader.m_uiHeight <= 64 &&
               kHeader.m_uiFaces >= 1 && kHeader.m_uiFaces <= 6;
    }

    std::string m_kExtension;
    bool m_bAccept;
    ReaderLog& m_kLog;
};

class NiFullImageConverterReadTest : public ConverterTest {
protected:
    // The base fixture is set up before anything of this one is used. A fatal failure here makes
    // the framework skip the test body, so no test runs without a folder.
    void SetUp() override {
        ConverterTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
    }

    // Writes a test-format file and answers its path.
    std::string WriteImage(const std::string& kName, std::uint32_t uiWidth, std::uint32_t uiHeight,
                           std::uint8_t ucFill, std::uint32_t uiFaces = 1, bool bPalette = false) {
        ByteBuilder kBytes;
        kBytes.U32(uiWidth).U32(uiHeight).U32(uiFaces).U8(ucFill).U8(bPalette ? 1 : 0);
        // EXPECT is used because the fatal form returns without a value and cannot stand in a
        // function that returns a string. The length is passed explicitly since the data contains
        // zero bytes.
        EXPECT_TRUE(m_kFolder.WriteFile(
            kName, std::string_view(reinterpret_cast<const char*>(kBytes.Data()), kBytes.Size())));
        return m_kFolder.PathOf(kName);
    }

    // A later call puts its reader ahead of those added before, so the order of these calls in a
    // test decides who is asked first.
    void AddReader(const char* pcExtension, bool bAccept, ReaderLog& kLog) {
        m_spConverter->AddReader(std::make_unique<TestReader>(pcExtension, bAccept, kLog));
    }

    TempFolder m_kFolder;
    // The logs of the readers a test adds; they outlive the converter.
    ReaderLog m_kFirst;
    ReaderLog m_kSecond;
};

// Besides the order of the built-in readers, this takes a real file through the first one: an
// image is saved as an object stream and must come back equal.
TEST_F(NiFullImageConverterReadTest, TheListHoldsTheFiveReadersInSearchOrder) {
    NiFullImageConverter::ReaderList& kReaders = m_spConverter->GetReaderList();
    ASSERT_EQ(kReaders.GetSize(), 5u);
    const char* apcExtensions[] = {".nif", ".tga", ".sgi", ".dds", ".bmp"};
    NiFullImageConverter::ReaderList::Position kPos = kReaders.GetHeadPos();
    for (const char* pcExtension : apcExtensions) {
        // GetNext returns the reader at the position and moves the position on, so the loop pairs
        // each reader with the extension of the same rank. The size check above keeps it from
        // running past the end.
        NiImageFileReader* pkReader = kReaders.GetNext(kPos);
        ASSERT_TRUE(pkReader);
        EXPECT_TRUE(pkReader->CanRead(pcExtension)) << pcExtension;
    }

    NiPixelDataPtr spStored = MakeImage(4, 2, F::RGBA32, {{1, 2, 3, 4}});
    NiObjectStream kStream;
    kStream.InsertObject(spStored);
    const std::string kPath = m_kFolder.PathOf("image.nif");
    ASSERT_TRUE(kStream.Save(kPath.c_str()));

    NiPixelDataPtr spRead = m_spConverter->ReadImageFile(kPath.c_str(), nullptr);
    ASSERT_TRUE(spRead);
    EXPECT_TRUE(spRead->IsEqual(spStored));
    NiPixelFormat kFormat;
    // Starts as true so that the false expected below must have been written by the call.
    bool bMipmap = true;
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    std::uint32_t uiFaces = 0;
    EXPECT_TRUE(m_spConverter->ReadImageFileInfo(kPath.c_str(), kFormat, bMipmap, uiWidth, uiHeight,
                                                 uiFaces));
    EXPECT_EQ(kFormat, F::RGBA32);
    EXPECT_FALSE(bMipmap);
    EXPECT_EQ(uiWidth, 4u);
    EXPECT_EQ(uiHeight, 2u);
    EXPECT_EQ(uiFaces, 1u);
}

// The inner block ends the life of the local converter before the deletion counts are read. Both
// readers claim .tga and both would accept the file, so only their order decides which one is
// called.
TEST_F(NiFullImageConverterReadTest, AddedReadersAreAskedFirstAndDeletedWithTheConverter) {
    {
        NiFullImageConverterPtr spConverter = new NiFullImageConverter;
        spConverter->AddReader(std::make_unique<TestReader>(".tga", true, m_kFirst));
        spConverter->AddReader(std::make_unique<TestReader>(".tga", true, m_kSecond));
        EXPECT_EQ(spConverter->GetReaderList().GetSize(), 7u);
        // A null reader is ignored and the list stays at 5 + 2 = 7, so walking it never meets an
        // empty entry.
        spConverter->AddReader(nullptr);
        EXPECT_EQ(spConverter->GetReaderList().GetSize(), 7u);

        const std::string kPath = WriteImage("a.tga", 2, 2, 7);
        NiPixelDataPtr spRead = spConverter->ReadImageFile(kPath.c_str(), nullptr);
        ASSERT_TRUE(spRead);
        EXPECT_EQ(m_kSecond.m_iFiles, 1) << "the reader added last is asked first";
        EXPECT_EQ(m_kFirst.m_iFiles, 0);
    }
    EXPECT_EQ(m_kFirst.m_iDeleted, 1);
    EXPECT_EQ(m_kSecond.m_iDeleted, 1);
}

TEST_F(NiFullImageConverterReadTest, ExtensionsInCapitalsReachTheirReader) {
    AddReader(".tga", true, m_kFirst);
    AddReader(".bmp", true, m_kSecond);
    const std::string kPath = WriteImage("PICTURE.TGA", 3, 1, 9);
    NiPixelDataPtr spRead = m_spConverter->ReadImageFile(kPath.c_str(), nullptr);
    ASSERT_TRUE(spRead);
    // A 3 x 1 RGB24 image has nine bytes, and the fill byte is also 9.
    EXPECT_EQ(LevelBytes(*spRead), Bytes(9, 9));
    EXPECT_EQ(m_kFirst.m_iFiles, 1);
    EXPECT_EQ(m_kSecond.m_iFiles, 0);
}

TEST_F(NiFullImageConverterReadTest, ARefusedFileGoesOnToTheNextReaderOfItsExtension) {
    AddReader(".tga", true, m_kFirst);
    // Added last, so the refusing reader is asked first and its refusal must pass the file on to
    // the accepting one.
    AddReader(".tga", false, m_kSecond);
    const std::string kPath = WriteImage("b.tga", 2, 1, 3);

    NiPixelDataPtr spReuse = new NiPixelData(2, 1, F::RGB24);
    NiPixelDataPtr spRead = m_spConverter->ReadImageFile(kPath.c_str(), spReuse);
    ASSERT_TRUE(spRead);
    EXPECT_EQ(m_kSecond.m_iFiles, 1);
    EXPECT_EQ(m_kFirst.m_iFiles, 1);
    // The refusing reader was offered the same image before, so it has to survive a failed attempt
    // for the next reader.
    EXPECT_EQ(m_kFirst.m_pkLastReuse, spReuse) << "the reuse image is handed on";

    NiPixelFormat kFormat;
    bool bMipmap = true;
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    std::uint32_t uiFaces = 0;
    // The header query follows the same search as the full read: one refusal, then one success,
    // each counted once.
    EXPECT_TRUE(m_spConverter->ReadImageFileInfo(kPath.c_str(), kFormat, bMipmap, uiWidth, uiHeight,
                                                 uiFaces));
    EXPECT_EQ(m_kSecond.m_iHeaders, 1);
    EXPECT_EQ(m_kFirst.m_iHeaders, 1);
    EXPECT_EQ(kFormat, F::RGB24);
    EXPECT_EQ(uiWidth, 2u);
    EXPECT_EQ(uiHeight, 1u);
    EXPECT_EQ(uiFaces, 1u);
    EXPECT_FALSE(bMipmap);
}

// The bytes of c.dds are a valid test image that the .tga reader would accept. It must not be
// called all the same, because readers are chosen by extension and not by content.
TEST_F(NiFullImageConverterReadTest, AFileOnlyOtherExtensionsWouldTakeIsNotRead) {
    AddReader(".tga", true, m_kFirst);
    AddReader(".dds", false, m_kSecond);
    const std::string kPath = WriteImage("c.dds", 2, 2, 1);
    EXPECT_FALSE(m_spConverter->ReadImageFile(kPath.c_str(), nullptr));
    EXPECT_EQ(m_kSecond.m_iFiles, 1);
    EXPECT_EQ(m_kFirst.m_iFiles, 0);
    // Being readable here is a weaker promise than being read: the same path has just failed in
    // ReadImageFile, so callers still have to check for a null image.
    EXPECT_TRUE(m_spConverter->CanReadImageFile(kPath.c_str()))
        << "a reader takes the extension and the file opens";

    const std::string kOther = WriteImage("d.png", 2, 2, 1);
    EXPECT_FALSE(m_spConverter->ReadImageFile(kOther.c_str(), nullptr));
    EXPECT_FALSE(m_spConverter->CanReadImageFile(kOther.c_str()));
    // A null name is answered with a failure in both calls, not passed on to the readers.
    EXPECT_FALSE(m_spConverter->ReadImageFile(nullptr, nullptr));
    EXPECT_FALSE(m_spConverter->CanReadImageFile(nullptr));
}

TEST_F(NiFullImageConverterReadTest, AFileThatDoesNotOpenEndsTheSearchAtOnce) {
    AddReader(".tga", true, m_kFirst);
    AddReader(".tga", true, m_kSecond);
    const std::string kPath = m_kFolder.PathOf("missing.tga");
    NiPixelFormat kFormat;
    bool bMipmap = false;
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    std::uint32_t uiFaces = 0;
    EXPECT_FALSE(m_spConverter->ReadImageFile(kPath.c_str(), nullptr));
    EXPECT_FALSE(m_spConverter->ReadImageFileInfo(kPath.c_str(), kFormat, bMipmap, uiWidth,
                                                  uiHeight, uiFaces));
    EXPECT_FALSE(m_spConverter->CanReadImageFile(kPath.c_str()));
    // Two willing readers are registered, so a sum of zero shows that the file is opened before
    // any reader is called and that a failed opening is not tried again for each of them.
    EXPECT_EQ(m_kFirst.m_iFiles + m_kFirst.m_iHeaders + m_kSecond.m_iFiles + m_kSecond.m_iHeaders,
              0);
}

TEST_F(NiFullImageConverterReadTest, LongNamesAreCutTo259Characters) {
    AddReader(".tga", true, m_kFirst);
    // A file whose whole path is 259 characters, named with 40 more after it.
    const std::string kFolder = m_kFolder.Path() + "/";
    // Guards the unsigned subtraction below, which would wrap for a very long folder name. The
    // folder part can be at most 248 characters here, which leaves at least seven for the run of
    // n.
    ASSERT_LT(kFolder.size() + 10, 259u);
    const std::string kName = std::string(259 - kFolder.size() - 4, 'n') + ".tga";
    const std::string kPath = WriteImage(kName, 1, 1, 5);
    ASSERT_EQ(kPath.size(), 259u);
    // This name has 299 characters and ends in x, so uncut it would have neither a known extension
    // nor a file. Cut to 259 it is exactly kPath again.
    const std::string kLonger = kPath + std::string(40, 'x');
    NiPixelDataPtr spRead = m_spConverter->ReadImageFile(kLonger.c_str(), nullptr);
    ASSERT_TRUE(spRead);
    EXPECT_EQ(LevelBytes(*spRead), Bytes(3, 5));
}

TEST_F(NiFullImageConverterReadTest, AFileNotReadIsLoggedWithItsCause) {
    EngineLogCapture kLog;
    ASSERT_TRUE(kLog.IsValid());
    // Drops what was logged before this point, so that later calls return only the lines of the
    // step under test.
    kLog.TakeNew();
    AddReader(".tst", true, m_kFirst);
    AddReader(".tst", false, m_kSecond);
    AddReader(".bad", false, m_kSecond);
    // The folder is created in lower case while the path below asks for IMAGES with backslashes,
    // so the logged path shows the result of the mapping.
    ASSERT_TRUE(m_kFolder.MakeFolder("images"));
    const std::string kPng = WriteImage("e.png", 1, 1, 1);
    // The path as the game names it, and where the path mapping looks for it.
    const std::string kMissing = m_kFolder.Path() + "\\IMAGES\\Missing.tst";
    const std::string kMapped = m_kFolder.PathOf("images/Missing.tst");
    const std::string kRefused = WriteImage("f.bad", 1, 1, 1);
    // The second .tst reader refuses, the first finds no test image: its reason is given.
    m_kFolder.WriteFile("g.tst", "x");
    const std::string kNotImage = m_kFolder.PathOf("g.tst");
    struct Case {
        const char* m_pcName;
        std::string m_kPath;
        std::string m_kLine;
    };
    // The lines differ by how far the search came: no reader for the extension, no open file, or a
    // reader that was asked and refused. The first case uses a file that exists, so its extension
    // is the only cause.
    const Case akCases[] = {
        {"no reader takes the extension", kPng,
         "Image file \"" + kPng + "\" not read: no image reader takes the extension \".png\"."},
        {"the file does not open", kMissing,
         "Image file \"" + kMissing + "\" not read: cannot open \"" + kMapped + "\"."},
        {"the reader refuses it", kRefused,
         "Image file \"" + kRefused +
             "\" not read: the reader refused it: the .bad test reader refuses every file."},
        {"every reader refuses it", kNotImage,
         "Image file \"" + kNotImage + "\" not read: the reader refused it: not a test image."},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        EXPECT_FALSE(m_spConverter->ReadImageFile(kCase.m_kPath.c_str(), nullptr));
        // The line is searched for within the new text, which may hold more around it. Taking the
        // text also empties it, so the header query below has to log the line again by itself.
        EXPECT_NE(kLog.TakeNew().find(kCase.m_kLine), std::string::npos) << kCase.m_kLine;
        NiPixelFormat kFormat;
        bool bMipmap = false;
        std::uint32_t uiWidth = 0;
        std::uint32_t uiHeight = 0;
        std::uint32_t uiFaces = 0;
        EXPECT_FALSE(m_spConverter->ReadImageFileInfo(kCase.m_kPath.c_str(), kFormat, bMipmap,
                                                      uiWidth, uiHeight, uiFaces));
        EXPECT_NE(kLog.TakeNew().find(kCase.m_kLine), std::string::npos) << kCase.m_kLine;
        // Asking whether a file can be read is not a read.
        m_spConverter->CanReadImageFile(kCase.m_kPath.c_str());
        EXPECT_EQ(kLog.TakeNew(), "");
    }
    // A file that is read leaves nothing in the log, even after a reader refused it.
    const std::string kGood = WriteImage("h.tst", 2, 2, 1);
    // The smart pointer takes the returned image and releases it at the end of the statement.
    EXPECT_TRUE(NiPixelDataPtr(m_spConverter->ReadImageFile(kGood.c_str(), nullptr)));
    EXPECT_EQ(kLog.TakeNew(), "");
}

// Each test starts with one accepting .tst reader, so a refusal of its files comes from
// ReadMipmapFiles or from a file that cannot be opened.
class NiFullImageConverterMipmapFilesTest : public NiFullImageConverterReadTest {
protected:
    void SetUp() override {
        NiFullImageConverterReadTest::SetUp();
        AddReader(".tst", true, m_kLog);
    }
    ReaderLog m_kLog;
};

// The size of each file must be half that of the one before, down to 1: 4 x 2, 2 x 1, 1 x 1. As
// RGB24 these are 24, 6 and 3 bytes, and the distinct fill bytes show which file ended up in which
// level.
TEST_F(NiFullImageConverterMipmapFilesTest, EachFileBecomesOneLevel) {
    const std::string akPaths[] = {WriteImage("l0.tst", 4, 2, 10), WriteImage("l1.tst", 2, 1, 20),
                                   WriteImage("l2.tst", 1, 1, 30)};
    // These pointers borrow from the strings in akPaths, which therefore have to stay unchanged
    // while the names are in use.
    const char* apcNames[] = {akPaths[0].c_str(), akPaths[1].c_str(), akPaths[2].c_str()};
    NiPixelDataPtr spImage = m_spConverter->ReadMipmapFiles(apcNames, 3, nullptr);
    ASSERT_TRUE(spImage);
    EXPECT_EQ(spImage->GetPixelFormat(), F::RGB24);
    ASSERT_EQ(spImage->GetMipmapLevels(), 3u);
    EXPECT_EQ(spImage->GetFaces(), 1u);
    EXPECT_EQ(LevelBytes(*spImage, 0), Bytes(24, 10));
    EXPECT_EQ(LevelBytes(*spImage, 1), Bytes(6, 20));
    EXPECT_EQ(LevelBytes(*spImage, 2), Bytes(3, 30));

    // A level 0 given by the caller is used in place of the first file's pixels.
    NiPixelDataPtr spLevel0 = MakeImage(4, 2, F::RGB24, {Bytes(24, 99)});
    // Only the first two names count here, so the image gets two levels. The first file holds 10,
    // so the 99 below can only come from the image passed in.
    spImage = m_spConverter->ReadMipmapFiles(apcNames, 2, spLevel0);
    ASSERT_TRUE(spImage);
    EXPECT_EQ(LevelBytes(*spImage, 0), Bytes(24, 99));
    EXPECT_EQ(LevelBytes(*spImage, 1), Bytes(6, 20));
    // One reference is the test's own pointer. A second would mean that the converter had kept the
    // image or built its result around it.
    EXPECT_EQ(spLevel0->GetRefCount(), 1u) << "the caller's level 0 is only borrowed";
}

// One image has one palette for all its levels. The files carry palettes of 4s and of 8s; the
// first is kept, and the index bytes of level 1 are copied as they are, not matched to the other
// palette.
TEST_F(NiFullImageConverterMipmapFilesTest, PalettisedImagesTakeTheFirstFilesPalette) {
    const std::string akPaths[] = {WriteImage("p0.tst", 2, 2, 4, 1, true),
                                   WriteImage("p1.tst", 1, 1, 8, 1, true)};
    const char* apcNames[] = {akPaths[0].c_str(), akPaths[1].c_str()};
    NiPixelDataPtr spImage = m_spConverter->ReadMipmapFiles(apcNames, 2, nullptr);
    ASSERT_TRUE(spImage);
    EXPECT_EQ(spImage->GetPixelFormat(), F::PAL8);
    ASSERT_TRUE(spImage->GetPalette());
    EXPECT_EQ(spImage->GetPalette()->GetEntries()[0].m_ucRed, 4);
    EXPECT_EQ(LevelBytes(*spImage, 1), Bytes(1, 8));
}

// One bad level gives a null image, not a shorter chain. The rows cover bad arguments, files that
// do not open, and files that read well but do not fit their level.
TEST_F(NiFullImageConverterMipmapFilesTest, AnyBadLevelRefusesTheImage) {
    const std::string kLevel0 = WriteImage("m0.tst", 4, 4, 1);
    const std::string kLevel1 = WriteImage("m1.tst", 2, 2, 2);
    const std::string kWrongSize = WriteImage("w1.tst", 2, 1, 2);
    const std::string kPalettised = WriteImage("q1.tst", 4, 3, 2, 1, true);
    const std::string kCube = WriteImage("c0.tst", 4, 4, 1, 6);
    const std::string kMissing = m_kFolder.PathOf("none.tst");
    struct Case {
        const char* m_pcName;
        // Holds borrowed pointers into the path strings above. Some rows have fewer names than
        // m_uiCount, so the call must refuse them before it reads past the end.
        std::vector<const char*> m_kNames;
        std::uint32_t m_uiCount;
    };
    const Case akCases[] = {
        {"no names", {nullptr}, 2},
        {"no count", {kLevel0.c_str()}, 0},
        {"too many levels", {kLevel0.c_str()}, 16},
        {"a missing name", {kLevel0.c_str(), nullptr}, 2},
        {"a missing file", {kLevel0.c_str(), kMissing.c_str()}, 2},
        {"a missing first file", {kMissing.c_str(), kLevel1.c_str()}, 2},
        {"a level of another size", {kLevel0.c_str(), kWrongSize.c_str()}, 2},
        // 4 x 3 PAL8 has the 12 bytes of a 2 x 2 RGB24 level, but not its format.
        {"a level of another format", {kLevel0.c_str(), kPalettised.c_str()}, 2},
        {"a cube map", {kCube.c_str(), kLevel1.c_str()}, 2},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        EXPECT_FALSE(
            m_spConverter->ReadMipmapFiles(kCase.m_kNames.data(), kCase.m_uiCount, nullptr));
    }
    // Here the array itself is null, unlike the first row, where the array exists and its first
    // name is null.
    EXPECT_FALSE(m_spConverter->ReadMipmapFiles(nullptr, 1, nullptr));
}

} // namespace
