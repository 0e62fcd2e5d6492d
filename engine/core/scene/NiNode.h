#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math/NiBound.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiRefPtrArray.h"
#include "engine/core/scene/NiAVObject.h"

class NiDynamicEffect;

// The scene object that holds children. Each child is held with a reference in an array whose
// slots keep their indices: removing a child empties its slot, and the size (one past the
// highest slot in use) shrinks only when the last slot empties. The node also keeps the dynamic
// effects that light its subtree (no references; an effect lives somewhere in the scene) and
// overrides the updates so that one call at the root reaches the whole tree. A node never holds
// one of its own ancestors: such a child is refused.
class NiNode : public NiAVObject {
    NiDeclareTypeRecord(NiNode, NiAVObject);

public:
    using EffectList = NiPointerList<NiDynamicEffect*>;

    // A file whose tree is deeper than this fails to load: updates, culling and destruction
    // recurse once per level, and a crafted file could otherwise exhaust the stack.
    static constexpr std::uint32_t MAX_FILE_DEPTH = 1024;

    // NiNode
    //   A node with uiChildCapacity empty child slots, size 0, grow-by 1 and no effects.
    explicit NiNode(std::uint32_t uiChildCapacity = 0);

    // ~NiNode
    //   Detaches every effect (both sides), then every child, then releases what is left.
    ~NiNode() override;

    // CreateObject
    //   A new node without child storage, for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h).
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;
    void AfterLink(NiObjectStream& kStream) override;

    // NiObjectNET's operation: the animated properties (NiAVObject's), then every child that
    // is not null, in child order.
    void GetAnimatedSubObjects(NiPtrArray<NiObjectNET*>& kSubObjects) override;

    // NiAVObject's operations, recursing into the children (NiAVObject.h).
    void UpdateControllers(float fTime) override;
    void UpdateModelBound() override;
    void ApplyTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate,
                        bool bOnLeft) override;
    NiAVObject* FindObjectByName(const char* pcName) override;
    void SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                 bool& bRigid) override;
    void UpdateDownward(float fTime, bool bUpdateControllers) override;
    void UpdateSelected(float fTime) override;
    void UpdateRigid(float fTime) override;
    void PushProperties(NiPropertyState* pkState) override;
    void PushEffects(NiDynamicEffectState* pkState) override;
    void UpdateWorldBound() override;
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;
    void PurgeRendererData(NiRenderer* pkRenderer) override;

    // AttachChild
    //   Takes pkChild from its old parent and puts it at the end, or with bFirstAvailable into
    //   the lowest empty slot. Nothing for null, for this node or for one of its ancestors.
    virtual void AttachChild(NiAVObject* pkChild, bool bFirstAvailable = false);

    // DetachChild
    //   Empties the slot of this very child and returns it; null when it is not a child.
    virtual NiRefPtr<NiAVObject> DetachChild(NiAVObject* pkChild);

    // DetachChildAt
    //   Empties slot uiIndex and returns what it held; null past the size or for an empty slot.
    virtual NiRefPtr<NiAVObject> DetachChildAt(std::uint32_t uiIndex);

    // SetAt
    //   Puts pkChild (null empties the slot) into slot uiIndex, growing the array when needed,
    //   and returns what the slot held, or null. This node or an ancestor is refused: nothing
    //   changes and the result is null.
    virtual NiRefPtr<NiAVObject> SetAt(std::uint32_t uiIndex, NiAVObject* pkChild);

    // UpdateUpward
    //   Recomputes this node's bound from its children, then its ancestors'.
    virtual void UpdateUpward();

    // GetChildCount
    //   The size of the child array (empty slots below it included).
    std::uint32_t GetChildCount() const { return m_kChildren.GetSize(); }

    // GetAt
    //   The child in slot uiIndex, or null for an empty slot or past the size.
    NiAVObject* GetAt(std::uint32_t uiIndex) const { return m_kChildren.GetAt(uiIndex); }

    // GetChildCapacity
    //   The number of allocated child slots.
    std::uint32_t GetChildCapacity() const { return m_kChildren.GetAllocatedSize(); }

    // GetEffectiveChildCount
    //   The number of children (the child slots that are not empty).
    std::uint32_t GetEffectiveChildCount() const { return m_kChildren.GetEffectiveSize(); }

    // GetChildEpoch
    //   A count that changes whenever the child array changes (a slot set or emptied, the size
    //   changed), so a walker may keep what it learnt about the children until it differs.
    std::uint32_t GetChildEpoch() const { return m_uiChildEpoch; }

    // CompactChildArray
    //   Moves the children down over the empty slots, keeping their order, and cuts the child
    //   array's size to their number; the slot storage stays.
    void CompactChildArray();

    // IsAncestorOrSelf
    //   Whether pkObject is this node or one of its ancestors.
    bool IsAncestorOrSelf(const NiAVObject* pkObject) const;

    // AttachEffect
    //   Lets pkEffect light this subtree (both sides of the link); nothing for null or when it
    //   already does.
    void AttachEffect(NiDynamicEffect* pkEffect);

    // DetachEffect
    //   Removes both sides of the link to pkEffect; nothing when it is not attached.
    void DetachEffect(NiDynamicEffect* pkEffect);

    // DetachAllEffects
    //   Removes every effect link, head first.
    void DetachAllEffects();

    // GetEffectList
    //   The attached effects, newest first.
    const EffectList& GetEffectList() const { return m_kEffectList; }

    // GetModelBound
    //   The subtree's bound in this node's frame, as the last UpdateModelBound left it.
    const NiBound& GetModelBound() const { return m_kModelBound; }

    // GetPropertyState
    //   The property state in force at this node: its ancestors' accumulated from a new default
    //   state at the root, with this node's properties laid over in place.
    NiRefPtr<NiPropertyState> GetPropertyState();

    // GetEffectState
    //   The effect state in force at this node, accumulated from the root; null when no effect
    //   reaches it.
    NiRefPtr<NiDynamicEffectState> GetEffectState();

    // DeriveEffectState
    //   pkState (may be null) as this node passes it on: without the effects that exclude this
    //   node, with this node's effects added; pkState itself when nothing changes. bCopy keeps
    //   pkState untouched; without it pkState may be changed in place.
    NiRefPtr<NiDynamicEffectState> DeriveEffectState(NiDynamicEffectState* pkState, bool bCopy);

