// The values an effect parameter takes from the renderer: its transforms and their products,
// inverses and transposes, the skin's bone matrices, the texture transforms of the texturing
// property's maps, the material, the Taylor-series vectors, the time from "RUD_UpdateTime"
// and the ambient light; and the properties of the geometry's lights and texture effects.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiLight.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderConstantMap.h"
#include "engine/renderer/shader/NiD3DShaderConstantUploads.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"
#include "engine/shaders/effect/NiD3DXEffectParameter.h"
#include "platform/d3dx9/D3DX9Math.h"

namespace {

using Map = NiD3DShaderConstantMap;

// The object-value buffer the object values are evaluated into.
float g_afObjectValue[16];

// FromBits
//   The float of a bit pattern.
float FromBits(std::uint32_t uiBits) {
    float fValue = 0.0f;
    // Copying the bytes reinterprets the pattern without a numeric conversion and without breaking
    // the aliasing rules, as a pointer cast would.
    std::memcpy(&fValue, &uiBits, sizeof(fValue));
    return fValue;
}

// The Taylor-series coefficients of sine and cosine, to the bit.
const D3DXVECTOR4 kTaylorSin(FromBits(0x3F800000), FromBits(0xBE257EB5), FromBits(0x3C088865),
                             FromBits(0xB9500C47));
const D3DXVECTOR4 kTaylorCos(FromBits(0xBF000000), FromBits(0xBD2AAAAA), FromBits(0xBAB60B61),
                             FromBits(0x37D00D01));

// SetMatrixForm
//   kMatrix inverted when asked (a matrix without an inverse stays as it is), then set plain
//   or transposed.
bool SetMatrixForm(ID3DXEffect* pkEffect, D3DXHANDLE hParameter, D3DXMATRIX kMatrix, bool bInvert,
                   bool bTranspose) {
    // kMatrix is a by-value copy, so inverting it in place leaves the caller's matrix alone.
    // Asking for both forms gives the transpose of the inverse.
    if (bInvert) {
        D3DXMatrixInverse(&kMatrix, nullptr, &kMatrix);
    }
    const HRESULT hr = bTranspose ? pkEffect->SetMatrixTranspose(hParameter, &kMatrix)
                                  : pkEffect->SetMatrix(hParameter, &kMatrix);
    return SUCCEEDED(hr);
}

// TextureTransformOf
//   The texture transform of map group uiGroup (0 base to 5 bump, 6 the decal uiIndex, 7 the
//   shader map uiIndex); null for a missing property, map or transform, or an index at or
//   beyond its count.
NiTextureTransform* TextureTransformOf(const NiPropertyState* pkState, std::uint32_t uiGroup,
                                       std::uint32_t uiIndex) {
    const NiTexturingProperty* pkTexturing = pkState ? pkState->GetTexturing() : nullptr;
    if (!pkTexturing) {
        return nullptr;
    }
    const NiTexturingProperty::Map* pkMap = nullptr;
    // Groups below DECAL_BASE are map ids already and ignore uiIndex; the decal and shader groups
    // use it to pick one of several maps, after checking it against the count.
    if (uiGroup < NiTexturingProperty::DECAL_BASE) {
        pkMap = pkTexturing->GetMap(uiGroup);
    } else if (uiGroup == NiTexturingProperty::DECAL_BASE) {
        if (uiIndex < pkTexturing->GetDecalMapCount()) {
            pkMap = pkTexturing->GetDecalMap(uiIndex);
        }
    } else if (uiIndex < pkTexturing->GetShaderMapCount()) {
        pkMap = pkTexturing->GetShaderMapAt(uiIndex);
    }
    return pkMap ? pkMap->GetTextureTransform() : nullptr;
}

// AmbientLight
//   (0, 0, 0, 1) plus every ambient light's ambient colour times its dimmer.
D3DXVECTOR4 AmbientLight(const NiDynamicEffectState* pkEffects) {
    // The sum starts at black with w = 1, and the loop never touches w. Nothing is clamped:
    // ambient lights of (0.2, 0.2, 0.2) at dimmer 1 and (0.4, 0, 0) at dimmer 0.5 give (0.4, 0.2,
    // 0.2, 1).
    D3DXVECTOR4 kValue(0.0f, 0.0f, 0.0f, 1.0f);
    if (!pkEffects) {
        return kValue;
    }
    NiDynamicEffectState::Iterator kPos = pkEffects->GetLightHeadPos();
    while (kPos) {
        // This call also moves kPos on, so it has to come before the continue below; otherwise a
        // light of another kind would keep the loop on the same place for good.
        const NiDynamicEffect* pkEffect = pkEffects->GetNextLight(kPos);
        if (!pkEffect || pkEffect->GetEffectType() != NiDynamicEffect::AMBIENT_LIGHT) {
            continue;
        }
        const NiLight* pkLight = static_cast<const NiLight*>(pkEffect);
        const NiColor& kAmbient = pkLight->GetAmbientColor();
        const float fDimmer = pkLight->GetDimmer();
        kValue.x += kAmbient.r * fDimmer;
        kValue.y += kAmbient.g * fDimmer;
        kValue.z += kAmbient.b * fDimmer;
    }
    return kValue;
}

} // namespace

