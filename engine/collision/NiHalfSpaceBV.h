#pragma once

#include "engine/collision/NiBoundingVolume.h"
#include "engine/core/math/NiPlane.h"
#include "engine/core/math/NiPoint3.h"

// The half-space volume (type 5): the points x with n · x - d >= 0 for its plane (unit normal
// n, constant d); the normal points into the solid. The centre, the point the plane was made
// from, serves the stream and Clone only.
class NiHalfSpaceBV : public NiBoundingVolume {
public:
    // NiHalfSpaceBV
    //   The half-space bounded by the plane through kCenter with normal kNormal (normalised);
    //   by default the plane y = 0 with the solid above it.
    explicit NiHalfSpaceBV(const NiPoint3& kCenter = NiPoint3::ZERO,
                           const NiPoint3& kNormal = NiPoint3::UNIT_Y);

    // NiBoundingVolume's operations (NiBoundingVolume.h).
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    ~NiHalfSpaceBV() override;
    std::int32_t GetType() const override;
    void UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) override;
    NiBoundingVolume* Create() const override;
    NiBoundingVolume* Clone() const override;
    void Copy(const NiBoundingVolume& kOther) override;
    bool operator==(const NiBoundingVolume& kOther) const override;
    void AddViewerStrings(const char* pcLabel, NiPtrArray<char*>& kStrings) const override;

    // CreateFromStream
    //   The reader of type 5: a default half-space that reads its plane (as stored, not
    //   normalised) and its centre.
    static NiBoundingVolume* CreateFromStream(NiObjectStream& kStream);

    // SetPlane
    //   Takes kPlane with its normal normalised and its constant divided by the normal's former
    //   length.
    void SetPlane(const NiPlane& kPlane);

    // GetPlane / GetCenter
    //   The bounding plane and the point it was made from.
    const NiPlane& GetPlane() const { return m_kPlane; }
    const NiPoint3& GetCenter() const { return m_kCenter; }

private:
    NiPlane m_kPlane;
    NiPoint3 m_kCenter;
};
