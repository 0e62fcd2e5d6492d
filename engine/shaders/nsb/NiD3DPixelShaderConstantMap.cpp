/*
 * Turns the defined names of a pixel program into value numbers when an entry is set up, and into
 * register values when a draw needs them. SetupPredefinedEntry finds the key in kPixelNames and
 * stores its number in the entry; SetDefinedConstant later works from that number through
 * ComputeValue, so setup has to come first. Operator entries fetch two operands into shared slots,
 * then combine and upload them. Constant, global and object entries pass straight to the shared
 * upload functions. The scratch vector and the operand slots are reused, so a value must be
 * uploaded before the next one is computed.
 */
#include "engine/shaders/nsb/NiD3DPixelShaderConstantMap.h"

#include <cctype>
#include <cstring>

#include "engine/renderer/shader/NiD3DShaderConstantUploads.h"
#include "engine/renderer/shader/NiD3DShaderOperands.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;
using Map = NiD3DPixelShaderConstantMap;

// One row of the defined table.
struct PixelName {
    const char* m_pcName;
    std::uint32_t m_uiValue;
};

// Searched from the top, first match wins. No two rows have the same name when case is ignored, so
// the order of rows does not matter; two names may share a value, as "Diffuse" and
// "MaterialDiffuse" both give 8.
const PixelName kPixelNames[] = {
    {"Invalid", Map::PIXEL_INVALID},
    {"TaylorSin", Map::PIXEL_TAYLOR_SIN},
    {"TaylorCos", Map::PIXEL_TAYLOR_COS},
    {"time", Map::PIXEL_TIME},
    {"sin_time", Map::PIXEL_SIN_TIME},
    {"cos_time", Map::PIXEL_COS_TIME},
    {"tan_time", Map::PIXEL_TAN_TIME},
    {"time_sin_cos_tan", Map::PIXEL_TIME_SIN_COS_TAN},
    {"MaterialDiffuse", Map::PIXEL_MATERIAL_DIFFUSE},
    {"Diffuse", Map::PIXEL_MATERIAL_DIFFUSE},
    {"MaterialAmbient", Map::PIXEL_MATERIAL_AMBIENT},
    {"Ambient", Map::PIXEL_MATERIAL_AMBIENT},
    {"MaterialSpecular", Map::PIXEL_MATERIAL_SPECULAR},
    {"Specular", Map::PIXEL_MATERIAL_SPECULAR},
    {"MaterialEmissive", Map::PIXEL_MATERIAL_EMISSIVE},
    {"Emissive", Map::PIXEL_MATERIAL_EMISSIVE},
    {"MaterialPower", Map::PIXEL_MATERIAL_POWER},
    {"SpecularPower", Map::PIXEL_MATERIAL_POWER},
};

// The scratch value of a defined entry.
float g_afPixelValue[4];

// EqualCaseBlind
//   Whether the first uiLength characters of pcName are the whole of pcTableName, ignoring
//   case.
bool EqualCaseBlind(const char* pcName, std::size_t uiLength, const char* pcTableName) {
    // Comparing lengths first keeps the loop inside both strings and stops a prefix from matching.
    // pcName need not end at uiLength: "time_1" with length 4 equals "time".
    if (std::strlen(pcTableName) != uiLength) {
        return false;
    }
    for (std::size_t ui = 0; ui < uiLength; ui++) {
        // The casts matter: tolower is undefined for a negative char, which a character above 127
        // can be.
        if (std::tolower(static_cast<unsigned char>(pcName[ui])) !=
            std::tolower(static_cast<unsigned char>(pcTableName[ui]))) {
            return false;
        }
    }
    return true;
}

// FindPixelValue
//   The value of the table's row whose name is the first uiLength characters of pcName.
bool FindPixelValue(const char* pcName, std::size_t uiLength, std::uint32_t& uiValue) {
    for (const PixelName& kRow : kPixelNames) {
        if (EqualCaseBlind(pcName, uiLength, kRow.m_pcName)) {
            uiValue = kRow.m_uiValue;
            return true;
        }
    }
    // uiValue is left untouched here, so callers give it a starting value or test the result.
    return false;
}

