#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"

#include <cmath>
#include <cstring>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderConstantValues.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiSCMExtraData.h"
#include "platform/d3dx9/D3DX9Math.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;
using Map = NiD3DShaderConstantMap;

// The scratch results of an upload.
D3DXMATRIX g_kResultMatrix;
float g_afResultVector[4];
float g_afGlobalValue[16];

// ApplyForm
//   kMatrix inverted (left as it is when it has no inverse) and then transposed, as asked.
void ApplyForm(D3DXMATRIX& kMatrix, bool bInvert, bool bTranspose) {
    if (bInvert) {
        D3DXMatrixInverse(&kMatrix, nullptr, &kMatrix);
    }
    if (bTranspose) {
        D3DXMatrixTranspose(&kMatrix, &kMatrix);
    }
}

// SetVector
//   Fills a four-float vector.
void SetVector(float (&afVector)[4], float fX, float fY, float fZ, float fW) {
    afVector[0] = fX;
    afVector[1] = fY;
    afVector[2] = fZ;
    afVector[3] = fW;
}

// TextureTransformOf
//   The texture transform of texture-transform map uiMap (0 base to 5 bump, 6 the decal
//   uiExtra, 7 the shader map uiExtra); null for a missing property, map or transform.
NiTextureTransform* TextureTransformOf(const NiPropertyState* pkState, std::uint32_t uiMap,
                                       std::uint32_t uiExtra) {
    const NiTexturingProperty* pkTexturing = pkState ? pkState->GetTexturing() : nullptr;
    if (!pkTexturing) {
        return nullptr;
    }
    const NiTexturingProperty::Map* pkMap = nullptr;
    if (uiMap < NiTexturingProperty::DECAL_BASE) {
        if (uiMap < pkTexturing->GetMaps().GetSize()) {
            pkMap = pkTexturing->GetMap(uiMap);
        }
    } else if (uiMap == NiTexturingProperty::DECAL_BASE) {
        pkMap = pkTexturing->GetDecalMap(uiExtra);
    } else {
        pkMap = pkTexturing->GetShaderMapAt(uiExtra);
    }
    return pkMap ? pkMap->GetTextureTransform() : nullptr;
}

// MaterialColor
//   (colour, material alpha).
void MaterialColor(float (&afVector)[4], const NiColor& kColor, float fAlpha) {
    SetVector(afVector, kColor.r, kColor.g, kColor.b, fAlpha);
}

// TransformMatrix
//   Defined ids 1 to 24 from the renderer's transforms: 1 to 12 pair projection, view, world,
//   world-view, view-projection and world-view-projection each with its inverse, 13 to 24
//   are their transposes. False without a renderer.
bool TransformMatrix(const NiDX9Renderer* pkRenderer, std::uint32_t uiId, D3DXMATRIX& kMatrix) {
    if (!pkRenderer) {
        return false;
    }
    const D3DXMATRIX kProj(pkRenderer->GetD3DProj());
    const D3DXMATRIX kView(pkRenderer->GetD3DView());
    const D3DXMATRIX kWorld(pkRenderer->GetD3DWorld());
    const std::uint32_t uiBase = (uiId - 1) % 12;
    switch (uiBase / 2) {
    case 0:
        kMatrix = kProj;
        break;
    case 1:
        kMatrix = kView;
        break;
    case 2:
        kMatrix = kWorld;
        break;
    case 3:
        D3DXMatrixMultiply(&kMatrix, &kWorld, &kView);
        break;
    case 4:
        D3DXMatrixMultiply(&kMatrix, &kView, &kProj);
        break;
    default:
        D3DXMatrixMultiply(&kMatrix, &kWorld, &kView);
        D3DXMatrixMultiply(&kMatrix, &kMatrix, &kProj);
        break;
    }
    ApplyForm(kMatrix, (uiBase & 1) != 0, uiId > 12);
    return true;
}

