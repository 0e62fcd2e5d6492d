/*
 * Checks the start-up and shutdown of the particle library, the scaled random values, and the
 * frame that places one scene object relative to another. The registry test looks classes up by
 * name before and after a shutdown and then starts the library again. The random tests seed the
 * shared sequence, take a value and confirm how far the sequence advanced. The frame test updates
 * two nodes and compares the results with values that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiNode.h"
#include "engine/particles/NiPSysObjectFrame.h"
#include "engine/particles/NiParticleLibrary.h"
#include "engine/particles/NiParticleRandom.h"
#include "engine/particles/tests/PSysTestSupport.h"

namespace {

using ParticleLibraryTest = ParticleTest;

// The classes the library has, each registered under its own name.
const char* const BUILT_CLASSES[] = {"NiParticleSystem",
                                     "NiPSysData",
                                     "NiPSysAgeDeathModifier",
                                     "NiPSysBoundUpdateModifier",
                                     "NiPSysPositionModifier",
                                     "NiPSysSpawnModifier",
                                     "NiPSysColliderManager",
                                     "NiPSysPlanarCollider",
                                     "NiPSysSphericalCollider",
                                     "NiPSysBoxEmitter",
                                     "NiPSysCylinderEmitter",
                                     "NiPSysSphereEmitter",
                                     "NiPSysGravityModifier",
                                     "NiPSysDragModifier",
                                     "NiPSysBombModifier",
                                     "NiPSysGravityFieldModifier",
                                     "NiPSysDragFieldModifier",
                                     "NiPSysTurbulenceFieldModifier",
                                     "NiPSysVortexFieldModifier",
                                     "NiPSysRadialFieldModifier",
                                     "NiPSysAirFieldModifier",
                                     "NiPSysRotationModifier",
                                     "NiPSysColorModifier",
                                     "NiPSysGrowFadeModifier",
                                     "NiPSysEmitterCtlr",
                                     "NiPSysEmitterCtlrData",
                                     "NiPSysUpdateCtlr",
                                     "NiPSysResetOnLoopCtlr",
                                     "NiPSysModifierActiveCtlr",
                                     "NiPSysEmitterSpeedCtlr",
                                     "NiPSysEmitterDeclinationCtlr",
                                     "NiPSysEmitterDeclinationVarCtlr",
                                     "NiPSysEmitterPlanarAngleCtlr",
                                     "NiPSysEmitterPlanarAngleVarCtlr",
                                     "NiPSysEmitterLifeSpanCtlr",
                                     "NiPSysEmitterInitialRadiusCtlr",
                                     "NiPSysInitialRotSpeedCtlr",
                                     "NiPSysInitialRotSpeedVarCtlr",
                                     "NiPSysInitialRotAngleCtlr",
                                     "NiPSysInitialRotAngleVarCtlr",
                                     "NiPSysGravityStrengthCtlr",
                                     "NiPSysFieldMagnitudeCtlr",
                                     "NiPSysFieldAttenuationCtlr",
                                     "NiPSysFieldMaxDistanceCtlr",
                                     "NiPSysAirFieldAirFrictionCtlr",
                                     "NiPSysAirFieldInheritVelocityCtlr",
                                     "NiPSysAirFieldSpreadCtlr",
                                     "NiMeshParticleSystem",
                                     "NiMeshPSysData",
                                     "NiPSysMeshEmitter",
                                     "NiPSysMeshUpdateModifier"};

TEST_F(ParticleLibraryTest, StartUpRegistersTheBuiltClassesOnceAndShutdownRemovesThem) {
    EXPECT_TRUE(NiParticleLibrary::IsInitialized());
    // Creating an object by name and then reading its own type name catches a loader registered
    // under the wrong name. Just the names in BUILT_CLASSES are tried, so a new class has to be
    // added there to be covered.
    for (const char* pcName : BUILT_CLASSES) {
        NiRefPtr<NiObject> spObject = NiLoaderRegistry::CreateObjectByName(pcName);
        ASSERT_NE(spObject, nullptr) << pcName;
        EXPECT_EQ(std::string(spObject->GetTypeRecord()->GetName()), pcName);
    }
    // Names of classes the library does not have yet stay unknown, and the abstract bases
    // are never registered.
    for (const char* pcName : {"NiPSysModifier", "NiPSysEmitter", "NiPSysVolumeEmitter",
                               "NiPSysCollider", "NiPSysFieldModifier", "NiPSysModifierCtlr",
                               "NiPSysModifierFloatCtlr", "NiPSysModifierBoolCtlr"}) {
        // The registry is asked for a loader and not for an object, so the check is on the
        // registration itself.
        EXPECT_EQ(NiLoaderRegistry::GetLoader(pcName), nullptr) << pcName;
    }

    NiParticleLibrary::Shutdown();
    EXPECT_FALSE(NiParticleLibrary::IsInitialized());
    // Shutdown has to withdraw each loader that start-up added; one left behind is reported by its
    // name.
    for (const char* pcName : BUILT_CLASSES) {
        EXPECT_EQ(NiLoaderRegistry::GetLoader(pcName), nullptr) << pcName;
    }
    // A repeated shutdown has to be tolerated and leave the library down.
    NiParticleLibrary::Shutdown();
    EXPECT_FALSE(NiParticleLibrary::IsInitialized());

    // Starting again after a shutdown has to bring the loaders back, and the second call has to be
    // tolerated as well. The test ends with the classes registered.
    NiParticleLibrary::Init();
    NiParticleLibrary::Init();
    EXPECT_NE(NiLoaderRegistry::GetLoader("NiPSysData"), nullptr);
}

TEST(NiParticleLibrary, TheRegistrarAddsThePairToTheLibraryTable) {
    bool bFound = false;
    for (std::uint32_t ui = 0; ui < NiLibraryRegistry::GetLibraryCount(); ui++) {
        // Both functions must stand at the same index; start-up in one entry and shutdown in
        // another is no match. The earlier result is kept in the expression, so later entries
        // can't undo it.
        bFound = bFound || (NiLibraryRegistry::GetStartupAt(ui) == NiParticleLibrary::Init &&
                            NiLibraryRegistry::GetShutdownAt(ui) == NiParticleLibrary::Shutdown);
    }
    EXPECT_TRUE(bFound);
}

// ---- random values ----

TEST(NiParticleRandom, TheFactorsAreTheFloatsNearestOneAndTwoOver32767) {
    EXPECT_EQ(NI_UNIT_RANDOM_FACTOR, 3.051851e-05f);
    EXPECT_EQ(NI_SIGNED_RANDOM_FACTOR, 6.103702e-05f);
    // The top draw scales to exactly 1, so the unit range includes both ends. The spawn modifier
    // depends on this: at percentage 1 a draw of 32767 must not come out above the limit.
    EXPECT_EQ(32767.0f * NI_UNIT_RANDOM_FACTOR, 1.0f);
}

TEST(NiParticleRandom, EachDrawTakesOneValueOfTheSharedSequence) {
    struct Case {
        int m_iDraw;
        float m_fUnit;
        float m_fSigned;
    };
    // The signed value is 2 x draw / 32767 - 1. It never reaches 0: draw 16383 gives about
    // -0.00003 and 16384 about 0.00003.
    const Case akCases[] = {
        {0, 0.0f, -1.0f},
        {32767, 1.0f, 1.0f},
        {16384, 16384.0f * NI_UNIT_RANDOM_FACTOR, 16384.0f * NI_SIGNED_RANDOM_FACTOR - 1.0f},
    };
    for (const Case& kCase : akCases) {
        const unsigned int uiSeed = SeedForDraw(kCase.m_iDraw, 0);
        msvcrt::srand(uiSeed);
        EXPECT_EQ(NiRandom(), kCase.m_iDraw);
        // Seeding again puts the chosen value first for the next function, which would otherwise
        // get the second value of the sequence.
        msvcrt::srand(uiSeed);
        EXPECT_EQ(NiUnitRandom(), kCase.m_fUnit) << kCase.m_iDraw;
        // Stored before the comparison because the order in which a call's arguments are evaluated
        // is not fixed, and this draw has to follow NiUnitRandom directly. A match with position 1
        // shows that exactly one value was taken.
        const int iAfterUnit = msvcrt::rand();
        EXPECT_EQ(iAfterUnit, DrawAfterSeed(uiSeed, 1));
        msvcrt::srand(uiSeed);
        EXPECT_EQ(NiSignedRandom(), kCase.m_fSigned) << kCase.m_iDraw;
        const int iAfterSigned = msvcrt::rand();
        EXPECT_EQ(iAfterSigned, DrawAfterSeed(uiSeed, 1));
    }
}

// ---- the object frame ----

TEST(NiPSysObjectFrame, AnObjectIsSeenFromItsSystemsWorldTransform) {
    NiRefPtr<NiNode> spSystem = new NiNode;
    NiRefPtr<NiNode> spObject = new NiNode;
    // A quarter turn about z, which takes +x to -y.
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(NI_HALF_PI);
    spObject->SetRotate(kTurn);
    spObject->SetTranslate(1, 2, 3);
    spObject->SetScale(2.0f);
    // The frame works on world transforms, so the turn, offset and scale set above count only
    // after the update.
    spObject->Update(0.0f);
    spSystem->Update(0.0f);

    const NiPSysObjectFrame kFrame(*spSystem, *spObject);
    // The system is still at the origin, so the object's own transform is what remains: (1, 0, 0)
    // is scaled to (2, 0, 0), turned to (0, -2, 0) and moved by (1, 2, 3) to (1, 0, 3).
    const NiPoint3 kPoint = kFrame.TransformPoint({1, 0, 0});
    EXPECT_NEAR(kPoint.x, 1.0f, 1e-6f);
    EXPECT_NEAR(kPoint.y, 0.0f, 1e-6f);
    EXPECT_NEAR(kPoint.z, 3.0f, 1e-6f);
    // A vector is turned but neither scaled nor moved, so its length stays 1 although the object
    // has a scale of 2.
    const NiPoint3 kVector = kFrame.RotateVector({1, 0, 0});
    EXPECT_NEAR(kVector.x, 0.0f, 1e-6f);
    EXPECT_NEAR(kVector.y, -1.0f, 1e-6f);
    // The length of the axis is dropped as well: (3, 0, 0) comes out as (0, -1, 0).
    const NiPoint3 kAxis = kFrame.UnitAxis({3, 0, 0});
    EXPECT_NEAR(kAxis.Length(), 1.0f, 1e-6f);
    EXPECT_NEAR(kAxis.y, -1.0f, 1e-6f);
    // An axis too short to normalise gives zero instead of a division by a length close to 0.
    EXPECT_EQ(kFrame.UnitAxis({1e-7f, 0, 0}), NiPoint3::ZERO);
    EXPECT_EQ(kFrame.GetCenter(), NiPoint3(1, 2, 3));

    // A moved and scaled system sees the object relative to itself.
    spSystem->SetTranslate(5, 0, 0);
    spSystem->SetScale(4.0f);
    // The object has not changed since its own update, so updating the system is enough.
    spSystem->Update(0.0f);
    NiPSysObjectFrame kMoved;
    // A default frame is the identity until Compute fills it from the two objects.
    EXPECT_EQ(kMoved.GetTransform(), NiTransform());
    kMoved.Compute(*spSystem, *spObject);
    // The offset is taken off first and the scale divided out after: (1 - 5) / 4 = -1, 2 / 4 = 0.5
    // and 3 / 4 = 0.75. Division by 4 is exact in floats, so no tolerance is needed.
    EXPECT_EQ(kMoved.GetCenter(), NiPoint3(-1.0f, 0.5f, 0.75f));
    // The object's scale over the system's: 2 / 4 = 0.5.
    EXPECT_EQ(kMoved.GetScale(), 0.5f);
    // The system itself is not turned, so the object's rotation comes through unchanged.
    EXPECT_EQ(kMoved.GetRotate(), kTurn);
}

} // namespace
