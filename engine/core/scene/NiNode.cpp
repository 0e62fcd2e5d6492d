/*
 * Holds the inner nodes of the scene tree: an array of counted child references in which slots may
 * be empty, and a list of effects that act on the subtree. Updates go down the array, setting a
 * node's world transform before its children's and merging their world bounds as they return.
 * Changes to the child slots go with a parent pointer kept in step and a call to
 * NoteChildrenChanged. An effect link has two sides as well, the list entry here and the node
 * noted by the effect. Loading takes two passes, with IDs read first and pointers linked later.
 */
#include "engine/core/scene/NiNode.h"

#include <cstring>

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiDynamicEffect.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPropertyState.h"

namespace {

// Files from this version on list effects newest first.
constexpr std::uint32_t EFFECT_HEAD_VERSION = NiStreamVersion(4, 1, 0, 8);

// The kept child bounds are compared bit for bit.
static_assert(sizeof(NiBound) == 4 * sizeof(float));

} // namespace

NiNode::NiNode(std::uint32_t uiChildCapacity) : m_kChildren(uiChildCapacity, 1) {}

NiNode::~NiNode() {
    // Effects may outlive this node, so they are told to forget it before anything else goes.
    DetachAllEffects();
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        // The reference moves into spChild, so the child is still alive when its parent pointer is
        // cleared, even if this array held the last reference. A child that others still hold is
        // left without a dangling parent.
        NiRefPtr<NiAVObject> spChild = m_kChildren.RemoveAt(ui);
        if (spChild) {
            spChild->m_pkParent = nullptr;
        }
    }
    m_kChildren.SetSize(0);
    NoteChildrenChanged();
}

NiObject* NiNode::CreateObject() {
    return new NiNode(0);
}

NiObject* NiNode::MakeClone(NiCloneContext& kCloning) {
    // Room for the children is asked for up front, so that CopyMembers can fill the slots without
    // growing the array one by one.
    NiNode* pkClone = new NiNode(GetChildCount());
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiNode::CopyMembers(NiNode* pkClone, NiCloneContext& kCloning) {
    // Effects are not copied in this pass. FinishClone attaches them, once the clone map can
    // answer for the whole tree.
    NiAVObject::CopyMembers(pkClone, kCloning);
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (!pkChild) {
            continue;
        }
        // A class without a clone of its own answers itself; moving the original into the
        // clone would rob this tree, so its slot stays empty.
        NiAVObject* pkChildClone = NiDynamicCast<NiAVObject>(pkChild->MakeClone(kCloning));
        if (pkChildClone && pkChildClone != pkChild) {
            // The clone goes into the same slot as its original, so a child index means the same
            // in both trees.
            pkClone->SetAt(ui, pkChildClone);
        }
    }
}

void NiNode::LoadBinary(NiObjectStream& kStream) {
    NiAVObject::LoadBinary(kStream);
    // The children's IDs come first and the effects' second; ResolveLinks takes them back in that
    // order.
    kStream.ReadMultipleLinkIDs();
    kStream.ReadMultipleLinkIDs();
}

