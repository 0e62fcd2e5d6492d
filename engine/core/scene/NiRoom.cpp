/*
 * Culls the part of a scene that lies between wall planes and is entered through portals. Entry
 * portals, exit objects and contents live in three lists, and RebuildChildren makes the last two
 * the room's children whenever a member is added or a content removed. AppendVisible walks the
 * exit and content lists with the entry portals switched off. UpdateWorldData derives the world
 * planes that ContainsPoint tests from the model planes. Loading runs through LoadBinary,
 * ResolveLinks and AfterLink in that order, and the lists must be read and linked in the order in
 * which SaveBinary writes them.
 */
#include "engine/core/scene/NiRoom.h"

#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiOldWall.h"

namespace {

// SaveList
//   The number of non-null members, then their link ids in list order.
template <class T>
void SaveList(NiObjectStream& kStream, const NiPointerList<NiRefPtr<T>>& kList) {
    // Nulls must be missing from the count as well as from the ids, or the loader would take ids
    // of the following data for this list.
    std::uint32_t uiCount = 0;
    for (auto kPos = kList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (kPos->m_element) {
            uiCount++;
        }
    }
    kStream.SaveBinary(uiCount);
    for (auto kPos = kList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (kPos->m_element) {
            kStream.SaveLinkID(kPos->m_element);
        }
    }
}

// LinkList
//   Appends the next queued count of linked objects, each of which must be a T (null entries
//   included).
template <class T>
void LinkList(NiObjectStream& kStream, NiPointerList<NiRefPtr<T>>& kList) {
    // Counts and ids come back in the order they were queued, so calls must follow the sequence of
    // reads in LoadBinary.
    const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        kList.AddTail(kStream.GetObjectFromLinkIDAs<T>());
    }
}

// RegisterList
//   Registers every member for saving.
template <class T>
void RegisterList(NiObjectStream& kStream, const NiPointerList<NiRefPtr<T>>& kList) {
    for (auto kPos = kList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (kPos->m_element) {
            kPos->m_element->RegisterForSave(kStream);
        }
    }
}

// ListsEqual
//   Equal lengths and, pairwise, both null or both present and IsEqual.
template <class T>
bool ListsEqual(const NiPointerList<NiRefPtr<T>>& kMine,
                const NiPointerList<NiRefPtr<T>>& kTheirs) {
    if (kMine.GetSize() != kTheirs.GetSize()) {
        return false;
    }
    auto kOther = kTheirs.GetHeadPos();
    // Members are compared by position, so the same members in another order make the lists
    // unequal.
    for (auto kPos = kMine.GetHeadPos(); kPos && kOther;
         kPos = kPos->m_pkNext, kOther = kOther->m_pkNext) {
        T* pkMine = kPos->m_element;
        T* pkOther = kOther->m_element;
        if ((pkMine == nullptr) != (pkOther == nullptr)) {
            return false;
        }
        if (pkMine && !pkMine->IsEqual(pkOther)) {
            return false;
        }
    }
    return true;
}

// AddUnique
//   Appends pkObject when the list does not hold it yet; whether it was added.
template <class T>
bool AddUnique(NiPointerList<NiRefPtr<T>>& kList, T* pkObject) {
    if (!pkObject) {
        return false;
    }
    // The search compares pointers, so two distinct objects with equal contents are both admitted.
    for (auto kPos = kList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (kPos->m_element == pkObject) {
            return false;
        }
    }
    kList.AddTail(pkObject);
    return true;
}

// CarryPlane
//   kPlane after the points it bounds move by x' = M x + t: normal N^T n with N the inverse of
//   M, constant c + that normal . t.
NiPlane CarryPlane(const NiPlane& kPlane, const NiMatrix3& kRotate, const NiPoint3& kTranslate) {
    // A plane holds the points with n . x = c, and this must stay true for the moved points. If M
    // scales by 2 without translation, the plane x = 5 gets normal 0.5 and constant 5, which x =
    // 10 satisfies.
    const NiPoint3 kNormal = NiPoint3::TimesMatrix(kPlane.GetNormal(), kRotate.Inverse());
    return NiPlane(kNormal, kPlane.GetConstant() + kNormal.Dot(kTranslate));
}

} // namespace

