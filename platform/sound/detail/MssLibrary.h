#pragma once

// The library's one state: its lock, the digital driver and its output, the provider, the
// mixer with every voice, and the sizes of the blocks it handed out. Every AIL_ call takes the
// lock; the output device renders under it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/sound/Mss.h"
#include "platform/sound/detail/AudioDevice.h"
#include "platform/sound/detail/Mixer.h"

namespace MssDetail {

constexpr std::size_t kMaxSamples2D = 64;
constexpr std::size_t kMaxStreams = 16;
constexpr S32 kMaxSamples3D = 64;

struct MssLibrary {
    std::mutex kMutex;
    bool bStarted = false;
    bool bDriverOpen = false;
    std::string kRedistDirectory;
    std::string kLastError;
    std::uint32_t uiDevicelessRate = 0;
    bool bDeviceless = false;
    // The name the one provider is listed under; empty: no provider is listed.
    std::string kProviderName = kMssProviderName;
    std::unique_ptr<AudioDevice> kDevice;
    Mixer kMixer;

    bool bProviderOpen = false;
    S32 iSpeakerType = AIL_3D_2_SPEAKER;
    S32 iRoomType = 0;
    S32 iMaxSamples3D = kMaxSamples3D;

    std::unordered_map<const void*, std::size_t> kBlocks;

    // NewBlock / FreeBlock / BlockSize
    //   A block of the library of uiSize bytes (null when memory runs out), freeing one, and the
    //   size of one (0 for memory the library did not hand out); AdoptBlock takes a block the
    //   decoders made with malloc.
    void* NewBlock(std::size_t uiSize);
    void FreeBlock(void* pvBlock);
    void AdoptBlock(void* pvBlock, std::size_t uiSize) { kBlocks[pvBlock] = uiSize; }
    std::size_t BlockSize(const void* pvBlock) const;

    // ImageSize
    //   How many bytes of the image at pvImage may be read: its block size, else iHint when
    //   positive, else the size its RIFF header claims; 0 when none is known.
    std::size_t ImageSize(const void* pvImage, S32 iHint) const;

    // SetError
    //   Keeps the text of the last failure.
    void SetError(const char* pcText) { kLastError = pcText; }

    // CloseDriver
    //   Closes the digital driver and its voices; hands back the output device to destroy once
    //   the lock is released (its render may be waiting for the lock).
    std::unique_ptr<AudioDevice> CloseDriver();

    // CloseProvider
    //   Closes the provider with its 3D samples and listener.
    void CloseProvider();

    // ResetProviderSettings
    //   The provider's speaker and room types, its sample limit and distance factor back to
    //   their start values: a library started again begins as a new one.
    void ResetProviderSettings();
};

// Library
//   The one state (made on first use and kept to the very end, so exit handlers find it).
MssLibrary& Library();

// Ids and handles: a handle holds the id of its voice (provider and driver: 1).
template <typename H>
H ToHandle(std::uint32_t uiId) {
    return reinterpret_cast<H>(static_cast<std::uintptr_t>(uiId));
}

template <typename H>
std::uint32_t ToId(H hHandle) {
    const std::uintptr_t uiValue = reinterpret_cast<std::uintptr_t>(hHandle);
    return uiValue > 0xFFFFFFFFu ? 0u : static_cast<std::uint32_t>(uiValue);
}

// IsDriver / IsProvider
//   Whether the handle is the open digital driver / the provider.
bool IsDriver(HDIGDRIVER hDriver);
bool IsProvider(HPROVIDER hProvider);

// The kind a 3D object call looks for: a 3D sample or the listener.
struct Object3DKind {};
inline constexpr Object3DKind kObject3D{};

// VoiceCall
//   How every sample, stream and 3D object call starts: the library's lock, held while the
//   call lives, and the voice its handle names. The voice is null for a handle that names no
//   live voice of the kind (null, released, of another kind, or past 32 bits), and each call
//   answers that case itself.
class VoiceCall {
public:
    template <typename H>
    VoiceCall(H hHandle, VoiceKind eKind)
        : m_kLibrary(Library()), m_kLock(m_kLibrary.kMutex), m_uiId(ToId(hHandle)),
          m_pkVoice(m_kLibrary.kMixer.Find(m_uiId, eKind)) {}

    VoiceCall(H3DPOBJECT hObject, Object3DKind)
        : m_kLibrary(Library()), m_kLock(m_kLibrary.kMutex), m_uiId(ToId(hObject)),
          m_pkVoice(m_kLibrary.kMixer.Find3DObject(m_uiId)) {}

    VoiceCall(const VoiceCall&) = delete;
    VoiceCall& operator=(const VoiceCall&) = delete;

    // GetVoice / GetLibrary
    //   The voice the handle names (null when none), and the library, locked.
    Voice* GetVoice() const { return m_pkVoice; }
    MssLibrary& GetLibrary() const { return m_kLibrary; }

    // ReleaseVoice
    //   Frees the voice the handle names; nothing when it names none.
    void ReleaseVoice();

private:
    MssLibrary& m_kLibrary;
    std::lock_guard<std::mutex> m_kLock;
    std::uint32_t m_uiId;
    Voice* m_pkVoice;
};

} // namespace MssDetail
