#pragma once

// The values of a fixed-function program's uniforms, computed from the device's stored states
// in the form the generated code reads them (FixedFunctionGenerator.h lists the conventions):
// the drawing side walks a program's uniform descriptions and uploads what this gives.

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
