/*
 * Brings the core library's shared state up and takes it down, driven by two tables: class names
 * with their creation functions, and pairs of functions that make and release default instances.
 * Start-up and shutdown walk the same tables, so a row added to one of them is handled on both
 * sides. One flag guards the pair and makes a repeated call return at once; it is a plain bool, so
 * calls must not overlap on several threads. The registrar's constructor only hands the two
 * functions to the library registry, and the work happens when they are called.
 */
#include "engine/startup/NiCoreLibrary.h"

#include "engine/animation/NiDefaultAVObjectPalette.h"
#include "engine/core/geometry/NiAdditionalGeometryData.h"
#include "engine/core/geometry/NiLines.h"
#include "engine/core/geometry/NiLinesData.h"
#include "engine/core/geometry/NiParticleMeshes.h"
#include "engine/core/geometry/NiParticleMeshesData.h"
#include "engine/core/geometry/NiParticles.h"
#include "engine/core/geometry/NiParticlesData.h"
#include "engine/core/geometry/NiPointTransforms.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/geometry/NiScreenGeometry.h"
#include "engine/core/geometry/NiScreenGeometryData.h"
#include "engine/core/geometry/NiScreenPolygon.h"
#include "engine/core/geometry/NiScreenSpaceCamera.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/image/NiPalette.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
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
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiAlphaAccumulator.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/core/scene/NiBSPNode.h"
#include "engine/core/scene/NiBillboardNode.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiLODNode.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/scene/NiRangeLODData.h"
#include "engine/core/scene/NiScreenLODData.h"
#include "engine/core/scene/NiSortAdjustNode.h"
#include "engine/core/scene/NiSpotLight.h"
#include "engine/core/scene/NiSwitchNode.h"
#include "engine/core/scene/NiTextureEffect.h"
#include "engine/core/target/NiGeneratedPixelData.h"
#include "engine/core/target/NiScreenTexture.h"
#include "engine/core/target/NiSourceCubeMap.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiDitherProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiRendererSpecificProperty.h"
#include "engine/core/texture/NiShadeProperty.h"
#include "engine/core/texture/NiSpecularProperty.h"
#include "engine/core/texture/NiStencilProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/core/texture/NiWireframeProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

