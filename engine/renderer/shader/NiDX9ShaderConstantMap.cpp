/*
 * Computes the engine-defined shader constants and uploads them to a program, along with
 * attribute, global and fixed entries. ComputeDefinedValue sorts an id by range, fills either a
 * matrix or a vector through the helpers, and reports which; SetDefinedConstant then picks the
 * matching upload. Ids are decoded by arithmetic on their offset within a range, so the order of
 * the ids is part of the contract. The two scratch results are shared by the whole process, so a
 * value must be uploaded before the next one is computed.
 */
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderConstantUploads.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "platform/d3dx9/D3DX9Math.h"

namespace {

using Map = NiD3DShaderConstantMap;

// The scratch results of an upload.
D3DXMATRIX g_kResultMatrix;
// SetDefinedConstant fills and uploads this within one call; the next vector value overwrites it.
float g_afResultVector[4];

// ApplyForm
//   kMatrix inverted (left as it is when it has no inverse) and then transposed, as asked.
void ApplyForm(D3DXMATRIX& kMatrix, bool bInvert, bool bTranspose) {
    // D3DX lets the output be the input matrix, so both steps work in place. Asking for both gives
    // the inverse transpose.
    if (bInvert) {
        D3DXMatrixInverse(&kMatrix, nullptr, &kMatrix);
    }
    if (bTranspose) {
        D3DXMatrixTranspose(&kMatrix, &kMatrix);
    }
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
    // The first six maps sit in the fixed array, so the index is checked against its size before
    // the read. Decal and shader maps are picked by uiExtra instead, since one uiMap value stands
    // for the whole group.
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

// TransformMatrix
//   Defined ids 1 to 24 in their form: odd positions of each twelve inverted, 13 to 24
//   transposed. False without a renderer.
bool TransformMatrix(const NiDX9Renderer* pkRenderer, std::uint32_t uiId, D3DXMATRIX& kMatrix) {
    if (!pkRenderer) {
        return false;
    }
    kMatrix = NiDX9DefinedTransform(*pkRenderer, uiId);
    // Id 16 has offset 15, and 15 % 12 = 3 is odd, so it is inverted; 16 > 12 makes it transposed
    // too. NiDX9DefinedTransform supplies the view matrix for it, as 3 / 2 = 1. The id must be at
    // least 1, because the unsigned subtraction wraps at 0.
    ApplyForm(kMatrix, (((uiId - 1) % 12) & 1) != 0, uiId > 12);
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
    // Elements that the conversion does not write keep their identity values.
    D3DXMatrixIdentity(&kSkin);
    NiDX9Renderer::TransformToD3DMatrix(kSkin, kRootWorld.m_kRotate, kRootWorld.m_kTranslate,
                                        kRootWorld.m_fScale);
    const D3DXMATRIX kView(pkRenderer->GetD3DView());
    // D3DX matrices act on row vectors, so the transform applied first stands on the left: skin
    // root, then view, then projection.
    D3DXMatrixMultiply(&kMatrix, &kSkin, &kView);
    // Eight ids run in two groups of four: plain, inverted, transposed, both. Offset 6 is in the
    // second group, so the projection is multiplied in, and 6 % 4 = 2 asks for the transpose
    // alone. The form is applied last so that it covers the whole product.
    const std::uint32_t uiForm = (uiId - Map::DEFINED_SKINWORLDVIEW) % 4;
    if (uiId - Map::DEFINED_SKINWORLDVIEW >= 4) {
        const D3DXMATRIX kProj(pkRenderer->GetD3DProj());
        D3DXMatrixMultiply(&kMatrix, &kMatrix, &kProj);
    }
    ApplyForm(kMatrix, (uiForm & 1) != 0, uiForm >= 2);
    return true;
}

// AmbientLightValue
//   The sum of the ambient lights' ambient colours times their dimmers, alpha 1.
void AmbientLightValue(const NiDynamicEffectState* pkEffects, float (&afVector)[4]) {
    // Set before the null test, so a draw without effects still gets opaque black. The sum is not
    // clamped: greys of 0.8 at dimmer 1 and 0.8 at dimmer 0.5 give 1.2.
    afVector[0] = afVector[1] = afVector[2] = 0.0f;
    afVector[3] = 1.0f;
    if (!pkEffects) {
        return;
    }
    NiDynamicEffectState::Iterator kPos = pkEffects->GetLightHeadPos();
    while (const NiDynamicEffect* pkEffect = pkEffects->GetNextLight(kPos)) {
        if (pkEffect->GetEffectType() != NiDynamicEffect::AMBIENT_LIGHT) {
            continue;
        }
        // The type test above is what makes this downcast valid.
        const NiLight* pkLight = static_cast<const NiLight*>(pkEffect);
        const NiColor& kAmbient = pkLight->GetAmbientColor();
        const float fDimmer = pkLight->GetDimmer();
        afVector[0] += kAmbient.r * fDimmer;
        afVector[1] += kAmbient.g * fDimmer;
        afVector[2] += kAmbient.b * fDimmer;
    }
}

} // namespace

D3DXMATRIX NiDX9DefinedTransform(const NiDX9Renderer& kRenderer, std::uint32_t uiId) {
    const D3DXMATRIX kProj(kRenderer.GetD3DProj());
    const D3DXMATRIX kView(kRenderer.GetD3DView());
    const D3DXMATRIX kWorld(kRenderer.GetD3DWorld());
    D3DXMATRIX kMatrix;
    // Halving drops the inverted bit, so a plain id and its inverse share a case. Ids 9, 10, 21
    // and 22 all reduce to 4, view times projection. The default case is 5, the full product. The
    // result is returned by value, so a caller can invert or transpose it without touching the
    // renderer's matrices.
    switch (((uiId - 1) % 12) / 2) {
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
    return kMatrix;
}

NiDX9ShaderConstantMap::NiDX9ShaderConstantMap(NiDX9Renderer* pkRenderer)
    : NiD3DShaderConstantMap(pkRenderer) {}

NiDX9ShaderConstantMap::~NiDX9ShaderConstantMap() = default;

NiDX9ShaderConstantMap::DefinedValue NiDX9ShaderConstantMap::ComputeDefinedValue(
    std::uint32_t uiId, const NiD3DShaderConstantMapEntry* pkEntry, const NiGeometry* pkGeometry,
    const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
    const NiDynamicEffectState* pkEffects, D3DXMATRIX& kMatrix, float (&afVector)[4]) const {
    // The range tests depend on the ids of each group being consecutive. A failed helper gives
    // DEFINED_VALUE_NONE, which SetDefinedConstant treats as success with nothing uploaded.
    if (uiId >= DEFINED_PROJ && uiId <= DEFINED_WORLDVIEWPROJ_INVTRANSPOSE) {
        return TransformMatrix(m_pkD3DRenderer, uiId, kMatrix) ? DEFINED_VALUE_MATRIX
                                                               : DEFINED_VALUE_NONE;
    }
    if (uiId >= DEFINED_SKINWORLDVIEW && uiId <= DEFINED_SKINWORLDVIEWPROJ_INVTRANSPOSE) {
        return SkinMatrix(m_pkD3DRenderer, pkSkin, uiId, kMatrix) ? DEFINED_VALUE_MATRIX
                                                                  : DEFINED_VALUE_NONE;
    }
    // Only the kind is reported here. The bone matrices stay in the skin and are not copied to
    // kMatrix, since they go up as an array through SetBoneMatrices.
    if (uiId >= DEFINED_BONE_MATRIX3 && uiId <= DEFINED_SKINBONE_MATRIX4) {
        return DEFINED_VALUE_BONES;
    }
    if (uiId >= DEFINED_TEXTRANSFORM_BASE && uiId <= DEFINED_TEXTRANSFORM_SHADER_INVTRANSPOSE) {
        // Four ids serve each map. Offset 26 gives map 26 / 4 = 6, the decal chosen by the entry's
        // extra value, and form 26 % 4 = 2, transposed. The result counts as a matrix even when no
        // texture transform was found, so the registers are still written.
        const std::uint32_t uiOffset = uiId - DEFINED_TEXTRANSFORM_BASE;
        const std::uint32_t uiForm = uiOffset % 4;
        BuildTextureTransformMatrix(
            kMatrix, TextureTransformOf(pkState, uiOffset / 4, pkEntry ? pkEntry->GetExtra() : 0),
            (uiForm & 1) != 0, uiForm >= 2);
        return DEFINED_VALUE_MATRIX;
    }
    if (uiId >= DEFINED_MATERIAL_DIFFUSE && uiId <= DEFINED_MATERIAL_POWER) {
        return ComputeMaterialValue(pkState, uiId - DEFINED_MATERIAL_DIFFUSE, afVector)
                   ? DEFINED_VALUE_VECTOR
                   : DEFINED_VALUE_NONE;
    }
    if (uiId == DEFINED_TAYLOR_SIN || uiId == DEFINED_TAYLOR_COS) {
        return DEFINED_VALUE_ENTRY_DATA;
    }
    // A missing time has its own result because, unlike other absent values, it must reach the
    // caller as RESULT_ENTRY_NOT_FOUND.
    if (uiId >= DEFINED_TIME && uiId <= DEFINED_TIME_SIN_COS_TAN) {
        return ComputeTimeValue(pkGeometry, uiId - DEFINED_TIME, afVector)
                   ? DEFINED_VALUE_VECTOR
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
    // The entry is read without a test, so it must not be null. A null program is tolerated and
    // ends in RESULT_SET_FAILED once there is a value to upload.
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
        // A draw without a skin, partition or bone matrices has nothing to upload, which is not an
        // error.
        if (!pkSkin || !pkPartition || !pkSkin->GetBoneMatrices()) {
            return RESULT_OK;
        }
        // The skin keeps its matrices' row count in the low byte of its layout value: the
        // registers each bone takes.
        const std::uint32_t uiRegistersPerBone = pkSkin->GetBoneMatrixForm() & 0xFF;
        // The partition's bone list goes along as the index list, with its bone count, so the
        // upload follows the partition's bones and not the whole skin. A low byte of 3 means three
        // registers for each bone.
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
    return UploadEntryData(pkProgram, pkEntry);
}

std::uint32_t NiDX9ShaderConstantMap::SetAttributeConstant(
    NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry, NiGeometry* pkGeometry,
    NiSkinInstance*, NiSkinPartition::Partition*, NiDX9GeometryBufferData*, const NiPropertyState*,
    const NiDynamicEffectState*, const NiTransform&, const NiBound&, std::uint32_t, bool bShared,
    NiExtraData* pkAttributeCache) {
    if (!pkGeometry) {
        return RESULT_NOTHING;
    }
    const void* pvValue = nullptr;
    const std::uint32_t uiResult = FindAttributeValue(*pkEntry, pkGeometry, pkAttributeCache,
                                                      NiD3DAttributeList::VERTEX, bShared, pvValue);
    if (uiResult != RESULT_OK) {
        return uiResult;
    }
    std::uint32_t uiCount = 0;
    // Tested after the lookup, so a texture attribute that cannot be found still returns the
    // lookup's error.
    if (pkEntry->IsTexture()) {
        return RESULT_OK;
    }
    // The count stays 0 for types other than matrices; a matrix passes its number of rows, 4 or 3.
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
    return UploadGlobalConstant(pkProgram, pkEntry);
}
