#pragma once

// The shader of every geometry that has none of its own. It needs no shader file: for each
// geometry it turns the texturing, alpha and fog properties and the texture effects in force
// into fixed-function passes, packed into as few passes as the device's stage and texture
// limits allow, each blended with what the earlier passes drew. The game's own shaders build
// on it.

#include <cstdint>
#include <memory>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiPtrArray.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/shader/NiD3DShader.h"

class NiAlphaProperty;
class NiD3DTextureStage;
class NiTextureEffect;

class NiD3DDefaultShader : public NiD3DShader {
    NiDeclareTypeRecord(NiD3DDefaultShader, NiD3DShader);

    // The builder of BuildPasses works on the passes, their budgets and the effect lists.
    friend class NiD3DDefaultPassBuilder;

public:
    // The effect lists, in the order texture effects are sorted into them.
    enum EffectList : std::uint32_t {
        PROJ_LIGHT_CLIPPED = 0,
        PROJ_LIGHT = 1,
        PROJ_SHADOW_CLIPPED = 2,
        PROJ_SHADOW = 3,
        ENVIRONMENT_MAP = 4,
        FOG_MAP = 5,
        EFFECT_LIST_COUNT = 6
    };

    // The answer of the texture format query for a texture that cannot be drawn.
    static constexpr std::uint32_t UNUSABLE_FORMAT = 22;

    // NiD3DDefaultShader
    //   Effect lists empty, no effect state, no blend-texture-alpha support, bump operation
    //   DISABLE, no fog flags.
    NiD3DDefaultShader();

    // ~NiD3DDefaultShader
    //   Empties the effect lists and frees the fog flags.
    ~NiD3DDefaultShader() override;

    // Initialize
    //   True at once when already initialised for pkRenderer; otherwise the base's Initialize
    //   (false when it fails), then the texture-operation capabilities of the device. True.
    bool Initialize(NiDX9Renderer* pkRenderer) override;

    // PreProcessPipeline
    //   The property state's render states and the lights through the renderer's helpers,
    //   then the base's step (whose result is returned); the LIGHTING state is kept for
    //   PostProcessPipeline.
    std::uint32_t PreProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                     NiDX9GeometryBufferData* pkBuffData,
                                     const NiPropertyState* pkState,
                                     const NiDynamicEffectState* pkEffects,
                                     const NiTransform& kWorld,
                                     const NiBound& kWorldBound) override;

    // UpdatePipeline
    //   The passes of the last geometry let go, then BuildPasses; its result. Passes built
    //   without texture effects are kept while everything they were built from holds (the
    //   maps and their settings, the alpha and fog properties, the coordinate sets, the
    //   device's limits): the next geometry of the same inputs takes them as they are, less
    //   any pass added after them.
    std::uint32_t UpdatePipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                 NiDX9GeometryBufferData* pkBuffData,
                                 const NiPropertyState* pkState,
                                 const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                 const NiBound& kWorldBound) override;

    // PostProcessPipeline
    //   LIGHTING back to the value PreProcessPipeline kept, then the base's step.
    std::uint32_t PostProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                      NiDX9GeometryBufferData* pkBuffData,
                                      const NiPropertyState* pkState,
                                      const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld,
                                      const NiBound& kWorldBound) override;

    // ResetTextureEffects
    //   Empties the effect lists and forgets the effect state they came from; the renderer
    //   calls it at the start of every frame, as effect states may change or die between
    //   frames.
    void ResetTextureEffects();

    // SetupTextureEffectStage
    //   The projection set-up of the effect's coordinate mode, with its world projection;
    //   nothing for a null effect or stage, or a mode without a set-up.
    static void SetupTextureEffectStage(const NiTextureEffect* pkEffect, NiD3DTextureStage* pkStage,
                                        bool bSave, NiDX9Renderer* pkRenderer);

    // SetStageTextureMatrix
    //   Puts the stage's own 4 x 4 texture matrix in force with two coordinates, made from a
    //   texture transform's 3 x 3 matrix so that u' = m00 u + m01 v + m02 and
    //   v' = m10 u + m11 v + m12.
    static void SetStageTextureMatrix(const NiMatrix3& kMatrix, NiD3DTextureStage* pkStage);

    // BuildPasses
    //   Fills the passes for one geometry (NiD3DDefaultPassBuilder); 0, or 0xFFFFFFFF when
    //   nothing can be built (no buffer data, no property state, or no geometry and incomplete
    //   buffer data).
    std::uint32_t BuildPasses(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                              NiDX9GeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                              const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                              const NiBound& kWorldBound);

    // What the last classification holds, for the game's shaders and the tests.
    const NiPtrArray<NiTextureEffect*>& GetEffectList(EffectList eList) const {
        return m_akEffects[eList];
    }
    const NiDynamicEffectState* GetLastEffectState() const { return m_pkLastEffectState; }
    bool GetBlendTextureAlphaSupported() const { return m_bBlendTextureAlpha; }
    std::uint32_t GetBumpOperation() const { return m_uiBumpOp; }

