#pragma once

// The player's own character: a Char with what only the player's character needs. It holds the
// selected target and the rules that say whether another character is friend or foe, the
// pending command the in-game framework turns into requests, click-to-move over the world's
// path finder (waypoints walked in segments toward a lookahead point 250 units ahead), the
// earned character titles, the gathering tools in hand and the reset before every map change.
// The character manager makes the one character and points g_PKMAINCHAR at it; until then the
// pointer is null. What it asks of the libraries above goes through MainCharHooks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/LootFilter.h"
#include "engine-ext/IntervalTimer.h"

class StatPointPlayer;

class MainChar : public Char {
public:
    // The pending commands the character itself sets or reads.
    static constexpr std::uint32_t kCommandNone = 0;
    static constexpr std::uint32_t kCommandMove = 1;
    static constexpr std::uint32_t kCommandAttack = 3;
    static constexpr std::uint32_t kCommandSkill = 4;
    static constexpr std::uint32_t kCommandHeld = 7;

    // The segment modes of m_uiMoveMode.
    static constexpr std::uint32_t kMoveIdle = 0;
    static constexpr std::uint32_t kMoveStartSegment = 1;
    static constexpr std::uint32_t kMoveMoving = 2;
    static constexpr std::uint32_t kMoveNextWaypoint = 3;

    // The sizes of the title list, the path and the gathering tools.
    static constexpr std::uint32_t kTitleEntries = 452;
    static constexpr std::uint32_t kMaxPathPoints = 100;
    static constexpr std::uint32_t kGatherToolEntries = 3;

    // The title message: u16 selected id, u8 title kind, u16 pair count, then the (u8 id, u8
    // flag) pairs.
    static constexpr std::size_t kTitleHeaderSize = 5;
    static constexpr std::uint32_t kTitleIgnoredPairs = 453;
    static constexpr std::uint8_t kTitleInUse = 0xC0;
    static constexpr std::uint8_t kTitleOwned = 0x80;
    static constexpr std::uint8_t kGatherTitleKind = 10;

    // The relations GetRelationTo answers.
    static constexpr std::uint8_t kRelationNeutral = 0;
    static constexpr std::uint8_t kRelationFriendly = 1;
    static constexpr std::uint8_t kRelationFriendlyNpc2 = 2;
    static constexpr std::uint8_t kRelationHostile = 3;

    // The events of the event tree.
    static constexpr std::uint32_t kTargetKindEvent = 74;
    static constexpr std::uint32_t kMapChangeResetEvent = 31;
    static constexpr std::uint32_t kNoticeEvent = 24;
    static constexpr std::uint32_t kNoSelectionText = 19356529;

    // The distances of the walk.
    static constexpr float kLookaheadStep = 250.0f;
    static constexpr float kArrivalTolerance = 1.0f;
    static constexpr float kAttackReach = 40.0f;
    static constexpr float kActionRepeatInterval = 3.0f;
    static constexpr float kCameraHeight = 32.0f;

    struct GatherTool {
        std::uint8_t m_ucGrade = 0;
        std::uint16_t m_usItemId = 0xFFFF;
        std::uint8_t m_ucState = 0;
    };

    // MainChar
    //   A Char with entry 0 of the titles (0, 0xC0), no target or command, lookahead 250.0.
    MainChar();
    ~MainChar() override;

    // Replaced slots -------------------------------------------------------------------------

    void AddAbStateEffect(AbStateEntry& kEntry, bool bSilent) override;
    std::uint32_t UpdateSpectralGlow() override;
    bool SetPosition(const NiPoint3& kPoint, const NiPoint3& kDirection) override;
    void SetMovePosition(const NiPoint3& kPoint) override;
    void SetPositionOnGround(float fX, float fY, bool bOnlyWhenIdle) override;
    void StopMove(bool bOnlyWhenIdle) override;
    void StopMover() override;
    bool IsMoving() const override;
    bool CanStopMover() const override;
    void OnSkillMoveTarget(std::uint32_t uiX, std::uint32_t uiY, std::uint16_t usSkillId) override;
    void ResetAction() override;
    bool DoAction(std::uint16_t usActionId) override;
    void UpdateNearMainChar(float fTime) override;
    void UpdateLookBlend(float fTime) override;
    void Die() override;
    bool IsTransformed() const override;
    void OnTransformed() override;

    // Added operations -----------------------------------------------------------------------

    // PlaySequenceNoBlend
    //   PlaySequence of the id with no blending and no options.
    virtual bool PlaySequenceNoBlend(std::uint32_t uiId);

