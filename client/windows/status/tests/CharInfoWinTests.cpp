// The character status window on the interface data the writer makes ("Game\ChrStatus.nif"):
// the nodes it cannot do without, the refresh of every value from the player's data (the
// experience line and its tooltip, the colour rule, the ranges, the guild line, the reload
// items), the stat point buttons through the game's requester with its answers and the
// map-change reset, and the passive-skill values that replace the combat values.

#include "client/windows/status/CharInfoWin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/characters/tests/InventoryTestData.h"
#include "client/services/DataTableHolders.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtWinAccess.h"
#include "client/services/StatPointRequester.h"
#include "client/services/ZoneSend.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/CharTitleWin.h"
#include "client/windows/status/MultiLineTextWin.h"
#include "client/windows/status/StatDetailWin.h"
#include "client/windows/status/StatTitleWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/world/WorldGameHooks.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/ChrStatusLayout.h"
#include "tools/uilayout/UiLayoutWriter.h"

namespace {

using inventory_test::InventoryTestData;
using inventory_test::kStatReset;
using V = CharInfoWin::ValueText;

// Building a std::string from a null pointer is undefined, so a missing text becomes an empty one
// and can be compared like any other.
std::string Str(const char* pcText) {
    return pcText != nullptr ? pcText : "";
}

// The owner: records the events the window passes on.
class RecordingOwner : public KtFrameWork {
public:
    // An event becomes one line, "code text": code 24 with the text "err: 33" is kept as "24 err:
    // 33". The data is read as a C string, so this owner suits only events that carry text or
    // null.
    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override {
        static_cast<void>(pkSender);
        m_kEvents.push_back(std::to_string(uiCode) + " " +
                            (pvData != nullptr ? static_cast<const char*>(pvData) : ""));
    }
    std::vector<std::string> m_kEvents;
};

// The framework's guild data as the world hooks answer it.
class GuildHooks : public WorldGameHooks {
public:
    // "No guild data" (null) and "guild data with id 0" are separate answers here, because the
    // window has to show "-" for both.
    const GuildDataView* GetMyGuildData() override { return m_bHasGuild ? &m_kGuild : nullptr; }
    bool m_bHasGuild = false;
    GuildDataView m_kGuild;
};

class CollectHooks : public StatusWinHooks {
public:
    // Each call's argument is kept in order, so a test sees how often the collection was asked for
    // as well as with which value.
    void ShowCollectWin(bool bShow) override { m_kShown.push_back(bShow); }
    void ShowHelpWin() override { m_uiHelp++; }
    std::vector<bool> m_kShown;
    std::uint32_t m_uiHelp = 0;
};

// The passive skills of the fixture's "PassiveSkill.brn".
constexpr std::uint16_t kFurySkill = 40;    // "StrongFury01"
constexpr std::uint16_t kEndureSkill = 41;  // "StrongEndure02"
constexpr std::uint16_t kEvasionSkill = 42; // "MoveEvasion03"
constexpr std::uint16_t kShortSuffix = 43;  // "StrongFury1": the cut takes the name's last letter
constexpr std::uint16_t kOtherSkill = 44;   // "PowerofLove01"
// No row is written for this id, so looking it up in the passive skill table finds nothing.
constexpr std::uint16_t kUnknownSkill = 99;

// The fixture swaps process-wide state for its own: the font slot, layout factory, window access,
// hooks, main character, zone send hook and passive skill table. What each setter returns is kept
// and put back in TearDown, so a new global needs a line in both.
class CharInfoWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        // The data scope sits in an optional so that it can start after the base SetUp and end
        // before the base TearDown.
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        GetFontState().aspFonts[CharInfoWin::kFontSlot] = static_cast<KtSlotFont*>(m_kData->Font());
        m_pkPreviousFactory = SetLayoutFactory(&m_kFactory);
        m_pkPreviousAccess = SetWinAccess(&KtUiWinAccess::Instance());
        m_pkPreviousHooks = SetStatusWinHooks(&m_kHooks);
        m_pkPreviousWorld = SetWorldGameHooks(&m_kGuildHooks);
        m_pkPlayerBefore = g_PKMAINCHAR;
        m_kPlayer.emplace();
        // Code that goes through the global main character now sees the fixture's own object,
        // which lets tests set titles, movement and map changes directly.
        g_PKMAINCHAR = &*m_kPlayer;
        m_kPreviousSend =
            SetZoneSendHook([this](std::uint16_t usDepartment, std::uint16_t usCommand,
                                   const void* pvBody, std::uint32_t uiLength) {
                // A sent message is kept as "department/command" and its body bytes in decimal, so
                // a raise of record index 2 reads "4/92 2". The bytes are turned into text during
                // the call, so nothing keeps a pointer to the sender's buffer.
                std::string kSent = std::to_string(usDepartment) + "/" + std::to_string(usCommand);
                const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
                for (std::uint32_t i = 0; i < uiLength; i++) {
                    kSent += " " + std::to_string(pucBody[i]);
                }
                m_kSent.push_back(kSent);
            });
        // The player data is a singleton, so each test starts from a reset one and not from what
        // an earlier test stored.
        PlayerData::Get().Reset();
        WritePassiveSkills();
        SetMultiLineTextWin(MultiLineTextWin::CreateMultiLineTextWin(GetSlotTexture(1), 7, 7));
        ASSERT_NE(GetMultiLineTextWin(), nullptr);
    }

    void TearDown() override {
        // The windows are shut down before anything they were built on is taken away: the hooks,
        // player, layout factory and font go only afterwards.
        Manager().Shutdown();
        SetMultiLineTextWin(nullptr);
        // The inventory is global too. A reload stack left in a slot would be added to the count
        // in the next test.
        for (std::uint32_t ui = 0; ui < Inventory::kBagSlots; ui++) {
            g_kInventory.SetBagItem(nullptr, ui);
        }
        PlayerData::Get().Reset();
        // The installed lambda captures this fixture, so it must be replaced before the fixture is
        // destroyed.
        SetZoneSendHook(std::move(m_kPreviousSend));
        // The global pointer is moved away first, so it never points at the main character
        // destroyed on the next line.
        g_PKMAINCHAR = m_pkPlayerBefore;
        m_kPlayer.reset();
        PassiveSkillHolder::ReleaseInstance();
        SetWorldGameHooks(m_pkPreviousWorld);
        SetStatusWinHooks(m_pkPreviousHooks);
        SetWinAccess(m_pkPreviousAccess);
        SetLayoutFactory(m_pkPreviousFactory);
        // The font comes from m_kData, so the slot is emptied before the data scope ends.
        GetFontState().aspFonts[CharInfoWin::kFontSlot] = nullptr;
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // The rows go through a real table file in the temporary folder and the holder's own loader. A
    // failed ASSERT here leaves only this function, not the test.
    void WritePassiveSkills() {
        TableWriter kPassive(PassiveSkillHolder::kVersion);
        const std::pair<std::uint16_t, const char*> akRows[] = {
            {kFurySkill, "StrongFury01"},     {kEndureSkill, "StrongEndure02"},
            {kEvasionSkill, "MoveEvasion03"}, {kShortSuffix, "StrongFury1"},
            {kOtherSkill, "PowerofLove01"},
        };
        for (const auto& [usId, pcName] : akRows) {
            TableRecord kRecord;
            // The id only finds the row; the name decides which rule the window applies. That is
            // why the rows differ in their names while they all share one display text.
            kRecord.U16(usId).Text(pcName, 32).Text("display", 32);
            ASSERT_TRUE(kPassive.AddRecord(kRecord));
        }
        const std::string kPath = m_kTables.PathOf("PassiveSkill.brn");
        ASSERT_TRUE(kPassive.Write(kPath));
        ASSERT_TRUE(PassiveSkillHolder::Load(kPath.c_str()));
    }

    // WriteWithout
    //   The status layout without the named node over the sample's.
    void WriteWithout(const char* pcNode) {
        // Each call starts from the full node list and overwrites the same file, so exactly one
        // node is missing whatever an earlier call left out. A name that matches no node would
        // write the complete layout.
        std::vector<UiLayoutNode> kNodes;
        for (const UiLayoutNode& kNode : kChrStatusNodes) {
            if (std::string(kNode.name) != pcNode) {
                kNodes.push_back(kNode);
            }
        }
        std::string kError;
        ASSERT_TRUE(WriteUiLayout(m_kData->Folder().Path(), kChrStatusLayoutFile, "ChrStatus",
                                  kNodes.data(), kNodes.size(), kError))
            << kError;
    }

    CharInfoWin* Make() {
        CharInfoWin* pkWin = CreateCharInfoWin(&m_kOwner);
        // ASSERT_NE needs a function that returns void, so a failure is only noted here. Callers
        // check the pointer again before they use it.
        EXPECT_NE(pkWin, nullptr);
        return pkWin;
    }

    // Shown
    //   A made window, shown and refreshed once.
    CharInfoWin* Shown() {
        CharInfoWin* pkWin = Make();
        if (pkWin != nullptr) {
            Manager().ShowWindow(pkWin);
            // The explicit refresh fills the values at once, without a frame update, so data has
            // to be set before this call or be followed by another Refresh.
            pkWin->Refresh();
        }
        return pkWin;
    }

    static std::string Text(const CharInfoWin& kWin, V eText) {
        const KtWinText* pkText = kWin.GetValueText(eText);
        return pkText != nullptr ? Str(pkText->GetText()) : "<none>";
    }

    // Returns the colour as three bytes, or an empty vector when there is no text or text node; an
    // empty vector equals no expected colour, so the comparison fails instead of reading a null
    // node.
    static std::vector<std::uint8_t> Colour(const CharInfoWin& kWin, V eText) {
        float fRed = 0.0F;
        float fGreen = 0.0F;
        float fBlue = 0.0F;
        const KtWinText* pkText = kWin.GetValueText(eText);
        if (pkText == nullptr || pkText->GetTextNode() == nullptr) {
            return {};
        }
        pkText->GetTextNode()->GetColor(fRed, fGreen, fBlue);
        // The components are rounded, not cut, because a float product may fall just under the
        // whole number: 0.4 * 255 must give 102, not 101.
        return {static_cast<std::uint8_t>(std::lround(fRed * 255.0F)),
                static_cast<std::uint8_t>(std::lround(fGreen * 255.0F)),
                static_cast<std::uint8_t>(std::lround(fBlue * 255.0F))};
    }

    // SetRecord
    //   The player's record: level, experience, HP, SP, honour and the spent points.
    struct Record {
        std::uint8_t m_ucLevel = 1;
        std::uint64_t m_ulExp = 0;
        std::uint32_t m_uiHp = 0;
        std::uint32_t m_uiSp = 0;
        std::uint32_t m_uiHonour = 0;
        // Spent points by record index: 0 Strength, 1 Constitution, 2 Dexterity, 3 Intelligence, 4
        // Mental power. Dexterity and Constitution stand the other way round in the order of the
        // buttons.
        std::uint8_t m_aucSpent[5] = {};
    };
    static void SetRecord(const Record& kRecord) {
        // Every call replaces the whole record. A field left at its default is written as that
        // default, so changing only the HP means passing the same Record again with the new value.
        std::uint8_t aucRecord[CurrentCharRecord::kSize] = {};
        std::memcpy(aucRecord + CurrentCharRecord::kNameOffset, "Heroine", 7);
        aucRecord[CurrentCharRecord::kLevelOffset] = kRecord.m_ucLevel;
        LittleEndian::StoreU64(aucRecord + CurrentCharRecord::kExpOffset, kRecord.m_ulExp);
        LittleEndian::StoreU32(aucRecord + CurrentCharRecord::kHPOffset, kRecord.m_uiHp);
        LittleEndian::StoreU32(aucRecord + CurrentCharRecord::kSPOffset, kRecord.m_uiSp);
        LittleEndian::StoreU32(aucRecord + CurrentCharRecord::kPointsOffset, kRecord.m_uiHonour);
        std::memcpy(aucRecord + CurrentCharRecord::kStatPointsOffset, kRecord.m_aucSpent, 5);
        PlayerData::Get().SetCurrentRecord(aucRecord);
    }

    // SetStats
    //   The player's parameter block: the level's experience bounds, (base, current) of the
    //   stats given by record index, maximum HP and SP.
    struct Stat {
        // The same index covers more than the five stats: 6 and 7 are the weapon's minimum and
        // maximum, 8 armour, 9 to-hit, 10 to-block, 11 and 12 the magic attack's minimum and
        // maximum, 13 magic resistance.
        std::uint32_t m_uiIndex;
        std::int32_t m_iBase;
        std::int32_t m_iCurrent;
    };
    static void SetStats(std::uint64_t ulStart, std::uint64_t ulNext, std::vector<Stat> kStats,
                         std::uint32_t uiMaxHp = 0, std::uint32_t uiMaxSp = 0) {
        // The block is built anew each time, so a stat that is not listed becomes 0/0 and the
        // maximum HP and SP fall back to 0 unless they are passed again.
        std::uint8_t aucBlock[238] = {};
        LittleEndian::StoreU64(aucBlock + 2, ulStart);
        LittleEndian::StoreU64(aucBlock + 10, ulNext);
        for (const Stat& kStat : kStats) {
            // Pairs are eight bytes apart from offset 18: index 6 has its base at 66 and its
            // current value at 70.
            LittleEndian::StoreU32(aucBlock + 18 + kStat.m_uiIndex * 8,
                                   static_cast<std::uint32_t>(kStat.m_iBase));
            LittleEndian::StoreU32(aucBlock + 22 + kStat.m_uiIndex * 8,
                                   static_cast<std::uint32_t>(kStat.m_iCurrent));
        }
        LittleEndian::StoreU32(aucBlock + 146, uiMaxHp);
        LittleEndian::StoreU32(aucBlock + 150, uiMaxSp);
        PlayerData::Get().SetStatBlock(aucBlock);
    }

    // Bag
    //   A stack of the item in a bag slot.
    static void Bag(std::uint32_t uiSlot, std::uint16_t usId, std::uint8_t ucCount) {
        NiRefPtr<Item> spItem = InventoryTestData::Make(usId, {ucCount});
        g_kInventory.SetBagItem(spItem, uiSlot);
    }

    static bool Passive(CharInfoWin& rkWin, std::uint16_t usSkill, std::uint16_t usStep,
                        std::uint16_t usCount, std::vector<CharInfoWin::BonusEntry> kEntries) {
        // The body is a 6-byte header (skill, step and count, two bytes each) and then 6 bytes per
        // entry, so two entries make 18 bytes. The count is a parameter of its own, so it is up to
        // the caller to make it match the entries.
        std::vector<std::uint8_t> kBody(6 + 6 * kEntries.size());
        LittleEndian::StoreU16(kBody.data(), usSkill);
        LittleEndian::StoreU16(kBody.data() + 2, usStep);
        LittleEndian::StoreU16(kBody.data() + 4, usCount);
        for (std::size_t ui = 0; ui < kEntries.size(); ui++) {
            // An entry is one byte of step, one byte of kind and a four-byte value. Entry 1 has
            // its step at byte 12, its kind at 13 and its value from 14 to 17.
            kBody[6 + 6 * ui] = kEntries[ui].m_ucStep;
            kBody[7 + 6 * ui] = kEntries[ui].m_ucKind;
            LittleEndian::StoreU32(kBody.data() + 8 + 6 * ui, kEntries[ui].m_uiValue);
        }
        return ApplyPassiveSkillMessage(rkWin, kBody.data(),
                                        static_cast<std::uint32_t>(kBody.size()));
    }

    std::optional<MsgBoxDataScope> m_kData;
    TempFolder m_kTables;
    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkPreviousFactory = nullptr;
    KtWinAccess* m_pkPreviousAccess = nullptr;
    CollectHooks m_kHooks;
    StatusWinHooks* m_pkPreviousHooks = nullptr;
    GuildHooks m_kGuildHooks;
    WorldGameHooks* m_pkPreviousWorld = nullptr;
    std::optional<MainChar> m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
    RecordingOwner m_kOwner;
    std::vector<std::string> m_kSent;
    ZoneSendHook m_kPreviousSend;
    InventoryTestData m_kItems;
};

