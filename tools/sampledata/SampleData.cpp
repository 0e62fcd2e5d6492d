/*
 * Builds the sample tables and writes them, with the other sample files, into one client folder.
 * WriteSampleData makes the "ResSystem" folder, asks BuildSampleTable for each table the client's
 * holder list names, adds the two title tables, and then runs the writers of the other files until
 * one fails. The table builders here start from Begin and append one record per row, with the
 * fields in the order of the columns where columns are declared. Ids and names are computed from
 * the row index, so tables that refer to each other agree when they are built with the same row
 * count.
 */
#include "tools/sampledata/SampleData.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/JpegScreenshot.h"
#include "client/services/LevelTables.h"
#include "client/windows/travel/SkillTables.h"
#include "tools/curwriter/SampleCursors.h"
#include "tools/sampledata/CharSelectTexts.h"
#include "tools/sampledata/CreationShopTexts.h"
#include "tools/sampledata/GroupedTextWriter.h"
#include "tools/sampledata/HeadUpTexts.h"
#include "tools/sampledata/QuillnestAddressFile.h"
#include "tools/sampledata/SampleActions.h"
#include "tools/sampledata/SampleCharacters.h"
#include "tools/sampledata/SampleConf.h"
#include "tools/sampledata/SampleEffects.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/sampledata/SampleHitNumbers.h"
#include "tools/sampledata/SampleItems.h"
#include "tools/sampledata/SampleLookGear.h"
#include "tools/sampledata/SampleLookTables.h"
#include "tools/sampledata/SampleMiniHouse.h"
#include "tools/sampledata/SampleMiscMarkers.h"
#include "tools/sampledata/SampleMonsters.h"
#include "tools/sampledata/SampleMounts.h"
#include "tools/sampledata/SamplePortraits.h"
#include "tools/sampledata/SampleProjectiles.h"
#include "tools/sampledata/SampleShaders.h"
#include "tools/sampledata/SampleSounds.h"
#include "tools/sampledata/SampleStatusTables.h"
#include "tools/sampledata/SampleTerrain.h"
#include "tools/sampledata/SampleToolTipTables.h"
#include "tools/sampledata/SampleZone.h"
#include "tools/sampledata/StatusWinTexts.h"
#include "tools/sampledata/ZoneRoadTexts.h"
#include "tools/uilayout/AccountScreenData.h"
#include "tools/uilayout/CharSelectWinTexts.h"
#include "tools/uilayout/LoginScreenData.h"
#include "tools/uilayout/MessageBoxCaptions.h"
#include "tools/uilayout/UiData.h"

