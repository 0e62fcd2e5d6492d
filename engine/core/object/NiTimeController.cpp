#include "engine/core/object/NiTimeController.h"

#include <cmath>
#include <cstring>

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectNET.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

constexpr std::uint16_t DEFAULT_FLAGS = 0x000C;

// The play-backwards byte exists in this version only; older flags lack its bit.
constexpr std::uint32_t DIRECTION_BYTE_VERSION = NiStreamVersion(10, 0, 1, 1);
// Before this version the flags carry bits that belong to the subclass reader.
constexpr std::uint32_t SAVED_FLAGS_VERSION = NiStreamVersion(10, 0, 1, 2);
// Before this version bit 5 had no meaning.
constexpr std::uint32_t SUBCLASS_FLAG_VERSION = NiStreamVersion(10, 1, 0, 109);
// Before this version the stream did not mark vertex-controlled data volatile itself.
constexpr std::uint32_t VOLATILE_TARGET_VERSION = NiStreamVersion(10, 0, 1, 16);

// The line "label = text" in a buffer of the label's length plus uiRoom.
char* MakeNamedValueString(const char* pcLabel, const char* pcValue, std::size_t uiRoom) {
    const std::size_t uiSize = std::strlen(pcLabel) + uiRoom;
    char* pcLine = new char[uiSize];
    BoundedSprintf(pcLine, uiSize, "%s = %s", pcLabel, pcValue);
    return pcLine;
}

} // namespace

NiTimeController::NiTimeController()
    : m_usFlags(DEFAULT_FLAGS), m_fFrequency(1.0f), m_fPhase(0.0f), m_fLoKeyTime(FLT_MAX),
      m_fHiKeyTime(-FLT_MAX), m_fStartTime(-FLT_MAX), m_fLastTime(-FLT_MAX),
      m_fAccumulatedTime(0.0f), m_fLastScaledTime(-FLT_MAX), m_bCompareScaledTime(true),
      m_pTarget(nullptr), m_bForceUpdate(false) {}

NiTimeController::~NiTimeController() = default;

void NiTimeController::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);

    kStream.ReadLinkID();
    kStream.LoadBinary(m_usFlags);
    kStream.LoadBinary(m_fFrequency);
    kStream.LoadBinary(m_fPhase);
    kStream.LoadBinary(m_fLoKeyTime);
    kStream.LoadBinary(m_fHiKeyTime);
    kStream.ReadLinkID();

    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion == DIRECTION_BYTE_VERSION) {
        std::uint8_t ucBackwards = 0;
        kStream.LoadBinary(ucBackwards);
        SetPlayBackwards(ucBackwards != 0);
    }

    if (uiVersion < DIRECTION_BYTE_VERSION) {
        // Make room for the play-backwards bit: bits 4 to 15 move up by one.
        m_usFlags = static_cast<std::uint16_t>((m_usFlags & 0x000F) | ((m_usFlags & 0xFFF0) << 1));
    }
    if (uiVersion < SAVED_FLAGS_VERSION) {
        kStream.SetSavedControllerFlags(m_usFlags);
        m_usFlags &= 0x001F;
    }
    if (uiVersion < SUBCLASS_FLAG_VERSION) {
        m_usFlags &= static_cast<std::uint16_t>(~SUBCLASS_MASK);
    }
}

void NiTimeController::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);

    NiTimeController* pkNext = NiDynamicCast<NiTimeController>(kStream.GetObjectFromLinkID());
    // A chain that leads back here would never end: the file is damaged.
    for (NiTimeController* pkWalk = pkNext; pkWalk; pkWalk = pkWalk->GetNext()) {
        if (pkWalk == this) {
            kStream.SetReadFailed();
            pkNext = nullptr;
            break;
        }
    }
    m_spNext = pkNext;

    // The target builds its own chain from its head link and these next links.
    m_pTarget = NiDynamicCast<NiObjectNET>(kStream.GetObjectFromLinkID());

    if (kStream.GetFileVersion() < VOLATILE_TARGET_VERSION && IsVertexController() && m_pTarget) {
        m_pTarget->SetModelDataVolatile();
    }
}

void NiTimeController::AfterLink(NiObjectStream& kStream) {
    NiObject::AfterLink(kStream);
    if (!m_pTarget) {
        return;
    }
    for (NiTimeController* pkAt = m_pTarget->GetControllers(); pkAt; pkAt = pkAt->GetNext()) {
        if (pkAt == this) {
            return;
        }
    }
    m_pTarget = nullptr;
}

bool NiTimeController::RegisterForSave(NiObjectStream& kStream) {
    const bool bNew = NiObject::RegisterForSave(kStream);
    if (bNew && m_spNext) {
        m_spNext->RegisterForSave(kStream);
    }
    return bNew;
}

