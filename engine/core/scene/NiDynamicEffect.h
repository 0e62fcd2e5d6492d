#pragma once

#include <cstdint>

#include "engine/core/object/NiPointerList.h"
#include "engine/core/scene/NiAVObject.h"

class NiNode;

// The abstract base of the scene objects that change how other objects are drawn: lights and
// texture effects. An effect reaches the subtrees of the nodes it is linked to (its affected
// nodes, whose effect lists hold it; both sides change together) except the subtrees of the
// nodes it names as unaffected. Neither list holds references. Every effect draws an index from
// one engine-wide counter when it is made, which orders it in the effect states.
class NiDynamicEffect : public NiAVObject {
    NiDeclareTypeRecord(NiDynamicEffect, NiAVObject);

public:
    // The kinds GetEffectType answers.
    enum EffectType : int {
        AMBIENT_LIGHT = 0,
        DIR_LIGHT = 1,
        POINT_LIGHT = 2,
        SPOT_LIGHT = 3,
        TEXTURE_EFFECT = 4
    };

    using NodeList = NiPointerList<NiNode*>;

    // NiDynamicEffect
    //   A switched-on effect with the next index, revision 1 and no linked nodes.
    NiDynamicEffect();

    // ~NiDynamicEffect
    //   Unlinks every affected node (both sides) and forgets the unaffected ones.
    ~NiDynamicEffect() override;

    // NiObject's operations (NiObject.h). The affected nodes are never streamed (the nodes
    // stream their effect links), copied or compared node by node; the unaffected nodes are
    // streamed as links but not registered for saving.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetEffectType
    //   The kind of effect: below TEXTURE_EFFECT a light.
    virtual int GetEffectType() const = 0;

    // GetSwitch / SetSwitch
    //   Whether the effect is on; an effect that is off stays linked.
    bool GetSwitch() const { return m_bOn; }
    void SetSwitch(bool bOn) { m_bOn = bOn; }

    // GetIndex
    //   The creation index (the first effect made gets 2).
    std::int32_t GetIndex() const { return m_iIndex; }

    // GetRevision / SetRevision
    //   The change counter of the effect's world data.
    std::uint32_t GetRevision() const { return m_uiRevision; }
    void SetRevision(std::uint32_t uiRevision) { m_uiRevision = uiRevision; }

    // AttachAffectedNode
    //   Links pkNode (both sides); nothing for null or when it is already linked.
    void AttachAffectedNode(NiNode* pkNode);

    // DetachAffectedNode
    //   Unlinks pkNode (both sides); nothing when it is not linked.
    void DetachAffectedNode(NiNode* pkNode);

    // DetachAllAffectedNodes
    //   Unlinks every affected node, head first.
    void DetachAllAffectedNodes();

    // GetAffectedNodeList
    //   The linked nodes, newest first.
    const NodeList& GetAffectedNodeList() const { return m_kAffectedNodes; }

    // AttachUnaffectedNode
    //   Keeps the effect away from pkNode's subtree; nothing for null or when already listed.
    void AttachUnaffectedNode(NiNode* pkNode);

    // DetachUnaffectedNode
    //   Lets the effect reach pkNode's subtree again; nothing when it is not listed.
    void DetachUnaffectedNode(NiNode* pkNode);

    // IsUnaffectedNode
    //   Whether pkNode is listed as unaffected (pointer comparison).
    bool IsUnaffectedNode(const NiNode* pkNode) const;

    // DetachAllUnaffectedNodes
    //   Empties the unaffected list.
    void DetachAllUnaffectedNodes();

    // GetUnaffectedNodeList
    //   The nodes listed as unaffected, newest first.
    const NodeList& GetUnaffectedNodeList() const { return m_kUnaffectedNodes; }

protected:
    // CopyMembers
    //   The scene object's copy step, then the switch and the revision; the clone keeps its own
    //   index and starts unlinked.
    void CopyMembers(NiDynamicEffect* pkClone, NiCloneContext& kCloning);

    // IncrementRevision
    //   Counts one change of the derived world data.
    void IncrementRevision() { m_uiRevision++; }

private:
    bool m_bOn;
    std::int32_t m_iIndex;
    std::uint32_t m_uiRevision;
    NodeList m_kAffectedNodes;
    NodeList m_kUnaffectedNodes;
};

using NiDynamicEffectPtr = NiRefPtr<NiDynamicEffect>;
