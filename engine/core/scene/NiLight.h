#pragma once

#include "engine/core/math/NiColor.h"
#include "engine/core/scene/NiDynamicEffect.h"

// The abstract base of the four lights: a dimmer and the ambient, diffuse and specular colours
// that the renderer hands to the device, and a slot where the renderer keeps its own data for
// the light. A light going away lets the renderer drop that data first.
class NiLight : public NiDynamicEffect {
    NiDeclareTypeRecord(NiLight, NiDynamicEffect);

public:
    // The renderer's per-light block; the renderer defines, makes and frees it.
    class RendererData;

    // NiLight
    //   Dimmer 1, white ambient, diffuse and specular colours, no renderer data.
    NiLight();

    // ~NiLight
    //   Lets the global renderer, when one exists, purge what it keeps for this light.
    ~NiLight() override;

    // NiObject's operations (NiObject.h): the dimmer and the three colours after the effect's
    // fields. The renderer data is neither streamed, copied nor compared.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetDimmer / SetDimmer
    //   The factor the colours are scaled by.
    float GetDimmer() const { return m_fDimmer; }
    void SetDimmer(float fDimmer) { m_fDimmer = fDimmer; }

    // GetAmbientColor / SetAmbientColor
    //   The ambient colour.
    const NiColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const NiColor& kColor) { m_kAmb = kColor; }

    // GetDiffuseColor / SetDiffuseColor
    //   The diffuse colour.
    const NiColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const NiColor& kColor) { m_kDiff = kColor; }

    // GetSpecularColor / SetSpecularColor
    //   The specular colour.
    const NiColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const NiColor& kColor) { m_kSpec = kColor; }

    // GetRendererData / SetRendererData
    //   The renderer's block for this light, or null; the light never frees it.
    RendererData* GetRendererData() const { return m_pkRendererData; }
    void SetRendererData(RendererData* pkData) { m_pkRendererData = pkData; }

protected:
    // CopyMembers
    //   The effect's copy step, then the dimmer and the colours.
    void CopyMembers(NiLight* pkClone, NiCloneContext& kCloning);

private:
    float m_fDimmer;
    NiColor m_kAmb;
    NiColor m_kDiff;
    NiColor m_kSpec;
    RendererData* m_pkRendererData;
};

using NiLightPtr = NiRefPtr<NiLight>;
