/*
 * Turns a checked Direct3D 9 shader program into GLSL 3.30 source plus a description of the
 * uniforms, samplers, inputs and varyings that source uses. A scan first collects definitions,
 * declarations and labels; the instruction list is then written as function bodies, and making the
 * text of an operand also records that its register, constant or varying is used. The declarations
 * and main() are composed last, because they depend on those records. The prologue of main() loads
 * inputs into plain global variables, the translated code works on these, and the epilogue copies
 * them to the GL outputs. Reading from tokens and translating a program already read are separate
 * entry points.
 */
#include "platform/d3d9/detail/ShaderTranslator.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "platform/d3d9/D3D9ShaderTokens.h"
#include "platform/d3d9/D3D9VertexValues.h"

namespace d3d9 {
namespace {

// Versions as the low half of a version token: major in the high byte, minor in the low one. Plain
// comparisons therefore follow version order, as in 0x0104 (1.4) < 0x0200 (2.0) < 0x0300 (3.0).
constexpr DWORD k14 = 0x0104;
constexpr DWORD k20 = 0x0200;
constexpr DWORD k30 = 0x0300;
// Indexed by component number, 0 for x to 3 for w; swizzles, write masks and address components
// share it.
constexpr const char* kLetters = "xyzw";

// The most vertex-program float constants a relatively addressed read can reach on the device
// (its MaxVertexShaderConst).
constexpr DWORD kVertexConstantsReached = 256;

// The decimal text of a number.
std::string Num(DWORD value) {
    return std::to_string(value);
}

// A float literal of GLSL for the raw bits; infinities and NaNs through uintBitsToFloat.
std::string FloatText(DWORD bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof(value));
    // GLSL has no literal for an infinity or a NaN, so the bits are passed on in hexadecimal:
    // 0x7F800000 becomes uintBitsToFloat(0x7f800000u).
    if (!std::isfinite(value)) {
        char hex[16];
        const auto end = std::to_chars(hex, hex + sizeof(hex), bits, 16).ptr;
        return "uintBitsToFloat(0x" + std::string(hex, end) + "u)";
    }
    char text[64];
    // to_chars gives the shortest text that reads back as the same float and ignores the locale,
    // so the decimal sign stays a point.
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    std::string literal(text, end);
    // A text with neither point nor exponent would be an int literal in GLSL. 1 becomes 1.0, while
    // 0.5 and 1e+10 stay as they are.
    if (literal.find_first_of(".e") == std::string::npos) {
        literal += ".0";
    }
    return literal;
}

// An int literal of GLSL for the raw bits of a defi value (the least int without overflow).
std::string IntText(DWORD bits) {
    const auto value = static_cast<INT>(bits);
    // The minus is an operator in GLSL, not part of the literal, so -2147483648 would need the
    // literal 2147483648, which an int cannot hold. The value is made by a subtraction instead.
    if (value == INT32_MIN) {
        return "(-2147483647 - 1)";
    }
    return std::to_string(value);
}

// ".xyzw" letters of a swizzle; empty for the identity.
std::string SwizzleText(DWORD swizzle) {
    // 0xE4 is binary 11 10 01 00, which selects x, y, z, w in that order, so no suffix is needed.
    // 0x00 gives .xxxx and 0x1B gives .wzyx.
    if (swizzle == 0xE4) {
        return {};
    }
    std::string text = ".";
    for (unsigned i = 0; i < 4; ++i) {
        text += kLetters[swizzle >> (2 * i) & 3];
    }
    return text;
}

// ".xz" letters of a write mask; empty for all four.
std::string MaskText(DWORD mask) {
    // Bit 0 is x, so mask 0x5 gives .xz. The full mask needs no suffix, as the variables it is put
    // on are vec4, ivec4 or bvec4.
    if (mask == 0xF) {
        return {};
    }
    std::string text = ".";
    for (unsigned i = 0; i < 4; ++i) {
        if ((mask >> i & 1) != 0) {
            text += kLetters[i];
        }
    }
    return text;
}

// How many components a write mask has.
unsigned MaskSize(DWORD mask) {
    unsigned size = 0;
    for (unsigned i = 0; i < 4; ++i) {
        size += mask >> i & 1;
    }
    return size;
}

// The GLSL type of size components of a base ("float", "int", "bool").
std::string VectorType(const char* base, unsigned size) {
    // A single component is the plain scalar type, as GLSL has no vec1. With size 3, float gives
    // vec3, int gives ivec3 and bool gives bvec3.
    if (size == 1) {
        return base;
    }
    const char* prefix = base[0] == 'f' ? "vec" : (base[0] == 'i' ? "ivec" : "bvec");
    return prefix + Num(size);
}

// The GLSL operator and vector function of a D3DSPC_* comparison.
const char* ComparisonOperator(DWORD comparison) {
    switch (comparison) {
    case D3DSPC_GT:
        return ">";
    case D3DSPC_EQ:
        return "==";
    case D3DSPC_GE:
        return ">=";
    case D3DSPC_LT:
        return "<";
    case D3DSPC_NE:
        return "!=";
    default:
        return "<=";
    }
}

// The componentwise counterpart of ComparisonOperator, needed because the GLSL relational
// operators take scalars. The two switches must stay in step, including the default, which stands
// for less-or-equal in both.
const char* ComparisonFunction(DWORD comparison) {
    switch (comparison) {
    case D3DSPC_GT:
        return "greaterThan";
    case D3DSPC_EQ:
        return "equal";
    case D3DSPC_GE:
        return "greaterThanEqual";
    case D3DSPC_LT:
        return "lessThan";
    case D3DSPC_NE:
        return "notEqual";
    default:
        return "lessThanEqual";
    }
}

// The GLSL sampler type of a D3DSTT_* texture type (2D for any other).
const char* SamplerTypeName(DWORD textureType) {
    switch (textureType) {
    case D3DSTT_CUBE:
        return "samplerCube";
    case D3DSTT_VOLUME:
        return "sampler3D";
    default:
        return "sampler2D";
    }
}

// The helpers some instructions call; unused ones cost nothing.
constexpr const char* kHelpers =
    "vec4 d3d_lit(vec4 s) {\n"
    "    vec4 r = vec4(1.0, 0.0, 0.0, 1.0);\n"
    "    if (s.x > 0.0) {\n"
    "        r.y = s.x;\n"
    "        r.z = s.y > 0.0 ? pow(s.y, clamp(s.w, -127.9961, 127.9961)) : 0.0;\n"
    "    }\n"
    "    return r;\n"
    "}\n"
    "vec4 d3d_nrm(vec4 s) {\n"
    "    return s * inversesqrt(dot(s.xyz, s.xyz));\n"
    "}\n"
    "vec4 d3d_expp(float s) {\n"
    "    return vec4(exp2(floor(s)), fract(s), exp2(s), 1.0);\n"
    "}\n"
    "vec4 d3d_logp(float s) {\n"
    "    float a = abs(s);\n"
    "    float e = floor(log2(a));\n"
    "    return vec4(e, a / exp2(e), log2(a), 1.0);\n"
    "}\n";

// The component type of an instruction's value. It picks the type of the temporary, whether shift
// and saturation apply, and how a predicated store is written.
enum class ValueKind { Float, Int, Bool };

// One kept dcl, used for inputs and for vs_3_0 outputs alike: the register, the usage and index it
// is bound to, and the components it covers.
struct InputDecl {
    DWORD Register = 0;
    DWORD Usage = 0;
    DWORD UsageIndex = 0;
    DWORD Mask = 0xF;
};

// Writes the GLSL of one program: a scan of its declarations and definitions, the body of
// its functions (which records what they use), then the declarations and main() around them.
class GlslWriter {
public:
    // The program, options and result are held by reference and must outlive the writer. The low
    // half of the version token drops the part that marks the shader kind, so 0xFFFE0300 becomes
    // 0x0300. m_vertex is declared before m_prefix, which is what lets the prefix be chosen from
    // it here.
    GlslWriter(const ShaderProgram& program, const ShaderTranslationOptions& options,
               ShaderTranslation& out)
        : m_program(program), m_options(options), m_out(out),
          m_vertex(program.Kind == ShaderKind::Vertex), m_version(program.Version & 0xFFFF),
          m_prefix(m_vertex ? "vs_" : "ps_") {}

    // Write
    //   Fills in the translation.
    void Write() {
        // The order of the steps matters. Body needs the definitions from Scan to choose between a
        // baked constant and a uniform, and Compose needs the use marks Body leaves behind to know
        // what to declare. The state is not cleared between calls, so a writer serves for one
        // translation.
        m_out = ShaderTranslation();
        m_out.Kind = m_program.Kind;
        m_out.Version = m_program.Version;
        m_out.FloatConstantName = m_prefix + "c";
        m_out.IntConstantName = m_prefix + "i";
        m_out.BoolConstantName = m_prefix + "b";
        Scan();
        Body();
        Compose();
    }

private:
    // Declarations and definitions, which hold for the whole program wherever they stand.
    void Scan() {
        for (const ShaderInstruction& in : m_program.Instructions) {
            const ShaderRegister& reg = in.Destination.Register;
            switch (in.Opcode) {
            case D3DSIO_DEF:
                // Keyed by register number, so a second definition of the same constant replaces
                // the first.
                m_floatDefs[reg.Number] = {in.Values[0], in.Values[1], in.Values[2], in.Values[3]};
                break;
            case D3DSIO_DEFI:
                m_intDefs[reg.Number] = {in.Values[0], in.Values[1], in.Values[2], in.Values[3]};
                break;
            case D3DSIO_DEFB:
                m_boolDefs[reg.Number] = in.Values[0] != 0;
                break;
            case D3DSIO_DCL:
                Declaration(in);
                break;
            case D3DSIO_LABEL:
                // Labels are gathered ahead of the body because a call can stand before its label;
                // Compose writes a prototype for each number in this set.
                m_labels.insert(in.Sources[0].Register.Number);
                break;
            default:
                break;
            }
        }
    }

