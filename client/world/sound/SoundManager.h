#pragma once

// The one object through which the client makes sound: interface sounds by id or name, item
// sounds, the sounds of actions and effects at a point or on a character, the voices of the
// player's gender and of monsters, the map's music and ambience. It starts the engine audio on
// the sound library, owns the channels (sound pools) and their share of the source budget,
// places the listener at the camera each frame and applies the four volumes. Until Startup, and
// whenever the library or its provider did not start, every request plays nothing.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "client/world/sound/SoundSourceBudget.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"

class AmbienceChannel;
class BgmPlayer;
class CachedSoundPool;
class Char;
class InterfaceSoundChannel;
class NiAudioSource;
class NiAVObject;
class NiMilesAudioSystem;
class NiMilesListener;
class NiNode;
class RecyclingSoundPool;
class VoiceSoundPool;
struct ActionRecord;

class SoundManager {
public:
    // The room of a sound file name, terminator included (Windows' MAX_PATH).
    static constexpr std::size_t kFileNameSize = 260;
    // The sources the channels may take in all.
    static constexpr std::uint32_t kSourceBudget = 100;
    // The provider preferred, and the folder of the library's add-ons beside the executable.
    static constexpr const char* kPreferredProvider = "Miles Fast 2D Positional Audio";
    static constexpr const char* kLibraryFolder = "miles";
    // The channels' capacities and loaded-sound limits.
    static constexpr std::uint32_t kMusicCapacity = 2;
    static constexpr std::uint32_t kInterfaceCapacity = 6;
    static constexpr std::uint32_t kVoiceCapacity = 6;
    static constexpr std::uint32_t kVoiceLoadedLimit = 30;
    static constexpr std::uint32_t kAmbienceCapacity = 8;
    static constexpr std::uint32_t kEnvironmentCapacity = 3;
    static constexpr std::uint32_t kEnvironmentLoadedLimit = 10;
    static constexpr std::uint32_t kFootstepCapacity = 1;
    static constexpr std::uint32_t kSpeechCapacity = 1;
    static constexpr std::uint32_t kSpeechLoadedLimit = 2;
    // "ItemViewInfo" row names: the interface sound, the second one, the sound at a point.
    static constexpr std::size_t kItemSoundOffset = 600;
    static constexpr std::size_t kItemSecondSoundOffset = 568;
    static constexpr std::size_t kItemPointSoundOffset = 536;
    static constexpr std::size_t kItemSoundSize = 32;
    // "ActionEffectInfo" row: the sound name.
    static constexpr std::size_t kEffectSoundOffset = 55;
    static constexpr std::size_t kEffectSoundSize = 32;
    // "MobInfo" row: the monster's name, which names its voice folder.
    static constexpr std::size_t kMobNameOffset = 2;
    static constexpr std::size_t kMobNameSize = 32;

    // GetInstance
    //   The sound layer.
    static SoundManager& GetInstance();

    // Start-up, shut-down and frame --------------------------------------------------------

    // Startup
    //   The audio system given the main window, the budget of 100, the channels in their
    //   order, the library started from "<root>miles", the provider chosen ("Miles Fast 2D
    //   Positional Audio", else the first), distance factor 1, the listener opened on it and
    //   turned to (0, 1, 0) / (0, 0, 1), every pool enabled. True when sound is enabled; false
    //   leaves it silent (nothing is reported). Without an audio system, or while the library
    //   is disabled ("-s"), the channels are made and stay off.
    bool Startup();

    // Shutdown
    //   Stops every pool, lets go of the listener and the audio system, destroys the channels
    //   and shuts the audio system down.
    void Shutdown();

    // Update
    //   The listener at the world placement of pkListenerNode (the player's node, or a camera;
    //   kept without one), the listener, the sound root and the audio system updated at
    //   fTime, then every pool's Update.
    void Update(float fTime, NiAVObject* pkListenerNode);

    // SetEnabled / IsEnabled
    //   Stores the flag and switches every pool on or off.
    void SetEnabled(bool bEnabled);
    bool IsEnabled() const { return m_ucEnabled != 0; }

