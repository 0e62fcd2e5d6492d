/*
 * Compiles one entry function of a parsed HLSL program into a Direct3D 9 token stream whose
 * behaviour travels as GLSL text inside comment tokens, next to a constant table and the assembled
 * dcl lines. Constants are collected and given registers before glslang runs, because the
 * registers are written into the text it reads. The SPIR-V that comes back then tells which
 * constants, samplers and inputs are really used, and the limits, table and declarations are
 * worked out from that. The uniform lists are shared by all these steps and are linked by address
 * and position, so they must not grow or be reordered once collected.
 */
#include "platform/d3dx9/detail/D3DX9HlslCompiler.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "platform/d3d9/D3D9ShaderTokens.h"
#include "platform/d3d9/D3D9VertexValues.h"
#include "platform/d3d9/detail/ExtensionServices.h"
#include "platform/d3dx9/detail/D3DX9Assembler.h"
#include "platform/d3dx9/detail/D3DX9ConstantTableWriter.h"
#include "platform/d3dx9/detail/D3DX9Glslang.h"
#include "platform/d3dx9/detail/D3DX9HlslInterface.h"
#include "platform/d3dx9/detail/D3DX9ShaderErrors.h"
#include "platform/d3dx9/detail/D3DX9SpirvCross.h"

namespace d3dx9 {
namespace {

constexpr const char* kCreator = "Zorvik D3DX9 HLSL compiler";

// The register space the allocation works in; the profile's limits are checked afterwards
// for the constants the code reads.
constexpr unsigned kRegisterSpace = 8192;

// Struct is accepted when a constant is classified and refused only in Allocate, so a structure
// constant that the compiled code never names does no harm.
enum class UniformKind { Float, Int, Bool, Sampler, Struct };

// A uniform constant of the compile: a global, or a uniform parameter of the function.
struct Uniform {
    // Points into the parsed program, which must outlive the compile. UniformOf compares this
    // address to find the uniform of a global.
    const HlslVariable* Variable = nullptr;
    // The plain name for a global, and the name with "$" in front for a uniform parameter.
    std::string TableName;   // in the constant table
    // The source name for a global, and a generated d3dx_u0, d3dx_u1 and so on for a uniform
    // parameter. FindUniform matches on it after the compile.
    std::string GlslangName; // in glslang's input
    UniformKind Kind = UniformKind::Float;
    bool RowMajor = false;
    // Decides whether the constant gets a register. It is found by name matching and may be wider
    // than Used, which comes from the SPIR-V and decides what enters the constant table and the
    // limit check.
    bool Referenced = false; // named by the code the function reaches
    bool Used = false;       // read by the compiled code
    // One register per array element, times the rows or columns of a float matrix.
    unsigned Count = 0;      // registers
    // Stays -1 when no register annotation of the source applies to this profile and kind.
    int Explicit = -1;       // the register the source asks for
    // Filled by Allocate. It stays -1 for a global that the code does not name, and Translate
    // refuses a sampler in that state.
    int Register = -1;
    // May be Untyped after Classify; FindReferences settles it before any text is generated.
    HlslSamplerKind Sampler = HlslSamplerKind::Sampler2D;
};

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char above 127 can have.
std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

// The letter serves three ends: matching the source's register annotations, wording errors, and
// picking the register file. Structures fall under 'c' with the floats.
char RegisterLetter(UniformKind kind) {
    switch (kind) {
    case UniformKind::Int:
        return 'i';
    case UniformKind::Bool:
        return 'b';
    case UniformKind::Sampler:
        return 's';
    default:
        return 'c';
    }
}

// Untyped also yields sampler2D here, so a sampler without a known use still gets a concrete type.
const char* SamplerTypeName(HlslSamplerKind kind) {
    switch (kind) {
    case HlslSamplerKind::Sampler1D:
        return "sampler1D";
    case HlslSamplerKind::Sampler3D:
        return "sampler3D";
    case HlslSamplerKind::SamplerCube:
        return "samplerCUBE";
    default:
        return "sampler2D";
    }
}

// The sampler kind of a texture function's name; Untyped for another name.
HlslSamplerKind SamplerOfFunction(std::string_view name) {
    // Only the start of the name is compared, so variants such as tex2Dlod or texCUBEbias count
    // with their base function.
    if (name.rfind("texCUBE", 0) == 0) {
        return HlslSamplerKind::SamplerCube;
    }
    if (name.rfind("tex3D", 0) == 0) {
        return HlslSamplerKind::Sampler3D;
    }
    if (name.rfind("tex2D", 0) == 0) {
        return HlslSamplerKind::Sampler2D;
    }
    if (name.rfind("tex1D", 0) == 0) {
        return HlslSamplerKind::Sampler1D;
    }
    return HlslSamplerKind::Untyped;
}

// Gives "[2][3]" for dimensions 2 and 3, and an empty string for a variable that is no array, so
// callers can append it without a test.
std::string DimensionsText(const HlslVariable& variable) {
    std::string text;
    for (unsigned size : variable.Dimensions) {
        text += "[" + std::to_string(size) + "]";
    }
    return text;
}

// The names in an expression's text.
void NamesOf(std::string_view text, std::vector<std::string>& names) {
    // Scans without a real lexer. In "2.0f * gScale" the digit branch swallows "2.0f" whole, so
    // the suffix f is not taken for a name, and gScale is the one name found. Members after a dot
    // are reported as names too.
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const std::size_t start = at;
            while (at < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) {
                ++at;
            }
            names.emplace_back(text.substr(start, at - start));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (at < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '.')) {
                ++at;
            }
        } else {
            ++at;
        }
    }
}

// The state of a single compile. Run appends to the uniform lists without clearing them, so an
// object serves one Run, and the program, options and error text it refers to must outlive it.
class Compiler {
public:
    Compiler(const HlslProgram& program, const HlslCompileOptions& options, std::string& errors)
        : m_program(program), m_options(options), m_errors(errors) {}

