/*
 * Checks how the four skill tables are loaded from disk and what the lookups built on them answer.
 * A test writes table files into a temporary ResSystem folder, calls LoadSkillTables and then
 * queries by id or name. Family, power and cooldown queries combine those records with learned
 * levels, which come from a replaceable source function backed here by a map. The table holders,
 * client directories and source function are shared by the process, so the fixture sets them up
 * before a test and puts them back or releases them afterwards.
 */
#include "client/windows/travel/SkillTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/StartupTableHooks.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// The size of an "ActiveSkill.brn" record here: room for ten cooldown reductions.
constexpr std::size_t kActiveRecordSize = kActiveSkillCooldownReductionOffset + 4 * 10;

// Describes one active skill record for WriteActive. Tests of damaged data set uiSize to end the
// record early, while the values beyond that point are still given but do not reach the file.
struct ActiveRow {
    std::uint16_t usId;
    std::string kName;
    std::uint32_t uiCooldown = 0;
    std::vector<std::uint32_t> kReductions = {}; // category-4 levels 1, 2 ...
    std::uint8_t ucFlag = 0;
    // Must not exceed kActiveRecordSize, the length of the buffer the bytes are taken from.
    std::size_t uiSize = kActiveRecordSize;
};

// The map is static because the source is a plain function pointer and cannot reach members of the
// fixture.
std::map<std::uint16_t, LearnedActiveSkill>& Learned() {
    static std::map<std::uint16_t, LearnedActiveSkill> s_learned;
    return s_learned;
}

// Null means not learned. The returned pointer stays valid while other skills are added, as
// std::map does not move its elements.
const LearnedActiveSkill* FindLearned(std::uint16_t usId) {
    const auto kFound = Learned().find(usId);
    return kFound != Learned().end() ? &kFound->second : nullptr;
}

class SkillTablesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        std::filesystem::create_directories(m_kFolder.PathOf("ResSystem"));
        // The directories are derived from the path of an executable. Placing that path in the
        // temporary folder makes the loader read the ResSystem folder created above; no such
        // executable is created.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        m_pfnPrevious = SetLearnedActiveSkillSource(&FindLearned);
        // The static map outlives a test, so entries of the previous one are dropped here.
        Learned().clear();
    }
    void TearDown() override {
        SetLearnedActiveSkillSource(m_pfnPrevious);
        // Without the releases, tables loaded by one test would still be there for the next.
        ActiveSkillHolder::ReleaseInstance();
        ActiveSkillViewHolder::ReleaseInstance();
        PassiveSkillHolder::ReleaseInstance();
        PassiveSkillViewHolder::ReleaseInstance();
        InitClientDirectories();
    }

    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    void Write(const char* pcName, const TableWriter& kWriter) {
        ASSERT_TRUE(kWriter.Write(m_kFolder.PathOf(std::string("ResSystem/") + pcName)));
    }

    void WriteActive(const std::vector<ActiveRow>& kRows) {
        TableWriter kWriter(ActiveSkillHolder::kVersion);
        for (const ActiveRow& kRow : kRows) {
            // The buffer has full length and starts as zeros, so fields a row does not set read as
            // 0.
            std::vector<std::uint8_t> kData(kActiveRecordSize, 0);
            // The id is stored low byte first: 300 is 0x012C and gives the bytes 2C 01.
            kData[0] = static_cast<std::uint8_t>(kRow.usId);
            kData[1] = static_cast<std::uint8_t>(kRow.usId >> 8);
            // A name of 32 characters fills its field with no terminating zero, which the family
            // test relies on; a longer one is cut.
            std::copy_n(kRow.kName.begin(), std::min(kRow.kName.size(), std::size_t{32}),
                        kData.begin() + kActiveSkillNameOffset);
            kData[kActiveSkillFlagOffset] = kRow.ucFlag;
            auto PutU32 = [&kData](std::size_t uiOffset, std::uint32_t uiValue) {
                for (int i = 0; i < 4; i++) {
                    kData[uiOffset + static_cast<std::size_t>(i)] =
                        static_cast<std::uint8_t>(uiValue >> (8 * i));
                }
            };
            PutU32(kActiveSkillCooldownOffset, kRow.uiCooldown);
            // Level 1 lies at the start of the reductions and each further level 4 bytes on. The
            // record has room for ten.
            for (std::size_t i = 0; i < kRow.kReductions.size(); i++) {
                PutU32(kActiveSkillCooldownReductionOffset + 4 * i, kRow.kReductions[i]);
            }
            // Passing uiSize instead of the buffer length is what makes short records.
            kWriter.AddRecordBytes(kData.data(), kRow.uiSize);
        }
        Write("ActiveSkill.brn", kWriter);
    }

    // The three other tables, one record each; the view named so.
    void WriteOthers(const char* pcViewName = "FireBall", std::uint16_t usViewId = 1) {
        TableWriter kView(ActiveSkillViewHolder::kVersion);
        TableRecord kViewRecord;
        kViewRecord.U16(usViewId).Text(pcViewName, kActiveSkillViewNameSize).U32(3);
        kViewRecord.Text("Icon", 32).U32(255).U32(255).U32(255);
        kView.AddRecord(kViewRecord);
        Write("ActiveSkillView.brn", kView);
        TableWriter kPassive(PassiveSkillHolder::kVersion);
        // Id 9 appears twice and out of order, so a lookup test can tell the first match from a
        // later one.
        for (const std::uint16_t usId : {std::uint16_t{9}, std::uint16_t{4}, std::uint16_t{9}}) {
            TableRecord kRecord;
            kRecord.U16(usId).Text("PowerofLove01", 32);
            kPassive.AddRecord(kRecord);
        }
        Write("PassiveSkill.brn", kPassive);
        TableWriter kPassiveView(PassiveSkillViewHolder::kVersion);
        TableRecord kRecord;
        kRecord.U16(4).Zeros(32).U32(1).Text("Icon", 32).U32(0).U32(0).U32(0);
        kPassiveView.AddRecord(kRecord);
        Write("PassiveSkillView.brn", kPassiveView);
    }

    TempFolder m_kFolder;
    LearnedActiveSkillSource m_pfnPrevious = nullptr;
};

} // namespace

