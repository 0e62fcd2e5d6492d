// High-level compilation: the constant table of what the code reads, in the registers
// Direct3D 9 gives it; the version token, the inputs and the declarations of the stream; the
// errors at the lines of the source; and the profiles' limits.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/d3d9/detail/CompiledShaderComment.h"
#include "platform/d3dx9/tests/D3DX9ShaderTestSupport.h"

using d3dx9test::Ref;

namespace {

// The outcome of one compile. Result starts as E_FAIL so that an object no compile has filled
// can't pass for a success.
struct Compiled {
    HRESULT Result = E_FAIL;
    Ref<ID3DXBuffer> Code;
    Ref<ID3DXBuffer> Errors;
    Ref<ID3DXConstantTable> Table;

    // Copies the code out of its buffer, and gives an empty vector when there is no code. Callers
    // that take the first or last token or hand on the data must therefore assert a successful
    // Result first.
    std::vector<DWORD> Tokens() const {
        return Code ? d3dx9test::TokensOf(Code.Get()) : std::vector<DWORD>();
    }
    std::string ErrorText() const { return d3dx9test::TextOf(Errors.Get()); }
};

// Runs D3DXCompileShader with no macros and no include handler. The length is passed along, so the
// source needs no terminating NUL.
Compiled Compile(std::string_view source, const char* entry, const char* profile, DWORD flags = 0) {
    Compiled compiled;
    compiled.Result = D3DXCompileShader(source.data(), static_cast<UINT>(source.size()), nullptr,
                                        nullptr, entry, profile, flags, compiled.Code.Out(),
                                        compiled.Errors.Out(), compiled.Table.Out());
    // Two rules are checked here for each test that compiles this way: code is present exactly
    // when the compile succeeds, and an error buffer exactly when it fails. A success that also
    // filled the error buffer would fail the second check. They are EXPECTs because gtest's ASSERT
    // macros return without a value, which a function returning Compiled can't do.
    EXPECT_EQ(SUCCEEDED(compiled.Result), static_cast<bool>(compiled.Code));
    EXPECT_EQ(SUCCEEDED(compiled.Result), !compiled.Errors);
    return compiled;
}

// One constant as the table should describe it.
struct Expected {
    // The name to look the constant up by. A uniform parameter of the entry function is listed
    // with a leading $, as in $mvp.
    const char* Name;
    D3DXREGISTER_SET Set;
    // The first register within Set. The sets are numbered apart, so a bool in b0, an int in i0
    // and a sampler in s0 may all have index 0.
    UINT Index;
    // Registers taken by the whole constant, all its elements included. A float4x3 array of two
    // takes 2 * 3 = 6 when packed by columns and 2 * 4 = 8 when packed by rows.
    UINT Count;
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    // Rows and Columns give the shape as declared, whatever the packing: Bones is 4 by 3 in both
    // of its cases, and only Class and Count differ.
    UINT Rows;
    UINT Columns;
    // The array length, 1 for a constant that is not an array.
    UINT Elements;
};

// One source compiled under one profile and set of flags, with the table it must give.
struct TableCase {
    const char* Name;
    const char* Source;
    const char* Profile;
    DWORD Flags;
    // Must list the whole table, because the test compares the number of entries as well as the
    // entries themselves.
    std::vector<Expected> Constants;
    // Names that a lookup must not find: declarations the code doesn't read, effect objects, or a
    // parameter's name without its $.
    std::vector<const char*> Absent;
};

// The fixture of the tests below, which names their suite. The device they use, m_device, comes
// from its base.
class ShaderCompiling : public d3dx9test::ShaderTest {};

// Laid out so that a fixed register stands in the way of the free ones. World fills c0 to c3 and
// Tint holds c4, so Bones starts at c5. Scale follows Bones: at c11 when Bones takes six
// registers, at c13 when it takes eight. NeverRead lies between them in the source and shifts
// nothing. Only Bones[1] is read, yet the array is expected with both elements.
const char kMatrixVertex[] = R"(
float4x4 World;
float4x3 Bones[2];
float4 Tint : register(c4);
float4 NeverRead;
float Scale = 2.5;
float4 main(float4 p : POSITION, out float4 color : COLOR0) : POSITION
{
    color = Tint * Scale + float4(mul(p, Bones[1]), 0);
    return mul(p, World);
}
)";

