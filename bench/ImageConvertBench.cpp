#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiPixelFormat.h"
#include "engine/renderer/image/NiDXTDecoder.h"
#include "engine/renderer/image/NiFullImageConverter.h"

namespace {

constexpr std::uint32_t SIDE = 1024;

// Fills every byte of every level with a pattern of its position.
void FillPattern(NiPixelData& kData) {
    std::uint8_t* puc = kData.GetPixels(0);
    const std::uint32_t uiSize = kData.GetSizeInBytes();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        puc[ui] = static_cast<std::uint8_t>(ui * 131 + (ui >> 9));
    }
}

// A 1024 x 1024 RGBA32 image to the device's BGRA32 with its mipmap chain built on the way.
void BM_ConvertRGBA32ToBGRA32WithMipmaps(benchmark::State& kState) {
    NiFullImageConverterPtr spConverter = new NiFullImageConverter;
    NiPixelDataPtr spSrc = new NiPixelData(SIDE, SIDE, NiPixelFormat::RGBA32);
    FillPattern(*spSrc);
    for (auto _ : kState) {
        NiPixelDataPtr spOut =
            spConverter->ConvertPixelData(*spSrc, NiPixelFormat::BGRA32, nullptr, true);
        benchmark::DoNotOptimize(spOut->GetPixels(0));
    }
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * SIDE * SIDE);
}
BENCHMARK(BM_ConvertRGBA32ToBGRA32WithMipmaps)->Unit(benchmark::kMillisecond);

// The same image without mipmaps: the row converter alone.
void BM_ConvertRGBA32ToBGRA32(benchmark::State& kState) {
    NiFullImageConverterPtr spConverter = new NiFullImageConverter;
    NiPixelDataPtr spSrc = new NiPixelData(SIDE, SIDE, NiPixelFormat::RGBA32);
    FillPattern(*spSrc);
    for (auto _ : kState) {
        NiPixelDataPtr spOut =
            spConverter->ConvertPixelData(*spSrc, NiPixelFormat::BGRA32, nullptr, false);
        benchmark::DoNotOptimize(spOut->GetPixels(0));
    }
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * SIDE * SIDE);
}
BENCHMARK(BM_ConvertRGBA32ToBGRA32)->Unit(benchmark::kMillisecond);

// A 1024 x 1024 RGB24 image to 16-bit BGR565 with mipmaps: the chain is built in RGB24 first.
void BM_ConvertRGB24ToBGR565WithMipmaps(benchmark::State& kState) {
    NiFullImageConverterPtr spConverter = new NiFullImageConverter;
    NiPixelDataPtr spSrc = new NiPixelData(SIDE, SIDE, NiPixelFormat::RGB24);
    FillPattern(*spSrc);
    for (auto _ : kState) {
        NiPixelDataPtr spOut =
            spConverter->ConvertPixelData(*spSrc, NiPixelFormat::BGR565, nullptr, true);
        benchmark::DoNotOptimize(spOut->GetPixels(0));
    }
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * SIDE * SIDE);
}
BENCHMARK(BM_ConvertRGB24ToBGR565WithMipmaps)->Unit(benchmark::kMillisecond);

// A 1024 x 1024 DXT1, DXT3 or DXT5 image of noise blocks expanded to RGBA32 (DXT3 and DXT5
// with byte shuffles where the processor has them, unless bShuffles is false).
void DecodeBlocks(benchmark::State& kState, const NiPixelFormat& kFormat, bool bShuffles = true) {
    NiDXTDecoder kDecoder;
    if (!bShuffles) {
        kDecoder.SetByteShuffles(false);
    }
    NiPixelDataPtr spSrc = new NiPixelData(SIDE, SIDE, kFormat);
    FillPattern(*spSrc);
    for (auto _ : kState) {
        NiPixelDataPtr spOut = kDecoder.Decompress(*spSrc);
        benchmark::DoNotOptimize(spOut->GetPixels(0));
    }
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * SIDE * SIDE);
}

void BM_DecodeDXT5(benchmark::State& kState) {
    DecodeBlocks(kState, NiPixelFormat::DXT5);
}
BENCHMARK(BM_DecodeDXT5)->Unit(benchmark::kMillisecond);

// DXT5 through the SSE2 loop that processors without SSSE3 run.
void BM_DecodeDXT5WithoutByteShuffles(benchmark::State& kState) {
    DecodeBlocks(kState, NiPixelFormat::DXT5, false);
}
BENCHMARK(BM_DecodeDXT5WithoutByteShuffles)->Unit(benchmark::kMillisecond);

void BM_DecodeDXT3(benchmark::State& kState) {
    DecodeBlocks(kState, NiPixelFormat::DXT3);
}
BENCHMARK(BM_DecodeDXT3)->Unit(benchmark::kMillisecond);

// DXT3 through the SSE2 loop that processors without SSSE3 run.
void BM_DecodeDXT3WithoutByteShuffles(benchmark::State& kState) {
    DecodeBlocks(kState, NiPixelFormat::DXT3, false);
}
BENCHMARK(BM_DecodeDXT3WithoutByteShuffles)->Unit(benchmark::kMillisecond);

void BM_DecodeDXT1(benchmark::State& kState) {
    DecodeBlocks(kState, NiPixelFormat::DXT1);
}
BENCHMARK(BM_DecodeDXT1)->Unit(benchmark::kMillisecond);

} // namespace
