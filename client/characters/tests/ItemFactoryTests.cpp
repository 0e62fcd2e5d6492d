/*
 * Checks how items are made from packet bytes, from ids and from records, and above all how many
 * bytes each reader reports as consumed. Helpers build two byte forms: a bare item is the id and
 * its class data, and a located item has a length byte and a location key in front. A table holds
 * one wire form per class with the number of bytes the record keeps, and the tests run such bytes
 * through the readers and compare whole records. The consumed count matters because items in a
 * list follow one another without separators, so one wrong step misreads all that come after. The
 * last part writes similar bytes to disk as fuzz seeds.
 */
#include "client/characters/Item.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/ItemClasses.h"
#include "client/characters/tests/ItemTestTables.h"
#include "client/services/DataTableHolders.h"
#include "platform/system/LittleEndian.h"
#include "testkit/ByteBuilder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using itemtest::IdOfClass;
using itemtest::kUnknownId;
using Bytes = std::vector<std::uint8_t>;

struct Release {
    // Gives back the factory's reference on every way out of a test, including the early return of
    // a failed fatal assertion.
    void operator()(Item* pkItem) const { pkItem->DecRefCount(); }
};
using ItemPtr = std::unique_ptr<Item, Release>;

// The class data of each class on the wire, as the reader must take it: the bytes and how
// many of them the record keeps from record offset 2 (the rest is skipped or not kept).
struct WireCase {
    std::uint32_t m_uiClass;
    // The class data alone, without the id or the located header.
    Bytes m_kData;
    // Never more than the data's length; 0 for a class whose byte is read and thrown away.
    std::size_t m_uiKept;
};

// Pattern
//   n bytes 1, 2, 3 ...
Bytes Pattern(std::size_t uiCount, std::uint8_t ucFirst = 1) {
    Bytes kBytes(uiCount);
    for (std::size_t i = 0; i < uiCount; i++) {
        // The cast lets long patterns wrap: with the default start, index 254 holds 255, index 255
        // holds 0 and index 256 holds 1.
        kBytes[i] = static_cast<std::uint8_t>(ucFirst + i);
    }
    return kBytes;
}

// Counted
//   The fixed bytes with the count byte at uiCountAt set, then uiEntries x uiEntrySize more.
Bytes Counted(std::size_t uiFixed, std::size_t uiCountAt, std::uint8_t ucCount,
              std::size_t uiEntries, std::size_t uiEntrySize) {
    Bytes kBytes = Pattern(uiFixed + uiEntries * uiEntrySize);
    // Set after the pattern is laid down, which would otherwise leave its own number there: for 22
    // fixed bytes, index 21 would hold 22 and announce a different number of entries.
    kBytes[uiCountAt] = ucCount;
    return kBytes;
}

// The Part's class forms, one fixture per class: the option classes with option byte 5 (flag
// set, two entries), class 13 with n = 2, class 15 with b = 0x13 (three entries).
std::vector<WireCase> WireCases() {
    // A class with data of fixed length, all of it kept.
    const auto Fixed = [](std::uint32_t uiClass, std::size_t uiLength) {
        return WireCase{uiClass, Pattern(uiLength), uiLength};
    };
    // A class with one byte that is consumed but not stored. It is not zero, so storing it by
    // mistake would change the record.
    const auto Skipped = [](std::uint32_t uiClass) { return WireCase{uiClass, {0x5A}, 0}; };
    // The option byte has a flag in bit 0 and the number of entries above it: 5 >> 1 = 2 options
    // of 3 bytes, so class 4 takes 22 + 6 = 28 bytes. Class 13 has a plain count, 1 + 2 * 10 = 21.
    // Class 15 counts with the low four bits, so 0x13 means 3 entries and 1 + 3 * 8 = 25 bytes.
    return {
        Fixed(0, 1),
        Fixed(1, 2),
        Fixed(2, 4),
        Fixed(3, 2),
        {4, Counted(22, 21, 5, 2, 3), 28},
        {5, Counted(49, 48, 5, 2, 3), 55},
        {6, Counted(12, 11, 5, 2, 3), 18},
        {7, Counted(12, 11, 5, 2, 3), 18},
        {8, Counted(12, 11, 5, 2, 3), 18},
        Fixed(9, 36),
        Fixed(10, 8),
        Skipped(11),
        Fixed(12, 1),
        {13, Counted(1, 0, 2, 2, 10), 21},
        Fixed(14, 1),
        {15, Counted(1, 0, 0x13, 3, 8), 25},
        Skipped(16),
        Fixed(17, 0),
        Fixed(18, 4),
        Fixed(19, 1),
        Fixed(20, 1),
        Fixed(21, 2),
        Fixed(22, 1),
        Fixed(23, 12),
        Fixed(24, 4),
        Fixed(25, 1),
        Fixed(26, 4),
        Fixed(27, 4),
        Skipped(28),
        Fixed(29, 12),
        Fixed(30, 9),
        Fixed(31, 5),
    };
}

