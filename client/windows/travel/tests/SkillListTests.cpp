// The skill list's empowerment levels, packed for the skill slots, and its cooldown entries.

#include "client/windows/travel/SkillList.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "client/shell/KtFrameClock.h"
#include "client/windows/travel/SkillWinHooks.h"

namespace {

// All tests share the one SkillList instance. It is cleared on both sides of a test, so neither
// earlier tests nor later ones see leftover levels or cooldowns.
class SkillListTest : public testing::Test {
protected:
    void SetUp() override { SkillList::GetInstance().ClearAll(); }
    void TearDown() override { SkillList::GetInstance().ClearAll(); }
};

struct EmpowerCase {
    std::uint16_t m_usId;
    SkillPower m_kLevels;
    std::uint32_t m_uiPacked; // what GetEmpowerLevels gives after SetEmpowerLevels
};

} // namespace

// Bar i fills bits 8 x i and up, so {9, 0, 7, 0} becomes 9 + (7 << 16) = 0x00070009. Id 19999 is
// the last that keeps levels; from 20000 on the answer is 0 even after a set.
TEST_F(SkillListTest, LevelsArePackedBarZeroLowestAndProductionIdsHaveNone) {
    const EmpowerCase akCases[] = {
        {5, {1, 2, 3, 4}, 0x04030201u},     {0, {0xFF, 0, 0, 0x80}, 0x800000FFu},
        {19999, {9, 0, 7, 0}, 0x00070009u}, {20000, {1, 2, 3, 4}, 0u},
        {30000, {1, 1, 1, 1}, 0u},          {0xFFFF, {5, 5, 5, 5}, 0u},
    };
    SkillList& kList = SkillList::GetInstance();
    for (const EmpowerCase& kCase : akCases) {
        kList.SetEmpowerLevels(kCase.m_usId, kCase.m_kLevels);
        EXPECT_EQ(kList.GetEmpowerLevels(kCase.m_usId), kCase.m_uiPacked) << kCase.m_usId;
    }
    // Each skill keeps its own levels; a skill never given any has none.
    EXPECT_EQ(kList.GetEmpowerLevels(5), 0x04030201u);
    EXPECT_EQ(kList.GetEmpowerLevels(6), 0u);
    // A second set replaces all four bars: the earlier 1, 3 and 4 become 0 instead of being kept.
    kList.SetEmpowerLevels(5, {0, 0, 2, 0});
    EXPECT_EQ(kList.GetEmpowerLevels(5), 0x00020000u);

    // The window library reads them through the installed hooks.
    SetSkillWinHooks(&SkillWinHooks::Instance());
    EXPECT_EQ(GetSkillWinHooks().GetEmpowerLevels(19999), 0x00070009u);
    SetSkillWinHooks(nullptr);
    // The list still holds levels for 19999; the default hooks answer 0 without asking it.
    EXPECT_EQ(GetSkillWinHooks().GetEmpowerLevels(19999), 0u);

    kList.ClearAll();
    EXPECT_EQ(kList.GetEmpowerLevels(5), 0u);
}

