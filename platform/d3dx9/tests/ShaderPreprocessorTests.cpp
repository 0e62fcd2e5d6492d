// The preprocessor in front of the assembler: defines from the caller and from #define,
// conditional blocks, #include through the caller's handler or beside a source file, and the
// errors of each.

#include <map>

#include "platform/d3dx9/detail/D3DX9ShaderExpression.h"
#include "platform/d3dx9/detail/D3DX9ShaderPreprocessor.h"
#include "platform/d3dx9/tests/D3DX9ShaderTestSupport.h"

using d3dx9test::Assemble;
using d3dx9test::Assembly;
using d3dx9test::Ref;

namespace {

// The tokens of "vs_1_1" followed by one "mov dst, src" of the given parameter tokens.
std::vector<DWORD> MovProgram(DWORD destination, DWORD source) {
    // A 1.x instruction token is the bare opcode with no length in it, so mov is 0x00000001 here,
    // while a 2.0 or later mov with its two parameters is 0x02000001. The program always ends with
    // the end token 0x0000FFFF.
    return {0xFFFE0101, 0x00000001, destination, source, 0x0000FFFF};
}

// The low bits of a parameter token hold the register number, so r0 and r1 differ only in the last
// digit. The F is the full write mask: a destination written with a partial mask would not match
// these tokens.
constexpr DWORD kR0 = 0x800F0000;
constexpr DWORD kR1 = 0x800F0001;
// E4 is the swizzle .xyzw, which a source without a written swizzle gets.
constexpr DWORD kSrcC0 = 0xA0E40000;
constexpr DWORD kSrcC1 = 0xA0E40001;
constexpr DWORD kSrcC2 = 0xA0E40002;

// Include files held in memory, with a record of what was opened and given back.
class MemoryIncludes final : public ID3DXInclude {
public:
    // Keys are the names exactly as the directive spells them. Open hands out pointers into these
    // strings, so an entry must not be changed or erased while its file is open or its recorded
    // pointer is still to be compared. Adding other entries is harmless, because a std::map does
    // not move its nodes.
    std::map<std::string, std::string> Files;
    struct Opened {
        D3DXINCLUDE_TYPE Type;
        std::string Name;
        // Parent and Data are kept for their addresses alone; the tests compare them and never
        // read through them.
        LPCVOID Parent;
        LPCVOID Data;
    };
    // Holds successful opens only, in order, so that its size can be compared with that of Closes.
    std::vector<Opened> Opens;
    std::vector<LPCVOID> Closes;

    HRESULT Open(D3DXINCLUDE_TYPE IncludeType, LPCSTR pFileName, LPCVOID pParentData,
                 LPCVOID* ppData, UINT* pBytes) override {
        // The lookup is by the whole name, with no search through folders and no use of the
        // parent.
        const auto file = Files.find(pFileName);
        // A refused file leaves no record, since nothing was handed out that would have to be
        // closed.
        if (file == Files.end()) {
            return E_FAIL;
        }
        *ppData = file->second.data();
        *pBytes = static_cast<UINT>(file->second.size());
        Opens.push_back({IncludeType, pFileName, pParentData, *ppData});
        return S_OK;
    }

    // Nothing is freed here, because Files keeps owning the text. The pointer is recorded so that
    // a test can check both the number and the order of the closes.
    HRESULT Close(LPCVOID pData) override {
        Closes.push_back(pData);
        return S_OK;
    }
};

} // namespace

