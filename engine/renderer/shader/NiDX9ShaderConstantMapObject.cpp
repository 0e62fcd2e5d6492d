// The object entries of the Direct3D 9 constant map: the values of the lights and texture
// effects that reach the geometry, chosen by object type and index from its effect state.

#include <cmath>
#include <cstring>

#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/scene/NiSpotLight.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderConstantUploads.h"
#include "engine/renderer/shader/NiDX9ShaderConstantMap.h"

namespace {

using Entry = NiD3DShaderConstantMapEntry;
using Map = NiD3DShaderConstantMap;

// How far against a directional light its stand-in position lies.
constexpr float kDirectionalLightDistance = -1048576.0f;

constexpr float kPi = 3.14159265358979f;

// Vector4
//   Writes (x, y, z, w) to the first four floats.
void Vector4(float (&afValue)[16], float fX, float fY, float fZ, float fW) {
    afValue[0] = fX;
    afValue[1] = fY;
    afValue[2] = fZ;
    afValue[3] = fW;
}

// Point4
//   Writes (point, w).
void Point4(float (&afValue)[16], const NiPoint3& kPoint, float fW) {
    Vector4(afValue, kPoint.x, kPoint.y, kPoint.z, fW);
}

// Identity
//   Writes the 4x4 identity.
void Identity(float (&afValue)[16]) {
    std::memset(afValue, 0, sizeof(afValue));
    afValue[0] = afValue[5] = afValue[10] = afValue[15] = 1.0f;
}

// Rotate
//   M p.
NiPoint3 Rotate(const NiMatrix3& kMatrix, const NiPoint3& kPoint) {
    // Each component is a row of the matrix dotted with the point, so the point is treated as a
    // column vector. NiPoint3::TimesMatrix, used further down, multiplies from the other side and
    // so applies the transpose.
    return NiPoint3(kMatrix.GetRow(0).Dot(kPoint), kMatrix.GetRow(1).Dot(kPoint),
                    kMatrix.GetRow(2).Dot(kPoint));
}

// Apply
//   The point moved by a transform: scale, rotate, translate.
NiPoint3 Apply(const NiTransform& kTransform, const NiPoint3& kPoint) {
    // With scale 2, no rotation and translation (10, 0, 0), the point (2, 0, 0) becomes (14, 0,
    // 0). The scale is uniform, so applying it before or after the rotation gives the same result.
    return Rotate(kTransform.m_kRotate, kPoint) * kTransform.m_fScale + kTransform.m_kTranslate;
}

// ShaderMatrix
//   A transform as the four registers shader constants take: scale times rotation with the
//   translation in the fourth column, and (0, 0, 0, 1) as the fourth row.
void ShaderMatrix(float (&afValue)[16], const NiTransform& kTransform) {
    D3DMATRIX kMatrix{};
    NiDX9Renderer::TransformToShaderMatrix(kMatrix, kTransform.m_kRotate, kTransform.m_kTranslate,
                                           kTransform.m_fScale);
    // The last row is written out here so that the result is a full affine 4x4 matrix whatever the
    // conversion put there.
    kMatrix.m[3][0] = 0.0f;
    kMatrix.m[3][1] = 0.0f;
    kMatrix.m[3][2] = 0.0f;
    kMatrix.m[3][3] = 1.0f;
    // D3DMATRIX holds sixteen floats, the same size as afValue, so one copy fills the array row by
    // row.
    std::memcpy(afValue, kMatrix.m, sizeof(afValue));
}

// Rows3
//   A 3x3 matrix as three registers, each row followed by 0.
void Rows3(float (&afValue)[16], const NiMatrix3& kMatrix) {
    // Clearing first supplies the zero after each row and the unused fourth register. Row 1,
    // column 2 lands at index 1 * 4 + 2 = 6, while index 7 stays 0.
    std::memset(afValue, 0, sizeof(afValue));
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++) {
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
            afValue[uiRow * 4 + uiCol] = kMatrix.GetEntry(uiRow, uiCol);
        }
    }
}

// Unit
//   The vector at unit length; a zero vector stays zero.
NiPoint3 Unit(const NiPoint3& kVector) {
    const float fLength = kVector.Length();
    // The length test keeps a zero vector from being divided by zero.
    return fLength > 0.0f ? kVector * (1.0f / fLength) : NiPoint3::ZERO;
}

