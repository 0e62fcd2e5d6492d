// What a character shows and plays for its abnormal states: the effects of the view rows when
// an entry is added or removed, the kind-specific steps (speed trail, skill cancel, spectral
// glow, look lock, float), the state's action fitted to the state's length, and the visibility
// predicate the hiding and stealth states drive.

#include <cfloat>
#include <cstring>

#include "client/characters/AbStateRows.h"
#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/characters/MainCharHooks.h"
#include "client/characters/SkinningShaderDefaults.h"
#include "client/game/base/GameTableLookups.h"
#include "client/shell/KtFrameClock.h"
#include "engine/animation/NiControllerSequence.h"

namespace {

// Keeps a character's effects, look and pose in step with its list of abnormal states.
// BeginAbStateAction adds the state through the holder and then plays the action its view row
// names, while EndAbStateAction frees the pose and removes the state. AddAbStateEffect runs the
// step of the state's kind first and then creates effects, whose handles live in the AbStateEntry
// until RemoveAbStateEffect or a replacement ends them. Handle 0 (kNoCharEffect) stands for no
// effect throughout, and the helpers accept it. UpdateSpectralGlow decides from the visibility
// flags whether newly created effects stay shown.
constexpr std::uint32_t kHoldAnimationKind = 358;
constexpr std::uint32_t kSpeedTrailKind = 367;
constexpr std::uint32_t kCancelSkillKind = 372;
constexpr std::uint32_t kSpectralKind = 373;
constexpr std::uint32_t kFrameWorkKind = 374;
constexpr std::uint32_t kLookLockKind = 376;
constexpr std::uint32_t kFloatKind = 463;

constexpr float kSpeedTrailInterval = 0.04f;
constexpr const char kSpeedTrailEffect[] = "Sta_GTI_Speed";

// The states whose only effect shows the time they have left.
constexpr const char kTimeAttack[] = "StaTimeAttack";
constexpr const char kTimeAttackMini[] = "StaTimeAttackMini";

// The one state that acts during a cast, and the skill it acts during.
constexpr const char kShadowBinding[] = "StaShadowBinding";
constexpr const char kFatalShadow[] = "FatalShadow";
constexpr std::uint32_t kSkillNameOffset = 2;

// The action sequence that keeps its own speed.
constexpr std::uint32_t kOwnSpeedSequence = 45;

// The automatic-movement notice of an immobilised player, its colour and time.
constexpr std::uint32_t kAutoMoveNoticeText = 0x3C517589;
constexpr float kAutoMoveNoticeSeconds = 3.0f;

// Family bases for IsInSequenceFamily. Char::FindActionRecord builds a full sequence id as family
// plus variant plus a number, so family 100000 with variant 3000 gives 103000 plus that number.
constexpr std::uint32_t kMoveFamily = 200000;
constexpr std::uint32_t kDeathFamily = 500000;
constexpr std::uint32_t kCastFamily = 600000;
constexpr std::uint32_t kCastFamily2 = 700000;

// The class that sees stealthed characters.
constexpr std::uint8_t kSeesStealthClass = 15;

// The look positions and slots the look lock empties, and its hair mask.
constexpr std::uint32_t kLockedBackSlot = 3;
constexpr std::uint32_t kLockedBackPosition = 26;
constexpr std::uint32_t kLockedHeadSlot = 0;
constexpr std::uint32_t kLockedHeadPosition = 2;
constexpr std::int8_t kLockedHairMask = 1;

using Name = char[kAbStateNameSize + 1];

// ReadName
//   The name field of the row at the offset into acName; false when the row lacks it or it
//   names nothing ("-", empty or only blanks).
bool ReadName(const std::uint8_t* pucRow, std::uint32_t uiOffset, Name& acName) {
    if (!ReadAbStateRowName(pucRow, uiOffset, acName) || IsAbStateNameNone(acName)) {
        return false;
    }
    // The first character that is not a blank settles it: " A" counts as a name and keeps its
    // leading blank, while "   " runs through to false. The buffer may already be filled when
    // false is returned, so callers use it only on true.
    for (const char* pc = acName; *pc != '\0'; pc++) {
        if (*pc != ' ') {
            return true;
        }
    }
    return false;
}

// StateNameIs
//   Whether the AbState row of the id carries the name.
bool StateNameIs(std::uint16_t usId, const char* pcName) {
    Name acName;
    return ReadName(GetAbStateInfo(usId), kAbStateNameOffset, acName) &&
           std::strcmp(acName, pcName) == 0;
}

// SubStateSeconds
//   The duration of the SubAbState row the AbState row names, in seconds; false without one.
bool SubStateSeconds(const std::uint8_t* pucAbState, float& rfSeconds) {
    // Two steps lead to the time: the AbState row gives a name, and the SubAbState row of that
    // name gives milliseconds, so 2500 becomes 2.5. On failure rfSeconds keeps the caller's value,
    // which is why callers set it beforehand.
    Name acName;
    if (!ReadName(pucAbState, kAbStateSubStateNameOffset, acName)) {
        return false;
    }
    std::uint32_t uiMilliseconds = 0;
    if (!RowU32(FindSubAbStateByName(acName), kSubAbStateDurationOffset, uiMilliseconds)) {
        return false;
    }
    rfSeconds = static_cast<float>(uiMilliseconds) * 0.001f;
    return true;
}

float Now() {
    return GetFrameClock().m_fCurrent;
}

// TakeEffect
//   The effect of the handle ends; the handle becomes 0.
void TakeEffect(std::uint32_t& ruiEffect) {
    // The guard lets callers pass an entry that has no effect, and clearing the handle afterwards
    // keeps a second call from removing the same effect again.
    if (ruiEffect != kNoCharEffect) {
        GetCharEffectHooks().RemoveEffect(ruiEffect);
    }
    ruiEffect = kNoCharEffect;
}

void ShowEffect(std::uint32_t uiEffect, bool bShown) {
    if (uiEffect != kNoCharEffect) {
        GetCharEffectHooks().SetEffectShown(uiEffect, bShown, true);
    }
}

void ShowEntryEffects(AbStateEntry& kEntry, bool bShown) {
    ShowEffect(kEntry.m_uiEffect, bShown);
    ShowEffect(kEntry.m_uiSecondEffect, bShown);
}

// SetSpectralPair
//   The shader state takes the spectral-glow pair and is switched on.
void SetSpectralPair(SkinningShaderState* pkState) {
    // Null is accepted, so the caller can pass the house shader state without testing it.
    if (pkState == nullptr) {
        return;
    }
    pkState->SetNames(kSkinningSpactralGlow, kNoSkinningSpactralGlow);
    pkState->SetEnabled(true);
}

} // namespace

