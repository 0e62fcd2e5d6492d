/*
 * Writes the complete sample data into a temporary folder, points the client's directories at it
 * and reads it back through the client's own loaders. The fixture owns that folder and, after each
 * test, releases the tables that the loaders keep in process-wide holders; a derived fixture also
 * loads the look, class, item and text tables and builds the item-name index. On top of these, the
 * tests check ids, names, texts and grades across tables, and read raw rows at fixed byte offsets.
 * The scale tests need no folder: they call the table builders directly and count the records.
 */
#include "tools/sampledata/SampleData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "client/characters/Item.h"
#include "client/characters/ItemInfoPredicates.h"
#include "client/characters/ItemNameIndex.h"
#include "client/characters/LookTables.h"
#include "client/services/CheckedFormat.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/GroupedTextFile.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/LevelTables.h"
#include "client/services/StartupTables.h"
#include "client/services/TableDigestRegistry.h"
#include "client/services/WordFilters.h"
#include "client/shell/NameLookups.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/CreationShopTexts.h"
#include "tools/sampledata/SampleActions.h"
#include "tools/sampledata/SampleItems.h"
#include "tools/sampledata/SampleLookTables.h"
#include "tools/sampledata/SampleStatusTables.h"
#include "tools/sampledata/SampleToolTipTables.h"
#include "tools/uilayout/MessageBoxCaptions.h"
#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiSlotTextures.h"

namespace {

// The sample folder written once and pointed at as the client folder.
class SampleDataTest : public testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, but TearDown still runs, so it has
    // to cope with tables that were never loaded.
    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        std::string error;
        ASSERT_TRUE(WriteSampleData(m_folder.Path(), 5, error)) << error;
        // The client derives its directories from the path of its program, so a program path
        // inside the temporary folder makes GetDataDir, GetMenuDir and GetRootDir lead to the
        // sample files.
        InitClientDirectories(ExecutablePath((m_folder.Path() + "/zorvik").c_str()));
    }

    // The holders, word filters, title tables and directories outlive a fixture, so each is put
    // back here; otherwise rows of this test would still be there for the next one. The two title
    // tables are released by name because they are not among the data table holders.
    void TearDown() override {
        ReleaseAllDataTableHolders();
        ResetWordFilters();
        GetWeaponTitleTable().Release();
        GetCharacterTitleTable().Release();
        InitClientDirectories();
    }

    // Works only after SetUp, since GetDataDir must already lead to the sample folder. The result
    // is returned rather than asserted, so that the caller can name the failing table.
    static bool Load(const DataTableHolderInfo& info) {
        return info.load(JoinPath(GetDataDir(), info.facts->fileName));
    }

    // Each test gets its own folder, and as a member it is destroyed only after TearDown has
    // released the tables read from it.
    TempFolder m_folder;
};

// Every id of the view table's rows has a row in the info table.
void ExpectIdsIn(TableId view, TableId info) {
    // The lookup by id exists only on indexed holders; for a table without an index the pointer is
    // null and the assertions below stop the helper. They return from this helper alone, and the
    // calling test goes on with its next pair of tables.
    const IndexedDataTableHolder* views = GetDataTableHolderInfo(view).indexed();
    const IndexedDataTableHolder* infos = GetDataTableHolderInfo(info).indexed();
    ASSERT_NE(views, nullptr);
    ASSERT_NE(infos, nullptr);
    const DataTable& table = views->GetTable();
    // An empty view table would otherwise pass, as the loop would have nothing to compare.
    ASSERT_GT(table.GetRecordCount(), 0u);
    // The check runs in one direction: a view row without an info row fails, while an info row
    // without a view row goes unreported.
    for (std::uint32_t i = 0; i < table.GetRecordCount(); i++) {
        EXPECT_NE(infos->FindById(views->GetRecordId(table.GetRecord(i))), nullptr)
            << GetTableFacts(view).fileName << " row " << i;
    }
}

} // namespace

TEST_F(SampleDataTest, EveryStartUpTableAndHolderLoads) {
    for (const StartupTableStep& step : GetStartupTableSteps()) {
        EXPECT_TRUE(step.load(JoinPath(GetDataDir(), step.fileName))) << step.failureText;
    }
    // A table that loads but has no rows fails as well, since later lookups would find nothing in
    // it.
    for (const DataTableHolderInfo& info : GetDataTableHolders()) {
        ASSERT_TRUE(Load(info)) << info.facts->fileName;
        EXPECT_GT(info.instance()->GetTable().GetRecordCount(), 0u) << info.facts->fileName;
    }
    // This comes after both loops, so that digests recorded by either kind of load are in place.
    for (std::int32_t i = 0; i < kTableDigestCount; i++) {
        EXPECT_TRUE(TableDigestRegistry::Instance().IsRecorded(i));
    }
    EXPECT_TRUE(CheckSlanderFilterTable());
}

