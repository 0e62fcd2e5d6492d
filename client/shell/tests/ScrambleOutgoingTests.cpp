#include "client/shell/ScrambleOutgoing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "client/shell/KtSocket.h"

namespace {

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; i++) {
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    return bytes;
}

} // namespace

TEST(ScrambleOutgoing, TableIsTheOneTheServersHold) {
    // A changed table breaks every login; these pin it down.
    const std::uint8_t* table = GetScrambleTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0], 0x25);
    EXPECT_EQ(table[166], 0xCE);
    EXPECT_EQ(table[SCRAMBLE_TABLE_SIZE - 1], 0x27);
    EXPECT_EQ(std::accumulate(table, table + SCRAMBLE_TABLE_SIZE, 0), 63070);
}

TEST(ScrambleOutgoing, StartsAtTheSeedsIndexAndWrapsAtTheTableEnd) {
    struct Case {
        std::uint16_t seed;
        std::uint16_t index;
    };
    const Case cases[] = {{0, 0},   {1, 1},   {495, 495}, {498, 498},
                          {499, 0}, {998, 0}, {1000, 2},  {65535, 166}};
    const std::uint8_t* table = GetScrambleTable();
    for (const Case& c : cases) {
        KtSocket kSocket;
        kSocket.SetSeed(c.seed);
        ASSERT_EQ(kSocket.GetScrambleIndex(), c.index) << c.seed;

        const std::vector<std::uint8_t> plain = Pattern(20);
        std::vector<std::uint8_t> bytes = plain;
        std::uint16_t usIndex = kSocket.GetScrambleIndex();
        EXPECT_EQ(ScrambleOutgoing(usIndex, bytes.data(), 20), bytes.data());
        for (std::size_t i = 0; i < plain.size(); i++) {
            EXPECT_EQ(bytes[i], plain[i] ^ table[(c.index + i) % SCRAMBLE_TABLE_SIZE])
                << "seed " << c.seed << " byte " << i;
        }
        EXPECT_EQ(usIndex, (c.index + 20) % SCRAMBLE_TABLE_SIZE) << c.seed;
    }
}

TEST(ScrambleOutgoing, IndexCarriesOverFromOnePayloadToTheNext) {
    const std::uint8_t* table = GetScrambleTable();
    std::uint16_t usIndex = 0;
    std::vector<std::uint8_t> first(300, 0);
    std::vector<std::uint8_t> second(250, 0);
    ScrambleOutgoing(usIndex, first.data(), 300);
    EXPECT_EQ(usIndex, 300);
    ScrambleOutgoing(usIndex, second.data(), 250);
    EXPECT_EQ(second[0], table[300]);
    EXPECT_EQ(second[198], table[498]);
    EXPECT_EQ(second[199], table[0]); // 300 + 199 = 499
    EXPECT_EQ(second[249], table[50]);
    EXPECT_EQ(usIndex, 51);
}

TEST(ScrambleOutgoing, NothingHappensWithoutBytes) {
    std::vector<std::uint8_t> bytes = Pattern(4);
    const std::vector<std::uint8_t> plain = bytes;
    for (int iLength : {0, -1, -1000}) {
        std::uint16_t usIndex = 17;
        EXPECT_EQ(ScrambleOutgoing(usIndex, bytes.data(), iLength), bytes.data());
        EXPECT_EQ(usIndex, 17);
        EXPECT_EQ(bytes, plain);
    }
    std::uint16_t usIndex = 17;
    EXPECT_EQ(ScrambleOutgoing(usIndex, nullptr, 10), nullptr);
    EXPECT_EQ(usIndex, 17);
}

TEST(ScrambleOutgoing, AnIndexPastTheTableStaysInside) {
    const std::uint8_t* table = GetScrambleTable();
    std::uint16_t usIndex = 1000; // no socket holds one, but it must never read past the table
    std::uint8_t byte = 0;
    ScrambleOutgoing(usIndex, &byte, 1);
    EXPECT_EQ(byte, table[2]);
    EXPECT_EQ(usIndex, 3);
}
