/*
 * Turns shader source text into a list of macro-expanded lines, each tagged with its file and
 * line. SplitLines cuts a text into logical lines; Process walks them, sending those that start
 * with # to Directive and the other active ones to Expand. Directive changes the macro table and
 * the stack of conditionals, and through Include it calls Process again for another file. The
 * macro table, the output and the counters are shared by the whole run, while the conditionals
 * belong to one file. Errors are collected and reading goes on; only a limit on the whole source
 * ends it early.
 */
#include "platform/d3dx9/detail/D3DX9ShaderPreprocessor.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string_view>

#include "platform/d3dx9/detail/D3DX9ShaderErrors.h"
#include "platform/d3dx9/detail/D3DX9ShaderExpression.h"

namespace d3dx9 {
namespace {

// FunctionLike is kept apart from Params because F() with no parameters is still a call, whereas
// an object-like macro never looks for a parenthesis.
struct Macro {
    bool FunctionLike = false;
    std::vector<std::string> Params;
    std::string Body;
};

struct LogicalLine {
    unsigned Number;
    std::string Text;
};

// One open #if. Active says whether the current branch is read, and Taken whether any branch has
// been chosen so far. With #if 0, #elif 1, #else the pair goes false/false, true/true, false/true,
// so the #else is skipped. ParentActive keeps every branch off inside a skipped block, and Line is
// where a missing #endif is reported.
struct Conditional {
    bool ParentActive;
    bool Active;
    bool Taken;
    bool SawElse;
    unsigned Line;
};

// The cast matters: isalpha is undefined for negative values, which a plain char holds for bytes
// above 127 where char is signed.
bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The result is a view into the caller's text, so that text has to outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Returns an empty view and leaves 'at' where it was when no name starts there, a digit included;
// callers test for the empty result to report a missing name.
std::string_view ReadName(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    if (at < text.size() && IsNameStart(text[at])) {
        while (at < text.size() && IsNameChar(text[at])) {
            ++at;
        }
    }
    return text.substr(start, at - start);
}

void SkipSpaces(std::string_view text, std::size_t& at) {
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
}

// SplitLines
//   The logical lines of a text: comments become a blank, a backslash before the line end joins
//   the next line, and a NUL ends the text. False when a /* comment is never closed.
bool SplitLines(std::string_view text, bool semicolonComments, std::vector<LogicalLine>& lines,
                unsigned& openComment) {
    // find gives npos when there is no NUL, and min then turns that into the full length.
    const std::size_t end = std::min(text.find('\0'), text.size());
    std::string current;
    unsigned line = 1;
    unsigned start = 1;
    bool inComment = false;
    bool inQuote = false;
    for (std::size_t i = 0; i < end; ++i) {
        char c = text[i];
        // The \r of a \r\n pair is dropped before the backslash test below, so continuations work
        // with both kinds of line end; a lone \r counts as a line end itself.
        if (c == '\r') {
            if (i + 1 < end && text[i + 1] == '\n') {
                continue;
            }
            c = '\n';
        }
        if (inComment) {
            if (c == '*' && i + 1 < end && text[i + 1] == '/') {
                inComment = false;
                current += ' ';
                ++i;
            } else if (c == '\n') {
                ++line;
            }
            continue;
        }
        if (c == '\n') {
            ++line;
            // 'start' is left alone here, so the joined line keeps the number of its first part.
            // An open quote also carries over.
            if (!current.empty() && current.back() == '\\') {
                current.pop_back();
                continue;
            }
            // The clear() puts the moved-from string back into a known state before it is used
            // again.
            lines.push_back({start, std::move(current)});
            current.clear();
            start = line;
            // An unpaired quote affects its own logical line only; otherwise it would hide the
            // comments of all the following text.
            inQuote = false;
            continue;
        }
        if (inQuote) {
            current += c;
            inQuote = c != '"';
            continue;
        }
        if (c == '"') {
            inQuote = true;
            current += c;
        } else if ((c == ';' && semicolonComments) ||
                   (c == '/' && i + 1 < end && text[i + 1] == '/')) {
            // Stops in front of the line end, which the next turn of the loop must see to count
            // and close the line.
            while (i + 1 < end && text[i + 1] != '\n' && text[i + 1] != '\r') {
                ++i;
            }
        } else if (c == '/' && i + 1 < end && text[i + 1] == '*') {
            inComment = true;
            openComment = line;
            ++i;
        } else {
            current += c;
        }
    }
    // The last line may lack a line end. Text in front of an unclosed comment is kept here too.
    if (!current.empty()) {
        lines.push_back({start, std::move(current)});
    }
    return !inComment;
}

class Preprocessor {
public:
    // Holds references to the caller's output and error text, so both must live as long as this
    // object.
    Preprocessor(IncludeSource* includes, PreprocessedSource& out, std::string& errors,
                 ShaderSourceLanguage language)
        : m_includes(includes), m_out(out), m_errors(errors),
          m_highLevel(language == ShaderSourceLanguage::HighLevel) {}

