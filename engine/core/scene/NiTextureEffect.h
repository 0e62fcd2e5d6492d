#pragma once

#include <cstdint>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPlane.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiDynamicEffect.h"
#include "engine/core/texture/NiTexturingProperty.h"

class NiTexture;

// A dynamic effect that projects a texture onto the geometry it reaches: a projected light or
// shadow, an environment map or a fog map. The projection is given in the effect's model space
// and carried into the world at every world-data update, together with an optional clipping
// plane. Effect states sort it by its texture type. The texture is held with a reference.
class NiTextureEffect : public NiDynamicEffect {
    NiDeclareTypeRecord(NiTextureEffect, NiDynamicEffect);

public:
    // What the texture is used as.
    enum TextureType : std::uint32_t {
        PROJECTED_LIGHT = 0,
        PROJECTED_SHADOW = 1,
        ENVIRONMENT_MAP = 2,
        FOG_MAP = 3,
        TEXTURE_TYPE_MAX = 4
    };

    // How texture coordinates are generated.
    enum CoordGenType : std::uint32_t {
        WORLD_PARALLEL = 0,
        WORLD_PERSPECTIVE = 1,
        SPHERE_MAP = 2,
        SPECULAR_CUBE_MAP = 3,
        DIFFUSE_CUBE_MAP = 4,
        NUM_COORD_GEN = 5
    };

    // NiTextureEffect
    //   A PROJECTED_LIGHT effect with WORLD_PARALLEL coordinates, identity projections, no
    //   texture, nearest filtering, wrapping in both directions and the disabled clipping plane
    //   ((1, 0, 0), 0).
    NiTextureEffect();

    // ~NiTextureEffect
    //   Lets the global renderer, when one exists, purge what it keeps for this effect, then
    //   releases the texture.
    ~NiTextureEffect() override;

    // CreateObject
    //   A new default texture effect for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h). The derived world projection and plane are not
    // streamed; a clone shares the texture and takes every field but the world projection;
    // the comparison leaves out the texture.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // UpdateWorldData
    //   The scene object's world-data update, then the world projection and the world plane
    //   are derived and the revision grows by one.
    void UpdateWorldData() override;

    // GetEffectType
    //   TEXTURE_EFFECT (4).
    int GetEffectType() const override { return TEXTURE_EFFECT; }

    // GetModelProjectionMatrix / SetModelProjectionMatrix
    //   The projection in the effect's model space.
    const NiMatrix3& GetModelProjectionMatrix() const { return m_kModelProjMat; }
    void SetModelProjectionMatrix(const NiMatrix3& kMatrix) { m_kModelProjMat = kMatrix; }

    // GetModelProjectionTranslation / SetModelProjectionTranslation
    //   The translation of that projection.
    const NiPoint3& GetModelProjectionTranslation() const { return m_kModelProjTrans; }
    void SetModelProjectionTranslation(const NiPoint3& kTranslate) {
        m_kModelProjTrans = kTranslate;
    }

    // GetWorldProjectionMatrix / GetWorldProjectionTranslation
    //   The projection in world space, as the last world-data update left it.
    const NiMatrix3& GetWorldProjectionMatrix() const { return m_kWorldProjMat; }
    const NiPoint3& GetWorldProjectionTranslation() const { return m_kWorldProjTrans; }

    // GetEffectTexture / SetEffectTexture
    //   The projected texture, or null; held with a reference.
    NiTexture* GetEffectTexture() const { return m_spTexture; }
    void SetEffectTexture(NiTexture* pkTexture);

    // GetTextureFilter / SetTextureFilter
    //   The filter mode the texture is sampled with.
    NiTexturingProperty::FilterMode GetTextureFilter() const { return m_eFilter; }
    void SetTextureFilter(NiTexturingProperty::FilterMode eFilter) { m_eFilter = eFilter; }

    // GetTextureClamp / SetTextureClamp
    //   The addressing of the texture.
    NiTexturingProperty::ClampMode GetTextureClamp() const { return m_eClamp; }
    void SetTextureClamp(NiTexturingProperty::ClampMode eClamp) { m_eClamp = eClamp; }

    // GetTextureType / SetTextureType
    //   What the texture is used as, kept as given (also outside the table).
    TextureType GetTextureType() const { return m_eTextureMode; }
    void SetTextureType(TextureType eType) { m_eTextureMode = eType; }

    // GetTextureCoordGen / SetTextureCoordGen
    //   How texture coordinates are generated, kept as given (also outside the table).
    CoordGenType GetTextureCoordGen() const { return m_eCoordMode; }
    void SetTextureCoordGen(CoordGenType eMode) { m_eCoordMode = eMode; }

    // GetClippingPlaneEnable / SetClippingPlaneEnable
    //   Whether the clipping plane is used.
    bool GetClippingPlaneEnable() const { return m_bPlaneEnable; }
    void SetClippingPlaneEnable(bool bEnable) { m_bPlaneEnable = bEnable; }

    // GetModelClippingPlane / SetModelClippingPlane
    //   The clipping plane in model space.
    const NiPlane& GetModelClippingPlane() const { return m_kModelPlane; }
    void SetModelClippingPlane(const NiPlane& kPlane) { m_kModelPlane = kPlane; }

    // GetWorldClippingPlane
    //   The clipping plane in world space, as the last world-data update left it.
    const NiPlane& GetWorldClippingPlane() const { return m_kWorldPlane; }

    // GetTextureTypeName / GetCoordGenTypeName
    //   The name of a texture type or coordinate mode ("PROJECTED_LIGHT" ...), or null for a
    //   value outside the table.
    static const char* GetTextureTypeName(std::uint32_t uiType);
    static const char* GetCoordGenTypeName(std::uint32_t uiMode);

protected:
    // CopyMembers
    //   The effect's copy step, then every field but the world projection; the texture is
    //   shared.
    void CopyMembers(NiTextureEffect* pkClone, NiCloneContext& kCloning);

private:
    NiMatrix3 m_kModelProjMat;
    NiPoint3 m_kModelProjTrans;
    NiMatrix3 m_kWorldProjMat;
    NiPoint3 m_kWorldProjTrans;
    NiRefPtr<NiTexture> m_spTexture;
    NiTexturingProperty::FilterMode m_eFilter;
    NiTexturingProperty::ClampMode m_eClamp;
    TextureType m_eTextureMode;
    CoordGenType m_eCoordMode;
    bool m_bPlaneEnable;
    NiPlane m_kModelPlane;
    NiPlane m_kWorldPlane;
};

using NiTextureEffectPtr = NiRefPtr<NiTextureEffect>;
