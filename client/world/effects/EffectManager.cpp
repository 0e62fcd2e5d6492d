#include "client/world/effects/EffectManager.h"

#include <map>
#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/KtLayout.h"
#include "client/world/palette/TexturePalette.h"
#include "engine/core/object/NiRefPtr.h"

namespace {

struct EffectModels {
    bool m_bInitialized = false;
    bool m_bEffectsEnabled = true;
    NiRefPtr<NiTexturePalette> m_spPalette;
    std::map<std::string, NiNodePtr> m_kCache;
    std::uint32_t m_uiClearAlls = 0;
    std::uint32_t m_uiUpdates = 0;
    float m_fLastUpdateTime = 0.0f;
};

EffectModels& Models() {
    static EffectModels s_kModels;
    return s_kModels;
}

} // namespace

bool EffectManager::Init() {
    EffectModels& kModels = Models();
    kModels.m_spPalette = TexturePalette::Create(false);
    kModels.m_bInitialized = true;
    return true;
}

void EffectManager::Shutdown() {
    EffectModels& kModels = Models();
    kModels.m_spPalette = nullptr;
    kModels.m_kCache.clear();
    kModels.m_bInitialized = false;
}

bool EffectManager::IsInitialized() {
    return Models().m_bInitialized;
}

void EffectManager::SetEffectsEnabled(bool bEnabled) {
    Models().m_bEffectsEnabled = bEnabled;
}

bool EffectManager::AreEffectsEnabled() {
    return Models().m_bEffectsEnabled;
}

NiNode* EffectManager::LoadEffectModel(const char* pcName) {
    EffectModels& kModels = Models();
    if (!kModels.m_bEffectsEnabled || pcName == nullptr) {
        return nullptr;
    }
    const auto kFound = kModels.m_kCache.find(pcName);
    if (kFound != kModels.m_kCache.end()) {
        return kFound->second;
    }
    const std::string kPath = std::string(GetEffectDir()) + pcName + ".nif";
    NiNodePtr spModel = KtLayout::LoadNifAll(kPath.c_str(), kModels.m_spPalette);
    if (!spModel) {
        return nullptr;
    }
    spModel->SetName(pcName);
    NiNode* pkModel = spModel;
    kModels.m_kCache.emplace(pcName, std::move(spModel));
    return pkModel;
}

void EffectManager::ClearAll() {
    Models().m_uiClearAlls++;
}

std::uint32_t EffectManager::GetClearAllCount() {
    return Models().m_uiClearAlls;
}

void EffectManager::Update(float fTime) {
    EffectModels& kModels = Models();
    kModels.m_uiUpdates++;
    kModels.m_fLastUpdateTime = fTime;
}

std::uint32_t EffectManager::GetUpdateCount() {
    return Models().m_uiUpdates;
}

float EffectManager::GetLastUpdateTime() {
    return Models().m_fLastUpdateTime;
}

NiTexturePalette* EffectManager::GetTexturePalette() {
    return Models().m_spPalette;
}
