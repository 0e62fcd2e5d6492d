#include "client/characters/CharEffectHooks.h"

namespace {

CharEffectHooks* g_pkHooks = nullptr;

CharEffectHooks& Defaults() {
    static CharEffectHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

CharEffectId CharEffectHooks::AddEffectOnNode(const char* /*pcName*/, NiNode* /*pkNode*/) {
    return kNoCharEffect;
}

CharEffectId CharEffectHooks::AddEffectOnChar(const char* /*pcName*/, Char* /*pkChar*/) {
    return kNoCharEffect;
}

CharEffectId CharEffectHooks::StartObjectEffect(NiAVObject* /*pkObject*/, Char* /*pkChar*/) {
    return kNoCharEffect;
}

void CharEffectHooks::RemoveEffect(CharEffectId /*uiId*/) {}

void CharEffectHooks::SetEffectShown(CharEffectId /*uiId*/, bool /*bShown*/, bool /*bRelist*/) {}

CharEffectHooks* SetCharEffectHooks(CharEffectHooks* pkHooks) {
    CharEffectHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

CharEffectHooks& GetCharEffectHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
