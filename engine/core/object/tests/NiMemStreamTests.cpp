/*
 * Checks a byte stream in memory that either owns a growing buffer or reads a caller's buffer in
 * place. The tests follow the capacity as writes make it grow, the switch to counting bytes
 * without keeping them once a limit is passed, and the handing over of the buffer. After that
 * switch or a hand-over the stream has no buffer, so its capacity is 0 and reads give nothing.
 * Read and Write return the number of bytes they took, which is how the tests see a refusal or the
 * end of the data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/object/NiMemStream.h"

namespace {

// Byte i is (7 * i + seed) modulo 256, so seed 1 gives 1, 8, 15 and so on. As 7 is odd, the values
// repeat only after 256 bytes, and another seed changes each of them, so bytes that were lost,
// shifted or taken from another write show up in a comparison.
std::vector<char> Pattern(std::uint32_t uiSize, int iSeed = 0) {
    std::vector<char> kBytes(uiSize);
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        kBytes[ui] = static_cast<char>((ui * 7 + static_cast<std::uint32_t>(iSeed)) & 0xFF);
    }
    return kBytes;
}

// The writes go one after another into a new stream, and uiCapacity is what it must have after the
// last.
struct GrowthCase {
    const char* pcName;
    std::vector<std::uint32_t> kWrites;
    std::uint32_t uiCapacity;
};

} // namespace

TEST(NiMemStream, StartsEmptyWithRoomFor1024Bytes) {
    NiMemStream kStream;
    EXPECT_TRUE(kStream.IsGood());
    EXPECT_EQ(kStream.GetSize(), 0u);
    EXPECT_EQ(kStream.GetCapacity(), 1024u);
    EXPECT_EQ(kStream.GetRemainingBytes(), 0u);
}

// Growth takes the larger of twice the capacity and the size needed. From 1024, a need of 1025
// gives 2048, while 2049 is past the double and is taken as it is. In the case of 1025, 1024 and
// 1, the second write needs 2049 bytes and doubles 2048 to 4096, where the last byte fits.
TEST(NiMemStream, GrowsToTwiceItsCapacityOrToExactlyWhatIsNeeded) {
    const GrowthCase akCases[] = {
        {"1024 fit", {1024}, 1024},
        {"1025 after nothing doubles", {1025}, 2048},
        {"5000 at once is taken exactly", {5000}, 5000},
        {"2048 after nothing still doubles", {2048}, 2048},
        {"2049 after nothing is exact", {2049}, 2049},
        {"1000 then 100 doubles", {1000, 100}, 2048},
        {"1000 then 3000 is exact", {1000, 3000}, 4000},
        {"5000 then 1 doubles the exact size", {5000, 1}, 10000},
        {"growth repeats", {1025, 1024, 1}, 4096},
        // Buffers of kLargeBufferBytes (LargePages.h) and more ask for large pages.
        {"a large write after a small one is exact", {1000, 9u << 20}, 1000 + (9u << 20)},
        {"a large buffer doubles with its bytes", {5u << 20, 4u << 20}, 10u << 20},
    };
    for (const GrowthCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        NiMemStream kStream;
        std::vector<char> kAll;
        int iSeed = 0;
        for (std::uint32_t uiBytes : kCase.kWrites) {
            const std::vector<char> kBytes = Pattern(uiBytes, iSeed++);
            ASSERT_EQ(kStream.Write(kBytes.data(), uiBytes), uiBytes);
            kAll.insert(kAll.end(), kBytes.begin(), kBytes.end());
        }
        EXPECT_EQ(kStream.GetCapacity(), kCase.uiCapacity);
        ASSERT_EQ(kStream.GetSize(), kAll.size());
        // What was written before a growth survives it.
        std::vector<char> kRead(kAll.size());
        EXPECT_EQ(kStream.Read(kRead.data(), static_cast<std::uint32_t>(kRead.size())),
                  kRead.size());
        EXPECT_EQ(kRead, kAll);
    }
}

TEST(NiMemStream, ReserveGrowsOnlyUpwardKeepsTheBytesAndThenWritesWithoutGrowing) {
    NiMemStream kStream;
    const std::vector<char> kFirst = Pattern(100, 1);
    ASSERT_EQ(kStream.Write(kFirst.data(), 100), 100u);
    EXPECT_TRUE(kStream.Reserve(10));
    EXPECT_EQ(kStream.GetCapacity(), 1024u);
    EXPECT_TRUE(kStream.Reserve(5000));
    EXPECT_EQ(kStream.GetCapacity(), 5000u);
    // Reserve is given a total, not the room beyond what is written: with 100 bytes in and 5000
    // reserved, exactly 4900 more fit without growth.
    const std::vector<char> kSecond = Pattern(4900, 2);
    ASSERT_EQ(kStream.Write(kSecond.data(), 4900), 4900u);
    EXPECT_EQ(kStream.GetCapacity(), 5000u);
    std::vector<char> kAll = kFirst;
    kAll.insert(kAll.end(), kSecond.begin(), kSecond.end());
    std::vector<char> kRead(kAll.size());
    EXPECT_EQ(kStream.Read(kRead.data(), 5000), 5000u);
    EXPECT_EQ(kRead, kAll);

    // Over a caller's buffer and once handed out there is nothing to grow.
    (void)kStream.GetBuffer();
    EXPECT_FALSE(kStream.Reserve(10));
    EXPECT_EQ(kStream.GetCapacity(), 0u);
    NiMemStream kReader(kAll.data(), 10);
    EXPECT_FALSE(kReader.Reserve(10));
    EXPECT_EQ(kReader.GetCapacity(), 0u);
}

TEST(NiMemStream, PastItsKeepLimitAStreamOnlyCounts) {
    NiMemStream kStream;
    EXPECT_FALSE(kStream.SetKeepLimit(1000)); // the capacity is past it already
    ASSERT_TRUE(kStream.SetKeepLimit(3000));
    const std::vector<char> kBytes = Pattern(1500);
    ASSERT_EQ(kStream.Write(kBytes.data(), 1500), 1500u);
    EXPECT_EQ(kStream.GetCapacity(), 2048u);
    // These bytes bring the need to 3000. Doubling 2048 would give 4096, past the limit, so the
    // capacity becomes 3000. A stream filled exactly to its limit still keeps its bytes; one byte
    // more ends that.
    ASSERT_EQ(kStream.Write(kBytes.data(), 1500), 1500u);
    EXPECT_EQ(kStream.GetCapacity(), 3000u); // growth stops at the limit
    EXPECT_FALSE(kStream.IsCountingOnly());
    EXPECT_EQ(kStream.GetCount(), 3000u);
    ASSERT_EQ(kStream.Write(kBytes.data(), 1), 1u);
    EXPECT_TRUE(kStream.IsCountingOnly());
    // Counting goes on through BinaryWrite with byte swapping on: 3001 and 8 more make 3009.
    kStream.SetEndianSwap(true);
    const std::uint32_t auiSizes[] = {4};
    ASSERT_EQ(kStream.BinaryWrite(kBytes.data(), 8, auiSizes, 1), 8u);
    EXPECT_EQ(kStream.GetCount(), 3009u);
    // The bytes kept so far are given up as a whole, so no first part of 3000 bytes remains to be
    // mistaken for the full data.
    EXPECT_EQ(kStream.GetSize(), 0u);
    EXPECT_EQ(kStream.GetCapacity(), 0u);
    EXPECT_EQ(kStream.GetBuffer(), nullptr);
    char acRead[4] = {};
    EXPECT_EQ(kStream.Read(acRead, 4), 0u);

    NiMemStream kReader(kBytes.data(), 10);
    // A stream over a caller's buffer takes no writes, so there is no growth to limit.
    EXPECT_FALSE(kReader.SetKeepLimit(3000));
}

TEST(NiMemStream, ALargeWriteThatNeedsGrowthStartsTheCounting) {
    const std::vector<char> kBytes = Pattern(3000);
    NiMemStream kStream;
    // The second argument is the size from which a write counts as large. The limit itself, 1 MiB,
    // is far above everything written here, so it can't be what starts the counting.
    ASSERT_TRUE(kStream.SetKeepLimit(1u << 20, 2000));
    ASSERT_EQ(kStream.Write(kBytes.data(), 1999), 1999u); // under the large size: kept
    EXPECT_FALSE(kStream.IsCountingOnly());
    // Makes room ahead of the write: 1999 and 3000 make 4999, which fits in 5000. The 3000 after
    // that would need 7999 and has to grow.
    ASSERT_TRUE(kStream.Reserve(5000));
    ASSERT_EQ(kStream.Write(kBytes.data(), 3000), 3000u); // large, but room enough: kept
    EXPECT_FALSE(kStream.IsCountingOnly());
    EXPECT_EQ(kStream.GetSize(), 4999u);
    ASSERT_EQ(kStream.Write(kBytes.data(), 3000), 3000u); // large and growing: counted
    EXPECT_TRUE(kStream.IsCountingOnly());
    EXPECT_EQ(kStream.GetCount(), 7999u);
    EXPECT_EQ(kStream.GetSize(), 0u);
    EXPECT_EQ(kStream.GetBuffer(), nullptr);

    // Without a large size, only the limit ends the keeping.
    NiMemStream kPlain;
    ASSERT_TRUE(kPlain.SetKeepLimit(1u << 20));
    ASSERT_EQ(kPlain.Write(kBytes.data(), 3000), 3000u);
    EXPECT_FALSE(kPlain.IsCountingOnly());
    EXPECT_EQ(kPlain.GetSize(), 3000u);
}

TEST(NiMemStream, GetBufferHandsOverTheWrittenBytes) {
    NiMemStream kStream;
    const std::vector<char> kBytes = Pattern(3000);
    ASSERT_EQ(kStream.Write(kBytes.data(), 3000), 3000u);
    std::unique_ptr<char[]> spBuffer = kStream.GetBuffer();
    ASSERT_NE(spBuffer, nullptr);
    // The size outlives the hand-over because the array now owned by the caller doesn't carry its
    // own length.
    EXPECT_EQ(kStream.GetSize(), 3000u);
    EXPECT_EQ(std::memcmp(spBuffer.get(), kBytes.data(), 3000), 0);

    // The stream no longer has a buffer: nothing more goes in or comes out.
    EXPECT_EQ(kStream.GetBuffer(), nullptr);
    EXPECT_EQ(kStream.GetCapacity(), 0u);
    EXPECT_EQ(kStream.Write("abc", 3), 0u);
    char c = 0;
    EXPECT_EQ(kStream.Read(&c, 1), 0u);
    EXPECT_EQ(kStream.GetRemainingBytes(), 0u);
}

// A new stream already has its first 1024 bytes of room, so it gives a real pointer with a size of
// 0. Null is left to mean that there is no buffer to give.
TEST(NiMemStream, GetBufferOfAnUnwrittenStreamIsItsEmptyBuffer) {
    NiMemStream kStream;
    EXPECT_NE(kStream.GetBuffer(), nullptr);
    EXPECT_EQ(kStream.GetSize(), 0u);
}

TEST(NiMemStream, ReadsACallersBufferInPlaceAndNeverWritesIt) {
    char acBuffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    // Only 6 of the 8 bytes belong to the stream, so 'g' and 'h' lie past its end and must be
    // neither read nor changed.
    NiMemStream kStream(acBuffer, 6);
    EXPECT_TRUE(kStream.IsGood());
    EXPECT_EQ(kStream.GetSize(), 6u);
    EXPECT_EQ(kStream.GetCapacity(), 0u);
    EXPECT_EQ(kStream.Write("XYZ", 3), 0u);
    EXPECT_EQ(std::string(acBuffer, 8), "abcdefgh");
    EXPECT_EQ(kStream.GetSize(), 6u);
    EXPECT_EQ(kStream.GetBuffer(), nullptr) << "the caller's buffer is not the stream's to give";

    // Zero-filled, so the six bytes read are followed by a null and can be compared as a text.
    char acRead[16] = {};
    EXPECT_EQ(kStream.Read(acRead, 4), 4u);
    EXPECT_EQ(kStream.GetRemainingBytes(), 2u);
    EXPECT_EQ(kStream.Read(acRead + 4, 16), 2u) << "at most size - position";
    EXPECT_EQ(std::string(acRead), "abcdef");
    EXPECT_EQ(kStream.Read(acRead, 1), 0u);
    EXPECT_EQ(kStream.GetRemainingBytes(), 0u);
}

// The length of 100 is ignored when the pointer is null; a size taken from it would let a read
// follow the null pointer.
TEST(NiMemStream, ANullCallerBufferReadsNothing) {
    NiMemStream kStream(nullptr, 100);
    EXPECT_EQ(kStream.GetSize(), 0u);
    char c = 0;
    EXPECT_EQ(kStream.Read(&c, 1), 0u);
    EXPECT_EQ(kStream.GetRemainingBytes(), 0u);
}

TEST(NiMemStream, ReadsFollowWritesAndStopAtTheSize) {
    NiMemStream kStream;
    ASSERT_EQ(kStream.Write("hello", 5), 5u);
    char acRead[8] = {};
    EXPECT_EQ(kStream.Read(acRead, 3), 3u);
    // Writing continues at the end, offset 5, although only 3 bytes have been read, so the reading
    // place is kept separately. Of the 6 bytes now held, 3 are left to read.
    ASSERT_EQ(kStream.Write("!", 1), 1u);
    EXPECT_EQ(kStream.GetRemainingBytes(), 3u);
    // Asks for 8 bytes and gets the 3 that remain, "lo" and the "!" added after the first read.
    EXPECT_EQ(kStream.Read(acRead + 3, 8), 3u);
    EXPECT_EQ(std::string(acRead), "hello!");
    EXPECT_EQ(kStream.GetPosition(), 6u);
}
