#pragma once

// The rows the guild list windows keep, one per guild, and the sort order on their third
// number that those windows hand to their sort.

#include <cstdint>
#include <string>

// One guild of a guild list: two texts and three numbers, of which the sort order reads the
// third.
struct GuildListRow {
    std::string m_akText[2];
    std::uint32_t m_auiNumber[3] = {0, 0, 0};
};

// GuildListRowLess
//   Whether a's third number is below b's, compared unsigned; equal numbers are in no
//   particular order.
bool GuildListRowLess(const GuildListRow& kA, const GuildListRow& kB);
