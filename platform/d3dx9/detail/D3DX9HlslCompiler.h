#pragma once

// The high-level compiler: one function of HLSL source compiled for a shader profile into a
// Direct3D 9 token stream the layer's device runs.
//
// The function goes through glslang's HLSL front end to SPIR-V and through SPIRV-Cross to GLSL
// 3.30; the stream holds the profile's version token, the constant table ('CTAB': the globals
// the code reads, in the registers the layer gave them), the GLSL with what the device needs to
// run it (D3D9's CompiledShaderComment.h), the dcl instructions of its inputs, outputs and
// samplers as the profile has them, and the end token. Registers follow Direct3D 9: float
// constants in c registers (those the source places first, the others in declaration order
// into the free ones), int and bool constants in i and b registers, samplers in s registers.

#include <string>
#include <vector>

#include "platform/d3dx9/detail/D3DX9HlslSyntax.h"

namespace d3dx9 {

struct HlslCompileOptions {
    std::string Entry;   // the function's name
    std::string Profile; // "vs_1_1" .. "vs_3_0", "ps_1_1" .. "ps_3_0", "vs_2_a", "ps_2_a", "ps_2_b"
    DWORD Flags = 0; // D3DXSHADER_*: the PACKMATRIX flags are honoured, the others change nothing
    // An effect's "compile vs_2_0 f(a, b)": the HLSL expressions (over the globals) bound in
    // order to the function's uniform parameters. Without them (BindArguments false), each
    // uniform parameter is a constant of its own, named "$name" in the table.
    bool BindArguments = false;
    std::vector<std::string> Arguments;
};

// CompileHlslFunction
//   The token stream of the options' function of the parsed source; false with each error
//   appended to errors ("name(line): error: message") when it does not compile for the
//   profile (unknown profile or function, semantics the profile lacks, more float registers or
//   samplers than it has, glslang's errors at the lines of the source).
bool CompileHlslFunction(const HlslProgram& program, const HlslCompileOptions& options,
                         std::vector<DWORD>& code, std::string& errors);

// CompileHlslSource
//   Preprocesses the source (the defines and includes as for the assembler), reads its top
//   level and compiles the function.
bool CompileHlslSource(const SourceFile& source, const D3DXMACRO* defines, IncludeSource* includes,
                       const HlslCompileOptions& options, std::vector<DWORD>& code,
                       std::string& errors);

} // namespace d3dx9