// Finds the id range m_uiPredefined falls in, gets the value for it and sets it on m_hParameter.
// True does not always mean that a value was set: a missing skin, partition or material value, and
// the light and eye ids, also answer true and leave the effect's current value in place. False
// means an id outside the ranges, no DX9 renderer, no time value, no memory for the bones, or a
// failed effect call.
bool NiD3DXEffectParameter::SetPredefinedValue(ID3DXEffect* pkEffect, NiGeometry* pkGeometry,
                                               NiSkinInstance* pkSkin,
                                               NiSkinPartition::Partition* pkPartition,
                                               const NiPropertyState* pkState,
                                               const NiDynamicEffectState* pkEffects) {
    const std::uint32_t uiId = m_uiPredefined;
    if (uiId >= Map::DEFINED_PROJ && uiId <= Map::DEFINED_WORLDVIEWPROJ_INVTRANSPOSE) {
        const NiDX9Renderer* pkRenderer = NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
        if (!pkRenderer) {
            return false;
        }
        // The form is read off the id itself: counted from 1, every second id asks for the
        // inverse, and ids above 12 for the transpose. Id 2 gives (1 % 12) % 2 = 1, an inverse; id
        // 14 gives the same remainder and is above 12, so it is inverted and transposed.
        // Renumbering the map's ids would break this.
        return SetMatrixForm(pkEffect, m_hParameter, NiDX9DefinedTransform(*pkRenderer, uiId),
                             ((uiId - 1) % 12) % 2 == 1, uiId > 12);
    }
    if (uiId >= Map::DEFINED_SKINWORLDVIEW && uiId <= Map::DEFINED_SKINWORLDVIEWPROJ_INVTRANSPOSE) {
        const NiDX9Renderer* pkRenderer = NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
        // The skin is checked before the renderer, so a geometry without a skin succeeds even when
        // there is no DX9 renderer.
        const float* pfRoot = pkSkin ? static_cast<const float*>(pkSkin->GetRootMatrix()) : nullptr;
        if (!pfRoot) {
            // Without a skin (or the root matrix the renderer keeps with it) nothing is set.
            return true;
        }
        if (!pkRenderer) {
            return false;
        }
        const D3DXMATRIX kSkinWorld(pfRoot);
        const D3DXMATRIX kView(pkRenderer->GetD3DView());
        D3DXMATRIX kMatrix;
        // D3DX works with row vectors, so the transform applied first stands on the left: skin to
        // world, then view, then projection.
        D3DXMatrixMultiply(&kMatrix, &kSkinWorld, &kView);
        const std::uint32_t uiOffset = uiId - Map::DEFINED_SKINWORLDVIEW;
        // Offsets 0 to 3 are the world-view forms and offsets from 4 on the same four forms with
        // the projection. Offset 7, for example, includes the projection, is inverted (7 % 2 = 1)
        // and transposed (7 % 4 = 3).
        if (uiOffset >= 4) {
            const D3DXMATRIX kProj(pkRenderer->GetD3DProj());
            D3DXMatrixMultiply(&kMatrix, &kMatrix, &kProj);
        }
        return SetMatrixForm(pkEffect, m_hParameter, kMatrix, uiOffset % 2 == 1, uiOffset % 4 >= 2);
    }
    if (uiId >= Map::DEFINED_BONE_MATRIX3 && uiId <= Map::DEFINED_SKINBONE_MATRIX4) {
        // The plain and the skin bone ids share one path; only the number of rows tells them
        // apart.
        const bool bThreeRows =
            uiId == Map::DEFINED_BONE_MATRIX3 || uiId == Map::DEFINED_SKINBONE_MATRIX3;
        return SetBoneMatrices(pkEffect, pkSkin, pkPartition, bThreeRows ? 3 : 4);
    }
    if (uiId >= Map::DEFINED_TEXTRANSFORM_BASE &&
        uiId <= Map::DEFINED_TEXTRANSFORM_SHADER_INVTRANSPOSE) {
        // Four ids belong to each map group, so the quotient by 4 is the group and the remainder
        // the form. Offset 27 is group 6, a decal map picked by m_uiIndex; its odd offset is
        // passed to the builder, and remainder 3 selects the transposing setter.
        const std::uint32_t uiOffset = uiId - Map::DEFINED_TEXTRANSFORM_BASE;
        D3DXMATRIX kMatrix;
        Map::BuildTextureTransformMatrix(kMatrix,
                                         TextureTransformOf(pkState, uiOffset / 4, m_uiIndex),
                                         uiOffset % 2 == 1, false);
        const HRESULT hr = uiOffset % 4 >= 2 ? pkEffect->SetMatrixTranspose(m_hParameter, &kMatrix)
                                             : pkEffect->SetMatrix(m_hParameter, &kMatrix);
        return SUCCEEDED(hr);
    }
    if ((uiId >= Map::DEFINED_LIGHT_POS_WS && uiId <= Map::DEFINED_LIGHT_DIR_OS) ||
        uiId == Map::DEFINED_EYE_POS || uiId == Map::DEFINED_EYE_DIR) {
        // Recognised, but there is nothing to set.
        return true;
    }
    if (uiId >= Map::DEFINED_MATERIAL_DIFFUSE && uiId <= Map::DEFINED_MATERIAL_POWER) {
        float afValue[4];
        // Without a material value the parameter keeps what it has and the call still succeeds,
        // unlike the time values further down, whose failure is reported.
        if (!ComputeMaterialValue(pkState, uiId - Map::DEFINED_MATERIAL_DIFFUSE, afValue)) {
            return true;
        }
        // Power is a single float and needs the scalar setter; the other material values are set
        // as vectors of four.
        if (uiId == Map::DEFINED_MATERIAL_POWER) {
            return SUCCEEDED(pkEffect->SetFloat(m_hParameter, afValue[0]));
        }
        const D3DXVECTOR4 kValue(afValue);
        return SUCCEEDED(pkEffect->SetVector(m_hParameter, &kValue));
    }
    if (uiId == Map::DEFINED_TAYLOR_SIN || uiId == Map::DEFINED_TAYLOR_COS) {
        const D3DXVECTOR4& kValue = uiId == Map::DEFINED_TAYLOR_SIN ? kTaylorSin : kTaylorCos;
        return SUCCEEDED(pkEffect->SetVector(m_hParameter, &kValue));
    }
    if (uiId >= Map::DEFINED_TIME && uiId <= Map::DEFINED_TIME_SIN_COS_TAN) {
        float afValue[4];
        // The time comes by way of the geometry, and a failure here makes the whole call fail.
        if (!ComputeTimeValue(pkGeometry, uiId - Map::DEFINED_TIME, afValue)) {
            return false;
        }
        // This id uses all four computed floats; the others in the range use the first alone.
        if (uiId == Map::DEFINED_TIME_SIN_COS_TAN) {
            const D3DXVECTOR4 kValue(afValue);
            return SUCCEEDED(pkEffect->SetVector(m_hParameter, &kValue));
        }
        return SUCCEEDED(pkEffect->SetFloat(m_hParameter, afValue[0]));
    }
    if (uiId == Map::DEFINED_AMBIENT_LIGHT) {
        const D3DXVECTOR4 kValue = AmbientLight(pkEffects);
        return SUCCEEDED(pkEffect->SetVector(m_hParameter, &kValue));
    }
    return false;
}

