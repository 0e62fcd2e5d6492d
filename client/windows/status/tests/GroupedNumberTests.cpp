// The status window's number formats: grouping with at most three commas, negative values,
// the extremes of 64 bits, the millions with their two-digit fraction, and short buffers.

#include "client/windows/status/GroupedNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Three commas split off the last nine digits and whatever stands before them stays one run, so
// the thirteen digits of 1234567890123 give "1234,567,890,123". The magnitude of the smallest
// value, 9223372036854775808, does not fit a signed 64-bit integer, so that row fails if the value
// is simply negated.
TEST(GroupedNumber, GroupsByThreesWithAtMostThreeCommas) {
    const struct {
        std::int64_t m_llValue;
        const char* m_pcText;
    } akCases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {1234567, "1,234,567"},
        {123456789012, "123,456,789,012"},
        {1234567890123, "1234,567,890,123"},
        {-5, "-5"},
        {-1234567, "-1,234,567"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036,854,775,808"},
    };
    for (const auto& kCase : akCases) {
        char acText[kGroupedNumberSize];
        FormatGroupedNumber(kCase.m_llValue, acText, sizeof(acText));
        EXPECT_STREQ(acText, kCase.m_pcText) << kCase.m_llValue;
    }
}

// The input counts hundredths of a million: 123456 is 1,234 whole and 56 hundredths. For -5 the
// whole part is 0 and carries no sign, so the minus has to come from the input itself.
TEST(GroupedNumber, MillionsShowHundredthsWithTwoDigits) {
    const struct {
        std::int64_t m_llHundredths;
        const char* m_pcText;
    } akCases[] = {
        {123456, "1,234.56M"},
        {-5, "-0.05M"},
        {100, "1.00M"},
        {0, "0.00M"},
        {12345678901, "123,456,789.01M"},
        {-100000, "-1,000.00M"},
    };
    for (const auto& kCase : akCases) {
        char acText[kGroupedNumberSize];
        FormatMillions(kCase.m_llHundredths, acText, sizeof(acText));
        EXPECT_STREQ(acText, kCase.m_pcText) << kCase.m_llHundredths;
    }
}

// Five bytes hold four characters and the ending zero, so "1,234,567" becomes "1,23". The x
// filling leaves no zero in the buffer beforehand.
TEST(GroupedNumber, AShortBufferIsCutAndEnded) {
    char acText[5] = {'x', 'x', 'x', 'x', 'x'};
    FormatGroupedNumber(1234567, acText, sizeof(acText));
    EXPECT_EQ(std::string(acText), "1,23");
    FormatMillions(123456, acText, sizeof(acText));
    EXPECT_EQ(std::string(acText), "1,23");
    FormatGroupedNumber(1, nullptr, 0); // nothing to write into
}

} // namespace
