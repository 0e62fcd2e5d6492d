/*
 * Connects the bool controller base to a modifier's active flag: the base evaluates the
 * interpolator and calls SetModifierValue, and reads the flag back through GetModifierValue for
 * poses.
 */
#include "engine/particles/NiPSysModifierActiveCtlr.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/particles/NiPSysModifier.h"

NiPSysModifierActiveCtlr::NiPSysModifierActiveCtlr() = default;

NiPSysModifierActiveCtlr::~NiPSysModifierActiveCtlr() = default;

NiObject* NiPSysModifierActiveCtlr::CreateObject() {
    return new NiPSysModifierActiveCtlr;
}

void NiPSysModifierActiveCtlr::GetModifierValue(bool& bValue) const {
    if (const NiPSysModifier* pkModifier = GetModifier()) {
        bValue = pkModifier->GetActive();
    }
}

void NiPSysModifierActiveCtlr::SetModifierValue(bool bValue) {
    NiPSysModifier* pkModifier = GetModifier();
    // SetActive is virtual, so an override sees real changes and not a call per update: the values
    // true, true, false on an active modifier give one call.
    if (pkModifier && pkModifier->GetActive() != bValue) {
        pkModifier->SetActive(bValue);
    }
}

NiObject* NiPSysModifierActiveCtlr::MakeClone(NiCloneContext& kCloning) {
    NiPSysModifierActiveCtlr* pkClone = new NiPSysModifierActiveCtlr;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiPSysModifierActiveCtlr::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifierBoolCtlr::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPSysModifierActiveCtlr"));
}

// The flag belongs to NiPSysModifier itself, so no cast to a derived class is needed.
bool NiPSysModifierActiveCtlr::AcceptsModifier(const NiPSysModifier* /*pkModifier*/) const {
    return true;
}