void NiNode::ResolveLinks(NiObjectStream& kStream) {
    NiAVObject::ResolveLinks(kStream);

    // The counts were checked against the input when they were read.
    const std::uint32_t uiChildCount = kStream.GetNumberOfLinkIDs();
    // Sized once before the loop, so that SetAt need not grow the array for each child.
    if (uiChildCount) {
        m_kChildren.SetSize(uiChildCount);
        NoteChildrenChanged();
    }
    for (std::uint32_t ui = 0; ui < uiChildCount; ui++) {
        // The ID is taken even after a failure. Leaving the loop early would let the effect count
        // below start among the children's links.
        NiAVObject* pkChild = kStream.GetObjectFromLinkIDAs<NiAVObject>();
        if (kStream.HasReadFailed()) {
            // The load fails anyway; linking more would only cost time.
            continue;
        }
        if (pkChild && !CanHoldFromFile(pkChild)) {
            // A cycle would keep the whole loop alive and make every update run forever.
            kStream.SetReadFailed();
            continue;
        }
        SetAt(ui, pkChild);
    }

    const std::uint32_t uiEffectCount = kStream.GetNumberOfLinkIDs();
    const bool bAtHead = kStream.GetFileVersion() >= EFFECT_HEAD_VERSION;
    for (std::uint32_t ui = 0; ui < uiEffectCount; ui++) {
        NiDynamicEffect* pkEffect = kStream.GetObjectFromLinkIDAs<NiDynamicEffect>();
        // A repeated link is skipped, so that the list and the effect's own record of this node
        // hold one entry each, as AttachEffect also ensures.
        if (!pkEffect || m_kEffectList.FindPos(pkEffect)) {
            continue;
        }
        // A list A, B, C is saved as C, B, A; adding each at the head gives C, then B, C, then A,
        // B, C again. Older files are taken in the order they were written.
        if (bAtHead) {
            m_kEffectList.AddHead(pkEffect);
        } else {
            m_kEffectList.AddTail(pkEffect);
        }
        pkEffect->AttachAffectedNode(this);
    }
}

void NiNode::AfterLink(NiObjectStream& kStream) {
    NiAVObject::AfterLink(kStream);
    // Trees linked bottom up reach their depth only now.
    std::uint32_t uiDepth = 0;
    // Counts ancestors: MAX_FILE_DEPTH of them are accepted and one more fails the load. The limit
    // also ends the walk itself.
    for (const NiAVObject* pkWalk = m_pkParent; pkWalk; pkWalk = pkWalk->m_pkParent) {
        if (++uiDepth > MAX_FILE_DEPTH) {
            kStream.SetReadFailed();
            return;
        }
    }
}

void NiNode::GetAnimatedSubObjects(NiPtrArray<NiObjectNET*>& kSubObjects) {
    NiAVObject::GetAnimatedSubObjects(kSubObjects);
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            kSubObjects.Add(pkChild);
        }
    }
}

bool NiNode::RegisterForSave(NiObjectStream& kStream) {
    if (!NiAVObject::RegisterForSave(kStream)) {
        return false;
    }
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            pkChild->RegisterForSave(kStream);
        }
    }
    for (EffectList::Position kPos = m_kEffectList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        kPos->m_element->RegisterForSave(kStream);
    }
    return true;
}

void NiNode::SaveBinary(NiObjectStream& kStream) {
    NiAVObject::SaveBinary(kStream);
    const std::uint32_t uiSize = m_kChildren.GetSize();
    kStream.SaveBinary(uiSize);
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        // An empty slot is written too, as a null link, which keeps the later children at their
        // index after loading.
        kStream.SaveLinkID(m_kChildren.GetAt(ui));
    }
    // Tail first: loading adds each at the head, which restores the order.
    kStream.SaveBinary(m_kEffectList.GetSize());
    for (EffectList::Position kPos = m_kEffectList.GetTailPos(); kPos; kPos = kPos->m_pkPrev) {
        kStream.SaveLinkID(kPos->m_element);
    }
}

bool NiNode::IsEqual(NiObject* pkObject) {
    if (!NiAVObject::IsEqual(pkObject)) {
        return false;
    }
    NiNode* pkOther = NiDynamicCast<NiNode>(pkObject);
    // Equality goes by position. The same children in other slots, or the same effects in another
    // order, make two nodes unequal.
    if (!pkOther || GetChildCount() != pkOther->GetChildCount()) {
        return false;
    }
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkMine = m_kChildren.GetAt(ui);
        NiAVObject* pkTheirs = pkOther->m_kChildren.GetAt(ui);
        // Past this test both slots are filled or both are empty, so the IsEqual call below gets
        // no null.
        if ((pkMine == nullptr) != (pkTheirs == nullptr)) {
            return false;
        }
        if (pkMine && !pkMine->IsEqual(pkTheirs)) {
            return false;
        }
    }

    if (m_kEffectList.GetSize() != pkOther->m_kEffectList.GetSize()) {
        return false;
    }
    EffectList::Position kTheirs = pkOther->m_kEffectList.GetHeadPos();
    for (EffectList::Position kMine = m_kEffectList.GetHeadPos(); kMine && kTheirs;
         kMine = kMine->m_pkNext, kTheirs = kTheirs->m_pkNext) {
        if (!kMine->m_element->IsEqual(kTheirs->m_element)) {
            return false;
        }
    }
    return true;
}

