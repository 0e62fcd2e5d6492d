#include "platform/d3dx9/detail/D3DX9HlslSyntax.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "platform/d3dx9/detail/D3DX9ShaderErrors.h"
#include "platform/d3dx9/detail/D3DX9ShaderExpression.h"

namespace d3dx9 {
namespace {

// The cast to unsigned char is needed because the character functions of the C library are
// undefined for negative values, which a plain char can hold for bytes above 127.
bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Changes case byte by byte with the C library, for the keywords that effect files may write in
// any case. Names that are matched exactly, such as float4, do not go through it.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// The modifiers a declaration may start with.
bool IsModifier(std::string_view name) {
    // The match is exact and depends on case. A word added here is taken as a modifier wherever a
    // declaration, member, parameter or typedef may start, so it can no longer be a type name
    // there.
    static constexpr std::string_view kModifiers[] = {
        "static",      "uniform",       "extern",          "shared",
        "volatile",    "const",         "row_major",       "column_major",
        "inline",      "precise",       "nointerpolation", "linear",
        "centroid",    "noperspective", "sample",          "in",
        "out",         "inout",         "snorm",           "unorm",
        "groupshared",
    };
    return std::find(std::begin(kModifiers), std::end(kModifiers), name) != std::end(kModifiers);
}

// The numeric base of a scalar type name; false for another name.
bool ScalarBase(std::string_view name, HlslBase& base) {
    // The precision and sign of the type are dropped here: half and double become Float, uint and
    // dword become Int. Code that needs the difference has to look at the type's Name.
    if (name == "float" || name == "half" || name == "double") {
        base = HlslBase::Float;
    } else if (name == "int" || name == "uint" || name == "dword") {
        base = HlslBase::Int;
    } else if (name == "bool") {
        base = HlslBase::Bool;
    } else {
        return false;
    }
    return true;
}

// A numeric type name: a scalar, floatN or floatNxM (N, M from 1 to 4).
bool NumericType(std::string_view name, HlslType& type) {
    // Strips the shape from the back: float4x3 loses 3, x and 4, which leaves "float" as the
    // scalar name and "4x3" as the shape. A name whose remainder is no scalar fails before type is
    // touched.
    std::size_t digits = name.size();
    while (digits > 0 && (IsDigit(name[digits - 1]) || name[digits - 1] == 'x')) {
        --digits;
    }
    HlslBase base = HlslBase::Void;
    if (!ScalarBase(name.substr(0, digits), base)) {
        return false;
    }
    const std::string_view shape = name.substr(digits);
    // These fields are written before the shape is checked, so a name such as float5 returns false
    // with type already changed. Callers must not use the type after false.
    type.Base = base;
    type.Rows = 1;
    type.Columns = 1;
    type.Matrix = false;
    if (shape.empty()) {
        return true;
    }
    const auto inRange = [](char c) { return c >= '1' && c <= '4'; };
    // A vector is one row: float3 gives Rows 1 and Columns 3 with Matrix false. float1x3 has the
    // same counts with Matrix true, so only the flag tells the two apart.
    if (shape.size() == 1 && inRange(shape[0])) {
        type.Columns = static_cast<unsigned>(shape[0] - '0');
        return true;
    }
    if (shape.size() == 3 && inRange(shape[0]) && shape[1] == 'x' && inRange(shape[2])) {
        type.Matrix = true;
        type.Rows = static_cast<unsigned>(shape[0] - '0');
        type.Columns = static_cast<unsigned>(shape[2] - '0');
        return true;
    }
    return false;
}

// An object type name (samplers, textures, strings, shaders), compared without case as effect
// files write them.
bool ObjectType(std::string_view name, HlslType& type) {
    const std::string lower = Lower(name);
    // The keys must be in lower case, because the lookup uses the lowered name; sampler2D in the
    // source finds "sampler2d" here. A plain "sampler" is kept as Untyped, not taken for a 2D one.
    static const std::map<std::string, HlslSamplerKind, std::less<>> kSamplers = {
        {"sampler", HlslSamplerKind::Untyped},         {"sampler1d", HlslSamplerKind::Sampler1D},
        {"sampler2d", HlslSamplerKind::Sampler2D},     {"sampler3d", HlslSamplerKind::Sampler3D},
        {"samplercube", HlslSamplerKind::SamplerCube},
    };
    const auto sampler = kSamplers.find(lower);
    if (sampler != kSamplers.end()) {
        type.Base = HlslBase::Sampler;
        type.Sampler = sampler->second;
        return true;
    }
    if (lower == "texture" || lower == "texture1d" || lower == "texture2d" ||
        lower == "texture3d" || lower == "texturecube") {
        type.Base = HlslBase::Texture;
        return true;
    }
    if (lower == "string") {
        type.Base = HlslBase::String;
        return true;
    }
    if (lower == "vertexshader" || lower == "pixelshader") {
        type.Base = HlslBase::Shader;
        return true;
    }
    return false;
}

class Parser {
public:
    Parser(HlslProgram& program, std::string& errors) : m_program(program), m_errors(errors) {}

