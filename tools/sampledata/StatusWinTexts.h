#pragma once

// The display texts of the character status window and the titles window in the sample data:
// the window titles, the labels with their tooltips and the button captions (table 1 the first
// table, "TextData.brn"; table 2 the second, "TextData2.brn").

#include "tools/sampledata/CharSelectTexts.h"

inline constexpr SampleDisplayText kStatusWinTexts[] = {
    {1, 3606503135, "Character"},
    {1, 473839482, "Titles"},
    {1, 3757110854, "Title"},
    {1, 2158270101, "Name"},
    {1, 1247775651, "Class"},
    {1, 2343277225, "Guild"},
    {1, 1163893164, "Exp"},
    {1, 2611910376, "Honour"},
    {1, 1398774696, "Strength"},
    {1, 1147117977, "Dexterity"},
    {1, 2628487905, "Constitution"},
    {1, 1231003042, "Intelligence"},
    {1, 1465883805, "Mental power"},
    {1, 4211751488, "Raises the weapon class."},
    {1, 3960094769, "Raises the to-hit and to-block."},
    {1, 877868416, "Raises the maximum HP."},
    {1, 4043979834, "Raises the magic attack."},
    {1, 4278860597, "Raises the maximum SP and the magic resistance."},
    {1, 3758617667, "Hit points"},
    {1, 3943167043, "Spirit points"},
    {1, 2762838691, "Free points"},
    {1, 1128610382, "Points to spend on the stats."},
    {1, 4176798785, "Kill points"},
    {1, 2426179552, "Points earned in battle."},
    {1, 912271154, "Reload items"},
    {1, 3544334666, "Weapon class"},
    {1, 877144875, "Armour class"},
    {1, 2583949790, "To hit"},
    {1, 3655985742, "To block"},
    {1, 994800536, "Magic attack"},
    {1, 758937240, "Magic resist."},
    {1, 3925360931, "Details"},
    {1, 1755415238, "Character titles"},
    {1, 2784679405, "Apply"},
    {2, 3313531275, "Spend one free point"},
    {2, 4280839035, "The card collection"},
    {2, 2158787520, "Cards"},
    {2, 3789237572, "Worn: %s"},
    {2, 3671384881, "%s"},
};
