#include "client/ui/KtUiCamera.h"

#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

KtUiCamera::KtUiCamera() : m_spUiRoot(new NiNode), m_spRenderer(NiRenderer::GetRenderer()) {
    // Windows are drawn in list order over the scene: no depth test, and lighting that leaves
    // their vertex colours and textures as they are.
    NiRefPtr<NiZBufferProperty> spDepth = new NiZBufferProperty;
    spDepth->SetZBufferTest(false);
    spDepth->SetZBufferWrite(false);
    m_spUiRoot->AttachPropertyRef(spDepth);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    m_spUiRoot->AttachPropertyRef(spMaterial);

    LookAtWorldPoint(NiPoint3(0.0f, 0.0f, 100.0f), NiPoint3(0.0f, -1.0f, 0.0f));
    SetScreenFrustum();
}

KtUiCamera::~KtUiCamera() = default;

void KtUiCamera::SetScreenFrustum() {
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    const NiRenderTargetGroup* pkTarget =
        m_spRenderer ? m_spRenderer->GetDefaultRenderTargetGroup() : nullptr;
    if (pkTarget) {
        fWidth = static_cast<float>(pkTarget->GetWidth(0));
        fHeight = static_cast<float>(pkTarget->GetHeight(0));
    }
    SetViewFrustum(0.5f, fWidth + 0.5f, fHeight - 0.5f, -0.5f, kNearDepth, kFarDepth, true);
    UpdateViewProjection();
    m_spUiRoot->SetTranslate(0.0f, -fHeight, 1.0f);
}

void KtUiCamera::GetScreenSize(const NiCamera* pkScreen, float& rfWidth, float& rfHeight) {
    rfWidth = 0.0f;
    rfHeight = 0.0f;
    if (pkScreen != nullptr) {
        const NiFrustum& kFrustum = pkScreen->GetViewFrustum();
        rfWidth = kFrustum.m_fRight - kFrustum.m_fLeft;
        rfHeight = kFrustum.m_fTop - kFrustum.m_fBottom;
    }
}

bool KtUiCamera::WorldToScreen(const NiCamera* pkCamera, float fWidth, float fHeight,
                               const NiPoint3& kPoint, NiPoint3& kOut) {
    if (!pkCamera) {
        return false;
    }
    float fScreenX = 0.0f;
    float fScreenY = 0.0f;
    if (!pkCamera->WorldPointToScreen(kPoint, fScreenX, fScreenY,
                                      NiCamera::DEFAULT_ZERO_TOLERANCE)) {
        return false;
    }
    // The depth a perspective projection gives the point, from 0 at the near plane to 1 at
    // the far plane, spread over 1 .. 10000.
    const NiFrustum& kFrustum = pkCamera->GetViewFrustum();
    const float fNear = kFrustum.m_fNear;
    const float fFar = kFrustum.m_fFar;
    const float fDistance = (kPoint - pkCamera->GetWorldLocation()).Length();
    // A point at the camera, or a frustum without depth, has no depth to give.
    if (!(fDistance > 0.0f) || !(fFar > fNear)) {
        return false;
    }
    const float fDepth =
        ((fFar / (fFar - fNear)) * fDistance - fFar * fNear / (fFar - fNear)) / fDistance;
    kOut.x = fScreenX * fWidth;
    kOut.y = (1.0f - fScreenY) * fHeight;
    kOut.z = fDepth * (kFarDepth - kNearDepth) + kNearDepth;
    return true;
}
