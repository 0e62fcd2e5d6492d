/*
 * Holds a character's attacks until its animation has played them, then shows their damage.
 * PushAction queues an attack, or applies its damage at once when the owner's sequence is of no
 * waiting family; AddHit brings a result to a waiting attack by key, to a projectile, or straight
 * to the target. Update starts the first attack, sets the playback speed so the queue keeps pace,
 * and finishes the attack at its sequence's end. Hit groups form a second list, released from the
 * front by ApplyFirstHitGroup. HP values go to the target as entries are added, while
 * ApplyBattleDamage supplies reaction, number, sound, shake and death.
 */
#include "client/characters/BattleActionQueue.h"

#include <algorithm>

#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharHudHooks.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/CharSoundHooks.h"
#include "client/characters/CharWindowHooks.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/CamOscillator.h"
#include "client/services/DataTableHolders.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/animation/NiKFMFile.h"
#include "platform/system/DebugOutput.h"

namespace {

// The sequence families an attack waits in: idle, move, attack, hit reaction, cast and second
// cast. In any other (death, actions, none) its damage is shown at once.
constexpr std::uint32_t kQueueFamilies[] = {100000, 200000, 300000, 400000, 600000, 700000};
constexpr std::uint32_t kDeathFamily = 500000;

// The camera-shake preset of the player's critical hits ("EffectViewInfo.brn" row id).
constexpr std::uint16_t kCriticalShakePreset = 1;

// "DamageSoundInfo.brn": a row per attacker weapon kind 1-18, a 32-byte sound name per target
// weapon kind 1-11.
constexpr std::uint32_t kSoundAttackerKinds = 18;
constexpr std::uint32_t kSoundTargetKinds = 11;
constexpr std::uint32_t kSoundNameSize = 32;

// "ActiveSkillView.brn": the projectile flag, speed, projectile effect and sound names.
constexpr std::uint32_t kViewProjectileOffset = 91;
constexpr std::uint32_t kViewSpeedOffset = 191;
constexpr std::uint32_t kViewEffectOffset = 195;
constexpr std::uint32_t kViewSoundOffset = 227;

// "ActiveSkill.brn": non-zero for a skill whose hits are released in parts.
constexpr std::uint32_t kSkillHeldReleaseOffset = 665;

bool IsQueueFamily(std::uint32_t uiFamily) {
    return std::find(std::begin(kQueueFamilies), std::end(kQueueFamilies), uiFamily) !=
           std::end(kQueueFamilies);
}

// AddBattleDamage asks this for placeholder entries only; other entries pass their sequence on
// whatever its value.
bool IsRealHPSeq(std::uint32_t uiSeq) {
    return uiSeq != BattleDamage::kNoHPSeq && uiSeq != BattleDamage::kNoHPSeqPlaceholder;
}

// IsRealEntry
//   An entry that shows something: a number, or an HP sequence other than the placeholder's.
bool IsRealEntry(const BattleDamage& kEntry) {
    // Decides where ApplyBattleDamages stops when it releases a list in parts.
    return kEntry.m_bShowNumber != 0 || kEntry.m_uiHPSeq != BattleDamage::kNoHPSeqPlaceholder;
}

bool IsMainChar(const Char* pkChar) {
    return pkChar != nullptr && (pkChar->m_bIsMainChar != 0 || pkChar == g_PKMAINCHAR);
}

const std::uint8_t* FindSkillView(std::uint16_t usSkillId) {
    const ActiveSkillViewHolder* pkHolder = ActiveSkillViewHolder::Instance();
    return pkHolder != nullptr ? pkHolder->FindById(usSkillId) : nullptr;
}

// DamageSoundName
//   The hit sound of an attacker's weapon kind on a target's weapon kind; empty for kinds out
//   of the table's range, a missing row and "-".
std::string DamageSoundName(std::uint32_t uiAttackerKind, std::uint32_t uiTargetKind) {
    if (uiAttackerKind < 1 || uiAttackerKind > kSoundAttackerKinds || uiTargetKind < 1 ||
        uiTargetKind > kSoundTargetKinds) {
        return {};
    }
    const DamageSoundInfoHolder* pkHolder = DamageSoundInfoHolder::Instance();
    if (pkHolder == nullptr) {
        return {};
    }
    // Kinds count from 1, records and columns from 0: attacker kind 3 on target kind 2 reads
    // record 2 at offset 32. The range test above keeps both subtractions from wrapping below
    // zero.
    const std::uint8_t* pucRow = pkHolder->GetTable().GetRecord(uiAttackerKind - 1);
    std::string kName = RowName(pucRow, (uiTargetKind - 1) * kSoundNameSize);
    return kName == "-" ? std::string() : kName;
}

} // namespace

