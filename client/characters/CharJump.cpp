// The jump: its phases on the character's animator, the height curve of "jump.nif", the fall
// after the curve, the landing test and the hand-back; and Char::Jump, which starts it (a
// rider's mount jumps instead).
//
// Every time here is in seconds of the frame clock.

#include "client/characters/CharJump.h"

#include <cstdio>

#include "client/characters/Char.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/ModelPartCache.h"
#include "client/services/ClientDirectories.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMAnimator.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/MessageBox.h"

namespace {

// The abnormal-state kind that keeps a character from jumping while it is its first.
constexpr std::uint32_t kNoJumpAbStateKind = 358;

constexpr const char kNoAnimatorText[] = "not Found Ani";
constexpr const char kNoAnimatorCaption[] = "Jump error";

// The box is shown once per run: a character that keeps losing its animator mid-jump would
// otherwise stop every frame on it.
bool s_bNoAnimatorShown = false;

void ReportNoAnimator() {
    if (!s_bNoAnimatorShown) {
        // Set before the box opens, because MessageBoxA pumps messages while it waits; a frame run
        // from inside it then writes the trace instead of opening a second box.
        s_bNoAnimatorShown = true;
        MessageBoxA(nullptr, kNoAnimatorText, kNoAnimatorCaption, MB_OK);
        return;
    }
    OutputDebugStringA("Jump error: not Found Ani\n");
}

// PlayedThrough
//   A sequence runs and its time has reached its end.
bool PlayedThrough(const NiControllerSequence* pkSequence) {
    return pkSequence != nullptr && pkSequence->GetState() == NiControllerSequence::ANIMATING &&
           pkSequence->GetLastTime() >= pkSequence->GetEndKeyTime();
}

// IsOnOrFadingTo
//   The animator shows the id or is in a transition toward it.
bool IsOnOrFadingTo(const NiKFMAnimator& rkActor, std::uint32_t uiId) {
    return rkActor.GetCurCode() == uiId ||
           (rkActor.GetTransitionState() != NiKFMAnimator::NO_TRANSITION &&
            rkActor.GetNextCode() == uiId);
}

} // namespace

// Afterwards Start refuses and Update returns 0 until the character and animator pointers are set
// again, and the sequence ids need a new SetSequences.
void CharJump::Reset() {
    m_bStartRequested = 0;
    m_uiPhase = kPhaseNone;
    m_spJumpModel = nullptr;
    m_kCurveControllers.Collect(nullptr);
    m_fElapsed = 0.0f;
    m_fStartTime = 0.0f;
    m_bCurveRunning = 0;
    m_pActorManager = nullptr;
    m_pChar = nullptr;
    m_bLanded = 0;
    m_kStart = NiPoint3(0.0f, 0.0f, 0.0f);
    m_kGroundProbe = NiPoint3(0.0f, 0.0f, 0.0f);
    m_uiStandStart = 0;
    m_uiRunStart = 0;
    m_uiInAir = 0;
    m_uiStandLand = 0;
    m_uiRunLand = 0;
    m_uiStartId = 0;
    m_uiLandId = 0;
}

void CharJump::SetSequences(std::uint32_t uiStandStart, std::uint32_t uiRunStart,
                            std::uint32_t uiInAir, std::uint32_t uiStandLand,
                            std::uint32_t uiRunLand) {
    m_uiStandStart = uiStandStart;
    m_uiRunStart = uiRunStart;
    m_uiInAir = uiInAir;
    m_uiStandLand = uiStandLand;
    m_uiRunLand = uiRunLand;
}

// Only raises the request; no sequence plays here. The next Update sees it in phase 0 and calls
// TakeOff, which reads the clock itself.
bool CharJump::Start(float /*fTime*/, float fX, float fY, float fZ) {
    if (m_pChar == nullptr || m_pChar->GetSequence(m_uiStandStart) == nullptr ||
        m_pChar->GetSequence(m_uiRunStart) == nullptr) {
        return false;
    }
    if (IsJumping()) {
        return true;
    }
    m_kStart = NiPoint3(fX, fY, fZ);
    m_bStartRequested = 1;
    m_uiPhase = kPhaseNone;
    m_fElapsed = 0.0f;
    m_fStartTime = 0.0f;
    m_bCurveRunning = 0;
    m_bLanded = 0;
    m_uiLandId = 0;
    return true;
}

