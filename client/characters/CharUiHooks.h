#pragma once

// What the characters give the window library (client/ui/KtUiHooks.h): the player's own
// character's handle and the name-line point of a character found by its handle, which the
// speech bubble points at.

#include "client/ui/KtUiHooks.h"

class CharUiHooks : public KtCharHooks {
public:
    // Instance
    //   The program's one CharUiHooks, which the client's start-up wiring installs.
    static CharUiHooks& Instance();

    // GetMainCharHandle
    //   The handle of g_PKMAINCHAR; 65535 while there is none.
    std::uint16_t GetMainCharHandle() override;

    // GetNameTagPosition
    //   CharManager::FindByHandle, then the character's name-line point; false when no
    //   character has the handle.
    bool GetNameTagPosition(std::uint16_t usHandle, NiPoint3& rkPoint) override;
};
