#pragma once

// The 32-bit word with which the servers say whether a player is online and, when not, when
// they were last seen:
//   bit 0 online, bits 1-11 the full year, 12-15 the month (1-12), 16-20 the day,
//   21-25 the hour; bits 26-31 are never written here and every stamp keeps them.
// A word whose year bits are all zero has no date: the player was never seen. Stamps take the
// local calendar time of the C library (so the TZ setting counts); minutes and seconds are not
// kept.

#include <cstdint>
#include <ctime>

class PackedDateTime {
public:
    static constexpr std::uint32_t kOnlineBit = 0x1;
    static constexpr std::uint32_t kKeptBits = 0xFC000000;
    // How long after being seen a player still counts as recent.
    static constexpr int kRecentHours = 120;

    // Stamp
    //   Writes the local date and hour of now into *puiEntry (the online bit cleared, bits 26-31
    //   kept) and returns 1; 0 for a null entry.
    static int Stamp(std::uint32_t* puiEntry);

    // Stamp
    //   The same for the moment tNow.
    static int Stamp(std::uint32_t* puiEntry, std::time_t tNow);

    // Pack
    //   The word for the calendar time kLocal (tm_year since 1900, tm_mon 0-11) with the bits
    //   26-31 of uiOld; the online bit clear.
    static std::uint32_t Pack(std::uint32_t uiOld, const std::tm& kLocal);

    // IsOnlineOrRecent
    //   True when the online bit is set; otherwise true when the stamped hour plus 120 hours,
    //   normalised by the C library as a local time, is still later than now.
    static bool IsOnlineOrRecent(std::uint32_t uiWord);

    // IsOnlineOrRecent
    //   The same against the moment tNow.
    static bool IsOnlineOrRecent(std::uint32_t uiWord, std::time_t tNow);

    // IsOnline / HasDate
    //   The online bit; whether the year bits are not all zero (never seen otherwise).
    static bool IsOnline(std::uint32_t uiWord) { return (uiWord & kOnlineBit) != 0; }
    static bool HasDate(std::uint32_t uiWord) { return GetYear(uiWord) != 0; }

    // GetYear / GetMonth / GetDay / GetHour
    //   The fields of the word: the full year, the month 1-12, the day, the hour.
    static std::uint32_t GetYear(std::uint32_t uiWord) { return uiWord >> 1 & 0x7FF; }
    static std::uint32_t GetMonth(std::uint32_t uiWord) { return uiWord >> 12 & 0xF; }
    static std::uint32_t GetDay(std::uint32_t uiWord) { return uiWord >> 16 & 0x1F; }
    static std::uint32_t GetHour(std::uint32_t uiWord) { return uiWord >> 21 & 0x1F; }
};
