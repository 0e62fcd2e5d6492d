#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/math/NiColor.h"
#include "engine/core/texture/NiProperty.h"

// The lighting material: ambient, diffuse, specular and emissive colours, shininess and
// alpha. Each material has a process-unique index; the revision counts changes so that the
// renderer knows when to rebuild the device material it keeps in the renderer data.
class NiMaterialProperty : public NiProperty {
    NiDeclareTypeRecord(NiMaterialProperty, NiProperty);

public:
    // The renderer's device-material block; the renderer defines, makes and frees it.
    class RendererData;

    // NiMaterialProperty / ~NiMaterialProperty
    //   A new index; grey ambient and diffuse (0.5), black specular and emissive, shininess 4,
    //   alpha 1, revision 1, no renderer data. Going, it lets the renderer free its data.
    NiMaterialProperty();
    ~NiMaterialProperty() override;

    // CreateObject
    //   A new default NiMaterialProperty for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h); MakeClone answers null when memory runs out. The
    // index, revision and renderer data are never streamed, copied or compared.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetType
    //   MATERIAL (3).
    int GetType() const override { return MATERIAL; }

    // GetIndex
    //   The material's process-unique index (2 for the first material made).
    std::uint32_t GetIndex() const { return m_uiIndex; }

    // GetAmbientColor / SetAmbientColor
    //   The ambient colour; the setter adds 1 to the revision.
    const NiColor& GetAmbientColor() const { return m_amb; }
    void SetAmbientColor(const NiColor& kColor);

    // GetDiffuseColor / SetDiffuseColor
    //   The diffuse colour; the setter adds 1 to the revision.
    const NiColor& GetDiffuseColor() const { return m_diff; }
    void SetDiffuseColor(const NiColor& kColor);

    // GetSpecularColor / SetSpecularColor
    //   The specular colour; the setter adds 1 to the revision.
    const NiColor& GetSpecularColor() const { return m_spec; }
    void SetSpecularColor(const NiColor& kColor);

    // GetEmittance / SetEmittance
    //   The emissive colour; the setter adds 1 to the revision.
    const NiColor& GetEmittance() const { return m_emit; }
    void SetEmittance(const NiColor& kColor);

    // GetShininess / SetShininess
    //   The specular exponent; the setter adds 1 to the revision.
    float GetShininess() const { return m_fShine; }
    void SetShininess(float fShine);

    // GetAlpha / SetAlpha
    //   The material's opacity; the setter adds 1 to the revision.
    float GetAlpha() const { return m_fAlpha; }
    void SetAlpha(float fAlpha);

    // GetRevisionID
    //   The change count: 1 when made, one more per colour, shininess or alpha set.
    std::uint32_t GetRevisionID() const { return m_uiRevID; }

    // GetRendererData / SetRendererData
    //   The renderer's block for this material, or null; the material never frees it.
    RendererData* GetRendererData() const { return m_pkRendData; }
    void SetRendererData(RendererData* pkRendData) { m_pkRendData = pkRendData; }

    // GetDefault
    //   The shared default instance, or null outside the core library's lifetime.
    static NiMaterialProperty* GetDefault() { return ms_spDefault; }

    // CreateDefault / ReleaseDefault
    //   Makes a new shared default instance (releasing an earlier one); releases it again.
    static void CreateDefault();
    static void ReleaseDefault();

protected:
    // CopyMembers
    //   NiProperty's copy, then the colours, shininess and alpha (the clone keeps its own
    //   index, revision and renderer data).
    void CopyMembers(NiMaterialProperty* pkClone, NiCloneContext& kCloning);

private:
    std::uint32_t m_uiIndex;
    NiColor m_amb;
    NiColor m_diff;
    NiColor m_spec;
    NiColor m_emit;
    float m_fShine;
    float m_fAlpha;
    std::uint32_t m_uiRevID;
    RendererData* m_pkRendData;

    // The last index given out; the first material takes 2.
    static std::atomic<std::uint32_t> ms_uiIndexCounter;
    static NiRefPtr<NiMaterialProperty> ms_spDefault;
};

using NiMaterialPropertyPtr = NiRefPtr<NiMaterialProperty>;
