#pragma once

// The display texts character select shows in the sample data: the wait box, the refusals of
// the select, delete and rename requests, the lost connection, and the voice-only text of a
// full zone (the kicked text 374499920 is the login screen's, tools/uilayout/AccountScreenData.h;
// 2847923909 also refuses a new character). Each names the text table it belongs to (1
// "TextData.brn", 2 "TextData2.brn").

#include <cstdint>

struct SampleDisplayText {
    std::uint8_t table;
    std::uint32_t id;
    const char* text;
};

inline constexpr SampleDisplayText kCharSelectTexts[] = {
    {1, 607144082, "Entering the world..."},
    {1, 2173753031, "All five character slots are used."},
    {1, 1836485343, "Select a character first."},
    {1, 3474329675, "The connection to the server was lost."},
    {1, 2155575422, "The server cannot be reached now. Please try again later."},
    {1, 239413302, "There is no character in this slot."},
    {1, 844857999, "This character cannot enter the world now."},
    {1, 726568865, "This character is already in the world."},
    {1, 3767433035, "Character refused (1410)."},
    {1, 916022610, "Character refused (1411)."},
    {1, 1016253352, "Character refused (1412)."},
    {1, 547208352, "Character refused (1413)."},
    {1, 1033203029, "Character refused (1414)."},
    {1, 1134324063, "Character refused (1415)."},
    {1, 731674969, "Character refused (1416)."},
    {1, 848194976, "Character refused (1417)."},
    {1, 1083799451, "Character refused (1418)."},
    {1, 697658719, "Character refused (1419)."},
    {1, 680879780, "Character refused (1420)."},
    {1, 3997792335, "Character refused (1421)."},
    {1, 546793820, "Character refused (1422)."},
    {1, 849373601, "Character refused (1423)."},
    {1, 91254085, "Character refused (1424)."},
    {1, 3885394270, "Character refused (1425)."},
    {1, 2129243814, "Character refused (1426)."},
    {1, 932542547, "Character refused (1427)."},
    {1, 965374299, "Character refused (1428)."},
    {1, 2991581986, "Character refused (1429)."},
    {1, 2256242384, "There is no character to delete in this slot."},
    {1, 1076860256, "The character could not be deleted."},
    {1, 815092362, "That name cannot be used."},
    {1, 2847923909, "That name cannot be given to this character."},
    {2, 2037278136, "Give this character a new name first."},
    {2, 3605400335, "The character has its new name."},
    {2, 170205213, "That name is taken or not allowed."},
    {2, 2816000752, "Renaming failed (%d)."},
    {2, 1905624285, "The world is full."},
};