    bool Run(const PreprocessedSource& source) {
        // The program is cleared first, so nothing of an earlier parse remains. FileNames and
        // Lines are filled before tokenizing, because HlslErrorAt needs them to name the place of
        // an error.
        m_program = HlslProgram();
        m_program.FileNames = source.FileNames;
        m_program.Lines = source.Lines;
        // One newline is added for each entry of Lines, which lets the tokenizer count newlines to
        // get an index into Lines. The text has to be complete before Tokenize, since token
        // offsets count bytes in it.
        for (const SourceLine& line : source.Lines) {
            m_program.Text += line.Text;
            m_program.Text += '\n';
        }
        if (!Tokenize()) {
            return false;
        }
        // The loop ends because TopLevel either moves m_at forward or sets m_failed. A new kind of
        // declaration has to keep to that, or the loop would not finish.
        while (m_at < Tokens().size() && !m_failed) {
            TopLevel();
        }
        return !m_failed;
    }

private:
    // Tokens ---------------------------------------------------------------------------------

    std::vector<HlslToken>& Tokens() { return m_program.Tokens; }

    // Goes through the text once and stores tokens with their byte offset and line. Comments have
    // no branch here, so they must be gone from the source by this point. Returns false at the
    // first error, with the tokens found so far left in the program.
    bool Tokenize() {
        const std::string& text = m_program.Text;
        // Zero-based, as an index into m_program.Lines and not a line number of the source file;
        // HlslErrorAt turns it into file and number.
        std::size_t line = 0;
        std::size_t lineStart = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '\n') {
                ++line;
                lineStart = ++at;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++at;
                continue;
            }
            // Only a # in the first column starts a directive; elsewhere it becomes a symbol
            // token. The scan then moves to the newline and not past it, so that the branch above
            // still counts the line.
            if (c == '#' && at == lineStart) {
                Pragma(line, lineStart);
                at = text.find('\n', at);
                at = at == std::string::npos ? text.size() : at;
                continue;
            }
            // Checked before the token is stored, so the list holds at most kMostHlslTokens
            // entries.
            if (Tokens().size() >= kMostHlslTokens) {
                Error(line, "the source has too many tokens");
                return false;
            }
            HlslToken token;
            token.Offset = at;
            token.Line = line;
            std::size_t end = at + 1;
            if (IsNameStart(c)) {
                token.Type = HlslToken::Kind::Name;
                while (end < text.size() && IsNameChar(text[end])) {
                    ++end;
                }
            } else if (IsDigit(c) || (c == '.' && at + 1 < text.size() && IsDigit(text[at + 1]))) {
                token.Type = HlslToken::Kind::Number;
                // A sign belongs to the number only right after an exponent letter: 1.5e-3f is one
                // token, while 1-2 is three. In a hexadecimal number e is a digit, so 0x1e+2
                // splits into 0x1e, + and 2. The loop takes any letters and dots, and whoever
                // reads the number checks its form.
                while (end < text.size() &&
                       (IsNameChar(text[end]) || text[end] == '.' ||
                        ((text[end] == '+' || text[end] == '-') &&
                         (text[end - 1] == 'e' || text[end - 1] == 'E') &&
                         text.compare(at, 2, "0x") != 0 && text.compare(at, 2, "0X") != 0))) {
                    ++end;
                }
            } else if (c == '"') {
                token.Type = HlslToken::Kind::String;
                // A string ends at the next quote on the same line; a backslash has no special
                // meaning. The token keeps both quotes in its text.
                while (end < text.size() && text[end] != '"' && text[end] != '\n') {
                    ++end;
                }
                if (end >= text.size() || text[end] != '"') {
                    Error(line, "unterminated string");
                    return false;
                }
                ++end;
            } else {
                // Symbols are one character each, so an operator such as <= or && arrives as two
                // tokens. Code that looks for > or = by itself has to allow for that.
                token.Type = HlslToken::Kind::Symbol;
            }
            token.Text = std::string_view(text).substr(at, end - at);
            Tokens().push_back(token);
            at = end;
        }
        return !m_failed;
    }

    // A #pragma line: pack_matrix changes the packing of the matrices declared after it; the
    // line itself is blanked.
    void Pragma(std::size_t line, std::size_t start) {
        std::size_t end = m_program.Text.find('\n', start);
        end = end == std::string::npos ? m_program.Text.size() : end;
        std::string compact;
        for (std::size_t i = start; i < end; ++i) {
            if (!std::isspace(static_cast<unsigned char>(m_program.Text[i]))) {
                compact += m_program.Text[i];
            }
        }
        if (compact == "#pragmapack_matrix(row_major)") {
            m_pragmas.emplace_back(line, HlslPacking::RowMajor);
        } else if (compact == "#pragmapack_matrix(column_major)") {
            m_pragmas.emplace_back(line, HlslPacking::ColumnMajor);
        }
        m_program.Blanked.emplace_back(start, end);
    }

    HlslPacking PackingAt(std::size_t line) const {
        HlslPacking packing = HlslPacking::Default;
        for (const auto& [at, value] : m_pragmas) {
            if (at < line) {
                packing = value;
            }
        }
        return packing;
    }

    bool AtEnd() const { return m_at >= m_program.Tokens.size(); }