// Defaults
//   The value of object constant uiId when its effect does not exist.
void Defaults(std::uint32_t uiId, float (&afValue)[16]) {
    // Clears all sixteen floats, so the dimmer and texture coordinate cases can simply break and
    // the vector cases leave zeros after their first four.
    std::memset(afValue, 0, sizeof(afValue));
    switch (uiId) {
    case Map::OBJECT_ID_DIMMER:
    case Map::OBJECT_ID_TEXCOORD_GEN:
        break;
    case Map::OBJECT_ID_WORLD_DIRECTION:
    case Map::OBJECT_ID_MODEL_DIRECTION:
        Vector4(afValue, 1.0f, 0.0f, 0.0f, 1.0f);
        break;
    case Map::OBJECT_ID_WORLD_TRANSFORM:
    case Map::OBJECT_ID_MODEL_TRANSFORM:
    case Map::OBJECT_ID_WORLD_PROJECTION_MATRIX:
    case Map::OBJECT_ID_MODEL_PROJECTION_MATRIX:
        Identity(afValue);
        break;
    case Map::OBJECT_ID_SPOT_ATTENUATION:
        // ComputeObjectValue gives the same value to a light that is not a spot light, so a shader
        // sees no difference between that and a missing light.
        Vector4(afValue, -1.0f, -1.0f, 0.0f, 0.0f);
        break;
    case Map::OBJECT_ID_ATTENUATION:
    case Map::OBJECT_ID_WORLD_CLIPPING_PLANE:
    case Map::OBJECT_ID_MODEL_CLIPPING_PLANE:
        // As attenuation this is constant 1 with no linear or quadratic part, which means no
        // falloff with distance. As a plane it is the normal (1, 0, 0) with constant 0.
        Vector4(afValue, 1.0f, 0.0f, 0.0f, 0.0f);
        break;
    default:
        // Colours, positions and projection translations.
        Vector4(afValue, 0.0f, 0.0f, 0.0f, 1.0f);
        break;
    }
}

// LightMatches
//   Whether a switched-on light counts for an object type of light.
bool LightMatches(const NiDynamicEffect* pkLight, std::uint32_t uiObjectType) {
    // A light that is switched off does not match, so it takes up no index in GetObjectEffect and
    // the lights after it move down by one.
    if (!pkLight->GetSwitch()) {
        return false;
    }
    const int iType = pkLight->GetEffectType();
    switch (uiObjectType) {
    case Entry::OBJECT_GENERALLIGHT:
        return iType == NiDynamicEffect::DIR_LIGHT || iType == NiDynamicEffect::POINT_LIGHT ||
               iType == NiDynamicEffect::SPOT_LIGHT;
    case Entry::OBJECT_POINTLIGHT:
        return iType == NiDynamicEffect::POINT_LIGHT;
    case Entry::OBJECT_DIRECTIONALLIGHT:
        return iType == NiDynamicEffect::DIR_LIGHT;
    case Entry::OBJECT_SPOTLIGHT:
        return iType == NiDynamicEffect::SPOT_LIGHT;
    default:
        return false;
    }
}

// LightWorldPosition
//   A light's world position: far against a directional light's direction, else its world
//   translation.
NiPoint3 LightWorldPosition(const NiDynamicEffect* pkEffect) {
    if (pkEffect->GetEffectType() == NiDynamicEffect::DIR_LIGHT) {
        // The factor is negative, so the position lies where the light comes from. A direction of
        // (0, -1, 0) puts it at (0, 1048576, 0).
        return static_cast<const NiDirectionalLight*>(pkEffect)->GetWorldDirection() *
               kDirectionalLightDistance;
    }
    return pkEffect->GetWorldTranslate();
}

// EffectWorldTransform
//   An effect's world transform, a directional light's moved to its stand-in position.
NiTransform EffectWorldTransform(const NiDynamicEffect* pkEffect) {
    NiTransform kTransform = pkEffect->GetWorldTransform();
    if (pkEffect->GetEffectType() == NiDynamicEffect::DIR_LIGHT) {
        // Only the translation of this copy is replaced; rotation and scale stay those of the
        // light.
        kTransform.m_kTranslate = LightWorldPosition(pkEffect);
    }
    return kTransform;
}

} // namespace

