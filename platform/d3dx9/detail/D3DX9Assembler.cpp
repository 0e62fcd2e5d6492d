/*
 * Turns the preprocessed lines of one shader into Direct3D 9 tokens in a single pass.
 * AssembleShader needs the version line first, because the later checks depend on the model it
 * names, and gives each other line to a StatementAssembler. That class takes off the co-issue mark
 * and the predicate, splits the rest into mnemonic and operands, and follows the declaration path
 * or the instruction path, from which definitions branch off. Statements share one token vector
 * and write to it only in their last step, Emit, so a line that fails leaves no partial tokens
 * there.
 */
#include "platform/d3dx9/detail/D3DX9Assembler.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/d3d9/D3D9ShaderTokens.h"
#include "platform/d3d9/D3D9VertexValues.h"
#include "platform/d3dx9/detail/D3DX9AssemblerEncoder.h"
#include "platform/d3dx9/detail/D3DX9AssemblerModel.h"
#include "platform/d3dx9/detail/D3DX9AssemblerOperand.h"
#include "platform/d3dx9/detail/D3DX9ShaderErrors.h"

namespace d3dx9 {
namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char may hold for bytes from 0x80 up.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Narrows the view without copying, so the result points into the caller's text and must not
// outlive it. Text that is all blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// SplitOperands
//   The operands between the commas outside brackets; false when one of them is empty.
bool SplitOperands(std::string_view text, std::vector<std::string>& operands) {
    operands.clear();
    // No text means no operands, as for an instruction that takes none. Without this test the push
    // after the loop would add one empty operand and the statement would be refused.
    if (Trim(text).empty()) {
        return true;
    }
    int nesting = 0;
    std::string current;
    for (char c : text) {
        if (c == '[') {
            ++nesting;
        } else if (c == ']') {
            // A stray ']' takes the count below zero; the test for <= 0 still splits at the commas
            // after it.
            --nesting;
        } else if (c == ',' && nesting <= 0) {
            operands.emplace_back(Trim(current));
            current.clear();
            continue;
        }
        current += c;
    }
    // The text after the last comma is pushed even when it is empty, so "r0, r1," gives three
    // operands, and the empty third one is refused below.
    operands.emplace_back(Trim(current));
    for (const std::string& operand : operands) {
        if (operand.empty()) {
            return false;
        }
    }
    return true;
}

// Cuts the lower-cased mnemonic at its underscores: "MUL_x2_sat" gives "mul", "x2", "sat". The
// result has at least one part, possibly empty, so callers may read parts[0] without a test.
std::vector<std::string> SplitMnemonic(std::string_view mnemonic) {
    std::vector<std::string> parts(1);
    for (char c : Lower(mnemonic)) {
        if (c == '_') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// Expects lower case, which SplitMnemonic provides. 0 is free to mean "not a comparison" because
// the D3DSPC values used here start at 1.
DWORD ComparisonOf(std::string_view suffix) {
    const struct {
        const char* Name;
        DWORD Value;
    } comparisons[] = {{"gt", D3DSPC_GT}, {"eq", D3DSPC_EQ}, {"ge", D3DSPC_GE},
                       {"lt", D3DSPC_LT}, {"ne", D3DSPC_NE}, {"le", D3DSPC_LE}};
    for (const auto& comparison : comparisons) {
        if (suffix == comparison.Name) {
            return comparison.Value;
        }
    }
    return 0;
}

// ReadUsage
//   The usage and index of a declaration suffix such as "texcoord1"; false for another text.
bool ReadUsage(std::string_view suffix, DWORD& usage, DWORD& index) {
    const struct {
        const char* Name;
        DWORD Usage;
    } usages[] = {{"position", D3DDECLUSAGE_POSITION},
                  {"blendweight", D3DDECLUSAGE_BLENDWEIGHT},
                  {"blendindices", D3DDECLUSAGE_BLENDINDICES},
                  {"normal", D3DDECLUSAGE_NORMAL},
                  {"psize", D3DDECLUSAGE_PSIZE},
                  {"texcoord", D3DDECLUSAGE_TEXCOORD},
                  {"tangent", D3DDECLUSAGE_TANGENT},
                  {"binormal", D3DDECLUSAGE_BINORMAL},
                  {"tessfactor", D3DDECLUSAGE_TESSFACTOR},
                  {"positiont", D3DDECLUSAGE_POSITIONT},
                  {"color", D3DDECLUSAGE_COLOR},
                  {"fog", D3DDECLUSAGE_FOG},
                  {"depth", D3DDECLUSAGE_DEPTH},
                  {"sample", D3DDECLUSAGE_SAMPLE}};
    // The suffix is cut where its letters end: "texcoord1" becomes "texcoord" and "1", and
    // "normal" has no digits and so gets index 0.
    std::size_t letters = 0;
    while (letters < suffix.size() && std::isalpha(static_cast<unsigned char>(suffix[letters]))) {
        ++letters;
    }
    const std::string_view name = suffix.substr(0, letters);
    const std::string_view digits = suffix.substr(letters);
    // Two digits at most keep the index at 99 or below, so it cannot overflow. Declaration narrows
    // it further; "texcoord16" is accepted here and gets a range error there.
    if (digits.size() > 2) {
        return false;
    }
    index = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        index = index * 10 + static_cast<DWORD>(c - '0');
    }
    for (const auto& known : usages) {
        if (name == known.Name) {
            usage = known.Usage;
            return true;
        }
    }
    return false;
}

// from_chars accepts no leading '+', so it is taken off first, as is a trailing 'f': "+1.5f" is
// read as "1.5". The whole text must be used up, so "1.5x" fails, and so does a number beyond the
// range of a float.
bool ReadFloat(std::string_view text, float& value) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (!text.empty() && (text.back() == 'f' || text.back() == 'F')) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return false;
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Reads decimal only: "0x10" stops at the 'x' with text left over and fails. A value that does not
// fit an INT fails as well.
bool ReadInt(std::string_view text, INT& value) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Copies the bit pattern instead of converting the value, since the token stream carries floats as
// raw bits: 1.0 becomes 0x3F800000, where a cast would give 1. memcpy does this without breaking
// the aliasing rules.
DWORD FloatBits(float value) {
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Assembles the statements of one program into its tokens.
class StatementAssembler {
public:
    // Keeps references to the model and the token vector, so both must outlive the assembler. The
    // validate flag goes to the encoder alone; the checks made in this class hold with or without
    // it.
    StatementAssembler(const ShaderModel& model, bool validate, std::vector<DWORD>& code)
        : m_model(model), m_encoder(model, validate), m_code(code) {}

    // Assemble
    //   Appends the tokens of one statement; false with the error of the statement.
    bool Assemble(std::string_view text, std::string& error) {
        m_error.clear();
        const bool assembled = Statement(Trim(text));
        error = m_error;
        return assembled;
    }

private:
    bool Fail(std::string message) {
        m_error = std::move(message);
        return false;
    }

    // Reads the optional prefixes in a fixed order, '+' before '(', then splits what is left. The
    // bits they set are gathered in controls and merged into the instruction token at the end.
    bool Statement(std::string_view rest) {
        DWORD controls = 0;
        if (!rest.empty() && rest.front() == '+') {
            if (!m_model.Pixel || m_model.Major != 1) {
                return Fail("co-issue ('+') is not allowed in " + m_model.Name());
            }
            controls |= D3DSI_COISSUE;
            rest = Trim(rest.substr(1));
        }
        std::vector<DWORD> predicate;
        if (!rest.empty() && rest.front() == '(') {
            const std::size_t close = rest.find(')');
            if (close == std::string_view::npos) {
                return Fail("missing ')' after the predicate");
            }
            // Predication starts with the 2.1 models, so plain 2.0 is refused here. Co-issue is
            // for 1.x pixel shaders only, so one statement never carries both.
            if (m_model.Version() < 0x0201) {
                return Fail("predication is not allowed in " + m_model.Name());
            }
            OperandSyntax operand;
            if (!ParseOperand(rest.substr(1, close - 1), operand, m_error)) {
                return false;
            }
            if (operand.Name != "p") {
                return Fail("the predicate must be a p register, found '" + operand.Text + "'");
            }
            // The predicate is encoded like any source operand, so "!p0" gets its modifier from
            // there too. Its token is set aside because its place in the stream depends on whether
            // the instruction has a destination.
            if (!m_encoder.Source(operand, predicate, m_error)) {
                return false;
            }
            controls |= D3DSHADER_INSTRUCTION_PREDICATED;
            rest = Trim(rest.substr(close + 1));
        }
        std::size_t space = 0;
        while (space < rest.size() && !IsSpace(rest[space])) {
            ++space;
        }
        const std::string_view mnemonic = rest.substr(0, space);
        std::vector<std::string> operands;
        if (!SplitOperands(rest.substr(space), operands)) {
            return Fail("missing operand in '" + std::string(rest) + "'");
        }
        std::vector<std::string> parts = SplitMnemonic(mnemonic);
        // An empty statement, a lone '+' and a mnemonic that starts with '_' all end here. Blank
        // lines are not skipped, so the caller has to leave them out.
        if (parts[0].empty()) {
            return Fail("missing instruction in '" + std::string(rest) + "'");
        }
        if (parts[0] == "dcl") {
            if (!predicate.empty() || controls != 0) {
                return Fail("a declaration cannot be predicated or co-issued");
            }
            return Declaration(mnemonic, parts, operands);
        }
        return Instruction(mnemonic, parts, operands, controls, predicate);
    }

    // Works in stages: sort the suffixes into comparison and modifiers, look up the instruction,
    // check the suffixes and the operand count, then encode the operands in stream order. Nothing
    // is emitted until each stage has passed.
    bool Instruction(std::string_view mnemonic, std::vector<std::string>& parts,
                     const std::vector<std::string>& operands, DWORD controls,
                     const std::vector<DWORD>& predicate) {
        std::string base = parts[0];
        DWORD comparison = 0;
        std::vector<std::string> modifiers;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const DWORD found = ComparisonOf(parts[i]);
            // Only the first comparison on one of these names counts. "if_gt" becomes base "ifc"
            // with D3DSPC_GT, since the form that compares is an instruction of its own, while
            // "setp_gt" keeps its name. A second comparison falls through to the modifiers and is
            // refused there as unknown.
            if (found != 0 && comparison == 0 &&
                (base == "if" || base == "break" || base == "ifc" || base == "breakc" ||
                 base == "setp")) {
                comparison = found;
                if (base == "if" || base == "break") {
                    base += 'c';
                }
            } else {
                modifiers.push_back(parts[i]);
            }
        }
        bool known = false;
        const InstructionEntry* entry = FindInstruction(base, m_model, known);
        // FindInstruction reports through known whether the name exists at all, which decides
        // between "not allowed in this model" and "unknown instruction".
        if (entry == nullptr) {
            return Fail(known ? "instruction '" + std::string(mnemonic) + "' is not allowed in " +
                                    m_model.Name()
                              : "unknown instruction '" + std::string(mnemonic) + "'");
        }
        if (entry->Comparison && comparison == 0) {
            return Fail("'" + base + "' needs a comparison (_gt, _eq, _ge, _lt, _ne or _le)");
        }
        DWORD result = 0;
        for (const std::string& modifier : modifiers) {
            if (!ResultModifier(modifier, *entry, result)) {
                return false;
            }
        }
        const unsigned expected = OperandCount(*entry);
        // This must come before the switch, because the cases below and Definition read
        // operands[0] without a test. An address register inside brackets is part of its operand
        // and is not counted.
        if (operands.size() != expected) {
            return Fail("'" + base + "' takes " + std::to_string(expected) + " operand" +
                        (expected == 1 ? "" : "s") + ", found " + std::to_string(operands.size()));
        }

        std::vector<DWORD> params;
        std::size_t first = 0;
        switch (entry->Form) {
        case OperandForm::Operation:
        case OperandForm::Kill: {
            // The kill form encodes its operand in the destination position although the register
            // is read, so it passes OperandAccess::Kill to have the encoder test for reading. Its
            // result bits are still 0, as ResultModifier refuses suffixes on it.
            OperandSyntax operand;
            if (!ParseOperand(operands[0], operand, m_error) ||
                !m_encoder.Destination(operand, result,
                                       entry->Form == OperandForm::Kill ? OperandAccess::Kill
                                                                        : OperandAccess::Write,
                                       params, m_error)) {
                return false;
            }
            first = 1;
            break;
        }
        case OperandForm::Define:
        case OperandForm::DefineInt:
        case OperandForm::DefineBool:
            // Definitions leave through here with their own parameter layout. Definition is not
            // given the prefixes, so they have to be refused before the call.
            if (!predicate.empty() || controls != 0) {
                return Fail("a definition cannot be predicated or co-issued");
            }
            return Definition(*entry, operands);
        default:
            break;
        }
        // The token format wants the predicate right after the destination and before the sources.
        // "(p0) add r0, r1, r2" gives r0, p0, r1, r2; without a destination the predicate comes
        // first.
        params.insert(params.end(), predicate.begin(), predicate.end());
        for (std::size_t i = first; i < operands.size(); ++i) {
            OperandSyntax operand;
            if (!ParseOperand(operands[i], operand, m_error) ||
                !m_encoder.Source(operand, params, m_error)) {
                return false;
            }
        }
        // The comparison lies in the control bits above the opcode: "if_gt" adds 1 << 16. It is 0
        // for instructions without one and then changes nothing.
        Emit(entry->Opcode | entry->Controls | comparison << D3DSHADER_COMPARISON_SHIFT | controls,
             params);
        return true;
    }

    // ResultModifier
    //   Adds an instruction suffix to the destination's modifier bits.
    bool ResultModifier(const std::string& modifier, const InstructionEntry& entry, DWORD& bits) {
        // The destination shift is a signed four-bit field, so the divisions are stored as
        // negative powers of two: d2 is -1, or 15, d4 is -2, or 14, and d8 is -3, or 13. They
        // apply to 1.x pixel shaders only.
        const struct {
            const char* Name;
            DWORD Bits;
        } shifts[] = {{"x2", 1}, {"x4", 2}, {"x8", 3}, {"d2", 15}, {"d4", 14}, {"d8", 13}};
        DWORD add = 0;
        bool allowed = true;
        if (modifier == "sat") {
            add = D3DSPDM_SATURATE;
            allowed = m_model.Pixel || m_model.Major >= 3;
        } else if (modifier == "pp") {
            add = D3DSPDM_PARTIALPRECISION;
            allowed = m_model.Pixel && m_model.Major >= 2;
        } else if (modifier == "centroid") {
            add = D3DSPDM_MSAMPCENTROID;
            allowed = m_model.Pixel && m_model.Major >= 2;
        } else {
            for (const auto& shift : shifts) {
                if (modifier == shift.Name) {
                    add = shift.Bits << D3DSP_DSTSHIFT_SHIFT;
                }
            }
            if (add == 0) {
                return Fail("unknown instruction modifier '_" + modifier + "' on '" + entry.Name +
                            "'");
            }
            allowed = m_model.Pixel && m_model.Major == 1;
        }
        // Only the ordinary form has a destination token that can hold these bits; the other forms
        // would lose the suffix without a word.
        if (entry.Form != OperandForm::Operation) {
            return Fail("'" + std::string(entry.Name) + "' takes no modifier '_" + modifier + "'");
        }
        // The first bit test catches a suffix given twice. The second is needed for two different
        // shifts: _x2 and _x4 are 1 and 2 in the field, share no bit, and would combine to 3,
        // which is _x8.
        if (!allowed || (bits & add) != 0 ||
            ((add & D3DSP_DSTSHIFT_MASK) != 0 && (bits & D3DSP_DSTSHIFT_MASK) != 0)) {
            return Fail("modifier '_" + modifier + "' is not allowed here in " + m_model.Name());
        }
        bits |= add;
        return true;
    }

    // Builds two parameters: a token for what the register means (usage and index, or sampler
    // type) and the register token with its write mask. The suffixes are read first, and
    // DeclarationAllowed then checks them against the register.
    bool Declaration(std::string_view mnemonic, const std::vector<std::string>& parts,
                     const std::vector<std::string>& operands) {
        bool known = false;
        const InstructionEntry* entry = FindInstruction("dcl", m_model, known);
        if (entry == nullptr) {
            return Fail("instruction 'dcl' is not allowed in " + m_model.Name());
        }
        if (operands.size() != 1) {
            return Fail("'dcl' takes 1 operand, found " + std::to_string(operands.size()));
        }
        // Bit 31 marks a parameter token and is set even when no suffix follows. "dcl_texcoord1"
        // adds usage 5 and index 1 << 16, which makes 0x80010005.
        DWORD usageToken = 0x80000000u;
        DWORD modifiers = 0;
        bool usage = false;
        bool sampler = false;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            DWORD usageValue = 0;
            DWORD index = 0;
            if (parts[i] == "pp" || parts[i] == "centroid") {
                if (!m_model.Pixel || m_model.Major < 2) {
                    return Fail("modifier '_" + parts[i] + "' is not allowed here in " +
                                m_model.Name());
                }
                modifiers |= parts[i] == "pp" ? D3DSPDM_PARTIALPRECISION : D3DSPDM_MSAMPCENTROID;
            } else if (i == 1 && (parts[i] == "2d" || parts[i] == "cube" || parts[i] == "volume")) {
                sampler = true;
                usageToken |= parts[i] == "2d" ? D3DSTT_2D
                                               : (parts[i] == "cube" ? D3DSTT_CUBE : D3DSTT_VOLUME);
            } else if (i == 1 && ReadUsage(parts[i], usageValue, index)) {
                // The index field is four bits wide; 16 would spill into the bits next to it.
                if (index > 15) {
                    return Fail("usage index " + std::to_string(index) + " is out of range in '" +
                                std::string(mnemonic) + "'");
                }
                usage = true;
                usageToken |=
                    usageValue << D3DSP_DCL_USAGE_SHIFT | index << D3DSP_DCL_USAGEINDEX_SHIFT;
            } else {
                return Fail("unknown declaration '" + std::string(mnemonic) + "'");
            }
        }
        OperandSyntax operand;
        ResolvedRegister reg;
        DWORD mask = 0;
        if (!ParseOperand(operands[0], operand, m_error) ||
            !m_encoder.Resolve(operand, reg, m_error) ||
            !m_encoder.WriteMask(operand, mask, m_error)) {
            return false;
        }
        // The register token below is built without the encoder's modifier and addressing steps,
        // so negation, modifiers and relative addressing are refused here and not dropped
        // silently.
        if (operand.Negate || operand.Not || operand.Complement || !operand.Modifier.empty() ||
            operand.Relative || !DeclarationAllowed(reg, usage, sampler, operand)) {
            return Fail("invalid declaration '" + std::string(mnemonic) + " " + operand.Text +
                        "' in " + m_model.Name());
        }
        Emit(D3DSIO_DCL, {usageToken, RegisterToken(reg.Type, reg.Number) | mask | modifiers});
        return true;
    }

    // Samplers are settled first: they need a type and take no mask, and no other register may
    // have a type. The rest depends on the model, with usage tied to the registers that are
    // matched by meaning.
    bool DeclarationAllowed(const ResolvedRegister& reg, bool usage, bool sampler,
                            const OperandSyntax& operand) const {
        const std::string_view kind = reg.Kind->Name;
        if (kind == "s") {
            return sampler && operand.Swizzle.empty();
        }
        if (sampler) {
            return false;
        }
        // Vertex shaders declare inputs by usage, and outputs only in 3.0, where the o registers
        // have no fixed meaning of their own.
        if (!m_model.Pixel) {
            return usage && (kind == "v" || (kind == "o" && m_model.Major == 3));
        }
        if (m_model.Major == 2) {
            return !usage && (kind == "v" || kind == "t");
        }
        // For the remaining pixel models v needs a usage, as in "dcl_color0 v0", while vPos and
        // vFace must not have one, because the name already says what they hold.
        return kind == "v" ? usage : (!usage && (kind == "vpos" || kind == "vface"));
    }

    // Serves the float, integer and boolean definitions: the entry's form chooses the register
    // kind and how each value is read. Instruction has already checked the operand count.
    bool Definition(const InstructionEntry& entry, const std::vector<std::string>& operands) {
        const char* kind = entry.Form == OperandForm::Define
                               ? "c"
                               : (entry.Form == OperandForm::DefineInt ? "i" : "b");
        OperandSyntax operand;
        ResolvedRegister reg;
        if (!ParseOperand(operands[0], operand, m_error) ||
            !m_encoder.Resolve(operand, reg, m_error)) {
            return false;
        }
        // A definition sets a whole register by a fixed number, so a mask, a modifier or a
        // relative address has no meaning here. Resolve runs before this test, so an unknown name
        // gets its own error first.
        if (operand.Name != kind || operand.Relative || !operand.Swizzle.empty() ||
            !operand.Modifier.empty() || operand.Negate || operand.Not || operand.Complement) {
            return Fail("'" + std::string(entry.Name) + "' needs a " + kind + " register, found '" +
                        operand.Text + "'");
        }
        std::vector<DWORD> params = {RegisterToken(reg.Type, reg.Number) | D3DSP_WRITEMASK_ALL};
        for (std::size_t i = 1; i < operands.size(); ++i) {
            if (entry.Form == OperandForm::Define) {
                float value = 0;
                if (!ReadFloat(operands[i], value)) {
                    return Fail("invalid number '" + operands[i] + "'");
                }
                params.push_back(FloatBits(value));
            } else if (entry.Form == OperandForm::DefineInt) {
                INT value = 0;
                if (!ReadInt(operands[i], value)) {
                    return Fail("invalid integer '" + operands[i] + "'");
                }
                // The cast keeps the two's complement bits: -1 is stored as 0xFFFFFFFF.
                params.push_back(static_cast<DWORD>(value));
            } else {
                const std::string value = Lower(operands[i]);
                if (value != "true" && value != "false") {
                    return Fail("invalid boolean '" + operands[i] + "' (true or false)");
                }
                params.push_back(value == "true" ? 1u : 0u);
            }
        }
        Emit(entry.Opcode, params);
        return true;
    }

    // Emit
    //   The instruction token (with its length from 2.0 on) and its parameters.
    void Emit(DWORD token, const std::vector<DWORD>& params) {
        // The length counts the parameter tokens, not the instruction token itself: "add r0, r1,
        // r2" has three and sets 3 << 24. Relative addressing from 2.0 on adds a token and so
        // raises the count. The 1.x format leaves the field out.
        if (m_model.Major >= 2) {
            token |=
                static_cast<DWORD>(params.size()) << D3DSI_INSTLENGTH_SHIFT & D3DSI_INSTLENGTH_MASK;
        }
        m_code.push_back(token);
        m_code.insert(m_code.end(), params.begin(), params.end());
    }

    const ShaderModel& m_model;
    OperandEncoder m_encoder;
    // Shared by all statements of the program and written only by Emit.
    std::vector<DWORD>& m_code;
    // The error of the current statement; Assemble clears it at the start and copies it out at the
    // end.
    std::string m_error;
};

} // namespace

