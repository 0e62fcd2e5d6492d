/*
 * Turns a running controller sequence into effects and sounds along two separate paths. Setup
 * fills two time-ordered queues from the sequence's text keys; Update follows the owner's current
 * sequence and drains the effect queue as time passes the keys, while the missile queue waits for
 * TakeShootEffect. FireRecordEvents works from the action record instead: it fires what falls in
 * the time since its previous call and marks it in m_aucFlags. Both paths share m_iSequenceId and
 * m_uiLoopCount, so a change of sequence seen by Update alters what FireRecordEvents measures.
 * Owner and animator must be set before either can fire anything.
 */
#include "client/characters/AniEventPlayer.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/CharClass.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharSoundHooks.h"
#include "client/characters/LookRows.h"
#include "client/game/base/GameTableLookups.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "platform/system/DebugOutput.h"

namespace {

// The action state of a cancelled action, and the loop cycle type.
constexpr std::uint32_t kActionCancelled = 4;
constexpr std::uint32_t kCycleLoop = 0;

// "ActiveSkill.brn": the skill kind of the effect modes; the kind that switches effects.
constexpr std::uint32_t kSkillEffectKindOffset = 180;
constexpr std::uint32_t kAlternateSkillKind = 4;

// "MobViewInfo.brn": the projectile flag.
constexpr std::uint32_t kViewProjectileOffset = 98;

// The archer class line and the attack family.
constexpr std::uint8_t kArcherClass = 11;
constexpr std::uint32_t kAttackFamily = 300000;

// Length
//   The sequence's duration in seconds: its key span at its frequency (the span itself when
//   the frequency is not positive).
float Length(const NiControllerSequence& kSequence) {
    const float fSpan = kSequence.GetEndKeyTime() - kSequence.GetBeginKeyTime();
    const float fFrequency = kSequence.GetFrequency();
    // Keys from 0.5 to 2.5 at frequency 2 give 2.0 / 2 = 1 second. The test also keeps a frequency
    // of 0 out of the division.
    return fFrequency > 0.0f ? fSpan / fFrequency : fSpan;
}

// IsNamed
//   Whether a record's name field names something: not empty and not beginning with '-'.
bool IsNamed(const char* pcName) {
    return pcName[0] != '\0' && pcName[0] != '-';
}

// ProjectileCarriesEffect0
//   Whether the character's projectile carries its record's effect 0: an archer playing an
//   attack, or a monster whose view row flags a projectile.
bool ProjectileCarriesEffect0(const Char& kOwner) {
    // The class alone is not enough: outside the attack family an archer's effect 0 stays with the
    // character.
    if (GetBaseClassId(kOwner.GetClassId()) == kArcherClass &&
        kOwner.IsInSequenceFamily(kAttackFamily) == 1) {
        return true;
    }
    std::uint32_t uiFlag = 0;
    return !kOwner.IsPlayer() && RowU32(kOwner.GetMobViewRow(), kViewProjectileOffset, uiFlag) &&
           uiFlag == 1;
}

} // namespace

AniEventPlayer::AniEventPlayer() {
    // The map points at this object's own members, so a copied player would drain the queues of
    // its source; the deleted copy operations rule that out.
    m_kQueues[kEffectQueue] = &m_kEffectKeys;
    m_kQueues[kMissileQueue] = &m_kMissileKeys;
}

AniEventPlayer::~AniEventPlayer() = default;

void AniEventPlayer::Reset() {
    m_pusSkillRow = nullptr;
    m_pkActionRecord = nullptr;
    // Any negative id makes FollowedSequence return null, so nothing is followed until Update or
    // FireRecordEvents stores a new id. Owner, animator and action file stay set.
    m_iSequenceId = -2;
    m_kEffectKeys.clear();
    m_kMissileKeys.clear();
}

bool AniEventPlayer::ParseEffectKey(const char* pcText, std::uint32_t& ruiQueue,
                                    std::uint32_t& ruiNumber) {
    // The order matters: null is ruled out before strlen, and the length before pcText[1] is read.
    if (pcText == nullptr || std::strlen(pcText) != kKeyLength || pcText[1] != 'E') {
        return false;
    }
    std::uint32_t uiQueue = 0;
    if (pcText[0] == 'A') {
        uiQueue = kEffectQueue;
    } else if (pcText[0] == 'S') {
        uiQueue = kMissileQueue;
    } else {
        return false;
    }
    std::uint32_t uiNumber = 0;
    for (std::uint32_t i = 2; i < kKeyLength; i++) {
        if (pcText[i] < '0' || pcText[i] > '9') {
            return false;
        }
        // "AE00123" ends as 123. Five digits reach 99999 at most, so the sum cannot overflow;
        // numbers too large for a row key are turned away later by FindEffectRow.
        uiNumber = uiNumber * 10 + static_cast<std::uint32_t>(pcText[i] - '0');
    }
    // Written once the whole text is accepted, so a caller's variables keep their values when the
    // result is false.
    ruiQueue = uiQueue;
    ruiNumber = uiNumber;
    return true;
}

