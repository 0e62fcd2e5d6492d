#pragma once

// The cooldown text of the item tooltip's usage lines: the time left of the skill an item uses.

#include <cstdint>

// FormatCooldown
//   The time left of a cooldown of iMilliseconds: the whole hours with display text 2629037560
//   when there are any, else the minutes past the hours with display text 2628561145 (given " "
//   and the minutes), else the whole seconds followed by display text 1398770841 when any time
//   is left, else "". The text is kept in one static buffer that the next call overwrites.
const char* FormatCooldown(std::int32_t iMilliseconds);
