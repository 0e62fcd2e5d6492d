// The cooldown sweep: its run on the frame clock, showing with its slot, stopping, and the
// tick step that takes a skill's cooldown entry out when the count runs out.

#include "client/windows/status/CooldownOverlay.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/TestWindows.h"
#include "client/windows/status/ItemWinHooks.h"
#include "client/windows/travel/SkillList.h"
#include "client/windows/travel/SkillWinHooks.h"

namespace {

class CooldownOverlayTest : public testwindows::WinTest {
protected:
    void SetUp() override {
        testwindows::WinTest::SetUp();
        SkillList::GetInstance().ClearAll();
        // The program's skill windows answer the sweep's tick step, as at start-up.
        SetSkillWinHooks(&SkillWinHooks::Instance());
        m_pkSlot = Top(100, 100, 32, 32);
        ASSERT_NE(m_pkSlot, nullptr);
    }
    void TearDown() override {
        testwindows::WinTest::TearDown();
        SetSkillWinHooks(nullptr);
        SkillList::GetInstance().ClearAll();
    }

    KtWin* m_pkSlot = nullptr;
};

// Start (now, duration, elapsed), then the window update at a frame time.
struct RunCase {
    float m_fNow;
    float m_fDuration;
    float m_fElapsed;
    bool m_bRunningAtStart; // right after Start, which follows the time now at once
    float m_fFrameTime;
    bool m_bRunningAfter;
};

} // namespace

TEST_F(CooldownOverlayTest, ASweepRunsUntilItsDurationHasPassedOnTheFrameClock) {
    const RunCase akCases[] = {
        {10.0f, 5.0f, 2.0f, true, 12.75f, true}, // starts at 8, ends at 13
        {10.0f, 5.0f, 2.0f, true, 13.0f, false},
        {10.0f, 5.0f, 2.0f, true, 20.0f, false},
        {10.0f, 5.0f, 0.0f, true, 14.5f, true},
        {10.0f, 5.0f, 5.0f, false, 10.0f, false}, // already over when it starts
        {10.0f, 0.0f, 0.0f, false, 10.0f, false},
    };
    for (const RunCase& kCase : akCases) {
        CooldownOverlay* pkSweep = CreateCooldownOverlay(0, 0, m_pkSlot);
        ASSERT_NE(pkSweep, nullptr);
        EXPECT_EQ(pkSweep->GetParent(), m_pkSlot);
        EXPECT_EQ(pkSweep->GetWidth(), 32u);
        EXPECT_EQ(pkSweep->GetHeight(), 32u);
        EXPECT_FALSE(pkSweep->IsShow()) << "hidden until it starts";
        EXPECT_FALSE(pkSweep->IsRunning());

        pkSweep->Start(kCase.m_fNow, kCase.m_fDuration, kCase.m_fElapsed);
        EXPECT_FLOAT_EQ(pkSweep->GetStartTime(), kCase.m_fNow - kCase.m_fElapsed);
        EXPECT_FLOAT_EQ(pkSweep->GetDuration(), kCase.m_fDuration);
        EXPECT_EQ(pkSweep->IsRunning(), kCase.m_bRunningAtStart) << kCase.m_fFrameTime;
        EXPECT_EQ(pkSweep->IsShow(), kCase.m_bRunningAtStart);

        // The window manager's update of the slot's tree reaches the sweep.
        m_pkSlot->UpdateTree(kCase.m_fFrameTime);
        EXPECT_EQ(pkSweep->IsRunning(), kCase.m_bRunningAfter) << kCase.m_fFrameTime;
        EXPECT_EQ(pkSweep->IsShow(), kCase.m_bRunningAfter) << kCase.m_fFrameTime;
        KtWindowManager::GetInstance().DestroyWindow(pkSweep);
        m_pkSlot->DetachChild(pkSweep);
    }
}

