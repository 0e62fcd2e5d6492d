#pragma once

#include <cstdint>

#include "engine/animation/NiBSplineInterpolator.h"
#include "engine/core/math/NiPoint3.h"

// A point from one B-spline curve over float control points (three values per control point).
// An interpolator without a handle delivers its pose value.
class NiBSplinePoint3Interpolator : public NiBSplineInterpolator {
    NiDeclareTypeRecord(NiBSplinePoint3Interpolator, NiBSplineInterpolator);

public:
    // NiBSplinePoint3Interpolator
    //   An invalid pose value (every component -FLT_MAX), the handle and references to the data
    //   and the basis data.
    NiBSplinePoint3Interpolator(NiBSplineData* pkData, std::uint32_t uiHandle,
                                NiBSplineBasisData* pkBasisData);
    ~NiBSplinePoint3Interpolator() override;

    // CreateObject
    //   A new interpolator for the loader registry: no data, no basis, no handle.
    static NiObject* CreateObject();

    // MakeClone
    //   A new interpolator with every member (the control-point data shared).
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // UpdatePoint3
    //   The curve at fTime, or the pose value when the channel has no control points it can
    //   evaluate; always true. An unchanged time answers the remembered value.
    bool UpdatePoint3(float fTime, NiObjectNET* pkInterpTarget, NiPoint3& kValue) override;

    // IsPoint3ValueSupported
    //   True.
    bool IsPoint3ValueSupported() const override;

    // GetChannelCount
    //   1.
    std::uint16_t GetChannelCount() const override;

    // GetDimension
    //   3 for channel 0; 0 past it.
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
    //   The base's part, the pose value as three f32 and the u32 handle.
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
    const NiPoint3& GetPoseValue() const { return m_kPoint3Value; }
    void SetPoseValue(const NiPoint3& kPose) { m_kPoint3Value = kPose; }

protected:
    // CopyMembers
    //   The base's part, the pose value and the handle.
    void CopyMembers(NiBSplinePoint3Interpolator* pkClone, NiCloneContext& kCloning);

    // UpdateValue
    //   UpdatePoint3's work: the channel evaluated from the float control points (pkRange null)
    //   or from the compact ones decoded with *pkRange.
    bool UpdateValue(float fTime, NiPoint3& kValue, const CompactRange* pkRange);

    NiPoint3 m_kPoint3Value;
    std::uint32_t m_kPoint3CPHandle;
};

using NiBSplinePoint3InterpolatorPtr = NiRefPtr<NiBSplinePoint3Interpolator>;