// The id array reaches to the highest id, 7, so it has 8 places, and those without a record answer
// null. "Slash01" is in the table twice; the record of id 3 comes first and keeps the name.
TEST_F(SkillTablesTest, IdsLeaveHolesAndTheNameIndexKeepsTheFirstOfAName) {
    WriteActive({{3, "Slash01"}, {7, "Slash01"}, {5, "Stab01"}});
    WriteOthers();
    ASSERT_TRUE(LoadSkillTables());
    EXPECT_EQ(ActiveSkillHolder::Instance()->GetIdArraySize(), 8u);
    // Id 8 is the first beyond the array and 0xFFFF lies far beyond it; the others are unused
    // places inside.
    for (const int iHole : {0, 1, 2, 4, 6, 8, 0xFFFF}) {
        const auto usHole = static_cast<std::uint16_t>(iHole);
        EXPECT_EQ(GetActiveSkillInfo(usHole), nullptr) << usHole;
    }
    EXPECT_EQ(FindActiveSkillByName("Slash01"), GetActiveSkillInfo(3));
    EXPECT_EQ(FindActiveSkillByName("Stab01"), GetActiveSkillInfo(5));
    EXPECT_EQ(FindActiveSkillByName("slash01"), nullptr);
    EXPECT_EQ(FindActiveSkillByName(nullptr), nullptr);
    // The passive lookup walks the table: the first record of an id.
    EXPECT_EQ(FindPassiveSkillInfo(9), PassiveSkillHolder::Instance()->GetTable().GetRecord(0));
    EXPECT_EQ(FindPassiveSkillInfo(5), nullptr);
    EXPECT_NE(FindActiveSkillViewByName("FireBall"), nullptr);
    // The whole name has to match, not just its beginning.
    EXPECT_EQ(FindActiveSkillViewByName("Fire"), nullptr);
}

