#pragma once

// The culler the window manager collects the UI with: nothing under the UI root is tested
// against the frustum, every object goes straight to its own AppendVisible. Hidden
// (app-culled) objects are still skipped by the scene walk.

#include "engine/core/scene/NiFrustumPlaneSet.h"

class KtUiCullingProcess : public NiFrustumPlaneSet {
public:
    // KtUiCullingProcess
    //   A culler collecting into pkVisible (not owned; may be null).
    explicit KtUiCullingProcess(NiVisibleArray* pkVisible);
    ~KtUiCullingProcess() override;

    // Process
    //   Hands pkObject to its AppendVisible without a frustum test; nothing for null.
    void Process(NiAVObject* pkObject) override;

    // Cull
    //   Walks pkScene into pkTarget (the culler's own array when null) with pkCamera as the
    //   camera of the walk; no planes are built. Nothing when the camera, the scene or both
    //   arrays are null.
    void Cull(NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkTarget) override;
};
