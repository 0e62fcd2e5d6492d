#include "client/services/HandleKind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct HandleCase {
    std::uint16_t handle;
    std::int8_t kind;
    std::uint16_t serial;
};

// One handle per code, with its serial past the code's length, and the two non-codes.
const HandleCase kCases[] = {
    {4, 5, 1},           {9, 1, 1},           {21, 0, 1},       {51, 10, 1},
    {0, 5, 0},           {0x12, 2, 2},        {0x0E, 3, 1},     {0x1D, 4, 1},
    {0x1B, 8, 1},        {0x03, 9, 0},        {0x07, 6, 0},     {0x2F, 7, 1},
    {0xFFF0, 5, 0x3FFC}, {0xFFFD, 4, 0x0FFF}, {23, -1, 0xBEEF}, {0x1F, -1, 0xBEEF},
    {65535, -1, 0xBEEF},
};

} // namespace

// Whether no handle decodes and the serial stays untouched, as before the table is filled.
bool NothingDecodes() {
    for (std::uint32_t value = 0; value < 32; value++) {
        const auto handle = static_cast<std::uint16_t>(value);
        std::uint16_t serial = 0xBEEF;
        if (GetHandleKindTable()[value] != kNoHandleKind ||
            DecodeHandleKind(&handle, &serial) != -1 || serial != 0xBEEF) {
            return false;
        }
    }
    return true;
}

TEST(HandleKindDeathTest, BeforeTheTableIsFilledNoHandleDecodes) {
    // The check runs in a new process of this program, started afresh, where nothing has
    // filled the table yet whatever this one has run.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(NothingDecodes() ? 0 : 1), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(HandleKind, DecodesKindAndSerial) {
    InitHandleKinds();
    for (const HandleCase& c : kCases) {
        std::uint16_t serial = 0xBEEF;
        EXPECT_EQ(DecodeHandleKind(&c.handle, &serial), c.kind) << c.handle;
        EXPECT_EQ(serial, c.serial) << c.handle;
    }
}

TEST(HandleKind, EveryLowBitPatternHasExactlyOneMeaning) {
    InitHandleKinds();
    const std::uint8_t* table = GetHandleKindTable();
    int counts[11] = {};
    int none = 0;
    for (int bits = 0; bits < 32; bits++) {
        if (table[bits] == kNoHandleKind) {
            none++;
        } else {
            ASSERT_LE(table[bits], 10) << bits;
            counts[table[bits]]++;
        }
    }
    // A code of length n covers 32 >> n of the five-bit patterns.
    const int expected[11] = {2, 4, 4, 4, 2, 8, 1, 1, 2, 1, 1};
    for (int kind = 0; kind < 11; kind++) {
        EXPECT_EQ(counts[kind], expected[kind]) << kind;
    }
    EXPECT_EQ(none, 2);
}

TEST(HandleKind, NullPointersDecodeToNothing) {
    InitHandleKinds();
    const std::uint16_t handle = 4;
    std::uint16_t serial = 7;
    EXPECT_EQ(DecodeHandleKind(nullptr, &serial), -1);
    EXPECT_EQ(DecodeHandleKind(&handle, nullptr), -1);
    EXPECT_EQ(serial, 7);
}
