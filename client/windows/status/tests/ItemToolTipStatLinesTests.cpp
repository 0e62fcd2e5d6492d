// The name, requirement and statistic lines of an item description, as golden (text, colour)
// line lists over small tables written for the test: display texts that name what they show,
// "C<id>" class names, and item, grade, upgrade, title and card rows of the cases.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/ClassMask.h"
#include "client/characters/Item.h"
#include "client/characters/PlayerData.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DataTableHolders.h"
#include "client/services/LevelTables.h"
#include "client/windows/status/ItemInfoFields.h"
#include "client/windows/status/tests/ToolTipLinesTestSupport.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

using tooltiptest::RecordingLines;

namespace {

using Lines = std::vector<std::string>;

// ---- The display texts of the test ----
struct Text {
    std::uint32_t m_uiId;
    const char* m_pcText;
};

// These rows go to TextDataHolder, while kSecondTexts goes to TextData2Holder, so a text under the
// wrong table would not be found. Values that can carry a bonus have two ids, one with "(+%d)" and
// one without, and an expected line therefore also shows which id was chosen. The five bare labels
// from Str to Men have no number in their text; the sign and value are added when the line is
// built.
const Text kFirstTexts[] = {
    {3691041614, "Class %s"},
    {3610786355, "Level %d"},
    {1177827387, "Value2 %d"},
    {1262713234, "Two hands"},
    {1178824585, "One hand"},
    {4076600388, "Str"},
    {3991665728, "Con"},
    {3823959114, "Dex"},
    {3975281734, "Int"},
    {3824548928, "Men"},
    {1755571175, "TenthsA %d"},
    {1927597265, "TenthsB %d"},
    {1923259344, "TenthsC %d"},
    {1669163758, "TenthsD %d"},
    {490884182, "Attack %d~%d (+%d)"},
    {507661398, "Attack %d~%d"},
    {239422536, "Defense %d (+%d)"},
    {256199752, "Defense %d"},
    {776368532, "Magic %d~%d (+%d)"},
    {776368788, "Magic %d~%d"},
    {2127092452, "MagicDef %d (+%d)"},
    {2127157988, "MagicDef %d"},
    {813935514, "RateA %d%%"},
    {562473868, "RateC %d%%"},
    {1921490904, "RateB %d%%"},
    {3268950312, "RateD %d%%"},
    {3556330579, "ValueA %d"},
    {557287063, "GradeRateA %d%%"},
    {1127756364, "ValueB %d"},
    {1719304602, "GradeRateB %d%%"},
    {457388420, "Upgrade %d (+%d)"},
    {457388421, "Upgrade %d"},
    {776284802, "Title %.1f (+%.1f)"},
    {776284803, "Title %.1f"},
    {1061496633, "Speed %.2f"},
    {kAllClassesTextId, "everyone"},
    {kClassListTailTextId, "only"},
};

// "MagicDef (+%d)" serves a bonus without a base value, which no text of the first table covers.
// The "%d %s %c-%d-%04d" text builds the card serial, and its result is then placed inside "Card
// [%s]", as in "Card [7 Rare B-3-1234]".
const Text kSecondTexts[] = {
    {2127223524, "MagicDef (+%d)"},
    {3740752468, "GradePlainA %d"},
    {1362705738, "GradePlainB %d"},
    {3658735670, "Durability %d/%d"},
    {440694381, "Group %s"},
    {4282605676, "Common"},
    {4282601068, "Rare"},
    {4282601324, "Epic"},
    {4282601580, "Legend"},
    {412709466, "Card [%s]"},
    {1939918011, "%d %s %c-%d-%04d"},
    {205927018, "Stars %d"},
};

// ---- The ItemInfo rows ----

// The statistic fields, as the builder reads them.
constexpr std::uint32_t kAttackMin = 127;
constexpr std::uint32_t kAttackMax = 131;
constexpr std::uint32_t kDefense = 135;
constexpr std::uint32_t kMagicMin = 139;
constexpr std::uint32_t kMagicMax = 143;
constexpr std::uint32_t kMagicDefense = 147;
// The four rates count from 1000 and show a tenth of what lies above it, so 1020 is expected as
// 2%. On screen their order is A, C, B, D, which differs from the order of their offsets.
constexpr std::uint32_t kRateA = 151;
constexpr std::uint32_t kRateB = 155;
constexpr std::uint32_t kRateC = 159;
constexpr std::uint32_t kRateD = 163;
// Stored in tenths and shown with one decimal: 15 gives "Title 1.5" and 50 gives "Title 5.0".
constexpr std::uint32_t kTitleValue = 167;
constexpr std::uint32_t kValueA = 241;
constexpr std::uint32_t kValueB = 245;
// Stored in tenths too, but shown as a whole number with the rest cut off: 95 gives "Upgrade 9".
constexpr std::uint32_t kUpgradeValue = 249;
// The row ends right after the set name. The setters of InfoRow index the buffer without a check,
// so each field written through them has to end within this size.
constexpr std::size_t kInfoSize = ItemInfoField::SetName + ItemInfoField::SetNameWidth;

// An ItemInfo row of the id, index name (also its name) and class: no class line (ClassFree
// 1), no set, grade 0, a maximum stack of 1; the rest zero until set.
class InfoRow {
public:
    // The buffer starts zeroed, so a case sets only the fields it is about. The index name and the
    // name are equal, which means a grade, costume or card row that carries the item's name
    // matches whichever of the two serves as the key. The "-" in the set name marks an item
    // without a set, whose name keeps its grade colour.
    InfoRow(std::uint16_t usId, const char* pcName, std::uint32_t uiClass) : m_kBytes(kInfoSize) {
        U16(ItemInfoField::Id, usId)
            .Text(ItemInfoField::IndexName, ItemInfoField::IndexNameWidth, pcName);
        Text(ItemInfoField::Name, ItemInfoField::NameWidth, pcName)
            .U32(ItemInfoField::ItemClass, uiClass);
        U32(ItemInfoField::StackSize, 1).U32(ItemInfoField::ClassFree, 1);
        Text(ItemInfoField::SetName, ItemInfoField::SetNameWidth, "-");
        Text(ItemInfoField::UseSkill, ItemInfoField::UseSkillWidth, "-");
    }