// The order matters: the base class goes first, then the step of the kind, then the view row. The
// kind's step therefore also runs for a state that has no view row, and visibility flags it
// changes already count when the new effects are tested at the end.
void Char::AddAbStateEffect(AbStateEntry& kEntry, bool bSilent) {
    AbStateHolder::AddAbStateEffect(kEntry, bSilent);
    OnAbStateKind(kEntry);

    const std::uint8_t* pucView = GetAbStateViewInfo(kEntry.m_usId);
    if (pucView == nullptr) {
        return;
    }
    // An entry can arrive here still holding effects. They end before the handles are overwritten
    // below, since a lost handle could no longer be used to remove its effect.
    TakeEffect(kEntry.m_uiEffect);
    TakeEffect(kEntry.m_uiSecondEffect);

    // An immobilised walker stops walking at once, unless its animation is locked.
    if (m_uiAbEffect19Count != 0 && IsInSequenceFamily(kMoveFamily) == 1 && m_bTransparent == 0) {
        ResumeIdle();
    }
    // Only the player's own character has automatic movement to lose. The notice appears only if
    // TakeAutoMove returns true.
    if (m_bIsMainChar != 0 && (m_uiAbEffect19Count != 0 || m_uiAbEffect38Count > 0)) {
        MainCharHooks& kGame = GetMainCharHooks();
        if (kGame.TakeAutoMove()) {
            kGame.ShowNotice(kAutoMoveNoticeText, 255, 144, 0, 255, kAutoMoveNoticeSeconds);
        }
    }

    // "-" means no end effect. It is written before the silent return, so a silently added state
    // leaves nothing for RemoveAbStateEffect to play, and the row's name replaces it only when the
    // field can be read.
    std::strcpy(kEntry.m_acEndEffectName, "-");
    if (bSilent) {
        return;
    }
    Name acEnd;
    if (ReadAbStateRowName(pucView, kAbStateViewEndEffectOffset, acEnd)) {
        std::memcpy(kEntry.m_acEndEffectName, acEnd, sizeof(kEntry.m_acEndEffectName));
    }

    CharEffectHooks& kEffects = GetCharEffectHooks();
    Name acFirst;
    Name acSecond;
    const bool bFirst = ReadName(pucView, kAbStateViewEffectOffset, acFirst);
    const bool bSecond = ReadName(pucView, kAbStateViewSecondEffectOffset, acSecond);
    // With both names present the two effects are linked, the second as follow-up of the first.
    // Either creation may return 0, so each handle is tested before it is used and the chain needs
    // both.
    if (bFirst && bSecond) {
        kEntry.m_uiEffect = kEffects.AddEffectOnChar(acFirst, this);
        kEntry.m_uiSecondEffect = kEffects.AddEffectOnChar(acSecond, this);
        if (kEntry.m_uiSecondEffect != kNoCharEffect) {
            kEffects.SetEffectFollowUp(kEntry.m_uiSecondEffect);
        }
        if (kEntry.m_uiEffect != kNoCharEffect && kEntry.m_uiSecondEffect != kNoCharEffect) {
            kEffects.ChainEffect(kEntry.m_uiEffect, kEntry.m_uiSecondEffect);
        }
    } else if (bFirst) {
        // The timed states get the entry's remaining time, so the effect can show it. This branch
        // is reached only when the view row names no second effect.
        if (StateNameIs(kEntry.m_usId, kTimeAttack) ||
            StateNameIs(kEntry.m_usId, kTimeAttackMini)) {
            kEntry.m_uiEffect = kEffects.StartTimedEffect(acFirst, this, kEntry.m_fRemainingTime);
        } else {
            kEntry.m_uiEffect = kEffects.AddEffectOnChar(acFirst, this);
        }
    } else if (bSecond) {
        kEntry.m_uiSecondEffect = kEffects.AddEffectOnChar(acSecond, this);
        if (kEntry.m_uiSecondEffect != kNoCharEffect) {
            kEffects.SetEffectFollowUp(kEntry.m_uiSecondEffect);
        }
    }

    // Effects on a character that must not be seen are created and then hidden, not skipped. The
    // entry keeps its handles, so ShowAbStateEntryEffects can show them later.
    if (UpdateSpectralGlow() == 0) {
        ShowEntryEffects(kEntry, false);
    }
}

