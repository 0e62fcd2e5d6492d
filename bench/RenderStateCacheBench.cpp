#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9RenderStateHost.h"
#include "engine/renderer/dx9/NiDX9ShaderConstantCache.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9RenderStateDefaults.h"
#include "testkit/AllocationCounter.h"

namespace {

constexpr std::uint32_t kDraws = 5000;
constexpr std::uint32_t kStatesPerDraw = 20;
constexpr std::uint32_t kTexturesPerDraw = 2;
constexpr std::uint32_t kRegistersPerDraw = 8;
constexpr std::uint32_t kTexturePool = 16;

// One recorded draw: the render states, texture bindings and vertex float registers set for
// it, in the order the engine sets them.
struct RecordedDraw {
    std::uint32_t m_auiStates[kStatesPerDraw];
    std::uint32_t m_auiValues[kStatesPerDraw];
    IDirect3DBaseTexture9* m_apkTextures[kTexturesPerDraw];
    float m_afRegisters[kRegistersPerDraw * 4];
};

// The renderer as the cache sees it: the layer's device, hardware vertex processing.
class BenchHost : public NiDX9RenderStateHost {
public:
    IDirect3DDevice9* GetD3DDevice() const override { return m_pkDevice; }
    bool GetSWVertexProcessing() const override { return false; }
    bool GetMixedVertexProcessing() const override { return false; }
    std::uint32_t GetTextureStageCount() const override { return 8; }

    IDirect3DDevice9* m_pkDevice = nullptr;
};

// A device of the Direct3D 9 layer (its call log counting but not recording, as in a running
// client), a pool of textures and the trace: every value of a draw is that of the draw before
// with probability 0.9, otherwise a different one.
class BenchWorld {
public:
    BenchWorld() {
        NiCoreLibraryStartup();
        m_pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
        static int s_iWindow = 0;
        D3DPRESENT_PARAMETERS kParams{};
        kParams.BackBufferWidth = 64;
        kParams.BackBufferHeight = 64;
        kParams.BackBufferCount = 1;
        kParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
        kParams.hDeviceWindow = &s_iWindow;
        kParams.Windowed = TRUE;
        kParams.EnableAutoDepthStencil = TRUE;
        kParams.AutoDepthStencilFormat = D3DFMT_D24S8;
        if (m_pkD3D == nullptr || m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, &s_iWindow,
                                                        D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                                        &kParams, &m_kHost.m_pkDevice) != D3D_OK) {
            return;
        }
        for (std::uint32_t i = 0; i < kTexturePool; ++i) {
            IDirect3DTexture9* pkTexture = nullptr;
            if (m_kHost.m_pkDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                  &pkTexture, nullptr) != D3D_OK) {
                return;
            }
            m_kTextures.push_back(pkTexture);
        }
        m_kHost.m_pkDevice->GetDeviceCaps(&m_kCaps);
        MakeTrace();
        m_bReady = true;
    }

    ~BenchWorld() {
        for (IDirect3DTexture9* pkTexture : m_kTextures) {
            pkTexture->Release();
        }
        if (m_kHost.m_pkDevice != nullptr) {
            m_kHost.m_pkDevice->Release();
        }
        if (m_pkD3D != nullptr) {
            m_pkD3D->Release();
        }
        NiCoreLibraryShutdown();
    }

    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    bool m_bReady = false;
    BenchHost m_kHost;
    D3DCAPS9 m_kCaps{};
    std::vector<RecordedDraw> m_kTrace;

private:
    void MakeTrace() {
        std::mt19937 kRandom(20261227u);
        std::uniform_real_distribution<float> kChance(0.0f, 1.0f);
        auto changes = [&] { return kChance(kRandom) < 0.1f; };

        // Twenty distinct render states from the default table, spread over it.
        RecordedDraw kDraw{};
        for (std::uint32_t i = 0; i < kStatesPerDraw; ++i) {
            kDraw.m_auiStates[i] = d3d9::kRenderStateDefaults[i * 5].State;
            kDraw.m_auiValues[i] = 1;
        }
        for (std::uint32_t i = 0; i < kTexturesPerDraw; ++i) {
            kDraw.m_apkTextures[i] = m_kTextures[i];
        }
        for (float& fRegister : kDraw.m_afRegisters) {
            fRegister = 0.5f;
        }
        m_kTrace.reserve(kDraws);
        for (std::uint32_t uiDraw = 0; uiDraw < kDraws; ++uiDraw) {
            for (std::uint32_t& uiValue : kDraw.m_auiValues) {
                if (changes()) {
                    uiValue = uiValue % 4 + 1;
                }
            }
            for (std::uint32_t i = 0; i < kTexturesPerDraw; ++i) {
                if (changes()) {
                    kDraw.m_apkTextures[i] = m_kTextures[kRandom() % kTexturePool];
                }
            }
            for (std::uint32_t i = 0; i < kRegistersPerDraw; ++i) {
                if (changes()) {
                    kDraw.m_afRegisters[i * 4] += 1.0f;
                }
            }
            m_kTrace.push_back(kDraw);
        }
    }

    IDirect3D9* m_pkD3D = nullptr;
    std::vector<IDirect3DTexture9*> m_kTextures;
};

