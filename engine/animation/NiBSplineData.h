#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiObject.h"

class NiBSplineBasisData;

// The control points of the B-spline curves of one interpolator, as 32-bit floats and/or as
// compact 16-bit values that are decoded with an offset and a half range. A channel with handle
// h and dimension d (values per control point) keeps control point i at values h + i*d ..
// h + i*d + d - 1; several channels share one array at different handles. The data is shared,
// never copied: cloning answers the object itself.
class NiBSplineData : public NiObject {
    NiDeclareTypeRecord(NiBSplineData, NiObject);

public:
    // NiBSplineData
    //   No control points of either kind.
    NiBSplineData();
    ~NiBSplineData() override;

    // CreateObject
    //   A new empty data object for the loader registry.
    static NiObject* CreateObject();

    // MakeClone
    //   The object itself: clones share the control points.
    NiObject* MakeClone(NiCloneContext& kCloning) override;

    // LoadBinary / SaveBinary
    //   A u32 count and that many f32 values, then a u32 count and that many i16 values (no
    //   values for a count of 0). A count the rest of the file cannot hold fails the load before
    //   anything is allocated.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class and equal float and compact value counts (the values are not compared);
    //   false for null.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiObject's lines, the header and both counts.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // SetControlPoints / SetCompactControlPoints
    //   Replace the float (compact) values with copies of uiCount of them; 0 or null leaves none.
    void SetControlPoints(const float* pfValues, std::uint32_t uiCount);
    void SetCompactControlPoints(const std::int16_t* psValues, std::uint32_t uiCount);

    // GetControlPoints / GetCompactControlPoints
    //   The value arrays; null without values.
    const float* GetControlPoints() const { return m_pafPoints.get(); }
    const std::int16_t* GetCompactControlPoints() const { return m_pasPackedPoints.get(); }

    // GetControlPointCount / GetCompactControlPointCount
    //   The number of float (compact) values, not of control points.
    std::uint32_t GetControlPointCount() const { return m_uiControlPointCount; }
    std::uint32_t GetCompactControlPointCount() const { return m_uiCompactControlPointCount; }

    // IsChannelInRange / IsCompactChannelInRange
    //   Whether iPointCount (at least 4) control points of iDimension (at least 1) values from
    //   uiHandle lie inside the float (compact) array; what EvaluateCubic
    //   (EvaluateCompactCubic) needs before it reads.
    bool IsChannelInRange(std::uint32_t uiHandle, std::int32_t iPointCount,
                          std::int32_t iDimension) const;
    bool IsCompactChannelInRange(std::uint32_t uiHandle, std::int32_t iPointCount,
                                 std::int32_t iDimension) const;

    // EvaluateCubic
    //   Computes the basis at fTime (clamped to [0, 1]) and writes the iDimension values of the
    //   channel at uiHandle: pfValues[k] = the sum over the four control points imin .. imax of
    //   b(i - imin) * value[h + i*d + k]. False, with pfValues untouched, for a null basis, a
    //   basis below 4 points or a channel that does not fit the float array.
    bool EvaluateCubic(float fTime, float* pfValues, std::int32_t iDimension,
                       NiBSplineBasisData* pkBasis, std::uint32_t uiHandle) const;

    // EvaluateCompactCubic
    //   EvaluateCubic over the compact array: each of the 4*d values from h + imin*d decodes as
    //   fOffset + fHalfRange * value / 32767 before it is weighed. False as EvaluateCubic, for
    //   the compact array.
    bool EvaluateCompactCubic(float fTime, float* pfValues, std::int32_t iDimension,
                              NiBSplineBasisData* pkBasis, std::uint32_t uiHandle, float fOffset,
                              float fHalfRange) const;

private:
    std::unique_ptr<float[]> m_pafPoints;
    std::unique_ptr<std::int16_t[]> m_pasPackedPoints;
    std::uint32_t m_uiControlPointCount;
    std::uint32_t m_uiCompactControlPointCount;
};

using NiBSplineDataPtr = NiRefPtr<NiBSplineData>;