TEST_F(CharInfoWinTest, CreateNeedsTheFrameTitleAndEveryLabelAndValueButTheKillPoints) {
    struct Case {
        const char* pcNode;
        bool bMade;
    };
    // The nodes marked true may be missing and the window is still made; those marked false make
    // the creation return null.
    std::vector<Case> kCases = {
        {"Frame", false},      {"WinTitle", false}, {"KillPoint", true},   {"KillPointVal", true},
        {"HelpLinkNor", true}, {"Btn04Nor", true},  {"FreeStatNor", true}, {"SubNameBtnNor", true},
        {"StrDnNor", true},    {"StrUpNor", true},  {"IconSlot", true},    {"Panel01", true},
        {"Theme", true},       {"ClsNor", true},
    };
    // Every label and value node but the kill points' is required.
    for (const char* pcNode :
         {"SubName",     "SubNameTxt", "sID",          "sIDTxt",       "Job",         "JobTxt",
          "Guild",       "GuildTxt",   "nExp",         "nExpVal",      "honor",       "honorVal",
          "Strength",    "Dexterity",  "Constitution", "Intelligence", "MentalPower", "StrNum",
          "DexNum",      "ConNum",     "IntNum",       "MenNum",       "HP",          "HPNum",
          "SP",          "SPNum",      "Point",        "PointNum",     "Point01",     "PointNum01",
          "WeaponClass", "WPNum",      "ArmorClass",   "ACNum",        "ToHit",       "THNum",
          "ToBlock",     "TBNum",      "MagicAtt",     "MANum",        "MagicRes",    "MRNum"}) {
        kCases.push_back({pcNode, false});
    }
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcNode);
        // The layout file is rewritten before each creation, so every case tests one missing node
        // against an otherwise complete layout.
        WriteWithout(kCase.pcNode);
        CharInfoWin* pkWin = CreateCharInfoWin(&m_kOwner);
        EXPECT_EQ(pkWin != nullptr, kCase.bMade);
        if (pkWin != nullptr) {
            EXPECT_NE(pkWin->GetStatDetailWin(), nullptr);
            // The detail panel exists as soon as the status window is made and gets its own
            // destroy call. It goes first because the status window is needed to reach it.
            Manager().DestroyWindow(pkWin->GetStatDetailWin());
            Manager().DestroyWindow(pkWin);
        }
    }
}

