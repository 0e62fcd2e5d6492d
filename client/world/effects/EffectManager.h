#pragma once

// The one owner of every live effect. It loads effect models by name and keeps them, creates
// effects at world positions, on characters, under scene nodes and as projectiles, hangs their
// roots under the World's effect root (the World's scene draws them), updates them once per
// frame, removes the finished ones (starting their chained successors), and lets the server
// drive the timing of abnormal-state effects. Only the manager deletes effects.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "client/characters/BattleActionQueue.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiNode.h"

struct ActionRecord;
class ArrowEff;
class AttachEff;
class Char;
class Effect;
class EffectHolder;
class NiTexturePalette;

// The server timing of one abnormal state on one character.
struct AbStateTiming {
    std::uint32_t m_uiStateKey;      // the AbState.brn key
    std::uint32_t m_uiRemainingMs;   // remaining time in milliseconds
    std::uint32_t m_uiSubStateValue; // selects the SubAbState.brn row with the state's name
    std::uint16_t m_usHandle;        // the character carrying the state
};

// The attach kinds of AddEffectOnChar and AddAbStateEffect.
enum : std::uint32_t {
    kEffectAttachRoot = 0,
    kEffectAttachGround = 1,
    kEffectAttachChest = 2,
    kEffectAttachHairLink = 3,
};

class EffectManager {
public:
    // Life ---------------------------------------------------------------------------------

    // Init
    //   Start-up: makes the manager's texture palette (without the search of the global
    //   texture list), replacing any previous one; always true.
    static bool Init();

    // Clear
    //   Termination: releases the texture palette, detaches and deletes every effect, empties
    //   the list, the registry and the model cache and frees the state timings.
    static void Clear();

    // ClearAll
    //   The login road's reset between worlds: detaches and deletes every effect (the models,
    //   the palette and the state timings stay).
    static void ClearAll();

    // IsInitialized
    //   Between Init and Clear.
    static bool IsInitialized();

    // SetEffectsEnabled / AreEffectsEnabled
    //   The effects switch, on at the start; the administrator commands turn it off and on.
    static void SetEffectsEnabled(bool bEnabled);
    static bool AreEffectsEnabled();

    // GetTexturePalette
    //   The palette the models are read through; null outside Init and Clear.
    static NiTexturePalette* GetTexturePalette();

    // Registry -----------------------------------------------------------------------------

    // Register
    //   Appends the effect to the list and the registry (held by the manager from now on). Does
    //   not attach or start it. Null and an effect already registered are ignored.
    static void Register(Effect* pkEffect);

    // IsRegistered
    static bool IsRegistered(const Effect* pkEffect);

    // AttachToWorld / DetachFromWorld
    //   The sub-effects first (recursively, in list order), then the root, under (or away from)
    //   the World's effect root. Null is ignored; DetachFromWorld only for registered effects.
    static void AttachToWorld(Effect* pkEffect);
    static void DetachFromWorld(Effect* pkEffect);

    // DeleteEffect
    //   A registered effect leaves the list and the registry and is deleted, without OnRemoved.
    static void DeleteEffect(Effect* pkEffect);

    // RemoveEffect
    //   DetachFromWorld, then DeleteEffect: how every other subsystem ends an effect early.
    static void RemoveEffect(Effect* pkEffect);

    // StartEffect
    //   AttachToWorld and Effect::Start at the current time (an effect waiting for its chain
    //   stops waiting); null is ignored.
    static void StartEffect(Effect* pkEffect);

    // SetFollowUp
    //   The registered effect waits for an effect chained to it (SetNextEffect): it is taken
    //   off the World and neither ends nor updates until the first one hands over.
    static void SetFollowUp(Effect* pkEffect);

    // Update
    //   The frame step: the finished effects are handled last to first (their chained effects
    //   kept, detached, OnRemoved, deleted), the chained ones that are registered are attached
    //   and started, then every effect is updated at fTime. An effect waiting for the one
    //   chained to it is neither asked nor updated until that one hands over.
    static void Update(float fTime);

    // GetEffects / GetCount
    //   The registered effects in registration order.
    static const std::vector<Effect*>& GetEffects();
    static std::uint32_t GetCount();

    // GetEffectId / FindEffectById
    //   A registered effect's id (never 0; ids are not reused) and the effect of an id (null
    //   once it is deleted), for callers that keep effects by number.
    static std::uint32_t GetEffectId(const Effect* pkEffect);
    static Effect* FindEffectById(std::uint32_t uiId);

    // OnHolderDestroyed
    //   The character embedding pkHolder is being destroyed: no effect reaches it as its owner
    //   any more.
    static void OnHolderDestroyed(const EffectHolder* pkHolder);

