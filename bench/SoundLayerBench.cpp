// The sound layer's frame: SoundManager::Update (the listener at the camera, the audio system's
// update, every pool's range test, reaping and trimming) with 32 positioned sources playing,
// beside mixing those 32 sources for one 16.7 ms frame (735 frames at 44.1 kHz) in the same
// process, as BM_Mix32ThreeDimensionalSamples of bench_sound mixes. Goal: the update costs less
// than the mix (`ratio` of `update_us` over `mix_us` beside `goal_ratio` 1), with no allocation
// per frame (`allocs_per_iter`). BM_CachedReplay restarts one cached interface sound (then
// stops and reaps the channel, so that every iteration is a replay); it too allocates nothing
// (`allocs_per_iter`).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/world/sound/InterfaceSoundChannel.h"
#include "client/world/sound/RecyclingSoundPool.h"
#include "client/world/sound/SoundManager.h"
#include "client/world/sound/SoundSourceBudget.h"
#include "engine/app/audio/NiAudioLibrary.h"
#include "engine/app/audio/NiAudioSource.h"
#include "engine/app/audio/NiMilesAudioSystem.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/sound/MssOutput.h"
#include "testkit/AllocationCounter.h"
#include "testkit/TempFolder.h"
#include "testkit/WavWriter.h"

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::size_t kFrameSamples = 735; // 16.7 ms at 44.1 kHz
constexpr std::uint32_t kSources = 32;

// The sound layer started on the deviceless output over a client folder holding the tone and
// an interface sound, with a pool of 32 sources beside the layer's channels (the layer's update
// walks every pool) playing the tone at 32 points around the listener.
class StartedLayer {
public:
    StartedLayer() {
        MssUseDevicelessOutput(kRate);
        NiInit();
        const std::string kSoundDir = m_kFolder.Path() + "/ResSound";
        std::filesystem::create_directories(kSoundDir + "/interface");
        Write(kSoundDir + "/tone.wav",
              WavWriter::PcmWav(WavWriter::Sine(22050, 1, 22050, 440.0f, 8000.0f), 1, 22050));
        Write(kSoundDir + "/interface/SFX_CLICK.wav",
              WavWriter::PcmWav(WavWriter::Constant(kRate, 1, 8000), 1, kRate));
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        SoundManager& kSound = SoundManager::GetInstance();
        if (!kSound.Startup()) {
            return;
        }
        m_kBudget = SoundSourceBudget(kSound.GetAudioSystem(), kSources);
        m_spPositioned = std::make_unique<RecyclingSoundPool>();
        m_spPositioned->SetLoadedLimit(1);
        if (!m_spPositioned->Init(m_kBudget, kSources)) {
            return;
        }
        m_spPositioned->SetEnabled(true);
        for (std::uint32_t i = 0; i < kSources; i++) {
            const float fAngle = static_cast<float>(i) * 0.4f;
            const NiPoint3 kPoint(40.0f * std::cos(fAngle), 40.0f * std::sin(fAngle), 0.0f);
            if (!m_spPositioned->PlayAt(SoundKey{0, "tone.wav"}, kPoint, true)) {
                return;
            }
        }
        m_spCamera = new NiCamera;
        m_bReady = true;
    }

    ~StartedLayer() {
        // The layer's shut-down deletes every pool still listed: this one goes first.
        m_spPositioned.reset();
        m_spCamera = nullptr;
        SoundManager::GetInstance().Shutdown();
        InitClientDirectories();
        NiShutdown();
        MssUseDevicelessOutput(0);
    }

    bool IsReady() const { return m_bReady; }
    NiCamera* Camera() const { return m_spCamera; }
    std::uint32_t Playing() const { return m_spPositioned ? m_spPositioned->GetPlayingCount() : 0; }

private:
    static void Write(const std::string& kPath, const std::string& kBytes) {
        std::ofstream(kPath, std::ios::binary)
            .write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    }