    // GetCameraHeight
    //   32.0.
    virtual float GetCameraHeight() const;

    // GetLookAtPosition
    //   The world position of the model's "LookAtCamera" node, or the render position raised by
    //   GetCameraHeight.
    virtual NiPoint3 GetLookAtPosition() const;

    // GetCDNode
    //   m_spCDNode.
    virtual NiNode* GetCDNode() const;

    // OnJump
    //   A jump in progress is stopped and the jump state made ready again.
    virtual void OnJump();

    // BuildModelWithCDNode
    //   BuildModel, then m_spCDNode is the model's "#CD" node; true when it was found.
    virtual bool BuildModelWithCDNode(bool bRefreshEquipment, std::uint32_t uiActorMode);

    // Commands and movement ------------------------------------------------------------------

    // SetMoveDestination / GetMoveGoal
    //   m_kMoveGoal = (x, y, 0), planned on the next frame; the goal.
    void SetMoveDestination(const NiPoint3& kPoint);
    const NiPoint3& GetMoveGoal() const { return m_kMoveGoal; }

    // SetCommand
    //   A command of 1 replaces a pending 4; any other is kept only when none is pending.
    void SetCommand(std::uint32_t uiCommand);

    // SetCommandOnArrival / SetSelectedHandle
    void SetCommandOnArrival(std::uint32_t uiCommand) { m_uiArrivalCommand = uiCommand; }
    void SetSelectedHandle(std::uint16_t usHandle) { m_usSelectedHandle = usHandle; }

    // PlaceAt
    //   Mode 0, no path, the segment's end and the goal at the point.
    void PlaceAt(const NiPoint3& kPoint);

    // PlanPath / StepWaypoint / StepSegment
    //   The per-frame steps of the walk (public for the framework's input code and the tests).
    void PlanPath();
    void StepWaypoint();
    void StepSegment();

    // Target and relation --------------------------------------------------------------------

    // SelectTarget
    //   The target the player approaches or attacks (null: none), with event 74 for the class
    //   line 21 and, on maps of world-map kinds 3 to 6, event 24 in place of a selection.
    void SelectTarget(Char* pkTarget);

    // GetRelationTo
    //   0 neutral, 1 friendly, 2 friendly NPC of the second kind, 3 hostile.
    std::uint8_t GetRelationTo(const Char* pkOther) const;

    // CanAttack / IsFree / GetGatherKind
    bool CanAttack(const Char* pkOther) const;
    bool IsFree() const;
    std::uint32_t GetGatherKind(const Char* pkOther) const;

    // Life cycle -----------------------------------------------------------------------------

    // ReceiveZoneData
    //   The zone login's main-character message (MainCharZoneData): a body of its size leads
    //   into InitFromPlayerData; false, nothing applied, for any other length.
    bool ReceiveZoneData(const std::uint8_t* pucBody, std::size_t uiLength);

    // InitFromPlayerData
    //   The selected character of PlayerData with the login record's handle, HP, SP, zone
    //   values and position. False for a record shorter than MainCharZoneData::kSize.
    bool InitFromPlayerData(const std::uint8_t* pucRecord, std::size_t uiLength);

    // ResetForMapChange
    //   The seven steps before the client leaves a map, the stat point request's wait cleared
    //   among them. Counted (GetMapChangeResetCount).
    void ResetForMapChange();
    std::uint32_t GetMapChangeResetCount() const { return m_uiMapChangeResets; }

    // UpdateTitles
    //   The title message: false (nothing changed) when its length does not hold its count,
    //   with a trace line, or when it carries 453 pairs or more.
    bool UpdateTitles(const std::uint8_t* pucBody, std::size_t uiLength);

    // ApplyTitle
    //   The gathering tools of the equipped weapon for title kind 10; the id's tool in use.
    void ApplyTitle(std::uint32_t uiKind, std::uint16_t usId);

    // SetMapValue / GetMapValue
    //   The u32 at byte 68 of the current map's MapInfo record.
    void SetMapValue(std::uint32_t uiValue) { m_uiMapValue = uiValue; }
    std::uint32_t GetMapValue() const { return m_uiMapValue; }

    // SetAuraAttached / IsAuraAttached
    //   Whether the level aura is attached to the character.
    void SetAuraAttached(bool bAttached) { m_bAuraAttached = bAttached; }
    bool IsAuraAttached() const { return m_bAuraAttached; }

    // GetChatBlock / SetChatBlock
    //   The player's chat-block value; above 0 every chat balloon shows blanks.
    std::int32_t GetChatBlock() const { return m_iChatBlock; }
    void SetChatBlock(std::int32_t iValue) { m_iChatBlock = iValue; }

