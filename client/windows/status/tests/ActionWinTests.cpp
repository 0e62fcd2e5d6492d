// The action window and its premium page on the interface data the writer makes
// ("Game\ActionWin.nif", "Game\ActionWin_Premium.nif") with an action table of the test's own:
// the parts Create cannot do without, the slots built in table order (linked records, full
// pages, short rows), the emote, command and premium requests with their refusals, the drag
// payloads, the premium drop, the storage items, the soul stones' overlays and cooldowns, the
// tab switch, the MiniHouse filter and slot numbers out of range.

#include "client/windows/status/ActionWin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtUiLayoutFactory.h"
#include "client/ui/KtUiWinAccess.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/windows/status/CooldownOverlay.h"
#include "client/windows/status/ItemViewRows.h"
#include "client/windows/status/ItemWinHooks.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/tests/ItemWinTestSupport.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"
#include "tools/uilayout/ActionWinLayout.h"
#include "tools/uilayout/UiLayoutWriter.h"

namespace {

using inventory_test::InventoryTestData;
using itemwintest::Bytes;
using itemwintest::Sent;

// A row with this link gets a slot of its own; another value is the id of the emote that the row
// completes.
constexpr std::uint16_t kNoLink = ActionViewRecord::kNoLink;

// One action row of the test's table.
struct ActionRow {
    // Travels as the single body byte of the emote request 8/32. No row of these tests uses 0,
    // which leaves 0 free to mean an empty slot in Id.
    std::uint8_t m_ucId;
    const char* m_pcCommand;
    // Matched against emotes already made when the row is read, so the row it names has to stand
    // earlier in the table.
    std::uint16_t m_usLink;
    std::uint16_t m_usCell;
    // 0 is the command page, 1 the emote page and 2 a premium item's action, which makes no slot
    // in the action window itself.
    std::uint32_t m_uiPage;
};

// The actions, in table order: command slots 20, 21, 22 ... 29 (slot 8 the HP stone, 9 the SP
// stone) and emote slots 1 (Wave) and 2 (Sit). Row 3 links to Sit before Sit is made (ignored),
// row 4 completes Sit, row 6 names no emote (ignored); 40 and 41 are the premium items' actions.
const ActionRow kRows[] = {
    {1, "Wave", kNoLink, 11, 1},    {20, "attack", kNoLink, 5, 0},    {3, "Early", 2, 0, 1},
    {2, "Sit", kNoLink, 12, 1},     {21, "attacker", kNoLink, 6, 0},  {4, "SitStay", 2, 0, 1},
    {6, "Ghost", 99, 0, 1},         {40, "SwordSuit", kNoLink, 3, 2}, {41, "Ring", kNoLink, 4, 2},
    {22, "c22", kNoLink, 0, 0},     {23, "c23", kNoLink, 0, 0},       {24, "c24", kNoLink, 0, 0},
    {25, "c25", kNoLink, 0, 0},     {26, "c26", kNoLink, 0, 0},       {27, "c27", kNoLink, 0, 0},
    {28, "HPStone", kNoLink, 7, 0}, {29, "SPStone", kNoLink, 8, 0},
};
// The position is the slot number: index 8 holds 28, the HP stone, and index 9 holds 29, the SP
// stone. The array's size, 10, is therefore also the first empty command slot.
constexpr std::uint8_t kCommandIds[] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

// The furniture the MiniHouse selection names, with an emotion row for Wave (position 6).
constexpr std::uint16_t kFurniture = 77;
// The last byte of Wave's emotion row. It comes back as the second number of the recorded call
// "seat 3 6".
constexpr std::uint8_t kWaveSeat = 6;

// Builds one table record from a row. The order of the appended fields is the record's layout: id,
// command, tooltip, link, icon sheet, cell, page. ReadActionViewRecord depends on it, so a field
// moved here shifts what is read for those after it.
TableRecord ActionRecord(const ActionRow& kRow) {
    TableRecord kRecord;
    kRecord.U8(kRow.m_ucId)
        .Text(kRow.m_pcCommand, 32)
        .Text(std::string("Tip ") + kRow.m_pcCommand, 32);
    // The sheet name is the same for all rows, so the tests tell the icons apart by their cell
    // alone.
    kRecord.U16(kRow.m_usLink).Text("Action000", 32).U16(kRow.m_usCell).U32(kRow.m_uiPage);
    return kRecord;
}

// What the window asked of the framework.
class RecordingHooks : public StatusWinHooks {
public:
    // Records the request in place of sending it and reports success, so a false from
    // RequestAction means that the window's own checks refused.
    bool SendRequest(std::uint16_t usDepartment, std::uint16_t usCommand, const void* pvBody,
                     std::uint32_t uiLength) override {
        const auto* pucBody = static_cast<const std::uint8_t*>(pvBody);
        // The body is copied byte by byte into the record, because the caller's buffer need not
        // outlive the call.
        m_kSent.push_back({usDepartment, usCommand, Bytes(pucBody, pucBody + uiLength)});
        return true;
    }
    void TypeChatLine(const char* pcLine) override { m_kLines.emplace_back(pcLine); }
    void DropFollowTarget() override { m_kCalls.emplace_back("drop follow"); }
    void StopAutoAttack() override { m_kCalls.emplace_back("stop attack"); }
    // Notes the call and then runs the base behaviour, so the tab test can check both that the
    // hook was asked and that the window left the shown list.
    void HideActionWin(KtWin* pkWin) override {
        m_kCalls.emplace_back("hide");
        StatusWinHooks::HideActionWin(pkWin);
    }
    void ShowHelpWin() override { m_kCalls.emplace_back("help"); }
    // Hands out whatever the test last wrote into m_kSelection, so a test can change the furniture
    // between two calls without making a new window.
    MiniHouseSelection GetMiniHouseSelection() override { return m_kSelection; }
    void UseMiniHouseActPos(std::uint8_t ucSelection, std::uint8_t ucFurniture) override {
        // std::to_string widens the bytes to int, so 3 and 6 are written as the digits "3" and "6"
        // and not as control characters.
        m_kCalls.push_back("seat " + std::to_string(ucSelection) + " " +
                           std::to_string(ucFurniture));
    }

    // Requests, chat lines and other calls go to separate lists, so the order is known within one
    // list but not between them.
    std::vector<Sent> m_kSent;
    std::vector<std::string> m_kLines;
    std::vector<std::string> m_kCalls;
    MiniHouseSelection m_kSelection;
};

// Gives each test a window manager, the layout files, the three tables, recording hooks and a
// player. The window is not made here: a test may still change the layout or the action table, and
// Create reads both.
class ActionWinTest : public wmtest::WindowManagerTest {
protected:
    // The order matters. The base comes first, then the data folder and its font, then the tables,
    // then the global factory, access and hooks, so that everything Create reaches for is in place
    // when a test calls Make.
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kData.emplace();
        ASSERT_TRUE(m_kData->IsReady());
        // The global font slot borrows a pointer from m_kData, so TearDown has to clear it before
        // the data goes away.
        GetFontState().aspFonts[ActionWin::kTextFontSlot] =
            static_cast<KtSlotFont*>(m_kData->Font());
        m_kItems.emplace();
        ASSERT_TRUE(m_kItems->IsLoaded());
        LoadViewRows();
        LoadActions(std::vector<ActionRow>(std::begin(kRows), std::end(kRows)));
        LoadEmotions();
        // Each of these setters returns what was installed before. TearDown hands it back, so that
        // one test's local objects do not stay behind in global state.
        m_pkPreviousFactory = SetLayoutFactory(&m_kFactory);
        m_pkPreviousAccess = SetWinAccess(&KtUiWinAccess::Instance());
        m_pkPreviousHooks = SetStatusWinHooks(&m_kHooks);
        // The premium slots read their view rows and the stone slots make their sweeps through
        // the item windows' hooks.
        m_pkPreviousItemHooks = SetItemWinHooks(&ItemWinHooks::Instance());
        // The windows find the player through this global, so the tests switch between a player
        // and none by changing the pointer alone.
        m_pkPlayerBefore = g_PKMAINCHAR;
        g_PKMAINCHAR = &m_kPlayer;
        m_kTarget.SetName("Name");
        // With stones in stock the stone slots have no reason to darken. The overlay test sets its
        // own counts before it updates the window.
        PlayerData::Get().SetHPStoneCount(3);
        PlayerData::Get().SetSPStoneCount(3);
        // Starts the frame clock at a known time, since a cooldown takes its start time from it.
        PublishFrameTime(0.0f);
    }

