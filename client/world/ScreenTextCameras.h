#pragma once

// The screen-space camera of the head-up text layer (name lines and speech balloons). The layer
// makes its camera at its start-up and installs it here; the application re-lays it after every
// display change. Null while the layer does not exist.

#include "engine/core/scene/NiCamera.h"

// SetHeadUpTextCamera / GetHeadUpTextCamera
//   The head-up text layer's camera (a counted reference; null releases it).
void SetHeadUpTextCamera(NiCamera* pkCamera);
NiCamera* GetHeadUpTextCamera();
