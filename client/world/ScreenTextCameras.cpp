#include "client/world/ScreenTextCameras.h"

#include "engine/core/object/NiRefPtr.h"

namespace {

NiRefPtr<NiCamera>& HeadUpTextCamera() {
    static NiRefPtr<NiCamera> s_spCamera;
    return s_spCamera;
}

NiRefPtr<NiCamera>& HitTextCamera() {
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

void SetHitTextCamera(NiCamera* pkCamera) {
    HitTextCamera() = pkCamera;
}

NiCamera* GetHitTextCamera() {
    return HitTextCamera();
}