protected:
    // CopyMembers
    //   The scene object's copy step, then a new clone of every child at the same index.
    void CopyMembers(NiNode* pkClone, NiCloneContext& kCloning);

    // CanHoldFromFile
    //   Whether a file may make pkChild a child here: not this node or an ancestor, and not
    //   below MAX_FILE_DEPTH ancestors.
    bool CanHoldFromFile(const NiAVObject* pkChild) const;

    // PrefetchChildren
    //   Asks for the first lines of the children from uiFirst on (at most kPrefetchAhead) to be
    //   brought in: the walks over a tree wait on each child's memory otherwise.
    static constexpr std::uint32_t kPrefetchAhead = 2;
    void PrefetchChildren(std::uint32_t uiFirst, std::uint32_t uiSize) const {
        const std::uint32_t uiEnd =
            uiFirst + kPrefetchAhead < uiSize ? uiFirst + kPrefetchAhead : uiSize;
        for (std::uint32_t ui = uiFirst; ui < uiEnd; ui++) {
            PrefetchObject(m_kChildren.GetAt(ui));
        }
    }
    static void PrefetchObject(const NiAVObject* pkObject) {
#if defined(__GNUC__) || defined(__clang__)
        if (pkObject) {
            const char* pcObject = reinterpret_cast<const char*>(pkObject);
            __builtin_prefetch(pcObject);
            __builtin_prefetch(pcObject + 64);
            __builtin_prefetch(pcObject + 128);
            __builtin_prefetch(pcObject + 192);
        }
#else
        (void)pkObject;
#endif
    }

    // MergeChildBound / MergeBound
    //   Grows the world bound by a child's (or by kChildBound): a copy when the node's radius is
    //   0, else a merge; a bound of radius 0 adds nothing. Inline: the updates merge every child.
    void MergeChildBound(const NiAVObject* pkChild) {
        MergeBound(pkChild->m_kWorldBound);
    }
    void MergeBound(const NiBound& kChildBound) {
        if (kChildBound.GetRadius() == 0.0f) {
            return;
        }
        if (m_kWorldBound.GetRadius() == 0.0f) {
            m_kWorldBound = kChildBound;
        } else {
            m_kWorldBound.Merge(kChildBound);
        }
    }

    // NoteChildrenChanged
    //   Every change to m_kChildren comes with this call.
    void NoteChildrenChanged() {
        m_uiChildEpoch++;
    }

    // MergeChildBounds
    //   UpdateDownward's bound: the children's bounds as their updates left them (one per slot,
    //   zero for an empty slot) merged in slot order. When every one has the very bits of the
    //   last update's, that update's merge is taken again: the merges are one long chain of
    //   dependent square roots and divisions, the comparisons are not. The node's radius is 0 on
    //   entry; with no child of a bound the centre stays.
    void MergeChildBounds(std::uint32_t uiSize, bool bSameBounds);

    // UpdateAndMergeChildren
    //   Updates the children of slots uiFirst to uiSize - 1, merging each one's bound after its
    //   update: the walk of an update that reaches this node again from below.
    void UpdateAndMergeChildren(std::uint32_t uiFirst, std::uint32_t uiSize, float fTime,
                                bool bUpdateControllers);

    // The children's bounds that UpdateDownward merged last, slot by slot, and what they gave.
    struct MergedBounds {
        std::unique_ptr<NiBound[]> m_pkBounds;
        std::uint32_t m_uiCapacity = 0;
        // Slots held; valid only with m_bValid.
        std::uint32_t m_uiSize = 0;
        bool m_bValid = false;
        // Whether some child had a bound: else the merge left the node's centre alone.
        bool m_bAnyBound = false;
        // Set while UpdateDownward walks the children: an update that reaches this node again
        // from below merges as it goes, leaves the kept bounds alone and sets m_bReentered.
        bool m_bWalking = false;
        bool m_bReentered = false;
        NiBound m_kResult;
    };

    NiRefPtrArray<NiAVObject> m_kChildren;
    std::uint32_t m_uiChildEpoch = 0;
    MergedBounds m_kMerged;
    EffectList m_kEffectList;
    NiBound m_kModelBound;
};

using NiNodePtr = NiRefPtr<NiNode>;