// Each frame goes in a fixed order: clock and curve, height, landing test, then the wait of the
// current phase. The in-air phase has no wait of its own and ends only through the landing test.
float CharJump::Update() {
    if (m_pActorManager == nullptr || m_pChar == nullptr) {
        return 0.0f;
    }
    const KtFrameClock& kClock = GetFrameClock();
    const float fNow = kClock.m_fCurrent;
    if (m_uiPhase == kPhaseNone) {
        if (m_bStartRequested != 0) {
            TakeOff(fNow);
        }
        return m_kStart.z;
    }

    // Counts from the take-off until StartCurve restarts it, and from then on is the time along
    // the curve.
    m_fElapsed = fNow - m_fStartTime;
    if (m_bCurveRunning != 0 && m_spJumpModel != nullptr) {
        m_spJumpModel->Update(m_fElapsed);
    }
    float fHeight = m_kStart.z;
    if (m_bCurveRunning != 0 && m_fElapsed > m_kCurveControllers.GetEndTime()) {
        if (m_uiPhase != kPhaseLanding) {
            // Past the curve's end the base height itself sinks and the curve is no longer added.
            // At a frame of 0.05 s the drop is 0.05 * 200 = 10 units, so a base of 100 becomes 90.
            // A curve that ends at 0 passes into the fall without a step.
            m_kStart.z -= kClock.m_fDelta * kFallSpeed;
        }
        fHeight = m_kStart.z;
    } else if (m_bCurveRunning != 0) {
        // The base stays untouched while the curve runs, so heights do not add up over frames:
        // base 50 with the node at 12 gives 62.
        fHeight = m_kStart.z + CurveHeight();
    }

    // Tested before the phase step, so the frame in which StepTakeOff starts the curve is not
    // itself tested; the first test uses a later point of the curve. The ground height is stored
    // as the base because Land stops the curve, and later frames return the base alone.
    if (m_uiPhase != kPhaseLanding && CheckLanding(fHeight)) {
        m_kStart.z = fHeight;
        Land();
    }

    NiKFMAnimator* pkActor = m_pChar->m_spActorManager;
    if (m_uiPhase == kPhaseTakeOff) {
        if (pkActor == nullptr) {
            ReportNoAnimator();
        } else if (!StepTakeOff(*pkActor, fNow)) {
            // StepTakeOff has already stopped the jump here, so the value is a marker for the
            // caller and not a height above ground.
            return kNoTakeOffHeight;
        }
    } else if (m_uiPhase == kPhaseLanding) {
        if (pkActor == nullptr) {
            ReportNoAnimator();
        } else {
            StepLanding(*pkActor);
        }
    }
    return fHeight;
}

bool CharJump::TakeLanded() {
    const bool bLanded = m_bLanded != 0;
    m_bLanded = 0;
    return bLanded;
}

void CharJump::Stop() {
    m_uiPhase = kPhaseNone;
    m_bCurveRunning = 0;
    m_bLanded = 1;
}

// Only x and y of the probe are used. Touching counts as landing: with ground at 48, heights 48
// and 47 both land and become 48, while 49 does not. On false, rfHeight is left as it was.
bool CharJump::CheckLanding(float& rfHeight) const {
    NiPoint3 kGround;
    if (!GetCharWorldHooks().GetGroundPoint(m_kGroundProbe.x, m_kGroundProbe.y, kGround) ||
        m_bCurveRunning == 0 || rfHeight > kGround.z) {
        return false;
    }
    rfHeight = kGround.z;
    return true;
}

void CharJump::TakeOff(float fNow) {
    // A failed load leaves the pointer null: CurveHeight then gives 0 for this jump, and the next
    // take-off tries the file again.
    if (m_spJumpModel == nullptr) {
        LoadCurveModel();
    }
    m_fElapsed = 0.0f;
    m_fStartTime = fNow;
    m_uiPhase = kPhaseTakeOff;
    // Chosen once and kept, so StepTakeOff goes on watching the same sequence even if the
    // character starts or stops moving meanwhile.
    m_uiStartId = m_pChar->m_kMover.IsActive() ? m_uiRunStart : m_uiStandStart;
    m_pChar->PlaySequence(m_uiStartId, false, false);
    m_bStartRequested = 0;
}

bool CharJump::LoadCurveModel() {
    char acPath[512];
    // snprintf returns the length the whole path needs without its terminator, so 511 still fits
    // in the buffer and 512 means it was cut.
    if (std::snprintf(acPath, sizeof(acPath), "%s%s", GetCtrlDir(), kCurveFile) >=
        static_cast<int>(sizeof(acPath))) {
        return false;
    }
    m_spJumpModel = LoadModelPartNode(acPath);
    if (m_spJumpModel == nullptr) {
        OutputDebugStringA("Jump: jump.nif not loaded\n");
        return false;
    }
    m_kCurveControllers.Collect(m_spJumpModel);
    return true;
}