    // Each stage depends on the one before: the interface needs the uniform arguments, allocation
    // needs the references, the generated text needs the registers, and the limit check needs the
    // use marks that Translate sets. The first failing stage ends the compile with its error
    // already added.
    bool Run(std::vector<DWORD>& code) {
        code.clear();
        m_profile = FindHlslProfile(m_options.Profile);
        if (m_profile == nullptr) {
            return FailFirst("'" + m_options.Profile + "' is not a shader profile");
        }
        // Prefixes the names of the uniform arrays and samplers in the GLSL, which keeps those of
        // the two stages apart. Its first two letters are also matched against register
        // annotations.
        m_prefix = m_profile->Pixel ? "ps_" : "vs_";
        if ((m_options.Flags & D3DXSHADER_PACKMATRIX_ROWMAJOR) != 0 &&
            (m_options.Flags & D3DXSHADER_PACKMATRIX_COLUMNMAJOR) != 0) {
            return FailFirst("PACKMATRIX_ROWMAJOR and PACKMATRIX_COLUMNMAJOR exclude each other");
        }
        m_rowMajor = (m_options.Flags & D3DXSHADER_PACKMATRIX_ROWMAJOR) != 0;
        // Takes the first function of that name that has a body; a mere prototype is passed over.
        for (const HlslFunction& function : m_program.Functions) {
            if (function.Defined && function.Name == m_options.Entry) {
                m_function = &function;
                break;
            }
        }
        if (m_function == nullptr) {
            return FailFirst("the entry point '" + m_options.Entry + "' is not defined");
        }
        // Uniforms must come first because Interface hands on the argument list that it fills.
        if (!Uniforms() || !Interface()) {
            return false;
        }
        FindReferences();
        if (!Allocate()) {
            return false;
        }
        std::vector<unsigned> spirv;
        std::vector<GlslangMessage> messages;
        if (!CompileHlslToSpirv(GlslangText(), m_profile->Pixel, m_interface.EntryName, spirv,
                                messages)) {
            // glslang's line numbers refer to the generated text and are turned back into source
            // lines before they are reported.
            for (const GlslangMessage& message : messages) {
                HlslErrorAt(m_program, LineOfMessage(message.Line), message.Text, m_errors);
            }
            return false;
        }
        d3d9::ShaderTranslation translation;
        // The limits are checked after the translation because Used is unknown until the SPIR-V
        // has been read. A constant that the optimiser dropped may therefore lie beyond the
        // profile's registers without an error.
        if (!Translate(spirv, translation) || !CheckLimits()) {
            return false;
        }
        return Stream(translation, code);
    }

private:
    // Adds an error at a source line, counted from 0, and returns false so that a caller can
    // report and leave in one statement.
    bool Fail(std::size_t line, const std::string& message) {
        HlslErrorAt(m_program, line, message, m_errors);
        return false;
    }

    bool FailFirst(const std::string& message) {
        AppendShaderError(m_errors, m_program.FileNames.empty() ? "memory" : m_program.FileNames[0],
                          1, message);
        return false;
    }

    // The source line of a line of glslang's input: the generated entry stands for the
    // function.
    std::size_t LineOfMessage(unsigned line) const {
        if (line >= 1 && line <= m_program.Lines.size()) {
            return line - 1;
        }
        return m_function->Line;
    }

    // Uniforms -------------------------------------------------------------------------------

    bool Classify(const HlslVariable& variable, Uniform& uniform) {
        // Derives a constant's kind, layout, size and requested register from its declaration
        // alone. Whether the kind can be supported is left to Allocate, except for base types that
        // fit no kind, which fail here.
        switch (variable.Type.Base) {
        case HlslBase::Float:
            uniform.Kind = UniformKind::Float;
            break;
        case HlslBase::Int:
            uniform.Kind = UniformKind::Int;
            break;
        case HlslBase::Bool:
            uniform.Kind = UniformKind::Bool;
            break;
        case HlslBase::Sampler:
            uniform.Kind = UniformKind::Sampler;
            uniform.Sampler = variable.Type.Sampler;
            break;
        case HlslBase::Struct:
            uniform.Kind = UniformKind::Struct;
            break;
        default:
            return Fail(variable.Line, "'" + variable.Name + "': a " + variable.Type.Name +
                                           " cannot be a constant");
        }
        uniform.Variable = &variable;
        // A packing written on the variable wins over the compile flag. The value is also set for
        // types that are not matrices, but it is read only for matrices.
        uniform.RowMajor = variable.Packing == HlslPacking::RowMajor ||
                           (variable.Packing == HlslPacking::Default && m_rowMajor);
        const unsigned elements = variable.Elements();
        unsigned perElement = 1;
        // A float4x3 takes 4 registers when row major and 3 when column major, so a column-major
        // array of two takes 6. Vectors and scalars take one register per element, however few
        // components they have.
        if (uniform.Kind == UniformKind::Float && variable.Type.Matrix) {
            perElement = uniform.RowMajor ? variable.Type.Rows : variable.Type.Columns;
        }
        uniform.Count = perElement * elements;
        const char letter = RegisterLetter(uniform.Kind);
        // An annotation counts when it names no profile, this exact profile, or just its stage.
        // For vs_3_0, register(ps, c4) is passed over and register(vs, c4) is taken. The letter
        // must suit the kind as well, so an s register on a float is ignored, and the first match
        // wins.
        for (const HlslRegister& reg : variable.Registers) {
            const bool forProfile = reg.Profile.empty() || reg.Profile == m_options.Profile ||
                                    reg.Profile == m_prefix.substr(0, 2);
            if (forProfile && reg.Kind == letter) {
                uniform.Explicit = static_cast<int>(reg.Number);
                break;
            }
        }
        return true;
    }

    // Builds the list of constants from the globals and then from the entry's uniform parameters,
    // and leaves in m_arguments the text to pass for those parameters.
    bool Uniforms() {
        for (const HlslVariable& global : m_program.Globals) {
            const HlslBase base = global.Type.Base;
            // Statics belong to the code and are not set from outside; textures, strings and
            // shaders have no registers. None of them becomes a constant.
            if (global.IsStatic() || base == HlslBase::Texture || base == HlslBase::String ||
                base == HlslBase::Shader) {
                continue;
            }
            Uniform uniform;
            uniform.TableName = global.Name;
            uniform.GlslangName = global.Name;
            if (!Classify(global, uniform)) {
                return false;
            }
            m_uniforms.push_back(uniform);
        }
        std::size_t index = 0;
        for (const HlslParameter& parameter : m_function->Parameters) {
            if (parameter.Direction != HlslDirection::Uniform) {
                continue;
            }
            const std::string name = "d3dx_u" + std::to_string(index++);
            // When the caller binds the arguments, its own expressions stand in for the uniform
            // parameters, so no constants are made for them.
            if (m_options.BindArguments) {
                continue;
            }
            Uniform uniform;
            uniform.TableName = "$" + parameter.Variable.Name;
            uniform.GlslangName = name;
            // Parameters are not searched for by name: each is taken as referenced and gets a
            // register. Whether it enters the constant table still depends on Used.
            uniform.Referenced = true;
            if (!Classify(parameter.Variable, uniform)) {
                return false;
            }
            m_parameters.push_back(uniform);
            m_arguments.push_back(name);
        }
        if (m_options.BindArguments) {
            m_arguments = m_options.Arguments;
        }
        return true;
    }

