// The effect parser's semantics: object parameters (a light or texture effect named by the
// "Object" annotation, its property by the semantic), the automatic object indices, and the
// predefined mappings with the inverse and transpose forms effect authors write.

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiSystem.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/shaders/effect/NiD3DXEffectParser.h"

namespace {

using Parser = NiD3DXEffectParser;

// One object type: its name and the counter that numbers it (0: none, index 0 unless given).
struct ObjectTypeName {
    // NiStricmp compares this with the "Object" annotation, so authors may write it in whatever
    // case they like.
    const char* m_pcName;
    std::uint32_t m_uiType;
    // Handed to NextIndex as the counter number; types that share a number would also share one
    // run of indices.
    std::uint32_t m_uiCounter;
};

// LookUpObjectType searches this in order and the first match ends the search. The two rows with
// counter 0 do not number themselves: without an "ObjectIndex" annotation they get index 0 each
// time.
constexpr ObjectTypeName kObjectTypes[] = {
    {"GeneralLight", Parser::OBJECT_GENERALLIGHT, 1},
    {"PointLight", Parser::OBJECT_POINTLIGHT, 2},
    {"DirectionalLight", Parser::OBJECT_DIRECTIONALLIGHT, 3},
    {"SpotLight", Parser::OBJECT_SPOTLIGHT, 4},
    {"EnvironmentMap", Parser::OBJECT_ENVIRONMENTMAP, 0},
    {"ProjectedShadowMap", Parser::OBJECT_PROJECTEDSHADOWMAP, 5},
    {"ProjectedLightMap", Parser::OBJECT_PROJECTEDLIGHTMAP, 6},
    {"FogMap", Parser::OBJECT_FOGMAP, 0},
};

// One object semantic: its id and, for those an annotation modifies, the annotation, the
// value that modifies it and the modified id.
struct ObjectSemantic {
    const char* m_pcName;
    std::uint32_t m_uiId;
    // Null means the semantic has one form only, and ParseObjectParameter then looks for no
    // annotation.
    const char* m_pcModifier;
    const char* m_pcModifierValue;
    std::uint32_t m_uiModifiedId;
};

// The modified id must be listed, not computed, because its distance from the plain id varies:
// "Diffuse" goes from 6 to 3 with Usage "Undimmed", "Position" from 8 to 9 with Space "Model", and
// "Attenuation" from 15 to 14.
constexpr ObjectSemantic kObjectSemantics[] = {
    {"Dimmer", 1, nullptr, nullptr, 0},
    {"Ambient", 5, "Usage", "Undimmed", 2},
    {"Diffuse", 6, "Usage", "Undimmed", 3},
    {"Specular", 7, "Usage", "Undimmed", 4},
    {"Position", 8, "Space", "Model", 9},
    {"Direction", 10, "Space", "Model", 11},
    {"World", 12, "Space", "Model", 13},
    {"Attenuation", 15, "Attenuation", "Spot", 14},
    {"Projection", 16, "Space", "Model", 17},
    {"ProjectionTranslation", 18, "Space", "Model", 19},
    {"ClippingPlane", 20, "Space", "Model", 21},
    {"TexCoordGen", 22, nullptr, nullptr, 0},
};

// The bone-matrix mappings, whose records keep the element count.
constexpr std::uint32_t kFirstBoneMatrix = 33;
// Both bounds belong to the range, so 33, 34, 35 and 36 are the ids that keep an element count.
constexpr std::uint32_t kLastBoneMatrix = 36;

// EndsWith
//   Whether kText is longer than pcSuffix and ends with it.
bool EndsWith(const std::string& kText, const char* pcSuffix) {
    // The length test is strict, so a name that is nothing but the suffix does not match. That
    // keeps callers from cutting a name down to nothing, and it also stops the subtraction from
    // wrapping for short texts.
    const std::size_t uiLength = std::strlen(pcSuffix);
    return kText.size() > uiLength &&
           kText.compare(kText.size() - uiLength, uiLength, pcSuffix) == 0;
}

// FindMapping
//   The id of the predefined-mapping table for pcName; false for none.
bool FindMapping(const char* pcName, std::uint32_t& uiId) {
    // The index a "_n" suffix gives is not used here.
    std::uint32_t uiExtra = 0;
    return NiD3DUtility::GetPredefinedMapping(pcName, uiId, uiExtra);
}

} // namespace

// Gives the counter's present value and then advances it, so a fresh counter yields 0, 1, 2. A
// number outside the array yields 0 and advances nothing.
std::uint32_t NiD3DXEffectParser::NextIndex(std::uint32_t uiCounter) {
    if (uiCounter >= COUNTER_COUNT) {
        return 0;
    }
    return ms_auiIndexCounters[uiCounter]++;
}

// Numbering otherwise runs on from one parameter to the next for as long as the program parses, so
// call this wherever indices are to start again from 0.
void NiD3DXEffectParser::ResetIndices() {
    for (std::uint32_t& uiCounter : ms_auiIndexCounters) {
        uiCounter = 0;
    }
}