    InfoRow& U8(std::uint32_t uiOffset, std::uint8_t ucValue) {
        m_kBytes[uiOffset] = ucValue;
        return *this;
    }
    InfoRow& U16(std::uint32_t uiOffset, std::uint16_t usValue) {
        LittleEndian::StoreU16(&m_kBytes[uiOffset], usValue);
        return *this;
    }
    InfoRow& U32(std::uint32_t uiOffset, std::uint32_t uiValue) {
        LittleEndian::StoreU32(&m_kBytes[uiOffset], uiValue);
        return *this;
    }
    InfoRow& Text(std::uint32_t uiOffset, std::uint32_t uiWidth, const std::string& kText) {
        // The whole width is written, with zeros after the text, so a later call fully replaces an
        // earlier longer value. A text of the full width or more is cut and leaves no terminating
        // zero.
        for (std::uint32_t i = 0; i < uiWidth; i++) {
            m_kBytes[uiOffset + i] = i < kText.size() ? static_cast<std::uint8_t>(kText[i]) : 0;
        }
        return *this;
    }
    InfoRow& Size(std::size_t uiSize) {
        m_kBytes.resize(uiSize);
        return *this;
    }

    std::vector<std::uint8_t> m_kBytes;
};

// A grade row of the name with u16 values at its offsets (32 to 62).
TableRecord GradeRow(const char* pcName,
                     std::initializer_list<std::pair<std::uint32_t, std::uint16_t>> kValues,
                     std::size_t uiSize = 64) {
    // The buffer has the full 64 bytes whatever uiSize is, so values can be stored first and the
    // row cut afterwards: a size of 63 drops only the last byte. The name must stay below 32
    // characters to keep clear of the values, and uiSize must not exceed 64.
    std::vector<std::uint8_t> kBytes(64, 0);
    for (std::size_t i = 0; pcName[i] != '\0'; i++) {
        kBytes[i] = static_cast<std::uint8_t>(pcName[i]);
    }
    for (const auto& [uiOffset, usValue] : kValues) {
        LittleEndian::StoreU16(&kBytes[uiOffset], usValue);
    }
    TableRecord kRecord;
    kRecord.Bytes(kBytes.data(), uiSize);
    return kRecord;
}

// An UpgradeInfo row of the id, kind and the bonus at each level 1 to 12 (level i gives
// 10 * i + 1). The kind's u32 at 34 spans the level-0 bonus at 36, which stays 0.
TableRecord UpgradeRow(std::uint16_t usId, std::uint16_t usKind, std::size_t uiLevels = 13) {
    TableRecord kRecord;
    // The id takes 2 bytes and the text 32, which puts the kind at 34, the zero at 36 and the
    // bonus of level i at 36 + 2 * i. As uiLevels also counts level 0, the default of 13 ends with
    // level 12 (121), and 12 ends with level 11 (111).
    kRecord.U16(usId).Text("Upgrade", 32).U16(usKind).U16(0);
    for (std::uint16_t i = 1; i < uiLevels; i++) {
        kRecord.U16(static_cast<std::uint16_t>(10 * i + 1));
    }
    return kRecord;
}

// A weapon-title row of the monster at level 0 up to the threshold with three (kind, value)
// pairs; a cut row keeps its first uiSize bytes.
TableRecord TitleRow(std::uint16_t usMonster, std::uint32_t uiThreshold,
                     std::initializer_list<std::pair<std::uint16_t, std::uint32_t>> kPairs,
                     std::size_t uiSize = 64) {
    TableRecord kFull;
    // These fields add up to 2 + 1 + 32 + 4 + 5 = 44 bytes, where the first pair starts. A pair is
    // 6 bytes long and one padding byte precedes the second and third, so three pairs end at
    // exactly 64. With fewer pairs the row would be shorter than the default uiSize that is copied
    // from it below.
    kFull.U16(usMonster).U8(0).Text("Slayer", 32).U32(uiThreshold).Zeros(5);
    for (const auto& [usKind, uiValue] : kPairs) {
        if (kFull.Data().size() > 44) {
            kFull.Zeros(1); // the pairs lie at 44, 51 and 58
        }
        kFull.U16(usKind).U32(uiValue);
    }
    TableRecord kRecord;
    kRecord.Bytes(kFull.Data().data(), uiSize);
    return kRecord;
}

// ---- Item records ----

// An item record of the id with bytes at record offsets.
ItemRecord Record(std::uint16_t usId,
                  std::initializer_list<std::pair<std::size_t, std::uint8_t>> kBytes = {}) {
    ItemRecord kRecord;
    kRecord.m_usItemId = usId;
    for (const auto& [uiOffset, ucByte] : kBytes) {
        // Offsets are given as positions in the whole record, but m_aucData begins kDataOffset
        // bytes into it, so the difference is taken off here and in the two store helpers. An
        // offset below kDataOffset is not allowed; the id has its own member.
        kRecord.m_aucData[uiOffset - ItemRecord::kDataOffset] = ucByte;
    }
    return kRecord;
}

void StoreU16At(ItemRecord& kRecord, std::size_t uiOffset, std::uint16_t usValue) {
    LittleEndian::StoreU16(kRecord.m_aucData + uiOffset - ItemRecord::kDataOffset, usValue);
}

void StoreU32At(ItemRecord& kRecord, std::size_t uiOffset, std::uint32_t uiValue) {
    LittleEndian::StoreU32(kRecord.m_aucData + uiOffset - ItemRecord::kDataOffset, uiValue);
}

// The option block of a class-4 item (record offset 23) with (index, value) entries.
void SetOptions(ItemRecord& kRecord, std::size_t uiBlock,
                std::initializer_list<std::pair<std::uint8_t, std::int16_t>> kEntries) {
    std::size_t uiAt = uiBlock - ItemRecord::kDataOffset;
    // Bit 0 flags the block as present and the bits above it hold the entry count, so one entry
    // gives 3. Each entry takes three bytes: the index, then the value as a little-endian 16-bit
    // number. A negative value keeps its bit pattern, so -2 is stored as 0xFFFE.
    kRecord.m_aucData[uiAt++] = static_cast<std::uint8_t>(kEntries.size() << 1 | 1);
    for (const auto& [ucIndex, sValue] : kEntries) {
        kRecord.m_aucData[uiAt++] = ucIndex;
        LittleEndian::StoreU16(kRecord.m_aucData + uiAt, static_cast<std::uint16_t>(sValue));
        uiAt += 2;
    }
}

constexpr std::size_t kChargedOptions = 23; // class 4
// The added values are 16-bit numbers, one for each statistic index, so Dex with index 2 lies at
// 13 + 4 = 17. Five of them fill 13 to 22, right up to the option block at 23.
constexpr std::size_t kChargedAdded = 13;
constexpr std::size_t kWeaponOptions = 50; // class 5

// ---- Line lists ----

// Describe
//   The lines as "text", with " <colour>" after a line that is not white.
Lines Describe(const std::vector<RecordingLines::Line>& kLines) {
    Lines kOut;
    // Colours with a name get a tag and other ones their four components, which is how the grade
    // colours appear in the expected lists. White is left unmarked. Lines that were skipped must
    // also come out as "", so the colour of an unwritten recorded line has to equal white.
    for (const RecordingLines::Line& kLine : kLines) {
        std::string kText = kLine.m_kText;
        const ToolTipColor& kColor = kLine.m_kColor;
        if (kColor == kToolTipRed) {
            kText += " <red>";
        } else if (kColor == kToolTipYellow) {
            kText += " <yellow>";
        } else if (kColor == kToolTipSetBlue) {
            kText += " <set>";
        } else if (!(kColor == kToolTipWhite)) {
            kText += " <" + std::to_string(kColor.m_ucRed) + "," +
                     std::to_string(kColor.m_ucGreen) + "," + std::to_string(kColor.m_ucBlue) +
                     "," + std::to_string(kColor.m_ucAlpha) + ">";
        }
        kOut.push_back(kText);
    }
    return kOut;
}

// One zero byte, passed as the view row in each build. A builder that read further into the view
// row would run past this array.
const std::uint8_t kAnyView[] = {0};

class ItemStatLinesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        // The player data is global and outlives the test, so class and level are kept before they
        // are replaced and are put back in TearDown. The requirement cases depend on the values
        // set here: class 6 is tested as bit 6 of a mask, and level 10 is the border between a
        // white and a red level line.
        m_ucClass = g_kPlayerData.GetClass();
        m_ucLevel = g_kPlayerData.GetLevel();
        g_kPlayerData.SetClass(6);
        g_kPlayerData.SetLevel(10);
        LoadTexts<TextDataHolder>(kFirstTexts);
        LoadTexts<TextData2Holder>(kSecondTexts);
        std::vector<TableRecord> kClasses;
        // The rows cover ids 0 to 25, so each class bit used in the masks below, up to 21, has a
        // name. As the name repeats the id, an expected "C6" tells which row was looked up.
        for (std::uint32_t uiId = 0; uiId <= 25; uiId++) {
            TableRecord kRecord;
            kRecord.U8(static_cast<std::uint8_t>(uiId)).Zeros(4).Text("Model", 16);
            kRecord.Text("C" + std::to_string(uiId), 64);
            kClasses.push_back(kRecord);
        }
        Load<ClassNameHolder>(kClasses);
    }

    void TearDown() override {
        g_kPlayerData.SetClass(m_ucClass);
        g_kPlayerData.SetLevel(m_ucLevel);
        // The tables are global, so what stays loaded would leak into the next test: a "Stone"
        // grade row, for example, would add lines to the item expected to have none. All of them
        // are released, including those that the finished test did not load.
        GetWeaponTitleTable().Release();
        TextDataHolder::ReleaseInstance();
        TextData2Holder::ReleaseInstance();
        ClassNameHolder::ReleaseInstance();
        ItemInfoHolder::ReleaseInstance();
        UpgradeInfoHolder::ReleaseInstance();
        GradeItemOptionHolder::ReleaseInstance();
        ChargedEffectHolder::ReleaseInstance();
        CollectCardHolder::ReleaseInstance();
        CollectCardViewHolder::ReleaseInstance();
        CollectCardGroupDescHolder::ReleaseInstance();
    }

    template <class Holder>
    void Load(const std::vector<TableRecord>& kRows) {
        // The rows make a round trip through a real table file, so the tests also cover the
        // loader. Cases in a loop call this again for the same holder and rely on the new rows
        // replacing the old ones. A failed ASSERT leaves only this function; the calling test goes
        // on and its comparisons then run on stale or absent rows.
        TableWriter kWriter(Holder::kVersion);
        for (const TableRecord& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecord(kRow));
        }
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(Holder::Load(kPath.c_str())) << Holder::kFileName;
    }

    template <class Holder, std::size_t N>
    void LoadTexts(const Text (&akTexts)[N]) {
        std::vector<TableRecord> kRows;
        for (const Text& kText : akTexts) {
            TableRecord kRecord;
            kRecord.U32(kText.m_uiId).Text("None", 32).Text("None", 32);
            // The width is the length of the text plus its terminating zero, so these records
            // differ in size, unlike the fixed-width rows of the other tables.
            kRecord.Text(kText.m_pcText, std::string(kText.m_pcText).size() + 1);
            kRows.push_back(kRecord);
        }
        Load<Holder>(kRows);
    }

    void LoadItems(const std::vector<InfoRow>& kRows) {
        TableWriter kWriter(ItemInfoHolder::kVersion);
        for (const InfoRow& kRow : kRows) {
            // An InfoRow is patched in place at its offsets instead of being appended field by
            // field like a TableRecord, so its bytes are handed over as they are.
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.m_kBytes.data(), kRow.m_kBytes.size()));
        }
        const std::string kPath = m_kFolder.PathOf(ItemInfoHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ItemInfoHolder::Load(kPath.c_str()));
    }

    void LoadTitles(const std::vector<TableRecord>& kRows) {
        TableWriter kWriter(kWeaponTitleDataVersion);
        // The record size comes from the layout constant and not from the rows, so it stays the
        // same for the case whose row is cut to 63 bytes.
        kWriter.SetRecordSize(kWeaponTitleDataRecordDataSize + 2);
        for (const TableRecord& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecord(kRow));
        }
        const std::string kPath = m_kFolder.PathOf("WeaponTitleData.brn");
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(LoadWeaponTitleData(kPath.c_str()));
    }

    // Build
    //   The lines of the item id at the level, of the item made from the record when one is
    //   given (a shop entry otherwise), from line iStart.
    Lines Build(std::uint16_t usId, std::uint8_t ucLevel, const ItemRecord* pkRecord = nullptr,
                std::int32_t iStart = 0) {
        // Stays null for a shop entry, which has no options, added values, kill records or amounts
        // to show.
        NiRefPtr<Item> spItem;
        if (pkRecord != nullptr) {
            spItem = Item::CreateFromRecord(*pkRecord);
            // EXPECT is used here and for the table row below because ASSERT works only in
            // functions returning void. A failure is recorded and the build continues.
            EXPECT_NE(spItem, nullptr);
            if (spItem != nullptr) {
                spItem->DecRefCount(); // the factory's reference; the pointer keeps its own
            }
        }
        // A fresh recorder keeps the lines of an earlier build out of this result. The line index
        // is a member so that a test can check where the builder stopped after the call returns.
        m_kLines = RecordingLines();
        m_iLine = iStart;
        const std::uint8_t* pucInfo = GetItemInfo(usId);
        EXPECT_NE(pucInfo, nullptr) << usId;
        m_kLines.AddNameAndStatLines(pucInfo, kAnyView, ucLevel, spItem, &m_iLine);
        return Describe(m_kLines.Written(m_iLine));
    }

    TempFolder m_kFolder;
    RecordingLines m_kLines;
    std::int32_t m_iLine = 0;
    std::uint8_t m_ucClass = 0;
    std::uint8_t m_ucLevel = 0;
};