    bool Run(const SourceFile& source, const D3DXMACRO* defines) {
        // The output starts afresh, but m_errors is only appended to. The main file's name has to
        // go in first: it is index 0, which Error looks up even for a bad define.
        m_out = PreprocessedSource();
        m_out.FileNames.push_back(source.Name);
        for (const D3DXMACRO* define = defines; define != nullptr && define->Name != nullptr;
             ++define) {
            std::string text = define->Name;
            text += ' ';
            text += define->Definition != nullptr ? define->Definition : "";
            Define(text, 0, 0);
        }
        Process(source, 0, 0);
        return !m_failed;
    }

private:
    // Records the failure without unwinding; callers decide whether to return, so one run can
    // report several errors. 'file' must already be an index into FileNames.
    void Error(std::size_t file, unsigned line, std::string_view message) {
        AppendShaderError(m_errors, m_out.FileNames[file], line, message);
        m_failed = true;
    }

    void Process(const SourceFile& source, std::size_t file, unsigned depth) {
        std::vector<LogicalLine> lines;
        unsigned openComment = 0;
        if (!SplitLines(source.Text, !m_highLevel, lines, openComment)) {
            Error(file, openComment, "unterminated comment");
        }
        // The stack is local to the file, so an #if has to be closed in the file that opened it,
        // and an #endif in an included file cannot close one of its parent.
        std::vector<Conditional> conditionals;
        for (const LogicalLine& line : lines) {
            if (m_stopped) {
                return;
            }
            const std::string_view text = Trim(line.Text);
            const bool active = conditionals.empty() || conditionals.back().Active;
            // Directives are handed on even in a skipped block, because nested #if and #endif must
            // still be paired there.
            if (!text.empty() && text.front() == '#') {
                Directive(source, file, depth, line.Number, text.substr(1), conditionals);
            } else if (active && !text.empty()) {
                std::vector<std::string> disabled;
                std::string expanded;
                std::string error;
                // Expansion works on one logical line at a time, so a macro call has to end on the
                // line it starts on, unless a backslash or a comment joins the lines.
                if (!Expand(text, disabled, 0, expanded, error)) {
                    Error(file, line.Number, error);
                } else if (!Trim(expanded).empty()) {
                    // m_size runs across all files. Once the sum passes 16 MiB (16u << 20,
                    // 16777216 bytes), m_stopped also ends the files that include this one, as
                    // each checks it before its next line.
                    m_size += Trim(expanded).size();
                    if (m_size > kLongestPreprocessedSource) {
                        Error(file, line.Number, "preprocessed source too long");
                        m_stopped = true;
                        return;
                    }
                    m_out.Lines.push_back({std::string(Trim(expanded)), file, line.Number});
                }
            }
        }
        if (!conditionals.empty()) {
            Error(file, conditionals.back().Line, "#if without #endif");
        }
    }

