/*
 * Setter and getter share one function-local camera reference.
 */
#include "client/world/ScreenTextCameras.h"

#include "engine/core/object/NiRefPtr.h"

namespace {

NiRefPtr<NiCamera>& HeadUpTextCamera() {
    // Constructed on first call, so even static initialisers elsewhere can use it.
    static NiRefPtr<NiCamera> s_spCamera;
    return s_spCamera;
}

} // namespace

void SetHeadUpTextCamera(NiCamera* pkCamera) {
    HeadUpTextCamera() = pkCamera;
}

NiCamera* GetHeadUpTextCamera() {
    return HeadUpTextCamera();
}
