// The window toggles on the sample data's windows: each key's window shown and hidden again,
// the inventory key refused while a text box has the focus, the action window's play-guide
// topic after showing and after hiding, an absent window toggled without effect, and the
// inventory window's bag-extension flags.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/ItemNameIndex.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "client/services/OptionSettings.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinBut.h"
#include "client/windows/status/ActionWin.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/ChargedItemWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/travel/PopupListWin.h"
#include "client/windows/travel/SkillWinHooks.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableRecord.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// The play-guide topic of the action window.
constexpr std::size_t kActionGuideTopic = 51;

// A framework whose text-box focus the test sets.
class FocusGame : public GameFrameWork {
public:
    // Replaces the framework's own answer, so the inventory key can be tested without a real text
    // box holding the focus.
    bool IsTextBoxFocused() const override { return m_bTextFocus; }
    bool m_bTextFocus = false;
};

class GameTogglesTest : public gamewindowstest::GameWindowsTest {
protected:
    // The base fixture goes first, as it prepares what the windows need. The framework is then
    // exchanged for a FocusGame before the windows are created, so that they belong to the object
    // the tests drive.
    void SetUp() override {
        gamewindowstest::GameWindowsTest::SetUp();
        // The option block is shared by the whole process and one test switches the guide on, so
        // the old value is kept for TearDown.
        m_ucGuideOptionBefore = GetSystemOptionBlock().m_ucPlayGuideOn;
        m_spGame = std::make_unique<FocusGame>();
        ASSERT_TRUE(Game().CreateGameWindows());
    }

    void TearDown() override {
        GetSystemOptionBlock().m_ucPlayGuideOn = m_ucGuideOptionBefore;
        gamewindowstest::GameWindowsTest::TearDown();
    }

    // The static cast holds only because SetUp put a FocusGame into m_spGame. A test that replaces
    // the framework with another type must not call this.
    FocusGame& Focus() { return static_cast<FocusGame&>(Game()); }

    // IsListed
    //   Whether the window stands in the window manager's shown list.
    static bool IsListed(const KtWin* pkWin) {
        const std::vector<KtWin*>& kShown = Manager().GetShownWindows();
        return std::find(kShown.begin(), kShown.end(), pkWin) != kShown.end();
    }

    // IsShown
    //   Whether the window says it is shown and stands in the window manager's shown list.
    static bool IsShown(const KtWin* pkWin) {
        // The window's flag and the manager's list are two records of one state. A mismatch is
        // reported as a failure here, so each test that calls this helper also checks that a
        // toggle updates both. The window must not be null.
        const std::vector<KtWin*>& kShown = Manager().GetShownWindows();
        const bool bListed = std::find(kShown.begin(), kShown.end(), pkWin) != kShown.end();
        EXPECT_EQ(bListed, pkWin->IsShow()) << "listed and shown agree";
        return bListed && pkWin->IsShow();
    }

    std::uint8_t m_ucGuideOptionBefore = 0;
};

TEST_F(GameTogglesTest, EachToggleShowsItsWindowAndHidesItAgain) {
    // Each row pairs a toggle with the window it should act on. The two inventory rows share one
    // window, which works because each case ends with its window hidden again, as the next case
    // demands at its start.
    GameFrameWork& rkGame = Game();
    const struct {
        const char* m_pcWhat;
        void (GameFrameWork::*m_pfnToggle)();
        KtWin* m_pkWin;
    } akCases[] = {
        {"character", &GameFrameWork::ToggleCharInfoWin, rkGame.GetCharInfoWin()},
        {"action", &GameFrameWork::ToggleActionWin, rkGame.GetActionWin()},
        {"inventory", &GameFrameWork::ToggleInventoryWin, rkGame.GetInventoryWindow()},
        {"inventory key", &GameFrameWork::ToggleInventoryWinByKey, rkGame.GetInventoryWindow()},
        {"charged items", &GameFrameWork::ToggleChargedItemWin, rkGame.GetChargedItemWin()},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        ASSERT_NE(kCase.m_pkWin, nullptr);
        ASSERT_FALSE(IsShown(kCase.m_pkWin));
        (rkGame.*kCase.m_pfnToggle)();
        EXPECT_TRUE(IsShown(kCase.m_pkWin));
        (rkGame.*kCase.m_pfnToggle)();
        EXPECT_FALSE(IsShown(kCase.m_pkWin));
        (rkGame.*kCase.m_pfnToggle)();
        // Four presses rather than two: showing again proves that hiding left the window in a
        // state from which it can be reopened.
        EXPECT_TRUE(IsShown(kCase.m_pkWin)) << "a third press shows it again";
        (rkGame.*kCase.m_pfnToggle)();
        EXPECT_FALSE(IsShown(kCase.m_pkWin));
    }
}

