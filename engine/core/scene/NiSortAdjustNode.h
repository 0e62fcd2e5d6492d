#pragma once

#include <cstdint>

#include "engine/core/scene/NiNode.h"

// A node that decides whether the accumulators may sort the geometry its subtree makes
// visible: after culling its children it sets (mode SORTING_OFF) or clears (any other mode)
// the sorting-disabled bit of every geometry appended meanwhile. An outer node's pass runs
// after an inner one's, so the outermost node decides.
class NiSortAdjustNode : public NiNode {
    NiDeclareTypeRecord(NiSortAdjustNode, NiNode);

public:
    // The sorting modes.
    enum SortingMode : std::int32_t { SORTING_ON = 0, SORTING_OFF = 1 };

    // Files before this version link an accumulator object after the mode.
    static constexpr std::uint32_t ACCUMULATOR_LINK_VERSION = 0x14000004;

    // NiSortAdjustNode
    //   SORTING_ON.
    NiSortAdjustNode();
    ~NiSortAdjustNode() override;

    // CreateObject
    //   A new sort-adjust node for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling NiNode's part first (NiObject.h). A mode of 2 or
    // more read from a file becomes SORTING_ON; an old file's accumulator is linked and dropped.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;

    // AppendVisible
    //   The node's AppendVisible, then the sorting-disabled bit of every geometry appended to
    //   the culler's visible array meanwhile.
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;

    // GetSortingMode / SetSortingMode
    //   The sorting mode.
    std::int32_t GetSortingMode() const { return m_iSortingMode; }
    void SetSortingMode(std::int32_t iMode) { m_iSortingMode = iMode; }

protected:
    // CopyMembers
    //   The node's copy step, then the mode.
    void CopyMembers(NiSortAdjustNode* pkClone, NiCloneContext& kCloning);

    std::int32_t m_iSortingMode;
};

using NiSortAdjustNodePtr = NiRefPtr<NiSortAdjustNode>;
