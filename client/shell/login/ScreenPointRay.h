#pragma once

// The world ray through a screen pixel, for the login screens that pick objects of their 3D
// scenes with the mouse.

#include <cstdint>

#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiCamera.h"

// ScreenPointToRay
//   The world ray of the camera through a screen pixel (y down) of a screen of the window
//   manager's size. The camera's own pixel conversion needs the renderer's current target,
//   which exists only inside a frame; the clicks are read in the update, between frames.
//   False for a pixel outside the camera's viewport or a viewport without area.
bool ScreenPointToRay(const NiCamera& kCamera, std::int32_t iX, std::int32_t iY, NiPoint3& kOrigin,
                      NiPoint3& kDirection);
