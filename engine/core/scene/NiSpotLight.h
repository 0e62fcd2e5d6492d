#pragma once

#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiPointLight.h"

// A point light that shines in a cone about its model x axis: the half-angle of the cone in
// degrees and the exponent of the fall-off towards its edge. Every world-data update takes the
// world direction from the first column of the world rotation.
class NiSpotLight : public NiPointLight {
    NiDeclareTypeRecord(NiSpotLight, NiPointLight);

public:
    // NiSpotLight
    //   A cone along (1, 0, 0) of half-angle 0 and fall-off exponent 1.
    NiSpotLight();
    ~NiSpotLight() override;

    // CreateObject
    //   A new default spot light for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h): the angle and the exponent after the point light's
    // fields. A clone also takes the derived world direction.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // UpdateWorldData
    //   The point light's update (one revision), then the world direction is the first column
    //   of the world rotation and the revision grows by one more.
    void UpdateWorldData() override;

    // GetEffectType
    //   SPOT_LIGHT (3).
    int GetEffectType() const override { return SPOT_LIGHT; }

    // GetWorldDirection
    //   The cone's axis in the world, as the last world-data update left it.
    const NiPoint3& GetWorldDirection() const { return m_kWorldDir; }

    // GetSpotAngle / SetSpotAngle
    //   The half-angle of the cone, in degrees.
    float GetSpotAngle() const { return m_fSpotAngle; }
    void SetSpotAngle(float fAngle) { m_fSpotAngle = fAngle; }

    // GetSpotExponent / SetSpotExponent
    //   The fall-off exponent.
    float GetSpotExponent() const { return m_fSpotExponent; }
    void SetSpotExponent(float fExponent) { m_fSpotExponent = fExponent; }

protected:
    // CopyMembers
    //   The point light's copy step, then the world direction, the angle and the exponent.
    void CopyMembers(NiSpotLight* pkClone, NiCloneContext& kCloning);

private:
    NiPoint3 m_kWorldDir;
    float m_fSpotAngle;
    float m_fSpotExponent;
};

using NiSpotLightPtr = NiRefPtr<NiSpotLight>;