    // Takes things down roughly in the reverse order of SetUp: first what points into the windows,
    // then the windows, then the globals and tables they used, and last the data folder and the
    // base.
    void TearDown() override {
        // After a drag this points at a holder inside a window. It is cleared before Shutdown so
        // that it does not outlast that window.
        g_pkDragObject = nullptr;
        // Runs while the hooks, the factory, the tables and the font are still installed, so
        // windows that go down here can still reach them.
        Manager().Shutdown();
        g_kInventory.ClearAll();
        PlayerData::Get().SetHPStoneCount(0);
        PlayerData::Get().SetSPStoneCount(0);
        g_PKMAINCHAR = m_pkPlayerBefore;
        SetItemWinHooks(m_pkPreviousItemHooks);
        SetStatusWinHooks(m_pkPreviousHooks);
        SetWinAccess(m_pkPreviousAccess);
        SetLayoutFactory(m_pkPreviousFactory);
        MHEmotionHolder::ReleaseInstance();
        ActionViewInfoHolder::ReleaseInstance();
        m_kItems.reset();
        // Has to come before the reset of m_kData, which owns the font this slot points to.
        GetFontState().aspFonts[ActionWin::kTextFontSlot] = nullptr;
        m_kData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // Writes the rows as a table file and loads it into the holder. A test may call it again
    // before Make to replace the table from SetUp; slots of a window that already exists are built
    // from the earlier rows. It returns void because the ASSERT macros need that.
    void LoadActions(const std::vector<ActionRow>& kActions, bool bShortRow = true) {
        TableWriter kWriter(ActionViewInfoHolder::kVersion);
        for (const ActionRow& kRow : kActions) {
            ASSERT_TRUE(kWriter.AddRecord(ActionRecord(kRow)));
        }
        // The short record goes in last, and ShortRowsAreNoRecords relies on this when it reads
        // the record at count minus 1.
        if (bShortRow) {
            // A row cut off before its page: skipped.
            TableRecord kShort;
            // The record stops after the icon sheet, so both the cell and the page are missing.
            // Its id 50 is in no expected slot list, so a slot made from it would show up as a
            // wrong id or an extra slot.
            kShort.U8(50).Text("Short", 32).Text("", 32).U16(kNoLink).Text("Action000", 32);
            ASSERT_TRUE(kWriter.AddRecord(kShort));
        }
        const std::string kPath = m_kTables.PathOf(ActionViewInfoHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ActionViewInfoHolder::Load(kPath.c_str()));
    }

    // Loads two emotion rows: furniture 77 plays emote 1 (Wave) at seat 6, and furniture 78 plays
    // emote 2 (Sit) at seat 1. Sit thus has a row, but not for the furniture the tests select,
    // which is what separates a match on the pair from a match on the emote alone.
    void LoadEmotions() {
        TableWriter kWriter(MHEmotionHolder::kVersion);
        TableRecord kWave;
        kWave.U16(kFurniture).U8(1).U8(kWaveSeat);
        TableRecord kOther;
        kOther.U16(kFurniture + 1).U8(2).U8(1);
        ASSERT_TRUE(kWriter.AddRecord(kWave));
        ASSERT_TRUE(kWriter.AddRecord(kOther));
        const std::string kPath = m_kTables.PathOf(MHEmotionHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(MHEmotionHolder::Load(kPath.c_str()));
    }

    // LoadViewRows
    //   "ItemViewInfo.brn" rows long enough for a slot to show the ring and the suit.
    void LoadViewRows() {
        // Writes a row for each of the two premium items that is zero except for its id.
        TableWriter kWriter(ItemViewInfoHolder::kVersion);
        for (std::uint16_t usId : {inventory_test::kRing, inventory_test::kSwordSuit}) {
            // The length reaches 12 bytes past kItemViewFillOffset, so that the fields a slot
            // reads up to there exist, even though they are all zero.
            Bytes kRow(kItemViewFillOffset + 12, 0);
            // The id is stored low byte first: an id of 0x0102 would give the bytes 02 01.
            kRow[0] = static_cast<std::uint8_t>(usId);
            kRow[1] = static_cast<std::uint8_t>(usId >> 8);
            ASSERT_TRUE(kWriter.AddRecordBytes(kRow.data(), kRow.size()));
        }
        const std::string kPath = m_kTables.PathOf(ItemViewInfoHolder::kFileName);
        ASSERT_TRUE(kWriter.Write(kPath));
        ASSERT_TRUE(ItemViewInfoHolder::Load(kPath.c_str()));
    }

    // WriteWithout
    //   The action window's layout without the named node over the sample's.
    void WriteWithout(const char* pcNode) {
        // Filters the sample's node list by name and writes the result over the layout file in the
        // data folder. It affects windows made afterwards, so it has to run before Make.
        std::vector<UiLayoutNode> kNodes;
        for (const UiLayoutNode& kNode : kActionWinNodes) {
            if (std::string(kNode.name) != pcNode) {
                kNodes.push_back(kNode);
            }
        }
        std::string kError;
        // kError is filled by the writer and is printed if the write fails.
        ASSERT_TRUE(WriteUiLayout(m_kData->Folder().Path(), kActionWinLayoutFile, "ActionWin",
                                  kNodes.data(), kNodes.size(), kError))
            << kError;
    }

    std::string MenuFile(const char* pcRelative) const {
        return m_kData->Folder().Path() + "/ResMenu/" + pcRelative;
    }

    // Uses EXPECT and not ASSERT because the function returns a value and ASSERT works only in
    // void functions. A failed Create therefore comes back as null, and the callers assert on the
    // pointer before they use it.
    ActionWin* Make() {
        ActionWin* pkWin = CreateActionWin(nullptr);
        EXPECT_NE(pkWin, nullptr);
        return pkWin;
    }

    // PutPremiumItem
    //   A new item of the id in premium storage slot uiIndex; the item.
    Item* PutPremiumItem(std::uint16_t usId, std::uint32_t uiIndex) {
        // The local reference ends with this function, so the returned raw pointer relies on the
        // inventory keeping the item. The premium page is not told: a test has to call Refresh, or
        // switch to the page, before the slot shows the item.
        NiRefPtr<Item> spItem = InventoryTestData::Make(usId);
        g_kInventory.SetStore15Item(spItem, uiIndex);
        return g_kInventory.GetPremiumActionItem(uiIndex);
    }

    // Shown
    //   Whether the window is in the window manager's shown list.
    static bool Shown(const KtWin* pkWin) {
        // Compares addresses in the manager's list. This is a different question from IsShow,
        // which reads the window's own flag; the tab test checks both.
        for (const KtWin* pkShown : Manager().GetShownWindows()) {
            if (pkShown == pkWin) {
                return true;
            }
        }
        return false;
    }

    // Gives 0 for a missing slot as well as for a slot without a record, so the slot tests can
    // compare ids without a null check first.
    static std::uint8_t Id(const ActionSlotBut* pkSlot) {
        return pkSlot != nullptr && pkSlot->GetPrimary() != nullptr ? pkSlot->GetPrimary()->m_ucId
                                                                    : 0;
    }

    // Reads the first vertex colour of the overlay. The slot and its overlay must exist, as there
    // is no null check.
    static float OverlayAlpha(const ActionSlotBut* pkSlot) {
        return pkSlot->GetOverlay()->GetScreenElementsData()->GetColors()[0].a;
    }

    // Tint
    //   The emissive level of the slot's icon quad; 1.0 while it has no material.
    static float Tint(const KtWinSlotBut* pkSlot) {
        // The property is looked up by its type, MATERIAL, which is what makes the static_cast to
        // NiMaterialProperty valid. The red channel stands for the whole tint.
        const auto* pkMaterial = static_cast<const NiMaterialProperty*>(
            pkSlot->GetIconQuad()->GetProperty(NiProperty::MATERIAL));
        // A slot that was never tinted may have no material at all. Counting that as 1.0 lets the
        // tests treat it like a slot set back to full brightness.
        return pkMaterial != nullptr ? pkMaterial->GetEmittance().r : 1.0f;
    }

    // Held as optional so that SetUp can make it after the base's SetUp and TearDown can drop it
    // before the base's TearDown, which a plain member would not allow.
    std::optional<MsgBoxDataScope> m_kData;
    std::optional<InventoryTestData> m_kItems;
    // Holds the action, emotion and item view tables. The layout and the textures lie in m_kData's
    // own folder.
    TempFolder m_kTables;
    KtUiLayoutFactory m_kFactory;
    KtLayoutFactory* m_pkPreviousFactory = nullptr;
    KtWinAccess* m_pkPreviousAccess = nullptr;
    RecordingHooks m_kHooks;
    StatusWinHooks* m_pkPreviousHooks = nullptr;
    KtItemWinHooks* m_pkPreviousItemHooks = nullptr;
    // The player the global points to during a test. A test sets its state, busy flag and command
    // directly to choose which check refuses.
    MainChar m_kPlayer;
    // Supplies the target's name in a chat command: with "Name" as target the attack action types
    // "/attack Name".
    MainChar m_kTarget;
    MainChar* m_pkPlayerBefore = nullptr;
};

TEST_F(ActionWinTest, CreateFailsWithoutTheFrameTitleTabSheetOrLayout) {
    // The baseline for the checks below: after a failed Create the count has to be the same again,
    // so a half-made window must have been taken out of the manager.
    const std::size_t uiRegistered = Manager().GetRegisteredWindows().size();
    for (const char* pcNode : {"Frame", "WinTitle"}) {
        SCOPED_TRACE(pcNode);
        WriteWithout(pcNode);
        EXPECT_EQ(CreateActionWin(nullptr), nullptr);
        EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered) << "nothing left";
    }
    // Writes the layout once more, since the last round of the loop left out WinTitle. The next
    // failure then comes from the tab sheet alone.
    WriteWithout("");

    // The tab sheet (shared texture 18).
    const std::string kSheet = MenuFile("Game/Maininterface_3.tga");
    // The sheet is renamed and not deleted, because it has to be back in place for the layout
    // case.
    const std::string kAside = kSheet + ".aside";
    ASSERT_EQ(std::rename(kSheet.c_str(), kAside.c_str()), 0);
    // Drops the texture that an earlier Create may have loaded into the shared slot. Without this,
    // Create could use the cached texture and would not notice that the file is gone.
    ReleaseSlotTexture(ActionWin::kTabTextureSlot);
    EXPECT_EQ(CreateActionWin(nullptr), nullptr);
    // With the sheet back, the missing layout is the one remaining reason for the next Create to
    // fail.
    ASSERT_EQ(std::rename(kAside.c_str(), kSheet.c_str()), 0);

    // The layout itself.
    const std::string kLayout = MenuFile("Game/ActionWin.nif");
    ASSERT_EQ(std::remove(kLayout.c_str()), 0);
    EXPECT_EQ(CreateActionWin(nullptr), nullptr);
    // One check covers both the tab sheet and the layout failure, since neither may leave a window
    // registered.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiRegistered);
}

TEST_F(ActionWinTest, TheHelpButtonIsOptionalAndThePremiumPageWaitsHidden) {
    // Removes the help button's node. Unlike the frame and the title, its absence must not make
    // Create fail.
    WriteWithout("HelpLinkNor");
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    ASSERT_NE(pkWin->GetPremiumPage(), nullptr);
    EXPECT_EQ(pkWin->GetPremiumPage()->GetParent(), pkWin);
    EXPECT_FALSE(pkWin->GetPremiumPage()->IsShow());
    EXPECT_EQ(pkWin->GetPremiumPage()->GetActionWin(), pkWin);
    ASSERT_NE(pkWin->GetTab0Image(), nullptr);
    // Each page lights the image of its own tab: the action window shows image 0 and hides image
    // 1, and the premium page does the opposite. A switch of pages therefore needs no change to
    // the images.
    EXPECT_TRUE(pkWin->GetTab0Image()->IsShow());
    EXPECT_FALSE(pkWin->GetTab1Image()->IsShow());
    EXPECT_FALSE(pkWin->GetTab1Image()->IsEnable());
    EXPECT_FALSE(pkWin->GetPremiumPage()->GetTab0Image()->IsShow());
    EXPECT_TRUE(pkWin->GetPremiumPage()->GetTab1Image()->IsShow());
}

TEST_F(ActionWinTest, SlotsFollowTheTableWithLinkedRowsCompletingTheirEmotes) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    for (std::uint32_t ui = 0; ui < std::size(kCommandIds); ui++) {
        EXPECT_EQ(Id(pkWin->GetCommandSlot(ui)), kCommandIds[ui]) << ui;
    }
    // Index 10 lies within the page's 18 places but has no record, so the slot was never made.
    EXPECT_EQ(pkWin->GetCommandSlot(std::size(kCommandIds)), nullptr);
    EXPECT_EQ(Id(pkWin->GetEmoteSlot(0)), 1);
    EXPECT_EQ(Id(pkWin->GetEmoteSlot(1)), 2);
    EXPECT_EQ(pkWin->GetEmoteSlot(2), nullptr) << "linked, premium and short rows make no slot";
    // No row links to id 1, so Wave stays without a secondary record.
    EXPECT_EQ(pkWin->GetEmoteSlot(0)->GetSecondary(), nullptr);
    ASSERT_NE(pkWin->GetEmoteSlot(1)->GetSecondary(), nullptr);
    // Rows 3 and 4 both link to Sit. Row 3 comes before Sit has a slot and is dropped; row 4 comes
    // after and is attached, so the secondary id is 4.
    EXPECT_EQ(pkWin->GetEmoteSlot(1)->GetSecondary()->m_ucId, 4) << "not the row before Sit";

