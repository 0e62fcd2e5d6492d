#pragma once

// Builds the default shader's passes for one geometry, one step after the other: the texture
// effects sorted, the coordinate sets counted, the maps and the use of alpha read, then the
// light and base passes, decals, projected shadows, the environment, glow and fog maps, and
// fog over several passes. What the steps share (the maps, the light terms still to place,
// the alpha use) lives here for one build; the passes, their budgets and the stage builders
// stay the shader's.

#include <cstdint>

#include "engine/core/texture/NiTexturingProperty.h"

class NiAlphaProperty;
class NiD3DDefaultShader;
class NiD3DTextureStage;
class NiDX9GeometryBufferData;
class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;

class NiD3DDefaultPassBuilder {
public:
    // NiD3DDefaultPassBuilder
    //   A builder for one geometry's passes in that shader.
    explicit NiD3DDefaultPassBuilder(NiD3DDefaultShader& kShader) : m_kShader(kShader) {}

    NiD3DDefaultPassBuilder(const NiD3DDefaultPassBuilder&) = delete;
    NiD3DDefaultPassBuilder& operator=(const NiD3DDefaultPassBuilder&) = delete;

    // TextureSetsOf
    //   The coordinate sets a map may use (step 2): a STATIC geometry's from its packed data.
    static std::uint32_t TextureSetsOf(NiGeometry* pkGeometry,
                                       const NiDX9GeometryBufferData* pkBuffData);

    // Build
    //   Fills the shader's passes, steps 1 to 11; 0, or 0xFFFFFFFF when nothing can be built
    //   (no buffer data, no property state, or no geometry and incomplete buffer data).
    std::uint32_t Build(NiGeometry* pkGeometry, NiDX9GeometryBufferData* pkBuffData,
                        const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects);

private:
    // What the alpha property asks of the passes.
    struct AlphaUse {
        bool m_bBlending = false; // blending by an alpha-based factor
        bool m_bTesting = false;
        bool m_bBaseAlpha = false;
        bool m_bVertexAlpha = false;
    };

    // UseOfAlpha
    //   Blending counts only when it reads an alpha (or, bAnyBlending, whenever its bit is
    //   set); with blending or testing the base map gives alpha unless it is a decal, and the
    //   vertex colour does unless the map replaces it.
    static AlphaUse UseOfAlpha(const NiAlphaProperty* pkAlpha, bool bAnyBlending, bool bBaseMap,
                               std::uint32_t uiApplyMode);

    // Step 2. CountTextureSets
    //   The coordinate sets a map may use, and the last one in the shader.
    void CountTextureSets(NiGeometry* pkGeometry, const NiDX9GeometryBufferData* pkBuffData);

    // Step 3. ReadMapsAndAlpha
    //   The maps that hold a texture, the apply mode, and what blending and testing ask.
    void ReadMapsAndAlpha();

    // Step 4. CountTerms
    //   The light terms and the base terms; lighting pending unless the map replaces it.
    void CountTerms();

    // Step 5. BuildLightAndBasePasses
    //   Passes that add the light terms up, then the one that multiplies by the base terms.
    void BuildLightAndBasePasses();
    //   5.1: the base terms, and one more for the vertex colour while it is pending and not
    //   taken by the only light term.
    std::uint32_t CountPassTerms() const;
    //   5.3: whether everything left fits one pass.
    bool FitsInOnePass(std::uint32_t uiN) const;
    //   5.4: light adds up in the frame buffer; the base terms multiply it.
    void StartLightOrBasePass(bool bFits);
    //   5.5 to 5.7: a clipped projected light with its plane, the dark map, the lights without
    //   a plane.
    void PlaceClippedLight();
    void PlaceDarkMap();
    void PlaceLights();
    //   5.8: the pass of light terms that did not fit ends; one with no room for any of them
    //   gives up on the rest.
    void EndLightPass(std::uint32_t uiLBefore);
    //   5.9 to 5.11: the base map, the detail map, the vertex colour still pending.
    void PlaceBaseMap();
    void PlaceDetailMap();
    void PlaceVertexColor();
    // ApplyVertexColor
    //   The first colour stage of a pass takes the vertex colour when the only light term is
    //   the one it places; a later one adds.
    void ApplyVertexColor(NiD3DTextureStage* pkStage, std::uint32_t uiOtherTerms);

