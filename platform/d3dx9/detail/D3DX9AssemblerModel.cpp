/*
 * Answers which registers and instructions a Direct3D 9 shader model has, from fixed tables and a
 * few counting functions. A version statement is turned into a ShaderModel first, and its
 * Version() number then decides each later lookup by plain comparison. Instruction rows carry a
 * first and last version for vertex and for pixel shaders, whereas register rows hold only the
 * token type and access, with the counts per model computed separately. The tables are constant
 * and the lookups return pointers into them, so callers own nothing and the results stay valid
 * while the program runs.
 */
#include "platform/d3dx9/detail/D3DX9AssemblerModel.h"

#include <cctype>

#include "platform/d3d9/D3D9Caps.h"
#include "platform/d3d9/D3D9ShaderTokens.h"

namespace d3dx9 {
namespace {

// Goes through unsigned char because std::tolower is undefined for a negative char other than EOF,
// which a byte above 127 can be where char is signed.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Fields follow RegisterKind: name, token type, numbered, fixed number, readable, writable.
// Registers written alone share a type and differ by the fixed number, as opos, ofog and opts do
// with 0, 1 and 2 under D3DSPR_RASTOUT. A row here does not mean that a model has the register;
// RegisterCount decides that by the same name, so a new row also needs a count there or it yields
// 0.
const RegisterKind kRegisters[] = {
    {"r", D3DSPR_TEMP, true, 0, true, true},
    {"v", D3DSPR_INPUT, true, 0, true, false},
    {"c", D3DSPR_CONST, true, 0, true, false},
    {"a", D3DSPR_ADDR, true, 0, false, true},
    {"t", D3DSPR_TEXTURE, true, 0, true, true},
    {"opos", D3DSPR_RASTOUT, false, 0, false, true},
    {"ofog", D3DSPR_RASTOUT, false, 1, false, true},
    {"opts", D3DSPR_RASTOUT, false, 2, false, true},
    {"od", D3DSPR_ATTROUT, true, 0, false, true},
    {"ot", D3DSPR_TEXCRDOUT, true, 0, false, true},
    {"o", D3DSPR_OUTPUT, true, 0, false, true},
    {"i", D3DSPR_CONSTINT, true, 0, true, false},
    {"b", D3DSPR_CONSTBOOL, true, 0, true, false},
    {"s", D3DSPR_SAMPLER, true, 0, true, false},
    {"al", D3DSPR_LOOP, false, 0, true, false},
    {"p", D3DSPR_PREDICATE, true, 0, true, true},
    {"l", D3DSPR_LABEL, true, 0, true, false},
    {"oc", D3DSPR_COLOROUT, true, 0, false, true},
    {"odepth", D3DSPR_DEPTHOUT, false, 0, false, true},
    {"vpos", D3DSPR_MISCTYPE, false, 0, true, false},
    {"vface", D3DSPR_MISCTYPE, false, 1, true, false},
};

// Models by the numbers of ShaderModel::Version; kAll runs to the last model.
constexpr DWORD k11 = 0x0101;
// These must equal what ShaderModel::Version() computes, major << 8 | minor. Because 2_x is
// 0x0201, it sorts after 2_0 and before 3_0, and a range such as k2x to k30 leaves out 2_0.
constexpr DWORD k12 = 0x0102;
constexpr DWORD k13 = 0x0103;
constexpr DWORD k14 = 0x0104;
constexpr DWORD k20 = 0x0200;
constexpr DWORD k2x = 0x0201;
constexpr DWORD k30 = 0x0300;

using F = OperandForm;

// Every instruction, with the models that have it. A name given twice differs by model.
const InstructionEntry kInstructions[] = {
    {"nop", D3DSIO_NOP, F::None, 0, 0, k11, k30, k11, k30, false},
    {"mov", D3DSIO_MOV, F::Operation, 1, 0, k11, k30, k11, k30, false},
    {"add", D3DSIO_ADD, F::Operation, 2, 0, k11, k30, k11, k30, false},
    {"sub", D3DSIO_SUB, F::Operation, 2, 0, k11, k30, k11, k30, false},
    {"mad", D3DSIO_MAD, F::Operation, 3, 0, k11, k30, k11, k30, false},
    {"mul", D3DSIO_MUL, F::Operation, 2, 0, k11, k30, k11, k30, false},
    {"rcp", D3DSIO_RCP, F::Operation, 1, 0, k11, k30, k20, k30, false},
    {"rsq", D3DSIO_RSQ, F::Operation, 1, 0, k11, k30, k20, k30, false},
    {"dp3", D3DSIO_DP3, F::Operation, 2, 0, k11, k30, k11, k30, false},
    {"dp4", D3DSIO_DP4, F::Operation, 2, 0, k11, k30, k12, k30, false},
    {"min", D3DSIO_MIN, F::Operation, 2, 0, k11, k30, k20, k30, false},
    {"max", D3DSIO_MAX, F::Operation, 2, 0, k11, k30, k20, k30, false},
    {"slt", D3DSIO_SLT, F::Operation, 2, 0, k11, k30, 0, 0, false},
    {"sge", D3DSIO_SGE, F::Operation, 2, 0, k11, k30, 0, 0, false},
    {"exp", D3DSIO_EXP, F::Operation, 1, 0, k11, k30, k20, k30, false},
    {"log", D3DSIO_LOG, F::Operation, 1, 0, k11, k30, k20, k30, false},
    {"lit", D3DSIO_LIT, F::Operation, 1, 0, k11, k30, 0, 0, false},
    {"dst", D3DSIO_DST, F::Operation, 2, 0, k11, k30, 0, 0, false},
    {"lrp", D3DSIO_LRP, F::Operation, 3, 0, k20, k30, k11, k30, false},
    {"frc", D3DSIO_FRC, F::Operation, 1, 0, k11, k30, k20, k30, false},
    {"m4x4", D3DSIO_M4x4, F::Operation, 2, 0, k11, k30, k20, k30, false},
    {"m4x3", D3DSIO_M4x3, F::Operation, 2, 0, k11, k30, k20, k30, false},
    {"m3x4", D3DSIO_M3x4, F::Operation, 2, 0, k11, k30, k20, k30, false},
    {"m3x3", D3DSIO_M3x3, F::Operation, 2, 0, k11, k30, k20, k30, false},
    {"m3x2", D3DSIO_M3x2, F::Operation, 2, 0, k11, k30, k20, k30, false},
    {"call", D3DSIO_CALL, F::Sources, 1, 0, k20, k30, k2x, k30, false},
    {"callnz", D3DSIO_CALLNZ, F::Sources, 2, 0, k20, k30, k2x, k30, false},
    {"loop", D3DSIO_LOOP, F::Sources, 2, 0, k20, k30, k30, k30, false},
    {"ret", D3DSIO_RET, F::None, 0, 0, k20, k30, k2x, k30, false},
    {"endloop", D3DSIO_ENDLOOP, F::None, 0, 0, k20, k30, k30, k30, false},
    {"label", D3DSIO_LABEL, F::Sources, 1, 0, k20, k30, k2x, k30, false},
    {"dcl", D3DSIO_DCL, F::Declare, 0, 0, k11, k30, k20, k30, false},
    {"pow", D3DSIO_POW, F::Operation, 2, 0, k20, k30, k20, k30, false},
    {"crs", D3DSIO_CRS, F::Operation, 2, 0, k20, k30, k20, k30, false},
    {"sgn", D3DSIO_SGN, F::Operation, 3, 0, k20, k30, 0, 0, false},
    {"abs", D3DSIO_ABS, F::Operation, 1, 0, k20, k30, k20, k30, false},
    {"nrm", D3DSIO_NRM, F::Operation, 1, 0, k20, k30, k20, k30, false},
    {"sincos", D3DSIO_SINCOS, F::Operation, 3, 0, k20, k2x, k20, k2x, false},
    {"sincos", D3DSIO_SINCOS, F::Operation, 1, 0, k30, k30, k30, k30, false},
    {"rep", D3DSIO_REP, F::Sources, 1, 0, k20, k30, k2x, k30, false},
    {"endrep", D3DSIO_ENDREP, F::None, 0, 0, k20, k30, k2x, k30, false},
    {"if", D3DSIO_IF, F::Sources, 1, 0, k20, k30, k2x, k30, false},
    {"ifc", D3DSIO_IFC, F::Sources, 2, 0, k2x, k30, k2x, k30, true},
    {"else", D3DSIO_ELSE, F::None, 0, 0, k20, k30, k2x, k30, false},
    {"endif", D3DSIO_ENDIF, F::None, 0, 0, k20, k30, k2x, k30, false},
    {"break", D3DSIO_BREAK, F::None, 0, 0, k2x, k30, k2x, k30, false},
    {"breakc", D3DSIO_BREAKC, F::Sources, 2, 0, k2x, k30, k2x, k30, true},
    {"mova", D3DSIO_MOVA, F::Operation, 1, 0, k20, k30, 0, 0, false},
    {"defb", D3DSIO_DEFB, F::DefineBool, 0, 0, k20, k30, k2x, k30, false},
    {"defi", D3DSIO_DEFI, F::DefineInt, 0, 0, k20, k30, k2x, k30, false},
    {"texcoord", D3DSIO_TEXCOORD, F::Operation, 0, 0, 0, 0, k11, k13, false},
    {"texcrd", D3DSIO_TEXCOORD, F::Operation, 1, 0, 0, 0, k14, k14, false},
    {"texkill", D3DSIO_TEXKILL, F::Kill, 0, 0, 0, 0, k11, k30, false},
    {"tex", D3DSIO_TEX, F::Operation, 0, 0, 0, 0, k11, k13, false},
    {"texld", D3DSIO_TEX, F::Operation, 1, 0, 0, 0, k14, k14, false},
    {"texld", D3DSIO_TEX, F::Operation, 2, 0, 0, 0, k20, k30, false},
    {"texldp", D3DSIO_TEX, F::Operation, 2, D3DSI_TEXLD_PROJECT, 0, 0, k20, k30, false},
    {"texldb", D3DSIO_TEX, F::Operation, 2, D3DSI_TEXLD_BIAS, 0, 0, k20, k30, false},
    {"texbem", D3DSIO_TEXBEM, F::Operation, 1, 0, 0, 0, k11, k13, false},
    {"texbeml", D3DSIO_TEXBEML, F::Operation, 1, 0, 0, 0, k11, k13, false},
    {"texreg2ar", D3DSIO_TEXREG2AR, F::Operation, 1, 0, 0, 0, k11, k13, false},
    {"texreg2gb", D3DSIO_TEXREG2GB, F::Operation, 1, 0, 0, 0, k11, k13, false},
    {"texm3x2pad", D3DSIO_TEXM3x2PAD, F::Operation, 1, 0, 0, 0, k11, k13, false},
    {"texm3x2tex", D3DSIO_TEXM3x2TEX, F::Operation, 1, 0, 0, 0, k11, k13, false},
    {"texm3x3pad", D3DSIO_TEXM3x3PAD, F::Operation, 1, 0, 0, 0, k11, k13, false},
    {"texm3x3tex", D3DSIO_TEXM3x3TEX, F::Operation, 1, 0, 0, 0, k11, k13, false},
    {"texm3x3spec", D3DSIO_TEXM3x3SPEC, F::Operation, 2, 0, 0, 0, k11, k13, false},
    {"texm3x3vspec", D3DSIO_TEXM3x3VSPEC, F::Operation, 1, 0, 0, 0, k11, k13, false},
    {"expp", D3DSIO_EXPP, F::Operation, 1, 0, k11, k30, 0, 0, false},
    {"logp", D3DSIO_LOGP, F::Operation, 1, 0, k11, k30, 0, 0, false},
    {"cnd", D3DSIO_CND, F::Operation, 3, 0, 0, 0, k11, k14, false},
    {"def", D3DSIO_DEF, F::Define, 0, 0, k11, k30, k11, k30, false},
    {"texreg2rgb", D3DSIO_TEXREG2RGB, F::Operation, 1, 0, 0, 0, k12, k13, false},
    {"texdp3tex", D3DSIO_TEXDP3TEX, F::Operation, 1, 0, 0, 0, k12, k13, false},
    {"texm3x2depth", D3DSIO_TEXM3x2DEPTH, F::Operation, 1, 0, 0, 0, k13, k13, false},
    {"texdp3", D3DSIO_TEXDP3, F::Operation, 1, 0, 0, 0, k12, k13, false},
    {"texm3x3", D3DSIO_TEXM3x3, F::Operation, 1, 0, 0, 0, k12, k13, false},
    {"texdepth", D3DSIO_TEXDEPTH, F::Operation, 0, 0, 0, 0, k14, k14, false},
    {"cmp", D3DSIO_CMP, F::Operation, 3, 0, 0, 0, k12, k30, false},
    {"bem", D3DSIO_BEM, F::Operation, 2, 0, 0, 0, k14, k14, false},
    {"dp2add", D3DSIO_DP2ADD, F::Operation, 3, 0, 0, 0, k20, k30, false},
    {"dsx", D3DSIO_DSX, F::Operation, 1, 0, 0, 0, k2x, k30, false},
    {"dsy", D3DSIO_DSY, F::Operation, 1, 0, 0, 0, k2x, k30, false},
    {"texldd", D3DSIO_TEXLDD, F::Operation, 4, 0, 0, 0, k2x, k30, false},
    {"setp", D3DSIO_SETP, F::Operation, 2, 0, k2x, k30, k2x, k30, true},
    {"texldl", D3DSIO_TEXLDL, F::Operation, 2, 0, k30, k30, k30, k30, false},
    {"breakp", D3DSIO_BREAKP, F::Sources, 1, 0, k2x, k30, k2x, k30, false},
    {"phase", D3DSIO_PHASE, F::None, 0, 0, 0, 0, k14, k14, false},
};

// Both ends of the range are inclusive. For sincos in ps_2_x the version 0x0201 lies within k20 to
// k2x, so the row with three sources fits, while the k30 row does not. The test for 0 also keeps a
// default ShaderModel, whose version is 0, from matching the 0 to 0 range of rows that have no
// such shader kind.
bool InModel(const InstructionEntry& entry, const ShaderModel& model) {
    const DWORD version = model.Version();
    const DWORD from = model.Pixel ? entry.PixelFrom : entry.VertexFrom;
    const DWORD to = model.Pixel ? entry.PixelTo : entry.VertexTo;
    return from != 0 && from <= version && version <= to;
}

// Counts are one past the highest valid number, so 12 means r0 to r11, and 0 means the model lacks
// the register. Names the function does not list, such as the pixel outputs oc and odepth, end at
// the final 0.
DWORD VertexRegisters(std::string_view name, DWORD version) {
    const bool sm2 = version >= k20;
    const bool sm2x = version >= k2x;
    const bool sm3 = version >= k30;
    if (name == "r") {
        return sm2x ? 32 : 12;
    }
    if (name == "v") {
        return 16;
    }
    if (name == "c") {
        // The same for each version: the bound is what a token can number, not what a particular
        // model or device offers.
        return kMostConstantRegisters;
    }
    if (name == "a") {
        return 1;
    }
    if (name == "b" || name == "i") {
        return sm2 ? 16 : 0;
    }
    if (name == "al") {
        return sm2 ? 1 : 0;
    }
    if (name == "p") {
        return sm2x ? 1 : 0;
    }
    if (name == "s") {
        return sm3 ? 4 : 0;
    }
    if (name == "l") {
        // The outer test has to be the one for 3_0, since sm2 is true there as well: 2048 labels
        // in 3_0, 16 in 2_0 and 2_x, none in 1_1.
        return sm3 ? 2048 : (sm2 ? 16 : 0);
    }
    if (name == "opos" || name == "ofog" || name == "opts") {
        // The separately named outputs and the numbered o registers exclude each other: up to 2_x
        // opos, ofog, opts, od and ot have counts and o has none, and from 3_0 on it is the
        // reverse.
        return sm3 ? 0 : 1;
    }
    if (name == "od") {
        return sm3 ? 0 : 2;
    }
    if (name == "ot") {
        return sm3 ? 0 : 8;
    }
    if (name == "o") {
        return sm3 ? 12 : 0;
    }
    return 0;
}

// Works as VertexRegisters does, but the 1_x models differ among themselves, so 1_4 is tested by
// equality. The sm flags are cumulative, each also true for later models, which is why the nested
// choices below ask for the newest model first.
DWORD PixelRegisters(std::string_view name, DWORD version) {
    const bool ps14 = version == k14;
    const bool sm2 = version >= k20;
    const bool sm2x = version >= k2x;
    const bool sm3 = version >= k30;
    if (name == "r") {
        // Gives 2 temporaries for 1_1 to 1_3, 6 for 1_4, 12 for 2_0 and 32 from 2_x on.
        return sm2x ? 32 : (sm2 ? 12 : (ps14 ? 6 : 2));
    }
    if (name == "v") {
        return sm3 ? 10 : 2;
    }
    if (name == "t") {
        return sm3 ? 0 : (sm2 ? 8 : (ps14 ? 6 : 4));
    }
    if (name == "c") {
        return sm3 ? 224 : (sm2 ? 32 : 8);
    }
    if (name == "s") {
        return sm2 ? 16 : 0;
    }
    if (name == "b" || name == "i" || name == "l") {
        // In 2_x the three kinds have 16 registers each. In 3_0 only the labels grow to 2048,
        // while b and i stay at 16; before 2_x there are none.
        return sm3 && name == "l" ? 2048 : (sm2x ? 16 : 0);
    }
    if (name == "p") {
        return sm2x ? 1 : 0;
    }
    if (name == "al" || name == "vpos" || name == "vface") {
        return sm3 ? 1 : 0;
    }
    if (name == "oc") {
        return sm2 ? 4 : 0;
    }
    if (name == "odepth") {
        return sm2 ? 1 : 0;
    }
    return 0;
}

} // namespace

// The macros put the shader kind into the high word and leave the number of Version() in the low
// word, so ps_2_x becomes 0xFFFF0201 and vs_1_1 becomes 0xFFFE0101.
DWORD ShaderModel::Token() const {
    return Pixel ? D3DPS_VERSION(Major, Minor) : D3DVS_VERSION(Major, Minor);
}

std::string ShaderModel::Name() const {
    std::string name = Pixel ? "ps_" : "vs_";
    // Adding to '0' gives a single character, so this holds for numbers up to 9; ReadShaderModel
    // yields none above 4.
    name += static_cast<char>('0' + Major);
    name += '_';
    // Only 2.1 is written with an x, the inverse of what ReadShaderModel stores, so a name
    // produced here for a model it read can be read back to the same model.
    name += Major == 2 && Minor == 1 ? 'x' : static_cast<char>('0' + Minor);
    return name;
}

bool ReadShaderModel(std::string_view text, ShaderModel& model) {
    const std::string lower = Lower(text);
    // The length is tested first, so that the fixed positions 2 to 5 exist when they are read.
    // Both separators must be the same character: "vs_1_1" and "vs.1.1" pass, "vs_1.1" does not.
    if (lower.size() != 6 || (lower[2] != '_' && lower[2] != '.') || lower[4] != lower[2]) {
        return false;
    }
    const std::string_view kind = std::string_view(lower).substr(0, 2);
    if (kind != "vs" && kind != "ps") {
        return false;
    }
    // Filled locally and copied out at the end, so the caller's model keeps its old value whenever
    // the statement is refused.
    ShaderModel read;
    read.Pixel = kind == "ps";
    const char major = lower[3];
    const char minor = lower[5];
    if (major == '1') {
        read.Major = 1;
        // Vertex shaders have just 1_1 here, pixel shaders 1_1 to 1_4. The lower bound turns away
        // 1_0 and also characters that sort before the digits.
        if (minor < '1' || minor > (read.Pixel ? '4' : '1')) {
            return false;
        }
        read.Minor = static_cast<DWORD>(minor - '0');
    } else if (major == '2') {
        read.Major = 2;
        if (minor != '0' && minor != 'x') {
            return false;
        }
        // The x is stored as minor 1, yet a written "2_1" was refused above, so 2_x has one
        // spelling apart from case and separator.
        read.Minor = minor == 'x' ? 1 : 0;
    } else if (major == '3') {
        read.Major = 3;
        if (minor != '0') {
            return false;
        }
    } else {
        return false;
    }
    model = read;
    return true;
}

bool LooksLikeShaderModel(std::string_view text) {
    // Taking three characters from position 0 is valid for shorter text too, which then simply
    // compares unequal. "ps_4_0" gives true here but false from ReadShaderModel, which lets a
    // caller tell an unsupported model from unrelated text.
    const std::string lower = Lower(text.substr(0, 3));
    return lower == "vs_" || lower == "vs." || lower == "ps_" || lower == "ps.";
}

const RegisterKind* FindRegisterKind(std::string_view name) {
    // Compares whole names and does not fold case, so "o" does not match the row "opos", and the
    // caller has to pass lower case without the number.
    for (const RegisterKind& kind : kRegisters) {
        if (name == kind.Name) {
            return &kind;
        }
    }
    return nullptr;
}

// The kind is looked up by its name rather than its token type, because several kinds share one
// type, as vpos and vface do.
DWORD RegisterCount(const RegisterKind& kind, const ShaderModel& model) {
    return model.Pixel ? PixelRegisters(kind.Name, model.Version())
                       : VertexRegisters(kind.Name, model.Version());
}

const InstructionEntry* FindInstruction(std::string_view name, const ShaderModel& model,
                                        bool& known) {
    known = false;
    for (const InstructionEntry& entry : kInstructions) {
        if (name != entry.Name) {
            continue;
        }
        // A matching name alone does not end the search, since a later row may hold the same name
        // for another model. For texld in ps_2_0 the 1_4 row sets known and is passed over, then
        // the row with two sources is returned.
        known = true;
        if (InModel(entry, model)) {
            return &entry;
        }
    }
    return nullptr;
}

unsigned OperandCount(const InstructionEntry& entry) {
    switch (entry.Form) {
    case OperandForm::None:
        return 0;
    case OperandForm::Operation:
        // The destination is not part of Sources: mad has 3 and takes 4 operands, while tex has 0
        // and takes 1.
        return 1 + entry.Sources;
    case OperandForm::Sources:
        return entry.Sources;
    case OperandForm::Kill:
    case OperandForm::Declare:
        return 1;
    case OperandForm::Define:
    case OperandForm::DefineInt:
        // One register and four values.
        return 5;
    case OperandForm::DefineBool:
        return 2;
    }
    // Each enumerator returns in the switch, so only a value outside the enumeration gets here. A
    // new form needs its own case, or it counts as having no operands.
    return 0;
}

} // namespace d3dx9