    // Each slot lies one pixel inside its background: command slot n at node n + 1, emote
    // slot n at node 19 + n; it shows its cell of the icon sheet.
    const UiLayoutNode* pkFrame = FindActionWinNode("Frame");
    // uiLeft and iRight are the commands a left and a right click post, the drag and the use: 2
    // and 3 on the command page, 4 and 5 on the emote page.
    const struct {
        ActionSlotBut* pkSlot;
        const char* pcNode;
        std::uint32_t uiLeft;
        std::int32_t iRight;
        std::int32_t iCell;
    } akCases[] = {
        {pkWin->GetCommandSlot(0), "IconSlot001", 2, 3, 5},
        {pkWin->GetCommandSlot(8), "IconSlot009", 2, 3, 7},
        {pkWin->GetEmoteSlot(0), "IconSlot019", 4, 5, 11},
        {pkWin->GetEmoteSlot(1), "IconSlot020", 4, 5, 12},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcNode);
        const UiLayoutNode* pkNode = FindActionWinNode(kCase.pcNode);
        // Layout positions are absolute while a slot's position is relative to the window, so the
        // frame's origin is taken off first. A node 10 to the right of the frame's edge puts its
        // slot at x = 11.
        EXPECT_EQ(kCase.pkSlot->GetX(), pkNode->rect.x - pkFrame->rect.x + 1);
        EXPECT_EQ(kCase.pkSlot->GetY(), pkNode->rect.y - pkFrame->rect.y + 1);
        EXPECT_EQ(kCase.pkSlot->GetCommandId(), kCase.uiLeft);
        EXPECT_EQ(kCase.pkSlot->GetRightCommand(), kCase.iRight);
        EXPECT_EQ(kCase.pkSlot->GetIconIndex(), kCase.iCell);
        // Compares texture pointers: the slot has to use the very texture that LoadIconTexture
        // returns for the sheet, not a second one with the same picture.
        EXPECT_EQ(kCase.pkSlot->GetIconTexturing()->GetBaseTexture(),
                  LoadIconTexture(ActionWin::kIconSheet));
        EXPECT_TRUE(kCase.pkSlot->IsEnable());
    }
    EXPECT_STREQ(pkWin->GetEmoteSlot(1)->GetPrimary()->m_acToolTip, "Tip Sit");
}