const std::uint8_t* AniEventPlayer::FindEffectRow(std::uint32_t uiNumber) {
    // The rows are keyed by 16 bits: a larger number would match a row of its low half.
    if (uiNumber > 0xFFFFu) {
        return nullptr;
    }
    // Without the range test 65537 would be cut to 1 here and find the row of key 1.
    return FindActionEffectInfo(static_cast<std::uint16_t>(uiNumber));
}

std::uint8_t AniEventPlayer::AlternateSwitch() const {
    if (m_pkOwner == nullptr || m_pusSkillRow == nullptr) {
        return 0;
    }
    std::uint32_t uiKind = 0;
    if (!RowU32(GetActiveSkillInfo(*m_pusSkillRow), kSkillEffectKindOffset, uiKind) ||
        uiKind != kAlternateSkillKind) {
        return 0;
    }
    return m_pkOwner->m_bSkillSpotValid;
}

void AniEventPlayer::StartEffectToward(std::uint32_t uiIndex, Char* pkTarget) {
    // FireRecordEvents stays within the range by its loop, but StartRecordEffect passes on
    // whatever index its caller gave, so the range is checked here for both.
    if (m_pkActionRecord == nullptr || m_pkOwner == nullptr ||
        uiIndex >= ActionRecord::kEffectCount) {
        return;
    }
    const std::uint8_t ucMode = uiIndex == 0 ? AlternateSwitch() : 0;
    GetCharEffectHooks().StartActionRecordEffect(m_pkActionRecord, uiIndex, m_pkOwner, pkTarget,
                                                 ucMode);
}

void AniEventPlayer::PlaySoundFor(std::uint32_t uiIndex, Char* pkTarget) {
    if (m_pkActionRecord == nullptr || m_pkOwner == nullptr ||
        uiIndex >= ActionRecord::kSoundCount) {
        return;
    }
    GetCharSoundHooks().PlayActionRecordSound(m_pkActionRecord, uiIndex, m_pkOwner, pkTarget);
}

void AniEventPlayer::StartRecordEffect(std::uint32_t uiIndex, const std::uint16_t* /*pusKey*/) {
    if (m_pkOwner == nullptr) {
        return;
    }
    // Starts at once without reading or setting m_aucFlags, so the once-per-run rule of
    // FireRecordEvents does not count effects started this way.
    StartEffectToward(uiIndex, m_pkOwner->GetCastTargetChar());
}

void AniEventPlayer::PlayRecordSound(std::uint32_t uiIndex, const std::uint16_t* /*pusKey*/) {
    if (m_pkOwner == nullptr) {
        return;
    }
    PlaySoundFor(uiIndex, m_pkOwner->GetCastTargetChar());
}

NiControllerSequence* AniEventPlayer::FollowedSequence() const {
    // The sign is tested before the cast below, which would turn -2 into the sequence id
    // 4294967294.
    if (m_pkActor == nullptr || m_iSequenceId < 0) {
        return nullptr;
    }
    return m_pkActor->GetSequence(static_cast<std::uint32_t>(m_iSequenceId));
}

