/*
 * Feeds the application time to shaders through a float extra data on the target geometry.
 * SetTarget finds or creates that extra data and keeps a reference, and Update then writes each
 * new time into it. The streaming overrides keep the controller itself out of saved scenes while
 * letting the rest of its chain through.
 */
#include "engine/renderer/shader/NiD3DTimeSyncController.h"

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectNET.h"
#include "engine/core/object/NiObjectStream.h"

NiD3DTimeSyncController::NiD3DTimeSyncController() {
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
    m_bCompareScaledTime = false;
}

NiD3DTimeSyncController::~NiD3DTimeSyncController() = default;

NiObject* NiD3DTimeSyncController::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiD3DTimeSyncController* pkClone = new NiD3DTimeSyncController;
    // The extra data is deliberately not copied: a shared pointer would make the clone write into
    // the original geometry's data.
    NiTimeController::CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiD3DTimeSyncController::LoadBinary(NiObjectStream& /*kStream*/) {}

void NiD3DTimeSyncController::ResolveLinks(NiObjectStream& /*kStream*/) {}

void NiD3DTimeSyncController::SaveBinary(NiObjectStream& /*kStream*/) {}

bool NiD3DTimeSyncController::RegisterForSave(NiObjectStream& kStream) {
    if (m_spNext) {
        // Passing the call on matters because controllers form a chain: stopping here would lose
        // those behind this one.
        m_spNext->RegisterForSave(kStream);
    }
    return true;
}

void NiD3DTimeSyncController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    kStrings.Add(NiMakeHeaderString("NiD3DTimeSyncController"));
}

void NiD3DTimeSyncController::Update(float fTime) {
    if (!m_pTarget || !m_spExtraData) {
        return;
    }
    if (ShouldSkipUpdate(fTime)) {
        return;
    }
    m_spExtraData->SetValue(fTime);
}

void NiD3DTimeSyncController::SetTarget(NiObjectNET* pkTarget) {
    NiTimeController::SetTarget(pkTarget);
    if (!pkTarget) {
        return;
    }

    // Taking over an existing float keeps its current value and lets several controllers drive one
    // extra data.
    NiExtraData* pkFound = pkTarget->GetExtraData(UPDATE_TIME_NAME);
    NiFloatExtraData* pkTime = NiDynamicCast<NiFloatExtraData>(pkFound);
    if (pkTime) {
        m_spExtraData = pkTime;
        return;
    }

    // Another class under the name would hide the time from the shaders: it gives way.
    if (pkFound) {
        pkTarget->RemoveExtraData(UPDATE_TIME_NAME);
    }
    // This assignment also drops the reference to an extra data held from an earlier target.
    m_spExtraData = new NiFloatExtraData(0.0f);
    m_spExtraData->SetName(UPDATE_TIME_NAME);
    pkTarget->AddExtraData(m_spExtraData);
}

bool NiD3DTimeSyncController::IsStreamable() const {
    return false;
}

bool NiD3DTimeSyncController::TargetIsRequiredType(NiObjectNET* pkTarget) const {
    return NiIsKindOf(NiGeometry::GetStaticTypeRecord(), pkTarget) != nullptr;
}