    // Past the last token this returns a shared default token instead of reading outside the list,
    // so callers may look ahead freely. The default token says nothing about the source, which is
    // why Is and IsName test the bound themselves.
    const HlslToken& Peek(std::size_t ahead = 0) const {
        static const HlslToken kEnd{};
        const std::size_t at = m_at + ahead;
        return at < m_program.Tokens.size() ? m_program.Tokens[at] : kEnd;
    }

    bool Is(std::string_view text, std::size_t ahead = 0) const {
        return m_at + ahead < m_program.Tokens.size() && Peek(ahead).Text == text;
    }

    bool IsName(std::size_t ahead = 0) const {
        return m_at + ahead < m_program.Tokens.size() && Peek(ahead).Type == HlslToken::Kind::Name;
    }

    // At the end of the source this is the line of the last token, so an error about something
    // absent there still points at real text. It is 0 when there are no tokens.
    std::size_t LineHere() const {
        if (m_program.Tokens.empty()) {
            return 0;
        }
        return AtEnd() ? m_program.Tokens.back().Line : Peek().Line;
    }

    // The only place that sets m_failed. Everything that reports through it stops the parse, so
    // there are no mere warnings.
    void Error(std::size_t line, std::string_view message) {
        HlslErrorAt(m_program, line, message, m_errors);
        m_failed = true;
    }

    void ErrorHere(std::string_view message) { Error(LineHere(), message); }

    // Consumes the token when it matches; otherwise m_at stays on the offending token, which the
    // message quotes.
    bool Expect(std::string_view text) {
        if (!Is(text)) {
            ErrorHere("'" + std::string(text) + "' expected" +
                      (AtEnd() ? std::string(" at the end") : " before '" + Here() + "'"));
            return false;
        }
        ++m_at;
        return true;
    }

    std::string Here() const { return std::string(Peek().Text); }

    // Skip
    //   Moves past a bracketed group that opens at the current token (with open and close);
    //   false at an error (the end came first or the nesting is too deep).
    bool Skip(std::string_view open, std::string_view close) {
        // The opening line is remembered so that an unclosed group is reported where it starts and
        // not at the end of the source.
        const std::size_t line = LineHere();
        unsigned depth = 0;
        while (!AtEnd()) {
            const std::string_view text = Peek().Text;
            ++m_at;
            // Only the given pair is counted; other brackets inside are passed over unchecked. The
            // current token must be the opening one, since depth is unsigned and a closing one at
            // depth 0 would wrap it. On success m_at is one past the closing token, and callers
            // use m_at - 1 for the bracket itself.
            if (text == open) {
                if (++depth > kDeepestHlslNesting) {
                    Error(line, "brackets nested too deeply");
                    return false;
                }
            } else if (text == close && --depth == 0) {
                return true;
            }
        }
        Error(line, "'" + std::string(open) + "' is never closed");
        return false;
    }

    // SkipUntil
    //   Moves to the first of the stop symbols outside brackets; false when the end comes first.
    bool SkipUntil(std::initializer_list<std::string_view> stops) {
        const std::size_t line = LineHere();
        unsigned depth = 0;
        while (!AtEnd()) {
            const std::string_view text = Peek().Text;
            // The stop test comes before the bracket test, so a parameter's initializer can end at
            // the ")" of the parameter list instead of failing on it. m_at stays on the stop
            // symbol for the caller. In "= {1, 2}, b" the first comma is at depth 1 and is passed,
            // the second ends the search.
            if (depth == 0 && std::find(stops.begin(), stops.end(), text) != stops.end()) {
                return true;
            }
            if (text == "(" || text == "{" || text == "[") {
                if (++depth > kDeepestHlslNesting) {
                    Error(line, "brackets nested too deeply");
                    return false;
                }
            } else if (text == ")" || text == "}" || text == "]") {
                if (depth == 0) {
                    ErrorHere("unexpected '" + std::string(text) + "'");
                    return false;
                }
                --depth;
            }
            ++m_at;
        }
        Error(line, "the declaration is never ended");
        return false;
    }

    void BlankTokens(std::size_t first, std::size_t end) {
        if (first >= end || first >= Tokens().size()) {
            return;
        }
        const HlslToken& last = Tokens()[std::min(end, Tokens().size()) - 1];
        m_program.Blanked.emplace_back(Tokens()[first].Offset, last.Offset + last.Text.size());
    }

    // Takes the end of a token range, not the index of its last token, so tokenEnd must be at
    // least 1.
    std::size_t EndByteOf(std::size_t tokenEnd) const {
        const HlslToken& last = m_program.Tokens[tokenEnd - 1];
        return last.Offset + last.Text.size();
    }

    // Types ----------------------------------------------------------------------------------

    // ParseType
    //   The type at the current token; false (with an error) when it is none.
    bool ParseType(HlslType& type) {
        if (!IsName()) {
            ErrorHere("a type expected before '" + Here() + "'");
            return false;
        }
        const std::string name = Here();
        type = HlslType();
        type.Name = name;
        ++m_at;
        // "struct Name" is accepted where a type is used, and then only structures are searched,
        // not typedefs.
        if (name == "struct" && IsName()) {
            type.Name = Here();
            ++m_at;
            return StructType(type);
        }
        if (name == "vector" || name == "matrix") {
            return TemplateType(name == "matrix", type);
        }
        // Built-in names are tried first, then typedefs, then structures. A typedef called float4
        // would therefore never be found, and a typedef hides a structure of the same name.
        if (NumericType(name, type) || ObjectType(name, type)) {
            return true;
        }
        if (name == "void") {
            type.Base = HlslBase::Void;
            return true;
        }
        const auto alias = m_typedefs.find(name);
        if (alias != m_typedefs.end()) {
            type = alias->second;
            return true;
        }
        return StructType(type);
    }