TEST_F(ActionWinTest, APageHoldsEighteenSlotsAndLeavesFurtherRecordsOut) {
    // The rows keep bare char pointers to their names, so the strings in kNames have to live until
    // LoadActions has written them.
    std::vector<ActionRow> kActions;
    static const std::string kNames[20] = {"e1",  "e2",  "e3",  "e4",  "e5",  "e6",  "e7",
                                           "e8",  "e9",  "e10", "e11", "e12", "e13", "e14",
                                           "e15", "e16", "e17", "e18", "e19", "e20"};
    // Makes twenty emotes with the ids 100 to 119. The first eighteen, 100 to 117, fill the page;
    // 118 and 119 find no room.
    for (std::uint8_t uc = 0; uc < 20; uc++) {
        kActions.push_back(
            {static_cast<std::uint8_t>(100 + uc), kNames[uc].c_str(), kNoLink, 0, 1});
    }
    // A linked row to the 19th emote, which has no slot.
    kActions.push_back({130, "late", 118, 0, 1});
    // Comes after the emote page has overflowed and still gets command slot 0, so a full page must
    // not end the reading of the table.
    kActions.push_back({131, "cmd", kNoLink, 0, 0});
    // Replaces the table from SetUp and leaves out the short row, so that the result rests on the
    // page limit alone.
    LoadActions(kActions, false);
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    for (std::uint32_t ui = 0; ui < ActionWin::kPageSlots; ui++) {
        EXPECT_EQ(Id(pkWin->GetEmoteSlot(ui)), 100 + ui) << ui;
        // Row 130 links to 118, which has no slot. It must be dropped and not attached to one of
        // the eighteen slots that exist.
        EXPECT_EQ(pkWin->GetEmoteSlot(ui)->GetSecondary(), nullptr) << ui;
    }
    EXPECT_EQ(pkWin->GetEmoteSlot(ActionWin::kPageSlots), nullptr);
    EXPECT_EQ(Id(pkWin->GetCommandSlot(0)), 131);
}

TEST_F(ActionWinTest, UsingAnEmoteSendsTheSecondaryIdFirst) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    // Slot 1 is Sit with row 4 as its secondary, so the id sent is 4 and not 2. Slot 0, Wave, has
    // no secondary and sends its own id 1. The two calls also show that the window command and the
    // direct call lead to the same request.
    pkWin->OnCommand(ActionWin::kEmoteUseCommand, 1);
    pkWin->UseAction(0);
    EXPECT_EQ(m_kHooks.m_kSent, (std::vector<Sent>{{8, 32, {4}}, {8, 32, {1}}}));
}

TEST_F(ActionWinTest, NoEmoteOrCommandRunsWhileThePlayerCannotAct) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    // One blocking state per row, with whether an emote request and whether a chat command still
    // gets through.
    struct Case {
        const char* pcWhat;
        std::uint8_t ucState;
        std::uint8_t ucBusy;
        bool bPlayer;
        bool bEmote;
        bool bCommand;
    };
    // The two kinds differ in states 4 and 5: resting and a private store stop an emote but let a
    // chat command through. Being busy or having no player stops both.
    const Case akCases[] = {
        {"free", 1, 0, true, true, true},         {"busy", 1, 1, true, false, false},
        {"resting", 4, 0, true, false, true},     {"private store", 5, 0, true, false, true},
        {"no player", 1, 0, false, false, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // Cleared in each round, so the sizes checked below count this case's calls alone.
        m_kHooks.m_kSent.clear();
        m_kHooks.m_kLines.clear();
        m_kPlayer.SetState(kCase.ucState);
        m_kPlayer.m_ucBusy = kCase.ucBusy;
        g_PKMAINCHAR = kCase.bPlayer ? &m_kPlayer : nullptr;
        pkWin->UseAction(0);
        // Slot 2 is "c22", an ordinary command, so none of the attack word's extra calls come into
        // play.
        pkWin->RunAsChatCommand(2);
        EXPECT_EQ(m_kHooks.m_kSent.size(), kCase.bEmote ? 1u : 0u);
        EXPECT_EQ(m_kHooks.m_kLines.size(), kCase.bCommand ? 1u : 0u);
    }
    // Puts the player back into the free state. Otherwise the empty-slot checks below would pass
    // merely because the player cannot act.
    g_PKMAINCHAR = &m_kPlayer;
    m_kPlayer.SetState(1);
    m_kPlayer.m_ucBusy = 0;
    // Empty slots and slots past the page do nothing.
    m_kHooks.m_kSent.clear();
    m_kHooks.m_kLines.clear();
    // 2 and 17 are empty places on the page; 18 is the first index past it and 1000 is far
    // outside.
    for (std::uint32_t uiIndex : {2u, 17u, 18u, 1000u}) {
        pkWin->UseAction(uiIndex);
    }
    // 10 is an empty command slot and 18 is past the page. 0xFFFFFFFF would wrap to 0 if 1 were
    // added to it before the range check.
    for (std::uint32_t uiIndex : {10u, 18u, 0xFFFFFFFFu}) {
        pkWin->RunAsChatCommand(uiIndex);
    }
    EXPECT_TRUE(m_kHooks.m_kSent.empty());
    EXPECT_TRUE(m_kHooks.m_kLines.empty());
}

