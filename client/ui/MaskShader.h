#pragma once

// The two shaders portrait windows draw with. One pass of two texture stages: stage 0 samples
// the portrait (the mesh's base map) through a texture matrix, stage 1 multiplies in the mask
// (the mesh's dark map). MaskShader ("BRPortrait") blends by the result's alpha;
// MaskShader_NoAlphaBlend ("BRPortrait22") draws it opaque. Both are shared by every portrait
// window: GetMaskShader / GetMaskShaderNoAlphaBlend make them on first use, ReleaseMaskShaders
// lets them go.
//
// A mesh may carry the texture matrix as binary extra data "*texmat": 16 bytes, four
// little-endian floats u offset, v offset, u scale, v scale; the portrait is then sampled at
// (u scale * u + u offset, v scale * v + v offset). Extra data of any other size is ignored.

#include <cstdint>

#include "engine/core/object/NiRefPtr.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"
#include "engine/renderer/shader/NiD3DPass.h"

class NiGeometry;
class NiPropertyState;

// The name of the texture-matrix extra data and its size in bytes.
inline constexpr const char kTexMatExtraDataName[] = "*texmat";
inline constexpr std::uint32_t kTexMatExtraDataSize = 16;

class MaskShader : public NiD3DDefaultShader {
    NiDeclareTypeRecord(MaskShader, NiD3DDefaultShader);

public:
    // The shader names of the blended and the unblended form.
    static constexpr const char* kBlendName = "BRPortrait";
    static constexpr const char* kNoBlendName = "BRPortrait22";

    // MaskShader
    //   Named kBlendName with bAlphaBlend, else kNoBlendName; its pass is built (BuildPass).
    explicit MaskShader(bool bAlphaBlend);

    // ~MaskShader
    //   Releases the pass.
    ~MaskShader() override;

    MaskShader(const MaskShader&) = delete;
    MaskShader& operator=(const MaskShader&) = delete;

    // Initialize
    //   NiD3DDefaultShader's Initialize; its result.
    bool Initialize(NiDX9Renderer* pkRenderer) override;

    // UpdatePipeline
    //   The renderer's per-geometry step before the passes: SetupTextureStages for the
    //   geometry and its property state; its result.
    std::uint32_t UpdatePipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                 NiDX9GeometryBufferData* pkBuffData,
                                 const NiPropertyState* pkState,
                                 const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                 const NiBound& kWorldBound) override;

    // SetupTextureStages
    //   Makes the pass the shader's one pass (pass count 1). With a texturing property in
    //   pkState: stage 0 shows its base map's texture (none without a base map) and, when it
    //   has a dark map, stage 1 that map's texture (otherwise stage 1 keeps its texture).
    //   Stage 0's matrix is the identity, or the geometry's 16-byte "*texmat" (u scale and
    //   v scale on the diagonal, the offsets in the third row). Returns 1.
    std::uint32_t SetupTextureStages(NiGeometry* pkGeometry, const NiPropertyState* pkState);

    // GetMaskPass / IsAlphaBlend
    //   The shader's pass (null when the pools could not give one) and whether it blends.
    NiD3DPass* GetMaskPass() const { return m_spPass; }
    bool IsAlphaBlend() const { return m_bAlphaBlend; }

protected:
    // BuildPass
    //   The pass from the pools: stage 0 selecting the texture's colour and alpha through a
    //   two-coordinate texture matrix with filter mode 2, stage 1 modulating the texture onto
    //   the current colour and alpha from coordinate set 1, and the render states (clockwise
    //   culling, no depth test or writes, blending by source alpha as asked, no fog, no
    //   lighting, the alpha test passing every alpha), all plain states.
    void BuildPass();

    NiD3DPassPtr m_spPass;
    bool m_bAlphaBlend;
};

class MaskShader_NoAlphaBlend : public MaskShader {
    NiDeclareTypeRecord(MaskShader_NoAlphaBlend, MaskShader);

public:
    // MaskShader_NoAlphaBlend
    //   A MaskShader without alpha blending.
    MaskShader_NoAlphaBlend();
    ~MaskShader_NoAlphaBlend() override;
};

using MaskShaderPtr = NiRefPtr<MaskShader>;

// GetMaskShader
//   The shared blended shader, made on first use (and after ReleaseMaskShaders).
MaskShader* GetMaskShader();

// GetMaskShaderNoAlphaBlend
//   The shared unblended shader, made on first use (and after ReleaseMaskShaders).
MaskShader* GetMaskShaderNoAlphaBlend();

// ReleaseMaskShaders
//   Lets go of both shared shaders (those that exist) and takes them out of the shader
//   factory's cache, so the getters' next shaders attach by the same names while meshes
//   still draw with the released ones.
void ReleaseMaskShaders();

// HaveMaskShaders
//   Whether both shared shaders exist now.
bool HaveMaskShaders();
