// The translation of shader token streams into GLSL: programs of every shader model made by
// the layer's assembler become GLSL of the expected shape with the description the draw path
// links by, and streams that do not read are refused, by the reader and by the device.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3d9/D3D9ShaderTokens.h"
#include "platform/d3d9/D3D9VertexValues.h"
#include "platform/d3d9/detail/ShaderImpl.h"
#include "platform/d3d9/detail/ShaderTranslator.h"
#include "platform/d3d9/tests/D3D9TestSupport.h"
#include "platform/d3d9/tests/ShaderTranslatorPrograms.h"
#include "platform/d3dx9/D3DX9Shader.h"

using d3d9::ShaderKind;
using d3d9::ShaderReadError;
using d3d9::ShaderTranslation;
using d3d9test::Ref;

namespace {

// Assembled
//   The tokens of an assembler source; empty (with a test failure) when it does not assemble.
std::vector<DWORD> Assembled(std::string_view text, DWORD flags = 0) {
    Ref<ID3DXBuffer> code;
    Ref<ID3DXBuffer> errors;
    if (FAILED(D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), nullptr, nullptr,
                                  flags, code.Out(), errors.Out()))) {
        // The failure is non-fatal and the caller goes on with an empty vector. Translating that
        // gives NoCode, so a test expecting success or another error fails as well instead of
        // passing by accident.
        ADD_FAILURE() << "does not assemble: " << text << "\n"
                      << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        return {};
    }
    // GetBufferSize counts bytes. The tokens are copied out because the buffer belongs to the
    // local reference, which does not outlive this call.
    std::vector<DWORD> tokens(code->GetBufferSize() / sizeof(DWORD));
    std::memcpy(tokens.data(), code->GetBufferPointer(), tokens.size() * sizeof(DWORD));
    return tokens;
}

// Goes by the first letter alone, so it takes names such as vs_2_0 or ps_1_3_depth; the name must
// not be empty.
ShaderKind KindOf(std::string_view name) {
    return name[0] == 'v' ? ShaderKind::Vertex : ShaderKind::Pixel;
}

// Searches the program table in order. An unknown name gives an empty text and not null, since the
// callers turn the result into a string_view, which cannot be built from a null pointer.
const char* ProgramText(std::string_view name) {
    for (const auto& program : d3d9test::kTranslatorPrograms) {
        if (name == program.Name) {
            return program.Text;
        }
    }
    return "";
}

// Passes the number of tokens along with the pointer, so the reader can tell a stream that stops
// early from one that ends. Without options the translation relies on the program alone.
ShaderReadError Translate(ShaderKind kind, const std::vector<DWORD>& tokens, ShaderTranslation& out,
                          const d3d9::ShaderTranslationOptions& options = {}) {
    return d3d9::TranslateShaderCode(kind, tokens.data(), tokens.size(), options, out);
}

// The name has to agree as well as usage and index: GLSL 3.30 links the outputs of one stage to
// the inputs of the next by name, so a varying under another name would be of no use to the other
// stage.
bool HasVarying(const ShaderTranslation& t, DWORD usage, DWORD index) {
    for (const d3d9::ShaderVarying& v : t.Varyings) {
        if (v.Usage == usage && v.UsageIndex == index &&
            v.Name == d3d9::ShaderVaryingName(usage, index)) {
            return true;
        }
    }
    return false;
}

