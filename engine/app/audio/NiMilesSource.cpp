/*
 * Carries one sound from a file name through loading and playing to release, on three kinds of
 * library object that share one untyped handle. Load fills the sound block, or just marks a stream
 * as loaded; Play then makes the handle, pushes the stored settings into it and starts it. Setters
 * store their value first and forward it when a fitting handle exists, so they work at any time,
 * while most getters ask the library when they can and fall back to the stored value. Update
 * notices the end of the sound and gives the handle back, as Stop and Unload do.
 */
#include "engine/app/audio/NiMilesSource.h"

#include <cstring>

#include "engine/app/audio/NiMilesAudioSystem.h"
#include "engine/app/audio/NiMilesProvider.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The audio system when it is the Miles one, else null.
NiMilesAudioSystem* MilesSystem() {
    return NiDynamicCast<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
}

// World units per meter, 1 without an audio system.
float WorldUnitsPerMeter() {
    // The factor 1 keeps the velocity conversions in Update and GetVelocity free of a division by
    // zero or a zero result when no audio system exists.
    NiAudioSystem* pkSystem = NiAudioSystem::GetAudioSystem();
    return pkSystem ? pkSystem->GetWorldUnitsPerMeter() : 1.0f;
}

float Clamp01(float f) {
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

// The engine's status code of a library status.
int StatusOf(U32 uiStatus) {
    switch (uiStatus) {
    case SMP_DONE:
        return NiMilesSource::STATUS_DONE;
    case SMP_PLAYING:
        return NiMilesSource::STATUS_PLAYING;
    case SMP_STOPPED:
        return NiMilesSource::STATUS_STOPPED;
    case SMP_FREE:
        return NiMilesSource::STATUS_FREE;
    case SMP_PLAYINGBUTRELEASED:
        return NiMilesSource::STATUS_RELEASED;
    // A library status outside the five known ones counts as no status, so Update does not take it
    // for the end of the sound.
    default:
        return NiMilesSource::STATUS_NONE;
    }
}

} // namespace

NiMilesSource::NiMilesSource(std::uint32_t uiType)
    : NiAudioSource(uiType), m_pkProvider(nullptr), m_pvHandle(nullptr), m_pvSoundData(nullptr),
      m_iLastStatus(STATUS_NONE) {
    // Inside the constructor this call reaches this class's own override, which refuses reuse for
    // a streamed source.
    SetReusable(!IsStreamed());
}

NiMilesSource::~NiMilesSource() {
    // Unloading has to happen here, while the object is still a NiMilesSource: the base destructor
    // could no longer reach the handle or the sound block.
    Unload();
    m_pkProvider = nullptr;
}

NiObject* NiMilesSource::CreateObject() {
    return new (std::nothrow) NiMilesSource(TYPE_3D);
}

NiMilesSource::Kind NiMilesSource::GetKind() {
    // The type is tested before the streamed flag, so a 3D source is a 3D sample whatever the flag
    // says. A type that is neither 3D nor 2D gives NONE, for which the switches below make no
    // library call.
    if (m_uiType == TYPE_3D) {
        return Kind::SAMPLE_3D;
    }
    if (m_uiType == TYPE_2D) {
        return IsStreamed() ? Kind::STREAM_2D : Kind::SAMPLE_2D;
    }
    return Kind::NONE;
}

void NiMilesSource::SetReusable(bool bReusable) {
    // A stream reads from its file and has no block to share, so a request for reuse is turned
    // into false while the streamed flag is set.
    NiAudioSource::SetReusable(IsStreamed() ? false : bReusable);
}

void NiMilesSource::SetStreamed(bool bStreamed) {
    // Streaming exists for 2D sources alone; for another type the flag is forced off, whatever was
    // asked.
    if (m_uiType != TYPE_2D) {
        NiAudioSource::SetStreamed(false);
        return;
    }
    NiAudioSource::SetStreamed(bStreamed);
    // The flag is already stored at this point. Turning streaming off later does not bring reuse
    // back here; the caller has to ask for it with SetReusable.
    if (bStreamed) {
        SetReusable(false);
    }
}

void NiMilesSource::SetFilename(const char* pcName) {
    NiMilesAudioSystem* pkSystem = MilesSystem();
    // Without the Miles system the provider is null. A 2D source still works with that, but a 3D
    // source then gets no handle in AllocateHandle, and Play returns false.
    SetFilenameAndProvider(pcName, pkSystem ? pkSystem->GetProvider() : nullptr);
}

