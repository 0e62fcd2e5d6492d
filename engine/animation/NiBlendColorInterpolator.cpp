/*
 * Blends colours as a weighted average over red, green, blue and alpha alike: Add collects the
 * weighted items in a sum, Finish divides it by the delivered weight, and UpdateColor hands over
 * to UpdateValue.
 */
#include "engine/animation/NiBlendColorInterpolator.h"

// Adds onto kSum, so the first item needs a sum of zero.
void NiBlendColorTraits::Add(NiColorRGBA& kSum, const NiColorRGBA& kItem, float fWeight) {
    kSum.r += kItem.r * fWeight;
    kSum.g += kItem.g * fWeight;
    kSum.b += kItem.b * fWeight;
    kSum.a += kItem.a * fWeight;
}

NiColorRGBA NiBlendColorTraits::Finish(const NiColorRGBA& kSum, float fDelivered) {
    // The delivered weight must not be 0. Items of weight 0.5 and 0.25 with red 1.0 and 0.4 sum to
    // 0.6, and 0.6 / 0.75 gives 0.8.
    const float fScale = 1.0f / fDelivered;
    return NiColorRGBA(kSum.r * fScale, kSum.g * fScale, kSum.b * fScale, kSum.a * fScale);
}

void NiBlendColorTraits::Load(NiObjectStream& kStream, NiColorRGBA& kValue) {
    kValue.LoadBinary(kStream);
}

void NiBlendColorTraits::Save(NiObjectStream& kStream, const NiColorRGBA& kValue) {
    kValue.SaveBinary(kStream);
}

char* NiBlendColorTraits::DebugString(const NiColorRGBA& kValue) {
    return kValue.DebugString(kValueName);
}

NiBlendColorInterpolator::NiBlendColorInterpolator() = default;

NiBlendColorInterpolator::NiBlendColorInterpolator(bool bManagerControlled, float fWeightThreshold,
                                                   std::uint8_t ucArraySize)
    : NiBlendValueInterpolator(bManagerControlled, fWeightThreshold, ucArraySize) {}

NiBlendColorInterpolator::~NiBlendColorInterpolator() = default;

bool NiBlendColorInterpolator::UpdateColor(float fTime, NiObjectNET* pkInterpTarget,
                                           NiColorRGBA& kValue) {
    return UpdateValue(fTime, pkInterpTarget, kValue);
}

bool NiBlendColorInterpolator::IsColorValueSupported() const {
    return true;
}
