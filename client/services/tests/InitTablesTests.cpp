/*
 * Runs the start-up table load against sample files in a temporary folder and checks which tables
 * get read, in what order, and which text is shown when one fails. The owner and the three hooks
 * are scripted and write to one shared log, so its contents show how hook calls, progress steps
 * and error boxes follow each other. What the log does not show is read from the holders, whose
 * instance is null while their table is not loaded. Log and holders outlive a single load, so a
 * test that loads more than once calls Forget in between.
 */
#include "client/services/InitTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/LevelTables.h"
#include "client/services/StartupTableHooks.h"
#include "client/services/StartupTableOwner.h"
#include "client/services/StartupTables.h"
#include "client/services/WordFilters.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

// Everything the load did that a test looks at, in order: "40 %", "box: <text>", "index
// (items loaded, views not)", "skills", "actions".
std::vector<std::string>& Log() {
    static std::vector<std::string> s_log;
    return s_log;
}

// ScriptedActions returns this; a test sets it to false to make that step fail, and SetUp puts it
// back to true for the next test.
bool g_bActionsAnswer = true;

// Looks at the holders at the moment of the call, so the logged text itself tells where in the
// load the hook ran: "index (items loaded)" can only come from between the two item tables.
void ScriptedItemIndex() {
    Log().push_back(std::string("index") +
                    (ItemInfoHolder::Instance() != nullptr ? " (items loaded" : " (no items") +
                    (ItemViewInfoHolder::Instance() != nullptr ? ", views loaded)" : ")"));
}

bool ScriptedSkills() {
    Log().push_back("skills");
    // Really loads the one table and hands back its result, so removing ActiveSkill.brn is enough
    // to make this step fail.
    return ActiveSkillHolder::Load(JoinPath(GetDataDir(), ActiveSkillHolder::kFileName));
}

bool ScriptedActions() {
    Log().push_back("actions");
    return g_bActionsAnswer;
}

class ScriptedOwner : public StartupTableOwner {
public:
    void DrawLoadingProgress(const char* pcLoadingPicture, const char* pcProgressBar,
                             std::uint32_t uiPercent) override {
        // The load must pass on the owner's own two picture names; other texts fail the test here
        // rather than in the log.
        EXPECT_STREQ(pcLoadingPicture, GetLoadingPicture());
        EXPECT_STREQ(pcProgressBar, GetProgressBarPicture());
        Log().push_back(std::to_string(uiPercent) + " %");
    }
    const char* GetLoadingPicture() const override { return "Menu\\loading\\NowLoading.TGA"; }
    const char* GetProgressBarPicture() const override { return "Menu\\loading\\ProgressBar.tga"; }
    void ShowStartupError(const char* pcText) override {
        Log().push_back(std::string("box: ") + pcText);
    }
};

class InitTablesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 4, kError)) << kError;
        // The client directories are set from a path inside the temporary folder, so the load
        // reads the sample files and a test can delete or replace them.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        // The hooks are process-wide; the previous ones are kept here and put back in TearDown.
        m_pfnIndex = SetItemNameIndexHook(&ScriptedItemIndex);
        m_pfnSkills = SetSkillTablesHook(&ScriptedSkills);
        m_pfnActions = SetPlayerActionFilesHook(&ScriptedActions);
        g_bActionsAnswer = true;
        Log().clear();
    }
    void TearDown() override {
        SetItemNameIndexHook(m_pfnIndex);
        SetSkillTablesHook(m_pfnSkills);
        SetPlayerActionFilesHook(m_pfnActions);
        Forget();
        InitClientDirectories();
    }

    // Drops every table and the log, as before a first run.
    static void Forget() {
        // Without this, tables from an earlier run would still have instances, and the checks that
        // a later table was not read would fail.
        ReleaseAllDataTableHolders();
        ResetWordFilters();
        Log().clear();
    }

    std::string Data(const std::string& kName) const { return "ResSystem/" + kName; }

    TempFolder m_kFolder;
    ScriptedOwner m_kOwner;
    ItemNameIndexHook m_pfnIndex = nullptr;
    SkillTablesHook m_pfnSkills = nullptr;
    PlayerActionFilesHook m_pfnActions = nullptr;
};

