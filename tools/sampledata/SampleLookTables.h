#pragma once

// The look tables of the sample data: "HairInfo.brn", "HairColorInfo.brn", "FaceInfo.brn" and
// "ClassName.brn", with rows that give character creation choices for every class line and
// gender and the hair shop something on each of its grade pages. Rows past the designed ones
// (when more rows are asked for) are plain fillers of grade 3, which no screen offers.
//
// Row layouts (byte offsets in the row):
//   HairInfo (82 bytes): 0 hair id (u8, the row's position), 1 index name (32), 33 display name
//     (32), 65 grade (u8), 66 / 70 / 74 / 78 availability (u32) for the Fighter, Archer,
//     Cleric and Mage lines (the Joker reads the Mage column): 0 never, 1 male only, 2 female
//     only, 3 both; then, to 485 bytes, the Joker column and the hair parts (SampleLookGear.h).
//   HairColorInfo (62 bytes): 0 colour key (u8, the row index), 1 index name (15), 16 display
//     name (30), 46 detail texture name (15), 61 grade (u8).
//   FaceInfo (54 bytes): 0 face key (u8, the row index), 1 display name (32), 33 grade (u8),
//     34 to 53 the face model and texture numbers for each class line and gender (the pairs of
//     line 1 male, line 1 female, line 6 male ... line 21 female).
//   ClassName (53 bytes): 0 class id (u8, the row index), 1 four spare bytes, 5 model folder
//     name (16), 21 display name (32); rows 0 to 25 are class ids 0 to 25.
// A grade g costs the shop's tier g - 1 (tier 0 for grade 0); the shop's pages show grades 0
// and 1, 4, and 5.

#include <cstdint>

#include "tools/tablewriter/TableWriter.h"

// The hair rows: name, grade and availability for the Fighter, Archer, Cleric and Mage lines.
struct SampleHair {
    const char* name;
    std::uint8_t grade;
    std::uint32_t fighter;
    std::uint32_t archer;
    std::uint32_t cleric;
    std::uint32_t mage;
};

inline constexpr SampleHair kSampleHairs[] = {
    {"Short Crop", 0, 3, 3, 3, 3},  {"Side Part", 0, 3, 3, 3, 3},   {"Ponytail", 0, 3, 3, 3, 3},
    {"Braids", 0, 2, 3, 3, 3},      {"Mohawk", 0, 1, 3, 3, 3},      {"Long Waves", 0, 0, 3, 3, 2},
    {"Topknot", 0, 0, 0, 0, 1},     {"Curls", 1, 3, 3, 3, 3},       {"Bob", 1, 3, 3, 3, 3},
    {"Spikes", 2, 3, 3, 3, 3},      {"Dreadlocks", 3, 3, 3, 3, 3},  {"Twin Tails", 4, 3, 3, 3, 3},
    {"Royal Braid", 4, 3, 3, 3, 3}, {"Flame Crest", 5, 3, 3, 3, 3}, {"Starlight", 5, 3, 3, 3, 3},
};

// The hair-colour and face rows: name and grade.
struct SampleLookPart {
    const char* name;
    std::uint8_t grade;
};

inline constexpr SampleLookPart kSampleHairColors[] = {
    {"Black", 0}, {"Brown", 0}, {"Blonde", 0}, {"Red", 0},    {"Silver", 1},
    {"Ash", 1},   {"Blue", 4},  {"Green", 4},  {"Violet", 5}, {"Gold", 5},
};

inline constexpr SampleLookPart kSampleFaces[] = {
    {"Calm", 0},  {"Bright", 0},   {"Stern", 0},   {"Gentle", 0},
    {"Sharp", 1}, {"Freckled", 4}, {"Scarred", 5}, {"Painted", 5},
};

// The class names of ids 0 to 25 (id 0 has none) and the model folders of the five lines.
inline constexpr const char* kSampleClassNames[26] = {
    "",         "Fighter",   "Warrior", "Gladiator", "Knight",   "Warlord",  "Cleric",
    "Priest",   "Bishop",    "Paladin", "Saint",     "Archer",   "Hunter",   "Ranger",
    "Marksman", "Scout",     "Mage",    "Wizard",    "Warlock",  "Sorcerer", "Archmage",
    "Joker",    "Trickster", "Gambler", "Jester",    "Harlequin"};

// The byte offsets of the fields the tests read back.
inline constexpr std::uint32_t kSampleHairNameOffset = 33;
inline constexpr std::uint32_t kSampleHairColorNameOffset = 16;
inline constexpr std::uint32_t kSampleFaceNameOffset = 1;

// BuildSampleHairInfo / BuildSampleHairColorInfo / BuildSampleFaceInfo / BuildSampleClassNames
//   The table of the version: the designed rows, then fillers up to rows rows; scrambled.
TableWriter BuildSampleHairInfo(std::uint32_t version, std::uint32_t rows);
TableWriter BuildSampleHairColorInfo(std::uint32_t version, std::uint32_t rows);
TableWriter BuildSampleFaceInfo(std::uint32_t version, std::uint32_t rows);
TableWriter BuildSampleClassNames(std::uint32_t version, std::uint32_t rows);
