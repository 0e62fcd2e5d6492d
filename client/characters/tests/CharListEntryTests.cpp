/*
 * Checks the two fixed-layout records, CharListEntry and CharStatBlock, against byte buffers
 * filled by hand. Values go in at literal offsets and come back through the getters, so a field
 * that moves by even one byte shows up as a wrong number. The setters are then checked for what
 * they must leave untouched.
 */
#include "client/characters/CharListEntry.h"

#include <gtest/gtest.h>

#include <cstring>

#include "client/characters/CharStatBlock.h"
#include "platform/system/LittleEndian.h"

TEST(CharListEntryTest, FieldsAreReadAtTheirOffsets) {
    std::uint8_t aucBytes[CharListEntry::kSize];
    for (std::uint32_t i = 0; i < CharListEntry::kSize; i++) {
        // Each byte holds its own offset, so a field not overwritten below reads as the place it
        // was taken from: the appearance starts with 40 and the look block with 44.
        aucBytes[i] = static_cast<std::uint8_t>(i);
    }
    LittleEndian::StoreU32(aucBytes, 0xCAFEF00D);
    std::memcpy(aucBytes + 4, "ABCDEFGHIJKLMNOP", 16); // all 16 used: no terminator
    LittleEndian::StoreU16(aucBytes + 20, 0x1234);
    aucBytes[22] = 3;
    std::memcpy(aucBytes + 23, "Elder\0\0\0\0\0\0\0", 12);
    aucBytes[115] = 1;
    aucBytes[116] = 1;
    CharListEntry kEntry = CharListEntry::FromBytes(aucBytes);
    EXPECT_EQ(std::memcmp(kEntry.GetBytes(), aucBytes, CharListEntry::kSize), 0);
    EXPECT_EQ(kEntry.GetCharNo(), 0xCAFEF00Du);
    char acName[17];
    // Filled with a non-zero letter so that the terminator in the 17th byte has to come from
    // GetName. The stored name uses all 16 bytes and brings none.
    std::memset(acName, 'z', sizeof(acName));
    kEntry.GetName(acName);
    EXPECT_STREQ(acName, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(kEntry.GetLevel(), 0x1234);
    EXPECT_EQ(kEntry.GetSlot(), 3);
    EXPECT_EQ(kEntry.GetMapName().GetText(), "Elder");
    EXPECT_EQ(kEntry.GetAppearance(), kEntry.GetBytes() + 40);
    EXPECT_EQ(kEntry.GetAppearance()[0], 40);
    EXPECT_EQ(kEntry.GetLookBlock()[0], 44);
    EXPECT_EQ(kEntry.GetLookBlock()[42], 86);
    EXPECT_EQ(kEntry.GetRenameRequired(), 1);
    EXPECT_EQ(kEntry.GetSecondRenameFlag(), 1);

    kEntry.ClearRenameFlags();
    EXPECT_EQ(kEntry.GetRenameRequired(), 0);
    EXPECT_EQ(kEntry.GetSecondRenameFlag(), 0);
    EXPECT_EQ(kEntry.GetBytes()[114], 114);
    EXPECT_EQ(kEntry.GetBytes()[117], 117) << "the neighbours keep their bytes";

    // The initialiser leaves the other 13 bytes zero, so the shorter name also has to wipe the
    // tail of the old 16-letter one.
    const std::uint8_t aucNew[16] = {'N', 'e', 'w'};
    kEntry.SetNameBytes(aucNew);
    kEntry.GetName(acName);
    EXPECT_STREQ(acName, "New");
    EXPECT_EQ(std::memcmp(kEntry.GetNameBytes(), aucNew, 16), 0);
    EXPECT_EQ(kEntry.GetLevel(), 0x1234);
}

TEST(CharListEntryTest, AFreshEntryIsZero) {
    const CharListEntry kEntry;
    for (std::uint32_t i = 0; i < CharListEntry::kSize; i++) {
        ASSERT_EQ(kEntry.GetBytes()[i], 0) << i;
    }
    char acName[17];
    kEntry.GetName(acName);
    EXPECT_STREQ(acName, "");
    EXPECT_EQ(kEntry.GetMapName().GetText(), "");
}

TEST(CharStatBlockTest, FieldsAreReadAtTheirOffsets) {
    std::uint8_t aucBytes[CharStatBlock::kSize] = {};
    LittleEndian::StoreU16(aucBytes, 0x0102);
    LittleEndian::StoreU64(aucBytes + 2, 1000);
    // One more than 32 bits can hold. A getter that read only the low half would return 0.
    LittleEndian::StoreU64(aucBytes + 10, 0x100000000ull);
    for (std::uint32_t i = 0; i < 16; i++) {
        // Base and bonus alternate in steps of 8 bytes. Stat 15 has its base at 138 and its bonus
        // at 142, so the stats end at 146, where the maximum HP begins.
        LittleEndian::StoreU32(aucBytes + 18 + 8 * i, 100 + i);
        LittleEndian::StoreU32(aucBytes + 22 + 8 * i, 200 + i);
    }
    LittleEndian::StoreU32(aucBytes + 146, 5000);
    LittleEndian::StoreU32(aucBytes + 150, 3000);
    LittleEndian::StoreU32(aucBytes + 230, 3550);
    LittleEndian::StoreU32(aucBytes + 234, 3634);
    CharStatBlock kBlock;
    kBlock.CopyFrom(aucBytes);
    EXPECT_EQ(kBlock.GetHandle(), 0x0102);
    EXPECT_EQ(kBlock.GetLevelStartExp(), 1000u);
    EXPECT_EQ(kBlock.GetNextLevelExp(), 0x100000000ull);
    EXPECT_EQ(kBlock.GetStatBase(0), 100u);
    EXPECT_EQ(kBlock.GetStatBonus(0), 200u);
    EXPECT_EQ(kBlock.GetStatBase(15), 115u);
    EXPECT_EQ(kBlock.GetStatBonus(15), 215u);
    EXPECT_EQ(kBlock.GetStatBase(16), 0u) << "past the sixteen stats";
    EXPECT_EQ(kBlock.GetMaxHP(), 5000u);
    EXPECT_EQ(kBlock.GetMaxSP(), 3000u);
    EXPECT_EQ(kBlock.GetArrivalX(), 3550u);
    EXPECT_EQ(kBlock.GetArrivalY(), 3634u);
    // Stat 16's base and bonus places would be the maximum HP and SP.
    kBlock.SetStatBase(16, 9);
    kBlock.SetStatBonus(16, 9);
    EXPECT_EQ(kBlock.GetMaxHP(), 5000u) << "an index past 15 writes nothing";
    EXPECT_EQ(kBlock.GetMaxSP(), 3000u) << "an index past 15 writes nothing";
}