TEST_F(CharInfoWinTest, AWindowWithoutTheKillPointsSkipsTheirLine) {
    // Only the value node is left out while its label stays, and that is enough for the window to
    // have no kill points text.
    WriteWithout("KillPointVal");
    CharInfoWin* pkWin = Shown();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetValueText(CharInfoWin::VALUE_KILLS), nullptr);
    // The HP line proves that the refresh still fills the other lines when the kill points text is
    // null.
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_HP), "0/0");
}

TEST_F(CharInfoWinTest, TheIdentityLinesComeFromThePlayersData) {
    Record kRecord;
    kRecord.m_ucLevel = 17;
    kRecord.m_uiHp = 750;
    kRecord.m_uiSp = 20;
    kRecord.m_uiHonour = 321;
    SetRecord(kRecord);
    // The maxima come from the parameter block and the present HP and SP from the record, so a
    // line such as "750/1000" needs both calls.
    SetStats(0, 100, {}, 1000, 40);
    PlayerData::Get().SetFreeStatPoints(4);
    PlayerData::Get().SetKillPoints(12);
    CharInfoWin* pkWin = Shown();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_NAME), "Heroine");
    const std::string kJob = Text(*pkWin, CharInfoWin::VALUE_JOB);
    // Only the level part is checked; the class name before it is left open. The whole line is
    // kept in kJob to be compared again after the text has been overwritten.
    EXPECT_NE(kJob.find(" (Lv 17)"), std::string::npos) << kJob;
    // The test supplies only the 321; the limit of 50000 does not come from the player's data set
    // here.
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_HONOUR), "321/50000");
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_HP), "750/1000");
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_SP), "20/40");
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_POINTS), "4");
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_KILLS), "12 Point");
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_TITLE), "-") << "the handlers write the title";

    // Without guild data and with a guild id of 0 the line shows "-".
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_GUILD), "-");
    m_kGuildHooks.m_bHasGuild = true;
    std::memcpy(m_kGuildHooks.m_kGuild.acName, "SixteenLetters!!", 16);
    pkWin->Refresh();
    // The name is already set, so this shows that the guild id alone decides: with an id of 0 the
    // name is not displayed.
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_GUILD), "-");
    m_kGuildHooks.m_kGuild.uiGuildId = 7;
    pkWin->Refresh();
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_GUILD), "SixteenLetters!!");

    // The class line set from outside stays until the next shown frame.
    pkWin->SetJobText(200);
    // Class 200 gives an empty line, so the text differs clearly from kJob and the next update can
    // be seen to restore it.
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_JOB), "");
    pkWin->Update(0.0F);
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_JOB), kJob);
    // The same overwrite and update are repeated on a hidden window, where the empty line must
    // survive.
    Manager().HideWindow(pkWin);
    pkWin->SetJobText(200);
    pkWin->Update(0.0F);
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_JOB), "") << "a hidden window refreshes nothing";
}

