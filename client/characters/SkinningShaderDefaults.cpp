/*
 * Chooses a shader for each geometry of a model from its skin partition and its texture maps.
 * Apply gathers the geometry, runs ApplyToGeometry on each with the current pair of names, and
 * then, while the outline is on, goes over the tagged subtrees again with
 * ApplyPlainSkinningShader. The names and the outline flag are shared by the whole process through
 * Get, and SetOutline changes them together. A change of names or of the toon switch reaches a
 * model only when its shaders are applied again.
 */
#include "client/characters/SkinningShaderDefaults.h"

#include <memory>

#include "client/characters/SkinningCollectors.h"
#include "client/services/ShaderStartup.h"
#include "engine-ext/RdKtToonRegister_v2.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiTexturingProperty.h"

namespace {

// The toon register's partition limits for the geometry it takes.
constexpr std::uint32_t kToonBonesPerPartition = 20;
constexpr std::uint32_t kToonBonesPerVertex = 4;

bool g_bToonSwitch = false;

// HasSkinPartition
//   Whether pkGeometry has a skin instance with a skin partition.
bool HasSkinPartition(const NiGeometry* pkGeometry) {
    const NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    return pkSkin && pkSkin->GetSkinPartition();
}

// TexturingOf
//   The geometry's own texturing property, or null.
NiTexturingProperty* TexturingOf(const NiGeometry* pkGeometry) {
    return NiDynamicCast<NiTexturingProperty>(pkGeometry->GetProperty(NiProperty::TEXTURING));
}

// HasLightingMap
//   Whether the texturing has a dark, gloss, glow or bump map, which the skinning shaders do
//   not draw.
bool HasLightingMap(const NiTexturingProperty* pkTexturing) {
    return pkTexturing->GetDarkMap() || pkTexturing->GetGlossMap() || pkTexturing->GetGlowMap() ||
           pkTexturing->GetBumpMap();
}

// HasBaseTexture
//   Whether the texturing's base map has a texture.
bool HasBaseTexture(const NiTexturingProperty* pkTexturing) {
    const NiTexturingProperty::Map* pkBase = pkTexturing->GetBaseMap();
    return pkBase && pkBase->GetTexture();
}

// ToToonShader
//   Hands pkGeometry to the global toon register while the toon switch is on.
void ToToonShader(NiGeometry* pkGeometry) {
    RdKtToonRegister_v2* pkToon = GetToonRegister();
    if (!g_bToonSwitch || !pkToon) {
        return;
    }
    pkToon->ApplyToGeometry(pkGeometry, NiRenderer::GetRenderer(), nullptr, kToonBonesPerPartition,
                            kToonBonesPerVertex);
}

// FindShader
//   The factory's best implementation of pcName, or null.
NiShader* FindShader(const char* pcName) {
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    return pkFactory ? pkFactory->RetrieveShader(pcName, kSkinningShaderImplementation, false)
                     : nullptr;
}

// ReplaceShader
//   Detaches pkGeometry's shader and attaches the factory's pcName; false (the old shader
//   kept) when the factory has no such shader, else the attach's answer.
bool ReplaceShader(NiGeometry* pkGeometry, const char* pcName) {
    // The lookup comes before the release so that a missing name leaves the geometry as it was.
    // The smart pointer holds the shader across the release and the attach.
    NiShaderPtr spShader = FindShader(pcName);
    if (!spShader) {
        return false;
    }
    NiShaderFactory::ReleaseShaderFromGeometry(pkGeometry);
    return NiShaderFactory::AttachShaderToGeometry(pkGeometry, spShader);
}

} // namespace

void SetToonSwitch(bool bOn) {
    g_bToonSwitch = bOn;
}

bool GetToonSwitch() {
    return g_bToonSwitch;
}

SkinningShaderDefaults::SkinningShaderDefaults()
    : m_kBaseName(kSkinningBaseMapWithOutLine), m_kDetailName(kSkinningDMWithOutLine),
      m_bOutline(1) {
    // This lookup runs once for the object Get returns. If the factory lacks the shader at that
    // moment, the plain names stay until a later SetOutline call with a nonzero value finds it.
    if (!FindShader(kSkinningBaseMapWithOutLine)) {
        m_kBaseName = kSkinningBaseMap;
        m_kDetailName = kSkinningHairDetailMap;
        m_bOutline = 0;
    }
}

SkinningShaderDefaults::~SkinningShaderDefaults() = default;

SkinningShaderDefaults& SkinningShaderDefaults::Get() {
    static const std::unique_ptr<SkinningShaderDefaults> s_spDefaults(new SkinningShaderDefaults);
    return *s_spDefaults;
}

