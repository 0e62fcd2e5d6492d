// How the default shader turns one geometry's properties and texture effects into passes.

#include "engine/renderer/shader/NiD3DDefaultPassBuilder.h"

#include <algorithm>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/renderer/dx9/NiD3DRenderStateCache.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"

namespace {

// Caps the count TextureSetsOf returns; the packed field it may read can hold up to 63.
constexpr std::uint32_t MAX_TEXTURE_SETS = 8;

// IsAlphaFactor
//   Whether an alpha-property blend factor reads an alpha (SRCALPHA to SRCALPHASAT).
bool IsAlphaFactor(std::uint32_t uiFactor) {
    // A range test: it depends on the alpha factors being numbered without gaps or strangers
    // between these two.
    return uiFactor >= NiAlphaProperty::ALPHA_SRCALPHA &&
           uiFactor <= NiAlphaProperty::ALPHA_SRCALPHASAT;
}

// Textured
//   The map when it holds a texture, else null.
template <class TMAP>
TMAP* Textured(TMAP* pkMap) {
    // Folds "no map" and "map without a texture" into one null, so the steps that follow test a
    // single pointer. The template keeps the caller's type, so a bump map stays a BumpMap.
    return pkMap && pkMap->GetTexture() ? pkMap : nullptr;
}

} // namespace

// Decides whether alpha matters and where it comes from. A null property leaves the struct at its
// defaults. Pass building calls it with bAnyBlending false, ApplyMultiPassFog with true.
NiD3DDefaultPassBuilder::AlphaUse
NiD3DDefaultPassBuilder::UseOfAlpha(const NiAlphaProperty* pkAlpha, bool bAnyBlending,
                                    bool bBaseMap, std::uint32_t uiApplyMode) {
    AlphaUse kUse;
    if (pkAlpha) {
        // Blending that reads no alpha, such as ONE with ONE, counts only when bAnyBlending is
        // set.
        kUse.m_bBlending = pkAlpha->GetAlphaBlending() &&
                           (bAnyBlending || IsAlphaFactor(pkAlpha->GetSrcBlendMode()) ||
                            IsAlphaFactor(pkAlpha->GetDestBlendMode()));
        kUse.m_bTesting = (pkAlpha->GetFlags() & NiAlphaProperty::TEST_ENABLE_MASK) != 0;
    }
    if (kUse.m_bBlending || kUse.m_bTesting) {
        // The apply mode picks the sources: decal mode takes no alpha from the base map, replace
        // mode none from the vertices, and modulate takes both.
        kUse.m_bBaseAlpha = bBaseMap && uiApplyMode != NiTexturingProperty::APPLY_DECAL;
        kUse.m_bVertexAlpha = uiApplyMode != NiTexturingProperty::APPLY_REPLACE;
    }
    return kUse;
}

// Returns 0 after building, or 0xFFFFFFFF before anything is touched when the input is not enough:
// buffer data is required, and without a geometry it must be complete and a property state given.
// The steps share the shader's current pass: each may add stages to the one the step before left
// open, or end it and start another, so their order is the drawing order.
std::uint32_t NiD3DDefaultPassBuilder::Build(NiGeometry* pkGeometry,
                                             NiDX9GeometryBufferData* pkBuffData,
                                             const NiPropertyState* pkState,
                                             const NiDynamicEffectState* pkEffects) {
    if (!pkBuffData || (!pkGeometry && (!pkBuffData->IsComplete() || !pkState))) {
        return 0xFFFFFFFF;
    }
    if (!pkState) {
        // pkGeometry cannot be null here, as the first check let a null geometry through only
        // together with a state.
        pkState = pkGeometry->GetPropertyState();
        if (!pkState) {
            return 0xFFFFFFFF;
        }
    }
    m_pkState = pkState;

    // 1. The texture effects.
    m_kShader.ClassifyTextureEffects(pkEffects);
    // Both counts come from the lists that ClassifyTextureEffects has just filled, and CountTerms
    // needs them.
    m_uiLightsClipped = m_kShader.m_akEffects[NiD3DDefaultShader::PROJ_LIGHT_CLIPPED].GetSize();
    m_uiLights = m_kShader.m_akEffects[NiD3DDefaultShader::PROJ_LIGHT].GetSize();

    // Must precede ReadMapsAndAlpha, which reads no maps when there are no texture sets.
    CountTextureSets(pkGeometry, pkBuffData); // 2.
    ReadMapsAndAlpha();                       // 3.
    CountTerms();                             // 4.
    BuildLightAndBasePasses();                // 5.
    AddDecals();                              // 6.
    AddProjectedShadows();                    // 7.
    AddEnvironmentMap();                      // 8.
    AddGlowMap();                             // 9.
    AddFogMaps();                             // 10.

    // 11. The last pass, then fog over several passes.
    EndPass(m_pkBase);
    // Runs last because it walks all the passes, rewrites their fog states and then adds a pass on
    // top.
    ApplyMultiPassFog();
    return 0;
}

