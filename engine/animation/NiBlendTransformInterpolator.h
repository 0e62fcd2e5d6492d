#pragma once

#include <cstdint>

#include "engine/animation/NiBlendInterpolator.h"

// The blend of transforms: each of translation, rotation and scale is mixed on its own over the
// items that deliver it (rotations sign-aligned and normalised), so that an item without a
// component leaves it to the others. Files older than 10.1.0.110 store a transform after the
// base's fields, which is read and discarded.
class NiBlendTransformInterpolator : public NiBlendInterpolator {
    NiDeclareTypeRecord(NiBlendTransformInterpolator, NiBlendInterpolator);

public:
    // NiBlendTransformInterpolator
    //   No slots, threshold 0, not manager-controlled, no value yet: the state a load starts
    //   from.
    NiBlendTransformInterpolator();

    // NiBlendTransformInterpolator
    //   ucArraySize free slots (none for 0) with the manager flag and threshold given.
    NiBlendTransformInterpolator(bool bManagerControlled, float fWeightThreshold,
                                 std::uint8_t ucArraySize);

    ~NiBlendTransformInterpolator() override;

    // CreateObject
    //   A new empty blend for the stream loader, holding no reference.
    static NiObject* CreateObject();

    // MakeClone
    //   A copy with the base's member copy; holds no reference.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // UpdateTransform
    //   With one interpolator that interpolator's value at its time; with none false; otherwise
    //   the normalised mix of the items. The last time takes fTime whatever the result.
    bool UpdateTransform(float fTime, NiObjectNET* pkInterpTarget,
                         NiQuatTransform& kValue) override;

    // IsTransformValueSupported
    //   True: this blend delivers transform values.
    bool IsTransformValueSupported() const override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers transform values; false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator) override;

    // LoadBinary
    //   The base's fields; in files older than 10.1.0.110 a transform follows, which is read
    //   and discarded. Nothing of this class's own is written.
    void LoadBinary(NiObjectStream& kStream) override;

    // GetDebugStrings
    //   The base's lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // CacheOnlyValue
    //   The single interpolator's value at its time (the single time in manager-controlled
    //   mode, else fTime), written straight into kValue; false, with all three components
    //   invalid, for the invalid time or a failed update.
    bool CacheOnlyValue(float fTime, NiObjectNET* pkInterpTarget, NiQuatTransform& kValue);

    // BlendValues
    //   Each component mixed over the items with a normalised weight above 0 that deliver it;
    //   false when no component is delivered.
    bool BlendValues(float fTime, NiObjectNET* pkInterpTarget, NiQuatTransform& kValue);

    // The multi-target controller holds its blends by value and copies them into its clone's.
    friend class NiMultiTargetTransformController;
};

using NiBlendTransformInterpolatorPtr = NiRefPtr<NiBlendTransformInterpolator>;
