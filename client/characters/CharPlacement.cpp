// Where a character stands and how it faces and moves: the root node at the mover's point on
// the ground, turned toward the rotator's direction; the walk and run speeds with their factor;
// the catch-up of a mover that lags behind the server; the level of detail by camera distance;
// the floating arc and the speed trail of two abnormal states; the fades of the root.

#include <cmath>

#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharHudHooks.h"
#include "client/characters/CharWorldHooks.h"

namespace {

// The up axis of the world.
const NiPoint3 kUp(0.0f, 0.0f, 1.0f);

// The sequences that hold a character in place: 801000 and 801700 always, 801100 while the
// animator does not blend.
constexpr std::int32_t kHoldSequenceA = 801000;
constexpr std::int32_t kHoldSequenceB = 801700;
constexpr std::int32_t kHoldSequenceBlend = 801100;

// The interval of the speed trail's effect.
constexpr float kSpeedTrailInterval = 0.04f;

// The abnormal-state kinds under which the camera's target stands in for the character.
constexpr std::uint32_t kHiddenKindA = 459;
constexpr std::uint32_t kHiddenKindB = 460;

} // namespace

bool Char::BuildGroundRotation(const NiPoint3& kDirection, NiMatrix3& kOut) {
    const float fLength = kDirection.Length();
    if (!(fLength > 1e-6f)) {
        return false;
    }
    const NiPoint3 kForward(kDirection.x / fLength, kDirection.y / fLength, kDirection.z / fLength);
    if (std::fabs(std::fabs(kForward.Dot(kUp)) - 1.0f) <= 1e-6f) {
        return false;
    }
    NiPoint3 kRight = NiPoint3::Cross(kForward, kUp);
    const float fRight = kRight.Length();
    if (!(fRight > 1e-6f)) {
        return false;
    }
    kRight = NiPoint3(kRight.x / fRight, kRight.y / fRight, kRight.z / fRight);
    kOut.SetCol(0, kRight);
    kOut.SetCol(1, kForward);
    kOut.SetCol(2, kUp);
    return true;
}

bool Char::SetPosition(const NiPoint3& kPoint, const NiPoint3& kDirection) {
    SetMovePosition(kPoint);
    m_spRootNode->SetTranslate(kPoint);
    SetDirection(kDirection);
    NiMatrix3 kRotation;
    if (!BuildGroundRotation(m_kRotator.m_kCurrent, kRotation)) {
        return false;
    }
    m_spRootNode->SetRotate(kRotation);
    return true;
}

void Char::SetMovePosition(const NiPoint3& kPoint) {
    m_kMover.Warp(kPoint);
    m_kRenderPosition = kPoint;
}

void Char::SetDirection(const NiPoint3& kDirection) {
    m_kRotator.SetDirection(kDirection, kUp);
}

const NiPoint3& Char::GetLookAtPositionRef() const {
    if (IsTransformed() && m_spActorManager != nullptr) {
        NiAVObject* pkModel = m_spActorManager->GetModelRoot();
        NiAVObject* pkLookAt =
            pkModel != nullptr ? pkModel->FindObjectByName("LookAtCamera") : nullptr;
        if (pkLookAt != nullptr) {
            return pkLookAt->GetWorldTranslate();
        }
    }
    return m_spRootNode->GetTranslate();
}

void Char::GetPosition(NiPoint3& kOut) const {
    if (m_spRootNode == nullptr) {
        kOut = m_kMover.GetCurrent();
        return;
    }
    kOut = m_spRootNode->GetTranslate();
}

NiPoint3 Char::GetPosition() const {
    NiPoint3 kPoint;
    GetPosition(kPoint);
    return kPoint;
}

const NiPoint3& Char::GetPositionRef() const {
    return m_spRootNode->GetTranslate();
}

NiPoint3 Char::GetRenderPosition() const {
    if (HasAbStateKind(kHiddenKindA) || HasAbStateKind(kHiddenKindB)) {
        NiPoint3 kTarget;
        if (GetCharWorldHooks().GetCameraTargetTranslation(kTarget)) {
            return kTarget;
        }
    }
    return m_kRenderPosition;
}

const NiPoint3& Char::GetDirectionRef() const {
    return m_kRotator.m_kCurrent;
}

void Char::GetRotation(NiMatrix3& kOut) const {
    kOut = m_spRootNode->GetRotate();
}

void Char::GetDirection(NiPoint3& kOut) const {
    kOut = m_kRotator.m_kCurrent;
}

void Char::GetVectorTo(NiPoint3& kOut, const NiPoint3& kPoint) const {
    const NiPoint3 kTo = kPoint - GetPosition();
    if (kTo.Length() < 1.0f) {
        GetDirection(kOut);
        return;
    }
    kOut = kTo;
}

NiPoint3 Char::GetApproachVector(const Char* pkOther) const {
    if (pkOther != nullptr) {
        const NiPoint3 kTo = pkOther->GetPosition() - GetPosition();
        if (kTo.Length() >= 1.0f) {
            return kTo;
        }
    }
    NiPoint3 kDirection;
    GetDirection(kDirection);
    return kDirection;
}

