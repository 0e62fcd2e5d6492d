// The reads of a token stream: its version, its inputs, and the walk over its instructions
// that every read rests on.

#include "platform/d3dx9/detail/D3DX9ShaderCode.h"
#include "platform/d3dx9/tests/D3DX9ShaderTestSupport.h"

using d3dx9test::Assemble;
using d3dx9test::Assembly;

namespace {

// Calls the function twice, as a caller would: without an array to learn the count, then with one
// to fill. Both calls must report the same number.
std::vector<D3DXSEMANTIC> InputsOf(const std::vector<DWORD>& code) {
    UINT count = 0;
    EXPECT_EQ(D3DXGetShaderInputSemantics(code.data(), nullptr, &count), D3D_OK);
    // No usage has the value 99, so entries that were not written can be told from real ones.
    std::vector<D3DXSEMANTIC> inputs(MAXD3DDECLLENGTH, D3DXSEMANTIC{99, 99});
    UINT written = 0;
    EXPECT_EQ(D3DXGetShaderInputSemantics(code.data(), inputs.data(), &written), D3D_OK);
    EXPECT_EQ(written, count);
    // Reads the first entry after the result, so a shader given to this helper must have fewer
    // than MAXD3DDECLLENGTH inputs.
    EXPECT_EQ(inputs[written].Usage, 99u) << "nothing is written past the inputs";
    inputs.resize(written);
    return inputs;
}

// D3DXSEMANTIC is a plain struct without a comparison, so the inputs become pairs, which vectors
// can compare. The order is kept and is part of what is tested.
std::vector<std::pair<UINT, UINT>> Pairs(const std::vector<D3DXSEMANTIC>& inputs) {
    std::vector<std::pair<UINT, UINT>> pairs;
    for (const D3DXSEMANTIC& input : inputs) {
        pairs.emplace_back(input.Usage, input.UsageIndex);
    }
    return pairs;
}

} // namespace

TEST(ShaderQueries, VersionIsTheFirstToken) {
    const Assembly vs = Assemble("vs_2_0\nmov oPos, c0\n");
    const Assembly ps = Assemble("ps_1_4\nmov r0, c0\n");
    EXPECT_EQ(D3DXGetShaderVersion(vs.Tokens.data()), 0xFFFE0200u);
    // The high half tells the kind, FFFE for vertex and FFFF for pixel shaders; the low half is
    // major and minor, so ps_1_4 ends in 0104.
    EXPECT_EQ(D3DXGetShaderVersion(ps.Tokens.data()), 0xFFFF0104u);
    EXPECT_EQ(D3DXGetShaderVersion(nullptr), 0u);
    const DWORD notCode[] = {0x12345678, 0x0000FFFF};
    // Zero answers both a null pointer and a first token that is no version.
    EXPECT_EQ(D3DXGetShaderVersion(notCode), 0u);
}

TEST(ShaderQueries, InputSemanticsFollowTheShaderModel) {
    // Inputs are expected in the order of the stream, not by register: v4 comes before v1 in the
    // vs_3_0 case. In ps_2_0 the register gives the semantic, so t3 is TEXCOORD 3, while in ps_3_0
    // the dcl gives it, so dcl_texcoord1 v0 is TEXCOORD 1. vFace is not listed.
    const struct {
        const char* Source;
        std::vector<std::pair<UINT, UINT>> Inputs;
    } cases[] = {
        {"vs_1_1\ndcl_position v0\ndcl_normal v1\ndcl_texcoord3 v2\nmov oPos, v0\n",
         {{D3DDECLUSAGE_POSITION, 0}, {D3DDECLUSAGE_NORMAL, 0}, {D3DDECLUSAGE_TEXCOORD, 3}}},
        // Outputs and samplers are no inputs.
        {"vs_3_0\ndcl_blendindices v4\ndcl_position o0\ndcl_2d s0\ndcl_color1 v1\n"
         "mov o0, v4\n",
         {{D3DDECLUSAGE_BLENDINDICES, 0}, {D3DDECLUSAGE_COLOR, 1}}},
        {"ps_2_0\ndcl t0\ndcl t3.xy\ndcl v1\ndcl_2d s0\nmov oC0, t0\n",
         {{D3DDECLUSAGE_TEXCOORD, 0}, {D3DDECLUSAGE_TEXCOORD, 3}, {D3DDECLUSAGE_COLOR, 1}}},
        {"ps_3_0\ndcl_texcoord1 v0\ndcl vFace\ndcl_color0 v1\nmov oC0, v0\n",
         {{D3DDECLUSAGE_TEXCOORD, 1}, {D3DDECLUSAGE_COLOR, 0}}},
        // 1.x pixel shaders declare nothing: the registers they name count, each once.
        {"ps_1_1\ntex t0\ntex t2\nmul r0, t0, v0\nmad r0, t2, v1, r0\n",
         {{D3DDECLUSAGE_TEXCOORD, 0},
          {D3DDECLUSAGE_TEXCOORD, 2},
          {D3DDECLUSAGE_COLOR, 0},
          {D3DDECLUSAGE_COLOR, 1}}},
        {"vs_1_1\nmov oPos, c0\n", {}},
    };
    for (const auto& c : cases) {
        const Assembly assembly = Assemble(c.Source);
        ASSERT_EQ(assembly.Result, D3D_OK) << assembly.Errors;
        EXPECT_EQ(Pairs(InputsOf(assembly.Tokens)), c.Inputs) << c.Source;
    }
}

