#include "client/services/TempFormat.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <set>
#include <string>

TEST(TempFormat, FormatsPrintfStyle) {
    EXPECT_STREQ(TempFormat("%s: %d", "word", 5), "word: 5");
    EXPECT_STREQ(TempFormat("plain"), "plain");
    EXPECT_STREQ(TempFormat("%03d|%-3s|%x", 7, "ab", 255u), "007|ab |ff");
}

TEST(TempFormat, EightBuffersRotate) {
    char* results[9];
    for (int i = 0; i < 9; i++) {
        results[i] = TempFormat("call %d", i);
    }
    EXPECT_EQ(std::set<char*>(results, results + 8).size(), 8u);
    EXPECT_EQ(results[8], results[0]);
    EXPECT_STREQ(results[0], "call 8");
    // The eighth call left the first seven results alone.
    for (int i = 1; i < 8; i++) {
        EXPECT_EQ(std::string(results[i]), "call " + std::to_string(i));
    }
}

TEST(TempFormat, BuffersAreContiguous) {
    char* first = TempFormat("x");
    char* lowest = first;
    for (int i = 1; i < 8; i++) {
        char* next = TempFormat("x");
        lowest = std::less<char*>()(next, lowest) ? next : lowest;
    }
    std::set<std::ptrdiff_t> offsets;
    for (int i = 0; i < 8; i++) {
        offsets.insert(TempFormat("x") - lowest);
    }
    std::set<std::ptrdiff_t> expected;
    for (std::ptrdiff_t i = 0; i < 8; i++) {
        expected.insert(i * static_cast<std::ptrdiff_t>(kTempFormatBufferSize));
    }
    EXPECT_EQ(offsets, expected);
}

namespace {

// Fills the ring with "slot 0" to "slot 7" in call order and returns buffer 0 (the lowest) and
// the buffer index of the first of those calls.
char* FillRing(char* ring[8], std::ptrdiff_t& firstIndex) {
    char* lowest = nullptr;
    for (int i = 0; i < 8; i++) {
        ring[i] = TempFormat("slot %d", i);
        lowest = lowest == nullptr || std::less<char*>()(ring[i], lowest) ? ring[i] : lowest;
    }
    firstIndex = (ring[0] - lowest) / static_cast<std::ptrdiff_t>(kTempFormatBufferSize);
    return lowest;
}

} // namespace

TEST(TempFormat, NullFormatReturnsBufferZeroOrOneUnchangedAndAdvances) {
    char* ring[8];
    std::ptrdiff_t firstIndex = 0;
    char* buffers = FillRing(ring, firstIndex);
    for (std::ptrdiff_t k = 0; k < 8; k++) {
        // The call's counter is the first call's + 8 + k, so its buffer is that mod 2.
        char* expected =
            buffers + ((firstIndex + k) % 2) * static_cast<std::ptrdiff_t>(kTempFormatBufferSize);
        const std::string before = expected;
        char* result = TempFormat(nullptr);
        EXPECT_EQ(result, expected) << k;
        EXPECT_EQ(std::string(result), before) << k;
    }
    // The counter moved on with the null calls: the next call takes the first call's buffer.
    EXPECT_EQ(TempFormat("again"), ring[0]);
}

TEST(TempFormat, LongTextIsCutAtTheBuffersEnd) {
    const std::string word(2000, 'w');
    for (const std::size_t length : {510u, 511u, 512u, 513u, 2000u}) {
        char* ring[8];
        std::ptrdiff_t firstIndex = 0;
        FillRing(ring, firstIndex);
        const std::string text = word.substr(0, length);
        char* result = TempFormat("%s", text.c_str());
        ASSERT_EQ(result, ring[0]);
        const std::size_t kept = length < kTempFormatBufferSize ? length : 511;
        EXPECT_EQ(std::string(result), text.substr(0, kept)) << length;
        // The other seven buffers were not written.
        for (int i = 1; i < 8; i++) {
            EXPECT_EQ(std::string(ring[i]), "slot " + std::to_string(i)) << length;
        }
    }
}

// The game's 64-bit conversions ("%I64d", with flags and widths) read 64-bit arguments; a
// literal "%%I64d" stays text.
TEST(TempFormat, ReadsTheGamesSixtyFourBitConversions) {
    const long long llBig = 1234567890123LL;
    const unsigned long long ullBig = 18446744073709551615ULL;
    EXPECT_STREQ(TempFormat("Exp:%I64d", llBig), "Exp:1234567890123");
    EXPECT_STREQ(TempFormat("%-15I64d|%I64u", -llBig, ullBig),
                 "-1234567890123 |18446744073709551615");
    EXPECT_STREQ(TempFormat("%s %I64d %d", "a", llBig, 7), "a 1234567890123 7");
    EXPECT_STREQ(TempFormat("100%%I64d %d", 5), "100%I64d 5");
    EXPECT_STREQ(TempFormat("I64 alone %d", 5), "I64 alone 5");
}
