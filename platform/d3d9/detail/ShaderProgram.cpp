/*
 * Decodes a shader token stream into a list of instructions and refuses code that breaks the rules
 * of its version. ReadShaderProgram makes a Reader, which checks the version token, then takes one
 * instruction at a time: the opcode table gives its shape, the operand tokens are decoded in
 * stream order, and their registers and modifiers are checked against the kind and version.
 * Declarations are remembered as they pass, so they must come before the reads that need them.
 * Once the end token is found, the flow-control check looks at the whole list.
 */
#include "platform/d3d9/detail/ShaderProgram.h"

#include <algorithm>

#include "platform/d3d9/D3D9Caps.h"
#include "platform/d3d9/D3D9ShaderTokens.h"

namespace d3d9 {
namespace {

// Versions as major << 8 | minor; 2_x is minor 1.
constexpr DWORD k10 = 0x0100;
constexpr DWORD k12 = 0x0102;
constexpr DWORD k13 = 0x0103;
constexpr DWORD k14 = 0x0104;
constexpr DWORD k20 = 0x0200;
constexpr DWORD k2x = 0x0201;
constexpr DWORD k30 = 0x0300;

// The longest nesting of if, loop and rep the reader follows.
constexpr std::size_t kDeepestNesting = 64;

// What an instruction's operands are, by the kind of register each takes.
enum class Form {
    Arithmetic, // a float destination and float sources
    Flow,       // operands checked by the flow-control rules
    Declare,
    Define,
    DefineInt,
    DefineBool,
    Kill,
    Sample, // texld/texldl/texldd of 2.0 on: source 1 is a sampler
};

// A row applies to a kind from its From version to its To version, both included. Destination says
// whether a destination token comes first; Sources counts the source operands after it, without
// the destination or a predicate.
struct OpcodeEntry {
    DWORD Opcode;
    Form Shape;
    bool Destination;
    unsigned Sources;
    DWORD VertexFrom; // 0: the kind lacks it
    DWORD VertexTo;
    DWORD PixelFrom;
    DWORD PixelTo;
};

// Every instruction with the versions that have it; an opcode given twice differs by version.
const OpcodeEntry kOpcodes[] = {
    {D3DSIO_NOP, Form::Flow, false, 0, k10, k30, k10, k30},
    {D3DSIO_MOV, Form::Arithmetic, true, 1, k10, k30, k10, k30},
    {D3DSIO_ADD, Form::Arithmetic, true, 2, k10, k30, k10, k30},
    {D3DSIO_SUB, Form::Arithmetic, true, 2, k10, k30, k10, k30},
    {D3DSIO_MAD, Form::Arithmetic, true, 3, k10, k30, k10, k30},
    {D3DSIO_MUL, Form::Arithmetic, true, 2, k10, k30, k10, k30},
    {D3DSIO_RCP, Form::Arithmetic, true, 1, k10, k30, k20, k30},
    {D3DSIO_RSQ, Form::Arithmetic, true, 1, k10, k30, k20, k30},
    {D3DSIO_DP3, Form::Arithmetic, true, 2, k10, k30, k10, k30},
    {D3DSIO_DP4, Form::Arithmetic, true, 2, k10, k30, k12, k30},
    {D3DSIO_MIN, Form::Arithmetic, true, 2, k10, k30, k20, k30},
    {D3DSIO_MAX, Form::Arithmetic, true, 2, k10, k30, k20, k30},
    {D3DSIO_SLT, Form::Arithmetic, true, 2, k10, k30, 0, 0},
    {D3DSIO_SGE, Form::Arithmetic, true, 2, k10, k30, 0, 0},
    {D3DSIO_EXP, Form::Arithmetic, true, 1, k10, k30, k20, k30},
    {D3DSIO_LOG, Form::Arithmetic, true, 1, k10, k30, k20, k30},
    {D3DSIO_LIT, Form::Arithmetic, true, 1, k10, k30, 0, 0},
    {D3DSIO_DST, Form::Arithmetic, true, 2, k10, k30, 0, 0},
    {D3DSIO_LRP, Form::Arithmetic, true, 3, k20, k30, k10, k30},
    {D3DSIO_FRC, Form::Arithmetic, true, 1, k10, k30, k20, k30},
    {D3DSIO_M4x4, Form::Arithmetic, true, 2, k10, k30, k20, k30},
    {D3DSIO_M4x3, Form::Arithmetic, true, 2, k10, k30, k20, k30},
    {D3DSIO_M3x4, Form::Arithmetic, true, 2, k10, k30, k20, k30},
    {D3DSIO_M3x3, Form::Arithmetic, true, 2, k10, k30, k20, k30},
    {D3DSIO_M3x2, Form::Arithmetic, true, 2, k10, k30, k20, k30},
    {D3DSIO_CALL, Form::Flow, false, 1, k20, k30, k2x, k30},
    {D3DSIO_CALLNZ, Form::Flow, false, 2, k20, k30, k2x, k30},
    {D3DSIO_LOOP, Form::Flow, false, 2, k20, k30, k30, k30},
    {D3DSIO_RET, Form::Flow, false, 0, k20, k30, k2x, k30},
    {D3DSIO_ENDLOOP, Form::Flow, false, 0, k20, k30, k30, k30},
    {D3DSIO_LABEL, Form::Flow, false, 1, k20, k30, k2x, k30},
    {D3DSIO_DCL, Form::Declare, false, 0, k10, k30, k20, k30},
    {D3DSIO_POW, Form::Arithmetic, true, 2, k20, k30, k20, k30},
    {D3DSIO_CRS, Form::Arithmetic, true, 2, k20, k30, k20, k30},
    {D3DSIO_SGN, Form::Arithmetic, true, 3, k20, k30, 0, 0},
    {D3DSIO_ABS, Form::Arithmetic, true, 1, k20, k30, k20, k30},
    {D3DSIO_NRM, Form::Arithmetic, true, 1, k20, k30, k20, k30},
    {D3DSIO_SINCOS, Form::Arithmetic, true, 3, k20, k2x, k20, k2x},
    {D3DSIO_SINCOS, Form::Arithmetic, true, 1, k30, k30, k30, k30},
    {D3DSIO_REP, Form::Flow, false, 1, k20, k30, k2x, k30},
    {D3DSIO_ENDREP, Form::Flow, false, 0, k20, k30, k2x, k30},
    {D3DSIO_IF, Form::Flow, false, 1, k20, k30, k2x, k30},
    {D3DSIO_IFC, Form::Flow, false, 2, k2x, k30, k2x, k30},
    {D3DSIO_ELSE, Form::Flow, false, 0, k20, k30, k2x, k30},
    {D3DSIO_ENDIF, Form::Flow, false, 0, k20, k30, k2x, k30},
    {D3DSIO_BREAK, Form::Flow, false, 0, k2x, k30, k2x, k30},
    {D3DSIO_BREAKC, Form::Flow, false, 2, k2x, k30, k2x, k30},
    {D3DSIO_MOVA, Form::Arithmetic, true, 1, k20, k30, 0, 0},
    {D3DSIO_DEFB, Form::DefineBool, false, 0, k20, k30, k2x, k30},
    {D3DSIO_DEFI, Form::DefineInt, false, 0, k20, k30, k2x, k30},
    {D3DSIO_TEXCOORD, Form::Arithmetic, true, 0, 0, 0, k10, k13},
    {D3DSIO_TEXCOORD, Form::Arithmetic, true, 1, 0, 0, k14, k14},
    {D3DSIO_TEXKILL, Form::Kill, true, 0, 0, 0, k10, k30},
    {D3DSIO_TEX, Form::Arithmetic, true, 0, 0, 0, k10, k13},
    {D3DSIO_TEX, Form::Arithmetic, true, 1, 0, 0, k14, k14},
    {D3DSIO_TEX, Form::Sample, true, 2, 0, 0, k20, k30},
    {D3DSIO_TEXBEM, Form::Arithmetic, true, 1, 0, 0, k10, k13},
    {D3DSIO_TEXBEML, Form::Arithmetic, true, 1, 0, 0, k10, k13},
    {D3DSIO_TEXREG2AR, Form::Arithmetic, true, 1, 0, 0, k10, k13},
    {D3DSIO_TEXREG2GB, Form::Arithmetic, true, 1, 0, 0, k10, k13},
    {D3DSIO_TEXM3x2PAD, Form::Arithmetic, true, 1, 0, 0, k10, k13},
    {D3DSIO_TEXM3x2TEX, Form::Arithmetic, true, 1, 0, 0, k10, k13},
    {D3DSIO_TEXM3x3PAD, Form::Arithmetic, true, 1, 0, 0, k10, k13},
    {D3DSIO_TEXM3x3TEX, Form::Arithmetic, true, 1, 0, 0, k10, k13},
    {D3DSIO_TEXM3x3SPEC, Form::Arithmetic, true, 2, 0, 0, k10, k13},
    {D3DSIO_TEXM3x3VSPEC, Form::Arithmetic, true, 1, 0, 0, k10, k13},
    {D3DSIO_EXPP, Form::Arithmetic, true, 1, k10, k30, 0, 0},
    {D3DSIO_LOGP, Form::Arithmetic, true, 1, k10, k30, 0, 0},
    {D3DSIO_CND, Form::Arithmetic, true, 3, 0, 0, k10, k14},
    {D3DSIO_DEF, Form::Define, false, 0, k10, k30, k10, k30},
    {D3DSIO_TEXREG2RGB, Form::Arithmetic, true, 1, 0, 0, k12, k13},
    {D3DSIO_TEXDP3TEX, Form::Arithmetic, true, 1, 0, 0, k12, k13},
    {D3DSIO_TEXM3x2DEPTH, Form::Arithmetic, true, 1, 0, 0, k13, k13},
    {D3DSIO_TEXDP3, Form::Arithmetic, true, 1, 0, 0, k12, k13},
    {D3DSIO_TEXM3x3, Form::Arithmetic, true, 1, 0, 0, k12, k13},
    {D3DSIO_TEXDEPTH, Form::Arithmetic, true, 0, 0, 0, k14, k14},
    {D3DSIO_CMP, Form::Arithmetic, true, 3, 0, 0, k12, k30},
    {D3DSIO_BEM, Form::Arithmetic, true, 2, 0, 0, k14, k14},
    {D3DSIO_DP2ADD, Form::Arithmetic, true, 3, 0, 0, k20, k30},
    {D3DSIO_DSX, Form::Arithmetic, true, 1, 0, 0, k2x, k30},
    {D3DSIO_DSY, Form::Arithmetic, true, 1, 0, 0, k2x, k30},
    {D3DSIO_TEXLDD, Form::Sample, true, 4, 0, 0, k2x, k30},
    {D3DSIO_SETP, Form::Flow, true, 2, k2x, k30, k2x, k30},
    {D3DSIO_TEXLDL, Form::Sample, true, 2, k30, k30, k30, k30},
    {D3DSIO_BREAKP, Form::Flow, false, 1, k2x, k30, k2x, k30},
    {D3DSIO_PHASE, Form::Flow, false, 0, 0, 0, k14, k14},
};

// The ps 1.x instructions that sample or read the coordinates of their destination's stage.
bool IsStageInstruction(DWORD opcode) {
    // D3DSIO_TEX is also the opcode of texld from 2.0 on, so the answer holds for ps 1.x only and
    // the caller tests the version too.
    switch (opcode) {
    case D3DSIO_TEX:
    case D3DSIO_TEXCOORD:
    case D3DSIO_TEXBEM:
    case D3DSIO_TEXBEML:
    case D3DSIO_TEXREG2AR:
    case D3DSIO_TEXREG2GB:
    case D3DSIO_TEXREG2RGB:
    case D3DSIO_TEXM3x2PAD:
    case D3DSIO_TEXM3x2TEX:
    case D3DSIO_TEXM3x2DEPTH:
    case D3DSIO_TEXM3x3PAD:
    case D3DSIO_TEXM3x3TEX:
    case D3DSIO_TEXM3x3:
    case D3DSIO_TEXM3x3SPEC:
    case D3DSIO_TEXM3x3VSPEC:
    case D3DSIO_TEXDP3TEX:
    case D3DSIO_TEXDP3:
    case D3DSIO_TEXDEPTH:
        return true;
    default:
        return false;
    }
}

// Ignores kind and version, so that Instruction can tell an opcode the table does not have from
// one this version lacks.
bool IsKnownOpcode(DWORD opcode) {
    for (const OpcodeEntry& entry : kOpcodes) {
        if (entry.Opcode == opcode) {
            return true;
        }
    }
    return false;
}

// Returns the first row whose range holds the version, or null when none does. The major << 8 |
// minor form makes versions compare in order, 1.4 (0x0104) below 2.0 (0x0200). sincos at 2.0 finds
// the row with three sources, at 3.0 the one with a single source.
const OpcodeEntry* FindOpcode(ShaderKind kind, DWORD version, DWORD opcode) {
    for (const OpcodeEntry& entry : kOpcodes) {
        const DWORD from = kind == ShaderKind::Vertex ? entry.VertexFrom : entry.PixelFrom;
        const DWORD to = kind == ShaderKind::Vertex ? entry.VertexTo : entry.PixelTo;
        if (entry.Opcode == opcode && from != 0 && from <= version && version <= to) {
            return &entry;
        }
    }
    return nullptr;
}

// How many registers of a type a vertex shader of version v may name; 0 means the version has
// none, and then every number is out of range. D3DSPR_ADDR has the same value as D3DSPR_TEXTURE,
// so a pixel shader needs a table of its own.
DWORD VertexRegisters(DWORD v, DWORD type) {
    switch (type) {
    case D3DSPR_TEMP:
        return v >= k2x ? 32 : 12;
    case D3DSPR_INPUT:
        return 16;
    // Four banks of 2048, which RegisterOf folds into one range, so the highest is c8191.
    case D3DSPR_CONST:
        return 8192; // software vertex processing reaches every constant the tokens can name
    case D3DSPR_ADDR:
        return 1;
    case D3DSPR_RASTOUT:
        return v >= k30 ? 0 : 3;
    case D3DSPR_ATTROUT:
        return v >= k30 ? 0 : 2;
    case D3DSPR_OUTPUT:
        // Before 3.0 this type number names the 8 texture coordinate outputs; from 3.0 on it names
        // the 12 o registers.
        return v >= k30 ? 12 : 8;
    case D3DSPR_CONSTINT:
    case D3DSPR_CONSTBOOL:
        return v >= k20 ? 16 : 0;
    case D3DSPR_LOOP:
        return v >= k20 ? 1 : 0;
    case D3DSPR_PREDICATE:
        return v >= k2x ? 1 : 0;
    case D3DSPR_SAMPLER:
        return v >= k30 ? 4 : 0;
    case D3DSPR_LABEL:
        return v >= k30 ? 2048 : (v >= k20 ? 16 : 0);
    default:
        return 0;
    }
}

DWORD PixelRegisters(DWORD v, DWORD type) {
    switch (type) {
    case D3DSPR_TEMP:
        return v >= k2x ? 32 : (v >= k20 ? 12 : (v == k14 ? 6 : 2));
    case D3DSPR_INPUT:
        return v >= k30 ? 10 : 2;
    case D3DSPR_TEXTURE:
        return v >= k30 ? 0 : (v >= k20 ? 8 : (v == k14 ? 6 : 4));
    case D3DSPR_CONST:
        return v >= k30 ? 224 : (v >= k20 ? 32 : 8);
    case D3DSPR_SAMPLER:
        return v >= k20 ? 16 : 0;
    case D3DSPR_CONSTINT:
    case D3DSPR_CONSTBOOL:
        return v >= k2x ? 16 : 0;
    case D3DSPR_LABEL:
        return v >= k30 ? 2048 : (v >= k2x ? 16 : 0);
    case D3DSPR_PREDICATE:
        return v >= k2x ? 1 : 0;
    case D3DSPR_LOOP:
        return v >= k30 ? 1 : 0;
    case D3DSPR_MISCTYPE:
        return v >= k30 ? 2 : 0;
    case D3DSPR_COLOROUT:
        // In 1.x the colour result is left in r0, so there is no output register to name.
        return v >= k20 ? 4 : 0;
    case D3DSPR_DEPTHOUT:
        return v >= k20 ? 1 : 0;
    default:
        return 0;
    }
}

// The register of a parameter token, the further constant types folded into D3DSPR_CONST.
ShaderRegister RegisterOf(DWORD token) {
    ShaderRegister reg;
    // The type is split over two bit fields: the first holds its low three bits, the second its
    // high two. A sampler, type 10, comes as 2 from the first and 8 from the second.
    reg.Type = (token & D3DSP_REGTYPE_MASK) >> D3DSP_REGTYPE_SHIFT |
               (token & D3DSP_REGTYPE_MASK2) >> D3DSP_REGTYPE_SHIFT2;
    reg.Number = token & D3DSP_REGNUM_MASK;
    switch (reg.Type) {
    // The number field has 11 bits and reaches 2047, so higher constants come as further types:
    // number 2 of D3DSPR_CONST2 becomes c2050.
    case D3DSPR_CONST2:
        reg.Type = D3DSPR_CONST;
        reg.Number += 2048;
        break;
    case D3DSPR_CONST3:
        reg.Type = D3DSPR_CONST;
        reg.Number += 4096;
        break;
    case D3DSPR_CONST4:
        reg.Type = D3DSPR_CONST;
        reg.Number += 6144;
        break;
    default:
        break;
    }
    return reg;
}

// The registers an arithmetic source may read: those that hold floats.
bool IsFloatSource(ShaderKind kind, DWORD type) {
    switch (type) {
    case D3DSPR_TEMP:
    case D3DSPR_INPUT:
    case D3DSPR_CONST:
        return true;
    case D3DSPR_TEXTURE: // a0 in a vertex shader
        return kind == ShaderKind::Pixel;
    case D3DSPR_MISCTYPE:
        return kind == ShaderKind::Pixel;
    default:
        return false;
    }
}

// The registers an arithmetic result may go to.
bool IsFloatDestination(ShaderKind kind, DWORD version, DWORD type) {
    if (kind == ShaderKind::Vertex) {
        return type == D3DSPR_TEMP || type == D3DSPR_RASTOUT || type == D3DSPR_ATTROUT ||
               type == D3DSPR_OUTPUT;
    }
    return type == D3DSPR_TEMP || type == D3DSPR_COLOROUT || type == D3DSPR_DEPTHOUT ||
           (type == D3DSPR_TEXTURE && version < k14);
}

// The components of each register declared so far.
struct Declared {
    // A bit for each component, x = 1 to w = 8, and 0 for a register not declared. The arrays are
    // as long as the largest count in the register tables (16 inputs, 12 outputs) and are indexed
    // without a test of their own, so InRange must have passed first and a larger count needs a
    // longer array.
    DWORD Inputs[16] = {};
    DWORD Textures[8] = {};
    DWORD Outputs[12] = {};
    DWORD Samplers[16] = {};
    DWORD Misc[2] = {};
};

// Reads one program. m_version is set first, as the later checks use it; m_next and m_end frame
// the operands of the current instruction; m_declared grows through the whole read and is not
// cleared, so a second program needs a new Reader.
class Reader {
public:
    // The code is not copied, so it must stay in place until Read returns.
    Reader(ShaderKind kind, const DWORD* code, std::size_t tokens)
        : m_kind(kind), m_code(code), m_tokens(tokens) {}

