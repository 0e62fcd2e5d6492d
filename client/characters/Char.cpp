#include "client/characters/Char.h"

#include <cmath>
#include <cstring>

#include "platform/system/LittleEndian.h"

namespace {

// The up axis of the world.
const NiPoint3 kUp(0.0f, 0.0f, 1.0f);

// Unit
//   The point scaled to unit length; false for one too short to scale.
bool Unit(const NiPoint3& kIn, NiPoint3& kOut) {
    const float fLength = kIn.Length();
    if (!(fLength > 1e-6f)) {
        return false;
    }
    kOut = NiPoint3(kIn.x / fLength, kIn.y / fLength, kIn.z / fLength);
    return true;
}

} // namespace

Char::Char()
    : m_aucAppearance{}, m_aucLookBlock{}, m_usHandle(kNoHandle), m_ucState(0),
      m_kPosition(0.0f, 0.0f, 0.0f), m_kDirection(0.0f, 1.0f, 0.0f), m_spModelRoot(new NiNode),
      m_fHeight(0.0f), m_fNameOffset(0.0f), m_uiMaxHP(0), m_iSequenceId(kNoSequence),
      m_llLastSequenceAsked(kNoSequence), m_uiEquipmentRefreshes(0), m_uiIdleRequests(0) {}

Char::~Char() {
    // A character that goes takes its model out of the scene it was shown in.
    NiNode* pkParent = m_spModelRoot->GetParent();
    if (pkParent != nullptr) {
        pkParent->DetachChild(m_spModelRoot);
    }
}

void Char::SetAppearance(const std::uint8_t* puc4) {
    std::memcpy(m_aucAppearance, puc4, kAppearanceSize);
}

void Char::SetLookBlock(const std::uint8_t* puc43) {
    std::memcpy(m_aucLookBlock, puc43, kLookBlockSize);
}

std::uint16_t Char::GetLookPart(std::uint32_t uiByteOffset) const {
    if (uiByteOffset % 2 != 0 || uiByteOffset >= kLookPartBytes) {
        return kNoLookPart;
    }
    return LittleEndian::LoadU16(m_aucLookBlock + uiByteOffset);
}

bool Char::SetLookPart(std::uint32_t uiByteOffset, std::uint16_t usPart) {
    if (uiByteOffset % 2 != 0 || uiByteOffset >= kLookPartBytes) {
        return false;
    }
    LittleEndian::StoreU16(m_aucLookBlock + uiByteOffset, usPart);
    return true;
}

void Char::SetGender(std::uint8_t ucGender) {
    m_aucAppearance[0] =
        static_cast<std::uint8_t>((m_aucAppearance[0] & 0x7F) | ((ucGender & 1) << 7));
}

bool Char::IsInHouseMode() const {
    return m_ucState == kHouseStateResting || m_ucState == kHouseStateStore;
}

bool Char::BuildGroundRotation(const NiPoint3& kDirection, NiMatrix3& kOut) {
    NiPoint3 kForward;
    if (!Unit(kDirection, kForward) || std::fabs(std::fabs(kForward.Dot(kUp)) - 1.0f) <= 1e-6f) {
        return false;
    }
    NiPoint3 kRight;
    if (!Unit(NiPoint3::Cross(kForward, kUp), kRight)) {
        return false;
    }
    kOut.SetCol(0, kRight);
    kOut.SetCol(1, kForward);
    kOut.SetCol(2, kUp);
    return true;
}

bool Char::SetPosition(float fX, float fY, float fZ, const NiPoint3& kFacing) {
    SetPosition(NiPoint3(fX, fY, fZ));
    m_kDirection = kFacing;
    NiMatrix3 kRotation;
    if (!BuildGroundRotation(kFacing, kRotation)) {
        return false;
    }
    m_spModelRoot->SetRotate(kRotation);
    return true;
}

void Char::SetPosition(const NiPoint3& kPosition) {
    m_kPosition = kPosition;
    m_spModelRoot->SetTranslate(kPosition);
}

void Char::RefreshEquipment() {
    m_uiEquipmentRefreshes++;
}

bool Char::PlaySequence(std::uint32_t uiId, std::int32_t iForce, std::int32_t iLoop) {
    static_cast<void>(iForce);
    static_cast<void>(iLoop);
    m_llLastSequenceAsked = uiId;
    if (!HasAnimator() || GetSequence(uiId) == nullptr) {
        return false;
    }
    m_iSequenceId = static_cast<std::int32_t>(uiId);
    return true;
}

bool Char::ResumeIdle() {
    m_uiIdleRequests++;
    // The stand idle plays on the animator of a built model; there is none yet.
    return HasAnimator();
}

NiControllerSequence* Char::GetSequence(std::uint32_t uiId) {
    static_cast<void>(uiId);
    // The sequences are bound in the animator of a built model; there is none yet.
    return nullptr;
}

void Char::GetNameTagPosition(NiPoint3& kPoint) const {
    kPoint = m_kPosition;
    kPoint.z += m_fHeight * 0.5f + m_fNameOffset;
}

void Char::UpdateNearMainChar(float fTime) {
    m_spModelRoot->Update(fTime);
}
