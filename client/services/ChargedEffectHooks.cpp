/*
 * Swaps and calls one plain function pointer; the setter returns the previous hook so that a
 * caller can put it back later.
 */
#include "client/services/ChargedEffectHooks.h"

namespace {

ChargedEffectValueHook s_pfnChargedEffectValue = nullptr;

} // namespace

ChargedEffectValueHook SetChargedEffectValueHook(ChargedEffectValueHook pfnHook) {
    const ChargedEffectValueHook pfnOld = s_pfnChargedEffectValue;
    s_pfnChargedEffectValue = pfnHook;
    return pfnOld;
}

std::int32_t GetChargedEffectValue(std::uint32_t uiKind) {
    return s_pfnChargedEffectValue != nullptr ? s_pfnChargedEffectValue(uiKind) : 0;
}
