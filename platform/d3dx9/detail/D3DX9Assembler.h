#pragma once

// The shader assembler: preprocessed lines of vs_1_1 to vs_3_0 or ps_1_1 to ps_3_0 assembly in,
// a Direct3D 9 token stream out (version token, instructions, end token).
//
// Each statement is one instruction: [+][(p0)] mnemonic[_modifiers] operands. The mnemonic
// and register names are read without regard to letter case. The assembler checks that every
// instruction, modifier and register exists in the shader model, that register numbers lie in
// its range and that operands are read or written as their registers allow; with
// D3DXSHADER_SKIPVALIDATION it checks only what the token format itself needs (known names,
// operand counts, numbers it can encode).

#include <string>
#include <vector>

#include "platform/d3dx9/detail/D3DX9ShaderPreprocessor.h"

namespace d3dx9 {

// AssembleShader
//   The token stream of the lines in tokens; false when any line has an error, each one
//   appended to errors ("name(line): error: message"), and tokens left empty.
bool AssembleShader(const PreprocessedSource& source, DWORD flags, std::vector<DWORD>& tokens,
                    std::string& errors);

} // namespace d3dx9
