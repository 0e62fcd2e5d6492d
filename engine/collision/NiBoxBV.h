#pragma once

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiBox.h"

// The oriented-box volume (type 1).
class NiBoxBV : public NiBoundingVolume {
public:
    // NiBoxBV
    //   The default box: the cube of half-length 1 around the origin along the world axes.
    NiBoxBV();

    // NiBoxBV
    //   The box of half-lengths kExtents (x, y, z for axes 0, 1, 2) around kCenter.
    NiBoxBV(const NiPoint3& kExtents, const NiPoint3& kCenter, const NiPoint3& kAxis0,
            const NiPoint3& kAxis1, const NiPoint3& kAxis2);

    // NiBoundingVolume's operations (NiBoundingVolume.h).
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    ~NiBoxBV() override;
    std::int32_t GetType() const override;
    void UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) override;
    NiBoundingVolume* Create() const override;
    NiBoundingVolume* Clone() const override;
    void Copy(const NiBoundingVolume& kOther) override;
    bool operator==(const NiBoundingVolume& kOther) const override;
    void AddViewerStrings(const char* pcLabel, NiPtrArray<char*>& kStrings) const override;

    // CreateFromStream
    //   The reader of type 1: a default box that reads its fifteen values.
    static NiBoundingVolume* CreateFromStream(NiObjectStream& kStream);

    // GetBox / SetBox
    //   The box.
    const NiBox& GetBox() const { return m_kBox; }
    void SetBox(const NiBox& kBox) { m_kBox = kBox; }

private:
    NiBox m_kBox;
};
