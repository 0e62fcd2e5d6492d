#pragma once

// Direct3D's rasterizer and output-merger render states as GL state: depth test and writes,
// blending (separate alpha, blend factor), colour write masks per target, stencil (two-sided),
// culling, fill mode and depth bias. Alpha test, fog, lighting and the texture stages are the
// programs' part. Images are stored top row first and draws flip clip-space y, which turns
// Direct3D's clockwise front faces into GL's counter-clockwise ones.

#include <cstdint>

#include <epoxy/gl.h>

#include "platform/d3d9/D3D9RenderStates.h"

namespace d3d9 {

struct GLTargetsBound {
    bool Depth = false;   // a depth buffer is attached
    bool Stencil = false; // it has stencil bits
    UINT DepthBits = 24;  // its depth bits, for the depth bias

    bool operator==(const GLTargetsBound&) const = default;
};

// ApplyRenderStates
//   Sets GL's state from the 256 render-state values for a draw into targets as bound; the
//   context must be current.
void ApplyRenderStates(const DWORD (&states)[256], const GLTargetsBound& targets);

// NoteGLStateChanged, GLStateChanges
//   Code outside the draw path that changes state ApplyRenderStates sets (the write masks of
//   clears) notes it; a draw whose render states are those it set last sets them again only
//   when the count has moved.
void NoteGLStateChanged();
std::uint64_t GLStateChanges();

// NoteTextureBindingsChanged, TextureBindingChanges
//   Code outside the draw path that binds or deletes a texture notes it; the draw path binds
//   its textures and samplers again only after the count has moved or its own bindings change.
void NoteTextureBindingsChanged();
std::uint64_t TextureBindingChanges();

// GLCompareOf, GLBlendOf, GLStencilOpOf
//   GL's comparison, blend factor and stencil operation of a Direct3D value (ALWAYS, ONE and
//   KEEP for values Direct3D does not define).
GLenum GLCompareOf(DWORD compare);
GLenum GLBlendOf(DWORD blend);
GLenum GLStencilOpOf(DWORD operation);

} // namespace d3d9