TEST_F(CharInfoWinTest, TheExperienceLineSwitchesToMillionsAtAMillionPoints) {
    // All three numbers are running totals. The line shows exp - start and next - start, so start
    // 1000 and exp 1000 + 999,999 give 999,999 points into the level.
    struct Case {
        std::uint64_t m_ulStart;
        std::uint64_t m_ulNext;
        std::uint64_t m_ulExp;
        const char* m_pcText;
        const char* m_pcToolTip; // null: no tooltip window
    } akCases[] = {
        {1000, 2000000, 1000 + 999999, "999,999/1,999,000   50%", nullptr},
        {0, 4000000, 1000000, "1.00M/4.00M   25%", "1,000,000/4,000,000"},
        {0, 1234567890123, 1234560000, "1,234.56M/1,234,567.89M   0%",
         "1,234,560,000/1234,567,890,123"},
        {500, 500, 500, "0/0   0%", nullptr},
        {0, 3000000, 1234567, "1.23M/3.00M   41%", "1,234,567/3,000,000"},
    };
    // The gained points choose the form, not the level's length: 999,999 of 1,999,000 stays in
    // full digits although the second number is past a million, and 1,000,000 becomes "1.00M". A
    // level with equal bounds (500, 500) shows 0 % and must not divide by its length of 0.
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcText);
        Record kRecord;
        kRecord.m_ulExp = kCase.m_ulExp;
        SetRecord(kRecord);
        SetStats(kCase.m_ulStart, kCase.m_ulNext, {});
        CharInfoWin* pkWin = Shown();
        ASSERT_NE(pkWin, nullptr);
        const KtWinText* pkExp = pkWin->GetValueText(CharInfoWin::VALUE_EXP);
        EXPECT_EQ(Str(pkExp->GetText()), kCase.m_pcText);
        if (kCase.m_pcToolTip == nullptr) {
            // The short form hides digits, so it carries a tooltip with the full numbers. The
            // plain form already shows them and has no tooltip window.
            EXPECT_EQ(pkExp->GetToolTipWin(), nullptr);
        } else {
            EXPECT_NE(pkExp->GetToolTipWin(), nullptr);
            EXPECT_EQ(Str(pkExp->GetToolTipText()), kCase.m_pcToolTip);
        }
        // Both windows go before the next case, so each case starts with a new text that has no
        // tooltip from the one before.
        Manager().DestroyWindow(pkWin->GetStatDetailWin());
        Manager().DestroyWindow(pkWin);
    }
}