// Ends both running effects in every case, then plays the end effect only for a removal that is
// not silent. Its name comes from the copy taken into the entry at adding, its attach kind from
// the view row.
void Char::RemoveAbStateEffect(AbStateEntry& kEntry, bool bSilent) {
    AbStateHolder::RemoveAbStateEffect(kEntry, bSilent);
    TakeEffect(kEntry.m_uiEffect);
    TakeEffect(kEntry.m_uiSecondEffect);
    // A character being destroyed has let its nodes go: no end effect can stand on it.
    if (bSilent || m_bDestroying != 0 || IsAbStateNameNone(kEntry.m_acEndEffectName)) {
        return;
    }
    const std::uint8_t* pucView = GetAbStateViewInfo(kEntry.m_usId);
    if (pucView == nullptr) {
        return;
    }
    const std::uint32_t uiAttachKind = RowU32Or(pucView, kAbStateViewEndAttachOffset, 0);
    GetCharEffectHooks().AddEffectOnCharAt(kEntry.m_acEndEffectName, this, uiAttachKind, Now());
}

void Char::OnAbStateKind(AbStateEntry& kEntry) {
    std::uint32_t uiKind = 0;
    if (!GetAbStateKind(kEntry.m_usId, uiKind)) {
        return;
    }
    switch (uiKind) {
    case kSpeedTrailKind:
        // Only arms the timer. UpdateSpeedEffect places the trail effects as the interval passes.
        m_bSpeedTrail = 1;
        m_kSpeedEffectTimer.m_fInterval = kSpeedTrailInterval;
        m_kSpeedEffectTimer.Start(Now());
        break;
    case kCancelSkillKind:
        CancelSkill(true);
        // When a look-lock state is already held, its entries change over to the second effect of
        // their own view rows, at that row's attach kind. If the row names none, nullptr is passed
        // and the current second effect just ends.
        if (HasAbStateKind(kLookLockKind)) {
            for (AbStateEntry& kLocked : m_kAbStateList) {
                std::uint32_t uiHeld = 0;
                const std::uint8_t* pucView = GetAbStateViewInfo(kLocked.m_usId);
                if (pucView == nullptr || !GetAbStateKind(kLocked.m_usId, uiHeld) ||
                    uiHeld != kLookLockKind) {
                    continue;
                }
                Name acSecond;
                const bool bNamed = ReadName(pucView, kAbStateViewSecondEffectOffset, acSecond);
                ReplaceAbStateEffect(kLocked, bNamed ? acSecond : nullptr,
                                     RowU32Or(pucView, kAbStateViewSecondAttachOffset, 0));
            }
        }
        break;
    case kSpectralKind: {
        const bool bOwn = m_bIsMainChar != 0;
        // Guild members of the player, and the player's own character, get the glow. The null test
        // comes first because the comparison reads through g_PKMAINCHAR.
        if (g_PKMAINCHAR != nullptr && m_uiGuildId == g_PKMAINCHAR->m_uiGuildId) {
            SetLookGlow(true);
            m_kLook.SetGlowFlag(true);
            SkinningShaderState* pkMount = IsRiding() ? GetMountShaderState() : nullptr;
            // A mount whose shader state is already enabled keeps the names it has.
            if (pkMount != nullptr && pkMount->m_bEnabled == 0) {
                SetSpectralPair(pkMount);
            }
            SetSpectralPair(m_kHouseShaderState);
            if (!bOwn) {
                for (AbStateEntry& kHeld : m_kAbStateList) {
                    ShowEntryEffects(kHeld, false);
                }
            }
            // With 0, UpdateSpectralGlow returns 0 at once, so the player's own new effects are
            // hidden. With 1, the answer for other characters depends on m_uiNotStealthed and the
            // viewer's class.
            m_uiVisibleFlag = bOwn ? 0u : 1u;
        }
        // Tested separately and last, so a counterpart guild sets the flag to 0 even if the guild
        // test above has just set it to 1.
        if (GetCharSocialHooks().IsCounterpartGuild(m_uiGuildId)) {
            m_uiVisibleFlag = 0;
            if (!bOwn) {
                for (AbStateEntry& kHeld : m_kAbStateList) {
                    ShowEntryEffects(kHeld, false);
                }
            }
        }
        break;
    }
    case kFrameWorkKind:
        if (m_bIsMainChar != 0) {
            GetMainCharHooks().RunAbStateKind374();
        }
        break;
    case kLookLockKind:
        m_kLook.SetLookLocked(true);
        m_kLook.AttachToSlot(kLockedBackSlot, nullptr, kLockedBackPosition);
        m_kLook.AttachToSlot(kLockedHeadSlot, nullptr, kLockedHeadPosition);
        m_kLook.ShowPartsMask(kLockedHairMask);
        break;
    case kFloatKind: {
        // Preset because SubStateSeconds leaves it alone when the state has no duration row.
        float fSeconds = 0.0f;
        SubStateSeconds(GetAbStateInfo(kEntry.m_usId), fSeconds);
        StartFloat(true, Now());
        m_kFloat.m_fEndTime = fSeconds;
        break;
    }
    default:
        break;
    }
}