// The cases are built on the first call and live until the program ends, so the reference handed
// out stays valid.
const std::vector<TableCase>& TableCases() {
    // Some expectations are easy to misread. Base is fixed at s3, so Sky and Any get s0 and s1,
    // the lowest free ones. Any is declared as a plain sampler and becomes a 3D one through its
    // use in tex3D. Far is named only in a branch that never runs: it is missing from the table,
    // yet Near is expected at c1, not c0, with $mvp after it at c2 to c5.
    static const std::vector<TableCase> cases = {
        {"column-major matrices take a register per column, around register(c4)",
         kMatrixVertex,
         "vs_2_0",
         0,
         {{"World", D3DXRS_FLOAT4, 0, 4, D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 1},
          {"Bones", D3DXRS_FLOAT4, 5, 6, D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 3, 2},
          {"Tint", D3DXRS_FLOAT4, 4, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 1},
          {"Scale", D3DXRS_FLOAT4, 11, 1, D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 1}},
         {"NeverRead"}},
        {"row-major packing takes a register per row",
         kMatrixVertex,
         "vs_2_0",
         D3DXSHADER_PACKMATRIX_ROWMAJOR,
         {{"World", D3DXRS_FLOAT4, 0, 4, D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 4, 4, 1},
          {"Bones", D3DXRS_FLOAT4, 5, 8, D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 4, 3, 2},
          {"Tint", D3DXRS_FLOAT4, 4, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 1},
          {"Scale", D3DXRS_FLOAT4, 13, 1, D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 1}},
         {"NeverRead"}},
        {"a row_major modifier wins over the flag's packing",
         "row_major float4x4 A; float4x4 B;\n"
         "float4 main(float4 p : POSITION) : POSITION { return mul(mul(p, A), B); }\n",
         "vs_1_1",
         D3DXSHADER_PACKMATRIX_COLUMNMAJOR,
         {{"A", D3DXRS_FLOAT4, 0, 4, D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 4, 4, 1},
          {"B", D3DXRS_FLOAT4, 4, 4, D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 1}},
         {}},
        {"a bool in b0 and an int in i0, samplers by their registers and types",
         "bool Flag; int Count; sampler2D Base : register(s3); samplerCUBE Sky; sampler Any;\n"
         "float4 main(float2 uv : TEXCOORD0, float3 n : TEXCOORD1) : COLOR {\n"
         "    float4 c = tex2D(Base, uv) + texCUBE(Sky, n) + tex3D(Any, n);\n"
         "    for (int i = 0; i < Count; i++) { c *= 0.5; }\n"
         "    if (Flag) { c = 1 - c; }\n"
         "    return c;\n"
         "}\n",
         "ps_3_0",
         0,
         {{"Flag", D3DXRS_BOOL, 0, 1, D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 1},
          {"Count", D3DXRS_INT4, 0, 1, D3DXPC_SCALAR, D3DXPT_INT, 1, 1, 1},
          {"Base", D3DXRS_SAMPLER, 3, 1, D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 1, 1, 1},
          {"Sky", D3DXRS_SAMPLER, 0, 1, D3DXPC_OBJECT, D3DXPT_SAMPLERCUBE, 1, 1, 1},
          {"Any", D3DXRS_SAMPLER, 1, 1, D3DXPC_OBJECT, D3DXPT_SAMPLER3D, 1, 1, 1}},
         {}},
        {"uniform parameters are constants named $name; code that never runs reads nothing",
         "float4 Far; float4 Near;\n"
         "float4 main(float4 p : POSITION, uniform float4x4 mvp, uniform float4 unused) : "
         "POSITION {\n"
         "    if (false) { return Far; }\n"
         "    return mul(p, mvp) + Near;\n"
         "}\n",
         "vs_2_0",
         0,
         {{"Near", D3DXRS_FLOAT4, 1, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 1},
          {"$mvp", D3DXRS_FLOAT4, 2, 4, D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 1}},
         {"Far", "$unused", "mvp"}},
        {"effect syntax around the function is left to the effect",
         "texture Tex < string Name = \"a.dds\"; >;\n"
         "sampler S = sampler_state { Texture = <Tex>; MinFilter = LINEAR; };\n"
         "string Note = \"// not a comment\";\n"
         "float4 Color < string UIName = \"Colour\"; > = {1, 0, 0, 1};\n"
         "float4 main(float2 uv : TEXCOORD0) : COLOR { return tex2D(S, uv) * Color; }\n"
         "technique T < int Passes = 1; > { pass P { PixelShader = compile ps_2_0 main(); } }\n",
         "ps_2_0",
         0,
         {{"S", D3DXRS_SAMPLER, 0, 1, D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 1, 1, 1},
          {"Color", D3DXRS_FLOAT4, 0, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 1}},
         {"Tex", "Note"}},
    };
    return cases;
}