// Writes uiIndex only when a type matches and no index was given. Two "PointLight" parameters
// without an index get 0 and 1; one between them with a given index of 5 keeps 5 and leaves the
// counter alone, so the second still gets 1. A null or unknown name gives OBJECT_NONE and leaves
// uiIndex as it was.
std::uint32_t NiD3DXEffectParser::LookUpObjectType(const char* pcName, std::uint32_t& uiIndex,
                                                   bool bIndexGiven) {
    if (!pcName) {
        return OBJECT_NONE;
    }
    for (const ObjectTypeName& kType : kObjectTypes) {
        if (NiStricmp(pcName, kType.m_pcName) != 0) {
            continue;
        }
        if (!bIndexGiven) {
            uiIndex = kType.m_uiCounter != 0 ? NextIndex(kType.m_uiCounter) : 0;
        }
        return kType.m_uiType;
    }
    return OBJECT_NONE;
}

// The first annotation with the name, ignoring case, decides. If it does not read as a string the
// answer is null, and no later annotation of the same name is tried.
const char* NiD3DXEffectParser::GetAnnotationString(ID3DXBaseEffect* pkEffect,
                                                    D3DXHANDLE hParameter,
                                                    const D3DXPARAMETER_DESC& kDesc,
                                                    const char* pcName) {
    if (!pkEffect || !pcName) {
        return nullptr;
    }
    for (UINT ui = 0; ui < kDesc.Annotations; ui++) {
        const D3DXHANDLE hAnnotation = pkEffect->GetAnnotation(hParameter, ui);
        D3DXPARAMETER_DESC kAnnotation{};
        // The handle is tested first, because the description, and with it the name compared last,
        // can only be read from a valid one.
        if (!hAnnotation || FAILED(pkEffect->GetParameterDesc(hAnnotation, &kAnnotation)) ||
            NiStricmp(kAnnotation.Name, pcName) != 0) {
            continue;
        }
        LPCSTR pcValue = nullptr;
        return SUCCEEDED(pkEffect->GetString(hAnnotation, &pcValue)) ? pcValue : nullptr;
    }
    return nullptr;
}

// Searches as GetAnnotationString does. The caller's iValue is written only together with a true
// result, so a default set beforehand survives a missing or unreadable annotation.
bool NiD3DXEffectParser::GetAnnotationInt(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                                          const D3DXPARAMETER_DESC& kDesc, const char* pcName,
                                          std::int32_t& iValue) {
    if (!pkEffect || !pcName) {
        return false;
    }
    for (UINT ui = 0; ui < kDesc.Annotations; ui++) {
        const D3DXHANDLE hAnnotation = pkEffect->GetAnnotation(hParameter, ui);
        D3DXPARAMETER_DESC kAnnotation{};
        if (!hAnnotation || FAILED(pkEffect->GetParameterDesc(hAnnotation, &kAnnotation)) ||
            NiStricmp(kAnnotation.Name, pcName) != 0) {
            continue;
        }
        INT iRead = 0;
        if (FAILED(pkEffect->GetInt(hAnnotation, &iRead))) {
            return false;
        }
        iValue = iRead;
        return true;
    }
    return false;
}

// Resolves the object type and index first, then the semantic, then checks that the two fit, and
// only then fills the record. Null means the parameter is not a usable object parameter; only a
// semantic that does not suit the object type is also reported.
NiD3DXEffectParameterObjectDesc*
NiD3DXEffectParser::ParseObjectParameter(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                                         const D3DXPARAMETER_DESC& kDesc, const char* pcSemantic) {
    const char* pcObject = GetAnnotationString(pkEffect, hParameter, kDesc, "Object");
    if (!pcObject) {
        return nullptr;
    }
    std::int32_t iGivenIndex = 0;
    const bool bIndexGiven =
        GetAnnotationInt(pkEffect, hParameter, kDesc, "ObjectIndex", iGivenIndex);
    std::uint32_t uiIndex = static_cast<std::uint32_t>(iGivenIndex);
    // The automatic index is drawn once per parameter, not once per object. Two parameters meant
    // for the same light, such as its position and its diffuse colour, therefore need the same
    // "ObjectIndex"; left to the counter they would get 0 and 1.
    const std::uint32_t uiType = LookUpObjectType(pcObject, uiIndex, bIndexGiven);
    if (uiType == OBJECT_NONE || !pcSemantic) {
        return nullptr;
    }

    const ObjectSemantic* pkSemantic = nullptr;
    for (const ObjectSemantic& kSemantic : kObjectSemantics) {
        if (NiStricmp(pcSemantic, kSemantic.m_pcName) == 0) {
            pkSemantic = &kSemantic;
            break;
        }
    }
    if (!pkSemantic) {
        return nullptr;
    }
    // The check uses the plain id, before an annotation can change it, so validity has to be
    // defined for the plain form of the semantic.
    if (!NiD3DUtility::IsObjectSemanticValid(pkSemantic->m_uiId, uiType)) {
        NiShaderFactory::ReportError(1, false,
                                     "NiD3DXEffectParser Error: Semantic specified for "
                                     "incompatible object type on \"%s\" parameter\n",
                                     kDesc.Name ? kDesc.Name : "");
        return nullptr;
    }

    std::uint32_t uiId = pkSemantic->m_uiId;
    // A missing annotation, or one with another value, keeps the plain id. "Direction" stays 10
    // unless Space reads "Model", which makes it 11.
    if (pkSemantic->m_pcModifier) {
        const char* pcValue =
            GetAnnotationString(pkEffect, hParameter, kDesc, pkSemantic->m_pcModifier);
        if (pcValue && NiStricmp(pcValue, pkSemantic->m_pcModifierValue) == 0) {
            uiId = pkSemantic->m_uiModifiedId;
        }
    }

    // The result points into the record GetRecords() holds, so the next object parameter parsed
    // there overwrites it; take what is needed first. Clear removes what the previous parameter
    // left.
    NiD3DXEffectParameterObjectDesc& kRecord = GetRecords().m_kObject;
    kRecord.Clear();
    kRecord.m_pcName = kDesc.Name;
    kRecord.m_uiMapping = uiId;
    kRecord.m_uiObjectType = uiType;
    kRecord.m_uiObjectIndex = uiIndex;
    return &kRecord;
}

