/*
 * Turns a bool from the interpolator into the culled flag of the target, and reads that flag back
 * as a bool, inverted both ways. Update stops at the first thing it lacks: a due time, a source, a
 * successful answer or a target of the right class. Loading takes two passes, and each runs the
 * base part before the key data link.
 */
#include "engine/animation/NiVisController.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/scene/NiAVObject.h"

NiVisController::NiVisController(NiInterpolator* pkInterpolator)
    : NiBoolInterpController(pkInterpolator) {}

NiVisController::~NiVisController() = default;

NiObject* NiVisController::CreateObject() {
    return new NiVisController;
}

NiObject* NiVisController::MakeClone(NiCloneContext& kCloning) {
    NiVisController* pkClone = new NiVisController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiVisController::LoadBinary(NiObjectStream& kStream) {
    NiBoolInterpController::LoadBinary(kStream);
    LoadKeyDataLink(kStream);
}

void NiVisController::ResolveLinks(NiObjectStream& kStream) {
    NiBoolInterpController::ResolveLinks(kStream);
    ResolveKeyDataLink(kStream);
}

void NiVisController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBoolInterpController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiVisController"));
}

void NiVisController::Update(float fTime) {
    // UpdateIsDue is called first, so it runs even for a controller that has no interpolator.
    if (!UpdateIsDue(fTime) || !m_spSource) {
        return;
    }
    bool bShown = false;
    if (!m_spSource->UpdateBool(m_fLastScaledTime, m_pTarget, bShown)) {
        return;
    }
    if (NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(m_pTarget)) {
        // The flag means hidden, hence the negation: a bool of true sets it to false.
        pkTarget->SetAppCulled(!bShown);
    }
}

bool NiVisController::TargetSuitsInterpolation(NiObjectNET* pkTarget) const {
    return NiIsKindOf(NiAVObject::GetStaticTypeRecord(), pkTarget) != nullptr;
}

void NiVisController::GetTargetBoolValue(bool& kValue) const {
    if (const NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(m_pTarget)) {
        kValue = !pkTarget->GetAppCulled();
    }
}