std::uint32_t NiD3DDefaultPassBuilder::TextureSetsOf(NiGeometry* pkGeometry,
                                                     const NiDX9GeometryBufferData* pkBuffData) {
    // A STATIC geometry's arrays may be gone; its packed data knows.
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    std::uint32_t uiSets = 0;
    if (!pkData || pkData->GetConsistency() == NiGeometryData::STATIC) {
        // The count is packed in bits 24 to 29 of the flags: 0x02000000 gives 2. This way is also
        // taken when there is no geometry or no model data.
        uiSets = (pkBuffData->GetFlags() >> 24) & 63;
    } else {
        uiSets = pkData->GetTextureSets();
    }
    return std::min(uiSets, MAX_TEXTURE_SETS);
}

void NiD3DDefaultPassBuilder::CountTextureSets(NiGeometry* pkGeometry,
                                               const NiDX9GeometryBufferData* pkBuffData) {
    m_uiSets = TextureSetsOf(pkGeometry, pkBuffData);
    // With no sets the index stays 0; subtracting from an unsigned 0 would give 0xFFFFFFFF and
    // disarm the clamp in SetOf.
    m_kShader.m_uiLastTexCoordSet = m_uiSets > 0 ? m_uiSets - 1 : 0;
}

void NiD3DDefaultPassBuilder::ReadMapsAndAlpha() {
    m_pkTexturing = m_pkState->GetTexturing();
    if (m_pkTexturing) {
        m_uiApplyMode = m_pkTexturing->GetApplyMode();
        // Without texture coordinates no map can be applied, so the maps are skipped, while the
        // apply mode above still counts.
        if (m_uiSets > 0) {
            m_pkBase = Textured(m_pkTexturing->GetBaseMap());
            m_pkDark = Textured(m_pkTexturing->GetDarkMap());
            m_pkDetail = Textured(m_pkTexturing->GetDetailMap());
            m_pkGloss = Textured(m_pkTexturing->GetGlossMap());
            m_pkGlow = Textured(m_pkTexturing->GetGlowMap());
            m_pkBump = Textured(m_pkTexturing->GetBumpMap());
        }
    }
    m_pkAlpha = m_pkState->GetAlpha();
    m_kAlpha = UseOfAlpha(m_pkAlpha, false, m_pkBase != nullptr, m_uiApplyMode);
    // m_pkAlpha is not null when m_bBlending is set, since UseOfAlpha sets that only for a
    // property. In the other cases the source factor is ONE, which adds a pass at full strength.
    m_uiAlphaSource = m_kAlpha.m_bBlending && m_kShader.m_pkD3DRenderState
                          ? m_kShader.m_pkD3DRenderState->GetBlendMode(m_pkAlpha->GetSrcBlendMode())
                          : static_cast<std::uint32_t>(D3DBLEND_ONE);
    m_uiMaxTextures = NiD3DTextureStage::GetMaxSimultaneousTextures();
}

// Sets up the bookkeeping for BuildLightAndBasePasses: light terms still to place, texture terms,
// and whether the vertex colour is still to be applied.
void NiD3DDefaultPassBuilder::CountTerms() {
    // A clipped light counts twice, once for its projection and once for its clipping plane. One
    // clipped light, two plain lights and a dark map give 2 + 2 + 1 = 5.
    m_uiL = m_uiLights + 2 * m_uiLightsClipped + (m_pkDark ? 1u : 0u);
    m_uiT = (m_pkBase ? 1u : 0u) + (m_pkDetail ? 1u : 0u);
    // In replace mode the vertex colour has no part in the result, so there is nothing pending.
    m_bLightingPending = m_uiApplyMode != NiTexturingProperty::APPLY_REPLACE;
    m_uiNextClipped = 0;
    m_uiNextLight = 0;
    // A missing dark map counts as placed, which lets PlaceDarkMap and PlaceLights test one flag.
    m_bDarkPlaced = m_pkDark == nullptr;
}

// Each turn makes one pass: light passes that add up until the rest fits, then one pass that holds
// the base and detail maps. With 4 textures and as many stages, 5 plain lights, a base map and
// modulate mode, the first pass takes four lights, the second the fifth, and the third multiplies
// the sum by base map and vertex colour.
void NiD3DDefaultPassBuilder::BuildLightAndBasePasses() {
    for (;;) {
        const std::uint32_t uiN = CountPassTerms();
        // Nothing is left once the lighting is applied and no term remains. In replace mode
        // without maps or lights this holds at once and no pass is made.
        if (!m_bLightingPending && uiN + m_uiL == 0) {
            break;
        }
        const bool bFits = FitsInOnePass(uiN);
        StartLightOrBasePass(bFits);
        // Without a pass there is nowhere to put a stage, and going on would repeat the same turn.
        if (!m_kShader.m_spCurrentPass) {
            break;
        }
        // Kept so that EndLightPass can tell whether this pass took any light term.
        const std::uint32_t uiLBefore = m_uiL;
        PlaceClippedLight();
        PlaceDarkMap();
        PlaceLights();
        // A light pass is ended here and the loop turns again. The pass with the base map is left
        // open, so that decals, shadows or fog maps may still join it.
        if (!bFits) {
            EndLightPass(uiLBefore);
            continue;
        }
        // The order matters: whichever of these three comes first in an empty pass has to bring in
        // the vertex colour, and the later ones build on the result of the stage before.
        PlaceBaseMap();
        PlaceDetailMap();
        PlaceVertexColor();
        // Everything of this pass is placed, or has no room on this device.
        m_uiT = 0;
        m_uiL = 0;
    }
}

