/*
 * Builds a textured black quad in Start, then lets Update count the remaining time down and turn
 * it into the quad's alpha, with Render drawing the result. The existence of the quad is what
 * switches the work on: Rescale and Render do nothing without it, and Update releases it once the
 * time is used up. A last time of 0 marks a clock that has not started yet.
 */
#include "client/world/effects/BlindOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/services/ClientDirectories.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"

namespace {

// The quad's one polygon.
constexpr int kPolygon = 0;

} // namespace

BlindOverlay::BlindOverlay()
    : m_fRemaining(0.0f), m_fTotal(0.0f), m_fLastTime(0.0f), m_spQuad(nullptr), m_ucShown(0) {}

BlindOverlay::~BlindOverlay() = default;

void BlindOverlay::Start(float fDuration, float fTotal) {
    // A second Start replaces the times and the quad, so a running darkness begins again instead
    // of adding up.
    m_fRemaining = fDuration;
    m_fTotal = fTotal;
    m_fLastTime = 0.0f;

    // One black quad over the whole screen in normalised units.
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
    const int iPolygon = spData->Insert(4);
    spData->SetRectangle(iPolygon, 0.0f, 0.0f, 1.0f, 1.0f);
    // Across, the rectangle spans 5 texture widths from -2 to 3, so the picture itself lies
    // between 2/5 and 3/5 of the screen. Down, it spans 2.4 and the picture lies between about
    // 0.29 and 0.71.
    spData->SetTextureRect(iPolygon, 0, kTextureLeft, kTextureTop, kTextureRight, kTextureBottom);
    spData->SetColors(iPolygon, NiColorRGBA(0.0f, 0.0f, 0.0f, kStartAlpha));
    spData->UpdateBound();
    m_spQuad = new NiScreenElements(spData);

    // Unlit: the vertex colours are the emissive colour and nothing else lights the quad.
    NiRefPtr<NiVertexColorProperty> spColours = new NiVertexColorProperty;
    spColours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spColours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetFlags(kAlphaFlags);
    const std::string kTexture = std::string(GetEffectDir()) + kTextureName;
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty(kTexture.c_str());
    // Clamping is what stretches the picture's edge over the rest of the quad; wrapping would
    // repeat the picture instead.
    spTexturing->SetBaseClampMode(NiTexturingProperty::CLAMP_S_CLAMP_T);
    spTexturing->SetBaseFilterMode(NiTexturingProperty::FILTER_NEAREST);
    spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    m_spQuad->AttachPropertyRef(spColours);
    m_spQuad->AttachPropertyRef(spAlpha);
    m_spQuad->AttachPropertyRef(spTexturing);
    m_spQuad->UpdateProperties();
    m_spQuad->Update(0.0f);
    m_ucShown = 1;
}

void BlindOverlay::Rescale() {
    // The lower limit on the total also keeps the division below away from zero.
    if (!m_spQuad || m_fTotal < 1.0f || m_fRemaining < 1.0f) {
        return;
    }
    // The smaller value is taken so that the share never exceeds 1. With 4 s left of 10 the result
    // is 0.4 of 1.0, and the next alpha starts from (1 - 0.4 + 1) / 2 = 0.8.
    m_fRemaining = std::min(m_fRemaining, m_fTotal) / m_fTotal;
    m_fTotal = 1.0f;
}

void BlindOverlay::Update(float fTime) {
    // 1: run out.
    if (m_fRemaining <= 0.0f) {
        m_spQuad = nullptr;
        m_fLastTime = 0.0f;
        m_ucShown = 0;
        return;
    }
    // 2: the first update after a start only sets the clock.
    if (m_fLastTime == 0.0f) {
        // The difference below is then 0, so the time between Start and the first update is not
        // charged to the blindness.
        m_fLastTime = fTime;
    }
    const float fDelta = fTime - m_fLastTime;
    m_fLastTime = fTime;
    m_fRemaining -= fDelta;
    // 3: the alpha follows the time gone; near the end the picture widens as well.
    if (!m_spQuad) {
        return;
    }
    NiScreenElementsData* pkData = m_spQuad->GetScreenElementsData();
    if (pkData && m_fTotal > m_fRemaining) {
        // With a total of 10 and 5 left the alpha is 6 / 11, about 0.55. The last step can take
        // remaining below 0, which would give more than 1, hence the clamp; the quad itself goes
        // at the next update.
        const float fAlpha =
            std::clamp((m_fTotal - m_fRemaining + 1.0f) / (m_fTotal + 1.0f), 0.0f, 1.0f);
        pkData->SetColors(kPolygon, NiColorRGBA(0.0f, 0.0f, 0.0f, fAlpha));
        float fLeft = 0.0f;
        float fTop = 0.0f;
        float fWidth = 0.0f;
        float fHeight = 0.0f;
        if (fAlpha > kGrowthAlpha && pkData->GetRectangle(kPolygon, fLeft, fTop, fWidth, fHeight)) {
            const float fRoot = std::sqrt(fAlpha);
            // The rectangle just read already contains earlier growth, so the steps add up. Width
            // grows by twice what left moves, and height by twice what top moves, which keeps the
            // centre in place: at alpha 0.9 the first step gives left -0.26 and width 1.52, still
            // centred on 0.5.
            pkData->SetRectangle(kPolygon, fLeft - kGrowLeft * fRoot, fTop - kGrowTop * fRoot,
                                 fWidth + kGrowWidth * fRoot, fHeight + kGrowHeight * fRoot);
            pkData->UpdateBound();
        }
    }
    m_spQuad->Update(fTime);
}

void BlindOverlay::Render(NiRenderer* pkRenderer) {
    if (!m_spQuad || !pkRenderer) {
        return;
    }
    // The scene's batch is drawn first, so that the quad lies over all of it.
    if (pkRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME) {
        pkRenderer->EndBatch();
    }
    m_spQuad->Draw(pkRenderer);
}
