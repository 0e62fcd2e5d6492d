// The account blocks start with their stamps and return to them.

#include "client/game/AccountBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint8_t> Head(std::span<const std::uint8_t> kBlock) {
    return {kBlock.begin(), kBlock.begin() + 6};
}

TEST(AccountBlocksTest, EachBlockHoldsItsStampAndSizeFromTheStart) {
    ResetAccountBlocks();
    EXPECT_EQ(GetGameOptionBlock().size(), 24u);
    EXPECT_EQ(GetWindowLayoutBlock().size(), 226u);
    EXPECT_EQ(Head(GetGameOptionBlock()), (std::vector<std::uint8_t>{5, 0, 3, 24, 0, 0}));
    EXPECT_EQ(Head(GetWindowLayoutBlock()), (std::vector<std::uint8_t>{0xD7, 0x07, 1, 24, 0, 0}));

    // A received block replaces the bytes; a reset puts the stamp back and zeroes the rest.
    std::span<std::uint8_t> kOptions = GetGameOptionBlock();
    std::fill(kOptions.begin(), kOptions.end(), 0xAB);
    EXPECT_EQ(GetGameOptionBlock()[7], 0xAB);
    ResetAccountBlocks();
    EXPECT_EQ(Head(GetGameOptionBlock()), (std::vector<std::uint8_t>{5, 0, 3, 24, 0, 0}));
    EXPECT_EQ(GetGameOptionBlock()[7], 0);
}

} // namespace
