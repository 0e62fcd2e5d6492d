// The text form of the packed dates: every field in its place, the no-date year byte, the
// smallest buffer written into and the ones too small, and the widest fields.

#include "client/windows/status/PackedDate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Pack
//   The packed date of the fields (year as the byte, less 2000).
constexpr std::uint32_t Pack(std::uint32_t uiYearByte, std::uint32_t uiMonth, std::uint32_t uiDay,
                             std::uint32_t uiHour, std::uint32_t uiMinute) {
    return uiYearByte | (uiMonth << 8) | (uiDay << 13) | (uiHour << 19) | (uiMinute << 25);
}

// A buffer with a guard byte pattern after the room FormatPackedDate is given.
struct Guarded {
    static constexpr std::size_t kGuard = 8;
    char m_acText[64];

    explicit Guarded(char cFill = '#') { std::memset(m_acText, cFill, sizeof(m_acText)); }

    bool GuardIntact(std::size_t uiSize, char cFill = '#') const {
        for (std::size_t i = uiSize; i < uiSize + kGuard; i++) {
            if (m_acText[i] != cFill) {
                return false;
            }
        }
        return true;
    }
};

class PackedDateTest : public testing::Test {
protected:
    // The dates are calendar fields: the local zone is pinned so that times read the same
    // on every machine.
    void SetUp() override {
        const char* pcZone = std::getenv("TZ");
        m_bHadZone = pcZone != nullptr;
        m_kZone = pcZone != nullptr ? pcZone : "";
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (m_bHadZone) {
            setenv("TZ", m_kZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    bool m_bHadZone = false;
    std::string m_kZone;
};

} // namespace

TEST_F(PackedDateTest, FieldsFormatInTheirPlaces) {
    const struct {
        std::uint32_t m_uiDate;
        const char* m_pcText;
    } kCases[] = {
        {Pack(12, 12, 12, 12, 13), "2012-12-12 12:13"},
        {Pack(0, 1, 1, 0, 0), "2000-01-01 00:00"},
        {Pack(9, 3, 7, 5, 4), "2009-03-07 05:04"},
        {Pack(25, 6, 30, 23, 59), "2025-06-30 23:59"},
        {Pack(254, 2, 28, 1, 2), "2254-02-28 01:02"}, // the last year byte that is a date
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcText);
        Guarded kBuffer;
        FormatPackedDate(kCase.m_uiDate, kBuffer.m_acText, kPackedDateTextSize);
        EXPECT_STREQ(kBuffer.m_acText, kCase.m_pcText);
        EXPECT_TRUE(kBuffer.GuardIntact(kPackedDateTextSize));
    }
}

TEST_F(PackedDateTest, YearByte255IsNoDate) {
    for (const std::uint32_t uiDate : {Pack(255, 0, 0, 0, 0), Pack(255, 12, 12, 12, 13)}) {
        Guarded kBuffer;
        FormatPackedDate(uiDate, kBuffer.m_acText, 20);
        EXPECT_STREQ(kBuffer.m_acText, "");
    }
}

TEST_F(PackedDateTest, BuffersBelow17BytesAndNullAreLeftAlone) {
    for (const std::size_t uiSize : {std::size_t{0}, std::size_t{1}, std::size_t{16}}) {
        SCOPED_TRACE(uiSize);
        Guarded kBuffer('x');
        FormatPackedDate(Pack(12, 12, 12, 12, 13), kBuffer.m_acText, uiSize);
        EXPECT_TRUE(kBuffer.GuardIntact(0, 'x')) << "the buffer keeps its old contents";
        // Not even the no-date text is written.
        FormatPackedDate(Pack(255, 0, 0, 0, 0), kBuffer.m_acText, uiSize);
        EXPECT_TRUE(kBuffer.GuardIntact(0, 'x'));
    }
    FormatPackedDate(Pack(12, 12, 12, 12, 13), nullptr, 20);
}

TEST_F(PackedDateTest, TheWidestFieldsStayWithin17Bytes) {
    // Every field at its largest: the month (31), day (63), hour (63) and minute (127) the
    // bits can hold are two and three digits at most, and the text is cut to the buffer.
    Guarded kBuffer;
    FormatPackedDate(Pack(254, 31, 63, 63, 127), kBuffer.m_acText, kPackedDateTextSize);
    EXPECT_EQ(std::strlen(kBuffer.m_acText), kPackedDateTextSize - 1);
    EXPECT_EQ(std::string(kBuffer.m_acText), std::string("2254-31-63 63:12"));
    EXPECT_TRUE(kBuffer.GuardIntact(kPackedDateTextSize));
}

TEST_F(PackedDateTest, ThePackedDateIsALocalCalendarTime) {
    // 2012-12-12 12:13:00 UTC.
    EXPECT_EQ(PackedDateToTime(Pack(12, 12, 12, 12, 13)), static_cast<std::time_t>(1355314380));
}
