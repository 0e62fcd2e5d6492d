#pragma once

// The zone server's side of the zone login (6/1, 914 bytes: the character handle, the
// character's 16-byte name and 28 digests of 32 bytes). The seed that comes first is the
// core's; this takes the login and answers it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "tools/testserver/road/RoadAccount.h"
#include "tools/testserver/road/ServerReply.h"
#include "tools/testserver/road/ZoneDigests.h"

inline constexpr std::size_t kZoneLoginSize =
    2 + kCharNameSize + kTableDigestCount * kTableDigestLength;

struct ZoneLoginState {
    const ZoneDigestSet* digests = nullptr; // null: every digest is accepted
    // The account whose world login handed out the handle; null when none did.
    std::function<RoadAccount*(std::uint16_t handle)> findAccount;
    RoadAccount* account = nullptr; // the account of the last accepted login
};

// HandleZoneLogin
//   6/1: BadLength for a body that is not 914 bytes. Else Handled with 6/4 code 1 (index 0)
//   when no account has the handle or its selected character has another name; 6/4 code 327
//   with the index of the first digest that differs from the state's; otherwise the arrival
//   messages (BuildArrivalMessages) and 6/2, at the arrival point of the character's map
//   ((0, 0) when the account names none), and the account is kept in the state.
//   NotHandled for every other message.
RoadResult HandleZoneLogin(ZoneLoginState& state, std::uint8_t department, std::uint16_t command,
                           std::span<const std::uint8_t> body);
