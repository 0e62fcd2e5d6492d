/*
 * Plays a float interpolator into one element of a float-array extra data, and reads that element
 * back for poses. Element access goes through NiReadFloatsElement and NiWriteFloatsElement, which
 * turn away negative indices before the signed index becomes unsigned; they are free functions
 * whose offset lets a caller reach elements after the first. The controller ID combines name and
 * index and is built lazily, so both should be set before GetControllerID is first called.
 */
#include "engine/animation/NiFloatsExtraDataController.h"

#include <cstdio>
#include <cstring>

#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The room an ID needs beyond the name: an s32 of up to eleven characters, two brackets and
// the NUL.
constexpr std::size_t ID_ROOM = 15;

} // namespace

std::unique_ptr<char[]> NiMakeFloatsControllerID(const char* pcName, std::int32_t iIndex) {
    if (!pcName) {
        return nullptr;
    }
    // For the name Blend this gives 5 + 15 = 20 bytes. The longest index, -2147483648, makes a
    // text of 18 characters and its NUL, 19 bytes, so snprintf never cuts the ID short.
    const std::size_t uiSize = std::strlen(pcName) + ID_ROOM;
    std::unique_ptr<char[]> pcID(new char[uiSize]);
    std::snprintf(pcID.get(), uiSize, "%s[%d]", pcName, static_cast<int>(iIndex));
    return pcID;
}

float NiReadFloatsElement(const NiFloatsExtraData& kData, std::int32_t iIndex,
                          std::uint32_t uiOffset) {
    // A negative index plus an offset would wrap onto the first elements when taken as
    // unsigned; a non-negative one plus a small offset stays within 32 bits.
    return iIndex < 0 ? 0.0f : kData.GetValue(static_cast<std::uint32_t>(iIndex) + uiOffset);
}

void NiWriteFloatsElement(NiFloatsExtraData& kData, std::int32_t iIndex, std::uint32_t uiOffset,
                          float fValue) {
    // Without this test index -1 with offset 2 would wrap around to element 1 and overwrite a
    // value that belongs to something else. Indices past the end are left to SetValue.
    if (iIndex >= 0) {
        kData.SetValue(static_cast<std::uint32_t>(iIndex) + uiOffset, fValue);
    }
}

NiFloatsExtraDataController::NiFloatsExtraDataController(const char* pcExtraDataName,
                                                         std::int32_t iFloatsExtraDataIndex,
                                                         NiInterpolator* pkInterpolator)
    : NiExtraDataController(pcExtraDataName, pkInterpolator),
      m_iFloatsExtraDataIndex(iFloatsExtraDataIndex) {}

NiFloatsExtraDataController::~NiFloatsExtraDataController() = default;

NiObject* NiFloatsExtraDataController::CreateObject() {
    return new NiFloatsExtraDataController;
}

NiObject* NiFloatsExtraDataController::MakeClone(NiCloneContext& kCloning) {
    NiFloatsExtraDataController* pkClone = new NiFloatsExtraDataController;
    CopyMembers(pkClone, kCloning);
    // The index is copied here because the inherited CopyMembers does not know it. The ID is left
    // unset, so a clone that is given another index before its first GetControllerID call gets an
    // ID that matches.
    pkClone->m_iFloatsExtraDataIndex = m_iFloatsExtraDataIndex;
    return pkClone;
}

void NiFloatsExtraDataController::LoadBinary(NiObjectStream& kStream) {
    NiExtraDataController::LoadBinary(kStream);
    // The index sits between the base part and the key data link in the stream. Reading it at
    // another place would shift everything after it.
    kStream.LoadBinary(m_iFloatsExtraDataIndex);
    LoadKeyDataLink(kStream);
}

void NiFloatsExtraDataController::SaveBinary(NiObjectStream& kStream) {
    NiExtraDataController::SaveBinary(kStream);
    // Only the index follows the base part; no key data link is written, as the interpolator has
    // taken its place.
    kStream.SaveBinary(m_iFloatsExtraDataIndex);
}

