// How the default shader turns one geometry's properties and texture effects into passes.

#include <algorithm>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/renderer/dx9/NiD3DRenderStateCache.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9TextureManager.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"
#include "engine/renderer/shader/NiD3DRenderStateGroup.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"

namespace {

// Sorts the texture effects in force, then lays out maps, vertex colour and effects as stages in a
// row of blended passes. BuildPasses goes in drawing order: light and base terms, decals, shadows,
// environment map, glow, fog maps, fog over several passes. The pass under construction is shared
// state that can stay open from one step to the next, so a step may join it when blend and budgets
// suit. StartPass does nothing while a pass is open, so a step that needs another blend must call
// EndPass first. ApplyMultiPassFog comes last because it reads the blends of completed passes.
constexpr std::uint32_t MAX_TEXTURE_SETS = 8;

// What the alpha property asks of the passes.
struct AlphaUse {
    bool m_bBlending = false; // blending by an alpha-based factor
    bool m_bTesting = false;
    // When set, a pass that does not hold the base map reserves a stage, so that EndPass can add
    // the map's alpha to it.
    bool m_bBaseAlpha = false;
    // When set, such a pass starts from the vertex alpha instead of the current alpha.
    bool m_bVertexAlpha = false;
};

// IsAlphaFactor
//   Whether an alpha-property blend factor reads an alpha (SRCALPHA to SRCALPHASAT).
bool IsAlphaFactor(std::uint32_t uiFactor) {
    // The range test relies on the alpha factors being consecutive in the property's enumeration.
    return uiFactor >= NiAlphaProperty::ALPHA_SRCALPHA &&
           uiFactor <= NiAlphaProperty::ALPHA_SRCALPHASAT;
}

// UseOfAlpha
//   Blending counts only when it reads an alpha (or, for the fog pass, whenever its bit is
//   set); with blending or testing the base map gives alpha unless it is a decal, and the
//   vertex colour does unless the map replaces it.
AlphaUse UseOfAlpha(const NiAlphaProperty* pkAlpha, bool bAnyBlending, bool bBaseMap,
                    std::uint32_t uiApplyMode) {
    AlphaUse kUse;
    if (pkAlpha) {
        // With bAnyBlending false, a plain additive blend of ONE and ONE does not count as
        // blending: no factor reads an alpha, so no pass needs to spend a stage on carrying one.
        kUse.m_bBlending = pkAlpha->GetAlphaBlending() &&
                           (bAnyBlending || IsAlphaFactor(pkAlpha->GetSrcBlendMode()) ||
                            IsAlphaFactor(pkAlpha->GetDestBlendMode()));
        kUse.m_bTesting = (pkAlpha->GetFlags() & NiAlphaProperty::TEST_ENABLE_MASK) != 0;
    }
    // Without blending or testing both alpha sources stay false, and no stage is reserved for
    // alpha.
    if (kUse.m_bBlending || kUse.m_bTesting) {
        kUse.m_bBaseAlpha = bBaseMap && uiApplyMode != NiTexturingProperty::APPLY_DECAL;
        kUse.m_bVertexAlpha = uiApplyMode != NiTexturingProperty::APPLY_REPLACE;
    }
    return kUse;
}

// Textured
//   The map when it holds a texture, else null.
template <class TMAP>
TMAP* Textured(TMAP* pkMap) {
    // A map slot without a texture is treated like a missing map, so the counts of terms below
    // include just the maps that can give a stage.
    return pkMap && pkMap->GetTexture() ? pkMap : nullptr;
}

} // namespace

