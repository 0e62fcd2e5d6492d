/*
 * Writes small grouped-text files into a temporary folder, loads them through GroupedTextFile and
 * checks what the lookups answer. The file images come from BuildGroupedTextFile, and tests that
 * need a damaged one cut, extend or overwrite its bytes before LoadBytes stores and loads them.
 * ExpectEmpty states what an object must answer when it holds nothing, and is used for a new
 * object as well as after failed loads. The last test checks no lookups: on request it writes
 * sample files to a folder for fuzzing.
 */
#include "client/services/GroupedTextFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/services/GroupedTextKey.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/GroupedTextWriter.h"

namespace {

// The file's bytes with the count word replaced by count, scrambled.
std::string WithCount(std::string bytes, std::uint32_t count) {
    // The count is the first word of the file, so bytes must hold at least four bytes. The string
    // is a copy, which lets one built file serve for several counts.
    LittleEndian::StoreU32(bytes.data(), ScrambleGroupedTextCount(count));
    return bytes;
}

// Group 1 holds one record but its index is 7, which tells a last index apart from a number of
// records.
const std::vector<GroupedTextEntry> kThreeRecords = {
    {0, 0, "Original"}, {0, 1, "Channel Two"}, {1, 7, "https://signup.example/"}};

// Every lookup of an empty file answers nothing.
void ExpectEmpty(const GroupedTextFile& file, const char* what) {
    EXPECT_EQ(file.GetCount(), 0) << what;
    // The range runs one step past both ends of the searchable groups 0 to 63.
    for (std::int32_t group = -1; group <= 64; group++) {
        EXPECT_EQ(file.GetLastIndex(group), -1) << what << " group " << group;
    }
    for (std::uint32_t group = 0; group < 3; group++) {
        for (std::uint32_t index = 0; index < 3; index++) {
            EXPECT_EQ(file.Find(group, index), nullptr) << what;
        }
    }
    // All ones in the group word marks an empty slot, so this asks for the marker itself. An
    // unused slot must not be handed out as a record.
    EXPECT_EQ(file.Find(0xFFFFFFFF, 0xFFFFFFFF), nullptr) << what;
}

class GroupedTextFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    // Writes bytes as a file of the folder and loads it into m_file.
    bool LoadBytes(const std::string& bytes) {
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // returning bool. The name is the same on each call, so a later load in a test sees only
        // the newest bytes.
        EXPECT_TRUE(m_folder.WriteFile("Zorvik.ini", bytes));
        return m_file.Load(m_folder.PathOf("Zorvik.ini").c_str());
    }

    TempFolder m_folder;
    GroupedTextFile m_file;
};

} // namespace

TEST(GroupedTextFileNew, StartsEmpty) {
    const GroupedTextFile file;
    ExpectEmpty(file, "new");
}

TEST_F(GroupedTextFileTest, FindsRecordsOfGroupsZeroZeroOne) {
    ASSERT_TRUE(LoadBytes(BuildGroupedTextFile(kThreeRecords)));
    EXPECT_EQ(m_file.GetCount(), 3);
    const GroupedTextRecord* first = m_file.Find(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->text, "Original");
    ASSERT_NE(m_file.Find(0, 1), nullptr);
    EXPECT_STREQ(m_file.Find(0, 1)->text, "Channel Two");
    const GroupedTextRecord* third = m_file.Find(1, 7);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->group, 1u);
    EXPECT_EQ(third->index, 7u);
    EXPECT_STREQ(third->text, "https://signup.example/");

    EXPECT_EQ(m_file.GetLastIndex(0), 1);
    EXPECT_EQ(m_file.GetLastIndex(1), 7);
    EXPECT_EQ(m_file.GetLastIndex(2), -1);
    EXPECT_EQ(m_file.Find(2, 0), nullptr);
    EXPECT_EQ(m_file.Find(1, 0), nullptr);
    EXPECT_EQ(m_file.Find(0, 7), nullptr);
}

TEST_F(GroupedTextFileTest, LookupsStopAtTheFirstGreaterGroup) {
    // Out of order on purpose: the record (2, 0) after group 3 is never reached.
    ASSERT_TRUE(
        LoadBytes(BuildGroupedTextFile({{0, 0, "a"}, {3, 0, "b"}, {2, 0, "c"}, {0, 5, "d"}})));
    // The search passes (0, 0), meets group 3, which is greater than 2, and gives up before (2,
    // 0). The record (0, 5) is hidden in the same way, so the last index of group 0 is 0 and not
    // 5.
    EXPECT_EQ(m_file.Find(2, 0), nullptr);
    EXPECT_EQ(m_file.Find(0, 5), nullptr);
    EXPECT_EQ(m_file.GetLastIndex(0), 0);
    EXPECT_EQ(m_file.GetLastIndex(2), -1);
    ASSERT_NE(m_file.Find(3, 0), nullptr);
    EXPECT_STREQ(m_file.Find(3, 0)->text, "b");
}

