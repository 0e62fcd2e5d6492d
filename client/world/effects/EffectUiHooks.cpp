#include "client/world/effects/EffectUiHooks.h"

#include <new>

#include "client/world/effects/EffectManager.h"
#include "client/world/effects/NodeAniTimer.h"

namespace {

EffectUiHooks s_kHooks;

} // namespace

std::unique_ptr<KtNodeAniTimer> EffectUiHooks::CreateEffectTimer(const char* pcEffectName) {
    NiNode* pkModel = EffectManager::LoadEffectModel(pcEffectName);
    if (pkModel == nullptr) {
        return nullptr;
    }
    // The clone is held before its kind is checked, so that a clone of another kind is freed.
    NiRefPtr<NiObject> spCopy = pkModel->Clone();
    NiNodePtr spClone = NiDynamicCast<NiNode>(static_cast<NiObject*>(spCopy));
    if (!spClone) {
        return nullptr;
    }
    return std::unique_ptr<KtNodeAniTimer>(new (std::nothrow) NodeAniTimer(spClone));
}

EffectUiHooks& EffectUiHooks::Instance() {
    return s_kHooks;
}