void NiD3DDefaultShader::ClassifyTextureEffects(const NiDynamicEffectState* pkEffects) {
    // The lists are keyed by the state's address alone. A change inside the same state, such as an
    // effect switched on, goes unseen until ResetTextureEffects forgets the address. A null state
    // matches the initial value, for which the lists are already empty.
    if (pkEffects == m_pkLastEffectState) {
        return;
    }
    // The lists are emptied before the null test below, so going from a state to none leaves no
    // effects of the former behind.
    for (NiPtrArray<NiTextureEffect*>& kList : m_akEffects) {
        kList.RemoveAll();
    }
    m_pkLastEffectState = pkEffects;
    if (!pkEffects) {
        return;
    }
    NiDX9TextureManager* pkManager =
        m_pkD3DRenderer ? m_pkD3DRenderer->GetTextureManager() : nullptr;
    auto kSort = [&](NiTextureEffect* pkEffect) {
        // Effects left out here take no part in the term counts of BuildPasses, so no stage or
        // pass is planned for them. Without a texture manager the format cannot be checked and
        // every effect is left out.
        if (!pkEffect || !pkEffect->GetSwitch() || !pkEffect->GetEffectTexture() || !pkManager ||
            pkManager->GetTextureFormatIndex(pkEffect->GetEffectTexture()) == UNUSABLE_FORMAT) {
            return;
        }
        const bool bClipped = pkEffect->GetClippingPlaneEnable();
        // The effect's own type picks the list, not the place in the state it was found in.
        // Clipped lights and shadows are kept apart because each needs a second stage for its
        // clipping plane.
        switch (pkEffect->GetTextureType()) {
        case NiTextureEffect::PROJECTED_LIGHT:
            m_akEffects[bClipped ? PROJ_LIGHT_CLIPPED : PROJ_LIGHT].Add(pkEffect);
            break;
        case NiTextureEffect::PROJECTED_SHADOW:
            m_akEffects[bClipped ? PROJ_SHADOW_CLIPPED : PROJ_SHADOW].Add(pkEffect);
            break;
        case NiTextureEffect::ENVIRONMENT_MAP:
            m_akEffects[ENVIRONMENT_MAP].Add(pkEffect);
            break;
        case NiTextureEffect::FOG_MAP:
            m_akEffects[FOG_MAP].Add(pkEffect);
            break;
        default:
            break;
        }
    };
    NiDynamicEffectState::Iterator kPos = pkEffects->GetProjLightHeadPos();
    while (kPos) {
        kSort(pkEffects->GetNextProjLight(kPos));
    }
    kPos = pkEffects->GetProjShadowHeadPos();
    while (kPos) {
        kSort(pkEffects->GetNextProjShadow(kPos));
    }
    kSort(pkEffects->GetEnvironmentMap());
    kSort(pkEffects->GetFogMap());
}

