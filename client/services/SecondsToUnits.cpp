#include "client/services/SecondsToUnits.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kDaysPerSecond = 1.0 / 86400.0;
constexpr double kHoursPerSecond = 1.0 / 3600.0;
constexpr double kMinutesPerSecond = 1.0 / 60.0;

// TruncateToI64
//   dUnits truncated toward zero. A time from a message may be anything, and converting a
//   double outside the i64 range is undefined: NaN gives 0, and a value beyond the range its
//   nearer limit.
std::int64_t TruncateToI64(double dUnits) {
    if (std::isnan(dUnits)) {
        return 0;
    }
    // 2^63 is exact as a double; every double below it converts.
    constexpr double kLimit = 9223372036854775808.0;
    if (dUnits >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (dUnits < -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(dUnits);
}

} // namespace

// SecondsToDays
//   Whole days, truncated toward zero.
std::int64_t SecondsToDays(double dSeconds) {
    return TruncateToI64(dSeconds * kDaysPerSecond);
}

// SecondsToHours
//   Whole hours, truncated toward zero.
std::int64_t SecondsToHours(double dSeconds) {
    return TruncateToI64(dSeconds * kHoursPerSecond);
}

// SecondsToMinutes
//   Whole minutes, truncated toward zero.
std::int64_t SecondsToMinutes(double dSeconds) {
    return TruncateToI64(dSeconds * kMinutesPerSecond);
}
