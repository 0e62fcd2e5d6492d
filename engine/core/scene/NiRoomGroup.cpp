/*
 * Picks where drawing starts from the camera's position, among a list of rooms and one outside
 * object. The room list and the outside pointer are the master data: AddRoom, RemoveRoom and
 * SetOutside change them and then call RebuildChildren, which makes the child array follow.
 * AppendVisible tests the rooms' world wall planes, so the world update has to run before the
 * cull, and it keeps the room it found as the first candidate for the next one. Loading reads link
 * IDs first, turns them into objects later, and AfterLink then checks their parents.
 */
#include "engine/core/scene/NiRoomGroup.h"

#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"

NiRoomGroup::NiRoomGroup() = default;

NiRoomGroup::~NiRoomGroup() = default;

NiObject* NiRoomGroup::CreateObject() {
    return new NiRoomGroup;
}

void NiRoomGroup::LoadBinary(NiObjectStream& kStream) {
    NiNode::LoadBinary(kStream);
    // ResolveLinks takes the links back in this order, the outside object and then the rooms; a
    // change here needs the same change there and in SaveBinary.
    kStream.ReadLinkID();
    kStream.ReadMultipleLinkIDs();
}

void NiRoomGroup::ResolveLinks(NiObjectStream& kStream) {
    NiNode::ResolveLinks(kStream);
    m_spOutside = kStream.GetObjectFromLinkIDAs<NiAVObject>();
    const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        m_kRooms.AddTail(kStream.GetObjectFromLinkIDAs<NiRoom>());
    }
}

void NiRoomGroup::AfterLink(NiObjectStream& kStream) {
    NiNode::AfterLink(kStream);
    // As RebuildChildren leaves them, so that the references form a tree.
    bool bHeld = !m_spOutside || m_spOutside->GetParent() == this;
    // A null entry counts as held, and the walk ends at the first room that has another parent.
    for (RoomList::Position kPos = m_kRooms.GetHeadPos(); kPos && bHeld; kPos = kPos->m_pkNext) {
        bHeld = !kPos->m_element || kPos->m_element->GetParent() == this;
    }
    if (!bHeld) {
        kStream.SetReadFailed();
        // The outside object may be the group itself, which would never be freed.
        m_spOutside = nullptr;
        m_kRooms.RemoveAll();
    }
}

bool NiRoomGroup::RegisterForSave(NiObjectStream& kStream) {
    if (!NiNode::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spOutside) {
        m_spOutside->RegisterForSave(kStream);
    }
    for (RoomList::Position kPos = m_kRooms.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (kPos->m_element) {
            kPos->m_element->RegisterForSave(kStream);
        }
    }
    return true;
}

void NiRoomGroup::SaveBinary(NiObjectStream& kStream) {
    NiNode::SaveBinary(kStream);
    kStream.SaveLinkID(m_spOutside);
    // The size counts null entries too, because the loop below writes one link for each node of
    // the list.
    kStream.SaveBinary(m_kRooms.GetSize());
    for (RoomList::Position kPos = m_kRooms.GetTailPos(); kPos; kPos = kPos->m_pkPrev) {
        kStream.SaveLinkID(kPos->m_element);
    }
}

bool NiRoomGroup::IsEqual(NiObject* pkObject) {
    if (!NiNode::IsEqual(pkObject)) {
        return false;
    }
    NiRoomGroup* pkOther = NiDynamicCast<NiRoomGroup>(pkObject);
    if (!pkOther) {
        return false;
    }
    NiAVObject* pkOutside = m_spOutside;
    NiAVObject* pkOtherOutside = pkOther->m_spOutside;
    // Two null outside objects match, one null does not, and two real ones are compared by content
    // rather than by address. The rooms below are paired by the same rule in list order, so the
    // same rooms in another order are unequal. The current room is not compared.
    if ((pkOutside == nullptr) != (pkOtherOutside == nullptr) ||
        (pkOutside && !pkOutside->IsEqual(pkOtherOutside))) {
        return false;
    }
    if (m_kRooms.GetSize() != pkOther->m_kRooms.GetSize()) {
        return false;
    }
    RoomList::Position kTheirs = pkOther->m_kRooms.GetHeadPos();
    for (RoomList::Position kMine = m_kRooms.GetHeadPos(); kMine && kTheirs;
         kMine = kMine->m_pkNext, kTheirs = kTheirs->m_pkNext) {
        NiRoom* pkMine = kMine->m_element;
        NiRoom* pkOtherRoom = kTheirs->m_element;
        if ((pkMine == nullptr) != (pkOtherRoom == nullptr) ||
            (pkMine && !pkMine->IsEqual(pkOtherRoom))) {
            return false;
        }
    }
    return true;
}

