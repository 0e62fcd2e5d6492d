#include "client/world/sound/BgmPlayer.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <utility>

#include "client/game/base/MapViewLookups.h"
#include "client/services/Name12.h"
#include "client/world/sound/SoundLayerHooks.h"
#include "engine/app/audio/NiAudioSource.h"
#include "engine/core/object/NiSystem.h"
#include "platform/system/CRandom.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

// The name both slots carry before their first track.
constexpr const char* kPlaceholderName = "bogus";

// The town whose music follows the minimap area the player stands in.
constexpr const char* kAreaMusicMap = "Qld";

// The row bytes the restart needs (map name, tracks, pause) and those a map-music request
// needs (up to the volume percentage).
constexpr std::size_t kRowPauseEnd = BgmPlayer::kRowPauseOffset + 2;
constexpr std::size_t kRowVolumeEnd = BgmPlayer::kRowVolumeOffset + 4;

// The music fields of a map's "MapViewInfo" row.
struct MusicRow {
    Name12 kMapName;
    char aacTracks[BgmPlayer::kRowTrackCount][BgmPlayer::kRowTrackSize + 1] = {};
    std::uint16_t usPause = 0;
    std::uint32_t uiVolume = 0;
};

// ReadMusicRow
//   The map's row read into kRow; false when there is no row or it ends before uiNeeded bytes
//   (never fewer than the name, tracks and pause take; the volume is read when present).
bool ReadMusicRow(std::uint16_t usMapId, std::size_t uiNeeded, MusicRow& kRow) {
    const std::span<const std::uint8_t> kData = GetMapViewInfoRecord(usMapId);
    if (kData.size() < uiNeeded || kData.size() < kRowPauseEnd) {
        return false;
    }
    kRow.kMapName.Read(kData.data() + BgmPlayer::kRowMapNameOffset);
    for (std::uint32_t i = 0; i < BgmPlayer::kRowTrackCount; i++) {
        std::memcpy(kRow.aacTracks[i],
                    kData.data() + BgmPlayer::kRowTrackOffset + i * BgmPlayer::kRowTrackSize,
                    BgmPlayer::kRowTrackSize);
        kRow.aacTracks[i][BgmPlayer::kRowTrackSize] = '\0';
    }
    LittleEndian::Load(kData.data(), kData.size(), BgmPlayer::kRowPauseOffset, kRow.usPause);
    LittleEndian::Load(kData.data(), kData.size(), BgmPlayer::kRowVolumeOffset, kRow.uiVolume);
    return true;
}

// TrackCountOf
//   The tracks before the first name beginning with '-' (0 to 3).
std::uint32_t TrackCountOf(const MusicRow& kRow) {
    std::uint32_t uiCount = 0;
    while (uiCount < BgmPlayer::kRowTrackCount && kRow.aacTracks[uiCount][0] != '-') {
        uiCount++;
    }
    return uiCount;
}

// IsAreaMusicMap
//   Whether the row is the town whose track the minimap area chooses.
bool IsAreaMusicMap(const MusicRow& kRow) {
    return kRow.kMapName.Equals(Name12(kAreaMusicMap));
}

// LoopCountOf
//   The source's loop count for a loop argument: 0 repeats without end, 1 plays once.
std::uint32_t LoopCountOf(std::uint32_t uiLoop) {
    return uiLoop != 0 ? 0u : 1u;
}

} // namespace

BgmPlayer::BgmPlayer() = default;

BgmPlayer::~BgmPlayer() = default;

bool BgmPlayer::Init(SoundSourceBudget& kLayer, std::uint32_t uiCount) {
    if (!CachedSoundPool::Init(kLayer, uiCount)) {
        return false;
    }
    AllocateNames(kSlotCount);
    for (std::uint32_t i = 0; i < kSlotCount; i++) {
        SetName(i, kPlaceholderName);
    }
    return true;
}