TEST_F(ShaderCompiling, TheConstantTableHoldsWhatTheCodeReadsInItsRegisters) {
    // A failed ASSERT in this loop ends the whole test, so the cases after it don't run; a failed
    // EXPECT lets them go on. The traces name the case and the constant in the failure message.
    for (const TableCase& c : TableCases()) {
        SCOPED_TRACE(c.Name);
        const Compiled compiled = Compile(c.Source, "main", c.Profile, c.Flags);
        ASSERT_EQ(compiled.Result, D3D_OK) << compiled.ErrorText();
        ASSERT_TRUE(compiled.Table);
        D3DXCONSTANTTABLE_DESC table{};
        ASSERT_EQ(compiled.Table->GetDesc(&table), D3D_OK);
        // The first token of a stream is its version token, and the table must carry the same
        // value. The index is in range only because the result was asserted above.
        EXPECT_EQ(table.Version, compiled.Tokens()[0]);
        // Comparing the counts catches a constant too many, which the lookups by name below would
        // miss.
        EXPECT_EQ(table.Constants, c.Constants.size());
        for (const Expected& e : c.Constants) {
            SCOPED_TRACE(e.Name);
            D3DXCONSTANT_DESC desc{};
            // On input this is the room in the array of descriptions, here the single desc; on
            // output it is the number written.
            UINT count = 1;
            // A D3DXHANDLE may be a plain name, so the string serves as the handle without a
            // lookup before it.
            ASSERT_EQ(compiled.Table->GetConstantDesc(e.Name, &desc, &count), D3D_OK);
            EXPECT_EQ(desc.RegisterSet, e.Set);
            EXPECT_EQ(desc.RegisterIndex, e.Index);
            EXPECT_EQ(desc.RegisterCount, e.Count);
            EXPECT_EQ(desc.Class, e.Class);
            EXPECT_EQ(desc.Type, e.Type);
            EXPECT_EQ(desc.Rows, e.Rows);
            EXPECT_EQ(desc.Columns, e.Columns);
            EXPECT_EQ(desc.Elements, e.Elements);
        }
        // A null parent searches the top level of the table.
        for (const char* absent : c.Absent) {
            EXPECT_EQ(compiled.Table->GetConstantByName(nullptr, absent), nullptr) << absent;
        }
        // The code's own table reads the same from the stream.
        Ref<ID3DXConstantTable> again;
        const std::vector<DWORD> tokens = compiled.Tokens();
        ASSERT_EQ(D3DXGetShaderConstantTable(tokens.data(), again.Out()), D3D_OK);
        // Only the sizes of the two tables are compared, not their bytes.
        EXPECT_EQ(again->GetBufferSize(), compiled.Table->GetBufferSize());
    }
}

// Follows the initial values the whole way: from the source into the table, from there to the
// device with SetDefaults, and back out of the device's pixel shader constants.
TEST_F(ShaderCompiling, InitializersBecomeTheTablesDefaults) {
    const Compiled compiled = Compile("float4 Tint = {0.5, 0.25, 1, 1}; float Gain = 3;\n"
                                      "int Steps = 4; bool On = true; float4 Plain;\n"
                                      "float4 main() : COLOR {\n"
                                      "    float4 c = Tint * Gain + Plain;\n"
                                      "    for (int i = 0; i < Steps; i++) c += 1;\n"
                                      "    return On ? c : 0;\n"
                                      "}\n",
                                      "main", "ps_3_0");
    ASSERT_EQ(compiled.Result, D3D_OK) << compiled.ErrorText();
    // The table comes from a ps_3_0 compile, so the defaults go to the pixel shader's registers.
    // This has to come before the reads below.
    ASSERT_EQ(compiled.Table->SetDefaults(m_device.Get()), D3D_OK);
    D3DXCONSTANT_DESC desc{};
    UINT count = 1;
    ASSERT_EQ(compiled.Table->GetConstantDesc("Plain", &desc, &count), D3D_OK);
    // A constant without an initializer has no default, which the table shows as a null pointer
    // rather than as zeros.
    EXPECT_EQ(desc.DefaultValue, nullptr);
    ASSERT_EQ(compiled.Table->GetConstantDesc("Tint", &desc, &count), D3D_OK);
    // Kept aside because the next GetConstantDesc overwrites desc. The float registers are looked
    // up, so the test doesn't depend on how Tint, Gain and Plain are ordered.
    const UINT tint = desc.RegisterIndex;
    ASSERT_EQ(compiled.Table->GetConstantDesc("Gain", &desc, &count), D3D_OK);
    const UINT gain = desc.RegisterIndex;
    float values[4] = {};
    ASSERT_EQ(m_device->GetPixelShaderConstantF(tint, values, 1), D3D_OK);
    // Exact comparison works here: 0.5, 0.25 and 1 have exact binary forms.
    EXPECT_EQ(std::vector<float>(values, values + 4), (std::vector<float>{0.5f, 0.25f, 1, 1}));
    ASSERT_EQ(m_device->GetPixelShaderConstantF(gain, values, 1), D3D_OK);
    // The device returns whole registers of four floats. Gain is a scalar, so only the first
    // component is checked.
    EXPECT_EQ(values[0], 3.0f);
    int ints[4] = {};
    // Steps is the only integer constant and On the only boolean one, so they are read straight
    // from i0 and b0.
    ASSERT_EQ(m_device->GetPixelShaderConstantI(0, ints, 1), D3D_OK);
    EXPECT_EQ(ints[0], 4);
    BOOL on = FALSE;
    ASSERT_EQ(m_device->GetPixelShaderConstantB(0, &on, 1), D3D_OK);
    EXPECT_EQ(on, TRUE);
}

