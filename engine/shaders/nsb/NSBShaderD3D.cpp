// The stored shader's side that meets the device: the capabilities it is compared with, the
// choice of an implementation, and the render-time binary shader made from it.

#include "engine/shaders/nsb/NSBShader.h"

#include <algorithm>
#include <vector>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderFactory.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/shaders/nsb/NiBinaryShader.h"

namespace {

// The versions an implementation without that requirement counts as.
constexpr std::uint32_t DEFAULT_PS_VERSION = 0xFFFF0000;
constexpr std::uint32_t DEFAULT_VS_VERSION = 0xFFFE0000;
constexpr std::uint32_t DEFAULT_USER_VERSION = 0xFFFE0000;
// The platform the renderer reports.
constexpr std::uint32_t RENDERER_PLATFORM = NSBRequirements::PLATFORM_DX9;

// The requirements of an implementation with the defaults in place of 0.
struct Demands {
    std::uint32_t m_uiPS = DEFAULT_PS_VERSION;
    std::uint32_t m_uiVS = DEFAULT_VS_VERSION;
    std::uint32_t m_uiUser = DEFAULT_USER_VERSION;
    std::uint32_t m_uiPlatformFlags = 0;
    bool m_bSoftwareVPRequired = false;
    bool m_bSoftwareVPFallback = false;
};

// DemandsOf
//   What the implementation's requirements ask; none asks nothing.
Demands DemandsOf(const NSBImplementation& kImplementation) {
    Demands kDemands;
    const NSBRequirements* pkRequirements = kImplementation.PeekRequirements();
    if (!pkRequirements) {
        return kDemands;
    }
    if (pkRequirements->GetPSVersion() != 0) {
        kDemands.m_uiPS = pkRequirements->GetPSVersion();
    }
    if (pkRequirements->GetVSVersion() != 0) {
        kDemands.m_uiVS = pkRequirements->GetVSVersion();
    }
    if (pkRequirements->GetUserVersion() != 0) {
        kDemands.m_uiUser = pkRequirements->GetUserVersion();
    }
    kDemands.m_uiPlatformFlags = pkRequirements->GetPlatformFlags();
    kDemands.m_bSoftwareVPRequired = pkRequirements->GetSoftwareVPRequired();
    kDemands.m_bSoftwareVPFallback = pkRequirements->GetSoftwareVPFallback();
    return kDemands;
}

// FitsCurrentVersions
//   Whether a usable implementation also fits the device's current versions: pixel and user
//   versions within minimum and current, the vertex version not below the minimum and not
//   above the current unless it runs on software vertex processing.
bool FitsCurrentVersions(const NSBImplementation& kImplementation,
                         const NSBShader::HardwareCaps& kCaps) {
    const Demands kDemands = DemandsOf(kImplementation);
    return kDemands.m_uiPS <= kCaps.m_uiCurrPSVersion &&
           kDemands.m_uiPS >= kCaps.m_uiMinPSVersion && kDemands.m_uiVS >= kCaps.m_uiMinVSVersion &&
           kDemands.m_uiUser <= kCaps.m_uiCurrUserVersion &&
           kDemands.m_uiUser >= kCaps.m_uiMinUserVersion &&
           (kDemands.m_uiVS <= kCaps.m_uiCurrVSVersion ||
            (kCaps.m_bSWVertexProcessing && kImplementation.GetSoftwareVertexProcessing()));
}

// NameOf
//   The text, or empty for none.
const char* NameOf(const char* pcText) {
    return pcText ? pcText : "";
}

// ForEachGlobalStage
//   Calls fnVisit (stage) for every stage of the implementation's passes, in index order,
//   whose texture transform comes from a global constant.
template <class TVISIT>
void ForEachGlobalStage(NSBImplementation& kImplementation, TVISIT&& fnVisit) {
    for (std::uint32_t uiPass = 0; uiPass < kImplementation.GetPassCount(); uiPass++) {
        NSBPass* pkPass = kImplementation.GetPass(uiPass, false);
        if (!pkPass) {
            continue;
        }
        for (std::uint32_t uiStage = 0; uiStage < pkPass->GetStageCount(); uiStage++) {
            NSBTextureStage* pkStage = pkPass->GetStage(uiStage, false);
            if (pkStage && pkStage->IsGlobalTransform()) {
                fnVisit(*pkStage);
            }
        }
    }
}

// AttachUserDefinedData
//   The stored shader's and the implementation's sets, and each pass's set at its pass index.
void AttachUserDefinedData(const NSBShader& kStored, NSBImplementation& kImplementation,
                           NiBinaryShader& kShader) {
    kShader.SetShaderUserDefinedDataSet(kStored.GetUserDefinedDataSet());
    kShader.SetImplementationUserDefinedDataSet(kImplementation.GetUserDefinedDataSet());
    for (std::uint32_t ui = 0; ui < kImplementation.GetPassCount(); ui++) {
        if (const NSBPass* pkPass = kImplementation.GetPass(ui, false)) {
            kShader.SetPassUserDefinedDataSet(ui, pkPass->GetUserDefinedDataSet());
        }
    }
}

// SetDeclaration
//   The declaration of the implementation's packing definition (none when it names none);
//   false, after the trace, when the definition is missing or does not convert.
bool SetDeclaration(NSBShader& kStored, const NSBImplementation& kImplementation,
                    NiDX9Renderer* pkRenderer, NiBinaryShader& kShader) {
    const char* pcPackingDef = kImplementation.GetPackingDef();
    if (!pcPackingDef) {
        kShader.SetShaderDecl(nullptr);
        return true;
    }
    const NSBPackingDef* pkPackingDef = kStored.GetPackingDef(pcPackingDef, false);
    if (!pkPackingDef) {
        NiD3DUtility::Log("NSBShader::GetD3DShader - %s - Failed to find packing definition for "
                          "implementation.\n",
                          NameOf(kStored.GetName()));
        return false;
    }
    NiD3DShaderDeclarationPtr spDecl = pkPackingDef->GetShaderDeclaration(pkRenderer);
    if (!spDecl) {
        NiD3DUtility::Log("NSBShader::GetD3DShader - %s - Failed to convert packing definition "
                          "to NiD3DShaderDeclaration.\n",
                          NameOf(kStored.GetName()));
        return false;
    }
    kShader.SetShaderDecl(spDecl);
    return true;
}

} // namespace