// SkinMatrix
//   The skin's root world transform times the view (and the projection for the last four),
//   plain, inverted, transposed or both. False without a skin root or a renderer.
bool SkinMatrix(const NiDX9Renderer* pkRenderer, const NiSkinInstance* pkSkin, std::uint32_t uiId,
                D3DXMATRIX& kMatrix) {
    const NiAVObject* pkRoot = pkSkin ? pkSkin->GetRootParent() : nullptr;
    if (!pkRoot || !pkRenderer) {
        return false;
    }
    const NiTransform& kRootWorld = pkRoot->GetWorldTransform();
    D3DXMATRIX kSkin;
    D3DXMatrixIdentity(&kSkin);
    NiDX9Renderer::TransformToD3DMatrix(kSkin, kRootWorld.m_kRotate, kRootWorld.m_kTranslate,
                                        kRootWorld.m_fScale);
    const D3DXMATRIX kView(pkRenderer->GetD3DView());
    D3DXMatrixMultiply(&kMatrix, &kSkin, &kView);
    const std::uint32_t uiForm = (uiId - Map::DEFINED_SKINWORLDVIEW) % 4;
    if (uiId - Map::DEFINED_SKINWORLDVIEW >= 4) {
        const D3DXMATRIX kProj(pkRenderer->GetD3DProj());
        D3DXMatrixMultiply(&kMatrix, &kMatrix, &kProj);
    }
    ApplyForm(kMatrix, (uiForm & 1) != 0, uiForm >= 2);
    return true;
}

// MaterialValue
//   A material colour with the material's alpha, or the shininess four times. False without a
//   material property.
bool MaterialValue(const NiPropertyState* pkState, std::uint32_t uiId, float (&afVector)[4]) {
    const NiMaterialProperty* pkMaterial = pkState ? pkState->GetMaterial() : nullptr;
    if (!pkMaterial) {
        return false;
    }
    const float fAlpha = pkMaterial->GetAlpha();
    switch (uiId) {
    case Map::DEFINED_MATERIAL_DIFFUSE:
        MaterialColor(afVector, pkMaterial->GetDiffuseColor(), fAlpha);
        break;
    case Map::DEFINED_MATERIAL_AMBIENT:
        MaterialColor(afVector, pkMaterial->GetAmbientColor(), fAlpha);
        break;
    case Map::DEFINED_MATERIAL_SPECULAR:
        MaterialColor(afVector, pkMaterial->GetSpecularColor(), fAlpha);
        break;
    case Map::DEFINED_MATERIAL_EMISSIVE:
        MaterialColor(afVector, pkMaterial->GetEmittance(), fAlpha);
        break;
    default: {
        const float fPower = pkMaterial->GetShininess();
        SetVector(afVector, fPower, fPower, fPower, fPower);
        break;
    }
    }
    return true;
}

// TimeValue
//   The geometry's update time (its RUD_UpdateTime extra data), its sine, cosine or tangent
//   four times, or all four in one. False when the geometry has no such time.
bool TimeValue(const NiGeometry* pkGeometry, std::uint32_t uiId, float (&afVector)[4]) {
    const NiFloatExtraData* pkTime =
        pkGeometry
            ? NiDynamicCast<const NiFloatExtraData>(pkGeometry->GetExtraData("RUD_UpdateTime"))
            : nullptr;
    if (!pkTime) {
        return false;
    }
    const float fTime = pkTime->GetValue();
    switch (uiId) {
    case Map::DEFINED_TIME:
        SetVector(afVector, fTime, fTime, fTime, fTime);
        break;
    case Map::DEFINED_SIN_TIME: {
        const float fSin = std::sin(fTime);
        SetVector(afVector, fSin, fSin, fSin, fSin);
        break;
    }
    case Map::DEFINED_COS_TIME: {
        const float fCos = std::cos(fTime);
        SetVector(afVector, fCos, fCos, fCos, fCos);
        break;
    }
    case Map::DEFINED_TAN_TIME: {
        const float fTan = std::tan(fTime);
        SetVector(afVector, fTan, fTan, fTan, fTan);
        break;
    }
    default:
        SetVector(afVector, fTime, std::sin(fTime), std::cos(fTime), std::tan(fTime));
        break;
    }
    return true;
}