    // Later steps find an input or output by its position in the lists that are filled here, since
    // the generated semantics carry that position as a number.
    bool Interface() {
        return BuildHlslInterface(m_program, *m_function, *m_profile, m_arguments, m_interface,
                                  m_errors);
    }

    // References -----------------------------------------------------------------------------

    // FindReferences
    //   Marks the globals named by the code the function reaches: its body and those of the
    //   functions it names, the initializers of the static globals they name, and the
    //   compile's arguments. (Code that never runs still names what it names.)
    void FindReferences() {
        // Doubles as the visited set: a name is followed only on first sight, so the walk ends
        // even when functions or initializers name each other in a circle.
        std::set<std::string, std::less<>> names;
        std::vector<HlslTokenRange> work;
        std::vector<bool> reached(m_program.Functions.size(), false);
        // Queues the token ranges behind a name. All functions that share the name are taken,
        // since overloads cannot be told apart by name, and so are the default values of their
        // parameters.
        const auto reach = [&](std::string_view name) {
            for (std::size_t f = 0; f < m_program.Functions.size(); ++f) {
                const HlslFunction& function = m_program.Functions[f];
                if (!reached[f] && function.Name == name) {
                    reached[f] = true;
                    work.push_back(function.Body);
                    for (const HlslParameter& parameter : function.Parameters) {
                        work.push_back(parameter.Variable.Initializer);
                    }
                }
            }
            for (const HlslVariable& global : m_program.Globals) {
                if (global.Name == name && global.IsStatic()) {
                    work.push_back(global.Initializer);
                }
            }
        };
        const auto name = [&](std::string_view text) {
            if (names.insert(std::string(text)).second) {
                reach(text);
            }
        };
        name(m_options.Entry);
        // Bound arguments are expressions from outside the program's tokens, so their names are
        // picked out of the text. A global named only there would otherwise get no register.
        if (m_options.BindArguments) {
            for (const std::string& argument : m_options.Arguments) {
                std::vector<std::string> found;
                NamesOf(argument, found);
                for (const std::string& each : found) {
                    name(each);
                }
            }
        }
        while (!work.empty()) {
            // The range is copied before it is popped, because following a name pushes onto the
            // same vector and may move its storage.
            const HlslTokenRange range = work.back();
            work.pop_back();
            for (std::size_t i = range.First; i < range.End && i < m_program.Tokens.size(); ++i) {
                const HlslToken& token = m_program.Tokens[i];
                if (token.Type != HlslToken::Kind::Name) {
                    continue;
                }
                // Matching is by spelling, with no regard to scope. A local or a structure member
                // spelled like a global marks that global as well, which costs it a register but
                // leaves it out of the table unless the SPIR-V uses it.
                name(token.Text);
                // An untyped sampler takes the type of the first texture function given it.
                const HlslSamplerKind kind = SamplerOfFunction(token.Text);
                // In tex2D(gMap, uv) the token two places on is gMap, which is recorded as a 2D
                // sampler. emplace leaves an existing entry alone, so later uses do not change the
                // kind.
                if (kind != HlslSamplerKind::Untyped && i + 2 < range.End &&
                    m_program.Tokens[i + 1].Text == "(") {
                    m_samplerUses.emplace(std::string(m_program.Tokens[i + 2].Text), kind);
                }
            }
        }
        for (Uniform& uniform : m_uniforms) {
            uniform.Referenced = names.count(uniform.GlslangName) != 0;
            if (uniform.Kind == UniformKind::Sampler &&
                uniform.Sampler == HlslSamplerKind::Untyped) {
                const auto use = m_samplerUses.find(uniform.GlslangName);
                uniform.Sampler =
                    use != m_samplerUses.end() ? use->second : HlslSamplerKind::Sampler2D;
            }
        }
        // Parameters go by generated names that the token walk never meets, so an untyped one
        // becomes a 2D sampler without a look-up.
        for (Uniform& uniform : m_parameters) {
            if (uniform.Kind == UniformKind::Sampler &&
                uniform.Sampler == HlslSamplerKind::Untyped) {
                uniform.Sampler = HlslSamplerKind::Sampler2D;
            }
        }
    }

    // Allocation -----------------------------------------------------------------------------