BattleActionQueue::~BattleActionQueue() = default;

// Damage lists ------------------------------------------------------------------------------

void BattleActionQueue::AddBattleDamage(BattleDamageList& rkList, std::uint32_t uiFlags,
                                        std::uint16_t usTarget, std::uint32_t uiHPSeq,
                                        std::uint32_t uiHP, std::uint8_t ucShow,
                                        std::uint32_t /*uiMode*/, std::uint16_t usExtra) {
    // Overwrites the last entry when the hit is for the same target and has no extra value, so two
    // such hits in a row leave the later one alone. Just the last entry is compared: hits on
    // targets A, B and A make three entries.
    if (!rkList.empty() && usExtra == BattleDamage::kNoExtra &&
        rkList.back()->m_usTarget == usTarget) {
        BattleDamage& rkLast = *rkList.back();
        rkLast.m_bShowNumber = ucShow;
        rkLast.m_uiFlags = uiFlags;
        rkLast.m_usTarget = usTarget;
        rkLast.m_uiHP = uiHP;
        rkLast.m_uiHPSeq = uiHPSeq;
    } else {
        auto spEntry = std::make_unique<BattleDamage>();
        spEntry->m_bShowNumber = ucShow;
        spEntry->m_uiFlags = uiFlags;
        spEntry->m_usTarget = usTarget;
        spEntry->m_uiHP = uiHP;
        spEntry->m_uiHPSeq = uiHPSeq;
        spEntry->m_usExtra = usExtra;
        rkList.push_back(std::move(spEntry));
    }

    // The HP goes to the target now, not when the entry is shown. If the target cannot be found
    // the entry stays in the list, and ApplyBattleDamage looks the handle up again.
    Char* pkTarget = CharManager::GetInstance().FindByHandle(usTarget);
    if (pkTarget == nullptr) {
        return;
    }
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->m_usSelectedHandle == usTarget) {
        pkTarget->ApplyGauge4Update(uiHPSeq, uiHP);
    }
    // One update per entry: repeating it with the same sequence would count as stale updates
    // and let an old value through early.
    bool bUpdate = (uiFlags & BattleDamage::kPlaceholder) == 0;
    // A placeholder normally leaves the HP alone; one with a real sequence still updates it when
    // either of the two guild conditions holds.
    if (!bUpdate && IsRealHPSeq(uiHPSeq)) {
        CharSocialHooks& kSocial = GetCharSocialHooks();
        bUpdate = kSocial.HasGuildRelationKind2() || kSocial.IsGuildState2();
    }
    if (bUpdate) {
        pkTarget->ApplyHPUpdate(uiHPSeq, uiHP);
    }
}

