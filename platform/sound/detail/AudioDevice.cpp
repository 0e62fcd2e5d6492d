/*
 * Opens an SDL audio device that pulls 16-bit stereo frames from the caller's render function.
 * Open tries the driver SDL picks and may fall back to the dummy one, and both attempts go through
 * OpenOnDriver. The render function sits in a file-wide pointer that SDL's audio thread reads, so
 * it must stay callable until the destructor has closed the device.
 */
#include "platform/sound/detail/AudioDevice.h"

#include <SDL.h>
#include <cstdlib>

namespace MssDetail {

namespace {

// The render function of the one open device.
AudioDevice::RenderFunction g_pfnRender = nullptr;

void Callback(void*, Uint8* pucStream, int iLength) {
    const AudioDevice::RenderFunction pfnRender = g_pfnRender;
    // SDL gives the length in bytes and a stereo frame takes 4, so 4096 bytes ask for 1024 frames.
    const std::size_t uiFrames = static_cast<std::size_t>(iLength) / (2 * sizeof(std::int16_t));
    pfnRender(reinterpret_cast<std::int16_t*>(pucStream), uiFrames);
}

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(std::uint32_t uiRate, RenderFunction pfnRender,
                                               std::string& kError) {
    std::unique_ptr<AudioDevice> kDevice = OpenOnDriver(uiRate, pfnRender, kError);
    // Without a sound card the program still runs its sound on SDL's dummy driver, which mixes
    // in time and discards the output; a driver named in the environment is kept to.
    if (!kDevice && std::getenv("SDL_AUDIODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // The retry has its own error string, so kError still tells why the first attempt failed.
        std::string kDummyError;
        kDevice = OpenOnDriver(uiRate, pfnRender, kDummyError);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    return kDevice;
}

std::unique_ptr<AudioDevice>
AudioDevice::OpenOnDriver(std::uint32_t uiRate, RenderFunction pfnRender, std::string& kError) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        kError = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec kWanted = {};
    kWanted.freq = static_cast<int>(uiRate);
    kWanted.format = AUDIO_S16SYS;
    kWanted.channels = 2;
    kWanted.samples = 1024;
    kWanted.callback = Callback;
    // Stored before the device is started, because Callback calls it without a null test.
    g_pfnRender = pfnRender;
    SDL_AudioSpec kObtained = {};
    const SDL_AudioDeviceID uiDevice =
        SDL_OpenAudioDevice(nullptr, 0, &kWanted, &kObtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (uiDevice == 0 || kObtained.freq <= 0) {
        kError = SDL_GetError();
        if (uiDevice != 0) {
            SDL_CloseAudioDevice(uiDevice);
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioDevice> kDevice(new AudioDevice);
    kDevice->m_uiDevice = uiDevice;
    kDevice->m_uiRate = static_cast<std::uint32_t>(kObtained.freq);
    // SDL opens devices paused; the callbacks begin here.
    SDL_PauseAudioDevice(uiDevice, 0);
    return kDevice;
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(m_uiDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace MssDetail