TEST(ShaderQueries, InputSemanticsRefuseWhatIsNoShader) {
    // A value that neither call would produce, to show that a refused call leaves the count alone.
    UINT count = 7;
    EXPECT_EQ(D3DXGetShaderInputSemantics(nullptr, nullptr, &count), D3DERR_INVALIDCALL);
    const DWORD notCode[] = {0x12345678, 0x0000FFFF};
    EXPECT_EQ(D3DXGetShaderInputSemantics(notCode, nullptr, &count), D3DXERR_INVALIDDATA);
    EXPECT_EQ(count, 7u);
}

TEST(ShaderQueries, TheWalkStaysInsideTheStream) {
    // Each stream is cut or broken so that a read past its tokens would follow.
    const struct {
        const char* What;
        // The lengths claim more than is there: 0x05000001 announces five parameters where two
        // tokens follow, the comment announces 16 DWORDs where two follow, and the def needs a
        // destination and four floats but has only one float before the end token.
        std::vector<DWORD> Tokens;
    } broken[] = {
        {"no end token", {0xFFFE0200, 0x02000001, 0x800F0000, 0x80E40001}},
        {"an instruction longer than the stream", {0xFFFE0200, 0x05000001, 0x800F0000, 0x0000FFFF}},
        {"a comment longer than the stream", {0xFFFE0300, 0x0010FFFE, 0x42415443, 0x0000FFFF}},
        {"a 1.x def cut short", {0xFFFE0101, 0x00000051, 0xA00F0000, 0x3F800000, 0x0000FFFF}},
        {"no version token", {0x00000001, 0x0000FFFF}},
        {"a version Direct3D 9 does not know", {0xFFFE0400, 0x0000FFFF}},
    };
    for (const auto& b : broken) {
        std::vector<d3dx9::ShaderInstruction> instructions;
        // MeasureShader reports failure as 0, which no valid stream can have, since a version and
        // an end token already make two.
        EXPECT_EQ(d3dx9::MeasureShader(b.Tokens.data(), b.Tokens.size()), 0u) << b.What;
        EXPECT_FALSE(d3dx9::ReadShaderInstructions(b.Tokens.data(), b.Tokens.size(), instructions))
            << b.What;
        std::vector<D3DXSEMANTIC> inputs;
        EXPECT_FALSE(d3dx9::ReadInputSemantics(b.Tokens.data(), b.Tokens.size(), inputs)) << b.What;
    }

    // A whole stream reads as its instructions and comments, 1.x lengths from the parameter
    // tokens, 2.0 lengths from the instruction token.
    const std::vector<DWORD> vs11 = {0xFFFE0101, 0x00000051, 0xA00F0000, 0x00000000,
                                     0x80000000, 0x3F800000, 0xBF800000, 0x00000014,
                                     0xC00F0000, 0x90E40000, 0xA0E40000, 0x0000FFFF};
    std::vector<d3dx9::ShaderInstruction> instructions;
    // The measured length includes the version and the end token, so it equals the whole vector of
    // 12 tokens.
    ASSERT_EQ(d3dx9::MeasureShader(vs11.data(), vs11.size()), vs11.size());
    ASSERT_TRUE(d3dx9::ReadShaderInstructions(vs11.data(), vs11.size(), instructions));
    ASSERT_EQ(instructions.size(), 2u);
    // One destination and four floats. The length of def has to be fixed: 0x00000000 lacks the
    // high bit that marks a parameter token, so counting by that bit would stop after the
    // destination.
    EXPECT_EQ(instructions[0].ParamCount, 5u) << "def's raw floats are no parameter tokens";
    // Here the high bit does decide: three tokens carry it, and the end token does not.
    EXPECT_EQ(instructions[1].ParamCount, 3u);
    const std::vector<DWORD> vs30 = {0xFFFE0300, 0x0002FFFE, 0x54534554, 0x00000000,
                                     0x02000001, 0x800F0000, 0x80E40001, 0x0000FFFF};
    ASSERT_TRUE(d3dx9::ReadShaderInstructions(vs30.data(), vs30.size(), instructions));
    // The vector still held the two entries of the stream before, so a size of 2 also shows that a
    // read replaces its contents.
    ASSERT_EQ(instructions.size(), 2u);
    // The first entry is the comment, whose length of 2 stands in the upper half of 0x0002FFFE and
    // counts the tag and one DWORD of data.
    EXPECT_EQ(instructions[0].ParamCount, 2u);
    const BYTE* data = nullptr;
    std::size_t bytes = 0;
    ASSERT_TRUE(d3dx9::FindShaderComment(vs30.data(), vs30.size(), 0x54534554, data, bytes));
    // The tag is not part of the data: two DWORDs less the tag leave 4 bytes.
    EXPECT_EQ(bytes, 4u);
    // The data begins after the version, the comment token and the tag. It points into the
    // caller's stream and is valid only as long as that is.
    EXPECT_EQ(data, reinterpret_cast<const BYTE*>(vs30.data() + 3));
    EXPECT_FALSE(d3dx9::FindShaderComment(vs30.data(), vs30.size(), 0x42415443, data, bytes));
}
