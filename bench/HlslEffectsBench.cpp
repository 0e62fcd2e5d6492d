// The high-level compiler's and the effects' costs, in the release build:
// - a vertex and pixel function pair of the kind the game's shaders hold (a skinned, lit and
//   fogged vertex function; a pixel function with two textures, a loop and a branch) compiled
//   from source to the device's token streams (goal: under 10 ms a pair);
// - an effect pass begun with its ten parameters set and committed, as the engine's effect
//   shader does each draw (goal: under 3 us);
// - a warm draw through the effect's compiled programs, its matrix committed before it (goal:
//   under 2 us, no allocation).
// The effect benchmarks draw on the headless device and count the allocations they make.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9Effect.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/D3DX9Shader.h"
#include "platform/d3dx9/detail/D3DX9EffectObject.h"
#include "testkit/AllocationCounter.h"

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

// A lit, textured, fogged pass of ten parameters.
constexpr const char* kEffect = R"(
float4x4 WorldViewProjection;
float4x4 World;
float4 LightDirection;
float4 LightColor;
float4 Ambient;
float4 FogRange;
float4 Tint;
float4 Glow;
float4 Detail;
float4 Fade;
texture Base;
sampler2D BaseSampler = sampler_state { Texture = <Base>; MinFilter = Linear; MagFilter = Linear; };
struct Lit { float4 Position : POSITION; float4 Color : COLOR0; float2 Uv : TEXCOORD0; };
Lit Vertex(float4 p : POSITION, float3 n : NORMAL, float2 uv : TEXCOORD0)
{
    Lit o;
    o.Position = mul(p, WorldViewProjection);
    float3 normal = mul(n, (float3x3)World);
    o.Color = Ambient + LightColor * max(dot(normal, LightDirection.xyz), 0);
    o.Color.a = saturate((FogRange.y - o.Position.w) * FogRange.z);
    o.Uv = uv;
    return o;
}
float4 Pixel(float4 c : COLOR0, float2 uv : TEXCOORD0) : COLOR
{
    float4 color = tex2D(BaseSampler, uv) * c * Tint + Glow * Detail.x;
    return color * (1 - Fade.w);
}
technique Lit
{
    pass
    {
        VertexShader = compile vs_2_0 Vertex();
        PixelShader = compile ps_2_0 Pixel();
        ZEnable = true;
        CullMode = None;
        AlphaBlendEnable = false;
    }
}
)";

constexpr DWORD kNoSaving =
    D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE | D3DXFX_DONOTSAVESAMPLERSTATE;

struct Vertex {
    float X, Y, Z, NX, NY, NZ, U, V;
};

constexpr D3DVERTEXELEMENT9 kElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END()};