// Counts the textures and, where needed, one more stage for the vertex colour.
std::uint32_t NiD3DDefaultPassBuilder::CountPassTerms() const {
    std::uint32_t uiN = m_uiT;
    // The vertex colour needs no stage of its own when no clipped light is left, at most one light
    // term remains and a base or detail map is there to fold it into. One texture with one light
    // counts 1; with three lights it counts 2.
    if (m_bLightingPending && !(m_uiNextClipped >= m_uiLightsClipped && m_uiL <= 1 && m_uiT > 0)) {
        uiN++;
    }
    return uiN;
}

bool NiD3DDefaultPassBuilder::FitsInOnePass(std::uint32_t uiN) const {
    // The first pass may hold lights and base map together if at most one light is clipped: with 4
    // textures, uiN 2 and two light terms fit, three do not. A later pass takes the base map only
    // when all light terms are gone, because it multiplies the frame buffer while lights add to
    // it.
    return m_kShader.m_uiPassCount == 0 ? m_uiLightsClipped <= 1 && uiN + m_uiL <= m_uiMaxTextures
                                        : m_uiL == 0 && uiN <= m_uiMaxTextures;
}

void NiD3DDefaultPassBuilder::StartLightOrBasePass(bool bFits) {
    // While light terms remain the pass is added to the frame buffer. Otherwise ZERO with SRCCOLOR
    // multiplies what is there by this pass. Extra alpha is asked for only in passes that will not
    // hold the base map themselves.
    m_kShader.StartPass(m_uiL > 0 ? m_uiAlphaSource : static_cast<std::uint32_t>(D3DBLEND_ZERO),
                        m_uiL > 0 ? D3DBLEND_ONE : D3DBLEND_SRCCOLOR,
                        !bFits && m_kAlpha.m_bBaseAlpha, !bFits && m_kAlpha.m_bVertexAlpha);
}

// Takes at most one clipped light a pass, unlike PlaceLights, which loops.
void NiD3DDefaultPassBuilder::PlaceClippedLight() {
    if (m_uiNextClipped >= m_uiLightsClipped || !RoomLeft()) {
        return;
    }
    // The index moves on even if no stage comes back, so a light is tried once and cannot stall
    // the loop.
    NiTextureEffect* pkLight =
        m_kShader.m_akEffects[NiD3DDefaultShader::PROJ_LIGHT_CLIPPED].GetAt(m_uiNextClipped++);
    m_kShader.AddTextureEffectStage(pkLight);
    // The projection stage may have used the last room; then the light goes without its clipping
    // plane.
    if (RoomLeft()) {
        m_kShader.AddClippingPlaneStage(pkLight);
    }
    // Both terms are taken off together. The min keeps the unsigned count from wrapping below 0.
    m_uiL -= std::min(m_uiL, 2u);
}

void NiD3DDefaultPassBuilder::PlaceDarkMap() {
    if (m_bDarkPlaced || !RoomLeft()) {
        return;
    }
    if (NiD3DTextureStage* pkStage = m_kShader.AddMapStage(m_pkDark, SetOf(m_pkDark))) {
        // The 1 stands for the dark map itself, so it is multiplied by the vertex colour only when
        // there are no projected lights at all.
        ApplyVertexColor(pkStage, 1);
    }
    // Marked even when no stage was made, so that a later pass does not try again.
    m_bDarkPlaced = true;
    m_uiL -= std::min(m_uiL, 1u);
}

void NiD3DDefaultPassBuilder::PlaceLights() {
    while (m_uiNextLight < m_uiLights && RoomLeft()) {
        NiTextureEffect* pkLight =
            m_kShader.m_akEffects[NiD3DDefaultShader::PROJ_LIGHT].GetAt(m_uiNextLight++);
        if (NiD3DTextureStage* pkStage = m_kShader.AddTextureEffectStage(pkLight)) {
            // A dark map still waiting counts as one more term. A lone light then sees 1 + 1 = 2
            // and leaves the vertex colour for later; without one it sees 1 and applies it.
            ApplyVertexColor(pkStage, m_bDarkPlaced ? 0 : 1);
        }
        m_uiL -= std::min(m_uiL, 1u);
    }
}

void NiD3DDefaultPassBuilder::EndLightPass(std::uint32_t uiLBefore) {
    EndPass(m_pkBase);
    // An equal count means that nothing was placed. The light terms are then given up, which lets
    // the base map have its pass.
    if (m_uiL == uiLBefore) {
        // A pass with no room for a light term would be made again and again.
        m_uiL = 0;
        m_uiNextClipped = m_uiLightsClipped;
        m_uiNextLight = m_uiLights;
        m_bDarkPlaced = true;
    }
}

