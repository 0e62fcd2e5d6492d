#pragma once

// The output device: SDL2's audio device playing 16-bit stereo, pulling the mix from a render
// function on SDL's audio thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace MssDetail {

class AudioDevice {
public:
    using RenderFunction = void (*)(std::int16_t* psFrames, std::size_t uiFrames);

    // Open
    //   The device playing at about uiRate (the device may choose another rate), started; null
    //   with kError set when SDL has no audio device to open. Without SDL_AUDIODRIVER set, a
    //   machine whose drivers open no device plays on SDL's dummy driver.
    static std::unique_ptr<AudioDevice> Open(std::uint32_t uiRate, RenderFunction pfnRender,
                                             std::string& kError);

    // ~AudioDevice
    //   Closes the device (waiting for a running render) and SDL's audio.
    ~AudioDevice();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // GetRate
    //   The rate the device plays at.
    std::uint32_t GetRate() const { return m_uiRate; }

private:
    AudioDevice() = default;

    // OpenOnDriver
    //   Open's steps on the driver SDL chooses.
    static std::unique_ptr<AudioDevice> OpenOnDriver(std::uint32_t uiRate, RenderFunction pfnRender,
                                                     std::string& kError);

    std::uint32_t m_uiDevice = 0;
    std::uint32_t m_uiRate = 0;
};

} // namespace MssDetail