namespace {

// One row of the loader table. Several names may share a creation function: NiAutoNormalParticles
// and NiRotatingParticles both lead to NiParticles::CreateObject. Their data rows differ, though,
// since NiRotatingParticlesData has a creation function of its own, CreateRotatingObject, so the
// two data names are not interchangeable.
struct CoreClass {
    // The key for both registering and unregistering, so it must be unique in the table. It is the
    // name as written in the file, which need not be the name of the class that is created.
    const char* m_pcName;
    // The address of a static function; filling the table creates no object.
    NiLoaderRegistry::CreateFunction m_pfnCreate;
};

// The core classes a scene file can name, in registration order. A name may create another
// class: files of old versions name classes that load as their successors.
const CoreClass g_akCoreClasses[] = {
    {"NiAdditionalGeometryData", NiAdditionalGeometryData::CreateObject},
    {"NiAlphaAccumulator", NiAlphaAccumulator::CreateObject},
    {"NiAlphaProperty", NiAlphaProperty::CreateObject},
    {"NiAmbientLight", NiAmbientLight::CreateObject},
    {"NiAutoNormalParticles", NiParticles::CreateObject},
    {"NiAutoNormalParticlesData", NiParticlesData::CreateObject},
    {"NiBillboardNode", NiBillboardNode::CreateObject},
    {"NiBinaryExtraData", NiBinaryExtraData::CreateObject},
    {"NiBooleanExtraData", NiBooleanExtraData::CreateObject},
    {"NiBSPNode", NiBSPNode::CreateObject},
    {"NiCamera", NiCamera::CreateObject},
    {"NiClusterAccumulator", NiAlphaAccumulator::CreateObject},
    {"NiCollisionSwitch", NiNode::CreateObject},
    {"NiColorExtraData", NiColorExtraData::CreateObject},
    {"NiDefaultAVObjectPalette", NiDefaultAVObjectPalette::CreateObject},
    {"NiDirectionalLight", NiDirectionalLight::CreateObject},
    {"NiDitherProperty", NiDitherProperty::CreateObject},
    {"NiExtraData", NiExtraData::CreateObject},
    {"NiFloatExtraData", NiFloatExtraData::CreateObject},
    {"NiFloatsExtraData", NiFloatsExtraData::CreateObject},
    {"NiFogProperty", NiFogProperty::CreateObject},
    {"NiIntegerExtraData", NiIntegerExtraData::CreateObject},
    {"NiIntegersExtraData", NiIntegersExtraData::CreateObject},
    {"NiLODNode", NiLODNode::CreateObject},
    {"NiLines", NiLines::CreateObject},
    {"NiLinesData", NiLinesData::CreateObject},
    {"NiMaterialProperty", NiMaterialProperty::CreateObject},
    {"NiNode", NiNode::CreateObject},
    {"NiPalette", NiPalette::CreateObject},
    {"NiParticleMeshes", NiParticleMeshes::CreateObject},
    {"NiParticleMeshesData", NiParticleMeshesData::CreateObject},
    {"NiParticles", NiParticles::CreateObject},
    {"NiParticlesData", NiParticlesData::CreateObject},
    {"NiPixelData", NiPixelData::CreateObject},
    {"NiPointLight", NiPointLight::CreateObject},
    {"NiRangeLODData", NiRangeLODData::CreateObject},
    {"NiRendererSpecificProperty", NiRendererSpecificProperty::CreateObject},
    {"NiRotatingParticles", NiParticles::CreateObject},
    {"NiRotatingParticlesData", NiParticlesData::CreateRotatingObject},
    {"NiScreenLODData", NiScreenLODData::CreateObject},
    {"NiScreenElements", NiScreenElements::CreateObject},
    {"NiScreenElementsData", NiScreenElementsData::CreateObject},
    {"NiScreenTexture", NiScreenTexture::CreateObject},
    {"NiShadeProperty", NiShadeProperty::CreateObject},
    {"NiSkinData", NiSkinData::CreateObject},
    {"NiSkinInstance", NiSkinInstance::CreateObject},
    {"NiSkinPartition", NiSkinPartition::CreateObject},
    {"NiSortAdjustNode", NiSortAdjustNode::CreateObject},
    {"NiSourceTexture", NiSourceTexture::CreateObject},
    {"NiSourceCubeMap", NiSourceCubeMap::CreateObject},
    {"NiSpecularProperty", NiSpecularProperty::CreateObject},
    {"NiSpotLight", NiSpotLight::CreateObject},
    {"NiStencilProperty", NiStencilProperty::CreateObject},
    {"NiStringExtraData", NiStringExtraData::CreateObject},
    {"NiStringsExtraData", NiStringsExtraData::CreateObject},
    {"NiSwitchNode", NiSwitchNode::CreateObject},
    {"NiSwitchStringExtraData", NiSwitchStringExtraData::CreateObject},
    {"NiTextureEffect", NiTextureEffect::CreateObject},
    {"NiTexturingProperty", NiTexturingProperty::CreateObject},
    {"NiTriShape", NiTriShape::CreateObject},
    {"NiTriShapeData", NiTriShapeData::CreateObject},
    {"NiTriShapeDynamicData", NiTriShapeDynamicData::CreateObject},
    {"NiTriStrips", NiTriStrips::CreateObject},
    {"NiTriStripsData", NiTriStripsData::CreateObject},
    {"NiVectorExtraData", NiVectorExtraData::CreateObject},
    {"NiVertexColorProperty", NiVertexColorProperty::CreateObject},
    {"NiVertWeightsExtraData", NiVertWeightsExtraData::CreateObject},
    {"NiWireframeProperty", NiWireframeProperty::CreateObject},
    {"NiZBufferProperty", NiZBufferProperty::CreateObject},
    {"NiScreenSpaceCamera", NiScreenSpaceCamera::CreateObject},
    {"NiScreenGeometry", NiScreenGeometry::CreateObject},
    {"NiScreenGeometryData", NiScreenGeometryData::CreateObject},
    {"NiScreenPolygon", NiScreenPolygon::CreateObject},
};

// The classes that keep a shared default instance, in start-up order: the render-state
// properties by type number.
struct DefaultInstance {
    // Called once in each start-up. It takes no argument and returns nothing, so the start-up loop
    // cannot learn of a failure from it.
    void (*m_pfnCreate)();
    // Must belong to the same class as the create function of its row. Both fields have the same
    // type, so the compiler accepts a mixed-up row, which would then release one class's default
    // and leave another's in place.
    void (*m_pfnRelease)();
};

// Both loops run through this table from first to last, so the defaults are released in the order
// they were made and not in reverse. Each class here also has a row in g_akCoreClasses; a new
// property class with a default needs an entry in both tables.
const DefaultInstance g_akDefaultInstances[] = {
    {NiAlphaProperty::CreateDefault, NiAlphaProperty::ReleaseDefault},
    {NiDitherProperty::CreateDefault, NiDitherProperty::ReleaseDefault},
    {NiFogProperty::CreateDefault, NiFogProperty::ReleaseDefault},
    {NiMaterialProperty::CreateDefault, NiMaterialProperty::ReleaseDefault},
    {NiRendererSpecificProperty::CreateDefault, NiRendererSpecificProperty::ReleaseDefault},
    {NiShadeProperty::CreateDefault, NiShadeProperty::ReleaseDefault},
    {NiSpecularProperty::CreateDefault, NiSpecularProperty::ReleaseDefault},
    {NiStencilProperty::CreateDefault, NiStencilProperty::ReleaseDefault},
    {NiTexturingProperty::CreateDefault, NiTexturingProperty::ReleaseDefault},
    {NiVertexColorProperty::CreateDefault, NiVertexColorProperty::ReleaseDefault},
    {NiWireframeProperty::CreateDefault, NiWireframeProperty::ReleaseDefault},
    {NiZBufferProperty::CreateDefault, NiZBufferProperty::ReleaseDefault},
};

// Initialized with a constant, so it is already false when registrars in any unit run during
// static initialization. It changes at the beginning of start-up and of shutdown, and so tells
// which of the two was entered last, not that its work is finished.
bool g_bCoreStarted = false;

} // namespace

