#pragma once

// What the Direct3D 9 layer lends the library built on it (D3DX) beyond the Direct3D
// interface, so that both answer alike and neither keeps a second copy:
// - Call: every D3DX call is counted, kept and failed through the same call log as the
//   device's, so a test injects and reads D3DX failures as it does Direct3D ones;
// - RefCounted: the self-owning reference count of D3DX's COM objects (buffers, tables);
// - the memory layout of the surface formats (blocks, row bytes and row counts, mip chains),
//   so that D3DX sizes and walks locked memory exactly as the layer lays it out;
// - single pixels read and written as A8R8G8B8, the conversion the device's own copies use;
// - the outline of a shader token stream (versions, instruction lengths, the end token),
//   which D3DX's token readers step through as CreateVertexShader does;
// - the comments that carry the GLSL of a program D3DX compiled from high-level source,
//   sealed with this process's key, which CreateVertexShader and CreatePixelShader run.
// Nothing here reaches into a device or a resource: D3DX works on those through Direct3D.

#include "platform/d3d9/detail/Call.h"
#include "platform/d3d9/detail/ComObject.h"
#include "platform/d3d9/detail/CompiledShaderComment.h"
#include "platform/d3d9/detail/FormatInfo.h"
#include "platform/d3d9/detail/PixelConversion.h"
#include "platform/d3d9/detail/ShaderCode.h"