    // Looks only at structures already stored, so a type must be defined above its use. The index
    // put into type.Struct stays valid because structures are only appended.
    bool StructType(HlslType& type) {
        const long found = FindHlslStruct(m_program, type.Name);
        if (found < 0) {
            ErrorHere("unknown type '" + type.Name + "'");
            return false;
        }
        type.Base = HlslBase::Struct;
        type.Struct = static_cast<std::size_t>(found);
        return true;
    }

    // vector<float, 3>, matrix<float, 4, 3>; vector and matrix alone are float4 and float4x4.
    bool TemplateType(bool matrix, HlslType& type) {
        type.Base = HlslBase::Float;
        type.Matrix = matrix;
        type.Rows = matrix ? 4 : 1;
        type.Columns = 4;
        if (!Is("<")) {
            return true;
        }
        // The index of the "<". The token before it is the word vector or matrix, from which the
        // name is rebuilt below.
        const std::size_t first = m_at;
        ++m_at;
        HlslType element;
        if (!IsName() || !NumericType(Here(), element) || element.Columns != 1) {
            ErrorHere("a scalar type expected in '" + type.Name + "<>'");
            return false;
        }
        ++m_at;
        type.Base = element.Base;
        unsigned sizes[2] = {0, 0};
        const unsigned wanted = matrix ? 2 : 1;
        for (unsigned i = 0; i < wanted; ++i) {
            if (!Expect(",")) {
                return false;
            }
            if (Peek().Type != HlslToken::Kind::Number || Peek().Text.size() != 1 ||
                Peek().Text[0] < '1' || Peek().Text[0] > '4') {
                ErrorHere("a size from 1 to 4 expected in '" + type.Name + "<>'");
                return false;
            }
            sizes[i] = static_cast<unsigned>(Peek().Text[0] - '0');
            ++m_at;
        }
        if (!Expect(">")) {
            return false;
        }
        if (matrix) {
            type.Rows = sizes[0];
            type.Columns = sizes[1];
        } else {
            type.Columns = sizes[0];
        }
        // The name becomes the whole spelling without spaces, as in "matrix<float,4,3>", which
        // here means Rows 4 and Columns 3.
        type.Name.clear();
        for (std::size_t i = first - 1; i < m_at; ++i) {
            type.Name.append(Tokens()[i].Text);
        }
        return true;
    }

    // Declarators ----------------------------------------------------------------------------

    // Modifiers
    //   The modifiers at the current token.
    std::vector<std::string> Modifiers() {
        std::vector<std::string> modifiers;
        while (IsName() && IsModifier(Peek().Text)) {
            modifiers.emplace_back(Peek().Text);
            ++m_at;
        }
        return modifiers;
    }

    // Dimensions
    //   The array sizes after a name; each is a constant expression.
    bool Dimensions(HlslVariable& variable) {
        std::uint64_t elements = 1;
        while (Is("[")) {
            const std::size_t open = m_at;
            if (!Skip("[", "]")) {
                return false;
            }
            std::string text;
            // m_at is already past the "]", so the bound i + 1 < m_at leaves that token out. For
            // [2 * 3] with "[" at token 5, m_at is 10 and tokens 6 to 8 give "2 * 3 ". The spaces
            // keep neighbouring tokens from running together in the expression.
            for (std::size_t i = open + 1; i + 1 < m_at; ++i) {
                text.append(Tokens()[i].Text);
                text += ' ';
            }
            std::int64_t value = 0;
            std::string error;
            if (text.empty()) {
                Error(Tokens()[open].Line, "'" + variable.Name + "': an array needs a size");
                return false;
            }
            if (!EvaluateExpression(text, value, error) || value < 1 ||
                value > static_cast<std::int64_t>(kMostHlslElements)) {
                Error(Tokens()[open].Line, "'" + variable.Name +
                                               "': the array size is not a number from 1 to " +
                                               std::to_string(kMostHlslElements));
                return false;
            }
            // The product of all dimensions is limited, not just each size. Both factors are at
            // most kMostHlslElements here, so the product never exceeds its square before the
            // check that follows.
            elements *= static_cast<std::uint64_t>(value);
            if (elements > kMostHlslElements) {
                Error(Tokens()[open].Line, "'" + variable.Name + "': the array is too large");
                return false;
            }
            variable.Dimensions.push_back(static_cast<unsigned>(value));
        }
        return true;
    }

