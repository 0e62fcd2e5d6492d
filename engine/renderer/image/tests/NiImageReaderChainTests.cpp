// The TGA, SGI, DDS and BMP readers the full image converter is made with: found by extension
// in any letter case, and their images converted onward. Every reader, the engine core's too,
// serves one file at a time under its lock, while readers of different kinds run in parallel.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/image/NiImageFileReader.h"
#include "engine/core/image/NiNifPixelDataReader.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPngImageReader.h"
#include "engine/core/image/tests/ImageTestSupport.h"
#include "engine/core/object/NiCriticalSection.h"
#include "engine/core/object/NiFile.h"
#include "engine/renderer/image/NiBMPImageReader.h"
#include "engine/renderer/image/NiDDSImageReader.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/renderer/image/NiSGIImageReader.h"
#include "engine/renderer/image/NiTGAImageReader.h"
#include "engine/startup/tests/CoreLibraryTest.h"
#include "platform/system/CriticalSection.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/PngWriter.h"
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
    // Only the DDS reader takes ".dds"; a TGA's bytes under that name are refused, and the log
    // says why.
    EngineLogCapture kLog;
    ASSERT_TRUE(kLog.IsValid());
    const std::string kPath = Put("wrong.dds", SmallTga());
    EXPECT_FALSE(NiPixelDataPtr(m_spConverter->ReadImageFile(kPath.c_str(), nullptr)));
    EXPECT_NE(kLog.TakeNew().find("Image file \"" + kPath +
                                  "\" not read: the reader refused it: the file does not start "
                                  "with \"DDS \"."),
              std::string::npos);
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

// Watches the reads of several threads: how many are under way at once, counted from a read's
// first file access to its return, and whether every file access happened under the reader's
// lock. A read's first access waits, up to a limit, for another read to start too or to end,
// so that two reads that may overlap do.
class ReadWatch {
public:
    explicit ReadWatch(std::chrono::milliseconds kPatience) : m_kPatience(kPatience) {}

    // Start: a read's first file access.
    void Start() {
        std::unique_lock<std::mutex> kHold(m_kMutex);
        m_iUnderWay++;
        m_iMostUnderWay = std::max(m_iMostUnderWay, m_iUnderWay);
        m_kChanged.notify_all();
        m_kChanged.wait_for(kHold, m_kPatience, [this] { return m_iUnderWay > 1 || m_iEnded > 0; });
    }

    // End: a read returned (started or not), having touched the file from access number
    //   uiFirst to uiLast.
    void End(bool bStarted, std::uint64_t uiFirst, std::uint64_t uiLast) {
        const std::lock_guard<std::mutex> kHold(m_kMutex);
        m_iUnderWay -= bStarted ? 1 : 0;
        m_iEnded++;
        if (bStarted) {
            m_kSpans.push_back({uiFirst, uiLast});
        }
        m_kChanged.notify_all();
    }

    // NextAccess: the number of a file access, counted across every read of the watch.
    std::uint64_t NextAccess() {
        const std::lock_guard<std::mutex> kHold(m_kMutex);
        return ++m_uiAccesses;
    }

    // AccessesInterleaved
    //   Whether the file accesses of two reads came between each other. The accesses are
    //   numbered while they happen, under the reader's lock when it is held, so reads that hold
    //   it throughout never interleave, however late each thread reports its end.
    bool AccessesInterleaved() {
        const std::lock_guard<std::mutex> kHold(m_kMutex);
        for (std::size_t ui = 0; ui < m_kSpans.size(); ui++) {
            for (std::size_t uj = ui + 1; uj < m_kSpans.size(); uj++) {
                if (m_kSpans[ui].first < m_kSpans[uj].second &&
                    m_kSpans[uj].first < m_kSpans[ui].second) {
                    return true;
                }
            }
        }
        return false;
    }

    void NoteUnlockedAccess() {
        const std::lock_guard<std::mutex> kHold(m_kMutex);
        m_iUnlockedAccesses++;
    }

