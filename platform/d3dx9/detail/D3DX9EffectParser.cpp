/*
 * Turns a parsed effect program into an EffectData, stopping at the first error with a message
 * that carries a source line. ReadEffectSource preprocesses and parses the text, and BuildEffect
 * hands the program to a Builder. It declares the global parameters, fills in their annotations
 * and initializers, reads the techniques, and finally links each pass to the parameters its
 * shaders read. Parameters and shaders sit in flat vectors and refer to each other by index, with
 * kNoEffectItem for none, so entries may be appended but never moved or removed while building.
 * Tokens are walked through Cursor, and the small number helpers turn token text into 4-byte
 * stored values.
 */
#include "platform/d3dx9/detail/D3DX9EffectParser.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/d3d9/D3D9StageStates.h"
#include "platform/d3dx9/D3DX9Effect.h"
#include "platform/d3dx9/detail/D3DX9Assembler.h"
#include "platform/d3dx9/detail/D3DX9ConstantTableData.h"
#include "platform/d3dx9/detail/D3DX9ConstantUpload.h"
#include "platform/d3dx9/detail/D3DX9EffectStates.h"
#include "platform/d3dx9/detail/D3DX9HlslInterface.h"
#include "platform/d3dx9/detail/D3DX9ShaderCode.h"