TEST(ShaderPreprocessor, DefinesComeFromTheCallerAndFromDefine) {
    // A null definition makes EMPTY a macro that expands to nothing, and the entry with a null
    // name ends the list. The line therefore reaches the assembler as "mov r1, c2".
    const D3DXMACRO defines[] = {
        {"TARGET", "r1"}, {"SOURCE", "c2"}, {"EMPTY", nullptr}, {nullptr, nullptr}};
    const Assembly given = Assemble("vs_1_1\nmov TARGET, SOURCE EMPTY\n", 0, defines);
    ASSERT_EQ(given.Result, D3D_OK) << given.Errors;
    EXPECT_EQ(given.Tokens, MovProgram(kR1, kSrcC2));

    // OTHER is defined after SOURCE, whose body names it. This works because a body is expanded
    // where the macro is used, not where it is defined: SOURCE becomes OTHER, then c1.
    const Assembly defined = Assemble("#define TARGET r0\n"
                                      "#define SOURCE OTHER\n"
                                      "#define OTHER c1\n"
                                      "vs_1_1\n"
                                      "mov TARGET, SOURCE\n");
    ASSERT_EQ(defined.Result, D3D_OK) << defined.Errors;
    EXPECT_EQ(defined.Tokens, MovProgram(kR0, kSrcC1));

    // A function-like macro, its arguments expanded first; a line continued with a backslash.
    const Assembly function = Assemble("#define BASE c\n"
                                       "#define MOVE(to, from) mov to, \\\n"
                                       "    from\n"
                                       "vs_1_1\n"
                                       "MOVE(r1, c2)\n"
                                       "#undef MOVE\n"
                                       "#define MOVE(to) mov to, c0\n"
                                       "MOVE( r0 )\n");
    ASSERT_EQ(function.Result, D3D_OK) << function.Errors;
    // Two instructions are expected: the first MOVE gives "mov r1, c2" through its two-line body,
    // and after #undef the one-parameter MOVE gives "mov r0, c0". The spaces inside "MOVE( r0 )"
    // must not matter.
    EXPECT_EQ(function.Tokens, (std::vector<DWORD>{0xFFFE0101, 0x00000001, kR1, kSrcC2, 0x00000001,
                                                   kR0, kSrcC0, 0x0000FFFF}));

    // A macro naming itself, directly or through another, is not expanded again.
    const Assembly self = Assemble("#define r0 r0\n#define Q W\n#define W Q\nvs_1_1\nmov r0, Q\n");
    EXPECT_EQ(self.Errors, "memory(5): error: unknown register 'Q'\n");
}

TEST(ShaderPreprocessor, ConditionalBlocksChooseTheirLines) {
    const char* source = "vs_1_1\n"
                         "#ifdef USE_C1\n"
                         "mov r0, c1\n"
                         "#elif defined(USE_C2) && LEVEL >= 2\n"
                         "mov r0, c2\n"
                         "#else\n"
                         "mov r0, c0\n"
                         "#endif\n";
    // The cases take each branch in turn. An empty definition is enough for #ifdef. With LEVEL at
    // 1 the #elif reads 1 && 1 >= 2, which is 0, so the #else line with c0 is left.
    const struct {
        std::vector<D3DXMACRO> Defines;
        DWORD Source;
    } cases[] = {
        {{{"USE_C1", ""}}, kSrcC1},
        {{{"USE_C2", "1"}, {"LEVEL", "3"}}, kSrcC2},
        {{{"USE_C2", "1"}, {"LEVEL", "1"}}, kSrcC0},
        {{}, kSrcC0},
    };
    // Each case is copied, since the table is const and the list still needs its closing null
    // entry. That entry has to be added before data() is taken, because push_back may move the
    // elements.
    for (auto c : cases) {
        c.Defines.push_back({nullptr, nullptr});
        const Assembly assembly = Assemble(source, 0, c.Defines.data());
        ASSERT_EQ(assembly.Result, D3D_OK) << assembly.Errors;
        EXPECT_EQ(assembly.Tokens, MovProgram(kR0, c.Source));
    }

    // Blocks nest; the directives of a skipped block are not read, errors included.
    const Assembly nested = Assemble("vs_1_1\n"
                                     "#ifndef OUTER\n"
                                     "#if 0\n"
                                     "#error never\n"
                                     "#unknown\n"
                                     "#else\n"
                                     "#if (1 << 3) == 8 ? 1 : 0\n"
                                     "mov r1, c2\n"
                                     "#endif\n"
                                     "#endif\n"
                                     "#endif\n");
    // OUTER is not defined, so the outer block is read. "#if 0" skips both the #error and the
    // unknown directive, and its #else leads to (1 << 3) == 8 ? 1 : 0, which is 1. Only "mov r1,
    // c2" remains.
    ASSERT_EQ(nested.Result, D3D_OK) << nested.Errors;
    EXPECT_EQ(nested.Tokens, MovProgram(kR1, kSrcC2));
}