// Gathers the bones of one partition from the skin's buffer into a shared array of 4 x 4 matrices
// and hands that to the effect. Matrix ui of the result is the partition's own bone ui, which
// m_pusBones translates to a bone of the skin. Missing skin, buffer, partition or bone list count
// as nothing to do and answer true.
bool NiD3DXEffectParameter::SetBoneMatrices(ID3DXEffect* pkEffect, NiSkinInstance* pkSkin,
                                            NiSkinPartition::Partition* pkPartition,
                                            std::uint32_t uiRows) {
    const float* pfBuffer = pkSkin ? static_cast<const float*>(pkSkin->GetBoneMatrices()) : nullptr;
    if (!pfBuffer || !pkPartition) {
        return true;
    }
    const std::uint32_t uiBones = pkPartition->m_usBones;
    if (uiBones != 0 && !pkPartition->m_pusBones) {
        return true;
    }

    // Grown to the larger of the array size and the partition's bones, so that a partition
    // with more bones than the array holds never writes past it.
    const std::uint32_t uiNeeded = std::max(m_uiArrayCount, uiBones);
    // The scratch array is shared through static members and never shrinks. Growing drops the old
    // contents, which is fine because every matrix sent below is written afresh in this call.
    if (uiNeeded > ms_uiBoneMatrixCount) {
        // The nothrow form answers null when memory runs out. The old array and its count are
        // replaced only after that test, so they still match each other when the call fails.
        std::unique_ptr<float[]> spGrown(new (std::nothrow) float[std::size_t{uiNeeded} * 16]);
        if (!spGrown) {
            return false;
        }
        ms_pfBoneMatrices = std::move(spGrown);
        ms_uiBoneMatrixCount = uiNeeded;
    }

    // The buffer holds the skin's bones, each of its registers per bone as rows of four.
    const std::uint32_t uiBufferRows = pkSkin->GetBoneMatrixForm() & 0xFF;
    const std::uint32_t uiBufferBones = pkSkin->GetBoneMatrixAllocatedSize();
    // Copies no more rows than the buffer has for a bone. With 4 rows asked and 3 stored, 3 are
    // copied and the last row stays (0, 0, 0, 1) from the identity.
    const std::uint32_t uiRowsCopied = std::min(uiRows, uiBufferRows);
    static const float kafIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (std::uint32_t ui = 0; ui < uiBones; ui++) {
        float* pfMatrix = ms_pfBoneMatrices.get() + std::size_t{ui} * 16;
        // The identity goes in first because the copy below may fill just some of the rows, or be
        // skipped altogether.
        std::memcpy(pfMatrix, kafIdentity, sizeof(kafIdentity));
        const std::uint32_t uiBone = pkPartition->m_pusBones[ui];
        // A bone index beyond what the buffer was allocated for keeps the identity, so nothing is
        // read past the buffer's end.
        if (uiBone >= uiBufferBones) {
            continue;
        }
        // The source is packed by the buffer's row count, the destination by 16 floats a matrix.
        // With 3 rows a bone, bone 5 starts at float 5 x 3 x 4 = 60.
        std::memcpy(pfMatrix, pfBuffer + std::size_t{uiBone} * uiBufferRows * 4,
                    sizeof(float) * 4 * uiRowsCopied);
    }
    // The cast relies on a D3DXMATRIX being 16 consecutive floats. Just the partition's uiBones
    // matrices are sent, even when the parameter's array or the scratch is larger.
    return SUCCEEDED(pkEffect->SetMatrixTransposeArray(
        m_hParameter, reinterpret_cast<const D3DXMATRIX*>(ms_pfBoneMatrices.get()), uiBones));
}

