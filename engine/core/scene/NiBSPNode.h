#pragma once

#include <cstdint>

#include "engine/core/math/NiPlane.h"
#include "engine/core/scene/NiNode.h"

// A node with exactly two child slots, one for each side of a plane: the slot on the camera's
// side is culled first, so that its geometry reaches the visible array before the other's.
class NiBSPNode : public NiNode {
    NiDeclareTypeRecord(NiBSPNode, NiNode);

public:
    // The number of child slots.
    static constexpr std::uint32_t CHILD_SLOTS = 2;

    // The answers of WhichSide.
    enum Side : std::int32_t { ON_PLANE = 0, POSITIVE_SIDE = 1, NEGATIVE_SIDE = 2 };

    // NiBSPNode
    //   Two empty slots and the zero plane.
    NiBSPNode();
    ~NiBSPNode() override;

    // CreateObject
    //   A new BSP node for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling NiNode's part first (NiObject.h). Linking places
    // the file's children into the two slots; a child for a third slot is refused.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // ApplyTransform
    //   Carries the model plane with the transform (the rotation and translation as they reach
    //   this node's frame), then hands the transform to the children as a node does.
    void ApplyTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate,
                        bool bOnLeft) override;

    // UpdateWorldData
    //   The scene object's world update, then UpdateWorldPlane.
    void UpdateWorldData() override;

    // AppendVisible
    //   Culls the slot on the camera's side of the world plane first: slot 1 then slot 0 when
    //   the camera is on the negative side, slot 0 then slot 1 otherwise. A camera on the
    //   plane is placed by its viewing direction.
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;

    // AttachChild
    //   Puts pkChild into the next slot (with bFirstAvailable the lowest empty one); when both
    //   slots are full, or pkChild is already a child here, nothing changes, and a refused
    //   child keeps its old parent.
    void AttachChild(NiAVObject* pkChild, bool bFirstAvailable = false) override;

    // SetAt
    //   NiNode's for slots 0 and 1; any other index is refused (null, nothing changes).
    NiRefPtr<NiAVObject> SetAt(std::uint32_t uiIndex, NiAVObject* pkChild) override;

    // WhichSide
    //   The side of the world plane kPoint lies on: NEGATIVE_SIDE below it, POSITIVE_SIDE above,
    //   ON_PLANE on it.
    std::int32_t WhichSide(const NiPoint3& kPoint) const;

    // UpdateWorldPlane
    //   World normal = world rotation x model normal; world constant = model constant x world
    //   scale + world normal . world translation.
    void UpdateWorldPlane();

    // GetModelPlane / SetModelPlane / GetWorldPlane
    //   The plane in the node's model space, and in the world as the last update left it.
    const NiPlane& GetModelPlane() const { return m_kModelPlane; }
    void SetModelPlane(const NiPlane& kPlane) { m_kModelPlane = kPlane; }
    const NiPlane& GetWorldPlane() const { return m_kWorldPlane; }

protected:
    // CopyMembers
    //   The node's copy step, then the model plane (the world plane follows the next update).
    void CopyMembers(NiBSPNode* pkClone, NiCloneContext& kCloning);

    NiPlane m_kModelPlane;
    NiPlane m_kWorldPlane;
};

using NiBSPNodePtr = NiRefPtr<NiBSPNode>;