TEST_F(SampleDataTest, IdsAgreeBetweenTables) {
    for (const DataTableHolderInfo& info : GetDataTableHolders()) {
        // Everything is loaded before the first comparison, because each check below needs two
        // tables at once.
        ASSERT_TRUE(Load(info)) << info.facts->fileName;
    }
    ExpectIdsIn(TableId::MobViewInfo, TableId::MobInfo);
    ExpectIdsIn(TableId::MapViewInfo, TableId::MapInfo);
    ExpectIdsIn(TableId::ItemViewInfo, TableId::ItemInfo);
    ExpectIdsIn(TableId::AbStateView, TableId::AbState);
    ExpectIdsIn(TableId::ActiveSkillView, TableId::ActiveSkill);
    ExpectIdsIn(TableId::PassiveSkillView, TableId::PassiveSkill);

    // The weapon titles have a loader of their own outside the holder list, so the loop above has
    // not loaded them.
    ASSERT_TRUE(LoadWeaponTitleData(JoinPath(GetDataDir(), "WeaponTitleData.brn")));
    const LevelDataTable& titles = GetWeaponTitleTable();
    for (std::uint32_t i = 0; i < titles.GetRecordCount(); i++) {
        const std::uint8_t* row = titles.GetRecord(i);
        // The row starts with the mob id as two bytes, low byte first: 0x2C followed by 0x01 gives
        // 0x012C, which is 300.
        const auto mob = static_cast<std::uint16_t>(row[0] | row[1] << 8);
        EXPECT_NE(MobInfoHolder::Instance()->FindById(mob), nullptr) << mob;
        // The last level is 9 for each mob that occurs in the table. A mob whose run of title rows
        // was cut short would show a lower level here.
        EXPECT_EQ(titles.GetLastLevel(mob), 9);
    }
    // For mob 1 a value of 150 reaches level 1, which ties the sample thresholds to the level
    // search.
    EXPECT_EQ(titles.FindLevel(1, 150), 1);
}

// The map change reads the first two maps by name and their rows up to the start point: the
// type at 54, the character value at 68 and the start point at 72 and 76.
TEST_F(SampleDataTest, TheFirstTwoMapsCarryTheirNamesAndTheMapChangeFields) {
    ASSERT_TRUE(Load(GetDataTableHolderInfo(TableId::MapInfo)));
    const IndexedDataTableHolder* maps = GetDataTableHolderInfo(TableId::MapInfo).indexed();
    ASSERT_NE(maps, nullptr);
    for (const std::uint16_t id : {std::uint16_t{1}, std::uint16_t{2}}) {
        SCOPED_TRACE(id);
        const std::uint8_t* row = maps->FindById(id);
        ASSERT_NE(row, nullptr);
        // The last field of interest starts at 76 and takes four bytes, so a row needs at least 80
        // before the fixed offsets below may be read.
        ASSERT_GE(DataTable::GetRecordDataSizeOf(row), 80u);
        // The name follows the two-byte id, hence the offset 2, and the string ends at the first
        // zero byte.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(row + 2)), SampleMapName(id));
        EXPECT_EQ(row[54], 0);
        // Only the low two bytes of the start point's first value are combined, low byte first,
        // which is enough for 100.
        EXPECT_EQ(row[72] | row[73] << 8, 100);
    }
    // The literal names are pinned as well: the comparison in the loop uses the same function that
    // supplies the names, so it would not notice if that function began to return others.
    EXPECT_EQ(SampleMapName(1), "Village01");
    EXPECT_EQ(SampleMapName(2), "Job1_Dn01");
}

TEST_F(SampleDataTest, TextsFiltersAndActionsWorkTogether) {
    for (const DataTableHolderInfo& info : GetDataTableHolders()) {
        ASSERT_TRUE(Load(info)) << info.facts->fileName;
    }
    EXPECT_STREQ(GetTextData(kSampleGreetingTextId), "Welcome to ZorvikOnline!");
    // The text of a server error takes in its code, so code 9 has to appear at the end.
    EXPECT_STREQ(GetServerErrorText(9), "Request failed: 9");
    for (const std::uint8_t table : {std::uint8_t{1}, std::uint8_t{2}}) {
        // The codes come from the client's own lists for both text tables, so a code added there
        // without a sample text fails here with its number.
        for (const std::int32_t code : GetServerErrorCodes(table)) {
            EXPECT_STRNE(GetServerErrorText(code), "") << code;
        }
    }
    // The four letters of the filtered word become four asterisks, and the words around it stay as
    // they are.
    EXPECT_STREQ(FilterChatText("oh darn it"), "oh **** it");
    EXPECT_TRUE(IsBadName("Admin"));
    // An ordinary name has to pass too, or a filter that refuses every name would go unnoticed.
    EXPECT_FALSE(IsBadName("Fred"));
    // Every action an emotion word names has its row.
    EXPECT_NE(FindActionViewInfo("Wave"), nullptr);
    EXPECT_NE(FindActionViewInfo("Cry"), nullptr);
}

