/*
 * Checks that a signed 64-bit amount splits into gem, gold, silver and copper and composes back,
 * and that a class id maps to the first id of its group of five.
 */
#include "client/characters/Money.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "client/characters/CharClass.h"

TEST(MoneyTest, UnitsSplitAndCompose) {
    struct Case {
        std::int64_t m_llMoney;
        std::int64_t m_llGem;
        std::int64_t m_llGold;
        std::int64_t m_llSilver;
        std::int64_t m_llCopper;
    };
    // One gold is 1000 silver of 1000 copper each, and 100 gold make a gem: 123456789012 leaves
    // 56789012 after 1234 gems, which reads as 56, 789 and 12.
    const Case akCases[] = {
        {123456789012, 1234, 56, 789, 12},
        {0, 0, 0, 0, 0},
        {99999999, 0, 99, 999, 999},
        {100000000, 1, 0, 0, 0},
        {1001, 0, 0, 1, 1},
        // Truncation toward zero: every unit of a debt is negative or zero.
        {-123456789012, -1234, -56, -789, -12},
        {-1, 0, 0, 0, -1},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(Money::GetGem(kCase.m_llMoney), kCase.m_llGem) << kCase.m_llMoney;
        EXPECT_EQ(Money::GetGold(kCase.m_llMoney), kCase.m_llGold) << kCase.m_llMoney;
        EXPECT_EQ(Money::GetSilver(kCase.m_llMoney), kCase.m_llSilver) << kCase.m_llMoney;
        EXPECT_EQ(Money::GetCopper(kCase.m_llMoney), kCase.m_llCopper) << kCase.m_llMoney;
        // Compose takes the lowest unit first, the reverse of the struct's order.
        EXPECT_EQ(Money::Compose(kCase.m_llCopper, kCase.m_llSilver, kCase.m_llGold, kCase.m_llGem),
                  kCase.m_llMoney)
            << kCase.m_llMoney;
    }
    // Units past their range carry over; a huge gem count wraps instead of overflowing.
    EXPECT_EQ(Money::Compose(1000, 0, 0, 0), 1000);
    EXPECT_EQ(Money::Compose(0, 0, 100, 0), 100000000);
    // The product is taken modulo 2^64, so INT64_MAX gems come out as -100000000.
    EXPECT_EQ(Money::Compose(0, 0, 0, INT64_MAX),
              static_cast<std::int64_t>(static_cast<std::uint64_t>(INT64_MAX) * 100000000u));
}

TEST(CharClassTest, ClassesMapToTheFirstOfTheirLine) {
    const std::uint8_t aaucCases[][2] = {{0, 0},   {1, 1},   {5, 1},   {6, 6},   {10, 6},
                                         {11, 11}, {15, 11}, {16, 16}, {20, 16}, {21, 21},
                                         {25, 21}, {26, 0},  {255, 0}};
    for (const auto& aucCase : aaucCases) {
        // int{} makes the failure message print a number; a uint8_t would print as a character.
        EXPECT_EQ(GetBaseClassId(aucCase[0]), aucCase[1]) << int{aucCase[0]};
    }
}
