#pragma once

// The renderer's packing-group service: one group per kind (0, 1 static, 2 volatile), made on
// the first request and kept until destroyed. Geometry buffer data is not built yet, so a group
// accepts no geometry or screen texture and stays empty; the additions and releases refuse.

#include <cstdint>
#include <memory>

#include "engine/core/target/NiPackingGroupManager.h"
#include "platform/d3d9/D3D9.h"

class NiDX9VertexBufferManager;

// A group of device buffers packed together.
class NiDX9PackingGroup : public NiPackingGroupManager::PackingGroup {
public:
    // NiDX9PackingGroup
    //   An empty group of that kind.
    explicit NiDX9PackingGroup(std::uint32_t uiKind) : m_uiKind(uiKind) {}

    std::uint32_t GetKind() const { return m_uiKind; }

    // IsEmpty
    //   Whether the group holds nothing: always, nothing can be added yet.
    bool IsEmpty() const { return true; }

    // DestroyDeviceObjects
    //   Releases the group's default-pool objects before a device reset: it holds none.
    void DestroyDeviceObjects() {}

private:
    std::uint32_t m_uiKind;
};

class NiDX9PackingGroupManager : public NiPackingGroupManager {
public:
    // The group kinds the manager serves: 0 to 2.
    static constexpr std::uint32_t NUM_KINDS = 3;

    // NiDX9PackingGroupManager
    //   The manager in place for the device and the vertex-buffer manager (neither owned).
    NiDX9PackingGroupManager(IDirect3DDevice9* pkDevice, NiDX9VertexBufferManager* pkVBManager);

    // ~NiDX9PackingGroupManager
    //   Destroys the groups.
    ~NiDX9PackingGroupManager() override;

    // SetHardwareSkinning / GetHardwareSkinning
    //   Whether the renderer's capability flags have hardware skinning.
    void SetHardwareSkinning(bool bHardwareSkinning) { m_bHardwareSkinning = bHardwareSkinning; }
    bool GetHardwareSkinning() const { return m_bHardwareSkinning; }

    // GetPackingGroup
    //   The group of kind 0, 1 or 2, made when there is none; null for another kind or when
    //   it cannot be made.
    PackingGroup* GetPackingGroup(std::uint32_t uiKind) override;

    // DestroyPackingGroup
    //   Destroys a group of this manager that is empty; false for null or a foreign group.
    bool DestroyPackingGroup(PackingGroup* pkGroup) override;

    // IsPackingGroupEmpty
    //   Whether the group holds nothing; true for null.
    bool IsPackingGroupEmpty(PackingGroup* pkGroup) override;

    // AddScreenTexture / AddModelData / ReleaseScreenTexture / ReleaseModelData
    //   False: geometry buffer data cannot be made yet, so nothing is added or held.
    bool AddScreenTexture(PackingGroup* pkGroup, NiScreenTexture* pkScreenTexture) override;
    bool AddModelData(PackingGroup* pkGroup, NiGeometryData* pkData,
                      NiSkinInstance* pkSkinInstance) override;
    bool ReleaseScreenTexture(NiScreenTexture* pkScreenTexture) override;
    bool ReleaseModelData(NiGeometryData* pkData, NiSkinPartition* pkPartition) override;

    IDirect3DDevice9* GetDevice() const { return m_pkD3DDevice; }
    NiDX9VertexBufferManager* GetVBManager() const { return m_pkVBManager; }

private:
    IDirect3DDevice9* m_pkD3DDevice;
    NiDX9VertexBufferManager* m_pkVBManager;
    bool m_bHardwareSkinning = false;
    std::unique_ptr<NiDX9PackingGroup> m_apkGroups[NUM_KINDS];
};
