#include "engine/animation/NiPathInterpolator.h"

#include <cstring>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiPathInterpolator::NiPathInterpolator() : NiPathInterpolator(nullptr, nullptr) {}

NiPathInterpolator::NiPathInterpolator(NiPosData* pkPathData, NiFloatData* pkPercentData)
    : m_usFlags(DEFAULT_FLAGS), m_uiPathCache(0), m_uiPercentCache(0), m_spPathPoints(pkPathData),
      m_spPercentKeys(pkPercentData), m_uiNumSegmentLengths(0), m_fPathLength(-1.0f),
      m_fBankLimit(0.0f), m_fSmoothAmount(0.0f), m_sAimAxis(0), m_fPeakCurvature(0.0f),
      m_iBankSign(1), m_kRotation(INVALID_QUATERNION), m_kPosition(INVALID_POINT3) {}

NiPathInterpolator::~NiPathInterpolator() = default;

NiObject* NiPathInterpolator::CreateObject() {
    return new NiPathInterpolator;
}

NiPathMath::Keys NiPathInterpolator::PathKeys() const {
    NiPathMath::Keys kKeys;
    if (m_spPathPoints) {
        kKeys.m_pkKeys =
            m_spPathPoints->GetKeys(kKeys.m_uiNumKeys, kKeys.m_eType, kKeys.m_ucKeySize);
    }
    return kKeys;
}

bool NiPathInterpolator::UpdateTransform(float fTime, NiObjectNET* /*pkInterpTarget*/,
                                         NiQuatTransform& kValue) {
    if (!TimeHasChanged(fTime)) {
        if (m_kPosition == INVALID_POINT3) {
            kValue.SetTranslateValid(false);
            kValue.SetRotateValid(false);
            kValue.SetScaleValid(false);
            return false;
        }
        kValue.SetTranslate(m_kPosition);
        if (m_usFlags & FOLLOW) {
            kValue.SetRotate(m_kRotation);
        }
        return true;
    }

    std::uint32_t uiNumPercent = 0;
    NiKeyLibrary::KeyType ePercentType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucPercentSize = 0;
    NiFloatKey* pkPercent = GetPercentKeys(uiNumPercent, ePercentType, ucPercentSize);
    const NiPathMath::Keys kPath = PathKeys();
    if (!pkPercent || uiNumPercent == 0 || !kPath.IsPath()) {
        return false;
    }
    NiPoint3 kPosition;
    const float fPercent = NiKeyLibrary::EvaluateFloat(fTime, pkPercent, ePercentType, uiNumPercent,
                                                       m_uiPercentCache, ucPercentSize);
    const NiPathMath::ArcLengths kLengths{m_pfSegmentLengths.get(), m_uiNumSegmentLengths,
                                          m_fPathLength};
    const NiPathMath::Segment kSegment =
        NiPathMath::FindSegment(kPath, fPercent, m_usFlags, kLengths, m_uiPathCache);
    if (!NiPathMath::Position(kPath, kSegment, kPosition)) {
        return false;
    }
    if (m_usFlags & FOLLOW) {
        NiPathMath::FollowSettings kSettings;
        kSettings.m_usFlags = m_usFlags;
        kSettings.m_fSmoothAmount = m_fSmoothAmount;
        kSettings.m_sAimAxis = m_sAimAxis;
        kSettings.m_fBankLimit = m_fBankLimit;
        kSettings.m_fPeakCurvature = m_fPeakCurvature;
        kSettings.m_iBankSign = m_iBankSign;
        m_kRotation.FromRotation(NiPathMath::FollowMatrix(kPath, kSegment, kSettings));
        kValue.SetRotate(m_kRotation);
    }
    m_kPosition = kPosition;
    kValue.SetTranslate(m_kPosition);
    m_fLastTime = fTime;
    return true;
}

bool NiPathInterpolator::IsTransformValueSupported() const {
    return true;
}

NiPosKey* NiPathInterpolator::GetPathKeys(std::uint32_t& uiNumKeys, NiKeyLibrary::KeyType& eType,
                                          std::uint8_t& ucKeySize) const {
    if (!m_spPathPoints) {
        uiNumKeys = 0;
        eType = NiKeyLibrary::NULLKEY;
        ucKeySize = 0;
        return nullptr;
    }
    return m_spPathPoints->GetKeys(uiNumKeys, eType, ucKeySize);
}

NiFloatKey* NiPathInterpolator::GetPercentKeys(std::uint32_t& uiNumKeys,
                                               NiKeyLibrary::KeyType& eType,
                                               std::uint8_t& ucKeySize) const {
    if (!m_spPercentKeys) {
        uiNumKeys = 0;
        eType = NiKeyLibrary::NULLKEY;
        ucKeySize = 0;
        return nullptr;
    }
    return m_spPercentKeys->GetKeys(uiNumKeys, eType, ucKeySize);
}

