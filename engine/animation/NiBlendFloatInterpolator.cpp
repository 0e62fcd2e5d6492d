/*
 * Holds the float arithmetic for the blend: weighted values are added to a sum, which is then
 * divided by the weight that was delivered, while UpdateFloat hands the evaluation to the shared
 * UpdateValue.
 */
#include "engine/animation/NiBlendFloatInterpolator.h"

void NiBlendFloatTraits::Add(float& fSum, float fItem, float fWeight) {
    fSum += fItem * fWeight;
}

// Dividing by the delivered weight makes up for failed items: 2 and 6 at weight 0.25 each sum to
// 2, and 2 / 0.5 gives 4. fDelivered must not be 0.
float NiBlendFloatTraits::Finish(float fSum, float fDelivered) {
    return fSum / fDelivered;
}

void NiBlendFloatTraits::Load(NiObjectStream& kStream, float& fValue) {
    kStream.LoadBinary(fValue);
}

void NiBlendFloatTraits::Save(NiObjectStream& kStream, float fValue) {
    kStream.SaveBinary(fValue);
}

char* NiBlendFloatTraits::DebugString(float fValue) {
    return NiMakeFloatString(kValueName, fValue);
}

NiBlendFloatInterpolator::NiBlendFloatInterpolator() = default;

NiBlendFloatInterpolator::NiBlendFloatInterpolator(bool bManagerControlled, float fWeightThreshold,
                                                   std::uint8_t ucArraySize)
    : NiBlendValueInterpolator(bManagerControlled, fWeightThreshold, ucArraySize) {}

NiBlendFloatInterpolator::~NiBlendFloatInterpolator() = default;

bool NiBlendFloatInterpolator::UpdateFloat(float fTime, NiObjectNET* pkInterpTarget,
                                           float& fValue) {
    return UpdateValue(fTime, pkInterpTarget, fValue);
}

bool NiBlendFloatInterpolator::IsFloatValueSupported() const {
    return true;
}
