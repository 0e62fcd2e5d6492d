#pragma once

// The engine libraries the client uses. Each registers its start-up and shutdown with the
// engine's library registry by being included in the program: the core, the animation, the
// collision volumes, the portals, the particle systems, the audio and the Direct3D 9 renderer. The
// program, the road driver and the headless tools include this one header, so that they read
// the same scene files as the client does.

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/app/audio/NiAudioLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/scene/NiPortalLibrary.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
