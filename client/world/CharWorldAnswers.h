#pragma once

// The world's answers to what the characters ask of it (CharWorldHooks): the ground under a
// point, the blocked cells, routes and areas, the character and ground-item nodes it draws,
// the current map's name and the world camera.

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

    // AddGroundItemNode / RemoveGroundItemNode
    //   World::AttachGroundItemNode / World::DetachGroundItemNode.
    void AddGroundItemNode(NiNode* pkNode) override;
    void RemoveGroundItemNode(NiNode* pkNode) override;

    // FindPath
    //   World::FindPath into (x, y) pairs, copied into the points (z left as given): the number
    //   copied, 0 when there is nowhere to go.
    std::uint32_t FindPath(float fFromX, float fFromY, float fToX, float fToY, NiPoint3* pkPoints,
                           std::uint32_t uiMaxPoints, bool& rbReachesGoal) override;

    // IsInArea
    //   World::IsInArea.
    bool IsInArea(const char* pcAreaName, float fX, float fY) override;

    // AddCharNode / RemoveCharNode
    //   World::AddCharNode / World::RemoveCharNode with the character.
    void AddCharNode(Char* pkChar) override;
    void RemoveCharNode(Char* pkChar) override;

    // GetCurrentMapName
    //   The world's current map name; false while it is empty.
    bool GetCurrentMapName(Name12& kName) override;

    // GetCamera / GetCameraRotation
    //   The main camera's world translation and level-of-detail scale, its world rotation;
    //   false before the world made its camera.
    bool GetCamera(NiPoint3& kTranslation, float& fLodScale) override;
    bool GetCameraRotation(NiMatrix3& kRotation) override;

    // GetCameraTargetTranslation
    //   The point the camera orbits and looks at (the player's look-at point); false before
    //   the world made its camera.
    bool GetCameraTargetTranslation(NiPoint3& kTranslation) override;

    // ShakeCamera / IsCameraShaking
    //   World::StartCameraShake with the preset row; whether the camera's oscillator runs
    //   (false before the world made its camera).
    void ShakeCamera(const std::uint8_t* pucPreset) override;
    bool IsCameraShaking() override;
};
