/*
 * Copies an interpolated float into a light's dimmer whenever an update is due and raises the
 * light's revision, so that the change can be noticed. The class adds no state of its own, which
 * is why cloning and comparing rest wholly on the base class.
 */
#include "engine/animation/NiLightDimmerController.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/scene/NiLight.h"

NiLightDimmerController::NiLightDimmerController(NiInterpolator* pkInterpolator)
    : NiFloatInterpController(pkInterpolator) {}

NiLightDimmerController::~NiLightDimmerController() = default;

NiObject* NiLightDimmerController::CreateObject() {
    return new NiLightDimmerController;
}

NiObject* NiLightDimmerController::MakeClone(NiCloneContext& kCloning) {
    NiLightDimmerController* pkClone = new NiLightDimmerController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool NiLightDimmerController::IsEqual(NiObject* pkObject) {
    return NiFloatInterpController::IsEqual(pkObject);
}

void NiLightDimmerController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiFloatInterpController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiLightDimmerController"));
}

void NiLightDimmerController::Update(float fTime) {
    if (!UpdateIsDue(fTime) || !m_spSource) {
        return;
    }
    float fDimmer = 0.0f;
    // On failure the starting 0 is dropped, so the light keeps its last dimmer instead of going
    // dark.
    if (!m_spSource->UpdateFloat(m_fLastScaledTime, m_pTarget, fDimmer)) {
        return;
    }
    if (NiLight* pkLight = NiDynamicCast<NiLight>(m_pTarget)) {
        // No clamping: a value of 2.5 is stored as 2.5.
        pkLight->SetDimmer(fDimmer);
        pkLight->SetRevision(pkLight->GetRevision() + 1);
    }
}

bool NiLightDimmerController::TargetSuitsInterpolation(NiObjectNET* pkTarget) const {
    return NiIsKindOf(NiLight::GetStaticTypeRecord(), pkTarget) != nullptr;
}

void NiLightDimmerController::GetTargetFloatValue(float& kValue) const {
    // Without a light kValue is not written, so the caller should set it first.
    if (const NiLight* pkLight = NiDynamicCast<NiLight>(m_pTarget)) {
        kValue = pkLight->GetDimmer();
    }
}
