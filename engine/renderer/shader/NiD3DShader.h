#pragma once

// The multi-pass Direct3D 9 shader: the renderer's draw protocol run over a list of passes,
// with render states for the whole shader, shader-wide constant maps uploaded to the programs
// of every pass, and the vertex layout the shader wants. A subclass (or a shader library)
// fills the passes when it is made and overrides the steps it draws differently.

#include <cstdint>

#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiRefPtrArray.h"
#include "engine/renderer/dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer/shader/NiD3DPass.h"
#include "engine/renderer/shader/NiD3DShaderConstantMap.h"
#include "engine/renderer/shader/NiD3DShaderInterface.h"

class NiD3DRenderStateGroup;

class NiD3DShader : public NiD3DShaderInterface {
    NiDeclareTypeRecord(NiD3DShader, NiD3DShaderInterface);

public:
    // The name of the attribute-constant cache SetupGeometry attaches to a geometry.
    static constexpr const char* SCM_DATA_NAME = "__RUD_SCMData";
    // The cache key's bits 16-23 for an entry of the shader's own maps (0 for a pass's maps).
    static constexpr std::uint32_t SCM_SHARED_KEY = 0x00FF0000;

    // NiD3DShader
    //   No passes (room for 2, growing by 2), maps, group or declaration; flags clear.
    NiD3DShader();

    // ~NiD3DShader
    //   Leaves the shader factory's cache and the renderer's list, gives the group back to
    //   its pool and lets go of passes, maps and declaration.
    ~NiD3DShader() override;

    // SetupGeometry
    //   Replaces the geometry's attribute-constant cache by one for this shader's maps (none
    //   when they have no attribute entries); true.
    bool SetupGeometry(NiGeometry* pkGeometry) override;

    // Initialize
    //   False for a null renderer; else the interface's Initialize, true.
    bool Initialize(NiDX9Renderer* pkRenderer) override;