void NiMilesSource::SetFilenameAndProvider(const char* pcName, NiMilesProvider* pkProvider) {
    if (!pcName) {
        return;
    }
    // The same name with a live handle leaves everything as it is, the provider included, so a
    // playing sound is not cut off. Without a handle even the same name goes through the full
    // reset and needs a new Load.
    if (m_pcFilename && std::strcmp(m_pcFilename, pcName) == 0 && m_pvHandle) {
        return;
    }
    // The name may be this source's own text: copy it before anything is freed.
    const std::size_t uiLength = std::strlen(pcName);
    char* pcCopy = new char[uiLength + 1];
    std::memcpy(pcCopy, pcName, uiLength + 1);
    if (m_pcFilename) {
        // The old sound goes before the names change, since Unload asks the audio system about
        // this source as it was loaded.
        Unload();
    }
    SetLoaded(false);
    SetNames(pcCopy);
    delete[] pcCopy;
    m_pkProvider = pkProvider;
    m_iLastStatus = STATUS_NONE;
}

// Leaves a PCM image in m_pvSoundData, the form handed to AIL_set_3D_sample_file. A PCM file is
// kept as read; for ADPCM and MP3 the library makes a new decoded block, and the compressed one is
// freed whether decoding worked or not. Either way the surviving block belongs to the source and
// is freed by Unload.
bool NiMilesSource::LoadSample3D() {
    const S32 iSize = AIL_file_size(m_pcFilename);
    void* pvBlock = AIL_file_read(m_pcFilename, nullptr);
    if (!pvBlock) {
        return false;
    }
    switch (AIL_file_type(pvBlock, iSize)) {
    case AILFILETYPE_PCM_WAV:
        m_pvSoundData = pvBlock;
        return true;
    case AILFILETYPE_ADPCM_WAV: {
        AILSOUNDINFO kInfo = {};
        // Starts as null so that a failed header read or a failed decode both end as a null block
        // and a false return.
        void* pvResult = nullptr;
        if (AIL_WAV_info(pvBlock, &kInfo) != 0) {
            AIL_decompress_ADPCM(&kInfo, &pvResult, nullptr);
        }
        AIL_mem_free_lock(pvBlock);
        m_pvSoundData = pvResult;
        return pvResult != nullptr;
    }
    case AILFILETYPE_MPEG_L3_AUDIO: {
        void* pvResult = nullptr;
        AIL_decompress_ASI(pvBlock, static_cast<U32>(iSize), m_pcFilename, &pvResult, nullptr,
                           nullptr);
        AIL_mem_free_lock(pvBlock);
        m_pvSoundData = pvResult;
        return pvResult != nullptr;
    }
    default:
        AIL_mem_free_lock(pvBlock);
        m_pvSoundData = nullptr;
        return false;
    }
}

// Returns false for a source already loaded as well as for one without a name, so false does not
// always mean that reading failed. No handle is made here; that waits for Play.
bool NiMilesSource::Load() {
    if (IsLoaded() || !m_pcFilename) {
        return false;
    }
    m_iLastStatus = STATUS_NONE;

    if (IsReusable() && !IsStreamed()) {
        NiMilesAudioSystem* pkSystem = MilesSystem();
        // When the system finds a matching source, its block is borrowed by pointer and the file
        // is not read again. From then on both sources point at the same memory, which is why
        // Unload asks whether the block is unique before freeing it.
        NiMilesSource* pkOther = pkSystem ? pkSystem->FindReusableSource(this) : nullptr;
        if (pkOther && !pkOther->IsStreamed()) {
            m_pvSoundData = pkOther->m_pvSoundData;
            SetLoaded(true);
            return true;
        }
    }

    switch (GetKind()) {
    case Kind::STREAM_2D:
        // Nothing is read for a stream: AllocateHandle opens the file by name when the sound is
        // played, so a missing file shows up there and not here.
        SetLoaded(true);
        return true;
    case Kind::SAMPLE_2D:
        // The file image is kept undecoded, since AIL_allocate_file_sample takes the whole file
        // and works out its format itself.
        m_pvSoundData = AIL_file_read(m_pcFilename, nullptr);
        if (!m_pvSoundData) {
            return false;
        }
        SetLoaded(true);
        return true;
    case Kind::SAMPLE_3D:
        if (!LoadSample3D()) {
            return false;
        }
        SetLoaded(true);
        return true;
    case Kind::NONE:
    default:
        return true;
    }
}

