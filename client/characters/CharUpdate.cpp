// The per-frame update of a character against the player's own: the far-NPC cull that comes
// before everything else, the animation clock, the order of the movement, detail, orientation,
// visibility, blink, queue, abnormal-state, shake and action steps, and the visibility rules.

#include <cfloat>
#include <cmath>
#include <cstring>

#include "client/characters/AbStateRows.h"
#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "client/game/base/GameTableLookups.h"
#include "engine/core/math/NiMatrix3.h"

namespace {

// Added to m_fActionRange for NPCs in UpdateVisibility: with an action range of 1000 an NPC goes
// at 1500, another character at 1000.
constexpr float kNpcRangeExtra = 500.0f;
constexpr float kComeBackDistance = 500.0f;
constexpr float kMinQueuedStep = 1.0f;
constexpr std::uint16_t kNoFadeMob = 6502;
constexpr std::uint8_t kSeesStealthClass = 15;
constexpr std::uint32_t kMobKeyNameOffset = 2;
constexpr const char* kOxGateName = "OX_gate";
constexpr std::uint32_t kAbStateViewActionLength = 32;
constexpr std::uint32_t kOscillatorVertical = 1;

// HorizontalDistance
float HorizontalDistance(const NiPoint3& kA, const NiPoint3& kB) {
    const float fX = kA.x - kB.x;
    const float fY = kA.y - kB.y;
    return std::sqrt(fX * fX + fY * fY);
}

// NamesAction
//   An abnormal-state view row's action text: set when neither "-" nor blank.
bool NamesAction(const std::string& kName) {
    return !kName.empty() && kName != "-" && kName.find_first_not_of(' ') != std::string::npos;
}

} // namespace

// m_bForceShown becomes 1 although the node is culled. UpdateVisibility therefore skips FadeIn
// when the character is back in range, and its kComeBackDistance step can lift the culling.
void Char::CullForDistance() {
    m_bShowHighlightBefore = m_bShowHighlight;
    m_bShowHighlight = 1;
    m_spRootNode->SetAppCulled(true);
    m_bForceShown = 1;
}

// The distance includes height and the comparison is strict: with a view range of 1000, a
// character at exactly 1000 is not far. Without a main character nobody is far.
bool Char::IsFarFromMainChar() const {
    if (g_PKMAINCHAR == nullptr || g_PKMAINCHAR == this) {
        return false;
    }
    const NiPoint3 kDelta = GetPositionRef() - g_PKMAINCHAR->GetPositionRef();
    return kDelta.Length() > static_cast<float>(g_PKMAINCHAR->m_uiViewRange);
}

