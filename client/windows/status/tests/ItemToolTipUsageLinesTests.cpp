// The item tooltip's usage lines over small tables of their own: the recipe mastery, the
// description cut to 200 pixels of a box font, the stored places, rentals, remaining times and
// expiry dates against a fixed server time, the minigame stake, the trade restriction, the
// skill cooldown and the value line; and FormatCooldown.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "client/characters/Item.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/tests/TextTestSupport.h"
#include "client/windows/status/ItemToolTipUsage.h"
#include "client/windows/status/ItemViewRows.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/tests/ToolTipLinesTestSupport.h"
#include "client/windows/travel/ProductionList.h"
#include "client/windows/travel/SkillList.h"
#include "client/windows/travel/SkillTables.h"
#include "client/windows/travel/SkillWinHooks.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

using tooltiptest::RecordingLines;

namespace {

using Row = std::vector<std::uint8_t>;
using Lines = std::vector<RecordingLines::Line>;

// ---- Row and record bytes ----

void PutU16(Row& kRow, std::size_t uiOffset, std::uint16_t usValue) {
    // The Put helpers do not check the row's size, so the row has to reach past offset plus value
    // before they are called.
    LittleEndian::StoreU16(kRow.data() + uiOffset, usValue);
}
void PutU32(Row& kRow, std::size_t uiOffset, std::uint32_t uiValue) {
    LittleEndian::StoreU32(kRow.data() + uiOffset, uiValue);
}
void PutText(Row& kRow, std::size_t uiOffset, const char* pcText) {
    // The terminator is not copied. The text ends at the zeros the row was filled with, so it has
    // to be shorter than its field.
    std::memcpy(kRow.data() + uiOffset, pcText, std::strlen(pcText));
}

// A row of uiSize zero bytes starting with a u16 id and a text at 2.
Row NamedRow(std::size_t uiSize, std::uint16_t usId, const char* pcName) {
    // uiSize has to cover the name as well as the id, because the row is not grown for it.
    Row kRow(uiSize, 0);
    PutU16(kRow, 0, usId);
    PutText(kRow, 2, pcName);
    return kRow;
}

// A packed date: year less 2000, month, day, hour and minute.
std::uint32_t Pack(int iYear, int iMonth, int iDay, int iHour, int iMinute) {
    // The year takes bits 0 to 7, the month 8 to 12, the day 13 to 18, the hour 19 to 24 and the
    // minute the bits from 25. 2027-03-11 12:00 packs to 27 + 768 + 90112 + 6291456 = 6382363, or
    // 0x61631B. Values are not masked, so one that is too large would spill into the next field. A
    // low byte of 0xFF is the mark for no date.
    return static_cast<std::uint32_t>(iYear - 2000) | static_cast<std::uint32_t>(iMonth) << 8 |
           static_cast<std::uint32_t>(iDay) << 13 | static_cast<std::uint32_t>(iHour) << 19 |
           static_cast<std::uint32_t>(iMinute) << 25;
}

// Bytes at a record offset (record offsets count the id's two bytes).
struct RecordBytes {
    std::size_t m_uiOffset;
    std::vector<std::uint8_t> m_kBytes;
};

RecordBytes U8At(std::size_t uiOffset, std::uint8_t ucValue) {
    return {uiOffset, {ucValue}};
}
RecordBytes U16At(std::size_t uiOffset, std::uint16_t usValue) {
    return {uiOffset,
            {static_cast<std::uint8_t>(usValue), static_cast<std::uint8_t>(usValue >> 8)}};
}
RecordBytes U32At(std::size_t uiOffset, std::uint32_t uiValue) {
    std::vector<std::uint8_t> kBytes(4);
    LittleEndian::StoreU32(kBytes.data(), uiValue);
    return {uiOffset, kBytes};
}
RecordBytes I64At(std::size_t uiOffset, std::int64_t iValue) {
    std::vector<std::uint8_t> kBytes(8);
    // The cast to unsigned keeps the bit pattern, so a negative amount would be stored in two's
    // complement.
    LittleEndian::StoreU64(kBytes.data(), static_cast<std::uint64_t>(iValue));
    return {uiOffset, kBytes};
}

// ---- Golden lines ----

RecordingLines::Line White(const char* pcText) {
    return {pcText, kToolTipWhite};
}
RecordingLines::Line Red(const char* pcText) {
    return {pcText, kToolTipRed};
}

// Lines as "text" or "[red] text" (other colours by their bytes), for readable comparisons.
std::vector<std::string> Describe(const Lines& kLines) {
    // The colour becomes part of the string, so comparing two described lists checks text and
    // colour together and a failure prints both. Red("Left: 5h") becomes [red] "Left: 5h", while a
    // white line has no mark.
    std::vector<std::string> kTexts;
    for (const RecordingLines::Line& kLine : kLines) {
        std::string kText = "\"" + kLine.m_kText + "\"";
        if (kLine.m_kColor == kToolTipRed) {
            kText = "[red] " + kText;
        } else if (!(kLine.m_kColor == kToolTipWhite)) {
            kText = "[" + std::to_string(kLine.m_kColor.m_ucRed) + "," +
                    std::to_string(kLine.m_kColor.m_ucGreen) + "," +
                    std::to_string(kLine.m_kColor.m_ucBlue) + "] " + kText;
        }
        kTexts.push_back(kText);
    }
    return kTexts;
}

// ---- The test game ----

// The display texts, each with the conversions its callers pass.
struct TextRow {
    std::uint32_t m_uiId;
    const char* m_pcText;
};

// The unit texts begin with a blank because they are appended one after another: "Rental" with "
// 2d" and " 1h" gives "Rental 2d 1h". Dropping a leading blank would join the parts.
constexpr TextRow kFirstTexts[] = {
    {2507960317, "Mastery %d"}, {2695139208, "Places: %d"}, {859575661, "%d. %s"},
    {2615928281, "(empty)"},    {3252212530, "Rental"},     {2545874153, " %dd"},
    {2802053878, " %dh"},       {4110939700, " %dm"},       {658784400, "Left:"},
    {2779031791, " expired"},   {2060112345, "Until %s"},   {1011823660, "Cooldown"},
    {1009732150, "Value"},      {2629037560, "%d hours"},   {2628561145, "%s%d min"},
    {1398770841, " s"},
};
// The first four are the restriction names with and without a bracket; the last two fill that
// bracket, as in "Bound (open)".
constexpr TextRow kSecondTexts[] = {
    {4132388671, "Bound"},        {2325915898, "Bound only"}, {4131404349, "Account"},
    {2241898731, "Account only"}, {3758371902, "limited"},    {778274957, "open"},
};

// Item ids, by what they test.
enum : std::uint16_t {
    kPlain = 1,            // class 0, no skill
    kRecipe = 2,           // "Recipe_Sword", class 11, "UseSkill"
    kRecipeOtherSkill = 3, // the same with another skill
    kRecipeNoPrefix = 4,   // "Sword", class 11, "UseSkill"
    kRecipeShortRow = 5,   // its Produce row ends before the mastery
    kNotRecipe = 6,        // "Recipe_Sword", class 0, "UseSkill"
    kRecipeNoProduce = 7,  // "Recipe_None": no Produce row
    kPlaces = 10,          // class 13
    kHouse = 11,           // class 18, a house of 30 hours
    kHouseShortRow = 12,   // class 18, its MiniHouse row ends before the hours
    kHouseNoRow = 13,      // class 18 without a MiniHouse row
    kMount49 = 14,         // class 23 mounts of 49, 24, 5 and 0 hours
    kMount24 = 15,
    kMount5 = 16,
    kMount0 = 17,
    kMountShortRow = 18,
    kDated = 19,        // class 29
    kMinigame = 20,     // class 9, furniture kind 0 "MINIGAME"
    kStakeChair = 21,   // class 9, furniture kind 1
    kPlainTable = 22,   // class 9, furniture kind 0 "TABLE"
    kTrinket = 23,      // class 4: its attribute block holds its expiry
    kValued = 24,       // class 24
    kSkillItem = 25,    // class 0 using "Heal01"
    kUnknownSkill = 26, // class 0 using "Nope01"
    kCharm = 27,        // class 4 using "Heal01", restriction row 1, a description
    kBound = 30,        // class 4, restriction row 1 + (id - 30)
};

constexpr std::uint16_t kHealSkillId = 42;

// Item rows: id, index name, class, the skill it uses and its BelongTypeInfo id.
struct InfoRow {
    // An item's own id does not lead to its side rows. The index name links it to Produce,
    // MiniHouse, Riding and MiniHouseFurniture, so the names here have to match those written in
    // LoadSideTables.
    std::uint16_t m_usId;
    const char* m_pcName;
    std::uint32_t m_uiClass;
    const char* m_pcUseSkill;
    std::uint32_t m_uiBelongType;
};

// Each row sets up one condition, and the rest of its columns are kept neutral: "-" for no skill
// and 0 for no restriction. A test can then expect the complete list of lines, not just the one it
// is about. kCharm is the exception and combines several sections.
constexpr InfoRow kInfoRows[] = {
    {kPlain, "Plain", 0, "-", 0},
    {kRecipe, "Recipe_Sword", 11, "UseSkill", 0},
    {kRecipeOtherSkill, "Recipe_Sword", 11, "Heal01", 0},
    {kRecipeNoPrefix, "Sword", 11, "UseSkill", 0},
    {kRecipeShortRow, "Recipe_Short", 11, "UseSkill", 0},
    {kNotRecipe, "Recipe_Sword", 0, "UseSkill", 0},
    {kRecipeNoProduce, "Recipe_None", 11, "UseSkill", 0},
    {kPlaces, "Bookmark", 13, "-", 0},
    {kHouse, "House", 18, "-", 0},
    {kHouseShortRow, "HouseShort", 18, "-", 0},
    {kHouseNoRow, "HouseNone", 18, "-", 0},
    {kMount49, "Horse49", 23, "-", 0},
    {kMount24, "Horse24", 23, "-", 0},
    {kMount5, "Horse5", 23, "-", 0},
    {kMount0, "Horse0", 23, "-", 0},
    {kMountShortRow, "HorseShort", 23, "-", 0},
    {kDated, "Ticket", 29, "-", 0},
    {kMinigame, "GameTable", 9, "-", 0},
    {kStakeChair, "Chair", 9, "-", 0},
    {kPlainTable, "PlainTable", 9, "-", 0},
    {kTrinket, "Trinket", 4, "-", 0},
    {kValued, "Battery", 24, "-", 0},
    {kSkillItem, "HealScroll", 0, "Heal01", 0},
    {kUnknownSkill, "OddScroll", 0, "Nope01", 0},
    {kCharm, "Charm", 4, "Heal01", 1},
    {kBound + 0, "Bound1", 4, "-", 1},
    {kBound + 1, "Bound2", 4, "-", 2},
    {kBound + 2, "Bound3", 4, "-", 3},
    {kBound + 3, "Bound4", 4, "-", 4},
    {kBound + 4, "Bound5", 4, "-", 5},
    {kBound + 5, "Bound6", 4, "-", 6},
    {kBound + 6, "Bound7", 4, "-", 7},
    {kBound + 7, "Bound8", 4, "-", 8},
};

// The ItemInfo row reaches the end of the set name (345 + 32).
constexpr std::size_t kInfoRowSize = 377;
// The ItemViewInfo row reaches the end of the description (278 + 258).
constexpr std::size_t kViewRowSize = 536;

// A server time of 2027-03-10 12:00 for the remaining times.
class FixedServerTime : public StatusWinHooks {
public:
    std::time_t GetServerDateTime() override { return m_tNow; }
    std::time_t m_tNow = 0;
};

// The usage lines depend on global state: tables, hooks, time zone, client directories, frame
// time, cooldowns and production entries. SetUp fixes all of these and TearDown puts them back or
// clears them, so a new global input needs a line in both.
class UsageLinesTest : public testing::Test {
protected:
    void SetUp() override {
        // The old value is copied into a string before setenv, since the pointer from getenv may
        // no longer be valid afterwards. The flag tells an unset variable from an empty one, so
        // TearDown can restore either.
        const char* pcZone = std::getenv("TZ");
        m_bHadZone = pcZone != nullptr;
        m_kZone = pcZone != nullptr ? pcZone : "";
        // The zone has to be set before mktime below, which reads its input as local time. With
        // UTC the packed dates and the fixed time agree on any machine.
        setenv("TZ", "UTC", 1);
        tzset();
        std::tm kNow{};
        // std::tm counts years from 1900 and months from 0, so 127 is 2027 and 2 is March.
        kNow.tm_year = 127;
        kNow.tm_mon = 2;
        kNow.tm_mday = 10;
        kNow.tm_hour = 12;
        kNow.tm_isdst = -1;
        m_kServerTime.m_tNow = std::mktime(&kNow);
        // The hook object is a member of the fixture, so the previous hooks have to be back in
        // place before the fixture is destroyed.
        m_pkPreviousHooks = SetStatusWinHooks(&m_kServerTime);
        // The skill lookups, cooldowns and production list are the travel windows'.
        m_pkPreviousSkillHooks = SetSkillWinHooks(&SkillWinHooks::Instance());

        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(m_kFolder.MakeFolder("ResSystem"));
        // This has to come before LoadSkills: LoadSkillTables takes no path and looks in the
        // client directories, which now lead to the temporary folder and its ResSystem subfolder.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        ASSERT_TRUE(m_kScope.IsAdded());
        m_spFont = MakeBoxKtFont(m_kScope);
        ASSERT_NE(m_spFont, nullptr);
        // The description is measured with this font, so without it the description lines would be
        // missing.
        m_kLines.m_pkFont = m_spFont;

        // The loaders are void functions with ASSERTs inside. A failure there returns from the
        // loader alone, and SetUp goes on, but the recorded fatal failure still keeps the test
        // body from running.
        LoadTexts(TableId::TextData, kFirstTexts);
        LoadTexts(TableId::TextData2, kSecondTexts);
        LoadItemTables();
        LoadSideTables();
        LoadSkills();
        SkillList::GetInstance().ClearAll();
        ProductionList::GetInstance().SetEntries({});
        // Cooldowns are measured against this frame time of 100 seconds. An entry started at 40
        // for 70 seconds has 40 + 70 - 100 = 10 seconds left.
        PublishFrameTime(100.0f);
    }