void NiRoomGroup::AppendVisible(NiFrustumPlaneSet& kCuller) {
    NiCamera* pkCamera = kCuller.GetCamera();
    NiVisibleArray* pkVisible = kCuller.GetVisibleArray();
    // This path neither reads nor changes the current room, so the room search resumes from the
    // old one when the flag is cleared.
    if (ms_bDrawAllRooms) {
        for (RoomList::Position kPos = m_kRooms.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
            if (kPos->m_element) {
                m_kPortalCuller.Cull(pkCamera, kPos->m_element, pkVisible);
            }
        }
        return;
    }
    if (!pkCamera) {
        return;
    }

    const NiPoint3& kLocation = pkCamera->GetWorldLocation();
    NiRefPtr<NiRoom> spRoom;
    // Trying the last room first saves the search while the camera stays put, and settles
    // overlaps: with rooms A and B both holding the camera and B current, B is kept, though
    // FindRoomContaining would return A if it came first in the list.
    if (m_spCurrentRoom && m_spCurrentRoom->ContainsPoint(kLocation)) {
        spRoom = m_spCurrentRoom;
    } else {
        spRoom = FindRoomContaining(kLocation);
    }

    if (!spRoom) {
        if (m_spOutside) {
            m_spCurrentRoom = nullptr;
            m_spOutside->Cull(kCuller);
        } else if (m_spCurrentRoom) {
            // With no outside object the last room stays current and is drawn with the caller's
            // culler, so a camera that slips out through a wall still sees something. Before a
            // first room has been found, nothing is drawn.
            m_spCurrentRoom->Cull(kCuller);
        }
        return;
    }
    m_spCurrentRoom = spRoom;
    m_kPortalCuller.Cull(pkCamera, spRoom, pkVisible);
}

namespace {

// FindRoom
//   The node of pkRoom, compared by address: a search element would take a reference to a
//   room that may have none yet.
NiRoomGroup::RoomList::Position FindRoom(const NiRoomGroup::RoomList& kRooms, NiRoom* pkRoom) {
    for (NiRoomGroup::RoomList::Position kPos = kRooms.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (kPos->m_element == pkRoom) {
            return kPos;
        }
    }
    return nullptr;
}

} // namespace

void NiRoomGroup::AddRoom(NiRoom* pkRoom) {
    if (!pkRoom || FindRoom(m_kRooms, pkRoom)) {
        return;
    }
    m_kRooms.AddTail(pkRoom);
    RebuildChildren();
}

NiRefPtr<NiRoom> NiRoomGroup::RemoveRoom(NiRoom* pkRoom) {
    RoomList::Position kPos = pkRoom ? FindRoom(m_kRooms, pkRoom) : nullptr;
    if (!kPos) {
        return nullptr;
    }
    // The reference taken here keeps the room alive while RebuildChildren detaches it and until
    // the caller receives it.
    NiRefPtr<NiRoom> spRemoved = m_kRooms.RemovePos(kPos);
    // A room left current would still be the first one AppendVisible tries, although it is no
    // longer in the group.
    if (m_spCurrentRoom == spRemoved) {
        m_spCurrentRoom = nullptr;
    }
    RebuildChildren();
    return spRemoved;
}

NiRefPtr<NiRoom> NiRoomGroup::FindRoomContaining(const NiPoint3& kPoint) const {
    for (RoomList::Position kPos = m_kRooms.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiRoom* pkRoom = kPos->m_element;
        // A room without walls contains every point, so no room after it in the list can be found.
        if (pkRoom && pkRoom->ContainsPoint(kPoint)) {
            return pkRoom;
        }
    }
    return nullptr;
}

void NiRoomGroup::SetOutside(NiAVObject* pkOutside) {
    m_spOutside = pkOutside;
    RebuildChildren();
}

void NiRoomGroup::RebuildChildren() {
    // The size is read once and the index only rises, which relies on DetachChildAt leaving the
    // other slots where they are. Any child that is neither the outside object nor a listed room
    // is lost here; those two kinds are still held by the group's own members.
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        DetachChildAt(ui);
    }
    // Dropping the emptied slots lets the new children start again from the front of the array.
    m_kChildren.RemoveAll();
    NoteChildrenChanged();
    if (m_spOutside) {
        AttachChild(m_spOutside);
    }
    for (RoomList::Position kPos = m_kRooms.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        AttachChild(kPos->m_element);
    }
}
