/*
 * Turns the signature of an HLSL function into a flat list of shader inputs and outputs, and
 * writes a wrapper entry function around it for the compiler to start from. BuildHlslInterface
 * hands the work to a short-lived Builder. Structures are first flattened into leaves, the leaves
 * are then checked against the limits of the profile and given roles and registers, and the
 * wrapper text is generated last. The leaf lists and the access strings run in parallel, so an
 * index into one must stay valid in the other. A failed check appends one error and stops the
 * build, so the wrapper is written only for an accepted signature.
 */
#include "platform/d3dx9/detail/D3DX9HlslInterface.h"

#include <cctype>

#include "platform/d3d9/D3D9Caps.h"
#include "platform/d3d9/D3D9ShaderTokens.h"
#include "platform/d3d9/D3D9VertexValues.h"

namespace d3dx9 {
namespace {

// Highest first within each kind, as D3DX names them.
constexpr HlslProfile kProfiles[] = {
    {"vs_1_1", "vs_1_1", false, 1, 1, 96, 0, 0, 0},
    {"vs_2_0", "vs_2_0", false, 2, 0, 256, 0, 16, 0},
    {"vs_2_a", "vs_2_x", false, 2, 1, 256, 0, 16, 0},
    {"vs_3_0", "vs_3_0", false, 3, 0, 256, 4, 16, 0},
    {"ps_1_1", "ps_1_1", true, 1, 1, 8, 4, 0, 4},
    {"ps_1_2", "ps_1_2", true, 1, 2, 8, 4, 0, 4},
    {"ps_1_3", "ps_1_3", true, 1, 3, 8, 4, 0, 4},
    {"ps_1_4", "ps_1_4", true, 1, 4, 8, 6, 0, 6},
    {"ps_2_0", "ps_2_0", true, 2, 0, 32, 16, 0, 8},
    {"ps_2_a", "ps_2_x", true, 2, 1, 32, 16, 16, 8},
    {"ps_2_b", "ps_2_x", true, 2, 1, 32, 16, 16, 8},
    {"ps_3_0", "ps_3_0", true, 3, 0, 224, 16, 16, 8},
};

// Counted per leaf, so a structure of three members uses three of the sixteen.
constexpr unsigned kVertexInputs = 16;
constexpr unsigned kVertexOutputs3 = 12; // o registers of vs_3_0
constexpr unsigned kPixelInputs3 = 10;   // v registers of ps_3_0

// The cast to unsigned char matters: toupper has undefined behaviour for a negative char, which a
// byte above 127 can be.
std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

struct SemanticName {
    const char* Name;
    DWORD Usage;
};

// Names are in upper case and carry no index, because ReadSemantic compares them after raising the
// case and cutting the digits. The SV_ names share the usage of their older forms, so SV_Target1
// and COLOR1 are one semantic and using both on the outputs counts as a duplicate.
constexpr SemanticName kSemantics[] = {
    {"POSITION", D3DDECLUSAGE_POSITION},
    {"BLENDWEIGHT", D3DDECLUSAGE_BLENDWEIGHT},
    {"BLENDINDICES", D3DDECLUSAGE_BLENDINDICES},
    {"NORMAL", D3DDECLUSAGE_NORMAL},
    {"PSIZE", D3DDECLUSAGE_PSIZE},
    {"TEXCOORD", D3DDECLUSAGE_TEXCOORD},
    {"TANGENT", D3DDECLUSAGE_TANGENT},
    {"BINORMAL", D3DDECLUSAGE_BINORMAL},
    {"TESSFACTOR", D3DDECLUSAGE_TESSFACTOR},
    {"POSITIONT", D3DDECLUSAGE_POSITIONT},
    {"COLOR", D3DDECLUSAGE_COLOR},
    {"FOG", D3DDECLUSAGE_FOG},
    {"DEPTH", D3DDECLUSAGE_DEPTH},
    {"SAMPLE", D3DDECLUSAGE_SAMPLE},
    {"SV_POSITION", D3DDECLUSAGE_POSITION},
    {"SV_TARGET", D3DDECLUSAGE_COLOR},
    {"SV_DEPTH", D3DDECLUSAGE_DEPTH},
};

// Usages of our own for the pixel inputs that are no varyings.
constexpr DWORD kUsageVpos = 0x100;
// Both values lie above the D3DDECLUSAGE range, so a test for usage >= kUsageVpos catches the two
// together; keep them adjacent and above it.
constexpr DWORD kUsageVface = 0x101;

// ReadSemantic
//   The usage and index of a semantic ("TEXCOORD3", "color"); false for one Direct3D 9 has not.
bool ReadSemantic(std::string_view semantic, DWORD& usage, DWORD& index) {
    // Works on an upper-case copy, so case does not matter, while error messages still quote the
    // semantic as written.
    const std::string upper = Upper(semantic);
    std::size_t digits = upper.size();
    // Walks back over the trailing digits: "TEXCOORD3" stops at 8, giving the name "TEXCOORD" and
    // the number "3".
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(upper[digits - 1]))) {
        --digits;
    }
    const std::string name = upper.substr(0, digits);
    const std::string number = upper.substr(digits);
    // At most two digits, which also keeps stoul from throwing on a number too large to hold.
    // "TEXCOORD003" is refused here even though its value is small.
    if (number.size() > 2) {
        return false;
    }
    // No digits means index 0, so "COLOR" and "COLOR0" are the same semantic and clash when both
    // are used on one side.
    index = number.empty() ? 0 : static_cast<DWORD>(std::stoul(number));
    if (name == "VPOS" || name == "VFACE") {
        usage = name == "VPOS" ? kUsageVpos : kUsageVface;
        // These two have no numbered forms: VPOS0 is accepted, VPOS1 is reported as unknown.
        return index == 0;
    }
    for (const SemanticName& known : kSemantics) {
        if (name == known.Name) {
            usage = known.Usage;
            return true;
        }
    }
    return false;
}

