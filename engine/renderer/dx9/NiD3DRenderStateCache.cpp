#include "engine/renderer/dx9/NiD3DRenderStateCache.h"

#include <bit>
#include <cmath>
#include <new>

#include "engine/core/math/NiTransform.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiDitherProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiShadeProperty.h"
#include "engine/core/texture/NiSpecularProperty.h"
#include "engine/core/texture/NiStencilProperty.h"
#include "engine/core/texture/NiWireframeProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "engine/renderer/dx9/NiDX9RenderStateDefaults.h"
#include "engine/renderer/dx9/NiDX9RenderStateHost.h"
#include "platform/d3d9/D3D9RenderStateDefaults.h"

namespace {

// FloatBits
//   A float state's value as the device takes it: its bit pattern.
std::uint32_t FloatBits(float fValue) {
    return std::bit_cast<std::uint32_t>(fValue);
}

// Engine sampler index to Direct3D sampler state type; the last entry stands for no state.
constexpr std::uint32_t kSamplerTypes[NiD3DRenderStateCache::SAMPLER_STATE_COUNT + 1] = {
    D3DSAMP_ADDRESSU,    D3DSAMP_ADDRESSV,
    D3DSAMP_ADDRESSW,    D3DSAMP_BORDERCOLOR,
    D3DSAMP_MAGFILTER,   D3DSAMP_MINFILTER,
    D3DSAMP_MIPFILTER,   D3DSAMP_MIPMAPLODBIAS,
    D3DSAMP_MAXMIPLEVEL, D3DSAMP_MAXANISOTROPY,
    D3DSAMP_SRGBTEXTURE, D3DSAMP_ELEMENTINDEX,
    D3DSAMP_DMAPOFFSET,  0};

} // namespace

// NiD3DRenderStateCache
//   Every cached state not yet set, the fog values at their start, the renderer's device held.
NiD3DRenderStateCache::NiD3DRenderStateCache(NiDX9RenderStateHost* pkRenderer)
    : m_auiVertexBlend{D3DVBF_DISABLE, D3DVBF_1WEIGHTS, D3DVBF_1WEIGHTS, D3DVBF_2WEIGHTS,
                       D3DVBF_3WEIGHTS},
      m_auiAlphaMapping{D3DBLEND_ONE,          D3DBLEND_ZERO,        D3DBLEND_SRCCOLOR,
                        D3DBLEND_INVSRCCOLOR,  D3DBLEND_DESTCOLOR,   D3DBLEND_INVDESTCOLOR,
                        D3DBLEND_SRCALPHA,     D3DBLEND_INVSRCALPHA, D3DBLEND_DESTALPHA,
                        D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT},
      m_auiAlphaTestMapping{D3DCMP_ALWAYS,  D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                            D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_NEVER},
      m_auiStencilTestMapping{D3DCMP_NEVER,        D3DCMP_LESS,    D3DCMP_EQUAL,
                              D3DCMP_LESSEQUAL,    D3DCMP_GREATER, D3DCMP_NOTEQUAL,
                              D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS},
      m_auiStencilActionMapping{D3DSTENCILOP_KEEP,    D3DSTENCILOP_ZERO,    D3DSTENCILOP_REPLACE,
                                D3DSTENCILOP_INCRSAT, D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT},
      m_aauiCullModes{{D3DCULL_CW, D3DCULL_CCW},
                      {D3DCULL_CW, D3DCULL_CCW},
                      {D3DCULL_CCW, D3DCULL_CW},
                      {D3DCULL_NONE, D3DCULL_NONE}},
      m_apkTextures{}, m_auiZBufferTestMapping{D3DCMP_ALWAYS,       D3DCMP_LESS,    D3DCMP_EQUAL,
                                               D3DCMP_LESSEQUAL,    D3DCMP_GREATER, D3DCMP_NOTEQUAL,
                                               D3DCMP_GREATEREQUAL, D3DCMP_NEVER} {
    m_spDisabledAlphaProperty = new NiAlphaProperty;
    m_spDisabledAlphaProperty->SetFlags(NiAlphaProperty::DEFAULT_FLAGS);
    m_spDisabledAlphaProperty->SetTestRef(0);
    for (StatePair& kState : m_akRenderStates) {
        kState = {NOT_SET, NOT_SET};
    }
    for (auto& akStage : m_aakStageStates) {
        for (StatePair& kState : akStage) {
            kState = {NOT_SET, NOT_SET};
        }
    }
    for (auto& akSampler : m_aakSamplerStates) {
        for (StatePair& kState : akSampler) {
            kState = {NOT_SET, NOT_SET};
        }
    }
    SetRenderer(pkRenderer);
}

