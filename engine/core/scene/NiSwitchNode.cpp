/*
 * Implements a node that updates, bounds and culls through one active child and lets the others go
 * stale. Each update in only-active mode advances a counter, and a child is current when its stamp
 * equals that counter. Stale children are caught up by BringUpToDate, which replays the time and
 * controller flag stored by earlier updates. Attaching, replacing or detaching a child restarts
 * the counter at 1 and zeroes the stamp of the slot concerned.
 */
#include "engine/core/scene/NiSwitchNode.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiSwitchNode::NiSwitchNode()
    : m_usSwitchFlags(UPDATE_ONLY_ACTIVE_MASK), m_iIndex(-1), m_fLastUpdateTime(0.0f),
      m_uiUpdateCounter(1), m_bLastUpdateControllers(true) {
    m_kChildStamps.reserve(1);
}

NiSwitchNode::~NiSwitchNode() = default;

NiObject* NiSwitchNode::CreateObject() {
    return new NiSwitchNode;
}

// Changes just the mask bit and keeps the other flags: clearing it in 0x0007 leaves 0x0006. The
// cast is needed because the bit operations promote to int.
void NiSwitchNode::SetUpdateOnlyActiveChild(bool bOnlyActive) {
    m_usSwitchFlags =
        static_cast<std::uint16_t>(bOnlyActive ? m_usSwitchFlags | UPDATE_ONLY_ACTIVE_MASK
                                               : m_usSwitchFlags & ~UPDATE_ONLY_ACTIVE_MASK);
}

NiAVObject* NiSwitchNode::GetActiveChild() const {
    // The sign is tested before the cast, since -1 would turn into index 4294967295.
    return m_iIndex >= 0 ? GetAt(static_cast<std::uint32_t>(m_iIndex)) : nullptr;
}

// An index without an entry reads as 0. The counter starts and restarts at 1, so such a child
// counts as stale.
std::uint32_t NiSwitchNode::GetChildStamp(std::uint32_t uiIndex) const {
    return uiIndex < m_kChildStamps.size() ? m_kChildStamps[uiIndex] : 0;
}

void NiSwitchNode::SetChildStamp(std::uint32_t uiIndex, std::uint32_t uiStamp) {
    // Children placed without a stamp (by a load or a clone) get one when first stamped.
    if (uiIndex >= m_kChildStamps.size()) {
        // Growing fills the gap with zeros: stamping index 3 in an array of one entry makes it
        // four long, and entries 1 and 2 still read as stale.
        m_kChildStamps.resize(uiIndex + 1, 0);
    }
    m_kChildStamps[uiIndex] = uiStamp;
}

void NiSwitchNode::BringUpToDate(std::uint32_t uiIndex, NiAVObject* pkChild) {
    if (GetChildStamp(uiIndex) != m_uiUpdateCounter) {
        SetChildStamp(uiIndex, m_uiUpdateCounter);
        // Uses the stored values because callers such as AppendVisible have no update time of
        // their own to pass.
        pkChild->UpdateDownward(m_fLastUpdateTime, m_bLastUpdateControllers);
    }
}

void NiSwitchNode::UpdateOutOfDateChildren() {
    const std::uint32_t uiSize = GetChildCount();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = GetAt(ui);
        if (pkChild) {
            BringUpToDate(ui, pkChild);
        }
    }
}

// With a negative index not even the node's own controllers run. With an index at an empty slot
// they do, and just the step into the child is left out.
void NiSwitchNode::UpdateControllers(float fTime) {
    if (m_iIndex < 0) {
        return;
    }
    UpdateObjectControllers(fTime, true);
    NiAVObject* pkChild = GetActiveChild();
    if (pkChild) {
        pkChild->UpdateControllers(fTime);
    }
}

void NiSwitchNode::UpdateModelBound() {
    const std::uint32_t uiSize = GetChildCount();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = GetAt(ui);
        if (pkChild) {
            // Hidden children may hold old world data, so each is refreshed before its model bound
            // is computed.
            BringUpToDate(ui, pkChild);
            pkChild->UpdateModelBound();
        }
    }
    // The model bound is the world bound carried back through the inverse world transform. For an
    // unrotated, unscaled node at (10, 0, 0), a world bound centred on (12, 0, 0) gives a model
    // centre of (2, 0, 0).
    m_kModelBound.Transform(m_kWorldBound, m_kWorld.Invert());
}