void AniEventPlayer::Setup(bool bForce) {
    if (m_pkOwner == nullptr) {
        OutputDebugStringA("Char setting error return\n");
        return;
    }
    if (m_pkActor == nullptr) {
        OutputDebugStringA("Char setting error NO ACTOR return\n");
        OutputDebugStringA(m_pkOwner->GetName());
        return;
    }
    // Taken from the owner and not through FollowedSequence, so the queues can be filled before
    // Update has stored a sequence id.
    const NiControllerSequence* pkSequence = m_pkOwner->GetCurrentSequenceObject();
    if (pkSequence == nullptr) {
        return;
    }
    if (m_pkOwner->IsMoving() && m_pkOwner->IsUsingSkill() && !bForce) {
        OutputDebugStringA("if you use skill, this works is cancel\n");
        return;
    }
    // The returns above leave the queued keys of the earlier call in place. From here on they are
    // gone, even when the new sequence has no text keys.
    ClearQueues();
    const NiTextKeyExtraData* pkKeys = pkSequence->GetTextKeys();
    if (pkKeys == nullptr) {
        return;
    }
    std::uint32_t uiCount = 0;
    const NiTextKey* pkKey = pkKeys->GetKeys(uiCount);
    for (std::uint32_t i = 0; pkKey != nullptr && i < uiCount; i++) {
        std::uint32_t uiQueue = 0;
        std::uint32_t uiNumber = 0;
        if (!ParseEffectKey(pkKey[i].GetText(), uiQueue, uiNumber)) {
            continue;
        }
        if (const std::uint8_t* pucRow = FindEffectRow(uiNumber)) {
            // A multimap keeps several keys of the same time and sorts by time; Update and
            // TakeShootEffect rely on that order when they take the first entry. The row is
            // borrowed, not owned.
            m_kQueues[uiQueue]->emplace(pkKey[i].GetTime(), pucRow);
        }
    }
}

void AniEventPlayer::Restart(float fTime) {
    m_fStartTime = fTime;
    if (m_pkOwner != nullptr) {
        m_pkOwner->ProcessTextKeys();
    }
    // Unforced, so it can be refused while the owner moves and uses a skill; the queues then keep
    // what they held.
    Setup(false);
}

void AniEventPlayer::Update(float fTime) {
    if (m_pkOwner == nullptr) {
        return;
    }
    // As a signed value 0xFFFFFFFF becomes -1, which FollowedSequence treats as no sequence.
    const auto iCurrent =
        static_cast<std::int32_t>(m_pkOwner->GetCurrentSequence(false, nullptr, nullptr));
    if (iCurrent != m_iSequenceId && m_pkOwner->GetActionState() != kActionCancelled) {
        m_iSequenceId = iCurrent;
        // Loops are counted per sequence; FireRecordEvents would otherwise compare the new
        // sequence's loops with the count of the old one.
        m_uiLoopCount = 0;
    }
    NiControllerSequence* pkSequence = FollowedSequence();
    if (pkSequence == nullptr) {
        return;
    }
    if (pkSequence->GetCycleType() != kCycleLoop &&
        pkSequence->GetLastTime() >= pkSequence->GetEndKeyTime()) {
        // The time stays past the end until the animator starts the sequence over.
        pkSequence->SetOffset(-FLT_MAX);
        Restart(fTime);
        // The last time still stands at the end of the finished run. Going on would compare the
        // refilled queue with it and fire its keys all at once.
        return;
    }
    const float fNow = pkSequence->GetLastTime();
    if (pkSequence->GetState() != NiControllerSequence::ANIMATING || fNow > Length(*pkSequence)) {
        return;
    }
    const std::uint8_t ucAlternate = AlternateSwitch();
    // The queue is sorted, so the loop stops at the first key still ahead. With keys at 0.2, 0.5
    // and 0.9 and a last time of 0.6, the first two fire in this call, with 0.4 and 0.1 seconds
    // elapsed.
    while (!m_kEffectKeys.empty() && m_kEffectKeys.begin()->first <= fNow) {
        const float fKeyTime = m_kEffectKeys.begin()->first;
        const std::uint8_t* pucRow = m_kEffectKeys.begin()->second;
        // Time and row are copied out before the erase, because begin() names another entry
        // afterwards. A fired key comes back only when Setup fills the queue again.
        m_kEffectKeys.erase(m_kEffectKeys.begin());
        GetCharEffectHooks().StartActionEffect(pucRow, static_cast<std::uint32_t>(m_iSequenceId),
                                               fNow - fKeyTime, m_pkOwner, ucAlternate);
        GetCharSoundHooks().PlayEffectSoundOnChar(pucRow, m_pkOwner);
    }
}

const std::uint8_t* AniEventPlayer::TakeShootEffect(std::uint32_t uiQueue, bool bRemove) {
    // Looked up with find because operator[] would add a null entry to the map for an unknown
    // queue number.
    const auto kFound = m_kQueues.find(uiQueue);
    if (kFound == m_kQueues.end() || kFound->second == nullptr || kFound->second->empty()) {
        return nullptr;
    }
    KeyQueue& kQueue = *kFound->second;
    const std::uint8_t* pucRow = kQueue.begin()->second;
    if (bRemove) {
        kQueue.erase(kQueue.begin());
    }
    return pucRow;
}