// ~NiD3DRenderStateCache
//   The default material's block goes here; other blocks go with PurgeMaterial.
NiD3DRenderStateCache::~NiD3DRenderStateCache() {
    m_spDisabledAlphaProperty = nullptr;
    SetRenderer(nullptr);
    if (m_spShaderConstantCache != nullptr) {
        m_spShaderConstantCache->SetRenderStateCache(nullptr);
    }
    m_spShaderConstantCache = nullptr;
    PurgeDefaultMaterial();
}

// SetRenderer
//   The device reference follows the renderer.
void NiD3DRenderStateCache::SetRenderer(NiDX9RenderStateHost* pkRenderer) {
    IDirect3DDevice9* pkDevice = pkRenderer != nullptr ? pkRenderer->GetD3DDevice() : nullptr;
    m_spD3DDevice = pkDevice;
    m_pkRenderer = pkRenderer;
}

// GetStagesInUse
//   Clamped to the cache's 16 stages.
std::uint32_t NiD3DRenderStateCache::GetStagesInUse() const {
    if (m_pkRenderer == nullptr) {
        return 0;
    }
    const std::uint32_t uiStages = m_pkRenderer->GetTextureStageCount();
    return uiStages < MAX_STAGES ? uiStages : MAX_STAGES;
}

// UpdateRenderState
//   Texturing, vertex colour and renderer-specific properties are not handled here.
void NiD3DRenderStateCache::UpdateRenderState(const NiPropertyState* pkState) {
    if (pkState == nullptr) {
        return;
    }
    ApplyWireframe(pkState->GetWireframe());
    ApplyShading(pkState->GetShade());
    ApplyAlpha(pkState->GetAlpha());
    ApplyZBuffer(pkState->GetZBuffer());
    ApplyDither(pkState->GetDither());
    ApplySpecular(pkState->GetSpecular());
    ApplyStencil(pkState->GetStencil());
    ApplyMaterial(pkState->GetMaterial());
    ApplyFog(pkState->GetFog());
}

// ApplyAlpha
//   Off leaves the factors and the test function as they were.
void NiD3DRenderStateCache::ApplyAlpha(const NiAlphaProperty* pkAlpha) {
    if (pkAlpha == nullptr) {
        return;
    }
    const std::uint32_t uiFlags = pkAlpha->GetFlags();
    if ((uiFlags & NiAlphaProperty::ALPHA_BLEND_MASK) != 0) {
        SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE, false);
        const std::uint32_t uiSrc =
            (uiFlags & NiAlphaProperty::SRC_BLEND_MASK) >> NiAlphaProperty::SRC_BLEND_POS;
        const std::uint32_t uiDest =
            (uiFlags & NiAlphaProperty::DEST_BLEND_MASK) >> NiAlphaProperty::DEST_BLEND_POS;
        if (uiSrc < NiAlphaProperty::ALPHA_MAX_MODES) {
            SetRenderState(D3DRS_SRCBLEND, m_auiAlphaMapping[uiSrc], false);
        }
        if (uiDest < NiAlphaProperty::ALPHA_MAX_MODES) {
            SetRenderState(D3DRS_DESTBLEND, m_auiAlphaMapping[uiDest], false);
        }
    } else {
        SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, false);
    }
    if ((uiFlags & NiAlphaProperty::TEST_ENABLE_MASK) != 0) {
        SetRenderState(D3DRS_ALPHATESTENABLE, TRUE, false);
        const std::uint32_t uiTest =
            (uiFlags & NiAlphaProperty::TEST_FUNC_MASK) >> NiAlphaProperty::TEST_FUNC_POS;
        SetRenderState(D3DRS_ALPHAFUNC, m_auiAlphaTestMapping[uiTest], false);
        SetRenderState(D3DRS_ALPHAREF, pkAlpha->GetTestRef(), false);
    } else {
        SetRenderState(D3DRS_ALPHATESTENABLE, FALSE, false);
    }
}

// ApplyDither
//   Nothing for null.
void NiD3DRenderStateCache::ApplyDither(const NiDitherProperty* pkDither) {
    if (pkDither != nullptr) {
        SetRenderState(D3DRS_DITHERENABLE, pkDither->GetDithering() ? TRUE : FALSE, false);
    }
}

