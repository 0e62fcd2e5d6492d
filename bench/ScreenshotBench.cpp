// The screenshot of a 1024 x 768 screen, whole and by stages, against libjpeg-turbo encoding
// the same pixels alone. The whole screenshot's goal is at most 1.2 times the encoding alone,
// measured in the same run (`ratio` beside `goal_ratio`).

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/services/JpegScreenshot.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/d3d9/Device9.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/d3dx9/D3DX9Surface.h"
#include "testkit/AllocationCounter.h"
#include "testkit/TempFolder.h"

namespace {

constexpr UINT kWidth = 1024;
constexpr UINT kHeight = 768;

// A 1024 x 768 screen showing a presented 1024 x 768 frame of a renderer on the layer's
// headless device, the same picture as 24-bit pixels, and a folder for the files.
class BenchWorld {
public:
    BenchWorld() {
        NiCoreLibraryStartup();
        d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
        kSystem.Adapters[0].DesktopMode = {kWidth, kHeight, 60, D3DFMT_X8R8G8B8};
        d3d9::SetSystemDescription(kSystem);
        NiDX9RendererInit();
        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(kWidth, kHeight, 0, &s_iWindow, &s_iWindow);
        if (!m_spRenderer || !m_kFolder.IsValid()) {
            return;
        }
        IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
        // Bands of colour, so the encoder has edges to work on.
        for (UINT uiBand = 0; uiBand < 16; ++uiBand) {
            const D3DRECT kRect{static_cast<LONG>(uiBand * 64), 0,
                                static_cast<LONG>(uiBand * 64 + 64), static_cast<LONG>(kHeight)};
            pkDevice->Clear(1, &kRect, D3DCLEAR_TARGET,
                            0xFF000000u | (uiBand * 0x0F1B2Du & 0xFFFFFFu), 1.0f, 0);
        }
        pkDevice->Present(nullptr, nullptr, nullptr, nullptr);
        m_kPath = m_kFolder.PathOf("shot.jpg");
        m_bReady = ReadPixels(pkDevice);
    }

    ~BenchWorld() {
        m_spRenderer = nullptr;
        NiDX9RendererShutdown();
        NiCoreLibraryShutdown();
    }

    // RemoveShot
    //   Deletes the file written, as a screenshot always makes a new file (rewriting one in
    //   place makes the file system flush it on close).
    void RemoveShot() const { std::remove(m_kPath.c_str()); }

    bool m_bReady = false;
    NiDX9RendererPtr m_spRenderer;
    TempFolder m_kFolder;
    std::string m_kPath;
    std::vector<std::uint8_t> m_kBgr; // the screen as B, G, R bytes, rows packed

private:
    // ReadPixels
    //   The front buffer as 24-bit pixels; false on failure.
    bool ReadPixels(IDirect3DDevice9* pkDevice) {
        IDirect3DSurface9* pkScreen = nullptr;
        if (FAILED(pkDevice->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8,
                                                         D3DPOOL_SYSTEMMEM, &pkScreen, nullptr))) {
            return false;
        }
        D3DLOCKED_RECT kLocked{};
        bool bRead = SUCCEEDED(pkDevice->GetFrontBufferData(0, pkScreen)) &&
                     SUCCEEDED(pkScreen->LockRect(&kLocked, nullptr, D3DLOCK_READONLY));
        if (bRead) {
            m_kBgr.resize(std::size_t{kWidth} * kHeight * 3);
            for (UINT uiY = 0; uiY < kHeight; ++uiY) {
                const auto* pucRow = static_cast<const std::uint8_t*>(kLocked.pBits) +
                                     static_cast<std::size_t>(kLocked.Pitch) * uiY;
                for (UINT uiX = 0; uiX < kWidth; ++uiX) {
                    std::memcpy(&m_kBgr[(std::size_t{uiY} * kWidth + uiX) * 3], pucRow + uiX * 4,
                                3);
                }
            }
            pkScreen->UnlockRect();
        }
        pkScreen->Release();
        return bRead;
    }
};

