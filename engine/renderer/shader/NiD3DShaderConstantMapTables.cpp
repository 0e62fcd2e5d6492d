// The name tables of the constant maps, shared with the shader-file readers: the engine values
// of defined entries and the light and effect values of object entries, with their types and
// register counts, and the texture-transform matrix.

#include <cctype>
#include <cstring>

#include "engine/core/texture/NiTextureTransform.h"
#include "engine/renderer/shader/NiD3DShaderConstantMap.h"
#include "platform/d3dx9/D3DX9Math.h"

namespace {

using Map = NiD3DShaderConstantMap;

// One name of the defined-constant table.
struct DefinedName {
    // Matched over its full length and without regard to case. The lookups scan the table from the
    // top and stop at the first match, so a second entry with the same spelling could never be
    // reached.
    const char* m_pcName;
    // Lookups go from name to id only, which is why two spellings such as Proj and Projection can
    // share id 1.
    std::uint32_t m_uiId;
};

// The defined constants: 108 names for the ids 0 to 87 (several ids have two).
constexpr DefinedName kDefinedNames[] = {
    {"Invalid", 0},
    {"Proj", 1},
    {"Projection", 1},
    {"InvProj", 2},
    {"InvProjection", 2},
    {"View", 3},
    {"InvView", 4},
    {"World", 5},
    {"InvWorld", 6},
    {"WorldView", 7},
    {"InvWorldView", 8},
    {"ViewProj", 9},
    {"ViewProjection", 9},
    {"InvViewProj", 10},
    {"InvViewProjection", 10},
    {"WorldViewProj", 11},
    {"WorldViewProjection", 11},
    {"InvWorldViewProj", 12},
    {"InvWorldViewProjection", 12},
    {"ProjTranspose", 13},
    {"ProjectionTranspose", 13},
    {"InvProjTranspose", 14},
    {"InvProjectionTranspose", 14},
    {"ViewTranspose", 15},
    {"InvViewTranspose", 16},
    {"WorldTranspose", 17},
    {"InvWorldTranspose", 18},
    {"WorldViewTranspose", 19},
    {"InvWorldViewTranspose", 20},
    {"ViewProjTranspose", 21},
    {"ViewProjectionTranspose", 21},
    {"InvViewProjTranspose", 22},
    {"InvViewProjectionTranspose", 22},
    {"WorldViewProjTranspose", 23},
    {"WorldViewProjectionTranspose", 23},
    {"InvWorldViewProjTranspose", 24},
    {"InvWorldViewProjectionTranspose", 24},
    {"SkinWorldView", 25},
    {"InvSkinWorldView", 26},
    {"SkinWorldViewTranspose", 27},
    {"InvSkinWorldViewTranspose", 28},
    {"SkinWorldViewProj", 29},
    {"SkinWorldViewProjection", 29},
    {"InvSkinWorldViewProj", 30},
    {"InvSkinWorldViewProjection", 30},
    {"SkinWorldViewProjTranspose", 31},
    {"SkinWorldViewProjectionTranspose", 31},
    {"InvSkinWorldViewProjTranspose", 32},
    {"InvSkinWorldViewProjectionTranspose", 32},
    {"BoneMatrix3", 33},
    {"BoneMatrix4", 34},
    {"SkinBoneMatrix3", 35},
    {"SkinBoneMatrix4", 36},
    {"TexTransformBase", 37},
    {"InvTexTransformBase", 38},
    {"TexTransformBaseTranspose", 39},
    {"InvTexTransformBaseTranspose", 40},
    {"TexTransformDark", 41},
    {"InvTexTransformDark", 42},
    {"TexTransformDarkTranspose", 43},
    {"InvTexTransformDarkTranspose", 44},
    {"TexTransformDetail", 45},
    {"InvTexTransformDetail", 46},
    {"TexTransformDetailTranspose", 47},
    {"InvTexTransformDetailTranspose", 48},
    {"TexTransformGloss", 49},
    {"InvTexTransformGloss", 50},
    {"TexTransformGlossTranspose", 51},
    {"InvTexTransformGlossTranspose", 52},
    {"TexTransformGlow", 53},
    {"InvTexTransformGlow", 54},
    {"TexTransformGlowTranspose", 55},
    {"InvTexTransformGlowTranspose", 56},
    {"TexTransformBump", 57},
    {"InvTexTransformBump", 58},
    {"TexTransformBumpTranspose", 59},
    {"InvTexTransformBumpTranspose", 60},
    {"TexTransformDecal", 61},
    {"InvTexTransformDecal", 62},
    {"TexTransformDecalTranspose", 63},
    {"InvTexTransformDecalTranspose", 64},
    {"TexTransformShader", 65},
    {"InvTexTransformShader", 66},
    {"TexTransformShaderTranspose", 67},
    {"InvTexTransformShaderTranspose", 68},
    {"LightPosWS", 69},
    {"LightDirWS", 70},
    {"LightPosOS", 71},
    {"LightDirOS", 72},
    {"MaterialDiffuse", 73},
    {"Diffuse", 73},
    {"MaterialAmbient", 74},
    {"Ambient", 74},
    {"MaterialSpecular", 75},
    {"Specular", 75},
    {"MaterialEmissive", 76},
    {"MaterialPower", 77},
    {"SpecularPower", 77},
    {"EyePos", 78},
    {"EyeDir", 79},
    {"TaylorSin", 80},
    {"TaylorCos", 81},
    {"time", 82},
    {"sin_time", 83},
    {"cos_time", 84},
    {"tan_time", 85},
    {"time_sin_cos_tan", 86},
    {"AmbientLight", 87},
};
// Pins the table's size, so adding or removing a name fails to compile until this number is
// changed with it.
static_assert(sizeof(kDefinedNames) / sizeof(kDefinedNames[0]) == 108);

// One constant of the object table: its name, registers, floats and data type.
struct ObjectConstant {
    const char* m_pcName;
    // Whole shader registers of four floats each; a lone float still takes one.
    std::uint32_t m_uiRegisters;
    // Floats that carry the value: 1 of the register's 4 for Dimmer, 16 across 4 registers for
    // WorldTransform.
    std::uint32_t m_uiFloats;
    std::uint32_t m_uiType;
};

constexpr std::uint32_t kFloat = NiD3DShaderConstantMapEntry::ATTRIB_TYPE_FLOAT;
constexpr std::uint32_t kPoint4 = NiD3DShaderConstantMapEntry::ATTRIB_TYPE_POINT4;
constexpr std::uint32_t kMatrix3 = NiD3DShaderConstantMapEntry::ATTRIB_TYPE_MATRIX3;
constexpr std::uint32_t kMatrix4 = NiD3DShaderConstantMapEntry::ATTRIB_TYPE_MATRIX4;

// The object constants by id (1 to 22; slot 0 unused).
constexpr ObjectConstant kObjectConstants[Map::OBJECT_ID_COUNT] = {
    {nullptr, 0, 0, 0},
    {"Dimmer", 1, 1, kFloat},
    {"UndimmedAmbient", 1, 4, kPoint4},
    {"UndimmedDiffuse", 1, 4, kPoint4},
    {"UndimmedSpecular", 1, 4, kPoint4},
    {"Ambient", 1, 4, kPoint4},
    {"Diffuse", 1, 4, kPoint4},
    {"Specular", 1, 4, kPoint4},
    {"WorldPosition", 1, 4, kPoint4},
    {"ModelPosition", 1, 4, kPoint4},
    {"WorldDirection", 1, 4, kPoint4},
    {"ModelDirection", 1, 4, kPoint4},
    {"WorldTransform", 4, 16, kMatrix4},
    {"ModelTransform", 4, 16, kMatrix4},
    {"SpotAttenuation", 1, 4, kPoint4},
    {"Attenuation", 1, 4, kPoint4},
    {"WorldProjectionMatrix", 3, 12, kMatrix3},
    {"ModelProjectionMatrix", 3, 12, kMatrix3},
    {"WorldProjectionTranslation", 1, 4, kPoint4},
    {"ModelProjectionTranslation", 1, 4, kPoint4},
    {"WorldClippingPlane", 1, 4, kPoint4},
    {"ModelClippingPlane", 1, 4, kPoint4},
    {"TexCoordGen", 1, 1, kFloat},
};

// EqualCaseBlind
//   Whether the first uiLength characters of pcText are pcName, ignoring case, and pcName
//   has exactly that length.
bool EqualCaseBlind(const char* pcText, std::size_t uiLength, const char* pcName) {
    // Comparing lengths first keeps the loop inside pcName and stops prefixes from matching:
    // "Proj" with length 4 does not match "Projection" with length 10. pcText needs no terminator
    // at uiLength, so callers can pass the front part of a longer text.
    if (std::strlen(pcName) != uiLength) {
        return false;
    }
    for (std::size_t ui = 0; ui < uiLength; ui++) {
        // The casts matter because tolower is undefined for negative values, which a plain char
        // can hold for non-ASCII text.
        if (std::tolower(static_cast<unsigned char>(pcText[ui])) !=
            std::tolower(static_cast<unsigned char>(pcName[ui]))) {
            return false;
        }
    }
    return true;
}

} // namespace

