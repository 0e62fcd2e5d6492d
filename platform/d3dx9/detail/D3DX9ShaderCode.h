#pragma once

// Reading compiled shader token streams: their instructions and comments, a comment by its
// four-character code, and the inputs a shader declares. Every read stays inside the number
// of tokens it is given.

#include <cstddef>
#include <vector>

#include "platform/d3dx9/D3DX9ShaderValues.h"

namespace d3dx9 {

// The most tokens the functions that are handed only a pointer walk before giving up on an
// end token, as many as the device accepts.
constexpr std::size_t kLongestShaderTokens = 1u << 20;

// One instruction or comment: its first token and the tokens that belong to it.
struct ShaderInstruction {
    DWORD Token;
    const DWORD* Params;
    std::size_t ParamCount;
};

// IsVertexShaderVersion, IsPixelShaderVersion
//   True for a version token of a vertex (pixel) shader model Direct3D 9 knows.
bool IsVertexShaderVersion(DWORD token);
bool IsPixelShaderVersion(DWORD token);

// MeasureShader
//   The tokens from the version token through the end token, at most maxTokens; 0 for null
//   code, an unknown version or no end token within them.
std::size_t MeasureShader(const DWORD* code, std::size_t maxTokens = kLongestShaderTokens);

// ReadShaderInstructions
//   The instructions and comments between the version token and the end token of a stream of
//   that many tokens (MeasureShader's count); false when one runs past them.
bool ReadShaderInstructions(const DWORD* code, std::size_t tokens,
                            std::vector<ShaderInstruction>& instructions);

// FindShaderComment
//   The bytes after the four-character code of the first comment that starts with fourcc, and
//   their number; false when the stream has no such comment.
bool FindShaderComment(const DWORD* code, std::size_t tokens, DWORD fourcc, const BYTE*& data,
                       std::size_t& bytes);

// ReadInputSemantics
//   The inputs of the shader in the order it names them (at most MAXD3DDECLLENGTH): vertex
//   shaders and 3.0 pixel shaders by their dcl usages; 2.x pixel shaders by their declared
//   registers (v# as COLOR#, t# as TEXCOORD#); 1.x pixel shaders by the registers they read.
//   False for a stream ReadShaderInstructions refuses.
bool ReadInputSemantics(const DWORD* code, std::size_t tokens, std::vector<D3DXSEMANTIC>& inputs);

} // namespace d3dx9