// AmbientLightValue
//   The sum of the ambient lights' ambient colours times their dimmers, alpha 1.
void AmbientLightValue(const NiDynamicEffectState* pkEffects, float (&afVector)[4]) {
    SetVector(afVector, 0.0f, 0.0f, 0.0f, 1.0f);
    if (!pkEffects) {
        return;
    }
    NiDynamicEffectState::Iterator kPos = pkEffects->GetLightHeadPos();
    while (const NiDynamicEffect* pkEffect = pkEffects->GetNextLight(kPos)) {
        if (pkEffect->GetEffectType() != NiDynamicEffect::AMBIENT_LIGHT) {
            continue;
        }
        const NiLight* pkLight = static_cast<const NiLight*>(pkEffect);
        const NiColor& kAmbient = pkLight->GetAmbientColor();
        const float fDimmer = pkLight->GetDimmer();
        afVector[0] += kAmbient.r * fDimmer;
        afVector[1] += kAmbient.g * fDimmer;
        afVector[2] += kAmbient.b * fDimmer;
    }
}

} // namespace

NiDX9ShaderConstantMap::NiDX9ShaderConstantMap(NiDX9Renderer* pkRenderer)
    : NiD3DShaderConstantMap(pkRenderer) {}

NiDX9ShaderConstantMap::~NiDX9ShaderConstantMap() = default;

NiDX9ShaderConstantMap::DefinedValue NiDX9ShaderConstantMap::ComputeDefinedValue(
    std::uint32_t uiId, const NiD3DShaderConstantMapEntry* pkEntry, const NiGeometry* pkGeometry,
    const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
    const NiDynamicEffectState* pkEffects, D3DXMATRIX& kMatrix, float (&afVector)[4]) const {
    if (uiId >= DEFINED_PROJ && uiId <= DEFINED_WORLDVIEWPROJ_INVTRANSPOSE) {
        return TransformMatrix(m_pkD3DRenderer, uiId, kMatrix) ? DEFINED_VALUE_MATRIX
                                                               : DEFINED_VALUE_NONE;
    }
    if (uiId >= DEFINED_SKINWORLDVIEW && uiId <= DEFINED_SKINWORLDVIEWPROJ_INVTRANSPOSE) {
        return SkinMatrix(m_pkD3DRenderer, pkSkin, uiId, kMatrix) ? DEFINED_VALUE_MATRIX
                                                                  : DEFINED_VALUE_NONE;
    }
    if (uiId >= DEFINED_BONE_MATRIX3 && uiId <= DEFINED_SKINBONE_MATRIX4) {
        return DEFINED_VALUE_BONES;
    }
    if (uiId >= DEFINED_TEXTRANSFORM_BASE && uiId <= DEFINED_TEXTRANSFORM_SHADER_INVTRANSPOSE) {
        const std::uint32_t uiOffset = uiId - DEFINED_TEXTRANSFORM_BASE;
        const std::uint32_t uiForm = uiOffset % 4;
        BuildTextureTransformMatrix(
            kMatrix, TextureTransformOf(pkState, uiOffset / 4, pkEntry ? pkEntry->GetExtra() : 0),
            (uiForm & 1) != 0, uiForm >= 2);
        return DEFINED_VALUE_MATRIX;
    }
    if (uiId >= DEFINED_MATERIAL_DIFFUSE && uiId <= DEFINED_MATERIAL_POWER) {
        return MaterialValue(pkState, uiId, afVector) ? DEFINED_VALUE_VECTOR : DEFINED_VALUE_NONE;
    }
    if (uiId == DEFINED_TAYLOR_SIN || uiId == DEFINED_TAYLOR_COS) {
        return DEFINED_VALUE_ENTRY_DATA;
    }
    if (uiId >= DEFINED_TIME && uiId <= DEFINED_TIME_SIN_COS_TAN) {
        return TimeValue(pkGeometry, uiId, afVector) ? DEFINED_VALUE_VECTOR
                                                     : DEFINED_VALUE_MISSING_TIME;
    }
    if (uiId == DEFINED_AMBIENT_LIGHT) {
        AmbientLightValue(pkEffects, afVector);
        return DEFINED_VALUE_VECTOR;
    }
    // The light and eye values are recognised but have no value here.
    return DEFINED_VALUE_NONE;
}

