/*
 * Watches a looping controller's scaled time and asks the target particle system for a reset when
 * that time goes backwards. The previous time is the only state it keeps between updates.
 */
#include "engine/particles/NiPSysResetOnLoopCtlr.h"

#include <cfloat>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/particles/NiParticleSystem.h"

NiPSysResetOnLoopCtlr::NiPSysResetOnLoopCtlr() : m_fLastLoopTime(-FLT_MAX) {}

NiPSysResetOnLoopCtlr::~NiPSysResetOnLoopCtlr() = default;

NiObject* NiPSysResetOnLoopCtlr::CreateObject() {
    return new NiPSysResetOnLoopCtlr;
}

void NiPSysResetOnLoopCtlr::Update(float fTime) {
    SetCycleType(LOOP);
    NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(m_pTarget);
    if (!pkSystem || ShouldSkipUpdate(fTime)) {
        return;
    }
    const float fScaled = GetLastScaledTime();
    // Seeding with the current time keeps the first update from counting as a wrap.
    if (m_fLastLoopTime == -FLT_MAX) {
        m_fLastLoopTime = fScaled;
    }
    // With a loop from 0 to 2, a step from 1.9 to 0.1 requests a reset; an equal time does not.
    if (m_fLastLoopTime > fScaled) {
        pkSystem->RequestReset();
    }
    m_fLastLoopTime = fScaled;
}

bool NiPSysResetOnLoopCtlr::TargetIsRequiredType(NiObjectNET* pkTarget) const {
    return NiDynamicCast<NiParticleSystem>(pkTarget) != nullptr;
}

NiObject* NiPSysResetOnLoopCtlr::MakeClone(NiCloneContext& kCloning) {
    NiPSysResetOnLoopCtlr* pkClone = new NiPSysResetOnLoopCtlr;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiPSysResetOnLoopCtlr::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTimeController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPSysResetOnLoopCtlr"));
}