TEST_F(ActionWinTest, OnFurnitureTheSeatPlaysTheEmoteOrThePlayerStandsUp) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    struct Case {
        const char* pcWhat;
        std::uint16_t usObject;
        bool bFurniture;
        std::uint16_t usFurniture;
        std::uint32_t uiSlot;
        bool bSeated;
    };
    // The first case has everything the seat needs: an object, a furniture and an emotion row for
    // both the furniture and the emote. Each later case takes one of these away. The last uses
    // furniture 79, for which no row exists.
    const Case akCases[] = {
        {"Wave on its furniture", 5, true, kFurniture, 0, true},
        {"no object", 0xFFFF, true, kFurniture, 0, false},
        {"no furniture", 5, false, kFurniture, 0, false},
        {"no emotion row", 5, true, kFurniture, 1, false},
        {"other furniture", 5, true, kFurniture + 2, 0, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        m_kHooks.m_kCalls.clear();
        // Set again in each round, because a round that finds no seat leaves the state at 0.
        m_kPlayer.SetActionState(ActionWin::kOnFurnitureState);
        m_kHooks.m_kSelection.m_usObjectId = kCase.usObject;
        m_kHooks.m_kSelection.m_bHasFurniture = kCase.bFurniture;
        m_kHooks.m_kSelection.m_usFurnitureId = kCase.usFurniture;
        // The first number of the expected call "seat 3 6"; the second is the seat from the
        // emotion row.
        m_kHooks.m_kSelection.m_ucActPos = 3;
        pkWin->UseAction(kCase.uiSlot);
        if (kCase.bSeated) {
            EXPECT_EQ(m_kHooks.m_kCalls, (std::vector<std::string>{"seat 3 6"}));
            EXPECT_EQ(m_kPlayer.GetActionState(), ActionWin::kOnFurnitureState);
        } else {
            // Without a fitting seat the emote is not played either: the player's action state
            // goes to 0 and the slot has to be used again from there.
            EXPECT_TRUE(m_kHooks.m_kCalls.empty());
            EXPECT_EQ(m_kPlayer.GetActionState(), 0u);
        }
        EXPECT_TRUE(m_kHooks.m_kSent.empty()) << "no emote request on furniture";
    }
    // A disabled slot does nothing on furniture.
    m_kPlayer.SetActionState(ActionWin::kOnFurnitureState);
    // The selection is still the unmatched furniture of the last case, where an enabled slot makes
    // the player stand up. An unchanged state therefore shows that the disabled slot was left
    // before the furniture was looked at.
    pkWin->GetEmoteSlot(0)->SetEnable(false);
    pkWin->UseAction(0);
    EXPECT_EQ(m_kPlayer.GetActionState(), ActionWin::kOnFurnitureState);
}

TEST_F(ActionWinTest, TheDefaultEmoteRequestIsRefusedOnFurniture) {
    // A plain hooks object that is used directly and not installed, so this test reaches the base
    // class's own checks and not the recording overrides.
    StatusWinHooks kDefaults;
    m_kPlayer.SetActionState(ActionWin::kOnFurnitureState);
    EXPECT_FALSE(kDefaults.SendActionRequest(1));
    g_PKMAINCHAR = nullptr;
    // A missing player is refused in the same way, so callers need no player check before this
    // request.
    EXPECT_FALSE(kDefaults.SendActionRequest(1));
    g_PKMAINCHAR = &m_kPlayer;
    EXPECT_EQ(kDefaults.GetMiniHouseSelection().m_usObjectId,
              StatusWinHooks::MiniHouseSelection::kNoHouseObject);
    EXPECT_FALSE(kDefaults.GetMiniHouseSelection().m_bHasFurniture);
}

TEST_F(ActionWinTest, OnlyTheWholeWordAttackDropsTheFollowTargetAndAutoAttack) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    m_kPlayer.m_pTargetChar = &m_kTarget;
    // The first action's command is exactly "attack", so both the follow target and the auto
    // attack are dropped, in this order.
    pkWin->OnCommand(ActionWin::kCommandUseCommand, 0);
    EXPECT_EQ(m_kHooks.m_kCalls, (std::vector<std::string>{"drop follow", "stop attack"}));
    pkWin->RunAsChatCommand(1);
    // The count stays at 2: "attacker" merely begins with the word, so a comparison of the first
    // six letters would fail here.
    EXPECT_EQ(m_kHooks.m_kCalls.size(), 2u) << "attacker is another word";
    // Without a target the line is still typed, with the name left out but the space kept:
    // "/attack ".
    m_kPlayer.m_pTargetChar = nullptr;
    pkWin->RunAsChatCommand(0);
    EXPECT_EQ(m_kHooks.m_kLines,
              (std::vector<std::string>{"/attack Name", "/attacker Name", "/attack "}));
    // Command slots act through the chat line alone; the request list belongs to emotes and
    // premium actions.
    EXPECT_TRUE(m_kHooks.m_kSent.empty());
}

TEST_F(ActionWinTest, PremiumRequestsAreRefusedInEachBlockingState) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    struct Case {
        const char* pcWhat;
        std::uint8_t ucState;
        std::uint8_t ucBusy;
        std::uint32_t uiActionState;
        std::uint32_t uiCommand;
        std::uint32_t uiIndex;
        bool bSent;
    };
    // The page has 42 slots, so 41 is the last valid index and 42 is refused. On furniture, action
    // state 4, the request is refused while the player has no command and goes through once there
    // is one, here kCommandMove.
    const Case akCases[] = {
        {"free", 1, 0, 0, MainChar::kCommandNone, 7, true},
        {"last slot", 1, 0, 0, MainChar::kCommandNone, 41, true},
        {"past the page", 1, 0, 0, MainChar::kCommandNone, 42, false},
        {"busy", 1, 1, 0, MainChar::kCommandNone, 7, false},
        {"resting", 4, 0, 0, MainChar::kCommandNone, 7, false},
        {"private store", 5, 0, 0, MainChar::kCommandNone, 7, false},
        {"on furniture", 1, 0, 4, MainChar::kCommandNone, 7, false},
        {"on furniture with a command", 1, 0, 4, MainChar::kCommandMove, 7, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        m_kHooks.m_kSent.clear();
        m_kPlayer.SetState(kCase.ucState);
        m_kPlayer.m_ucBusy = kCase.ucBusy;
        m_kPlayer.SetActionState(kCase.uiActionState);
        m_kPlayer.m_uiCommand = kCase.uiCommand;
        // The return value and the request list are checked separately, so a refusal that still
        // sent something would be noticed.
        EXPECT_EQ(ActionWin::RequestAction(kCase.uiIndex), kCase.bSent);
        // An accepted request is 8/103 with the slot index as its one body byte: slot 7 gives {7}.
        // It carries no item and no action id.
        const std::vector<Sent> kWant =
            kCase.bSent ? std::vector<Sent>{{8, 103, {static_cast<std::uint8_t>(kCase.uiIndex)}}}
                        : std::vector<Sent>{};
        EXPECT_EQ(m_kHooks.m_kSent, kWant);
        // The premium page's right click asks the same.
        m_kHooks.m_kSent.clear();
        // Runs the same case through the page's command, which must apply the same checks as the
        // static call.
        pkWin->GetPremiumPage()->OnCommand(PremiumActionWin::kRequestCommand, kCase.uiIndex);
        EXPECT_EQ(m_kHooks.m_kSent, kWant);
    }
    m_kPlayer.m_uiCommand = MainChar::kCommandNone;
    g_PKMAINCHAR = nullptr;
    // Index 0 would be valid, so the missing player is the sole reason for the refusal.
    EXPECT_FALSE(ActionWin::RequestAction(0));
}