// PackFogColor
//   A channel outside [0, 1] wraps in its low 8 bits; one that is not a number or too large
//   to truncate gives 0.
std::uint32_t NiD3DRenderStateCache::PackFogColor(const NiColor& kColor) {
    auto channel = [](float fValue) -> std::uint32_t {
        const float fScaled = fValue * 255.0f;
        if (!(fScaled > -2147483648.0f && fScaled < 2147483648.0f)) {
            return 0;
        }
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(fScaled)) & 0xFFu;
    };
    return 0xFF000000u | (channel(kColor.r) << 16) | (channel(kColor.g) << 8) | channel(kColor.b);
}

// ApplyFog
//   The vertex-alpha function (and function 3) still sets density, start, end and colour
//   but leaves fog disabled.
void NiD3DRenderStateCache::ApplyFog(const NiFogProperty* pkFog) {
    if (pkFog == nullptr) {
        return;
    }
    if (!pkFog->GetFog()) {
        SetRenderState(D3DRS_FOGENABLE, FALSE, false);
        return;
    }
    SetRenderState(D3DRS_FOGENABLE, TRUE, false);

    const float fDepth = m_fCameraDepthRange * pkFog->GetDepth();
    SetRenderState(D3DRS_FOGDENSITY, FloatBits(1.0f / fDepth), false);
    SetRenderState(D3DRS_FOGSTART, FloatBits(m_fCameraFar - fDepth), false);
    SetRenderState(D3DRS_FOGEND, FloatBits(m_fCameraFar + fDepth * m_fMaxFogFactor), false);

    const std::uint32_t uiFunction =
        (pkFog->GetFlags() & NiFogProperty::FOG_FUNC_MASK) >> NiFogProperty::FOG_FUNC_POS;
    const bool bTableFog = (m_uiFlags & TABLE_FOG) != 0;
    if (uiFunction == NiFogProperty::FOG_Z_LINEAR) {
        if (bTableFog) {
            SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR, false);
            SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE, false);
        }
        SetRenderState(D3DRS_RANGEFOGENABLE, FALSE, false);
    } else if (uiFunction == NiFogProperty::FOG_RANGE_SQ) {
        if (bTableFog) {
            SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE, false);
            SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR, false);
        }
        SetRenderState(D3DRS_RANGEFOGENABLE, TRUE, false);
    } else {
        SetRenderState(D3DRS_FOGENABLE, FALSE, false);
    }

    const NiColor& kColor = pkFog->GetFogColor();
    if (kColor != m_kCurrentFogColor) {
        m_uiCurrentFogColor = PackFogColor(kColor);
        m_kCurrentFogColor = kColor;
    }
    SetRenderState(D3DRS_FOGCOLOR, m_uiCurrentFogColor, false);
}

// UpdateMaterialBlock
//   A block is made on the property's first use; when memory runs out the material state is
//   left as it was.
void NiD3DRenderStateCache::UpdateMaterialBlock(NiMaterialProperty* pkMaterial) {
    if (pkMaterial == nullptr) {
        return;
    }
    NiD3DMaterialBlock* pkBlock = pkMaterial->GetRendererData();
    if (pkBlock == nullptr) {
        pkBlock = new NiD3DMaterialBlock;
        pkMaterial->SetRendererData(pkBlock);
        m_bMaterialDirty = true;
    }
    if (pkBlock->m_uiRevID != pkMaterial->GetRevisionID()) {
        const float fAlpha = pkMaterial->GetAlpha();
        const NiColor& kDiff = pkMaterial->GetDiffuseColor();
        const NiColor& kAmb = pkMaterial->GetAmbientColor();
        const NiColor& kSpec = pkMaterial->GetSpecularColor();
        const NiColor& kEmit = pkMaterial->GetEmittance();
        pkBlock->m_kD3DMat.Diffuse = {kDiff.r, kDiff.g, kDiff.b, fAlpha};
        pkBlock->m_kD3DMat.Ambient = {kAmb.r, kAmb.g, kAmb.b, fAlpha};
        pkBlock->m_kD3DMat.Specular = {kSpec.r, kSpec.g, kSpec.b, fAlpha};
        pkBlock->m_kD3DMat.Emissive = {kEmit.r, kEmit.g, kEmit.b, fAlpha};
        pkBlock->m_kD3DMat.Power = pkMaterial->GetShininess();
        pkBlock->m_uiRevID = pkMaterial->GetRevisionID();
        m_bMaterialDirty = true;
    }
    if (pkBlock != m_pkCurrentMaterial) {
        m_pkCurrentMaterial = pkBlock;
        m_bMaterialDirty = true;
    }
}

