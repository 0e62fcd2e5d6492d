/*
 * Makes MP3 images with LAME and runs the sound library without a device, so tests can pull the
 * mix themselves. A Session selects the deviceless output before starting the library, then gets
 * the driver, provider and listener handles that tests pass on. Block sends bytes through a file
 * and back through the library's own reader, and the session keeps each pointer it gets until its
 * end.
 */
#include "platform/sound/tests/SoundFixtures.h"

#include <cmath>
#include <cstdio>
#include <lame/lame.h>

#include "platform/sound/MssOutput.h"
#include "testkit/SoundLevels.h"

namespace SoundFixtures {

std::string Mp3(const std::vector<std::int16_t>& kSamples, std::uint16_t usChannels,
                std::uint32_t uiRate) {
    lame_global_flags* pkLame = lame_init();
    lame_set_num_channels(pkLame, usChannels);
    lame_set_in_samplerate(pkLame, static_cast<int>(uiRate));
    lame_set_out_samplerate(pkLame, static_cast<int>(uiRate));
    lame_set_brate(pkLame, 128);
    lame_set_mode(pkLame, usChannels == 1 ? MONO : JOINT_STEREO);
    lame_set_quality(pkLame, 7);
    lame_set_bWriteVbrTag(pkLame, 1);
    lame_init_params(pkLame);
    const int iFrames = static_cast<int>(kSamples.size() / usChannels);
    // LAME's stated worst case is 1.25 bytes per sample plus 7200; the extra 16384 leaves room for
    // the flush. size() counts both channels, so stereo gets twice that share.
    std::vector<unsigned char> kOut(kSamples.size() * 5 / 4 + 7200 + 16384);
    std::vector<std::int16_t> kCopy = kSamples;
    int iWritten = usChannels == 1
                       ? lame_encode_buffer(pkLame, kCopy.data(), nullptr, iFrames, kOut.data(),
                                            static_cast<int>(kOut.size()))
                       : lame_encode_buffer_interleaved(pkLame, kCopy.data(), iFrames, kOut.data(),
                                                        static_cast<int>(kOut.size()));
    iWritten +=
        lame_encode_flush(pkLame, kOut.data() + iWritten, static_cast<int>(kOut.size()) - iWritten);
    // The first frame was a placeholder for the tag that tells the decoder the exact length.
    unsigned char aucTag[4096];
    // The tag is complete only after the flush and must be fetched before lame_close frees the
    // encoder.
    const std::size_t uiTag = lame_get_lametag_frame(pkLame, aucTag, sizeof(aucTag));
    lame_close(pkLame);
    std::string kMp3(reinterpret_cast<const char*>(kOut.data()),
                     static_cast<std::size_t>(iWritten < 0 ? 0 : iWritten));
    // The tag overwrites the placeholder byte for byte, so the frames behind it keep their places.
    if (uiTag > 0 && uiTag <= kMp3.size()) {
        kMp3.replace(0, uiTag, reinterpret_cast<const char*>(aucTag), uiTag);
    }
    return kMp3;
}

Session::Session() {
    MssUseDevicelessOutput(kOutputRate);
    AIL_startup();
    AIL_quick_startup(1, 0, kOutputRate, 16, 2);
    AIL_quick_handles(&hDriver, nullptr, nullptr);
    HPROENUM uiNext = HPROENUM_FIRST;
    char* pcName = nullptr;
    AIL_enumerate_3D_providers(&uiNext, &hProvider, &pcName);
    AIL_open_3D_provider(hProvider);
    hListener = AIL_open_3D_listener(hProvider);
}

Session::~Session() {
    // Shutdown comes first because voices may still be using the blocks' data; only then are the
    // blocks freed.
    AIL_shutdown();
    MssUseDevicelessOutput(0);
    for (void* pvBlock : m_kBlocks) {
        AIL_mem_free_lock(pvBlock);
    }
}

std::vector<std::int16_t> Session::Render(std::size_t uiFrames) const {
    std::vector<std::int16_t> kOutput(uiFrames * 2);
    MssRenderOutput(kOutput.data(), uiFrames);
    return kOutput;
}

void* Session::Block(const std::string& kBytes) {
    // The library's blocks come from its file reads.
    const std::string kPath = WriteFile("block" + std::to_string(m_kBlocks.size()), kBytes);
    void* pvBlock = AIL_file_read(kPath.c_str(), nullptr);
    // A failed read returns null and is not kept, so the next block reuses its file name.
    if (pvBlock != nullptr) {
        m_kBlocks.push_back(pvBlock);
    }
    return pvBlock;
}

std::string Session::WriteFile(const std::string& kRelative, const std::string& kBytes) const {
    kFolder.WriteFile(kRelative, kBytes);
    return kFolder.PathOf(kRelative);
}

double Rms(const std::vector<std::int16_t>& kOutput, std::size_t uiChannel, std::size_t uiFrom,
           std::size_t uiTo) {
    return StereoRms(kOutput, uiChannel, uiFrom, uiTo);
}

} // namespace SoundFixtures
