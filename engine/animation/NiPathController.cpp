#include "engine/animation/NiPathController.h"

#include <cstring>

#include "engine/animation/NiStoredControllerFlags.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"

namespace {

// From this version the path flags have a field of their own; before it they sit above the
// time controller's bits of its flags word.
constexpr std::uint32_t PATH_FLAGS_VERSION = NiStreamVersion(10, 0, 1, 2);
constexpr unsigned int OLD_PATH_FLAGS_SHIFT = 5;

// SameData
//   Both absent, or both present and equal.
bool SameData(NiObject* pkA, NiObject* pkB) {
    if (!pkA || !pkB) {
        return !pkA && !pkB;
    }
    return pkA->IsEqual(pkB);
}

} // namespace

NiPathController::NiPathController()
    : m_usPathFlags(DEFAULT_PATH_FLAGS), m_uiLastPathIdx(0), m_uiLastPctIdx(0),
      m_uiNumPathLengths(0), m_fTotalLength(-1.0f), m_fMaxBankAngle(0.0f), m_fSmoothing(0.0f),
      m_sFollowAxis(0), m_fMaxCurvature(0.0f), m_iBankDir(1) {}

NiPathController::~NiPathController() = default;

NiObject* NiPathController::CreateObject() {
    return new NiPathController;
}

NiPathMath::Keys NiPathController::PathKeys() const {
    NiPathMath::Keys kKeys;
    if (m_spPathData) {
        kKeys.m_pkKeys = m_spPathData->GetKeys(kKeys.m_uiNumKeys, kKeys.m_eType, kKeys.m_ucKeySize);
    }
    return kKeys;
}

void NiPathController::Update(float fTime) {
    NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(m_pTarget);
    if (!pkTarget || !m_spPctData) {
        return;
    }
    std::uint32_t uiNumPercent = 0;
    NiKeyLibrary::KeyType ePercentType = NiKeyLibrary::NULLKEY;
    std::uint8_t ucPercentSize = 0;
    NiFloatKey* pkPercent = m_spPctData->GetKeys(uiNumPercent, ePercentType, ucPercentSize);
    const NiPathMath::Keys kPath = PathKeys();
    if (!pkPercent || uiNumPercent == 0 || !kPath.IsPath() || ShouldSkipUpdate(fTime)) {
        return;
    }

    // The same time again adds nothing to the running time: this is the time just tested.
    const float fScaledTime = ComputeScaledTime(fTime);
    const float fPercent = NiKeyLibrary::EvaluateFloat(fScaledTime, pkPercent, ePercentType,
                                                       uiNumPercent, m_uiLastPctIdx, ucPercentSize);
    const NiPathMath::ArcLengths kLengths{m_pfPathLengths.get(), m_uiNumPathLengths,
                                          m_fTotalLength};
    const NiPathMath::Segment kSegment =
        NiPathMath::FindSegment(kPath, fPercent, m_usPathFlags, kLengths, m_uiLastPathIdx);

    if (m_usPathFlags & FOLLOW) {
        NiPathMath::FollowSettings kSettings;
        kSettings.m_usFlags = m_usPathFlags;
        kSettings.m_fSmoothAmount = m_fSmoothing;
        kSettings.m_sAimAxis = m_sFollowAxis;
        kSettings.m_fBankLimit = m_fMaxBankAngle;
        kSettings.m_fPeakCurvature = m_fMaxCurvature;
        kSettings.m_iBankSign = m_iBankDir;
        pkTarget->SetRotate(NiPathMath::FollowMatrix(kPath, kSegment, kSettings));
    }
    NiPoint3 kPosition;
    if (NiPathMath::Position(kPath, kSegment, kPosition)) {
        pkTarget->SetTranslate(kPosition);
    }
}

bool NiPathController::TargetIsRequiredType(NiObjectNET* pkTarget) const {
    return NiDynamicCast<NiAVObject>(pkTarget) != nullptr;
}

void NiPathController::SetPathData(NiPosData* pkData) {
    m_spPathData = pkData;
    m_uiLastPathIdx = 0;
    m_pfPathLengths.reset();
    m_uiNumPathLengths = 0;
    m_fTotalLength = -1.0f;
    m_usPathFlags = static_cast<std::uint16_t>(m_usPathFlags | ARC_LENGTHS_STALE);
    m_fMaxCurvature = NiPathMath::PeakCurvature(PathKeys());
}

void NiPathController::SetPercentData(NiFloatData* pkData) {
    m_spPctData = pkData;
    m_uiLastPctIdx = 0;
}

void NiPathController::ComputeArcLengths() {
    if (m_fTotalLength >= 0.0f) {
        return;
    }
    const NiPathMath::Keys kPath = PathKeys();
    std::unique_ptr<float[]> spLengths = NiPathMath::ComputeArcLengths(kPath, m_fTotalLength);
    if (spLengths) {
        m_pfPathLengths = std::move(spLengths);
        m_uiNumPathLengths = kPath.m_uiNumKeys;
    }
}

void NiPathController::UpdateArcLengths() {
    if (m_usPathFlags & ARC_LENGTHS_STALE) {
        ComputeArcLengths();
        m_usPathFlags = static_cast<std::uint16_t>(m_usPathFlags & ~ARC_LENGTHS_STALE);
    }
}

const float* NiPathController::GetSegmentLengths(std::uint32_t& uiCount) const {
    uiCount = m_pfPathLengths ? m_uiNumPathLengths : 0;
    return m_pfPathLengths.get();
}