    // Allocate
    //   The registers of the referenced constants of each kind: those the source places first,
    //   then the others in declaration order into the first free registers that hold them.
    bool Allocate() {
        // Holds pointers into the two uniform lists, so registers set through it land in the lists
        // themselves.
        std::vector<Uniform*> all;
        for (Uniform& uniform : m_uniforms) {
            if (uniform.Referenced) {
                all.push_back(&uniform);
            }
        }
        for (Uniform& uniform : m_parameters) {
            all.push_back(&uniform);
        }
        // Unsupported types are refused here and not in Classify, so that they count as errors
        // only when the code names them.
        for (Uniform* uniform : all) {
            const HlslVariable& variable = *uniform->Variable;
            if (uniform->Kind == UniformKind::Struct) {
                return Fail(variable.Line, "'" + variable.Name +
                                               "': constants of structure type are not supported");
            }
            // An int vector is accepted and fills one integer register. A bool register holds a
            // single value, so bool vectors are refused while arrays of single bools are not.
            if ((uniform->Kind == UniformKind::Int || uniform->Kind == UniformKind::Bool) &&
                (variable.Type.Matrix ||
                 (uniform->Kind == UniformKind::Bool && variable.Type.Columns > 1))) {
                return Fail(variable.Line, "'" + variable.Name + "': a " + variable.Type.Name +
                                               " constant is not supported");
            }
            if (uniform->Kind == UniformKind::Sampler && variable.Elements() > 1) {
                return Fail(variable.Line,
                            "'" + variable.Name + "': sampler arrays are not supported");
            }
        }
        // Each kind has a register file of its own, so c3 and i3 may both be in use; the map of
        // taken registers starts empty for each.
        for (UniformKind kind :
             {UniformKind::Float, UniformKind::Int, UniformKind::Bool, UniformKind::Sampler}) {
            // Stores the owner of each register rather than a flag, so that an overlap error can
            // name the other constant.
            std::vector<const Uniform*> taken(kRegisterSpace, nullptr);
            for (Uniform* uniform : all) {
                if (uniform->Kind != kind || uniform->Explicit < 0) {
                    continue;
                }
                const auto first = static_cast<unsigned>(uniform->Explicit);
                if (first + uniform->Count > kRegisterSpace) {
                    return Fail(uniform->Variable->Line,
                                "'" + uniform->Variable->Name + "': the register is out of range");
                }
                // A four-register matrix at c0 covers c0 to c3, so another constant placed at c3
                // fails here with both names and the register.
                for (unsigned r = first; r < first + uniform->Count; ++r) {
                    if (taken[r] != nullptr) {
                        return Fail(uniform->Variable->Line,
                                    "'" + uniform->Variable->Name + "' overlaps '" +
                                        taken[r]->Variable->Name + "' at " + RegisterLetter(kind) +
                                        std::to_string(r));
                    }
                    taken[r] = uniform;
                }
                uniform->Register = uniform->Explicit;
            }
            // Placed constants already have a register and are skipped. This pass must come
            // second, or an automatic choice could occupy a register that the source claims for
            // another constant.
            for (Uniform* uniform : all) {
                if (uniform->Kind != kind || uniform->Register >= 0) {
                    continue;
                }
                // First fit: with c0 and c2 taken and two registers wanted, the search starts at
                // 0, moves to 1, is stopped at 2, moves to 3 and settles on c3 and c4. Jumping
                // past the blocking register loses nothing, since any run starting at or before it
                // would contain it.
                unsigned first = 0;
                while (first + uniform->Count <= kRegisterSpace) {
                    unsigned r = first;
                    while (r < first + uniform->Count && taken[r] == nullptr) {
                        ++r;
                    }
                    if (r == first + uniform->Count) {
                        break;
                    }
                    first = r + 1;
                }
                // The search loop ends either at a fitting run or past the last possible start;
                // only the second case makes this true.
                if (first + uniform->Count > kRegisterSpace) {
                    return Fail(uniform->Variable->Line,
                                "'" + uniform->Variable->Name + "': no registers are left");
                }
                for (unsigned r = first; r < first + uniform->Count; ++r) {
                    taken[r] = uniform;
                }
                uniform->Register = static_cast<int>(first);
            }
        }
        return true;
    }

    // glslang's input ------------------------------------------------------------------------

    std::string TypeText(const Uniform& uniform) const {
        const HlslVariable& variable = *uniform.Variable;
        std::string text;
        // The layout is written out even when the source leaves it to the default. glslang must
        // lay the matrix out over as many registers as Classify counted, or the constants after it
        // would overlap.
        if (uniform.Kind == UniformKind::Float && variable.Type.Matrix) {
            text = uniform.RowMajor ? "row_major " : "column_major ";
        }
        if (uniform.Kind == UniformKind::Sampler) {
            // Names the resolved kind, so a plain "sampler" of the source reaches glslang with a
            // dimension.
            return SamplerTypeName(uniform.Sampler);
        }
        return text + variable.Type.Name;
    }

    // The declaration glslang reads for a uniform: a float in the global block at its register,
    // an int or bool in a block of its own, a sampler at its s register; one the code does not
    // name becomes a static variable (a sampler stays a sampler without a register).
    std::string UniformText(const Uniform& uniform, std::size_t index) const {
        const HlslVariable& variable = *uniform.Variable;
        const std::string declarator = uniform.GlslangName + DimensionsText(variable);
        if (!uniform.Referenced && uniform.Kind != UniformKind::Sampler) {
            return "static " + variable.Type.Name + " " + declarator + "; ";
        }
        const std::string reg = std::to_string(uniform.Register);
        switch (uniform.Kind) {
        case UniformKind::Float:
            // Gives, for example, "column_major float4x4 gWorld : register(c0); ". It stays on one
            // line so that the program's line numbers hold. The initializer is left out, as
            // TableEntry turns it into the default values of the constant table.
            return TypeText(uniform) + " " + declarator + " : register(c" + reg + "); ";
        case UniformKind::Int:
        case UniformKind::Bool:
            // The number in the block's name is the only link back to the uniform: BlockUniform
            // reads it again from the SPIR-V. It counts the globals first and the parameters after
            // them.
            return "cbuffer d3dx_cb" + std::to_string(index) + " { " + TypeText(uniform) + " " +
                   declarator + "; }; ";
        case UniformKind::Sampler:
            return TypeText(uniform) + " " + declarator +
                   (uniform.Referenced ? " : register(s" + reg + ")" : std::string()) + "; ";
        default:
            return "static " + variable.Type.Name + " " + declarator + "; ";
        }
    }

    // The text of a static global, without its annotations and semantics.
    std::string StaticText(const HlslVariable& variable) const {
        // Keeps just the modifiers listed here; others in the source are dropped. The initializer
        // is copied as source text, since for a static it is part of the code.
        std::string text;
        for (const std::string& modifier : variable.Modifiers) {
            if (modifier == "static" || modifier == "const" || modifier == "row_major" ||
                modifier == "column_major") {
                text += modifier + " ";
            }
        }
        text += variable.Type.Name + " " + variable.Name + DimensionsText(variable);
        if (!variable.Initializer.Empty()) {
            text += " = " + HlslRangeText(m_program, variable.Initializer);
        }
        return text + "; ";
    }

    // Compares addresses, not names, so it must be given the element of the program's globals
    // itself and not a copy. A null result means that the global is no constant, and index is then
    // left untouched.
    const Uniform* UniformOf(const HlslVariable& variable, std::size_t& index) const {
        for (std::size_t i = 0; i < m_uniforms.size(); ++i) {
            if (m_uniforms[i].Variable == &variable) {
                index = i;
                return &m_uniforms[i];
            }
        }
        return nullptr;
    }

