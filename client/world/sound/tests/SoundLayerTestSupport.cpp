/*
 * Runs the sound layer on a deviceless output and finds out what it plays in two ways, by walking
 * the audio system's sources for a file name and by rendering the mix and measuring it. Start sets
 * the output, then the audio library, then SoundManager, and Stop takes them down in the reverse
 * order. The other methods are static and work on process-wide state, so a scope object holds just
 * the two flags that tell Stop what to undo.
 */
#include "client/world/sound/tests/SoundLayerTestSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/services/ClientDirectories.h"
#include "client/world/sound/InterfaceSoundChannel.h"
#include "client/world/sound/SoundManager.h"
#include "client/world/sound/SoundPool.h"
#include "engine/app/audio/NiAudioLibrary.h"
#include "engine/app/audio/NiAudioSource.h"
#include "engine/app/audio/NiAudioSystem.h"
#include "engine/app/audio/NiMilesSource.h"
#include "platform/sound/MssOutput.h"
#include "testkit/SoundLevels.h"
#include "testkit/WavWriter.h"

namespace soundtest {

namespace {

// The deviceless output's rate.
constexpr std::uint32_t kOutputRate = 44100;

// NativePath
//   The sound folder's file as a path of this system.
std::string NativePath(const char* pcName) {
    std::string kPath = std::string(GetSoundDir()) + pcName;
    for (char& c : kPath) {
        // Callers write '\' between folders; where '/' is the separator, "interface\Click.wav"
        // would otherwise name one odd file instead of a file in a folder.
        if (c == '\\') {
            c = '/';
        }
    }
    return kPath;
}

// PlaysFile
//   Whether the source plays the sound folder's file pcName.
bool PlaysFile(NiAudioSource* pkSource, const char* pcName) {
    const char* pcFile = pkSource->GetFilename();
    // A source can hold a file without playing it, so the name alone does not count.
    if (!pcFile || pkSource->GetStatus() != NiMilesSource::STATUS_PLAYING) {
        return false;
    }
    // Compared with the '\' still in place, unlike NativePath, and by exact spelling.
    const std::string kWanted = std::string(GetSoundDir()) + pcName;
    return kWanted == pcFile;
}

} // namespace

bool SoundLayerScope::Start() {
    MssUseDevicelessOutput(kOutputRate);
    if (!IsAudioLibraryStarted()) {
        InitAudioLibrary();
        m_bOwnLibrary = true;
    }
    // Set before Startup answers, so that Stop also cleans up after a failed start.
    m_bStarted = true;
    return SoundManager::GetInstance().Startup();
}

void SoundLayerScope::Stop() {
    // The destructor calls Stop again after an explicit one; the second call ends here.
    if (!m_bStarted) {
        return;
    }
    m_bStarted = false;
    SoundManager::GetInstance().Shutdown();
    // The master volume is static and would carry over into the next test.
    SoundPool::SetMasterVolume(1.0f);
    if (m_bOwnLibrary) {
        ShutdownAudioLibrary();
        m_bOwnLibrary = false;
    }
    MssUseDevicelessOutput(0);
}

void SoundLayerScope::UseProviderName(const char* pcName) {
    MssUseProviderName(pcName);
}

bool SoundLayerScope::WriteSound(const char* pcName, std::size_t uiFrames) {
    const std::filesystem::path kPath(NativePath(pcName));
    std::error_code kError;
    // The error is dropped here: without the folder the stream does not open and the method
    // returns false.
    std::filesystem::create_directories(kPath.parent_path(), kError);
    std::ofstream kOut(kPath, std::ios::binary);
    const std::string kBytes =
        WavWriter::PcmWav(WavWriter::Constant(uiFrames, 1, kFixtureValue), 1, kOutputRate);
    kOut.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    return static_cast<bool>(kOut);
}

bool SoundLayerScope::WriteInterfaceSounds() {
    for (std::uint32_t i = 0; i < InterfaceSoundChannel::kSoundCount; i++) {
        const char* pcName = InterfaceSoundChannel::GetTableName(i);
        // An id without a file has a null name and is skipped, not counted as a failure.
        if (pcName && !WriteSound(pcName)) {
            return false;
        }
    }
    return true;
}

void SoundLayerScope::Quiet() {
    SoundManager::GetInstance().StopAll();
    SoundManager::GetInstance().Update(0.0f, nullptr);
}

bool SoundLayerScope::IsInterfacePlaying(std::uint32_t uiId) {
    return IsPlaying(InterfaceSoundChannel::GetTableName(uiId));
}

bool SoundLayerScope::IsPlaying(const char* pcName) {
    return CountPlaying(pcName) != 0;
}

std::size_t SoundLayerScope::CountPlaying(const char* pcName) {
    const NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem();
    if (!pkSystem || !pcName) {
        return 0;
    }
    std::size_t uiCount = 0;
    NiAudioSystem::Position kPos;
    for (NiAudioSource* pkSource = pkSystem->GetFirstSource(kPos); pkSource;
         pkSource = pkSystem->GetNextSource(kPos)) {
        if (PlaysFile(pkSource, pcName)) {
            uiCount++;
        }
    }
    return uiCount;
}

std::vector<std::int16_t> SoundLayerScope::Render(std::size_t uiFrames) {
    // Two interleaved samples, left and right, per frame.
    std::vector<std::int16_t> kOut(uiFrames * 2);
    MssRenderOutput(kOut.data(), uiFrames);
    return kOut;
}

void SoundLayerScope::Levels(double& dLeft, double& dRight) {
    const std::size_t uiFrames = kOutputRate / 10;
    const std::vector<std::int16_t> kOut = Render(uiFrames);
    // Of the 4410 frames rendered, the first 441 (10 ms) are left out of the measurement.
    dLeft = StereoRms(kOut, 0, uiFrames / 10, uiFrames) / kFullLevel;
    dRight = StereoRms(kOut, 1, uiFrames / 10, uiFrames) / kFullLevel;
}

} // namespace soundtest