// A headless device drawing into its 64 x 64 back buffer, the effect compiled for it with a
// texture, and a quad two pixels wide in buffers.
class EffectScene {
public:
    EffectScene() {
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (m_d3d == nullptr) {
            return;
        }
        static int s_window = 0;
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = 64;
        params.BackBufferHeight = 64;
        params.BackBufferCount = 1;
        params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        params.hDeviceWindow = &s_window;
        params.Windowed = TRUE;
        params.EnableAutoDepthStencil = TRUE;
        params.AutoDepthStencilFormat = D3DFMT_D24S8;
        if (m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, &s_window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                &params, &m_device) != D3D_OK) {
            return;
        }
        d3dx9::SourceFile source{"bench.fx", kEffect, kEffect};
        if (d3dx9::CreateEffect(m_device, source, nullptr, nullptr, 0, &m_effect, nullptr) !=
            D3D_OK) {
            return;
        }
        const Vertex quad[4] = {{-0.02f, -0.02f, 0.5f, 0, 0, -1, 0, 0},
                                {0.02f, -0.02f, 0.5f, 0, 0, -1, 1, 0},
                                {-0.02f, 0.02f, 0.5f, 0, 0, -1, 0, 1},
                                {0.02f, 0.02f, 0.5f, 0, 0, -1, 1, 1}};
        const WORD indices[6] = {0, 1, 2, 2, 1, 3};
        void* data = nullptr;
        if (m_device->CreateVertexBuffer(sizeof(quad), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                         &m_vertices, nullptr) != D3D_OK ||
            m_vertices->Lock(0, 0, &data, 0) != D3D_OK) {
            return;
        }
        std::memcpy(data, quad, sizeof(quad));
        m_vertices->Unlock();
        if (m_device->CreateIndexBuffer(sizeof(indices), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                        D3DPOOL_MANAGED, &m_indices, nullptr) != D3D_OK ||
            m_indices->Lock(0, 0, &data, 0) != D3D_OK) {
            return;
        }
        std::memcpy(data, indices, sizeof(indices));
        m_indices->Unlock();
        if (m_device->CreateVertexDeclaration(kElements, &m_declaration) != D3D_OK ||
            m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_texture,
                                    nullptr) != D3D_OK ||
            m_effect->SetTexture("Base", m_texture) != D3D_OK) {
            return;
        }
        const char* const names[] = {"WorldViewProjection",
                                     "World",
                                     "LightDirection",
                                     "LightColor",
                                     "Ambient",
                                     "FogRange",
                                     "Tint",
                                     "Glow",
                                     "Detail",
                                     "Fade"};
        for (std::size_t i = 0; i < 10; ++i) {
            m_parameters[i] = m_effect->GetParameterByName(nullptr, names[i]);
            if (m_parameters[i] == nullptr) {
                return;
            }
        }
        SetParameters(0);
        m_device->SetVertexDeclaration(m_declaration);
        m_device->SetStreamSource(0, m_vertices, 0, sizeof(Vertex));
        m_device->SetIndices(m_indices);
        m_device->BeginScene();
        m_ready = true;
    }

    ~EffectScene() {
        if (m_device != nullptr) {
            m_device->EndScene();
        }
        for (IUnknown* object :
             {static_cast<IUnknown*>(m_effect), static_cast<IUnknown*>(m_texture),
              static_cast<IUnknown*>(m_declaration), static_cast<IUnknown*>(m_indices),
              static_cast<IUnknown*>(m_vertices), static_cast<IUnknown*>(m_device),
              static_cast<IUnknown*>(m_d3d)}) {
            if (object != nullptr) {
                object->Release();
            }
        }
    }

    EffectScene(const EffectScene&) = delete;
    EffectScene& operator=(const EffectScene&) = delete;

    // SetParameters
    //   New values for the ten parameters: two matrices and eight vectors.
    void SetParameters(DWORD round) {
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        m.m[3][0] = static_cast<float>(round % 7) * 0.01f;
        m_effect->SetMatrix(m_parameters[0], &m);
        m_effect->SetMatrix(m_parameters[1], &m);
        const D3DXVECTOR4 v(0.5f, static_cast<float>(round % 3), 0.25f, 1.0f);
        for (std::size_t i = 2; i < 10; ++i) {
            m_effect->SetVector(m_parameters[i], &v);
        }
    }

    // Pass
    //   The pass begun, its parameters set and committed, and ended.
    void Pass(DWORD round) {
        m_effect->Begin(nullptr, kNoSaving);
        m_effect->BeginPass(0);
        SetParameters(round);
        m_effect->CommitChanges();
        m_effect->EndPass();
        m_effect->End();
    }

    // Draw
    //   The quad inside the begun pass, moved by its world-view-projection matrix set and
    //   committed before it, as each object of a frame is.
    void Draw(DWORD round) {
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        m.m[3][0] = static_cast<float>(round % 16) * 0.01f;
        m_effect->SetMatrix(m_parameters[0], &m);
        m_effect->CommitChanges();
        m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
    }

    ID3DXEffect* Effect() const { return m_effect; }

    bool m_ready = false;

private:
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    ID3DXEffect* m_effect = nullptr;
    IDirect3DVertexBuffer9* m_vertices = nullptr;
    IDirect3DIndexBuffer9* m_indices = nullptr;
    IDirect3DVertexDeclaration9* m_declaration = nullptr;
    IDirect3DTexture9* m_texture = nullptr;
    D3DXHANDLE m_parameters[10] = {};
};

// Run
//   Times step(round) once warm and reports the allocations per step.
template <class Step>
void Run(benchmark::State& state, Step step) {
    DWORD round = 0;
    for (int warm = 0; warm < 64; ++warm) {
        step(round++);
    }
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    for (auto _ : state) {
        step(round++);
    }
    const std::uint64_t allocations = AllocationCounter::GetAllocationCount() - before;
    state.counters["allocations_per_iteration"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Begin, BeginPass with the ten parameters uploaded, ten parameters set, CommitChanges,
// EndPass, End.
void BM_EffectBeginPassAndCommitTenParameters(benchmark::State& state) {
    EffectScene scene;
    if (!scene.m_ready) {
        state.SkipWithError("no device or effect");
        return;
    }
    Run(state, [&](DWORD round) { scene.Pass(round); });
}
BENCHMARK(BM_EffectBeginPassAndCommitTenParameters);

// One draw of the quad through the compiled programs, a parameter committed before it.
void BM_EffectWarmDrawWithCompiledPrograms(benchmark::State& state) {
    EffectScene scene;
    if (!scene.m_ready) {
        state.SkipWithError("no device or effect");
        return;
    }
    scene.Effect()->Begin(nullptr, kNoSaving);
    scene.Effect()->BeginPass(0);
    Run(state, [&](DWORD round) { scene.Draw(round); });
    scene.Effect()->EndPass();
    scene.Effect()->End();
}
BENCHMARK(BM_EffectWarmDrawWithCompiledPrograms);

} // namespace
