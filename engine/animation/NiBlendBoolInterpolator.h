#pragma once

#include <cstdint>

#include "engine/animation/NiBlendInterpolator.h"

// The blend of bools: true when the items delivering true hold at least half of the weight of
// the items that deliver a value.
class NiBlendBoolInterpolator : public NiBlendInterpolator {
    NiDeclareTypeRecord(NiBlendBoolInterpolator, NiBlendInterpolator);

public:
    // NiBlendBoolInterpolator
    //   No slots, threshold 0, not manager-controlled, no value yet: the state a load starts
    //   from.
    NiBlendBoolInterpolator();

    // NiBlendBoolInterpolator
    //   ucArraySize free slots (none for 0) with the manager flag and threshold given.
    NiBlendBoolInterpolator(bool bManagerControlled, float fWeightThreshold,
                            std::uint8_t ucArraySize);

    ~NiBlendBoolInterpolator() override;

    // CreateObject
    //   A new empty blend for the stream loader, holding no reference.
    static NiObject* CreateObject();

    // MakeClone
    //   A copy with the base's member copy and the cached value; holds no reference.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // UpdateBool
    //   With one interpolator that interpolator's value at its time; with none false; otherwise
    //   the normalised mix of the items. The last time takes fTime whatever the result.
    bool UpdateBool(float fTime, NiObjectNET* pkInterpTarget, bool& bValue) override;

    // IsBoolValueSupported
    //   True: this blend delivers bool values.
    bool IsBoolValueSupported() const override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers bool values; false for null.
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

    // GetBoolValue
    //   The last blended or single value as 0 or 1; INVALID_BOOL (2) before the first or after
    //   a failure.
    std::uint8_t GetBoolValue() const { return m_bBoolValue; }

protected:
    // CacheOnlyValue
    //   The single interpolator's value at its time (the single time in manager-controlled
    //   mode, else fTime); false for the invalid time or a failed update.
    bool CacheOnlyValue(float fTime, NiObjectNET* pkInterpTarget, bool& bValue);

    // BlendValues
    //   The mix of the items with a normalised weight above 0 that deliver a value; false when
    //   none does.
    bool BlendValues(float fTime, NiObjectNET* pkInterpTarget, bool& bValue);

    // 0 false, 1 true, INVALID_BOOL none.
    std::uint8_t m_bBoolValue;
};

using NiBlendBoolInterpolatorPtr = NiRefPtr<NiBlendBoolInterpolator>;
