#pragma once

// The start values the state cache writes to the device: every Direct3D 9 render state but
// the debug-monitor token with its Direct3D 9 default, the texture-stage defaults in the order
// they are written, and the sampler defaults by engine sampler index.

#include <cstdint>
#include <span>

struct NiDX9StateDefault {
    std::uint32_t m_uiState;
    std::uint32_t m_uiValue;
};

// NiDX9RenderStateDefaults
//   The 102 render states and their defaults (D3DRS_ZENABLE listed as TRUE; the cache puts
//   its depth-buffer flag in its place).
std::span<const NiDX9StateDefault> NiDX9RenderStateDefaults();

// NiDX9TextureStageDefaults
//   The stage states in writing order (RESULTARG twice); TEXCOORDINDEX stands for the stage
//   number, and COLOROP and ALPHAOP for DISABLE above stage 0.
std::span<const NiDX9StateDefault> NiDX9TextureStageDefaults();

// NiDX9SamplerDefaults
//   13 values by engine sampler index 0..12 (Direct3D sampler states 1..13).
const std::uint32_t* NiDX9SamplerDefaults();
