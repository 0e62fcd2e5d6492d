#pragma once

#include "engine/animation/NiBSplinePoint3Interpolator.h"

// A point from one B-spline curve over compact 16-bit control points, decoded as offset + half
// range * value / 32767 (both FLT_MAX until set).
class NiBSplineCompPoint3Interpolator : public NiBSplinePoint3Interpolator {
    NiDeclareTypeRecord(NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator);

public:
    // NiBSplineCompPoint3Interpolator
    //   The plain class's state, and the offset and half range FLT_MAX.
    NiBSplineCompPoint3Interpolator(NiBSplineData* pkData, std::uint32_t uiHandle,
                                    NiBSplineBasisData* pkBasisData);
    ~NiBSplineCompPoint3Interpolator() override;

    // CreateObject
    //   A new interpolator for the loader registry: no data, no basis, no handle.
    static NiObject* CreateObject();

    // MakeClone
    //   A new interpolator with every member (the control-point data shared).
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // UpdatePoint3
    //   The plain class's update over the compact control points.
    bool UpdatePoint3(float fTime, NiObjectNET* pkInterpTarget, NiPoint3& kValue) override;

    // IsCompressed
    //   True.
    bool IsCompressed() const override;

    // LoadBinary / SaveBinary
    //   The plain class's part, then the f32 offset and half range.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The plain class's comparison, then equal offsets and half ranges.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The plain class's lines and the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetOffset / GetHalfRange / SetOffsetAndHalfRange
    //   What decodes the compact values.
    float GetOffset() const { return m_fOffset; }
    float GetHalfRange() const { return m_fHalfRange; }
    void SetOffsetAndHalfRange(float fOffset, float fHalfRange);

protected:
    // CopyMembers
    //   The plain class's part, then the offset and half range.
    void CopyMembers(NiBSplineCompPoint3Interpolator* pkClone, NiCloneContext& kCloning);

    float m_fOffset;
    float m_fHalfRange;
};

using NiBSplineCompPoint3InterpolatorPtr = NiRefPtr<NiBSplineCompPoint3Interpolator>;
