#pragma once

// Gathers the rooms of a map's scene parts into one room group and merges link rooms into the
// rooms they stand for. A link room holds an object whose name contains "#LINK": it is no room
// of its own, its portals and fixtures go to the real room whose name contains the link room's
// name, so that one scene file can carry portals opening into a room of another file. The
// owner initialises the builder, builds each scene part once it is attached to the world
// scene, and attaches the room group to the world scene at the end.

#include <cstdint>

#include "engine-ext/NodeVisitor.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiRoom.h"
#include "engine/core/scene/NiRoomGroup.h"

class NiAVObject;
class NiNode;

// Collects the rooms of a walk into the NiRoomGroup::RoomList handed as its argument.
class RoomCollector : public NodeVisitor {
public:
    RoomCollector();
    ~RoomCollector() override;

    // Visit
    //   A room (or derived) is appended and not descended into (SKIP); anything else CONTINUE.
    std::int32_t Visit(NiAVObject* pkObject, void* pvArgument) override;
};

// Collects the link rooms of a walk into the NiRoomGroup::RoomList handed as its argument.
class LinkRoomCollector : public NodeVisitor {
public:
    LinkRoomCollector();
    ~LinkRoomCollector() override;

    // Visit
    //   An object whose name contains "#LINK" is not descended into (SKIP), and its parent is
    //   appended when that is a room (once per such object); anything else CONTINUE.
    std::int32_t Visit(NiAVObject* pkObject, void* pvArgument) override;
};

class PortalBuilder {
public:
    // PortalBuilder / ~PortalBuilder
    //   No room group and empty lists; going, it empties the lists and releases the group.
    PortalBuilder();
    ~PortalBuilder();

    PortalBuilder(const PortalBuilder&) = delete;
    PortalBuilder& operator=(const PortalBuilder&) = delete;

    // Reset
    //   Releases the room group and empties both lists (map unload).
    void Reset();

    // Init
    //   Reset, then a new empty room group. Always true.
    bool Init();

    // Build
    //   Moves every room of the scene part (attached to the world scene, world transforms
    //   current) into the room group with its world transform as its local one, detaches the
    //   part from the node two levels above the last room moved (when there is one), and
    //   merges each link room into the first object of the group whose name contains the link
    //   room's name. Several such objects show "Same Name Room is " ("portal") and the first
    //   is used. Nothing without rooms, without a part or before Init.
    void Build(NiNode* pkPartRoot);

    // The group every room goes into.
    NiRoomGroupPtr m_spRoomGroup;
    // The rooms of the part being built.
    NiRoomGroup::RoomList m_kRooms;
    // The link rooms of the part being built, once per "#LINK" object.
    NiRoomGroup::RoomList m_kLinkRooms;

private:
    // MergeLinkRoom
    //   Takes pkLink out of the scene and the group and hands its portals and fixtures to the
    //   room it stands for.
    void MergeLinkRoom(NiRoom* pkLink);
};