TEST_F(GameTogglesTest, TheInventoryKeyDoesNothingWhileATextBoxHasTheFocus) {
    InventoryWin* pkInventory = Game().GetInventoryWindow();
    ASSERT_NE(pkInventory, nullptr);
    // The refusal is tested from both states: the key must neither show a hidden inventory nor,
    // further down, hide a shown one.
    Focus().m_bTextFocus = true;
    Game().ToggleInventoryWinByKey();
    EXPECT_FALSE(IsShown(pkInventory));
    // The focus is still set here, so this call shows that the check sits in the key's path and
    // not in the toggle they share.
    Game().ToggleInventoryWin();
    EXPECT_TRUE(IsShown(pkInventory)) << "the button's toggle is not refused";
    Game().ToggleInventoryWinByKey();
    EXPECT_TRUE(IsShown(pkInventory)) << "nor does the key hide it";
    // The same key press that was refused a moment ago now hides the window, so the focus alone
    // made the difference.
    Focus().m_bTextFocus = false;
    Game().ToggleInventoryWinByKey();
    EXPECT_FALSE(IsShown(pkInventory));
}

TEST_F(GameTogglesTest, OpeningTheInventoryLeavesAShownInventoryShown) {
    InventoryWin* pkInventory = Game().GetInventoryWindow();
    ASSERT_NE(pkInventory, nullptr);
    Game().OpenInventoryWin();
    EXPECT_TRUE(IsShown(pkInventory));
    // The second call is the point of the test: a toggle would hide the window here.
    Game().OpenInventoryWin();
    EXPECT_TRUE(IsShown(pkInventory));
}

TEST_F(GameTogglesTest, TheActionWindowReportsItsGuideTopicAfterShowingAndAfterHiding) {
    // The guide option is switched on and the topic list marked as arrived before the toggle, so
    // the report is tested with the guide in use.
    GetSystemOptionBlock().m_ucPlayGuideOn = 1;
    Game().SetPlayGuideListArrived(true);
    ActionWin* pkAction = Game().GetActionWin();
    ASSERT_NE(pkAction, nullptr);
    // -1 stands for a topic that has not been reported. After the report the entry holds the
    // topic's own number, 51.
    ASSERT_EQ(Game().GetPlayGuideState().at(kActionGuideTopic), -1);

    Game().ToggleActionWin();
    EXPECT_TRUE(IsShown(pkAction));
    EXPECT_EQ(Game().GetPlayGuideState().at(kActionGuideTopic), 51) << "after showing";

    // Set back to -1, otherwise the 51 from showing would still be there and the check after
    // hiding would pass without a new report.
    Game().ResetPlayGuideState();
    Game().ToggleActionWin();
    EXPECT_FALSE(IsShown(pkAction));
    EXPECT_EQ(Game().GetPlayGuideState().at(kActionGuideTopic), 51) << "after hiding";

    // The other toggles report no topic.
    Game().ResetPlayGuideState();
    Game().ToggleCharInfoWin();
    Game().ToggleInventoryWin();
    Game().ToggleChargedItemWin();
    // The whole list is compared, so a report under a wrong topic number would be noticed too.
    EXPECT_EQ(Game().GetPlayGuideState(),
              std::vector<std::int32_t>(GameFrameWork::kPlayGuideTopics, -1));
}

TEST_F(GameTogglesTest, WithoutTheWindowsTheTogglesDoNothing) {
    // The framework stays alive while its windows are gone, so each handler below meets a null
    // window and must return without using it.
    Game().DestroyGameWindows();
    ASSERT_EQ(Game().GetInventoryWindow(), nullptr);
    // Only the number is compared before and after, since the manager may be showing windows that
    // do not belong to this test.
    const std::size_t uiShownBefore = Manager().GetShownWindows().size();
    Game().ToggleCharInfoWin();
    Game().ToggleActionWin();
    Game().ToggleInventoryWin();
    Game().ToggleInventoryWinByKey();
    Game().OpenInventoryWin();
    Game().ToggleChargedItemWin();
    Game().OnBagExtensionChanged(nullptr);
    EXPECT_EQ(Manager().GetShownWindows().size(), uiShownBefore);
}

