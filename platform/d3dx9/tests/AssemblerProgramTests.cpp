// One program of each shader model, assembled and compared token by token with the Direct3D 9
// token layout, then handed to the device.

#include <ostream>

#include "platform/d3dx9/tests/D3DX9ShaderTestSupport.h"

using d3dx9test::Assemble;
using d3dx9test::Ref;

namespace {

struct Program {
    const char* Name;
    const char* Source;
    std::vector<DWORD> Tokens;
};

const Program kPrograms[] = {
    {"vs_1_1",
     "vs_1_1\n"
     "dcl_position v0\n"
     "dcl_normal v1\n"
     "dcl_texcoord0 v2\n"
     "m4x4 oPos, v0, c0\n"
     "dp3 r0.x, v1, c4\n"
     "mov oD0, r0.x\n"
     "mov a0.x, c5.x\n"
     "mov oT0.xy, c[a0.x + 6]\n"
     "mad oT1, v2.yzwx, c8.w, -c9\n"
     "mov oFog, r0.y\n",
     {0xFFFE0101,                                                 // vs_1_1
      0x0000001F, 0x80000000, 0x900F0000,                         // dcl_position v0
      0x0000001F, 0x80000003, 0x900F0001,                         // dcl_normal v1
      0x0000001F, 0x80000005, 0x900F0002,                         // dcl_texcoord0 v2
      0x00000014, 0xC00F0000, 0x90E40000, 0xA0E40000,             // m4x4 oPos, v0, c0
      0x00000008, 0x80010000, 0x90E40001, 0xA0E40004,             // dp3 r0.x, v1, c4
      0x00000001, 0xD00F0000, 0x80000000,                         // mov oD0, r0.x
      0x00000001, 0xB0010000, 0xA0000005,                         // mov a0.x, c5.x
      0x00000001, 0xE0030000, 0xA0E42006,                         // mov oT0.xy, c[a0.x + 6]
      0x00000004, 0xE00F0001, 0x90390002, 0xA0FF0008, 0xA1E40009, // mad
      0x00000001, 0xC00F0001, 0x80550000,                         // mov oFog, r0.y
      0x0000FFFF}},
    {"vs_2_0",
     "vs_2_0\n"
     "def c10, 1.0, 0.5, -2, 0\n"
     "defi i0, 3, 0, 1, 0\n"
     "defb b1, true\n"
     "dcl_position v0\n"
     "dcl_blendweight1 v3\n"
     "mova a0.y, v3.x\n"
     "rep i0\n"
     "  add r0, r0, c[a0.y + 20]\n"
     "endrep\n"
     "if b1\n"
     "  sincos r1.xy, r0.x, c11, c12\n"
     "else\n"
     "  mov r1, c10.yyyy\n"
     "endif\n"
     "loop aL, i0\n"
     "  add r2, r2, c[aL + 2]\n"
     "endloop\n"
     "call l1\n"
     "m4x4 oPos, v0, c0\n"
     "ret\n"
     "label l1\n"
     "ret\n",
     {0xFFFE0200, 0x05000051, 0xA00F000A, 0x3F800000, 0x3F000000, 0xC0000000, 0x00000000, // def c10
      0x05000030, 0xF00F0000, 3,          0,          1,          0,                      // defi i0
      0x0200002F, 0xE00F0801, 1,                                                          // defb b1
      0x0200001F, 0x80000000, 0x900F0000,                         // dcl_position v0
      0x0200001F, 0x80010001, 0x900F0003,                         // dcl_blendweight1 v3
      0x0200002E, 0xB0020000, 0x90000003,                         // mova a0.y, v3.x
      0x01000026, 0xF0E40000,                                     // rep i0
      0x04000002, 0x800F0000, 0x80E40000, 0xA0E42014, 0xB0550000, // add, c[a0.y + 20]
      0x00000027,                                                 // endrep
      0x01000028, 0xE0E40801,                                     // if b1
      0x04000025, 0x80030001, 0x80000000, 0xA0E4000B, 0xA0E4000C, // sincos
      0x0000002A,                                                 // else
      0x02000001, 0x800F0001, 0xA055000A,                         // mov r1, c10.yyyy
      0x0000002B,                                                 // endif
      0x0200001B, 0xF0E40800, 0xF0E40000,                         // loop aL, i0
      0x04000002, 0x800F0002, 0x80E40002, 0xA0E42002, 0xF0E40800, // add, c[aL + 2]
      0x0000001D,                                                 // endloop
      0x01000019, 0xA0E41001,                                     // call l1
      0x03000014, 0xC00F0000, 0x90E40000, 0xA0E40000,             // m4x4 oPos, v0, c0
      0x0000001C,                                                 // ret
      0x0100001E, 0xA0E41001,                                     // label l1
      0x0000001C,                                                 // ret
      0x0000FFFF}},
    {"vs_3_0",
     "vs_3_0\n"
     "dcl_position v0\n"
     "dcl_texcoord2 v1\n"
     "dcl_position o0\n"
     "dcl_texcoord0 o1.xy\n"
     "dcl_color1 o2\n"
     "dcl_2d s0\n"
     "setp_gt p0.x, v1.x, c0.x\n"
     "(p0.x) mov r0, v0\n"
     "(!p0) add r0, r0, c1\n"
     "texldl r1, v1, s0\n"
     "if_lt r0.x, c2.x\n"
     "  mul_sat o2, r1, c3\n"
     "endif\n"
     "mov o[aL + 1], r0\n"
     "nrm r2.xyz, -v1_abs\n"
     "mov r3, c2050\n"
     "mov o0, v0\n",
     {0xFFFE0300, 0x0200001F, 0x80000000, 0x900F0000,             // dcl_position v0
      0x0200001F, 0x80020005, 0x900F0001,                         // dcl_texcoord2 v1
      0x0200001F, 0x80000000, 0xE00F0000,                         // dcl_position o0
      0x0200001F, 0x80000005, 0xE0030001,                         // dcl_texcoord0 o1.xy
      0x0200001F, 0x8001000A, 0xE00F0002,                         // dcl_color1 o2
      0x0200001F, 0x90000000, 0xA00F0800,                         // dcl_2d s0
      0x0301005E, 0xB0011000, 0x90000001, 0xA0000000,             // setp_gt
      0x13000001, 0x800F0000, 0xB0001000, 0x90E40000,             // (p0.x) mov
      0x14000002, 0x800F0000, 0xBDE41000, 0x80E40000, 0xA0E40001, // (!p0) add
      0x0300005F, 0x800F0001, 0x90E40001, 0xA0E40800,             // texldl r1, v1, s0
      0x02040029, 0x80000000, 0xA0000002,                         // if_lt r0.x, c2.x
      0x03000005, 0xE01F0002, 0x80E40001, 0xA0E40003,             // mul_sat o2, r1, c3
      0x0000002B,                                                 // endif
      0x03000001, 0xE00F2001, 0xF0E40800, 0x80E40000,             // mov o[aL + 1], r0
      0x02000024, 0x80070002, 0x9CE40001,                         // nrm r2.xyz, -v1_abs
      0x02000001, 0x800F0003, 0xB0E40802,                         // mov r3, c2050
      0x02000001, 0xE00F0000, 0x90E40000,                         // mov o0, v0
      0x0000FFFF}},
    {"ps_1_1",
     "ps.1.1\n"
     "def c0, 1, 1, 1, 1\n"
     "tex t0\n"
     "texcoord t1\n"
     "mul r0, t0, v0\n"
     "add_sat r0.rgb, r0, 1-t1\n"
     "+mov r0.a, -c0_bias\n"
     "mul_x2 r1, r0, v1_bx2\n"
     "cnd r0, r0.a, r1, t0\n"
     "mul_d2 r1, r1, c0\n",
     {0xFFFF0101, 0x00000051, 0xA00F0000, 0x3F800000, 0x3F800000, 0x3F800000, 0x3F800000, // def c0
      0x00000042, 0xB00F0000,                                                             // tex t0
      0x00000040, 0xB00F0001,                                     // texcoord t1
      0x00000005, 0x800F0000, 0xB0E40000, 0x90E40000,             // mul r0, t0, v0
      0x00000002, 0x80170000, 0x80E40000, 0xB6E40001,             // add_sat, 1-t1
      0x40000001, 0x80080000, 0xA3E40000,                         // +mov r0.a, -c0_bias
      0x00000005, 0x810F0001, 0x80E40000, 0x94E40001,             // mul_x2, v1_bx2
      0x00000050, 0x800F0000, 0x80FF0000, 0x80E40001, 0xB0E40000, // cnd
      0x00000005, 0x8F0F0001, 0x80E40001, 0xA0E40000,             // mul_d2
      0x0000FFFF}},
    {"ps_1_4",
     "ps_1_4\n"
     "def c0, 0.5, 0.5, 0.5, 0.5\n"
     "texld r0, t0\n"
     "texcrd r1.rgb, t1_dz\n"
     "bem r3.rg, c0, r1\n"
     "phase\n"
     "texld r2, r0\n"
     "texdepth r5\n"
     "mul_x4 r0, r0, c0\n"
     "cmp r0, r0, r1, r2\n",
     {0xFFFF0104, 0x00000051, 0xA00F0000, 0x3F000000, 0x3F000000, 0x3F000000, 0x3F000000, // def c0
      0x00000042, 0x800F0000, 0xB0E40000,                         // texld r0, t0
      0x00000040, 0x80070001, 0xB9E40001,                         // texcrd r1.rgb, t1_dz
      0x00000059, 0x80030003, 0xA0E40000, 0x80E40001,             // bem r3.rg, c0, r1
      0x0000FFFD,                                                 // phase
      0x00000042, 0x800F0002, 0x80E40000,                         // texld r2, r0
      0x00000057, 0x800F0005,                                     // texdepth r5
      0x00000005, 0x820F0000, 0x80E40000, 0xA0E40000,             // mul_x4
      0x00000058, 0x800F0000, 0x80E40000, 0x80E40001, 0x80E40002, // cmp
      0x0000FFFF}},
    {"ps_2_0",
     "ps_2_0\n"
     "def c3, 0, 0.25, 0.5, 1\n"
     "dcl t0.xy\n"
     "dcl v0\n"
     "dcl_2d s0\n"
     "dcl_cube s1\n"
     "texld r0, t0, s0\n"
     "texldp r1, t0, s1\n"
     "texldb_pp r2, t0, s0\n"
     "mad_sat_pp r0, r0, v0, c3.y\n"
     "dp2add r3.x, r0, c3, c3.x\n"
     "texkill r1\n"
     "mov oC0, r0\n"
     "mov oDepth, r3.x\n",
     {0xFFFF0200, 0x05000051, 0xA00F0003, 0x00000000, 0x3E800000, 0x3F000000, 0x3F800000, // def c3
      0x0200001F, 0x80000000, 0xB0030000,                         // dcl t0.xy
      0x0200001F, 0x80000000, 0x900F0000,                         // dcl v0
      0x0200001F, 0x90000000, 0xA00F0800,                         // dcl_2d s0
      0x0200001F, 0x98000000, 0xA00F0801,                         // dcl_cube s1
      0x03000042, 0x800F0000, 0xB0E40000, 0xA0E40800,             // texld
      0x03010042, 0x800F0001, 0xB0E40000, 0xA0E40801,             // texldp
      0x03020042, 0x802F0002, 0xB0E40000, 0xA0E40800,             // texldb_pp
      0x04000004, 0x803F0000, 0x80E40000, 0x90E40000, 0xA0550003, // mad_sat_pp
      0x0400005A, 0x80010003, 0x80E40000, 0xA0E40003, 0xA0000003, // dp2add
      0x01000041, 0x800F0001,                                     // texkill r1
      0x02000001, 0x800F0800, 0x80E40000,                         // mov oC0, r0
      0x02000001, 0x900F0800, 0x80000003,                         // mov oDepth, r3.x
      0x0000FFFF}},
    {"ps_3_0",
     "ps_3_0\n"
     "defi i0, 4, 0, 1, 0\n"
     "dcl_texcoord0 v0.xy\n"
     "dcl_color0_centroid v1\n"
     "dcl vFace\n"
     "dcl_volume s2\n"
     "loop aL, i0\n"
     "  add r0, r0, v[aL]\n"
     "endloop\n"
     "texldd r1, v0, s2, c0, c1\n"
     "dsx r2, v0\n"
     "cmp r3, vFace, r1, r2\n"
     "mov_pp oC0, r3\n",
     {0xFFFF0300, 0x05000030, 0xF00F0000, 4,          0,          1,          0, // defi i0
      0x0200001F, 0x80000005, 0x90030000,                         // dcl_texcoord0 v0.xy
      0x0200001F, 0x8000000A, 0x904F0001,                         // dcl_color0_centroid v1
      0x0200001F, 0x80000000, 0x900F1001,                         // dcl vFace
      0x0200001F, 0xA0000000, 0xA00F0802,                         // dcl_volume s2
      0x0200001B, 0xF0E40800, 0xF0E40000,                         // loop aL, i0
      0x04000002, 0x800F0000, 0x80E40000, 0x90E42000, 0xF0E40800, // add r0, r0, v[aL]
      0x0000001D,                                                 // endloop
      0x0500005D, 0x800F0001, 0x90E40000, 0xA0E40802, 0xA0E40000, 0xA0E40001, // texldd
      0x0200005B, 0x800F0002, 0x90E40000,                                     // dsx r2, v0
      0x04000058, 0x800F0003, 0x90E41001, 0x80E40001, 0x80E40002,             // cmp r3, vFace, ...
      0x02000001, 0x802F0800, 0x80E40003,                                     // mov_pp oC0, r3
      0x0000FFFF}},
};

// Programs print as their names, so that test names stay the same from run to run.
void PrintTo(const Program& program, std::ostream* out) {
    *out << program.Name;
}

class AssembledPrograms : public d3dx9test::ShaderTest,
                          public testing::WithParamInterface<Program> {};

} // namespace

