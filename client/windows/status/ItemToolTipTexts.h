#pragma once

// The texts the item tooltip formats outside its builders: a weapon title and the progress
// rule it shows.

#include <cstdint>

// WeaponTitleProgress
//   The percentage of the way a kill count has gone from the previous level's threshold (when
//   the level has a previous one) to this level's: (kills - previous) * 100 / (threshold -
//   previous), over the threshold alone when the two are equal, and kills * 100 / threshold
//   (kills * 100 for a threshold of 0) without a previous level. Unsigned; the product cannot
//   wrap, a count below the previous threshold gives 0 and so does a zero span.
std::uint64_t WeaponTitleProgress(std::uint32_t uiKills, std::uint32_t uiThreshold,
                                  bool bHasPrevious, std::uint32_t uiPrevious);

// FormatWeaponTitle
//   The title line of one monster kind a weapon has killed: the monster's name, the title of
//   the level the kill count reaches in the weapon-title table, the weapon word of the item's
//   "ItemInfo.brn" row and the progress towards the next level (or the top-level text), with
//   the level's rate when it carries one. A TempFormat buffer; the empty text when the monster,
//   its title level or the item's row is missing (or too short for the fields read).
const char* FormatWeaponTitle(std::uint16_t usMobId, std::uint32_t uiKills, std::uint16_t usItemId);
