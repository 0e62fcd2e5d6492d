#pragma once

#include "engine/core/scene/NiLODData.h"
#include "engine/core/scene/NiSwitchNode.h"

// A switch node that picks its child each time it is culled, from its level-of-detail data and
// the culling camera; a level without a child shows the nearest lower one.
class NiLODNode : public NiSwitchNode {
    NiDeclareTypeRecord(NiLODNode, NiSwitchNode);

public:
    // Files up to this version hold the range data inline; later ones link to the data, which
    // is resolved from LINKED_DATA_VERSION on.
    static constexpr std::uint32_t INLINE_RANGES_LAST_VERSION = 0x0A00010B;
    static constexpr std::uint32_t LINKED_DATA_VERSION = 0x0A00010C;

    NiLODNode();
    ~NiLODNode() override;

    static NiObject* CreateObject();

    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    void UpdateWorldData() override;
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;

    void SetLODData(NiLODData* pkData) { m_spLODData = pkData; }
    NiLODData* GetLODData() const { return m_spLODData; }
    void SetLODActive(bool bActive) { m_bLODActive = bActive; }
    bool GetLODActive() const { return m_bLODActive; }

    // The engine-wide forced level: -1 (off) unless a tool sets it.
    static int GetGlobalLOD() { return ms_iGlobalLOD; }
    static void SetGlobalLOD(int iLevel) { ms_iGlobalLOD = iLevel; }

private:
    NiLODDataPtr m_spLODData;
    bool m_bLODActive;

    inline static int ms_iGlobalLOD = -1;
};

using NiLODNodePtr = NiRefPtr<NiLODNode>;
