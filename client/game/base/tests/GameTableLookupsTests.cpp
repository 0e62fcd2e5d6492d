// The data-table lookups of the in-game code over the sample tables, and over small tables made
// here where a case needs rows the sample does not have.

#include "client/game/base/GameTableLookups.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/services/DataTableHolders.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleMiniHouse.h"
#include "tools/sampledata/SampleMounts.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// The row count asked of the sample builder. A sample can hold more rows than this: the colour
// table below has a row 53.
constexpr std::uint32_t kSampleRows = 50;

// The tables go through real files: each is written into the fixture's own temporary folder and
// loaded by its holder, so the lookups read what the loader made of it.
class GameLookupTest : public testing::Test {
protected:
    // The holders are shared by all tests. A table left loaded would break the checks that expect
    // a lookup to answer null without its table.
    void TearDown() override { ReleaseAllDataTableHolders(); }

    // LoadSample
    //   The sample table of the holder, loaded into it.
    void LoadSample(TableId eId) {
        const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
        const std::string kPath = m_kFolder.PathOf(kInfo.facts->fileName);
        // A failed ASSERT leaves only this helper, not the test that called it, so later checks in
        // the test may fail as a consequence.
        ASSERT_TRUE(BuildSampleTable(eId, kSampleRows).Write(kPath));
        ASSERT_TRUE(kInfo.load(kPath.c_str())) << kInfo.facts->fileName;
    }

