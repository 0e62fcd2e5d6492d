#include "engine/animation/NiAnimationLibrary.h"

#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/object/NiLoaderRegistry.h"

namespace {

struct AnimationClass {
    const char* m_pcName;
    NiLoaderRegistry::CreateFunction m_pfnCreate;
};

// The classes of the library a scene file can name, in registration order.
const AnimationClass g_akAnimationClasses[] = {
    {"NiStringPalette", NiStringPalette::CreateObject},
    {"NiTextKeyExtraData", NiTextKeyExtraData::CreateObject},
};

bool g_bAnimationStarted = false;

} // namespace

void NiAnimationLibrary::Init() {
    if (g_bAnimationStarted) {
        return;
    }
    g_bAnimationStarted = true;
    for (const AnimationClass& kClass : g_akAnimationClasses) {
        NiLoaderRegistry::RegisterLoader(kClass.m_pcName, kClass.m_pfnCreate);
    }
}

void NiAnimationLibrary::Shutdown() {
    if (!g_bAnimationStarted) {
        return;
    }
    g_bAnimationStarted = false;
    for (const AnimationClass& kClass : g_akAnimationClasses) {
        NiLoaderRegistry::UnregisterLoader(kClass.m_pcName);
    }
}

bool NiAnimationLibrary::IsInitialized() {
    return g_bAnimationStarted;
}