    // register(c4), register(ps_2_0, s1): the kind letter and number, the profile when given.
    bool Register(HlslVariable& variable) {
        if (!Expect("(")) {
            return false;
        }
        HlslRegister reg;
        // A name followed by a comma can only be the profile, because the register itself is
        // followed by ")". One variable may have several registers, one for each profile, and they
        // are kept in source order.
        if (IsName() && Is(",", 1)) {
            reg.Profile = Here();
            m_at += 2;
        }
        const std::string text = IsName() ? Here() : std::string();
        std::size_t digits = 1;
        while (digits < text.size() && IsDigit(text[digits])) {
            ++digits;
        }
        const char kind = text.empty() ? '\0' : static_cast<char>(std::tolower(text[0]));
        // Everything after the letter must be a digit: c4 has size 2 and digits reaches 2, while
        // c4x stops at 2 of 3 and is refused. At most five digits are let through, so the number
        // is no larger than 99999 and cannot overflow.
        if (text.size() < 2 || digits != text.size() || text.size() > 6 ||
            std::string_view("cibst").find(kind) == std::string_view::npos) {
            ErrorHere("'" + variable.Name + "': a register such as c4 or s0 expected");
            return false;
        }
        reg.Kind = kind;
        reg.Number = static_cast<unsigned>(std::strtoul(text.c_str() + 1, nullptr, 10));
        ++m_at;
        if (!Expect(")")) {
            return false;
        }
        variable.Registers.push_back(reg);
        return true;
    }

    // Annotations
    //   The tokens between < and >, blanked for glslang.
    bool Annotations(HlslVariable& variable) {
        const std::size_t open = m_at;
        ++m_at;
        unsigned depth = 0;
        // A ">" ends the annotations only outside braces and parentheses. Depth is lowered only
        // when it is above 0, so a stray closing bracket does not wrap the counter.
        while (!AtEnd() && !(depth == 0 && Is(">"))) {
            if (Is("{") || Is("(")) {
                ++depth;
            } else if ((Is("}") || Is(")")) && depth > 0) {
                --depth;
            }
            ++m_at;
        }
        if (AtEnd()) {
            Error(Tokens()[open].Line, "'" + variable.Name + "': the annotations are never closed");
            return false;
        }
        // The stored range leaves out the < and >, while the blanked range includes them, since
        // glslang would stumble over either one.
        variable.Annotations = {open + 1, m_at};
        ++m_at;
        BlankTokens(open, m_at);
        return true;
    }

    // Declarator
    //   The name and what follows it up to the next ',' or ';' (or ')' for a parameter):
    //   sizes, semantics, registers, annotations and the initializer.
    bool Declarator(HlslVariable& variable, bool parameter) {
        if (!IsName()) {
            ErrorHere("a name expected before '" + Here() + "'");
            return false;
        }
        // The variable comes in with its type and modifiers set by the caller; this adds the rest.
        // m_at is left on the separator, which the caller checks, because a comma or a closing
        // symbol means something different for globals, members and parameters.
        variable.Name = Here();
        variable.Line = Peek().Line;
        ++m_at;
        if (!Dimensions(variable)) {
            return false;
        }
        // Semantic, register and packoffset may follow in any order and number, as in ": WORLD :
        // register(c0)". Registers add up, a later semantic replaces an earlier one, and a
        // packoffset is read past without being stored.
        while (Is(":")) {
            ++m_at;
            if (Is("register")) {
                ++m_at;
                if (!Register(variable)) {
                    return false;
                }
            } else if (Is("packoffset")) {
                ++m_at;
                if (!Is("(") || !Skip("(", ")")) {
                    ErrorHere("'" + variable.Name + "': packoffset(...) expected");
                    return false;
                }
            } else if (IsName()) {
                variable.Semantic = Here();
                ++m_at;
            } else {
                ErrorHere("'" + variable.Name + "': a semantic expected after ':'");
                return false;
            }
        }
        if (Is("<") && !parameter && !Annotations(variable)) {
            return false;
        }
        if (Is("=")) {
            ++m_at;
            const std::size_t first = m_at;
            if (!SkipUntil(parameter ? std::initializer_list<std::string_view>{",", ")"}
                                     : std::initializer_list<std::string_view>{",", ";"})) {
                return false;
            }
            if (first == m_at) {
                ErrorHere("'" + variable.Name + "': an initializer expected after '='");
                return false;
            }
            // The range starts after the "=", so First - 1 is always the "=" token; Variables
            // relies on that to blank a sampler's initializer together with it.
            variable.Initializer = {first, m_at};
        }
        for (const std::string& modifier : variable.Modifiers) {
            if (modifier == "row_major") {
                variable.Packing = HlslPacking::RowMajor;
            } else if (modifier == "column_major") {
                variable.Packing = HlslPacking::ColumnMajor;
            }
        }
        if (variable.Packing == HlslPacking::Default) {
            variable.Packing = PackingAt(variable.Line);
        }
        return true;
    }

    // Top level ------------------------------------------------------------------------------

