#pragma once

// What an effect holder asks of the world's effects, which live above the characters: the
// effects library installs its EffectHolderHooks at start-up. Until then no attached effect
// exists, and the defaults show, hide and remove nothing.

class AttachEff;
class EffectHolder;

class EffectHolderHooks {
public:
    virtual ~EffectHolderHooks() = default;

    // SetEffectVisible
    //   Effect::SetVisible: shows or hides the attached effect.
    virtual void SetEffectVisible(AttachEff* pkEffect, bool bVisible);

    // RemoveEffect
    //   EffectManager::RemoveEffect: detaches the attached effect from the world and deletes
    //   it; on its way out it leaves its holder's list.
    virtual void RemoveEffect(AttachEff* pkEffect);

    // OnHolderDestroyed
    //   The character embedding the holder is going: no effect may reach it as its owner again.
    virtual void OnHolderDestroyed(const EffectHolder* pkHolder);
};

// SetEffectHolderHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
EffectHolderHooks* SetEffectHolderHooks(EffectHolderHooks* pkHooks);

// GetEffectHolderHooks
//   The installed hooks, or the defaults.
EffectHolderHooks& GetEffectHolderHooks();
