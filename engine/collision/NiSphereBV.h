#pragma once

#include "engine/collision/NiBoundingVolume.h"
#include "engine/core/math/NiPoint3.h"

// The sphere volume (type 0): a centre and a radius.
class NiSphereBV : public NiBoundingVolume {
public:
    // NiSphereBV
    //   The sphere of radius fRadius around kCenter; by default radius 1 at the origin.
    explicit NiSphereBV(float fRadius = 1.0f, const NiPoint3& kCenter = NiPoint3::ZERO);

    // NiBoundingVolume's operations (NiBoundingVolume.h).
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    ~NiSphereBV() override;
    std::int32_t GetType() const override;
    void UpdateWorldData(const NiBoundingVolume& kModel, const NiTransform& kWorld) override;
    NiBoundingVolume* Create() const override;
    NiBoundingVolume* Clone() const override;
    void Copy(const NiBoundingVolume& kOther) override;
    bool operator==(const NiBoundingVolume& kOther) const override;
    void AddViewerStrings(const char* pcLabel, NiPtrArray<char*>& kStrings) const override;

    // CreateFromStream
    //   The reader of type 0: a default sphere that reads its centre and radius.
    static NiBoundingVolume* CreateFromStream(NiObjectStream& kStream);

    // CreateFromOldStream
    //   The reader of the obsolete type 3: three points and three floats, of which the first
    //   point becomes the centre and the third float the radius.
    static NiBoundingVolume* CreateFromOldStream(NiObjectStream& kStream);

    // GetCenter / SetCenter, GetRadius / SetRadius
    //   The sphere's values.
    const NiPoint3& GetCenter() const { return m_kCenter; }
    void SetCenter(const NiPoint3& kCenter) { m_kCenter = kCenter; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float fRadius) { m_fRadius = fRadius; }

private:
    NiPoint3 m_kCenter;
    float m_fRadius;
};
