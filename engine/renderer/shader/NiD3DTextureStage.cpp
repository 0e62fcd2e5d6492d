/*
 * Keeps the settings of one texture stage and sends them to the device when a pass configures it.
 * Setters write into the stage's state group or its own fields, and nothing reaches the device
 * until ConfigureStage, which sends the group's states first, then the texture, then the
 * corrections that texture needs, and last the transform. Every stage shares the static renderer,
 * device and state cache, which SetRenderer must supply beforehand. A stage that takes its matrix
 * from a named global constant counts as a user of that constant until it lets go of it.
 */
#include "engine/renderer/shader/NiD3DTextureStage.h"

#include <cstring>

#include "engine/core/render/NiRenderer.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9TextureManager.h"
#include "engine/renderer/shader/NiD3DGlobalConstantStore.h"
#include "engine/renderer/shader/NiD3DTextureStageGroup.h"
#include "engine/renderer/shader/NiD3DTextureTransforms.h"

namespace {

// The sampler slots (Direct3D sampler state - 1) the stage sets itself.
constexpr std::uint32_t SLOT_ADDRESSU = D3DSAMP_ADDRESSU - 1;
// Slots count from 0 while Direct3D's sampler states count from 1: D3DSAMP_ADDRESSV is 2, so its
// slot is 1.
constexpr std::uint32_t SLOT_ADDRESSV = D3DSAMP_ADDRESSV - 1;
constexpr std::uint32_t SLOT_MAGFILTER = D3DSAMP_MAGFILTER - 1;
constexpr std::uint32_t SLOT_MINFILTER = D3DSAMP_MINFILTER - 1;
constexpr std::uint32_t SLOT_MIPFILTER = D3DSAMP_MIPFILTER - 1;

// IdentityMatrix
//   The 4 x 4 identity.
D3DMATRIX IdentityMatrix() {
    D3DMATRIX kMatrix{};
    for (int i = 0; i < 4; i++) {
        kMatrix.m[i][i] = 1.0f;
    }
    return kMatrix;
}

} // namespace

// NiD3DTextureStage
//   A stage made without the group pool owns a group it made itself.
NiD3DTextureStage::NiD3DTextureStage() : m_kTextureMatrix(IdentityMatrix()) {
    m_pkGroup = NiD3DTextureStageGroup::GetFreeStageGroup();
    if (!m_pkGroup) {
        m_pkGroup = new NiD3DTextureStageGroup;
    }
}

NiD3DTextureStage::~NiD3DTextureStage() {
    // The stored name is the stage's only record that it is a user of the constant, so the use is
    // given up before the string is destroyed.
    ReleaseGlobalConstant();
    NiD3DTextureStageGroup::ReleaseStageGroup(m_pkGroup);
    m_pkGroup = nullptr;
    m_spTexture = nullptr;
}

void NiD3DTextureStage::ReleaseContents() {
    m_spTexture = nullptr;
    if (m_pkGroup) {
        // The group is emptied but not handed back, so a stage taken from the pool again has its
        // group at hand.
        m_pkGroup->RemoveAllStageStates();
        m_pkGroup->RemoveAllSamplerStates();
    }
    m_uiStage = 0;
    m_uiTextureFlags = 0;
    m_usObjTextureFlags = 0;
    ReleaseGlobalConstant();
    m_uiTextureTransformFlags = 0;
    m_bUseTextureTransformation = 0;
}

void NiD3DTextureStage::SetRenderer(NiDX9Renderer* pkRenderer) {
    ms_pkRenderer = pkRenderer;
    // The state cache and the device are read once, here. Both must exist by the time of this
    // call, and the call must be repeated if the renderer replaces either.
    ms_pkRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
    ms_spD3DDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
}

void NiD3DTextureStage::SetStageState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave) {
    if (m_pkGroup) {
        m_pkGroup->SetStageState(uiState, uiValue, bSave);
    }
}

void NiD3DTextureStage::SetSamplerState(std::uint32_t uiSlot, std::uint32_t uiValue, bool bSave,
                                        bool bMapFlag) {
    if (m_pkGroup) {
        m_pkGroup->SetSamplerState(uiSlot, uiValue, bSave, bMapFlag);
    }
}