TEST(ShaderPreprocessor, DirectiveErrorsHaveTheirTexts) {
    const struct {
        const char* Source;
        const char* Error;
    } cases[] = {
        {"vs_1_1\n#error stop here\n", "memory(2): error: #error stop here\n"},
        {"vs_1_1\n#if 1\nmov r0, c0\n", "memory(2): error: #if without #endif\n"},
        {"vs_1_1\n#endif\n", "memory(2): error: #endif without #if\n"},
        {"vs_1_1\n#else\n", "memory(2): error: #else without #if\n"},
        {"vs_1_1\n#if 1\n#else\n#elif 1\n#endif\n", "memory(4): error: #elif after #else\n"},
        {"vs_1_1\n#frobnicate\n",
         "memory(2): error: unknown preprocessor directive '#frobnicate'\n"},
        {"vs_1_1\n#define\n", "memory(2): error: #define needs a macro name\n"},
        {"vs_1_1\n#define F(a,\n", "memory(2): error: invalid parameter list of macro 'F'\n"},
        {"vs_1_1\n#if 1 / 0\n#endif\n", "memory(2): error: division by zero in #if expression\n"},
        {"vs_1_1\n#if (1\n#endif\n", "memory(2): error: missing ')' in #if expression\n"},
        {"vs_1_1\n#if defined(\n#endif\n", "memory(2): error: invalid use of 'defined'\n"},
        {"#define F(a, b) a b\nvs_1_1\nF(1)\n",
         "memory(3): error: macro 'F' takes 2 arguments, found 1\n"},
        {"#define F(a) a\nvs_1_1\nF(r0, \n",
         "memory(3): error: unterminated argument list of macro 'F'\n"},
        {"vs_1_1\n#include \"missing.inc\"\n",
         "memory(2): error: cannot open include file 'missing.inc'\n"},
        {"vs_1_1\n#include missing.inc\n",
         "memory(2): error: #include expects \"file\" or <file>\n"},
    };
    for (const auto& c : cases) {
        const Assembly assembly = Assemble(c.Source);
        EXPECT_EQ(assembly.Result, D3DXERR_INVALIDDATA) << c.Source;
        // The whole text is compared, so a directive error must not bring further messages from
        // the assembler with it.
        EXPECT_EQ(assembly.Errors, c.Error) << c.Source;
    }
}

TEST(ShaderPreprocessor, RunawayMacrosStop) {
    // Each macro doubles the one before: the expansion of the last would be 2^24 words long.
    std::string source = "#define M0 x\n";
    // M1 is "M0 M0", M2 holds four x, and M24 would hold 2^24, or 16,777,216. The source itself
    // stays tiny, so only a limit on the expansion can stop it.
    for (int i = 1; i <= 24; ++i) {
        source += "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + " M" +
                  std::to_string(i - 1) + "\n";
    }
    source += "vs_1_1\nM24\n";
    const Assembly assembly = Assemble(source);
    EXPECT_EQ(assembly.Result, D3DXERR_INVALIDDATA);
    EXPECT_EQ(assembly.Errors, "memory(27): error: macro expansion too long\n");

    // Lines just below the longest expansion stop once the whole source is too long.
    std::string wide = "#define W0 " + std::string(1000, 'x') + "\n#define W1";
    // Sixty uses of a word of 1000 letters make every W1 line expand to a little over 60,000
    // characters.
    for (int i = 0; i < 60; ++i) {
        wide += " W0";
    }
    wide += "\nvs_1_1\n";
    // The division rounds down, so the extra line takes the total past the limit. With a limit of
    // 150,000, for example, it gives 2 + 1 = 3 lines, or at least 180,000 characters.
    const std::size_t lines = d3dx9::kLongestPreprocessedSource / 60000 + 1;
    for (std::size_t i = 0; i < lines; ++i) {
        wide += "W1\n";
    }
    const Assembly huge = Assemble(wide);
    EXPECT_EQ(huge.Errors,
              "memory(" + std::to_string(3 + lines) + "): error: preprocessed source too long\n");
}