void NiD3DDefaultPassBuilder::PlaceBaseMap() {
    if (!m_pkBase) {
        return;
    }
    // Must be read before AddMapStage, which may add the very stage being asked about.
    const bool bFirst = m_kShader.m_spCurrentPass->GetStageCount() == 0;
    NiD3DTextureStage* pkStage = m_kShader.AddMapStage(m_pkBase, SetOf(m_pkBase));
    if (!pkStage) {
        return;
    }
    if (!bFirst) {
        // Multiplies the lights gathered so far by the base map.
        pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
        // The alpha from the stages before is multiplied in only if vertex alpha is wanted and
        // already applied; otherwise the base map's own alpha is taken.
        pkStage->SetStageState(D3DTSS_ALPHAOP,
                               m_kAlpha.m_bVertexAlpha && !m_bLightingPending ? D3DTOP_MODULATE
                                                                              : D3DTOP_SELECTARG1,
                               false);
    } else if (m_bLightingPending) {
        // As the first stage, the base map takes the vertex colour and alpha along, which saves a
        // stage.
        pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
        pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
        pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE, false);
        pkStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
        m_bLightingPending = false;
    } else {
        // Replace mode, or lighting already applied in an earlier pass: the texture goes in
        // unchanged.
        pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1, false);
        pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
    }
}

void NiD3DDefaultPassBuilder::PlaceDetailMap() {
    if (!m_pkDetail) {
        return;
    }
    const bool bFirst = m_kShader.m_spCurrentPass->GetStageCount() == 0;
    NiD3DTextureStage* pkStage = m_kShader.AddMapStage(m_pkDetail, SetOf(m_pkDetail));
    if (!pkStage) {
        return;
    }
    // The product is doubled, so a mid-grey detail texel changes nothing: 0.5 * 2 = 1. Darker
    // texels darken and lighter ones brighten.
    pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE2X, false);
    // Without a stage before it there is no earlier result to scale, so the detail map is combined
    // with the vertex colour.
    if (bFirst) {
        pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
        pkStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
        pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE2X, false);
        m_bLightingPending = false;
    }
}

// The last chance for a vertex colour that neither a light nor a map has taken up; it gets a stage
// without a texture.
void NiD3DDefaultPassBuilder::PlaceVertexColor() {
    if (!m_bLightingPending) {
        return;
    }
    const bool bAfter = m_kShader.m_spCurrentPass->GetStageCount() > 0;
    if (NiD3DTextureStage* pkStage = m_kShader.AddMapStage(nullptr, 0)) {
        // Multiplying needs a stage before this one; in an empty pass the colour is simply
        // selected.
        const bool bModulate = bAfter && m_uiApplyMode == NiTexturingProperty::APPLY_MODULATE;
        pkStage->SetStageState(D3DTSS_COLOROP, bModulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1,
                               false);
        pkStage->SetStageState(D3DTSS_ALPHAOP, bModulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1,
                               false);
    }
    // Cleared even if no stage could be added, because BuildLightAndBasePasses does not finish
    // while this is set.
    m_bLightingPending = false;
}

void NiD3DDefaultPassBuilder::ApplyVertexColor(NiD3DTextureStage* pkStage,
                                               std::uint32_t uiOtherTerms) {
    // Any stage but the first adds its light to the sum so far.
    if (pkStage->GetStage() != 0) {
        pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, false);
    } else if (m_bLightingPending && m_uiLightsClipped + m_uiLights + uiOtherTerms < 2) {
        // Folding the vertex colour in is right only for a single term. With two lights the sum
        // has to come first, (A + B) * V, so the flag stays set and a later stage multiplies.
        pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
        pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
        // Alpha comes from the vertices alone; the light's texture must not affect it.
        pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2, false);
        pkStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
        m_bLightingPending = false;
    }
}

// Without a decal the current pass is left as it is, still open for the shadows and maps that
// follow.
void NiD3DDefaultPassBuilder::AddDecals() {
    if (!m_pkTexturing) {
        return;
    }
    m_uiDecalSlot = 0;
    NiTexturingProperty::Map* pkDecal = NextDecal();
    if (pkDecal) {
        pkDecal = JoinDecalsToPass(pkDecal);
    }
    AddDecalPasses(pkDecal);
}

NiTexturingProperty::Map* NiD3DDefaultPassBuilder::NextDecal() {
    const std::uint32_t uiSlots = m_pkTexturing->GetMaps().GetSize();
    // Continues where the last call stopped, since the slot is a member, and skips slots without a
    // texture. With DECAL_BASE + 2 maps it tries slots 0 and 1, then returns null.
    while (m_uiDecalSlot + NiTexturingProperty::DECAL_BASE < uiSlots) {
        if (NiTexturingProperty::Map* pkDecal =
                Textured(m_pkTexturing->GetDecalMap(m_uiDecalSlot++))) {
            return pkDecal;
        }
    }
    return nullptr;
}

