#pragma once

// The display texts of character creation, the hair shop and the hosted-mode notice in the
// sample data: captions, labels, guidance, refusals and purchase results. Each names the text
// table it belongs to (1 "TextData.brn", 2 "TextData2.brn"). Texts these screens share with
// character select and the login screen are written with those (CharSelectTexts.h,
// tools/uilayout/CharSelectWinTexts.h, MessageBoxCaptions.h, AccountScreenData.h): 2173753031,
// 2847923909, 3474329675, 374499920, 4207150896, 849182339 and the OK caption 1331644831.
// The "%s(%d)" boxes append the result code to 3571006528 and 2498226385, which therefore end
// without a full stop.

#include "tools/sampledata/CharSelectTexts.h"

inline constexpr SampleDisplayText kCreationShopTexts[] = {
    // Creation: the name rules and the refusals of the create request.
    {1, 3941984070, "Enter a name."},
    {1, 3472754479, "That name is already taken."},
    {1, 3419190550, "The server does not accept that name."},
    {1, 210332305, "The character could not be created."},
    {1, 3334652119, "Characters cannot be created now. Please try again later."},
    // Creation panel: captions and guidance per stage and class.
    {1, 1169396396, "Exit"},
    {1, 3541183542, "Reset"},
    {1, 640784257, "Choose a class: click one of the five cards."},
    {1, 2357562783, "Fighter: strong in close combat. Click again to change gender, OK to choose."},
    {1, 763656607, "Cleric: heals and shields allies. Click again to change gender, OK to choose."},
    {1, 731476885, "Archer: strikes from afar. Click again to change gender, OK to choose."},
    {1, 792083090, "Mage: masters the elements. Click again to change gender, OK to choose."},
    {2, 860129682,
     "Joker: fights with tricks and claws. Click again to change gender, OK to choose."},
    {1, 1839847407, "Choose the look, enter a name and press OK to create the character."},
    // Creation information window: the row labels (by what each row shows) and values.
    {1, 2528283296, "Class"},
    {1, 2359531499, "Gender"},
    {1, 1185189013, "Face"},
    {1, 1219596949, "Hair"},
    {1, 2511246755, "Colour"},
    {1, 1319409301, "Name"},
    {1, 2778764963, "Female"},
    {1, 1298110357, "Male"},
    {1, 4127055899, "None"},
    // Hair shop: the purchase.
    {1, 2189262185, "Nothing has been changed."},
    {1, 2649867969, "You have no coupon for this change."},
    {1, 2409529198, "Use one %s for this change?"},
    {1, 1753831807, "A new gender also resets hair, colour and face. Go on?"},
    {1, 2794095039, "Your new look is ready."},
    {1, 3571006528, "The purchase failed"},
    {1, 2498226385, "The coupon could not be used"},
    {1, 942497856, "This look cannot be bought now."},
    // Hair-shop windows.
    {1, 2157430997, "Try a new look, then press Buy."},
    {1, 3662099761, "Buy"},
    {1, 3152600112, "Restore"},
    {1, 810517115, "Hair Shop"},
    {1, 1146434676, "Hair Colour"},
    {1, 1195122978, "Hair Style"},
    {1, 976625952, "Face"},
    {1, 3487022075, "Gender"},
    {1, 2189331063, "Basic"},
    {1, 2022408374, "Special"},
    {1, 2509083261, "Premium"},
    {1, 3570815284, "Back"},
    {1, 1112702319, "Male"},
    {1, 2593356925, "Female"},
    // The hosted-mode notice window's title.
    {2, 2531508972, "Quillnest Notice"},
};

// The text ids these screens show that the texts above do not hold, with their tables: written
// with character select's and the login screen's texts.
struct SharedScreenTextId {
    std::uint8_t table;
    std::uint32_t id;
};

inline constexpr SharedScreenTextId kCreationShopSharedTextIds[] = {
    {1, 2173753031}, {1, 2847923909}, {1, 3474329675}, {1, 374499920},
    {1, 4207150896}, {1, 849182339},  {1, 1331644831},
};