void BattleActionQueue::ApplyBattleDamage(const BattleDamage& kEntry, Char* pkAttacker) {
    if (pkAttacker == nullptr) {
        return;
    }
    Char* pkTarget = CharManager::GetInstance().FindByHandle(kEntry.m_usTarget);
    if (pkTarget == nullptr) {
        return;
    }
    const std::uint32_t uiFlags = kEntry.m_uiFlags;
    const bool bKills = (uiFlags & BattleDamage::kKills) != 0;
    // Read once before TryActDamage, which may change the target's sequence, so the reaction and
    // the number below are judged by the same state.
    const bool bDying = pkTarget->IsInSequenceFamily(kDeathFamily) != 0;

    if (pkTarget->GetHP() == pkTarget->GetMaxHP()) {
        pkTarget->SetPrevHP(pkTarget->GetHP());
    }
    if ((uiFlags & BattleDamage::kNoReactionMask) == 0 && !bDying) {
        pkTarget->TryActDamage(uiFlags, 0);
    }
    // A killing hit still shows its number on a target already in its death sequence; other hits
    // on such a target show none.
    const bool bNumberAllowed = bKills || !bDying;
    const bool bNumberShown =
        (uiFlags & BattleDamage::kNoDeath) == 0 || (uiFlags & BattleDamage::kNumberAnyway) != 0;
    if (kEntry.m_bShowNumber != 0 && bNumberAllowed && bNumberShown) {
        // Passes on just the flag bits the chosen mask allows, so the HUD does not receive the
        // entry's other flags.
        const std::uint32_t uiMask = (uiFlags & BattleDamage::kPlainNumber) != 0
                                         ? BattleDamage::kPlainNumberMask
                                         : BattleDamage::kNumberMask;
        GetCharHudHooks().ShowDamageNumber(kEntry.m_usTarget, uiFlags & uiMask);
    }
    if ((uiFlags & (BattleDamage::kPlainNumber | BattleDamage::kNoSound)) == 0 &&
        (uiFlags & BattleDamage::kNoSoundMask) == 0) {
        const std::string kSound =
            DamageSoundName(pkAttacker->GetAttackerWeaponKind(), pkTarget->GetWeaponKind());
        if (!kSound.empty()) {
            NiPoint3 kChest;
            pkTarget->GetChestPoint(kChest);
            GetCharSoundHooks().PlayWavAt(kSound.c_str(), kChest);
        }
    }
    if ((uiFlags & BattleDamage::kPlayerCritical) != 0 && IsMainChar(pkAttacker) &&
        GetCharWindowHooks().IsCamShakeOn()) {
        const std::uint8_t* pucPreset = FindEffectViewInfo(kCriticalShakePreset);
        // A missing preset row skips the shake alone; the death below must still be handled.
        if (pucPreset != nullptr) {
            GetCharWorldHooks().ShakeCamera(pucPreset);
        }
    }
    // Comes last, after the reaction, number and sound have used the target as it was. The state
    // test keeps a second killing entry from calling Die on a target already in the dead state.
    if (bKills && pkTarget->GetState() != Char::kStateDead &&
        (uiFlags & BattleDamage::kNoDeath) == 0) {
        pkTarget->Die();
    }
}

bool BattleActionQueue::ApplyBattleDamages(BattleDamageList& rkList, Char* pkAttacker, bool bAll) {
    while (!rkList.empty()) {
        // Taken out of the list before it is applied, so code reached from ApplyBattleDamage
        // cannot meet the entry again here. The local pointer keeps it alive for the IsRealEntry
        // test.
        std::unique_ptr<BattleDamage> spEntry = std::move(rkList.front());
        rkList.pop_front();
        ApplyBattleDamage(*spEntry, pkAttacker);
        // A part ends with the first entry that shows something. For a placeholder followed by two
        // numbers, one call without bAll applies the placeholder and the first number and leaves
        // the second for the next call.
        if (!bAll && IsRealEntry(*spEntry)) {
            return true;
        }
    }
    // With bAll this is true even for an empty list; without it, false means the list ran out
    // before anything was shown.
    return bAll;
}

void BattleActionQueue::CopyBattleDamages(BattleDamageList& rkList,
                                          const BattleDamageList& kSource) {
    for (const std::unique_ptr<BattleDamage>& spEntry : kSource) {
        // The lists own their entries, so each is cloned; applying or changing the copy leaves the
        // source untouched. Entries already in rkList stay in front.
        rkList.push_back(std::make_unique<BattleDamage>(*spEntry));
    }
}

// Queue operations --------------------------------------------------------------------------

