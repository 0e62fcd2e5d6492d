// What the assembler refuses, with the texts it says so in, and the source forms it takes:
// comments, blank lines, letter case and the skip-validation flag.

#include <ostream>
#include <string>

#include "platform/d3dx9/tests/D3DX9ShaderTestSupport.h"

using d3dx9test::Assemble;
using d3dx9test::Assembly;
using d3dx9test::Ref;

namespace {

// One refused source and what must be said about it. The members point at string literals, so a
// case can be copied freely into the test parameters.
struct BadSource {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* Name;
    const char* Source;
    const char* Error; // the whole error text
};

// The number in brackets is the line of the bad statement counted from 1, mostly 2 because the
// version takes the first line. As whole texts are compared, a source must draw exactly one
// message, and the rows therefore also fix which check speaks first. 'texld r0, t0, s0' in vs_2_0
// is refused for the instruction, with no word about t0, and 'mov r0, , r1' for the empty operand,
// not for a count of 3. A new row becomes a new test by itself.
const BadSource kBadSources[] = {
    // Unknown names.
    {"UnknownInstruction", "vs_1_1\nfoo r0, r1\n", "memory(2): error: unknown instruction 'foo'\n"},
    {"UnknownRegister", "vs_1_1\nmov q0, r1\n", "memory(2): error: unknown register 'q0'\n"},
    {"UnknownOutputRegister", "vs_1_1\nmov r0, oPos2\n",
     "memory(2): error: unknown register 'oPos2'\n"},
    {"UnknownInstructionModifier", "vs_1_1\nmul_foo r0, r1, r2\n",
     "memory(2): error: unknown instruction modifier '_foo' on 'mul'\n"},
    {"UnknownSourceModifier", "ps_1_1\nmov r0, t0_xyz\n",
     "memory(2): error: unknown source modifier '_xyz' in 't0_xyz'\n"},
    {"UnknownDeclaration", "vs_1_1\ndcl_weight v0\n",
     "memory(2): error: unknown declaration 'dcl_weight'\n"},
    // Registers out of range or not in the model.
    {"TempRegisterOutOfRangeInVs11", "vs_1_1\nmov r12, r0\n",
     "memory(2): error: register 'r12' is out of range in vs_1_1 (r0 to r11)\n"},
    {"ConstantOutOfRangeInPs20", "ps_2_0\nmov oC0, c32\n",
     "memory(2): error: register 'c32' is out of range in ps_2_0 (c0 to c31)\n"},
    {"TempRegisterOutOfRangeInPs14", "ps_1_4\nmov r6, r0\n",
     "memory(2): error: register 'r6' is out of range in ps_1_4 (r0 to r5)\n"},
    {"OutputRegisterOutOfRangeInVs30", "vs_3_0\nmov o12, r0\n",
     "memory(2): error: register 'o12' is out of range in vs_3_0 (o0 to o11)\n"},
    {"ConstantOutOfRangeInVs11", "vs_1_1\nmov r0, c8192\n",
     "memory(2): error: register 'c8192' is out of range in vs_1_1 (c0 to c8191)\n"},
    {"ColorOutputNotInPs11", "ps_1_1\nmov oC0, r0\n",
     "memory(2): error: register 'oC0' is not available in ps_1_1\n"},
    {"PositionOutputNotInVs30", "vs_3_0\nmov oPos, r0\n",
     "memory(2): error: register 'oPos' is not available in vs_3_0\n"},
    {"BooleanConstantNotInVs11", "vs_1_1\nmov r0, b0\n",
     "memory(2): error: register 'b0' is not available in vs_1_1\n"},
    {"RegisterWithoutNumber", "vs_1_1\nmov r, r1\n",
     "memory(2): error: register 'r' needs a number\n"},
    {"InputWritten", "vs_1_1\nmov v0, r0\n", "memory(2): error: register 'v0' cannot be written\n"},
    {"OutputRead", "ps_2_0\nmov r0, oC0\n", "memory(2): error: register 'oC0' cannot be read\n"},
    // Operand counts.
    {"MadWithThreeOperands", "vs_1_1\nmad r0, r1, r2\n",
     "memory(2): error: 'mad' takes 4 operands, found 3\n"},
    {"MovWithOneOperand", "vs_1_1\nmov r0\n",
     "memory(2): error: 'mov' takes 2 operands, found 1\n"},
    {"NopWithAnOperand", "vs_1_1\nnop r0\n", "memory(2): error: 'nop' takes 0 operands, found 1\n"},
    {"SincosWithTwoOperandsInVs20", "vs_2_0\nsincos r0, r1\n",
     "memory(2): error: 'sincos' takes 4 operands, found 2\n"},
    {"SincosWithFourOperandsInPs30", "ps_3_0\nsincos r0.xy, r1.x, c0, c1\n",
     "memory(2): error: 'sincos' takes 2 operands, found 4\n"},
    {"DefWithFourOperands", "vs_1_1\ndef c0, 1, 2, 3\n",
     "memory(2): error: 'def' takes 5 operands, found 4\n"},
    {"MissingOperand", "vs_1_1\nmov r0, , r1\n",
     "memory(2): error: missing operand in 'mov r0, , r1'\n"},
    // Instructions and modifiers not in the model.
    {"TexldInVs20", "vs_2_0\ntexld r0, t0, s0\n",
     "memory(2): error: instruction 'texld' is not allowed in vs_2_0\n"},
    {"LitInPs20", "ps_2_0\nlit r0, r1\n",
     "memory(2): error: instruction 'lit' is not allowed in ps_2_0\n"},
    {"TexInPs14", "ps_1_4\ntex t0\n",
     "memory(2): error: instruction 'tex' is not allowed in ps_1_4\n"},
    {"MovaInVs11", "vs_1_1\nmova a0.x, r0\n",
     "memory(2): error: instruction 'mova' is not allowed in vs_1_1\n"},
    {"IfInPs20", "ps_2_0\nif b0\n",
     "memory(2): error: instruction 'if' is not allowed in ps_2_0\n"},
    {"DclInPs11", "ps_1_1\ndcl t0\n",
     "memory(2): error: instruction 'dcl' is not allowed in ps_1_1\n"},
    {"ScaleModifierInVs20", "vs_2_0\nmul_x2 r0, r1, r2\n",
     "memory(2): error: modifier '_x2' is not allowed here in vs_2_0\n"},
    {"SaturateModifierInVs20", "vs_2_0\nmul_sat r0, r1, r2\n",
     "memory(2): error: modifier '_sat' is not allowed here in vs_2_0\n"},
    {"AbsSourceModifierInVs11", "vs_1_1\nmov r0, r1_abs\n",
     "memory(2): error: source modifier in 'r1_abs' is not allowed in vs_1_1\n"},
    {"Bx2SourceModifierInPs20", "ps_2_0\nmov r0, r1_bx2\n",
     "memory(2): error: source modifier in 'r1_bx2' is not allowed in ps_2_0\n"},
    {"CoIssueInPs20", "ps_2_0\n+mov r0, r1\n",
     "memory(2): error: co-issue ('+') is not allowed in ps_2_0\n"},
    {"PredicationInVs20", "vs_2_0\n(p0) mov r0, r1\n",
     "memory(2): error: predication is not allowed in vs_2_0\n"},
    {"SetpWithoutComparison", "vs_2_x\nsetp p0, r0, r1\n",
     "memory(2): error: 'setp' needs a comparison (_gt, _eq, _ge, _lt, _ne or _le)\n"},
    {"IfComparisonInVs20", "vs_2_0\nif_gt r0.x, r1.x\n",
     "memory(2): error: instruction 'if_gt' is not allowed in vs_2_0\n"},
    // Masks, swizzles, relative addressing.
    {"WriteMaskOutOfOrder", "vs_1_1\nmov r0.yx, r1\n",
     "memory(2): error: invalid write mask '.yx'\n"},
    {"SwizzleWithBadLetter", "vs_1_1\nmov r0, r1.xq\n",
     "memory(2): error: invalid swizzle '.xq'\n"},
    {"SwizzleTooLong", "vs_1_1\nmov r0, r1.xyzwx\n",
     "memory(2): error: invalid swizzle '.xyzwx'\n"},
    {"SourceModifierOnDestination", "vs_1_1\nmov -r0, r1\n",
     "memory(2): error: source modifiers are not allowed on the destination '-r0'\n"},
    {"RelativeAddressNotA0xInVs11", "vs_1_1\nmov r0, c[a0.y]\n",
     "memory(2): error: relative addressing in vs_1_1 takes only a0.x\n"},
    {"RelativeConstantInPs20", "ps_2_0\nmov r0, c[a0.x]\n",
     "memory(2): error: relative addressing is not allowed on 'c[a0.x]' in ps_2_0\n"},
    {"RelativeTempRegisterInVs20", "vs_2_0\nmov r0, r1[a0.x]\n",
     "memory(2): error: relative addressing is not allowed on 'r1[a0.x]' in vs_2_0\n"},
    {"UnclosedRelativeAddress", "vs_1_1\nmov r0, c[a0.x\n",
     "memory(2): error: invalid relative address in 'c[a0.x'\n"},
    {"TwoAddressRegisters", "vs_1_1\nmov r0, c[a0.x + a0.x]\n",
     "memory(2): error: invalid relative address in 'c[a0.x + a0.x]'\n"},
    {"NegativeRegisterNumber", "vs_1_1\nmov r0, c[2 - 5]\n",
     "memory(2): error: invalid register number in 'c[2 - 5]'\n"},
    // Declarations and definitions.
    {"DclWithoutUsageInVs11", "vs_1_1\ndcl v0\n",
     "memory(2): error: invalid declaration 'dcl v0' in vs_1_1\n"},
    {"SamplerTypeOnTextureRegister", "ps_2_0\ndcl_2d t0\n",
     "memory(2): error: invalid declaration 'dcl_2d t0' in ps_2_0\n"},
    {"UsageOnTextureRegisterInPs20", "ps_2_0\ndcl_texcoord0 t0\n",
     "memory(2): error: invalid declaration 'dcl_texcoord0 t0' in ps_2_0\n"},
    {"SamplerWithoutType", "ps_2_0\ndcl s0\n",
     "memory(2): error: invalid declaration 'dcl s0' in ps_2_0\n"},
    {"OutputDeclarationInVs11", "vs_1_1\ndcl_position o0\n",
     "memory(2): error: register 'o0' is not available in vs_1_1\n"},
    {"UsageIndexOutOfRange", "vs_3_0\ndcl_texcoord16 v0\n",
     "memory(2): error: usage index 16 is out of range in 'dcl_texcoord16'\n"},
    {"DefWithBadNumber", "vs_1_1\ndef c0, 1, 2, x, 4\n", "memory(2): error: invalid number 'x'\n"},
    {"DefOnTempRegister", "vs_1_1\ndef r0, 1, 2, 3, 4\n",
     "memory(2): error: 'def' needs a c register, found 'r0'\n"},
    {"DefiWithFraction", "vs_2_0\ndefi i0, 1, 2.5, 3, 4\n",
     "memory(2): error: invalid integer '2.5'\n"},
    {"DefbWithBadBoolean", "vs_2_0\ndefb b0, maybe\n",
     "memory(2): error: invalid boolean 'maybe' (true or false)\n"},
    // The version statement.
    {"InstructionBeforeVersion", "mov r0, r1\n",
     "memory(1): error: the shader version must come first, found 'mov r0, r1'\n"},
    {"UnknownVersion", "vs_4_0\n", "memory(1): error: unknown shader version 'vs_4_0'\n"},
    {"EmptySource", "", "memory(1): error: missing shader version\n"},
    {"OnlyAComment", "// only a comment\n\n", "memory(1): error: missing shader version\n"},
    {"VersionTwice", "vs_1_1\nvs_1_1\n", "memory(2): error: the shader version is given twice\n"},
};

// Cases print as their names, so that test names stay the same from run to run.
void PrintTo(const BadSource& source, std::ostream* out) {
    *out << source.Name;
}

// Adds nothing to the base class; it gives the parameterised test a suite name and the current
// case through GetParam.
class BadSources : public testing::TestWithParam<BadSource> {};

} // namespace