    // Step 6. AddDecals
    //   The decal slots in order, those without a texture skipped.
    void AddDecals();
    //   6.1: decals join the pass under construction where that can blend them; returns the
    //   first decal still to place.
    NiTexturingProperty::Map* JoinDecalsToPass(NiTexturingProperty::Map* pkDecal);
    //   6.2: passes of their own for the rest.
    void AddDecalPasses(NiTexturingProperty::Map* pkDecal);
    // NextDecal
    //   The next decal slot that holds a texture, or null at the end.
    NiTexturingProperty::Map* NextDecal();

    // Step 7. AddProjectedShadows
    //   Passes that multiply the frame buffer by the shadows, clipped ones first.
    void AddProjectedShadows();

    // Step 8. AddEnvironmentMap
    //   The first environment map, with the bump and gloss maps that fit beside it.
    void AddEnvironmentMap();

    // Step 9. AddGlowMap
    //   The glow map added onto the frame buffer.
    void AddGlowMap();

    // Step 10. AddFogMaps
    //   The fog maps blended by their alpha.
    void AddFogMaps();

    // Step 11. ApplyMultiPassFog
    //   With two passes or more and fog on: every pass fades to black by the fog factor where
    //   that is right for its blending, and one more pass adds the fog colour.
    void ApplyMultiPassFog();
    //   Which passes fade: the fog flags of the shader, one per pass.
    void MarkFoggedPasses();
    //   The pass that adds the fog colour uiFogColor where the others faded.
    void AddFogColorPass(const AlphaUse& kAlpha, std::uint32_t uiFogColor);

    // SetOf
    //   The map's coordinate set, at most the last set of the geometry.
    std::uint32_t SetOf(const NiTexturingProperty::Map* pkMap) const;

    // EndPass / RoomLeft
    //   The shader's, for the pass under construction.
    void EndPass(NiTexturingProperty::Map* pkBaseMap);
    bool RoomLeft() const;

    NiD3DDefaultShader& m_kShader;
    const NiPropertyState* m_pkState = nullptr;

    // The coordinate sets and the maps (steps 2 and 3).
    std::uint32_t m_uiSets = 0;
    NiTexturingProperty* m_pkTexturing = nullptr;
    NiTexturingProperty::Map* m_pkBase = nullptr;
    NiTexturingProperty::Map* m_pkDark = nullptr;
    NiTexturingProperty::Map* m_pkDetail = nullptr;
    NiTexturingProperty::Map* m_pkGloss = nullptr;
    NiTexturingProperty::Map* m_pkGlow = nullptr;
    NiTexturingProperty::BumpMap* m_pkBump = nullptr;
    std::uint32_t m_uiApplyMode = NiTexturingProperty::APPLY_MODULATE;
    const NiAlphaProperty* m_pkAlpha = nullptr;
    AlphaUse m_kAlpha;
    std::uint32_t m_uiAlphaSource = 0;
    std::uint32_t m_uiMaxTextures = 0;

    // The light terms and the base terms (steps 4 and 5).
    std::uint32_t m_uiLightsClipped = 0;
    std::uint32_t m_uiLights = 0;
    std::uint32_t m_uiL = 0;
    std::uint32_t m_uiT = 0;
    bool m_bLightingPending = false;
    std::uint32_t m_uiNextClipped = 0;
    std::uint32_t m_uiNextLight = 0;
    bool m_bDarkPlaced = false;

    // The next decal slot to look at (step 6).
    std::uint32_t m_uiDecalSlot = 0;
};