// One source and profile, with the version token and the inputs that the compiled stream must
// show.
struct StreamCase {
    const char* Name;
    const char* Source;
    const char* Profile;
    // The high word is 0xFFFE for a vertex shader and 0xFFFF for a pixel shader; the low word
    // holds the major and then the minor version. vs_2_a is thus 0xFFFE0201, version 2 with minor
    // 1.
    DWORD Version;
    // In the order the stream declares them, since the test compares by position.
    std::vector<D3DXSEMANTIC> Inputs;
};

TEST_F(ShaderCompiling, TheStreamHasTheProfilesVersionAndDeclaresTheInputs) {
    // The inputs come from two places, the members of a struct and a plain parameter. The outputs
    // use COLOR0 and TEXCOORD3, which no input has, so an output listed as an input would show.
    const char* kVertex = "float4x4 M;\n"
                          "struct In { float4 p : POSITION; float3 n : NORMAL; };\n"
                          "struct Out { float4 p : POSITION; float4 c : COLOR0; float2 t : "
                          "TEXCOORD3; };\n"
                          "Out main(In i, float2 uv : TEXCOORD1) {\n"
                          "    Out o; o.p = mul(i.p, M); o.c = float4(i.n, 1); o.t = uv;\n"
                          "    return o;\n"
                          "}\n";
    const char* kPixel = "float4 main(float4 c : COLOR0, float2 t : TEXCOORD3) : COLOR {\n"
                         "    return c * t.x;\n"
                         "}\n";
    // The members of In come first and uv after them, as in the parameter list of main.
    const std::vector<D3DXSEMANTIC> vertexInputs = {
        {D3DDECLUSAGE_POSITION, 0}, {D3DDECLUSAGE_NORMAL, 0}, {D3DDECLUSAGE_TEXCOORD, 1}};
    const std::vector<D3DXSEMANTIC> pixelInputs = {{D3DDECLUSAGE_COLOR, 0},
                                                   {D3DDECLUSAGE_TEXCOORD, 3}};
    // Both sources run through several profiles unchanged. In ps_1_4 the expected list is empty
    // although the function has two inputs, because pixel shaders before 2.0 have no input
    // declarations.
    const StreamCase cases[] = {
        {"vs_1_1", kVertex, "vs_1_1", 0xFFFE0101, vertexInputs},
        {"vs_2_0", kVertex, "vs_2_0", 0xFFFE0200, vertexInputs},
        {"vs_2_a", kVertex, "vs_2_a", 0xFFFE0201, vertexInputs},
        {"vs_3_0", kVertex, "vs_3_0", 0xFFFE0300, vertexInputs},
        {"ps_1_4 declares nothing", kPixel, "ps_1_4", 0xFFFF0104, {}},
        {"ps_2_0", kPixel, "ps_2_0", 0xFFFF0200, pixelInputs},
        {"ps_2_b", kPixel, "ps_2_b", 0xFFFF0201, pixelInputs},
        {"ps_3_0", kPixel, "ps_3_0", 0xFFFF0300, pixelInputs},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const Compiled compiled = Compile(c.Source, "main", c.Profile);
        ASSERT_EQ(compiled.Result, D3D_OK) << compiled.ErrorText();
        const std::vector<DWORD> tokens = compiled.Tokens();
        EXPECT_EQ(D3DXGetShaderVersion(tokens.data()), c.Version);
        // The end token must be the last one, with nothing after it in the buffer.
        EXPECT_EQ(tokens.back(), 0x0000FFFFu);
        // D3DXGetShaderInputSemantics is not told how large the array is, so it gets
        // MAXD3DDECLLENGTH entries. Here count is output only, unlike in GetConstantDesc.
        D3DXSEMANTIC semantics[MAXD3DDECLLENGTH] = {};
        UINT count = 0;
        ASSERT_EQ(D3DXGetShaderInputSemantics(tokens.data(), semantics, &count), D3D_OK);
        // Asserted, because the loop below indexes the expected inputs with the stream's count.
        ASSERT_EQ(count, c.Inputs.size());
        for (UINT i = 0; i < count; ++i) {
            EXPECT_EQ(semantics[i].Usage, c.Inputs[i].Usage) << i;
            EXPECT_EQ(semantics[i].UsageIndex, c.Inputs[i].UsageIndex) << i;
        }
        // The device takes the stream, with the GLSL it carries.
        const bool pixel = (c.Version >> 16) == 0xFFFF;
        // Declared outside the branches because each needs a different shader interface. Only the
        // result matters, so the shader itself is let go at the end of its branch.
        HRESULT made = E_FAIL;
        if (pixel) {
            Ref<IDirect3DPixelShader9> shader;
            made = m_device->CreatePixelShader(tokens.data(), shader.Out());
        } else {
            Ref<IDirect3DVertexShader9> shader;
            made = m_device->CreateVertexShader(tokens.data(), shader.Out());
        }
        EXPECT_EQ(made, D3D_OK);
        d3d9::ShaderTranslation translation;
        // Asserted because the next check reads the translation. The kind passed in has to match
        // the stream's, hence the choice by pixel.
        ASSERT_TRUE(d3d9::ReadCompiledShaderComments(pixel ? d3d9::ShaderKind::Pixel
                                                           : d3d9::ShaderKind::Vertex,
                                                     tokens.data(), tokens.size(), translation));
        EXPECT_NE(translation.Source.find("void main() {"), std::string::npos);
    }
}