TEST_F(ActionWinTest, DragsCarryThePageSlotAndAction) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    pkWin->OnCommand(ActionWin::kCommandDragCommand, 1);
    // The global points at a holder that is part of the window, so the drag's data is valid only
    // as long as the window lives.
    ASSERT_EQ(g_pkDragObject, &pkWin->GetDragHolder());
    const DragPayload* pkPayload = GetDragPayload(g_pkDragObject);
    ASSERT_NE(pkPayload, nullptr);
    EXPECT_EQ(pkPayload->m_uiSourceKind, DRAG_SOURCE_ACTION_WIN);
    // The source index tells the pages apart: 0 for the command page here, 1 for the emote page
    // below. The slot number within the page goes into m_uiCommandSlot.
    EXPECT_EQ(pkPayload->m_uiSourceIndex, 0u);
    EXPECT_EQ(pkPayload->m_uiFlags, DRAG_FLAGS_ACTION_COMMAND);
    EXPECT_EQ(pkPayload->m_uiCommandSlot, 1u);
    EXPECT_EQ(pkPayload->m_uiActionId, 21u);
    // The window has one payload and refills it for each drag. pkPayload is not fetched again and
    // shows the new values, so a reader must not keep the pointer for an earlier drag's data.
    pkWin->OnCommand(ActionWin::kEmoteDragCommand, 1);
    EXPECT_EQ(pkPayload->m_uiSourceIndex, 1u);
    EXPECT_EQ(pkPayload->m_uiCommandSlot, 1u);
    EXPECT_EQ(pkPayload->m_uiActionId, 2u);

    // The premium slot's item with its action and count, after a refresh of the page.
    g_pkDragObject = nullptr;
    Item* pkSuit = PutPremiumItem(inventory_test::kSwordSuit, 2);
    // Reaching the item through the page needs Refresh first, as PutPremiumItem changes the
    // inventory alone.
    PremiumActionWin* pkPage = pkWin->GetPremiumPage();
    pkPage->Refresh();
    pkPage->OnCommand(PremiumActionWin::kDragCommand, 2);
    ASSERT_EQ(g_pkDragObject, &pkPage->GetDragHolder());
    const DragPayload& kPremium = pkPage->GetDragPayload();
    EXPECT_EQ(kPremium.m_uiSourceKind, DRAG_SOURCE_PREMIUM_ACTION);
    EXPECT_EQ(kPremium.m_uiSourceIndex, 2u);
    EXPECT_EQ(kPremium.m_uiSecondIndex, 2u);
    EXPECT_EQ(kPremium.m_uiFlags, DRAG_FLAGS_ITEM);
    // The payload stores the item by its CountedItem base, so the cast brings both sides to the
    // same pointer type.
    EXPECT_EQ(kPremium.m_pkItem, static_cast<CountedItem*>(pkSuit));
    EXPECT_EQ(kPremium.m_uiActionId, 40u);
    EXPECT_EQ(kPremium.m_uiCount, 1u);
}

TEST_F(ActionWinTest, SlotNumbersOutOfRangeDoNothing) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    // Fills premium slot 0, so that an index wrongly cut down to 0 would find something to drag or
    // request.
    PutPremiumItem(inventory_test::kSwordSuit, 0);
    pkWin->GetPremiumPage()->Refresh();
    m_kPlayer.m_pTargetChar = &m_kTarget;
    // 18 is the first index past the action window's pages and 42 the first past the premium page.
    // 0x100000000 becomes 0 when cut to 32 bits, so it catches a range check made after the cast:
    // slot 0 is filled on all three pages and would act.
    for (KtWinMsgParam uiParam :
         {KtWinMsgParam{18}, KtWinMsgParam{42}, KtWinMsgParam{0x100000000}}) {
        // These are the drag and use commands of both pages: 2 and 3 for commands, 4 and 5 for
        // emotes.
        for (std::uint32_t uiCommand : {2u, 3u, 4u, 5u}) {
            pkWin->OnCommand(uiCommand, uiParam);
        }
        // 18 is a valid slot of the premium page, so the page gets just the values that are out of
        // range for it too.
        if (uiParam >= 42) {
            for (std::uint32_t uiCommand : {5u, 6u}) {
                pkWin->GetPremiumPage()->OnCommand(uiCommand, uiParam);
            }
        }
    }
    EXPECT_EQ(g_pkDragObject, nullptr);
    EXPECT_TRUE(m_kHooks.m_kSent.empty());
    EXPECT_TRUE(m_kHooks.m_kLines.empty());
    EXPECT_EQ(pkWin->GetCommandSlot(18), nullptr);
    EXPECT_EQ(pkWin->GetPremiumPage()->GetSlot(42), nullptr);
}

TEST_F(ActionWinTest, APremiumDropMovesBetweenSlotsOnly) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    PremiumActionWin* pkPage = pkWin->GetPremiumPage();
    Item* pkSuit = PutPremiumItem(inventory_test::kSwordSuit, 3);
    DragPayload kPayload;
    kPayload.m_uiSourceKind = DRAG_SOURCE_PREMIUM_ACTION;
    kPayload.m_uiSourceIndex = 3;
    kPayload.m_pkItem = pkSuit;
    // Built by hand in the form a real drag has: the payload, its count of 1 and the kind that
    // marks an item record.
    DragHolder kHolder{&kPayload, nullptr, 1, KT_DRAG_RECORD_ITEM};

    // Its own slot: nothing.
    EXPECT_FALSE(pkPage->GetSlot(3)->OnDrop(&kHolder, 0, 0));
    EXPECT_TRUE(m_kHooks.m_kSent.empty());
    // Another slot: the move with both keys.
    EXPECT_FALSE(pkPage->GetSlot(41)->OnDrop(&kHolder, 0, 0)) << "never consumed";
    // The body is two u16 keys with the low byte first, source then target: 0x3C03 for slot 3 and
    // 0x3C29 for slot 41 (0x29). The drop still returns false although the move was sent, so the
    // return value does not tell whether a request went out.
    EXPECT_EQ(m_kHooks.m_kSent, (std::vector<Sent>{{12, 11, {0x03, 0x3C, 0x29, 0x3C}}}));
    // Other kinds are refused.
    m_kHooks.m_kSent.clear();
    // Source index 3 and target 5 differ, so the same-slot rule does not apply and the source kind
    // alone causes the refusal.
    for (std::uint32_t uiKind : {DRAG_SOURCE_BAG, DRAG_SOURCE_ACTION_WIN, DRAG_SOURCE_EQUIP}) {
        kPayload.m_uiSourceKind = uiKind;
        EXPECT_FALSE(pkPage->OnDropItem(kPayload, 5));
    }
    EXPECT_TRUE(m_kHooks.m_kSent.empty());
}

TEST_F(ActionWinTest, StorageItemsReachOnlyThePremiumPageOfStorage15) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    PremiumActionWin* pkPage = pkWin->GetPremiumPage();
    NiRefPtr<Item> spRing = InventoryTestData::Make(inventory_test::kRing);
    // Three refusals: a storage other than 15, an index past the last slot, and another storage
    // asked of the page directly. The loop below makes sure that none of them put the ring
    // anywhere.
    EXPECT_FALSE(pkWin->SetStorageItem(14, spRing, 2));
    EXPECT_FALSE(pkWin->SetStorageItem(15, spRing, 42));
    EXPECT_FALSE(pkPage->SetStorageItem(9, spRing, 2));
    for (std::uint32_t ui = 0; ui < PremiumActionWin::kSlots; ui++) {
        EXPECT_EQ(pkPage->GetSlot(ui)->GetItem(), nullptr) << ui;
    }
    EXPECT_TRUE(pkWin->SetStorageItem(15, spRing, 2));
    PremiumSlotBut* pkSlot = pkPage->GetSlot(2);
    EXPECT_EQ(pkSlot->GetItem(), static_cast<CountedItem*>(spRing));
    // The icon comes from the ring's row in the action table, cell 4, not from the zeroed item
    // view row.
    EXPECT_EQ(pkSlot->GetIconIndex(), 4) << "the action's cell";
    EXPECT_EQ(pkSlot->GetIconTexturing()->GetBaseTexture(), LoadIconTexture("Action000"));
    // A null item empties the slot and still counts as handled, so true does not mean that an item
    // is present.
    EXPECT_TRUE(pkWin->SetStorageItem(15, nullptr, 2));
    EXPECT_EQ(pkSlot->GetItem(), nullptr);

    // Refresh shows the entries that hold items and leaves the others.
    EXPECT_TRUE(pkPage->SetStorageItem(15, spRing, 5));
    PutPremiumItem(inventory_test::kSwordSuit, 0);
    pkPage->Refresh();
    EXPECT_NE(pkPage->GetSlot(0)->GetItem(), nullptr);
    EXPECT_EQ(pkPage->GetSlot(0)->GetIconIndex(), 3);
    // Refresh does not clear a slot whose inventory entry is empty. An item that has left the
    // storage has to be taken off the page by a SetStorageItem with null.
    EXPECT_EQ(pkPage->GetSlot(5)->GetItem(), static_cast<CountedItem*>(spRing));
    EXPECT_EQ(g_kInventory.GetPremiumActionItem(42), nullptr);
}

