// The in-game window set on the sample data: the windows made in their steps' order with their
// first shown states, the lists and globals filled, the positions kept and every window gone
// again on leaving, the shared tooltips made again on the next entering, the loading picture's
// redraws, and the accessors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/characters/ItemRepairWin.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GameRequestTestSupport.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "client/services/WindowPositionList.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/SpeechBubbleWin.h"
#include "client/windows/social/FriendAddWin.h"
#include "client/windows/status/ActionWin.h"
#include "client/windows/status/BasicInfoTipWin.h"
#include "client/windows/status/CalculatorWin.h"
#include "client/windows/status/CastingBarWin.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/ChargedItemWin.h"
#include "client/windows/status/InvWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "client/windows/status/LotInputWin.h"
#include "client/windows/status/MultiLineTextWin.h"
#include "client/windows/status/StatDetailWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/StatusbuffWin.h"
#include "client/windows/travel/PopupListWin.h"
#include "client/world/tests/MapViewTestTable.h"

namespace {

using gamewindowstest::GameWindowsTest;

// Fixture for the tests on the whole window set. Its helpers ask the game and the window manager
// afresh on each call and keep no window of their own, so a test can call TheSet before and after
// leaving and compare the two answers.
class GameWindowsSetTest : public GameWindowsTest {
protected:
    // TheSet
    //   The windows of the set that exist, in the order of their creation steps.
    std::vector<KtWin*> TheSet() {
        // The stat detail window is reached through the character info window, so that pointer is
        // tested first. Without the test, TheSet could not be called after DestroyGameWindows,
        // when the accessors return null and a list of nulls is the expected answer.
        GameFrameWork& rkGame = Game();
        CharInfoWin* pkCharInfo = rkGame.GetCharInfoWin();
        // The order here is part of the checks: the first test expects the registration index to
        // rise from entry to entry and takes entries 0 and 1 as the two tooltips. A window added
        // to the set belongs at the place of its creation step.
        return {GetMultiLineTextWin(),
                ItemToolTipWin::GetInstance(),
                pkCharInfo,
                pkCharInfo != nullptr ? pkCharInfo->GetStatDetailWin() : nullptr,
                rkGame.GetInventoryWindow(),
                rkGame.GetStatusbuffWin(0),
                rkGame.GetStatusbuffWin(1),
                rkGame.GetStatusbuffWin(2),
                rkGame.GetLotInputWin(),
                rkGame.GetStackInputWin(),
                rkGame.GetSpeechBubbleWin(),
                rkGame.GetActionWin(),
                rkGame.GetFriendAddWin(),
                rkGame.GetCalculatorWin(),
                rkGame.GetChargedItemWin(),
                rkGame.GetPopupListWin(),
                rkGame.GetCastingBarWin(),
                rkGame.GetBasicInfoTipWin(),
                rkGame.GetItemRepairWin()};
    }

    static bool IsListedShown(const KtWin* pkWin) {
        // Being in the manager's shown list is not the same as being visible. A tooltip at rest is
        // in the list while its IsShow is false, so the tests check the two separately.
        const std::vector<KtWin*>& kShown = Manager().GetShownWindows();
        return std::find(kShown.begin(), kShown.end(), pkWin) != kShown.end();
    }

