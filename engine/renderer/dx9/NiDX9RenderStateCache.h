#pragma once

// The Direct3D 9 state cache: the base's states and bindings, plus the vertex shader, FVF and
// vertex declaration bindings, the sampler states, software vertex processing and the flags
// derived from the device capabilities. The renderer makes one with its device and keeps it
// for the device's lifetime.

#include <cstdint>

#include "engine/renderer/dx9/NiD3DRenderStateCache.h"

class NiDX9RenderStateCache : public NiD3DRenderStateCache {
public:
    // Create
    //   A new cache (reference count 0) for pkRenderer's device with a copy of pkCaps; the
    //   default ZENABLE is bZBuffer. Null when pkRenderer or pkCaps is null or memory runs
    //   out. The shader constant cache is made with it.
    static NiDX9RenderStateCache* Create(NiDX9RenderStateHost* pkRenderer, const D3DCAPS9* pkCaps,
                                         bool bZBuffer);

    ~NiDX9RenderStateCache() override;

    // InitShaderState / SaveShaderState / RestoreShaderState
    //   FVF and declaration to their start (declaration mode off, nothing saved), then the
    //   base's shader part; saved = current for FVF and declaration; RestoreFVF, then
    //   RestoreDeclaration.
    void InitShaderState() override;
    void SaveShaderState() override;
    void RestoreShaderState() override;

    // SetVertexShader / GetVertexShader / RestoreVertexShader / ClearVertexShader
    //   As the pixel-shader operations of the base.
    void SetVertexShader(IDirect3DVertexShader9* pkShader, bool bSave) override;
    IDirect3DVertexShader9* GetVertexShader() const override;
    void RestoreVertexShader() override;
    void ClearVertexShader(IDirect3DVertexShader9* pkShader) override;

    // SetFVF
    //   Binds the FVF when it differs or a declaration is bound (with bSave the FVF it
    //   replaces is kept); 0 is ignored.
    void SetFVF(std::uint32_t uiFVF, bool bSave) override;

    // GetFVF
    //   0 while a declaration is bound.
    std::uint32_t GetFVF() const override;

    // RestoreFVF
    //   SetFVF with the saved FVF; nothing while nothing is saved.
    void RestoreFVF() override;

    // ClearFVF
    //   An FVF about to go: the current or saved FVF equal to it becomes D3DFVF_XYZ (the
    //   current one also on the device). Nothing for 0 or while a declaration is bound.
    void ClearFVF(std::uint32_t uiFVF) override;

    // SetDeclaration
    //   Binds the declaration when it differs or an FVF is bound (with bSave the declaration
    //   it replaces is kept); null is ignored.
    void SetDeclaration(IDirect3DVertexDeclaration9* pkDecl, bool bSave) override;

    // GetDeclaration
    //   Null while an FVF is bound.
    IDirect3DVertexDeclaration9* GetDeclaration() const override;

    // RestoreDeclaration
    //   SetDeclaration with the saved declaration; nothing while nothing is saved.
    void RestoreDeclaration() override;

    // ClearDeclaration
    //   A declaration about to go is forgotten (unbound from the device when current).
    //   Nothing for null or while an FVF is bound.
    void ClearDeclaration(IDirect3DVertexDeclaration9* pkDecl) override;

    // SetSamplerState
    //   Only a changed value does anything: with bSave saved = old value, then current = the
    //   value and the device gets it. A sampler of 16 or more or an index of 13 or more is
    //   ignored.
    void SetSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex, std::uint32_t uiValue,
                         bool bSave) override;

    // GetSamplerState
    //   The cached value; NOT_SET outside the cache.
    std::uint32_t GetSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex) const override;

    // RestoreSamplerState
    //   SetSamplerState with the saved value, no save.
    void RestoreSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex) override;

    // SetSoftwareVertexProcessing
    //   On a mixed-processing device, a changed value switches the device and drops the
    //   vertex shader binding; otherwise nothing.
    void SetSoftwareVertexProcessing(bool bSoftware) override;

    // GetSoftwareVertexProcessing
    //   Whether draws are software-processed.
    bool GetSoftwareVertexProcessing() const override;

    // ResetToDefaults
    //   Render, shader, stage and sampler states, textures and material to their start, then
    //   the engine's own start values (culling CW, no blending, z test ALWAYS ...) and a black
    //   fog colour.
    void ResetToDefaults() override;

    // InitCapabilities
    //   Table fog (FOGTABLE and WFOG), independent U and V addressing, and software vertex
    //   processing on a software-only device.
    void InitCapabilities() override;

    // GetCaps
    //   The capability copy taken at creation.
    const D3DCAPS9& GetCaps() const { return m_kD3DCaps9; }

private:
    explicit NiDX9RenderStateCache(NiDX9RenderStateHost* pkRenderer);

    std::uint8_t m_bDeclaration = 0;
    std::uint32_t m_uiCurrentFVF = 0;
    std::uint32_t m_uiSavedFVF = 0;
    IDirect3DVertexDeclaration9* m_pkCurrentVertexDeclaration = nullptr;
    IDirect3DVertexDeclaration9* m_pkSavedVertexDeclaration = nullptr;
    std::uint8_t m_bSoftwareVertexProcessing = 0;
    D3DCAPS9 m_kD3DCaps9{};
};

using NiDX9RenderStateCachePtr = NiRefPtr<NiDX9RenderStateCache>;
