/*
 * Chains screen effects through render targets: BeginFrame redirects the scene into the first
 * enabled effect, and ApplyAll then passes the picture from effect to effect into the default
 * target. Both pick targets through FirstEnabledFrom, so the enabled flags have to stay the same
 * between the two calls of a frame.
 */
#include "engine-ext/ScreenEffectManager.h"

#include "engine-ext/CGlowScreenEffect.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine/core/render/NiRenderer.h"

namespace {

constexpr const char* kGlowShader = "FxGlowScreenEffect";
constexpr const char* kGlowName = "GlowScreenEffect";

// The manager; a plain pointer so that it is never torn down at exit after the engine.
ScreenEffectManager* g_pkManager = nullptr;

} // namespace

ScreenEffectManager* ScreenEffectManager::Get() {
    if (!g_pkManager) {
        // The pointer is set before the glow is added, so a Get reached during the registration
        // would find this manager rather than make a second.
        g_pkManager = new ScreenEffectManager;
        g_pkManager->AddGlowEffect();
    }
    return g_pkManager;
}

bool ScreenEffectManager::Exists() {
    return g_pkManager != nullptr;
}

void ScreenEffectManager::Destroy() {
    delete g_pkManager;
    g_pkManager = nullptr;
}

ScreenEffectManager::~ScreenEffectManager() {
    Clear();
}

bool ScreenEffectManager::AddGlowEffect() {
    CGlowScreenEffect* pkGlow = new CGlowScreenEffect(kGlowShader, false);
    pkGlow->m_strName = kGlowName;
    m_kEffects.push_back(pkGlow);
    return PropertyRegistry::Get().Register(pkGlow);
}

CScreenEffect* ScreenEffectManager::FirstEnabledFrom(std::size_t uiStart) const {
    for (std::size_t ui = uiStart; ui < m_kEffects.size(); ui++) {
        if (m_kEffects[ui]->IsEnabled()) {
            return m_kEffects[ui];
        }
    }
    return nullptr;
}

void ScreenEffectManager::BeginFrame() {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer) {
        return;
    }
    CScreenEffect* pkFirst = FirstEnabledFrom(0);
    // Without an enabled effect the group in use is left as it is, neither ended nor cleared.
    if (!pkFirst) {
        return;
    }
    if (pkRenderer->IsTargetGroupActive()) {
        pkRenderer->EndUsingRenderTargetGroup();
    }
    pkRenderer->BeginUsingRenderTargetGroup(pkFirst->GetRenderTargetGroup(), NiRenderer::CLEAR_ALL);
}

std::uint32_t ScreenEffectManager::ApplyAll() {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer) {
        return 0;
    }
    std::uint32_t uiWalked = 0;
    for (std::size_t ui = 0; ui < m_kEffects.size(); ui++, uiWalked++) {
        CScreenEffect* pkEffect = m_kEffects[ui];
        if (!pkEffect->IsEnabled()) {
            continue;
        }
        if (pkRenderer->IsTargetGroupActive()) {
            pkRenderer->EndUsingRenderTargetGroup();
        }
        // With effects A and C enabled and B disabled between them, A draws into C's group and C
        // into the default one.
        CScreenEffect* pkNext = FirstEnabledFrom(ui + 1);
        pkEffect->Apply(pkNext ? pkNext->GetRenderTargetGroup()
                               : pkRenderer->GetDefaultRenderTargetGroup());
    }
    return uiWalked;
}

void ScreenEffectManager::Reset() {
    PropertyRegistry& kRegistry = PropertyRegistry::Get();
    // The name has to be freed before AddGlowEffect registers a new glow under it, and the old
    // glow is unregistered while the list still holds it.
    if (CBaseObject* pkGlow = kRegistry.FindObject(kGlowName)) {
        kRegistry.Unregister(pkGlow);
    }
    Clear();
    AddGlowEffect();
}

void ScreenEffectManager::Clear() {
    for (CScreenEffectPtr& spEffect : m_kEffects) {
        // Released explicitly, because another holder could keep the effect alive after the list
        // lets go of it.
        spEffect->ReleaseDeviceData();
        spEffect = nullptr;
    }
    m_kEffects.clear();
}
