#include "client/characters/MainChar.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/services/WordFilter.h"

namespace {

// Installs the characters' hooks for one test and puts the ones before back afterwards.
class MainCharHooksTest : public testing::Test {
protected:
    void SetUp() override {
        m_previous = SetPlayerStateHook({});
        SetPlayerStateHook(GetMainCharState);
    }

    void TearDown() override {
        SetPlayerStateHook(std::move(m_previous));
        g_PKMAINCHAR = nullptr;
    }

    PlayerStateHook m_previous;
};

} // namespace

TEST_F(MainCharHooksTest, TheWordFiltersReadThePlayersState) {
    const PlayerStateHook installed = SetPlayerStateHook(m_previous);
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed(), std::nullopt) << "no player character yet";

    MainChar player;
    g_PKMAINCHAR = &player;
    EXPECT_EQ(installed(), std::optional<std::uint8_t>{1}) << "a character starts standing";
    for (const std::uint8_t state : {std::uint8_t{3}, std::uint8_t{4}, std::uint8_t{5}}) {
        player.SetState(state);
        EXPECT_EQ(installed(), std::optional<std::uint8_t>{state});
    }
    g_PKMAINCHAR = nullptr;
    EXPECT_EQ(installed(), std::nullopt) << "read afresh on every call";
}