    // Models ---------------------------------------------------------------------------------

    // LoadEffectModel
    //   The model of the named effect, kept in the cache (callers clone it): null while the
    //   effects switch is off or for a null name; a cached model as it is; otherwise the file
    //   effect folder + name + ".nif" read whole through the manager's palette, named after the
    //   effect and cached. Null when it does not load (nothing is cached; the next call tries
    //   again).
    static NiNode* LoadEffectModel(const char* pcName);

    // GetSizeRatio
    //   The world bound radius of the node "SizeBound" in pkOther over that of "SizeBound" in
    //   pkModel; 1.0 when either is missing or either radius is 0.
    static float GetSizeRatio(NiAVObject* pkModel, NiAVObject* pkOther);

    // GetSizeRatioByName
    //   GetSizeRatio with the named effect's model; 1.0 when pkOther or the model is missing.
    static float GetSizeRatioByName(const char* pcName, NiAVObject* pkOther);

    // Creation -------------------------------------------------------------------------------

    // AddEffectAt
    //   An Effect of a clone of the named model at the point, facing the direction, its
    //   placement scaled by |fScale|; registered, attached and started at fStart.
    static bool AddEffectAt(const char* pcName, float x, float y, float z, float dx, float dy,
                            float dz, float fStart, float fScale);

    // CreateEffectAt
    //   An Effect at the point, facing the direction only when bUseFacing; registered, not
    //   attached or started (StartEffect does that).
    static Effect* CreateEffectAt(const char* pcName, float x, float y, float z, float dx, float dy,
                                  float dz, std::uint32_t uiIgnored, bool bUseFacing);

    // CreateAttachedEffect
    //   An AttachEff carrying the owner handle, facing the direction; registered only.
    static AttachEff* CreateAttachedEffect(const char* pcName, std::uint16_t usOwnerHandle,
                                           float dx, float dy, float dz, std::uint32_t uiIgnored);

    // AddEffectOnChar
    //   An AttachEff on the character's node of the attach kind (0 and 1 the root, 2 the Chest
    //   node, 3 the HairLink node, each falling back to the root), listed in the character's
    //   holder; looping when bLoop; pinned when bPin or the name is exactly
    //   "Sta_TimeAttackLast"; the character's handle; an aura when bAura. Registered, attached
    //   and, when bStart, started at fStart. The effect is given in ppkOut (may be null).
    static bool AddEffectOnChar(AttachEff** ppkOut, const char* pcName, Char* pkChar,
                                std::uint32_t uiKind, float fStart, bool bLoop, bool bAura,
                                bool bPin, bool bStart);

    // AddAbStateEffect
    //   AddEffectOnChar looping, without pin or aura, not started; with the state's AbState and
    //   SubAbState rows it waits for the server's timing (SetAbStateTiming).
    static bool AddAbStateEffect(AttachEff** ppkOut, const char* pcName, Char* pkChar,
                                 std::uint32_t uiKind, std::uint32_t uiIgnoredA,
                                 std::uint32_t uiIgnoredB, std::uint32_t uiStateKey);

    // AddEffectOnCharNode
    //   An AttachEff on the character's node of the kind without a fall-back (2 the Chest node,
    //   3 the HairLink node, others the root), listed in its holder, without an owner handle;
    //   registered; attached and started at fStart when bStart.
    static AttachEff* AddEffectOnCharNode(const char* pcName, Char* pkChar, std::uint32_t uiKind,
                                          float fStart, bool bStart);

    // AddModelOnNode
    //   An AttachEff of the given model (already a clone) following pkNode, in no holder;
    //   looping when bLoop; registered, attached and started at fStart.
    static bool AddModelOnNode(AttachEff** ppkOut, NiNode* pkModel, NiNode* pkNode, float fStart,
                               bool bLoop);

    // AddEffectOnNode
    //   AddModelOnNode with a clone of the named model.
    static bool AddEffectOnNode(AttachEff** ppkOut, const char* pcName, NiNode* pkNode,
                                float fStart, bool bLoop);

    // AddNamedCharEffect
    //   A clone of pkModel named pcPrefix + the character's name, on its HairLink node (with its
    //   holder) when it has one, carrying its handle; with a duration it lasts that long and is
    //   started now. Registered, never attached to the World. Null for a null character or
    //   model, or an empty character name.
    static AttachEff* AddNamedCharEffect(Char* pkChar, const char* pcPrefix,
                                         std::uint32_t uiIgnored, NiNode* pkModel, float fDuration);

    // RemoveNamedCharEffect
    //   Deletes the first attached effect of the handle whose root is named "QldEff" + that
    //   character's name (pcName is not used); nothing without such a character.
    static void RemoveNamedCharEffect(std::uint16_t usHandle, const char* pcName);

