#pragma once

// The screen effects (glow and the others) that draw the scene into their own render targets
// and over the back buffer. Only the manager's life and the re-making of its targets after a
// display change are here so far; the effects themselves, the frame redirection and their
// application come with the screen effects.

#include <cstdint>

#include "engine/core/render/NiRenderer.h"

class ScreenEffectManager {
public:
    // Get
    //   The manager, made on first use; null when it cannot be allocated.
    static ScreenEffectManager* Get();

    // Exists
    //   Whether the manager has been made (and not shut down).
    static bool Exists();

    // Shutdown
    //   Deletes the manager; the next Get makes a new one.
    static void Shutdown();

    // RecreateTargets
    //   Makes the effects' render targets again at the size of the renderer's back buffer (the
    //   first target of its default group); the size is 0 x 0 without a renderer.
    void RecreateTargets(NiRenderer* pkRenderer);

    // BeginFrame / ApplyAll
    //   Around the drawing of a framework's scene: BeginFrame would point the scene's drawing
    //   at the effects' targets, ApplyAll lay the effects over the back buffer. With no effect
    //   made yet both only count their calls.
    void BeginFrame() { m_uiBeginFrameCount++; }
    void ApplyAll() { m_uiApplyCount++; }

    // GetBeginFrameCount / GetApplyCount
    //   How often BeginFrame and ApplyAll ran.
    std::uint32_t GetBeginFrameCount() const { return m_uiBeginFrameCount; }
    std::uint32_t GetApplyCount() const { return m_uiApplyCount; }

    // GetTargetWidth / GetTargetHeight / GetRecreateCount
    //   The size the targets were last made at, and how often RecreateTargets ran.
    std::uint32_t GetTargetWidth() const { return m_uiTargetWidth; }
    std::uint32_t GetTargetHeight() const { return m_uiTargetHeight; }
    std::uint32_t GetRecreateCount() const { return m_uiRecreateCount; }

private:
    ScreenEffectManager() = default;

    std::uint32_t m_uiTargetWidth = 0;
    std::uint32_t m_uiTargetHeight = 0;
    std::uint32_t m_uiRecreateCount = 0;
    std::uint32_t m_uiBeginFrameCount = 0;
    std::uint32_t m_uiApplyCount = 0;
};