    // Keeps a dcl: sampler types, vertex and ps_3_0 inputs, vs_3_0 outputs.
    void Declaration(const ShaderInstruction& in) {
        const ShaderRegister& reg = in.Destination.Register;
        InputDecl decl{reg.Number, in.Usage, in.UsageIndex, in.Destination.Mask};
        if (reg.Type == D3DSPR_SAMPLER) {
            m_samplerTypes[reg.Number] = in.TextureType;
        } else if (reg.Type == D3DSPR_INPUT && (m_vertex || m_version >= k30)) {
            // Inputs of pixel shaders below 3.0 are not kept: there the register type and number
            // already name the varying, as RegisterText shows. From 3.0 on the usage has to come
            // from the dcl.
            m_inputs.push_back(decl);
        } else if (reg.Type == D3DSPR_OUTPUT && m_vertex) {
            m_outputs.push_back(decl);
        }
    }

    // Text --------------------------------------------------------------------------------

    // Appends a line of the body at the current indent.
    void Line(const std::string& text) {
        m_body.append(static_cast<std::size_t>(m_indent) * 4, ' ');
        m_body += text;
        m_body += '\n';
    }

    // The set merges repeated reads and keeps them sorted by usage, then index, so the
    // declarations made from it have a stable order.
    void UseVarying(DWORD usage, DWORD index) { m_varyingsRead.insert({usage, index}); }

    // The address of a relative operand (a0.<c> or aL), and the clamped index it makes.
    std::string AddressText(const ShaderRegister& address, DWORD component) {
        // Marks the address variable as used so that Compose declares it. aL is a plain int and
        // takes no component, while a0 is an ivec4 and needs one.
        if (address.Type == D3DSPR_LOOP) {
            m_usesLoop = true;
            return "aL";
        }
        m_usesAddress = true;
        return std::string("a0.") + kLetters[component & 3];
    }

    // The clamp keeps a computed index inside the array, whatever the address register holds at
    // run time. For c[a0.x + 5] with 256 constants this gives clamp(a0.x + 5, 0, 255). A count of
    // 0 would wrap to a huge limit, so count must be at least 1.
    std::string IndexText(const ShaderRegister& address, DWORD component, DWORD number,
                          DWORD count) {
        return "clamp(" + AddressText(address, component) + " + " + Num(number) + ", 0, " +
               Num(count - 1) + ")";
    }

    // A float constant: baked from def, else the uniform array (or its copy with the
    // definitions, for relative reads).
    std::string ConstantText(const ShaderSource& s, DWORD offset) {
        // The matrix instructions ask for consecutive rows through offset. The definition lookup
        // below uses the number with the offset added, so one row may be baked by def while its
        // neighbour comes from the uniform.
        const DWORD number = s.Register.Number + offset;
        std::string text;
        if (s.Relative) {
            // A relative read can land on any constant, so this flag makes Compose size the
            // uniform for the full range. When definitions exist the read goes to d3d_c, a copy in
            // which they have replaced the uniform's values.
            m_relativeConstants = true;
            const DWORD count = ConstantArrayLength();
            text = (m_floatDefs.empty() ? m_prefix + "c" : std::string("d3d_c")) + "[" +
                   IndexText(s.Address, s.AddressComponent, number, count) + "]";
        } else if (m_floatDefs.count(number) != 0) {
            text = m_prefix + "cdef" + Num(number);
        } else {
            // One past the highest constant read directly, which is the length the uniform array
            // needs: reading c7 makes it at least 8. Constants taken from def do not raise it.
            m_highestConstant = std::max(m_highestConstant, number + 1);
            text = m_prefix + "c[" + Num(number) + "]";
        }
        if (!m_vertex && m_version < k20) {
            // ps 1.x constants hold -1..1.
            text = "clamp(" + text + ", -1.0, 1.0)";
        }
        return text;
    }

    // The vec4 a source register names, before swizzle and modifier.
    std::string RegisterText(const ShaderSource& s, DWORD offset) {
        const DWORD n = s.Register.Number;
        switch (s.Register.Type) {
        case D3DSPR_TEMP:
            // Each bit stands for one r register that Compose must declare. The mask keeps the
            // shift below the width of the word.
            m_temps |= 1u << (n & 31);
            return "r" + Num(n);
        case D3DSPR_INPUT:
            if (m_vertex || m_version >= k30) {
                // These counts match the lengths of the v arrays that VertexInterface and
                // PixelInterface declare, 16 and 10, and must change together with them.
                const DWORD count = m_vertex ? 16 : 10;
                return s.Relative ? "v[" + IndexText(s.Address, s.AddressComponent, n, count) + "]"
                                  : "v[" + Num(n) + "]";
            }
            // Below 3.0 a pixel shader's v registers are the interpolated colours, so v1 reads the
            // varying d3d_Color1 directly.
            UseVarying(D3DDECLUSAGE_COLOR, n);
            return "d3d_Color" + Num(n);
        case D3DSPR_CONST:
            return ConstantText(s, offset);
        case D3DSPR_TEXTURE:
            // Before 1.4 a t register is a variable that texture instructions write and later ones
            // read. From 1.4 on it is the interpolated coordinate itself, so the varying is read
            // with no copy between.
            if (m_version < k14) {
                m_textureRegisters |= 1u << (n & 7);
                return "t" + Num(n);
            }
            UseVarying(D3DDECLUSAGE_TEXCOORD, n);
            return "d3d_TexCoord" + Num(n);
        case D3DSPR_MISCTYPE:
            if (n == 0) {
                // The flag is part of the result and also makes PixelInterface declare d3d_vPos
                // and the d3d_fragFixup uniform it is computed from.
                m_out.ReadsPosition = true;
                return "d3d_vPos";
            }
            m_readsFace = true;
            return "d3d_vFace";
        default:
            return "vec4(0.0)";
        }
    }

    // Source
    //   The vec4 value of a source operand (register offset rows further on for the matrix
    //   instructions), swizzled and modified.
    std::string Source(const ShaderSource& s, DWORD offset = 0) {
        const std::string x = RegisterText(s, offset) + SwizzleText(s.Swizzle);
        // The modifier is stored shifted down, so it is shifted back to compare with the D3DSPSM_*
        // values. Most results are put in parentheses, because callers paste the text into larger
        // expressions and append swizzles to it.
        switch (s.Modifier << D3DSP_SRCMOD_SHIFT) {
        case D3DSPSM_NEG:
            return "(-" + x + ")";
        case D3DSPSM_BIAS:
            return "(" + x + " - 0.5)";
        case D3DSPSM_BIASNEG:
            return "(0.5 - " + x + ")";
        case D3DSPSM_SIGN:
            return "(2.0 * " + x + " - 1.0)";
        case D3DSPSM_SIGNNEG:
            return "(1.0 - 2.0 * " + x + ")";
        case D3DSPSM_COMP:
            return "(1.0 - " + x + ")";
        case D3DSPSM_X2:
            return "(2.0 * " + x + ")";
        case D3DSPSM_X2NEG:
            return "(-2.0 * " + x + ")";
        case D3DSPSM_DZ:
            // The divisor is the z of the value after its swizzle, not of the register. An r0
            // swizzled .xyww is thus divided by r0.w.
            return "(" + x + " / " + x + ".z)";
        case D3DSPSM_DW:
            return "(" + x + " / " + x + ".w)";
        case D3DSPSM_ABS:
            return "abs(" + x + ")";
        case D3DSPSM_ABSNEG:
            return "(-abs(" + x + "))";
        default:
            return x;
        }
    }

    // The scalar a scalar instruction reads: the last component its swizzle selects.
    std::string Scalar(const ShaderSource& s) { return "(" + Source(s) + ").w"; }

    // Flag
    //   The bool of a b register or of the predicate's first selected component.
    std::string Flag(const ShaderSource& s) {
        std::string text;
        // A predicate is a variable of the program, while a b register is either a baked constant
        // or a uniform. Reading the uniform sets a bit in the result's mask, which also decides
        // whether Compose declares the array.
        if (s.Register.Type == D3DSPR_PREDICATE) {
            m_usesPredicate = true;
            text = std::string("p0.") + kLetters[s.Swizzle & 3];
        } else if (m_boolDefs.count(s.Register.Number) != 0) {
            text = m_prefix + "bdef" + Num(s.Register.Number);
        } else {
            m_out.BoolConstantMask |= 1u << (s.Register.Number & 15);
            text = m_prefix + "b[" + Num(s.Register.Number) + "]";
        }
        return s.Modifier == (D3DSPSM_NOT >> D3DSP_SRCMOD_SHIFT) ? "!" + text : text;
    }

    // The ivec4 of an i register: baked from defi, else the uniform.
    std::string Integer(const ShaderSource& s) {
        if (m_intDefs.count(s.Register.Number) != 0) {
            return m_prefix + "idef" + Num(s.Register.Number);
        }
        // A defi constant leaves the mask alone, so the mask describes just the registers read
        // from the uniform.
        m_out.IntConstantMask |= 1u << (s.Register.Number & 15);
        return m_prefix + "i[" + Num(s.Register.Number) + "]";
    }