NiRoom::NiRoom() : m_bInTraversal(false) {
    // Sets capacity only; AppendVisible grows the vector as entry portals need it and keeps that
    // size for later culls.
    m_kSavedPortalStates.reserve(1);
}

NiRoom::~NiRoom() = default;

NiObject* NiRoom::CreateObject() {
    return new NiRoom;
}

void NiRoom::LoadBinary(NiObjectStream& kStream) {
    NiNode::LoadBinary(kStream);
    if (kStream.GetFileVersion() >= WALL_PLANES_VERSION) {
        std::uint32_t uiWalls = 0;
        kStream.LoadBinary(uiWalls);
        // A plane takes 16 bytes in the file. A count that the rest of the file cannot hold leaves
        // the room without walls instead of sizing the vector by it.
        if (!kStream.HasReadFailed() && kStream.CanRead(uiWalls, 16)) {
            m_kWallPlanes.resize(uiWalls);
            for (Wall& kWall : m_kWallPlanes) {
                kWall.m_kModelPlane.LoadBinary(kStream);
                kWall.m_kWorldPlane = kWall.m_kModelPlane;
            }
        }
    } else {
        // Older files link to wall objects instead of storing planes. Their ids are queued ahead
        // of the three lists, and ResolveLinks takes them first as well.
        kStream.ReadMultipleLinkIDs();
    }
    // Entry portals, exit portals and contents, in that order.
    kStream.ReadMultipleLinkIDs();
    kStream.ReadMultipleLinkIDs();
    kStream.ReadMultipleLinkIDs();
}

void NiRoom::ResolveLinks(NiObjectStream& kStream) {
    NiNode::ResolveLinks(kStream);
    if (kStream.GetFileVersion() < WALL_PLANES_VERSION) {
        const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            // Kept as plain objects for now; AfterLink checks their type and turns them into
            // planes.
            m_kPendingWalls.AddTail(kStream.GetObjectFromLinkID());
        }
    }
    LinkList(kStream, m_kEntryPortals);
    LinkList(kStream, m_kExitPortals);
    LinkList(kStream, m_kContents);
}

void NiRoom::AfterLink(NiObjectStream& kStream) {
    // The base step runs too: it attaches old files' extra data and checks the tree's depth.
    NiNode::AfterLink(kStream);
    // Drawn objects must be this room's children, as RebuildChildren leaves them: a list that
    // reached elsewhere could hold an ancestor and make comparisons and references go round in
    // a circle.
    if (!ListHeldAsChildren(m_kExitPortals) || !ListHeldAsChildren(m_kContents)) {
        kStream.SetReadFailed();
        // Such a list may hold the room itself, which would never be freed.
        m_kExitPortals.RemoveAll();
        m_kContents.RemoveAll();
    }
    // Each wall is released once its plane has been taken over, and objects that are not an
    // NiOldWall are dropped.
    while (!m_kPendingWalls.IsEmpty()) {
        NiRefPtr<NiObject> spObject = m_kPendingWalls.RemoveHead();
        NiOldWall* pkWall = NiDynamicCast<NiOldWall>(static_cast<NiObject*>(spObject));
        if (!pkWall) {
            continue;
        }
        const NiTransform& kLocal = pkWall->GetLocalTransform();
        const NiPlane& kPlane = pkWall->GetPlane();
        // Carries the plane from the wall's space into the room's: the normal is rotated, the
        // constant scaled and then shifted along the normal. The plane x = 3 under scale 2 and
        // translation (1, 0, 0) becomes x = 7, since 2 * 3 + 1 = 7.
        const NiPoint3 kNormal = kLocal.m_kRotate.TimesPoint(kPlane.GetNormal());
        AddWall(NiPlane(kNormal,
                        kLocal.m_fScale * kPlane.GetConstant() + kNormal.Dot(kLocal.m_kTranslate)));
    }
}

// Null members pass, but an object with another parent or none fails the whole list.
bool NiRoom::ListHeldAsChildren(const ObjectList& kList) const {
    for (ObjectList::Position kPos = kList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        const NiAVObject* pkObject = kPos->m_element;
        if (pkObject && pkObject->GetParent() != this) {
            return false;
        }
    }
    return true;
}