TEST_F(SampleDataTest, TheMessageBoxFindsItsLayoutTexturesAndCaptions) {
    ASSERT_TRUE(Load(GetDataTableHolderInfo(TableId::TextData)));
    // The captions come from the same list that the layout tool uses, so a caption changed there
    // but not in the text table is caught.
    for (const MessageBoxCaption& caption : kMessageBoxCaptions) {
        EXPECT_STREQ(GetTextData(caption.textId), caption.caption) << caption.textId;
    }

    // The engine with a converter that reads TGA files, for this test only.
    struct EngineScope {
        // Whether the library was already running is noted before the start-up call, since
        // afterwards the answer would be yes in either case.
        EngineScope() : own(!NiIsCoreLibraryStarted()) {
            NiCoreLibraryStartup();
            // The smart pointer holds a reference to the converter in use, so it survives being
            // replaced and can be put back.
            previous = NiImageConverter::GetInstance();
            NiImageConverter::SetImageConverter(new NiFullImageConverter);
        }
        ~EngineScope() {
            // The order matters: textures go first, while the engine still runs, and then the old
            // converter returns. The pointer is cleared by hand because members are destroyed only
            // after this body, when the library may already be shut down.
            ReleaseAllSlotTextures();
            NiImageConverter::SetImageConverter(previous);
            previous = nullptr;
            if (own) {
                NiCoreLibraryShutdown();
            }
        }
        bool own;
        NiImageConverterPtr previous;
    } engine;
    {
        // The layout belongs to the inner block, so its nodes are let go before the engine scope
        // ends and possibly shuts the library down.
        NiNodePtr layout;
        ASSERT_TRUE(
            KtLayout::LoadNif(JoinPath(GetMenuDir(), kMessageWinLayoutFile), layout, nullptr));
        for (const MessageWinNode& node : kMessageWinNodes) {
            std::int32_t x = 0, y = 0, w = 0, h = 0;
            // A node that is missing from the layout makes the call return false, and its name is
            // printed with the failure.
            EXPECT_TRUE(KtLayout::GetSceneNodeRect(layout, node.name, x, y, w, h)) << node.name;
            EXPECT_EQ(w, node.rect.width) << node.name;
        }
        for (const UiSlotTexture& texture : kUiSlotTextures) {
            // The texture is looked up by slot number and must have the size that the tool's list
            // states for that slot.
            const NiSourceTexture* loaded = GetSlotTexture(texture.slot);
            ASSERT_NE(loaded, nullptr) << texture.slot;
            EXPECT_EQ(loaded->GetWidth(), texture.width) << texture.slot;
            EXPECT_EQ(loaded->GetHeight(), texture.height) << texture.slot;
        }
    }
}

TEST_F(SampleDataTest, TheSettingsFileInTheRootNamesTheOriginalChannel) {
    GroupedTextFile settings;
    // The settings file is looked for in the client's root folder, not in the data folder where
    // the tables lie.
    ASSERT_TRUE(settings.Load(JoinPath(GetRootDir(), "Zorvik.ini")));
    // One record in the whole file, at index 0 of group 0, so the channel is the only setting
    // there.
    EXPECT_EQ(settings.GetCount(), 1);
    EXPECT_EQ(settings.GetLastIndex(0), 0);
    const GroupedTextRecord* channel = settings.Find(0, 0);
    ASSERT_NE(channel, nullptr);
    EXPECT_STREQ(channel->text, "Original");
}

TEST(SampleDataScale, EveryTableTakesTheRowsAskedForButTheColours) {
    // Past 255 rows the one-byte ids wrap; ids and names of five digits still fit.
    for (const std::uint32_t rows : {300u, 65534u}) {
        for (const DataTableHolderInfo& info : GetDataTableHolders()) {
            // The large count is tried on one table alone; the others are built with 300 rows. A
            // one-byte id wraps there, as row number 256 becomes 0 again, yet the row count must
            // still be met.
            if (rows > 300 && info.id != TableId::MiniHouseFurnitureObjEffect) {
                continue;
            }
            const TableWriter writer = BuildSampleTable(info.id, rows);
            // A colour table has 54 rows whatever is asked for, so a request for 300 still yields
            // 54.
            const std::size_t expected = info.facts->kind == HolderKind::Colors ? 54 : rows;
            EXPECT_EQ(writer.GetRecordCount(), expected) << info.facts->fileName;
        }
    }
    EXPECT_EQ(BuildSampleWeaponTitles(300).GetRecordCount(), 300u);
    EXPECT_EQ(BuildSampleCharacterTitles(300).GetRecordCount(), 300u);
    // The weapon titles never shrink below one full set of ten rows: asking for 3 gives 10, which
    // fits the last level of 9 checked above.
    EXPECT_EQ(BuildSampleWeaponTitles(3).GetRecordCount(), 10u);
}

namespace {

// A slot font that is always made, for the font start-up without the user interface.
class SampleFont : public KtSlotFont {
public:
    // Reports success without looking at its arguments, so the font start-up can run to its end
    // with nothing to draw on.
    bool Init(const char*, std::int32_t, std::int32_t, std::int32_t, std::uint32_t, std::uint32_t,
              std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
              std::uint32_t) override {
        return true;
    }
};

// The object is created with new and handed to the caller; the tests never delete it themselves.
KtSlotFont* MakeSampleFont() {
    return new SampleFont;
}

} // namespace