// The braces of the text pair up and never close more than they opened.
bool BracesBalance(const std::string& text) {
    int depth = 0;
    for (char c : text) {
        depth += c == '{' ? 1 : (c == '}' ? -1 : 0);
        // Checked at every character, because the total alone would accept a text like "}{", which
        // ends at depth 0.
        if (depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

// The parameter is one row of the program table, so a program added there gets its own test
// without a change here.
class TranslatedPrograms : public testing::TestWithParam<d3d9test::ShaderSourceText> {};

} // namespace

TEST_P(TranslatedPrograms, AreWholeGlslOfTheirStage) {
    const auto& program = GetParam();
    const std::vector<DWORD> tokens = Assembled(program.Text);
    ASSERT_FALSE(tokens.empty());
    ShaderTranslation t;
    ASSERT_EQ(Translate(KindOf(program.Name), tokens, t), ShaderReadError::None);
    const std::string& glsl = t.Source;
    // Searching backwards from position 0 can match only at the very start. GLSL wants the version
    // directive ahead of any other code.
    EXPECT_EQ(glsl.rfind("#version 330 core\n", 0), 0u);
    EXPECT_TRUE(BracesBalance(glsl));
    EXPECT_NE(glsl.find("void main() {"), std::string::npos);
    EXPECT_NE(glsl.find("void d3d_main() {"), std::string::npos);
    EXPECT_EQ(t.Version, tokens[0]);
    // Direct3D keeps z within 0 to w and OpenGL within -w to w, so z * 2 - w takes 0 to -w and w
    // to w. The offset in d3d_posFixup.zw is multiplied by w so that the later division by w
    // leaves it a constant shift on the screen.
    if (KindOf(program.Name) == ShaderKind::Vertex) {
        // The device's conventions applied to every vertex program's position.
        EXPECT_NE(glsl.find("gl_Position.y *= d3d_posFixup.x;\n"
                            "    gl_Position.xy += d3d_posFixup.zw * gl_Position.w;\n"
                            "    gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;"),
                  std::string::npos);
        // The standard varyings, so that any pixel program links.
        for (DWORD n = 0; n < 8; ++n) {
            EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_TEXCOORD, n)) << n;
        }
        EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_COLOR, 1));
        EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_FOG, 0));
        // The stages have separate array names because uniforms of one linked GL program share a
        // name space; two arrays called alike but of different sizes would not link.
        EXPECT_EQ(t.FloatConstantName, "vs_c");
    } else {
        EXPECT_NE(glsl.find("layout(location = 0) out vec4 d3d_oC0;"), std::string::npos);
        // ColorOutputs has one bit for each colour output, and bit 0 stands for oC0, which all the
        // pixel programs must write.
        EXPECT_NE(t.ColorOutputs & 1, 0u);
        EXPECT_TRUE(t.Inputs.empty());
        EXPECT_EQ(t.FloatConstantName, "ps_c");
    }
    for (const d3d9::ShaderSamplerUse& sampler : t.Samplers) {
        // The space before and the semicolon after make this match a declaration of exactly that
        // name, not a use inside a texture call or a longer name that begins the same way.
        EXPECT_NE(glsl.find(" " + sampler.Name + ";"), std::string::npos) << sampler.Name;
    }
    // A count of 0 means that no array is declared, since GLSL has no arrays of length zero. A
    // program that reads nothing but constants it defines itself ends up here.
    if (t.FloatConstantCount != 0) {
        EXPECT_NE(glsl.find("uniform vec4 " + t.FloatConstantName + "[" +
                            std::to_string(t.FloatConstantCount) + "];"),
                  std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModel, TranslatedPrograms,
                         testing::ValuesIn(d3d9test::kTranslatorPrograms),
                         [](const testing::TestParamInfo<d3d9test::ShaderSourceText>& param) {
                             // The program's name becomes the name of the test, so names in the
                             // table must be unique and hold only letters, digits and underscores.
                             return std::string(param.param.Name);
                         });

// Every case translates one program under given options. Texts are literal pieces of the GLSL,
// spaces and line breaks included, so a change in how the translator formats its output shows up
// here too; Check then looks at the description that goes with the source.
TEST(ShaderTranslation, CarriesWhatEachModelNeeds) {
    d3d9::ShaderTranslationOptions cube;
    cube.TextureTypes[3] = D3DSTT_CUBE;
    // The value is the number of the coordinate component to divide by: 4 gives d3d_TexCoord0 /
    // d3d_TexCoord0.w in the ps_1_3 case, and 3 below gives a division by z.
    cube.Projected[0] = 4;
    d3d9::ShaderTranslationOptions byThird; // COUNT3 | PROJECTED: divided by z
    byThird.Projected[0] = 3;
    // Programs of the 1.x models do not declare what their samplers are, so the type has to come
    // from the options. A volume at stage 0 also makes the lookup take three coordinates, .xyz,
    // where a 2D texture takes .xy.
    byThird.TextureTypes[0] = D3DSTT_VOLUME;
    byThird.TextureTypes[3] = D3DSTT_CUBE;
    d3d9::ShaderTranslationOptions sprite;
    // Texture coordinate 0 is then taken from gl_PointCoord and is no longer expected from the
    // vertex stage.
    sprite.PointSprite = true;
    const struct Case {
        const char* Program;
        d3d9::ShaderTranslationOptions Options;
        std::vector<std::string> Texts; // each must be in the GLSL
        std::function<void(const ShaderTranslation&)> Check;
    } cases[] = {
        {"vs_1_1",
         {},
         {"d3d_c[clamp(a0.x + 9, 0, 255)]", "ivec4(floor(vs_c[8].xxxx))", "a0.x = d3d_t.x;",
          "d3d_lit(", "d3d_expp((r0.xxxx).w)", "d3d_logp((r0.yyyy).w)", "vec4(1.0 / (r0.xxxx).w)",
          "(-vs_c[9])", "v[2].yzwx", "gl_PointSize = d3d_oPts.x;", "d3d_Fog = d3d_oFog.x;",
          "d3d_Color0 = clamp(oD0, 0.0, 1.0);", "layout(location = 3) in vec4 d3d_v3;",
          "dot(v[0], vs_c[3])", "const vec4 vs_cdef20 = vec4(0.5, 1.0, 2.0, 0.0);"},
         [](const ShaderTranslation& t) {
             // Guards the indexing below. A failed ASSERT leaves only this lambda, so the loop
             // over the cases carries on with the next program.
             ASSERT_EQ(t.Inputs.size(), 4u);
             EXPECT_EQ(t.Inputs[1].Register, 1u);
             EXPECT_EQ(t.Inputs[1].Usage, static_cast<DWORD>(D3DDECLUSAGE_NORMAL));
             EXPECT_EQ(t.Inputs[3].Usage, static_cast<DWORD>(D3DDECLUSAGE_COLOR));
             // The index a0.x + 9 is known only when the shader runs, so the array keeps its full
             // size and the GLSL clamps the index to 0..255 to stay inside it.
             EXPECT_EQ(t.FloatConstantCount, 256u); // relative reads reach every register
             EXPECT_EQ(t.IntConstantMask, 0u);
         }},
        {"vs_2_0",
         {},
         {"for (int d3d_n0 = 0; d3d_n0 < clamp(vs_idef0.x, 0, 255); ++d3d_n0) {",
          "aL = vs_i[1].y;",
          "++d3d_n0, aL += vs_i[1].z) {",
          "aL = d3d_aL0;",
          "if (vs_bdef1) {",
          "} else {",
          "if (vs_b[2]) {",
          "ivec4(floor(v[3].xxxx + 0.5))",
          "a0.y = d3d_t.y;",
          "d3d_c[clamp(a0.y + 20, 0, 255)]",
          "d3d_c[clamp(aL + 2, 0, 255)]",
          "d3d_c[10] = vs_cdef10;",
          "vec4(cos((r0.xxxx).w), sin((r0.xxxx).w), 0.0, 0.0)",
          "void d3d_label1();",
          "    d3d_label1();",
          "void d3d_label1() {",
          "sign(r6)",
          "cross((r2).xyz, (r1).xyz)",
          "mix(r3, r4, r5)",
          "pow(abs((r2.xxxx).w)"},
         [](const ShaderTranslation& t) {
             // Bit n of a mask stands for register n, and only registers the application has to
             // supply are in it. i1 is read as vs_i[1] and gives 1 << 1 = 2, while i0 became the
             // constant vs_idef0. In the same way b2 counts and the defined b1 does not.
             EXPECT_EQ(t.IntConstantMask, 1u << 1); // i0 is defined
             EXPECT_EQ(t.BoolConstantMask, 1u << 2);
             ASSERT_EQ(t.Inputs.size(), 2u);
             // The position in Inputs is not the register number: the second entry is v3. Code
             // that binds attributes has to go by Register.
             EXPECT_EQ(t.Inputs[1].Register, 3u);
             EXPECT_EQ(t.Inputs[1].Usage, static_cast<DWORD>(D3DDECLUSAGE_BLENDWEIGHT));
             EXPECT_EQ(t.Inputs[1].UsageIndex, 1u);
         }},
        {"vs_3_0",
         {},
         {"p0.x = d3d_t.x;", "r0 = mix(r0, d3d_t, p0.xxxx);", "r0 = mix(r0, d3d_t, not(p0.xyzw));",
          "textureLod(vs_s0, (v[1]).xy, (v[1]).w)", "if ((r0.xxxx).x < (vs_c[2].xxxx).x) {",
          "d3d_t = clamp(d3d_t, 0.0, 1.0);", "o[clamp(aL + 1, 0, 11)] = d3d_t;",
          "if ((r0.yyyy).x >= (vs_c[4].yyyy).x) break;", "if (!p0.x) break;",
          "if (p0.x) d3d_label2();", "d3d_nrm((-abs(v[1])))", "d3d_TexCoord0.xy = o[1].xy;",
          "d3d_TexCoord1.zw = o[1].zw;", "d3d_Color1 = o[2];", "d3d_Usage3_0 = o[3];",
          "gl_PointSize = o[4].x;", "gl_Position = o[0];"},
         [](const ShaderTranslation& t) {
             // A vertex program may sample textures too; its samplers are prefixed vs_ to keep
             // them apart from those of the pixel stage.
             ASSERT_EQ(t.Samplers.size(), 1u);
             EXPECT_EQ(t.Samplers[0].Sampler, 0u);
             EXPECT_EQ(t.Samplers[0].TextureType, static_cast<DWORD>(D3DSTT_2D));
             EXPECT_EQ(t.Samplers[0].Name, "vs_s0");
             // This is the d3d_Usage3_0 of the texts above: usages without a name of their own are
             // spelled by number and index, and D3DDECLUSAGE_NORMAL is 3.
             EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_NORMAL, 0));
             EXPECT_FALSE(HasVarying(t, D3DDECLUSAGE_POSITION, 0)); // that is gl_Position
             // The relative index in o[clamp(aL + 1, 0, 11)] reaches outputs, not constants, so
             // the constant array is not widened to 256 here.
             EXPECT_EQ(t.FloatConstantCount, 7u);
         }},
        {"ps_1_1",
         {},
         {"t0 = d3d_t;", "texture(ps_s0, (d3d_TexCoord0).xy)",
          "vec4(clamp(d3d_TexCoord1.xyz, 0.0, 1.0), 1.0)",
          "if (any(lessThan(d3d_TexCoord2.xyz, vec3(0.0)))) discard;", "d3d_bumpEnv[3].xz",
          // The co-issued pair computes both values before writing either.
          "vec4 d3d_t1 = (0.5 - clamp(ps_cdef0, -1.0, 1.0));\n        r0.xyz = d3d_t0.xyz;\n"
          "        r0.w = d3d_t1.w;",
          "(1.0 - t1)", "(2.0 * d3d_Color1 - 1.0)", "d3d_t *= 2.0;", "d3d_t /= 2.0;",
          "((r0.wwww).w > 0.5 ? r1 : t3)", "d3d_oC0 = r0;", "clamp(ps_c[1], -1.0, 1.0)"},
         [](const ShaderTranslation& t) {
             // Only stages that sample are listed: t1 is taken as a plain coordinate and stage 2
             // merely tests its coordinate for the discard. The second entry is therefore sampler
             // 3, and the list must not be indexed by stage.
             ASSERT_EQ(t.Samplers.size(), 2u);
             EXPECT_EQ(t.Samplers[0].Sampler, 0u);
             EXPECT_EQ(t.Samplers[1].Sampler, 3u);
             // A mask by stage again: stage 3 uses the bump matrix d3d_bumpEnv[3], so the value is
             // 8.
             EXPECT_EQ(t.BumpStages, 1u << 3);
             EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_COLOR, 0));
             EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_COLOR, 1));
             EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_TEXCOORD, 3));
             EXPECT_FALSE(HasVarying(t, D3DDECLUSAGE_TEXCOORD, 4));
             // The size follows the highest register supplied from outside, plus one: ps_c[1] is
             // read, hence 2. The defined c0 is the separate ps_cdef0, yet its place in the array
             // stays so that the indices match the register numbers.
             EXPECT_EQ(t.FloatConstantCount, 2u);
         }},
        {"ps_1_1",
         byThird,
         {"texture(ps_s0, ((d3d_TexCoord0 / d3d_TexCoord0.z)).xyz)", "uniform sampler3D ps_s0;",
          "uniform samplerCube ps_s3;", ".yw)), d3d_TexCoord3.z))"},
         [](const ShaderTranslation& t) {
             // The same program as in the case before, now with texture types and a projection.
             // The value 1 is the bit of stage 0.
             EXPECT_EQ(t.ProjectableStages, 1u); // texbem's coordinates are never projected
             ASSERT_EQ(t.Samplers.size(), 2u);
             EXPECT_EQ(t.Samplers[0].TextureType, static_cast<DWORD>(D3DSTT_VOLUME));
         }},
        {"ps_1_3",
         cube,
         {"texture(ps_s0, ((d3d_TexCoord0 / d3d_TexCoord0.w)).xy)",
          "d3d_texm.x = dot(d3d_TexCoord1.xyz, ((2.0 * t0 - 1.0)).xyz);",
          "d3d_texm.y = dot(d3d_TexCoord2.xyz,", "d3d_texm.z = dot(d3d_TexCoord3.xyz,",
          "vec3 d3d_e = (clamp(ps_c[0], -1.0, 1.0)).xyz;", "uniform samplerCube ps_s3;",
          "texture(ps_s3, (vec4(d3d_r, 0.0)).xyz)", "texture(ps_s2, ((t3).wxyz).xy)"},
         [](const ShaderTranslation& t) {
             // Stages 0, 2 and 3 sample, so the third entry is stage 3, which got its cube type
             // from the options.
             ASSERT_EQ(t.Samplers.size(), 3u);
             EXPECT_EQ(t.Samplers[2].Sampler, 3u);
             EXPECT_EQ(t.Samplers[2].TextureType, static_cast<DWORD>(D3DSTT_CUBE));
         }},
        {"ps_1_3_depth",
         {},
         {"d3d_texm.y = dot(d3d_TexCoord2.xyz, (t0).xyz);",
          "oDepth = vec4(d3d_texm.y == 0.0 ? 1.0 : clamp(d3d_texm.x / d3d_texm.y, 0.0, 1.0));",
          "vec4(dot(d3d_TexCoord3.xyz, (t0).xyz))"},
         [](const ShaderTranslation& t) { EXPECT_TRUE(t.WritesDepth); }},
        {"ps_1_2",
         {},
         {"texture(ps_s2, (vec4(d3d_texm.xy, 0.0, 0.0)).xy)", "texture(ps_s3, (t2).xy)"},
         [](const ShaderTranslation& t) { EXPECT_FALSE(t.WritesDepth); }},
        {"ps_1_2_bump",
         {},
         {"* vec4(vec3((t0).z * d3d_bumpLum[1].x + d3d_bumpLum[1].y), 1.0)",
          "texture(ps_s2, ((t1).yzxw).xy)",
          "texture(ps_s3, (vec4(dot(d3d_TexCoord3.xyz, (t0).xyz), 0.0, 0.0, 0.0)).xy)"},
         [](const ShaderTranslation& t) { EXPECT_EQ(t.BumpStages, 1u << 1); }},
        {"ps_1_1_vspec",
         cube,
         {"vec3 d3d_e = vec3(d3d_TexCoord1.w, d3d_TexCoord2.w, d3d_TexCoord3.w);",
          "texture(ps_s3, (vec4(d3d_r, 0.0)).xyz)"},
         [](const ShaderTranslation& t) { EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_TEXCOORD, 1)); }},
        {"ps_1_2_texm3x3",
         cube,
         {"d3d_texm.z = dot(d3d_TexCoord3.xyz, (t0).xyz);",
          "texture(ps_s3, (vec4(d3d_texm, 0.0)).xyz)"},
         [](const ShaderTranslation& t) { EXPECT_EQ(t.Samplers.size(), 2u); }},
        {"ps_1_4",
         {},
         {"r0 = d3d_t;", "(d3d_TexCoord1 / d3d_TexCoord1.z)", "r1.xyz = d3d_t.xyz;",
          "d3d_bumpEnv[3].yw", "texture(ps_s2, (r0).xy)", "r5.x / r5.y",
          "greaterThanEqual(r0, vec4(0.0))", "greaterThan(r3, vec4(0.5))", "d3d_t *= 4.0;",
          "gl_FragDepth = clamp(oDepth.x, 0.0, 1.0);"},
         [](const ShaderTranslation& t) {
             EXPECT_TRUE(t.WritesDepth);
             // In 1.4 the bump step only computes a coordinate. Stage 3 is thus marked as needing
             // its bump matrix without appearing among the samplers.
             EXPECT_EQ(t.BumpStages, 1u << 3);
             ASSERT_EQ(t.Samplers.size(), 2u); // stages 0 and 2, by the texld destinations
             EXPECT_EQ(t.Samplers[1].Sampler, 2u);
         }},
        {"ps_2_0",
         {},
         {"texture(ps_s0, (d3d_TexCoord0).xy)", "uniform samplerCube ps_s1;",
          "texture(ps_s1, ((d3d_TexCoord0 / (d3d_TexCoord0).w)).xyz)",
          "texture(ps_s0, (d3d_TexCoord0).xy, (d3d_TexCoord0).w)",
          "vec4(dot((r0).xy, (ps_cdef3).xy) + (ps_cdef3.xxxx).w)",
          "if (any(lessThan(r1, vec4(0.0)))) discard;", "d3d_oC0 = oC0;", "oDepth = d3d_t;"},
         [](const ShaderTranslation& t) {
             ASSERT_EQ(t.Samplers.size(), 2u);
             // No options are given here: from 2.0 on the program declares the type of each
             // sampler itself.
             EXPECT_EQ(t.Samplers[1].TextureType, static_cast<DWORD>(D3DSTT_CUBE));
             EXPECT_TRUE(t.WritesDepth);
             EXPECT_EQ(t.ColorOutputs, 1u);
             EXPECT_EQ(t.FloatConstantCount, 0u); // c3 is defined
             EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_TEXCOORD, 0));
             EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_COLOR, 0));
         }},
        {"ps_2_0",
         sprite,
         {"    d3d_TexCoord0 = vec4(gl_PointCoord, 0.0, 1.0);\n",
          "texture(ps_s0, (d3d_TexCoord0).xy)", "in vec4 d3d_Color0;"},
         [](const ShaderTranslation& t) {
             // A GLSL input cannot be assigned, so the declaration has to go once the program sets
             // d3d_TexCoord0 itself. The description drops it as well, while the colour remains an
             // ordinary varying.
             EXPECT_EQ(t.Source.find("in vec4 d3d_TexCoord0;"), std::string::npos);
             EXPECT_FALSE(HasVarying(t, D3DDECLUSAGE_TEXCOORD, 0));
             EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_COLOR, 0));
         }},
        {"ps_3_0",
         sprite,
         // The sprite's coordinate is in place before the inputs are copied to v.
         {"    d3d_TexCoord0 = vec4(gl_PointCoord, 0.0, 1.0);\n    for (int i = 0; i < 10;",
          "v[0].xy = d3d_TexCoord0.xy;", "v[2] = d3d_Usage3_2;"},
         [](const ShaderTranslation& t) {
             // The copy into v[0] still reads d3d_TexCoord0, which is now a value computed in the
             // shader; NORMAL 2 must go on coming from the vertex stage.
             EXPECT_FALSE(HasVarying(t, D3DDECLUSAGE_TEXCOORD, 0));
             EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_NORMAL, 2));
         }},
        {"ps_3_0",
         {},
         {"v[clamp(aL + 0, 0, 9)]", "if ((r0.xxxx).x < (ps_c[2].xxxx).x) break;",
          "textureGrad(ps_s2, (v[0]).xyz, (ps_c[0]).xyz, (ps_c[1]).xyz)", "dFdx(v[0])",
          "(dFdy(v[2]) * d3d_fragFixup.x)", "d3d_vFace = vec4(gl_FrontFacing ? 1.0 : -1.0);",
          "notEqual(r3, ps_c[3])", "if (!ps_bdef0) {", "r3 = mix(r3, d3d_t, p0.xyzw);",
          "gl_FragCoord.y * d3d_fragFixup.x", "v[0].xy = d3d_TexCoord0.xy;", "v[2] = d3d_Usage3_2;",
          "abs(r4)", "layout(location = 1) out vec4 d3d_oC1;", "uniform sampler3D ps_s2;"},
         [](const ShaderTranslation& t) {
             // Binary 11: both oC0 and oC1 are written.
             EXPECT_EQ(t.ColorOutputs, 3u);
             EXPECT_TRUE(t.WritesDepth);
             // OpenGL counts window rows from the bottom and Direct3D from the top. That is why
             // d3d_fragFixup.x scales gl_FragCoord.y and, in the texts above, dFdy too: a
             // derivative along y changes sign when the direction does.
             EXPECT_TRUE(t.ReadsPosition);
             ASSERT_EQ(t.Samplers.size(), 1u);
             EXPECT_EQ(t.Samplers[0].TextureType, static_cast<DWORD>(D3DSTT_VOLUME));
             EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_NORMAL, 2));
             EXPECT_TRUE(HasVarying(t, D3DDECLUSAGE_COLOR, 0));
         }},
    };
    for (const Case& c : cases) {
        // ps_1_1, ps_2_0 and ps_3_0 each appear with more than one set of options, so the trace
        // names the program but not which of its cases failed.
        SCOPED_TRACE(c.Program);
        const std::vector<DWORD> tokens = Assembled(ProgramText(c.Program));
        ShaderTranslation t;
        // Unlike an ASSERT inside Check, a failure here ends the whole test, and the cases after
        // it do not run.
        ASSERT_EQ(Translate(KindOf(c.Program), tokens, t, c.Options), ShaderReadError::None);
        for (const std::string& text : c.Texts) {
            EXPECT_NE(t.Source.find(text), std::string::npos) << text << "\n" << t.Source;
        }
        c.Check(t);
    }
}