    int GetMostUnderWay() {
        const std::lock_guard<std::mutex> kHold(m_kMutex);
        return m_iMostUnderWay;
    }
    int GetUnlockedAccesses() {
        const std::lock_guard<std::mutex> kHold(m_kMutex);
        return m_iUnlockedAccesses;
    }

private:
    const std::chrono::milliseconds m_kPatience;
    std::mutex m_kMutex;
    std::condition_variable m_kChanged;
    int m_iUnderWay = 0;
    int m_iMostUnderWay = 0;
    int m_iEnded = 0;
    int m_iUnlockedAccesses = 0;
    std::uint64_t m_uiAccesses = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_kSpans;
};

// A file that tells the watch about every read the reader makes of it, through whichever read
// function (raw or swapping) the reader installs.
class WatchedFile : public NiFile {
public:
    WatchedFile(const std::string& kPath, const NiCriticalSection& kReaderLock, ReadWatch& kWatch)
        : NiFile(kPath.c_str(), NiFile::READ_ONLY), m_kReaderLock(kReaderLock), m_kWatch(kWatch) {
        Wrap();
    }

    void SetEndianSwap(bool bDoSwap) override {
        NiFile::SetEndianSwap(bDoSwap);
        Wrap();
    }

    bool HasStarted() const { return m_bStarted; }
    std::uint64_t GetFirstAccess() const { return m_uiFirstAccess; }
    std::uint64_t GetLastAccess() const { return m_uiLastAccess; }

private:
    void Wrap() {
        if (m_pfnRead != &WatchedRead) {
            m_pfnInner = m_pfnRead;
            m_pfnRead = &WatchedRead;
        }
    }

    static std::uint32_t WatchedRead(NiBinaryStream* pkStream, void* pvBuffer,
                                     std::uint32_t uiBytes, const std::uint32_t* puiSizes,
                                     std::uint32_t uiSizes) {
        WatchedFile* pkFile = static_cast<WatchedFile*>(pkStream);
        if (pkFile->m_kReaderLock.GetOwningThreadId() != GetCurrentThreadId()) {
            pkFile->m_kWatch.NoteUnlockedAccess();
        }
        pkFile->m_uiLastAccess = pkFile->m_kWatch.NextAccess();
        if (!pkFile->m_bStarted) {
            pkFile->m_bStarted = true;
            pkFile->m_uiFirstAccess = pkFile->m_uiLastAccess;
            pkFile->m_kWatch.Start();
        }
        return pkFile->m_pfnInner(pkStream, pvBuffer, uiBytes, puiSizes, uiSizes);
    }

    const NiCriticalSection& m_kReaderLock;
    ReadWatch& m_kWatch;
    ReadFunction m_pfnInner = nullptr;
    bool m_bStarted = false;
    std::uint64_t m_uiFirstAccess = 0;
    std::uint64_t m_uiLastAccess = 0;
};

// A reader whose lock the watched file can look at.
template <class Reader>
class WatchableReader : public Reader {
public:
    const NiCriticalSection& GetLock() const { return this->m_kReadCriticalSection; }
};

// One reader of each kind with a file it reads.
struct ReaderUnderTest {
    const char* m_pcName;
    std::unique_ptr<NiImageFileReader> m_spReader;
    const NiCriticalSection* m_pkLock;
    std::string m_kBytes;
};

template <class Reader>
ReaderUnderTest MakeReader(const char* pcName, std::string kBytes) {
    auto spReader = std::make_unique<WatchableReader<Reader>>();
    const NiCriticalSection* pkLock = &spReader->GetLock();
    return {pcName, std::move(spReader), pkLock, std::move(kBytes)};
}

