#pragma once

#include "engine/animation/NiBSplineColorInterpolator.h"

// A colour from one B-spline curve over compact 16-bit control points, decoded as offset + half
// range * value / 32767 (both FLT_MAX until set).
class NiBSplineCompColorInterpolator : public NiBSplineColorInterpolator {
    NiDeclareTypeRecord(NiBSplineCompColorInterpolator, NiBSplineColorInterpolator);

public:
    // NiBSplineCompColorInterpolator
    //   The plain class's state, and the offset and half range FLT_MAX.
    NiBSplineCompColorInterpolator(NiBSplineData* pkData, std::uint32_t uiHandle,
                                   NiBSplineBasisData* pkBasisData);
    ~NiBSplineCompColorInterpolator() override;

    // CreateObject
    //   A new interpolator for the loader registry: no data, no basis, no handle.
    static NiObject* CreateObject();

    // MakeClone
    //   A new interpolator with every member (the control-point data shared).
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // UpdateColor
    //   The plain class's update over the compact control points.
    bool UpdateColor(float fTime, NiObjectNET* pkInterpTarget, NiColorRGBA& kValue) override;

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
    void CopyMembers(NiBSplineCompColorInterpolator* pkClone, NiCloneContext& kCloning);

    float m_fOffset;
    float m_fHalfRange;
};

using NiBSplineCompColorInterpolatorPtr = NiRefPtr<NiBSplineCompColorInterpolator>;