// Finds the effect by walking the state's list in order and counting matches. The index is
// therefore a position among effects of the requested kind, not in the whole list, and one past
// the last match gives null.
NiDynamicEffect* NiDX9ShaderConstantMap::GetObjectEffect(const NiDynamicEffectState* pkEffects,
                                                         std::uint32_t uiObjectType,
                                                         std::uint32_t uiIndex) {
    if (!pkEffects) {
        return nullptr;
    }
    std::uint32_t uiFound = 0;
    NiDynamicEffectState::Iterator kPos = nullptr;
    switch (uiObjectType) {
    case Entry::OBJECT_GENERALLIGHT:
    case Entry::OBJECT_POINTLIGHT:
    case Entry::OBJECT_DIRECTIONALLIGHT:
    case Entry::OBJECT_SPOTLIGHT:
        kPos = pkEffects->GetLightHeadPos();
        while (NiDynamicEffect* pkLight = pkEffects->GetNextLight(kPos)) {
            // The count goes up only for a matching light, because && skips the increment
            // otherwise. In a list of point, directional, point, index 1 for point lights returns
            // the third light.
            if (LightMatches(pkLight, uiObjectType) && uiFound++ == uiIndex) {
                return pkLight;
            }
        }
        return nullptr;
    case Entry::OBJECT_ENVIRONMENTMAP:
        // The state has one environment map and one fog map, so uiIndex plays no part for either.
        return pkEffects->GetEnvironmentMap();
    case Entry::OBJECT_PROJECTEDSHADOWMAP:
        kPos = pkEffects->GetProjShadowHeadPos();
        while (NiTextureEffect* pkEffect = pkEffects->GetNextProjShadow(kPos)) {
            // Every entry in this list counts towards the index, with no test of its switch or
            // type.
            if (uiFound++ == uiIndex) {
                return pkEffect;
            }
        }
        return nullptr;
    case Entry::OBJECT_PROJECTEDLIGHTMAP:
        kPos = pkEffects->GetProjLightHeadPos();
        while (NiTextureEffect* pkEffect = pkEffects->GetNextProjLight(kPos)) {
            if (uiFound++ == uiIndex) {
                return pkEffect;
            }
        }
        return nullptr;
    case Entry::OBJECT_FOGMAP:
        return pkEffects->GetFogMap();
    default:
        return nullptr;
    }
}

