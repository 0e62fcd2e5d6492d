#include "engine-ext/ScreenEffectManager.h"

#include <memory>
#include <new>

#include "engine/core/target/NiRenderTargetGroup.h"

namespace {

std::unique_ptr<ScreenEffectManager>& Instance() {
    static std::unique_ptr<ScreenEffectManager> s_spManager;
    return s_spManager;
}

} // namespace

ScreenEffectManager* ScreenEffectManager::Get() {
    std::unique_ptr<ScreenEffectManager>& rspManager = Instance();
    if (rspManager == nullptr) {
        rspManager.reset(new (std::nothrow) ScreenEffectManager);
    }
    return rspManager.get();
}

bool ScreenEffectManager::Exists() {
    return Instance() != nullptr;
}

void ScreenEffectManager::Shutdown() {
    Instance().reset();
}

void ScreenEffectManager::RecreateTargets(NiRenderer* pkRenderer) {
    const NiRenderTargetGroup* pkGroup =
        pkRenderer != nullptr ? pkRenderer->GetDefaultRenderTargetGroup() : nullptr;
    m_uiTargetWidth = pkGroup != nullptr ? pkGroup->GetWidth(0) : 0;
    m_uiTargetHeight = pkGroup != nullptr ? pkGroup->GetHeight(0) : 0;
    m_uiRecreateCount++;
}
