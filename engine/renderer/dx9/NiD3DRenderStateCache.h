#pragma once

// The engine's copy of the device's render, texture-stage and sampler states, texture and
// shader bindings. A set reaches the device only when the value differs from the copy; a pass
// can keep the values it replaces and put them back later. The engine's render-state
// properties are translated into device states here. This base holds everything that does not
// depend on the vertex-processing model; NiDX9RenderStateCache is the concrete class.

#include <cstdint>

#include "engine/core/math/NiColor.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/renderer/dx9/NiDX9ShaderConstantCache.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3d9/D3D9.h"

class NiDitherProperty;
class NiDX9RenderStateHost;
class NiFogProperty;
class NiPropertyState;
class NiShadeProperty;
class NiSpecularProperty;
class NiStencilProperty;
class NiTransform;
class NiWireframeProperty;
class NiZBufferProperty;

// The device material made from a material property, and the property revision it was made
// from (0 when new). It hangs on the property as its renderer data; the state cache makes,
// refreshes and frees it.
class NiMaterialProperty::RendererData {
public:
    D3DMATERIAL9 m_kD3DMat{};
    std::uint32_t m_uiRevID = 0;
};

using NiD3DMaterialBlock = NiMaterialProperty::RendererData;

class NiD3DRenderStateCache : public NiRefObject {
public:
    // The value of a render, stage or sampler state never set since construction.
    static constexpr std::uint32_t NOT_SET = 0x7FFFFFFF;
    // The saved shader, FVF or declaration after InitShaderState: no real binding equals it.
    static constexpr std::uint32_t NOTHING_SAVED = 1;

    static constexpr std::uint32_t RENDER_STATE_COUNT = 256;
    static constexpr std::uint32_t MAX_STAGES = 16;
    static constexpr std::uint32_t STAGE_STATE_COUNT = 33;
    static constexpr std::uint32_t SAMPLER_STATE_COUNT = 13;
    // The engine sampler index that stands for no state.
    static constexpr std::uint32_t NO_SAMPLER_STATE = 13;
    static constexpr std::uint32_t MAX_BONES = 4;

    // The flags word.
    static constexpr std::uint32_t TABLE_FOG = 0x1;
    static constexpr std::uint32_t DEPTH_BUFFER = 0x2;
    static constexpr std::uint32_t INDEPENDENT_UV = 0x4;

    NiD3DRenderStateCache(const NiD3DRenderStateCache&) = delete;
    NiD3DRenderStateCache& operator=(const NiD3DRenderStateCache&) = delete;

    // ~NiD3DRenderStateCache
    //   Releases the default alpha property, the device and the constant cache, and frees the
    //   default material's block.
    ~NiD3DRenderStateCache() override;

    // UpdateRenderState
    //   Applies wireframe, shade, alpha, z-buffer, dither, specular, stencil, material and fog
    //   of pkState in that order; nothing for null.
    virtual void UpdateRenderState(const NiPropertyState* pkState);

    // ApplyAlpha
    //   Blend enable (with the factors when on) and alpha test enable (with function and
    //   reference when on). A blend mode past the table leaves that factor as it was.
    virtual void ApplyAlpha(const NiAlphaProperty* pkAlpha);

    // ApplyDither, ApplyShading, ApplySpecular, ApplyWireframe
    //   DITHERENABLE, SHADEMODE (GOURAUD or FLAT), SPECULARENABLE, FILLMODE (WIREFRAME or
    //   SOLID) from flag bit 0. Nothing for null.
    virtual void ApplyDither(const NiDitherProperty* pkDither);

    // ApplyFog
    //   Fog enable; when on, density, start and end from the camera range and the max fog
    //   value, the fog modes of the function and the fog colour.
    virtual void ApplyFog(const NiFogProperty* pkFog);

    // ApplyMaterial
    //   Brings the property's block up to date, makes it current and sends it to the device
    //   when it changed.
    virtual void ApplyMaterial(NiMaterialProperty* pkMaterial);

    virtual void ApplyShading(const NiShadeProperty* pkShade);
    virtual void ApplySpecular(const NiSpecularProperty* pkSpecular);

    // ApplyStencil
    //   Stencil enable (with function, reference, mask and actions when on), then the cull
    //   mode of the draw mode, swapped while the cull order is swapped. Values past the
    //   tables leave their state as it was.
    virtual void ApplyStencil(const NiStencilProperty* pkStencil);

