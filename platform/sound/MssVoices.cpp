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

// Limits a level to 0 to 1: 1.5 becomes 1, -0.2 becomes 0 and 0.4 stays.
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
    // No copy is made: the voice points into the caller's image, which must stay in memory until
    // the voice is released or given other data.
    kVoice.pucData = pucImage + kLayout.uiDataOffset;
    kVoice.ulFrames = kLayout.uiFrames;
    kVoice.usChannels = kLayout.kFormat.usChannels;
    // Any width other than 8 is taken as 16-bit little-endian, so the layout must come from a
    // ParseWav that succeeded.
    kVoice.eFormat = kLayout.kFormat.usBits == 8 ? PcmFormat::U8 : PcmFormat::S16Little;
    // uiFileRate keeps the rate of the data, while iRate is the playback rate that SetRate changes
    // later. They start out equal.
    kVoice.uiFileRate = kLayout.kFormat.uiRate;
    kVoice.iRate = static_cast<std::int32_t>(kLayout.kFormat.uiRate);
}

// AttachDecoded: the voice plays its own decoded frames.
void AttachDecoded(Voice& kVoice, std::vector<std::int16_t>&& kPcm, std::uint16_t usChannels,
                   std::uint32_t uiRate) {
    // The samples must move into the voice before their address is taken, since pucData has to
    // point at the buffer the voice owns. Anything that resizes kVoice.kPcm later would leave
    // pucData dangling.
    kVoice.kPcm = std::move(kPcm);
    kVoice.pucData = reinterpret_cast<const std::uint8_t*>(kVoice.kPcm.data());
    // One frame holds a sample for each channel: 2000 decoded samples in stereo make 1000 frames.
    // usChannels must not be 0.
    kVoice.ulFrames = kVoice.kPcm.size() / usChannels;
    kVoice.usChannels = usChannels;
    // Decoded samples are native 16-bit integers, unlike those of a WAV image, which are
    // little-endian on every machine.
    kVoice.eFormat = PcmFormat::S16Host;
    kVoice.uiFileRate = uiRate;
    kVoice.iRate = static_cast<std::int32_t>(uiRate);
}

// LoadFileImage: fills a fresh voice from a PCM WAV, ADPCM WAV or MP3 image of uiSize bytes.
bool LoadFileImage(Voice& kVoice, const std::uint8_t* pucImage, std::size_t uiSize) {
    WavLayout kLayout;
    // WAV is tried first, and its format then settles the path: PCM is played in place, anything
    // else goes to the ADPCM decoder. If that decoder fails the load fails, and the image is not
    // tried as MP3.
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
    // Reached only when the image is not a usable WAV. Decoding starts only if the image looks
    // like MP3, and the decoder supplies the channels and rate needed below.
    if (!LooksLikeMp3(pucImage, uiSize) || !DecodeMp3(pucImage, uiSize, kPcm, usChannels, uiRate)) {
        return false;
    }
    AttachDecoded(kVoice, std::move(kPcm), usChannels, uiRate);
    return true;
}

// Shared forms of the sample and stream calls on a voice.
void SetByteOffset(Voice& kVoice, std::uint64_t ulBytes) {
    // The division rounds down to a whole frame, so playback cannot start between the bytes of
    // one. In 16-bit stereo a frame is 4 bytes: offset 10 becomes frame 2, which reads back as
    // byte 8.
    Mixer::SetFramePosition(kVoice, ulBytes / kVoice.GetFrameBytes());
}

std::uint64_t GetByteOffset(const Voice& kVoice) {
    return Mixer::GetFramePosition(kVoice) * kVoice.GetFrameBytes();
}

// Turns time into frames at the current playback rate, not the file's rate. 500 ms is frame 11025
// at 22050, but frame 22050 once the rate is set to 44100, so the order of rate and position calls
// matters.
void SetMilliseconds(Voice& kVoice, S32 iMilliseconds) {
    // A voice without a usable rate keeps its position.
    if (kVoice.iRate < 1) {
        return;
    }
    // Negative times count as 0. The product is formed in 64 bits because it soon outgrows 32:
    // 60000 ms at 44100 is already 2646000000.
    const std::uint64_t ulMs = iMilliseconds > 0 ? static_cast<std::uint64_t>(iMilliseconds) : 0;
    Mixer::SetFramePosition(kVoice, ulMs * static_cast<std::uint64_t>(kVoice.iRate) / 1000u);
}

