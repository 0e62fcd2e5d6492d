#include "engine/renderer/dx9/NiDX9RenderStateCache.h"

#include <new>

#include "engine/renderer/dx9/NiDX9RenderStateHost.h"

// NiDX9RenderStateCache
//   The base's start state, hardware vertex processing.
NiDX9RenderStateCache::NiDX9RenderStateCache(NiDX9RenderStateHost* pkRenderer)
    : NiD3DRenderStateCache(pkRenderer) {}

// ~NiDX9RenderStateCache
//   The base releases what is held.
NiDX9RenderStateCache::~NiDX9RenderStateCache() = default;

// Create
//   Null without a renderer, capabilities or memory.
NiDX9RenderStateCache* NiDX9RenderStateCache::Create(NiDX9RenderStateHost* pkRenderer,
                                                     const D3DCAPS9* pkCaps, bool bZBuffer) {
    if (pkRenderer == nullptr || pkCaps == nullptr) {
        return nullptr;
    }
    auto* pkCache = new NiDX9RenderStateCache(pkRenderer);
    pkCache->m_bSoftwareVertexProcessing = 0;
    pkCache->m_kD3DCaps9 = *pkCaps;
    pkCache->InitCapabilities();
    pkCache->m_uiDefaultZEnable = bZBuffer ? TRUE : FALSE;
    if (bZBuffer) {
        pkCache->m_uiFlags |= DEPTH_BUFFER;
    }
    pkCache->m_spShaderConstantCache = NiDX9ShaderConstantCache::Create(pkRenderer, pkCaps);
    if (pkCache->m_spShaderConstantCache == nullptr) {
        delete pkCache;
        return nullptr;
    }
    pkCache->m_spShaderConstantCache->SetRenderStateCache(pkCache);
    return pkCache;
}

// InitCapabilities
//   Software processing only when the device cannot switch.
void NiDX9RenderStateCache::InitCapabilities() {
    const DWORD uiFog = D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG;
    if ((m_kD3DCaps9.RasterCaps & uiFog) == uiFog) {
        m_uiFlags |= TABLE_FOG;
    } else {
        m_uiFlags &= ~TABLE_FOG;
    }
    if ((m_kD3DCaps9.TextureAddressCaps & D3DPTADDRESSCAPS_INDEPENDENTUV) != 0) {
        m_uiFlags |= INDEPENDENT_UV;
    } else {
        m_uiFlags &= ~INDEPENDENT_UV;
    }
    const bool bSoftware = m_pkRenderer != nullptr && m_pkRenderer->GetSWVertexProcessing() &&
                           !m_pkRenderer->GetMixedVertexProcessing();
    m_bSoftwareVertexProcessing = bSoftware ? 1 : 0;
}

// InitShaderState
//   FVF and declaration first, then the base's shaders; the device is not called.
void NiDX9RenderStateCache::InitShaderState() {
    m_bDeclaration = 0;
    m_uiCurrentFVF = 0;
    m_uiSavedFVF = NOTHING_SAVED;
    m_pkCurrentVertexDeclaration = nullptr;
    m_pkSavedVertexDeclaration = NiNothingSaved<IDirect3DVertexDeclaration9>();
    NiD3DRenderStateCache::InitShaderState();
}

// SaveShaderState
//   FVF and declaration only.
void NiDX9RenderStateCache::SaveShaderState() {
    m_uiSavedFVF = m_uiCurrentFVF;
    m_pkSavedVertexDeclaration = m_pkCurrentVertexDeclaration;
}

// RestoreShaderState
//   FVF, then declaration.
void NiDX9RenderStateCache::RestoreShaderState() {
    RestoreFVF();
    RestoreDeclaration();
}

// SetVertexShader
//   The saved slot takes the current binding even when nothing changes.
void NiDX9RenderStateCache::SetVertexShader(IDirect3DVertexShader9* pkShader, bool bSave) {
    if (bSave) {
        m_pkSavedVertexShader = m_pkCurrentVertexShader;
    }
    if (m_pkCurrentVertexShader != pkShader) {
        m_pkCurrentVertexShader = pkShader;
        if (m_spD3DDevice != nullptr) {
            m_spD3DDevice->SetVertexShader(pkShader);
        }
    }
}

// GetVertexShader
//   Null when none is bound.
IDirect3DVertexShader9* NiDX9RenderStateCache::GetVertexShader() const {
    return m_pkCurrentVertexShader;
}