    virtual void ApplyWireframe(const NiWireframeProperty* pkWireframe);

    // ApplyZBuffer
    //   Z test enable (with the function when on) and z write.
    virtual void ApplyZBuffer(const NiZBufferProperty* pkZBuffer);

    // DisableAlpha
    //   ApplyAlpha with the cache's own default alpha property.
    virtual void DisableAlpha();

    // SetBoneCount
    //   VERTEXBLEND for that many bones per vertex; nothing above 4.
    virtual void SetBoneCount(std::uint16_t usBones);

    // SetModelTransform
    //   NORMALIZENORMALS FALSE for a scale in [0.99, 1.01] while neither forcing flag is set,
    //   TRUE otherwise (a scale that is not a number among them).
    virtual void SetModelTransform(const NiTransform& kXform);

    // ReservedFlagHook
    //   No effect.
    virtual void ReservedFlagHook(bool bFlag);

    // GetMaxFogValue / SetMaxFogValue
    //   The fog amount at the far plane; a value of 0 or less is stored as 1e-5. The setter
    //   also keeps 1 / value - 1 for the fog end.
    virtual float GetMaxFogValue() const;
    virtual void SetMaxFogValue(float fFogVal);

    // SetCameraNearAndFar
    //   Keeps near, far and far - near for the fog states.
    virtual void SetCameraNearAndFar(float fNear, float fFar);

    // GetCullOrderSwapped / SetCullOrderSwapped (also GetLeftRightSwap / SetLeftRightSwap)
    //   Whether the cull order is swapped (drawing mirrored).
    virtual bool GetCullOrderSwapped() const;
    virtual void SetCullOrderSwapped(bool bSwap);
    bool GetLeftRightSwap() const { return GetCullOrderSwapped(); }
    void SetLeftRightSwap(bool bSwap) { SetCullOrderSwapped(bSwap); }

    // PurgeMaterial
    //   Frees the property's block, if it has one (forgetting it when current).
    virtual void PurgeMaterial(NiMaterialProperty* pkMaterial);

    // InitRenderStates
    //   Writes the default table to the device and records each value as current and saved.
    virtual void InitRenderStates();

    // SaveRenderStates / RestoreRenderState / RestoreRenderStates
    //   Saved = current for all states; one state, or all, set back to the saved value.
    virtual void SaveRenderStates();
    virtual void RestoreRenderState(std::uint32_t uiState);
    virtual void RestoreRenderStates();

