// Start-up and shut-down, the digital driver and its output, the 3D provider, the listener and
// the placement of 3D objects.

#include <cstring>
#include <mutex>

#include "platform/sound/Mss.h"
#include "platform/sound/MssOutput.h"
#include "platform/sound/detail/MssLibrary.h"

using namespace MssDetail;

namespace {

// Used when AIL_quick_startup is asked for rate 0; any other request goes through unchanged, so 0
// gives 44100 and 22050 stays 22050.
constexpr std::uint32_t kDefaultRate = 44100;

// RenderFromDevice: the output device's pull of the mix.
void RenderFromDevice(std::int16_t* psFrames, std::size_t uiFrames) {
    MssLibrary& kLibrary = Library();
    // The device pulls the mix through here while API calls change the same voices, so both sides
    // take this one mutex. Whatever holds it for long also holds up the sound.
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    kLibrary.kMixer.Render(psFrames, uiFrames);
}

// Lets a getter's caller pass null for each value it does not want.
void StoreIfAsked(F32* pfOut, float fValue) {
    if (pfOut != nullptr) {
        *pfOut = fValue;
    }
}

} // namespace

const char* AIL_set_redist_directory(const char* dir) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    // Null is stored as an empty directory. The returned pointer goes into the library's own
    // string, so it holds only until the next call replaces the directory.
    kLibrary.kRedistDirectory = dir != nullptr ? dir : "";
    return kLibrary.kRedistDirectory.c_str();
}

// Only marks the library as started. The driver is opened by AIL_quick_startup, which sets the
// same flag itself and so does not depend on this call.
S32 AIL_startup() {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    kLibrary.bStarted = true;
    return 1;
}

void AIL_shutdown() {
    MssLibrary& kLibrary = Library();
    // Declared outside the locked block on purpose: CloseDriver hands the device over, and it is
    // destroyed only after the mutex is released. RenderFromDevice takes the same mutex, so a
    // device that waits for its last render while closing would hang if it were destroyed under
    // the lock.
    std::unique_ptr<AudioDevice> kDevice;
    {
        std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
        kDevice = kLibrary.CloseDriver();
        kLibrary.ResetProviderSettings();
        kLibrary.bStarted = false;
    }
}

S32 AIL_quick_startup(S32 use_digital, S32, U32 output_rate, S32, S32) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    kLibrary.bStarted = true;
    // A driver that is already open is kept and the call succeeds; its rate does not change,
    // whatever output_rate says. To change the rate, close the driver first.
    if (use_digital == 0 || kLibrary.bDriverOpen) {
        return 1;
    }
    const std::uint32_t uiRate = output_rate != 0 ? output_rate : kDefaultRate;
    // The deviceless rate wins over output_rate. The choice is kept in bDeviceless, so a later
    // MssUseDevicelessOutput does not turn the driver that is open now into another kind.
    if (kLibrary.uiDevicelessRate != 0) {
        kLibrary.kMixer.SetRate(kLibrary.uiDevicelessRate);
        kLibrary.bDeviceless = true;
    } else {
        // The device's first render waits for the lock held here.
        std::string kError;
        kLibrary.kDevice = AudioDevice::Open(uiRate, RenderFromDevice, kError);
        // On failure bDriverOpen stays false, so a later call tries to open the device again.
        if (!kLibrary.kDevice) {
            kLibrary.SetError(("no audio device: " + kError).c_str());
            return 0;
        }
        // The mixer follows the rate the device reports, which need not be the one asked for.
        kLibrary.kMixer.SetRate(kLibrary.kDevice->GetRate());
    }
    kLibrary.bDriverOpen = true;
    return 1;
}

// The digital handle is the fixed value 1 while the driver is open, and null otherwise. There is
// no MIDI or DLS side, so those two read back null. Each out pointer may be null.
void AIL_quick_handles(HDIGDRIVER* pdig, HMDIDRIVER* pmdi, HDLSDEVICE* pdls) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    if (pdig != nullptr) {
        *pdig = kLibrary.bDriverOpen ? ToHandle<HDIGDRIVER>(1) : nullptr;
    }
    if (pmdi != nullptr) {
        *pmdi = nullptr;
    }
    if (pdls != nullptr) {
        *pdls = nullptr;
    }
}

// Closes the driver but, unlike AIL_shutdown, leaves bStarted and the provider settings alone. The
// device is again destroyed after the lock is gone.
void AIL_quick_shutdown() {
    MssLibrary& kLibrary = Library();
    std::unique_ptr<AudioDevice> kDevice;
    {
        std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
        kDevice = kLibrary.CloseDriver();
    }
}

void AIL_waveOutClose(HDIGDRIVER dig) {
    MssLibrary& kLibrary = Library();
    std::unique_ptr<AudioDevice> kDevice;
    {
        std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
        // With any other handle kDevice stays empty and nothing is closed.
        if (IsDriver(dig)) {
            kDevice = kLibrary.CloseDriver();
        }
    }
}

char* AIL_last_error() {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    // Points into kLastError itself, so the text must be read or copied before the next error is
    // stored.
    return kLibrary.kLastError.data();
}