void NiNode::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiAVObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiNode::GetStaticTypeRecord()->GetName()));
    // A zero radius stands for a subtree with nothing to show, the same test AppendVisible uses to
    // skip it.
    kStrings.Add(NiMakeBoolString("m_bVisual", m_kWorldBound.GetRadius() != 0.0f));
    int iIndex = 0;
    for (EffectList::Position kPos = m_kEffectList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        // The longest label takes 19 bytes: seven for the text up to the bracket, ten digits, the
        // closing bracket and the terminator.
        char acLabel[32];
        BoundedSprintf(acLabel, sizeof(acLabel), "effect[%d]", iIndex++);
        kStrings.Add(NiMakePointerString(acLabel, kPos->m_element));
    }
}

void NiNode::FinishClone(NiCloneContext& kCloning) {
    NiAVObject::FinishClone(kCloning);

    NiObject* pkCloned = nullptr;
    // The map leads from an original to its clone. This pass has to follow the cloning of the
    // whole tree, as an effect's clone may sit in a branch copied later than this node. A node
    // with no clone in the map attaches nothing but still passes the call on.
    kCloning.m_kCloneMap.GetAt(this, pkCloned);
    NiNode* pkClone = NiDynamicCast<NiNode>(pkCloned);
    if (pkClone) {
        // Tail first, each attached at the head: the clone's list keeps the order. An effect
        // from outside the cloned tree keeps lighting the clone.
        for (EffectList::Position kPos = m_kEffectList.GetTailPos(); kPos; kPos = kPos->m_pkPrev) {
            NiDynamicEffect* pkEffect = kPos->m_element;
            NiObject* pkEffectClone = nullptr;
            NiDynamicEffect* pkTarget = pkEffect;
            if (kCloning.m_kCloneMap.GetAt(pkEffect, pkEffectClone)) {
                NiDynamicEffect* pkClonedEffect = NiDynamicCast<NiDynamicEffect>(pkEffectClone);
                if (pkClonedEffect) {
                    pkTarget = pkClonedEffect;
                }
            }
            pkClone->AttachEffect(pkTarget);
        }
    }

    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            // The recursion follows the original tree; each node in it looks up its own clone.
            pkChild->FinishClone(kCloning);
        }
    }
}

void NiNode::UpdateControllers(float fTime) {
    // True takes in the controllers of the properties as well, which the selective updates leave
    // out when the node has none.
    UpdateObjectControllers(fTime, true);
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            pkChild->UpdateControllers(fTime);
        }
    }
}

void NiNode::UpdateModelBound() {
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            pkChild->UpdateModelBound();
        }
    }
    // Carries the merged world bound back into the node's own space, where UpdateRigid can reuse
    // it. With a world translation of 10 and a scale of 2, a sphere at x = 14 with radius 6
    // becomes one at 2 with radius 3. The world transform and world bound must be current when
    // this runs.
    m_kModelBound.Transform(m_kWorldBound, m_kWorld.Invert());
}

void NiNode::ApplyTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bOnLeft) {
    NiMatrix3 kChildRotate = kRotate;
    NiPoint3 kChildTranslate = kTranslate;
    if (bOnLeft) {
        // Carried into this node's frame, so the children see the same world change.
        const NiMatrix3& kLr = m_kLocal.m_kRotate;
        const NiPoint3& kLt = m_kLocal.m_kTranslate;
        // Solves for the change that, applied below the local transform, equals the given change
        // above it. With no rotation, a local translation of 5, a local scale of 2 and a shift of
        // 4, the children get (5 + 4 - 5) / 2 = 2, which the node's scale turns back into 4. The
        // local scale must not be zero.
        kChildRotate = kLr.TransposeTimes(kRotate * kLr);
        kChildTranslate = kLr.Transpose().TimesPoint(kRotate.TimesPoint(kLt) + kTranslate - kLt) *
                          (1.0f / m_kLocal.m_fScale);
    }
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            // The node's own local transform stays as it was; the whole change goes to the
            // children. For them it is applied on the left, since it is now expressed in their
            // parent's space.
            pkChild->ApplyTransform(kChildRotate, kChildTranslate, true);
        }
    }
}