// A leaf before it is checked: where the entry reaches it and the semantic it has.
struct Pending {
    // An expression over the locals of the wrapper, pasted unchanged into its text as the target
    // of an input or the source of an output.
    std::string Access; // in the generated entry ("d3dx_a0.Position")
    std::string Name;
    HlslType Type;
    std::string Semantic;
    std::size_t Line = 0;
};

// Holds references to what it is given and owns none of it, so it must not outlive the call that
// creates it. Build is the one way in; the private steps rely on the order it runs them in.
class Builder {
public:
    Builder(const HlslProgram& program, const HlslFunction& function, const HlslProfile& profile,
            HlslInterface& out, std::string& errors)
        : m_program(program), m_function(function), m_profile(profile), m_out(out),
          m_errors(errors) {}

    // Collects leaves from the parameters, then from the return value, checks the number of
    // uniforms, resolves inputs and outputs, and finally writes the text. The uniforms are HLSL
    // expressions, one for each uniform parameter in declaration order. On false the result may
    // already hold some leaves and must not be used.
    bool Build(const std::vector<std::string>& uniforms) {
        m_out = HlslInterface();
        m_out.EntryName = "d3dx_entry";
        std::vector<Pending> inputs;
        std::vector<Pending> outputs;
        std::size_t uniformCount = 0;
        for (std::size_t p = 0; p < m_function.Parameters.size(); ++p) {
            const HlslParameter& parameter = m_function.Parameters[p];
            const HlslVariable& variable = parameter.Variable;
            // Uniform parameters are constants rather than stage inputs, so they give no leaf and
            // are just counted.
            if (parameter.Direction == HlslDirection::Uniform) {
                ++uniformCount;
                continue;
            }
            if (!variable.Dimensions.empty()) {
                return Fail(variable.Line,
                            "'" + variable.Name + "': an array cannot be an input or output");
            }
            // The number is the position among all parameters, uniforms included: in f(uniform
            // float s, float4 p) the second is d3dx_a1. Entry declares its locals by the same
            // rule, and the two must agree.
            const std::string access = "d3dx_a" + std::to_string(p);
            if (parameter.Direction != HlslDirection::Out &&
                !Collect(variable.Type, variable.Semantic, access, variable.Name, variable.Line, 0,
                         inputs)) {
                return false;
            }
            // An inout parameter passes this test and the one above, so its leaves land in both
            // lists with the same access string.
            if (parameter.Direction != HlslDirection::In &&
                !Collect(variable.Type, variable.Semantic, access, variable.Name, variable.Line, 0,
                         outputs)) {
                return false;
            }
        }
        // Entry indexes the uniforms without a bounds check, so the counts have to match before it
        // runs.
        if (uniformCount != uniforms.size()) {
            return Fail(m_function.Line, "'" + m_function.Name + "' takes " +
                                             std::to_string(uniformCount) +
                                             " uniform parameters, the compile gives " +
                                             std::to_string(uniforms.size()));
        }
        // The result is collected after the out parameters, so its leaves follow theirs in the
        // output list. For vs_3_0, where registers are handed out in list order, this decides the
        // numbers.
        if (m_function.Return.Base != HlslBase::Void) {
            if (!Collect(m_function.Return, m_function.Semantic, "d3dx_r", m_function.Name,
                         m_function.Line, 0, outputs)) {
                return false;
            }
        } else if (!m_function.Semantic.empty()) {
            return Fail(m_function.Line,
                        "'" + m_function.Name + "': a function without a result has no semantic");
        }
        std::vector<std::string> inputAccess;
        std::vector<std::string> outputAccess;
        // Outputs are not examined once an input has failed, so a single error is reported.
        if (!Inputs(inputs, inputAccess) || !Outputs(outputs, outputAccess)) {
            return false;
        }
        Entry(inputAccess, outputAccess, uniforms);
        return true;
    }

private:
    // The result is always false, which lets a check report and leave in one return statement.
    bool Fail(std::size_t line, const std::string& message) {
        HlslErrorAt(m_program, line, message, m_errors);
        return false;
    }