TEST(ShaderPreprocessor, IncludesComeFromTheCallersHandler) {
    MemoryIncludes includes;
    // One include is quoted and the other in angle brackets, which lets the test check the type
    // passed for each as well as an include inside an include.
    includes.Files["defs.inc"] = "#define SOURCE c2\n#include <deeper.inc>\n";
    includes.Files["deeper.inc"] = "#define TARGET r1\n";
    includes.Files["bad.inc"] = "\nmov r0, q7\n";
    // The source needs a name of its own, because its address is compared with the recorded parent
    // pointer below.
    const std::string source = "vs_1_1\n#include \"defs.inc\"\nmov TARGET, SOURCE\n";
    const Assembly assembly = Assemble(source, 0, nullptr, &includes);
    ASSERT_EQ(assembly.Result, D3D_OK) << assembly.Errors;
    EXPECT_EQ(assembly.Tokens, MovProgram(kR1, kSrcC2));

    // An assertion rather than an expectation, since the lines below index both entries.
    ASSERT_EQ(includes.Opens.size(), 2u);
    EXPECT_EQ(includes.Opens[0].Type, D3DXINC_LOCAL);
    EXPECT_EQ(includes.Opens[0].Name, "defs.inc");
    EXPECT_EQ(includes.Opens[0].Parent, static_cast<LPCVOID>(source.data()))
        << "the top-level file's parent data is the caller's source";
    EXPECT_EQ(includes.Opens[1].Type, D3DXINC_SYSTEM);
    EXPECT_EQ(includes.Opens[1].Name, "deeper.inc");
    // For a nested include the parent is the very pointer that Open returned for the including
    // file, which lets a handler tell which file is asking.
    EXPECT_EQ(includes.Opens[1].Parent, includes.Opens[0].Data);
    // Files are closed innermost first: deeper.inc ends while defs.inc is still being read.
    EXPECT_EQ(includes.Closes,
              (std::vector<LPCVOID>{includes.Opens[1].Data, includes.Opens[0].Data}));

    // Errors in an included file name it; a file the handler refuses cannot be opened.
    EXPECT_EQ(Assemble("vs_1_1\n#include \"bad.inc\"\n", 0, nullptr, &includes).Errors,
              "bad.inc(2): error: unknown register 'q7'\n");
    EXPECT_EQ(Assemble("vs_1_1\n#include \"none.inc\"\n", 0, nullptr, &includes).Errors,
              "memory(2): error: cannot open include file 'none.inc'\n");

    // A file that includes itself stops at the deepest nesting.
    includes.Files["loop.inc"] = "#include \"loop.inc\"\n";
    const Assembly loop = Assemble("vs_1_1\n#include \"loop.inc\"\n", 0, nullptr, &includes);
    EXPECT_EQ(loop.Result, D3DXERR_INVALIDDATA);
    EXPECT_EQ(loop.Errors, "loop.inc(1): error: #include nested too deeply\n");
    // The counts cover every run with this handler so far, so files are also given back after a
    // bad instruction and after the nesting limit.
    EXPECT_EQ(includes.Closes.size(), includes.Opens.size()) << "every opened file is closed";

    // A file that includes itself twice would be read 2^31 times: the count of files stops it.
    includes.Files["twice.inc"] = "#include \"twice.inc\"\n#include \"twice.inc\"\n";
    // The records are emptied so that the count compared with kMostIncludes is that of this run
    // alone.
    includes.Opens.clear();
    includes.Closes.clear();
    const Assembly twice = Assemble("vs_1_1\n#include \"twice.inc\"\n", 0, nullptr, &includes);
    EXPECT_EQ(twice.Result, D3DXERR_INVALIDDATA);
    const std::string last = "error: too many #include files\n";
    // Without this check a shorter text would make the subtraction below wrap around, and substr
    // would throw.
    ASSERT_GE(twice.Errors.size(), last.size());
    // Only the end is compared, which leaves room for the file name, the line and earlier messages
    // in front of it.
    EXPECT_EQ(twice.Errors.substr(twice.Errors.size() - last.size()), last);
    // The handler is asked exactly kMostIncludes times; the include after that is refused without
    // a call to Open.
    EXPECT_EQ(includes.Opens.size(), d3dx9::kMostIncludes);
    EXPECT_EQ(includes.Closes.size(), includes.Opens.size());
}

TEST(ShaderPreprocessor, FilesIncludeFilesBesideThem) {
    d3dx9test::ScratchFolder folder;
    // "more.inc" is named without its folder, so it is found only if the search starts beside
    // body.inc and not beside main.vsh. TARGET must then still be defined when reading returns to
    // body.inc.
    folder.Write("parts/body.inc", "#include \"more.inc\"\nmov TARGET, c1\n");
    folder.Write("parts/more.inc", "#define TARGET r1\n");
    const std::string main = folder.Write("main.vsh", "vs_1_1\n#include \"parts/body.inc\"\n");
    Ref<ID3DXBuffer> code;
    Ref<ID3DXBuffer> errors;
    // The null third argument means no include handler, so the includes are read from disk.
    ASSERT_EQ(
        D3DXAssembleShaderFromFileA(main.c_str(), nullptr, nullptr, 0, code.Out(), errors.Out()),
        D3D_OK)
        << d3dx9test::TextOf(errors.Get());
    EXPECT_EQ(d3dx9test::TokensOf(code.Get()), MovProgram(kR1, kSrcC1));

    // Errors name the file; a missing file cannot be opened.
    const std::string bad = folder.Write("bad.psh", "ps_2_0\nmov oC0, r99\n");
    EXPECT_EQ(
        D3DXAssembleShaderFromFile(bad.c_str(), nullptr, nullptr, 0, code.Out(), errors.Out()),
        D3DXERR_INVALIDDATA);
    // The path stands in the message as the caller gave it, in the place where sources from memory
    // have "memory".
    EXPECT_EQ(d3dx9test::TextOf(errors.Get()),
              bad + "(2): error: register 'r99' is out of range in ps_2_0 (r0 to r11)\n");
    const std::string missing = folder.PathOf("missing.vsh");
    EXPECT_EQ(
        D3DXAssembleShaderFromFileA(missing.c_str(), nullptr, nullptr, 0, code.Out(), errors.Out()),
        D3DXERR_INVALIDDATA);
    // The first call left a shader in code, so this checks that no old result remains after a
    // failure.
    EXPECT_FALSE(code);
    EXPECT_EQ(d3dx9test::TextOf(errors.Get()), missing + "(1): error: cannot open the file\n");
    // A null path is a wrong call and not a missing file, hence the different result. The error
    // buffer may be null as well.
    EXPECT_EQ(D3DXAssembleShaderFromFileA(nullptr, nullptr, nullptr, 0, code.Out(), nullptr),
              D3DERR_INVALIDCALL);

    // With a handler of their own, files include through it.
    MemoryIncludes includes;
    // The key is the name as written in main.vsh. The handler does not hold main.vsh itself, so
    // that file still comes from disk. Its body.inc writes r0 from c2 where the one on disk writes
    // r1 from c1, so the tokens tell which was used.
    includes.Files["parts/body.inc"] = "mov r0, c2\n";
    ASSERT_EQ(
        D3DXAssembleShaderFromFileA(main.c_str(), nullptr, &includes, 0, code.Out(), errors.Out()),
        D3D_OK);
    EXPECT_EQ(d3dx9test::TokensOf(code.Get()), MovProgram(kR0, kSrcC2));
}

