#include "testkit/ByteBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> BytesOf(const ByteBuilder& builder) {
    if (builder.Data() == nullptr) {
        return {};
    }
    return std::vector<std::uint8_t>(builder.Data(), builder.Data() + builder.Size());
}

} // namespace

TEST(ByteBuilder, WritesEachWidthLowByteFirst) {
    ByteBuilder builder;
    builder.U8(0xAB).U16(0x1234).U32(0x89ABCDEFu).U64(0x0102030405060708ull).I32(-2);
    const std::vector<std::uint8_t> expected = {
        0xAB,                                           // u8
        0x34, 0x12,                                     // u16
        0xEF, 0xCD, 0xAB, 0x89,                         // u32
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // u64
        0xFE, 0xFF, 0xFF, 0xFF,                         // i32 -2
    };
    EXPECT_EQ(BytesOf(builder), expected);
}

TEST(ByteBuilder, WritesFloatBitPatterns) {
    ByteBuilder builder;
    builder.Float(1.0f).Float(-2.5f).Double(1.0);
    const std::vector<std::uint8_t> expected = {
        0x00, 0x00, 0x80, 0x3F,                         // 1.0f = 0x3F800000
        0x00, 0x00, 0x20, 0xC0,                         // -2.5f = 0xC0200000
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // 1.0 = 0x3FF0000000000000
    };
    EXPECT_EQ(BytesOf(builder), expected);
}

TEST(ByteBuilder, TextWithAndWithoutLength) {
    ByteBuilder builder;
    builder.Text("ab").SizedText("xyz").SizedText("");
    const std::vector<std::uint8_t> expected = {'a', 'b', 3, 0, 0, 0, 'x', 'y', 'z', 0, 0, 0, 0};
    EXPECT_EQ(BytesOf(builder), expected);
}

TEST(ByteBuilder, EmptyAndNullInputs) {
    ByteBuilder builder;
    EXPECT_EQ(builder.Data(), nullptr);
    EXPECT_EQ(builder.Size(), 0u);
    builder.Bytes(nullptr, 5).Text("");
    EXPECT_EQ(builder.Size(), 0u);
    const std::uint8_t raw[] = {0, 0xFF};
    builder.Bytes(raw, sizeof(raw));
    EXPECT_EQ(BytesOf(builder), (std::vector<std::uint8_t>{0, 0xFF}));
}
