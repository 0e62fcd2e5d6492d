#pragma once

// The server's clock as the last 2/73 gave it, kept for the clock window: the server's
// calendar time in the broken-down calendar layout (the window formats it with "%H:%M"), its
// GMT offset in hours (negative: the window shows no zone) and when it arrived, both on the
// high-resolution counter (the window adds the whole seconds passed since) and on the frame
// clock. One process-wide record, overwritten by every 2/73; zeros before the first.

#include <cstdint>

struct ServerClock {
    // The calendar fields, in the order they arrive.
    std::int32_t m_iSecond = 0;     // 0-59
    std::int32_t m_iMinute = 0;     // 0-59
    std::int32_t m_iHour = 0;       // 0-23
    std::int32_t m_iDayOfMonth = 0; // 1-31
    std::int32_t m_iMonth = 0;      // 0-11
    std::int32_t m_iYear = 0;       // years since 1900
    std::int32_t m_iWeekday = 0;    // 0-6
    std::int32_t m_iDayOfYear = 0;  // 0-365
    std::int32_t m_iDaylightSaving = 0;
    std::int8_t m_cGmtOffset = 0;
    // The performance counter and the frame time when the clock arrived.
    std::int64_t m_llCounterAtReceipt = 0;
    float m_fFrameTimeAtReceipt = 0.0f;

    // The number of calendar fields and the bytes of the message's fixed fields.
    static constexpr std::uint32_t kCalendarFields = 9;
    static constexpr std::uint32_t kMessageSize = kCalendarFields * 4 + 1;
};

// GetServerClock
//   The one server clock record.
ServerClock& GetServerClock();