namespace d3dx9 {
namespace {

// The registers a shader-constant state may reach: software vertex processing's float
// registers, ps_3_0's, and the integer and boolean registers.
constexpr DWORD kVertexFloatRegisters = 8192;
constexpr DWORD kPixelFloatRegisters = 224;
constexpr DWORD kIntBoolRegisters = 16;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // The cast to unsigned char matters: std::tolower is undefined for negative values, which
        // a plain char holds for bytes above 127 where char is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Copies the bit pattern and does no numeric conversion, so 1.0f becomes 0x3F800000. Float values
// are kept this way in the same DWORD slots as integers and booleans.
DWORD FloatBits(float value) {
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// ReadNumber
//   The value of a number token (decimal or hexadecimal, with a type suffix); false for a
//   token that is none or a value beyond a double's range.
bool ReadNumber(std::string_view text, double& value) {
    std::string number(text);
    const bool hex =
        number.size() > 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X');
    // Suffix letters are stripped from decimal numbers only, since f is also a hexadecimal digit:
    // 0xFF would lose both of its digits here. For a decimal, 1.5f is read as 1.5 and 10UL as 10.
    if (!hex) {
        while (!number.empty() &&
               std::string_view("fFhHlLuU").find(number.back()) != std::string_view::npos) {
            number.pop_back();
        }
    }
    // The first character must be a digit or a point, because strtod by itself would also take
    // words such as inf and nan, leading blanks and a sign. A minus sign is a token of its own,
    // handled by the caller.
    if (number.empty() ||
        (!std::isdigit(static_cast<unsigned char>(number[0])) && number[0] != '.')) {
        return false;
    }
    char* end = nullptr;
    if (hex) {
        // Two characters of prefix and at most eight digits: 0xFFFFFFFF is 10 characters long and
        // passes, 0x100000000 is 11 and does not.
        if (number.size() > 10) {
            return false; // more than 32 bits
        }
        value = static_cast<double>(std::strtoull(number.c_str() + 2, &end, 16));
    } else {
        value = std::strtod(number.c_str(), &end);
    }
    // The whole text has to be consumed, so 1.2.3 fails at its second point. The finite check
    // catches decimals such as 1e999, for which strtod returns infinity.
    return end != nullptr && *end == '\0' && std::isfinite(value);
}

// StoreNumber
//   A number as a 4-byte value of the type; false when the type cannot hold it.
bool StoreNumber(D3DXPARAMETER_TYPE type, double value, DWORD& stored) {
    switch (type) {
    case D3DXPT_BOOL:
        // Any non-zero number is true, so 0.5 stores 1 where a conversion to an integer first
        // would give 0.
        stored = value != 0.0 ? 1 : 0;
        return true;
    case D3DXPT_INT:
        // The conversion below drops the fraction, so the limits are the first whole values that
        // no longer fit: 2147483647.9 is stored as 2147483647, while 2147483648 is refused.
        // Converting a double outside the range of INT would be undefined behaviour, so this test
        // has to come first.
        if (value <= -2147483649.0 || value >= 2147483648.0) {
            return false;
        }
        stored = static_cast<DWORD>(static_cast<INT>(value));
        return true;
    default:
        // The comparison is made in double, before the narrowing, so a number beyond the float
        // range is refused and does not turn into infinity. Types other than BOOL and INT come
        // here too and are stored as floats.
        if (std::fabs(value) > FLT_MAX) {
            return false;
        }
        stored = FloatBits(static_cast<float>(value));
        return true;
    }
}

// StoreDword
//   A number as a state's integer (negative ones as their two's complement); false beyond
//   32 bits.
bool StoreDword(double value, DWORD& stored) {
    // Accepts the signed and the unsigned 32-bit range together, so both -1 and 4294967295 can be
    // written and both give 0xFFFFFFFF. Fractions are dropped, 1.9 giving 1.
    if (value <= -2147483649.0 || value >= 4294967296.0) {
        return false;
    }
    // Negative numbers go through INT first, as converting a negative double straight to an
    // unsigned type is undefined.
    stored = value < 0.0 ? static_cast<DWORD>(static_cast<INT>(value)) : static_cast<DWORD>(value);
    return true;
}

// A walk over a range of the program's tokens.
class Cursor {
public:
    // The end is cut to the number of tokens, so a range reaching past the program ends early. The
    // start is not cut; a start beyond the end simply counts as being at the end. The cursor keeps
    // a reference to the program, which has to outlive it.
    Cursor(const HlslProgram& program, HlslTokenRange range)
        : m_program(program), m_at(range.First), m_end(std::min(range.End, program.Tokens.size())) {
    }

    bool AtEnd() const { return m_at >= m_end; }
    std::size_t At() const { return m_at; }
    std::size_t End() const { return m_end; }
    void Next() { ++m_at; }
    // Moves without any check; the position may lie at or past the end, which AtEnd, Peek and Is
    // allow for.
    void Seek(std::size_t at) { m_at = at; }

    // Past the end this gives one shared empty token, so callers can look at Text or Type without
    // testing AtEnd first. The reference stays valid as the cursor moves, since it points into the
    // program's tokens or at that static one.
    const HlslToken& Peek(std::size_t ahead = 0) const {
        static const HlslToken kEnd{};
        return m_at + ahead < m_end ? m_program.Tokens[m_at + ahead] : kEnd;
    }
    std::string Text() const { return std::string(Peek().Text); }
    bool Is(std::string_view text, std::size_t ahead = 0) const {
        return m_at + ahead < m_end && Peek(ahead).Text == text;
    }
    bool IsName() const { return !AtEnd() && Peek().Type == HlslToken::Kind::Name; }
    // Only the token is lowered, so the word passed in must already be in lower case or it never
    // matches.
    bool IsWord(std::string_view lower) const { return IsName() && Lower(Peek().Text) == lower; }

    // Line
    //   The line of the current token, or of the range's last one at its end.
    std::size_t Line() const {
        if (m_at < m_end) {
            return m_program.Tokens[m_at].Line;
        }
        // At the end of a range an error is reported on the line of its last token. The result is
        // 0 when there is no such token.
        return m_end > 0 && m_end <= m_program.Tokens.size() ? m_program.Tokens[m_end - 1].Line : 0;
    }

private:
    const HlslProgram& m_program;
    std::size_t m_at;
    std::size_t m_end;
};

// Builds one effect from one program. It holds references to the program, options, effect and
// error text, and pointers to the program's globals, so these must outlive it. Run is meant for a
// single call: it resets the effect but not the name map and other working members, so a second
// run would report the first parameter as declared twice.
class Builder {
public:
    Builder(const HlslProgram& program, const EffectBuildOptions& options, EffectData& effect,
            std::string& errors)
        : m_program(program), m_options(options), m_effect(effect), m_errors(errors) {}

    // The order of the steps matters. Declaring every parameter before filling any lets a sampler
    // name a texture declared further down. Techniques copy the shader index out of shader
    // variables, so these must be filled by then. Link needs the finished shaders and passes.
    bool Run() {
        m_effect = EffectData();
        for (const HlslFunction& function : m_program.Functions) {
            // Only functions with a body are counted; a mere declaration adds nothing.
            m_effect.Functions += function.Defined ? 1 : 0;
        }
        FindLineStarts();
        if (!DeclareParameters() || !FillParameters()) {
            return false;
        }
        for (const HlslTechnique& technique : m_program.Techniques) {
            if (!Technique(technique)) {
                return false;
            }
        }
        return Link();
    }

private:
    // Always returns false, so that a caller can report and leave in one statement, or write a
    // check as condition || Fail(...), which reports only when the condition does not hold.
    bool Fail(std::size_t line, const std::string& message) {
        HlslErrorAt(m_program, line, message, m_errors);
        return false;
    }

    // Entry l becomes the offset at which line l of the text begins, counted from zero: "ab\ncd"
    // gives 0 and 3. Assemble uses it to cut whole lines out of the text, with the same line
    // numbers as the tokens carry.
    void FindLineStarts() {
        m_lineStarts.push_back(0);
        for (std::size_t i = 0; i < m_program.Text.size(); ++i) {
            if (m_program.Text[i] == '\n') {
                m_lineStarts.push_back(i + 1);
            }
        }
    }

    // Only top-level parameters are in the map. Annotations are not, so a state cannot name one
    // and an annotation may share its name with a parameter. The match is case-sensitive.
    std::size_t FindTopLevel(std::string_view name) const {
        const auto found = m_byName.find(name);
        return found != m_byName.end() ? found->second : kNoEffectItem;
    }

    // Growing the vector may move its elements, so a reference or pointer to a parameter must not
    // be held across this call; keep the index and look the parameter up again.
    std::size_t Push(EffectParameter parameter) {
        m_effect.Parameters.push_back(std::move(parameter));
        return m_effect.Parameters.size() - 1;
    }

    // Parameters -----------------------------------------------------------------------------

    // Describe
    //   The class, type, shape and (zeroed) values of a parameter of that type; false for a
    //   type no parameter has, an array of objects, or values past the effect's bound.
    bool Describe(EffectParameter& parameter, const HlslType& type, UINT elements, bool rowMajor,
                  std::size_t line) {
        // Type names are compared in lower case, so Texture2D and texture2D both give
        // D3DXPT_TEXTURE2D. A texture type with none of the four listed names becomes the general
        // D3DXPT_TEXTURE.
        const std::string lower = Lower(type.Name);
        // One row, one column and the object class are the defaults for strings, textures,
        // samplers and shaders; only the numeric types below replace them.
        parameter.Rows = 1;
        parameter.Columns = 1;
        parameter.Class = D3DXPC_OBJECT;
        switch (type.Base) {
        case HlslBase::Float:
        case HlslBase::Int:
        case HlslBase::Bool:
            parameter.Type = type.Base == HlslBase::Float ? D3DXPT_FLOAT
                             : type.Base == HlslBase::Int ? D3DXPT_INT
                                                          : D3DXPT_BOOL;
            parameter.Rows = type.Rows;
            parameter.Columns = type.Columns;
            // The matrix test comes before the column count, so a type marked as a matrix keeps a
            // matrix class even with one column, and packing is only looked at for matrices. A
            // float4 has four columns and becomes a vector, a plain float a scalar.
            parameter.Class = type.Matrix ? (rowMajor ? D3DXPC_MATRIX_ROWS : D3DXPC_MATRIX_COLUMNS)
                              : type.Columns > 1 ? D3DXPC_VECTOR
                                                 : D3DXPC_SCALAR;
            break;
        case HlslBase::String:
            parameter.Type = D3DXPT_STRING;
            break;
        case HlslBase::Texture:
            parameter.Type = lower == "texture1d"     ? D3DXPT_TEXTURE1D
                             : lower == "texture2d"   ? D3DXPT_TEXTURE2D
                             : lower == "texture3d"   ? D3DXPT_TEXTURE3D
                             : lower == "texturecube" ? D3DXPT_TEXTURECUBE
                                                      : D3DXPT_TEXTURE;
            break;
        case HlslBase::Sampler:
            parameter.Type = type.Sampler == HlslSamplerKind::Sampler1D     ? D3DXPT_SAMPLER1D
                             : type.Sampler == HlslSamplerKind::Sampler2D   ? D3DXPT_SAMPLER2D
                             : type.Sampler == HlslSamplerKind::Sampler3D   ? D3DXPT_SAMPLER3D
                             : type.Sampler == HlslSamplerKind::SamplerCube ? D3DXPT_SAMPLERCUBE
                                                                            : D3DXPT_SAMPLER;
            break;
        case HlslBase::Shader:
            parameter.Type = lower == "pixelshader" ? D3DXPT_PIXELSHADER : D3DXPT_VERTEXSHADER;
            break;
        default:
            return Fail(line, "'" + parameter.Name + "': a " + type.Name +
                                  " cannot be an effect parameter");
        }
        parameter.Elements = elements;
        // Object parameters leave here with no numeric values and do not count towards the bound
        // on values. Refusing arrays of them lets later code take one sampler, texture, string or
        // shader per parameter.
        if (!parameter.IsNumeric()) {
            if (elements != 0) {
                return Fail(line, "'" + parameter.Name + "': arrays of " + type.Name +
                                      " are not supported");
            }
            return true;
        }
        const std::size_t values =
            std::size_t{parameter.Rows} * parameter.Columns * parameter.ElementCount();
        // The count is compared with the room left, which avoids an addition that could wrap. The
        // subtraction cannot go below zero, as m_values grows only after this test has passed.
        // Annotations are described here too and use up the same allowance.
        if (values > kMostEffectValues - m_values) {
            return Fail(line,
                        "'" + parameter.Name + "': the effect's parameters hold too many values");
        }
        m_values += values;
        // The size set here is relied on later: Values checks the initializer against it,
        // RegistersOf counts boolean registers by it, and ShaderReads pairs its entries with
        // constant slots. A float4x4 array of 2 gets 4 * 4 * 2 = 32 zeros, which stay when there
        // is no initializer.
        parameter.Values.assign(values, 0);
        return true;
    }

    // Values
    //   A numeric parameter's values from an initializer of numbers (one number for all).
    bool Values(std::size_t index, HlslTokenRange range, std::size_t line) {
        std::vector<double> numbers;
        EffectParameter& parameter = m_effect.Parameters[index];
        if (!ReadHlslNumbers(m_program, range, numbers) || numbers.empty()) {
            return Fail(line, "'" + parameter.Name + "': the initializer is not a list of numbers");
        }
        // The count has to match exactly unless it is one. A float4 takes four numbers or a single
        // one that is copied to all four components; two or three are an error and are not padded.
        if (numbers.size() != parameter.Values.size() && numbers.size() != 1) {
            return Fail(
                line, "'" + parameter.Name + "' takes " + std::to_string(parameter.Values.size()) +
                          " values, the initializer gives " + std::to_string(numbers.size()));
        }
        for (std::size_t i = 0; i < parameter.Values.size(); ++i) {
            const double value = numbers.size() == 1 ? numbers[0] : numbers[i];
            if (!StoreNumber(parameter.Type, value, parameter.Values[i])) {
                return Fail(line, "'" + parameter.Name + "': a value is out of the type's range");
            }
        }
        return true;
    }

    // StringValue
    //   The text of a string initializer: one string token.
    bool StringValue(std::size_t index, HlslTokenRange range, std::size_t line) {
        EffectParameter& parameter = m_effect.Parameters[index];
        // The length is tested first, so the token is only looked at when the range holds exactly
        // one.
        if (range.End - range.First != 1 ||
            m_program.Tokens[range.First].Type != HlslToken::Kind::String) {
            return Fail(line, "'" + parameter.Name + "': a string takes a text in quotes");
        }
        const std::string_view text = m_program.Tokens[range.First].Text;
        // Takes off the first and last character, the quotes of the token. What stands between
        // them is kept as written, with no escape sequences translated here.
        parameter.String = std::string(text.substr(1, text.size() - 2));
        return true;
    }

    bool DeclareParameters() {
        for (const HlslVariable& variable : m_program.Globals) {
            // Static globals do not become parameters. Their names are not in the map, so a state
            // that refers to one gets the error for an unknown parameter.
            if (variable.IsStatic()) {
                continue;
            }
            if (FindTopLevel(variable.Name) != kNoEffectItem) {
                return Fail(variable.Line, "'" + variable.Name + "' is declared twice");
            }
            if (variable.Dimensions.size() > 1) {
                return Fail(variable.Line,
                            "'" + variable.Name + "': arrays of arrays are not supported");
            }
            EffectParameter parameter;
            parameter.Name = variable.Name;
            parameter.Semantic = variable.Semantic;
            parameter.Line = variable.Line;
            parameter.Flags = variable.HasModifier("shared") ? D3DX_PARAMETER_SHARED : 0;
            // A packing written on the variable wins over the compile flag; the flag only decides
            // for variables that leave it open. With neither, matrices are packed by columns.
            const bool rowMajor = variable.Packing == HlslPacking::RowMajor ||
                                  (variable.Packing == HlslPacking::Default &&
                                   (m_options.Flags & D3DXSHADER_PACKMATRIX_ROWMAJOR) != 0);
            // Zero means the variable is no array, which is kept apart from an array of one
            // element.
            const UINT elements = variable.Dimensions.empty() ? 0 : variable.Dimensions[0];
            if (!Describe(parameter, variable.Type, elements, rowMajor, variable.Line)) {
                return false;
            }
            // TopLevel and m_variables grow together, so entry i of both speaks of the same
            // variable, and FillParameters depends on that. Annotations are pushed only after this
            // loop has finished, so they come after the top-level parameters in the vector.
            const std::size_t index = Push(std::move(parameter));
            m_effect.TopLevel.push_back(index);
            m_byName.emplace(variable.Name, index);
            m_variables.push_back(&variable);
        }
        return true;
    }

    bool FillParameters() {
        for (std::size_t i = 0; i < m_effect.TopLevel.size(); ++i) {
            const std::size_t index = m_effect.TopLevel[i];
            const HlslVariable& variable = *m_variables[i];
            // The annotations are gathered in a local list because Annotations pushes parameters
            // of its own and may move the vector. For the same reason the reference to the
            // parameter is taken only after that call.
            std::vector<std::size_t> annotations;
            if (!variable.Annotations.Empty() && !Annotations(variable.Annotations, annotations)) {
                return false;
            }
            m_effect.Parameters[index].Annotations = std::move(annotations);
            const EffectParameter& parameter = m_effect.Parameters[index];
            const HlslTokenRange init = variable.Initializer;
            bool ok = true;
            if (parameter.IsNumeric()) {
                ok = init.Empty() || Values(index, init, variable.Line);
            } else if (parameter.Type == D3DXPT_STRING) {
                ok = init.Empty() || StringValue(index, init, variable.Line);
            } else if (parameter.IsTexture()) {
                // For a texture an empty initializer is the only valid one; Fail runs just when
                // something was written.
                ok = init.Empty() ||
                     Fail(variable.Line, "'" + variable.Name + "': a texture takes no initializer");
            } else if (parameter.IsSampler()) {
                ok = init.Empty() || SamplerState(index, init, variable.Line);
            } else if (parameter.IsShader() && !init.Empty()) {
                std::size_t shader = kNoEffectItem;
                std::size_t named = kNoEffectItem;
                // Shader variables are not accepted as the value of another one here. Variables
                // are filled in order of declaration, so the other variable's shader might not be
                // known yet.
                ok = ShaderValue(parameter.Type == D3DXPT_PIXELSHADER, init, variable.Line, false,
                                 shader, named);
                m_effect.Parameters[index].Shader = shader;
            }
            if (!ok) {
                return false;
            }
        }
        return true;
    }

    // Annotations ----------------------------------------------------------------------------

    // ValueRange
    //   The tokens from the cursor up to the stop symbol outside brackets, the cursor left on
    //   the stop; false at the end of the range or brackets nested too deeply.
    bool ValueRange(Cursor& cursor, std::string_view stop, HlslTokenRange& range,
                    const std::string& what) {
        // The line is noted before the walk, so an error about a missing stop or deep nesting
        // points to where the value begins and not to where the search gave up.
        const std::size_t line = cursor.Line();
        range.First = cursor.At();
        unsigned depth = 0;
        while (!cursor.AtEnd()) {
            const std::string_view text = cursor.Peek().Text;
            // The stop only counts outside brackets, so the ';' comments inside asm { ... } do not
            // end the value. Brackets are counted without matching their kinds. A closing one at
            // depth zero is simply kept in the range, for the reader of the value to judge.
            if (depth == 0 && text == stop) {
                range.End = cursor.At();
                if (range.Empty()) {
                    return Fail(line, what + ": a value expected");
                }
                return true;
            }
            if (text == "(" || text == "{" || text == "[") {
                if (++depth > kDeepestHlslNesting) {
                    return Fail(line, what + ": brackets nested too deeply");
                }
            } else if ((text == ")" || text == "}" || text == "]") && depth > 0) {
                --depth;
            }
            cursor.Next();
        }
        return Fail(line, what + ": '" + std::string(stop) + "' expected");
    }

    // AnnotationRange
    //   At a '<': the tokens up to its '>', the cursor moved past it.
    bool AnnotationRange(Cursor& cursor, HlslTokenRange& range, const std::string& what) {
        // The caller has already seen the '<', which is skipped here unchecked. A '>' inside
        // braces or parentheses does not close the list, but one in a bare expression does. Square
        // brackets are not counted.
        const std::size_t line = cursor.Line();
        cursor.Next();
        range.First = cursor.At();
        unsigned depth = 0;
        while (!cursor.AtEnd() && !(depth == 0 && cursor.Is(">"))) {
            if (cursor.Is("{") || cursor.Is("(")) {
                if (++depth > kDeepestHlslNesting) {
                    return Fail(line, what + ": brackets nested too deeply");
                }
            } else if ((cursor.Is("}") || cursor.Is(")")) && depth > 0) {
                --depth;
            }
            cursor.Next();
        }
        if (cursor.AtEnd()) {
            return Fail(line, what + ": the annotations are never closed");
        }
        range.End = cursor.At();
        cursor.Next();
        return true;
    }

    // Annotations
    //   type name = value; ... as parameters of their own, in order.
    bool Annotations(HlslTokenRange range, std::vector<std::size_t>& out) {
        Cursor cursor(m_program, range);
        while (!cursor.AtEnd()) {
            if (cursor.Is(";")) {
                cursor.Next();
                continue;
            }
            const std::size_t line = cursor.Line();
            HlslType type;
            // Only numbers, booleans and strings get through, which is why further down a
            // parameter that is not numeric can be treated as a string.
            if (!cursor.IsName() || !HlslTypeOfName(cursor.Peek().Text, type) ||
                (type.Base != HlslBase::Float && type.Base != HlslBase::Int &&
                 type.Base != HlslBase::Bool && type.Base != HlslBase::String)) {
                return Fail(line, "an annotation takes a number or string type, not '" +
                                      cursor.Text() + "'");
            }
            cursor.Next();
            if (!cursor.IsName()) {
                return Fail(line, "an annotation needs a name");
            }
            EffectParameter annotation;
            annotation.Name = cursor.Text();
            annotation.Flags = D3DX_PARAMETER_ANNOTATION;
            annotation.Line = line;
            cursor.Next();
            UINT elements = 0;
            if (cursor.Is("[")) {
                cursor.Next();
                double size = 0.0;
                // The size must be one plain number followed directly by ']'. An expression such
                // as [2+1] is refused, and so is 2.5, as it differs from its floor. The range test
                // also keeps the conversion to UINT within bounds.
                if (cursor.Peek().Type != HlslToken::Kind::Number ||
                    !ReadNumber(cursor.Peek().Text, size) || size < 1.0 ||
                    size > kMostHlslElements || size != std::floor(size) || !cursor.Is("]", 1)) {
                    return Fail(line, "'" + annotation.Name + "': an array size from 1 to " +
                                          std::to_string(kMostHlslElements) + " expected");
                }
                elements = static_cast<UINT>(size);
                cursor.Next();
                cursor.Next();
            }
            const std::string what = "'" + annotation.Name + "'";
            if (!cursor.Is("=")) {
                return Fail(line, what + ": an annotation needs a value");
            }
            cursor.Next();
            HlslTokenRange value;
            // Annotation matrices are always packed by columns, whatever the compile flags say.
            // Each annotation needs its own ';', the last one included: in <int a = 1> the search
            // reaches the end of the range and fails.
            if (!Describe(annotation, type, elements, false, line) ||
                !ValueRange(cursor, ";", value, what)) {
                return false;
            }
            // The annotation has been moved into the vector, so from here it is reached by index.
            // Its values are filled in place.
            const std::size_t index = Push(std::move(annotation));
            const bool ok = m_effect.Parameters[index].IsNumeric()
                                ? Values(index, value, line)
                                : StringValue(index, value, line);
            if (!ok) {
                return false;
            }
            out.push_back(index);
            cursor.Next();
        }
        return true;
    }

    // Values of states -----------------------------------------------------------------------

    // Reference
    //   A parameter named as <p> or (p) (or, where bare is allowed, p): 1 with its index, 0
    //   for a range of another form, -1 after an error for a name that is no parameter.
    int Reference(HlslTokenRange range, bool bare, std::size_t line, std::size_t& index) {
        const std::size_t count = range.End - range.First;
        const HlslToken* tokens = m_program.Tokens.data() + range.First;
        std::string_view name;
        // The count is tested before the tokens are read. A number in parentheses, as (1), is not
        // a name and gives 0, leaving it to be read as a value. A name in parentheses is always
        // taken for a parameter, so an enumeration name written that way ends in an error.
        if (count == 3 && tokens[1].Type == HlslToken::Kind::Name &&
            ((tokens[0].Text == "<" && tokens[2].Text == ">") ||
             (tokens[0].Text == "(" && tokens[2].Text == ")"))) {
            name = tokens[1].Text;
        } else if (bare && count == 1 && tokens[0].Type == HlslToken::Kind::Name) {
            name = tokens[0].Text;
        } else {
            return 0;
        }
        // On a failed lookup the index is left as kNoEffectItem. When the result is 0 it is not
        // written at all, so callers start with it set to none.
        index = FindTopLevel(name);
        if (index == kNoEffectItem) {
            Fail(line, "'" + std::string(name) + "' is not a parameter of the effect");
            return -1;
        }
        return 1;
    }

    // ScalarValue
    //   A render, stage, sampler or FVF state's value: a numeric parameter, or numbers and
    //   names of the state's enumeration (joined by | for bits).
    bool ScalarValue(const EffectStateInfo& info, HlslTokenRange range, std::size_t line,
                     EffectAssignment& assignment) {
        std::size_t parameter = kNoEffectItem;
        // Bare names are not taken as references here, because a bare word in such a state is a
        // name of its enumeration. A parameter has to be written as <p> or (p).
        const int reference = Reference(range, false, line, parameter);
        if (reference < 0) {
            return false;
        }
        if (reference > 0) {
            if (!m_effect.Parameters[parameter].IsNumeric()) {
                return Fail(line, "'" + std::string(info.Name) + "' takes a number, not '" +
                                      m_effect.Parameters[parameter].Name + "'");
            }
            assignment.Parameter = parameter;
            return true;
        }
        Cursor cursor(m_program, range);
        DWORD result = 0;
        unsigned terms = 0;
        while (!cursor.AtEnd()) {
            if (terms > 0) {
                // From the second term on, a '|' has to come first, and only states made of bits
                // allow one. Any other state with a second term stops here with the error that it
                // takes one value.
                if (!cursor.Is("|") || !info.Bits) {
                    return Fail(line, "'" + std::string(info.Name) + "' takes one value, not '" +
                                          cursor.Text() + "'");
                }
                cursor.Next();
            }
            bool negate = false;
            if (cursor.Is("-")) {
                negate = true;
                cursor.Next();
            }
            const HlslToken& token = cursor.Peek();
            double number = 0.0;
            DWORD value = 0;
            // Reached after a '-' or '|' with nothing behind it. The token is then the shared
            // empty one, so the test has to come before it is judged as a number or name.
            if (cursor.AtEnd()) {
                return Fail(line, "'" + std::string(info.Name) + "': a value expected");
            }
            if (token.Type == HlslToken::Kind::Number && ReadNumber(token.Text, number)) {
                number = negate ? -number : number;
                // The state's kind decides how the same number is stored: 1 becomes 0x3F800000 for
                // a float state and 1 for an integer one.
                const bool stored = info.Value == EffectValueKind::Float
                                        ? StoreNumber(D3DXPT_FLOAT, number, value)
                                        : StoreDword(number, value);
                if (!stored) {
                    return Fail(line,
                                "'" + std::string(info.Name) + "': the value is out of range");
                }
            } else if (!negate && FindEffectValueName(info, token.Text, value)) {
                // Names yield whole numbers, so for a float state the value is converted to the
                // bits of that float, just as a written number would be. A minus before a name is
                // refused by the condition above.
                if (info.Value == EffectValueKind::Float) {
                    value = FloatBits(static_cast<float>(value));
                }
            } else {
                return Fail(line, "'" + std::string(token.Text) + "' is not a value of '" +
                                      info.Name + "'");
            }
            // With a single term this is just the value. With several it collects bits: 1 | 2 | 8
            // gives 11.
            result |= value;
            ++terms;
            cursor.Next();
        }
        if (terms == 0) {
            return Fail(line, "'" + std::string(info.Name) + "': a value expected");
        }
        assignment.Literal = result;
        return true;
    }

    // RegistersOf
    //   The registers a parameter fills in a constant state of that set: one per row (row
    //   packing) or column of each matrix, per element otherwise, per value for booleans.
    static DWORD RegistersOf(const EffectParameter& parameter, EffectConstantSet set) {
        // Each boolean value takes a register of its own, so a bool4 fills four. In the other sets
        // a float4x3 fills four registers by rows and three by columns, and an array of five
        // float3 fills five, one for each element.
        if (set == EffectConstantSet::Bool) {
            return static_cast<DWORD>(parameter.Values.size());
        }
        const DWORD elements = parameter.ElementCount();
        if (parameter.Class == D3DXPC_MATRIX_ROWS) {
            return parameter.Rows * elements;
        }
        if (parameter.Class == D3DXPC_MATRIX_COLUMNS) {
            return parameter.Columns * elements;
        }
        return elements;
    }

    // ConstantValue
    //   A shader-constant state's registers: a numeric parameter, or numbers.
    bool ConstantValue(const EffectStateInfo& info, HlslTokenRange range, std::size_t line,
                       EffectAssignment& assignment) {
        std::size_t parameter = kNoEffectItem;
        const int reference = Reference(range, false, line, parameter);
        if (reference < 0) {
            return false;
        }
        const std::string what =
            "'" + std::string(info.Name) + "[" + std::to_string(assignment.Index) + "]'";
        DWORD registers = 0;
        if (reference > 0) {
            const EffectParameter& source = m_effect.Parameters[parameter];
            if (!source.IsNumeric()) {
                return Fail(line, what + " takes numbers, not '" + source.Name + "'");
            }
            assignment.Parameter = parameter;
            // A state with a fixed count uses that count whatever the size of the parameter;
            // otherwise the parameter's own shape decides.
            registers = info.Count != 0 ? info.Count : RegistersOf(source, info.Set);
        } else {
            std::vector<double> numbers;
            if (!ReadHlslNumbers(m_program, range, numbers) || numbers.empty()) {
                return Fail(line, what + " takes numbers or a parameter");
            }
            const bool bools = info.Set == EffectConstantSet::Bool;
            // Rounds up to whole registers of four: six numbers need (6 + 3) / 4 = 2. Booleans
            // need one register for each number.
            const std::size_t needed = bools ? numbers.size() : (numbers.size() + 3) / 4;
            registers = info.Count != 0 ? info.Count : static_cast<DWORD>(needed);
            // The first test matters for states with a fixed count, which may be given fewer
            // numbers than they hold but not more. The second limits the size before memory is set
            // aside for the registers.
            if (needed > registers || needed > kVertexFloatRegisters) {
                return Fail(line, what + " takes " + std::to_string(registers) + " registers");
            }
            // Components with no number stay zero: six numbers in two registers leave the last two
            // of the eight at 0. The space is four values a register for booleans too, of which
            // they use only the first ones.
            assignment.Registers.assign(std::size_t{registers} * 4, 0);
            // Four numbers a float or integer register, one a boolean register.
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                const std::size_t at = i;
                const D3DXPARAMETER_TYPE type = info.Set == EffectConstantSet::Float ? D3DXPT_FLOAT
                                                : bools                              ? D3DXPT_BOOL
                                                                                     : D3DXPT_INT;
                if (!StoreNumber(type, numbers[i], assignment.Registers[at])) {
                    return Fail(line, what + ": a value is out of range");
                }
            }
        }
        const DWORD limit = info.Set != EffectConstantSet::Float          ? kIntBoolRegisters
                            : info.Kind == EffectStateKind::PixelConstant ? kPixelFloatRegisters
                                                                          : kVertexFloatRegisters;
        // Testing the index first keeps the subtraction from wrapping. For a pixel shader float
        // state at index 222, two registers fit, since 224 - 222 = 2, and three are refused.
        if (assignment.Index >= limit || registers > limit - assignment.Index) {
            return Fail(line, what + " runs past the " + std::to_string(limit) + " registers");
        }
        assignment.Count = registers;
        // Holds the largest register count that a single constant state or shader upload sets;
        // ShaderReads raises it in the same way.
        m_effect.LargestUpload = std::max<std::size_t>(m_effect.LargestUpload, registers);
        return true;
    }

    // ShaderValue
    //   A shader: compile ..., asm { }, NULL, or a shader variable (as <v>, (v) or, where
    //   allowed, v). shader is the function's index, none for NULL; named the variable's.
    bool ShaderValue(bool pixel, HlslTokenRange range, std::size_t line, bool variables,
                     std::size_t& shader, std::size_t& named) {
        // Both results start as none, which is also the answer for NULL. For compile and asm only
        // shader is set, and named stays none.
        shader = kNoEffectItem;
        named = kNoEffectItem;
        Cursor cursor(m_program, range);
        // The keywords are tested before any name lookup and in any letter case, so a shader
        // variable with such a name could only be reached as <v> or (v).
        if (cursor.IsWord("compile")) {
            return Compile(pixel, range, line, shader);
        }
        if (cursor.IsWord("asm")) {
            return Assemble(pixel, range, line, shader);
        }
        if (range.End - range.First == 1 && cursor.IsWord("null")) {
            return true;
        }
        const char* kind = pixel ? "pixel shader" : "vertex shader";
        if (!variables) {
            return Fail(line, std::string("a ") + kind + " takes compile, asm { } or NULL");
        }
        const int reference = Reference(range, true, line, named);
        if (reference < 0) {
            return false;
        }
        const D3DXPARAMETER_TYPE wanted = pixel ? D3DXPT_PIXELSHADER : D3DXPT_VERTEXSHADER;
        // A reference of 0 means the range names no parameter and named is still none, so this
        // test has to come before the lookup in the vector.
        if (reference == 0 || m_effect.Parameters[named].Type != wanted) {
            return Fail(line, std::string("a ") + kind + " takes compile, asm { }, NULL or a " +
                                  kind + " variable");
        }
        // Copies the index the variable holds at this moment, which is right because techniques
        // are read only after all variables are filled. A variable without a shader passes on
        // none, as NULL does.
        shader = m_effect.Parameters[named].Shader;
        return true;
    }

    // KeptShader
    //   The index of a stream made before from the same text; none when there is none.
    std::size_t KeptShader(const std::string& key) const {
        const auto found = m_shaderKeys.find(key);
        return found != m_shaderKeys.end() ? found->second : kNoEffectItem;
    }

    // RoomForShader
    //   False (with an error) once the effect holds the most shaders it may compile.
    bool RoomForShader(std::size_t line) {
        // Asked after the search for a kept shader and before any compiling. Reusing a shader is
        // therefore still possible at the limit, and no work is spent on one that could not be
        // stored.
        return m_effect.Shaders.size() < kMostEffectShaders ||
               Fail(line,
                    "the effect has more than " + std::to_string(kMostEffectShaders) + " shaders");
    }

    // KeepShader
    //   Adds a stream once it reads as one of its kind.
    bool KeepShader(std::vector<DWORD> code, bool pixel, std::size_t line, const std::string& key,
                    std::size_t& shader) {
        // The test for an empty stream comes first because code[0] is read later in the condition.
        // The measured length must equal the whole size, so a stream that is cut short or has
        // words after its end is refused.
        if (code.empty() || MeasureShader(code.data(), code.size()) != code.size() ||
            (pixel ? !IsPixelShaderVersion(code[0]) : !IsVertexShaderVersion(code[0]))) {
            return Fail(line, std::string("the shader is not a ") + (pixel ? "pixel" : "vertex") +
                                  " shader stream");
        }
        EffectShader kept;
        kept.Code = std::move(code);
        kept.Pixel = pixel;
        kept.Line = line;
        kept.Key = key;
        m_effect.Shaders.push_back(std::move(kept));
        // The position in the vector is the shader's identity. It is copied into parameters,
        // assignments and the key map, so the shaders must keep their order.
        shader = m_effect.Shaders.size() - 1;
        m_shaderKeys.emplace(key, shader);
        return true;
    }

    // Compile
    //   compile profile function(arguments): the function compiled with the arguments bound to
    //   its uniform parameters.
    bool Compile(bool pixel, HlslTokenRange range, std::size_t line, std::size_t& shader) {
        Cursor cursor(m_program, range);
        cursor.Next();
        const HlslProfile* profile =
            cursor.IsName() ? FindHlslProfile(cursor.Peek().Text) : nullptr;
        if (profile == nullptr) {
            return Fail(line, "'" + cursor.Text() + "' is not a shader profile");
        }
        if (profile->Pixel != pixel) {
            return Fail(line, std::string("a ") + (pixel ? "pixel" : "vertex") +
                                  " shader takes a " + (pixel ? "ps" : "vs") + " profile, not '" +
                                  profile->Name + "'");
        }
        cursor.Next();
        if (!cursor.IsName() || !cursor.Is("(", 1)) {
            return Fail(line, "compile needs a function and its arguments: compile " +
                                  std::string(profile->Name) + " name(...)");
        }
        HlslCompileOptions options;
        options.Entry = cursor.Text();
        options.Profile = profile->Name;
        options.Flags = m_options.Flags;
        // Tells the compiler to bind the argument texts collected below to the function's uniform
        // parameters.
        options.BindArguments = true;
        cursor.Next();
        cursor.Next();
        std::size_t first = cursor.At();
        unsigned depth = 0;
        while (true) {
            if (cursor.AtEnd()) {
                return Fail(line, "'" + options.Entry + "(': ')' expected");
            }
            const std::string_view text = cursor.Peek().Text;
            // Only commas and the closing parenthesis at depth zero separate arguments. Main(a,
            // float2(1, 2)) gives two, since the inner comma lies at depth one.
            if (depth == 0 && (text == "," || text == ")")) {
                // Finds an empty argument, as in f(,a) or f(a,). An empty list, f(), is allowed:
                // it meets ')' at once with no argument collected before.
                if (cursor.At() == first && (text == "," || !options.Arguments.empty())) {
                    return Fail(line, "'" + options.Entry + "': an argument expected");
                }
                if (cursor.At() > first) {
                    options.Arguments.push_back(HlslRangeText(m_program, {first, cursor.At()}));
                }
                cursor.Next();
                first = cursor.At();
                if (text == ")") {
                    break;
                }
                continue;
            }
            if (text == "(" || text == "{" || text == "[") {
                if (++depth > kDeepestHlslNesting) {
                    return Fail(line, "'" + options.Entry + "': brackets nested too deeply");
                }
            } else if ((text == ")" || text == "}" || text == "]") && depth > 0) {
                --depth;
            }
            cursor.Next();
        }
        if (!cursor.AtEnd()) {
            return Fail(line, "'" + cursor.Text() + "' after the compile");
        }
        // The key is made of the profile, the function and the argument texts, so passes that ask
        // for compile vs_2_0 Main(1, k) more than once share one shader. Different argument text
        // means a shader of its own, even if the values would be equal.
        std::string key = std::string("compile ") + profile->Name + " " + options.Entry + "(";
        for (std::size_t i = 0; i < options.Arguments.size(); ++i) {
            key += (i > 0 ? "," : "") + options.Arguments[i];
        }
        key += ")";
        shader = KeptShader(key);
        if (shader != kNoEffectItem) {
            return true;
        }
        if (!RoomForShader(line)) {
            return false;
        }
        std::vector<DWORD> code;
        if (!m_options.Compile(m_program, options, code, m_errors)) {
            return false;
        }
        return KeepShader(std::move(code), pixel, line, key, shader);
    }

    // Assemble
    //   asm { ... }: the lines between the braces (an assembly comment after ';' left out)
    //   through the assembler, each keeping its source line.
    bool Assemble(bool pixel, HlslTokenRange range, std::size_t line, std::size_t& shader) {
        const std::size_t count = range.End - range.First;
        const HlslToken* tokens = m_program.Tokens.data() + range.First;
        // The least is three tokens, asm and the two braces. Testing the count first keeps the
        // reads of the other tokens inside the range.
        if (count < 3 || tokens[1].Text != "{" || tokens[count - 1].Text != "}") {
            return Fail(line, "asm needs its instructions in braces: asm { ... }");
        }
        const HlslToken& open = tokens[1];
        const HlslToken& close = tokens[count - 1];
        // The offset of the opening brace identifies the block, so a block is assembled once,
        // while the same instructions written elsewhere make a second shader.
        const std::string key = "asm " + std::to_string(open.Offset);
        shader = KeptShader(key);
        if (shader != kNoEffectItem) {
            return true;
        }
        if (!RoomForShader(line)) {
            return false;
        }
        PreprocessedSource source;
        source.FileNames = m_program.FileNames;
        // The instructions are cut from the program's text and not put together from tokens,
        // because line ends separate them in assembly and tokens do not keep these. The range runs
        // from just after '{' to just before '}'.
        const std::size_t start = open.Offset + 1;
        const std::size_t end = close.Offset;
        for (std::size_t l = open.Line; l <= close.Line && l < m_program.Lines.size(); ++l) {
            const std::size_t lineStart = m_lineStarts[l];
            const std::size_t lineEnd =
                l + 1 < m_lineStarts.size() ? m_lineStarts[l + 1] - 1 : m_program.Text.size();
            // Cuts the first and last line at the braces. For a block on one line, asm { mov r0,
            // c0 } leaves " mov r0, c0 ", and a line with nothing but a brace leaves nothing and
            // is skipped.
            const std::size_t from = std::max(lineStart, start);
            const std::size_t to = std::min(lineEnd, end);
            if (from >= to) {
                continue;
            }
            std::string text = m_program.Text.substr(from, to - from);
            // When there is no ';', find gives npos and the whole line is kept.
            text = text.substr(0, text.find(';'));
            if (text.find_first_not_of(" \t\r") == std::string::npos) {
                continue;
            }
            // Skipped lines leave no gap that matters, as each kept line carries its own file and
            // line number for the assembler's messages.
            source.Lines.push_back({text, m_program.Lines[l].File, m_program.Lines[l].Number});
        }
        std::vector<DWORD> code;
        if (!AssembleShader(source, m_options.Flags & D3DXSHADER_SKIPVALIDATION, code, m_errors)) {
            return false;
        }
        return KeepShader(std::move(code), pixel, line, key, shader);
    }

    // ReadAssignment
    //   One state's value into the assignment (its state, index and line already given).
    bool ReadAssignment(const EffectStateInfo& info, HlslTokenRange range, std::size_t line,
                        EffectAssignment& assignment) {
        assignment.Kind = info.Kind;
        assignment.Value = info.Value;
        assignment.Set = info.Set;
        assignment.Line = line;
        const std::string what = "'" + std::string(info.Name) + "'";
        // The kind of value alone selects the reader. ConstantValue also checks the assignment's
        // index against the register limit, so the caller must have set that before this call.
        switch (info.Value) {
        case EffectValueKind::Shader: {
            return ShaderValue(info.Kind == EffectStateKind::PixelShader, range, line, true,
                               assignment.Shader, assignment.Parameter);
        }
        case EffectValueKind::Texture: {
            // NULL leaves the parameter as the caller had it, none for a newly made assignment.
            if (range.End - range.First == 1 && Cursor(m_program, range).IsWord("null")) {
                return true;
            }
            const int reference = Reference(range, false, line, assignment.Parameter);
            if (reference < 0) {
                return false;
            }
            if (reference == 0 || !m_effect.Parameters[assignment.Parameter].IsTexture()) {
                return Fail(line, what + " takes a texture, as <name>, or NULL");
            }
            return true;
        }
        case EffectValueKind::Matrix: {
            const int reference = Reference(range, false, line, assignment.Parameter);
            if (reference < 0) {
                return false;
            }
            const EffectParameter* source =
                reference > 0 ? &m_effect.Parameters[assignment.Parameter] : nullptr;
            // Only a single float4x4 is accepted, not an array or a smaller matrix. Both packings
            // pass, so whoever applies the state has to look at the parameter's class.
            if (source == nullptr || source->Type != D3DXPT_FLOAT || !source->IsMatrix() ||
                source->Rows != 4 || source->Columns != 4 || source->Elements != 0) {
                return Fail(line, what + " takes a float4x4 parameter, as <name>");
            }
            return true;
        }
        case EffectValueKind::Constants:
            return ConstantValue(info, range, line, assignment);
        default:
            return ScalarValue(info, range, line, assignment);
        }
    }

    // SamplerState
    //   sampler_state { state = value; ... }: the sampler states and Texture of a sampler.
    bool SamplerState(std::size_t index, HlslTokenRange range, std::size_t line) {
        Cursor cursor(m_program, range);
        const std::string name = m_effect.Parameters[index].Name;
        // The second token must be '{' before the last one is read, so the range is known to hold
        // at least two tokens at that point.
        if (!cursor.IsWord("sampler_state") || !cursor.Is("{", 1) ||
            m_program.Tokens[range.End - 1].Text != "}") {
            return Fail(line, "'" + name + "': a sampler takes sampler_state { ... }");
        }
        cursor.Next();
        cursor.Next();
        std::vector<EffectAssignment> states;
        // Stops at the last token of the range, already known to be the closing brace.
        while (cursor.At() + 1 < range.End) {
            if (cursor.Is(";")) {
                cursor.Next();
                continue;
            }
            const std::size_t at = cursor.Line();
            const EffectStateInfo* info =
                cursor.IsName() ? FindSamplerBlockState(cursor.Peek().Text) : nullptr;
            if (info == nullptr) {
                return Fail(at, "'" + cursor.Text() + "' is not a state of a sampler_state");
            }
            cursor.Next();
            if (cursor.Is("[")) {
                return Fail(at,
                            "'" + std::string(info->Name) + "' takes no index in a sampler_state");
            }
            if (!cursor.Is("=")) {
                return Fail(at, "'" + std::string(info->Name) + "': '=' expected");
            }
            cursor.Next();
            // The inner cursor ends before the closing brace, so a value cannot run over it. This
            // also means that the last state in the block needs its ';' like the others.
            Cursor inner(m_program, {cursor.At(), range.End - 1});
            HlslTokenRange value;
            if (!ValueRange(inner, ";", value, "'" + std::string(info->Name) + "'")) {
                return false;
            }
            EffectAssignment assignment;
            assignment.State = info->State;
            if (!ReadAssignment(*info, value, at, assignment)) {
                return false;
            }
            states.push_back(std::move(assignment));
            // Goes on after the ';' at which the inner cursor stopped. The outer cursor did not
            // move with it, so it has to be set by hand.
            cursor.Seek(inner.At() + 1);
        }
        // The states are stored only once the whole block has been read. Nothing in between adds
        // parameters, but the index is used anyway, so no reference is held over the loop.
        m_effect.Parameters[index].SamplerStates = std::move(states);
        return true;
    }

    // Techniques -----------------------------------------------------------------------------

    // StateIndex
    //   The index of a pass state ([n], or none); false when the state takes no index, needs
    //   one, or the number is not one of its stages, samplers or registers.
    bool StateIndex(Cursor& cursor, const EffectStateInfo& info, std::size_t line, DWORD& index) {
        const std::string name = info.Name;
        index = 0;
        bool given = false;
        if (cursor.Is("[")) {
            cursor.Next();
            double number = 0.0;
            // The upper bound is checked before the conversion to DWORD and applies to every kind
            // of index; the narrower limits follow in the switch.
            if (cursor.Peek().Type != HlslToken::Kind::Number ||
                !ReadNumber(cursor.Peek().Text, number) || number < 0.0 || number > 65535.0 ||
                number != std::floor(number) || !cursor.Is("]", 1)) {
                return Fail(line, "'" + name + "[': a whole number index expected");
            }
            index = static_cast<DWORD>(number);
            given = true;
            cursor.Next();
            cursor.Next();
        }
        const std::string indexed = "'" + name + "[" + std::to_string(index) + "]'";
        switch (info.Index) {
        // An index left out counts as 0 for stages, samplers and world matrices, so such a state
        // then sets number 0. Constant registers are the exception and must be given. Their upper
        // limit is tested in ConstantValue, where the count is known as well.
        case EffectIndexKind::None:
            return !given || Fail(line, "'" + name + "' takes no index");
        case EffectIndexKind::Stage:
        case EffectIndexKind::Texture:
            return index < 8 || Fail(line, indexed + ": the texture stages are 0 to 7");
        case EffectIndexKind::Sampler:
            // 256 is D3DDMAPSAMPLER, and 257 to 260 are D3DVERTEXTEXTURESAMPLER0 to
            // D3DVERTEXTEXTURESAMPLER3, the numbers Direct3D 9 gives to samplers outside the pixel
            // shader.
            return IsEffectSampler(index) ||
                   Fail(line, indexed + ": the samplers are 0 to 15 and 256 to 260");
        case EffectIndexKind::World:
            return index < 256 || Fail(line, indexed + ": the world matrices are 0 to 255");
        case EffectIndexKind::Register:
            return given || Fail(line, "'" + name + "' needs a register, as " + name + "[0]");
        }
        return true;
    }

    // Expects the cursor on the word pass, which the caller has checked, and leaves it just after
    // the closing brace. The name is optional; Named tells whether one was written.
    bool Pass(Cursor& cursor, EffectPass& pass) {
        pass.Line = cursor.Line();
        cursor.Next();
        if (cursor.IsName()) {
            pass.Name = cursor.Text();
            pass.Named = true;
            cursor.Next();
        }
        const std::string what = "pass '" + pass.Name + "'";
        if (cursor.Is("<")) {
            HlslTokenRange range;
            if (!AnnotationRange(cursor, range, what) || !Annotations(range, pass.Annotations)) {
                return false;
            }
        }
        if (!cursor.Is("{")) {
            return Fail(cursor.Line(), what + ": '{' expected");
        }
        cursor.Next();
        // Is gives false at the end of the tokens, so an unclosed pass enters the loop and is
        // reported by the first test, on the line where the pass began.
        while (!cursor.Is("}")) {
            if (cursor.AtEnd()) {
                return Fail(pass.Line, what + ": '}' expected");
            }
            if (cursor.Is(";")) {
                cursor.Next();
                continue;
            }
            const std::size_t line = cursor.Line();
            const EffectStateInfo* info =
                cursor.IsName() ? FindPassState(cursor.Peek().Text) : nullptr;
            if (info == nullptr) {
                return Fail(line, "'" + cursor.Text() + "' is not a state a pass sets");
            }
            cursor.Next();
            EffectAssignment assignment;
            if (!StateIndex(cursor, *info, line, assignment.Index)) {
                return false;
            }
            if (!cursor.Is("=")) {
                return Fail(line, "'" + std::string(info->Name) + "': '=' expected");
            }
            cursor.Next();
            HlslTokenRange value;
            if (!ValueRange(cursor, ";", value, "'" + std::string(info->Name) + "'")) {
                return false;
            }
            assignment.State = info->State;
            if (info->Kind == EffectStateKind::Transform) {
                // Direct3D numbers the world matrices one after another, so the index becomes part
                // of the state itself: world matrix 3 is the base state plus 3. Without an index
                // this adds 0.
                assignment.State = info->State + assignment.Index;
            }
            if (!ReadAssignment(*info, value, line, assignment)) {
                return false;
            }
            pass.Assignments.push_back(std::move(assignment));
            cursor.Next();
        }
        cursor.Next();
        return true;
    }

    bool Technique(const HlslTechnique& source) {
        Cursor cursor(m_program, source.Tokens);
        // The whole word has to match, in any letter case, so technique10 is refused here.
        if (!cursor.IsWord("technique")) {
            return Fail(source.Line,
                        "'" + cursor.Text() +
                            "': only Direct3D 9 techniques ('technique') are supported");
        }
        cursor.Next();
        EffectTechnique technique;
        technique.Line = source.Line;
        if (cursor.IsName()) {
            technique.Name = cursor.Text();
            technique.Named = true;
            cursor.Next();
        }
        const std::string what = "technique '" + technique.Name + "'";
        if (cursor.Is("<")) {
            HlslTokenRange range;
            if (!AnnotationRange(cursor, range, what) ||
                !Annotations(range, technique.Annotations)) {
                return false;
            }
        }
        if (!cursor.Is("{")) {
            return Fail(cursor.Line(), what + ": '{' expected");
        }
        cursor.Next();
        // If the tokens run out before the closing brace, IsWord fails too and the missing pass is
        // reported, so the loop cannot run past the end.
        while (!cursor.Is("}")) {
            if (!cursor.IsWord("pass")) {
                return Fail(cursor.Line(), what + ": 'pass' expected, not '" + cursor.Text() + "'");
            }
            EffectPass pass;
            if (!Pass(cursor, pass)) {
                return false;
            }
            technique.Passes.push_back(std::move(pass));
        }
        cursor.Next();
        if (!cursor.AtEnd()) {
            return Fail(cursor.Line(), what + ": '" + cursor.Text() + "' after its end");
        }
        m_effect.Techniques.push_back(std::move(technique));
        return true;
    }

    // Linking --------------------------------------------------------------------------------

    // Mark
    //   A parameter (and a sampler's textures) as used by the technique; the list is made
    //   ascending and unique once the technique is read.
    void Mark(EffectTechnique& technique, std::size_t parameter) const {
        // Repeats are added freely, since Link sorts and thins out the list. A sampler also brings
        // in the parameters its states refer to. One level is enough, because those are textures
        // or numbers and have no sampler states.
        technique.Used.push_back(parameter);
        for (const EffectAssignment& state : m_effect.Parameters[parameter].SamplerStates) {
            if (state.Parameter != kNoEffectItem) {
                technique.Used.push_back(state.Parameter);
            }
        }
    }

    // ShaderReads
    //   The uploads and samplers of what a pass shader's constant table lists.
    void ShaderReads(const ConstantTableData& table, bool pixel, EffectTechnique& technique,
                     EffectPass& pass) {
        for (std::size_t node = 0; node < table.TopLevel; ++node) {
            const ConstantNode& constant = table.Nodes[node];
            const std::size_t parameter = FindTopLevel(constant.Name);
            // A constant that is not a top-level parameter of the effect gets no upload and is
            // left to the shader.
            if (parameter == kNoEffectItem) {
                continue;
            }
            const EffectParameter& source = m_effect.Parameters[parameter];
            if (constant.RegisterSet == D3DXRS_SAMPLER) {
                if (source.IsSampler()) {
                    // Samplers of a vertex shader have device numbers of their own: register 1
                    // becomes D3DVERTEXTEXTURESAMPLER0 + 1 = 258. Pixel shader registers are used
                    // as they are.
                    const DWORD sampler = pixel ? constant.RegisterIndex
                                                : D3DVERTEXTEXTURESAMPLER0 + constant.RegisterIndex;
                    pass.Samplers.push_back({parameter, sampler});
                    Mark(technique, parameter);
                }
                continue;
            }
            EffectUpload upload;
            std::vector<ConstantSlot> slots;
            if (!source.IsNumeric() || !AppendConstantSlots(table, node, slots)) {
                continue;
            }
            upload.Parameter = parameter;
            upload.Pixel = pixel;
            upload.Set = constant.RegisterSet;
            upload.First = constant.RegisterIndex;
            upload.Count = constant.RegisterCount;
            const std::size_t width = upload.Set == D3DXRS_BOOL ? 1 : 4;
            std::size_t placed = 0;
            // Targets gets one entry for each value compared, so entry i says where value i of the
            // parameter goes. Values the shader does not read get kNoEffectTarget and are not left
            // out, which would shift the ones after them.
            for (std::size_t i = 0; i < slots.size() && i < source.Values.size(); ++i) {
                const ConstantSlot& slot = slots[i];
                std::uint32_t target = kNoEffectTarget;
                if (slot.Present && slot.Register >= upload.First &&
                    slot.Register - upload.First < upload.Count) {
                    // The target counts values from the start of the upload, not registers. With
                    // First at 5, register 7 and component 2 give (7 - 5) * 4 + 2 = 10. A boolean
                    // register holds one value, so its component is ignored.
                    target = static_cast<std::uint32_t>((slot.Register - upload.First) * width +
                                                        (width == 4 ? slot.Component : 0));
                    ++placed;
                }
                upload.Targets.push_back(target);
            }
            // True when as many values were placed as the registers have components. A float4x4 in
            // four registers places 16 of 16 and is dense; a float3 in one register places 3 of 4
            // and is not.
            upload.Dense = placed == std::size_t{upload.Count} * width;
            m_effect.LargestUpload = std::max<std::size_t>(m_effect.LargestUpload, upload.Count);
            pass.Uploads.push_back(std::move(upload));
            Mark(technique, parameter);
        }
    }

    bool Link() {
        // Entry s belongs to shader s, so a shader used by several passes has its table read once.
        // A shader without a constant table comment keeps the default entry, which is no error;
        // only a table that is present but cannot be read fails.
        std::vector<ConstantTableData> tables(m_effect.Shaders.size());
        for (std::size_t s = 0; s < m_effect.Shaders.size(); ++s) {
            const EffectShader& shader = m_effect.Shaders[s];
            const BYTE* bytes = nullptr;
            std::size_t size = 0;
            if (FindShaderComment(shader.Code.data(), shader.Code.size(),
                                  D3DXSHADER_CONSTANTTABLE_FOURCC, bytes, size) &&
                !ReadConstantTable(bytes, size, tables[s])) {
                return Fail(shader.Line, "the shader's constant table does not read");
            }
        }
        for (EffectTechnique& technique : m_effect.Techniques) {
            for (EffectPass& pass : technique.Passes) {
                for (const EffectAssignment& assignment : pass.Assignments) {
                    if (assignment.Parameter != kNoEffectItem) {
                        Mark(technique, assignment.Parameter);
                    }
                    if (assignment.Kind == EffectStateKind::VertexShader) {
                        // When a pass sets the same kind of shader more than once, the last one
                        // stays, and a later NULL clears it. The uploads are therefore worked out
                        // only after the loop over the assignments.
                        pass.VertexShader = assignment.Shader;
                    } else if (assignment.Kind == EffectStateKind::PixelShader) {
                        pass.PixelShader = assignment.Shader;
                    }
                }
                if (pass.VertexShader != kNoEffectItem) {
                    ShaderReads(tables[pass.VertexShader], false, technique, pass);
                }
                if (pass.PixelShader != kNoEffectItem) {
                    ShaderReads(tables[pass.PixelShader], true, technique, pass);
                }
            }
            // std::unique only removes equal neighbours, so the sort has to come first: 4, 1, 4
            // becomes 1, 4, 4 and then 1, 4.
            std::sort(technique.Used.begin(), technique.Used.end());
            technique.Used.erase(std::unique(technique.Used.begin(), technique.Used.end()),
                                 technique.Used.end());
        }
        return true;
    }

    const HlslProgram& m_program;
    const EffectBuildOptions& m_options;
    EffectData& m_effect;
    std::string& m_errors;
    std::vector<std::size_t> m_lineStarts;
    // The transparent comparison std::less<> lets FindTopLevel search with a string_view without
    // making a string.
    std::map<std::string, std::size_t, std::less<>> m_byName;
    std::vector<const HlslVariable*> m_variables; // of the top-level parameters
    std::map<std::string, std::size_t> m_shaderKeys;
    // The numeric values given out so far, over top-level parameters and annotations together;
    // never more than kMostEffectValues.
    std::size_t m_values = 0;
};

} // namespace

// On failure the effect is emptied, so a caller never sees one that is half read or not linked.
// The reason is left in errors.
bool BuildEffect(const HlslProgram& program, const EffectBuildOptions& options, EffectData& effect,
                 std::string& errors) {
    Builder builder(program, options, effect, errors);
    if (!builder.Run()) {
        effect = EffectData();
        return false;
    }
    return true;
}

bool ReadEffectSource(const SourceFile& source, const D3DXMACRO* defines, IncludeSource* includes,
                      const EffectBuildOptions& options, EffectData& effect, std::string& errors) {
    PreprocessedSource lines;
    HlslProgram program;
    // Each step runs only if the one before succeeded, so a failure in preprocessing or parsing
    // leaves the effect as the caller passed it. The lines and the program exist only during this
    // call, so the effect must keep copies and no pointers or views into them.
    return PreprocessShaderSource(source, defines, includes, lines, errors,
                                  ShaderSourceLanguage::HighLevel) &&
           ParseHlslTopLevel(lines, program, errors) &&
           BuildEffect(program, options, effect, errors);
}

} // namespace d3dx9
