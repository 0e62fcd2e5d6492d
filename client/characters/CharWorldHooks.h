#pragma once

// What the characters ask of the world, which lives above them: the ground under a point,
// the blocked cells, the set of character nodes the world draws, the current map's name and
// the camera. The world installs its CharWorldHooks at start-up; until then the defaults answer
// as a client without a loaded world: the ground point is the point itself (not found), no
// cell is blocked, the character and ground-item nodes go nowhere, there is no current map, no
// camera and no OX quiz.

#include <cstdint>

#include "client/services/Name12.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"

class Char;
class NiNode;

class CharWorldHooks {
public:
    virtual ~CharWorldHooks() = default;

    // GetGroundPoint
    //   World::GetGroundHeight: the ground point under (x, y) into kOut and true; false when
    //   there is no ground there, kOut then being (x, y, 0).
    virtual bool GetGroundPoint(float fX, float fY, NiPoint3& kOut);

    // IsBlocked
    //   World::IsBlocked: whether the cell of (x, y) is blocked.
    virtual bool IsBlocked(float fX, float fY);

    // AddCharNode / RemoveCharNode
    //   World::AddCharNode and World::RemoveCharNode with the character's root node.
    virtual void AddCharNode(Char* pkChar);
    virtual void RemoveCharNode(Char* pkChar);

    // AddGroundItemNode / RemoveGroundItemNode
    //   The world's ground-item node takes or lets go of a dropped item's node.
    virtual void AddGroundItemNode(NiNode* pkNode);
    virtual void RemoveGroundItemNode(NiNode* pkNode);

    // GetCurrentMapName
    //   The current map's name into kName; false when no map is current.
    virtual bool GetCurrentMapName(Name12& kName);

    // GetCurrentMapKind
    //   The current map's kind byte into rucKind; false when no map is current.
    virtual bool GetCurrentMapKind(std::uint8_t& rucKind);

    // GetCamera
    //   The world camera's translation and its level-of-detail scale; false without a camera.
    virtual bool GetCamera(NiPoint3& kTranslation, float& fLodScale);

    // GetCameraRotation
    //   The world camera's rotation; false without a camera (kRotation untouched).
    virtual bool GetCameraRotation(NiMatrix3& kRotation);

    // IsOxQuizOn
    //   The world's OX-quiz flag: false by default.
    virtual bool IsOxQuizOn();

    // GetCameraTargetTranslation
    //   The world translation of the camera's target object; false without one.
    virtual bool GetCameraTargetTranslation(NiPoint3& kTranslation);

    // ShakeCamera
    //   World::ShakeCamera: the world camera's oscillator starts from the "EffectViewInfo.brn"
    //   preset row at the current time.
    virtual void ShakeCamera(const std::uint8_t* pucPreset);

    // IsCameraShaking
    //   Whether the world camera's oscillator is running; false without a camera.
    virtual bool IsCameraShaking();

    // FindPath
    //   World::FindPath: the path finder plans from (fFromX, fFromY) to (fToX, fToY) over the
    //   block data, writing at most uiMaxPoints (x, y) points into pkPoints (z left as given);
    //   the point count (0: no path) and whether the path reaches the goal. No path here.
    virtual std::uint32_t FindPath(float fFromX, float fFromY, float fToX, float fToY,
                                   NiPoint3* pkPoints, std::uint32_t uiMaxPoints,
                                   bool& rbReachesGoal);

    // IsInArea
    //   World::IsInArea: whether (x, y) lies in the current map's area of that name; false when
    //   the map has no such area (here: no map, no areas).
    virtual bool IsInArea(const char* pcAreaName, float fX, float fY);
};

// SetCharWorldHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
CharWorldHooks* SetCharWorldHooks(CharWorldHooks* pkHooks);

// GetCharWorldHooks
//   The installed hooks, or the defaults.
CharWorldHooks& GetCharWorldHooks();
