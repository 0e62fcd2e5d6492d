/*
 * Evaluates a bool interpolator and passes the result to the derived class, which knows the flag
 * it belongs to. Update pushes values out through SetModifierValue; the pose methods go the other
 * way and read the flag through GetModifierValue. For older files LoadBinary queues a key data
 * link and ResolveLinks builds the interpolator from it, so both must test the same version.
 */
#include "engine/particles/NiPSysModifierBoolCtlr.h"

#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiBoolTimelineInterpolator.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiPSysModifierBoolCtlr::NiPSysModifierBoolCtlr() = default;

NiPSysModifierBoolCtlr::~NiPSysModifierBoolCtlr() = default;

void NiPSysModifierBoolCtlr::Update(float fTime) {
    if (!UpdateIsDue(fTime) || !m_spSource || !GetModifier()) {
        return;
    }
    bool bValue = false;
    // Without a value the flag stays as it was; the initial false is not written.
    if (m_spSource->UpdateBool(GetLastScaledTime(), m_pTarget, bValue)) {
        SetModifierValue(bValue);
    }
}

NiInterpolator* NiPSysModifierBoolCtlr::MakePoseInterpolator(std::uint16_t /*usIndex*/) {
    bool bValue = false;
    GetModifierValue(bValue);
    return new NiBoolInterpolator(static_cast<std::uint8_t>(bValue ? 1 : 0));
}

void NiPSysModifierBoolCtlr::PoseFromTarget(NiInterpolator* pkInterpolator,
                                            std::uint16_t /*usIndex*/) {
    NiBoolInterpolator* pkPose = NiDynamicCast<NiBoolInterpolator>(pkInterpolator);
    NiPSysModifier* pkModifier = GetModifier();
    // AcceptsModifier is asked because a getter that meets a modifier of another class may leave
    // bValue alone, and the false it starts with would then overwrite the pose.
    if (!pkPose || !pkModifier || !AcceptsModifier(pkModifier)) {
        return;
    }
    bool bValue = false;
    GetModifierValue(bValue);
    pkPose->SetPoseValue(static_cast<std::uint8_t>(bValue ? 1 : 0));
}

NiBlendInterpolator* NiPSysModifierBoolCtlr::MakeBlendInterpolator(std::uint16_t /*usIndex*/,
                                                                   bool bManagerControlled,
                                                                   bool /*bAccumulate*/,
                                                                   float fWeightThreshold,
                                                                   std::uint8_t ucArraySize) {
    return new NiBlendBoolInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiPSysModifierBoolCtlr::AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                                 std::uint16_t /*usIndex*/) const {
    // The test is the kind of value, not the class; PoseFromTarget is stricter and wants a
    // NiBoolInterpolator.
    return pkInterpolator && pkInterpolator->IsBoolValueSupported();
}

void NiPSysModifierBoolCtlr::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifierCtlr::LoadBinary(kStream);
    if (kStream.GetFileVersion() < INTERPOLATOR_LINK_VERSION) {
        kStream.ReadLinkID();
    }
}

void NiPSysModifierBoolCtlr::ResolveLinks(NiObjectStream& kStream) {
    NiPSysModifierCtlr::ResolveLinks(kStream);
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION) {
        return;
    }
    // The id is taken before the type is checked, so a link to another kind of object is used up
    // too, and m_spSource stays what the base left.
    NiBoolData* pkData = NiDynamicCast<NiBoolData>(kStream.GetObjectFromLinkID());
    if (pkData) {
        m_spSource = new NiBoolTimelineInterpolator(pkData);
    }
}

void NiPSysModifierBoolCtlr::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifierCtlr::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPSysModifierBoolCtlr"));
}