// Runs once for each row of the table. The result code and the text are checked separately, so a
// right message with a wrong code still fails, and so does an extra message.
TEST_P(BadSources, AreRefusedWithTheirErrorText) {
    const Assembly assembly = Assemble(GetParam().Source);
    EXPECT_EQ(assembly.Result, D3DXERR_INVALIDDATA);
    EXPECT_EQ(assembly.Errors, GetParam().Error);
}

// Without the name function the cases would be numbered, and a row put in the middle would rename
// those after it. With it a case reads
// Assembler/BadSources.AreRefusedWithTheirErrorText/UnknownInstruction.
INSTANTIATE_TEST_SUITE_P(Assembler, BadSources, testing::ValuesIn(kBadSources),
                         [](const testing::TestParamInfo<BadSource>& param) {
                             return std::string(param.param.Name);
                         });

// Calls D3DXAssembleShader directly, not through Assemble, because the buffers themselves are
// under test: their presence, their size and the closing NUL.
TEST(AssemblerErrors, EveryBadLineIsReportedAndTheTextEndsInANul) {
    const char source[] = "vs_1_1\n"
                          "foo r0\n"
                          "mov r0, r1\n"
                          "mov r99, r1\n";
    Ref<ID3DXBuffer> code;
    Ref<ID3DXBuffer> errors;
    // The length is passed without the literal's own NUL. An ASSERT is used because the checks
    // below make sense only after this failure.
    ASSERT_EQ(D3DXAssembleShader(source, sizeof(source) - 1, nullptr, nullptr, 0, code.Out(),
                                 errors.Out()),
              D3DXERR_INVALIDDATA);
    EXPECT_FALSE(code);
    // Must stop the test when it fails, since the lines below go through the pointer.
    ASSERT_TRUE(errors);
    const std::string expected =
        "memory(2): error: unknown instruction 'foo'\n"
        "memory(4): error: register 'r99' is out of range in vs_1_1 (r0 to r11)\n";
    // The size counts the closing NUL, hence one more than the text. Being an ASSERT, it also
    // keeps the read at index expected.size() below inside the buffer.
    ASSERT_EQ(errors->GetBufferSize(), expected.size() + 1);
    // Built from a pointer and a length, so a NUL inside the text would show up as a difference
    // instead of ending the comparison early.
    EXPECT_EQ(std::string(static_cast<const char*>(errors->GetBufferPointer()), expected.size()),
              expected);
    EXPECT_EQ(static_cast<const char*>(errors->GetBufferPointer())[expected.size()], '\0');

    // Without an error buffer the call still fails, and null arguments are refused.
    EXPECT_EQ(
        D3DXAssembleShader(source, sizeof(source) - 1, nullptr, nullptr, 0, code.Out(), nullptr),
        D3DXERR_INVALIDDATA);
    // The length is not zero, so the null source is the only thing to object to.
    EXPECT_EQ(D3DXAssembleShader(nullptr, 4, nullptr, nullptr, 0, code.Out(), errors.Out()),
              D3DERR_INVALIDCALL);
    // errors held the text of the first call; after the refused call it must be empty, not still
    // show the old messages.
    EXPECT_FALSE(errors);
    // The first 6 characters are 'vs_1_1', a version statement without an error, which leaves the
    // missing code pointer as the reason for the refusal.
    EXPECT_EQ(D3DXAssembleShader(source, 6, nullptr, nullptr, 0, nullptr, nullptr),
              D3DERR_INVALIDCALL);
}