NiAVObject* NiNode::FindObjectByName(const char* pcName) {
    // The node is asked before its children, and these in slot order with their whole subtrees, so
    // where a name occurs twice the first in that order is found.
    if (NiAVObject::FindObjectByName(pcName)) {
        return this;
    }
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            NiAVObject* pkFound = pkChild->FindObjectByName(pcName);
            if (pkFound) {
                return pkFound;
            }
        }
    }
    return nullptr;
}

void NiNode::SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                     bool& bRigid) {
    const bool bTransformController = HasTransformController();
    // This flag travels down: below an animated transform every node needs its world transform
    // computed again, even if nothing of its own is animated.
    const bool bTransforms = bSelectiveUpdateTransforms || bTransformController;
    bSelectiveUpdate = bTransforms;
    bRigid = true;

    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (!pkChild) {
            continue;
        }
        bool bChildSelective = false;
        bool bChildRigid = true;
        pkChild->SetSelectiveUpdateFlags(bChildSelective, bTransforms, bChildRigid);
        // This one travels up: a node whose child needs updating must be visited too, or the walk
        // would stop above that child.
        if (bChildSelective) {
            bSelectiveUpdate = true;
        }
        // A child that can move or change shape relative to this node makes the stored model bound
        // useless, so the node has to merge bounds afresh.
        if (!bChildRigid) {
            bRigid = false;
        }
    }

    const bool bPropertyControllers = HasPropertyControllers();
    if (bPropertyControllers || GetControllers()) {
        bSelectiveUpdate = true;
    }
    // The stored flags steer UpdateSelected and UpdateRigid later, so they must be set again when
    // controllers or children change. They are stored before bRigid is adjusted for the parent: a
    // node with its own transform controller and still children is kept as rigid, yet reports
    // false upwards.
    SetSelectiveUpdate(bSelectiveUpdate);
    SetSelectiveUpdateTransforms(bTransforms);
    SetSelectiveUpdatePropertyControllers(bPropertyControllers);
    SetSelectiveUpdateRigid(bRigid);

    // Rigid inside, but an animated transform of its own moves the parent's subtree.
    if (bTransformController) {
        bRigid = false;
    }
}