    void Directive(const SourceFile& source, std::size_t file, unsigned depth, unsigned line,
                   std::string_view text, std::vector<Conditional>& conditionals) {
        std::size_t at = 0;
        SkipSpaces(text, at);
        const std::string name(ReadName(text, at));
        const std::string_view rest = Trim(text.substr(at));
        const bool active = conditionals.empty() || conditionals.back().Active;

        if (name == "if" || name == "ifdef" || name == "ifndef") {
            bool value = false;
            if (active) {
                // The condition is evaluated only in active code, so a malformed #if inside a
                // skipped block gives no error.
                value = name == "if" ? Condition(rest, file, line) : Defined(rest, file, line);
                value = name == "ifndef" ? !value : value;
            }
            // Pushed even when inactive, so that the matching #endif has something to pop. In that
            // case the first three flags are all false and no later branch can turn on.
            conditionals.push_back({active, active && value, active && value, false, line});
        } else if (name == "elif" || name == "else") {
            if (conditionals.empty()) {
                Error(file, line, "#" + name + " without #if");
                return;
            }
            if (conditionals.back().SawElse) {
                Error(file, line, "#" + name + " after #else");
                return;
            }
            Conditional& open = conditionals.back();
            // The order of the tests matters: Condition runs only if no earlier branch was taken
            // and the parent is active, so a broken #elif after a taken branch is not evaluated
            // and reports nothing.
            const bool take =
                open.ParentActive && !open.Taken && (name == "else" || Condition(rest, file, line));
            open.Active = take;
            open.Taken = open.Taken || take;
            // Cannot reset the flag by way of #elif, as any branch after #else has already
            // returned above.
            open.SawElse = name == "else";
        } else if (name == "endif") {
            if (conditionals.empty()) {
                Error(file, line, "#endif without #if");
                return;
            }
            // The enclosing conditional becomes the top again, and its Active flag decides for the
            // lines that follow.
            conditionals.pop_back();
        } else if (!active) {
            return; // the other directives of a skipped block are not read
        } else if (name == "define") {
            Define(rest, file, line);
        } else if (name == "undef") {
            std::size_t nameAt = 0;
            const std::string macro(ReadName(rest, nameAt));
            if (macro.empty()) {
                Error(file, line, "#undef needs a macro name");
                return;
            }
            m_macros.erase(macro);
        } else if (name == "include") {
            Include(source, file, depth, line, rest);
        } else if (name == "error") {
            // Marks the run as failed, but the following lines are still read and may add errors
            // of their own.
            Error(file, line, "#error " + std::string(rest));
        } else if (name == "pragma" && m_highLevel) {
            // The compiler reads the pragmas it knows (pack_matrix) itself.
            m_out.Lines.push_back({"#pragma " + std::string(rest), file, line});
        } else if (name == "pragma" || name == "line" || name.empty()) {
            return;
        } else {
            Error(file, line, "unknown preprocessor directive '#" + name + "'");
        }
    }

    // Parses the text after #define. "F(a, b) a+b" gives the parameters a and b and the body
    // "a+b". Defining a name again replaces the old macro without an error.
    void Define(std::string_view text, std::size_t file, unsigned line) {
        std::size_t at = 0;
        SkipSpaces(text, at);
        const std::string name(ReadName(text, at));
        if (name.empty()) {
            Error(file, line, "#define needs a macro name");
            return;
        }
        Macro macro;
        // The parenthesis must touch the name: "F (x)" is an object-like macro with the body
        // "(x)". For this reason no spaces are skipped first.
        if (at < text.size() && text[at] == '(') {
            macro.FunctionLike = true;
            ++at;
            SkipSpaces(text, at);
            while (at < text.size() && text[at] != ')') {
                const std::string param(ReadName(text, at));
                SkipSpaces(text, at);
                // After a parameter only a comma or the closing parenthesis may follow; this check
                // also guards the text[at] read below.
                if (param.empty() || at >= text.size() || (text[at] != ',' && text[at] != ')')) {
                    Error(file, line, "invalid parameter list of macro '" + name + "'");
                    return;
                }
                macro.Params.push_back(param);
                if (text[at] == ',') {
                    ++at;
                    SkipSpaces(text, at);
                }
            }
            // Reached when the text ends where a parameter or the ) should come, as in "F(".
            if (at >= text.size()) {
                Error(file, line, "invalid parameter list of macro '" + name + "'");
                return;
            }
            ++at;
        }
        macro.Body = std::string(Trim(text.substr(at)));
        m_macros[name] = std::move(macro);
    }