// Each def carries its four floats as raw bits, and the GLSL has to yield the same bits.
// 0x3DCCCCCD is written as 0.1 and 0x00000001, the smallest positive float, as 1e-45: short
// decimals that read back to the same value. Infinity and NaN have no literal in GLSL, so they go
// through uintBitsToFloat. The mov reads only c0, yet c1 is expected in the source as well.
TEST(ShaderTranslation, WritesDefinedConstantsExactly) {
    // Values that print short, long, huge, tiny, negative zero, infinity and NaN.
    const std::vector<DWORD> tokens = {0xFFFF0200, 0x05000051, 0xA00F0000, 0x3DCCCCCD, 0x7F7FFFFF,
                                       0x00000001, 0x80000000, 0x05000051, 0xA00F0001, 0x7F800000,
                                       0xFF800000, 0x7FC00000, 0x3F800000, 0x02000001, 0x800F0800,
                                       0xA0E40000, 0x0000FFFF};
    ShaderTranslation t;
    ASSERT_EQ(Translate(ShaderKind::Pixel, tokens, t), ShaderReadError::None);
    EXPECT_NE(t.Source.find("const vec4 ps_cdef0 = vec4(0.1, 3.4028235e+38, 1e-45, -0.0);"),
              std::string::npos)
        << t.Source;
    EXPECT_NE(t.Source.find("const vec4 ps_cdef1 = vec4(uintBitsToFloat(0x7f800000u), "
                            "uintBitsToFloat(0xff800000u), uintBitsToFloat(0x7fc00000u), 1.0);"),
              std::string::npos)
        << t.Source;
}