// RestoreVertexShader
//   Nothing while nothing is saved.
void NiDX9RenderStateCache::RestoreVertexShader() {
    if (m_pkSavedVertexShader != NiNothingSaved<IDirect3DVertexShader9>()) {
        SetVertexShader(m_pkSavedVertexShader, false);
    }
}

// ClearVertexShader
//   The device is unbound only when the shader is current.
void NiDX9RenderStateCache::ClearVertexShader(IDirect3DVertexShader9* pkShader) {
    if (m_pkCurrentVertexShader == pkShader) {
        m_pkCurrentVertexShader = nullptr;
        if (m_spD3DDevice != nullptr) {
            m_spD3DDevice->SetVertexShader(nullptr);
        }
    }
    if (m_pkSavedVertexShader == pkShader) {
        m_pkSavedVertexShader = nullptr;
    }
}

// SetFVF
//   0 is ignored.
void NiDX9RenderStateCache::SetFVF(std::uint32_t uiFVF, bool bSave) {
    if (uiFVF == 0) {
        return;
    }
    if (m_bDeclaration != 0 || m_uiCurrentFVF != uiFVF) {
        m_bDeclaration = 0;
        if (bSave) {
            m_uiSavedFVF = m_uiCurrentFVF;
        }
        m_uiCurrentFVF = uiFVF;
        if (m_spD3DDevice != nullptr) {
            m_spD3DDevice->SetFVF(uiFVF);
        }
    }
}

// GetFVF
//   0 in declaration mode.
std::uint32_t NiDX9RenderStateCache::GetFVF() const {
    return m_bDeclaration != 0 ? 0 : m_uiCurrentFVF;
}

// RestoreFVF
//   Nothing while nothing is saved.
void NiDX9RenderStateCache::RestoreFVF() {
    if (m_uiSavedFVF != NOTHING_SAVED) {
        SetFVF(m_uiSavedFVF, false);
    }
}

// ClearFVF
//   Nothing for 0 or in declaration mode.
void NiDX9RenderStateCache::ClearFVF(std::uint32_t uiFVF) {
    if (uiFVF == 0 || m_bDeclaration != 0) {
        return;
    }
    if (m_uiCurrentFVF == uiFVF) {
        m_uiCurrentFVF = D3DFVF_XYZ;
        if (m_spD3DDevice != nullptr) {
            m_spD3DDevice->SetFVF(D3DFVF_XYZ);
        }
    }
    if (m_uiSavedFVF == uiFVF) {
        m_uiSavedFVF = D3DFVF_XYZ;
    }
}

// SetDeclaration
//   Null is ignored.
void NiDX9RenderStateCache::SetDeclaration(IDirect3DVertexDeclaration9* pkDecl, bool bSave) {
    if (pkDecl == nullptr) {
        return;
    }
    if (m_bDeclaration == 0 || m_pkCurrentVertexDeclaration != pkDecl) {
        m_bDeclaration = 1;
        if (bSave) {
            m_pkSavedVertexDeclaration = m_pkCurrentVertexDeclaration;
        }
        m_pkCurrentVertexDeclaration = pkDecl;
        if (m_spD3DDevice != nullptr) {
            m_spD3DDevice->SetVertexDeclaration(pkDecl);
        }
    }
}

// GetDeclaration
//   Null outside declaration mode.
IDirect3DVertexDeclaration9* NiDX9RenderStateCache::GetDeclaration() const {
    return m_bDeclaration != 0 ? m_pkCurrentVertexDeclaration : nullptr;
}

// RestoreDeclaration
//   Nothing while nothing is saved.
void NiDX9RenderStateCache::RestoreDeclaration() {
    if (m_pkSavedVertexDeclaration != NiNothingSaved<IDirect3DVertexDeclaration9>()) {
        SetDeclaration(m_pkSavedVertexDeclaration, false);
    }
}

// ClearDeclaration
//   Nothing for null or outside declaration mode.
void NiDX9RenderStateCache::ClearDeclaration(IDirect3DVertexDeclaration9* pkDecl) {
    if (pkDecl == nullptr || m_bDeclaration == 0) {
        return;
    }
    if (m_pkCurrentVertexDeclaration == pkDecl) {
        m_pkCurrentVertexDeclaration = nullptr;
        if (m_spD3DDevice != nullptr) {
            m_spD3DDevice->SetVertexDeclaration(nullptr);
        }
    }
    if (m_pkSavedVertexDeclaration == pkDecl) {
        m_pkSavedVertexDeclaration = nullptr;
    }
}

