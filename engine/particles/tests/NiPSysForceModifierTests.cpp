/*
 * Tests what the gravity, drag and bomb modifiers do to particle velocities, and how they are
 * saved, loaded, compared and described. The force tests build a ForceScene from a list of
 * particles, link its scene object to the modifier where the case wants one, set the parameters,
 * call Update with an absolute time and compare the velocities. The step of a particle is that
 * time less its own last update, so one scene can cover several steps. Tests that count random
 * draws seed the shared msvcrt generator just before Update and look at the next draw afterwards.
 * The record tests set Sample modifiers against bytes written out by hand, so the Sample
 * functions, the record builders and the expected debug lines must change together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/math/NiMath.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/particles/NiPSysBombModifier.h"
#include "engine/particles/NiPSysDragModifier.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiParticleRandom.h"
#include "engine/particles/tests/PSysSceneObjectSupport.h"
#include "engine/particles/tests/PSysTestSupport.h"

namespace {

using ForceModifierTest = ParticleTest;

// The version given to the readers of hand-written records and the default of GravityRecord. Tests
// of older layouts pass their own version instead.
constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);

// One particle of a force scene: where it is, how it moves and since when.
struct Particle {
    NiPoint3 m_kPosition;
    NiPoint3 m_kVelocity;
    float m_fLastUpdate = 0.0f;
};

// A world-space system at the identity holding the given particles and one modifier, and the
// scene object that places the force.
template <class T>
struct ForceScene {
    // The scene object is made here but not linked to the modifier. A test must call
    // SetGravityObj, SetDragObj or SetBombObj itself, and the "no object" cases work by leaving
    // that call out.
    explicit ForceScene(const std::vector<Particle>& kParticles,
                        const NiPoint3& kObjectAt = NiPoint3::ZERO,
                        const NiMatrix3& kRotate = NiMatrix3::IDENTITY, float fScale = 1.0f)
        : m_spSystem(MakeSystem(static_cast<std::uint16_t>(kParticles.size() + 1),
                                static_cast<std::uint16_t>(kParticles.size()))),
          m_spModifier(new T), m_spObject(MakeObject("force", kObjectAt, kRotate, fScale)) {
        // The name is the same "force" that the Sample modifiers and ModifierRecord use, though
        // nothing in a scene depends on it.
        m_spModifier->SetName("force");
        m_spSystem->AddModifier(m_spModifier);
        m_spSystem->UpdateWorldData();
        // Particles keep their index from the list, so Velocity(us) belongs to kParticles[us]. The
        // last update is the one time that differs between particles, as the 0 and 10 before it
        // are the same for each.
        for (std::uint16_t us = 0; us < kParticles.size(); us++) {
            SetParticle(*Data(), us, kParticles[us].m_kPosition, kParticles[us].m_kVelocity, 0.0f,
                        10.0f, kParticles[us].m_fLastUpdate);
        }
    }

    NiPSysData* Data() const { return m_spSystem->GetPSysData(); }
    // Returns a reference into the live particle data, not a snapshot. A test that runs a second
    // update must copy the value first, as the comparison of the gravity loops does.
    const NiPoint3& Velocity(std::uint16_t us) const {
        return Data()->GetParticleInfo()[us].m_kVelocity;
    }
    // Calls the modifier directly rather than updating the system, so a velocity change comes from
    // this one force. fTime is an absolute time, not a frame length.
    void Update(float fTime) { m_spModifier->Update(fTime, Data()); }

    NiRefPtr<NiParticleSystem> m_spSystem;
    NiRefPtr<T> m_spModifier;
    NiRefPtr<NiNode> m_spObject;
};

// ---- gravity ----

struct GravityCase {
    const char* m_pcLabel;
    NiPoint3 m_kObjectAt;
    NiMatrix3 m_kRotate;
    float m_fScale;
    NiPoint3 m_kAxis;
    float m_fStrength;
    NiPoint3 m_kPull; // per second, per second
};

TEST_F(ForceModifierTest, PlanarGravityAddsStrengthTimes1Point6AlongTheTurnedUnitAxis) {
    const NiMatrix3 kI = NiMatrix3::IDENTITY;
    const GravityCase akCases[] = {
        {"down, at the identity", {0, 0, 0}, kI, 1, {0, 0, -1}, 1, {0, 0, -1.6f}},
        {"the distance does not matter", {40, -7, 100}, kI, 1, {0, 0, -1}, 1, {0, 0, -1.6f}},
        {"strength 2.5", {0, 0, 0}, kI, 1, {0, 0, -1}, 2.5f, {0, 0, -4.0f}},
        {"a long axis is unit", {0, 0, 0}, kI, 1, {3, 0, 4}, 1, {0.96f, 0, 1.28f}},
        {"the object's scale does not count", {0, 0, 0}, kI, 3, {0, 1, 0}, 1, {0, 1.6f, 0}},
        {"turned 90 degrees about z",
         {0, 0, 0},
         ZRotation(NI_HALF_PI),
         1,
         {1, 0, 0},
         1,
         {0, 1.6f, 0}},
    };
    // At time 2 these last updates give steps of 1, 0.5, 0.25 and 0 seconds. In the plain case the
    // second particle goes from z = 3 to 3 - 1.6 x 0.5 = 2.2, and the last one must not change at
    // all.
    const std::vector<Particle> kParticles = {
        {{1, 2, 3}, {0, 0, 0}, 1.0f},
        {{-5, 0, 9}, {1, 2, 3}, 1.5f},
        {{0, 0, 0}, {0, 0, -2}, 1.75f},
        {{0, 0, 1}, {4, 0, 0}, 2.0f},
    };
    for (const GravityCase& kCase : akCases) {
        // A new scene for each case, because Update changes the velocities in place and a second
        // case would start from the results of the first.
        ForceScene<NiPSysGravityModifier> kScene(kParticles, kCase.m_kObjectAt, kCase.m_kRotate,
                                                 kCase.m_fScale);
        kScene.m_spModifier->SetGravityObj(kScene.m_spObject);
        kScene.m_spModifier->SetGravityAxis(kCase.m_kAxis);
        kScene.m_spModifier->SetStrength(kCase.m_fStrength);
        kScene.Update(2.0f);
        for (std::uint16_t us = 0; us < kParticles.size(); us++) {
            // Recomputes the step from the particle's own last update. A modifier that used one
            // common frame time would pass for at most one of the particles here.
            const float fStep = 2.0f - kParticles[us].m_fLastUpdate;
            ExpectNear(kScene.Velocity(us), kParticles[us].m_kVelocity + kCase.m_kPull * fStep,
                       1e-6f, kCase.m_pcLabel);
        }
    }

    // Exactly (0, 0, -1.6 dt) in the plain case, dt 0 included.
    ForceScene<NiPSysGravityModifier> kScene(kParticles);
    // The strength is left at its default of 1 and the object is at the identity, so no rotation
    // or scaling can add rounding error.
    kScene.m_spModifier->SetGravityObj(kScene.m_spObject);
    kScene.m_spModifier->SetGravityAxis({0, 0, -1});
    kScene.Update(2.0f);
    for (std::uint16_t us = 0; us < kParticles.size(); us++) {
        const float fStep = 2.0f - kParticles[us].m_fLastUpdate;
        // Compared without a tolerance. The steps are powers of two or 0, so -1.6f x step is exact
        // and the sum is rounded once. A modifier that works in a way that rounds differently
        // fails here even if it passes the 1e-6 check above.
        EXPECT_EQ(kScene.Velocity(us).z, kParticles[us].m_kVelocity.z + -1.6f * fStep) << us;
        EXPECT_EQ(kScene.Velocity(us).x, kParticles[us].m_kVelocity.x) << us;
        EXPECT_EQ(kScene.Velocity(us).y, kParticles[us].m_kVelocity.y) << us;
    }
}

TEST_F(ForceModifierTest, GravityDecayFallsOffExponentiallyWithTheDistance) {
    struct Case {
        const char* m_pcLabel;
        NiPSysGravityModifier::ForceType m_eType;
        NiPoint3 m_kPosition;
        NiPoint3 m_kPull;
    };
    // Decay 2 over a distance of 0.5 gives exp(-2 x 0.5) = exp(-1), so the pull is about 1.6 x
    // 0.368 = 0.589.
    const float fE1 = 1.6f * std::exp(-1.0f);
    // For planar gravity the distance is measured along the axis and without sign: x = 7 and y =
    // -3 do not count, and 0.5 above and 0.5 below weaken the pull equally without turning it
    // round. Spherical gravity uses the straight distance to the object and points back towards
    // it.
    const Case akCases[] = {
        {"planar, on the plane", NiPSysGravityModifier::FORCE_PLANAR, {7, -3, 0}, {0, 0, 1.6f}},
        {"planar, 0.5 above", NiPSysGravityModifier::FORCE_PLANAR, {7, -3, 0.5f}, {0, 0, fE1}},
        {"planar, 0.5 below", NiPSysGravityModifier::FORCE_PLANAR, {7, -3, -0.5f}, {0, 0, fE1}},
        {"planar, 1 above",
         NiPSysGravityModifier::FORCE_PLANAR,
         {0, 0, 1},
         {0, 0, 1.6f * std::exp(-2.0f)}},
        {"spherical, 0.5 away", NiPSysGravityModifier::FORCE_SPHERICAL, {0, 0.5f, 0}, {0, -fE1, 0}},
        {"spherical, at the centre", NiPSysGravityModifier::FORCE_SPHERICAL, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& kCase : akCases) {
        // The last update is 0 and the time is 1, so the step is one second and the velocity
        // changes by exactly the pull in the table. The start at (1, 1, 1) shows that the pull is
        // added and does not replace the velocity.
        ForceScene<NiPSysGravityModifier> kScene({{kCase.m_kPosition, {1, 1, 1}, 0.0f}});
        kScene.m_spModifier->SetGravityObj(kScene.m_spObject);
        kScene.m_spModifier->SetGravityAxis({0, 0, 1});
        kScene.m_spModifier->SetDecay(2.0f);
        kScene.m_spModifier->SetType(kCase.m_eType);
        kScene.Update(1.0f);
        ExpectNear(kScene.Velocity(0), NiPoint3(1, 1, 1) + kCase.m_kPull, 1e-6f, kCase.m_pcLabel);
    }
}

// Without decay the pull is 1.6 at any distance and only its direction depends on the position.
// The offset (3, 4, 0) has length 5, so the first particle gains (-0.6, -0.8, 0) x 1.6 = (-0.96,
// -1.28, 0). The third is 10 below the object and gains 1.6 x 0.5 = 0.8 upwards.
TEST_F(ForceModifierTest, SphericalGravityPullsStraightAtTheObjectAndNotAtItsCentre) {
    const std::vector<Particle> kParticles = {
        {{4, 5, 1}, {0, 0, 0}, 0.0f}, // 3, 4, 0 from the centre
        {{1, 1, 1}, {2, 3, 4}, 0.0f}, // at the centre
        {{1, 1, -9}, {0, 0, 0}, 0.5f},
    };
    ForceScene<NiPSysGravityModifier> kScene(kParticles, {1, 1, 1});
    kScene.m_spModifier->SetGravityObj(kScene.m_spObject);
    kScene.m_spModifier->SetType(NiPSysGravityModifier::FORCE_SPHERICAL);
    kScene.Update(1.0f);
    ExpectNear(kScene.Velocity(0), NiPoint3(-0.6f, -0.8f, 0) * 1.6f, 1e-6f, "pulled back");
    // At the centre the offset has length 0 and so no direction. The exact comparison also rejects
    // a NaN from dividing by that length, since a NaN equals nothing.
    EXPECT_EQ(kScene.Velocity(1), NiPoint3(2, 3, 4));
    ExpectNear(kScene.Velocity(2), NiPoint3(0, 0, 0.8f), 1e-6f, "pulled up for half a second");
}

TEST_F(ForceModifierTest, TurbulenceAddsThreeSignedDrawsPerParticleScaledBy500) {
    // Strength 0 leaves only the random part: K = 2 x 0.01 x 500 = 10, for half a second.
    ForceScene<NiPSysGravityModifier> kScene(
        {{{0, 0, 0}, {0, 0, 0}, 0.5f}, {{1, 0, 0}, {0, 0, 0}, 0.5f}});
    kScene.m_spModifier->SetGravityObj(kScene.m_spObject);
    kScene.m_spModifier->SetStrength(0.0f);
    kScene.m_spModifier->SetTurbulence(0.01f);
    kScene.m_spModifier->SetTurbulenceScale(2.0f);
    // Picks a seed whose first draw is 32767, the largest value msvcrt's rand returns. It maps to
    // a signed draw of +1, which gives the first particle's x a value that can be written down by
    // hand.
    const unsigned int uiSeed = SeedForDraw(32767, 0);
    ASSERT_EQ(DrawAfterSeed(uiSeed, 0), 32767);
    // The six draws expected from this seed. Draws 0 to 2 are x, y and z of the first particle and
    // draws 3 to 5 those of the second, so the order of particles and of components is part of
    // what is tested.
    const int aiDraws[] = {32767,
                           DrawAfterSeed(uiSeed, 1),
                           DrawAfterSeed(uiSeed, 2),
                           DrawAfterSeed(uiSeed, 3),
                           DrawAfterSeed(uiSeed, 4),
                           DrawAfterSeed(uiSeed, 5)};
    // Seeded only after the expected draws are worked out and right before Update, so that the
    // first draw the modifier takes is draw 0.
    msvcrt::srand(uiSeed);
    kScene.Update(1.0f);
    const float fK = 2.0f * 0.01f * 500.0f;
    for (std::uint16_t us = 0; us < 2; us++) {
        // Maps a draw from 0..32767 to -1..1: draw 0 gives -1 and draw 32767 gives +1.
        const NiPoint3 kDraws(
            static_cast<float>(aiDraws[3 * us]) * NI_SIGNED_RANDOM_FACTOR - 1.0f,
            static_cast<float>(aiDraws[3 * us + 1]) * NI_SIGNED_RANDOM_FACTOR - 1.0f,
            static_cast<float>(aiDraws[3 * us + 2]) * NI_SIGNED_RANDOM_FACTOR - 1.0f);
        ExpectNear(kScene.Velocity(us), kDraws * fK * 0.5f, 1e-5f,
                   "particle " + std::to_string(us));
    }
    // Checked against a plain number, apart from the formula above: a signed draw of +1 x 10 x 0.5
    // seconds = 5.
    EXPECT_NEAR(kScene.Velocity(0).x, 5.0f, 1e-5f);
    // If Update took exactly six draws, the next one is draw 6. It is stored first because the
    // order in which the arguments of one call are evaluated is not fixed, and DrawAfterSeed must
    // not run before it.
    const int iNext = msvcrt::rand();
    EXPECT_EQ(iNext, DrawAfterSeed(uiSeed, 6));
}

// Draws matter even where velocities do not, because the generator is shared: one extra draw here
// would shift each later random value. Turbulence of 0 must take none whatever its scale, and a
// modifier that returns early must do so before it draws.
TEST_F(ForceModifierTest, AGravityWithoutTurbulenceOrThatDoesNothingDrawsNothing) {
    struct Case {
        const char* m_pcLabel;
        // Held as a plain integer so that the table can use 5, which is neither of the two force
        // types. Such a type must leave the velocity alone, turbulence included.
        std::uint32_t m_uiType;
        float m_fDecay;
        float m_fTurbulence;
        float m_fScale;
        bool m_bObject;
        bool m_bParticles;
        // Whether the first particle's velocity must differ afterwards. It is not looked at when
        // there are no particles.
        bool m_bChanges;
    };
    const Case akCases[] = {
        {"planar", 0, 0.0f, 0.0f, 1.0f, true, true, true},
        {"planar with decay", 0, 2.0f, 0.0f, 1.0f, true, true, true},
        {"spherical", 1, 0.0f, 0.0f, 1.0f, true, true, true},
        {"spherical with decay", 1, 2.0f, 0.0f, 1.0f, true, true, true},
        {"a turbulence scale without turbulence", 0, 0.0f, 0.0f, 5.0f, true, true, true},
        {"force type 5, with turbulence", 5, 2.0f, 1.0f, 1.0f, true, true, false},
        {"no object, with turbulence", 0, 0.0f, 1.0f, 1.0f, false, true, false},
        {"no particles, with turbulence", 0, 0.0f, 1.0f, 1.0f, true, false, false},
    };
    for (const Case& kCase : akCases) {
        std::vector<Particle> kParticles;
        if (kCase.m_bParticles) {
            kParticles = {{{1, 2, 3}, {1, 1, 1}, 0.0f}, {{0, 0, 0}, {0, 0, 0}, 0.5f}};
        }
        // The object is off the first particle, so each row that should act has a direction and a
        // distance. The weakest is spherical with decay: the distance is 3, so the pull is 1.6 x
        // exp(-6), about 0.004, which still shows on a velocity of 1.
        ForceScene<NiPSysGravityModifier> kScene(kParticles, {0, 0, 1});
        if (kCase.m_bObject) {
            kScene.m_spModifier->SetGravityObj(kScene.m_spObject);
        }
        kScene.m_spModifier->SetType(static_cast<NiPSysGravityModifier::ForceType>(kCase.m_uiType));
        kScene.m_spModifier->SetDecay(kCase.m_fDecay);
        kScene.m_spModifier->SetTurbulence(kCase.m_fTurbulence);
        kScene.m_spModifier->SetTurbulenceScale(kCase.m_fScale);
        const unsigned int uiSeed = 606;
        msvcrt::srand(uiSeed);
        kScene.Update(1.0f);
        EXPECT_TRUE(NextDrawIsFirstAfter(uiSeed)) << kCase.m_pcLabel;
        // Without particles there is no velocity at index 0 to read, so only the draw check
        // applies.
        if (kCase.m_bParticles) {
            EXPECT_EQ(kScene.Velocity(0) != NiPoint3(1, 1, 1), kCase.m_bChanges) << kCase.m_pcLabel;
        }
    }
}

// Update and UpdateGeneral must agree to the last bit and take the same number of draws. This runs
// both on the same scene and seed over 2 types x decay off and on x turbulence off and on x 25
// trials, 200 scenes in all. Whoever changes the arithmetic of one must change the other in the
// same order of operations.
TEST_F(ForceModifierTest, EachGravityLoopGivesTheGeneralLoopsVelocitiesAndDraws) {
    // A fixed seed repeats the same scenes from run to run, so a failing label can be reproduced.
    // This generator only builds the scenes. The modifier's own draws come from msvcrt.
    std::mt19937 kRandom(20240601u);
    auto Uniform = [&kRandom](float fLow, float fHigh) {
        return std::uniform_real_distribution<float>(fLow, fHigh)(kRandom);
    };
    // The order in which the three Uniform calls run is not fixed by the language, so another
    // compiler may build other points. The test holds for any points and does not depend on
    // particular ones.
    auto Point = [&Uniform](float fReach) {
        return NiPoint3(Uniform(-fReach, fReach), Uniform(-fReach, fReach),
                        Uniform(-fReach, fReach));
    };
    for (std::uint32_t uiType = 0; uiType < 2; uiType++) {
        for (const bool bDecay : {false, true}) {
            for (const bool bTurbulence : {false, true}) {
                for (int iTrial = 0; iTrial < 25; iTrial++) {
                    const std::string kLabel = "type " + std::to_string(uiType) + " decay " +
                                               std::to_string(bDecay) + " turbulence " +
                                               std::to_string(bTurbulence) + " trial " +
                                               std::to_string(iTrial);
                    std::vector<Particle> kParticles;
                    for (int i = 0; i < 20; i++) {
                        kParticles.push_back({Point(20), Point(5), Uniform(0, 1)});
                    }
                    // One particle exactly at the object.
                    const NiPoint3 kAt = Point(10);
                    // The particle at the object is the case with no direction: spherical gravity
                    // has an offset of length 0 there, and both loops must treat it alike.
                    kParticles.push_back({kAt, Point(5), 0.25f});
                    NiMatrix3 kRotate;
                    NiPoint3 kTurnAxis = Point(1);
                    // The rotation needs a unit axis. Without this step the random axis would give
                    // a matrix that also stretches or shears.
                    kTurnAxis.Normalize();
                    kRotate.MakeRotation(Uniform(-NI_PI, NI_PI), kTurnAxis);
                    ForceScene<NiPSysGravityModifier> kScene(kParticles, kAt, kRotate,
                                                             Uniform(0.5f, 3));
                    NiPSysGravityModifier& kGravity = *kScene.m_spModifier;
                    kGravity.SetGravityObj(kScene.m_spObject);
                    kGravity.SetType(static_cast<NiPSysGravityModifier::ForceType>(uiType));
                    kGravity.SetGravityAxis(Point(3));
                    kGravity.SetStrength(Uniform(-4, 4));
                    // Exactly 0 turns the decay off. The lower bound of 0.01 keeps the other
                    // branch away from 0, so that bDecay really decides which case runs. The
                    // turbulence below follows the same rule with 0.0001.
                    kGravity.SetDecay(bDecay ? Uniform(0.01f, 2) : 0.0f);
                    kGravity.SetTurbulence(bTurbulence ? Uniform(0.0001f, 0.01f) : 0.0f);
                    kGravity.SetTurbulenceScale(Uniform(0.1f, 3));

                    const unsigned int uiSeed = static_cast<unsigned int>(kRandom());
                    msvcrt::srand(uiSeed);
                    // Last updates lie between 0 and 1, so at time 1.5 the steps run from 0.5 to
                    // 1.5 seconds and none is 0 or negative.
                    kScene.Update(1.5f);
                    // Stands for the number of draws taken: both runs start from the same seed, so
                    // an equal next draw means that they consumed the same amount.
                    const int iNextAfterLean = msvcrt::rand();
                    std::vector<NiPoint3> kLean;
                    for (std::uint16_t us = 0; us < kParticles.size(); us++) {
                        // Stores a copy, since the next statement overwrites the velocity that the
                        // reference points to.
                        kLean.push_back(kScene.Velocity(us));
                        // Puts the starting velocity back for the second run. Nothing else is
                        // restored, so the comparison relies on Update leaving positions and last
                        // updates as they were.
                        kScene.Data()->GetParticleInfo()[us].m_kVelocity =
                            kParticles[us].m_kVelocity;
                    }
                    // The same seed again, so that UpdateGeneral sees the same turbulence as
                    // Update did.
                    msvcrt::srand(uiSeed);
                    kGravity.UpdateGeneral(1.5f, kScene.Data());
                    const int iNextAfterGeneral = msvcrt::rand();
                    EXPECT_EQ(iNextAfterGeneral, iNextAfterLean) << kLabel;
                    for (std::uint16_t us = 0; us < kParticles.size(); us++) {
                        // Exact equality, not a tolerance: a different grouping of the same
                        // products would already fail.
                        EXPECT_EQ(kScene.Velocity(us), kLean[us]) << kLabel << " particle " << us;
                    }
                }
            }
        }
    }
}

// ---- drag ----

TEST_F(ForceModifierTest, DragTakesItsFullShareUpToRangeFadingToNothingAtRangeFalloff) {
    struct Case {
        const char* m_pcLabel;
        float m_fDistance;
        // The share falls in a straight line from Range 1 to RangeFalloff 3: (3 - 2) / (3 - 1) =
        // 0.5 at distance 2 and (3 - 1.5) / 2 = 0.75 at distance 1.5. From RangeFalloff on the
        // velocity must be exactly unchanged, which -1 marks so that the check needs no tolerance.
        float m_fShare; // of Percentage; negative: unchanged
    };
    const Case akCases[] = {
        {"at the object", 0.0f, 1.0f},
        {"within Range", 0.5f, 1.0f},
        {"at Range", 1.0f, 1.0f},
        {"halfway to RangeFalloff", 2.0f, 0.5f},
        {"a quarter of the way", 1.5f, 0.75f},
        {"at RangeFalloff", 3.0f, -1.0f},
        {"beyond it", 4.0f, -1.0f},
    };
    for (const Case& kCase : akCases) {
        // The distance across the axis: only the distance from the object counts.
        ForceScene<NiPSysDragModifier> kScene({{{0, kCase.m_fDistance, 0}, {2, 1, -1}, 0.99f}});
        kScene.m_spModifier->SetDragObj(kScene.m_spObject);
        kScene.m_spModifier->SetPercentage(0.5f);
        kScene.m_spModifier->SetRange(1.0f);
        kScene.m_spModifier->SetRangeFalloff(3.0f);
        kScene.Update(1.0f);
        const NiPoint3& kV = kScene.Velocity(0);
        // The drag axis is the default (1, 0, 0), so only x is slowed. The other components must
        // keep their exact values.
        EXPECT_EQ(kV.y, 1.0f) << kCase.m_pcLabel;
        EXPECT_EQ(kV.z, -1.0f) << kCase.m_pcLabel;
        if (kCase.m_fShare < 0.0f) {
            EXPECT_EQ(kV.x, 2.0f) << kCase.m_pcLabel;
            continue;
        }
        // 0.01 s is about 0.3 of a thirtieth, so the full share removes 2 x 0.3 x 0.5 = 0.3 and
        // leaves 1.7, and half a share leaves 1.85. The step is kept this short because a product
        // of steps and percentage above 1 is cut to 1.
        const float fSteps = (1.0f - 0.99f) * 30.000029f;
        EXPECT_NEAR(kV.x, 2.0f - 2.0f * fSteps * 0.5f * kCase.m_fShare, 1e-6f) << kCase.m_pcLabel;
    }

    // A step is counted in thirtieths by the single-precision 30.000029, which shows on a fast
    // particle: 1000 along the axis for 0.06 s at Percentage 0.5.
    ForceScene<NiPSysDragModifier> kFast({{{0, 0, 0}, {1000, 0, 0}, 0.94f}});
    kFast.m_spModifier->SetDragObj(kFast.m_spObject);
    kFast.m_spModifier->SetPercentage(0.5f);
    kFast.Update(1.0f);
    const float fStep = 1.0f - 0.94f;
    // 0.06 s is about 1.8 steps, so x falls from 1000 to about 100. The brackets matter, since the
    // next check is exact and another grouping could round differently.
    const float fExpected = 1000.0f - 1000.0f * (fStep * 30.000029f) * 0.5f;
    EXPECT_EQ(kFast.Velocity(0).x, fExpected);
    // Guards the test itself. With a plain 30 the result differs by about 0.0009, far more than
    // the spacing of floats near 100, so the exact check above can tell the two constants apart.
    EXPECT_NE(fExpected, 1000.0f - 1000.0f * (fStep * 30.0f) * 0.5f);
}

// The part removed is limited to the whole axial component. One second at Percentage 0.5 is 30 x
// 0.5 = 15 times that component. Without the limit x would go from 2 to 2 - 30 = -28 and the drag
// would throw the particle backwards.
TEST_F(ForceModifierTest, ALongFrameRemovesTheWholeAxialComponentAndNothingElse) {
    struct Case {
        const char* m_pcLabel;
        NiMatrix3 m_kRotate;
        float m_fScale;
        NiPoint3 m_kAxis;
        float m_fLastUpdate;
        NiPoint3 m_kVelocity;
    };
    const NiMatrix3 kI = NiMatrix3::IDENTITY;
    // The second row sits just past the limit: 0.067 s x 30 x 0.5 is about 1.005. The last row
    // turns the x axis onto +y, so y is the component that goes to 0 and x keeps its 2. An axis of
    // length 5 and an object of scale 4 must not change the result.
    const Case akCases[] = {
        {"a whole second", kI, 1, {1, 0, 0}, 0.0f, {0, 1, -1}},
        {"k x q just above 1", kI, 1, {1, 0, 0}, 1.0f - 0.067f, {0, 1, -1}},
        {"a long axis", kI, 1, {5, 0, 0}, 0.0f, {0, 1, -1}},
        {"a scaled object", kI, 4, {1, 0, 0}, 0.0f, {0, 1, -1}},
        {"the axis turned onto +y", ZRotation(NI_HALF_PI), 1, {1, 0, 0}, 0.0f, {2, 0, -1}},
    };
    for (const Case& kCase : akCases) {
        ForceScene<NiPSysDragModifier> kScene({{{0, 0, 0}, {2, 1, -1}, kCase.m_fLastUpdate}}, {},
                                              kCase.m_kRotate, kCase.m_fScale);
        kScene.m_spModifier->SetDragObj(kScene.m_spObject);
        kScene.m_spModifier->SetDragAxis(kCase.m_kAxis);
        kScene.m_spModifier->SetPercentage(0.5f);
        kScene.Update(1.0f);
        ExpectNear(kScene.Velocity(0), kCase.m_kVelocity, 1e-6f, kCase.m_pcLabel);
    }
    // The plain case exactly.
    ForceScene<NiPSysDragModifier> kScene({{{0, 0, 0}, {2, 1, -1}, 0.0f}});
    kScene.m_spModifier->SetDragObj(kScene.m_spObject);
    kScene.m_spModifier->SetPercentage(0.5f);
    kScene.Update(1.0f);
    // Here the whole of x is taken from itself, so the result is exactly 0 and no tolerance is
    // needed.
    EXPECT_EQ(kScene.Velocity(0), NiPoint3(0, 1, -1));
}

// Each row lacks one thing that the drag needs. A negative percentage must count as no drag and
// not speed the particle up, and an axis of length 1e-7 is treated like a zero one rather than
// being scaled up to unit length.
TEST_F(ForceModifierTest, DragChangesNothingWithoutAnAxisAShareOrAnObject) {
    struct Case {
        const char* m_pcLabel;
        NiPoint3 m_kAxis;
        float m_fPercentage;
        bool m_bObject;
    };
    const Case akCases[] = {
        {"a zero axis", {0, 0, 0}, 0.5f, true},
        {"an axis too short to have a direction", {1e-7f, 0, 0}, 0.5f, true},
        {"percentage 0", {1, 0, 0}, 0.0f, true},
        {"a negative percentage", {1, 0, 0}, -0.5f, true},
        {"no object", {1, 0, 0}, 0.5f, false},
    };
    for (const Case& kCase : akCases) {
        ForceScene<NiPSysDragModifier> kScene({{{0, 0, 0}, {2, 1, -1}, 0.5f}});
        if (kCase.m_bObject) {
            kScene.m_spModifier->SetDragObj(kScene.m_spObject);
        }
        kScene.m_spModifier->SetDragAxis(kCase.m_kAxis);
        kScene.m_spModifier->SetPercentage(kCase.m_fPercentage);
        // Seeded so that the check below can show that drag takes no random draws.
        msvcrt::srand(8);
        kScene.Update(1.0f);
        EXPECT_EQ(kScene.Velocity(0), NiPoint3(2, 1, -1)) << kCase.m_pcLabel;
        EXPECT_TRUE(NextDrawIsFirstAfter(8)) << kCase.m_pcLabel;
    }
}

// ---- bomb ----

struct BombCase {
    const char* m_pcLabel;
    // Plain integers, so that the tables can hold values outside the enums. For the decay 0 is
    // NONE, 1 LINEAR and 2 EXPONENTIAL. For the symmetry 0 is SPHERICAL, 1 CYLINDRICAL and 2
    // PLANAR.
    std::uint32_t m_uiDecayType;
    std::uint32_t m_uiSymmType;
    NiPoint3 m_kPosition;
    NiPoint3 m_kPush; // per second at full strength x falloff; the step is half a second
};

// Runs each case as one particle with the bomb at the origin, Decay 2 and DeltaV 3. The step is 1
// - 0.5 = 0.5 s, so a table push is scaled by 3 x 0.5 = 1.5. A push of (0.5, 0, 0) turns (1, 2, 3)
// into (1.75, 2, 3).
void ExpectBombPushes(const std::vector<BombCase>& kCases, const NiPoint3& kAxis = {0, 0, 1}) {
    for (const BombCase& kCase : kCases) {
        ForceScene<NiPSysBombModifier> kScene({{kCase.m_kPosition, {1, 2, 3}, 0.5f}});
        kScene.m_spModifier->SetBombObj(kScene.m_spObject);
        kScene.m_spModifier->SetBombAxis(kAxis);
        kScene.m_spModifier->SetDecay(2.0f);
        kScene.m_spModifier->SetDeltaV(3.0f);
        kScene.m_spModifier->SetDecayType(
            static_cast<NiPSysBombModifier::DecayType>(kCase.m_uiDecayType));
        kScene.m_spModifier->SetSymmType(
            static_cast<NiPSysBombModifier::SymmType>(kCase.m_uiSymmType));
        msvcrt::srand(9);
        kScene.Update(1.0f);
        ExpectNear(kScene.Velocity(0), NiPoint3(1, 2, 3) + kCase.m_kPush * (3.0f * 0.5f), 1e-6f,
                   kCase.m_pcLabel);
        // A bomb has no random part, so it must leave the generator where the seed put it.
        EXPECT_TRUE(NextDrawIsFirstAfter(9)) << kCase.m_pcLabel;
    }
}

TEST_F(ForceModifierTest, ABombsFalloffEndsAtDecayAndItsCutOffUsesTheStraightDistance) {
    // The exponential falloff is exp(-distance / Decay), so here Decay is a length: distance 1
    // over Decay 2 gives exp(-0.5). For gravity the decay multiplies the distance instead.
    const float fE = std::exp(-0.5f);
    // Two distances are at work. The cut-off uses the straight distance to the bomb: (0.5, 0, 2.4)
    // is 2.45 away and gets nothing, though it lies 0.5 from the axis. The falloff uses the
    // distance that belongs to the symmetry: (0, 1, 1) is 1 from the axis and gets 1 - 1/2 = 0.5,
    // where its straight distance of 1.41 would give 0.29. Decay type NONE skips both.
    ExpectBombPushes({
        {"linear, halfway", 1, 0, {1, 0, 0}, {0.5f, 0, 0}},
        {"linear, at Decay: no push", 1, 0, {0, 2, 0}, {0, 0, 0}},
        {"linear, beyond Decay: unchanged", 1, 0, {2.5f, 0, 0}, {0, 0, 0}},
        {"exponential", 2, 0, {0, 0, -1}, {0, 0, -fE}},
        {"exponential, beyond Decay", 2, 0, {0, 0, -2.5f}, {0, 0, 0}},
        {"no decay type: no cut-off", 0, 0, {5, 0, 0}, {1, 0, 0}},
        {"another decay type: full push within Decay", 7, 0, {1, 0, 0}, {1, 0, 0}},
        {"another decay type: cut off beyond it", 7, 0, {2.5f, 0, 0}, {0, 0, 0}},
        {"cylindrical 0.5 from the axis but 2.45 away", 1, 1, {0.5f, 0, 2.4f}, {0, 0, 0}},
        {"cylindrical, within Decay", 1, 1, {0, 1, 1}, {0, 0.5f, 0}},
        {"planar 0.5 from the plane but 2.45 away", 1, 2, {2.4f, 0, 0.5f}, {0, 0, 0}},
        {"planar, within Decay", 1, 2, {0.5f, 0, 1}, {0, 0, 0.5f}},
    });
}

TEST_F(ForceModifierTest, ABombPushesAwayFromItsCentreAxisOrPlane) {
    // Decay type 0 keeps the push at full strength, so the rows show the direction alone.
    // Spherical makes the whole offset unit: (3, 0, 4) gives (0.6, 0, 0.8). Cylindrical first
    // drops the part along the axis, so (3, 4, 7) gives (0.6, 0.8, 0). Planar picks a side, and a
    // particle exactly on the plane counts as being on the axis side. An unknown symmetry type
    // pushes nothing.
    ExpectBombPushes({
        {"spherical", 0, 0, {3, 0, 4}, {0.6f, 0, 0.8f}},
        {"cylindrical, off the axis", 0, 1, {3, 4, 7}, {0.6f, 0.8f, 0}},
        {"cylindrical, on the axis: no push", 0, 1, {0, 0, 3}, {0, 0, 0}},
        {"planar, above", 0, 2, {1, 2, 0.5f}, {0, 0, 1}},
        {"planar, mirrored below", 0, 2, {1, 2, -0.5f}, {0, 0, -1}},
        {"planar, on the plane", 0, 2, {1, 2, 0}, {0, 0, 1}},
        // Left open where the push has no direction: no push.
        {"spherical, at the centre", 0, 0, {0, 0, 0}, {0, 0, 0}},
        {"spherical, at the centre with a decay", 1, 0, {0, 0, 0}, {0, 0, 0}},
        {"symmetry type 3", 0, 3, {3, 0, 4}, {0, 0, 0}},
        {"symmetry type 0xFFFFFFFF", 0, 0xFFFFFFFF, {0, 0, 4}, {0, 0, 0}},
    });
}

TEST_F(ForceModifierTest, ABombsObjectPlacesAndTurnsItsAxis) {
    struct Case {
        const char* m_pcLabel;
        bool m_bObject;
        NiPoint3 m_kObjectAt;
        NiMatrix3 m_kRotate;
        NiPoint3 m_kAxis;
        std::uint32_t m_uiSymmType;
        NiPoint3 m_kPosition;
        NiPoint3 m_kPush;
    };
    const NiMatrix3 kI = NiMatrix3::IDENTITY;
    // Without an object the bomb sits at the system's origin and uses the axis as stored, so an
    // axis of length 2 doubles the planar push. With an object the axis is turned and made unit,
    // and the push is 1. The rows at (0, 3, 0) show the centre moving: it is above the origin and
    // is pushed up, but below an object at y = 5 and is pushed down.
    const Case akCases[] = {
        {"no object: the system's origin",
         false,
         {0, 5, 0},
         kI,
         {1, 0, 0},
         0,
         {0, 3, 0},
         {0, 1, 0}},
        {"no object: the stored axis as it is", false, {}, kI, {0, 0, 2}, 2, {0, 0, 1}, {0, 0, 2}},
        {"an object moves the centre", true, {0, 5, 0}, kI, {1, 0, 0}, 0, {0, 3, 0}, {0, -1, 0}},
        {"an object's axis is unit", true, {}, kI, {0, 0, 2}, 2, {0, 0, 1}, {0, 0, 1}},
        {"an object turns the axis",
         true,
         {},
         ZRotation(NI_HALF_PI),
         {1, 0, 0},
         2,
         {0, -1, 0},
         {0, -1, 0}},
    };
    for (const Case& kCase : akCases) {
        ForceScene<NiPSysBombModifier> kScene({{kCase.m_kPosition, {0, 0, 0}, 0.0f}},
                                              kCase.m_kObjectAt, kCase.m_kRotate);
        // The scene object exists in each case. Only when it is set here may its place and
        // rotation count, which is why the first row can give it a position that must be ignored.
        if (kCase.m_bObject) {
            kScene.m_spModifier->SetBombObj(kScene.m_spObject);
        }
        kScene.m_spModifier->SetBombAxis(kCase.m_kAxis);
        // With DeltaV 1, a step of one second and a start at rest, the final velocity is the push
        // itself.
        kScene.m_spModifier->SetDeltaV(1.0f);
        kScene.m_spModifier->SetSymmType(
            static_cast<NiPSysBombModifier::SymmType>(kCase.m_uiSymmType));
        kScene.Update(1.0f);
        ExpectNear(kScene.Velocity(0), kCase.m_kPush, 1e-6f, kCase.m_pcLabel);
    }
}

TEST_F(ForceModifierTest, ABombLeavesParticlesThatAreCurrentAndAZeroDecayLengthPushesNothing) {
    // Last updates at, after and just before the time.
    ForceScene<NiPSysBombModifier> kScene(
        {{{1, 0, 0}, {0, 0, 0}, 1.0f}, {{1, 0, 0}, {0, 0, 0}, 2.0f}, {{1, 0, 0}, {0, 0, 0}, 0.5f}});
    // No object is set and the decay type stays NONE, so the bomb is at the origin and nothing but
    // the step can hold a push back. The steps are 0, -1 and 0.5 seconds. A negative step must be
    // skipped, or it would pull the particle towards the bomb.
    kScene.m_spModifier->SetDeltaV(1.0f);
    kScene.Update(1.0f);
    EXPECT_EQ(kScene.Velocity(0), NiPoint3::ZERO);
    EXPECT_EQ(kScene.Velocity(1), NiPoint3::ZERO);
    EXPECT_EQ(kScene.Velocity(2), NiPoint3(0.5f, 0, 0));

    // A linear or exponential falloff over a Decay of 0 lets only particles at the centre
    // through, and would divide 0 by 0 for them.
    for (const std::uint32_t uiDecayType : {1u, 2u}) {
        for (const std::uint32_t uiSymmType : {0u, 1u, 2u}) {
            ForceScene<NiPSysBombModifier> kZero({{{0, 0, 0}, {1, 1, 1}, 0.0f}});
            kZero.m_spModifier->SetBombAxis({0, 0, 1});
            kZero.m_spModifier->SetDeltaV(1.0f);
            kZero.m_spModifier->SetDecayType(
                static_cast<NiPSysBombModifier::DecayType>(uiDecayType));
            kZero.m_spModifier->SetSymmType(static_cast<NiPSysBombModifier::SymmType>(uiSymmType));
            kZero.Update(1.0f);
            // An exact comparison, so a NaN in any component fails it. The planar case matters as
            // well: a particle on the plane does have a push direction, and yet a Decay of 0 must
            // give no push.
            EXPECT_EQ(kZero.Velocity(0), NiPoint3(1, 1, 1)) << uiDecayType << " " << uiSymmType;
        }
    }
}

// ---- records ----

// ModifierRecord
//   The modifier base's part of a modifier named "force", Order 4, active, saved alone.
ByteBuilder ModifierRecord() {
    ByteBuilder kBytes;
    // Order 4 and the name must match what the Sample functions set. The link is null because
    // those modifiers are never added to a system, and the final byte is the active flag.
    kBytes.SizedText("force").U32(4).U32(NiObjectStream::NULL_LINK_ID).U8(1);
    return kBytes;
}

// Each parameter differs from its default, so a field that a load skips shows up as unequal. The
// values are also exact in binary, which lets the bytes and the debug text be compared exactly.
// SampleDrag and SampleBomb follow the same rule.
NiRefPtr<NiPSysGravityModifier> SampleGravity() {
    NiRefPtr<NiPSysGravityModifier> spGravity = new NiPSysGravityModifier;
    spGravity->SetName("force");
    spGravity->SetOrder(4);
    spGravity->SetGravityAxis({0.5f, -1, 2});
    spGravity->SetDecay(0.25f);
    spGravity->SetStrength(3.5f);
    spGravity->SetType(NiPSysGravityModifier::FORCE_SPHERICAL);
    spGravity->SetTurbulence(0.125f);
    spGravity->SetTurbulenceScale(1.5f);
    return spGravity;
}

// The values are repeated in RecordCases and in the debug string test, so a change here has to be
// made there too.
NiRefPtr<NiPSysDragModifier> SampleDrag() {
    NiRefPtr<NiPSysDragModifier> spDrag = new NiPSysDragModifier;
    spDrag->SetName("force");
    spDrag->SetOrder(4);
    spDrag->SetDragAxis({0, 1, 0});
    spDrag->SetPercentage(0.75f);
    spDrag->SetRange(2.0f);
    spDrag->SetRangeFalloff(6.0f);
    return spDrag;
}

// EXPONENTIAL and PLANAR are both stored as 2, which is what the bomb's record ends with.
NiRefPtr<NiPSysBombModifier> SampleBomb() {
    NiRefPtr<NiPSysBombModifier> spBomb = new NiPSysBombModifier;
    spBomb->SetName("force");
    spBomb->SetOrder(4);
    spBomb->SetBombAxis({0, 0, -1});
    spBomb->SetDecay(5.0f);
    spBomb->SetDeltaV(12.0f);
    spBomb->SetDecayType(NiPSysBombModifier::EXPONENTIAL);
    spBomb->SetSymmType(NiPSysBombModifier::PLANAR);
    return spBomb;
}

// GravityRecord
//   SampleGravity's record in a file of uiVersion (files before 10.1.0.114 begin each object
//   with its block group, here none), the turbulence fields when bTurbulence.
ByteBuilder GravityRecord(bool bTurbulence, float fTurbulence = 0.125f, float fScale = 1.5f,
                          std::uint32_t uiVersion = V20) {
    ByteBuilder kBytes;
    if (uiVersion < NiStreamVersion(10, 1, 0, 114)) {
        kBytes.U32(0);
    }
    const ByteBuilder kModifier = ModifierRecord();
    kBytes.Bytes(kModifier.Data(), kModifier.Size());
    // The order is the object link, the axis, decay, strength and force type, where 1 is
    // FORCE_SPHERICAL. The turbulence and its scale come last, so an older record is the same
    // bytes with the end left off.
    kBytes.U32(NiObjectStream::NULL_LINK_ID).Float(0.5f).Float(-1).Float(2);
    kBytes.Float(0.25f).Float(3.5f).U32(1);
    if (bTurbulence) {
        kBytes.Float(fTurbulence).Float(fScale);
    }
    return kBytes;
}

struct RecordCase {
    const char* m_pcLabel;
    // Builds a new modifier on each call and returns it as the base type, so that one loop can
    // handle the three classes.
    std::function<NiRefPtr<NiPSysModifier>()> m_kMake;
    ByteBuilder m_kRecord;
};

std::vector<RecordCase> RecordCases() {
    // ModifierRecord is copied and then extended, so each record starts with the base's fields,
    // followed by those of the class itself.
    ByteBuilder kDrag = ModifierRecord();
    kDrag.U32(NiObjectStream::NULL_LINK_ID).Float(0).Float(1).Float(0);
    kDrag.Float(0.75f).Float(2).Float(6);
    ByteBuilder kBomb = ModifierRecord();
    kBomb.U32(NiObjectStream::NULL_LINK_ID).Float(0).Float(0).Float(-1);
    kBomb.Float(5).Float(12).U32(2).U32(2);
    return {
        {"gravity", [] { return NiRefPtr<NiPSysModifier>(SampleGravity()); }, GravityRecord(true)},
        {"drag", [] { return NiRefPtr<NiPSysModifier>(SampleDrag()); }, kDrag},
        {"bomb", [] { return NiRefPtr<NiPSysModifier>(SampleBomb()); }, kBomb},
    };
}

// Checks each class in four ways: the saved bytes match the hand-written record, the record loads
// into an equal object, a whole stream survives a round trip, and each shortened record is
// refused. The hand-written bytes are needed because a save and a load that share the same mistake
// would still agree with each other.
TEST_F(ForceModifierTest, EachRecordHoldsTheObjectLinkTheAxisAndTheParametersInOrder) {
    for (const RecordCase& kCase : RecordCases()) {
        NiRefPtr<NiPSysModifier> spModifier = kCase.m_kMake();
        SingleObjectStream kWriter;
        EXPECT_EQ(kWriter.Save(spModifier), BytesOf(kCase.m_kRecord)) << kCase.m_pcLabel;

        // Creates the object by its type name rather than with new, so this also fails if the
        // class has no loader registered under that name.
        NiRefPtr<NiObject> spLoaded =
            NiLoaderRegistry::CreateObjectByName(spModifier->GetTypeRecord()->GetName());
        ASSERT_NE(spLoaded, nullptr) << kCase.m_pcLabel;
        SingleObjectStream kReader(V20);
        ASSERT_TRUE(kReader.Load(spLoaded, kCase.m_kRecord)) << kCase.m_pcLabel;
        EXPECT_TRUE(spLoaded->IsEqual(spModifier)) << kCase.m_pcLabel;

        // The single-object helpers handle one bare record. This goes through a full
        // NiObjectStream, where the modifier is the first object in the file.
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spModifier))) << kCase.m_pcLabel;
        EXPECT_TRUE(spModifier->IsEqual(kStream.GetObjectAt(0))) << kCase.m_pcLabel;

        // Tries each length from 0 to one byte short of the record. Reading past the end must be
        // reported at any field, the base's included, and not leave a load that looks successful.
        // Each try gets a new object, so no earlier partial load has touched it.
        for (std::size_t uiSize = 0; uiSize < kCase.m_kRecord.Size(); uiSize++) {
            ByteBuilder kCut;
            kCut.Bytes(kCase.m_kRecord.Data(), uiSize);
            NiRefPtr<NiObject> spCut =
                NiLoaderRegistry::CreateObjectByName(spModifier->GetTypeRecord()->GetName());
            SingleObjectStream kCutReader(V20);
            EXPECT_FALSE(kCutReader.Load(spCut, kCut)) << kCase.m_pcLabel << " cut at " << uiSize;
        }
    }
}

TEST_F(ForceModifierTest, GravityFilesBefore10014HaveNoTurbulence) {
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiVersion;
        bool m_bTurbulence;
    };
    const Case akCases[] = {
        {"10.0.1.13", NiStreamVersion(10, 0, 1, 13), false},
        {"10.0.1.0", NiStreamVersion(10, 0, 1, 0), false},
        {"10.0.1.14", NiStreamVersion(10, 0, 1, 14), true},
        {"20.0.0.4", V20, true},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysGravityModifier> spLoaded = new NiPSysGravityModifier;
        SingleObjectStream kReader(kCase.m_uiVersion);
        // The record holds 0.5 and 4, which are neither the defaults 0 and 1 nor SampleGravity's
        // 0.125 and 1.5. A match can therefore only come from reading the record.
        ASSERT_TRUE(kReader.Load(spLoaded,
                                 GravityRecord(kCase.m_bTurbulence, 0.5f, 4.0f, kCase.m_uiVersion)))
            << kCase.m_pcLabel;
        const float fTurbulence = kCase.m_bTurbulence ? 0.5f : 0.0f;
        const float fScale = kCase.m_bTurbulence ? 4.0f : 1.0f;
        EXPECT_EQ(spLoaded->GetTurbulence(), fTurbulence) << kCase.m_pcLabel;
        EXPECT_EQ(spLoaded->GetTurbulenceScale(), fScale) << kCase.m_pcLabel;
        // The other fields must load the same from each version, so the expected object is the
        // sample with just the two turbulence values replaced.
        NiRefPtr<NiPSysGravityModifier> spExpected = SampleGravity();
        spExpected->SetTurbulence(fTurbulence);
        spExpected->SetTurbulenceScale(fScale);
        EXPECT_TRUE(spLoaded->IsEqual(spExpected)) << kCase.m_pcLabel;

        // Its 20.0.0.4 form writes both fields.
        SingleObjectStream kWriter;
        // Saving a modifier from an old file writes it in the new form, with 0 and 1 in the two
        // fields that the old file did not have.
        EXPECT_EQ(kWriter.Save(spLoaded), BytesOf(GravityRecord(true, fTurbulence, fScale)))
            << kCase.m_pcLabel;
    }
    // An old file read into a modifier that had turbulence leaves it with none.
    NiRefPtr<NiPSysGravityModifier> spReused = SampleGravity();
    const std::uint32_t uiOld = NiStreamVersion(10, 0, 1, 13);
    SingleObjectStream kReader(uiOld);
    // With bTurbulence false the two zeros passed here are never written to the record.
    ASSERT_TRUE(kReader.Load(spReused, GravityRecord(false, 0.0f, 0.0f, uiOld)));
    EXPECT_EQ(spReused->GetTurbulence(), 0.0f);
    EXPECT_EQ(spReused->GetTurbulenceScale(), 1.0f);
}

// Other tests here lean on these defaults, such as the x axis for drag, a strength of 1 for
// gravity and NONE for a bomb's decay type. A changed default can therefore fail tests that never
// mention it.
TEST_F(ForceModifierTest, TheDefaultsAreThoseOfTheRecordsFields) {
    NiRefPtr<NiPSysGravityModifier> spGravity = new NiPSysGravityModifier;
    EXPECT_EQ(spGravity->GetGravityObj(), nullptr);
    EXPECT_EQ(spGravity->GetGravityAxis(), NiPoint3(1, 0, 0));
    EXPECT_EQ(spGravity->GetDecay(), 0.0f);
    EXPECT_EQ(spGravity->GetStrength(), 1.0f);
    EXPECT_EQ(spGravity->GetType(), NiPSysGravityModifier::FORCE_PLANAR);
    EXPECT_EQ(spGravity->GetTurbulence(), 0.0f);
    EXPECT_EQ(spGravity->GetTurbulenceScale(), 1.0f);
    NiRefPtr<NiPSysDragModifier> spDrag = new NiPSysDragModifier;
    EXPECT_EQ(spDrag->GetDragAxis(), NiPoint3(1, 0, 0));
    EXPECT_EQ(spDrag->GetPercentage(), 0.05f);
    EXPECT_EQ(spDrag->GetRange(), std::numeric_limits<float>::max());
    EXPECT_EQ(spDrag->GetRangeFalloff(), std::numeric_limits<float>::max());
    NiRefPtr<NiPSysBombModifier> spBomb = new NiPSysBombModifier;
    EXPECT_EQ(spBomb->GetBombAxis(), NiPoint3(1, 0, 0));
    EXPECT_EQ(spBomb->GetDecay(), 0.0f);
    EXPECT_EQ(spBomb->GetDeltaV(), 0.0f);
    EXPECT_EQ(spBomb->GetDecayType(), NiPSysBombModifier::NONE);
    EXPECT_EQ(spBomb->GetSymmType(), NiPSysBombModifier::SPHERICAL);

    // A default drag without ranges takes its share everywhere.
    ForceScene<NiPSysDragModifier> kScene({{{1e15f, 0, 0}, {1, 0, 0}, 0.0f}});
    kScene.m_spModifier->SetDragObj(kScene.m_spObject);
    // A thirtieth of a second is one step, so the default 0.05 takes 1 x 0.05 off and leaves 0.95.
    // The particle is 1e15 away, which is still within the default range of the largest float, and
    // the square of that distance, 1e30, still fits in a float.
    kScene.Update(1.0f / 30.0f);
    EXPECT_NEAR(kScene.Velocity(0).x, 0.95f, 1e-5f);
}

// ---- equality and inspection ----

TEST_F(ForceModifierTest, EveryParameterAndTheObjectsTakePartInEquality) {
    struct Case {
        const char* m_pcLabel;
        std::function<NiRefPtr<NiPSysModifier>()> m_kMake;
        std::vector<std::function<void(NiPSysModifier&)>> m_kChanges;
    };
    // Wraps a change to one class as a function of the base, so that the three classes fit in one
    // table. A lambda without captures converts to the plain function pointer taken here, and one
    // with captures would not compile. The cast is unchecked, so a change must stand in the row
    // whose m_kMake builds that same class. D and B work the same way.
    auto G = [](void (*pfn)(NiPSysGravityModifier&)) {
        return [pfn](NiPSysModifier& k) { pfn(static_cast<NiPSysGravityModifier&>(k)); };
    };
    auto D = [](void (*pfn)(NiPSysDragModifier&)) {
        return [pfn](NiPSysModifier& k) { pfn(static_cast<NiPSysDragModifier&>(k)); };
    };
    auto B = [](void (*pfn)(NiPSysBombModifier&)) {
        return [pfn](NiPSysModifier& k) { pfn(static_cast<NiPSysBombModifier&>(k)); };
    };
    const Case akCases[] = {
        {"gravity",
         [] { return NiRefPtr<NiPSysModifier>(SampleGravity()); },
         {G([](NiPSysGravityModifier& k) {
              k.SetGravityAxis({0.5f, -1, 2.5f});
          }),
          G([](NiPSysGravityModifier& k) { k.SetDecay(0); }),
          G([](NiPSysGravityModifier& k) { k.SetStrength(1); }),
          G([](NiPSysGravityModifier& k) { k.SetType(NiPSysGravityModifier::FORCE_PLANAR); }),
          G([](NiPSysGravityModifier& k) { k.SetTurbulence(0); }),
          G([](NiPSysGravityModifier& k) { k.SetTurbulenceScale(1); }),
          G([](NiPSysGravityModifier& k) { k.SetOrder(5); })}},
        {"drag",
         [] { return NiRefPtr<NiPSysModifier>(SampleDrag()); },
         {D([](NiPSysDragModifier& k) {
              k.SetDragAxis({0, 1, 1});
          }),
          D([](NiPSysDragModifier& k) { k.SetPercentage(0.5f); }),
          D([](NiPSysDragModifier& k) { k.SetRange(3); }),
          D([](NiPSysDragModifier& k) { k.SetRangeFalloff(7); })}},
        {"bomb",
         [] { return NiRefPtr<NiPSysModifier>(SampleBomb()); },
         {B([](NiPSysBombModifier& k) {
              k.SetBombAxis({0, 0, 1});
          }),
          B([](NiPSysBombModifier& k) { k.SetDecay(4); }),
          B([](NiPSysBombModifier& k) { k.SetDeltaV(11); }),
          B([](NiPSysBombModifier& k) { k.SetDecayType(NiPSysBombModifier::LINEAR); }),
          B([](NiPSysBombModifier& k) { k.SetSymmType(NiPSysBombModifier::CYLINDRICAL); })}},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysModifier> spModifier = kCase.m_kMake();
        // Two separately built modifiers must be equal. Without this, the unequal results below
        // would prove nothing.
        EXPECT_TRUE(kCase.m_kMake()->IsEqual(spModifier)) << kCase.m_pcLabel;
        for (std::size_t ui = 0; ui < kCase.m_kChanges.size(); ui++) {
            NiRefPtr<NiPSysModifier> spOther = kCase.m_kMake();
            // Makes one change to a fresh copy, so a field that IsEqual leaves out cannot hide
            // behind another difference. The index in the message is the position of the change in
            // its row.
            kCase.m_kChanges[ui](*spOther);
            EXPECT_FALSE(spOther->IsEqual(spModifier)) << kCase.m_pcLabel << " " << ui;
            // Asked in both directions, since each side runs its own IsEqual and the answer must
            // be the same.
            EXPECT_FALSE(spModifier->IsEqual(spOther)) << kCase.m_pcLabel << " " << ui;
        }
    }

    // The objects: none on both sides, equal ones, or unequal.
    NiRefPtr<NiNode> spA = MakeObject("a", {1, 2, 3});
    NiRefPtr<NiNode> spSameAsA = MakeObject("a", {1, 2, 3});
    NiRefPtr<NiNode> spB = MakeObject("b", {1, 2, 3});
    struct ObjectCase {
        const char* m_pcLabel;
        // These raw pointers own nothing. The reference pointers above keep the objects alive for
        // the whole loop.
        NiAVObject* m_pkOne;
        NiAVObject* m_pkOther;
        bool m_bEqual;
    };
    const ObjectCase akObjects[] = {
        {"equal objects", spA, spSameAsA, true},
        {"one object only", spA, nullptr, false},
        {"objects of other names", spA, spB, false},
    };
    for (const ObjectCase& kCase : akObjects) {
        // Both sides start as equal samples, so the objects set next are all that can make them
        // differ. The row with a null on one side is checked both ways, so neither side may follow
        // its link without testing it.
        NiRefPtr<NiPSysGravityModifier> spG1 = SampleGravity();
        NiRefPtr<NiPSysGravityModifier> spG2 = SampleGravity();
        spG1->SetGravityObj(kCase.m_pkOne);
        spG2->SetGravityObj(kCase.m_pkOther);
        EXPECT_EQ(spG1->IsEqual(spG2), kCase.m_bEqual) << "gravity, " << kCase.m_pcLabel;
        EXPECT_EQ(spG2->IsEqual(spG1), kCase.m_bEqual) << "gravity, " << kCase.m_pcLabel;
        NiRefPtr<NiPSysDragModifier> spD1 = SampleDrag();
        NiRefPtr<NiPSysDragModifier> spD2 = SampleDrag();
        spD1->SetDragObj(kCase.m_pkOne);
        spD2->SetDragObj(kCase.m_pkOther);
        EXPECT_EQ(spD1->IsEqual(spD2), kCase.m_bEqual) << "drag, " << kCase.m_pcLabel;
        EXPECT_EQ(spD2->IsEqual(spD1), kCase.m_bEqual) << "drag, " << kCase.m_pcLabel;
        NiRefPtr<NiPSysBombModifier> spB1 = SampleBomb();
        NiRefPtr<NiPSysBombModifier> spB2 = SampleBomb();
        spB1->SetBombObj(kCase.m_pkOne);
        spB2->SetBombObj(kCase.m_pkOther);
        EXPECT_EQ(spB1->IsEqual(spB2), kCase.m_bEqual) << "bomb, " << kCase.m_pcLabel;
        EXPECT_EQ(spB2->IsEqual(spB1), kCase.m_bEqual) << "bomb, " << kCase.m_pcLabel;
    }
}

// Tail
//   The last uiCount lines of pkObject's debug strings.
std::vector<std::string> Tail(NiObject* pkObject, std::size_t uiCount) {
    const std::vector<std::string> kLines = DebugLines(pkObject);
    // With fewer lines than asked for, the subtraction below would step in front of the first one.
    // Returning them all lets the caller's comparison fail and print what there was.
    if (kLines.size() < uiCount) {
        return kLines;
    }
    // The count is made signed before it is negated, as the negative of an unsigned count would
    // wrap round to a huge positive offset.
    return std::vector<std::string>(kLines.end() - static_cast<long>(uiCount), kLines.end());
}

TEST_F(ForceModifierTest, TheDebugStringsNameTheObjectAndTheTypes) {
    NiRefPtr<NiNode> spObject = MakeObject("pull", {0, 0, 0});
    NiRefPtr<NiPSysGravityModifier> spGravity = SampleGravity();
    const std::vector<std::string> kGravity = {"--- NiPSysGravityModifier ---",
                                               "Gravity Object = None",
                                               "Gravity Axis = (0.5,-1,2)",
                                               "Decay = 0.25",
                                               "Strength = 3.5",
                                               "Turbulence = 0.125",
                                               "TurbulenceScale = 1.5",
                                               "Force Type = FORCE_SPHERICAL"};
    // Compares the whole end of the output, so the class's own header and fields must come last,
    // in this order and with nothing after them. What the base classes print before that is not
    // checked here.
    EXPECT_EQ(Tail(spGravity, kGravity.size()), kGravity);
    spGravity->SetGravityObj(spObject);
    spGravity->SetType(NiPSysGravityModifier::FORCE_PLANAR);
    EXPECT_TRUE(ContainsInOrder(DebugLines(spGravity),
                                {"Gravity Object = pull", "Force Type = FORCE_PLANAR"}));
    // 5 is not a force type. The text must fall back to "Unknown" rather than index past a table
    // of names.
    spGravity->SetType(static_cast<NiPSysGravityModifier::ForceType>(5));
    EXPECT_TRUE(ContainsInOrder(DebugLines(spGravity), {"Force Type = Unknown"}));

    const std::vector<std::string> kDrag = {
        "--- NiPSysDragModifier ---", "Drag Object = None", "Drag Axis = (0,1,0)",
        "Percentage = 0.75",          "Range = 2",          "RangeFalloff = 6"};
    // The temporary that SampleDrag returns lives until the end of the full expression, so the raw
    // pointer stays valid while Tail runs.
    EXPECT_EQ(Tail(SampleDrag(), kDrag.size()), kDrag);

    NiRefPtr<NiPSysBombModifier> spBomb = SampleBomb();
    spBomb->SetBombObj(spObject);
    const std::vector<std::string> kBomb = {"--- NiPSysBombModifier ---",
                                            "Bomb Object = pull",
                                            "Bomb Axis = (0,0,-1)",
                                            "Decay = 5",
                                            "DeltaV = 12",
                                            "Decay Type = EXPONENTIAL",
                                            "Symmetry Type = PLANAR"};
    EXPECT_EQ(Tail(spBomb, kBomb.size()), kBomb);
    struct Case {
        std::uint32_t m_uiDecayType;
        std::uint32_t m_uiSymmType;
        const char* m_pcDecay;
        const char* m_pcSymm;
    };
    // With EXPONENTIAL and PLANAR checked above, these rows cover the remaining names of both
    // enums, and 3 is the first value past the end of each.
    const Case akCases[] = {
        {0, 0, "NONE", "SPHERICAL"}, {1, 1, "LINEAR", "CYLINDRICAL"}, {3, 3, "Unknown", "Unknown"}};
    for (const Case& kCase : akCases) {
        spBomb->SetDecayType(static_cast<NiPSysBombModifier::DecayType>(kCase.m_uiDecayType));
        spBomb->SetSymmType(static_cast<NiPSysBombModifier::SymmType>(kCase.m_uiSymmType));
        // The two types are the last two lines that a bomb prints, so a tail of two is enough.
        EXPECT_EQ(Tail(spBomb, 2),
                  (std::vector<std::string>{std::string("Decay Type = ") + kCase.m_pcDecay,
                                            std::string("Symmetry Type = ") + kCase.m_pcSymm}));
    }
}

} // namespace
