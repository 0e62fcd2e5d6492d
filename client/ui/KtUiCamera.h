#pragma once

// The camera the windows are drawn through: orthographic, one unit per screen pixel, standing at
// the origin and looking along +z with up (0, -1, 0), so that screen y grows downwards. It holds
// the UI root (the node every shown window hangs under) and the renderer whose default render
// target gives the screen size.

#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"

class KtUiCamera : public NiCamera {
    NiDeclareTypeRecord(KtUiCamera, NiCamera);

public:
    // The depth range WorldToScreen maps the near and far planes onto.
    static constexpr float kNearDepth = 1.0f;
    static constexpr float kFarDepth = 10000.0f;

    // KtUiCamera
    //   Takes the global renderer (may be null), makes the UI root with depth test and write off
    //   and a white emissive material, turns to look at (0, 0, 100) with up (0, -1, 0) and sets
    //   the screen frustum.
    KtUiCamera();
    ~KtUiCamera() override;

    // SetScreenFrustum
    //   Re-reads the width W and height H of the renderer's default render target and sets the
    //   orthographic frustum (0.5, W + 0.5, H - 0.5, -0.5, near 1, far 10000); the UI root goes
    //   to (0, -H, 1). Without a renderer or a default target the size is 0 x 0.
    void SetScreenFrustum();

    // GetUiRoot
    //   The node that holds every shown window; never null.
    NiNode* GetUiRoot() const { return m_spUiRoot; }

    // GetRenderer
    //   The renderer taken at construction, or null.
    NiRenderer* GetRenderer() const { return m_spRenderer; }

    // GetScreenSize
    //   The width and height in pixels of the screen a screen camera spans (its frustum's
    //   extents, one unit a pixel); 0 x 0 without a camera.
    static void GetScreenSize(const NiCamera* pkScreen, float& rfWidth, float& rfHeight);

    // WorldToScreen
    //   The screen pixel of world point kPoint seen by pkCamera on a screen of fWidth x fHeight:
    //   x = sx * width, y = (1 - sy) * height from the camera's viewport position (sx, sy), and
    //   a depth (kOut.z) running from 1 at the near plane to 10000 at the far plane. False,
    //   kOut untouched, without a camera, when the point does not project (not in front of the
    //   camera, or outside the frustum), or when it lies at the camera or the frustum has no
    //   depth (far not beyond near), which give no depth.
    static bool WorldToScreen(const NiCamera* pkCamera, float fWidth, float fHeight,
                              const NiPoint3& kPoint, NiPoint3& kOut);

private:
    NiNodePtr m_spUiRoot;
    NiRendererPtr m_spRenderer;
};

using KtUiCameraPtr = NiRefPtr<KtUiCamera>;