    ShaderReadError Read(ShaderProgram& program) {
        // Cleared at once and filled only at the end, so after an error the caller has an empty
        // program, not half of one.
        program = ShaderProgram();
        if (m_code == nullptr || m_tokens == 0) {
            return ShaderReadError::NoCode;
        }
        if (!IsShaderVersion(m_kind, m_code[0])) {
            return ShaderReadError::BadVersion;
        }
        // The low half holds major and minor as the version constants do: 0xFFFE0101 gives 0x0101.
        m_version = m_code[0] & 0xFFFF;
        ShaderProgram read;
        read.Kind = m_kind;
        read.Version = m_code[0];
        read.Major = D3DSHADER_VERSION_MAJOR(m_code[0]);
        read.Minor = D3DSHADER_VERSION_MINOR(m_code[0]);
        std::size_t at = 1;
        bool ended = false;
        while (at < m_tokens) {
            const DWORD token = m_code[at];
            if (token == D3DVS_END()) {
                ended = true;
                break;
            }
            const std::size_t length = ShaderInstructionLength(m_code, at, m_tokens);
            // The operands must end before the end of the code. With 10 tokens and the instruction
            // at 7, lengths up to 2 fit and 3 is refused. The subtraction cannot wrap, since at is
            // below m_tokens.
            if (length >= m_tokens - at) {
                return ShaderReadError::Truncated;
            }
            if ((token & D3DSI_OPCODE_MASK) != D3DSIO_COMMENT) {
                ShaderInstruction instruction;
                const ShaderReadError error = Instruction(at, length, instruction);
                if (error != ShaderReadError::None) {
                    return error;
                }
                read.Instructions.push_back(instruction);
            }
            at += 1 + length;
        }
        if (!ended) {
            return ShaderReadError::Truncated;
        }
        // Waits for the whole list, as a call may name a label that comes later.
        const ShaderReadError flow = CheckFlow(read);
        if (flow != ShaderReadError::None) {
            return flow;
        }
        program = std::move(read);
        return ShaderReadError::None;
    }

private:
    DWORD Count(DWORD type) const { return ShaderRegisterCount(m_kind, m_version, type); }