// Works from the id alone: it decides which kind of effect the id needs, falls back to Defaults if
// the effect is not of that kind, and otherwise fills afValue. The array is written on every path,
// so the caller can upload it whatever the result code says.
std::uint32_t NiDX9ShaderConstantMap::ComputeObjectValue(std::uint32_t uiId,
                                                         const NiDynamicEffect* pkEffect,
                                                         const NiTransform& kWorld,
                                                         const NiBound& kWorldBound,
                                                         float (&afValue)[16]) {
    const NiLight* pkLight = NiDynamicCast<const NiLight>(pkEffect);
    const NiTextureEffect* pkTexture = NiDynamicCast<const NiTextureEffect>(pkEffect);
    // An id that is not valid for an environment map can only be read from a light, and one not
    // valid for a general light only from a texture effect. An id valid for both, as a shared
    // position or transform may be, sets neither flag and accepts either effect.
    const bool bLightValue = !IsValidObjectType(uiId, Entry::OBJECT_ENVIRONMENTMAP);
    const bool bTextureValue = !IsValidObjectType(uiId, Entry::OBJECT_GENERALLIGHT);
    // The cases below use pkLight and pkTexture without testing them, so this check is what
    // guarantees the pointer their id needs.
    if (!pkEffect || (bLightValue && !pkLight) || (bTextureValue && !pkTexture)) {
        Defaults(uiId, afValue);
        return RESULT_EFFECT_NOT_FOUND;
    }

    // Cases that write four floats or fewer, or none, rely on the rest being zero.
    std::memset(afValue, 0, sizeof(afValue));
    const int iType = pkEffect->GetEffectType();
    // World to model space, used for positions, transforms and the projection translation.
    // Directions and plane normals use the world rotation instead, as they must not pick up
    // translation or scale.
    const NiTransform kModel = kWorld.Invert();
    switch (uiId) {
    case OBJECT_ID_DIMMER:
        afValue[0] = pkLight->GetDimmer();
        break;
    case OBJECT_ID_UNDIMMED_AMBIENT:
    case OBJECT_ID_UNDIMMED_DIFFUSE:
    case OBJECT_ID_UNDIMMED_SPECULAR:
    case OBJECT_ID_AMBIENT:
    case OBJECT_ID_DIFFUSE:
    case OBJECT_ID_SPECULAR: {
        // Depends on the six colour ids being consecutive: undimmed ambient, diffuse, specular,
        // then the same three dimmed. OBJECT_ID_DIFFUSE is offset 4, and 4 % 3 = 1 selects the
        // diffuse colour.
        const std::uint32_t uiColor = (uiId - OBJECT_ID_UNDIMMED_AMBIENT) % 3;
        const NiColor& kColor = uiColor == 0   ? pkLight->GetAmbientColor()
                                : uiColor == 1 ? pkLight->GetDiffuseColor()
                                               : pkLight->GetSpecularColor();
        // The undimmed ids take a factor of 1, so both groups share the line below. Alpha is 1
        // either way and is not dimmed.
        const float fDimmer = uiId >= OBJECT_ID_AMBIENT ? pkLight->GetDimmer() : 1.0f;
        Vector4(afValue, kColor.r * fDimmer, kColor.g * fDimmer, kColor.b * fDimmer, 1.0f);
        break;
    }
    case OBJECT_ID_WORLD_POSITION:
        Point4(afValue, LightWorldPosition(pkEffect), 1.0f);
        break;
    case OBJECT_ID_MODEL_POSITION:
        // For an object at (10, 0, 0) with scale 2 and no rotation, a light at (14, 0, 0) has the
        // model position (2, 0, 0).
        Point4(afValue, Apply(kModel, LightWorldPosition(pkEffect)), 1.0f);
        break;
    case OBJECT_ID_WORLD_DIRECTION:
    case OBJECT_ID_MODEL_DIRECTION: {
        // Kept for effects that are not a point, directional or spot light; it matches the
        // direction that Defaults gives.
        NiPoint3 kDirection(1.0f, 0.0f, 0.0f);
        if (iType == NiDynamicEffect::POINT_LIGHT) {
            // A point light has no direction of its own, so the one from the light to the centre
            // of the object's bound is used. It changes from object to object, and is zero if the
            // light sits exactly at the centre.
            kDirection = Unit(kWorldBound.GetCenter() - pkEffect->GetWorldTranslate());
        } else if (iType == NiDynamicEffect::DIR_LIGHT) {
            kDirection = static_cast<const NiDirectionalLight*>(pkEffect)->GetWorldDirection();
        } else if (iType == NiDynamicEffect::SPOT_LIGHT) {
            kDirection = static_cast<const NiSpotLight*>(pkEffect)->GetWorldDirection();
        }
        if (uiId == OBJECT_ID_MODEL_DIRECTION) {
            // Multiplying from the left by the world rotation applies its transpose, which for a
            // rotation is the inverse, and so turns the direction into model space.
            kDirection = NiPoint3::TimesMatrix(kDirection, kWorld.m_kRotate);
        }
        Point4(afValue, kDirection, 1.0f);
        break;
    }
    case OBJECT_ID_WORLD_TRANSFORM:
        ShaderMatrix(afValue, EffectWorldTransform(pkEffect));
        break;
    case OBJECT_ID_MODEL_TRANSFORM:
        // The product runs right to left: from the effect's own space to world, then from world
        // into the object's model space.
        ShaderMatrix(afValue, kModel * EffectWorldTransform(pkEffect));
        break;
    case OBJECT_ID_SPOT_ATTENUATION:
        if (iType == NiDynamicEffect::SPOT_LIGHT) {
            const NiSpotLight* pkSpot = static_cast<const NiSpotLight*>(pkEffect);
            // The angle is converted from degrees to radians before the cosine, so 60 degrees
            // gives 0.5. A shader can then compare it with a dot product of unit vectors without
            // needing an angle.
            Vector4(afValue, 1.0f, std::cos(kPi * pkSpot->GetSpotAngle() / 180.0f),
                    pkSpot->GetSpotExponent(), 0.0f);
        } else {
            Vector4(afValue, -1.0f, -1.0f, 0.0f, 0.0f);
        }
        break;
    case OBJECT_ID_ATTENUATION:
        if (iType == NiDynamicEffect::POINT_LIGHT || iType == NiDynamicEffect::SPOT_LIGHT) {
            // Spot lights are read through NiPointLight as well, so this cast depends on
            // NiSpotLight deriving from it.
            const NiPointLight* pkPoint = static_cast<const NiPointLight*>(pkEffect);
            Vector4(afValue, pkPoint->GetConstantAttenuation(), pkPoint->GetLinearAttenuation(),
                    pkPoint->GetQuadraticAttenuation(), 0.0f);
        } else {
            Vector4(afValue, 1.0f, 0.0f, 0.0f, 0.0f);
        }
        break;
    case OBJECT_ID_WORLD_PROJECTION_MATRIX:
        Rows3(afValue, pkTexture->GetWorldProjectionMatrix());
        break;
    case OBJECT_ID_MODEL_PROJECTION_MATRIX:
        // The world rotation stands on the right, so a model-space vector is turned into world
        // space first and then projected.
        Rows3(afValue, pkTexture->GetWorldProjectionMatrix() * kWorld.m_kRotate);
        break;
    case OBJECT_ID_WORLD_PROJECTION_TRANSLATION:
        Point4(afValue, pkTexture->GetWorldProjectionTranslation(), 1.0f);
        break;
    case OBJECT_ID_MODEL_PROJECTION_TRANSLATION:
        Point4(afValue, Apply(kModel, pkTexture->GetWorldProjectionTranslation()), 1.0f);
        break;
    case OBJECT_ID_WORLD_CLIPPING_PLANE:
        // With clipping disabled the value remains the zeros set above, not the plane from
        // Defaults, and the result is still RESULT_OK.
        if (pkTexture->GetClippingPlaneEnable()) {
            const NiPlane& kPlane = pkTexture->GetWorldClippingPlane();
            Point4(afValue, kPlane.GetNormal(), kPlane.GetConstant());
        }
        break;
    case OBJECT_ID_MODEL_CLIPPING_PLANE:
        if (pkTexture->GetClippingPlaneEnable()) {
            // n . (s R x + t) = c  gives  (R^T n) . x = (c - n . t) / s.
            const NiPlane& kPlane = pkTexture->GetWorldClippingPlane();
            const NiPoint3 kNormal = NiPoint3::TimesMatrix(kPlane.GetNormal(), kWorld.m_kRotate);
            // A zero world scale is replaced by 1 to avoid dividing by zero. With scale 2,
            // translation (10, 0, 0), no rotation and the plane x = 14, the constant becomes (14 -
            // 10) / 2 = 2.
            const float fScale = kWorld.m_fScale != 0.0f ? kWorld.m_fScale : 1.0f;
            Point4(afValue, kNormal,
                   (kPlane.GetConstant() - kPlane.GetNormal().Dot(kWorld.m_kTranslate)) / fScale);
        }
        break;
    case OBJECT_ID_TEXCOORD_GEN:
        // The generation mode reaches the shader as a number in the first float: 1 for a diffuse
        // cube map, 2 for the world projections, 3 for sphere and specular cube maps. Other modes
        // keep 0, which is also the default for a missing effect.
        switch (pkTexture->GetTextureCoordGen()) {
        case NiTextureEffect::WORLD_PARALLEL:
        case NiTextureEffect::WORLD_PERSPECTIVE:
            afValue[0] = 2.0f;
            break;
        case NiTextureEffect::SPHERE_MAP:
        case NiTextureEffect::SPECULAR_CUBE_MAP:
            afValue[0] = 3.0f;
            break;
        case NiTextureEffect::DIFFUSE_CUBE_MAP:
            afValue[0] = 1.0f;
            break;
        default:
            break;
        }
        break;
    default:
        // An id without a case gets the same answer as a missing effect: a default value and the
        // not-found code.
        Defaults(uiId, afValue);
        return RESULT_EFFECT_NOT_FOUND;
    }
    return RESULT_OK;
}

std::uint32_t NiDX9ShaderConstantMap::SetupObjectEntry(NiD3DShaderConstantMapEntry* pkEntry) {
    return SetupObjectMapping(pkEntry);
}

std::uint32_t NiDX9ShaderConstantMap::SetObjectConstant(
    NiD3DShaderProgram* pkProgram, NiD3DShaderConstantMapEntry* pkEntry, NiGeometry*,
    NiSkinInstance*, NiSkinPartition::Partition*, NiDX9GeometryBufferData*, const NiPropertyState*,
    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld, const NiBound& kWorldBound,
    std::uint32_t) {
    // Only the effect state, the world transform and the world bound matter to an object constant;
    // the geometry, skin, buffer, property and pass arguments are ignored.
    return UploadObjectConstant(pkProgram, pkEntry, pkEffects, kWorld, kWorldBound);
}