// ---- The name line ----

constexpr std::uint16_t kSword = 10;
constexpr std::uint16_t kSwordUpgrade = 7;

// Class 5 is what gives the item its hands line, here "One hand" because the hand flag stays 0.
// The delay of 1500 is shown divided by 1000, as "Speed 1.50". The defense of 20 gives an upgrade
// of kind 0 a value to raise.
InfoRow Sword() {
    return InfoRow(kSword, "Sword", 5)
        .U16(ItemInfoField::UpgradeId, kSwordUpgrade)
        .U32(kDefense, 20)
        .U32(ItemInfoField::AttackDelay, 1500);
}

// Bonuses exist up to level 12. At level 13 a matching row makes the builder write no lines at
// all, whereas without a row the level only appears in the name. Level 3 adds 10 * 3 + 1 = 31 to
// the defense line.
TEST_F(ItemStatLinesTest, SwordAtUpgradeLevels) {
    const struct {
        const char* m_pcCase;
        std::uint8_t m_ucLevel;
        bool m_bUpgradeRow;
        Lines m_kExpected;
    } kCases[] = {
        {"level 0", 0, true, {"Sword", " ", "One hand", "Defense 20", "Speed 1.50"}},
        {"level 3 with its row: kind 0 gives the defense bonus",
         3,
         true,
         {"Sword[+3]", " ", "One hand", "Defense 20 (+31) <yellow>", "Speed 1.50"}},
        {"level 3 without a row",
         3,
         false,
         {"Sword[+3]", " ", "One hand", "Defense 20", "Speed 1.50"}},
        {"level 12 with its row",
         12,
         true,
         {"Sword[+12]", " ", "One hand", "Defense 20 (+121) <yellow>", "Speed 1.50"}},
        {"level 13 with a row: nothing", 13, true, {}},
        {"level 13 without a row",
         13,
         false,
         {"Sword[+13]", " ", "One hand", "Defense 20", "Speed 1.50"}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        LoadItems({Sword()});
        // The case without a row still loads a table, but under id 8, so the lookup of id 7 fails
        // in a filled table rather than in an absent one.
        Load<UpgradeInfoHolder>({UpgradeRow(kCase.m_bUpgradeRow ? kSwordUpgrade : 8, 0)});
        EXPECT_EQ(Build(kSword, kCase.m_ucLevel), kCase.m_kExpected);
    }
}

TEST_F(ItemStatLinesTest, AShortUpgradeRowCountsAsMissing) {
    LoadItems({Sword()});
    // Level 13 is the telling case: a row that counted would give an empty list, so the name line
    // proves that the cut row was not accepted. At level 3 the bonus itself is present in the row
    // and is still left out.
    Load<UpgradeInfoHolder>({UpgradeRow(kSwordUpgrade, 0, 12)}); // no bonus of level 12
    EXPECT_EQ(Build(kSword, 13),
              (Lines{"Sword[+13]", " ", "One hand", "Defense 20", "Speed 1.50"}));
    EXPECT_EQ(Build(kSword, 3), (Lines{"Sword[+3]", " ", "One hand", "Defense 20", "Speed 1.50"}));
}

TEST_F(ItemStatLinesTest, EachUpgradeKindRaisesItsOwnValue) {
    // Every value present; the level-2 bonus of the kind is 21.
    const InfoRow kRow = InfoRow(11, "Staff", 1)
                             .U16(ItemInfoField::UpgradeId, kSwordUpgrade)
                             .U32(kAttackMin, 3)
                             .U32(kAttackMax, 9)
                             .U32(kDefense, 4)
                             .U32(kMagicMin, 5)
                             .U32(kMagicMax, 8)
                             .U32(kMagicDefense, 6)
                             .U32(kUpgradeValue, 70);
    // The positions matter, because the cases below replace single entries by index: 3 is attack,
    // 4 defense, 5 magic, 6 magic defense and 7 the upgrade value. The second blank line is there
    // because class 1 has neither a hands line nor a requirement.
    const Lines kPlain = {"Staff[+2]", " ",         " ",          "Attack 3~9",
                          "Defense 4", "Magic 5~8", "MagicDef 6", "Upgrade 7"};
    const struct {
        std::uint16_t m_usKind;
        std::size_t m_uiLine; // the line the bonus goes to; 0: none
        const char* m_pcLine;
    } kCases[] = {
        {0, 4, "Defense 4 (+21) <yellow>"},  {1, 3, "Attack 3~9 (+21) <yellow>"},
        {2, 7, "Upgrade 7 (+2) <yellow>"},   {3, 5, "Magic 5~8 (+21) <yellow>"},
        {4, 6, "MagicDef 6 (+21) <yellow>"}, {5, 0, nullptr},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_usKind);
        LoadItems({kRow});
        Load<UpgradeInfoHolder>({UpgradeRow(kSwordUpgrade, kCase.m_usKind)});
        Lines kExpected = kPlain;
        if (kCase.m_pcLine != nullptr) {
            kExpected[kCase.m_uiLine] = kCase.m_pcLine;
        }
        EXPECT_EQ(Build(11, 2), kExpected);
    }
    // A magic-defense bonus without a magic-defense value has a line of its own.
    LoadItems({InfoRow(11, "Staff", 1).U16(ItemInfoField::UpgradeId, kSwordUpgrade)});
    Load<UpgradeInfoHolder>({UpgradeRow(kSwordUpgrade, 4)});
    EXPECT_EQ(Build(11, 2), (Lines{"Staff[+2]", " ", " ", "MagicDef (+21) <yellow>"}));
}