TEST_F(CharInfoWinTest, StatsAndCombatValuesFollowTheColourRule) {
    Record kRecord;
    // Spent points appear in brackets after the value and do not affect its colour: Dexterity has
    // 3 spent and is still red, because 8 is below its base of 10.
    kRecord.m_aucSpent[0] = 3; // Strength
    kRecord.m_aucSpent[2] = 3; // Dexterity
    SetRecord(kRecord);
    SetStats(0, 1,
             {{0, 10, 12}, // Strength above its base
              {2, 10, 8},  // Dexterity below
              {1, 10, 10}, // Constitution equal, nothing spent
              {6, 20, 25}, // weapon class minimum above, maximum 25: one number
              {7, 30, 25},
              {11, 40, 30}, // magic attack below, a range
              {12, 50, 45},
              {8, 5, 5},
              {13, 9, 11}});
    CharInfoWin* pkWin = Shown();
    ASSERT_NE(pkWin, nullptr);
    // White stands for equal to the base, green for above it and red for below it.
    const std::vector<std::uint8_t> kWhite = {255, 255, 255};
    const std::vector<std::uint8_t> kGreen = {102, 255, 51};
    const std::vector<std::uint8_t> kRed = {255, 0, 0};
    const struct {
        V m_eText;
        const char* m_pcText;
        std::vector<std::uint8_t> m_kColour;
    } akExpected[] = {
        {CharInfoWin::VALUE_STR, "12 (+3)", kGreen},  {CharInfoWin::VALUE_DEX, "8 (+3)", kRed},
        {CharInfoWin::VALUE_CON, "10", kWhite},       {CharInfoWin::VALUE_WEAPON, "25", kGreen},
        {CharInfoWin::VALUE_MAGIC, "30 ~ 45", kRed},  {CharInfoWin::VALUE_ARMOUR, "5", kWhite},
        {CharInfoWin::VALUE_MAGIC_RES, "11", kGreen},
    };
    // For a range the minimum decides the colour. The weapon's minimum rose from 20 to 25 while
    // its maximum fell from 30 to 25, and the text is green. As both ends are now 25, one number
    // is shown instead of "25 ~ 25".
    for (const auto& kExpected : akExpected) {
        SCOPED_TRACE(kExpected.m_pcText);
        EXPECT_EQ(Text(*pkWin, kExpected.m_eText), kExpected.m_pcText);
        EXPECT_EQ(Colour(*pkWin, kExpected.m_eText), kExpected.m_kColour);
    }
}

TEST_F(CharInfoWinTest, ReloadItemsShowTheLoweringButtons) {
    CharInfoWin* pkWin = Shown();
    ASSERT_NE(pkWin, nullptr);
    // Counts the visible lowering buttons, so one number tells whether none or all five of them
    // are shown.
    auto LowerShown = [&] {
        std::uint32_t uiShown = 0;
        for (std::uint32_t ui = 0; ui < CharInfoWin::kStatCount; ui++) {
            uiShown += pkWin->GetLowerButton(ui)->IsShow() ? 1U : 0U;
        }
        return uiShown;
    };
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_RELOAD), "0");
    EXPECT_EQ(LowerShown(), 0u);
    Bag(3, kStatReset, 3);
    pkWin->Refresh();
    // A count of one digit is padded to two places, hence the leading space, while the text
    // without any item is a plain "0".
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_RELOAD), " 3");
    // The player has no spent points here, so the reload item alone makes the buttons appear.
    // Whether a stat can really be lowered is checked on the click.
    EXPECT_EQ(LowerShown(), 5u);
    Bag(40, kStatReset, 9);
    pkWin->Refresh();
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_RELOAD), "12") << "stacks add up";
    g_kInventory.SetBagItem(nullptr, 3);
    g_kInventory.SetBagItem(nullptr, 40);
    // Emptying the slots changes nothing on screen by itself; the buttons are hidden by the next
    // refresh.
    pkWin->Refresh();
    EXPECT_EQ(LowerShown(), 0u);
}