TEST_F(GroupedTextFileTest, GroupsOutsideZeroToSixtyThreeAreNotSearched) {
    std::vector<GroupedTextEntry> entries = {{63, 2, "last group"}, {64, 1, "past the groups"}};
    ASSERT_TRUE(LoadBytes(BuildGroupedTextFile(entries)));
    EXPECT_EQ(m_file.GetLastIndex(63), 2);
    EXPECT_EQ(m_file.GetLastIndex(64), -1);
    EXPECT_EQ(m_file.GetLastIndex(-1), -1);
    // Find takes any group.
    ASSERT_NE(m_file.Find(64, 1), nullptr);
}

TEST_F(GroupedTextFileTest, SixtyFourRecordsLoadAndSixtyFiveDoNot) {
    std::vector<GroupedTextEntry> entries;
    for (std::uint32_t i = 0; i < 65; i++) {
        // Eight records go to a group: record 63 is (7, 7) and record 64, the one too many, is (8,
        // 0).
        entries.push_back({i / 8, i % 8, "Record " + std::to_string(i)});
    }
    const std::string all = BuildGroupedTextFile(entries);
    // 65 records in the file and a count of 65.
    EXPECT_FALSE(LoadBytes(all));
    ExpectEmpty(m_file, "count 65");

    entries.pop_back();
    ASSERT_TRUE(LoadBytes(BuildGroupedTextFile(entries)));
    EXPECT_EQ(m_file.GetCount(), 64);
    ASSERT_NE(m_file.Find(7, 7), nullptr);
    EXPECT_STREQ(m_file.Find(7, 7)->text, "Record 63");
    EXPECT_EQ(m_file.GetLastIndex(7), 7);
    EXPECT_EQ(m_file.Find(8, 0), nullptr);

    // A failed load after a good one leaves nothing of the old file.
    EXPECT_FALSE(LoadBytes(WithCount(all, 0xFFFFFFFF)));
    // The count word 0xFFFFFFFF is -1 when read as signed, so a check for "more than 64" alone
    // would let it through in that form.
    ExpectEmpty(m_file, "count -1");
}

TEST_F(GroupedTextFileTest, AShortFileIsAFailure) {
    const std::string bytes = BuildGroupedTextFile(kThreeRecords);
    // A whole file is 4 + 3 * 136 = 412 bytes. The sizes leave no count at all, part of the count
    // word, all but the last byte (411), and 240 bytes, which end inside the second record. In
    // that last case the complete first record must not be kept either.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{3}, bytes.size() - 1, std::size_t{4 + 136 + 100}}) {
        EXPECT_FALSE(LoadBytes(bytes.substr(0, size))) << size;
        ExpectEmpty(m_file, "short");
    }
    // Bytes past the records are not read.
    ASSERT_TRUE(LoadBytes(bytes + "trailing"));
    EXPECT_EQ(m_file.GetLastIndex(1), 7);
    // A count of zero loads nothing and succeeds.
    ASSERT_TRUE(LoadBytes(WithCount(bytes, 0)));
    ExpectEmpty(m_file, "count 0");
}

TEST_F(GroupedTextFileTest, ATextWithoutItsTerminatorEndsAtOneHundredTwentySevenCharacters) {
    // 128 characters fill the text field and leave no room for a zero, so the load has to give up
    // the last one. The 127 characters of the second record just fit with their terminator and
    // stay whole.
    const std::string full(128, 'x');
    ASSERT_TRUE(LoadBytes(BuildGroupedTextFile({{0, 0, full}, {0, 1, std::string(127, 'y')}})));
    ASSERT_NE(m_file.Find(0, 0), nullptr);
    EXPECT_EQ(std::strlen(m_file.Find(0, 0)->text), 127u);
    EXPECT_EQ(std::string(m_file.Find(0, 0)->text), full.substr(0, 127));
    EXPECT_EQ(std::strlen(m_file.Find(0, 1)->text), 127u);
}