bool NiRoom::RegisterForSave(NiObjectStream& kStream) {
    if (!NiNode::RegisterForSave(kStream)) {
        return false;
    }
    // Entry portals are not made children of the room, so registering its children alone would not
    // cover them.
    RegisterList(kStream, m_kEntryPortals);
    RegisterList(kStream, m_kExitPortals);
    RegisterList(kStream, m_kContents);
    return true;
}

void NiRoom::SaveBinary(NiObjectStream& kStream) {
    NiNode::SaveBinary(kStream);
    kStream.SaveBinary(static_cast<std::uint32_t>(m_kWallPlanes.size()));
    for (const Wall& kWall : m_kWallPlanes) {
        // World planes are not stored, because UpdateWorldData can derive them again.
        kWall.m_kModelPlane.SaveBinary(kStream);
    }
    SaveList(kStream, m_kEntryPortals);
    SaveList(kStream, m_kExitPortals);
    SaveList(kStream, m_kContents);
}

bool NiRoom::IsEqual(NiObject* pkObject) {
    if (!NiNode::IsEqual(pkObject)) {
        return false;
    }
    NiRoom* pkOther = NiDynamicCast<NiRoom>(pkObject);
    if (!pkOther || m_kWallPlanes.size() != pkOther->m_kWallPlanes.size()) {
        return false;
    }
    for (std::size_t ui = 0; ui < m_kWallPlanes.size(); ui++) {
        if (m_kWallPlanes[ui].m_kModelPlane != pkOther->m_kWallPlanes[ui].m_kModelPlane) {
            return false;
        }
    }
    return ListsEqual(m_kEntryPortals, pkOther->m_kEntryPortals) &&
           ListsEqual(m_kExitPortals, pkOther->m_kExitPortals) &&
           ListsEqual(m_kContents, pkOther->m_kContents);
}

void NiRoom::ApplyTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bOnLeft) {
    NiMatrix3 kChildRotate = kRotate;
    NiPoint3 kChildTranslate = kTranslate;
    // With bOnLeft the transform acts in the parent's space. It is re-expressed in the room's own
    // space, so that the room's local transform can stay as it is and walls and children absorb
    // the change. Without rotations and at local scale 2, a translation of (4, 0, 0) becomes (2,
    // 0, 0). The transpose stands in for the inverse, which needs a pure rotation, and the local
    // scale must not be zero.
    if (bOnLeft) {
        const NiMatrix3& kLr = m_kLocal.m_kRotate;
        const NiPoint3& kLt = m_kLocal.m_kTranslate;
        kChildRotate = kLr.TransposeTimes(kRotate * kLr);
        kChildTranslate = kLr.Transpose().TimesPoint(kRotate.TimesPoint(kLt) + kTranslate - kLt) *
                          (1.0f / m_kLocal.m_fScale);
    }
    for (Wall& kWall : m_kWallPlanes) {
        // The world planes keep their old values until the next UpdateWorldData.
        kWall.m_kModelPlane = CarryPlane(kWall.m_kModelPlane, kChildRotate, kChildTranslate);
    }
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            // The transform is now in this room's space, which is the children's parent space,
            // hence true whatever bOnLeft was here.
            pkChild->ApplyTransform(kChildRotate, kChildTranslate, true);
        }
    }
}

void NiRoom::UpdateWorldData() {
    // Must come first, because it brings m_kWorld up to date for the planes below.
    NiNode::UpdateWorldData();
    for (Wall& kWall : m_kWallPlanes) {
        const NiPoint3 kNormal = m_kWorld.m_kRotate.TimesPoint(kWall.m_kModelPlane.GetNormal());
        kWall.m_kWorldPlane =
            NiPlane(kNormal, m_kWorld.m_fScale * kWall.m_kModelPlane.GetConstant() +
                                 kNormal.Dot(m_kWorld.m_kTranslate));
    }
}