// Splits an optional register count off the key, then searches the defined names for the rest.
// "WorldView_3" gives id 7 and 3 registers, "WorldView" gives id 7 and 4. Both outputs are written
// only when the result is true; on failure they keep the caller's values.
bool NiD3DShaderConstantMap::LookUpPredefinedMapping(const char* pcKey, std::uint32_t& uiId,
                                                     std::uint32_t& uiRegisters) {
    if (!pcKey) {
        return false;
    }
    std::size_t uiLength = std::strlen(pcKey);
    // The count for a key without a suffix, enough for a full 4x4 matrix.
    std::uint32_t uiCount = 4;
    // A register-count suffix: the last underscore followed by exactly one digit.
    const char* pcUnderscore = std::strrchr(pcKey, '_');
    // The tests run in this order so that the character after the digit is read only once a digit
    // is known to be there; a key ending in an underscore stops at its terminator. "sin_time" has
    // a letter after its underscore and stays whole, and "World_12" has two digits, so it is
    // compared whole and matches nothing.
    if (pcUnderscore && std::isdigit(static_cast<unsigned char>(pcUnderscore[1])) &&
        pcUnderscore[2] == '\0') {
        uiCount = static_cast<std::uint32_t>(pcUnderscore[1] - '0');
        // Cuts the name at the underscore: "World_3" is compared as its first 5 characters.
        uiLength = static_cast<std::size_t>(pcUnderscore - pcKey);
    }
    for (const DefinedName& kName : kDefinedNames) {
        if (EqualCaseBlind(pcKey, uiLength, kName.m_pcName)) {
            // An entry with this id has a name in the table but counts as no mapping here, whereas
            // LookUpDefinedName reports it as found.
            if (kName.m_uiId == DEFINED_INVALID) {
                return false;
            }
            uiId = kName.m_uiId;
            uiRegisters = uiCount;
            return true;
        }
    }
    return false;
}

