#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObject.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiSimpleArray.h"
#include "engine/core/scene/NiPortalLibrary.h"
#include "engine/particles/NiPSysModifier.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/startup/NiCoreLibrary.h"
#include "engine/startup/tests/CoreLibraryTest.h"

// Every class a scene file can name, made empty by its creation function, must come back from
// a save and a load as the same, equal class, take exactly the links it queued, and save to the
// same bytes again: a class whose SaveBinary and LoadBinary disagree fails here by name.

namespace {

// Names only old files use, for classes that are never written: an old wall saves only its
// node fields, under a class name no loader knows.
const char* const LOAD_ONLY[] = {"NiWall"};

// Contains
//   Whether the list of texts holds kName.
template <std::size_t N>
bool Contains(const char* const (&apcList)[N], const std::string& kName) {
    return std::find(std::begin(apcList), std::end(apcList), kName) != std::end(apcList);
}

// Starts a library whose classes a scene file can name (the portal, collision, animation and
// particle libraries) when nobody has, and shuts it down again.
template <void (*pfnInit)(), void (*pfnShutdown)(), bool (*pfnIsInitialized)()>
class LibraryScope {
public:
    LibraryScope() : m_bOwn(!pfnIsInitialized()) {
        if (m_bOwn) {
            pfnInit();
        }
    }
    ~LibraryScope() {
        if (m_bOwn) {
            pfnShutdown();
        }
    }
    LibraryScope(const LibraryScope&) = delete;
    LibraryScope& operator=(const LibraryScope&) = delete;

private:
    bool m_bOwn;
};

// The libraries above the core whose classes the round trip covers.
struct OtherLibraries {
    LibraryScope<NiPortalLibrary::Init, NiPortalLibrary::Shutdown, NiPortalLibrary::IsInitialized>
        m_kPortals;
    LibraryScope<NiCollisionLibrary::Init, NiCollisionLibrary::Shutdown,
                 NiCollisionLibrary::IsInitialized>
        m_kCollision;
    LibraryScope<NiAnimationLibrary::Init, NiAnimationLibrary::Shutdown,
                 NiAnimationLibrary::IsInitialized>
        m_kAnimation;
    LibraryScope<NiParticleLibrary::Init, NiParticleLibrary::Shutdown,
                 NiParticleLibrary::IsInitialized>
        m_kParticles;
};

// RegisteredClassNames
//   The names the loader registry holds after the core, portal, collision, animation and
//   particle libraries' start-ups, sorted, without the load-only ones. Runs while the tests are
//   being listed, so it starts the libraries for itself when nobody has.
std::vector<std::string> RegisteredClassNames() {
    const bool bOwnCore = !NiIsCoreLibraryStarted();
    if (bOwnCore) {
        NiCoreLibraryStartup();
    }
    std::vector<std::string> kResult;
    {
        OtherLibraries kLibraries;
        NiSimpleArray<const char*> kNames;
        NiLoaderRegistry::GetClassNames(kNames);
        for (std::uint32_t ui = 0; ui < kNames.GetSize(); ui++) {
            if (!Contains(LOAD_ONLY, kNames.GetAt(ui))) {
                kResult.emplace_back(kNames.GetAt(ui));
            }
        }
    }
    if (bOwnCore) {
        NiCoreLibraryShutdown();
    }
    std::sort(kResult.begin(), kResult.end());
    return kResult;
}

// FirstDifference
//   The offset of the first byte where the two files differ; the shorter size when one is a
//   prefix of the other.
std::size_t FirstDifference(const std::vector<std::uint8_t>& kA,
                            const std::vector<std::uint8_t>& kB) {
    return static_cast<std::size_t>(
        std::mismatch(kA.begin(), kA.end(), kB.begin(), kB.end()).first - kA.begin());
}

// Classes whose empty object is not what a load makes of its file, so that only the second
// save repeats itself. A screen polygon made by its create function has no property state;
// linking gives it the default one, whose twelve properties it saves from then on.
const char* const SETTLES_ON_SECOND_SAVE[] = {"NiScreenPolygon"};

// LoadChecked
//   The only top-level object of a file, loaded with every link taken as queued; null (with
//   the failure reported) when the load fails.
NiRefPtr<NiObject> LoadChecked(const std::vector<std::uint8_t>& kBytes) {
    NiObjectStream kStream;
    const bool bLoaded = LoadFromBytes(kStream, kBytes);
    EXPECT_NE(kStream.GetErrorCode(), NiObjectStream::ERROR_LINK_MISMATCH)
        << kStream.GetErrorText();
    EXPECT_TRUE(bLoaded) << kStream.GetErrorText();
    EXPECT_EQ(kStream.GetErrorCode(), NiObjectStream::ERROR_NONE) << kStream.GetErrorText();
    EXPECT_EQ(kStream.GetObjectCount(), 1u);
    if (!bLoaded || kStream.GetObjectCount() != 1) {
        return nullptr;
    }
    return kStream.GetObjectAt(0);
}

// ExpectSameBytes
//   Reports where a file saved again first differs from the one it was loaded from.
void ExpectSameBytes(const std::vector<std::uint8_t>& kFirst,
                     const std::vector<std::uint8_t>& kAgain) {
    EXPECT_TRUE(kAgain == kFirst) << "sizes " << kFirst.size() << " and " << kAgain.size()
                                  << ", first difference at byte "
                                  << FirstDifference(kFirst, kAgain);
}

class NiStreamableRoundTrip : public CoreLibraryTest,
                              public testing::WithParamInterface<std::string> {
protected:
    void StartTestLibraries() override { m_spLibraries = std::make_unique<OtherLibraries>(); }
    void StopTestLibraries() override { m_spLibraries.reset(); }

    std::unique_ptr<OtherLibraries> m_spLibraries;
};

TEST_P(NiStreamableRoundTrip, SavesLoadsAndSavesTheSameBytesAgain) {
    const std::string& kName = GetParam();
    NiLoaderRegistry::CreateFunction pfnCreate = NiLoaderRegistry::GetLoader(kName.c_str());
    ASSERT_NE(pfnCreate, nullptr);
    NiRefPtr<NiObject> spObject = pfnCreate();
    ASSERT_NE(spObject, nullptr);
    // An unnamed particle modifier equals no other, not even its own copy.
    if (NiPSysModifier* pkModifier = NiDynamicCast<NiPSysModifier>(spObject)) {
        pkModifier->SetName("round trip");
    }

    const std::vector<std::uint8_t> kBytes = SaveToBytes(spObject);
    ASSERT_FALSE(kBytes.empty());
    NiRefPtr<NiObject> spLoaded = LoadChecked(kBytes);
    ASSERT_NE(spLoaded, nullptr);
    EXPECT_EQ(spLoaded->GetTypeRecord(), spObject->GetTypeRecord())
        << spLoaded->GetTypeRecord()->GetName() << " loaded for "
        << spObject->GetTypeRecord()->GetName();
    const std::vector<std::uint8_t> kAgain = SaveToBytes(spLoaded);

    if (!Contains(SETTLES_ON_SECOND_SAVE, kName)) {
        EXPECT_TRUE(spObject->IsEqual(spLoaded));
        ExpectSameBytes(kBytes, kAgain);
        return;
    }
    NiRefPtr<NiObject> spReloaded = LoadChecked(kAgain);
    ASSERT_NE(spReloaded, nullptr);
    EXPECT_EQ(spReloaded->GetTypeRecord(), spObject->GetTypeRecord());
    EXPECT_TRUE(spLoaded->IsEqual(spReloaded));
    ExpectSameBytes(kAgain, SaveToBytes(spReloaded));
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredClass, NiStreamableRoundTrip,
                         testing::ValuesIn(RegisteredClassNames()),
                         [](const testing::TestParamInfo<std::string>& kInfo) {
                             return kInfo.param;
                         });

using NiStreamableRegistry = CoreLibraryTest;

TEST_F(NiStreamableRegistry, TheRoundTripCoversEveryCorePortalCollisionAnimationParticleClass) {
    // The 73 core names, the portal library's four less the old wall, the collision data, and
    // the animation library's text keys, string palette, seven key data classes, the two old
    // names of the transform and bool data, the B-spline control points and basis, the six
    // key-based interpolators, the transform interpolator, the six blend interpolators and the
    // accumulating transform blend, the eight B-spline interpolators, the morph data, the path
    // interpolator, the transform controller, the multi-target transform and bone
    // level-of-detail controllers, the look-at interpolator and controller, the legacy path,
    // roll and UV controllers, the geometry morph controller, the visibility and two light
    // controllers, the four extra-data controllers, the material colour, alpha, texture
    // transform and flip controllers, the controller manager and the controller sequence, the
    // old name of the transform controller, the legacy sequence, its stream helper and the
    // keyframe manager; and the particle system, its data, the age/death, bound update,
    // position and spawn modifiers, the collider manager with the planar and spherical
    // colliders, the box, cylinder and sphere emitters, the gravity, drag and bomb modifiers,
    // the six field modifiers and the rotation, colour and grow/fade modifiers; the emitter
    // controller with its old key data, the update and reset-on-loop controllers, the
    // modifier-active controller and the 18 float parameter controllers; the mesh particle
    // system with its data and update modifier, and the mesh emitter.
    const std::vector<std::string> kNames = RegisteredClassNames();
    EXPECT_EQ(kNames.size(), 191u);
    for (const char* pcName :
         {"NiNode", "NiCollisionSwitch", "NiScreenPolygon", "NiRoom", "NiCollisionData",
          "NiTextKeyExtraData", "NiStringPalette", "NiFloatData", "NiPosData", "NiRotData",
          "NiColorData", "NiBoolData", "NiTransformData", "NiUVData", "NiKeyframeData", "NiVisData",
          "NiBSplineData", "NiBSplineBasisData", "NiTransformInterpolator",
          // key-based interpolators
          "NiFloatInterpolator", "NiPoint3Interpolator", "NiQuaternionInterpolator",
          "NiColorInterpolator", "NiBoolInterpolator", "NiBoolTimelineInterpolator",
          // The blend interpolators.
          "NiBlendTransformInterpolator", "NiBlendQuaternionInterpolator",
          "NiBlendPoint3Interpolator", "NiBlendFloatInterpolator", "NiBlendColorInterpolator",
          "NiBlendBoolInterpolator", "NiBlendAccumTransformInterpolator",
          // B-spline interpolators
          "NiBSplineTransformInterpolator", "NiBSplineCompTransformInterpolator",
          "NiBSplinePoint3Interpolator", "NiBSplineCompPoint3Interpolator",
          "NiBSplineFloatInterpolator", "NiBSplineCompFloatInterpolator",
          "NiBSplineColorInterpolator", "NiBSplineCompColorInterpolator",
          // morph data
          "NiMorphData",
          // path interpolator
          "NiPathInterpolator",
          // interpolator controllers
          "NiTransformController", "NiMultiTargetTransformController", "NiBoneLODController",
          // look-at interpolator and controller
          "NiLookAtInterpolator", "NiLookAtController",
          // legacy controllers
          "NiPathController", "NiRollController", "NiUVController",
          // geometry morph controller
          "NiGeomMorpherController",
          // visibility and light controllers
          "NiVisController", "NiLightDimmerController", "NiLightColorController",
          // extra-data controllers
          "NiFloatExtraDataController", "NiFloatsExtraDataController",
          "NiFloatsExtraDataPoint3Controller", "NiColorExtraDataController",
          // material and texture property controllers
          "NiMaterialColorController", "NiAlphaController", "NiTextureTransformController",
          "NiFlipController",
          // controller manager and sequence
          "NiControllerManager", "NiControllerSequence",
          // legacy sequences
          "NiKeyframeController", "NiSequence", "NiSequenceStreamHelper", "NiKeyframeManager",
          // particle systems
          "NiParticleSystem", "NiPSysData", "NiPSysAgeDeathModifier", "NiPSysBoundUpdateModifier",
          "NiPSysPositionModifier", "NiPSysSpawnModifier", "NiPSysColliderManager",
          "NiPSysPlanarCollider", "NiPSysSphericalCollider", "NiPSysBoxEmitter",
          "NiPSysCylinderEmitter", "NiPSysSphereEmitter", "NiPSysGravityModifier",
          "NiPSysDragModifier", "NiPSysBombModifier", "NiPSysGravityFieldModifier",
          "NiPSysDragFieldModifier", "NiPSysTurbulenceFieldModifier", "NiPSysVortexFieldModifier",
          "NiPSysRadialFieldModifier", "NiPSysAirFieldModifier", "NiPSysRotationModifier",
          "NiPSysColorModifier", "NiPSysGrowFadeModifier",
          // particle controllers
          "NiPSysEmitterCtlr", "NiPSysEmitterCtlrData", "NiPSysUpdateCtlr", "NiPSysResetOnLoopCtlr",
          "NiPSysModifierActiveCtlr", "NiPSysEmitterSpeedCtlr", "NiPSysEmitterDeclinationCtlr",
          "NiPSysEmitterDeclinationVarCtlr", "NiPSysEmitterPlanarAngleCtlr",
          "NiPSysEmitterPlanarAngleVarCtlr", "NiPSysEmitterLifeSpanCtlr",
          "NiPSysEmitterInitialRadiusCtlr", "NiPSysInitialRotSpeedCtlr",
          "NiPSysInitialRotSpeedVarCtlr", "NiPSysInitialRotAngleCtlr",
          "NiPSysInitialRotAngleVarCtlr", "NiPSysGravityStrengthCtlr", "NiPSysFieldMagnitudeCtlr",
          "NiPSysFieldAttenuationCtlr", "NiPSysFieldMaxDistanceCtlr",
          "NiPSysAirFieldAirFrictionCtlr", "NiPSysAirFieldInheritVelocityCtlr",
          "NiPSysAirFieldSpreadCtlr",
          // mesh particles
          "NiMeshParticleSystem", "NiMeshPSysData", "NiPSysMeshEmitter",
          "NiPSysMeshUpdateModifier"}) {
        EXPECT_TRUE(std::binary_search(kNames.begin(), kNames.end(), pcName)) << pcName;
    }
    EXPECT_FALSE(std::binary_search(kNames.begin(), kNames.end(), "NiWall"));
}

} // namespace
