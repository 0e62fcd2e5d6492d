/*
 * Exercises the player's state: the character list, the current character's record, the stat
 * block, the stored records and the login data. Tests that load data build raw bytes, pass them to
 * a setter and read the result back through getters, so the offsets written here are part of what
 * is checked. EntryBytes makes one list entry, ListOf joins several into a list body, and SlotsOf
 * reduces a loaded list to its slots for comparison. Each test has its own PlayerData, while the
 * global g_PKMAINCHAR is shared and is cleared after each test.
 */
#include "client/characters/PlayerData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "client/characters/MainChar.h"
#include "platform/system/LittleEndian.h"

namespace {

// An entry of the character list with a slot and a name; the other bytes marked so that a
// copy can be told from a fresh entry.
std::array<std::uint8_t, CharListEntry::kSize> EntryBytes(std::uint8_t ucSlot, const char* pcName) {
    std::array<std::uint8_t, CharListEntry::kSize> aucBytes{};
    aucBytes.fill(0xA0);
    // The name field is cleared first because the copy below leaves out the terminator: the
    // remaining zeros end the name and pad it. The name has to fit in kNameSize.
    std::memset(aucBytes.data() + CharListEntry::kNameOffset, 0, CharListEntry::kNameSize);
    std::memcpy(aucBytes.data() + CharListEntry::kNameOffset, pcName, std::strlen(pcName));
    aucBytes[CharListEntry::kSlotOffset] = ucSlot;
    return aucBytes;
}

// A list body of the given slots, named "C<slot>".
std::vector<std::uint8_t> ListOf(std::initializer_list<std::uint8_t> kSlots) {
    std::vector<std::uint8_t> kBody;
    for (const std::uint8_t ucSlot : kSlots) {
        // The slot becomes a single digit, so this works for slots 0 to 9. Equal slots give
        // entries that are the same byte for byte.
        const char acName[3] = {'C', static_cast<char>('0' + ucSlot), '\0'};
        const auto aucEntry = EntryBytes(ucSlot, acName);
        kBody.insert(kBody.end(), aucEntry.begin(), aucEntry.end());
    }
    return kBody;
}

// The slots of the list in order.
std::vector<std::uint8_t> SlotsOf(const PlayerData& kPlayer) {
    std::vector<std::uint8_t> kSlots;
    // GetCharEntry gives null outside the count, so this bound is what allows the result to be
    // dereferenced unchecked.
    for (std::int32_t i = 0; i < kPlayer.GetCharCount(); i++) {
        kSlots.push_back(kPlayer.GetCharEntry(i)->GetSlot());
    }
    return kSlots;
}

class PlayerDataTest : public testing::Test {
protected:
    // The stat pair test points the global at a local MainChar, which is gone once the test body
    // ends. Clearing it here also covers a test body left early by an ASSERT.
    void TearDown() override { g_PKMAINCHAR = nullptr; }

    // Google Test builds a new fixture for each test, so changes made to this object do not reach
    // the next one.
    PlayerData m_kPlayer;
};

} // namespace

TEST_F(PlayerDataTest, ConstructionGivesTheDefaults) {
    EXPECT_EQ(m_kPlayer.GetCharCount(), 0);
    EXPECT_EQ(m_kPlayer.GetSelectedSlot(), PlayerData::kNoSlot);
    EXPECT_EQ(m_kPlayer.GetStoredRecordCount(), 0);
    // All 16 bytes are compared, so the padding after the name has to be zero too.
    EXPECT_EQ(std::memcmp(m_kPlayer.GetNamePtr(), "Tester\0\0\0\0\0\0\0\0\0\0", 16), 0);
    EXPECT_EQ(m_kPlayer.GetClass(), 1);
    // The class sits in bits 2 to 6 of the first look byte: class 1 is 1 << 2 = 0x04, with gender
    // bit 0 clear.
    EXPECT_EQ(m_kPlayer.GetLook()[0], 0x04);
    EXPECT_EQ(m_kPlayer.GetMapName().GetText(), "Rou");
    EXPECT_EQ(m_kPlayer.GetPositionX(), 3550u);
    EXPECT_EQ(m_kPlayer.GetPositionY(), 3634u);
    EXPECT_STREQ(m_kPlayer.GetAccountName(), "");
    EXPECT_EQ(m_kPlayer.GetGambleCoins(), 0);
    EXPECT_EQ(m_kPlayer.GetSelectedChar(), nullptr);
    for (std::uint32_t i = 0; i < PlayerData::kWorldLoginBlockSize; i++) {
        EXPECT_EQ(m_kPlayer.GetWorldLoginBlock()[i], 0);
    }
    // The global instance is the one Get returns.
    EXPECT_EQ(&PlayerData::Get(), &g_kPlayerData);
}