std::uint32_t NiDX9ShaderConstantMap::SetDefinedConstant(
    NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry, NiGeometry* pkGeometry,
    NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition, NiDX9GeometryBufferData*,
    const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects, const NiTransform&,
    const NiBound&, std::uint32_t) {
    const std::uint32_t uiId = pkEntry->GetInternal();
    switch (ComputeDefinedValue(uiId, pkEntry, pkGeometry, pkSkin, pkState, pkEffects,
                                g_kResultMatrix, g_afResultVector)) {
    case DEFINED_VALUE_MATRIX:
        return pkProgram && pkProgram->SetShaderConstant(pkEntry, &g_kResultMatrix, 0)
                   ? RESULT_OK
                   : RESULT_SET_FAILED;
    case DEFINED_VALUE_VECTOR:
        return pkProgram && pkProgram->SetShaderConstant(pkEntry, g_afResultVector, 0)
                   ? RESULT_OK
                   : RESULT_SET_FAILED;
    case DEFINED_VALUE_ENTRY_DATA:
        return pkProgram && pkProgram->SetShaderConstant(pkEntry, nullptr, 0) ? RESULT_OK
                                                                              : RESULT_SET_FAILED;
    case DEFINED_VALUE_BONES: {
        if (!pkSkin || !pkPartition || !pkSkin->GetBoneMatrices()) {
            return RESULT_OK;
        }
        // The skin keeps its matrices' row count in the low byte of its layout value: the
        // registers each bone takes.
        const std::uint32_t uiRegistersPerBone = pkSkin->GetBoneMatrixForm() & 0xFF;
        return pkProgram && pkProgram->SetBoneMatrices(pkEntry, pkSkin->GetBoneMatrices(),
                                                       pkPartition->m_usBones, uiRegistersPerBone,
                                                       pkPartition->m_pusBones.get())
                   ? RESULT_OK
                   : RESULT_SET_FAILED;
    }
    case DEFINED_VALUE_MISSING_TIME:
        return RESULT_ENTRY_NOT_FOUND;
    default:
        return RESULT_OK;
    }
}

std::uint32_t NiDX9ShaderConstantMap::SetConstantConstant(NiD3DShaderProgram* pkProgram,
                                                          NiD3DShaderConstantMapEntry* pkEntry,
                                                          std::uint32_t) {
    const void* pvValue = ConstantFromEntryData(pkEntry);
    if (!pvValue) {
        return RESULT_NOTHING;
    }
    return pkProgram && pkProgram->SetShaderConstant(pkEntry, pvValue, 0) ? RESULT_OK
                                                                          : RESULT_SET_FAILED;
}

