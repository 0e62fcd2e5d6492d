/*
 * Registers the create functions of the core classes with the loader registry and takes them out
 * again at shutdown. One table drives both directions, so a class added to it is registered and
 * unregistered without further code. A single flag makes repeated calls harmless: startups are not
 * counted, and one shutdown undoes them however many there were. The registrar's constructor only
 * hands the two functions to the library registry; it does not start anything itself.
 */
#include "engine/core/object/NiCoreLibrary.h"

#include "engine/core/object/NiBinaryExtraData.h"
#include "engine/core/object/NiBooleanExtraData.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiExtraData.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/object/NiIntegersExtraData.h"
#include "engine/core/object/NiItemPool.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/object/NiStringsExtraData.h"
#include "engine/core/object/NiSwitchStringExtraData.h"
#include "engine/core/object/NiVectorExtraData.h"
#include "engine/core/object/NiVertWeightsExtraData.h"

namespace {

// Pairs the class name as a file spells it with the function that makes the object.
struct CoreClass {
    const char* m_pcName;
    NiLoaderRegistry::CreateFunction m_pfnCreate;
};

// The core classes a scene file can name, in registration order. A name may create another
// class: files of old versions name classes that load as their successors.
const CoreClass g_akCoreClasses[] = {
    {"NiBinaryExtraData", NiBinaryExtraData::CreateObject},
    {"NiBooleanExtraData", NiBooleanExtraData::CreateObject},
    {"NiColorExtraData", NiColorExtraData::CreateObject},
    {"NiExtraData", NiExtraData::CreateObject},
    {"NiFloatExtraData", NiFloatExtraData::CreateObject},
    {"NiFloatsExtraData", NiFloatsExtraData::CreateObject},
    {"NiIntegerExtraData", NiIntegerExtraData::CreateObject},
    {"NiIntegersExtraData", NiIntegersExtraData::CreateObject},
    {"NiStringExtraData", NiStringExtraData::CreateObject},
    {"NiStringsExtraData", NiStringsExtraData::CreateObject},
    {"NiSwitchStringExtraData", NiSwitchStringExtraData::CreateObject},
    {"NiVectorExtraData", NiVectorExtraData::CreateObject},
    {"NiVertWeightsExtraData", NiVertWeightsExtraData::CreateObject},
};

// True from the start of NiCoreLibraryStartup until the start of NiCoreLibraryShutdown; both
// functions test it before doing any work.
bool g_bCoreStarted = false;

} // namespace

void NiCoreLibraryStartup() {
    if (g_bCoreStarted) {
        return;
    }
    g_bCoreStarted = true;

    // The registry is created before the first loader is registered in it.
    NiLoaderRegistry::Create();
    for (const CoreClass& kClass : g_akCoreClasses) {
        NiLoaderRegistry::RegisterLoader(kClass.m_pcName, kClass.m_pfnCreate);
    }
}

void NiCoreLibraryShutdown() {
    if (!g_bCoreStarted) {
        return;
    }
    // Clearing the flag lets a later startup create the registry and register the classes again.
    g_bCoreStarted = false;

    for (const CoreClass& kClass : g_akCoreClasses) {
        NiLoaderRegistry::UnregisterLoader(kClass.m_pcName);
    }
    // Destroyed only after the loop above, which still needs the registry to remove each name.
    NiLoaderRegistry::Destroy();

    // Lists and maps that outlive the engine keep the pool; it is freed once they are gone.
    NiItemPool::FreeAllBlocks();
}

bool NiIsCoreLibraryStarted() {
    return g_bCoreStarted;
}

NiCoreLibraryRegistrar::NiCoreLibraryRegistrar() {
    NiLibraryRegistry::SetCoreLibrary(NiCoreLibraryStartup, NiCoreLibraryShutdown);
}
