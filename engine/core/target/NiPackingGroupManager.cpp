/*
 * Keeps the pointer to the current manager and gives the answers of a manager without groups.
 */
#include "engine/core/target/NiPackingGroupManager.h"

NiPackingGroupManager* NiPackingGroupManager::ms_pkManager = nullptr;

NiPackingGroupManager::NiPackingGroupManager() {
    // The latest manager wins: make A, then B, and the pointer is B; destroying A leaves B, while
    // destroying B leaves null, not A.
    ms_pkManager = this;
}

NiPackingGroupManager::~NiPackingGroupManager() {
    // A later manager has replaced this one; it stays in place.
    if (ms_pkManager == this) {
        ms_pkManager = nullptr;
    }
}

NiPackingGroupManager::PackingGroup* NiPackingGroupManager::GetPackingGroup(std::uint32_t) {
    return nullptr;
}

bool NiPackingGroupManager::DestroyPackingGroup(PackingGroup*) {
    return false;
}

bool NiPackingGroupManager::IsPackingGroupEmpty(PackingGroup*) {
    // True where the neighbours answer false, because no add succeeds here.
    return true;
}

bool NiPackingGroupManager::AddScreenTexture(PackingGroup*, NiScreenTexture*) {
    return false;
}

bool NiPackingGroupManager::AddModelData(PackingGroup*, NiGeometryData*, NiSkinInstance*) {
    return false;
}

bool NiPackingGroupManager::ReleaseScreenTexture(NiScreenTexture*) {
    return false;
}

bool NiPackingGroupManager::ReleaseModelData(NiGeometryData*, NiSkinPartition*) {
    return false;
}
