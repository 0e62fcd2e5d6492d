#include "tools/sampledata/SampleData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "client/services/ClientDirectories.h"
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
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "tools/uilayout/MessageBoxCaptions.h"
#include "tools/uilayout/MessageWinLayout.h"
#include "tools/uilayout/UiSlotTextures.h"

namespace {

// The sample folder written once and pointed at as the client folder.
class SampleDataTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        std::string error;
        ASSERT_TRUE(WriteSampleData(m_folder.Path(), 5, error)) << error;
        InitClientDirectories(ExecutablePath((m_folder.Path() + "/zorvik").c_str()));
    }

    void TearDown() override {
        ReleaseAllDataTableHolders();
        ResetWordFilters();
        GetWeaponTitleTable().Release();
        GetCharacterTitleTable().Release();
        InitClientDirectories();
    }

    static bool Load(const DataTableHolderInfo& info) {
        return info.load(JoinPath(GetDataDir(), info.facts->fileName));
    }

    TempFolder m_folder;
};

// Every id of the view table's rows has a row in the info table.
void ExpectIdsIn(TableId view, TableId info) {
    const IndexedDataTableHolder* views = GetDataTableHolderInfo(view).indexed();
    const IndexedDataTableHolder* infos = GetDataTableHolderInfo(info).indexed();
    ASSERT_NE(views, nullptr);
    ASSERT_NE(infos, nullptr);
    const DataTable& table = views->GetTable();
    ASSERT_GT(table.GetRecordCount(), 0u);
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
    for (const DataTableHolderInfo& info : GetDataTableHolders()) {
        ASSERT_TRUE(Load(info)) << info.facts->fileName;
        EXPECT_GT(info.instance()->GetTable().GetRecordCount(), 0u) << info.facts->fileName;
    }
    for (std::int32_t i = 0; i < kTableDigestCount; i++) {
        EXPECT_TRUE(TableDigestRegistry::Instance().IsRecorded(i));
    }
    EXPECT_TRUE(CheckSlanderFilterTable());
}

TEST_F(SampleDataTest, IdsAgreeBetweenTables) {
    for (const DataTableHolderInfo& info : GetDataTableHolders()) {
        ASSERT_TRUE(Load(info)) << info.facts->fileName;
    }
    ExpectIdsIn(TableId::MobViewInfo, TableId::MobInfo);
    ExpectIdsIn(TableId::MapViewInfo, TableId::MapInfo);
    ExpectIdsIn(TableId::ItemViewInfo, TableId::ItemInfo);
    ExpectIdsIn(TableId::AbStateView, TableId::AbState);
    ExpectIdsIn(TableId::ActiveSkillView, TableId::ActiveSkill);
    ExpectIdsIn(TableId::PassiveSkillView, TableId::PassiveSkill);

    ASSERT_TRUE(LoadWeaponTitleData(JoinPath(GetDataDir(), "WeaponTitleData.brn")));
    const LevelDataTable& titles = GetWeaponTitleTable();
    for (std::uint32_t i = 0; i < titles.GetRecordCount(); i++) {
        const std::uint8_t* row = titles.GetRecord(i);
        const auto mob = static_cast<std::uint16_t>(row[0] | row[1] << 8);
        EXPECT_NE(MobInfoHolder::Instance()->FindById(mob), nullptr) << mob;
        EXPECT_EQ(titles.GetLastLevel(mob), 9);
    }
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
        ASSERT_GE(DataTable::GetRecordDataSizeOf(row), 80u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(row + 2)), SampleMapName(id));
        EXPECT_EQ(row[54], 0);
        EXPECT_EQ(row[72] | row[73] << 8, 100);
    }
    EXPECT_EQ(SampleMapName(1), "Village01");
    EXPECT_EQ(SampleMapName(2), "Job1_Dn01");
}

TEST_F(SampleDataTest, TextsFiltersAndActionsWorkTogether) {
    for (const DataTableHolderInfo& info : GetDataTableHolders()) {
        ASSERT_TRUE(Load(info)) << info.facts->fileName;
    }
    EXPECT_STREQ(GetTextData(kSampleGreetingTextId), "Welcome to ZorvikOnline!");
    EXPECT_STREQ(GetServerErrorText(9), "Request failed: 9");
    for (const std::uint8_t table : {std::uint8_t{1}, std::uint8_t{2}}) {
        for (const std::int32_t code : GetServerErrorCodes(table)) {
            EXPECT_STRNE(GetServerErrorText(code), "") << code;
        }
    }
    EXPECT_STREQ(FilterChatText("oh darn it"), "oh **** it");
    EXPECT_TRUE(IsBadName("Admin"));
    EXPECT_FALSE(IsBadName("Fred"));
    // Every action an emotion word names has its row.
    EXPECT_NE(FindActionViewInfo("Wave"), nullptr);
    EXPECT_NE(FindActionViewInfo("Cry"), nullptr);
}