void NiNode::UpdateDownward(float fTime, bool bUpdateControllers) {
    if (bUpdateControllers) {
        // Controllers run before the world data is computed, so that a local transform they change
        // counts in this same update.
        UpdateObjectControllers(fTime, true);
    }
    UpdateWorldData();
    // Merging starts from an empty bound; without the reset the node's sphere could grow but never
    // shrink.
    m_kWorldBound.SetRadius(0.0f);
    const std::uint32_t uiSize = m_kChildren.GetSize();
    // The flag is still set when a child's update leads back to this node. The inner call must
    // leave the kept bounds alone, because the outer loop is in the middle of filling them.
    if (m_kMerged.m_bWalking) {
        // Reached again from inside the walk below: merged as it goes, and the outer walk told.
        m_kMerged.m_bReentered = true;
        UpdateAndMergeChildren(0, uiSize, fTime, bUpdateControllers);
        return;
    }
    // The buffer grows but does not shrink. A new one holds none of the earlier bounds, so the
    // kept result must not be used again until the next full merge.
    if (uiSize > m_kMerged.m_uiCapacity) {
        m_kMerged.m_pkBounds = std::make_unique<NiBound[]>(uiSize);
        m_kMerged.m_uiCapacity = uiSize;
        m_kMerged.m_bValid = false;
    }
    // Each child's bound is kept as its update leaves it, before a later sibling's runs.
    NiBound* pkBounds = m_kMerged.m_pkBounds.get();
    // Stays true only if the child count and every child's bound match the last merge; the result
    // of that merge can then be used again.
    bool bSameBounds = m_kMerged.m_bValid && m_kMerged.m_uiSize == uiSize;
    m_kMerged.m_bWalking = true;
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        NiBound kBound;
        if (pkChild) {
            pkChild->UpdateDownward(fTime, bUpdateControllers);
            if (m_kMerged.m_bReentered) {
                // This node's update ran inside the child's and merged every child afresh: the
                // walk goes on from that bound, merging each child after its update.
                m_kMerged.m_bWalking = false;
                m_kMerged.m_bReentered = false;
                m_kMerged.m_bValid = false;
                MergeChildBound(pkChild);
                // Starts at the next slot, since the current child was updated by the loop and
                // merged just above.
                UpdateAndMergeChildren(ui + 1, uiSize, fTime, bUpdateControllers);
                return;
            }
            // An empty slot skips this and is recorded as a default bound, so each slot has an
            // entry to compare.
            kBound = pkChild->m_kWorldBound;
        }
        // The comparison looks at the bits, so 0.0 and -0.0 count as different, which costs no
        // more than an extra merge. The bound is stored in either case, as MergeChildBounds reads
        // the whole buffer after a single mismatch.
        bSameBounds &= std::memcmp(&pkBounds[ui], &kBound, sizeof(NiBound)) == 0;
        pkBounds[ui] = kBound;
    }
    m_kMerged.m_bWalking = false;
    MergeChildBounds(uiSize, bSameBounds);
}

void NiNode::UpdateAndMergeChildren(std::uint32_t uiFirst, std::uint32_t uiSize, float fTime,
                                    bool bUpdateControllers) {
    for (std::uint32_t ui = uiFirst; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            // Each child is merged straight after its update and nothing is written to the kept
            // bounds, which makes this loop usable inside a walk that is still running.
            pkChild->UpdateDownward(fTime, bUpdateControllers);
            MergeChildBound(pkChild);
        }
    }
}

void NiNode::MergeChildBounds(std::uint32_t uiSize, bool bSameBounds) {
    if (bSameBounds) {
        // Without any nonzero radius among the children, the bound with radius zero set by
        // UpdateDownward already stands, and its centre is left as it is.
        if (m_kMerged.m_bAnyBound) {
            m_kWorldBound = m_kMerged.m_kResult;
        }
        return;
    }
    const NiBound* pkBounds = m_kMerged.m_pkBounds.get();
    bool bAnyBound = false;
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        bAnyBound |= pkBounds[ui].GetRadius() != 0.0f;
        MergeBound(pkBounds[ui]);
    }
    m_kMerged.m_uiSize = uiSize;
    m_kMerged.m_bValid = true;
    m_kMerged.m_bAnyBound = bAnyBound;
    // Taken after the loop, so it is right only if the world bound was empty when the merge began;
    // UpdateDownward sees to that.
    m_kMerged.m_kResult = m_kWorldBound;
}

void NiNode::UpdateSelected(float fTime) {
    UpdateObjectControllers(fTime, GetSelectiveUpdatePropertyControllers());
    // World data is computed again only where a transform controller on this node or above it can
    // have changed it.
    if (GetSelectiveUpdateTransforms()) {
        UpdateWorldData();
    }
    m_kWorldBound.SetRadius(0.0f);
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (!pkChild) {
            continue;
        }
        if (pkChild->GetSelectiveUpdate()) {
            // A rigid child can carry its stored model bound along instead of merging its whole
            // subtree.
            if (pkChild->GetSelectiveUpdateRigid()) {
                pkChild->UpdateRigid(fTime);
            } else {
                pkChild->UpdateSelected(fTime);
            }
        }
        // Children that were not updated are merged too. The bound was emptied above, so leaving
        // out a still child would cut it from the node's sphere.
        MergeChildBound(pkChild);
    }
}

