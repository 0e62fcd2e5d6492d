#include "engine/app/audio/NiAudioLibrary.h"

#include "engine/app/audio/NiAudioListener.h"
#include "engine/app/audio/NiAudioSource.h"
#include "engine/app/audio/NiAudioSystem.h"
#include "engine/app/audio/NiMilesAudioSystem.h"
#include "engine/app/audio/NiMilesSource.h"
#include "engine/core/object/NiLoaderRegistry.h"

namespace {

// The system object for the loader registry: the one audio system, never a new one.
NiObject* CreateAudioSystem() {
    return NiAudioSystem::GetAudioSystem();
}

struct AudioClass {
    const char* m_pcName;
    NiLoaderRegistry::CreateFunction m_pfnCreate;
};

const AudioClass g_akAudioClasses[] = {
    {"NiAudioListener", NiAudioListener::CreateObject},
    {"NiAudioSource", NiAudioSource::CreateObject},
    {"NiAudioSystem", CreateAudioSystem},
    {"NiMilesListener", NiAudioListener::CreateObject},
    {"NiMilesSource", NiMilesSource::CreateObject},
    {"NiMilesAudioSystem", CreateAudioSystem},
};

std::uint32_t g_uiRegisterCount = 0;
bool g_bAudioStarted = false;

// The library's reference on the audio system: releasing a file's objects never destroys it.
NiRefPtr<NiAudioSystem>& AudioSystemReference() {
    static NiRefPtr<NiAudioSystem> s_spSystem;
    return s_spSystem;
}

} // namespace

void InitAudioLibrary() {
    if (g_bAudioStarted) {
        return;
    }
    g_bAudioStarted = true;
    for (const AudioClass& kClass : g_akAudioClasses) {
        NiLoaderRegistry::RegisterLoader(kClass.m_pcName, kClass.m_pfnCreate);
    }
    NiAudioSystem* pkSystem = new (std::nothrow) NiMilesAudioSystem;
    NiAudioSystem::ms_pkAudioSystem = pkSystem;
    AudioSystemReference() = pkSystem;
}

void ShutdownAudioLibrary() {
    if (!g_bAudioStarted) {
        return;
    }
    g_bAudioStarted = false;
    for (const AudioClass& kClass : g_akAudioClasses) {
        NiLoaderRegistry::UnregisterLoader(kClass.m_pcName);
    }
    // Sources that outlive the system no longer find it once it is going.
    NiRefPtr<NiAudioSystem> spSystem = AudioSystemReference();
    AudioSystemReference() = nullptr;
    spSystem = nullptr;
    NiAudioSystem::ms_pkAudioSystem = nullptr;
}

bool IsAudioLibraryStarted() {
    return g_bAudioStarted;
}

void RegisterAudioLibrary() {
    if (g_uiRegisterCount++ == 0) {
        NiLibraryRegistry::AddLibrary(InitAudioLibrary, ShutdownAudioLibrary);
    }
}
