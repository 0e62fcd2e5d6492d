/*
 * Connects the class names found in scene files to the functions that create their objects, by
 * running one static table through the loader registry at start-up and again at shutdown. A single
 * flag pairs the two calls, so a repeated Init or an unmatched Shutdown changes nothing.
 */
#include "engine/core/scene/NiPortalLibrary.h"

#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiOldWall.h"
#include "engine/core/scene/NiPortal.h"
#include "engine/core/scene/NiRoom.h"
#include "engine/core/scene/NiRoomGroup.h"

namespace {

// One table row; Init and Shutdown walk the same table, so a row added there is both registered
// and unregistered.
struct PortalClass {
    const char* m_pcName;
    NiLoaderRegistry::CreateFunction m_pfnCreate;
};

// The names a scene file can give the library's classes.
const PortalClass g_akPortalClasses[] = {
    {"NiPortal", NiPortal::CreateObject},
    {"NiRoom", NiRoom::CreateObject},
    {"NiRoomGroup", NiRoomGroup::CreateObject},
    {"NiWall", NiOldWall::CreateObject},
};

bool g_bPortalStarted = false;

} // namespace

void NiPortalLibrary::Init() {
    if (g_bPortalStarted) {
        return;
    }
    g_bPortalStarted = true;
    for (const PortalClass& kClass : g_akPortalClasses) {
        NiLoaderRegistry::RegisterLoader(kClass.m_pcName, kClass.m_pfnCreate);
    }
}

void NiPortalLibrary::Shutdown() {
    if (!g_bPortalStarted) {
        return;
    }
    g_bPortalStarted = false;
    for (const PortalClass& kClass : g_akPortalClasses) {
        NiLoaderRegistry::UnregisterLoader(kClass.m_pcName);
    }
}

bool NiPortalLibrary::IsInitialized() {
    return g_bPortalStarted;
}