// Walks a list of at most one provider. The call with HPROENUM_FIRST reports it and moves the
// cursor to 1, so the next call with that cursor returns 0 and ends the caller's loop.
S32 AIL_enumerate_3D_providers(HPROENUM* next, HPROVIDER* dest, char** name) {
    static char acName[64];
    if (next == nullptr || *next != HPROENUM_FIRST) {
        return 0;
    }
    {
        MssLibrary& kLibrary = Library();
        std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
        if (kLibrary.kProviderName.empty()) {
            // Nothing has been written yet, so the cursor and both outputs keep their values.
            return 0;
        }
        // Copies at most 63 characters; the last byte of the static buffer is never written and
        // stays zero, so a longer name is cut but still terminated. The copy keeps the caller's
        // pointer valid when MssUseProviderName changes the string; the next enumeration
        // overwrites it.
        std::strncpy(acName, kLibrary.kProviderName.c_str(), sizeof(acName) - 1);
    }
    *next = 1;
    if (dest != nullptr) {
        *dest = ToHandle<HPROVIDER>(1);
    }
    if (name != nullptr) {
        *name = acName;
    }
    return 1;
}

M3DRESULT AIL_open_3D_provider(HPROVIDER lib) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    if (!IsProvider(lib)) {
        kLibrary.SetError("not a 3D provider");
        return M3D_INVALIDARG;
    }
    // The provider mixes through the digital driver, so AIL_quick_startup has to open that first.
    // Opening the provider twice is harmless, as it only sets the flag again.
    if (!kLibrary.bDriverOpen) {
        kLibrary.SetError("no digital driver for the 3D provider");
        return M3D_NOTINIT;
    }
    kLibrary.bProviderOpen = true;
    return M3D_NOERR;
}

void AIL_close_3D_provider(HPROVIDER lib) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    if (IsProvider(lib)) {
        kLibrary.CloseProvider();
    }
}

void AIL_set_3D_speaker_type(HPROVIDER lib, S32 speaker_type) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    // Only these two speaker types are accepted; any other leaves the current one in place without
    // an error.
    if (IsProvider(lib) && (speaker_type == AIL_3D_2_SPEAKER || speaker_type == AIL_3D_HEADPHONE)) {
        kLibrary.iSpeakerType = speaker_type;
    }
}

S32 AIL_3D_speaker_type(HPROVIDER lib) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    return IsProvider(lib) ? kLibrary.iSpeakerType : AIL_3D_2_SPEAKER;
}

void AIL_set_3D_room_type(HPROVIDER lib, S32 room_type) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    if (IsProvider(lib) && room_type >= 0) {
        kLibrary.iRoomType = room_type;
    }
}

// The setter refuses negative types, so -1 for a wrong handle cannot be mistaken for a type that
// was set.
S32 AIL_3D_room_type(HPROVIDER lib) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    return IsProvider(lib) ? kLibrary.iRoomType : -1;
}

void AIL_set_3D_distance_factor(HPROVIDER lib, F32 factor) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    // Zero, negative and NaN factors all fail this comparison and keep the old factor.
    if (IsProvider(lib) && factor > 0.0f) {
        kLibrary.kMixer.SetDistanceFactor(factor);
    }
}

// The sample limit is the one preference known here. Returns 1 only if the value was stored.
// AIL_allocate_3D_sample_handle checks the limit, so lowering it releases no sample that is
// already allocated.
S32 AIL_set_3D_provider_preference(HPROVIDER lib, const char* name, const void* val) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    if (!IsProvider(lib) || name == nullptr || val == nullptr ||
        std::strcmp(name, kMssMaxSamplesName) != 0) {
        return 0;
    }
    S32 iValue = 0;
    // val is untyped and may not be aligned for an S32, so its bytes are copied instead of read
    // through a cast pointer.
    std::memcpy(&iValue, val, sizeof(iValue));
    if (iValue < 1 || iValue > kMaxSamples3D) {
        return 0;
    }
    kLibrary.iMaxSamples3D = iValue;
    return 1;
}

// val must have room for an S32. For an unknown name or a wrong handle it is left as it was.
void AIL_3D_provider_attribute(HPROVIDER lib, const char* name, void* val) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    if (IsProvider(lib) && name != nullptr && val != nullptr &&
        std::strcmp(name, kMssMaxSamplesName) == 0) {
        std::memcpy(val, &kLibrary.iMaxSamples3D, sizeof(S32));
    }
}

S32 AIL_active_3D_sample_count(HPROVIDER lib) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    if (!IsProvider(lib) || !kLibrary.bProviderOpen) {
        return 0;
    }
    // Counts the 3D samples that are playing, not those merely allocated.
    return static_cast<S32>(kLibrary.kMixer.CountPlaying(VoiceKind::Sample3D));
}

H3DPOBJECT AIL_open_3D_listener(HPROVIDER lib) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    if (!IsProvider(lib) || !kLibrary.bProviderOpen) {
        return nullptr;
    }
    Mixer& kMixer = kLibrary.kMixer;
    // There is one listener, and opening it again returns the same handle. Looking the stored id
    // up also catches a listener that has been closed since, in which case a new voice is
    // allocated; this is why AIL_close_3D_listener need not clear the id.
    if (kMixer.Find(kMixer.GetListener(), VoiceKind::Listener) == nullptr) {
        kMixer.SetListener(kMixer.Allocate(VoiceKind::Listener));
    }
    return ToHandle<H3DPOBJECT>(kMixer.GetListener());
}

