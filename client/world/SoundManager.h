#pragma once

// The game's sound layer, one static instance for the whole run. Nothing is heard yet: each
// call works out what it would play and keeps it, with a count, until the sound channels exist.
// The music player and the effect player exist between Start and Shutdown while the sound
// library is enabled; without them the music and effect calls play nothing.

#include <cstddef>
#include <cstdint>

#include "client/services/Name12.h"

class SoundManager {
public:
    // The room of a sound file name, terminator included (Windows' MAX_PATH).
    static constexpr std::size_t kFileNameSize = 260;

    // GetInstance
    //   The sound layer.
    static SoundManager& GetInstance();

    // PlayVoice
    //   Plays "MaleVoice\<name>.wav" for a male player character, "FemaleVoice\<name>.wav" for
    //   a female one (male while there is none), once; nothing for a null name.
    void PlayVoice(const char* name);

    // PlayInterfaceSound
    //   Plays "interface\<name>.wav" once on the interface channel; nothing for a null name.
    void PlayInterfaceSound(const char* name);

    // GetLastVoiceFile
    //   The file of the last voice played; empty before any.
    const char* GetLastVoiceFile() const { return m_lastVoiceFile; }

    // GetLastInterfaceFile
    //   The file of the last interface sound played; empty before any.
    const char* GetLastInterfaceFile() const { return m_lastInterfaceFile; }

    // GetVoiceCount
    //   The number of voices played so far.
    std::uint32_t GetVoiceCount() const { return m_voiceCount; }

    // GetInterfaceSoundCount
    //   The number of interface sounds played so far.
    std::uint32_t GetInterfaceSoundCount() const { return m_interfaceSoundCount; }

    // SetSoundEnabled / IsSoundEnabled
    //   The sound-enabled flag (on at the start): off, the activation of the window restores no
    //   volumes and resumes no channels.
    void SetSoundEnabled(bool enabled) { m_soundEnabled = enabled; }
    bool IsSoundEnabled() const { return m_soundEnabled; }

    // SetLibraryEnabled / IsLibraryEnabled
    //   Whether the sound library may open its device (on at the start): off, the sound
    //   manager's start-up opens no output and nothing is ever heard.
    void SetLibraryEnabled(bool enabled) { m_libraryEnabled = enabled; }
    bool IsLibraryEnabled() const { return m_libraryEnabled; }

    // Start
    //   Starts the audio system and its provider (no output is opened while the library is
    //   disabled); true once started.
    bool Start();

    // Shutdown
    //   Stops every channel and the audio system.
    void Shutdown();

    // IsStarted
    //   Between Start and Shutdown.
    bool IsStarted() const { return m_started; }

    // The four volumes, 0 to 1: master, background music, effects and environment.
    float GetMasterVolume() const { return m_masterVolume; }
    void SetMasterVolume(float volume) { m_masterVolume = volume; }
    float GetBgmVolume() const { return m_bgmVolume; }
    void SetBgmVolume(float volume) { m_bgmVolume = volume; }
    float GetEffectVolume() const { return m_effectVolume; }
    void SetEffectVolume(float volume) { m_effectVolume = volume; }
    float GetEnvironmentVolume() const { return m_environmentVolume; }
    void SetEnvironmentVolume(float volume) { m_environmentVolume = volume; }

    // Mute
    //   Saves the master volume and sets it to 0.
    void Mute();

    // Restore
    //   Puts back the master volume Mute saved; nothing without a Mute before.
    void Restore();

    // ResumeChannels
    //   Resumes the channels paused while the client was inactive; counted.
    void ResumeChannels() { m_resumeCount++; }
    std::uint32_t GetResumeCount() const { return m_resumeCount; }

    // HasBgmPlayer
    //   True while the background-music player exists.
    bool HasBgmPlayer() const { return m_started && m_libraryEnabled; }

    // PlayBgm
    //   Starts the music file (looping), replacing the one playing; nothing without the music
    //   player or for a null name.
    void PlayBgm(const char* pcFile);

    // StopBgm
    //   Stops the music; nothing plays afterwards. Counted.
    void StopBgm();

    // GetCurrentBgm
    //   The music file playing; empty when none.
    const char* GetCurrentBgm() const { return m_currentBgm; }

    // GetBgmStartCount / GetBgmStopCount
    //   The number of music starts and stops so far.
    std::uint32_t GetBgmStartCount() const { return m_bgmStartCount; }
    std::uint32_t GetBgmStopCount() const { return m_bgmStopCount; }

    // SetCrossFadeTime / GetCrossFadeTime
    //   The seconds a new music file fades in over the old one; 0 at the start.
    void SetCrossFadeTime(float seconds) { m_crossFadeTime = seconds; }
    float GetCrossFadeTime() const { return m_crossFadeTime; }

    // GetBgmCrossFadeTime
    //   The cross-fade time the current music file started with.
    float GetBgmCrossFadeTime() const { return m_bgmCrossFadeTime; }

    // PlaySound
    //   Plays the sound of that numeric id once; kept with a count.
    void PlaySound(std::uint32_t soundId);
    std::uint32_t GetLastSoundId() const { return m_lastSoundId; }
    std::uint32_t GetSoundCount() const { return m_soundCount; }

    // HasEffectPlayer
    //   True while the effect player exists.
    bool HasEffectPlayer() const { return m_started && m_libraryEnabled; }

    // PlayEffect
    //   Plays a named sound file (such as "s_title.wav") once on the effect player; nothing
    //   without the player or for a null name.
    void PlayEffect(const char* pcFile);
    const char* GetLastEffectFile() const { return m_lastEffectFile; }
    std::uint32_t GetEffectCount() const { return m_effectCount; }

    // StopAll
    //   Stops every channel, the music included. Counted.
    void StopAll();
    std::uint32_t GetStopAllCount() const { return m_stopAllCount; }

    // LoadMapAmbience
    //   Loads the ambient sounds of that map, replacing the previous map's; kept with a count.
    void LoadMapAmbience(const Name12& kMapName);
    const Name12& GetAmbienceMap() const { return m_ambienceMap; }
    std::uint32_t GetAmbienceLoadCount() const { return m_ambienceLoadCount; }

    // Update
    //   The per-frame step at the frame time; counted, nothing plays yet.
    void Update(float time, float unused);
    std::uint32_t GetUpdateCount() const { return m_updateCount; }

private:
    SoundManager();

    char m_lastVoiceFile[kFileNameSize];
    char m_lastInterfaceFile[kFileNameSize];
    std::uint32_t m_voiceCount;
    std::uint32_t m_interfaceSoundCount;
    bool m_soundEnabled;
    bool m_libraryEnabled;
    bool m_started = false;
    bool m_muted = false;
    float m_masterVolume = 1.0f;
    float m_savedMasterVolume = 1.0f;
    float m_bgmVolume = 1.0f;
    float m_effectVolume = 1.0f;
    float m_environmentVolume = 1.0f;
    std::uint32_t m_resumeCount = 0;
    std::uint32_t m_updateCount = 0;
    char m_currentBgm[kFileNameSize] = {};
    char m_lastEffectFile[kFileNameSize] = {};
    float m_crossFadeTime = 0.0f;
    float m_bgmCrossFadeTime = 0.0f;
    std::uint32_t m_bgmStartCount = 0;
    std::uint32_t m_bgmStopCount = 0;
    std::uint32_t m_lastSoundId = 0;
    std::uint32_t m_soundCount = 0;
    std::uint32_t m_effectCount = 0;
    std::uint32_t m_stopAllCount = 0;
    Name12 m_ambienceMap;
    std::uint32_t m_ambienceLoadCount = 0;
};