    void TopLevel() {
        if (Is(";")) {
            ++m_at;
            return;
        }
        if (Is("[")) {
            // Only the attribute is consumed; the next call of TopLevel reads the function.
            Skip("[", "]"); // an attribute of the function that follows
            return;
        }
        // All three tokens are needed to recognise a definition. "struct Name value;" has no brace
        // there and goes on to Declaration, where ParseType accepts the leading word.
        if (Is("struct") && IsName(1) && Is("{", 2)) {
            Struct();
            return;
        }
        if (Is("typedef")) {
            Typedef();
            return;
        }
        const std::string lower = Lower(Peek().Text);
        // Size 9 means exactly "technique", in any case. A longer name such as techniqueCount is
        // not caught and is read as an ordinary type name.
        if (IsName() && lower.rfind("technique", 0) == 0 &&
            (lower.size() == 9 || lower == "technique10" || lower == "technique11")) {
            Technique();
            return;
        }
        if (Is("cbuffer") || Is("tbuffer")) {
            ErrorHere("'" + Here() + "' blocks are not supported");
            return;
        }
        Declaration();
    }

    void Struct() {
        HlslStruct definition;
        definition.Line = Peek().Line;
        definition.Name = std::string(Peek(1).Text);
        // Steps over the word struct, the name and the "{", which TopLevel has already checked.
        m_at += 3;
        while (!AtEnd() && !Is("}") && !m_failed) {
            if (Is(";")) {
                ++m_at;
                continue;
            }
            HlslVariable member;
            member.Modifiers = Modifiers();
            if (!ParseType(member.Type)) {
                return;
            }
            while (!m_failed) {
                // Each name in "float4 a, b;" starts from a fresh copy of the shared type and
                // modifiers, so sizes or semantics given to a do not reach b.
                HlslVariable declared = member;
                if (!Declarator(declared, false)) {
                    return;
                }
                definition.Members.push_back(std::move(declared));
                if (Is(",")) {
                    ++m_at;
                    continue;
                }
                if (!Expect(";")) {
                    return;
                }
                break;
            }
        }
        if (!Expect("}")) {
            return;
        }
        if (definition.Members.empty()) {
            Error(definition.Line, "'" + definition.Name + "': a structure needs members");
            return;
        }
        if (FindHlslStruct(m_program, definition.Name) >= 0) {
            Error(definition.Line, "'" + definition.Name + "': the structure is defined twice");
            return;
        }
        // Stored only after all members are read, so a structure that names itself as a member
        // type gets the unknown type error and cannot contain itself.
        m_program.Structs.push_back(std::move(definition));
        if (!Is(";")) {
            // The name is read from the stored entry, because definition was moved from just
            // above.
            ErrorHere("'" + m_program.Structs.back().Name +
                      "': declare the structure's variables apart from its definition");
            return;
        }
        ++m_at;
    }

    void Typedef() {
        const std::size_t line = Peek().Line;
        ++m_at;
        Modifiers();
        HlslType type;
        if (!ParseType(type) || !IsName()) {
            // ParseType has already reported its own error when it fails; this message is only for
            // a type that is not followed by a name.
            if (!m_failed) {
                Error(line, "typedef needs a type and a name");
            }
            return;
        }
        // The alias holds the type already resolved, so a typedef of a typedef needs no second
        // lookup. A repeated name replaces the earlier one for the declarations that follow.
        m_typedefs[Here()] = type;
        ++m_at;
        if (!Is(";")) {
            Error(line, "typedef arrays are not supported");
            return;
        }
        ++m_at;
    }

    void Technique() {
        HlslTechnique technique;
        technique.Line = Peek().Line;
        const std::size_t first = m_at;
        ++m_at;
        if (IsName()) {
            technique.Name = Here();
            ++m_at;
        }
        if (Is("<")) {
            // A throwaway variable, used to run the same annotation reader; its Name only serves
            // the error text. The range found is not kept, but the technique's own token range
            // includes those tokens.
            HlslVariable annotations;
            annotations.Name = technique.Name;
            if (!Annotations(annotations)) {
                return;
            }
        }
        if (!Is("{")) {
            ErrorHere("'{' expected after the technique's name");
            return;
        }
        if (!Skip("{", "}")) {
            return;
        }
        // Covers everything from the keyword to the closing brace, annotations included. The
        // passes are not read here; the tokens stay in the program although their bytes are
        // blanked.
        technique.Tokens = {first, m_at};
        BlankTokens(first, m_at);
        m_program.Techniques.push_back(std::move(technique));
    }

    void Declaration() {
        // Taken before the modifiers, so the byte range of a global starts at "uniform" or
        // "static" and not at its type.
        const std::size_t first = m_at;
        HlslVariable common;
        common.Modifiers = Modifiers();
        if (!ParseType(common.Type)) {
            return;
        }
        // A name and "(" right after the type mark a function; anything else is a list of
        // variables.
        if (IsName() && Is("(", 1)) {
            Function(common);
            return;
        }
        Variables(common, Tokens()[first].Offset);
    }