    // The variable a destination register is kept in.
    std::string DestinationText(const ShaderDestination& d) {
        const DWORD n = d.Register.Number;
        switch (d.Register.Type) {
        case D3DSPR_TEMP:
            m_temps |= 1u << (n & 31);
            return "r" + Num(n);
        case D3DSPR_TEXTURE: // a0 in a vertex shader
            // The address register of a vertex shader and the texture register of a pixel shader
            // share one type value, so the shader kind decides which is meant.
            if (m_vertex) {
                m_usesAddress = true;
                return "a0";
            }
            m_textureRegisters |= 1u << (n & 7);
            return "t" + Num(n);
        case D3DSPR_RASTOUT:
            // Noted so that the epilogue of a vertex program below 3.0 sets gl_PointSize only when
            // the program writes a point size.
            if (n == 2) {
                m_writesPointSize = true;
            }
            return n == 0 ? "d3d_oPos" : (n == 1 ? "d3d_oFog" : "d3d_oPts");
        case D3DSPR_ATTROUT:
            return "oD" + Num(n);
        case D3DSPR_OUTPUT:
            // The same type value means a texture coordinate output below 3.0 and a general output
            // register from 3.0 on. The limit of 12 is the length of the o array declared in
            // VertexInterface.
            if (m_version < k30) {
                return "oT" + Num(n);
            }
            return d.Relative ? "o[" + IndexText(d.Address, 0, n, 12) + "]" : "o[" + Num(n) + "]";
        case D3DSPR_COLOROUT:
            // PixelInterface declares an output variable for each bit set here, so a colour that
            // is not recorded would be written to an undeclared name.
            m_out.ColorOutputs |= 1u << (n & 3);
            return "oC" + Num(n);
        case D3DSPR_DEPTHOUT:
            m_out.WritesDepth = true;
            return "oDepth";
        case D3DSPR_PREDICATE:
            m_usesPredicate = true;
            return "p0";
        default:
            return "d3d_unused";
        }
    }

    // The predicate of the components of a write mask, as a bool of that size.
    std::string PredicateFor(const ShaderInstruction& in, DWORD mask) {
        m_usesPredicate = true;
        std::string letters;
        // Walks the written components and picks the predicate component that the swizzle assigns
        // to each. With mask 0x5 the identity swizzle gives p0.xz, and a replicated y (0x55) gives
        // p0.yy.
        for (unsigned i = 0; i < 4; ++i) {
            if ((mask >> i & 1) != 0) {
                letters += kLetters[in.Predicate.Swizzle >> (2 * i) & 3];
            }
        }
        const std::string p = "p0." + letters;
        if (in.Predicate.Modifier != (D3DSPSM_NOT >> D3DSP_SRCMOD_SHIFT)) {
            return p;
        }
        // The GLSL operator ! takes a single bool; a vector of them needs not().
        return letters.size() == 1 ? "!" + p : "not(" + p + ")";
    }

    // Compute
    //   Declares name with the instruction's value, its result shift and saturation applied.
    void Compute(const ShaderInstruction& in, const std::string& name, const std::string& value,
                 ValueKind kind) {
        // The temporary has four components whatever the write mask is; Store picks the written
        // ones. Keeping the value in a temporary lets shift and saturation work on it before the
        // destination changes.
        const char* type =
            kind == ValueKind::Float ? "vec4" : (kind == ValueKind::Int ? "ivec4" : "bvec4");
        Line(std::string(type) + " " + name + " = " + value + ";");
        // Address and predicate values take neither a result shift nor saturation.
        if (kind != ValueKind::Float) {
            return;
        }
        const DWORD shift = in.Destination.Shift;
        // The shift is a signed 4-bit power of two. 1 to 3 multiply by 2, 4 or 8; 13 to 15 stand
        // for -3 to -1, and 1 << (16 - shift) divides by 8, 4 or 2.
        if (shift >= 1 && shift <= 3) {
            Line(name + " *= " + Num(1u << shift) + ".0;");
        } else if (shift >= 13) {
            Line(name + " /= " + Num(1u << (16 - shift)) + ".0;");
        }
        // Saturation must follow the shift: 0.75 doubled and then clamped gives 1.0, while
        // clamping first would leave 1.5.
        if ((in.Destination.Modifiers & D3DSPDM_SATURATE) != 0) {
            Line(name + " = clamp(" + name + ", 0.0, 1.0);");
        }
    }

    // Store
    //   Writes the masked components of name to the destination, only where the predicate
    //   holds for a predicated instruction.
    void Store(const ShaderInstruction& in, const std::string& name, ValueKind kind) {
        const DWORD mask = in.Destination.Mask;
        const std::string dst = DestinationText(in.Destination) + MaskText(mask);
        // The same mask is put on both sides, so components stay in place: mask 0x5 writes r0.xz =
        // d3d_t.xz.
        const std::string value = name + MaskText(mask);
        if (!in.Predicated) {
            Line(dst + " = " + value + ";");
            return;
        }
        const unsigned size = MaskSize(mask);
        const std::string p = PredicateFor(in, mask);
        if (kind == ValueKind::Float) {
            // With a bool selector mix() chooses per component and does not blend. Where the
            // predicate is false the destination is assigned its own old value.
            Line(dst + " = mix(" + dst + ", " + value + ", " + p + ");");
            return;
        }
        // In GLSL 3.30 mix() with a bool selector exists for floats only, so int and bool values
        // go through float and back. Integers up to 2^24 in magnitude survive that exactly. One
        // written component needs the scalar types, which VectorType gives for size 1.
        const std::string floats = VectorType("float", size);
        Line(dst + " = " + VectorType(kind == ValueKind::Int ? "int" : "bool", size) + "(mix(" +
             floats + "(" + dst + "), " + floats + "(" + value + "), " + p + "));");
    }

    // Computes and stores one instruction's value in a block of its own.
    void Write(const ShaderInstruction& in, const std::string& value,
               ValueKind kind = ValueKind::Float) {
        // The braces limit the scope of d3d_t, so each instruction can reuse the name.
        Line("{");
        ++m_indent;
        Compute(in, "d3d_t", value, kind);
        Store(in, "d3d_t", kind);
        --m_indent;
        Line("}");
    }

    // Samples ----------------------------------------------------------------------------

    // The texture type of a sampler: the options' for ps 1.x stages, else its dcl (2D when
    // undeclared); the name of its uniform, recorded as used; the coordinate it takes; a sample.
    DWORD SamplerType(DWORD sampler) {
        // A 1.x pixel shader does not state the type of its textures, so it has to come from the
        // options. The translation is therefore valid only for stages bound with those types.
        if (!m_vertex && m_version < k20) {
            return m_options.TextureTypes[sampler & 7];
        }
        const DWORD type = m_samplerTypes[sampler & 15];
        return type == 0 ? D3DSTT_2D : type;
    }

    std::string SamplerName(DWORD sampler) {
        const DWORD type = SamplerType(sampler);
        // A nonzero entry makes Compose declare the uniform and list the sampler in the result, so
        // a sampler must be named through this method.
        m_samplersUsed[sampler & 15] = type;
        return m_prefix + "s" + Num(sampler & 15);
    }

    std::string Coordinate(DWORD sampler, const std::string& coord) {
        // Cube and volume samplers take three components and a 2D sampler two. Callers can hand
        // over any vec4 expression, as the surplus components are cut off here.
        return "(" + coord + (SamplerType(sampler) == D3DSTT_2D ? ").xy" : ").xyz");
    }

    std::string Sample(DWORD sampler, const std::string& coord) {
        return "texture(" + SamplerName(sampler) + ", " + Coordinate(sampler, coord) + ")";
    }

    // The texture coordinate varying of a stage, recorded as read.
    std::string TexCoord(DWORD stage) {
        UseVarying(D3DDECLUSAGE_TEXCOORD, stage & 7);
        return "d3d_TexCoord" + Num(stage & 7);
    }

    // The ps 1.1-1.3 texture coordinate of a stage, divided by the last of its count when it
    // is projected.
    std::string StageCoordinate(DWORD stage) {
        const std::string coord = TexCoord(stage);
        // Set for each stage sampled this way, whether or not the options project it at present,
        // since the text depends on that option.
        m_out.ProjectableStages |= 1u << (stage & 7);
        const BYTE count = m_options.Projected[stage & 7];
        // The divisor is the last coordinate in use: a count of 3 divides by z and a count of 4 by
        // w. Any count outside 2 to 4 leaves the coordinate undivided.
        if (count >= 2 && count <= 4) {
            return "(" + coord + " / " + coord + "." + kLetters[count - 1] + ")";
        }
        return coord;
    }

