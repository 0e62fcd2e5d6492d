/*
 * Switches sorting on or off for the geometry that its subtree adds to the visible array. The mode
 * is one stored value that cloning, saving and comparing carry along, and it takes effect in
 * AppendVisible, after the normal node walk has filled the array.
 */
#include "engine/core/scene/NiSortAdjustNode.h"

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiVisibleArray.h"

NiSortAdjustNode::NiSortAdjustNode() : m_iSortingMode(SORTING_ON) {}

NiSortAdjustNode::~NiSortAdjustNode() = default;

NiObject* NiSortAdjustNode::CreateObject() {
    return new NiSortAdjustNode;
}

NiObject* NiSortAdjustNode::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiSortAdjustNode* pkClone = new NiSortAdjustNode;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiSortAdjustNode::CopyMembers(NiSortAdjustNode* pkClone, NiCloneContext& kCloning) {
    NiNode::CopyMembers(pkClone, kCloning);
    pkClone->m_iSortingMode = m_iSortingMode;
}

void NiSortAdjustNode::LoadBinary(NiObjectStream& kStream) {
    NiNode::LoadBinary(kStream);
    kStream.LoadBinary(m_iSortingMode);
    // Values from 2 up are replaced by the constructor's default, so a stored 7 loads as
    // SORTING_ON.
    if (m_iSortingMode >= 2) {
        m_iSortingMode = SORTING_ON;
    }
    if (kStream.GetFileVersion() < ACCUMULATOR_LINK_VERSION) {
        // The link is read although it is not used: it has to be consumed here and again in
        // ResolveLinks, or the links that follow would be matched to the wrong objects.
        kStream.ReadLinkID();
    }
}

void NiSortAdjustNode::ResolveLinks(NiObjectStream& kStream) {
    NiNode::ResolveLinks(kStream);
    if (kStream.GetFileVersion() < ACCUMULATOR_LINK_VERSION) {
        // Sorting belongs to the renderer now; the old node's own accumulator is dropped.
        kStream.GetObjectFromLinkID();
    }
}

void NiSortAdjustNode::SaveBinary(NiObjectStream& kStream) {
    NiNode::SaveBinary(kStream);
    kStream.SaveBinary(m_iSortingMode);
}

bool NiSortAdjustNode::IsEqual(NiObject* pkObject) {
    if (!NiNode::IsEqual(pkObject)) {
        return false;
    }
    NiSortAdjustNode* pkOther = NiDynamicCast<NiSortAdjustNode>(pkObject);
    return pkOther && m_iSortingMode == pkOther->m_iSortingMode;
}

void NiSortAdjustNode::AppendVisible(NiFrustumPlaneSet& kCuller) {
    NiVisibleArray* pkVisible = kCuller.GetVisibleArray();
    // Entries before this index were added by others and keep their flag. If the array held 5
    // entries and holds 8 after the walk, only 5, 6 and 7 are changed.
    const std::uint32_t uiFirst = pkVisible ? pkVisible->GetCount() : 0;
    NiNode::AppendVisible(kCuller);
    // The array may be another one after the walk (a culler may switch arrays); only this one
    // was noted.
    if (!pkVisible || kCuller.GetVisibleArray() != pkVisible) {
        return;
    }
    const bool bDisable = m_iSortingMode == SORTING_OFF;
    const std::uint32_t uiCount = pkVisible->GetCount();
    for (std::uint32_t ui = uiFirst; ui < uiCount; ui++) {
        // The flag is written in both modes, and an outer node writes after the nodes below it, so
        // for nested nodes sharing one array the outermost mode wins.
        pkVisible->GetAt(ui)->SetSortingDisabled(bDisable);
    }
}
