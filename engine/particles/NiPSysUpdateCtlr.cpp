/*
 * Drives a particle system's simulation from the controller chain. Update works out the scaled
 * time and passes it to the target system, while SetTarget places the controller behind the others
 * so that their results are ready for the step.
 */
#include "engine/particles/NiPSysUpdateCtlr.h"

#include <cfloat>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectNET.h"
#include "engine/particles/NiParticleSystem.h"

NiPSysUpdateCtlr::NiPSysUpdateCtlr() {
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
}

NiPSysUpdateCtlr::~NiPSysUpdateCtlr() = default;

NiObject* NiPSysUpdateCtlr::CreateObject() {
    return new NiPSysUpdateCtlr;
}

void NiPSysUpdateCtlr::Update(float fTime) {
    // The range must be open while the skip test runs, since clamping to [0, 0] would hold the
    // scaled time at 0. It is closed again before the target is looked at, so a skipped update
    // restores it too.
    m_fLoKeyTime = -FLT_MAX;
    m_fHiKeyTime = FLT_MAX;
    SetCycleType(CLAMP);
    const bool bSkip = ShouldSkipUpdate(fTime);
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;

    NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(m_pTarget);
    if (pkSystem && !bSkip) {
        pkSystem->UpdateSystem(GetLastScaledTime());
    }
}

void NiPSysUpdateCtlr::SetTarget(NiObjectNET* pkTarget) {
    NiTimeController::SetTarget(pkTarget);
    if (!m_pTarget || !GetNext()) {
        return;
    }
    // Unlinked from wherever it stands (the head, after the base's step) and put behind the
    // last controller; the chain holds the only reference while it moves.
    NiRefPtr<NiTimeController> spKeep = this;
    m_pTarget->RemoveController(this);
    NiTimeController* pkLast = m_pTarget->GetControllers();
    if (!pkLast) {
        m_pTarget->SetControllers(this);
        return;
    }
    // A chain of this, A, B has become A, B by now and ends as A, B, this.
    while (pkLast->GetNext()) {
        pkLast = pkLast->GetNext();
    }
    pkLast->SetNext(this);
}

bool NiPSysUpdateCtlr::TargetIsRequiredType(NiObjectNET* pkTarget) const {
    return NiDynamicCast<NiParticleSystem>(pkTarget) != nullptr;
}

NiObject* NiPSysUpdateCtlr::MakeClone(NiCloneContext& kCloning) {
    NiPSysUpdateCtlr* pkClone = new NiPSysUpdateCtlr;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiPSysUpdateCtlr::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTimeController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPSysUpdateCtlr"));
}
