/*
 * Checks what the character UI hooks answer as the player character goes from absent, to created
 * without a handle, to handle 42, to removed. The fixture swaps the process-wide hooks, while the
 * test changes the shared character manager and reads the results back through GetCharHooks.
 */
#include "client/characters/CharUiHooks.h"

#include <gtest/gtest.h>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"

namespace {

// The character manager with its player character, removed again at the end; the hooks
// installed for the test.
class CharUiHooksTest : public testing::Test {
protected:
    void SetUp() override {
        // Whatever was installed is kept here so that TearDown can put it back.
        m_pkBefore = SetCharHooks(nullptr);
        SetCharHooks(&CharUiHooks::Instance());
    }
    void TearDown() override {
        SetCharHooks(nullptr);
        SetCharHooks(m_pkBefore);
        // The manager is a singleton, so a character left behind would break the next test's "no
        // player character yet" check.
        CharManager::GetInstance().RemoveEverything();
    }

    KtCharHooks* m_pkBefore = nullptr;
};

} // namespace

TEST_F(CharUiHooksTest, ThePlayersNameLineIsFoundByItsHandle) {
    KtCharHooks& kHooks = GetCharHooks();
    NiPoint3 kPoint(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(kHooks.GetMainCharHandle(), 0xFFFF) << "no player character yet";
    EXPECT_FALSE(kHooks.GetNameTagPosition(0xFFFF, kPoint));

    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    EXPECT_EQ(kHooks.GetMainCharHandle(), 0xFFFF) << "not named by the server yet";
    EXPECT_FALSE(kHooks.GetNameTagPosition(0xFFFF, kPoint)) << "65535 is never found";

    g_PKMAINCHAR->SetHandle(42);
    g_PKMAINCHAR->SetPosition(NiPoint3(10.0f, 20.0f, 30.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    g_PKMAINCHAR->m_kLook.m_fHeadHeight = 16.0f;
    g_PKMAINCHAR->m_fNameHeightOffset = 2.5f;
    EXPECT_EQ(kHooks.GetMainCharHandle(), 42);
    EXPECT_EQ(CharManager::GetInstance().FindByHandle(42), g_PKMAINCHAR);
    EXPECT_EQ(CharManager::GetInstance().FindByHandle(43), nullptr);
    ASSERT_TRUE(kHooks.GetNameTagPosition(42, kPoint));
    EXPECT_FLOAT_EQ(kPoint.x, 10.0f);
    EXPECT_FLOAT_EQ(kPoint.y, 20.0f);
    // The expected height is 30 + 16 + 2.5 = 48.5; x and y stay as set.
    EXPECT_FLOAT_EQ(kPoint.z, 30.0f + 16.0f + 2.5f) << "raised by the head and the name offset";
    // The successful lookup overwrote the point, so it is reset to make a write by the failing one
    // visible.
    kPoint = NiPoint3(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(kHooks.GetNameTagPosition(43, kPoint));
    EXPECT_FLOAT_EQ(kPoint.x, 1.0f) << "a failed lookup leaves the point";

    // Handle 42 was found above, so the failure below comes from the removal.
    CharManager::GetInstance().RemoveEverything();
    EXPECT_EQ(kHooks.GetMainCharHandle(), 0xFFFF);
    EXPECT_FALSE(kHooks.GetNameTagPosition(42, kPoint));
}
