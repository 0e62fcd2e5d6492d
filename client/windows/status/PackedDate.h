#pragma once

// The packed dates that charged effects and charged items carry: one u32 with the year less
// 2000 in bits 0-7, the month (1-12) in bits 8-12, the day in bits 13-18, the hour in bits
// 19-24 and the minute in bits 25-31; the seconds are 0. A year byte of 255 means no date.

#include <cstddef>
#include <cstdint>
#include <ctime>

// The year byte of a packed date that carries no date.
inline constexpr std::uint32_t kPackedDateNone = 255;

// The smallest buffer FormatPackedDate writes into: "YYYY-MM-DD hh:mm" and its terminator.
inline constexpr std::size_t kPackedDateTextSize = 17;

// FormatPackedDate
//   With uiSize of at least 17 bytes, writes "%04d-%02d-%02d %02d:%02d" of the year (year byte
//   + 2000), month, day, hour and minute, or "" for a year byte of 255. A null buffer or a
//   smaller size: nothing is written.
void FormatPackedDate(std::uint32_t uiDate, char* pcBuffer, std::size_t uiSize);

// PackedDateToTime
//   The calendar time of the packed date in local time (seconds 0), with daylight saving left
//   to the C library to decide; (time_t)-1 when the C library cannot represent it.
std::time_t PackedDateToTime(std::uint32_t uiDate);
