/*
 * Shared machinery for interpolators that sample cubic B-spline curves. A subclass turns a time
 * into a curve parameter with GetParameter, then hands that parameter and a channel handle to
 * EvaluateChannel, which checks the references and passes the work to the control-point data. A
 * false answer leaves the caller's buffer alone, and the subclasses shown here use that to fall
 * back on a stored pose. The per-channel queries build on the virtual channel count, handle and
 * dimension that subclasses supply. Loading takes two steps: LoadBinary reads the link IDs, and
 * ResolveLinks later turns them into references.
 */
#include "engine/animation/NiBSplineInterpolator.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The degree of every curve of these interpolators.
constexpr std::uint32_t CUBIC_DEGREE = 3;

// The bytes of one float and one compact control-point value.
constexpr std::uint64_t FLOAT_VALUE_BYTES = 4;
constexpr std::uint64_t COMPACT_VALUE_BYTES = 2;

} // namespace

// The inverted pair, start above end, marks a range that was never set; GetKeyTimeRange looks for
// exactly these two values.
NiBSplineInterpolator::NiBSplineInterpolator(NiBSplineData* pkData, NiBSplineBasisData* pkBasisData)
    : m_fStartTime(FLT_MAX), m_fEndTime(-FLT_MAX), m_spSplineData(pkData), m_spBasis(pkBasisData) {}

NiBSplineInterpolator::~NiBSplineInterpolator() = default;

std::uint32_t NiBSplineInterpolator::GetControlPointCount(std::uint16_t usChannel) const {
    if (usChannel >= GetChannelCount() || GetChannelHandle(usChannel) == INVALID_HANDLE ||
        !m_spBasis) {
        return 0;
    }
    // One basis serves all channels, so channels with a handle report the same count. The sign
    // test comes before the cast because -1 would otherwise become 4294967295.
    const std::int32_t iCount = m_spBasis->GetBasis().GetNumControlPoints();
    return iCount > 0 ? static_cast<std::uint32_t>(iCount) : 0;
}

std::uint32_t NiBSplineInterpolator::GetDegree(std::uint16_t usChannel) const {
    return usChannel < GetChannelCount() ? CUBIC_DEGREE : 0;
}

std::uint64_t NiBSplineInterpolator::GetAllocatedSize(std::uint16_t usChannel) const {
    const std::uint64_t uiValueBytes = IsCompressed() ? COMPACT_VALUE_BYTES : FLOAT_VALUE_BYTES;
    // The first factor is widened so that the whole product is computed in 64 bits. Three values
    // for each of 10 control points take 3 * 10 * 2 = 60 bytes compact, or 120 as floats.
    return std::uint64_t{GetDimension(usChannel)} * GetControlPointCount(usChannel) * uiValueBytes;
}

void NiBSplineInterpolator::CollapseToPose() {}

void NiBSplineInterpolator::AddRangeEndKeys(float /*fBegin*/, float /*fEnd*/) {}

void NiBSplineInterpolator::GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const {
    // Exact comparison works because the markers are assigned, never computed. Both must still be
    // in place; with only one time set, the stored pair is returned as it is.
    if (m_fStartTime == FLT_MAX && m_fEndTime == -FLT_MAX) {
        fBeginKeyTime = 0.0f;
        fEndKeyTime = 0.0f;
        return;
    }
    fBeginKeyTime = m_fStartTime;
    fEndKeyTime = m_fEndTime;
}

NiInterpolator* NiBSplineInterpolator::CopyForTimeRange(float /*fBegin*/, float /*fEnd*/) {
    return nullptr;
}

void NiBSplineInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiInterpolator::LoadBinary(kStream);
    kStream.LoadBinary(m_fStartTime);
    kStream.LoadBinary(m_fEndTime);
    kStream.ReadLinkID(); // the control-point data
    kStream.ReadLinkID(); // the basis data
}

void NiBSplineInterpolator::ResolveLinks(NiObjectStream& kStream) {
    NiInterpolator::ResolveLinks(kStream);
    // The links carry no names, so these two calls must keep the order in which LoadBinary read
    // the IDs and SaveBinary wrote them: control-point data first, then basis.
    m_spSplineData = kStream.GetObjectFromLinkIDAs<NiBSplineData>();
    m_spBasis = kStream.GetObjectFromLinkIDAs<NiBSplineBasisData>();
}