// An effect's source holds the functions of both programs: each compiles alone, with the
// constants of its own code, though the other's uses what its profile lacks.
TEST_F(ShaderCompiling, EachFunctionOfAFileCompilesForItsOwnProfile) {
    // PS calls ddx, which vertex shaders don't have, so the VS compile succeeds only if the body
    // of PS is left out of it. ddx is also why PS is compiled for ps_2_a: plain ps_2_0 has no
    // gradient instructions.
    const char* kBoth = "float4x4 World; sampler2D Base; float4 Tint;\n"
                        "struct V { float4 p : POSITION; float2 uv : TEXCOORD0; };\n"
                        "V VS(float4 p : POSITION, float2 uv : TEXCOORD0) {\n"
                        "    V v; v.p = mul(p, World); v.uv = uv; return v;\n"
                        "}\n"
                        "float4 PS(float2 uv : TEXCOORD0) : COLOR {\n"
                        "    return tex2D(Base, uv) * Tint + ddx(uv.x);\n"
                        "}\n";
    const Compiled vertex = Compile(kBoth, "VS", "vs_2_0");
    ASSERT_EQ(vertex.Result, D3D_OK) << vertex.ErrorText();
    const Compiled pixel = Compile(kBoth, "PS", "ps_2_a");
    ASSERT_EQ(pixel.Result, D3D_OK) << pixel.ErrorText();
    D3DXCONSTANTTABLE_DESC desc{};
    ASSERT_EQ(vertex.Table->GetDesc(&desc), D3D_OK);
    // Only World. Base and Tint are read by PS alone.
    EXPECT_EQ(desc.Constants, 1u);
    EXPECT_NE(vertex.Table->GetConstantByName(nullptr, "World"), nullptr);
    ASSERT_EQ(pixel.Table->GetDesc(&desc), D3D_OK);
    // Base and Tint, the sampler counting as a constant too.
    EXPECT_EQ(desc.Constants, 2u);
    EXPECT_EQ(pixel.Table->GetConstantByName(nullptr, "World"), nullptr);
    D3DXCONSTANT_DESC tint{};
    UINT count = 1;
    ASSERT_EQ(pixel.Table->GetConstantDesc("Tint", &tint, &count), D3D_OK);
    // World is declared ahead of Tint, so if its four registers were counted here, Tint would land
    // at c4 instead of c0.
    EXPECT_EQ(tint.RegisterIndex, 0u) << "the vertex program's matrix takes no pixel register";
}

// A source that must not compile, with the entry and profile it is compiled for, since either of
// those may be what is wrong.
struct ErrorCase {
    const char* Name;
    const char* Source;
    const char* Entry;
    const char* Profile;
    const char* Error; // the start of the first error line
};

