// The slots that show cooldowns: a registered slot gets a real sweep when a cooldown starts
// for its id, and the sweep ends on the frame clock.

#include "client/windows/status/CooldownSlotList.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/ui/KtWinSlotBut.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/TestWindows.h"
#include "client/windows/status/CooldownOverlay.h"
#include "client/windows/status/ItemWinHooks.h"

namespace {

// Installs the program's item window hooks around each test, so that a slot's StartCooldown yields
// a CooldownOverlay; with none installed, CreateCooldownOverlay returns null.
class CooldownSlotListTest : public testwindows::WinTest {
protected:
    void SetUp() override {
        testwindows::WinTest::SetUp();
        // The cooldown list is static and outlives a test, so entries left by an earlier one would
        // upset the size and order checks below.
        KtWinSlotBut::ClearCooldownList();
        SetItemWinHooks(&ItemWinHooks::Instance());
        m_pkBar = Top(0, 0, 200, 40);
        ASSERT_NE(m_pkBar, nullptr);
    }
    void TearDown() override {
        SetItemWinHooks(nullptr);
        testwindows::WinTest::TearDown();
        KtWinSlotBut::ClearCooldownList();
    }

    KtWin* m_pkBar = nullptr;
};

} // namespace

TEST_F(CooldownSlotListTest, RegisteredShownSlotsOfTheIdRunARealSweepUntilItEnds) {
    KtWinSlotBut* pkSeven = KtWinSlotBut::CreateSlotBut(0, 0, 32, 32, m_pkBar);
    KtWinSlotBut* pkOther = KtWinSlotBut::CreateSlotBut(40, 0, 32, 32, m_pkBar);
    KtWinSlotBut* pkUnlisted = KtWinSlotBut::CreateSlotBut(80, 0, 32, 32, m_pkBar);
    ASSERT_NE(pkSeven, nullptr);
    ASSERT_NE(pkOther, nullptr);
    ASSERT_NE(pkUnlisted, nullptr);
    pkSeven->SetCooldownId(7);
    pkOther->SetCooldownId(8);
    // Shares id 7 with pkSeven but is never registered, so a matching id alone can be told apart
    // from being on the list.
    pkUnlisted->SetCooldownId(7);

    // A null slot is ignored and adds no entry.
    AddCooldownSlot(nullptr);
    EXPECT_TRUE(KtWinSlotBut::GetCooldownList().empty());
    AddCooldownSlot(pkSeven);
    AddCooldownSlot(pkOther);
    ASSERT_EQ(KtWinSlotBut::GetCooldownList().size(), 2u);
    EXPECT_EQ(KtWinSlotBut::GetCooldownList()[0], pkSeven);
    EXPECT_EQ(KtWinSlotBut::GetCooldownList()[1], pkOther);

    // Now 100, duration 3, 1 second already elapsed: the sweep counts as started at 100 - 1 = 99
    // and ends at 99 + 3 = 102.
    KtWinSlotBut::StartCooldownFor(7, 100.0f, 3.0f, 1.0f);
    EXPECT_TRUE(pkSeven->IsCoolingDown());
    EXPECT_FALSE(pkOther->IsCoolingDown());
    EXPECT_FALSE(pkUnlisted->IsCoolingDown()) << "only registered slots";
    CooldownOverlay* pkSweep = dynamic_cast<CooldownOverlay*>(pkSeven->GetCooldownSweep());
    ASSERT_NE(pkSweep, nullptr) << "the installed hooks made the sweep";
    EXPECT_EQ(pkSweep->GetParent(), pkSeven);
    EXPECT_FLOAT_EQ(pkSweep->GetStartTime(), 99.0f);

    // The sweep shows from its first update.
    m_pkBar->UpdateTree(101.5f);
    EXPECT_TRUE(pkSeven->IsCoolingDown());
    EXPECT_TRUE(pkSweep->IsShow());
    // Exactly the full duration has passed, 102 - 99 = 3, and that already ends the sweep; at
    // 101.5 only 2.5 seconds had.
    m_pkBar->UpdateTree(102.0f);
    EXPECT_FALSE(pkSeven->IsCoolingDown()) << "started at 99 for 3 seconds";
    EXPECT_FALSE(pkSweep->IsShow());
}