// False does not mean the state is absent. It is also returned after the state was added, when the
// model's action file lacks the named action or a cast keeps its own animation. A state whose view
// row names no action returns true.
bool Char::BeginAbStateAction(std::uint16_t usId, float fRemainingTime, std::uint32_t uiFlag) {
    const std::uint8_t* pucState = GetAbStateInfo(usId);
    if (pucState == nullptr) {
        return false;
    }
    std::uint32_t uiKind = 0;
    if (RowU32(pucState, kAbStateKindOffset, uiKind) && uiKind == kHoldAnimationKind &&
        m_kJump.IsJumping()) {
        // The jump ends here so that the idle can take over.
        ResetAction();
        m_kJump.Stop();
        ResumeIdle();
        m_bStopAfterSequence = 1;
    }
    // From here on the state is held, whatever happens to its action. The flag keeps only its low
    // 8 bits, so 256 would arrive as 0.
    if (!AddAbState(usId, fRemainingTime, static_cast<std::uint8_t>(uiFlag))) {
        return false;
    }

    Name acAction;
    if (!ReadName(GetAbStateViewInfo(usId), kAbStateViewActionOffset, acAction)) {
        return true;
    }
    const ActionFile* pkFile = m_kActionSlot[0].m_pkActionFile;
    const ActionRecord* pkRecord = pkFile != nullptr ? pkFile->FindByName(acAction) : nullptr;
    if (pkRecord == nullptr) {
        ResumeIdle();
        return false;
    }
    // A running cast is not interrupted by a state's action. The one exception needs both names to
    // match: skill FatalShadow and state StaShadowBinding.
    if (IsInSequenceFamily(kCastFamily) == 1 || IsInSequenceFamily(kCastFamily2) == 1) {
        Name acSkill;
        const bool bFatalShadow = ReadName(GetSkillInfo(), kSkillNameOffset, acSkill) &&
                                  std::strcmp(acSkill, kFatalShadow) == 0;
        if (!bFatalShadow || !StateNameIs(usId, kShadowBinding)) {
            return false;
        }
    }
    if (m_kJump.IsJumping()) {
        m_kJump.Stop();
    }
    // Brings the animator up to the last update time before the new sequence starts. The test
    // keeps -FLT_MAX, which is no real time, from reaching it.
    if (m_spActorManager != nullptr && m_fLastUpdateTime != -FLT_MAX) {
        m_spActorManager->Update(m_fLastUpdateTime);
    }
    const std::uint32_t uiSequence = pkRecord->uiSequenceId;
    // The speed is set after the start, because GetAbStateActionSpeed answers other than 1 only
    // for a sequence that is the animator's target or current one.
    if (PlayActionByName(acAction)) {
        SetAnimSpeed(uiSequence == kOwnSpeedSequence ? 1.0f
                                                     : GetAbStateActionSpeed(pucState, uiSequence));
    }
    return true;
}