TEST_F(ShaderCompiling, ErrorsNameTheLineOfTheSource) {
    const ErrorCase cases[] = {
        {"glslang's error at its line",
         "float4 Tint;\n\nfloat4 main() : COLOR\n{\n    return Tint * Missing;\n}\n", "main",
         "ps_2_0", "memory(5): error: 'Missing' : unknown variable"},
        {"lines kept through comments and macros",
         "/* a\n   comment */\n#define TWO 2\nfloat4 main() : COLOR {\n  return TWO +;\n}\n",
         "main", "ps_2_0", "memory(5): error: "},
        {"a missing entry point", "float4 f() : COLOR { return 0; }\n", "main", "ps_2_0",
         "memory(1): error: the entry point 'main' is not defined"},
        {"an unknown profile", "float4 main() : COLOR { return 0; }\n", "main", "ps_4_0",
         "memory(1): error: 'ps_4_0' is not a shader profile"},
        {"a semantic the profile lacks", "float4 main(float2 p : VPOS) : COLOR { return p.x; }\n",
         "main", "ps_2_0", "memory(1): error: 'p': semantic VPOS is not available in ps_2_0"},
        {"an input without a semantic", "\nfloat4 main(float2 p) : COLOR { return p.x; }\n", "main",
         "ps_2_0", "memory(2): error: 'p': the input or output has no semantic"},
        {"a vertex function without a position",
         "float4 main(float4 p : POSITION) : COLOR0 { return p; }\n", "main", "vs_2_0",
         "memory(1): error: 'main': a vertex function must write POSITION"},
        {"a syntax error of the top level", "float4 a\nfloat4 main() : COLOR { return a; }\n",
         "main", "ps_2_0", "memory(2): error: ';' expected before 'float4'"},
        {"overlapping registers",
         "float4x4 M : register(c0);\nfloat4 V : register(c2);\n"
         "float4 main(float4 p : POSITION) : POSITION { return mul(p, M) + V; }\n",
         "main", "vs_2_0", "memory(2): error: 'V' overlaps 'M' at c2"},
        {"a bool on a profile without boolean registers",
         "bool B;\nfloat4 main() : COLOR { return B ? 1 : 0; }\n", "main", "ps_2_0",
         "memory(1): error: 'B' needs b0, but ps_2_0 has 0 boolean registers"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const Compiled compiled = Compile(c.Source, c.Entry, c.Profile);
        EXPECT_EQ(compiled.Result, E_FAIL);
        // rfind from position 0 can match only at the very start, so this is a test for a prefix.
        // The text may go on after it, with the rest of the message or more errors.
        EXPECT_EQ(compiled.ErrorText().rfind(c.Error, 0), 0u) << compiled.ErrorText();
    }
}

// Errors in an included file must carry that file's path and its own line numbers, not those of
// the file that includes it.
TEST_F(ShaderCompiling, IncludedFilesNameTheirOwnLines) {
    d3dx9test::ScratchFolder folder;
    folder.Write("common.hlsl", "float4 Tint;\n\nfloat4 Shade(float4 c) { return c * Wrong; }\n");
    // The include names common.hlsl without a folder, so both files are written to the same one.
    const std::string path =
        folder.Write("main.hlsl", "#include \"common.hlsl\"\n"
                                  "float4 main(float4 c : COLOR0) : COLOR { return Shade(c); }\n");
    Ref<ID3DXBuffer> code;
    Ref<ID3DXBuffer> errors;
    // The last argument, the constant table, may be null when the caller doesn't want it.
    EXPECT_EQ(D3DXCompileShaderFromFileA(path.c_str(), nullptr, nullptr, "main", "ps_2_0", 0,
                                         code.Out(), errors.Out(), nullptr),
              E_FAIL);
    // Wrong stands on the third line of common.hlsl, after Tint and an empty line. The message
    // must start with the full path, though the include gave only the file name.
    EXPECT_EQ(
        d3dx9test::TextOf(errors.Get()).rfind(folder.PathOf("common.hlsl") + "(3): error: ", 0), 0u)
        << d3dx9test::TextOf(errors.Get());
    const std::string missing = folder.PathOf("missing.hlsl");
    // A file that can't be opened gives D3DXERR_INVALIDDATA, which tells it apart from the E_FAIL
    // of source that doesn't compile.
    EXPECT_EQ(D3DXCompileShaderFromFileA(missing.c_str(), nullptr, nullptr, "main", "ps_2_0", 0,
                                         code.Out(), errors.Out(), nullptr),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(d3dx9test::TextOf(errors.Get()), missing + "(1): error: cannot open the file\n");

    // A file that compiles, with a define from the caller.
    folder.Write("ok.hlsl", "float4 main() : COLOR { return LEVEL; }\n");
    // The list carries no length: the entry of two nulls ends it and has to stay last.
    const D3DXMACRO defines[] = {{"LEVEL", "0.5"}, {nullptr, nullptr}};
    EXPECT_EQ(D3DXCompileShaderFromFileA(folder.PathOf("ok.hlsl").c_str(), defines, nullptr, "main",
                                         "ps_2_0", 0, code.Out(), errors.Out(), nullptr),
              D3D_OK);
    EXPECT_TRUE(code);
}

// A source at or past the edge of what a profile offers.
struct LimitCase {
    const char* Name;
    const char* Source;
    const char* Profile;
    bool Compiles;
    // The start of the error text; left empty and not looked at when Compiles is true.
    const char* Error;
};

TEST_F(ShaderCompiling, ProfilesLimitFloatRegistersAndSamplers) {
    const char* kFloats = "float4 A[32]; int I;\n"
                          "float4 main() : COLOR { return A[31]; }\n";
    // One element more reaches c32. The compile needs the whole array's registers, and the error
    // names the first one out of range, at the line of the declaration.
    const char* kMore = "float4 A[33];\nfloat4 main() : COLOR { return A[32]; }\n";
    // s4 is the fifth sampler: past the four of ps_1_1, which end at s3, and within the six of
    // ps_1_4, which end at s5.
    const char* kSampler = "sampler2D S : register(s4);\n"
                           "float4 main(float2 t : TEXCOORD0) : COLOR { return tex2D(S, t); }\n";
    const LimitCase cases[] = {
        {"ps_2_0 has 32 float registers", kFloats, "ps_2_0", true, ""},
        {"ps_2_0 has no 33rd", kMore, "ps_2_0", false,
         "memory(1): error: 'A' needs c32, but ps_2_0 has 32 float registers"},
        {"ps_3_0 has 224", kMore, "ps_3_0", true, ""},
        {"ps_1_1 has four samplers", kSampler, "ps_1_1", false,
         "memory(1): error: 'S' needs s4, but ps_1_1 has 4 samplers"},
        {"ps_1_4 has six", kSampler, "ps_1_4", true, ""},
        {"vs_2_0 has no sampler",
         "sampler2D S;\nfloat4 main(float4 p : POSITION) : POSITION { return tex2Dlod(S, p); }\n",
         "vs_2_0", false, "memory(1): error: 'S' needs s0, but vs_2_0 has 0 samplers"},
        {"vs_3_0 reads textures",
         "sampler2D S;\nfloat4 main(float4 p : POSITION) : POSITION { return tex2Dlod(S, p); }\n",
         "vs_3_0", true, ""},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const Compiled compiled = Compile(c.Source, "main", c.Profile);
        EXPECT_EQ(compiled.Result, c.Compiles ? D3D_OK : E_FAIL) << compiled.ErrorText();
        if (!c.Compiles) {
            EXPECT_EQ(compiled.ErrorText().rfind(c.Error, 0), 0u) << compiled.ErrorText();
        }
    }
}

// Each of the first four calls leaves out one required argument: the source, the entry, the
// profile and the place for the code. They must give D3DERR_INVALIDCALL, not the E_FAIL of a
// failed compile. The buffers for errors and the table are optional, as the successful call
// further down shows.
TEST_F(ShaderCompiling, BadArgumentsAreRefused) {
    Ref<ID3DXBuffer> code;
    // An array rather than a pointer, so that sizeof gives the length of the text plus its NUL.
    const char kSource[] = "float4 main() : COLOR { return 0; }";
    EXPECT_EQ(D3DXCompileShader(nullptr, 4, nullptr, nullptr, "main", "ps_2_0", 0, code.Out(),
                                nullptr, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCompileShader(kSource, 4, nullptr, nullptr, nullptr, "ps_2_0", 0, code.Out(),
                                nullptr, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCompileShader(kSource, 4, nullptr, nullptr, "main", nullptr, 0, code.Out(),
                                nullptr, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCompileShader(kSource, 4, nullptr, nullptr, "main", "ps_2_0", 0, nullptr, nullptr,
                                nullptr),
              D3DERR_INVALIDCALL);
    // A source given with its terminating NUL compiles as without it.
    EXPECT_EQ(D3DXCompileShader(kSource, sizeof(kSource), nullptr, nullptr, "main", "ps_2_0", 0,
                                code.Out(), nullptr, nullptr),
              D3D_OK);
    // Both packings at once are refused.
    const Compiled both =
        Compile(kSource, "main", "ps_2_0",
                D3DXSHADER_PACKMATRIX_ROWMAJOR | D3DXSHADER_PACKMATRIX_COLUMNMAJOR);
    // Conflicting flags count as a failed compile, not as an invalid call. Going through Compile
    // also checks that there is an error text and no code.
    EXPECT_EQ(both.Result, E_FAIL);
}

// Outside text fails cleanly: whatever its shape, the compiler answers a result.
TEST_F(ShaderCompiling, BrokenSourceFailsWithoutHarm) {
    // Deep nesting and a very long sum try the depth of any recursive step: in a tree of a
    // left-associative sum, each further term adds a level.
    std::string deep(5000, '{');
    std::string longSum = "0";
    for (int i = 0; i < 5000; ++i) {
        longSum += " + 1";
    }
    // Held as std::string because several are put together from repeated parts. The list runs from
    // empty and cut-off text to sources that are well formed but ask for something refused here,
    // such as an array of 100000 registers or a matrix as an input.
    const std::string cases[] = {
        "",
        "float4 main(",
        "struct S { float4 a : COLOR0; ",
        "float4 x < string a = \"unterminated ; > ;",
        "float4 a[0]; float4 main() : COLOR { return a[0]; }",
        "float4 a[100000]; float4 main() : COLOR { return 0; }",
        "float4 main() : COLOR " + deep,
        "float4 main() : COLOR { return " + std::string(100, '(') + "1" + std::string(100, ')') +
            "; }",
        "float4 main() : COLOR { return " + longSum + "; }",
        "technique T { pass P { ",
        "cbuffer C { float4 x; }; float4 main() : COLOR { return x; }",
        "struct S { float4 a; }; S s; float4 main() : COLOR { return s.a; }",
        "float4 main(float4x4 m : TEXCOORD0) : COLOR { return m[0]; }",
    };
    for (const std::string& source : cases) {
        // Some sources are thousands of characters long, so the trace shows only their first 60.
        SCOPED_TRACE(source.substr(0, 60));
        const Compiled compiled = Compile(source, "main", "ps_3_0");
        EXPECT_EQ(compiled.Result, E_FAIL);
        // Matches the tail of the name(line): error: form. Any line number will do, but a failure
        // without a proper message won't.
        EXPECT_NE(compiled.ErrorText().find("): error: "), std::string::npos)
            << compiled.ErrorText();
    }
}

// The seeds of the translator's fuzz target with the comments of compiled GLSL, written into
// $SHADER_TRANSLATE_FUZZ_SEEDS when it is set (fuzz/seeds/shader_translate holds what this
// wrote): streams this compiler made, whose key is this process's and so forged for any other,
// and one whose comments carry GLSL under a key of zeros.
TEST_F(ShaderCompiling, WritesTheTranslatorFuzzSeedsWhenAsked) {
    const char* folder = std::getenv("SHADER_TRANSLATE_FUZZ_SEEDS");
    if (folder == nullptr) {
        GTEST_SKIP() << "SHADER_TRANSLATE_FUZZ_SEEDS is not set";
    }
    const Compiled vertex = Compile(kMatrixVertex, "main", "vs_2_0");
    // Reads a sampler, a bool, an integer loop count and VPOS, so this seed has kinds of constants
    // and an input that the vertex seed lacks.
    const Compiled pixel = Compile("sampler2D S; bool B; int N;\n"
                                   "float4 main(float2 uv : TEXCOORD0, float2 p : VPOS) : COLOR {\n"
                                   "    float4 c = tex2D(S, uv);\n"
                                   "    for (int i = 0; i < N; i++) c *= 0.5;\n"
                                   "    return B ? c : float4(p, 0, 1);\n"
                                   "}\n",
                                   "main", "ps_3_0");
    ASSERT_EQ(vertex.Result, D3D_OK);
    ASSERT_EQ(pixel.Result, D3D_OK);
    // vs_2_0: dcl_position v0; mov oPos, v0, with GLSL that would draw nothing.
    d3d9::ShaderTranslation glsl;
    glsl.Kind = d3d9::ShaderKind::Vertex;
    glsl.Version = 0xFFFE0200;
    glsl.Source = "#version 330\nvoid main() {\n    gl_Position = vec4(0.0);\n}\n";
    std::vector<DWORD> comments = d3d9::WriteCompiledShaderComments(glsl);
    // Keeps the loop below, which writes entries 2 to 5, within the vector.
    ASSERT_GT(comments.size(), 6u);
    for (std::size_t key = 2; key < 6; ++key) {
        comments[key] = 0;
    }
    std::vector<DWORD> forged = {0xFFFE0200, 0x0200001F, 0x80000000, 0x900F0000,
                                 0x02000001, 0xC00F0000, 0x90E40000, 0x0000FFFF};
    // The comments go in after the first token, because a stream has to begin with its version;
    // the instructions follow them unchanged.
    forged.insert(forged.begin() + 1, comments.begin(), comments.end());
    const struct {
        const char* Name;
        std::vector<DWORD> Tokens;
    } seeds[] = {
        {"compiled_vs_2_0.bin", vertex.Tokens()},
        {"compiled_ps_3_0.bin", pixel.Tokens()},
        {"forged_vs_2_0.bin", forged},
    };
    for (const auto& seed : seeds) {
        // Binary mode matters on Windows, where text mode would turn each 0x0A byte into two bytes
        // and shift the tokens after it.
        std::FILE* file = std::fopen((std::string(folder) + "/" + seed.Name).c_str(), "wb");
        ASSERT_NE(file, nullptr) << seed.Name;
        for (DWORD token : seed.Tokens) {
            // Writes the low byte first whatever the machine's own order, so the seeds are the
            // same everywhere: 0xFFFE0200 becomes 00 02 FE FF.
            const unsigned char bytes[4] = {
                static_cast<unsigned char>(token), static_cast<unsigned char>(token >> 8),
                static_cast<unsigned char>(token >> 16), static_cast<unsigned char>(token >> 24)};
            // An EXPECT rather than an ASSERT, so that a failed write still reaches the fclose
            // below.
            EXPECT_EQ(std::fwrite(bytes, 1, 4, file), 4u);
        }
        std::fclose(file);
    }
}

} // namespace
