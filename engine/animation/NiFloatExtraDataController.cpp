/*
 * Plays the float of the controller's interpolator into the extra data that the base class holds
 * in m_spExtraData, and reads that value back when a pose is wanted. Update carries the value from
 * interpolator to extra data; MakePoseInterpolator and PoseFromTarget carry it the other way. All
 * three reach the extra data through FloatData, which also settles the case of an extra data of
 * another class. Loading takes two steps, LoadBinary and then ResolveLinks, since linked key data
 * can be used only once the stream resolves links.
 */
#include "engine/animation/NiFloatExtraDataController.h"

#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiFloatExtraData.h"

NiFloatExtraDataController::NiFloatExtraDataController(const char* pcExtraDataName,
                                                       NiInterpolator* pkInterpolator)
    : NiExtraDataController(pcExtraDataName, pkInterpolator) {}

NiFloatExtraDataController::~NiFloatExtraDataController() = default;

NiObject* NiFloatExtraDataController::CreateObject() {
    return new NiFloatExtraDataController;
}

NiObject* NiFloatExtraDataController::MakeClone(NiCloneContext& kCloning) {
    NiFloatExtraDataController* pkClone = new NiFloatExtraDataController;
    // The class adds no data members to its base, so the inherited CopyMembers is all a clone
    // needs.
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiFloatExtraDataController::LoadBinary(NiObjectStream& kStream) {
    NiExtraDataController::LoadBinary(kStream);
    // The link follows the base part in the stream, so the two reads must keep this order;
    // ResolveKeyDataLink later turns the link into an interpolator.
    LoadKeyDataLink(kStream);
}

void NiFloatExtraDataController::ResolveLinks(NiObjectStream& kStream) {
    NiExtraDataController::ResolveLinks(kStream);
    ResolveKeyDataLink(kStream);
}

void NiFloatExtraDataController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraDataController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiFloatExtraDataController"));
}

void NiFloatExtraDataController::Update(float fTime) {
    // UpdateIsDue runs first, even without an interpolator, and m_fLastScaledTime is read only
    // after it has answered true.
    if (!UpdateIsDue(fTime) || !m_spSource) {
        return;
    }
    float fValue = 0.0f;
    if (!m_spSource->UpdateFloat(m_fLastScaledTime, m_pTarget, fValue)) {
        return;
    }
    // The interpolator has already been evaluated here, so a missing float extra data loses only
    // the write.
    if (NiFloatExtraData* pkData = FloatData()) {
        pkData->SetValue(fValue);
    }
}

NiInterpolator* NiFloatExtraDataController::MakePoseInterpolator(std::uint16_t /*usIndex*/) {
    const NiFloatExtraData* pkData = FloatData();
    return pkData ? new NiFloatInterpolator(pkData->GetValue()) : nullptr;
}

void NiFloatExtraDataController::PoseFromTarget(NiInterpolator* pkInterpolator,
                                                std::uint16_t /*usIndex*/) {
    NiFloatInterpolator* pkPose = NiDynamicCast<NiFloatInterpolator>(pkInterpolator);
    const NiFloatExtraData* pkData = FloatData();
    if (pkPose && pkData) {
        pkPose->SetPoseValue(pkData->GetValue());
    }
}

NiBlendInterpolator* NiFloatExtraDataController::MakeBlendInterpolator(std::uint16_t /*usIndex*/,
                                                                       bool bManagerControlled,
                                                                       bool /*bAccumulate*/,
                                                                       float fWeightThreshold,
                                                                       std::uint8_t ucArraySize) {
    return new NiBlendFloatInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiFloatExtraDataController::AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                                     std::uint16_t /*usIndex*/) const {
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

NiFloatExtraData* NiFloatExtraDataController::FloatData() const {
    return NiDynamicCast<NiFloatExtraData>(m_spExtraData);
}