// The reverse of SetMilliseconds, at the same playback rate, so changing the rate changes the
// total length too. A null voice, or one with no rate yet, gives 0 for both values. Either out
// pointer may be null.
void GetMilliseconds(const Voice* pkVoice, S32* piTotal, S32* piCurrent) {
    std::uint64_t ulTotal = 0;
    std::uint64_t ulCurrent = 0;
    if (pkVoice != nullptr && pkVoice->iRate > 0) {
        const std::uint64_t ulRate = static_cast<std::uint64_t>(pkVoice->iRate);
        // Multiplying before dividing keeps the part below a second: 33075 frames at 22050 give
        // 1500 ms, where dividing first would give 1000.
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

// The levels, rate and loop count of a 2D sample or a stream (the rate of a 3D sample too);
// null stands for an unknown handle: nothing is set, and zeros read back.
void SetLevels(Voice* pkVoice, F32 fLeft, F32 fRight) {
    if (pkVoice != nullptr) {
        pkVoice->fLeft = Clamp01(fLeft);
        pkVoice->fRight = Clamp01(fRight);
    }
}

void GetLevels(const Voice* pkVoice, F32* pfLeft, F32* pfRight) {
    StoreIfAsked(pfLeft, pkVoice != nullptr ? pkVoice->fLeft : 0.0f);
    StoreIfAsked(pfRight, pkVoice != nullptr ? pkVoice->fRight : 0.0f);
}

void SetRate(Voice* pkVoice, S32 iRate) {
    // Zero and negative rates are ignored, which keeps iRate usable as the divisor in
    // GetMilliseconds.
    if (pkVoice != nullptr && iRate > 0) {
        pkVoice->iRate = iRate;
    }
}

S32 GetRate(const Voice* pkVoice) {
    return pkVoice != nullptr ? pkVoice->iRate : 0;
}

void SetLoopCount(Voice* pkVoice, S32 iCount) {
    // A count of 0 is stored like any other; only negative counts are dropped, as they would turn
    // into huge unsigned ones.
    if (pkVoice != nullptr && iCount >= 0) {
        pkVoice->uiLoopCount = static_cast<std::uint32_t>(iCount);
    }
}

// Changes only the status, so position and data stay for a later resume. A voice that is done, or
// not started, keeps its status; AIL_pause_stream relies on this so as not to revive a finished
// stream.
void Stop(Voice& kVoice) {
    if (kVoice.uiStatus == SMP_PLAYING) {
        kVoice.uiStatus = SMP_STOPPED;
    }
}

} // namespace

// ---- 2D samples ----

HSAMPLE AIL_allocate_file_sample(HDIGDRIVER dig, const void* file_image, S32 block) {
    // Allocates a 2D voice and loads it in one step. ADPCM and MP3 are decoded in full here, under
    // the lock, while PCM is only pointed at and needs the caller's image to stay alive.
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    Mixer& kMixer = kLibrary.kMixer;
    // The limit counts allocated samples, playing or not, so samples that have finished must still
    // be released to make room.
    if (!IsDriver(dig) || kMixer.CountKind(VoiceKind::Sample2D) >= kMaxSamples2D) {
        kLibrary.SetError("no sample to allocate");
        return nullptr;
    }
    const std::size_t uiSize = kLibrary.ImageSize(file_image, block);
    const std::uint32_t uiId = kMixer.Allocate(VoiceKind::Sample2D);
    Voice* pkVoice = kMixer.Find(uiId, VoiceKind::Sample2D);
    // The voice has to exist before it can be filled. If loading fails it is released again, so
    // that a bad image does not use up one of the kMaxSamples2D places.
    if (pkVoice == nullptr ||
        !LoadFileImage(*pkVoice, static_cast<const std::uint8_t*>(file_image), uiSize)) {
        kMixer.Release(uiId);
        kLibrary.SetError("not a sound file image");
        return nullptr;
    }
    return ToHandle<HSAMPLE>(uiId);
}

void AIL_release_sample_handle(HSAMPLE S) {
    VoiceCall kCall(S, VoiceKind::Sample2D);
    kCall.ReleaseVoice();
}

void AIL_start_sample(HSAMPLE S) {
    VoiceCall kCall(S, VoiceKind::Sample2D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        Mixer::Start(*pkVoice);
    }
}

void AIL_stop_sample(HSAMPLE S) {
    VoiceCall kCall(S, VoiceKind::Sample2D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        // The position is kept; only a playing sample becomes SMP_STOPPED.
        Stop(*pkVoice);
    }
}

void AIL_set_sample_volume_levels(HSAMPLE S, F32 left_level, F32 right_level) {
    VoiceCall kCall(S, VoiceKind::Sample2D);
    SetLevels(kCall.GetVoice(), left_level, right_level);
}

void AIL_sample_volume_levels(HSAMPLE S, F32* left_level, F32* right_level) {
    VoiceCall kCall(S, VoiceKind::Sample2D);
    GetLevels(kCall.GetVoice(), left_level, right_level);
}

void AIL_set_sample_playback_rate(HSAMPLE S, S32 playback_rate) {
    VoiceCall kCall(S, VoiceKind::Sample2D);
    SetRate(kCall.GetVoice(), playback_rate);
}

S32 AIL_sample_playback_rate(HSAMPLE S) {
    VoiceCall kCall(S, VoiceKind::Sample2D);
    return GetRate(kCall.GetVoice());
}

void AIL_set_sample_loop_count(HSAMPLE S, S32 loop_count) {
    VoiceCall kCall(S, VoiceKind::Sample2D);
    SetLoopCount(kCall.GetVoice(), loop_count);
}

void AIL_set_sample_position(HSAMPLE S, U32 pos) {
    VoiceCall kCall(S, VoiceKind::Sample2D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        // pos counts bytes from the start of the sample data and is rounded down to a whole frame.
        SetByteOffset(*pkVoice, pos);
    }
}

// Uses the playback rate in force now, so set the rate before the position if both are to change.
void AIL_set_sample_ms_position(HSAMPLE S, S32 milliseconds) {
    VoiceCall kCall(S, VoiceKind::Sample2D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        SetMilliseconds(*pkVoice, milliseconds);
    }
}

void AIL_sample_ms_position(HSAMPLE S, S32* total_milliseconds, S32* current_milliseconds) {
    VoiceCall kCall(S, VoiceKind::Sample2D);
    GetMilliseconds(kCall.GetVoice(), total_milliseconds, current_milliseconds);
}

U32 AIL_sample_status(HSAMPLE S) {
    VoiceCall kCall(S, VoiceKind::Sample2D);
    const Voice* pkVoice = kCall.GetVoice();
    // A handle that is released or unknown reads as SMP_FREE, so a caller polling the status sees
    // an end instead of an error.
    return pkVoice != nullptr ? pkVoice->uiStatus : SMP_FREE;
}

// ---- 3D samples ----

H3DSAMPLE AIL_allocate_3D_sample_handle(HPROVIDER lib) {
    // The new voice has no sound yet: AIL_set_3D_sample_file gives it one, and can do so again
    // later for the same handle.
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    Mixer& kMixer = kLibrary.kMixer;
    // The provider must be open, and the limit is the one set through
    // AIL_set_3D_provider_preference, not a fixed constant as for 2D samples. The cast only
    // matches the unsigned type of the count.
    if (!IsProvider(lib) || !kLibrary.bProviderOpen ||
        kMixer.CountKind(VoiceKind::Sample3D) >= static_cast<std::size_t>(kLibrary.iMaxSamples3D)) {
        kLibrary.SetError("no 3D sample to allocate");
        return nullptr;
    }
    return ToHandle<H3DSAMPLE>(kMixer.Allocate(VoiceKind::Sample3D));
}

void AIL_release_3D_sample_handle(H3DSAMPLE S) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    kCall.ReleaseVoice();
}

