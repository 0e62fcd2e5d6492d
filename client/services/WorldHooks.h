#pragma once

// What the deferred game events and the ground skill effects ask of the world, its effect
// manager and its sound layer, which live above the services: the world installs its
// WorldHooks at start-up. Until then the defaults start no effect, play nothing and put every
// ground point at height 0.

#include <cstdint>

#include "engine/core/math/NiPoint3.h"

class NiNode;
// An effect of the world's effect manager; the world defines it, the services only hold it.
class WorldEffect;

// The interface sound pool's entry of the level-up sound.
inline constexpr std::uint32_t kLevelUpPoolSound = 9;

class WorldHooks {
public:
    virtual ~WorldHooks() = default;

    // AddEffectOnNode
    //   EffectManager::AddEffectOnNode: starts the named effect under the node.
    virtual void AddEffectOnNode(const char* pcName, NiNode* pkNode, NiNode* pkParent);

    // AddEffectAtPosition
    //   EffectManager::AddEffectAtPosition: places the named effect at the position with the
    //   default effect colour; the effect, or null when none is made.
    virtual WorldEffect* AddEffectAtPosition(const char* pcName, const NiPoint3& kPosition);

    // FlagEffect
    //   Flags a placed effect as the second of a linked pair (it waits for the first).
    virtual void FlagEffect(WorldEffect* pkEffect);

    // LinkEffects
    //   Links the first effect to the second, which follows it.
    virtual void LinkEffects(WorldEffect* pkFirst, WorldEffect* pkSecond);

    // StartEffect / RemoveEffect
    //   EffectManager::StartEffect and EffectManager::RemoveEffect.
    virtual void StartEffect(WorldEffect* pkEffect);
    virtual void RemoveEffect(WorldEffect* pkEffect);

    // GetGroundPosition
    //   World::GetGroundPosition: the ground point under (x, y) on the current map; (x, y, 0)
    //   here.
    virtual NiPoint3 GetGroundPosition(float fX, float fY);

    // PlayItemDropSound
    //   SoundManager::PlayItemDropSound: the item's drop sound at the position.
    virtual void PlayItemDropSound(std::uint16_t usItemId, const NiPoint3& kPosition);

    // PlayPoolSound
    //   SoundPool::Play (interface pool, entry, 0, 0).
    virtual void PlayPoolSound(std::uint32_t uiEntry);
};

// SetWorldHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
WorldHooks* SetWorldHooks(WorldHooks* pkHooks);

// GetWorldHooks
//   The installed hooks, or the defaults.
WorldHooks& GetWorldHooks();
