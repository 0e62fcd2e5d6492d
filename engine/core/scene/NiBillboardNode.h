#pragma once

#include <cstdint>

#include "engine/core/scene/NiNode.h"

class NiCamera;

// A node that turns its subtree towards the camera each time it is culled, by one of five
// rules (the mode, bits 0 to 2 of its flags). Its world bound is a sphere around its own origin
// that holds the subtree however it turns.
class NiBillboardNode : public NiNode {
    NiDeclareTypeRecord(NiBillboardNode, NiNode);

public:
    // The facing rules.
    enum FaceMode : std::uint16_t {
        ALWAYS_FACE_CAMERA = 0,
        ROTATE_ABOUT_UP = 1,
        RIGID_FACE_CAMERA = 2,
        ALWAYS_FACE_CENTER = 3,
        RIGID_FACE_CENTER = 4
    };

    static constexpr std::uint16_t FACE_MODE_MASK = 0x0007;
    // Files from this version on hold the billboard flags themselves.
    static constexpr std::uint32_t BILLBOARD_FLAGS_VERSION = 0x0A000102;
    // Files before this version keep the old flags' top three bits one place lower.
    static constexpr std::uint32_t FLAGS_SHIFT_VERSION = 0x04020003;

    // NiBillboardNode
    //   ROTATE_ABOUT_UP, last update time 0 with controllers.
    NiBillboardNode();
    ~NiBillboardNode() override;

    // CreateObject
    //   A new default billboard node for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling NiNode's part first (NiObject.h).
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // UpdateDownward / UpdateSelected / UpdateRigid
    //   Remember the time (and the controller flag), run the node's update, then
    //   UpdateWorldBound.
    void UpdateDownward(float fTime, bool bUpdateControllers) override;
    void UpdateSelected(float fTime) override;
    void UpdateRigid(float fTime) override;

    // UpdateWorldBound
    //   With a child: the sphere about the world translation that holds the children's bound
    //   in any orientation. Without one nothing changes.
    void UpdateWorldBound() override;

    // AppendVisible
    //   RotateToCamera with the culler's camera, then the node's AppendVisible.
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;

    // RotateToCamera
    //   Recomputes the world transform, turns the world rotation to face pkCamera by the mode
    //   and re-updates the children with the last update's time and controller flag. Nothing
    //   for a null camera.
    void RotateToCamera(NiCamera* pkCamera);

    // GetMode / SetMode
    //   The facing rule (bits 0 to 2); setting keeps the other bits.
    FaceMode GetMode() const { return static_cast<FaceMode>(m_usBillboardFlags & FACE_MODE_MASK); }
    void SetMode(FaceMode eMode);

    // GetBillboardFlags
    //   The whole flags word.
    std::uint16_t GetBillboardFlags() const { return m_usBillboardFlags; }

    // GetLastUpdateTime / GetLastUpdateControllers
    //   What the last update was given.
    float GetLastUpdateTime() const { return m_fLastUpdateTime; }
    bool GetLastUpdateControllers() const { return m_bLastUpdateControllers; }

protected:
    // CopyMembers
    //   The node's copy step, then the flags; the time and controller flag start fresh.
    void CopyMembers(NiBillboardNode* pkClone, NiCloneContext& kCloning);

    // ComputeFacing
    //   The facing rotation in model space for the mode, from the camera's world translation
    //   and axes and the node's world transform.
    NiMatrix3 ComputeFacing(NiCamera* pkCamera) const;

    std::uint16_t m_usBillboardFlags;
    float m_fLastUpdateTime;
    bool m_bLastUpdateControllers;
};

using NiBillboardNodePtr = NiRefPtr<NiBillboardNode>;