// Cooldown ids are wider than 16 bits, as 70000 shows, and 0 is an ordinary id. Adding and
// removing report whether the list changed.
TEST_F(SkillListTest, CooldownEntriesAreAddedFoundAndRemovedById) {
    SkillList& kList = SkillList::GetInstance();
    EXPECT_FALSE(kList.HasCooldown(7));
    EXPECT_FALSE(kList.RemoveCooldown(7));
    EXPECT_TRUE(kList.AddCooldown(7));
    EXPECT_FALSE(kList.AddCooldown(7)) << "one entry per id";
    EXPECT_TRUE(kList.AddCooldown(70000));
    EXPECT_TRUE(kList.AddCooldown(0));
    EXPECT_EQ(kList.GetCooldownCount(), 3u);
    EXPECT_TRUE(kList.HasCooldown(7));
    EXPECT_TRUE(kList.HasCooldown(70000));

    EXPECT_TRUE(kList.RemoveCooldown(7));
    EXPECT_FALSE(kList.HasCooldown(7));
    EXPECT_FALSE(kList.RemoveCooldown(7));
    EXPECT_TRUE(kList.HasCooldown(70000)) << "the others stay";
    EXPECT_TRUE(kList.HasCooldown(0));
    EXPECT_EQ(kList.GetCooldownCount(), 2u);

    // The item windows' cooldown sweeps take entries out through the installed hooks.
    SetSkillWinHooks(&SkillWinHooks::Instance());
    EXPECT_TRUE(GetSkillWinHooks().RemoveCooldown(70000));
    EXPECT_FALSE(kList.HasCooldown(70000));
    EXPECT_FALSE(GetSkillWinHooks().RemoveCooldown(70000));
    SetSkillWinHooks(nullptr);
    EXPECT_FALSE(GetSkillWinHooks().RemoveCooldown(0));
    EXPECT_TRUE(kList.HasCooldown(0)) << "the default hooks touch no list";

    kList.ClearAll();
    EXPECT_EQ(kList.GetCooldownCount(), 0u);
}

// The time left is start + duration - frame time, not below 0. For skill 7 at 25 that is 10 + 30 -
// 25 = 15; at 40 and later it is 0. Skill 6 has no entry and skill 9 has one without timing, and
// both give 0.
TEST_F(SkillListTest, TheTimeLeftCountsFromTheEntrysStartAtTheCurrentFrameTime) {
    SkillList& kList = SkillList::GetInstance();
    ASSERT_TRUE(kList.AddCooldown(7, 10.0f, 30.0f));
    ASSERT_TRUE(kList.AddCooldown(8, 100.0f, 2.5f));
    ASSERT_TRUE(kList.AddCooldown(70000, 10.0f, 30.0f));
    ASSERT_TRUE(kList.AddCooldown(9)) << "an entry without its timing";
    // Had this call replaced the timing, skill 7 would show 20 + 99 - 25 = 94 at time 25 instead
    // of 15.
    EXPECT_FALSE(kList.AddCooldown(7, 20.0f, 99.0f)) << "the running entry stays";

    const struct {
        float m_fFrameTime;
        std::uint16_t m_usSkillId;
        float m_fLeft;
    } akCases[] = {
        {10.0f, 7, 30.0f},   {25.0f, 7, 15.0f}, {39.5f, 7, 0.5f}, {40.0f, 7, 0.0f},
        {55.0f, 7, 0.0f},    {101.0f, 8, 1.5f}, {25.0f, 6, 0.0f}, {25.0f, 9, 0.0f},
        {25.0f, 4464, 0.0f}, // 70000's low 16 bits name another skill
    };
    // Entry 70000 is running at time 25, but 70000 - 65536 = 4464 must not find it through a
    // shortened id.
    for (const auto& kCase : akCases) {
        PublishFrameTime(kCase.m_fFrameTime);
        EXPECT_FLOAT_EQ(kList.GetSkillCooldownRemaining(kCase.m_usSkillId), kCase.m_fLeft)
            << "skill " << kCase.m_usSkillId << " at " << kCase.m_fFrameTime;
    }

    // A removed entry leaves no time.
    PublishFrameTime(25.0f);
    ASSERT_TRUE(kList.RemoveCooldown(7));
    EXPECT_FLOAT_EQ(kList.GetSkillCooldownRemaining(7), 0.0f);
    EXPECT_TRUE(kList.AddCooldown(7, 20.0f, 10.0f)) << "and a new one may start";
    // 20 + 10 - 25 = 5; the removed entry's timing would have given 15.
    EXPECT_FLOAT_EQ(kList.GetSkillCooldownRemaining(7), 5.0f);
    // The frame time is shared by the process, so it is set back to 0 for whatever runs next.
    PublishFrameTime(0.0f);
}