// Takes the length from the caller and does not interpret a register suffix: "World_3" is found
// with length 5 but not with length 7. uiId is written only on a match.
bool NiD3DShaderConstantMap::LookUpDefinedName(const char* pcName, std::size_t uiLength,
                                               std::uint32_t& uiId) {
    if (!pcName) {
        return false;
    }
    for (const DefinedName& kName : kDefinedNames) {
        if (EqualCaseBlind(pcName, uiLength, kName.m_pcName)) {
            uiId = kName.m_uiId;
            return true;
        }
    }
    return false;
}

// Chooses the data type by ranges of ids, so it depends on the order of the DEFINED_ enumerators:
// a new id placed inside a range takes on that range's type. The register count matters for the
// first group only.
std::uint32_t NiD3DShaderConstantMap::PredefinedType(std::uint32_t uiId,
                                                     std::uint32_t uiRegisters) {
    if ((uiId >= DEFINED_PROJ && uiId <= DEFINED_WORLDVIEWPROJ_INVTRANSPOSE) ||
        (uiId >= DEFINED_TEXTRANSFORM_BASE && uiId <= DEFINED_TEXTRANSFORM_SHADER_INVTRANSPOSE)) {
        // Only a count of exactly 3 selects the smaller matrix; any other count, including the
        // default 4 of LookUpPredefinedMapping, gives kMatrix4.
        return uiRegisters == 3 ? kMatrix3 : kMatrix4;
    }
    if (uiId >= DEFINED_SKINWORLDVIEW && uiId <= DEFINED_SKINWORLDVIEWPROJ_INVTRANSPOSE) {
        return kMatrix4;
    }
    // For bone matrices the id itself fixes the size, so a count suffix in the key does not change
    // the type.
    if (uiId == DEFINED_BONE_MATRIX3 || uiId == DEFINED_SKINBONE_MATRIX3) {
        return kMatrix3;
    }
    if (uiId == DEFINED_BONE_MATRIX4 || uiId == DEFINED_SKINBONE_MATRIX4) {
        return kMatrix4;
    }
    if (uiId >= DEFINED_LIGHT_POS_WS && uiId <= DEFINED_AMBIENT_LIGHT) {
        return kPoint4;
    }
    // Zero tells the caller that the id has no type; ids outside the groups above end here.
    return 0;
}

bool NiD3DShaderConstantMap::LookUpObjectMapping(const char* pcName, std::uint32_t& uiId) {
    if (!pcName) {
        return false;
    }
    // Only the part before the first "@@" names the constant: "Diffuse@@1" is compared as 7
    // characters. A text that starts with "@@" has length 0 and matches nothing.
    const char* pcAt = std::strstr(pcName, "@@");
    const std::size_t uiLength =
        pcAt ? static_cast<std::size_t>(pcAt - pcName) : std::strlen(pcName);
    // Starts past slot 0, whose null name must not reach EqualCaseBlind. The index found is itself
    // the id, so the table's order has to follow the OBJECT_ID_ enumerators.
    for (std::uint32_t ui = OBJECT_ID_DIMMER; ui < OBJECT_ID_COUNT; ui++) {
        if (EqualCaseBlind(pcName, uiLength, kObjectConstants[ui].m_pcName)) {
            uiId = ui;
            return true;
        }
    }
    return false;
}