// DefinedOperandType
//   Four floats when the key, less a trailing underscore and one digit, names values 1 to
//   12; none otherwise.
std::uint32_t DefinedOperandType(const char* pcKey) {
    if (!pcKey) {
        return Entry::ATTRIB_TYPE_UNDEFINED;
    }
    std::size_t uiLength = std::strlen(pcKey);
    // "Diffuse_1" has 9 characters with '_' at index 7, so 7 remain and "Diffuse" is found.
    // "Diffuse_12" keeps its full length, because the character before its last is '1', and names
    // nothing. The length test keeps uiLength - 2 from wrapping on shorter keys.
    if (uiLength >= 2 && pcKey[uiLength - 2] == '_' &&
        std::isdigit(static_cast<unsigned char>(pcKey[uiLength - 1]))) {
        uiLength -= 2;
    }
    std::uint32_t uiValue = Map::PIXEL_INVALID;
    // "Invalid" is a row of the table and is found with value 0, so a successful lookup alone does
    // not prove a usable value.
    if (!FindPixelValue(pcKey, uiLength, uiValue) || uiValue == Map::PIXEL_INVALID) {
        return Entry::ATTRIB_TYPE_UNDEFINED;
    }
    return Entry::ATTRIB_TYPE_POINT4;
}

} // namespace

const float NiD3DPixelShaderConstantMap::ms_afTaylorSin[4] = {1.0f, -0.16161616f, 0.0083333002f,
                                                              -0.00019840999f};
const float NiD3DPixelShaderConstantMap::ms_afTaylorCos[4] = {-0.5f, -0.041666664f, -0.0013888889f,
                                                              0.000024801588f};

NiD3DPixelShaderConstantMap::NiD3DPixelShaderConstantMap(NiDX9Renderer* pkRenderer)
    : NiD3DShaderConstantMap(pkRenderer) {}

NiD3DPixelShaderConstantMap::~NiD3DPixelShaderConstantMap() = default;

bool NiD3DPixelShaderConstantMap::LookUpPixelValue(const char* pcName, std::uint32_t& uiValue) {
    // The whole name is compared here, with no suffix removed: "time_1" is not found, though
    // DefinedOperandType accepts it as "time".
    return pcName && FindPixelValue(pcName, std::strlen(pcName), uiValue);
}

std::uint32_t
NiD3DPixelShaderConstantMap::SetupPredefinedEntry(NiD3DShaderConstantMapEntry* pkEntry) {
    std::uint32_t uiValue = PIXEL_INVALID;
    // All the refusals come before the first setter, so a refused entry keeps its old number, type
    // and data.
    if (!pkEntry || !LookUpPixelValue(pkEntry->GetKey(), uiValue) || uiValue == PIXEL_INVALID) {
        return RESULT_INVALID_MAPPING;
    }
    // SetDefinedConstant and FetchOperand read this number back at draw time, which spares them
    // another search by name.
    pkEntry->SetInternal(uiValue);
    pkEntry->SetAttributeType(Entry::ATTRIB_TYPE_POINT4);
    // The entries point at the class's vectors; nothing writes through them.
    if (uiValue == PIXEL_TAYLOR_SIN) {
        // The last argument tells the entry it does not own the vector. The vector is a static
        // member, so the pointer stays good for as long as the program runs.
        pkEntry->SetData(16, 16, const_cast<float*>(ms_afTaylorSin), false);
    } else if (uiValue == PIXEL_TAYLOR_COS) {
        pkEntry->SetData(16, 16, const_cast<float*>(ms_afTaylorCos), false);
    }
    return RESULT_OK;
}

