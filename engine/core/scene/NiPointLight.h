#pragma once

#include "engine/core/scene/NiLight.h"

// A light at a place, shining every way, whose strength falls off with the distance d as
// 1 / (constant + linear * d + quadratic * d^2). Every world-data update counts a revision,
// since the place may have moved.
class NiPointLight : public NiLight {
    NiDeclareTypeRecord(NiPointLight, NiLight);

public:
    // NiPointLight
    //   Attenuation coefficients 0 (constant), 1 (linear) and 0 (quadratic).
    NiPointLight();
    ~NiPointLight() override;

    // CreateObject
    //   A new default point light for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h): the three coefficients after the light's fields.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // UpdateWorldData
    //   The scene object's world-data update, then the revision grows by one.
    void UpdateWorldData() override;

    // GetEffectType
    //   POINT_LIGHT (2).
    int GetEffectType() const override { return POINT_LIGHT; }

    // GetConstantAttenuation / SetConstantAttenuation
    //   The constant attenuation coefficient.
    float GetConstantAttenuation() const { return m_fAtten0; }
    void SetConstantAttenuation(float fAtten) { m_fAtten0 = fAtten; }

    // GetLinearAttenuation / SetLinearAttenuation
    //   The linear attenuation coefficient.
    float GetLinearAttenuation() const { return m_fAtten1; }
    void SetLinearAttenuation(float fAtten) { m_fAtten1 = fAtten; }

    // GetQuadraticAttenuation / SetQuadraticAttenuation
    //   The quadratic attenuation coefficient.
    float GetQuadraticAttenuation() const { return m_fAtten2; }
    void SetQuadraticAttenuation(float fAtten) { m_fAtten2 = fAtten; }

protected:
    // CopyMembers
    //   The light's copy step, then the three coefficients.
    void CopyMembers(NiPointLight* pkClone, NiCloneContext& kCloning);

private:
    float m_fAtten0;
    float m_fAtten1;
    float m_fAtten2;
};

using NiPointLightPtr = NiRefPtr<NiPointLight>;