namespace {

// Parameter tokens of hand-made streams.
constexpr DWORD Reg(DWORD type, DWORD number, DWORD bits) {
    // A register type has five bits stored in two places: the low three go to bits 28-30 and the
    // upper two to bits 11-12. For D3DSPR_SAMPLER, which is 10, the low part gives 0x20000000 and
    // the high part 0x800, so sampler 0 without further bits is 0xA0000800. The top bit is what
    // marks a parameter token.
    return 0x80000000u | (type << 28 & 0x70000000u) | (type << 8 & 0x1800u) | number | bits;
}
// A destination that writes all four components: Dst(D3DSPR_TEMP, 0) is 0x800F0000.
constexpr DWORD Dst(DWORD type, DWORD number) {
    return Reg(type, number, D3DSP_WRITEMASK_ALL);
}
// A source read as .xyzw without a modifier: Src(D3DSPR_CONST, 0) is 0xA0E40000.
constexpr DWORD Src(DWORD type, DWORD number) {
    return Reg(type, number, D3DSP_NOSWIZZLE);
}
// An instruction token of 2.0 on, with its length.
constexpr DWORD Op(DWORD opcode, DWORD length) {
    // The length counts the operand tokens that follow, without the instruction itself: a mov with
    // two operands is 0x02000001. The reader can be led astray by giving a length that does not
    // fit, as some rows below do.
    return opcode | length << 24;
}

// Error is what the reader and the translator must both answer. It also decides whether the device
// gets the stream at all, since truncated ones are held back from it.
struct BadStream {
    const char* What;
    ShaderKind Kind;
    std::vector<DWORD> Tokens;
    ShaderReadError Error;
};

// The rows cover the reader's errors one rule at a time, with the rest of the stream well formed,
// so that the expected error does not depend on which check happens to run first. When adding a
// row, keep everything but the tested point valid for the version it names.
std::vector<BadStream> BadStreams() {
    const DWORD vs20 = 0xFFFE0200;
    const DWORD ps20 = 0xFFFF0200;
    const DWORD end = 0x0000FFFF;
    // r0 and c0 exist in both 2.0 versions, so rows that test something else can use them as
    // operands that are not refused themselves.
    const DWORD r0 = Dst(D3DSPR_TEMP, 0);
    const DWORD c0 = Src(D3DSPR_CONST, 0);
    // The lengths are part of the cases. A mov of length 6 with three tokens left runs past the
    // end, whereas the relative read has length 3 because from 2.0 on the address register is a
    // token of its own, leaving the register type as the only thing wrong. Break belongs to 2.x,
    // hence the version 0xFFFE0201 in its row: under 2.0 the version could be what refuses it.
    return {
        {"no tokens", ShaderKind::Pixel, {}, ShaderReadError::NoCode},
        {"a vertex version as a pixel shader",
         ShaderKind::Pixel,
         {vs20, end},
         ShaderReadError::BadVersion},
        {"version 4.0", ShaderKind::Vertex, {0xFFFE0400, end}, ShaderReadError::BadVersion},
        {"no end token",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_MOV, 2), r0, c0},
         ShaderReadError::Truncated},
        {"an instruction past the end",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_MOV, 6), r0, c0, end},
         ShaderReadError::Truncated},
        {"a comment past the end",
         ShaderKind::Pixel,
         {ps20, D3DSHADER_COMMENT(9), 1, end},
         ShaderReadError::Truncated},
        {"unknown opcode 97",
         ShaderKind::Pixel,
         {ps20, Op(97, 0), end},
         ShaderReadError::UnknownOpcode},
        {"unknown opcode 49",
         ShaderKind::Vertex,
         {vs20, Op(49, 0), end},
         ShaderReadError::UnknownOpcode},
        {"texkill in a vertex shader",
         ShaderKind::Vertex,
         {vs20, Op(D3DSIO_TEXKILL, 1), r0, end},
         ShaderReadError::NotInVersion},
        {"loop in ps_2_0",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_LOOP, 2), Src(D3DSPR_LOOP, 0), Src(D3DSPR_CONSTINT, 0), end},
         ShaderReadError::NotInVersion},
        {"a missing source",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_ADD, 2), r0, c0, end},
         ShaderReadError::BadOperands},
        {"an extra source",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_MOV, 3), r0, c0, c0, end},
         ShaderReadError::BadOperands},
        {"an instruction token as operand",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_MOV, 2), r0, 0x00000001, end},
         ShaderReadError::BadOperands},
        {"r12 in ps_2_0",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_MOV, 2), Dst(D3DSPR_TEMP, 12), c0, end},
         ShaderReadError::BadRegister},
        {"c32 in ps_2_0",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_MOV, 2), r0, Src(D3DSPR_CONST, 32), end},
         ShaderReadError::BadRegister},
        {"a written input",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_DCL, 2), 0x80000000, Dst(D3DSPR_INPUT, 0), Op(D3DSIO_MOV, 2),
          Dst(D3DSPR_INPUT, 0), c0, end},
         ShaderReadError::BadRegister},
        {"an undeclared input",
         ShaderKind::Vertex,
         {vs20, Op(D3DSIO_MOV, 2), r0, Src(D3DSPR_INPUT, 0), end},
         ShaderReadError::BadRegister},
        {"an undeclared sampler",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_TEX, 3), r0, Src(D3DSPR_TEMP, 0), Src(D3DSPR_SAMPLER, 0), end},
         ShaderReadError::BadRegister},
        {"a boolean as arithmetic source",
         ShaderKind::Vertex,
         {vs20, Op(D3DSIO_MOV, 2), r0, Src(D3DSPR_CONSTBOOL, 0), end},
         ShaderReadError::BadRegister},
        {"relative addressing of a temporary",
         ShaderKind::Vertex,
         {vs20, Op(D3DSIO_MOV, 3), r0, Src(D3DSPR_TEMP, 0) | D3DSHADER_ADDRMODE_RELATIVE,
          Src(D3DSPR_ADDR, 0), end},
         ShaderReadError::BadRegister},
        {"saturate in vs_2_0",
         ShaderKind::Vertex,
         {vs20, Op(D3DSIO_MOV, 2), r0 | D3DSPDM_SATURATE, c0, end},
         ShaderReadError::BadModifier},
        {"a result shift in ps_2_0",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_MOV, 2), r0 | 1u << D3DSP_DSTSHIFT_SHIFT, c0, end},
         ShaderReadError::BadModifier},
        {"bias in ps_2_0",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_MOV, 2), r0, c0 | D3DSPSM_BIAS, end},
         ShaderReadError::BadModifier},
        {"source modifier 14",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_MOV, 2), r0, c0 | 0x0E000000u, end},
         ShaderReadError::BadModifier},
        {"co-issue in ps_2_0",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_MOV, 2) | D3DSI_COISSUE, r0, c0, end},
         ShaderReadError::BadModifier},
        {"a sampler of no type",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_DCL, 2), 0x80000000, Dst(D3DSPR_SAMPLER, 0), end},
         ShaderReadError::BadDeclaration},
        {"a declared constant",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_DCL, 2), 0x80000000, Dst(D3DSPR_CONST, 0), end},
         ShaderReadError::BadDeclaration},
        {"an input declared twice",
         ShaderKind::Vertex,
         {vs20, Op(D3DSIO_DCL, 2), 0x80000000, Dst(D3DSPR_INPUT, 0), Op(D3DSIO_DCL, 2), 0x80000003,
          Dst(D3DSPR_INPUT, 0) & ~D3DSP_WRITEMASK_0, end},
         ShaderReadError::BadDeclaration},
        {"a sampler declared twice",
         ShaderKind::Pixel,
         {ps20, Op(D3DSIO_DCL, 2), 0x80000000 | D3DSTT_2D, Dst(D3DSPR_SAMPLER, 1),
          Op(D3DSIO_DCL, 2), 0x80000000 | D3DSTT_CUBE, Dst(D3DSPR_SAMPLER, 1), end},
         ShaderReadError::BadDeclaration},
        {"endif without if",
         ShaderKind::Vertex,
         {vs20, Op(D3DSIO_ENDIF, 0), end},
         ShaderReadError::BadFlowControl},
        {"an if left open",
         ShaderKind::Vertex,
         {vs20, Op(D3DSIO_IF, 1), Src(D3DSPR_CONSTBOOL, 0), end},
         ShaderReadError::BadFlowControl},
        {"break outside a loop",
         ShaderKind::Vertex,
         {0xFFFE0201, Op(D3DSIO_BREAK, 0), end},
         ShaderReadError::BadFlowControl},
        {"a call of a missing label",
         ShaderKind::Vertex,
         {vs20, Op(D3DSIO_CALL, 1), Src(D3DSPR_LABEL, 1), Op(D3DSIO_RET, 0), end},
         ShaderReadError::BadFlowControl},
        {"a label that calls itself",
         ShaderKind::Vertex,
         {vs20, Op(D3DSIO_CALL, 1), Src(D3DSPR_LABEL, 1), Op(D3DSIO_RET, 0), Op(D3DSIO_LABEL, 1),
          Src(D3DSPR_LABEL, 1), Op(D3DSIO_CALL, 1), Src(D3DSPR_LABEL, 1), Op(D3DSIO_RET, 0), end},
         ShaderReadError::BadFlowControl},
        {"ret inside an if",
         ShaderKind::Vertex,
         {vs20, Op(D3DSIO_IF, 1), Src(D3DSPR_CONSTBOOL, 0), Op(D3DSIO_RET, 0), Op(D3DSIO_ENDIF, 0),
          end},
         ShaderReadError::BadFlowControl},
    };
}

