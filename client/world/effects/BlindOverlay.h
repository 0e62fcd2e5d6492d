#pragma once

// The darkness over the player's view while the main character is blinded: one full-screen
// quad textured with "BlindEffect.dds" and drawn after the scene. Its blend lets the scene
// through in proportion to the quad's alpha, so the view starts almost black (alpha 0.1) and
// clears as the blindness runs out; near the end the picture also widens past the screen
// edges. The game framework owns the one instance: it starts it from the battle messages that
// report the blind state, rescales it when the state changes, updates it every frame and draws
// it after the scene.

#include <cstdint>

#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class NiRenderer;

class BlindOverlay : public NiRefObject {
public:
    // The texture, in the effect folder.
    static constexpr const char* kTextureName = "BlindEffect.dds";
    // The quad's alpha at the start.
    static constexpr float kStartAlpha = 0.1f;
    // The texture rectangle: the picture covers the middle of the screen and its clamped
    // edges the rest.
    static constexpr float kTextureLeft = -2.0f;
    static constexpr float kTextureTop = -0.7f;
    static constexpr float kTextureRight = 3.0f;
    static constexpr float kTextureBottom = 1.7f;
    // Alpha blending, source factor INVSRCALPHA, destination factor SRCALPHA, no alpha test.
    static constexpr std::uint16_t kAlphaFlags = 0x00CF;
    // Past this alpha the quad grows every update by these multiples of the alpha's root.
    static constexpr float kGrowthAlpha = 0.88f;
    static constexpr float kGrowLeft = 0.275f;
    static constexpr float kGrowTop = 0.125f;
    static constexpr float kGrowWidth = 0.55f;
    static constexpr float kGrowHeight = 0.25f;

    // BlindOverlay
    //   Off: every field zero, no quad.
    BlindOverlay();
    ~BlindOverlay() override;

    BlindOverlay(const BlindOverlay&) = delete;
    BlindOverlay& operator=(const BlindOverlay&) = delete;

    // Start
    //   Darkens the view for fDuration seconds measured against fTotal: a new quad over the
    //   whole screen at alpha 0.1, the clock waiting for the next update, shown set.
    void Start(float fDuration, float fTotal);

    // Rescale
    //   With a quad, a total of at least 1.0 and at least 1.0 s remaining: the time that
    //   remains is kept as a share of a total of 1.0, so the rest runs out within one second.
    //   Otherwise nothing.
    void Rescale();

    // Update
    //   Once remaining is 0 or less: the quad is released and the clock and shown cleared.
    //   Otherwise the time since the last update is taken from remaining, and while total is
    //   above remaining the alpha follows the time gone; past 0.88 the quad grows as well.
    void Update(float fTime);

    // Render
    //   With a quad: the renderer's open batch is closed when a frame is open, then the quad
    //   is drawn. Nothing without a quad or a renderer.
    void Render(NiRenderer* pkRenderer);

    // GetRemaining / GetTotal / GetLastTime / GetQuad / GetShown
    //   The fields as they stand.
    float GetRemaining() const { return m_fRemaining; }
    float GetTotal() const { return m_fTotal; }
    float GetLastTime() const { return m_fLastTime; }
    NiScreenElements* GetQuad() const { return m_spQuad; }
    std::uint8_t GetShown() const { return m_ucShown; }

private:
    float m_fRemaining;
    float m_fTotal;
    float m_fLastTime;
    NiScreenElementsPtr m_spQuad;
    std::uint8_t m_ucShown;
};

using BlindOverlayPtr = NiRefPtr<BlindOverlay>;
