#pragma once

// The effect parser: from the top level of an effect's source (D3DX9HlslSyntax.h) to the
// effect's description (D3DX9EffectData.h). It reads the parameters with their annotations,
// initializers and sampler_state blocks and the techniques with their passes' state
// assignments, compiles each shader a pass or a shader variable names (compile through the
// high-level compiler, asm { } through the assembler; equal compiles once), and finds what
// each pass's shaders read in their constant tables. Anything else fails the effect with an
// error naming its line. Effect text is outside input: every count and index is checked, the
// values the parameters hold together are bounded, and nothing recurses by the text's nesting.

#include <string>
#include <vector>

#include "platform/d3dx9/detail/D3DX9EffectData.h"
#include "platform/d3dx9/detail/D3DX9HlslCompiler.h"
#include "platform/d3dx9/detail/D3DX9HlslSyntax.h"

namespace d3dx9 {

// The most 4-byte values an effect's parameters and annotations may hold together, and the
// most shaders it may compile (each costs a compile).
constexpr std::size_t kMostEffectValues = 1u << 22;
constexpr std::size_t kMostEffectShaders = 4096;

// Compiles one function of an effect for a compile assignment; CompileHlslFunction unless a
// caller (the fuzz target) stands another in.
using EffectCompileFunction = bool (*)(const HlslProgram& program,
                                       const HlslCompileOptions& options, std::vector<DWORD>& code,
                                       std::string& errors);

struct EffectBuildOptions {
    DWORD Flags = 0; // D3DXSHADER_* for the compiler and the assembler
    EffectCompileFunction Compile = &CompileHlslFunction;
};

// BuildEffect
//   The description of the effect the parsed source holds; false with each error appended
//   to errors ("name(line): error: message") when it does not read as an effect or a shader
//   does not compile.
bool BuildEffect(const HlslProgram& program, const EffectBuildOptions& options, EffectData& effect,
                 std::string& errors);

// ReadEffectSource
//   Preprocesses the source (defines and includes as for the shader functions), reads its
//   top level and builds the effect.
bool ReadEffectSource(const SourceFile& source, const D3DXMACRO* defines, IncludeSource* includes,
                      const EffectBuildOptions& options, EffectData& effect, std::string& errors);

} // namespace d3dx9
