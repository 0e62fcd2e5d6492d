/*
 * Makes particle classes loadable by name. A constant table pairs class names with the static
 * CreateObject of each class; start-up hands the pairs to NiLoaderRegistry, and shutdown takes the
 * same names out again. One file-local flag records which of the two ran last, so a repeated call
 * of either does nothing and the pair can run again after a shutdown. A particle class that has no
 * row in the table is not registered here, whatever its header declares, so a new class needs its
 * include, its row and a new row count.
 */
#include "engine/particles/NiParticleLibrary.h"

#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysAgeDeathModifier.h"
#include "engine/particles/NiPSysAirFieldModifier.h"
#include "engine/particles/NiPSysBombModifier.h"
#include "engine/particles/NiPSysBoundUpdateModifier.h"
#include "engine/particles/NiPSysBoxEmitter.h"
#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysColorModifier.h"
#include "engine/particles/NiPSysCylinderEmitter.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysDragFieldModifier.h"
#include "engine/particles/NiPSysDragModifier.h"
#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/particles/NiPSysEmitterCtlrData.h"
#include "engine/particles/NiPSysEmitterFloatCtlrs.h"
#include "engine/particles/NiPSysFieldFloatCtlrs.h"
#include "engine/particles/NiPSysGravityFieldModifier.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysGravityStrengthCtlr.h"
#include "engine/particles/NiPSysGrowFadeModifier.h"
#include "engine/particles/NiPSysInitialRotCtlrs.h"
#include "engine/particles/NiPSysMeshEmitter.h"
#include "engine/particles/NiPSysMeshUpdateModifier.h"
#include "engine/particles/NiPSysModifierActiveCtlr.h"
#include "engine/particles/NiPSysPlanarCollider.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysRadialFieldModifier.h"
#include "engine/particles/NiPSysResetOnLoopCtlr.h"
#include "engine/particles/NiPSysRotationModifier.h"
#include "engine/particles/NiPSysSpawnModifier.h"
#include "engine/particles/NiPSysSphereEmitter.h"
#include "engine/particles/NiPSysSphericalCollider.h"
#include "engine/particles/NiPSysTurbulenceFieldModifier.h"
#include "engine/particles/NiPSysUpdateCtlr.h"
#include "engine/particles/NiPSysVortexFieldModifier.h"
#include "engine/particles/NiParticleSystem.h"

