// The loading frame the start-up shows between its steps: the loading picture over the whole
// screen and the progress bar over it, drawn as one complete frame of its own.

#include "client/shell/app/GameCursor.h"

#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"

namespace {

// The loading frame's bar: its place and height in screen units, and its width per percent.
constexpr float kBarLeft = 0.27734f;
constexpr float kBarTop = 0.7552f;
constexpr float kBarHeight = 0.015f;
constexpr float kBarWidthPerPercent = 0.005f;

// NewQuad
//   A one-polygon screen quad at (left, top) of (width x height) screen units with white
//   vertex colours, showing the texture rectangle (0, 0)-(right, 1).
NiRefPtr<NiScreenElements> NewQuad(float fLeft, float fTop, float fWidth, float fHeight,
                                   float fTextureRight) {
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
    const int iPolygon = spData->Insert(4);
    spData->SetRectangle(iPolygon, fLeft, fTop, fWidth, fHeight);
    spData->SetColors(iPolygon, NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    spData->SetTextureRect(iPolygon, 0, 0.0f, 0.0f, fTextureRight, 1.0f);
    spData->UpdateBound();
    return new NiScreenElements(spData);
}

} // namespace

void DrawLoadingFrame(std::uint32_t uiPercent, NiTexture* pkPicture, NiTexture* pkBar) {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (pkRenderer == nullptr) {
        return;
    }
    // 1, 2: the picture over the screen and the bar, textured, white, unblended.
    const float fPercent = static_cast<float>(uiPercent);
    NiRefPtr<NiScreenElements> spPicture = NewQuad(0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    NiRefPtr<NiScreenElements> spBar =
        NewQuad(kBarLeft, kBarTop, fPercent * kBarWidthPerPercent, kBarHeight, fPercent * 0.01f);
    NiRefPtr<NiVertexColorProperty> spColours = new NiVertexColorProperty;
    spColours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spColours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(false);
    NiScreenElements* apkQuads[2] = {spPicture, spBar};
    NiTexture* apkTextures[2] = {pkPicture, pkBar};
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        spTexturing->SetBaseTexture(apkTextures[ui]);
        apkQuads[ui]->AttachPropertyRef(spTexturing);
        apkQuads[ui]->AttachPropertyRef(spColours);
        apkQuads[ui]->AttachPropertyRef(spAlpha);
        apkQuads[ui]->UpdateProperties();
        apkQuads[ui]->Update(0.0f);
    }
    // 3: one complete frame.
    if (pkRenderer->GetFrameState() != NiRenderer::FRAMESTATE_INSIDE_FRAME) {
        pkRenderer->BeginFrame();
    }
    if (pkRenderer->GetFrameState() == NiRenderer::FRAMESTATE_INSIDE_FRAME &&
        !pkRenderer->IsTargetGroupActive()) {
        pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
    }
    if (pkRenderer->IsTargetGroupActive()) {
        pkRenderer->SetScreenSpaceCameraData(nullptr);
    }
    spPicture->Draw(pkRenderer);
    spBar->Draw(pkRenderer);
    if (pkRenderer->IsTargetGroupActive()) {
        pkRenderer->EndUsingRenderTargetGroup();
    }
    pkRenderer->EndFrame();
    pkRenderer->DisplayFrame();
}