void NiNode::UpdateRigid(float fTime) {
    UpdateObjectControllers(fTime, GetSelectiveUpdatePropertyControllers());
    if (GetSelectiveUpdateTransforms()) {
        UpdateWorldData();
        // Nothing is merged here: the children keep their place relative to this node, so moving
        // the model bound is enough. This relies on UpdateModelBound having run since the children
        // last changed.
        m_kWorldBound.Transform(m_kModelBound, m_kWorld);
    }
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        // The children's bounds are not merged back, but their own world data still has to follow
        // this node.
        if (pkChild && pkChild->GetSelectiveUpdate()) {
            pkChild->UpdateRigid(fTime);
        }
    }
}

void NiNode::PushProperties(NiPropertyState* pkState) {
    // spState keeps the derived state alive until the last child has been given it.
    NiRefPtr<NiPropertyState> spState = DerivePropertyState(pkState, true);
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            pkChild->PushProperties(spState);
        }
    }
}

void NiNode::PushEffects(NiDynamicEffectState* pkState) {
    // True asks for a copy before this node's effects are added, because the siblings receive the
    // same pkState and must not be lit by them.
    NiRefPtr<NiDynamicEffectState> spState = DeriveEffectState(pkState, true);
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            pkChild->PushEffects(spState);
        }
    }
}

void NiNode::UpdateWorldBound() {
    // Uses the children's bounds as they stand and updates none of them, so those must be current
    // already.
    m_kWorldBound.SetRadius(0.0f);
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            MergeChildBound(pkChild);
        }
    }
}

void NiNode::AppendVisible(NiFrustumPlaneSet& kCuller) {
    // Nothing below has a size, so the whole subtree is skipped without touching a child.
    if (m_kWorldBound.GetRadius() == 0.0f) {
        return;
    }
    const std::uint32_t uiSize = m_kChildren.GetSize();
    PrefetchChildren(0, uiSize);
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        // Fetches a child that comes up a few rounds later; this affects timing and not which
        // children are culled.
        PrefetchObject(m_kChildren.GetAt(ui + kPrefetchAhead));
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            pkChild->Cull(kCuller);
        }
    }
}

void NiNode::PurgeRendererData(NiRenderer* pkRenderer) {
    if (!pkRenderer) {
        return;
    }
    NiAVObject::PurgeRendererData(pkRenderer);
    // An effect may be attached here without being a child anywhere in this subtree, so the walk
    // over the children would not reach it.
    for (EffectList::Position kPos = m_kEffectList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        pkRenderer->PurgeEffect(kPos->m_element);
    }
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            pkChild->PurgeRendererData(pkRenderer);
        }
    }
}

void NiNode::AttachChild(NiAVObject* pkChild, bool bFirstAvailable) {
    // Taking in itself or a node from above would close the parent chain into a loop, which
    // UpdateUpward would never leave.
    if (!pkChild || IsAncestorOrSelf(pkChild)) {
        return;
    }
    // The old parent may hold the only reference.
    NiRefPtr<NiAVObject> spKeep = pkChild;
    pkChild->SetParent(this);
    if (bFirstAvailable) {
        m_kChildren.AddFirstEmpty(pkChild);
    } else {
        m_kChildren.Add(pkChild);
    }
    NoteChildrenChanged();
}

NiRefPtr<NiAVObject> NiNode::DetachChild(NiAVObject* pkChild) {
    if (!pkChild) {
        return nullptr;
    }
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        if (m_kChildren.GetAt(ui) == pkChild) {
            pkChild->m_pkParent = nullptr;
            NoteChildrenChanged();
            // The slot is emptied and the children behind it keep their index; CompactChildArray
            // closes such gaps. The reference passes to the caller, and the child is freed if that
            // was the last one and it is dropped.
            return m_kChildren.RemoveAt(ui);
        }
    }
    return nullptr;
}

