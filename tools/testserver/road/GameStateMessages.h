#pragma once

// What the servers send once the client is in the game, and the probe's way back: the zone
// server's latency probe (2/19, 116 bytes) and the server's clock (2/73). The zone login's road
// ends with the world manager's answer to the last account-data request (31/6); the zone's two
// messages go out then, held a little, so that they reach the client after the zone login has
// paused its zone dispatch and wait for the game framework. The probe goes zone -> client ->
// zone (first stamp set) -> world manager -> client -> world manager (second stamp set); each
// leg checks that the client changed nothing but its stamp.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/testserver/road/ServerReply.h"

inline constexpr std::size_t kTimeStampProbeSize = 116;
inline constexpr std::size_t kFirstStampOffset = 40;  // u32, the zone leg's stamp
inline constexpr std::size_t kSecondStampOffset = 44; // u32, the world manager leg's stamp
// How long the zone holds the game's messages after the last account-data answer.
inline constexpr std::uint32_t kGameStateHoldMs = 250;

// The 2/73 fields in the order they go out: nine i32 calendar fields (the broken-down calendar
// layout: month 0-11, years since 1900) and the i8 GMT offset in hours.
struct ServerClockFields {
    std::int32_t second;
    std::int32_t minute;
    std::int32_t hour;
    std::int32_t dayOfMonth;
    std::int32_t month;
    std::int32_t year;
    std::int32_t weekday;
    std::int32_t dayOfYear;
    std::int32_t daylightSaving;
    std::int8_t gmtOffset;
};

inline constexpr std::size_t kServerClockSize = 9 * 4 + 1;
// The clock every game entry gets: Friday 2027-01-01 12:34:56, no daylight saving, GMT+9.
inline constexpr ServerClockFields kGameServerClock{56, 34, 12, 1, 0, 127, 5, 0, 0, 9};

// ProbePatternByte
//   The byte at index of a fresh probe outside the two stamps: (index * 29 + 7) mod 256.
std::uint8_t ProbePatternByte(std::size_t index);

// BuildTimeStampProbe
//   2/19: 116 bytes of the pattern with both stamps 0.
ServerReply BuildTimeStampProbe();

// BuildServerClock
//   2/73: the clock's fields, little-endian, 37 bytes.
ServerReply BuildServerClock(const ServerClockFields& clock);

// BuildGameStateMessages
//   The probe and kGameServerClock, both routed to the account's zone connection and held
//   kGameStateHoldMs.
std::vector<ServerReply> BuildGameStateMessages();

// Which connection a probe came back on.
enum class ProbeLeg : std::uint8_t { Zone, WorldManager };

// HandleTimeStampProbe
//   2/19: BadLength for a body that is not 116 bytes; Refused when a byte of the pattern
//   changed, the first stamp is 0, or the second stamp is 0 on the world manager's leg and
//   not 0 on the zone's. Else Handled: on the zone's leg with the probe as it came, routed to
//   the account's world-manager connection; on the world manager's leg with nothing to send.
//   NotHandled for every other message.
RoadResult HandleTimeStampProbe(ProbeLeg leg, std::uint8_t department, std::uint16_t command,
                                std::span<const std::uint8_t> body);
