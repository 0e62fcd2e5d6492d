#pragma once

// The world manager's side of the hair shop: price request (4/124, one byte), purchase (4/120,
// the four appearance bytes) and leave (3/31, one byte). The server reads no hair, colour or face
// table, so it charges a gender change the tier-5 coupon and any other change the lowest tier with
// a coupon.

#include <cstdint>
#include <span>

#include "tools/testserver/road/RoadAccount.h"
#include "tools/testserver/road/ServerReply.h"

// HandleHairShop
//   BadLength for a body of another length than the request's. Else Handled with:
//   - 4/124: 4/125 code 4736 with the account's six coupon tiers;
//   - 4/120: the account's first purchase refusal when it has one (used up, nothing else
//     changes); else for the selected character, 4/121 4740 when there is none or the class
//     differs, 4741 when nothing differs, 4739 when no coupon pays for it; else 4736, one coupon of
//     the tier used is spent and the appearance becomes the character's;
//   - 3/31: 3/20, the account's character list.
//   NotHandled for every other message.
RoadResult HandleHairShop(RoadAccount& account, std::uint8_t department, std::uint16_t command,
                          std::span<const std::uint8_t> body);
