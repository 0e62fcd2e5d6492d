#pragma once

#include <cstdint>

#include "engine/animation/NiBSplineTransformInterpolator.h"

// A transform from B-spline curves over compact 16-bit control points: each of the translation,
// rotation and scale channels decodes its values as offset + half range * value / 32767 with an
// offset and a half range of its own (FLT_MAX until set).
class NiBSplineCompTransformInterpolator : public NiBSplineTransformInterpolator {
    NiDeclareTypeRecord(NiBSplineCompTransformInterpolator, NiBSplineTransformInterpolator);

public:
    // NiBSplineCompTransformInterpolator
    //   The plain class's state, and every offset and half range FLT_MAX.
    NiBSplineCompTransformInterpolator(NiBSplineData* pkData, std::uint32_t uiTransHandle,
                                       std::uint32_t uiRotHandle, std::uint32_t uiScaleHandle,
                                       NiBSplineBasisData* pkBasisData);
    ~NiBSplineCompTransformInterpolator() override;

    // CreateObject
    //   A new interpolator for the loader registry: no data, no basis, no handles.
    static NiObject* CreateObject();

    // MakeClone
    //   A new interpolator with every member (the control-point data shared).
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // UpdateTransform
    //   The plain class's update over the compact control points.
    bool UpdateTransform(float fTime, NiObjectNET* pkInterpTarget,
                         NiQuatTransform& kValue) override;

    // IsCompressed
    //   True.
    bool IsCompressed() const override;

    // LoadBinary / SaveBinary
    //   The plain class's part, then six f32: the translation offset and half range, the
    //   rotation's, the scale's.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The plain class's comparison, then equal offsets and half ranges.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The plain class's lines and the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetOffset / GetHalfRange
    //   What decodes the compact values of channel usChannel; FLT_MAX past the scale channel.
    float GetOffset(std::uint16_t usChannel) const;
    float GetHalfRange(std::uint16_t usChannel) const;

    // SetOffsetAndHalfRange
    //   Sets what decodes the compact values of channel usChannel; ignored past the scale
    //   channel.
    void SetOffsetAndHalfRange(float fOffset, float fHalfRange, std::uint16_t usChannel);

protected:
    // CopyMembers
    //   The plain class's part, then the offsets and half ranges.
    void CopyMembers(NiBSplineCompTransformInterpolator* pkClone, NiCloneContext& kCloning);

    float m_fTransOffset;
    float m_fTransHalfRange;
    float m_fRotOffset;
    float m_fRotHalfRange;
    float m_fScaleOffset;
    float m_fScaleHalfRange;
};

using NiBSplineCompTransformInterpolatorPtr = NiRefPtr<NiBSplineCompTransformInterpolator>;
