#pragma once

// The mixer: every live sample, stream and 3D sample as a voice, and the stereo output they
// make at the driver's rate. Each voice reads its sound data at its playback rate (linear
// interpolation between frames), loops or ends, and is weighted by its levels; a 3D voice by
// its volume, its distance from the listener, its cone and its occlusion, and panned by where
// it lies to the listener's right or left.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/Mss.h"
#include "platform/sound/detail/SoundStream.h"

namespace MssDetail {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Where a 3D sample or the listener is, where it faces and how it moves.
struct Placement {
    Vector3 kPosition;
    Vector3 kFacing{0.0f, 0.0f, 1.0f};
    Vector3 kUp{0.0f, 1.0f, 0.0f};
    Vector3 kVelocity;
};

enum class VoiceKind : std::uint8_t { None, Sample2D, Sample3D, Stream, Listener };

// How a voice's frames are stored: unsigned 8-bit, little-endian 16-bit bytes, or host 16-bit.
enum class PcmFormat : std::uint8_t { U8, S16Little, S16Host };

struct Voice {
    VoiceKind eKind = VoiceKind::None;
    std::uint32_t uiGeneration = 0;
    std::uint32_t uiStatus = SMP_DONE;

    // The sound data: the frames at pucData (for a stream, the window of decoded frames from
    // frame ulWindowStart on).
    const std::uint8_t* pucData = nullptr;
    std::uint64_t ulFrames = 0;
    std::uint16_t usChannels = 1;
    PcmFormat eFormat = PcmFormat::S16Little;
    std::uint32_t uiFileRate = 0;
    std::vector<std::int16_t> kPcm; // decoded frames of a compressed image, or a stream window
    std::unique_ptr<SoundStream> kStream;
    std::uint64_t ulWindowStart = 0;
    bool bStreamEnded = false;

    std::uint64_t ulPosition = 0; // frames, 32.32 fixed point
    bool bPositionSet = false;    // set since the last start
    std::int32_t iRate = 0;
    std::uint32_t uiLoopCount = 1;
    std::uint32_t uiLoopsDone = 0;

    float fLeft = 1.0f;
    float fRight = 1.0f;
    float fVolume = 1.0f;
    Placement kPlacement;
    float fConeInner = 360.0f;
    float fConeOuter = 360.0f;
    float fConeVolume = 1.0f;
    float fMinDistance = 1.0f;
    float fMaxDistance = 1000000.0f;
    float fEffectsLevel = 0.0f;
    float fOcclusion = 0.0f;
    float fObstruction = 0.0f;

    // HasData: whether the voice has frames or a stream to play.
    bool HasData() const { return pucData != nullptr || kStream != nullptr; }
    // GetTotalFrames: the length of the sound in frames.
    std::uint64_t GetTotalFrames() const;
    // GetFrameBytes: the bytes one frame takes in the voice's byte positions.
    std::uint32_t GetFrameBytes() const;
};

class Mixer {
public:
    static constexpr std::size_t kMaxVoices = 255;

    // Allocate
    //   A fresh voice of the kind and its id (never 0); 0 when every slot is in use.
    std::uint32_t Allocate(VoiceKind eKind);

    // Find
    //   The live voice of the id and kind; null for a dead id or another kind.
    Voice* Find(std::uint32_t uiId, VoiceKind eKind);

    // Find3DObject
    //   The live 3D sample or listener of the id; null otherwise.
    Voice* Find3DObject(std::uint32_t uiId);

    // Release
    //   Frees the voice of the id (its data with it); nothing for a dead id.
    void Release(std::uint32_t uiId);

    // ReleaseKind
    //   Frees every voice of the kind.
    void ReleaseKind(VoiceKind eKind);

    // CountKind / CountPlaying
    //   How many voices of the kind are live / playing.
    std::size_t CountKind(VoiceKind eKind) const;
    std::size_t CountPlaying(VoiceKind eKind) const;

    // SetRate / GetRate
    //   The output rate in frames per second (0: closed, nothing is mixed).
    void SetRate(std::uint32_t uiRate) { m_uiRate = uiRate; }
    std::uint32_t GetRate() const { return m_uiRate; }

    // SetListener / SetDistanceFactor
    //   The listener voice 3D voices are heard from (0: the origin facing +z); the factor that
    //   turns positions into distances.
    void SetListener(std::uint32_t uiId) { m_uiListener = uiId; }
    std::uint32_t GetListener() const { return m_uiListener; }
    void SetDistanceFactor(float fFactor) { m_fDistanceFactor = fFactor; }
    float GetDistanceFactor() const { return m_fDistanceFactor; }

    // Render
    //   Mixes uiFrames stereo frames into psOut and moves every playing voice on.
    void Render(std::int16_t* psOut, std::size_t uiFrames);

    // Start
    //   Plays the voice from the position set since the last start, else from the beginning.
    static void Start(Voice& kVoice);

    // SetFramePosition
    //   Moves the voice to frame ulFrame (clamped to its length).
    static void SetFramePosition(Voice& kVoice, std::uint64_t ulFrame);

    // GetFramePosition
    //   The frame the voice plays next.
    static std::uint64_t GetFramePosition(const Voice& kVoice) { return kVoice.ulPosition >> 32; }

    // SpatialGains
    //   The left and right gains of a 3D voice heard by the listener placement.
    static void SpatialGains(const Voice& kVoice, const Placement& kListener, float fDistanceFactor,
                             float& fLeft, float& fRight);

private:
    void MixVoice(Voice& kVoice, float fLeft, float fRight, std::size_t uiFrames);

    std::array<Voice, kMaxVoices> m_akVoices;
    std::vector<float> m_kMix;
    std::uint32_t m_uiRate = 0;
    std::uint32_t m_uiListener = 0;
    float m_fDistanceFactor = 1.0f;
};

} // namespace MssDetail
