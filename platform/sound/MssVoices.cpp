// 2D samples, 3D samples and streams: their data, transport, levels and positions.

#include <cmath>
#include <mutex>

#include "platform/sound/Mss.h"
#include "platform/sound/detail/ImaAdpcm.h"
#include "platform/sound/detail/Mp3Decoder.h"
#include "platform/sound/detail/MssLibrary.h"
#include "platform/sound/detail/WavFile.h"

using namespace MssDetail;

namespace {

using Lock = std::lock_guard<std::mutex>;

float Clamp01(float f) {
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

void StoreIfAsked(F32* pfOut, float fValue) {
    if (pfOut != nullptr) {
        *pfOut = fValue;
    }
}

// AttachPcm: the voice plays the PCM data of a checked WAV image in place.
void AttachPcm(Voice& kVoice, const std::uint8_t* pucImage, const WavLayout& kLayout) {
    kVoice.pucData = pucImage + kLayout.uiDataOffset;
    kVoice.ulFrames = kLayout.uiFrames;
    kVoice.usChannels = kLayout.kFormat.usChannels;
    kVoice.eFormat = kLayout.kFormat.usBits == 8 ? PcmFormat::U8 : PcmFormat::S16Little;
    kVoice.uiFileRate = kLayout.kFormat.uiRate;
    kVoice.iRate = static_cast<std::int32_t>(kLayout.kFormat.uiRate);
}

// AttachDecoded: the voice plays its own decoded frames.
void AttachDecoded(Voice& kVoice, std::vector<std::int16_t>&& kPcm, std::uint16_t usChannels,
                   std::uint32_t uiRate) {
    kVoice.kPcm = std::move(kPcm);
    kVoice.pucData = reinterpret_cast<const std::uint8_t*>(kVoice.kPcm.data());
    kVoice.ulFrames = kVoice.kPcm.size() / usChannels;
    kVoice.usChannels = usChannels;
    kVoice.eFormat = PcmFormat::S16Host;
    kVoice.uiFileRate = uiRate;
    kVoice.iRate = static_cast<std::int32_t>(uiRate);
}

// LoadFileImage: fills a fresh voice from a PCM WAV, ADPCM WAV or MP3 image of uiSize bytes.
bool LoadFileImage(Voice& kVoice, const std::uint8_t* pucImage, std::size_t uiSize) {
    WavLayout kLayout;
    if (ParseWav(pucImage, uiSize, kLayout)) {
        if (kLayout.kFormat.usFormat == kWaveFormatPcm) {
            AttachPcm(kVoice, pucImage, kLayout);
            return true;
        }
        std::vector<std::int16_t> kPcm;
        if (!DecodeImaAdpcmData(pucImage + kLayout.uiDataOffset, kLayout.uiDataLength,
                                kLayout.kFormat.usBlockAlign, kLayout.kFormat.usChannels,
                                kLayout.kFormat.usSamplesPerBlock, kLayout.uiFrames, kPcm)) {
            return false;
        }
        AttachDecoded(kVoice, std::move(kPcm), kLayout.kFormat.usChannels, kLayout.kFormat.uiRate);
        return true;
    }
    std::vector<std::int16_t> kPcm;
    std::uint16_t usChannels = 0;
    std::uint32_t uiRate = 0;
    if (!LooksLikeMp3(pucImage, uiSize) || !DecodeMp3(pucImage, uiSize, kPcm, usChannels, uiRate)) {
        return false;
    }
    AttachDecoded(kVoice, std::move(kPcm), usChannels, uiRate);
    return true;
}

// Shared forms of the sample and stream calls on a voice.
void SetByteOffset(Voice& kVoice, std::uint64_t ulBytes) {
    Mixer::SetFramePosition(kVoice, ulBytes / kVoice.GetFrameBytes());
}

std::uint64_t GetByteOffset(const Voice& kVoice) {
    return Mixer::GetFramePosition(kVoice) * kVoice.GetFrameBytes();
}

void SetMilliseconds(Voice& kVoice, S32 iMilliseconds) {
    if (kVoice.iRate < 1) {
        return;
    }
    const std::uint64_t ulMs = iMilliseconds > 0 ? static_cast<std::uint64_t>(iMilliseconds) : 0;
    Mixer::SetFramePosition(kVoice, ulMs * static_cast<std::uint64_t>(kVoice.iRate) / 1000u);
}

void GetMilliseconds(const Voice* pkVoice, S32* piTotal, S32* piCurrent) {
    std::uint64_t ulTotal = 0;
    std::uint64_t ulCurrent = 0;
    if (pkVoice != nullptr && pkVoice->iRate > 0) {
        const std::uint64_t ulRate = static_cast<std::uint64_t>(pkVoice->iRate);
        ulTotal = pkVoice->GetTotalFrames() * 1000u / ulRate;
        ulCurrent = Mixer::GetFramePosition(*pkVoice) * 1000u / ulRate;
    }
    if (piTotal != nullptr) {
        *piTotal = static_cast<S32>(ulTotal > 0x7FFFFFFF ? 0x7FFFFFFF : ulTotal);
    }
    if (piCurrent != nullptr) {
        *piCurrent = static_cast<S32>(ulCurrent > 0x7FFFFFFF ? 0x7FFFFFFF : ulCurrent);
    }
}

void Stop(Voice& kVoice) {
    if (kVoice.uiStatus == SMP_PLAYING) {
        kVoice.uiStatus = SMP_STOPPED;
    }
}

} // namespace

// ---- 2D samples ----

HSAMPLE AIL_allocate_file_sample(HDIGDRIVER dig, const void* file_image, S32 block) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    Mixer& kMixer = kLibrary.kMixer;
    if (!IsDriver(dig) || kMixer.CountKind(VoiceKind::Sample2D) >= kMaxSamples2D) {
        kLibrary.SetError("no sample to allocate");
        return nullptr;
    }
    const std::size_t uiSize = kLibrary.ImageSize(file_image, block);
    const std::uint32_t uiId = kMixer.Allocate(VoiceKind::Sample2D);
    Voice* pkVoice = kMixer.Find(uiId, VoiceKind::Sample2D);
    if (pkVoice == nullptr ||
        !LoadFileImage(*pkVoice, static_cast<const std::uint8_t*>(file_image), uiSize)) {
        kMixer.Release(uiId);
        kLibrary.SetError("not a sound file image");
        return nullptr;
    }
    return ToHandle<HSAMPLE>(uiId);
}