    static std::size_t RegisteredIndex(const KtWin* pkWin) {
        // Gives the number of registered windows when pkWin is not among them, so a caller has to
        // compare the result with that size before using it as a position.
        const std::vector<NiRefPtr<KtWin>>& kRegistered = Manager().GetRegisteredWindows();
        for (std::size_t i = 0; i < kRegistered.size(); i++) {
            if (kRegistered[i] == pkWin) {
                return i;
            }
        }
        return kRegistered.size();
    }
};

TEST_F(GameWindowsSetTest, TheWindowsAreMadeInTheirStepsOrderAndStartInTheirStates) {
    ASSERT_TRUE(Game().CreateGameWindows());
    const std::vector<KtWin*> kSet = TheSet();
    std::size_t uiPrevious = 0;
    for (std::size_t i = 0; i < kSet.size(); i++) {
        SCOPED_TRACE(i);
        ASSERT_NE(kSet[i], nullptr) << "every window of the sample data is made";
        const std::size_t uiIndex = RegisteredIndex(kSet[i]);
        ASSERT_LT(uiIndex, Manager().GetRegisteredWindows().size());
        // The first window has no predecessor and may itself be registered at index 0, where a
        // comparison with the starting value 0 would fail. From the second on the index only has
        // to be greater, so other windows may be registered in between.
        if (i > 0) {
            EXPECT_GT(uiIndex, uiPrevious) << "registered after the window of the step before";
        }
        uiPrevious = uiIndex;
    }

    // Shown: the buff bars and the casting bar. The tooltips wait in the shown list, invisible
    // and without input; every other window is not shown.
    std::vector<KtWin*> kShown = {Game().GetStatusbuffWin(0), Game().GetStatusbuffWin(1),
                                  Game().GetStatusbuffWin(2), Game().GetCastingBarWin()};
    // These are the first two entries of TheSet, the text tooltip and the item tooltip.
    const std::vector<KtWin*> kToolTips = {kSet[0], kSet[1]};
    // Each window falls into one of three groups. Entry 5, the first buff bar, must be listed and
    // visible; entry 0, the text tooltip, listed but invisible and disabled; entry 2, the
    // character info window, not listed. The basic info tip belongs to the last group only while
    // the beginner tip option is 0.
    for (KtWin* pkWin : kSet) {
        const bool bShown = std::find(kShown.begin(), kShown.end(), pkWin) != kShown.end();
        const bool bToolTip =
            std::find(kToolTips.begin(), kToolTips.end(), pkWin) != kToolTips.end();
        SCOPED_TRACE(pkWin->GetName() != nullptr ? pkWin->GetName() : "(no name)");
        if (bShown) {
            EXPECT_TRUE(IsListedShown(pkWin));
            EXPECT_TRUE(pkWin->IsShow());
        } else if (bToolTip) {
            EXPECT_TRUE(IsListedShown(pkWin));
            EXPECT_FALSE(pkWin->IsShow());
            EXPECT_FALSE(pkWin->IsEnable());
        } else {
            EXPECT_FALSE(IsListedShown(pkWin));
        }
    }

    // The lists hold the members that exist, the globals the set's windows.
    EXPECT_EQ(Game().GetHudWinList(),
              (std::vector<KtWin*>{Game().GetStatusbuffWin(0), Game().GetStatusbuffWin(1),
                                   Game().GetStatusbuffWin(2)}));
    EXPECT_TRUE(Game().GetNpcWinList().empty());
    // After creation the play guide state has 87 entries, each of them -1.
    EXPECT_EQ(Game().GetPlayGuideState(), std::vector<std::int32_t>(87, -1));
    EXPECT_EQ(GetInventoryWin(), Game().GetInventoryWindow());
    // This hooks object is made after the windows and is told nothing about them, yet it must
    // answer with the set's dialog. That shows the default finds the dialog through shared state
    // and not through a member set by the caller.
    StatusWinHooks kDefaults;
    EXPECT_EQ(kDefaults.GetNumberDialog(), Game().GetLotInputWin());
    EXPECT_EQ(ItemRepairWin::GetGlobal(), Game().GetItemRepairWin());
    ASSERT_NE(Game().GetStatusbuffWin(2), nullptr);
    EXPECT_EQ(Game().GetStatusbuffWin(2)->GetKind(), StatusbuffWin::kChargedKind);
    // The buff bars have indices 0 to 2; the first index past them must give null.
    EXPECT_EQ(Game().GetStatusbuffWin(3), nullptr);
}

TEST_F(GameWindowsSetTest, TheBeginnerTipsAreShownWithTheirOptionAndASecondSetReplacesTheFirst) {
    // The option is set before the windows are made, because creation decides whether the tip is
    // shown. Option 0 runs first and expects the tip unlisted, option 1 then expects it listed.
    for (const std::uint8_t ucOption : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(static_cast<int>(ucOption));
        Game().SetBeginnerTipOption(ucOption);
        // The second time round the set made first is still there: it goes before the new one.
        ASSERT_TRUE(Game().CreateGameWindows());
        ASSERT_NE(Game().GetBasicInfoTipWin(), nullptr);
        EXPECT_EQ(IsListedShown(Game().GetBasicInfoTipWin()), ucOption != 0);
        // Counts the inventory windows by type among all registered ones. A count of 2 in the
        // second pass would mean that the first set was still registered beside the new one.
        std::size_t uiInventories = 0;
        for (const NiRefPtr<KtWin>& rspWin : Manager().GetRegisteredWindows()) {
            if (NiDynamicCast<InventoryWin>(rspWin) != nullptr) {
                uiInventories++;
            }
        }
        EXPECT_EQ(uiInventories, 1u);
    }
    Game().SetBeginnerTipOption(0);
}

TEST_F(GameWindowsSetTest, LeavingKeepsTheMovablePlacesAndLeavesNoWindowOfTheSet) {
    ASSERT_TRUE(Game().CreateGameWindows());
    const std::vector<KtWin*> kSet = TheSet();
    // The window pointer serves only until the set is destroyed. The name and the coordinates are
    // kept beside it because the stored entries are looked up and compared after that.
    struct Moved {
        KtWin* m_pkWin;
        const char* m_pcName;
        std::int32_t m_iX;
        std::int32_t m_iY;
    };
    // The four places differ, so an entry stored under the wrong name is noticed. On 1024 x 768
    // they come to the fractions 0.25, 0.5, 0.125 and 0.75, the same for left and top.
    const Moved akMoved[] = {{Game().GetCharInfoWin(), CharInfoWin::kWindowName, 256, 192},
                             {Game().GetInventoryWindow(), InventoryWin::kWindowName, 512, 384},
                             {Game().GetActionWin(), ActionWin::kWindowName, 128, 96},
                             {Game().GetFriendAddWin(), "FriendAddWin", 768, 576}};
    for (const Moved& kMoved : akMoved) {
        ASSERT_NE(kMoved.m_pkWin, nullptr);
        kMoved.m_pkWin->SetPosition(kMoved.m_iX, kMoved.m_iY);
    }
    // Windows that keep no place: nothing of theirs is stored.
    Game().GetCalculatorWin()->SetPosition(10, 10);

    // From here on the pointers in kSet and akMoved belong to windows that are gone. They may be
    // handed to IsWindowAlive as addresses but must not be dereferenced.
    Game().DestroyGameWindows();
    for (std::size_t i = 0; i < kSet.size(); i++) {
        EXPECT_FALSE(Manager().IsWindowAlive(kSet[i])) << i;
    }
    EXPECT_TRUE(Manager().GetShownWindows().empty());
    WindowPositionList& kPositions = GetWindowPositionList();
    // The count can be exact because SetUp empties the position list, so the entries found here
    // come from this leaving alone.
    EXPECT_EQ(kPositions.GetCount(), 4u);
    for (const Moved& kMoved : akMoved) {
        SCOPED_TRACE(kMoved.m_pcName);
        // The entry of the name, found through a window of that name.
        NiRefPtr<KtWin> spProbe = new KtWin;
        // Find takes a window and goes by its name, and the window that was moved no longer
        // exists, so a bare window is given the same name to ask with.
        spProbe->SetName(kMoved.m_pcName);
        const WindowPosition* pkEntry = kPositions.Find(spProbe);
        ASSERT_NE(pkEntry, nullptr);
        // Places are stored as fractions of the screen, not in pixels: the character info window
        // at 256, 192 gives 256 / 1024 = 0.25 and 192 / 768 = 0.25.
        EXPECT_FLOAT_EQ(pkEntry->m_fLeft, static_cast<float>(kMoved.m_iX) / 1024.0f);
        EXPECT_FLOAT_EQ(pkEntry->m_fTop, static_cast<float>(kMoved.m_iY) / 768.0f);
    }

    // Every field and global of the set is cleared.
    for (KtWin* pkWin : TheSet()) {
        EXPECT_EQ(pkWin, nullptr);
    }
    EXPECT_EQ(GetInventoryWin(), nullptr);
    StatusWinHooks kDefaults;
    EXPECT_EQ(kDefaults.GetNumberDialog(), nullptr);
    EXPECT_EQ(ItemRepairWin::GetGlobal(), nullptr);
    EXPECT_TRUE(Game().GetHudWinList().empty());

    // A second leaving has nothing left to do.
    Game().DestroyGameWindows();
    // The second call neither adds entries nor drops the ones stored by the first.
    EXPECT_EQ(kPositions.GetCount(), 4u);
}

TEST_F(GameWindowsSetTest, TheWindowSetHoldsEveryWindowOfTheSetAndNoneAfterLeaving) {
    ASSERT_TRUE(Game().CreateGameWindows());
    // The set is rebuilt once the windows exist, so that it is filled from their current pointers.
    Game().RebuildWindowSet();
    const std::set<KtWin*>& kWindowSet = Game().GetWindowSet();
    for (KtWin* pkWin : std::vector<KtWin*>{Game().GetInventoryWindow(), Game().GetStatusbuffWin(2),
                                            Game().GetActionWin(), Game().GetCastingBarWin(),
                                            Game().GetCalculatorWin(), Game().GetFriendAddWin()}) {
        ASSERT_NE(pkWin, nullptr);
        EXPECT_EQ(kWindowSet.count(pkWin), 1u);
    }
    // However many fields are null, a std::set holds null just once, so the count is 1 and not the
    // number of empty fields.
    EXPECT_EQ(kWindowSet.count(nullptr), 1u) << "the fields of windows still to come";
    EXPECT_EQ(kWindowSet.count(GetMultiLineTextWin()), 0u) << "the shared tooltips are not";
    Game().DestroyGameWindows();
    // Nothing rebuilds the set between leaving and this check, so DestroyGameWindows itself has to
    // empty it. Otherwise it would still hold pointers to destroyed windows.
    EXPECT_TRUE(Game().GetWindowSet().empty());
}

TEST_F(GameWindowsSetTest, EnteringAgainRemakesTheClearedTooltipsAndKeepsOneStillSet) {
    ASSERT_TRUE(Game().CreateGameWindows());
    KtWin* pkFirstText = GetMultiLineTextWin();
    ASSERT_NE(pkFirstText, nullptr);
    Game().DestroyGameWindows();
    // Both shared pointers have to be null after leaving, because a tooltip that is still set is
    // kept on the next entering instead of being made again.
    EXPECT_EQ(GetMultiLineTextWin(), nullptr);
    EXPECT_EQ(ItemToolTipWin::GetInstance(), nullptr);

    // Another screen made the text tooltip meanwhile: it is kept, the item tooltip remade.
    MultiLineTextWin* pkOthers = MultiLineTextWin::CreateSharedInstance();
    ASSERT_NE(pkOthers, nullptr);
    // Now the text tooltip is set and the item tooltip is not, so this one call goes through both
    // cases, keeping the first and making the second.
    ASSERT_TRUE(Game().CreateGameWindows());
    EXPECT_EQ(GetMultiLineTextWin(), pkOthers);
    ItemToolTipWin* pkItemTip = ItemToolTipWin::GetInstance();
    ASSERT_NE(pkItemTip, nullptr);
    EXPECT_TRUE(IsListedShown(pkItemTip));
    EXPECT_FALSE(pkItemTip->IsShow());
    EXPECT_FALSE(pkItemTip->IsEnable());

    // Leaving destroys the tooltip it made and leaves the other screen's.
    Game().DestroyGameWindows();
    // The game destroys only the tooltip it made itself. The text tooltip came from elsewhere, so
    // both its shared pointer and its window must outlast the leaving.
    EXPECT_EQ(ItemToolTipWin::GetInstance(), nullptr);
    EXPECT_FALSE(Manager().IsWindowAlive(pkItemTip));
    EXPECT_EQ(GetMultiLineTextWin(), pkOthers);
    EXPECT_TRUE(Manager().IsWindowAlive(pkOthers));
    // The test made this tooltip, so the test has to destroy it.
    MultiLineTextWin::DestroySharedInstance(pkOthers);
}

TEST_F(GameWindowsSetTest, TheLoadingPictureIsRedrawnAtItsFourSteps) {
    // The player's map name and the map table's row both say "Field02". They are set up before
    // CreateGameWindows because the loading picture is redrawn during that call.
    PlayerData::Get().SetMapName(Name12("Field02"));
    ASSERT_TRUE(LoadMapViewOf(m_kData->Folder(), {{2, "Field02", "", 0, "Meadow"}}));
    ASSERT_TRUE(Game().CreateGameWindows());
    // The whole list is compared, so a redraw that is left out, repeated or out of order fails the
    // test.
    EXPECT_EQ(Game().GetDrawnLoadingPercents(), (std::vector<std::int32_t>{12, 30, 37, 48}));
    Game().DestroyGameWindows();
    // The map table and the player data are shared between tests, so both are put back here.
    MapViewInfoHolder::ReleaseInstance();
    PlayerData::Get().SetMapName(Name12());
}

TEST_F(GameWindowsSetTest, TheAccessorsActOnTheirWindowsAndOnNothingWithout) {
    // Without the windows every accessor does nothing.
    Game().ShowActionWin();
    Game().HideActionWin();
    Game().HideInventoryWin();
    Game().MoveItemToFreeBagSlot(3);
    Game().SetInventoryLocked(true);
    Game().OpenLotInput(nullptr, 1, 2, "x", 3);
    Game().RaiseFriendAddWin();
    Game().HideFriendAddWin();
    // The calls above must return without a window to act on, and none of them may make or show
    // one.
    EXPECT_TRUE(Manager().GetShownWindows().empty());

    ASSERT_TRUE(Game().CreateGameWindows());
    KtWin* pkAction = Game().GetActionWin();
    KtWin* pkFriendAdd = Game().GetFriendAddWin();
    Game().ShowActionWin();
    EXPECT_TRUE(IsListedShown(pkAction));
    Manager().ShowWindow(pkFriendAdd);
    // The action window is put in front first. Otherwise the friend window, shown last, could
    // already be on top, and the check would pass even if RaiseFriendAddWin did nothing.
    Manager().BringToFront(pkAction);
    Game().RaiseFriendAddWin();
    EXPECT_EQ(Manager().GetTopWindow(), pkFriendAdd);
    Game().HideFriendAddWin();
    EXPECT_FALSE(IsListedShown(pkFriendAdd));
    Game().HideActionWin();
    EXPECT_FALSE(IsListedShown(pkAction));

    InventoryWin* pkInventory = Game().GetInventoryWindow();
    Manager().ShowWindow(pkInventory);
    Game().HideInventoryWin();
    EXPECT_FALSE(IsListedShown(pkInventory));
    // Locking comes first and unlocking second, so the second pass proves that the grey is taken
    // off again.
    for (const bool bLocked : {true, false}) {
        Game().SetInventoryLocked(bLocked);
        for (const std::uint32_t uiSlot : {0u, 143u}) {
            ASSERT_NE(pkInventory->GetSlotButton(uiSlot), nullptr);
            EXPECT_EQ(pkInventory->GetSlotButton(uiSlot)->IsGreyed(), bLocked) << uiSlot;
        }
    }

    LotInputWin* pkDialog = Game().GetLotInputWin();
    // The numbers 7, 20 and 5 all differ, so two swapped arguments would show up in the checks
    // below.
    Game().OpenLotInput(pkAction, 7, 20, "How many?", 5);
    EXPECT_TRUE(IsListedShown(pkDialog));
    EXPECT_EQ(pkDialog->GetTarget(), pkAction);
    EXPECT_EQ(pkDialog->GetCommand(), 7u);
    EXPECT_EQ(pkDialog->GetMaximum(), 20u);
    EXPECT_EQ(pkDialog->GetModeFlag(), 5u);
    ASSERT_NE(pkDialog->GetPromptLine(0), nullptr);
    EXPECT_STREQ(pkDialog->GetPromptLine(0)->GetText(), "How many?");
}

// The move to the first free bag slot on the capturing connections: the empty bag's first slot
// is free; a player keeping a store, and a page slot no request byte carries, move nothing.
class GameWindowsMoveTest : public GameWindowsSetTest {
protected:
    void SetUp() override {
        // The base fixture is set up first; then the connections are shut down, so that each test
        // starts without one from before.
        GameWindowsSetTest::SetUp();
        KtNetManager::GetInstance().Shutdown();
        m_pkPlayerBefore = g_PKMAINCHAR;
        // The global now points into this fixture, so TearDown must put the old pointer back
        // before the fixture is destroyed.
        g_PKMAINCHAR = &m_kPlayer;
    }
    void TearDown() override {
        g_PKMAINCHAR = m_pkPlayerBefore;
        KtNetManager::GetInstance().Shutdown();
        GameWindowsSetTest::TearDown();
    }