    bool Defined(std::string_view text, std::size_t file, unsigned line) {
        std::size_t at = 0;
        const std::string name(ReadName(text, at));
        if (name.empty()) {
            Error(file, line, "#ifdef needs a macro name");
            return false;
        }
        return m_macros.count(name) != 0;
    }

    // Condition
    //   The value of an #if or #elif expression: defined NAME and defined(NAME) first, then the
    //   macros, then the arithmetic. An error counts as false.
    bool Condition(std::string_view text, std::size_t file, unsigned line) {
        std::string replaced;
        // defined has to be resolved before expansion, or its operand would be replaced by its own
        // body. With A defined as 0, "defined(A) && A == 0" first becomes " 1  && A == 0", then "
        // 1  && 0 == 0", which is true.
        std::size_t at = 0;
        while (at < text.size()) {
            if (!IsNameStart(text[at])) {
                replaced += text[at++];
                continue;
            }
            const std::string_view word = ReadName(text, at);
            if (word != "defined") {
                replaced.append(word);
                continue;
            }
            SkipSpaces(text, at);
            const bool parenthesis = at < text.size() && text[at] == '(';
            if (parenthesis) {
                ++at;
                SkipSpaces(text, at);
            }
            const std::string name(ReadName(text, at));
            SkipSpaces(text, at);
            if (name.empty() || (parenthesis && (at >= text.size() || text[at] != ')'))) {
                Error(file, line, "invalid use of 'defined'");
                return false;
            }
            at += parenthesis ? 1 : 0;
            // The blanks keep the digit from merging with a name or number next to it.
            replaced += m_macros.count(name) != 0 ? " 1 " : " 0 ";
        }
        std::vector<std::string> disabled;
        std::string expanded;
        std::string error;
        std::int64_t value = 0;
        if (!Expand(replaced, disabled, 0, expanded, error) ||
            !EvaluateExpression(expanded, value, error)) {
            Error(file, line, error);
            return false;
        }
        return value != 0;
    }

    void Include(const SourceFile& source, std::size_t file, unsigned depth, unsigned line,
                 std::string_view text) {
        // The size test rejects a single quote character, which would otherwise match as both
        // front and back. The text is taken literally; macros in it are not expanded.
        if (text.size() < 2 || !((text.front() == '"' && text.back() == '"') ||
                                 (text.front() == '<' && text.back() == '>'))) {
            Error(file, line, "#include expects \"file\" or <file>");
            return;
        }
        const std::string name(text.substr(1, text.size() - 2));
        const D3DXINCLUDE_TYPE type = text.front() == '"' ? D3DXINC_LOCAL : D3DXINC_SYSTEM;
        // The main source has depth 0, so depths 0 to 31 are allowed: 32 files nested in all. This
        // error drops just the one #include.
        if (depth + 1 >= kDeepestInclude) {
            Error(file, line, "#include nested too deeply");
            return;
        }
        // Counts attempts, including files that then fail to open. The 1025th ends the whole run,
        // since the depth limit alone would still let a file that includes itself repeatedly grow
        // exponentially.
        if (++m_includeCount > kMostIncludes) {
            Error(file, line, "too many #include files");
            m_stopped = true;
            return;
        }
        SourceFile included;
        if (name.empty() || m_includes == nullptr ||
            !m_includes->Open(type, name, source, included)) {
            Error(file, line, "cannot open include file '" + name + "'");
            return;
        }
        // A file included twice gets two entries. Files are passed on as indexes, which stay valid
        // as this vector grows.
        m_out.FileNames.push_back(included.Name);
        Process(included, m_out.FileNames.size() - 1, depth + 1);
        // Process returns normally even after an error or a stop, so every successful Open is
        // matched by one Close. The file is closed after the files nested in it.
        m_includes->Close(included);
    }

