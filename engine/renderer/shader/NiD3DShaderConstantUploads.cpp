/*
 * Turns the values behind shader-constant map entries into whole registers of four 32-bit values.
 * Entry data, globals and object constants are also sent on through the program's
 * SetShaderConstant, while time, material and attribute values go back to the caller. Globals and
 * object constants pass through scratch arrays in this file; the other conversions use the buffers
 * behind ConstantFromExtraData and ConstantFromEntryData. An object entry has to go through
 * SetupObjectMapping before UploadObjectConstant, because the upload works from the id that the
 * set-up stores in the entry.
 */
#include "engine/renderer/shader/NiD3DShaderConstantUploads.h"

#include <cmath>
#include <cstring>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/renderer/shader/NiD3DGlobalConstantStore.h"
#include "engine/renderer/shader/NiD3DShaderConstantValues.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "engine/renderer/shader/NiSCMExtraData.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;
using Map = NiD3DShaderConstantMap;

// The key high bits of the attribute cache's pairs for a shader's own maps.
constexpr std::uint32_t kSharedMapKey = 0x00FF0000;

// The scratch values of a global and of an object constant.
float g_afGlobalValue[16];
// Sixteen floats are four registers, enough for a 4x4 matrix. The object value has an array of its
// own, so neither kind of upload overwrites the other's value.
float g_afObjectValue[16];

// SetVector
//   Fills a four-float vector.
void SetVector(float (&afVector)[4], float fX, float fY, float fZ, float fW) {
    afVector[0] = fX;
    afVector[1] = fY;
    afVector[2] = fZ;
    afVector[3] = fW;
}

// MaterialColor
//   (colour, material alpha).
void MaterialColor(float (&afVector)[4], const NiColor& kColor, float fAlpha) {
    SetVector(afVector, kColor.r, kColor.g, kColor.b, fAlpha);
}

// CachedAttribute
//   The extra data of the cache list's next pair when its key is uiKey (the read position
//   then moves on); null otherwise.
NiExtraData* CachedAttribute(NiExtraData* pkAttributeCache, NiD3DAttributeList eList,
                             std::uint32_t uiKey) {
    // Extra data of another class is no cache; the caller then looks the value up by name.
    NiSCMExtraData* pkCache = NiDynamicCast<NiSCMExtraData>(pkAttributeCache);
    if (!pkCache) {
        return nullptr;
    }
    const bool bPixel = eList == NiD3DAttributeList::PIXEL;
    const NiSCMExtraData::Entry* pkPairs =
        bPixel ? pkCache->m_pkSecondEntries.get() : pkCache->m_pkFirstEntries.get();
    // A reference, so that the step forward below is kept in the cache between calls. The counts
    // serve as read positions here: pairs have to be asked for in their stored order. With a
    // capacity of 3, position 2 reads the last pair, and position 3 gives null until the position
    // is set back.
    std::uint32_t& uiPosition = bPixel ? pkCache->m_uiSecondCount : pkCache->m_uiFirstCount;
    const std::uint32_t uiCapacity =
        bPixel ? pkCache->m_uiSecondCapacity : pkCache->m_uiFirstCapacity;
    if (!pkPairs || uiPosition >= uiCapacity) {
        return nullptr;
    }
    const NiSCMExtraData::Entry& kPair = pkPairs[uiPosition];
    // A mismatch leaves the position where it is, so an entry without a pair does not use up the
    // pair of a later one. If the next key is 5, a request for 4 gets null and a following request
    // for 5 still hits.
    if (kPair.m_uiKey != uiKey || !kPair.m_pkExtra) {
        return nullptr;
    }
    uiPosition++;
    return kPair.m_pkExtra;
}