// Bare / Located
//   An item on the wire: the id and the data, behind the located header's length byte and key.
Bytes Bare(std::uint16_t usId, const Bytes& kData) {
    // The bare form has no length byte, so a reader that does not know the id has nothing to tell
    // it where the item ends.
    ByteBuilder kBytes;
    kBytes.U16(usId).Bytes(kData.data(), kData.size());
    return Bytes(kBytes.Data(), kBytes.Data() + kBytes.Size());
}

// Lays out one length byte, the u16 key, the u16 id and then the data, so the header takes 5
// bytes. The length byte speaks of the data only and matters just where no class form applies.
Bytes Located(std::uint16_t usKey, std::uint16_t usId, const Bytes& kData,
              std::uint8_t ucLength = 0) {
    ByteBuilder kBytes;
    kBytes.U8(ucLength).U16(usKey).U16(usId).Bytes(kData.data(), kData.size());
    return Bytes(kBytes.Data(), kBytes.Data() + kBytes.Size());
}

// The three located readers.
using LocatedFactory = Item* (*)(const std::uint8_t*, std::size_t, std::uint16_t&, std::size_t*);
// The readers share one signature, so the same bytes can be run through each of them in a loop.
constexpr LocatedFactory kLocatedFactories[] = {&Item::CreateFromPacket, &Item::CreateFromPacketC};

// The record an item read from the wire should hold: the id and the kept bytes.
ItemRecord Expected(std::uint16_t usId, const Bytes& kData, std::size_t uiKept) {
    ItemRecord kRecord;
    kRecord.m_usItemId = usId;
    // Bytes behind the kept ones stay as a new record has them, so anything stored beyond the kept
    // part makes the comparison fail. The data must hold at least uiKept bytes.
    std::copy(kData.begin(), kData.begin() + static_cast<std::ptrdiff_t>(uiKept),
              kRecord.m_aucData);
    return kRecord;
}

// Compares the id and the whole data area, not just the kept bytes. Going through vectors makes a
// failure print the bytes.
void ExpectRecord(const Item& kItem, const ItemRecord& kExpected) {
    EXPECT_EQ(kItem.GetItemId(), kExpected.m_usItemId);
    EXPECT_EQ(
        Bytes(kItem.GetRecord().m_aucData, kItem.GetRecord().m_aucData + ItemRecord::kDataSize),
        Bytes(kExpected.m_aucData, kExpected.m_aucData + ItemRecord::kDataSize));
}

class ItemFactoryTest : public itemtest::ItemTablesTest {};

} // namespace

