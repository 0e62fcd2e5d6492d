// The Direct3D 9 layer's own CPU cost of a draw once its program is linked: validation, the
// fixed-function key or shader pairing, the program cache, uniforms, vertex layout, states and
// the GL calls, for small draws (a few pixels each) on the headless llvmpipe context. Each
// benchmark counts the allocations its timed draws make; with the draw log off that is 0.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "testkit/AllocationCounter.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9Shader.h"

namespace {

// Three benchmarks time one small draw call at a time: a lit fixed-function draw, a
// pre-transformed draw from caller memory and a draw through a shader pair. Run builds a fresh
// scene for the call, stops with an error if setup did not finish, picks the shader binding, and
// warms up before the timed loop. One round number runs on through warm-up and timing, and the
// draw methods turn it into a changing state, position or constant. The vertex structs, the FVF
// flags and the strides passed at draw time describe the same memory and must change together.
struct Vertex {
    float X, Y, Z, NX, NY, NZ;
    D3DCOLOR Color;
    float U, V;
};

// Field order follows the FVF that ScreenDraw sets: 16 bytes of position with Rhw, 4 of colour, 8
// of texture coordinates, 28 in all.
struct ScreenVertex {
    float X, Y, Z, Rhw;
    D3DCOLOR Color;
    float U, V;
};

// A device drawing into its 64 x 64 back buffer with a lit, textured fixed-function state, a
// vertex and index buffer of a quad two pixels wide, and a vs_2_0 / ps_2_0 pair.
class DrawScene {
public:
    // A failed step returns early and leaves m_ready false; whatever was created by then stays in
    // the members for the destructor to release.
    DrawScene() {
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (m_d3d == nullptr) {
            return;
        }
        // Only the address of this variable serves as the window handle, and static storage keeps
        // it valid after the constructor returns.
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
        const Vertex quad[4] = {{-0.02f, -0.02f, 2, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                {0.02f, -0.02f, 2, 0, 0, -1, 0xFFFFFFFF, 1, 0},
                                {-0.02f, 0.02f, 2, 0, 0, -1, 0xFFFFFFFF, 0, 1},
                                {0.02f, 0.02f, 2, 0, 0, -1, 0xFFFFFFFF, 1, 1}};
        const WORD indices[6] = {0, 1, 2, 2, 1, 3};
        void* data = nullptr;
        // The short circuit means Lock runs only on a buffer that was created. Size 0 locks the
        // whole buffer, and FVF 0 leaves the vertex layout to SetFVF at draw time.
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
        if (m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_texture,
                                    nullptr) != D3D_OK) {
            return;
        }
        // m4x4 reads the four registers c0 to c3 and the colour comes from c4, which is why
        // ProgramDraw uploads five registers. The vertex's own normal and colour are not read.
        m_vertexShader = Shader<IDirect3DVertexShader9>("vs_2_0\n"
                                                        "dcl_position v0\n"
                                                        "dcl_texcoord0 v1\n"
                                                        "m4x4 oPos, v0, c0\n"
                                                        "mov oT0, v1\n"
                                                        "mov oD0, c4\n");
        m_pixelShader = Shader<IDirect3DPixelShader9>("ps_2_0\n"
                                                      "dcl t0.xy\n"
                                                      "dcl v0\n"
                                                      "dcl_2d s0\n"
                                                      "texld r0, t0, s0\n"
                                                      "mul oC0, r0, v0\n");
        if (m_vertexShader == nullptr || m_pixelShader == nullptr) {
            return;
        }
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        // The quad's normals are (0, 0, -1), directly against this direction, so the diffuse term
        // is at full strength.
        light.Direction = {0.0f, 0.0f, 1.0f};
        m_device->SetLight(0, &light);
        m_device->LightEnable(0, TRUE);
        // With row vectors this gives clip z = z - 1 and w = z. The quad's z of 2 becomes 1 over
        // 2, a depth of 0.5.
        D3DMATRIX projection{};
        projection.m[0][0] = 1.0f;
        projection.m[1][1] = 1.0f;
        projection.m[2][2] = 1.0f;
        projection.m[2][3] = 1.0f;
        projection.m[3][2] = -1.0f;
        m_device->SetTransform(D3DTS_PROJECTION, &projection);
        m_device->SetTexture(0, m_texture);
        // The scene stays open until the destructor, so the timed draws include no BeginScene or
        // EndScene.
        m_device->BeginScene();
        m_ready = true;
    }

    ~DrawScene() {
        if (m_device != nullptr) {
            m_device->EndScene();
        }
        // Resources go before the device and the device before the Direct3D object that made it.
        // Null entries come from a constructor that stopped early.
        for (IUnknown* object :
             {static_cast<IUnknown*>(m_vertexShader), static_cast<IUnknown*>(m_pixelShader),
              static_cast<IUnknown*>(m_texture), static_cast<IUnknown*>(m_indices),
              static_cast<IUnknown*>(m_vertices), static_cast<IUnknown*>(m_device),
              static_cast<IUnknown*>(m_d3d)}) {
            if (object != nullptr) {
                object->Release();
            }
        }
    }

    // A copy would release the same interfaces a second time.
    DrawScene(const DrawScene&) = delete;
    DrawScene& operator=(const DrawScene&) = delete;

