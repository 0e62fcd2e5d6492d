#pragma once

// The icon-sheet shader ("BRDynamicUV"): one fixed-function pass that draws a geometry with one
// cell of an 8 x 8 sheet of item icons. The sheet is the geometry's base texture; the geometry's
// integer extra data "*icon" picks the cell through the stage's texture matrix (cell 0 top
// left, cells running left to right, then top to bottom). Every ground item shares one
// instance, so they all share one ground model and still show their own icons.

#include <cstdint>

#include "engine/core/object/NiRefPtr.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"
#include "engine/renderer/shader/NiD3DPass.h"

class NiGeometry;
class NiPropertyState;

// The extra data that selects the icon cell, and the sheet's cells per row and column.
inline constexpr const char kIconExtraDataName[] = "*icon";
inline constexpr std::int32_t kIconSheetCells = 8;
// The share of the sheet one cell takes along u and along v.
inline constexpr float kIconCellScale = 0.125f;

class DynaminUV : public NiD3DDefaultShader {
    NiDeclareTypeRecord(DynaminUV, NiD3DDefaultShader);

public:
    // The shader's name.
    static constexpr const char* kName = "BRDynamicUV";

    // DynaminUV
    //   Named kName; the pass is built by the first successful Initialize.
    DynaminUV();

    // ~DynaminUV
    //   Releases the pass.
    ~DynaminUV() override;

    DynaminUV(const DynaminUV&) = delete;
    DynaminUV& operator=(const DynaminUV&) = delete;

    // Initialize
    //   NiD3DDefaultShader's Initialize; when it succeeds, BuildPass (once: the factory
    //   initialises the shared shader for every geometry it is attached to) and true; else
    //   false.
    bool Initialize(NiDX9Renderer* pkRenderer) override;

    // UpdatePipeline
    //   The renderer's per-geometry step before the passes: SetupIconTransform; its result.
    std::uint32_t UpdatePipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                 NiDX9GeometryBufferData* pkBuffData,
                                 const NiPropertyState* pkState,
                                 const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                 const NiBound& kWorldBound) override;

    // SetupIconTransform
    //   Makes the pass the shader's one pass; stage 0 shows the base texture of the texturing
    //   property in pkState (none without one) through the identity matrix. With an integer
    //   "*icon" n on the geometry the matrix scales u and v by kIconCellScale and offsets them
    //   by (n mod 8, n div 8) cells (truncated toward zero; the offsets in the third row, as
    //   two-coordinate transforms take them) and 1 is returned; without one, 0.
    std::uint32_t SetupIconTransform(NiGeometry* pkGeometry, const NiPropertyState* pkState);

    // GetIconPass
    //   The shader's pass; null before the first Initialize or when the pools gave none.
    NiD3DPass* GetIconPass() const { return m_spPass; }

protected:
    // BuildPass
    //   The pass from the pools: stage 0 modulating the texture's colour and alpha with the
    //   diffuse ones from coordinate set 0 through a two-coordinate texture matrix, and the
    //   render states (clockwise culling, depth test and writes, blending by source alpha, fog,
    //   lighting, the alpha test passing alphas from 16), all plain states.
    void BuildPass();

    NiD3DPassPtr m_spPass;
};

using DynaminUVPtr = NiRefPtr<DynaminUV>;