TEST_F(ItemFactoryTest, EveryClassIsReadByItsWireForm) {
    const std::vector<WireCase> kCases = WireCases();
    // Fatal, because a missing class would otherwise go by unnoticed.
    ASSERT_EQ(kCases.size(), Item::kClassCount);
    for (const WireCase& kCase : kCases) {
        SCOPED_TRACE(kCase.m_uiClass);
        const std::uint16_t usId = IdOfClass(kCase.m_uiClass);
        const ItemRecord kExpected = Expected(usId, kCase.m_kData, kCase.m_uiKept);

        const Bytes kBare = Bare(usId, kCase.m_kData);
        std::size_t uiConsumed = 0;
        const ItemPtr spBare(Item::CreateFromPacketB(kBare.data(), kBare.size(), &uiConsumed));
        ASSERT_NE(spBare, nullptr);
        EXPECT_EQ(uiConsumed, kBare.size());
        EXPECT_EQ(spBare->GetItemClass(), kCase.m_uiClass);
        ExpectRecord(*spBare, kExpected);

        // The shift binds tighter than the or, so class 5 gives 0x2400 | 5 = 0x2405. Each class
        // gets a key of its own, and a key left over from another case would not match.
        const std::uint16_t usKey = static_cast<std::uint16_t>(9 << 10 | kCase.m_uiClass);
        // The length byte is deliberately wrong: 0xEE is 238, far more than any of these items
        // has, so a reader that used it would refuse the item or report another size.
        const Bytes kLocated = Located(usKey, usId, kCase.m_kData, 0xEE);
        for (const LocatedFactory pfnFactory : kLocatedFactories) {
            std::uint16_t usLocation = 0;
            const ItemPtr spItem(
                pfnFactory(kLocated.data(), kLocated.size(), usLocation, &uiConsumed));
            ASSERT_NE(spItem, nullptr);
            EXPECT_EQ(uiConsumed, kLocated.size()) << "the length byte is not read for a class";
            EXPECT_EQ(usLocation, usKey);
            ExpectRecord(*spItem, kExpected);
        }
        std::size_t uiMeasured = 0;
        // Measuring builds no item but has to arrive at the same size as the readers.
        EXPECT_TRUE(Item::MeasureLocatedItem(kLocated.data(), kLocated.size(), uiMeasured));
        EXPECT_EQ(uiMeasured, kLocated.size());

        // One byte short of the class data, or of the header: refused, nothing consumed.
        for (const std::size_t uiShort : {kLocated.size() - 1, std::size_t{4}}) {
            if (uiShort >= kLocated.size()) {
                continue;
            }
            std::uint16_t usLocation = 0;
            // Starts at a value no reader would report here, so the 0 checked below must have been
            // written by the reader.
            uiConsumed = 99;
            EXPECT_EQ(Item::CreateFromPacketC(kLocated.data(), uiShort, usLocation, &uiConsumed),
                      nullptr);
            EXPECT_EQ(uiConsumed, 0u) << uiShort << " bytes";
            EXPECT_FALSE(Item::MeasureLocatedItem(kLocated.data(), uiShort, uiMeasured));
        }
        // Class 17 has no data, so there is no class data to cut short.
        if (!kCase.m_kData.empty()) {
            uiConsumed = 99;
            EXPECT_EQ(Item::CreateFromPacketB(kBare.data(), kBare.size() - 1, &uiConsumed),
                      nullptr);
            EXPECT_EQ(uiConsumed, 0u);
        }
    }
}

TEST_F(ItemFactoryTest, ThePartsWireCases) {
    struct Case {
        const char* m_pcName;
        Bytes m_kBytes;
        std::size_t m_uiConsumed;
    };
    // The expected numbers include the 5 header bytes: class 4 takes 5 + 22 + 2 * 3 = 33 and class
    // 25 takes 5 + 1 = 6.
    const Case akCases[] = {
        {"class 4 with option byte 5", Located(0, IdOfClass(4), Counted(22, 21, 5, 2, 3)), 33},
        {"class 25", Located(0, IdOfClass(25), {7}), 6},
        {"class 15 with b = 0x13, 25 after the id",
         Located(0, IdOfClass(15), Counted(1, 0, 0x13, 3, 8)), 5 + 25},
        {"class 17, no data", Located(0, IdOfClass(17), {}), 5},
    };
    for (const Case& kCase : akCases) {
        std::uint16_t usLocation = 0;
        std::size_t uiConsumed = 0;
        const ItemPtr spItem(Item::CreateFromPacketC(kCase.m_kBytes.data(), kCase.m_kBytes.size(),
                                                     usLocation, &uiConsumed));
        EXPECT_NE(spItem, nullptr) << kCase.m_pcName;
        EXPECT_EQ(uiConsumed, kCase.m_uiConsumed) << kCase.m_pcName;
    }

    const Bytes kClass25 = Located(0, IdOfClass(25), {7});
    std::uint16_t usLocation = 0;
    const ItemPtr spCounted(
        Item::CreateFromPacketC(kClass25.data(), kClass25.size(), usLocation, nullptr));
    ASSERT_NE(spCounted, nullptr) << "the consumed count may be left out";
    EXPECT_EQ(spCounted->GetCount(), 7u);

    // The byte of class 11 is consumed, 2 + 1 = 3 in all, yet the record must stay as if it had
    // never been there.
    const Bytes kClass11 = Bare(IdOfClass(11), {0xFF});
    std::size_t uiConsumed = 0;
    const ItemPtr spSkipped(Item::CreateFromPacketB(kClass11.data(), kClass11.size(), &uiConsumed));
    ASSERT_NE(spSkipped, nullptr);
    EXPECT_EQ(uiConsumed, 3u);
    ExpectRecord(*spSkipped, Expected(IdOfClass(11), {}, 0));
}

