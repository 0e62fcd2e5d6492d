#pragma once

// The game's sound layer, one static instance for the whole run. Only the two calls that the
// display texts make and the switches that turn sound off are here so far, and nothing is heard
// yet: each call works out the file it would play and keeps it, with a count, until the sound
// channels exist.

#include <cstddef>
#include <cstdint>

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
};

// InstallWorldServiceHooks
//   Points the display texts' voice and interface sound at the sound layer; called once at
//   start-up.
void InstallWorldServiceHooks();
