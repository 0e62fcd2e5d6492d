#pragma once

// The techniques of one effect file that share a shader name: the shader the renderer finds by
// that name, each technique one implementation of it, kept at its implementation number. A
// request for an implementation the set lacks gets the first one that validates on the device.
// The set also describes itself to the shader library, from its techniques' requirements and
// the file's attributes.

#include <cstdint>
#include <memory>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiRefPtrArray.h"
#include "engine/renderer/shader/NiShaderInfo.h"
#include "engine/shaders/effect/NiD3DXEffectTechnique.h"

class NiD3DXEffectAttributeTable;
class NiD3DXEffectShader;
class NiDX9Renderer;

class NiD3DXEffectTechniqueSet : public NiRefObject {
public:
    // The highest implementation number a set keeps a slot for; a technique that names a
    // higher (or negative) one is refused rather than growing the array without bound.
    static constexpr std::uint32_t MAX_IMPLEMENTATION = 1023;

    // NiD3DXEffectTechniqueSet
    //   No name, no techniques, no best technique, no description.
    NiD3DXEffectTechniqueSet();

    // ~NiD3DXEffectTechniqueSet
    //   Traces "Killing NiD3DXEffectTechniqueSet %s\n", lets go of the techniques and the
    //   description.
    ~NiD3DXEffectTechniqueSet() override;

    NiD3DXEffectTechniqueSet(const NiD3DXEffectTechniqueSet&) = delete;
    NiD3DXEffectTechniqueSet& operator=(const NiD3DXEffectTechniqueSet&) = delete;

    // SetName / GetName
    //   The shader name (an owned copy; null or empty clears it).
    void SetName(const char* pcName);
    const char* GetName() const { return m_pcName.get(); }

    // AddTechnique
    //   Keeps the technique at its implementation number, growing the array to hold it and
    //   letting go of a technique that was there. False for null or a number above
    //   MAX_IMPLEMENTATION (taken as unsigned).
    bool AddTechnique(NiD3DXEffectTechnique* pkTechnique);

    // GetShader
    //   The shader of the technique at uiImplementation (null when it does not validate);
    //   for a number without a technique (0xFFFFFFFF among them) GetBestShader.
    NiD3DXEffectShader* GetShader(NiDX9Renderer* pkRenderer, std::uint32_t uiImplementation);

    // GetBestShader
    //   The shader of the first technique, in implementation order, that yields one; it
    //   becomes the best technique, asked first from then on, and its shader reports
    //   implementation 0xFFFFFFFF. Null when none does.
    NiD3DXEffectShader* GetBestShader(NiDX9Renderer* pkRenderer);

    // ReleaseEffect
    //   ReleaseEffect on every technique.
    void ReleaseEffect();

    // GetShaderDesc
    //   The set's description, made at the first call from the techniques and pkAttributes
    //   (the file's attributes, copied in table order) and the same object afterwards.
    NiShaderInfo* GetShaderDesc(NiD3DXEffectAttributeTable* pkAttributes);

    // GetTechnique
    //   The technique of slot uiImplementation; null for an empty slot or past the array.
    NiD3DXEffectTechnique* GetTechnique(std::uint32_t uiImplementation) const {
        return m_kTechniques.GetAt(uiImplementation);
    }

    // GetTechniqueArraySize / GetTechniqueCount
    //   One past the highest filled slot; the filled slots.
    std::uint32_t GetTechniqueArraySize() const { return m_kTechniques.GetSize(); }
    std::uint32_t GetTechniqueCount() const { return m_kTechniques.GetEffectiveSize(); }

    // GetBestTechnique
    //   The technique GetBestShader settled on; null before.
    NiD3DXEffectTechnique* GetBestTechnique() const { return m_pkBestTechnique; }

private:
    std::unique_ptr<char[]> m_pcName;
    NiRefPtrArray<NiD3DXEffectTechnique> m_kTechniques{0, 1};
    NiD3DXEffectTechnique* m_pkBestTechnique = nullptr;
    NiShaderInfoPtr m_spShaderDesc;
};

using NiD3DXEffectTechniqueSetPtr = NiRefPtr<NiD3DXEffectTechniqueSet>;