    // Collect
    //   The leaves of a value: itself with its semantic, or its structure's members.
    bool Collect(const HlslType& type, const std::string& semantic, const std::string& access,
                 const std::string& name, std::size_t line, unsigned depth,
                 std::vector<Pending>& leaves) {
        if (type.Base == HlslBase::Struct) {
            // A parameter or result starts at depth 0 and each nested structure adds one, which
            // bounds the recursion. A structure index outside the program's table ends here too,
            // with the same message.
            if (depth >= kDeepestHlslStruct || type.Struct >= m_program.Structs.size()) {
                return Fail(line, "'" + name + "': structures nested too deeply");
            }
            for (const HlslVariable& member : m_program.Structs[type.Struct].Members) {
                if (!member.Dimensions.empty()) {
                    return Fail(member.Line,
                                "'" + member.Name + "': an array cannot be an input or output");
                }
                // Access and name grow together: member Position of parameter v at place 0 gets
                // the access "d3dx_a0.Position" and the name "v.Position" for messages.
                if (!Collect(member.Type, member.Semantic, access + "." + member.Name,
                             name + "." + member.Name, member.Line, depth + 1, leaves)) {
                    return false;
                }
            }
            return true;
        }
        // Samplers, textures and the like stop here; the casts that Entry writes need a numeric or
        // bool value.
        if (type.Base != HlslBase::Float && type.Base != HlslBase::Int &&
            type.Base != HlslBase::Bool) {
            return Fail(line, "'" + name + "': a " + type.Name + " cannot be an input or output");
        }
        if (type.Matrix) {
            return Fail(line, "'" + name + "': a matrix cannot be an input or output");
        }
        if (semantic.empty()) {
            return Fail(line, "'" + name + "': the input or output has no semantic");
        }
        leaves.push_back({access, name, type, semantic, line});
        return true;
    }

    // Leaves with an empty name are the fillers that Outputs appends itself, and they do not count
    // as given by the source.
    bool Duplicate(const std::vector<HlslLeaf>& leaves, DWORD usage, DWORD index) const {
        for (const HlslLeaf& leaf : leaves) {
            if (leaf.Usage == usage && leaf.UsageIndex == index && !leaf.Name.empty()) {
                return true;
            }
        }
        return false;
    }

