/*
 * Keeps up to one group in each slot of a fixed array, indexed by kind, and hands out raw pointers
 * while the array keeps ownership. Lookups by pointer scan the slots and compare addresses, so a
 * pointer passed in is never dereferenced unless it matches a live slot.
 */
#include "engine/renderer/dx9/NiDX9PackingGroupManager.h"

#include <new>

NiDX9PackingGroupManager::NiDX9PackingGroupManager(IDirect3DDevice9* pkDevice,
                                                   NiDX9VertexBufferManager* pkVBManager)
    : m_pkD3DDevice(pkDevice), m_pkVBManager(pkVBManager) {}

NiDX9PackingGroupManager::~NiDX9PackingGroupManager() = default;

NiPackingGroupManager::PackingGroup*
NiDX9PackingGroupManager::GetPackingGroup(std::uint32_t uiKind) {
    if (uiKind >= NUM_KINDS) {
        return nullptr;
    }
    // Repeated requests for a kind return the same object until it is destroyed. If the nothrow
    // allocation fails, the slot stays null and the next request tries again.
    if (!m_apkGroups[uiKind]) {
        m_apkGroups[uiKind].reset(new (std::nothrow) NiDX9PackingGroup(uiKind));
    }
    return m_apkGroups[uiKind].get();
}

bool NiDX9PackingGroupManager::DestroyPackingGroup(PackingGroup* pkGroup) {
    if (!pkGroup || !IsPackingGroupEmpty(pkGroup)) {
        return false;
    }
    for (std::unique_ptr<NiDX9PackingGroup>& pkOwned : m_apkGroups) {
        if (pkOwned.get() == pkGroup) {
            pkOwned.reset();
            return true;
        }
    }
    return false;
}

bool NiDX9PackingGroupManager::IsPackingGroupEmpty(PackingGroup* pkGroup) {
    for (const std::unique_ptr<NiDX9PackingGroup>& pkOwned : m_apkGroups) {
        if (pkOwned && pkOwned.get() == pkGroup) {
            return pkOwned->IsEmpty();
        }
    }
    // A pointer found in no slot also counts as empty, so DestroyPackingGroup still needs its own
    // search to return false for it.
    return true;
}

bool NiDX9PackingGroupManager::AddScreenTexture(PackingGroup*, NiScreenTexture*) {
    return false;
}

bool NiDX9PackingGroupManager::AddModelData(PackingGroup*, NiGeometryData*, NiSkinInstance*) {
    return false;
}

bool NiDX9PackingGroupManager::ReleaseScreenTexture(NiScreenTexture*) {
    return false;
}

bool NiDX9PackingGroupManager::ReleaseModelData(NiGeometryData*, NiSkinPartition*) {
    return false;
}