// Restarts the clock at the moment the feet leave the ground; otherwise the time spent in the
// take-off sequence before its key would be skipped on the curve.
void CharJump::StartCurve(float fNow) {
    m_fElapsed = 0.0f;
    m_fStartTime = fNow;
    m_bCurveRunning = 1;
    m_kCurveControllers.StartAll(fNow);
    if (m_spJumpModel != nullptr) {
        m_spJumpModel->Update(0.0f);
    }
}

void CharJump::Land() {
    m_uiPhase = kPhaseLanding;
    m_uiLandId = m_pChar->m_kMover.IsActive() ? m_uiRunLand : m_uiStandLand;
    m_pChar->PlaySequence(m_uiLandId, false, false);
    // With the curve stopped, CheckLanding cannot succeed again and the height rests on the ground
    // while the landing sequence plays.
    m_bCurveRunning = 0;
}

bool CharJump::StepTakeOff(NiKFMAnimator& rkActor, float fNow) {
    const NiControllerSequence* pkTakeOff = m_pChar->GetSequence(m_uiStartId);
    if (pkTakeOff == nullptr) {
        Stop();
        return false;
    }
    // The sequence's own clock counts only once the animator shows it: before that it holds
    // the time of an earlier jump.
    if (!IsOnOrFadingTo(rkActor, m_uiStartId)) {
        return true;
    }
    if (m_bCurveRunning == 0) {
        // A take-off without the key leaves the ground at once.
        float fKey = pkTakeOff->GetTextKeyTime(kTakeOffKey);
        if (fKey < 0.0f) {
            fKey = 0.0f;
        }
        // With the key at 0.2 s, a frame that finds the sequence at 0.25 s starts the curve; at
        // 0.15 s it waits.
        if (pkTakeOff->GetState() == NiControllerSequence::ANIMATING &&
            pkTakeOff->GetLastTime() >= fKey) {
            StartCurve(fNow);
        }
    }
    // Requires the take-off to be the current sequence, not just the target of a fade. This comes
    // after the curve test because nothing starts the curve in phase 2, and a jump without it
    // could never pass the landing test.
    if (rkActor.GetCurCode() == m_uiStartId && PlayedThrough(pkTakeOff)) {
        m_uiPhase = kPhaseInAir;
        m_pChar->PlaySequence(m_uiInAir, false, false);
    }
    return true;
}

void CharJump::StepLanding(NiKFMAnimator& rkActor) {
    const bool bOnJump = IsOnJumpSequence(rkActor);
    // A model without the landing sequence has nothing to wait for.
    const NiControllerSequence* pkLanding = m_pChar->GetSequence(m_uiLandId);
    // Waits only while the animator is still on one of the jump sequences. Once something else
    // plays, such as an action, the landing sequence would never finish, so the jump ends at once.
    if (pkLanding != nullptr && bOnJump &&
        (!IsOnOrFadingTo(rkActor, m_uiLandId) || !PlayedThrough(pkLanding))) {
        return;
    }
    // Comes first so that movement or idle is resumed with the phase already back at 0.
    Stop();
    if (m_pChar->m_kMover.IsActive()) {
        m_pChar->PlayMove();
    } else {
        m_pChar->ResumeIdle();
    }
}

bool CharJump::IsOnJumpSequence(const NiKFMAnimator& rkActor) const {
    const std::uint32_t auiIds[5] = {m_uiStandStart, m_uiRunStart, m_uiInAir, m_uiStandLand,
                                     m_uiRunLand};
    for (std::uint32_t uiId : auiIds) {
        // An id of 0 stands for a missing sequence and is skipped, since an animator whose code is
        // 0 would otherwise count as jumping.
        if (uiId != 0 && (rkActor.GetCurCode() == uiId || rkActor.GetTargetCode() == uiId)) {
            return true;
        }
    }
    return false;
}

float CharJump::CurveHeight() const {
    if (m_spJumpModel == nullptr) {
        return 0.0f;
    }
    const NiAVObject* pkNode = m_spJumpModel->FindObjectByName(kCurveNode);
    return pkNode != nullptr ? pkNode->GetTranslate().z : 0.0f;
}

// The blocking state is tested first, so it stops riders as well. On foot, the current action is
// reset and idle resumed before the take-off point is read, and this happens even when Start then
// refuses.
bool Char::Jump() {
    if (FirstAbStateKindIs(kNoJumpAbStateKind)) {
        return false;
    }
    if (IsRiding()) {
        m_kMount.SetJumpTarget();
        return true;
    }
    ResetAction();
    ResumeIdle();
    const NiPoint3& kFrom = GetLookAtPositionRef();
    return m_kJump.Start(GetFrameClock().m_fCurrent, kFrom.x, kFrom.y, kFrom.z);
}
