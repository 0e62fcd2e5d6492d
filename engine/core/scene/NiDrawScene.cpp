/*
 * Takes a scene from culling to drawing through the global renderer, in three layers that can also
 * be entered separately. The outer one culls into an array, the middle one brackets the drawing
 * with the accumulator's begin and end, and the inner one queues the geometry or renders it at
 * once. Each layer fetches the renderer itself and returns quietly without one.
 */
#include "engine/core/scene/NiDrawScene.h"

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/render/NiAccumulator.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiVisibleArray.h"

void NiDrawScene(NiCamera* pkCamera, NiAVObject* pkScene, NiFrustumPlaneSet& kCuller,
                 NiVisibleArray* pkTarget) {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || !pkCamera || !pkScene) {
        return;
    }
    NiVisibleArray* pkArray = pkTarget ? pkTarget : kCuller.GetVisibleArray();
    if (!pkArray) {
        return;
    }
    pkRenderer->SetCameraData(pkCamera);
    // Emptied before culling so that geometry from an earlier call is not drawn again.
    pkArray->RemoveAll();
    kCuller.Cull(pkCamera, pkScene, pkArray);
    NiDrawVisibleArray(pkCamera, *pkArray);
}

void NiDrawVisibleArray(NiCamera* pkCamera, NiVisibleArray& kArray) {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || !pkCamera) {
        return;
    }
    // Held for the call: drawing may replace the renderer's accumulator.
    NiRefPtr<NiAccumulator> spAccumulator = pkRenderer->GetAccumulator();
    if (spAccumulator) {
        spAccumulator->BeginAccumulation(pkCamera);
        NiDrawVisibleObjects(kArray);
        // Goes to the accumulator that was begun above, even if the renderer has been given
        // another one meanwhile.
        spAccumulator->EndAccumulation();
    } else {
        NiDrawVisibleObjects(kArray);
    }
}

// Neither begins nor ends accumulation, so a direct caller with an accumulator set has to do both
// around this call.
void NiDrawVisibleObjects(NiVisibleArray& kArray) {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer) {
        return;
    }
    NiAccumulator* pkAccumulator = pkRenderer->GetAccumulator();
    if (pkAccumulator) {
        pkAccumulator->AddVisibleArray(kArray);
        return;
    }
    const std::uint32_t uiCount = kArray.GetCount();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        kArray.GetAt(ui)->RenderImmediate(pkRenderer);
    }
}