// Evaluates one property of a light or texture effect and sets it with the effect call that fits
// its number of floats. RESULT_NOT_SET means the mapping has no layout, RESULT_EFFECT_NOT_FOUND
// that the evaluation failed though a value was still sent, and RESULT_UNSUPPORTED that the value
// could not be set.
std::uint32_t NiD3DXEffectParameter::SetObjectValue(ID3DXEffect* pkEffect,
                                                    const NiDynamicEffectState* pkEffects,
                                                    const NiTransform& kWorld,
                                                    const NiBound& kWorldBound) {
    std::uint32_t uiRegisters = 0;
    std::uint32_t uiFloats = 0;
    if (Map::GetObjectConstantLayout(m_uiObjectMapping, uiRegisters, uiFloats) == 0) {
        return RESULT_NOT_SET;
    }
    const NiDynamicEffect* pkObject =
        NiDX9ShaderConstantMap::GetObjectEffect(pkEffects, m_uiObjectType, m_uiIndex);
    // The buffer is shared by all parameters, so it is zeroed to keep the previous value out of
    // any floats this one leaves unwritten.
    std::fill(std::begin(g_afObjectValue), std::end(g_afObjectValue), 0.0f);
    // A failed evaluation does not end the method: the buffer is still sent, and this result is
    // reported unless the effect call fails too.
    std::uint32_t uiResult =
        NiDX9ShaderConstantMap::ComputeObjectValue(m_uiObjectMapping, pkObject, kWorld, kWorldBound,
                                                   g_afObjectValue) == Map::RESULT_OK
            ? RESULT_OK
            : RESULT_EFFECT_NOT_FOUND;
    HRESULT hr = E_FAIL;
    switch (uiFloats) {
    case 1:
        hr = pkEffect->SetFloat(m_hParameter, g_afObjectValue[0]);
        break;
    case 4: {
        const D3DXVECTOR4 kValue(g_afObjectValue);
        hr = pkEffect->SetVector(m_hParameter, &kValue);
        break;
    }
    case 12:
    // Both matrix sizes are read as 16 floats, which the buffer always has; for a 12-float layout
    // the last row comes from the floats past the value.
    case 16: {
        const D3DXMATRIX kValue(g_afObjectValue);
        hr = pkEffect->SetMatrix(m_hParameter, &kValue);
        break;
    }
    default:
        return RESULT_UNSUPPORTED;
    }
    // A failed effect call takes precedence over the result of the evaluation.
    if (FAILED(hr)) {
        uiResult = RESULT_UNSUPPORTED;
    }
    return uiResult;
}