    // SetRenderState
    //   The device gets the value when it differs from the cached one; with bSave the saved
    //   slot takes the old value (also when unchanged). A state of 256 or more is ignored.
    virtual void SetRenderState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave);

    // GetRenderState
    //   The cached value; NOT_SET for a state of 256 or more.
    virtual std::uint32_t GetRenderState(std::uint32_t uiState) const;

    // InitShaderState / SaveShaderState / RestoreShaderState
    //   Shader bindings to their start (none bound, nothing saved); saved = current; saved put
    //   back. A saved slot holding NOTHING_SAVED is not restored.
    virtual void InitShaderState();
    virtual void SaveShaderState();
    virtual void RestoreShaderState();

    // SetPixelShader / GetPixelShader / RestorePixelShader / ClearPixelShader
    //   With bSave, saved = current (always); the device binds a shader that differs. Clear
    //   forgets a shader about to be destroyed (unbinding it from the device when current).
    virtual void SetPixelShader(IDirect3DPixelShader9* pkShader, bool bSave);
    virtual IDirect3DPixelShader9* GetPixelShader() const;
    virtual void RestorePixelShader();
    virtual void ClearPixelShader(IDirect3DPixelShader9* pkShader);

    // The vertex shader, FVF and declaration bindings: see NiDX9RenderStateCache.
    virtual void SetVertexShader(IDirect3DVertexShader9* pkShader, bool bSave) = 0;
    virtual IDirect3DVertexShader9* GetVertexShader() const = 0;
    virtual void RestoreVertexShader() = 0;
    virtual void ClearVertexShader(IDirect3DVertexShader9* pkShader) = 0;
    virtual void SetFVF(std::uint32_t uiFVF, bool bSave) = 0;
    virtual std::uint32_t GetFVF() const = 0;
    virtual void RestoreFVF() = 0;
    virtual void ClearFVF(std::uint32_t uiFVF) = 0;
    virtual void SetDeclaration(IDirect3DVertexDeclaration9* pkDecl, bool bSave) = 0;
    virtual IDirect3DVertexDeclaration9* GetDeclaration() const = 0;
    virtual void RestoreDeclaration() = 0;
    virtual void ClearDeclaration(IDirect3DVertexDeclaration9* pkDecl) = 0;

    // SetVertexDeclaration
    //   SetDeclaration under the name the renderer's callers use.
    void SetVertexDeclaration(IDirect3DVertexDeclaration9* pkDecl, bool bSave) {
        SetDeclaration(pkDecl, bSave);
    }

    // InitTextureStageStates
    //   Stage and sampler defaults written to the device for every stage in use (COLOROP and
    //   ALPHAOP DISABLE above stage 0, TEXCOORDINDEX the stage number).
    virtual void InitTextureStageStates();

    // SaveTextureStageStates / RestoreTextureStageState / RestoreTextureStageStates
    //   Saved = current for the stage and sampler states of every stage in use; one stage
    //   state, or all stage and sampler states of the stages in use, set back.
    virtual void SaveTextureStageStates();
    virtual void RestoreTextureStageState(std::uint32_t uiStage, std::uint32_t uiType);
    virtual void RestoreTextureStageStates();

    // SetTextureStageState / GetTextureStageState
    //   As SetRenderState, per stage; a stage of 16 or more or a type of 33 or more is ignored
    //   (the getter answers NOT_SET).
    virtual void SetTextureStageState(std::uint32_t uiStage, std::uint32_t uiType,
                                      std::uint32_t uiValue, bool bSave);
    virtual std::uint32_t GetTextureStageState(std::uint32_t uiStage, std::uint32_t uiType) const;

    // Sampler states by engine index (0..12 for Direct3D types 1..13): see
    // NiDX9RenderStateCache.
    virtual void SetSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex,
                                 std::uint32_t uiValue, bool bSave) = 0;
    virtual std::uint32_t GetSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex) const = 0;
    virtual void RestoreSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex) = 0;

    // InitTextures
    //   All 16 bindings none in the cache (the device is not called).
    virtual void InitTextures();

    // SetTexture / GetTexture
    //   The device binds a texture that differs from the cached one; a stage of 16 or more is
    //   ignored (the getter answers null).
    virtual void SetTexture(std::uint32_t uiStage, IDirect3DBaseTexture9* pkTexture);
    virtual IDirect3DBaseTexture9* GetTexture(std::uint32_t uiStage) const;

    // ClearTexture
    //   Unbinds a texture about to be destroyed from every stage holding it; nothing for null.
    virtual void ClearTexture(IDirect3DBaseTexture9* pkTexture);

    // SetSoftwareVertexProcessing / GetSoftwareVertexProcessing
    //   The base does nothing and answers false.
    virtual void SetSoftwareVertexProcessing(bool bSoftware);
    virtual bool GetSoftwareVertexProcessing() const;

    // Set/GetForceNormalizeNormals, Set/GetInternalNormalizeNormals
    //   The two flags that keep normal renormalisation on whatever the scale.
    virtual void SetForceNormalizeNormals(bool bForce);
    virtual bool GetForceNormalizeNormals() const;
    virtual void SetInternalNormalizeNormals(bool bInternal);
    virtual bool GetInternalNormalizeNormals() const;

    // ResetToDefaults
    //   Device and cache into the engine's start state (run before the first draw and after
    //   every device reset).
    virtual void ResetToDefaults() = 0;

    // InitCapabilities
    //   Derives the capability flags.
    virtual void InitCapabilities() = 0;

    // SetRenderer
    //   Keeps the renderer and takes a reference to its device, releasing the one held; null
    //   releases the device.
    void SetRenderer(NiDX9RenderStateHost* pkRenderer);

    // UpdateMaterialBlock / CommitMaterial / ResetMaterial / PurgeDefaultMaterial
    //   The property's block made or refreshed and made current; the current block sent to
    //   the device when dirty; no current block, the default material's made current and
    //   dirty; the default material's block freed.
    void UpdateMaterialBlock(NiMaterialProperty* pkMaterial);
    void CommitMaterial();
    void ResetMaterial();
    void PurgeDefaultMaterial();

    // GetFlags, GetMaterialDirty, GetCurrentMaterial, GetShaderConstantCache, GetD3DDevice
    //   The capability flags; the material state; the constant cache (null when it could not
    //   be made); the held device.
    std::uint32_t GetFlags() const { return m_uiFlags; }
    bool GetMaterialDirty() const { return m_bMaterialDirty; }
    const NiD3DMaterialBlock* GetCurrentMaterial() const { return m_pkCurrentMaterial; }
    NiDX9ShaderConstantCache* GetShaderConstantCache() const { return m_spShaderConstantCache; }
    IDirect3DDevice9* GetD3DDevice() const { return m_spD3DDevice; }

    // GetBlendMode
    //   The D3DBLEND of an engine blend mode; 0 past the table.
    std::uint32_t GetBlendMode(std::uint32_t uiMode) const;

    // GetD3DSamplerType / GetSamplerIndex
    //   Engine sampler index 0..12 to D3DSAMPLERSTATETYPE 1..13 (0 for none and past it);
    //   the reverse (NO_SAMPLER_STATE for type 0 and past 13).
    static std::uint32_t GetD3DSamplerType(std::uint32_t uiIndex);
    static std::uint32_t GetSamplerIndex(std::uint32_t uiD3DType);