BenchWorld& World() {
    static BenchWorld s_kWorld;
    return s_kWorld;
}

// ReportAllocations
//   The allocations made per iteration since uiBefore.
void ReportAllocations(benchmark::State& kState, std::uint64_t uiBefore) {
    const auto dIterations = static_cast<double>(kState.iterations());
    kState.counters["allocs_per_iter"] =
        static_cast<double>(AllocationCounter::GetAllocationCount() - uiBefore) /
        (dIterations > 0 ? dIterations : 1.0);
}

// MedianEncodeMs
//   The median time of libjpeg-turbo encoding the world's pixels alone (baseline, 4:2:0,
//   quality 75, into memory), over 21 runs; negative when the encoder fails.
double MedianEncodeMs(const BenchWorld& kWorld) {
    tjhandle pkEncoder = tjInitCompress();
    const unsigned long uiCapacity = tjBufSize(kWidth, kHeight, TJSAMP_420);
    unsigned char* pucBuffer = tjAlloc(static_cast<int>(uiCapacity));
    std::array<double, 21> adRuns{};
    bool bEncoded = pkEncoder != nullptr && pucBuffer != nullptr;
    for (double& dRun : adRuns) {
        unsigned long uiSize = uiCapacity;
        const auto kStart = std::chrono::steady_clock::now();
        bEncoded = bEncoded && tjCompress2(pkEncoder, kWorld.m_kBgr.data(), kWidth, kWidth * 3,
                                           kHeight, TJPF_BGR, &pucBuffer, &uiSize, TJSAMP_420, 75,
                                           TJFLAG_NOREALLOC) == 0;
        dRun = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart)
                   .count();
    }
    tjFree(pucBuffer);
    tjDestroy(pkEncoder);
    std::sort(adRuns.begin(), adRuns.end());
    return bEncoded ? adRuns[adRuns.size() / 2] : -1.0;
}

// The whole screenshot: front buffer copy, conversion to 24 bits, encoding and the file,
// against the encoding alone measured in the same run just before: `ratio` is the
// screenshot's time over the encoding's. The file is removed with the clock stopped: a
// player's screenshots stay, and each one makes a new file.
void BM_Screenshot1024x768(benchmark::State& kState) {
    BenchWorld& kWorld = World();
    if (!kWorld.m_bReady) {
        kState.SkipWithError("no renderer");
        return;
    }
    const double dEncodeMs = MedianEncodeMs(kWorld);
    if (dEncodeMs <= 0.0) {
        kState.SkipWithError("the encoder failed");
        return;
    }
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    double dShotMs = 0.0;
    for (auto _ : kState) {
        const auto kStart = std::chrono::steady_clock::now();
        const bool bWritten = CaptureAndSaveScreenshot(kWorld.m_spRenderer, nullptr,
                                                       kWorld.m_kPath.c_str(), nullptr, 0);
        dShotMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart)
                .count();
        benchmark::DoNotOptimize(bWritten);
        if (!bWritten) {
            kState.SkipWithError("no screenshot");
            return;
        }
        kState.PauseTiming();
        kWorld.RemoveShot();
        kState.ResumeTiming();
    }
    ReportAllocations(kState, uiBefore);
    const auto dIterations =
        static_cast<double>(std::max<benchmark::IterationCount>(kState.iterations(), 1));
    kState.counters["encode_ms"] = dEncodeMs;
    kState.counters["ratio"] = dShotMs / dIterations / dEncodeMs;
    kState.counters["goal_ratio"] = 1.2;
}
BENCHMARK(BM_Screenshot1024x768)->Unit(benchmark::kMillisecond);