// Points an allocated 3D sample at a new sound. Only PCM WAV is taken here; ADPCM and MP3 images,
// which AIL_allocate_file_sample would decode, return 0. On refusal the sample keeps the sound it
// had. The image is played in place and must outlive its use.
S32 AIL_set_3D_sample_file(H3DSAMPLE S, const void* file_image) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    MssLibrary& kLibrary = kCall.GetLibrary();
    Voice* pkVoice = kCall.GetVoice();
    const std::uint8_t* pucImage = static_cast<const std::uint8_t*>(file_image);
    WavLayout kLayout;
    // The voice is tested first, so with an unknown handle the image is not looked at. The call
    // has no length argument, hence the 0 given to ImageSize.
    if (pkVoice == nullptr || !ParseWav(pucImage, kLibrary.ImageSize(file_image, 0), kLayout) ||
        kLayout.kFormat.usFormat != kWaveFormatPcm) {
        kLibrary.SetError("not a PCM WAV image");
        return 0;
    }
    AttachPcm(*pkVoice, pucImage, kLayout);
    // A sample that was playing its old data must not run on into the new: it is marked done and
    // rewound, and needs AIL_start_3D_sample to be heard.
    pkVoice->uiStatus = SMP_DONE;
    Mixer::SetFramePosition(*pkVoice, 0);
    // Cleared after SetFramePosition, so that this rewind does not count as a position the caller
    // asked for.
    pkVoice->bPositionSet = false;
    return 1;
}