TEST_F(GroupedTextFileTest, TheBodyIsScrambledWithTheKeyTable) {
    const std::string bytes = BuildGroupedTextFile({{5, 9, "AB"}});
    ASSERT_EQ(bytes.size(), 4u + GroupedTextFile::kRecordSize);
    const auto at = [&bytes](std::size_t offset) {
        return LittleEndian::LoadU32(bytes.data() + offset);
    };
    // The count is combined with four key bytes read as one little-endian word, while the group
    // and index words each take a single key entry.
    EXPECT_EQ(at(0), 1u ^ LittleEndian::LoadU32(kGroupedTextKey.data()));
    EXPECT_EQ(at(4), 5u ^ kGroupedTextKey[1]);
    EXPECT_EQ(at(8), 9u ^ kGroupedTextKey[2]);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[12]), 'A' ^ kGroupedTextKey[0]);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[13]), 'B' ^ kGroupedTextKey[1]);
    // The text after "AB" is zero, and zero XOR key is the key itself. Text byte 40 shows entry 8,
    // so the key starts over within the text.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[12 + 40]), kGroupedTextKey[8]);
    ASSERT_TRUE(LoadBytes(bytes));
    ASSERT_NE(m_file.Find(5, 9), nullptr);
    EXPECT_STREQ(m_file.Find(5, 9)->text, "AB");
    // A stored group word of all ones stays an empty slot: it ends the records.
    std::string empty = BuildGroupedTextFile({{0, 0, "a"}, {1, 0, "b"}});
    // The offset is that of the second record's group word. The value is written unscrambled,
    // because the marker is recognised in its stored form; the rest of that record is intact and
    // still must not be found.
    LittleEndian::StoreU32(empty.data() + 4 + GroupedTextFile::kRecordSize, 0xFFFFFFFF);
    ASSERT_TRUE(LoadBytes(empty));
    EXPECT_EQ(m_file.GetLastIndex(0), 0);
    EXPECT_EQ(m_file.GetLastIndex(1), -1);
}

TEST_F(GroupedTextFileTest, AMissingFileLeavesTheObjectEmpty) {
    // A good file is loaded first, so that the empty answers below prove the failed load cleared
    // the object.
    ASSERT_TRUE(LoadBytes(BuildGroupedTextFile(kThreeRecords)));
    EXPECT_FALSE(m_file.Load(m_folder.PathOf("Quillnest.hb").c_str()));
    ExpectEmpty(m_file, "missing");
    // The path of a folder names something that exists but cannot be read as a file.
    EXPECT_FALSE(m_file.Load(m_folder.Path().c_str()));
    EXPECT_FALSE(m_file.Load(nullptr));
}

namespace {

// The seeds of the grouped-text fuzz target, written into $GROUPED_TEXT_FUZZ_SEEDS when it is
// set (fuzz/seeds/grouped_text holds what this wrote).
TEST(GroupedTextFileSeeds, WritesTheFuzzSeedsWhenAsked) {
    const char* folder = std::getenv("GROUPED_TEXT_FUZZ_SEEDS");
    // Ordinary test runs leave the variable unset and so write nothing.
    if (folder == nullptr) {
        GTEST_SKIP() << "GROUPED_TEXT_FUZZ_SEEDS is not set";
    }
    std::vector<GroupedTextEntry> many;
    for (std::uint32_t i = 0; i < 64; i++) {
        // Four records to a group spread the 64 allowed records over groups 0 to 15, in ascending
        // order so that lookups can reach them all.
        many.push_back({i / 4, i % 4, "Text " + std::to_string(i)});
    }
    const std::string three = BuildGroupedTextFile(kThreeRecords);
    const struct {
        const char* name;
        std::string bytes;
    } kSeeds[] = {
        {"settings.ini", BuildGroupedTextFile({{0, 0, "Original"}})},
        {"three.ini", three},
        {"sixty-four.ini", BuildGroupedTextFile(many)},
        {"no-terminator.ini", BuildGroupedTextFile({{0, 0, std::string(128, 'z')}})},
        {"count-65.ini", WithCount(three, 65)},
        {"short.ini", three.substr(0, three.size() - 10)},
        {"empty.ini", BuildGroupedTextFile({})},
    };
    for (const auto& kSeed : kSeeds) {
        // Binary mode keeps the bytes as built, without line-end translation. The folder must
        // exist already, since fopen does not create it.
        std::FILE* file = std::fopen((std::string(folder) + "/" + kSeed.name).c_str(), "wb");
        ASSERT_NE(file, nullptr) << kSeed.name;
        EXPECT_EQ(std::fwrite(kSeed.bytes.data(), 1, kSeed.bytes.size(), file), kSeed.bytes.size());
        std::fclose(file);
    }
}

} // namespace
