// High-level compilation.

#include <cstdio>

#include "platform/d3d9/detail/CompiledShaderComment.h"
#include "platform/d3dx9/tests/ConstantTableSamples.h"

using d3dx9test::Ref;

namespace {

struct Compiled {
    HRESULT Result;
    Ref<ID3DXBuffer> Code;
    Ref<ID3DXBuffer> Errors;
    Ref<ID3DXConstantTable> Table;
};

Compiled Compile(std::string_view source, const char* entry, const char* profile, DWORD flags = 0) {
    Compiled compiled;
    compiled.Result = D3DXCompileShader(source.data(), static_cast<UINT>(source.size()), nullptr,
                                        nullptr, entry, profile, flags, compiled.Code.Out(),
                                        compiled.Errors.Out(), compiled.Table.Out());
    return compiled;
}

class ShaderCompiling : public d3dx9test::ShaderTest {};

} // namespace

TEST_F(ShaderCompiling, Explore) {
    const char* kVertex = R"(
float4x4 World;
float4 Tint : register(c4);
float4 Unused;
struct VOut { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 col : COLOR0; };
VOut main(float4 p : POSITION, float2 uv : TEXCOORD0) {
  VOut o; o.pos = mul(p, World); o.uv = uv; o.col = Tint; return o;
}
)";
    Compiled v = Compile(kVertex, "main", "vs_2_0");
    ASSERT_EQ(v.Result, D3D_OK) << d3dx9test::TextOf(v.Errors.Get());
    const std::vector<DWORD> tokens = d3dx9test::TokensOf(v.Code.Get());
    d3d9::ShaderTranslation t;
    ASSERT_TRUE(d3d9::ReadCompiledShaderComments(d3d9::ShaderKind::Vertex, tokens.data(),
                                                 tokens.size(), t));
    std::printf("%s\n", t.Source.c_str());
    Ref<IDirect3DVertexShader9> shader;
    EXPECT_EQ(m_device->CreateVertexShader(tokens.data(), shader.Out()), D3D_OK);
    const char* kPixel = R"(
sampler2D Base;
float4 Tint;
float4 main(float2 uv : TEXCOORD0, float4 c : COLOR0) : COLOR { return tex2D(Base, uv) * c * Tint; }
)";
    Compiled p = Compile(kPixel, "main", "ps_2_0");
    ASSERT_EQ(p.Result, D3D_OK) << d3dx9test::TextOf(p.Errors.Get());
    const std::vector<DWORD> ptokens = d3dx9test::TokensOf(p.Code.Get());
    ASSERT_TRUE(d3d9::ReadCompiledShaderComments(d3d9::ShaderKind::Pixel, ptokens.data(),
                                                 ptokens.size(), t));
    std::printf("%s\n", t.Source.c_str());
}
