/*
 * Encodes one parsed operand as a Direct3D 9 parameter token, plus a second token where the model
 * needs one for relative addressing. Destination and Source are the two ways in: both resolve the
 * register, work out the mask or the swizzle and modifier, and let Address add its part. They
 * append to the caller's vector only after all steps have succeeded. With validation off, the
 * register range, the read and write rights and most source modifiers are no longer held to the
 * model, but whatever cannot be encoded still fails.
 */
#include "platform/d3dx9/detail/D3DX9AssemblerEncoder.h"

#include <string_view>
#include <utility>

#include "platform/d3d9/D3D9ShaderTokens.h"

namespace d3dx9 {
namespace {

// Returns false so that callers can set the message and leave in one statement.
bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

} // namespace

// The five-bit register type is split: its low three bits go to bits 28 to 30, the upper two to
// bits 11 and 12. For s1 the type is 10, which gives 0x20000000 and 0x800, and the whole token is
// 0xA0000801. Bit 31 is set in each parameter token.
DWORD RegisterToken(DWORD type, DWORD number) {
    return 0x80000000u | (type << D3DSP_REGTYPE_SHIFT & D3DSP_REGTYPE_MASK) |
           (type << D3DSP_REGTYPE_SHIFT2 & D3DSP_REGTYPE_MASK2) | (number & D3DSP_REGNUM_MASK);
}

OperandEncoder::OperandEncoder(const ShaderModel& model, bool validate)
    : m_model(model), m_validate(validate) {}

// Finds the register kind by name, then settles type and number. On failure reg may be partly
// filled and must not be used. A kind with count 0 in this model is refused even with validation
// off.
bool OperandEncoder::Resolve(const OperandSyntax& operand, ResolvedRegister& reg,
                             std::string& error) const {
    reg.Kind = FindRegisterKind(operand.Name);
    if (reg.Kind == nullptr) {
        return Fail(error, "unknown register '" + operand.Text + "'");
    }
    const DWORD count = RegisterCount(*reg.Kind, m_model);
    if (count == 0) {
        return Fail(error, "register '" + operand.Text + "' is not available in " + m_model.Name());
    }
    reg.Type = reg.Kind->Type;
    // A register with a single instance takes its number from the table, so writing one after the
    // name makes it an unknown register.
    if (!reg.Kind->Numbered) {
        if (operand.HasNumber) {
            return Fail(error, "unknown register '" + operand.Text + "'");
        }
        reg.Number = reg.Kind->Number;
        return true;
    }
    // With relative addressing the number is only an offset and may be left out, as in "c[a0.x]".
    if (!operand.HasNumber && !operand.Relative) {
        return Fail(error, "register '" + operand.Text + "' needs a number");
    }
    const bool constant = reg.Type == D3DSPR_CONST;
    // Validation uses the model's own count. Without it the limit is a fixed maximum, so that a
    // number too large for the token is still refused.
    const DWORD limit = m_validate ? count : (constant ? kMostConstantRegisters : kMostRegisters);
    if (operand.Number >= limit) {
        return Fail(error, "register '" + operand.Text + "' is out of range in " + m_model.Name() +
                               " (" + reg.Kind->Name + "0 to " + reg.Kind->Name +
                               std::to_string(limit - 1) + ")");
    }
    reg.Number = operand.Number;
    if (constant && reg.Number >= 2048) {
        // The constants beyond 2047 have register types of their own.
        const DWORD types[] = {D3DSPR_CONST, D3DSPR_CONST2, D3DSPR_CONST3, D3DSPR_CONST4};
        // c2050 becomes register 2 of D3DSPR_CONST2. The table has four entries, so both limits
        // above have to stay at or below 8192 for constants.
        reg.Type = types[reg.Number / 2048];
        reg.Number %= 2048;
    }
    return true;
}

// Does nothing for a plain operand. Otherwise it sets the relative bit in bits and, from 2.0 on,
// puts the address register's token in extra, which the caller must append right after the
// operand's own token. These checks do not depend on validation.
bool OperandEncoder::Address(const OperandSyntax& operand, const ResolvedRegister& reg,
                             bool destination, DWORD& bits, std::vector<DWORD>& extra,
                             std::string& error) const {
    if (!operand.Relative) {
        return true;
    }
    const std::string_view name = reg.Kind->Name;
    const bool loop = operand.AddressName == "al" && operand.AddressComponent < 0;
    const bool address = operand.AddressName == "a" && operand.AddressNumber == 0;
    bool allowed = false;
    if (!m_model.Pixel) {
        // Vertex shaders may index constants with either address register, but inputs and outputs
        // only in 3.0 and only with aL. Pixel shaders may index just their 3.0 inputs, again with
        // aL.
        allowed = destination ? (m_model.Major == 3 && name == "o" && loop)
                              : (name == "c" || (m_model.Major == 3 && name == "v" && loop));
    } else {
        allowed = m_model.Major == 3 && name == "v" && loop && !destination;
    }
    if (!allowed) {
        return Fail(error, "relative addressing is not allowed on '" + operand.Text + "' in " +
                               m_model.Name());
    }
    // The test above lets any address name through for c, so a name that is neither aL nor a0 is
    // caught here.
    if (!loop && !address) {
        return Fail(error, "invalid address register in '" + operand.Text + "'");
    }
    if (loop && RegisterCount(*FindRegisterKind("al"), m_model) == 0) {
        return Fail(error, "register 'aL' is not available in " + m_model.Name());
    }
    const DWORD component =
        operand.AddressComponent < 0 ? 0 : static_cast<DWORD>(operand.AddressComponent);
    // The 1.x format has no token for the address register; the relative bit alone stands for
    // a0.x. Another component could not be expressed, so it is refused. A missing component counts
    // as x.
    if (m_model.Major == 1) {
        if (!address || component != 0) {
            return Fail(error, "relative addressing in " + m_model.Name() + " takes only a0.x");
        }
    } else if (loop) {
        extra.push_back(RegisterToken(D3DSPR_LOOP, 0) | D3DSP_NOSWIZZLE);
    } else {
        // The address register's component, replicated over the whole swizzle.
        extra.push_back(RegisterToken(D3DSPR_ADDR, 0) | (component * 0x55u) << D3DSP_SWIZZLE_SHIFT);
    }
    bits |= D3DSHADER_ADDRMODE_RELATIVE;
    return true;
}

bool OperandEncoder::WriteMask(const OperandSyntax& operand, DWORD& mask,
                               std::string& error) const {
    if (operand.Swizzle.empty()) {
        mask = D3DSP_WRITEMASK_ALL;
        return true;
    }
    mask = 0;
    int last = -1;
    for (char letter : operand.Swizzle) {
        const int component = ComponentOf(letter);
        // Components must rise strictly, starting from -1. ".xz" gives bits 0 and 2 of the mask,
        // while ".zx" and ".xx" fail; an unknown letter is negative and fails at any place.
        if (component <= last || operand.Swizzle.size() > 4) {
            return Fail(error, "invalid write mask '." + operand.Swizzle + "'");
        }
        last = component;
        mask |= D3DSP_WRITEMASK_0 << component;
    }
    return true;
}

bool OperandEncoder::Swizzle(const OperandSyntax& operand, DWORD& swizzle,
                             std::string& error) const {
    if (operand.Swizzle.empty()) {
        swizzle = D3DSP_NOSWIZZLE;
        return true;
    }
    if (operand.Swizzle.size() > 4) {
        return Fail(error, "invalid swizzle '." + operand.Swizzle + "'");
    }
    DWORD bits = 0;
    int component = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i < operand.Swizzle.size()) {
            component = ComponentOf(operand.Swizzle[i]);
            if (component < 0) {
                return Fail(error, "invalid swizzle '." + operand.Swizzle + "'");
            }
        }
        // When the letters run out the last component is repeated, so ".xy" means x, y, y, y and
        // gives 0x54, and ".w" gives 0xFF.
        bits |= static_cast<DWORD>(component) << (2 * i);
    }
    swizzle = bits << D3DSP_SWIZZLE_SHIFT;
    return true;
}

