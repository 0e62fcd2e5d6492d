/*
 * Runs the gravity, drag, radial, turbulence, vortex and air field modifiers on small particle
 * systems and checks the velocities they leave, then their saved bytes, equality, clones, debug
 * text and object links. A typical test makes a field, wraps it in a FieldScene that supplies a
 * system and an object, places particles, calls Update and compares with numbers worked out by
 * hand. Random kicks come from one msvcrt sequence, so a test that predicts them seeds it, runs
 * the field and reads what it needs before the expectations seed it again. CompareLoops instead
 * calls a field's two loops directly on twin systems.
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
#include "engine/core/scene/NiNode.h"
#include "engine/particles/NiPSysAirFieldModifier.h"
#include "engine/particles/NiPSysDragFieldModifier.h"
#include "engine/particles/NiPSysGravityFieldModifier.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysRadialFieldModifier.h"
#include "engine/particles/NiPSysTurbulenceFieldModifier.h"
#include "engine/particles/NiPSysVortexFieldModifier.h"
#include "engine/particles/NiParticleRandom.h"
#include "engine/particles/tests/PSysTestSupport.h"

namespace {

using FieldModifierTest = ParticleTest;

// Stands for no update yet in the state a field keeps: a new air field reports it as its last
// update time and in each coordinate of its last position, and a clone of a turbulence field
// reports its negative as the last kick time.
constexpr float FLT_BIG = std::numeric_limits<float>::max();

// NewField
//   A named field modifier of class T with the given Magnitude.
template <class T>
NiRefPtr<T> NewField(float fMagnitude) {
    // The name is part of what later tests compare: FieldRecord is given "field" for the saved
    // bytes, and the debug text expects Name = field.
    NiRefPtr<T> spField = new T;
    spField->SetName("field");
    spField->SetMagnitude(fMagnitude);
    return spField;
}

// A system of usLive particles (all at the origin, at rest, last updated at 0) holding a field
// modifier whose object is a node at the identity.
struct FieldScene {
    // The default capacity of 8 leaves room beyond the live particles, so a scene with usLive 0
    // still has slots that a test can write to.
    explicit FieldScene(NiPSysFieldModifier* pkField, std::uint16_t usLive = 1,
                        std::uint16_t usCapacity = 8)
        : m_spSystem(MakeSystem(usCapacity, usLive)), m_spObject(new NiNode), m_spField(pkField) {
        m_spObject->SetName("field object");
        m_spObject->Update(0.0f);
        m_spField->SetFieldObj(m_spObject);
        m_spSystem->AddModifier(m_spField);
    }

    NiPSysData* Data() const { return m_spSystem->GetPSysData(); }
    // Returns a reference into the particle data, so a later Update shows through it. A test that
    // needs the value from before an update has to copy it first, as the turbulence test does.
    NiPoint3& Velocity(std::uint16_t us) const { return Data()->GetParticleInfo()[us].m_kVelocity; }
    void Place(std::uint16_t us, const NiPoint3& kPosition, const NiPoint3& kVelocity = {},
               float fLastUpdate = 0.0f) const {
        // Sets position, velocity and last update time together, so calling it again between
        // updates also clears the velocity gained so far. fLastUpdate decides the time step: an
        // update at 1 with a last update at 0.25 integrates over 0.75.
        SetParticle(*Data(), us, kPosition, kVelocity, 0.0f, 10.0f, fLastUpdate);
    }
    // MoveObject
    //   The field object at kTranslate, turned by kRotate, its world data brought up to date.
    void MoveObject(const NiPoint3& kTranslate, const NiMatrix3& kRotate = NiMatrix3::IDENTITY,
                    float fScale = 1.0f) const {
        m_spObject->SetTranslate(kTranslate);
        m_spObject->SetRotate(kRotate);
        m_spObject->SetScale(fScale);
        m_spObject->Update(0.0f);
    }

    NiRefPtr<NiParticleSystem> m_spSystem;
    NiRefPtr<NiNode> m_spObject;
    NiRefPtr<NiPSysFieldModifier> m_spField;
};

// The tolerance applies to each component by itself, for results that pass through a rotation, a
// root or a division. Results that are exact in binary are often compared with EXPECT_EQ instead.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance,
                const std::string& kLabel) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance) << kLabel;
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance) << kLabel;
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance) << kLabel;
}

// The sign of the turn matters to the expected values: NI_HALF_PI takes +x to -y, which the
// gravity, vortex and air tests rely on.
NiMatrix3 ZTurn(float fAngle) {
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(fAngle);
    return kTurn;
}

// ---- gravity field ----

TEST_F(FieldModifierTest, AGravityFieldPullsEveryMovingParticleAlongItsUnitDirection) {
    NiRefPtr<NiPSysGravityFieldModifier> spGravity = NewField<NiPSysGravityFieldModifier>(2.0f);
    // The length of 5 must not count: over one second Magnitude 2 adds 2 along z, not 10.
    spGravity->SetDirection({0, 0, 5});
    FieldScene kScene(spGravity, 4);
    kScene.Place(0, {0, 0, 0}, {1, 0, 0}, 0.0f);
    // A step of 1 - 0.25 = 0.75 adds 2 x 0.75 = 1.5 to a z velocity of -1, which gives 0.5. The
    // distance plays no part, as no attenuation is set.
    kScene.Place(1, {30, -7, 2}, {0, 0, -1}, 0.25f);
    kScene.Place(2, {5, 5, 5}, {0, 3, 0}, 1.0f); // nothing to integrate
    kScene.Place(3, {-1, 0, 0}, {0, 0, 0}, 0.5f);
    spGravity->Update(1.0f, kScene.Data());
    EXPECT_EQ(kScene.Velocity(0), NiPoint3(1, 0, 2));
    EXPECT_EQ(kScene.Velocity(1), NiPoint3(0, 0, 0.5f));
    EXPECT_EQ(kScene.Velocity(2), NiPoint3(0, 3, 0));
    EXPECT_EQ(kScene.Velocity(3), NiPoint3(0, 0, 1));

    // The direction turns with the object: a quarter about z takes +x to -y.
    spGravity->SetDirection({3, 0, 0});
    // The object also moves to (4, 4, 4), which must not matter: the pull follows the turned
    // direction and does not aim at the object. With a step of 0.5 the gain is 2 x 0.5 = 1 along
    // -y.
    kScene.MoveObject({4, 4, 4}, ZTurn(NI_HALF_PI));
    kScene.Place(0, {0, 0, 0}, {0, 0, 0}, 0.5f);
    spGravity->Update(1.0f, kScene.Data());
    ExpectNear(kScene.Velocity(0), {0, -1, 0}, 1e-6f, "turned object");
}

// With Attenuation 2 the pull is divided by the squared distance, but by no less than 1: distance
// 2 gives 2 / 4 = 0.5 and distance 4 gives 2 / 16 = 0.125, while 0, 0.5 and 1 keep the full 2. The
// lower bound also gives the particle at the centre a finite gain.
TEST_F(FieldModifierTest, GravityAttenuationDividesByTheDistancePowerAboveOne) {
    struct Case {
        float m_fDistance;
        float m_fGain; // Magnitude 2 over one second
    };
    const Case akCases[] = {{0.0f, 2.0f}, {0.5f, 2.0f}, {1.0f, 2.0f}, {2.0f, 0.5f}, {4.0f, 0.125f}};
    NiRefPtr<NiPSysGravityFieldModifier> spGravity = NewField<NiPSysGravityFieldModifier>(2.0f);
    spGravity->SetDirection({0, 0, 5});
    spGravity->SetAttenuation(2.0f);
    FieldScene kScene(spGravity, static_cast<std::uint16_t>(std::size(akCases)));
    const NiPoint3 kCenter(1, 1, 1);
    kScene.MoveObject(kCenter);
    // The particles are spread along y while the pull is along z, so distance and gain stay apart.
    // Offsets from kCenter show that the distance is measured from the object and not from the
    // origin.
    for (std::uint16_t us = 0; us < std::size(akCases); us++) {
        kScene.Place(us, kCenter + NiPoint3(0, akCases[us].m_fDistance, 0));
    }
    spGravity->Update(1.0f, kScene.Data());
    for (std::uint16_t us = 0; us < std::size(akCases); us++) {
        EXPECT_NEAR(kScene.Velocity(us).z, akCases[us].m_fGain, 1e-6f)
            << "distance " << akCases[us].m_fDistance;
        EXPECT_EQ(kScene.Velocity(us).x, 0.0f);
    }
}

// ---- the cut-off ----

struct CutOffCase {
    const char* m_pcLabel;
    // A factory and not a field, because each case runs twice in a scene of its own. Turbulence
    // keeps its last kick time and air its last position, so a field carried over from the first
    // run would begin the second with that state.
    std::function<NiRefPtr<NiPSysFieldModifier>()> m_fnMake;
};

// Two particles lie at distance 10 and one just beyond it. The limit is inclusive, so 10 still
// feels the field and 10.001 does not, and both loops of a field have to agree on that.
TEST_F(FieldModifierTest, TheCutOffKeepsDistanceTenAndDropsTenPointZeroZeroOneInEveryLoop) {
    // Each field with the settings of its lean loop and of its general one. The air field's
    // general loop is reached through Inherit Velocity: with an attenuated falloff a particle
    // at exactly Max Distance gets a factor of 0.
    const CutOffCase akCases[] = {
        {"gravity, Attenuation 0",
         [] {
             NiRefPtr<NiPSysGravityFieldModifier> sp = NewField<NiPSysGravityFieldModifier>(1.0f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         }},
        {"gravity, Attenuation 1",
         [] {
             NiRefPtr<NiPSysGravityFieldModifier> sp = NewField<NiPSysGravityFieldModifier>(1.0f);
             sp->SetAttenuation(1.0f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         }},
        {"drag, lean loop",
         [] { return NiRefPtr<NiPSysFieldModifier>(NewField<NiPSysDragFieldModifier>(0.5f)); }},
        {"drag, general loop",
         [] {
             NiRefPtr<NiPSysDragFieldModifier> sp = NewField<NiPSysDragFieldModifier>(0.5f);
             sp->SetAttenuation(0.5f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         }},
        {"radial, Attenuation 0",
         [] { return NiRefPtr<NiPSysFieldModifier>(NewField<NiPSysRadialFieldModifier>(1.0f)); }},
        {"radial, Attenuation 1",
         [] {
             NiRefPtr<NiPSysRadialFieldModifier> sp = NewField<NiPSysRadialFieldModifier>(1.0f);
             sp->SetAttenuation(1.0f);
             // RadialType has to be above 0 as well: with 0 the lean loop serves the field
             // whatever its Attenuation, as the radial comparisons made through CompareLoops show.
             sp->SetRadialType(1.0f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         }},
        {"turbulence, Attenuation 0",
         [] {
             return NiRefPtr<NiPSysFieldModifier>(NewField<NiPSysTurbulenceFieldModifier>(1.0f));
         }},
        {"turbulence, Attenuation 1",
         [] {
             NiRefPtr<NiPSysTurbulenceFieldModifier> sp =
                 NewField<NiPSysTurbulenceFieldModifier>(1.0f);
             sp->SetAttenuation(1.0f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         }},
        {"vortex, lean loop",
         [] {
             NiRefPtr<NiPSysVortexFieldModifier> sp = NewField<NiPSysVortexFieldModifier>(1.0f);
             // A vortex with a zero axis pushes nothing, so the case sets one across the offsets:
             // about z, a particle at (10, 0, 0) is pushed along y.
             sp->SetDirection({0, 0, 1});
             return NiRefPtr<NiPSysFieldModifier>(sp);
         }},
        {"vortex, general loop",
         [] {
             NiRefPtr<NiPSysVortexFieldModifier> sp = NewField<NiPSysVortexFieldModifier>(1.0f);
             sp->SetDirection({0, 0, 1});
             sp->SetAttenuation(1.0f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         }},
        {"air, lean loop",
         [] {
             NiRefPtr<NiPSysAirFieldModifier> sp = NewField<NiPSysAirFieldModifier>(3.0f);
             // The wind blows along x and the particles start along z, so none is already as fast
             // as the wind and those within range gain 3 x 1 x 0.5 = 1.5 along x.
             sp->SetDirection({1, 0, 0});
             sp->SetAirFriction(1.0f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         }},
        {"air, general loop",
         [] {
             NiRefPtr<NiPSysAirFieldModifier> sp = NewField<NiPSysAirFieldModifier>(3.0f);
             sp->SetDirection({1, 0, 0});
             sp->SetAirFriction(1.0f);
             sp->SetInheritVelocity(1.0f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         }},
    };
    // Not at rest, so that drag has something to remove: its unattenuated share is 0.5 x 0.5 =
    // 0.25 over the half second. From a start of zero the drag cases would show no change at any
    // distance.
    const NiPoint3 kStart(0, 0, 1);
    for (const CutOffCase& kCase : akCases) {
        // The run without the cut-off is the control. There the third particle must move, which
        // shows that in the other run it is the cut-off, and not the field's settings, that leaves
        // it alone.
        for (const bool bUseMaxDistance : {true, false}) {
            const std::string kLabel =
                std::string(kCase.m_pcLabel) + (bUseMaxDistance ? ", cut off" : ", no cut-off");
            FieldScene kScene(kCase.m_fnMake(), 3);
            kScene.m_spField->SetUseMaxDistance(bUseMaxDistance);
            kScene.m_spField->SetMaxDistance(10.0f);
            kScene.Place(0, {10, 0, 0}, kStart);
            // Since 36 + 64 = 100, this particle is at exactly 10 without lying on a coordinate
            // axis.
            kScene.Place(1, {6, 8, 0}, kStart);
            kScene.Place(2, {10.001f, 0, 0}, kStart);
            kScene.m_spField->Update(0.5f, kScene.Data());
            EXPECT_NE(kScene.Velocity(0), kStart) << kLabel;
            EXPECT_NE(kScene.Velocity(1), kStart) << kLabel;
            // One expectation serves both runs: the left side is true when the third particle
            // changed, which has to hold just when the cut-off is off.
            EXPECT_EQ(kScene.Velocity(2) != kStart, !bUseMaxDistance) << kLabel;
        }
    }
}

// ---- drag field ----

TEST_F(FieldModifierTest, ADragFieldRemovesItsShareOfTheVelocity) {
    // The share removed is Magnitude x dt, held at 1 so that a strong drag stops a particle and
    // does not reverse it: 0.5 x 0.5 = 0.25 turns (4, -2, 1) into (3, -1.5, 0.75), while shares of
    // 1 and 2 both end at zero. Attenuation divides the share by 1 + distance x Attenuation: at
    // distance 3 that is 0.25 / 4 = 0.0625, and 4 becomes 3.75.
    struct Case {
        const char* m_pcLabel;
        float m_fMagnitude;
        float m_fAttenuation;
        bool m_bUseDirection;
        NiPoint3 m_kDirection;
        NiPoint3 m_kPosition;
        NiPoint3 m_kVelocity;
        NiPoint3 m_kResult; // after 0.5 s
    };
    // With a direction the share is scaled by the cosine between velocity and direction, then
    // taken from the whole velocity, not just from its part along the direction. For (1, 1, 0) and
    // +x the cosine is about 0.7071, so both components shrink to about 0.8232. Against the
    // direction the cosine is -1, the share -0.25, and -2 becomes -2.5.
    const float fDiagonal = 1.0f - 0.25f * std::sqrt(0.5f);
    const Case akCases[] = {
        {"share 0.25", 0.5f, 0, false, {}, {0, 0, 0}, {4, -2, 1}, {3, -1.5f, 0.75f}},
        {"share 1 stops it", 2.0f, 0, false, {}, {1, 1, 1}, {4, -2, 1}, {0, 0, 0}},
        {"share 2 stops it", 4.0f, 0, false, {}, {1, 1, 1}, {4, -2, 1}, {0, 0, 0}},
        {"attenuated at distance 3", 0.5f, 1.0f, false, {}, {0, 3, 0}, {4, 0, 0}, {3.75f, 0, 0}},
        {"along the direction", 0.5f, 0, true, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {1.5f, 0, 0}},
        {"against it: sped up", 0.5f, 0, true, {2, 0, 0}, {0, 0, 0}, {-2, 0, 0}, {-2.5f, 0, 0}},
        {"across it: untouched", 0.5f, 0, true, {2, 0, 0}, {0, 0, 0}, {0, 3, 0}, {0, 3, 0}},
        {"at rest with a direction", 0.5f, 0, true, {2, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"diagonally", 0.5f, 0, true, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}, {fDiagonal, fDiagonal, 0}},
        {"a zero direction drags plainly", 0.5f, 0, true, {}, {0, 0, 0}, {4, 0, 0}, {3, 0, 0}},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysDragFieldModifier> spDrag =
            NewField<NiPSysDragFieldModifier>(kCase.m_fMagnitude);
        spDrag->SetAttenuation(kCase.m_fAttenuation);
        spDrag->SetUseDirection(kCase.m_bUseDirection);
        // A zero direction has no angle to the velocity, so with the flag on it has to act as if
        // the flag were off: 4 x 0.75 = 3.
        spDrag->SetDirection(kCase.m_kDirection);
        FieldScene kScene(spDrag);
        kScene.Place(0, kCase.m_kPosition, kCase.m_kVelocity);
        spDrag->Update(0.5f, kScene.Data());
        ExpectNear(kScene.Velocity(0), kCase.m_kResult, 1e-6f, kCase.m_pcLabel);
    }
}

// ---- radial field ----

TEST_F(FieldModifierTest, ARadialFieldPushesInProportionToTheOffset) {
    // The gain is offset x Magnitude x dt, so with 2 x 0.5 = 1 an unattenuated particle gains its
    // own offset. Attenuation divides that by distance^Attenuation x RadialType, held at no less
    // than 1: at distance 4 the divisor is 16 x 0.5 = 8 and the gain 4 / 8 = 0.5, while at
    // distance 1 the product 0.5 is raised to 1.
    struct Case {
        const char* m_pcLabel;
        float m_fMagnitude;
        float m_fAttenuation;
        float m_fRadialType;
        NiPoint3 m_kOffset;
        NiPoint3 m_kGain; // over 0.5 s
    };
    const Case akCases[] = {
        {"Attenuation 0", 2.0f, 0, 0, {1, 2, 3}, {1, 2, 3}},
        {"twice as far, twice the push", 2.0f, 0, 0, {2, 4, 6}, {2, 4, 6}},
        {"a negative Magnitude pulls", -2.0f, 0, 0, {1, 2, 3}, {-1, -2, -3}},
        {"at the centre", 2.0f, 0, 0, {0, 0, 0}, {0, 0, 0}},
        {"attenuated, divisor 16 x 0.5", 2.0f, 2.0f, 0.5f, {0, 4, 0}, {0, 0.5f, 0}},
        {"attenuated, divisor held at 1", 2.0f, 2.0f, 0.5f, {0, 1, 0}, {0, 1, 0}},
        {"RadialType 0 holds it at 1", 2.0f, 2.0f, 0.0f, {0, 4, 0}, {0, 4, 0}},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysRadialFieldModifier> spRadial =
            NewField<NiPSysRadialFieldModifier>(kCase.m_fMagnitude);
        spRadial->SetAttenuation(kCase.m_fAttenuation);
        spRadial->SetRadialType(kCase.m_fRadialType);
        FieldScene kScene(spRadial);
        const NiPoint3 kCenter(-3, 5, 1);
        // The turn by 1 radian must leave no trace: the push follows the offset in world space, so
        // of this move only the position counts.
        kScene.MoveObject(kCenter, ZTurn(1.0f));
        kScene.Place(0, kCenter + kCase.m_kOffset, {1, 1, 1});
        spRadial->Update(0.5f, kScene.Data());
        ExpectNear(kScene.Velocity(0), NiPoint3(1, 1, 1) + kCase.m_kGain, 1e-5f, kCase.m_pcLabel);
    }
}

// ---- turbulence field ----

// KickFrom
//   The kick of Magnitude fK a particle gets from the three draws iFirst to iFirst + 2 after
//   srand(uiSeed).
NiPoint3 KickFrom(unsigned int uiSeed, int iFirst, float fK) {
    // DrawAfterSeed takes the number of draws to skip, so iFirst 0 gives the first particle's kick
    // and 3 the second's. It seeds the shared sequence again, so whatever a test wants to read
    // from the field's own run has to be read before this call.
    float afDraws[3];
    for (int i = 0; i < 3; i++) {
        // Maps a draw to a signed range that starts at -1 for a draw of 0. The draws are used in
        // the order x, y, z, and a field that took them in another order would fail the
        // comparisons.
        afDraws[i] =
            static_cast<float>(DrawAfterSeed(uiSeed, iFirst + i)) * NI_SIGNED_RANDOM_FACTOR - 1.0f;
    }
    // No time step enters here: a kick is a whole impulse, however long ago the last one was.
    return NiPoint3(afDraws[0], afDraws[1], afDraws[2]) * fK;
}

// Each step seeds the sequence, updates the field and checks the number of draws used and both
// velocities. A field kicks on its first update, when a full period has passed since its last
// kick, and when the time is earlier than that kick.
TEST_F(FieldModifierTest, TurbulenceKicksOncePerPeriodWithThreeDrawsPerParticle) {
    struct Step {
        float m_fTime;
        bool m_bKicks;
    };
    struct Case {
        const char* m_pcLabel;
        float m_fFrequency;
        float m_fPeriod;
        std::vector<Step> m_kSteps;
    };
    // The period is 1 / Frequency up to a limit of 10000: 10 gives 0.1, while 0.00005 would give
    // 20000 and 0 has no reciprocal, so both get 10000. In the last case the kick at -5 puts the
    // next one at 9995, so 9994 is quiet. In the first, going back from 0.2 to 0.1 kicks at once
    // and counts from 0.1 again, so 0.15 is quiet.
    const Case akCases[] = {
        {"Frequency 10",
         10.0f,
         0.1f,
         {{0.0f, true},
          {0.05f, false},
          {0.1f, true},
          {0.15f, false},
          {0.2f, true},
          {0.1f, true}, // time went back
          {0.15f, false}}},
        {"Frequency 0.00005",
         0.00005f,
         10000.0f,
         {{0.0f, true}, {1.0f, false}, {9999.0f, false}, {10000.0f, true}}},
        {"Frequency 0", 0.0f, 10000.0f, {{-5.0f, true}, {9994.0f, false}, {9995.0f, true}}},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysTurbulenceFieldModifier> spTurbulence =
            NewField<NiPSysTurbulenceFieldModifier>(0.5f);
        spTurbulence->SetFrequency(kCase.m_fFrequency);
        EXPECT_EQ(spTurbulence->GetPeriod(), kCase.m_fPeriod) << kCase.m_pcLabel;
        FieldScene kScene(spTurbulence, 2);
        // The kick does not look at the last update time.
        kScene.Place(0, {1, 0, 0}, {1, 2, 3}, 0.0f);
        kScene.Place(1, {0, 1, 0}, {0, 0, 0}, 12345.0f);
        // Raised before each step, so that every step has a sequence of its own and a kick left
        // over from an earlier one does not match.
        unsigned int uiSeed = 40;
        for (const Step& kStep : kCase.m_kSteps) {
            const std::string kLabel =
                std::string(kCase.m_pcLabel) + " at " + std::to_string(kStep.m_fTime);
            // Copies, since Velocity returns a reference. The expected value is the old velocity
            // plus the kick, because a kick adds to the motion and does not replace it.
            const NiPoint3 kBefore0 = kScene.Velocity(0);
            const NiPoint3 kBefore1 = kScene.Velocity(1);
            msvcrt::srand(++uiSeed);
            spTurbulence->Update(kStep.m_fTime, kScene.Data());
            // Read before the expectations reseed the sequence.
            const int iNext = msvcrt::rand();
            // Tells how many draws the update used: two particles take three each, so after a kick
            // the next number is the one that follows six draws, and without a kick it is still
            // the first.
            EXPECT_EQ(iNext, DrawAfterSeed(uiSeed, kStep.m_bKicks ? 6 : 0)) << kLabel;
            if (kStep.m_bKicks) {
                EXPECT_EQ(spTurbulence->GetLastKickTime(), kStep.m_fTime) << kLabel;
                EXPECT_EQ(kScene.Velocity(0), kBefore0 + KickFrom(uiSeed, 0, 0.5f)) << kLabel;
                // The second particle takes draws 3 to 5: the particles get their three in turn,
                // in index order.
                EXPECT_EQ(kScene.Velocity(1), kBefore1 + KickFrom(uiSeed, 3, 0.5f)) << kLabel;
            } else {
                EXPECT_EQ(kScene.Velocity(0), kBefore0) << kLabel;
                EXPECT_EQ(kScene.Velocity(1), kBefore1) << kLabel;
            }
        }
    }
}

// The divisor is 1 + distance x Attenuation. The second particle is 6 away, so 1 + 6 x 0.5 = 4 and
// its Magnitude 2 counts as 0.5, while the first, at the object itself, is kicked in full. A
// weaker kick still takes three draws.
TEST_F(FieldModifierTest, AttenuatedTurbulenceWeakensWithDistance) {
    NiRefPtr<NiPSysTurbulenceFieldModifier> spTurbulence =
        NewField<NiPSysTurbulenceFieldModifier>(2.0f);
    spTurbulence->SetAttenuation(0.5f);
    FieldScene kScene(spTurbulence, 2);
    kScene.MoveObject({0, 0, 3});
    kScene.Place(0, {0, 0, 3});
    kScene.Place(1, {0, 6, 3});
    const unsigned int uiSeed = 77;
    msvcrt::srand(uiSeed);
    spTurbulence->Update(1.0f, kScene.Data());
    EXPECT_EQ(kScene.Velocity(0), KickFrom(uiSeed, 0, 2.0f));
    EXPECT_EQ(kScene.Velocity(1), KickFrom(uiSeed, 3, 2.0f / (1.0f + 6.0f * 0.5f)));
}

// ---- vortex field ----

TEST_F(FieldModifierTest, AVortexSwirlsAboutItsAxis) {
    // The push goes along the cross product of axis and offset, brought to unit length, so
    // Magnitude 2 over 0.5 s gives a gain of length 1 however far out the particle is: (0, 0, 1) x
    // (0, 2, 0) points to -x. On the axis, at the centre or without an axis the product is zero,
    // and so is the gain.
    struct Case {
        const char* m_pcLabel;
        NiPoint3 m_kDirection;
        float m_fAttenuation;
        NiPoint3 m_kPosition;
        NiPoint3 m_kGain; // Magnitude 2 over 0.5 s
    };
    // Attenuation divides by distance^Attenuation with no lower bound, unlike gravity: at distance
    // 2 the gain is 1 / 4 = 0.25, and at 0.5 it is 1 / 0.25 = 4, stronger than without
    // attenuation.
    const Case akCases[] = {
        {"beside the axis", {0, 0, 1}, 0, {1, 0, 0}, {0, 1, 0}},
        {"further out, the same push", {0, 0, 1}, 0, {3, 0, 4}, {0, 1, 0}},
        {"a quarter round", {0, 0, 1}, 0, {0, 2, 0}, {-1, 0, 0}},
        {"the axis scaled", {0, 0, 7}, 0, {1, 0, 0}, {0, 1, 0}},
        {"on the axis", {0, 0, 1}, 0, {0, 0, 2}, {0, 0, 0}},
        {"at the centre", {0, 0, 1}, 0, {0, 0, 0}, {0, 0, 0}},
        {"no axis", {0, 0, 0}, 0, {1, 0, 0}, {0, 0, 0}},
        {"Attenuation 2 at distance 2", {0, 0, 1}, 2.0f, {2, 0, 0}, {0, 0.25f, 0}},
        {"Attenuation 2 at distance 0.5", {0, 0, 1}, 2.0f, {0.5f, 0, 0}, {0, 4, 0}},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysVortexFieldModifier> spVortex = NewField<NiPSysVortexFieldModifier>(2.0f);
        spVortex->SetDirection(kCase.m_kDirection);
        spVortex->SetAttenuation(kCase.m_fAttenuation);
        FieldScene kScene(spVortex);
        kScene.Place(0, kCase.m_kPosition);
        spVortex->Update(0.5f, kScene.Data());
        ExpectNear(kScene.Velocity(0), kCase.m_kGain, 1e-6f, kCase.m_pcLabel);
    }

    // The axis turns with the object: +x becomes -y, so a particle at (0, 0, 1) swirls along
    // -y x (0, 0, 1) = (-1, 0, 0).
    NiRefPtr<NiPSysVortexFieldModifier> spVortex = NewField<NiPSysVortexFieldModifier>(2.0f);
    spVortex->SetDirection({1, 0, 0});
    FieldScene kScene(spVortex);
    kScene.MoveObject({0, 0, 0}, ZTurn(NI_HALF_PI));
    kScene.Place(0, {0, 0, 1});
    spVortex->Update(0.5f, kScene.Data());
    ExpectNear(kScene.Velocity(0), {-1, 0, 0}, 1e-6f, "turned axis");
}

// ---- air field ----

NiRefPtr<NiPSysAirFieldModifier> Wind(float fMagnitude, const NiPoint3& kDirection,
                                      float fAirFriction) {
    // Magnitude is the wind's speed and kDirection only its heading, whose length does not count.
    // AirFriction scales how much of that speed a particle gains per second, so with Magnitude 0
    // the field has no wind unless it inherits velocity from its object.
    NiRefPtr<NiPSysAirFieldModifier> spAir = NewField<NiPSysAirFieldModifier>(fMagnitude);
    spAir->SetDirection(kDirection);
    spAir->SetAirFriction(fAirFriction);
    return spAir;
}

TEST_F(FieldModifierTest, AnAirFieldSpeedsUpOnlyParticlesSlowerThanItsWind) {
    // A particle whose velocity along the wind is below the wind's speed gains speed x AirFriction
    // x dt, here 3 x 1 x 0.5 = 1.5; at or above that speed it gains nothing. The gain does not
    // shrink as the speeds get closer, so 2 becomes 3.5. Motion across the wind is kept as it is.
    struct Case {
        const char* m_pcLabel;
        NiPoint3 m_kVelocity;
        NiPoint3 m_kResult; // Magnitude 3 along (1, 0, 0), AirFriction 1, over 0.5 s
    };
    const Case akCases[] = {
        {"at rest", {0, 0, 0}, {1.5f, 0, 0}},   {"as fast as the wind", {3, 0, 0}, {3, 0, 0}},
        {"faster", {4, 0, 0}, {4, 0, 0}},       {"slower", {2, 0, 0}, {3.5f, 0, 0}},
        {"across it", {0, 5, 0}, {1.5f, 5, 0}}, {"against it", {-1, 0, 0}, {0.5f, 0, 0}},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysAirFieldModifier> spAir = Wind(3.0f, {2, 0, 0}, 1.0f);
        FieldScene kScene(spAir);
        kScene.Place(0, {5, 5, 5}, kCase.m_kVelocity);
        spAir->Update(0.5f, kScene.Data());
        EXPECT_EQ(kScene.Velocity(0), kCase.m_kResult) << kCase.m_pcLabel;
    }

    // The target is not a limit: a large friction carries the particle past the wind.
    NiRefPtr<NiPSysAirFieldModifier> spAir = Wind(3.0f, {1, 0, 0}, 4.0f);
    FieldScene kScene(spAir);
    // The particle is the one the scene was built with, at rest at the origin: 3 x 4 x 0.5 = 6,
    // twice the wind's speed.
    spAir->Update(0.5f, kScene.Data());
    EXPECT_EQ(kScene.Velocity(0), NiPoint3(6, 0, 0));
}

// Both runs turn the object by a quarter about z. With inherited rotation the +x wind blows along
// -y, and without it the wind stays fixed in world space. Over one second the gain is 2 x 1 x 1 =
// 2.
TEST_F(FieldModifierTest, TheAirFieldsWindTurnsWithTheObjectOnlyWithInheritRotation) {
    for (const bool bInherit : {false, true}) {
        NiRefPtr<NiPSysAirFieldModifier> spAir = Wind(2.0f, {1, 0, 0}, 1.0f);
        spAir->SetInheritRotation(bInherit);
        FieldScene kScene(spAir);
        kScene.MoveObject({0, 0, 0}, ZTurn(NI_HALF_PI));
        spAir->Update(1.0f, kScene.Data());
        ExpectNear(kScene.Velocity(0), bInherit ? NiPoint3(0, -2, 0) : NiPoint3(2, 0, 0), 1e-6f,
                   bInherit ? "inherited" : "fixed");
    }
}

TEST_F(FieldModifierTest, WithSpreadTheAirBlowsOutwardsWithinItsCone) {
    // Spread 0.5: a cone of 45 degrees about +x, seen from the object at (1, 1, 1).
    const NiPoint3 kCenter(1, 1, 1);
    // The edge of the cone is tested a few degrees to each side: atan(0.9) is about 42 degrees and
    // atan(1.1) about 48. The particle at the object has no bearing at all and must stay at rest.
    struct Case {
        const char* m_pcLabel;
        NiPoint3 m_kOffset;
        bool m_bPushed;
    };
    const Case akCases[] = {
        {"straight downwind", {4, 0, 0}, true},
        {"at 42 degrees", {1, 0.9f, 0}, true},
        {"at 42 degrees below", {1, 0, -0.9f}, true},
        {"at 48 degrees", {1, 1.1f, 0}, false},
        {"upwind", {-2, 0, 0}, false},
        {"at the object", {0, 0, 0}, false},
    };
    NiRefPtr<NiPSysAirFieldModifier> spAir = Wind(3.0f, {1, 0, 0}, 1.0f);
    // Spread changes the shape of the wind: a particle inside the cone is blown along the line
    // from the object to itself, not along one heading common to all.
    spAir->SetEnableSpread(true);
    spAir->SetSpread(0.5f);
    FieldScene kScene(spAir, static_cast<std::uint16_t>(std::size(akCases)));
    kScene.MoveObject(kCenter);
    for (std::uint16_t us = 0; us < std::size(akCases); us++) {
        kScene.Place(us, kCenter + akCases[us].m_kOffset);
    }
    spAir->Update(0.5f, kScene.Data());
    for (std::uint16_t us = 0; us < std::size(akCases); us++) {
        const Case& kCase = akCases[us];
        // The offset at the object is zero and has no unit vector, but that case expects no push,
        // so its kBearing goes unused.
        NiPoint3 kBearing = kCase.m_kOffset;
        kBearing.Normalize();
        // Along its own bearing at the wind's speed, times friction x dt.
        const NiPoint3 kExpected = kCase.m_bPushed ? kBearing * 1.5f : NiPoint3::ZERO;
        ExpectNear(kScene.Velocity(us), kExpected, 1e-6f, kCase.m_pcLabel);
    }
}

TEST_F(FieldModifierTest, TheAirFieldInheritsTheObjectsVelocityFromTheSecondUpdateOn) {
    // Magnitude 0 leaves the inherited velocity as the only wind, so whatever the particle gains
    // comes from the object's motion.
    NiRefPtr<NiPSysAirFieldModifier> spAir = Wind(0.0f, {1, 0, 0}, 1.0f);
    spAir->SetInheritVelocity(0.5f);
    FieldScene kScene(spAir);
    // Before the first update there is no earlier position to measure from, and these values mark
    // that.
    EXPECT_EQ(spAir->GetLastUpdateTime(), FLT_BIG);
    EXPECT_EQ(spAir->GetLastFieldPosition(), NiPoint3(FLT_BIG, FLT_BIG, FLT_BIG));

    // A still object on the first update: no wind at all.
    kScene.MoveObject({3, 0, 0});
    kScene.Place(0, {0, 0, 0}, {0, 0, 0}, 0.5f);
    spAir->Update(1.0f, kScene.Data());
    // The move to (3, 0, 0) came before the first update, so it must not count as motion: the
    // field has only now taken its first position.
    EXPECT_EQ(kScene.Velocity(0), NiPoint3::ZERO);
    EXPECT_EQ(spAir->GetLastUpdateTime(), 1.0f);
    EXPECT_EQ(spAir->GetLastFieldPosition(), NiPoint3(3, 0, 0));

    // Moved by (0, 4, 0) in 2 s: a wind of (0, 2, 0) x 0.5, for a particle with dt 0.5.
    kScene.MoveObject({3, 4, 0});
    // Two different times are at work. The object's velocity is its move over the 2 s between
    // field updates, while the particle's step is 3 - 2.5 = 0.5. The gain is 4 / 2 x 0.5 x 0.5 =
    // 0.5 along y.
    kScene.Place(0, {0, 0, 0}, {0, 0, 0}, 2.5f);
    spAir->Update(3.0f, kScene.Data());
    EXPECT_EQ(kScene.Velocity(0), NiPoint3(0, 0.5f, 0));

    // Still again at an equal time: nothing inherited.
    kScene.Place(0, {0, 0, 0}, {0, 0, 0}, 2.5f);
    // No time has passed since the last field update, so there is no interval to divide a move by,
    // and the result has to be a plain zero.
    spAir->Update(3.0f, kScene.Data());
    EXPECT_EQ(kScene.Velocity(0), NiPoint3::ZERO);
}

// Inherit Velocity chooses the loop here. With Magnitude 0 and nothing to inherit, the update
// records nothing. With Inherit Velocity 1 it stores the object's position and the time although
// no particle moves yet, because the next update needs both to work out the object's velocity.
TEST_F(FieldModifierTest, AnAirFieldWithoutMagnitudeKeepsNothingInItsLeanLoop) {
    struct Case {
        const char* m_pcLabel;
        float m_fInheritVelocity;
        bool m_bKept;
    };
    const Case akCases[] = {{"lean: nothing kept", 0.0f, false},
                            {"general: the position and time kept", 1.0f, true}};
    for (const Case& kCase : akCases) {
        NiRefPtr<NiPSysAirFieldModifier> spAir = Wind(0.0f, {1, 0, 0}, 1.0f);
        spAir->SetInheritVelocity(kCase.m_fInheritVelocity);
        FieldScene kScene(spAir);
        kScene.MoveObject({1, 2, 3});
        spAir->Update(1.0f, kScene.Data());
        EXPECT_EQ(spAir->GetLastUpdateTime(), kCase.m_bKept ? 1.0f : FLT_BIG) << kCase.m_pcLabel;
        EXPECT_EQ(spAir->GetLastFieldPosition() == NiPoint3(1, 2, 3), kCase.m_bKept)
            << kCase.m_pcLabel;
        EXPECT_EQ(kScene.Velocity(0), NiPoint3::ZERO) << kCase.m_pcLabel;
    }
}

// The wind is multiplied by (1 - distance / Max Distance)^Attenuation, which falls to 0 at the
// limit. With 8 and 2, distance 4 gives 0.5^2 = 0.25 and a gain of 3 x 0.25 = 0.75. At distance 8
// the factor is 0, although the cut-off itself still lets that particle in.
TEST_F(FieldModifierTest, TheAirFalloffFadesTowardsMaxDistance) {
    NiRefPtr<NiPSysAirFieldModifier> spAir = Wind(3.0f, {1, 0, 0}, 1.0f);
    spAir->SetUseMaxDistance(true);
    spAir->SetMaxDistance(8.0f);
    spAir->SetAttenuation(2.0f);
    FieldScene kScene(spAir, 3);
    kScene.Place(0, {0, 0, 0});
    kScene.Place(1, {0, 4, 0});
    kScene.Place(2, {0, 8, 0});
    spAir->Update(1.0f, kScene.Data());
    ExpectNear(kScene.Velocity(0), {3, 0, 0}, 1e-6f, "at the object");
    ExpectNear(kScene.Velocity(1), {0.75f, 0, 0}, 1e-6f, "halfway: (1/2)^2");
    ExpectNear(kScene.Velocity(2), {0, 0, 0}, 1e-6f, "at Max Distance");
}

// ---- preconditions and draws ----

TEST_F(FieldModifierTest, NoFieldActsWithoutObjectMagnitudeOrParticles) {
    // Factories that take the Magnitude, so that the same kind of field can be made with 0 and
    // with 2. The vortex gets an axis and the air field a wind direction, since without an axis a
    // vortex would stay idle for a reason other than the one under test.
    const std::function<NiRefPtr<NiPSysFieldModifier>(float)> afnMake[] = {
        [](float f) {
            return NiRefPtr<NiPSysFieldModifier>(NewField<NiPSysGravityFieldModifier>(f));
        },
        [](float f) { return NiRefPtr<NiPSysFieldModifier>(NewField<NiPSysDragFieldModifier>(f)); },
        [](float f) {
            return NiRefPtr<NiPSysFieldModifier>(NewField<NiPSysRadialFieldModifier>(f));
        },
        [](float f) {
            return NiRefPtr<NiPSysFieldModifier>(NewField<NiPSysTurbulenceFieldModifier>(f));
        },
        [](float f) {
            NiRefPtr<NiPSysVortexFieldModifier> sp = NewField<NiPSysVortexFieldModifier>(f);
            sp->SetDirection({0, 0, 1});
            return NiRefPtr<NiPSysFieldModifier>(sp);
        },
        [](float f) {
            return NiRefPtr<NiPSysFieldModifier>(Wind(f, {1, 0, 0}, 1.0f));
        },
    };
    for (const auto& fnMake : afnMake) {
        // Magnitude 0.
        {
            FieldScene kScene(fnMake(0.0f));
            const char* pcName = kScene.m_spField->GetTypeRecord()->GetName();
            // Off centre and moving, so that the fields have something to act on: an offset for
            // radial and vortex, a velocity for drag.
            kScene.Place(0, {1, 0, 0}, {1, 1, 1});
            kScene.m_spField->Update(1.0f, kScene.Data());
            EXPECT_EQ(kScene.Velocity(0), NiPoint3(1, 1, 1)) << pcName << ", Magnitude 0";
        }
        // No object.
        {
            // Magnitude 2 and a live particle, so the missing object is the one reason left for
            // the velocity to stay as it was.
            FieldScene kScene(fnMake(2.0f));
            const char* pcName = kScene.m_spField->GetTypeRecord()->GetName();
            // Has to come after the scene is built, because the constructor gives the field an
            // object.
            kScene.m_spField->SetFieldObj(nullptr);
            kScene.Place(0, {1, 0, 0}, {1, 1, 1});
            kScene.m_spField->Update(1.0f, kScene.Data());
            EXPECT_EQ(kScene.Velocity(0), NiPoint3(1, 1, 1)) << pcName << ", no object";
        }
        // Particles only in the pending range.
        {
            FieldScene kScene(fnMake(2.0f), 0);
            const char* pcName = kScene.m_spField->GetTypeRecord()->GetName();
            // Slot 0 lies within the capacity of 8 but past the live count of 0. The field has to
            // go by the live count and leave a filled slot beyond it unchanged.
            kScene.Place(0, {1, 0, 0}, {1, 1, 1});
            kScene.m_spField->Update(1.0f, kScene.Data());
            EXPECT_EQ(kScene.Velocity(0), NiPoint3(1, 1, 1)) << pcName << ", nothing live";
        }
    }
}

TEST_F(FieldModifierTest, OnlyTurbulenceDrawsAndOnlyForParticlesItKicks) {
    // The draws come from one shared sequence, so a change in how many a field takes shifts the
    // numbers for whatever draws next. The other fields are given attenuation, directions or
    // spread so that their longer paths are covered too.
    struct Case {
        const char* m_pcLabel;
        std::function<NiRefPtr<NiPSysFieldModifier>()> m_fnMake;
        // Checked through the number the sequence gives next, which tells how many were taken
        // before it.
        int m_iDraws;
    };
    const Case akCases[] = {
        {"gravity with every feature",
         [] {
             NiRefPtr<NiPSysGravityFieldModifier> sp = NewField<NiPSysGravityFieldModifier>(1.0f);
             sp->SetAttenuation(1.5f);
             sp->SetUseMaxDistance(true);
             sp->SetMaxDistance(5.0f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         },
         0},
        {"drag with a direction",
         [] {
             NiRefPtr<NiPSysDragFieldModifier> sp = NewField<NiPSysDragFieldModifier>(0.3f);
             sp->SetUseDirection(true);
             sp->SetDirection({1, 1, 0});
             sp->SetAttenuation(0.5f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         },
         0},
        {"radial",
         [] {
             NiRefPtr<NiPSysRadialFieldModifier> sp = NewField<NiPSysRadialFieldModifier>(1.0f);
             sp->SetAttenuation(1.0f);
             sp->SetRadialType(2.0f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         },
         0},
        {"vortex",
         [] {
             NiRefPtr<NiPSysVortexFieldModifier> sp = NewField<NiPSysVortexFieldModifier>(1.0f);
             sp->SetDirection({0, 1, 0});
             sp->SetAttenuation(1.0f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         },
         0},
        {"air with spread and inherited velocity",
         [] {
             NiRefPtr<NiPSysAirFieldModifier> sp = Wind(2.0f, {1, 0, 0}, 1.0f);
             sp->SetEnableSpread(true);
             sp->SetSpread(1.0f);
             sp->SetInheritVelocity(1.0f);
             sp->SetAttenuation(1.0f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         },
         0},
        {"turbulence of Magnitude 0",
         [] {
             return NiRefPtr<NiPSysFieldModifier>(NewField<NiPSysTurbulenceFieldModifier>(0.0f));
         },
         0},
        {"turbulence: three for each of the three particles",
         [] {
             return NiRefPtr<NiPSysFieldModifier>(NewField<NiPSysTurbulenceFieldModifier>(1.0f));
         },
         9},
        {"turbulence: the one particle past the cut-off draws nothing",
         [] {
             NiRefPtr<NiPSysTurbulenceFieldModifier> sp =
                 NewField<NiPSysTurbulenceFieldModifier>(1.0f);
             // The third particle is at distance 6, past the limit of 5, and has to be skipped
             // before its draws and not after them: two particles make 6.
             sp->SetUseMaxDistance(true);
             sp->SetMaxDistance(5.0f);
             return NiRefPtr<NiPSysFieldModifier>(sp);
         },
         6},
    };
    for (const Case& kCase : akCases) {
        FieldScene kScene(kCase.m_fnMake(), 3);
        kScene.Place(0, {1, 0, 0}, {1, 1, 1});
        kScene.Place(1, {0, 3, 0}, {0, 1, 0});
        kScene.Place(2, {0, 0, 6}, {1, 0, 0});
        const unsigned int uiSeed = 5;
        msvcrt::srand(uiSeed);
        // This is the field's first update, so turbulence is due to kick whatever its period.
        kScene.m_spField->Update(1.0f, kScene.Data());
        const int iNext = msvcrt::rand();
        EXPECT_EQ(iNext, DrawAfterSeed(uiSeed, kCase.m_iDraws)) << kCase.m_pcLabel;
    }
}

// ---- lean and general loops ----

// Makes a field class's two loops callable, so that each can run on the same particles.
template <class T>
class BothLoops : public T {
public:
    using T::UpdateGeneralLoop;
    using T::UpdateLeanLoop;
};

// Random settings and particles for comparing the loops; the generator is the test's own, not
// the shared one.
class LoopTrial {
public:
    // The same seed gives the same run of numbers, which CompareLoops uses to set up two fields
    // alike. The calls then have to come in the same order for both, since a draw moves the
    // generator on.
    explicit LoopTrial(unsigned int uiSeed) : m_kGenerator(uiSeed) {}

    float Uniform(float fLow, float fHigh) {
        return std::uniform_real_distribution<float>(fLow, fHigh)(m_kGenerator);
    }
    bool Coin() { return Uniform(0.0f, 1.0f) < 0.5f; }
    NiPoint3 Point(float fExtent) {
        // Drawn in three statements to fix the order x, y, z. C++ leaves the evaluation order of
        // arguments in a parenthesized call open, so drawing inside the NiPoint3 call could give
        // other points with another compiler.
        const float fX = Uniform(-fExtent, fExtent);
        const float fY = Uniform(-fExtent, fExtent);
        const float fZ = Uniform(-fExtent, fExtent);
        return NiPoint3(fX, fY, fZ);
    }
    float NonZero(float fExtent) {
        // Stays at least 0.1 away from zero, because a field of Magnitude 0 moves nothing and
        // would fail the check that something moved. fExtent has to be above 0.1.
        const float f = Uniform(0.1f, fExtent);
        return Coin() ? f : -f;
    }

    // Scatter
    //   Random positions, velocities and last update times (every fourth particle up to date
    //   at fTime) for the live particles of every data.
    void Scatter(const std::vector<NiPSysData*>& kData, float fTime) {
        // Counted on the first data, so the others have to hold at least as many particles, and
        // kData must not be empty.
        const std::uint16_t usActive = kData[0]->GetActiveVertexCount();
        for (std::uint16_t us = 0; us < usActive; us++) {
            // Drawn once per particle, outside the inner loop, so that all the data get the same
            // particle. Drawing for each data would make the twins differ.
            const NiPoint3 kPosition = Point(12.0f);
            const NiPoint3 kVelocity = Point(3.0f);
            // Particles 0, 4, 8 and so on get a step of zero, so the loops also meet particles
            // with nothing to integrate. The rest get steps between 0.01 and 1.
            const float fLastUpdate = us % 4 == 0 ? fTime : fTime - Uniform(0.01f, 1.0f);
            for (NiPSysData* pkData : kData) {
                SetParticle(*pkData, us, kPosition, kVelocity, 0.0f, 10.0f, fLastUpdate);
            }
        }
    }

    // PlaceObject
    //   The object at a random place, turned about a random axis and scaled.
    void PlaceObject(NiNode& kObject) {
        NiMatrix3 kRotate;
        NiPoint3 kAxis = Point(1.0f);
        kAxis.Normalize();
        kRotate.MakeRotation(Uniform(-3.0f, 3.0f), kAxis);
        kObject.SetTranslate(Point(6.0f));
        kObject.SetRotate(kRotate);
        // The scale becomes part of the object's world data, so a loop that let it into its
        // directions or distances would differ from one that did not.
        kObject.SetScale(Uniform(0.5f, 2.0f));
        kObject.Update(0.0f);
    }

private:
    // All draws of a trial share this state, so adding or removing one changes the values that
    // come after it.
    std::mt19937 m_kGenerator;
};

// Velocities
//   The live particles' velocities.
std::vector<NiPoint3> Velocities(const NiPSysData& kData) {
    // A copy, which stays as a snapshot while the loops go on to change the data.
    std::vector<NiPoint3> kVelocities;
    for (std::uint16_t us = 0; us < kData.GetActiveVertexCount(); us++) {
        kVelocities.push_back(kData.GetParticleInfo()[us].m_kVelocity);
    }
    return kVelocities;
}

// ExpectSameVelocities
//   Whether the two data hold the same velocities (to the value: -0 equals 0), and whether the
//   loops moved anything from kBefore.
void ExpectSameVelocities(const NiPSysData& kLean, const NiPSysData& kGeneral,
                          const std::vector<NiPoint3>& kBefore, const std::string& kLabel) {
    const std::vector<NiPoint3> kA = Velocities(kLean);
    const std::vector<NiPoint3> kB = Velocities(kGeneral);
    // A fatal assertion leaves this function but not its caller. It is needed here so that the
    // index below stays inside both vectors.
    ASSERT_EQ(kA.size(), kB.size());
    for (std::size_t ui = 0; ui < kA.size(); ui++) {
        // No tolerance: the lean loop has to give the general loop's very numbers. A NaN on either
        // side fails as well, since it equals nothing.
        EXPECT_EQ(kA[ui].x, kB[ui].x) << kLabel << ", particle " << ui;
        EXPECT_EQ(kA[ui].y, kB[ui].y) << kLabel << ", particle " << ui;
        EXPECT_EQ(kA[ui].z, kB[ui].z) << kLabel << ", particle " << ui;
    }
    // Guards against a trial in which both loops do nothing and therefore agree. One side is
    // enough to check, as the two have just been compared with each other.
    EXPECT_TRUE(kA != kBefore) << kLabel << ": nothing moved";
}

// Gives all fields one signature: the turbulence loops take no time, so their wrappers drop it.
template <class T>
using LoopFunction = std::function<void(BothLoops<T>&, float, NiPSysData*)>;

// CompareLoops
//   Runs a field's lean loop and its general loop on twin systems with the random settings of
//   fnSettings (which keep to the lean loop's conditions) and random particles, iUpdates
//   times with the object moving, and expects the same velocities from both.
template <class T>
void CompareLoops(const char* pcLabel, const std::function<void(T&, LoopTrial&)>& fnSettings,
                  const LoopFunction<T>& fnLean, const LoopFunction<T>& fnGeneral,
                  int iUpdates = 1) {
    // The seeds come from the trial number, so a trial named in a failure label gets the same
    // random values when it is run again.
    for (unsigned int uiTrial = 0; uiTrial < 25; uiTrial++) {
        const std::string kLabel = std::string(pcLabel) + ", trial " + std::to_string(uiTrial);
        NiRefPtr<BothLoops<T>> aspFields[2] = {new BothLoops<T>, new BothLoops<T>};
        NiRefPtr<NiParticleSystem> aspSystems[2] = {MakeSystem(32, 32), MakeSystem(32, 32)};
        for (int i = 0; i < 2; i++) {
            // Made anew from the same seed for each field, so that both get the same settings. One
            // LoopTrial shared by the two would hand the second field other numbers.
            LoopTrial kSettings(500 + uiTrial);
            aspFields[i]->SetName("field");
            aspFields[i]->SetMagnitude(kSettings.NonZero(4.0f));
            aspFields[i]->SetUseMaxDistance(kSettings.Coin());
            // On each axis the particles lie within 12 of the origin and the object within 6, so
            // limits of 10 to 20 can leave particles on both sides of the cut-off.
            aspFields[i]->SetMaxDistance(kSettings.Uniform(10.0f, 20.0f));
            // Runs after the common settings so that a field can replace them, as those that turn
            // the cut-off off do.
            fnSettings(*aspFields[i], kSettings);
            aspSystems[i]->AddModifier(aspFields[i]);
        }
        // Confirms that the twins start alike; otherwise a difference in settings would look like
        // a difference between the loops.
        ASSERT_TRUE(aspFields[0]->IsEqual(aspFields[1])) << kLabel;

        // A generator apart from the one for the settings, so that a trial's particles do not
        // depend on how many settings its field draws.
        LoopTrial kTrial(1000 + uiTrial);
        NiRefPtr<NiNode> spObject = new NiNode;
        float fTime = 1.0f;
        for (int iUpdate = 0; iUpdate < iUpdates; iUpdate++, fTime += 0.5f) {
            kTrial.PlaceObject(*spObject);
            // Both fields follow one node, so they work from the very same world transform.
            aspFields[0]->SetFieldObj(spObject);
            aspFields[1]->SetFieldObj(spObject);
            NiPSysData* pkLean = aspSystems[0]->GetPSysData();
            NiPSysData* pkGeneral = aspSystems[1]->GetPSysData();
            kTrial.Scatter({pkLean, pkGeneral}, fTime);
            const std::vector<NiPoint3> kBefore = Velocities(*pkLean);
            const unsigned int uiSeed = 3 + uiTrial;
            // Turbulence draws from the shared sequence, so it is seeded again before the second
            // loop, which would otherwise get other kicks.
            msvcrt::srand(uiSeed);
            // The loops are called directly because Update chooses between them by the settings,
            // and equal settings would send both twins through the same loop.
            fnLean(*aspFields[0], fTime, pkLean);
            msvcrt::srand(uiSeed);
            fnGeneral(*aspFields[1], fTime, pkGeneral);
            ExpectSameVelocities(*pkLean, *pkGeneral, kBefore,
                                 kLabel + ", update " + std::to_string(iUpdate));
        }
    }
}

TEST_F(FieldModifierTest, EachLeanLoopGivesItsGeneralLoopsVelocities) {
    using Gravity = NiPSysGravityFieldModifier;
    CompareLoops<Gravity>(
        "gravity",
        [](Gravity& k, LoopTrial& kTrial) {
            // Replaces the coin tossed in CompareLoops, since a cut-off is outside this lean
            // loop's conditions. Drag, vortex and air leave the coin alone, so their loops are
            // compared with a cut-off too.
            k.SetUseMaxDistance(false);
            k.SetDirection(kTrial.Point(3.0f));
        },
        [](BothLoops<Gravity>& k, float f, NiPSysData* p) { k.UpdateLeanLoop(f, p); },
        [](BothLoops<Gravity>& k, float f, NiPSysData* p) { k.UpdateGeneralLoop(f, p); });

    using Drag = NiPSysDragFieldModifier;
    CompareLoops<Drag>(
        "drag",
        [](Drag& k, LoopTrial& kTrial) {
            // Replaces the common Magnitude with a range that takes in negative values and, with
            // steps of up to 1, shares up to 2, so that the loops also have to agree where a share
            // above 1 is held at 1.
            k.SetMagnitude(kTrial.Uniform(-0.5f, 2.0f));
            k.SetDirection(kTrial.Point(1.0f));
        },
        [](BothLoops<Drag>& k, float f, NiPSysData* p) { k.UpdateLeanLoop(f, p); },
        [](BothLoops<Drag>& k, float f, NiPSysData* p) { k.UpdateGeneralLoop(f, p); });

    using Radial = NiPSysRadialFieldModifier;
    CompareLoops<Radial>(
        "radial, Attenuation 0",
        [](Radial& k, LoopTrial& kTrial) {
            k.SetUseMaxDistance(false);
            // The lean loop covers two kinds of field, so there are two comparisons: Attenuation 0
            // with a random RadialType here, and RadialType 0 with a random Attenuation next.
            k.SetRadialType(kTrial.Uniform(0.0f, 3.0f));
        },
        [](BothLoops<Radial>& k, float f, NiPSysData* p) { k.UpdateLeanLoop(f, p); },
        [](BothLoops<Radial>& k, float f, NiPSysData* p) { k.UpdateGeneralLoop(f, p); });
    CompareLoops<Radial>(
        "radial, RadialType 0",
        [](Radial& k, LoopTrial& kTrial) {
            k.SetUseMaxDistance(false);
            k.SetAttenuation(kTrial.Uniform(0.1f, 3.0f));
        },
        [](BothLoops<Radial>& k, float f, NiPSysData* p) { k.UpdateLeanLoop(f, p); },
        [](BothLoops<Radial>& k, float f, NiPSysData* p) { k.UpdateGeneralLoop(f, p); });

    using Turbulence = NiPSysTurbulenceFieldModifier;
    // The timing of the kicks plays no part here: the loops get only the particle data and kick
    // whenever they are called.
    CompareLoops<Turbulence>(
        "turbulence", [](Turbulence& k, LoopTrial&) { k.SetUseMaxDistance(false); },
        [](BothLoops<Turbulence>& k, float, NiPSysData* p) { k.UpdateLeanLoop(p); },
        [](BothLoops<Turbulence>& k, float, NiPSysData* p) { k.UpdateGeneralLoop(p); });

    using Vortex = NiPSysVortexFieldModifier;
    CompareLoops<Vortex>(
        "vortex", [](Vortex& k, LoopTrial& kTrial) { k.SetDirection(kTrial.Point(2.0f)); },
        [](BothLoops<Vortex>& k, float f, NiPSysData* p) { k.UpdateLeanLoop(f, p); },
        [](BothLoops<Vortex>& k, float f, NiPSysData* p) { k.UpdateGeneralLoop(f, p); });

    // Twice, so that the general loop's inherited velocity comes from a kept position.
    using Air = NiPSysAirFieldModifier;
    CompareLoops<Air>(
        "air",
        [](Air& k, LoopTrial& kTrial) {
            // Inherit Velocity keeps its default of 0, as the lean loop requires, so the position
            // that the general loop kept must add nothing in the second round. The coins cover
            // wind with and without the object's rotation and both values of Component Only.
            k.SetDirection(kTrial.Point(2.0f));
            k.SetAirFriction(kTrial.Uniform(0.0f, 2.0f));
            k.SetInheritRotation(kTrial.Coin());
            k.SetComponentOnly(kTrial.Coin());
            k.SetSpread(kTrial.Uniform(0.0f, 1.0f));
        },
        [](BothLoops<Air>& k, float f, NiPSysData* p) { k.UpdateLeanLoop(f, p); },
        [](BothLoops<Air>& k, float f, NiPSysData* p) { k.UpdateGeneralLoop(f, p); }, 2);
}

// ---- records ----

// FieldRecord
//   The modifier and field base records of a field saved alone (its system and object
//   unregistered).
ByteBuilder FieldRecord(const char* pcName, std::uint32_t uiOrder, float fMagnitude,
                        float fAttenuation, bool bUseMaxDistance, float fMaxDistance) {
    ByteBuilder kBytes;
    // The modifier part: name, order, the link to the system and one byte. The field part after it
    // begins with the link to the object. Both links are NULL_LINK_ID because a field saved alone
    // has neither target in the stream.
    kBytes.SizedText(pcName).U32(uiOrder).U32(NiObjectStream::NULL_LINK_ID).U8(1);
    kBytes.U32(NiObjectStream::NULL_LINK_ID).Float(fMagnitude).Float(fAttenuation);
    // The flag takes one byte and Max Distance follows it directly, with no padding between them.
    kBytes.U8(bUseMaxDistance ? 1 : 0).Float(fMaxDistance);
    return kBytes;
}

void AppendPoint3(ByteBuilder& kBytes, const NiPoint3& kPoint) {
    kBytes.Float(kPoint.x).Float(kPoint.y).Float(kPoint.z);
}

// Base settings that every sample shares, told apart from the defaults.
template <class T>
NiRefPtr<T> SampleField() {
    // These values have to match the arguments that the save test gives to FieldRecord, and the
    // changes in the equality test have to differ from them: Magnitude 2.5 against 2, Max Distance
    // 12 against 12.5, order 7 against 8.
    NiRefPtr<T> spField = NewField<T>(2.5f);
    spField->SetOrder(7);
    spField->SetAttenuation(0.75f);
    spField->SetUseMaxDistance(true);
    spField->SetMaxDistance(12.0f);
    return spField;
}

// Ties a sample field to the bytes it should save after the base record and to the function that
// makes a new object of its class to load into.
struct RecordCase {
    const char* m_pcLabel;
    NiRefPtr<NiPSysFieldModifier> m_spField;
    ByteBuilder m_kOwn; // the class's own fields
    NiLoaderRegistry::CreateFunction m_pfnCreate;
};

// The order is gravity, drag, air, radial, turbulence, vortex, and the equality and debug tests
// pick samples by index, so a new case belongs at the end. A call makes new fields, so a test that
// changes its samples does not affect another.
std::vector<RecordCase> RecordCases() {
    std::vector<RecordCase> kCases;
    {
        NiRefPtr<NiPSysGravityFieldModifier> sp = SampleField<NiPSysGravityFieldModifier>();
        sp->SetDirection({0, 0, 5});
        ByteBuilder kOwn;
        // The direction is saved as it was set and not as its unit vector, so (0, 0, 5) keeps its
        // length.
        AppendPoint3(kOwn, {0, 0, 5});
        kCases.push_back({"gravity", sp, kOwn, NiPSysGravityFieldModifier::CreateObject});
    }
    {
        NiRefPtr<NiPSysDragFieldModifier> sp = SampleField<NiPSysDragFieldModifier>();
        sp->SetUseDirection(true);
        sp->SetDirection({1, 2, 3});
        ByteBuilder kOwn;
        kOwn.U8(1);
        AppendPoint3(kOwn, {1, 2, 3});
        kCases.push_back({"drag", sp, kOwn, NiPSysDragFieldModifier::CreateObject});
    }
    {
        NiRefPtr<NiPSysAirFieldModifier> sp = SampleField<NiPSysAirFieldModifier>();
        sp->SetDirection({0, 2, 0});
        sp->SetAirFriction(0.5f);
        sp->SetInheritVelocity(0.25f);
        sp->SetInheritRotation(true);
        sp->SetComponentOnly(true);
        sp->SetEnableSpread(true);
        sp->SetSpread(0.125f);
        ByteBuilder kOwn;
        AppendPoint3(kOwn, {0, 2, 0});
        // Friction and inherited velocity, then three flags of one byte each (rotation, component
        // only, spread enabled), then the spread. With the direction's 12 bytes the class adds 12
        // + 8 + 3 + 4 = 27 bytes.
        kOwn.Float(0.5f).Float(0.25f).U8(1).U8(1).U8(1).Float(0.125f);
        kCases.push_back({"air", sp, kOwn, NiPSysAirFieldModifier::CreateObject});
    }
    {
        NiRefPtr<NiPSysRadialFieldModifier> sp = SampleField<NiPSysRadialFieldModifier>();
        sp->SetRadialType(1.5f);
        ByteBuilder kOwn;
        kOwn.Float(1.5f);
        kCases.push_back({"radial", sp, kOwn, NiPSysRadialFieldModifier::CreateObject});
    }
    {
        NiRefPtr<NiPSysTurbulenceFieldModifier> sp = SampleField<NiPSysTurbulenceFieldModifier>();
        sp->SetFrequency(4.0f);
        ByteBuilder kOwn;
        kOwn.Float(4.0f);
        kCases.push_back({"turbulence", sp, kOwn, NiPSysTurbulenceFieldModifier::CreateObject});
    }
    {
        NiRefPtr<NiPSysVortexFieldModifier> sp = SampleField<NiPSysVortexFieldModifier>();
        sp->SetDirection({0, -1, 0});
        ByteBuilder kOwn;
        AppendPoint3(kOwn, {0, -1, 0});
        kCases.push_back({"vortex", sp, kOwn, NiPSysVortexFieldModifier::CreateObject});
    }
    return kCases;
}

TEST_F(FieldModifierTest, EachFieldWritesTheBaseRecordThenItsOwnFieldsAndReadsThemBack) {
    for (const RecordCase& kCase : RecordCases()) {
        // The same hand-built bytes serve as the expected output of the save and as the input of
        // the loads, so both sides are held to one layout. A save and a load that shared the same
        // wrong order would still agree with each other but not with this.
        ByteBuilder kExpected = FieldRecord("field", 7, 2.5f, 0.75f, true, 12.0f);
        kExpected.Bytes(kCase.m_kOwn.Data(), kCase.m_kOwn.Size());
        SingleObjectStream kWriter;
        EXPECT_EQ(kWriter.Save(kCase.m_spField), BytesOf(kExpected)) << kCase.m_pcLabel;

        // No field of these records depends on the version.
        for (const std::uint32_t uiVersion :
             {NiStreamVersion(10, 2, 0, 0), NiStreamVersion(20, 0, 0, 1),
              NiObjectStream::WRITE_VERSION}) {
            // A new object for each load, so that no value from an earlier one can hide a field
            // that was not read.
            NiRefPtr<NiObject> spLoaded = kCase.m_pfnCreate();
            SingleObjectStream kReader(uiVersion);
            ASSERT_TRUE(kReader.Load(spLoaded, kExpected)) << kCase.m_pcLabel;
            EXPECT_TRUE(spLoaded->IsEqual(kCase.m_spField)) << kCase.m_pcLabel;
        }
        // A record cut short fails.
        for (std::size_t uiSize = 0; uiSize < kExpected.Size(); uiSize++) {
            // Tries each length from 0 to one byte short of the full record, so a failing read is
            // met in the base part as well as in the class's own fields, down to the last byte.
            ByteBuilder kCut;
            kCut.Bytes(kExpected.Data(), uiSize);
            NiRefPtr<NiObject> spLoaded = kCase.m_pfnCreate();
            SingleObjectStream kReader;
            EXPECT_FALSE(kReader.Load(spLoaded, kCut)) << kCase.m_pcLabel << " cut at " << uiSize;
        }

        NiRefPtr<NiObject> spRoundTrip = RoundTrip(kCase.m_spField);
        ASSERT_NE(spRoundTrip, nullptr) << kCase.m_pcLabel;
        EXPECT_TRUE(spRoundTrip->IsEqual(kCase.m_spField)) << kCase.m_pcLabel;
        NiRefPtr<NiObject> spClone = kCase.m_spField->Clone();
        EXPECT_TRUE(spClone->IsEqual(kCase.m_spField)) << kCase.m_pcLabel;
    }
}

TEST_F(FieldModifierTest, EveryBaseAndOwnFieldTakesPartInEquality) {
    // Each change sets one field to a value that SampleField does not use. A comparison that left
    // the field out would still report equality and so fail the test.
    const std::function<void(NiPSysFieldModifier&)> afnBaseChanges[] = {
        [](NiPSysFieldModifier& k) { k.SetMagnitude(2.0f); },
        [](NiPSysFieldModifier& k) { k.SetAttenuation(0.0f); },
        [](NiPSysFieldModifier& k) { k.SetUseMaxDistance(false); },
        [](NiPSysFieldModifier& k) { k.SetMaxDistance(12.5f); },
        [](NiPSysFieldModifier& k) { k.SetOrder(8); },
    };
    for (const RecordCase& kCase : RecordCases()) {
        for (std::size_t ui = 0; ui < std::size(afnBaseChanges); ui++) {
            // A new clone for each change, so that the changes do not pile up. With two at once, a
            // difference in one field could hide another that is not compared.
            NiRefPtr<NiPSysFieldModifier> spOther =
                NiDynamicCast<NiPSysFieldModifier>(kCase.m_spField->Clone());
            afnBaseChanges[ui](*spOther);
            EXPECT_FALSE(spOther->IsEqual(kCase.m_spField)) << kCase.m_pcLabel << ", change " << ui;
        }
    }

    // Field objects: both absent, or both present and equal.
    NiRefPtr<NiNode> spA = new NiNode;
    spA->SetName("a");
    NiRefPtr<NiNode> spSameAsA = new NiNode;
    spSameAsA->SetName("a");
    NiRefPtr<NiNode> spB = new NiNode;
    spB->SetName("b");
    NiRefPtr<NiPSysGravityFieldModifier> spWith = SampleField<NiPSysGravityFieldModifier>();
    NiRefPtr<NiPSysGravityFieldModifier> spWithout = SampleField<NiPSysGravityFieldModifier>();
    spWith->SetFieldObj(spA);
    // Asked both ways round, because the object is missing on the right in one call and on the
    // left in the other.
    EXPECT_FALSE(spWith->IsEqual(spWithout));
    EXPECT_FALSE(spWithout->IsEqual(spWith));
    // Another node with the same name counts as equal, so the objects are compared by content and
    // not by address. The node named b then breaks the equality.
    spWithout->SetFieldObj(spSameAsA);
    EXPECT_TRUE(spWith->IsEqual(spWithout));
    spWithout->SetFieldObj(spB);
    EXPECT_FALSE(spWith->IsEqual(spWithout));

    // The classes' own fields.
    const std::function<void(NiPSysFieldModifier&)> afnOwnChanges[] = {
        [](NiPSysFieldModifier& k) {
            // The cast is unchecked and is right only for the sample that auiSample names at the
            // same position. A wrong pairing would be undefined behaviour and need not show up as
            // a failed expectation.
            static_cast<NiPSysGravityFieldModifier&>(k).SetDirection({0, 0, 4});
        },
        [](NiPSysFieldModifier& k) {
            static_cast<NiPSysDragFieldModifier&>(k).SetUseDirection(false);
        },
        [](NiPSysFieldModifier& k) {
            static_cast<NiPSysDragFieldModifier&>(k).SetDirection({1, 2, 4});
        },
        [](NiPSysFieldModifier& k) {
            static_cast<NiPSysAirFieldModifier&>(k).SetDirection({0, 3, 0});
        },
        [](NiPSysFieldModifier& k) { static_cast<NiPSysAirFieldModifier&>(k).SetAirFriction(1); },
        [](NiPSysFieldModifier& k) {
            static_cast<NiPSysAirFieldModifier&>(k).SetInheritVelocity(1);
        },
        [](NiPSysFieldModifier& k) {
            static_cast<NiPSysAirFieldModifier&>(k).SetInheritRotation(false);
        },
        [](NiPSysFieldModifier& k) {
            static_cast<NiPSysAirFieldModifier&>(k).SetComponentOnly(false);
        },
        [](NiPSysFieldModifier& k) {
            static_cast<NiPSysAirFieldModifier&>(k).SetEnableSpread(false);
        },
        [](NiPSysFieldModifier& k) { static_cast<NiPSysAirFieldModifier&>(k).SetSpread(0.5f); },
        [](NiPSysFieldModifier& k) {
            static_cast<NiPSysRadialFieldModifier&>(k).SetRadialType(1.0f);
        },
        [](NiPSysFieldModifier& k) {
            static_cast<NiPSysTurbulenceFieldModifier&>(k).SetFrequency(5.0f);
        },
        [](NiPSysFieldModifier& k) {
            static_cast<NiPSysVortexFieldModifier&>(k).SetDirection({0, 1, 0});
        },
    };
    // Which sample each change applies to, in RecordCases' order.
    const std::size_t auiSample[] = {0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 4, 5};
    // Catches a change added without its index, or the reverse. It cannot tell whether an index
    // names the right class.
    static_assert(std::size(auiSample) == std::size(afnOwnChanges));
    const std::vector<RecordCase> kCases = RecordCases();
    for (std::size_t ui = 0; ui < std::size(afnOwnChanges); ui++) {
        const RecordCase& kCase = kCases[auiSample[ui]];
        NiRefPtr<NiPSysFieldModifier> spOther =
            NiDynamicCast<NiPSysFieldModifier>(kCase.m_spField->Clone());
        afnOwnChanges[ui](*spOther);
        EXPECT_FALSE(spOther->IsEqual(kCase.m_spField)) << kCase.m_pcLabel << ", own change " << ui;
    }
    // Another field class is never equal, however alike.
    EXPECT_FALSE(SampleField<NiPSysVortexFieldModifier>()->IsEqual(
        SampleField<NiPSysGravityFieldModifier>()));
}

TEST_F(FieldModifierTest, LoadingAndCloningDeriveTheKeptValuesAgain) {
    // The cut-off's square, from Max Distance.
    {
        // The record holds Max Distance and the direction as set, but neither the squared limit
        // nor the unit vector, so a load has to work out both before the first update.
        ByteBuilder kBytes = FieldRecord("field", 0, 1.0f, 0.0f, true, 10.0f);
        AppendPoint3(kBytes, {0, 0, 5});
        NiRefPtr<NiPSysGravityFieldModifier> spLoaded = new NiPSysGravityFieldModifier;
        SingleObjectStream kReader;
        ASSERT_TRUE(kReader.Load(spLoaded, kBytes));
        // The first pass uses the loaded field and the second a clone of it, which needs the
        // derived values as much as the settings.
        for (const bool bClone : {false, true}) {
            NiRefPtr<NiPSysGravityFieldModifier> spField =
                bClone ? NiRefPtr<NiPSysGravityFieldModifier>(
                             NiDynamicCast<NiPSysGravityFieldModifier>(spLoaded->Clone()))
                       : spLoaded;
            FieldScene kScene(spField, 2);
            // Exactly at the limit, where 100 meets a squared limit of 100, so this one is pulled.
            // The next is at 10.001, which squares to about 100.02, and is left out.
            kScene.Place(0, {0, 10, 0});
            kScene.Place(1, {0, 10.001f, 0});
            spField->Update(0.5f, kScene.Data());
            // The unit direction too: (0, 0, 5) pulls at Magnitude 1.
            EXPECT_EQ(kScene.Velocity(0), NiPoint3(0, 0, 0.5f)) << bClone;
            EXPECT_EQ(kScene.Velocity(1), NiPoint3::ZERO) << bClone;
        }
    }
    // The turbulence period, from Frequency.
    struct PeriodCase {
        float m_fFrequency;
        float m_fPeriod;
    };
    // 4 gives 1 / 4 = 0.25. At 0.0001 the reciprocal is still used, and the expected value is
    // written as a float division so that it is rounded in the same way. Below that, and for a
    // negative frequency, the period is 10000.
    for (const PeriodCase& kCase :
         {PeriodCase{4.0f, 0.25f}, PeriodCase{0.00005f, 10000.0f},
          PeriodCase{0.0001f, 1.0f / 0.0001f}, PeriodCase{-2.0f, 10000.0f}}) {
        ByteBuilder kBytes = FieldRecord("field", 0, 1.0f, 0.0f, false, 0.0f);
        kBytes.Float(kCase.m_fFrequency);
        NiRefPtr<NiPSysTurbulenceFieldModifier> spLoaded = new NiPSysTurbulenceFieldModifier;
        SingleObjectStream kReader;
        ASSERT_TRUE(kReader.Load(spLoaded, kBytes));
        EXPECT_EQ(spLoaded->GetPeriod(), kCase.m_fPeriod) << kCase.m_fFrequency;
        NiRefPtr<NiPSysTurbulenceFieldModifier> spClone =
            NiDynamicCast<NiPSysTurbulenceFieldModifier>(spLoaded->Clone());
        EXPECT_EQ(spClone->GetPeriod(), kCase.m_fPeriod) << kCase.m_fFrequency;
    }
    // The air field's unit direction.
    struct DirectionCase {
        NiPoint3 m_kDirection;
        NiPoint3 m_kUnit;
    };
    // Directions of zero or almost zero length, here 0 and 1e-7, have no usable heading and become
    // +x. (-3, 0, 4) has length 5, which gives (-0.6, 0, 0.8).
    for (const DirectionCase& kCase :
         {DirectionCase{{0, 2, 0}, {0, 1, 0}}, DirectionCase{{0, 0, 0}, {1, 0, 0}},
          DirectionCase{{0, 0, 1e-7f}, {1, 0, 0}}, DirectionCase{{-3, 0, 4}, {-0.6f, 0, 0.8f}}}) {
        ByteBuilder kBytes = FieldRecord("field", 0, 1.0f, 0.0f, false, 0.0f);
        AppendPoint3(kBytes, kCase.m_kDirection);
        // The rest of an air record: friction, inherited velocity, three flags and the spread. The
        // bytes have to be there although the test looks only at the directions, since a record
        // cut short fails to load.
        kBytes.Float(1).Float(0).U8(0).U8(0).U8(0).Float(0);
        NiRefPtr<NiPSysAirFieldModifier> spLoaded = new NiPSysAirFieldModifier;
        SingleObjectStream kReader;
        ASSERT_TRUE(kReader.Load(spLoaded, kBytes));
        // The direction itself stays as it was loaded, even when it is zero; the fallback touches
        // only the derived unit vector.
        EXPECT_EQ(spLoaded->GetDirection(), kCase.m_kDirection);
        ExpectNear(spLoaded->GetUnitDirection(), kCase.m_kUnit, 1e-7f, "loaded");
        NiRefPtr<NiPSysAirFieldModifier> spClone =
            NiDynamicCast<NiPSysAirFieldModifier>(spLoaded->Clone());
        ExpectNear(spClone->GetUnitDirection(), kCase.m_kUnit, 1e-7f, "cloned");
    }
    // A new field points along -x, unlike the +x that a zero direction turns into, so a load that
    // skipped the derivation would show up in the cases above.
    EXPECT_EQ(NiPSysAirFieldModifier().GetUnitDirection(), NiPoint3(-1, 0, 0));
}

TEST_F(FieldModifierTest, AClonesTurbulenceAndAirStateStartsFresh) {
    NiRefPtr<NiPSysTurbulenceFieldModifier> spTurbulence =
        NewField<NiPSysTurbulenceFieldModifier>(1.0f);
    spTurbulence->SetFrequency(1.0f);
    NiRefPtr<NiPSysAirFieldModifier> spAir = Wind(1.0f, {1, 0, 0}, 1.0f);
    FieldScene kTurbulent(spTurbulence);
    FieldScene kWindy(spAir);
    kWindy.MoveObject({1, 2, 3});
    spTurbulence->Update(5.0f, kTurbulent.Data());
    spAir->Update(5.0f, kWindy.Data());
    // Stops the test if the originals kept nothing, since a clone in its fresh state would then
    // prove nothing.
    ASSERT_EQ(spTurbulence->GetLastKickTime(), 5.0f);
    ASSERT_EQ(spAir->GetLastUpdateTime(), 5.0f);

    NiRefPtr<NiPSysTurbulenceFieldModifier> spTurbulenceClone =
        NiDynamicCast<NiPSysTurbulenceFieldModifier>(spTurbulence->Clone());
    NiRefPtr<NiPSysAirFieldModifier> spAirClone =
        NiDynamicCast<NiPSysAirFieldModifier>(spAir->Clone());
    // With the last kick this far in the past, the clone's first update kicks at once. The air
    // clone has no earlier position, so it inherits no velocity on its first update.
    EXPECT_EQ(spTurbulenceClone->GetLastKickTime(), -FLT_BIG);
    EXPECT_EQ(spAirClone->GetLastUpdateTime(), FLT_BIG);
    EXPECT_EQ(spAirClone->GetLastFieldPosition(), NiPoint3(FLT_BIG, FLT_BIG, FLT_BIG));
    // Equal all the same: the state is not part of the record.
    EXPECT_TRUE(spTurbulenceClone->IsEqual(spTurbulence));
    EXPECT_TRUE(spAirClone->IsEqual(spAir));

    // A system reset leaves the state alone.
    kTurbulent.m_spSystem->ResetSystem();
    kWindy.m_spSystem->ResetSystem();
    // If time starts over after a reset, it is earlier than 5, which by itself makes turbulence
    // kick, so the kept time does not silence the field.
    EXPECT_EQ(spTurbulence->GetLastKickTime(), 5.0f);
    EXPECT_EQ(spAir->GetLastUpdateTime(), 5.0f);
}

TEST_F(FieldModifierTest, TheDebugStringsListTheBaseThenTheClassFields) {
    NiRefPtr<NiNode> spObject = new NiNode;
    spObject->SetName("wind maker");
    NiRefPtr<NiPSysAirFieldModifier> spAir = SampleField<NiPSysAirFieldModifier>();
    spAir->SetFieldObj(spObject);
    spAir->SetDirection({0, 2, 0});
    spAir->SetAirFriction(0.5f);
    spAir->SetEnableSpread(true);
    spAir->SetSpread(0.125f);
    // The list mixes values set by the test with defaults such as Inherit Velocity = 0. The unit
    // direction is printed beside the direction although it is not part of the saved record.
    EXPECT_TRUE(ContainsInOrder(
        DebugLines(spAir),
        {"--- NiPSysModifier ---", "Name = field", "Order = 7", "--- NiPSysFieldModifier ---",
         "Field Object = wind maker", "Magnitude = 2.5", "Attenuation = 0.75",
         "Use Max Distance = true", "Max Distance = 12", "--- NiPSysAirFieldModifier ---",
         "Direction = (0,2,0)", "Unit Direction = (0,1,0)", "AirFriction = 0.5",
         "Inherit Velocity = 0", "Inherit Rotation = false", "Component Only = false",
         "Enable Spread = true", "Spread = 0.125"}));
    // ContainsInOrder lets other lines stand between the listed ones, so this checks separately
    // that nothing follows the last field.
    EXPECT_EQ(DebugLines(spAir).back(), "Spread = 0.125");

    struct Case {
        NiRefPtr<NiPSysFieldModifier> m_spField;
        std::vector<std::string> m_kTail;
    };
    // Picked by index below. Index 2, the air field, is left out because its text has just been
    // checked in full.
    const std::vector<RecordCase> kSamples = RecordCases();
    const Case akCases[] = {
        {kSamples[0].m_spField, {"--- NiPSysGravityFieldModifier ---", "Direction = (0,0,5)"}},
        {kSamples[1].m_spField,
         {"--- NiPSysDragFieldModifier ---", "Use Direction = true", "Direction = (1,2,3)"}},
        {kSamples[3].m_spField, {"--- NiPSysRadialFieldModifier ---", "RadialType = 1.5"}},
        {kSamples[4].m_spField, {"--- NiPSysTurbulenceFieldModifier ---", "Frequency = 4"}},
        {kSamples[5].m_spField, {"--- NiPSysVortexFieldModifier ---", "Direction = (0,-1,0)"}},
    };
    for (const Case& kCase : akCases) {
        const std::vector<std::string> kLines = DebugLines(kCase.m_spField);
        ASSERT_GE(kLines.size(), kCase.m_kTail.size());
        // Compares the last lines as one block, so an extra or a missing line in the class's part
        // fails. The cast gives the iterator arithmetic a signed count.
        EXPECT_EQ(std::vector<std::string>(kLines.end() - static_cast<long>(kCase.m_kTail.size()),
                                           kLines.end()),
                  kCase.m_kTail);
        EXPECT_TRUE(ContainsInOrder(
            kLines, {"--- NiPSysFieldModifier ---", "Field Object = None", "Max Distance = 12"}));
    }
}

// ---- links ----

// Saves as a gravity field whose object link names whatever object it holds, and registers
// that object with the stream: the files a writer of our own never makes.
class ForeignObjectGravity : public NiPSysGravityFieldModifier {
    // Carries the gravity field's own name, so that the object goes by that name in the stream and
    // is loaded as an ordinary gravity field.
    NiDeclareNamedTypeRecord("NiPSysGravityFieldModifier", NiPSysGravityFieldModifier);

public:
    bool RegisterForSave(NiObjectStream& kStream) override {
        if (!NiPSysGravityFieldModifier::RegisterForSave(kStream)) {
            return false;
        }
        // Makes the linked object part of the saved stream, so that the link has something to
        // name. m_spLink has to be set before a save.
        m_spLink->RegisterForSave(kStream);
        return true;
    }
    void SaveBinary(NiObjectStream& kStream) override {
        // Calls the modifier's save directly and writes the rest by hand, so that the link goes
        // out whatever it names. The order has to stay that of a real gravity record, as in
        // FieldRecord: object, Magnitude, Attenuation, flag, Max Distance, direction.
        NiPSysModifier::SaveBinary(kStream);
        kStream.SaveLinkID(m_spLink);
        kStream.SaveBinary(m_fMagnitude);
        kStream.SaveBinary(m_fAttenuation);
        kStream.SaveBool(m_bUseMaxDistance);
        kStream.SaveBinary(m_fMaxDistance);
        m_kDirection.SaveBinary(kStream);
    }

    // Typed as NiObject so that it can hold a modifier or particle data as well as a node. The
    // reference keeps the object alive, since the cases make it for this link alone.
    NiRefPtr<NiObject> m_spLink;
};

// A scene of a root node holding a particle system with one field and the field's object.
struct FieldFile {
    explicit FieldFile(NiPSysFieldModifier* pkField) : m_spRoot(new NiNode) {
        NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4, 1);
        spSystem->SetName("system");
        spSystem->AddModifier(pkField);
        NiRefPtr<NiNode> spObject = new NiNode;
        spObject->SetName("mover");
        pkField->SetFieldObj(spObject);
        // The order of the children matters: tests and LoadedField fetch the system as child 0 and
        // the field's object as child 1.
        m_spRoot->AttachChild(spSystem);
        m_spRoot->AttachChild(spObject);
    }

    NiRefPtr<NiNode> m_spRoot;
};

// LoadedField
//   The field of the loaded scene's system (child 0 of the root).
NiPSysFieldModifier* LoadedField(NiObjectStream& kStream) {
    // Gives null when any step from the root through the system to its first modifier is missing
    // or of another class. The pointer does not own the field, so the tests use it while kStream
    // is still alive.
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    NiParticleSystem* pkSystem =
        pkRoot ? NiDynamicCast<NiParticleSystem>(pkRoot->GetAt(0)) : nullptr;
    return pkSystem ? NiDynamicCast<NiPSysFieldModifier>(pkSystem->GetModifiers().GetHead())
                    : nullptr;
}

TEST_F(FieldModifierTest, AFieldObjectLinksOnlyToASceneObjectTheLoadKeeps) {
    // The object in the scene: kept.
    {
        FieldFile kFile(SampleField<NiPSysVortexFieldModifier>());
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(kFile.m_spRoot))) << kStream.GetErrorText();
        NiPSysFieldModifier* pkField = LoadedField(kStream);
        ASSERT_NE(pkField, nullptr);
        NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        // Compares addresses within the loaded scene: the link has to lead to the loaded child
        // itself and not to a separate copy of it.
        EXPECT_EQ(pkField->GetFieldObj(), pkRoot->GetAt(1));
        EXPECT_STREQ(pkField->GetFieldObj()->GetName(), "mover");
    }
    struct Case {
        const char* m_pcLabel;
        std::function<NiRefPtr<NiObject>()> m_fnLink;
    };
    // The first two are not scene objects. The third is a node but is not reached from the root,
    // so the load does not keep it as part of the scene. In all three cases the field ends up
    // without an object.
    const Case akCases[] = {
        {"a modifier", [] { return NiRefPtr<NiObject>(new NiPSysPositionModifier); }},
        {"particle data", [] { return NiRefPtr<NiObject>(MakeData(2, 0)); }},
        {"a node outside the scene", [] { return NiRefPtr<NiObject>(new NiNode); }},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<ForeignObjectGravity> spField = new ForeignObjectGravity;
        spField->SetName("field");
        spField->m_spLink = kCase.m_fnLink();
        FieldFile kFile(spField);
        NiObjectStream kStream;
        // The load has to succeed all the same: a link that cannot be used is dropped and does not
        // make the whole stream fail.
        ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(kFile.m_spRoot))) << kCase.m_pcLabel;
        NiPSysFieldModifier* pkField = LoadedField(kStream);
        ASSERT_NE(pkField, nullptr) << kCase.m_pcLabel;
        EXPECT_EQ(pkField->GetFieldObj(), nullptr) << kCase.m_pcLabel;
        // Such a field does nothing, as without an object.
        NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(
            NiDynamicCast<NiNode>(kStream.GetObjectAt(0))->GetAt(0));
        SetParticle(*pkSystem->GetPSysData(), 0, {1, 0, 0}, {0, 0, 0});
        pkField->Update(1.0f, pkSystem->GetPSysData());
        EXPECT_EQ(pkSystem->GetPSysData()->GetParticleInfo()[0].m_kVelocity, NiPoint3::ZERO);
    }
}

TEST_F(FieldModifierTest, ACloneOfTheSceneSwirlsAboutTheClonedObject) {
    NiRefPtr<NiPSysVortexFieldModifier> spVortex = SampleField<NiPSysVortexFieldModifier>();
    FieldFile kFile(spVortex);
    NiNode* pkObject = NiDynamicCast<NiNode>(kFile.m_spRoot->GetAt(1));
    // Cloning the root copies the system, its modifier and the object in one operation, so the
    // copied field can be pointed at the copied object. A field still tied to the original would
    // swirl about a node outside its own scene.
    NiRefPtr<NiNode> spRootClone = NiDynamicCast<NiNode>(kFile.m_spRoot->Clone());
    ASSERT_NE(spRootClone, nullptr);
    NiParticleSystem* pkSystemClone = NiDynamicCast<NiParticleSystem>(spRootClone->GetAt(0));
    auto* pkFieldClone =
        NiDynamicCast<NiPSysVortexFieldModifier>(pkSystemClone->GetModifiers().GetHead());
    ASSERT_NE(pkFieldClone, nullptr);
    EXPECT_EQ(pkFieldClone->GetFieldObj(), spRootClone->GetAt(1));
    EXPECT_NE(pkFieldClone->GetFieldObj(), pkObject);
    // The link back to the system has to follow too, or the copied modifier would still name the
    // original system.
    EXPECT_EQ(pkFieldClone->GetSystem(), pkSystemClone);

    // A field cloned alone keeps pointing at the same object.
    NiRefPtr<NiPSysVortexFieldModifier> spLone =
        NiDynamicCast<NiPSysVortexFieldModifier>(spVortex->Clone());
    // The object was not cloned in this operation, so there is no copy to switch to and the
    // original stays. The system is not carried over, as the lone clone has not been added to one.
    EXPECT_EQ(spLone->GetFieldObj(), pkObject);
    EXPECT_EQ(spLone->GetSystem(), nullptr);
}

} // namespace
