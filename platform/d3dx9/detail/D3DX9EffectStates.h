#pragma once

// The states an effect's passes and sampler_state blocks assign, by the names effect files
// give them (the Direct3D names without their prefix, compared without regard to case), with
// the names of their values.

#include <cstddef>
#include <string_view>

#include "platform/d3dx9/detail/D3DX9EffectData.h"

namespace d3dx9 {

struct EffectValueName {
    const char* Name;
    DWORD Value;
};

// How a state's index reads.
enum class EffectIndexKind {
    None,     // no index
    Stage,    // a texture stage 0-7, 0 when left out
    Sampler,  // a sampler as Direct3D numbers them (0-15, 256-260), 0 when left out
    World,    // a world matrix 0-255, 0 when left out
    Texture,  // a texture transform 0-7, 0 when left out
    Register, // a shader-constant register, required
};

struct EffectStateInfo {
    const char* Name;
    EffectStateKind Kind;
    DWORD State; // the render, stage or sampler state; the transform state of index 0
    EffectValueKind Value;
    EffectIndexKind Index;
    const EffectValueName* Names = nullptr; // the state's enumeration
    std::size_t NameCount = 0;
    bool Bits = false;                                // names and numbers joined by |
    EffectConstantSet Set = EffectConstantSet::Float; // constant states
    DWORD Count = 0;                                  // constant states' registers; 0: any
};

// FindPassState
//   The state of that name a pass assigns; null for none.
const EffectStateInfo* FindPassState(std::string_view name);

// FindSamplerBlockState
//   The state of that name a sampler_state block assigns (the sampler states and Texture);
//   null for none.
const EffectStateInfo* FindSamplerBlockState(std::string_view name);

// FindEffectValueName
//   The value of a name of the state's enumeration, or TRUE or FALSE (any case); false for
//   another name.
bool FindEffectValueName(const EffectStateInfo& state, std::string_view name, DWORD& value);

// IsEffectSampler
//   True for a sampler number Direct3D has: 0-15, D3DDMAPSAMPLER and the four vertex samplers.
bool IsEffectSampler(DWORD sampler);

} // namespace d3dx9
