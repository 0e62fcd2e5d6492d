#pragma once

// What the world-manager connection's handlers keep beside the account: where the zone server
// listens, and how names and character numbers are shared with the other accounts of the run.

#include <cstdint>
#include <functional>
#include <string>

#include "tools/testserver/road/RoadAccount.h"

struct CharSelectState {
    std::string zoneAddress = "127.0.0.1"; // dotted decimal, sent in 4/3
    std::uint16_t zonePort = 0;
    // True when another account of the server has a character of that name; null: none has.
    std::function<bool(const CharName&)> isNameTaken;
    // A character number no character of the server has; null: one above the account's highest.
    std::function<std::uint32_t()> allocateCharNo;
};