NiObject* NiPathController::MakeClone(NiCloneContext& kCloning) {
    NiPathController* pkClone = new NiPathController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiPathController::CopyMembers(NiPathController* pkClone, NiCloneContext& kCloning) {
    NiTimeController::CopyMembers(pkClone, kCloning);
    pkClone->m_usPathFlags = m_usPathFlags;
    pkClone->m_spPathData =
        m_spPathData ? NiDynamicCast<NiPosData>(m_spPathData->MakeClone(kCloning)) : nullptr;
    pkClone->m_spPctData =
        m_spPctData ? NiDynamicCast<NiFloatData>(m_spPctData->MakeClone(kCloning)) : nullptr;
    pkClone->m_iBankDir = m_iBankDir;
    pkClone->m_fMaxBankAngle = m_fMaxBankAngle;
    pkClone->m_fSmoothing = m_fSmoothing;
    pkClone->m_sFollowAxis = m_sFollowAxis;
    pkClone->m_fMaxCurvature = m_fMaxCurvature;
    pkClone->m_fTotalLength = m_fTotalLength;
    if (m_pfPathLengths) {
        pkClone->m_pfPathLengths = std::make_unique<float[]>(m_uiNumPathLengths);
        std::memcpy(pkClone->m_pfPathLengths.get(), m_pfPathLengths.get(),
                    sizeof(float) * m_uiNumPathLengths);
        pkClone->m_uiNumPathLengths = m_uiNumPathLengths;
    } else if ((pkClone->m_usPathFlags & CONSTANT_VELOCITY) &&
               (pkClone->m_usPathFlags & ARC_LENGTHS_STALE)) {
        pkClone->UpdateArcLengths();
    }
}

void NiPathController::FinishClone(NiCloneContext& kCloning) {
    NiTimeController::FinishClone(kCloning);
    if (m_spPathData) {
        m_spPathData->FinishClone(kCloning);
    }
    if (m_spPctData) {
        m_spPctData->FinishClone(kCloning);
    }
}

void NiPathController::LoadBinary(NiObjectStream& kStream) {
    NiTimeController::LoadBinary(kStream);
    if (kStream.GetFileVersion() >= PATH_FLAGS_VERSION) {
        kStream.LoadBinary(m_usPathFlags);
    } else {
        m_usPathFlags =
            static_cast<std::uint16_t>(NiStoredControllerFlags(kStream) >> OLD_PATH_FLAGS_SHIFT);
    }
    kStream.LoadBinary(m_iBankDir);
    kStream.LoadBinary(m_fMaxBankAngle);
    kStream.LoadBinary(m_fSmoothing);
    kStream.LoadBinary(m_sFollowAxis);
    kStream.ReadLinkID(); // the path data
    kStream.ReadLinkID(); // the percent data
}

void NiPathController::ResolveLinks(NiObjectStream& kStream) {
    NiTimeController::ResolveLinks(kStream);
    m_spPathData = kStream.GetObjectFromLinkIDAs<NiPosData>();
    m_spPctData = kStream.GetObjectFromLinkIDAs<NiFloatData>();
    m_usPathFlags = static_cast<std::uint16_t>(m_usPathFlags | ARC_LENGTHS_STALE);
    if (m_usPathFlags & CONSTANT_VELOCITY) {
        ComputeArcLengths();
        m_usPathFlags = static_cast<std::uint16_t>(m_usPathFlags & ~ARC_LENGTHS_STALE);
    }
    const NiPathMath::Keys kPath = PathKeys();
    if (kPath.m_pkKeys && kPath.m_uiNumKeys > 0) {
        m_fMaxCurvature = NiPathMath::PeakCurvature(kPath);
    }
}

bool NiPathController::RegisterForSave(NiObjectStream& kStream) {
    if (!NiTimeController::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spPathData) {
        m_spPathData->RegisterForSave(kStream);
    }
    if (m_spPctData) {
        m_spPctData->RegisterForSave(kStream);
    }
    return true;
}

void NiPathController::SaveBinary(NiObjectStream& kStream) {
    NiTimeController::SaveBinary(kStream);
    kStream.SaveBinary(m_usPathFlags);
    kStream.SaveBinary(m_iBankDir);
    kStream.SaveBinary(m_fMaxBankAngle);
    kStream.SaveBinary(m_fSmoothing);
    kStream.SaveBinary(m_sFollowAxis);
    kStream.SaveLinkID(m_spPathData);
    kStream.SaveLinkID(m_spPctData);
}

bool NiPathController::IsEqual(NiObject* pkObject) {
    if (!NiTimeController::IsEqual(pkObject)) {
        return false;
    }
    NiPathController* pkOther = NiDynamicCast<NiPathController>(pkObject);
    if (!pkOther || !SameData(m_spPathData, pkOther->m_spPathData) ||
        !SameData(m_spPctData, pkOther->m_spPctData)) {
        return false;
    }
    if (!m_pfPathLengths || !pkOther->m_pfPathLengths) {
        if (m_pfPathLengths || pkOther->m_pfPathLengths) {
            return false;
        }
    } else if (m_uiNumPathLengths != pkOther->m_uiNumPathLengths ||
               std::memcmp(m_pfPathLengths.get(), pkOther->m_pfPathLengths.get(),
                           sizeof(float) * m_uiNumPathLengths) != 0) {
        return false;
    }
    return m_fTotalLength == pkOther->m_fTotalLength &&
           (m_usPathFlags & NiPathMath::OPTION_BITS) ==
               (pkOther->m_usPathFlags & NiPathMath::OPTION_BITS) &&
           m_iBankDir == pkOther->m_iBankDir && m_fMaxBankAngle == pkOther->m_fMaxBankAngle &&
           m_fSmoothing == pkOther->m_fSmoothing && m_sFollowAxis == pkOther->m_sFollowAxis;
}

void NiPathController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTimeController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPathController"));
}