NSBShader::HardwareCaps NSBShader::GetHardwareCaps(NiDX9Renderer* pkRenderer) {
    HardwareCaps kCaps;
    if (!pkRenderer) {
        return kCaps;
    }
    kCaps.m_uiMaxPSVersion = pkRenderer->GetPixelShaderVersion();
    kCaps.m_uiMinPSVersion = DEFAULT_PS_VERSION;
    kCaps.m_uiCurrPSVersion = pkRenderer->GetPixelShaderVersion();
    kCaps.m_uiMaxVSVersion = pkRenderer->GetVertexShaderVersion();
    kCaps.m_uiMinVSVersion = DEFAULT_VS_VERSION;
    kCaps.m_uiCurrVSVersion = pkRenderer->GetVertexShaderVersion();
    kCaps.m_uiMaxUserVersion = DEFAULT_USER_VERSION;
    kCaps.m_uiMinUserVersion = DEFAULT_USER_VERSION;
    kCaps.m_uiCurrUserVersion = DEFAULT_USER_VERSION;
    kCaps.m_uiPlatformFlags = RENDERER_PLATFORM;
    // Software processing is there unless the device was made for hardware processing alone.
    kCaps.m_bSWVertexProcessing =
        pkRenderer->GetSWVertexProcessing() || pkRenderer->GetMixedVertexProcessing();
    if (kCaps.m_uiCurrPSVersion > kCaps.m_uiMaxPSVersion) {
        kCaps.m_uiCurrPSVersion = kCaps.m_uiMaxPSVersion;
    }
    if (kCaps.m_uiCurrVSVersion > kCaps.m_uiMaxVSVersion) {
        kCaps.m_uiCurrVSVersion = kCaps.m_uiMaxVSVersion;
    }
    if (kCaps.m_uiCurrUserVersion > kCaps.m_uiMaxUserVersion) {
        kCaps.m_uiCurrUserVersion = kCaps.m_uiMaxUserVersion;
    }
    return kCaps;
}

