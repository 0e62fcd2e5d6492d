/*
 * Checks the 32-bit word that packs a local date and hour with an online flag, by stamping known
 * moments and reading the fields back. Tests in the fixture run under one fixed zone, so a UTC
 * moment handed to Stamp lands on the same local hour on any machine. From bit 0 up the word holds
 * the online bit, eleven bits of year, four of month, five of day and five of hour. The top six
 * bits are no part of the stamp and must survive it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "client/services/PackedDateTime.h"

namespace {

constexpr std::time_t kHour = 3600;

// Runs a test under a fixed time zone without daylight saving, nine hours east of UTC, and puts
// the zone before it back afterwards.
class PackedDateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // getenv points into the environment, which the setenv below may overwrite, so the old
        // value is copied into a string first. The flag tells an unset zone from an empty one.
        const char* pcOld = std::getenv("TZ");
        m_bHadZone = pcOld != nullptr;
        if (m_bHadZone) {
            m_kOldZone = pcOld;
        }
        // A POSIX zone string counts hours west of UTC, so -9 means nine hours east. tzset makes
        // the C library take up the new value.
        setenv("TZ", "KST-9", 1);
        tzset();
    }

    void TearDown() override {
        if (m_bHadZone) {
            setenv("TZ", m_kOldZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // The moment of a UTC calendar time.
    static std::time_t Utc(int iYear, int iMonth, int iDay, int iHour, int iMinute) {
        std::tm kTime = {};
        kTime.tm_year = iYear - 1900;
        kTime.tm_mon = iMonth - 1;
        kTime.tm_mday = iDay;
        kTime.tm_hour = iHour;
        kTime.tm_min = iMinute;
        // timegm reads the fields as UTC whatever zone is set, so the tests can name a moment
        // independently of the fixture's zone.
        return timegm(&kTime);
    }

private:
    bool m_bHadZone = false;
    std::string m_kOldZone;
};

TEST_F(PackedDateTimeTest, StampWritesTheLocalDateAndHourAndKeepsTheUpperSixBits) {
    // 2012-03-04 20:30 UTC is 05:30 on the 5th in the zone.
    std::uint32_t uiWord = 0xFC000001u | 0x3FFFFFEu;
    // The word starts with all 32 bits set, so a stamp that merely ORed its fields in, or left the
    // online bit standing, would show.
    EXPECT_EQ(PackedDateTime::Stamp(&uiWord, Utc(2012, 3, 4, 20, 30)), 1);
    EXPECT_EQ(uiWord & 0xFC000000u, 0xFC000000u);
    EXPECT_FALSE(PackedDateTime::IsOnline(uiWord));
    EXPECT_EQ(PackedDateTime::GetYear(uiWord), 2012u);
    EXPECT_EQ(PackedDateTime::GetMonth(uiWord), 3u);
    EXPECT_EQ(PackedDateTime::GetDay(uiWord), 5u);
    EXPECT_EQ(PackedDateTime::GetHour(uiWord), 5u);
    EXPECT_EQ(uiWord, 0xFC000000u | ((((5u << 5 | 5u) << 4 | 3u) << 11 | 2012u) << 1));

    // December and hour 23 fill their fields whole.
    std::uint32_t uiLate = 0;
    PackedDateTime::Stamp(&uiLate, Utc(2030, 12, 31, 14, 59));
    EXPECT_EQ(PackedDateTime::GetMonth(uiLate), 12u);
    EXPECT_EQ(PackedDateTime::GetDay(uiLate), 31u);
    EXPECT_EQ(PackedDateTime::GetHour(uiLate), 23u);
    EXPECT_EQ(uiLate & 0xFC000000u, 0u);
}

TEST_F(PackedDateTimeTest, StampOfNoEntryAnswersZero) {
    EXPECT_EQ(PackedDateTime::Stamp(nullptr), 0);
    EXPECT_EQ(PackedDateTime::Stamp(nullptr, Utc(2012, 1, 1, 0, 0)), 0);
}

TEST_F(PackedDateTimeTest, StampWithTheClockTakesTheCurrentLocalHour) {
    // The hour may turn while the test runs, so the clock is read on both sides of the stamp and
    // either hour is accepted.
    const std::time_t tBefore = std::time(nullptr);
    std::uint32_t uiWord = 0x04000001u;
    EXPECT_EQ(PackedDateTime::Stamp(&uiWord), 1);
    const std::time_t tAfter = std::time(nullptr);
    std::uint32_t uiAtBefore = 0x04000001u;
    std::uint32_t uiAtAfter = 0x04000001u;
    PackedDateTime::Stamp(&uiAtBefore, tBefore);
    PackedDateTime::Stamp(&uiAtAfter, tAfter);
    EXPECT_TRUE(uiWord == uiAtBefore || uiWord == uiAtAfter) << uiWord;
    EXPECT_EQ(uiWord & 0xFC000001u, 0x04000000u);
}

// Stamped some hours before now: recent while the stamped hour plus 120 hours is later.
TEST_F(PackedDateTimeTest, ARecentStampLastsOneHundredAndTwentyHours) {
    const struct {
        int iMinute;   // of now
        int iHoursAgo; // when the stamp was made
        bool bRecent;
    } akCases[] = {
        {0, 119, true},   {30, 119, true}, {59, 119, true},  {0, 121, false},
        {30, 121, false}, {0, 120, false}, {30, 120, false}, {0, 1, true},
    };
    for (const auto& kCase : akCases) {
        // Minutes are lost in the stamp. At 19:59 local, 119 hours back is 20:59 on the 21st,
        // stored as 20:00; 120 hours on is 20:00 on the 26th, still later than now. At 120 hours
        // back the sum is 19:00, which is not later even at minute 0.
        const std::time_t tNow = Utc(2013, 2, 26, 10, kCase.iMinute);
        std::uint32_t uiWord = 0;
        PackedDateTime::Stamp(&uiWord, tNow - kCase.iHoursAgo * kHour);
        EXPECT_EQ(PackedDateTime::IsOnlineOrRecent(uiWord, tNow), kCase.bRecent)
            << kCase.iHoursAgo << " hours before minute " << kCase.iMinute;
    }
}

TEST_F(PackedDateTimeTest, TheExtraHoursRollOverTheEndOfFebruary) {
    // Stamped at 23:00 local on 2013-02-28: recent until 23:00 local on 2013-03-05.
    std::uint32_t uiWord = 0;
    PackedDateTime::Stamp(&uiWord, Utc(2013, 2, 28, 14, 10));
    EXPECT_EQ(PackedDateTime::GetHour(uiWord), 23u);
    EXPECT_TRUE(PackedDateTime::IsOnlineOrRecent(uiWord, Utc(2013, 3, 5, 13, 59)));
    EXPECT_FALSE(PackedDateTime::IsOnlineOrRecent(uiWord, Utc(2013, 3, 5, 14, 0)));
}

TEST_F(PackedDateTimeTest, TheOnlineBitCountsWithoutADate) {
    const std::time_t tNow = Utc(2013, 2, 26, 10, 0);
    EXPECT_TRUE(PackedDateTime::IsOnlineOrRecent(0x1u, tNow));
    std::uint32_t uiOld = 0;
    // 1000 hours is far past the 120, so only the online bit can make this word count.
    PackedDateTime::Stamp(&uiOld, tNow - 1000 * kHour);
    EXPECT_TRUE(PackedDateTime::IsOnlineOrRecent(uiOld | 1u, tNow));
    EXPECT_TRUE(PackedDateTime::IsOnlineOrRecent(1u));
}

TEST_F(PackedDateTimeTest, AWordWithoutAYearWasNeverSeen) {
    // The last word has month, day and hour bits all set but year 0 and no online bit: the year
    // alone decides whether there is a date.
    for (const std::uint32_t uiWord : {0u, 0xFC000000u, 0x03FFF000u}) {
        EXPECT_FALSE(PackedDateTime::HasDate(uiWord)) << uiWord;
        EXPECT_FALSE(PackedDateTime::IsOnlineOrRecent(uiWord)) << uiWord;
    }
    std::uint32_t uiWord = 0;
    PackedDateTime::Stamp(&uiWord, Utc(2012, 1, 1, 0, 0));
    EXPECT_TRUE(PackedDateTime::HasDate(uiWord));
}

} // namespace
