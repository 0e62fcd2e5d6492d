#pragma once

// The display texts of the head-up text layer in the sample data: the store sign's line (the
// owner, the kind of store and the title line), the two kinds of store, the name of a character
// in state 4 and the academy word of a guild line. All are in the first table ("TextData.brn").

#include "tools/sampledata/CharSelectTexts.h"

inline constexpr SampleDisplayText kHeadUpTexts[] = {
    {1, 1250471795, "%s's %s%s"},
    {1, 4124374214, "buying store"},
    {1, 2850096309, "selling store"},
    {1, 2477915369, "%s (at home)"},
    {1, 2258887652, "Academy"},
};
