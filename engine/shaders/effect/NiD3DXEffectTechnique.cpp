#include "engine/shaders/effect/NiD3DXEffectTechnique.h"

#include <cstring>

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderConstantMap.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/shaders/effect/NiD3DXEffectFile.h"
#include "engine/shaders/effect/NiD3DXEffectParameter.h"
#include "engine/shaders/effect/NiD3DXEffectShader.h"
#include "engine/shaders/effect/NiD3DXEffectStateManager.h"
#include "platform/d3d9/ComRef.h"

namespace {

using Map = NiD3DShaderConstantMap;

// CopyText
//   A heap copy of pcText; null for null.
std::unique_ptr<char[]> CopyText(const char* pcText) {
    if (!pcText) {
        return nullptr;
    }
    const std::size_t uiLength = std::strlen(pcText);
    std::unique_ptr<char[]> pcCopy(new char[uiLength + 1]);
    std::memcpy(pcCopy.get(), pcText, uiLength + 1);
    return pcCopy;
}

// IsTimeMapping
//   Whether a predefined mapping is one of the time values.
bool IsTimeMapping(std::uint32_t uiMapping) {
    return uiMapping >= Map::DEFINED_TIME && uiMapping <= Map::DEFINED_TIME_SIN_COS_TAN;
}

// AllSet / AnySet
//   Over the first uiCount flags.
bool AllSet(const std::uint8_t* pucFlags, std::uint32_t uiCount) {
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        if (pucFlags[ui] == 0) {
            return false;
        }
    }
    return true;
}

bool AnySet(const std::uint8_t* pucFlags, std::uint32_t uiCount) {
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        if (pucFlags[ui] != 0) {
            return true;
        }
    }
    return false;
}

// DeviceEffect
//   The file's effect as a device effect (one reference for the caller) when the file holds
//   one made for the device; empty otherwise.
d3d9::ComRef<ID3DXEffect> DeviceEffect(NiD3DXEffectFile* pkFile) {
    d3d9::ComRef<ID3DXEffect> spEffect;
    if (pkFile && pkFile->GetEffect() && pkFile->IsLoaded()) {
        pkFile->GetEffect()->QueryInterface(IID_ID3DXEffect,
                                            reinterpret_cast<void**>(spEffect.Out()));
    }
    return spEffect;
}

} // namespace

NiD3DXEffectTechnique::NiD3DXEffectTechnique() = default;

NiD3DXEffectTechnique::~NiD3DXEffectTechnique() {
    NiD3DUtility::Log("Killing NiD3DXEffectTechnique %d\n", m_iImplementation);
    m_pcShaderName.reset();
    m_pucVertexShaderPresent.reset();
    m_pucPixelShaderPresent.reset();
    m_kParameters.RemoveAll();
    m_spShader = nullptr;
    m_spReqDesc = nullptr;
}

void NiD3DXEffectTechnique::Initialize(const NiD3DXEffectTechniqueDesc* pkDesc) {
    if (!pkDesc) {
        return;
    }
    m_pcShaderName = CopyText(pkDesc->m_pcShaderName);

    m_spReqDesc = new NiShaderRequirementInfo;
    m_spReqDesc->SetName(pkDesc->m_pcName);
    m_spReqDesc->SetDescription(pkDesc->m_pcDesc);
    m_spReqDesc->AddPixelShaderVersion(pkDesc->m_uiPSVersion);
    m_spReqDesc->AddVertexShaderVersion(pkDesc->m_uiVSVersion);
    m_spReqDesc->AddUserVersion(pkDesc->m_uiUserVersion);
    m_spReqDesc->AddPlatformFlags(PLATFORM_FLAGS);
    m_spReqDesc->SetBonesPerPartition(pkDesc->m_uiBonesPerPartition);
    m_spReqDesc->SetBinormalTangentMethod(pkDesc->m_uiNBTMethod);
    m_spReqDesc->SetSoftwareVPRequired(pkDesc->m_bSoftwareVPRequired);
    m_spReqDesc->SetSoftwareVPFallback(pkDesc->m_bSoftwareVPFallback);

    m_iImplementation = pkDesc->m_iImplementation;
    m_bUsesNiRenderState = pkDesc->m_bUsesNiRenderState;
    m_bUsesNiLightState = pkDesc->m_bUsesNiLightState;
    m_bSoftwareVPRequired = pkDesc->m_bSoftwareVPRequired;
    m_bSoftwareVPFallback = pkDesc->m_bSoftwareVPFallback;
}