TEST_F(GameTogglesTest, TakingOffTheBagExtensionClearsBothExtensionFlags) {
    InventoryWin* pkInventory = Game().GetInventoryWindow();
    ASSERT_NE(pkInventory, nullptr);
    // Both flags are set first, because on a fresh window a handler that does nothing might pass
    // unnoticed.
    pkInventory->SetExtensionFlag(true);
    pkInventory->SetExtensionPageFlag(true);
    // A null item stands for the extension being taken off.
    Game().OnBagExtensionChanged(nullptr);
    EXPECT_FALSE(pkInventory->GetExtensionFlag());
    EXPECT_FALSE(pkInventory->GetExtensionPageFlag());
    EXPECT_FALSE(IsShown(pkInventory)) << "the window is not opened";
}

TEST_F(GameTogglesTest, PuttingOnABagExtensionSetsTheExtensionFlag) {
    InventoryWin* pkInventory = Game().GetInventoryWindow();
    ASSERT_NE(pkInventory, nullptr);
    // An item table with the extension item's row (class 9).
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    TableWriter kInfo(ItemInfoHolder::kVersion);
    TableRecord kRow;
    // The id takes the first two bytes, so kClassOffset - 2 zeros bring the next field to the
    // class offset. The 9 is then the item's class, and the trailing zeros fill the row to its
    // length.
    kRow.U16(1).Zeros(Item::kClassOffset - 2).U32(9).U32(1).Zeros(130);
    kInfo.AddRecord(kRow);
    const std::string kInfoPath = kFolder.PathOf(ItemInfoHolder::kFileName);
    // Loading is tried only when writing succeeded, because && stops at the first false.
    ASSERT_TRUE(kInfo.Write(kInfoPath) && ItemInfoHolder::Load(kInfoPath.c_str()));
    ItemRecord kRecord;
    kRecord.m_usItemId = 1;
    // The factory returns the item with one reference and the smart pointer adds its own, so one
    // has to be dropped. Without the DecRefCount below the item would not be freed when spItem is
    // cleared.
    NiRefPtr<Item> spItem = Item::CreateFromRecord(kRecord);
    ASSERT_NE(spItem, nullptr);
    spItem->DecRefCount(); // the factory's reference
    Game().OnBagExtensionChanged(spItem);
    EXPECT_TRUE(pkInventory->GetExtensionFlag());
    EXPECT_FALSE(pkInventory->GetExtensionPageFlag()) << "the page flag is left as it was";
    EXPECT_FALSE(IsShown(pkInventory));
    // The item is let go before the table that holds its row is released.
    spItem = nullptr;
    ItemInfoHolder::ReleaseInstance();
}