TEST_F(CharInfoWinTest, StatButtonsGoThroughTheRequesterWithItsRefusals) {
    CharInfoWin* pkWin = Shown();
    ASSERT_NE(pkWin, nullptr);
    // The global requester is the one this window owns, so answers handed to it below act on the
    // same waiting state as the window's buttons.
    ASSERT_EQ(GetStatPointRequester().get(), &pkWin->GetRequester());
    // Plays the server's answer in department 4. The commands used below are 95 for an accepted
    // raise, 97 for a refused one, 101 for an accepted lowering and 103 for a refused one.
    auto Answer = [&](std::uint16_t usCommand, std::vector<std::uint8_t> kBody) {
        return GetStatPointRequester()->OnNetMessage(
            4, usCommand, static_cast<std::uint32_t>(kBody.size()), kBody.data());
    };

    // No free point: nothing; a raise on Dexterity sends its index 2; a second click of any
    // stat button waits for the answer.
    pkWin->OnCommand(CharInfoWin::kFirstRaiseCommand, 0);
    EXPECT_TRUE(m_kSent.empty());
    PlayerData::Get().SetFreeStatPoints(2);
    // The button offset is not the record index: the second raise button is Dexterity, which is
    // sent as 2. The click after it, on Constitution, is dropped because the first request is
    // still open.
    pkWin->OnCommand(CharInfoWin::kFirstRaiseCommand + 1, 0);
    pkWin->OnCommand(CharInfoWin::kFirstRaiseCommand + 2, 0);
    EXPECT_EQ(m_kSent, std::vector<std::string>{"4/92 2"});
    // The points change only with the answer, not with the click: one spent point is added to
    // index 2 and the free points drop from 2 to 1.
    ASSERT_TRUE(Answer(95, {2}));
    EXPECT_EQ(PlayerData::Get().GetStatPoints(2), 1);
    EXPECT_EQ(PlayerData::Get().GetFreeStatPoints(), 1);
    pkWin->Refresh();
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_POINTS), "1");

    // A refused raise: the owner hears "err: %d".
    pkWin->OnCommand(CharInfoWin::kFirstRaiseCommand + 4, 0); // Mental power, index 4
    // The error code is a little-endian 16-bit number: 0x21, 0x00 is 33. A refusal also ends the
    // wait, or the lowering requests below could not be sent.
    ASSERT_TRUE(Answer(97, {0x21, 0x00}));
    EXPECT_EQ(m_kOwner.m_kEvents, std::vector<std::string>{"24 err: 33"});

    // Lowering needs a reload item and a spent point on that stat.
    pkWin->OnCommand(CharInfoWin::kFirstLowerCommand + 1, 0);
    Bag(5, kStatReset, 1);
    pkWin->OnCommand(CharInfoWin::kFirstLowerCommand + 2, 0); // Constitution: none spent
    pkWin->OnCommand(CharInfoWin::kFirstLowerCommand + 1, 0); // Dexterity
    // An accepted lowering is the reverse of a raise: the spent point of index 2 goes from 1 to 0
    // and the free points from 1 to 2.
    ASSERT_TRUE(Answer(101, {2}));
    EXPECT_EQ(PlayerData::Get().GetStatPoints(2), 0);
    EXPECT_EQ(PlayerData::Get().GetFreeStatPoints(), 2);
    // Intelligence gets a spent point directly, without a request, so that the lowering passes the
    // window's check and can be refused by the answer instead.
    PlayerData::Get().AddStatPoint(3, 1);
    pkWin->OnCommand(CharInfoWin::kFirstLowerCommand + 3, 0); // Intelligence, index 3
    // The bytes 5, 1 are 5 + 256 = 261, which shows that the high byte of the code counts.
    ASSERT_TRUE(Answer(103, {5, 1}));
    // The full list also proves the silent refusals: neither the lowering without an item nor the
    // one on Constitution has left a message.
    EXPECT_EQ(m_kSent, (std::vector<std::string>{"4/92 2", "4/92 4", "4/98 2", "4/98 3"}));
    EXPECT_EQ(m_kOwner.m_kEvents, (std::vector<std::string>{"24 err: 33", "24 err: 261"}));

    // A map change ends the wait of an unanswered request.
    pkWin->OnCommand(CharInfoWin::kFirstRaiseCommand, 0);
    pkWin->OnCommand(CharInfoWin::kFirstRaiseCommand, 0);
    // Four messages were sent before, and only the first of these two clicks adds one, as the
    // second finds the request still unanswered.
    EXPECT_EQ(m_kSent.size(), 5u);
    // The reset is called on the main character, not on the window, and yet it frees the
    // requester, so the next click is sent as the sixth message.
    m_kPlayer->ResetForMapChange();
    pkWin->OnCommand(CharInfoWin::kFirstRaiseCommand, 0);
    EXPECT_EQ(m_kSent.size(), 6u);
    EXPECT_EQ(m_kSent.back(), "4/92 0");
}