TEST_F(SampleDataTest, TheMessageBoxFindsItsLayoutTexturesAndCaptions) {
    ASSERT_TRUE(Load(GetDataTableHolderInfo(TableId::TextData)));
    for (const MessageBoxCaption& caption : kMessageBoxCaptions) {
        EXPECT_STREQ(GetTextData(caption.textId), caption.caption) << caption.textId;
    }

    // The engine with a converter that reads TGA files, for this test only.
    struct EngineScope {
        EngineScope() : own(!NiIsCoreLibraryStarted()) {
            NiCoreLibraryStartup();
            previous = NiImageConverter::GetInstance();
            NiImageConverter::SetImageConverter(new NiFullImageConverter);
        }
        ~EngineScope() {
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
        NiNodePtr layout;
        ASSERT_TRUE(
            KtLayout::LoadNif(JoinPath(GetMenuDir(), kMessageWinLayoutFile), layout, nullptr));
        for (const MessageWinNode& node : kMessageWinNodes) {
            std::int32_t x = 0, y = 0, w = 0, h = 0;
            EXPECT_TRUE(KtLayout::GetSceneNodeRect(layout, node.name, x, y, w, h)) << node.name;
            EXPECT_EQ(w, node.rect.width) << node.name;
        }
        for (const UiSlotTexture& texture : kUiSlotTextures) {
            const NiSourceTexture* loaded = GetSlotTexture(texture.slot);
            ASSERT_NE(loaded, nullptr) << texture.slot;
            EXPECT_EQ(loaded->GetWidth(), texture.width) << texture.slot;
            EXPECT_EQ(loaded->GetHeight(), texture.height) << texture.slot;
        }
    }
}

TEST_F(SampleDataTest, TheSettingsFileInTheRootNamesTheOriginalChannel) {
    GroupedTextFile settings;
    ASSERT_TRUE(settings.Load(JoinPath(GetRootDir(), "Zorvik.ini")));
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
            if (rows > 300 && info.id != TableId::MiniHouseFurnitureObjEffect) {
                continue;
            }
            const TableWriter writer = BuildSampleTable(info.id, rows);
            const std::size_t expected = info.facts->kind == HolderKind::Colors ? 54 : rows;
            EXPECT_EQ(writer.GetRecordCount(), expected) << info.facts->fileName;
        }
    }
    EXPECT_EQ(BuildSampleWeaponTitles(300).GetRecordCount(), 300u);
    EXPECT_EQ(BuildSampleCharacterTitles(300).GetRecordCount(), 300u);
    EXPECT_EQ(BuildSampleWeaponTitles(3).GetRecordCount(), 10u);
}

namespace {

// A slot font that is always made, for the font start-up without the user interface.
class SampleFont : public KtSlotFont {
public:
    bool Init(const char*, std::int32_t, std::int32_t, std::int32_t, std::uint32_t, std::uint32_t,
              std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
              std::uint32_t) override {
        return true;
    }
};

KtSlotFont* MakeSampleFont() {
    return new SampleFont;
}

} // namespace

TEST_F(SampleDataTest, TheFontStartUpPassesOnTheSampleFolderAndFailsWithoutFontIni) {
    const KtSlotFontFactory pfnPrevious = SetSlotFontFactory(&MakeSampleFont);
    ResetFontState();
    MessageBoxCapture kBoxes;
    ASSERT_TRUE(InitFonts());
    EXPECT_TRUE(kBoxes.Calls().empty()); // "FontSet.brn" loaded
    EXPECT_STREQ(GetFontState().acClientFace, kSampleFontFace);
    EXPECT_TRUE(GetFontState().bUseScrambledFonts);
    const FontDesc* pkPanel = GetFontDesc(kNamePanelSlot);
    EXPECT_EQ(pkPanel->iHeight, 18);
    EXPECT_EQ(pkPanel->iWeight, 700);
    EXPECT_EQ(pkPanel->uiItalic, 0u);
    EXPECT_EQ(pkPanel->uiOutline, 2u);
    EXPECT_STREQ(pkPanel->pcFace, kSampleFontFace);
    EXPECT_NE(GetFontSlot(2), nullptr);
    ReleaseFonts();
    ResetFontState();

    // No font file was written into the sample data.
    std::string kBytes;
    EXPECT_FALSE(m_folder.ReadFile("ResSystem/verdana.ttf", kBytes));
    ASSERT_TRUE(m_folder.ReadFile("ResSystem/font.ini", kBytes));
    EXPECT_EQ(kBytes, std::string(kSampleFontIniLine) + "\r\n");
    ASSERT_EQ(std::remove(m_folder.PathOf("ResSystem/font.ini").c_str()), 0);
    EXPECT_FALSE(InitFonts());
    ResetFontState();
    SetSlotFontFactory(pfnPrevious);
}