void AIL_release_sample_handle(HSAMPLE S) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample2D) != nullptr) {
        kLibrary.kMixer.Release(ToId(S));
    }
}

void AIL_start_sample(HSAMPLE S) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample2D)) {
        Mixer::Start(*pkVoice);
    }
}

void AIL_stop_sample(HSAMPLE S) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample2D)) {
        Stop(*pkVoice);
    }
}

void AIL_set_sample_volume_levels(HSAMPLE S, F32 left_level, F32 right_level) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample2D)) {
        pkVoice->fLeft = Clamp01(left_level);
        pkVoice->fRight = Clamp01(right_level);
    }
}

void AIL_sample_volume_levels(HSAMPLE S, F32* left_level, F32* right_level) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample2D);
    StoreIfAsked(left_level, pkVoice != nullptr ? pkVoice->fLeft : 0.0f);
    StoreIfAsked(right_level, pkVoice != nullptr ? pkVoice->fRight : 0.0f);
}

void AIL_set_sample_playback_rate(HSAMPLE S, S32 playback_rate) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample2D);
    if (pkVoice != nullptr && playback_rate > 0) {
        pkVoice->iRate = playback_rate;
    }
}

S32 AIL_sample_playback_rate(HSAMPLE S) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample2D);
    return pkVoice != nullptr ? pkVoice->iRate : 0;
}

void AIL_set_sample_loop_count(HSAMPLE S, S32 loop_count) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample2D);
    if (pkVoice != nullptr && loop_count >= 0) {
        pkVoice->uiLoopCount = static_cast<std::uint32_t>(loop_count);
    }
}