// Grades 2 and 5 share a colour, and grade 6 falls back to white like grade 0. A set name wins
// over the grade, as grade 3 with "RingSet" shows. A set name that merely begins with "-" counts
// as no set, so "-Set" leaves the name white.
TEST_F(ItemStatLinesTest, TheNameTakesItsGradeColourOrTheSetBlue) {
    const struct {
        std::uint32_t m_uiGrade;
        const char* m_pcSet;
        const char* m_pcLine;
    } kCases[] = {
        {0, "-", "Ring"},
        {1, "-", "Ring <0,255,0,255>"},
        {2, "-", "Ring <13,194,254,255>"},
        {3, "-", "Ring <255,128,0,255>"},
        {4, "-", "Ring <253,32,239,255>"},
        {5, "-", "Ring <13,194,254,255>"},
        {6, "-", "Ring"},
        {3, "RingSet", "Ring <set>"},
        {0, "-Set", "Ring"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcLine);
        LoadItems({InfoRow(1, "Ring", 9)
                       .U32(ItemInfoField::Grade, kCase.m_uiGrade)
                       .Text(ItemInfoField::SetName, ItemInfoField::SetNameWidth, kCase.m_pcSet)});
        const Lines kLines = Build(1, 0);
        // Stops the test before the index below if the builder wrote nothing.
        ASSERT_FALSE(kLines.empty());
        EXPECT_EQ(kLines[0], kCase.m_pcLine);
    }
}