    // FixedFunctionDraw
    //   The lit, textured quad from the buffers, with a TFACTOR change before it (a uniform).
    void FixedFunctionDraw(DWORD round) {
        // The value differs from the previous round's, so this state really changes, while the
        // calls below repeat the same arguments.
        m_device->SetRenderState(D3DRS_TEXTUREFACTOR, round);
        m_device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        m_device->SetStreamSource(0, m_vertices, 0, sizeof(Vertex));
        m_device->SetIndices(m_indices);
        m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
    }

    // ScreenDraw
    //   A pre-transformed quad from the caller's memory, as interface drawing does.
    void ScreenDraw(DWORD round) {
        // Keeps x in 0 to 59, so the right edge reaches at most 61 of the 64 pixels. Round 125
        // gives x = 5 and a quad from 5 to 7.
        const float x = static_cast<float>(round % 60);
        const ScreenVertex quad[4] = {{x, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                      {x + 2, 0, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                      {x, 2, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                                      {x + 2, 2, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
        m_device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
    }

    // ProgramDraw
    //   The quad through the shader pair, a constant changed before it.
    void ProgramDraw(DWORD round) {
        // The 16 listed values are an identity matrix for c0 to c3; the remaining four, c4, start
        // at zero.
        float constants[20] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // Red steps from 0 to 1 and wraps: round 255 gives 1.0, round 256 gives 0 again.
        constants[16] = static_cast<float>(round % 256) / 255.0f;
        constants[19] = 1.0f;
        m_device->SetVertexShaderConstantF(0, constants, 5);
        // The FVF still names the normal and colour the shader ignores, because they set the
        // offset of the texture coordinates, 28 bytes into a 36-byte vertex.
        m_device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        m_device->SetStreamSource(0, m_vertices, 0, sizeof(Vertex));
        m_device->SetIndices(m_indices);
        m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
    }

    // UseShaders
    //   Binds the shader pair, or unbinds it.
    void UseShaders(bool on) {
        // A null shader returns that stage to the fixed-function pipeline. The binding persists,
        // so Run sets it once, outside the timing.
        m_device->SetVertexShader(on ? m_vertexShader : nullptr);
        m_device->SetPixelShader(on ? m_pixelShader : nullptr);
    }

    // Check this before calling a draw method, since those use m_device without testing it.
    bool m_ready = false;

private:
    template <class Interface>
    Interface* Shader(const std::string& text) {
        // Assembles the text to tokens and creates the shader from them. The caller owns the
        // returned reference; null means that either step failed.
        ID3DXBuffer* code = nullptr;
        if (FAILED(D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), nullptr, nullptr,
                                      0, &code, nullptr))) {
            return nullptr;
        }
        Interface* shader = nullptr;
        const auto* tokens = static_cast<const DWORD*>(code->GetBufferPointer());
        HRESULT hr = D3DERR_INVALIDCALL;
        // The choice must be made at compile time: shader has the type of one interface, so the
        // other create call would not compile.
        if constexpr (std::is_same_v<Interface, IDirect3DVertexShader9>) {
            hr = m_device->CreateVertexShader(tokens, &shader);
        } else {
            hr = m_device->CreatePixelShader(tokens, &shader);
        }
        // Released only after creation, because tokens points into this buffer.
        code->Release();
        return hr == D3D_OK ? shader : nullptr;
    }

    // Each pointer owns one reference. The null defaults let the destructor tell what was created.
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
    IDirect3DVertexBuffer9* m_vertices = nullptr;
    IDirect3DIndexBuffer9* m_indices = nullptr;
    IDirect3DTexture9* m_texture = nullptr;
    IDirect3DVertexShader9* m_vertexShader = nullptr;
    IDirect3DPixelShader9* m_pixelShader = nullptr;
};

// Run
//   Times draw(round) once warm and reports the allocations per draw.
template <class Draw>
void Run(benchmark::State& state, bool shaders, Draw draw) {
    // The library may call a benchmark function several times while choosing an iteration count;
    // setup and warm-up then repeat, but outside the timed loop.
    DrawScene scene;
    if (!scene.m_ready) {
        state.SkipWithError("no device");
        return;
    }
    scene.UseShaders(shaders);
    DWORD round = 0;
    // Lets first-use work such as program linking happen untimed. 64 rounds also take ScreenDraw
    // through all 60 of its positions.
    for (int warm = 0; warm < 64; ++warm) {
        draw(scene, round++);
    }
    // Read after the warm-up, so allocations made by setup and first draws are left out.
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    for (auto _ : state) {
        draw(scene, round++);
    }
    const std::uint64_t allocations = AllocationCounter::GetAllocationCount() - before;
    // Dividing as doubles keeps rare allocations visible: 5 in 1000 draws reports 0.005. The
    // warm-up draws are not in iterations().
    state.counters["allocations_per_draw"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_D3D9FixedFunctionIndexedDraw(benchmark::State& state) {
    Run(state, false, [](DrawScene& scene, DWORD round) { scene.FixedFunctionDraw(round); });
}
BENCHMARK(BM_D3D9FixedFunctionIndexedDraw);

void BM_D3D9PreTransformedUserMemoryDraw(benchmark::State& state) {
    Run(state, false, [](DrawScene& scene, DWORD round) { scene.ScreenDraw(round); });
}
BENCHMARK(BM_D3D9PreTransformedUserMemoryDraw);

// Passes true because ProgramDraw uploads constants but does not bind the shaders itself.
void BM_D3D9ShaderPairIndexedDraw(benchmark::State& state) {
    Run(state, true, [](DrawScene& scene, DWORD round) { scene.ProgramDraw(round); });
}
BENCHMARK(BM_D3D9ShaderPairIndexedDraw);

} // namespace
