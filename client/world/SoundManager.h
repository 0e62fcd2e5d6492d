#pragma once

// The game's sound layer, one static instance for the whole run. Only the two calls that the
// display texts make are here so far, and nothing is heard yet: each call works out the file it
// would play and keeps it, with a count, until the sound channels exist.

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

private:
    SoundManager();

    char m_lastVoiceFile[kFileNameSize];
    char m_lastInterfaceFile[kFileNameSize];
    std::uint32_t m_voiceCount;
    std::uint32_t m_interfaceSoundCount;
};

// InstallWorldServiceHooks
//   Points the display texts' voice and interface sound at the sound layer; called once at
//   start-up.
void InstallWorldServiceHooks();
