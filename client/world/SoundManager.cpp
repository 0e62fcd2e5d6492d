/*
 * Turns each sound request into a stored file name, id or count in one shared instance. Music and
 * named effects are recorded only while the layer is started and its library enabled, so Start
 * must precede PlayBgm and PlayEffect; voices, interface sounds and numeric ids are recorded
 * regardless. Mute and Restore form a pair on the master volume alone.
 */
#include "client/world/SoundManager.h"

#include "client/characters/MainChar.h"
#include "engine/core/object/NiBoundedString.h"

SoundManager::SoundManager()
    : m_lastVoiceFile{}, m_lastInterfaceFile{}, m_voiceCount(0), m_interfaceSoundCount(0),
      m_soundEnabled(true), m_libraryEnabled(true) {}

SoundManager& SoundManager::GetInstance() {
    static SoundManager s_manager;
    return s_manager;
}

void SoundManager::PlayVoice(const char* name) {
    if (name == nullptr) {
        return;
    }
    const bool female = g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetGender() == 0;
    // The name is an argument, never the format: it comes from a data table.
    BoundedSprintf(m_lastVoiceFile, sizeof(m_lastVoiceFile),
                   female ? "FemaleVoice\\%s.wav" : "MaleVoice\\%s.wav", name);
    m_voiceCount++;
}

void SoundManager::PlayInterfaceSound(const char* name) {
    if (name == nullptr) {
        return;
    }
    BoundedSprintf(m_lastInterfaceFile, sizeof(m_lastInterfaceFile), "interface\\%s.wav", name);
    m_interfaceSoundCount++;
}

bool SoundManager::Start() {
    m_started = true;
    return true;
}

void SoundManager::Shutdown() {
    // Empties the current music name too, so GetCurrentBgm reports no track once the players are
    // gone.
    StopAll();
    m_started = false;
}

void SoundManager::Mute() {
    m_savedMasterVolume = m_masterVolume;
    m_masterVolume = 0.0f;
    m_muted = true;
}

void SoundManager::Restore() {
    // Without the flag, a Restore with no Mute before it would overwrite the current volume with a
    // stale saved one.
    if (m_muted) {
        m_masterVolume = m_savedMasterVolume;
        m_muted = false;
    }
}

void SoundManager::PlayBgm(const char* pcFile) {
    if (pcFile == nullptr || !HasBgmPlayer()) {
        return;
    }
    BoundedSprintf(m_currentBgm, sizeof(m_currentBgm), "%s", pcFile);
    // Copied as the track starts, so a later SetCrossFadeTime affects only the next one.
    m_bgmCrossFadeTime = m_crossFadeTime;
    m_bgmStartCount++;
}

void SoundManager::StopBgm() {
    m_currentBgm[0] = '\0';
    m_bgmStopCount++;
}

void SoundManager::PlaySound(std::uint32_t soundId) {
    m_lastSoundId = soundId;
    m_soundCount++;
}

void SoundManager::PlayEffect(const char* pcFile) {
    if (pcFile == nullptr || !HasEffectPlayer()) {
        return;
    }
    BoundedSprintf(m_lastEffectFile, sizeof(m_lastEffectFile), "%s", pcFile);
    m_effectCount++;
}

// SoundManager::StopAll
//   The music is one of the channels.
void SoundManager::StopAll() {
    m_currentBgm[0] = '\0';
    m_stopAllCount++;
}

void SoundManager::LoadMapAmbience(const Name12& kMapName) {
    m_ambienceMap = kMapName;
    m_ambienceLoadCount++;
}

void SoundManager::Update(float, float) {
    m_updateCount++;
}
