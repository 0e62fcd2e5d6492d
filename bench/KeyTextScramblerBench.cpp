// The key-text scrambler on a few megabytes, as the font start-up runs it on its font files:
// Encode (xor with the key text and the check byte) and Decode (check, then xor). The goal is
// 1 GB/s or more for each.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "client/services/ByteBuffer.h"
#include "client/services/FontKey.h"
#include "client/services/KeyTextScrambler.h"

namespace {

void FillPattern(ByteBuffer& kBuffer, std::uint32_t uiSize) {
    kBuffer.Resize(uiSize);
    std::uint32_t uiState = 2463534242u;
    for (std::uint32_t i = 0; i < uiSize; i++) {
        uiState ^= uiState << 13;
        uiState ^= uiState >> 17;
        uiState ^= uiState << 5;
        kBuffer.GetData()[i] = static_cast<std::uint8_t>(uiState);
    }
}

void BM_KeyTextEncode(benchmark::State& kState) {
    const auto uiSize = static_cast<std::uint32_t>(kState.range(0));
    const KeyTextScrambler kScrambler(kFontKeyText);
    ByteBuffer kPlain;
    FillPattern(kPlain, uiSize);
    ByteBuffer kScrambled;
    for (auto _ : kState) {
        benchmark::DoNotOptimize(kScrambler.Encode(kScrambled, kPlain));
        benchmark::ClobberMemory();
    }
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) * uiSize);
}

void BM_KeyTextDecode(benchmark::State& kState) {
    const auto uiSize = static_cast<std::uint32_t>(kState.range(0));
    const KeyTextScrambler kScrambler(kFontKeyText);
    ByteBuffer kPlain;
    FillPattern(kPlain, uiSize);
    ByteBuffer kScrambled;
    if (!kScrambler.Encode(kScrambled, kPlain)) {
        kState.SkipWithError("encode failed");
        return;
    }
    ByteBuffer kOut;
    for (auto _ : kState) {
        benchmark::DoNotOptimize(kScrambler.Decode(kOut, kScrambled));
        benchmark::ClobberMemory();
    }
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) * uiSize);
}

// The output buffer is made again on every call, as the start-up does; a font file is 1 to 4
// megabytes.
BENCHMARK(BM_KeyTextEncode)->Arg(1 << 20)->Arg(4 << 20);
BENCHMARK(BM_KeyTextDecode)->Arg(1 << 20)->Arg(4 << 20);

} // namespace