// CommitMaterial
//   Nothing unless dirty (or without a current block or device).
void NiD3DRenderStateCache::CommitMaterial() {
    if (!m_bMaterialDirty || m_pkCurrentMaterial == nullptr) {
        return;
    }
    m_bMaterialDirty = false;
    if (m_spD3DDevice != nullptr) {
        m_spD3DDevice->SetMaterial(&m_pkCurrentMaterial->m_kD3DMat);
    }
}

// ApplyMaterial
//   Nothing for null.
void NiD3DRenderStateCache::ApplyMaterial(NiMaterialProperty* pkMaterial) {
    if (pkMaterial == nullptr) {
        return;
    }
    UpdateMaterialBlock(pkMaterial);
    CommitMaterial();
}

// ResetMaterial
//   Without the engine's default material no block becomes current.
void NiD3DRenderStateCache::ResetMaterial() {
    m_pkCurrentMaterial = nullptr;
    UpdateMaterialBlock(NiMaterialProperty::GetDefault());
    m_bMaterialDirty = true;
}

// PurgeMaterial
//   Nothing for null or a property without a block.
void NiD3DRenderStateCache::PurgeMaterial(NiMaterialProperty* pkMaterial) {
    if (pkMaterial == nullptr) {
        return;
    }
    NiD3DMaterialBlock* pkBlock = pkMaterial->GetRendererData();
    if (pkBlock == nullptr) {
        return;
    }
    if (pkBlock == m_pkCurrentMaterial) {
        m_pkCurrentMaterial = nullptr;
    }
    pkMaterial->SetRendererData(nullptr);
    delete pkBlock;
}

// PurgeDefaultMaterial
//   Nothing outside the default material's lifetime.
void NiD3DRenderStateCache::PurgeDefaultMaterial() {
    PurgeMaterial(NiMaterialProperty::GetDefault());
}

// ApplyShading
//   Nothing for null.
void NiD3DRenderStateCache::ApplyShading(const NiShadeProperty* pkShade) {
    if (pkShade != nullptr) {
        SetRenderState(D3DRS_SHADEMODE, pkShade->GetSmooth() ? D3DSHADE_GOURAUD : D3DSHADE_FLAT,
                       false);
    }
}

// ApplySpecular
//   Nothing for null.
void NiD3DRenderStateCache::ApplySpecular(const NiSpecularProperty* pkSpecular) {
    if (pkSpecular != nullptr) {
        SetRenderState(D3DRS_SPECULARENABLE, pkSpecular->GetSpecular() ? TRUE : FALSE, false);
    }
}

// ApplyStencil
//   The cull mode is set whether the stencil is on or off.
void NiD3DRenderStateCache::ApplyStencil(const NiStencilProperty* pkStencil) {
    if (pkStencil == nullptr) {
        return;
    }
    if (pkStencil->GetStencilOn()) {
        SetRenderState(D3DRS_STENCILENABLE, TRUE, false);
        const std::uint32_t uiTest = pkStencil->GetStencilFunction();
        if (uiTest < NiStencilProperty::TEST_MAX) {
            SetRenderState(D3DRS_STENCILFUNC, m_auiStencilTestMapping[uiTest], false);
        }
        SetRenderState(D3DRS_STENCILREF, pkStencil->GetStencilReference(), false);
        SetRenderState(D3DRS_STENCILMASK, pkStencil->GetStencilMask(), false);
        const std::uint32_t auiActions[3] = {pkStencil->GetStencilFailAction(),
                                             pkStencil->GetStencilPassZFailAction(),
                                             pkStencil->GetStencilPassAction()};
        const std::uint32_t auiStates[3] = {D3DRS_STENCILFAIL, D3DRS_STENCILZFAIL,
                                            D3DRS_STENCILPASS};
        for (std::uint32_t i = 0; i < 3; ++i) {
            if (auiActions[i] < NiStencilProperty::ACTION_MAX) {
                SetRenderState(auiStates[i], m_auiStencilActionMapping[auiActions[i]], false);
            }
        }
    } else {
        SetRenderState(D3DRS_STENCILENABLE, FALSE, false);
    }
    const std::uint32_t uiMode = pkStencil->GetDrawMode();
    if (uiMode < NiStencilProperty::DRAW_MAX) {
        SetRenderState(D3DRS_CULLMODE, m_aauiCullModes[uiMode][m_uiLeftRightSwap != 0 ? 1 : 0],
                       false);
    }
}