std::uint32_t NiD3DShaderConstantMap::GetObjectConstantLayout(std::uint32_t uiId,
                                                              std::uint32_t& uiRegisters,
                                                              std::uint32_t& uiFloats) {
    // Guards the table index below. The outputs are cleared here too, so unlike in the lookups
    // they are written on every path.
    if (uiId == OBJECT_ID_INVALID || uiId >= OBJECT_ID_COUNT) {
        uiRegisters = 0;
        uiFloats = 0;
        return 0;
    }
    uiRegisters = kObjectConstants[uiId].m_uiRegisters;
    uiFloats = kObjectConstants[uiId].m_uiFloats;
    return kObjectConstants[uiId].m_uiType;
}

bool NiD3DShaderConstantMap::IsValidObjectType(std::uint32_t uiId, std::uint32_t uiObjectType) {
    using Entry = NiD3DShaderConstantMapEntry;
    // Both tests are inclusive ranges and rely on the order of the object type enumerators. A type
    // outside both ranges is refused for every id.
    const bool bLight =
        uiObjectType >= Entry::OBJECT_GENERALLIGHT && uiObjectType <= Entry::OBJECT_SPOTLIGHT;
    const bool bTextureEffect =
        uiObjectType >= Entry::OBJECT_ENVIRONMENTMAP && uiObjectType <= Entry::OBJECT_FOGMAP;
    switch (uiId) {
    case OBJECT_ID_DIMMER:
    case OBJECT_ID_UNDIMMED_AMBIENT:
    case OBJECT_ID_UNDIMMED_DIFFUSE:
    case OBJECT_ID_UNDIMMED_SPECULAR:
    case OBJECT_ID_AMBIENT:
    case OBJECT_ID_DIFFUSE:
    case OBJECT_ID_SPECULAR:
    case OBJECT_ID_WORLD_DIRECTION:
    case OBJECT_ID_MODEL_DIRECTION:
    case OBJECT_ID_SPOT_ATTENUATION:
    case OBJECT_ID_ATTENUATION:
        return bLight;
    // Positions and transforms apply to lights and texture effects alike, so either family is
    // accepted.
    case OBJECT_ID_WORLD_POSITION:
    case OBJECT_ID_MODEL_POSITION:
    case OBJECT_ID_WORLD_TRANSFORM:
    case OBJECT_ID_MODEL_TRANSFORM:
        return bLight || bTextureEffect;
    case OBJECT_ID_WORLD_PROJECTION_MATRIX:
    case OBJECT_ID_MODEL_PROJECTION_MATRIX:
    case OBJECT_ID_WORLD_PROJECTION_TRANSLATION:
    case OBJECT_ID_MODEL_PROJECTION_TRANSLATION:
    case OBJECT_ID_WORLD_CLIPPING_PLANE:
    case OBJECT_ID_MODEL_CLIPPING_PLANE:
    case OBJECT_ID_TEXCOORD_GEN:
        return bTextureEffect;
    // Covers the invalid id and ids beyond the table.
    default:
        return false;
    }
}

void NiD3DShaderConstantMap::BuildTextureTransformMatrix(D3DXMATRIX& kOut,
                                                         NiTextureTransform* pkTransform,
                                                         bool bInvert, bool bTranspose) {
    // The flags can be ignored here, since the identity is its own inverse and its own transpose.
    if (!pkTransform) {
        D3DXMatrixIdentity(&kOut);
        return;
    }
    // (u, v) goes to (a u + b v + c, d u + e v + f): u and v weigh in rows 0 and 1, the
    // offset in row 3.
    const NiMatrix3& kMatrix = pkTransform->GetMatrix();
    std::memset(&kOut, 0, sizeof(kOut));
    // Row and column swap on the way from GetEntry to m because the result is laid out for row
    // vectors. With a = 2, b = 0 and c = 0.5, the point (0.25, v) gets 2 * 0.25 + 0.5 = 1 as its
    // new u.
    kOut.m[0][0] = kMatrix.GetEntry(0, 0);
    kOut.m[1][0] = kMatrix.GetEntry(0, 1);
    kOut.m[3][0] = kMatrix.GetEntry(0, 2);
    kOut.m[0][1] = kMatrix.GetEntry(1, 0);
    kOut.m[1][1] = kMatrix.GetEntry(1, 1);
    kOut.m[3][1] = kMatrix.GetEntry(1, 2);
    if (bInvert) {
        // A matrix without an inverse stays as it is.
        D3DXMatrixInverse(&kOut, nullptr, &kOut);
    }
    // For a matrix that was not inverted, this moves the offsets from m[3][0] and m[3][1] to
    // m[0][3] and m[1][3], so rows 0 and 1 then hold the whole mapping.
    if (bTranspose) {
        D3DXMatrixTranspose(&kOut, &kOut);
    }
}
