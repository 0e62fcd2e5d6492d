#pragma once

// The engine with its audio library for the audio tests: started with the sound library on the
// deviceless output, the game's provider chosen and the listener open on it, fixtures written
// into a temporary folder, and the mix rendered on demand.

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/app/audio/NiMilesAudioSystem.h"
#include "engine/app/audio/NiMilesListener.h"
#include "engine/app/audio/NiMilesSource.h"
#include "testkit/TempFolder.h"

// The full level of a mono fixture of value 16384 after the mixer.
constexpr double kFullLevel = 16384.0 * 32767.0 / 32768.0;

class AudioTest : public testing::Test {
protected:
    // SetUp / TearDown
    //   The engine started with the deviceless output; stopped again.
    void SetUp() override;
    void TearDown() override;

    // StartSound
    //   The game's start-up of its sound layer: the system started, the preferred provider
    //   chosen, the world scale 1, the listener opened on it and the best speaker type; false
    //   when the system does not start or has no provider.
    bool StartSound();

    NiMilesAudioSystem* System() const;
    NiMilesListener* Listener() const;

    // WriteFile
    //   Writes bytes as the relative file in the test folder and returns its full path.
    std::string WriteFile(const std::string& kRelative, const std::string& kBytes) const;

    // Render
    //   The next uiFrames stereo frames of the mix.
    std::vector<std::int16_t> Render(std::size_t uiFrames) const;

    // Levels
    //   The left and right level of the last of 64 rendered frames, in parts of kFullLevel.
    void Levels(double& dLeft, double& dRight) const;

    // ConstantWav
    //   A mono 16-bit PCM WAV of uiFrames frames of 16384 at 44100.
    static std::string ConstantWav(std::size_t uiFrames);

    TempFolder m_kFolder;
};