TEST_F(CooldownOverlayTest, ARunningSweepShowsOnlyWhileItsSlotIsShownAndStopHidesIt) {
    CooldownOverlay* pkSweep = CreateCooldownOverlay(0, 0, m_pkSlot);
    ASSERT_NE(pkSweep, nullptr);
    KtCooldownSweep* pkAsSweep = pkSweep;
    EXPECT_EQ(pkAsSweep->GetWin(), pkSweep);

    pkSweep->SetMayShow(false);
    EXPECT_FALSE(pkSweep->IsShow());
    pkSweep->Start(1.0f, 10.0f, 0.0f);
    EXPECT_TRUE(pkSweep->IsRunning());
    EXPECT_FALSE(pkSweep->IsShow()) << "its slot is hidden";
    pkSweep->Update(2.0f);
    EXPECT_FALSE(pkSweep->IsShow());
    pkSweep->SetMayShow(true);
    EXPECT_TRUE(pkSweep->IsShow());
    pkSweep->SetMayShow(false);
    EXPECT_FALSE(pkSweep->IsShow());
    EXPECT_TRUE(pkSweep->IsRunning()) << "hiding the slot does not stop the cooldown";
    pkSweep->SetMayShow(true);

    pkSweep->Stop();
    EXPECT_FALSE(pkSweep->IsRunning());
    EXPECT_FALSE(pkSweep->IsShow());
    pkSweep->SetMayShow(true);
    EXPECT_FALSE(pkSweep->IsShow()) << "a stopped sweep stays hidden";
    pkSweep->Update(3.0f);
    EXPECT_FALSE(pkSweep->IsShow());
}

TEST_F(CooldownOverlayTest, TickCountsTheDurationDownAndTakesTheSkillsEntryOutAtExactlyZero) {
    CooldownOverlay* pkSweep = CreateCooldownOverlay(0, 0, m_pkSlot);
    ASSERT_NE(pkSweep, nullptr);
    SkillList& kList = SkillList::GetInstance();
    ASSERT_TRUE(kList.AddCooldown(7));
    ASSERT_TRUE(kList.AddCooldown(8));

    pkSweep->Start(0.0f, 2.0f, 0.0f);
    pkSweep->Tick(7);
    EXPECT_EQ(pkSweep->GetTickId(), 7u);
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), 1.0f);
    EXPECT_TRUE(kList.HasCooldown(7));
    pkSweep->Tick(7);
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), 0.0f);
    EXPECT_FALSE(kList.HasCooldown(7)) << "the count ran out";
    EXPECT_TRUE(kList.HasCooldown(8)) << "only the ticked id goes";

    // A duration of 0 is not lowered and removes nothing more.
    ASSERT_TRUE(kList.AddCooldown(7));
    pkSweep->Tick(7);
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), 0.0f);
    EXPECT_TRUE(kList.HasCooldown(7));

    // A count that steps over 0 without meeting it leaves the entry.
    pkSweep->Start(0.0f, 1.5f, 0.0f);
    pkSweep->Tick(8);
    pkSweep->Tick(8);
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), -0.5f);
    EXPECT_TRUE(kList.HasCooldown(8));

    // Without the skill windows' hooks the count still runs out, and no list is touched.
    SetSkillWinHooks(nullptr);
    pkSweep->Start(0.0f, 1.0f, 0.0f);
    pkSweep->Tick(8);
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), 0.0f);
    EXPECT_TRUE(kList.HasCooldown(8));
}

TEST_F(CooldownOverlayTest, TheInstalledHooksMakeSweeps) {
    EXPECT_EQ(GetItemWinHooks().CreateCooldownOverlay(0, 0, m_pkSlot), nullptr);
    SetItemWinHooks(&ItemWinHooks::Instance());
    KtCooldownSweep* pkSweep = GetItemWinHooks().CreateCooldownOverlay(2, 3, m_pkSlot);
    ASSERT_NE(pkSweep, nullptr);
    EXPECT_TRUE(KtWindowManager::GetInstance().IsWindowAlive(pkSweep->GetWin()));
    EXPECT_EQ(pkSweep->GetWin()->GetParent(), m_pkSlot);
    EXPECT_EQ(pkSweep->GetWin()->GetX(), 2);
    EXPECT_EQ(pkSweep->GetWin()->GetY(), 3);
    SetItemWinHooks(nullptr);
    EXPECT_EQ(dynamic_cast<ItemWinHooks*>(&GetItemWinHooks()), nullptr);
}