    bool InRange(const ShaderRegister& reg) const { return reg.Number < Count(reg.Type); }

    // Takes the next operand token of the instruction; false when none is left.
    bool Next(DWORD& token) {
        // From 2.0 on the length comes from the instruction token, so the tokens it spans may
        // still lack bit 31; such a token is left in place and the instruction fails.
        if (m_next >= m_end || (m_code[m_next] & 0x80000000u) == 0) {
            return false;
        }
        token = m_code[m_next++];
        return true;
    }

    // Finds the register that indexes reg, and the component it uses, and refuses the registers
    // that cannot be indexed. From 2.0 on this takes the token after reg's own, so it must be
    // called right after that one is taken.
    ShaderReadError Address(bool destination, const ShaderRegister& reg, ShaderRegister& address,
                            DWORD& component) {
        const bool vertex = m_kind == ShaderKind::Vertex;
        // Only the o registers of vs 3.0 can be indexed as a destination. As a source, constants
        // can in every vertex version and in ps 3.0, and inputs in 3.0 of both kinds.
        const bool allowed = destination
                                 ? (vertex && m_version >= k30 && reg.Type == D3DSPR_OUTPUT)
                                 : (reg.Type == D3DSPR_CONST && (vertex || m_version >= k30)) ||
                                       (reg.Type == D3DSPR_INPUT && m_version >= k30);
        if (!allowed) {
            return ShaderReadError::BadRegister;
        }
        if (m_version < k20) {
            // 1.x names a0.x without a token of its own.
            address = {D3DSPR_ADDR, 0};
            component = 0;
            return ShaderReadError::None;
        }
        DWORD token = 0;
        if (!Next(token)) {
            return ShaderReadError::BadOperands;
        }
        address = RegisterOf(token);
        // An address is one value, so only the choice for x, the low two bits, is kept: a .w
        // swizzle (0xFF) gives 3.
        const DWORD swizzle = (token & D3DSP_SWIZZLE_MASK) >> D3DSP_SWIZZLE_SHIFT;
        component = swizzle & 3;
        const bool loop = address.Type == D3DSPR_LOOP && address.Number == 0;
        const bool a0 = vertex && address.Type == D3DSPR_ADDR && address.Number == 0;
        // a0 indexes only vertex constants; inputs and outputs take aL alone. A pixel shader has
        // no a0, so its index is aL too.
        if ((!loop && !a0) || (loop && Count(D3DSPR_LOOP) == 0) || (destination && !loop) ||
            (reg.Type == D3DSPR_INPUT && !loop)) {
            return ShaderReadError::BadRegister;
        }
        return ShaderReadError::None;
    }