float BgmPlayer::TargetGain() const {
    return m_fGainFactor * m_fVolume * GetMasterVolume();
}

bool BgmPlayer::StartSlot(std::uint32_t uiSlot, float fStartGain, float fNow,
                          std::uint32_t uiLoop) {
    NiAudioSource* pkSource = FindOrLoad(SoundKey{uiSlot, nullptr}, false, true);
    if (!pkSource) {
        return false;
    }
    pkSource->SetGain(fStartGain);
    pkSource->FadeGain(TargetGain(), fNow, m_fFadeTime);
    pkSource->SetLoopCount(LoopCountOf(uiLoop));
    // A stream opens its file only here: a missing file fails now, not at the load.
    if (!pkSource->Play()) {
        StopAndFree(uiSlot);
        return false;
    }
    pkSource->SetGain(fStartGain);
    AddPlaying(pkSource);
    return true;
}

void BgmPlayer::StartCurrent(std::uint32_t uiLoop) {
    StopAndFree(m_uiCurrentSlot);
    SetName(m_uiCurrentSlot, m_acCurrentName);
    if (!StartSlot(m_uiCurrentSlot, 0.0f, NiHighResSeconds(), uiLoop)) {
        m_ucPlaying = 0;
        m_uiState = kStateIdle;
        return;
    }
    m_uiState = kStatePlaying;
    m_ucPlaying = 1;
}

void BgmPlayer::Play(const char* pcName, std::uint32_t uiLoop, float fGainFactor) {
    if (!pcName || NiStricmp(pcName, m_acCurrentName) == 0) {
        return;
    }
    m_fGainFactor = fGainFactor;
    std::snprintf(m_acCurrentName, sizeof(m_acCurrentName), "%s", pcName);

    static const char kStars[] = "****************************************************************";
    OutputDebugStringA(kStars);
    OutputDebugStringA(kStars);
    char acLine[kNameSize + 64];
    std::snprintf(acLine, sizeof(acLine), "*************** name%s**************************\n",
                  m_acCurrentName);
    OutputDebugStringA(acLine);
    if (!IsEnabled()) {
        return;
    }
    OutputDebugStringA("-----------------------enable skipeed---------------------\n");

    NiAudioSource* pkCurrent = GetCurrentSource();
    if (!IsPlaying(pkCurrent) || m_fFadeTime == 0.0f) {
        StartCurrent(uiLoop);
        return;
    }
    // Cross-fade: the playing track fades out in what becomes the previous slot, the new one
    // fades in from just above silence so the frame step does not take it for a finished fade.
    const float fNow = NiHighResSeconds();
    pkCurrent->FadeGain(0.0f, fNow, m_fFadeTime);
    std::swap(m_uiCurrentSlot, m_uiPreviousSlot);
    SetName(m_uiCurrentSlot, m_acCurrentName);
    StopAndFree(m_uiCurrentSlot);
    if (!StartSlot(m_uiCurrentSlot, kFadeInStartGain, fNow, uiLoop)) {
        m_ucPlaying = 0;
        m_uiState = kStateIdle;
        return;
    }
    m_uiState = kStatePlaying;
    m_ucPlaying = 1;
}

void BgmPlayer::PlayMapMusic(std::uint16_t usMapId) {
    if (!IsEnabled()) {
        return;
    }
    m_fGainFactor = 1.0f;
    MusicRow kRow;
    if (!ReadMusicRow(usMapId, kRowVolumeEnd, kRow)) {
        return;
    }
    m_usMapId = usMapId;
    m_uiTrackCount = TrackCountOf(kRow);
    if (m_uiTrackCount == 0) {
        return;
    }
    m_fGainFactor = static_cast<float>(kRow.uiVolume) * 0.01f;
    std::uint32_t uiIndex = static_cast<std::uint32_t>(msvcrt::rand()) % m_uiTrackCount;
    if (IsAreaMusicMap(kRow)) {
        uiIndex = static_cast<std::uint32_t>(GetMiniMapAreaIndex());
    }
    m_uiTrackIndex = uiIndex;
    if (uiIndex < kRowTrackCount) {
        // Each track plays once, so the frame step chooses the next after the pause.
        Play(kRow.aacTracks[uiIndex], 0, m_fGainFactor);
    }
}