void BattleActionQueue::PushAction(std::unique_ptr<BattleAction> spAction) {
    if (spAction == nullptr) {
        return;
    }
    Char* pkOwner = GetOwnerChar();
    // Starts outside the queue families, so a missing owner takes the immediate branch below. That
    // is why pkOwner is used without a null test after it.
    std::uint32_t uiFamily = 0xFFFFFFFFu;
    if (pkOwner != nullptr) {
        pkOwner->GetCurrentSequence(false, &uiFamily, nullptr);
    }
    if (!IsQueueFamily(uiFamily)) {
        // Applied while the action is still owned here; it is destroyed on return. Without an
        // owner the entries are removed and nothing is shown.
        ApplyBattleDamages(spAction->m_kDamage, pkOwner, true);
        return;
    }
    m_bQueueActive = 1;
    if (pkOwner->IsMobActive()) {
        spAction->m_bFinishNow = 1;
    }
    if (!spAction->m_kDamage.empty()) {
        const BattleDamage& kFirst = *spAction->m_kDamage.front();
        // The first entry speaks for the whole action, both for the target and for the kill flag.
        // Each push with damage replaces the queue's target, so it belongs to the newest such
        // action.
        m_usQueueTarget = kFirst.m_usTarget;
        if ((kFirst.m_uiFlags & BattleDamage::kKills) != 0) {
            spAction->m_bFinishNow = 1;
        }
    }
    if (m_kActions.empty()) {
        // Drops the time left by an earlier attack, so Update does not measure the coming swing
        // against it.
        m_fLastSeqTime = kEmptiedSeqTime;
    }
    // Tested before the push and strictly greater, so pushing can bring the list to kMaxWaiting +
    // 1 actions. The oldest action still without a result then makes room.
    if (m_kActions.size() > kMaxWaiting) {
        auto kIt = std::find_if(m_kActions.begin(), m_kActions.end(),
                                [](const std::unique_ptr<BattleAction>& spWaiting) {
                                    return spWaiting->m_bDamageArrived == 0;
                                });
        // When all waiting actions already have their results, they are kept and the new one is
        // dropped. It still counts as finished.
        if (kIt == m_kActions.end()) {
            m_uiFinishedCount++;
            return;
        }
        m_kActions.erase(kIt);
        m_uiFinishedCount++;
    }
    // Numbered only once the action is certain to be queued, so dropped actions use up no serial.
    spAction->m_iSerial = static_cast<std::int32_t>(m_uiNextSerial++);
    m_kActions.push_back(std::move(spAction));
}

BattleAction* BattleActionQueue::FirstUnkeyedAction() {
    for (const std::unique_ptr<BattleAction>& spAction : m_kActions) {
        if (spAction->m_usKey == BattleAction::kNoKey) {
            return spAction.get();
        }
    }
    return nullptr;
}

BattleDamageList* BattleActionQueue::FindActionDamage(std::uint16_t usKey) {
    for (const std::unique_ptr<BattleAction>& spAction : m_kActions) {
        if (spAction->m_usKey == usKey) {
            // Points into an action owned by m_kActions, so it is valid only until that action is
            // finished, dropped or cleared.
            return &spAction->m_kDamage;
        }
    }
    return nullptr;
}

void BattleActionQueue::AddHit(std::uint16_t usKey, std::uint16_t usExtra, std::uint32_t uiFlags,
                               std::uint16_t usTarget, std::uint32_t uiHPSeq, std::uint32_t uiHP,
                               std::uint8_t ucShow) {
    Char* pkOwner = GetOwnerChar();
    if (pkOwner == nullptr) {
        return;
    }
    const bool bRanged = pkOwner->HasRangedAttack();
    BattleDamage kHit;
    kHit.m_bShowNumber = ucShow;
    kHit.m_uiFlags = uiFlags;
    kHit.m_usTarget = usTarget;
    kHit.m_uiHP = uiHP;
    kHit.m_uiHPSeq = uiHPSeq;
    kHit.m_usExtra = usExtra;

    // An attack started here learns its key from its first result.
    if (BattleAction* pkUnkeyed = FirstUnkeyedAction()) {
        // Unkeyed actions are served oldest first and before any key comparison. From now on
        // FindActionDamage and the loop below can find this action by key, and the arrived flag
        // lets Update finish it.
        pkUnkeyed->m_usKey = usKey;
        pkUnkeyed->m_bDamageArrived = 1;
        return;
    }

    BattleAction* pkAction = nullptr;
    for (const std::unique_ptr<BattleAction>& spAction : m_kActions) {
        if (spAction->m_usKey == usKey) {
            pkAction = spAction.get();
            break;
        }
    }
    CharEffectHooks& kProjectiles = GetCharEffectHooks();
    if (pkAction != nullptr) {
        pkAction->m_bDamageArrived = 1;
        // Without a ranged attack the hit waits in the action's list and is shown by
        // FinishHeadAction when the swing ends.
        if (!bRanged) {
            AddBattleDamage(pkAction->m_kDamage, uiFlags, usTarget, uiHPSeq, uiHP, ucShow, 0,
                            usExtra);
            return;
        }
        // A projectile already under way takes the hit and shows it later. If none accepts it, the
        // hit goes into the action's own list: first into an entry still marked as a free slot, in
        // list order.
        if (kProjectiles.GiveProjectileDamage(usKey, pkOwner->GetHandle(), kHit)) {
            return;
        }
        for (const std::unique_ptr<BattleDamage>& spEntry : pkAction->m_kDamage) {
            if (spEntry->m_usFreeSlot == BattleDamage::kFreeSlot) {
                *spEntry = kHit;
                return;
            }
        }
        // Passes kNoExtra instead of usExtra, so this hit may overwrite the last entry if that has
        // the same target; the branch without a ranged attack keeps the extra value.
        AddBattleDamage(pkAction->m_kDamage, uiFlags, usTarget, uiHPSeq, uiHP, ucShow, 0,
                        BattleDamage::kNoExtra);
        return;
    }

    if (bRanged && kProjectiles.GiveProjectileDamage(usKey, pkOwner->GetHandle(), kHit)) {
        return;
    }
    // No waiting action has this key, so the hit is shown now. It still passes through a one-entry
    // list because AddBattleDamage is what updates the target's HP.
    BattleDamageList kOne;
    AddBattleDamage(kOne, uiFlags, usTarget, uiHPSeq, uiHP, ucShow, 0, usExtra);
    ApplyBattleDamages(kOne, pkOwner, false);
}