void AniEventPlayer::ClearQueues() {
    m_kEffectKeys.clear();
    m_kMissileKeys.clear();
}

void AniEventPlayer::FireRecordEvents(Char* pkTarget) {
    if (m_pkActor == nullptr) {
        return;
    }
    const bool bTargetCancelled =
        pkTarget != nullptr && pkTarget->GetActionState() == kActionCancelled;
    if (bTargetCancelled) {
        // The target's sequence id is resolved through this player's own animator and action file.
        // It stays in m_iSequenceId after the call, until Update finds the owner on a different
        // sequence.
        m_iSequenceId =
            static_cast<std::int32_t>(pkTarget->GetCurrentSequence(false, nullptr, nullptr));
        m_pkActionRecord =
            m_pkActionFile != nullptr && m_iSequenceId >= 0
                ? m_pkActionFile->FindBySequence(static_cast<std::uint32_t>(m_iSequenceId))
                : nullptr;
    }
    const NiControllerSequence* pkSequence = FollowedSequence();
    // Unlike Update, this accepts a sequence that is still fading in. Returning here leaves
    // m_fCoveredTime alone, so the next window starts where the last one ended.
    if (pkSequence == nullptr || (pkSequence->GetState() != NiControllerSequence::ANIMATING &&
                                  pkSequence->GetState() != NiControllerSequence::TRANSDEST)) {
        return;
    }

    const float fLast = pkSequence->GetLastTime();
    float fNow = fLast;
    if (pkSequence->GetCycleType() == kCycleLoop) {
        const float fDuration = Length(*pkSequence);
        std::uint32_t uiLoops = 0;
        if (fDuration > 0.0f && fLast > 0.0f) {
            // A last time of 5.5 in a loop of 2 seconds gives 2 loops and a time of 1.5 within the
            // loop. The count is capped before the cast, since converting a double beyond the
            // 32-bit range is undefined.
            const double dLoops = std::floor(static_cast<double>(fLast) / fDuration);
            uiLoops = dLoops >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(dLoops);
            fNow = static_cast<float>(static_cast<double>(fLast) - dLoops * fDuration);
        }
        if (uiLoops != m_uiLoopCount) {
            std::memset(m_aucFlags, 0, sizeof(m_aucFlags));
            if (bTargetCancelled && uiLoops != 0) {
                // Puts the start of the window back to 0, so events early in the new loop lie
                // inside it; the old value, from late in the previous loop, would lie beyond them.
                m_fCoveredTime = 0.0f;
                m_uiLoopCount = uiLoops;
            }
        }
    } else if (fLast > pkSequence->GetEndKeyTime()) {
        // No event time lies below 0, so nothing fires past the end, and the covered time falls
        // back to 0, ready for the next run.
        fNow = 0.0f;
    }

    if (m_pkActionRecord != nullptr && m_pkOwner != nullptr) {
        if (ProjectileCarriesEffect0(*m_pkOwner)) {
            // Marking the effect as fired keeps it out of the loop below. It is marked in each
            // call because a new loop may just have cleared the flags.
            m_aucFlags[0] = 1;
        }
        const auto fnDue = [this, fNow](std::uint32_t uiMilliseconds) {
            const float fTime = static_cast<float>(uiMilliseconds) * 0.001f;
            // The window includes its start but not its end. From 0.25 to 0.5 an event at 250 ms
            // fires and one at 500 ms waits for the next call, so adjoining windows neither repeat
            // nor skip a time.
            return fTime >= m_fCoveredTime && fTime < fNow;
        };
        const ActionRecord& kRecord = *m_pkActionRecord;
        for (std::uint32_t i = 0; i < ActionRecord::kEffectCount; i++) {
            if (IsNamed(kRecord.aacEffectName[i]) && m_aucFlags[i] == 0 &&
                fnDue(kRecord.auiEffectTime[i])) {
                StartEffectToward(i, pkTarget);
                m_aucFlags[i] = 1;
            }
        }
        for (std::uint32_t i = 0; i < ActionRecord::kSoundCount; i++) {
            std::uint8_t& rucFired = m_aucFlags[kFirstSoundFlag + i];
            if (IsNamed(kRecord.aacSoundName[i]) && rucFired == 0 &&
                fnDue(kRecord.auiSoundTime[i])) {
                PlaySoundFor(i, pkTarget);
                rucFired = 1;
            }
        }
    }
    // Must follow the loops, because fnDue reads the old value as the start of the window.
    m_fCoveredTime = fNow;
}