bool SkinningShaderDefaults::SetOutline(std::uint8_t ucOn) {
    if (ucOn && FindShader(kSkinningBaseMapWithOutLine)) {
        m_kBaseName = kSkinningBaseMapWithOutLine;
        m_kDetailName = kSkinningDMWithOutLine;
        // The caller's value is stored as given, so any nonzero value counts as on; test the flag
        // for zero rather than comparing it with 1.
        m_bOutline = ucOn;
        return true;
    }
    m_kBaseName = kSkinningBaseMap;
    m_kDetailName = kSkinningHairDetailMap;
    m_bOutline = 0;
    // Reached for a request to switch off, which gives true, and for a request to switch on whose
    // shader was not found, which gives false after falling back to the plain names.
    return !ucOn;
}

void SkinningShaderDefaults::Apply(NiNode* pkRoot) {
    if (!pkRoot) {
        return;
    }
    NiPtrArray<NiGeometry*> kGeometries;
    SkinningGeometryCollector::Collect(pkRoot, kGeometries);
    // The answers are ignored, so one geometry that gets no shader does not keep the rest from
    // theirs.
    for (std::uint32_t ui = 0; ui < kGeometries.GetSize(); ui++) {
        ApplyToGeometry(kGeometries.GetAt(ui));
    }
    if (!m_bOutline) {
        return;
    }
    NiPtrArray<NiAVObject*> kTags;
    SkinningTagCollector kTagCollector;
    kTagCollector.m_iDepth = -1;
    kTagCollector.Traverse(pkRoot, NiNode::GetStaticTypeRecord(), &kTags);
    // This pass has to follow the first one, because it replaces the outline shaders just
    // attached. An object listed twice, or nested below another tagged one, is only given the same
    // plain shader again.
    for (std::uint32_t uiTag = 0; uiTag < kTags.GetSize(); uiTag++) {
        NiPtrArray<NiGeometry*> kPlain;
        SkinningGeometryCollector::Collect(kTags.GetAt(uiTag), kPlain);
        for (std::uint32_t ui = 0; ui < kPlain.GetSize(); ui++) {
            ApplyPlainSkinningShader(kPlain.GetAt(ui));
        }
    }
}

void SkinningShaderDefaults::ApplyPlain(NiNode* pkRoot) {
    // Works by switching the shared names for the length of one Apply. With the flag at 0 that
    // Apply also skips the tag pass. The closing SetOutline looks the outline shader up again, so
    // the outline comes back only if the factory still has it.
    const std::uint8_t ucOutline = m_bOutline;
    SetOutline(0);
    Apply(pkRoot);
    SetOutline(ucOutline);
}

bool SkinningShaderDefaults::ApplyToGeometry(NiGeometry* pkGeometry) {
    if (!pkGeometry) {
        return false;
    }
    // The order of the tests decides the result. With the outline names, skinned geometry with
    // base and detail maps reaches the end and gets "FxSkinningDMWithOutLine"; add a glow map and
    // it leaves at the lighting-map test, true, with its shader untouched while the toon switch is
    // off.
    if (!HasSkinPartition(pkGeometry)) {
        ToToonShader(pkGeometry);
        return true;
    }
    const NiTexturingProperty* pkTexturing = TexturingOf(pkGeometry);
    if (!pkTexturing) {
        return true;
    }
    if (HasLightingMap(pkTexturing)) {
        ToToonShader(pkGeometry);
        return true;
    }
    if (!HasBaseTexture(pkTexturing)) {
        return false;
    }
    return ReplaceShader(pkGeometry,
                         pkTexturing->GetDetailMap() ? m_kDetailName.c_str() : m_kBaseName.c_str());
}

// Differs from ApplyToGeometry in what happens to geometry the skinning shaders do not serve: its
// shader is released instead of kept, so an outline or toon shader does not remain, and the toon
// switch plays no part. The names are the fixed plain ones, whatever SetOutline chose.
bool ApplyPlainSkinningShader(NiGeometry* pkGeometry) {
    if (!pkGeometry) {
        return false;
    }
    if (!HasSkinPartition(pkGeometry)) {
        NiShaderFactory::ReleaseShaderFromGeometry(pkGeometry);
        return true;
    }
    const NiTexturingProperty* pkTexturing = TexturingOf(pkGeometry);
    if (pkTexturing && HasLightingMap(pkTexturing)) {
        NiShaderFactory::ReleaseShaderFromGeometry(pkGeometry);
        return true;
    }
    if (!pkTexturing || !HasBaseTexture(pkTexturing)) {
        return false;
    }
    return ReplaceShader(pkGeometry,
                         pkTexturing->GetDetailMap() ? kSkinningHairDetailMap : kSkinningBaseMap);
}
