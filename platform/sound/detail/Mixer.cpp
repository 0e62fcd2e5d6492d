/*
 * Keeps a fixed table of voices and mixes the playing ones into 16-bit stereo. Callers get an id
 * from Allocate, reach the voice through Find and set it going with Start; Render then adds each
 * playing voice into a float buffer through MixVoice, with gains from the voice's levels or from
 * SpatialGains. Streams are read through a sliding window of decoded frames that AtEnd and Refill
 * move along, while other voices have all their frames at pucData. Nothing here takes a lock, so
 * voices must not be changed while a render is running.
 */
#include "platform/sound/detail/Mixer.h"

#include <cmath>
#include <cstring>

#include "platform/system/LittleEndian.h"

namespace MssDetail {

namespace {

constexpr std::size_t kWindowFrames = 4096;
constexpr float kPi = 3.14159265358979f;

float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Sub(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Normalized: the unit vector along v, or fallback for a vector too short to have a direction.
Vector3 Normalized(const Vector3& v, const Vector3& fallback) {
    const float fLength = std::sqrt(Dot(v, v));
    // Written as a negated test so that a NaN length also takes the fallback.
    if (!(fLength > 1e-6f)) {
        return fallback;
    }
    return {v.x / fLength, v.y / fLength, v.z / fLength};
}

float Clamp01(float f) {
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

// ReadSample: channel c of frame j of the voice's data (j inside the data or window).
float ReadSample(const Voice& kVoice, std::uint64_t j, std::uint16_t c) {
    // Counts samples, not bytes, which is why the 16-bit formats double it. For a stream, j is
    // relative to the window's start.
    const std::size_t uiIndex = static_cast<std::size_t>(j) * kVoice.usChannels + c;
    switch (kVoice.eFormat) {
    case PcmFormat::U8:
        return (static_cast<float>(kVoice.pucData[uiIndex]) - 128.0f) * (1.0f / 128.0f);
    case PcmFormat::S16Little:
        return static_cast<float>(LittleEndian::LoadI16(kVoice.pucData + 2 * uiIndex)) *
               (1.0f / 32768.0f);
    case PcmFormat::S16Host: {
        std::int16_t sValue;
        // Copied bytewise because pucData is a byte pointer with no promise of 16-bit alignment.
        std::memcpy(&sValue, kVoice.pucData + 2 * uiIndex, sizeof(sValue));
        return static_cast<float>(sValue) * (1.0f / 32768.0f);
    }
    }
    return 0.0f;
}

// Refill: moves a stream's window to start at frame ulFrom and decodes up to its size.
void Refill(Voice& kVoice, std::uint64_t ulFrom) {
    const std::uint64_t ulEnd = kVoice.ulWindowStart + kVoice.ulFrames;
    const std::size_t uiChannels = kVoice.usChannels;
    kVoice.kPcm.resize(kWindowFrames * uiChannels);
    std::size_t uiKept = 0;
    // Frames already decoded from ulFrom on are moved to the front. With a window of frames 0 to
    // 4095 and ulFrom 4095, one frame is kept and up to 4095 are decoded after it. When ulFrom
    // equals the window's end the stream already stands there, so only other targets need a seek.
    if (ulFrom >= kVoice.ulWindowStart && ulFrom < ulEnd) {
        uiKept = static_cast<std::size_t>(ulEnd - ulFrom);
        std::memmove(kVoice.kPcm.data(),
                     kVoice.kPcm.data() + (ulFrom - kVoice.ulWindowStart) * uiChannels,
                     uiKept * uiChannels * sizeof(std::int16_t));
    } else if (ulFrom != ulEnd) {
        kVoice.kStream->SeekFrame(ulFrom);
    }
    kVoice.ulWindowStart = ulFrom;
    std::size_t uiFilled = uiKept;
    while (uiFilled < kWindowFrames) {
        const std::size_t uiGot = kVoice.kStream->Decode(kVoice.kPcm.data() + uiFilled * uiChannels,
                                                         kWindowFrames - uiFilled);
        if (uiGot == 0) {
            // Stops AtEnd from refilling again; SetFramePosition clears the flag when the voice is
            // moved.
            kVoice.bStreamEnded = true;
            break;
        }
        uiFilled += uiGot;
    }
    kVoice.ulFrames = uiFilled;
    kVoice.pucData = reinterpret_cast<const std::uint8_t*>(kVoice.kPcm.data());
}

// AtEnd: whether frame i lies past the sound; a stream's window is first made to hold i and
// i + 1 where the stream has them.
bool AtEnd(Voice& kVoice, std::uint64_t i) {
    // Frame i + 1 is wanted too because MixVoice interpolates towards it; without it the last
    // frame of each window would be held instead of blended.
    if (kVoice.kStream && !kVoice.bStreamEnded &&
        (i < kVoice.ulWindowStart || i + 1 >= kVoice.ulWindowStart + kVoice.ulFrames)) {
        Refill(kVoice, i);
    }
    return i < kVoice.ulWindowStart || i >= kVoice.ulWindowStart + kVoice.ulFrames;
}

// EndOfPlay: the voice reached its end; true when it plays on from its start (another loop).
bool EndOfPlay(Voice& kVoice) {
    ++kVoice.uiLoopsDone;
    const bool bDamaged = kVoice.kStream && kVoice.kStream->IsDamaged();
    // A loop count of 0 repeats without end; a count of 3 restarts twice and finishes at the third
    // end. A damaged stream is not looped.
    if (!bDamaged && (kVoice.uiLoopCount == 0 || kVoice.uiLoopsDone < kVoice.uiLoopCount)) {
        // Restarts exactly at frame 0, dropping any fraction the position had run past the end.
        // The flag is cleared again because this rewind is not a position chosen for the next
        // Start.
        Mixer::SetFramePosition(kVoice, 0);
        kVoice.bPositionSet = false;
        // A sound with no frame at 0 must finish here, or an endless loop count would keep
        // MixVoice spinning without producing output.
        if (!AtEnd(kVoice, 0)) {
            return true;
        }
    }
    kVoice.uiStatus = SMP_DONE;
    return false;
}

} // namespace

std::uint64_t Voice::GetTotalFrames() const {
    // A stream's ulFrames is only the size of its current window, so the length has to come from
    // the stream.
    return kStream ? kStream->GetTotalFrames() : ulFrames;
}

std::uint32_t Voice::GetFrameBytes() const {
    return static_cast<std::uint32_t>(usChannels) * (eFormat == PcmFormat::U8 ? 1u : 2u);
}

std::uint32_t Mixer::Allocate(VoiceKind eKind) {
    for (std::size_t i = 0; i < kMaxVoices; ++i) {
        Voice& kVoice = m_akVoices[i];
        if (kVoice.eKind == VoiceKind::None) {
            // An id is a 24-bit generation above an 8-bit slot number counted from 1: generation 1
            // in the first slot gives 0x101. The generation is read before the reset clears it,
            // and raising it makes ids of the slot's earlier voices fail in Find.
            const std::uint32_t uiGeneration = (kVoice.uiGeneration + 1u) & 0xFFFFFFu;
            kVoice = Voice();
            kVoice.eKind = eKind;
            kVoice.uiGeneration = uiGeneration;
            return (uiGeneration << 8) | static_cast<std::uint32_t>(i + 1);
        }
    }
    return 0;
}

Voice* Mixer::Find(std::uint32_t uiId, VoiceKind eKind) {
    const std::uint32_t uiSlot = uiId & 0xFFu;
    if (uiSlot == 0 || eKind == VoiceKind::None) {
        return nullptr;
    }
    // The slot byte is at most 255 and the table has 255 entries, so the index stays in range.
    // Raising kMaxVoices would need more slot bits in the id.
    Voice& kVoice = m_akVoices[uiSlot - 1];
    if (kVoice.eKind != eKind || kVoice.uiGeneration != (uiId >> 8)) {
        return nullptr;
    }
    return &kVoice;
}

Voice* Mixer::Find3DObject(std::uint32_t uiId) {
    Voice* pkVoice = Find(uiId, VoiceKind::Sample3D);
    return pkVoice != nullptr ? pkVoice : Find(uiId, VoiceKind::Listener);
}

void Mixer::Release(std::uint32_t uiId) {
    const std::uint32_t uiSlot = uiId & 0xFFu;
    if (uiSlot == 0) {
        return;
    }
    Voice& kVoice = m_akVoices[uiSlot - 1];
    if (kVoice.eKind == VoiceKind::None || kVoice.uiGeneration != (uiId >> 8)) {
        return;
    }
    // The generation outlives the voice, so that the next Allocate of this slot gives a different
    // id.
    const std::uint32_t uiGeneration = kVoice.uiGeneration;
    kVoice = Voice();
    kVoice.uiGeneration = uiGeneration;
    // Without a listener id, Render hears 3D voices from the default placement.
    if (uiId == m_uiListener) {
        m_uiListener = 0;
    }
}

void Mixer::ReleaseKind(VoiceKind eKind) {
    for (std::size_t i = 0; i < kMaxVoices; ++i) {
        if (m_akVoices[i].eKind == eKind) {
            Release((m_akVoices[i].uiGeneration << 8) | static_cast<std::uint32_t>(i + 1));
        }
    }
}

std::size_t Mixer::CountKind(VoiceKind eKind) const {
    std::size_t uiCount = 0;
    for (const Voice& kVoice : m_akVoices) {
        uiCount += kVoice.eKind == eKind ? 1u : 0u;
    }
    return uiCount;
}

std::size_t Mixer::CountPlaying(VoiceKind eKind) const {
    std::size_t uiCount = 0;
    for (const Voice& kVoice : m_akVoices) {
        uiCount += kVoice.eKind == eKind && kVoice.uiStatus == SMP_PLAYING ? 1u : 0u;
    }
    return uiCount;
}

void Mixer::Start(Voice& kVoice) {
    // A voice without data keeps the status it had.
    if (!kVoice.HasData()) {
        return;
    }
    // A position set beforehand counts for one start only; the flag is cleared below, so a later
    // Start without a new position rewinds to the beginning.
    if (!kVoice.bPositionSet) {
        SetFramePosition(kVoice, 0);
    }
    kVoice.bPositionSet = false;
    kVoice.uiLoopsDone = 0;
    kVoice.uiStatus = SMP_PLAYING;
}

void Mixer::SetFramePosition(Voice& kVoice, std::uint64_t ulFrame) {
    const std::uint64_t ulTotal = kVoice.GetTotalFrames();
    if (ulFrame > ulTotal) {
        ulFrame = ulTotal;
    }
    // Only 32 bits are left for whole frames, and a larger number would lose its top bits in the
    // shift.
    if (ulFrame > 0xFFFFFFFFu) {
        ulFrame = 0xFFFFFFFFu;
    }
    kVoice.ulPosition = ulFrame << 32;
    kVoice.bPositionSet = true;
    // The window is emptied at the new frame with the stream already moved there, so the next
    // Refill decodes on without a second seek.
    if (kVoice.kStream) {
        kVoice.kStream->SeekFrame(ulFrame);
        kVoice.ulWindowStart = ulFrame;
        kVoice.ulFrames = 0;
        kVoice.bStreamEnded = false;
    }
}

void Mixer::SpatialGains(const Voice& kVoice, const Placement& kListener, float fDistanceFactor,
                         float& fLeft, float& fRight) {
    fLeft = 0.0f;
    fRight = 0.0f;
    const Vector3 kOffset = Sub(kVoice.kPlacement.kPosition, kListener.kPosition);
    const float fLength = std::sqrt(Dot(kOffset, kOffset));
    const float fDistance = fLength * fDistanceFactor;
    // The lower bound keeps the minimum above zero, and the maximum is never below the minimum.
    const float fMin = kVoice.fMinDistance > 0.0001f ? kVoice.fMinDistance : 0.0001f;
    const float fMax = kVoice.fMaxDistance > fMin ? kVoice.fMaxDistance : fMin;
    float fLevel = Clamp01(kVoice.fVolume) * (1.0f - Clamp01(kVoice.fOcclusion));
    if (!(fDistance <= fMin)) {
        if (!(fDistance < fMax)) {
            return; // at the maximum distance and beyond: silent (also for a NaN distance)
        }
        // The level falls with the inverse of the distance: with a minimum of 2, a sample at
        // distance 8 plays at a quarter.
        fLevel *= fMin / fDistance;
    }

    // The cone: the angle between the sample's facing and the way to the listener.
    const float fInner = kVoice.fConeInner;
    const float fOuter = kVoice.fConeOuter > fInner ? kVoice.fConeOuter : fInner;
    // An inner cone of 360 degrees covers every direction, and a sample at the listener's own
    // place has no direction to measure.
    if (fInner < 360.0f && fLength > 1e-6f) {
        const Vector3 kFacing = Normalized(kVoice.kPlacement.kFacing, {0.0f, 0.0f, 1.0f});
        const Vector3 kToListener = {-kOffset.x / fLength, -kOffset.y / fLength,
                                     -kOffset.z / fLength};
        float fCos = Dot(kFacing, kToListener);
        fCos = fCos < -1.0f ? -1.0f : (fCos > 1.0f ? 1.0f : fCos);
        // Cone sizes are full angles, so the angle off the facing is doubled: 45 degrees off
        // counts as 90. With an inner cone of 60, an outer cone of 120 and an outside volume of
        // 0.5, that is halfway, and the level is multiplied by 0.75.
        const float fAngle = std::acos(fCos) * (360.0f / kPi); // the full angle of that cone
        const float fOutside = Clamp01(kVoice.fConeVolume);
        if (fAngle >= fOuter) {
            fLevel *= fOutside;
        } else if (fAngle > fInner) {
            const float fAlong = (fAngle - fInner) / (fOuter - fInner);
            fLevel *= 1.0f + (fOutside - 1.0f) * fAlong;
        }
    }

    // Equal-power panning by how far the sample lies to the listener's right (x in a
    // left-handed frame: up cross facing).
    float fPan = 0.0f;
    if (fLength > 1e-6f) {
        const Vector3 kFacing = Normalized(kListener.kFacing, {0.0f, 0.0f, 1.0f});
        const Vector3 kUp = Normalized(kListener.kUp, {0.0f, 1.0f, 0.0f});
        // With up +y and facing +z this gives +x. The order of the operands matters, as swapping
        // them would exchange left and right.
        const Vector3 kRight = Normalized(Cross(kUp, kFacing), {1.0f, 0.0f, 0.0f});
        fPan = Dot(kOffset, kRight) / fLength;
        fPan = fPan < -1.0f ? -1.0f : (fPan > 1.0f ? 1.0f : fPan);
    }
    // Maps pan -1 to 1 onto 0 to 90 degrees. A centred sample gets about 0.707 of the level on
    // both sides, so the squares of the two gains always add up to the squared level.
    const float fAngle = (fPan + 1.0f) * (kPi * 0.25f);
    fLeft = fLevel * std::cos(fAngle);
    fRight = fLevel * std::sin(fAngle);
}

void Mixer::MixVoice(Voice& kVoice, float fLeft, float fRight, std::size_t uiFrames) {
    if (kVoice.iRate < 1) {
        return;
    }
    // Source frames per output frame in 32.32 fixed point: 22050 played at 44100 gives 0x80000000,
    // half a frame. Render calls this only with a nonzero m_uiRate, which the division relies on.
    std::uint64_t ulStep = (static_cast<std::uint64_t>(kVoice.iRate) << 32) / m_uiRate;
    if (ulStep == 0) {
        ulStep = 1;
    }
    const bool bMono = kVoice.eKind == VoiceKind::Sample3D || kVoice.usChannels == 1;
    const bool bStereoSource = kVoice.usChannels == 2;
    float* pfOut = m_kMix.data();
    std::size_t k = 0;
    while (k < uiFrames) {
        const std::uint64_t i = kVoice.ulPosition >> 32;
        if (AtEnd(kVoice, i)) {
            if (!EndOfPlay(kVoice)) {
                return;
            }
            continue; // this output frame is mixed from the start again
        }
        const std::uint64_t j = i - kVoice.ulWindowStart;
        // The last frame has no successor and is blended with itself.
        const std::uint64_t jNext = j + 1 < kVoice.ulFrames ? j + 1 : j;
        const float fFraction =
            static_cast<float>(kVoice.ulPosition & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        float fA = ReadSample(kVoice, j, 0);
        float fB = ReadSample(kVoice, jNext, 0);
        float fSampleLeft = fA + (fB - fA) * fFraction;
        float fSampleRight = fSampleLeft;
        if (bStereoSource) {
            fA = ReadSample(kVoice, j, 1);
            fB = ReadSample(kVoice, jNext, 1);
            fSampleRight = fA + (fB - fA) * fFraction;
            // A 3D voice is panned as a single point, so its two channels are averaged first.
            if (bMono) {
                fSampleLeft = (fSampleLeft + fSampleRight) * 0.5f;
                fSampleRight = fSampleLeft;
            }
        }
        pfOut[2 * k] += fSampleLeft * fLeft;
        pfOut[2 * k + 1] += fSampleRight * fRight;
        kVoice.ulPosition += ulStep;
        ++k;
    }
    // The last frame mixed ends the play now, not at the next render.
    if (kVoice.uiStatus == SMP_PLAYING && AtEnd(kVoice, kVoice.ulPosition >> 32)) {
        EndOfPlay(kVoice);
    }
}

void Mixer::Render(std::int16_t* psOut, std::size_t uiFrames) {
    // Starts from silence, which is also the whole output while the rate is 0.
    m_kMix.assign(uiFrames * 2, 0.0f);
    if (m_uiRate != 0) {
        Placement kListener;
        if (Voice* pkListener = Find(m_uiListener, VoiceKind::Listener)) {
            kListener = pkListener->kPlacement;
        }
        for (Voice& kVoice : m_akVoices) {
            if (kVoice.uiStatus != SMP_PLAYING || !kVoice.HasData()) {
                continue;
            }
            if (kVoice.eKind == VoiceKind::Sample2D || kVoice.eKind == VoiceKind::Stream) {
                MixVoice(kVoice, Clamp01(kVoice.fLeft), Clamp01(kVoice.fRight), uiFrames);
            } else if (kVoice.eKind == VoiceKind::Sample3D) {
                float fLeft = 0.0f;
                float fRight = 0.0f;
                SpatialGains(kVoice, kListener, m_fDistanceFactor, fLeft, fRight);
                MixVoice(kVoice, fLeft, fRight, uiFrames);
            }
        }
    }
    for (std::size_t i = 0; i < uiFrames * 2; ++i) {
        // Voices add up unclamped in float and are limited only here: two samples of 0.7 sum to
        // 1.4, or about 45874, and come out as 32767.
        const float fValue = m_kMix[i] * 32767.0f;
        const float fClamped =
            fValue > 32767.0f ? 32767.0f : (fValue < -32768.0f ? -32768.0f : fValue);
        psOut[i] = static_cast<std::int16_t>(std::lrint(fClamped));
    }
}

} // namespace MssDetail
