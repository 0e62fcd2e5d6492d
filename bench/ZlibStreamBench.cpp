// ZMemStream on 1 MB of mixed data (words of text, runs of one byte and noise) at level 6,
// beside zlib's own one-call compress2 and uncompress of the same bytes in the same run. The
// wrapper's extra cost is its staging chunk copies and the output growing 4096 bytes at a time;
// the goal is within 1.1 times of zlib alone.

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "client/services/ZMemStream.h"

namespace {

constexpr std::size_t kSize = 1 << 20;
constexpr int kLevel = 6;

using Bytes = std::vector<std::uint8_t>;

// The output depends only on size and seed, so repeated runs compress the same bytes. For text,
// length counts words rather than bytes: a length of 8 yields 24 to 56 bytes, as the words are 3
// to 7 characters long. A run repeats the low byte of its own length.
Bytes MixedBytes(std::size_t size, std::uint32_t seed) {
    static const char* const kWords[] = {"slot ", "potion ", "sword ", "Zorvik ", "quick ", "42 "};
    Bytes bytes;
    bytes.reserve(size);
    std::uint32_t state = seed;
    // The state wraps modulo 2^32. The low eight bits are dropped because they repeat with short
    // periods in such a generator; the lowest one merely alternates, which would show in the small
    // remainders taken below.
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    while (bytes.size() < size) {
        const std::uint32_t kind = next() % 3;
        // The remainder is 0 to 55, so a stretch is 8 to 63 steps long.
        const std::uint32_t length = 8 + next() % 56;
        // Both this loop and the word loop test the size, so the last stretch is cut off and the
        // result has exactly size bytes, within the reserved capacity.
        for (std::uint32_t i = 0; i < length && bytes.size() < size; i++) {
            if (kind == 0) {
                for (const char* c = kWords[next() % 6]; *c != 0 && bytes.size() < size; c++) {
                    bytes.push_back(static_cast<std::uint8_t>(*c));
                }
            } else if (kind == 1) {
                bytes.push_back(static_cast<std::uint8_t>(length));
            } else {
                bytes.push_back(static_cast<std::uint8_t>(next()));
            }
        }
    }
    return bytes;
}

const Bytes& Plain() {
    static const Bytes s_plain = MixedBytes(kSize, 2026);
    return s_plain;
}

const Bytes& Packed() {
    // Built once, on the first call. Both decompression benchmarks call this ahead of their loops,
    // so the packing stays out of their timings and both read the same input.
    static const Bytes s_packed = [] {
        uLongf size = compressBound(kSize);
        Bytes packed(size);
        compress2(packed.data(), &size, Plain().data(), kSize, kLevel);
        // compress2 has replaced the worst-case bound in size with the real length, and the unused
        // tail is cut off here.
        packed.resize(size);
        return packed;
    }();
    return s_packed;
}

void ZMemStreamCompress(benchmark::State& state) {
    const Bytes& plain = Plain();
    for (auto _ : state) {
        // A fresh stream in each pass puts its construction and destruction inside the measured
        // time.
        ZMemStream stream;
        std::uint8_t* out = nullptr;
        std::uint32_t outSize = 0;
        if (stream.Compress(plain.data(), kSize, out, outSize, kLevel) != 0) {
            state.SkipWithError("Compress failed");
            break;
        }
        benchmark::DoNotOptimize(out);
    }
    // The plain size is counted here and in the decompression benchmarks too, so all the
    // throughput figures share one base.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSize));
}

void ZlibCompress2(benchmark::State& state) {
    const Bytes& plain = Plain();
    for (auto _ : state) {
        // The output buffer is made each time, as the stream makes its own.
        uLongf size = compressBound(kSize);
        Bytes packed(size);
        if (compress2(packed.data(), &size, plain.data(), kSize, kLevel) != Z_OK) {
            state.SkipWithError("compress2 failed");
            break;
        }
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSize));
}

void ZMemStreamUncompress(benchmark::State& state) {
    const Bytes& packed = Packed();
    for (auto _ : state) {
        ZMemStream stream;
        std::uint8_t* out = nullptr;
        std::uint32_t outSize = 0;
        if (stream.Uncompress(packed.data(), static_cast<std::uint32_t>(packed.size()), out,
                              outSize) != 0 ||
            outSize != kSize) {
            state.SkipWithError("Uncompress failed");
            break;
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSize));
}

void ZlibUncompress(benchmark::State& state) {
    const Bytes& packed = Packed();
    for (auto _ : state) {
        // uncompress reads size as the capacity and overwrites it with the length produced, so it
        // has to be set again in each pass.
        uLongf size = kSize;
        Bytes plain(kSize);
        if (uncompress(plain.data(), &size, packed.data(), static_cast<uLong>(packed.size())) !=
                Z_OK ||
            size != kSize) {
            state.SkipWithError("uncompress failed");
            break;
        }
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSize));
}

} // namespace

BENCHMARK(ZMemStreamCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibCompress2)->Unit(benchmark::kMillisecond);
BENCHMARK(ZMemStreamUncompress)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZlibUncompress)->Unit(benchmark::kMicrosecond);