    std::string Lacks(const Pending& leaf) const {
        return "'" + leaf.Name + "': semantic " + leaf.Semantic + " is not available in " +
               m_profile.Name;
    }

    // Resolves the semantics in list order and pushes to access and m_out.Inputs together, one
    // entry each per leaf. How registers are chosen depends on the profile: vertex and ps_3_0
    // inputs are numbered in order, earlier pixel inputs take the index of their semantic.
    bool Inputs(const std::vector<Pending>& pending, std::vector<std::string>& access) {
        const bool ps3 = m_profile.Pixel && m_profile.Major >= 3;
        unsigned next = 0;
        for (const Pending& p : pending) {
            HlslLeaf leaf{p.Name, p.Type, 0, 0, HlslLeafRole::Varying, 0, p.Line};
            if (!ReadSemantic(p.Semantic, leaf.Usage, leaf.UsageIndex)) {
                return Fail(p.Line, "'" + p.Name + "': unknown semantic " + p.Semantic);
            }
            if (Duplicate(m_out.Inputs, leaf.Usage, leaf.UsageIndex)) {
                return Fail(p.Line, "'" + p.Name + "': semantic " + p.Semantic + " is given twice");
            }
            if (!m_profile.Pixel) {
                // The first test refuses VPOS and VFACE, which exist for pixel functions alone.
                if (leaf.Usage >= kUsageVpos || leaf.UsageIndex >= 16) {
                    return Fail(p.Line, Lacks(p));
                }
                if (next >= kVertexInputs) {
                    return Fail(p.Line, "'" + p.Name + "': more than 16 inputs");
                }
                // Numbered by order, not by semantic: POSITION, NORMAL, TEXCOORD0 become 0, 1 and
                // 2.
                leaf.Register = next++;
            } else if (leaf.Usage == kUsageVpos || leaf.Usage == kUsageVface) {
                if (!ps3) {
                    return Fail(p.Line, Lacks(p));
                }
                // These two take no number from the counter, so they do not use up any of the ten
                // pixel inputs.
                leaf.Role = leaf.Usage == kUsageVpos ? HlslLeafRole::Vpos : HlslLeafRole::Vface;
            } else if (ps3) {
                if (leaf.Usage == D3DDECLUSAGE_POSITION || leaf.UsageIndex >= 16) {
                    return Fail(p.Line, Lacks(p));
                }
                if (next >= kPixelInputs3) {
                    return Fail(p.Line, "'" + p.Name + "': more than 10 inputs");
                }
                // Fog is set apart because Entry declares it as a single float, where other
                // varyings are float4.
                leaf.Role =
                    leaf.Usage == D3DDECLUSAGE_FOG ? HlslLeafRole::Fog : HlslLeafRole::Varying;
                leaf.Register = next++;
            } else {
                // Before ps_3_0 a pixel function can read just two colours and as many texture
                // coordinates as the profile has: TEXCOORD5 is accepted for ps_1_4, whose limit is
                // 6, and refused for ps_1_3, whose limit is 4.
                const bool color = leaf.Usage == D3DDECLUSAGE_COLOR && leaf.UsageIndex < 2;
                const bool coordinate =
                    leaf.Usage == D3DDECLUSAGE_TEXCOORD && leaf.UsageIndex < m_profile.TexCoords;
                if (!color && !coordinate) {
                    return Fail(p.Line, Lacks(p));
                }
                // COLOR1 and TEXCOORD1 both get 1 here; they are in different register files, so
                // the usage is needed to tell them apart.
                leaf.Register = leaf.UsageIndex;
            }
            access.push_back(p.Access);
            m_out.Inputs.push_back(leaf);
        }
        return true;
    }

