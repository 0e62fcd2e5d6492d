#pragma once

// One technique of an effect file as an engine shader implementation: the shader name and
// implementation number it is filed under, the requirements its annotations and passes state,
// the parameters it reads, and - once the file's effect is made for the device - its handle,
// which passes have vertex and pixel shaders, and the effect shader made from it the first
// time it validates on the device.
//
// The shader it makes holds it in turn, so that a shader a geometry keeps never outlives its
// technique; the file breaks that pair when it goes (DetachFromFile).

#include <cstdint>
#include <memory>

#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/renderer/shader/NiShaderRequirementInfo.h"
#include "engine/shaders/effect/NiD3DXEffectTechniqueDesc.h"
#include "platform/d3dx9/D3DX9Effect.h"

class NiD3DXEffectFile;
class NiD3DXEffectParameter;
class NiD3DXEffectShader;
class NiDX9Renderer;

class NiD3DXEffectTechnique : public NiRefObject {
public:
    // The platform flags every technique states: "DX9" and "XENON".
    static constexpr std::uint32_t PLATFORM_FLAGS = 0x2 | 0x8;

    // NiD3DXEffectTechnique
    //   No names, implementation 0, no handle, file, shader, parameters or passes.
    NiD3DXEffectTechnique();

    // ~NiD3DXEffectTechnique
    //   Traces "Killing NiD3DXEffectTechnique %d\n" and lets go of what it holds; the
    //   parameters belong to the file and are not touched.
    ~NiD3DXEffectTechnique() override;

    NiD3DXEffectTechnique(const NiD3DXEffectTechnique&) = delete;
    NiD3DXEffectTechnique& operator=(const NiD3DXEffectTechnique&) = delete;

    // Initialize
    //   Takes the description's shader name (copied), implementation and flags, and makes the
    //   requirement description: the technique's name and description, its pixel, vertex and
    //   user versions as ranges of one value, the platform flags, bones per partition,
    //   binormal-tangent method and software-vertex-processing wishes. Nothing for null.
    void Initialize(const NiD3DXEffectTechniqueDesc* pkDesc);

    // LinkHandle
    //   Finds the technique by name in pkEffect; when the handle differs from the one held it
    //   is kept and the pass count and per-pass shader flags are read again (no passes for a
    //   name the effect lacks).
    void LinkHandle(ID3DXBaseEffect* pkEffect);

    // ReleaseEffect
    //   Forgets the handle and lets the shader, when one was made, drop its effect.
    void ReleaseEffect();

    // DetachFromFile
    //   For a file that goes: the shader drops its effect, the file and the parameters are
    //   forgotten and the shader is let go, so that a shader still kept elsewhere draws nothing
    //   and reaches nothing of the file.
    void DetachFromFile();

    // GetD3DShader
    //   The shader made before; else, with the file's effect made for the device and a
    //   handle, a new shader when the technique validates on pkRenderer's device under the
    //   software-vertex-processing rules of its annotations. Null otherwise (the next request
    //   tries again).
    NiD3DXEffectShader* GetD3DShader(NiDX9Renderer* pkRenderer);

    // AddParameter
    //   Appends a parameter the technique reads; one with a time mapping makes the technique
    //   time-dependent.
    void AddParameter(NiD3DXEffectParameter* pkParameter);

    // GetFirstParameter / GetNextParameter
    //   The parameters in the order added; null past the last.
    NiD3DXEffectParameter* GetFirstParameter();
    NiD3DXEffectParameter* GetNextParameter();

    // GetParameterCount
    //   The number of parameters added.
    std::uint32_t GetParameterCount() const { return m_kParameters.GetSize(); }

    // AllPassesUseVertexShader / AnyPassUsesVertexShader / AllPassesUsePixelShader /
    // AnyPassUsesPixelShader
    //   Over the linked passes: every one (true for none) or some one (false for none) has a
    //   vertex (pixel) shader.
    bool AllPassesUseVertexShader() const;
    bool AnyPassUsesVertexShader() const;
    bool AllPassesUsePixelShader() const;
    bool AnyPassUsesPixelShader() const;

    // PassUsesVertexShader
    //   Whether linked pass uiPass has a vertex shader; false at or past the pass count.
    bool PassUsesVertexShader(std::uint32_t uiPass) const;

    // The name (the requirement description's), null when unset.
    const char* GetName() const { return m_spReqDesc ? m_spReqDesc->GetName() : nullptr; }
    const char* GetShaderName() const { return m_pcShaderName.get(); }
    std::int32_t GetImplementation() const { return m_iImplementation; }
    D3DXHANDLE GetTechniqueHandle() const { return m_hTechnique; }
    NiD3DXEffectFile* GetFile() const { return m_pkFile; }
    void SetFile(NiD3DXEffectFile* pkFile) { m_pkFile = pkFile; }
    NiD3DXEffectShader* GetShader() const { return m_spShader; }
    std::uint32_t GetPassCount() const { return m_uiPassCount; }
    bool GetTimeParameterPresent() const { return m_bTimeParameter; }
    bool GetUsesNiRenderState() const { return m_bUsesNiRenderState; }
    bool GetUsesNiLightState() const { return m_bUsesNiLightState; }
    bool GetSoftwareVPRequired() const { return m_bSoftwareVPRequired; }
    bool GetSoftwareVPFallback() const { return m_bSoftwareVPFallback; }
    NiShaderRequirementInfo* GetRequirements() const { return m_spReqDesc; }

private:
    using ParameterList = NiPointerList<NiD3DXEffectParameter*>;

    // BoneMatrixLayout
    //   The registers per bone and bone kind of the first used bone-matrix parameter that
    //   holds the bones per partition; 4 and 0 when there is none.
    void BoneMatrixLayout(ID3DXEffect* pkEffect, std::uint32_t& uiRegisters, std::uint32_t& uiKind);

    std::unique_ptr<char[]> m_pcShaderName;
    std::int32_t m_iImplementation = 0;
    D3DXHANDLE m_hTechnique = nullptr;
    NiD3DXEffectFile* m_pkFile = nullptr;
    NiRefPtr<NiD3DXEffectShader> m_spShader;
    ParameterList m_kParameters;
    ParameterList::Position m_kParameterPos = nullptr;
    std::uint32_t m_uiPassCount = 0;
    std::uint32_t m_uiPassCapacity = 0;
    std::unique_ptr<std::uint8_t[]> m_pucVertexShaderPresent;
    std::unique_ptr<std::uint8_t[]> m_pucPixelShaderPresent;
    bool m_bTimeParameter = false;
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    bool m_bSoftwareVPRequired = false;
    bool m_bSoftwareVPFallback = false;
    NiShaderRequirementInfoPtr m_spReqDesc;
};

using NiD3DXEffectTechniquePtr = NiRefPtr<NiD3DXEffectTechnique>;
