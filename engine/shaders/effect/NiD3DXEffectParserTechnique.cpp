// The effect parser's technique record: the technique's annotations and the shader versions of
// its passes, and whether a technique reads a parameter.

#include <cstring>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiSystem.h"
#include "engine/shaders/effect/NiD3DXEffectParser.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3dx9/D3DX9Shader.h"

namespace {

using TechniqueDesc = NiD3DXEffectTechniqueDesc;

// Is
//   Whether pcText equals pcName, ignoring case (false for null).
bool Is(const char* pcText, const char* pcName) {
    // The null test comes first because annotation names and an NBT method that was never read
    // both arrive here as null.
    return pcText && NiStricmp(pcText, pcName) == 0;
}

// ReadString / ReadInt / ReadBool
//   An annotation's value into the field; the field is left alone when it does not read so.
void ReadString(ID3DXBaseEffect* pkEffect, D3DXHANDLE hAnnotation, const char*& pcValue) {
    // Reading into a local keeps the field's earlier value intact if GetString fails.
    LPCSTR pcRead = nullptr;
    if (SUCCEEDED(pkEffect->GetString(hAnnotation, &pcRead))) {
        pcValue = pcRead;
    }
}

void ReadInt(ID3DXBaseEffect* pkEffect, D3DXHANDLE hAnnotation, std::int32_t& iValue) {
    INT iRead = 0;
    if (SUCCEEDED(pkEffect->GetInt(hAnnotation, &iRead))) {
        iValue = iRead;
    }
}

void ReadUnsigned(ID3DXBaseEffect* pkEffect, D3DXHANDLE hAnnotation, std::uint32_t& uiValue) {
    // The present value makes the round trip through the signed type, so a failed read puts back
    // the same bits.
    std::int32_t iValue = static_cast<std::int32_t>(uiValue);
    ReadInt(pkEffect, hAnnotation, iValue);
    uiValue = static_cast<std::uint32_t>(iValue);
}

void ReadBool(ID3DXBaseEffect* pkEffect, D3DXHANDLE hAnnotation, bool& bValue) {
    BOOL bRead = FALSE;
    if (SUCCEEDED(pkEffect->GetBool(hAnnotation, &bRead))) {
        // BOOL is an integer in which any nonzero value counts as true, hence the comparison with
        // FALSE.
        bValue = bRead != FALSE;
    }
}

// ShaderVersion
//   The version token of a pass's function; 0 for none.
std::uint32_t ShaderVersion(const DWORD* pFunction) {
    // The null test matters for passes that have no vertex or no pixel shader; the 0 they give
    // ranks below every real version token.
    return pFunction ? static_cast<std::uint32_t>(D3DXGetShaderVersion(pFunction)) : 0;
}

} // namespace

// Lets callers walk the techniques by index: an index for which the effect has no technique gives
// a null handle, and so a null result.
NiD3DXEffectTechniqueDesc* NiD3DXEffectParser::GetTechniqueDesc(ID3DXBaseEffect* pkEffect,
                                                                std::uint32_t uiIndex) {
    if (!pkEffect) {
        return nullptr;
    }
    const D3DXHANDLE hTechnique = pkEffect->GetTechnique(uiIndex);
    return hTechnique ? ParseTechnique(pkEffect, hTechnique) : nullptr;
}

// Collects a technique's name, annotations and highest shader versions in the record GetRecords()
// holds. The next technique parsed there overwrites it, so copy what must last. A technique
// without a name is refused.
NiD3DXEffectTechniqueDesc* NiD3DXEffectParser::ParseTechnique(ID3DXBaseEffect* pkEffect,
                                                              D3DXHANDLE hTechnique) {
    D3DXTECHNIQUE_DESC kDesc{};
    if (!pkEffect || !hTechnique || FAILED(pkEffect->GetTechniqueDesc(hTechnique, &kDesc)) ||
        !kDesc.Name || kDesc.Name[0] == '\0') {
        return nullptr;
    }
    TechniqueDesc& kRecord = GetRecords().m_kTechnique;
    kRecord.Clear();
    // Set before the annotations are parsed, because the warning about a deprecated value prints
    // this name.
    kRecord.m_pcName = kDesc.Name;
    if (kDesc.Annotations > 0) {
        ParseTechniqueAnnotations(pkEffect, hTechnique, kDesc.Annotations, kRecord);
    }
    for (UINT ui = 0; ui < kDesc.Passes; ui++) {
        const D3DXHANDLE hPass = pkEffect->GetPass(hTechnique, ui);
        D3DXPASS_DESC kPass{};
        if (!hPass || FAILED(pkEffect->GetPassDesc(hPass, &kPass))) {
            // A pass that cannot be described is left out of the versions, but does not make the
            // technique fail.
            continue;
        }
        // The record ends up with the highest version among the passes, which is what the device
        // must support to draw them all. Tokens of one shader kind share their upper half, so a
        // plain comparison orders them: 0xFFFE0200 for vs_2_0 is below 0xFFFE0300 for vs_3_0.
        // Vertex and pixel tokens differ in that half and must be kept apart.
        const std::uint32_t uiVertex = ShaderVersion(kPass.pVertexShaderFunction);
        const std::uint32_t uiPixel = ShaderVersion(kPass.pPixelShaderFunction);
        if (uiVertex > kRecord.m_uiVSVersion) {
            kRecord.m_uiVSVersion = uiVertex;
        }
        if (uiPixel > kRecord.m_uiPSVersion) {
            kRecord.m_uiPSVersion = uiPixel;
        }
    }
    return &kRecord;
}

