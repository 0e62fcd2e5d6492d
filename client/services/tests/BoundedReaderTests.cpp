/*
 * Checks a reader that walks a fixed byte buffer: a successful read stores a value and moves the
 * position, while a refused one leaves the output and the position as they were. Each test builds
 * its readers over a local array, so nothing passes from one test to another. Within a test the
 * order of calls matters, since a read starts where the last successful one ended.
 */
#include "client/services/BoundedReader.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(BoundedReader, ReadsLittleEndianFields) {
    // The fields take 1 + 2 + 4 + 4 + 4 = 15 bytes, the whole array, so Remaining() must end at 0.
    const std::uint8_t bytes[] = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE,
                                  0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F};
    BoundedReader reader(bytes, sizeof(bytes));
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::int32_t i32 = 0;
    float f = 0.0f;
    ASSERT_TRUE(reader.U8(u8));
    ASSERT_TRUE(reader.U16(u16));
    ASSERT_TRUE(reader.U32(u32));
    ASSERT_TRUE(reader.I32(i32));
    ASSERT_TRUE(reader.Float(f));
    EXPECT_EQ(u8, 0x01);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(BoundedReader, ShortReadsChangeNothing) {
    const std::uint8_t bytes[] = {0xAA, 0xBB, 0xCC};
    BoundedReader reader(bytes, sizeof(bytes));
    // One byte skipped leaves two, so the 4-byte reads and the 3-byte copy and skip below must
    // fail.
    ASSERT_TRUE(reader.Skip(1));
    std::uint32_t u32 = 7;
    std::int32_t i32 = 7;
    float f = 7.0f;
    std::uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_FALSE(reader.U32(u32));
    EXPECT_FALSE(reader.I32(i32));
    EXPECT_FALSE(reader.Float(f));
    EXPECT_FALSE(reader.Bytes(out, 3));
    EXPECT_FALSE(reader.Skip(3));
    EXPECT_EQ(u32, 7u);
    EXPECT_EQ(i32, 7);
    EXPECT_EQ(f, 7.0f);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(reader.Position(), 1u);
    std::uint16_t u16 = 0;
    // BB CC still reads as 0xCCBB, so the refused calls consumed nothing.
    EXPECT_TRUE(reader.U16(u16));
    EXPECT_EQ(u16, 0xCCBB);
    std::uint8_t u8 = 5;
    EXPECT_FALSE(reader.U8(u8));
    EXPECT_EQ(u8, 5);
}

TEST(BoundedReader, SeekStaysInsideTheBuffer) {
    const std::uint8_t bytes[] = {1, 2, 3, 4};
    BoundedReader reader(bytes, sizeof(bytes));
    // The end itself is a valid position.
    EXPECT_TRUE(reader.Seek(4));
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_FALSE(reader.Seek(5));
    EXPECT_EQ(reader.Position(), 4u);
    EXPECT_TRUE(reader.Seek(2));
    std::uint8_t value = 0;
    EXPECT_TRUE(reader.U8(value));
    EXPECT_EQ(value, 3);
}

TEST(BoundedReader, NullDataReadsAsEmpty) {
    // With null data the stated size of 100 must not count.
    BoundedReader reader(nullptr, 100);
    std::uint8_t value = 0;
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_FALSE(reader.U8(value));
    EXPECT_TRUE(reader.Bytes(nullptr, 0));
}

TEST(BoundedReader, TextFieldsStopAtTheirZeroTheirWidthOrTheOutputSize) {
    struct Case {
        const char* name;
        std::size_t outSize;
        const char* expected;
    };
    // A 6-byte field holding "ab", then a field of six letters without a terminator.
    const std::uint8_t bytes[] = {'a', 'b', 0, 'x', 'y', 'z', 'c', 'd', 'e', 'f', 'g', 'h'};
    const Case cases[] = {
        {"terminated inside the field", 16, "ab"},
        {"cut to the output", 2, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoundedReader reader(bytes, sizeof(bytes));
        char out[16];
        // The position moves by the full width of 6, however few characters reach the output.
        ASSERT_TRUE(reader.Text(out, c.outSize, 6));
        EXPECT_STREQ(out, c.expected);
        EXPECT_EQ(reader.Position(), 6u);
    }
    BoundedReader reader(bytes, sizeof(bytes));
    ASSERT_TRUE(reader.Skip(6));
    char out[16] = "keep";
    ASSERT_TRUE(reader.Text(out, sizeof(out), 6));
    EXPECT_STREQ(out, "cdefgh");
    // A field past the end leaves the output and the position alone.
    BoundedReader shortReader(bytes, 5);
    char kept[8] = "keep";
    EXPECT_FALSE(shortReader.Text(kept, sizeof(kept), 6));
    EXPECT_STREQ(kept, "keep");
    EXPECT_EQ(shortReader.Position(), 0u);
}