TEST_F(ActionWinTest, TheSoulStoneSlotsDarkenWhileNoStoneIsLeft) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    // The two counts differ on purpose and swap below, so an overlay tied to the wrong stone fails
    // in both halves.
    PlayerData::Get().SetHPStoneCount(0);
    PlayerData::Get().SetSPStoneCount(1);
    // The overlays follow the counts in Update; setting a count does not change a slot by itself.
    pkWin->Update(0.0f);
    EXPECT_FLOAT_EQ(OverlayAlpha(pkWin->GetCommandSlot(8)), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(OverlayAlpha(pkWin->GetCommandSlot(9)), 0.0f);
    EXPECT_FLOAT_EQ(OverlayAlpha(pkWin->GetCommandSlot(7)), 0.0f) << "only the stone slots";
    PlayerData::Get().SetHPStoneCount(1);
    PlayerData::Get().SetSPStoneCount(0);
    pkWin->Update(0.1f);
    EXPECT_FLOAT_EQ(OverlayAlpha(pkWin->GetCommandSlot(8)), 0.0f);
    EXPECT_FLOAT_EQ(OverlayAlpha(pkWin->GetCommandSlot(9)), 128.0f / 255.0f);
}

TEST_F(ActionWinTest, AStoneCooldownSweepsForSevenSeconds) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    // Published before the cooldown starts, because the sweep takes the published frame time, here
    // 10, as its start.
    PublishFrameTime(10.0f);
    pkWin->StartHPStoneCooldown();
    ActionSlotBut* pkSlot = pkWin->GetCommandSlot(ActionWin::kHPStoneSlot);
    // The slot hands out the sweep by a more general type; the dynamic_cast checks that the hooks
    // really made a CooldownOverlay.
    auto* pkSweep = dynamic_cast<CooldownOverlay*>(pkSlot->GetCooldownSweep());
    ASSERT_NE(pkSweep, nullptr);
    EXPECT_TRUE(pkSweep->IsRunning());
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), 7.0f);
    EXPECT_FLOAT_EQ(pkSweep->GetStartTime(), 10.0f);
    // The stones have separate cooldowns: the SP slot gets no sweep until its own is started.
    EXPECT_EQ(pkWin->GetCommandSlot(ActionWin::kSPStoneSlot)->GetCooldownSweep(), nullptr);
    // Update takes the absolute time and not a step: 13.5 is 3.5 seconds after the start, still
    // within 7, while 17.1 is 7.1 seconds after it and ends the sweep.
    pkSweep->Update(13.5f);
    EXPECT_TRUE(pkSweep->IsRunning());
    EXPECT_TRUE(pkSweep->IsShow());
    pkSweep->Update(17.1f);
    EXPECT_FALSE(pkSweep->IsRunning());

    pkWin->StartSPStoneCooldown();
    ASSERT_NE(pkWin->GetCommandSlot(ActionWin::kSPStoneSlot)->GetCooldownSweep(), nullptr);
    EXPECT_TRUE(pkWin->GetCommandSlot(ActionWin::kSPStoneSlot)->IsCoolingDown());
}

TEST_F(ActionWinTest, TheTabsHandOverThePosition) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    PremiumActionWin* pkPage = pkWin->GetPremiumPage();
    // Put in before the switch without a call to Refresh, so finding it on the page afterwards
    // shows that the tab switch refreshes.
    PutPremiumItem(inventory_test::kRing, 1);
    Manager().ShowWindow(pkWin);
    pkWin->SetPosition(40, 60);
    pkWin->OnCommand(ActionWin::kTab1Command, 0);
    EXPECT_FALSE(Shown(pkWin));
    EXPECT_TRUE(Shown(pkPage));
    EXPECT_TRUE(pkPage->IsShow());
    // The page takes over the place of the window it replaces, so to the player it looks like one
    // window with two tabs.
    EXPECT_EQ(pkPage->GetX(), 40);
    EXPECT_EQ(pkPage->GetY(), 60);
    EXPECT_NE(pkPage->GetSlot(1)->GetItem(), nullptr) << "refreshed";

    // The button of the tab already shown must not hide the page or switch back.
    pkPage->OnCommand(PremiumActionWin::kTab1Command, 0);
    EXPECT_TRUE(Shown(pkPage)) << "the shown tab's own button";
    // Moves the page before switching back, to show that the position is handed over in this
    // direction as well and not restored from 40, 60.
    pkPage->SetPosition(70, 80);
    pkPage->OnCommand(PremiumActionWin::kTab0Command, 0);
    EXPECT_FALSE(Shown(pkPage));
    EXPECT_TRUE(Shown(pkWin));
    EXPECT_EQ(pkWin->GetX(), 70);
    EXPECT_EQ(pkWin->GetY(), 80);

    pkWin->OnCommand(ActionWin::kTab0Command, 0);
    EXPECT_TRUE(Shown(pkWin));
    pkWin->OnCommand(ActionWin::kHelpCommand, 0);
    pkWin->OnCommand(ActionWin::kCloseCommand, 0);
    EXPECT_EQ(m_kHooks.m_kCalls, (std::vector<std::string>{"help", "hide"}));
    // Holds because the recording hook also calls the base's HideActionWin; a hook that merely
    // noted the call would leave the window shown.
    EXPECT_FALSE(Shown(pkWin));
}

TEST_F(ActionWinTest, TheMiniHouseFilterTintsTheActionsTheFurnitureCannotPlay) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    PremiumActionWin* pkPage = pkWin->GetPremiumPage();
    NiRefPtr<Item> spRing = InventoryTestData::Make(inventory_test::kRing);
    // The premium slot needs an item, since the filter is to be seen acting on a filled slot.
    ASSERT_TRUE(pkPage->SetStorageItem(15, spRing, 0));
    m_kHooks.m_kSelection.m_bHasFurniture = true;
    m_kHooks.m_kSelection.m_usFurnitureId = kFurniture;
    ActionSlotBut* pkWave = pkWin->GetEmoteSlot(0);
    ActionSlotBut* pkSit = pkWin->GetEmoteSlot(1);
    PremiumSlotBut* pkRing = pkPage->GetSlot(0);

    // Furniture 77 has an emotion row for Wave but not for Sit. Wave stays lit and enabled, and
    // Sit is both tinted and disabled, so UseAction ignores it.
    pkWin->SetMiniHouseFilter(true);
    EXPECT_FLOAT_EQ(Tint(pkWave), 1.0f) << "the furniture plays Wave";
    EXPECT_TRUE(pkWave->IsEnable());
    EXPECT_FLOAT_EQ(Tint(pkSit), ActionWin::kFilteredTint);
    EXPECT_FALSE(pkSit->IsEnable());
    // The filter reaches the premium page through the action window; the ring's action 41 has no
    // emotion row for this furniture.
    EXPECT_FLOAT_EQ(Tint(pkRing), ActionWin::kFilteredTint);
    EXPECT_FALSE(pkRing->IsEnable());
    EXPECT_FLOAT_EQ(Tint(pkWin->GetCommandSlot(0)), 1.0f) << "command slots stay";

    // Turning the filter off has to undo both effects, the tint and the disabled state, on both
    // pages.
    pkWin->SetMiniHouseFilter(false);
    EXPECT_FLOAT_EQ(Tint(pkSit), 1.0f);
    EXPECT_TRUE(pkSit->IsEnable());
    EXPECT_FLOAT_EQ(Tint(pkRing), 1.0f);
    EXPECT_TRUE(pkRing->IsEnable());

    // Without a furniture every emote is put out.
    m_kHooks.m_kSelection.m_bHasFurniture = false;
    // m_usFurnitureId still holds 77, so the flag alone decides. The id must not be used while
    // m_bHasFurniture is false.
    pkWin->SetMiniHouseFilter(true);
    EXPECT_FLOAT_EQ(Tint(pkWave), ActionWin::kFilteredTint);
}