    // Produces the program text with each global declaration replaced by one that carries the
    // allocated register, followed by the uniform parameters and the generated entry. It must run
    // after Allocate.
    std::string GlslangText() const {
        std::string text = m_program.Text;
        for (const auto& [first, end] : m_program.Blanked) {
            for (std::size_t i = first; i < end && i < text.size(); ++i) {
                // Characters become spaces and newlines stay, so the text keeps its length. The
                // byte offsets of the declarations and the line numbers of messages both rely on
                // that.
                text[i] = text[i] == '\n' ? '\n' : ' ';
            }
        }
        std::vector<std::pair<std::size_t, std::string>> inserts;
        for (const HlslDeclaration& declaration : m_program.Declarations) {
            std::string replacement;
            bool effect = false;
            // One declaration may hold several variables, and their replacements are joined into
            // one string. A texture, string or shader among them drops the whole declaration.
            for (std::size_t index : declaration.Variables) {
                const HlslVariable& variable = m_program.Globals[index];
                const HlslBase base = variable.Type.Base;
                if (base == HlslBase::Texture || base == HlslBase::String ||
                    base == HlslBase::Shader) {
                    effect = true;
                    break;
                }
                std::size_t uniformIndex = 0;
                const Uniform* uniform = UniformOf(variable, uniformIndex);
                replacement +=
                    uniform != nullptr ? UniformText(*uniform, uniformIndex) : StaticText(variable);
            }
            if (effect) {
                continue; // blanked already
            }
            for (std::size_t i = declaration.FirstByte; i < declaration.EndByte && i < text.size();
                 ++i) {
                text[i] = text[i] == '\n' ? '\n' : ' ';
            }
            inserts.emplace_back(declaration.FirstByte, replacement);
        }
        // Inserting from the back keeps the remaining offsets true: with inserts at bytes 10 and
        // 50, doing 50 first leaves 10 where it was.
        std::sort(inserts.begin(), inserts.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [at, replacement] : inserts) {
            text.insert(std::min(at, text.size()), replacement);
        }
        // Starts the generated part on a fresh line, so that its messages do not fall on the last
        // line of the program.
        text += "\n";
        for (std::size_t i = 0; i < m_parameters.size(); ++i) {
            // The index continues after the globals, and BlockUniform undoes the same sum; the two
            // must change together.
            text += UniformText(m_parameters[i], m_uniforms.size() + i) + "\n";
        }
        text += m_interface.EntryText;
        return text;
    }

    // SPIRV-Cross ----------------------------------------------------------------------------

    Uniform* FindUniform(std::string_view glslangName) {
        // Looks up a constant by the name glslang was given, not by its name in the table. The
        // globals are tried before the parameters, and null means that no constant has the name.
        for (Uniform& uniform : m_uniforms) {
            if (uniform.GlslangName == glslangName) {
                return &uniform;
            }
        }
        for (Uniform& uniform : m_parameters) {
            if (uniform.GlslangName == glslangName) {
                return &uniform;
            }
        }
        return nullptr;
    }

    // With 5 globals, "d3dx_cb3" is the global at index 3 and "d3dx_cb6" the parameter at index 1.
    // A name without the prefix, or an index past both lists, gives null.
    Uniform* BlockUniform(std::string_view typeName) {
        const std::string_view prefix = "d3dx_cb";
        if (typeName.substr(0, prefix.size()) != prefix) {
            return nullptr;
        }
        const std::size_t index = static_cast<std::size_t>(
            std::strtoul(std::string(typeName.substr(prefix.size())).c_str(), nullptr, 10));
        if (index < m_uniforms.size()) {
            return &m_uniforms[index];
        }
        const std::size_t parameter = index - m_uniforms.size();
        return parameter < m_parameters.size() ? &m_parameters[parameter] : nullptr;
    }

    // The leaf index of a generated semantic ("D3DX_IN3"); -1 for another.
    static long LeafOf(std::string_view semantic, std::string_view prefix) {
        // The semantic is raised to capitals first, so the prefix must be given in capitals. A
        // semantic with nothing after the prefix gives -1 too.
        const std::string upper = Upper(semantic);
        if (upper.size() <= prefix.size() || upper.compare(0, prefix.size(), prefix) != 0) {
            return -1;
        }
        return std::strtol(upper.c_str() + prefix.size(), nullptr, 10);
    }

    // For failures after glslang has accepted the text. No source line is known by then, so the
    // error is placed at the entry function.
    bool Internal(const std::string& what) {
        return Fail(m_function->Line, "the compiled function cannot be written as GLSL: " + what);
    }

