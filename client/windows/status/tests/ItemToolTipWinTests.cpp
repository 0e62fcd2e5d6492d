// The shared item tooltip: made once, holding the item it shows with a reference, and gone
// with the window; reached by the window library through the installed hooks.

#include "client/windows/status/ItemToolTipWin.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "client/services/CountedItem.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/TestWindows.h"
#include "client/windows/status/ItemWinHooks.h"

namespace {

// An item that counts its deletions.
class TestItem : public CountedItem {
public:
    explicit TestItem(int& riDeleted) : m_riDeleted(riDeleted) {}
    ~TestItem() override { m_riDeleted++; }
    std::uint16_t GetItemId() const override { return 12; }
    std::uint32_t GetCount() const override { return 1; }
    std::uint32_t GetMaxStack() const override { return 1; }

private:
    int& m_riDeleted;
};

class ItemToolTipWinTest : public testwindows::WinTest {
protected:
    void TearDown() override {
        ItemToolTipWin::DestroyInstance();
        SetItemWinHooks(nullptr);
        testwindows::WinTest::TearDown();
    }
};

} // namespace

TEST_F(ItemToolTipWinTest, TheSharedTooltipHoldsItsItemWithAReference) {
    EXPECT_EQ(ItemToolTipWin::GetInstance(), nullptr);
    ItemToolTipWin* pkToolTip = ItemToolTipWin::CreateInstance();
    ASSERT_NE(pkToolTip, nullptr);
    EXPECT_EQ(ItemToolTipWin::CreateInstance(), pkToolTip) << "one instance";
    EXPECT_EQ(ItemToolTipWin::GetInstance(), pkToolTip);
    EXPECT_TRUE(KtWindowManager::GetInstance().IsWindowAlive(pkToolTip));
    EXPECT_FALSE(pkToolTip->IsShow());
    EXPECT_EQ(pkToolTip->GetItem(), nullptr);

    int iDeleted = 0;
    CountedItem* pkHeld = nullptr;
    AssignCountedItem(pkHeld, new TestItem(iDeleted));
    pkToolTip->SetItem(pkHeld);
    EXPECT_EQ(pkToolTip->GetItem(), pkHeld);
    EXPECT_EQ(pkHeld->GetRefCount(), 2u);
    pkToolTip->SetItem(pkHeld);
    EXPECT_EQ(pkHeld->GetRefCount(), 2u) << "the same item again changes nothing";

    // The tooltip keeps the item alive after its owner let go.
    CountedItem* pkShown = pkHeld;
    ReleaseCountedItem(pkHeld);
    EXPECT_EQ(iDeleted, 0);
    EXPECT_EQ(pkShown->GetRefCount(), 1u);
    pkToolTip->SetItem(nullptr);
    EXPECT_EQ(iDeleted, 1);
    EXPECT_EQ(pkToolTip->GetItem(), nullptr);

    // Destroying the instance releases the item it shows.
    pkToolTip->SetItem(new TestItem(iDeleted));
    ItemToolTipWin::DestroyInstance();
    EXPECT_EQ(iDeleted, 2);
    EXPECT_EQ(ItemToolTipWin::GetInstance(), nullptr);
    ItemToolTipWin::DestroyInstance();
}

TEST_F(ItemToolTipWinTest, AnInstanceTheWindowManagerDestroysIsForgotten) {
    ItemToolTipWin* pkToolTip = ItemToolTipWin::CreateInstance();
    ASSERT_NE(pkToolTip, nullptr);
    int iDeleted = 0;
    pkToolTip->SetItem(new TestItem(iDeleted));
    KtWindowManager::GetInstance().DestroyWindow(pkToolTip);
    EXPECT_EQ(iDeleted, 1);
    EXPECT_EQ(ItemToolTipWin::GetInstance(), nullptr);
    ASSERT_NE(ItemToolTipWin::CreateInstance(), nullptr) << "a new one can be made";
}

TEST_F(ItemToolTipWinTest, TheHooksReachTheInstanceWhileItExists) {
    SetItemWinHooks(&ItemWinHooks::Instance());
    KtItemWinHooks& kHooks = GetItemWinHooks();
    int iDeleted = 0;
    EXPECT_EQ(kHooks.GetItemToolTipWin(), nullptr);
    CountedItem* pkHeld = nullptr;
    AssignCountedItem(pkHeld, new TestItem(iDeleted));
    kHooks.SetToolTipItem(pkHeld);
    EXPECT_EQ(pkHeld->GetRefCount(), 1u) << "nothing holds it without a tooltip";

    ItemToolTipWin* pkToolTip = ItemToolTipWin::CreateInstance();
    ASSERT_NE(pkToolTip, nullptr);
    EXPECT_EQ(kHooks.GetItemToolTipWin(), pkToolTip);
    kHooks.SetToolTipItem(pkHeld);
    EXPECT_EQ(pkToolTip->GetItem(), pkHeld);
    kHooks.SetToolTipItem(nullptr);
    EXPECT_EQ(pkToolTip->GetItem(), nullptr);
    ReleaseCountedItem(pkHeld);
    EXPECT_EQ(iDeleted, 1);
}