// Lays decals over the base map within the same pass where possible, and returns the first decal
// that still needs a pass, or null when all are placed.
NiTexturingProperty::Map*
NiD3DDefaultPassBuilder::JoinDecalsToPass(NiTexturingProperty::Map* pkDecal) {
    // Joining needs the blend-texture-alpha operation, no pass finished yet, no alpha blending or
    // testing, and replace mode. Otherwise the pass is ended and all decals go to AddDecalPasses.
    const bool bJoin = m_kShader.m_bBlendTextureAlpha && m_kShader.m_uiPassCount == 0 &&
                       !m_kAlpha.m_bBlending && !m_kAlpha.m_bTesting &&
                       m_uiApplyMode == NiTexturingProperty::APPLY_REPLACE;
    if (!bJoin) {
        EndPass(m_pkBase);
        return pkDecal;
    }
    while (pkDecal && RoomLeft()) {
        if (NiD3DTextureStage* pkStage = m_kShader.AddMapStage(pkDecal, SetOf(pkDecal))) {
            // Mixes by the decal's alpha: decal * a + result so far * (1 - a).
            pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA, false);
        }
        pkDecal = NextDecal();
    }
    // Ended only if decals are left over; if all fitted, the pass stays open for the next step.
    if (pkDecal) {
        EndPass(nullptr);
    }
    return pkDecal;
}

void NiD3DDefaultPassBuilder::AddDecalPasses(NiTexturingProperty::Map* pkDecal) {
    const bool bReplace = m_uiApplyMode == NiTexturingProperty::APPLY_REPLACE;
    // With blend-texture-alpha, replacing decals share passes; all others take one each.
    const bool bChained = m_kShader.m_bBlendTextureAlpha && bReplace;
    while (pkDecal) {
        // Decals are laid over the frame buffer by their alpha.
        m_kShader.StartPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, false);
        if (!m_kShader.m_spCurrentPass) {
            break;
        }
        if (NiD3DTextureStage* pkStage = m_kShader.AddMapStage(pkDecal, SetOf(pkDecal))) {
            if (!bReplace) {
                // Outside replace mode a decal is lit like the base map, by multiplying with the
                // vertex colour and alpha.
                pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
                pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
                pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE, false);
                pkStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
            } else if (!m_kShader.m_bBlendTextureAlpha) {
                pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
            } else {
                // The first decal of a chain is multiplied by its own alpha, read through
                // ALPHAREPLICATE: colour 0.8 at alpha 0.5 enters the chain as 0.4.
                pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
                pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE,
                                       false);
                pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
            }
        }
        pkDecal = NextDecal();
        if (!bChained) {
            EndPass(nullptr);
            continue;
        }
        while (pkDecal && RoomLeft()) {
            if (NiD3DTextureStage* pkStage = m_kShader.AddMapStage(pkDecal, SetOf(pkDecal))) {
                // Each further decal is mixed over the chain by its alpha, while the alphas add
                // up: 0.5 and 0.25 cover 0.75 of what lies below.
                pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA, false);
                pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_ADD, false);
            }
            pkDecal = NextDecal();
        }
        // The last chained pass stays open; only a full one is ended so that the outer loop starts
        // the next.
        if (pkDecal) {
            EndPass(nullptr);
        }
    }
}

void NiD3DDefaultPassBuilder::AddProjectedShadows() {
    const NiPtrArray<NiTextureEffect*>& kClipped =
        m_kShader.m_akEffects[NiD3DDefaultShader::PROJ_SHADOW_CLIPPED];
    const NiPtrArray<NiTextureEffect*>& kShadows =
        m_kShader.m_akEffects[NiD3DDefaultShader::PROJ_SHADOW];
    const std::uint32_t uiShadowsClipped = kClipped.GetSize();
    const std::uint32_t uiShadows = kShadows.GetSize();
    if (uiShadowsClipped + uiShadows == 0) {
        return;
    }
    // A pass that already multiplies the frame buffer can take plain shadows as well. Clipped
    // shadows, or any other blend, call for a new pass.
    if (uiShadowsClipped > 0 || !m_kShader.CurrentPassBlendIs(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR)) {
        EndPass(m_pkBase);
    }
    std::uint32_t uiNextShadowClipped = 0;
    std::uint32_t uiNextShadow = 0;
    while (uiNextShadowClipped < uiShadowsClipped || uiNextShadow < uiShadows) {
        // Together with bFresh this detects a pass that took no shadow.
        const std::uint32_t uiPlacedBefore = uiNextShadowClipped + uiNextShadow;
        const bool bFresh = !m_kShader.m_spCurrentPass;
        m_kShader.StartPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, m_kAlpha.m_bBaseAlpha,
                            m_kAlpha.m_bVertexAlpha);
        if (!m_kShader.m_spCurrentPass) {
            break;
        }
        // At most one clipped shadow a pass; the plain ones then fill the room that is left.
        if (uiNextShadowClipped < uiShadowsClipped && RoomLeft()) {
            NiTextureEffect* pkShadow = kClipped.GetAt(uiNextShadowClipped++);
            m_kShader.AddTextureEffectStage(pkShadow);
            if (RoomLeft()) {
                if (NiD3DTextureStage* pkClip = m_kShader.AddClippingPlaneStage(pkShadow)) {
                    pkClip->SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, false);
                }
            }
        }
        while (uiNextShadow < uiShadows && RoomLeft()) {
            NiD3DTextureStage* pkStage =
                m_kShader.AddTextureEffectStage(kShadows.GetAt(uiNextShadow++));
            // From the second stage on, shadows are multiplied together, so overlapping ones
            // darken further. The first stage has no result to multiply with.
            if (pkStage && pkStage->GetStage() != 0) {
                pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
            }
        }
        if (uiNextShadowClipped < uiShadowsClipped || uiNextShadow < uiShadows) {
            EndPass(m_pkBase);
            // Only a fresh pass is proof that no shadow will ever fit. If a joined pass was full,
            // the loop goes round once more with a new one.
            if (bFresh && uiNextShadowClipped + uiNextShadow == uiPlacedBefore) {
                // No room for a shadow even in a pass of its own.
                break;
            }
        }
    }
}

