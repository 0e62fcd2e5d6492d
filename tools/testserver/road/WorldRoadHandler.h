#pragma once

// Everything the world-manager connection takes after the world login, in one entry point:
// character select, the account-data requests, character creation, the hair shop and the
// latency probe's way back in the game.

#include <cstdint>
#include <span>

#include "tools/testserver/road/CharSelectState.h"
#include "tools/testserver/road/RoadAccount.h"
#include "tools/testserver/road/ServerReply.h"

// HandleWorldManagerRoad
//   The result of the first of HandleCharSelect, HandleAccountDataRequest, HandleCharCreate,
//   HandleHairShop and HandleTimeStampProbe (the world manager's leg) that takes the message;
//   NotHandled when none does. The answer to the last account-data request (31/6) ends the
//   zone login's road: the game's messages (BuildGameStateMessages) follow it.
RoadResult HandleWorldManagerRoad(CharSelectState& state, RoadAccount& account,
                                  std::uint8_t department, std::uint16_t command,
                                  std::span<const std::uint8_t> body);
