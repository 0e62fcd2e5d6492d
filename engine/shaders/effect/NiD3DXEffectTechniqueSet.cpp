#include "engine/shaders/effect/NiD3DXEffectTechniqueSet.h"

#include <cstring>

#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/shaders/effect/NiD3DXEffectAttributeTable.h"
#include "engine/shaders/effect/NiD3DXEffectShader.h"

NiD3DXEffectTechniqueSet::NiD3DXEffectTechniqueSet() = default;

NiD3DXEffectTechniqueSet::~NiD3DXEffectTechniqueSet() {
    NiD3DUtility::Log("Killing NiD3DXEffectTechniqueSet %s\n", m_pcName ? m_pcName.get() : "");
    m_pkBestTechnique = nullptr;
    m_kTechniques.RemoveAll();
    m_pcName.reset();
    m_spShaderDesc = nullptr;
}

void NiD3DXEffectTechniqueSet::SetName(const char* pcName) {
    if (!pcName || pcName[0] == '\0') {
        m_pcName.reset();
        return;
    }
    const std::size_t uiLength = std::strlen(pcName);
    m_pcName.reset(new char[uiLength + 1]);
    std::memcpy(m_pcName.get(), pcName, uiLength + 1);
}

bool NiD3DXEffectTechniqueSet::AddTechnique(NiD3DXEffectTechnique* pkTechnique) {
    if (!pkTechnique) {
        return false;
    }
    const auto uiIndex = static_cast<std::uint32_t>(pkTechnique->GetImplementation());
    if (uiIndex > MAX_IMPLEMENTATION) {
        NiD3DUtility::Log("NiD3DXEffectTechniqueSet %s - implementation %u refused\n",
                          m_pcName ? m_pcName.get() : "", uiIndex);
        return false;
    }
    if (uiIndex >= m_kTechniques.GetAllocatedSize()) {
        m_kTechniques.SetSize(uiIndex + 1);
    }
    m_kTechniques.SetAt(uiIndex, pkTechnique);
    return true;
}

NiD3DXEffectShader* NiD3DXEffectTechniqueSet::GetShader(NiDX9Renderer* pkRenderer,
                                                        std::uint32_t uiImplementation) {
    if (uiImplementation < m_kTechniques.GetSize()) {
        if (NiD3DXEffectTechnique* pkTechnique = m_kTechniques.GetAt(uiImplementation)) {
            return pkTechnique->GetD3DShader(pkRenderer);
        }
    }
    return GetBestShader(pkRenderer);
}

NiD3DXEffectShader* NiD3DXEffectTechniqueSet::GetBestShader(NiDX9Renderer* pkRenderer) {
    if (m_pkBestTechnique) {
        return m_pkBestTechnique->GetD3DShader(pkRenderer);
    }
    for (std::uint32_t ui = 0; ui < m_kTechniques.GetSize(); ui++) {
        NiD3DXEffectTechnique* pkTechnique = m_kTechniques.GetAt(ui);
        if (!pkTechnique) {
            continue;
        }
        NiD3DXEffectShader* pkShader = pkTechnique->GetD3DShader(pkRenderer);
        if (pkShader) {
            m_pkBestTechnique = pkTechnique;
            pkShader->SetImplementation(0xFFFFFFFF);
            return pkShader;
        }
    }
    return nullptr;
}

void NiD3DXEffectTechniqueSet::ReleaseEffect() {
    for (std::uint32_t ui = 0; ui < m_kTechniques.GetSize(); ui++) {
        if (NiD3DXEffectTechnique* pkTechnique = m_kTechniques.GetAt(ui)) {
            pkTechnique->ReleaseEffect();
        }
    }
}

NiShaderInfo* NiD3DXEffectTechniqueSet::GetShaderDesc(NiD3DXEffectAttributeTable* pkAttributes) {
    if (m_spShaderDesc) {
        return m_spShaderDesc;
    }
    NiShaderInfoPtr spDesc = new NiShaderInfo;
    spDesc->SetName(m_pcName.get());
    NiD3DXEffectTechnique* pkFirst = m_kTechniques.GetAt(0);
    if (pkFirst && pkFirst->GetRequirements()) {
        spDesc->SetDescription(pkFirst->GetRequirements()->GetDescription());
    }
    spDesc->SetImplementationCount(m_kTechniques.GetEffectiveSize());

    if (pkAttributes) {
        for (NiShaderAttributeInfo* pkAttribute = pkAttributes->GetFirst(); pkAttribute;
             pkAttribute = pkAttributes->GetNext()) {
            NiShaderAttributeInfoPtr spCopy = new NiShaderAttributeInfo;
            spCopy->CopyFrom(*pkAttribute);
            spDesc->AddAttribute(spCopy);
        }
    }

    for (std::uint32_t ui = 0; ui < m_kTechniques.GetSize(); ui++) {
        NiD3DXEffectTechnique* pkTechnique = m_kTechniques.GetAt(ui);
        NiShaderRequirementInfo* pkReq = pkTechnique ? pkTechnique->GetRequirements() : nullptr;
        if (!pkReq) {
            continue;
        }
        spDesc->AddPixelShaderVersion(pkReq->GetMinPixelShaderVersion());
        spDesc->AddPixelShaderVersion(pkReq->GetMaxPixelShaderVersion());
        spDesc->AddVertexShaderVersion(pkReq->GetMinVertexShaderVersion());
        spDesc->AddVertexShaderVersion(pkReq->GetMaxVertexShaderVersion());
        spDesc->AddUserVersion(pkReq->GetMinUserVersion());
        spDesc->AddUserVersion(pkReq->GetMaxUserVersion());
        spDesc->AddPlatformFlags(pkReq->GetPlatformFlags());
        spDesc->SetBonesPerPartition(pkReq->GetBonesPerPartition());
        spDesc->SetBinormalTangentMethod(pkReq->GetBinormalTangentMethod());
        spDesc->SetSoftwareVPFallback(pkReq->GetSoftwareVPFallback());
        spDesc->SetSoftwareVPRequired(pkReq->GetSoftwareVPRequired());
        spDesc->SetImplementationInfo(ui, pkReq);
    }
    m_spShaderDesc = spDesc;
    return m_spShaderDesc;
}
