#pragma once

#include <cstddef>
#include <cstdint>

#include "client/world/sound/CachedSoundPool.h"

// The music channel: one background track at a time, streamed, on two cached slots (the
// current and the previous track) so that a new track fades in while the old one fades out.
// A map's music comes from its "MapViewInfo" row (up to three tracks, a volume percentage and
// a pause); when a track ends the frame step chooses the next after the pause.
class BgmPlayer : public CachedSoundPool {
public:
    // The states: a track playing, nothing playing, the music fading out to a stop.
    static constexpr std::uint32_t kStatePlaying = 4;
    static constexpr std::uint32_t kStateIdle = 5;
    static constexpr std::uint32_t kStateFadingOut = 2;
    static constexpr std::uint32_t kSlotCount = 2;
    static constexpr float kDefaultFadeTime = 6.0f;
    // The gain a cross-faded track starts from, and the gain below which a fade counts silent.
    static constexpr float kFadeInStartGain = 1e-4f;
    static constexpr float kSilentGain = 1e-5f;
    // The map id before any map music.
    static constexpr std::uint16_t kNoMap = 65535;
    // Without map music: the seconds after a track's end before it may start again.
    static constexpr float kRestartWait = 180.0f;

    // MapViewInfo row fields the player reads.
    static constexpr std::size_t kRowMapNameOffset = 2;
    static constexpr std::size_t kRowTrackOffset = 14;
    static constexpr std::size_t kRowTrackSize = 32;
    static constexpr std::uint32_t kRowTrackCount = 3;
    static constexpr std::size_t kRowPauseOffset = 110;
    static constexpr std::size_t kRowVolumeOffset = 164;

    BgmPlayer();
    ~BgmPlayer() override;

    // Init
    //   CachedSoundPool's, then the two slots' names set to "bogus".
    bool Init(SoundSourceBudget& kLayer, std::uint32_t uiCount) override;

    // The pool's own plays stay reachable beside the music player's.
    using CachedSoundPool::Play;

    // Play
    //   Plays the track by name (looping when uiLoop is non-zero) at the gain factor; nothing
    //   when the name is the current one, case ignored. Cross-fades from a playing track.
    void Play(const char* pcName, std::uint32_t uiLoop, float fGainFactor);

    // PlayMapMusic
    //   The music of the map's "MapViewInfo" row (each track played once).
    void PlayMapMusic(std::uint16_t usMapId);

    // Stop
    //   Fades the music out (at once without a fade time).
    void Stop();

    // Update
    //   End detection, the previous slot's clean-up, the fade-out's end, the restart, then the
    //   pool's own update.
    void Update(float fTime) override;

    // SetVolume
    //   Stores the music volume and gives every playing source master x gain factor x volume.
    void SetVolume(float fVolume) override;

    // SetFadeTime / GetFadeTime
    //   The seconds of a fade (6 at the start); 0 switches tracks at once.
    void SetFadeTime(float fSeconds) { m_fFadeTime = fSeconds; }
    float GetFadeTime() const { return m_fFadeTime; }

    const char* GetCurrentName() const { return m_acCurrentName; }
    std::uint32_t GetState() const { return m_uiState; }
    bool IsPlayingTrack() const { return m_ucPlaying != 0; }
    bool IsRestartPending() const { return m_ucRestartPending != 0; }
    float GetLastEndTime() const { return m_fLastEndTime; }
    std::uint32_t GetCurrentSlot() const { return m_uiCurrentSlot; }
    std::uint32_t GetPreviousSlot() const { return m_uiPreviousSlot; }
    std::uint32_t GetTrackCount() const { return m_uiTrackCount; }
    std::uint32_t GetTrackIndex() const { return m_uiTrackIndex; }
    std::uint16_t GetMapId() const { return m_usMapId; }
    float GetGainFactor() const { return m_fGainFactor; }

    // GetCurrentSource / GetPreviousSource
    //   The slots' cached sources; null when empty.
    NiAudioSource* GetCurrentSource() const { return GetCachedSource(m_uiCurrentSlot); }
    NiAudioSource* GetPreviousSource() const { return GetCachedSource(m_uiPreviousSlot); }

protected:
    // StartCurrent
    //   Loads the current name into the current slot and fades it in from 0.
    void StartCurrent(std::uint32_t uiLoop);

    // TargetGain
    //   Gain factor x music volume x master volume.
    float TargetGain() const;

    // StartSlot
    //   Loads the slot's name (plain, streamed, cached) and plays it with the loop argument, its
    //   gain at fStartGain and fading from fNow to the target gain over the fade time; false,
    //   with the slot empty, when the file does not load or play.
    bool StartSlot(std::uint32_t uiSlot, float fStartGain, float fNow, std::uint32_t uiLoop);

    // Restart
    //   The frame step's choice of the next track once the current one has ended.
    void Restart(float fTime);

    static constexpr std::size_t kNameSize = 260;

    char m_acCurrentName[kNameSize] = {};
    std::uint32_t m_uiState = kStateIdle;
    float m_fLastEndTime = -1.0f;
    std::uint8_t m_ucRestartPending = 0;
    std::uint8_t m_ucPlaying = 0;
    std::uint32_t m_uiCurrentSlot = 0;
    std::uint32_t m_uiPreviousSlot = 1;
    std::uint32_t m_uiTrackCount = 0;
    std::uint32_t m_uiTrackIndex = 0;
    std::uint16_t m_usMapId = kNoMap;
    float m_fFadeTime = kDefaultFadeTime;
    float m_fGainFactor = 1.0f;
};