void AIL_set_sample_position(HSAMPLE S, U32 pos) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample2D)) {
        SetByteOffset(*pkVoice, pos);
    }
}

void AIL_set_sample_ms_position(HSAMPLE S, S32 milliseconds) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample2D)) {
        SetMilliseconds(*pkVoice, milliseconds);
    }
}

void AIL_sample_ms_position(HSAMPLE S, S32* total_milliseconds, S32* current_milliseconds) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    GetMilliseconds(kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample2D), total_milliseconds,
                    current_milliseconds);
}

U32 AIL_sample_status(HSAMPLE S) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample2D);
    return pkVoice != nullptr ? pkVoice->uiStatus : SMP_FREE;
}

// ---- 3D samples ----

H3DSAMPLE AIL_allocate_3D_sample_handle(HPROVIDER lib) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    Mixer& kMixer = kLibrary.kMixer;
    if (!IsProvider(lib) || !kLibrary.bProviderOpen ||
        kMixer.CountKind(VoiceKind::Sample3D) >= static_cast<std::size_t>(kLibrary.iMaxSamples3D)) {
        kLibrary.SetError("no 3D sample to allocate");
        return nullptr;
    }
    return ToHandle<H3DSAMPLE>(kMixer.Allocate(VoiceKind::Sample3D));
}

void AIL_release_3D_sample_handle(H3DSAMPLE S) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D) != nullptr) {
        kLibrary.kMixer.Release(ToId(S));
    }
}

S32 AIL_set_3D_sample_file(H3DSAMPLE S, const void* file_image) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D);
    const std::uint8_t* pucImage = static_cast<const std::uint8_t*>(file_image);
    WavLayout kLayout;
    if (pkVoice == nullptr || !ParseWav(pucImage, kLibrary.ImageSize(file_image, 0), kLayout) ||
        kLayout.kFormat.usFormat != kWaveFormatPcm) {
        kLibrary.SetError("not a PCM WAV image");
        return 0;
    }
    AttachPcm(*pkVoice, pucImage, kLayout);
    pkVoice->uiStatus = SMP_DONE;
    Mixer::SetFramePosition(*pkVoice, 0);
    pkVoice->bPositionSet = false;
    return 1;
}

void AIL_start_3D_sample(H3DSAMPLE S) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D)) {
        Mixer::Start(*pkVoice);
    }
}

void AIL_stop_3D_sample(H3DSAMPLE S) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D)) {
        Stop(*pkVoice);
    }
}

void AIL_set_3D_sample_volume(H3DSAMPLE S, F32 volume) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D)) {
        pkVoice->fVolume = Clamp01(volume);
    }
}

F32 AIL_3D_sample_volume(H3DSAMPLE S) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D);
    return pkVoice != nullptr ? pkVoice->fVolume : 0.0f;
}

void AIL_set_3D_sample_playback_rate(H3DSAMPLE S, S32 playback_rate) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D);
    if (pkVoice != nullptr && playback_rate > 0) {
        pkVoice->iRate = playback_rate;
    }
}

S32 AIL_3D_sample_playback_rate(H3DSAMPLE S) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D);
    return pkVoice != nullptr ? pkVoice->iRate : 0;
}

void AIL_set_3D_sample_offset(H3DSAMPLE S, U32 offset) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D)) {
        SetByteOffset(*pkVoice, offset);
    }
}

U32 AIL_3D_sample_offset(H3DSAMPLE S) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D);
    return pkVoice != nullptr ? static_cast<U32>(GetByteOffset(*pkVoice)) : 0;
}

void AIL_set_3D_sample_loop_count(H3DSAMPLE S, U32 loops) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D)) {
        pkVoice->uiLoopCount = loops;
    }
}

U32 AIL_3D_sample_status(H3DSAMPLE S) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D);
    return pkVoice != nullptr ? pkVoice->uiStatus : SMP_FREE;
}

