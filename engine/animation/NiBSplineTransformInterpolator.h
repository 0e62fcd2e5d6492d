#pragma once

#include <cstdint>

#include "engine/animation/NiBSplineInterpolator.h"
#include "engine/animation/NiQuatTransform.h"

// A transform from B-spline curves over float control points: channel 0 the translation (3
// values), channel 1 the rotation (4 values: w, x, y, z, normalised after evaluation), channel 2
// the uniform scale (1 value). A channel without a handle keeps its pose component, which is
// how a curve set carries a constant translation or scale.
class NiBSplineTransformInterpolator : public NiBSplineInterpolator {
    NiDeclareTypeRecord(NiBSplineTransformInterpolator, NiBSplineInterpolator);

public:
    // The channels, in their order.
    enum Channel : std::uint16_t { POSITION = 0, ROTATION = 1, SCALE = 2, CHANNEL_COUNT = 3 };

    // NiBSplineTransformInterpolator
    //   A fully invalid pose, the three handles and references to the data and the basis data.
    NiBSplineTransformInterpolator(NiBSplineData* pkData, std::uint32_t uiTransHandle,
                                   std::uint32_t uiRotHandle, std::uint32_t uiScaleHandle,
                                   NiBSplineBasisData* pkBasisData);
    ~NiBSplineTransformInterpolator() override;

    // CreateObject
    //   A new interpolator for the loader registry: no data, no basis, no handles.
    static NiObject* CreateObject();

    // MakeClone
    //   A new interpolator with every member (the control-point data shared).
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // UpdateTransform
    //   The pose with every channel that has control points replaced by its curve at fTime.
    //   False, with the value written, when the pose is fully invalid; the time is then not
    //   remembered. An unchanged time answers the remembered pose.
    bool UpdateTransform(float fTime, NiObjectNET* pkInterpTarget,
                         NiQuatTransform& kValue) override;

    // IsTransformValueSupported
    //   True.
    bool IsTransformValueSupported() const override;

    // GetChannelCount
    //   3.
    std::uint16_t GetChannelCount() const override;

    // GetDimension
    //   3, 4 and 1 for the translation, rotation and scale; 0 past them.
    std::uint32_t GetDimension(std::uint16_t usChannel) const override;

    // GetChannelPosed
    //   True for a channel without a handle whose pose component is valid.
    bool GetChannelPosed(std::uint16_t usChannel) const override;

    // IsCompressed
    //   False.
    bool IsCompressed() const override;

    // GetChannelHandle / SetChannelHandle
    //   The handle of a channel; 0xFFFF (getting) or ignored (setting) past the scale channel.
    std::uint32_t GetChannelHandle(std::uint16_t usChannel) const override;
    void SetChannelHandle(std::uint32_t uiHandle, std::uint16_t usChannel) override;

    // LoadBinary / SaveBinary
    //   The base's part, the pose (with the validity bytes of files older than 10.1.0.110),
    //   then the translation, rotation and scale handles as u32.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   The base's comparison, then equal poses and handles.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   The base's lines, the header, the pose's lines and the three handles.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetPoseValue / SetPoseValue
    //   The transform the channels without control points deliver (and, after an update, the
    //   value last computed).
    const NiQuatTransform& GetPoseValue() const { return m_kTransformValue; }
    void SetPoseValue(const NiQuatTransform& kPose) { m_kTransformValue = kPose; }

protected:
    // CopyMembers
    //   The base's part, the pose and the handles.
    void CopyMembers(NiBSplineTransformInterpolator* pkClone, NiCloneContext& kCloning);

    // UpdatePose
    //   UpdateTransform's work: the channels with handles evaluated from the float control
    //   points (pakRanges null) or from the compact ones decoded with pakRanges[channel].
    bool UpdatePose(float fTime, NiQuatTransform& kValue, const CompactRange* pakRanges);

    NiQuatTransform m_kTransformValue;
    std::uint32_t m_kTransCPHandle;
    std::uint32_t m_kRotCPHandle;
    std::uint32_t m_kScaleCPHandle;
};

using NiBSplineTransformInterpolatorPtr = NiRefPtr<NiBSplineTransformInterpolator>;