// Only the tests that create shader objects use this fixture. Reader and translator need no
// device, so the others are plain tests.
class DeviceShaders : public d3d9test::LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
    }
};

} // namespace

TEST_F(DeviceShaders, RefuseWhatTheReaderRefuses) {
    for (const BadStream& bad : BadStreams()) {
        SCOPED_TRACE(bad.What);
        d3d9::ShaderProgram program;
        EXPECT_EQ(d3d9::ReadShaderProgram(bad.Kind, bad.Tokens.data(), bad.Tokens.size(), program),
                  bad.Error)
            << d3d9::ShaderReadErrorText(bad.Error);
        // A stream may fail late, such as the open if that is noticed only at the end token. What
        // was read before that must not be left in the program.
        EXPECT_TRUE(program.Instructions.empty());
        ShaderTranslation t;
        EXPECT_EQ(Translate(bad.Kind, bad.Tokens, t), bad.Error);
        EXPECT_TRUE(t.Source.empty());
        // The device has no length of the caller's buffer: it is given only streams that end.
        if (bad.Tokens.empty() || bad.Error == ShaderReadError::Truncated) {
            continue;
        }
        if (bad.Kind == ShaderKind::Vertex) {
            Ref<IDirect3DVertexShader9> shader;
            EXPECT_EQ(m_device->CreateVertexShader(bad.Tokens.data(), shader.Out()),
                      D3DERR_INVALIDCALL);
            // A refused call must leave the caller's pointer empty, besides returning the error.
            EXPECT_FALSE(shader);
        } else {
            Ref<IDirect3DPixelShader9> shader;
            EXPECT_EQ(m_device->CreatePixelShader(bad.Tokens.data(), shader.Out()),
                      D3DERR_INVALIDCALL);
            EXPECT_FALSE(shader);
        }
    }
}