    net_test::SocketLayer m_kSocketLayer;
    MainChar m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
};

TEST_F(GameWindowsMoveTest, AnItemMovesToTheFirstFreeBagSlotUnlessThePlayerKeepsAStore) {
    using net_test::Payload;
    struct Case {
        std::uint8_t m_ucState;
        std::vector<net_test::Bytes> m_kExpected;
    };
    // The expected body is the item's page slot 3, then the bag's first free slot 0. The empty
    // list means that nothing may be sent.
    const Case akCases[] = {{Char::kStateStanding, {Payload(12, 18, {0x03, 0x00})}},
                            {Char::kHouseStateStore, {}}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(static_cast<int>(kCase.m_ucState));
        m_kPlayer.SetState(kCase.m_ucState);
        // The windows are made on the game that RunOnPeers passes in, not on the fixture's own
        // Game().
        game_request_test::RunOnPeers(kCase.m_kExpected, {}, [](GameFrameWork& rkGame) {
            ASSERT_TRUE(rkGame.CreateGameWindows());
            // Slot 256 does not fit in a byte; cut to one it would become 0 and send a second
            // message. Since only slot 3's message is expected, this call must send nothing.
            rkGame.MoveItemToFreeBagSlot(256);
            rkGame.MoveItemToFreeBagSlot(3);
        });
    }
}

} // namespace