bool NiMilesSource::Unload() {
    if (!IsLoaded()) {
        return false;
    }
    // The handle goes first because the library may still be playing from the block that is freed
    // below.
    ReleaseHandle();
    NiMilesAudioSystem* pkSystem = MilesSystem();
    // The question is asked while m_pvSoundData is still set, as the system compares sources by
    // it. With two sources on one block, the first to unload just drops its pointer and the second
    // frees the memory.
    if (m_pvSoundData && (!pkSystem || pkSystem->IsSoundDataUnique(this))) {
        AIL_mem_free_lock(m_pvSoundData);
    }
    m_pvSoundData = nullptr;
    SetLoaded(false);
    return true;
}

// Does nothing when a handle exists, so a repeated Play starts the same one again. Failure is
// reported through m_pvHandle staying null, which Play tests.
void NiMilesSource::AllocateHandle() {
    if (m_pvHandle || !IsLoaded()) {
        return;
    }
    NiMilesAudioSystem* pkSystem = MilesSystem();
    HDIGDRIVER hDriver = pkSystem ? pkSystem->GetDigitalDriver() : nullptr;
    switch (GetKind()) {
    case Kind::STREAM_2D:
        m_pvHandle = AIL_open_stream(hDriver, m_pcFilename, 0);
        break;
    case Kind::SAMPLE_2D:
        m_pvHandle = AIL_allocate_file_sample(hDriver, m_pvSoundData, 0);
        break;
    case Kind::SAMPLE_3D: {
        if (IsStreamed() || !m_pkProvider) {
            return;
        }
        // The provider is opened on first use, by whichever 3D source plays first; later sources
        // find it open and go straight to allocating their sample.
        if (!m_pkProvider->IsOpen() && !m_pkProvider->Open()) {
            return;
        }
        H3DSAMPLE hSample = AIL_allocate_3D_sample_handle(m_pkProvider->GetHandle());
        if (!hSample) {
            return;
        }
        // The sample stays in a local until it has accepted the data. If it refuses, it is
        // released here, so m_pvHandle does not point to a sample without sound.
        if (AIL_set_3D_sample_file(hSample, m_pvSoundData) == 0) {
            AIL_release_3D_sample_handle(hSample);
            return;
        }
        m_pvHandle = hSample;
        break;
    }
    case Kind::NONE:
    default:
        break;
    }
}

// A new handle knows nothing of this source, so the stored settings are sent again at each start
// through the same setters that callers use. Those setters store the value they were given, which
// changes nothing here, and find the handle present this time.
bool NiMilesSource::Play() {
    if (!IsLoaded()) {
        return false;
    }
    AllocateHandle();
    if (!m_pvHandle) {
        return false;
    }
    if (IsDirectional()) {
        SetCone(m_fConeInner, m_fConeOuter, m_fConeVolume);
    }
    // A value near zero counts as not set and leaves the library's default in place; the same test
    // guards play time, effects level, occlusion and obstruction below. Gain has no such test,
    // because a gain of 0 is a valid request for silence.
    if (m_fMinDistance > 0.0001f) {
        SetMinMaxDistance(m_fMinDistance, m_fMaxDistance);
    }
    SetGain(m_fGain);
    // The rate has to precede the play time: for a 3D sample SetPlayTime reads the rate back from
    // the handle to turn seconds into bytes.
    if (m_iPlaybackRate > 0) {
        SetPlaybackRate(m_iPlaybackRate);
    }
    if (m_fPlayTime > 0.0001f) {
        SetPlayTime(m_fPlayTime);
    }
    // Both this and the play time move the same read position, so when both are stored the play
    // position wins by coming last.
    if (m_uiPlayPosition != 0) {
        SetPlayPosition(m_uiPlayPosition);
    }
    if (m_fEffectsLevel > 0.0001f) {
        SetEffectsLevel(m_fEffectsLevel);
    }
    if (m_fOcclusion > 0.0001f) {
        SetOcclusion(m_fOcclusion);
    }
    if (m_fObstruction > 0.0001f) {
        SetObstruction(m_fObstruction);
    }
    switch (GetKind()) {
    case Kind::SAMPLE_3D:
        // The loop count is sent directly, as SetLoopCount forwards it just for a sound that is
        // already playing.
        AIL_set_3D_sample_loop_count(Sample3D(), m_uiLoopCount);
        AIL_start_3D_sample(Sample3D());
        break;
    case Kind::SAMPLE_2D:
        AIL_set_sample_loop_count(Sample(), static_cast<S32>(m_uiLoopCount));
        AIL_start_sample(Sample());
        break;
    case Kind::STREAM_2D:
        AIL_set_stream_loop_count(Stream(), static_cast<S32>(m_uiLoopCount));
        AIL_start_stream(Stream());
        break;
    case Kind::NONE:
    default:
        break;
    }
    return true;
}