TEST_F(DeviceShaders, KeepTheTranslationOfTheirTokens) {
    // One program of each stage, since the two shader classes are created by different calls.
    for (const char* name : {"vs_3_0", "ps_1_4"}) {
        SCOPED_TRACE(name);
        const std::vector<DWORD> tokens = Assembled(ProgramText(name));
        ShaderTranslation expected;
        ASSERT_EQ(Translate(KindOf(name), tokens, expected), ShaderReadError::None);
        const d3d9::ShaderTranslation* kept = nullptr;
        // Declared outside the branches because kept points into the shader object, which has to
        // live until the comparisons below are done.
        Ref<IDirect3DVertexShader9> vs;
        Ref<IDirect3DPixelShader9> ps;
        if (KindOf(name) == ShaderKind::Vertex) {
            ASSERT_EQ(m_device->CreateVertexShader(tokens.data(), vs.Out()), D3D_OK);
            // The interface has no access to the translation, so the cast goes to the implementing
            // class. expected was made with default options, and the text the shader keeps must
            // equal that one.
            kept = &dynamic_cast<d3d9::VertexShader*>(vs.Get())->Translation();
        } else {
            ASSERT_EQ(m_device->CreatePixelShader(tokens.data(), ps.Out()), D3D_OK);
            kept = &dynamic_cast<d3d9::PixelShader*>(ps.Get())->Translation();
        }
        EXPECT_EQ(kept->Source, expected.Source);
        EXPECT_EQ(kept->Samplers.size(), expected.Samplers.size());
        EXPECT_EQ(kept->Version, tokens[0]);
    }
}