    // PreProcessPipeline
    //   0xFFFFFFFF (skip) when not initialised; else the property state, the lights and the
    //   shader's render states as the flags and the group ask, and 0.
    std::uint32_t PreProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                     NiDX9GeometryBufferData* pkBuffData,
                                     const NiPropertyState* pkState,
                                     const NiDynamicEffectState* pkEffects,
                                     const NiTransform& kWorld,
                                     const NiBound& kWorldBound) override;

    // UpdatePipeline
    //   0.
    std::uint32_t UpdatePipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                 NiDX9GeometryBufferData* pkBuffData,
                                 const NiPropertyState* pkState,
                                 const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                 const NiBound& kWorldBound) override;

    // SetupRenderingPass
    //   The current pass's SetupRenderingPass result; 0 without a current pass.
    std::uint32_t SetupRenderingPass(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                     NiDX9GeometryBufferData* pkBuffData,
                                     const NiPropertyState* pkState,
                                     const NiDynamicEffectState* pkEffects,
                                     const NiTransform& kWorld,
                                     const NiBound& kWorldBound) override;

    // SetupTransformations
    //   Unskinned: on the first pass only, no vertex blending and the world transform.
    //   Skinned: the bone matrices on the first pass, then on every pass the partition's
    //   blending and its bones' transforms. 0.
    std::uint32_t SetupTransformations(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                       NiSkinPartition::Partition* pkPartition,
                                       NiDX9GeometryBufferData* pkBuffData,
                                       const NiPropertyState* pkState,
                                       const NiDynamicEffectState* pkEffects,
                                       const NiTransform& kWorld,
                                       const NiBound& kWorldBound) override;

    // SetupShaderPrograms
    //   The current pass's programs and constants, then the shader's pixel and vertex maps,
    //   then (first pass) the declaration. The pass's result; 0 without a current pass.
    std::uint32_t SetupShaderPrograms(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                      NiSkinPartition::Partition* pkPartition,
                                      NiDX9GeometryBufferData* pkBuffData,
                                      const NiPropertyState* pkState,
                                      const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld,
                                      const NiBound& kWorldBound) override;

    // PrepareGeometryForRendering
    //   Packs the geometry (or the partition) on the first pass, and volatile partitions on
    //   every pass; binds the streams and indices of the result. The buffer data drawn from
    //   (the argument when nothing was packed), or null.
    NiDX9GeometryBufferData* PrepareGeometryForRendering(NiGeometry* pkGeometry,
                                                         NiSkinPartition::Partition* pkPartition,
                                                         NiDX9GeometryBufferData* pkBuffData,
                                                         const NiPropertyState* pkState) override;

    // PostRender
    //   0.
    std::uint32_t PostRender(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                             NiSkinPartition::Partition* pkPartition,
                             NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                             const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                             const NiBound& kWorldBound) override;

    // PostProcessPipeline
    //   Restores the group's saved render states; 0.
    std::uint32_t PostProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                      NiDX9GeometryBufferData* pkBuffData,
                                      const NiPropertyState* pkState,
                                      const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld,
                                      const NiBound& kWorldBound) override;

    // FirstPass
    //   Makes pass 0 current; the number of passes.
    std::uint32_t FirstPass() override;

    // NextPass
    //   Ends the current pass and makes the next one current; the passes still to draw, 0
    //   after the last (which stays current).
    std::uint32_t NextPass() override;

    // GetShaderDecl / SetShaderDecl
    //   The declaration (one reference held).
    NiD3DShaderDeclaration* GetShaderDecl() const override { return m_spShaderDecl; }
    void SetShaderDecl(NiD3DShaderDeclaration* pkDecl) override { m_spShaderDecl = pkDecl; }

    // DestroyRendererData / RecreateRendererData
    //   The programs of the passes let go of their device objects (not initialised) or make
    //   them again (initialised; nothing without a renderer).
    void DestroyRendererData() override;
    void RecreateRendererData() override;

    // GetVSPresentAllPasses / GetVSPresentAnyPass / GetPSPresentAllPasses / GetPSPresentAnyPass
    //   Over the pass array's size: every pass (true for none) or some pass has a vertex
    //   (pixel) program.
    bool GetVSPresentAllPasses() const override;
    bool GetVSPresentAnyPass() const override;
    bool GetPSPresentAllPasses() const override;
    bool GetPSPresentAnyPass() const override;

    // ResetPasses
    //   Empties the slots below the pass count and the current pass; no passes.
    virtual void ResetPasses();

    // The set-up of a shader's creator.
    void SetUsesNiRenderState(bool bUses) { m_bUsesNiRenderState = bUses; }
    void SetUsesNiLightState(bool bUses) { m_bUsesNiLightState = bUses; }
    bool GetUsesNiRenderState() const { return m_bUsesNiRenderState; }
    bool GetUsesNiLightState() const { return m_bUsesNiLightState; }
    // SetRenderStateGroup: the shader owns the group (a group replaced is not released).
    void SetRenderStateGroup(NiD3DRenderStateGroup* pkGroup) { m_pkRenderStateGroup = pkGroup; }
    NiD3DRenderStateGroup* GetRenderStateGroup() const { return m_pkRenderStateGroup; }
    void SetPixelConstantMap(NiD3DShaderConstantMap* pkMap) { m_spPixelConstantMap = pkMap; }
    NiD3DShaderConstantMap* GetPixelConstantMap() const { return m_spPixelConstantMap; }
    void SetVertexConstantMap(NiD3DShaderConstantMap* pkMap) { m_spVertexConstantMap = pkMap; }
    NiD3DShaderConstantMap* GetVertexConstantMap() const { return m_spVertexConstantMap; }

    // SetPass
    //   Stores the pass in array slot uiIndex (the array's SetAt: ignored at or past its
    //   allocated size); returns uiIndex. The creator sets the pass count.
    std::uint32_t SetPass(std::uint32_t uiIndex, NiD3DPass* pkPass) {
        return m_kPasses.SetAt(uiIndex, pkPass);
    }
    NiD3DPass* GetPass(std::uint32_t uiIndex) const { return m_kPasses.GetAt(uiIndex); }
    const NiRefPtrArray<NiD3DPass>& GetPasses() const { return m_kPasses; }
    void SetPassCount(std::uint32_t uiCount) { m_uiPassCount = uiCount; }
    std::uint32_t GetPassCount() const { return m_uiPassCount; }
    std::uint32_t GetCurrentPassIndex() const { return m_uiCurrentPass; }
    NiD3DPass* GetCurrentPass() const { return m_spCurrentPass; }

protected:
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    NiD3DShaderDeclarationPtr m_spShaderDecl;
    NiD3DRenderStateGroup* m_pkRenderStateGroup = nullptr;
    NiRefPtr<NiD3DShaderConstantMap> m_spPixelConstantMap;
    NiRefPtr<NiD3DShaderConstantMap> m_spVertexConstantMap;
    std::uint32_t m_uiCurrentPass = 0;
    std::uint32_t m_uiPassCount = 0;
    NiD3DPassPtr m_spCurrentPass;
    NiRefPtrArray<NiD3DPass> m_kPasses;
};

using NiD3DShaderPtr = NiRefPtr<NiD3DShader>;
