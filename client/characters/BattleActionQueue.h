#pragma once

// The queue of a character's pending battle actions: the attacks and skill hits the server has
// decided, whose damage is shown when the attacker's animation swings. The network handlers
// queue an attacker's attacks with the damage each carries; the queue starts each attack's
// animation, stretches or speeds it up so that it ends when the server says the attack ends,
// and applies the damage (HP, number, hit reaction, hit sound, death) when the swing has
// played out. Ranged attacks hand their damage to the projectile, which applies it on impact.
// The character is the queue's owner and answers its six abstract operations.

#include <cstdint>
#include <list>
#include <memory>

#include "client/services/OwningPointerList.h"

class Char;
class NiKFMAnimator;

// One damage result for one target.
struct BattleDamage {
    // Flag bits of m_uiFlags that the queue reads; the other bits describe the hit for the
    // damage-number display.
    static constexpr std::uint32_t kAmountMask = 0x0000FFFFu;
    // The target dies (unless dead already or kNoDeath is set); the number shows on a dying
    // target too.
    static constexpr std::uint32_t kKills = 0x80000000u;
    // A critical hit of the player's character: the world camera shakes.
    static constexpr std::uint32_t kPlayerCritical = 0x40000000u;
    // Written when an attack is queued: no HP update is made from it.
    static constexpr std::uint32_t kPlaceholder = 0x20000000u;
    // The number shows with kPlainNumberMask, no hit sound.
    static constexpr std::uint32_t kPlainNumber = 0x10000000u;
    // No number (unless a bit of kNumberAnyway is set), no death.
    static constexpr std::uint32_t kNoDeath = 0x04000000u;
    static constexpr std::uint32_t kNoSound = 0x00800000u;
    // Any of these bits: no hit reaction, no hit sound, the number after all.
    static constexpr std::uint32_t kNoReactionMask = 0x34000000u;
    static constexpr std::uint32_t kNoSoundMask = 0x24000000u;
    static constexpr std::uint32_t kNumberAnyway = 0x21000000u;
    // The flags the number is shown with.
    static constexpr std::uint32_t kNumberMask = 0x77D0FFFFu;
    static constexpr std::uint32_t kPlainNumberMask = 0x1000FFFFu;
    // The two HP sequences that are none; kNoHPSeqPlaceholder marks a placeholder entry.
    static constexpr std::uint32_t kNoHPSeq = 0xFFFF0000u;
    static constexpr std::uint32_t kNoHPSeqPlaceholder = 0xFFFE0000u;
    // m_usFreeSlot of a record a projectile keeps free for a later result.
    static constexpr std::uint16_t kFreeSlot = 0xFFFF;
    // m_usExtra when the message gives none.
    static constexpr std::uint16_t kNoExtra = 0xFFFF;

    std::uint8_t m_bShowNumber = 0;
    // Low 16 bits the damage amount, the flag bits above.
    std::uint32_t m_uiFlags = 0;
    std::uint16_t m_usTarget = 0xFFFF;
    // The target's HP after the hit and its update sequence.
    std::uint32_t m_uiHP = 0;
    std::uint32_t m_uiHPSeq = kNoHPSeq;
    std::uint16_t m_usFreeSlot = 0;
    std::uint16_t m_usExtra = kNoExtra;
};

using BattleDamageList = OwningPointerList<BattleDamage>;

// One pending attack.
struct BattleAction {
    // The key of an attack the player started here, before the server names it.
    static constexpr std::uint16_t kNoKey = 0xFFFF;

    // Handed to the attack sequence choice (1 for the archer class line).
    std::uint8_t m_ucAttackPose = 0;
    // Frame time it was queued and the server's duration, in seconds.
    float m_fStartTime = 0.0f;
    float m_fDuration = 0.0f;
    std::uint8_t m_bStarted = 0;
    // Finish as soon as the animation has played out, even as the only pending attack.
    std::uint8_t m_bFinishNow = 0;
    BattleDamageList m_kDamage;
    std::int32_t m_iSerial = -1;
    // The server's hit result for this attack arrived.
    std::uint8_t m_bDamageArrived = 0;
    std::uint16_t m_usKey = kNoKey;
};

