#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/scene/NiNode.h"

// A node that shows one of its children, the active one (m_iIndex; -1 shows none). With
// "update only active" set, only the active child is updated and bounds the node; the others
// go stale and are brought up to date, with the last update's time, when they are shown again
// or when the model bound is computed. A counter, advanced by every such update, and a stamp
// per child index record which children are current.
class NiSwitchNode : public NiNode {
    NiDeclareTypeRecord(NiSwitchNode, NiNode);

public:
    static constexpr std::uint16_t UPDATE_ONLY_ACTIVE_MASK = 0x0001;
    // Files before this version keep the switch flags in the high byte of the old object flags.
    static constexpr std::uint32_t SWITCH_FLAGS_VERSION = 0x0A000102;

    NiSwitchNode();
    ~NiSwitchNode() override;

    static NiObject* CreateObject();

    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    void UpdateControllers(float fTime) override;
    void UpdateModelBound() override;
    void UpdateDownward(float fTime, bool bUpdateControllers) override;
    void UpdateSelected(float fTime) override;
    void UpdateRigid(float fTime) override;
    void UpdateWorldBound() override;
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;
    void AttachChild(NiAVObject* pkChild, bool bFirstAvailable = false) override;
    NiRefPtr<NiAVObject> DetachChild(NiAVObject* pkChild) override;
    NiRefPtr<NiAVObject> DetachChildAt(std::uint32_t uiIndex) override;
    NiRefPtr<NiAVObject> SetAt(std::uint32_t uiIndex, NiAVObject* pkChild) override;

    // SetIndex / GetIndex
    //   The active child's index; -1 for none.
    void SetIndex(std::int32_t iIndex) { m_iIndex = iIndex; }
    std::int32_t GetIndex() const { return m_iIndex; }

    // SetUpdateOnlyActiveChild / GetUpdateOnlyActiveChild
    //   Whether only the active child is updated and bounded.
    void SetUpdateOnlyActiveChild(bool bOnlyActive);
    bool GetUpdateOnlyActiveChild() const {
        return (m_usSwitchFlags & UPDATE_ONLY_ACTIVE_MASK) != 0;
    }

    // GetActiveChild
    //   The child at the active index, or null.
    NiAVObject* GetActiveChild() const;

    // UpdateOutOfDateChildren
    //   Brings every stale child up to date with the last update's time and controller flag.
    void UpdateOutOfDateChildren();

    // GetSwitchFlags / GetUpdateCounter / GetChildStamp
    //   The raw switch flags, the update counter and a child's stamp (0 for never or no stamp).
    std::uint16_t GetSwitchFlags() const { return m_usSwitchFlags; }
    std::uint32_t GetUpdateCounter() const { return m_uiUpdateCounter; }
    std::uint32_t GetChildStamp(std::uint32_t uiIndex) const;

protected:
    void CopyMembers(NiSwitchNode* pkClone, NiCloneContext& kCloning);

    // Makes a stale child current: stamps it and updates it with the last update's values.
    void BringUpToDate(std::uint32_t uiIndex, NiAVObject* pkChild);

    // Records that a child was brought up to date by the current update.
    void SetChildStamp(std::uint32_t uiIndex, std::uint32_t uiStamp);

    // A detached child's stamp goes to 0; the array shrinks when it was the last one.
    void ClearChildStamp(std::uint32_t uiIndex);

    // An active index that points past the children or at an empty slot becomes -1.
    void DropMissingActiveChild();

    // Common step of the selective and rigid updates while only the active child is updated.
    void UpdateActiveSelective(float fTime, bool bRigid);

    std::uint16_t m_usSwitchFlags;
    std::int32_t m_iIndex;
    float m_fLastUpdateTime;
    std::uint32_t m_uiUpdateCounter;
    std::vector<std::uint32_t> m_kChildStamps;
    bool m_bLastUpdateControllers;
};

using NiSwitchNodePtr = NiRefPtr<NiSwitchNode>;