void NiD3DXEffectTechnique::LinkHandle(ID3DXBaseEffect* pkEffect) {
    const D3DXHANDLE hTechnique = pkEffect ? pkEffect->GetTechniqueByName(GetName()) : nullptr;
    if (hTechnique == m_hTechnique) {
        return;
    }
    m_hTechnique = hTechnique;

    D3DXTECHNIQUE_DESC kDesc{};
    std::uint32_t uiPasses = 0;
    if (pkEffect && SUCCEEDED(pkEffect->GetTechniqueDesc(hTechnique, &kDesc))) {
        uiPasses = kDesc.Passes;
    }
    if (uiPasses > m_uiPassCapacity) {
        m_pucVertexShaderPresent.reset(new std::uint8_t[uiPasses]());
        m_pucPixelShaderPresent.reset(new std::uint8_t[uiPasses]());
        m_uiPassCapacity = uiPasses;
    }
    m_uiPassCount = uiPasses;

    for (std::uint32_t ui = 0; ui < uiPasses; ui++) {
        const D3DXHANDLE hPass = pkEffect->GetPass(hTechnique, ui);
        D3DXPASS_DESC kPass{};
        const bool bRead = hPass && SUCCEEDED(pkEffect->GetPassDesc(hPass, &kPass));
        m_pucVertexShaderPresent[ui] = bRead && kPass.pVertexShaderFunction ? 1 : 0;
        m_pucPixelShaderPresent[ui] = bRead && kPass.pPixelShaderFunction ? 1 : 0;
    }
}

void NiD3DXEffectTechnique::ReleaseEffect() {
    m_hTechnique = nullptr;
    if (m_spShader) {
        m_spShader->ReleaseEffect();
    }
}

void NiD3DXEffectTechnique::DetachFromFile() {
    ReleaseEffect();
    m_pkFile = nullptr;
    m_kParameterPos = nullptr;
    m_kParameters.RemoveAll();
    // The shader holds this technique: letting it go here breaks the pair, so that whichever
    // is held last frees both.
    m_spShader = nullptr;
}

void NiD3DXEffectTechnique::BoneMatrixLayout(ID3DXEffect* pkEffect, std::uint32_t& uiRegisters,
                                             std::uint32_t& uiKind) {
    uiRegisters = 4;
    uiKind = 0;
    const std::uint32_t uiBones = m_spReqDesc->GetBonesPerPartition();
    for (ParameterList::Position kPos = m_kParameters.GetHeadPos(); kPos;) {
        NiD3DXEffectParameter* pkParameter = m_kParameters.GetNext(kPos);
        if (!pkParameter) {
            continue;
        }
        const std::uint32_t uiMapping = pkParameter->GetPredefinedMapping();
        if (uiMapping < Map::DEFINED_BONE_MATRIX3 || uiMapping > Map::DEFINED_SKINBONE_MATRIX4 ||
            pkParameter->GetArrayCount() < uiBones ||
            !pkEffect->IsParameterUsed(pkParameter->GetHandle(), m_hTechnique)) {
            continue;
        }
        const bool bThreeRows =
            uiMapping == Map::DEFINED_BONE_MATRIX3 || uiMapping == Map::DEFINED_SKINBONE_MATRIX3;
        const bool bRelative =
            uiMapping == Map::DEFINED_BONE_MATRIX3 || uiMapping == Map::DEFINED_BONE_MATRIX4;
        uiRegisters = bThreeRows ? 3 : 4;
        uiKind = bRelative ? 1 : 0;
        return;
    }
}