void NiNode::CompactChildArray() {
    const std::uint32_t uiSize = m_kChildren.GetSize();
    // The next slot to fill. It never passes uiFrom, so no child is overwritten before it has been
    // moved, and the order is kept: A, empty, B, empty, C becomes A, B, C and two empty slots,
    // which are then cut off.
    std::uint32_t uiTo = 0;
    for (std::uint32_t uiFrom = 0; uiFrom < uiSize; uiFrom++) {
        NiAVObject* pkChild = m_kChildren.GetAt(uiFrom);
        if (!pkChild) {
            continue;
        }
        if (uiFrom != uiTo) {
            // The lower slot takes its reference before the upper one lets go.
            m_kChildren.SetAt(uiTo, pkChild);
            m_kChildren.SetAt(uiFrom, nullptr);
        }
        uiTo++;
    }
    // Removing the last slot, empty or not, lowers the size by one.
    while (m_kChildren.GetSize() > uiTo) {
        m_kChildren.RemoveAt(m_kChildren.GetSize() - 1);
    }
    NoteChildrenChanged();
}

NiRefPtr<NiAVObject> NiNode::DetachChildAt(std::uint32_t uiIndex) {
    NiAVObject* pkChild = m_kChildren.GetAt(uiIndex);
    if (!pkChild) {
        return nullptr;
    }
    pkChild->m_pkParent = nullptr;
    NoteChildrenChanged();
    return m_kChildren.RemoveAt(uiIndex);
}

NiRefPtr<NiAVObject> NiNode::SetAt(std::uint32_t uiIndex, NiAVObject* pkChild) {
    // A refused child leaves the slot untouched. The null returned is the same answer as for a
    // slot that was empty, so the caller cannot tell the two apart by it.
    if (pkChild && IsAncestorOrSelf(pkChild)) {
        return nullptr;
    }
    // The old parent may hold the only reference.
    NiRefPtr<NiAVObject> spKeep = pkChild;

    if (uiIndex >= m_kChildren.GetSize()) {
        const std::uint32_t uiGrowBy = m_kChildren.GetGrowBy();
        // Keeps the sum below from wrapping. With a grow-by of 1, index 0xFFFFFFFF would ask for
        // size 0 and is refused, while 0xFFFFFFFE still gives 0xFFFFFFFF.
        if (uiIndex > UINT32_MAX - uiGrowBy) {
            return nullptr;
        }
        if (pkChild) {
            pkChild->SetParent(this);
        }
        if (uiIndex >= m_kChildren.GetAllocatedSize()) {
            m_kChildren.SetSize(uiIndex + uiGrowBy);
        }
        m_kChildren.SetAt(uiIndex, pkChild);
        NoteChildrenChanged();
        return nullptr;
    }

    // Holds the old child past the overwrite, so that it can be handed back alive.
    NiRefPtr<NiAVObject> spPrevious = m_kChildren.GetAt(uiIndex);
    if (spPrevious) {
        // Cleared before SetParent runs, so that setting a child into the slot it already has ends
        // with this node as its parent.
        spPrevious->m_pkParent = nullptr;
    }
    if (pkChild) {
        pkChild->SetParent(this);
    }
    m_kChildren.SetAt(uiIndex, pkChild);
    NoteChildrenChanged();
    return spPrevious;
}

void NiNode::UpdateUpward() {
    // This node's bound comes first, because the parent merges it in the next step up.
    UpdateWorldBound();
    if (m_pkParent) {
        m_pkParent->UpdateUpward();
    }
}

bool NiNode::IsAncestorOrSelf(const NiAVObject* pkObject) const {
    if (!pkObject) {
        return false;
    }
    for (const NiAVObject* pkWalk = this; pkWalk; pkWalk = pkWalk->m_pkParent) {
        if (pkWalk == pkObject) {
            return true;
        }
    }
    return false;
}