TEST_F(ItemFactoryTest, LongListsAreConsumedWholeAndKeptToTheRecordsRoom) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiClass;
        Bytes m_kData;
        std::size_t m_uiKept;
    };
    // The record has room for 8 options, 10 entries of class 13 or 12 of class 15. Option byte 255
    // announces 255 >> 1 = 127 options, so the reader steps over 5 + 22 + 381 = 408 bytes while
    // the record keeps 22 + 24 = 46. Option byte 19 gives 9 options, and 0xF2 gives 2 entries from
    // its low four bits.
    const Case akCases[] = {
        {"class 4 with option byte 255: 127 options, 8 kept", 4, Counted(22, 21, 255, 127, 3),
         22 + 8 * 3},
        {"class 5 with option byte 254", 5, Counted(49, 48, 254, 127, 3), 49 + 8 * 3},
        {"class 7 with option byte 19: 9 options", 7, Counted(12, 11, 19, 9, 3), 12 + 8 * 3},
        {"class 13 with n = 20, 10 kept", 13, Counted(1, 0, 20, 20, 10), 1 + 10 * 10},
        {"class 13 with n = 10, all kept", 13, Counted(1, 0, 10, 10, 10), 1 + 10 * 10},
        {"class 15 with b = 0x0F, 12 kept", 15, Counted(1, 0, 0x0F, 15, 8), 1 + 12 * 8},
        {"class 15 with b = 0xF2: the high bits count nothing", 15, Counted(1, 0, 0xF2, 2, 8),
         1 + 2 * 8},
    };
    for (const Case& kCase : akCases) {
        const std::uint16_t usId = IdOfClass(kCase.m_uiClass);
        const Bytes kBytes = Located(0, usId, kCase.m_kData);
        std::uint16_t usLocation = 0;
        std::size_t uiConsumed = 0;
        const ItemPtr spItem(
            Item::CreateFromPacketC(kBytes.data(), kBytes.size(), usLocation, &uiConsumed));
        ASSERT_NE(spItem, nullptr) << kCase.m_pcName;
        // The step covers entries that were not kept as well; stopping at the last kept one would
        // leave the next item starting inside this list.
        EXPECT_EQ(uiConsumed, kBytes.size()) << kCase.m_pcName;
        SCOPED_TRACE(kCase.m_pcName);
        // The count byte is kept as it came, so a record can announce 127 options and hold 8. Code
        // that walks the list must limit itself to the record's room.
        ExpectRecord(*spItem, Expected(usId, kCase.m_kData, kCase.m_uiKept));
    }
}