// Matches names ignoring case and passes over unknown ones. When two annotations set the same
// field, the later one that reads properly wins. pkEffect must not be null, and the record must
// already be cleared and named.
void NiD3DXEffectParser::ParseTechniqueAnnotations(ID3DXBaseEffect* pkEffect, D3DXHANDLE hTechnique,
                                                   std::uint32_t uiAnnotations,
                                                   NiD3DXEffectTechniqueDesc& kRecord) {
    // Only the text is gathered in the loop and it is translated afterwards, so the last readable
    // value counts and the warning comes at most once.
    const char* pcNBTMethod = nullptr;
    for (std::uint32_t ui = 0; ui < uiAnnotations; ui++) {
        const D3DXHANDLE hAnnotation = pkEffect->GetAnnotation(hTechnique, ui);
        D3DXPARAMETER_DESC kAnnotation{};
        if (!hAnnotation || FAILED(pkEffect->GetParameterDesc(hAnnotation, &kAnnotation))) {
            continue;
        }
        const char* pcName = kAnnotation.Name;
        // The three names fill one field, so a technique carrying several of them keeps the last
        // that reads.
        if (Is(pcName, "desc") || Is(pcName, "description") || Is(pcName, "uihelp")) {
            ReadString(pkEffect, hAnnotation, kRecord.m_pcDesc);
        } else if (Is(pcName, "shadername")) {
            ReadString(pkEffect, hAnnotation, kRecord.m_pcShaderName);
        } else if (Is(pcName, "implementation")) {
            ReadInt(pkEffect, hAnnotation, kRecord.m_iImplementation);
        } else if (Is(pcName, "userversion")) {
            ReadUnsigned(pkEffect, hAnnotation, kRecord.m_uiUserVersion);
        } else if (Is(pcName, "bonesperpartition")) {
            ReadUnsigned(pkEffect, hAnnotation, kRecord.m_uiBonesPerPartition);
        } else if (Is(pcName, "nbtmethod")) {
            ReadString(pkEffect, hAnnotation, pcNBTMethod);
        } else if (Is(pcName, "usesnirenderstate")) {
            ReadBool(pkEffect, hAnnotation, kRecord.m_bUsesNiRenderState);
        } else if (Is(pcName, "usesnilightstate")) {
            ReadBool(pkEffect, hAnnotation, kRecord.m_bUsesNiLightState);
        } else if (Is(pcName, "softwarevprequired")) {
            ReadBool(pkEffect, hAnnotation, kRecord.m_bSoftwareVPRequired);
        } else if (Is(pcName, "softwarevpfallback")) {
            ReadBool(pkEffect, hAnnotation, kRecord.m_bSoftwareVPFallback);
        }
    }

    if (Is(pcNBTMethod, "RUD")) {
        kRecord.m_uiNBTMethod = TechniqueDesc::NBT_METHOD_RUD;
    } else if (Is(pcNBTMethod, "MAX")) {
        // The old value still works and is stored exactly as "RUD" is; the second argument here
        // differs from the false passed for errors.
        kRecord.m_uiNBTMethod = TechniqueDesc::NBT_METHOD_RUD;
        NiShaderFactory::ReportError(1, true,
                                     "NiD3DXEffectParser Warning: deprecated \"MAX\" value "
                                     "assigned to the \"NBTMethod\" annotation specified on "
                                     "\"%s\" technique",
                                     kRecord.m_pcName);
    } else if (Is(pcNBTMethod, "ATI")) {
        kRecord.m_uiNBTMethod = TechniqueDesc::NBT_METHOD_ATI;
    } else {
        // Reached for an unknown value and also when the annotation is missing, since Is answers
        // false for null. A technique without annotations never comes here and keeps what Clear
        // set.
        kRecord.m_uiNBTMethod = TechniqueDesc::NBT_METHOD_NONE;
    }
}

// Answers true whenever the question cannot be put to the effect, so a caller that drops unused
// parameters does not drop one by mistake.
bool NiD3DXEffectParser::IsParameterUsed(ID3DXBaseEffect* pkEffect, const char* pcParameter,
                                         const char* pcTechnique) {
    if (!pkEffect) {
        return true;
    }
    d3d9::ComRef<ID3DXEffect> spEffect;
    // IsParameterUsed belongs to ID3DXEffect and not to the base interface, so the wider interface
    // has to be asked for.
    if (FAILED(
            pkEffect->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(spEffect.Out()))) ||
        !spEffect) {
        return true;
    }
    // The null parent limits the search to top-level parameters.
    const D3DXHANDLE hParameter = spEffect->GetParameterByName(nullptr, pcParameter);
    const D3DXHANDLE hTechnique = spEffect->GetTechniqueByName(pcTechnique);
    return spEffect->IsParameterUsed(hParameter, hTechnique) != FALSE;
}