void Char::UpdateNearMainChar(float fTime) {
    // Stands before the distance test, so that a far NPC whose last sequence has ended is still
    // marked as stopped.
    if (m_bStopAfterSequence != 0 && IsSequenceDone()) {
        m_bAnimStopped = 1;
        m_bStopAfterSequence = 0;
    }
    // Far NPCs cost nothing more than this test: it comes before the clock and every update.
    if (IsNpc() && !IsNpcWithRole5() && !HasPlayerPoses() && m_spRootNode != nullptr &&
        IsFarFromMainChar()) {
        CullForDistance();
        return;
    }
    // CullForDistance and UpdateVisibility use the root node without a check, so a character
    // without one must leave here; its hits and queued actions are still handled first.
    if (m_spRootNode == nullptr) {
        ApplyFirstHitGroup(this, true);
        DrainActions(true);
        return;
    }
    if (m_bForceShown == 0 || m_bShowHighlight != 0) {
        ApplyFirstHitGroup(this, true);
        DrainActions(true);
    }
    float fDelta = 0.0f;
    // -FLT_MAX marks a clock that has not started, and the first frame gets a delta of 0. After
    // that m_fLastUpdateTime runs at m_fAnimSpeed: started at 10.0, a frame at 10.5 with speed 2
    // gives a delta of 0.5 and moves it to 11.0. Frames culled above skip the clock, so the next
    // full frame's delta spans the whole gap.
    if (m_fLastAnimTime == -FLT_MAX) {
        m_fLastAnimTime = fTime;
        m_fLastUpdateTime = fTime;
    } else {
        fDelta = fTime - m_fLastAnimTime;
        m_fLastUpdateTime += fDelta * m_fAnimSpeed;
        m_fLastAnimTime = fTime;
    }
    if (m_bPoseFlag != 0 && GetCharWorldHooks().IsOxQuizOn() &&
        RowName(m_pMobInfo, kMobKeyNameOffset) == kOxGateName) {
        CullForDistance();
        return;
    }
    // Runs before UpdateMovement so that a point taken from the queue can be acted on in the same
    // frame.
    StepMoveQueue();
    UpdateMovement(fTime);
    UpdateLod(fTime);
    UpdateOrientation(fTime);
    // False means a stealthed character that is not to be seen; everything from the blink to the
    // float is skipped for this frame.
    if (!UpdateVisibility(fTime)) {
        return;
    }
    UpdateBlink();
    BattleActionQueue::Update(fTime);
    StepAbStateTimes(fTime);
    m_kOscillator.Update(fTime);
    // Must follow the oscillator's Update, or the body would show the offset of the frame before.
    ApplyShakeOffset();
    UpdateAction();
    if (IsProducing() || IsRiding()) {
        // The weapon and shield positions go, worn items and all; UpdateAction shows them
        // again on the first frame after.
        m_kLook.ShowSlotNode(SLOT_WEAPON, false);
        m_kLook.ShowSlotNode(SLOT_SHIELD, false);
        m_kLook.ShowAllEffects(false);
    }
    if (IsInHouseMode()) {
        m_kLook.ShowAllEffects(false);
        if (m_kLook.m_iPetEffect != kNoCharEffect) {
            GetCharEffectHooks().SetEffectShown(m_kLook.m_iPetEffect, false, false);
        }
    } else if (m_kLook.m_bPetActive != 0 && m_kLook.m_iPetEffect != kNoCharEffect) {
        GetCharEffectHooks().SetEffectShown(m_kLook.m_iPetEffect, true, false);
    }
    UpdatePoseChange();
    CheckIdleFallback();
    if (m_bIsPlayer != 0) {
        UpdateLookBlend(fTime);
    }
    UpdateSpeedTrail(fTime);
    if (m_kFloat.m_bActive != 0) {
        UpdateFloat(fTime, fDelta);
    }
}

// Char::ApplyShakeOffset
//   The body node follows the oscillator along the camera's first row: (x, y, 1) for the
//   vertical mode, (x, 0, z) otherwise. Without a camera the rows are the identity's.
void Char::ApplyShakeOffset() {
    if (m_spBodyNode == nullptr) {
        return;
    }
    // The result of GetCameraRotation is ignored, so the matrix has to hold a usable value
    // beforehand. With the identity and an offset of 2, the body node goes to (2, 0, 2) in
    // vertical mode and (2, 0, 0) otherwise.
    NiMatrix3 kRotation = NiMatrix3::IDENTITY;
    GetCharWorldHooks().GetCameraRotation(kRotation);
    const float fX = kRotation.GetEntry(0, 0);
    const NiPoint3 kDirection = m_kOscillator.m_uiExtra == kOscillatorVertical
                                    ? NiPoint3(fX, kRotation.GetEntry(0, 1), 1.0f)
                                    : NiPoint3(fX, 0.0f, kRotation.GetEntry(0, 2));
    m_spBodyNode->SetTranslate(kDirection * m_kOscillator.m_fOffset);
}

// Reaches beyond the effects: SetVisible gets the same flag, so a caller hiding the effects also
// turns off the character itself.
void Char::ShowAllCharEffects(bool bShow) {
    m_kLook.ShowAllEffects(bShow);
    ShowStateEffects(bShow);
    SetVisible(bShow);
}

