/*
 * Drives NiFile through real files in a temporary folder and checks both what its calls return and
 * what reaches the disk. The fixture writes input and reads output through TempFolder, so results
 * are judged apart from NiFile's own buffer. Tests that check written contents usually close the
 * NiFile in an inner scope first, because its last buffered bytes go out when it is destroyed. The
 * final test swaps the process-wide open and access functions and has to put the defaults back
 * before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/NiFile.h"
#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"

namespace {

// Small on purpose: a few short reads or writes are enough to cross the buffer's end several
// times.
constexpr std::uint32_t BUFFER = 16;

// Makes test bytes that reveal a misplaced read. 13 is odd, so the bytes repeat only after 256
// positions, and within a shorter file no two are equal. The seed shifts the start: seeds 0, 1 and
// 2 begin with 1, 6 and 11, so swapped chunks differ too.
std::string Pattern(std::size_t uiSize, int iSeed = 0) {
    std::string kBytes(uiSize, '\0');
    for (std::size_t ui = 0; ui < uiSize; ui++) {
        kBytes[ui] = static_cast<char>((ui * 13 + static_cast<std::size_t>(iSeed) * 5 + 1) & 0xFF);
    }
    return kBytes;
}

class NiFileTest : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without its folder.
    void SetUp() override { ASSERT_TRUE(m_kFolder.IsValid()); }

    std::string PathOf(const char* pcName) const { return m_kFolder.PathOf(pcName); }

    // Reads what is on disk at this moment. Bytes still held in an open NiFile's buffer do not
    // show up, which the buffering tests rely on.
    std::string Contents(const char* pcName) const {
        std::string kBytes;
        m_kFolder.ReadFile(pcName, kBytes);
        return kBytes;
    }

    TempFolder m_kFolder;
};

// Sizes around the buffer's: smaller, equal, one more, and more than twice.
const std::uint32_t AROUND_BUFFER[] = {1, BUFFER - 1, BUFFER, BUFFER + 1, 2 * BUFFER + 3};

} // namespace

TEST_F(NiFileTest, ReadsOfEverySizeAroundTheBufferDeliverTheFile) {
    const std::string kFile = Pattern(200);
    ASSERT_TRUE(m_kFolder.WriteFile("in.bin", kFile));
    // Each case starts at a different place in the buffer: at its start, inside it, at its end.
    for (std::uint32_t uiFirst : {0u, 5u, BUFFER}) {
        for (std::uint32_t uiSize : AROUND_BUFFER) {
            SCOPED_TRACE("first " + std::to_string(uiFirst) + ", then " + std::to_string(uiSize));
            NiFile kFile2(PathOf("in.bin").c_str(), NiFile::READ_ONLY, BUFFER);
            ASSERT_TRUE(kFile2.IsGood());
            // The longest case takes 16 + 3 * 35 = 121 bytes of the 200, so every read here can be
            // met in full and a short count is an error.
            std::string kRead(uiFirst + 3 * uiSize, '\0');
            ASSERT_EQ(kFile2.Read(kRead.data(), uiFirst), uiFirst);
            std::uint32_t uiAt = uiFirst;
            for (int i = 0; i < 3; i++) {
                ASSERT_EQ(kFile2.Read(kRead.data() + uiAt, uiSize), uiSize);
                uiAt += uiSize;
            }
            EXPECT_EQ(kRead, kFile.substr(0, kRead.size()));
            // The count follows the caller's position, not how far the buffer has read ahead:
            // after 121 bytes it is 79.
            EXPECT_EQ(kFile2.GetRemainingBytes(), kFile.size() - kRead.size());
        }
    }
}

TEST_F(NiFileTest, ReadsStopAtTheEndOfTheFile) {
    ASSERT_TRUE(m_kFolder.WriteFile("in.bin", Pattern(40)));
    // 40 bytes arrive as five reads of 7 and one of 5, as 16, 16 and 8, or as a single short read
    // of 40. One more read then returns 0 and ends the loop.
    for (std::uint32_t uiSize : {7u, BUFFER, 64u}) {
        SCOPED_TRACE(uiSize);
        NiFile kFile(PathOf("in.bin").c_str(), NiFile::READ_ONLY, BUFFER);
        std::string kRead;
        std::string kChunk(uiSize, '\0');
        std::uint32_t uiGot = 0;
        while ((uiGot = kFile.Read(kChunk.data(), uiSize)) != 0) {
            // Only the first uiGot bytes are new. After a short read the rest of kChunk still
            // holds bytes of the read before.
            kRead.append(kChunk, 0, uiGot);
        }
        EXPECT_EQ(kRead, Pattern(40));
        EXPECT_EQ(kFile.GetRemainingBytes(), 0u);
        EXPECT_TRUE(kFile.IsGood()) << "the end is not a failure";
    }
}

TEST_F(NiFileTest, ABufferedReadTakesTheFileOneBufferAtATime) {
    // Bytes the buffer already holds come from it even when the file changes under it. The
    // buffer is a multiple of the runtime's block, so the runtime keeps none of its own.
    const std::uint32_t uiBuffer = 65536;
    ASSERT_TRUE(m_kFolder.WriteFile("in.bin", std::string(3 * uiBuffer, 'a')));
    NiFile kFile(PathOf("in.bin").c_str(), NiFile::READ_ONLY, uiBuffer);
    char c = 0;
    // Asking for one byte fills the whole buffer with 'a', which leaves 65535 of them to hand out
    // after the file is rewritten.
    ASSERT_EQ(kFile.Read(&c, 1), 1u);
    ASSERT_TRUE(m_kFolder.WriteFile("in.bin", std::string(3 * uiBuffer, 'b')));
    std::string kRead(uiBuffer, '\0');
    ASSERT_EQ(kFile.Read(kRead.data(), uiBuffer), uiBuffer);
    // The 65535 bytes still buffered come first, and only the last byte needs a refill, which sees
    // the new contents.
    EXPECT_EQ(kRead, std::string(uiBuffer - 1, 'a') + "b");
}

TEST_F(NiFileTest, WritesOfEverySizeAroundTheBufferReachTheFile) {
    for (std::uint32_t uiFirst : {0u, 5u, BUFFER}) {
        for (std::uint32_t uiSize : AROUND_BUFFER) {
            SCOPED_TRACE("first " + std::to_string(uiFirst) + ", then " + std::to_string(uiSize));
            std::string kExpected = Pattern(uiFirst, 9);
            {
                // Opening for writing empties the file, so each case starts without the bytes of
                // the one before. The inner scope closes it before the contents are compared.
                NiFile kFile(PathOf("out.bin").c_str(), NiFile::WRITE_ONLY, BUFFER);
                ASSERT_TRUE(kFile.IsGood());
                ASSERT_EQ(kFile.Write(kExpected.data(), uiFirst), uiFirst);
                for (int i = 0; i < 3; i++) {
                    const std::string kChunk = Pattern(uiSize, i);
                    ASSERT_EQ(kFile.Write(kChunk.data(), uiSize), uiSize);
                    kExpected += kChunk;
                }
                EXPECT_EQ(kFile.GetFileSize(), kExpected.size()) << "buffered bytes count";
            }
            EXPECT_EQ(Contents("out.bin"), kExpected);
        }
    }
}

TEST_F(NiFileTest, WritesStayInTheBufferUntilItIsFull) {
    NiFile kFile(PathOf("out.bin").c_str(), NiFile::WRITE_ONLY, BUFFER);
    const std::string kBytes = Pattern(BUFFER + 4);
    // All 16 bytes fit, and a full buffer is not written out until more bytes need the room.
    ASSERT_EQ(kFile.Write(kBytes.data(), BUFFER), BUFFER);
    EXPECT_EQ(Contents("out.bin"), "") << "exactly a buffer still fits";
    // These four bytes find no room, so the 16 before them go to disk and the four wait for the
    // Flush below.
    ASSERT_EQ(kFile.Write(kBytes.data() + BUFFER, 4), 4u);
    EXPECT_EQ(Contents("out.bin"), kBytes.substr(0, BUFFER)) << "the full buffer went out";
    EXPECT_TRUE(kFile.Flush());
    EXPECT_EQ(Contents("out.bin"), kBytes);
}

TEST_F(NiFileTest, AppendModeAddsToTheFile) {
    ASSERT_TRUE(m_kFolder.WriteFile("log.bin", "head"));
    {
        // Closing this file at the end of the scope puts "tail" on disk, so the next open appends
        // after it.
        NiFile kFile(PathOf("log.bin").c_str(), NiFile::APPEND_ONLY, BUFFER);
        ASSERT_TRUE(kFile.IsGood());
        EXPECT_EQ(kFile.Write("tail", 4), 4u);
    }
    {
        // Any mode beyond the three appends too.
        NiFile kFile(PathOf("log.bin").c_str(), static_cast<NiFile::OpenMode>(7), BUFFER);
        EXPECT_EQ(kFile.Write("!", 1), 1u);
    }
    EXPECT_EQ(Contents("log.bin"), "headtail!");
}

TEST_F(NiFileTest, WriteModeEmptiesTheFile) {
    ASSERT_TRUE(m_kFolder.WriteFile("out.bin", "old contents"));
    {
        NiFile kFile(PathOf("out.bin").c_str(), NiFile::WRITE_ONLY);
        EXPECT_EQ(kFile.Write("new", 3), 3u);
    }
    EXPECT_EQ(Contents("out.bin"), "new");
}

TEST_F(NiFileTest, AnUnbufferedFileReadsAndWritesStraightThrough) {
    {
        // A buffer size of 0 turns buffering off; it does not select the default size.
        NiFile kFile(PathOf("out.bin").c_str(), NiFile::WRITE_ONLY, 0);
        ASSERT_TRUE(kFile.IsGood());
        EXPECT_EQ(kFile.GetBufferSize(), 0u);
        EXPECT_EQ(kFile.Write("abc", 3), 3u);
    }
    NiFile kFile(PathOf("out.bin").c_str(), NiFile::READ_ONLY, 0);
    // Zeroed so that the fourth byte ends the string for the comparison below.
    char acRead[4] = {};
    EXPECT_EQ(kFile.Read(acRead, 2), 2u);
    // One byte of the three is left, so the request for five returns 1 and fills only acRead[2].
    EXPECT_EQ(kFile.Read(acRead + 2, 5), 1u);
    EXPECT_STREQ(acRead, "abc");
}

// The constructor reports no error itself, so callers have to ask IsGood. Every call on such a
// file fails quietly with 0 or false, for a null or empty name as well.
TEST_F(NiFileTest, AFileThatCannotOpenIsNotGoodAndMovesNothing) {
    // Held in named strings because the table below keeps only their character pointers, which
    // must stay valid through the loop.
    const std::string kMissing = PathOf("missing.bin");
    const std::string kNoFolder = PathOf("no/such/folder.bin");
    struct Case {
        const char* pcName;
        NiFile::OpenMode eMode;
    };
    const Case akCases[] = {
        {kMissing.c_str(), NiFile::READ_ONLY},
        {kNoFolder.c_str(), NiFile::WRITE_ONLY},
        {m_kFolder.Path().c_str(), NiFile::READ_ONLY}, // a folder
        {nullptr, NiFile::READ_ONLY},
        {"", NiFile::WRITE_ONLY},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName ? kCase.pcName : "(null)");
        NiFile kFile(kCase.pcName, kCase.eMode, BUFFER);
        EXPECT_FALSE(kFile.IsGood());
        char acBytes[4] = {};
        EXPECT_EQ(kFile.Read(acBytes, 4), 0u);
        EXPECT_EQ(kFile.Write(acBytes, 4), 0u);
        EXPECT_FALSE(kFile.Seek(0, NiFile::ms_iSeekSet));
        EXPECT_FALSE(kFile.Flush());
        EXPECT_EQ(kFile.GetFileSize(), 0u);
        EXPECT_EQ(kFile.GetRemainingBytes(), 0u);
    }
}

// Using a file in the wrong direction returns 0 but leaves it good, unlike a failed write or seek,
// which ends its use.
TEST_F(NiFileTest, AFileMovesBytesOnlyInItsOwnDirection) {
    ASSERT_TRUE(m_kFolder.WriteFile("in.bin", "abcd"));
    NiFile kIn(PathOf("in.bin").c_str(), NiFile::READ_ONLY, BUFFER);
    EXPECT_EQ(kIn.Write("xy", 2), 0u);
    NiFile kOut(PathOf("out.bin").c_str(), NiFile::WRITE_ONLY, BUFFER);
    ASSERT_EQ(kOut.Write("xy", 2), 2u);
    char acRead[4];
    EXPECT_EQ(kOut.Read(acRead, 2), 0u);
    EXPECT_TRUE(kIn.IsGood());
    EXPECT_TRUE(kOut.IsGood());
}

TEST_F(NiFileTest, AFailedWriteMakesTheFileNotGoodForGood) {
    // /dev/full takes every write into the runtime's buffer and refuses it on the flush.
    ASSERT_TRUE(AddClientRoot("/dev"));
    {
        NiFile kFile("/dev/full", NiFile::WRITE_ONLY, BUFFER);
        ASSERT_TRUE(kFile.IsGood());
        EXPECT_EQ(kFile.Write("abc", 3), 3u) << "still in the buffer";
        // The error shows only now, when the three bytes leave the buffer. A Write that returned
        // its full count is therefore no proof that the bytes were stored.
        EXPECT_FALSE(kFile.Flush());
        EXPECT_FALSE(kFile.IsGood());
        // The failure sticks: later writes are refused at once, even though these three bytes
        // would fit in the buffer.
        EXPECT_EQ(kFile.Write("abc", 3), 0u);
        EXPECT_FALSE(kFile.Flush());
    }
    {
        NiFile kFile("/dev/full", NiFile::WRITE_ONLY, BUFFER);
        const std::string kBytes = Pattern(BUFFER + 1);
        // 17 bytes overflow the 16-byte buffer, so the write itself has to flush and meets the
        // error. It returns 0, not the 16 bytes it had taken in.
        EXPECT_EQ(kFile.Write(kBytes.data(), BUFFER + 1), 0u) << "the flush of the full buffer";
        EXPECT_FALSE(kFile.IsGood());
    }
    EXPECT_TRUE(RemoveClientRoot("/dev"));
}

TEST_F(NiFileTest, SeeksInsideAndOutsideTheBuffer) {
    const std::string kBytes = Pattern(100);
    ASSERT_TRUE(m_kFolder.WriteFile("in.bin", kBytes));
    // One seek and where it should land. The steps run on one open file, so each relative offset
    // starts where the step before left off.
    struct Step {
        int iOffset;
        int iOrigin;
        std::size_t uiExpected; // the offset the next byte comes from
    };
    // Read one byte after each seek, so the position moves on by one.
    const Step akSteps[] = {
        {3, NiFile::ms_iSeekCur, 4},    // inside the buffer
        {-4, NiFile::ms_iSeekCur, 1},   // back inside
        {30, NiFile::ms_iSeekCur, 32},  // past the buffer: the file is sought
        {-20, NiFile::ms_iSeekCur, 13}, // back before the new buffer
        {50, NiFile::ms_iSeekSet, 50},  {-1, NiFile::ms_iSeekEnd, 99},
        {-100, NiFile::ms_iSeekCur, 0},
    };
    NiFile kFile(PathOf("in.bin").c_str(), NiFile::READ_ONLY, BUFFER);
    char c = 0;
    // Fills the buffer and leaves the position at 1. The first step then goes to 1 + 3 = 4 and its
    // read moves on to 5, from where -4 gives 1.
    ASSERT_EQ(kFile.Read(&c, 1), 1u);
    for (const Step& kStep : akSteps) {
        SCOPED_TRACE(std::to_string(kStep.iOffset) + " from " + std::to_string(kStep.iOrigin));
        ASSERT_TRUE(kFile.Seek(kStep.iOffset, kStep.iOrigin));
        // Checked before the read, so it shows the position the seek alone produced: 100 - 4 = 96
        // for the first step.
        EXPECT_EQ(kFile.GetRemainingBytes(), kBytes.size() - kStep.uiExpected);
        ASSERT_EQ(kFile.Read(&c, 1), 1u);
        EXPECT_EQ(c, kBytes[kStep.uiExpected]);
    }
}

// A seek to before the start fails and spoils the file for good: the read after it gets nothing,
// though six bytes are there.
TEST_F(NiFileTest, AFailedSeekMakesTheFileNotGood) {
    ASSERT_TRUE(m_kFolder.WriteFile("in.bin", "abcdef"));
    NiFile kFile(PathOf("in.bin").c_str(), NiFile::READ_ONLY, BUFFER);
    EXPECT_FALSE(kFile.Seek(-10, NiFile::ms_iSeekSet));
    EXPECT_FALSE(kFile.IsGood());
    char c = 0;
    EXPECT_EQ(kFile.Read(&c, 1), 0u);
}

TEST_F(NiFileTest, SeekInAWrittenFileWritesTheBufferFirst) {
    {
        NiFile kFile(PathOf("out.bin").c_str(), NiFile::WRITE_ONLY, BUFFER);
        ASSERT_EQ(kFile.Write("abcdef", 6), 6u);
        // The position counts buffered bytes, so it goes from 6 back to 2. "abcdef" has to be
        // written out first, or "XY" could not land over "cd".
        ASSERT_TRUE(kFile.Seek(-4, NiFile::ms_iSeekCur));
        ASSERT_EQ(kFile.Write("XY", 2), 2u);
        // "XY" goes out here, and the end is still offset 6 because it only replaced bytes. The
        // "!" becomes the seventh byte.
        ASSERT_TRUE(kFile.Seek(0, NiFile::ms_iSeekEnd));
        ASSERT_EQ(kFile.Write("!", 1), 1u);
    }
    EXPECT_EQ(Contents("out.bin"), "abXYef!");
}

TEST_F(NiFileTest, FlushInReadModeKeepsThePosition) {
    const std::string kBytes = Pattern(50);
    ASSERT_TRUE(m_kFolder.WriteFile("in.bin", kBytes));
    NiFile kFile(PathOf("in.bin").c_str(), NiFile::READ_ONLY, BUFFER);
    char acRead[3] = {};
    ASSERT_EQ(kFile.Read(acRead, 3), 3u);
    // The buffer has read ahead of the caller by now. Flush must not lose that difference, so the
    // next read still starts at offset 3.
    EXPECT_TRUE(kFile.Flush());
    ASSERT_EQ(kFile.Read(acRead, 3), 3u);
    EXPECT_EQ(std::string(acRead, 3), kBytes.substr(3, 3));
}

TEST_F(NiFileTest, FileSizeAndRemainingBytes) {
    ASSERT_TRUE(m_kFolder.WriteFile("in.bin", Pattern(1000)));
    NiFile kFile(PathOf("in.bin").c_str(), NiFile::READ_ONLY, BUFFER);
    EXPECT_EQ(kFile.GetFileSize(), 1000u);
    EXPECT_EQ(kFile.GetRemainingBytes(), 1000u);
    std::string kRead(10, '\0');
    ASSERT_EQ(kFile.Read(kRead.data(), 10), 10u);
    EXPECT_EQ(kFile.GetFileSize(), 1000u) << "asking leaves the position";
    EXPECT_EQ(kFile.GetRemainingBytes(), 990u);
    ASSERT_EQ(kFile.Read(kRead.data(), 10), 10u);
    // Bytes 10 to 19 show that asking for the size and the remaining count between the two reads
    // did not move the position.
    EXPECT_EQ(kRead, Pattern(1000).substr(10, 10));

    NiFile kOut(PathOf("out.bin").c_str(), NiFile::WRITE_ONLY, BUFFER);
    ASSERT_EQ(kOut.Write("abc", 3), 3u);
    EXPECT_EQ(kOut.GetRemainingBytes(), 0u) << "nothing to read in a written file";
}

TEST_F(NiFileTest, SwappedBlocksGoThroughTheFile) {
    {
        NiFile kFile(PathOf("out.bin").c_str(), NiFile::WRITE_ONLY, BUFFER);
        kFile.SetEndianSwap(true);
        EXPECT_TRUE(kFile.GetEndianSwap());
        const std::uint32_t auiValues[2] = {0x01020304, 0x05060708};
        const std::uint32_t uiSize = 4;
        // The single component size of 4 is applied over and over through the 8 bytes, so both
        // values are swapped, each on its own. On a little-endian machine 0x01020304 lies in
        // memory as 04 03 02 01 and reaches the file as 01 02 03 04.
        EXPECT_EQ(kFile.BinaryWrite(auiValues, 8, &uiSize, 1), 8u);
        EXPECT_EQ(kFile.WriteText("ok"), 2u);
    }
    EXPECT_EQ(Contents("out.bin"), std::string("\x01\x02\x03\x04\x05\x06\x07\x08ok", 10));

    NiFile kFile(PathOf("out.bin").c_str(), NiFile::READ_ONLY, BUFFER);
    // The swap setting belongs to the NiFile object and not to the file on disk, so the reader has
    // to set it again.
    kFile.SetEndianSwap(true);
    std::uint32_t uiValue = 0;
    ASSERT_TRUE(NiStreamLoadBinary(kFile, uiValue));
    EXPECT_EQ(uiValue, 0x01020304u);
    // With swapping off the bytes 05 06 07 08 are taken as they lie, which a little-endian machine
    // reads as 0x08070605.
    kFile.SetEndianSwap(false);
    ASSERT_TRUE(NiStreamLoadBinary(kFile, uiValue));
    EXPECT_EQ(uiValue, 0x08070605u);
}

namespace {

// Counts calls of RefusingOpen, to prove that NiFile::Open went through the installed function.
int g_iOpenCalls = 0;

// Returns null where the default open function returns a file that is not good, so the two
// outcomes can be told apart.
std::unique_ptr<NiFile> RefusingOpen(const char*, NiFile::OpenMode, std::uint32_t) {
    g_iOpenCalls++;
    return nullptr;
}

// Grants access even to a missing file, an answer the default function does not give.
bool AlwaysAccessible(const char*, NiFile::OpenMode) {
    return true;
}

} // namespace

TEST_F(NiFileTest, OpenAndAccessGoThroughTheProcessWideFunctions) {
    ASSERT_TRUE(m_kFolder.WriteFile("in.bin", "abc"));
    std::unique_ptr<NiFile> spFile = NiFile::Open(PathOf("in.bin").c_str(), NiFile::READ_ONLY);
    ASSERT_NE(spFile, nullptr);
    EXPECT_TRUE(spFile->IsGood());
    EXPECT_EQ(spFile->GetBufferSize(), NiFile::DEFAULT_BUFFER_SIZE);
    spFile = NiFile::Open(PathOf("missing.bin").c_str(), NiFile::READ_ONLY, BUFFER);
    ASSERT_NE(spFile, nullptr) << "the default gives a file that is not good";
    EXPECT_FALSE(spFile->IsGood());
    EXPECT_EQ(spFile->GetBufferSize(), 0u) << "no buffer for a file that did not open";

    EXPECT_TRUE(NiFile::Access(PathOf("in.bin").c_str(), NiFile::READ_ONLY));
    EXPECT_FALSE(NiFile::Access(PathOf("missing.bin").c_str(), NiFile::READ_ONLY));

    g_iOpenCalls = 0;
    // Setting a function returns the one it replaces, which also shows that the default was in
    // place until now.
    EXPECT_EQ(NiFile::SetFileOpenFunction(&RefusingOpen), &NiFile::DefaultFileOpen);
    EXPECT_EQ(NiFile::Open(PathOf("in.bin").c_str(), NiFile::READ_ONLY), nullptr);
    EXPECT_EQ(g_iOpenCalls, 1);
    // Null brings the default back. Without this, later tests in the same process would still open
    // files through RefusingOpen.
    EXPECT_EQ(NiFile::SetFileOpenFunction(nullptr), &RefusingOpen);
    EXPECT_NE(NiFile::Open(PathOf("in.bin").c_str(), NiFile::READ_ONLY), nullptr);

    EXPECT_EQ(NiFile::SetFileAccessFunction(&AlwaysAccessible), &NiFile::DefaultFileAccess);
    EXPECT_TRUE(NiFile::Access(PathOf("missing.bin").c_str(), NiFile::READ_ONLY));
    // Restores the default access function for the same reason; the missing file is then refused
    // again.
    EXPECT_EQ(NiFile::SetFileAccessFunction(nullptr), &AlwaysAccessible);
    EXPECT_FALSE(NiFile::Access(PathOf("missing.bin").c_str(), NiFile::READ_ONLY));
}