// GlobalBytesNeeded
//   The bytes a global of the type reads; 0 for a type without a register form.
std::uint32_t GlobalBytesNeeded(std::uint32_t uiType) {
    // These sizes must agree with what FormatGlobal reads for each type, since
    // UploadGlobalConstant checks the data's length against them before the copy.
    switch (uiType) {
    case Entry::ATTRIB_TYPE_BOOL:
        return 1;
    case Entry::ATTRIB_TYPE_UNSIGNEDINT:
    case Entry::ATTRIB_TYPE_FLOAT:
        return 4;
    case Entry::ATTRIB_TYPE_POINT2:
        return 8;
    case Entry::ATTRIB_TYPE_POINT3:
        return 12;
    case Entry::ATTRIB_TYPE_POINT4:
    case Entry::ATTRIB_TYPE_COLOR:
        return 16;
    case Entry::ATTRIB_TYPE_MATRIX3:
        // Nine packed floats, 9 * 4 bytes; FormatGlobal spreads them over twelve.
        return 36;
    case Entry::ATTRIB_TYPE_MATRIX4:
        return 64;
    default:
        return 0;
    }
}

// FormatGlobal
//   uiNeeded bytes of a global of the type into whole registers in pf.
void FormatGlobal(std::uint32_t uiType, const std::uint8_t* pucData, std::uint32_t uiNeeded,
                  float (&pf)[16]) {
    // The bytes are copied because the source need not be aligned for floats. uiNeeded may be at
    // most 64, the size of this array.
    float afData[16] = {};
    if (uiType != Entry::ATTRIB_TYPE_BOOL) {
        std::memcpy(afData, pucData, uiNeeded);
    }
    switch (uiType) {
    case Entry::ATTRIB_TYPE_BOOL: {
        // The byte is widened to an integer, so 1 becomes the word 0x00000001 and not 1.0f. Just
        // pf[0] is written; the other fifteen values stay as the previous global left them.
        const std::uint32_t uiBool = pucData[0];
        std::memcpy(pf, &uiBool, sizeof(uiBool));
        break;
    }
    case Entry::ATTRIB_TYPE_UNSIGNEDINT:
    case Entry::ATTRIB_TYPE_FLOAT:
        // The word four times, its bits kept (an unsigned int stays an integer).
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            std::memcpy(&pf[ui], pucData, 4);
        }
        break;
    case Entry::ATTRIB_TYPE_POINT2:
        // The pair is repeated: (0.5, 2) becomes (0.5, 2, 0.5, 2).
        pf[0] = afData[0];
        pf[1] = afData[1];
        pf[2] = afData[0];
        pf[3] = afData[1];
        break;
    case Entry::ATTRIB_TYPE_POINT3:
        pf[0] = afData[0];
        pf[1] = afData[1];
        pf[2] = afData[2];
        pf[3] = 1.0f;
        break;
    case Entry::ATTRIB_TYPE_MATRIX3:
        for (std::uint32_t uiRow = 0; uiRow < 3; uiRow++) {
            // The source steps by three floats and the target by four: row 2 reads afData[6] to
            // afData[8] and writes pf[8] to pf[11].
            pf[uiRow * 4] = afData[uiRow * 3];
            pf[uiRow * 4 + 1] = afData[uiRow * 3 + 1];
            pf[uiRow * 4 + 2] = afData[uiRow * 3 + 2];
            pf[uiRow * 4 + 3] = 0.0f;
        }
        break;
    default:
        // Four floats, colours and 4x4 matrices as they are.
        std::memcpy(pf, afData, uiNeeded);
        break;
    }
}

} // namespace

bool ComputeTimeValue(const NiGeometry* pkGeometry, std::uint32_t uiForm, float (&afVector)[4]) {
    const NiFloatExtraData* pkTime =
        pkGeometry
            ? NiDynamicCast<const NiFloatExtraData>(pkGeometry->GetExtraData("RUD_UpdateTime"))
            : nullptr;
    // Returning before the first write is what keeps the caller's vector unchanged on failure.
    if (!pkTime) {
        return false;
    }
    const float fTime = pkTime->GetValue();
    switch (uiForm) {
    case NI_D3D_TIME_FORM_TIME:
        SetVector(afVector, fTime, fTime, fTime, fTime);
        break;
    case NI_D3D_TIME_FORM_SIN: {
        const float fSin = std::sin(fTime);
        SetVector(afVector, fSin, fSin, fSin, fSin);
        break;
    }
    case NI_D3D_TIME_FORM_COS: {
        const float fCos = std::cos(fTime);
        SetVector(afVector, fCos, fCos, fCos, fCos);
        break;
    }
    case NI_D3D_TIME_FORM_TAN: {
        const float fTan = std::tan(fTime);
        SetVector(afVector, fTan, fTan, fTan, fTan);
        break;
    }
    default:
        // Takes the combined form and also any number outside the enum. At time 0 the result is
        // (0, 0, 1, 0).
        SetVector(afVector, fTime, std::sin(fTime), std::cos(fTime), std::tan(fTime));
        break;
    }
    return true;
}

