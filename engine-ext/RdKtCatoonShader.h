#pragma once

// The toon shader: a geometry's default passes (NiD3DDefaultShader) followed by an outline
// pass. The outline pass draws the back faces pushed out along the normals by a vertex
// program ("KtLine.vsh" for static geometry, "KtAniLine.vsh" for skinned geometry through
// the bone constants), in a colour and width taken per draw from the geometry's toon
// settings ("KTSEV2", RdKtToonExtraData) and the camera distance. The outline constants are
// the shader's own fields and bone block; the constant maps point at them, so a draw only
// writes the fields.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine-ext/ResourcePath.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"
#include "engine/renderer/shader/NiD3DPass.h"
#include "engine/renderer/shader/NiD3DShaderConstantMap.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "platform/d3d9/D3D9Structures.h"

class RdKtCatoonShader : public NiD3DDefaultShader {
    NiDeclareTypeRecord(RdKtCatoonShader, NiD3DDefaultShader);

public:
    // The bone matrices the skinned outline program takes: one partition's worth.
    static constexpr std::uint32_t BONE_CONSTANT_COUNT = 20;
    // The first register of the bone matrices and of the predefined transform.
    static constexpr std::uint32_t BONE_REGISTER = 14;
    static constexpr std::uint32_t TRANSFORM_REGISTER = 10;

    // RdKtCatoonShader
    //   Outline colour (0, 0, 0, 1), parameters (0.002, 0.5, 0.2, 1.0), light colours 0, the
    //   bone block allocated; pcShaderDir (null as empty) is the folder of the outline
    //   programs, a backslash appended when it holds one that is not its last character.
    explicit RdKtCatoonShader(const char* pcShaderDir);
    ~RdKtCatoonShader() override;

    RdKtCatoonShader(const RdKtCatoonShader&) = delete;
    RdKtCatoonShader& operator=(const RdKtCatoonShader&) = delete;

    // SetupGeometry
    //   The outline pass takes the program and a new constant map of the geometry's kind
    //   (skinned or static; the kind's earlier map is replaced), then the base's SetupGeometry.
    bool SetupGeometry(NiGeometry* pkGeometry) override;

    // Initialize
    //   The base's Initialize (false when it fails); the first time for this renderer also
    //   the outline programs and the outline pass. True.
    bool Initialize(NiDX9Renderer* pkRenderer) override;