    // SetMuted
    //   Non-zero: keeps the master volume and sets it to 0; zero: puts the kept one back.
    //   Nothing without the music player.
    void SetMuted(bool bMuted);

    // SetSoundEnabled / IsSoundEnabled
    //   The sound-enabled flag (on at the start): off, the activation of the window restores no
    //   volumes.
    void SetSoundEnabled(bool bEnabled) { m_bSoundEnabled = bEnabled; }
    bool IsSoundEnabled() const { return m_bSoundEnabled; }

    // SetLibraryEnabled / IsLibraryEnabled
    //   Whether the sound library may open its device (on at the start): off, Startup opens no
    //   output and nothing is ever heard.
    void SetLibraryEnabled(bool bEnabled) { m_bLibraryEnabled = bEnabled; }
    bool IsLibraryEnabled() const { return m_bLibraryEnabled; }

    // Volumes, 0 to 1 ---------------------------------------------------------------------

    // SetMasterVolume / GetMasterVolume
    //   The master volume of every pool; playing sounds change at once.
    void SetMasterVolume(float fVolume);
    float GetMasterVolume() const;

    // SetBgmVolume / SetEffectVolume / SetEnvironmentVolume
    //   The music player's; the voice, interface, speech and footstep channels'; the ambience
    //   and second environment channels'.
    void SetBgmVolume(float fVolume);
    void SetEffectVolume(float fVolume);
    void SetEnvironmentVolume(float fVolume);
    float GetBgmVolume() const { return m_fBgmVolume; }
    float GetEffectVolume() const { return m_fEffectVolume; }
    float GetEnvironmentVolume() const { return m_fEnvironmentVolume; }

    // ReapplyAmbienceVolume
    //   Every ambience sound's gain with its emitter's factor.
    void ReapplyAmbienceVolume();

    // Playing (a sound that cannot start is skipped) -----------------------------------------

    // PlaySound
    //   Interface sound id (0 to 62; 10 has none) once.
    void PlaySound(std::uint32_t uiId);

    // PlayInterfaceSound
    //   "interface\<name>.wav" once on the interface channel's named part.
    void PlayInterfaceSound(const char* pcName);

    // PlayEffect
    //   A file of the sound folder by its own name ("s_title.wav") once on the interface
    //   channel's named part.
    void PlayEffect(const char* pcFile);

    // PlayItemSound / PlayItemSecondSound
    //   The item's "ItemViewInfo" name at 600 (568) as "interface\<name>.wav" on the named part.
    void PlayItemSound(std::uint16_t usItemId);
    void PlayItemSecondSound(std::uint16_t usItemId);

    // PlayEquipSound
    //   The sound of putting the item on or taking it off: its second "ItemViewInfo" sound.
    void PlayEquipSound(std::uint16_t usItemId) { PlayItemSecondSound(usItemId); }

    // PlayItemSoundAt
    //   The item's "ItemViewInfo" name at 536 as "<name>.wav" once at the point.
    void PlayItemSoundAt(std::uint16_t usItemId, const NiPoint3& kPoint);

    // PlayWav
    //   "<name>.wav" once at the point on the voice channel.
    void PlayWav(const char* pcName, const NiPoint3& kPoint);

    // PlayEffectSound / PlayEffectSoundOnChar
    //   The "ActionEffectInfo" row's sound (name at 55; '-', '0' or a blank first is none) at
    //   the point, or at the world position of the character's root node.
    void PlayEffectSound(const std::uint8_t* pucEffectRow, const NiPoint3& kPoint);
    void PlayEffectSoundOnChar(const std::uint8_t* pucEffectRow, Char* pkChar);

    // PlayActionSound
    //   Sound uiIndex (0 or 1; above 1 nothing) of the action record, or either at random when
    //   the record says so, at the body node its attach point names (an attach point above 14,
    //   or a missing node, plays at the character's root node).
    void PlayActionSound(const ActionRecord* pkRecord, std::uint32_t uiIndex, Char* pkChar,
                         Char* pkOther);

    // PlayGenderVoice
    //   "FemaleVoice\<name>.wav" for a female player, else "MaleVoice\<name>.wav", on the
    //   speech channel; nothing for a null name.
    void PlayGenderVoice(const char* pcName);