    ShaderReadError Source(ShaderSource& source) {
        DWORD token = 0;
        if (!Next(token)) {
            return ShaderReadError::BadOperands;
        }
        source.Register = RegisterOf(token);
        source.Swizzle = (token & D3DSP_SWIZZLE_MASK) >> D3DSP_SWIZZLE_SHIFT;
        source.Modifier = (token & D3DSP_SRCMOD_MASK) >> D3DSP_SRCMOD_SHIFT;
        // Tests the number in the token alone: what a relative index adds is known only when the
        // shader runs.
        if (!InRange(source.Register)) {
            return ShaderReadError::BadRegister;
        }
        if ((token & D3DSHADER_ADDRESSMODE_MASK) != 0) {
            source.Relative = true;
            const ShaderReadError error =
                Address(false, source.Register, source.Address, source.AddressComponent);
            if (error != ShaderReadError::None) {
                return error;
            }
        }
        return CheckSourceModifier(source);
    }

    // A modifier is judged by the version and by whether the register is a flag, that is a bool
    // constant or the predicate: a flag can be inverted but not negated, and the other registers
    // the reverse.
    ShaderReadError CheckSourceModifier(const ShaderSource& source) const {
        const bool ps1 = m_kind == ShaderKind::Pixel && m_version < k20;
        const bool flag =
            source.Register.Type == D3DSPR_CONSTBOOL || source.Register.Type == D3DSPR_PREDICATE;
        bool allowed = false;
        // The field was shifted down when it was read; the D3DSPSM values are in token position,
        // so it is shifted back to compare.
        switch (source.Modifier << D3DSP_SRCMOD_SHIFT) {
        case D3DSPSM_NONE:
            allowed = true;
            break;
        case D3DSPSM_NEG:
            allowed = !flag;
            break;
        case D3DSPSM_BIAS:
        case D3DSPSM_BIASNEG:
        case D3DSPSM_SIGN:
        case D3DSPSM_SIGNNEG:
        case D3DSPSM_COMP:
        case D3DSPSM_X2:
        case D3DSPSM_X2NEG:
            allowed = ps1;
            break;
        case D3DSPSM_DZ:
        case D3DSPSM_DW:
            allowed = m_kind == ShaderKind::Pixel && m_version == k14;
            break;
        case D3DSPSM_ABS:
        case D3DSPSM_ABSNEG:
            allowed = m_version >= k30;
            break;
        case D3DSPSM_NOT:
            allowed = flag && m_version >= k20;
            break;
        default:
            allowed = false;
            break;
        }
        return allowed ? ShaderReadError::None : ShaderReadError::BadModifier;
    }