// One pending skill hit.
struct BattleHitGroup {
    std::uint16_t m_usSkillId = 0xFFFF;
    BattleDamageList m_kDamage;
    // The key by which later hit results find the group.
    std::uint16_t m_usKey = 0xFFFF;
};

class BattleActionQueue {
public:
    // The most actions kept waiting before a new one makes room.
    static constexpr std::size_t kMaxWaiting = 4;
    // The clamp of the animation speed a started attack gets, and the least remaining time.
    static constexpr float kMinSpeed = 0.1f;
    static constexpr float kMaxSpeed = 3.0f;
    static constexpr float kMinRemaining = 0.1f;
    // The speed the head attack is driven at while others wait behind it.
    static constexpr float kCatchUpSpeed = 5.0f;
    // The share of the gap to the target speed closed per frame.
    static constexpr float kSpeedStep = 0.1f;
    // m_fLastSeqTime at construction and after a queue-emptying finish.
    static constexpr float kInitialSeqTime = 100.0f;
    static constexpr float kEmptiedSeqTime = 1000.0f;
    // m_usQueueTarget without a target.
    static constexpr std::uint16_t kNoTarget = 0xFFFF;

    BattleActionQueue() = default;

    // ~BattleActionQueue
    //   Deletes the pending actions and hit groups with their damage, applying nothing.
    virtual ~BattleActionQueue();

    BattleActionQueue(const BattleActionQueue&) = delete;
    BattleActionQueue& operator=(const BattleActionQueue&) = delete;

    // The owner's operations, in the queue's order.
    virtual NiKFMAnimator* GetActorManager() = 0;
    virtual Char* GetOwnerChar() = 0;
    virtual void SetAnimSpeed(float fFactor) = 0;
    virtual void SetSequenceTime(float fTime) = 0;
    virtual bool CanApplyHit() = 0;
    // LaunchProjectile
    //   Fires the projectile of a ranged action whose damage has arrived, or applies the
    //   damage at once.
    virtual bool LaunchProjectile(BattleAction* pkAction, bool bApplyNow) = 0;

    // Damage lists --------------------------------------------------------------------------

    // AddBattleDamage
    //   With extra 65535 and a last entry on the same target, that entry takes the values;
    //   otherwise a new entry is appended. The target (when it exists) takes the HP at once:
    //   its gauge 4 when it is the player's selection, and one sequence-numbered HP update,
    //   made unless the entry is a placeholder, or for a placeholder with a real sequence when
    //   the player's guild data reports a relation of kind 2 or a state 2. The mode has no
    //   effect.
    static void AddBattleDamage(BattleDamageList& rkList, std::uint32_t uiFlags,
                                std::uint16_t usTarget, std::uint32_t uiHPSeq, std::uint32_t uiHP,
                                std::uint8_t ucShow, std::uint32_t uiMode, std::uint16_t usExtra);

    // ApplyBattleDamage
    //   Shows one entry on its target as the flags say: no HP drop at full HP, the hit
    //   reaction, the number, the hit sound, the player's critical camera shake, the death.
    //   Nothing with a null attacker or an absent target.
    static void ApplyBattleDamage(const BattleDamage& kEntry, Char* pkAttacker);

    // ApplyBattleDamages
    //   bAll: every entry applied and deleted, true. Otherwise entries are applied and deleted
    //   from the head up to and including the first real one (a number, or a sequence other
    //   than the placeholder's): true; false when the list ran out first.
    static bool ApplyBattleDamages(BattleDamageList& rkList, Char* pkAttacker, bool bAll);

    // CopyBattleDamages
    //   Appends copies of the source's entries.
    static void CopyBattleDamages(BattleDamageList& rkList, const BattleDamageList& kSource);

    // Queue operations ------------------------------------------------------------------------

    // PushAction
    //   Queues an attack: an owner in none of the idle, move, attack, hit, cast and second cast
    //   families has the damage applied at once (the action deleted). A sixth waiting action
    //   drops the oldest one whose damage has not arrived, or is itself deleted when there is
    //   none.
    void PushAction(std::unique_ptr<BattleAction> spAction);