    void Variables(const HlslVariable& common, std::size_t firstByte) {
        HlslDeclaration declaration;
        declaration.FirstByte = firstByte;
        while (!m_failed) {
            HlslVariable variable = common;
            if (!Declarator(variable, false)) {
                return;
            }
            // Stores the index the variable is about to get, so this line must come before the
            // push. An index is used because Globals grows and moves its elements.
            declaration.Variables.push_back(m_program.Globals.size());
            m_program.Globals.push_back(std::move(variable));
            if (Is(",")) {
                ++m_at;
                continue;
            }
            if (!Expect(";")) {
                return;
            }
            break;
        }
        // Expect has just consumed the ";", so the range ends after it and blanking it leaves no
        // stray semicolon behind.
        declaration.EndByte = EndByteOf(m_at);
        const HlslBase base = common.Type.Base;
        if (base == HlslBase::Texture || base == HlslBase::String || base == HlslBase::Shader) {
            // Effect variables: glslang never sees them.
            m_program.Blanked.emplace_back(firstByte, declaration.EndByte);
        } else if (base == HlslBase::Sampler) {
            // sampler_state { ... } initializers are the effect's.
            for (std::size_t index : declaration.Variables) {
                const HlslVariable& sampler = m_program.Globals[index];
                if (!sampler.Initializer.Empty()) {
                    // Goes from the "=" to the token before the "," or ";", so "sampler s =
                    // sampler_state { ... };" leaves "sampler s ;" for glslang.
                    BlankTokens(sampler.Initializer.First - 1, sampler.Initializer.End);
                }
            }
        }
        m_program.Declarations.push_back(declaration);
    }

    // Reads the parameters, the semantic of the result and, for a definition, the range of the
    // body. Prototypes, definitions and overloads each get an entry in Functions, so a name can
    // occur more than once there, and code that needs a body has to check Defined.
    void Function(const HlslVariable& common) {
        HlslFunction function;
        function.Return = common.Type;
        function.Name = Here();
        function.Line = Peek().Line;
        m_at += 2;
        // In "f(void)" the word is stepped over so that the loop below sees the ")" at once;
        // otherwise void would be read as the type of a parameter without a name.
        if (Is("void") && Is(")", 1)) {
            ++m_at;
        }
        while (!Is(")") && !m_failed) {
            HlslParameter parameter;
            parameter.Variable.Modifiers = Modifiers();
            // A later modifier replaces the direction set by an earlier one. Without out, inout or
            // uniform the parameter keeps the direction it was created with; "in" is not looked
            // at.
            for (const std::string& modifier : parameter.Variable.Modifiers) {
                if (modifier == "out") {
                    parameter.Direction = HlslDirection::Out;
                } else if (modifier == "inout") {
                    parameter.Direction = HlslDirection::InOut;
                } else if (modifier == "uniform") {
                    parameter.Direction = HlslDirection::Uniform;
                }
            }
            if (!ParseType(parameter.Variable.Type) || !Declarator(parameter.Variable, true)) {
                return;
            }
            function.Parameters.push_back(std::move(parameter));
            if (Is(",")) {
                ++m_at;
            } else if (!Is(")")) {
                ErrorHere("',' or ')' expected in the parameters of '" + function.Name + "'");
                return;
            }
        }
        if (!Expect(")")) {
            return;
        }
        if (Is(":")) {
            ++m_at;
            if (!IsName()) {
                ErrorHere("'" + function.Name + "': a semantic expected after ':'");
                return;
            }
            function.Semantic = Here();
            ++m_at;
        }
        if (Is(";")) {
            ++m_at;
        } else if (Is("{")) {
            const std::size_t open = m_at;
            if (!Skip("{", "}")) {
                return;
            }
            // The range excludes both braces: with "{" at token 10 and "}" at 20, Skip leaves m_at
            // at 21 and the body is tokens 11 to 19, stored as {11, 20}. An empty body gives an
            // empty range.
            function.Body = {open + 1, m_at - 1};
            function.Defined = true;
            if (!CheckBody(function)) {
                return;
            }
        } else {
            ErrorHere("'{' or ';' expected after the parameters of '" + function.Name + "'");
            return;
        }
        m_program.Functions.push_back(std::move(function));
    }

    // CheckBody
    //   A function's body nests its brackets no deeper than kDeepestHlslNesting and has no
    //   statement longer than kLongestHlslStatement tokens.
    bool CheckBody(const HlslFunction& function) {
        unsigned depth = 0;
        std::size_t statement = 0;
        for (std::size_t i = function.Body.First; i < function.Body.End; ++i) {
            const std::string_view text = Tokens()[i].Text;
            if (text == "(" || text == "[" || text == "{") {
                if (++depth > kDeepestHlslNesting) {
                    Error(Tokens()[i].Line, "'" + function.Name + "': brackets nested too deeply");
                    return false;
                }
            } else if ((text == ")" || text == "]" || text == "}") && depth > 0) {
                --depth;
            }
            // Counts the tokens since the last ";", "{" or "}": "x = 1 + 2;" reaches 5 and starts
            // again at 0. The semicolons inside a for header reset the count as well.
            if (text == ";" || text == "{" || text == "}") {
                statement = 0;
            } else if (++statement > kLongestHlslStatement) {
                Error(Tokens()[i].Line, "'" + function.Name + "': a statement is too long");
                return false;
            }
        }
        return true;
    }

    // The caller's object, filled in place; after a failed parse it holds whatever was read up to
    // the error.
    HlslProgram& m_program;
    std::string& m_errors;
    // Index of the next token to read; equal to the token count at the end.
    std::size_t m_at = 0;
    bool m_failed = false;
    std::map<std::string, HlslType, std::less<>> m_typedefs;
    // Pairs of line index and packing, in ascending line order, which PackingAt depends on.
    std::vector<std::pair<std::size_t, HlslPacking>> m_pragmas;
};

} // namespace