void BattleActionQueue::AddHitGroup(std::unique_ptr<BattleHitGroup> spGroup) {
    if (spGroup == nullptr) {
        return;
    }
    m_kHitGroups.push_back(std::move(spGroup));
    // There is no test of the owner's sequence family as in PushAction; a group waits whatever the
    // owner is playing.
    m_bQueueActive = 1;
}

BattleDamageList* BattleActionQueue::FindHitGroupDamage(std::uint16_t usKey) {
    for (const std::unique_ptr<BattleHitGroup>& spGroup : m_kHitGroups) {
        if (spGroup->m_usKey == usKey) {
            return &spGroup->m_kDamage;
        }
    }
    return nullptr;
}

bool BattleActionQueue::ApplyFirstHitGroup(Char* pkOwner, bool bAll) {
    if (pkOwner == nullptr || m_kHitGroups.empty()) {
        return false;
    }
    // Refers to the group inside the list, so the group may be removed only after its last use at
    // the end.
    BattleHitGroup& rkGroup = *m_kHitGroups.front();
    bool bResult = true;
    if (!rkGroup.m_kDamage.empty()) {
        const std::uint8_t* pucView = FindSkillView(rkGroup.m_usSkillId);
        // A flag other than 1, or the fallback 0, means no projectile: the damage is shown
        // directly, all of it or one part as bAll asks.
        if (RowU32Or(pucView, kViewProjectileOffset, 0) != 1) {
            bResult = ApplyBattleDamages(rkGroup.m_kDamage, pkOwner, bAll);
        } else {
            // The first entry's target guides the single projectile, which is handed the group's
            // whole list whatever bAll says.
            Char* pkTarget =
                CharManager::GetInstance().FindByHandle(rkGroup.m_kDamage.front()->m_usTarget);
            const std::string kEffect = RowName(pucView, kViewEffectOffset);
            const float fSpeed = static_cast<float>(RowU32Or(pucView, kViewSpeedOffset, 0));
            // Without a projectile to carry it the damage is shown at once rather than lost.
            if (!GetCharEffectHooks().LaunchSkillProjectile(kEffect.c_str(), pucView, pkOwner,
                                                            pkTarget, fSpeed, rkGroup.m_usKey,
                                                            rkGroup.m_kDamage)) {
                ApplyBattleDamages(rkGroup.m_kDamage, pkOwner, true);
            }
            // Played whether or not a projectile could be launched.
            const std::string kSound = RowName(pucView, kViewSoundOffset);
            if (!kSound.empty() && kSound != "-") {
                NiPoint3 kHand;
                pkOwner->GetRightHandPoint(kHand);
                GetCharSoundHooks().PlayWavAt(kSound.c_str(), kHand);
            }
        }
    }
    // After a partial release the group stays in front, so the next call goes on with its
    // remaining entries.
    if (bAll) {
        m_kHitGroups.pop_front();
    }
    return bResult;
}

