/*
 * Checks byte swapping, typed loads and saves, line reading and text writing of NiBinaryStream,
 * with NiMemStream as the concrete stream. One table of swap cases drives the in-place swap, the
 * swapped read and the swapped write, so the three must agree on how a component list is applied.
 * The typed tests check round trips and also the raw bytes, because a round trip alone would not
 * notice a wrong byte order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/NiBinaryStream.h"
#include "engine/core/object/NiMemStream.h"
#include "testkit/ByteBuilder.h"

namespace {

// Takes ints so that the case tables can list plain numbers without a cast for each byte.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> kValues) {
    std::vector<std::uint8_t> kBytes;
    for (int i : kValues) {
        kBytes.push_back(static_cast<std::uint8_t>(i));
    }
    return kBytes;
}

// One input, its component sizes and the bytes expected after swapping. The size list starts over
// when it runs out, until the input is used up. Swapping twice with the same list restores the
// input, so one expected result serves both reads and writes.
struct SwapCase {
    const char* pcName;
    std::vector<std::uint32_t> kSizes;
    std::vector<std::uint8_t> kIn;
    std::vector<std::uint8_t> kOut;
};

// Sizes {2, 4} over twelve bytes split them as 2, 4, 2, 4, and each part is reversed on its own.
// The odd cases fix the limits: a 3-byte component is stepped over unchanged, a component cut off
// by the end of the data keeps its order, and zero sizes must neither move bytes nor loop forever.
std::vector<SwapCase> SwapCases() {
    return {
        {"three u32",
         {4},
         Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         Bytes({4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9})},
        {"records of (2, 4) repeat",
         {2, 4},
         Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         Bytes({2, 1, 6, 5, 4, 3, 8, 7, 12, 11, 10, 9})},
        {"one u64", {8}, Bytes({1, 2, 3, 4, 5, 6, 7, 8}), Bytes({8, 7, 6, 5, 4, 3, 2, 1})},
        {"single bytes stay", {1}, Bytes({1, 2, 3}), Bytes({1, 2, 3})},
        {"a 3-byte component stays", {3, 2}, Bytes({1, 2, 3, 4, 5}), Bytes({1, 2, 3, 5, 4})},
        {"(1, 2, 1)", {1, 2, 1}, Bytes({1, 2, 3, 4, 5, 6, 7, 8}), Bytes({1, 3, 2, 4, 5, 7, 6, 8})},
        {"a cut-off last component stays",
         {4},
         Bytes({1, 2, 3, 4, 5, 6}),
         Bytes({4, 3, 2, 1, 5, 6})},
        {"zero sizes do not hang", {0, 0}, Bytes({1, 2, 3, 4}), Bytes({1, 2, 3, 4})},
        {"a zero size among others is skipped", {0, 2}, Bytes({1, 2, 3, 4}), Bytes({2, 1, 4, 3})},
    };
}

} // namespace

TEST(NiBinaryStreamSwap, SwapEndianReversesEachComponentOfTheList) {
    for (const SwapCase& kCase : SwapCases()) {
        SCOPED_TRACE(kCase.pcName);
        // SwapEndian works in place, so it gets a copy of the table's input.
        std::vector<std::uint8_t> kBytes = kCase.kIn;
        NiBinaryStream::SwapEndian(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()),
                                   kCase.kSizes.data(),
                                   static_cast<std::uint32_t>(kCase.kSizes.size()));
        EXPECT_EQ(kBytes, kCase.kOut);
    }
}

// Each call lacks one thing: the size list, its count, or the bytes. The first two must leave the
// buffer alone, and the third only has to return.
TEST(NiBinaryStreamSwap, SwapEndianIgnoresMissingArguments) {
    std::vector<std::uint8_t> kBytes = Bytes({1, 2, 3, 4});
    const std::uint32_t uiSize = 4;
    NiBinaryStream::SwapEndian(kBytes.data(), 4, nullptr, 1);
    NiBinaryStream::SwapEndian(kBytes.data(), 4, &uiSize, 0);
    NiBinaryStream::SwapEndian(nullptr, 4, &uiSize, 1);
    EXPECT_EQ(kBytes, Bytes({1, 2, 3, 4}));
}

TEST(NiBinaryStreamSwap, SwappedReadsReverseAndRawReadsDoNot) {
    for (const SwapCase& kCase : SwapCases()) {
        SCOPED_TRACE(kCase.pcName);
        for (bool bSwap : {false, true}) {
            NiMemStream kStream(kCase.kIn.data(), static_cast<std::uint32_t>(kCase.kIn.size()));
            kStream.SetEndianSwap(bSwap);
            EXPECT_EQ(kStream.GetEndianSwap(), bSwap);
            std::vector<std::uint8_t> kRead(kCase.kIn.size());
            EXPECT_EQ(kStream.BinaryRead(kRead.data(), static_cast<std::uint32_t>(kRead.size()),
                                         kCase.kSizes.data(),
                                         static_cast<std::uint32_t>(kCase.kSizes.size())),
                      kRead.size());
            // The flag changes the order of the bytes but not the returned count, which is the
            // full size either way.
            EXPECT_EQ(kRead, bSwap ? kCase.kOut : kCase.kIn);
        }
    }
}

TEST(NiBinaryStreamSwap, SwappedWritesReverseTheCopyAndLeaveTheCallersBytes) {
    for (const SwapCase& kCase : SwapCases()) {
        SCOPED_TRACE(kCase.pcName);
        NiMemStream kStream;
        kStream.SetEndianSwap(true);
        const std::vector<std::uint8_t> kSource = kCase.kIn;
        EXPECT_EQ(kStream.BinaryWrite(kSource.data(), static_cast<std::uint32_t>(kSource.size()),
                                      kCase.kSizes.data(),
                                      static_cast<std::uint32_t>(kCase.kSizes.size())),
                  kSource.size());
        // The swap for a write must happen on a copy; swapping the caller's buffer would show up
        // here.
        EXPECT_EQ(kSource, kCase.kIn);
        kStream.SetEndianSwap(false);
        std::vector<std::uint8_t> kWritten(kSource.size());
        // Read ignores the swap flag, so these are the bytes as the stream stores them.
        ASSERT_EQ(kStream.Read(kWritten.data(), static_cast<std::uint32_t>(kWritten.size())),
                  kWritten.size());
        EXPECT_EQ(kWritten, kCase.kOut);
    }
}

// Eight bytes are asked for and six arrive. The first four form a whole component and are
// reversed, 5 and 6 keep their order, and the 0xEE filler shows that nothing is written past the
// bytes received.
TEST(NiBinaryStreamSwap, ShortSwappedReadSwapsOnlyWholeComponents) {
    const std::vector<std::uint8_t> kIn = Bytes({1, 2, 3, 4, 5, 6});
    NiMemStream kStream(kIn.data(), 6);
    kStream.SetEndianSwap(true);
    const std::uint32_t uiSize = 4;
    std::vector<std::uint8_t> kRead(8, 0xEE);
    EXPECT_EQ(kStream.BinaryRead(kRead.data(), 8, &uiSize, 1), 6u);
    EXPECT_EQ(kRead, Bytes({4, 3, 2, 1, 5, 6, 0xEE, 0xEE}));
}

// Read and Write take no component sizes, so they have nothing to swap by, even with the flag set.
TEST(NiBinaryStreamSwap, PlainReadAndWriteNeverSwap) {
    const std::vector<std::uint8_t> kIn = Bytes({1, 2, 3, 4});
    NiMemStream kIn2(kIn.data(), 4);
    kIn2.SetEndianSwap(true);
    std::vector<std::uint8_t> kRead(4);
    EXPECT_EQ(kIn2.Read(kRead.data(), 4), 4u);
    EXPECT_EQ(kRead, kIn);

    NiMemStream kOut;
    kOut.SetEndianSwap(true);
    EXPECT_EQ(kOut.Write(kIn.data(), 4), 4u);
    kOut.SetEndianSwap(false);
    EXPECT_EQ(kOut.Read(kRead.data(), 4), 4u);
    EXPECT_EQ(kRead, kIn);
}

// Saves and loads share one flag value, so this proves only that the two sides undo each other.
// The floating-point values are exact in binary, which allows plain equality.
TEST(NiBinaryStreamTemplates, NumbersRoundTripRawAndSwapped) {
    for (bool bSwap : {false, true}) {
        SCOPED_TRACE(bSwap ? "swapped" : "raw");
        NiMemStream kStream;
        kStream.SetEndianSwap(bSwap);
        EXPECT_TRUE(NiStreamSaveBinary(kStream, static_cast<std::uint16_t>(0x1234)));
        EXPECT_TRUE(NiStreamSaveBinary(kStream, static_cast<std::uint32_t>(0x89ABCDEF)));
        EXPECT_TRUE(NiStreamSaveBinary(kStream, 1.5f));
        EXPECT_TRUE(NiStreamSaveBinary(kStream, -2.25));
        // -1 has two equal bytes and would hide a missing swap; 2 and -300 (0xFED4) would not.
        const std::int16_t aiValues[3] = {-1, 2, -300};
        EXPECT_TRUE(NiStreamSaveBinary(kStream, aiValues, 3));

        std::uint16_t usValue = 0;
        std::uint32_t uiValue = 0;
        float fValue = 0.0f;
        double dValue = 0.0;
        std::int16_t aiRead[3] = {};
        EXPECT_TRUE(NiStreamLoadBinary(kStream, usValue));
        EXPECT_TRUE(NiStreamLoadBinary(kStream, uiValue));
        EXPECT_TRUE(NiStreamLoadBinary(kStream, fValue));
        EXPECT_TRUE(NiStreamLoadBinary(kStream, dValue));
        EXPECT_TRUE(NiStreamLoadBinary(kStream, aiRead, 3));
        EXPECT_EQ(usValue, 0x1234);
        EXPECT_EQ(uiValue, 0x89ABCDEFu);
        EXPECT_EQ(fValue, 1.5f);
        EXPECT_EQ(dValue, -2.25);
        EXPECT_EQ(aiRead[0], -1);
        EXPECT_EQ(aiRead[1], 2);
        EXPECT_EQ(aiRead[2], -300);
    }
}

// Fixes the actual order in the stream: with the flag set, 0x01020304 is stored as 01 02 03 04,
// most significant byte first.
TEST(NiBinaryStreamTemplates, SwappedU32IsBigEndianOnTheWire) {
    NiMemStream kStream;
    kStream.SetEndianSwap(true);
    ASSERT_TRUE(NiStreamSaveBinary(kStream, static_cast<std::uint32_t>(0x01020304)));
    std::unique_ptr<char[]> spBuffer = kStream.GetBuffer();
    ASSERT_NE(spBuffer, nullptr);
    EXPECT_EQ(std::memcmp(spBuffer.get(), "\x01\x02\x03\x04", 4), 0);
}

TEST(NiBinaryStreamTemplates, LongBlocksGoOutLittleEndianPieceByPiece) {
    // More values than one piece holds, and not a whole number of pieces.
    std::vector<std::uint32_t> kValues(2 * NI_STREAM_SAVE_PIECE / 4 + 7);
    for (std::size_t i = 0; i < kValues.size(); i++) {
        // The values are all different, starting 0x00020304, 0x01030405, so a piece that is
        // repeated, lost or out of place changes the comparison.
        kValues[i] = static_cast<std::uint32_t>(i * 0x01010101u + 0x00020304u);
    }
    for (bool bSwap : {false, true}) {
        SCOPED_TRACE(bSwap ? "swapped" : "raw");
        NiMemStream kStream;
        kStream.SetEndianSwap(bSwap);
        const auto uiCount = static_cast<std::uint32_t>(kValues.size());
        ASSERT_TRUE(NiStreamSaveBinary(kStream, kValues.data(), uiCount));
        ASSERT_EQ(kStream.GetSize(), uiCount * 4u);

        ByteBuilder kExpected;
        for (const std::uint32_t uiValue : kValues) {
            // Reverses the bytes with shifts, independently of the stream's own swap: 0x01030405
            // becomes 0x05040301.
            kExpected.U32(bSwap ? (uiValue >> 24 | (uiValue >> 8 & 0xFF00u) |
                                   (uiValue << 8 & 0xFF0000u) | uiValue << 24)
                                : uiValue);
        }
        std::vector<std::uint8_t> kWire(kStream.GetSize());
        kStream.SetEndianSwap(false);
        ASSERT_EQ(kStream.Read(kWire.data(), kStream.GetSize()), kStream.GetSize());
        EXPECT_EQ(0, std::memcmp(kWire.data(), kExpected.Data(), kWire.size()));

        // Loads the whole block with one call from a fresh stream, so the pieces used for saving
        // must leave no trace in the data.
        NiMemStream kIn(kWire.data(), static_cast<std::uint32_t>(kWire.size()));
        kIn.SetEndianSwap(bSwap);
        std::vector<std::uint32_t> kRead(kValues.size());
        ASSERT_TRUE(NiStreamLoadBinary(kIn, kRead.data(), uiCount));
        EXPECT_EQ(kRead, kValues);
    }
}

// Two bytes are too few for a 32-bit value. The load must fail and also clear the variable, which
// starts as 0xFFFFFFFF so that an untouched value would be noticed.
TEST(NiBinaryStreamTemplates, ShortReadsFailAndZeroASingleValue) {
    ByteBuilder kBytes;
    kBytes.U16(7);
    NiMemStream kStream(kBytes.Data(), static_cast<std::uint32_t>(kBytes.Size()));
    std::uint32_t uiValue = 0xFFFFFFFF;
    EXPECT_FALSE(NiStreamLoadBinary(kStream, uiValue));
    EXPECT_EQ(uiValue, 0u);

    NiMemStream kEmpty(nullptr, 0);
    std::uint16_t ausValues[2] = {};
    EXPECT_FALSE(NiStreamLoadBinary(kEmpty, ausValues, 2));
    EXPECT_TRUE(NiStreamLoadBinary(kEmpty, ausValues, 0)) << "nothing asked, nothing missing";
}

// 0x40000001 values of four bytes make 0x100000004 bytes, which wraps to 4 in 32 bits. Without the
// refusal the save would store one value and look successful, so the stream must still be empty at
// the end.
TEST(NiBinaryStreamTemplates, CountsPastFourGigabytesAreRefused) {
    NiMemStream kStream;
    const std::uint32_t auiValues[1] = {1};
    EXPECT_FALSE(NiStreamSaveBinary(kStream, auiValues, 0x40000001u));
    std::uint32_t auiRead[1] = {};
    EXPECT_FALSE(NiStreamLoadBinary(kStream, auiRead, 0x40000001u));
    EXPECT_EQ(kStream.GetSize(), 0u);
}

// uiBytesRead counts what is taken from the stream, not what lands in the line: "abc\r\n" gives
// three characters but counts five.
struct ReadLineCase {
    const char* pcName;
    std::string kInput;
    std::uint32_t uiSize;
    const char* pcLine;
    std::uint32_t uiBytesRead;
    std::string kLeft; // what a following read finds
};

// A full buffer ends the line early and leaves the rest for the next read: size 4 keeps "abc" and
// its terminator, and "def\n" remains. A result of 0 can mean either an empty stream or a buffer
// with room for the terminator alone.
TEST(NiBinaryStreamReadLine, ReadsUpToALineFeed) {
    const ReadLineCase akCases[] = {
        {"CR LF ends the line", "abc\r\ndef", 64, "abc", 5, "def"},
        {"LF alone", "abc\ndef", 64, "abc", 4, "def"},
        {"CRs inside are dropped", "a\rb\r\rc\nz", 64, "abc", 7, "z"},
        {"last line without LF", "xyz", 64, "xyz", 3, ""},
        {"empty line", "\nabc", 64, "", 1, "abc"},
        {"empty stream", "", 64, "", 0, ""},
        {"keeps size - 1 characters", "abcdef\n", 4, "abc", 3, "def\n"},
        {"size 2 keeps one", "abc\n", 2, "a", 1, "bc\n"},
        {"size 1 reads nothing", "abc\n", 1, "", 0, "abc\n"},
    };
    for (const ReadLineCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        NiMemStream kStream(kCase.kInput.data(), static_cast<std::uint32_t>(kCase.kInput.size()));
        char acLine[64];
        // The filler ensures that the terminator found by the comparison was written by ReadLine.
        std::memset(acLine, '#', sizeof(acLine));
        EXPECT_EQ(kStream.ReadLine(acLine, kCase.uiSize), kCase.uiBytesRead);
        EXPECT_STREQ(acLine, kCase.pcLine);
        char acRest[64] = {};
        const std::uint32_t uiRest = kStream.Read(acRest, sizeof(acRest));
        EXPECT_EQ(std::string(acRest, uiRest), kCase.kLeft);
    }
}

// With size 0 there is no room even for a terminator, so the character must stay as it was.
// Neither call may consume input.
TEST(NiBinaryStreamReadLine, SizeZeroAndNullBufferWriteNothing) {
    const std::string kInput = "abc\n";
    NiMemStream kStream(kInput.data(), 4);
    char c = '#';
    EXPECT_EQ(kStream.ReadLine(&c, 0), 0u);
    EXPECT_EQ(c, '#');
    EXPECT_EQ(kStream.ReadLine(nullptr, 16), 0u);
    EXPECT_EQ(kStream.GetRemainingBytes(), 4u);
}

TEST(NiBinaryStreamWriteText, WritesTheCharactersWithoutTerminator) {
    NiMemStream kStream;
    EXPECT_EQ(kStream.WriteText("Voduroru File Format\n"), 21u);
    EXPECT_EQ(kStream.WriteText(""), 0u);
    EXPECT_EQ(kStream.WriteText(nullptr), 0u);
    EXPECT_EQ(kStream.GetSize(), 21u);
    char acLine[64];
    // The count of 21 includes the line feed, which the returned line of 20 characters leaves out.
    EXPECT_EQ(kStream.ReadLine(acLine, sizeof(acLine)), 21u);
    EXPECT_STREQ(acLine, "Voduroru File Format");
}

// A stream built over a const buffer refuses writes, so the result is 0 and not the text's length.
TEST(NiBinaryStreamWriteText, CountsOnlyWhatTheStreamTook) {
    const char acBuffer[4] = {};
    NiMemStream kReadOnly(acBuffer, 4);
    EXPECT_EQ(kReadOnly.WriteText("abc"), 0u);
}

// Refused calls return 0 and leave the stream empty, which the size check confirms before real
// data goes in.
TEST(NiBinaryStream, RejectsNullBuffersAndZeroCounts) {
    NiMemStream kStream;
    EXPECT_EQ(kStream.Write(nullptr, 4), 0u);
    EXPECT_EQ(kStream.BinaryWrite(nullptr, 4, nullptr, 0), 0u);
    EXPECT_EQ(kStream.Write("abcd", 0), 0u);
    EXPECT_EQ(kStream.Read(nullptr, 4), 0u);
    EXPECT_EQ(kStream.GetSize(), 0u);
    // A null component list moves the bytes unswapped.
    kStream.SetEndianSwap(true);
    EXPECT_EQ(kStream.BinaryWrite("abcd", 4, nullptr, 3), 4u);
    char acRead[4];
    EXPECT_EQ(kStream.BinaryRead(acRead, 4, nullptr, 3), 4u);
    EXPECT_EQ(std::memcmp(acRead, "abcd", 4), 0);
}

namespace {

// Checks the fixed four-byte calls in both orders. The first stored byte tells them apart: 0x11
// when swapped, 0x44 when not.
TEST(NiBinaryStreamRead4, MovesOneFourByteUnitSwappedWhole) {
    for (bool bSwap : {false, true}) {
        NiMemStream kOut;
        kOut.SetEndianSwap(bSwap);
        const std::uint32_t uiValue = 0x11223344u;
        EXPECT_EQ(NiBinaryStreamWrite4(kOut, &uiValue), 4u);
        // The write must not swap the caller's variable in place.
        EXPECT_EQ(uiValue, 0x11223344u);
        // The size is taken before GetBuffer hands the buffer over to the caller.
        const std::uint32_t uiSize = kOut.GetSize();
        std::unique_ptr<char[]> spBuffer = kOut.GetBuffer();
        ASSERT_EQ(uiSize, 4u);
        EXPECT_EQ(static_cast<std::uint8_t>(spBuffer[0]), bSwap ? 0x11 : 0x44);
        NiMemStream kIn(spBuffer.get(), uiSize);
        kIn.SetEndianSwap(bSwap);
        std::uint32_t uiRead = 0;
        EXPECT_EQ(NiBinaryStreamRead4(kIn, &uiRead), 4u);
        EXPECT_EQ(uiRead, 0x11223344u);
        // The four bytes are used up, so another read reports 0.
        EXPECT_EQ(NiBinaryStreamRead4(kIn, &uiRead), 0u);
    }
}

} // namespace