void Char::EndAbStateAction(std::uint16_t usId) {
    std::uint32_t uiKind = 0;
    if (GetAbStateKind(usId, uiKind) && uiKind == kHoldAnimationKind) {
        // The animation is freed first: the idle cannot start while it is held.
        m_bAnimStopped = 0;
        // A dead character keeps its death pose unless it is still in a jump. A character with
        // neither an action record nor a jump is left as it is.
        if ((HasActionRecord() && IsInSequenceFamily(kDeathFamily) != 1) || m_kJump.IsJumping()) {
            ResumeIdle();
        }
    }
    // Runs for every kind, including ids whose kind cannot be read.
    RemoveAbState(usId, false);
}

// Stretches or squeezes one pass of the sequence to the state's length: 2 seconds of animation for
// a state of 4000 ms gives 2.0 / 4.0 = 0.5, half speed. A missing animator or sequence, or one
// that is not playing, gives the normal speed 1.
float Char::GetAbStateActionSpeed(const std::uint8_t* pucAbStateRow, std::uint32_t uiSequenceId) {
    if (m_spActorManager == nullptr) {
        return 1.0f;
    }
    NiControllerSequence* pkSequence = m_spActorManager->GetSequence(uiSequenceId);
    const bool bPlaying = m_spActorManager->GetTargetCode() == uiSequenceId ||
                          m_spActorManager->GetCurCode() == uiSequenceId;
    if (pkSequence == nullptr || !bPlaying) {
        return 1.0f;
    }
    const float fLength = pkSequence->GetEndKeyTime();
    float fDuration = 0.001f;
    SubStateSeconds(pucAbStateRow, fDuration);
    // Also keeps a duration of 0 out of the division below.
    if (fLength <= 0.0f || fDuration <= 0.0f) {
        return 1.0f;
    }
    const float fSpeed = fLength / fDuration;
    return fSpeed > 0.0f ? fSpeed : 1.0f;
}

void Char::UpdateSpeedEffect(float fTime) {
    // One call places at most one effect, however large the value Update returns, and the interval
    // then starts again from fTime.
    if (m_kSpeedEffectTimer.Update(fTime) > 0) {
        GetCharEffectHooks().AddEffectOnChar(kSpeedTrailEffect, this);
        m_kSpeedEffectTimer.Start(fTime);
    }
}

void Char::ReplaceAbStateEffect(AbStateEntry& kEntry, const char* pcEffectName,
                                std::uint32_t uiAttachKind) {
    // Only the second effect is exchanged; the first one stays. It ends before the null test, so a
    // null name serves as a plain removal.
    TakeEffect(kEntry.m_uiSecondEffect);
    if (pcEffectName == nullptr) {
        return;
    }
    CharEffectHooks& kEffects = GetCharEffectHooks();
    kEntry.m_uiSecondEffect = kEffects.AddEffectOnCharAt(pcEffectName, this, uiAttachKind, Now());
    if (kEntry.m_uiSecondEffect != kNoCharEffect) {
        kEffects.SetEffectFollowUp(kEntry.m_uiSecondEffect);
    }
}

void Char::ShowAbStateEntryEffects(AbStateEntry& kEntry) {
    ShowEntryEffects(kEntry, true);
}

SkinningShaderState* Char::GetMountShaderState() {
    return IsRiding() ? static_cast<SkinningShaderState*>(m_kMountShaderState) : nullptr;
}

// Reads flags and changes nothing. The visible flag outranks the rest: at 0 even a viewer of class
// 15 gets 0. At 1, a character that is not stealthed gives 1, and a stealthed one gives 1 only if
// the player's own character exists and is of class 15.
std::uint32_t Char::UpdateSpectralGlow() {
    if (m_uiVisibleFlag == 0) {
        return 0;
    }
    if (m_uiNotStealthed != 0) {
        return 1;
    }
    return g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetClassId() == kSeesStealthClass ? 1 : 0;
}