// ApplyWireframe
//   Nothing for null.
void NiD3DRenderStateCache::ApplyWireframe(const NiWireframeProperty* pkWireframe) {
    if (pkWireframe != nullptr) {
        SetRenderState(D3DRS_FILLMODE,
                       pkWireframe->GetWireframe() ? D3DFILL_WIREFRAME : D3DFILL_SOLID, false);
    }
}

// ApplyZBuffer
//   A test function past the table leaves ZFUNC as it was.
void NiD3DRenderStateCache::ApplyZBuffer(const NiZBufferProperty* pkZBuffer) {
    if (pkZBuffer == nullptr) {
        return;
    }
    if (pkZBuffer->GetZBufferTest()) {
        SetRenderState(D3DRS_ZENABLE, TRUE, false);
        const std::uint32_t uiTest = pkZBuffer->GetTestFunction();
        if (uiTest < NiZBufferProperty::TEST_MAX_MODES) {
            SetRenderState(D3DRS_ZFUNC, m_auiZBufferTestMapping[uiTest], false);
        }
    } else {
        SetRenderState(D3DRS_ZENABLE, FALSE, false);
    }
    SetRenderState(D3DRS_ZWRITEENABLE, pkZBuffer->GetZBufferWrite() ? TRUE : FALSE, false);
}

// DisableAlpha
//   Blending and testing off.
void NiD3DRenderStateCache::DisableAlpha() {
    ApplyAlpha(m_spDisabledAlphaProperty);
}

// SetBoneCount
//   Nothing above 4 bones.
void NiD3DRenderStateCache::SetBoneCount(std::uint16_t usBones) {
    if (usBones <= MAX_BONES) {
        SetRenderState(D3DRS_VERTEXBLEND, m_auiVertexBlend[usBones], false);
    }
}

// SetModelTransform
//   Both bounds belong to the unit range.
void NiD3DRenderStateCache::SetModelTransform(const NiTransform& kXform) {
    const float fScale = kXform.m_fScale;
    const bool bUnit = fScale >= 0.99f && fScale <= 1.01f;
    const bool bOff = bUnit && m_bInternalNormalizeNormals == 0 && m_bForceNormalizeNormals == 0;
    SetRenderState(D3DRS_NORMALIZENORMALS, bOff ? FALSE : TRUE, false);
}

// ReservedFlagHook
//   No effect.
void NiD3DRenderStateCache::ReservedFlagHook(bool) {}

// GetMaxFogValue
//   1.0 until set.
float NiD3DRenderStateCache::GetMaxFogValue() const {
    return m_fMaxFogValue;
}

// SetMaxFogValue
//   0 or less becomes 1e-5 (factor 99999).
void NiD3DRenderStateCache::SetMaxFogValue(float fFogVal) {
    if (fFogVal <= 0.0f) {
        fFogVal = 1e-5f;
    }
    m_fMaxFogValue = fFogVal;
    m_fMaxFogFactor = 1.0f / fFogVal - 1.0f;
}

// SetCameraNearAndFar
//   No checks: a far plane before the near one gives a negative range.
void NiD3DRenderStateCache::SetCameraNearAndFar(float fNear, float fFar) {
    m_fCameraNear = fNear;
    m_fCameraFar = fFar;
    m_fCameraDepthRange = fFar - fNear;
}

// GetCullOrderSwapped
//   False at the start.
bool NiD3DRenderStateCache::GetCullOrderSwapped() const {
    return m_uiLeftRightSwap != 0;
}

// SetCullOrderSwapped
//   Read by the next ApplyStencil.
void NiD3DRenderStateCache::SetCullOrderSwapped(bool bSwap) {
    m_uiLeftRightSwap = bSwap ? 1 : 0;
}

