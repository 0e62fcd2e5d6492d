/*
 * Keeps a controller attached to one modifier of its target system by name. SetTarget and
 * AfterLink look the name up through BindModifier and store a plain pointer, which derived
 * controllers read through GetModifier because it counts only while there is a target. Cloning
 * does not search by name: CopyMembers copies the name, and FinishClone takes the modifier's clone
 * from the clone map.
 */
#include "engine/particles/NiPSysModifierCtlr.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiHeapText.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/particles/NiPSysModifier.h"
#include "engine/particles/NiParticleSystem.h"

NiPSysModifierCtlr::NiPSysModifierCtlr() : m_pkModifier(nullptr) {}

NiPSysModifierCtlr::~NiPSysModifierCtlr() = default;

void NiPSysModifierCtlr::SetModifierName(const char* pcName) {
    // An empty name is stored as null, so TargetSuitsInterpolation can tell an unnamed controller
    // by the pointer alone.
    m_pcModifierName = pcName && pcName[0] ? NiCopyText(pcName) : nullptr;
}

NiPSysModifier* NiPSysModifierCtlr::GetModifier() const {
    // A system that goes clears the targets of its controllers, not the bindings.
    return m_pTarget ? m_pkModifier : nullptr;
}

const char* NiPSysModifierCtlr::GetControllerID() {
    return m_pcModifierName.get();
}

NiParticleSystem* NiPSysModifierCtlr::GetTargetSystem() const {
    return NiDynamicCast<NiParticleSystem>(m_pTarget);
}

void NiPSysModifierCtlr::BindModifier() {
    NiParticleSystem* pkSystem = GetTargetSystem();
    m_pkModifier = pkSystem ? pkSystem->GetModifierByName(m_pcModifierName.get()) : nullptr;
}

void NiPSysModifierCtlr::SetTarget(NiObjectNET* pkTarget) {
    // The old binding goes first, so that GetModifier cannot return a modifier of the former
    // system while the base changes targets; binding comes last because BindModifier reads
    // m_pTarget.
    m_pkModifier = nullptr;
    NiSingleInterpController::SetTarget(pkTarget);
    BindModifier();
}

bool NiPSysModifierCtlr::TargetSuitsInterpolation(NiObjectNET* pkTarget) const {
    NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(pkTarget);
    // The controller's own target need only exist; the name is looked up in pkTarget, which may be
    // another system, and the binding is not touched.
    if (!pkSystem || !m_pcModifierName || !m_pTarget) {
        return false;
    }
    const NiPSysModifier* pkModifier = pkSystem->GetModifierByName(m_pcModifierName.get());
    return pkModifier && AcceptsModifier(pkModifier);
}

void NiPSysModifierCtlr::OnSystemReset() {}

void NiPSysModifierCtlr::LoadBinary(NiObjectStream& kStream) {
    NiSingleInterpController::LoadBinary(kStream);
    char* pcName = nullptr;
    kStream.LoadCString(pcName);
    m_pcModifierName.reset(pcName);
}

void NiPSysModifierCtlr::SaveBinary(NiObjectStream& kStream) {
    NiSingleInterpController::SaveBinary(kStream);
    kStream.SaveCString(m_pcModifierName.get());
}

void NiPSysModifierCtlr::AfterLink(NiObjectStream& kStream) {
    NiSingleInterpController::AfterLink(kStream);
    BindModifier();
}

bool NiPSysModifierCtlr::IsEqual(NiObject* pkObject) {
    if (!NiSingleInterpController::IsEqual(pkObject)) {
        return false;
    }
    NiPSysModifierCtlr* pkOther = NiDynamicCast<NiPSysModifierCtlr>(pkObject);
    if (!pkOther) {
        return false;
    }
    NiPSysModifier* pkModifier = GetModifier();
    NiPSysModifier* pkOtherModifier = pkOther->GetModifier();
    // Two unbound controllers go on to the name test, while one bound against one unbound is
    // unequal. Bound modifiers are compared by content, so controllers on separate but equal
    // modifiers can be equal.
    if (!pkModifier || !pkOtherModifier) {
        if (pkModifier || pkOtherModifier) {
            return false;
        }
    } else if (!pkModifier->IsEqual(pkOtherModifier)) {
        return false;
    }
    return NiIsTextEqual(m_pcModifierName.get(), pkOther->m_pcModifierName.get());
}

void NiPSysModifierCtlr::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiSingleInterpController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPSysModifierCtlr"));
    kStrings.Add(NiMakeTextString("Modifier Name", m_pcModifierName.get()));
}

void NiPSysModifierCtlr::FinishClone(NiCloneContext& kCloning) {
    NiSingleInterpController::FinishClone(kCloning);
    NiObject* pkFound = nullptr;
    if (!m_pTarget || !kCloning.m_kCloneMap.GetAt(this, pkFound)) {
        return;
    }
    NiPSysModifierCtlr* pkClone = NiDynamicCast<NiPSysModifierCtlr>(pkFound);
    if (!pkClone || !pkClone->m_pTarget) {
        return;
    }
    NiObject* pkModifierClone = nullptr;
    // Cleared first, so a modifier that the run did not clone leaves the controller's clone
    // unbound.
    pkClone->m_pkModifier = nullptr;
    if (m_pkModifier && kCloning.m_kCloneMap.GetAt(m_pkModifier, pkModifierClone)) {
        pkClone->m_pkModifier = NiDynamicCast<NiPSysModifier>(pkModifierClone);
    }
}

void NiPSysModifierCtlr::CopyMembers(NiPSysModifierCtlr* pkClone, NiCloneContext& kCloning) {
    NiSingleInterpController::CopyMembers(pkClone, kCloning);
    // The binding is left out: m_pkModifier belongs to the original's system, and the clone would
    // drive that one.
    pkClone->m_pcModifierName = NiCopyText(m_pcModifierName.get());
}