    // Renames everything in the SPIR-V module to the device's naming scheme and records the same
    // names in t, then writes the GLSL. Both sides must use the identical string, or the device
    // could not find the uniform, sampler or varying that t describes.
    bool Translate(const std::vector<unsigned>& spirv, d3d9::ShaderTranslation& t) {
        SpirvGlslWriter writer;
        std::string error;
        if (!writer.Open(spirv, error)) {
            return Internal(error);
        }
        const bool pixel = m_profile->Pixel;
        t.Kind = pixel ? d3d9::ShaderKind::Pixel : d3d9::ShaderKind::Vertex;
        t.Version = m_profile->VersionToken();
        for (const SpirvUniformBlock& block : writer.Blocks()) {
            // glslang gathers loose global constants into this block, which here means the float
            // constants. Use is recorded per member, so a constant that the optimiser made
            // needless stays unmarked.
            if (block.TypeName == "$Global") {
                for (std::size_t m = 0; m < block.Members.size(); ++m) {
                    Uniform* uniform = FindUniform(block.Members[m]);
                    if (uniform != nullptr && block.MemberUsed[m]) {
                        uniform->Used = true;
                    }
                }
                const std::string name = m_prefix + "c";
                writer.Rename(block.TypeId, name);
                // The whole block is one array from register 0, at 16 bytes to a register, rounded
                // up: 68 bytes give 5 registers.
                t.UniformArrays.push_back({name, d3d9::ShaderRegisterSet::Float, 0,
                                           static_cast<DWORD>((block.Size + 15) / 16)});
            } else if (Uniform* uniform = BlockUniform(block.TypeName)) {
                // Such a block holds a single constant, so use of any member is use of the
                // constant. The array begins at the constant's own register, and its name carries
                // that number, as in vs_i2.
                uniform->Used = std::find(block.MemberUsed.begin(), block.MemberUsed.end(), true) !=
                                block.MemberUsed.end();
                const bool isInt = uniform->Kind == UniformKind::Int;
                const std::string name =
                    m_prefix + (isInt ? "i" : "b") + std::to_string(uniform->Register);
                writer.Rename(block.TypeId, name);
                t.UniformArrays.push_back(
                    {name, isInt ? d3d9::ShaderRegisterSet::Int : d3d9::ShaderRegisterSet::Bool,
                     static_cast<DWORD>(uniform->Register), uniform->Variable->Elements()});
            } else {
                return Internal("an unknown uniform block " + block.TypeName);
            }
            writer.ClearBinding(block.Id);
            if (!writer.Flatten(block.Id)) {
                return Internal("the block " + block.TypeName + " does not flatten");
            }
        }
        for (const SpirvSampler& sampler : writer.Samplers()) {
            Uniform* uniform = FindUniform(sampler.Name);
            // A sampler that has no register cannot be bound by the device, so it ends the
            // compile.
            if (uniform == nullptr || uniform->Register < 0) {
                return Internal("an unknown sampler " + sampler.Name);
            }
            uniform->Used = true;
            const std::string name = m_prefix + "s" + std::to_string(uniform->Register);
            writer.Rename(sampler.Id, name);
            writer.ClearBinding(sampler.Id);
            // Token streams have no 1D texture type, so 1D samplers are listed as 2D. TableEntry
            // gets the 1D kind back from the declaration.
            const DWORD type = sampler.Dimension == 4   ? D3DSTT_CUBE
                               : sampler.Dimension == 3 ? D3DSTT_VOLUME
                                                        : D3DSTT_2D;
            t.Samplers.push_back({static_cast<DWORD>(uniform->Register), type, name});
            m_samplerTypes[uniform] = type;
        }
        for (const SpirvInterfaceVariable& input : writer.Inputs()) {
            const long leaf = LeafOf(input.Semantic, "D3DX_IN");
            if (leaf < 0 || static_cast<std::size_t>(leaf) >= m_interface.Inputs.size()) {
                return Internal("an unknown input " + input.Name);
            }
            const HlslLeaf& in = m_interface.Inputs[static_cast<std::size_t>(leaf)];
            // Remembers which inputs are left in the compiled code, so that Declarations can omit
            // the dcl lines of the others in a pixel program.
            m_presentInputs.insert(static_cast<std::size_t>(leaf));
            // A vertex input is tied to its register through a fixed location. A pixel input has
            // its location removed and is named after its usage, so it links by name with the
            // vertex output that gets the same name from the same function.
            if (!pixel) {
                writer.Rename(input.Id, "d3d_v" + std::to_string(in.Register));
                writer.SetLocation(input.Id, in.Register);
                t.Inputs.push_back({in.Register, in.Usage, in.UsageIndex});
            } else {
                const std::string name = d3d9::ShaderVaryingName(in.Usage, in.UsageIndex);
                writer.Rename(input.Id, name);
                writer.ClearLocation(input.Id);
                t.Varyings.push_back({in.Usage, in.UsageIndex, name});
            }
        }
        for (const SpirvInterfaceVariable& output : writer.Outputs()) {
            const long leaf = LeafOf(output.Semantic, "D3DX_OUT");
            const long target = LeafOf(output.Semantic, "SV_TARGET");
            // Colour outputs are told by their SV_TARGET number, and each sets its own bit: target
            // 2 adds 4 to ColorOutputs.
            if (pixel && target >= 0 && target < 4) {
                writer.Rename(output.Id, "d3d_oC" + std::to_string(target));
                writer.SetLocation(output.Id, static_cast<unsigned>(target));
                t.ColorOutputs |= 1u << target;
                continue;
            }
            // For a pixel program anything but the four colour targets is refused; a vertex output
            // must match a leaf of the interface.
            if (pixel || leaf < 0 || static_cast<std::size_t>(leaf) >= m_interface.Outputs.size()) {
                return Internal("an unknown output " + output.Name);
            }
            const HlslLeaf& out = m_interface.Outputs[static_cast<std::size_t>(leaf)];
            const std::string name = d3d9::ShaderVaryingName(out.Usage, out.UsageIndex);
            writer.Rename(output.Id, name);
            writer.ClearLocation(output.Id);
            t.Varyings.push_back({out.Usage, out.UsageIndex, name});
        }
        // Depth is read from the roles in the interface, not from the output variables walked
        // above.
        for (const HlslLeaf& out : m_interface.Outputs) {
            t.WritesDepth = t.WritesDepth || out.Role == HlslLeafRole::Depth;
        }
        std::string glsl;
        // Must follow the renaming and flattening above, since the text is written with the names
        // and locations that are set at this moment.
        if (!writer.Write(glsl, error)) {
            return Internal(error);
        }
        // The program's main() becomes a function that the device's own main() calls, with the
        // fix-ups of translated programs after it.
        const std::size_t main = glsl.rfind("void main()");
        if (main == std::string::npos) {
            return Internal("no main()");
        }
        glsl.replace(main, std::strlen("void main()"), "void d3dx_main()");
        if (!pixel) {
            // The y scale comes before the offset, so the offset is not scaled with it.
            // Multiplying the offset by w makes it constant after the perspective division. The z
            // line maps Direct3D's depth range of 0 to w onto OpenGL's -w to w: with w at 2, a z
            // of 0, 1 and 2 becomes -2, 0 and 2.
            glsl += "uniform vec4 d3d_posFixup;\n"
                    "void main() {\n"
                    "    d3dx_main();\n"
                    "    gl_Position.y *= d3d_posFixup.x;\n"
                    "    gl_Position.xy += d3d_posFixup.zw * gl_Position.w;\n"
                    "    gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;\n"
                    "}\n";
        } else {
            glsl += "void main() {\n"
                    "    d3dx_main();\n"
                    "}\n";
        }
        t.Source = std::move(glsl);
        t.Compiled = true;
        return true;
    }

    // Limits ---------------------------------------------------------------------------------

