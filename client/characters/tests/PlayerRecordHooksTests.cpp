/*
 * Checks that the installed character hooks write levels, experience and parameters into the
 * player's global record, and that the same object finds characters through CharManager. The
 * fixture installs the object and takes it out again, with the record reset on both sides, because
 * both outlive a single test. The second test does without the fixture: it calls the object
 * directly and empties the manager itself, before and after.
 */
#include "client/characters/PlayerRecordHooks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "platform/system/LittleEndian.h"

namespace {

class PlayerRecordHooksTest : public testing::Test {
protected:
    void SetUp() override {
        g_kPlayerData.Reset();
        SetCharacterHooks(&PlayerRecordHooks::Instance());
    }
    void TearDown() override {
        SetCharacterHooks(nullptr);
        g_kPlayerData.Reset();
    }
};

} // namespace

TEST_F(PlayerRecordHooksTest, LevelUpsReachThePlayersRecord) {
    CharacterHooks& kHooks = GetCharacterHooks();
    kHooks.SetPlayerLevel(12);
    EXPECT_EQ(g_kPlayerData.GetLevel(), 12);
    kHooks.AddPlayerExperience(300);
    kHooks.AddPlayerExperience(5);
    EXPECT_EQ(g_kPlayerData.GetExp(), 305u);

    // The reported parameters are the base values of stats 0, 1, 2, 3 and 5.
    std::uint8_t aucBlock[CharacterHooks::kParameterBlockSize] = {};
    const std::uint32_t auiValues[] = {11, 22, 33, 44, 55};
    for (std::size_t i = 0; i < CharacterHooks::kParameterCount; i++) {
        LittleEndian::StoreU32(aucBlock + CharacterHooks::kParameterOffsets[i], auiValues[i]);
    }
    kHooks.SetPlayerParameterBlock(aucBlock);
    // Index and stat part at the end: index 4 carries 55 and lands in stat 5, so stat 4 stays out.
    const std::uint32_t auiStats[] = {0, 1, 2, 3, 5};
    for (std::size_t i = 0; i < CharacterHooks::kParameterCount; i++) {
        EXPECT_EQ(kHooks.GetPlayerParameter(i), auiValues[i]) << i;
        EXPECT_EQ(g_kPlayerData.GetStatBase(auiStats[i]), auiValues[i]) << i;
    }
    // The argument is an index into the five parameters, not a stat number: 5 is past the end and
    // reads 0, although stat 5 holds 55 by now.
    EXPECT_EQ(kHooks.GetPlayerParameter(5), 0u);

    SetCharacterHooks(nullptr);
    // A null pointer put the default hooks back, so level 40 goes nowhere and the record keeps 12.
    GetCharacterHooks().SetPlayerLevel(40);
    EXPECT_EQ(g_kPlayerData.GetLevel(), 12) << "the defaults change nothing";
}

TEST(PlayerRecordHooksCharsTest, TheEventsFindTheListedCharactersAndThePlayersOwn) {
    CharManager& kManager = CharManager::GetInstance();
    kManager.RemoveEverything();
    PlayerRecordHooks& kHooks = PlayerRecordHooks::Instance();
    EXPECT_EQ(kHooks.GetMainChar(), nullptr);
    ASSERT_TRUE(kManager.CreateMainChar());
    g_PKMAINCHAR->SetHandle(40);
    g_PKMAINCHAR->m_uiHP = 12;
    EXPECT_EQ(kHooks.GetMainChar(), static_cast<EventChar*>(g_PKMAINCHAR));
    EventChar* pkFound = kHooks.FindCharByHandle(40);
    ASSERT_EQ(pkFound, static_cast<EventChar*>(g_PKMAINCHAR));
    EXPECT_EQ(pkFound->GetEventHP(), 12);
    EXPECT_TRUE(pkFound->IsPlayer());
    EXPECT_EQ(kHooks.FindCharByHandle(41), nullptr);
    EXPECT_EQ(kHooks.FindCharByHandle(0xFFFF), nullptr);
    kManager.RemoveEverything();
    EXPECT_EQ(kHooks.GetMainChar(), nullptr);
}
