#pragma once

// The renderer's geometry-group manager, the engine's packing-group service: it makes the
// groups (kind 0 a new shared group, kind 1 the unshared group, kind 2 the dynamic group),
// attaches geometry data, skinned geometry and screen textures to them and detaches them.

#include <cstdint>
#include <vector>

#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/target/NiPackingGroupManager.h"
#include "engine/renderer/dx9/NiDX9GeometryGroup.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiDX9DynamicGeometryGroup;
class NiDX9GeometryBufferData;
class NiDX9IndexBufferManager;
class NiRenderTargetGroup;
class NiDX9UnsharedGeometryGroup;
class NiDX9VertexBufferManager;

class NiDX9GeometryGroupManager : public NiPackingGroupManager {
public:
    // The group kinds.
    static constexpr std::uint32_t SHARED = 0;
    static constexpr std::uint32_t UNSHARED = 1;
    static constexpr std::uint32_t DYNAMIC = 2;

    // NiDX9GeometryGroupManager
    //   The manager in place for the device (one reference held) and the renderer's
    //   skinned-geometry object (only stored).
    NiDX9GeometryGroupManager(IDirect3DDevice9* pkDevice, NiDX9VertexBufferManager* pkSkinned);

    // ~NiDX9GeometryGroupManager
    //   Deletes every group, frees the pooled chunks and chips (when all are back) and releases
    //   the device.
    ~NiDX9GeometryGroupManager() override;

    // CreateGroup
    //   Kind 0: a new shared group; 1: the unshared group, 2: the dynamic group (each made on
    //   first request). A new group joins the manager's groups and gets its device. Null for
    //   another kind or when memory runs out.
    virtual NiDX9GeometryGroup* CreateGroup(std::uint32_t uiKind);

    // DestroyGroup
    //   Removes and deletes an empty group of this manager; false otherwise.
    virtual bool DestroyGroup(NiDX9GeometryGroup* pkGroup);

    // IsGroupEmpty
    //   Whether the group holds no buffer data; true for null.
    virtual bool IsGroupEmpty(NiDX9GeometryGroup* pkGroup);

    // AddObjectToGroup
    //   The group makes the data's buffer data; false for null arguments, data that has buffer
    //   data already, or when it cannot be made.
    virtual bool AddObjectToGroup(NiGeometryData* pkData, NiDX9GeometryGroup* pkGroup);

    // AddSkinnedObjectToGroup
    //   With hardware skinning and a skin partition: buffer data for every partition (false,
    //   nothing made, when the first has some already). Otherwise the data's skinned buffer
    //   data, once (false when it exists).
    virtual bool AddSkinnedObjectToGroup(NiDX9GeometryGroup* pkGroup, NiGeometryData* pkData,
                                         NiSkinInstance* pkSkin);
    // AddSkinnedObjectToGroup (with the flag)
    //   As above, with the draw's own choice of hardware skinning instead of the caps'.
    bool AddSkinnedObjectToGroup(NiDX9GeometryGroup* pkGroup, NiGeometryData* pkData,
                                 NiSkinInstance* pkSkin, bool bHardwareSkinning);

    // RemoveObjectFromGroup / RemoveSkinnedObjectFromGroup
    //   The owning group removes the buffer data (partition by partition for skinned
    //   objects); a group left empty is purged. False when nothing was removed.
    virtual bool RemoveObjectFromGroup(NiGeometryData* pkData);
    virtual bool RemoveSkinnedObjectFromGroup(NiGeometryData* pkData, NiSkinInstance* pkSkin);

    // The engine's packing-group interface, forwarded to the operations above: kinds as for
    // CreateGroup; groups not of this manager are refused (null, false, or empty).
    PackingGroup* GetPackingGroup(std::uint32_t uiKind) override;
    bool DestroyPackingGroup(PackingGroup* pkGroup) override;
    bool IsPackingGroupEmpty(PackingGroup* pkGroup) override;
    bool AddModelData(PackingGroup* pkGroup, NiGeometryData* pkData,
                      NiSkinInstance* pkSkinInstance) override;
    bool ReleaseModelData(NiGeometryData* pkData, NiSkinPartition* pkPartition) override;
    // AddModelData (with the flag)
    //   As AddModelData, skinned data split into partitions when bHardwareSkinning is set.
    bool AddModelData(PackingGroup* pkGroup, NiGeometryData* pkData, NiSkinInstance* pkSkinInstance,
                      bool bHardwareSkinning);