void NiTimeController::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);

    NiTimeController* pkNext = m_spNext;
    while (pkNext && !pkNext->IsStreamable()) {
        pkNext = pkNext->GetNext();
    }
    kStream.SaveLinkID(pkNext);
    kStream.SaveBinary(m_usFlags);
    kStream.SaveBinary(m_fFrequency);
    kStream.SaveBinary(m_fPhase);
    kStream.SaveBinary(m_fLoKeyTime);
    kStream.SaveBinary(m_fHiKeyTime);
    kStream.SaveLinkID(m_pTarget);
}

bool NiTimeController::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiTimeController* pkOther = NiDynamicCast<NiTimeController>(pkObject);
    return pkOther && m_usFlags == pkOther->m_usFlags && m_fFrequency == pkOther->m_fFrequency &&
           m_fPhase == pkOther->m_fPhase && m_fLoKeyTime == pkOther->m_fLoKeyTime &&
           m_fHiKeyTime == pkOther->m_fHiKeyTime &&
           (m_pTarget == nullptr) == (pkOther->m_pTarget == nullptr);
}

void NiTimeController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiTimeController"));
    kStrings.Add(NiMakeFloatString("m_fFrequency", m_fFrequency));
    kStrings.Add(NiMakeFloatString("m_fPhase", m_fPhase));
    kStrings.Add(NiMakeFloatString("m_fLoKeyTime", m_fLoKeyTime));
    kStrings.Add(NiMakeFloatString("m_fHiKeyTime", m_fHiKeyTime));
    kStrings.Add(NiMakeFloatString("m_fStartTime", m_fStartTime));
    kStrings.Add(NiMakeFloatString("m_fLastTime", m_fLastTime));
    kStrings.Add(NiMakePointerString("m_pTarget", m_pTarget));
    kStrings.Add(
        MakeNamedValueString("anim type", GetAnimType() == APP_INIT ? "APP_INIT" : "APP_TIME", 12));

    const char* pcCycle = "CLAMP";
    if (GetCycleType() == LOOP) {
        pcCycle = "LOOP";
    } else if (GetCycleType() == REVERSE) {
        pcCycle = "REVERSE";
    }
    kStrings.Add(MakeNamedValueString("cycle type", pcCycle, 11));
    kStrings.Add(NiMakeBoolString("Active", GetActive()));
    kStrings.Add(NiMakeBoolString("Play Backwards", GetPlayBackwards()));
}

void NiTimeController::FinishClone(NiCloneContext& kCloning) {
    NiObject::FinishClone(kCloning);
    if (m_spNext) {
        m_spNext->FinishClone(kCloning);
    }
}

void NiTimeController::Start(float fTime) {
    SetActive(true);
    m_fLastTime = -FLT_MAX;
    if (GetAnimType() == APP_INIT) {
        m_fStartTime = fTime;
    }
}

void NiTimeController::Stop() {
    SetActive(false);
    m_fLastTime = -FLT_MAX;
    if (GetAnimType() == APP_INIT) {
        m_fStartTime = -FLT_MAX;
    }
}

void NiTimeController::SetTarget(NiObjectNET* pkTarget) {
    if (m_pTarget == pkTarget) {
        return;
    }
    // The old target may hold the only reference to this controller.
    NiRefPtr<NiTimeController> spKeep = this;

    if (m_pTarget && m_pTarget->GetControllers()) {
        m_pTarget->RemoveController(this);
    }

    m_pTarget = pkTarget;
    if (!pkTarget) {
        return;
    }
    for (NiTimeController* pkWalk = pkTarget->GetControllers(); pkWalk;
         pkWalk = pkWalk->GetNext()) {
        if (pkWalk == this) {
            return;
        }
    }
    pkTarget->PrependController(this);
    if (IsVertexController()) {
        pkTarget->SetModelDataVolatile();
    }
}

bool NiTimeController::IsTransformController() const {
    return false;
}

bool NiTimeController::IsVertexController() const {
    return false;
}

float NiTimeController::ComputeScaledTime(float fTime) {
    if (m_fStartTime == -FLT_MAX) {
        m_fStartTime = fTime;
    }

    float fDelta = 0.0f;
    if (m_fLastTime == -FLT_MAX) {
        // The first update since a start or stop begins the running time again.
        m_fAccumulatedTime = 0.0f;
        fDelta = GetAnimType() == APP_INIT ? 0.0f : fTime;
    } else {
        fDelta = fTime - m_fLastTime;
    }
    m_fAccumulatedTime += fDelta * m_fFrequency;
    m_fLastTime = fTime;
    float fScaled = m_fAccumulatedTime + m_fPhase;

    const float fLo = m_fLoKeyTime;
    const float fHi = m_fHiKeyTime;
    if (fLo != FLT_MAX && fHi != -FLT_MAX) {
        const float fSpan = fHi - fLo;
        switch (GetCycleType()) {
        case LOOP:
            if (fSpan == 0.0f) {
                fScaled = fLo;
            } else {
                fScaled = std::fmod(fScaled - fLo, fSpan) + fLo;
                if (fScaled < fLo) {
                    fScaled += fSpan;
                }
            }
            break;
        case REVERSE:
            if (fSpan == 0.0f) {
                fScaled = fLo;
            } else {
                const float fTwoSpans = 2.0f * fSpan;
                float fInCycle = std::fmod(fScaled - fLo, fTwoSpans);
                if (fInCycle < 0.0f) {
                    fInCycle += fTwoSpans;
                }
                fScaled = fInCycle <= fSpan ? fLo + fInCycle : fLo + fTwoSpans - fInCycle;
            }
            break;
        case CLAMP:
            break;
        }
    }

    if (fScaled > fHi) {
        fScaled = fHi;
    } else if (fScaled < fLo) {
        fScaled = fLo;
    }

    if (GetPlayBackwards()) {
        fScaled = fHi - (fScaled - fLo);
    }
    return fScaled;
}

