#pragma once

#include <cstdint>

#include "engine/animation/NiBSplineInterpolator.h"

// A float from one B-spline curve over float control points (one value per control point). An
// interpolator without a handle delivers its pose value.
class NiBSplineFloatInterpolator : public NiBSplineInterpolator {
    NiDeclareTypeRecord(NiBSplineFloatInterpolator, NiBSplineInterpolator);

public:
    // NiBSplineFloatInterpolator
    //   An invalid pose value (-FLT_MAX), the handle and references to the data and the basis
    //   data.
    NiBSplineFloatInterpolator(NiBSplineData* pkData, std::uint32_t uiHandle,
                               NiBSplineBasisData* pkBasisData);
    ~NiBSplineFloatInterpolator() override;

    // CreateObject
    //   A new interpolator for the loader registry: no data, no basis, no handle.
    static NiObject* CreateObject();

    // MakeClone
    //   A new interpolator with every member (the control-point data shared).
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // UpdateFloat
    //   The curve at fTime, or the pose value when the channel has no control points it can
    //   evaluate; always true. An unchanged time answers the remembered value.
    bool UpdateFloat(float fTime, NiObjectNET* pkInterpTarget, float& fValue) override;

    // IsFloatValueSupported
    //   True.
    bool IsFloatValueSupported() const override;

    // GetChannelCount
    //   1.
    std::uint16_t GetChannelCount() const override;

    // GetDimension
    //   1 for channel 0; 0 past it.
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
    //   The base's part, the f32 pose value and the u32 handle.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The base's comparison, then exactly equal pose values and equal handles.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The base's lines, the header, the pose value and the handle.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetPoseValue / SetPoseValue
    //   The value delivered without control points (and, after an update, the value last
    //   computed).
    float GetPoseValue() const { return m_fFloatValue; }
    void SetPoseValue(float fPose) { m_fFloatValue = fPose; }

protected:
    // CopyMembers
    //   The base's part, the pose value and the handle.
    void CopyMembers(NiBSplineFloatInterpolator* pkClone, NiCloneContext& kCloning);

    // UpdateValue
    //   UpdateFloat's work: the channel evaluated from the float control points (pkRange null)
    //   or from the compact ones decoded with *pkRange.
    bool UpdateValue(float fTime, float& fValue, const CompactRange* pkRange);

    float m_fFloatValue;
    std::uint32_t m_kFloatCPHandle;
};

using NiBSplineFloatInterpolatorPtr = NiRefPtr<NiBSplineFloatInterpolator>;
