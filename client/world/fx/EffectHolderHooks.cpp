/*
 * Holds the one global pointer through which effect holders reach the world's effects, falling
 * back to do-nothing defaults while it is null.
 */
#include "client/world/fx/EffectHolderHooks.h"

namespace {

EffectHolderHooks* g_pkHooks = nullptr;

EffectHolderHooks& Defaults() {
    // Built at the first call, so it is ready even for a caller running during static
    // initialization.
    static EffectHolderHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

void EffectHolderHooks::SetEffectVisible(AttachEff* /*pkEffect*/, bool /*bVisible*/) {}

void EffectHolderHooks::RemoveEffect(AttachEff* /*pkEffect*/) {}

void EffectHolderHooks::OnHolderDestroyed(const EffectHolder* /*pkHolder*/) {}

EffectHolderHooks* SetEffectHolderHooks(EffectHolderHooks* pkHooks) {
    EffectHolderHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

EffectHolderHooks& GetEffectHolderHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
