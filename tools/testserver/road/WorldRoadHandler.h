#pragma once

// Everything the world-manager connection takes after the world login, in one entry point:
// character select, the account-data requests, character creation and the hair shop.

#include <cstdint>
#include <span>

#include "tools/testserver/road/CharSelectState.h"
#include "tools/testserver/road/RoadAccount.h"
#include "tools/testserver/road/ServerReply.h"

// HandleWorldManagerRoad
//   The result of the first of HandleCharSelect, HandleAccountDataRequest, HandleCharCreate
//   and HandleHairShop that takes the message; NotHandled when none does.
RoadResult HandleWorldManagerRoad(CharSelectState& state, RoadAccount& account,
                                  std::uint8_t department, std::uint16_t command,
                                  std::span<const std::uint8_t> body);
