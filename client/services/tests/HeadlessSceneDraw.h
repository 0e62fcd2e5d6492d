#pragma once

// Drawing a scene headless for the pixel tests of the characters: a light from the front upper
// left, a camera aimed from an eye point at a target point, and one frame of the scene read
// back from the back buffer.

#include <gtest/gtest.h>

#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "platform/d3d9/tests/PixelTestSupport.h"

namespace headless {

// FrontLight
//   A warm directional light shining from the front upper left, with a cool ambient part.
inline NiRefPtr<NiDirectionalLight> FrontLight() {
    NiRefPtr<NiDirectionalLight> spLight = new NiDirectionalLight;
    spLight->SetDiffuseColor(NiColor(1.0f, 0.95f, 0.85f));
    spLight->SetAmbientColor(NiColor(0.35f, 0.35f, 0.4f));
    NiPoint3 kDirection(0.4f, 0.8f, -0.45f);
    kDirection = kDirection * (1.0f / kDirection.Length());
    const NiPoint3 kSide = NiPoint3::NormalizedCross(kDirection, NiPoint3(0.0f, 0.0f, 1.0f));
    NiMatrix3 kTurn;
    kTurn.SetCol(0, kDirection);
    kTurn.SetCol(1, NiPoint3::Cross(kSide, kDirection));
    kTurn.SetCol(2, kSide);
    spLight->SetRotate(kTurn);
    return spLight;
}

// AimCamera
//   The camera at the eye looking at the target with z up (a camera looks along its own x
//   axis, its y axis up, its z axis right), a square frustum reaching 400 units.
inline void AimCamera(NiCamera& rkCamera, const NiPoint3& kEye, const NiPoint3& kTarget) {
    NiPoint3 kLook = kTarget - kEye;
    kLook = kLook * (1.0f / kLook.Length());
    const NiPoint3 kRight = NiPoint3::NormalizedCross(kLook, NiPoint3(0.0f, 0.0f, 1.0f));
    NiMatrix3 kTurn;
    kTurn.SetCol(0, kLook);
    kTurn.SetCol(1, NiPoint3::Cross(kRight, kLook));
    kTurn.SetCol(2, kRight);
    rkCamera.SetRotate(kTurn);
    rkCamera.SetTranslate(kEye);
    rkCamera.SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 400.0f));
    rkCamera.Update(0.0f);
}

// DrawLit
//   The scene under FrontLight (the light on a node of its own above the scene, taken away
//   again afterwards) through the camera over a grey blue background, read back into rkImage.
inline void DrawLit(NiDX9Renderer& rkRenderer, NiCamera* pkCamera, NiNode* pkScene,
                    d3d9test::RgbaImage& rkImage) {
    NiRefPtr<NiDirectionalLight> spLight = FrontLight();
    NiNodePtr spDrawn = new NiNode;
    spDrawn->AttachChild(pkScene);
    spDrawn->AttachChild(spLight);
    spLight->AttachAffectedNode(spDrawn);
    spDrawn->Update(0.0f, false);
    spDrawn->UpdateProperties();
    spDrawn->UpdateEffects();

    rkRenderer.SetBackgroundColor(NiColor(0.55f, 0.6f, 0.7f));
    bool bDrawn = rkRenderer.BeginFrame() &&
                  rkRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
    if (bDrawn) {
        NiVisibleArray kVisible;
        NiFrustumPlaneSet kCuller(&kVisible);
        NiDrawScene(pkCamera, spDrawn, kCuller);
        bDrawn = rkRenderer.EndUsingRenderTargetGroup() && rkRenderer.EndFrame();
    }
    EXPECT_TRUE(bDrawn) << "the frame is drawn";
    IDirect3DSurface9* pkBack = nullptr;
    if (bDrawn && rkRenderer.GetD3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO,
                                                           &pkBack) == D3D_OK) {
        EXPECT_TRUE(d3d9test::ReadTarget(rkRenderer.GetD3DDevice(), pkBack, rkImage));
        pkBack->Release();
        EXPECT_TRUE(rkRenderer.DisplayFrame());
    } else {
        ADD_FAILURE() << "no back buffer to read";
    }
    spDrawn->DetachChild(spLight);
    spDrawn->DetachChild(pkScene);
}

} // namespace headless
