/*
 * Runs the Miles library for the engine: Startup brings it up and makes one record per 3D
 * provider, SetProvider picks the current one, and Shutdown takes everything down in reverse
 * dependence. The list owns the provider records, while sources and the current provider only
 * point at them. The speaker and room calls without a provider argument work on the current
 * provider, which stays null until SetProvider is called.
 */
#include "engine/app/audio/NiMilesAudioSystem.h"

#include <cstdlib>
#include <cstring>

#include "engine/app/audio/NiMilesListener.h"
#include "engine/app/audio/NiMilesSource.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// MilesExitShutdown: the library's shut-down once more when the process ends.
void MilesExitShutdown() {
    AIL_shutdown();
}

} // namespace

NiMilesAudioSystem::NiMilesAudioSystem()
    : m_ucMilesFlags(0), m_pvWindow(nullptr), m_hDriver(nullptr), m_pkProviders(new ProviderList),
      m_pkProvider(nullptr) {
    m_spListener = new NiMilesListener;
}

NiMilesAudioSystem::~NiMilesAudioSystem() {
    // Must run here, while the provider list and the driver handle still exist. The base
    // destructor then calls only the base Shutdown, which finds an empty source list.
    NiMilesAudioSystem::Shutdown();
    delete m_pkProviders;
    m_pkProviders = nullptr;
}

void NiMilesAudioSystem::LoadBinary(NiObjectStream& kStream) {
    // Calls NiObject's part and not NiAudioSystem's, so the stream holds one scale and one flag
    // byte, and the byte lands in m_ucMilesFlags. The order of reads must match SaveBinary.
    NiObject::LoadBinary(kStream);
    float fUnits = 0.0f;
    kStream.LoadBinary(fUnits);
    SetWorldUnitsPerMeter(fUnits);
    kStream.LoadBinary(m_ucMilesFlags);
}

void NiMilesAudioSystem::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveBinary(m_fWorldUnitsPerMeter);
    kStream.SaveBinary(m_ucMilesFlags);
}

bool NiMilesAudioSystem::Startup(const char* pcDirectory) {
    // Set before AIL_startup so that the library knows where to find its add-ons.
    AIL_set_redist_directory(pcDirectory);
    std::atexit(MilesExitShutdown);
    AIL_startup();
    // An answer of 0 means failure; m_hDriver and the provider list are then left as they were.
    if (AIL_quick_startup(1, 0, 0, 0, 0) == 0) {
        return false;
    }
    AIL_quick_handles(&m_hDriver, nullptr, nullptr);
    HPROENUM uiCursor = HPROENUM_FIRST;
    HPROVIDER hProvider = nullptr;
    char* pcName = nullptr;
    while (AIL_enumerate_3D_providers(&uiCursor, &hProvider, &pcName) != 0) {
        // Appending keeps the enumeration order that GetFirstProvider and GetNextProvider walk.
        // The record belongs to the list until Shutdown deletes it.
        m_pkProviders->AddTail(new NiMilesProvider(pcName, hProvider));
        AIL_close_3D_provider(hProvider);
    }
    return true;
}

void NiMilesAudioSystem::Shutdown() {
    // The provider records go below while the sources live on: none may keep pointing at one.
    for (Position kPos = m_pkSources->GetHeadPos(); kPos;) {
        // This walk has to come before the base Shutdown, which empties the source list. The cast
        // passes over sources of other classes.
        if (NiMilesSource* pkSource = NiDynamicCast<NiMilesSource>(m_pkSources->GetNext(kPos))) {
            pkSource->m_pkProvider = nullptr;
        }
    }
    // Sources unload and the listener closes while the driver and the library are still up, since
    // their handles come from it.
    NiAudioSystem::Shutdown();
    while (!m_pkProviders->IsEmpty()) {
        delete m_pkProviders->RemoveHead();
    }
    m_pkProvider = nullptr;
    // The handle is cleared after closing, so the destructor's repeated Shutdown does not close
    // the driver twice.
    if (m_hDriver) {
        AIL_waveOutClose(m_hDriver);
        m_hDriver = nullptr;
    }
    AIL_quick_shutdown();
    AIL_shutdown();
}

NiAudioSource* NiMilesAudioSystem::CreateSource(std::uint32_t uiType) {
    // The nothrow form gives null when memory runs out, so the caller must test the result.
    return new (std::nothrow) NiMilesSource(uiType);
}

int NiMilesAudioSystem::GetSpeakerType() {
    return AIL_3D_speaker_type(m_pkProvider ? m_pkProvider->GetHandle() : nullptr);
}

bool NiMilesAudioSystem::SetSpeakerType(int iType) {
    return SetProviderSpeakerType(m_pkProvider, iType);
}

bool NiMilesAudioSystem::SetBestSpeakerType() {
    return SetBestProviderSpeakerType(m_pkProvider);
}

const char* NiMilesAudioSystem::GetLastErrorText() {
    return AIL_last_error();
}

bool NiMilesAudioSystem::SetWorldUnitsPerMeter(float fUnits) {
    // The base checks and stores the value first; a refused one never reaches the division below.
    if (!NiAudioSystem::SetWorldUnitsPerMeter(fUnits)) {
        return false;
    }
    for (ProviderPosition kPos = m_pkProviders->GetHeadPos(); kPos;) {
        NiMilesProvider* pkProvider = m_pkProviders->GetNext(kPos);
        if (pkProvider->IsOpen()) {
            // The factor is meters per world unit, the inverse of the setting: 50 units per meter
            // gives 1 / 50 = 0.02. Only providers open at this moment receive it.
            AIL_set_3D_distance_factor(pkProvider->GetHandle(), 1.0f / fUnits);
        }
    }
    return true;
}

