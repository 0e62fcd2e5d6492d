#pragma once

// The display texts of character select's menu panel and name dialog, with the wording the
// sample text tables give them: those of "TextData.brn", then those of "TextData2.brn". The
// two info formats take (name, level, class name, map name) and (name, map name).

#include <cstdint>

#include "tools/uilayout/MessageBoxCaptions.h"

inline constexpr MessageBoxCaption kCharSelectWinTexts[] = {
    {1593688511, "Choose a character."},
    {3924741895, "No character is selected."},
    {1250922350, "%s\nLevel %d %s\n%s"},
    {810633290, "%s\nHeld in %s"},
    {3756212012, "Create"},
    {3773253151, "Delete"},
    {2293099494, "Start"},
    {3892568119, "Back"},
    {3806502329, "Type the new name."},
    {4207150896, "A name needs at least 4 characters."},
    {849182339, "This name cannot be used."},
};

inline constexpr MessageBoxCaption kCharSelectWinTexts2[] = {
    {3786459949, "Type the character's name to delete it."},
    {1018741961, "That is not the selected character's name."},
    {2756118236, "The character already has this name."},
};