    // LoadRows
    //   A table of the given records (each its own bytes) loaded into the holder.
    void LoadRows(TableId eId, const std::vector<TableRecord>& kRows) {
        const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
        TableWriter kWriter(kInfo.facts->version);
        for (const TableRecord& kRow : kRows) {
            // The position in the list becomes the row index that Row takes.
            ASSERT_TRUE(kWriter.AddRecord(kRow));
        }
        const std::string kPath = m_kFolder.PathOf(kInfo.facts->fileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        // Loading again replaces the table the holder had, so a test can load a sample first and
        // its own rows afterwards.
        ASSERT_TRUE(kInfo.load(kPath.c_str())) << kInfo.facts->fileName;
    }

    // Row
    //   Row index of the holder's table.
    static const std::uint8_t* Row(TableId eId, std::uint32_t uiIndex) {
        // The table must be loaded, as the instance is used without a check. Tests compare the
        // pointer itself with a lookup's answer, which proves the very row and not just equal
        // bytes.
        return GetDataTableHolderInfo(eId).instance()->GetTable().GetRecord(uiIndex);
    }

    // For tables with an id index only, and only while they are loaded.
    static std::uint16_t LargestId(TableId eId) {
        return GetDataTableHolderInfo(eId).indexed()->GetLargestId();
    }

    TempFolder m_kFolder;
};

// Each table is loaded once, inside the loop, so the first lookup of every round still meets a
// holder without its table.
TEST_F(GameLookupTest, IdLookupsUseTheLow16BitsAndStopAtTheLargestId) {
    struct Table {
        TableId eId;
        const std::uint8_t* (*pfnLookup)(std::uint32_t);
    };
    const Table akTables[] = {
        {TableId::ItemInfo, &GetItemInfo},
        {TableId::MobInfo, &GetMobInfo},
        {TableId::AbState, &GetAbStateInfo},
        {TableId::AbStateView, &GetAbStateViewInfo},
        {TableId::ActiveSkill, &GetActiveSkillInfo},
        {TableId::MapInfo, &GetMapInfoRecord},
        {TableId::ActionViewInfo, &GetActionViewInfo},
    };
    for (const Table& kTable : akTables) {
        const char* pcFile = GetTableFacts(kTable.eId).fileName;
        SCOPED_TRACE(pcFile);
        EXPECT_EQ(kTable.pfnLookup(5), nullptr) << "not loaded";
        LoadSample(kTable.eId);
        // Bound only after LoadSample, since there is no holder to refer to before that.
        const IndexedDataTableHolder& kHolder = *GetDataTableHolderInfo(kTable.eId).indexed();
        const std::uint16_t usLargest = LargestId(kTable.eId);

        ASSERT_NE(kTable.pfnLookup(5), nullptr);
        EXPECT_EQ(kTable.pfnLookup(5), kHolder.FindById(5));
        // If the upper half took part, 0x10005 would lie beyond the index instead of naming the
        // same row as 5.
        EXPECT_EQ(kTable.pfnLookup(0x10005), kTable.pfnLookup(5)) << "0x10005 is id 5";
        EXPECT_EQ(kTable.pfnLookup(usLargest), kHolder.FindById(usLargest));
        EXPECT_NE(kTable.pfnLookup(usLargest), nullptr);
        // The sum is made in 32 bits, so even a largest id of 65535 would not wrap round in the
        // addition.
        EXPECT_EQ(kTable.pfnLookup(usLargest + 1u), nullptr) << "the largest id + 1";
        EXPECT_EQ(kTable.pfnLookup(65535), nullptr);
        // The low 16 bits are 65535, so this is refused for the same reason as the id before it.
        EXPECT_EQ(kTable.pfnLookup(0xFFFFFFFFu), nullptr);
    }

    // The sample items leave a gap below the fixed items' ids: inside the range, without rows.
    EXPECT_EQ(GetItemInfo(100), nullptr);
    // Shows that the null above comes from the gap and not from the check against the largest id.
    EXPECT_LT(100, LargestId(TableId::ItemInfo));
}

TEST_F(GameLookupTest, SearchesAnswerTheFirstMatchingRowOrNull) {
    LoadSample(TableId::MobViewInfo);
    LoadSample(TableId::DamageEffect);
    LoadSample(TableId::CollectCard);
    LoadSample(TableId::CollectCardView);
    LoadSample(TableId::ScriptMsg);
    LoadSample(TableId::SubAbState);
    LoadSample(TableId::Riding);
    LoadSample(TableId::PassiveSkill);
    LoadSample(TableId::MiniHouseFurniture);
    LoadSample(TableId::MiniHouse);
    LoadSample(TableId::Produce);

    struct Case {
        const char* pcName;
        // Wrapped in a function so that the search runs in the loop below, under the trace that
        // names its case.
        std::function<const std::uint8_t*()> kSearch;
        TableId eTable;
        int iRow; // -1: null
    };
    // Several samples count from 1, so mob view id 3 is row 2. "DamageEffect 2" stands in rows 2
    // and 3 with the kinds 0 and 1, so the kind decides between them. FindProduceById does not cut
    // its id to 16 bits: 65536 + 3 answers null, where a cut id would find row 2.
    const Case akCases[] = {
        {"mob view by id", [] { return FindMobViewInfo(3); }, TableId::MobViewInfo, 2},
        {"mob view 65535", [] { return FindMobViewInfo(65535); }, TableId::MobViewInfo, -1},
        {"damage effect of kind 0", [] { return FindDamageEffect("DamageEffect 2", 0); },
         TableId::DamageEffect, 2},
        {"damage effect: the name's first row is of another kind, the next one matches",
         [] { return FindDamageEffect("DamageEffect 2", 1); }, TableId::DamageEffect, 3},
        {"damage effect: no row of the kind", [] { return FindDamageEffect("DamageEffect 2", 2); },
         TableId::DamageEffect, -1},
        {"damage effect: empty name", [] { return FindDamageEffect("", 0); }, TableId::DamageEffect,
         -1},
        {"damage effect: null name", [] { return FindDamageEffect(nullptr, 0); },
         TableId::DamageEffect, -1},
        {"collect card by its whole name", [] { return FindCollectCard("CollectCard 4"); },
         TableId::CollectCard, 3},
        {"collect card: the start of a name never matches",
         [] { return FindCollectCard("CollectCard"); }, TableId::CollectCard, -1},
        {"collect card: a longer name never matches",
         [] { return FindCollectCard("CollectCard 4x"); }, TableId::CollectCard, -1},
        {"collect card: null", [] { return FindCollectCard(nullptr); }, TableId::CollectCard, -1},
        {"collect card view", [] { return FindCollectCardView(7); }, TableId::CollectCardView, 6},
        {"script message", [] { return FindScriptMsg("ScriptMsg 9"); }, TableId::ScriptMsg, 8},
        {"script message: null", [] { return FindScriptMsg(nullptr); }, TableId::ScriptMsg, -1},
        {"sub-state by name", [] { return FindSubAbStateByName("SubAbState 2"); },
         TableId::SubAbState, 1},
        {"sub-state: empty name", [] { return FindSubAbStateByName(""); }, TableId::SubAbState, -1},
        {"riding by name: the first row riding the model",
         [] { return FindRidingInfoByName(kSampleMountModel); }, TableId::Riding, 0},
        {"riding by name: the one row of the special mount",
         [] { return FindRidingInfoByName(kSampleSpecialMountModel); }, TableId::Riding,
         kSampleSpecialMountId - 1},
        {"riding by name: a name no row rides", [] { return FindRidingInfoByName("Horse 2"); },
         TableId::Riding, -1},
        {"riding: null name", [] { return FindRidingInfoByName(nullptr); }, TableId::Riding, -1},
        {"passive skill by id", [] { return FindPassiveSkillInfo(0xFFFF); }, TableId::PassiveSkill,
         -1},
        {"furniture by name", [] { return FindMiniHouseFurnitureByName("MiniHouseFurniture 3"); },
         TableId::MiniHouseFurniture, 2},
        {"furniture: null name", [] { return FindMiniHouseFurnitureByName(nullptr); },
         TableId::MiniHouseFurniture, -1},
        {"house by name", [] { return FindMiniHouseByName(kSampleHouses[1].indexName); },
         TableId::MiniHouse, 1},
        {"house: empty name", [] { return FindMiniHouseByName(""); }, TableId::MiniHouse, -1},
        {"house: null name", [] { return FindMiniHouseByName(nullptr); }, TableId::MiniHouse, -1},
        {"produce by id", [] { return FindProduceById(3); }, TableId::Produce, 2},
        {"produce: an id above 65534", [] { return FindProduceById(65536 + 3); }, TableId::Produce,
         -1},
        {"produce by name", [] { return FindProduceByName("Produce 4"); }, TableId::Produce, 3},
        {"produce: null name", [] { return FindProduceByName(nullptr); }, TableId::Produce, -1},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // The index is cast only when it is not negative; -1 would otherwise become a huge row
        // number.
        const std::uint8_t* pucExpected =
            kCase.iRow < 0 ? nullptr : Row(kCase.eTable, static_cast<std::uint32_t>(kCase.iRow));
        EXPECT_EQ(kCase.kSearch(), pucExpected);
        // Guards against an empty success: if the sample lacked the row, a failed search and a
        // missing row would both be null and compare equal.
        if (kCase.iRow >= 0) {
            EXPECT_NE(pucExpected, nullptr);
        }
    }
}

TEST_F(GameLookupTest, KeyFieldSearchesReadTheirOffsetsAndPassOverShortRows) {
    // Rows made here: each key sits at its table's offset; a short row ends before the field.
    auto KeyRow = [](std::uint16_t usId, std::size_t uiOffset, std::uint32_t uiKey) {
        TableRecord kRow;
        // The id takes 2 bytes and the zeros fill up to the field: for offset 34 that is 2 + 32,
        // the key in bytes 34 to 37 and 4 zeros after it. The offset must be at least 2, or the
        // unsigned subtraction wraps.
        kRow.U16(usId).Zeros(uiOffset - 2).U32(uiKey).Zeros(4);
        return kRow;
    };
    TableRecord kShort;
    // 10 bytes in all, so the row ends well before the key field at offset 34.
    kShort.U16(1).Zeros(8);
    // Two rows carry the key 77, so the answer must be row 1, the first that is long enough and
    // matches.
    LoadRows(TableId::AbState, {kShort, KeyRow(2, 34, 77), KeyRow(3, 34, 77)});
    LoadRows(TableId::ActionViewInfo, {KeyRow(1, 105, 1234)});
    TableRecord kEffect;
    // The low half is 0x22 and the upper half is 1. A search that compared only 16 bits would
    // wrongly find this row for the key 0x22.
    kEffect.U32(0x00010022).Zeros(10);
    TableRecord kAnnounce;
    // The low half alone is 9, which must not match either.
    kAnnounce.U32(0x00050009).Zeros(10);
    LoadRows(TableId::ActionEffectInfo, {kEffect});
    LoadRows(TableId::MobKillAnnounceText, {kAnnounce});

    EXPECT_EQ(FindAbStateByKey(77), Row(TableId::AbState, 1)) << "the short row is passed over";
    EXPECT_EQ(FindAbStateByKey(78), nullptr);
    EXPECT_EQ(FindActionViewInfoByKey(1234), Row(TableId::ActionViewInfo, 0));
    EXPECT_EQ(FindActionViewInfoByKey(1235), nullptr);
    // A u16 key against a u32 field: the upper half of the field takes part.
    EXPECT_EQ(FindActionEffectInfo(0x22), nullptr);
    EXPECT_EQ(FindMobKillAnnounceText(0x00050009), Row(TableId::MobKillAnnounceText, 0));
    EXPECT_EQ(FindMobKillAnnounceText(9), nullptr);

    // FindMobViewInfo refuses 65535 even when a row carries it.
    TableRecord kNone;
    kNone.U16(0xFFFF).Zeros(4);
    TableRecord kOne;
    kOne.U16(1).Zeros(4);
    // The row with 65535 comes first, so the search for 1 also has to walk past it.
    LoadRows(TableId::MobViewInfo, {kNone, kOne});
    EXPECT_EQ(FindMobViewInfo(65535), nullptr);
    EXPECT_EQ(FindMobViewInfo(1), Row(TableId::MobViewInfo, 1));

    // "ab" is not "abc", and a name is found past the longer one.
    TableRecord kAbc;
    // Stands first in the table, so a comparison by the length of "ab" alone would stop here.
    kAbc.U16(1).Text("abc", 32);
    TableRecord kAb;
    kAb.U16(2).Text("ab", 32);
    TableRecord kUnterminated;
    // A field of 2 bytes has no room for a terminator: the row is 4 bytes long and ends with the
    // name.
    kUnterminated.U16(3).Text("ab", 2);
    // Rows 1 and 2 both match "ab". The answer must be row 1, which shows that the row's end
    // closes a text as a terminator does.
    LoadRows(TableId::CollectCard, {kAbc, kUnterminated, kAb});
    EXPECT_EQ(FindCollectCard("ab"), Row(TableId::CollectCard, 1))
        << "a name that ends with its row";
    EXPECT_EQ(FindCollectCard("a"), nullptr);
}

// The grade option rows begin with their name; a row too short for any name is passed over.
TEST_F(GameLookupTest, GradeItemOptionsAreFoundByTheNameAtTheirStart) {
    // Left without any bytes, so even the name's first character lies beyond its end.
    TableRecord kShort;
    TableRecord kSword;
    // The name field fills the first 32 bytes, so the row is 32 + 2 + 30 = 64 bytes long.
    kSword.Text("Sword", 32).U16(10).Zeros(30);
    TableRecord kSwordToo;
    kSwordToo.Text("Sword", 32).U16(20).Zeros(30);
    TableRecord kShield;
    kShield.Text("Shield", 32).U16(5).Zeros(30);
    LoadRows(TableId::GradeItemOption, {kShort, kSword, kSwordToo, kShield});
    // Row 2 has the same name with another value behind it; the earlier row is the answer.
    EXPECT_EQ(FindGradeItemOption("Sword"), Row(TableId::GradeItemOption, 1));
    EXPECT_EQ(FindGradeItemOption("Shield"), Row(TableId::GradeItemOption, 3));
    // The start of a name is not a match, although every byte given agrees.
    EXPECT_EQ(FindGradeItemOption("Swo"), nullptr);
    EXPECT_EQ(FindGradeItemOption(""), nullptr);
    EXPECT_EQ(FindGradeItemOption(nullptr), nullptr);
}

TEST_F(GameLookupTest, ScriptMessageTextsAndColours) {
    // Without tables.
    NiColorRGBA kColor;
    GetColorInfo(kColor, 3);
    EXPECT_EQ(kColor, NiColorRGBA(1.0f, 0.0f, 1.0f, 1.0f)) << "magenta without the table";
    // A null key gives the empty text even without a table, while an unknown key gives null.
    // Callers can tell the two apart.
    EXPECT_STREQ(GetScriptMsgText(nullptr), "");
    EXPECT_EQ(GetScriptMsgText("ScriptMsg 1"), nullptr);

    LoadSample(TableId::ScriptMsg);
    LoadSample(TableId::ColorInfo);
    EXPECT_STREQ(GetScriptMsgText("ScriptMsg 3"), "Script message 3");
    EXPECT_STREQ(GetScriptMsgText(nullptr), "") << "empty, not null";
    EXPECT_EQ(GetScriptMsgText("No such key"), nullptr);

    struct ColorCase {
        std::uint32_t uiIndex;
        NiColorRGBA kExpected;
    };
    // The sample's rows follow (4i, 255 - 4i, 128): row 3 is (12, 243, 128) and row 53 is (212,
    // 43, 128). Row 53 is the last, so 54 is the first index that gives magenta, and the largest
    // index must not wrap back into the table.
    const ColorCase akColors[] = {
        {0, NiColorRGBA(0.0f, 1.0f, 128 / 255.0f, 1.0f)},
        {3, NiColorRGBA(12 / 255.0f, 243 / 255.0f, 128 / 255.0f, 1.0f)},
        {53, NiColorRGBA(212 / 255.0f, 43 / 255.0f, 128 / 255.0f, 1.0f)},
        {54, NiColorRGBA(1.0f, 0.0f, 1.0f, 1.0f)},
        {0xFFFFFFFFu, NiColorRGBA(1.0f, 0.0f, 1.0f, 1.0f)},
    };
    for (const ColorCase& kCase : akColors) {
        // The result is the caller's own object, not a copy. It is reused from case to case, so
        // magenta has to overwrite the colour found before.
        EXPECT_EQ(&GetColorInfo(kColor, kCase.uiIndex), &kColor);
        EXPECT_NEAR(kColor.r, kCase.kExpected.r, 1e-6f) << kCase.uiIndex;
        EXPECT_NEAR(kColor.g, kCase.kExpected.g, 1e-6f) << kCase.uiIndex;
        EXPECT_NEAR(kColor.b, kCase.kExpected.b, 1e-6f) << kCase.uiIndex;
        EXPECT_FLOAT_EQ(kColor.a, 1.0f) << kCase.uiIndex;
    }

    // A message cut off by its row's end is handed out empty, never unterminated.
    TableRecord kCut;
    // The message begins at 2 + 32 = 34 and its 15 characters fill the 15 bytes left, so the row
    // ends at byte 49 without a terminator.
    kCut.U16(1).Text("Cut", 32).Text("runs to the end", 15);
    // Takes the place of the sample loaded above, leaving this one row in the table.
    LoadRows(TableId::ScriptMsg, {kCut});
    EXPECT_STREQ(GetScriptMsgText("Cut"), "");
}

} // namespace