NiD3DXEffectShader* NiD3DXEffectTechnique::GetD3DShader(NiDX9Renderer* pkRenderer) {
    d3d9::ComRef<ID3DXEffect> spEffect = DeviceEffect(m_pkFile);
    if (m_spShader) {
        return m_spShader;
    }
    if (!m_hTechnique || !spEffect || !pkRenderer || !m_spReqDesc) {
        return nullptr;
    }
    NiDX9RenderStateCache* pkCache = pkRenderer->GetRenderState();
    if (!pkCache) {
        return nullptr;
    }

    std::uint32_t uiRegisters = 0;
    std::uint32_t uiKind = 0;
    if (m_spReqDesc->GetBonesPerPartition() != 0) {
        BoneMatrixLayout(spEffect, uiRegisters, uiKind);
    }

    // Software processing is there unless the device was made for hardware processing alone;
    // a mixed device switches between the two per draw.
    const bool bSoftwareCapable =
        pkRenderer->GetSWVertexProcessing() || pkRenderer->GetMixedVertexProcessing();
    const bool bSwitchable = pkRenderer->GetMixedVertexProcessing();
    const bool bCurrent = pkCache->GetSoftwareVertexProcessing();
    bool bSoftware = bCurrent;
    bool bRestore = false;
    if (m_bSoftwareVPRequired) {
        if (!bSoftwareCapable) {
            return nullptr;
        }
        if (!bCurrent) {
            if (!bSwitchable) {
                return nullptr;
            }
            pkCache->SetSoftwareVertexProcessing(true);
            bSoftware = true;
            bRestore = true;
        }
    } else if (m_bSoftwareVPFallback && bCurrent) {
        if (!bSwitchable) {
            return nullptr;
        }
        pkCache->SetSoftwareVertexProcessing(false);
        bSoftware = false;
        bRestore = true;
    }

    const std::uint32_t uiStages = NiD3DTextureStage::GetMaxTextureBlendStages();
    for (std::uint32_t uiStage = 0; uiStage < uiStages; uiStage++) {
        pkCache->SetTextureStageState(uiStage, D3DTSS_TEXCOORDINDEX, uiStage, false);
        pkCache->SetTextureStageState(uiStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE,
                                      false);
    }

    HRESULT hr = spEffect->ValidateTechnique(m_hTechnique);
    if (FAILED(hr) && m_bSoftwareVPFallback && bSwitchable) {
        pkCache->SetSoftwareVertexProcessing(true);
        bSoftware = true;
        if (!bCurrent) {
            bRestore = true;
        }
        hr = spEffect->ValidateTechnique(m_hTechnique);
    }
    if (bRestore) {
        pkCache->SetSoftwareVertexProcessing(bCurrent);
    }
    if (FAILED(hr)) {
        return nullptr;
    }

    spEffect->SetStateManager(NiD3DXEffectStateManager::Get(pkRenderer));
    NiRefPtr<NiD3DXEffectShader> spShader = new NiD3DXEffectShader;
    spShader->SetTechnique(this);
    spShader->SetName(m_pcShaderName ? m_pcShaderName.get() : GetName());
    const auto uiImplementation = static_cast<std::uint32_t>(m_iImplementation);
    spShader->SetImplementation(uiImplementation);
    spShader->SetEffectImplementation(uiImplementation);
    spShader->SetUsesNiRenderState(m_bUsesNiRenderState);
    spShader->SetUsesNiLightState(m_bUsesNiLightState);
    spShader->SetSoftwareVertexProcessing(bSoftware);
    if (m_spReqDesc->GetBonesPerPartition() != 0) {
        spShader->SetBoneMatrixRegisters(uiRegisters);
        spShader->SetBoneCalcMethod(uiKind);
    }
    m_spShader = spShader;
    return m_spShader;
}

void NiD3DXEffectTechnique::AddParameter(NiD3DXEffectParameter* pkParameter) {
    if (!pkParameter) {
        return;
    }
    m_kParameters.AddTail(pkParameter);
    if (IsTimeMapping(pkParameter->GetPredefinedMapping())) {
        m_bTimeParameter = true;
    }
}

NiD3DXEffectParameter* NiD3DXEffectTechnique::GetFirstParameter() {
    m_kParameterPos = m_kParameters.GetHeadPos();
    return GetNextParameter();
}

NiD3DXEffectParameter* NiD3DXEffectTechnique::GetNextParameter() {
    return m_kParameterPos ? m_kParameters.GetNext(m_kParameterPos) : nullptr;
}

bool NiD3DXEffectTechnique::AllPassesUseVertexShader() const {
    return AllSet(m_pucVertexShaderPresent.get(), m_uiPassCount);
}

bool NiD3DXEffectTechnique::AnyPassUsesVertexShader() const {
    return AnySet(m_pucVertexShaderPresent.get(), m_uiPassCount);
}

bool NiD3DXEffectTechnique::AllPassesUsePixelShader() const {
    return AllSet(m_pucPixelShaderPresent.get(), m_uiPassCount);
}

bool NiD3DXEffectTechnique::AnyPassUsesPixelShader() const {
    return AnySet(m_pucPixelShaderPresent.get(), m_uiPassCount);
}

bool NiD3DXEffectTechnique::PassUsesVertexShader(std::uint32_t uiPass) const {
    return uiPass < m_uiPassCount && m_pucVertexShaderPresent[uiPass] != 0;
}