NiD3DPixelShaderConstantMap::ValueResult
NiD3DPixelShaderConstantMap::ComputeValue(std::uint32_t uiValue, const NiGeometry* pkGeometry,
                                          const NiPropertyState* pkState, float (&afVector)[4]) {
    // Relies on the five time values being consecutive in PixelValue, since the offset from
    // PIXEL_TIME picks the function: PIXEL_TAN_TIME is 6, so 3 is passed. A new enumerator placed
    // inside the run would shift the later offsets.
    if (uiValue >= PIXEL_TIME && uiValue <= PIXEL_TIME_SIN_COS_TAN) {
        return ComputeTimeValue(pkGeometry, uiValue - PIXEL_TIME, afVector) ? VALUE_SET
                                                                            : VALUE_NO_TIME;
    }
    // The five material values follow the same scheme, with PIXEL_MATERIAL_POWER giving 12 - 8 =
    // 4.
    if (uiValue >= PIXEL_MATERIAL_DIFFUSE && uiValue <= PIXEL_MATERIAL_POWER) {
        return ComputeMaterialValue(pkState, uiValue - PIXEL_MATERIAL_DIFFUSE, afVector)
                   ? VALUE_SET
                   : VALUE_NO_MATERIAL;
    }
    // Reached for 0, for the two Taylor values and for numbers past 12.
    return VALUE_NONE;
}

std::uint32_t NiD3DPixelShaderConstantMap::SetDefinedConstant(
    NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry, NiGeometry* pkGeometry,
    NiSkinInstance*, NiSkinPartition::Partition*, NiDX9GeometryBufferData*,
    const NiPropertyState* pkState, const NiDynamicEffectState*, const NiTransform&, const NiBound&,
    std::uint32_t) {
    const std::uint32_t uiValue = pkEntry->GetInternal();
    // The null value pointer leaves the vector to come from the entry, where SetupPredefinedEntry
    // attached it. These two must be handled before ComputeValue, which has no value for them and
    // would end in RESULT_OK with nothing uploaded.
    if (uiValue == PIXEL_TAYLOR_SIN || uiValue == PIXEL_TAYLOR_COS) {
        return pkProgram && pkProgram->SetShaderConstant(pkEntry, nullptr, 0) ? RESULT_OK
                                                                              : RESULT_SET_FAILED;
    }
    // The scratch vector is uploaded on VALUE_SET alone, so numbers left from an earlier draw do
    // not reach the program. The two failures differ for the caller: a missing time is an error, a
    // missing material is not.
    switch (ComputeValue(uiValue, pkGeometry, pkState, g_afPixelValue)) {
    case VALUE_SET:
        return pkProgram && pkProgram->SetShaderConstant(pkEntry, g_afPixelValue, 0)
                   ? RESULT_OK
                   : RESULT_SET_FAILED;
    case VALUE_NO_TIME:
        return RESULT_ENTRY_NOT_FOUND;
    default:
        // No material, or a value with nothing to set.
        return RESULT_OK;
    }
}

std::uint32_t NiD3DPixelShaderConstantMap::SetConstantConstant(NiD3DShaderProgram* pkProgram,
                                                               NiD3DShaderConstantMapEntry* pkEntry,
                                                               std::uint32_t) {
    return UploadEntryData(pkProgram, pkEntry);
}

std::uint32_t NiD3DPixelShaderConstantMap::SetAttributeConstant(
    NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry, NiGeometry* pkGeometry,
    NiSkinInstance*, NiSkinPartition::Partition*, NiDX9GeometryBufferData*, const NiPropertyState*,
    const NiDynamicEffectState*, const NiTransform&, const NiBound&, std::uint32_t, bool bShared,
    NiExtraData* pkAttributeCache) {
    if (!pkEntry) {
        return RESULT_NOTHING;
    }
    const void* pvValue = nullptr;
    // The lookup runs before the type is examined, so an attribute that cannot be found reports
    // its own result even when its type would set nothing.
    const std::uint32_t uiResult = FindAttributeValue(*pkEntry, pkGeometry, pkAttributeCache,
                                                      NiD3DAttributeList::PIXEL, bShared, pvValue);
    if (uiResult != RESULT_OK) {
        return uiResult;
    }
    // Zero stays in place for the types that need no explicit register count; only the two matrix
    // types replace it.
    std::uint32_t uiCount = 0;
    switch (pkEntry->GetAttributeType()) {
    case Entry::ATTRIB_TYPE_MATRIX4:
        uiCount = 4;
        break;
    case Entry::ATTRIB_TYPE_MATRIX3:
        uiCount = 3;
        break;
    case Entry::ATTRIB_TYPE_BOOL:
    case Entry::ATTRIB_TYPE_UNSIGNEDINT:
    case Entry::ATTRIB_TYPE_FLOAT:
    case Entry::ATTRIB_TYPE_POINT2:
    case Entry::ATTRIB_TYPE_POINT3:
    case Entry::ATTRIB_TYPE_POINT4:
    case Entry::ATTRIB_TYPE_COLOR:
        break;
    default:
        return RESULT_OK;
    }
    return pkProgram && pkProgram->SetShaderConstant(pkEntry, pvValue, uiCount) ? RESULT_OK
                                                                                : RESULT_SET_FAILED;
}