protected:
    // StartPass
    //   A new pass under construction, stored after the completed ones; a pass after the
    //   first blends by the two factors (ONE onto ZERO: no blending). Nothing while a pass
    //   is under construction.
    void StartPass(std::uint32_t uiSrcBlend, std::uint32_t uiDestBlend, bool bReserve,
                   bool bVertexAlphaFirst);

    // EndPass
    //   Completes the pass under construction, first adding the base map's alpha stage when
    //   the pass reserved one and a base map is given. Nothing without a pass.
    void EndPass(NiTexturingProperty::Map* pkBaseMap);

    // CurrentPassBlendIs
    //   True when no pass has been completed or none is under construction; otherwise
    //   whether the pass under construction blends by these two factors.
    bool CurrentPassBlendIs(std::uint32_t uiSrcBlend, std::uint32_t uiDestBlend) const;

    // The stage builders. Each adds a stage to the pass under construction and returns it;
    // null, adding nothing, without a pass or when the pass has no room.
    NiD3DTextureStage* AddMapStage(NiTexturingProperty::Map* pkMap, std::uint32_t uiSet);
    NiD3DTextureStage* AddBumpStage(NiTexturingProperty::BumpMap* pkMap, std::uint32_t uiSet);
    NiD3DTextureStage* AddTextureEffectStage(NiTextureEffect* pkEffect);
    NiD3DTextureStage* AddClippingPlaneStage(NiTextureEffect* pkEffect);

    // SetTextureArguments
    //   A textured stage's arguments: that colour operation on the texture and the current
    //   colour, the texture's alpha kept over the current (or, vertex alpha first, the vertex)
    //   alpha; the vertex-alpha-first flag is cleared.
    void SetTextureArguments(NiD3DTextureStage* pkStage, std::uint32_t uiColorOp);

    // SetMapSampling
    //   A map's filter and clamp modes, and its texture transform (or none).
    static void SetMapSampling(NiD3DTextureStage* pkStage, NiTexturingProperty::Map* pkMap);

    // PlaceStage
    //   Takes a stage and a texture from the budgets and stores the stage after the pass's
    //   last one.
    void PlaceStage(NiD3DTextureStage* pkStage);

    // RoomLeft
    //   Whether the pass under construction has a stage and a texture left.
    bool RoomLeft() const { return m_uiStagesLeft > 0 && m_uiTexturesLeft > 0; }

    // PassRenderState
    //   Sets a render state in the pass's group, taking a group from the pool when it has none.
    static void PassRenderState(NiD3DPass* pkPass, std::uint32_t uiState, std::uint32_t uiValue,
                                bool bSave);

    // ClassifyTextureEffects
    //   Sorts the state's usable texture effects into the lists, once per effect state.
    void ClassifyTextureEffects(const NiDynamicEffectState* pkEffects);

    // What passes built without texture effects were made from.
    static constexpr std::uint32_t KEPT_MAPS = 16;
    static constexpr std::uint32_t KEPT_PASSES = 8;
    // One map slot.
    struct KeptMap {
        const NiTexturingProperty::Map* m_pkMap;
        const NiTexture* m_pkTexture;
        std::uint32_t m_uiIndex;
        std::uint32_t m_uiFilter;
        std::uint32_t m_uiClamp;
        const NiTextureTransform* m_pkTransform;
        float m_afMatrix[9];
        float m_afBump[6];
        bool operator==(const KeptMap&) const = default;
    };
    struct PassInputs {
        const NiTexturingProperty* m_pkTexturing = nullptr;
        std::uint32_t m_uiApplyMode = 0;
        std::uint32_t m_uiMapCount = 0;
        KeptMap m_akMaps[KEPT_MAPS] = {};
        const NiAlphaProperty* m_pkAlpha = nullptr;
        std::uint32_t m_uiAlphaFlags = 0;
        bool m_bFog = false;
        std::uint32_t m_uiFogColor = 0;
        std::uint32_t m_uiSets = 0;
        std::uint32_t m_uiMaxStages = 0;
        std::uint32_t m_uiMaxTextures = 0;
        bool m_bBlendTextureAlpha = false;
        std::uint32_t m_uiBumpOp = 0;

        // Same
        //   Whether the two hold the same inputs, the map slots up to the count alone.
        bool Same(const PassInputs& kOther) const;
    };

    // GatherPassInputs
    //   What passes for the geometry would be built from; false when they would not be kept
    //   (texture effects in force, more maps than kept, or nothing to build from).
    bool GatherPassInputs(NiGeometry* pkGeometry, NiDX9GeometryBufferData* pkBuffData,
                          const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                          PassInputs& kInputs);

    // TakeKeptPasses
    //   The passes kept for these inputs back in place, passes added after them let go; false
    //   when none are kept for them.
    bool TakeKeptPasses(const PassInputs& kInputs);

    // ForgetKeptPasses
    //   Lets the kept passes go.
    void ForgetKeptPasses();

    // The inputs of the geometry in hand (kept between draws: GatherPassInputs writes the map
    // slots up to the count alone), the passes kept and their inputs; none while
    // m_uiKeptPassCount is 0.
    PassInputs m_kGathered;
    PassInputs m_kKeptInputs;
    NiD3DPassPtr m_aspKeptPasses[KEPT_PASSES];
    std::uint32_t m_uiKeptPassCount = 0;

    // The effect lists (no references held).
    NiPtrArray<NiTextureEffect*> m_akEffects[EFFECT_LIST_COUNT];
    bool m_bReserveAlphaStage = false;
    bool m_bVertexAlphaFirst = false;
    std::uint32_t m_uiLastTexCoordSet = 0;
    std::uint32_t m_uiStagesLeft = 0;
    std::uint32_t m_uiTexturesLeft = 0;
    std::uint32_t m_uiSavedLighting = 0;
    std::unique_ptr<std::uint32_t[]> m_puiPassFogFlags;
    std::uint32_t m_uiPassFogFlagCapacity = 0;
    bool m_bBlendTextureAlpha = false;
    std::uint32_t m_uiBumpOp = D3DTOP_DISABLE;
    const NiDynamicEffectState* m_pkLastEffectState = nullptr;
};

using NiD3DDefaultShaderPtr = NiRefPtr<NiD3DDefaultShader>;