    // Takes the destination token, and the address token behind it when it is relative, then
    // checks the modifiers, the shift and the mask. Declaration uses it too, so these rules hold
    // for dcl as well.
    ShaderReadError Destination(ShaderDestination& destination) {
        DWORD token = 0;
        if (!Next(token)) {
            return ShaderReadError::BadOperands;
        }
        destination.Register = RegisterOf(token);
        // Bits 16 to 19 come down to 0 to 3, so x is 1 and w is 8: .xz gives 5. The modifiers keep
        // their place in the token.
        destination.Mask = (token & D3DSP_WRITEMASK_ALL) >> 16;
        destination.Modifiers = token & D3DSP_DSTMOD_MASK;
        destination.Shift = (token & D3DSP_DSTSHIFT_MASK) >> D3DSP_DSTSHIFT_SHIFT;
        if (!InRange(destination.Register)) {
            return ShaderReadError::BadRegister;
        }
        if ((token & D3DSHADER_ADDRESSMODE_MASK) != 0) {
            destination.Relative = true;
            DWORD component = 0;
            const ShaderReadError error =
                Address(true, destination.Register, destination.Address, component);
            if (error != ShaderReadError::None) {
                return error;
            }
        }
        const bool pixel = m_kind == ShaderKind::Pixel;
        const DWORD modifiers = destination.Modifiers;
        if ((modifiers & D3DSPDM_SATURATE) != 0 && !pixel && m_version < k30) {
            return ShaderReadError::BadModifier;
        }
        if ((modifiers & (D3DSPDM_PARTIALPRECISION | D3DSPDM_MSAMPCENTROID)) != 0 &&
            (!pixel || m_version < k20)) {
            return ShaderReadError::BadModifier;
        }
        // The fourth bit of the modifier field, above the three named modifiers, has no modifier
        // of its own and must be clear.
        if ((modifiers & 0x00800000u) != 0) {
            return ShaderReadError::BadModifier;
        }
        const DWORD shift = destination.Shift;
        // The shift is a signed 4-bit number: 1 to 3 multiply by 2 to 8, and 13 to 15 stand for -3
        // to -1 and divide by 8 to 2. 4 to 12 are refused, and so is any shift outside ps 1.x.
        if (shift != 0 && (!pixel || m_version >= k20 || (shift > 3 && shift < 13))) {
            return ShaderReadError::BadModifier;
        }
        // An empty mask would write nothing, and in a declaration Declare would accept it over and
        // over without marking a component.
        if (destination.Mask == 0) {
            return ShaderReadError::BadOperands;
        }
        return ShaderReadError::None;
    }

    // Decodes the instruction token at at and hands its operands to the method for its shape.
    // length is the count of tokens after it, which Read has already found to fit.
    ShaderReadError Instruction(std::size_t at, std::size_t length, ShaderInstruction& out) {
        const DWORD token = m_code[at];
        out.Opcode = token & D3DSI_OPCODE_MASK;
        // Eight bits whose meaning depends on the opcode; ifc, breakc and setp keep their
        // comparison here.
        out.Specific = (token & D3DSI_SPECIFIC_MASK) >> 16;
        out.Coissue = (token & D3DSI_COISSUE) != 0;
        out.Predicated = (token & D3DSHADER_INSTRUCTION_PREDICATED) != 0;
        if ((token & 0x80000000u) != 0 || (token & 0x20000000u) != 0) {
            return ShaderReadError::BadOperands; // an operand token, or a reserved bit
        }
        if (!IsKnownOpcode(out.Opcode)) {
            return ShaderReadError::UnknownOpcode;
        }
        const OpcodeEntry* entry = FindOpcode(m_kind, m_version, out.Opcode);
        if (entry == nullptr) {
            return ShaderReadError::NotInVersion;
        }
        // A 1.x token may leave its length field at 0; a length that is given must match the one
        // worked out from the tokens.
        if (m_version < k20 && (token & D3DSI_INSTLENGTH_MASK) != 0 &&
            ((token & D3DSI_INSTLENGTH_MASK) >> D3DSI_INSTLENGTH_SHIFT) != length) {
            return ShaderReadError::BadOperands;
        }
        if ((out.Coissue && (m_kind != ShaderKind::Pixel || m_version >= k20)) ||
            (out.Predicated && m_version < k2x)) {
            return ShaderReadError::BadModifier;
        }
        // Next stops at m_end, so an instruction cannot take the tokens of the one after it.
        m_next = at + 1;
        m_end = at + 1 + length;
        ShaderReadError error = ShaderReadError::None;
        switch (entry->Shape) {
        case Form::Declare:
            error = Declaration(out);
            break;
        case Form::Define:
        case Form::DefineInt:
        case Form::DefineBool:
            error = Definition(*entry, out);
            break;
        default:
            error = Operands(*entry, out);
            break;
        }
        // Every token must have been used. A mov with three operand tokens takes two and is
        // refused for the third.
        if (error == ShaderReadError::None && m_next != m_end) {
            error = ShaderReadError::BadOperands;
        }
        return error;
    }

