/*
 * Maintains an effect's two node lists and streams its switch and its unaffected nodes. An
 * affected link is two-sided: attaching or detaching changes the list here first and then calls
 * the node. An unaffected link exists on this side only. Loading takes two passes: LoadBinary
 * reads the link IDs and ResolveLinks turns them into node pointers, both under the same version
 * test.
 */
#include "engine/core/scene/NiDynamicEffect.h"

#include <atomic>

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"

namespace {

// Version thresholds of the effect layout.
constexpr std::uint32_t OLD_AFFECTED_LIST_END_VERSION = NiStreamVersion(4, 1, 0, 0);
constexpr std::uint32_t UNAFFECTED_LIST_VERSION = NiStreamVersion(10, 0, 1, 14);
constexpr std::uint32_t SWITCH_VERSION = NiStreamVersion(10, 1, 0, 102);

// The engine-wide creation counter; the first effect gets 2.
std::atomic<std::int32_t> g_iNextEffectIndex{1};

// Whether two node lists are as long and have null entries at the same places.
bool SameNodeListShape(const NiDynamicEffect::NodeList& kMine,
                       const NiDynamicEffect::NodeList& kTheirs) {
    if (kMine.GetSize() != kTheirs.GetSize()) {
        return false;
    }
    NiDynamicEffect::NodeList::Position kOther = kTheirs.GetHeadPos();
    for (NiDynamicEffect::NodeList::Position kPos = kMine.GetHeadPos(); kPos && kOther;
         kPos = kPos->m_pkNext, kOther = kOther->m_pkNext) {
        // The nodes themselves may differ, since equal scenes hold different objects: {A, null}
        // matches {B, null} but not {null, B}.
        if ((kPos->m_element == nullptr) != (kOther->m_element == nullptr)) {
            return false;
        }
    }
    return true;
}

// One "label[index] = address" line per node, from the head.
void AddNodeListStrings(NiPtrArray<char*>& kStrings, const char* pcLabel,
                        const NiDynamicEffect::NodeList& kList) {
    int iIndex = 0;
    for (NiDynamicEffect::NodeList::Position kPos = kList.GetHeadPos(); kPos;
         kPos = kPos->m_pkNext, iIndex++) {
        char acLabel[64];
        BoundedSprintf(acLabel, sizeof(acLabel), "%s[%d]", pcLabel, iIndex);
        kStrings.Add(NiMakePointerString(acLabel, kPos->m_element));
    }
}

} // namespace

// fetch_add returns the value before the addition, so the first effect gets 1 + 1 = 2 and the
// second 2 + 1 = 3. The atomic step keeps effects made on different threads from drawing the same
// index.
NiDynamicEffect::NiDynamicEffect()
    : m_bOn(true), m_iIndex(g_iNextEffectIndex.fetch_add(1) + 1), m_uiRevision(1) {}

NiDynamicEffect::~NiDynamicEffect() {
    // Affected nodes list this effect on their side, so each has to be told before it goes.
    // Unaffected nodes were never told of it, so emptying the list is enough.
    DetachAllAffectedNodes();
    DetachAllUnaffectedNodes();
}

void NiDynamicEffect::LoadBinary(NiObjectStream& kStream) {
    NiAVObject::LoadBinary(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    if (uiVersion >= SWITCH_VERSION) {
        kStream.LoadBool(m_bOn);
    }
    if (uiVersion < OLD_AFFECTED_LIST_END_VERSION) {
        // The nodes link their effects themselves; the old list is skipped.
        std::uint32_t uiCount = 0;
        kStream.LoadBinary(uiCount);
        // The count comes from the file, so the loop starts only when the stream accepts that many
        // four-byte entries. The entries must still be read one by one, because the fields after
        // them start where the list ends.
        if (!kStream.HasReadFailed() && kStream.CanRead(uiCount, 4)) {
            for (std::uint32_t ui = 0; ui < uiCount; ui++) {
                std::uint32_t uiDropped = 0;
                kStream.LoadBinary(uiDropped);
            }
        }
    }
    if (uiVersion >= UNAFFECTED_LIST_VERSION) {
        kStream.ReadMultipleLinkIDs();
    }
}

void NiDynamicEffect::ResolveLinks(NiObjectStream& kStream) {
    NiAVObject::ResolveLinks(kStream);
    // Must match the test in LoadBinary: older files had no link IDs read for this list, so none
    // may be taken from the stream here.
    if (kStream.GetFileVersion() < UNAFFECTED_LIST_VERSION) {
        return;
    }
    const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        NiNode* pkNode = kStream.GetObjectFromLinkIDAs<NiNode>();
        if (pkNode) {
            // Adding at the head undoes the saved order: a list A, B, C is written as C, B, A and
            // becomes A, B, C again. Links that give no NiNode are dropped.
            m_kUnaffectedNodes.AddHead(pkNode);
        }
    }
}

