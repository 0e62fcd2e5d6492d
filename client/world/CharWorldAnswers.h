#pragma once

// The world's answers to what the characters ask of it (CharWorldHooks): the ground under a
// point, the blocked cells, the character nodes it draws and the current map's name. The
// world has no camera object yet, so the camera questions keep the characters' defaults.

#include "client/characters/CharWorldHooks.h"

class CharWorldAnswers : public CharWorldHooks {
public:
    // Instance
    //   The program's one CharWorldAnswers, which the client's start-up wiring installs.
    static CharWorldAnswers& Instance();

    // GetGroundPoint
    //   World::GetGroundHeight under (x, y); (x, y, 0) and false without ground.
    bool GetGroundPoint(float fX, float fY, NiPoint3& kOut) override;

    // IsBlocked
    //   World::IsBlocked.
    bool IsBlocked(float fX, float fY) override;

    // AddCharNode / RemoveCharNode
    //   World::AddCharNode / World::RemoveCharNode with the character.
    void AddCharNode(Char* pkChar) override;
    void RemoveCharNode(Char* pkChar) override;

    // GetCurrentMapName
    //   The world's current map name; false while it is empty.
    bool GetCurrentMapName(Name12& kName) override;
};