// InitRenderStates
//   The device is called for every default but the debug-monitor token, without comparing;
//   the depth test takes the cache's depth-buffer flag.
void NiD3DRenderStateCache::InitRenderStates() {
    for (const d3d9::RenderStateDefault& kDefault : d3d9::kRenderStateDefaults) {
        if (kDefault.State == D3DRS_DEBUGMONITORTOKEN) {
            continue;
        }
        const std::uint32_t uiValue =
            kDefault.State == D3DRS_ZENABLE ? m_uiDefaultZEnable : kDefault.Value;
        m_akRenderStates[kDefault.State] = {uiValue, uiValue};
        if (m_spD3DDevice != nullptr) {
            m_spD3DDevice->SetRenderState(kDefault.State, uiValue);
        }
    }
}

// SaveRenderStates
//   All 256 slots.
void NiD3DRenderStateCache::SaveRenderStates() {
    for (StatePair& kState : m_akRenderStates) {
        kState.m_uiSaved = kState.m_uiCurrent;
    }
}

// RestoreRenderState
//   Nothing for a state of 256 or more.
void NiD3DRenderStateCache::RestoreRenderState(std::uint32_t uiState) {
    if (uiState < RENDER_STATE_COUNT) {
        SetRenderState(uiState, m_akRenderStates[uiState].m_uiSaved, false);
    }
}

// RestoreRenderStates
//   States 0 to 255.
void NiD3DRenderStateCache::RestoreRenderStates() {
    for (std::uint32_t uiState = 0; uiState < RENDER_STATE_COUNT; ++uiState) {
        RestoreRenderState(uiState);
    }
}

// SetRenderState
//   The saved slot takes the old value even when nothing changed.
void NiD3DRenderStateCache::SetRenderState(std::uint32_t uiState, std::uint32_t uiValue,
                                           bool bSave) {
    if (uiState >= RENDER_STATE_COUNT) {
        return;
    }
    StatePair& kState = m_akRenderStates[uiState];
    if (kState.m_uiCurrent != uiValue && m_spD3DDevice != nullptr) {
        m_spD3DDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(uiState), uiValue);
    }
    if (bSave) {
        kState.m_uiSaved = kState.m_uiCurrent;
    }
    kState.m_uiCurrent = uiValue;
}

// GetRenderState
//   NOT_SET outside the cache.
std::uint32_t NiD3DRenderStateCache::GetRenderState(std::uint32_t uiState) const {
    return uiState < RENDER_STATE_COUNT ? m_akRenderStates[uiState].m_uiCurrent : NOT_SET;
}

// InitShaderState
//   Nothing bound, nothing saved; the device is not called.
void NiD3DRenderStateCache::InitShaderState() {
    m_pkCurrentVertexShader = nullptr;
    m_pkSavedVertexShader = NiNothingSaved<IDirect3DVertexShader9>();
    m_pkCurrentPixelShader = nullptr;
    m_pkSavedPixelShader = NiNothingSaved<IDirect3DPixelShader9>();
}

// SaveShaderState
//   Both shader bindings.
void NiD3DRenderStateCache::SaveShaderState() {
    m_pkSavedVertexShader = m_pkCurrentVertexShader;
    m_pkSavedPixelShader = m_pkCurrentPixelShader;
}

// RestoreShaderState
//   Pixel shader, then vertex shader.
void NiD3DRenderStateCache::RestoreShaderState() {
    RestorePixelShader();
    RestoreVertexShader();
}

// SetPixelShader
//   The saved slot takes the current binding even when nothing changes.
void NiD3DRenderStateCache::SetPixelShader(IDirect3DPixelShader9* pkShader, bool bSave) {
    if (bSave) {
        m_pkSavedPixelShader = m_pkCurrentPixelShader;
    }
    if (m_pkCurrentPixelShader != pkShader) {
        m_pkCurrentPixelShader = pkShader;
        if (m_spD3DDevice != nullptr) {
            m_spD3DDevice->SetPixelShader(pkShader);
        }
    }
}

// GetPixelShader
//   Null when none is bound.
IDirect3DPixelShader9* NiD3DRenderStateCache::GetPixelShader() const {
    return m_pkCurrentPixelShader;
}

// RestorePixelShader
//   Nothing while nothing is saved.
void NiD3DRenderStateCache::RestorePixelShader() {
    if (m_pkSavedPixelShader != NiNothingSaved<IDirect3DPixelShader9>()) {
        SetPixelShader(m_pkSavedPixelShader, false);
    }
}

// ClearPixelShader
//   The device is unbound only when the shader is current.
void NiD3DRenderStateCache::ClearPixelShader(IDirect3DPixelShader9* pkShader) {
    if (m_pkCurrentPixelShader == pkShader) {
        m_pkCurrentPixelShader = nullptr;
        if (m_spD3DDevice != nullptr) {
            m_spD3DDevice->SetPixelShader(nullptr);
        }
    }
    if (m_pkSavedPixelShader == pkShader) {
        m_pkSavedPixelShader = nullptr;
    }
}