TEST_F(ItemFactoryTest, WhereNoItemIsMadeTheReadersStillStep) {
    struct Case {
        const char* m_pcName;
        Bytes m_kBare;
        // What CreateFromPacketB consumes. Lacking a length byte, it takes all the remaining bytes
        // for an id without a row, but stops after the id for no item or a class above 31.
        std::size_t m_uiBare;
        Bytes m_kLocated;
        std::size_t m_uiLocated;  // CreateFromPacket
        std::size_t m_uiLocatedC; // CreateFromPacketC
    };
    // Id 65535 ends right after the 5 header bytes, even with a length byte of 3. An unknown id is
    // stepped over by its length byte, 5 + 3 = 8. For a class above 31 CreateFromPacket stops at
    // 5, while CreateFromPacketC goes on to 8.
    const Case akCases[] = {
        {"id 65535", Bare(0xFFFF, {1, 2, 3}), 2, Located(0x2403, 0xFFFF, {1, 2, 3}, 3), 5, 5},
        {"an id without a row: its length byte, or the rest", Bare(kUnknownId, {1, 2, 3}), 5,
         Located(0x2403, kUnknownId, {1, 2, 3}, 3), 8, 8},
        {"a class above 31: its length byte for C alone", Bare(IdOfClass(32), {1, 2, 3}), 2,
         Located(0x2403, IdOfClass(32), {1, 2, 3}, 3), 5, 8},
    };
    for (const Case& kCase : akCases) {
        std::size_t uiConsumed = 0;
        EXPECT_EQ(Item::CreateFromPacketB(kCase.m_kBare.data(), kCase.m_kBare.size(), &uiConsumed),
                  nullptr);
        EXPECT_EQ(uiConsumed, kCase.m_uiBare) << kCase.m_pcName;
        for (const LocatedFactory pfnFactory : kLocatedFactories) {
            // The two readers part ways for a class above 31, so the expected step depends on
            // which one is running.
            const bool bC = pfnFactory == &Item::CreateFromPacketC;
            std::uint16_t usLocation = 0;
            EXPECT_EQ(pfnFactory(kCase.m_kLocated.data(), kCase.m_kLocated.size(), usLocation,
                                 &uiConsumed),
                      nullptr);
            EXPECT_EQ(uiConsumed, bC ? kCase.m_uiLocatedC : kCase.m_uiLocated)
                << kCase.m_pcName << (bC ? " (C)" : "");
            // The key comes before the id on the wire and is handed out even though no item is
            // made.
            EXPECT_EQ(usLocation, 0x2403) << "the key is written";
        }
    }

    // A length byte that runs past the bytes there are refuses the item.
    const Bytes kCut = Located(0, kUnknownId, {1, 2}, 3);
    std::uint16_t usLocation = 0;
    std::size_t uiConsumed = 99;
    // The length byte asks for 5 + 3 = 8 bytes and only 7 are there. Unlike the steps above, this
    // reports 0 consumed, which tells the caller that the data is cut and not merely unknown.
    EXPECT_EQ(Item::CreateFromPacketC(kCut.data(), kCut.size(), usLocation, &uiConsumed), nullptr);
    EXPECT_EQ(uiConsumed, 0u);
    // A null buffer is refused whatever length is claimed for it.
    EXPECT_EQ(Item::CreateFromPacketC(nullptr, 10, usLocation, &uiConsumed), nullptr);
    EXPECT_EQ(uiConsumed, 0u);
}

TEST_F(ItemFactoryTest, AListKeepsStepPastAnIdWithoutARow) {
    // Items that can be made alternate with three kinds that cannot: an id without a row, no item
    // at all and a class above 31. The last two items are found only if each of those is stepped
    // over exactly.
    const std::vector<Bytes> kItems = {
        Located(0x2400, IdOfClass(4), Counted(22, 21, 5, 2, 3)),
        Located(0x2401, kUnknownId, Pattern(40), 40),
        Located(0x2402, 0xFFFF, {}),
        Located(0x2403, IdOfClass(32), Pattern(7), 7),
        Located(0x2404, IdOfClass(13), Counted(1, 0, 2, 2, 10)),
        Located(0x2405, IdOfClass(1), {0x34, 0x12}),
    };
    Bytes kList;
    for (const Bytes& kItem : kItems) {
        kList.insert(kList.end(), kItem.begin(), kItem.end());
    }
    std::vector<std::uint16_t> kMade;
    std::size_t uiPosition = 0;
    while (uiPosition < kList.size()) {
        std::uint16_t usLocation = 0;
        std::size_t uiConsumed = 0;
        const ItemPtr spItem(Item::CreateFromPacketC(
            kList.data() + uiPosition, kList.size() - uiPosition, usLocation, &uiConsumed));
        // Must be fatal: with 0 consumed the position would stand still and the loop would never
        // end.
        ASSERT_GT(uiConsumed, 0u);
        if (spItem != nullptr) {
            kMade.push_back(usLocation);
        }
        // Advances whether or not an item was made, since a null result with a consumed count is
        // an ordinary step.
        uiPosition += uiConsumed;
    }
    // Ending exactly on the last byte shows that the steps add up to the whole list.
    EXPECT_EQ(uiPosition, kList.size());
    EXPECT_EQ(kMade, (std::vector<std::uint16_t>{0x2400, 0x2404, 0x2405}));
}

