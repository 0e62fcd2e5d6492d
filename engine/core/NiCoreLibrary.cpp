/*
 * Brings the engine core up and down from two tables: one pairs class names with the functions
 * that create their objects, the other pairs the create and release functions of the shared
 * default properties. Start-up makes the defaults, then creates the loader registry and fills it.
 * Shutdown takes the names out, releases the defaults, destroys the registry and frees the item
 * pool. One flag guards both, so a repeated start or a stop without a start does nothing. The
 * registrar's constructor hands both functions to the library registry.
 */
#include "engine/core/NiCoreLibrary.h"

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
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiDitherProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiRendererSpecificProperty.h"
#include "engine/core/texture/NiShadeProperty.h"
#include "engine/core/texture/NiSpecularProperty.h"
#include "engine/core/texture/NiStencilProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiWireframeProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

namespace {

// Start-up and shutdown walk the same rows, so a row added to the table is both registered and
// unregistered with no other change. The name is the key, and the function need not match it: the
// "NiCollisionSwitch" and "NiNode" rows hold the same function, so either name gives an NiNode.
struct CoreClass {
    const char* m_pcName;
    NiLoaderRegistry::CreateFunction m_pfnCreate;
};

// The core classes a scene file can name, in registration order. A name may create another
// class: files of old versions name classes that load as their successors.
const CoreClass g_akCoreClasses[] = {
    {"NiAlphaProperty", NiAlphaProperty::CreateObject},
    {"NiBinaryExtraData", NiBinaryExtraData::CreateObject},
    {"NiBooleanExtraData", NiBooleanExtraData::CreateObject},
    {"NiCollisionSwitch", NiNode::CreateObject},
    {"NiColorExtraData", NiColorExtraData::CreateObject},
    {"NiDitherProperty", NiDitherProperty::CreateObject},
    {"NiExtraData", NiExtraData::CreateObject},
    {"NiFloatExtraData", NiFloatExtraData::CreateObject},
    {"NiFloatsExtraData", NiFloatsExtraData::CreateObject},
    {"NiFogProperty", NiFogProperty::CreateObject},
    {"NiIntegerExtraData", NiIntegerExtraData::CreateObject},
    {"NiIntegersExtraData", NiIntegersExtraData::CreateObject},
    {"NiMaterialProperty", NiMaterialProperty::CreateObject},
    {"NiNode", NiNode::CreateObject},
    {"NiRendererSpecificProperty", NiRendererSpecificProperty::CreateObject},
    {"NiShadeProperty", NiShadeProperty::CreateObject},
    {"NiSpecularProperty", NiSpecularProperty::CreateObject},
    {"NiStencilProperty", NiStencilProperty::CreateObject},
    {"NiStringExtraData", NiStringExtraData::CreateObject},
    {"NiStringsExtraData", NiStringsExtraData::CreateObject},
    {"NiSwitchStringExtraData", NiSwitchStringExtraData::CreateObject},
    // "NiTexturingProperty" registers here, after "NiTextureEffect", once that class exists.
    {"NiVectorExtraData", NiVectorExtraData::CreateObject},
    {"NiVertexColorProperty", NiVertexColorProperty::CreateObject},
    {"NiVertWeightsExtraData", NiVertWeightsExtraData::CreateObject},
    {"NiWireframeProperty", NiWireframeProperty::CreateObject},
    {"NiZBufferProperty", NiZBufferProperty::CreateObject},
};

// The classes that keep a shared default instance, in start-up order: the render-state
// properties by type number.
struct DefaultInstance {
    // Both pointers must be set in a row, since they are called without a null check.
    void (*m_pfnCreate)();
    void (*m_pfnRelease)();
};

// Releases run in this same order, not in reverse, so a release function must not count on the
// default of an earlier row still being there.
const DefaultInstance g_akDefaultInstances[] = {
    {NiAlphaProperty::CreateDefault, NiAlphaProperty::ReleaseDefault},
    {NiDitherProperty::CreateDefault, NiDitherProperty::ReleaseDefault},
    {NiFogProperty::CreateDefault, NiFogProperty::ReleaseDefault},
    {NiMaterialProperty::CreateDefault, NiMaterialProperty::ReleaseDefault},
    {NiRendererSpecificProperty::CreateDefault, NiRendererSpecificProperty::ReleaseDefault},
    {NiShadeProperty::CreateDefault, NiShadeProperty::ReleaseDefault},
    {NiSpecularProperty::CreateDefault, NiSpecularProperty::ReleaseDefault},
    {NiStencilProperty::CreateDefault, NiStencilProperty::ReleaseDefault},
    // The texturing property's default comes here, between stencil and vertex colour.
    {NiVertexColorProperty::CreateDefault, NiVertexColorProperty::ReleaseDefault},
    {NiWireframeProperty::CreateDefault, NiWireframeProperty::ReleaseDefault},
    {NiZBufferProperty::CreateDefault, NiZBufferProperty::ReleaseDefault},
};

// True from the first step of start-up until the first step of shutdown, so it does not tell
// whether either has finished.
bool g_bCoreStarted = false;

} // namespace

void NiCoreLibraryStartup() {
    if (g_bCoreStarted) {
        return;
    }
    // Set before the work, so a nested call during start-up returns at once instead of creating
    // the defaults twice.
    g_bCoreStarted = true;

    for (const DefaultInstance& kDefault : g_akDefaultInstances) {
        kDefault.m_pfnCreate();
    }

    // The registry has to exist before the first loader goes in.
    NiLoaderRegistry::Create();
    for (const CoreClass& kClass : g_akCoreClasses) {
        NiLoaderRegistry::RegisterLoader(kClass.m_pcName, kClass.m_pfnCreate);
    }
}

void NiCoreLibraryShutdown() {
    if (!g_bCoreStarted) {
        return;
    }
    // Cleared first for the same reason as in start-up; afterwards the core can be started again.
    g_bCoreStarted = false;

    for (const CoreClass& kClass : g_akCoreClasses) {
        NiLoaderRegistry::UnregisterLoader(kClass.m_pcName);
    }
    for (const DefaultInstance& kDefault : g_akDefaultInstances) {
        kDefault.m_pfnRelease();
    }
    // Comes after the loop that unregisters the loaders, which still needs the registry.
    NiLoaderRegistry::Destroy();

    // Lists and maps that outlive the engine keep the pool; it is freed once they are gone.
    NiItemPool::FreeAllBlocks();
}

// Already true while start-up is running, and already false while shutdown is.
bool NiIsCoreLibraryStarted() {
    return g_bCoreStarted;
}

// Constructing a registrar starts nothing; it passes on the two functions for the library registry
// to call.
NiCoreLibraryRegistrar::NiCoreLibraryRegistrar() {
    NiLibraryRegistry::SetCoreLibrary(NiCoreLibraryStartup, NiCoreLibraryShutdown);
}