void NiDynamicEffect::SaveBinary(NiObjectStream& kStream) {
    NiAVObject::SaveBinary(kStream);
    kStream.SaveBool(m_bOn);
    // Tail first: loading adds each at the head, which restores the order.
    kStream.SaveBinary(m_kUnaffectedNodes.GetSize());
    for (NodeList::Position kPos = m_kUnaffectedNodes.GetTailPos(); kPos; kPos = kPos->m_pkPrev) {
        kStream.SaveLinkID(kPos->m_element);
    }
}

bool NiDynamicEffect::IsEqual(NiObject* pkObject) {
    if (!NiAVObject::IsEqual(pkObject)) {
        return false;
    }
    NiDynamicEffect* pkOther = NiDynamicCast<NiDynamicEffect>(pkObject);
    // Only the shape of the lists is compared here; the switch, index and revision play no part.
    return pkOther && SameNodeListShape(m_kAffectedNodes, pkOther->m_kAffectedNodes) &&
           SameNodeListShape(m_kUnaffectedNodes, pkOther->m_kUnaffectedNodes);
}

void NiDynamicEffect::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiAVObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiDynamicEffect::GetStaticTypeRecord()->GetName()));
    AddNodeListStrings(kStrings, "affected node", m_kAffectedNodes);
    AddNodeListStrings(kStrings, "unaffected node", m_kUnaffectedNodes);
}

void NiDynamicEffect::CopyMembers(NiDynamicEffect* pkClone, NiCloneContext& kCloning) {
    NiAVObject::CopyMembers(pkClone, kCloning);
    pkClone->m_bOn = m_bOn;
    // Replaces the 1 set by the clone's constructor. The index is left alone, because effect
    // states treat two effects with equal indices as the same entry.
    pkClone->m_uiRevision = m_uiRevision;
}

void NiDynamicEffect::AttachAffectedNode(NiNode* pkNode) {
    if (!pkNode || m_kAffectedNodes.FindPos(pkNode)) {
        return;
    }
    m_kAffectedNodes.AddHead(pkNode);
    // The node is already listed at this point, so if AttachEffect calls back into
    // AttachAffectedNode, the search above finds it and the call ends there.
    pkNode->AttachEffect(this);
}

void NiDynamicEffect::DetachAffectedNode(NiNode* pkNode) {
    if (!pkNode) {
        return;
    }
    NodeList::Position kPos = m_kAffectedNodes.FindPos(pkNode);
    if (!kPos) {
        return;
    }
    // Removed before the node is told, so a call back for the same node finds no entry and
    // returns.
    m_kAffectedNodes.RemovePos(kPos);
    pkNode->DetachEffect(this);
}

void NiDynamicEffect::DetachAllAffectedNodes() {
    // Starts again from the current head each time instead of holding a position, so the loop
    // stays valid even if a DetachEffect call changes the list. The entries are not null, since
    // AttachAffectedNode refuses null.
    while (!m_kAffectedNodes.IsEmpty()) {
        NiNode* pkNode = m_kAffectedNodes.RemoveHead();
        pkNode->DetachEffect(this);
    }
}

void NiDynamicEffect::AttachUnaffectedNode(NiNode* pkNode) {
    if (!pkNode || m_kUnaffectedNodes.FindPos(pkNode)) {
        return;
    }
    m_kUnaffectedNodes.AddHead(pkNode);
}

void NiDynamicEffect::DetachUnaffectedNode(NiNode* pkNode) {
    if (!pkNode) {
        return;
    }
    NodeList::Position kPos = m_kUnaffectedNodes.FindPos(pkNode);
    m_kUnaffectedNodes.RemovePos(kPos);
}

bool NiDynamicEffect::IsUnaffectedNode(const NiNode* pkNode) const {
    for (NodeList::Position kPos = m_kUnaffectedNodes.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (kPos->m_element == pkNode) {
            return true;
        }
    }
    return false;
}

void NiDynamicEffect::DetachAllUnaffectedNodes() {
    m_kUnaffectedNodes.RemoveAll();
}
