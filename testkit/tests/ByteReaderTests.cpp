#include "testkit/ByteReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "testkit/ByteBuilder.h"

TEST(ByteReader, ReadsWhatTheBuilderWrote) {
    ByteBuilder builder;
    builder.U8(7).U16(0xBEEF).U32(0xDEADBEEFu).U64(0x1122334455667788ull).I32(-123456);
    builder.Float(0.25f).Double(-1.5).SizedText("NiNode").Text("raw");

    ByteReader reader(builder.Data(), builder.Size());
    std::uint8_t u8 = 0;
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    std::uint64_t u64 = 0;
    std::int32_t i32 = 0;
    float f = 0;
    double d = 0;
    std::string sized;
    std::string raw;
    ASSERT_TRUE(reader.U8(u8) && reader.U16(u16) && reader.U32(u32) && reader.U64(u64) &&
                reader.I32(i32) && reader.Float(f) && reader.Double(d) && reader.SizedText(sized) &&
                reader.Text(3, raw));
    EXPECT_EQ(u8, 7);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_EQ(u64, 0x1122334455667788ull);
    EXPECT_EQ(i32, -123456);
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(d, -1.5);
    EXPECT_EQ(sized, "NiNode");
    EXPECT_EQ(raw, "raw");
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(reader.Position(), builder.Size());
}

TEST(ByteReader, DecodesLittleEndianBytes) {
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0xC0, 0x7F};
    ByteReader reader(bytes, sizeof(bytes));
    std::uint32_t value = 0;
    float nan = 0;
    ASSERT_TRUE(reader.U32(value));
    EXPECT_EQ(value, 0x04030201u);
    ASSERT_TRUE(reader.Float(nan));
    EXPECT_TRUE(std::isnan(nan));
}

// Each read is tried on a buffer one byte shorter than it needs: it must fail and leave the
// position and the value alone.
TEST(ByteReader, ShortBufferFailsWithoutMoving) {
    struct Case {
        const char* name;
        std::size_t needed;
        std::function<bool(ByteReader&)> read;
    };
    const Case cases[] = {
        {"U8", 1,
         [](ByteReader& r) {
             std::uint8_t v = 9;
             return r.U8(v) || v != 9;
         }},
        {"U16", 2,
         [](ByteReader& r) {
             std::uint16_t v = 9;
             return r.U16(v) || v != 9;
         }},
        {"U32", 4,
         [](ByteReader& r) {
             std::uint32_t v = 9;
             return r.U32(v) || v != 9;
         }},
        {"U64", 8,
         [](ByteReader& r) {
             std::uint64_t v = 9;
             return r.U64(v) || v != 9;
         }},
        {"I32", 4,
         [](ByteReader& r) {
             std::int32_t v = 9;
             return r.I32(v) || v != 9;
         }},
        {"Float", 4,
         [](ByteReader& r) {
             float v = 9;
             return r.Float(v) || v != 9;
         }},
        {"Double", 8,
         [](ByteReader& r) {
             double v = 9;
             return r.Double(v) || v != 9;
         }},
        {"Bytes", 5,
         [](ByteReader& r) {
             char v[5] = {};
             return r.Bytes(v, 5);
         }},
        {"Text", 5,
         [](ByteReader& r) {
             std::string v = "keep";
             return r.Text(5, v) || v != "keep";
         }},
        {"Skip", 5, [](ByteReader& r) { return r.Skip(5); }},
    };
    const std::uint8_t bytes[16] = {};
    for (const Case& c : cases) {
        for (std::size_t offset : {std::size_t{0}, std::size_t{3}}) {
            // The reader sees only needed - 1 bytes after the offset.
            ByteReader reader(bytes, offset + c.needed - 1);
            ASSERT_TRUE(reader.Skip(offset));
            EXPECT_FALSE(c.read(reader)) << c.name << " at offset " << offset;
            EXPECT_EQ(reader.Position(), offset) << c.name;
            EXPECT_EQ(reader.Remaining(), c.needed - 1) << c.name;
        }
    }
}

TEST(ByteReader, SizedTextWithLengthPastTheEndConsumesNothing) {
    struct Case {
        const char* name;
        ByteBuilder bytes;
    };
    Case cases[] = {
        {"length cut short", {}},
        {"length beyond data", {}},
        {"huge length", {}},
    };
    cases[0].bytes.U8(3).U8(0);
    cases[1].bytes.U32(4).Text("abc");
    cases[2].bytes.U32(0xFFFFFFFFu).Text("abc");
    for (const Case& c : cases) {
        ByteReader reader(c.bytes.Data(), c.bytes.Size());
        std::string text = "keep";
        EXPECT_FALSE(reader.SizedText(text)) << c.name;
        EXPECT_EQ(text, "keep") << c.name;
        EXPECT_EQ(reader.Position(), 0u) << c.name;
    }
}

TEST(ByteReader, EmptyAndNullBuffers) {
    ByteReader empty(nullptr, 100);
    std::uint8_t value = 0;
    EXPECT_EQ(empty.Remaining(), 0u);
    EXPECT_FALSE(empty.U8(value));
    EXPECT_TRUE(empty.Skip(0));
    EXPECT_TRUE(empty.Bytes(nullptr, 0));

    const std::uint8_t one = 5;
    ByteReader reader(&one, 1);
    EXPECT_FALSE(reader.Bytes(nullptr, 1));
    EXPECT_EQ(reader.Position(), 0u);
}
