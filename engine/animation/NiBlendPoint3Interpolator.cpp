/*
 * Supplies the point arithmetic and stream access that the shared value blend is parameterised
 * with: Add accumulates weighted items and Finish turns the sum into a mean. The class forwards
 * UpdatePoint3 to the inherited UpdateValue.
 */
#include "engine/animation/NiBlendPoint3Interpolator.h"

void NiBlendPoint3Traits::Add(NiPoint3& kSum, const NiPoint3& kItem, float fWeight) {
    kSum += kItem * fWeight;
}

// SumWeightedItems passes 1 less the shares of the items that failed. With weights 0.5, 0.3 and
// 0.2 and the last one failing, that is 0.8: the sum is scaled by 1.25.
NiPoint3 NiBlendPoint3Traits::Finish(const NiPoint3& kSum, float fDelivered) {
    return kSum * (1.0f / fDelivered);
}

void NiBlendPoint3Traits::Load(NiObjectStream& kStream, NiPoint3& kValue) {
    kValue.LoadBinary(kStream);
}

void NiBlendPoint3Traits::Save(NiObjectStream& kStream, const NiPoint3& kValue) {
    kValue.SaveBinary(kStream);
}

char* NiBlendPoint3Traits::DebugString(const NiPoint3& kValue) {
    return kValue.DebugString(kValueName);
}

NiBlendPoint3Interpolator::NiBlendPoint3Interpolator() = default;

NiBlendPoint3Interpolator::NiBlendPoint3Interpolator(bool bManagerControlled,
                                                     float fWeightThreshold,
                                                     std::uint8_t ucArraySize)
    : NiBlendValueInterpolator(bManagerControlled, fWeightThreshold, ucArraySize) {}

NiBlendPoint3Interpolator::~NiBlendPoint3Interpolator() = default;

bool NiBlendPoint3Interpolator::UpdatePoint3(float fTime, NiObjectNET* pkInterpTarget,
                                             NiPoint3& kValue) {
    return UpdateValue(fTime, pkInterpTarget, kValue);
}

bool NiBlendPoint3Interpolator::IsPoint3ValueSupported() const {
    return true;
}