TEST_F(ItemFactoryTest, ItemsByIdStartWithDefaultData) {
    struct Case {
        std::uint32_t m_uiClass;
        std::vector<std::pair<std::size_t, std::uint8_t>> m_kBytes; // record offset, value
    };
    // A new weapon gets 0xFFFF in its three title keys, at record offsets 9, 15 and 21, which
    // marks them as free. The 1 at 50, 23 or 13 is the option byte of its class: the flag is set
    // and 1 >> 1 = 0 options follow. Classes 0 and 26 start with nothing filled in.
    const Case akCases[] = {
        {5, {{9, 0xFF}, {10, 0xFF}, {15, 0xFF}, {16, 0xFF}, {21, 0xFF}, {22, 0xFF}, {50, 1}}},
        {4, {{23, 1}}},
        {6, {{13, 1}}},
        {8, {{13, 1}}},
        {0, {}},
        {26, {}},
    };
    for (const Case& kCase : akCases) {
        const ItemPtr spItem(Item::CreateById(IdOfClass(kCase.m_uiClass)));
        ASSERT_NE(spItem, nullptr) << kCase.m_uiClass;
        ItemRecord kExpected;
        kExpected.m_usItemId = IdOfClass(kCase.m_uiClass);
        for (const auto& [uiOffset, ucValue] : kCase.m_kBytes) {
            // The cases name record offsets, and the data begins behind the two id bytes.
            kExpected.m_aucData[uiOffset - 2] = ucValue;
        }
        SCOPED_TRACE(kCase.m_uiClass);
        ExpectRecord(*spItem, kExpected);
    }
    EXPECT_EQ(Item::CreateById(kUnknownId), nullptr);
    EXPECT_EQ(Item::CreateById(ItemRecord::kNoItem), nullptr);
    // Class 32 has a row but no item class, so it is refused just as a missing row is.
    EXPECT_EQ(Item::CreateById(IdOfClass(32)), nullptr) << "a class above 31";
    ItemRecord kRecord;
    kRecord.m_usItemId = IdOfClass(32);
    EXPECT_EQ(Item::CreateFromRecord(kRecord), nullptr);
}

// A row that does not reach through the u32 at 106 must act like a missing one, both for making
// items by id and for the step in a packet.
TEST_F(ItemFactoryTest, ARowTooShortForTheClassCountsAsNone) {
    TableWriter kWriter(ItemInfoHolder::kVersion);
    TableRecord kShort;
    kShort.U16(7).Zeros(104); // ends inside the maximum stack
    ASSERT_TRUE(kWriter.AddRecord(kShort));
    const std::string kPath = m_kFolder.PathOf("Short.brn");
    ASSERT_TRUE(kWriter.Write(kPath));
    // Loaded over the fixture's table, so the rest of the test sees only the short row.
    ASSERT_TRUE(ItemInfoHolder::Load(kPath.c_str()));
    EXPECT_EQ(Item::CreateById(7), nullptr);
    const Bytes kBytes = Located(0, 7, {1, 2}, 2);
    std::uint16_t usLocation = 0;
    std::size_t uiConsumed = 0;
    EXPECT_EQ(Item::CreateFromPacket(kBytes.data(), kBytes.size(), usLocation, &uiConsumed),
              nullptr);
    // The length byte is used as for an unknown id: 5 header bytes + 2 = 7.
    EXPECT_EQ(uiConsumed, 7u);
}

