/*
 * Stores float and 16-bit control points in two flat arrays and evaluates cubic B-spline channels
 * from them. Each array is paired with a count that is nonzero only while the array exists, and
 * the range checks rely on that count alone. An evaluation first checks that the whole channel
 * fits, then has the basis compute four weights and the index of the first point, and finally sums
 * four weighted points per component. The compact path differs only in decoding the points before
 * they are weighed. The outputs are written after all checks have passed, so a failed call leaves
 * them alone.
 */
#include "engine/animation/NiBSplineData.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/animation/NiBSplineBasisData.h"
#include "engine/core/math/NiMath.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// ChannelFits
//   Whether iPointCount (>= 4) points of iDimension (>= 1) values from uiHandle end at or
//   before uiArrayCount, computed in 64 bits.
bool ChannelFits(std::uint32_t uiHandle, std::int32_t iPointCount, std::int32_t iDimension,
                 std::uint32_t uiArrayCount) {
    // This test must precede the casts below: a negative count or dimension would turn into a huge
    // unsigned number.
    if (iPointCount < NiBSplineBasis::MIN_POINT_COUNT || iDimension < 1) {
        return false;
    }
    // Five points of 3 values from handle 10 end at 25, so they fit an array of 25 values but not
    // one of 24. In 32 bits, handle 0xFFFFFFFF plus 12 values would wrap to 11 and seem to fit; in
    // 64 bits the sum cannot wrap.
    const std::uint64_t uiEnd =
        std::uint64_t{uiHandle} +
        static_cast<std::uint64_t>(iPointCount) * static_cast<std::uint64_t>(iDimension);
    return uiEnd <= uiArrayCount;
}

// LoadArray
//   Reads a u32 count and that many values into a new array; a count the rest of the input
//   cannot hold, or an allocation that fails, marks the stream and leaves none.
template <class T>
void LoadArray(NiObjectStream& kStream, std::unique_ptr<T[]>& spValues, std::uint32_t& uiCount) {
    // The old array and count are dropped first, so each early return below leaves a consistent
    // empty state.
    spValues.reset();
    uiCount = 0;
    std::uint32_t uiLoaded = 0;
    kStream.LoadBinary(uiLoaded);
    // A zero count is a valid empty array and returns without marking the stream. Otherwise the
    // count is checked against the remaining input before it is used as an allocation size.
    if (uiLoaded == 0 || !kStream.CanRead(uiLoaded, sizeof(T))) {
        return;
    }
    // The count comes from the input, so a failed allocation is reported through the stream
    // instead of being thrown.
    std::unique_ptr<T[]> spLoaded(new (std::nothrow) T[uiLoaded]);
    if (!spLoaded) {
        kStream.SetReadFailed();
        return;
    }
    kStream.LoadBinary(spLoaded.get(), uiLoaded);
    spValues = std::move(spLoaded);
    uiCount = uiLoaded;
}

// CopyArray
//   A new copy of uiCount values; null for none.
template <class T>
std::unique_ptr<T[]> CopyArray(const T* pValues, std::uint32_t uiCount) {
    if (!pValues || uiCount == 0) {
        return nullptr;
    }
    // Unlike LoadArray, this allocation throws on failure. The byte copy requires T to be
    // trivially copyable, as float and int16_t are.
    std::unique_ptr<T[]> spCopy(new T[uiCount]);
    std::memcpy(spCopy.get(), pValues, sizeof(T) * uiCount);
    return spCopy;
}

// The compact values decoded at a time while a compact channel is weighed.
constexpr std::int32_t DECODE_BLOCK = 16;

} // namespace

NiBSplineData::NiBSplineData() : m_uiControlPointCount(0), m_uiCompactControlPointCount(0) {}

NiBSplineData::~NiBSplineData() = default;

NiObject* NiBSplineData::CreateObject() {
    return new NiBSplineData;
}

NiObject* NiBSplineData::MakeClone(NiCloneContext& /*kCloning*/) {
    return this;
}

void NiBSplineData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    LoadArray(kStream, m_pafPoints, m_uiControlPointCount);
    // After a failure the stream position no longer matches the layout, so the compact count is
    // not read. The compact array then keeps what it held before, which is nothing for a newly
    // created object.
    if (kStream.HasReadFailed()) {
        return;
    }
    LoadArray(kStream, m_pasPackedPoints, m_uiCompactControlPointCount);
}

void NiBSplineData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    // Both counts are written even when they are zero, because LoadArray reads a count for each
    // array unconditionally.
    kStream.SaveBinary(m_uiControlPointCount);
    if (m_uiControlPointCount != 0) {
        kStream.SaveBinary(m_pafPoints.get(), m_uiControlPointCount);
    }
    kStream.SaveBinary(m_uiCompactControlPointCount);
    if (m_uiCompactControlPointCount != 0) {
        kStream.SaveBinary(m_pasPackedPoints.get(), m_uiCompactControlPointCount);
    }
}

bool NiBSplineData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiBSplineData* pkOther = NiDynamicCast<NiBSplineData>(pkObject);
    return pkOther && m_uiControlPointCount == pkOther->m_uiControlPointCount &&
           m_uiCompactControlPointCount == pkOther->m_uiCompactControlPointCount;
}

void NiBSplineData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBSplineData"));
    kStrings.Add(NiMakeUIntString("m_uiControlPointCount", m_uiControlPointCount));
    kStrings.Add(NiMakeUIntString("m_uiCompactControlPointCount", m_uiCompactControlPointCount));
}