// ---- The requirements ----

TEST_F(ItemStatLinesTest, TheRequirementsAreRedWhereThePlayerFallsShort) {
    // The player is of class 6 at level 10; a mask of 0 stands for ClassFree set.
    const struct {
        const char* m_pcCase;
        std::uint32_t m_uiMask;
        std::uint32_t m_uiRequiredLevel;
        std::uint32_t m_uiValue2;
        Lines m_kExpected;
    } kCases[] = {
        {"mask with bit 6", 1u << 6, 0, 0, {"Cape", " ", "Class C6 only"}},
        {"mask without bit 6", 1u << 1 | 1u << 2, 0, 0, {"Cape", " ", "Class C1 only <red>"}},
        {"the five base classes",
         1u << 1 | 1u << 6 | 1u << 11 | 1u << 16 | 1u << 21,
         0,
         0,
         {"Cape", " ", "Class everyone"}},
        {"required level 10", 1u << 6, 10, 0, {"Cape", " ", "Class C6 only", "Level 10"}},
        {"required level 11",
         1u << 6,
         11,
         3,
         {"Cape", " ", "Class C6 only", "Level 11 <red>", "Value2 3"}},
        {"ClassFree set, required level 11", 0, 11, 0, {"Cape", " ", "Level 11 <red>"}},
    };
    // The required level may equal the player's, so 10 stays white and 11 turns red. A mask with
    // bits 1 and 2 names C1 alone, and the five bits 1, 6, 11, 16 and 21 together read "everyone"
    // without the tail word. No blank line follows when the last line written is a requirement,
    // unlike for an item that has none.
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        LoadItems({InfoRow(2, "Cape", 9)
                       .U32(ItemInfoField::ClassFree, kCase.m_uiMask != 0 ? 0 : 1)
                       .U32(ItemInfoField::ClassMask, kCase.m_uiMask)
                       .U32(ItemInfoField::RequiredLevel, kCase.m_uiRequiredLevel)
                       .U32(ItemInfoField::LevelValue2, kCase.m_uiValue2)});
        EXPECT_EQ(Build(2, 0), kCase.m_kExpected);
    }
}

TEST_F(ItemStatLinesTest, AnItemWithoutRequirementsGetsTheSeparatorRule) {
    // Name, separator and the rule's second one-space line; the statistic section, empty,
    // ends with the rule again.
    LoadItems({InfoRow(3, "Stone", 0)});
    EXPECT_EQ(Build(3, 0), (Lines{"Stone", " ", " ", " "}));
}

TEST_F(ItemStatLinesTest, AWeaponNamesItsHands) {
    LoadItems({Sword().U8(ItemInfoField::HandFlag, 1)});
    EXPECT_EQ(Build(kSword, 0), (Lines{"Sword", " ", "Two hands", "Defense 20", "Speed 1.50"}));
}

TEST_F(ItemStatLinesTest, NothingIsWrittenAtTheFiftiethLine) {
    LoadItems({Sword()});
    // The builder adds no line from index 50 on and leaves the index there. From 47 it has room
    // for three lines, so the name, the separator and the hands line are written and the defense
    // and speed lines are dropped without an error.
    EXPECT_EQ(Build(kSword, 0, nullptr, 50), Lines(50, ""));
    EXPECT_EQ(m_iLine, 50);
    const Lines kLines = Build(kSword, 0, nullptr, 47);
    EXPECT_EQ(m_iLine, 50);
    EXPECT_EQ(Lines(kLines.begin() + 47, kLines.end()), (Lines{"Sword", " ", "One hand"}));
}

