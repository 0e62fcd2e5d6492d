#pragma once

// The sound pools' tests: the engine's audio started on the deviceless output, the client's
// folders in the test folder so the pools find their files in its "ResSound", WAV fixtures
// written there, and a source budget of 100 on the started audio system.

#include <cstddef>
#include <string>

#include "client/world/sound/SoundPool.h"
#include "client/world/sound/SoundSourceBudget.h"
#include "engine/app/audio/tests/AudioTestSupport.h"

class SoundPoolTest : public AudioTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // WriteSound
    //   A constant mono WAV of uiFrames frames as the file pcName of the sound folder ('\'
    //   separates folders as in the pools' names).
    void WriteSound(const char* pcName, std::size_t uiFrames);

    // Ready
    //   The pool initialised on the budget with uiCapacity sources and enabled; false when the
    //   budget did not grant them all.
    bool Ready(SoundPool& kPool, std::uint32_t uiCapacity);

    // MixLevel
    //   The mix's level (left channel RMS in parts of a full fixture) over the next 0.1 s.
    double MixLevel() const;

    // PlayOut
    //   Renders uiFrames of the mix, so short sounds end.
    void PlayOut(std::size_t uiFrames) const;

    SoundSourceBudget m_kBudget;
};
