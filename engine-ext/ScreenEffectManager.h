#pragma once

// The screen effects every framework that draws a 3D scene runs: before the scene, drawing is
// sent into the first enabled effect's texture; after it, each enabled effect draws its quad
// into the next enabled effect's target and the last one into the back buffer, which stays
// begun for the windows drawn after it. The only effect made is the glow, registered with the
// property registry under "GlowScreenEffect".

#include <cstdint>
#include <vector>

#include "engine-ext/CScreenEffect.h"

class ScreenEffectManager {
public:
    // Get
    //   The manager; on first use it is made with the glow (AddGlowEffect).
    static ScreenEffectManager* Get();

    // Exists
    //   Whether the manager has been made (and not destroyed).
    static bool Exists();

    // Destroy
    //   Clears the effects and deletes the manager; the next Get makes a new one.
    static void Destroy();

    // AddGlowEffect
    //   Appends a disabled glow of the shader "FxGlowScreenEffect" named "GlowScreenEffect" and
    //   registers it with the property registry; the registration's result.
    bool AddGlowEffect();

    // BeginFrame
    //   Ends a render-target group in use and begins the first enabled effect's group with
    //   every buffer cleared, so the scene drawn next goes into that effect's texture. Nothing
    //   without an enabled effect or a renderer.
    void BeginFrame();

    // ApplyAll
    //   Each enabled effect in order, after ending any group in use, draws into the next
    //   enabled effect's group, the last one into the renderer's default group as it is now
    //   (a group kept from an earlier frame would be stale after a reset). Disabled effects
    //   neither draw nor receive. The number of effects walked.
    std::uint32_t ApplyAll();

    // Reset
    //   After a display-mode change: unregisters "GlowScreenEffect", clears the effects and
    //   adds a fresh, disabled glow; the glow's process-wide settings stay.
    void Reset();

    // Clear
    //   Releases each effect's device data and drops it; the list becomes empty.
    void Clear();

    // GetEffectCount / GetEffectAt
    //   The effects in order; null past the end.
    std::uint32_t GetEffectCount() const { return static_cast<std::uint32_t>(m_kEffects.size()); }
    CScreenEffect* GetEffectAt(std::uint32_t uiIndex) const {
        return uiIndex < m_kEffects.size() ? static_cast<CScreenEffect*>(m_kEffects[uiIndex])
                                           : nullptr;
    }

private:
    ScreenEffectManager() = default;
    ~ScreenEffectManager();

    // FirstEnabledFrom
    //   The first enabled effect at uiStart or after it, or null.
    CScreenEffect* FirstEnabledFrom(std::size_t uiStart) const;

    std::vector<CScreenEffectPtr> m_kEffects;
};