void NiD3DTextureStage::SetClampMode(NiTexturingProperty::ClampMode eClampMode) {
    const std::uint32_t* puiClamp =
        ms_pkRenderer ? ms_pkRenderer->GetTextureClamp(eClampMode) : nullptr;
    if (!puiClamp) {
        return;
    }
    // With bSave false the value goes to the plain bank, and the group drops a saved value held
    // for the same slot.
    SetSamplerState(SLOT_ADDRESSU, puiClamp[0], false);
    SetSamplerState(SLOT_ADDRESSV, puiClamp[1], false);
}

void NiD3DTextureStage::SetFilterMode(NiTexturingProperty::FilterMode eFilterMode) {
    const std::uint32_t* puiFilter =
        ms_pkRenderer ? ms_pkRenderer->GetTextureFilter(eFilterMode) : nullptr;
    if (!puiFilter) {
        return;
    }
    // A row of the filter table holds minification, magnification and mip filter in that order,
    // while the slots start with magnification; hence the indices 1, 0, 2.
    SetSamplerState(SLOT_MAGFILTER, puiFilter[1], false);
    SetSamplerState(SLOT_MINFILTER, puiFilter[0], false);
    SetSamplerState(SLOT_MIPFILTER, puiFilter[2], false);
}

void NiD3DTextureStage::SetTextureTransformFlags(std::uint32_t uiFlags, const char* pcGlobalName) {
    // Zero flags leave the switch as it was; SetUseTextureTransformation(false) is what turns the
    // transform off.
    if (uiFlags != 0) {
        m_bUseTextureTransformation = 1;
    }
    m_uiTextureTransformFlags = uiFlags;
    // The source is in the top four bits. For flags 0x10000003 the shift gives 1, the global
    // source, and the mode left below it is 3.
    const bool bGlobal = pcGlobalName && pcGlobalName[0] != '\0' &&
                         (uiFlags >> TTFF_SOURCE_SHIFT) == TTFF_SOURCE_GLOBAL;
    // The stage already counts as a user of this constant, so setting the same name again must not
    // add a second use.
    if (bGlobal && m_kGlobalName == pcGlobalName) {
        return;
    }
    ReleaseGlobalConstant();
    // The name is kept only when the store accepted the new user. A non-empty m_kGlobalName
    // therefore means exactly one use to give back.
    if (bGlobal && NiD3DGlobalConstantStore::AddGlobalConstantUser(pcGlobalName)) {
        m_kGlobalName = pcGlobalName;
    }
}

void NiD3DTextureStage::ReleaseGlobalConstant() {
    if (!m_kGlobalName.empty()) {
        // The store gets the name before it is cleared; once cleared, a further call does nothing.
        NiD3DGlobalConstantStore::ReleaseGlobalConstant(m_kGlobalName.c_str());
        m_kGlobalName.clear();
    }
}

std::uint32_t NiD3DTextureStage::GetTexCoordIndex() const {
    std::uint32_t uiValue = 0;
    bool bSave = false;
    // GetStageState leaves uiValue alone when the state is not set, and the stage then reads the
    // coordinate set with its own number.
    if (m_pkGroup && m_pkGroup->GetStageState(D3DTSS_TEXCOORDINDEX, uiValue, bSave)) {
        return uiValue;
    }
    return m_uiStage;
}