    void TearDown() override {
        SetSkillWinHooks(m_pkPreviousSkillHooks);
        PublishFrameTime(0.0f);
        ProductionList::GetInstance().SetEntries({});
        SkillList::GetInstance().ClearAll();
        // The recorder lets go of the font before the fixture does, so it is not left pointing at
        // a released one.
        m_kLines.m_pkFont = nullptr;
        m_spFont = nullptr;
        // LoadSkillTables empties the skill-name index before it loads; without the skill file
        // it stops there, so no name points into the tables released next.
        std::filesystem::remove(m_kFolder.PathOf("ResSystem/ActiveSkill.brn"));
        // This call needs the client directories to lead to the temporary folder still, so they
        // are reset only further down. The failure is the expected result, and the lookup after it
        // shows that the index really is empty.
        EXPECT_FALSE(LoadSkillTables());
        EXPECT_EQ(FindActiveSkillByName("Heal01"), nullptr);
        ReleaseAllDataTableHolders();
        InitClientDirectories();
        SetStatusWinHooks(m_pkPreviousHooks);
        if (m_bHadZone) {
            setenv("TZ", m_kZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // LoadRows
    //   A table of the rows loaded into the holder.
    void LoadRows(TableId eId, const std::vector<Row>& kRows) {
        // The holder's own facts give the version and file name, so one helper serves all tables.
        // Rows are added with their own sizes, which lets a table mix full rows with ones that are
        // cut short. Loading again replaces the table, and pointers into its old rows must not be
        // used after that.
        const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
        TableWriter kWriter(kInfo.facts->version);
        for (const Row& kRow : kRows) {
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = m_kFolder.PathOf(kInfo.facts->fileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(kInfo.load(kPath.c_str())) << kInfo.facts->fileName;
    }

    template <std::size_t N>
    void LoadTexts(TableId eId, const TextRow (&akRows)[N]) {
        std::vector<Row> kRows;
        for (const TextRow& kText : akRows) {
            TableRecord kRecord;
            kRecord.U32(kText.m_uiId).Text("None", 32).Text("None", 32);
            // The text is the last column and is stored at its own length plus the terminator, so
            // these rows differ in size.
            kRecord.Text(kText.m_pcText, std::strlen(kText.m_pcText) + 1);
            kRows.push_back(kRecord.Data());
        }
        LoadRows(eId, kRows);
    }

    // The item rows, and a view row of each id named like the item (the trade items have none).
    void LoadItemTables() {
        std::vector<Row> kInfo;
        std::vector<Row> kView;
        for (const InfoRow& kItem : kInfoRows) {
            Row kRow = NamedRow(kInfoRowSize, kItem.m_usId, kItem.m_pcName);
            // The offsets are those of the full row: class at 102, restriction id at 273, used
            // skill at 313 and set name at 345. The row already has its final size and is zeroed,
            // so unset columns read as 0 or as empty text.
            PutU32(kRow, 102, kItem.m_uiClass);
            PutU32(kRow, 106, 1);
            PutU32(kRow, 273, kItem.m_uiBelongType);
            PutText(kRow, 313, kItem.m_pcUseSkill);
            PutText(kRow, 345, "-");
            kInfo.push_back(kRow);
            if (kItem.m_usId < kBound) {
                Row kViewRow = NamedRow(kViewRowSize, kItem.m_usId, kItem.m_pcName);
                // kCharm alone gets a description. The others hold "-", which means none, so their
                // expected lines do not begin with one.
                PutText(kViewRow, 278, kItem.m_usId == kCharm ? "Fine." : "-");
                kView.push_back(kViewRow);
            }
        }
        LoadRows(TableId::ItemInfo, kInfo);
        LoadRows(TableId::ItemViewInfo, kView);
    }

    void LoadSideTables() {
        auto ProduceRow = [](std::uint16_t usId, const char* pcName, std::uint32_t uiKind,
                             std::uint32_t uiMastery, std::size_t uiSize = 406) {
            Row kRow = NamedRow(uiSize, usId, pcName);
            // A column is written only if the row holds all of it. At 404 bytes the row has its
            // kind at 390 but lacks the last two bytes of the mastery at 402, and at 300 bytes it
            // has neither.
            if (uiSize >= 394) {
                PutU32(kRow, 390, uiKind);
            }
            if (uiSize >= 406) {
                PutU32(kRow, 402, uiMastery);
            }
            return kRow;
        };
        // Kind 3 joins Recipe_Sword and Smithing, whose points count together, while Cooking is of
        // kind 4. Id 5 is not used, and 99, which a test passes as an entry, has no row either.
        LoadRows(TableId::Produce,
                 {ProduceRow(1, "Recipe_Sword", 3, 100), ProduceRow(2, "Smithing", 3, 0),
                  ProduceRow(3, "Cooking", 4, 0), ProduceRow(4, "Recipe_Short", 3, 0, 404),
                  ProduceRow(6, "Stub", 3, 0, 300)});

        auto HoursRow = [](const char* pcName, std::size_t uiOffset, std::uint16_t usHours,
                           std::size_t uiSize) {
            Row kRow = NamedRow(uiSize, 1, pcName);
            // The hours take two bytes, so a row one byte short of their end gets none. 83 bytes
            // for the house and 131 for the mount are exactly that boundary.
            if (uiSize >= uiOffset + 2) {
                PutU16(kRow, uiOffset, usHours);
            }
            return kRow;
        };
        // Both rows have id 1, which works because the item finds its row by name: the items
        // "House" and "HouseShort" have ids 11 and 12.
        LoadRows(TableId::MiniHouse,
                 {HoursRow("House", 82, 30, 84), HoursRow("HouseShort", 82, 30, 83)});
        std::vector<Row> kRiding;
        std::uint16_t usId = 1;
        for (const auto& [pcName, usHours, uiSize] :
             {std::tuple{"Horse49", 49, 132}, std::tuple{"Horse24", 24, 132},
              std::tuple{"Horse5", 5, 132}, std::tuple{"Horse0", 0, 132},
              std::tuple{"HorseShort", 49, 131}}) {
            // The tuples deduce int for the numbers, hence the casts to the parameter types.
            // HoursRow gives each row id 1, and the next line replaces it with a running id.
            Row kRow = HoursRow(pcName, 130, static_cast<std::uint16_t>(usHours),
                                static_cast<std::size_t>(uiSize));
            PutU16(kRow, 0, usId++);
            kRiding.push_back(kRow);
        }
        LoadRows(TableId::Riding, kRiding);

        auto FurnitureRow = [](const char* pcName, const char* pcText, std::uint32_t uiKind) {
            // 102 bytes end exactly after the kind at 98 to 101. The text at 66 and the kind are
            // both needed to pick out a minigame table, so the three rows vary them separately.
            Row kRow = NamedRow(102, 0, pcName);
            PutText(kRow, 66, pcText);
            PutU32(kRow, 98, uiKind);
            return kRow;
        };
        LoadRows(TableId::MiniHouseFurniture,
                 {FurnitureRow("GameTable", "MINIGAME", 0), FurnitureRow("Chair", "SEAT", 1),
                  FurnitureRow("PlainTable", "TABLE", 0)});

        auto MapRow = [](std::uint16_t usMapId, const char* pcName, std::size_t uiSize) {
            Row kRow(uiSize, 0);
            PutU16(kRow, 0, usMapId);
            // The name begins at byte 14, so a row of 14 bytes has an id that can be found but no
            // name.
            if (uiSize > 14) {
                PutText(kRow, 14, pcName);
            }
            return kRow;
        };
        LoadRows(TableId::MapInfo,
                 {MapRow(1, "Roumen", 80), MapRow(2, "Elderine", 80), MapRow(3, "Cut", 14)});

        // Flag bytes 4, 5, 7 and 8; row 7 ends before byte 8.
        auto BelongRow = [](std::uint32_t uiId, std::uint8_t uc4, std::uint8_t uc5,
                            std::uint8_t uc7, std::uint8_t uc8, std::size_t uiSize = 9) {
            // The row is built at its full nine bytes and cut afterwards. With the smaller size
            // from the start, writing flag 8 would go past the end of row 7.
            Row kRow(9, 0);
            PutU32(kRow, 0, uiId);
            kRow[4] = uc4;
            kRow[5] = uc5;
            kRow[7] = uc7;
            kRow[8] = uc8;
            kRow.resize(uiSize);
            return kRow;
        };
        // Row 8 is not written, so the item that refers to it shows what a missing row does.
        LoadRows(TableId::BelongTypeInfo,
                 {BelongRow(1, 1, 1, 1, 1), BelongRow(2, 0, 1, 1, 1), BelongRow(3, 1, 2, 0, 1),
                  BelongRow(4, 0, 1, 0, 1), BelongRow(5, 1, 1, 1, 0), BelongRow(6, 1, 0, 1, 1),
                  BelongRow(7, 1, 1, 1, 1, 8)});
    }

    // "Heal01" is skill 42; the other three skill tables hold one record each.
    void LoadSkills() {
        // The ASSERT inside needs a function without a result, which this lambda is. The files go
        // under ResSystem, where LoadSkillTables looks for them, and not beside the other tables.
        auto Write = [this](const char* pcName, const TableWriter& kWriter) {
            ASSERT_TRUE(kWriter.Write(m_kFolder.PathOf(std::string("ResSystem/") + pcName)));
        };
        TableWriter kActive(ActiveSkillHolder::kVersion);
        TableRecord kHeal;
        // The index name "Heal01" has to equal the text in the item's skill column, and the id 42
        // has to equal the one given to AddCooldown. The cooldown line needs both links: item to
        // skill by name, skill to cooldown by id.
        kHeal.U16(kHealSkillId).Text("Heal01", 32).Zeros(64);
        kActive.AddRecord(kHeal);
        Write("ActiveSkill.brn", kActive);
        TableWriter kView(ActiveSkillViewHolder::kVersion);
        TableRecord kViewRecord;
        kViewRecord.U16(kHealSkillId).Text("Heal01", kActiveSkillViewNameSize).U32(3);
        kViewRecord.Text("Icon", 32).U32(255).U32(255).U32(255);
        kView.AddRecord(kViewRecord);
        Write("ActiveSkillView.brn", kView);
        TableWriter kPassive(PassiveSkillHolder::kVersion);
        TableRecord kPassiveRecord;
        kPassiveRecord.U16(4).Text("PowerofLove01", 32);
        kPassive.AddRecord(kPassiveRecord);
        Write("PassiveSkill.brn", kPassive);
        TableWriter kPassiveView(PassiveSkillViewHolder::kVersion);
        TableRecord kPassiveViewRecord;
        kPassiveViewRecord.U16(4).Zeros(32).U32(1).Text("Icon", 32).U32(0).U32(0).U32(0);
        kPassiveView.AddRecord(kPassiveViewRecord);
        Write("PassiveSkillView.brn", kPassiveView);
        // All four files have to be written by now, as this single call loads the skill tables
        // together.
        ASSERT_TRUE(LoadSkillTables());
    }

    // Make
    //   An item of the id with the record bytes given (the rest zero).
    static NiRefPtr<Item> Make(std::uint16_t usId, const std::vector<RecordBytes>& kBytes = {}) {
        ItemRecord kRecord;
        kRecord.m_usItemId = usId;
        for (const RecordBytes& kField : kBytes) {
            // Offsets below kDataOffset would wrap in the subtraction, and nothing checks the end
            // of the data, so the callers have to stay inside the record. Where two fields
            // overlap, the later one in the list wins.
            std::memcpy(kRecord.m_aucData + (kField.m_uiOffset - ItemRecord::kDataOffset),
                        kField.m_kBytes.data(), kField.m_kBytes.size());
        }
        NiRefPtr<Item> spItem = Item::CreateFromRecord(kRecord);
        EXPECT_NE(spItem, nullptr) << usId;
        if (spItem != nullptr) {
            spItem->DecRefCount(); // the factory's reference; the pointer keeps its own
        }
        return spItem;
    }

    // Build
    //   The usage lines of the item (with its view row) from line iStart; the lines written.
    Lines Build(Item* pkItem, std::int32_t iStart = 0) {
        // ASSERT cannot be used in a function that returns a value, so a null item is recorded
        // with ADD_FAILURE and gives no lines. Callers pass the result of Make directly; that
        // temporary pointer keeps its item alive until the call is over.
        if (pkItem == nullptr) {
            ADD_FAILURE() << "no item";
            return {};
        }
        return BuildView(pkItem->GetView(), pkItem, iStart);
    }

    // BuildView
    //   The usage lines of a view row and an item or null from line iStart; the lines written.
    Lines BuildView(const std::uint8_t* pucView, Item* pkItem, std::int32_t iStart = 0) {
        // The count is a member so that a test can look at it after the call. The recorder is not
        // emptied here: lines written beforehand stay and can influence the result, so tests reset
        // it themselves.
        m_iLine = iStart;
        m_kLines.AddUsageLines(pucView, pkItem, &m_iLine, 1);
        // A count below the start would turn the two iterators below into an invalid range, so
        // this case is reported before the lines are copied.
        if (m_iLine < iStart) {
            ADD_FAILURE() << "the count went back";
            return {};
        }
        return {m_kLines.m_akLines.begin() + iStart, m_kLines.m_akLines.begin() + m_iLine};
    }

    TempFolder m_kFolder;
    // Declared before m_spFont and so destroyed after it, because the font is made from this
    // scope.
    BoxFontScope m_kScope{DefaultBoxFont()};
    NiRefPtr<KtFont> m_spFont;
    FixedServerTime m_kServerTime;
    StatusWinHooks* m_pkPreviousHooks = nullptr;
    KtSkillWinHooks* m_pkPreviousSkillHooks = nullptr;
    bool m_bHadZone = false;
    std::string m_kZone;
    RecordingLines m_kLines;
    std::int32_t m_iLine = 0;
};

} // namespace

// Only the largest unit is printed and its fraction is dropped: 3723000 ms is 1 hour with the 123
// seconds left out, and 59999 ms is 59 s, not a minute. The blank before the minutes fills the %s
// of that text. Half a second still shows "0 s", while exactly 0 gives an empty string.
TEST_F(UsageLinesTest, FormatCooldownShowsTheLargestUnitLeft) {
    const struct {
        std::int32_t m_iMilliseconds;
        const char* m_pcText;
    } akCases[] = {
        {3723000, "1 hours"}, {7200000, "2 hours"}, {125000, " 2 min"},
        {3599000, " 59 min"}, {60000, " 1 min"},    {59999, "59 s"},
        {9500, "9 s"},        {500, "0 s"},         {0, ""},
    };
    for (const auto& kCase : akCases) {
        EXPECT_STREQ(FormatCooldown(kCase.m_iMilliseconds), kCase.m_pcText)
            << kCase.m_iMilliseconds;
    }
}

// The time left is start + duration - 100 in seconds, formatted by FormatCooldown. The double
// blank in "Cooldown:  2 min" is the one after the colon plus the one of the minutes text. If the
// entry has run out, or no entry matches the item's skill, the label is left out as well.
TEST_F(UsageLinesTest, TheSkillCooldownLineShowsTheTimeLeftOfTheSkillTheItemUses) {
    struct Case {
        const char* m_pcCase;
        std::uint16_t m_usItem;
        std::uint16_t m_usCooldownSkill; // 0: no cooldown entry
        float m_fStart;
        float m_fDuration;
        Lines m_kLines;
    };
    const Case akCases[] = {
        {"an hour and more",
         kSkillItem,
         kHealSkillId,
         100.0f,
         3723.0f,
         {White("Cooldown: 1 hours")}},
        {"minutes", kSkillItem, kHealSkillId, 100.0f, 125.0f, {White("Cooldown:  2 min")}},
        {"seconds", kSkillItem, kHealSkillId, 100.0f, 9.5f, {White("Cooldown: 9 s")}},
        {"started earlier", kSkillItem, kHealSkillId, 40.0f, 70.0f, {White("Cooldown: 10 s")}},
        {"run out", kSkillItem, kHealSkillId, 0.0f, 5.0f, {}},
        {"no entry", kSkillItem, 0, 0.0f, 0.0f, {}},
        {"another skill's entry", kSkillItem, kHealSkillId + 1, 100.0f, 60.0f, {}},
        {"a skill without a row", kUnknownSkill, kHealSkillId, 100.0f, 60.0f, {}},
        {"no skill", kPlain, kHealSkillId, 100.0f, 60.0f, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        // Cooldowns outlast a case, so the list is emptied before each one; otherwise an earlier
        // entry for skill 42 would still count.
        SkillList::GetInstance().ClearAll();
        if (kCase.m_usCooldownSkill != 0) {
            ASSERT_TRUE(SkillList::GetInstance().AddCooldown(kCase.m_usCooldownSkill,
                                                             kCase.m_fStart, kCase.m_fDuration));
        }
        m_kLines.ResetLines();
        EXPECT_EQ(Describe(Build(Make(kCase.m_usItem))), Describe(kCase.m_kLines));
    }
}

// The player's mastery is the sum of the points of all entries whose Produce row has the recipe's
// kind. In the first case that is 60 + 30 = 90, below 100 and so red; 70 + 30 reaches 100 and is
// white. The large pair would add up to 0 in 32 bits and turn red, so the sum has to be wider. The
// line needs class 11, the "UseSkill" skill, the name prefix and a full row together.
TEST_F(UsageLinesTest, ARecipeShowsTheMasteryItsProduceNeedsRedAboveThePlayersMastery) {
    struct Case {
        const char* m_pcCase;
        std::uint16_t m_usItem;
        std::vector<ProductionEntry> m_kEntries;
        Lines m_kLines;
    };
    const Case akCases[] = {
        {"the kind's points fall short",
         kRecipe,
         {{2, 60}, {3, 500}, {1, 30}},
         {Red("Mastery 100")}},
        {"the kind's points reach it", kRecipe, {{2, 70}, {1, 30}}, {White("Mastery 100")}},
        {"entries without a kind do not count",
         kRecipe,
         {{6, 1000}, {99, 1000}, {2, 10}},
         {Red("Mastery 100")}},
        {"no entries", kRecipe, {}, {Red("Mastery 100")}},
        {"the sum does not wrap", kRecipe, {{2, 0xFFFFFFFFu}, {1, 1}}, {White("Mastery 100")}},
        {"another skill", kRecipeOtherSkill, {}, {}},
        {"no recipe prefix", kRecipeNoPrefix, {}, {}},
        {"another class", kNotRecipe, {}, {}},
        {"no Produce row", kRecipeNoProduce, {}, {}},
        {"a Produce row too short for the mastery", kRecipeShortRow, {}, {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        ProductionList::GetInstance().SetEntries(kCase.m_kEntries);
        m_kLines.ResetLines();
        EXPECT_EQ(Describe(Build(Make(kCase.m_usItem))), Describe(kCase.m_kLines));
    }
}

TEST_F(UsageLinesTest, TheDescriptionIsCutIntoLinesOfTwoHundredPixels) {
    // The box font: letters 8 pixels, the blank 4.
    const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";
    struct Case {
        const char* m_pcCase;
        std::string m_kDescription;
        std::size_t m_uiRowSize;
        std::int32_t m_iStart;
        Lines m_kLines;
    };
    const Case akCases[] = {
        {"fits", "A short line.", kViewRowSize, 0, {White("A short line.")}},
        {"cut at the blank within the last 20 characters",
         std::string(23, 'a') + " bbbbbbbb",
         kViewRowSize,
         0,
         {White("aaaaaaaaaaaaaaaaaaaaaaa"), White(" bbbbbbbb")}},
        {"no blank: cut mid-word 20 characters back",
         kAlphabet,
         kViewRowSize,
         0,
         {White("abcd"), White("efghijklmnopqrstuvwxyz")}},
        {"stops at the 50th line",
         kAlphabet + kAlphabet,
         kViewRowSize,
         48,
         {White("abcd"), White("efgh")}},
        {"none", "-", kViewRowSize, 0, {}},
        {"a text that begins with the none mark", "-Not shown", kViewRowSize, 0, {}},
        {"empty", "", kViewRowSize, 0, {}},
        {"a row that ends before the description", "Lost", 278, 0, {}},
        {"a row that ends inside it", "Cut short", 281, 0, {White("Cut")}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        Row kView = NamedRow(kViewRowSize, 1, "Plain");
        // The text is copied while the row still has its full size and the row is cut afterwards.
        // At 281 bytes three characters are left with no terminator, so the end of the row has to
        // end the text.
        std::memcpy(kView.data() + 278, kCase.m_kDescription.data(), kCase.m_kDescription.size());
        kView.resize(kCase.m_uiRowSize);
        LoadRows(TableId::ItemViewInfo, {kView});
        m_kLines.ResetLines();
        // The view row is looked up after the load, because the load has replaced the table. A
        // null item leaves the description as the one section with something to show.
        EXPECT_EQ(Describe(BuildView(GetItemViewInfo(1), nullptr, kCase.m_iStart)),
                  Describe(kCase.m_kLines));
    }

    // Without line 0's font nothing can be measured and no description is written.
    Row kView = NamedRow(kViewRowSize, 1, "Plain");
    PutText(kView, 278, "Unmeasured");
    LoadRows(TableId::ItemViewInfo, {kView});
    m_kLines.ResetLines();
    m_kLines.m_pkFont = nullptr;
    EXPECT_TRUE(BuildView(GetItemViewInfo(1), nullptr).empty());
}

// The count is at record byte 2, and the map ids follow from byte 3, ten bytes apart. Id 0xFFFF is
// an empty place and keeps its line. A map whose name cannot be read gets no line, but its number
// is used up, so "4. Elderine" follows "1. Roumen". A count of 0 drops the heading too.
TEST_F(UsageLinesTest, StoredPlacesAreNumberedAndAnEmptyPlaceSaysSo) {
    struct Case {
        const char* m_pcCase;
        std::uint8_t m_ucCount;
        std::vector<std::uint16_t> m_kMapIds;
        Lines m_kLines;
    };
    const Case akCases[] = {
        {"three places, the second empty",
         3,
         {1, 0xFFFF, 2},
         {White("Places: 3"), White("1. Roumen"), White("2. (empty)"), White("3. Elderine")}},
        {"no places", 0, {1}, {}},
        {"a map without a row, or with a row too short for its name",
         4,
         {1, 77, 3, 2},
         {White("Places: 4"), White("1. Roumen"), White("4. Elderine")}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        std::vector<RecordBytes> kBytes = {U8At(2, kCase.m_ucCount)};
        for (std::size_t i = 0; i < kCase.m_kMapIds.size(); i++) {
            kBytes.push_back(U16At(3 + 10 * i, kCase.m_kMapIds[i]));
        }
        m_kLines.ResetLines();
        EXPECT_EQ(Describe(Build(Make(kPlaces, kBytes))), Describe(kCase.m_kLines));
    }

    // A count above ten shows ten places, the last one's entry ending at record byte 102.
    std::vector<RecordBytes> kTwelve = {U8At(2, 12)};
    for (std::size_t i = 0; i < 10; i++) {
        kTwelve.push_back(U16At(3 + 10 * i, 2));
    }
    m_kLines.ResetLines();
    const Lines kLines = Build(Make(kPlaces, kTwelve));
    // The heading plus ten places make eleven lines. The heading shows the stored count of 12,
    // while the list stops at the tenth place, whose id is at byte 3 + 10 * 9 = 93.
    ASSERT_EQ(kLines.size(), 11u);
    EXPECT_EQ(kLines[0].m_kText, "Places: 12");
    EXPECT_EQ(kLines[10].m_kText, "10. Elderine");
}

// The hours are split by 24 and a part that is 0 is left out: 49 is 2d 1h, 24 is 1d alone and 30
// is 1d 6h. If the hours are 0 or cannot be read, the whole line is missing, including the word
// "Rental".
TEST_F(UsageLinesTest, HouseAndMountRentalsShowTheirDaysAndHours) {
    const struct {
        std::uint16_t m_usItem;
        Lines m_kLines;
    } akCases[] = {
        {kMount49, {White("Rental 2d 1h")}},
        {kMount24, {White("Rental 1d")}},
        {kMount5, {White("Rental 5h")}},
        {kMount0, {}},
        {kMountShortRow, {}},
        {kHouse, {White("Rental 1d 6h")}},
        {kHouseShortRow, {}},
        {kHouseNoRow, {}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_usItem);
        m_kLines.ResetLines();
        EXPECT_EQ(Describe(Build(Make(kCase.m_usItem))), Describe(kCase.m_kLines));
    }
}

TEST_F(UsageLinesTest, RemainingTimesCountFromTheServersTime) {
    // The server's time is 2027-03-10 12:00. Class 29 keeps its date at record byte 10 and
    // shows it red, with the expired text once it has passed; a class-4 item keeps its expiry
    // in its attribute block (record byte 2) and adds the date.
    struct Case {
        const char* m_pcCase;
        std::uint16_t m_usItem;
        std::size_t m_uiOffset;
        std::uint32_t m_uiDate;
        Lines m_kLines;
    };
    // From March 10 12:00 to March 12 15:30 are 2 days, 3 hours and 30 minutes, and parts that are
    // 0 are left out. A date equal to the server's time already counts as expired. Once past, a
    // class-4 item shows the bare "Left:" followed by its date. Zero and a low byte of 0xFF both
    // mean no date and give no line.
    const Case akCases[] = {
        {"class 29, days hours and minutes",
         kDated,
         10,
         Pack(2027, 3, 12, 15, 30),
         {Red("Left: 2d 3h 30m")}},
        {"class 29, hours", kDated, 10, Pack(2027, 3, 10, 17, 0), {Red("Left: 5h")}},
        {"class 29, past", kDated, 10, Pack(2027, 3, 9, 0, 0), {Red("Left: expired")}},
        {"class 29, now", kDated, 10, Pack(2027, 3, 10, 12, 0), {Red("Left: expired")}},
        {"class 29, no date", kDated, 10, 0x12345FFu, {}},
        {"class 29, zero", kDated, 10, 0, {}},
        {"expiry in a day",
         kTrinket,
         2,
         Pack(2027, 3, 11, 12, 0),
         {White("Left: 1d"), White("Until 2027-03-11 12:00")}},
        {"expiry in minutes",
         kTrinket,
         2,
         Pack(2027, 3, 10, 12, 45),
         {White("Left: 45m"), White("Until 2027-03-10 12:45")}},
        {"expired",
         kTrinket,
         2,
         Pack(2027, 3, 1, 0, 0),
         {White("Left:"), White("Until 2027-03-01 00:00")}},
        {"an expiry low byte of 0xFF", kTrinket, 2, 0xABCDEFFFu, {}},
        {"no expiry", kTrinket, 2, 0, {}},
        {"a class without an attribute block", kPlain, 2, Pack(2027, 3, 11, 12, 0), {}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        m_kLines.ResetLines();
        // The date is the only field set. For the plain item it lies at the same byte 2 as for the
        // trinket, so it is the class that decides whether those bytes are read as an expiry.
        EXPECT_EQ(Describe(Build(Make(kCase.m_usItem, {U32At(kCase.m_uiOffset, kCase.m_uiDate)}))),
                  Describe(kCase.m_kLines));
    }
}

TEST_F(UsageLinesTest, FurnitureShowsAMinigameStakeAsAPriceRowOrItsDate) {
    // The minigame table: an empty line whose row shows the stake at record byte 30.
    m_kLines.ResetLines();
    for (const char* pcText : {"a", "b", "c"}) {
        m_kLines.WriteLine(m_iLine, pcText);
    }
    // The record holds a stake and a date at once, in bytes 30 to 37 and 5 to 8. The one expected
    // line shows that a minigame table does not show its date.
    const Lines kStake =
        Build(Make(kMinigame, {I64At(30, 1234567), U32At(5, Pack(2027, 3, 12, 12, 0))}), 3);
    EXPECT_EQ(Describe(kStake), Describe({White("")}));
    EXPECT_EQ(m_kLines.m_iPriceRowStart, 7);
    ASSERT_EQ(m_kLines.m_kPrices.size(), 1u);
    const tooltiptest::PriceCall& kPrice = m_kLines.m_kPrices[0];
    EXPECT_EQ(kPrice.m_iRow, 1);
    EXPECT_EQ(kPrice.m_iX, 7 + 7);
    EXPECT_EQ(kPrice.m_iY, 3 * (12 + 2) + 7) << "the row of line 3";
    EXPECT_EQ(kPrice.m_iAmount, 1234567);
    EXPECT_TRUE(kPrice.m_bAffordable);

    // Kind 1 furniture: the remaining time and the date at record byte 5.
    const struct {
        const char* m_pcCase;
        std::uint16_t m_usItem;
        std::uint32_t m_uiDate;
        Lines m_kLines;
    } akCases[] = {
        {"a dated seat",
         kStakeChair,
         Pack(2027, 3, 12, 12, 0),
         {White("Left: 2d"), White("Until 2027-03-12 12:00")}},
        {"a seat without a date", kStakeChair, 0xFF, {}},
        {"a kind-0 row of another text", kPlainTable, Pack(2027, 3, 12, 12, 0), {}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcCase);
        m_kLines.ResetLines();
        // Emptied for each case, so the check at the end of the loop sees the price calls of this
        // case alone.
        m_kLines.m_kPrices.clear();
        // A stake of 99 is set in all cases although none may show it, which proves that the
        // furniture row and not the record decides about the price.
        EXPECT_EQ(Describe(Build(Make(kCase.m_usItem, {I64At(30, 99), U32At(5, kCase.m_uiDate)}))),
                  Describe(kCase.m_kLines));
        EXPECT_TRUE(m_kLines.m_kPrices.empty());
    }
}

// Flags 5 and 8 both have to be set for a line to appear, and any value other than 0 counts, such
// as the 2 in row 3. Flag 7 then chooses "Bound" over "Account", and flag 4 adds the bracket,
// which reads "open" for a limit of 0 and "limited" otherwise. Without flag 4 the limit is not
// looked at: row 2 shows "Bound only" with a limit of 5.
TEST_F(UsageLinesTest, TheTradeRestrictionFollowsTheBelongTypeFlags) {
    // Rows: 1 all flags, 2 without 4, 3 without 7 (byte 5 = 2), 4 only 5 and 8, 5 without 8,
    // 6 without 5, 7 too short for byte 8, 8 missing. The limit value is at record byte 6.
    const struct {
        std::uint16_t m_usItem;
        std::uint32_t m_uiLimit;
        Lines m_kLines;
    } akCases[] = {
        {kBound + 0, 0, {Red("Bound (open)")}},
        {kBound + 0, 5, {Red("Bound (limited)")}},
        {kBound + 1, 5, {Red("Bound only")}},
        {kBound + 2, 0, {Red("Account (open)")}},
        {kBound + 2, 7, {Red("Account (limited)")}},
        {kBound + 3, 0, {Red("Account only")}},
        {kBound + 4, 0, {}},
        {kBound + 5, 0, {}},
        {kBound + 6, 0, {}},
        {kBound + 7, 0, {}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << kCase.m_usItem << " limit " << kCase.m_uiLimit);
        m_kLines.ResetLines();
        EXPECT_EQ(Describe(Build(Make(kCase.m_usItem, {U32At(6, kCase.m_uiLimit)}))),
                  Describe(kCase.m_kLines));
        // m_iLine is now the index of the next free line. The red of the restriction must not
        // carry over to whatever is written there.
        EXPECT_TRUE(m_kLines.m_akLines[static_cast<std::size_t>(m_iLine)].m_kColor == kToolTipWhite)
            << "the line after is white again";
    }
}

// Unlike the dates, a value of 0 is shown, so an item with an empty record still gets its line.
TEST_F(UsageLinesTest, AClass24ItemShowsItsValue) {
    m_kLines.ResetLines();
    EXPECT_EQ(Describe(Build(Make(kValued, {U32At(2, 750)}))), Describe({White("Value 750")}));
    m_kLines.ResetLines();
    EXPECT_EQ(Describe(Build(Make(kValued))), Describe({White("Value 0")}));
}

// kCharm has a description, an expiry, a restriction and a skill, so one call shows the order of
// the sections. The first " " is not the one written above but a second one, added because the
// line before the start is a lone blank. The limit bytes are left at 0, hence "open".
TEST_F(UsageLinesTest, TheSectionsComeInOrderAndFollowASeparator) {
    ASSERT_TRUE(SkillList::GetInstance().AddCooldown(kHealSkillId, 100.0f, 9.5f));
    m_kLines.ResetLines();
    m_kLines.WriteLine(m_iLine, "Name");
    m_kLines.WriteLine(m_iLine, " ");
    const Lines kLines = Build(Make(kCharm, {U32At(2, Pack(2027, 3, 11, 12, 0))}), 2);
    EXPECT_EQ(Describe(kLines), Describe({White(" "), White("Fine."), White("Left: 1d"),
                                          White("Until 2027-03-11 12:00"), Red("Bound (open)"),
                                          White("Cooldown: 9 s")}));

    // From line 50 nothing is written; from line 49 only the separator fits.
    m_kLines.ResetLines();
    EXPECT_TRUE(Build(Make(kCharm, {U32At(2, Pack(2027, 3, 11, 12, 0))}), 50).empty());
    m_kLines.ResetLines();
    m_kLines.SetLineText(48, " ");
    EXPECT_EQ(Describe(Build(Make(kCharm, {U32At(2, Pack(2027, 3, 11, 12, 0))}), 49)),
              Describe({White(" ")}));
    // The count stops at 50, the size of the store, and does not run on for the sections that were
    // dropped.
    EXPECT_EQ(m_iLine, 50);
}
