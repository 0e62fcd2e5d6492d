#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/renderer/dx9/NiDX9SourceTextureData.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/d3d9/LayerSettings.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/TempFolder.h"

namespace {

constexpr std::uint16_t kSide = 1024;

// A 32-bit colour texture with a full mipmap chain.
constexpr NiTexture::FormatPrefs kPrefs(NiTexture::FormatPrefs::TRUE_COLOR_32,
                                        NiTexture::FormatPrefs::ALPHA_NONE,
                                        NiTexture::FormatPrefs::MIP_YES);

// The engine with the full image converter, a renderer on the layer's headless device and a
// 1024 x 1024 24-bit TGA file in a folder of its own.
class BenchWorld {
public:
    BenchWorld() {
        NiCoreLibraryStartup();
        NiDX9RendererInit();
        m_spConverter = new NiFullImageConverter;
        NiImageConverter::SetImageConverter(m_spConverter);

        TgaWriteOptions kOptions;
        kOptions.width = kSide;
        kOptions.height = kSide;
        kOptions.pixels.resize(std::size_t{kSide} * kSide * 3);
        for (std::size_t ui = 0; ui < kOptions.pixels.size(); ui++) {
            kOptions.pixels[ui] = static_cast<std::uint8_t>(ui * 7 + ui / 3072);
        }
        if (!m_kFolder.IsValid() || !m_kFolder.WriteFile("large.tga", WriteTga(kOptions))) {
            return;
        }
        m_kPath = m_kFolder.PathOf("large.tga");

        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(800, 600, 0, &s_iWindow, &s_iWindow);
        m_bReady = m_spRenderer != nullptr;
    }

    ~BenchWorld() {
        m_spRenderer = nullptr;
        NiImageConverter::SetImageConverter(nullptr);
        m_spConverter = nullptr;
        NiDX9RendererShutdown();
        NiCoreLibraryShutdown();
    }

    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    bool m_bReady = false;
    std::string m_kPath;
    NiFullImageConverterPtr m_spConverter;
    NiDX9RendererPtr m_spRenderer;

private:
    TempFolder m_kFolder;
};

BenchWorld& World() {
    static BenchWorld s_kWorld;
    return s_kWorld;
}

// UploadedLevels
//   The levels of the texture's Direct3D texture; 0 without one.
std::uint32_t UploadedLevels(const NiSourceTexture* pkTexture) {
    auto* pkData = dynamic_cast<NiDX9TextureData*>(pkTexture->GetRendererData());
    return pkData && pkData->GetD3DTexture() ? pkData->GetD3DTexture()->GetLevelCount() : 0u;
}

// The whole road of a texture file: read, converted with a mipmap chain, copied into a managed
// texture of 11 levels. Goal: under 25 ms.
void BM_TgaFileToMipmappedTexture(benchmark::State& kState) {
    BenchWorld& kWorld = World();
    if (!kWorld.m_bReady) {
        kState.SkipWithError("no renderer");
        return;
    }
    for (auto _ : kState) {
        NiSourceTexturePtr spTexture = NiSourceTexture::Create(kWorld.m_kPath.c_str(), kPrefs);
        if (!spTexture || UploadedLevels(spTexture) != 11) {
            kState.SkipWithError("no mipmapped texture");
            return;
        }
        benchmark::DoNotOptimize(spTexture->GetRendererData());
    }
}
BENCHMARK(BM_TgaFileToMipmappedTexture)->Unit(benchmark::kMillisecond);

// The same without the file: the image already read, converted and uploaded.
void BM_ImageToMipmappedTexture(benchmark::State& kState) {
    BenchWorld& kWorld = World();
    if (!kWorld.m_bReady) {
        kState.SkipWithError("no renderer");
        return;
    }
    const NiPixelDataPtr spImage =
        kWorld.m_spConverter->ReadImageFile(kWorld.m_kPath.c_str(), nullptr);
    if (!spImage) {
        kState.SkipWithError("no image");
        return;
    }
    for (auto _ : kState) {
        NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromPixelData(spImage, kPrefs);
        if (!spTexture || UploadedLevels(spTexture) != 11) {
            kState.SkipWithError("no mipmapped texture");
            return;
        }
        benchmark::DoNotOptimize(spTexture->GetRendererData());
    }
}
BENCHMARK(BM_ImageToMipmappedTexture)->Unit(benchmark::kMillisecond);

} // namespace