    // texld (plain, projected, biased), texldl and texldd of 2.0 on.
    std::string Texld(const ShaderInstruction& in) {
        // From 2.0 on the sampler is an operand of its own, so its number is independent of the
        // destination register.
        const DWORD sampler = in.Sources[1].Register.Number;
        const std::string coord = Source(in.Sources[0]);
        switch (in.Opcode) {
        case D3DSIO_TEXLDL:
            // The level of detail travels in the w of the coordinate, next to the components used
            // for the lookup.
            return "textureLod(" + SamplerName(sampler) + ", " + Coordinate(sampler, coord) +
                   ", (" + coord + ").w)";
        case D3DSIO_TEXLDD:
            // The two gradients are cut to the same number of components as the coordinate, as
            // textureGrad requires.
            return "textureGrad(" + SamplerName(sampler) + ", " + Coordinate(sampler, coord) +
                   ", " + Coordinate(sampler, Source(in.Sources[2])) + ", " +
                   Coordinate(sampler, Source(in.Sources[3])) + ")";
        default:
            break;
        }
        // Specific holds bits 16 to 23 of the instruction token moved down to bit 0, so the token
        // constants are moved down by 16 as well.
        if ((in.Specific & (D3DSI_TEXLD_PROJECT >> 16)) != 0) {
            return Sample(sampler, "(" + coord + " / (" + coord + ").w)");
        }
        if ((in.Specific & (D3DSI_TEXLD_BIAS >> 16)) != 0) {
            return "texture(" + SamplerName(sampler) + ", " + Coordinate(sampler, coord) + ", (" +
                   coord + ").w)";
        }
        return Sample(sampler, coord);
    }

    // The bump-environment matrix uniform of a stage, recorded as read.
    std::string BumpMatrix(DWORD stage) {
        // Any bit set here makes Compose declare both the matrix and the luminance arrays. The
        // luminance is used by texbeml alone, which also reads the matrix, so one mask covers
        // both.
        m_out.BumpStages |= 1u << (stage & 7);
        return "d3d_bumpEnv[" + Num(stage & 7) + "]";
    }

    // Instructions -----------------------------------------------------------------------

    // Value
    //   The value of an instruction that computes one value for its destination; false for
    //   the others.
    bool Value(const ShaderInstruction& in, std::string& value, ValueKind& kind) {
        // Float is the default and the groups change kind just for int or bool results. Each group
        // returns false before building any text for a foreign opcode, so trying them in turn
        // records no uses by accident. A false result sends the instruction to Other.
        kind = ValueKind::Float;
        return ArithmeticValue(in, value, kind) || FunctionValue(in, value) ||
               MatrixValue(in, value) || SelectValue(in, value, kind) || TextureValue(in, value);
    }

    // ArithmeticValue
    //   The value of a move, a sum, a product, a dot, a derivative or another per-component
    //   operation; false for any other instruction.
    bool ArithmeticValue(const ShaderInstruction& in, std::string& value, ValueKind& kind) {
        const ShaderSource* s = in.Sources;
        auto src = [&](unsigned i) { return Source(s[i]); };
        switch (in.Opcode) {
        case D3DSIO_MOV:
            // A mov to the address register rounds down, so 1.7 selects index 1. The mova case
            // below rounds to the nearest instead, so the same 1.7 gives 2.
            if (m_vertex && in.Destination.Register.Type == D3DSPR_ADDR) {
                kind = ValueKind::Int;
                value = "ivec4(floor(" + src(0) + "))";
            } else {
                value = src(0);
            }
            return true;
        case D3DSIO_MOVA:
            kind = ValueKind::Int;
            value = "ivec4(floor(" + src(0) + " + 0.5))";
            return true;
        case D3DSIO_ADD:
            value = "(" + src(0) + " + " + src(1) + ")";
            return true;
        case D3DSIO_SUB:
            value = "(" + src(0) + " - " + src(1) + ")";
            return true;
        case D3DSIO_MUL:
            value = "(" + src(0) + " * " + src(1) + ")";
            return true;
        case D3DSIO_MAD:
            value = "(" + src(0) + " * " + src(1) + " + " + src(2) + ")";
            return true;
        case D3DSIO_DP3:
            // A dot product is one number; the vec4 constructor copies it to all four components
            // so that any write mask can take it.
            value = "vec4(dot((" + src(0) + ").xyz, (" + src(1) + ").xyz))";
            return true;
        case D3DSIO_DP4:
            value = "vec4(dot(" + src(0) + ", " + src(1) + "))";
            return true;
        case D3DSIO_DP2ADD:
            value = "vec4(dot((" + src(0) + ").xy, (" + src(1) + ").xy) + " + Scalar(s[2]) + ")";
            return true;
        case D3DSIO_MIN:
            value = "min(" + src(0) + ", " + src(1) + ")";
            return true;
        case D3DSIO_MAX:
            value = "max(" + src(0) + ", " + src(1) + ")";
            return true;
        case D3DSIO_LRP:
            // mix(a, b, t) is a at t = 0, while lrp gives its second source at weight 1, hence the
            // reversed order. With weight 0.25 and sources 8 and 4 the result is 4 * 0.75 + 8 *
            // 0.25 = 5.
            value = "mix(" + src(2) + ", " + src(1) + ", " + src(0) + ")";
            return true;
        case D3DSIO_FRC:
            value = "fract(" + src(0) + ")";
            return true;
        case D3DSIO_CRS:
            value = "vec4(cross((" + src(0) + ").xyz, (" + src(1) + ").xyz), 0.0)";
            return true;
        case D3DSIO_SGN:
            value = "sign(" + src(0) + ")";
            return true;
        case D3DSIO_ABS:
            value = "abs(" + src(0) + ")";
            return true;
        case D3DSIO_DSX:
            value = "dFdx(" + src(0) + ")";
            return true;
        case D3DSIO_DSY:
            // The vertical derivative is scaled by the same factor that is applied to
            // gl_FragCoord.y, so both agree on the direction of y. Setting ReadsPosition is what
            // gets the d3d_fragFixup uniform declared, even if the program never reads vPos.
            m_out.ReadsPosition = true;
            value = "(dFdy(" + src(0) + ") * d3d_fragFixup.x)";
            return true;
        default:
            return false;
        }
    }

    // FunctionValue
    //   The value of a reciprocal, an exponent, a logarithm, a power, the lighting helpers,
    //   a normalisation or a sine and cosine; false for any other instruction.
    bool FunctionValue(const ShaderInstruction& in, std::string& value) {
        const ShaderSource* s = in.Sources;
        auto src = [&](unsigned i) { return Source(s[i]); };
        // Below 2.0 expp and logp return a different partial result in each component, which the
        // helper functions build. From 2.0 on they are one value copied to all four.
        const bool sm1 = m_version < k20;
        switch (in.Opcode) {
        case D3DSIO_RCP:
            value = "vec4(1.0 / " + Scalar(s[0]) + ")";
            return true;
        case D3DSIO_RSQ:
            // The absolute value is taken first because inversesqrt, like log2 and pow below, is
            // undefined in GLSL for a negative argument.
            value = "vec4(inversesqrt(abs(" + Scalar(s[0]) + ")))";
            return true;
        case D3DSIO_EXP:
            value = "vec4(exp2(" + Scalar(s[0]) + "))";
            return true;
        case D3DSIO_EXPP:
            value = sm1 ? "d3d_expp(" + Scalar(s[0]) + ")" : "vec4(exp2(" + Scalar(s[0]) + "))";
            return true;
        case D3DSIO_LOG:
            value = "vec4(log2(abs(" + Scalar(s[0]) + ")))";
            return true;
        case D3DSIO_LOGP:
            value =
                sm1 ? "d3d_logp(" + Scalar(s[0]) + ")" : "vec4(log2(abs(" + Scalar(s[0]) + ")))";
            return true;
        case D3DSIO_POW:
            value = "vec4(pow(abs(" + Scalar(s[0]) + "), " + Scalar(s[1]) + "))";
            return true;
        case D3DSIO_LIT:
            value = "d3d_lit(" + src(0) + ")";
            return true;
        case D3DSIO_DST:
            value = "vec4(1.0, (" + src(0) + ").y * (" + src(1) + ").y, (" + src(0) + ").z, (" +
                    src(1) + ").w)";
            return true;
        case D3DSIO_NRM:
            value = "d3d_nrm(" + src(0) + ")";
            return true;
        case D3DSIO_SINCOS:
            // The cosine goes to x and the sine to y. The angle is read from source 0 and any
            // further sources are ignored, as the GLSL functions need no series constants.
            value = "vec4(cos(" + Scalar(s[0]) + "), sin(" + Scalar(s[0]) + "), 0.0, 0.0)";
            return true;
        default:
            return false;
        }
    }

    // MatrixValue
    //   The value of an m4x4, m4x3, m3x4, m3x3 or m3x2 product; false for any other
    //   instruction.
    bool MatrixValue(const ShaderInstruction& in, std::string& value) {
        switch (in.Opcode) {
        case D3DSIO_M4x4:
            // The first digit of the mnemonic is the width of the vector and the second the number
            // of rows, but MatrixRows takes the rows first. m4x3 is therefore 3 rows of width 4.
            value = MatrixRows(in, 4, 4);
            return true;
        case D3DSIO_M4x3:
            value = MatrixRows(in, 3, 4);
            return true;
        case D3DSIO_M3x4:
            value = MatrixRows(in, 4, 3);
            return true;
        case D3DSIO_M3x3:
            value = MatrixRows(in, 3, 3);
            return true;
        case D3DSIO_M3x2:
            value = MatrixRows(in, 2, 3);
            return true;
        default:
            return false;
        }
    }

    // MatrixRows
    //   Source 0 dotted with count registers from source 1 on, over width components (4 or
    //   the xyz of 3), as a vec4 whose components past the count are 0.
    std::string MatrixRows(const ShaderInstruction& in, unsigned count, unsigned width) {
        const ShaderSource* s = in.Sources;
        std::string text = "vec4(";
        // For m4x3 with v0 and c4 this gives vec4(dot(v[0], vs_c[4]), dot(v[0], vs_c[5]),
        // dot(v[0], vs_c[6]), 0.0). Source 0 is repeated in each row, and asking for source 1 with
        // offset i moves one constant further.
        for (unsigned i = 0; i < 4; ++i) {
            if (i != 0) {
                text += ", ";
            }
            if (i >= count) {
                text += "0.0";
            } else if (width == 4) {
                text += "dot(" + Source(s[0]) + ", " + Source(s[1], i) + ")";
            } else {
                text += "dot((" + Source(s[0]) + ").xyz, (" + Source(s[1], i) + ").xyz)";
            }
        }
        return text + ")";
    }