// ---- The statistic block ----

constexpr std::uint16_t kCharm = 20; // class 4, with a grade row

// For class 4 the grade is the base and the bracket holds option plus added value: 3 + 2 gives
// "(+5)". An added value turns the line yellow. A negative option is left out beside a grade.
// Without a grade row the added value counts differently: alone it gives no line, and beside
// option 5 it changes only the colour, so the bracket stays at +5.
TEST_F(ItemStatLinesTest, ChargedItemsShowGradeOptionAndAddedValues) {
    const struct {
        const char* m_pcCase;
        bool m_bGradeRow;
        std::uint16_t m_usGrade;
        std::int16_t m_sOption;
        std::uint16_t m_usAdded;
        const char* m_pcLine; // null: no line
    } kCases[] = {
        {"grade alone", true, 10, 0, 0, "Dex +10"},
        {"grade, option and added", true, 10, 3, 2, "Dex +10 (+5) <yellow>"},
        {"grade and option", true, 10, 3, 0, "Dex +10 (+3)"},
        {"grade and a negative option", true, 10, -2, 0, "Dex +10"},
        {"option alone with a grade row", true, 0, 4, 0, "Dex (+4)"},
        {"added alone with a grade row", true, 0, 0, 4, "Dex (+4) <yellow>"},
        {"nothing with a grade row", true, 0, 0, 0, nullptr},
        {"added alone without a grade row", false, 0, 0, 4, nullptr},
        {"option and added without a grade row", false, 0, 5, 4, "Dex (+5) <yellow>"},
        {"option without a grade row", false, 0, 5, 0, "Dex (+5)"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        LoadItems({InfoRow(kCharm, "Charm", 4)});
        Load<GradeItemOptionHolder>(
            {GradeRow(kCase.m_bGradeRow ? "Charm" : "Other", {{36, kCase.m_usGrade}})});
        ItemRecord kRecord = Record(kCharm);
        // Index 2 is Dex, which matches the grade value at 32 + 2 * 2 = 36 and the added value at
        // 13 + 2 * 2 = 17. All three must name the same statistic for one line to combine them.
        SetOptions(kRecord, kChargedOptions, {{2, kCase.m_sOption}});
        StoreU16At(kRecord, kChargedAdded + 4, kCase.m_usAdded);
        Lines kExpected = {"Charm", " ", " "};
        if (kCase.m_pcLine != nullptr) {
            kExpected.push_back(kCase.m_pcLine);
        } else {
            kExpected.push_back(" ");
        }
        EXPECT_EQ(Build(kCharm, 0, &kRecord), kExpected);
    }
}

// A class-5 item shows one number per statistic, the larger of option and grade, not their sum: 5
// and 7 give +7. Against grade 5 an option of -2 loses, but without a grade row it is shown as
// "Int -2". A result of 0 gives no line.
TEST_F(ItemStatLinesTest, OtherItemsShowTheLargerOfOptionAndGrade) {
    const struct {
        const char* m_pcCase;
        bool m_bGradeRow;
        std::uint16_t m_usGrade;
        std::int16_t m_sOption;
        const char* m_pcLine;
    } kCases[] = {
        {"grade 5, option 7", true, 5, 7, "Int +7"},
        {"grade 5, option 3", true, 5, 3, "Int +5"},
        {"grade 5, option -2", true, 5, -2, "Int +5"},
        {"option -2 without a grade row", false, 0, -2, "Int -2"},
        {"grade 0, option 0", true, 0, 0, nullptr},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        LoadItems({Sword()});
        Load<GradeItemOptionHolder>(
            {GradeRow(kCase.m_bGradeRow ? "Sword" : "Other", {{38, kCase.m_usGrade}})});
        ItemRecord kRecord = Record(kSword);
        SetOptions(kRecord, kWeaponOptions, {{3, kCase.m_sOption}});
        Lines kExpected = {"Sword", " ", "One hand"};
        if (kCase.m_pcLine != nullptr) {
            kExpected.push_back(kCase.m_pcLine);
        }
        kExpected.insert(kExpected.end(), {"Defense 20", "Speed 1.50"});
        EXPECT_EQ(Build(kSword, 0, &kRecord), kExpected);
    }
}

TEST_F(ItemStatLinesTest, TheStatisticsKeepTheirLabelsAndOrder) {
    LoadItems({Sword()});
    // The five grade values at 32 to 40 are all different, so a label paired with the wrong offset
    // changes the list. They come before the item's own values such as defense.
    Load<GradeItemOptionHolder>({GradeRow("Sword", {{32, 1}, {34, 2}, {36, 3}, {38, 4}, {40, 5}})});
    // A shop entry: the grade values alone.
    EXPECT_EQ(Build(kSword, 0), (Lines{"Sword", " ", "One hand", "Str +1", "Con +2", "Dex +3",
                                       "Int +4", "Men +5", "Defense 20", "Speed 1.50"}));
}

TEST_F(ItemStatLinesTest, OptionEntriesAreReadOnlyInsideTheRecord) {
    LoadItems({Sword()});
    // The count byte claims 127 entries; the record holds 17 after the byte at 50. An index of
    // 5 or more is passed over.
    ItemRecord kRecord = Record(kSword, {{kWeaponOptions, 0xFF}});
    // All 17 entries first get index 9, which is passed over, so that unset entries do not count
    // as index 0. The first entry then takes index 5, the smallest one out of range, and the last
    // takes index 1. "Con +7" therefore shows that reading goes on past unusable entries up to the
    // final one that fits.
    for (std::size_t i = 0; i < 17; i++) {
        const std::size_t uiEntry = kWeaponOptions + 1 + 3 * i;
        kRecord.m_aucData[uiEntry - ItemRecord::kDataOffset] = 9;
    }
    const std::size_t uiFirst = kWeaponOptions + 1;
    const std::size_t uiLast = kWeaponOptions + 1 + 3 * 16; // record offsets 99 to 101
    kRecord.m_aucData[uiFirst - ItemRecord::kDataOffset] = 5;
    StoreU16At(kRecord, uiFirst + 1, 8);
    kRecord.m_aucData[uiLast - ItemRecord::kDataOffset] = 1;
    StoreU16At(kRecord, uiLast + 1, 7);
    EXPECT_EQ(Build(kSword, 0, &kRecord),
              (Lines{"Sword", " ", "One hand", "Con +7", "Defense 20", "Speed 1.50"}));
    // A count byte without its flag bit holds no entries.
    ItemRecord kUnflagged = Record(kSword);
    SetOptions(kUnflagged, kWeaponOptions, {{1, 7}});
    // Clears only bit 0. The count of 1 and the entry stay in place, so the missing flag alone
    // must hide them.
    kUnflagged.m_aucData[kWeaponOptions - ItemRecord::kDataOffset] &= 0xFE;
    EXPECT_EQ(Build(kSword, 0, &kUnflagged),
              (Lines{"Sword", " ", "One hand", "Defense 20", "Speed 1.50"}));
}

// ---- The grade values and the ItemInfo values ----

TEST_F(ItemStatLinesTest, GradeValuesShowInTenthsAndMaxHPAndSP) {
    // The first four values are divided by 10 with the rest cut off: 25 gives 2 and 131 gives 13.
    // Whether a line appears depends on the stored value, not on the quotient. The values at 60
    // and 62 are shown whole, and their "MaxHP : " and "MaxSP : " labels come from neither text
    // table of the test.
    LoadItems({InfoRow(3, "Stone", 0)});
    // A stored 9 is above 0, so its line shows the quotient 0.
    Load<GradeItemOptionHolder>(
        {GradeRow("Stone", {{42, 25}, {44, 9}, {46, 10}, {50, 131}, {60, 30}, {62, 40}})});
    EXPECT_EQ(Build(3, 0), (Lines{"Stone", " ", " ", "TenthsA 2", "TenthsB 0", "TenthsC 1",
                                  "TenthsD 13", "MaxHP : +30", "MaxSP : +40"}));
}

TEST_F(ItemStatLinesTest, AShortGradeRowCountsAsMissing) {
    LoadItems({InfoRow(3, "Stone", 0)});
    // The values at 42 and 60 lie completely inside the 63 bytes, yet neither is shown: a row of
    // the wrong length is dropped as a whole.
    Load<GradeItemOptionHolder>({GradeRow("Stone", {{42, 25}, {60, 30}}, 63)});
    EXPECT_EQ(Build(3, 0), (Lines{"Stone", " ", " ", " "}));
}

TEST_F(ItemStatLinesTest, RatesShowTheirTenthsAbove1000) {
    // The two kinds of rate differ just above 1000. For 1009 the quotient is 0, and the four item
    // rates still print "0%" while the grade rates print nothing. At 1000 and below no line
    // appears for either, so a smaller rate does not show as a negative one.
    const struct {
        const char* m_pcCase;
        std::uint32_t m_uiRate;
        std::uint16_t m_usGradeRate;
        Lines m_kExpected;
    } kCases[] = {
        {"1000", 1000, 1000, {"Stone", " ", " ", " "}},
        {"1015",
         1015,
         1015,
         {"Stone", " ", " ", "RateA 1%", "RateC 1%", "RateB 1%", "RateD 1%", "GradeRateA 1%",
          "GradeRateB 1%"}},
        {"1009", 1009, 1009, {"Stone", " ", " ", "RateA 0%", "RateC 0%", "RateB 0%", "RateD 0%"}},
        {"below 1000", 999, 990, {"Stone", " ", " ", " "}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        LoadItems({InfoRow(3, "Stone", 0)
                       .U32(kRateA, kCase.m_uiRate)
                       .U32(kRateB, kCase.m_uiRate)
                       .U32(kRateC, kCase.m_uiRate)
                       .U32(kRateD, kCase.m_uiRate)});
        Load<GradeItemOptionHolder>(
            {GradeRow("Stone", {{52, kCase.m_usGradeRate}, {56, kCase.m_usGradeRate}})});
        EXPECT_EQ(Build(3, 0), kCase.m_kExpected);
    }
}

TEST_F(ItemStatLinesTest, TheValuesFollowInTheirOrder) {
    // The rates are chosen to read 2% to 7% in the order of the lines, so B gets 1040 and C gets
    // 1030. A swapped pair shows up as a break in the rising numbers. There is no speed line
    // because the attack delay stays 0.
    LoadItems({InfoRow(3, "Stone", 0)
                   .U32(kAttackMin, 1)
                   .U32(kAttackMax, 2)
                   .U32(kDefense, 3)
                   .U32(kMagicMin, 4)
                   .U32(kMagicMax, 5)
                   .U32(kMagicDefense, 6)
                   .U32(kRateA, 1020)
                   .U32(kRateB, 1040)
                   .U32(kRateC, 1030)
                   .U32(kRateD, 1050)
                   .U32(kValueA, 7)
                   .U32(kValueB, 8)
                   .U32(kUpgradeValue, 95)
                   .U32(kTitleValue, 15)});
    Load<GradeItemOptionHolder>({GradeRow("Stone", {{52, 1060}, {54, 11}, {56, 1070}, {58, 12}})});
    EXPECT_EQ(Build(3, 0), (Lines{"Stone", " ", " ", "Attack 1~2", "Defense 3", "Magic 4~5",
                                  "MagicDef 6", "RateA 2%", "RateC 3%", "RateB 4%", "RateD 5%",
                                  "ValueA 7", "GradeRateA 6%", "GradePlainA 11", "ValueB 8",
                                  "GradeRateB 7%", "GradePlainB 12", "Upgrade 9", "Title 1.5"}));
}

// ---- The weapon title bonus ----

TEST_F(ItemStatLinesTest, TheTitleBonusIsTheLargestKindOneValueOfTheKillRecords) {
    // A title value of 50 reads "Title 5.0". The bonus is the maximum and not the sum: kind 1
    // offers 25, 40 and 30, so 40 becomes "(+4.0)", and the larger 99 is ignored because it
    // belongs to another kind. Cutting the row to 63 bytes damages only the last pair, but its
    // intact 25 is lost too.
    const InfoRow kRow = Sword().U32(kTitleValue, 50);
    const struct {
        const char* m_pcCase;
        std::vector<TableRecord> m_kTitles;
        const char* m_pcLine;
    } kCases[] = {
        {"the kind-1 pairs of both records",
         {TitleRow(5, 100, {{1, 25}, {2, 99}, {1, 40}}),
          TitleRow(6, 100, {{1, 30}, {0, 0}, {0, 0}})},
         "Title 5.0 (+4.0) <yellow>"},
        {"no kind-1 pair", {TitleRow(5, 100, {{2, 25}, {3, 99}, {0, 40}})}, "Title 5.0"},
        {"a cut title row counts as missing",
         {TitleRow(5, 100, {{1, 25}, {2, 99}, {1, 40}}, 63)},
         "Title 5.0"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        LoadItems({kRow});
        LoadTitles(kCase.m_kTitles);
        // Kill records: monster 5 with 30 kills and the top flag bits set, monster 6, and an
        // empty one.
        ItemRecord kRecord = Record(kSword);
        StoreU16At(kRecord, 9, 5);
        // A kill record is a 16-bit monster id followed by a 32-bit count, so the three lie at 9,
        // 15 and 21. The low bits 0x1E are 30 kills, within the threshold of 100. If the top four
        // bits were not masked off, the count would be far above it and the row would not apply.
        StoreU32At(kRecord, 11, 0xF000001E);
        StoreU16At(kRecord, 15, 6);
        StoreU32At(kRecord, 17, 2);
        StoreU16At(kRecord, 21, 0xFFFF);
        EXPECT_EQ(Build(kSword, 0, &kRecord),
                  (Lines{"Sword", " ", "One hand", "Defense 20", kCase.m_pcLine, "Speed 1.50"}));
    }
    // A shop entry has no kill records.
    LoadItems({kRow});
    LoadTitles({TitleRow(5, 100, {{1, 25}, {0, 0}, {0, 0}})});
    EXPECT_EQ(Build(kSword, 0),
              (Lines{"Sword", " ", "One hand", "Defense 20", "Title 5.0", "Speed 1.50"}));
}

// ---- The costumes and the collection cards ----

TEST_F(ItemStatLinesTest, ACostumeShowsItsAmount) {
    LoadItems({InfoRow(30, "SwordSuit", 26)});
    TableRecord kCharged;
    // The row is found by the item's name, and its last field, 100, is the maximum on the right of
    // "60/100". The 60 on the left is the 32-bit value stored in the item record at offset 2.
    kCharged.U16(1).Text("SwordSuit", 34).U32(28).U16(100);
    Load<ChargedEffectHolder>({kCharged});
    ItemRecord kRecord = Record(30);
    StoreU32At(kRecord, 2, 60);
    EXPECT_EQ(Build(30, 0, &kRecord), (Lines{"SwordSuit", " ", " ", "Durability 60/100 <yellow>"}));
    EXPECT_EQ(Build(30, 0), (Lines{"SwordSuit", " ", " ", " "})) << "a shop entry has none";
}

TEST_F(ItemStatLinesTest, ACardGroupShowsItsDescription) {
    LoadItems({InfoRow(31, "Album", 30)});
    TableRecord kOther;
    kOther.U32(4).Text("Birds", 72);
    TableRecord kGroup;
    kGroup.U32(9).Text("Dragons", 72);
    // The wanted group is placed second, so taking the first row would show "Birds" and fail. Id 5
    // is in neither row: the group line is then left out and the usual blank line closes the empty
    // section.
    Load<CollectCardGroupDescHolder>({kOther, kGroup});
    ItemRecord kRecord = Record(31);
    StoreU16At(kRecord, 9, 9);
    EXPECT_EQ(Build(31, 0, &kRecord), (Lines{"Album", " ", " ", "Group Dragons"}));
    StoreU16At(kRecord, 9, 5);
    EXPECT_EQ(Build(31, 0, &kRecord), (Lines{"Album", " ", " ", " "}));
}

TEST_F(ItemStatLinesTest, ACollectionCardShowsItsSerialAndValue) {
    const struct {
        const char* m_pcCase;
        std::uint32_t m_uiGrade;
        bool m_bView;
        Lines m_kExpected;
    } kCases[] = {
        {"grade 1", 1, true, {"Drake", " ", " ", "Card [7 Rare B-3-1234]", "Stars 4"}},
        {"grade 3", 3, true, {"Drake", " ", " ", "Card [7 Legend B-3-1234]", "Stars 4"}},
        {"grade 4", 4, true, {"Drake", " ", " ", "Stars 4"}},
        {"no view row", 1, false, {"Drake", " ", " ", "Stars 4"}},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        LoadItems({InfoRow(32, "Drake", 31)});
        TableRecord kCard;
        // The lookup goes in two steps: the item's name leads to the card row, and the card's id
        // 77 leads to the view row. Grades 0 to 3 have names in the second text table. Grade 4 has
        // none, which drops the serial line but keeps the stars.
        kCard.U16(77).Text("Drake", 32).U32(kCase.m_uiGrade);
        Load<CollectCardHolder>({kCard});
        TableRecord kView;
        // In the case without a view row the id is 78, so the table is loaded but does not match
        // the card. The 7 at offset 386 is the first number of the serial line, and without it
        // that line is left out.
        kView.U16(kCase.m_bView ? 77 : 78).Zeros(384).U8(7);
        Load<CollectCardViewHolder>({kView});
        ItemRecord kRecord = Record(32, {{6, 4}});
        // The number splits by decimal places into 2, 03 and 1234, expected as "B-3-1234": the
        // leading 2 becomes the second letter, the middle part loses its zero and the last keeps
        // four digits. The byte 4 at record offset 6 gives "Stars 4".
        StoreU32At(kRecord, 2, 2031234);
        EXPECT_EQ(Build(32, 0, &kRecord), kCase.m_kExpected);
    }
}

} // namespace