std::uint32_t NiD3DDefaultShader::BuildPasses(NiGeometry* pkGeometry, NiSkinInstance*,
                                              NiDX9GeometryBufferData* pkBuffData,
                                              const NiPropertyState* pkState,
                                              const NiDynamicEffectState* pkEffects,
                                              const NiTransform&, const NiBound&) {
    // Without a geometry, the buffer data must be complete and the property state given, as there
    // is nothing else to take them from. With a geometry, a null state is replaced by the
    // geometry's own below.
    if (!pkBuffData || (!pkGeometry && (!pkBuffData->IsComplete() || !pkState))) {
        return 0xFFFFFFFF;
    }
    if (!pkState) {
        pkState = pkGeometry->GetPropertyState();
        if (!pkState) {
            return 0xFFFFFFFF;
        }
    }

    // 1. The texture effects.
    ClassifyTextureEffects(pkEffects);
    const std::uint32_t uiLightsClipped = m_akEffects[PROJ_LIGHT_CLIPPED].GetSize();
    const std::uint32_t uiLights = m_akEffects[PROJ_LIGHT].GetSize();

    // 2. The coordinate sets: a STATIC geometry's arrays may be gone, its packed data knows.
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    std::uint32_t uiSets = 0;
    if (!pkData || pkData->GetConsistency() == NiGeometryData::STATIC) {
        // The packed data holds the number of sets in six bits from bit 24 up: flags of 0x02000000
        // give 2 sets.
        uiSets = (pkBuffData->GetFlags() >> 24) & 63;
    } else {
        uiSets = pkData->GetTextureSets();
    }
    uiSets = std::min(uiSets, MAX_TEXTURE_SETS);
    // A map that asks for a set the geometry lacks uses the last one there is. With 2 sets this is
    // 1, so a map with texture index 3 reads set 1. The member is kept because ApplyMultiPassFog
    // clamps the same way.
    m_uiLastTexCoordSet = uiSets > 0 ? uiSets - 1 : 0;
    auto kSetOf = [&](const NiTexturingProperty::Map* pkMap) {
        return std::min(pkMap->GetTextureIndex(), m_uiLastTexCoordSet);
    };

    // 3. The maps, the apply mode and the use of alpha.
    NiTexturingProperty* pkTexturing = pkState->GetTexturing();
    NiTexturingProperty::Map* pkBase = nullptr;
    NiTexturingProperty::Map* pkDark = nullptr;
    NiTexturingProperty::Map* pkDetail = nullptr;
    NiTexturingProperty::Map* pkGloss = nullptr;
    NiTexturingProperty::Map* pkGlow = nullptr;
    NiTexturingProperty::BumpMap* pkBump = nullptr;
    std::uint32_t uiApplyMode = NiTexturingProperty::APPLY_MODULATE;
    if (pkTexturing) {
        uiApplyMode = pkTexturing->GetApplyMode();
        // Without coordinate sets no map can be sampled, so all stay null and the geometry is
        // drawn from its vertex colour and effects. The apply mode still holds.
        if (uiSets > 0) {
            pkBase = Textured(pkTexturing->GetBaseMap());
            pkDark = Textured(pkTexturing->GetDarkMap());
            pkDetail = Textured(pkTexturing->GetDetailMap());
            pkGloss = Textured(pkTexturing->GetGlossMap());
            pkGlow = Textured(pkTexturing->GetGlowMap());
            pkBump = Textured(pkTexturing->GetBumpMap());
        }
    }
    const NiAlphaProperty* pkAlpha = pkState->GetAlpha();
    const AlphaUse kAlpha = UseOfAlpha(pkAlpha, false, pkBase != nullptr, uiApplyMode);
    // The source factor for passes that add light. When blending reads an alpha, the added light
    // is scaled by the property's own source factor, so a faded surface adds less; otherwise it is
    // added in full.
    const std::uint32_t uiAlphaSource =
        kAlpha.m_bBlending && m_pkD3DRenderState
            ? m_pkD3DRenderState->GetBlendMode(pkAlpha->GetSrcBlendMode())
            : static_cast<std::uint32_t>(D3DBLEND_ONE);
    const std::uint32_t uiMaxTextures = NiD3DTextureStage::GetMaxSimultaneousTextures();

    // 4. The light terms and the base terms.
    std::uint32_t uiL = uiLights + 2 * uiLightsClipped + (pkDark ? 1u : 0u);
    std::uint32_t uiT = (pkBase ? 1u : 0u) + (pkDetail ? 1u : 0u);
    // True while the vertex colour still has to be multiplied in. Whichever stage takes it up
    // clears the flag, so that it is not applied twice; replacing maps leave it out from the
    // start.
    bool bLightingPending = uiApplyMode != NiTexturingProperty::APPLY_REPLACE;
    std::uint32_t uiNextClipped = 0;
    std::uint32_t uiNextLight = 0;
    bool bDarkPlaced = pkDark == nullptr;

    // The first colour stage of a pass takes the vertex colour when the only light term is
    // the one it places.
    auto kApplyVertexColor = [&](NiD3DTextureStage* pkStage, std::uint32_t uiOtherTerms) {
        // Later light terms add to the earlier ones. A first stage takes the vertex colour just
        // when it is the sole light term: a dark map without projected lights gives 0 + 0 + 1,
        // below 2, while one light beside it gives 2. With several terms the colour has to wait
        // for their sum, or it would scale the first of them alone.
        if (pkStage->GetStage() != 0) {
            pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, false);
        } else if (bLightingPending && uiLightsClipped + uiLights + uiOtherTerms < 2) {
            pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
            pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
            pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2, false);
            pkStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
            bLightingPending = false;
        }
    };

    // 5. Light and base passes.
    for (;;) {
        std::uint32_t uiN = uiT;
        // The vertex colour costs a stage of its own unless it can share one: with at most one
        // light term left and a base term to follow, an existing stage multiplies it in. A base
        // map alone therefore needs 1 stage, but two plain lights and a base map need 2 + 1 + 1 =
        // 4.
        if (bLightingPending && !(uiNextClipped >= uiLightsClipped && uiL <= 1 && uiT > 0)) {
            uiN++;
        }
        // With nothing left the loop ends before StartPass, so the last pass stays open for the
        // steps below to join.
        if (!bLightingPending && uiN + uiL == 0) {
            break;
        }
        // The first pass may hold light and base terms together. Once a pass has been completed,
        // the base terms wait until all light is in the frame buffer, since they multiply the
        // whole sum. With two lights, a base map and room for 2 textures, 4 do not fit: pass one
        // adds the lights, and pass two multiplies by base map times vertex colour. One turn of
        // the loop places a single clipped light, hence the limit of one.
        const bool bFits = m_uiPassCount == 0 ? uiLightsClipped <= 1 && uiN + uiL <= uiMaxTextures
                                              : uiL == 0 && uiN <= uiMaxTextures;
        // Light adds up in the frame buffer; the base terms multiply it.
        StartPass(uiL > 0 ? uiAlphaSource : static_cast<std::uint32_t>(D3DBLEND_ZERO),
                  uiL > 0 ? D3DBLEND_ONE : D3DBLEND_SRCCOLOR, !bFits && kAlpha.m_bBaseAlpha,
                  !bFits && kAlpha.m_bVertexAlpha);
        if (!m_spCurrentPass) {
            break;
        }
        const std::uint32_t uiLBefore = uiL;

        if (uiNextClipped < uiLightsClipped && RoomLeft()) {
            NiTextureEffect* pkLight = m_akEffects[PROJ_LIGHT_CLIPPED].GetAt(uiNextClipped++);
            AddTextureEffectStage(pkLight);
            if (RoomLeft()) {
                AddClippingPlaneStage(pkLight);
            }
            // The subtractions are capped because the count is unsigned and would wrap below zero.
            uiL -= std::min(uiL, 2u);
        }
        if (!bDarkPlaced && RoomLeft()) {
            if (NiD3DTextureStage* pkStage = AddMapStage(pkDark, kSetOf(pkDark))) {
                kApplyVertexColor(pkStage, 1);
            }
            // Marked as placed even when no stage came back, so that the dark map is not tried
            // again in every pass.
            bDarkPlaced = true;
            uiL -= std::min(uiL, 1u);
        }
        while (uiNextLight < uiLights && RoomLeft()) {
            NiTextureEffect* pkLight = m_akEffects[PROJ_LIGHT].GetAt(uiNextLight++);
            if (NiD3DTextureStage* pkStage = AddTextureEffectStage(pkLight)) {
                kApplyVertexColor(pkStage, bDarkPlaced ? 0 : 1);
            }
            uiL -= std::min(uiL, 1u);
        }

        if (!bFits) {
            EndPass(pkBase);
            // No light term was placed, so those left are given up. The list positions move to
            // their ends along with the count, because the vertex colour test above reads them
            // too.
            if (uiL == uiLBefore) {
                // A pass with no room for a light term would be made again and again.
                uiL = 0;
                uiNextClipped = uiLightsClipped;
                uiNextLight = uiLights;
                bDarkPlaced = true;
            }
            continue;
        }

        if (pkBase) {
            // Taken before the stage is added, since adding it changes the count. The first stage
            // has no earlier colour in this pass to multiply.
            const bool bFirst = m_spCurrentPass->GetStageCount() == 0;
            if (NiD3DTextureStage* pkStage = AddMapStage(pkBase, kSetOf(pkBase))) {
                if (!bFirst) {
                    pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
                    // The map's alpha is multiplied onto the current one just when the vertex
                    // alpha is wanted and already in it. While the vertex colour is pending, the
                    // current alpha is not the vertex alpha, so the map's alpha is taken alone.
                    pkStage->SetStageState(D3DTSS_ALPHAOP,
                                           kAlpha.m_bVertexAlpha && !bLightingPending
                                               ? D3DTOP_MODULATE
                                               : D3DTOP_SELECTARG1,
                                           false);
                } else if (bLightingPending) {
                    pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
                    pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
                    pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE, false);
                    pkStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
                    bLightingPending = false;
                } else {
                    pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1, false);
                    pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
                }
            }
        }
        if (pkDetail) {
            const bool bFirst = m_spCurrentPass->GetStageCount() == 0;
            if (NiD3DTextureStage* pkStage = AddMapStage(pkDetail, kSetOf(pkDetail))) {
                // Doubling makes a detail value of one half neutral, so the map can brighten as
                // well as darken: a colour of 0.6 stays 0.6 under 0.5 and becomes 0.9 under 0.75.
                pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE2X, false);
                if (bFirst) {
                    pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
                    pkStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
                    pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE2X, false);
                    bLightingPending = false;
                }
            }
        }
        // No texture stage took the vertex colour up, so it gets a stage without a texture.
        if (bLightingPending) {
            const bool bAfter = m_spCurrentPass->GetStageCount() > 0;
            if (NiD3DTextureStage* pkStage = AddMapStage(nullptr, 0)) {
                const bool bModulate = bAfter && uiApplyMode == NiTexturingProperty::APPLY_MODULATE;
                pkStage->SetStageState(D3DTSS_COLOROP,
                                       bModulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1, false);
                pkStage->SetStageState(D3DTSS_ALPHAOP,
                                       bModulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1, false);
            }
            bLightingPending = false;
        }
        // Everything of this pass is placed, or has no room on this device.
        uiT = 0;
        uiL = 0;
    }

    // 6. Decals: the slots in order, those without a texture skipped.
    if (pkTexturing) {
        std::uint32_t uiSlot = 0;
        const std::uint32_t uiSlots = pkTexturing->GetMaps().GetSize();
        // Shares uiSlot with the loops below, so each call goes on behind the last decal returned.
        // The bound adds DECAL_BASE because uiSlot counts decals while uiSlots counts all map
        // slots.
        auto kNextDecal = [&]() -> NiTexturingProperty::Map* {
            while (uiSlot + NiTexturingProperty::DECAL_BASE < uiSlots) {
                if (NiTexturingProperty::Map* pkDecal =
                        Textured(pkTexturing->GetDecalMap(uiSlot++))) {
                    return pkDecal;
                }
            }
            return nullptr;
        };
        NiTexturingProperty::Map* pkDecal = kNextDecal();
        if (pkDecal) {
            // Decals can be laid over the base inside the first pass when that pass is still open
            // and its alpha is not used for blending or testing. Each stage then mixes by the
            // decal's alpha: 0.8 over 0.4 at alpha 0.25 gives 0.2 + 0.3 = 0.5.
            const bool bJoin = m_bBlendTextureAlpha && m_uiPassCount == 0 && !kAlpha.m_bBlending &&
                               !kAlpha.m_bTesting &&
                               uiApplyMode == NiTexturingProperty::APPLY_REPLACE;
            if (bJoin) {
                while (pkDecal && RoomLeft()) {
                    if (NiD3DTextureStage* pkStage = AddMapStage(pkDecal, kSetOf(pkDecal))) {
                        pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA, false);
                    }
                    pkDecal = kNextDecal();
                }
                // Decals are left because the pass is full, so it ends and the rest go to blended
                // passes. With none left it stays open for the later steps.
                if (pkDecal) {
                    EndPass(nullptr);
                }
            } else {
                EndPass(pkBase);
            }
        }
        // With blend-texture-alpha, replacing decals share passes; all others take one each.
        const bool bChained =
            m_bBlendTextureAlpha && uiApplyMode == NiTexturingProperty::APPLY_REPLACE;
        while (pkDecal) {
            StartPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, false);
            if (!m_spCurrentPass) {
                break;
            }
            if (NiD3DTextureStage* pkStage = AddMapStage(pkDecal, kSetOf(pkDecal))) {
                if (uiApplyMode != NiTexturingProperty::APPLY_REPLACE) {
                    pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
                    pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
                    pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE, false);
                    pkStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
                } else if (!m_bBlendTextureAlpha) {
                    pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
                } else {
                    pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
                    pkStage->SetStageState(D3DTSS_COLORARG2, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE,
                                           false);
                    pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
                }
            }
            pkDecal = kNextDecal();
            // The pass has to end here: left open, it would turn the next StartPass into a no-op
            // and put the next decal in the same pass.
            if (!bChained) {
                EndPass(nullptr);
                continue;
            }
            while (pkDecal && RoomLeft()) {
                if (NiD3DTextureStage* pkStage = AddMapStage(pkDecal, kSetOf(pkDecal))) {
                    pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA, false);
                    pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_ADD, false);
                }
                pkDecal = kNextDecal();
            }
            if (pkDecal) {
                EndPass(nullptr);
            }
        }
    }

    // 7. Projected shadows.
    const std::uint32_t uiShadowsClipped = m_akEffects[PROJ_SHADOW_CLIPPED].GetSize();
    const std::uint32_t uiShadows = m_akEffects[PROJ_SHADOW].GetSize();
    if (uiShadowsClipped + uiShadows > 0) {
        // A pass that already multiplies the frame buffer can take plain shadows as further
        // factors, and so can the first pass. A clipped shadow needs a fresh one, because its
        // clipping stage adds to the current colour and must find nothing but the shadow there.
        if (uiShadowsClipped > 0 || !CurrentPassBlendIs(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR)) {
            EndPass(pkBase);
        }
        std::uint32_t uiNextShadowClipped = 0;
        std::uint32_t uiNextShadow = 0;
        while (uiNextShadowClipped < uiShadowsClipped || uiNextShadow < uiShadows) {
            const std::uint32_t uiPlacedBefore = uiNextShadowClipped + uiNextShadow;
            // Noted before StartPass, which leaves a joined pass as it is. A joined pass may
            // simply be full, whereas a fresh one that takes no shadow shows that the device has
            // no room for any.
            const bool bFresh = !m_spCurrentPass;
            StartPass(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, kAlpha.m_bBaseAlpha, kAlpha.m_bVertexAlpha);
            if (!m_spCurrentPass) {
                break;
            }
            // At most one clipped shadow goes into a pass, and it goes first, so that its added
            // clipping stage does not touch the plain shadows multiplied in after it.
            if (uiNextShadowClipped < uiShadowsClipped && RoomLeft()) {
                NiTextureEffect* pkShadow =
                    m_akEffects[PROJ_SHADOW_CLIPPED].GetAt(uiNextShadowClipped++);
                AddTextureEffectStage(pkShadow);
                if (RoomLeft()) {
                    if (NiD3DTextureStage* pkClip = AddClippingPlaneStage(pkShadow)) {
                        pkClip->SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, false);
                    }
                }
            }
            while (uiNextShadow < uiShadows && RoomLeft()) {
                NiTextureEffect* pkShadow = m_akEffects[PROJ_SHADOW].GetAt(uiNextShadow++);
                NiD3DTextureStage* pkStage = AddTextureEffectStage(pkShadow);
                if (pkStage && pkStage->GetStage() != 0) {
                    pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
                }
            }
            if (uiNextShadowClipped < uiShadowsClipped || uiNextShadow < uiShadows) {
                EndPass(pkBase);
                // After a full joined pass the loop goes round once more with a fresh one.
                // Stopping is right just for a fresh pass that placed nothing, as the next would
                // do no better.
                if (bFresh && uiNextShadowClipped + uiNextShadow == uiPlacedBefore) {
                    // No room for a shadow even in a pass of its own.
                    break;
                }
            }
        }
    }

    // 8. The environment map, with the gloss and bump maps that go with it.
    if (NiTextureEffect* pkEnv = m_akEffects[ENVIRONMENT_MAP].GetAt(0)) {
        NiTexturingProperty::Map* pkUseGloss = pkGloss;
        // A bump map is dropped when the device has no bump operation; the environment map is then
        // drawn unperturbed.
        NiTexturingProperty::BumpMap* pkUseBump = m_uiBumpOp != D3DTOP_DISABLE ? pkBump : nullptr;
        const std::uint32_t uiReserve = kAlpha.m_bBaseAlpha ? 1 : 0;
        const std::uint32_t uiMaxStages = NiD3DTextureStage::GetMaxTextureBlendStages();
        auto kNeeded = [&] { return 1u + (pkUseGloss ? 1u : 0u) + (pkUseBump ? 1u : 0u); };
        while (uiReserve + kNeeded() > uiMaxStages && uiReserve + kNeeded() > uiMaxTextures &&
               (pkUseGloss || pkUseBump)) {
            if (pkUseGloss) {
                pkUseGloss = nullptr;
            } else {
                pkUseBump = nullptr;
            }
        }
        const std::uint32_t uiE = kNeeded();
        // A gloss map forces a new pass because its stage multiplies everything before it in the
        // pass, which would dim the base colours too. Without one, the reflection may join an
        // adding pass or the first pass if its stages fit.
        if (pkUseGloss || !CurrentPassBlendIs(D3DBLEND_ONE, D3DBLEND_ONE) || m_uiStagesLeft < uiE ||
            m_uiTexturesLeft < uiE) {
            EndPass(pkBase);
        }
        // Must be read between EndPass and StartPass: afterwards a pass is open in either case,
        // and joining could not be told from starting.
        const bool bJoined = m_spCurrentPass != nullptr;
        StartPass(uiAlphaSource, D3DBLEND_ONE, kAlpha.m_bBaseAlpha, kAlpha.m_bVertexAlpha);
        // The bump stage has to come directly before the environment stage, since Direct3D's bump
        // operations shift the coordinates of the stage that follows. It therefore needs room for
        // two.
        if (pkUseBump && m_uiStagesLeft >= 2 && m_uiTexturesLeft >= 2) {
            AddBumpStage(pkUseBump, kSetOf(pkUseBump));
        }
        if (NiD3DTextureStage* pkStage = AddTextureEffectStage(pkEnv)) {
            if (bJoined) {
                pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, false);
            }
        }
        // Placed after the environment stage so that it scales the reflection by the gloss value.
        if (pkUseGloss) {
            if (NiD3DTextureStage* pkStage = AddMapStage(pkUseGloss, kSetOf(pkUseGloss))) {
                pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
            }
        }
    }

    // 9. The glow map.
    if (pkGlow) {
        // Glow is light added on top, so it can share a pass that adds to the frame buffer, or the
        // first pass. Coming after the gloss stage, it is not scaled by the gloss map.
        if (!CurrentPassBlendIs(D3DBLEND_ONE, D3DBLEND_ONE) || !RoomLeft()) {
            EndPass(pkBase);
        }
        const bool bJoined = m_spCurrentPass != nullptr;
        StartPass(uiAlphaSource, D3DBLEND_ONE, kAlpha.m_bBaseAlpha, kAlpha.m_bVertexAlpha);
        if (NiD3DTextureStage* pkStage = AddMapStage(pkGlow, kSetOf(pkGlow))) {
            // In a joined pass the glow is added to the colour so far; in its own pass it is the
            // whole colour and the frame buffer blend does the adding.
            pkStage->SetStageState(D3DTSS_COLOROP, bJoined ? D3DTOP_ADD : D3DTOP_SELECTARG1, false);
        }
    }

    // 10. Fog maps.
    const NiPtrArray<NiTextureEffect*>& kFogMaps = m_akEffects[FOG_MAP];
    std::uint32_t uiNextFog = 0;
    if (kFogMaps.GetSize() > 0) {
        // While the first pass is open, fog maps are mixed over its colour by their own alpha and
        // cost no extra pass. Those that do not fit follow in blended passes.
        if (m_bBlendTextureAlpha && m_uiPassCount == 0) {
            while (uiNextFog < kFogMaps.GetSize() && RoomLeft()) {
                if (NiD3DTextureStage* pkStage = AddTextureEffectStage(kFogMaps.GetAt(uiNextFog))) {
                    pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA, false);
                }
                uiNextFog++;
            }
            if (uiNextFog < kFogMaps.GetSize()) {
                EndPass(nullptr);
            }
        } else if (!CurrentPassBlendIs(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA)) {
            EndPass(nullptr);
        }
        while (uiNextFog < kFogMaps.GetSize()) {
            if (!RoomLeft()) {
                EndPass(nullptr);
            }
            StartPass(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, kAlpha.m_bBaseAlpha,
                      kAlpha.m_bVertexAlpha);
            if (!m_spCurrentPass) {
                break;
            }
            if (NiD3DTextureStage* pkStage = AddTextureEffectStage(kFogMaps.GetAt(uiNextFog))) {
                pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
            }
            uiNextFog++;
            // Ending the pass after each map gives the next one its own blend over the result.
            EndPass(pkBase);
        }
    }

    // 11. The last pass, then fog over several passes.
    EndPass(pkBase);
    ApplyMultiPassFog(pkState, pkBase, uiApplyMode);
    return 0;
}