TEST_F(CharInfoWinTest, TheTitlesWindowAndTheStatDetailPanel) {
    // Each title is an id and a flag byte whose low six bits are the level. 0xC3 and 0xC1 both
    // have the top two bits set, 0x82 only the highest. The first entry with both becomes the
    // current title: id 6 at level 3.
    m_kPlayer->m_uiTitleCount = 3;
    m_kPlayer->m_aucTitles[0][0] = 4;
    m_kPlayer->m_aucTitles[0][1] = 0x82;
    m_kPlayer->m_aucTitles[1][0] = 6;
    m_kPlayer->m_aucTitles[1][1] = 0xC3;
    m_kPlayer->m_aucTitles[2][0] = 8;
    m_kPlayer->m_aucTitles[2][1] = 0xC1;
    CharInfoWin* pkWin = Shown();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetCurrentTitleId(), 6);
    EXPECT_EQ(pkWin->GetCurrentTitleLevel(), 3);
    pkWin->SetCurrentTitle(9, 0xFF);
    EXPECT_EQ(pkWin->GetCurrentTitleId(), 9);
    // The level is cut to six bits, so a flag byte of 0xFF gives 0x3F and the two flag bits do not
    // leak into the number.
    EXPECT_EQ(pkWin->GetCurrentTitleLevel(), 0x3F);

    // The titles window: made once, shown, hidden with the status window.
    pkWin->OnCommand(CharInfoWin::kTitleWinCommand, 0);
    CharTitleWin* pkTitles = pkWin->GetTitleWin();
    ASSERT_NE(pkTitles, nullptr);
    EXPECT_TRUE(pkTitles->IsShow());
    pkWin->OnCommand(CharInfoWin::kTitleWinCommand, 0);
    // The same pointer after a second command means that the window is kept and not made again.
    EXPECT_EQ(pkWin->GetTitleWin(), pkTitles);

    // The stat detail panel toggles and stays open when the status window hides.
    StatDetailWin* pkDetail = pkWin->GetStatDetailWin();
    ASSERT_NE(pkDetail, nullptr);
    // The panel is made together with the status window but starts hidden, so the first command
    // opens it.
    EXPECT_FALSE(pkDetail->IsShow());
    pkWin->OnCommand(CharInfoWin::kStatDetailCommand, 0);
    EXPECT_TRUE(pkDetail->IsShow());
    Manager().HideWindow(pkWin);
    EXPECT_FALSE(pkTitles->IsShow());
    EXPECT_TRUE(pkDetail->IsShow());
    // The command still works while the status window is hidden, and since the panel is open, it
    // closes it this time.
    pkWin->OnCommand(CharInfoWin::kStatDetailCommand, 0);
    EXPECT_FALSE(pkDetail->IsShow());

    // The stat title window: made on the first command 8 with the owner as its listener, kept
    // and shown again; the status window's hiding leaves it open.
    pkWin->OnCommand(CharInfoWin::kStatTitleCommand, 0);
    StatTitleWin* pkStatTitles = pkWin->GetStatTitleWin();
    ASSERT_NE(pkStatTitles, nullptr);
    EXPECT_TRUE(pkStatTitles->IsShow());
    EXPECT_EQ(pkStatTitles->GetEventTarget(), &m_kOwner);
    // The window is hidden first so that the next command has to show it again; the pointer check
    // then proves that it is the same window.
    Manager().HideWindow(pkStatTitles);
    pkWin->OnCommand(CharInfoWin::kStatTitleCommand, 0);
    EXPECT_EQ(pkWin->GetStatTitleWin(), pkStatTitles);
    EXPECT_TRUE(pkStatTitles->IsShow());
    // The status window has been hidden since the panel check above, so it must be shown again
    // before its hiding can be tested.
    Manager().ShowWindow(pkWin);
    Manager().HideWindow(pkWin);
    EXPECT_TRUE(pkStatTitles->IsShow());

    // The help window and the card collection go to the framework.
    pkWin->OnCommand(CharInfoWin::kHelpCommand, 0);
    pkWin->OnCommand(CharInfoWin::kCollectCommand, 0);
    // Command 23 reaches neither hook: the help count stays at 1 and the collection is asked for
    // only once.
    pkWin->OnCommand(23, 0);
    EXPECT_EQ(m_kHooks.m_uiHelp, 1u);
    EXPECT_EQ(m_kHooks.m_kShown, std::vector<bool>{true});
}

TEST_F(CharInfoWinTest, PassiveSkillMessagesKeepOneIdAndOverwriteTheirEntries) {
    // The window is made but not shown, so messages are taken in and stored whether or not it is
    // visible.
    CharInfoWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    EXPECT_TRUE(Passive(*pkWin, kFurySkill, 100, 2, {{0, 28, 50}, {1, 28, 60}}));
    // An entry is found by step and kind together. (1, 28) is already there and gets the value 70,
    // while (2, 29) is new and is appended, which makes three entries. The skill id is not listed
    // twice.
    EXPECT_TRUE(Passive(*pkWin, kFurySkill, 109, 2, {{1, 28, 70}, {2, 29, 80}}));
    EXPECT_TRUE(pkWin->IsPassiveReceived());
    EXPECT_EQ(pkWin->GetPassiveSkills(), std::vector<std::uint16_t>{kFurySkill});
    // The step is divided by 10 without its remainder, so the 109 of the last message gives 10.
    EXPECT_EQ(pkWin->GetBonusStep(), 10u);
    ASSERT_EQ(pkWin->GetBonusEntries().size(), 3u);
    EXPECT_EQ(pkWin->GetBonusEntries()[1].m_uiValue, 70u) << "overwritten in place";
    // Stored steps are one byte wide, so a search for 0x102 compares only its low byte 2 and finds
    // the entry (2, 29).
    EXPECT_EQ(pkWin->FindBonusEntry(0x102, 29)->m_uiValue, 80u) << "the step's low byte";
    EXPECT_EQ(pkWin->FindBonusEntry(3, 28), nullptr);

    // A body shorter than its count applies the whole entries it holds; one without its
    // header applies nothing.
    std::vector<std::uint8_t> kBody = {kEndureSkill, 0, 100, 0, 3, 0, 5, 32, 9, 0, 0, 0, 6, 32, 1};
    // The body has 15 bytes and claims three entries: after the 6-byte header comes one whole
    // entry (5, 32, value 9) and three bytes of a second. The call returns false, yet the skill id
    // and the whole entry stay applied.
    EXPECT_FALSE(
        ApplyPassiveSkillMessage(*pkWin, kBody.data(), static_cast<std::uint32_t>(kBody.size())));
    EXPECT_EQ(pkWin->GetBonusEntries().size(), 4u);
    EXPECT_EQ(pkWin->FindBonusEntry(5, 32)->m_uiValue, 9u);
    EXPECT_EQ(pkWin->GetPassiveSkills().size(), 2u);
    // Five bytes are one short of the header, so even the skill id is not read and both lists keep
    // their size.
    EXPECT_FALSE(ApplyPassiveSkillMessage(*pkWin, kBody.data(), 5));
    EXPECT_EQ(pkWin->GetPassiveSkills().size(), 2u);
}

