#pragma once

#include <cstdint>

#include "engine/animation/NiBSplineInterpolator.h"
#include "engine/core/math/NiColor.h"

// A colour from one B-spline curve over float control points (four values per control point:
// r, g, b, a). An interpolator without a handle delivers its pose value.
class NiBSplineColorInterpolator : public NiBSplineInterpolator {
    NiDeclareTypeRecord(NiBSplineColorInterpolator, NiBSplineInterpolator);

public:
    // NiBSplineColorInterpolator
    //   The pose value (0, 0, 0, 0), the handle and references to the data and the basis data.
    NiBSplineColorInterpolator(NiBSplineData* pkData, std::uint32_t uiHandle,
                               NiBSplineBasisData* pkBasisData);
    ~NiBSplineColorInterpolator() override;

    // CreateObject
    //   A new interpolator for the loader registry: no data, no basis, no handle.
    static NiObject* CreateObject();

    // MakeClone
    //   A new interpolator with every member (the control-point data shared).
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // UpdateColor
    //   The curve at fTime, or the pose value when the channel has no control points it can
    //   evaluate; always true. An unchanged time answers the remembered value.
    bool UpdateColor(float fTime, NiObjectNET* pkInterpTarget, NiColorRGBA& kValue) override;

    // IsColorValueSupported
    //   True.
    bool IsColorValueSupported() const override;

    // GetChannelCount
    //   1.
    std::uint16_t GetChannelCount() const override;

    // GetDimension
    //   4 for channel 0; 0 past it.
    std::uint32_t GetDimension(std::uint16_t usChannel) const override;

    // GetChannelPosed
    //   True for channel 0 without a handle (the pose value is not tested).
    bool GetChannelPosed(std::uint16_t usChannel) const override;

    // IsCompressed
    //   False.
    bool IsCompressed() const override;

    // GetChannelHandle / SetChannelHandle
    //   The handle of channel 0; 0xFFFF (getting) or ignored (setting) past it.
    std::uint32_t GetChannelHandle(std::uint16_t usChannel) const override;
    void SetChannelHandle(std::uint32_t uiHandle, std::uint16_t usChannel) override;

    // LoadBinary / SaveBinary
    //   The base's part, the pose value as four f32 (r, g, b, a) and the u32 handle.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The base's comparison, then exactly equal pose values and equal handles.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The base's lines, the header and the handle.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetPoseValue / SetPoseValue
    //   The value delivered without control points (and, after an update, the value last
    //   computed).
    const NiColorRGBA& GetPoseValue() const { return m_kColorValue; }
    void SetPoseValue(const NiColorRGBA& kPose) { m_kColorValue = kPose; }

protected:
    // CopyMembers
    //   The base's part, the pose value and the handle.
    void CopyMembers(NiBSplineColorInterpolator* pkClone, NiCloneContext& kCloning);

    // UpdateValue
    //   UpdateColor's work: the channel evaluated from the float control points (pkRange null)
    //   or from the compact ones decoded with *pkRange.
    bool UpdateValue(float fTime, NiColorRGBA& kValue, const CompactRange* pkRange);

    NiColorRGBA m_kColorValue;
    std::uint32_t m_kColorACPHandle;
};

using NiBSplineColorInterpolatorPtr = NiRefPtr<NiBSplineColorInterpolator>;
