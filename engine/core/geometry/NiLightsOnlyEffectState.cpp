/*
 * Rebuilds the light list in a new state only when another effect is present; otherwise caller and
 * result share one object.
 */
#include "engine/core/geometry/NiLightsOnlyEffectState.h"

NiRefPtr<NiDynamicEffectState> NiLightsOnlyEffectState(NiDynamicEffectState* pkState) {
    if (!pkState) {
        return nullptr;
    }
    if (!pkState->GetProjLightHeadPos() && !pkState->GetProjShadowHeadPos() &&
        !pkState->GetEnvironmentMap() && !pkState->GetFogMap()) {
        return pkState;
    }
    NiRefPtr<NiDynamicEffectState> spLights = new NiDynamicEffectState;
    NiDynamicEffectState::Iterator kPos = pkState->GetLightHeadPos();
    while (kPos) {
        // GetNextLight also advances kPos, the loop's only step towards its end.
        spLights->AddEffect(pkState->GetNextLight(kPos));
    }
    return spLights;
}