// ConfigureStage
//   Without a renderer nothing reaches the device.
bool NiD3DTextureStage::ConfigureStage() {
    if (!ms_pkRenderer || !ms_pkRenderState) {
        return true;
    }
    // The group's states go first so that the mip, address and wrap settings below override them
    // for the texture at hand.
    if (m_pkGroup) {
        m_pkGroup->SetStageStates(m_uiStage);
    }
    // With a limit of 2, stages 0 and 1 get the coordinate index and a transform; stage 2 gets
    // only its sampler states and texture.
    const bool bBlendStage = m_uiStage < ms_uiMaxTextureBlendStages;
    if (bBlendStage) {
        // Sent even when the group does not set it, so that an index left by an earlier pass does
        // not stay in force.
        ms_pkRenderState->SetTextureStageState(m_uiStage, D3DTSS_TEXCOORDINDEX, GetTexCoordIndex(),
                                               false);
    }

    IDirect3DBaseTexture9* pkD3DTexture = nullptr;
    bool bMipmap = false;
    bool bNonPow2 = false;
    NiDX9TextureManager* pkManager = ms_pkRenderer->GetTextureManager();
    if (m_spTexture && pkManager) {
        bool bChanged = false;
        pkD3DTexture =
            pkManager->PrepareTextureForRendering(m_spTexture, bChanged, bMipmap, bNonPow2);
    }
    // A null texture is sent too; it unbinds whatever an earlier pass left on this stage.
    ms_pkRenderState->SetTexture(m_uiStage, pkD3DTexture);
    if (!pkD3DTexture) {
        return true;
    }

    // A texture without mip levels must not be sampled with the mip filter the group may just have
    // set.
    if (!bMipmap) {
        ms_pkRenderState->SetSamplerState(m_uiStage, SLOT_MIPFILTER, D3DTEXF_NONE, false);
    }
    const std::uint32_t uiRendFlags = ms_pkRenderer->GetFlags();
    if (bNonPow2 && (uiRendFlags & NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT) != 0 &&
        (uiRendFlags & NiRenderer::CAPS_NONPOW2_TEXT) == 0) {
        // Such a texture can only be drawn clamped and without coordinate wrapping.
        ms_pkRenderState->SetSamplerState(m_uiStage, SLOT_ADDRESSU, D3DTADDRESS_CLAMP, false);
        ms_pkRenderState->SetSamplerState(m_uiStage, SLOT_ADDRESSV, D3DTADDRESS_CLAMP, false);
        for (std::uint32_t ui = 0; ui < 8; ui++) {
            // WRAP0 to WRAP7 and WRAP8 to WRAP15 are two separate runs of Direct3D state numbers,
            // so each needs its own base.
            ms_pkRenderState->SetRenderState(D3DRS_WRAP0 + ui, 0, false);
            ms_pkRenderState->SetRenderState(D3DRS_WRAP8 + ui, 0, false);
        }
    }
    if (bBlendStage) {
        ApplyTextureTransform();
    }
    return true;
}

// ApplyTextureTransform
//   Source 0 sets the stage's matrix; sources 1 and 2 the matrix as it is (mode 0) or as
//   calculated for modes 1 to 6; anything else sets nothing.
void NiD3DTextureStage::ApplyTextureTransform() {
    if (!m_bUseTextureTransformation) {
        // Switches off a transform an earlier pass may have left on the stage. With the transform
        // in use this flag is not written here; it comes from the group's states.
        ms_pkRenderState->SetTextureStageState(m_uiStage, D3DTSS_TEXTURETRANSFORMFLAGS,
                                               D3DTTFF_DISABLE, false);
        return;
    }
    if (!ms_spD3DDevice) {
        return;
    }
    // The texture matrices have consecutive numbers: D3DTS_TEXTURE0 is 16, so stage 3 uses 19.
    const auto eTransform = static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + m_uiStage);
    const std::uint32_t uiSource = m_uiTextureTransformFlags >> TTFF_SOURCE_SHIFT;
    if (uiSource == TTFF_SOURCE_STAGE) {
        ms_spD3DDevice->SetTransform(eTransform, &m_kTextureMatrix);
        return;
    }
    const D3DMATRIX* pkMatrix = nullptr;
    if (uiSource == TTFF_SOURCE_STAGE_CALCULATED) {
        pkMatrix = &m_kTextureMatrix;
    } else if (uiSource == TTFF_SOURCE_GLOBAL && !m_kGlobalName.empty()) {
        // The constant's bytes are the matrix as the application stored it in memory; one
        // too small for a matrix sets nothing.
        std::uint32_t uiSize = 0;
        const void* pvData = nullptr;
        if (NiD3DGlobalConstantStore::GetGlobalConstant(m_kGlobalName.c_str(), uiSize, pvData) &&
            pvData && uiSize >= sizeof(D3DMATRIX)) {
            // The copy gives the constant's raw bytes the type and alignment of a matrix. The
            // buffer is shared by all stages, so its content counts only until the next stage is
            // configured.
            std::memcpy(&ms_kGlobalMatrix, pvData, sizeof(D3DMATRIX));
            pkMatrix = &ms_kGlobalMatrix;
        }
    }
    if (!pkMatrix) {
        return;
    }
    // Flags 0x20000001 mean source 2, the stage's own matrix, run through calculation mode 1. When
    // the calculation fails, the device keeps the matrix it had.
    const std::uint32_t uiMode = m_uiTextureTransformFlags & TTFF_MODE_MASK;
    if (uiMode == TEXTURE_TRANSFORM_NONE) {
        ms_spD3DDevice->SetTransform(eTransform, pkMatrix);
    } else if (CalculateTextureTransform(uiMode, ms_pkRenderer->GetInvView(), *pkMatrix,
                                         ms_kCalculatedMatrix)) {
        ms_spD3DDevice->SetTransform(eTransform, &ms_kCalculatedMatrix);
    }
}
