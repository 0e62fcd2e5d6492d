#pragma once

// Money is one signed 64-bit count of copper, shown in four units: gem (100,000,000 copper),
// gold (1,000,000), silver (1,000) and copper. The divisions truncate toward zero.

#include <cstdint>

namespace Money {

// GetGem
//   money / 100,000,000.
std::int64_t GetGem(std::int64_t llMoney);

// GetGold
//   (money / 1,000,000) mod 100.
std::int64_t GetGold(std::int64_t llMoney);

// GetSilver
//   (money / 1,000) mod 1,000.
std::int64_t GetSilver(std::int64_t llMoney);

// GetCopper
//   money mod 1,000.
std::int64_t GetCopper(std::int64_t llMoney);

// Compose
//   ((gem x 100 + gold) x 1,000 + silver) x 1,000 + copper (64-bit wrap on overflow).
std::int64_t Compose(std::int64_t llCopper, std::int64_t llSilver, std::int64_t llGold,
                     std::int64_t llGem);

} // namespace Money
