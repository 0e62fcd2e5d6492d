/*
 * Ties a controller to one extra-data object of its target by name. The name is the lasting part:
 * it is saved, loaded and copied to clones, while the pointer to the extra data is derived from
 * it. FindExtraData does that lookup, and AfterLink and SetTarget call it once the base class has
 * done its step. Cloning differs, since FinishClone takes the pointer from the clone map instead
 * of searching by name.
 */
#include "engine/animation/NiExtraDataController.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiHeapText.h"
#include "engine/core/object/NiObjectNET.h"
#include "engine/core/object/NiObjectStream.h"

// An empty name is stored as null, so the null tests in FindExtraData and TargetSuitsInterpolation
// cover both cases.
NiExtraDataController::NiExtraDataController(const char* pcExtraDataName,
                                             NiInterpolator* pkInterpolator)
    : NiSingleInterpController(pkInterpolator),
      m_pcExtraDataName(pcExtraDataName && pcExtraDataName[0] ? NiCopyText(pcExtraDataName)
                                                              : nullptr) {}

NiExtraDataController::~NiExtraDataController() = default;

void NiExtraDataController::LoadBinary(NiObjectStream& kStream) {
    NiSingleInterpController::LoadBinary(kStream);
    char* pcName = nullptr;
    kStream.LoadCString(pcName);
    m_pcExtraDataName.reset(pcName);
}

void NiExtraDataController::SaveBinary(NiObjectStream& kStream) {
    NiSingleInterpController::SaveBinary(kStream);
    kStream.SaveCString(m_pcExtraDataName.get());
}

void NiExtraDataController::AfterLink(NiObjectStream& kStream) {
    NiSingleInterpController::AfterLink(kStream);
    if (m_pTarget) {
        FindExtraData();
    }
}

bool NiExtraDataController::IsEqual(NiObject* pkObject) {
    if (!NiSingleInterpController::IsEqual(pkObject)) {
        return false;
    }
    NiExtraDataController* pkOther = NiDynamicCast<NiExtraDataController>(pkObject);
    if (!pkOther) {
        return false;
    }
    // Entered when at least one side is null. One null and one set gives false; two nulls go on to
    // the name comparison.
    if (!m_spExtraData || !pkOther->m_spExtraData) {
        if (m_spExtraData || pkOther->m_spExtraData) {
            return false;
        }
    } else if (!m_spExtraData->IsEqual(pkOther->m_spExtraData)) {
        return false;
    }
    return NiIsTextEqual(m_pcExtraDataName.get(), pkOther->m_pcExtraDataName.get());
}

void NiExtraDataController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiSingleInterpController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiExtraDataController"));
    kStrings.Add(NiMakeTextString("Extra Data Name", m_pcExtraDataName.get()));
}

void NiExtraDataController::FinishClone(NiCloneContext& kCloning) {
    NiSingleInterpController::FinishClone(kCloning);

    NiObject* pkClonedSelf = nullptr;
    // The clone map leads from this controller to its clone. Without an entry there is no clone to
    // complete.
    if (!m_pTarget || !kCloning.m_kCloneMap.GetAt(this, pkClonedSelf)) {
        return;
    }
    NiExtraDataController* pkClone = NiDynamicCast<NiExtraDataController>(pkClonedSelf);
    if (!pkClone || !pkClone->m_pTarget) {
        return;
    }
    NiObject* pkClonedData = nullptr;
    // Extra data that is not in the map was not cloned. The clone then gets null and not the
    // original's object, which both controllers would otherwise animate.
    if (m_spExtraData && kCloning.m_kCloneMap.GetAt(m_spExtraData, pkClonedData)) {
        pkClone->m_spExtraData = NiDynamicCast<NiExtraData>(pkClonedData);
    } else {
        pkClone->m_spExtraData = nullptr;
    }
}

void NiExtraDataController::SetTarget(NiObjectNET* pkTarget) {
    // Cleared first, so that a null pkTarget leaves no extra data of the old target behind. The
    // lookup reads m_pTarget and therefore has to follow the base call.
    m_spExtraData = nullptr;
    NiSingleInterpController::SetTarget(pkTarget);
    if (pkTarget) {
        FindExtraData();
    }
}

const char* NiExtraDataController::GetControllerID() {
    return m_pcExtraDataName.get();
}

bool NiExtraDataController::TargetSuitsInterpolation(NiObjectNET* pkTarget) const {
    return pkTarget && m_pcExtraDataName && pkTarget->GetExtraData(m_pcExtraDataName.get());
}

void NiExtraDataController::CopyMembers(NiExtraDataController* pkClone, NiCloneContext& kCloning) {
    NiSingleInterpController::CopyMembers(pkClone, kCloning);
    pkClone->m_pcExtraDataName = NiCopyText(m_pcExtraDataName.get());
}

void NiExtraDataController::FindExtraData() {
    m_spExtraData =
        m_pTarget && m_pcExtraDataName ? m_pTarget->GetExtraData(m_pcExtraDataName.get()) : nullptr;
}