TEST_F(SampleDataTest, TheFontStartUpPassesOnTheSampleFolderAndFailsWithoutFontIni) {
    // The factory is a process-wide setting, so the one in use is kept and put back on the last
    // line.
    const KtSlotFontFactory pfnPrevious = SetSlotFontFactory(&MakeSampleFont);
    // Clears what earlier tests may have left in the font state, so that the values below can only
    // come from this start-up.
    ResetFontState();
    // Catches message boxes for the rest of the test, which lets the next check prove that a
    // successful start-up shows none.
    MessageBoxCapture kBoxes;
    ASSERT_TRUE(InitFonts());
    EXPECT_TRUE(kBoxes.Calls().empty()); // "FontSet.brn" loaded
    EXPECT_STREQ(GetFontState().acClientFace, kSampleFontFace);
    EXPECT_TRUE(GetFontState().bUseScrambledFonts);
    // The values of the name panel's slot show that a font description reached the client with its
    // height, weight, italic and outline in the right fields.
    const FontDesc* pkPanel = GetFontDesc(kNamePanelSlot);
    EXPECT_EQ(pkPanel->iHeight, 18);
    EXPECT_EQ(pkPanel->iWeight, 700);
    EXPECT_EQ(pkPanel->uiItalic, 0u);
    EXPECT_EQ(pkPanel->uiOutline, 2u);
    EXPECT_STREQ(pkPanel->pcFace, kSampleFontFace);
    EXPECT_NE(GetFontSlot(2), nullptr);
    // The first run's fonts and state are dropped before the second run, so a leftover success
    // cannot hide its failure.
    ReleaseFonts();
    ResetFontState();

    // No font file was written into the sample data.
    std::string kBytes;
    EXPECT_FALSE(m_folder.ReadFile("ResSystem/verdana.ttf", kBytes));
    ASSERT_TRUE(m_folder.ReadFile("ResSystem/font.ini", kBytes));
    // The file is exactly one line with a Windows line ending, and nothing follows it.
    EXPECT_EQ(kBytes, std::string(kSampleFontIniLine) + "\r\n");
    // The removal must succeed, as remove returns 0 only then; with the file still there, the
    // expected failure below would prove nothing.
    ASSERT_EQ(std::remove(m_folder.PathOf("ResSystem/font.ini").c_str()), 0);
    EXPECT_FALSE(InitFonts());
    ResetFontState();
    SetSlotFontFactory(pfnPrevious);
}

namespace {

// The sample folder with the look, class and item tables loaded (and the item-name index
// built), as the start-up leaves them.
class SampleDataLookTest : public SampleDataTest {
protected:
    // The base part goes first, because it writes the folder and sets the directories that Load
    // reads from. The name index is built last, once the item table it covers is loaded.
    void SetUp() override {
        SampleDataTest::SetUp();
        for (const TableId id :
             {TableId::HairInfo, TableId::HairColorInfo, TableId::FaceInfo, TableId::ClassName,
              TableId::ItemInfo, TableId::TextData, TableId::TextData2}) {
            ASSERT_TRUE(Load(GetDataTableHolderInfo(id))) << GetTableFacts(id).fileName;
        }
        BuildItemNameIndex();
    }
};

// The text field at the offset of a row, up to its terminator.
std::string RowText(const std::uint8_t* row, std::uint32_t offset) {
    // A missing row becomes a visible marker, so a comparison fails with a readable text and no
    // null pointer is followed.
    return row != nullptr ? std::string(reinterpret_cast<const char*>(row + offset)) : "(no row)";
}

// The hair names of a list of hair ids.
std::vector<std::string> HairNames(const std::vector<std::uint8_t>& ids) {
    // The order of the ids is kept, so comparing two lists also compares the order in which the
    // hairs are offered.
    std::vector<std::string> names;
    for (const std::uint8_t id : ids) {
        names.push_back(RowText(FindHairInfo(id), kSampleHairNameOffset));
    }
    return names;
}

} // namespace

