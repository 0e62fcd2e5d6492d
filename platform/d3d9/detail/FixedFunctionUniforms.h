#pragma once

// The values of a fixed-function program's uniforms, computed from the device's stored states
// in the form the generated code reads them (FixedFunctionGenerator.h lists the conventions):
// the drawing side walks a program's uniform descriptions and uploads what this gives.

#include <cstdint>

#include "platform/d3d9/detail/FixedFunctionGenerator.h"

namespace d3d9 {

struct DeviceStates;

// What the values of one draw depend on beyond the stored states.
struct FixedFunctionDraw {
    DWORD LightIndices[kFixedFunctionLights]; // CollectFixedFunctionLights
    unsigned LightCount;
    float YFlip; // as ComputeViewportFixup takes it
};

// PrepareFixedFunctionDraw
//   The draw's light list from the states, with the y flip of the target.
FixedFunctionDraw PrepareFixedFunctionDraw(const DeviceStates& states, float yFlip);

// The kinds of stored state that values derived for GL read, as bits: the device counts the
// changes of each kind (Device::NoteStatesChanged), and a value none of whose kinds changed
// since it was last worked out (a program's uniform, a draw's pipeline) still holds.
constexpr std::uint32_t kInputRenderStates = 1u << 0;
constexpr std::uint32_t kInputStageStates = 1u << 1;
constexpr std::uint32_t kInputWorld = 1u << 2; // the world matrices
constexpr std::uint32_t kInputView = 1u << 3;
constexpr std::uint32_t kInputProjection = 1u << 4;
constexpr std::uint32_t kInputTextureTransforms = 1u << 5;
constexpr std::uint32_t kInputMaterial = 1u << 6;
constexpr std::uint32_t kInputLights = 1u << 7; // the lights and which are enabled
constexpr std::uint32_t kInputViewport = 1u << 8;
constexpr std::uint32_t kInputClipPlanes = 1u << 9;
constexpr std::uint32_t kInputTextures = 1u << 10; // the textures bound
constexpr std::uint32_t kInputShaders = 1u << 11;  // the shaders, declaration and vertex code
constexpr unsigned kInputKinds = 12;
constexpr std::uint32_t kAllInputs = (1u << kInputKinds) - 1;

// FixedFunctionValueInputs
//   The kinds of state a value is computed from (PrepareFixedFunctionDraw's included); none for
//   samplers.
std::uint32_t FixedFunctionValueInputs(FixedFunctionValue value);

// The largest value one array element takes: a mat4.
constexpr unsigned kFixedFunctionValueFloats = 16;

// ComputeFixedFunctionValue
//   Writes element `element` of a value into out (a float, vec2..vec4, or a matrix's floats
//   in the order glUniformMatrix*fv takes with transpose GL_FALSE); the floats written, 0 for
//   samplers, unknown values and elements past the value's end.
unsigned ComputeFixedFunctionValue(const DeviceStates& states, const FixedFunctionDraw& draw,
                                   FixedFunctionValue value, unsigned element,
                                   float (&out)[kFixedFunctionValueFloats]);

} // namespace d3d9