bool HlslVariable::IsStatic() const {
    return HasModifier("static");
}

bool HlslVariable::HasModifier(std::string_view modifier) const {
    return std::find(Modifiers.begin(), Modifiers.end(), modifier) != Modifiers.end();
}

// The product of all dimensions, so [2][3] gives 6. It is 1 both for a plain variable and for an
// array of one, which only Dimensions tells apart. Dimensions of a parsed variable have passed the
// element limit.
unsigned HlslVariable::Elements() const {
    unsigned elements = 1;
    for (unsigned size : Dimensions) {
        elements *= size;
    }
    return elements;
}

// Replaces the contents of program even when it returns false, so the program is complete only
// after true. Parsing stops at the first failure instead of collecting errors from later
// declarations.
bool ParseHlslTopLevel(const PreprocessedSource& source, HlslProgram& program,
                       std::string& errors) {
    Parser parser(program, errors);
    return parser.Run(source);
}

void HlslErrorAt(const HlslProgram& program, std::size_t line, std::string_view message,
                 std::string& errors) {
    // The line is an index into Lines, whose entry gives the file and its own line number. An
    // index outside the list falls back to the first file name, or "memory" without one, and to
    // the number of the last line, or 1 for an empty source.
    if (line < program.Lines.size() && program.Lines[line].File < program.FileNames.size()) {
        const SourceLine& source = program.Lines[line];
        AppendShaderError(errors, program.FileNames[source.File], source.Number, message);
        return;
    }
    const SourceLine* last = program.Lines.empty() ? nullptr : &program.Lines.back();
    AppendShaderError(errors,
                      program.FileNames.empty() ? std::string_view("memory") : program.FileNames[0],
                      last != nullptr ? last->Number : 1, message);
}

// Joins the tokens with single spaces, so the spacing of the source is lost and "a.b" comes back
// as "a . b". A range that runs past the tokens is cut off, and an empty one gives an empty
// string.
std::string HlslRangeText(const HlslProgram& program, HlslTokenRange range) {
    std::string text;
    for (std::size_t i = range.First; i < range.End && i < program.Tokens.size(); ++i) {
        if (!text.empty()) {
            text += ' ';
        }
        text.append(program.Tokens[i].Text);
    }
    return text;
}

// Returns an index into Structs or -1, so the result has to be tested for being negative before it
// is used as an index.
long FindHlslStruct(const HlslProgram& program, std::string_view name) {
    for (std::size_t i = 0; i < program.Structs.size(); ++i) {
        if (program.Structs[i].Name == name) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

// Knows built-in types only; void, typedefs, structures and the vector<> and matrix<> forms return
// false. The type is overwritten in either case.
bool HlslTypeOfName(std::string_view name, HlslType& type) {
    type = HlslType();
    type.Name = std::string(name);
    return NumericType(name, type) || ObjectType(name, type);
}

// Flattens an initializer into plain numbers: "{1, float2(-2, 0.5f)}" gives 1, -2 and 0.5. Values
// are appended to what the vector already holds, and those read before a failure stay in it. A
// constructor is not expanded, so float3(1) yields one value and the caller has to compare counts.
bool ReadHlslNumbers(const HlslProgram& program, HlslTokenRange range,
                     std::vector<double>& values) {
    bool negate = false;
    for (std::size_t i = range.First; i < range.End && i < program.Tokens.size(); ++i) {
        const HlslToken& token = program.Tokens[i];
        const std::string_view text = token.Text;
        if (token.Type == HlslToken::Kind::Number) {
            std::string number(text);
            // Removes type suffixes, so 0.5f becomes 0.5. Numbers that start with 0x are left
            // alone, because F is a digit there: 0xff must give 255.
            while (!number.empty() &&
                   std::string_view("fFhHlLuU").find(number.back()) != std::string_view::npos &&
                   number.compare(0, 2, "0x") != 0) {
                number.pop_back();
            }
            char* end = nullptr;
            const double value = number.compare(0, 2, "0x") == 0 || number.compare(0, 2, "0X") == 0
                                     ? static_cast<double>(std::strtoll(number.c_str(), &end, 16))
                                     : std::strtod(number.c_str(), &end);
            // The whole text must be used up; a token such as 1.5e, which the tokenizer lets
            // through, leaves the e behind and fails here.
            if (end == nullptr || *end != '\0') {
                return false;
            }
            values.push_back(negate ? -value : value);
            negate = false;
        } else if (text == "true" || text == "false") {
            values.push_back(text == "true" ? 1.0 : 0.0);
        } else if (text == "-") {
            negate = !negate;
        } else if (text == "+" || text == "{" || text == "}" || text == "," || text == "(" ||
                   text == ")") {
            continue;
        } else {
            HlslType type;
            // The only other word allowed is a numeric type directly followed by "(", that is, a
            // constructor or a function-style cast. A variable name, a function call or an
            // operator such as * makes the range unreadable as constants.
            if (token.Type != HlslToken::Kind::Name || !NumericType(text, type) ||
                i + 1 >= range.End || program.Tokens[i + 1].Text != "(") {
                return false;
            }
        }
    }
    return true;
}

} // namespace d3dx9