    // SelectValue
    //   The value of a comparison (slt, sge, setp into a predicate) or of a choice between two
    //   sources (cnd, cmp); false for any other instruction.
    bool SelectValue(const ShaderInstruction& in, std::string& value, ValueKind& kind) {
        const ShaderSource* s = in.Sources;
        auto src = [&](unsigned i) { return Source(s[i]); };
        switch (in.Opcode) {
        case D3DSIO_SLT:
            // Converting a bvec4 to a vec4 turns true into 1.0 and false into 0.0, which is the
            // result slt and sge need.
            value = "vec4(lessThan(" + src(0) + ", " + src(1) + "))";
            return true;
        case D3DSIO_SGE:
            value = "vec4(greaterThanEqual(" + src(0) + ", " + src(1) + "))";
            return true;
        case D3DSIO_CND:
            // Before 1.4 one test of the w component picks the whole vector; from 1.4 on each
            // component is tested by itself. Exactly 0.5 selects the last source in both forms.
            if (m_version < k14) {
                value = "((" + src(0) + ").w > 0.5 ? " + src(1) + " : " + src(2) + ")";
            } else {
                value =
                    "mix(" + src(2) + ", " + src(1) + ", greaterThan(" + src(0) + ", vec4(0.5)))";
            }
            return true;
        case D3DSIO_CMP:
            // Componentwise choice: zero or more takes source 1, below zero takes source 2. The
            // bool selector of mix() picks a value and does not blend.
            value =
                "mix(" + src(2) + ", " + src(1) + ", greaterThanEqual(" + src(0) + ", vec4(0.0)))";
            return true;
        case D3DSIO_SETP:
            kind = ValueKind::Bool;
            // The comparison comes from the instruction token and the result is a bvec4, which
            // Store writes to p0 under the mask.
            value =
                std::string(ComparisonFunction(in.Specific)) + "(" + src(0) + ", " + src(1) + ")";
            return true;
        default:
            return false;
        }
    }

    // TextureValue
    //   The value of a texture coordinate, a sample (tex, texld and its kinds, texreg2*) or
    //   a bump-environment offset; false for any other instruction.
    bool TextureValue(const ShaderInstruction& in, std::string& value) {
        const ShaderSource* s = in.Sources;
        auto src = [&](unsigned i) { return Source(s[i]); };
        switch (in.Opcode) {
        case D3DSIO_BEM: {
            const std::string m = BumpMatrix(in.Destination.Register.Number);
            // The offset takes x and z of the matrix for the first component and y and w for the
            // second. With matrix (0.5, 0, 0, 0.25) and source 1 of (0.2, 0.8) it is (0.1, 0.2),
            // added to the xy of source 0.
            value = "vec4((" + src(0) + ").xy + vec2(dot((" + src(1) + ").xy, " + m +
                    ".xz), dot((" + src(1) + ").xy, " + m + ".yw)), 0.0, 0.0)";
            return true;
        }
        case D3DSIO_TEXCOORD:
            // Before 1.4 the instruction has no source: the destination number names the stage,
            // the coordinate is clamped to 0..1 and w is set to 1. Later versions name the source
            // and take it unclamped.
            if (m_version < k14) {
                value = "vec4(clamp(" + TexCoord(in.Destination.Register.Number) +
                        ".xyz, 0.0, 1.0), 1.0)";
            } else {
                value = src(0);
            }
            return true;
        case D3DSIO_TEX:
            // The meaning of tex depends on the version. Before 1.4 the destination number gives
            // both the coordinate and the sampler; in 1.4 it gives the sampler and the source is
            // the coordinate; from 2.0 on the sampler is an operand too.
            if (m_version < k14) {
                const DWORD stage = in.Destination.Register.Number;
                value = Sample(stage, StageCoordinate(stage));
            } else if (m_version == k14) {
                value = Sample(in.Destination.Register.Number, src(0));
            } else {
                value = Texld(in);
            }
            return true;
        case D3DSIO_TEXLDL:
        case D3DSIO_TEXLDD:
            value = Texld(in);
            return true;
        case D3DSIO_TEXREG2AR:
            // The reordering puts alpha first and red second, so that the .xy taken for a 2D
            // sampler is (alpha, red). The case below moves green and blue to the front in the
            // same way.
            value = Sample(in.Destination.Register.Number, "(" + src(0) + ").wxyz");
            return true;
        case D3DSIO_TEXREG2GB:
            value = Sample(in.Destination.Register.Number, "(" + src(0) + ").yzxw");
            return true;
        case D3DSIO_TEXREG2RGB:
            value = Sample(in.Destination.Register.Number, src(0));
            return true;
        default:
            return false;
        }
    }

    // The dot of a stage's texture coordinate with a source, as the texm3x* family takes it.
    std::string TexmDot(const ShaderInstruction& in) {
        // The destination number doubles as the stage, so the rows of a matrix come from the
        // coordinates of the consecutive stages that the pads and the last row name.
        return "dot(" + TexCoord(in.Destination.Register.Number) + ".xyz, (" +
               Source(in.Sources[0]) + ").xyz)";
    }

    // A pad row of a texm3x2 or texm3x3 group, into the next component of d3d_texm.
    void TexmPad(const ShaderInstruction& in) {
        m_usesTexm = true;
        // The first pad of a group fills x and the second y. The remainder keeps the index inside
        // the vec3 d3d_texm.
        Line(std::string("d3d_texm.") + kLetters[m_texmRow % 3] + " = " + TexmDot(in) + ";");
        ++m_texmRow;
    }

    // TexmLast
    //   The last row of a texm3x2 or texm3x3 group, into the component after the pads.
    void TexmLast(const ShaderInstruction& in, unsigned rows) {
        m_usesTexm = true;
        // The last row's place follows from the size of the group, y for two rows and z for three,
        // not from the pads counted. Resetting the counter lets the next group start at x again.
        Line(std::string("d3d_texm.") + kLetters[rows - 1] + " = " + TexmDot(in) + ";");
        m_texmRow = 0;
    }

    // The depth of texdepth and texm3x2depth: 1 for a zero denominator.
    void Depth(const std::string& numerator, const std::string& denominator) {
        // The flag makes PixelInterface declare oDepth and copy its x to gl_FragDepth. A zero
        // denominator is tested in the shader, so the division is not reached for it.
        m_out.WritesDepth = true;
        Line("oDepth = vec4(" + denominator + " == 0.0 ? 1.0 : clamp(" + numerator + " / " +
             denominator + ", 0.0, 1.0));");
    }

    // Other
    //   The instructions that are not one value: texture-matrix rows, depth, kill, flow.
    void Other(const ShaderInstruction& in) {
        const DWORD m = in.Destination.Register.Number;
        switch (in.Opcode) {
        case D3DSIO_TEXBEM:
        case D3DSIO_TEXBEML: {
            // The destination number selects the stage throughout: its matrix, its coordinate and
            // its sampler.
            const std::string e = BumpMatrix(m);
            const std::string s = Source(in.Sources[0]);
            const std::string moved = TexCoord(m) + ".xy + vec2(dot((" + s + ").xy, " + e +
                                      ".xz), dot((" + s + ").xy, " + e + ".yw))";
            // A cube or volume bound there takes the moved xy with the coordinate's own z.
            std::string value =
                SamplerType(m) == D3DSTT_2D
                    ? "texture(" + SamplerName(m) + ", " + moved + ")"
                    : "texture(" + SamplerName(m) + ", vec3(" + moved + ", " + TexCoord(m) + ".z))";
            if (in.Opcode == D3DSIO_TEXBEML) {
                const std::string l = "d3d_bumpLum[" + Num(m & 7) + "]";
                // The luminance factor is the source's z times the scale in l.x plus the offset in
                // l.y. It multiplies the colour alone; alpha is multiplied by 1.0. With z 0.5,
                // scale 2 and offset 0.25 the factor is 1.25.
                value =
                    "(" + value + " * vec4(vec3((" + s + ").z * " + l + ".x + " + l + ".y), 1.0))";
            }
            Write(in, value);
            return;
        }
        case D3DSIO_TEXM3x2PAD:
        case D3DSIO_TEXM3x3PAD:
            TexmPad(in);
            return;
        case D3DSIO_TEXM3x2TEX:
            TexmLast(in, 2);
            // TexmLast must run first, as it emits the line that completes d3d_texm before this
            // sample reads it. The vec4 wrapper gives Sample enough components for any sampler
            // type.
            Write(in, Sample(m, "vec4(d3d_texm.xy, 0.0, 0.0)"));
            return;
        case D3DSIO_TEXM3x2DEPTH:
            TexmLast(in, 2);
            Depth("d3d_texm.x", "d3d_texm.y");
            return;
        case D3DSIO_TEXM3x3TEX:
            TexmLast(in, 3);
            Write(in, Sample(m, "vec4(d3d_texm, 0.0)"));
            return;
        case D3DSIO_TEXM3x3:
            TexmLast(in, 3);
            Write(in, "vec4(d3d_texm, 1.0)");
            return;
        case D3DSIO_TEXM3x3SPEC:
        case D3DSIO_TEXM3x3VSPEC: {
            TexmLast(in, 3);
            std::string eye;
            if (in.Opcode == D3DSIO_TEXM3x3SPEC) {
                eye = "(" + Source(in.Sources[1]) + ").xyz";
            } else {
                // The eye vector is spread over the w components of three consecutive stages: for
                // stage 3 they are those of stages 1, 2 and 3. The guards keep the unsigned
                // subtraction from wrapping for small numbers.
                const DWORD first = m >= 2 ? m - 2 : 0;
                eye = "vec3(" + TexCoord(first) + ".w, " + TexCoord(m >= 1 ? m - 1 : 0) + ".w, " +
                      TexCoord(m) + ".w)";
            }
            Line("{");
            ++m_indent;
            Line("vec3 d3d_e = " + eye + ";");
            // Reflects the eye vector about the normal; dividing by the normal's squared length
            // means it need not be normalised. Normal (0, 0, 2) and eye (1, 0, 1) give (0, 0, 2) -
            // (1, 0, 1) = (-1, 0, 1).
            Line("vec3 d3d_r = 2.0 * d3d_texm * dot(d3d_texm, d3d_e) / dot(d3d_texm, d3d_texm) "
                 "- d3d_e;");
            // Write opens an inner block, where d3d_r and d3d_e are still visible; the outer block
            // lets a later instruction declare the same names.
            Write(in, Sample(m, "vec4(d3d_r, 0.0)"));
            --m_indent;
            Line("}");
            return;
        }
        case D3DSIO_TEXDP3TEX:
            Write(in, Sample(m, "vec4(" + TexmDot(in) + ", 0.0, 0.0, 0.0)"));
            return;
        case D3DSIO_TEXDP3:
            Write(in, "vec4(" + TexmDot(in) + ")");
            return;
        case D3DSIO_TEXDEPTH:
            Depth("r" + Num(m) + ".x", "r" + Num(m) + ".y");
            // The register's name was written out by hand above and not through RegisterText, so
            // its use has to be recorded here.
            m_temps |= 1u << (m & 31);
            return;
        case D3DSIO_TEXKILL:
            Kill(in);
            return;
        default:
            // What is left is flow control, or an instruction that emits nothing, such as a dcl.
            Flow(in);
            return;
        }
    }