    // The order of the calls is the order of the tokens: destination, predicate, sources. The
    // kinds are checked at the end, when all operands are known, since what one may be can depend
    // on another.
    ShaderReadError Operands(const OpcodeEntry& entry, ShaderInstruction& out) {
        if (entry.Destination) {
            out.HasDestination = true;
            const ShaderReadError error = Destination(out.Destination);
            if (error != ShaderReadError::None) {
                return error;
            }
        }
        if (out.Predicated) {
            ShaderReadError error = Source(out.Predicate);
            if (error == ShaderReadError::None && out.Predicate.Register.Type != D3DSPR_PREDICATE) {
                error = ShaderReadError::BadRegister;
            }
            if (error != ShaderReadError::None) {
                return error;
            }
        }
        out.SourceCount = entry.Sources;
        for (unsigned i = 0; i < entry.Sources; ++i) {
            const ShaderReadError error = Source(out.Sources[i]);
            if (error != ShaderReadError::None) {
                return error;
            }
        }
        return CheckOperandKinds(entry, out);
    }

    // Covers the sources from from up to but not including to; a range that starts at SourceCount
    // is empty and passes.
    bool FloatSources(const ShaderInstruction& in, unsigned from, unsigned to) const {
        for (unsigned i = from; i < to && i < in.SourceCount; ++i) {
            if (!IsFloatSource(m_kind, in.Sources[i].Register.Type) ||
                !Declaredness(in.Sources[i])) {
                return false;
            }
        }
        return true;
    }

    // Inputs (and ps 2.x texture coordinates, samplers) must be declared before they are read.
    bool Declaredness(const ShaderSource& source) const {
        const ShaderRegister& reg = source.Register;
        const bool pixel = m_kind == ShaderKind::Pixel;
        // The colour inputs of ps 1.x need no declaration. A relative input is let through, since
        // which register it reaches is known only when the shader runs.
        if (reg.Type == D3DSPR_INPUT && (!pixel || m_version >= k20) && !source.Relative) {
            return m_declared.Inputs[reg.Number] != 0;
        }
        if (reg.Type == D3DSPR_TEXTURE && pixel && m_version >= k20) {
            return m_declared.Textures[reg.Number] != 0;
        }
        if (reg.Type == D3DSPR_SAMPLER) {
            return m_declared.Samplers[reg.Number] != 0;
        }
        if (reg.Type == D3DSPR_MISCTYPE) {
            return true;
        }
        return true;
    }

    bool FloatDestination(const ShaderDestination& destination) const {
        const ShaderRegister& reg = destination.Register;
        if (!IsFloatDestination(m_kind, m_version, reg.Type)) {
            return false;
        }
        // From 3.0 on an output has no fixed role, so it needs a declaration to say what it
        // carries; a relative one is not tied to one number and passes.
        if (m_kind == ShaderKind::Vertex && m_version >= k30 && reg.Type == D3DSPR_OUTPUT &&
            !destination.Relative) {
            return m_declared.Outputs[reg.Number] != 0;
        }
        return true;
    }

    bool IsFlag(const ShaderSource& source) const {
        return source.Register.Type == D3DSPR_CONSTBOOL || source.Register.Type == D3DSPR_PREDICATE;
    }

    // Tells by the instruction's shape which register types its operands may have. The register
    // numbers have passed InRange already, so they can index the declared registers here.
    ShaderReadError CheckOperandKinds(const OpcodeEntry& entry, const ShaderInstruction& in) const {
        const bool ok = [&] {
            switch (entry.Shape) {
            case Form::Arithmetic:
                // a0 is not a float destination, so writing it has a rule of its own: mov does it
                // in vs 1.x and mova from 2.0 on. A mov to a0 in vs 2.0 is refused.
                if (in.Opcode == D3DSIO_MOVA ||
                    (in.Opcode == D3DSIO_MOV && in.Destination.Register.Type == D3DSPR_ADDR &&
                     m_kind == ShaderKind::Vertex)) {
                    return (in.Opcode == D3DSIO_MOVA || m_version < k20) &&
                           in.Destination.Register.Type == D3DSPR_ADDR && FloatSources(in, 0, 1);
                }
                if (IsStageInstruction(in.Opcode) && m_kind == ShaderKind::Pixel &&
                    m_version < k20 &&
                    in.Destination.Register.Type !=
                        (m_version < k14 ? D3DSPR_TEXTURE : D3DSPR_TEMP)) {
                    // The stage of a ps 1.x texture instruction is its destination's number:
                    // a t register before 1.4, an r register in 1.4.
                    return false;
                }
                return FloatDestination(in.Destination) && FloatSources(in, 0, in.SourceCount);
            case Form::Kill:
                return in.Destination.Register.Type == D3DSPR_TEMP ||
                       (in.Destination.Register.Type == D3DSPR_TEXTURE && m_version < k30);
            // Source 0 is the coordinates, source 1 a declared sampler. texldd has four sources,
            // so 2 and 3, its gradients, are checked as floats; texld has two, and that last range
            // is empty.
            case Form::Sample:
                return FloatDestination(in.Destination) && FloatSources(in, 0, 1) &&
                       in.Sources[1].Register.Type == D3DSPR_SAMPLER &&
                       Declaredness(in.Sources[1]) && FloatSources(in, 2, in.SourceCount);
            default:
                return FlowOperands(in);
            }
        }();
        return ok ? ShaderReadError::None : ShaderReadError::BadRegister;
    }