TEST_F(ActionWinTest, ShortRowsAreNoRecords) {
    ActionViewRecord kRecord;
    // A null record is refused like a short one, so the result of GetRecord can be passed on
    // without a check.
    EXPECT_FALSE(ReadActionViewRecord(nullptr, kRecord));
    const DataTable& kTable = ActionViewInfoHolder::Instance()->GetTable();
    // The last record is the one LoadActions cut off after the icon sheet.
    const std::uint32_t uiLast = kTable.GetRecordCount() - 1;
    EXPECT_FALSE(ReadActionViewRecord(kTable.GetRecord(uiLast), kRecord));
    // Record 3 counts from 0 and is the Sit row: id 2, cell 12, page 1.
    ASSERT_TRUE(ReadActionViewRecord(kTable.GetRecord(3), kRecord));
    EXPECT_EQ(kRecord.m_ucId, 2);
    EXPECT_STREQ(kRecord.m_acCommand, "Sit");
    EXPECT_STREQ(kRecord.m_acIconSheet, "Action000");
    EXPECT_EQ(kRecord.m_usIconIndex, 12);
    EXPECT_EQ(kRecord.m_uiPage, 1u);
    EXPECT_EQ(kRecord.m_usLinkedId, kNoLink);
}

} // namespace

namespace {

// Texts
//   The texts of the window's text children, in child order.
std::vector<std::string> Texts(KtWin* pkWin) {
    // Looks at direct children only, so texts that lie deeper need another call on the child, as
    // the titles test does.
    std::vector<std::string> kTexts;
    for (std::uint32_t ui = 0; ui < pkWin->GetChildCount(); ui++) {
        if (KtWinText* pkText = NiDynamicCast<KtWinText>(pkWin->GetAt(ui))) {
            // A text child without a string is listed as "<null>" and so fails the comparison,
            // where skipping it would hide it.
            kTexts.emplace_back(pkText->GetText() != nullptr ? pkText->GetText() : "<null>");
        }
    }
    return kTexts;
}

// The window's title is its own text; the page titles lie over their images.
TEST_F(ActionWinTest, TheTitlesShowTheirTexts) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    std::vector<std::string> kCaptions = Texts(pkWin);
    for (std::uint32_t ui = 0; ui < pkWin->GetChildCount(); ui++) {
        KtWin* pkChild = NiDynamicCast<KtWin>(pkWin->GetAt(ui));
        // The premium page is also a child of the window. It is left out here because its own
        // title "Actions" would otherwise appear in the list a second time.
        if (pkChild != nullptr && pkChild != pkWin->GetPremiumPage()) {
            for (const std::string& kText : Texts(pkChild)) {
                kCaptions.push_back(kText);
            }
        }
    }
    // The window's title, then the page titles over their images.
    EXPECT_EQ(kCaptions, (std::vector<std::string>{"Actions", "Commands", "Emotes"}));
    std::vector<std::string> kPremium = Texts(pkWin->GetPremiumPage());
    EXPECT_EQ(kPremium, (std::vector<std::string>{"Actions"}));
}

} // namespace

namespace {

// The slots post their own index with their command; a slot shows its record's tooltip, draws
// its icon with the icon material's alpha and its overlay blended and lit by its own colours.
TEST_F(ActionWinTest, SlotsPostTheirIndexAndCarryTheirMaterials) {
    ActionWin* pkWin = Make();
    ASSERT_NE(pkWin, nullptr);
    ActionSlotBut* pkSit = pkWin->GetEmoteSlot(1);
    // A click merely posts a message with the slot's index; nothing reaches OnCommand until
    // DispatchPostedMessages runs.
    pkSit->OnRightClick();
    pkWin->GetCommandSlot(1)->OnClick();
    Manager().DispatchPostedMessages();
    // Exactly one request although two slots were clicked: the left click on the command slot
    // starts a drag and sends nothing.
    EXPECT_EQ(m_kHooks.m_kSent, (std::vector<Sent>{{8, 32, {4}}}));
    ASSERT_EQ(g_pkDragObject, &pkWin->GetDragHolder());
    EXPECT_EQ(pkWin->GetDragPayload().m_uiActionId, 21u);
    // Cleared so that the check after the premium clicks cannot pass on the first drag's pointer.
    g_pkDragObject = nullptr;

    PutPremiumItem(inventory_test::kRing, 3);
    PremiumActionWin* pkPage = pkWin->GetPremiumPage();
    pkPage->Refresh();
    EXPECT_EQ(pkPage->GetSlot(3)->GetSlotIndex(), 3);
    pkPage->GetSlot(3)->OnClick();
    pkPage->GetSlot(3)->OnRightClick();
    Manager().DispatchPostedMessages();
    EXPECT_EQ(g_pkDragObject, &pkPage->GetDragHolder());
    EXPECT_EQ(pkPage->GetDragPayload().m_uiActionId, 41u);
    // Takes the last entry because the emote request from above is still in the list.
    EXPECT_EQ(m_kHooks.m_kSent.back(), (Sent{8, 103, {3}}));

    pkSit->ShowToolTip();
    EXPECT_STREQ(pkSit->GetToolTipText(), "Tip Sit");
    EXPECT_NE(pkSit->GetIconQuad()->GetProperty(NiProperty::ALPHA), nullptr);
    NiScreenElements* pkOverlay = pkSit->GetOverlay();
    ASSERT_NE(pkOverlay, nullptr);
    EXPECT_EQ(pkOverlay->GetParent(), pkSit);
    const auto* pkAlpha =
        static_cast<const NiAlphaProperty*>(pkOverlay->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    const auto* pkColours =
        static_cast<const NiVertexColorProperty*>(pkOverlay->GetProperty(NiProperty::VERTEX_COLOR));
    ASSERT_NE(pkColours, nullptr);
    // The overlay takes its emissive colour from its vertices and is lit by that alone, so its
    // look depends on the vertex colours and not on scene lights. With blending on, a vertex alpha
    // of 0 makes it invisible.
    EXPECT_EQ(pkColours->GetSourceMode(), NiVertexColorProperty::SOURCE_EMISSIVE);
    EXPECT_EQ(pkColours->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
    EXPECT_FLOAT_EQ(OverlayAlpha(pkSit), 0.0f);

    // The factories on their own.
    ActionSlotBut* pkSlot = CreateActionSlotBut(3, 4, 9, pkWin, nullptr);
    ASSERT_NE(pkSlot, nullptr);
    EXPECT_EQ(pkSlot->GetSlotIndex(), 9u);
    EXPECT_EQ(pkSlot->GetWidth(), 32u);
    // A slot fresh from the factory has its index but no record; a record is attached separately
    // when the table is read.
    EXPECT_EQ(pkSlot->GetPrimary(), nullptr);
    pkSlot->ShowToolTip();
    EXPECT_EQ(pkSlot->GetToolTipText(), nullptr) << "an empty slot has no tooltip";
    PremiumSlotBut* pkPremium = CreatePremiumSlotBut(5, 6, pkWin);
    ASSERT_NE(pkPremium, nullptr);
    // -1 marks a premium slot that belongs to no page position yet. Slots made by the page carry
    // their own index, as slot 3 does above.
    EXPECT_EQ(pkPremium->GetSlotIndex(), -1);
    EXPECT_EQ(pkPremium->GetX(), 5);
}

} // namespace