// The tables are read in the order ActiveSkill, ActiveSkillView, PassiveSkill, PassiveSkillView.
// Each case breaks one of them and checks that the holder of the next was not created, then
// restores the file for the following case.
TEST_F(SkillTablesTest, LoadingStopsSilentlyAtTheFirstTableThatFails) {
    WriteActive({{1, "Slash01"}});
    WriteOthers();
    struct Case {
        const char* pcBreak; // the table made to fail
        bool bEmpty;         // without records instead of missing
        TableId eFirstNotRead;
    };
    const Case akCases[] = {
        {"ActiveSkill.brn", false, TableId::ActiveSkillView},
        {"ActiveSkillView.brn", true, TableId::PassiveSkill},
        {"PassiveSkill.brn", false, TableId::PassiveSkillView},
    };
    for (const Case& kCase : akCases) {
        const std::string kPath = m_kFolder.PathOf(std::string("ResSystem/") + kCase.pcBreak);
        std::string kSaved;
        ASSERT_TRUE(m_kFolder.ReadFile(std::string("ResSystem/") + kCase.pcBreak, kSaved));
        if (kCase.bEmpty) {
            // The version is right but there are no records, and that alone makes the load fail.
            ASSERT_TRUE(TableWriter(ActiveSkillViewHolder::kVersion).Write(kPath));
        } else {
            std::filesystem::remove(kPath);
        }
        EXPECT_FALSE(LoadSkillTables()) << kCase.pcBreak;
        EXPECT_EQ(GetDataTableHolderInfo(kCase.eFirstNotRead).instance(), nullptr) << kCase.pcBreak;
        ASSERT_TRUE(m_kFolder.WriteFile(std::string("ResSystem/") + kCase.pcBreak, kSaved));
        // Holders filled before the failure are released, so the null check of the next case
        // speaks for its own load.
        for (const DataTableHolderInfo& kInfo : GetDataTableHolders()) {
            kInfo.releaseInstance();
        }
    }
    // Another version of the last table.
    TableWriter kOther(PassiveSkillViewHolder::kVersion + 1);
    // With a record present, the table is not refused for being empty.
    kOther.AddRecordBytes("\x01\x00", 2);
    Write("PassiveSkillView.brn", kOther);
    EXPECT_FALSE(LoadSkillTables());
    WriteOthers();
    EXPECT_TRUE(LoadSkillTables());
}

// The two digits at the end of a name are its level. For 101, "Slash02" leads to "Slash01" at id
// 100, and the run goes on through 101 and 102 until 103 has another name. The count is one more
// than the levels found, so 4 here. Id 500 gets 2: 501 is missing, so "Cut03" at 502 is not
// reached.
TEST_F(SkillTablesTest, AFamilyRunsOverConsecutiveIdsNamedByLevel) {
    WriteActive({{100, "Slash01"},
                 {101, "Slash02"},
                 {102, "Slash03"},
                 {103, "Stab01"},
                 {200, "Lonely05"},
                 {300, std::string(32, 'L')},
                 {400, "Herbing"},
                 {500, "Cut01"},
                 {502, "Cut03"}});
    WriteOthers();
    ASSERT_TRUE(LoadSkillTables());
    struct Case {
        std::uint16_t usId;
        std::uint16_t usFirst;
        std::uint32_t uiCount; // 77 when left unchanged
    };
    const Case akCases[] = {
        {101, 100, 4},     {100, 100, 4},    {103, 103, 2},
        {500, 500, 2},     {999, 0xFFFF, 1}, // no record
        {300, 0xFFFF, 77},                   // a name of 32 characters
        {200, 0xFFFF, 77},                   // no "Lonely01"
        {400, 0xFFFF, 77},                   // "Herbi" + "01" does not exist
    };
    for (const Case& kCase : akCases) {
        // 77 is a marker. An id without a record sets the count to 1, while a name that leads to
        // no family leaves it alone.
        std::uint32_t uiCount = 77;
        EXPECT_EQ(GetSkillFamily(kCase.usId, uiCount), kCase.usFirst) << kCase.usId;
        EXPECT_EQ(uiCount, kCase.uiCount) << kCase.usId;
    }
}