TEST_P(AssembledPrograms, MatchTheTokenLayoutAndCreateShaders) {
    const Program& program = GetParam();
    const d3dx9test::Assembly assembly = Assemble(program.Source);
    ASSERT_EQ(assembly.Result, D3D_OK) << assembly.Errors;
    ASSERT_EQ(assembly.Tokens.size(), program.Tokens.size());
    for (std::size_t i = 0; i < program.Tokens.size(); ++i) {
        EXPECT_EQ(assembly.Tokens[i], program.Tokens[i])
            << "token " << i << ": 0x" << std::hex << assembly.Tokens[i] << " instead of 0x"
            << program.Tokens[i];
    }
    if (program.Name[0] == 'v') {
        Ref<IDirect3DVertexShader9> shader;
        EXPECT_EQ(m_device->CreateVertexShader(assembly.Tokens.data(), shader.Out()), D3D_OK);
    } else {
        Ref<IDirect3DPixelShader9> shader;
        EXPECT_EQ(m_device->CreatePixelShader(assembly.Tokens.data(), shader.Out()), D3D_OK);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModel, AssembledPrograms, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& param) {
                             return std::string(param.param.Name);
                         });

TEST(AssemblerVersions, EveryVersionStatementGivesItsToken) {
    const struct {
        const char* Statement;
        DWORD Token;
    } versions[] = {
        {"vs_1_1", 0xFFFE0101}, {"vs.1.1", 0xFFFE0101}, {"VS_2_0", 0xFFFE0200},
        {"vs_2_x", 0xFFFE0201}, {"vs_3_0", 0xFFFE0300}, {"ps_1_1", 0xFFFF0101},
        {"ps.1.2", 0xFFFF0102}, {"ps_1_3", 0xFFFF0103}, {"ps_1_4", 0xFFFF0104},
        {"ps_2_0", 0xFFFF0200}, {"ps_2_X", 0xFFFF0201}, {"ps_3_0", 0xFFFF0300},
    };
    for (const auto& version : versions) {
        const d3dx9test::Assembly assembly = Assemble(std::string(version.Statement) + "\nnop\n");
        ASSERT_EQ(assembly.Result, D3D_OK) << version.Statement << ": " << assembly.Errors;
        // nop has no operands, so its token is 0 with or without the length field.
        EXPECT_EQ(assembly.Tokens, (std::vector<DWORD>{version.Token, 0, 0x0000FFFF}))
            << version.Statement;
    }
    for (const char* unknown : {"vs_1_0", "vs_1_4", "vs_4_0", "ps_1_5", "ps_2_a", "vs_2_1"}) {
        const d3dx9test::Assembly assembly = Assemble(std::string(unknown) + "\nnop\n");
        EXPECT_EQ(assembly.Result, D3DXERR_INVALIDDATA) << unknown;
        EXPECT_EQ(assembly.Errors,
                  std::string("memory(1): error: unknown shader version '") + unknown + "'\n");
    }
}

TEST(AssemblerVersions, ConstantsBeyond2047UseTheFurtherConstantTypes) {
    const struct {
        const char* Register;
        DWORD Token;
    } constants[] = {
        {"c2047", 0xA0E407FF}, // D3DSPR_CONST
        {"c2048", 0xB0E40800}, // D3DSPR_CONST2
        {"c4096", 0xC0E40800}, // D3DSPR_CONST3
        {"c8191", 0xD0E40FFF}, // D3DSPR_CONST4
    };
    for (const auto& constant : constants) {
        const d3dx9test::Assembly assembly =
            Assemble(std::string("vs_3_0\nmov r0, ") + constant.Register + "\n");
        ASSERT_EQ(assembly.Result, D3D_OK) << assembly.Errors;
        EXPECT_EQ(assembly.Tokens[3], constant.Token) << constant.Register;
    }
}