void NiPathInterpolator::ComputeArcLengths() {
    if (m_fPathLength >= 0.0f) {
        return;
    }
    const NiPathMath::Keys kPath = PathKeys();
    std::unique_ptr<float[]> spLengths = NiPathMath::ComputeArcLengths(kPath, m_fPathLength);
    if (spLengths) {
        m_pfSegmentLengths = std::move(spLengths);
        m_uiNumSegmentLengths = kPath.m_uiNumKeys;
    }
}

void NiPathInterpolator::UpdateArcLengths() {
    if (m_usFlags & ARC_LENGTHS_STALE) {
        ComputeArcLengths();
        m_usFlags = static_cast<std::uint16_t>(m_usFlags & ~ARC_LENGTHS_STALE);
    }
}

const float* NiPathInterpolator::GetSegmentLengths(std::uint32_t& uiCount) const {
    uiCount = m_pfSegmentLengths ? m_uiNumSegmentLengths : 0;
    return m_pfSegmentLengths.get();
}

std::uint16_t NiPathInterpolator::GetKeyChannelCount() const {
    return 2;
}

NiAnimKey* NiPathInterpolator::GetChannelKeys(std::uint16_t usChannel, std::uint32_t& uiNumKeys,
                                              NiKeyLibrary::KeyType& eType,
                                              std::uint8_t& ucKeySize) const {
    uiNumKeys = 0;
    eType = NiKeyLibrary::NULLKEY;
    ucKeySize = 0;
    if (usChannel == PATH_CHANNEL) {
        return GetPathKeys(uiNumKeys, eType, ucKeySize);
    }
    if (usChannel == PERCENT_CHANNEL) {
        return GetPercentKeys(uiNumKeys, eType, ucKeySize);
    }
    return nullptr;
}

std::uint32_t NiPathInterpolator::GetKeyCount(std::uint16_t usChannel) const {
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    GetChannelKeys(usChannel, uiNumKeys, eType, ucKeySize);
    return uiNumKeys;
}

NiKeyLibrary::KeyType NiPathInterpolator::GetKeyType(std::uint16_t usChannel) const {
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    GetChannelKeys(usChannel, uiNumKeys, eType, ucKeySize);
    return eType;
}

NiKeyLibrary::KeyContent NiPathInterpolator::GetKeyContent(std::uint16_t usChannel) const {
    if (usChannel == PATH_CHANNEL) {
        return NiKeyLibrary::POSKEY;
    }
    if (usChannel == PERCENT_CHANNEL) {
        return NiKeyLibrary::FLOATKEY;
    }
    return NO_CHANNEL_CONTENT;
}

NiAnimKey* NiPathInterpolator::GetKeyArray(std::uint16_t usChannel) const {
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    return GetChannelKeys(usChannel, uiNumKeys, eType, ucKeySize);
}

std::uint8_t NiPathInterpolator::GetKeyStride(std::uint16_t usChannel) const {
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    GetChannelKeys(usChannel, uiNumKeys, eType, ucKeySize);
    return ucKeySize;
}

bool NiPathInterpolator::GetChannelPosed(std::uint16_t /*usChannel*/) const {
    return false;
}

void NiPathInterpolator::CollapseToPose() {}

void NiPathInterpolator::GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const {
    std::uint32_t uiNumKeys = 0;
    NiKeyLibrary::KeyType eType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucKeySize = 0;
    NiFloatKey* pkKeys = GetPercentKeys(uiNumKeys, eType, ucKeySize);
    if (!pkKeys || uiNumKeys == 0) {
        fBeginKeyTime = 0.0f;
        fEndKeyTime = 0.0f;
        return;
    }
    fBeginKeyTime = pkKeys->m_fTime;
    fEndKeyTime = NiKeyLibrary::GetKeyAt(pkKeys, uiNumKeys - 1, ucKeySize)->m_fTime;
}

void NiPathInterpolator::AddRangeEndKeys(float fBegin, float fEnd) {
    if (m_spPercentKeys) {
        m_spPercentKeys->AddRangeEndKeys(fBegin, fEnd);
    }
}

NiInterpolator* NiPathInterpolator::CopyForTimeRange(float fBegin, float fEnd) {
    NiInterpolator* pkCopy = NiInterpolator::CopyForTimeRange(fBegin, fEnd);
    NiPathInterpolator* pkPathCopy = NiDynamicCast<NiPathInterpolator>(pkCopy);
    if (pkPathCopy && m_spPercentKeys) {
        pkPathCopy->m_spPercentKeys = m_spPercentKeys->CopyForTimeRange(fBegin, fEnd);
        pkPathCopy->m_uiPercentCache = 0;
    }
    return pkCopy;
}

