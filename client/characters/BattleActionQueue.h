#pragma once

// The queue of a character's pending battle actions: the attacks and skill hits the server has
// decided, whose damage is shown when the attacker's animation swings. The character is the
// queue's owner and answers its six abstract operations. The queue's own operations (pushing,
// finishing, applying the damage) come with the battle code; until then nothing is queued.

#include <cstdint>
#include <list>
#include <memory>

class Char;
class NiKFMAnimator;

// One damage result for one target.
struct BattleDamage {
    // Flag bits of m_uiFlags that the queue reads.
    static constexpr std::uint32_t kKills = 0x80000000u;
    static constexpr std::uint32_t kPlayerCritical = 0x40000000u;
    static constexpr std::uint32_t kPlaceholder = 0x20000000u;

    std::uint8_t m_bShowNumber = 0;
    // Low 16 bits the damage amount, the flag bits above.
    std::uint32_t m_uiFlags = 0;
    std::uint16_t m_usTarget = 0xFFFF;
    // The target's HP after the hit and its update sequence (0xFFFF0000, 0xFFFE0000: none).
    std::uint32_t m_uiHP = 0;
    std::uint32_t m_uiHPSeq = 0xFFFF0000u;
    // 0xFFFF: a record a projectile keeps free for a later result.
    std::uint16_t m_usFreeSlot = 0;
    std::uint16_t m_usExtra = 0xFFFF;
};

// One pending attack.
struct BattleAction {
    std::uint8_t m_ucAttackPose = 0;
    // Frame time it was queued and the server's duration, in seconds.
    float m_fStartTime = 0.0f;
    float m_fDuration = 0.0f;
    std::uint8_t m_bStarted = 0;
    std::uint8_t m_bFinishNow = 0;
    std::list<std::unique_ptr<BattleDamage>> m_kDamage;
    std::int32_t m_iSerial = -1;
    std::uint8_t m_bDamageArrived = 0;
    // 65535: not known yet (an attack the player started here).
    std::uint16_t m_usKey = 0xFFFF;
};

// One pending skill hit.
struct BattleHitGroup {
    std::uint16_t m_usSkillId = 0xFFFF;
    std::list<std::unique_ptr<BattleDamage>> m_kDamage;
    std::uint16_t m_usKey = 0xFFFF;
};

class BattleActionQueue {
public:
    BattleActionQueue() = default;

    // ~BattleActionQueue
    //   Frees the pending actions and hit groups with their damage.
    virtual ~BattleActionQueue();

    BattleActionQueue(const BattleActionQueue&) = delete;
    BattleActionQueue& operator=(const BattleActionQueue&) = delete;

    // The owner's operations, in the queue's order.
    virtual NiKFMAnimator* GetActorManager() = 0;
    virtual Char* GetOwnerChar() = 0;
    virtual void SetAnimSpeed(float fFactor) = 0;
    virtual void SetSequenceTime(float fTime) = 0;
    virtual bool CanApplyHit() = 0;
    virtual bool LaunchProjectile(BattleAction* pkAction) = 0;

    // ClearBattleActions
    //   Frees every pending action and hit group; the queue is inactive again.
    void ClearBattleActions();

    // HasPendingBattleActions
    //   Whether an attack or a skill hit is queued.
    bool HasPendingBattleActions() const { return !m_kActions.empty() || !m_kHitGroups.empty(); }

    std::list<std::unique_ptr<BattleAction>> m_kActions;
    std::list<std::unique_ptr<BattleHitGroup>> m_kHitGroups;
    float m_fQueueSpeed = 1.0f;
    float m_fQueueTargetSpeed = 1.0f;
    std::uint32_t m_uiStartedSequence = 0;
    std::uint8_t m_bQueueActive = 0;
    std::uint16_t m_usQueueTarget = 0xFFFF;
    std::uint32_t m_uiFinishedCount = 0;
    std::uint32_t m_uiNextSerial = 0;
    float m_fLastSeqTime = 100.0f;
    std::uint8_t m_bSeqRestarted = 0;
    std::uint8_t m_bAwaitingHit = 0;
};