void NiTimeController::OnPreDisplay() {}

bool NiTimeController::IsStreamable() const {
    return true;
}

bool NiTimeController::ShouldSkipUpdate(float fTime) {
    if (!GetActive()) {
        return true;
    }
    if (fTime == m_fLastTime && !m_bForceUpdate) {
        return true;
    }
    if (m_bCompareScaledTime) {
        const float fScaled = ComputeScaledTime(fTime);
        if (fScaled == m_fLastScaledTime && !m_bForceUpdate) {
            return true;
        }
        m_fLastScaledTime = fScaled;
    }
    m_bForceUpdate = false;
    return false;
}

void NiTimeController::StartAnimations(NiObjectNET* pkObject, float fTime) {
    if (!pkObject) {
        return;
    }
    for (NiTimeController* pkController = pkObject->GetControllers(); pkController;
         pkController = pkController->GetNext()) {
        pkController->Start(fTime);
    }

    NiPtrArray<NiObjectNET*> kSubObjects(0, 8);
    pkObject->GetAnimatedSubObjects(kSubObjects);
    for (std::uint32_t ui = 0; ui < kSubObjects.GetSize(); ui++) {
        StartAnimations(kSubObjects.GetAt(ui), fTime);
    }
}

std::uint32_t NiTimeController::GetChainLength() const {
    std::uint32_t uiLength = 0;
    for (const NiTimeController* pkWalk = this; pkWalk; pkWalk = pkWalk->GetNext()) {
        uiLength++;
    }
    return uiLength;
}

void NiTimeController::SetAnimType(AnimType eType) {
    m_usFlags = static_cast<std::uint16_t>((m_usFlags & ~ANIMTYPE_MASK) | (eType & ANIMTYPE_MASK));
}

NiTimeController::CycleType NiTimeController::GetCycleType() const {
    // The unused value 3 neither loops nor reverses: it acts as CLAMP.
    const std::uint16_t usType = (m_usFlags & CYCLETYPE_MASK) >> CYCLETYPE_POS;
    return usType <= CLAMP ? static_cast<CycleType>(usType) : CLAMP;
}

void NiTimeController::SetCycleType(CycleType eType) {
    m_usFlags = static_cast<std::uint16_t>((m_usFlags & ~CYCLETYPE_MASK) |
                                           ((eType << CYCLETYPE_POS) & CYCLETYPE_MASK));
}

void NiTimeController::SetActive(bool bActive) {
    m_usFlags = static_cast<std::uint16_t>(bActive ? (m_usFlags | ACTIVE_MASK)
                                                   : (m_usFlags & ~ACTIVE_MASK));
}

void NiTimeController::SetPlayBackwards(bool bBackwards) {
    m_usFlags = static_cast<std::uint16_t>(bBackwards ? (m_usFlags | DIRECTION_MASK)
                                                      : (m_usFlags & ~DIRECTION_MASK));
}

void NiTimeController::CopyMembers(NiTimeController* pkClone, NiCloneContext& kCloning) {
    NiObject::CopyMembers(pkClone, kCloning);

    pkClone->m_usFlags = m_usFlags;
    pkClone->m_fFrequency = m_fFrequency;
    pkClone->m_fPhase = m_fPhase;
    pkClone->m_fLoKeyTime = m_fLoKeyTime;
    pkClone->m_fHiKeyTime = m_fHiKeyTime;
    pkClone->m_fStartTime = m_fStartTime;
    pkClone->m_fLastTime = m_fLastTime;
    pkClone->m_fAccumulatedTime = m_fAccumulatedTime;

    // The clone map is keyed by source objects; only a clone of the same class is taken.
    pkClone->m_pTarget = nullptr;
    NiObject* pkTargetClone = nullptr;
    if (m_pTarget && kCloning.m_kCloneMap.GetAt(m_pTarget, pkTargetClone) && pkTargetClone &&
        pkTargetClone->GetTypeRecord() == m_pTarget->GetTypeRecord()) {
        pkClone->m_pTarget = static_cast<NiObjectNET*>(pkTargetClone);
    }

    if (m_spNext) {
        pkClone->m_spNext = NiDynamicCast<NiTimeController>(m_spNext->MakeClone(kCloning));
    }
}