TEST(ShaderReading, RefusesRegistersTheAssemblerLetThrough) {
    // Skipping the assembler's checks leaves registers the version lacks in the tokens.
    const struct {
        // Each source goes past a limit of its version: c7 is the last constant in ps_1_1, r5 the
        // last temporary in ps_1_4, c31 the last constant in ps_2_0, r11 the last temporary in
        // vs_1_1 and oT7 the last coordinate output in vs_2_0. The final two use a register of the
        // wrong type instead.
        const char* Source;
        ShaderKind Kind;
    } cases[] = {
        {"ps_1_1\nmov r0, c8\n", ShaderKind::Pixel},
        {"ps_1_4\nmov r6, c0\n", ShaderKind::Pixel},
        {"ps_2_0\nmov r0, c40\n", ShaderKind::Pixel},
        {"vs_1_1\nmov r12, c0\n", ShaderKind::Vertex},
        {"vs_2_0\nmov oT8, c0\n", ShaderKind::Vertex},
        {"ps_1_1\ntex r0\n", ShaderKind::Pixel},       // the stage is a t register
        {"ps_1_4\ntexld t0, t0\n", ShaderKind::Pixel}, // and an r register in 1.4
    };
    for (const auto& c : cases) {
        const std::vector<DWORD> tokens = Assembled(c.Source, D3DXSHADER_SKIPVALIDATION);
        ShaderTranslation t;
        // Expecting this exact error also catches a source that did not assemble, because its
        // empty stream gives NoCode.
        EXPECT_EQ(Translate(c.Kind, tokens, t), ShaderReadError::BadRegister) << c.Source;
    }
}

