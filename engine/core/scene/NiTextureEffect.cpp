/*
 * Implements an effect that projects a texture, from streaming its settings to deriving its
 * world-space form. The model projection, coordinate mode and model plane are the inputs;
 * UpdateWorldData combines them with the world transform into the world projection and world
 * plane. A setter changes just the input, so the derived values follow at the next world-data
 * update. The texture is loaded in two steps, a link ID in LoadBinary and the object itself in
 * ResolveLinks.
 */
#include "engine/core/scene/NiTextureEffect.h"

#include <new>

#include "engine/core/image/NiTexture.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"

namespace {

// Files before these versions carry old values after the plane.
constexpr std::uint32_t TWO_OLD_VALUES_END_VERSION = NiStreamVersion(10, 3, 0, 4);
constexpr std::uint32_t ONE_OLD_VALUE_END_VERSION = NiStreamVersion(4, 1, 0, 16);

// Indexed by TextureType value, so the order must follow the enumeration and the length must match
// TEXTURE_TYPE_MAX.
const char* const g_apcTextureTypeNames[] = {
    "PROJECTED_LIGHT",
    "PROJECTED_SHADOW",
    "ENVIRONMENT_MAP",
    "FOG_MAP",
};

// Indexed by CoordGenType value, under the same rule with NUM_COORD_GEN.
const char* const g_apcCoordGenNames[] = {
    "WORLD_PARALLEL", "WORLD_PERSPECTIVE", "SPHERE_MAP", "SPECULAR_CUBE_MAP", "DIFFUSE_CUBE_MAP",
};

// One u32 field read as an enumeration of that width, kept as stored.
template <class TEnum>
void LoadEnum(NiObjectStream& kStream, TEnum& eValue) {
    // The value passes through a plain 32-bit integer, which fixes the field's width in the file.
    // No range check follows, so numbers outside the enumeration survive a load and a save.
    std::uint32_t uiValue = static_cast<std::uint32_t>(eValue);
    kStream.LoadBinary(uiValue);
    eValue = static_cast<TEnum>(uiValue);
}

template <class TEnum>
void SaveEnum(NiObjectStream& kStream, TEnum eValue) {
    kStream.SaveBinary(static_cast<std::uint32_t>(eValue));
}

// "label = NAME", or the number for a value without a name.
char* MakeEnumString(const char* pcLabel, std::uint32_t uiValue, const char* pcName) {
    return pcName ? NiMakeTextString(pcLabel, pcName) : NiMakeUIntString(pcLabel, uiValue);
}

} // namespace

NiTextureEffect::NiTextureEffect()
    : m_kModelProjMat(NiMatrix3::IDENTITY), m_kWorldProjMat(NiMatrix3::IDENTITY),
      m_eFilter(NiTexturingProperty::FILTER_NEAREST), m_eClamp(NiTexturingProperty::WRAP_S_WRAP_T),
      m_eTextureMode(PROJECTED_LIGHT), m_eCoordMode(WORLD_PARALLEL), m_bPlaneEnable(false),
      m_kModelPlane(NiPoint3::UNIT_X, 0.0f), m_kWorldPlane(NiPoint3::UNIT_X, 0.0f) {}

NiTextureEffect::~NiTextureEffect() {
    // The renderer is told first, while this effect and its texture reference are still intact.
    NiRenderer::RemoveEffect(this);
    m_spTexture = nullptr;
}

NiObject* NiTextureEffect::CreateObject() {
    return new (std::nothrow) NiTextureEffect;
}

NiObject* NiTextureEffect::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiTextureEffect* pkClone = new (std::nothrow) NiTextureEffect;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