void AIL_set_3D_sample_cone(H3DSAMPLE S, F32 inner_angle, F32 outer_angle, F32 outer_volume) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D)) {
        pkVoice->fConeInner = inner_angle;
        pkVoice->fConeOuter = outer_angle;
        pkVoice->fConeVolume = outer_volume;
    }
}

void AIL_3D_sample_cone(H3DSAMPLE S, F32* inner_angle, F32* outer_angle, F32* outer_volume) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D);
    StoreIfAsked(inner_angle, pkVoice != nullptr ? pkVoice->fConeInner : 0.0f);
    StoreIfAsked(outer_angle, pkVoice != nullptr ? pkVoice->fConeOuter : 0.0f);
    StoreIfAsked(outer_volume, pkVoice != nullptr ? pkVoice->fConeVolume : 0.0f);
}

void AIL_set_3D_sample_distances(H3DSAMPLE S, F32 max_dist, F32 min_dist) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D)) {
        pkVoice->fMaxDistance = max_dist;
        pkVoice->fMinDistance = min_dist;
    }
}

void AIL_3D_sample_distances(H3DSAMPLE S, F32* max_dist, F32* min_dist) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D);
    StoreIfAsked(max_dist, pkVoice != nullptr ? pkVoice->fMaxDistance : 0.0f);
    StoreIfAsked(min_dist, pkVoice != nullptr ? pkVoice->fMinDistance : 0.0f);
}

namespace {

// The stored levels of a 3D sample: setter and read-back of one field.
void Set3DLevel(H3DSAMPLE S, float Voice::*pfField, float fValue) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D)) {
        pkVoice->*pfField = Clamp01(fValue);
    }
}

float Get3DLevel(H3DSAMPLE S, float Voice::*pfField) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(S), VoiceKind::Sample3D);
    return pkVoice != nullptr ? pkVoice->*pfField : 0.0f;
}

} // namespace

void AIL_set_3D_sample_effects_level(H3DSAMPLE S, F32 effects_level) {
    Set3DLevel(S, &Voice::fEffectsLevel, effects_level);
}

F32 AIL_3D_sample_effects_level(H3DSAMPLE S) {
    return Get3DLevel(S, &Voice::fEffectsLevel);
}

void AIL_set_3D_sample_occlusion(H3DSAMPLE S, F32 occlusion) {
    Set3DLevel(S, &Voice::fOcclusion, occlusion);
}

F32 AIL_3D_sample_occlusion(H3DSAMPLE S) {
    return Get3DLevel(S, &Voice::fOcclusion);
}

void AIL_set_3D_sample_obstruction(H3DSAMPLE S, F32 obstruction) {
    Set3DLevel(S, &Voice::fObstruction, obstruction);
}

F32 AIL_3D_sample_obstruction(H3DSAMPLE S) {
    return Get3DLevel(S, &Voice::fObstruction);
}

S32 AIL_set_3D_sample_preference(H3DSAMPLE, const char*, const void*) {
    return 0;
}

void AIL_3D_sample_attribute(H3DSAMPLE, const char*, void*) {}

// ---- streams ----

HSTREAM AIL_open_stream(HDIGDRIVER dig, const char* filename, S32) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    Mixer& kMixer = kLibrary.kMixer;
    if (!IsDriver(dig) || filename == nullptr ||
        kMixer.CountKind(VoiceKind::Stream) >= kMaxStreams) {
        kLibrary.SetError("no stream to open");
        return nullptr;
    }
    std::unique_ptr<SoundStream> kStream = SoundStream::Open(filename);
    if (!kStream) {
        kLibrary.SetError("cannot open the file as a stream");
        return nullptr;
    }
    const std::uint32_t uiId = kMixer.Allocate(VoiceKind::Stream);
    Voice* pkVoice = kMixer.Find(uiId, VoiceKind::Stream);
    if (pkVoice == nullptr) {
        return nullptr;
    }
    pkVoice->usChannels = kStream->GetChannels();
    pkVoice->uiFileRate = kStream->GetRate();
    pkVoice->iRate = static_cast<std::int32_t>(kStream->GetRate());
    pkVoice->eFormat = PcmFormat::S16Host;
    pkVoice->kStream = std::move(kStream);
    Mixer::SetFramePosition(*pkVoice, 0);
    pkVoice->bPositionSet = false;
    return ToHandle<HSTREAM>(uiId);
}