namespace {

constexpr std::uint32_t kNameWidth = 32;
// ColorRows multiplies the row index by 4 to get a byte, so this count can grow to 64 (63 * 4 =
// 252) before the levels wrap.
constexpr std::uint32_t kColorCount = 54;
constexpr const char* kNone = TextTableHolder::kNoSoundName;

// The actions the emotion words name, with their ids in "ActionViewInfo.brn".
struct SampleAction {
    const char* word;
    const char* action;
};
// Each action is spelled as the command of kSampleActionRows, and the order is that of its ids 1
// to 5. EmotionRows takes its first words from here unchanged and builds the later ones from them.
constexpr SampleAction kActions[] = {
    {"wave", "Wave"}, {"bow", "Bow"}, {"dance", "Dance"}, {"laugh", "Laugh"}, {"cry", "Cry"},
};

// Cuts the last four characters, the ".brn" extension, so "MobInfo.brn" gives "MobInfo". A table
// file with an extension of another length would get a wrong name in its rows.
std::string Stem(TableId id) {
    const std::string file = GetTableFacts(id).fileName;
    return file.substr(0, file.size() - 4);
}

// The tables built in this file get their scrambling here, so a new builder should start from this
// too. Columns are left to the caller, and the text and word filter tables declare none.
TableWriter Begin(std::uint32_t version) {
    TableWriter writer(version);
    writer.SetScrambled(true);
    return writer;
}

// The last field is as wide as the text and its terminator, so records differ in length: "Click"
// takes 4 + 32 + 32 + 6 = 74 bytes. The voice and sound names have fixed fields, and a text
// without them passes kNone for both.
void AddText(TableWriter& writer, std::uint32_t id, const char* voice, const char* sound,
             const std::string& text) {
    TableRecord record;
    record.U32(id).Text(voice, kNameWidth).Text(sound, kNameWidth).Text(text, text.size() + 1);
    writer.AddRecord(record);
}

// The rows every text table carries: one per text id its server codes answer, then fillers.
void AddServerTexts(TableWriter& writer, std::uint8_t table) {
    std::set<std::uint32_t> written;
    for (const std::int32_t code : GetServerErrorCodes(table)) {
        const std::uint32_t id = FindServerErrorTextId(code).id;
        // Several server codes can answer with the same text id. The first code met writes the row
        // and appears in its text, and the later ones are passed over. The set lives for one call,
        // so it compares the ids of server codes with each other and not with rows added by other
        // steps.
        if (written.insert(id).second) {
            AddText(writer, id, kNone, kNone,
                    "The server refused the request (" + std::to_string(code) + ").");
        }
    }
}

// The texts of one screen's table that belong in text table uiTable.
template <std::size_t N>
void AddScreenTexts(TableWriter& writer, const SampleDisplayText (&texts)[N], std::uint8_t table) {
    // One array can hold texts of both tables. FirstTexts passes 1 and SecondTexts passes 2, so
    // the entry {2, 1905624285, ...} of kCharSelectTexts is skipped in the first call and written
    // in the second. The array length is deduced from the argument, so adding an entry needs no
    // change here.
    for (const SampleDisplayText& text : texts) {
        if (text.table == table) {
            AddText(writer, text.id, kNone, kNone, text.text);
        }
    }
}

// The loop watches the writer's record count and not i, so rows is a minimum for the whole table.
// With 60 records present and 100 wanted it adds 40, with ids base to base + 39; with 100 or more
// present it adds nothing.
void FillTexts(TableWriter& writer, std::uint32_t base, std::uint32_t rows) {
    for (std::uint32_t i = 0; writer.GetRecordCount() < rows; i++) {
        AddText(writer, base + i, kNone, kNone, "Sample text " + std::to_string(i));
    }
}

// Writes the fixed texts, then those of the screens, then the server answers and the texts marked
// for table 1. Rows appear in the order of these calls and are not sorted by id.
TableWriter FirstTexts(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    AddText(writer, kSampleGreetingTextId, "Greeting", kNone, "Welcome to ZorvikOnline!");
    AddText(writer, 2, kNone, "SFX_CLICK", "Click");
    AddText(writer, 3, kNone, kNone,
            "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4"); // a double-byte greeting
    AddText(writer, kGenericFailureTextId, kNone, kNone, "Request failed");
    AddText(writer, kScreenshotFolderTextId, kNone, kNone, "\\ZorvikOnline Screenshots");
    AddText(writer, kAntiAliasUnavailableTextId, kNone, kNone,
            "Anti-aliasing is not available on this display.");
    for (const MessageBoxCaption& caption : kMessageBoxCaptions) {
        AddText(writer, caption.textId, kNone, kNone, caption.caption);
    }
    for (const ZoneRoadText& zoneText : kZoneRoadTexts) {
        AddText(writer, zoneText.textId, kNone, kNone, zoneText.text);
    }
    for (const MessageBoxCaption& text : kCharSelectWinTexts) {
        AddText(writer, text.textId, kNone, kNone, text.caption);
    }
    for (const AccountScreenText& text : kAccountScreenTexts) {
        AddText(writer, text.textId, kNone, kNone, text.text);
    }
    for (const MessageBoxCaption& text : kLoginWindowTexts) {
        AddText(writer, text.textId, kNone, kNone, text.caption);
    }
    AddServerTexts(writer, 1);
    AddScreenTexts(writer, kCharSelectTexts, 1);
    AddScreenTexts(writer, kCreationShopTexts, 1);
    AddScreenTexts(writer, kHeadUpTexts, 1);
    AddScreenTexts(writer, kStatusWinTexts, 1);
    AddScreenTexts(writer, kActionWinTexts, 1);
    // The fillers come last because FillTexts counts what is already there. Called earlier, it
    // would fill the table up to rows and the screen texts would then be added on top.
    FillTexts(writer, 0x10000000, rows);
    return writer;
}

// Follows the same steps as FirstTexts with the second table's arrays. kHeadUpTexts has no call
// here because its entries all belong to table 1.
TableWriter SecondTexts(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer = Begin(version);
    AddText(writer, 1, kNone, kNone, "Second table");
    for (const ZoneRoadText& zoneText : kZoneRoadTexts2) {
        AddText(writer, zoneText.textId, kNone, kNone, zoneText.text);
    }
    for (const MessageBoxCaption& text : kCharSelectWinTexts2) {
        AddText(writer, text.textId, kNone, kNone, text.caption);
    }
    AddServerTexts(writer, 2);
    AddScreenTexts(writer, kCharSelectTexts, 2);
    AddScreenTexts(writer, kCreationShopTexts, 2);
    AddScreenTexts(writer, kStatusWinTexts, 2);
    AddScreenTexts(writer, kActionWinTexts, 2);
    // This base differs from the first table's, so the two tables' filler ids run in separate
    // ranges.
    FillTexts(writer, 0x20000000, rows);
    return writer;
}

// The id of row i: 1, 2, 3 ... for u16 ids, wrapping after 255 for u8 ids.
std::uint16_t RowId(std::uint32_t i, HolderKind kind) {
    // Both ranges start at 1, so no row gets id 0. For byte ids row 254 gets 255 and row 255 gets
    // 1 again. For two-byte ids the wrap comes after 65534, so 0xFFFF is never given out.
    if (kind == HolderKind::IdU8) {
        return static_cast<std::uint16_t>(1 + i % 255);
    }
    return static_cast<std::uint16_t>(1 + i % 65534);
}

TableWriter SlanderRows(const TableFacts& facts, std::uint32_t rows) {
    TableWriter writer = Begin(facts.version);
    for (std::uint32_t i = 0; i < rows; i++) {
        const std::string word = i == 0 ? "darn" : "badword" + std::to_string(i);
        TableRecord record;
        // The replacement's width of 5 is the four stars and the terminator, which makes each
        // record 37 bytes.
        record.Text(word, kNameWidth).Text("****", 5);
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter EmotionRows(const TableFacts& facts, std::uint32_t rows) {
    TableWriter writer = Begin(facts.version);
    for (std::uint32_t i = 0; i < rows; i++) {
        // The five actions repeat over the rows. The first five rows keep the bare word, and later
        // ones append the row index so that no word comes twice: row 5 is "wave5" for "Wave" and
        // row 6 is "bow6" for "Bow".
        const SampleAction& action = kActions[i % std::size(kActions)];
        const std::string word =
            i < std::size(kActions) ? action.word : action.word + std::to_string(i);
        const std::string name = action.action;
        TableRecord record;
        // The action name is stored at its own length plus the terminator, so "Wave" takes 5 bytes
        // and "Dance" 6, and the records differ in length.
        record.Text(word, kNameWidth).Text(name, name.size() + 1);
        writer.AddRecord(record);
    }
    return writer;
}

TableWriter BadNameRows(const TableFacts& facts, std::uint32_t rows) {
    TableWriter writer = Begin(facts.version);
    for (std::uint32_t i = 0; i < rows; i++) {
        TableRecord record;
        // The first two rows have real-looking words and already show both values of the number, 0
        // and 1. Later rows go on alternating, so "banned2" has 0 and "banned3" has 1.
        if (i == 0) {
            record.Text("admin", kNameWidth).U32(0);
        } else if (i == 1) {
            record.Text("gm", kNameWidth).U32(1);
        } else {
            record.Text("banned" + std::to_string(i), kNameWidth).U32(i % 2);
        }
        writer.AddRecord(record);
    }
    return writer;
}

// "ColorInfo.brn": the row index as a u32, then the colour's red, green and blue bytes at 4 to
// 6, as the game's colour lookup reads them, and an alpha byte.
TableWriter ColorRows(const TableFacts& facts) {
    TableWriter writer = Begin(facts.version);
    writer.AddColumn("Index", TableColumnType::U32, 4);
    writer.AddColumn("Red", TableColumnType::U8, 1);
    writer.AddColumn("Green", TableColumnType::U8, 1);
    writer.AddColumn("Blue", TableColumnType::U8, 1);
    writer.AddColumn("Alpha", TableColumnType::U8, 1);
    // The table has kColorCount rows whatever row count was asked for, which is why this builder
    // takes none.
    for (std::uint32_t i = 0; i < kColorCount; i++) {
        // Red rises by 4 a row while green falls by the same amount, so each row has its own
        // colour: row 10 is red 40, green 215, blue 128. The last row, 53, reaches red 212 and
        // green 43.
        const auto level = static_cast<std::uint8_t>(i * 4);
        TableRecord record;
        record.U32(i).U8(level).U8(static_cast<std::uint8_t>(255 - level)).U8(128).U8(255);
        writer.AddRecord(record);
    }
    return writer;
}

// "DamageEffect.brn": id, a u32, the effect name at 6 and its kind byte at 38; each name comes
// twice, of kinds 0 and 1, so that a search by name and kind has a row to pass over.
TableWriter DamageEffectRows(const TableFacts& facts, std::uint32_t rows) {
    TableWriter writer = Begin(facts.version);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("Flags", TableColumnType::U32, 4);
    writer.AddColumn("Name", TableColumnType::Text, kNameWidth);
    writer.AddColumn("Kind", TableColumnType::U8, 1);
    for (std::uint32_t i = 0; i < rows; i++) {
        TableRecord record;
        record.U16(static_cast<std::uint16_t>(RowId(i, facts.kind))).U32(0);
        // The halved index gives two rows one name: rows 0 and 1 are both "DamageEffect 1", with
        // kinds 0 and 1. With an odd row count the last name has kind 0 alone.
        record.Text("DamageEffect " + std::to_string(i / 2 + 1), kNameWidth);
        record.U8(static_cast<std::uint8_t>(i % 2));
        writer.AddRecord(record);
    }
    return writer;
}

// "ScriptMsg.brn": id, the message key at 2 and the message text at 34.
constexpr std::uint32_t kScriptMessageWidth = 64;

TableWriter ScriptMsgRows(const TableFacts& facts, std::uint32_t rows) {
    TableWriter writer = Begin(facts.version);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("Key", TableColumnType::Text, kNameWidth);
    writer.AddColumn("Message", TableColumnType::Text, kScriptMessageWidth);
    for (std::uint32_t i = 0; i < rows; i++) {
        // The number comes from the row index and not from the id, so keys stay distinct even
        // where ids start again: row 65534 has id 1 but the key "ScriptMsg 65535".
        const std::string number = std::to_string(i + 1);
        TableRecord record;
        record.U16(static_cast<std::uint16_t>(RowId(i, facts.kind)));
        record.Text("ScriptMsg " + number, kNameWidth);
        record.Text("Script message " + number, kScriptMessageWidth);
        writer.AddRecord(record);
    }
    return writer;
}

// The sample skills come in families of five levels: row i is level i % 5 + 1 of family i / 5,
// named "Skill<family><level>" with consecutive ids, as the skill lookups walk them.
constexpr std::uint32_t kSkillFamilyLevels = 5;
constexpr std::uint32_t kSkillIconNameSize = 32;
// Used both as the maximum of the four powers and as the length of the two reduction lists, so the
// maximum always matches the number of list entries.
constexpr std::uint32_t kPowerLevels = 10;

// Row 7 lies in family 7 / 5 = 1 at level 7 % 5 + 1 = 3, so the stem "Skill" gives "Skill103".
// Families count from 0 and levels from 1. The level always takes two digits, so the last two
// characters can be split off however long the family number grows.
std::string SkillName(const char* stem, std::uint32_t i) {
    char level[8];
    std::snprintf(level, sizeof(level), "%02u", i % kSkillFamilyLevels + 1);
    return stem + std::to_string(i / kSkillFamilyLevels) + level;
}

// "ActiveSkill.brn": id, internal name, display name ending in its level tag "[01]", SP cost,
// the flag byte, cooldown, cooldown group and shared-cooldown flag, the four maximum power
// levels, and ten SP and ten cooldown reductions, at the offsets the skill lookups read.
TableWriter ActiveSkillRows(const TableFacts& facts, std::uint32_t rows) {
    // The reserved columns fill the gaps between the fields the lookups read. The plain numbers in
    // their widths are the offsets at which the field before each gap ends, and the row loop
    // zeroes the same widths. Changing a field or an offset constant therefore means changing the
    // column, the number and the matching Zeros call together, or the later fields shift.
    TableWriter writer = Begin(facts.version);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("InxName", TableColumnType::Text, kActiveSkillNameSize);
    writer.AddColumn("Name", TableColumnType::Text, 126);
    writer.AddColumn("SpCost", TableColumnType::U32, 4);
    writer.AddColumn("Reserved1", TableColumnType::Text, kActiveSkillFlagOffset - 164);
    writer.AddColumn("Flag", TableColumnType::U8, 1);
    // 189 is the byte after the one-byte flag, so this width is right only while
    // kActiveSkillFlagOffset is 188.
    writer.AddColumn("Reserved2", TableColumnType::Text, kActiveSkillCooldownOffset - 189);
    writer.AddColumn("Cooldown", TableColumnType::U32, 4);
    writer.AddColumn("CooldownGroup", TableColumnType::U32, 4);
    writer.AddColumn("SharedCooldown", TableColumnType::U32, 4);
    // 215 is the end of the three four-byte cooldown fields, which fits a cooldown at offset 203.
    // The gap runs up to the first power maximum at 427.
    writer.AddColumn("Reserved3", TableColumnType::Text, 427 - 215);
    for (const char* column : {"MaxPower1", "MaxPower2", "MaxPower3", "MaxPower4"}) {
        writer.AddColumn(column, TableColumnType::U32, 4);
    }
    // The four maxima take 16 bytes from 427, so they end at 443, and the reduction lists start at
    // 463.
    writer.AddColumn("Reserved4", TableColumnType::Text, 463 - 443);
    // Each list is declared as one text column of 4 * 10 = 40 bytes, though the rows put ten u32
    // values into it.
    writer.AddColumn("SpReductions", TableColumnType::Text, 4 * kPowerLevels);
    writer.AddColumn("CooldownReductions", TableColumnType::Text, 4 * kPowerLevels);
    for (std::uint32_t i = 0; i < rows; i++) {
        const std::uint32_t level = i % kSkillFamilyLevels + 1;
        char display[32];
        // Unlike the internal name, the display name sets family and level apart: row 7 shows
        // "Skill 1 [03]".
        std::snprintf(display, sizeof(display), "Skill %u [%02u]", i / kSkillFamilyLevels, level);
        TableRecord record;
        record.U16(RowId(i, facts.kind)).Text(SkillName("Skill", i), kActiveSkillNameSize);
        record.Text(display, 126).U32(10 * level).Zeros(kActiveSkillFlagOffset - 164);
        // The flag alternates by row while a family has five rows, so the same level has opposite
        // flags in neighbouring families: row 0 has 1 and row 5 has 0.
        record.U8(i % 2 == 0 ? 1 : 0).Zeros(kActiveSkillCooldownOffset - 189);
        // The family number is the cooldown group, so the five levels of a family share one group.
        // Cooldowns grow by 1000 a level, and the shared-cooldown flag is 0 in each row.
        record.U32(1000 * level).U32(i / kSkillFamilyLevels).U32(0).Zeros(427 - 215);
        record.U32(kPowerLevels).U32(kPowerLevels).U32(kPowerLevels).U32(kPowerLevels);
        record.Zeros(463 - 443);
        // The SP reductions run from 1 to 10 and the cooldown reductions below from 50 to 500, so
        // the largest reduction still leaves half of a level 1 cooldown of 1000.
        for (std::uint32_t k = 1; k <= kPowerLevels; k++) {
            record.U32(k);
        }
        for (std::uint32_t k = 1; k <= kPowerLevels; k++) {
            record.U32(50 * k);
        }
        writer.AddRecord(record);
    }
    return writer;
}

// "ActiveSkillView.brn": the icon of the active skill with the same id and name.
TableWriter ActiveSkillViewRows(const TableFacts& facts, std::uint32_t rows) {
    TableWriter writer = Begin(facts.version);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("InxName", TableColumnType::Text, kActiveSkillViewNameSize);
    writer.AddColumn("IconIndex", TableColumnType::U32, 4);
    writer.AddColumn("IconFile", TableColumnType::Text, kSkillIconNameSize);
    for (const char* column : {"R", "G", "B"}) {
        writer.AddColumn(column, TableColumnType::U32, 4);
    }
    for (std::uint32_t i = 0; i < rows; i++) {
        TableRecord record;
        // The id and the name come from the same two functions as in ActiveSkillRows, so row i
        // describes the same skill in both tables. The name field has a width constant of its own
        // here, which must be the one used in the column above.
        record.U16(RowId(i, facts.kind)).Text(SkillName("Skill", i), kActiveSkillViewNameSize);
        // The icon index runs from 0 to 63 and starts again, so row 70 uses index 6. The three
        // values after the file name are the R, G and B columns.
        record.U32(i % 64).Text("SkillIcon01", kSkillIconNameSize).U32(255).U32(255).U32(255);
        writer.AddRecord(record);
    }
    return writer;
}

// "PassiveSkill.brn": id, internal name and display name; "PassiveSkillView.brn": the icon
// of the passive skill with the same id.
TableWriter PassiveSkillRows(const TableFacts& facts, std::uint32_t rows, bool view) {
    TableWriter writer = Begin(facts.version);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("InxName", TableColumnType::Text, kActiveSkillNameSize);
    // One builder serves both tables so that ids and internal names cannot drift apart. This
    // branch picks the columns, and the one in the row loop must pick the same fields: five of
    // them for the view, or the display name alone.
    if (view) {
        writer.AddColumn("IconIndex", TableColumnType::U32, 4);
        writer.AddColumn("IconFile", TableColumnType::Text, kSkillIconNameSize);
        for (const char* column : {"R", "G", "B"}) {
            writer.AddColumn(column, TableColumnType::U32, 4);
        }
    } else {
        writer.AddColumn("Name", TableColumnType::Text, kActiveSkillNameSize);
    }
    for (std::uint32_t i = 0; i < rows; i++) {
        TableRecord record;
        record.U16(RowId(i, facts.kind)).Text(SkillName("Passive", i), kActiveSkillNameSize);
        if (view) {
            record.U32(i % 64).Text("PassiveIcon01", kSkillIconNameSize);
            record.U32(255).U32(255).U32(255);
        } else {
            char display[32];
            // Row 7 shows "Passive 1 [03]", with the same family and level steps as the active
            // skills.
            std::snprintf(display, sizeof(display), "Passive %u [%02u]", i / kSkillFamilyLevels,
                          i % kSkillFamilyLevels + 1);
            record.Text(display, kActiveSkillNameSize);
        }
        writer.AddRecord(record);
    }
    return writer;
}

// Rows keyed by a u32 whose fifth byte is a flag, as the action-permission states read them.
TableWriter BelongRows(const TableFacts& facts, std::uint32_t rows) {
    TableWriter writer = Begin(facts.version);
    writer.AddColumn("Key", TableColumnType::U32, 4);
    writer.AddColumn("FirstUse", TableColumnType::U8, 1);
    writer.AddColumn("Name", TableColumnType::Text, kNameWidth);
    for (std::uint32_t i = 0; i < rows; i++) {
        TableRecord record;
        // The first row alone has the flag set, so a reader meets both values from two rows on.
        // The key is the full u32 row number and does not wrap as the u16 ids do.
        record.U32(i + 1).U8(i == 0 ? 1 : 0).Text("Belong " + std::to_string(i + 1), kNameWidth);
        writer.AddRecord(record);
    }
    return writer;
}

// The font table: the name panel's row first (18 high, bold, not italic, outline 2), then rows
// of other names.
TableWriter FontSetRows(const TableFacts& facts, std::uint32_t rows) {
    TableWriter writer = Begin(facts.version);
    writer.AddColumn("Name", TableColumnType::Text, kFontSetTextSize);
    writer.AddColumn("Face", TableColumnType::Text, kFontSetTextSize);
    for (const char* column :
         {"Height", "Bold", "Italic", "Outline", "Style1", "Style2", "Style3"}) {
        writer.AddColumn(column, TableColumnType::U8, 1);
    }
    for (std::uint32_t i = 0; i < rows; i++) {
        TableRecord record;
        // The row the name panel looks for exists from one row upwards. The other rows share its
        // face and differ in name, with height 12 and the next three bytes 0.
        if (i == 0) {
            record.Text(kNamePanelRow, kFontSetTextSize).Text(kSampleFontFace, kFontSetTextSize);
            record.U8(18).U8(1).U8(0).U8(2);
        } else {
            record.Text("FS_Sample" + std::to_string(i), kFontSetTextSize);
            record.Text(kSampleFontFace, kFontSetTextSize).U8(12).U8(0).U8(0).U8(0);
        }
        // The three style bytes follow in both cases, so they are added once after the branch;
        // each branch must leave the record at the end of "Outline".
        record.U8(0).U8(0).U8(0);
        writer.AddRecord(record);
    }
    return writer;
}

// An id (or, for a plain table, the row's number) and a name; the ids given, or RowId of each
// row when there are none; extend adds a row's further fields by its id.
TableWriter IdNameRows(TableId id, std::uint32_t rows, const std::vector<std::uint16_t>& ids = {},
                       void (*extend)(TableRecord&, std::uint16_t) = nullptr) {
    const TableFacts& facts = GetTableFacts(id);
    TableWriter writer = Begin(facts.version);
    // The one flag sets the width of the id column here and of the id written for each row below,
    // and the two must agree or the name would start at the wrong byte.
    const bool byteId = facts.kind == HolderKind::IdU8;
    writer.AddColumn("Id", byteId ? TableColumnType::U8 : TableColumnType::U16, byteId ? 1 : 2);
    writer.AddColumn("Name", TableColumnType::Text, kNameWidth);
    const std::string stem = Stem(id);
    // A given id list decides the number of rows by itself and rows is then ignored. An empty list
    // means that the rows are numbered by RowId.
    const std::size_t count = ids.empty() ? rows : ids.size();
    for (std::size_t i = 0; i < count; i++) {
        TableRecord record;
        const std::uint16_t rowId =
            ids.empty() ? RowId(static_cast<std::uint32_t>(i), facts.kind) : ids[i];
        if (byteId) {
            record.U8(static_cast<std::uint8_t>(rowId));
        } else {
            record.U16(rowId);
        }
        // Long table names lose letters rather than overflow the field.
        const std::string number = " " + std::to_string(rowId);
        // One byte is kept for the terminator and the number is never cut. For a stem of 30
        // letters and id 12 the number " 12" takes 3, so 32 - 1 - 3 = 28 letters remain and the
        // text fills 31 of the 32 bytes.
        record.Text(stem.substr(0, kNameWidth - 1 - number.size()) + number, kNameWidth);
        // The extra fields go straight after the name, at offset 34 for two-byte ids. The callback
        // gets the row's id and not its index, since the two differ when an id list is given.
        if (extend != nullptr) {
            extend(record, rowId);
        }
        writer.AddRecord(record);
    }
    return writer;
}

// Map rows (80 bytes) as the map change reads them: id, the 12-byte map name at 2, the map's
// type at 54 (0, a field), the player's view range at 68 (kSampleViewRange) and the start point
// at 72.
TableWriter MapInfoRows(const TableFacts& facts, std::uint32_t rows) {
    // The two reserved columns place the known fields: 2 + 12 + 40 = 54 for the type, and 54 + 1 +
    // 13 = 68 for the view range. The Zeros calls in the loop repeat both widths.
    TableWriter writer = Begin(facts.version);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("Name", TableColumnType::Text, 12);
    writer.AddColumn("Reserved1", TableColumnType::Text, 40);
    writer.AddColumn("Type", TableColumnType::U8, 1);
    writer.AddColumn("Reserved2", TableColumnType::Text, 13);
    writer.AddColumn("ViewRange", TableColumnType::U32, 4);
    writer.AddColumn("StartX", TableColumnType::U32, 4);
    writer.AddColumn("StartY", TableColumnType::U32, 4);
    for (std::uint32_t i = 0; i < rows; i++) {
        const std::uint16_t rowId = RowId(i, facts.kind);
        TableRecord record;
        // The name is derived from the id, and MapViewRows does the same, which keeps the two
        // tables matched by name as well as by id.
        record.U16(rowId).Text(SampleMapName(rowId), 12).Zeros(40).U8(0).Zeros(13);
        record.U32(kSampleViewRange).U32(100).U32(100);
        writer.AddRecord(record);
    }
    return writer;
}

// Map view rows (218 bytes): id, the map name of the "MapInfo.brn" row of the same id,
// three music tracks, pause, minimap name and flag, the loading picture (the field picture
// for odd ids, the town picture for even ones), volume, map effect, view distance and kind.
TableWriter MapViewRows(const TableFacts& facts, std::uint32_t rows) {
    // The field widths add up to 218, with the minimap name at 118, the loading picture at 132 and
    // the view distance at 209. A changed width moves all the fields behind it, so the row loop
    // has to change with the columns.
    TableWriter writer = Begin(facts.version);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("Name", TableColumnType::Text, 12);
    writer.AddColumn("Track1", TableColumnType::Text, 32);
    writer.AddColumn("Track2", TableColumnType::Text, 32);
    writer.AddColumn("Track3", TableColumnType::Text, 32);
    writer.AddColumn("Pause", TableColumnType::U16, 2);
    writer.AddColumn("Reserved1", TableColumnType::Text, 6);
    writer.AddColumn("MiniMap", TableColumnType::Text, 12);
    writer.AddColumn("MiniMapFlag", TableColumnType::U8, 1);
    writer.AddColumn("Reserved2", TableColumnType::Text, 1);
    writer.AddColumn("LoadingPicture", TableColumnType::Text, 32);
    writer.AddColumn("Volume", TableColumnType::U32, 4);
    writer.AddColumn("Reserved3", TableColumnType::Text, 9);
    writer.AddColumn("MapEffect", TableColumnType::Text, 32);
    writer.AddColumn("ViewDistance", TableColumnType::U32, 4);
    writer.AddColumn("Reserved4", TableColumnType::U8, 1);
    writer.AddColumn("Kind", TableColumnType::U32, 4);
    for (std::uint32_t i = 0; i < rows; i++) {
        const std::uint16_t rowId = RowId(i, facts.kind);
        TableRecord record;
        record.U16(rowId).Text(SampleMapName(rowId), 12);
        // Map 1 plays one track (SampleSounds.h).
        record.Text(rowId == 1 ? kSampleMusicTrack : "-", 32).Text("-", 32).Text("-", 32);
        // The pause is a two-byte 0, and the six zero bytes bring the record to the minimap name
        // at 118.
        record.U16(0).Zeros(6);
        // Map 1 shows its minimap (SampleZone.h).
        record.Text(rowId == 1 ? kSampleZoneMiniMapName : "", 12).U8(rowId == 1 ? 1 : 0).Zeros(1);
        record.Text(rowId % 2 == 1 ? kFieldLoadingPicture : kTownLoadingPicture, 32);
        // In column order these are volume 100, the nine reserved bytes, the map effect "-", the
        // view distance, the reserved byte and kind 0.
        record.U32(100).Zeros(9).Text("-", 32).U32(kSampleViewDistance).U8(0).U32(0);
        writer.AddRecord(record);
    }
    return writer;
}

// The writer reports only success or failure, so the path is added to the message here. The
// callers pass the "ResSystem" folder and a bare file name.
bool WriteTable(const std::filesystem::path& folder, const char* fileName,
                const TableWriter& writer, std::string& error) {
    const std::string path = (folder / fileName).string();
    if (!writer.Write(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// The client settings file in the client root: group 0 holds one channel name, "Original".
bool WriteSettingsFile(const std::filesystem::path& folder, std::string& error) {
    const std::string path = (folder / "Zorvik.ini").string();
    // One entry makes a file of 4 + 136 = 140 bytes, in the same format as the address file.
    const std::string bytes = BuildGroupedTextFile({{0, 0, "Original"}});
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // The stream keeps any earlier failure, so this test after close covers the opening, the
    // writing and the last flush.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// "font.ini": the client face (its blank written as '#') and the scrambled fonts switched on.
bool WriteFontIni(const std::filesystem::path& folder, std::string& error) {
    const std::string path = (folder / "font.ini").string();
    // Binary mode keeps the "\r\n" added below as exactly two bytes on Windows too.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path;
        return false;
    }
    const std::string line = std::string(kSampleFontIniLine) + "\r\n";
    // The result is kept rather than acted on at once, because the file has to be closed even
    // after a short write.
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // fclose stands first so that it runs in both cases; behind "!written ||" it would be skipped
    // after a short write and the handle would stay open. Its own result counts as well, since
    // buffered bytes may reach the disk only at the close.
    if (std::fclose(file) != 0 || !written) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// The titles' effect lines, as many as asked for: two for each level of each title of the
// sample's title table, in title and level order.
TableWriter TitleStateRows(const TableFacts& facts, std::uint32_t rows) {
    TableWriter writer = Begin(facts.version);
    writer.AddColumn("TitleId", TableColumnType::U32, 4);
    writer.AddColumn("Level", TableColumnType::U8, 1);
    writer.AddColumn("Effect", TableColumnType::Text, 64);
    constexpr std::uint32_t kLinesPerTitle = 2 * CharacterTitleData::kTitleCount;
    for (std::uint32_t i = 0; i < rows; i++) {
        // With four levels a title has 8 lines. Row 13 then belongs to title 13 / 8 + 1 = 2 at
        // level (13 % 8) / 2 = 2, and as an odd row it reads "Max HP +30". Title ids start at 1
        // and levels at 0, as in BuildSampleCharacterTitles. A row count that is no multiple of 8
        // ends partway through a title.
        const std::uint32_t level = (i % kLinesPerTitle) / 2;
        const std::string effect = i % 2 == 0 ? "Strength +" + std::to_string(level + 1)
                                              : "Max HP +" + std::to_string(10 * (level + 1));
        TableRecord record;
        record.U32(i / kLinesPerTitle + 1).U8(static_cast<std::uint8_t>(level)).Text(effect, 64);
        writer.AddRecord(record);
    }
    return writer;
}

} // namespace

// Both map tables take their names from here, so a map has one name in each of them. Ids 1 and 2
// have fixed names, and id 3 gives "MapInfo 3".
std::string SampleMapName(std::uint16_t id) {
    // The test server's characters stand on "Village01": the first map carries its name; the
    // second is the map a new server's arrival faces differently on.
    if (id == 1) {
        return kSampleFirstMapName;
    }
    return id == 2 ? kSampleSecondMapName : "MapInfo " + std::to_string(id);
}

// Picks the builder for a table by its id. The row count is a request: the text and action tables
// grow to hold their fixed rows, and the colour table has a fixed size. Ids without a case leave
// the switch and get one of the two general forms at the end.
TableWriter BuildSampleTable(TableId id, std::uint32_t rows) {
    const TableFacts& facts = GetTableFacts(id);
    switch (id) {
    case TableId::TextData:
        return FirstTexts(facts.version, rows);
    case TableId::TextData2:
        return SecondTexts(facts.version, rows);
    case TableId::ItemInfo:
        return BuildSampleItemInfo(facts.version, rows);
    case TableId::ItemViewInfo:
        // A view for every item; the gear's views name their models.
        return IdNameRows(id, rows, SampleItemIds(rows), &AppendSampleItemView);
    case TableId::MiniHouse:
        return BuildSampleMiniHouse(facts.version, rows);
    case TableId::ItemViewEquipTypeInfo:
        return BuildSampleEquipTypes(facts.version, rows);
    case TableId::UpEffect:
        return BuildSampleUpEffects(facts.version, rows);
    case TableId::HairInfo:
        return BuildSampleHairInfo(facts.version, rows);
    case TableId::HairColorInfo:
        return BuildSampleHairColorInfo(facts.version, rows);
    case TableId::FaceInfo:
        return BuildSampleFaceInfo(facts.version, rows);
    case TableId::ClassName:
        return BuildSampleClassNames(facts.version, rows);
    case TableId::MobInfo:
        // The empty list makes both monster tables number their rows by RowId, so each view
        // belongs to the monster of the same id as long as both tables use the same kind of id.
        return IdNameRows(id, rows, {}, &AppendSampleMobInfo);
    case TableId::MobViewInfo:
        return IdNameRows(id, rows, {}, &AppendSampleMobView);
    case TableId::Riding:
        return BuildSampleRiding(facts.version, rows);
    case TableId::MapInfo:
        return MapInfoRows(facts, rows);
    case TableId::MapViewInfo:
        return MapViewRows(facts, rows);
    case TableId::ActionViewInfo:
        return BuildSampleActionViewInfo(facts.version, rows);
    case TableId::CharacterTitleStateView:
        return TitleStateRows(facts, rows);
    case TableId::MHEmotion:
        return BuildSampleMHEmotion(facts.version, rows);
    case TableId::SlanderFilter:
        return SlanderRows(facts, rows);
    case TableId::EmotionFilter:
        return EmotionRows(facts, rows);
    case TableId::BadNameFilter:
        return BadNameRows(facts, rows);
    case TableId::BelongTypeInfo:
        return BelongRows(facts, rows);
    case TableId::FontSet:
        return FontSetRows(facts, rows);
    case TableId::ActiveSkill:
        return ActiveSkillRows(facts, rows);
    case TableId::ActiveSkillView:
        return ActiveSkillViewRows(facts, rows);
    case TableId::PassiveSkill:
        // The last argument selects the data table here and the view table in the next case.
        return PassiveSkillRows(facts, rows, false);
    case TableId::PassiveSkillView:
        return PassiveSkillRows(facts, rows, true);
    case TableId::DamageEffect:
        return DamageEffectRows(facts, rows);
    case TableId::ScriptMsg:
        return ScriptMsgRows(facts, rows);
    case TableId::SetItemView:
        return BuildSampleSetItemViews(facts.version, rows);
    case TableId::SetItem:
        return BuildSampleSetItems(facts.version, rows);
    case TableId::SetItemEffect:
        return BuildSampleSetItemEffects(facts.version, rows);
    case TableId::GradeItemOption:
        return BuildSampleGradeItemOptions(facts.version, rows);
    case TableId::UpgradeInfo:
        return BuildSampleUpgradeInfo(facts.version, rows);
    case TableId::ChargedEffect:
        return BuildSampleChargedEffects(facts.version, rows);
    case TableId::ChargedIconItem:
        return BuildSampleChargedIcons(facts.version, rows);
    case TableId::ChargedMessageItem:
        return BuildSampleChargedMessages(facts.version, rows);
    case TableId::BasicInfoTip:
        return BuildSampleTips(facts.version, rows);
    case TableId::BasicInfoTipCycle:
        return BuildSampleTipCycle(facts.version, rows);
    default:
        break;
    }
    // Colour tables are known by their holder kind and not by an id. This test has to come before
    // the general form, which would write an id and a name in place of the colour bytes.
    if (facts.kind == HolderKind::Colors) {
        return ColorRows(facts);
    }
    // A table with no content of its own still gets usable rows: an id and a name made of its file
    // name and that id. A table newly added to the holder list needs a case above only when the
    // client reads more than that from it.
    return IdNameRows(id, rows);
}

// The row count is turned into whole monsters, each with kLevelCount rows, so the result can
// differ from rows: a remainder is dropped, and a count below kLevelCount, even 0, still gives one
// monster.
TableWriter BuildSampleWeaponTitles(std::uint32_t rows) {
    TableWriter writer = Begin(kWeaponTitleDataVersion);
    writer.AddColumn("MobId", TableColumnType::U16, 2);
    writer.AddColumn("Level", TableColumnType::U8, 1);
    writer.AddColumn("Title", TableColumnType::Text, 32);
    writer.AddColumn("Threshold", TableColumnType::U32, 4);
    writer.AddColumn("Reserved", TableColumnType::Text, 25);
    const std::uint32_t mobs =
        rows / LevelDataTable::kLevelCount > 0 ? rows / LevelDataTable::kLevelCount : 1;
    for (std::uint32_t mob = 0; mob < mobs; mob++) {
        // The monster ids of "MobInfo.brn", which numbers its rows from 1.
        const auto mobId = static_cast<std::uint16_t>(1 + mob % 65534);
        // Every monster gets all its levels in ascending order with no gaps, which keeps its rows
        // in one block of kLevelCount records.
        for (std::uint32_t level = 0; level < LevelDataTable::kLevelCount; level++) {
            TableRecord record;
            record.U16(mobId).U8(static_cast<std::uint8_t>(level));
            record.Text(
                "Hunter of MobInfo " + std::to_string(mobId) + " " + std::to_string(level + 1), 32);
            // The thresholds grow with the square of the level number, giving 100, 400 and 900 for
            // the first three, so they always rise within a monster.
            record.U32(100 * (level + 1) * (level + 1)).Zeros(25);
            writer.AddRecord(record);
        }
    }
    return writer;
}

// Each row is one title with a text for each of its levels. The ids run from 1 as u32 values, and
// TitleStateRows numbers its titles the same way.
TableWriter BuildSampleCharacterTitles(std::uint32_t rows) {
    TableWriter writer = Begin(kCharacterTitleDataVersion);
    writer.AddColumn("Id", TableColumnType::U32, 4);
    writer.AddColumn("Reserved", TableColumnType::Text, 8);
    for (std::uint32_t level = 0; level < CharacterTitleData::kTitleCount; level++) {
        writer.AddColumn("Title" + std::to_string(level), TableColumnType::Text,
                         CharacterTitleData::kTitleSize);
    }
    // The columns are counted by kTitleCount but the row texts by this array, so the two must have
    // the same length. A new rank needs a new level in CharacterTitleData, and the other way
    // round.
    static const char* const kRanks[] = {"Novice", "Adept", "Expert", "Master"};
    for (std::uint32_t i = 0; i < rows; i++) {
        TableRecord record;
        record.U32(i + 1).Zeros(8);
        for (const char* rank : kRanks) {
            // The rank and the title number make each text distinct: the first title reads "Novice
            // of title 1" at level 0 and "Master of title 1" at level 3.
            record.Text(std::string(rank) + " of title " + std::to_string(i + 1),
                        CharacterTitleData::kTitleSize);
        }
        writer.AddRecord(record);
    }
    return writer;
}

// Stops at the first failure and returns false with error set by the step that failed. Files
// written before it stay in the folder, so a failed run leaves a partly filled one.
bool WriteSampleData(const std::string& folder, std::uint32_t rows, std::string& error) {
    const std::filesystem::path data = std::filesystem::path(folder) / "ResSystem";
    std::error_code failure;
    // Makes the given folder as well when it is missing, so the writers for the client root need
    // this step too. A folder that already exists is no failure, and with the error code argument
    // a file system error is reported in failure instead of being thrown.
    std::filesystem::create_directories(data, failure);
    if (failure) {
        error = "cannot make " + data.string() + ": " + failure.message();
        return false;
    }
    // The list is the client's own, so each table the client holds gets a file under the name it
    // looks for. The two title tables are written by name below.
    for (const DataTableHolderInfo& info : GetDataTableHolders()) {
        if (!WriteTable(data, info.facts->fileName, BuildSampleTable(info.id, rows), error)) {
            return false;
        }
    }
    // The && chain runs the writers from left to right and skips the rest once one returns false,
    // so error is not overwritten by a later step. The tables and "font.ini" go into "ResSystem"
    // and take data, while the others take folder and place their files below it.
    // WriteQuillnestAddressFile relies on "ResSystem" having been made above.
    return WriteTable(data, "WeaponTitleData.brn", BuildSampleWeaponTitles(rows), error) &&
           WriteTable(data, "CharacterTitleData.brn", BuildSampleCharacterTitles(rows), error) &&
           WriteSettingsFile(folder, error) && WriteFontIni(data, error) &&
           WriteUiData(folder, error) && WriteSampleCursors(folder, error) &&
           WriteQuillnestAddressFile(folder, error) && WriteSampleShaders(folder, error) &&
           WriteSampleTerrain(folder, error) && WriteSampleConf(folder, error) &&
           WriteSampleCharacters(folder, error) && WriteSampleLookGear(folder, error) &&
           WriteSampleMonsters(folder, error) && WriteSampleMounts(folder, error) &&
           WriteSampleMiniHouses(folder, error) && WriteSampleGroundItems(folder, error) &&
           WriteSampleActionIcons(folder, error) && WriteSamplePortraits(folder, error) &&
           WriteSampleMiscMarkers(folder, error) && WriteSampleZone(folder, error) &&
           WriteSampleSounds(folder, error) && WriteSampleEffects(folder, error) &&
           WriteSampleProjectiles(folder, error) && WriteSampleHitNumbers(folder, error);
}