    // AddScreenTexture
    //   Makes the screen texture's buffer data in the group unless it has renderer data;
    //   false then, for a foreign group or when memory runs out.
    bool AddScreenTexture(PackingGroup* pkGroup, NiScreenTexture* pkScreenTexture) override;

    // ReleaseScreenTexture
    //   The owning group releases the screen texture's buffer data; false when there is none.
    bool ReleaseScreenTexture(NiScreenTexture* pkScreenTexture) override;

    // The most rectangles a screen texture's geometry holds: the four vertices of each must stay
    // within the reach of 16-bit indices.
    static constexpr std::uint32_t MAX_SCREEN_RECTS = 0x10000 / 4;
    // The screen vertex: pixel position (x, y, 0, 1), colour, one texture-coordinate pair.
    static constexpr std::uint32_t SCREEN_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    static constexpr std::uint32_t SCREEN_STRIDE = 28;

    // PrepareScreenTexture
    //   The screen texture's buffer data, made in the group when it has none, with flags
    //   0x1400000 (one texture set, colours) and one stream. bRewrite tells whether its vertex
    //   buffer must be rewritten: it had none (one is then made for the rectangles' vertices,
    //   base vertex 0; none for no rectangles) or the one it has cannot hold them. Null when
    //   there is no buffer data and it cannot be made in the group.
    NiDX9GeometryBufferData* PrepareScreenTexture(PackingGroup* pkGroup,
                                                  NiScreenTexture* pkScreenTexture, bool& bRewrite);

    // PackScreenTexture
    //   Rebuilds the screen texture's geometry from its rectangles placed on buffer 0 of
    //   pkTarget: four screen vertices and two triangles (six indices) per rectangle, at most
    //   MAX_SCREEN_RECTS of them (the rest are left out); a rectangle that cannot be placed
    //   collapses to a point. No rectangles leave no indices and nothing to draw. False
    //   without buffer data or managers, or when a buffer cannot be made or written.
    bool PackScreenTexture(NiScreenTexture* pkScreenTexture, const NiRenderTargetGroup* pkTarget,
                           NiDX9IndexBufferManager* pkIBManager);

    // SetHardwareSkinning / GetHardwareSkinning
    //   Whether the renderer's capability flags have four-matrix vertex blending.
    void SetHardwareSkinning(bool bHardwareSkinning) { m_bHardwareSkinning = bHardwareSkinning; }
    bool GetHardwareSkinning() const { return m_bHardwareSkinning; }

    // GetGroupCount / GetGroup
    //   The manager's groups; null past the count.
    std::uint32_t GetGroupCount() const { return static_cast<std::uint32_t>(m_kGroups.size()); }
    NiDX9GeometryGroup* GetGroup(std::uint32_t uiIndex) const {
        return uiIndex < m_kGroups.size() ? m_kGroups[uiIndex] : nullptr;
    }

    IDirect3DDevice9* GetDevice() const { return m_spD3DDevice; }
    NiDX9VertexBufferManager* GetSkinnedGeometry() const { return m_pkSkinned; }

private:
    // FindGroup
    //   The group of this manager that is pkGroup, or null.
    NiDX9GeometryGroup* FindGroup(const PackingGroup* pkGroup) const;

    // RemoveSkinned
    //   Removes the buffer data of every partition of pkPartition and the data's skinned
    //   buffer data, purging groups left empty; whether anything was removed.
    bool RemoveSkinned(NiGeometryData* pkData, NiSkinPartition* pkPartition);

    // PurgeIfEmpty
    //   Purges a group left without buffer data; nothing for null.
    void PurgeIfEmpty(NiDX9GeometryGroup* pkGroup);

    std::vector<NiDX9GeometryGroup*> m_kGroups;
    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
    NiDX9VertexBufferManager* m_pkSkinned;
    bool m_bHardwareSkinning = false;
    NiDX9UnsharedGeometryGroup* m_pkUnshared = nullptr;
    NiDX9DynamicGeometryGroup* m_pkDynamic = nullptr;
};