bool NiMilesSource::Stop() {
    if (!IsLoaded() || !m_pvHandle) {
        return false;
    }
    switch (GetKind()) {
    case Kind::SAMPLE_3D:
        AIL_stop_3D_sample(Sample3D());
        break;
    case Kind::SAMPLE_2D:
        AIL_stop_sample(Sample());
        break;
    case Kind::STREAM_2D:
        AIL_pause_stream(Stream(), 1);
        break;
    case Kind::NONE:
    default:
        break;
    }
    // Stopping gives up the handle too, so this is no pause: the next Play makes a new handle and
    // begins from the stored play time or position.
    ReleaseHandle();
    return true;
}

// Moves the live handle to its start but leaves the stored play time and position alone, so a
// later Play still begins where those say.
void NiMilesSource::Rewind() {
    if (!IsLoaded() || !m_pvHandle) {
        return;
    }
    switch (GetKind()) {
    case Kind::SAMPLE_3D:
        AIL_set_3D_sample_offset(Sample3D(), 0);
        break;
    case Kind::SAMPLE_2D:
        AIL_set_sample_ms_position(Sample(), 0);
        break;
    case Kind::STREAM_2D:
        AIL_set_stream_ms_position(Stream(), 0);
        break;
    case Kind::NONE:
    default:
        break;
    }
}

// The kind of handle is not stored but inferred from the streamed flag and the type, so both must
// still be what they were when AllocateHandle made it. Calling this without a handle does nothing.
void NiMilesSource::ReleaseHandle() {
    if (!m_pvHandle) {
        return;
    }
    if (IsStreamed()) {
        AIL_pause_stream(Stream(), 1);
        AIL_close_stream(Stream());
    } else if (m_uiType == TYPE_2D) {
        AIL_release_sample_handle(Sample());
    } else {
        AIL_release_3D_sample_handle(Sample3D());
    }
    m_pvHandle = nullptr;
}

int NiMilesSource::GetStatus() {
    if (!IsLoaded()) {
        return STATUS_NONE;
    }
    if (!m_pvHandle) {
        // Once the handle is gone the library can no longer be asked, so the end noted by Update
        // is what remains. A finished sound keeps answering STATUS_DONE until Load or a new file
        // name resets it.
        return m_iLastStatus == STATUS_DONE ? STATUS_DONE : STATUS_NONE;
    }
    switch (GetKind()) {
    case Kind::SAMPLE_3D:
        return StatusOf(AIL_3D_sample_status(Sample3D()));
    case Kind::SAMPLE_2D:
        return StatusOf(AIL_sample_status(Sample()));
    case Kind::STREAM_2D:
        return StatusOf(static_cast<U32>(AIL_stream_status(Stream())));
    case Kind::NONE:
    default:
        return STATUS_NONE;
    }
}

// Marks the source as directional even without a handle, which makes Play send the cone later and
// Update send the orientation. False means the values were stored but not yet sent.
bool NiMilesSource::SetCone(float fInner, float fOuter, float fVolume) {
    m_fConeInner = fInner;
    m_fConeOuter = fOuter;
    m_fConeVolume = fVolume;
    SetDirectional(true);
    if (!Has3DHandle()) {
        return false;
    }
    AIL_set_3D_sample_cone(Sample3D(), fInner, fOuter, fVolume);
    return true;
}

void NiMilesSource::GetCone(float& fInner, float& fOuter, float& fVolume) {
    if (!Has3DHandle()) {
        fInner = m_fConeInner;
        fOuter = m_fConeOuter;
        fVolume = m_fConeVolume;
        return;
    }
    AIL_3D_sample_cone(Sample3D(), &fInner, &fOuter, &fVolume);
}

