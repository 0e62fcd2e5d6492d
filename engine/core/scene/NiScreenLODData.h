#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/NiBound.h"
#include "engine/core/scene/NiLODData.h"

// Levels by the object's size on the screen: the level is the number of leading proportions
// (in decreasing order) that are greater than the bound's projected size.
class NiScreenLODData : public NiLODData {
    NiDeclareTypeRecord(NiScreenLODData, NiLODData);

public:
    NiScreenLODData() = default;

    static NiObject* CreateObject();

    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    int GetLODLevel(NiCamera* pkCamera, NiLODNode* pkNode) override;
    void UpdateWorldData(NiLODNode* pkNode) override;
    NiLODData* Duplicate() override;
    int GetLODIndex(int iLevel) override;

    // SetBound / GetBound / GetWorldBound
    //   The model-space bound (radius 0: computed from the children) and its world form.
    void SetBound(const NiBound& kBound) { m_kBound = kBound; }
    const NiBound& GetBound() const { return m_kBound; }
    const NiBound& GetWorldBound() const { return m_kWorldBound; }

    // SetNumProportions / GetNumProportions / SetProportion / GetProportion
    void SetNumProportions(std::uint32_t uiCount) { m_kProportions.resize(uiCount, 0.0f); }
    std::uint32_t GetNumProportions() const {
        return static_cast<std::uint32_t>(m_kProportions.size());
    }
    void SetProportion(std::uint32_t uiIndex, float fProportion);
    float GetProportion(std::uint32_t uiIndex) const;

private:
    NiBound m_kBound;
    NiBound m_kWorldBound;
    std::vector<float> m_kProportions;
};

using NiScreenLODDataPtr = NiRefPtr<NiScreenLODData>;