std::vector<ReaderUnderTest> EveryReader() {
    const std::vector<std::uint8_t> kNif =
        SaveToBytes(NiPixelDataPtr(new NiPixelData(4, 2, F::RGB24)));
    PngWriteOptions kPng;
    kPng.width = 2;
    kPng.height = 1;
    kPng.colorType = 2;
    kPng.rows = {{1, 2, 3, 4, 5, 6}};
    std::string kPngBytes;
    WritePng(kPng, kPngBytes);
    BmpWriteOptions kBmp;
    kBmp.width = 1;
    kBmp.height = 1;
    kBmp.rows = {{1, 2, 3}};
    SgiWriteOptions kSgi;
    kSgi.width = 1;
    kSgi.height = 1;
    kSgi.channels = 3;
    kSgi.samples = {1, 2, 3};
    DdsWriteOptions kDds;
    kDds.width = 2;
    kDds.height = 2;
    kDds.pixelFormatFlags = NiDDSImageReader::PF_RGB;
    kDds.bitCount = 32;
    kDds.masks[0] = 0xFF0000;
    kDds.masks[1] = 0xFF00;
    kDds.masks[2] = 0xFF;
    kDds.data.assign(16, 7);

    std::vector<ReaderUnderTest> kReaders;
    kReaders.push_back(
        MakeReader<NiNifPixelDataReader>("NIF", std::string(kNif.begin(), kNif.end())));
    kReaders.push_back(MakeReader<NiPngImageReader>("PNG", kPngBytes));
    kReaders.push_back(MakeReader<NiTGAImageReader>("TGA", SmallTga()));
    kReaders.push_back(MakeReader<NiBMPImageReader>("BMP", WriteBmp(kBmp)));
    kReaders.push_back(MakeReader<NiSGIImageReader>("SGI", WriteSgi(kSgi)));
    kReaders.push_back(MakeReader<NiDDSImageReader>("DDS", WriteDds(kDds)));
    return kReaders;
}

class ImageReaderLockTest : public CoreLibraryTest {
protected:
    void SetUp() override {
        CoreLibraryTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
    }

    std::string Put(const std::string& kName, const std::string& kBytes) {
        EXPECT_TRUE(m_kFolder.WriteFile(kName, kBytes));
        return m_kFolder.PathOf(kName);
    }

    // ReadOnThreads
    //   Runs each read on a thread of its own at once and waits for all; whether each gave its
    //   image (or header).
    static std::vector<bool> ReadOnThreads(const std::vector<std::function<bool()>>& kReads) {
        std::vector<char> kResults(kReads.size(), 0);
        std::vector<std::thread> kThreads;
        for (std::size_t ui = 0; ui < kReads.size(); ui++) {
            kThreads.emplace_back([&, ui] { kResults[ui] = kReads[ui]() ? 1 : 0; });
        }
        for (std::thread& kThread : kThreads) {
            kThread.join();
        }
        return std::vector<bool>(kResults.begin(), kResults.end());
    }

    // ReadFileWatched / ReadHeaderWatched
    //   One read of the file through a watched file; whether it gave its image (or header).
    static bool ReadFileWatched(ReaderUnderTest& kReader, const std::string& kPath,
                                ReadWatch& kWatch) {
        WatchedFile kFile(kPath, *kReader.m_pkLock, kWatch);
        // The scene-file reader's image lives until that reader's next read: a caller that
        // reads beside other threads takes its reference before giving the reader back.
        NiPixelDataPtr spData;
        {
            const NiImageFileReader::ReadLock kHold(*kReader.m_spReader);
            spData = kReader.m_spReader->ReadFile(kFile, nullptr);
        }
        kWatch.End(kFile.HasStarted(), kFile.GetFirstAccess(), kFile.GetLastAccess());
        return spData != nullptr;
    }
    static bool ReadHeaderWatched(ReaderUnderTest& kReader, const std::string& kPath,
                                  ReadWatch& kWatch) {
        WatchedFile kFile(kPath, *kReader.m_pkLock, kWatch);
        std::uint32_t uiWidth = 0;
        std::uint32_t uiHeight = 0;
        NiPixelFormat kFormat;
        bool bMipmap = false;
        std::uint32_t uiFaces = 0;
        const bool bRead =
            kReader.m_spReader->ReadHeader(kFile, uiWidth, uiHeight, kFormat, bMipmap, uiFaces);
        kWatch.End(kFile.HasStarted(), kFile.GetFirstAccess(), kFile.GetLastAccess());
        return bRead;
    }

