#pragma once

// The parameter tokens of assembler operands: the register, its number and type, write mask
// or swizzle, source modifier and relative addressing, checked against one shader model.

#include <string>
#include <vector>

#include "platform/d3dx9/detail/D3DX9AssemblerModel.h"
#include "platform/d3dx9/detail/D3DX9AssemblerOperand.h"

namespace d3dx9 {

// How an instruction uses its destination operand: written, or (texkill) only read.
enum class OperandAccess { Write, Kill };

// A register an operand names, with the type and number its token carries.
struct ResolvedRegister {
    const RegisterKind* Kind = nullptr;
    DWORD Type = 0;
    DWORD Number = 0;
};

// RegisterToken
//   A parameter token naming the register: bit 31, the type split over its two fields, the
//   number.
DWORD RegisterToken(DWORD type, DWORD number);

class OperandEncoder {
public:
    // OperandEncoder
    //   Checks against the model; without validate only what the token format needs.
    OperandEncoder(const ShaderModel& model, bool validate);

    // Resolve
    //   The register an operand names: it exists in the model, with a number in its range
    //   (constants beyond 2047 take the further constant types). False with error otherwise.
    bool Resolve(const OperandSyntax& operand, ResolvedRegister& reg, std::string& error) const;

    // WriteMask
    //   The write mask of the operand's letters (all four for none); false with error for
    //   letters out of order or repeated.
    bool WriteMask(const OperandSyntax& operand, DWORD& mask, std::string& error) const;

    // Destination, Source
    //   Appends the operand's token and, for relative addressing from 2.0 on, its address
    //   token; the destination takes the instruction's result modifiers. False with error for
    //   anything the model does not allow.
    bool Destination(const OperandSyntax& operand, DWORD modifiers, OperandAccess access,
                     std::vector<DWORD>& params, std::string& error) const;
    bool Source(const OperandSyntax& operand, std::vector<DWORD>& params, std::string& error) const;

private:
    bool Address(const OperandSyntax& operand, const ResolvedRegister& reg, bool destination,
                 DWORD& bits, std::vector<DWORD>& extra, std::string& error) const;
    bool Swizzle(const OperandSyntax& operand, DWORD& swizzle, std::string& error) const;
    bool SourceModifier(const OperandSyntax& operand, const ResolvedRegister& reg, DWORD& modifier,
                        std::string& error) const;

    const ShaderModel& m_model;
    bool m_validate;
};

} // namespace d3dx9
