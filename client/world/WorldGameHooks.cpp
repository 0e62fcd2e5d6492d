/*
 * Keeps one program-wide pointer to the installed hooks and hands out either that object or a
 * shared default one. The member bodies are the base-class answers, so a derived class overrides
 * what it can serve and inherits neutral results for the rest. The pointer is read on each fetch,
 * so a reference fetched before an install still names the earlier object.
 */
#include "client/world/WorldGameHooks.h"

namespace {

// Null stands for the defaults; constant initialisation sets it before any dynamic initialiser
// runs.
WorldGameHooks* g_pkHooks = nullptr;

// Built on the first call, so it is ready even during another file's static initialisation.
WorldGameHooks& Defaults() {
    static WorldGameHooks s_kDefaults;
    return s_kDefaults;
}

} // namespace

const GuildDataView* WorldGameHooks::GetMyGuildData() {
    return nullptr;
}

const std::map<std::uint16_t, std::uint32_t>* WorldGameHooks::GetGuildRelationMap() {
    return nullptr;
}

const char* WorldGameHooks::FindGuildName(std::uint32_t /*uiGuildId*/) {
    return nullptr;
}

bool WorldGameHooks::FindPartyMember(const char* /*pcName*/) {
    return false;
}

const MiniHouseNodeTree* WorldGameHooks::GetMiniHouseNodeTree() {
    return nullptr;
}

std::uint16_t WorldGameHooks::GetCharUnderMouse() {
    return kNoHandle;
}

std::uint16_t WorldGameHooks::GetPickedGroundItem() {
    return kNoHandle;
}

void WorldGameHooks::UpdateEffects(float /*fTime*/) {}

bool WorldGameHooks::IsBeginnerTipShown() {
    return false;
}

bool WorldGameHooks::FindMiniHouseObjectId(NiAVObject*, std::uint16_t&) {
    return false;
}

std::uint32_t WorldGameHooks::GetMiniHouseMode() {
    return 0;
}

std::uint32_t WorldGameHooks::GetMiniHouseSubMode() {
    return 0;
}

std::uint16_t WorldGameHooks::GetCurrentHouseObjectId() {
    return 0;
}

bool WorldGameHooks::FindCurrentHouseObjectKind(std::uint8_t&) {
    return false;
}

bool WorldGameHooks::FindMiniHouseObject(NiAVObject*, MiniHouseObjectInfo&) {
    return false;
}

// None is 65535 here, whereas the current object's id uses 0.
std::uint16_t WorldGameHooks::GetSelectedMiniHouseObjectId() {
    return 65535;
}

void WorldGameHooks::SelectMiniHouseObject(std::uint16_t) {}

void WorldGameHooks::SelectClickedMiniHouseObject(NiAVObject*, std::uint16_t) {}

void WorldGameHooks::PickMiniHouseObject(NiAVObject*, std::uint32_t, std::uint32_t) {}

std::uint32_t WorldGameHooks::PlaceMiniHouseObject() {
    return 0;
}

bool WorldGameHooks::IsMiniHouseWindowBusy() {
    return false;
}

void WorldGameHooks::SetMapToggleFlags(bool, bool) {}

void WorldGameHooks::EndMiniHouseEdit() {}

void WorldGameHooks::EnterMiniHouse(std::uint8_t) {}

void WorldGameHooks::RegisterMiniHouseObject(NiAVObject*, NiNode*) {}

// Deletes neither object. With A installed, passing B returns A; passing A again later restores
// it.
WorldGameHooks* SetWorldGameHooks(WorldGameHooks* pkHooks) {
    WorldGameHooks* pkBefore = g_pkHooks;
    g_pkHooks = pkHooks;
    return pkBefore;
}

WorldGameHooks& GetWorldGameHooks() {
    return g_pkHooks != nullptr ? *g_pkHooks : Defaults();
}