    // texkill: discards when a tested component is below zero.
    void Kill(const ShaderInstruction& in) {
        const ShaderDestination& d = in.Destination;
        std::string value;
        std::string zero = "vec3(0.0)";
        if (m_version < k20) {
            // 1.x tests the first three components: of the coordinates for a t register.
            value = d.Register.Type == D3DSPR_TEXTURE ? TexCoord(d.Register.Number) + ".xyz"
                                                      : DestinationText(d) + ".xyz";
        } else {
            // The tested register is encoded as a destination but is read here. Going through a
            // source operand gives the readable name, the varying for a t register, and records
            // the use.
            ShaderSource s;
            s.Register = d.Register;
            value = RegisterText(s, 0) + MaskText(d.Mask);
            const unsigned size = MaskSize(d.Mask);
            zero = size == 1 ? "0.0" : VectorType("float", size) + "(0.0)";
            // lessThan and any work on vectors, so a single tested component needs the plain
            // scalar comparison.
            if (size == 1) {
                Guarded(in, "if (" + value + " < 0.0) discard;");
                return;
            }
        }
        Guarded(in, "if (any(lessThan(" + value + ", " + zero + "))) discard;");
    }

    // Emits a statement, under the predicate's first component for a predicated instruction.
    void Guarded(const ShaderInstruction& in, const std::string& statement) {
        if (!in.Predicated) {
            Line(statement);
            return;
        }
        // Mask 1 asks for the predicate of the x component, which is a single bool that an if can
        // test.
        Line("if (" + PredicateFor(in, 1) + ") {");
        ++m_indent;
        Line(statement);
        --m_indent;
        Line("}");
    }

    // Flow control: blocks open and close, loops keep aL, labels become functions.
    void Flow(const ShaderInstruction& in) {
        const ShaderSource* s = in.Sources;
        // The loop depth numbers the helper variables, so the counter of an inner loop does not
        // hide the one of the loop around it.
        const std::string depth = Num(m_loopDepth);
        switch (in.Opcode) {
        case D3DSIO_IF:
            Line("if (" + Flag(s[0]) + ") {");
            ++m_indent;
            return;
        case D3DSIO_IFC:
            // Both sides are reduced to the x of their swizzled value, as the operator compares
            // scalars.
            Line("if ((" + Source(s[0]) + ").x " + ComparisonOperator(in.Specific) + " (" +
                 Source(s[1]) + ").x) {");
            ++m_indent;
            return;
        case D3DSIO_ELSE:
            --m_indent;
            Line("} else {");
            ++m_indent;
            return;
        case D3DSIO_ENDIF:
        case D3DSIO_ENDREP:
            --m_indent;
            Line("}");
            // An endrep also leaves a loop level, which rep entered; an endif must leave the depth
            // unchanged.
            if (in.Opcode == D3DSIO_ENDREP) {
                --m_loopDepth;
            }
            return;
        case D3DSIO_REP: {
            // The count is limited to 255 and a negative one runs the loop zero times.
            const std::string count = "clamp(" + Integer(s[0]) + ".x, 0, 255)";
            Line("for (int d3d_n" + depth + " = 0; d3d_n" + depth + " < " + count + "; ++d3d_n" +
                 depth + ") {");
            ++m_indent;
            ++m_loopDepth;
            return;
        }
        case D3DSIO_LOOP: {
            m_usesLoop = true;
            const std::string i = Integer(s[1]);
            Line("{");
            ++m_indent;
            // aL is one global variable, so its value is saved here and put back at endloop; an
            // outer loop then finds its own aL again. The extra block holds the saved copy. For an
            // integer constant (3, 2, 4) the body runs three times with aL equal to 2, 6 and 10.
            Line("int d3d_aL" + depth + " = aL;");
            Line("aL = " + i + ".y;");
            Line("for (int d3d_n" + depth + " = 0; d3d_n" + depth + " < clamp(" + i +
                 ".x, 0, 255); ++d3d_n" + depth + ", aL += " + i + ".z) {");
            ++m_indent;
            ++m_loopDepth;
            return;
        }
        case D3DSIO_ENDLOOP:
            // The depth drops first so that Num(m_loopDepth) names the copy this loop saved. The
            // restore stands between the two closing braces: after the for loop, but still inside
            // the block that declares the copy. A break leaves just the for loop, so it also
            // passes through the restore.
            --m_loopDepth;
            --m_indent;
            Line("}");
            Line("aL = d3d_aL" + Num(m_loopDepth) + ";");
            --m_indent;
            Line("}");
            return;
        case D3DSIO_BREAK:
            Guarded(in, "break;");
            return;
        case D3DSIO_BREAKC:
            Guarded(in, "if ((" + Source(s[0]) + ").x " + ComparisonOperator(in.Specific) + " (" +
                            Source(s[1]) + ").x) break;");
            return;
        case D3DSIO_BREAKP:
            Line("if (" + Flag(s[0]) + ") break;");
            return;
        case D3DSIO_CALL:
            // The function may be defined further down; the prototypes Compose writes ahead of the
            // body make the call valid.
            Guarded(in, "d3d_label" + Num(s[0].Register.Number) + "();");
            return;
        case D3DSIO_CALLNZ:
            Guarded(in, "if (" + Flag(s[1]) + ") d3d_label" + Num(s[0].Register.Number) + "();");
            return;
        case D3DSIO_RET:
            // Rets stand at the top of a function (the reader checks): the function ends.
            --m_indent;
            Line("}");
            m_dead = true;
            return;
        case D3DSIO_LABEL:
            // When no ret has closed the function before this label, it is closed here, as GLSL
            // does not allow nested functions.
            if (!m_dead) {
                --m_indent;
                Line("}");
            }
            m_dead = false;
            Line("void d3d_label" + Num(s[0].Register.Number) + "() {");
            ++m_indent;
            return;
        default:
            return; // nop, phase, dcl and the definitions
        }
    }

    // Body
    //   Every instruction in order into d3d_main() and the label functions; co-issued pairs
    //   together.
    void Body() {
        Line("void d3d_main() {");
        ++m_indent;
        const std::vector<ShaderInstruction>& list = m_program.Instructions;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const ShaderInstruction& in = list[i];
            // Instructions between a ret and the next label cannot run. Skipping them before their
            // text is built also keeps their registers and constants out of the use records.
            if (m_dead && in.Opcode != D3DSIO_LABEL) {
                continue;
            }
            std::string value;
            ValueKind kind = ValueKind::Float;
            if (!Value(in, value, kind)) {
                Other(in);
                continue;
            }
            std::string second;
            ValueKind secondKind = ValueKind::Float;
            // The text of both values exists before either is stored, but the order of execution
            // is what counts: both temporaries are computed first, then both are written. If
            // r0.xyz is written by one half and read by the other, the reader still sees the old
            // value.
            if (i + 1 < list.size() && list[i + 1].Coissue &&
                Value(list[i + 1], second, secondKind)) {
                // A co-issued pair reads its sources before either writes.
                Line("{");
                ++m_indent;
                Compute(in, "d3d_t0", value, kind);
                Compute(list[i + 1], "d3d_t1", second, secondKind);
                Store(in, "d3d_t0", kind);
                Store(list[i + 1], "d3d_t1", secondKind);
                --m_indent;
                Line("}");
                // The partner has been written with this instruction, so the loop must step over
                // it.
                ++i;
                continue;
            }
            Write(in, value, kind);
        }
        // Closes the last function when the program ends without a ret.
        if (!m_dead) {
            --m_indent;
            Line("}");
        }
    }