// Works on a local vector and moves it into tokens only when each line has passed. After a faulty
// statement it goes on, so that one run reports the errors of all lines; errors is appended to and
// never cleared.
bool AssembleShader(const PreprocessedSource& source, DWORD flags, std::vector<DWORD>& tokens,
                    std::string& errors) {
    tokens.clear();
    std::vector<DWORD> code;
    ShaderModel model;
    bool haveModel = false;
    bool failed = false;
    const bool validate = (flags & D3DXSHADER_SKIPVALIDATION) == 0;
    for (const SourceLine& line : source.Lines) {
        // File must be a valid index into FileNames; it is not checked here.
        const std::string_view name = source.FileNames[line.File];
        const std::string_view text = Trim(line.Text);
        ShaderModel read;
        if (ReadShaderModel(text, read)) {
            // A second version line is an error and does not replace the model, so the lines after
            // it are still checked against the first one.
            if (haveModel) {
                AppendShaderError(errors, name, line.Number, "the shader version is given twice");
                failed = true;
                continue;
            }
            model = read;
            haveModel = true;
            code.push_back(model.Token());
            continue;
        }
        // Without a model no statement can be judged, so this stops at once instead of repeating
        // the error for each line.
        if (!haveModel) {
            AppendShaderError(errors, name, line.Number,
                              LooksLikeShaderModel(text)
                                  ? "unknown shader version '" + std::string(text) + "'"
                                  : "the shader version must come first, found '" +
                                        std::string(text) + "'");
            return false;
        }
        // A new assembler per line carries nothing over from one statement to the next except the
        // tokens in code.
        StatementAssembler assembler(model, validate, code);
        std::string error;
        if (!assembler.Assemble(text, error)) {
            AppendShaderError(errors, name, line.Number, error);
            failed = true;
        }
    }
    if (!haveModel) {
        AppendShaderError(errors, source.FileNames.empty() ? "" : source.FileNames[0], 1,
                          "missing shader version");
        return false;
    }
    if (failed) {
        return false;
    }
    // The end token has the same value for pixel and vertex shaders, so the vertex macro serves
    // both.
    code.push_back(D3DVS_END());
    tokens = std::move(code);
    return true;
}

} // namespace d3dx9
