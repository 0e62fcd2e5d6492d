#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/NiPlane.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPortal.h"

// A room of the portal library: a node bounded by wall planes (a point is inside when it lies
// on the positive side of every wall) with three lists: the portals of other rooms that lead
// in, the objects drawn with the room (normally the portals that lead out) and its contents.
// The room's children are the exit list followed by the contents, and culling walks only those
// two lists; while a room is culled, the portals leading into it are inactive, so the culler
// never comes back into it through a chain of portals.
class NiRoom : public NiNode {
    NiDeclareTypeRecord(NiRoom, NiNode);

public:
    // Files from this version on hold the wall planes themselves; older ones link "NiWall"
    // objects.
    static constexpr std::uint32_t WALL_PLANES_VERSION = 0x05000007;

    // A wall: its plane in the room's space and in the world.
    struct Wall {
        NiPlane m_kModelPlane;
        NiPlane m_kWorldPlane;
    };

    using PortalList = NiPointerList<NiRefPtr<NiPortal>>;
    using ObjectList = NiPointerList<NiRefPtr<NiAVObject>>;

    // NiRoom / ~NiRoom
    //   A room without walls and with empty lists; going, it frees its walls and releases the
    //   members of its lists.
    NiRoom();
    ~NiRoom() override;

    // CreateObject
    //   A new room for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling NiNode's part first (NiObject.h). MakeClone is
    // NiNode's: a clone of a room is a plain node.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;

    // AfterLink
    //   The node's post-link step, then each wall object of an old file becomes a wall plane
    //   (carried by the wall's local transform) and is released. A file whose exit or content
    //   list names an object that is not a child of the room fails its load.
    void AfterLink(NiObjectStream& kStream) override;

    // ApplyTransform
    //   Carries the wall planes with the transform and hands it to the children; the room's
    //   own transform stays.
    void ApplyTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate,
                        bool bOnLeft) override;

    // UpdateWorldData
    //   The scene object's world update, then the world wall planes.
    void UpdateWorldData() override;

    // AppendVisible
    //   Unless the room is being culled already: switches off the portals leading in, culls
    //   the exit list and the contents, and switches those portals back as they were.
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;

    // AddEntryPortal / AddExitPortal / AddContent
    //   Appends the object to its list (with a reference) when it is not there yet, then
    //   RebuildChildren. Nothing for null.
    void AddEntryPortal(NiPortal* pkPortal);
    void AddExitPortal(NiAVObject* pkObject);
    void AddContent(NiAVObject* pkObject);

    // RemoveContent
    //   Removes pkObject from the contents, rebuilds the children and returns it; null when it
    //   is not a content.
    NiRefPtr<NiAVObject> RemoveContent(NiAVObject* pkObject);

    // AddWall
    //   Appends a wall with the given model plane; its world plane follows the next update.
    void AddWall(const NiPlane& kModelPlane);

    // GetWallCount / GetWall
    //   The walls, by index (null past the count).
    std::uint32_t GetWallCount() const { return static_cast<std::uint32_t>(m_kWallPlanes.size()); }
    const Wall* GetWall(std::uint32_t uiIndex) const {
        return uiIndex < m_kWallPlanes.size() ? &m_kWallPlanes[uiIndex] : nullptr;
    }

    // ContainsPoint
    //   Whether kPoint lies on the positive side (or on) every world wall plane; a room without
    //   walls contains every point.
    bool ContainsPoint(const NiPoint3& kPoint) const;

    // RebuildChildren
    //   Detaches every child, then attaches the exit list and then the contents, in list order.
    void RebuildChildren();

    // GetEntryPortals / GetExitPortals / GetContents
    //   The three lists; entries may be null.
    const PortalList& GetEntryPortals() const { return m_kEntryPortals; }
    const ObjectList& GetExitPortals() const { return m_kExitPortals; }
    const ObjectList& GetContents() const { return m_kContents; }

    // GetInTraversal
    //   Whether the room is being culled right now.
    bool GetInTraversal() const { return m_bInTraversal; }

protected:
    // ListHeldAsChildren
    //   Whether every member of kList is a child of this room.
    bool ListHeldAsChildren(const ObjectList& kList) const;

    // The wall objects of an old file, until AfterLink converts them.
    NiPointerList<NiRefPtr<NiObject>> m_kPendingWalls;
    std::vector<Wall> m_kWallPlanes;
    PortalList m_kEntryPortals;
    // Scratch: the entry portals' active bits while the room is culled.
    std::vector<std::uint8_t> m_kSavedPortalStates;
    ObjectList m_kExitPortals;
    ObjectList m_kContents;
    bool m_bInTraversal;
};

using NiRoomPtr = NiRefPtr<NiRoom>;