// Assembles one shader in its plainest form and expects the very same tokens from every other
// spelling of it, so no expected token values need to be written down here.
TEST(AssemblerSource, CommentsBlankLinesAndLetterCaseChangeNothing) {
    const Assembly plain = Assemble("vs_1_1\ndcl_position v0\nmov oPos, v0\nmov oD0, c1.w\n");
    // An ASSERT, because a failed reference would leave nothing meaningful to compare the variants
    // with.
    ASSERT_EQ(plain.Result, D3D_OK) << plain.Errors;
    // The first variant mixes the three comment forms, with a statement following the end of a
    // block comment on the same line. The second has capitals and CR LF line ends. The third has
    // the dotted version, tabs, loose spaces and c1.a, which names the same component as c1.w.
    const char* variants[] = {
        "// leading comment\n"
        "\n"
        "vs_1_1 ; the version\n"
        "/* a block\n"
        "   comment */ dcl_position v0\n"
        "   \t\n"
        "mov oPos, v0 // trailing\n"
        "; a whole line\n"
        "mov oD0, c1.w\n",
        "VS_1_1\r\nDCL_POSITION V0\r\nMOV OPOS, V0\r\nMov od0, C1.W\r\n",
        "vs.1.1\n  dcl_position   v0\nmov\toPos ,v0\nmov oD0, c1.a\n",
    };
    for (const char* variant : variants) {
        const Assembly assembly = Assemble(variant);
        EXPECT_EQ(assembly.Result, D3D_OK) << assembly.Errors;
        // Prints the source on failure, as the loop alone would not tell which variant differs.
        EXPECT_EQ(assembly.Tokens, plain.Tokens) << variant;
    }

    // Errors after comments give the line the statement stands on.
    const Assembly late = Assemble("vs_1_1\n/* one\ntwo\n*/\n\n// five\nbad r0\n");
    EXPECT_EQ(late.Errors, "memory(7): error: unknown instruction 'bad'\n");
    const Assembly open = Assemble("vs_1_1\n/* never closed\nmov r0, r1\n");
    // The line given is the one where the comment opens, not the end of the source. The mov after
    // it belongs to the comment and draws no message.
    EXPECT_EQ(open.Errors, "memory(2): error: unterminated comment\n");
}

