#pragma once

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiCapsule.h"
#include "engine/core/math/NiPoint3.h"

// The capsule volume (type 2): every point within the radius of the segment that joins the
// centres of its two end caps. The extent runs from the centre to the tip of either cap along
// the axis; the segment is derived from centre, axis, extent and radius.
class NiCapsuleBV : public NiBoundingVolume {
public:
    // NiCapsuleBV
    //   The capsule of the given values; by default radius 1, extent 1 at the origin along x,
    //   which makes a zero-length segment.
    explicit NiCapsuleBV(float fRadius = 1.0f, float fExtent = 1.0f,
                         const NiPoint3& kCenter = NiPoint3::ZERO,
                         const NiPoint3& kAxis = NiPoint3::UNIT_X);

    // NiBoundingVolume's operations (NiBoundingVolume.h).
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    ~NiCapsuleBV() override;
    std::int32_t GetType() const override;
    void UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) override;
    NiBoundingVolume* Create() const override;
    NiBoundingVolume* Clone() const override;
    void Copy(const NiBoundingVolume& kOther) override;
    bool operator==(const NiBoundingVolume& kOther) const override;
    void AddViewerStrings(const char* pcLabel, NiPtrArray<char*>& kStrings) const override;

    // CreateFromStream
    //   The reader of type 2: a default capsule that reads centre, axis, extent and radius.
    static NiBoundingVolume* CreateFromStream(NiObjectStream& kStream);

    // GetCenter / GetAxis / GetExtent / GetRadius / GetCapsule
    //   The capsule's values, and the segment with radius derived from them.
    const NiPoint3& GetCenter() const { return m_kCenter; }
    const NiPoint3& GetAxis() const { return m_kAxis; }
    float GetExtent() const { return m_fExtent; }
    float GetRadius() const { return m_kCapsule.m_fRadius; }
    const NiCapsule& GetCapsule() const { return m_kCapsule; }

private:
    // UpdateSegment
    //   Derives the segment: half = extent - radius, from centre - half · axis along
    //   2 · half · axis.
    void UpdateSegment();

    NiPoint3 m_kCenter;
    NiPoint3 m_kAxis;
    float m_fExtent;
    NiCapsule m_kCapsule;
};
