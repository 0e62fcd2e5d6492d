/*
 * Drives a WindowPositionList through Store, Find, Restore and Clear and checks where the windows
 * end up. The fixture's recorder supplies the windows and answers the list's requests for names
 * and moves, while the screen size hook reads m_kScreen, so a test changes resolution by assigning
 * that member. Store turns pixels into fractions of the current screen, and Restore turns them
 * back into pixels on the screen current at that moment.
 */
#include "client/services/WindowPositionList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/services/ScreenSize.h"
#include "client/services/tests/WindowRecorder.h"

namespace {

using Strings = std::vector<std::string>;

// A list over the recorder's windows with a screen size the test sets.
class WindowPositionListTest : public testing::Test {
protected:
    // The hook reads m_kScreen at each call, so a later assignment takes effect without setting
    // the hook again.
    void SetUp() override {
        m_kPreviousHook = SetScreenSizeHook([this] { return m_kScreen; });
    }
    // The hook captured the fixture, so it has to be replaced before the fixture is gone.
    void TearDown() override { SetScreenSizeHook(m_kPreviousHook); }

    WindowRecorder m_kUi;
    WindowPositionList m_kList;
    ScreenSize m_kScreen = {1024, 768};
    ScreenSizeHook m_kPreviousHook;
};

TEST_F(WindowPositionListTest, PositionsComeBackAsFractionsOfTheNewScreen) {
    KtWin* pkWin = m_kUi.MakeWindow("InventoryWin", 512, 384);
    // 512 / 1024 and 384 / 768 are both exactly 0.5, so the floats can be compared for equality.
    ASSERT_TRUE(m_kList.Store(pkWin));
    const WindowPosition* pkEntry = m_kList.Find(pkWin);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_STREQ(pkEntry->GetName(), "InventoryWin");
    EXPECT_EQ(pkEntry->m_fLeft, 0.5f);
    EXPECT_EQ(pkEntry->m_fTop, 0.5f);

    m_kScreen = {800, 600};
    ASSERT_TRUE(m_kList.Restore(pkWin));
    EXPECT_EQ(pkWin->m_iX, 400);
    EXPECT_EQ(pkWin->m_iY, 300);
    EXPECT_EQ(pkWin->m_kCalls, Strings{"move 400 300"});

    // The pixels are cut toward zero, not rounded: 333 / 1000 on 1024 is 340.99.
    KtWin* pkOther = m_kUi.MakeWindow("ChatWin", 333, 999);
    m_kScreen = {1000, 1000};
    ASSERT_TRUE(m_kList.Store(pkOther));
    m_kScreen = {1024, 1024};
    ASSERT_TRUE(m_kList.Restore(pkOther));
    EXPECT_EQ(pkOther->m_iX, 340);
    // 0.999 * 1024 is 1022.976, cut to 1022.
    EXPECT_EQ(pkOther->m_iY, 1022);
    EXPECT_EQ(m_kList.GetCount(), 2u);
}

TEST_F(WindowPositionListTest, OneEntryPerNameWithTheLatestFractions) {
    KtWin* pkWin = m_kUi.MakeWindow("StatusWin", 256, 192);
    ASSERT_TRUE(m_kList.Store(pkWin));
    // Writing the fields moves the window without a recorded call; 768 / 1024 gives the new left
    // fraction of 0.75.
    pkWin->m_iX = 768;
    pkWin->m_iY = 0;
    ASSERT_TRUE(m_kList.Store(pkWin));
    EXPECT_EQ(m_kList.GetCount(), 1u);
    EXPECT_EQ(m_kList.Find(pkWin)->m_fLeft, 0.75f);
    EXPECT_EQ(m_kList.Find(pkWin)->m_fTop, 0.0f);

    // A window made again under the same name finds the entry and comes back there.
    KtWin* pkAgain = m_kUi.MakeWindow("StatusWin", 5, 5);
    EXPECT_EQ(m_kList.Find(pkAgain), m_kList.Find(pkWin));
    ASSERT_TRUE(m_kList.Restore(pkAgain));
    EXPECT_EQ(pkAgain->m_iX, 768);
    EXPECT_EQ(pkAgain->m_iY, 0);

    // Names match exactly: another case is another window.
    KtWin* pkCase = m_kUi.MakeWindow("statuswin", 10, 10);
    EXPECT_EQ(m_kList.Find(pkCase), nullptr);
    EXPECT_FALSE(m_kList.Restore(pkCase));
    EXPECT_TRUE(pkCase->m_kCalls.empty());
    ASSERT_TRUE(m_kList.Store(pkCase));
    EXPECT_EQ(m_kList.GetCount(), 2u);
    EXPECT_EQ(m_kList.Find(pkWin)->m_fLeft, 0.75f);

    m_kList.Clear();
    EXPECT_EQ(m_kList.GetCount(), 0u);
    EXPECT_EQ(m_kList.Find(pkWin), nullptr);
    EXPECT_FALSE(m_kList.Restore(pkWin));
    EXPECT_TRUE(m_kList.Store(pkWin));
    EXPECT_EQ(m_kList.GetCount(), 1u);
}

TEST_F(WindowPositionListTest, NamelessWindowsAndUnknownScreensAreRefused) {
    KtWin* pkNameless = m_kUi.MakeWindow("", 100, 100);
    EXPECT_FALSE(m_kList.Store(pkNameless));
    EXPECT_EQ(m_kList.Find(pkNameless), nullptr);
    EXPECT_FALSE(m_kList.Restore(pkNameless));
    EXPECT_FALSE(m_kList.Store(nullptr));
    EXPECT_EQ(m_kList.Find(nullptr), nullptr);
    EXPECT_EQ(m_kList.GetCount(), 0u);

    KtWin* pkWin = m_kUi.MakeWindow("MapWin", 100, 100);
    ASSERT_TRUE(m_kList.Store(pkWin));
    // A width of 0 is enough to refuse both calls, even with a known height.
    m_kScreen = {0, 600};
    EXPECT_FALSE(m_kList.Store(pkWin));
    EXPECT_FALSE(m_kList.Restore(pkWin));
    EXPECT_TRUE(pkWin->m_kCalls.empty());
    // With a usable screen again, the refusals that follow come from the missing window access.
    m_kScreen = {1024, 768};

    // Without the UI's window access nothing can be read or moved.
    KtWinAccess* pkAccess = SetWinAccess(nullptr);
    EXPECT_FALSE(m_kList.Store(pkWin));
    EXPECT_EQ(m_kList.Find(pkWin), nullptr);
    EXPECT_FALSE(m_kList.Restore(pkWin));
    SetWinAccess(pkAccess);

    // A far-off window on a huge screen stays inside the pixel range.
    KtWin* pkFar = m_kUi.MakeWindow("FarWin", 2000000000, -2000000000);
    m_kScreen = {1, 1};
    // On a 1 by 1 screen the fractions equal the pixels; times 4,000,000,000 they reach about 8e18
    // either way, so Restore has to clamp to the 32-bit ends.
    ASSERT_TRUE(m_kList.Store(pkFar));
    m_kScreen = {4000000000u, 4000000000u};
    ASSERT_TRUE(m_kList.Restore(pkFar));
    EXPECT_EQ(pkFar->m_iX, 2147483647);
    EXPECT_EQ(pkFar->m_iY, -2147483647 - 1);
}

// Runs outside the fixture, so the fixture's hook is not in place and the width reads 0.
TEST(WindowPositionListGlobalTest, TheProgramHasOneList) {
    EXPECT_EQ(&GetWindowPositionList(), &GetWindowPositionList());
    EXPECT_EQ(GetScreenSize().uiWidth, 0u);
}

} // namespace
