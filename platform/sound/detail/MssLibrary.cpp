/*
 * Keeps the shared sound state consistent as blocks, voices, the driver and the provider come and
 * go. Blocks are recorded by address in a map, so freeing and size queries act on known pointers
 * alone. Closing the driver closes the provider first, then drops the remaining voices and gives
 * the device to the caller.
 */
#include "platform/sound/detail/MssLibrary.h"

#include <cstdlib>

#include "platform/sound/detail/WavFile.h"

namespace MssDetail {

void* MssLibrary::NewBlock(std::size_t uiSize) {
    // A zero size still allocates a byte, so null means out of memory; the recorded size stays 0.
    void* pvBlock = std::malloc(uiSize == 0 ? 1 : uiSize);
    if (pvBlock != nullptr) {
        kBlocks[pvBlock] = uiSize;
    }
    return pvBlock;
}

void MssLibrary::FreeBlock(void* pvBlock) {
    const auto kFound = kBlocks.find(pvBlock);
    if (kFound == kBlocks.end()) {
        return; // not ours: freeing it would be undefined
    }
    kBlocks.erase(kFound);
    std::free(pvBlock);
}

std::size_t MssLibrary::BlockSize(const void* pvBlock) const {
    const auto kFound = kBlocks.find(pvBlock);
    return kFound == kBlocks.end() ? 0 : kFound->second;
}

std::size_t MssLibrary::ImageSize(const void* pvImage, S32 iHint) const {
    if (pvImage == nullptr) {
        return 0;
    }
    // A recorded block wins over iHint, even when its size is 0.
    if (kBlocks.count(pvImage) != 0) {
        return BlockSize(pvImage);
    }
    if (iHint > 0) {
        return static_cast<std::size_t>(iHint);
    }
    return RiffImageSize(static_cast<const std::uint8_t*>(pvImage));
}

std::unique_ptr<AudioDevice> MssLibrary::CloseDriver() {
    CloseProvider();
    kMixer.ReleaseKind(VoiceKind::Sample2D);
    kMixer.ReleaseKind(VoiceKind::Stream);
    kMixer.SetRate(0);
    bDriverOpen = false;
    bDeviceless = false;
    return std::move(kDevice);
}

void MssLibrary::CloseProvider() {
    kMixer.ReleaseKind(VoiceKind::Sample3D);
    kMixer.ReleaseKind(VoiceKind::Listener);
    kMixer.SetListener(0);
    bProviderOpen = false;
}

void MssLibrary::ResetProviderSettings() {
    iSpeakerType = AIL_3D_2_SPEAKER;
    iRoomType = 0;
    iMaxSamples3D = kMaxSamples3D;
    kMixer.SetDistanceFactor(1.0f);
}

MssLibrary& Library() {
    static MssLibrary* pkLibrary = new MssLibrary;
    return *pkLibrary;
}

void VoiceCall::ReleaseVoice() {
    if (m_pkVoice != nullptr) {
        m_kLibrary.kMixer.Release(m_uiId);
        // Clearing the pointer makes a second call do nothing.
        m_pkVoice = nullptr;
    }
}

bool IsDriver(HDIGDRIVER hDriver) {
    return Library().bDriverOpen && ToId(hDriver) == 1;
}

bool IsProvider(HPROVIDER hProvider) {
    return ToId(hProvider) == 1;
}

} // namespace MssDetail