void AIL_close_stream(HSTREAM stream) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (kLibrary.kMixer.Find(ToId(stream), VoiceKind::Stream) != nullptr) {
        kLibrary.kMixer.Release(ToId(stream));
    }
}

void AIL_start_stream(HSTREAM stream) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(stream), VoiceKind::Stream)) {
        Mixer::Start(*pkVoice);
    }
}

void AIL_pause_stream(HSTREAM stream, S32 onoff) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(stream), VoiceKind::Stream)) {
        if (onoff != 0) {
            Stop(*pkVoice);
        } else if (pkVoice->uiStatus == SMP_STOPPED) {
            pkVoice->uiStatus = SMP_PLAYING;
        }
    }
}

void AIL_set_stream_volume_levels(HSTREAM stream, F32 left_level, F32 right_level) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(stream), VoiceKind::Stream)) {
        pkVoice->fLeft = Clamp01(left_level);
        pkVoice->fRight = Clamp01(right_level);
    }
}

void AIL_stream_volume_levels(HSTREAM stream, F32* left_level, F32* right_level) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(stream), VoiceKind::Stream);
    StoreIfAsked(left_level, pkVoice != nullptr ? pkVoice->fLeft : 0.0f);
    StoreIfAsked(right_level, pkVoice != nullptr ? pkVoice->fRight : 0.0f);
}

void AIL_set_stream_playback_rate(HSTREAM stream, S32 rate) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    Voice* pkVoice = kLibrary.kMixer.Find(ToId(stream), VoiceKind::Stream);
    if (pkVoice != nullptr && rate > 0) {
        pkVoice->iRate = rate;
    }
}

S32 AIL_stream_playback_rate(HSTREAM stream) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(stream), VoiceKind::Stream);
    return pkVoice != nullptr ? pkVoice->iRate : 0;
}

void AIL_set_stream_loop_count(HSTREAM stream, S32 count) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    Voice* pkVoice = kLibrary.kMixer.Find(ToId(stream), VoiceKind::Stream);
    if (pkVoice != nullptr && count >= 0) {
        pkVoice->uiLoopCount = static_cast<std::uint32_t>(count);
    }
}

void AIL_set_stream_ms_position(HSTREAM stream, S32 milliseconds) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    if (Voice* pkVoice = kLibrary.kMixer.Find(ToId(stream), VoiceKind::Stream)) {
        SetMilliseconds(*pkVoice, milliseconds);
    }
}

void AIL_stream_ms_position(HSTREAM stream, S32* total_milliseconds, S32* current_milliseconds) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    GetMilliseconds(kLibrary.kMixer.Find(ToId(stream), VoiceKind::Stream), total_milliseconds,
                    current_milliseconds);
}

void AIL_set_stream_position(HSTREAM stream, S32 offset) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    Voice* pkVoice = kLibrary.kMixer.Find(ToId(stream), VoiceKind::Stream);
    if (pkVoice != nullptr) {
        SetByteOffset(*pkVoice, offset > 0 ? static_cast<std::uint64_t>(offset) : 0u);
    }
}

S32 AIL_stream_position(HSTREAM stream) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(stream), VoiceKind::Stream);
    if (pkVoice == nullptr) {
        return 0;
    }
    const std::uint64_t ulBytes = GetByteOffset(*pkVoice);
    return static_cast<S32>(ulBytes > 0x7FFFFFFF ? 0x7FFFFFFF : ulBytes);
}

S32 AIL_stream_status(HSTREAM stream) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    const Voice* pkVoice = kLibrary.kMixer.Find(ToId(stream), VoiceKind::Stream);
    return static_cast<S32>(pkVoice != nullptr ? pkVoice->uiStatus : SMP_FREE);
}