    bool CheckLimits() {
        for (const Uniform* uniform : UsedUniforms()) {
            // One past the last register. A four-register matrix at c254 gives 258, so under a
            // limit of 256 the error says that it needs c257.
            const unsigned end = static_cast<unsigned>(uniform->Register) + uniform->Count;
            unsigned limit = 0;
            std::string what;
            switch (uniform->Kind) {
            case UniformKind::Float:
                limit = m_profile->FloatRegisters;
                what = "float registers";
                break;
            case UniformKind::Sampler:
                limit = m_profile->Samplers;
                what = "samplers";
                break;
            // The integer and boolean register files share one limit in the profile; just the
            // wording differs.
            default:
                limit = m_profile->IntBoolRegisters;
                what =
                    uniform->Kind == UniformKind::Int ? "integer registers" : "boolean registers";
                break;
            }
            if (end > limit) {
                return Fail(uniform->Variable->Line,
                            "'" + uniform->TableName + "' needs " + RegisterLetter(uniform->Kind) +
                                std::to_string(end - 1) + ", but " + m_profile->Name + " has " +
                                std::to_string(limit) + " " + what);
            }
        }
        return true;
    }

    // Returns pointers to the stored uniforms, globals before parameters, and that is the order of
    // the constant table's entries. TableEntry needs the stored objects, as it looks samplers up
    // by address.
    std::vector<const Uniform*> UsedUniforms() const {
        std::vector<const Uniform*> used;
        for (const Uniform& uniform : m_uniforms) {
            if (uniform.Used) {
                used.push_back(&uniform);
            }
        }
        for (const Uniform& uniform : m_parameters) {
            if (uniform.Used) {
                used.push_back(&uniform);
            }
        }
        return used;
    }

    // The stream -----------------------------------------------------------------------------

    ConstantTableEntry TableEntry(const Uniform& uniform) const {
        const HlslVariable& variable = *uniform.Variable;
        const HlslType& type = variable.Type;
        ConstantTableEntry entry;
        entry.Name = uniform.TableName;
        entry.RegisterIndex = static_cast<UINT>(uniform.Register);
        entry.RegisterCount = uniform.Count;
        entry.Elements = variable.Elements();
        entry.Rows = type.Rows;
        entry.Columns = type.Columns;
        if (uniform.Kind == UniformKind::Sampler) {
            entry.RegisterSet = D3DXRS_SAMPLER;
            entry.Class = D3DXPC_OBJECT;
            // The texture type seen in the compiled code comes before the declared kind. The
            // declaration is consulted only to tell 1D from 2D, which share one texture type.
            const auto found = m_samplerTypes.find(&uniform);
            const DWORD textureType = found != m_samplerTypes.end() ? found->second : D3DSTT_2D;
            entry.Type = textureType == D3DSTT_CUBE                      ? D3DXPT_SAMPLERCUBE
                         : textureType == D3DSTT_VOLUME                  ? D3DXPT_SAMPLER3D
                         : uniform.Sampler == HlslSamplerKind::Sampler1D ? D3DXPT_SAMPLER1D
                                                                         : D3DXPT_SAMPLER2D;
            // Samplers leave here without default values, as their initializers hold states and
            // not numbers.
            return entry;
        }
        entry.RegisterSet = uniform.Kind == UniformKind::Int    ? D3DXRS_INT4
                            : uniform.Kind == UniformKind::Bool ? D3DXRS_BOOL
                                                                : D3DXRS_FLOAT4;
        entry.Type = uniform.Kind == UniformKind::Int    ? D3DXPT_INT
                     : uniform.Kind == UniformKind::Bool ? D3DXPT_BOOL
                                                         : D3DXPT_FLOAT;
        // The class must agree with the layout used for the register count, since it tells the
        // reader of the table whether a register holds a row or a column.
        entry.Class = type.Matrix ? (uniform.RowMajor ? D3DXPC_MATRIX_ROWS : D3DXPC_MATRIX_COLUMNS)
                      : type.Columns > 1 ? D3DXPC_VECTOR
                                         : D3DXPC_SCALAR;
        // The initializer's numbers in value order, one standing for all.
        std::vector<double> numbers;
        // A float4x4 has 16 values, so its initializer must give 16 numbers, or a single one that
        // is repeated 16 times. Any other count, or an initializer that cannot be read as numbers,
        // leaves the defaults empty.
        const std::size_t values = std::size_t{type.Rows} * type.Columns * entry.Elements;
        if (!variable.Initializer.Empty() &&
            ReadHlslNumbers(m_program, variable.Initializer, numbers) &&
            (numbers.size() == values || numbers.size() == 1)) {
            for (std::size_t i = 0; i < values; ++i) {
                const double value = numbers.size() == 1 ? numbers[0] : numbers[i];
                DWORD bits = 0;
                if (uniform.Kind == UniformKind::Float) {
                    const auto single = static_cast<float>(value);
                    // Copies the bit pattern, as the table stores floats as raw DWORDs; a cast
                    // would store the rounded number instead.
                    std::memcpy(&bits, &single, sizeof(bits));
                } else {
                    // A bool is stored as 1 or 0 whatever its number. An int loses its fraction,
                    // so 2.7 becomes 2, and going through INT keeps negative values in two's
                    // complement.
                    bits = static_cast<DWORD>(static_cast<INT>(
                        uniform.Kind == UniformKind::Bool ? (value != 0.0 ? 1 : 0) : value));
                }
                entry.Default.push_back(bits);
            }
        }
        return entry;
    }

    static std::string UsageName(DWORD usage) {
        // Indexed by the D3DDECLUSAGE value, so the order is fixed by Direct3D. A usage past the
        // end falls back to texcoord.
        static const char* const kNames[] = {
            "position", "blendweight", "blendindices", "normal", "psize", "texcoord", "tangent",
            "binormal", "tessfactor",  "positiont",    "color",  "fog",   "depth",    "sample",
        };
        return usage < std::size(kNames) ? kNames[usage] : "texcoord";
    }

    // Index 0 is left unwritten: usage texcoord gives dcl_texcoord for index 0 and dcl_texcoord1
    // for index 1.
    static std::string UsageText(DWORD usage, DWORD index) {
        return "dcl_" + UsageName(usage) + (index != 0 ? std::to_string(index) : std::string());
    }