// The world projection is not copied and keeps its identity default until the clone's first
// world-data update.
void NiTextureEffect::CopyMembers(NiTextureEffect* pkClone, NiCloneContext& kCloning) {
    NiDynamicEffect::CopyMembers(pkClone, kCloning);
    pkClone->m_kModelProjMat = m_kModelProjMat;
    pkClone->m_kModelProjTrans = m_kModelProjTrans;
    pkClone->m_spTexture = m_spTexture;
    pkClone->m_eFilter = m_eFilter;
    pkClone->m_eClamp = m_eClamp;
    pkClone->m_eTextureMode = m_eTextureMode;
    pkClone->m_eCoordMode = m_eCoordMode;
    pkClone->m_bPlaneEnable = m_bPlaneEnable;
    pkClone->m_kModelPlane = m_kModelPlane;
    pkClone->m_kWorldPlane = m_kWorldPlane;
}

// The reads must mirror the order in SaveBinary, since the fields carry no tags.
void NiTextureEffect::LoadBinary(NiObjectStream& kStream) {
    NiDynamicEffect::LoadBinary(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    m_kModelProjMat.LoadBinary(kStream);
    m_kModelProjTrans.LoadBinary(kStream);
    LoadEnum(kStream, m_eFilter);
    LoadEnum(kStream, m_eClamp);
    LoadEnum(kStream, m_eTextureMode);
    LoadEnum(kStream, m_eCoordMode);
    // The ID has to be consumed at this position, between the coordinate mode and the plane flag.
    // ResolveLinks turns it into the texture later.
    kStream.ReadLinkID();
    kStream.LoadBool(m_bPlaneEnable);
    m_kModelPlane.LoadBinary(kStream);

    // Values that later files no longer carry.
    std::uint16_t usDropped = 0;
    if (uiVersion < TWO_OLD_VALUES_END_VERSION) {
        kStream.LoadBinary(usDropped);
        kStream.LoadBinary(usDropped);
    }
    if (uiVersion < ONE_OLD_VALUE_END_VERSION) {
        kStream.LoadBinary(usDropped);
    }
}

void NiTextureEffect::ResolveLinks(NiObjectStream& kStream) {
    // The base class resolves its links first, matching the order in which LoadBinary read the
    // IDs.
    NiDynamicEffect::ResolveLinks(kStream);
    m_spTexture = kStream.GetObjectFromLinkIDAs<NiTexture>();
}

bool NiTextureEffect::RegisterForSave(NiObjectStream& kStream) {
    // When the base class returns false, the texture is not registered from here either.
    if (!NiDynamicEffect::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spTexture) {
        // Registers the texture along with the effect, so that the link ID written by SaveBinary
        // has an object to refer to.
        m_spTexture->RegisterForSave(kStream);
    }
    return true;
}

void NiTextureEffect::SaveBinary(NiObjectStream& kStream) {
    NiDynamicEffect::SaveBinary(kStream);
    m_kModelProjMat.SaveBinary(kStream);
    m_kModelProjTrans.SaveBinary(kStream);
    SaveEnum(kStream, m_eFilter);
    SaveEnum(kStream, m_eClamp);
    SaveEnum(kStream, m_eTextureMode);
    SaveEnum(kStream, m_eCoordMode);
    kStream.SaveLinkID(m_spTexture);
    kStream.SaveBool(m_bPlaneEnable);
    m_kModelPlane.SaveBinary(kStream);
}

bool NiTextureEffect::IsEqual(NiObject* pkObject) {
    if (!NiDynamicEffect::IsEqual(pkObject)) {
        return false;
    }
    NiTextureEffect* pkOther = NiDynamicCast<NiTextureEffect>(pkObject);
    // Only streamed settings are compared; the derived world values would differ merely because
    // two effects were updated at different times.
    return pkOther && m_kModelProjMat == pkOther->m_kModelProjMat &&
           m_kModelProjTrans == pkOther->m_kModelProjTrans && m_eFilter == pkOther->m_eFilter &&
           m_eClamp == pkOther->m_eClamp && m_eTextureMode == pkOther->m_eTextureMode &&
           m_eCoordMode == pkOther->m_eCoordMode && m_bPlaneEnable == pkOther->m_bPlaneEnable &&
           m_kModelPlane == pkOther->m_kModelPlane;
}

void NiTextureEffect::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiDynamicEffect::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiTextureEffect::GetStaticTypeRecord()->GetName()));
    kStrings.Add(m_kModelProjMat.DebugString("m_kModelProjMat"));
    kStrings.Add(m_kModelProjTrans.DebugString("m_kModelProjTrans"));
    kStrings.Add(
        MakeEnumString("m_eTextureMode", m_eTextureMode, GetTextureTypeName(m_eTextureMode)));
    kStrings.Add(NiMakeUIntString("m_eFilter", m_eFilter));
    kStrings.Add(NiMakeUIntString("m_eClamp", m_eClamp));
    kStrings.Add(MakeEnumString("m_eCoordMode", m_eCoordMode, GetCoordGenTypeName(m_eCoordMode)));
    kStrings.Add(NiMakeBoolString("m_bPlaneEnable", m_bPlaneEnable));
    kStrings.Add(m_kModelPlane.DebugString("m_kModelPlane"));
}

