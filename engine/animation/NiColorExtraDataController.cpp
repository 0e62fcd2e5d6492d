/*
 * Drives the colour of a NiColorExtraData from an interpolator. Update samples m_spSource and
 * writes the result into the extra data, while the pose methods go the other way and read the
 * current colour into an interpolator. They reach the data through ColorData, which gives null
 * when there is none of the right class, so its callers test the pointer first.
 */
#include "engine/animation/NiColorExtraDataController.h"

#include "engine/animation/NiBlendColorInterpolator.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiDebugStrings.h"

namespace {

// DataColor
//   The colour kData holds.
NiColorRGBA DataColor(const NiColorExtraData& kData) {
    NiColorRGBA kColor;
    kData.GetValue(kColor.r, kColor.g, kColor.b, kColor.a);
    return kColor;
}

} // namespace

NiColorExtraDataController::NiColorExtraDataController(const char* pcExtraDataName,
                                                       NiInterpolator* pkInterpolator)
    : NiExtraDataController(pcExtraDataName, pkInterpolator) {}

NiColorExtraDataController::~NiColorExtraDataController() = default;

NiObject* NiColorExtraDataController::CreateObject() {
    return new NiColorExtraDataController;
}

NiObject* NiColorExtraDataController::MakeClone(NiCloneContext& kCloning) {
    NiColorExtraDataController* pkClone = new NiColorExtraDataController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiColorExtraDataController::LoadBinary(NiObjectStream& kStream) {
    NiExtraDataController::LoadBinary(kStream);
    // The key data link is read after the base part here and resolved later in ResolveLinks; the
    // two calls belong together.
    LoadKeyDataLink(kStream);
}

void NiColorExtraDataController::ResolveLinks(NiObjectStream& kStream) {
    NiExtraDataController::ResolveLinks(kStream);
    ResolveKeyDataLink(kStream);
}

void NiColorExtraDataController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiExtraDataController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiColorExtraDataController"));
}

void NiColorExtraDataController::Update(float fTime) {
    // UpdateIsDue comes first, since the sampling below uses m_fLastScaledTime and not fTime.
    if (!UpdateIsDue(fTime) || !m_spSource) {
        return;
    }
    NiColorRGBA kValue(0.0f, 0.0f, 0.0f, 0.0f);
    // On failure the extra data keeps its present colour; the zeros in kValue are not written.
    if (!m_spSource->UpdateColor(m_fLastScaledTime, m_pTarget, kValue)) {
        return;
    }
    if (NiColorExtraData* pkData = ColorData()) {
        pkData->SetValue(kValue.r, kValue.g, kValue.b, kValue.a);
    }
}

NiInterpolator* NiColorExtraDataController::MakePoseInterpolator(std::uint16_t /*usIndex*/) {
    const NiColorExtraData* pkData = ColorData();
    // No colour data means no interpolator, so the caller must be ready for null.
    return pkData ? new NiColorInterpolator(DataColor(*pkData)) : nullptr;
}

void NiColorExtraDataController::PoseFromTarget(NiInterpolator* pkInterpolator,
                                                std::uint16_t /*usIndex*/) {
    NiColorInterpolator* pkPose = NiDynamicCast<NiColorInterpolator>(pkInterpolator);
    const NiColorExtraData* pkData = ColorData();
    // Either cast can give null, and then the interpolator keeps what it had.
    if (pkPose && pkData) {
        pkPose->SetPoseValue(DataColor(*pkData));
    }
}

NiBlendInterpolator* NiColorExtraDataController::MakeBlendInterpolator(std::uint16_t /*usIndex*/,
                                                                       bool bManagerControlled,
                                                                       bool /*bAccumulate*/,
                                                                       float fWeightThreshold,
                                                                       std::uint8_t ucArraySize) {
    return new NiBlendColorInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiColorExtraDataController::AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                                     std::uint16_t /*usIndex*/) const {
    // A null pointer is refused before the virtual question is asked of it.
    return pkInterpolator && pkInterpolator->IsColorValueSupported();
}

NiColorExtraData* NiColorExtraDataController::ColorData() const {
    // The cast runs on each call, so a change of m_spExtraData is seen at once; the plain pointer
    // returned holds no reference of its own.
    return NiDynamicCast<NiColorExtraData>(m_spExtraData);
}
