#pragma once

#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiDynamicEffectState.h"

// NiLightsOnlyEffectState
//   The effect state particles and lines keep for an inherited one: pkState itself when it
//   holds nothing but lights, else a new state with only its lights (no projected lights or
//   shadows, environment or fog map); null for null.
NiRefPtr<NiDynamicEffectState> NiLightsOnlyEffectState(NiDynamicEffectState* pkState);