bool ComputeMaterialValue(const NiPropertyState* pkState, std::uint32_t uiForm,
                          float (&afVector)[4]) {
    const NiMaterialProperty* pkMaterial = pkState ? pkState->GetMaterial() : nullptr;
    if (!pkMaterial) {
        return false;
    }
    const float fAlpha = pkMaterial->GetAlpha();
    switch (uiForm) {
    case NI_D3D_MATERIAL_FORM_DIFFUSE:
        MaterialColor(afVector, pkMaterial->GetDiffuseColor(), fAlpha);
        break;
    case NI_D3D_MATERIAL_FORM_AMBIENT:
        MaterialColor(afVector, pkMaterial->GetAmbientColor(), fAlpha);
        break;
    case NI_D3D_MATERIAL_FORM_SPECULAR:
        MaterialColor(afVector, pkMaterial->GetSpecularColor(), fAlpha);
        break;
    case NI_D3D_MATERIAL_FORM_EMISSIVE:
        MaterialColor(afVector, pkMaterial->GetEmittance(), fAlpha);
        break;
    default: {
        // The power form and any unknown number end here; the material's alpha plays no part in
        // it.
        const float fPower = pkMaterial->GetShininess();
        SetVector(afVector, fPower, fPower, fPower, fPower);
        break;
    }
    }
    return true;
}

std::uint32_t FindAttributeValue(const NiD3DShaderConstantMapEntry& kEntry,
                                 const NiGeometry* pkGeometry, NiExtraData* pkAttributeCache,
                                 NiD3DAttributeList eList, bool bShared, const void*& pvValue) {
    // Register 5 gives 0x00FF0005 for a shader's own map and 0x00000005 for a pass's map, so the
    // same register in both stays distinct. The mask keeps the register out of the marker bits.
    const std::uint32_t uiKey =
        (kEntry.GetShaderRegister() & 0xFFFF) | (bShared ? kSharedMapKey : 0u);
    const NiExtraData* pkExtra = CachedAttribute(pkAttributeCache, eList, uiKey);
    // A cache miss costs a lookup by name, and its result is not written back to the cache.
    if (!pkExtra && pkGeometry) {
        pkExtra = pkGeometry->GetExtraData(kEntry.GetKey());
    }
    if (!pkExtra) {
        pvValue = ConstantFromEntryData(&kEntry);
        return pvValue ? Map::RESULT_OK : Map::RESULT_ENTRY_NOT_FOUND;
    }
    // Extra data that was found but does not fit the entry's type is an error; the entry's own
    // data is not tried in its place.
    pvValue = ConstantFromExtraData(&kEntry, pkExtra);
    return pvValue ? Map::RESULT_OK : Map::RESULT_INVALID_MAPPING;
}

std::uint32_t UploadEntryData(NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry) {
    // The result may lie in a shared scratch buffer, so it is uploaded before any other conversion
    // runs. Missing data is tested before the program, so it gives RESULT_NOTHING even when the
    // program is null.
    const void* pvValue = ConstantFromEntryData(pkEntry);
    if (!pvValue) {
        return Map::RESULT_NOTHING;
    }
    return pkProgram && pkProgram->SetShaderConstant(pkEntry, pvValue, 0) ? Map::RESULT_OK
                                                                          : Map::RESULT_SET_FAILED;
}