TEST_F(GameTogglesTest, TheGoddessWingListsItsStoredPositions) {
    // The previous hooks are kept and put back at the end of the test, since the setting is
    // shared.
    KtSkillWinHooks* pkHooksBefore = SetSkillWinHooks(&SkillWinHooks::Instance());
    PopupListWin* pkPopup = Game().GetPopupListWin();
    ASSERT_NE(pkPopup, nullptr);
    // The wing's row by its table name, and two maps.
    constexpr std::uint16_t kWingId = 7;
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    TableWriter kInfo(ItemInfoHolder::kVersion);
    TableRecord kRow;
    // Id and name take 2 + 32 = 34 bytes, so kClassOffset - 34 zeros lead up to the class field.
    kRow.U16(kWingId)
        .Text("GoddessWing", 32)
        .Zeros(Item::kClassOffset - 34)
        .U32(9)
        .U32(1)
        .Zeros(130);
    kInfo.AddRecord(kRow);
    TableWriter kMaps(MapInfoHolder::kVersion);
    kMaps.AddRecord(TableRecord().U16(21).Text("Rou", 12).Text("Roumen", 40));
    kMaps.AddRecord(TableRecord().U16(22).Text("Eld", 12).Text("Elderine", 40));
    const std::string kInfoPath = kFolder.PathOf(ItemInfoHolder::kFileName);
    const std::string kMapPath = kFolder.PathOf(MapInfoHolder::kFileName);
    ASSERT_TRUE(kInfo.Write(kInfoPath) && ItemInfoHolder::Load(kInfoPath.c_str()));
    ASSERT_TRUE(kMaps.Write(kMapPath) && MapInfoHolder::Load(kMapPath.c_str()));
    // The index is built from the loaded item table, so this has to follow the load. The list
    // finds the wing by its table name, not by a fixed id.
    BuildItemNameIndex();

    // Reads the popup back as pairs of command id and parameter, in list order. An entry that is
    // not a button is reported and left out, so the comparison with the expected pairs fails as
    // well.
    const auto Entries = [pkPopup]() {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> kEntries;
        for (std::uint32_t i = 0; i < pkPopup->GetItemCount(); i++) {
            const auto* pkButton = NiDynamicCast<KtWinBut>(pkPopup->GetItem(i));
            EXPECT_NE(pkButton, nullptr);
            if (pkButton != nullptr) {
                kEntries.emplace_back(pkButton->GetCommandId(), pkButton->GetCommandParam());
            }
        }
        return kEntries;
    };

    // Without the wing the list stays empty and hidden.
    Game().OpenGoddessWingList();
    EXPECT_EQ(pkPopup->GetItemCount(), 0u);
    EXPECT_FALSE(IsListed(pkPopup));

    // Commands count up from 226 by position and the parameter is the stored map id. An empty
    // position (0xFFFF) keeps its place, so the third is still 228. With seven stored positions
    // the list ends at 230, the fifth.
    const struct {
        const char* m_pcWhat;
        std::vector<std::uint16_t> m_kMaps;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> m_kEntries;
    } akCases[] = {
        {"three, the second empty", {21, 0xFFFF, 22}, {{226, 21}, {227, 0xFFFF}, {228, 22}}},
        {"at most five of seven",
         {21, 22, 21, 22, 21, 22, 21},
         {{226, 21}, {227, 22}, {228, 21}, {229, 22}, {230, 21}}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        ItemRecord kRecord;
        kRecord.m_usItemId = kWingId;
        // The first data byte is the number of positions, and each position takes ten bytes with
        // its map id in front, low byte first. The second position's id is therefore at bytes 11
        // and 12, and map 21 is stored as 15 00.
        kRecord.m_aucData[0] = static_cast<std::uint8_t>(kCase.m_kMaps.size());
        for (std::size_t i = 0; i < kCase.m_kMaps.size(); i++) {
            kRecord.m_aucData[1 + 10 * i] = static_cast<std::uint8_t>(kCase.m_kMaps[i] & 0xFF);
            kRecord.m_aucData[2 + 10 * i] = static_cast<std::uint8_t>(kCase.m_kMaps[i] >> 8);
        }
        NiRefPtr<Item> spWing = Item::CreateFromRecord(kRecord);
        ASSERT_NE(spWing, nullptr);
        spWing->DecRefCount(); // the factory's reference
        g_kInventory.SetBagItem(spWing, 3);
        Game().OpenGoddessWingList();
        EXPECT_EQ(Entries(), kCase.m_kEntries);
        EXPECT_TRUE(IsListed(pkPopup));
        // The bag is emptied so that the next case finds its own wing and not this one.
        g_kInventory.ClearBag();
    }

    // A wing without stored positions empties and hides the list.
    ItemRecord kEmpty;
    kEmpty.m_usItemId = kWingId;
    NiRefPtr<Item> spEmpty = Item::CreateFromRecord(kEmpty);
    ASSERT_NE(spEmpty, nullptr);
    spEmpty->DecRefCount();
    g_kInventory.SetBagItem(spEmpty, 3);
    // The popup still holds the five entries of the last case and is listed, so this call has to
    // clear and hide it; it is not empty to begin with.
    Game().OpenGoddessWingList();
    EXPECT_EQ(pkPopup->GetItemCount(), 0u);
    EXPECT_FALSE(IsListed(pkPopup));
    g_kInventory.ClearBag();
    // The pointer is dropped before the item table goes. The index is then built again without the
    // table, so that it no longer refers to the released rows.
    spEmpty = nullptr;
    ItemInfoHolder::ReleaseInstance();
    BuildItemNameIndex();
    MapInfoHolder::ReleaseInstance();
    SetSkillWinHooks(pkHooksBefore);
}

} // namespace