void NiRoom::AppendVisible(NiFrustumPlaneSet& kCuller) {
    // Rooms can lead back to each other: an exit of one may show a second whose exit shows the
    // first again. The flag ends that recursion.
    if (m_bInTraversal) {
        return;
    }
    m_bInTraversal = true;

    // While the room is being culled its entry portals are inactive, so the view cannot pass
    // through them. Their active bits are saved by position among the non-null entries: on, null,
    // off is saved as 1, 0.
    std::size_t uiSaved = 0;
    for (PortalList::Position kPos = m_kEntryPortals.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiPortal* pkPortal = kPos->m_element;
        if (!pkPortal) {
            continue;
        }
        if (uiSaved >= m_kSavedPortalStates.size()) {
            m_kSavedPortalStates.resize(uiSaved + 1);
        }
        m_kSavedPortalStates[uiSaved++] = pkPortal->GetActive() ? 1 : 0;
        pkPortal->SetActive(false);
    }

    for (ObjectList::Position kPos = m_kExitPortals.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (kPos->m_element) {
            kPos->m_element->Cull(kCuller);
        }
    }
    for (ObjectList::Position kPos = m_kContents.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (kPos->m_element) {
            kPos->m_element->Cull(kCuller);
        }
    }

    // Walks the list as the saving loop did, skipping the same nulls, so each portal gets its own
    // value back; the entry list must not change during the cull. Rooms culled from within this
    // one restore first, so a portal shared with them ends with the value saved here.
    uiSaved = 0;
    for (PortalList::Position kPos = m_kEntryPortals.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        NiPortal* pkPortal = kPos->m_element;
        if (pkPortal) {
            pkPortal->SetActive(m_kSavedPortalStates[uiSaved++] != 0);
        }
    }
    m_bInTraversal = false;
}

// The portal joins the entry list without becoming a child, since RebuildChildren attaches only
// exits and contents.
void NiRoom::AddEntryPortal(NiPortal* pkPortal) {
    if (AddUnique(m_kEntryPortals, pkPortal)) {
        RebuildChildren();
    }
}

// Accepts any scene object, not just portals; AppendVisible simply culls it ahead of the contents.
void NiRoom::AddExitPortal(NiAVObject* pkObject) {
    if (AddUnique(m_kExitPortals, pkObject)) {
        RebuildChildren();
    }
}

void NiRoom::AddContent(NiAVObject* pkObject) {
    if (AddUnique(m_kContents, pkObject)) {
        RebuildChildren();
    }
}

NiRefPtr<NiAVObject> NiRoom::RemoveContent(NiAVObject* pkObject) {
    if (!pkObject) {
        return nullptr;
    }
    for (ObjectList::Position kPos = m_kContents.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (kPos->m_element == pkObject) {
            // The local reference keeps the object alive while RebuildChildren detaches it, and
            // then passes to the caller. The position is no longer valid after the removal, so the
            // loop must not go on.
            NiRefPtr<NiAVObject> spRemoved = m_kContents.RemovePos(kPos);
            RebuildChildren();
            return spRemoved;
        }
    }
    return nullptr;
}

void NiRoom::AddWall(const NiPlane& kModelPlane) {
    // Until the next UpdateWorldData the world plane equals the model plane, so ContainsPoint
    // takes kModelPlane as if it were given in world space.
    m_kWallPlanes.push_back({kModelPlane, kModelPlane});
}

// Walls face inwards, and a point on a wall counts as inside: with walls at x = 0 and x = 10, x =
// 10 is inside and x = 11, at distance -1, is not. A room without walls contains every point.
bool NiRoom::ContainsPoint(const NiPoint3& kPoint) const {
    for (const Wall& kWall : m_kWallPlanes) {
        // A not-a-number distance does not exclude the point.
        if (kWall.m_kWorldPlane.Distance(kPoint) < 0.0f) {
            return false;
        }
    }
    return true;
}

// Builds the child array anew, exits before contents. A child attached by other means that is in
// neither list is lost. The lists hold references of their own, so their members survive being
// detached.
void NiRoom::RebuildChildren() {
    const std::uint32_t uiSize = m_kChildren.GetSize();
    // Counting up to the old size relies on DetachChildAt leaving the other children at their
    // indices.
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        DetachChildAt(ui);
    }
    m_kChildren.RemoveAll();
    NoteChildrenChanged();
    for (ObjectList::Position kPos = m_kExitPortals.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        AttachChild(kPos->m_element);
    }
    for (ObjectList::Position kPos = m_kContents.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        AttachChild(kPos->m_element);
    }
}