bool NiNode::CanHoldFromFile(const NiAVObject* pkChild) const {
    std::uint32_t uiDepth = 0;
    for (const NiAVObject* pkWalk = this; pkWalk; pkWalk = pkWalk->m_pkParent) {
        // The node itself counts as one level, so an accepted child has at most MAX_FILE_DEPTH
        // ancestors, the same limit AfterLink applies. The limit is checked along with the search
        // for pkChild, which keeps the walk short for deep input.
        if (pkWalk == pkChild || ++uiDepth > MAX_FILE_DEPTH) {
            return false;
        }
    }
    return true;
}

void NiNode::AttachEffect(NiDynamicEffect* pkEffect) {
    if (!pkEffect || m_kEffectList.FindPos(pkEffect)) {
        return;
    }
    // The newest effect goes to the head. Code that rebuilds a list in order, such as FinishClone,
    // therefore works from tail to head.
    m_kEffectList.AddHead(pkEffect);
    pkEffect->AttachAffectedNode(this);
}

void NiNode::DetachEffect(NiDynamicEffect* pkEffect) {
    if (!pkEffect) {
        return;
    }
    EffectList::Position kPos = m_kEffectList.FindPos(pkEffect);
    if (!kPos) {
        return;
    }
    m_kEffectList.RemovePos(kPos);
    pkEffect->DetachAffectedNode(this);
}

void NiNode::DetachAllEffects() {
    while (!m_kEffectList.IsEmpty()) {
        // The entry leaves the list before the effect is told, so each round shortens the list and
        // the loop ends.
        NiDynamicEffect* pkEffect = m_kEffectList.RemoveHead();
        pkEffect->DetachAffectedNode(this);
    }
}

NiRefPtr<NiPropertyState> NiNode::GetPropertyState() {
    NiRefPtr<NiPropertyState> spState;
    if (m_pkParent) {
        // The call climbs to the root, which starts from a fresh state; each node then adds its
        // share on the way back down, so nearer nodes come later.
        spState = m_pkParent->GetPropertyState();
    } else {
        spState = new NiPropertyState;
    }
    return DerivePropertyState(spState, false);
}

NiRefPtr<NiDynamicEffectState> NiNode::GetEffectState() {
    NiRefPtr<NiDynamicEffectState> spState;
    if (m_pkParent) {
        spState = m_pkParent->GetEffectState();
    }
    // False lets the node add to the state in place, since it was built along this climb and no
    // sibling shares it. At a root without effects the result is null.
    return DeriveEffectState(spState, false);
}

NiRefPtr<NiDynamicEffectState> NiNode::DeriveEffectState(NiDynamicEffectState* pkState,
                                                         bool bCopy) {
    // Effects that must not reach this node leave a copy of the inherited state.
    NiRefPtr<NiDynamicEffectState> spCopy;
    if (pkState) {
        pkState->ForEachEffect([&](NiDynamicEffect* pkEffect) {
            if (pkEffect && pkEffect->IsUnaffectedNode(this)) {
                // The copy is made at the first effect to be left out and serves the later ones
                // too. The loop runs over pkState, so removing from the copy does not disturb it.
                if (!spCopy) {
                    spCopy = pkState->Copy();
                }
                if (spCopy) {
                    spCopy->RemoveEffect(pkEffect);
                }
            }
        });
    }

    if (m_kEffectList.IsEmpty()) {
        // With nothing to add, the inherited state itself is passed on, so nodes without effects
        // share one object instead of holding copies.
        return spCopy ? spCopy : NiRefPtr<NiDynamicEffectState>(pkState);
    }

    NiRefPtr<NiDynamicEffectState> spTarget;
    if (!pkState) {
        spTarget = new NiDynamicEffectState;
    } else if (spCopy) {
        // Already private to this node, so a second copy is not needed even when bCopy is set.
        spTarget = spCopy;
    } else if (bCopy) {
        spTarget = pkState->Copy();
    } else {
        spTarget = pkState;
    }
    // If no copy could be had, the inherited state is returned unchanged and this node's effects
    // are left out, instead of being written into a state that others share.
    if (!spTarget) {
        return pkState;
    }
    for (EffectList::Position kPos = m_kEffectList.GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        spTarget->AddEffect(kPos->m_element);
    }
    return spTarget;
}