    // IsAutoLootOn / SetAutoLoot
    //   The automatic loot: while on, the framework picks up the nearest ground item the loot
    //   filter takes in every frame. Switching it either way clears the bag-full stop.
    bool IsAutoLootOn() const { return m_ucAutoLoot != 0; }
    void SetAutoLoot(bool bOn) {
        m_ucAutoLoot = bOn ? 1 : 0;
        m_bBagFullStop = 0;
    }

    // GetLootFilter
    //   The item classes the automatic loot takes.
    LootFilter& GetLootFilter() { return m_kLootFilter; }
    const LootFilter& GetLootFilter() const { return m_kLootFilter; }

    // The fields, in the character's order ---------------------------------------------------
    std::uint8_t m_aucTitles[kTitleEntries][2] = {};
    std::uint32_t m_uiTitleCount = 0;
    GatherTool m_akGatherTools[kGatherToolEntries];
    std::uint32_t m_uiGatherToolCount = 0;
    IntervalTimer m_kActionRepeatTimer;
    NiPoint3 m_kModeReturnPoint;
    NiNodePtr m_spCDNode;
    NiPoint3 m_kFinalDestination;
    std::uint8_t m_bArrived = 0;
    Char* m_pTargetChar = nullptr;
    std::uint32_t m_uiFollowTarget = 0;
    std::uint16_t m_usSelectedHandle = kNoHandle;
    std::uint8_t m_ucTargetFlag = 0;
    std::uint32_t m_uiCommand = kCommandNone;
    std::uint32_t m_uiCommandArg = 0;
    std::uint16_t m_usCommandParam = 0xFFFF;
    NiPoint3 m_kMoveGoal;
    std::uint8_t m_bCommandReady = 0;
    std::uint8_t m_ucPvpFlags = 0;
    float m_fLookaheadStep = kLookaheadStep;
    std::uint32_t m_uiArrivalCommand = 0;
    std::uint32_t m_uiMoveMode = kMoveIdle;
    NiPoint3 m_kLookahead;
    NiPoint3 m_kLastLookahead;
    NiPoint3 m_kSegmentStart;
    NiPoint3 m_kSegmentDir;
    float m_fSegmentLength = 0.0f;
    NiPoint3 m_akPathPoints[kMaxPathPoints];
    std::uint8_t m_bHasPath = 0;
    std::int32_t m_iPathCount = 0;
    std::int32_t m_iPathIndex = 0;
    std::uint8_t m_bPathComplete = 0;
    std::uint8_t m_bNewDestination = 0;
    NiPoint3 m_kRequestedDestination;
    std::uint32_t m_uiWaypointsUsed = 0;
    std::uint32_t m_uiViewRange = 0;
    std::uint8_t m_bSpecialStateSeen = 0;
    std::uint8_t m_bCooldownWatch = 0;
    std::uint16_t m_usCooldownSkill = 0xFFFF;
    // The automatic loot's switch, and its stop once the bag was found full (4/188 with 0 sent;
    // cleared when the bag has room again).
    std::uint8_t m_ucAutoLoot = 0;
    std::uint8_t m_bBagFullStop = 0;
    LootFilter m_kLootFilter;

private:
    // AdvanceLookahead
    //   The goal one step ahead of the previous lookahead, the segment's end once past it.
    void AdvanceLookahead();

    // SendMoveGoal
    //   The mover is sent toward m_kMoveGoal.
    void SendMoveGoal();

    // IsLastWaypoint
    //   The path's last waypoint has been taken (or no path is followed).
    bool IsLastWaypoint() const;

    // SendTargetKindEvent
    //   Event 74 with the value.
    static void SendTargetKindEvent(std::uint32_t uiValue);

    // UpdateActionRepeat
    //   The request 8/32 every 3 s while an action loops.
    void UpdateActionRepeat(float fTime);

    std::uint32_t m_uiMapValue = 0;
    bool m_bAuraAttached = false;
    std::uint32_t m_uiMapChangeResets = 0;
    bool m_bActionLoopSeen = false;
    std::int32_t m_iChatBlock = 0;
    // The stat point requests' player before this character registered its own.
    StatPointPlayer* m_pkPreviousStatPlayer = nullptr;
};

// The player's character; null before the character manager makes it and after shutdown.
extern MainChar* g_PKMAINCHAR;

// GetMainCharState
//   The state of g_PKMAINCHAR, which the word filters read (their player-state hook); none
//   while it is null.
std::optional<std::uint8_t> GetMainCharState();
