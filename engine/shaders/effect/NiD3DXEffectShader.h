#pragma once

// The engine shader that draws geometry with one technique of an effect file. The technique
// makes it the first time it validates on the device; from then on the renderer drives it per
// geometry and pass: the effect's technique is selected, every parameter the technique reads
// is set from the renderer, the geometry, its lights and texture effects and the game's values,
// and the passes run with Begin, BeginPass, CommitChanges, EndPass and End, their device
// states arriving through the state manager in the renderer's state cache. A technique that
// reads the time gets a time controller on each geometry it is set up for.
//
// The shader holds its technique; the effect it reaches through the technique's file, and it
// drops and takes the effect again as the file's effect is released and compiled anew. When
// the file goes, the technique forgets it, and the shader draws nothing from then on.

#include <cstdint>

#include "engine/core/object/NiRefPtr.h"
#include "engine/renderer/shader/NiD3DShader.h"
#include "engine/shaders/effect/NiD3DXEffectTechnique.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3dx9/D3DX9Effect.h"

class NiD3DXEffectShader : public NiD3DShader {
    NiDeclareTypeRecord(NiD3DXEffectShader, NiD3DShader);

public:
    // The flags of Begin: the effect saves and restores no device, shader or sampler state.
    static constexpr DWORD BEGIN_FLAGS =
        D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE | D3DXFX_DONOTSAVESAMPLERSTATE;
    // The parameter result for a light or texture effect the geometry does not have.
    static constexpr std::uint32_t RESULT_EFFECT_NOT_FOUND = 0x80000060;

    // NiD3DXEffectShader
    //   No technique, effect or handle; implementation 0, no bone layout, hardware vertex
    //   processing.
    NiD3DXEffectShader();

    // ~NiD3DXEffectShader
    //   Lets go of the effect interface and the technique.
    ~NiD3DXEffectShader() override;

    // SetupGeometry
    //   For a time-reading technique a time controller on the geometry (which, with its
    //   ancestors, is marked for the selective update); the declaration when there is none;
    //   then the base's set-up. False for a null geometry.
    bool SetupGeometry(NiGeometry* pkGeometry) override;

    // Initialize
    //   True when initialised before; else the base's Initialize and, for a named shader,
    //   LoadEffect: true when the shader then has an effect interface and a technique handle.
    bool Initialize(NiDX9Renderer* pkRenderer) override;