TEST_F(SampleDataLookTest, CreationOffersEachClassLineAndGenderItsHairs) {
    using Names = std::vector<std::string>;
    const Names kCommon = {"Short Crop", "Side Part", "Ponytail"};
    const struct {
        std::uint8_t classId;
        std::uint8_t gender;
        Names hairs;
    } cases[] = {
        {1, 1, {"Short Crop", "Side Part", "Ponytail", "Mohawk"}},
        {1, 0, {"Short Crop", "Side Part", "Ponytail", "Braids"}},
        {6, 1, {"Short Crop", "Side Part", "Ponytail", "Braids", "Mohawk", "Long Waves"}},
        {11, 0, {"Short Crop", "Side Part", "Ponytail", "Braids", "Mohawk", "Long Waves"}},
        {16, 1, {"Short Crop", "Side Part", "Ponytail", "Braids", "Mohawk", "Topknot"}},
        {16, 0, {"Short Crop", "Side Part", "Ponytail", "Braids", "Mohawk", "Long Waves"}},
        // The Joker reads the Mage column.
        {21, 1, {"Short Crop", "Side Part", "Ponytail", "Braids", "Mohawk", "Topknot"}},
        {21, 0, {"Short Crop", "Side Part", "Ponytail", "Braids", "Mohawk", "Long Waves"}},
        // A promoted class counts by its line.
        {3, 1, {"Short Crop", "Side Part", "Ponytail", "Mohawk"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> rows = GetCreationHairRows(c.classId, c.gender);
        // The whole list is compared, order and length included, so one hair too many fails like
        // one missing. The braces turn the one-byte ids into int, because a stream would print
        // them as characters.
        EXPECT_EQ(HairNames(rows), c.hairs) << int{c.classId} << " gender " << int{c.gender};
        // Creation writes the positions as hair ids: each names the row at that position.
        for (const std::uint8_t position : rows) {
            // Comparing the row pointers proves that id and position coincide: looking up id 3
            // must give the very row at position 3. Reordering the hair rows without renumbering
            // them would break this.
            EXPECT_EQ(FindHairInfo(position),
                      HairInfoHolder::Instance()->GetTable().GetRecord(position))
                << int{position};
        }
    }
}

TEST_F(SampleDataLookTest, ColoursAndFacesAreOfferedAtGradeZeroAndSoldAtTheShopsGrades) {
    std::vector<std::string> colours;
    // These rows are the colours offered at creation, and the expected list fixes both which ones
    // they are and their order.
    for (const std::uint8_t row : GetCreationHairColorRows()) {
        colours.push_back(RowText(FindHairColorInfo(row), kSampleHairColorNameOffset));
    }
    EXPECT_EQ(colours, (std::vector<std::string>{"Black", "Brown", "Blonde", "Red"}));
    std::vector<std::string> faces;
    for (const std::uint8_t row : GetCreationFaceRows()) {
        faces.push_back(RowText(FindFaceInfo(row), kSampleFaceNameOffset));
    }
    EXPECT_EQ(faces, (std::vector<std::string>{"Calm", "Bright", "Stern", "Gentle"}));

    // Every shop page has hairs, colours and faces: grades 0 and 1, 4, 5; grades 2 and 3 too.
    const struct {
        std::uint32_t offset;
        // All three lookups share one function pointer type with a 32-bit id. The hair lookup goes
        // through a lambda without captures, which converts to that type and narrows the id to one
        // byte.
        const std::uint8_t* (*find)(std::uint32_t);
        std::uint32_t gradeOffset;
    } tables[] = {
        {kSampleHairNameOffset,
         [](std::uint32_t i) { return FindHairInfo(static_cast<std::uint8_t>(i)); },
         kHairGradeOffset},
        {kSampleHairColorNameOffset, &FindHairColorInfo, kHairColorGradeOffset},
        {kSampleFaceNameOffset, &FindFaceInfo, kFaceGradeOffset},
    };
    for (const auto& table : tables) {
        std::set<int> grades;
        // The walk ends at the first id without a row, so the ids must run on from 0 without gaps.
        // The bound of 255 also keeps the hair lookup's one-byte id from wrapping: 256 would
        // become 0 and find the first row again.
        for (std::uint32_t i = 0; i < 255 && table.find(i) != nullptr; i++) {
            grades.insert(table.find(i)[table.gradeOffset]);
        }
        // The set keeps each grade once, so a count of 1 means that at least one row has it.
        for (const int grade : {0, 1, 4, 5}) {
            EXPECT_EQ(grades.count(grade), 1u) << "grade " << grade << " at " << table.offset;
        }
    }
    // The test server's characters wear hairs 0 and 1, colours 1 and 2 and faces 0 and 3.
    for (const std::uint8_t id : {std::uint8_t{0}, std::uint8_t{1}}) {
        EXPECT_NE(FindHairInfo(id), nullptr);
    }
    EXPECT_NE(FindHairColorInfo(2), nullptr);
    EXPECT_NE(FindFaceInfo(3), nullptr);
    // Both outputs start at 0, so the expected 3 can only come from the call for face 3, class 21
    // and gender 0.
    std::uint8_t model = 0;
    std::uint8_t texture = 0;
    EXPECT_TRUE(GetFaceDefaults(3, 21, 0, model, texture));
    EXPECT_EQ(model, 3);
    EXPECT_EQ(texture, 3);
}

TEST_F(SampleDataLookTest, TheClassNamesLieAtTheRowsOfTheirIds) {
    const struct {
        std::uint8_t classId;
        const char* name;
    } cases[] = {{1, "Fighter"}, {2, "Warrior"}, {6, "Cleric"},    {11, "Archer"},
                 {16, "Mage"},   {21, "Joker"},  {25, "Harlequin"}};
    const DataTable& table = ClassNameHolder::Instance()->GetTable();
    for (const auto& c : cases) {
        // The row is fetched by position and then compared with the id in its first byte, so the
        // class table must keep row number and id equal, including the rows between the classes
        // tested here.
        const std::uint8_t* row = table.GetRecord(c.classId);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row[0], c.classId);
        EXPECT_EQ(RowText(row, kClassNameTextOffset), c.name);
        // The search by name walks the first 21 rows.
        if (c.classId < kClassNameSearchRows) {
            // With a search over 21 rows the ids 0 to 20 are in reach: the Mage at 16 is looked up
            // by name, the Joker at 21 and the Harlequin at 25 are not.
            EXPECT_EQ(FindClassIdByName(c.name), c.classId);
        }
    }
}

TEST_F(SampleDataLookTest, TheStartWeaponsAndCouponsAreFoundWithTheirNames) {
    const struct {
        const char* indexName;
        std::uint16_t id;
        const char* displayName;
    } cases[] = {{"ShortSword", 101, "Short Sword"},      {"ShortMace", 102, "Short Mace"},
                 {"ShortBow", 103, "Short Bow"},          {"ShortStaff", 104, "Short Staff"},
                 {"AbelClaw", 105, "Abel Claw"},          {"HairCoupon", 5001, "Hair Coupon"},
                 {"GenderCoupon", 5006, "Gender Coupon"}, {"Item 1", 1, "Item 1"}};
    for (const auto& c : cases) {
        // The index name is the key, not the text shown to the player: "ShortSword" finds the row
        // whose display name is "Short Sword".
        const std::uint8_t* row = FindItemInfoByName(c.indexName);
        ASSERT_NE(row, nullptr) << c.indexName;
        // Both lookups must lead to the same row in memory, which also rules out a second item
        // with the same index name being found instead.
        EXPECT_EQ(row, ItemInfoHolder::Instance()->FindById(c.id)) << c.indexName;
        EXPECT_EQ(RowText(row, kSampleItemDisplayNameOffset), c.displayName);
        // Creation shows an item whose u32 at 98 is 0.
        EXPECT_EQ(row[98] | row[99] | row[100] | row[101], 0) << c.indexName;
    }
    ASSERT_NE(ItemInfoHolder::Instance()->FindById(101), nullptr);
    EXPECT_EQ(ItemInfoHolder::Instance()->FindById(101)[Item::kClassOffset], kSampleWeaponClass);
    for (std::uint16_t coupon : {std::uint16_t{5001}, std::uint16_t{5006}}) {
        // Creating the item shows that a coupon's row is complete enough for the client's item
        // class. The reference obtained here is given up again by DecRefCount.
        Item* item = Item::CreateById(coupon);
        ASSERT_NE(item, nullptr) << coupon;
        item->DecRefCount();
    }
}

TEST_F(SampleDataLookTest, EveryTextOfCreationTheHairShopAndTheNoticeIsInItsTable) {
    for (const SampleDisplayText& text : kCreationShopTexts) {
        // The table number picks the getter, 1 for the first text table and any other value for
        // the second, as the same id is looked up in one table only.
        const char* loaded = text.table == 1 ? GetTextData(text.id) : GetTextData2(text.id);
        EXPECT_STREQ(loaded, text.text) << text.id;
    }
    for (const SharedScreenTextId& shared : kCreationShopSharedTextIds) {
        const char* loaded = shared.table == 1 ? GetTextData(shared.id) : GetTextData2(shared.id);
        // Shared texts are defined elsewhere in the sample data, so only their presence is checked
        // here and not their wording.
        EXPECT_STRNE(loaded, "") << shared.id;
    }
    // The confirmation takes the coupon's name for its one "%s".
    char box[128];
    // The checked formatter returns whether it could fill the text, so this also shows that the
    // stored text accepts a single string argument.
    EXPECT_TRUE(FormatDisplayText(box, sizeof(box), GetTextData(2409529198), "Hair Coupon"));
    EXPECT_STREQ(box, "Use one Hair Coupon for this change?");
    // The result boxes append the code to their texts.
    EXPECT_TRUE(FormatDisplayText(box, sizeof(box), "%s(%d)", GetTextData(3571006528), 4737));
    // The format "%s(%d)" joins the stored text and the code 4737 without a space between them.
    EXPECT_STREQ(box, "The purchase failed(4737)");
}

TEST(SampleDataScale, TheLookAndItemTablesKeepTheirDesignedRowsAndGrowToTheRowsAskedFor) {
    for (const TableId id : {TableId::HairInfo, TableId::HairColorInfo, TableId::FaceInfo,
                             TableId::ClassName, TableId::ItemInfo, TableId::ItemViewInfo}) {
        // Asking for one row still yields the designed rows, at least eight in each of these
        // tables, because other tests rely on their names and ids.
        EXPECT_GE(BuildSampleTable(id, 1).GetRecordCount(), 8u) << GetTableFacts(id).fileName;
        // The designed rows count towards the request: the total is exactly 1000, not 1000 on top
        // of them.
        EXPECT_EQ(BuildSampleTable(id, 1000).GetRecordCount(), 1000u) << GetTableFacts(id).fileName;
    }
    const std::vector<std::uint16_t> ids = SampleItemIds(1000);
    // A set drops duplicates, so equal sizes mean that no generated id collides with a designed
    // one such as 101 or 5001.
    EXPECT_EQ(std::set<std::uint16_t>(ids.begin(), ids.end()).size(), ids.size()) << "unique ids";
}

// The charged tables agree by name: the potion's effect, its icon and its expiry message carry
// the potion item's index name, and the tips fit the levels they name.
TEST_F(SampleDataTest, TheChargedAndTipTablesAgreeByName) {
    for (const TableId id :
         {TableId::ItemInfo, TableId::ChargedEffect, TableId::ChargedIconItem,
          TableId::ChargedMessageItem, TableId::BasicInfoTip, TableId::BasicInfoTipCycle}) {
        ASSERT_TRUE(Load(GetDataTableHolderInfo(id))) << GetTableFacts(id).fileName;
    }
    BuildItemNameIndex();
    // Reads a text field of fixed width. The row must reach the end of the field, so offset 2 with
    // size 32 needs 34 bytes, and a shorter row gives a marker instead. The length is bounded by
    // the width, since a full field need not end in a zero byte.
    auto text = [](const std::uint8_t* row, std::size_t offset, std::size_t size) {
        if (DataTable::GetRecordDataSizeOf(row) < offset + size) {
            return std::string("<short>");
        }
        const char* start = reinterpret_cast<const char*>(row + offset);
        return std::string(start, ::strnlen(start, size));
    };
    // Joins four bytes with the lowest first: E8 03 00 00 gives 1000.
    auto u32 = [](const std::uint8_t* row, std::size_t offset) {
        return static_cast<std::uint32_t>(row[offset] | row[offset + 1] << 8 |
                                          row[offset + 2] << 16 | row[offset + 3] << 24);
    };

    const DataTable& effects = ChargedEffectHolder::Instance()->GetTable();
    // Two rows are needed, as the first is read as the potion and the second supplies the value at
    // offset 36.
    ASSERT_GE(effects.GetRecordCount(), 2u);
    const std::uint8_t* potion = effects.GetRecord(0);
    ASSERT_GE(DataTable::GetRecordDataSizeOf(potion), 44u);
    EXPECT_EQ(text(potion, 2, 32), kSamplePotionEffectName);
    // The effect's name must also be found as an item's index name, since the name is what links
    // the two tables.
    EXPECT_NE(FindItemInfoByName(kSamplePotionEffectName), nullptr);
    EXPECT_EQ(u32(effects.GetRecord(1), 36), 3u);

    const std::uint8_t* icon = ChargedIconItemHolder::Instance()->GetTable().GetRecord(0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(text(icon, 2, 32), kSamplePotionEffectName);
    // The icon row names an abnormal state in the 32 bytes from 38, and the text field that
    // follows begins at 38 + 32 = 70.
    EXPECT_EQ(text(icon, 38, 32), "AbState01");
    EXPECT_EQ(text(icon, 70, 32), "Mall Potion");
    const std::uint8_t* message = ChargedMessageItemHolder::Instance()->GetTable().GetRecord(0);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(text(message, 2, 32), kSamplePotionEffectName);

    const DataTable& tips = BasicInfoTipHolder::Instance()->GetTable();
    ASSERT_GT(tips.GetRecordCount(), 0u);
    for (std::uint32_t i = 0; i < tips.GetRecordCount(); i++) {
        const std::uint8_t* row = tips.GetRecord(i);
        ASSERT_GE(DataTable::GetRecordDataSizeOf(row), 290u);
        // When the table has more rows than there are designed tips, the tips repeat from the
        // first, so the row number is taken modulo their count.
        const SampleTip& tip = kSampleTips[i % std::size(kSampleTips)];
        EXPECT_EQ(text(row, 32, 256), tip.text);
        // The text fills the 256 bytes from 32, so the two level bytes lie at 288 and 289; this is
        // why a row needs 290 bytes.
        EXPECT_EQ(row[288], tip.minLevel);
        EXPECT_EQ(row[289], tip.maxLevel);
    }
    const std::uint8_t* cycle = BasicInfoTipCycleHolder::Instance()->GetTable().GetRecord(0);
    ASSERT_NE(cycle, nullptr);
    EXPECT_EQ(u32(cycle, 0), kSampleTipCycleMs);
}

// The tooltip's set tables agree by name, and the upgrade rows carry a kind and 13 bonuses.
TEST_F(SampleDataTest, TheSetAndUpgradeTablesAgreeByName) {
    for (const TableId id :
         {TableId::ItemInfo, TableId::SetItemView, TableId::SetItem, TableId::SetItemEffect,
          TableId::GradeItemOption, TableId::UpgradeInfo}) {
        ASSERT_TRUE(Load(GetDataTableHolderInfo(id))) << GetTableFacts(id).fileName;
    }
    BuildItemNameIndex();
    const std::uint8_t* view = FindSetItemViewByName(kSampleSetName);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(view + 32), kSampleSetDisplayName);
    const std::uint8_t* piece = SetItemHolder::Instance()->GetTable().GetRecord(0);
    // The set name takes bytes 0 to 31, the piece count byte 32 and the effect name bytes 33 to
    // 64, which makes 65 bytes.
    ASSERT_GE(DataTable::GetRecordDataSizeOf(piece), 65u);
    EXPECT_STREQ(reinterpret_cast<const char*>(piece), kSampleSetName);
    EXPECT_EQ(piece[32], kSampleSetEffectPieces);
    // The effect is looked up by the name stored in the piece row itself, so the link is followed
    // from one table to the other as the data states it.
    const std::uint8_t* effect = FindSetItemEffectByName(reinterpret_cast<const char*>(piece + 33));
    ASSERT_NE(effect, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(effect + 32), kSampleSetEffectText);
    const std::uint8_t* grade = GradeItemOptionHolder::Instance()->GetTable().GetRecord(0);
    ASSERT_GE(DataTable::GetRecordDataSizeOf(grade), 64u);
    EXPECT_STREQ(reinterpret_cast<const char*>(grade), kSampleGradedItem);
    // A graded item that no item row carries would leave its option row without effect, so the
    // name has to resolve.
    EXPECT_NE(FindItemInfoByName(kSampleGradedItem), nullptr) << "the graded item exists";
    const std::uint8_t* upgrade = UpgradeInfoHolder::Instance()->FindById(1);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_GE(DataTable::GetRecordDataSizeOf(upgrade), 62u);
}

// The action window's rows: the emotes first with their ids, a command, a linked row that
// completes the sit emote and two premium rows, all on the action icon sheet; the MiniHouse
// emotions seat the sit emote on the first furniture; the icon sheet is written.
TEST_F(SampleDataTest, TheActionRowsEmotionsAndIconSheetServeTheActionWindow) {
    ASSERT_TRUE(Load(GetDataTableHolderInfo(TableId::ActionViewInfo)));
    ASSERT_TRUE(Load(GetDataTableHolderInfo(TableId::MHEmotion)));
    ASSERT_TRUE(Load(GetDataTableHolderInfo(TableId::TextData)));
    ASSERT_TRUE(Load(GetDataTableHolderInfo(TableId::TextData2)));
    for (const SampleDisplayText& text : kActionWinTexts) {
        EXPECT_STREQ(text.table == 1 ? GetTextData(text.id) : GetTextData2(text.id), text.text)
            << text.id;
    }
    const DataTable& actions = ActionViewInfoHolder::Instance()->GetTable();
    // The loop below indexes the designed list by row number, so the counts must be equal before
    // it starts.
    ASSERT_EQ(actions.GetRecordCount(), std::size(kSampleActionRows)) << "never fewer rows";
    std::uint32_t pages[3] = {};
    for (std::uint32_t i = 0; i < actions.GetRecordCount(); i++) {
        const std::uint8_t* row = actions.GetRecord(i);
        ASSERT_NE(row, nullptr);
        ASSERT_GE(actions.GetRecordDataSize(i), 105u);
        const SampleActionRow& expected = kSampleActionRows[i];
        EXPECT_EQ(row[0], expected.id);
        EXPECT_STREQ(reinterpret_cast<const char*>(row + 1), expected.command);
        // The linked id is two bytes wide, low byte first, right after the command text that
        // occupies bytes 1 to 64.
        EXPECT_EQ(row[65] | row[66] << 8, expected.linkedId);
        EXPECT_STREQ(reinterpret_cast<const char*>(row + 67), kSampleActionIconSheet);
        EXPECT_EQ(row[99] | row[100] << 8, expected.iconCell);
        const auto page =
            static_cast<std::uint32_t>(row[101] | row[102] << 8 | row[103] << 16 | row[104] << 24);
        // The page is used as an index into the three counters, so a larger value must end the
        // test before the next line.
        ASSERT_LT(page, 3u);
        pages[page]++;
    }
    // Page 2 holds the premium rows, and there are exactly two of them.
    EXPECT_EQ(pages[2], 2u);
    EXPECT_NE(FindActionViewInfo("attack"), nullptr);
    // Byte 65 is the low byte of the linked id, so this row points to the sit emote.
    EXPECT_EQ(FindActionViewInfo("SitStay")[65], kSampleSitAction);

    const DataTable& emotions = MHEmotionHolder::Instance()->GetTable();
    ASSERT_EQ(emotions.GetRecordCount(), 5u);
    const std::uint8_t* first = emotions.GetRecord(0);
    ASSERT_GE(emotions.GetRecordDataSize(0), 4u);
    EXPECT_EQ(first[0] | first[1] << 8, 1);
    // The first emotion row joins furniture 1, from its first two bytes, with the sit emote in
    // byte 2.
    EXPECT_EQ(first[2], kSampleSitAction);

    // The action table keeps its designed rows for small requests and is filled up for larger
    // ones, here to exactly 300.
    EXPECT_EQ(BuildSampleActionViewInfo(ActionViewInfoHolder::kVersion, 300).GetRecordCount(),
              300u);
    const std::string sheet = m_folder.Path() + "/ResMenu/Icon/" + kSampleActionIconSheet + ".dds";
    FILE* file = std::fopen(sheet.c_str(), "rb");
    ASSERT_NE(file, nullptr) << sheet;
    // Seeking to the end of a file opened in binary mode makes ftell return its size in bytes.
    // Size alone is compared, not content, so a truncated sheet is noticed here but changed pixels
    // are not.
    std::fseek(file, 0, SEEK_END);
    EXPECT_EQ(std::ftell(file), static_cast<long>(SampleActionIconSheetBytes().size()));
    std::fclose(file);
}