TEST_F(PlayerDataTest, TheAccountNameKeepsEighteenCharacters) {
    // The copy stops after r, the eighteenth letter, and the result is still terminated. A null
    // name clears the stored one.
    m_kPlayer.SetAccountName("abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ(m_kPlayer.GetAccountName(), "abcdefghijklmnopqr");
    m_kPlayer.SetAccountName("short");
    EXPECT_STREQ(m_kPlayer.GetAccountName(), "short");
    m_kPlayer.SetAccountName(nullptr);
    EXPECT_STREQ(m_kPlayer.GetAccountName(), "");
}

TEST_F(PlayerDataTest, TheCharacterListIsClampedToFive) {
    // Seven entries are offered and the first five kept, so the second 0 and 1 at the end are
    // dropped.
    const std::vector<std::uint8_t> kBody = ListOf({0, 1, 2, 3, 4, 0, 1});
    m_kPlayer.SetCharList(kBody.data(), 7);
    EXPECT_EQ(m_kPlayer.GetCharCount(), 5);
    EXPECT_EQ(SlotsOf(m_kPlayer), (std::vector<std::uint8_t>{0, 1, 2, 3, 4}));
    // An entry takes 121 bytes, so the fifth starts at 4 * 121 = 484. The comparison covers the
    // 0xA0 filler as well as slot and name.
    EXPECT_EQ(std::memcmp(m_kPlayer.GetCharEntry(4)->GetBytes(), kBody.data() + 4 * 121, 121), 0);
    EXPECT_EQ(m_kPlayer.GetCharEntry(5), nullptr);
    EXPECT_EQ(m_kPlayer.GetCharEntry(-1), nullptr);

    // A shorter list replaces it; the entries past its count are not found.
    const std::vector<std::uint8_t> kTwo = ListOf({3, 1});
    m_kPlayer.SetCharList(kTwo.data(), 2);
    EXPECT_EQ(SlotsOf(m_kPlayer), (std::vector<std::uint8_t>{3, 1}));
    EXPECT_EQ(m_kPlayer.GetCharEntry(2), nullptr);
    EXPECT_EQ(m_kPlayer.FindCharBySlot(4), nullptr);
    // Without a list the count of 3 is disregarded and the player's list becomes empty.
    m_kPlayer.SetCharList(nullptr, 3);
    EXPECT_EQ(m_kPlayer.GetCharCount(), 0);
}

TEST_F(PlayerDataTest, RemovingAnEntryMovesTheLaterOnesDown) {
    struct Case {
        const char* m_pcName;
        std::initializer_list<std::uint8_t> m_kSlots;
        std::uint8_t m_ucRemoved;
        std::vector<std::uint8_t> m_kLeft;
    };
    // The remaining entries keep their order: 4, 2, 3, 0 without slot 2 becomes 4, 3, 0. An
    // unknown slot changes nothing, and where two entries share a slot one call removes one of
    // them.
    const Case akCases[] = {
        {"the last entry", {0, 1, 2}, 2, {0, 1}},
        {"the first of three", {0, 1, 2}, 0, {1, 2}},
        {"a middle one", {4, 2, 3, 0}, 2, {4, 3, 0}},
        {"a slot no entry has", {0, 1}, 3, {0, 1}},
        {"the first of two with that slot", {1, 1, 2}, 1, {1, 2}},
        {"the only entry", {3}, 3, {}},
    };
    for (const Case& kCase : akCases) {
        const std::vector<std::uint8_t> kBody = ListOf(kCase.m_kSlots);
        // Loading replaces the whole list, so no case depends on what the case before it left.
        m_kPlayer.SetCharList(kBody.data(), static_cast<std::uint32_t>(kCase.m_kSlots.size()));
        m_kPlayer.RemoveCharBySlot(kCase.m_ucRemoved);
        EXPECT_EQ(SlotsOf(m_kPlayer), kCase.m_kLeft) << kCase.m_pcName;
    }
    // Of two entries with the slot, the first goes: the entries differ by character number.
    std::vector<std::uint8_t> kTwins = ListOf({1, 1, 2});
    for (std::uint32_t i = 0; i < 3; i++) {
        // The character number is the first four bytes of an entry. ListOf made the two entries of
        // slot 1 identical, so they are numbered 101 and 102 here; if the second one went, 101
        // would be left in front instead of 102.
        LittleEndian::StoreU32(kTwins.data() + i * CharListEntry::kSize, 101 + i);
    }
    m_kPlayer.SetCharList(kTwins.data(), 3);
    m_kPlayer.RemoveCharBySlot(1);
    ASSERT_EQ(m_kPlayer.GetCharCount(), 2);
    EXPECT_EQ(m_kPlayer.GetCharEntry(0)->GetCharNo(), 102u);
    EXPECT_EQ(m_kPlayer.GetCharEntry(1)->GetCharNo(), 103u);

    // The moved entry is copied whole.
    const std::vector<std::uint8_t> kBody = ListOf({0, 1, 2});
    m_kPlayer.SetCharList(kBody.data(), 3);
    m_kPlayer.RemoveCharBySlot(0);
    // After the removal, index 1 holds what was the third entry, which starts at 2 * 121 = 242 in
    // the body.
    EXPECT_EQ(std::memcmp(m_kPlayer.GetCharEntry(1)->GetBytes(), kBody.data() + 2 * 121, 121), 0);
}

TEST_F(PlayerDataTest, TheFreeSlotIsTheLowestUnused) {
    struct Case {
        std::initializer_list<std::uint8_t> m_kSlots;
        std::int32_t m_iFree;
    };
    // The order of the entries does not matter: 0, 1, 3 leaves slot 2, while 4, 3, 2, 1, 0 leaves
    // none, which is reported as -1.
    const Case akCases[] = {
        {{}, 0}, {{0, 1, 3}, 2}, {{4, 3, 2, 1, 0}, -1}, {{1, 2, 3, 4}, 0}, {{0, 1, 2, 3}, 4},
    };
    for (const Case& kCase : akCases) {
        const std::vector<std::uint8_t> kBody = ListOf(kCase.m_kSlots);
        m_kPlayer.SetCharList(kBody.data(), static_cast<std::uint32_t>(kCase.m_kSlots.size()));
        EXPECT_EQ(m_kPlayer.FindFreeSlot(), kCase.m_iFree) << kCase.m_kSlots.size();
    }
}

TEST_F(PlayerDataTest, AddingStopsAtFiveEntries) {
    for (std::uint8_t ucSlot = 0; ucSlot < 5; ucSlot++) {
        const auto aucEntry = EntryBytes(ucSlot, "New");
        EXPECT_TRUE(m_kPlayer.AddCharEntry(CharListEntry::FromBytes(aucEntry.data())));
    }
    // A refused entry must change neither the count nor the entries already there.
    const auto aucSixth = EntryBytes(0, "Sixth");
    EXPECT_FALSE(m_kPlayer.AddCharEntry(CharListEntry::FromBytes(aucSixth.data())));
    EXPECT_EQ(m_kPlayer.GetCharCount(), 5);
    EXPECT_EQ(SlotsOf(m_kPlayer), (std::vector<std::uint8_t>{0, 1, 2, 3, 4}));
}

TEST_F(PlayerDataTest, TheSelectedCharacterIsFoundBySlot) {
    const std::vector<std::uint8_t> kBody = ListOf({2, 0});
    m_kPlayer.SetCharList(kBody.data(), 2);
    EXPECT_EQ(m_kPlayer.GetSelectedChar(), nullptr) << "no slot selected";
    // Slot 0 is at index 1 in this list, so a lookup that used the slot as an index would return
    // the entry of slot 2.
    m_kPlayer.SetSelectedSlot(0);
    ASSERT_NE(m_kPlayer.GetSelectedChar(), nullptr);
    EXPECT_EQ(m_kPlayer.GetSelectedChar(), m_kPlayer.GetCharEntry(1));
    // A slot that no entry has can be selected; the lookup then gives null, so a caller has to
    // check the result even after selecting.
    m_kPlayer.SetSelectedSlot(4);
    EXPECT_EQ(m_kPlayer.GetSelectedChar(), nullptr);
}

TEST_F(PlayerDataTest, NamesAreFoundAmongTheValidEntriesOnly) {
    const std::vector<std::uint8_t> kBody = ListOf({0, 1, 2});
    m_kPlayer.SetCharList(kBody.data(), 3);
    // A name to search for is a 16-byte field padded with zeros. Changing byte 2 turns C1 into
    // C1x, which must not match on the shared beginning.
    std::uint8_t aucName[16] = {'C', '1'};
    EXPECT_EQ(m_kPlayer.FindCharByName(aucName), m_kPlayer.GetCharEntry(1));
    aucName[2] = 'x';
    EXPECT_EQ(m_kPlayer.FindCharByName(aucName), nullptr);
    // A removed character's name is not found, though its bytes stay in the place after the
    // count; nor is a name of an earlier, longer list.
    m_kPlayer.RemoveCharBySlot(2);
    const std::uint8_t aucRemoved[16] = {'C', '2'};
    EXPECT_EQ(m_kPlayer.FindCharByName(aucRemoved), nullptr);
    const std::vector<std::uint8_t> kShorter = ListOf({4});
    m_kPlayer.SetCharList(kShorter.data(), 1);
    const std::uint8_t aucEarlier[16] = {'C', '1'};
    EXPECT_EQ(m_kPlayer.FindCharByName(aucEarlier), nullptr);
    const std::uint8_t aucEmpty[16] = {};
    EXPECT_EQ(m_kPlayer.FindCharByName(aucEmpty), nullptr);
    // The one entry within the count is still found, which shows that the nulls above come from
    // the count and not from a search that always fails.
    const std::uint8_t aucKept[16] = {'C', '4'};
    EXPECT_EQ(m_kPlayer.FindCharByName(aucKept), m_kPlayer.GetCharEntry(0));
}

TEST_F(PlayerDataTest, TheClassBitsAreReplacedAlone) {
    // 0x85 is bit 7, class 1 and gender 1. Class 3 puts 3 << 2 = 0x0C over the kept 0x81, giving
    // 0x8D. Class 0xFF is cut to 0x1F, which shifted is 0x7C, giving 0xFD.
    const std::uint8_t aucLook[4] = {0x85, 7, 8, 9};
    m_kPlayer.SetLook(aucLook);
    m_kPlayer.SetClass(3);
    EXPECT_EQ(m_kPlayer.GetLook()[0], 0x8D);
    EXPECT_EQ(m_kPlayer.GetClass(), 3);
    EXPECT_EQ(m_kPlayer.GetGender(), 1);
    m_kPlayer.SetClass(0xFF);
    EXPECT_EQ(m_kPlayer.GetLook()[0], 0xFD) << "only the low five bits of the id";
    m_kPlayer.SetGender(2);
    EXPECT_EQ(m_kPlayer.GetGender(), 0) << "bit 0 of the value";
    // Hair goes to look byte 1 and face to byte 3; byte 2 belongs to neither and keeps its 8.
    m_kPlayer.SetHair(40);
    m_kPlayer.SetFace(41);
    EXPECT_EQ(m_kPlayer.GetLook()[1], 40);
    EXPECT_EQ(m_kPlayer.GetLook()[2], 8);
    EXPECT_EQ(m_kPlayer.GetLook()[3], 41);
}

TEST_F(PlayerDataTest, TheCurrentRecordIsReadFieldByField) {
    std::uint8_t aucRecord[CurrentCharRecord::kSize] = {};
    // Each byte starts as its own offset, so a field not overwritten below shows where it was read
    // from: stat points at 79 to 83, the used count at 84, the login flags at 93.
    for (std::uint32_t i = 0; i < CurrentCharRecord::kSize; i++) {
        aucRecord[i] = static_cast<std::uint8_t>(i);
    }
    // Five bytes include the terminator. The rest of the name field keeps the offset pattern,
    // which is why only five bytes are compared below.
    std::memcpy(aucRecord + 4, "Hero", 5);
    aucRecord[21] = 37;
    LittleEndian::StoreU64(aucRecord + 22, 0x0102030405060708ull);
    LittleEndian::StoreU16(aucRecord + 34, 11);
    LittleEndian::StoreU16(aucRecord + 36, 12);
    LittleEndian::StoreU32(aucRecord + 38, 1500);
    LittleEndian::StoreU32(aucRecord + 42, 700);
    LittleEndian::StoreU32(aucRecord + 46, 49999);
    // A negative amount shows that money is read as a signed value over all eight bytes.
    LittleEndian::Store<std::int64_t>(aucRecord + 50, -123456789012);
    std::memcpy(aucRecord + 58, "Elder\0\0\0\0\0\0\0", 12);
    LittleEndian::StoreU32(aucRecord + 70, 100);
    LittleEndian::StoreU32(aucRecord + 74, 200);
    m_kPlayer.SetCurrentRecord(aucRecord);
    EXPECT_EQ(std::memcmp(m_kPlayer.GetCurrentEntry()->GetBytes(), aucRecord, 97), 0);
    EXPECT_EQ(std::memcmp(m_kPlayer.GetNamePtr(), "Hero", 5), 0);
    EXPECT_EQ(m_kPlayer.GetLevel(), 37);
    EXPECT_EQ(m_kPlayer.GetExp(), 0x0102030405060708ull);
    EXPECT_EQ(m_kPlayer.GetHPStoneCount(), 11);
    EXPECT_EQ(m_kPlayer.GetSPStoneCount(), 12);
    EXPECT_EQ(m_kPlayer.GetHP(), 1500u);
    EXPECT_EQ(m_kPlayer.GetSP(), 700u);
    EXPECT_EQ(m_kPlayer.GetPoints(), 49999u);
    EXPECT_EQ(m_kPlayer.GetMoney(), -123456789012);
    EXPECT_EQ(m_kPlayer.GetMapName().GetText(), "Elder");
    EXPECT_EQ(m_kPlayer.GetPositionX(), 100u);
    EXPECT_EQ(m_kPlayer.GetPositionY(), 200u);
    EXPECT_EQ(m_kPlayer.GetStatPoints(0), 79);
    EXPECT_EQ(m_kPlayer.GetStatPoints(4), 83);
    // Byte 79 + 5 = 84 is the used count, so a read without the index check would return 84 here.
    EXPECT_EQ(m_kPlayer.GetStatPoints(5), 0) << "past the five primary stats";
    EXPECT_EQ(m_kPlayer.GetStatPointsUsed(), 84);
    EXPECT_EQ(m_kPlayer.GetLoginFlags(), 93);

    // The setters write the record's own bytes.
    m_kPlayer.SetBattleValue(0xA1B2C3D4);
    // Reading the bytes at a fixed offset catches a setter and getter that agree with each other
    // on a wrong place.
    EXPECT_EQ(LittleEndian::LoadU32(m_kPlayer.GetCurrentEntry()->GetBytes() + 86), 0xA1B2C3D4);
    m_kPlayer.SetMoney(5);
    EXPECT_EQ(LittleEndian::Load<std::int64_t>(m_kPlayer.GetCurrentEntry()->GetBytes() + 50), 5);
    m_kPlayer.SetMapName(Name12("Harbor"));
    EXPECT_EQ(std::memcmp(m_kPlayer.GetCurrentEntry()->GetBytes() + 58, "Harbor\0\0\0\0\0\0", 12),
              0);
}

TEST_F(PlayerDataTest, ExperienceAndPointsUseTheirFullWidths) {
    // Experience starts at 0. In 32 bits, 0xFFFFFFFF + 1 would come back to 0.
    m_kPlayer.AddExp(0xFFFFFFFF);
    m_kPlayer.AddExp(1);
    EXPECT_EQ(m_kPlayer.GetExp(), 0x100000000ull) << "64-bit sums";
    m_kPlayer.SubExp(2);
    EXPECT_EQ(m_kPlayer.GetExp(), 0xFFFFFFFEull);
    // 0xFFFFFFFE - 0xFFFFFFFF would wrap to a huge unsigned value, so the loss has to be limited
    // to what is there.
    m_kPlayer.SubExp(0xFFFFFFFF);
    EXPECT_EQ(m_kPlayer.GetExp(), 0u) << "a larger loss stops at 0";
    m_kPlayer.SetPoints(10);
    m_kPlayer.AddPoints(5);
    EXPECT_EQ(m_kPlayer.GetPoints(), 15u);
}

TEST_F(PlayerDataTest, StatPointChangesMoveTheFreeAndUsedCounts) {
    // A point put into a stat raises the used count and lowers the free count, and a negative
    // change does the reverse. The two add up to 3 at each check: 3 + 0, 2 + 1, then 3 + 0.
    m_kPlayer.SetFreeStatPoints(3);
    m_kPlayer.AddStatPoint(2, 1);
    m_kPlayer.AddStatPoint(2, 1);
    m_kPlayer.AddStatPoint(4, 1);
    EXPECT_EQ(m_kPlayer.GetStatPoints(2), 2);
    EXPECT_EQ(m_kPlayer.GetStatPoints(4), 1);
    EXPECT_EQ(m_kPlayer.GetStatPointsUsed(), 3);
    EXPECT_EQ(m_kPlayer.GetFreeStatPoints(), 0);
    m_kPlayer.AddStatPoint(2, -1);
    EXPECT_EQ(m_kPlayer.GetStatPoints(2), 1);
    EXPECT_EQ(m_kPlayer.GetStatPointsUsed(), 2);
    EXPECT_EQ(m_kPlayer.GetFreeStatPoints(), 1);
    // An index past the five changes only the counts; a decrease below 0 wraps the byte.
    m_kPlayer.AddStatPoint(7, 1);
    EXPECT_EQ(m_kPlayer.GetStatPointsUsed(), 3);
    EXPECT_EQ(m_kPlayer.GetFreeStatPoints(), 0);
    // Stat 0 has no points at this moment, and its count is one unsigned byte, so 0 - 1 is stored
    // as 255. Nothing stops the decrease, so the caller has to know that a point is there.
    m_kPlayer.AddStatPoint(0, -1);
    EXPECT_EQ(m_kPlayer.GetStatPoints(0), 255);
    m_kPlayer.ClearStatPoints();
    for (std::uint32_t i = 0; i < 5; i++) {
        EXPECT_EQ(m_kPlayer.GetStatPoints(i), 0) << i;
    }
}

// The index picks the target: 0 to 15 are stats with separate base and bonus values, 16 is the
// maximum HP, 17 the maximum SP, and 18 to 27 are the extra stats 0 to 9. From 16 on, the checks
// find the value in one place whether it came through the base or the bonus setter.
TEST_F(PlayerDataTest, StatPairsGoWhereTheirIndexSays) {
    MainChar kOwn;
    std::uint8_t aucPair[5] = {};
    // A pair is the index byte followed by a 32-bit little-endian value. Every call fills the same
    // buffer and returns a pointer to it, so a pair has to be used before the next one is made.
    const auto Pair = [&aucPair](std::uint8_t ucIndex, std::uint32_t uiValue) {
        aucPair[0] = ucIndex;
        LittleEndian::StoreU32(aucPair + 1, uiValue);
        return aucPair;
    };
    // Without the own character, index 16 sets the record alone.
    m_kPlayer.SetStatBase(Pair(16, 800));
    EXPECT_EQ(m_kPlayer.GetMaxHP(), 800u);

    g_PKMAINCHAR = &kOwn;
    // A value other than the earlier 800 shows that this call, and not the one before, reached
    // both the record and the own character.
    m_kPlayer.SetStatBase(Pair(16, 900));
    EXPECT_EQ(m_kPlayer.GetMaxHP(), 900u);
    EXPECT_EQ(kOwn.GetMaxHP(), 900u);
    m_kPlayer.SetStatBonus(Pair(17, 450));
    EXPECT_EQ(m_kPlayer.GetMaxSP(), 450u);
    EXPECT_EQ(kOwn.GetMaxHP(), 900u) << "index 17 updates only the record";

    m_kPlayer.SetStatBase(Pair(0, 21));
    m_kPlayer.SetStatBonus(Pair(0, 4));
    m_kPlayer.SetStatBase(Pair(15, 99));
    EXPECT_EQ(m_kPlayer.GetStatBase(0), 21u);
    EXPECT_EQ(m_kPlayer.GetStatBonus(0), 4u);
    EXPECT_EQ(m_kPlayer.GetStatBase(15), 99u);
    m_kPlayer.SetStatBase(Pair(18, 5));
    m_kPlayer.SetStatBonus(Pair(27, 6));
    EXPECT_EQ(m_kPlayer.GetExtraStat(0), 5u);
    EXPECT_EQ(m_kPlayer.GetExtraStat(9), 6u);
    // Index 28 and above are ignored: the block and the extras keep their values.
    const CharStatBlock kBefore = m_kPlayer.GetStatBlock();
    m_kPlayer.SetStatBase(Pair(28, 7));
    m_kPlayer.SetStatBase(Pair(255, 7));
    EXPECT_EQ(std::memcmp(kBefore.GetBytes(), m_kPlayer.GetStatBlock().GetBytes(), 238), 0);
    EXPECT_EQ(m_kPlayer.GetExtraStat(9), 6u);
}

TEST_F(PlayerDataTest, StatListsAreAppliedWholeOrNotAtAll) {
    // Count 2: (1, 10), (16, 500).
    const std::vector<std::uint8_t> kBody = {2, 1, 10, 0, 0, 0, 16, 0xF4, 1, 0, 0};
    EXPECT_TRUE(m_kPlayer.ApplyStatBaseList(kBody.data(), kBody.size()));
    EXPECT_EQ(m_kPlayer.GetStatBase(1), 10u);
    EXPECT_EQ(m_kPlayer.GetMaxHP(), 500u);

    // A list needs 1 + 5 * count bytes exactly. kShort claims two pairs, which takes 11 bytes, and
    // has 10; kLong claims one, which takes 6, and has 7. The length 0 has no room even for the
    // count.
    std::vector<std::uint8_t> kShort = {2, 1, 20, 0, 0, 0, 16, 0xF4, 1, 0};
    std::vector<std::uint8_t> kLong = {1, 1, 30, 0, 0, 0, 0};
    EXPECT_FALSE(m_kPlayer.ApplyStatBonusList(kShort.data(), kShort.size()));
    EXPECT_FALSE(m_kPlayer.ApplyStatBonusList(kLong.data(), kLong.size()));
    EXPECT_FALSE(m_kPlayer.ApplyStatBonusList(kBody.data(), 0));
    // The first pair of kShort is complete, so applying pairs before checking the length would
    // leave 20 here.
    EXPECT_EQ(m_kPlayer.GetStatBonus(1), 0u) << "nothing of a refused list is applied";
    const std::uint8_t ucEmpty = 0;
    // A count of 0 in a single byte is a valid list that changes nothing.
    EXPECT_TRUE(m_kPlayer.ApplyStatBonusList(&ucEmpty, 1));
}

TEST_F(PlayerDataTest, TheLevelUpBlockKeepsTheHandleAndTheLastEightBytes) {
    std::uint8_t aucBlock[CharStatBlock::kSize];
    // Bytes equal to their offset run from 0 to 237, so the 0xEE of the level-up block, which is
    // 238, cannot be mistaken for a byte that was kept.
    for (std::uint32_t i = 0; i < CharStatBlock::kSize; i++) {
        aucBlock[i] = static_cast<std::uint8_t>(i);
    }
    m_kPlayer.SetStatBlock(aucBlock);
    std::uint8_t aucLevelUp[CharStatBlock::kLevelUpSize];
    std::memset(aucLevelUp, 0xEE, sizeof(aucLevelUp));
    m_kPlayer.SetLevelUpBlock(aucLevelUp);
    const std::uint8_t* pucAfter = m_kPlayer.GetStatBlock().GetBytes();
    EXPECT_EQ(pucAfter[0], 0);
    EXPECT_EQ(pucAfter[1], 1);
    // Bytes 2 to 229 are replaced; the two before them and the eight from 230 on stay.
    for (std::uint32_t i = 2; i < 230; i++) {
        ASSERT_EQ(pucAfter[i], 0xEE) << i;
    }
    for (std::uint32_t i = 230; i < CharStatBlock::kSize; i++) {
        EXPECT_EQ(pucAfter[i], i) << i;
    }
}

TEST_F(PlayerDataTest, StoredRecordsAreCheckedAgainstTheirCount) {
    // A body is a 6-byte head with the count at offset 4, then 36 bytes per record. The count and
    // the real number of records are given separately so that they can disagree. The first byte of
    // each record is its position counted from 1.
    const auto Body = [](std::uint16_t usCount, std::size_t uiRecords) {
        std::vector<std::uint8_t> kBody(6 + 36 * uiRecords);
        LittleEndian::StoreU16(kBody.data() + 4, usCount);
        for (std::size_t i = 0; i < uiRecords; i++) {
            kBody[6 + 36 * i] = static_cast<std::uint8_t>(i + 1);
        }
        return kBody;
    };
    std::vector<std::uint8_t> kBody = Body(3, 3);
    ASSERT_TRUE(m_kPlayer.SetStoredRecords(kBody.data(), kBody.size()));
    EXPECT_EQ(m_kPlayer.GetStoredRecordCount(), 3);
    EXPECT_EQ(m_kPlayer.GetStoredRecord(2)[0], 3);
    EXPECT_EQ(m_kPlayer.GetStoredRecord(3), nullptr);

    // Shorter than the count says, or no count at all: refused, the three kept.
    kBody = Body(4, 3);
    // Four records need 6 + 4 * 36 = 150 bytes and the body has 114. Five bytes end in the middle
    // of the count.
    EXPECT_FALSE(m_kPlayer.SetStoredRecords(kBody.data(), kBody.size()));
    EXPECT_FALSE(m_kPlayer.SetStoredRecords(kBody.data(), 5));
    EXPECT_EQ(m_kPlayer.GetStoredRecordCount(), 3);

    // Sixty records: fifty kept.
    kBody = Body(60, 60);
    ASSERT_TRUE(m_kPlayer.SetStoredRecords(kBody.data(), kBody.size()));
    EXPECT_EQ(m_kPlayer.GetStoredRecordCount(), 50);
    // Record 49 starts with 50, so it is the first fifty that are kept, in order.
    EXPECT_EQ(m_kPlayer.GetStoredRecord(49)[0], 50);
    // A body of only the head is accepted and clears the records, unlike a refused one.
    kBody = Body(0, 0);
    ASSERT_TRUE(m_kPlayer.SetStoredRecords(kBody.data(), kBody.size()));
    EXPECT_EQ(m_kPlayer.GetStoredRecordCount(), 0);
}

TEST_F(PlayerDataTest, ResetRestoresTheDefaults) {
    const std::vector<std::uint8_t> kBody = ListOf({0});
    m_kPlayer.SetCharList(kBody.data(), 1);
    m_kPlayer.SetSelectedSlot(0);
    m_kPlayer.SetAccountName("acct");
    m_kPlayer.SetGambleCoins(9);
    m_kPlayer.SetGambleAmount2(-9);
    std::uint8_t aucBlock[64];
    std::memset(aucBlock, 0x5A, sizeof(aucBlock));
    m_kPlayer.SetWorldLoginBlock(aucBlock);
    // Checking the last byte before the reset shows that all 64 were stored, so the 0 found
    // afterwards is the work of Reset.
    EXPECT_EQ(m_kPlayer.GetWorldLoginBlock()[63], 0x5A);
    EXPECT_EQ(m_kPlayer.GetGambleAmount2(), -9);
    m_kPlayer.Reset();
    EXPECT_EQ(m_kPlayer.GetCharCount(), 0);
    EXPECT_EQ(m_kPlayer.GetSelectedSlot(), PlayerData::kNoSlot);
    EXPECT_STREQ(m_kPlayer.GetAccountName(), "");
    EXPECT_EQ(m_kPlayer.GetGambleCoins(), 0);
    EXPECT_EQ(m_kPlayer.GetGambleAmount2(), 0);
    EXPECT_EQ(m_kPlayer.GetWorldLoginBlock()[63], 0);
    EXPECT_EQ(m_kPlayer.GetClass(), 1);
}
