/*
 * Picks a child at cull time and leaves the descent to the switch node, with m_iIndex carrying the
 * choice to it. The level comes from the attached data object, which gets the node's world
 * transform in UpdateWorldData and the culler's camera in AppendVisible. That data is duplicated
 * for a clone, and it is loaded inline or through a link depending on the file version.
 */
#include "engine/core/scene/NiLODNode.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiRangeLODData.h"

NiLODNode::NiLODNode() : m_bLODActive(true) {
    m_iIndex = 0;
}

NiLODNode::~NiLODNode() = default;

NiObject* NiLODNode::CreateObject() {
    return new NiLODNode;
}

void NiLODNode::UpdateWorldData() {
    // The base goes first, so that the data is carried to the world with the current transform.
    NiSwitchNode::UpdateWorldData();
    if (m_spLODData) {
        m_spLODData->UpdateWorldData(this);
    }
}

void NiLODNode::AppendVisible(NiFrustumPlaneSet& kCuller) {
    // Without data, or with the choice switched off, m_iIndex keeps its earlier value and goes
    // straight to the check below.
    if (m_bLODActive && m_spLODData) {
        m_iIndex = m_spLODData->GetLODLevel(kCuller.GetCamera(), this);
        // The forced level replaces the camera's choice after the fact; GetLODLevel has still been
        // called.
        if (ms_iGlobalLOD >= 0) {
            m_iIndex = m_spLODData->GetLODIndex(ms_iGlobalLOD);
        }
    }
    // A level without a child shows the nearest lower one.
    while (m_iIndex >= 0 && (static_cast<std::uint32_t>(m_iIndex) >= GetChildCount() ||
                             GetAt(static_cast<std::uint32_t>(m_iIndex)) == nullptr)) {
        // With a child count of 3 and slot 2 empty, an index of 5 steps down through 4, 3 and 2
        // and rests at 1 if that slot is filled. When no lower slot is filled it ends at -1. The
        // lowered index is stored, not just used for this pass.
        m_iIndex--;
    }
    NiSwitchNode::AppendVisible(kCuller);
}

NiObject* NiLODNode::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiLODNode* pkClone = new NiLODNode;
    CopyMembers(pkClone, kCloning);
    pkClone->m_bLODActive = m_bLODActive;
    if (m_spLODData) {
        pkClone->m_spLODData = m_spLODData->Duplicate();
    }
    return pkClone;
}

void NiLODNode::LoadBinary(NiObjectStream& kStream) {
    NiSwitchNode::LoadBinary(kStream);
    if (kStream.GetFileVersion() <= INLINE_RANGES_LAST_VERSION) {
        NiRefPtr<NiRangeLODData> spRanges = new NiRangeLODData;
        // When the ranges cannot be read the node stays without data and spRanges frees the unused
        // object.
        if (spRanges->LoadRanges(kStream)) {
            m_spLODData = static_cast<NiRangeLODData*>(spRanges);
        }
    } else {
        kStream.ReadLinkID();
    }
}

void NiLODNode::ResolveLinks(NiObjectStream& kStream) {
    NiSwitchNode::ResolveLinks(kStream);
    // The two version constants are neighbours, so this holds exactly when LoadBinary read a link
    // ID; taking one otherwise would use up an ID that belongs to another object.
    if (kStream.GetFileVersion() >= LINKED_DATA_VERSION) {
        m_spLODData = kStream.GetObjectFromLinkIDAs<NiLODData>();
    }
}

bool NiLODNode::RegisterForSave(NiObjectStream& kStream) {
    if (!NiSwitchNode::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spLODData) {
        m_spLODData->RegisterForSave(kStream);
    }
    return true;
}

void NiLODNode::SaveBinary(NiObjectStream& kStream) {
    NiSwitchNode::SaveBinary(kStream);
    // Written even when there is no data, because LoadBinary reads one ID here in linked files.
    kStream.SaveLinkID(m_spLODData);
}

bool NiLODNode::IsEqual(NiObject* pkObject) {
    if (!NiSwitchNode::IsEqual(pkObject)) {
        return false;
    }
    NiLODNode* pkOther = NiDynamicCast<NiLODNode>(pkObject);
    if (!pkOther) {
        return false;
    }
    if (!m_spLODData || !pkOther->m_spLODData) {
        // Two nodes without data match; a node with data never matches one without.
        return !m_spLODData && !pkOther->m_spLODData;
    }
    return m_spLODData->GetTypeRecord() == pkOther->m_spLODData->GetTypeRecord() &&
           m_spLODData->IsEqual(pkOther->m_spLODData);
}

void NiLODNode::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiSwitchNode::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiLODNode::GetStaticTypeRecord()->GetName()));
    if (m_spLODData) {
        m_spLODData->GetDebugStrings(kStrings);
    } else {
        kStrings.Add(NiMakeLineString("NULL LOD Data"));
    }
}