void NiD3DDefaultPassBuilder::AddEnvironmentMap() {
    // Only the first environment map in the list is used.
    NiTextureEffect* pkEnv = m_kShader.m_akEffects[NiD3DDefaultShader::ENVIRONMENT_MAP].GetAt(0);
    if (!pkEnv) {
        return;
    }
    // The gloss map goes first, then the bump map, when the stages cannot hold them all.
    NiTexturingProperty::Map* pkUseGloss = m_pkGloss;
    NiTexturingProperty::BumpMap* pkUseBump =
        m_kShader.m_uiBumpOp != D3DTOP_DISABLE ? m_pkBump : nullptr;
    // One unit is kept back for the base map when its alpha is needed in this pass.
    const std::uint32_t uiReserve = m_kAlpha.m_bBaseAlpha ? 1 : 0;
    const std::uint32_t uiMaxStages = NiD3DTextureStage::GetMaxTextureBlendStages();
    auto kNeeded = [&] { return 1u + (pkUseGloss ? 1u : 0u) + (pkUseBump ? 1u : 0u); };
    // A map is given up only while both limits are exceeded. With base alpha, gloss and bump
    // against limits of 2 and 2: 1 + 3 = 4 drops the gloss map, 1 + 2 = 3 drops the bump map, and
    // 1 + 1 = 2 ends the loop.
    while (uiReserve + kNeeded() > uiMaxStages && uiReserve + kNeeded() > m_uiMaxTextures &&
           (pkUseGloss || pkUseBump)) {
        if (pkUseGloss) {
            pkUseGloss = nullptr;
        } else {
            pkUseBump = nullptr;
        }
    }
    const std::uint32_t uiE = kNeeded();
    // A gloss map forces a pass of its own, since it multiplies all that the pass has gathered and
    // would dim glints or lights already in it.
    if (pkUseGloss || !m_kShader.CurrentPassBlendIs(D3DBLEND_ONE, D3DBLEND_ONE) ||
        m_kShader.m_uiStagesLeft < uiE || m_kShader.m_uiTexturesLeft < uiE) {
        EndPass(m_pkBase);
    }
    // Read before StartPass, which continues an open pass; afterwards there would be no telling
    // the two cases apart.
    const bool bJoined = m_kShader.m_spCurrentPass != nullptr;
    m_kShader.StartPass(m_uiAlphaSource, D3DBLEND_ONE, m_kAlpha.m_bBaseAlpha,
                        m_kAlpha.m_bVertexAlpha);
    // The bump stage disturbs the lookup of the stage after it, so there must be room for both it
    // and the environment map.
    if (pkUseBump && m_kShader.m_uiStagesLeft >= 2 && m_kShader.m_uiTexturesLeft >= 2) {
        m_kShader.AddBumpStage(pkUseBump, SetOf(pkUseBump));
    }
    if (NiD3DTextureStage* pkStage = m_kShader.AddTextureEffectStage(pkEnv)) {
        if (bJoined) {
            pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, false);
        }
    }
    if (pkUseGloss) {
        if (NiD3DTextureStage* pkStage = m_kShader.AddMapStage(pkUseGloss, SetOf(pkUseGloss))) {
            // Comes after the environment stage, so that it scales the reflection.
            pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
        }
    }
}

void NiD3DDefaultPassBuilder::AddGlowMap() {
    if (!m_pkGlow) {
        return;
    }
    // The glow is added to the frame buffer, so it can share a pass only with other additive
    // terms.
    if (!m_kShader.CurrentPassBlendIs(D3DBLEND_ONE, D3DBLEND_ONE) || !RoomLeft()) {
        EndPass(m_pkBase);
    }
    const bool bJoined = m_kShader.m_spCurrentPass != nullptr;
    m_kShader.StartPass(m_uiAlphaSource, D3DBLEND_ONE, m_kAlpha.m_bBaseAlpha,
                        m_kAlpha.m_bVertexAlpha);
    if (NiD3DTextureStage* pkStage = m_kShader.AddMapStage(m_pkGlow, SetOf(m_pkGlow))) {
        // In a shared pass it is added to the stages before; alone it is simply selected.
        pkStage->SetStageState(D3DTSS_COLOROP, bJoined ? D3DTOP_ADD : D3DTOP_SELECTARG1, false);
    }
}