// The stages on their own: the front buffer copy into a new surface; the cut into 24 bits;
// the encoding and the file.
void BM_StageCapture(benchmark::State& kState) {
    BenchWorld& kWorld = World();
    IDirect3DDevice9* pkDevice = kWorld.m_bReady ? kWorld.m_spRenderer->GetD3DDevice() : nullptr;
    if (pkDevice == nullptr) {
        kState.SkipWithError("no renderer");
        return;
    }
    for (auto _ : kState) {
        IDirect3DSurface9* pkScreen = nullptr;
        pkDevice->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                              &pkScreen, nullptr);
        benchmark::DoNotOptimize(pkDevice->GetFrontBufferData(0, pkScreen));
        pkScreen->Release();
    }
}
BENCHMARK(BM_StageCapture)->Unit(benchmark::kMillisecond);

void BM_StageConvert(benchmark::State& kState) {
    BenchWorld& kWorld = World();
    IDirect3DDevice9* pkDevice = kWorld.m_bReady ? kWorld.m_spRenderer->GetD3DDevice() : nullptr;
    IDirect3DSurface9* pkScreen = nullptr;
    if (pkDevice == nullptr ||
        FAILED(pkDevice->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8,
                                                     D3DPOOL_SYSTEMMEM, &pkScreen, nullptr))) {
        kState.SkipWithError("no renderer");
        return;
    }
    pkDevice->GetFrontBufferData(0, pkScreen);
    const RECT kArea{0, 0, static_cast<LONG>(kWidth), static_cast<LONG>(kHeight)};
    for (auto _ : kState) {
        IDirect3DSurface9* pkRgb = nullptr;
        pkDevice->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_R8G8B8, D3DPOOL_SYSTEMMEM,
                                              &pkRgb, nullptr);
        benchmark::DoNotOptimize(D3DXLoadSurfaceFromSurface(pkRgb, nullptr, nullptr, pkScreen,
                                                            nullptr, &kArea, D3DX_FILTER_NONE, 0));
        pkRgb->Release();
    }
    pkScreen->Release();
}
BENCHMARK(BM_StageConvert)->Unit(benchmark::kMillisecond);

void BM_StageEncodeAndWrite(benchmark::State& kState) {
    BenchWorld& kWorld = World();
    if (!kWorld.m_bReady) {
        kState.SkipWithError("no renderer");
        return;
    }
    for (auto _ : kState) {
        benchmark::DoNotOptimize(WriteJpeg(kWorld.m_kPath.c_str(), kWorld.m_kBgr.data(),
                                           static_cast<int>(kWidth * 3), kWidth, kHeight,
                                           JpegParams()));
        kWorld.RemoveShot();
    }
}
BENCHMARK(BM_StageEncodeAndWrite)->Unit(benchmark::kMillisecond);

// libjpeg-turbo alone on the same pixels: baseline, 4:2:0, quality 75, into memory.
void BM_TurboJpegEncode1024x768(benchmark::State& kState) {
    BenchWorld& kWorld = World();
    if (!kWorld.m_bReady) {
        kState.SkipWithError("no renderer");
        return;
    }
    tjhandle pkEncoder = tjInitCompress();
    const unsigned long uiCapacity = tjBufSize(kWidth, kHeight, TJSAMP_420);
    unsigned char* pucBuffer = tjAlloc(static_cast<int>(uiCapacity));
    for (auto _ : kState) {
        unsigned long uiSize = uiCapacity;
        const int iResult =
            tjCompress2(pkEncoder, kWorld.m_kBgr.data(), kWidth, kWidth * 3, kHeight, TJPF_BGR,
                        &pucBuffer, &uiSize, TJSAMP_420, 75, TJFLAG_NOREALLOC);
        benchmark::DoNotOptimize(iResult);
        benchmark::DoNotOptimize(uiSize);
    }
    tjFree(pucBuffer);
    tjDestroy(pkEncoder);
}
BENCHMARK(BM_TurboJpegEncode1024x768)->Unit(benchmark::kMillisecond);

} // namespace