// Start-ups are not counted: after two calls in a row, a single shutdown stops the library.
void NiCoreLibraryStartup() {
    if (g_bCoreStarted) {
        return;
    }
    // Set before the work begins, so that a nested call from one of the steps below returns at
    // once and does not make the defaults a second time.
    g_bCoreStarted = true;

    // Picks the point transform routines for the processor it runs on. The shutdown has no
    // matching step; a restart simply selects again.
    NiSelectPointTransforms(NiGetProcessorClass());
    // The defaults are made before any loader is registered, so they exist by the time an object
    // can be created by name.
    for (const DefaultInstance& kDefault : g_akDefaultInstances) {
        kDefault.m_pfnCreate();
    }
    // Paired with StaticShutdown in the shutdown.
    NiSourceTexture::StaticStartup();

    // The registry has to exist before the loop below adds to it.
    NiLoaderRegistry::Create();
    for (const CoreClass& kClass : g_akCoreClasses) {
        NiLoaderRegistry::RegisterLoader(kClass.m_pcName, kClass.m_pfnCreate);
    }
    // Destroyed in the shutdown only after the registry is gone, so the pool is there for as long
    // as loaders can be looked up.
    NiScreenGeometryData::ElementPool::Create();
}

// The steps are not a mirror image of the start-up: the loaders go first, then the defaults, and
// the registry itself only after the source texture data.
void NiCoreLibraryShutdown() {
    // Lets a caller stop the library without asking first, as CoreLibraryPause does in its
    // constructor.
    if (!g_bCoreStarted) {
        return;
    }
    // Cleared first, so a nested call returns at once, and a later start-up goes through all its
    // steps again.
    g_bCoreStarted = false;

    // Removes the names while the registry still exists; it is destroyed further down.
    for (const CoreClass& kClass : g_akCoreClasses) {
        NiLoaderRegistry::UnregisterLoader(kClass.m_pcName);
    }
    for (const DefaultInstance& kDefault : g_akDefaultInstances) {
        kDefault.m_pfnRelease();
    }
    // Has no counterpart in the start-up above.
    ReleaseGeneratedPixelData();
    NiSourceTexture::StaticShutdown();
    // Must stay below the unregistering loop, which still uses the registry.
    NiLoaderRegistry::Destroy();
    // The renderer interface's global pointer goes before the process-wide data.
    NiRenderer::ClearRenderer();
    // Ends what the last step of the start-up created; the next start-up creates the pool anew.
    NiScreenGeometryData::ElementPool::Destroy();

    // Lists and maps that outlive the engine keep the pool; it is freed once they are gone.
    NiItemPool::FreeAllBlocks();
}

// Reads the flag alone, so it already answers true while the start-up is still running and false
// while the shutdown is.
bool NiIsCoreLibraryStarted() {
    return g_bCoreStarted;
}

// Runs once for each unit that includes the header, during static initialization. Each run passes
// the same two functions, so it makes no difference which unit comes first or last.
NiCoreLibraryRegistrar::NiCoreLibraryRegistrar() {
    // Stores the functions without calling them; the core library stays stopped until the start-up
    // function is called.
    NiLibraryRegistry::SetCoreLibrary(NiCoreLibraryStartup, NiCoreLibraryShutdown);
}