void NiBSplineData::SetControlPoints(const float* pfValues, std::uint32_t uiCount) {
    // The copy is finished before the old array is released, so pfValues may point into this
    // object's own array. Pointers obtained earlier from GetControlPoints dangle afterwards, and
    // every holder of this shared object sees the new values.
    m_pafPoints = CopyArray(pfValues, uiCount);
    // The count follows the array, not the argument: a null pointer with a count of 12 stores 0,
    // and every channel check then fails.
    m_uiControlPointCount = m_pafPoints ? uiCount : 0;
}

void NiBSplineData::SetCompactControlPoints(const std::int16_t* psValues, std::uint32_t uiCount) {
    m_pasPackedPoints = CopyArray(psValues, uiCount);
    m_uiCompactControlPointCount = m_pasPackedPoints ? uiCount : 0;
}

bool NiBSplineData::IsChannelInRange(std::uint32_t uiHandle, std::int32_t iPointCount,
                                     std::int32_t iDimension) const {
    return ChannelFits(uiHandle, iPointCount, iDimension, m_uiControlPointCount);
}

bool NiBSplineData::IsCompactChannelInRange(std::uint32_t uiHandle, std::int32_t iPointCount,
                                            std::int32_t iDimension) const {
    return ChannelFits(uiHandle, iPointCount, iDimension, m_uiCompactControlPointCount);
}

bool NiBSplineData::EvaluateCubic(float fTime, float* pfValues, std::int32_t iDimension,
                                  NiBSplineBasisData* pkBasis, std::uint32_t uiHandle) const {
    if (!pkBasis || !pfValues) {
        return false;
    }
    NiBSplineBasis& kBasis = pkBasis->GetBasis();
    // The check covers all points of the channel, not just the four used at this time, so whether
    // it passes does not depend on fTime.
    if (!IsChannelInRange(uiHandle, kBasis.GetNumControlPoints(), iDimension)) {
        return false;
    }
    std::int32_t iMin = 0;
    std::int32_t iMax = 0;
    if (!kBasis.Compute(fTime, iMin, iMax)) {
        return false;
    }
    // iMax <= n - 1, so the four points end inside the channel checked above.
    const std::size_t uiDimension = static_cast<std::size_t>(iDimension);
    // With handle 10, dimension 3 and iMin 2, reading starts at value 16, and the four points take
    // up values 16 to 27.
    const float* pfPoint =
        m_pafPoints.get() + uiHandle + static_cast<std::size_t>(iMin) * uiDimension;
    // The weights are those Compute has just produced, so they must be fetched after it and used
    // before the same basis is computed for another time.
    const float* pfB = kBasis.GetValues();
    for (std::size_t k = 0; k < uiDimension; k++) {
        pfValues[k] = pfB[0] * pfPoint[k] + pfB[1] * pfPoint[uiDimension + k] +
                      pfB[2] * pfPoint[2 * uiDimension + k] + pfB[3] * pfPoint[3 * uiDimension + k];
    }
    return true;
}

bool NiBSplineData::EvaluateCompactCubic(float fTime, float* pfValues, std::int32_t iDimension,
                                         NiBSplineBasisData* pkBasis, std::uint32_t uiHandle,
                                         float fOffset, float fHalfRange) const {
    if (!pkBasis || !pfValues) {
        return false;
    }
    NiBSplineBasis& kBasis = pkBasis->GetBasis();
    if (!IsCompactChannelInRange(uiHandle, kBasis.GetNumControlPoints(), iDimension)) {
        return false;
    }
    std::int32_t iMin = 0;
    std::int32_t iMax = 0;
    if (!kBasis.Compute(fTime, iMin, iMax)) {
        return false;
    }
    const std::size_t uiDimension = static_cast<std::size_t>(iDimension);
    // The handle counts 16-bit values in the compact array, so a handle meant for the float array
    // does not apply here.
    const std::int16_t* psPoint =
        m_pasPackedPoints.get() + uiHandle + static_cast<std::size_t>(iMin) * uiDimension;
    const float* pfB = kBasis.GetValues();
    // Decodes the four points a block of components at a time, on the stack.
    float aafDecoded[4][DECODE_BLOCK];
    // A dimension of 20 takes two passes, of 16 and then 4 components, so the fixed buffer serves
    // any dimension without a heap allocation.
    for (std::size_t uiFirst = 0; uiFirst < uiDimension; uiFirst += DECODE_BLOCK) {
        const std::size_t uiBlock = std::min<std::size_t>(DECODE_BLOCK, uiDimension - uiFirst);
        for (std::size_t i = 0; i < 4; i++) {
            // The step i * uiDimension selects the control point and uiFirst the component inside
            // it; each row of the buffer receives the same components of a different point.
            NiDecompressShortsToFloats(psPoint + i * uiDimension + uiFirst,
                                       static_cast<std::uint32_t>(uiBlock), fOffset, fHalfRange,
                                       aafDecoded[i]);
        }
        for (std::size_t k = 0; k < uiBlock; k++) {
            pfValues[uiFirst + k] = pfB[0] * aafDecoded[0][k] + pfB[1] * aafDecoded[1][k] +
                                    pfB[2] * aafDecoded[2][k] + pfB[3] * aafDecoded[3][k];
        }
    }
    return true;
}
