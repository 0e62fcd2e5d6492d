#pragma once

// A live 3D picture inside a window: a scene of its own drawn with its own orthographic camera
// into a square render-target texture, one complete renderer frame per picture, run between
// the application's frames.

#include <cstdint>
#include <memory>

#include "engine/core/math/NiColor.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/core/target/NiRenderedTexture.h"

class NiRenderer;

class RenderToTexture {
public:
    // Create
    //   The object with a 2^uiExponent square texture and its target group (with a depth
    //   buffer); null when there is no renderer or the texture or group cannot be made.
    static std::unique_ptr<RenderToTexture> Create(NiRenderer* pkRenderer,
                                                   std::uint32_t uiExponent);

    // ~RenderToTexture
    //   Releases the scene, the camera, the target group, the texture, then the renderer.
    ~RenderToTexture();

    RenderToTexture(const RenderToTexture&) = delete;
    RenderToTexture& operator=(const RenderToTexture&) = delete;

    // SetCamera
    //   Replaces the camera the scene is drawn through (the old one released); null draws
    //   nothing.
    void SetCamera(NiCamera* pkCamera);

    // SetScene
    //   Replaces the scene (the old one released); null leaves nothing to draw.
    void SetScene(NiNode* pkScene);

    // Render
    //   Draws the scene into the texture in a frame of its own, the toon outline settings
    //   pointed at this camera meanwhile. Nothing without a renderer, scene, texture or camera,
    //   and nothing drawn while another frame is open (the renderer refuses a second frame).
    void Render();

    NiCamera* GetCamera() const { return m_spCamera; }
    NiRenderer* GetRenderer() const { return m_spRenderer; }
    NiRenderedTexture* GetTexture() const { return m_spTexture; }
    NiRenderTargetGroup* GetTargetGroup() const { return m_spTargetGroup; }
    NiNode* GetScene() const { return m_spScene; }
    const NiColorRGBA& GetBackgroundColor() const { return m_kBackgroundColor; }
    void SetBackgroundColor(const NiColorRGBA& kColor) { m_kBackgroundColor = kColor; }
    const NiVisibleArray& GetVisibleArray() const { return m_kVisible; }

private:
    // RenderToTexture
    //   The camera at (0, 0, -100) looking at (0, 0, 100), up (0, -1, 0), with the 32 x 32
    //   unit orthographic view shifted by half a unit; red background; no renderer yet.
    RenderToTexture();

    NiCameraPtr m_spCamera;
    NiRefPtr<NiRenderer> m_spRenderer;
    NiRenderedTexturePtr m_spTexture;
    NiRenderTargetGroupPtr m_spTargetGroup;
    NiNodePtr m_spScene;
    NiColorRGBA m_kBackgroundColor;
    NiVisibleArray m_kVisible;
    NiFrustumPlaneSet m_kCuller;
};