void BattleActionQueue::DrainActions(bool bAll) {
    while (!m_kActions.empty()) {
        // Removed from the queue before LaunchProjectile runs, so the loop gets shorter on each
        // pass whatever that call does.
        std::unique_ptr<BattleAction> spAction = std::move(m_kActions.front());
        m_kActions.pop_front();
        m_uiFinishedCount++;
        // An action still without its result is dropped here with nothing launched, yet it counts
        // as finished like the rest.
        if (spAction->m_bDamageArrived != 0) {
            LaunchProjectile(spAction.get(), bAll);
        }
    }
}

void BattleActionQueue::Flush() {
    Char* pkOwner = GetOwnerChar();
    if (pkOwner == nullptr) {
        return;
    }
    DrainActions(true);
    bool bAll = true;
    const std::uint16_t* pusSkill = pkOwner->m_kActionSlot[0].m_pusSkillRow;
    if (pusSkill != nullptr) {
        std::uint16_t usHeld = 0;
        // A skill with a non-zero value here shows its hits in parts, so this flush releases one
        // part and leaves the group in the list.
        if (RowU16(GetActiveSkillInfo(*pusSkill), kSkillHeldReleaseOffset, usHeld) && usHeld != 0) {
            bAll = false;
        }
    }
    ApplyFirstHitGroup(pkOwner, bAll);
    // Update returns before it sets a speed when no attack waits, so a raised speed would stay in
    // force if it were not put back here.
    SetAnimSpeed(1.0f);
    m_bAwaitingHit = 0;
}

void BattleActionQueue::ClearActions() {
    // The waiting damage is discarded unseen and m_uiFinishedCount does not move, unlike in
    // DrainActions. HP already passed on by AddBattleDamage stands.
    m_kActions.DeleteAll();
    m_bQueueActive = 0;
    SetAnimSpeed(1.0f);
    m_bAwaitingHit = 0;
}

void BattleActionQueue::ClearHitGroups() {
    // Drops the groups without showing them; the attacks in m_kActions remain.
    m_kHitGroups.DeleteAll();
    m_bQueueActive = 0;
    SetAnimSpeed(1.0f);
    m_bAwaitingHit = 0;
}

bool BattleActionQueue::ConvertToKillingHit(std::uint16_t usHandle) {
    // The newest entry on the target that kills or can be made to kill.
    constexpr std::uint32_t kConvertible = BattleDamage::kKills | BattleDamage::kAmountMask |
                                           BattleDamage::kPlayerCritical | BattleDamage::kNoSound;
    BattleDamage* pkEntry = nullptr;
    auto FindIn = [&](const BattleDamageList& kList) {
        // Walks backwards so the newest matching entry is found first.
        for (auto kIt = kList.rbegin(); kIt != kList.rend(); ++kIt) {
            if ((*kIt)->m_usTarget == usHandle && ((*kIt)->m_uiFlags & kConvertible) != 0) {
                pkEntry = kIt->get();
                return true;
            }
        }
        return false;
    };
    bool bFound = false;
    // Attacks are searched before hit groups, so a matching attack entry is chosen even when a hit
    // group is newer.
    for (auto kIt = m_kActions.rbegin(); kIt != m_kActions.rend() && !bFound; ++kIt) {
        bFound = FindIn((*kIt)->m_kDamage);
    }
    for (auto kIt = m_kHitGroups.rbegin(); kIt != m_kHitGroups.rend() && !bFound; ++kIt) {
        bFound = FindIn((*kIt)->m_kDamage);
    }
    // True means that no waiting entry can carry the death. False means one already kills or has
    // just been made to, so the death will come with that hit.
    if (pkEntry == nullptr) {
        return true;
    }
    if ((pkEntry->m_uiFlags & BattleDamage::kKills) != 0) {
        return false;
    }
    pkEntry->m_uiFlags |= BattleDamage::kKills;
    pkEntry->m_uiHP = 0;
    if (Char* pkTarget = CharManager::GetInstance().FindByHandle(usHandle)) {
        // Update reads this flag on the queue's target as already killed and lets the newest
        // action finish without waiting for more.
        pkTarget->m_bTransparent = 1;
    }
    return false;
}