void BgmPlayer::Stop() {
    if (m_fFadeTime == 0.0f) {
        for (std::uint32_t i = 0; i < kSlotCount; i++) {
            NiAudioSource* pkSource = GetCachedSource(i);
            if (pkSource) {
                pkSource->Stop();
            }
        }
        m_uiState = kStateIdle;
    } else {
        const float fNow = NiHighResSeconds();
        for (std::uint32_t i = 0; i < kSlotCount; i++) {
            NiAudioSource* pkSource = GetCachedSource(i);
            if (IsPlaying(pkSource)) {
                pkSource->FadeGain(0.0f, fNow, m_fFadeTime);
            }
        }
        m_uiState = kStateFadingOut;
    }
    m_ucRestartPending = 0;
    m_ucPlaying = 0;
}

void BgmPlayer::Restart(float fTime) {
    if (m_usMapId != kNoMap) {
        MusicRow kRow;
        if (!ReadMusicRow(m_usMapId, kRowPauseEnd, kRow)) {
            return;
        }
        const float fPause = static_cast<float>(kRow.usPause / 1000);
        if (fTime - m_fLastEndTime <= fPause) {
            return;
        }
        // A map without tracks has nothing to draw from.
        if (m_uiTrackCount != 0) {
            m_uiTrackIndex = static_cast<std::uint32_t>(msvcrt::rand()) % m_uiTrackCount;
        }
        if (IsAreaMusicMap(kRow)) {
            m_uiTrackIndex = static_cast<std::uint32_t>(GetMiniMapAreaIndex());
            StartCurrent(0);
        } else if (m_uiTrackCount != 0 && m_uiTrackIndex < kRowTrackCount) {
            Play(kRow.aacTracks[m_uiTrackIndex], 0, 1.0f);
        }
        m_ucRestartPending = 0;
        return;
    }
    if (fTime - m_fLastEndTime <= kRestartWait) {
        return;
    }
    if (msvcrt::rand() % 3 == 1) {
        StartCurrent(0);
        m_ucRestartPending = 0;
    } else {
        m_fLastEndTime = fTime;
    }
}

void BgmPlayer::Update(float fTime) {
    if (!IsEnabled()) {
        return;
    }
    NiAudioSource* pkCurrent = GetCurrentSource();
    if (pkCurrent && !IsPlaying(pkCurrent) && m_ucPlaying) {
        m_fLastEndTime = fTime;
        m_ucPlaying = 0;
        m_ucRestartPending = 1;
        m_uiState = kStateIdle;
    }
    NiAudioSource* pkPrevious = GetPreviousSource();
    if (pkPrevious && pkPrevious->GetGain() < kSilentGain) {
        StopAndFree(m_uiPreviousSlot);
        m_uiState = kStateIdle;
    }
    pkCurrent = GetCurrentSource();
    if (m_uiState == kStateFadingOut && pkCurrent && pkCurrent->GetGain() < kSilentGain) {
        pkCurrent->Stop();
        m_uiState = kStateIdle;
    }
    if (m_ucRestartPending) {
        Restart(fTime);
    }
    CachedSoundPool::Update(fTime);
}

void BgmPlayer::SetVolume(float fVolume) {
    m_fVolume = fVolume;
    const float fGain = TargetGain();
    for (SourceList::Position kPos = m_kPlaying.GetHeadPos(); kPos;) {
        NiAudioSource* pkSource = m_kPlaying.GetNext(kPos);
        if (IsPlaying(pkSource)) {
            pkSource->SetGain(fGain);
        }
    }
}