// InitTextureStageStates
//   The default table is read, never changed, so stage 0 always gets MODULATE and
//   SELECTARG1. Every sampler default reaches the device through a forced difference and is
//   kept as the saved value too, so a restore before the next save gives the defaults back.
void NiD3DRenderStateCache::InitTextureStageStates() {
    const std::uint32_t uiStages = GetStagesInUse();
    for (std::uint32_t uiStage = 0; uiStage < uiStages; ++uiStage) {
        for (const NiDX9StateDefault& kDefault : NiDX9TextureStageDefaults()) {
            std::uint32_t uiValue = kDefault.m_uiValue;
            if (kDefault.m_uiState == D3DTSS_TEXCOORDINDEX) {
                uiValue = uiStage;
            } else if (uiStage > 0 && (kDefault.m_uiState == D3DTSS_COLOROP ||
                                       kDefault.m_uiState == D3DTSS_ALPHAOP)) {
                uiValue = D3DTOP_DISABLE;
            }
            if (m_spD3DDevice != nullptr) {
                m_spD3DDevice->SetTextureStageState(
                    uiStage, static_cast<D3DTEXTURESTAGESTATETYPE>(kDefault.m_uiState), uiValue);
            }
            m_aakStageStates[uiStage][kDefault.m_uiState] = {uiValue, uiValue};
        }
        const std::uint32_t* puiSamplers = NiDX9SamplerDefaults();
        for (std::uint32_t uiIndex = 0; uiIndex < SAMPLER_STATE_COUNT; ++uiIndex) {
            m_aakSamplerStates[uiStage][uiIndex].m_uiCurrent = puiSamplers[uiIndex] + 1;
            SetSamplerState(uiStage, uiIndex, puiSamplers[uiIndex], false);
            m_aakSamplerStates[uiStage][uiIndex].m_uiSaved = puiSamplers[uiIndex];
        }
    }
}

// SaveTextureStageStates
//   The 33 stage and 13 sampler states of every stage in use.
void NiD3DRenderStateCache::SaveTextureStageStates() {
    const std::uint32_t uiStages = GetStagesInUse();
    for (std::uint32_t uiStage = 0; uiStage < uiStages; ++uiStage) {
        for (StatePair& kState : m_aakStageStates[uiStage]) {
            kState.m_uiSaved = kState.m_uiCurrent;
        }
        for (StatePair& kState : m_aakSamplerStates[uiStage]) {
            kState.m_uiSaved = kState.m_uiCurrent;
        }
    }
}

// RestoreTextureStageState
//   Nothing outside the cache.
void NiD3DRenderStateCache::RestoreTextureStageState(std::uint32_t uiStage, std::uint32_t uiType) {
    if (uiStage < MAX_STAGES && uiType < STAGE_STATE_COUNT) {
        SetTextureStageState(uiStage, uiType, m_aakStageStates[uiStage][uiType].m_uiSaved, false);
    }
}

// RestoreTextureStageStates
//   Stage states 0..32, then sampler states 0..12, stage by stage.
void NiD3DRenderStateCache::RestoreTextureStageStates() {
    const std::uint32_t uiStages = GetStagesInUse();
    for (std::uint32_t uiStage = 0; uiStage < uiStages; ++uiStage) {
        for (std::uint32_t uiType = 0; uiType < STAGE_STATE_COUNT; ++uiType) {
            RestoreTextureStageState(uiStage, uiType);
        }
        for (std::uint32_t uiIndex = 0; uiIndex < SAMPLER_STATE_COUNT; ++uiIndex) {
            RestoreSamplerState(uiStage, uiIndex);
        }
    }
}

// SetTextureStageState
//   As SetRenderState; nothing outside the cache.
void NiD3DRenderStateCache::SetTextureStageState(std::uint32_t uiStage, std::uint32_t uiType,
                                                 std::uint32_t uiValue, bool bSave) {
    if (uiStage >= MAX_STAGES || uiType >= STAGE_STATE_COUNT) {
        return;
    }
    StatePair& kState = m_aakStageStates[uiStage][uiType];
    if (kState.m_uiCurrent != uiValue && m_spD3DDevice != nullptr) {
        m_spD3DDevice->SetTextureStageState(uiStage, static_cast<D3DTEXTURESTAGESTATETYPE>(uiType),
                                            uiValue);
    }
    if (bSave) {
        kState.m_uiSaved = kState.m_uiCurrent;
    }
    kState.m_uiCurrent = uiValue;
}