void NiD3DDefaultPassBuilder::AddFogMaps() {
    const NiPtrArray<NiTextureEffect*>& kFogMaps =
        m_kShader.m_akEffects[NiD3DDefaultShader::FOG_MAP];
    if (kFogMaps.GetSize() == 0) {
        return;
    }
    std::uint32_t uiNextFog = 0;
    // While no pass is finished, the whole image is still in the stages, and fog maps can be mixed
    // in there by their alpha without another pass.
    if (m_kShader.m_bBlendTextureAlpha && m_kShader.m_uiPassCount == 0) {
        while (uiNextFog < kFogMaps.GetSize() && RoomLeft()) {
            if (NiD3DTextureStage* pkStage =
                    m_kShader.AddTextureEffectStage(kFogMaps.GetAt(uiNextFog))) {
                pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA, false);
            }
            // Moves on even without a stage, so a fog map that fails is skipped and not retried.
            uiNextFog++;
        }
        if (uiNextFog < kFogMaps.GetSize()) {
            EndPass(nullptr);
        }
    } else if (!m_kShader.CurrentPassBlendIs(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA)) {
        EndPass(nullptr);
    }
    // What did not join above gets one alpha-blended pass for each fog map, laid over all that was
    // drawn before.
    while (uiNextFog < kFogMaps.GetSize()) {
        if (!RoomLeft()) {
            EndPass(nullptr);
        }
        m_kShader.StartPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, m_kAlpha.m_bBaseAlpha,
                            m_kAlpha.m_bVertexAlpha);
        if (!m_kShader.m_spCurrentPass) {
            break;
        }
        if (NiD3DTextureStage* pkStage =
                m_kShader.AddTextureEffectStage(kFogMaps.GetAt(uiNextFog))) {
            // The blend factor is SRCALPHA, so the alpha has to be the fog texture's own.
            pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
        }
        uiNextFog++;
        EndPass(m_pkBase);
    }
}

// Ordinary fog would add its colour once in each additive pass. Here the passes fade to black, and
// one extra pass adds the fog colour once: with fog share f, A * (1 - f) + B * (1 - f) + fog * f.
// With fewer than two passes nothing is changed.
void NiD3DDefaultPassBuilder::ApplyMultiPassFog() {
    const NiFogProperty* pkFog = m_pkState->GetFog();
    if (m_kShader.m_uiPassCount < 2 || !pkFog || !pkFog->GetFog() ||
        !m_kShader.m_pkD3DRenderState) {
        return;
    }
    // Computed anew with bAnyBlending true, so that blending without an alpha factor counts here
    // too.
    const AlphaUse kAlpha = UseOfAlpha(m_pkAlpha, true, m_pkBase != nullptr, m_uiApplyMode);
    MarkFoggedPasses();

    // The colour is read up front because the passes below are given black in its place.
    const std::uint32_t uiFogColor = m_kShader.m_pkD3DRenderState->GetRenderState(D3DRS_FOGCOLOR);
    for (std::uint32_t ui = 0; ui < m_kShader.m_uiPassCount; ui++) {
        NiD3DPass* pkPass = m_kShader.m_kPasses.GetAt(ui);
        if (m_kShader.m_puiPassFogFlags[ui]) {
            NiD3DDefaultShader::PassRenderState(pkPass, D3DRS_FOGENABLE, TRUE, false);
            NiD3DDefaultShader::PassRenderState(pkPass, D3DRS_FOGCOLOR, 0xFF000000, false);
        } else {
            // Fog would spoil a pass that only scales the frame buffer, so it is switched off
            // there explicitly.
            NiD3DDefaultShader::PassRenderState(pkPass, D3DRS_FOGENABLE, FALSE, false);
        }
    }
    AddFogColorPass(kAlpha, uiFogColor);
}