    // Expand
    //   The text with every macro replaced, over and over, except those being expanded
    //   already (disabled); false with error for a broken macro call or a runaway expansion.
    bool Expand(std::string_view text, std::vector<std::string>& disabled, unsigned depth,
                std::string& out, std::string& error) {
        if (depth > kDeepestMacroExpansion) {
            error = "macro expansion nested too deeply";
            return false;
        }
        std::size_t at = 0;
        while (at < text.size()) {
            if (out.size() > kLongestExpandedLine) {
                error = "macro expansion too long";
                return false;
            }
            const char c = text[at];
            if (c == '"' && m_highLevel) {
                // A string stays as it is.
                const std::size_t close = text.find('"', at + 1);
                // An unclosed string is copied to the end of the line.
                const std::size_t stop = close == std::string_view::npos ? text.size() : close + 1;
                out.append(text.substr(at, stop - at));
                at = stop;
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(c)) ||
                (c == '.' && at + 1 < text.size() &&
                 std::isdigit(static_cast<unsigned char>(text[at + 1])))) {
                // A number stays whole, so that the exponent of 1e5 is no name.
                const std::size_t start = at++;
                // A sign belongs to the number only right after e or E, so 1e-5 is copied whole
                // while 1-A still has A replaced. text[at - 1] is valid because 'at' has passed
                // the first character.
                while (at < text.size() && (IsNameChar(text[at]) || text[at] == '.' ||
                                            ((text[at] == '+' || text[at] == '-') &&
                                             (text[at - 1] == 'e' || text[at - 1] == 'E')))) {
                    ++at;
                }
                out.append(text.substr(start, at - start));
                continue;
            }
            if (!IsNameStart(c)) {
                out += c;
                ++at;
                continue;
            }
            const std::string name(ReadName(text, at));
            const auto macro = m_macros.find(name);
            if (macro == m_macros.end() ||
                std::find(disabled.begin(), disabled.end(), name) != disabled.end()) {
                out += name;
                continue;
            }
            std::string body = macro->second.Body;
            if (macro->second.FunctionLike) {
                // Looks ahead with a separate index. If no parenthesis follows, the name is plain
                // text and 'at' has not moved, so the blanks after it are kept.
                std::size_t open = at;
                SkipSpaces(text, open);
                if (open >= text.size() || text[open] != '(') {
                    out += name;
                    continue;
                }
                std::vector<std::string> args;
                if (!ReadArguments(text, open, args)) {
                    error = "unterminated argument list of macro '" + name + "'";
                    return false;
                }
                at = open;
                // Runs before the name is disabled, so a macro may appear in its own arguments:
                // with F(x) as x+1, F(F(1)) gives 1+1+1.
                if (!Substitute(macro->second, name, disabled, depth, args, body, error)) {
                    return false;
                }
            }
            // The name is disabled only while its own body is rescanned. It is popped before the
            // result is tested, which keeps the list balanced on failure too.
            disabled.push_back(name);
            const bool expanded = Expand(body, disabled, depth + 1, out, error);
            disabled.pop_back();
            if (!expanded) {
                return false;
            }
        }
        return true;
    }