// The sum starts at the first level of the family, whichever member is asked for, and adds the
// learned powers level by level until one is not learned.
TEST_F(SkillTablesTest, PowerSumsStopAtTheFirstUnlearnedLevel) {
    WriteActive({{100, "Slash01"}, {101, "Slash02"}, {102, "Slash03"}, {20100, "Craft01"}});
    WriteOthers();
    ASSERT_TRUE(LoadSkillTables());
    Learned()[100] = {100, {1, 2, 3, 4}};
    Learned()[102] = {102, {10, 10, 10, 10}};
    Learned()[20100] = {20100, {1, 1, 1, 1}};
    // Skill 102 is learned, yet the gap at 101 ends the sum after 100.
    EXPECT_EQ(SumFamilyPower(102), (SkillPower{1, 2, 3, 4})) << "level 02 is not learned";
    Learned()[101] = {101, {250, 0, 0, 1}};
    // The first power is 1 + 250 + 10 = 261, which wraps to 5 in eight bits. The others are 2 + 0
    // + 10 = 12, 3 + 0 + 10 = 13 and 4 + 1 + 10 = 15.
    EXPECT_EQ(SumFamilyPower(100), (SkillPower{5, 12, 13, 15})) << "eight-bit sums";
    // This skill has a record and is learned, but its id lies above 20000.
    EXPECT_EQ(SumFamilyPower(20100), (SkillPower{0, 0, 0, 0})) << "production entries";
    EXPECT_EQ(SumFamilyPower(999), (SkillPower{0, 0, 0, 0}));
    // The map still holds its entries; without a source they are not seen. TearDown puts the
    // earlier source back.
    SetLearnedActiveSkillSource(nullptr);
    EXPECT_EQ(SumFamilyPower(100), (SkillPower{0, 0, 0, 0})) << "nothing learned";
}

TEST_F(SkillTablesTest, CooldownsShrinkByTheFamilysCategoryFourLevel) {
    // Rows 120 and 130 differ by one byte: the first ends right after its cooldown, the second one
    // byte before the end of it.
    WriteActive({{100, "Bolt01", 12000, {1000, 3000}},
                 {101, "Bolt02", 12000, {1000, 3000}},
                 {110, "Rush01", 500, {800}},
                 {120, "Dash01", 4000, {}, 0, kActiveSkillCooldownOffset + 4},
                 {130, "Trip01", 4000, {}, 0, kActiveSkillCooldownOffset + 3}});
    WriteOthers();
    ASSERT_TRUE(LoadSkillTables());
    EXPECT_EQ(GetSkillCooldownMs(101), 12000u) << "nothing learned";
    Learned()[100] = {100, {0, 0, 0, 1}};
    Learned()[101] = {101, {0, 0, 0, 1}};
    // The fourth powers of both learned levels add up to 1 + 1 = 2, which selects the second
    // reduction: 12000 - 3000 = 9000.
    EXPECT_EQ(GetSkillCooldownMs(101), 9000u) << "level 2, less 3000 ms";
    Learned()[110] = {110, {0, 0, 0, 1}};
    // 500 - 800 would wrap to a huge unsigned value without the stop at 0.
    EXPECT_EQ(GetSkillCooldownMs(110), 0u) << "a reduction beyond the cooldown stops at 0";
    Learned()[120] = {120, {0, 0, 0, 1}};
    // The cooldown of 4000 is readable here, but a learned level whose reduction lies outside the
    // record makes the result 0, not the full cooldown.
    EXPECT_EQ(GetSkillCooldownMs(120), 0u) << "the record ends before its reduction";
    EXPECT_EQ(GetSkillCooldownMs(130), 0u) << "the record ends inside its cooldown";
    EXPECT_EQ(GetSkillCooldownMs(999), 0u);
}

TEST_F(SkillTablesTest, FlagsAndTheMiniRoomSkillAreReadInsideTheirRecords) {
    // Row 3 sets the flag to 1, but the record is cut just before that byte, so the value is not
    // in the file.
    WriteActive({{1, "Sit01", 0, {}, 1},
                 {2, "Stand01", 0, {}, 0},
                 {3, "Jump01", 0, {}, 1, kActiveSkillFlagOffset}});
    WriteOthers();
    ASSERT_TRUE(LoadSkillTables());
    EXPECT_TRUE(IsActiveSkillFlagged(1));
    EXPECT_FALSE(IsActiveSkillFlagged(2));
    EXPECT_FALSE(IsActiveSkillFlagged(3)) << "the record ends before the flag";
    EXPECT_FALSE(IsActiveSkillFlagged(4));
    // Id 1 does have a view record, under the name "FireBall", so having a record is not enough.
    for (const int iId : {0, 1, 7, 0xFFFF}) {
        const auto usId = static_cast<std::uint16_t>(iId);
        EXPECT_FALSE(IsMiniRoomSkill(usId)) << "no record named MiniRoomSkill";
    }
    // The view table is written anew with the special name on id 7, and a second load in the same
    // test picks it up.
    WriteOthers(kMiniRoomSkillName, 7);
    ASSERT_TRUE(LoadSkillTables());
    EXPECT_TRUE(IsMiniRoomSkill(7));
    EXPECT_FALSE(IsMiniRoomSkill(1));
}