void NiD3DDefaultPassBuilder::MarkFoggedPasses() {
    const std::uint32_t uiPassCount = m_kShader.m_uiPassCount;
    // The array only grows and is kept for later calls. Old values do no harm, as each entry up to
    // uiPassCount is written below.
    if (m_kShader.m_uiPassFogFlagCapacity < uiPassCount) {
        m_kShader.m_puiPassFogFlags = std::make_unique<std::uint32_t[]>(uiPassCount);
        m_kShader.m_uiPassFogFlagCapacity = uiPassCount;
    }
    std::uint32_t* puiFogged = m_kShader.m_puiPassFogFlags.get();
    // A pass that multiplies the frame buffer would darken the fog colour: only passes that
    // bring colour of their own fade to black, and a pass that replaces what is below makes
    // the earlier passes' fog pointless.
    puiFogged[0] = 1;
    for (std::uint32_t ui = 1; ui < uiPassCount; ui++) {
        // ONE with ZERO, a plain overwrite, is assumed for a pass without a state group.
        std::uint32_t uiSrc = D3DBLEND_ONE;
        std::uint32_t uiDest = D3DBLEND_ZERO;
        NiD3DPass* pkPass = m_kShader.m_kPasses.GetAt(ui);
        if (const NiD3DRenderStateGroup* pkGroup =
                pkPass ? pkPass->GetRenderStateGroup() : nullptr) {
            bool bSaved = false;
            pkGroup->GetRenderState(D3DRS_SRCBLEND, uiSrc, bSaved);
            pkGroup->GetRenderState(D3DRS_DESTBLEND, uiDest, bSaved);
        }
        std::uint32_t uiFogged = 1;
        // The tests go from special to general, and the first match decides. ONE with ONE matches
        // none and stays fogged; ZERO with SRCCOLOR is not fogged. Additive lights followed by a
        // multiplying base pass thus give 1, 0.
        if (uiSrc == D3DBLEND_SRCCOLOR || uiSrc == D3DBLEND_INVSRCCOLOR) {
            uiFogged = 1;
        } else if (uiDest == D3DBLEND_INVSRCCOLOR || uiDest == D3DBLEND_DESTCOLOR) {
            uiFogged = 1;
        } else if (uiSrc == D3DBLEND_ZERO || uiSrc == D3DBLEND_DESTCOLOR) {
            uiFogged = 0;
        } else if (uiDest == D3DBLEND_ZERO || uiDest == D3DBLEND_SRCCOLOR) {
            // This pass overwrites the frame buffer, so fog on all earlier passes is cleared while
            // its own stays on.
            for (std::uint32_t uiEarlier = 0; uiEarlier < ui; uiEarlier++) {
                puiFogged[uiEarlier] = 0;
            }
        }
        puiFogged[ui] = uiFogged;
    }
}

// Draws the geometry in black with fog on, so that black * (1 - f) + fog * f leaves just the fog's
// share, and adds that to the frame buffer. A fog channel of 200 at a share of 0.25 adds 50.
void NiD3DDefaultPassBuilder::AddFogColorPass(const AlphaUse& kAlpha, std::uint32_t uiFogColor) {
    NiD3DRenderStateCache* pkRenderState = m_kShader.m_pkD3DRenderState;
    const std::uint32_t uiSrc = m_pkAlpha
                                    ? pkRenderState->GetBlendMode(m_pkAlpha->GetSrcBlendMode())
                                    : static_cast<std::uint32_t>(D3DBLEND_ONE);
    m_kShader.StartPass(uiSrc, D3DBLEND_ONE, false, false);
    NiD3DPass* pkPass = m_kShader.m_spCurrentPass;
    if (!pkPass) {
        return;
    }
    // The base map is bound for its alpha alone; its colour is not used. Without it the stage has
    // no texture, and coordinate set 0 is passed.
    NiTexturingProperty::Map* pkMap = kAlpha.m_bBaseAlpha ? m_pkBase : nullptr;
    NiD3DTextureStage* pkStage = m_kShader.AddMapStage(pkMap, pkMap ? SetOf(pkMap) : 0);
    NiD3DDefaultShader::PassRenderState(pkPass, D3DRS_TEXTUREFACTOR, 0xFF000000, false);
    if (pkStage) {
        pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1, false);
        // The colour comes from the texture factor, set to opaque black above.
        pkStage->SetStageState(D3DTSS_COLORARG1, D3DTA_TFACTOR, false);
        if (kAlpha.m_bVertexAlpha) {
            // Vertex alpha is multiplied with the map's alpha when there is a map, and taken alone
            // when there is none.
            pkStage->SetStageState(D3DTSS_ALPHAOP, pkMap ? D3DTOP_MODULATE : D3DTOP_SELECTARG2,
                                   false);
            pkStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
        } else {
            pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
        }
    }
    NiD3DDefaultShader::PassRenderState(pkPass, D3DRS_FOGENABLE, TRUE, false);
    // The real fog colour, in this pass only; the marked passes before it fade to black.
    NiD3DDefaultShader::PassRenderState(pkPass, D3DRS_FOGCOLOR, uiFogColor, false);
    EndPass(nullptr);
}

std::uint32_t NiD3DDefaultPassBuilder::SetOf(const NiTexturingProperty::Map* pkMap) const {
    // Clamps to the sets the geometry really has: a map asking for set 3 on a geometry with two
    // sets uses set 1. pkMap must not be null.
    return std::min(pkMap->GetTextureIndex(), m_kShader.m_uiLastTexCoordSet);
}

void NiD3DDefaultPassBuilder::EndPass(NiTexturingProperty::Map* pkBaseMap) {
    m_kShader.EndPass(pkBaseMap);
}

bool NiD3DDefaultPassBuilder::RoomLeft() const {
    return m_kShader.RoomLeft();
}
