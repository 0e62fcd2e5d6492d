#include "client/world/WorldLayers.h"

#include <new>

#include "client/world/ScreenTextCameras.h"
#include "engine/core/object/NiRefPtr.h"

bool HeadUpTextManager::Init() {
    NiRefPtr<NiCamera> spCamera = new (std::nothrow) NiCamera;
    if (!spCamera) {
        return false;
    }
    SetHeadUpTextCamera(spCamera);
    return true;
}

void HeadUpTextManager::Shutdown() {
    SetHeadUpTextCamera(nullptr);
}

namespace {

std::uint32_t& HeadUpTextClears() {
    static std::uint32_t s_uiClears = 0;
    return s_uiClears;
}

} // namespace

void HeadUpTextManager::Clear() {
    HeadUpTextClears()++;
}

std::uint32_t HeadUpTextManager::GetClearCount() {
    return HeadUpTextClears();
}

bool MapObjectManager::Init() {
    return true;
}
