#pragma once

// The scenes of character select in a client folder, under "ResMenu\CharSelect\":
// "selectBack.nif" (a camera, the five stands "Avatar0" to "Avatar4" each holding a panel with
// a box collision volume the character picker hits, the wander points "RandomMove0" to
// "RandomMove3" and the approach points "AvataMove0" to "AvataMove4"), "CharacterGlowall.nif" (the
// glows "Avatar0" to "Avatar3"), "fairy.nif" and the property file "charselect.conf".

#include <string>

#include "engine/core/math/NiPoint3.h"

// Where the sample scene puts things: the camera, the point it looks at, and the stands, each
// a panel facing the camera of kStandHalfWidth either side of the stand and kStandHeight high.
inline const NiPoint3 kCharSelectCameraPosition(0.0f, -400.0f, 60.0f);
inline const NiPoint3 kCharSelectCameraTarget(0.0f, 0.0f, 60.0f);
inline constexpr float kStandSpacing = 100.0f;
inline constexpr float kStandHalfWidth = 40.0f;
inline constexpr float kStandHeight = 120.0f;

// CharSelectStandPosition
//   The position of stand uiSlot (0 to 4): in a row along x, the middle one at the origin.
NiPoint3 CharSelectStandPosition(unsigned int uiSlot);

// CharSelectWanderPoint / CharSelectApproachPoint
//   The positions of wander point uiIndex (0 to 3) and approach point uiSlot (0 to 4).
NiPoint3 CharSelectWanderPoint(unsigned int uiIndex);
NiPoint3 CharSelectApproachPoint(unsigned int uiSlot);

// WriteCharSelectScenes
//   Writes the three scene files and the property file into clientRoot; true when all are
//   written, false with the first failure's error.
bool WriteCharSelectScenes(const std::string& clientRoot, std::string& error);