std::uint32_t Char::GetMoveFlags() const {
    return m_uiMoveFlags;
}

void Char::SetMoveFlags(std::uint32_t uiFlags) {
    m_uiMoveFlags = uiFlags;
}

void Char::StopMover() {
    m_kMover.Stop();
}

bool Char::IsMoving() const {
    return m_kMover.IsActive();
}

bool Char::IsTurning() const {
    return m_kRotator.m_bActive != 0;
}

bool Char::HasPendingTurn() const {
    return m_kRotator.m_bActive != 0 && m_kRotator.m_fRemainingAngle != 0.0f;
}

bool Char::CanStopMover() const {
    return true;
}

void Char::SetWalkSpeed(float fSpeed) {
    m_fWalkSpeed = fSpeed;
    m_kMover.SetSpeed(GetWalkSpeed());
}

void Char::SetRunSpeed(float fSpeed) {
    m_fRunSpeed = fSpeed;
    m_kMover.SetSpeed(GetRunSpeed());
}

float Char::GetWalkSpeed() const {
    return m_fWalkSpeed * m_fSpeedFactor;
}

float Char::GetRunSpeed() const {
    return m_fRunSpeed * m_fSpeedFactor;
}

void Char::SetSpeedFactor(float fFactor) {
    const bool bRan = m_kMover.GetSpeed() == GetRunSpeed();
    m_fSpeedFactor = fFactor;
    if (m_kMover.IsActive()) {
        m_kMover.ChangeSpeed(bRan ? GetRunSpeed() : GetWalkSpeed());
    }
    SetRunAniRate(fFactor);
    SetWalkAniRate(fFactor);
}

float Char::GetSpeedFactor() const {
    return m_fSpeedFactor;
}

void Char::SetScale(float fScale) {
    if (m_spRootNode != nullptr) {
        m_spRootNode->SetScale(std::fabs(fScale));
    }
}

void Char::CatchUpMove() {
    if (!m_kMover.IsActive()) {
        return;
    }
    const NiPoint3 kLeft = m_kMover.GetTarget() - m_kMover.GetCurrent();
    const float fSpeed = kCatchUpFactor * kLeft.Length();
    if (fSpeed > m_kMover.GetSpeed()) {
        m_kMover.ChangeSpeed(fSpeed);
    }
}

std::uint32_t Char::ChooseLodLevel(float fDistance, float fFirst, float fSecond) {
    if (!(fDistance > fFirst)) {
        return 0;
    }
    return fDistance > fSecond ? 2 : 1;
}

void Char::UpdateLod(float /*fTime*/) {
    if (m_spActorManager == nullptr || m_spActorManager->GetModelRoot() == nullptr) {
        return;
    }
    NiPoint3 kCamera;
    float fLodScale = 1.0f;
    if (!GetCharWorldHooks().GetCamera(kCamera, fLodScale)) {
        return;
    }
    const float fDistance = (m_spRootNode->GetTranslate() - kCamera).Length() * fLodScale;
    const std::uint32_t uiLevel = ChooseLodLevel(fDistance, m_fLodDistance1, m_fLodDistance2);
    if (uiLevel != m_uiLodLevel) {
        m_uiLodLevel = uiLevel;
        if (NiBoneLODController* pkLod = m_spActorManager->GetBoneLODController()) {
            pkLod->SetBoneLOD(static_cast<std::int32_t>(uiLevel));
        }
    }
}

// Char::UpdateMovement
//   Held characters (no animator, a holding sequence, a running action) keep their place and
//   facing for the frame; the others move at the walk or run speed of their move flags.
void Char::UpdateMovement(float fTime) {
    if (IsNpcWithRole5()) {
        return;
    }
    bool bHeld = m_spActorManager == nullptr || m_iSequenceId == kHoldSequenceA ||
                 m_iSequenceId == kHoldSequenceB;
    if (!bHeld && m_iSequenceId == kHoldSequenceBlend) {
        bHeld = m_spActorManager->GetTransitionState() == 0;
    }
    // The speed changes only when it differs: a change restarts a running move.
    const bool bStill = bHeld || m_uiActionState != 0;
    const float fSpeed = bStill ? 0.0f : (m_uiMoveFlags == 0 ? GetWalkSpeed() : GetRunSpeed());
    if (m_kMover.GetSpeed() != fSpeed) {
        m_kMover.ChangeSpeed(fSpeed);
    }
    m_kRotator.m_fAngularSpeed = bStill ? 0.0f : kTurnRate;

    m_kMover.Update(fTime);
    m_kJump.SetGroundProbe(m_kMover.GetCurrent());
    const float fJumpHeight = m_kJump.Update();
    const bool bMoving = m_kMover.IsActive();
    // The frame a jump ends takes its landed event: the point goes back to the ground.
    const bool bJumping = m_kJump.IsJumping() || m_kJump.TakeLanded();
    if (!bMoving && m_bWasMoving == 0 && !bJumping) {
        return;
    }
    if (!bMoving) {
        m_bWasMoving = 0;
        if (m_fDeferredRunSpeed > 0.0f) {
            SetRunSpeed(m_fDeferredRunSpeed);
            m_fDeferredRunSpeed = 0.0f;
        }
        StopMove(1);
    } else {
        m_bWasMoving = 1;
    }

    const NiPoint3& kMover = m_kMover.GetCurrent();
    NiPoint3 kPoint(kMover.x, kMover.y, m_spRootNode->GetTranslate().z);
    NiPoint3 kGround;
    if (GetCharWorldHooks().GetGroundPoint(kMover.x, kMover.y, kGround)) {
        kPoint.z = kGround.z;
    }
    if (m_kJump.IsJumping()) {
        kPoint.z = fJumpHeight;
    }
    if (m_uiActionState == 4) {
        kPoint.z = kMover.z;
    }
    m_kJump.SetGroundProbe(kPoint);
    m_kRenderPosition = kPoint;
    m_spRootNode->SetTranslate(kPoint);
}