bool NiMilesAudioSystem::QueryReserved() {
    return false;
}

bool NiMilesAudioSystem::SetRoomType(int iType) {
    return SetProviderRoomType(m_pkProvider, iType);
}

int NiMilesAudioSystem::GetRoomType() {
    return GetProviderRoomType(m_pkProvider);
}

void NiMilesAudioSystem::SetWindowHandle(void* pvWindow) {
    m_pvWindow = pvWindow;
}

void* NiMilesAudioSystem::GetWindowHandle() {
    return m_pvWindow;
}

bool NiMilesAudioSystem::ProviderSupportsRoomType(NiMilesProvider* pkProvider) {
    // The library answers -1 when the provider has no room type.
    return pkProvider && AIL_3D_room_type(pkProvider->GetHandle()) != -1;
}

NiMilesProvider* NiMilesAudioSystem::GetFirstProvider(ProviderPosition& kPos) const {
    kPos = m_pkProviders->GetHeadPos();
    return GetNextProvider(kPos);
}

NiMilesProvider* NiMilesAudioSystem::GetNextProvider(ProviderPosition& kPos) const {
    return kPos ? m_pkProviders->GetNext(kPos) : nullptr;
}

// Stricter than the base function, which asks for neither sound data nor an equal type. Neither is
// virtual, so a call through a NiAudioSystem pointer runs the base one.
NiMilesSource* NiMilesAudioSystem::FindReusableSource(NiMilesSource* pkSource) const {
    const char* pcBare = pkSource ? pkSource->GetBareFilename() : nullptr;
    if (!pcBare) {
        return nullptr;
    }
    for (Position kPos = m_pkSources->GetHeadPos(); kPos;) {
        NiMilesSource* pkOther = NiDynamicCast<NiMilesSource>(m_pkSources->GetNext(kPos));
        if (pkOther && pkOther != pkSource && pkOther->IsReusable() && pkOther->GetSoundData() &&
            pkOther->GetType() == pkSource->GetType() && pkOther->GetBareFilename() &&
            std::strcmp(pkOther->GetBareFilename(), pcBare) == 0) {
            return pkOther;
        }
    }
    return nullptr;
}

// Pointers are compared, not contents. Null counts as a value: two listed sources without data
// make the answer false. pkSource itself must not be null.
bool NiMilesAudioSystem::IsSoundDataUnique(NiMilesSource* pkSource) const {
    for (Position kPos = m_pkSources->GetHeadPos(); kPos;) {
        NiMilesSource* pkOther = NiDynamicCast<NiMilesSource>(m_pkSources->GetNext(kPos));
        if (pkOther && pkOther != pkSource && pkOther->GetSoundData() == pkSource->GetSoundData()) {
            return false;
        }
    }
    return true;
}

int NiMilesAudioSystem::GetProviderSpeakerType(NiMilesProvider* pkProvider) {
    return AIL_3D_speaker_type(pkProvider ? pkProvider->GetHandle() : nullptr);
}

bool NiMilesAudioSystem::SetProviderSpeakerType(NiMilesProvider* pkProvider, int iType) {
    if (!pkProvider || !pkProvider->IsOpen()) {
        return false;
    }
    AIL_set_3D_speaker_type(pkProvider->GetHandle(), iType);
    // The setter returns nothing, so reading the type back shows whether it took.
    return AIL_3D_speaker_type(pkProvider->GetHandle()) == iType;
}

bool NiMilesAudioSystem::SetBestProviderSpeakerType(NiMilesProvider* pkProvider) {
    // Tries the highest number first and stops at the first that reads back. If 5 and 4 do not
    // take but 3 does, the provider is left at 3 and the answer is true.
    for (int iType = 5; iType >= 0; iType--) {
        if (!pkProvider || !pkProvider->IsOpen()) {
            return false;
        }
        AIL_set_3D_speaker_type(pkProvider->GetHandle(), iType);
        if (AIL_3D_speaker_type(pkProvider->GetHandle()) == iType) {
            return true;
        }
    }
    return false;
}

S32 NiMilesAudioSystem::SetProviderPreference(NiMilesProvider* pkProvider, const char* pcName,
                                              const void* pvValue) {
    return pkProvider ? AIL_set_3D_provider_preference(pkProvider->GetHandle(), pcName, pvValue)
                      : 0;
}

void NiMilesAudioSystem::GetProviderAttribute(NiMilesProvider* pkProvider, const char* pcName,
                                              void* pvValue) {
    // Without a record pvValue is not written, so the caller should give it a value beforehand.
    if (pkProvider) {
        AIL_3D_provider_attribute(pkProvider->GetHandle(), pcName, pvValue);
    }
}

bool NiMilesAudioSystem::SetProviderRoomType(NiMilesProvider* pkProvider, int iType) {
    if (!pkProvider) {
        return false;
    }
    AIL_set_3D_room_type(pkProvider->GetHandle(), iType);
    // True means that the provider answers some room type, not that it equals iType;
    // GetProviderRoomType tells which one holds.
    return AIL_3D_room_type(pkProvider->GetHandle()) != -1;
}

int NiMilesAudioSystem::GetProviderRoomType(NiMilesProvider* pkProvider) {
    // 0 stands for no record; with one, the library's answer passes through, -1 included.
    return pkProvider ? AIL_3D_room_type(pkProvider->GetHandle()) : 0;
}