// Source modifiers are refused first because a destination token has no room for them: the same
// bits hold the result modifiers passed in here.
bool OperandEncoder::Destination(const OperandSyntax& operand, DWORD modifiers,
                                 OperandAccess access, std::vector<DWORD>& params,
                                 std::string& error) const {
    if (operand.Negate || operand.Not || operand.Complement || !operand.Modifier.empty()) {
        return Fail(error,
                    "source modifiers are not allowed on the destination '" + operand.Text + "'");
    }
    ResolvedRegister reg;
    DWORD mask = 0;
    if (!Resolve(operand, reg, error) || !WriteMask(operand, mask, error)) {
        return false;
    }
    const bool write = access == OperandAccess::Write;
    // A kill operand is read, not written, so it is tested for reading although it is encoded as a
    // destination.
    if (m_validate && !(write ? reg.Kind->Writable : reg.Kind->Readable)) {
        return Fail(error, "register '" + operand.Text +
                               (write ? "' cannot be written" : "' cannot be read"));
    }
    DWORD bits = RegisterToken(reg.Type, reg.Number) | mask | modifiers;
    std::vector<DWORD> extra;
    if (!Address(operand, reg, true, bits, extra, error)) {
        return false;
    }
    params.push_back(bits);
    params.insert(params.end(), extra.begin(), extra.end());
    return true;
}