TEST(AssemblerSource, ANulEndsTheSource) {
    const char source[] = "vs_1_1\nmov r0, r1\n\0garbage that is never read";
    // The explicit length is needed: a view made from the bare pointer would itself end at the
    // NUL, and the assembler would not see the rest.
    const Assembly assembly = Assemble(std::string_view(source, sizeof(source) - 1));
    ASSERT_EQ(assembly.Result, D3D_OK) << assembly.Errors;
    // In order: the vs_1_1 version, the mov opcode, r0 as destination with the full write mask
    // (F), r1 as source with the unchanged swizzle (E4), and the end token.
    EXPECT_EQ(assembly.Tokens,
              (std::vector<DWORD>{0xFFFE0101, 0x00000001, 0x800F0000, 0x80E40001, 0x0000FFFF}));
}

// Assembles the same source with and without the flag. It breaks two rules of the model, r20 being
// past r11 and v0 being an input that cannot be written, and neither breaks the encoding.
TEST(AssemblerSource, SkippingValidationLeavesOnlyTheTokenFormatsLimits) {
    const Assembly checked = Assemble("vs_1_1\nmov r20, c0\nmov v0, r0\n");
    EXPECT_EQ(checked.Result, D3DXERR_INVALIDDATA);
    const Assembly skipped =
        Assemble("vs_1_1\nmov r20, c0\nmov v0, r0\n", D3DXSHADER_SKIPVALIDATION);
    // Stops here with the error text if the flag is not honoured, before the tokens are compared.
    ASSERT_EQ(skipped.Result, D3D_OK) << skipped.Errors;
    // The broken rules appear in the tokens as written: 0x14 in 0x800F0014 is register 20, and
    // 0x900F0000 is v0 as a destination.
    EXPECT_EQ(skipped.Tokens, (std::vector<DWORD>{0xFFFE0101, 0x00000001, 0x800F0014, 0xA0E40000,
                                                  0x00000001, 0x900F0000, 0x80E40000, 0x0000FFFF}));

    // What cannot be encoded or does not exist stays an error.
    const struct {
        // The limit for r moves from r11 to r2047, the largest number the 11-bit register field
        // holds. The one for c stays at c8191, because constants are spread over four register
        // types of 2048 each. Unknown names, wrong operand counts and instructions of the other
        // shader kind are refused as before.
        const char* Source;
        const char* Error;
    } stillBad[] = {
        {"vs_1_1\nmov r2048, c0\n",
         "memory(2): error: register 'r2048' is out of range in vs_1_1 (r0 to r2047)\n"},
        {"vs_1_1\nmov r0, c8192\n",
         "memory(2): error: register 'c8192' is out of range in vs_1_1 (c0 to c8191)\n"},
        {"vs_1_1\nfoo r0\n", "memory(2): error: unknown instruction 'foo'\n"},
        {"vs_1_1\nmov r0\n", "memory(2): error: 'mov' takes 2 operands, found 1\n"},
        {"vs_1_1\ntexkill r0\n",
         "memory(2): error: instruction 'texkill' is not allowed in vs_1_1\n"},
    };
    for (const auto& bad : stillBad) {
        const Assembly assembly = Assemble(bad.Source, D3DXSHADER_SKIPVALIDATION);
        // The text is the telling part: it names the widened range for r2048, which shows that the
        // flag was in force when the source was refused.
        EXPECT_EQ(assembly.Errors, bad.Error);
    }
}
