/*
 * Feeds a float interpolator's value to one modifier parameter, which the derived class reaches
 * through GetModifierValue and SetModifierValue. Update writes the parameter; MakePoseInterpolator
 * and PoseFromTarget read it to make or refresh a pose. Older files link the key data directly,
 * and ResolveLinks wraps it in an interpolator, so that Update needs no case for them.
 */
#include "engine/particles/NiPSysModifierFloatCtlr.h"

#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiPSysModifierFloatCtlr::NiPSysModifierFloatCtlr() = default;

NiPSysModifierFloatCtlr::~NiPSysModifierFloatCtlr() = default;

void NiPSysModifierFloatCtlr::Update(float fTime) {
    if (!UpdateIsDue(fTime) || !m_spSource || !GetModifier()) {
        return;
    }
    float fValue = 0.0f;
    // When the interpolator gives no value, a parameter at 2.5 stays 2.5 and does not fall to the
    // initial 0.
    if (m_spSource->UpdateFloat(GetLastScaledTime(), m_pTarget, fValue)) {
        SetModifierValue(fValue);
    }
}

NiInterpolator* NiPSysModifierFloatCtlr::MakePoseInterpolator(std::uint16_t /*usIndex*/) {
    float fValue = 0.0f;
    // The getter leaves fValue alone for a modifier of another class too, so the new pose is then
    // 0.
    GetModifierValue(fValue);
    return new NiFloatInterpolator(fValue);
}

void NiPSysModifierFloatCtlr::PoseFromTarget(NiInterpolator* pkInterpolator,
                                             std::uint16_t /*usIndex*/) {
    NiFloatInterpolator* pkPose = NiDynamicCast<NiFloatInterpolator>(pkInterpolator);
    NiPSysModifier* pkModifier = GetModifier();
    // Without a suitable modifier the given pose is kept; the 0 that fValue starts with would
    // otherwise replace it.
    if (!pkPose || !pkModifier || !AcceptsModifier(pkModifier)) {
        return;
    }
    float fValue = 0.0f;
    GetModifierValue(fValue);
    pkPose->SetPoseValue(fValue);
}

NiBlendInterpolator* NiPSysModifierFloatCtlr::MakeBlendInterpolator(std::uint16_t /*usIndex*/,
                                                                    bool bManagerControlled,
                                                                    bool /*bAccumulate*/,
                                                                    float fWeightThreshold,
                                                                    std::uint8_t ucArraySize) {
    return new NiBlendFloatInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiPSysModifierFloatCtlr::AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                                  std::uint16_t /*usIndex*/) const {
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

void NiPSysModifierFloatCtlr::LoadBinary(NiObjectStream& kStream) {
    NiPSysModifierCtlr::LoadBinary(kStream);
    if (kStream.GetFileVersion() < INTERPOLATOR_LINK_VERSION) {
        kStream.ReadLinkID();
    }
}

void NiPSysModifierFloatCtlr::ResolveLinks(NiObjectStream& kStream) {
    NiPSysModifierCtlr::ResolveLinks(kStream);
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION) {
        return;
    }
    NiFloatData* pkData = NiDynamicCast<NiFloatData>(kStream.GetObjectFromLinkID());
    if (pkData) {
        m_spSource = new NiFloatInterpolator(pkData);
    }
}

void NiPSysModifierFloatCtlr::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiPSysModifierCtlr::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPSysModifierFloatCtlr"));
}
