#pragma once

// The top level of high-level shader source (HLSL of shader model 1 to 3, as effect files hold
// it), read by the layer itself: global variables with their modifiers, types, array sizes,
// semantics, registers, annotations and initializers; structures; typedefs; function
// signatures (their bodies are skipped by their braces, and the names in them kept); and the
// effect syntax glslang cannot read (texture, string and shader variables, sampler_state
// initializers, techniques), which is marked to be blanked. The text is one line per
// preprocessed line, so that a line of it names the source line it came from.
//
// The high-level compiler builds glslang's input from this; the effect parser reads the
// parameters, annotations and techniques from the same tokens.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3dx9/detail/D3DX9ShaderPreprocessor.h"

namespace d3dx9 {

struct HlslToken {
    enum class Kind { Name, Number, String, Symbol };
    Kind Type = Kind::Symbol;
    std::string_view Text; // into HlslProgram::Text
    std::size_t Offset = 0;
    std::size_t Line = 0; // index into HlslProgram::Lines
};

// A half-open range of token indexes.
struct HlslTokenRange {
    std::size_t First = 0;
    std::size_t End = 0;
    bool Empty() const { return First >= End; }
};

// What a type is made of.
enum class HlslBase {
    Void,
    Float, // float, half, double
    Int,   // int, uint, dword
    Bool,
    Sampler, // sampler, sampler1D, sampler2D, sampler3D, samplerCUBE
    Texture, // texture and its kinds
    String,
    Shader, // VertexShader, PixelShader
    Struct,
};

// The texture type of a sampler (the untyped "sampler" takes the type of its first use).
enum class HlslSamplerKind { Untyped, Sampler1D, Sampler2D, Sampler3D, SamplerCube };

struct HlslType {
    std::string Name; // as written ("float4x4", "matrix<float,4,3>", a structure's name)
    HlslBase Base = HlslBase::Void;
    unsigned Rows = 1;    // matrices: rows; else 1
    unsigned Columns = 1; // vectors: components; matrices: columns
    bool Matrix = false;
    HlslSamplerKind Sampler = HlslSamplerKind::Untyped;
    std::size_t Struct = 0; // index into HlslProgram::Structs for Base Struct
};

// One register a variable asks for: its profile when register(ps_2_0, c4) names one, its kind
// letter ('c', 'i', 'b', 's', 't') and number.
struct HlslRegister {
    std::string Profile;
    char Kind = 'c';
    unsigned Number = 0;
};

enum class HlslPacking { Default, RowMajor, ColumnMajor };

struct HlslVariable {
    std::vector<std::string> Modifiers; // static, uniform, const, row_major... as written
    HlslType Type;
    std::string Name;
    std::vector<unsigned> Dimensions; // array sizes, outermost first; none for a single value
    std::string Semantic;             // empty when none
    std::vector<HlslRegister> Registers;
    HlslPacking Packing = HlslPacking::Default; // the modifier or the #pragma in force
    HlslTokenRange Annotations;                 // inside < and >; empty when none
    HlslTokenRange Initializer;                 // after =; empty when none
    std::size_t Line = 0;

    bool IsStatic() const;
    bool HasModifier(std::string_view modifier) const;
    unsigned Elements() const; // the product of the array sizes (1 for none)
};

// A global declaration statement: one or more declarators of one type, and the text it spans.
struct HlslDeclaration {
    std::vector<std::size_t> Variables; // indexes into HlslProgram::Globals
    std::size_t FirstByte = 0;
    std::size_t EndByte = 0; // after its ';'
};

struct HlslStruct {
    std::string Name;
    std::vector<HlslVariable> Members;
    std::size_t Line = 0;
};

enum class HlslDirection { In, Out, InOut, Uniform };

struct HlslParameter {
    HlslDirection Direction = HlslDirection::In;
    HlslVariable Variable;
};

struct HlslFunction {
    HlslType Return;
    std::string Name;
    std::vector<HlslParameter> Parameters;
    std::string Semantic; // of the result
    HlslTokenRange Body;  // inside the braces; empty for a declaration without one
    bool Defined = false;
    std::size_t Line = 0;
};

struct HlslTechnique {
    std::string Name;
    HlslTokenRange Tokens; // the whole technique, from its keyword through its closing brace
    std::size_t Line = 0;
};

struct HlslProgram {
    std::vector<std::string> FileNames;
    std::vector<SourceLine> Lines; // Text's line i came from Lines[i]
    std::string Text;
    std::vector<HlslToken> Tokens;
    std::vector<HlslVariable> Globals;
    std::vector<HlslDeclaration> Declarations;
    std::vector<HlslStruct> Structs;
    std::vector<HlslFunction> Functions;
    std::vector<HlslTechnique> Techniques;
    // Byte ranges of Text that glslang must not see (effect syntax, annotations, pragmas).
    std::vector<std::pair<std::size_t, std::size_t>> Blanked;
};

// The most tokens a source may have, the deepest nesting of brackets and of structures, the
// most array elements a variable may declare, and the most tokens one statement of a function
// may have (glslang's parser and its passes recurse by the nesting and the length of an
// expression, so neither is left unbounded).
constexpr std::size_t kMostHlslTokens = 1u << 22;
constexpr unsigned kDeepestHlslNesting = 64;
constexpr std::size_t kLongestHlslStatement = 4096;
constexpr unsigned kDeepestHlslStruct = 16;
constexpr unsigned kMostHlslElements = 1u << 16;

// ParseHlslTopLevel
//   The top level of the preprocessed source; false with each error appended to errors
//   ("name(line): error: message") when it does not read.
bool ParseHlslTopLevel(const PreprocessedSource& source, HlslProgram& program, std::string& errors);

// HlslErrorAt
//   Appends an error naming the source line of a line of the program's text.
void HlslErrorAt(const HlslProgram& program, std::size_t line, std::string_view message,
                 std::string& errors);

// HlslRangeText
//   The text of a token range, its tokens joined by blanks.
std::string HlslRangeText(const HlslProgram& program, HlslTokenRange range);

// FindHlslStruct
//   The index of the structure of that name; -1 when there is none.
long FindHlslStruct(const HlslProgram& program, std::string_view name);

// HlslTypeOfName
//   The type a single name stands for: a scalar, vector or matrix type name (float, int4,
//   half3x4...) or an object type (string, texture2D, sampler, VertexShader...); false for
//   another name.
bool HlslTypeOfName(std::string_view name, HlslType& type);

// ReadHlslNumbers
//   The numbers of an initializer (literals, true and false, through braces and type
//   constructors such as float4(...)) in order; false when it holds anything else.
bool ReadHlslNumbers(const HlslProgram& program, HlslTokenRange range, std::vector<double>& values);

} // namespace d3dx9
