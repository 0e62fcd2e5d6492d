// The high-level compiler's cost: a vertex and pixel function pair of the kind the game's
// shaders hold (a skinned, lit and fogged vertex function; a pixel function with two textures,
// a loop and a branch) compiled from source to the device's token streams. Goal: under 10 ms
// a pair in the release build.

#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/d3dx9/D3DX9Shader.h"

namespace {

constexpr const char* kVertex = R"(
float4x4 ViewProjection;
float4x3 Bones[20];
float3 ToLight;
float4 LightColor;
float4 Ambient;
float4 FogRange;
struct In {
    float4 Position : POSITION;
    float4 Weights : BLENDWEIGHT;
    float4 Indices : BLENDINDICES;
    float3 Normal : NORMAL;
    float2 Uv : TEXCOORD0;
};
struct Out {
    float4 Position : POSITION;
    float4 Color : COLOR0;
    float2 Uv : TEXCOORD0;
    float2 Detail : TEXCOORD1;
    float Fog : FOG;
};
Out main(In i)
{
    Out o;
    float3 p = 0;
    float3 n = 0;
    for (int b = 0; b < 4; b++) {
        float4x3 bone = Bones[(int)i.Indices[b]];
        p += mul(i.Position, bone) * i.Weights[b];
        n += mul(i.Normal, (float3x3)bone) * i.Weights[b];
    }
    o.Position = mul(float4(p, 1), ViewProjection);
    o.Color = Ambient + LightColor * max(dot(normalize(n), ToLight), 0);
    o.Uv = i.Uv;
    o.Detail = i.Uv * 8;
    o.Fog = saturate((FogRange.y - o.Position.w) * FogRange.z);
    return o;
}
)";

constexpr const char* kPixel = R"(
sampler2D Base;
sampler2D Detail;
float4 Tint;
int Layers;
bool Glow;
float4 main(float4 c : COLOR0, float2 uv : TEXCOORD0, float2 detail : TEXCOORD1) : COLOR
{
    float4 color = tex2D(Base, uv) * c;
    for (int l = 0; l < Layers; l++) {
        color.rgb *= tex2D(Detail, detail * (l + 1)).rgb * 2;
    }
    if (Glow) {
        color.rgb += Tint.rgb * Tint.a;
    }
    return color;
}
)";

void Compile(benchmark::State& state, const char* source, const char* profile) {
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    const HRESULT hr = D3DXCompileShader(source, static_cast<UINT>(std::strlen(source)), nullptr,
                                         nullptr, "main", profile, 0, &code, &errors, nullptr);
    if (FAILED(hr) || code == nullptr) {
        state.SkipWithError(errors != nullptr ? static_cast<const char*>(errors->GetBufferPointer())
                                              : "the function does not compile");
    }
    if (code != nullptr) {
        code->Release();
    }
    if (errors != nullptr) {
        errors->Release();
    }
}

// A vertex and a pixel function compiled, the pair each iteration.
void BM_CompileVertexAndPixelPair(benchmark::State& state) {
    for (auto _ : state) {
        Compile(state, kVertex, "vs_2_0");
        Compile(state, kPixel, "ps_3_0");
    }
}
BENCHMARK(BM_CompileVertexAndPixelPair)->Unit(benchmark::kMillisecond);

} // namespace