bool NiMilesSource::SetMinMaxDistance(float fMin, float fMax) {
    m_fMinDistance = fMin;
    m_fMaxDistance = fMax;
    if (!Has3DHandle()) {
        return false;
    }
    // The library takes the maximum before the minimum, the reverse of this method's own order;
    // GetMinMaxDistance swaps them in the same way.
    AIL_set_3D_sample_distances(Sample3D(), fMax, fMin);
    return true;
}

void NiMilesSource::GetMinMaxDistance(float& fMin, float& fMax) {
    if (!Has3DHandle()) {
        fMin = m_fMinDistance;
        fMax = m_fMaxDistance;
        return;
    }
    AIL_3D_sample_distances(Sample3D(), &fMax, &fMin);
}

bool NiMilesSource::SetGain(float fGain) {
    m_fGain = fGain;
    if (!m_pvHandle) {
        return false;
    }
    // The stored gain stays as given and just the level sent is limited. After SetGain(1.5) on a
    // playing source the library is given 1.0, while m_fGain holds 1.5 for the next start.
    const float fLevel = Clamp01(fGain);
    switch (GetKind()) {
    case Kind::SAMPLE_3D:
        AIL_set_3D_sample_volume(Sample3D(), fLevel);
        break;
    case Kind::SAMPLE_2D:
        AIL_set_sample_volume_levels(Sample(), fLevel, fLevel);
        break;
    case Kind::STREAM_2D:
        AIL_set_stream_volume_levels(Stream(), fLevel, fLevel);
        break;
    case Kind::NONE:
    default:
        break;
    }
    return true;
}

float NiMilesSource::GetGain() {
    if (!m_pvHandle) {
        return m_fGain;
    }
    // Both channels are set to the same level by SetGain, so the left one alone answers for the
    // pair.
    F32 fLeft = m_fGain;
    F32 fRight = 0.0f;
    switch (GetKind()) {
    case Kind::SAMPLE_3D:
        return AIL_3D_sample_volume(Sample3D());
    case Kind::SAMPLE_2D:
        AIL_sample_volume_levels(Sample(), &fLeft, &fRight);
        return fLeft;
    case Kind::STREAM_2D:
        AIL_stream_volume_levels(Stream(), &fLeft, &fRight);
        return fLeft;
    case Kind::NONE:
    default:
        return m_fGain;
    }
}

bool NiMilesSource::SetPlaybackRate(std::int32_t iRate) {
    m_iPlaybackRate = iRate;
    if (!m_pvHandle) {
        return false;
    }
    switch (GetKind()) {
    case Kind::SAMPLE_3D:
        AIL_set_3D_sample_playback_rate(Sample3D(), iRate);
        break;
    case Kind::SAMPLE_2D:
        AIL_set_sample_playback_rate(Sample(), iRate);
        break;
    case Kind::STREAM_2D:
        AIL_set_stream_playback_rate(Stream(), iRate);
        break;
    case Kind::NONE:
    default:
        break;
    }
    return true;
}

std::int32_t NiMilesSource::GetPlaybackRate() {
    if (!m_pvHandle) {
        return m_iPlaybackRate;
    }
    switch (GetKind()) {
    case Kind::SAMPLE_3D:
        return AIL_3D_sample_playback_rate(Sample3D());
    case Kind::SAMPLE_2D:
        return AIL_sample_playback_rate(Sample());
    case Kind::STREAM_2D:
        return AIL_stream_playback_rate(Stream());
    case Kind::NONE:
    default:
        return m_iPlaybackRate;
    }
}

void NiMilesSource::SetLoopCount(std::uint32_t uiCount) {
    m_uiLoopCount = uiCount;
    // A sound that is not playing gets the count at its next start, from the stored member.
    if (GetStatus() != STATUS_PLAYING) {
        return;
    }
    switch (GetKind()) {
    case Kind::SAMPLE_3D:
        AIL_set_3D_sample_loop_count(Sample3D(), uiCount);
        break;
    case Kind::SAMPLE_2D:
        AIL_set_sample_loop_count(Sample(), static_cast<S32>(uiCount));
        break;
    case Kind::STREAM_2D:
        AIL_set_stream_loop_count(Stream(), static_cast<S32>(uiCount));
        break;
    case Kind::NONE:
    default:
        break;
    }
}

