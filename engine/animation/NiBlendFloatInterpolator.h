#pragma once

#include <cstdint>

#include "engine/animation/NiBlendInterpolator.h"

// The blend of floats: the weighted mean of the items that deliver one, their weight rescaled
// over the items that fail.
class NiBlendFloatInterpolator : public NiBlendInterpolator {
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

    // CreateObject
    //   A new empty blend for the stream loader, holding no reference.
    static NiObject* CreateObject();

    // MakeClone
    //   A copy with the base's member copy and the cached value; holds no reference.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // UpdateFloat
    //   With one interpolator that interpolator's value at its time; with none false; otherwise
    //   the normalised mix of the items. The last time takes fTime whatever the result.
    bool UpdateFloat(float fTime, NiObjectNET* pkInterpTarget, float& fValue) override;

    // IsFloatValueSupported
    //   True: this blend delivers float values.
    bool IsFloatValueSupported() const override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers float values; false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator) override;

    // LoadBinary / SaveBinary
    //   The base's fields, then this class's own.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The base's comparison and the same cached value.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The base's lines, then the header and the cached value.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetFloatValue
    //   The last blended or single value; -FLT_MAX before the first or after a failure.
    float GetFloatValue() const { return m_fFloatValue; }

protected:
    // CacheOnlyValue
    //   The single interpolator's value at its time (the single time in manager-controlled
    //   mode, else fTime); false for the invalid time or a failed update.
    bool CacheOnlyValue(float fTime, NiObjectNET* pkInterpTarget, float& fValue);

    // BlendValues
    //   The mix of the items with a normalised weight above 0 that deliver a value; false when
    //   none does.
    bool BlendValues(float fTime, NiObjectNET* pkInterpTarget, float& fValue);

    float m_fFloatValue;
};

using NiBlendFloatInterpolatorPtr = NiRefPtr<NiBlendFloatInterpolator>;