    // PlayMobVoice
    //   One of the monster's voice variants ("resvoice\<n>\<n>01.wav" on, counted until the
    //   first missing number) at random on the speech channel; nothing without "resvoice" or a
    //   "MobInfo" row.
    void PlayMobVoice(std::uint16_t usMobId);

    // StopAll
    //   Every pool stops every playing source.
    void StopAll();

    // Music and ambience -------------------------------------------------------------------

    // PlayMapMusic / PlayBgm / StopBgm
    //   The map's music; a track by name, looping, at gain factor 1; the music faded out.
    void PlayMapMusic(std::uint16_t usMapId);
    void PlayBgm(const char* pcName);
    void StopBgm();

    // SetCrossFadeTime
    //   The music player's fade time.
    void SetCrossFadeTime(float fSeconds);

    // LoadMapAmbience
    //   The ambience channel's table of the map.
    void LoadMapAmbience(const char* pcMapName);

    // StopAmbience
    //   Stops the map's ambience sounds; nothing without the ambience channel.
    void StopAmbience();

    // HasBgmPlayer / HasEffectPlayer
    //   Whether the music player and the interface channel exist.
    bool HasBgmPlayer() const { return m_pkMusic != nullptr; }
    bool HasEffectPlayer() const { return m_pkInterface != nullptr; }

    // The channels, the listener and the audio system; null before Startup (and the listener
    // and system without a started library).
    BgmPlayer* GetMusicPlayer() const { return m_pkMusic; }
    AmbienceChannel* GetAmbienceChannel() const { return m_pkAmbience; }
    VoiceSoundPool* GetVoiceChannel() const { return m_pkVoice; }
    InterfaceSoundChannel* GetInterfaceChannel() const { return m_pkInterface; }
    RecyclingSoundPool* GetSpeechChannel() const { return m_pkSpeech; }
    RecyclingSoundPool* GetEnvironmentChannel() const { return m_pkEnvironment; }
    CachedSoundPool* GetFootstepChannel() const { return m_pkFootstep; }
    NiMilesAudioSystem* GetAudioSystem() const { return m_pkAudioSystem; }
    NiMilesListener* GetListener() const { return m_pkListener; }
    NiNode* GetSoundRoot() const { return m_spSoundRoot; }
    const SoundSourceBudget& GetBudget() const { return m_kBudget; }
    bool HasResVoice() const { return m_ucResVoice != 0; }
    float GetSavedMasterVolume() const { return m_fSavedMasterVolume; }

private:
    SoundManager();
    ~SoundManager();

    // CreateChannels
    //   The seven channels, each initialised with its capacity; false when one was not.
    bool CreateChannels();

    // StartLibrary
    //   Steps 5 to 9: the library, the provider, the listener; false when sound stays off.
    bool StartLibrary();

    // DestroyChannels
    //   Deletes the channels and any pool left.
    void DestroyChannels();

    // FindResVoice
    //   Whether "resvoice" in the sound folder is a folder.
    static bool FindResVoice();

    SoundSourceBudget m_kBudget;
    BgmPlayer* m_pkMusic = nullptr;
    AmbienceChannel* m_pkAmbience = nullptr;
    VoiceSoundPool* m_pkVoice = nullptr;
    InterfaceSoundChannel* m_pkInterface = nullptr;
    RecyclingSoundPool* m_pkSpeech = nullptr;
    RecyclingSoundPool* m_pkEnvironment = nullptr;
    CachedSoundPool* m_pkFootstep = nullptr;
    NiMilesAudioSystem* m_pkAudioSystem = nullptr;
    NiMilesListener* m_pkListener = nullptr;
    NiRefPtr<NiNode> m_spSoundRoot;
    std::uint8_t m_ucEnabled = 0;
    float m_fSavedMasterVolume = 1.0f;
    std::uint8_t m_ucResVoice = 0;
    bool m_bSoundEnabled = true;
    bool m_bLibraryEnabled = true;
    float m_fBgmVolume = 1.0f;
    float m_fEffectVolume = 1.0f;
    float m_fEnvironmentVolume = 1.0f;
};