bool NiMilesSource::SetPlayTime(float fSeconds) {
    m_fPlayTime = fSeconds;
    if (!IsLoaded() || !m_pvHandle) {
        return false;
    }
    switch (GetKind()) {
    case Kind::SAMPLE_3D: {
        AILSOUNDINFO kInfo = {};
        AIL_WAV_info(m_pvSoundData, &kInfo);
        const double dRate = AIL_3D_sample_playback_rate(Sample3D());
        // Seconds become a byte offset: samples per second times bytes per sample times time, with
        // no channel count, so it fits mono data. At 22050 Hz and 16 bits, 2 seconds give 22050 *
        // 16 * 0.125 * 2 = 88200. If the library fills in no sound information, the zeroed bits
        // make the offset 0.
        const double dOffset = dRate * kInfo.bits * 0.125 * fSeconds;
        // Converting a double outside the range of U32 is undefined in C++, so a negative or too
        // large offset starts from 0 instead.
        AIL_set_3D_sample_offset(
            Sample3D(), dOffset > 0.0 && dOffset < 4294967295.0 ? static_cast<U32>(dOffset) : 0u);
        break;
    }
    case Kind::SAMPLE_2D:
        AIL_set_sample_ms_position(Sample(), static_cast<S32>(fSeconds * 1000.0f));
        break;
    case Kind::STREAM_2D:
        AIL_set_stream_ms_position(Stream(), static_cast<S32>(fSeconds * 1000.0f));
        break;
    case Kind::NONE:
    default:
        break;
    }
    return true;
}

float NiMilesSource::GetPlayTime() {
    if (!IsLoaded() || !m_pvHandle) {
        return m_fPlayTime;
    }
    S32 iCurrent = 0;
    switch (GetKind()) {
    case Kind::SAMPLE_3D: {
        AILSOUNDINFO kInfo = {};
        AIL_WAV_info(m_pvSoundData, &kInfo);
        const double dBytesPerSecond = AIL_3D_sample_playback_rate(Sample3D()) * kInfo.bits * 0.125;
        // Guards the division below when the rate or the sample size is 0. Otherwise this reverses
        // SetPlayTime: offset 88200 at 44100 bytes per second gives 2.0 seconds.
        if (dBytesPerSecond <= 0.0) {
            return m_fPlayTime;
        }
        return static_cast<float>(AIL_3D_sample_offset(Sample3D()) / dBytesPerSecond);
    }
    case Kind::SAMPLE_2D:
        AIL_sample_ms_position(Sample(), nullptr, &iCurrent);
        return static_cast<float>(iCurrent) * 0.001f;
    case Kind::STREAM_2D:
        AIL_stream_ms_position(Stream(), nullptr, &iCurrent);
        return static_cast<float>(iCurrent) * 0.001f;
    case Kind::NONE:
    default:
        return m_fPlayTime;
    }
}

bool NiMilesSource::GetPlayLength(float& fSeconds) {
    if (!IsLoaded()) {
        return false;
    }
    switch (GetKind()) {
    case Kind::STREAM_2D: {
        // The length of a stream is known to the library just while the stream is open, whereas
        // the sample kinds below can be measured from the loaded block before Play.
        if (!m_pvHandle) {
            return false;
        }
        S32 iTotal = 0;
        AIL_stream_ms_position(Stream(), &iTotal, nullptr);
        fSeconds = static_cast<float>(iTotal) * 0.001f;
        return true;
    }
    case Kind::SAMPLE_2D:
    case Kind::SAMPLE_3D: {
        // Data the library cannot describe (a 2D sample of an MP3 file) has no length here.
        AILSOUNDINFO kInfo = {};
        if (AIL_WAV_info(m_pvSoundData, &kInfo) == 0 || kInfo.rate == 0) {
            return false;
        }
        fSeconds = static_cast<float>(kInfo.samples / kInfo.rate);
        return true;
    }
    case Kind::NONE:
    default:
        return true;
    }
}

bool NiMilesSource::SetPlayPosition(std::uint32_t uiPosition) {
    m_uiPlayPosition = uiPosition;
    if (!IsLoaded() || !m_pvHandle) {
        return false;
    }
    switch (GetKind()) {
    case Kind::SAMPLE_3D:
        AIL_set_3D_sample_offset(Sample3D(), uiPosition);
        break;
    case Kind::SAMPLE_2D:
        AIL_set_sample_position(Sample(), uiPosition);
        break;
    case Kind::STREAM_2D:
        AIL_set_stream_position(Stream(), static_cast<S32>(uiPosition));
        break;
    case Kind::NONE:
    default:
        break;
    }
    return true;
}