// Tries the semantic as written, then rebuilds it in one fixed form: optional "Inv", the
// lower-case base name, optional "Transpose". "WorldIT" becomes "InvworldTranspose", or "Invworld"
// for a column-major matrix. Null means neither spelling is in the table.
NiD3DXEffectParameterPredefinedDesc*
NiD3DXEffectParser::LookUpPredefinedMapping(const char* pcSemantic, bool bColumnMajor,
                                            std::uint32_t uiElements) {
    if (!pcSemantic) {
        return nullptr;
    }
    std::uint32_t uiMapping = 0;
    // A semantic the table holds as written is taken as it stands; bColumnMajor plays a part only
    // in the rebuilt name.
    if (!FindMapping(pcSemantic, uiMapping)) {
        // Take the semantic apart into its inverse and transpose forms.
        bool bInverse = false;
        bool bTranspose = false;
        std::string kName(pcSemantic);
        for (char& cChar : kName) {
            // The suffix tests below compare lower-case text exactly. The cast to unsigned char is
            // needed because tolower is undefined for negative values other than EOF.
            cChar = static_cast<char>(std::tolower(static_cast<unsigned char>(cChar)));
        }
        // The transpose ending comes off before the inverse is looked for, because it stands last:
        // "WorldInverseTranspose" loses "transpose", then "inverse", and leaves "world". "it"
        // names both forms at once.
        if (EndsWith(kName, "it")) {
            bInverse = true;
            bTranspose = true;
            kName.resize(kName.size() - 2);
        } else if (EndsWith(kName, "trans")) {
            bTranspose = true;
            kName.resize(kName.size() - 5);
        } else if (EndsWith(kName, "transpose")) {
            bTranspose = true;
            kName.resize(kName.size() - 9);
        }
        // The prefix is tried before the endings, and only one inverse mark is removed. The size
        // test keeps a bare "inv" from becoming an empty name.
        if (kName.size() > 3 && kName.compare(0, 3, "inv") == 0) {
            bInverse = true;
            kName.erase(0, 3);
        } else if (EndsWith(kName, "i")) {
            bInverse = true;
            kName.resize(kName.size() - 1);
        } else if (EndsWith(kName, "inverse")) {
            bInverse = true;
            kName.resize(kName.size() - 7);
        }
        // A column-major matrix holds the transpose of what its name says.
        if (bColumnMajor) {
            // Flipping, not setting, lets two transposes cancel: a column-major "WorldTranspose"
            // is looked up as plain "world".
            bTranspose = !bTranspose;
        }
        const std::string kFormed =
            std::string(bInverse ? "Inv" : "") + kName + (bTranspose ? "Transpose" : "");
        if (!FindMapping(kFormed.c_str(), uiMapping)) {
            return nullptr;
        }
    }

    NiD3DXEffectParameterPredefinedDesc& kRecord = GetRecords().m_kPredefined;
    kRecord.Clear();
    // Keeps the author's own spelling, not the rebuilt name.
    kRecord.m_pcPredefined = pcSemantic;
    kRecord.m_uiMapping = uiMapping;
    // A bone mapping such as 34 declared with 30 elements stores 30; a mapping outside the range
    // stores 1 whatever uiElements says.
    kRecord.m_uiArrayCount =
        uiMapping >= kFirstBoneMatrix && uiMapping <= kLastBoneMatrix ? uiElements : 1;
    return &kRecord;
}