void NiTextureEffect::UpdateWorldData() {
    NiDynamicEffect::UpdateWorldData();
    const NiMatrix3& kRotate = m_kWorld.m_kRotate;
    const NiPoint3& kTranslate = m_kWorld.m_kTranslate;
    const float fScale = m_kWorld.m_fScale;

    switch (m_eCoordMode) {
    case SPHERE_MAP: {
        // The model projection plays no part: the map follows the effect's own axes.
        const NiPoint3 kRow0 = kRotate.GetCol(2) * 0.5f;
        const NiPoint3 kRow1 = kRotate.GetCol(1) * -0.5f;
        m_kWorldProjMat =
            NiMatrix3(kRow0.x, kRow0.y, kRow0.z, kRow1.x, kRow1.y, kRow1.z, 0.0f, 0.0f, 0.0f);
        m_kWorldProjTrans = NiPoint3(0.5f, 0.5f, 0.0f);
        break;
    }
    case SPECULAR_CUBE_MAP:
    case DIFFUSE_CUBE_MAP:
        // Cube maps are looked up by direction, so the transpose turns world directions into the
        // effect's space, and scale and translation play no part.
        m_kWorldProjMat = m_kModelProjMat * kRotate.Transpose();
        m_kWorldProjTrans = NiPoint3::ZERO;
        break;
    default:
        // Undoes the world transform before projecting, which needs a non-zero scale. With
        // identity rotation and projection, scale 2 and position (10, 0, 0), the matrix is 0.5
        // times identity and the translation (-5, 0, 0), so world x 14 maps to 2, which is (14 -
        // 10) / 2. Modes outside the enumeration also land here.
        m_kWorldProjMat = (m_kModelProjMat * kRotate.Transpose()).ScaledBy(1.0f / fScale);
        m_kWorldProjTrans = m_kModelProjTrans - m_kWorldProjMat.TimesPoint(kTranslate);
        break;
    }

    const NiPoint3 kNormal = kRotate.TimesPoint(m_kModelPlane.GetNormal());
    // The normal is only rotated, while the constant is scaled and shifted along it. Normal (1, 0,
    // 0) with constant 3, scale 2 and position (10, 0, 0) gives 3 * 2 + 10 = 16.
    m_kWorldPlane =
        NiPlane(kNormal, m_kModelPlane.GetConstant() * fScale + kNormal.Dot(kTranslate));
    IncrementRevision();
}

void NiTextureEffect::SetEffectTexture(NiTexture* pkTexture) {
    m_spTexture = pkTexture;
}

const char* NiTextureEffect::GetTextureTypeName(std::uint32_t uiType) {
    // The argument is unsigned, so one upper bound check covers bad values. Null makes
    // MakeEnumString print the number instead.
    return uiType < TEXTURE_TYPE_MAX ? g_apcTextureTypeNames[uiType] : nullptr;
}

const char* NiTextureEffect::GetCoordGenTypeName(std::uint32_t uiMode) {
    return uiMode < NUM_COORD_GEN ? g_apcCoordGenNames[uiMode] : nullptr;
}