    // Composition ------------------------------------------------------------------------

    // decl, pro, epi
    //   Add a line to the declarations, or to main() before or after the program runs.
    void decl(const std::string& line) { m_decls += line + "\n"; }
    // Lines run in the order they are added, which the callers rely on: defaults are added before
    // the assignments that override them.
    void pro(const std::string& line) { m_prologue += "    " + line + "\n"; }
    void epi(const std::string& line) { m_epilogue += "    " + line + "\n"; }

    // The float constants a relative read can reach; the name of the version ("ps_2_x").
    DWORD ConstantArrayLength() const {
        // The two kinds differ: a vertex program uses a fixed limit, while a pixel program uses
        // the number of constants its version has.
        if (m_vertex) {
            return kVertexConstantsReached;
        }
        return ShaderRegisterCount(ShaderKind::Pixel, m_version, D3DSPR_CONST);
    }

    std::string VersionName() const {
        std::string name = m_vertex ? "vs_" : "ps_";
        name += Num(m_program.Major) + "_" +
                (m_program.Major == 2 && m_program.Minor == 1 ? std::string("x")
                                                              : Num(m_program.Minor));
        return name;
    }

    // Lists a varying in the description once.
    void AddVarying(DWORD usage, DWORD index) {
        // The list stays in the order of first use, and a repeated usage and index is ignored, so
        // the out declarations made from it do not clash.
        for (const ShaderVarying& v : m_out.Varyings) {
            if (v.Usage == usage && v.UsageIndex == index) {
                return;
            }
        }
        m_out.Varyings.push_back({usage, index, ShaderVaryingName(usage, index)});
    }

    // Fog is a float; every other varying a vec4.
    static std::string VaryingType(DWORD usage) {
        return usage == D3DDECLUSAGE_FOG ? "float" : "vec4";
    }

    // Compose
    //   The whole source: uniforms, constants, interface, registers, helpers, functions, main().
    void Compose() {
        std::string text = "#version 330 core\n// " + VersionName() + "\n";

        // Constants.
        m_out.FloatConstantCount = m_highestConstant;
        if (m_relativeConstants) {
            // Relative reads clamp their index to ConstantArrayLength() - 1, so the array must be
            // at least that long, however few constants are read directly.
            m_out.FloatConstantCount = std::max(m_highestConstant, ConstantArrayLength());
        }
        if (m_out.FloatConstantCount != 0) {
            decl("uniform vec4 " + m_prefix + "c[" + Num(m_out.FloatConstantCount) + "];");
        }
        if (m_out.IntConstantMask != 0) {
            decl("uniform ivec4 " + m_prefix + "i[16];");
        }
        if (m_out.BoolConstantMask != 0) {
            decl("uniform bool " + m_prefix + "b[16];");
        }
        for (const auto& [number, v] : m_floatDefs) {
            decl("const vec4 " + m_prefix + "cdef" + Num(number) + " = vec4(" + FloatText(v[0]) +
                 ", " + FloatText(v[1]) + ", " + FloatText(v[2]) + ", " + FloatText(v[3]) + ");");
        }
        for (const auto& [number, v] : m_intDefs) {
            decl("const ivec4 " + m_prefix + "idef" + Num(number) + " = ivec4(" + IntText(v[0]) +
                 ", " + IntText(v[1]) + ", " + IntText(v[2]) + ", " + IntText(v[3]) + ");");
        }
        for (const auto& [number, v] : m_boolDefs) {
            decl("const bool " + m_prefix + "bdef" + Num(number) + " = " + (v ? "true" : "false") +
                 ";");
        }
        if (m_relativeConstants && !m_floatDefs.empty()) {
            // Definitions shadow the device's values also for relative reads.
            const DWORD count = m_out.FloatConstantCount;
            decl("vec4 d3d_c[" + Num(count) + "];");
            // A uniform cannot be written, so the values are copied to a global array at the start
            // of main() and the defined entries are then overwritten. The loop must come before
            // those assignments. Definitions past the end of the array are left out.
            pro("for (int i = 0; i < " + Num(count) + "; ++i) d3d_c[i] = " + m_prefix + "c[i];");
            for (const auto& entry : m_floatDefs) {
                if (entry.first < count) {
                    pro("d3d_c[" + Num(entry.first) + "] = " + m_prefix + "cdef" +
                        Num(entry.first) + ";");
                }
            }
        }

        // Samplers.
        for (DWORD n = 0; n < 16; ++n) {
            if (m_samplersUsed[n] != 0) {
                const std::string name = m_prefix + "s" + Num(n);
                m_out.Samplers.push_back({n, m_samplersUsed[n], name});
                decl(std::string("uniform ") + SamplerTypeName(m_samplersUsed[n]) + " " + name +
                     ";");
            }
        }
        if (m_out.BumpStages != 0) {
            decl("uniform vec4 d3d_bumpEnv[8];");
            decl("uniform vec2 d3d_bumpLum[8];");
        }

        // This has to come before the registers are declared and the texts are joined, because
        // both interface methods add declarations and main() lines, and the pixel one may also
        // mark r0 as used.
        if (m_vertex) {
            VertexInterface();
        } else {
            PixelInterface();
        }

        // Registers.
        for (DWORD n = 0; n < 32; ++n) {
            // Registers are globals, as the label functions share them with d3d_main(). They start
            // at zero, so a component read before it is written has a defined value.
            if ((m_temps >> n & 1) != 0) {
                decl("vec4 r" + Num(n) + " = vec4(0.0);");
            }
        }
        for (DWORD n = 0; n < 8; ++n) {
            if ((m_textureRegisters >> n & 1) != 0) {
                decl("vec4 t" + Num(n) + " = vec4(0.0);");
            }
        }
        if (m_usesAddress) {
            decl("ivec4 a0 = ivec4(0);");
        }
        if (m_usesLoop) {
            decl("int aL = 0;");
        }
        if (m_usesPredicate) {
            decl("bvec4 p0 = bvec4(false);");
        }
        if (m_usesTexm) {
            decl("vec3 d3d_texm = vec3(0.0);");
        }

        text += m_decls;
        text += kHelpers;
        // Prototypes come before the body, so that a function can call one defined after it.
        text += "void d3d_main();\n";
        for (DWORD label : m_labels) {
            text += "void d3d_label" + Num(label) + "();\n";
        }
        text += m_body;
        text += "void main() {\n" + m_prologue + "    d3d_main();\n" + m_epilogue + "}\n";
        m_out.Source = std::move(text);
    }

    // The inputs, varyings and position epilogue of a vertex program.
    void VertexInterface() {
        decl("uniform vec4 d3d_posFixup;");
        // Attributes are copied into an array so that relative addressing can index them. The
        // attribute location equals the register number, which is also what the Inputs list
        // reports.
        decl("vec4 v[16];");
        for (const InputDecl& input : m_inputs) {
            m_out.Inputs.push_back({input.Register, input.Usage, input.UsageIndex});
            decl("layout(location = " + Num(input.Register) + ") in vec4 d3d_v" +
                 Num(input.Register) + ";");
            pro("v[" + Num(input.Register) + "] = d3d_v" + Num(input.Register) + ";");
        }
        // Every vertex program writes the standard varyings, so that it links with any pixel
        // program of 1.x and 2.x and with the fixed-function one.
        for (DWORD n = 0; n < 2; ++n) {
            AddVarying(D3DDECLUSAGE_COLOR, n);
        }
        for (DWORD n = 0; n < 8; ++n) {
            AddVarying(D3DDECLUSAGE_TEXCOORD, n);
        }
        AddVarying(D3DDECLUSAGE_FOG, 0);
        std::string position = "d3d_oPos";
        if (m_version < k30) {
            // The output registers start with defaults, among them fog 1, because the epilogue
            // copies them whether or not the program wrote them.
            decl("vec4 d3d_oPos = vec4(0.0);");
            decl("vec4 d3d_oFog = vec4(1.0);");
            decl("vec4 d3d_oPts = vec4(1.0);");
            decl("vec4 oD0 = vec4(0.0);");
            decl("vec4 oD1 = vec4(0.0);");
            for (DWORD n = 0; n < 8; ++n) {
                decl("vec4 oT" + Num(n) + " = vec4(0.0);");
            }
            // Colours are clamped to 0..1 before they are interpolated; texture coordinates pass
            // unchanged.
            epi("d3d_Color0 = clamp(oD0, 0.0, 1.0);");
            epi("d3d_Color1 = clamp(oD1, 0.0, 1.0);");
            for (DWORD n = 0; n < 8; ++n) {
                epi("d3d_TexCoord" + Num(n) + " = oT" + Num(n) + ";");
            }
            epi("d3d_Fog = d3d_oFog.x;");
            if (m_writesPointSize) {
                epi("gl_PointSize = d3d_oPts.x;");
            }
        } else {
            decl("vec4 o[12];");
            pro("for (int i = 0; i < 12; ++i) o[i] = vec4(0.0);");
            // Defaults for the standard varyings come first; the loop over the declared outputs
            // then adds assignments after them, so a declared output overrides its default.
            epi("d3d_Color0 = vec4(0.0);");
            epi("d3d_Color1 = vec4(0.0);");
            for (DWORD n = 0; n < 8; ++n) {
                epi("d3d_TexCoord" + Num(n) + " = vec4(0.0);");
            }
            epi("d3d_Fog = 1.0;");
            position = "vec4(0.0)";
            for (const InputDecl& output : m_outputs) {
                const std::string reg = "o[" + Num(output.Register) + "]";
                const std::string mask = MaskText(output.Mask);
                if (output.Usage == D3DDECLUSAGE_POSITION ||
                    output.Usage == D3DDECLUSAGE_POSITIONT) {
                    position = reg;
                } else if (output.Usage == D3DDECLUSAGE_PSIZE) {
                    epi("gl_PointSize = " + reg + ".x;");
                } else if (output.Usage == D3DDECLUSAGE_FOG) {
                    epi("d3d_Fog = " + reg + ".x;");
                } else {
                    AddVarying(output.Usage, output.UsageIndex);
                    // The mask goes on both sides because several outputs can be packed into one
                    // register. An output declared with mask 0x3 copies only .xy and leaves the
                    // rest of its varying alone.
                    epi(ShaderVaryingName(output.Usage, output.UsageIndex) + mask + " = " + reg +
                        mask + ";");
                }
            }
        }
        // Runs after both branches, when the list of varyings is complete; the loop above can
        // still add usages of its own.
        for (const ShaderVarying& varying : m_out.Varyings) {
            decl("out " + VaryingType(varying.Usage) + " " + varying.Name + ";");
        }
        // Direct3D's clip space: y scaled by the device, the half-pixel offset, z from 0..w.
        epi("gl_Position = " + position + ";");
        // The order matters: y is scaled first, and the offset is then added multiplied by w, so
        // that the later division by w leaves a constant shift on screen. The last step maps depth
        // 0..w to -w..w: with w = 2, a z of 0, 1 or 2 becomes -2, 0 or 2.
        epi("gl_Position.y *= d3d_posFixup.x;");
        epi("gl_Position.xy += d3d_posFixup.zw * gl_Position.w;");
        epi("gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;");
    }

