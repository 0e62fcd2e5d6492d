#pragma once

// Char: every being the client shows in the world. Monsters, NPCs, doors, other players, the
// player's own character (MainChar) and the display-only characters of the login screens
// (PreviewChar) are all Chars. A Char owns its scene subtree (the root node the world attaches),
// its animator once its model is built, its appearance part set (CharLook), its movers, its
// abnormal-state entries, its pending battle actions and the per-frame timers and queues.
//
// The character manager creates, finds and destroys every Char; other code keeps handles, not
// pointers, across frames. Every operation tolerates a character whose model is not built yet:
// without an animator the animation operations answer "none" (sequence -2, action 65535, false).
//
// Char.cpp holds construction, destruction and the plain slots; CharState.cpp the vital values,
// the classification and the action states; CharPlacement.cpp position, direction, speed,
// movement and level of detail; CharMobSetup.cpp the monster and NPC set-up, the idle actions,
// death and the hit keys; CharDamageShake.cpp the shake of a character that is hit;
// CharAbStateVisuals.cpp what the abnormal states show and play; CharHouseModel.cpp the
// MiniHouse model of the house states.

#include <cfloat>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "client/characters/AbStateHolder.h"
#include "client/characters/AniEventPlayer.h"
#include "client/characters/AttachEffHolder.h"
#include "client/characters/BattleActionQueue.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharJump.h"
#include "client/characters/CharLook.h"
#include "client/characters/CharMount.h"
#include "client/characters/CharMover.h"
#include "client/characters/NpcQuestSign.h"
#include "client/characters/SkinningShaderState.h"
#include "client/services/CamOscillator.h"
#include "client/services/CharacterHooks.h"
#include "client/world/fx/ActionSequencePlayer.h"
#include "engine-ext/IntervalTimer.h"
#include "engine-ext/RdFadeNode.h"
#include "engine-ext/RotateControler.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiNode.h"

class NiControllerSequence;
class NiTexture;
class Item;
struct ActionRecord;
struct CharAppearance;
struct PlayerBriefInfo;

// SetSequenceWeight
//   The sequence's weight; a negative or not-a-number value becomes 0.
void SetSequenceWeight(NiControllerSequence* pkSequence, float fWeight);

// The speeds every character starts with, in world units per second.
extern float g_fDefaultWalkSpeed;
extern float g_fDefaultRunSpeed;

// GetDefaultWalkSpeed / SetDefaultWalkSpeed / GetDefaultRunSpeed / SetDefaultRunSpeed
//   The two global default speeds.
float GetDefaultWalkSpeed();
void SetDefaultWalkSpeed(float fSpeed);
float GetDefaultRunSpeed();
void SetDefaultRunSpeed(float fSpeed);

// The weapons a gathering character put away, or a weapon change that waits for the end of an
// attack: item ids (65535 none) and upgrade levels for equip positions 12, 10, 13 and 11, the
// flags that take positions 10, 12, 11 and 13 off, and the valid (or pending) flag.
struct CharWeaponStow {
    std::uint16_t m_usItem12 = 0xFFFF;
    std::uint8_t m_ucLevel12 = 0;
    std::uint16_t m_usItem10 = 0xFFFF;
    std::uint8_t m_ucLevel10 = 0;
    std::uint16_t m_usItem13 = 0xFFFF;
    std::uint16_t m_usItem11 = 0xFFFF;
    std::uint8_t m_abOff[4] = {};
    std::uint32_t m_uiValid = 0;
};

// The vertical floating motion of the kind-463 abnormal state.
struct CharFloat {
    static constexpr float kGravity = 190.0f;
    static constexpr float kInitialSpeed = 140.0f;
    static constexpr float kArcStart = 0.01f;

    std::uint8_t m_bActive = 0;
    float m_fStartTime = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fStep = 0.0f;
    float m_fGravity = kGravity;
    float m_fInitialSpeed = kInitialSpeed;
    float m_fEndTime = 0.0f;
    float m_fArcTime = kArcStart;
    NiPoint3 m_kBase;
};