    // Works like Inputs, then completes the list for a vertex function with fillers. Pixel outputs
    // are limited to colours and depth; vertex outputs get special roles for position, point size
    // and fog, and the rest are varyings.
    bool Outputs(const std::vector<Pending>& pending, std::vector<std::string>& access) {
        const bool vs3 = !m_profile.Pixel && m_profile.Major >= 3;
        unsigned next = 0;
        bool position = false;
        for (const Pending& p : pending) {
            HlslLeaf leaf{p.Name, p.Type, 0, 0, HlslLeafRole::Varying, 0, p.Line};
            if (!ReadSemantic(p.Semantic, leaf.Usage, leaf.UsageIndex) ||
                leaf.Usage >= kUsageVpos) {
                return Fail(p.Line, "'" + p.Name + "': unknown output semantic " + p.Semantic);
            }
            if (Duplicate(m_out.Outputs, leaf.Usage, leaf.UsageIndex)) {
                return Fail(p.Line, "'" + p.Name + "': semantic " + p.Semantic + " is given twice");
            }
            if (m_profile.Pixel) {
                // Four colour targets from ps_2_0 on, one before: COLOR1 passes for ps_2_0 and
                // fails for ps_1_4.
                if (leaf.Usage == D3DDECLUSAGE_COLOR &&
                    leaf.UsageIndex < (m_profile.Major >= 2 ? 4u : 1u)) {
                    leaf.Role = HlslLeafRole::Color;
                    leaf.Register = leaf.UsageIndex;
                } else if (leaf.Usage == D3DDECLUSAGE_DEPTH && leaf.UsageIndex == 0 &&
                           m_profile.Major >= 2) {
                    leaf.Role = HlslLeafRole::Depth;
                } else {
                    return Fail(p.Line, Lacks(p));
                }
            } else {
                if ((leaf.Usage == D3DDECLUSAGE_POSITION || leaf.Usage == D3DDECLUSAGE_POSITIONT) &&
                    leaf.UsageIndex == 0) {
                    leaf.Role = HlslLeafRole::Position;
                    position = true;
                } else if (leaf.Usage == D3DDECLUSAGE_PSIZE && leaf.UsageIndex == 0) {
                    leaf.Role = HlslLeafRole::PointSize;
                } else if (leaf.Usage == D3DDECLUSAGE_FOG && leaf.UsageIndex == 0) {
                    // The order of the following tests matters. Below vs_3_0 an output must be
                    // COLOR0-1 or TEXCOORD0-7, so NORMAL is refused; vs_3_0 skips that test and is
                    // held just to an index below 16.
                    leaf.Role = HlslLeafRole::Fog;
                } else if (!vs3 && !(leaf.Usage == D3DDECLUSAGE_COLOR && leaf.UsageIndex < 2) &&
                           !(leaf.Usage == D3DDECLUSAGE_TEXCOORD && leaf.UsageIndex < 8)) {
                    return Fail(p.Line, Lacks(p));
                } else if (leaf.UsageIndex >= 16) {
                    return Fail(p.Line, Lacks(p));
                }
                if (vs3) {
                    if (next >= kVertexOutputs3) {
                        return Fail(p.Line, "'" + p.Name + "': more than 12 outputs");
                    }
                    // Position, point size and fog take a number as well, since vs_3_0 writes them
                    // through the same o registers as other outputs.
                    leaf.Register = next++;
                }
            }
            access.push_back(p.Access);
            m_out.Outputs.push_back(leaf);
        }
        if (!m_profile.Pixel) {
            if (!position) {
                return Fail(m_function.Line,
                            "'" + m_function.Name + "': a vertex function must write POSITION");
            }
            // The standard varyings it leaves are written too (0, fog 1), so that it pairs with
            // any pixel program.
            const auto standard = [&](DWORD usage, DWORD index) {
                if (!Duplicate(m_out.Outputs, usage, index)) {
                    // The name stays empty, which is how Entry recognises a filler and writes a
                    // constant instead of a value.
                    HlslLeaf leaf;
                    leaf.Usage = usage;
                    leaf.UsageIndex = index;
                    leaf.Role =
                        usage == D3DDECLUSAGE_FOG ? HlslLeafRole::Fog : HlslLeafRole::Varying;
                    m_out.Outputs.push_back(leaf);
                    // An empty access string keeps the two lists at equal length, as Entry reads
                    // them by the same index.
                    access.emplace_back();
                }
            };
            for (DWORD n = 0; n < 2; ++n) {
                standard(D3DDECLUSAGE_COLOR, n);
            }
            for (DWORD n = 0; n < 8; ++n) {
                standard(D3DDECLUSAGE_TEXCOORD, n);
            }
            // For a vs_2_0 function writing POSITION and TEXCOORD0, the fillers are two colours,
            // seven coordinates and this fog: ten leaves, twelve in total.
            standard(D3DDECLUSAGE_FOG, 0);
        }
        return true;
    }