// Time and flag are stored before the mode is checked, so a later catch-up has them whichever
// branch runs.
void NiSwitchNode::UpdateDownward(float fTime, bool bUpdateControllers) {
    m_fLastUpdateTime = fTime;
    m_bLastUpdateControllers = bUpdateControllers;
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::UpdateDownward(fTime, bUpdateControllers);
        return;
    }
    // Advancing the counter makes all children stale at once without touching their stamps. Going
    // from 4 to 5 with index 2 active, child 2 is stamped 5 below while the others keep older
    // stamps until BringUpToDate reaches them.
    m_uiUpdateCounter++;
    if (bUpdateControllers) {
        UpdateObjectControllers(fTime, true);
    }
    // Must precede the child's update, which builds its world transform on this node's.
    UpdateWorldData();
    NiAVObject* pkChild = GetActiveChild();
    if (pkChild) {
        pkChild->UpdateDownward(fTime, bUpdateControllers);
        // Marks the child current, so AppendVisible does not update it a second time for the same
        // pass.
        SetChildStamp(static_cast<std::uint32_t>(m_iIndex), m_uiUpdateCounter);
        m_kWorldBound = pkChild->GetWorldBound();
    }
}

void NiSwitchNode::UpdateActiveSelective(float fTime, bool bRigid) {
    m_uiUpdateCounter++;
    UpdateObjectControllers(fTime, GetSelectiveUpdatePropertyControllers());
    UpdateWorldData();
    NiAVObject* pkChild = GetActiveChild();
    if (!pkChild) {
        return;
    }
    // A child that takes no part in selective updates is left alone, yet it is still stamped and
    // its existing bound is used. Once an update is rigid it stays rigid below this node, whatever
    // the child's own flag says.
    if (pkChild->GetSelectiveUpdate()) {
        if (bRigid || pkChild->GetSelectiveUpdateRigid()) {
            pkChild->UpdateRigid(fTime);
        } else {
            pkChild->UpdateSelected(fTime);
        }
    }
    SetChildStamp(static_cast<std::uint32_t>(m_iIndex), m_uiUpdateCounter);
    m_kWorldBound = pkChild->GetWorldBound();
}

void NiSwitchNode::UpdateSelected(float fTime) {
    // Selective and rigid updates store the time alone; the controller flag stays as the last
    // UpdateDownward left it.
    m_fLastUpdateTime = fTime;
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::UpdateSelected(fTime);
        return;
    }
    UpdateActiveSelective(fTime, false);
}

void NiSwitchNode::UpdateRigid(float fTime) {
    m_fLastUpdateTime = fTime;
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::UpdateRigid(fTime);
        return;
    }
    UpdateActiveSelective(fTime, true);
}

void NiSwitchNode::UpdateWorldBound() {
    if (!GetUpdateOnlyActiveChild()) {
        NiNode::UpdateWorldBound();
        return;
    }
    NiAVObject* pkChild = GetActiveChild();
    if (pkChild) {
        m_kWorldBound = pkChild->GetWorldBound();
    } else {
        // With nothing to show, the bound shrinks to radius 0 and its centre is left as it was.
        m_kWorldBound.SetRadius(0.0f);
    }
}

void NiSwitchNode::AppendVisible(NiFrustumPlaneSet& kCuller) {
    NiAVObject* pkChild = GetActiveChild();
    if (!pkChild) {
        return;
    }
    // A child that becomes visible is brought up to date first.
    BringUpToDate(static_cast<std::uint32_t>(m_iIndex), pkChild);
    pkChild->Cull(kCuller);
}

void NiSwitchNode::AttachChild(NiAVObject* pkChild, bool bFirstAvailable) {
    NiNode::AttachChild(pkChild, bFirstAvailable);
    m_uiUpdateCounter = 1;
    m_kChildStamps.push_back(0);
}

NiRefPtr<NiAVObject> NiSwitchNode::SetAt(std::uint32_t uiIndex, NiAVObject* pkChild) {
    m_uiUpdateCounter = 1;
    // The slot's new occupant has not been updated by this node, so its stamp must not carry over
    // from the previous child.
    SetChildStamp(uiIndex, 0);
    return NiNode::SetAt(uiIndex, pkChild);
}