TEST(ShaderExpressions, EvaluateAsC) {
    // Precedence and rounding are C's: 6 & 3 | 8 ^ 1 is 2 | 9 = 11, and -10 % 3 is -1 because
    // division rounds toward zero. A name left in the expression counts as 0, so NAME + 1 is 1.
    const struct {
        const char* Text;
        std::int64_t Value;
    } cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"10 / 3", 3},
        {"-10 % 3", -1},
        {"0x1F", 31},
        {"010", 8},
        {"7u", 7},
        {"1 << 4 >> 2", 4},
        {"3 < 4 && 4 <= 4", 1},
        {"3 > 4 || 2 >= 3", 0},
        {"5 == 5", 1},
        {"5 != 5", 0},
        {"!0 + ~0", 0},
        {"6 & 3 | 8 ^ 1", 11},
        {"0 ? 1 : 2", 2},
        {"NAME + 1", 1},
        {"-(-3)", 3},
        {"+4", 4},
        {"1 ? 2 ? 3 : 4 : 5", 3},
    };
    for (const auto& c : cases) {
        // No case expects -99, so a call that succeeds without setting the value is caught.
        std::int64_t value = -99;
        std::string error;
        EXPECT_TRUE(d3dx9::EvaluateExpression(c.Text, value, error)) << c.Text << ": " << error;
        EXPECT_EQ(value, c.Value) << c.Text;
    }
    // The table below keeps a pointer into this string, so it must live as long as the table. The
    // depth limit has to answer before the missing operand does.
    const std::string deep(500, '(');
    const struct {
        const char* Text;
        const char* Error;
    } bad[] = {
        {"", "missing operand in #if expression"},
        {"1 +", "missing operand in #if expression"},
        {"1 % 0", "division by zero in #if expression"},
        {"1 << 64", "shift count out of range in #if expression"},
        {"1 2", "unexpected '2' in #if expression"},
        {"1 ? 2", "missing ':' in #if expression"},
        {"09", "invalid digit in #if expression"},
        {"12abc", "invalid digit in #if expression"},
        {"$", "unexpected '$' in #if expression"},
        {deep.c_str(), "#if expression nested too deeply"},
    };
    for (const auto& c : bad) {
        std::int64_t value = 0;
        std::string error;
        EXPECT_FALSE(d3dx9::EvaluateExpression(c.Text, value, error)) << c.Text;
        EXPECT_EQ(error, c.Error) << c.Text;
    }
    // Overflow wraps instead of being undefined.
    std::int64_t value = 0;
    std::string error;
    // The largest 64-bit value plus 1 becomes the smallest, as in two's complement.
    EXPECT_TRUE(d3dx9::EvaluateExpression("0x7FFFFFFFFFFFFFFF + 1", value, error));
    EXPECT_EQ(value, INT64_MIN);
    // The smallest value divided by -1 would be 2^63, which does not fit. In C++ that division is
    // undefined and on x86 it traps, so the evaluator has to treat it apart.
    EXPECT_TRUE(d3dx9::EvaluateExpression("(0x7FFFFFFFFFFFFFFF + 1) / -1", value, error));
    EXPECT_EQ(value, INT64_MIN);
}