void BattleActionQueue::StartHeadAction(float fNow) {
    NiKFMAnimator* pkActor = GetActorManager();
    Char* pkOwner = GetOwnerChar();
    if (pkActor == nullptr || pkOwner == nullptr || m_kActions.empty()) {
        return;
    }
    BattleAction& rkHead = *m_kActions.front();
    // Makes repeated calls harmless: Update calls this on each pass, and a started head is left
    // alone until Update clears the flag.
    if (rkHead.m_bStarted != 0) {
        return;
    }
    pkOwner->ApplyDeferredWeapon();
    if (rkHead.m_kDamage.empty()) {
        if (pkOwner->HasRangedAttack()) {
            // A ranged attack with no damage entries is dropped. The pop destroys rkHead, so the
            // method must return at once, and Update has to test again for an empty queue.
            m_kActions.pop_front();
            return;
        }
    } else {
        pkOwner->SetTargetAndAttack(rkHead.m_kDamage.front()->m_usTarget, rkHead.m_ucAttackPose);
    }

    if (const NiControllerSequence* pkSequence = pkOwner->GetCurrentSequenceObject()) {
        float fLength = pkSequence->GetEndKeyTime();
        const std::uint32_t uiCurrent = pkActor->GetCurCode();
        const NiKFMFile* pkFile = pkActor->GetKFMFile();
        // When the sequence is its own transition target, the blend from the attack into itself
        // takes time too, so its duration is added to the length to be played.
        if (pkFile != nullptr && uiCurrent != NiKFMAnimator::NO_CODE &&
            uiCurrent == pkActor->GetTargetCode()) {
            const NiKFMFile::Transition* pkTransition = pkFile->GetTransition(uiCurrent, uiCurrent);
            if (pkTransition != nullptr && pkTransition->GetDuration() > 0.0f) {
                fLength += pkTransition->GetDuration();
            }
        }
        // With a duration of 1.0 and 0.4 seconds gone, 0.6 remain; a length of 1.2 then asks for
        // speed 2, within the limits. The lower bound keeps a late attack from dividing by zero or
        // a negative time.
        const float fRemaining =
            std::max(rkHead.m_fDuration - (fNow - rkHead.m_fStartTime), kMinRemaining);
        const float fSpeed = std::clamp(fLength / fRemaining, kMinSpeed, kMaxSpeed);
        // Speed and target are set alike, so a starting attack has its pace at once instead of
        // easing towards it.
        m_fQueueSpeed = fSpeed;
        m_fQueueTargetSpeed = fSpeed;
    }
    rkHead.m_bStarted = 1;
    // Read after the attack was issued; Update compares it with the owner's sequence to notice
    // that something else has taken over.
    m_uiStartedSequence = pkOwner->GetCurrentSequence(false, nullptr, nullptr);
}

void BattleActionQueue::FinishHeadAction(Char* pkOwner, float fSeqTime) {
    // Makes Update wait for the sequence time to fall below fSeqTime before it treats the next
    // swing as running. The queue must not be empty here.
    m_bSeqRestarted = 0;
    m_fLastSeqTime = fSeqTime;
    // The action leaves the queue before its damage is applied, so a call back into the queue from
    // there sees the next action in front. The finished count is left to the caller.
    std::unique_ptr<BattleAction> spAction = std::move(m_kActions.front());
    m_kActions.pop_front();
    ApplyBattleDamages(spAction->m_kDamage, pkOwner, true);
}

