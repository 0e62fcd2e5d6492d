// Dragging items in the inventory end to end: the whole client against the loopback test
// server, whose first character owns three hair coupons in bag slot 0 and a card book in slot
// 1. In the game the inventory window is opened; a click picks the coupons up and a click on
// the empty slot 5 moves them there (12/11); a click picks the card book up and a click on the
// world, outside every window, drops it at the player's feet (12/7).

#include <gtest/gtest.h>

#include <cstdint>

#include "client/characters/Inventory.h"
#include "client/shell/app/tests/RoadEndToEndTestSupport.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/InvWin.h"
#include "client/windows/status/InventoryWin.h"

namespace {

class InventoryRoadTest : public RoadEndToEndTest {
protected:
    void TearDown() override {
        g_kInventory.ClearAll();
        RoadEndToEndTest::TearDown();
    }

    // ReachGameWithItems
    //   ReachGame, until the zone's item list is in the bag.
    void ReachGameWithItems() {
        ReachGame();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(RunUntil([] { return g_kInventory.GetBagItem(1) != nullptr; }));
    }

    // ClickSlot
    //   A click on the middle of the bag slot's button.
    void ClickSlot(InventoryWin& rkInventory, std::uint32_t uiSlot) {
        InvWin* pkSlot = rkInventory.GetSlotButton(uiSlot);
        ASSERT_NE(pkSlot, nullptr);
        KtWinRect kRect;
        pkSlot->GetScreenRect(kRect);
        ClickAt((kRect.m_iLeft + kRect.m_iRight) / 2, (kRect.m_iTop + kRect.m_iBottom) / 2);
    }
};

TEST_F(InventoryRoadTest, EndToEndABagItemMovesToAnotherSlotAndAnotherDropsOnTheWorld) {
    ReachGameWithItems();
    if (HasFatalFailure()) {
        return;
    }
    InventoryWin* pkInventory = GetInventoryWin();
    ASSERT_NE(pkInventory, nullptr) << "the game framework made the inventory";
    ASSERT_TRUE(KtWindowManager::GetInstance().ShowWindow(pkInventory));
    RunUntil([] { return false; }, 3);

    // The coupons onto the empty slot 5.
    ClickSlot(*pkInventory, 0);
    ASSERT_TRUE(RunUntil([] { return g_pkDragObject != nullptr; }, 10)) << "the pick-up";
    ClickSlot(*pkInventory, 5);
    ASSERT_TRUE(RunUntilServerLine("zone0 < 12/11 4"));
    EXPECT_EQ(g_pkDragObject, nullptr);

    // The card book onto the world, left of the inventory window.
    ClickSlot(*pkInventory, 1);
    ASSERT_TRUE(RunUntil([] { return g_pkDragObject != nullptr; }, 10)) << "the pick-up";
    KtWinRect kWindow;
    pkInventory->GetScreenRect(kWindow);
    ASSERT_GT(kWindow.m_iLeft, 40) << "room for the world left of the window";
    ClickAt(kWindow.m_iLeft / 2, (kWindow.m_iTop + kWindow.m_iBottom) / 2);
    ASSERT_TRUE(RunUntilServerLine("zone0 < 12/7 14"));
    EXPECT_EQ(g_pkDragObject, nullptr);
}

} // namespace