bool GetCurrentEntryData(const NiD3DShaderConstantMapEntry* pkEntry, std::uint32_t& uiSize,
                         const void*& pvData) {
    if (!pkEntry) {
        return false;
    }
    if (pkEntry->GetMapping() == Entry::MAPPING_GLOBAL) {
        std::uint32_t uiStoreSize = 0;
        const void* pvStoreData = nullptr;
        if (NiD3DGlobalConstantStore::GetGlobalConstant(pkEntry->GetKey(), uiStoreSize,
                                                        pvStoreData)) {
            // A constant that the store knows but holds no data for stops here; the entry's own
            // data stands in just for constants the store does not know.
            if (!pvStoreData) {
                return false;
            }
            uiSize = uiStoreSize;
            pvData = pvStoreData;
            return true;
        }
    }
    if (!pkEntry->GetDataSource()) {
        return false;
    }
    uiSize = pkEntry->GetDataSize();
    pvData = pkEntry->GetDataSource();
    return true;
}

std::uint32_t UploadGlobalConstant(NiD3DShaderProgram* pkProgram,
                                   NiD3DShaderConstantMapEntry* pkEntry) {
    const std::uint32_t uiType = pkEntry->GetAttributeType();
    const std::uint32_t uiNeeded = GlobalBytesNeeded(uiType);
    if (uiNeeded == 0) {
        // No register form: nothing to upload.
        return Map::RESULT_OK;
    }
    std::uint32_t uiSize = 0;
    const void* pvData = nullptr;
    // The size means something only after the call has succeeded, hence this order. Longer data is
    // accepted and its leading bytes used: a point3 entry reads 12 bytes of a 16-byte constant.
    if (!GetCurrentEntryData(pkEntry, uiSize, pvData) || uiSize < uiNeeded) {
        return Map::RESULT_NOTHING;
    }
    FormatGlobal(uiType, static_cast<const std::uint8_t*>(pvData), uiNeeded, g_afGlobalValue);
    return pkProgram && pkProgram->SetShaderConstant(pkEntry, g_afGlobalValue, 0)
               ? Map::RESULT_OK
               : Map::RESULT_SET_FAILED;
}

std::uint32_t SetupObjectMapping(NiD3DShaderConstantMapEntry* pkEntry) {
    std::uint32_t uiId = 0;
    // All the tests come before the first write, so a failed set-up leaves the entry as it was.
    if (!pkEntry || !pkEntry->GetKey() || !std::strstr(pkEntry->GetKey(), "@@") ||
        !Map::LookUpObjectMapping(pkEntry->GetKey(), uiId)) {
        return Map::RESULT_INVALID_MAPPING;
    }
    std::uint32_t uiRegisters = 0;
    std::uint32_t uiFloats = 0;
    // The call also fills uiRegisters by reference, so it has to run before the register count is
    // set.
    pkEntry->SetAttributeType(Map::GetObjectConstantLayout(uiId, uiRegisters, uiFloats));
    pkEntry->SetRegisterCount(uiRegisters);
    // UploadObjectConstant reads this id back to choose the layout and the value.
    pkEntry->SetInternal(uiId);
    return Map::RESULT_OK;
}

std::uint32_t UploadObjectConstant(NiD3DShaderProgram* pkProgram,
                                   NiD3DShaderConstantMapEntry* pkEntry,
                                   const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                   const NiBound& kWorldBound) {
    // The effect is not tested here: a missing one is no early exit, and ComputeObjectValue
    // receives it as it is.
    const NiDynamicEffect* pkEffect = NiDX9ShaderConstantMap::GetObjectEffect(
        pkEffects, pkEntry->GetObjectType(), pkEntry->GetExtra());
    std::uint32_t uiRegisters = 0;
    std::uint32_t uiFloats = 0;
    // Only the return value matters here, 0 marking an unknown id; both counts are discarded.
    if (Map::GetObjectConstantLayout(pkEntry->GetInternal(), uiRegisters, uiFloats) == 0) {
        return Map::RESULT_ENTRY_NOT_FOUND;
    }
    const std::uint32_t uiResult = NiDX9ShaderConstantMap::ComputeObjectValue(
        pkEntry->GetInternal(), pkEffect, kWorld, kWorldBound, g_afObjectValue);
    if (!pkProgram || !pkProgram->SetShaderConstant(pkEntry, g_afObjectValue, 0)) {
        return Map::RESULT_SET_FAILED;
    }
    // The code from the computation is passed on only after a successful upload, so a refusal by
    // the program hides it.
    return uiResult;
}