NiRefPtr<NiAVObject> NiSwitchNode::DetachChild(NiAVObject* pkChild) {
    m_uiUpdateCounter = 1;
    const std::uint32_t uiSize = GetChildCount();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        // The slot is looked up before the base class detaches the child, as it could not be found
        // afterwards. The null test keeps a null argument from matching an empty slot.
        if (pkChild && GetAt(ui) == pkChild) {
            ClearChildStamp(ui);
            break;
        }
    }
    NiRefPtr<NiAVObject> spDetached = NiNode::DetachChild(pkChild);
    // Runs after the detach, because it looks at whether the active slot is now empty.
    DropMissingActiveChild();
    return spDetached;
}

NiRefPtr<NiAVObject> NiSwitchNode::DetachChildAt(std::uint32_t uiIndex) {
    m_uiUpdateCounter = 1;
    ClearChildStamp(uiIndex);
    NiRefPtr<NiAVObject> spDetached = NiNode::DetachChildAt(uiIndex);
    DropMissingActiveChild();
    return spDetached;
}

void NiSwitchNode::ClearChildStamp(std::uint32_t uiIndex) {
    if (uiIndex < m_kChildStamps.size()) {
        m_kChildStamps[uiIndex] = 0;
        // Stamps are matched to children by index, so an entry in the middle is zeroed but stays
        // in place. Of three entries, clearing index 1 leaves three and clearing index 2 leaves
        // two.
        if (uiIndex + 1 == m_kChildStamps.size()) {
            m_kChildStamps.pop_back();
        }
    }
}

void NiSwitchNode::DropMissingActiveChild() {
    if (m_iIndex >= 0 && GetActiveChild() == nullptr) {
        m_iIndex = -1;
    }
}

NiObject* NiSwitchNode::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiSwitchNode* pkClone = new NiSwitchNode;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

// Counter, stamps and last update time are not copied, so the clone's children start out stale and
// are refreshed by the clone's own updates.
void NiSwitchNode::CopyMembers(NiSwitchNode* pkClone, NiCloneContext& kCloning) {
    NiNode::CopyMembers(pkClone, kCloning);
    pkClone->m_usSwitchFlags = m_usSwitchFlags;
    pkClone->m_iIndex = m_iIndex;
}

void NiSwitchNode::LoadBinary(NiObjectStream& kStream) {
    NiNode::LoadBinary(kStream);
    if (kStream.GetFileVersion() >= SWITCH_FLAGS_VERSION) {
        kStream.LoadBinary(m_usSwitchFlags);
    } else {
        // Older files hold the switch flags in bits 8 to 15 of the object flags: a saved 0x0108
        // yields 0x0001, which is only-active mode.
        m_usSwitchFlags = static_cast<std::uint16_t>(kStream.GetSavedObjectFlags() >> 8);
    }
    kStream.LoadBinary(m_iIndex);
}

void NiSwitchNode::SaveBinary(NiObjectStream& kStream) {
    NiNode::SaveBinary(kStream);
    // Written as a separate field, the layout LoadBinary expects from SWITCH_FLAGS_VERSION on.
    kStream.SaveBinary(m_usSwitchFlags);
    kStream.SaveBinary(m_iIndex);
}

bool NiSwitchNode::IsEqual(NiObject* pkObject) {
    if (!NiNode::IsEqual(pkObject)) {
        return false;
    }
    NiSwitchNode* pkOther = NiDynamicCast<NiSwitchNode>(pkObject);
    // Compares the only-active bit instead of the raw flags, so nodes with flags 0x0001 and 0x0003
    // can be equal.
    return pkOther && m_iIndex == pkOther->m_iIndex &&
           GetUpdateOnlyActiveChild() == pkOther->GetUpdateOnlyActiveChild();
}

void NiSwitchNode::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiNode::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiSwitchNode::GetStaticTypeRecord()->GetName()));
    kStrings.Add(NiMakeIntString("m_iIndex", m_iIndex));
    kStrings.Add(NiMakeBoolString("m_bUpdateOnlyActive", GetUpdateOnlyActiveChild()));
}
