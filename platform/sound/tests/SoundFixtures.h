#pragma once

// Sound fixtures for the sound library's tests: WAV images from the project's writer
// (testkit/WavWriter.h), MP3 encoded with LAME, and a session on the deviceless output.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound/Mss.h"
#include "testkit/TempFolder.h"
#include "testkit/WavWriter.h"

namespace SoundFixtures {

constexpr std::uint32_t kOutputRate = 44100;

// The WAV images and sample makers of the project's writer.
using WavWriter::AdpcmWav;
using WavWriter::Constant;
using WavWriter::PcmWav;
using WavWriter::Ramp;
using WavWriter::Sine;

// Mp3
//   The samples encoded by LAME at 128 kbit/s with its gapless tag.
std::string Mp3(const std::vector<std::int16_t>& kSamples, std::uint16_t usChannels,
                std::uint32_t uiRate);

// Session
//   The library started with its driver on the deviceless output at kOutputRate, the provider
//   open and a listener at the origin; shut down again at the end.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    HDIGDRIVER hDriver = nullptr;
    HPROVIDER hProvider = nullptr;
    H3DPOBJECT hListener = nullptr;

    // Render
    //   The next uiFrames stereo frames of the mix.
    std::vector<std::int16_t> Render(std::size_t uiFrames) const;

    // Block
    //   A library block holding bytes (freed at the end of the session).
    void* Block(const std::string& kBytes);

    // WriteFile
    //   Writes bytes as the file relative in the session's folder and returns its path.
    std::string WriteFile(const std::string& kRelative, const std::string& kBytes) const;

    TempFolder kFolder;

private:
    std::vector<void*> m_kBlocks;
};

// Rms
//   The root mean square of channel uiChannel (0 left, 1 right) of stereo output frames
//   [uiFrom, uiTo).
double Rms(const std::vector<std::int16_t>& kOutput, std::size_t uiChannel, std::size_t uiFrom,
           std::size_t uiTo);

} // namespace SoundFixtures