    // in has as many sources as its table row says, so the indexes used here are filled. Opcodes
    // without a rule of their own, such as else and ret, pass.
    bool FlowOperands(const ShaderInstruction& in) const {
        const ShaderSource* s = in.Sources;
        switch (in.Opcode) {
        case D3DSIO_CALL:
        case D3DSIO_LABEL:
            return s[0].Register.Type == D3DSPR_LABEL && s[0].Modifier == 0;
        case D3DSIO_CALLNZ:
            return s[0].Register.Type == D3DSPR_LABEL && s[0].Modifier == 0 && IsFlag(s[1]);
        case D3DSIO_LOOP:
            return s[0].Register.Type == D3DSPR_LOOP && s[1].Register.Type == D3DSPR_CONSTINT &&
                   s[1].Modifier == 0;
        case D3DSIO_REP:
            return s[0].Register.Type == D3DSPR_CONSTINT && s[0].Modifier == 0;
        case D3DSIO_IF:
            return IsFlag(s[0]);
        case D3DSIO_BREAKP:
            return s[0].Register.Type == D3DSPR_PREDICATE;
        case D3DSIO_IFC:
        case D3DSIO_BREAKC:
            // The comparison codes run from greater to less-or-equal without a gap, so two bounds
            // are enough; 0 is refused.
            return in.Specific >= D3DSPC_GT && in.Specific <= D3DSPC_LE && FloatSources(in, 0, 2);
        case D3DSIO_SETP:
            return in.Specific >= D3DSPC_GT && in.Specific <= D3DSPC_LE &&
                   in.Destination.Register.Type == D3DSPR_PREDICATE &&
                   in.Destination.Modifiers == 0 && FloatSources(in, 0, 2);
        default:
            return true;
        }
    }

    // Takes the usage token, then the register, and marks the register's components as declared.
    // The operand checks of later instructions look at these marks.
    ShaderReadError Declaration(ShaderInstruction& out) {
        DWORD usage = 0;
        if (!Next(usage)) {
            return ShaderReadError::BadOperands;
        }
        out.HasDestination = true;
        const ShaderReadError error = Destination(out.Destination);
        if (error != ShaderReadError::None) {
            return error;
        }
        out.Usage = (usage & D3DSP_DCL_USAGE_MASK) >> D3DSP_DCL_USAGE_SHIFT;
        out.UsageIndex = (usage & D3DSP_DCL_USAGEINDEX_MASK) >> D3DSP_DCL_USAGEINDEX_SHIFT;
        out.TextureType = usage & D3DSP_TEXTURETYPE_MASK;
        const ShaderDestination& d = out.Destination;
        const DWORD type = d.Register.Type;
        const DWORD number = d.Register.Number;
        const bool pixel = m_kind == ShaderKind::Pixel;
        // 13 is the last of the D3DDECLUSAGE values.
        if (d.Relative || d.Shift != 0 || out.Usage > 13) {
            return ShaderReadError::BadDeclaration;
        }
        if (type == D3DSPR_SAMPLER) {
            if (out.TextureType != D3DSTT_2D && out.TextureType != D3DSTT_CUBE &&
                out.TextureType != D3DSTT_VOLUME) {
                return ShaderReadError::BadDeclaration;
            }
            // The full mask makes a second declaration of the same sampler fail.
            return Declare(m_declared.Samplers[number], 0xF);
        }
        if (out.TextureType != 0) {
            return ShaderReadError::BadDeclaration;
        }
        const DWORD mask = d.Mask;
        if (!pixel) {
            if (type == D3DSPR_INPUT) {
                // A vertex input is one attribute: it is declared once, whole.
                return Declare(m_declared.Inputs[number], 0xF);
            }
            // An output can be shared by several declarations, each with its own components, such
            // as one for o1.xy and one for o1.zw.
            if (type == D3DSPR_OUTPUT && m_version >= k30) {
                return Declare(m_declared.Outputs[number], mask);
            }
            return ShaderReadError::BadDeclaration;
        }
        if (m_version < k30) {
            if (type == D3DSPR_INPUT) {
                return Declare(m_declared.Inputs[number], mask);
            }
            if (type == D3DSPR_TEXTURE) {
                return Declare(m_declared.Textures[number], mask);
            }
            return ShaderReadError::BadDeclaration;
        }
        if (type == D3DSPR_INPUT) {
            return Declare(m_declared.Inputs[number], mask);
        }
        return type == D3DSPR_MISCTYPE ? Declare(m_declared.Misc[number], mask)
                                       : ShaderReadError::BadDeclaration;
    }

    // Declare
    //   Adds the components to a register's declared ones; BadDeclaration when some already are.
    static ShaderReadError Declare(DWORD& declared, DWORD mask) {
        // xy (3) and then zw (12) give 15; a yz (6) after xy shares y and is refused.
        if ((declared & mask) != 0) {
            return ShaderReadError::BadDeclaration;
        }
        declared |= mask;
        return ShaderReadError::None;
    }

    // Reads def, defi and defb: one register token and then the values, kept as raw bits in
    // Values. The values are taken past Next, since a float such as 1.0 (0x3F800000) has bit 31
    // clear.
    ShaderReadError Definition(const OpcodeEntry& entry, ShaderInstruction& out) {
        DWORD token = 0;
        if (!Next(token)) {
            return ShaderReadError::BadOperands;
        }
        out.HasDestination = true;
        out.Destination.Register = RegisterOf(token);
        const DWORD wanted =
            entry.Shape == Form::Define
                ? D3DSPR_CONST
                : (entry.Shape == Form::DefineInt ? D3DSPR_CONSTINT : D3DSPR_CONSTBOOL);
        if (out.Destination.Register.Type != wanted || !InRange(out.Destination.Register) ||
            (token & D3DSHADER_ADDRESSMODE_MASK) != 0) {
            return ShaderReadError::BadRegister;
        }
        // The values are raw: take them without the operand-token rule.
        const unsigned values = entry.Shape == Form::DefineBool ? 1 : 4;
        // The exact count is tested before the loop, so the reads stay inside the instruction: def
        // has a length of 5, and 4 are left once the register is taken.
        if (m_end - m_next != values) {
            return ShaderReadError::BadOperands;
        }
        for (unsigned i = 0; i < values; ++i) {
            out.Values[i] = m_code[m_next++];
        }
        return ShaderReadError::None;
    }

