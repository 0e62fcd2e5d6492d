#pragma once

// A shader token stream read into instructions and operands, and checked against its version:
// every opcode is one the version has, every operand names a register the version has (in
// range, readable or writable as used), modifiers fit the version, and flow control nests.
// Compiled shader files come from outside, so a stream that does not read is a result.

#include <cstddef>
#include <vector>

#include "platform/d3d9/detail/ShaderCode.h"
#include "platform/system/Win32Types.h"

namespace d3d9 {

enum class ShaderReadError {
    None,
    NoCode,         // null code or no tokens
    BadVersion,     // not a version token of the kind
    Truncated,      // an instruction or the stream runs past the end
    UnknownOpcode,  // an opcode Direct3D 9 does not know
    NotInVersion,   // an instruction the version does not have
    BadOperands,    // wrong number of operand tokens, or a token that is not an operand
    BadRegister,    // a register the version lacks, out of range, or used the wrong way
    BadModifier,    // a source, result or instruction modifier the version does not allow
    BadDeclaration, // a dcl of a register or usage that cannot be declared
    BadFlowControl, // unbalanced if/loop/rep, break outside a loop, call of a missing label
};

// ShaderReadErrorText
//   A short English text for the error ("unknown opcode"); "no error" for None.
const char* ShaderReadErrorText(ShaderReadError error);

// A register of an operand: its D3DSPR_* type (the further constant types folded into
// D3DSPR_CONST with the number raised) and number.
struct ShaderRegister {
    DWORD Type = 0;
    DWORD Number = 0;
};

struct ShaderSource {
    ShaderRegister Register;
    DWORD Swizzle = 0xE4; // two bits a component, x in the lowest
    DWORD Modifier = 0;   // D3DSPSM_* >> D3DSP_SRCMOD_SHIFT
    bool Relative = false;
    ShaderRegister Address; // a0 or aL for a relative operand
    DWORD AddressComponent = 0;
};

struct ShaderDestination {
    ShaderRegister Register;
    DWORD Mask = 0xF;      // bit 0 is x
    DWORD Modifiers = 0;   // D3DSPDM_* bits (saturate, partial precision, centroid)
    DWORD Shift = 0;       // the 4-bit result shift of ps 1.x: 1..3 multiply, 13..15 divide
    bool Relative = false; // o[aL] of vs_3_0
    ShaderRegister Address;
};

struct ShaderInstruction {
    DWORD Opcode = 0;
    DWORD Specific = 0; // the instruction token's bits 16..23 (comparison, texld controls)
    bool Coissue = false;
    bool Predicated = false;
    ShaderSource Predicate;
    bool HasDestination = false;
    ShaderDestination Destination;
    ShaderSource Sources[4];
    unsigned SourceCount = 0;
    // dcl: usage and index (or the sampler's texture type); def/defi/defb: the raw values.
    DWORD Usage = 0;
    DWORD UsageIndex = 0;
    DWORD TextureType = 0;
    DWORD Values[4] = {0, 0, 0, 0};
};

struct ShaderProgram {
    ShaderKind Kind = ShaderKind::Vertex;
    DWORD Version = 0; // the version token
    DWORD Major = 0;
    DWORD Minor = 0;
    std::vector<ShaderInstruction> Instructions; // comments left out, end token not kept
};

// ShaderRegisterCount
//   How many registers of a D3DSPR_* type a shader of that kind and version token has; 0 when
//   it has none (the rasteriser outputs count 3: oPos, oFog, oPts).
DWORD ShaderRegisterCount(ShaderKind kind, DWORD version, DWORD type);

// ReadShaderProgram
//   Reads and checks the first tokens of code (version through end token). None with program
//   filled in, else the first fault found and program left empty.
ShaderReadError ReadShaderProgram(ShaderKind kind, const DWORD* code, std::size_t tokens,
                                  ShaderProgram& program);

} // namespace d3d9