protected:
    // A cached state: the value the device holds and the value kept by the last save.
    struct StatePair {
        std::uint32_t m_uiCurrent;
        std::uint32_t m_uiSaved;
    };

    // NiD3DRenderStateCache
    //   Tables, not-yet-set states, fog values and the default alpha property; SetRenderer.
    explicit NiD3DRenderStateCache(NiDX9RenderStateHost* pkRenderer);

    // GetStagesInUse
    //   The renderer's texture-stage count, at most 16; 0 without a renderer.
    std::uint32_t GetStagesInUse() const;

    // PackFogColor
    //   0xFF000000 | R << 16 | G << 8 | B, each channel times 255 truncated, low 8 bits.
    static std::uint32_t PackFogColor(const NiColor& kColor);

    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_auiVertexBlend[MAX_BONES + 1];
    std::uint32_t m_auiAlphaMapping[NiAlphaProperty::ALPHA_MAX_MODES];
    std::uint32_t m_auiAlphaTestMapping[NiAlphaProperty::TEST_MAX_MODES];
    NiAlphaPropertyPtr m_spDisabledAlphaProperty;
    float m_fCameraNear = 0.0f;
    float m_fCameraFar = 0.0f;
    float m_fCameraDepthRange = 0.0f;
    float m_fMaxFogFactor = 0.0f;
    float m_fMaxFogValue = 1.0f;
    NiColor m_kCurrentFogColor;
    std::uint32_t m_uiCurrentFogColor = 0xFF000000;
    std::uint32_t m_auiStencilTestMapping[8];
    std::uint32_t m_auiStencilActionMapping[6];
    std::uint32_t m_aauiCullModes[4][2];
    std::uint32_t m_uiLeftRightSwap = 0;
    NiD3DMaterialBlock* m_pkCurrentMaterial = nullptr;
    bool m_bMaterialDirty = false;
    StatePair m_akRenderStates[RENDER_STATE_COUNT];
    StatePair m_aakStageStates[MAX_STAGES][STAGE_STATE_COUNT];
    StatePair m_aakSamplerStates[MAX_STAGES][SAMPLER_STATE_COUNT];
    IDirect3DBaseTexture9* m_apkTextures[MAX_STAGES];
    IDirect3DVertexShader9* m_pkCurrentVertexShader = nullptr;
    IDirect3DVertexShader9* m_pkSavedVertexShader = nullptr;
    IDirect3DPixelShader9* m_pkCurrentPixelShader = nullptr;
    IDirect3DPixelShader9* m_pkSavedPixelShader = nullptr;
    NiDX9ShaderConstantCachePtr m_spShaderConstantCache;
    std::uint8_t m_bForceNormalizeNormals = 0;
    std::uint8_t m_bInternalNormalizeNormals = 0;
    d3d9::ComRef<IDirect3DDevice9> m_spD3DDevice;
    NiDX9RenderStateHost* m_pkRenderer = nullptr;
    std::uint32_t m_auiZBufferTestMapping[8];
    // The ZENABLE value of the default table, the depth-buffer flag of creation.
    std::uint32_t m_uiDefaultZEnable = 1;
};

using NiD3DRenderStateCachePtr = NiRefPtr<NiD3DRenderStateCache>;

// NiNothingSaved
//   The NOTHING_SAVED sentinel as a binding pointer (never dereferenced).
template <class T>
T* NiNothingSaved() {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(NiD3DRenderStateCache::NOTHING_SAVED));
}