// SetSamplerState
//   An unchanged value leaves even the saved slot alone.
void NiDX9RenderStateCache::SetSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex,
                                            std::uint32_t uiValue, bool bSave) {
    if (uiSampler >= MAX_STAGES || uiIndex >= SAMPLER_STATE_COUNT) {
        return;
    }
    StatePair& kState = m_aakSamplerStates[uiSampler][uiIndex];
    if (kState.m_uiCurrent == uiValue) {
        return;
    }
    if (bSave) {
        kState.m_uiSaved = kState.m_uiCurrent;
    }
    kState.m_uiCurrent = uiValue;
    if (m_spD3DDevice != nullptr) {
        m_spD3DDevice->SetSamplerState(
            uiSampler, static_cast<D3DSAMPLERSTATETYPE>(GetD3DSamplerType(uiIndex)), uiValue);
    }
}

// GetSamplerState
//   NOT_SET outside the cache.
std::uint32_t NiDX9RenderStateCache::GetSamplerState(std::uint32_t uiSampler,
                                                     std::uint32_t uiIndex) const {
    if (uiSampler >= MAX_STAGES || uiIndex >= SAMPLER_STATE_COUNT) {
        return NOT_SET;
    }
    return m_aakSamplerStates[uiSampler][uiIndex].m_uiCurrent;
}

// RestoreSamplerState
//   Nothing outside the cache.
void NiDX9RenderStateCache::RestoreSamplerState(std::uint32_t uiSampler, std::uint32_t uiIndex) {
    if (uiSampler < MAX_STAGES && uiIndex < SAMPLER_STATE_COUNT) {
        SetSamplerState(uiSampler, uiIndex, m_aakSamplerStates[uiSampler][uiIndex].m_uiSaved,
                        false);
    }
}

// SetSoftwareVertexProcessing
//   Nothing on a device that cannot switch.
void NiDX9RenderStateCache::SetSoftwareVertexProcessing(bool bSoftware) {
    if (bSoftware == (m_bSoftwareVertexProcessing != 0) || m_pkRenderer == nullptr ||
        !m_pkRenderer->GetMixedVertexProcessing()) {
        return;
    }
    m_bSoftwareVertexProcessing = bSoftware ? 1 : 0;
    if (m_spD3DDevice != nullptr) {
        m_spD3DDevice->SetSoftwareVertexProcessing(bSoftware ? TRUE : FALSE);
    }
    ClearVertexShader(m_pkCurrentVertexShader);
}

// GetSoftwareVertexProcessing
//   False on a hardware device.
bool NiDX9RenderStateCache::GetSoftwareVertexProcessing() const {
    return m_bSoftwareVertexProcessing != 0;
}

// ResetToDefaults
//   The engine's start values go through the cache, so only those that differ from the
//   Direct3D defaults just written reach the device a second time.
void NiDX9RenderStateCache::ResetToDefaults() {
    InitRenderStates();
    InitShaderState();
    InitTextureStageStates();
    InitTextures();
    ResetMaterial();

    SetRenderState(D3DRS_CULLMODE, D3DCULL_CW, false);
    SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID, false);
    SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD, false);
    SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, false);
    SetRenderState(D3DRS_SRCBLEND, m_auiAlphaMapping[NiAlphaProperty::ALPHA_SRCALPHA], false);
    SetRenderState(D3DRS_DESTBLEND, m_auiAlphaMapping[NiAlphaProperty::ALPHA_INVSRCALPHA], false);
    SetRenderState(D3DRS_ALPHATESTENABLE, FALSE, false);
    SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS, false);
    SetRenderState(D3DRS_ALPHAREF, 0, false);
    SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS, false);
    SetRenderState(D3DRS_ZWRITEENABLE, FALSE, false);
    SetRenderState(D3DRS_DITHERENABLE, FALSE, false);
    SetRenderState(D3DRS_SPECULARENABLE, FALSE, false);
    SetRenderState(D3DRS_FOGENABLE, FALSE, false);
    SetRenderState(D3DRS_FOGTABLEMODE, (m_uiFlags & TABLE_FOG) != 0 ? D3DFOG_LINEAR : D3DFOG_NONE,
                   false);
    SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR, false);
    SetRenderState(D3DRS_RANGEFOGENABLE, FALSE, false);
    SetRenderState(D3DRS_FOGCOLOR, 0, false);
    SetRenderState(D3DRS_NORMALIZENORMALS, TRUE, false);
    SetRenderState(D3DRS_ZENABLE, TRUE, false);
    SetRenderState(D3DRS_COLORVERTEX, TRUE, false);

    m_kCurrentFogColor = NiColor(0.0f, 0.0f, 0.0f);
    m_uiCurrentFogColor = 0xFF000000;
}
