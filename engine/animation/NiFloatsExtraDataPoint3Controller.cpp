/*
 * Moves a point between an interpolator and three neighbouring floats of an array, in both
 * directions. Update evaluates the interpolator and writes the result into the array, while
 * MakePoseInterpolator and PoseFromTarget read the floats back through ReadPoint. Both directions
 * reach the array through FloatsData and start at m_iFloatsExtraDataIndex, which is streamed,
 * cloned and compared after the base class's part. The controller ID is derived from the name and
 * the index, so it is built on demand and is not streamed.
 */
#include "engine/animation/NiFloatsExtraDataPoint3Controller.h"

#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiFloatsExtraDataController.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiObjectStream.h"

NiFloatsExtraDataPoint3Controller::NiFloatsExtraDataPoint3Controller(
    const char* pcExtraDataName, std::int32_t iFloatsExtraDataIndex, NiInterpolator* pkInterpolator)
    : NiExtraDataController(pcExtraDataName, pkInterpolator),
      m_iFloatsExtraDataIndex(iFloatsExtraDataIndex) {}

NiFloatsExtraDataPoint3Controller::~NiFloatsExtraDataPoint3Controller() = default;

NiObject* NiFloatsExtraDataPoint3Controller::CreateObject() {
    return new NiFloatsExtraDataPoint3Controller;
}

NiObject* NiFloatsExtraDataPoint3Controller::MakeClone(NiCloneContext& kCloning) {
    NiFloatsExtraDataPoint3Controller* pkClone = new NiFloatsExtraDataPoint3Controller;
    CopyMembers(pkClone, kCloning);
    pkClone->m_iFloatsExtraDataIndex = m_iFloatsExtraDataIndex;
    return pkClone;
}

void NiFloatsExtraDataPoint3Controller::LoadBinary(NiObjectStream& kStream) {
    NiExtraDataController::LoadBinary(kStream);
    // The index directly follows the base part, in the order SaveBinary writes it; changing one
    // side alone would shift whatever is read next.
    kStream.LoadBinary(m_iFloatsExtraDataIndex);
}

void NiFloatsExtraDataPoint3Controller::SaveBinary(NiObjectStream& kStream) {
    NiExtraDataController::SaveBinary(kStream);
    kStream.SaveBinary(m_iFloatsExtraDataIndex);
}

bool NiFloatsExtraDataPoint3Controller::IsEqual(NiObject* pkObject) {
    if (!NiExtraDataController::IsEqual(pkObject)) {
        return false;
    }
    NiFloatsExtraDataPoint3Controller* pkOther =
        NiDynamicCast<NiFloatsExtraDataPoint3Controller>(pkObject);
    // The cast result is tested before the index is read, so an object of another class compares
    // unequal instead of being read through a null pointer.
    return pkOther && m_iFloatsExtraDataIndex == pkOther->m_iFloatsExtraDataIndex;
}

void NiFloatsExtraDataPoint3Controller::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraDataController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiFloatsExtraDataPoint3Controller"));
    kStrings.Add(NiMakeIntString("m_iFloatsExtraDataIndex", m_iFloatsExtraDataIndex));
}

void NiFloatsExtraDataPoint3Controller::Update(float fTime) {
    // UpdateIsDue is called even when there is no interpolator, because it stands first in the
    // condition. The evaluation below uses m_fLastScaledTime, not fTime.
    if (!UpdateIsDue(fTime) || !m_spSource) {
        return;
    }
    NiPoint3 kValue;
    // The point goes into a local first, so a failed evaluation leaves the array with its earlier
    // values and not with a partly set point.
    if (!m_spSource->UpdatePoint3(m_fLastScaledTime, m_pTarget, kValue)) {
        return;
    }
    if (NiFloatsExtraData* pkData = FloatsData()) {
        // The range is checked for each element by itself: with index 4 and an array of 6 floats,
        // x and y go to elements 4 and 5, and z is dropped.
        NiWriteFloatsElement(*pkData, m_iFloatsExtraDataIndex, 0, kValue.x);
        NiWriteFloatsElement(*pkData, m_iFloatsExtraDataIndex, 1, kValue.y);
        NiWriteFloatsElement(*pkData, m_iFloatsExtraDataIndex, 2, kValue.z);
    }
}

const char* NiFloatsExtraDataPoint3Controller::GetControllerID() {
    // The controller owns the returned text. For the name "Pos" and index 4 it is "Pos[4]". A null
    // result is not remembered, so a later call tries again once there is a name.
    if (!m_pcControllerID) {
        m_pcControllerID =
            NiMakeFloatsControllerID(m_pcExtraDataName.get(), m_iFloatsExtraDataIndex);
    }
    return m_pcControllerID.get();
}

NiInterpolator* NiFloatsExtraDataPoint3Controller::MakePoseInterpolator(std::uint16_t /*usIndex*/) {
    const NiFloatsExtraData* pkData = FloatsData();
    // ReadPoint returns a copy, so later writes to the array do not change this pose.
    return pkData ? new NiPoint3Interpolator(ReadPoint(*pkData)) : nullptr;
}

void NiFloatsExtraDataPoint3Controller::PoseFromTarget(NiInterpolator* pkInterpolator,
                                                       std::uint16_t /*usIndex*/) {
    NiPoint3Interpolator* pkPose = NiDynamicCast<NiPoint3Interpolator>(pkInterpolator);
    const NiFloatsExtraData* pkData = FloatsData();
    if (pkPose && pkData) {
        pkPose->SetPoseValue(ReadPoint(*pkData));
    }
}

NiBlendInterpolator* NiFloatsExtraDataPoint3Controller::MakeBlendInterpolator(
    std::uint16_t /*usIndex*/, bool bManagerControlled, bool /*bAccumulate*/,
    float fWeightThreshold, std::uint8_t ucArraySize) {
    return new NiBlendPoint3Interpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiFloatsExtraDataPoint3Controller::AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                                            std::uint16_t /*usIndex*/) const {
    // This asks what the interpolator can deliver, while PoseFromTarget asks for its class; an
    // interpolator accepted here may therefore still be left alone there.
    return pkInterpolator && pkInterpolator->IsPoint3ValueSupported();
}

NiFloatsExtraData* NiFloatsExtraDataPoint3Controller::FloatsData() const {
    // The cast runs on each call, so replaced extra data is picked up at once. Extra data of
    // another class gives null, which the callers treat as having no data.
    return NiDynamicCast<NiFloatsExtraData>(m_spExtraData);
}

NiPoint3 NiFloatsExtraDataPoint3Controller::ReadPoint(const NiFloatsExtraData& kData) const {
    // With index 4 in an array of 6 floats the result is (element 4, element 5, 0).
    return NiPoint3(NiReadFloatsElement(kData, m_iFloatsExtraDataIndex, 0),
                    NiReadFloatsElement(kData, m_iFloatsExtraDataIndex, 1),
                    NiReadFloatsElement(kData, m_iFloatsExtraDataIndex, 2));
}
