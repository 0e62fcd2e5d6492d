/*
 * Checks what the box, cylinder and sphere particle emitters write into a particle system, and how
 * many random numbers they spend doing it. A test builds an EmitterScene, seeds msvcrt::srand,
 * calls EmitParticles through Emit and reads the new slots back; the seed has to come right before
 * the emission, since the generator is shared state. A made particle draws life span, speed,
 * declination, planar angle, three shape values and then the radius, so a draw can be addressed by
 * its index 0 to 7. Where the count matters, the next msvcrt::rand() shows how far the sequence
 * has moved. The later tests compare emitters for equality, check their debug strings, and match
 * their saved bytes against records built by hand, including older file versions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/math/NiMath.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/particles/NiPSysBoxEmitter.h"
#include "engine/particles/NiPSysCylinderEmitter.h"
#include "engine/particles/NiPSysSphereEmitter.h"
#include "engine/particles/NiParticleRandom.h"
#include "engine/particles/tests/PSysSceneObjectSupport.h"
#include "engine/particles/tests/PSysTestSupport.h"

namespace {

using EmitterTest = ParticleTest;

// A system of usCapacity slots (usLive live) with pkEmitter as its only modifier, or with a
// recording modifier after it.
struct EmitterScene {
    // Callers may pass a temporary such as Box(1, 1, 1): m_spEmitter takes its own reference
    // before the temporary goes at the end of the declaration. usLive slots are filled from the
    // start, so new particles land at slot usLive and after.
    EmitterScene(NiPSysVolumeEmitter* pkEmitter, std::uint16_t usCapacity = 8,
                 std::uint16_t usLive = 0, const DataArrays& kArrays = {},
                 std::vector<ModifierCall>* pkLog = nullptr)
        : m_spSystem(MakeSystem(usCapacity, usLive, kArrays)), m_spEmitter(pkEmitter) {
        m_spEmitter->SetName("emitter");
        m_spSystem->AddModifier(m_spEmitter);
        if (pkLog) {
            // The log stays owned by the test and is written during Emit, so it must outlive the
            // scene.
            m_spSystem->AddModifier(new RecordingModifier("log", 1, pkLog));
        }
        // Brings the system's world transform up to date before anything is emitted. A test that
        // moves the system afterwards has to call this again.
        m_spSystem->UpdateWorldData();
    }

    NiPSysData* Data() const { return m_spSystem->GetPSysData(); }

    // Emit
    //   EmitParticles at fTime with one particle per age.
    void Emit(float fTime, const std::vector<float>& kAges) {
        // The count is cut to 16 bits, so a list of ages must stay below 65536 entries.
        m_spEmitter->EmitParticles(fTime, static_cast<std::uint16_t>(kAges.size()), kAges.data());
    }

    // The k-th particle made since the last resolve.
    std::uint16_t Slot(std::uint16_t usK = 0) const {
        // New particles follow the live ones: with one live particle the base is 1, and usK 0, 1,
        // 2 give slots 1, 2, 3.
        return static_cast<std::uint16_t>(Data()->GetAddedParticlesBase() + usK);
    }
    const NiParticleInfo& Info(std::uint16_t usK = 0) const {
        // Neither this nor Position checks usK. The slot holds a new particle only while usK is
        // below GetNumAddedParticles(), which is why tests assert that count before reading.
        return Data()->GetParticleInfo()[Slot(usK)];
    }
    const NiPoint3& Position(std::uint16_t usK = 0) const {
        return Data()->GetVertices()[Slot(usK)];
    }

    NiRefPtr<NiParticleSystem> m_spSystem;
    NiRefPtr<NiPSysVolumeEmitter> m_spEmitter;
};

// SetParameters
//   Speed 4 +- 1, declination 1 +- 0.5, planar angle 1 +- 0.5, radius 2 +- 0.5, life span 3
//   +- 0.5.
void SetParameters(NiPSysEmitter& kEmitter) {
    kEmitter.SetSpeed(4.0f);
    // Speed and life span variations are full widths, so 2 here means 1 either way; the other
    // variations are half widths, so 0.5 means 0.5 either way. With life span at 3 +- 0.5, a
    // particle of age 0 is never too old to be made.
    kEmitter.SetSpeedVar(2.0f);
    kEmitter.SetDeclination(1.0f);
    kEmitter.SetDeclinationVar(0.5f);
    kEmitter.SetPlanarAngle(1.0f);
    kEmitter.SetPlanarAngleVar(0.5f);
    kEmitter.SetInitialRadius(2.0f);
    kEmitter.SetRadiusVar(0.5f);
    kEmitter.SetLifeSpan(3.0f);
    kEmitter.SetLifeSpanVar(1.0f);
}

// Width runs along x, height along y and depth along z, centred on the origin: Box(2, 4, 6) spans
// x -1 to 1, y -2 to 2 and z -3 to 3. A zero extent pins that coordinate to 0 but still spends its
// draw.
NiRefPtr<NiPSysVolumeEmitter> Box(float fWidth, float fHeight, float fDepth) {
    NiRefPtr<NiPSysBoxEmitter> spBox = new NiPSysBoxEmitter;
    spBox->SetEmitterWidth(fWidth);
    spBox->SetEmitterHeight(fHeight);
    spBox->SetEmitterDepth(fDepth);
    return spBox;
}

// The axis is z and the height is centred on the origin, so Cylinder(3, 4) runs from z -2 to z 2.
NiRefPtr<NiPSysVolumeEmitter> Cylinder(float fRadius, float fHeight) {
    NiRefPtr<NiPSysCylinderEmitter> spCylinder = new NiPSysCylinderEmitter;
    spCylinder->SetEmitterRadius(fRadius);
    spCylinder->SetEmitterHeight(fHeight);
    return spCylinder;
}

NiRefPtr<NiPSysVolumeEmitter> Sphere(float fRadius) {
    NiRefPtr<NiPSysSphereEmitter> spSphere = new NiPSysSphereEmitter;
    spSphere->SetEmitterRadius(fRadius);
    return spSphere;
}

// What a draw case measures of the particle made.
enum class Measure {
    LIFE_SPAN,
    SPEED,
    DECLINATION,  // of the velocity, from +z
    PLANAR_ANGLE, // of the velocity, about z from +x
    X,
    Y,
    Z,
    AXIS_DISTANCE, // of the position from the z axis
    AZIMUTH,       // of the position, about z from +x
    DISTANCE,      // of the position from the origin
    POLAR_ANGLE,   // of the position, from +z
    RADIUS,
};

// Reads the first new particle only. The angles undo the spherical form of the vector, and two of
// them divide by its length, so the velocity or position must not be zero for DECLINATION or
// POLAR_ANGLE. The atan2 angles come back between -pi and pi, so a three-quarter turn would read
// as a negative quarter.
float Measured(const EmitterScene& kScene, Measure eMeasure) {
    const NiPoint3& kV = kScene.Info().m_kVelocity;
    const NiPoint3& kP = kScene.Position();
    switch (eMeasure) {
    case Measure::LIFE_SPAN:
        return kScene.Info().m_fLifeSpan;
    case Measure::SPEED:
        return kV.Length();
    case Measure::DECLINATION:
        return std::acos(kV.z / kV.Length());
    case Measure::PLANAR_ANGLE:
        return std::atan2(kV.y, kV.x);
    case Measure::X:
        return kP.x;
    case Measure::Y:
        return kP.y;
    case Measure::Z:
        return kP.z;
    case Measure::AXIS_DISTANCE:
        return std::sqrt(kP.x * kP.x + kP.y * kP.y);
    case Measure::AZIMUTH:
        return std::atan2(kP.y, kP.x);
    case Measure::DISTANCE:
        return kP.Length();
    case Measure::POLAR_ANGLE:
        return std::acos(kP.z / kP.Length());
    case Measure::RADIUS:
        return kScene.Data()->GetRadii()[kScene.Slot()];
    }
    // Not reached for a listed measure, as each case returns; it only gives the function a value
    // on the remaining path.
    return 0.0f;
}

struct DrawCase {
    const char* m_pcLabel;
    // Counted from 0: 0 life span, 1 speed, 2 declination, 3 planar angle, 4 to 6 the shape's own,
    // 7 radius.
    int m_iIndex; // of the draw in the particle's sequence
    // From 0, the low end of the drawn range, to 32767, the high end.
    int m_iDraw;
    Measure m_eMeasure;
    float m_fExpected;
    // 0 asks for an exact match, which works at the ends of a range where no trigonometry or
    // square root adds rounding.
    float m_fTolerance;
};

// ExpectDraws
//   For each case, one particle emitted by a fresh emitter of pfnMake after a seed that makes
//   the case's draw the given value.
void ExpectDraws(const char* pcShape, const std::function<NiRefPtr<NiPSysVolumeEmitter>()>& kMake,
                 const std::vector<DrawCase>& kCases) {
    for (const DrawCase& kCase : kCases) {
        // A new emitter and scene for each case keep slot 0 as the one measured and let no
        // particle from an earlier case through.
        NiRefPtr<NiPSysVolumeEmitter> spEmitter = kMake();
        SetParameters(*spEmitter);
        EmitterScene kScene(spEmitter);
        // Seeded after the scene is built, so that nothing done while building it can shift the
        // sequence. Only the draw at m_iIndex is chosen; the others are whatever that seed gives,
        // so a measure must not depend on them.
        msvcrt::srand(SeedForDraw(kCase.m_iDraw, kCase.m_iIndex));
        kScene.Emit(5.0f, {0.0f});
        // A fatal assertion here leaves only this helper, not the test that called it: the
        // remaining cases of this table are dropped, while a later ExpectDraws call still runs.
        ASSERT_EQ(kScene.Data()->GetNumAddedParticles(), 1) << pcShape << ": " << kCase.m_pcLabel;
        EXPECT_NEAR(Measured(kScene, kCase.m_eMeasure), kCase.m_fExpected, kCase.m_fTolerance)
            << pcShape << ": " << kCase.m_pcLabel;
    }
}

// ---- the draws ----

TEST_F(EmitterTest, LifeAndSpeedVaryByHalfTheirVariationAnglesAndRadiusByTheWhole) {
    // The draws common to every shape: life span, speed, declination, planar angle, then the
    // shape's three, then the radius.
    const std::vector<DrawCase> kCases = {
        {"life span, lowest", 0, 0, Measure::LIFE_SPAN, 2.5f, 0.0f},
        {"life span, highest", 0, 32767, Measure::LIFE_SPAN, 3.5f, 0.0f},
        {"speed, lowest", 1, 0, Measure::SPEED, 3.0f, 1e-5f},
        {"speed, highest", 1, 32767, Measure::SPEED, 5.0f, 1e-5f},
        {"declination, lowest", 2, 0, Measure::DECLINATION, 0.5f, 1e-5f},
        {"declination, highest", 2, 32767, Measure::DECLINATION, 1.5f, 1e-5f},
        {"planar angle, lowest", 3, 0, Measure::PLANAR_ANGLE, 0.5f, 1e-5f},
        {"planar angle, highest", 3, 32767, Measure::PLANAR_ANGLE, 1.5f, 1e-5f},
        {"radius, lowest", 7, 0, Measure::RADIUS, 1.5f, 0.0f},
        {"radius, highest", 7, 32767, Measure::RADIUS, 2.5f, 1e-6f},
    };
    // One table serves all three shapes because each spends exactly three draws of its own, which
    // keeps the radius at index 7. Draw 0 gives speed 4 - 2 / 2 = 3 and life span 3 - 1 / 2 = 2.5,
    // but declination 1 - 0.5 = 0.5 and radius 2 - 0.5 = 1.5.
    ExpectDraws(
        "box", [] { return Box(2, 4, 6); }, kCases);
    ExpectDraws(
        "cylinder", [] { return Cylinder(3, 4); }, kCases);
    ExpectDraws(
        "sphere", [] { return Sphere(3); }, kCases);
}

// The order of the three draws is fixed by index: height (y) at 4, width (x) at 5, depth (z) at 6.
// Swapping two of them would still fill the same box, yet give other particles for the same seed.
// The extents differ, so a mix-up shows in the numbers.
TEST_F(EmitterTest, TheBoxDrawsHeightThenWidthThenDepth) {
    ExpectDraws("box", [] { return Box(2, 4, 6); },
                {
                    {"first draw: y, lowest", 4, 0, Measure::Y, -2.0f, 0.0f},
                    {"first draw: y, highest", 4, 32767, Measure::Y, 2.0f, 0.0f},
                    {"second draw: x, lowest", 5, 0, Measure::X, -1.0f, 0.0f},
                    {"second draw: x, highest", 5, 32767, Measure::X, 1.0f, 0.0f},
                    {"third draw: z, lowest", 6, 0, Measure::Z, -3.0f, 0.0f},
                    {"third draw: z, highest", 6, 32767, Measure::Z, 3.0f, 0.0f},
                });
}

TEST_F(EmitterTest, TheCylinderDrawsDistanceFromTheAxisThenAngleThenHeight) {
    // 8192 is not exactly a quarter of 32767 (that is 8191.75), so the angle is computed from the
    // draw. NI_HALF_PI would be about 4.8e-5 off, more than the 1e-5 allowed.
    const float fQuarter = 8192.0f * NI_TWO_PI * NI_UNIT_RANDOM_FACTOR;
    // The middle draw tells the two distributions apart: uniform in distance gives 16384 * 3 /
    // 32767, about 1.5, while uniform in area would give 3 * sqrt(0.5), about 2.12. Points
    // therefore crowd towards the axis.
    ExpectDraws("cylinder", [] { return Cylinder(3, 4); },
                {
                    {"on the axis", 4, 0, Measure::AXIS_DISTANCE, 0.0f, 0.0f},
                    {"on the rim", 4, 32767, Measure::AXIS_DISTANCE, 3.0f, 1e-6f},
                    {"uniform in distance, not area", 4, 16384, Measure::AXIS_DISTANCE,
                     16384.0f * 3.0f / 32767.0f, 1e-5f},
                    {"angle 0", 5, 0, Measure::AZIMUTH, 0.0f, 0.0f},
                    {"angle a quarter turn", 5, 8192, Measure::AZIMUTH, fQuarter, 1e-5f},
                    {"bottom", 6, 0, Measure::Z, -2.0f, 0.0f},
                    {"top", 6, 32767, Measure::Z, 2.0f, 0.0f},
                });
}

TEST_F(EmitterTest, TheSphereDrawsDistanceThenTwoAnglesOverTheWholeCircle) {
    // The second angle runs over a full turn, so the -z pole comes at half a turn, draw 16384, and
    // not at the highest draw. The angle cases allow 1e-3 because 8192 and 16384 miss the exact
    // quarter and half turn slightly, and because acos near 1 and -1 turns a tiny rounding of its
    // argument into an error of some 1e-4.
    ExpectDraws(
        "sphere", [] { return Sphere(3); },
        {
            {"at the centre", 4, 0, Measure::DISTANCE, 0.0f, 0.0f},
            {"on the surface", 4, 32767, Measure::DISTANCE, 3.0f, 1e-6f},
            {"uniform in distance", 4, 16384, Measure::DISTANCE, 16384.0f * 3.0f / 32767.0f, 1e-5f},
            {"a quarter turn leaves x at 0", 5, 8192, Measure::X, 0.0f, 1e-3f},
            {"b 0: on the +z pole", 6, 0, Measure::POLAR_ANGLE, 0.0f, 1e-3f},
            {"b half a turn: on the -z pole", 6, 16384, Measure::POLAR_ANGLE, NI_PI, 1e-3f},
        });
}

TEST_F(EmitterTest, ZeroVariationsGiveTheBaseValuesAndTheRestOfTheParticle) {
    std::vector<ModifierCall> kLog;
    // A box without extent puts the shape point at the origin whatever is drawn. The variations
    // and the declination are not set, so the test also relies on a new emitter having them at 0.
    NiRefPtr<NiPSysVolumeEmitter> spBox = Box(0, 0, 0);
    spBox->SetSpeed(3.0f);
    spBox->SetPlanarAngle(0.7f);
    spBox->SetInitialRadius(0.25f);
    spBox->SetLifeSpan(2.0f);
    spBox->SetInitialColor(NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    EmitterScene kScene(spBox, 8, 1, {}, &kLog);
    NiPSysData* pkData = kScene.Data();
    // Marks the three slots about to be filled, to tell fields the emission writes from those it
    // leaves. Afterwards the size is 1 and the generation 0, while m_usExtra still holds the 5 put
    // here.
    for (std::uint16_t us = 1; us < 4; us++) {
        pkData->GetSizes()[us] = 7.0f;
        pkData->GetParticleInfo()[us].m_usGeneration = 9;
        pkData->GetParticleInfo()[us].m_usExtra = 5;
    }
    const std::vector<float> kAges = {0.0f, 0.5f, 1.0f};
    kScene.Emit(5.0f, kAges);

    ASSERT_EQ(pkData->GetNumAddedParticles(), 3);
    for (std::uint16_t us = 0; us < 3; us++) {
        const std::uint16_t usSlot = kScene.Slot(us);
        EXPECT_EQ(usSlot, us + 1);
        const NiParticleInfo& kInfo = kScene.Info(us);
        // Declination 0: straight up whatever the planar angle.
        EXPECT_EQ(kInfo.m_kVelocity, NiPoint3(0, 0, 3)) << us;
        EXPECT_EQ(kInfo.m_fLifeSpan, 2.0f) << us;
        EXPECT_EQ(kInfo.m_fAge, kAges[us]) << us;
        // The last update is the moment of birth, not the time of emission: age 0.5 at time 5
        // gives 4.5.
        EXPECT_EQ(kInfo.m_fLastUpdate, 5.0f - kAges[us]) << us;
        EXPECT_EQ(kInfo.m_usGeneration, 0) << us;
        EXPECT_EQ(kInfo.m_usExtra, 5) << us;
        EXPECT_EQ(kScene.Position(us), NiPoint3::ZERO) << us;
        EXPECT_EQ(pkData->GetColors()[usSlot], NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f)) << us;
        EXPECT_EQ(pkData->GetRadii()[usSlot], 0.25f) << us;
        EXPECT_EQ(pkData->GetSizes()[usSlot], 1.0f) << us;
    }
    // Every modifier initialises each new particle, after the emitter has filled it.
    ASSERT_EQ(kLog.size(), 3u);
    // One call for each particle in slot order, here slots 1, 2 and 3.
    for (std::uint16_t us = 0; us < 3; us++) {
        EXPECT_EQ(kLog[us].m_kCall, "Initialize");
        EXPECT_EQ(kLog[us].m_usSlot, us + 1);
    }
    // The live particle is left alone, and nothing is live before the next resolve.
    EXPECT_EQ(pkData->GetActiveVertexCount(), 1);
}

TEST_F(EmitterTest, AParticleOlderThanItsLifeSpanIsSkippedButSpendsItsDraw) {
    struct Case {
        const char* m_pcLabel;
        std::vector<float> m_kAges;
        std::vector<float> m_kMade; // the ages of the particles made
        // Eight for a particle made and one, the life span, for a particle skipped. The mixed case
        // makes three and skips two: 3 * 8 + 2 = 26.
        int m_iDraws;
    };
    const Case akCases[] = {
        {"all young", {0.5f, 1.0f}, {0.5f, 1.0f}, 16},
        {"an age equal to the life span is made", {2.0f}, {2.0f}, 8},
        {"an older one is not", {2.5f}, {}, 1},
        {"in between", {0.5f, 2.5f, 2.0f, 3.0f, 1.0f}, {0.5f, 2.0f, 1.0f}, 26},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysVolumeEmitter> spBox = Box(1, 1, 1);
        // With no life span variation the limit is exactly 2 for each particle, so the ages can be
        // placed on, below and above it. The life span draw is spent all the same.
        spBox->SetLifeSpan(2.0f);
        EmitterScene kScene(spBox);
        const unsigned int uiSeed = 77;
        msvcrt::srand(uiSeed);
        kScene.Emit(5.0f, kCase.m_kAges);
        ASSERT_EQ(kScene.Data()->GetNumAddedParticles(), kCase.m_kMade.size()) << kCase.m_pcLabel;
        // The particles made sit in consecutive slots in the order of their ages; a skipped age
        // leaves no gap.
        for (std::uint16_t us = 0; us < kCase.m_kMade.size(); us++) {
            EXPECT_EQ(kScene.Info(us).m_fAge, kCase.m_kMade[us]) << kCase.m_pcLabel;
        }
        // Taken straight after the emission, this is the first number it did not use. It equals
        // the draw that follows m_iDraws others from the same seed only if exactly that many were
        // spent.
        const int iNext = msvcrt::rand();
        EXPECT_EQ(iNext, DrawAfterSeed(uiSeed, kCase.m_iDraws)) << kCase.m_pcLabel;
    }
}

TEST_F(EmitterTest, FiveAskedWithRoomForTwoMakeTwoAndStop) {
    std::vector<ModifierCall> kLog;
    // Capacity 5 with 3 live leaves slots 3 and 4.
    EmitterScene kScene(Box(1, 1, 1), 5, 3, {}, &kLog);
    const unsigned int uiSeed = 1234;
    msvcrt::srand(uiSeed);
    kScene.Emit(5.0f, {0, 0, 0, 0, 0});
    EXPECT_EQ(kScene.Data()->GetNumAddedParticles(), 2);
    EXPECT_EQ(kScene.Data()->GetAddedParticlesBase(), 3);
    ASSERT_EQ(kLog.size(), 2u);
    EXPECT_EQ(kLog[1].m_usSlot, 4);
    // Two particles' eight draws, and the third's life span before the full answer.
    const int iNext = msvcrt::rand();
    // 17 also shows that the loop ends at the first refusal: trying the fourth and fifth particles
    // as well would spend a life span draw each and make it 19.
    EXPECT_EQ(iNext, DrawAfterSeed(uiSeed, 17));
}

// The eighth draw depends on the radii array alone; colours and sizes cost no draw whether present
// or not. Data with and without radii therefore drifts apart by one number for each particle made
// from the same seed.
TEST_F(EmitterTest, DataWithoutRadiiTakesNoRadiusDraw) {
    struct Case {
        const char* m_pcLabel;
        DataArrays m_kArrays;
        int m_iDraws;
    };
    // A default DataArrays has colours, radii and sizes, so each variant is made by switching
    // arrays off.
    DataArrays kBare;
    kBare.m_bColors = false;
    kBare.m_bRadii = false;
    kBare.m_bSizes = false;
    DataArrays kRadiiOnly = kBare;
    kRadiiOnly.m_bRadii = true;
    DataArrays kNoRadii;
    kNoRadii.m_bRadii = false;
    const Case akCases[] = {
        {"colours, radii and sizes", {}, 8},
        {"none of them", kBare, 7},
        {"radii only", kRadiiOnly, 8},
        {"colours and sizes", kNoRadii, 7},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysVolumeEmitter> spSphere = Sphere(1);
        spSphere->SetRadiusVar(0.5f);
        EmitterScene kScene(spSphere, 4, 0, kCase.m_kArrays);
        const unsigned int uiSeed = 4321;
        msvcrt::srand(uiSeed);
        kScene.Emit(5.0f, {0.0f});
        EXPECT_EQ(kScene.Data()->GetNumAddedParticles(), 1) << kCase.m_pcLabel;
        const int iNext = msvcrt::rand();
        EXPECT_EQ(iNext, DrawAfterSeed(uiSeed, kCase.m_iDraws)) << kCase.m_pcLabel;
    }
}

// ---- the emitter object ----

TEST_F(EmitterTest, TheEmitterObjectCarriesThePointAndTurnsButDoesNotScaleTheVelocity) {
    // A box that only reaches along x, and the second box draw at its highest: the shape point
    // (1, 0, 0). The velocity: speed 2 along +x (declination a quarter turn, planar angle 0).
    struct Case {
        const char* m_pcLabel;
        // When false the object is still built but not given to the emitter, and its transform has
        // no effect.
        bool m_bObject;
        NiPoint3 m_kTranslate;
        NiMatrix3 m_kRotate;
        float m_fScale;
        // Chooses the space the expected position and velocity are in: the world, or the system's
        // own space.
        bool m_bSystemInWorld;
        NiPoint3 m_kSystemTranslate;
        NiMatrix3 m_kSystemRotate;
        NiPoint3 m_kPosition;
        NiPoint3 m_kVelocity;
    };
    const NiMatrix3 kI = NiMatrix3::IDENTITY;
    // Takes +x to +y, so the shape point (1, 0, 0) becomes (0, 1, 0).
    const NiMatrix3 kTurn = ZRotation(NI_HALF_PI);
    const NiPoint3 kO = NiPoint3::ZERO;
    // The point is scaled, turned, then moved; the velocity is only turned. Turned and scaled: (1,
    // 0, 0) becomes (2, 0, 0), (0, 2, 0), then (3, 2, 0), with velocity (2, 0, 0) becoming (0, 2,
    // 0). For the local system the world point (11, 0, 0) less the system's (10, 0, 0) is (1, 0,
    // 0), and turning it back gives (0, -1, 0); the velocity turns back to (0, -2, 0).
    const Case akCases[] = {
        {"no object", false, kO, kI, 1, true, kO, kI, {1, 0, 0}, {2, 0, 0}},
        {"moved", true, {0, 0, 5}, kI, 1, true, kO, kI, {1, 0, 5}, {2, 0, 0}},
        {"90 degrees about z", true, {3, 0, 0}, kTurn, 1, true, kO, kI, {3, 1, 0}, {0, 2, 0}},
        {"scaled by 2", true, kO, kI, 2, true, kO, kI, {2, 0, 0}, {2, 0, 0}},
        {"turned and scaled", true, {3, 0, 0}, kTurn, 2, true, kO, kI, {3, 2, 0}, {0, 2, 0}},
        {"a world-space system's own transform is ignored",
         true,
         {10, 0, 0},
         kI,
         1,
         true,
         {10, 0, 0},
         kTurn,
         {11, 0, 0},
         {2, 0, 0}},
        {"a local system's space",
         true,
         {10, 0, 0},
         kI,
         1,
         false,
         {10, 0, 0},
         kTurn,
         {0, -1, 0},
         {0, -2, 0}},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysVolumeEmitter> spBox = Box(2, 0, 0);
        spBox->SetSpeed(2.0f);
        spBox->SetDeclination(NI_HALF_PI);
        EmitterScene kScene(spBox);
        kScene.m_spSystem->SetWorldSpace(kCase.m_bSystemInWorld);
        kScene.m_spSystem->SetTranslate(kCase.m_kSystemTranslate);
        kScene.m_spSystem->SetRotate(kCase.m_kSystemRotate);
        // The scene's constructor updated the world data before the system was moved and turned,
        // so it is updated again; the local system case needs the new transform.
        kScene.m_spSystem->UpdateWorldData();
        NiRefPtr<NiNode> spObject =
            MakeObject("volume", kCase.m_kTranslate, kCase.m_kRotate, kCase.m_fScale);
        if (kCase.m_bObject) {
            spBox->SetEmitterObj(spObject);
        }
        // Draw 5 is the box's x, and its highest value gives half the width, 1. The other draws
        // have no effect, as height, depth and the variations are 0.
        msvcrt::srand(SeedForDraw(32767, 5));
        kScene.Emit(5.0f, {0.0f});
        ASSERT_EQ(kScene.Data()->GetNumAddedParticles(), 1) << kCase.m_pcLabel;
        // Compared with a tolerance because the sine and cosine of NI_HALF_PI are not exactly 1
        // and 0 in floats.
        ExpectNear(kScene.Position(), kCase.m_kPosition, 1e-5f, kCase.m_pcLabel);
        ExpectNear(kScene.Info().m_kVelocity, kCase.m_kVelocity, 1e-5f, kCase.m_pcLabel);
    }
}

TEST_F(EmitterTest, ABoxTwoByFourByZeroFillsItsRectangleInTheObjectsPlane) {
    NiRefPtr<NiPSysVolumeEmitter> spBox = Box(2, 4, 0);
    // Exactly as many slots as particles asked for, so a lost slot would show in the count below.
    EmitterScene kScene(spBox, 400);
    NiRefPtr<NiNode> spObject = MakeObject("volume", {0, 0, 7});
    spBox->SetEmitterObj(spObject);
    msvcrt::srand(2024);
    kScene.Emit(1.0f, std::vector<float>(400, 0.0f));
    ASSERT_EQ(kScene.Data()->GetNumAddedParticles(), 400);
    NiPoint3 kMin(1e9f, 1e9f, 1e9f);
    NiPoint3 kMax(-1e9f, -1e9f, -1e9f);
    for (std::uint16_t us = 0; us < 400; us++) {
        const NiPoint3& kP = kScene.Position(us);
        // Depth 0 and an object that is only moved leave z exactly at the object's height, so no
        // tolerance is needed.
        EXPECT_EQ(kP.z, 7.0f) << us;
        // Only x and y are gathered; z has been checked for each particle and is set to 0 here.
        kMin = NiPoint3(std::min(kMin.x, kP.x), std::min(kMin.y, kP.y), 0);
        kMax = NiPoint3(std::max(kMax.x, kP.x), std::max(kMax.y, kP.y), 0);
    }
    EXPECT_GE(kMin.x, -1.0f);
    EXPECT_LE(kMax.x, 1.0f);
    EXPECT_GE(kMin.y, -2.0f);
    EXPECT_LE(kMax.y, 2.0f);
    // The whole rectangle is reached, not a strip of it.
    EXPECT_LT(kMin.x, -0.9f);
    EXPECT_GT(kMax.x, 0.9f);
    EXPECT_LT(kMin.y, -1.8f);
    EXPECT_GT(kMax.y, 1.8f);
}

TEST_F(EmitterTest, NothingIsMadeWithoutASystemOrDataAndTheUpdateMakesNothing) {
    const unsigned int uiSeed = 55;
    // Seeded once for the whole test: a single draw by any of the calls below would show in the
    // check at the end.
    msvcrt::srand(uiSeed);
    const float afAges[] = {0.0f, 0.0f};
    NiRefPtr<NiPSysVolumeEmitter> spLoose = Box(1, 1, 1);
    // No system to emit into: the call returns before the first draw.
    spLoose->EmitParticles(1.0f, 2, afAges);

    NiRefPtr<NiParticleSystem> spEmpty = new NiParticleSystem;
    NiRefPtr<NiPSysVolumeEmitter> spNoData = Box(1, 1, 1);
    spEmpty->AddModifier(spNoData);
    // Here the emitter has a system, but the system has no data.
    spNoData->EmitParticles(1.0f, 2, afAges);

    EmitterScene kScene(Box(1, 1, 1));
    // With a null list of ages nothing is made even though the count is 2 and there is room.
    kScene.m_spEmitter->EmitParticles(1.0f, 2, nullptr);
    // Updating the system does not emit by itself; particles come from calls to EmitParticles.
    kScene.m_spSystem->UpdateSystem(1.0f);
    kScene.m_spSystem->UpdateSystem(2.0f);
    EXPECT_EQ(kScene.Data()->GetNumAddedParticles(), 0);
    EXPECT_EQ(kScene.Data()->GetActiveVertexCount(), 0);
    EXPECT_TRUE(NextDrawIsFirstAfter(uiSeed));
}

// ---- equality and inspection ----

TEST_F(EmitterTest, EveryParameterTakesPartInEqualityButNotWhichObjectCarriesTheVolume) {
    // Gives each parameter a value other than 0, so that setting it to 0 below is a real change.
    // Two results of Make are equal until one is changed.
    auto Make = [] {
        NiRefPtr<NiPSysBoxEmitter> spBox = new NiPSysBoxEmitter;
        spBox->SetName("box");
        SetParameters(*spBox);
        spBox->SetInitialColor(NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
        spBox->SetEmitterWidth(1.0f);
        spBox->SetEmitterHeight(2.0f);
        spBox->SetEmitterDepth(3.0f);
        return spBox;
    };
    NiRefPtr<NiNode> spA = MakeObject("a", {1, 0, 0});
    NiRefPtr<NiNode> spB = MakeObject("b", {0, 5, 0});
    using Change = std::function<void(NiPSysBoxEmitter&)>;
    // Each entry changes one thing, the colour only in its alpha. The last one gives the emitter
    // an object where the other has none, and that does count as a difference.
    const std::vector<Change> kChanges = {
        [](NiPSysBoxEmitter& k) { k.SetSpeed(0.0f); },
        [](NiPSysBoxEmitter& k) { k.SetSpeedVar(0.0f); },
        [](NiPSysBoxEmitter& k) { k.SetDeclination(0.0f); },
        [](NiPSysBoxEmitter& k) { k.SetDeclinationVar(0.0f); },
        [](NiPSysBoxEmitter& k) { k.SetPlanarAngle(0.0f); },
        [](NiPSysBoxEmitter& k) { k.SetPlanarAngleVar(0.0f); },
        [](NiPSysBoxEmitter& k) { k.SetInitialColor(NiColorRGBA(0.1f, 0.2f, 0.3f, 0.5f)); },
        [](NiPSysBoxEmitter& k) { k.SetInitialRadius(0.0f); },
        [](NiPSysBoxEmitter& k) { k.SetRadiusVar(0.0f); },
        [](NiPSysBoxEmitter& k) { k.SetLifeSpan(0.0f); },
        [](NiPSysBoxEmitter& k) { k.SetLifeSpanVar(0.0f); },
        [](NiPSysBoxEmitter& k) { k.SetEmitterWidth(0.0f); },
        [](NiPSysBoxEmitter& k) { k.SetEmitterHeight(0.0f); },
        [](NiPSysBoxEmitter& k) { k.SetEmitterDepth(0.0f); },
        [&spA](NiPSysBoxEmitter& k) { k.SetEmitterObj(spA); },
    };
    NiRefPtr<NiPSysBoxEmitter> spBox = Make();
    EXPECT_TRUE(Make()->IsEqual(spBox));
    for (std::size_t ui = 0; ui < kChanges.size(); ui++) {
        NiRefPtr<NiPSysBoxEmitter> spOther = Make();
        kChanges[ui](*spOther);
        EXPECT_FALSE(spOther->IsEqual(spBox)) << ui;
        // Asked from both sides, since a comparison could miss a field in one direction only.
        EXPECT_FALSE(spBox->IsEqual(spOther)) << ui;
    }
    // Two objects as far apart as can be still make equal emitters.
    NiRefPtr<NiPSysBoxEmitter> spOnA = Make();
    spOnA->SetEmitterObj(spA);
    NiRefPtr<NiPSysBoxEmitter> spOnB = Make();
    spOnB->SetEmitterObj(spB);
    // Equality looks at whether an object is attached, not at which one: the two differ in name
    // and place.
    EXPECT_TRUE(spOnA->IsEqual(spOnB));

    // The shapes compare their own fields.
    NiRefPtr<NiPSysVolumeEmitter> spCylinder = Cylinder(1, 2);
    // The shapes compared below share a name, so a difference found between them cannot come from
    // the name.
    spCylinder->SetName("c");
    NiRefPtr<NiPSysVolumeEmitter> spSphere = Sphere(1);
    spSphere->SetName("c");
    for (NiPSysVolumeEmitter* pkShape : {static_cast<NiPSysVolumeEmitter*>(spCylinder),
                                         static_cast<NiPSysVolumeEmitter*>(spSphere)}) {
        NiRefPtr<NiObject> spClone = pkShape->Clone();
        EXPECT_TRUE(spClone->IsEqual(pkShape)) << pkShape->GetTypeRecord()->GetName();
    }
    EXPECT_FALSE(Cylinder(1, 3)->IsEqual(Cylinder(1, 2)));
    // Emitters of different types are unequal even with the same name.
    EXPECT_FALSE(spCylinder->IsEqual(spSphere));
    NiRefPtr<NiPSysVolumeEmitter> spOtherSphere = Sphere(2);
    spOtherSphere->SetName("c");
    EXPECT_FALSE(spOtherSphere->IsEqual(spSphere));
}

TEST_F(EmitterTest, TheDebugStringsListTheEmitterTheObjectAndTheShape) {
    NiRefPtr<NiPSysBoxEmitter> spBox = new NiPSysBoxEmitter;
    spBox->SetName("box");
    SetParameters(*spBox);
    spBox->SetInitialColor(NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    spBox->SetEmitterWidth(1.5f);
    spBox->SetEmitterHeight(2.0f);
    spBox->SetEmitterDepth(0.25f);
    const std::vector<std::string> kEmitterLines = {"--- NiPSysEmitter ---",
                                                    "Speed = 4",
                                                    "Speed Variation = 2",
                                                    "Declination = 1",
                                                    "Declination Variation = 0.5",
                                                    "Planar Angle = 1",
                                                    "Planar Angle Variation = 0.5",
                                                    "Initial Color = (0.100,0.200,0.300,0.400)",
                                                    "Initial Radius = 2",
                                                    "Radius Variation = 0.5",
                                                    "Life Span = 3",
                                                    "Life Span Variation = 1",
                                                    "--- NiPSysVolumeEmitter ---"};
    const std::vector<std::string> kBoxLines = {"--- NiPSysBoxEmitter ---", "Width = 1.5",
                                                "Height = 2", "Depth = 0.25"};

    std::vector<std::string> kWithout = kEmitterLines;
    kWithout.insert(kWithout.end(), kBoxLines.begin(), kBoxLines.end());
    std::vector<std::string> kLines = DebugLines(spBox);
    // Must hold before the next step, which counts back from the end of the list and would
    // otherwise step before its beginning.
    ASSERT_GE(kLines.size(), kWithout.size());
    // Only the tail is compared, so the lines the base classes print first are left open, while
    // the order and completeness of the emitter's lines are fixed.
    EXPECT_EQ(
        std::vector<std::string>(kLines.end() - static_cast<long>(kWithout.size()), kLines.end()),
        kWithout);

    NiRefPtr<NiNode> spVolume = MakeObject("volume", {0, 0, 0});
    spBox->SetEmitterObj(spVolume);
    std::vector<std::string> kWith = kEmitterLines;
    // The object's line stands inside the volume emitter's section, ahead of the shape's, and is
    // absent when no object is attached.
    kWith.push_back("Emitter Object = volume");
    kWith.insert(kWith.end(), kBoxLines.begin(), kBoxLines.end());
    kLines = DebugLines(spBox);
    ASSERT_GE(kLines.size(), kWith.size());
    EXPECT_EQ(
        std::vector<std::string>(kLines.end() - static_cast<long>(kWith.size()), kLines.end()),
        kWith);

    EXPECT_TRUE(ContainsInOrder(DebugLines(Cylinder(1.5f, 3)),
                                {"--- NiPSysCylinderEmitter ---", "Radius = 1.5", "Height = 3"}));
    EXPECT_TRUE(
        ContainsInOrder(DebugLines(Sphere(2.5f)), {"--- NiPSysSphereEmitter ---", "Radius = 2.5"}));
}

// ---- the record ----

constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);

// EmitterRecord
//   The record of an emitter with SetParameters' values and the colour (0.1, 0.2, 0.3, 0.4),
//   saved alone: the modifier's part, the emitter's (the radius variation when bRadiusVar),
//   the null object link.
ByteBuilder EmitterRecord(bool bRadiusVar, float fRadiusVar = 0.5f) {
    ByteBuilder kBytes;
    // The name and the order 3 must match what SampleEmitter sets.
    kBytes.SizedText("emitter").U32(3).U32(NiObjectStream::NULL_LINK_ID).U8(1);
    // Speed, declination and planar angle, each followed by its variation.
    kBytes.Float(4).Float(2).Float(1).Float(0.5f).Float(1).Float(0.5f);
    kBytes.Float(0.1f).Float(0.2f).Float(0.3f).Float(0.4f);
    kBytes.Float(2);
    // The optional field sits in the middle, between the initial radius and the life span, so
    // leaving it out moves the rest of the record up by four bytes.
    if (bRadiusVar) {
        kBytes.Float(fRadiusVar);
    }
    kBytes.Float(3).Float(1);
    kBytes.U32(NiObjectStream::NULL_LINK_ID);
    return kBytes;
}

struct ShapeRecord {
    const char* m_pcLabel;
    std::function<NiRefPtr<NiPSysVolumeEmitter>()> m_kMake;
    // In file order, which is also the order of the factory's arguments. The values within a shape
    // differ, so two swapped fields would not go unnoticed.
    std::vector<float> m_kFields;
};

std::vector<ShapeRecord> ShapeRecords() {
    return {
        {"box", [] { return Box(1.5f, 2.5f, 3.5f); }, {1.5f, 2.5f, 3.5f}},
        {"cylinder", [] { return Cylinder(4.5f, 5.5f); }, {4.5f, 5.5f}},
        {"sphere", [] { return Sphere(6.5f); }, {6.5f}},
    };
}

// The counterpart of EmitterRecord and must be kept in step with it: a value changed in one place
// only breaks the record tests.
NiRefPtr<NiPSysVolumeEmitter> SampleEmitter(const ShapeRecord& kShape) {
    NiRefPtr<NiPSysVolumeEmitter> spEmitter = kShape.m_kMake();
    spEmitter->SetName("emitter");
    spEmitter->SetOrder(3);
    SetParameters(*spEmitter);
    spEmitter->SetInitialColor(NiColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    return spEmitter;
}

// The builder is taken by value, so the caller's record stays as it was and the shape's fields go
// after the object link.
ByteBuilder WithFields(ByteBuilder kBytes, const std::vector<float>& kFields) {
    for (float fField : kFields) {
        kBytes.Float(fField);
    }
    return kBytes;
}

TEST_F(EmitterTest, EachShapesRecordFollowsTheEmitterRecordAndTheObjectLink) {
    for (const ShapeRecord& kShape : ShapeRecords()) {
        NiRefPtr<NiPSysVolumeEmitter> spEmitter = SampleEmitter(kShape);
        // The object is not written with the emitter: the link is all it saves.
        NiRefPtr<NiNode> spVolume = MakeObject("volume", {0, 0, 0});
        spEmitter->SetEmitterObj(spVolume);
        // The expected record ends its emitter part with the null link although an object is
        // attached, because the object is not part of a save of the emitter alone.
        const ByteBuilder kExpected = WithFields(EmitterRecord(true), kShape.m_kFields);
        SingleObjectStream kWriter;
        EXPECT_EQ(kWriter.Save(spEmitter), BytesOf(kExpected)) << kShape.m_pcLabel;

        // Made by type name through the registry, so the test also needs the shape to be
        // registered there.
        NiRefPtr<NiObject> spLoaded =
            NiLoaderRegistry::CreateObjectByName(spEmitter->GetTypeRecord()->GetName());
        ASSERT_NE(spLoaded, nullptr) << kShape.m_pcLabel;
        SingleObjectStream kReader(V20);
        ASSERT_TRUE(kReader.Load(spLoaded, kExpected)) << kShape.m_pcLabel;
        // The loaded emitter has a null link, and having an object or not counts in equality, so
        // the object is taken off before comparing.
        spEmitter->SetEmitterObj(nullptr);
        EXPECT_TRUE(spLoaded->IsEqual(spEmitter)) << kShape.m_pcLabel;

        // Through the whole-file writer and reader.
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spEmitter))) << kShape.m_pcLabel;
        EXPECT_TRUE(spEmitter->IsEqual(kStream.GetObjectAt(0))) << kShape.m_pcLabel;

        // A cut record fails the load.
        for (std::size_t uiSize = 0; uiSize < kExpected.Size(); uiSize += 3) {
            ByteBuilder kCut;
            kCut.Bytes(kExpected.Data(), uiSize);
            NiRefPtr<NiObject> spCut =
                NiLoaderRegistry::CreateObjectByName(spEmitter->GetTypeRecord()->GetName());
            SingleObjectStream kCutReader(V20);
            EXPECT_FALSE(kCutReader.Load(spCut, kCut)) << kShape.m_pcLabel << " cut at " << uiSize;
        }
    }
}

TEST_F(EmitterTest, FilesBefore10302HaveNoRadiusVariation) {
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiVersion;
        bool m_bRadiusVar;
    };
    const Case akCases[] = {
        {"10.3.0.1", NiStreamVersion(10, 3, 0, 1), false},
        {"10.2.0.0", NiStreamVersion(10, 2, 0, 0), false},
        {"10.3.0.2", NiStreamVersion(10, 3, 0, 2), true},
        {"20.0.0.4", V20, true},
    };
    for (const Case& kCase : akCases) {
        for (const ShapeRecord& kShape : ShapeRecords()) {
            const std::string kLabel = std::string(kCase.m_pcLabel) + " " + kShape.m_pcLabel;
            // 0.75 differs from the 0.5 of SetParameters, so a match can only come from the
            // record.
            const ByteBuilder kOld =
                WithFields(EmitterRecord(kCase.m_bRadiusVar, 0.75f), kShape.m_kFields);
            NiRefPtr<NiPSysVolumeEmitter> spLoaded =
                NiDynamicCast<NiPSysVolumeEmitter>(NiLoaderRegistry::CreateObjectByName(
                    SampleEmitter(kShape)->GetTypeRecord()->GetName()));
            ASSERT_NE(spLoaded, nullptr) << kLabel;
            SingleObjectStream kReader(kCase.m_uiVersion);
            ASSERT_TRUE(kReader.Load(spLoaded, kOld)) << kLabel;

            // Every other field where the file has it: the shape's last.
            NiRefPtr<NiPSysVolumeEmitter> spExpected = SampleEmitter(kShape);
            spExpected->SetRadiusVar(kCase.m_bRadiusVar ? 0.75f : 0.0f);
            // Shows a misread at once: a reader expecting the field in an old record would take
            // the life span 3 as the radius variation, then the 1 as the life span, and be one
            // float off for the rest.
            EXPECT_TRUE(spLoaded->IsEqual(spExpected)) << kLabel;
            EXPECT_EQ(spLoaded->GetRadiusVar(), kCase.m_bRadiusVar ? 0.75f : 0.0f) << kLabel;
            EXPECT_EQ(spLoaded->GetLifeSpanVar(), 1.0f) << kLabel;

            // Its 20.0.0.4 form carries the field.
            SingleObjectStream kWriter;
            // Saving an emitter loaded from an old record writes the radius variation as 0, so the
            // new record is one float longer than the one read.
            EXPECT_EQ(kWriter.Save(spLoaded),
                      BytesOf(WithFields(EmitterRecord(true, kCase.m_bRadiusVar ? 0.75f : 0.0f),
                                         kShape.m_kFields)))
                << kLabel;
        }
    }
}

} // namespace