std::uint32_t NiMilesSource::GetPlayPosition() {
    if (!IsLoaded() || !m_pvHandle) {
        return m_uiPlayPosition;
    }
    S32 iCurrent = 0;
    switch (GetKind()) {
    case Kind::SAMPLE_3D:
        return AIL_3D_sample_offset(Sample3D());
    case Kind::SAMPLE_2D:
        AIL_sample_ms_position(Sample(), nullptr, &iCurrent);
        return static_cast<std::uint32_t>(iCurrent);
    case Kind::STREAM_2D:
        return static_cast<std::uint32_t>(AIL_stream_position(Stream()));
    case Kind::NONE:
    default:
        return m_uiPlayPosition;
    }
}

void NiMilesSource::Update(float fTime) {
    NiAudioSource::Update(fTime);
    const int iStatus = GetStatus();
    // A finished sound is recorded as done before its handle is released, so GetStatus can still
    // report the end afterwards. A 3D sound that ended in this frame then fails the handle test
    // below and is not placed.
    if (iStatus == STATUS_DONE || iStatus == STATUS_FREE) {
        m_iLastStatus = STATUS_DONE;
        ReleaseHandle();
    }
    if (!Has3DHandle()) {
        return;
    }
    const NiPoint3& kPosition = GetWorldTranslate();
    AIL_set_3D_position(Sample3D(), kPosition.x, kPosition.y, -kPosition.z);
    NiPoint3 kVelocity;
    GetStoredVelocity(kVelocity);
    // Turns world units per second into meters per millisecond. With 70 units per meter, a speed
    // of 140 becomes 140 / (70 * 1000) = 0.002. The position above is sent in world units,
    // unscaled.
    const float f = 1.0f / (WorldUnitsPerMeter() * 1000.0f);
    AIL_set_3D_velocity_vector(Sample3D(), kVelocity.x * f, kVelocity.y * f, -kVelocity.z * f);
    // The local facing and up vectors are turned by the world rotation each frame, so the cone
    // follows the object. A source without a cone sounds alike in all directions and needs no
    // orientation.
    if (IsDirectional()) {
        const NiPoint3 kFacing = GetWorldRotate().TimesPoint(m_kFacing);
        const NiPoint3 kUp = GetWorldRotate().TimesPoint(m_kUp);
        AIL_set_3D_orientation(Sample3D(), kFacing.x, kFacing.y, -kFacing.z, kUp.x, kUp.y, -kUp.z);
    }
}

bool NiMilesSource::SetEffectsLevel(float fLevel) {
    m_fEffectsLevel = fLevel;
    if (!Has3DHandle()) {
        return false;
    }
    AIL_set_3D_sample_effects_level(Sample3D(), fLevel);
    return true;
}

float NiMilesSource::GetEffectsLevel() {
    return Has3DHandle() ? AIL_3D_sample_effects_level(Sample3D()) : m_fEffectsLevel;
}

bool NiMilesSource::SetOcclusion(float fLevel) {
    m_fOcclusion = fLevel;
    if (!Has3DHandle()) {
        return false;
    }
    AIL_set_3D_sample_occlusion(Sample3D(), fLevel);
    return true;
}

float NiMilesSource::GetOcclusion() {
    return Has3DHandle() ? AIL_3D_sample_occlusion(Sample3D()) : m_fOcclusion;
}

bool NiMilesSource::SetObstruction(float fLevel) {
    m_fObstruction = fLevel;
    if (!Has3DHandle()) {
        return false;
    }
    AIL_set_3D_sample_obstruction(Sample3D(), fLevel);
    return true;
}

float NiMilesSource::GetObstruction() {
    return Has3DHandle() ? AIL_3D_sample_obstruction(Sample3D()) : m_fObstruction;
}

void NiMilesSource::GetPosition(NiPoint3& kPosition) {
    if (!Has3DHandle()) {
        kPosition = NiPoint3::ZERO;
        return;
    }
    F32 fX = 0.0f;
    F32 fY = 0.0f;
    F32 fZ = 0.0f;
    AIL_3D_position(Sample3D(), &fX, &fY, &fZ);
    kPosition = NiPoint3(fX, fY, -fZ);
}

void NiMilesSource::GetOrientation(NiPoint3& kFacing, NiPoint3& kUp) {
    if (!Has3DHandle()) {
        return;
    }
    AIL_3D_orientation(Sample3D(), &kFacing.x, &kFacing.y, &kFacing.z, &kUp.x, &kUp.y, &kUp.z);
    kFacing.z = -kFacing.z;
    kUp.z = -kUp.z;
}