// The format has one modifier field, so a negated modifier is a value of its own and not an added
// bit: "-r0_bx2" becomes D3DSPSM_SIGNNEG. The name and the minus sign are settled first, then
// complement and not may replace the result.
bool OperandEncoder::SourceModifier(const OperandSyntax& operand, const ResolvedRegister& reg,
                                    DWORD& modifier, std::string& error) const {
    const std::string& name = operand.Modifier;
    const bool ps1 = m_model.Pixel && m_model.Major == 1;
    bool allowed = true;
    if (name.empty()) {
        modifier = operand.Negate ? D3DSPSM_NEG : D3DSPSM_NONE;
    } else if (name == "bias") {
        modifier = operand.Negate ? D3DSPSM_BIASNEG : D3DSPSM_BIAS;
        allowed = ps1;
    } else if (name == "bx2") {
        modifier = operand.Negate ? D3DSPSM_SIGNNEG : D3DSPSM_SIGN;
        allowed = ps1;
    } else if (name == "x2") {
        modifier = operand.Negate ? D3DSPSM_X2NEG : D3DSPSM_X2;
        allowed = ps1;
    } else if (name == "abs") {
        modifier = operand.Negate ? D3DSPSM_ABSNEG : D3DSPSM_ABS;
        allowed = m_model.Major >= 3;
    } else if (name == "dz" || name == "db" || name == "dw" || name == "da") {
        // The four names share two values: _db is encoded as _dz and _da as _dw.
        modifier = name == "dz" || name == "db" ? D3DSPSM_DZ : D3DSPSM_DW;
        allowed = m_model.Pixel && m_model.Version() == 0x0104 && !operand.Negate;
    } else {
        return Fail(error, "unknown source modifier '_" + name + "' in '" + operand.Text + "'");
    }
    if (operand.Complement) {
        // Complement takes over the whole field, so it cannot be joined with a minus sign or a
        // named modifier.
        allowed = allowed && name.empty() && !operand.Negate && ps1;
        modifier = D3DSPSM_COMP;
    }
    if (operand.Not) {
        const std::string_view kind = reg.Kind->Name;
        // Not applies to boolean and predicate registers only, and its rule replaces the one
        // worked out above.
        allowed = name.empty() && m_model.Major >= 2 && (kind == "b" || kind == "p");
        modifier = D3DSPSM_NOT;
    }
    // With validation off a named modifier outside its model is still encoded, but a misplaced not
    // or complement remains an error.
    if (!allowed && (m_validate || operand.Not || operand.Complement)) {
        return Fail(error, "source modifier in '" + operand.Text + "' is not allowed in " +
                               m_model.Name());
    }
    return true;
}

// Also encodes the predicate of an instruction. An empty swizzle becomes the identity .xyzw and
// not zero, which would mean .xxxx.
bool OperandEncoder::Source(const OperandSyntax& operand, std::vector<DWORD>& params,
                            std::string& error) const {
    ResolvedRegister reg;
    DWORD modifier = 0;
    DWORD swizzle = 0;
    if (!Resolve(operand, reg, error) || !SourceModifier(operand, reg, modifier, error) ||
        !Swizzle(operand, swizzle, error)) {
        return false;
    }
    if (m_validate && !reg.Kind->Readable) {
        return Fail(error, "register '" + operand.Text + "' cannot be read");
    }
    DWORD bits = RegisterToken(reg.Type, reg.Number) | swizzle | modifier;
    std::vector<DWORD> extra;
    if (!Address(operand, reg, false, bits, extra, error)) {
        return false;
    }
    // The operand's token goes first and the address register's token directly behind it; a reader
    // of the stream expects that second token because of the relative bit.
    params.push_back(bits);
    params.insert(params.end(), extra.begin(), extra.end());
    return true;
}

} // namespace d3dx9