TEST_F(ItemFactoryTest, ACostumeReadFromTheWireLoadsItsChargedValue) {
    std::vector<itemtest::ItemRow> kRows = itemtest::StandardRows();
    kRows.push_back({200, "Costume", 26});
    LoadItemRows(kRows);
    // The row is tied to the item by the same name and has kind 28, the one that counts for a
    // costume.
    LoadChargedRows({{1, "Costume", 28, 300}});
    ByteBuilder kData;
    kData.U32(120);
    const Bytes kBytes = Bare(200, Bytes(kData.Data(), kData.Data() + kData.Size()));
    const ItemPtr spItem(Item::CreateFromPacketB(kBytes.data(), kBytes.size(), nullptr));
    ASSERT_NE(spItem, nullptr);
    ASSERT_EQ(spItem->GetItemClass(), Item::kCostumeClass);
    // The charged value comes from the effect table and the value below from the packet; 300 and
    // 120 differ so that a mix-up shows.
    EXPECT_EQ(static_cast<Class26Item*>(spItem.get())->GetChargedValue(), 300u);
    EXPECT_EQ(spItem->GetValue32(), 120u);
}

// The seeds of fuzz_item_wire (fuzz/seeds/item_wire holds what this wrote), written when
// ITEM_WIRE_FUZZ_SEEDS names a folder: items of the fuzz table's ids (100 + the class) in both
// forms, the steps past an id without a row and a class above 31, and item lists whole and
// cut. (The repair answers are the item answers target's, fuzz/seeds/item_answers.)
TEST(ItemWireSeeds, WritesTheFuzzSeedsWhenAsked) {
    const char* pcFolder = std::getenv("ITEM_WIRE_FUZZ_SEEDS");
    // Ordinary test runs end here and write nothing; the skip macro returns from the test.
    if (pcFolder == nullptr) {
        GTEST_SKIP() << "ITEM_WIRE_FUZZ_SEEDS is not set";
    }
    // Puts the number of items into the first byte, so a list can announce 255 at most, then two
    // fixed bytes, then the items end to end.
    const auto List = [](std::initializer_list<Bytes> kItems) {
        Bytes kList = {static_cast<std::uint8_t>(kItems.size()), 9, 1};
        for (const Bytes& kItem : kItems) {
            kList.insert(kList.end(), kItem.begin(), kItem.end());
        }
        return kList;
    };
    const Bytes kList = List({Located(0x2400, IdOfClass(0), {3}),
                              Located(0x2001, IdOfClass(13), Counted(1, 0, 2, 2, 10)),
                              Located(0x2002, IdOfClass(26), {0x10, 0, 0, 0}),
                              Located(0x2403, kUnknownId, Pattern(6), 6)});
    // The cut list loses its last byte, which belongs to the item with the unknown id: its length
    // byte says 6 and only 5 bytes follow, so the seed leads into the refusal of cut data.
    const struct {
        const char* m_pcName;
        Bytes m_kBytes;
    } akSeeds[] = {
        {"located-options", Located(0x2405, IdOfClass(4), Counted(22, 21, 5, 2, 3))},
        {"located-entries", Located(0x2405, IdOfClass(15), Counted(1, 0, 0x13, 3, 8))},
        {"bare-weapon", Bare(IdOfClass(5), Counted(49, 48, 3, 1, 3))},
        {"bare-count", Bare(IdOfClass(2), {0x70, 0x11, 0x01, 0x00})},
        {"unknown-id", Located(0x2406, kUnknownId, Pattern(4), 4)},
        {"above-the-classes", Located(0x2406, IdOfClass(32), Pattern(3), 3)},
        {"list", kList},
        {"list-cut", Bytes(kList.begin(), kList.end() - 1)},
    };
    const std::string kDir = std::string(pcFolder) + "/item_wire";
    // The result is not checked, since the folder may exist from an earlier run. Only the last
    // level is created, so the folder named by the variable has to be there already; if it is not,
    // opening the first file fails.
    mkdir(kDir.c_str(), 0755);
    for (const auto& kSeed : akSeeds) {
        // Binary mode keeps the bytes as they are, and a file of the same name is overwritten.
        std::FILE* pkFile = std::fopen((kDir + "/" + kSeed.m_pcName).c_str(), "wb");
        ASSERT_NE(pkFile, nullptr) << kSeed.m_pcName;
        // Not fatal, so the file is still closed after a short write.
        EXPECT_EQ(std::fwrite(kSeed.m_kBytes.data(), 1, kSeed.m_kBytes.size(), pkFile),
                  kSeed.m_kBytes.size());
        std::fclose(pkFile);
    }
}