    TempFolder m_kFolder;
};

TEST_F(ImageReaderLockTest, OneReaderServesOneThreadAtATime) {
    std::vector<ReaderUnderTest> kReaders = EveryReader();
    for (ReaderUnderTest& kReader : kReaders) {
        SCOPED_TRACE(kReader.m_pcName);
        const std::string kPath = Put(std::string("one.") + kReader.m_pcName, kReader.m_kBytes);
        // The first read to touch the file waits a while for the other to start: it cannot
        // while the first holds the reader.
        ReadWatch kWatch(std::chrono::milliseconds(150));
        const std::vector<bool> kRead = ReadOnThreads({
            [&] { return ReadFileWatched(kReader, kPath, kWatch); },
            [&] { return ReadHeaderWatched(kReader, kPath, kWatch); },
        });
        EXPECT_TRUE(kRead[0]);
        EXPECT_TRUE(kRead[1]);
        EXPECT_FALSE(kWatch.AccessesInterleaved()) << "two reads ran in one reader at once";
        EXPECT_EQ(kWatch.GetUnlockedAccesses(), 0) << "the file was read outside the lock";
    }
}

TEST_F(ImageReaderLockTest, ReadersOfDifferentKindsRunTogether) {
    std::vector<ReaderUnderTest> kReaders = EveryReader();
    for (std::size_t ui = 0; ui < kReaders.size(); ui++) {
        ReaderUnderTest& kFirst = kReaders[ui];
        ReaderUnderTest& kSecond = kReaders[(ui + 1) % kReaders.size()];
        SCOPED_TRACE(std::string(kFirst.m_pcName) + " with " + kSecond.m_pcName);
        const std::string kFirstPath =
            Put(std::string("first.") + kFirst.m_pcName, kFirst.m_kBytes);
        const std::string kSecondPath =
            Put(std::string("second.") + kSecond.m_pcName, kSecond.m_kBytes);
        // Each read waits at its first access until the other has started too.
        ReadWatch kWatch(std::chrono::seconds(20));
        const std::vector<bool> kRead = ReadOnThreads({
            [&] { return ReadFileWatched(kFirst, kFirstPath, kWatch); },
            [&] { return ReadFileWatched(kSecond, kSecondPath, kWatch); },
        });
        EXPECT_TRUE(kRead[0]);
        EXPECT_TRUE(kRead[1]);
        EXPECT_EQ(kWatch.GetMostUnderWay(), 2) << "the readers did not overlap";
        EXPECT_EQ(kWatch.GetUnlockedAccesses(), 0);
    }
}

TEST_F(ImageReaderLockTest, AReaderTakesItsLockAgainOnTheSameThread) {
    // A read on a thread that already holds the reader (as the converter does to ask for the
    // reason afterwards) goes through.
    std::vector<ReaderUnderTest> kReaders = EveryReader();
    for (ReaderUnderTest& kReader : kReaders) {
        SCOPED_TRACE(kReader.m_pcName);
        const std::string kPath = Put(std::string("again.") + kReader.m_pcName, kReader.m_kBytes);
        const NiImageFileReader::ReadLock kHold(*kReader.m_spReader);
        NiFile kFile(kPath.c_str(), NiFile::READ_ONLY);
        EXPECT_TRUE(NiPixelDataPtr(kReader.m_spReader->ReadFile(kFile, nullptr)));
        EXPECT_EQ(kReader.m_pkLock->GetLockCount(), 1u);
        EXPECT_STREQ(kReader.m_spReader->GetLastError(), "");
    }
}

} // namespace