TEST_F(SkillTablesTest, ShortRecordsHaveNoNameAndReloadingDropsTheOldNames) {
    // The seven letters of "Short01" are all in the record. It still has no name, because the name
    // field must be there in full and lacks its last byte.
    WriteActive({{1, "Short01", 0, {}, 0, kActiveSkillNameOffset + kActiveSkillNameSize - 1},
                 {2, "Long01"}});
    WriteOthers();
    ASSERT_TRUE(LoadSkillTables());
    EXPECT_EQ(FindActiveSkillByName("Short01"), nullptr);
    std::uint32_t uiCount = 0;
    EXPECT_EQ(GetSkillFamily(1, uiCount), kNoSkillId);
    EXPECT_EQ(uiCount, 1u) << "a record without its name counts as absent";
    ASSERT_NE(FindActiveSkillByName("Long01"), nullptr);

    std::filesystem::remove(m_kFolder.PathOf("ResSystem/ActiveSkill.brn"));
    EXPECT_FALSE(LoadSkillTables());
    // The failed load must also clear the name index, or it would go on answering with a record of
    // the table loaded before.
    EXPECT_EQ(FindActiveSkillByName("Long01"), nullptr);
}

// The start-up code calls the load through a hook, which reports false when none is set. Setting a
// hook returns the one it replaces; this is used to restore the earlier hook and to check which
// was installed.
TEST_F(SkillTablesTest, TheStartUpLoadRunsTheSkillTableStep) {
    const SkillTablesHook pfnBefore = SetSkillTablesHook(nullptr);
    EXPECT_FALSE(RunLoadSkillTables()) << "no step installed";
    SetSkillTablesHook(LoadSkillTables);
    WriteActive({{1, "Slash01"}});
    WriteOthers();
    EXPECT_TRUE(RunLoadSkillTables());
    EXPECT_EQ(SetSkillTablesHook(pfnBefore), &LoadSkillTables);
}

// With 12 skills in fives, the families start at ids 1, 6 and 11, and the last has just 11 and 12.
// The counts are again one above the number of levels: 5 + 1 = 6 and 2 + 1 = 3.
TEST_F(SkillTablesTest, TheSampleSkillsComeInFamiliesOfFiveLevels) {
    std::string kError;
    ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 12, kError)) << kError;
    ASSERT_TRUE(LoadSkillTables());
    std::uint32_t uiCount = 0;
    EXPECT_EQ(GetSkillFamily(8, uiCount), 6u) << "ids 6 to 10 are family 1";
    EXPECT_EQ(uiCount, 6u);
    EXPECT_EQ(GetSkillFamily(12, uiCount), 11u);
    EXPECT_EQ(uiCount, 3u) << "the last family has two levels";
    EXPECT_EQ(FindActiveSkillByName("Skill102"), GetActiveSkillInfo(7));
    EXPECT_EQ(FindActiveSkillViewByName("Skill102"),
              ActiveSkillViewHolder::Instance()->FindById(7));
    EXPECT_TRUE(IsActiveSkillFlagged(1));
    EXPECT_FALSE(IsActiveSkillFlagged(2));
    Learned()[6] = {6, {0, 0, 0, 1}};
    Learned()[7] = {7, {0, 0, 0, 2}};
    // The learned fourth powers 1 and 2 add up to level 3, so the cooldown of 2000 ms drops to
    // 1850.
    EXPECT_EQ(GetSkillCooldownMs(7), 2000u - 150u) << "level 3 of category 4 takes 150 ms";
    EXPECT_NE(FindPassiveSkillInfo(3), nullptr);
    EXPECT_NE(PassiveSkillViewHolder::Instance()->FindById(12), nullptr);
}