// Splits the fog mix over the passes. With fog factor f, colour passes fade to black and give c *
// f, and a closing pass adds fog * (1 - f). For c = 0.8, fog = 0.5 and f = 0.75 that is 0.6 +
// 0.125 = 0.725, the same as fogging the finished colour once. Were each adding pass fogged with
// the real colour, the fog would be added once per pass. A single pass needs none of this.
void NiD3DDefaultShader::ApplyMultiPassFog(const NiPropertyState* pkState,
                                           NiTexturingProperty::Map* pkBaseMap,
                                           std::uint32_t uiApplyMode) {
    const NiFogProperty* pkFog = pkState->GetFog();
    if (m_uiPassCount < 2 || !pkFog || !pkFog->GetFog() || !m_pkD3DRenderState) {
        return;
    }
    const NiAlphaProperty* pkAlpha = pkState->GetAlpha();
    const AlphaUse kAlpha = UseOfAlpha(pkAlpha, true, pkBaseMap != nullptr, uiApplyMode);

    // The array grows but does not shrink, so it is reused from geometry to geometry. Old contents
    // need no copying, because the loop below writes each flag in use.
    if (m_uiPassFogFlagCapacity < m_uiPassCount) {
        m_puiPassFogFlags = std::make_unique<std::uint32_t[]>(m_uiPassCount);
        m_uiPassFogFlagCapacity = m_uiPassCount;
    }
    // A pass that multiplies the frame buffer would darken the fog colour: only passes that
    // bring colour of their own fade to black, and a pass that replaces what is below makes
    // the earlier passes' fog pointless.
    m_puiPassFogFlags[0] = 1;
    for (std::uint32_t ui = 1; ui < m_uiPassCount; ui++) {
        // A pass without a state group keeps these values and so counts as one that replaces what
        // is below.
        std::uint32_t uiSrc = D3DBLEND_ONE;
        std::uint32_t uiDest = D3DBLEND_ZERO;
        NiD3DPass* pkPass = m_kPasses.GetAt(ui);
        if (const NiD3DRenderStateGroup* pkGroup =
                pkPass ? pkPass->GetRenderStateGroup() : nullptr) {
            bool bSaved = false;
            pkGroup->GetRenderState(D3DRS_SRCBLEND, uiSrc, bSaved);
            pkGroup->GetRenderState(D3DRS_DESTBLEND, uiDest, bSaved);
        }
        std::uint32_t uiFogged = 1;
        // The order of these tests matters. ZERO with SRCCOLOR, the multiplying blend of base
        // terms and shadows, must be caught by its source factor before the destination test,
        // which would clear the earlier flags. ONE with ONE and SRCALPHA with INVSRCALPHA match no
        // test and stay fogged.
        if (uiSrc == D3DBLEND_SRCCOLOR || uiSrc == D3DBLEND_INVSRCCOLOR) {
            uiFogged = 1;
        } else if (uiDest == D3DBLEND_INVSRCCOLOR || uiDest == D3DBLEND_DESTCOLOR) {
            uiFogged = 1;
        } else if (uiSrc == D3DBLEND_ZERO || uiSrc == D3DBLEND_DESTCOLOR) {
            uiFogged = 0;
        } else if (uiDest == D3DBLEND_ZERO || uiDest == D3DBLEND_SRCCOLOR) {
            for (std::uint32_t uiEarlier = 0; uiEarlier < ui; uiEarlier++) {
                m_puiPassFogFlags[uiEarlier] = 0;
            }
        }
        m_puiPassFogFlags[ui] = uiFogged;
    }

    // The colour is read here and stored in the closing pass's own states, while the colour passes
    // get black instead.
    const std::uint32_t uiFogColor = m_pkD3DRenderState->GetRenderState(D3DRS_FOGCOLOR);
    for (std::uint32_t ui = 0; ui < m_uiPassCount; ui++) {
        NiD3DPass* pkPass = m_kPasses.GetAt(ui);
        if (m_puiPassFogFlags[ui]) {
            PassRenderState(pkPass, D3DRS_FOGENABLE, TRUE, false);
            PassRenderState(pkPass, D3DRS_FOGCOLOR, 0xFF000000, false);
        } else {
            // Fog is switched off explicitly, as the geometry's fog property has it on.
            PassRenderState(pkPass, D3DRS_FOGENABLE, FALSE, false);
        }
    }

    // The pass that adds the fog colour where the others faded.
    const std::uint32_t uiSrc = pkAlpha
                                    ? m_pkD3DRenderState->GetBlendMode(pkAlpha->GetSrcBlendMode())
                                    : static_cast<std::uint32_t>(D3DBLEND_ONE);
    StartPass(uiSrc, D3DBLEND_ONE, false, false);
    if (!m_spCurrentPass) {
        return;
    }
    // The base map is used for its alpha alone, so that fog is added in the same proportion as the
    // surface was drawn and not over its transparent parts.
    NiTexturingProperty::Map* pkMap = kAlpha.m_bBaseAlpha ? pkBaseMap : nullptr;
    NiD3DTextureStage* pkStage =
        AddMapStage(pkMap, pkMap ? std::min(pkMap->GetTextureIndex(), m_uiLastTexCoordSet) : 0);
    PassRenderState(m_spCurrentPass, D3DRS_TEXTUREFACTOR, 0xFF000000, false);
    if (pkStage) {
        pkStage->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1, false);
        // The colour comes from the black texture factor, so what the pass puts out is purely the
        // share of fog: 0 * f + fog * (1 - f).
        pkStage->SetStageState(D3DTSS_COLORARG1, D3DTA_TFACTOR, false);
        if (kAlpha.m_bVertexAlpha) {
            // With a map both alphas are multiplied; without one the vertex alpha stands alone.
            pkStage->SetStageState(D3DTSS_ALPHAOP, pkMap ? D3DTOP_MODULATE : D3DTOP_SELECTARG2,
                                   false);
            pkStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
        } else {
            pkStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
        }
    }
    PassRenderState(m_spCurrentPass, D3DRS_FOGENABLE, TRUE, false);
    PassRenderState(m_spCurrentPass, D3DRS_FOGCOLOR, uiFogColor, false);
    // The pass was started without a reserved alpha stage, as its one stage already carries the
    // alpha, so there is no base map to hand over.
    EndPass(nullptr);
}