    // Widened
    //   A value as the float4 of a varying: missing components 0, w 1.
    static std::string Widened(const std::string& value, const HlslType& type) {
        // Parentheses around the value keep the cast applied to the whole expression. A float2 uv
        // becomes float4((float2)(uv), 0, 1); four components need just the conversion to float.
        switch (type.Columns) {
        case 1:
            return "float4((float)(" + value + "), 0, 0, 1)";
        case 2:
            return "float4((float2)(" + value + "), 0, 1)";
        case 3:
            return "float4((float3)(" + value + "), 1)";
        default:
            return "(float4)(" + value + ")";
        }
    }

    // Writes a void function that declares a local per non-uniform parameter, fills the input
    // leaves, calls the original function and copies the output leaves to its own out parameters.
    // The body must keep that order, since an inout local is set before the call and read after
    // it. Both access lists must match the leaf lists in length.
    void Entry(const std::vector<std::string>& inputAccess,
               const std::vector<std::string>& outputAccess,
               const std::vector<std::string>& uniforms) {
        std::string parameters;
        std::string body;
        const auto parameter = [&](const std::string& text) {
            parameters += parameters.empty() ? "" : ", ";
            parameters += text;
        };
        // The arguments of the call.
        for (std::size_t p = 0; p < m_function.Parameters.size(); ++p) {
            const HlslParameter& param = m_function.Parameters[p];
            if (param.Direction != HlslDirection::Uniform) {
                body += "    " + param.Variable.Type.Name + " d3dx_a" + std::to_string(p) + ";\n";
            }
        }
        for (std::size_t i = 0; i < m_out.Inputs.size(); ++i) {
            const HlslLeaf& leaf = m_out.Inputs[i];
            const std::string name = "d3dx_i" + std::to_string(i);
            std::string value;
            switch (leaf.Role) {
            case HlslLeafRole::Vpos:
                parameter("float4 " + name + " : SV_Position");
                // SV_Position gives pixel centres while VPOS counts whole pixels, so 10.5 becomes
                // 10.
                value = "float4(" + name + ".xy - 0.5, 0, 0)";
                break;
            case HlslLeafRole::Vface:
                parameter("bool " + name + " : SV_IsFrontFace");
                // VFACE is a signed number whose sign tells the side, so the bool becomes 1.0 for
                // a front face and -1.0 for a back face.
                value = "(" + name + " ? 1.0 : -1.0)";
                break;
            case HlslLeafRole::Fog:
                parameter("float " + name + " : D3DX_IN" + std::to_string(i));
                value = name;
                break;
            default:
                parameter("float4 " + name + " : D3DX_IN" + std::to_string(i));
                value = name;
                break;
            }
            // The cast narrows the register to the declared type: a float2 leaf takes x and y of
            // the float4.
            body += "    " + inputAccess[i] + " = (" + leaf.Type.Name + ")(" + value + ");\n";
        }
        std::string call = m_function.Name + "(";
        std::size_t uniform = 0;
        for (std::size_t p = 0; p < m_function.Parameters.size(); ++p) {
            call += p == 0 ? "" : ", ";
            if (m_function.Parameters[p].Direction == HlslDirection::Uniform) {
                // The parentheses keep an expression containing a comma operator a single
                // argument. With the uniform "2 * k", f(float4 p, uniform float s) is called as
                // f(d3dx_a0, (2 * k)).
                call += "(" + uniforms[uniform++] + ")";
            } else {
                call += "d3dx_a" + std::to_string(p);
            }
        }
        call += ")";
        if (m_function.Return.Base != HlslBase::Void) {
            // The name d3dx_r must match the access root Build gave to the leaves of the result.
            body += "    " + m_function.Return.Name + " d3dx_r = " + call + ";\n";
        } else {
            body += "    " + call + ";\n";
        }
        // Colour outputs before vs_3_0 are clamped to 0..1 by Direct3D 9, whereas a plain varying
        // would carry 1.5 through unchanged.
        const bool saturateColors = !m_profile.Pixel && m_profile.Major < 3;
        for (std::size_t i = 0; i < m_out.Outputs.size(); ++i) {
            const HlslLeaf& leaf = m_out.Outputs[i];
            const std::string name = "d3dx_o" + std::to_string(i);
            // Numbered by place in the output list, so reordering m_out.Outputs renames the
            // semantics in the generated text.
            const std::string semantic = " : D3DX_OUT" + std::to_string(i);
            const bool standard = leaf.Name.empty();
            const std::string& value = outputAccess[i];
            std::string written;
            switch (leaf.Role) {
            case HlslLeafRole::Position:
                parameter("out float4 " + name + " : SV_Position");
                written = Widened(value, leaf.Type);
                break;
            case HlslLeafRole::PointSize:
                // Direct3D 9's point size has no system value in HLSL, so the vk::builtin
                // attribute ties this output to SPIR-V's PointSize.
                parameter("[[vk::builtin(\"PointSize\")]] out float " + name + semantic);
                written = "(float)(" + value + ")";
                break;
            case HlslLeafRole::Fog:
                parameter("out float " + name + semantic);
                written = standard ? "1.0" : "(float)(" + value + ")";
                break;
            case HlslLeafRole::Color:
                parameter("out float4 " + name + " : SV_Target" + std::to_string(leaf.Register));
                written = Widened(value, leaf.Type);
                break;
            case HlslLeafRole::Depth:
                parameter("out float " + name + " : SV_Depth");
                written = "(float)(" + value + ")";
                break;
            default:
                parameter("out float4 " + name + semantic);
                // Fillers have no access string to read, so the constant has to be chosen before
                // Widened is used.
                written = standard ? "float4(0, 0, 0, 0)" : Widened(value, leaf.Type);
                if (saturateColors && leaf.Usage == D3DDECLUSAGE_COLOR && !standard) {
                    written = "saturate(" + written + ")";
                }
                break;
            }
            body += "    " + name + " = " + written + ";\n";
        }
        m_out.EntryText = "void " + m_out.EntryName + "(" + parameters + ")\n{\n" + body + "}\n";
    }

