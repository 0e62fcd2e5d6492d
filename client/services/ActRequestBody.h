#pragma once

// The body of the action request 8/32, which both the action window's default emote send and
// the game framework's sender write: the code of the action the player uses (the first byte of
// its "ActionViewInfo.brn" row). While the player sits on furniture (action state 4) the emotes
// are the seat's, so the request is not written at all.

#include <cstdint>

inline constexpr std::uint16_t kActByte32Department = 8;
inline constexpr std::uint16_t kActByte32Command = 32;
inline constexpr std::uint32_t kActByte32BodySize = 1;
// The player's action state on furniture, in which no 8/32 goes out.
inline constexpr std::uint32_t kActByte32RefusedState = 4;

// The gate request of an automatic walk, 8/112 with one byte 0.
inline constexpr std::uint16_t kActRequest112Department = 8;
inline constexpr std::uint16_t kActRequest112Command = 112;

// SendActRequest112
//   8/112 with its byte 0 through the services' zone send (SendZoneMessage); its result.
bool SendActRequest112();

// WriteActByte32Body
//   Writes the body for the action code into pucBody (kActByte32BodySize bytes) and returns its
//   length; 0, nothing written, while uiPlayerActionState is kActByte32RefusedState or for a
//   null buffer.
std::uint32_t WriteActByte32Body(std::uint8_t* pucBody, std::uint8_t ucActionCode,
                                 std::uint32_t uiPlayerActionState);