    // The nesting of if, loop and rep; breaks inside a loop; rets and labels at the top; calls
    // of labels that exist, without a cycle (the GLSL that runs them cannot recurse).
    ShaderReadError CheckFlow(const ShaderProgram& program) const {
        std::vector<DWORD> open; // the opcodes of the constructs open, else marked by bit 31
        // One slot more than there are labels stands for the main program, which has no label.
        // Label numbers passed InRange, so none can reach that slot.
        std::vector<bool> labels(Count(D3DSPR_LABEL) + 1, false);
        const std::size_t noLabel = labels.size() - 1;
        // calls[i] lists the labels that the function of label i (noLabel: main) calls.
        std::vector<std::vector<DWORD>> calls(labels.size());
        std::size_t function = noLabel;
        for (const ShaderInstruction& in : program.Instructions) {
            switch (in.Opcode) {
            case D3DSIO_IF:
            case D3DSIO_IFC:
            case D3DSIO_LOOP:
            case D3DSIO_REP:
                if (open.size() >= kDeepestNesting) {
                    return ShaderReadError::BadFlowControl;
                }
                // An ifc is closed by the same else and endif as an if, so it is kept as one.
                open.push_back(in.Opcode == D3DSIO_IFC ? D3DSIO_IF : in.Opcode);
                break;
            case D3DSIO_ELSE:
                if (open.empty() || open.back() != D3DSIO_IF) {
                    return ShaderReadError::BadFlowControl;
                }
                // Replacing the entry makes a second else fail, as it finds no if on top.
                open.back() = D3DSIO_ELSE;
                break;
            case D3DSIO_ENDIF:
            case D3DSIO_ENDLOOP:
            case D3DSIO_ENDREP: {
                const bool ok =
                    !open.empty() &&
                    (in.Opcode == D3DSIO_ENDIF
                         ? (open.back() == D3DSIO_IF || open.back() == D3DSIO_ELSE)
                         : open.back() == (in.Opcode == D3DSIO_ENDLOOP ? D3DSIO_LOOP : D3DSIO_REP));
                if (!ok) {
                    return ShaderReadError::BadFlowControl;
                }
                open.pop_back();
                break;
            }
            case D3DSIO_BREAK:
            case D3DSIO_BREAKC:
            case D3DSIO_BREAKP:
                // The whole stack is searched, not just its top, because a break may stand in an
                // if inside the loop.
                if (std::find_if(open.begin(), open.end(), [](DWORD op) {
                        return op == D3DSIO_LOOP || op == D3DSIO_REP;
                    }) == open.end()) {
                    return ShaderReadError::BadFlowControl;
                }
                break;
            case D3DSIO_RET:
                if (!open.empty()) {
                    return ShaderReadError::BadFlowControl;
                }
                break;
            case D3DSIO_LABEL: {
                const DWORD label = in.Sources[0].Register.Number;
                if (!open.empty() || labels[label]) {
                    return ShaderReadError::BadFlowControl;
                }
                labels[label] = true;
                // What follows belongs to this label until the next one; a ret does not end that.
                function = label;
                break;
            }
            case D3DSIO_CALL:
            case D3DSIO_CALLNZ:
                calls[function].push_back(in.Sources[0].Register.Number);
                break;
            default:
                break;
            }
        }
        if (!open.empty()) {
            return ShaderReadError::BadFlowControl;
        }
        // labels is complete now, so calls of labels further on can be told from calls of labels
        // that are nowhere.
        for (const std::vector<DWORD>& called : calls) {
            for (DWORD label : called) {
                if (!labels[label]) {
                    return ShaderReadError::BadFlowControl;
                }
            }
        }
        return HasCycle(calls) ? ShaderReadError::BadFlowControl : ShaderReadError::None;
    }

    // True when some function reaches itself through calls (searched without recursion).
    static bool HasCycle(const std::vector<std::vector<DWORD>>& calls) {
        // Marking finished functions with 2 lets two callers share one callee without a false
        // cycle, and each function's calls are followed once.
        std::vector<int> state(calls.size(), 0); // 0 unseen, 1 on the path, 2 done
        for (std::size_t root = 0; root < calls.size(); ++root) {
            if (state[root] != 0) {
                continue;
            }
            // Each entry is a function and the position of its next call, which stands in for the
            // stack of a recursive search.
            std::vector<std::pair<std::size_t, std::size_t>> path = {{root, 0}};
            state[root] = 1;
            while (!path.empty()) {
                // These refer into path, and emplace_back can move its entries. So next is
                // advanced before anything is added, and neither is used after.
                auto& [node, next] = path.back();
                if (next == calls[node].size()) {
                    state[node] = 2;
                    path.pop_back();
                    continue;
                }
                const std::size_t callee = calls[node][next++];
                // The callee is still on the path, so it leads back to itself. When label 0 calls
                // 1 and 1 calls 0, the search goes 0, 1, and finds 0 marked 1.
                if (state[callee] == 1) {
                    return true;
                }
                if (state[callee] == 0) {
                    state[callee] = 1;
                    path.emplace_back(callee, 0);
                }
            }
        }
        return false;
    }

    ShaderKind m_kind;
    const DWORD* m_code;
    std::size_t m_tokens;
    DWORD m_version = 0;
    std::size_t m_next = 0;
    std::size_t m_end = 0;
    Declared m_declared;
};

} // namespace

// The texts are string literals, so the caller need not free or copy them. The return after the
// switch answers a value outside the enumeration.
const char* ShaderReadErrorText(ShaderReadError error) {
    switch (error) {
    case ShaderReadError::None:
        return "no error";
    case ShaderReadError::NoCode:
        return "no code";
    case ShaderReadError::BadVersion:
        return "not a shader version of this kind";
    case ShaderReadError::Truncated:
        return "the code is truncated";
    case ShaderReadError::UnknownOpcode:
        return "unknown opcode";
    case ShaderReadError::NotInVersion:
        return "instruction not in this version";
    case ShaderReadError::BadOperands:
        return "wrong operand tokens";
    case ShaderReadError::BadRegister:
        return "register not available or misused";
    case ShaderReadError::BadModifier:
        return "modifier not allowed";
    case ShaderReadError::BadDeclaration:
        return "invalid declaration";
    case ShaderReadError::BadFlowControl:
        return "invalid flow control";
    }
    return "unknown error";
}

DWORD ShaderRegisterCount(ShaderKind kind, DWORD version, DWORD type) {
    // Takes a whole version token or its low half: 0xFFFF0300 and 0x0300 both give 0x0300.
    const DWORD v = version & 0xFFFF;
    return kind == ShaderKind::Vertex ? VertexRegisters(v, type) : PixelRegisters(v, type);
}

ShaderReadError ReadShaderProgram(ShaderKind kind, const DWORD* code, std::size_t tokens,
                                  ShaderProgram& program) {
    Reader reader(kind, code, tokens);
    return reader.Read(program);
}

} // namespace d3d9