    // PreProcessPipeline
    //   The base's result; before it, the effect is loaded when missing (traced when the file
    //   has none) and the technique selected.
    std::uint32_t PreProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                     NiDX9GeometryBufferData* pkBuffData,
                                     const NiPropertyState* pkState,
                                     const NiDynamicEffectState* pkEffects,
                                     const NiTransform& kWorld,
                                     const NiBound& kWorldBound) override;

    // SetupTransformations
    //   The state cache's vertex processing from the shader's flag; for a pass with a vertex
    //   shader the bone matrices (pass 0 of a skinned draw), the blend-bone count and the model
    //   transform without the fixed-function world matrix (0), else the base's fixed-function
    //   transforms (their result); then every parameter of the technique into the effect,
    //   failures traced.
    std::uint32_t SetupTransformations(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                       NiSkinPartition::Partition* pkPartition,
                                       NiDX9GeometryBufferData* pkBuffData,
                                       const NiPropertyState* pkState,
                                       const NiDynamicEffectState* pkEffects,
                                       const NiTransform& kWorld,
                                       const NiBound& kWorldBound) override;

    // SetupShaderPrograms
    //   On pass 0 the stages' own texture coordinates without transforms; BeginPass and
    //   CommitChanges (the state manager noting the highest texture stage set), the stages
    //   above it emptied, and on pass 0 the draw's vertex format or declaration. 0.
    std::uint32_t SetupShaderPrograms(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                      NiSkinPartition::Partition* pkPartition,
                                      NiDX9GeometryBufferData* pkBuffData,
                                      const NiPropertyState* pkState,
                                      const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld,
                                      const NiBound& kWorldBound) override;

    // PostRender
    //   EndPass; 0.
    std::uint32_t PostRender(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                             NiSkinPartition::Partition* pkPartition,
                             NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                             const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                             const NiBound& kWorldBound) override;

    // FirstPass
    //   Begin (flags BEGIN_FLAGS); pass 0 current; End at once for a technique of no passes.
    //   The pass count, 0 without an effect.
    std::uint32_t FirstPass() override;

    // NextPass
    //   The next pass current; End after the last. The passes still to draw.
    std::uint32_t NextPass() override;

    // OnDeviceLost / OnDeviceReset
    //   The effect-file factory's notices with the renderer's device-reset count.
    void OnDeviceLost() override;
    void OnDeviceReset() override;

    // DestroyRendererData / RecreateRendererData
    //   ReleaseEffect and LoadEffect.
    void DestroyRendererData() override;
    void RecreateRendererData() override;

    // ReleaseEffect
    //   The file's effect released; the shader's effect, handle and declaration let go; not
    //   initialised. The next Initialize or draw loads the effect again.
    void ReleaseEffect();

    // LoadEffect
    //   The file's effect (compiled again when the file has none), its handle of this shader's
    //   technique and the declaration when there is none. Nothing without the technique's
    //   file or when the file still has no effect.
    void LoadEffect();

    // GetVSPresentAllPasses / GetVSPresentAnyPass / GetPSPresentAllPasses / GetPSPresentAnyPass
    //   The technique's answers; false without a technique.
    bool GetVSPresentAllPasses() const override;
    bool GetVSPresentAnyPass() const override;
    bool GetPSPresentAllPasses() const override;
    bool GetPSPresentAnyPass() const override;

    // The creation values (NiD3DXEffectTechnique::GetD3DShader).
    void SetTechnique(NiD3DXEffectTechnique* pkTechnique) { m_spTechnique = pkTechnique; }
    NiD3DXEffectTechnique* GetTechnique() const { return m_spTechnique; }
    void SetEffectImplementation(std::uint32_t uiImplementation) {
        m_uiEffectImplementation = uiImplementation;
    }
    std::uint32_t GetEffectImplementation() const { return m_uiEffectImplementation; }
    void SetBoneMatrixRegisters(std::uint32_t uiRegisters) {
        m_uiBoneMatrixRegisters = uiRegisters;
    }
    std::uint32_t GetBoneMatrixRegisters() const { return m_uiBoneMatrixRegisters; }
    void SetBoneCalcMethod(std::uint32_t uiMethod) { m_uiBoneCalcMethod = uiMethod; }
    std::uint32_t GetBoneCalcMethod() const { return m_uiBoneCalcMethod; }
    void SetSoftwareVertexProcessing(bool bSoftware) { m_bSoftwareVertexProcessing = bSoftware; }
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVertexProcessing; }

    // GetTechniqueHandle / GetEffect
    //   The handle and the effect interface as the last LoadEffect left them.
    D3DXHANDLE GetTechniqueHandle() const { return m_hTechnique; }
    ID3DXEffect* GetEffect() const { return m_spEffect; }

private:
    // BuildShaderDeclaration
    //   The declaration of the technique's vertex-shader inputs, each distinct input of the
    //   passes once (an input repeated within one pass twice); nothing when the passes have
    //   no inputs.
    void BuildShaderDeclaration();

    // ShaderName
    //   The name, empty for none.
    const char* ShaderName() const;

    NiD3DXEffectTechniquePtr m_spTechnique;
    D3DXHANDLE m_hTechnique = nullptr;
    ID3DXBaseEffect* m_pkEffectObject = nullptr;
    d3d9::ComRef<ID3DXEffect> m_spEffect;
    std::uint32_t m_uiEffectImplementation = 0;
    std::uint32_t m_uiBoneMatrixRegisters = 0;
    std::uint32_t m_uiBoneCalcMethod = 0;
    bool m_bSoftwareVertexProcessing = false;
};

using NiD3DXEffectShaderPtr = NiRefPtr<NiD3DXEffectShader>;
