#pragma once

// The display texts of the zone login and the zone transfer in the sample text tables: the
// data-file refusals (formats naming the refused table) and, in the second table, the
// transfer's unwalkable arrival.

#include <cstdint>

struct ZoneRoadText {
    std::uint32_t textId;
    const char* text;
};

// The rows of "TextData.brn".
inline constexpr ZoneRoadText kZoneRoadTexts[] = {
    {2291784405u, "The data file %s differs from the server's. Please update the game."},
    {456471347u, "The data file %s differs from the server's. Back to the login screen."},
    // The game's lost connections: the zone server's and the world server's.
    {0xCBCED23Au, "The connection to the game server was lost."},
    {0xCFCE1341u, "The connection to the world server was lost."},
};

// The rows of "TextData2.brn".
inline constexpr ZoneRoadText kZoneRoadTexts2[] = {
    {2123137170u, "You cannot arrive at that point."},
};
