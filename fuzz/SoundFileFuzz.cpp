// Arbitrary bytes as a sound file: its type, its WAV information, the decompressor its type
// names, a 2D sample and a 3D sample of it and a stream of the file, each played a little on
// the deviceless output. Nothing may read past the bytes, and every failure is a result.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sound/Mss.h"
#include "platform/sound/MssOutput.h"
#include "testkit/TempFolder.h"

namespace {

// One fixture starts the sound library on the first input, and later inputs share its driver, 3D
// provider, folder and output buffer. Each input is written to disk and read back as a block for
// the decompressors and both samples, while the stream opens the same file by its path. Play then
// pulls output from whatever was started. Only setup and file errors abort here; a refused sound
// skips its own steps.
struct Fixture {
    TempFolder Folder;
    HDIGDRIVER Driver = nullptr;
    HPROVIDER Provider = nullptr;
    // Room for 2048 frames of two interleaved channels, 4096 values; every render overwrites it.
    std::vector<std::int16_t> Output = std::vector<std::int16_t>(2 * 2048);

    Fixture() {
        MssUseDevicelessOutput(22050);
        AIL_startup();
        if (!Folder.IsValid() || AIL_quick_startup(1, 0, 22050, 16, 2) == 0) {
            std::abort();
        }
        AIL_quick_handles(&Driver, nullptr, nullptr);
        HPROENUM next = HPROENUM_FIRST;
        char* name = nullptr;
        AIL_enumerate_3D_providers(&next, &Provider, &name);
        AIL_open_3D_provider(Provider);
        AIL_open_3D_listener(Provider);
    }

    // Rounds up to whole blocks of 2048 frames: 8192 renders four, and 1 would still render one.
    void Play(int frames) {
        for (int i = 0; i < frames; i += 2048) {
            MssRenderOutput(Output.data(), 2048);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    const S32 type = AIL_file_type(data, static_cast<S32>(size));
    if (!fixture.Folder.WriteFile("input.snd",
                                  std::string(reinterpret_cast<const char*>(data), size))) {
        std::abort();
    }
    const std::string path = fixture.Folder.PathOf("input.snd");
    void* block = AIL_file_read(path.c_str(), nullptr);
    if (block == nullptr) {
        std::abort();
    }
    // Stays null unless a decompressor fills it, and the 3D sample then takes the file block
    // itself.
    void* pcm = nullptr;
    AILSOUNDINFO info = {};
    if (AIL_WAV_info(block, &info) != 0 && type == AILFILETYPE_ADPCM_WAV) {
        AIL_decompress_ADPCM(&info, &pcm, nullptr);
    } else if (type == AILFILETYPE_MPEG_L3_AUDIO) {
        AIL_decompress_ASI(block, static_cast<U32>(size), "input.mp3", &pcm, nullptr, nullptr);
    }

    HSAMPLE sample = AIL_allocate_file_sample(fixture.Driver, block, 0);
    if (sample != nullptr) {
        AIL_set_sample_loop_count(sample, 2);
        AIL_set_sample_playback_rate(sample, 48000);
        AIL_start_sample(sample);
    }
    H3DSAMPLE sample3D = AIL_allocate_3D_sample_handle(fixture.Provider);
    if (AIL_set_3D_sample_file(sample3D, pcm != nullptr ? pcm : block) != 0) {
        AIL_set_3D_position(sample3D, 1.0f, 0.0f, 2.0f);
        AIL_start_3D_sample(sample3D);
    }
    HSTREAM stream = AIL_open_stream(fixture.Driver, path.c_str(), 0);
    if (stream != nullptr) {
        AIL_set_stream_loop_count(stream, 2);
        AIL_start_stream(stream);
    }
    fixture.Play(8192);
    // Seeking after four rendered blocks exercises a position change on a stream already in use.
    if (stream != nullptr) {
        AIL_set_stream_ms_position(stream, 10);
        AIL_start_stream(stream);
        fixture.Play(2048);
    }

    // The handles go before the memory, since the samples were given pointers into pcm and block.
    AIL_close_stream(stream);
    AIL_release_3D_sample_handle(sample3D);
    AIL_release_sample_handle(sample);
    AIL_mem_free_lock(pcm);
    AIL_mem_free_lock(block);
    return 0;
}
