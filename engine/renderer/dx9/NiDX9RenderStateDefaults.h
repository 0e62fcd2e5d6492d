#pragma once

// The start values the state cache writes to the device besides the render states (whose
// defaults are the Direct3D 9 layer's table, d3d9::kRenderStateDefaults): the texture-stage
// defaults in the order they are written, and the sampler defaults by engine sampler index.

#include <cstdint>
#include <span>

struct NiDX9StateDefault {
    std::uint32_t m_uiState;
    std::uint32_t m_uiValue;
};

// NiDX9TextureStageDefaults
//   The stage states in writing order (RESULTARG twice); TEXCOORDINDEX stands for the stage
//   number, and COLOROP and ALPHAOP for DISABLE above stage 0.
std::span<const NiDX9StateDefault> NiDX9TextureStageDefaults();

// NiDX9SamplerDefaults
//   13 values by engine sampler index 0..12 (Direct3D sampler states 1..13).
const std::uint32_t* NiDX9SamplerDefaults();
