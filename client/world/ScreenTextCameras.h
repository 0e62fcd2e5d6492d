#pragma once

// The screen-space cameras of the head-up text layer (name lines and speech balloons) and of
// the hit-text effects. Each layer makes its camera at its start-up and installs it here; the
// application re-lays both after every display change. Null while the layer does not exist.

#include "engine/core/scene/NiCamera.h"

// SetHeadUpTextCamera / GetHeadUpTextCamera
//   The head-up text layer's camera (a counted reference; null releases it).
void SetHeadUpTextCamera(NiCamera* pkCamera);
NiCamera* GetHeadUpTextCamera();

// SetHitTextCamera / GetHitTextCamera
//   The hit-text effects' camera (a counted reference; null releases it).
void SetHitTextCamera(NiCamera* pkCamera);
NiCamera* GetHitTextCamera();