    // ReadArguments
    //   The arguments of a call whose '(' is at 'at', split at the commas outside inner
    //   parentheses; 'at' ends after the ')'. False when the line ends first.
    static bool ReadArguments(std::string_view text, std::size_t& at,
                              std::vector<std::string>& args) {
        ++at;
        int nesting = 0;
        std::string current;
        while (at < text.size()) {
            const char c = text[at++];
            if (c == '(') {
                // The decrement in the next test happens for each ')'. An inner one finds nesting
                // above 0 and is kept as text; the one that finds 0 ends the call. "(a, g(b, c))"
                // therefore gives "a" and "g(b, c)".
                ++nesting;
            } else if (c == ')' && nesting-- == 0) {
                args.emplace_back(Trim(current));
                return true;
            } else if (c == ',' && nesting == 0) {
                args.emplace_back(Trim(current));
                current.clear();
                continue;
            }
            current += c;
        }
        return false;
    }

    // Substitute
    //   The body of a function-like macro with each parameter replaced by its argument, the
    //   arguments expanded first.
    bool Substitute(const Macro& macro, const std::string& name, std::vector<std::string>& disabled,
                    unsigned depth, std::vector<std::string>& args, std::string& body,
                    std::string& error) {
        // ReadArguments returns one empty argument for "()", which has to count as none for a
        // macro without parameters. With one parameter it stays and is an empty argument.
        if (macro.Params.empty() && args.size() == 1 && args[0].empty()) {
            args.clear();
        }
        if (args.size() != macro.Params.size()) {
            error = "macro '" + name + "' takes " + std::to_string(macro.Params.size()) +
                    " arguments, found " + std::to_string(args.size());
            return false;
        }
        for (std::string& arg : args) {
            std::string expanded;
            if (!Expand(arg, disabled, depth + 1, expanded, error)) {
                return false;
            }
            arg = std::move(expanded);
        }
        // 'body' comes in as a copy of macro.Body and is rebuilt here; the text is read from the
        // macro itself, so clearing the copy loses nothing.
        body.clear();
        std::size_t at = 0;
        const std::string_view text = macro.Body;
        while (at < text.size()) {
            if (!IsNameStart(text[at])) {
                body += text[at++];
                continue;
            }
            const std::string_view word = ReadName(text, at);
            const auto param = std::find(macro.Params.begin(), macro.Params.end(), word);
            if (param != macro.Params.end()) {
                // The body is walked once and inserted text is not searched again, so an argument
                // that contains another parameter's name is left alone: F(a, b) with the body "a
                // b", called as F(b, 1), gives "b 1".
                body += args[static_cast<std::size_t>(param - macro.Params.begin())];
            } else {
                body.append(word);
            }
            // Tested while the text grows, because a long argument used many times could build a
            // huge string before Expand gets to check it.
            if (body.size() > kLongestExpandedLine) {
                error = "macro expansion too long";
                return false;
            }
        }
        return true;
    }

    // May be null, in which case Include reports each #include as an error.
    IncludeSource* m_includes;
    PreprocessedSource& m_out;
    std::string& m_errors;
    // One table for all files, so a macro defined in an included file stays defined for the lines
    // after the #include.
    std::map<std::string, Macro, std::less<>> m_macros;
    bool m_highLevel;
    // Set by any error and never cleared during a run; it decides the result but does not stop the
    // reading.
    bool m_failed = false;
    bool m_stopped = false; // a limit of the whole source was met: nothing more is read
    unsigned m_includeCount = 0;
    std::size_t m_size = 0;
};

} // namespace

// The preprocessor object lives for this one call, so no macro or counter carries over to the next
// source. On failure 'out' still holds the lines gathered up to then.
bool PreprocessShaderSource(const SourceFile& source, const D3DXMACRO* defines,
                            IncludeSource* includes, PreprocessedSource& out, std::string& errors,
                            ShaderSourceLanguage language) {
    Preprocessor preprocessor(includes, out, errors, language);
    return preprocessor.Run(source, defines);
}

} // namespace d3dx9
