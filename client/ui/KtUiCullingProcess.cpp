/*
 * Collects a scene's visible objects into an array: Cull lends the process a camera and a target
 * for one pass, and Process lets an object append itself, with no frustum test of its own.
 */
#include "client/ui/KtUiCullingProcess.h"

#include "engine/core/scene/NiAVObject.h"

KtUiCullingProcess::KtUiCullingProcess(NiVisibleArray* pkVisible) : NiFrustumPlaneSet(pkVisible) {}

KtUiCullingProcess::~KtUiCullingProcess() = default;

void KtUiCullingProcess::Process(NiAVObject* pkObject) {
    if (pkObject) {
        pkObject->AppendVisible(*this);
    }
}

void KtUiCullingProcess::Cull(NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkTarget) {
    if (!pkCamera || !pkScene) {
        return;
    }
    // Restored at the end, so pkTarget serves this call only; without one the current array is
    // filled.
    NiVisibleArray* pkSaved = GetVisibleArray();
    if (pkTarget) {
        SetVisibleArray(pkTarget);
    }
    if (GetVisibleArray()) {
        SetCamera(pkCamera);
        pkScene->Cull(*this);
        SetCamera(nullptr);
    }
    SetVisibleArray(pkSaved);
}