class Char : public AbStateHolder,
             public AttachEffHolder,
             public BattleActionQueue,
             public EventChar {
public:
    // The handle of no character, and the "none" sequence and action ids.
    static constexpr std::uint16_t kNoHandle = 0xFFFF;
    static constexpr std::int32_t kNoSequence = -2;
    static constexpr std::uint16_t kNoAction = 0xFFFF;
    // The HP update sequence before any update.
    static constexpr std::uint32_t kNoUpdateSeq = 0xFFFF0000u;
    // The states of m_ucState that the Parts name.
    static constexpr std::uint8_t kStateStanding = 1;
    static constexpr std::uint8_t kStateSeated = 2;
    static constexpr std::uint8_t kStateDead = 3;
    static constexpr std::uint8_t kHouseStateResting = 4;
    static constexpr std::uint8_t kHouseStateStore = 5;
    static constexpr std::uint8_t kStateRiding = 6;
    // The player kind of a player who acts as an NPC.
    static constexpr std::uint8_t kPlayerKindNpc = 4;
    // Sizes of the text fields.
    static constexpr std::uint32_t kNameSize = 40;
    static constexpr std::uint32_t kSubNameSize = 42;
    static constexpr std::uint32_t kTitleSize = 256;
    static constexpr std::uint32_t kHouseTitleSize = 30;
    static constexpr std::uint32_t kDoorNameSize = 33;
    // The number of camera-oscillation categories.
    static constexpr std::uint32_t kOscCategories = 9;
    // The turn rate of m_kRotator, radians per second.
    static constexpr float kTurnRate = 4.0f * 3.14159265358979f;
    // The factor CatchUpMove applies: no character needs more than 0.3 s to reach its end point.
    static constexpr float kCatchUpFactor = 3.3333333f;

    // Char
    //   A hidden character (root app-culled) with handle 65535, state 1, both sequence ids -2,
    //   counted as a player, at the default speeds, with its node tree and two lights.
    Char();

    // ~Char
    //   Destroys the character in its order: references, owned effects, jump and lights, the
    //   abnormal states with their effects, the queues; the bases last.
    ~Char() override;

    Char(const Char&) = delete;
    Char& operator=(const Char&) = delete;

    // The abnormal-state holder's operations ----------------------------------------------

    // The abnormal-state visuals (CharAbStateVisuals.cpp).

    // AddAbStateEffect
    //   The counters and OnAbStateKind; with a view row the entry's effects restart: an
    //   immobilised walker returns to idle, the player's own character drops its automatic
    //   movement (notice 0x3C517589), and unless bSilent the view row's effects start (two
    //   chained, "StaTimeAttack" and "StaTimeAttackMini" timed) and its end effect is kept;
    //   both effects are hidden while the player may not see the character.
    void AddAbStateEffect(AbStateEntry& kEntry, bool bSilent) override;

    // RemoveAbStateEffect
    //   The counters; both effects removed; unless bSilent (or while being destroyed) the kept
    //   end effect starts with the view row's attach kind. The holder takes the entry out.
    void RemoveAbStateEffect(AbStateEntry& kEntry, bool bSilent) override;

    // OnAbStateKind
    //   The step of the entry's kind: 367 the speed trail, 372 the skill cancelled (and the
    //   kind-376 entries' second effects restarted), 373 the spectral glow for the own guild
    //   and the hiding for the others, 374 the framework's step, 376 the look locked and
    //   emptied, 463 the float for its SubAbState duration; nothing for any other kind.
    void OnAbStateKind(AbStateEntry& kEntry);

    // BeginAbStateAction
    //   False without an AbState row; a kind-358 state ends a running jump in idle with the
    //   stop-after-sequence byte set. The entry is added (false when it was listed already);
    //   the view row's action then plays (a cast lets only "StaShadowBinding" play during
    //   "FatalShadow") at GetAbStateActionSpeed (1.0 for sequence 45): true. An action the
    //   action file lacks resumes idle: false. True without an action.
    bool BeginAbStateAction(std::uint16_t usId, float fRemainingTime,
                            std::uint32_t uiFlag) override;

    // EndAbStateAction
    //   For kind 358 the animation is freed and, after a running action outside the death
    //   family or during a jump, idle resumes; then the entry goes (not silently).
    void EndAbStateAction(std::uint16_t usId) override;

    // GetAbStateActionSpeed
    //   The speed that makes the found, playing sequence of the id last as long as the
    //   SubAbState row the AbState row names: its end key time / (duration x 0.001, 0.001
    //   without a row); 1.0 when either is not positive or the sequence is not playing.
    float GetAbStateActionSpeed(const std::uint8_t* pucAbStateRow, std::uint32_t uiSequenceId);

    // UpdateSpeedEffect
    //   Each whole interval of m_kSpeedEffectTimer up to fTime starts "Sta_GTI_Speed" on the
    //   character and restarts the timer.
    void UpdateSpeedEffect(float fTime);

    // ReplaceAbStateEffect / ShowAbStateEntryEffects
    //   The entry's second effect restarted with the name and attach kind (none for null); the
    //   entry's effects shown again.
    void ReplaceAbStateEffect(AbStateEntry& kEntry, const char* pcEffectName,
                              std::uint32_t uiAttachKind) override;
    void ShowAbStateEntryEffects(AbStateEntry& kEntry) override;

    // GetMountShaderState
    //   The mount's own shader state while riding; null without one.
    SkinningShaderState* GetMountShaderState();

    // IsDestroying / IsMainCharHolder / GetHolderHandle
    //   m_bDestroying; m_bIsMainChar; m_usHandle.
    bool IsDestroying() const override { return m_bDestroying != 0; }
    bool IsMainCharHolder() const override { return m_bIsMainChar != 0; }
    std::uint16_t GetHolderHandle() const override { return m_usHandle; }

    // OnSpeedTrailEnd / OnSpectralEnd / UnlockLook / ReequipRecordItems
    //   The end of a speed trail (the flag cleared, the animation speed back to 1), of the
    //   spectral glow (the part set's glow flag cleared, the mount's and the house's shader
    //   states switched off while riding or in a house state), of a look lock and its re-equip.
    void OnSpeedTrailEnd() override;
    void OnSpectralEnd() override;
    void UnlockLook() override;
    void ReequipRecordItems() override;

    // State -------------------------------------------------------------------------------

    // IsAlive
    //   m_ucState is not 3.
    virtual bool IsAlive() const;

    // ChangeState
    //   bHouse false: the state setter takes 1, m_bStateChanged 1, HideHouseModel. bHouse
    //   true: the state setter takes ucState, m_bStateChanged 1, ShowHouseModel.
    virtual void ChangeState(bool bHouse, std::uint8_t ucState);

    // IsStateChanged / IsInHouseMode / IsInHouseTitleMode
    //   m_bStateChanged; state 4 or 5; state 5.
    virtual bool IsStateChanged() const;
    virtual bool IsInHouseMode() const;
    virtual bool IsInHouseTitleMode() const;

    // ShowHouseModel (CharHouseModel.cpp)
    //   Only after a state change: the house node shown in place of the model, holding the
    //   MiniHouse model of m_ucHouseModelId from the model cache with its skinning shaders,
    //   the spectral-glow pair switched on while a kind-373 state is held, and its effects.
    virtual void ShowHouseModel(const PlayerBriefInfo* pkRecord);

    // HideHouseModel (CharHouseModel.cpp)
    //   Only after a state change: the model shown again, an assembled character's model
    //   effects removed; a body never built is built (from the record's look when given).
    virtual void HideHouseModel(const PlayerBriefInfo* pkRecord);

    // SetEquipPart
    //   The part set takes the appearance and the equipment record (null clears it), then
    //   re-applies them to the model.
    virtual void SetEquipPart(const CharAppearance& kAppearance, const EquipLook* pkLook);

    // RebuildModel
    //   BuildModel (true, 0).
    virtual bool RebuildModel();

    // ApplyStateRecord (CharHouseModel.cpp)
    //   The state part of a player brief record: states 4 and 5 show the house model of byte
    //   29 (5 with the title flag of byte 41); any other state is set, the body shown again
    //   when the character leaves a house state, the root hidden, and the record's running
    //   action started and sought to its elapsed time. Null does nothing.
    virtual void ApplyStateRecord(const PlayerBriefInfo* pkRecord);

    // RefreshEquipment / RefreshEquipment2
    //   The part set re-sends every part to the model.
    virtual void RefreshEquipment();
    virtual void RefreshEquipment2();

    // Look operations (PreviewChar.cpp) ----------------------------------------------------

    // ApplyAppearance
    //   The part set takes the appearance, the model is built for the actor mode (BuildModel
    //   with false; 1 character select, 2 character creation, anything else the game) and shown
    //   at full detail. BuildModel's answer; false, nothing done, for a null appearance.
    bool ApplyAppearance(const CharAppearance* pkAppearance, std::uint32_t uiActorMode);

    // ApplyFaceDefaults
    //   The face numbers of the appearance's "FaceInfo.brn" row (byte 3) for its class line and
    //   gender (255 keeps the stored number), the face re-applied, full detail. False when the
    //   row is missing.
    bool ApplyFaceDefaults(const CharAppearance& kAppearance);

    // ApplyHair
    //   With a "HairInfo.brn" row of the hair (byte 1) and a "HairColorInfo.brn" row of the
    //   colour (byte 2): the part set wears both, full detail, true. False, nothing changed,
    //   otherwise.
    bool ApplyHair(const CharAppearance& kAppearance);

    // SetHairColor
    //   With a "HairColorInfo.brn" row of byte 2: the hair takes the colour and the part set
    //   keeps it, true. False, nothing changed, otherwise.
    bool SetHairColor(const CharAppearance& kAppearance);

    // AppearanceFromPreviewRecord
    //   A preview record's look: its class kind (u32 at 2: 0-3 the class lines 1, 6, 11, 16,
    //   4 the player's own class and look, 5 none) with its gender, hair, colour and face bytes
    //   (6, 8, 9, 10) goes into the part set, the mob id kept. The class id; 32 for kind 5, for
    //   an unknown kind and for a null record.
    std::uint8_t AppearanceFromPreviewRecord(const std::uint8_t* pucRecord);

    // SetLookGlow / GetLookGlow
    //   The part set's spectral-glow shaders on or off; nothing changes while the shader
    //   factory lacks either of them. The part set's glow flag.
    void SetLookGlow(bool bOn);
    bool GetLookGlow() const;

    // SetMiniPetEffect
    //   The running mini-pet effect goes; with bOn a worn pet whose "ItemInfo.brn" row flags
    //   it starts "MiniMon_Auto" on its "Mini" nodes, otherwise the flag is cleared.
    void SetMiniPetEffect(bool bOn);

    // UpdateBlink
    //   The eye blink on the replaceable millisecond clock: eyes closed (show mask 17) in the
    //   hit and death families; otherwise open for 2 to 4 s (a fresh random number each time),
    //   closed for at least 121 ms.
    void UpdateBlink();

    // FirstMobRandomIdleRow
    //   The first "MobRandomIdleAni.brn" row at or after the index; null without one.
    static const std::uint8_t* FirstMobRandomIdleRow(std::uint32_t uiIndex);

    // GetBlankTexture
    //   The shared 1 x 1 texture of colour (0, 0, 0, 255), made on first use.
    static NiTexture* GetBlankTexture();

    // Names and vital values ----------------------------------------------------------------

    // GetName / SetName
    //   m_szName; SetName copies a text, bounded and terminated (null: empty).
    const char* GetName() const override;
    virtual void SetName(const char* pcName);

    // GetHP ... SetGauge3Max
    //   The plain accessors of the vital values; SetHP keeps the previous value for the HP
    //   bar's drop (CharState.cpp).
    virtual std::uint32_t GetHP() const;
    virtual std::uint32_t GetPrevHP() const;
    virtual std::uint32_t GetMaxHP() const;
    virtual std::uint32_t GetSP() const;
    virtual std::uint32_t GetMaxSP() const;
    virtual std::uint32_t GetGauge3() const;
    virtual std::uint32_t GetGauge3Max() const;
    virtual void SetHP(std::uint32_t uiHP);
    virtual void SetPrevHP(std::uint32_t uiHP);
    virtual void SetMaxHP(std::uint32_t uiHP);
    virtual void SetSP(std::uint32_t uiSP);
    virtual void SetMaxSP(std::uint32_t uiSP);
    virtual void SetGauge3(std::uint32_t uiValue);
    virtual void SetGauge3Max(std::uint32_t uiValue);

    // GetMobRowValue66
    //   1 for players, house states and characters without a MobInfo row; else the row's u32
    //   at offset 66.
    virtual std::uint32_t GetMobRowValue66() const;

    // GetGauge4 ... SetGauge4Max
    //   The HP shown in the player's target-of-target frame.
    virtual std::uint32_t GetGauge4() const;
    virtual std::uint32_t GetGauge4Max() const;
    virtual void SetGauge4(std::uint32_t uiValue);
    virtual void SetGauge4Max(std::uint32_t uiValue);

    // Placement (CharPlacement.cpp) ---------------------------------------------------------

    // SetPosition
    //   SetMovePosition (point), the root's translation = point, SetDirection, and the root's
    //   rotation = the rotator's ground rotation when it can be built; returns whether it was.
    virtual bool SetPosition(const NiPoint3& kPoint, const NiPoint3& kDirection);

    // SetMovePosition
    //   The mover warps to the point; m_kRenderPosition = point.
    virtual void SetMovePosition(const NiPoint3& kPoint);

    // SetDirection
    //   The rotator's direction, about the up axis.
    virtual void SetDirection(const NiPoint3& kDirection);

    // GetLookAtPositionRef
    //   While transformed, the world translation of the model's "LookAtCamera" node when it
    //   exists; otherwise the root's translation.
    virtual const NiPoint3& GetLookAtPositionRef() const;

    // GetPosition / GetPositionRef
    //   The root's translation (copied, or by reference).
    virtual void GetPosition(NiPoint3& kOut) const;
    NiPoint3 GetPosition() const override;
    virtual const NiPoint3& GetPositionRef() const;

    // GetRenderPosition
    //   m_kRenderPosition; while an abnormal state of kind 459 or 460 applies, the camera
    //   target's world translation.
    virtual NiPoint3 GetRenderPosition() const;

    // GetDirectionRef / GetRotation / GetDirection
    //   The rotator's current direction; the root's rotation.
    virtual const NiPoint3& GetDirectionRef() const;
    virtual void GetRotation(NiMatrix3& kOut) const;
    virtual void GetDirection(NiPoint3& kOut) const;

    // GetMoveFlags / SetMoveFlags
    //   m_uiMoveFlags: 0 walk, 1 run.
    virtual std::uint32_t GetMoveFlags() const;
    virtual void SetMoveFlags(std::uint32_t uiFlags);

    // MoveTo
    //   Starts the mover toward the destination (nothing within 1.0 of the position) and turns
    //   toward kFacing, or along the move for a zero kFacing. bCancelSkill ends a skill in use
    //   that lets no idle play and, with a zero kFacing, starts the walk or run unless it plays
    //   already (bRestart starts it again).
    virtual void MoveTo(const NiPoint3& kDestination, bool bRestart, const NiPoint3& kFacing,
                        bool bCancelSkill);

    // MoveToChecked
    //   MoveTo unless a metamorphosis sequence plays; false then or when the destination lies
    //   within 1.0.
    bool MoveToChecked(const NiPoint3& kDestination, bool bRestart, const NiPoint3& kFacing,
                       bool bCancelSkill);

    // SetPositionOnGround
    //   The character stands on the ground under (x, y) when the world has ground there;
    //   nothing with bOnlyWhenIdle while an abnormal state holds the character in place.
    virtual void SetPositionOnGround(float fX, float fY, bool bOnlyWhenIdle);

    // StopMove / StopMover / IsMoving / IsTurning / CanStopMover
    //   StopMove stops the mover and returns to idle unless an idle plays (nothing with
    //   bOnlyWhenIdle while an abnormal state holds the character in place); StopMover stops
    //   the mover only; IsMoving: the mover is active; IsTurning: the rotator turns;
    //   CanStopMover: true for a Char.
    virtual void StopMove(bool bOnlyWhenIdle);
    virtual void StopMover();
    virtual bool IsMoving() const;
    virtual bool IsTurning() const;
    virtual bool CanStopMover() const;
    // HasPendingTurn
    //   A turn of the character is still running: the rotator turns with an angle left (a
    //   turn of no angle keeps the rotator active but has nothing left to run).
    bool HasPendingTurn() const;

    // SetWalkSpeed / SetRunSpeed / GetWalkSpeed / GetRunSpeed / SetSpeedFactor / GetSpeedFactor
    //   The speeds before the factor; the getters include it. Setting a speed sets the mover's
    //   speed; a new factor restarts a running move at the new speed.
    virtual void SetWalkSpeed(float fSpeed);
    virtual void SetRunSpeed(float fSpeed);
    virtual float GetWalkSpeed() const;
    virtual float GetRunSpeed() const;
    virtual void SetSpeedFactor(float fFactor);
    virtual float GetSpeedFactor() const;

    // FaceChar / FacePoint
    //   Turns toward another character (not itself), or a point, on the ground plane.
    virtual void FaceChar(const Char* pkOther);
    virtual void FacePoint(const NiPoint3& kPoint);

    // SetPositionDirect
    //   The mover stops at the point; the root and the stored position take it.
    void SetPositionDirect(const NiPoint3& kPoint);

    // WarpTo
    //   SetPositionDirect at (x, y, z): the character is put there at once (the end of a
    //   mover flight).
    void WarpTo(float fX, float fY, float fZ) { SetPositionDirect(NiPoint3(fX, fY, fZ)); }

    // Combat and skills (CharState.cpp for the ranges) ---------------------------------------

    // SetTargetAndAttack
    //   Faces the target (not null or itself), keeps it as target and attack target and plays
    //   the attack of the kind (0-2 attacks 1-3, 3-5 variants 1500-3500, 6 and 7 variants 7000
    //   and 8000, others nothing); the hit keys are collected in every case. The handle form
    //   finds the character first.
    virtual void SetTargetAndAttack(Char* pkTarget, std::uint8_t ucKind);
    void SetTargetAndAttack(std::uint16_t usTarget, std::uint8_t ucKind);

    // EquipItemById / EquipItemWithLevel / EquipItem / UnequipPosition (CharWeaponChange.cpp)
    //   An equipment change. One of positions 10 to 13 waits while gathering (recorded in
    //   m_kGatherStow) or while an attack or cast family is the primary sequence (recorded in
    //   m_kDeferredWeapon); any other change goes to the part set at once, a weapon's costume
    //   is put back over it and the current family plays again for the new weapon. The part
    //   set's answer when applied at once (1 for a take-off), else 0 (false).
    std::uint8_t EquipItemById(std::uint32_t uiItemId);
    std::uint8_t EquipItemWithLevel(std::uint32_t uiItemId, std::uint8_t ucLevel);
    bool EquipItem(const Item* pkItem);
    std::uint8_t UnequipPosition(std::uint32_t uiPosition);

    // ApplyDeferredWeapon
    //   While m_kDeferredWeapon is pending: its take-offs, then its items (the weapon and the
    //   left hand each followed by the costume weapon put back); then the record is reset.
    void ApplyDeferredWeapon();

    // ReplayFamilySequence
    //   With an animator, no skill in use and no layered sequence: the current primary
    //   family and variant play again (not forced) with the weapon offset of what is worn.
    void ReplayFamilySequence();

    // GetAttackRange / GetTargetRadius / GetSkillRange
    //   The ranges of approach and skill use.
    virtual float GetAttackRange(const Char* pkTarget) const;
    virtual float GetTargetRadius(const Char* pkTarget) const;
    virtual float GetSkillRange(const Char* pkTarget, std::uint16_t usSkillId) const;

    // UseSkillOnPoint / UseSkillOnChar (CharSkillCast.cpp)
    //   The server reports a skill use; only mode 1 shows one. The action is reset; a caster
    //   farther than GetApproachRange from the player's character's look-at point ignores it;
    //   the queue's first hit group is applied and any running skill cancelled (stopping the
    //   caster unless the new skill keeps it moving or a sub-state of type 67 is on). On a
    //   character both target handles take the target's (65535 for null). With the skill's
    //   "ActiveSkillView.brn" and "ActiveSkill.brn" rows the cast starts in state 0 facing the
    //   target or (x, y, 0), speed 1.0, not released: true. False otherwise.
    virtual bool UseSkillOnPoint(std::uint32_t uiX, std::uint32_t uiY, std::uint32_t uiMode,
                                 std::uint16_t usSkillId);
    virtual bool UseSkillOnChar(Char* pkTarget, std::uint32_t uiMode, std::uint16_t usSkillId);

    // OnSkillMoveTarget (CharSkillCast.cpp)
    //   The server's move point of a skill: nothing while dashing or without its
    //   "ActiveSkill.brn" row. Other than moving skills (kinds 36 and 38), and moving skills
    //   within 40.0 of the point, place the caster on the ground there; farther, a moving skill
    //   dashes toward (x, y, 0) at ten times the run speed (kept in m_fDeferredRunSpeed, which
    //   the movement update restores on arrival), its animation unchanged.
    virtual void OnSkillMoveTarget(std::uint32_t uiX, std::uint32_t uiY, std::uint16_t usSkillId);

    // ReleaseSkill (CharSkillCast.cpp)
    //   The server releases a charged skill: while not released and not in state 6 the flag is
    //   stored and any state but 0 becomes 5; otherwise the flag is only stored.
    void ReleaseSkill(std::uint8_t ucFlag);

    // CancelSkill (CharSkillCast.cpp)
    //   A skill in use gives way to the movement animation (moving, no effect-19 state) or the
    //   idle, its event queues emptied; then EndCast, the action record cleared, StopMove (only
    //   when idle may play) with bStopMoving, and the skill spot's flag cleared.
    void CancelSkill(bool bStopMoving);

    // EndSkillWhenHitsDone (CharSkillCast.cpp)
    //   In state 6 with no hit keys left: CancelSkill with bStopMoving.
    void EndSkillWhenHitsDone();

    // ApplySkillEffects (CharSkillCast.cpp)
    //   With the target of m_usTargetHandle: the skill's effect (unless "-") plays from the
    //   caster to it with every hit entry of the battle queue, the skill's sound plays at the
    //   caster's right hand, and the queue is emptied: true. False without the target.
    bool ApplySkillEffects();

    // IsSkillBusy / GetSkillInfo / IsSkillFlagged / SkillHasStartAction / IsHeldRelease
    //   A skill is in use and not in state 6, or hit keys remain; the "ActiveSkill.brn" row of
    //   the skill in use (null without one); its byte 188 is set; the view row's u32 at 87 is
    //   not 0; the view row's release mode (u32 at 91) is 1.
    bool IsSkillBusy() const;
    const std::uint8_t* GetSkillInfo() const;
    bool IsSkillFlagged() const;
    bool SkillHasStartAction() const;
    bool IsHeldRelease() const;

    // HasDeferredRunSpeed
    //   m_fDeferredRunSpeed is not 0.
    virtual bool HasDeferredRunSpeed() const;

    // CancelAction
    //   ResetAction, then action state 4.
    virtual void CancelAction();

    // Animation ------------------------------------------------------------------------------
    // The sequences play on the animator of a built model; until one exists each operation
    // below answers its "none" value and changes nothing.

    // PlaySequence
    //   Makes uiId the primary sequence: fails without an animator or actor file, while
    //   m_bTransparent (unless bForce) or m_bAnimStopped is set, when a chain to it cannot be
    //   bound or the sequence is not found. 301000 plays clamped unless bLoop; a running id
    //   restarts from its beginning. The animator blends or chains to it at its next update.
    virtual bool PlaySequence(std::uint32_t uiId, bool bForce, bool bLoop);

    // BlendSequence
    //   Makes uiId the layered sequence at the priority (start over, weight 1, no ease-in, no
    //   sync); fails as PlaySequence does (also while m_bTransparent).
    virtual bool BlendSequence(std::uint32_t uiId, std::uint32_t uiPriority);
    // PlayIdle / ResumeIdle / PlaySitIdle / PlayRandomIdle
    //   The idle (bCombat: variant 2000, but for NPCs) at a random start phase;
    //   a gather object's 100 (dead: 400); a dead character's death pose. ResumeIdle: standing
    //   or seated idle unless dead, jumping or a gather object. PlayRandomIdle: 103000, 104000
    //   or 105000 (the skill in use may choose), begun to fit fTime.
    virtual bool PlayIdle(bool bCombat);
    virtual bool ResumeIdle();
    virtual bool PlayStandIdle();
    virtual bool PlaySitIdle();
    virtual bool PlayRandomIdle(float fTime);
    virtual bool Jump();
    // IsJumping
    //   The character's jump runs (its jump controller is active).
    bool IsJumping() const { return m_kJump.IsJumping(); }
    virtual bool PlayWalk();
    virtual bool PlayRun();
    virtual bool PlayMove();
    // PlayDamage
    //   The current motion played again for the move flags after a change of move mode: a
    //   moving character walks or runs (PlayMove), a standing one resumes its idle.
    bool PlayDamage();
    virtual std::int32_t PickRandomIdleAni();
    virtual bool PlayRideEmotion();
    virtual bool PlayPetSitEmotion();

    // SetWalkAniRate / SetRunAniRate
    //   The walk (201000) and run (202000) sequences' frequency values, 1000 and 2000, with
    //   the factor; nothing without an animator.
    virtual void SetWalkAniRate(float fFactor);
    virtual void SetRunAniRate(float fFactor);

    virtual bool PlayHitReaction();
    virtual bool PlayCriticalHitReaction();

    // SetShakeInfo / SetShake / TryActDamage (CharDamageShake.cpp)
    //   The character's own damped shake: from an EffectViewInfo row at a time (a null row
    //   does nothing), or from values; the times are seconds of the frame clock, the clock of
    //   every other timer of the character. TryActDamage shakes at the current frame time: a
    //   player by gender (row 4 male, 5 female), others by the view row's shake row; with
    //   ucReduced a quarter of the amplitude. A standing or seated character not riding then
    //   plays its hit reaction. False when a player's (or, reduced, another's) row is missing:
    //   nothing happens then. uiDamage is not read.
    virtual void SetShakeInfo(const std::uint8_t* pucPreset, float fTime);
    virtual void SetShake(float fAmplitude, float fPeriod, float fDecay, std::uint32_t uiOption,
                          float fTime);
    virtual bool TryActDamage(std::uint32_t uiDamage, std::uint8_t ucReduced);

    // Actions (CharState.cpp; the action operations of CharActions.cpp) -------------------

    // GetActionEndTime
    //   -FLT_MAX in action state 4; FLT_MAX without an animator; while the animator shows the
    //   action sequence, action state 2, animation speed 0 and the sequence's last time; else
    //   -FLT_MAX.
    virtual float GetActionEndTime();

    // BeginAction
    //   State 4 is reset first; unless ending (3), action state 1; animation speed 1.0.
    virtual void BeginAction();
    virtual void ResetAction();

    // PlayActionLoop
    //   Action state 2: the action sequence starts again and holds the pose at fTime (speed
    //   0). False without an action sequence or an animator.
    virtual bool PlayActionLoop(float fTime);

    // UpdateAction
    //   The per-frame step: the weapon and shield slot nodes shown, hidden with all equipment
    //   effects while an action runs; a started or ending action whose sequence has played
    //   through goes on with its row's follow-up sequence (state 3) or ends and resumes idle.
    //   True when it went on or ended.
    virtual bool UpdateAction();
    virtual void SetActionState(std::uint32_t uiState);
    virtual std::uint32_t GetActionState() const;

    // GetActionId (CharMobSetup.cpp)
    //   The id of the "ActionViewInfo.brn" row keyed by the running action sequence; 65535 in
    //   action state 4, without a running action sequence or without such a row.
    virtual std::uint16_t GetActionId() const;

    virtual std::int32_t GetActionSequence() const;
    virtual float GetActionSequenceTime() const;

    // DoAction
    //   Starts the emote of an "ActionViewInfo.brn" row from the idle (100000) or pose (800000)
    //   family, not while jumping or cancelled: a row without a linked row at once, a row with
    //   one from the linked pose unless the animator already shows the linked row's follow-up.
    //   True when a sequence was started.
    virtual bool DoAction(std::uint16_t usActionId);

    // PlayActionRow
    //   DoAction's start of the row, whatever the character is doing: the row's sequence, or
    //   the linked row's when the animator does not already show its follow-up. False without
    //   the row (or its linked row) or an animator.
    bool PlayActionRow(std::uint16_t usActionId);

    // StartActionSequence
    //   With an animator: BeginAction, state 1, the sequence plays as m_uiActionSequence, the
    //   text keys are processed and the first action slot reads its keys (no restart).
    virtual bool StartActionSequence(std::uint32_t uiSequence);
    virtual bool SeekAction(bool bSeek, float fTime);

    virtual bool PlayDeathSequence();
    virtual bool PlayAttack1();
    virtual bool PlayAttack2();
    virtual bool PlayAttack3();

    // GetSequenceForFamily
    //   The weapon offset of a family and variant: the part set's weapon family for the idle,
    //   move and attack families (and the cast families but for variant 9000), then the base
    //   class's rules; 0 for monsters and NPCs (class 0) and while a shape is worn.
    virtual std::uint32_t GetSequenceForFamily(std::uint32_t uiFamily, std::uint32_t uiVariant);

    // IsRiding / IsHiddenByAbState
    //   The mount's animator is set; riding with an abnormal state of kind 459 or 460.
    virtual bool IsRiding() const;
    virtual bool IsHiddenByAbState() const;

    // Mount / Dismount (CharMount.cpp)
    //   Mount: a mount ridden is released first; the mount of the look's riding id is loaded
    //   ("Riding.brn" row and the model cache), its ids chosen (the special mount model plays
    //   203000, or 204000 with an abnormal state of kind 460, for idle, walk and run and is
    //   turned by 1.5 pi; any other plays 101000, 201000 and 202000 and is turned by pi), its
    //   shaders given, and it goes under m_spMountNode with the rider's model on its "#Chair"
    //   (m_fNameHeightOffset the seat's height); the row's rider pose plays as a layer; then
    //   the move or the idle. False, the character on foot, without a row, an animator or a
    //   "#Chair". Dismount (nothing while on foot): the pose layer ends, the mount goes, the
    //   rider's model is back under the body node unturned, then the move or the idle.
    bool Mount();
    void Dismount();

    virtual bool IsSequenceDone() const;
    virtual bool HasActionRecord() const;
    virtual bool IsUsingSkill() const;

    // IsCasting
    //   A skill is in use and the skill-cast state is 2, 3 or 4.
    bool IsCasting() const;

    // SetCastTarget / GetCastTarget / GetCastTargetHandle
    virtual void SetCastTarget(std::uint32_t uiTarget, std::uint16_t usHandle);
    virtual std::uint32_t GetCastTarget() const;
    virtual std::uint16_t GetCastTargetHandle() const;

    // HasPlayerPoses / HasPlayerPosesOrKind11
    //   m_bPoseFlag, or no class byte and an NPC of view role 5; the second also for a monster
    //   of MobInfo kind 11.
    virtual bool HasPlayerPoses() const;
    virtual bool HasPlayerPosesOrKind11() const;

    // SetScale
    //   The root's scale = |fScale|.
    virtual void SetScale(float fScale);

    virtual void SetAnimRate(float fRate);
    virtual float GetAnimRate() const;

    // AttachEffectNode
    //   Attaches m_spHighlightLight under the actor's root and lets it light that root; nothing
    //   without an animator.
    virtual void AttachEffectNode();

    // CatchUpMove
    //   While moving, raises the mover's speed so that the end point is reached within 0.3 s.
    virtual void CatchUpMove();

    // GetWeaponKind
    //   A monster or NPC outside the house states with a MobInfo row: the row's u32 at offset
    //   91. Otherwise the ItemInfo weapon kind (offset 227) of the weapon shown; 1 without one.
    virtual std::uint32_t GetWeaponKind() const;

    // GetAttackVariant
    //   The attack of an attack index: 0 without a class or a weapon (pose class 5); index mod 6
    //   for the fighter, cleric and joker lines, its lowest bit for the archer and mage lines,
    //   0 for any other.
    std::uint8_t GetAttackVariant(std::uint8_t ucIndex) const;

    // Initialisers ---------------------------------------------------------------------------

    // InitAsPreview
    //   Default speeds, the mover stopped, state 1, the map's view distance, the appearance
    //   (SetEquipPart), both update sequences reset.
    virtual bool InitAsPreview(const CharAppearance& kAppearance);

    // InitFromMobInfo
    //   A monster or NPC from its MobInfo row: false without a row.
    virtual bool InitFromMobInfo(std::uint16_t usMobId, std::uint16_t usHandle);

    // InitFromBriefInfo
    //   Another player from its brief record: false (nothing more applied) when the class
    //   bits of its appearance disagree with its class byte.
    virtual bool InitFromBriefInfo(const PlayerBriefInfo& kRecord);

    // Per-frame ------------------------------------------------------------------------------

    // UpdateInLayer
    //   The world's per-frame call with the layer node that holds the character: a far,
    //   idle character skips its animation; the others update actor and root at their time.
    virtual void UpdateInLayer(NiNode* pkLayer, float fTime);

    // UpdateNearMainChar
    //   The per-frame update against the player's character: far NPC-like characters are
    //   culled first; then the animation clock (advancing by the game time x m_fAnimSpeed),
    //   the move queue, movement, detail, orientation and visibility; for a visible character
    //   the blink, the battle queue, the abnormal-state countdown, the shake, the action, the
    //   hidden gear of riders and producers, the pose change, the idle fallback, the look
    //   blend, the speed trail and the float.
    virtual void UpdateNearMainChar(float fTime);

    virtual void EmptySlot135();
    virtual void EmptySlot136();

    // UpdateVisibility
    //   Hides (fades out) a character beyond its display range (+500 for NPC-like ones), not
    //   initialised or not seen through its states; shows (fades in) the others; false when
    //   the rest of the frame's update is skipped (a stealthed character the player may not
    //   see).
    virtual bool UpdateVisibility(float fTime);

    // UpdateLod
    //   With an animator: the level of detail by camera distance x the camera's LOD scale.
    virtual void UpdateLod(float fTime);

    // UpdateMovement
    //   The mover advances; the character stands on the ground at the mover's point.
    virtual void UpdateMovement(float fTime);

    // UpdateOrientation
    //   Outside house mode the rotator advances and the root turns with it.
    virtual void UpdateOrientation(float fTime);

    virtual void UpdateTarget(float fTime);

    // UpdateSkillCast (CharSkillCast.cpp)
    //   With an animator, the cast's step of the frame through states 0 to 6: the start, loop
    //   and release actions (a layer of priority 1 when the skill is flagged), the hits at the
    //   release's "Hit" keys, and the end of the cast; then the due camera oscillations.
    virtual void UpdateSkillCast(float fTime);

    // BuildModel
    //   Chooses the actor for what the character is (a player class, a monster, an NPC drawn as
    //   a monster or dressed from player parts) and binds its model; false without an actor
    //   (and for a transformed character, which gets its own actor back without a rebuild).
    virtual bool BuildModel(bool bRefreshEquipment, std::uint32_t uiActorMode);

    // OnModelBuilt
    //   Binds a freshly built model: look sequences, jump ids, effect nodes, the model under
    //   the model node, face and hair, skinning shaders, the name tag, the equipment, the
    //   mount, the eyes. Always true.
    virtual bool OnModelBuilt(bool bRefreshEquipment);

    // ArmJump
    //   The jump state cleared and bound to the animator and this character, with the sequence
    //   ids of the five jump records of the action file (0 for a missing one).
    void ArmJump();

    // UpdateAttackHit
    //   Whether the next "Hit" key of the running attack, cast or gathering sequence has
    //   passed; bConsume takes it off the list. False without keys, animator or a running
    //   sequence, and in any other family.
    virtual bool UpdateAttackHit(bool bConsume);

    // GetHitKeyCount
    //   For 0 the length of m_kHitKeyTimes; otherwise the "Hit" keys of that sequence (none
    //   without an animator).
    virtual std::uint32_t GetHitKeyCount(std::uint32_t uiSequence) const;

    virtual void UpdateLookBlend(float fTime);

    // ProcessTextKeys (CharOscillation.cpp)
    //   Refills the nine oscillation queues from the current sequence's category keys, each
    //   with the preset row its two-digit key at the same time names; nothing without a
    //   current sequence.
    virtual void ProcessTextKeys();

    // GetModelScale
    //   1.0.
    virtual float GetModelScale() const;

    // RemoveHitEntry / ClearHitEntries / CollectHitKeys
    //   The first entry of the time, or all, leave m_kHitKeyTimes; CollectHitKeys refills it
    //   with the times of the current sequence's "Hit" text keys in key order.
    virtual void RemoveHitEntry(float fTime);
    virtual void ClearHitEntries();
    virtual void CollectHitKeys();

    // GetPortraitId
    //   -1.
    virtual std::int32_t GetPortraitId() const;

    // GetPortraitTexture (Portrait.cpp)
    //   A player's portrait: while transformed its monster's (Portrait::GetMobTexture), else
    //   the drawn portrait of its looks (Portrait::GetCharTexture with the first class of its
    //   line). Monsters and NPCs take Portrait::GetMobTexture directly.
    NiTexture* GetPortraitTexture() const;

    // Die
    //   A running run action or jump back to idle first; the animation no longer stopped, out
    //   of the house states, the battle queue's actions and hit groups deleted without being
    //   applied, state 3, HP 0, the mover stopped and the death sequence.
    virtual void Die();

    // UpdateSpectralGlow (CharAbStateVisuals.cpp)
    //   0 under a hiding state; 1 when not stealthed; under stealth 1 only when the player's
    //   character is of class 15 (the kept class while transformed).
    std::uint32_t UpdateSpectralGlow() override;

    // IsTransformed / OnTransformed
    //   A player carrying a mob id below 65535 with its class kept, or whose class byte is set
    //   while it carries one; OnTransformed does nothing in a Char.
    virtual bool IsTransformed() const;
    virtual void OnTransformed();

    // The battle-action queue's operations -------------------------------------------------

    NiKFMAnimator* GetActorManager() override;
    Char* GetOwnerChar() override;
    void SetAnimSpeed(float fFactor) override;
    void SetSequenceTime(float fTime) override;
    bool CanApplyHit() override;
    bool LaunchProjectile(BattleAction* pkAction, bool bApplyNow) override;

    // GetChestPoint / GetRightHandPoint
    //   The world position of the model's "Chest" (or "Weapon") node when it has one, else the
    //   character's position raised by 30.0 (25.0).
    void GetChestPoint(NiPoint3& kOut) const;
    void GetRightHandPoint(NiPoint3& kOut) const;

    // GetHairLinkPoint / GetLeftHandPoint / GetLeftShoesAccPoint / GetRightShoesAccPoint /
    //   GetWorldPoint
    //   The same for the "HairLink" (53.0), "Shield" (25.0), "LeftShoesAcc", "RightShoesAcc" and
    //   "World" (10.0) nodes.
    void GetHairLinkPoint(NiPoint3& kOut) const;
    void GetLeftHandPoint(NiPoint3& kOut) const;
    void GetLeftShoesAccPoint(NiPoint3& kOut) const;
    void GetRightShoesAccPoint(NiPoint3& kOut) const;
    void GetWorldPoint(NiPoint3& kOut) const;

    // The services' event view ---------------------------------------------------------------

    std::int32_t GetEventHP() const override { return static_cast<std::int32_t>(m_uiHP); }
    bool IsPlayer() const override { return m_bIsPlayer != 0; }
    bool IsNpc() const override;
    bool IsMobActive() const override;
    NiNode* GetRootNode() const override { return m_spRootNode; }

    // State values and classification (CharState.cpp) --------------------------------------

    // GetState / SetState
    //   m_ucState. SetState stores the byte; state 2 (seated) sets the sitting flag, state 3
    //   (dead) runs OnDeath, also when the character is dead already, and any state but 2
    //   clears the sitting flag; when the house-mode test answers otherwise than before, the
    //   look is to be rebuilt (IsStateChanged).
    std::uint8_t GetState() const { return m_ucState; }
    void SetState(std::uint8_t ucState);
    bool IsSitting() const { return m_uiSitting != 0; }

    // GetVectorTo
    //   The vector from the character's position to kPoint; the character's direction when it
    //   is shorter than 1.0. Not normalised.
    void GetVectorTo(NiPoint3& kOut, const NiPoint3& kPoint) const;

    // GetApproachVector
    //   The vector from this character's position to pkOther's when another character is
    //   given and stands at least 1.0 away; this character's direction otherwise.
    NiPoint3 GetApproachVector(const Char* pkOther) const;

    // GetApproachDistance
    //   The length of GetApproachVector toward pkOther.
    float GetApproachDistance(const Char* pkOther) const {
        return GetApproachVector(pkOther).Length();
    }

    // GetSeenByHandler / SetSeenByHandler
    //   The flag a message handler sets when it finds the character by handle.
    std::uint8_t GetSeenByHandler() const { return m_ucSeenByHandler; }
    void SetSeenByHandler(std::uint8_t ucSeen) { m_ucSeenByHandler = ucSeen; }

    // GetGender
    //   The part set's gender: 1 male, 0 female.
    std::uint8_t GetGender() const { return m_kLook.m_ucGender; }

    // GetSequence
    //   The sequence bound to the id in the animator; when none is and the character is not
    //   transformed, a copy from the model part cache for its class and gender is bound first.
    //   Null without an animator or when the cache has none.
    NiControllerSequence* GetSequence(std::uint32_t uiId);

    // GetCurrentSequence
    //   The current id: the layered one when set and bIgnoreLayer is false (the primary in
    //   action state 4), else the primary. Both -2: the family and variant are 0xFFFFFFFF and
    //   -2 is returned. Either output may be null.
    std::uint32_t GetCurrentSequence(bool bIgnoreLayer, std::uint32_t* puiFamily,
                                     std::uint32_t* puiVariant) const;

    // IsInSequenceFamily
    //   1 when the current id's family is the value, 2 when its variant is, else 0.
    std::uint8_t IsInSequenceFamily(std::uint32_t uiValue) const;

    // AdjustWeaponOffset
    //   The base class's rules on the weapon offset of a family and variant.
    void AdjustWeaponOffset(std::uint32_t uiFamily, std::uint32_t uiVariant,
                            std::uint32_t& ruiOffset) const;

    // PlayFamilySequence
    //   Starts family + variant + the weapon offset (a random idle may replace the standing
    //   idle); attacks and casts of a weapon whose "WeaponAttrib.brn" row layers them start as
    //   the layered sequence. False in house mode or when the start fails.
    bool PlayFamilySequence(std::uint32_t uiFamily, std::uint32_t uiVariant);

    // PlayPoseWithLayer
    //   A pose with a layer: 0 keeps the current layer, 1 none, any other value the new layer.
    bool PlayPoseWithLayer(std::uint32_t uiId, std::uint32_t uiLayer);

    // GetHandle / SetHandle
    std::uint16_t GetHandle() const { return m_usHandle; }
    void SetHandle(std::uint16_t usHandle) { m_usHandle = usHandle; }

    // ApplyHPUpdate / ApplyGauge4Update
    //   A sequence-numbered value: accepted when none came yet, on a wrap from above 60000 to
    //   below 10000, when newer, or as the fifth consecutive stale update; true when accepted.
    bool ApplyHPUpdate(std::uint32_t uiSequence, std::uint32_t uiHP);
    bool ApplyGauge4Update(std::uint32_t uiSequence, std::uint32_t uiValue);
    void ResetHPUpdateSeq() { m_uiHPUpdateSeq = kNoUpdateSeq; }

    // The classification predicates.
    bool IsNpcWithRole5() const;
    bool IsGatherObject() const;
    bool HasRangedAttack() const;

    // GetClassId
    //   m_ucSavedClassId when set, else the part set's class (0 for monsters and NPCs).
    std::uint8_t GetClassId() const;

    // GetMobInfoRow / GetMobViewRow / SetMobId
    //   The MobInfo row (null for players), its view row; SetMobId keeps the part set's mob
    //   id and looks both rows up.
    const std::uint8_t* GetMobInfoRow() const { return m_pMobInfo; }
    const std::uint8_t* GetMobViewRow() const { return m_pMobViewInfo; }
    void SetMobId(std::uint16_t usMobId);

    // GetAttackerWeaponKind
    //   For a player or house state the weapon type of the weapon shown (0 without one); for
    //   a monster the MobInfo weapon kind (1 without a row).
    std::uint32_t GetAttackerWeaponKind() const;

    // GetApproachRange
    //   m_fActionRange, plus 500.0 for an NPC.
    float GetApproachRange() const;

    // GetSubName / SetSubName
    //   m_szSubName, kept and given only for an NPC of view role 5.
    const char* GetSubName() const;
    void SetSubName(const char* pcText);

    // SetHouseTitle
    //   The 30-byte house title (at most 28 characters, terminated) and its flag.
    void SetHouseTitle(const char* pcText, std::uint8_t ucFlag);

    // GetCurrentSequenceObject
    //   The animator's sequence of the current id (m_iSequenceId in action state 4); null
    //   without an animator.
    NiControllerSequence* GetCurrentSequenceObject() const;

    // GetCastTargetChar
    //   The character of m_usTargetHandle.
    Char* GetCastTargetChar() const;

    bool IsSkillFlagSet() const { return m_bSkillReleased != 0; }

    // GetShownWeaponRow
    //   The ItemInfo row of the weapon the part set shows; null without one.
    const std::uint8_t* GetShownWeaponRow() const;

    // GetWeaponPoseClass
    //   From the part set's weapon family: 10 or 50 give 2; 20, 30, 40, 60, 70, 80 give 3;
    //   90 gives 4; anything else 5.
    std::uint32_t GetWeaponPoseClass() const;

    void SetTitleText(const char* pcText);
    void SetTitleShown(bool bShown) { m_bTitleShown = bShown ? 1 : 0; }

    // GetSkillSpot / SetSkillSpot / ClearSkillSpot
    bool GetSkillSpot(std::uint32_t& uiX, std::uint32_t& uiY) const;
    void SetSkillSpot(std::uint32_t uiX, std::uint32_t uiY, bool bValid);
    void ClearSkillSpot();

    void SetShapeChanged(bool bChanged) { m_bShapeChanged = bChanged ? 1 : 0; }

    // PlaceNpcNameTag
    //   An NPC outside the house states: its quest sign node above the head, and with the
    //   quest-sign option on the sign under the root (the layer node cleared, so the next layer
    //   update attaches the character again).
    void PlaceNpcNameTag();

    // RefreshNameLine / UpdateNameLine
    //   The head-up text rebuilds or refreshes the character's name line.
    void RefreshNameLine();
    void UpdateNameLine();

    // ShowStoreSign / HideStoreSign
    //   The head-up text's store sign over the character shown (drawn from its name and store
    //   title) or taken down.
    void ShowStoreSign();
    void HideStoreSign();

    // NPC idle actions (CharMobSetup.cpp) and poses (CharState.cpp) --------------------

    // The modes of m_ucIdleActMode.
    static constexpr std::uint8_t kIdleActWaiting = 0;
    static constexpr std::uint8_t kIdleActTimed = 1;
    static constexpr std::uint8_t kIdleActScripted = 2;
    static constexpr std::uint8_t kIdleActNone = 3;

    // HasNpcIdleAction / IsMobDrawnAsNpc / RepeatsNpcIdleAction
    //   An NPC whose view row names an "NPCViewInfo.brn" record; a monster (NPC byte clear)
    //   whose view row names one; that record's repeat byte.
    bool HasNpcIdleAction() const;
    bool IsMobDrawnAsNpc() const;
    bool RepeatsNpcIdleAction() const;

    // StartNpcIdleAction
    //   False without an idle action sequence or for a monster with random idles; a sequence
    //   already playing restarts only when stopped (unless bForce); otherwise idle mode 0 and
    //   the sequence plays. True.
    bool StartNpcIdleAction(bool bForce);

    // UpdateNpcIdleAction
    //   Per frame: a finished sequence gives way to the idle action again (or the idle); while
    //   waiting, the frame clock's delta counts toward the record's timed action, which plays
    //   once its interval (milliseconds) has passed.
    void UpdateNpcIdleAction();

    // PlaySequenceIfChanged
    //   When the animator's current sequence differs: idle mode 2 with the replay flag, and the
    //   sequence starts as an action. Nothing without an animator.
    void PlaySequenceIfChanged(std::uint32_t uiSequence, std::uint8_t ucReplay);

    // SitDown / StandUp
    //   The seated (a door's open) and standing (closed) poses of a character with player
    //   poses: m_uiSitting, the idle, and the root's collision data (no test; propagated never
    //   while seated, always while standing).
    void SitDown();
    void StandUp();

    // PlayStandUp
    //   The stand-up transition played once, as a critical hit makes a knocked-down monster
    //   get up; false when the sequence does not play.
    bool PlayStandUp();

    // Per-frame helpers (CharUpdate.cpp) -------------------------------------------------

    // IsPlayingAbStateAction
    //   Whether the action file's record of one of the held abnormal states' action names
    //   plays the current sequence.
    bool IsPlayingAbStateAction() const;

    // CullForDistance
    //   The culled flag set (its old value kept), the root app-culled, m_bForceShown set.
    void CullForDistance();

    // IsFarFromMainChar
    //   Farther from the player's character than its view range (never for that character or
    //   without one).
    bool IsFarFromMainChar() const;

    // ApplyShakeOffset
    //   The body node's translation from the oscillator's offset along the camera's first row.
    void ApplyShakeOffset();

    // ShowAllCharEffects
    //   The part set's effects, the owned state effects and the attached effects together.
    void ShowAllCharEffects(bool bShow);

    // BeginPoseChange / UpdatePoseChange
    //   The seat (uiPose 0) or stand-up (1) transition starts at fTime; the pose changes once
    //   it has played through. UpdatePoseChange runs each frame and also fires the first event
    //   player's timed record events.
    void BeginPoseChange(float fTime, std::uint32_t uiPose);
    void UpdatePoseChange();

    // Playback (CharPlayback.cpp) ------------------------------------------------------------

    // OnDeath
    //   The state turned 3: stowed weapons back, the mount gone, the queued actions dropped,
    //   the abnormal states removed, default speeds, the first hit group applied, no target, no
    //   cast.
    void OnDeath();

    // PlayGatherCollapse / IsGatherCollapsing
    //   A gather object's collapse (300, then 400 once done); whether the animator's target is
    //   300 or 400.
    bool PlayGatherCollapse();
    bool IsGatherCollapsing() const;

    // IsCurrentSequenceState
    //   Whether the current sequence exists and is in the NiControllerSequence state uiState.
    bool IsCurrentSequenceState(std::uint32_t uiState) const;

    // EndCast
    //   The end of a skill cast.
    void EndCast();

    // DoOscillation / ClearOscQueues / OscCategoryApplies (CharOscillation.cpp)
    //   Fires the queued oscillations the current sequence's time has passed (the world camera
    //   or, for "DmgOsc", the character) while the camera-shake option is on; empties the nine
    //   queues; whether a category concerns the player for this character (the enemy rule for
    //   1 and 5, the party rule for 2 and 6, true otherwise).
    void DoOscillation();
    void ClearOscQueues();
    bool OscCategoryApplies(std::uint32_t uiCategory) const;

    // Model building (CharModelBuild.cpp) ------------------------------------------------

    // ShowCharacterNodes (CharHouseModel.cpp)
    //   bBody: the character model shown under the body node, the house node culled and
    //   detached; otherwise the reverse. The root's effects and properties updated.
    void ShowCharacterNodes(bool bBody);

    // StartModelEffects
    //   The owned effects go; the model's "NOOUTLINE" objects (and its "Scene Root" objects
    //   when it carries "#EF" extra data) run as effects on the character. Whether any was found.
    bool StartModelEffects(NiNode* pkModel);

    // SetEquipLookFromNames
    //   A dressed NPC's equipment: the player's own for kind 4, else the 19 item names of the
    //   NPC view record at their look positions.
    void SetEquipLookFromNames(const std::uint8_t* pucNpcView);

    // UpdateAnimationNow
    //   The actor and the root node updated at m_fLastUpdateTime.
    void UpdateAnimationNow();

    // TransformToMob / RestoreFromTransform / Metamorphose / Unmetamorphose
    //   A player takes a monster's actor and shape, and gets its own back.
    bool TransformToMob(std::uint16_t usMobId);
    bool RestoreFromTransform();
    bool Metamorphose(std::uint16_t usMobId);
    bool Unmetamorphose();

    // Named action records (CharActions.cpp) ---------------------------------------------

    // PlayActionByName
    //   The action-file record of the kind name (the transformation's file while transformed;
    //   with the weapon test for players and characters drawn from player models) plays as the
    //   primary sequence ("ActionCollect" looped), or with ucLayered as the layer of that
    //   priority after a random idle of a character standing still; a shown record whose name
    //   starts with '&' resumes idle first. The record becomes the first action slot's, which
    //   restarts at m_fLastUpdateTime. False in house mode, without a record or animator, or
    //   when the sequence does not start (the slot then keeps no record).
    bool PlayActionByName(const char* pcName);
    bool PlayActionByName(const char* pcName, std::uint8_t ucLayered);

    // PlayPlainSequence
    //   ClearActionRecord, then with an animator the sequence plays (true); false without one.
    bool PlayPlainSequence(std::uint32_t uiId);

    // FindActionRecord
    //   The action-file record of family + variant + the weapon offset; null when none.
    const ActionRecord* FindActionRecord(std::uint32_t uiFamily, std::uint32_t uiVariant);

    // ClearActionRecord
    //   The first action slot's record and fired flags, and the skill-hit flag, cleared.
    void ClearActionRecord();

    // IsCollecting / IsProducing / IsRestartAction / IsFlagAction / IsRunAction
    //   The kind of the first action slot's record: "ActionCollect", "ActionProduct",
    //   "Restart", "ActionFlag", one of the ten run actions; false without a record.
    bool IsCollecting() const;
    bool IsProducing() const;
    bool IsRestartAction() const;
    bool IsFlagAction() const;
    bool IsRunAction() const;

    // StartCollect
    //   Gathering from the object (false for null): the character faces it, weapons still
    //   stowed are put back, the four weapons worn are stowed and taken off, the tool goes on,
    //   "ActionCollect" plays, speed 1.0, m_usGatherTarget = the object's handle.
    bool StartCollect(Char* pkGatherObject, std::uint16_t usToolItemId);

    // EndGather / RestoreGatherStow
    //   While gathering: the stowed weapons go back on (RestoreGatherStow, which also ends the
    //   gather: the stow's take-offs, then, when it is valid, its items; CharWeaponChange.cpp)
    //   and idle resumes.
    void EndGather();
    void RestoreGatherStow();

    // StartProduce / PlayRestartAction / PlayFlagAction
    //   "ActionProduct", "Restart" or "ActionFlag" as the primary sequence, speed 1.0.
    bool StartProduce();
    bool PlayRestartAction();
    bool PlayFlagAction();

    // CheckIdleFallback
    //   The per-frame check against the player's character: a character whose primary
    //   sequence no longer fits (a walk while standing, a random idle without a cast layer, a
    //   played-out sequence of another family with nothing queued) resumes idle; NPCs drawn
    //   from player models do so only on maps of kind 7 once their sequence is done.
    void CheckIdleFallback();

    // Placement helpers (CharPlacement.cpp) ----------------------------------------------

    // BuildGroundRotation
    //   The rotation whose columns are right = direction x up (unit), forward = direction and
    //   up; false for a direction within 1e-6 of vertical (or zero), kOut untouched.
    static bool BuildGroundRotation(const NiPoint3& kDirection, NiMatrix3& kOut);

    // IsShown
    //   m_bForceShown, or the root is not culled.
    bool IsShown() const;

    // FadeOut / FadeIn / IsFading / StopFade
    //   The root fade node's fades at m_fLastUpdateTime; both clear m_pkLayerNode.
    void FadeOut();
    void FadeIn();
    bool IsFading() const;
    void StopFade();

    // StartFloat / UpdateFloat
    //   The vertical floating arc of the kind-463 abnormal state.
    void StartFloat(bool bOn, float fTime);
    void UpdateFloat(float fTime, float fDelta);

    // GetFloatHeight
    //   The arc's height t seconds after it started: v t - g t^2 / 2 up to the peak, the
    //   mirrored fall after it, 0 from 2 v / g on.
    static float GetFloatHeight(float fTime);

    // UpdateSpeedTrail
    //   While moving with the speed-trail flag, the effect "Sta_GTI_Speed" every 0.04 s
    //   (UpdateSpeedEffect).
    void UpdateSpeedTrail(float fTime);

    // GetLodLevel
    //   The level UpdateLod last set (0 to 2).
    std::uint32_t GetLodLevel() const { return m_uiLodLevel; }

    // ChooseLodLevel
    //   0; 1 when fDistance > fFirst; 2 when also fDistance > fSecond.
    static std::uint32_t ChooseLodLevel(float fDistance, float fFirst, float fSecond);

    // GetNameTagPosition
    //   The world point of the character's name line above GetLookAtPositionRef: in the house
    //   states at the house model's "Name" object (else 56 up); riding at the mount's "#Name"
    //   object (else half the head height and the name height offset up); otherwise the part
    //   set's head height and the name height offset up. Returns kPoint.
    NiPoint3& GetNameTagPosition(NiPoint3& kPoint) const;

    // AddStateEffect / ShowStateEffects
    //   An effect handle the character owns: removed from the effect manager at destruction;
    //   every such effect shown or hidden.
    void AddStateEffect(CharEffectId uiEffect) { m_kStateEffects.push_back(uiEffect); }
    void ShowStateEffects(bool bVisible);

    // QueueMovePoint / ClearMoveQueue / StepMoveQueue
    //   The queue of move points: one appended; all dropped (a new movement arrived); per frame
    //   the first point leaves the queue, walked to when it lies at least 1.0 away on the
    //   ground plane (a point already reached is dropped so the points after it are walked).
    void QueueMovePoint(const NiPoint3& kPoint) { m_kMovePoints.push_back(kPoint); }
    void ClearMoveQueue() { m_kMovePoints.clear(); }
    void StepMoveQueue();

    // UpdateMount
    //   The mount's animator, when riding: its wanted sequence restarted once played to its
    //   end, then updated at the time.
    void UpdateMount(float fTime);

    // Projectiles (CharProjectile.cpp) --------------------------------------------------------

    // GetShootEffect
    //   The flight effect of an action record: the "ActionEffectInfo.brn" row of the first "SE"
    //   key of the record's sequence; null when the sequence has none (or its row is missing),
    //   and for a null record (with the debug text "shoot! Use Default\n").
    const std::uint8_t* GetShootEffect(const ActionRecord* pkRecord);

    // FireProjectile
    //   A ranged attack's projectile, or its damage at once. The projectile is "Arrow" for an
    //   archer (base class 11) whose weapon type is 10 or 2, or the view row's effect (u32 flag
    //   98 is 1, name at 102) for a monster, an NPC or a transformed player with a view row;
    //   every other attacker hits at once: ApplyBattleDamagesNow's answer. A projectile needs a
    //   damage list, its first target present and a key other than 65535, and no projectile of
    //   that key flying from this character (false otherwise). The flight effect is the first
    //   "SE" key the first event player queued (taken), else GetShootEffect of its record; the
    //   effect manager launches it at speed 800.0 with copies of the damage, and when it fails
    //   the damage applies at once. The action's damage list is then emptied and the answer is
    //   false. Null gives false. bApplyNow is the queue's argument; the rules above do not read
    //   it.
    bool FireProjectile(BattleAction* pkAction, bool bApplyNow);

    // ApplyBattleDamagesNow
    //   Applies every damage entry of the action through the battle queue at once and answers
    //   the queue's result (false for a null action).
    virtual bool ApplyBattleDamagesNow(BattleAction* pkAction);

    // The fields, in the character's order ---------------------------------------------------
    std::uint32_t m_uiHPUpdateSeq = kNoUpdateSeq;
    std::uint32_t m_uiHPUpdateStale = 0;
    std::uint32_t m_uiGauge4UpdateSeq = kNoUpdateSeq;
    std::uint32_t m_uiGauge4UpdateStale = 0;
    std::uint32_t m_uiTitleKind = 0;
    std::uint8_t m_ucHouseModelId = 0;
    char m_szHouseTitle[kHouseTitleSize] = {};
    std::uint8_t m_ucHouseTitleFlag = 1;
    char m_szTitle[kTitleSize] = {};
    std::uint8_t m_bTitleShown = 0;
    // 1 hides the character's name plate.
    std::uint8_t m_ucHideName = 0;
    // Set while the character is busy: the windows refuse to act and the casting bar fades.
    std::uint8_t m_ucBusy = 0;
    float m_fDeferredRunSpeed = 0.0f;
    CharWeaponStow m_kGatherStow;
    CharWeaponStow m_kDeferredWeapon;
    std::uint16_t m_usGatherTarget = kNoHandle;
    std::vector<CharEffectId> m_kStateEffects;
    NiNode* m_pkLayerNode = nullptr;
    std::uint16_t m_usHandle = kNoHandle;
    char m_szName[kNameSize] = {};
    char m_szSubName[kSubNameSize] = {};
    std::uint32_t m_uiHP = 0;
    std::uint32_t m_uiPrevHP = 0;
    std::uint32_t m_uiMaxHP = 0;
    std::uint32_t m_uiSP = 0;
    std::uint32_t m_uiMaxSP = 0;
    std::uint32_t m_uiGauge3 = 0;
    std::uint32_t m_uiMaxGauge3 = 0;
    std::uint32_t m_uiGauge4 = 0;
    std::uint32_t m_uiMaxGauge4 = 0;
    std::uint32_t m_uiGuildId = 0;
    std::uint8_t m_ucAcademyRank = 0xFF;
    std::list<NiPoint3> m_kMovePoints;
    NiKFMAnimatorPtr m_spActorManager;
    NiRefPtr<RdFadeNode> m_spRootNode;
    NiNodePtr m_spMountNode;
    NiNodePtr m_spModelNode;
    NiNodePtr m_spHouseNode;
    NiNodePtr m_spBodyNode;
    CamOscillator m_kOscillator;
    CharLook m_kLook;
    std::uint8_t m_bShowEffects = 1;
    std::uint8_t m_bWasMoving = 0;
    std::uint8_t m_bInitialised = 0;
    std::uint8_t m_bSkillReleased = 0;
    float m_fLastAnimTime = -FLT_MAX;
    float m_fAnimSpeed = 1.0f;
    float m_fLastUpdateTime = -FLT_MAX;
    float m_fActionRange = 1000.0f;
    float m_fLodDistance1 = 200.0f;
    float m_fLodDistance2 = 500.0f;
    std::uint8_t m_bHitReacting = 0;
    RotateControler m_kRotator;
    CharMover m_kMover;
    CharJump m_kJump;
    NpcQuestSign m_kQuestSign;
    float m_fWalkSpeed = 0.0f;
    float m_fRunSpeed = 0.0f;
    float m_fSpeedFactor = 1.0f;
    NiPoint3 m_kRenderPosition;
    std::int32_t m_iSequenceId = kNoSequence;
    std::int32_t m_iOverrideSequenceId = kNoSequence;
    NiControllerSequence* m_apLookSequence[4] = {};
    std::uint8_t m_bLookBlend = 0;
    float m_fLookWeightH = 0.5f;
    float m_fLookWeightV = 0.5f;
    std::uint32_t m_uiActionState = 0;
    std::uint32_t m_uiActionSequence = 0;
    std::uint16_t m_usActionId = kNoAction;
    std::uint32_t m_uiCastTarget = 0;
    std::uint16_t m_usCastTargetHandle = kNoHandle;
    std::uint8_t m_bForceShown = 0;
    std::uint8_t m_ucOutlineMode = 0;
    std::uint8_t m_ucState = kStateStanding;
    std::uint8_t m_ucSeenByHandler = 0;
    std::uint8_t m_bStateChanged = 0;
    std::uint32_t m_uiSitting = 0;
    std::uint32_t m_uiMoveFlags = 1;
    std::uint8_t m_ucPlayerKind = 0;
    // Oscillation category (0-8) to its queue of text-key time -> preset row.
    using OscQueue = std::multimap<float, const std::uint8_t*>;
    std::map<std::uint32_t, OscQueue*> m_kOscQueues;
    OscQueue m_kOscQueue[kOscCategories];
    std::list<float> m_kHitKeyTimes;
    std::uint16_t m_usLastAttacker = kNoHandle;
    float m_fAnimRate = 0.0f;
    NiRefPtr<NiAmbientLight> m_spHighlightLight;
    NiRefPtr<NiAmbientLight> m_spHighlightLight2;
    std::uint8_t m_bShowHighlight = 1;
    std::uint8_t m_bShowHighlightBefore = 0;
    AniEventPlayer m_kActionSlot[3];
    std::uint16_t m_usTargetHandle = kNoHandle;
    std::uint32_t m_uiSkillCastState = 0;
    // The frame time the cast left state 0, renewed when its release starts.
    float m_fCastStartTime = 0.0f;
    // Set once the release's hit of a skill has been applied.
    std::uint8_t m_bSkillHit = 0;
    std::uint8_t m_bTransparent = 0;
    std::uint32_t m_uiSkillSpotX = 0;
    std::uint32_t m_uiSkillSpotY = 0;
    std::uint8_t m_bSkillSpotValid = 0;
    std::uint8_t m_bIsMainChar = 0;
    std::uint8_t m_bPoseFlag = 0;
    char m_szDoorName[kDoorNameSize] = {};
    std::int32_t m_iActorModelId = -1;
    CharMount m_kMount;
    // The mount model's shader state: its geometry, with the spectral pair while the rider's
    // first abnormal state is of kind 373.
    SkinningShaderStatePtr m_kMountShaderState{new SkinningShaderState};
    float m_fNameHeightOffset = 0.0f;
    std::uint8_t m_bIsPlayer = 1;
    float m_fIdleActTime = 0.0f;
    std::uint8_t m_bIdleActReplay = 0;
    std::uint8_t m_ucIdleActMode = 3;
    std::uint8_t m_ucBlinkState = 0;
    std::uint32_t m_uiBlinkTime = 0;
    std::uint8_t m_ucSavedClassId = 0;
    ActionSequencePlayerPtr m_spMetamorphosis;
    const std::uint8_t* m_pMobInfo = nullptr;
    const std::uint8_t* m_pMobViewInfo = nullptr;
    std::int32_t m_iLinkedEffect = -1;
    std::uint8_t m_bAnimStopped = 0;
    std::uint8_t m_bStopAfterSequence = 0;
    std::uint8_t m_bPoseChangePending = 0;
    std::uint32_t m_uiPendingPose = 0;
    std::uint8_t m_bDestroying = 0;
    std::uint8_t m_bSpeedTrail = 0;
    std::uint8_t m_bShapeChanged = 0;
    IntervalTimer m_kSpeedEffectTimer;
    SkinningShaderStatePtr m_kHouseShaderState;
    CharFloat m_kFloat;

private:
    // The level UpdateLod set last.
    std::uint32_t m_uiLodLevel = 0;
};
