#pragma once

#include <cstdint>

#include "engine/animation/NiBlendValueInterpolator.h"

// The point kind of the weighted-mean blend.
struct NiBlendPoint3Traits {
    using ValueType = NiPoint3;
    static constexpr const char* kValueName = "m_kPoint3Value";
    static constexpr bool (NiInterpolator::*kUpdate)(float, NiObjectNET*,
                                                     NiPoint3&) = &NiInterpolator::UpdatePoint3;
    static constexpr bool (NiInterpolator::*kSupported)() const =
        &NiInterpolator::IsPoint3ValueSupported;

    static NiPoint3 Invalid() { return NiInterpolator::INVALID_POINT3; }
    static NiPoint3 Zero() { return NiPoint3::ZERO; }
    static void Add(NiPoint3& kSum, const NiPoint3& kItem, float fWeight);
    static NiPoint3 Finish(const NiPoint3& kSum, float fDelivered);
    static void Load(NiObjectStream& kStream, NiPoint3& kValue);
    static void Save(NiObjectStream& kStream, const NiPoint3& kValue);
    static char* DebugString(const NiPoint3& kValue);
};

// The blend of points: the weighted mean of the items that deliver one, their weight rescaled
// over the items that fail.
class NiBlendPoint3Interpolator
    : public NiBlendValueInterpolator<NiBlendPoint3Interpolator, NiBlendPoint3Traits> {
    NiDeclareTypeRecord(NiBlendPoint3Interpolator, NiBlendInterpolator);

public:
    // NiBlendPoint3Interpolator
    //   No slots, threshold 0, not manager-controlled, no value yet: the state a load starts
    //   from.
    NiBlendPoint3Interpolator();

    // NiBlendPoint3Interpolator
    //   ucArraySize free slots (none for 0) with the manager flag and threshold given.
    NiBlendPoint3Interpolator(bool bManagerControlled, float fWeightThreshold,
                              std::uint8_t ucArraySize);

    ~NiBlendPoint3Interpolator() override;

    // UpdatePoint3
    //   With one interpolator that interpolator's value at its time; with none false; otherwise
    //   the normalised mix of the items. The last time takes fTime whatever the result.
    bool UpdatePoint3(float fTime, NiObjectNET* pkInterpTarget, NiPoint3& kValue) override;

    // IsPoint3ValueSupported
    //   True: this blend delivers point values.
    bool IsPoint3ValueSupported() const override;

    // GetPoint3Value / GetHasValue
    //   The last blended or single value (the invalid point before the first or after a
    //   failure), and whether it is one.
    const NiPoint3& GetPoint3Value() const { return m_kValue; }
    bool GetHasValue() const { return m_bHasValue; }
};

using NiBlendPoint3InterpolatorPtr = NiRefPtr<NiBlendPoint3Interpolator>;
