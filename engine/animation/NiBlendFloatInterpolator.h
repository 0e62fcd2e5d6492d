#pragma once

#include <cstdint>

#include "engine/animation/NiBlendValueInterpolator.h"

// The float kind of the weighted-mean blend.
struct NiBlendFloatTraits {
    using ValueType = float;
    static constexpr const char* kValueName = "m_fFloatValue";
    static constexpr bool (NiInterpolator::*kUpdate)(float, NiObjectNET*,
                                                     float&) = &NiInterpolator::UpdateFloat;
    static constexpr bool (NiInterpolator::*kSupported)() const =
        &NiInterpolator::IsFloatValueSupported;

    static float Invalid() { return NiInterpolator::INVALID_FLOAT; }
    static float Zero() { return 0.0f; }
    static void Add(float& fSum, float fItem, float fWeight);
    static float Finish(float fSum, float fDelivered);
    static void Load(NiObjectStream& kStream, float& fValue);
    static void Save(NiObjectStream& kStream, float fValue);
    static char* DebugString(float fValue);
};

// The blend of floats: the weighted mean of the items that deliver one, their weight rescaled
// over the items that fail.
class NiBlendFloatInterpolator
    : public NiBlendValueInterpolator<NiBlendFloatInterpolator, NiBlendFloatTraits> {
    NiDeclareTypeRecord(NiBlendFloatInterpolator, NiBlendInterpolator);

public:
    // NiBlendFloatInterpolator
    //   No slots, threshold 0, not manager-controlled, no value yet: the state a load starts
    //   from.
    NiBlendFloatInterpolator();

    // NiBlendFloatInterpolator
    //   ucArraySize free slots (none for 0) with the manager flag and threshold given.
    NiBlendFloatInterpolator(bool bManagerControlled, float fWeightThreshold,
                             std::uint8_t ucArraySize);

    ~NiBlendFloatInterpolator() override;

    // UpdateFloat
    //   With one interpolator that interpolator's value at its time; with none false; otherwise
    //   the normalised mix of the items. The last time takes fTime whatever the result.
    bool UpdateFloat(float fTime, NiObjectNET* pkInterpTarget, float& fValue) override;

    // IsFloatValueSupported
    //   True: this blend delivers float values.
    bool IsFloatValueSupported() const override;

    // GetFloatValue
    //   The last blended or single value; -FLT_MAX before the first or after a failure.
    float GetFloatValue() const { return m_kValue; }
};

using NiBlendFloatInterpolatorPtr = NiRefPtr<NiBlendFloatInterpolator>;