// Picks one of three cases: stealthed from this player, out of range or without glow, or shown.
// The result is a separate decision: a character that is not stealthed returns true even when
// faded out, so its queue and actions go on. A stealthed one needs a non-zero glow and must be an
// NPC or within the view range.
bool Char::UpdateVisibility(float /*fTime*/) {
    const NiPoint3 kMain =
        g_PKMAINCHAR != nullptr ? g_PKMAINCHAR->GetPositionRef() : GetPositionRef();
    const float fDistance = (m_spRootNode->GetTranslate() - kMain).Length();
    const float fRange =
        g_PKMAINCHAR != nullptr ? static_cast<float>(g_PKMAINCHAR->m_uiViewRange) : FLT_MAX;
    m_ucOutlineMode = 0;
    const bool bStealthed = GetNotStealthed() == 0;
    const std::uint8_t ucPlayerClass = g_PKMAINCHAR != nullptr ? g_PKMAINCHAR->GetClassId() : 0;
    const bool bNpcLike = IsNpc();
    const std::uint32_t uiGlow = UpdateSpectralGlow();
    if (bStealthed && ucPlayerClass != kSeesStealthClass) {
        // A stealthed character's cast or target is still advanced, on the scaled clock, though
        // its node is culled.
        if (m_kActionSlot[0].m_pusSkillRow != nullptr) {
            UpdateSkillCast(m_fLastUpdateTime);
        } else {
            UpdateTarget(m_fLastUpdateTime);
        }
        m_spRootNode->SetAppCulled(true);
    } else if (m_bIsMainChar == 0 && !IsNpcWithRole5() && !HasPlayerPoses() &&
               (fDistance >= m_fActionRange + (bNpcLike ? kNpcRangeExtra : 0.0f) ||
                m_bInitialised == 0 || uiGlow == 0)) {
        // m_bForceShown still holds the previous state here, so the fade-out starts once, on the
        // frame of the change, and not on each hidden frame.
        if (m_bForceShown != 0) {
            FadeOut();
            ShowAllCharEffects(false);
        }
        m_bForceShown = 0;
        m_bShowHighlightBefore = m_bShowHighlight;
        m_bShowHighlight = 1;
    } else {
        if (m_kActionSlot[0].m_pusSkillRow != nullptr) {
            UpdateSkillCast(m_fLastUpdateTime);
        } else {
            UpdateTarget(m_fLastUpdateTime);
        }
        if (m_bShowEffects == 1) {
            ShowAllCharEffects(!IsInHouseMode() && !m_kLook.GetGlowFlag());
        }
        // A flag of 0 means the character was hidden until now, so it fades in once; the
        // kNoFadeMob mob appears without a fade.
        if (m_bForceShown == 0 && !IsNpcWithRole5() && !HasPlayerPoses() &&
            m_kLook.m_usMobId != kNoFadeMob) {
            FadeIn();
        }
        // Lifts the culling left by CullForDistance or the stealth case, but only close by: at 700
        // this step leaves the node culled, at 499 it shows it.
        if (m_bIsMainChar == 0 && m_bForceShown != 0 && m_spRootNode->GetAppCulled() &&
            fDistance < kComeBackDistance) {
            m_spRootNode->SetAppCulled(false);
        }
        m_ucOutlineMode = 1;
        m_bForceShown = 1;
    }
    if (uiGlow != 0 && (bNpcLike || fDistance <= fRange)) {
        return true;
    }
    if (!bStealthed) {
        return true;
    }
    ShowAllCharEffects(false);
    return false;
}

// Turns each state's action name into a sequence id through slot 0's action file and compares it
// with the one sequence now playing; the first match is enough. States without an action name, or
// whose name the file lacks, are passed over.
bool Char::IsPlayingAbStateAction() const {
    const ActionFile* pkFile = m_kActionSlot[0].m_pkActionFile;
    if (pkFile == nullptr) {
        return false;
    }
    const std::uint32_t uiCurrent = GetCurrentSequence(false, nullptr, nullptr);
    for (const AbStateEntry& kEntry : GetAbStateList()) {
        const std::string kAction = ReadModelPartRowName(
            GetAbStateViewInfo(kEntry.m_usId), kAbStateViewActionOffset, kAbStateViewActionLength);
        if (!NamesAction(kAction)) {
            continue;
        }
        const ActionRecord* pkRecord = pkFile->FindByName(kAction.c_str());
        if (pkRecord != nullptr && pkRecord->uiSequenceId == uiCurrent) {
            return true;
        }
    }
    return false;
}

// Char::StepMoveQueue
//   A point already within 1.0 is dropped without a move, so that the points after it are still
//   walked.
void Char::StepMoveQueue() {
    if (m_kMovePoints.empty()) {
        return;
    }
    // Copied by value because pop_front destroys the element. At most one point leaves the queue
    // per call: from (0, 0) with (0.5, 0) and (5, 0) queued, the first call only drops a point and
    // the second calls MoveTo. Height is ignored, so a point straight above counts as reached.
    const NiPoint3 kPoint = m_kMovePoints.front();
    m_kMovePoints.pop_front();
    if (HorizontalDistance(kPoint, GetPositionRef()) >= kMinQueuedStep) {
        MoveTo(kPoint, false, NiPoint3::ZERO, true);
    }
}
