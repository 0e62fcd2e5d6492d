#pragma once

// Reading the outline of a shader token stream: its version and where it ends. The device
// needs no more, as it keeps the tokens as they are and never runs them.

#include <cstddef>

#include "platform/system/Win32Types.h"

namespace d3d9 {

enum class ShaderKind { Vertex, Pixel };

// IsShaderVersion
//   True when the token is a version token of that kind that Direct3D 9 knows: vs 1.0, 1.1,
//   2.0, 2.x (2.1) and 3.0; ps 1.0 to 1.4, 2.0, 2.x and 3.0.
bool IsShaderVersion(ShaderKind kind, DWORD token);

// ShaderInstructionLength
//   The number of tokens after the instruction or comment token at code[at] that belong to it:
//   a comment's size, the length field of a 2.x or 3.x instruction, the register and four raw
//   floats of a 1.x def, else the 1.x parameter tokens that follow (bit 31 set) before index
//   tokens. code[0] is the version token and at lies between it and tokens.
std::size_t ShaderInstructionLength(const DWORD* code, std::size_t at, std::size_t tokens);

// MeasureShaderCode
//   The number of tokens from the version token through the end token, stepping over
//   comments and instructions by their lengths (1.x instructions by their parameter tokens,
//   which have bit 31 set). False when no end token comes within maxTokens or an instruction
//   runs past it.
bool MeasureShaderCode(const DWORD* code, std::size_t maxTokens, std::size_t& tokens);

} // namespace d3d9