// The holder of a start-up row; null for the two title tables, which have none.
DataTableHolder* HolderOfRow(int iRow) {
    // A holder whose table is not loaded gives null too, so null alone does not tell the two cases
    // apart; IsHolderRow does.
    for (const DataTableHolderInfo& kInfo : GetDataTableHolders()) {
        if (kInfo.facts->startupRow == iRow) {
            return kInfo.instance();
        }
    }
    return nullptr;
}

bool IsHolderRow(int iRow) {
    for (const DataTableHolderInfo& kInfo : GetDataTableHolders()) {
        if (kInfo.facts->startupRow == iRow) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(InitTablesTest, TheSampleDataLoadsWithProgressFortyFiftyAndSixty) {
    EXPECT_TRUE(InitTables(m_kOwner));
    const std::vector<std::string> kExpected = {
        "index (items loaded)", "skills", "40 %", "actions", "50 %", "60 %",
    };
    EXPECT_EQ(Log(), kExpected);
    // Rows count from 1 up to and including kStartupTableCount. Rows without a holder are skipped,
    // as their null would say nothing; the title tables are checked by record count below.
    for (int iRow = 1; iRow <= kStartupTableCount; iRow++) {
        if (IsHolderRow(iRow)) {
            EXPECT_NE(HolderOfRow(iRow), nullptr) << iRow;
        }
    }
    EXPECT_GT(GetWeaponTitleTable().GetRecordCount(), 0u);
    EXPECT_EQ(GetCharacterTitleTable().GetRecordCount(), 4u);
    EXPECT_EQ(SlanderFilterHolder::Instance(), nullptr) << "checked and released again";
}

TEST_F(InitTablesTest, AMissingTableStopsWithItsTextAndTheNextIsNotRead) {
    const auto kSteps = GetStartupTableSteps();
    for (const StartupTableStep& kStep : kSteps) {
        // Each round takes one file away, loads, and puts the same bytes back, so exactly one
        // table is missing per run.
        std::string kSaved;
        ASSERT_TRUE(m_kFolder.ReadFile(Data(kStep.fileName), kSaved));
        std::filesystem::remove(m_kFolder.PathOf(Data(kStep.fileName)));
        EXPECT_FALSE(InitTables(m_kOwner)) << kStep.fileName;
        ASSERT_FALSE(Log().empty());
        EXPECT_EQ(Log().back(), std::string("box: ") + kStep.failureText);
        // One box in the whole log means the load ended at the first failure and did not go on to
        // report others.
        EXPECT_EQ(std::count_if(Log().begin(), Log().end(),
                                [](const std::string& k) { return k.starts_with("box"); }),
                  1);
        // For a title table's row this holds in any case, since HolderOfRow gives null there.
        for (int iLater = kStep.row + 1; iLater <= kStartupTableCount; iLater++) {
            EXPECT_EQ(HolderOfRow(iLater), nullptr) << kStep.fileName << " then " << iLater;
        }
        // Row 1 has nothing before it, and a title table has no holder to ask.
        if (kStep.row > 1 && IsHolderRow(kStep.row - 1)) {
            EXPECT_NE(HolderOfRow(kStep.row - 1), nullptr) << "the tables before stay loaded";
        }
        // The file has to be back before the next round, or that load could stop at this table
        // instead of the one under test.
        ASSERT_TRUE(m_kFolder.WriteFile(Data(kStep.fileName), kSaved));
        Forget();
    }
}

TEST_F(InitTablesTest, ScriptMsgMissingStopsBeforeAttendReward) {
    std::filesystem::remove(m_kFolder.PathOf(Data("ScriptMsg.brn")));
    EXPECT_FALSE(InitTables(m_kOwner));
    EXPECT_EQ(Log().back(), "box: ScriptMsg.brn InitError!!");
    // The two holders enclose the failing step: CollectCardTitle is loaded before ScriptMsg,
    // AttendReward would come after it.
    EXPECT_EQ(AttendRewardHolder::Instance(), nullptr);
    EXPECT_NE(CollectCardTitleHolder::Instance(), nullptr);
}

TEST_F(InitTablesTest, WrongVersionsAndColourCountsShowTheirTexts) {
    struct Case {
        const char* pcFile;
        TableWriter kTable;
        const char* pcText;
        std::vector<std::string> kLog; // what precedes the box
    };
    // One above the version the holder expects, so the table is refused for its version although
    // the file can be read.
    TableWriter kEmotion(MHEmotionHolder::kVersion + 1);
    kEmotion.AddRecordBytes("x", 1);
    TableWriter kColours(ColorInfoHolder::kVersion);
    // The version is the expected one here, so it is the 55 records that get the table refused.
    for (std::uint32_t i = 0; i < 55; i++) {
        TableRecord kRecord;
        kRecord.U8(static_cast<std::uint8_t>(i)).U32(0xFF000000u);
        kColours.AddRecord(kRecord);
    }
    // Both tables are checked after the last progress step, so the full log of a good run stands
    // before the box.
    const std::vector<std::string> kAll = {
        "index (items loaded)", "skills", "40 %", "actions", "50 %", "60 %"};
    const Case akCases[] = {
        {"MHEmotion.brn", kEmotion, "MHEmotion.brn!!", kAll},
        {"ColorInfo.brn", kColours, "ColorInfo.brn InitError!!", kAll},
    };
    for (const Case& kCase : akCases) {
        std::string kSaved;
        ASSERT_TRUE(m_kFolder.ReadFile(Data(kCase.pcFile), kSaved));
        ASSERT_TRUE(kCase.kTable.Write(m_kFolder.PathOf(Data(kCase.pcFile))));
        EXPECT_FALSE(InitTables(m_kOwner));
        std::vector<std::string> kExpected = kCase.kLog;
        kExpected.push_back(std::string("box: ") + kCase.pcText);
        EXPECT_EQ(Log(), kExpected);
        ASSERT_TRUE(m_kFolder.WriteFile(Data(kCase.pcFile), kSaved));
        Forget();
    }
}

TEST_F(InitTablesTest, TheItemNameIndexIsBuiltBeforeAMissingItemViewInfo) {
    std::filesystem::remove(m_kFolder.PathOf(Data("ItemViewInfo.brn")));
    EXPECT_FALSE(InitTables(m_kOwner));
    const std::vector<std::string> kExpected = {"index (items loaded)",
                                                "box: ItemViewInfo.brn InitError!!"};
    EXPECT_EQ(Log(), kExpected);
}

TEST_F(InitTablesTest, SkillTablesAndActionFilesFailSilently) {
    std::filesystem::remove(m_kFolder.PathOf(Data("ActiveSkill.brn")));
    EXPECT_FALSE(InitTables(m_kOwner));
    // No box follows "skills": a failing hook ends the load without any text, unlike a missing
    // table file.
    EXPECT_EQ(Log(), (std::vector<std::string>{"index (items loaded)", "skills"}));
    EXPECT_EQ(ActionViewInfoHolder::Instance(), nullptr);
    EXPECT_NE(UpgradeInfoHolder::Instance(), nullptr);
    Forget();

    std::string kError;
    // Writes the whole sample set again, which brings back the ActiveSkill.brn removed above, so
    // that only the actions step fails now.
    ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 4, kError)) << kError;
    g_bActionsAnswer = false;
    EXPECT_FALSE(InitTables(m_kOwner));
    // "40 %" is drawn before the action files are asked for, and "50 %" only after they succeed.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"index (items loaded)", "skills", "40 %", "actions"}));
    EXPECT_EQ(KingdomQuestDescHolder::Instance(), nullptr);
    Forget();

    // Without the steps of the subsystems above, the skill tables cannot load.
    SetItemNameIndexHook(nullptr);
    SetSkillTablesHook(nullptr);
    SetPlayerActionFilesHook(nullptr);
    // With no hooks set the load gets as far as with failing skill tables: UpgradeInfo is there,
    // ActionViewInfo is not, and nothing is logged.
    EXPECT_FALSE(InitTables(m_kOwner));
    EXPECT_TRUE(Log().empty());
    EXPECT_NE(UpgradeInfoHolder::Instance(), nullptr);
    EXPECT_EQ(ActionViewInfoHolder::Instance(), nullptr);
}

TEST_F(InitTablesTest, AMissingSlanderFilterStopsAfterTheChargedEffects) {
    std::filesystem::remove(m_kFolder.PathOf(Data("SlanderFilter.brn")));
    EXPECT_FALSE(InitTables(m_kOwner));
    // The text names the filter in its own way, not by the file name as for ScriptMsg or
    // ItemViewInfo.
    EXPECT_EQ(Log().back(), "box: FilterSlander InitError!!");
    EXPECT_NE(ChargedEffectHolder::Instance(), nullptr);
    EXPECT_EQ(MiniHouseFurnitureHolder::Instance(), nullptr);
}
