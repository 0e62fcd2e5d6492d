#pragma once

// The sound layer started for a test: the engine's audio library (started here when the
// test's program has not) on the platform's deviceless output, SoundManager::Startup on it,
// WAV fixtures written into the client's sound folder, and what plays read back from the
// audio system's sources and the rendered mix. The client's folders must be set first.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundtest {

// The fixtures' value, and the level it reaches in the mix after the mixer.
constexpr std::int16_t kFixtureValue = 16384;
constexpr double kFullLevel = 16384.0 * 32767.0 / 32768.0;

class SoundLayerScope {
public:
    SoundLayerScope() = default;
    ~SoundLayerScope() { Stop(); }

    SoundLayerScope(const SoundLayerScope&) = delete;
    SoundLayerScope& operator=(const SoundLayerScope&) = delete;

    // Start
    //   The deviceless output, the audio library and SoundManager::Startup's answer.
    bool Start();

    // Stop
    //   SoundManager::Shutdown, the audio library stopped when Start started it, the device
    //   output back; the master volume back at 1.
    void Stop();

    // UseProviderName
    //   The name the platform lists its one provider under from the next start ("" none,
    //   null its own).
    static void UseProviderName(const char* pcName);

    // WriteSound
    //   A constant mono WAV of uiFrames frames as the sound folder's file pcName ('\' between
    //   folders); false when it cannot be written.
    static bool WriteSound(const char* pcName, std::size_t uiFrames = 4410);

    // WriteInterfaceSounds
    //   Every file of the interface sound table.
    static bool WriteInterfaceSounds();

    // Quiet
    //   Every pool stopped and reaped, so that what plays next is what a test looks for.
    static void Quiet();

    // IsInterfacePlaying
    //   Whether the interface sound of the id plays.
    static bool IsInterfacePlaying(std::uint32_t uiId);

    // IsPlaying / CountPlaying
    //   Whether a source of the audio system playing the sound folder's file pcName exists;
    //   how many such sources play.
    static bool IsPlaying(const char* pcName);
    static std::size_t CountPlaying(const char* pcName);

    // Render
    //   The next uiFrames stereo frames of the mix.
    static std::vector<std::int16_t> Render(std::size_t uiFrames);

    // Levels
    //   The left and right level of the mix over the next 0.1 s, in parts of kFullLevel.
    static void Levels(double& dLeft, double& dRight);

private:
    bool m_bStarted = false;
    bool m_bOwnLibrary = false;
};

} // namespace soundtest