TEST(ShaderReading, SurvivesEveryCutAndFlippedToken) {
    // Each program cut short at every token, and with every token's high bits flipped: the
    // reader answers without reading past the tokens (the sanitizers watch), and a program it
    // reads translates.
    for (const auto& program : d3d9test::kTranslatorPrograms) {
        const std::vector<DWORD> tokens = Assembled(program.Text);
        const ShaderKind kind = KindOf(program.Name);
        // Stops one short of the full size, so every cut lacks at least the end token and none may
        // be accepted. Size 0 covers the empty stream.
        for (std::size_t size = 0; size < tokens.size(); ++size) {
            // A separate copy of exactly this length: a read past it leaves the allocation and is
            // noticed, whereas a pointer into the full vector would find valid tokens there.
            const std::vector<DWORD> cut(tokens.begin(),
                                         tokens.begin() + static_cast<std::ptrdiff_t>(size));
            ShaderTranslation t;
            EXPECT_NE(Translate(kind, cut, t), ShaderReadError::None) << program.Name << size;
        }
        // Leaves the version token at 0 and the end token at the back as they are, so the damage
        // always falls in the body.
        for (std::size_t at = 1; at + 1 < tokens.size(); ++at) {
            // The masks hit the parameter bit, a bit of the register type, the length or modifier
            // field, the relative addressing bit and the register number. Flipping 0x0F000000 in
            // 0x02000001, for instance, turns a length of 2 into 13, and 0x000007FF makes register
            // 0 into 2047.
            for (DWORD flip : {0x80000000u, 0x40000000u, 0x0F000000u, 0x00002000u, 0x000007FFu}) {
                std::vector<DWORD> changed = tokens;
                changed[at] ^= flip;
                ShaderTranslation t;
                // A changed token may still form a legal program, so either answer is fine. Only
                // an accepted one has a source to check.
                if (Translate(kind, changed, t) == ShaderReadError::None) {
                    EXPECT_TRUE(BracesBalance(t.Source)) << program.Name << " " << at;
                }
            }
        }
    }
}

TEST(ShaderTranslation, IsAcceptedByAStandaloneGlslChecker) {
    // Mesa's standalone compiler (or the reference checker) when one is installed; there is
    // no GL context here to compile with.
    std::string checker;
    for (const char* name : {"glsl_compiler", "glslangValidator"}) {
        // Asks the shell whether the command can be found, and status 0 means yes. The first name
        // that is found wins, so glsl_compiler is preferred when both are installed.
        if (std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0) {
            checker = name;
            break;
        }
    }
    if (checker.empty()) {
        // The skip returns from the test, so below this point checker holds one of the two names.
        GTEST_SKIP() << "no standalone GLSL checker (glsl_compiler, glslangValidator) installed";
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("zorvik-glsl-" + std::to_string(reinterpret_cast<std::uintptr_t>(&checker)));
    // Does not fail when the folder is already there.
    std::filesystem::create_directories(folder);
    for (const auto& program : d3d9test::kTranslatorPrograms) {
        ShaderTranslation t;
        ASSERT_EQ(Translate(KindOf(program.Name), Assembled(program.Text), t),
                  ShaderReadError::None);
        // The checkers tell the stage by the file's extension, so it has to follow the kind of the
        // program.
        const std::filesystem::path file =
            folder / (std::string(program.Name) +
                      (KindOf(program.Name) == ShaderKind::Vertex ? ".vert" : ".frag"));
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before the checker opens the file.
        std::ofstream(file) << t.Source;
        const std::string command =
            checker == "glsl_compiler"
                ? "glsl_compiler --version 330 " + file.string() + " >/dev/null 2>&1"
                : "glslangValidator " + file.string() + " >/dev/null 2>&1";
        // An expectation and not an assertion, so the remaining programs are still checked and the
        // folder is removed afterwards. The checker's own output is discarded; the source is
        // printed so that it can be compiled by hand.
        EXPECT_EQ(std::system(command.c_str()), 0) << program.Name << "\n" << t.Source;
    }
    std::filesystem::remove_all(folder);
}