    // PreProcessPipeline
    //   For skinned geometry one outline bone matrix per bone of the skin (see
    //   ComputeBoneMatrices), then the base's step; its result.
    std::uint32_t PreProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                     NiDX9GeometryBufferData* pkBuffData,
                                     const NiPropertyState* pkState,
                                     const NiDynamicEffectState* pkEffects,
                                     const NiTransform& kWorld,
                                     const NiBound& kWorldBound) override;

    // UpdatePipeline
    //   The default passes, then the outline pass appended and its constants set from the
    //   lights and the geometry's toon settings. The outline pass is taken out again without
    //   settings, with the outline off or beyond the enable length; beyond it the result is 0,
    //   otherwise the default passes' result.
    std::uint32_t UpdatePipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                 NiDX9GeometryBufferData* pkBuffData,
                                 const NiPropertyState* pkState,
                                 const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                 const NiBound& kWorldBound) override;

    // SetupTransformations
    //   Nothing (0) for the outline pass of skinned geometry, whose program takes the bones;
    //   otherwise the base's step.
    std::uint32_t SetupTransformations(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                       NiSkinPartition::Partition* pkPartition,
                                       NiDX9GeometryBufferData* pkBuffData,
                                       const NiPropertyState* pkState,
                                       const NiDynamicEffectState* pkEffects,
                                       const NiTransform& kWorld,
                                       const NiBound& kWorldBound) override;

    // SetupShaderPrograms
    //   Before the outline pass of skinned geometry the partition's bones (at most 20; an
    //   index past the skin's bones is skipped) are copied into the bone block's slots 0, 1,
    //   ...; then the base's step.
    std::uint32_t SetupShaderPrograms(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                      NiSkinPartition::Partition* pkPartition,
                                      NiDX9GeometryBufferData* pkBuffData,
                                      const NiPropertyState* pkState,
                                      const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld,
                                      const NiBound& kWorldBound) override;

    // ReleaseDeviceObjects
    //   The device objects of both outline programs and of every pass's programs let go; not
    //   initialised.
    void ReleaseDeviceObjects();

    // RecreateDeviceObjects
    //   With a renderer: those device objects made again; initialised.
    void RecreateDeviceObjects();

    // DestroyRendererData / RecreateRendererData
    //   The renderer's device-reset steps: ReleaseDeviceObjects and RecreateDeviceObjects.
    void DestroyRendererData() override { ReleaseDeviceObjects(); }
    void RecreateRendererData() override { RecreateDeviceObjects(); }

    // CreateOutlinePrograms
    //   "KtAniLine" from "KtAniLine.vsh" and "KtLine" from "KtLine.vsh" in the shader folder,
    //   through the program factory with the shader's declaration (or found there); a missing
    //   file leaves its program empty.
    void CreateOutlinePrograms();

    // CreateOutlinePass
    //   One stage without a texture, modulating texture and diffuse colour and alpha from
    //   coordinate set 0; no vertex program; counter-clockwise culling, depth test and writes,
    //   no blending or fog, lighting, the alpha test passing 16 and above.
    void CreateOutlinePass(NiD3DPass* pkPass);

    // ComputeBoneMatrices
    //   For each bone b of the skin, T = P x B_b x S_b with P = kWorld x R x Q^-1 (R the skin's
    //   root-parent-to-skin transform, Q the root parent's world transform, B_b the bone's
    //   world transform, S_b its skin-to-bone transform), stored transposed from its row-vector
    //   form: rows (s r0, t.x), (s r1, t.y), (s r2, t.z), (0, 0, 0, 1). The list grows to the
    //   bone count and never shrinks; a missing bone leaves its matrix as it was. Nothing
    //   without skin data or root parent.
    void ComputeBoneMatrices(const NiSkinInstance* pkSkin, const NiTransform& kWorld);

    // What the tests and the benchmark read.
    const ResourcePath& GetShaderDir() const { return m_kShaderDir; }
    NiD3DPass* GetOutlinePass() const { return m_spOutlinePass; }
    std::uint32_t GetOutlinePassIndex() const { return m_uiOutlinePassIndex; }
    const D3DMATRIX* GetBoneConstants() const { return m_pkBoneConstants.get(); }
    const std::vector<D3DMATRIX>& GetBoneMatrices() const { return m_kBoneMatrices; }
    NiD3DShaderConstantMap* GetAniConstantMap() const { return m_spAniConstantMap; }
    NiD3DShaderConstantMap* GetConstantMap() const { return m_spConstantMap; }
    NiD3DVertexShader* GetAniLineProgram() const { return m_spAniLineProgram; }
    NiD3DVertexShader* GetLineProgram() const { return m_spLineProgram; }

    ResourcePath m_kShaderDir;
    float m_kOutlineColor[4];
    float m_kOutlineParams[4];
    float m_kDirLightColor[4];
    float m_kAmbientColor[4];

protected:
    // FillConstantMap
    //   The outline constants of the skinned or the static map, as the programs take them.
    void FillConstantMap(NiD3DShaderConstantMap* pkMap, bool bSkinned);

    // IsOutlinePass
    //   Whether the current pass is the outline pass of this draw.
    bool IsOutlinePass() const;

    NiD3DPassPtr m_spOutlinePass;
    NiRefPtr<NiD3DVertexShader> m_spAniLineProgram;
    NiRefPtr<NiD3DVertexShader> m_spLineProgram;
    NiD3DShaderConstantMapPtr m_spAniConstantMap;
    NiD3DShaderConstantMapPtr m_spConstantMap;
    std::uint32_t m_uiOutlinePassIndex;
    std::unique_ptr<D3DMATRIX[]> m_pkBoneConstants;
    std::vector<D3DMATRIX> m_kBoneMatrices;
};

using RdKtCatoonShaderPtr = NiRefPtr<RdKtCatoonShader>;