    const HlslProgram& m_program;
    const HlslFunction& m_function;
    const HlslProfile& m_profile;
    HlslInterface& m_out;
    std::string& m_errors;
};

} // namespace

DWORD HlslProfile::VersionToken() const {
    // vs_2_a and ps_2_a carry minor version 1, giving 0xFFFE0201 and 0xFFFF0201. ps_2_b yields the
    // same token as ps_2_a, so the token alone cannot tell them apart.
    return Pixel ? D3DPS_VERSION(Major, Minor) : D3DVS_VERSION(Major, Minor);
}

// The match is exact and case-sensitive: "VS_2_0" gives null. A found pointer refers to the
// constant table, so it stays valid and must not be freed.
const HlslProfile* FindHlslProfile(std::string_view name) {
    for (const HlslProfile& profile : kProfiles) {
        if (name == profile.Name) {
            return &profile;
        }
    }
    return nullptr;
}

// Replaces whatever out held before. Errors are appended to the string, so earlier messages in it
// are kept.
bool BuildHlslInterface(const HlslProgram& program, const HlslFunction& function,
                        const HlslProfile& profile, const std::vector<std::string>& uniforms,
                        HlslInterface& out, std::string& errors) {
    Builder builder(program, function, profile, out, errors);
    return builder.Build(uniforms);
}

} // namespace d3dx9
