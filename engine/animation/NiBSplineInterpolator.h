#pragma once

#include <cfloat>
#include <cstdint>

#include "engine/animation/NiBSplineBasisData.h"
#include "engine/animation/NiBSplineData.h"
#include "engine/animation/NiInterpolator.h"

// The abstract base of the interpolators that evaluate uniform cubic B-spline curves instead of
// keys over a time range [start, end]. Each channel (translation, rotation, scale, or the one
// value of the single-channel classes) has a handle: where its first control-point value lies
// in the control-point array that every channel of the interpolator shares. A channel without
// control points (handle 0xFFFF), or one whose control points the data cannot evaluate, keeps
// its pose value. The NiBSplineComp classes read compact 16-bit control points instead and
// decode them with an offset and a half range per channel. The curves cannot be collapsed,
// trimmed to a time range or given range-end keys. There is no loader for this class: only its
// subclasses appear in files.
class NiBSplineInterpolator : public NiInterpolator {
    NiDeclareTypeRecord(NiBSplineInterpolator, NiInterpolator);

public:
    // The handle of a channel without control points.
    static constexpr std::uint32_t INVALID_HANDLE = 0xFFFF;

    ~NiBSplineInterpolator() override;

    // GetChannelCount
    //   The number of channels.
    virtual std::uint16_t GetChannelCount() const = 0;

    // GetControlPointCount
    //   The basis's control-point count n for a channel that exists and has a handle other than
    //   0xFFFF while basis data is present; 0 otherwise (and for a negative loaded n).
    virtual std::uint32_t GetControlPointCount(std::uint16_t usChannel) const;

    // GetDimension
    //   The floats per control point of channel usChannel; 0 for a channel that does not exist.
    virtual std::uint32_t GetDimension(std::uint16_t usChannel) const = 0;

    // GetDegree
    //   3 (cubic) for a channel that exists; 0 otherwise.
    virtual std::uint32_t GetDegree(std::uint16_t usChannel) const;

    // GetChannelPosed
    //   Whether channel usChannel answers from its pose value instead of control points.
    virtual bool GetChannelPosed(std::uint16_t usChannel) const = 0;

    // IsCompressed
    //   Whether the channels read compact 16-bit control points.
    virtual bool IsCompressed() const = 0;

    // GetAllocatedSize
    //   The bytes of channel usChannel's control points: dimension * count * 2 for compact
    //   values, * 4 for floats (in 64 bits, so a huge loaded count cannot wrap); 0 for a channel
    //   without control points.
    virtual std::uint64_t GetAllocatedSize(std::uint16_t usChannel) const;

    // GetChannelHandle
    //   The handle of channel usChannel; 0xFFFF for a channel that does not exist.
    virtual std::uint32_t GetChannelHandle(std::uint16_t usChannel) const = 0;

    // SetChannelHandle
    //   Sets the handle of channel usChannel; ignored for a channel that does not exist.
    virtual void SetChannelHandle(std::uint32_t uiHandle, std::uint16_t usChannel) = 0;

    // CollapseToPose / AddRangeEndKeys
    //   Nothing: a curve is not reduced to a pose or given keys.
    void CollapseToPose() override;
    void AddRangeEndKeys(float fBegin, float fEnd) override;

    // GetKeyTimeRange
    //   The start and end times of the curves; 0 and 0 while neither has been set.
    void GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const override;

    // CopyForTimeRange
    //   Null: a curve cannot be trimmed to a time range.
    NiInterpolator* CopyForTimeRange(float fBegin, float fEnd) override;

    // LoadBinary / ResolveLinks / RegisterForSave / SaveBinary
    //   NiInterpolator's part, then the f32 start and end times and the links of the
    //   control-point data and the basis data. A link to another class fails the load.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class, equal start and end times, and control-point data and basis data each
    //   absent on both sides or present and equal; false for null.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiInterpolator's lines, the header, both times, then the lines of the control-point
    //   data and of the basis data where present.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetStartTime / GetEndTime
    //   The time range of the curves: FLT_MAX and -FLT_MAX until set.
    float GetStartTime() const { return m_fStartTime; }
    float GetEndTime() const { return m_fEndTime; }

    // SetTimeRange
    //   The times at which the curves are at their first and last control points.
    void SetTimeRange(float fStartTime, float fEndTime);

    // GetData / GetBasisData
    //   The control points and the basis; null when absent.
    NiBSplineData* GetData() const { return m_spSplineData; }
    NiBSplineBasisData* GetBasisData() const { return m_spBasis; }

protected:
    // The offset and half range that decode one compact channel.
    struct CompactRange {
        float m_fOffset;
        float m_fHalfRange;
    };

    // NiBSplineInterpolator
    //   No time range yet; references to the control-point data and the basis data (either may
    //   be null).
    NiBSplineInterpolator(NiBSplineData* pkData, NiBSplineBasisData* pkBasisData);

    // CopyMembers
    //   NiInterpolator's part, the times, the control-point data shared, and the basis data
    //   cloned once per clone run (the clones made in one run share that copy).
    void CopyMembers(NiBSplineInterpolator* pkClone, NiCloneContext& kCloning);

    // GetParameter
    //   The curve parameter of fTime: (t - start) / (end - start) clamped to [0, 1]; 0 when the
    //   start equals the end or the quotient is not a number.
    float GetParameter(float fTime) const;

    // EvaluateChannel
    //   Writes the iDimension values of the channel at uiHandle at parameter fParam, from the
    //   float control points, or from the compact ones decoded with *pkRange when it is given.
    //   False with pfValues untouched for the handle 0xFFFF, without data or basis data, for a
    //   basis below 4 control points, or when the channel does not fit its array.
    bool EvaluateChannel(float fParam, std::uint32_t uiHandle, std::int32_t iDimension,
                         float* pfValues, const CompactRange* pkRange) const;

    float m_fStartTime;
    float m_fEndTime;
    NiBSplineDataPtr m_spSplineData;
    NiBSplineBasisDataPtr m_spBasis;
};

using NiBSplineInterpolatorPtr = NiRefPtr<NiBSplineInterpolator>;