    // AddNamedEffect / RemoveNamedEffect
    //   The in-game framework's names of the two above (the mover's "QldEff" effect).
    static AttachEff* AddNamedEffect(Char* pkChar, const char* pcPrefix, std::uint32_t uiKind,
                                     NiNode* pkNode, float fValue) {
        return AddNamedCharEffect(pkChar, pcPrefix, uiKind, pkNode, fValue);
    }
    static void RemoveNamedEffect(std::uint16_t usHandle, const char* pcName) {
        RemoveNamedCharEffect(usHandle, pcName);
    }

    // Queries and switches -------------------------------------------------------------------

    // FindByOwnerHandle
    //   The first attached effect (list order) carrying the owner handle; other classes are
    //   skipped.
    static Effect* FindByOwnerHandle(std::uint16_t usHandle);

    // FindProjectile
    //   The first projectile whose shooter has the handle and whose shot id is usShotId.
    static ArrowEff* FindProjectile(std::uint16_t usShotId, std::uint16_t usShooterHandle);

    // SetAuraVisible
    //   Shows or hides every aura effect ("ChrAura").
    static void SetAuraVisible(bool bVisible);

    // SetEffectVisible
    //   For a registered effect: Effect::SetVisible, and with bReattach also attached to (shown)
    //   or detached from (hidden) the World.
    static void SetEffectVisible(Effect* pkEffect, bool bVisible, bool bReattach);

    // SetCameraEffect
    //   A camera effect still registered is ended (finished, duration -1, no loop); then
    //   pkEffect (may be null) drives the camera.
    static void SetCameraEffect(Effect* pkEffect);
    static Effect* GetCameraEffect();

    // SetAbStateTiming
    //   Stores the server's timing {state key, remaining ms, sub-state value} for the handle
    //   (replacing the record of the same state and handle), then ApplyAbStateTiming.
    static void SetAbStateTiming(const std::uint32_t aulRecord[3], std::uint16_t usHandle);

    // ApplyAbStateTiming
    //   Gives the matching state effects the frequency and phase the timing asks and starts
    //   each once.
    static void ApplyAbStateTiming(std::uint16_t usHandle, std::uint32_t uiStateKey);

    // GetAbStateTimings
    static const std::vector<AbStateTiming>& GetAbStateTimings();

    // Projectiles ----------------------------------------------------------------------------

    // LaunchProjectile / LaunchProjectileById / LaunchProjectileTagged
    //   An ArrowEff from the shooter's hand homing on the target's chest at fSpeed, carrying the
    //   damage (copied) for the shot id (0xFFFF for the first and the last), playing the hit
    //   effect on arrival at the hit point (0 the chest, other the position). False for a null
    //   shooter or target, a speed of 0 or no model.
    static bool LaunchProjectile(const char* pcName, const char* pcHitEffect, Char* pkShooter,
                                 Char* pkTarget, float fStart, float fSpeed,
                                 const BattleDamageList* pkDamage, std::uint32_t uiHitPoint,
                                 bool bRightHand);
    static bool LaunchProjectileById(const char* pcName, const std::uint8_t* pucSkillRow,
                                     Char* pkShooter, Char* pkTarget, float fStart, float fSpeed,
                                     std::uint16_t usShotId, const BattleDamageList* pkDamage,
                                     std::uint32_t uiHitPoint, bool bRightHand);
    static bool LaunchProjectileTagged(const char* pcName, const char* pcHitEffect, Char* pkShooter,
                                       Char* pkTarget, float fStart, float fSpeed,
                                       const BattleDamageList* pkDamage, std::uint32_t uiHitPoint,
                                       bool bRightHand, std::uint16_t usTag);

    // Character action effects ---------------------------------------------------------------

    // SpawnActionEffect
    //   The effect of an action-effect row at its attach point of the actor (or target),
    //   following the point's node when the row asks, bound to the sequence for a '*' name,
    //   facing the actor's direction when asked, scaled to the actor's "SizeBound", started at
    //   now + max(fDelay, 0). The effect, or null when none is made.
    static Effect* SpawnActionEffect(const std::uint8_t* pucRecord, std::uint32_t uiSequence,
                                     float fDelay, Char* pkActor, Char* pkTarget,
                                     std::uint32_t uiIgnored);

    // SpawnSkillEffect
    //   Effect uiIndex (0 to 2) of a skill row, the same way, at the picked spot when bUseSpot
    //   and the actor has one; no size scaling; started now. Null when none is made.
    static Effect* SpawnSkillEffect(const ActionRecord* pkRecord, std::uint32_t uiIndex,
                                    Char* pkActor, Char* pkTarget, bool bUseSpot);
};
