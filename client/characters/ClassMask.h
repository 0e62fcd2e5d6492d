#pragma once

// Class masks: which classes may use an item or a skill. Bit n of the 32-bit mask stands for
// class id n (1 to 25; the five class lines start at 1 Fighter, 6 Cleric, 11 Archer, 16 Mage
// and 21 Joker, five ids each); bits 0 and 26-31 are not used. The item tooltips show a mask as
// a class-restriction text built from the "ClassName.brn" names and two display texts.

#include <cstdint>

// The display texts of the restriction text: shown alone when every class line is allowed,
// and appended after a class list.
inline constexpr std::uint32_t kAllClassesTextId = 0x96FED6E1;
inline constexpr std::uint32_t kClassListTailTextId = 0xEA04D9F3;

// ClassStyleGroup
//   1 for the class ids 1, 3, 5, 6, 8, 9, 21, 22, 23, 24 and 25; 2 for 11, 13 and 15; 3 for
//   16, 18 and 20; 0 for every other id.
std::uint8_t ClassStyleGroup(std::uint8_t ucClassId);

// MaskHasBaseClass
//   Whether some class id of the mask (bits 1 to 31) has the base class ucBase (GetBaseClassId;
//   base 0 is the base of the ids outside 1-25).
bool MaskHasBaseClass(std::uint32_t uiMask, std::uint8_t ucBase);

// FirstClassInMask
//   The lowest class id from ucFrom to 25 whose bit is set; 0 when ucFrom is above 25 or none
//   is set.
std::uint8_t FirstClassInMask(std::uint32_t uiMask, std::uint8_t ucFrom);

// JoinClassNames
//   Appends to the text (uiCapacity bytes, terminator included) the display names of the
//   classes 1 to 25 of the mask, in id order, separated by ", "; stops before a piece that
//   would not fit. False when it stopped (or for a null text or no room).
bool JoinClassNames(std::uint32_t uiMask, char* pcText, std::uint32_t uiCapacity);

// BuildClassRestrictionText
//   The text (uiCapacity bytes, terminator included) shown for the mask: the all-classes text
//   when all five lines are allowed; otherwise, line by line in the order Fighter, Archer,
//   Cleric, Mage, Joker, the name of the line's first allowed class and a blank, then the
//   list tail text. When a line's first allowed class is its fourth (4, 14, 9, 19, 24) and the
//   mask has a higher bit, the text is instead every allowed class's name (JoinClassNames), a
//   blank and the tail text. An empty mask gives the empty text. A piece that would not fit
//   ends the build with the text built so far. Nothing is written for a null text or no room.
void BuildClassRestrictionText(std::uint32_t uiMask, char* pcText, std::uint32_t uiCapacity);