    // FirstUnkeyedAction / FindActionDamage
    //   The oldest action without a key; the damage list of the action with the key (null
    //   when none).
    BattleAction* FirstUnkeyedAction();
    BattleDamageList* FindActionDamage(std::uint16_t usKey);

    // AddHit
    //   One hit result for this attacker: an unkeyed action takes the key (the values are not
    //   queued); an action of the key takes it (a ranged attacker's projectile first, then a
    //   free record of the list); a ranged attacker's projectile of the key takes it; any other
    //   hit is applied at once.
    void AddHit(std::uint16_t usKey, std::uint16_t usExtra, std::uint32_t uiFlags,
                std::uint16_t usTarget, std::uint32_t uiHPSeq, std::uint32_t uiHP,
                std::uint8_t ucShow);

    // AddHitGroup / FindHitGroupDamage / HasHitGroups
    void AddHitGroup(std::unique_ptr<BattleHitGroup> spGroup);
    BattleDamageList* FindHitGroupDamage(std::uint16_t usKey);
    bool HasHitGroups() const { return !m_kHitGroups.empty(); }

    // ApplyFirstHitGroup
    //   The oldest group: a plain skill's damage applied (all or up to the first real entry),
    //   a projectile skill's projectile launched with its damage and its sound played at the
    //   owner's right hand; with bAll the group is removed. False with no owner or no group,
    //   true with no damage.
    bool ApplyFirstHitGroup(Char* pkOwner, bool bAll);

    // DrainActions
    //   Removes every action, counting each finished; one whose damage arrived goes to
    //   LaunchProjectile first.
    void DrainActions(bool bAll);

    // Flush
    //   Everything pending is shown now: the actions drained, the oldest hit group applied
    //   (all of it unless the skill in use holds its release), speed 1.0.
    void Flush();

    // ClearActions / ClearHitGroups
    //   Deletes every action (or group) without applying anything; the queue is inactive,
    //   speed 1.0.
    void ClearActions();
    void ClearHitGroups();

    // ConvertToKillingHit
    //   Looks for the newest damage entry on the target that kills or carries an amount, a
    //   critical or the no-sound bit (actions first, newest backwards, then hit groups): one
    //   that kills gives false; any other becomes a killing hit with HP 0, the target turns
    //   transparent, false. True when there is none (the caller lets the target die at once).
    bool ConvertToKillingHit(std::uint16_t usHandle);

    // StartHeadAction
    //   Begins the oldest action when it has not started: the owner attacks its first target
    //   and the animation speed is set so that the swing ends with the server's duration,
    //   clamped to [0.1, 3.0].
    void StartHeadAction(float fNow);

    // Update
    //   The per-frame step of the character's update: finishes played-out attacks, drives the
    //   animation speed.
    void Update(float fNow);

    // HasPendingBattleActions
    //   Whether an attack or a skill hit is queued.
    bool HasPendingBattleActions() const { return !m_kActions.empty() || !m_kHitGroups.empty(); }

    OwningPointerList<BattleAction> m_kActions;
    OwningPointerList<BattleHitGroup> m_kHitGroups;
    float m_fQueueSpeed = 1.0f;
    float m_fQueueTargetSpeed = 1.0f;
    std::uint32_t m_uiStartedSequence = 0;
    std::uint8_t m_bQueueActive = 0;
    std::uint16_t m_usQueueTarget = kNoTarget;
    std::uint32_t m_uiFinishedCount = 0;
    std::uint32_t m_uiNextSerial = 0;
    float m_fLastSeqTime = kInitialSeqTime;
    std::uint8_t m_bSeqRestarted = 0;
    std::uint8_t m_bAwaitingHit = 0;

private:
    // FinishHeadAction
    //   Removes the head action and applies all its damage; the sequence restart is awaited
    //   from fSeqTime on.
    void FinishHeadAction(Char* pkOwner, float fSeqTime);
};
