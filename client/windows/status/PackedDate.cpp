/*
 * Splits a packed 32-bit date into its fields, then either prints them as text or converts them to
 * a calendar time. Both public functions go through Unpack, which does no range checks.
 */
#include "client/windows/status/PackedDate.h"

#include <cstdio>

namespace {

struct DateFields {
    int m_iYear;
    int m_iMonth;
    int m_iDay;
    int m_iHour;
    int m_iMinute;
};

// Each shift drops the lower fields and each mask the higher ones: 1012000280 gives 2024, 6, 15,
// 10 and 30, that is 2024-06-15 10:30.
DateFields Unpack(std::uint32_t uiDate) {
    return {static_cast<int>(uiDate & 0xFFu) + 2000, static_cast<int>((uiDate >> 8) & 0x1Fu),
            static_cast<int>((uiDate >> 13) & 0x3Fu), static_cast<int>((uiDate >> 19) & 0x3Fu),
            static_cast<int>((uiDate >> 25) & 0x7Fu)};
}

} // namespace

void FormatPackedDate(std::uint32_t uiDate, char* pcBuffer, std::size_t uiSize) {
    if (pcBuffer == nullptr || uiSize < kPackedDateTextSize) {
        return;
    }
    if ((uiDate & 0xFFu) == kPackedDateNone) {
        pcBuffer[0] = '\0';
        return;
    }
    const DateFields kFields = Unpack(uiDate);
    std::snprintf(pcBuffer, uiSize, "%04d-%02d-%02d %02d:%02d", kFields.m_iYear, kFields.m_iMonth,
                  kFields.m_iDay, kFields.m_iHour, kFields.m_iMinute);
}

std::time_t PackedDateToTime(std::uint32_t uiDate) {
    const DateFields kFields = Unpack(uiDate);
    std::tm kTime{};
    // std::tm counts years from 1900 and months from 0, so June 2024 is stored as 124 and 5.
    kTime.tm_year = kFields.m_iYear - 1900;
    kTime.tm_mon = kFields.m_iMonth - 1;
    kTime.tm_mday = kFields.m_iDay;
    kTime.tm_hour = kFields.m_iHour;
    kTime.tm_min = kFields.m_iMinute;
    kTime.tm_sec = 0;
    kTime.tm_isdst = -1;
    return std::mktime(&kTime);
}