std::uint32_t NiD3DPixelShaderConstantMap::SetGlobalConstant(NiD3DShaderProgram* pkProgram,
                                                             NiD3DShaderConstantMapEntry* pkEntry,
                                                             std::uint32_t) {
    return UploadGlobalConstant(pkProgram, pkEntry);
}

std::uint32_t NiD3DPixelShaderConstantMap::FetchOperand(
    std::uint32_t uiSlot, const NiD3DShaderConstantMapEntry* pkOperand,
    const NiGeometry* pkGeometry, const NiPropertyState* pkState) {
    // The kind of operand decides two things: where the slot's value comes from and where the
    // returned type comes from. A defined operand's type is worked out from its key, the other
    // kinds report the entry's attribute type.
    switch (pkOperand->GetMapping()) {
    case Entry::MAPPING_DEFINED: {
        // The Taylor vectors get their type but no value; a time or material value the draw
        // cannot give leaves the slot as it was.
        ComputeValue(pkOperand->GetInternal(), pkGeometry, pkState,
                     GetOperandSlot(uiSlot)->m_afVector);
        return DefinedOperandType(pkOperand->GetKey());
    }
    case Entry::MAPPING_GLOBAL:
    case Entry::MAPPING_CONSTANT:
        FetchOperandData(uiSlot, pkOperand);
        break;
    case Entry::MAPPING_ATTRIBUTE:
        FetchOperandAttribute(uiSlot, pkOperand, pkGeometry);
        break;
    default:
        // Object and operator operands use what the slot holds.
        break;
    }
    return pkOperand->GetAttributeType();
}

std::uint32_t NiD3DPixelShaderConstantMap::SetOperatorConstant(
    NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry, NiGeometry* pkGeometry,
    NiSkinInstance*, const NiPropertyState* pkState, const NiDynamicEffectState*,
    const NiTransform&, const NiBound&, std::uint32_t) {
    NiD3DShaderConstantMapEntry* apkOperands[2] = {};
    // Both operands are dereferenced in the loop below without a test, so a true result has to
    // mean that both pointers were filled.
    if (!FetchOperatorEntries(*this, *pkEntry, apkOperands)) {
        return RESULT_NOTHING;
    }
    std::uint32_t auiTypes[2] = {};
    // Slot number and type index must stay in step, because UploadOperatorResult gets the types as
    // an argument but the values through the shared slots. Another operator evaluated between this
    // loop and the upload would overwrite them.
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        auiTypes[ui] = FetchOperand(ui, apkOperands[ui], pkGeometry, pkState);
    }
    return UploadOperatorResult(pkProgram, pkEntry, auiTypes);
}

std::uint32_t NiD3DPixelShaderConstantMap::SetupObjectEntry(NiD3DShaderConstantMapEntry* pkEntry) {
    return SetupObjectMapping(pkEntry);
}

std::uint32_t NiD3DPixelShaderConstantMap::SetObjectConstant(
    NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry, NiGeometry*,
    NiSkinInstance*, NiSkinPartition::Partition*, NiDX9GeometryBufferData*, const NiPropertyState*,
    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld, const NiBound& kWorldBound,
    std::uint32_t) {
    return UploadObjectConstant(pkProgram, pkEntry, pkEffects, kWorld, kWorldBound);
}