// The MiniHouse emotions: both the furniture and the action must match; the first match wins and
// a row too short for its action id is passed over.
TEST_F(GameLookupTest, MiniHouseEmotionsMatchFurnitureAndAction) {
    auto Emotion = [](std::uint16_t usFurniture, std::uint8_t ucAction, std::uint8_t ucPos) {
        TableRecord kRow;
        // A whole row is 4 bytes: the furniture id at 0, the action at 2 and the position at 3.
        kRow.U16(usFurniture).U8(ucAction).U8(ucPos);
        return kRow;
    };
    TableRecord kShort;
    // Has the furniture id 4 but ends at byte 2, where the action id would begin. It comes first,
    // so a search for furniture 4 meets it before the rows that match.
    kShort.U16(4);
    // Rows 1 and 2 share furniture 4 and action 7 and differ only in the position, so the answer
    // shows which of them was taken.
    LoadRows(TableId::MHEmotion,
             {kShort, Emotion(4, 7, 2), Emotion(4, 7, 5), Emotion(9, 3, 1), Emotion(4, 3, 6)});
    EXPECT_EQ(FindMHEmotion(4, 7), Row(TableId::MHEmotion, 1));
    // Rows 1 and 2 have the right furniture but another action, so the search must go on to row 4.
    EXPECT_EQ(FindMHEmotion(4, 3), Row(TableId::MHEmotion, 4));
    EXPECT_EQ(FindMHEmotion(9, 3), Row(TableId::MHEmotion, 3));
    // Furniture 9 and action 7 both occur, but not in the same row.
    EXPECT_EQ(FindMHEmotion(9, 7), nullptr);
    EXPECT_EQ(FindMHEmotion(5, 7), nullptr);
    // Unloads the table in the middle of the test, so the pair that was found above must now
    // answer null.
    ReleaseAllDataTableHolders();
    EXPECT_EQ(FindMHEmotion(4, 7), nullptr) << "no table";
}
