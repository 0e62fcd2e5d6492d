#pragma once

// The display texts of the zone login and the zone transfer in the sample text tables: the
// data-file refusals (formats naming the refused table) and, in the second table, the
// transfer's unwalkable arrival; and the chat's: its messages, the notice's format and the
// keywords of the '/' and '$' commands that come from the tables.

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
    // The chat entry and its commands.
    {0x28597396u, "There is no such command."},
    {0xBAD72752u, "That is no name to whisper to."},
    {0x48706B65u, "Nobody has whispered to you yet."},
    {0x4CB87A75u, "There is nobody of that name in the world."},
    {0x8BC37FD3u, "That player takes no whispers now."},
    {0xA300D0D3u, "You are in no party."},
    {0x88A89689u, "The party could not be told."},
    {0x3830508Au, "[Notice] %s"},
    {0xE61D1911u, "Name the player."},
    {0xE61E1911u, "Give the number."},
    {0xE61F1911u, "The term cannot be 0."},
    {0xE6201911u, "Give the reason."},
    {0x43706657u, "invite"},
    {0xE7271D0Au, "leave"},
    {0x31301252u, "kick"},
    {0x8373A89Cu, "leader"},
    {0x9798BBB1u, "notice"},
    {0x34350B0Eu, "release"},
    {0xA18DC7BFu, "jail"},
};

// The rows of "TextData2.brn".
inline constexpr ZoneRoadText kZoneRoadTexts2[] = {
    {2123137170u, "You cannot arrive at that point."},
    // A whisper the server cannot carry where the player stands.
    {0xC10ADD20u, "Whispers cannot be sent from here."},
};
