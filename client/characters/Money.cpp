/*
 * Splits a copper count into its four units by division and remainder, while Compose folds four
 * units back into one count.
 */
#include "client/characters/Money.h"

namespace Money {

std::int64_t GetGem(std::int64_t llMoney) {
    return llMoney / 100000000;
}

std::int64_t GetGold(std::int64_t llMoney) {
    // The remainder drops the gems: 1,234,567,890 copper is 1,234 whole gold, so 34 here beside 12
    // gems, with 567 silver and 890 copper left.
    return (llMoney / 1000000) % 100;
}

std::int64_t GetSilver(std::int64_t llMoney) {
    return (llMoney / 1000) % 1000;
}

std::int64_t GetCopper(std::int64_t llMoney) {
    return llMoney % 1000;
}

std::int64_t Compose(std::int64_t llCopper, std::int64_t llSilver, std::int64_t llGold,
                     std::int64_t llGem) {
    // Unsigned arithmetic wraps where signed overflow would be undefined.
    const auto ulGem = static_cast<std::uint64_t>(llGem);
    const std::uint64_t ulGold = ulGem * 100u + static_cast<std::uint64_t>(llGold);
    const std::uint64_t ulSilver = ulGold * 1000u + static_cast<std::uint64_t>(llSilver);
    return static_cast<std::int64_t>(ulSilver * 1000u + static_cast<std::uint64_t>(llCopper));
}

} // namespace Money