    // The varyings, vPos/vFace and colour and depth outputs of a pixel program.
    void PixelInterface() {
        if (m_version >= k30) {
            decl("vec4 v[10];");
            // Registers without a declaration, and components outside a declared mask, read as
            // zero.
            pro("for (int i = 0; i < 10; ++i) v[i] = vec4(0.0);");
            for (const InputDecl& input : m_inputs) {
                // Must happen before the loop over m_varyingsRead below, which declares the names
                // used in these copies.
                UseVarying(input.Usage, input.UsageIndex);
                const std::string name = ShaderVaryingName(input.Usage, input.UsageIndex);
                const std::string mask = MaskText(input.Mask);
                // Fog is a float varying, so it is widened to a vec4 before the mask is applied.
                const std::string value =
                    input.Usage == D3DDECLUSAGE_FOG ? "vec4(" + name + ")" : name;
                pro("v[" + Num(input.Register) + "]" + mask + " = " + value + mask + ";");
            }
        }
        for (const auto& [usage, index] : m_varyingsRead) {
            const std::string name = ShaderVaryingName(usage, index);
            if (m_options.PointSprite && usage == D3DDECLUSAGE_TEXCOORD) {
                // Not interpolated: the sprite's coordinate, before the program reads it (GL's
                // point origin is set to the lower left, which the y flip makes the top left).
                decl("vec4 " + name + " = vec4(0.0);");
                // Inserted at the front because the copies into v are already in the prologue and
                // may read this name. As it is now an ordinary variable, it is neither declared as
                // an input nor listed among the varyings.
                m_prologue.insert(0, "    " + name + " = vec4(gl_PointCoord, 0.0, 1.0);\n");
                continue;
            }
            AddVarying(usage, index);
            decl("in " + VaryingType(usage) + " " + name + ";");
        }
        if (m_out.ReadsPosition) {
            decl("uniform vec4 d3d_fragFixup;");
            decl("vec4 d3d_vPos;");
            // gl_FragCoord lies at pixel centres, so subtracting 0.5 turns 10.5 into pixel 10. The
            // y is scaled and shifted by the uniform, which can flip its direction.
            pro("d3d_vPos = vec4(gl_FragCoord.x - 0.5, gl_FragCoord.y * d3d_fragFixup.x + "
                "d3d_fragFixup.y, 0.0, 0.0);");
        }
        if (m_readsFace) {
            decl("vec4 d3d_vFace;");
            pro("d3d_vFace = vec4(gl_FrontFacing ? 1.0 : -1.0);");
        }
        if (m_version < k20) {
            // ps 1.x leaves its colour in r0.
            m_temps |= 1;
            m_out.ColorOutputs |= 1;
            decl("layout(location = 0) out vec4 d3d_oC0;");
            epi("d3d_oC0 = r0;");
        } else {
            // Colour 0 is declared even if the program does not write it, and then holds zero; the
            // others appear when DestinationText recorded them.
            m_out.ColorOutputs |= 1;
            for (DWORD n = 0; n < 4; ++n) {
                if ((m_out.ColorOutputs >> n & 1) != 0) {
                    decl("vec4 oC" + Num(n) + " = vec4(0.0);");
                    decl("layout(location = " + Num(n) + ") out vec4 d3d_oC" + Num(n) + ";");
                    epi("d3d_oC" + Num(n) + " = oC" + Num(n) + ";");
                }
            }
        }
        if (m_out.WritesDepth) {
            decl("vec4 oDepth;");
            // Once a shader assigns gl_FragDepth it has to do so on every path, so oDepth starts
            // with the depth the fragment would have had anyway.
            pro("oDepth = vec4(gl_FragCoord.z);");
            epi("gl_FragDepth = clamp(oDepth.x, 0.0, 1.0);");
        }
    }

    const ShaderProgram& m_program;
    const ShaderTranslationOptions& m_options;
    ShaderTranslation& m_out;
    bool m_vertex;
    DWORD m_version;
    std::string m_prefix;

    // Ordered maps, so the constants are declared by rising register number and equal programs
    // give equal text.
    std::map<DWORD, std::array<DWORD, 4>> m_floatDefs;
    std::map<DWORD, std::array<DWORD, 4>> m_intDefs;
    std::map<DWORD, bool> m_boolDefs;
    std::vector<InputDecl> m_inputs;
    std::vector<InputDecl> m_outputs;
    // Texture types from dcl; 0 means undeclared, which SamplerType reads as 2D. The array below
    // uses 0 for a sampler that is never named.
    DWORD m_samplerTypes[16] = {};
    DWORD m_samplersUsed[16] = {};
    std::set<DWORD> m_labels;
    // Pairs of usage and index that the pixel program reads; PixelInterface turns them into in
    // declarations.
    std::set<std::pair<DWORD, DWORD>> m_varyingsRead;

    // The parts of the source grow separately, because declarations are found out while the body
    // is being written but must stand before it in the text.
    std::string m_body;
    std::string m_decls;
    std::string m_prologue;
    std::string m_epilogue;
    int m_indent = 0;
    // The number of rep and loop blocks open at this point of the body.
    DWORD m_loopDepth = 0;
    // True after a ret until the next label, while no function is open in the body text.
    bool m_dead = false;
    unsigned m_texmRow = 0;
    // One bit per r register, and below one per t register, that the text names.
    DWORD m_temps = 0;
    DWORD m_textureRegisters = 0;
    DWORD m_highestConstant = 0;
    // These flags are set where an operand's text is made, and they decide what Compose and the
    // interface methods declare. Text that names such a variable without setting its flag would
    // not compile.
    bool m_relativeConstants = false;
    bool m_usesAddress = false;
    bool m_usesLoop = false;
    bool m_usesPredicate = false;
    bool m_usesTexm = false;
    bool m_readsFace = false;
    bool m_writesPointSize = false;
};

} // namespace

// GLSL links the two stages by varying name, so both interface methods take their names from here.
// Fog ignores the index, as there is one fog varying. Other usages get a name built from their
// numbers: usage 3 with index 0 gives d3d_Usage3_0.
std::string ShaderVaryingName(DWORD usage, DWORD usageIndex) {
    switch (usage) {
    case D3DDECLUSAGE_COLOR:
        return "d3d_Color" + Num(usageIndex);
    case D3DDECLUSAGE_TEXCOORD:
        return "d3d_TexCoord" + Num(usageIndex);
    case D3DDECLUSAGE_FOG:
        return "d3d_Fog";
    default:
        return "d3d_Usage" + Num(usage) + "_" + Num(usageIndex);
    }
}

// Expects a program that ReadShaderProgram accepted, since the writer does not check opcodes,
// register numbers or nesting again. Anything the translation held before is replaced.
void TranslateShaderProgram(const ShaderProgram& program, const ShaderTranslationOptions& options,
                            ShaderTranslation& translation) {
    GlslWriter writer(program, options, translation);
    writer.Write();
}

ShaderReadError TranslateShaderCode(ShaderKind kind, const DWORD* code, std::size_t tokens,
                                    const ShaderTranslationOptions& options,
                                    ShaderTranslation& translation) {
    // Cleared before reading, so a failed read leaves an empty translation and not the result of
    // an earlier call.
    translation = ShaderTranslation();
    ShaderProgram program;
    const ShaderReadError error = ReadShaderProgram(kind, code, tokens, program);
    if (error != ShaderReadError::None) {
        return error;
    }
    TranslateShaderProgram(program, options, translation);
    return ShaderReadError::None;
}

} // namespace d3d9