    TempFolder m_kFolder;
    SoundSourceBudget m_kBudget;
    std::unique_ptr<RecyclingSoundPool> m_spPositioned;
    NiRefPtr<NiCamera> m_spCamera;
    bool m_bReady = false;
};

void BM_SoundLayerUpdate(benchmark::State& kState) {
    StartedLayer kLayer;
    if (!kLayer.IsReady()) {
        kState.SkipWithError("the sound layer did not start with 32 sources");
        return;
    }
    SoundManager& kSound = SoundManager::GetInstance();
    float fTime = 0.0f;
    kSound.Update(fTime, kLayer.Camera());
    const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
    const auto kStart = std::chrono::steady_clock::now();
    for (auto _ : kState) {
        fTime += 1.0f / 60.0f;
        kSound.Update(fTime, kLayer.Camera());
    }
    const std::chrono::duration<double, std::micro> kUpdate =
        std::chrono::steady_clock::now() - kStart;
    const std::uint64_t ullAllocations = AllocationCounter::GetAllocationCount() - ullBefore;
    const double dUpdates = static_cast<double>(kState.iterations());

    // The reference: the same 32 sources mixed for one frame, as many times.
    std::vector<std::int16_t> kOutput(2 * kFrameSamples);
    const std::uint64_t ullMixes = std::max<std::uint64_t>(
        100, std::min<std::uint64_t>(static_cast<std::uint64_t>(kState.iterations()), 20000));
    const auto kMixStart = std::chrono::steady_clock::now();
    for (std::uint64_t i = 0; i < ullMixes; i++) {
        MssRenderOutput(kOutput.data(), kFrameSamples);
        benchmark::DoNotOptimize(kOutput.data());
    }
    const std::chrono::duration<double, std::micro> kMix =
        std::chrono::steady_clock::now() - kMixStart;
    const double dUpdate = kUpdate.count() / dUpdates;
    const double dMix = kMix.count() / static_cast<double>(ullMixes);
    kState.counters["sources"] = kLayer.Playing();
    kState.counters["update_us"] = dUpdate;
    kState.counters["mix_us"] = dMix;
    kState.counters["ratio"] = dUpdate / dMix;
    kState.counters["goal_ratio"] = 1.0;
    kState.counters["allocs_per_iter"] = static_cast<double>(ullAllocations) / dUpdates;
    if (kLayer.Playing() != kSources) {
        kState.SkipWithError("a source stopped during the updates");
    } else if (ullAllocations != 0) {
        kState.SkipWithError("the update allocated");
    }
}
BENCHMARK(BM_SoundLayerUpdate)->Unit(benchmark::kMicrosecond);

void BM_CachedReplay(benchmark::State& kState) {
    StartedLayer kLayer;
    if (!kLayer.IsReady()) {
        kState.SkipWithError("the sound layer did not start");
        return;
    }
    SoundManager& kSound = SoundManager::GetInstance();
    InterfaceSoundChannel& kChannel = *kSound.GetInterfaceChannel();
    kSound.PlaySound(4);
    if (kChannel.GetPlayingCount() != 1) {
        kState.SkipWithError("the interface sound did not play");
        return;
    }
    // Each replay restarts the one cached source; the channel is then stopped and reaped, so
    // that every iteration replays (a channel full of replays would refuse at once).
    const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        kSound.PlaySound(4);
        kChannel.StopAll();
        kChannel.Reap();
    }
    const std::uint64_t ullAllocations = AllocationCounter::GetAllocationCount() - ullBefore;
    kState.counters["allocs_per_iter"] =
        static_cast<double>(ullAllocations) / static_cast<double>(kState.iterations());
    if (ullAllocations != 0) {
        kState.SkipWithError("the cached replay allocated");
    }
}
BENCHMARK(BM_CachedReplay)->Unit(benchmark::kMicrosecond);

} // namespace
