#pragma once

// What the assembler knows of the shader models: the version statements, the registers with
// the numbers each model has of them, and the instructions with their operands and the models
// that have them.

#include <string>
#include <string_view>

#include "platform/system/Win32Types.h"

namespace d3dx9 {

// A shader model; 2_x is minor version 1, as its version token has it.
struct ShaderModel {
    bool Pixel = false;
    DWORD Major = 0;
    DWORD Minor = 0;

    // Version
    //   Major and minor as one number to compare: 0x0101 for 1_1, 0x0201 for 2_x.
    DWORD Version() const { return Major << 8 | Minor; }

    // Token, Name
    //   The version token, and the name the model is written with ("vs_2_x").
    DWORD Token() const;
    std::string Name() const;
};

// ReadShaderModel
//   The model of a version statement ("vs_1_1", "vs.1.1", "ps_2_x"; any letter case); false
//   for any other text.
bool ReadShaderModel(std::string_view text, ShaderModel& model);

// LooksLikeShaderModel
//   True for a text that starts as a version statement does ("vs_", "ps.") without being one
//   the assembler knows.
bool LooksLikeShaderModel(std::string_view text);

struct RegisterKind {
    const char* Name; // lower case, without the number: "r", "opos", "oc"
    DWORD Type;       // D3DSPR_*
    bool Numbered;    // written with a number (r0) or alone (oPos)
    DWORD Number;     // the register number of those written alone
    bool Readable;
    bool Writable;
};

// FindRegisterKind
//   The register of a lower-case name without its number; null for an unknown one.
const RegisterKind* FindRegisterKind(std::string_view name);

// RegisterCount
//   How many registers of the kind the model has; 0 when it has none.
DWORD RegisterCount(const RegisterKind& kind, const ShaderModel& model);

// The most registers the token format can number: constants go up to c8191 through the
// further constant register types, everything else up to 2047.
constexpr DWORD kMostConstantRegisters = 8192;
constexpr DWORD kMostRegisters = 2048;

enum class OperandForm {
    None,      // no operands
    Operation, // a destination and Sources sources
    Sources,   // Sources sources, no destination
    Kill,      // texkill: one operand, written as a destination
    Declare,   // dcl
    Define,    // def: a c register and four numbers
    DefineInt, // defi: an i register and four integers
    DefineBool // defb: a b register and true or false
};

struct InstructionEntry {
    const char* Name;
    DWORD Opcode;
    OperandForm Form;
    unsigned Sources;
    DWORD Controls;   // bits of the instruction token (texldp, texldb)
    DWORD VertexFrom; // first and last vertex model that has it (0: none)
    DWORD VertexTo;
    DWORD PixelFrom; // as for pixel models
    DWORD PixelTo;
    bool Comparison; // needs a comparison suffix (_gt ...)
};

// FindInstruction
//   The instruction of that lower-case name in the model; null when there is none, with known
//   telling whether some other model has it.
const InstructionEntry* FindInstruction(std::string_view name, const ShaderModel& model,
                                        bool& known);

// OperandCount
//   The operands the instruction is written with.
unsigned OperandCount(const InstructionEntry& entry);

} // namespace d3dx9
