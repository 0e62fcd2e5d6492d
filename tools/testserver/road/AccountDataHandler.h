#pragma once

// The world manager's answers to the six account-data requests that follow a zone login
// (28/2, 28/4, 28/12, 28/14, 28/10, 31/6); each has no body.

#include <cstdint>
#include <span>

#include "tools/testserver/road/RoadAccount.h"
#include "tools/testserver/road/ServerReply.h"

// HandleAccountDataRequest
//   For the six requests: BadLength for a body that is not empty; else Handled with the one
//   reply (28/3, 28/5, 28/13, 28/15, 28/11, 31/7) from the account's blocks and prison term.
//   NotHandled for every other message.
RoadResult HandleAccountDataRequest(const RoadAccount& account, std::uint8_t department,
                                    std::uint16_t command, std::span<const std::uint8_t> body);
