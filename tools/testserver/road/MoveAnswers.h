#pragma once

// The zone's answers to the player's movement requests. A run (8/25) or walk (8/23) request
// carries the start and the destination (u32 x, u32 y each); the zone answers with the
// player's move (8/105: u16 handle, 8 bytes not used, u32 x, u32 y, u16 speed, u8 flags) to the
// destination at the server's speed of the mode. A stop (8/18: u32 x, u32 y) is answered with
// the placement there (8/27: u32 x, u32 y).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "tools/testserver/road/ServerReply.h"

// The server's speeds, in world units per second: the client's starting speeds.
inline constexpr std::uint16_t kServerWalkSpeed = 60;
inline constexpr std::uint16_t kServerRunSpeed = 115;
// The requests' and answers' sizes.
inline constexpr std::size_t kMoveRequestSize = 16;
inline constexpr std::size_t kStopRequestSize = 8;
inline constexpr std::size_t kMoveAnswerSize = 21;

// AnswerMoveRequest
//   The answer of a zone request of the character of usHandle: 8/105 for 8/23 (walk speed) and
//   8/25 (run speed), 8/27 for 8/18; none for any other request or a body of another size.
std::optional<ServerReply> AnswerMoveRequest(std::uint16_t usHandle, std::uint8_t ucDepartment,
                                             std::uint16_t usCommand,
                                             std::span<const std::uint8_t> kBody);