void BattleActionQueue::Update(float fNow) {
    // Set again further down only for a single attack whose hit has not come, so every early
    // return leaves it at 0.
    m_bAwaitingHit = 0;
    if (m_kActions.empty()) {
        return;
    }
    Char* pkOwner = GetOwnerChar();
    if (GetActorManager() == nullptr || pkOwner == nullptr || pkOwner->IsUsingSkill()) {
        return;
    }

    // An attack on a target that is gone or killed need not wait for its partners. A target
    // whose death waits for a hit of this queue (its dying flag) counts as killed: that hit
    // must play for the death to show.
    const Char* pkTarget = m_usQueueTarget == kNoTarget
                               ? nullptr
                               : CharManager::GetInstance().FindByHandle(m_usQueueTarget);
    if (pkTarget == nullptr || !pkTarget->IsAlive() || pkTarget->m_bTransparent != 0) {
        // The queue's target comes from the newest action with damage, hence the last action is
        // marked. With the target cleared, later calls mark the last action again until a push
        // names a new target.
        m_kActions.back()->m_bFinishNow = 1;
        m_usQueueTarget = kNoTarget;
    }

    const NiControllerSequence* pkSequence = pkOwner->GetCurrentSequenceObject();
    if (pkSequence == nullptr) {
        return;
    }
    StartHeadAction(fNow);
    if (m_kActions.empty()) {
        return;
    }
    // The head may have started a new sequence.
    pkSequence = pkOwner->GetCurrentSequenceObject();
    if (pkSequence == nullptr) {
        return;
    }

    const float fSeqTime = pkSequence->GetLastTime();
    const float fEnd = pkSequence->GetEndKeyTime();
    const bool bPlaying = pkSequence->GetState() == NiControllerSequence::ANIMATING;
    const bool bRanged = pkOwner->HasRangedAttack();
    // Valid until the head is popped; the branches below that pop it must not use this pointer
    // afterwards.
    BattleAction* pkHead = m_kActions.front().get();

    if (m_bSeqRestarted == 0) {
        // The previous swing's time is left behind once the new swing has begun.
        if (fSeqTime < m_fLastSeqTime) {
            m_bSeqRestarted = 1;
        }
        // Normal speed holds until the new swing is seen, which also replaces a speed
        // StartHeadAction has just set. If the last swing ended at 1.2, a time of 1.2 still
        // belongs to it and 0.1 to the new one.
        m_fQueueTargetSpeed = 1.0f;
        m_fQueueSpeed = 1.0f;
    } else if (!bPlaying) {
        m_fQueueTargetSpeed = 1.0f;
        m_fQueueSpeed = 1.0f;
    } else if (pkOwner->GetCurrentSequence(false, nullptr, nullptr) != m_uiStartedSequence) {
        // Another sequence has replaced the attack. Clearing the flag makes StartHeadAction issue
        // it again and remember the new sequence.
        pkHead->m_bStarted = 0;
        StartHeadAction(fNow);
    } else if (m_kActions.size() >= 2) {
        // With another attack waiting, a head still without its result is not worth holding the
        // queue for. Ranged attacks are exempt and play to their end.
        if (!bRanged && pkHead->m_bDamageArrived == 0) {
            OutputDebugStringA("BattleActionQueue: an attack without its hit is discarded\n");
            m_kActions.pop_front();
            m_uiFinishedCount++;
            StartHeadAction(fNow);
        } else if (fSeqTime >= fEnd) {
            // Hands over the current time, so the next attack counts as begun only when the
            // sequence time drops below it.
            FinishHeadAction(pkOwner, fSeqTime);
            m_uiFinishedCount++;
            StartHeadAction(fNow);
        } else {
            // The attack plays on, but faster, because others are waiting behind it.
            m_fQueueTargetSpeed = kCatchUpSpeed;
        }
    } else {
        float fLeft = fEnd - fSeqTime;
        bool bFinished = false;
        if (!bRanged && pkHead->m_bDamageArrived == 0) {
            m_bAwaitingHit = 1;
        } else if (fLeft < 0.0f) {
            if (pkHead->m_bFinishNow != 0) {
                // The queue is now empty, so the time is reset as PushAction does for the first
                // attack, instead of keeping this swing's end.
                FinishHeadAction(pkOwner, kEmptiedSeqTime);
                m_fQueueTargetSpeed = 1.0f;
                m_fQueueSpeed = 1.0f;
                bFinished = true;
                if (IsMainChar(pkOwner)) {
                    OutputDebugStringA("last sequence -applicate\n");
                }
            } else {
                m_uiFinishedCount++;
                fLeft = 0.0f;
            }
        }
        // Skipped after a finish, because pkHead has been destroyed by then.
        if (!bFinished) {
            const float fRemaining =
                std::max(pkHead->m_fDuration - (fNow - pkHead->m_fStartTime), kMinRemaining);
            // Spreads the rest of the sequence over the attack's remaining time: 0.3 seconds of
            // animation with 0.6 seconds to go gives 0.5.
            m_fQueueTargetSpeed = std::max(fLeft, 0.0f) / fRemaining;
        }
    }

    // Eases upwards by a fraction of the gap in each call. A lower target does not slow the
    // animation here; the speed drops only where m_fQueueSpeed is assigned directly.
    if (m_fQueueTargetSpeed > m_fQueueSpeed) {
        m_fQueueSpeed += (m_fQueueTargetSpeed - m_fQueueSpeed) * kSpeedStep;
    }
    SetAnimSpeed(m_fQueueSpeed);
}