// IsImplementationValid
//   Platform, the maximum pixel version, software or hardware vertex processing, then the
//   minimums and the user range; 2 for the exact current versions.
std::uint32_t NSBShader::IsImplementationValid(NSBImplementation* pkImplementation,
                                               const HardwareCaps& kCaps) {
    if (!pkImplementation) {
        return 0;
    }
    const Demands kDemands = DemandsOf(*pkImplementation);
    if (kDemands.m_uiPlatformFlags != 0 &&
        (kDemands.m_uiPlatformFlags & kCaps.m_uiPlatformFlags) == 0) {
        return 0;
    }
    if (kDemands.m_uiPS > kCaps.m_uiMaxPSVersion) {
        return 0;
    }
    if (kDemands.m_bSoftwareVPRequired) {
        if (!kCaps.m_bSWVertexProcessing) {
            return 0;
        }
        pkImplementation->SetSoftwareVertexProcessing(true);
    } else if (kDemands.m_uiVS > kCaps.m_uiMaxVSVersion) {
        if (!kDemands.m_bSoftwareVPFallback || !kCaps.m_bSWVertexProcessing) {
            return 0;
        }
        pkImplementation->SetSoftwareVertexProcessing(true);
    }
    if (kDemands.m_uiPS < kCaps.m_uiMinPSVersion || kDemands.m_uiVS < kCaps.m_uiMinVSVersion ||
        kDemands.m_uiUser > kCaps.m_uiMaxUserVersion ||
        kDemands.m_uiUser < kCaps.m_uiMinUserVersion) {
        return 0;
    }
    const bool bExact = kDemands.m_uiPS == kCaps.m_uiCurrPSVersion &&
                        kDemands.m_uiVS == kCaps.m_uiCurrVSVersion &&
                        kDemands.m_uiUser == kCaps.m_uiCurrUserVersion;
    return bExact ? 2 : 1;
}

NSBImplementation* NSBShader::ChooseImplementation(NiDX9Renderer* pkRenderer) {
    return ChooseImplementation(GetHardwareCaps(pkRenderer));
}

// ChooseImplementation
//   Every implementation is tested first (the test marks those that need software vertex
//   processing); an exact match has no preference: the first usable one in index order that
//   fits the current versions.
NSBImplementation* NSBShader::ChooseImplementation(const HardwareCaps& kCaps) {
    std::vector<NSBImplementation*> kUsable;
    for (std::uint32_t ui = 0; ui < GetImplementationCount(); ui++) {
        NSBImplementation* pkImplementation = GetImplementationByIndex(ui);
        if (pkImplementation && IsImplementationValid(pkImplementation, kCaps) != 0 &&
            std::find(kUsable.begin(), kUsable.end(), pkImplementation) == kUsable.end()) {
            kUsable.push_back(pkImplementation);
        }
    }
    for (NSBImplementation* pkImplementation : kUsable) {
        if (FitsCurrentVersions(*pkImplementation, kCaps)) {
            return pkImplementation;
        }
    }
    NiShaderFactory::ReportError(1, false, "* ERROR: Unable to find usable implementation for %s\n",
                                 NameOf(GetName()));
    return nullptr;
}

NiBinaryShader* NSBShader::DefaultCreateNiBinaryShader(const char* pcClassName) {
    if (pcClassName && pcClassName[0] != '\0') {
        NiD3DUtility::Log("NSBShader::DefaultCreateNiBinaryShader called for class name %s\n"
                          "   Did you intend to have a callback set for this???\n",
                          pcClassName);
    }
    return nullptr;
}

bool NSBShader::RegisterGlobalTextureStageVariables(NiDX9Renderer*,
                                                    NSBImplementation* pkImplementation) {
    if (!pkImplementation) {
        return true;
    }
    bool bAllFound = true;
    ForEachGlobalStage(*pkImplementation, [this, &bAllFound](const NSBTextureStage& kStage) {
        const NSBAttributeDesc* pkAttribute =
            m_kGlobalAttribTable.GetAttributeByName(kStage.GetGlobalName());
        if (!pkAttribute) {
            bAllFound = false;
            return;
        }
        // An attribute that holds no 4 x 4 matrix registers the identity.
        float afMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        pkAttribute->GetValue_Matrix4(afMatrix, sizeof(afMatrix));
        NiD3DShaderFactory::RegisterGlobalConstant(pkAttribute->GetName(), pkAttribute->GetType(),
                                                   sizeof(afMatrix), afMatrix);
    });
    return bAllFound;
}