namespace {

// One row of the table. Both members point at static storage, a string literal and a static member
// function, so a row owns nothing and its pointers stay valid for the whole run.
struct ParticleClass {
    // The key for registering and unregistering alike: Shutdown passes the very pointer that Init
    // passed.
    const char* m_pcName;
    // Takes no arguments and returns the new object as a NiObject pointer, as
    // NiParticleSystem::CreateObject does; the object's content comes later, from its LoadBinary.
    NiLoaderRegistry::CreateFunction m_pfnCreate;
};

// Every name a scene file can give a particle class, in registration order, with the create
// function of its class.
const ParticleClass g_akParticleClasses[] = {
    {"NiMeshParticleSystem", NiMeshParticleSystem::CreateObject},
    {"NiMeshPSysData", NiMeshPSysData::CreateObject},
    {"NiParticleSystem", NiParticleSystem::CreateObject},
    {"NiPSysAirFieldAirFrictionCtlr", NiPSysAirFieldAirFrictionCtlr::CreateObject},
    {"NiPSysAirFieldInheritVelocityCtlr", NiPSysAirFieldInheritVelocityCtlr::CreateObject},
    {"NiPSysAirFieldModifier", NiPSysAirFieldModifier::CreateObject},
    {"NiPSysAirFieldSpreadCtlr", NiPSysAirFieldSpreadCtlr::CreateObject},
    {"NiPSysAgeDeathModifier", NiPSysAgeDeathModifier::CreateObject},
    {"NiPSysBombModifier", NiPSysBombModifier::CreateObject},
    {"NiPSysBoundUpdateModifier", NiPSysBoundUpdateModifier::CreateObject},
    {"NiPSysBoxEmitter", NiPSysBoxEmitter::CreateObject},
    {"NiPSysColliderManager", NiPSysColliderManager::CreateObject},
    {"NiPSysColorModifier", NiPSysColorModifier::CreateObject},
    {"NiPSysCylinderEmitter", NiPSysCylinderEmitter::CreateObject},
    {"NiPSysData", NiPSysData::CreateObject},
    {"NiPSysDragFieldModifier", NiPSysDragFieldModifier::CreateObject},
    {"NiPSysDragModifier", NiPSysDragModifier::CreateObject},
    {"NiPSysEmitterCtlr", NiPSysEmitterCtlr::CreateObject},
    {"NiPSysEmitterCtlrData", NiPSysEmitterCtlrData::CreateObject},
    {"NiPSysEmitterDeclinationCtlr", NiPSysEmitterDeclinationCtlr::CreateObject},
    {"NiPSysEmitterDeclinationVarCtlr", NiPSysEmitterDeclinationVarCtlr::CreateObject},
    {"NiPSysEmitterInitialRadiusCtlr", NiPSysEmitterInitialRadiusCtlr::CreateObject},
    {"NiPSysEmitterLifeSpanCtlr", NiPSysEmitterLifeSpanCtlr::CreateObject},
    {"NiPSysEmitterPlanarAngleCtlr", NiPSysEmitterPlanarAngleCtlr::CreateObject},
    {"NiPSysEmitterPlanarAngleVarCtlr", NiPSysEmitterPlanarAngleVarCtlr::CreateObject},
    {"NiPSysEmitterSpeedCtlr", NiPSysEmitterSpeedCtlr::CreateObject},
    {"NiPSysFieldAttenuationCtlr", NiPSysFieldAttenuationCtlr::CreateObject},
    {"NiPSysFieldMagnitudeCtlr", NiPSysFieldMagnitudeCtlr::CreateObject},
    {"NiPSysFieldMaxDistanceCtlr", NiPSysFieldMaxDistanceCtlr::CreateObject},
    {"NiPSysGravityModifier", NiPSysGravityModifier::CreateObject},
    {"NiPSysGravityFieldModifier", NiPSysGravityFieldModifier::CreateObject},
    {"NiPSysGravityStrengthCtlr", NiPSysGravityStrengthCtlr::CreateObject},
    {"NiPSysGrowFadeModifier", NiPSysGrowFadeModifier::CreateObject},
    {"NiPSysInitialRotAngleCtlr", NiPSysInitialRotAngleCtlr::CreateObject},
    {"NiPSysInitialRotAngleVarCtlr", NiPSysInitialRotAngleVarCtlr::CreateObject},
    {"NiPSysInitialRotSpeedCtlr", NiPSysInitialRotSpeedCtlr::CreateObject},
    {"NiPSysInitialRotSpeedVarCtlr", NiPSysInitialRotSpeedVarCtlr::CreateObject},
    {"NiPSysMeshEmitter", NiPSysMeshEmitter::CreateObject},
    {"NiPSysMeshUpdateModifier", NiPSysMeshUpdateModifier::CreateObject},
    {"NiPSysModifierActiveCtlr", NiPSysModifierActiveCtlr::CreateObject},
    {"NiPSysPlanarCollider", NiPSysPlanarCollider::CreateObject},
    {"NiPSysPositionModifier", NiPSysPositionModifier::CreateObject},
    {"NiPSysRadialFieldModifier", NiPSysRadialFieldModifier::CreateObject},
    {"NiPSysResetOnLoopCtlr", NiPSysResetOnLoopCtlr::CreateObject},
    {"NiPSysRotationModifier", NiPSysRotationModifier::CreateObject},
    {"NiPSysSpawnModifier", NiPSysSpawnModifier::CreateObject},
    {"NiPSysSphereEmitter", NiPSysSphereEmitter::CreateObject},
    {"NiPSysSphericalCollider", NiPSysSphericalCollider::CreateObject},
    {"NiPSysTurbulenceFieldModifier", NiPSysTurbulenceFieldModifier::CreateObject},
    {"NiPSysUpdateCtlr", NiPSysUpdateCtlr::CreateObject},
    {"NiPSysVortexFieldModifier", NiPSysVortexFieldModifier::CreateObject},
};
// The size of the array divided by the size of one row gives the number of rows. A row added or
// dropped without changing the 51 stops the build, so a lost class shows up here and not when a
// scene file names it. The check covers the count alone: a name paired with another class's
// function still compiles.
static_assert(sizeof(g_akParticleClasses) / sizeof(g_akParticleClasses[0]) == 51);

// Initialised at compile time, so it already holds false when static constructors run, among them
// the registrar objects that the header puts into each unit including it.
bool g_bParticlesStarted = false;

} // namespace

void NiParticleLibrary::Init() {
    // A second Init without a Shutdown in between leaves here, so no name is handed to the
    // registry twice.
    if (g_bParticlesStarted) {
        return;
    }
    // Switched before the loop, so an Init reached again while the rows are being registered would
    // return at once.
    g_bParticlesStarted = true;
    for (const ParticleClass& kClass : g_akParticleClasses) {
        // A row without a create function is passed over. Shutdown makes the same test, so it
        // takes out exactly the names that went in.
        if (kClass.m_pfnCreate) {
            NiLoaderRegistry::RegisterLoader(kClass.m_pcName, kClass.m_pfnCreate);
        }
    }
}

void NiParticleLibrary::Shutdown() {
    // Covers a Shutdown before the first Init as well as a second Shutdown in a row.
    if (!g_bParticlesStarted) {
        return;
    }
    g_bParticlesStarted = false;
    // Walks the table forward again, not in reverse, and passes the table's own names only;
    // loaders registered elsewhere under other names are not touched.
    for (const ParticleClass& kClass : g_akParticleClasses) {
        if (kClass.m_pfnCreate) {
            NiLoaderRegistry::UnregisterLoader(kClass.m_pcName);
        }
    }
}

bool NiParticleLibrary::IsInitialized() {
    // Already true while Init is still registering and already false while Shutdown is still
    // removing, since both switch the flag before their loop.
    return g_bParticlesStarted;
}
