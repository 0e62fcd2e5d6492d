#include "client/world/WorldGameHooks.h"

namespace {

WorldGameHooks* g_pkHooks = nullptr;

WorldGameHooks& Defaults() {
    static WorldGameHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

void WorldGameHooks::UpdateEffects(float /*fTime*/) {}

bool WorldGameHooks::IsBeginnerTipShown() {
    return false;
}

bool WorldGameHooks::FindMiniHouseObjectId(NiAVObject*, std::uint16_t&) {
    return false;
}

WorldGameHooks* SetWorldGameHooks(WorldGameHooks* pkHooks) {
    WorldGameHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

WorldGameHooks& GetWorldGameHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
