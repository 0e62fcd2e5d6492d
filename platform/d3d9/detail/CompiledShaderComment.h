#pragma once

// The GLSL of a program that D3DX compiled from high-level source, carried inside its token
// stream: comments with the code 'ZGLS' that hold the translation (the GLSL and what the draw
// path needs to run it), sealed with a key that this process made at random. The device runs
// such GLSL only when the key is its own: a stream read from a file (made by another process,
// or forged) is translated from its instructions like any other, so no outside file hands GLSL
// to the driver.

#include <cstddef>
#include <vector>

#include "platform/d3d9/detail/ShaderTranslator.h"

namespace d3d9 {

constexpr DWORD kCompiledShaderFourCC = 0x534C475A; // 'Z' 'G' 'L' 'S'

// The most DWORDs the carried description may take (its comments hold at most 32767 each).
constexpr std::size_t kLongestCompiledDescription = 1u << 20;

// WriteCompiledShaderComments
//   The comment tokens (one or more comments) that carry the translation, sealed with this
//   process's key; empty when the description would be longer than kLongestCompiledDescription.
std::vector<DWORD> WriteCompiledShaderComments(const ShaderTranslation& translation);

// ReadCompiledShaderComments
//   True, with translation filled in (Compiled set), when the 'ZGLS' comments of the stream
//   (version through end token, already measured) carry a description sealed with this
//   process's key, for a program of the stream's kind and version token. False, translation
//   left empty, for a stream without such comments, with one of another key, or whose
//   description does not read.
bool ReadCompiledShaderComments(ShaderKind kind, const DWORD* code, std::size_t tokens,
                                ShaderTranslation& translation);

} // namespace d3d9
