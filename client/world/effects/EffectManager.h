#pragma once

// The effect manager. Only its life, its texture palette, the effects switch, the models of
// the effects and the per-frame step are here so far: a model is read once from the effect
// folder and kept by name, and callers clone what they are given. The live effects, their
// registry and what their update does come with the effects; until then there are none, and
// ClearAll and Update are counted.

#include <cstdint>

#include "engine/core/scene/NiNode.h"

class NiTexturePalette;

class EffectManager {
public:
    // Init
    //   Start-up: makes the manager's texture palette (without the search of the global
    //   texture list), replacing any previous one; always true.
    static bool Init();

    // Shutdown
    //   Termination: releases the texture palette and empties the model cache.
    static void Shutdown();

    // IsInitialized
    //   Between Init and Shutdown.
    static bool IsInitialized();

    // SetEffectsEnabled / AreEffectsEnabled
    //   The effects switch, on at the start; the administrator commands turn it off and on.
    static void SetEffectsEnabled(bool bEnabled);
    static bool AreEffectsEnabled();

    // LoadEffectModel
    //   The model of the named effect, kept in the cache (callers clone it): null while the
    //   effects switch is off or for a null name; a cached model as it is; otherwise the file
    //   effect folder + name + ".nif" read whole (KtLayout::LoadNifAll through the manager's
    //   palette), named after the effect and cached. Null when it does not load (nothing is
    //   cached, so the next call tries again).
    static NiNode* LoadEffectModel(const char* pcName);

    // ClearAll
    //   Ends and removes every live effect; counted.
    static void ClearAll();
    static std::uint32_t GetClearAllCount();

    // Update
    //   Advances every live effect to fTime; counted, the time kept.
    static void Update(float fTime);
    static std::uint32_t GetUpdateCount();
    static float GetLastUpdateTime();

    // GetTexturePalette
    //   The palette the models are read through; null outside Init and Shutdown.
    static NiTexturePalette* GetTexturePalette();
};
