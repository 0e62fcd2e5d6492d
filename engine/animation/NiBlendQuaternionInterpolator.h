#pragma once

#include <cstdint>

#include "engine/animation/NiBlendInterpolator.h"

// The blend of rotations: a running weighted mean of the items' quaternions, each turned to the
// hemisphere of the sum so far (q and -q are one rotation) and renormalised after every step.
class NiBlendQuaternionInterpolator : public NiBlendInterpolator {
    NiDeclareTypeRecord(NiBlendQuaternionInterpolator, NiBlendInterpolator);

public:
    // NiBlendQuaternionInterpolator
    //   No slots, threshold 0, not manager-controlled, no value yet: the state a load starts
    //   from.
    NiBlendQuaternionInterpolator();

    ~NiBlendQuaternionInterpolator() override;

    // CreateObject
    //   A new empty blend for the stream loader, holding no reference.
    static NiObject* CreateObject();

    // MakeClone
    //   A copy with the base's member copy and the cached value; holds no reference.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // UpdateQuaternion
    //   With one interpolator that interpolator's value at its time; with none false; otherwise
    //   the normalised mix of the items. The last time takes fTime whatever the result.
    bool UpdateQuaternion(float fTime, NiObjectNET* pkInterpTarget, NiQuaternion& kValue) override;

    // IsQuaternionValueSupported
    //   True: this blend delivers quaternion values.
    bool IsQuaternionValueSupported() const override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers quaternion values; false for null.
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

    // GetQuaternionValue
    //   The last blended or single value; the invalid quaternion before the first or after a
    //   failure.
    const NiQuaternion& GetQuaternionValue() const { return m_kQuaternionValue; }

protected:
    // CacheOnlyValue
    //   The single interpolator's value at its time (the single time in manager-controlled
    //   mode, else fTime); false for the invalid time or a failed update.
    bool CacheOnlyValue(float fTime, NiObjectNET* pkInterpTarget, NiQuaternion& kValue);

    // BlendValues
    //   The mix of the items with a normalised weight above 0 that deliver a value; false when
    //   none does.
    bool BlendValues(float fTime, NiObjectNET* pkInterpTarget, NiQuaternion& kValue);

    NiQuaternion m_kQuaternionValue;
};

using NiBlendQuaternionInterpolatorPtr = NiRefPtr<NiBlendQuaternionInterpolator>;