void AIL_close_3D_listener(H3DPOBJECT listener) {
    VoiceCall kCall(listener, VoiceKind::Listener);
    kCall.ReleaseVoice();
}

void AIL_set_3D_position(H3DPOBJECT obj, F32 X, F32 Y, F32 Z) {
    VoiceCall kCall(obj, kObject3D);
    // With an unknown handle there is no voice, and the call does nothing.
    if (Voice* pkVoice = kCall.GetVoice()) {
        pkVoice->kPlacement.kPosition = {X, Y, Z};
    }
}

void AIL_3D_position(H3DPOBJECT obj, F32* X, F32* Y, F32* Z) {
    VoiceCall kCall(obj, kObject3D);
    const Voice* pkVoice = kCall.GetVoice();
    // An unknown handle reads back a default Vector3, so the outputs asked for are always written.
    const Vector3 kValue = pkVoice != nullptr ? pkVoice->kPlacement.kPosition : Vector3{};
    StoreIfAsked(X, kValue.x);
    StoreIfAsked(Y, kValue.y);
    StoreIfAsked(Z, kValue.z);
}

void AIL_set_3D_orientation(H3DPOBJECT obj, F32 X_face, F32 Y_face, F32 Z_face, F32 X_up, F32 Y_up,
                            F32 Z_up) {
    VoiceCall kCall(obj, kObject3D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        pkVoice->kPlacement.kFacing = {X_face, Y_face, Z_face};
        pkVoice->kPlacement.kUp = {X_up, Y_up, Z_up};
    }
}

void AIL_3D_orientation(H3DPOBJECT obj, F32* X_face, F32* Y_face, F32* Z_face, F32* X_up, F32* Y_up,
                        F32* Z_up) {
    VoiceCall kCall(obj, kObject3D);
    const Voice* pkVoice = kCall.GetVoice();
    // An unknown handle reads back the facing and up vectors of a default Placement.
    const Placement kValue = pkVoice != nullptr ? pkVoice->kPlacement : Placement{};
    StoreIfAsked(X_face, kValue.kFacing.x);
    StoreIfAsked(Y_face, kValue.kFacing.y);
    StoreIfAsked(Z_face, kValue.kFacing.z);
    StoreIfAsked(X_up, kValue.kUp.x);
    StoreIfAsked(Y_up, kValue.kUp.y);
    StoreIfAsked(Z_up, kValue.kUp.z);
}

void AIL_set_3D_velocity_vector(H3DPOBJECT obj, F32 dX_per_ms, F32 dY_per_ms, F32 dZ_per_ms) {
    VoiceCall kCall(obj, kObject3D);
    if (Voice* pkVoice = kCall.GetVoice()) {
        // Kept in units per millisecond, as given, and AIL_3D_velocity returns the same numbers.
        pkVoice->kPlacement.kVelocity = {dX_per_ms, dY_per_ms, dZ_per_ms};
    }
}

void AIL_3D_velocity(H3DPOBJECT obj, F32* dX_per_ms, F32* dY_per_ms, F32* dZ_per_ms) {
    VoiceCall kCall(obj, kObject3D);
    const Voice* pkVoice = kCall.GetVoice();
    const Vector3 kValue = pkVoice != nullptr ? pkVoice->kPlacement.kVelocity : Vector3{};
    StoreIfAsked(dX_per_ms, kValue.x);
    StoreIfAsked(dY_per_ms, kValue.y);
    StoreIfAsked(dZ_per_ms, kValue.z);
}

void MssUseDevicelessOutput(std::uint32_t uiRate) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    kLibrary.uiDevicelessRate = uiRate;
}

void MssUseProviderName(const char* pcName) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    // Null restores the built-in name, while "" is stored as it is and makes
    // AIL_enumerate_3D_providers find nothing.
    kLibrary.kProviderName = pcName != nullptr ? pcName : kMssProviderName;
}

std::uint32_t MssOutputRate() {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    // The mixer may still hold the rate of a closed driver, so the open flag decides.
    return kLibrary.bDriverOpen ? kLibrary.kMixer.GetRate() : 0;
}

std::size_t MssRenderOutput(std::int16_t* psFrames, std::size_t uiFrames) {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    // With a real device this returns 0, because there RenderFromDevice is what pulls the mix.
    if (!kLibrary.bDriverOpen || !kLibrary.bDeviceless || psFrames == nullptr) {
        return 0;
    }
    kLibrary.kMixer.Render(psFrames, uiFrames);
    return uiFrames;
}

std::size_t MssLiveBlockCount() {
    MssLibrary& kLibrary = Library();
    std::lock_guard<std::mutex> kLock(kLibrary.kMutex);
    // Lets a test compare the count before and after a run to find blocks it did not free.
    return kLibrary.kBlocks.size();
}