bool NSBShader::ReleaseGlobalTextureStageVariables(NiDX9Renderer*,
                                                   NSBImplementation* pkImplementation) {
    if (!pkImplementation) {
        return true;
    }
    bool bAllFound = true;
    ForEachGlobalStage(*pkImplementation, [this, &bAllFound](const NSBTextureStage& kStage) {
        const NSBAttributeDesc* pkAttribute =
            m_kGlobalAttribTable.GetAttributeByName(kStage.GetGlobalName());
        if (!pkAttribute) {
            bAllFound = false;
            return;
        }
        NiD3DShaderFactory::ReleaseGlobalConstant(pkAttribute->GetName());
    });
    return bAllFound;
}

// GetD3DShader
//   The requested implementation when it is usable, else the choice; the new shader keeps
//   this shader alive, whose constant maps own data the renderer's maps borrow.
NiBinaryShader* NSBShader::GetD3DShader(NiDX9Renderer* pkRenderer, std::uint32_t uiImplementation) {
    const HardwareCaps kCaps = GetHardwareCaps(pkRenderer);
    NSBImplementation* pkImplementation = nullptr;
    if (uiImplementation != ANY_IMPLEMENTATION && uiImplementation < GetImplementationCount()) {
        NSBImplementation* pkRequested = GetImplementationByIndex(uiImplementation);
        if (IsImplementationValid(pkRequested, kCaps) != 0) {
            pkImplementation = pkRequested;
        } else {
            NiD3DUtility::Log("NSBShader::GetD3DShader - %s - Requested implementation (%d) "
                              "invalid on operating hardware.\n",
                              NameOf(GetName()), static_cast<int>(uiImplementation));
        }
    }
    if (!pkImplementation) {
        pkImplementation = ChooseImplementation(kCaps);
        if (!pkImplementation) {
            NiD3DUtility::Log("NSBShader::GetD3DShader - %s - Unable to find valid "
                              "implementation for hardware.\n",
                              NameOf(GetName()));
            return nullptr;
        }
    }

    // The new shader is handed out unheld, as every library hands its shaders to the factory;
    // nothing below takes a reference to it, so a failed set-up deletes it directly.
    NiBinaryShader* pkShader = ms_pfnCreateNiBinaryShader
                                   ? ms_pfnCreateNiBinaryShader(pkImplementation->GetClassName())
                                   : nullptr;
    if (!pkShader) {
        pkShader = new NiBinaryShader;
    }
    NiBinaryShader& kShader = *pkShader;
    kShader.SetRenderer(pkRenderer);
    kShader.SetName(GetName());
    kShader.SetImplementation(uiImplementation);
    kShader.SetNSBShader(this);
    AttachUserDefinedData(*this, *pkImplementation, kShader);

    if (!RegisterGlobalTextureStageVariables(pkRenderer, pkImplementation)) {
        NiD3DUtility::Log("NSBShader::GetD3DShader - %s - Failed to register global texture "
                          "stage variables.\n",
                          NameOf(GetName()));
    }
    if (!pkImplementation->SetupNiBinaryShader(kShader, GetShaderDesc())) {
        NiD3DUtility::Log("NSBShader::GetD3DShader - %s - Failed to setup the binary shader.\n",
                          NameOf(GetName()));
        ReleaseGlobalTextureStageVariables(pkRenderer, pkImplementation);
        delete pkShader;
        return nullptr;
    }
    if (!SetDeclaration(*this, *pkImplementation, pkRenderer, kShader)) {
        ReleaseGlobalTextureStageVariables(pkRenderer, pkImplementation);
        delete pkShader;
        return nullptr;
    }
    if (!ReleaseGlobalTextureStageVariables(pkRenderer, pkImplementation)) {
        NiD3DUtility::Log("NSBShader::GetD3DShader - %s - Failed to release global texture "
                          "stage variables.\n",
                          NameOf(GetName()));
    }
    return pkShader;
}