std::uint32_t NiDX9ShaderConstantMap::SetAttributeConstant(
    NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry, NiGeometry* pkGeometry,
    NiSkinInstance*, NiSkinPartition::Partition*, NiDX9GeometryBufferData*, const NiPropertyState*,
    const NiDynamicEffectState*, const NiTransform&, const NiBound&, std::uint32_t, bool bShared,
    NiExtraData* pkAttributeCache) {
    if (!pkGeometry) {
        return RESULT_NOTHING;
    }

    // The cache's next pair serves when it was made for this entry: the register, with 0xFF
    // in bits 16-23 for the shader's own maps.
    NiExtraData* pkExtra = nullptr;
    NiSCMExtraData* pkCache = NiDynamicCast<NiSCMExtraData>(pkAttributeCache);
    if (pkCache && pkCache->m_pkFirstEntries &&
        pkCache->m_uiFirstCount < pkCache->m_uiFirstCapacity) {
        const std::uint32_t uiKey =
            (pkEntry->GetShaderRegister() & 0xFFFF) | (bShared ? 0x00FF0000u : 0u);
        const NiSCMExtraData::Entry& kPair = pkCache->m_pkFirstEntries[pkCache->m_uiFirstCount];
        if (kPair.m_uiKey == uiKey && kPair.m_pkExtra) {
            pkExtra = kPair.m_pkExtra;
            pkCache->m_uiFirstCount++;
        }
    }
    if (!pkExtra) {
        pkExtra = pkGeometry->GetExtraData(pkEntry->GetKey());
    }

    const void* pvValue = nullptr;
    if (!pkExtra) {
        pvValue = ConstantFromEntryData(pkEntry);
        if (!pvValue) {
            return RESULT_ENTRY_NOT_FOUND;
        }
    } else {
        pvValue = ConstantFromExtraData(pkEntry, pkExtra);
        if (!pvValue) {
            return RESULT_INVALID_MAPPING;
        }
    }

    std::uint32_t uiCount = 0;
    if (pkEntry->IsTexture()) {
        return RESULT_OK;
    }
    if (pkEntry->IsMatrix4()) {
        uiCount = 4;
    } else if (pkEntry->IsMatrix3()) {
        uiCount = 3;
    }
    return pkProgram && pkProgram->SetShaderConstant(pkEntry, pvValue, uiCount) ? RESULT_OK
                                                                                : RESULT_SET_FAILED;
}

std::uint32_t NiDX9ShaderConstantMap::SetGlobalConstant(NiD3DShaderProgram* pkProgram,
                                                        NiD3DShaderConstantMapEntry* pkEntry,
                                                        std::uint32_t) {
    const std::uint8_t* pucData = static_cast<const std::uint8_t*>(pkEntry->GetDataSource());
    const std::uint32_t uiSize = pucData ? pkEntry->GetDataSize() : 0;
    float afData[16] = {};
    std::uint32_t uiNeeded = 0;
    switch (pkEntry->GetAttributeType()) {
    case Entry::ATTRIB_TYPE_BOOL:
        uiNeeded = 1;
        break;
    case Entry::ATTRIB_TYPE_UNSIGNEDINT:
    case Entry::ATTRIB_TYPE_FLOAT:
        uiNeeded = 4;
        break;
    case Entry::ATTRIB_TYPE_POINT2:
        uiNeeded = 8;
        break;
    case Entry::ATTRIB_TYPE_POINT3:
        uiNeeded = 12;
        break;
    case Entry::ATTRIB_TYPE_POINT4:
    case Entry::ATTRIB_TYPE_COLOR:
        uiNeeded = 16;
        break;
    case Entry::ATTRIB_TYPE_MATRIX3:
        uiNeeded = 36;
        break;
    case Entry::ATTRIB_TYPE_MATRIX4:
        uiNeeded = 64;
        break;
    default:
        // No register form: nothing to upload.
        return RESULT_OK;
    }
    if (uiSize < uiNeeded) {
        return RESULT_NOTHING;
    }
    if (!pkEntry->IsBool()) {
        std::memcpy(afData, pucData, uiNeeded);
    }

    float* pf = g_afGlobalValue;
    switch (pkEntry->GetAttributeType()) {
    case Entry::ATTRIB_TYPE_BOOL: {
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
    return pkProgram && pkProgram->SetShaderConstant(pkEntry, g_afGlobalValue, 0)
               ? RESULT_OK
               : RESULT_SET_FAILED;
}