void NiFloatsExtraDataController::ResolveLinks(NiObjectStream& kStream) {
    NiExtraDataController::ResolveLinks(kStream);
    // Runs after the base has resolved its own links and completes what LoadKeyDataLink began in
    // LoadBinary.
    ResolveKeyDataLink(kStream);
}

bool NiFloatsExtraDataController::IsEqual(NiObject* pkObject) {
    if (!NiExtraDataController::IsEqual(pkObject)) {
        return false;
    }
    NiFloatsExtraDataController* pkOther = NiDynamicCast<NiFloatsExtraDataController>(pkObject);
    // The controller ID is not compared, since it is derived from the name and index and may not
    // have been built yet on one side.
    return pkOther && m_iFloatsExtraDataIndex == pkOther->m_iFloatsExtraDataIndex;
}

void NiFloatsExtraDataController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraDataController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiFloatsExtraDataController"));
    kStrings.Add(NiMakeIntString("m_iFloatsExtraDataIndex", m_iFloatsExtraDataIndex));
}

void NiFloatsExtraDataController::Update(float fTime) {
    // The due check comes first and runs even without an interpolator; the scaled time used below
    // is read only after it.
    if (!UpdateIsDue(fTime) || !m_spSource) {
        return;
    }
    float fValue = 0.0f;
    if (!m_spSource->UpdateFloat(m_fLastScaledTime, m_pTarget, fValue)) {
        return;
    }
    if (NiFloatsExtraData* pkData = FloatsData()) {
        // Offset 0 addresses the indexed element itself. With the default index of -1 the
        // interpolator is still evaluated but nothing is stored.
        NiWriteFloatsElement(*pkData, m_iFloatsExtraDataIndex, 0, fValue);
    }
}

const char* NiFloatsExtraDataController::GetControllerID() {
    // Without a name the result stays null and is not remembered as final, so a later call tries
    // again once a name is set. The controller owns the text, and callers must not free it.
    if (!m_pcControllerID) {
        m_pcControllerID =
            NiMakeFloatsControllerID(m_pcExtraDataName.get(), m_iFloatsExtraDataIndex);
    }
    return m_pcControllerID.get();
}

NiInterpolator* NiFloatsExtraDataController::MakePoseInterpolator(std::uint16_t /*usIndex*/) {
    const NiFloatsExtraData* pkData = FloatsData();
    // An index outside the array still yields an interpolator, posed at 0; only a missing float
    // array gives null.
    return pkData ? new NiFloatInterpolator(NiReadFloatsElement(*pkData, m_iFloatsExtraDataIndex))
                  : nullptr;
}

void NiFloatsExtraDataController::PoseFromTarget(NiInterpolator* pkInterpolator,
                                                 std::uint16_t /*usIndex*/) {
    NiFloatInterpolator* pkPose = NiDynamicCast<NiFloatInterpolator>(pkInterpolator);
    const NiFloatsExtraData* pkData = FloatsData();
    // Both casts must succeed before the pose is set, because SetPoseValue also drops any key data
    // the interpolator holds.
    if (pkPose && pkData) {
        pkPose->SetPoseValue(NiReadFloatsElement(*pkData, m_iFloatsExtraDataIndex));
    }
}

NiBlendInterpolator* NiFloatsExtraDataController::MakeBlendInterpolator(std::uint16_t /*usIndex*/,
                                                                        bool bManagerControlled,
                                                                        bool /*bAccumulate*/,
                                                                        float fWeightThreshold,
                                                                        std::uint8_t ucArraySize) {
    return new NiBlendFloatInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiFloatsExtraDataController::AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                                      std::uint16_t /*usIndex*/) const {
    // Asks for the capability instead of a class, so an interpolator of any class that reports
    // float values is accepted.
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

NiFloatsExtraData* NiFloatsExtraDataController::FloatsData() const {
    // The class is checked on each call and not cached, so the answer follows whatever
    // m_spExtraData currently holds; callers must handle null.
    return NiDynamicCast<NiFloatsExtraData>(m_spExtraData);
}