bool NiBSplineInterpolator::RegisterForSave(NiObjectStream& kStream) {
    if (!NiInterpolator::RegisterForSave(kStream)) {
        return false;
    }
    // Reached only when the base accepted this object. The results of the two nested calls are
    // ignored, so they do not affect the return value.
    if (m_spSplineData) {
        m_spSplineData->RegisterForSave(kStream);
    }
    if (m_spBasis) {
        m_spBasis->RegisterForSave(kStream);
    }
    return true;
}

void NiBSplineInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiInterpolator::SaveBinary(kStream);
    kStream.SaveBinary(m_fStartTime);
    kStream.SaveBinary(m_fEndTime);
    kStream.SaveLinkID(m_spSplineData);
    kStream.SaveLinkID(m_spBasis);
}

bool NiBSplineInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBSplineInterpolator* pkOther = NiDynamicCast<NiBSplineInterpolator>(pkObject);
    if (!pkOther || m_fStartTime != pkOther->m_fStartTime || m_fEndTime != pkOther->m_fEndTime) {
        return false;
    }
    // Both sides are tested before either is dereferenced. Data on one side only means unequal;
    // absent on both sides counts as equal and the comparison moves on to the basis.
    if (!m_spSplineData || !pkOther->m_spSplineData) {
        if (m_spSplineData || pkOther->m_spSplineData) {
            return false;
        }
    } else if (!m_spSplineData->IsEqual(pkOther->m_spSplineData)) {
        return false;
    }
    if (!m_spBasis || !pkOther->m_spBasis) {
        return !m_spBasis && !pkOther->m_spBasis;
    }
    return m_spBasis->IsEqual(pkOther->m_spBasis);
}

void NiBSplineInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBSplineInterpolator"));
    kStrings.Add(NiMakeFloatString("m_fStartTime", m_fStartTime));
    kStrings.Add(NiMakeFloatString("m_fEndTime", m_fEndTime));
    if (m_spSplineData) {
        m_spSplineData->GetDebugStrings(kStrings);
    }
    if (m_spBasis) {
        m_spBasis->GetDebugStrings(kStrings);
    }
}

void NiBSplineInterpolator::SetTimeRange(float fStartTime, float fEndTime) {
    m_fStartTime = fStartTime;
    m_fEndTime = fEndTime;
}

void NiBSplineInterpolator::CopyMembers(NiBSplineInterpolator* pkClone, NiCloneContext& kCloning) {
    NiInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_fStartTime = m_fStartTime;
    pkClone->m_fEndTime = m_fEndTime;
    // Sharing the array keeps the clone's handles meaningful, since subclasses copy them as plain
    // positions in it.
    pkClone->m_spSplineData = m_spSplineData;
    pkClone->m_spBasis =
        m_spBasis ? NiDynamicCast<NiBSplineBasisData>(m_spBasis->GetClone(kCloning)) : nullptr;
}

float NiBSplineInterpolator::GetParameter(float fTime) const {
    // With a range of 2 to 6, time 3 gives (3 - 2) / (6 - 2) = 0.25, and time 7 is clamped to 1,
    // so the curve holds its end value.
    return NiBSplineBasis::TimeToParameter(fTime, m_fStartTime, m_fEndTime);
}

bool NiBSplineInterpolator::EvaluateChannel(float fParam, std::uint32_t uiHandle,
                                            std::int32_t iDimension, float* pfValues,
                                            const CompactRange* pkRange) const {
    if (uiHandle == INVALID_HANDLE || !m_spSplineData || !m_spBasis) {
        return false;
    }
    // The data checks the channel against its array and the basis count before it reads.
    if (pkRange) {
        // A non-null range does two jobs: it selects the compact array and supplies the decoding
        // values. The handle must therefore be a position in the array of the matching kind.
        return m_spSplineData->EvaluateCompactCubic(fParam, pfValues, iDimension, m_spBasis,
                                                    uiHandle, pkRange->m_fOffset,
                                                    pkRange->m_fHalfRange);
    }
    return m_spSplineData->EvaluateCubic(fParam, pfValues, iDimension, m_spBasis, uiHandle);
}
