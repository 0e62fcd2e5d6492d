// The sound library's measured paths. Mix: one second of output (44100 frames) of 32 playing
// 3D samples, each resampled from 22050 and placed around the listener; under 50 ms is under
// 5 % of one core. Mp3Load: reading an MP3 file and decompressing it to a PCM block, as a 3D
// source loads; Mpg123Decode: mpg123 decoding the same bytes alone into one reused buffer.
// The load should take within 1.2 times the plain decode.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mpg123.h>
#include <string>
#include <vector>

#include "platform/sound/Mss.h"
#include "platform/sound/MssOutput.h"
#include "platform/system/ClientPath.h"
#include "testkit/TempFolder.h"
#include "testkit/WavWriter.h"

namespace {

constexpr std::uint32_t kRate = 44100;

// The tone the sound-file fuzz seeds hold: one second of 44.1 kHz stereo at 128 kbit/s.
const char* const kMp3Seed = ZORVIK_SOURCE_DIR "/fuzz/seeds/sound_file/tone-stereo.mp3";

void BM_Mix32ThreeDimensionalSamples(benchmark::State& kState) {
    TempFolder kFolder;
    kFolder.WriteFile(
        "tone.wav", WavWriter::PcmWav(WavWriter::Sine(22050, 1, 22050, 440.0f, 8000.0f), 1, 22050));
    MssUseDevicelessOutput(kRate);
    AIL_startup();
    AIL_quick_startup(1, 0, kRate, 16, 2);
    HPROENUM uiNext = HPROENUM_FIRST;
    HPROVIDER hProvider = nullptr;
    char* pcName = nullptr;
    AIL_enumerate_3D_providers(&uiNext, &hProvider, &pcName);
    AIL_open_3D_provider(hProvider);
    H3DPOBJECT hListener = AIL_open_3D_listener(hProvider);
    AIL_set_3D_position(hListener, 1.0f, 0.0f, 1.0f);
    void* pvTone = AIL_file_read(kFolder.PathOf("tone.wav").c_str(), nullptr);
    for (int i = 0; i < 32; ++i) {
        H3DSAMPLE h = AIL_allocate_3D_sample_handle(hProvider);
        AIL_set_3D_sample_file(h, pvTone);
        AIL_set_3D_sample_distances(h, 200.0f, 2.0f);
        AIL_set_3D_sample_cone(h, 90.0f, 180.0f, 0.5f);
        AIL_set_3D_sample_loop_count(h, 0);
        const float fAngle = static_cast<float>(i) * 0.4f;
        AIL_set_3D_position(h, 20.0f * std::cos(fAngle), 0.0f, 20.0f * std::sin(fAngle));
        AIL_start_3D_sample(h);
    }
    std::vector<std::int16_t> kOutput(2 * kRate);
    for (auto _ : kState) {
        MssRenderOutput(kOutput.data(), kRate);
        benchmark::DoNotOptimize(kOutput.data());
    }
    kState.counters["sources"] = static_cast<double>(AIL_active_3D_sample_count(hProvider));
    AIL_shutdown();
    AIL_mem_free_lock(pvTone);
    MssUseDevicelessOutput(0);
}
BENCHMARK(BM_Mix32ThreeDimensionalSamples)->Unit(benchmark::kMillisecond);

void BM_Mp3Load(benchmark::State& kState) {
    // The seeds lie outside the client's folders.
    AddClientRoot(ZORVIK_SOURCE_DIR "/fuzz/seeds");
    const S32 iSize = AIL_file_size(kMp3Seed);
    if (iSize <= 0) {
        kState.SkipWithError("no MP3 seed");
        return;
    }
    for (auto _ : kState) {
        void* pvFile = AIL_file_read(kMp3Seed, nullptr);
        void* pvPcm = nullptr;
        U32 uiSize = 0;
        AIL_decompress_ASI(pvFile, static_cast<U32>(iSize), kMp3Seed, &pvPcm, &uiSize, nullptr);
        AIL_mem_free_lock(pvFile);
        benchmark::DoNotOptimize(pvPcm);
        AIL_mem_free_lock(pvPcm);
    }
    RemoveClientRoot(ZORVIK_SOURCE_DIR "/fuzz/seeds");
}
BENCHMARK(BM_Mp3Load)->Unit(benchmark::kMicrosecond);

void BM_Mpg123Decode(benchmark::State& kState) {
    std::FILE* pkFile = std::fopen(kMp3Seed, "rb");
    if (pkFile == nullptr) {
        kState.SkipWithError("no MP3 seed");
        return;
    }
    std::vector<unsigned char> kMp3(1 << 20);
    kMp3.resize(std::fread(kMp3.data(), 1, kMp3.size(), pkFile));
    std::fclose(pkFile);
    mpg123_init();
    std::vector<unsigned char> kPcm(1 << 20);
    for (auto _ : kState) {
        mpg123_handle* pkHandle = mpg123_new(nullptr, nullptr);
        mpg123_param(pkHandle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        mpg123_open_feed(pkHandle);
        mpg123_feed(pkHandle, kMp3.data(), kMp3.size());
        std::size_t uiTotal = 0;
        for (;;) {
            std::size_t uiDone = 0;
            const int iResult = mpg123_read(pkHandle, kPcm.data(), kPcm.size(), &uiDone);
            uiTotal += uiDone;
            if (iResult != MPG123_OK && iResult != MPG123_NEW_FORMAT) {
                break;
            }
        }
        benchmark::DoNotOptimize(uiTotal);
        mpg123_delete(pkHandle);
    }
}
BENCHMARK(BM_Mpg123Decode)->Unit(benchmark::kMicrosecond);

} // namespace