void Char::UpdateOrientation(float fTime) {
    // The metamorphosis sequences run on the game clock.
    if (m_spMetamorphosis != nullptr) {
        m_spMetamorphosis->Update(fTime);
    }
    if (IsInHouseMode()) {
        return;
    }
    m_kRotator.Update(fTime);
    if (m_uiActionState != 4) {
        NiMatrix3 kRotation;
        if (BuildGroundRotation(m_kRotator.m_kCurrent, kRotation)) {
            m_spRootNode->SetRotate(kRotation);
        }
    }
    GetCharHudHooks().OnCharTurned(this);
}

bool Char::IsShown() const {
    return m_bForceShown != 0 || !m_spRootNode->GetAppCulled();
}

void Char::FadeOut() {
    m_spRootNode->StartFade(m_fLastUpdateTime, true);
    m_pkLayerNode = nullptr;
}

void Char::FadeIn() {
    m_spRootNode->StartFade(m_fLastUpdateTime, false);
    // A root the world has not updated yet has no fade to run: the character shows at once
    // rather than staying hidden.
    if (!m_spRootNode->m_bPrepared) {
        m_spRootNode->SetAppCulled(false);
    }
    m_pkLayerNode = nullptr;
}

bool Char::IsFading() const {
    return m_spRootNode->m_iFadeState != RdFadeNode::FADE_NONE;
}

void Char::StopFade() {
    m_spRootNode->m_iFadeState = RdFadeNode::FADE_NONE;
}

float Char::GetFloatHeight(float fTime) {
    const float v = CharFloat::kInitialSpeed;
    const float g = CharFloat::kGravity;
    const float fPeak = v / g;
    if (fTime <= 0.0f || fTime >= 2.0f * fPeak) {
        return 0.0f;
    }
    if (fTime <= fPeak) {
        return v * fTime - g * fTime * fTime * 0.5f;
    }
    const float fPeakHeight = v * fPeak - g * fPeak * fPeak * 0.5f;
    const float fFall = fTime - fPeak;
    return fPeakHeight - g * fFall * fFall * 0.5f;
}

void Char::StartFloat(bool bOn, float fTime) {
    if (!bOn) {
        m_kFloat.m_fArcTime = 0.0f;
        return;
    }
    m_kFloat.m_bActive = 1;
    m_kFloat.m_fStartTime = fTime;
    m_kFloat.m_fElapsed = 0.0f;
    m_kFloat.m_fStep = 0.0f;
    m_kFloat.m_kBase = GetLookAtPositionRef();
    m_kFloat.m_fArcTime = CharFloat::kArcStart;
}

// Char::UpdateFloat
//   The float ends once its arc time passes the end value its abnormal state set.
void Char::UpdateFloat(float /*fTime*/, float fDelta) {
    if (m_kFloat.m_bActive == 0 || m_kFloat.m_fArcTime <= 0.0f) {
        return;
    }
    m_kFloat.m_fArcTime += fDelta;
    NiPoint3 kPoint = m_spRootNode->GetTranslate();
    kPoint.z = m_kFloat.m_kBase.z + GetFloatHeight(m_kFloat.m_fArcTime);
    m_spRootNode->SetTranslate(kPoint);
    if (m_kFloat.m_fArcTime > m_kFloat.m_fEndTime) {
        m_kFloat.m_bActive = 0;
    }
}

void Char::UpdateSpeedTrail(float fTime) {
    if (!IsMoving() || m_bSpeedTrail == 0) {
        return;
    }
    if (m_kSpeedEffectTimer.m_fInterval != kSpeedTrailInterval) {
        m_kSpeedEffectTimer.m_fInterval = kSpeedTrailInterval;
        m_kSpeedEffectTimer.Start(fTime);
    }
    UpdateSpeedEffect(fTime);
}