    // The dcl lines of the stream, as the profile has them.
    std::vector<std::string> Declarations(const d3d9::ShaderTranslation& t) const {
        std::vector<std::string> lines;
        const bool pixel = m_profile->Pixel;
        const DWORD major = m_profile->Major;
        if (!pixel) {
            // Inputs come from the translation, so a vertex input that the compiled code does not
            // read gets no line. The outputs below come from the interface and are listed whether
            // or not they are still in the compiled code.
            for (const d3d9::ShaderVertexInput& input : t.Inputs) {
                lines.push_back(UsageText(input.Usage, input.UsageIndex) + " v" +
                                std::to_string(input.Register));
            }
            if (major >= 3) {
                for (const HlslLeaf& out : m_interface.Outputs) {
                    if (!out.Name.empty()) {
                        lines.push_back(UsageText(out.Usage, out.UsageIndex) + " o" +
                                        std::to_string(out.Register));
                    }
                }
            }
        } else if (major >= 2) {
            // Walks by index because m_presentInputs holds positions in this list.
            for (std::size_t i = 0; i < m_interface.Inputs.size(); ++i) {
                const HlslLeaf& in = m_interface.Inputs[i];
                // Position and face are tested before the presence check, so they are declared
                // even when they are not among the recorded inputs.
                if (in.Role == HlslLeafRole::Vpos) {
                    lines.emplace_back("dcl vPos.xy");
                } else if (in.Role == HlslLeafRole::Vface) {
                    lines.emplace_back("dcl vFace");
                } else if (m_presentInputs.count(i) == 0) {
                    continue;
                } else if (major >= 3) {
                    lines.push_back(UsageText(in.Usage, in.UsageIndex) + " v" +
                                    std::to_string(in.Register));
                } else {
                    // Pixel profiles of version 2 have two input files: colours go to v registers
                    // and everything else to t registers.
                    lines.push_back(std::string("dcl ") +
                                    (in.Usage == D3DDECLUSAGE_COLOR ? "v" : "t") +
                                    std::to_string(in.Register));
                }
            }
        }
        // Sampler declarations start with pixel version 2 and vertex version 3; lower profiles get
        // none.
        if ((pixel && major >= 2) || (!pixel && major >= 3)) {
            for (const d3d9::ShaderSamplerUse& sampler : t.Samplers) {
                const char* kind = sampler.TextureType == D3DSTT_CUBE     ? "dcl_cube"
                                   : sampler.TextureType == D3DSTT_VOLUME ? "dcl_volume"
                                                                          : "dcl_2d";
                lines.push_back(std::string(kind) + " s" + std::to_string(sampler.Sampler));
            }
        }
        return lines;
    }

    // Assembles the declarations as a small shader of their own and places the constant table and
    // the GLSL inside it. No arithmetic instructions are generated, so the GLSL comments carry
    // what the function does.
    bool Stream(const d3d9::ShaderTranslation& t, std::vector<DWORD>& code) {
        PreprocessedSource assembly;
        assembly.FileNames.push_back("declarations");
        // The version line has to be first, because the assembler's first token becomes the
        // version token of the whole stream.
        assembly.Lines.push_back({m_profile->AssemblyName, 0, 1});
        for (const std::string& line : Declarations(t)) {
            assembly.Lines.push_back({line, 0, static_cast<unsigned>(assembly.Lines.size() + 1)});
        }
        std::vector<DWORD> tokens;
        std::string assemblyErrors;
        // The emptiness test protects the reads of tokens[0] below.
        if (!AssembleShader(assembly, 0, tokens, assemblyErrors) || tokens.empty()) {
            return Internal(assemblyErrors);
        }
        std::vector<ConstantTableEntry> entries;
        for (const Uniform* uniform : UsedUniforms()) {
            entries.push_back(TableEntry(*uniform));
        }
        const std::vector<DWORD> table = ConstantTableComment(
            WriteConstantTable(entries, tokens[0], kCreator, m_options.Profile, m_options.Flags));
        const std::vector<DWORD> glsl = d3d9::WriteCompiledShaderComments(t);
        // Both writers are checked before anything is appended, so a failed compile leaves code
        // empty.
        if (table.empty() || glsl.empty()) {
            return Fail(m_function->Line, "the compiled function is too large");
        }
        // The version token must open the stream. The two comment blocks follow it, and the
        // declarations with the rest of the assembled tokens come last.
        code.push_back(tokens[0]);
        code.insert(code.end(), table.begin(), table.end());
        code.insert(code.end(), glsl.begin(), glsl.end());
        code.insert(code.end(), tokens.begin() + 1, tokens.end());
        return true;
    }

    const HlslProgram& m_program;
    const HlslCompileOptions& m_options;
    std::string& m_errors;
    const HlslProfile* m_profile = nullptr;
    const HlslFunction* m_function = nullptr;
    std::string m_prefix;
    bool m_rowMajor = false;
    // Positions in this list become the numbers in generated block names, and other members point
    // into it, so it stays as Uniforms leaves it.
    std::vector<Uniform> m_uniforms;   // the globals, in declaration order
    std::vector<Uniform> m_parameters; // the uniform parameters, as "$name" constants
    // The text passed for each uniform parameter, in parameter order: generated names, or the
    // caller's expressions when the arguments are bound.
    std::vector<std::string> m_arguments;
    HlslInterface m_interface;
    // Keyed by the sampler's name as it is spelled in the texture call.
    std::map<std::string, HlslSamplerKind, std::less<>> m_samplerUses;
    // Filled by Translate and keyed by the address of the uniform in the lists above.
    std::map<const Uniform*, DWORD> m_samplerTypes;
    // Positions in m_interface.Inputs, not register numbers.
    std::set<std::size_t> m_presentInputs;
};

} // namespace

bool CompileHlslFunction(const HlslProgram& program, const HlslCompileOptions& options,
                         std::vector<DWORD>& code, std::string& errors) {
    // A fresh Compiler for each call keeps state from leaking between compiles. The program is
    // only read, so one parsed program can be compiled for several entries or profiles.
    Compiler compiler(program, options, errors);
    return compiler.Run(code);
}

bool CompileHlslSource(const SourceFile& source, const D3DXMACRO* defines, IncludeSource* includes,
                       const HlslCompileOptions& options, std::vector<DWORD>& code,
                       std::string& errors) {
    // Cleared here as well as in Run, because a failure in preprocessing or parsing never reaches
    // Run.
    code.clear();
    PreprocessedSource lines;
    HlslProgram program;
    // The && chain stops at the first stage that fails, so later stages never see a half-built
    // program and errors holds the messages gathered up to that point.
    return PreprocessShaderSource(source, defines, includes, lines, errors,
                                  ShaderSourceLanguage::HighLevel) &&
           ParseHlslTopLevel(lines, program, errors) &&
           CompileHlslFunction(program, options, code, errors);
}

} // namespace d3dx9