TEST_F(CharInfoWinTest, PassiveSkillsReplaceTheCombatValues) {
    Record kRecord;
    kRecord.m_uiHp = 750;
    SetRecord(kRecord);
    const std::vector<Stat> kStats = {{6, 20, 20}, {7, 30, 30}, {11, 40, 40}, {12, 50, 50},
                                      {8, 5, 5},   {9, 6, 6},   {10, 7, 7},   {13, 9, 9}};
    // Every current value equals its base, so any other number or colour seen below comes from a
    // passive skill.
    SetStats(0, 1, kStats, 1000);
    CharInfoWin* pkWin = Shown();
    ASSERT_NE(pkWin, nullptr);
    // Refreshes first and then joins the six combat texts in a fixed order: weapon, armour,
    // to-hit, to-block, magic attack, magic resistance. One comparison therefore also shows which
    // values were left alone.
    auto Combat = [&] {
        pkWin->Refresh();
        std::string kLine;
        for (V eText : {CharInfoWin::VALUE_WEAPON, CharInfoWin::VALUE_ARMOUR,
                        CharInfoWin::VALUE_TO_HIT, CharInfoWin::VALUE_TO_BLOCK,
                        CharInfoWin::VALUE_MAGIC, CharInfoWin::VALUE_MAGIC_RES}) {
            kLine += Text(*pkWin, eText) + "|";
        }
        return kLine;
    };
    const std::string kOrdinary = "20 ~ 30|5|6|7|40 ~ 50|9|";
    EXPECT_EQ(Combat(), kOrdinary);

    // An unknown id (and a name that is none of the three) writes nothing; the texts keep what
    // they showed.
    Passive(*pkWin, kUnknownSkill, 100, 0, {});
    Passive(*pkWin, kOtherSkill, 100, 0, {});
    EXPECT_EQ(Combat(), kOrdinary);

    // A one-character suffix is no match: the cut takes the name's last letter too.
    Passive(*pkWin, kShortSuffix, 100, 2, {{2, 28, 1}, {2, 29, 2}});
    EXPECT_EQ(Combat(), kOrdinary);

    // 750 of 1000 HP at a step of 10 (100 or 109) is key 2: 25 % / 10 = 2.5. The later listed
    // skill decides.
    Passive(*pkWin, kFurySkill, 109, 4, {{2, 28, 33}, {2, 29, 44}, {2, 30, 55}, {2, 31, 66}});
    EXPECT_EQ(Combat(), "33 ~ 44|5|6|7|55 ~ 66|9|");
    // The ordinary 20 on a base of 20 would be white, so the green comes with the replaced value.
    EXPECT_EQ(Colour(*pkWin, CharInfoWin::VALUE_WEAPON), (std::vector<std::uint8_t>{102, 255, 51}));

    // At full HP the key is 0, which the table lacks: the ordinary values.
    kRecord.m_uiHp = 1000;
    SetRecord(kRecord);
    EXPECT_EQ(Combat(), kOrdinary);
    // Key 0 now exists, but only for kinds 28 and 29. The weapon is replaced while the magic
    // attack falls back to its ordinary range, so a missing pair does not undo the other.
    Passive(*pkWin, kFurySkill, 100, 2, {{0, 28, 21}, {0, 29, 22}});
    EXPECT_EQ(Combat(), "21 ~ 22|5|6|7|40 ~ 50|9|");

    // "MoveEvasion" standing shows the ordinary to-block, moving its value at step 0; being
    // later in the list it decides over the others.
    Passive(*pkWin, kEvasionSkill, 100, 1, {{0, 35, 99}});
    // The weapon is back at "20 ~ 30" although the earlier skill still has its entries for key 0:
    // only the deciding skill is applied, and this one leaves the weapon alone.
    EXPECT_EQ(Combat(), kOrdinary);
    // Starting the mover is enough to count as moving. The window reads this state on refresh, so
    // the same stored entry now replaces the to-block value.
    m_kPlayer->m_kMover.Start(0.0F, NiPoint3(0.0F, 0.0F, 0.0F), NiPoint3(500.0F, 0.0F, 0.0F));
    ASSERT_TRUE(m_kPlayer->IsMoving());
    EXPECT_EQ(Combat(), "20 ~ 30|5|6|99|40 ~ 50|9|");
}

TEST_F(CharInfoWinTest, AZeroHpStepOrMaximumShowsTheOrdinaryValues) {
    Record kRecord;
    kRecord.m_uiHp = 10;
    SetRecord(kRecord);
    SetStats(0, 1, {{8, 5, 5}, {13, 9, 9}}, 0);
    CharInfoWin* pkWin = Shown();
    ASSERT_NE(pkWin, nullptr);
    // Takes the key from LostHpStep. Only the returned bool is checked in this test, never the
    // number.
    std::int32_t iKey = -1;
    Passive(*pkWin, kEndureSkill, 100, 2, {{0, 32, 70}, {0, 33, 80}});
    // The lost share of HP is measured against the maximum, so a maximum of 0 must be refused
    // before any division.
    EXPECT_FALSE(pkWin->LostHpStep(iKey)) << "maximum HP 0";
    pkWin->Refresh();
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_ARMOUR), "5");
    // With 10 of 10 HP nothing is lost and the key is 0, which both stored entries have. Kind 32
    // replaces the armour with 70 and kind 33 the magic resistance with 80.
    SetStats(0, 1, {{8, 5, 5}, {13, 9, 9}}, 10);
    pkWin->Refresh();
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_ARMOUR), "70");
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_MAGIC_RES), "80");
    // 9 / 10 is 0 in whole numbers. The message carries no entries, so those of the earlier one
    // stay stored and the fall back to "5" is due to the step alone.
    Passive(*pkWin, kEndureSkill, 9, 0, {});
    EXPECT_EQ(pkWin->GetBonusStep(), 0u);
    EXPECT_FALSE(pkWin->LostHpStep(iKey)) << "an HP step of 0";
    pkWin->Refresh();
    EXPECT_EQ(Text(*pkWin, CharInfoWin::VALUE_ARMOUR), "5");
}

} // namespace
