/*
 * Measures the CPU cost the Direct3D 9 layer adds to a fixed-function draw: building a key from
 * the device's states, finding the program for that key, and generating a program. A scene object
 * sets up one device per kind of draw, and the benchmarks only read those states, so no geometry
 * is drawn. The two look-up benchmarks fill a cache of their own before the allocation count
 * starts, which leaves the measured loop with keys the cache has already seen. The last benchmark
 * goes round the cache and calls the generator directly.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "testkit/AllocationCounter.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/detail/DeviceImpl.h"
#include "platform/d3d9/detail/FixedFunctionCache.h"
#include "platform/d3d9/detail/FixedFunctionKey.h"

namespace {

// Must match the cases of Configure: setup 0 is its default branch and 1 to 5 are the numbered
// ones. A larger value would add devices with the same states as setup 0.
constexpr int kSetups = 6;

// Devices of the Direct3D 9 layer, each holding the states of one kind of draw of a scene:
// lit and textured with fog, two-stage detail maps, vertex-blended skin, a pre-transformed
// interface quad, an alpha-tested foliage draw and an unlit glow. Keying a draw reads one
// of them; the cache is shared, as it is by a frame's draws.
class BenchScene {
public:
    // An early return leaves m_ready false; the destructor still releases whatever was made by
    // then.
    BenchScene() {
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (m_d3d == nullptr) {
            return;
        }
        for (int i = 0; i < kSetups; ++i) {
            IDirect3DDevice9* device = MakeDevice();
            if (device == nullptr) {
                return;
            }
            // Stored before it is configured, so the destructor owns the device from here on.
            m_devices.push_back(device);
            Configure(device, i);
        }
        m_ready = true;
    }

    // Releases in the reverse order of creation: textures, devices, then the interface they came
    // from. It also runs for a half-built scene, hence the null check.
    ~BenchScene() {
        for (IDirect3DTexture9* texture : m_textures) {
            texture->Release();
        }
        for (IDirect3DDevice9* device : m_devices) {
            device->Release();
        }
        if (m_d3d != nullptr) {
            m_d3d->Release();
        }
    }

    // The scene holds raw COM pointers and releases each once; a copy would release them a second
    // time.
    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;

    // The index is not checked: setup must lie in 0 to kSetups - 1, and callers test m_ready
    // first.
    const d3d9::DeviceStates& States(int setup) const {
        return d3d9::AsDevice(m_devices[static_cast<std::size_t>(setup)])->States();
    }

    bool m_ready = false;

private:
    IDirect3DDevice9* MakeDevice() {
        // Only the address is used, as the window handle; being static, it outlives every device.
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
        IDirect3DDevice9* device = nullptr;
        if (m_d3d->CreateDevice(0, D3DDEVTYPE_HAL, &s_window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                &params, &device) != D3D_OK) {
            return nullptr;
        }
        return device;
    }

    // The scene keeps the creation reference until its destructor. On failure the result is null,
    // which SetTexture takes as an empty stage.
    IDirect3DTexture9* Texture(IDirect3DDevice9* device) {
        IDirect3DTexture9* texture = nullptr;
        if (device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                  nullptr) == D3D_OK) {
            m_textures.push_back(texture);
        }
        return texture;
    }

    // The shared states come first and the switch then overrides some of them, so the order
    // matters: setup 3 turns off the fog enabled for all.
    void Configure(IDirect3DDevice9* d, int setup) {
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Direction = {0.0f, -1.0f, 0.0f};
        light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        d->SetLight(0, &light);
        d->LightEnable(0, TRUE);
        // SetLight copies the structure, so reusing it leaves light 0 directional; light 1
        // inherits the diffuse colour and direction fields.
        light.Type = D3DLIGHT_POINT;
        light.Range = 50.0f;
        light.Attenuation0 = 1.0f;
        d->SetLight(1, &light);
        d->LightEnable(1, TRUE);
        d->SetTexture(0, Texture(d));
        d->SetTexture(1, Texture(d));
        d->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2);
        d->SetRenderState(D3DRS_FOGENABLE, TRUE);
        d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        switch (setup) {
        case 1:
            // Stage 1 is disabled by default, so the second texture, though bound in every setup,
            // takes part only where a colour operation is set, here and in setup 5.
            d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
            d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
            break;
        case 2:
            d->SetFVF(D3DFVF_XYZB3 | D3DFVF_NORMAL | D3DFVF_TEX1);
            d->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_2WEIGHTS);
            d->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
            break;
        case 3:
            // XYZRHW positions are already in screen space and skip transform and lighting.
            d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
            d->SetRenderState(D3DRS_FOGENABLE, FALSE);
            d->SetRenderState(D3DRS_LIGHTING, FALSE);
            d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            break;
        case 4:
            d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
            d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
            d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            break;
        case 5:
            d->SetRenderState(D3DRS_LIGHTING, FALSE);
            d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
            d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
            break;
        default:
            break;
        }
    }

    IDirect3D9* m_d3d = nullptr;
    std::vector<IDirect3DDevice9*> m_devices;
    std::vector<IDirect3DTexture9*> m_textures;
};

// Per draw: the key from the device's states and the look-up of its program, the draws going
// round the scene's kinds so consecutive draws differ.
void BM_FixedFunctionKeyAndLookup(benchmark::State& state) {
    BenchScene scene;
    if (!scene.m_ready) {
        state.SkipWithError("no device");
        return;
    }
    d3d9::FixedFunctionCache cache;
    d3d9::FixedFunctionKey key;
    // Looks up each kind once, so that first-time generation falls outside the allocation count.
    for (int i = 0; i < kSetups; ++i) {
        d3d9::BuildFixedFunctionKey(scene.States(i), key);
        cache.Find(key);
    }
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    int setup = 0;
    for (auto _ : state) {
        d3d9::BuildFixedFunctionKey(scene.States(setup), key);
        benchmark::DoNotOptimize(&cache.Find(key));
        // Steps 0, 1, 2, 3, 4, 5 and back to 0: at 5, setup + 1 equals kSetups.
        setup = setup + 1 == kSetups ? 0 : setup + 1;
    }
    const std::uint64_t allocations = AllocationCounter::GetAllocationCount() - before;
    state.counters["allocations_per_draw"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // Counted over the cache's whole life, so the programs generated by the warm-up are included.
    state.counters["generations"] = static_cast<double>(cache.Generations());
}
BENCHMARK(BM_FixedFunctionKeyAndLookup);

// Per draw with the states of the previous draw, the common case inside one material.
void BM_FixedFunctionSameStateDraws(benchmark::State& state) {
    BenchScene scene;
    if (!scene.m_ready) {
        state.SkipWithError("no device");
        return;
    }
    d3d9::FixedFunctionCache cache;
    d3d9::FixedFunctionKey key;
    d3d9::BuildFixedFunctionKey(scene.States(0), key);
    cache.Find(key);
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    for (auto _ : state) {
        // The key is rebuilt although nothing changed, so the time covers a full build plus a hit.
        d3d9::BuildFixedFunctionKey(scene.States(0), key);
        benchmark::DoNotOptimize(&cache.Find(key));
    }
    const std::uint64_t allocations = AllocationCounter::GetAllocationCount() - before;
    state.counters["allocations_per_draw"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FixedFunctionSameStateDraws);

// Generating a program on a miss, for scale: the cost a new key pays once.
void BM_FixedFunctionGenerate(benchmark::State& state) {
    BenchScene scene;
    if (!scene.m_ready) {
        state.SkipWithError("no device");
        return;
    }
    d3d9::FixedFunctionKey key;
    d3d9::BuildFixedFunctionKey(scene.States(0), key);
    // Declared outside the loop: every iteration generates into the same object, and its
    // construction is not timed. The key is that of setup 0 alone, so other kinds of draw may cost
    // more or less.
    d3d9::FixedFunctionProgram program;
    for (auto _ : state) {
        d3d9::GenerateFixedFunctionProgram(key, program);
        benchmark::DoNotOptimize(program.FragmentSource.data());
    }
}
BENCHMARK(BM_FixedFunctionGenerate);

} // namespace
