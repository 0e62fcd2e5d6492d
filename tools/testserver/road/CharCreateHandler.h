#pragma once

// The world manager's side of character creation: the create request (5/1, 21 bytes: slot,
// 16-byte name, appearance).

#include <cstdint>
#include <span>

#include "tools/testserver/road/CharSelectState.h"
#include "tools/testserver/road/RoadAccount.h"
#include "tools/testserver/road/ServerReply.h"

// HandleCharCreate
//   5/1: BadLength for a body that is not 21 bytes. Else Handled with 5/4 and the first of
//   the account's create refusals while it has any (taking it off); else with 5/4 132 for a
//   slot above 4, in use or a full account; 131 for an invalid name; 130 for a taken one; 133
//   for an appearance whose two-bit field is not 1 or whose class is none of 1, 6, 11, 16 and 21.
//   Otherwise the character (level 1, on the first arrival point's map, a new number) joins
//   the account and 5/6 carries its entry. NotHandled for every other message.
RoadResult HandleCharCreate(CharSelectState& state, RoadAccount& account, std::uint8_t department,
                            std::uint16_t command, std::span<const std::uint8_t> body);

// IsCreatableAppearance
//   True when byte 0's two-bit field is 1 and its class id (bits 2-6) is one of the five
//   classes a character starts as.
bool IsCreatableAppearance(const RoadAppearance& appearance);
