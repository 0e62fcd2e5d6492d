#pragma once

// The world manager's answers to the character-creation request.

#include <cstdint>

#include "tools/testserver/road/RoadAccount.h"
#include "tools/testserver/road/ServerReply.h"

// BuildCreateRefused
//   5/4 with the refusal code.
ServerReply BuildCreateRefused(std::uint16_t code);

// BuildCreateDone
//   5/6: one byte (the new character's slot; the client skips it), then its 121-byte entry.
ServerReply BuildCreateDone(const RoadCharacter& character);
