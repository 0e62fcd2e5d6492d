/*
 * Starts and stops the engine around each test on a deviceless sound output, and repeats the
 * game's sound start-up when a test asks for it. The output is chosen before NiInit and put back
 * after NiShutdown, so the engine's whole life falls within it. Tests write WAV fixtures into the
 * temporary folder, play them through sources and pull the mixed frames by hand to compare levels.
 */
#include "engine/app/audio/tests/AudioTestSupport.h"

#include <cstring>

#include "engine/app/audio/NiAudioLibrary.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/sound/MssOutput.h"
#include "platform/sound/tests/SoundFixtures.h"
#include "testkit/WavWriter.h"

void AudioTest::SetUp() {
    MssUseDevicelessOutput(SoundFixtures::kOutputRate);
    NiInit();
}

void AudioTest::TearDown() {
    NiShutdown();
    MssUseDevicelessOutput(0);
}

bool AudioTest::StartSound() {
    NiMilesAudioSystem* pkSystem = System();
    if (!pkSystem || !pkSystem->Startup((m_kFolder.PathOf("") + "miles").c_str())) {
        return false;
    }
    // The game takes the provider whose name holds its preferred text, else the first.
    NiMilesAudioSystem::ProviderPosition kPos = nullptr;
    NiMilesProvider* pkChosen = nullptr;
    for (NiMilesProvider* pkProvider = pkSystem->GetFirstProvider(kPos); pkProvider;
         pkProvider = pkSystem->GetNextProvider(kPos)) {
        if (std::strstr(pkProvider->GetName(), "Miles Fast 2D Positional Audio")) {
            pkChosen = pkProvider;
            break;
        }
    }
    if (!pkChosen) {
        // Starts the walk over, since the loop ran to its end without a match.
        pkChosen = pkSystem->GetFirstProvider(kPos);
    }
    if (!pkChosen) {
        return false;
    }
    pkSystem->SetProvider(pkChosen);
    pkSystem->SetWorldUnitsPerMeter(1.0f);
    Listener()->Open(pkChosen);
    // Must follow Open: opening the listener opens the provider, and a closed provider refuses
    // every speaker type.
    pkSystem->SetBestSpeakerType();
    return true;
}

NiMilesAudioSystem* AudioTest::System() const {
    return NiDynamicCast<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
}

NiMilesListener* AudioTest::Listener() const {
    NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem();
    return pkSystem ? NiDynamicCast<NiMilesListener>(pkSystem->GetListener()) : nullptr;
}

std::string AudioTest::WriteFile(const std::string& kRelative, const std::string& kBytes) const {
    m_kFolder.WriteFile(kRelative, kBytes);
    return m_kFolder.PathOf(kRelative);
}

std::vector<std::int16_t> AudioTest::Render(std::size_t uiFrames) const {
    std::vector<std::int16_t> kOutput(uiFrames * 2);
    MssRenderOutput(kOutput.data(), uiFrames);
    return kOutput;
}

void AudioTest::Levels(double& dLeft, double& dRight) const {
    const std::vector<std::int16_t> kOut = Render(64);
    // Samples are interleaved, so the last frame, 63, has its left value at index 126 and its
    // right at 127. Dividing by kFullLevel (16383.5) makes an unattenuated fixture read as about
    // 1.
    dLeft = kOut[2 * 63] / kFullLevel;
    dRight = kOut[2 * 63 + 1] / kFullLevel;
}

std::string AudioTest::ConstantWav(std::size_t uiFrames) {
    return WavWriter::PcmWav(WavWriter::Constant(uiFrames, 1, 16384), 1,
                             SoundFixtures::kOutputRate);
}