void NiMilesSource::GetVelocity(NiPoint3& kVelocity) {
    if (!Has3DHandle()) {
        kVelocity = NiPoint3::ZERO;
        return;
    }
    F32 fX = 0.0f;
    F32 fY = 0.0f;
    F32 fZ = 0.0f;
    AIL_3D_velocity(Sample3D(), &fX, &fY, &fZ);
    // The inverse of the factor in Update: 0.002 meters per millisecond at 70 units per meter
    // comes back as 140.
    const float k = WorldUnitsPerMeter() * 1000.0f;
    kVelocity = NiPoint3(fX * k, fY * k, -fZ * k);
}

S32 NiMilesSource::SetSamplePreference(const char* pcName, const void* pvValue) {
    if (!IsLoaded() || !Has3DHandle()) {
        return 0;
    }
    return AIL_set_3D_sample_preference(Sample3D(), pcName, pvValue);
}

void NiMilesSource::GetSampleAttribute(const char* pcName, void* pvValue) {
    if (IsLoaded() && Has3DHandle()) {
        AIL_3D_sample_attribute(Sample3D(), pcName, pvValue);
    }
}

void NiMilesSource::GetStoredVelocity(NiPoint3& kVelocity) {
    kVelocity = m_kVelocity;
}

NiObject* NiMilesSource::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiMilesSource* pkClone = new (std::nothrow) NiMilesSource(TYPE_3D);
    if (!pkClone) {
        return nullptr;
    }
    NiAVObject::CopyMembers(pkClone, kCloning);
    CopySourceMembers(pkClone);
    // The clone shares the block by pointer, leaving Unload's uniqueness test to decide who frees
    // it. The handle is not copied: it stays null from the constructor, so the clone plays on a
    // handle of its own.
    pkClone->m_pkProvider = m_pkProvider;
    pkClone->m_pvSoundData = m_pvSoundData;
    return pkClone;
}

void NiMilesSource::LoadBinary(NiObjectStream& kStream) {
    NiAudioSource::LoadBinary(kStream);
    // Tested after the base has read its part, since the type is restored from the stream. The
    // provider name follows just for a 3D source, matching what SaveBinary writes; a change to one
    // needs the same change in the other.
    if (m_uiType != TYPE_3D) {
        return;
    }
    char* pcProvider = nullptr;
    kStream.LoadCString(pcProvider);
    NiMilesAudioSystem* pkSystem = MilesSystem();
    if (pcProvider && pkSystem) {
        NiMilesAudioSystem::ProviderPosition kPos = nullptr;
        for (NiMilesProvider* pkRecord = pkSystem->GetFirstProvider(kPos); pkRecord;
             pkRecord = pkSystem->GetNextProvider(kPos)) {
            // A saved name matches when it occurs anywhere in a provider's name, and the first
            // match in the system's list ends the search. With no match the provider is left
            // unchanged.
            if (std::strstr(pkRecord->GetName(), pcProvider)) {
                // Without a file name there is nothing to play on the provider.
                if (m_pcFilename) {
                    // The array is zeroed and one byte is held back because strncpy adds no
                    // terminator to a name that fills it; a longer name is cut.
                    char acName[MAX_BARE_NAME] = {};
                    std::strncpy(acName, m_pcFilename, sizeof(acName) - 1);
                    SetFilenameAndProvider(acName, pkRecord);
                }
                break;
            }
        }
    }
    delete[] pcProvider;
}

void NiMilesSource::SaveBinary(NiObjectStream& kStream) {
    NiAudioSource::SaveBinary(kStream);
    if (m_uiType == TYPE_3D) {
        kStream.SaveCString(m_pkProvider ? m_pkProvider->GetName() : nullptr);
    }
}

bool NiMilesSource::IsEqual(NiObject* pkObject) {
    if (!NiAudioSource::IsEqual(pkObject)) {
        return false;
    }
    NiMilesSource* pkOther = NiDynamicCast<NiMilesSource>(pkObject);
    // Provider and sound block are compared by address, not by content: two sources that each read
    // the same file into their own block are not equal, while two sharing one block can be.
    return pkOther && m_pkProvider == pkOther->m_pkProvider &&
           m_pvSoundData == pkOther->m_pvSoundData;
}
