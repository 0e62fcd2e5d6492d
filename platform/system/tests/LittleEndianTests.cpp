/*
 * Checks loads and stores of little-endian fields at aligned and odd addresses, for integers of
 * several widths and for floating point. The unchecked forms take just a pointer, while the
 * checked forms also take a buffer size and an offset and answer whether the field fits. A checked
 * call that fails must leave its target as it was, so those tests plant a known value first. The
 * last test converts whole arrays that were copied in as raw bytes.
 */
#include "platform/system/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Bytes chosen so that every byte of a field differs: a swapped or shifted load shows.
const std::uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};

TEST(LittleEndianTest, LoadsTakeTheLowByteFirstAtAnyAlignment) {
    EXPECT_EQ(LittleEndian::LoadU16(kBytes), 0x0201u);
    EXPECT_EQ(LittleEndian::LoadU16(kBytes + 1), 0x0302u);
    EXPECT_EQ(LittleEndian::LoadU32(kBytes + 1), 0x05040302u);
    EXPECT_EQ(LittleEndian::LoadU64(kBytes + 1), 0x0908070605040302ull);

    // The same bytes serve two widths: 0xFFFE is -2 in 16 bits and 0xFFFFFFFE is -2 in 32.
    const std::uint8_t aucNegative[] = {0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(LittleEndian::LoadI16(aucNegative), -2);
    EXPECT_EQ(LittleEndian::LoadI32(aucNegative), -2);

    const std::uint8_t aucOne[] = {0x00, 0x00, 0x80, 0x3F}; // 1.0f
    EXPECT_EQ(LittleEndian::LoadFloat(aucOne), 1.0f);
    const std::uint8_t aucDouble[] = {0, 0, 0, 0, 0, 0, 0xF0, 0xBF}; // -1.0
    EXPECT_EQ(LittleEndian::Load<double>(aucDouble), -1.0);
}

TEST(LittleEndianTest, StoresWriteWhatLoadsRead) {
    std::uint8_t aucOut[9] = {};
    // The four bytes land at offsets 1 to 4, so the zeros at 0 and 5 show that nothing spills over
    // on either side.
    LittleEndian::StoreU32(aucOut + 1, 0xA1B2C3D4u);
    EXPECT_EQ(aucOut[0], 0x00);
    EXPECT_EQ(aucOut[1], 0xD4);
    EXPECT_EQ(aucOut[4], 0xA1);
    EXPECT_EQ(aucOut[5], 0x00);

    LittleEndian::StoreU16(aucOut, 0xBEEF);
    EXPECT_EQ(aucOut[0], 0xEF);
    EXPECT_EQ(aucOut[1], 0xBE);

    // Eight bytes from offset 1 end exactly at the last of the nine.
    LittleEndian::StoreU64(aucOut + 1, 0x1122334455667788ull);
    EXPECT_EQ(LittleEndian::LoadU64(aucOut + 1), 0x1122334455667788ull);
    EXPECT_EQ(aucOut[1], 0x88);

    LittleEndian::StoreFloat(aucOut, -2.5f);
    EXPECT_EQ(LittleEndian::LoadFloat(aucOut), -2.5f);
    LittleEndian::Store<std::int16_t>(aucOut, -300);
    EXPECT_EQ(LittleEndian::LoadI16(aucOut), -300);
}

TEST(LittleEndianTest, CheckedLoadsFailOnAShortBufferAndLeaveTheValue) {
    struct Case {
        std::size_t m_uiSize;
        std::size_t m_uiOffset;
        bool m_bFits;
    };
    const std::size_t uiMax = std::numeric_limits<std::size_t>::max();
    // The last two rows catch a fit test that adds offset and width: uiMax + 4 wraps to 3 and
    // uiMax - 2 + 4 wraps to 1, and both sums would look small enough.
    const Case akCases[] = {
        {4, 0, true},
        {4, 1, false},
        {5, 1, true},
        {3, 0, false},
        {0, 0, false},
        {4, 4, false},
        {4, uiMax, false},

        {uiMax, uiMax - 2, false},
    };
    for (const Case& kCase : akCases) {
        std::uint32_t uiValue = 0xCAFEF00D;
        EXPECT_EQ(LittleEndian::Load(kBytes, kCase.m_uiSize, kCase.m_uiOffset, uiValue),
                  kCase.m_bFits)
            << kCase.m_uiSize << " " << kCase.m_uiOffset;
        if (!kCase.m_bFits) {
            EXPECT_EQ(uiValue, 0xCAFEF00Du) << "a failed load keeps the value";
        }
    }

    std::uint16_t usValue = 7;
    EXPECT_FALSE(LittleEndian::Load(nullptr, 4, 0, usValue));
    EXPECT_EQ(usValue, 7);
    // Offset 7 leaves exactly two of the nine bytes, 0x08 and 0x09, while offset 8 below leaves
    // one.
    EXPECT_TRUE(LittleEndian::Load(kBytes, sizeof(kBytes), 7, usValue));
    EXPECT_EQ(usValue, 0x0908);
    EXPECT_FALSE(LittleEndian::Load(kBytes, sizeof(kBytes), 8, usValue));
}

TEST(LittleEndianTest, CheckedStoresWriteNothingWhenTheFieldDoesNotFit) {
    std::vector<std::uint8_t> kOut(6, 0xAA);
    // Offset 3 leaves three bytes for a four-byte field, and not even those three may be written.
    EXPECT_FALSE(LittleEndian::Store(kOut.data(), kOut.size(), 3, std::uint32_t{0x01020304}));
    EXPECT_EQ(kOut, std::vector<std::uint8_t>(6, 0xAA));
    EXPECT_TRUE(LittleEndian::Store(kOut.data(), kOut.size(), 2, std::uint32_t{0x01020304}));
    EXPECT_EQ(kOut, (std::vector<std::uint8_t>{0xAA, 0xAA, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_FALSE(LittleEndian::Store(nullptr, 8, 0, 1.0f));
}

} // namespace

namespace {

TEST(LittleEndianTest, ABlockCopiedFromLittleEndianBytesReadsAsItsValues) {
    const std::uint8_t aucBytes[] = {0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF,
                                     0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F};
    std::int32_t aiValues[2];
    std::memcpy(aiValues, aucBytes, sizeof(aiValues));
    // The count is in elements, not bytes: 2 for the two integers here and 1 for the float below.
    LittleEndian::FromLittleInPlace(aiValues, 2);
    EXPECT_EQ(aiValues[0], 1);
    EXPECT_EQ(aiValues[1], -2);
    float fValue;
    std::memcpy(&fValue, aucBytes + 8, sizeof(fValue));
    LittleEndian::FromLittleInPlace(&fValue, 1);
    EXPECT_EQ(fValue, 1.0f);
}

} // namespace