// DeviceCallsPerFrame
//   The device calls one replay makes (counted by the layer's call log).
template <class Replay>
double DeviceCallsPerFrame(Replay&& replay) {
    d3d9::Calls().Clear();
    replay();
    return static_cast<double>(d3d9::Calls().Count("IDirect3DDevice9::SetRenderState") +
                               d3d9::Calls().Count("IDirect3DDevice9::SetTexture") +
                               d3d9::Calls().Count("IDirect3DDevice9::SetVertexShaderConstantF"));
}

// AllocationsPerFrame
//   Heap allocations per iteration (one replay of the whole trace) since uiBefore.
double AllocationsPerFrame(std::uint64_t uiBefore, const benchmark::State& kState) {
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    return static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
}

// ReplayStraight
//   The trace sent straight to the device: every state, binding and register of every draw.
void ReplayStraight(const std::vector<RecordedDraw>& kTrace, IDirect3DDevice9* pkDevice) {
    for (const RecordedDraw& kDraw : kTrace) {
        for (std::uint32_t i = 0; i < kStatesPerDraw; ++i) {
            pkDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(kDraw.m_auiStates[i]),
                                     kDraw.m_auiValues[i]);
        }
        for (std::uint32_t i = 0; i < kTexturesPerDraw; ++i) {
            pkDevice->SetTexture(i, kDraw.m_apkTextures[i]);
        }
        pkDevice->SetVertexShaderConstantF(0, kDraw.m_afRegisters, kRegistersPerDraw);
    }
}

// ReplayCached
//   The same trace through the state cache: states and bindings reach the device only when
//   they change; the registers are written to the constant cache and committed before each
//   draw.
void ReplayCached(const std::vector<RecordedDraw>& kTrace, NiDX9RenderStateCache* pkCache) {
    NiDX9ShaderConstantCache* pkConstants = pkCache->GetShaderConstantCache();
    for (const RecordedDraw& kDraw : kTrace) {
        for (std::uint32_t i = 0; i < kStatesPerDraw; ++i) {
            pkCache->SetRenderState(kDraw.m_auiStates[i], kDraw.m_auiValues[i], false);
        }
        for (std::uint32_t i = 0; i < kTexturesPerDraw; ++i) {
            pkCache->SetTexture(i, kDraw.m_apkTextures[i]);
        }
        pkConstants->SetVertexShaderConstantF(0, kDraw.m_afRegisters, kRegistersPerDraw, false);
        pkConstants->Commit();
    }
}

// MakeCache
//   A state cache for the world's device in the engine's start state; null when none.
NiDX9RenderStateCachePtr MakeCache(BenchWorld& kWorld) {
    NiDX9RenderStateCachePtr spCache =
        NiDX9RenderStateCache::Create(&kWorld.m_kHost, &kWorld.m_kCaps, true);
    if (spCache != nullptr) {
        spCache->ResetToDefaults();
    }
    return spCache;
}

void BM_TraceStraightToDevice(benchmark::State& kState) {
    BenchWorld kWorld;
    if (!kWorld.m_bReady) {
        kState.SkipWithError("no device");
        return;
    }
    auto replay = [&] { ReplayStraight(kWorld.m_kTrace, kWorld.m_kHost.m_pkDevice); };
    replay();
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        replay();
    }
    kState.counters["allocs/frame"] = AllocationsPerFrame(uiBefore, kState);
    kState.counters["draws/frame"] = kDraws;
    kState.counters["calls/frame"] = DeviceCallsPerFrame(replay);
}
BENCHMARK(BM_TraceStraightToDevice)->Unit(benchmark::kMicrosecond);

void BM_TraceThroughStateCache(benchmark::State& kState) {
    BenchWorld kWorld;
    NiDX9RenderStateCachePtr spCache = kWorld.m_bReady ? MakeCache(kWorld) : nullptr;
    if (spCache == nullptr) {
        kState.SkipWithError("no device or cache");
        return;
    }
    auto replay = [&] { ReplayCached(kWorld.m_kTrace, spCache); };
    replay();
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        replay();
    }
    kState.counters["allocs/frame"] = AllocationsPerFrame(uiBefore, kState);
    kState.counters["draws/frame"] = kDraws;
    kState.counters["calls/frame"] = DeviceCallsPerFrame(replay);
}
BENCHMARK(BM_TraceThroughStateCache)->Unit(benchmark::kMicrosecond);

// Both replays in turn within each iteration, so that both see the same machine load; the
// counter is the straight replay's time over the cached one's.
void BM_TraceCacheSpeedup(benchmark::State& kState) {
    BenchWorld kWorld;
    NiDX9RenderStateCachePtr spCache = kWorld.m_bReady ? MakeCache(kWorld) : nullptr;
    if (spCache == nullptr) {
        kState.SkipWithError("no device or cache");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration kStraight{};
    Clock::duration kCached{};
    for (auto _ : kState) {
        const Clock::time_point kStart = Clock::now();
        ReplayStraight(kWorld.m_kTrace, kWorld.m_kHost.m_pkDevice);
        const Clock::time_point kMiddle = Clock::now();
        ReplayCached(kWorld.m_kTrace, spCache);
        kCached += Clock::now() - kMiddle;
        kStraight += kMiddle - kStart;
    }
    kState.counters["speedup"] =
        static_cast<double>(kStraight.count()) / static_cast<double>(kCached.count());
}
BENCHMARK(BM_TraceCacheSpeedup)->Unit(benchmark::kMicrosecond);

} // namespace