// GetTextureStageState
//   NOT_SET outside the cache.
std::uint32_t NiD3DRenderStateCache::GetTextureStageState(std::uint32_t uiStage,
                                                          std::uint32_t uiType) const {
    if (uiStage >= MAX_STAGES || uiType >= STAGE_STATE_COUNT) {
        return NOT_SET;
    }
    return m_aakStageStates[uiStage][uiType].m_uiCurrent;
}

// InitTextures
//   The cache only.
void NiD3DRenderStateCache::InitTextures() {
    for (IDirect3DBaseTexture9*& pkTexture : m_apkTextures) {
        pkTexture = nullptr;
    }
}

// SetTexture
//   Nothing for a stage of 16 or more.
void NiD3DRenderStateCache::SetTexture(std::uint32_t uiStage, IDirect3DBaseTexture9* pkTexture) {
    if (uiStage >= MAX_STAGES || m_apkTextures[uiStage] == pkTexture) {
        return;
    }
    m_apkTextures[uiStage] = pkTexture;
    if (m_spD3DDevice != nullptr) {
        m_spD3DDevice->SetTexture(uiStage, pkTexture);
    }
}

// GetTexture
//   Null outside the cache.
IDirect3DBaseTexture9* NiD3DRenderStateCache::GetTexture(std::uint32_t uiStage) const {
    return uiStage < MAX_STAGES ? m_apkTextures[uiStage] : nullptr;
}

// ClearTexture
//   Nothing for null.
void NiD3DRenderStateCache::ClearTexture(IDirect3DBaseTexture9* pkTexture) {
    if (pkTexture == nullptr) {
        return;
    }
    for (std::uint32_t uiStage = 0; uiStage < MAX_STAGES; ++uiStage) {
        if (m_apkTextures[uiStage] == pkTexture) {
            SetTexture(uiStage, nullptr);
        }
    }
}

// SetSoftwareVertexProcessing
//   Nothing in the base.
void NiD3DRenderStateCache::SetSoftwareVertexProcessing(bool) {}

// GetSoftwareVertexProcessing
//   False in the base.
bool NiD3DRenderStateCache::GetSoftwareVertexProcessing() const {
    return false;
}

// SetForceNormalizeNormals
//   Read by the next SetModelTransform.
void NiD3DRenderStateCache::SetForceNormalizeNormals(bool bForce) {
    m_bForceNormalizeNormals = bForce ? 1 : 0;
}

// GetForceNormalizeNormals
//   False at the start.
bool NiD3DRenderStateCache::GetForceNormalizeNormals() const {
    return m_bForceNormalizeNormals != 0;
}

// SetInternalNormalizeNormals
//   Read by the next SetModelTransform.
void NiD3DRenderStateCache::SetInternalNormalizeNormals(bool bInternal) {
    m_bInternalNormalizeNormals = bInternal ? 1 : 0;
}

// GetInternalNormalizeNormals
//   False at the start.
bool NiD3DRenderStateCache::GetInternalNormalizeNormals() const {
    return m_bInternalNormalizeNormals != 0;
}

// GetBlendMode
//   0 past the table.
std::uint32_t NiD3DRenderStateCache::GetBlendMode(std::uint32_t uiMode) const {
    return uiMode < NiAlphaProperty::ALPHA_MAX_MODES ? m_auiAlphaMapping[uiMode] : 0;
}

// GetD3DSamplerType
//   0 for no state and past it.
std::uint32_t NiD3DRenderStateCache::GetD3DSamplerType(std::uint32_t uiIndex) {
    return uiIndex < SAMPLER_STATE_COUNT ? kSamplerTypes[uiIndex] : 0;
}

// GetSamplerIndex
//   NO_SAMPLER_STATE for type 0 and past 13.
std::uint32_t NiD3DRenderStateCache::GetSamplerIndex(std::uint32_t uiD3DType) {
    if (uiD3DType >= D3DSAMP_ADDRESSU && uiD3DType <= D3DSAMP_DMAPOFFSET) {
        return uiD3DType - D3DSAMP_ADDRESSU;
    }
    return NO_SAMPLER_STATE;
}
