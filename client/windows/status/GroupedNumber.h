#pragma once

// The number formats of the character status window: a 64-bit value with its digits grouped by
// commas, and an amount in hundredths shown in millions ("1,234.56M").

#include <cstddef>
#include <cstdint>

// The room either format needs: a sign, 20 digits, the commas and the fraction, with the end.
inline constexpr std::size_t kGroupedNumberSize = 32;

// FormatGroupedNumber
//   The value in decimal with a comma between groups of three digits counted from the right,
//   at most three commas (the digits in front of the last nine go without commas: 1234567890123
//   is "1234,567,890,123"); a negative value is "-" and the grouped digits of its magnitude.
//   Cut to the buffer's size (always ended); nothing for a null buffer or size 0.
void FormatGroupedNumber(std::int64_t llValue, char* pcOut, std::size_t uiSize);

// FormatMillions
//   llHundredths / 100 with a comma after every group of three digits from the right, ".", the
//   remainder as two digits and "M", with "-" in front of a negative amount: 123456 is
//   "1,234.56M", -5 is "-0.05M". Cut to the buffer's size (always ended).
void FormatMillions(std::int64_t llHundredths, char* pcOut, std::size_t uiSize);
