/*
 * Drives the fixed-capacity lists that hold server data and checks their return codes, order and
 * limits: friends, holy promises, blocked names, charged items and kingdom quests. Small builders
 * make records that differ only in the fields a test looks at, while PromiseMessage and Quest lay
 * out the raw bytes that Load, AddAll and SetRecord read. Adding mostly answers 1 for a new entry,
 * 2 for an overwritten one and 0 for a refusal, and a removal closes the gap without reordering.
 * Tests build their own lists; the shared one behind GetChargedItemList is only counted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "client/services/FixedList.h"
#include "client/services/FriendList.h"
#include "client/services/HolyPromiseList.h"
#include "client/services/KingdomQuestList.h"
#include "client/services/Name16.h"
#include "client/services/NameList18.h"
#include "client/services/PackedDateTime.h"
#include "testkit/ByteBuilder.h"

namespace {

// The level defaults to 1, so a test that adds the same name again with another level can tell an
// overwrite from an ignored add.
FriendRecord Friend(const char* pcName, std::uint8_t ucLevel = 1) {
    FriendRecord kRecord;
    kRecord.m_kName.Set(pcName);
    kRecord.m_ucLevel = ucLevel;
    return kRecord;
}

// Numbered names are distinct and stay under 16 bytes, so none is cut into a duplicate of another.
// The number is also the index when they are added in order from 0.
std::string FriendName(int i) {
    return "Friend" + std::to_string(i);
}

HolyPromiseEntry Promise(const char* pcName, std::uint8_t ucLevel = 1) {
    HolyPromiseEntry kEntry;
    kEntry.m_kName.Set(pcName);
    kEntry.m_ucLevel = ucLevel;
    return kEntry;
}

// The holy-promise list message: the upper entry, the flags, the count and the entries.
ByteBuilder PromiseMessage(const HolyPromiseEntry& kUpper, std::uint8_t ucFlags,
                           const std::vector<HolyPromiseEntry>& akLower) {
    // Layout: 22 bytes of upper entry, 1 flag byte, a 2-byte count, then 22 bytes for each lower
    // entry. With two lower entries that is 25 + 44 = 69 bytes.
    ByteBuilder kMessage;
    std::uint8_t aucEntry[HolyPromiseEntry::kSize];
    kUpper.Write(aucEntry);
    kMessage.Bytes(aucEntry, sizeof(aucEntry)).U8(ucFlags);
    kMessage.U16(static_cast<std::uint16_t>(akLower.size()));
    for (const HolyPromiseEntry& kEntry : akLower) {
        kEntry.Write(aucEntry);
        kMessage.Bytes(aucEntry, sizeof(aucEntry));
    }
    return kMessage;
}

// A 105-byte kingdom quest record.
std::vector<std::uint8_t> Quest(std::uint32_t uiId, std::uint8_t ucState, const char* pcName) {
    ByteBuilder kRecord;
    // These fields take 4 + 1 + 2 + 2 = 9 bytes, so the name starts at offset 9. The number is
    // three times the id, which lets a test tell the two apart: id 12 gives 36.
    kRecord.U32(uiId).U8(ucState).U16(static_cast<std::uint16_t>(uiId * 3)).U16(0);
    char acName[34] = {};
    // strncpy fills the rest of the 34 bytes with zeros, but a text of 34 characters or more would
    // leave no terminator.
    std::strncpy(acName, pcName, sizeof(acName));
    kRecord.Bytes(acName, sizeof(acName)).I32(-1);
    for (int i = 0; i < 9; i++) {
        // Nine calendar fields holding 0, 10, 20 up to 80, so a value read back names its own
        // index.
        kRecord.I32(i * 10);
    }
    kRecord.U16(90).U8(10).U8(60);
    std::vector<std::uint8_t> aucBytes(kRecord.Data(), kRecord.Data() + kRecord.Size());
    // The fields written so far end at byte 87. The remaining 18 bytes up to 105 get 0xAB, a
    // non-zero fill that shows whether the tail of the record was copied too.
    aucBytes.resize(KingdomQuestEntry::kRecordSize, 0xAB);
    return aucBytes;
}

TEST(Name16Test, NamesAreEqualOnlyWhenAllSixteenBytesAre) {
    EXPECT_EQ(Name16(), Name16(""));
    EXPECT_EQ(Name16("Aria"), Name16("Aria"));
    EXPECT_FALSE(Name16("Aria") == Name16("aria"));
    Name16 kPadded("Aria");
    // Byte 10 lies behind the terminator at byte 4, so the text still reads "Aria" while the
    // comparison, which covers the padding as well, fails. Code that fills a name must therefore
    // zero the unused bytes or lookups will miss.
    kPadded.m_aucBytes[10] = 'x';
    EXPECT_FALSE(kPadded == Name16("Aria"));
    EXPECT_EQ(kPadded.GetText(), "Aria");
    // A full name has no terminator; a longer text is cut at 16.
    const Name16 kFull("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(kFull.GetText(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(kFull, Name16("ABCDEFGHIJKLMNOP"));
    EXPECT_TRUE(Name16(nullptr).IsEmpty());
}

// Each byte holds its offset plus one, so a field's expected value gives its place: class 21 sits
// at offset 20, the map name's first byte 25 at offset 24. Value 24, at offset 23, belongs to no
// field checked by name, but the final memcmp demands that it survives the round trip as well.
TEST(FriendListTest, RecordsReadAndWriteTheirSixtyEightBytes) {
    std::uint8_t aucBytes[FriendRecord::kSize];
    for (std::size_t i = 0; i < sizeof(aucBytes); i++) {
        aucBytes[i] = static_cast<std::uint8_t>(i + 1);
    }
    FriendRecord kRecord;
    kRecord.Read(aucBytes);
    // Bytes 1, 2, 3, 4 must read as 0x04030201, which fixes the word as little-endian.
    EXPECT_EQ(kRecord.m_uiDateTime, 0x04030201u);
    EXPECT_EQ(kRecord.m_kName.m_aucBytes[0], 5);
    EXPECT_EQ(kRecord.m_ucClassId, 21);
    EXPECT_EQ(kRecord.m_ucLevel, 22);
    EXPECT_EQ(kRecord.m_ucFlag, 23);
    EXPECT_EQ(kRecord.m_acMapName[0], 25);
    EXPECT_EQ(kRecord.m_acText[31], 68);
    std::uint8_t aucCopy[FriendRecord::kSize] = {};
    kRecord.Write(aucCopy);
    EXPECT_EQ(std::memcmp(aucBytes, aucCopy, sizeof(aucBytes)), 0);
}

// A full list must look for the name before it refuses: "Newcomer" gets 0 and leaves no trace,
// while "Friend42" is overwritten in place, answers 2 and leaves the count at 100.
TEST(FriendListTest, TheHundredFirstFriendIsRefusedButAnUpdateStillWorks) {
    auto pkList = std::make_unique<FriendList>();
    for (int i = 0; i < FriendList::kCapacity; i++) {
        ASSERT_EQ(pkList->AddOrUpdate(Friend(FriendName(i).c_str())), 1) << i;
    }
    EXPECT_EQ(pkList->AddOrUpdate(Friend("Newcomer")), 0);
    EXPECT_EQ(pkList->GetCount(), 100);
    EXPECT_EQ(pkList->Find(Name16("Newcomer")), nullptr);
    EXPECT_EQ(pkList->AddOrUpdate(Friend("Friend42", 77)), 2);
    EXPECT_EQ(pkList->Find(Name16("Friend42"))->m_ucLevel, 77);
    EXPECT_EQ(pkList->GetCount(), 100);
}

TEST(FriendListTest, RemovingTheMiddleOfThreeKeepsTheOrder) {
    FriendList kList;
    for (const char* pcName : {"A", "B", "C"}) {
        kList.AddOrUpdate(Friend(pcName));
    }
    EXPECT_EQ(kList.Remove(Name16("X")), 0);
    EXPECT_EQ(kList.Remove(Name16("B")), 1);
    ASSERT_EQ(kList.GetCount(), 2);
    EXPECT_EQ(kList.GetAt(0)->m_kName, Name16("A"));
    EXPECT_EQ(kList.GetAt(1)->m_kName, Name16("C"));
    // Index 2 held "C" before the removal. It must now answer null, since the bound is the current
    // count and not the capacity.
    EXPECT_EQ(kList.GetAt(2), nullptr);
}

TEST(FriendListTest, LoggingInAndOutSetsTheWord) {
    FriendList kList;
    FriendRecord kRecord = Friend("Aria");
    // Sets only bits from the word's top six, 101010 in binary, so the test can see whether
    // stamping leaves them alone.
    kRecord.m_uiDateTime = 0xA8000000u;
    kList.AddOrUpdate(kRecord);
    EXPECT_EQ(kList.SetOnline(Name16("Aria")), 1);
    EXPECT_TRUE(PackedDateTime::IsOnline(kList.Find(Name16("Aria"))->m_uiDateTime));

    // Stamp reads the clock itself, so the test takes the time on both sides of the call. If the
    // packed time ticks over in between, the word matches just one of the two, hence the "or"
    // below.
    const std::time_t tBefore = std::time(nullptr);
    EXPECT_EQ(kList.Stamp(Name16("Aria")), 1);
    const std::time_t tAfter = std::time(nullptr);
    const std::uint32_t uiWord = kList.Find(Name16("Aria"))->m_uiDateTime;
    std::uint32_t uiAtBefore = 0xA8000000u;
    std::uint32_t uiAtAfter = 0xA8000000u;
    PackedDateTime::Stamp(&uiAtBefore, tBefore);
    PackedDateTime::Stamp(&uiAtAfter, tAfter);
    EXPECT_TRUE(uiWord == uiAtBefore || uiWord == uiAtAfter);
    EXPECT_FALSE(PackedDateTime::IsOnline(uiWord));
    // The mask picks the top six bits, which both SetOnline and Stamp have to carry over from the
    // stored word.
    EXPECT_EQ(uiWord & 0xFC000000u, 0xA8000000u);

    EXPECT_EQ(kList.Stamp(Name16("Nobody")), 0);
    // With one entry held, index 1 is the first one past the end; it and a negative index are
    // refused with 0.
    EXPECT_EQ(kList.StampAt(1), 0);
    EXPECT_EQ(kList.StampAt(-1), 0);
    EXPECT_EQ(kList.SetOnline(Name16("Nobody")), 0);
}

TEST(FriendListTest, TheSettersWriteTheNamedEntryOnly) {
    FriendList kList;
    kList.AddOrUpdate(Friend("A"));
    kList.AddOrUpdate(Friend("B"));
    // The 'z' after the zeros shows that SetMap copies all 12 bytes as they are. A string copy
    // would stop at the first zero and lose it.
    const char acMap[12] = {'M', 'a', 'p', '0', '1', 0, 0, 0, 0, 0, 0, 'z'};
    EXPECT_EQ(kList.SetMap(Name16("B"), acMap), 1);
    EXPECT_EQ(kList.SetFlag(Name16("B"), 1), 1);
    EXPECT_EQ(kList.SetLevel(Name16("B"), 50), 1);
    const FriendRecord* pkB = kList.Find(Name16("B"));
    EXPECT_EQ(std::memcmp(pkB->m_acMapName, acMap, 12), 0);
    EXPECT_EQ(pkB->m_ucFlag, 1);
    EXPECT_EQ(pkB->m_ucLevel, 50);
    const FriendRecord* pkA = kList.Find(Name16("A"));
    EXPECT_EQ(pkA->m_acMapName[0], 0);
    EXPECT_EQ(pkA->m_ucLevel, 1);
    EXPECT_EQ(kList.SetMap(Name16("C"), acMap), 0);
    EXPECT_EQ(kList.SetFlag(Name16("C"), 1), 0);
    EXPECT_EQ(kList.SetLevel(Name16("C"), 1), 0);
}

// A reset upper entry has an empty name but a real date, so an empty name, not a zero word, marks
// the place as unused.
TEST(HolyPromiseListTest, ConstructionResetsTheUpperEntry) {
    const std::time_t tBefore = std::time(nullptr);
    HolyPromiseList kList;
    EXPECT_TRUE(kList.GetUpper().m_kName.IsEmpty());
    EXPECT_EQ(kList.GetCount(), 0);
    std::uint32_t uiAtBefore = 0;
    PackedDateTime::Stamp(&uiAtBefore, tBefore);
    EXPECT_TRUE(PackedDateTime::HasDate(kList.GetUpper().m_uiDateTime));
    // The shift drops bit 0 and the mask keeps the 25 bits above it, so flags outside the date
    // cannot disturb the comparison. The time was taken before construction, so it may be equal or
    // earlier.
    EXPECT_LE(uiAtBefore >> 1 & 0x1FFFFFF, kList.GetUpper().m_uiDateTime >> 1 & 0x1FFFFFF);
}

// The message carries 25 entries for 20 places. Load still answers 1 and keeps the first 20, so
// the caller gets no sign from the result that five were dropped.
TEST(HolyPromiseListTest, LoadStopsAtTheTwentiethEntry) {
    std::vector<HolyPromiseEntry> akLower;
    for (int i = 0; i < 25; i++) {
        akLower.push_back(Promise(("Pupil" + std::to_string(i)).c_str()));
    }
    const ByteBuilder kMessage = PromiseMessage(Promise("Master", 70), 0, akLower);
    ASSERT_EQ(kMessage.Size(), 25u + 25u * 22u);
    HolyPromiseList kList;
    EXPECT_EQ(kList.Load(kMessage.Data(), kMessage.Size()), 1);
    EXPECT_EQ(kList.GetCount(), 20);
    EXPECT_EQ(kList.GetUpper().m_kName, Name16("Master"));
    EXPECT_EQ(kList.GetUpper().m_ucLevel, 70);
    EXPECT_EQ(kList.GetLowerAt(19)->m_kName, Name16("Pupil19"));
}

TEST(HolyPromiseListTest, LoadKeepsOrEmptiesTheLowerListByItsFlag) {
    HolyPromiseList kList;
    kList.AddOrUpdateLower(Promise("Old", 3));
    kList.AddOrUpdateLower(Promise("Same", 4));

    // Flag 0 merges: "Same" is overwritten at its old index 1, "New" goes to the end and "Old"
    // stays although the message does not name it.
    const ByteBuilder kKeep = PromiseMessage(Promise(""), 0, {Promise("Same", 40), Promise("New")});
    EXPECT_EQ(kList.Load(kKeep.Data(), kKeep.Size()), 1);
    ASSERT_EQ(kList.GetCount(), 3);
    EXPECT_EQ(kList.GetLowerAt(0)->m_kName, Name16("Old"));
    EXPECT_EQ(kList.GetLowerAt(1)->m_ucLevel, 40);
    EXPECT_EQ(kList.GetLowerAt(2)->m_kName, Name16("New"));

    // Flag 1 empties the lower list before the message's entries go in, so the three from before
    // give way to "Only".
    const ByteBuilder kEmpty = PromiseMessage(Promise("Up"), 1, {Promise("Only")});
    EXPECT_EQ(kList.Load(kEmpty.Data(), kEmpty.Size()), 1);
    ASSERT_EQ(kList.GetCount(), 1);
    EXPECT_EQ(kList.GetLowerAt(0)->m_kName, Name16("Only"));
}

TEST(HolyPromiseListTest, FindRemoveAndSetTellTheUpperEntryApart) {
    HolyPromiseList kList;
    // No upper entry has a name yet, so Set puts these three into the lower list. The message that
    // follows names the upper entry and, with flag 0 and no entries, leaves them there.
    kList.Set(Promise("Pupil1"));
    kList.Set(Promise("Pupil2"));
    kList.Set(Promise("Pupil3"));
    const ByteBuilder kMessage = PromiseMessage(Promise("Master", 9), 0, {});
    kList.Load(kMessage.Data(), kMessage.Size());

    // 7 is a value no lookup here would give. Find writes -1 for the upper entry and the position
    // for a lower one, and leaves the variable untouched on a miss, so callers must check the
    // pointer before using the index.
    int iIndex = 7;
    EXPECT_EQ(kList.Find(Name16("Master"), &iIndex), &kList.GetUpper());
    EXPECT_EQ(iIndex, -1);
    EXPECT_NE(kList.Find(Name16("Pupil2"), &iIndex), nullptr);
    EXPECT_EQ(iIndex, 1);
    iIndex = 7;
    EXPECT_EQ(kList.Find(Name16("Nobody"), &iIndex), nullptr);
    EXPECT_EQ(iIndex, 7);

    // Set overwrites the upper entry in place; SetLevel and SetOnline reach it too.
    EXPECT_EQ(kList.Set(Promise("Master", 10)), 1);
    EXPECT_EQ(kList.GetUpper().m_ucLevel, 10);
    EXPECT_EQ(kList.SetLevel(Name16("Master"), 11), 1);
    EXPECT_EQ(kList.GetUpper().m_ucLevel, 11);
    EXPECT_EQ(kList.SetOnline(Name16("Master")), 1);
    EXPECT_TRUE(PackedDateTime::IsOnline(kList.GetUpper().m_uiDateTime));
    EXPECT_EQ(kList.Stamp(Name16("Master")), 1);
    EXPECT_FALSE(PackedDateTime::IsOnline(kList.GetUpper().m_uiDateTime));
    // Still the three pupils: setting "Master" went to the upper entry and added nothing to the
    // lower list.
    EXPECT_EQ(kList.GetCount(), 3);

    // The middle of three goes, the others keep their order.
    EXPECT_EQ(kList.Remove(Name16("Pupil2")), 1);
    ASSERT_EQ(kList.GetCount(), 2);
    EXPECT_EQ(kList.GetLowerAt(0)->m_kName, Name16("Pupil1"));
    EXPECT_EQ(kList.GetLowerAt(1)->m_kName, Name16("Pupil3"));
    EXPECT_EQ(kList.Remove(Name16("Pupil2")), 0);

    // Removing the upper entry resets it.
    EXPECT_EQ(kList.Remove(Name16("Master")), 1);
    EXPECT_TRUE(kList.GetUpper().m_kName.IsEmpty());
    EXPECT_EQ(kList.GetCount(), 2);
    kList.Clear();
    EXPECT_EQ(kList.GetCount(), 0);
}

TEST(HolyPromiseListTest, AFullLowerListRefusesNewNamesButUpdatesOldOnes) {
    HolyPromiseList kList;
    for (int i = 0; i < HolyPromiseList::kLowerCapacity; i++) {
        ASSERT_EQ(kList.AddOrUpdateLower(Promise(("P" + std::to_string(i)).c_str())), 1);
    }
    EXPECT_EQ(kList.AddOrUpdateLower(Promise("Late")), 0);
    EXPECT_EQ(kList.Set(Promise("Late")), 0);
    EXPECT_EQ(kList.AddOrUpdateLower(Promise("P5", 99)), 2);
    // Set answers 1 for an overwritten lower entry where AddOrUpdateLower answers 2, so its result
    // does not tell a new name from a known one.
    EXPECT_EQ(kList.Set(Promise("P6", 98)), 1);
    EXPECT_EQ(kList.GetLowerAt(6)->m_ucLevel, 98);
}

NameList18Entry Blocked(const char* pcName, std::uint8_t ucA, std::uint8_t ucB) {
    NameList18Entry kEntry;
    kEntry.m_kName.Set(pcName);
    kEntry.m_aucExtra[0] = ucA;
    kEntry.m_aucExtra[1] = ucB;
    return kEntry;
}

// Adding a known name again replaces the whole entry, extra bytes included: 1 and 2 become 8 and
// 9, even with the list full.
TEST(NameList18Test, TheHundredFirstNameIsRefusedAndAReAddReplacesTheExtraBytes) {
    auto pkList = std::make_unique<NameList18>();
    for (int i = 0; i < NameList18::kCapacity; i++) {
        ASSERT_EQ(pkList->AddOrUpdate(Blocked(FriendName(i).c_str(), 1, 2)), 1);
    }
    EXPECT_EQ(pkList->AddOrUpdate(Blocked("Extra", 0, 0)), 0);
    EXPECT_EQ(pkList->AddOrUpdate(Blocked("Friend7", 8, 9)), 2);
    const NameList18Entry* pkEntry = pkList->Find(Name16("Friend7"));
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_EQ(pkEntry->m_aucExtra[0], 8);
    EXPECT_EQ(pkEntry->m_aucExtra[1], 9);
    EXPECT_EQ(pkList->GetCount(), 100);
}

TEST(NameList18Test, RemoveAndRename) {
    NameList18 kList;
    EXPECT_EQ(kList.Remove(Name16("A")), 0);
    for (const char* pcName : {"A", "B", "C"}) {
        kList.AddOrUpdate(Blocked(pcName, 0, 0));
    }
    EXPECT_EQ(kList.Remove(Name16("Z")), 0);
    EXPECT_EQ(kList.GetCount(), 3);
    EXPECT_EQ(kList.Remove(Name16("B")), 1);
    ASSERT_EQ(kList.GetCount(), 2);
    EXPECT_EQ(kList.GetAt(1)->m_kName, Name16("C"));
    // The block window renames by overwriting the found entry's name.
    kList.Find(Name16("C"))->m_kName.Set("D");
    // Lookups must go by the name now stored in the entry, because the rename goes through the
    // pointer from Find and the list is not told of it.
    EXPECT_EQ(kList.Find(Name16("C")), nullptr);
    EXPECT_NE(kList.Find(Name16("D")), nullptr);
}

FixedListEntry Charged(std::uint32_t uiKey, std::uint32_t uiItemId) {
    FixedListEntry kEntry;
    kEntry.m_uiKey = uiKey;
    kEntry.m_uiItemId = uiItemId;
    return kEntry;
}

// Unlike the name lists, Add never looks for an equal key. Find and Remove take the earliest
// match, so removing 5 drops item 100 and brings item 200 to the front.
TEST(FixedListTest, DuplicateKeysAreKeptAndRemovedFirstFirst) {
    FixedList kList;
    EXPECT_EQ(kList.Add(Charged(5, 100)), 1);
    EXPECT_EQ(kList.Add(Charged(5, 200)), 1);
    EXPECT_EQ(kList.Add(Charged(6, 300)), 1);
    EXPECT_EQ(kList.Find(5)->m_uiItemId, 100u);
    EXPECT_EQ(kList.Remove(5), 1);
    ASSERT_EQ(kList.GetCount(), 2);
    EXPECT_EQ(kList.Find(5)->m_uiItemId, 200u);
    EXPECT_EQ(kList.GetAt(1)->m_uiKey, 6u);
    EXPECT_EQ(kList.Remove(7), 0);
    EXPECT_EQ(kList.Find(7), nullptr);
}

TEST(FixedListTest, TwentyFourEntriesAtMostAndNoneAtIndexTwentyFour) {
    FixedList kList;
    for (std::uint32_t i = 0; i < 24; i++) {
        ASSERT_EQ(kList.Add(Charged(i, i)), 1);
    }
    EXPECT_EQ(kList.Add(Charged(99, 99)), 0);
    EXPECT_NE(kList.GetAt(23), nullptr);
    EXPECT_EQ(kList.GetAt(24), nullptr);
    EXPECT_EQ(kList.GetAt(-1), nullptr);
    kList.Clear();
    // Index 0 is within the capacity but past the count, which Clear has set back to zero.
    EXPECT_EQ(kList.GetAt(0), nullptr);
    // This list is shared through its accessor, so the check holds only while no test run earlier
    // in the same process leaves entries in it.
    EXPECT_EQ(GetChargedItemList().GetCount(), 0);
}

TEST(KingdomQuestListTest, EntriesReadTheServersRecord) {
    KingdomQuestEntry kEntry;
    // Before a record is set the bytes read as zero, and sub-record index 4 is out of range and
    // answers null.
    EXPECT_EQ(kEntry.GetSubRecord(0)[1], 0);
    EXPECT_EQ(kEntry.GetSubRecord(4), nullptr);
    const std::vector<std::uint8_t> aucRecord = Quest(12, 3, "Defend the gate");
    kEntry.SetRecord(aucRecord.data());
    EXPECT_EQ(kEntry.GetQuestId(), 12u);
    EXPECT_EQ(kEntry.GetState(), 3);
    EXPECT_EQ(kEntry.GetNumber(), 36);
    EXPECT_EQ(kEntry.GetName(), "Defend the gate");
    EXPECT_EQ(kEntry.GetStartTime(), -1);
    EXPECT_EQ(kEntry.GetStartCalendarField(5), 50);
    // Index 9 is one past the nine fields, 0 to 8, and answers 0 instead of reading the bytes that
    // follow.
    EXPECT_EQ(kEntry.GetStartCalendarField(9), 0);
    EXPECT_EQ(kEntry.GetDuration(), 90);
    EXPECT_EQ(kEntry.GetMinLevel(), 10);
    EXPECT_EQ(kEntry.GetMaxLevel(), 60);
    EXPECT_EQ(kEntry.GetBytes()[104], 0xAB);
    // The entry's storage runs past the 105 record bytes, and SetRecord must leave byte 105 at
    // zero.
    EXPECT_EQ(kEntry.GetBytes()[105], 0);
    // A name of all 34 bytes stops at the record's own end of the field.
    std::vector<std::uint8_t> aucLong = Quest(1, 0, "");
    // Offset 9 is the start of the name. Once all 34 bytes are 'N', the next byte is 0xFF from the
    // start time of -1, so only the field's length can end the text.
    std::memset(aucLong.data() + 9, 'N', 34);
    kEntry.SetRecord(aucLong.data());
    EXPECT_EQ(kEntry.GetName(), std::string(34, 'N'));
}

TEST(KingdomQuestListTest, AnOverwrittenEntryAnswersTwo) {
    auto pkList = std::make_unique<KingdomQuestList>();
    EXPECT_EQ(pkList->AddOrUpdate(Quest(1, 0, "One").data()), 1);
    EXPECT_EQ(pkList->AddOrUpdate(Quest(2, 0, "Two").data()), 1);
    EXPECT_EQ(pkList->AddOrUpdate(Quest(1, 5, "One again").data()), 2);
    ASSERT_EQ(pkList->GetCount(), 2);
    EXPECT_EQ(pkList->GetAt(0)->GetName(), "One again");
    EXPECT_EQ(pkList->GetAt(0)->GetState(), 5);
}

// The capacity check comes before the search for the id, the reverse of the friend list. Quest 7
// is held, yet its update is refused with 0 and the old state and name stay.
TEST(KingdomQuestListTest, AFullListRefusesEvenAnIdItHolds) {
    auto pkList = std::make_unique<KingdomQuestList>();
    for (std::uint32_t i = 0; i < 300; i++) {
        ASSERT_EQ(pkList->AddOrUpdate(Quest(i, 1, "Q").data()), 1);
    }
    EXPECT_EQ(pkList->AddOrUpdate(Quest(7, 9, "Changed").data()), 0);
    EXPECT_EQ(pkList->GetAt(7)->GetState(), 1);
    EXPECT_EQ(pkList->GetAt(7)->GetName(), "Q");
    EXPECT_EQ(pkList->GetCount(), 300);
}

TEST(KingdomQuestListTest, AnUpdateWithAnUnknownIdStillAppliesTheOthers) {
    auto pkList = std::make_unique<KingdomQuestList>();
    for (std::uint32_t uiId : {10u, 20u, 30u}) {
        pkList->AddOrUpdate(Quest(uiId, 0, "Q").data());
    }
    ByteBuilder kUpdate;
    // A 2-byte count, then 7 bytes per quest: id, state and number. The unknown id 99 stands in
    // the middle, so the change to 30 shows that the loop goes on after a miss.
    kUpdate.U16(3).U32(10).U8(4).U16(400).U32(99).U8(5).U16(500).U32(30).U8(6).U16(600);
    // The answer 0 means that at least one id was not found, not that nothing changed: quests 10
    // and 30 have their new values.
    EXPECT_EQ(pkList->UpdateStates(kUpdate.Data(), kUpdate.Size()), 0);
    EXPECT_EQ(pkList->GetAt(0)->GetState(), 4);
    EXPECT_EQ(pkList->GetAt(0)->GetNumber(), 400);
    EXPECT_EQ(pkList->GetAt(1)->GetState(), 0);
    EXPECT_EQ(pkList->GetAt(2)->GetState(), 6);
    EXPECT_EQ(pkList->GetAt(2)->GetNumber(), 600);

    ByteBuilder kKnown;
    kKnown.U16(1).U32(20).U8(2).U16(2);
    EXPECT_EQ(pkList->UpdateStates(kKnown.Data(), kKnown.Size()), 1);
    EXPECT_EQ(pkList->GetAt(1)->GetState(), 2);
}

// The answer is the position the quest had, so a missing id needs -1, as 0 is a valid index. The 1
// for quest 20 is its index, not a success code, and a caller testing for non-zero would misread
// both cases.
TEST(KingdomQuestListTest, RemoveAnswersTheIndexOrMinusOne) {
    auto pkList = std::make_unique<KingdomQuestList>();
    ByteBuilder kMessage;
    kMessage.U16(3);
    for (std::uint32_t uiId : {10u, 20u, 30u}) {
        const std::vector<std::uint8_t> aucRecord = Quest(uiId, 0, "Q");
        kMessage.Bytes(aucRecord.data(), aucRecord.size());
    }
    EXPECT_TRUE(pkList->AddAll(kMessage.Data(), kMessage.Size()));
    EXPECT_EQ(pkList->Remove(99), -1);
    EXPECT_EQ(pkList->GetCount(), 3);
    EXPECT_EQ(pkList->Remove(20), 1);
    ASSERT_EQ(pkList->GetCount(), 2);
    EXPECT_EQ(pkList->GetAt(1)->GetQuestId(), 30u);
}

TEST(KingdomQuestListTest, ClearRecordsTheTime) {
    const std::uint32_t uiBefore = static_cast<std::uint32_t>(std::time(nullptr));
    auto pkList = std::make_unique<KingdomQuestList>();
    // Construction sets the time as well, so it is valid before the first Clear. The comparison
    // allows a later value because the second may change between the two clock reads.
    EXPECT_GE(pkList->GetTime(), uiBefore);
    pkList->AddOrUpdate(Quest(1, 0, "Q").data());
    pkList->Clear();
    EXPECT_EQ(pkList->GetCount(), 0);
    EXPECT_EQ(pkList->GetAt(0), nullptr);
    EXPECT_GE(pkList->GetTime(), uiBefore);
}

} // namespace
