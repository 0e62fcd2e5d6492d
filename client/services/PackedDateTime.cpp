/*
 * Packs a local date and hour into one 32-bit word and later decides from such a word whether its
 * player counts as online or recently seen. The overloads without a time pass the current clock to
 * the others.
 */
#include "client/services/PackedDateTime.h"

namespace {

std::uint32_t Field(int iValue, std::uint32_t uiMask) {
    return static_cast<std::uint32_t>(iValue) & uiMask;
}

} // namespace

int PackedDateTime::Stamp(std::uint32_t* puiEntry) {
    return Stamp(puiEntry, std::time(nullptr));
}

int PackedDateTime::Stamp(std::uint32_t* puiEntry, std::time_t tNow) {
    if (puiEntry == nullptr) {
        return 0;
    }
    std::tm kLocal = {};
    localtime_r(&tNow, &kLocal);
    *puiEntry = Pack(*puiEntry, kLocal);
    return 1;
}

std::uint32_t PackedDateTime::Pack(std::uint32_t uiOld, const std::tm& kLocal) {
    const std::uint32_t uiYear = Field(kLocal.tm_year + 1900, 0x7FF);
    const std::uint32_t uiMonth = Field(kLocal.tm_mon + 1, 0xF);
    const std::uint32_t uiDay = Field(kLocal.tm_mday, 0x1F);
    const std::uint32_t uiHour = Field(kLocal.tm_hour, 0x1F);
    // Built from the highest field down; the final shift leaves the online bit clear. For 3 May
    // 2024, 15:00: 15 and 3 give 483, month 5 gives 7733, the year gives 15839208, doubled
    // 31678416.
    const std::uint32_t uiFields = (((uiHour << 5 | uiDay) << 4 | uiMonth) << 11 | uiYear) << 1;
    return uiFields | (uiOld & kKeptBits);
}

bool PackedDateTime::IsOnlineOrRecent(std::uint32_t uiWord) {
    return IsOnlineOrRecent(uiWord, std::time(nullptr));
}

bool PackedDateTime::IsOnlineOrRecent(std::uint32_t uiWord, std::time_t tNow) {
    if (IsOnline(uiWord)) {
        return true;
    }
    // The extra hours roll over into days through the normalising conversion.
    std::tm kSeen = {};
    kSeen.tm_year = static_cast<int>(GetYear(uiWord)) - 1900;
    kSeen.tm_mon = static_cast<int>(GetMonth(uiWord)) - 1;
    kSeen.tm_mday = static_cast<int>(GetDay(uiWord));
    // Hour 20 becomes 140, which mktime turns into 20:00 five days later.
    kSeen.tm_hour = static_cast<int>(GetHour(uiWord)) + kRecentHours;
    kSeen.tm_min = 0;
    kSeen.tm_sec = 0;
    kSeen.tm_isdst = 0;
    return std::mktime(&kSeen) > tNow;
}