void AIL_start_3D_sample(H3DSAMPLE S) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        Mixer::Start(*pkVoice);
    }
}

void AIL_stop_3D_sample(H3DSAMPLE S) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        Stop(*pkVoice);
    }
}

void AIL_set_3D_sample_volume(H3DSAMPLE S, F32 volume) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        // Unlike 2D samples and streams, a 3D sample has a single volume, not a left and right
        // level.
        pkVoice->fVolume = Clamp01(volume);
    }
}

F32 AIL_3D_sample_volume(H3DSAMPLE S) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    const Voice* pkVoice = kCall.GetVoice();
    return pkVoice != nullptr ? pkVoice->fVolume : 0.0f;
}

void AIL_set_3D_sample_playback_rate(H3DSAMPLE S, S32 playback_rate) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    SetRate(kCall.GetVoice(), playback_rate);
}

S32 AIL_3D_sample_playback_rate(H3DSAMPLE S) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    return GetRate(kCall.GetVoice());
}

void AIL_set_3D_sample_offset(H3DSAMPLE S, U32 offset) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        // offset is in bytes and rounds down to a frame, so AIL_3D_sample_offset may read back
        // slightly less than was set.
        SetByteOffset(*pkVoice, offset);
    }
}

U32 AIL_3D_sample_offset(H3DSAMPLE S) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    const Voice* pkVoice = kCall.GetVoice();
    return pkVoice != nullptr ? static_cast<U32>(GetByteOffset(*pkVoice)) : 0;
}

void AIL_set_3D_sample_loop_count(H3DSAMPLE S, U32 loops) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        // loops is already unsigned, so there is no negative count to refuse as in SetLoopCount.
        pkVoice->uiLoopCount = loops;
    }
}

U32 AIL_3D_sample_status(H3DSAMPLE S) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    const Voice* pkVoice = kCall.GetVoice();
    return pkVoice != nullptr ? pkVoice->uiStatus : SMP_FREE;
}

// The angles and the outer volume are stored just as given, with no clamping, unlike the levels
// that go through Set3DLevel.
void AIL_set_3D_sample_cone(H3DSAMPLE S, F32 inner_angle, F32 outer_angle, F32 outer_volume) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        pkVoice->fConeInner = inner_angle;
        pkVoice->fConeOuter = outer_angle;
        pkVoice->fConeVolume = outer_volume;
    }
}

