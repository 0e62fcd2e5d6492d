#pragma once

#include <cstdint>

class NiGeometryData;
class NiScreenTexture;
class NiSkinInstance;
class NiSkinPartition;

// The interface of the process-wide service that groups the device buffers of geometry data,
// skin partitions and screen textures; the renderer installs its implementation at
// initialisation. The answers here are those of a manager that holds nothing. Making a manager
// makes it the instance; destroying it clears the instance.
class NiPackingGroupManager {
public:
    // A group of buffers the renderer packs together; the renderer defines it.
    class PackingGroup {
    public:
        virtual ~PackingGroup() = default;
    };

    // The kinds of group: the renderer keeps static geometry in one and geometry that changes
    // every frame in the other.
    static constexpr std::uint32_t STATIC_GROUP = 1;
    static constexpr std::uint32_t VOLATILE_GROUP = 2;

    // ~NiPackingGroupManager
    //   Clears the instance when it is this manager.
    virtual ~NiPackingGroupManager();

    NiPackingGroupManager(const NiPackingGroupManager&) = delete;
    NiPackingGroupManager& operator=(const NiPackingGroupManager&) = delete;

    // GetPackingGroup
    //   The group of a kind (0, 1 or 2); null here.
    virtual PackingGroup* GetPackingGroup(std::uint32_t uiKind);

    // DestroyPackingGroup
    //   Removes and destroys an empty group; false here.
    virtual bool DestroyPackingGroup(PackingGroup* pkGroup);

    // IsPackingGroupEmpty
    //   Whether a group holds nothing; true here.
    virtual bool IsPackingGroupEmpty(PackingGroup* pkGroup);

    // AddScreenTexture
    //   Makes the screen texture's buffer data in the group; false here.
    virtual bool AddScreenTexture(PackingGroup* pkGroup, NiScreenTexture* pkScreenTexture);

    // AddModelData
    //   Puts the geometry data (with its skin instance, or null) into the group; false here.
    virtual bool AddModelData(PackingGroup* pkGroup, NiGeometryData* pkData,
                              NiSkinInstance* pkSkinInstance);

    // ReleaseScreenTexture
    //   Releases the screen texture's buffer data; false here.
    virtual bool ReleaseScreenTexture(NiScreenTexture* pkScreenTexture);

    // ReleaseModelData
    //   Releases the buffer data of the geometry data or of the skin partition; false here.
    virtual bool ReleaseModelData(NiGeometryData* pkData, NiSkinPartition* pkPartition);

    // GetManager
    //   The manager in place, or null.
    static NiPackingGroupManager* GetManager() { return ms_pkManager; }

protected:
    // NiPackingGroupManager
    //   Becomes the instance (a later manager replaces it).
    NiPackingGroupManager();

private:
    static NiPackingGroupManager* ms_pkManager;
};
