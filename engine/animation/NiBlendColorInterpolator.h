#pragma once

#include <cstdint>

#include "engine/animation/NiBlendValueInterpolator.h"

// The colour kind of the weighted-mean blend.
struct NiBlendColorTraits {
    using ValueType = NiColorRGBA;
    static constexpr const char* kValueName = "m_kColorValue";
    static constexpr bool (NiInterpolator::*kUpdate)(float, NiObjectNET*,
                                                     NiColorRGBA&) = &NiInterpolator::UpdateColor;
    static constexpr bool (NiInterpolator::*kSupported)() const =
        &NiInterpolator::IsColorValueSupported;

    static NiColorRGBA Invalid() { return NiInterpolator::INVALID_COLORA; }
    static NiColorRGBA Zero() { return NiColorRGBA(0.0f, 0.0f, 0.0f, 0.0f); }
    static void Add(NiColorRGBA& kSum, const NiColorRGBA& kItem, float fWeight);
    static NiColorRGBA Finish(const NiColorRGBA& kSum, float fDelivered);
    static void Load(NiObjectStream& kStream, NiColorRGBA& kValue);
    static void Save(NiObjectStream& kStream, const NiColorRGBA& kValue);
    static char* DebugString(const NiColorRGBA& kValue);
};

// The blend of RGBA colours: the weighted mean of the items that deliver one, their weight
// rescaled over the items that fail.
class NiBlendColorInterpolator
    : public NiBlendValueInterpolator<NiBlendColorInterpolator, NiBlendColorTraits> {
    NiDeclareTypeRecord(NiBlendColorInterpolator, NiBlendInterpolator);

public:
    // NiBlendColorInterpolator
    //   No slots, threshold 0, not manager-controlled, no value yet: the state a load starts
    //   from.
    NiBlendColorInterpolator();

    // NiBlendColorInterpolator
    //   ucArraySize free slots (none for 0) with the manager flag and threshold given.
    NiBlendColorInterpolator(bool bManagerControlled, float fWeightThreshold,
                             std::uint8_t ucArraySize);

    ~NiBlendColorInterpolator() override;

    // UpdateColor
    //   With one interpolator that interpolator's value at its time; with none false; otherwise
    //   the normalised mix of the items. The last time takes fTime whatever the result.
    bool UpdateColor(float fTime, NiObjectNET* pkInterpTarget, NiColorRGBA& kValue) override;

    // IsColorValueSupported
    //   True: this blend delivers colour values.
    bool IsColorValueSupported() const override;

    // GetColorValue / GetHasValue
    //   The last blended or single value (the invalid colour before the first or after a
    //   failure), and whether it is one.
    const NiColorRGBA& GetColorValue() const { return m_kValue; }
    bool GetHasValue() const { return m_bHasValue; }
};

using NiBlendColorInterpolatorPtr = NiRefPtr<NiBlendColorInterpolator>;