void AIL_3D_sample_cone(H3DSAMPLE S, F32* inner_angle, F32* outer_angle, F32* outer_volume) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    const Voice* pkVoice = kCall.GetVoice();
    StoreIfAsked(inner_angle, pkVoice != nullptr ? pkVoice->fConeInner : 0.0f);
    StoreIfAsked(outer_angle, pkVoice != nullptr ? pkVoice->fConeOuter : 0.0f);
    StoreIfAsked(outer_volume, pkVoice != nullptr ? pkVoice->fConeVolume : 0.0f);
}

// The maximum comes before the minimum, here and in AIL_3D_sample_distances. Both are plain
// floats, so swapped arguments compile without complaint. The values are stored without a check.
void AIL_set_3D_sample_distances(H3DSAMPLE S, F32 max_dist, F32 min_dist) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        pkVoice->fMaxDistance = max_dist;
        pkVoice->fMinDistance = min_dist;
    }
}

void AIL_3D_sample_distances(H3DSAMPLE S, F32* max_dist, F32* min_dist) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    const Voice* pkVoice = kCall.GetVoice();
    StoreIfAsked(max_dist, pkVoice != nullptr ? pkVoice->fMaxDistance : 0.0f);
    StoreIfAsked(min_dist, pkVoice != nullptr ? pkVoice->fMinDistance : 0.0f);
}

namespace {

// The stored levels of a 3D sample: setter and read-back of one field.
void Set3DLevel(H3DSAMPLE S, float Voice::*pfField, float fValue) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        // The pointer to member picks the field, so the effects, occlusion and obstruction calls
        // share one lookup and one clamp. An unknown handle changes nothing.
        pkVoice->*pfField = Clamp01(fValue);
    }
}

float Get3DLevel(H3DSAMPLE S, float Voice::*pfField) {
    VoiceCall kCall(S, VoiceKind::Sample3D);
    const Voice* pkVoice = kCall.GetVoice();
    // An unknown handle gives 0, the same as a level really set to 0.
    return pkVoice != nullptr ? pkVoice->*pfField : 0.0f;
}

} // namespace

// A level outside 0 to 1 is limited before it is stored: setting 1.5 reads back as 1.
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

// No preference of a single 3D sample is supported, so each request is refused whatever its name.
S32 AIL_set_3D_sample_preference(H3DSAMPLE, const char*, const void*) {
    return 0;
}

// Writes nothing: the caller's value stays as it was, so it should be initialised before the call.
void AIL_3D_sample_attribute(H3DSAMPLE, const char*, void*) {}

// ---- streams ----

HSTREAM AIL_open_stream(HDIGDRIVER dig, const char* filename, S32) {
    MssLibrary& kLibrary = Library();
    Lock kLock(kLibrary.kMutex);
    Mixer& kMixer = kLibrary.kMixer;
    // As with samples, the limit covers every open stream, including paused and finished ones.
    if (!IsDriver(dig) || filename == nullptr ||
        kMixer.CountKind(VoiceKind::Stream) >= kMaxStreams) {
        kLibrary.SetError("no stream to open");
        return nullptr;
    }
    // The file is opened before a voice is allocated, so one that cannot be opened leaves no voice
    // to release.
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
    // Channels and rate must be read before the stream moves into the voice, as kStream is null
    // from then on.
    pkVoice->usChannels = kStream->GetChannels();
    pkVoice->uiFileRate = kStream->GetRate();
    pkVoice->iRate = static_cast<std::int32_t>(kStream->GetRate());
    pkVoice->eFormat = PcmFormat::S16Host;
    // From here the voice owns the stream. On the earlier returns kStream still owns it and closes
    // it.
    pkVoice->kStream = std::move(kStream);
    Mixer::SetFramePosition(*pkVoice, 0);
    // As in AIL_set_3D_sample_file, the starting rewind must not be left marked as a position set
    // by the caller.
    pkVoice->bPositionSet = false;
    return ToHandle<HSTREAM>(uiId);
}

void AIL_close_stream(HSTREAM stream) {
    VoiceCall kCall(stream, VoiceKind::Stream);
    kCall.ReleaseVoice();
}

