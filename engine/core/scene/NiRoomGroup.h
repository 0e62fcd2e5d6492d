#pragma once

#include "engine/core/object/NiPointerList.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPortalCuller.h"
#include "engine/core/scene/NiRoom.h"

// The root of a portal-divided scene: its rooms and an outside object. Culled, it finds the
// room the camera is in (the last one first) and culls from there through the portals with a
// culler of its own that appends each geometry once; a camera in no room sees the outside
// object instead. The group's children are the outside object followed by the rooms.
class NiRoomGroup : public NiNode {
    NiDeclareTypeRecord(NiRoomGroup, NiNode);

public:
    using RoomList = NiPointerList<NiRefPtr<NiRoom>>;

    // NiRoomGroup / ~NiRoomGroup
    //   No outside object, no rooms, no current room; going, it releases all three and its
    //   portal culler.
    NiRoomGroup();
    ~NiRoomGroup() override;

    // CreateObject
    //   A new room group for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling NiNode's part first (NiObject.h). Rooms are saved
    // last first. MakeClone is NiNode's: a clone of a group is a plain node. A file whose
    // outside object or rooms are not children of the group fails its load.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;

    // AppendVisible
    //   With ms_bDrawAllRooms every room is culled through the portal culler against the full
    //   frustum. Otherwise the room holding the camera is culled through the portal culler; in
    //   no room, the outside object is culled with kCuller (the current room becoming null),
    //   or without one the last current room is.
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;

    // AddRoom
    //   Appends pkRoom when it is not a room yet, then RebuildChildren; nothing for null.
    void AddRoom(NiRoom* pkRoom);

    // RemoveRoom
    //   Removes pkRoom, rebuilds the children and returns it; null when it is not a room here.
    NiRefPtr<NiRoom> RemoveRoom(NiRoom* pkRoom);

    // FindRoomContaining
    //   The first room in list order that contains kPoint, or null.
    NiRefPtr<NiRoom> FindRoomContaining(const NiPoint3& kPoint) const;

    // RebuildChildren
    //   Detaches every child, then attaches the outside object (when there is one) and the
    //   rooms in list order.
    void RebuildChildren();

    // GetOutside / SetOutside
    //   The object drawn when the camera is in no room; setting rebuilds the children.
    NiAVObject* GetOutside() const { return m_spOutside; }
    void SetOutside(NiAVObject* pkOutside);

    // GetRooms / GetCurrentRoom / GetPortalCuller
    //   The rooms (entries may be null), the room that held the camera last, the culler.
    const RoomList& GetRooms() const { return m_kRooms; }
    NiRoom* GetCurrentRoom() const { return m_spCurrentRoom; }
    NiPortalCuller& GetPortalCuller() { return m_kPortalCuller; }

    // Whether every room is drawn without portal culling; false unless a tool sets it.
    static inline bool ms_bDrawAllRooms = false;

protected:
    NiRefPtr<NiAVObject> m_spOutside;
    RoomList m_kRooms;
    NiRefPtr<NiRoom> m_spCurrentRoom;
    NiPortalCuller m_kPortalCuller;
};

using NiRoomGroupPtr = NiRefPtr<NiRoomGroup>;
