#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiLODData.h"

// Levels by distance: level i is shown while the camera's distance along its view direction
// from the centre lies in [near, far) of range i.
class NiRangeLODData : public NiLODData {
    NiDeclareTypeRecord(NiRangeLODData, NiLODData);

public:
    struct Range {
        float m_fNear = 0.0f;
        float m_fFar = 0.0f;
        float m_fWorldNear = 0.0f;
        float m_fWorldFar = 0.0f;
    };

    NiRangeLODData() = default;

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

    // LoadRanges
    //   Reads the centre, a range count and each range's near and far; false, with the stream
    //   marked failed, for a count the rest of the file cannot hold.
    bool LoadRanges(NiObjectStream& kStream);

    // SetCenter / GetCenter / GetWorldCenter
    void SetCenter(const NiPoint3& kCenter) { m_kCenter = kCenter; }
    const NiPoint3& GetCenter() const { return m_kCenter; }
    const NiPoint3& GetWorldCenter() const { return m_kWorldCenter; }

    // SetNumRanges / GetNumRanges / SetRange / GetRange
    //   The ranges, in order; a new count keeps the first ranges and zeroes the added ones.
    void SetNumRanges(std::uint32_t uiCount);
    std::uint32_t GetNumRanges() const { return static_cast<std::uint32_t>(m_kRanges.size()); }
    void SetRange(std::uint32_t uiIndex, float fNear, float fFar);
    const Range* GetRange(std::uint32_t uiIndex) const;

private:
    NiPoint3 m_kCenter = NiPoint3::ZERO;
    NiPoint3 m_kWorldCenter = NiPoint3::ZERO;
    std::vector<Range> m_kRanges;
};

using NiRangeLODDataPtr = NiRefPtr<NiRangeLODData>;