void AIL_start_stream(HSTREAM stream) {
    VoiceCall kCall(stream, VoiceKind::Stream);
    if (Voice* pkVoice = kCall.GetVoice()) {
        Mixer::Start(*pkVoice);
    }
}

// Nonzero pauses, 0 resumes. Resuming acts only on a stopped stream, so it neither starts one that
// was not started nor repeats one that has finished.
void AIL_pause_stream(HSTREAM stream, S32 onoff) {
    VoiceCall kCall(stream, VoiceKind::Stream);
    if (Voice* pkVoice = kCall.GetVoice()) {
        if (onoff != 0) {
            Stop(*pkVoice);
        } else if (pkVoice->uiStatus == SMP_STOPPED) {
            // Sets the status directly instead of calling Mixer::Start, so the stream goes on from
            // the frame where it was paused.
            pkVoice->uiStatus = SMP_PLAYING;
        }
    }
}

void AIL_set_stream_volume_levels(HSTREAM stream, F32 left_level, F32 right_level) {
    VoiceCall kCall(stream, VoiceKind::Stream);
    SetLevels(kCall.GetVoice(), left_level, right_level);
}

void AIL_stream_volume_levels(HSTREAM stream, F32* left_level, F32* right_level) {
    VoiceCall kCall(stream, VoiceKind::Stream);
    GetLevels(kCall.GetVoice(), left_level, right_level);
}

void AIL_set_stream_playback_rate(HSTREAM stream, S32 rate) {
    VoiceCall kCall(stream, VoiceKind::Stream);
    SetRate(kCall.GetVoice(), rate);
}

S32 AIL_stream_playback_rate(HSTREAM stream) {
    VoiceCall kCall(stream, VoiceKind::Stream);
    return GetRate(kCall.GetVoice());
}

void AIL_set_stream_loop_count(HSTREAM stream, S32 count) {
    VoiceCall kCall(stream, VoiceKind::Stream);
    SetLoopCount(kCall.GetVoice(), count);
}

void AIL_set_stream_ms_position(HSTREAM stream, S32 milliseconds) {
    VoiceCall kCall(stream, VoiceKind::Stream);
    if (Voice* pkVoice = kCall.GetVoice()) {
        // Negative times go to the start, and the frame depends on the current playback rate.
        SetMilliseconds(*pkVoice, milliseconds);
    }
}

void AIL_stream_ms_position(HSTREAM stream, S32* total_milliseconds, S32* current_milliseconds) {
    VoiceCall kCall(stream, VoiceKind::Stream);
    GetMilliseconds(kCall.GetVoice(), total_milliseconds, current_milliseconds);
}

void AIL_set_stream_position(HSTREAM stream, S32 offset) {
    VoiceCall kCall(stream, VoiceKind::Stream);
    Voice* pkVoice = kCall.GetVoice();
    if (pkVoice != nullptr) {
        // A negative offset means the start. It has to be caught before the cast, which would turn
        // -1 into the largest 64-bit number.
        SetByteOffset(*pkVoice, offset > 0 ? static_cast<std::uint64_t>(offset) : 0u);
    }
}

S32 AIL_stream_position(HSTREAM stream) {
    VoiceCall kCall(stream, VoiceKind::Stream);
    const Voice* pkVoice = kCall.GetVoice();
    if (pkVoice == nullptr) {
        return 0;
    }
    const std::uint64_t ulBytes = GetByteOffset(*pkVoice);
    // Offsets too large for an S32 are capped, so the result is not negative.
    return static_cast<S32>(ulBytes > 0x7FFFFFFF ? 0x7FFFFFFF : ulBytes);
}

S32 AIL_stream_status(HSTREAM stream) {
    VoiceCall kCall(stream, VoiceKind::Stream);
    const Voice* pkVoice = kCall.GetVoice();
    // The status is held unsigned, while this call returns an S32. A closed or unknown stream
    // reads as SMP_FREE.
    return static_cast<S32>(pkVoice != nullptr ? pkVoice->uiStatus : SMP_FREE);
}