NiObject* NiPathInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiPathInterpolator* pkClone = new NiPathInterpolator;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiPathInterpolator::CopyMembers(NiPathInterpolator* pkClone, NiCloneContext& kCloning) {
    NiKeyBasedInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_spPathPoints =
        m_spPathPoints ? NiDynamicCast<NiPosData>(m_spPathPoints->MakeClone(kCloning)) : nullptr;
    pkClone->m_spPercentKeys =
        m_spPercentKeys ? NiDynamicCast<NiFloatData>(m_spPercentKeys->MakeClone(kCloning))
                        : nullptr;
    pkClone->m_iBankSign = m_iBankSign;
    pkClone->m_fBankLimit = m_fBankLimit;
    pkClone->m_fSmoothAmount = m_fSmoothAmount;
    pkClone->m_sAimAxis = m_sAimAxis;
    if (m_pfSegmentLengths) {
        pkClone->m_pfSegmentLengths = std::make_unique<float[]>(m_uiNumSegmentLengths);
        std::memcpy(pkClone->m_pfSegmentLengths.get(), m_pfSegmentLengths.get(),
                    sizeof(float) * m_uiNumSegmentLengths);
        pkClone->m_uiNumSegmentLengths = m_uiNumSegmentLengths;
        pkClone->m_fPathLength = m_fPathLength;
    } else {
        pkClone->m_fPathLength = m_fPathLength;
        if ((pkClone->m_usFlags & CONSTANT_VELOCITY) && (pkClone->m_usFlags & ARC_LENGTHS_STALE)) {
            pkClone->UpdateArcLengths();
        }
    }
}

void NiPathInterpolator::FinishClone(NiCloneContext& kCloning) {
    NiKeyBasedInterpolator::FinishClone(kCloning);
    if (m_spPathPoints) {
        m_spPathPoints->FinishClone(kCloning);
    }
    if (m_spPercentKeys) {
        m_spPercentKeys->FinishClone(kCloning);
    }
}

void NiPathInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::LoadBinary(kStream);
    kStream.LoadBinary(m_usFlags);
    kStream.LoadBinary(m_iBankSign);
    kStream.LoadBinary(m_fBankLimit);
    kStream.LoadBinary(m_fSmoothAmount);
    kStream.LoadBinary(m_sAimAxis);
    kStream.ReadLinkID(); // the path data
    kStream.ReadLinkID(); // the percent data
}

void NiPathInterpolator::ResolveLinks(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::ResolveLinks(kStream);
    m_spPathPoints = kStream.GetObjectFromLinkIDAs<NiPosData>();
    m_spPercentKeys = kStream.GetObjectFromLinkIDAs<NiFloatData>();
    m_usFlags = static_cast<std::uint16_t>(m_usFlags | ARC_LENGTHS_STALE);
    if (m_usFlags & CONSTANT_VELOCITY) {
        ComputeArcLengths();
        m_usFlags = static_cast<std::uint16_t>(m_usFlags & ~ARC_LENGTHS_STALE);
    }
    const NiPathMath::Keys kPath = PathKeys();
    if (kPath.m_pkKeys && kPath.m_uiNumKeys > 0) {
        m_fPeakCurvature = NiPathMath::PeakCurvature(kPath);
    }
}

void NiPathInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::SaveBinary(kStream);
    kStream.SaveBinary(m_usFlags);
    kStream.SaveBinary(m_iBankSign);
    kStream.SaveBinary(m_fBankLimit);
    kStream.SaveBinary(m_fSmoothAmount);
    kStream.SaveBinary(m_sAimAxis);
    kStream.SaveLinkID(m_spPathPoints);
    kStream.SaveLinkID(m_spPercentKeys);
}

bool NiPathInterpolator::RegisterForSave(NiObjectStream& kStream) {
    if (!NiKeyBasedInterpolator::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spPathPoints) {
        m_spPathPoints->RegisterForSave(kStream);
    }
    if (m_spPercentKeys) {
        m_spPercentKeys->RegisterForSave(kStream);
    }
    return true;
}

namespace {

// SameData
//   Both absent, or both present and equal.
bool SameData(NiObject* pkA, NiObject* pkB) {
    if (!pkA || !pkB) {
        return !pkA && !pkB;
    }
    return pkA->IsEqual(pkB);
}

} // namespace

bool NiPathInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiKeyBasedInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiPathInterpolator* pkOther = NiDynamicCast<NiPathInterpolator>(pkObject);
    if (!pkOther || !SameData(m_spPathPoints, pkOther->m_spPathPoints) ||
        !SameData(m_spPercentKeys, pkOther->m_spPercentKeys)) {
        return false;
    }
    if (!m_pfSegmentLengths || !pkOther->m_pfSegmentLengths) {
        if (m_pfSegmentLengths || pkOther->m_pfSegmentLengths) {
            return false;
        }
    } else if (m_uiNumSegmentLengths != pkOther->m_uiNumSegmentLengths ||
               std::memcmp(m_pfSegmentLengths.get(), pkOther->m_pfSegmentLengths.get(),
                           sizeof(float) * m_uiNumSegmentLengths) != 0) {
        return false;
    }
    return m_fPathLength == pkOther->m_fPathLength &&
           (m_usFlags & NiPathMath::OPTION_BITS) ==
               (pkOther->m_usFlags & NiPathMath::OPTION_BITS) &&
           m_iBankSign == pkOther->m_iBankSign && m_fBankLimit == pkOther->m_fBankLimit &&
           m_fSmoothAmount == pkOther->m_fSmoothAmount && m_sAimAxis == pkOther->m_sAimAxis;
}

void NiPathInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiKeyBasedInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPathInterpolator"));
}
