#include "client/ui/KtUiQuad.h"

#include <algorithm>

#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/target/NiRenderTargetGroup.h"

namespace {

NiCamera* s_pkClipCamera = nullptr;

constexpr std::int32_t kDefaultClipRect[4] = {0, 0, 1024, 768};

// WholePixels
//   f truncated toward zero, kept to +-2^30 (0 for a value that is not a number), so that a
//   quad placed far off the screen converts safely.
float WholePixels(float f) {
    constexpr float kLimit = 1073741824.0f;
    if (!(f == f)) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<std::int32_t>(std::clamp(f, -kLimit, kLimit)));
}

} // namespace

KtUiQuad::KtUiQuad(NiScreenElementsData* pkData)
    : NiScreenElements(pkData), m_spClipRect(new std::int32_t[4]), m_bClip(false) {
    std::copy(kDefaultClipRect, kDefaultClipRect + 4, m_spClipRect.get());
}

KtUiQuad::~KtUiQuad() = default;

void KtUiQuad::SetClipRect(const std::int32_t* piRect) {
    if (!piRect) {
        m_spClipRect.reset();
        return;
    }
    if (!m_spClipRect) {
        m_spClipRect.reset(new std::int32_t[4]);
    }
    std::copy(piRect, piRect + 4, m_spClipRect.get());
}

void KtUiQuad::SetClipCamera(NiCamera* pkCamera) {
    s_pkClipCamera = pkCamera;
}

NiCamera* KtUiQuad::GetClipCamera() {
    return s_pkClipCamera;
}

void KtUiQuad::RenderImmediate(NiRenderer* pkRenderer) {
    const NiRenderTargetGroup* pkTarget =
        pkRenderer ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
    const std::uint32_t uiWidth = pkTarget ? pkTarget->GetWidth(0) : 0;
    const std::uint32_t uiHeight = pkTarget ? pkTarget->GetHeight(0) : 0;
    NiCamera* pkCamera = s_pkClipCamera;
    // A target without size has no pixels to narrow the viewport to.
    if (!m_bClip || !m_spClipRect || uiWidth == 0 || uiHeight == 0 || !pkCamera) {
        NiScreenElements::RenderImmediate(pkRenderer);
        return;
    }

    const NiPoint3 kLocation = pkCamera->GetWorldLocation();
    const NiPoint3 kDirection = pkCamera->GetWorldDirection();
    const NiPoint3 kUp = pkCamera->GetWorldUpVector();
    const NiPoint3 kRight = pkCamera->GetWorldRightVector();
    const NiFrustum kSavedFrustum = pkCamera->GetViewFrustum();
    const NiViewportRect kSavedPort = pkCamera->GetViewPort();

    // The quad's place on the screen, in whole pixels: its world position seen from the clip
    // camera, across along the right vector and down from the top of the target along the up
    // vector. Under the UI root (at (0, -H)) this is the quad's position in the root.
    const NiPoint3 kOffset = GetWorldTranslate() - kLocation;
    const float fW = static_cast<float>(uiWidth);
    const float fH = static_cast<float>(uiHeight);
    const float fX = WholePixels(kOffset.Dot(kRight));
    const float fY = WholePixels(fH - kOffset.Dot(kUp));
    const float fLeft = static_cast<float>(m_spClipRect[0]) + fX;
    const float fTop = static_cast<float>(m_spClipRect[1]) + fY;
    const float fRight = static_cast<float>(m_spClipRect[2]) + fX;
    const float fBottom = static_cast<float>(m_spClipRect[3]) + fY;
    const NiFrustum kFrustum(fLeft + 0.5f, fRight + 0.5f, (fH - fTop) - 0.5f,
                             (fH - fBottom + 1.0f) - 0.5f, 1.0f, kClipFar, true);
    const NiViewportRect kPort(fLeft / fW, fRight / fW, (fH - fTop) / fH, (fH - fBottom) / fH);

    if (pkRenderer->IsRenderingAllowed()) {
        pkRenderer->SetCameraData(kLocation, kDirection, kUp, kRight, kFrustum, kPort);
        NiScreenElements::RenderImmediate(pkRenderer);
        pkRenderer->SetCameraData(kLocation, kDirection, kUp, kRight, kSavedFrustum, kSavedPort);
    }
}
