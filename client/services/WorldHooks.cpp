/*
 * Keeps one process-wide pointer to the installed hooks and gives the base class versions that do
 * nothing, so callers of GetWorldHooks can call through the reference without testing for null.
 */
#include "client/services/WorldHooks.h"

namespace {

WorldHooks* s_pkHooks = nullptr;

} // namespace

void WorldHooks::AddEffectOnNode(const char*, NiNode*, NiNode*) {}

WorldEffect* WorldHooks::AddEffectAtPosition(const char*, const NiPoint3&) {
    return nullptr;
}

void WorldHooks::FlagEffect(WorldEffect*) {}

void WorldHooks::LinkEffects(WorldEffect*, WorldEffect*) {}

void WorldHooks::StartEffect(WorldEffect*) {}

void WorldHooks::RemoveEffect(WorldEffect*) {}

NiPoint3 WorldHooks::GetGroundPosition(float fX, float fY) {
    return NiPoint3(fX, fY, 0.0f);
}

void WorldHooks::PlayItemDropSound(std::uint16_t, const NiPoint3&) {}

void WorldHooks::PlayPoolSound(std::uint32_t) {}

WorldHooks* SetWorldHooks(WorldHooks* pkHooks) {
    WorldHooks* pkOld = s_pkHooks;
    s_pkHooks = pkHooks;
    return pkOld;
}

WorldHooks& GetWorldHooks() {
    static WorldHooks s_kDefaults;
    // Chosen anew on each call: a reference fetched before SetWorldHooks still names the earlier
    // object.
    return s_pkHooks != nullptr ? *s_pkHooks : s_kDefaults;
}
