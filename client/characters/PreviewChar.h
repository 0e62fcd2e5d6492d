#pragma once

// A character that belongs to no world: the ones the character-select, character-creation and
// hair-shop screens show. Its root node is always shown.

#include "client/characters/Char.h"

class CharListEntry;

class PreviewChar : public Char {
public:
    // PreviewChar
    //   A Char whose root node is shown (not culled).
    PreviewChar();

    // InitFromEntry
    //   Takes the appearance (bytes 40-43) and the look block (bytes 44-86) of a character-list
    //   entry.
    void InitFromEntry(const CharListEntry& kEntry);
};
