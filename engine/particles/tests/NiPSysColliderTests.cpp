/*
 * Checks how particle colliders find, choose and apply collisions during a system update, and how
 * chains of them are saved, loaded, cloned, compared, printed and torn down. Behaviour tests build
 * a ColliderScene, link colliders with Chain, write particles with Place, run the system with Step
 * and read the particle data back. In a step the manager prepares the chain and offers a live
 * particle to its first collider; the search then passes along the chain with its end time cut to
 * the earliest hit so far. SavedScene builds a whole scene for the stream, clone and equality
 * tests, and FoundScene takes a loaded or cloned copy apart again. Colliders hold their next
 * collider by reference but their manager by plain pointer, so tests that reuse a collider or
 * close a loop must undo those links themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/math/NiMath.h"
#include "engine/core/scene/NiNode.h"
#include "engine/particles/NiPSysAgeDeathModifier.h"
#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysPlanarCollider.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysSpawnModifier.h"
#include "engine/particles/NiPSysSphericalCollider.h"
#include "engine/particles/tests/PSysTestSupport.h"

namespace {

using ColliderTest = ParticleTest;

// The value a record holds where a link is null; the hand-built records below use it for each link
// field.
constexpr std::uint32_t NULL_LINK = NiObjectStream::NULL_LINK_ID;

// A system whose last update was at time 0, with a collider manager (the only modifier) and
// the particles the test places; Step runs the system's update to a later time.
struct ColliderScene {
    // MakeSystem takes the capacity first and the live count second, the reverse of this
    // constructor's parameters.
    explicit ColliderScene(std::uint16_t usLive = 1, std::uint16_t usCapacity = 8)
        : m_spSystem(MakeSystem(usCapacity, usLive)), m_spManager(new NiPSysColliderManager) {
        m_spManager->SetName("colliders");
        // This update runs before the manager is added, so it sets the start of the next step to 0
        // without the manager taking part.
        m_spSystem->UpdateSystem(0.0f);
        m_spSystem->AddModifier(m_spManager);
    }
    // Runs before the members are destroyed, so m_kChain still holds its colliders while their
    // next links are cut. With the links gone no collider refers to another, and the references
    // dropped afterwards can free them.
    ~ColliderScene() {
        // A chain built in code may loop; nothing else would free it.
        for (NiPSysCollider* pkCollider : m_kChain) {
            pkCollider->SetNext(nullptr);
        }
    }

    // Chain
    //   The manager's chain becomes the colliders in this order, each knowing the manager.
    void Chain(std::initializer_list<NiPSysCollider*> kColliders) {
        // The manager receives just the head of the chain; later colliders are reached through the
        // next links. The last collider's own next link is left as it was, so a collider that
        // already has a successor brings it along.
        NiPSysCollider* pkPrevious = nullptr;
        for (NiPSysCollider* pkCollider : kColliders) {
            pkCollider->SetManager(m_spManager);
            if (pkPrevious) {
                pkPrevious->SetNext(pkCollider);
            } else {
                m_spManager->SetColliders(pkCollider);
            }
            pkPrevious = pkCollider;
            // A reference is kept for the destructor, which needs to reach each collider even
            // after a test has changed the manager's chain.
            m_kChain.emplace_back(pkCollider);
        }
    }

    // Gives each particle the same three trailing values, so the cases differ only in slot,
    // position and velocity.
    void Place(std::uint16_t usSlot, const NiPoint3& kPosition, const NiPoint3& kVelocity) {
        SetParticle(*Data(), usSlot, kPosition, kVelocity, 0.0f, 10.0f, -5.0f);
    }

    // Takes an absolute time, not a duration: Step(1) followed by Step(2) searches from 1 to 2.
    // Step(0) right after construction gives a step of length zero.
    void Step(float fTime = 1.0f) { m_spSystem->UpdateSystem(fTime); }

    NiPSysData* Data() const { return m_spSystem->GetPSysData(); }
    // Looks a particle up by slot, not by identity. When a particle dies the last live one moves
    // into its slot, so after a step with deaths the same index can show a different particle.
    const NiPoint3& Position(std::uint16_t usSlot = 0) const {
        return Data()->GetVertices()[usSlot];
    }
    const NiParticleInfo& Info(std::uint16_t usSlot = 0) const {
        return Data()->GetParticleInfo()[usSlot];
    }

    NiRefPtr<NiParticleSystem> m_spSystem;
    NiRefPtr<NiPSysColliderManager> m_spManager;
    // The colliders linked by Chain, or pushed by a test that links them by hand, held so that the
    // destructor can break a loop among them.
    std::vector<NiRefPtr<NiPSysCollider>> m_kChain;
};

// Compares component by component, so fTolerance bounds each axis separately and not the distance
// between the points.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance,
                const std::string& kLabel) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance) << kLabel;
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance) << kLabel;
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance) << kLabel;
}

// One particle's step against one collider, from time 0 to 1.
struct CollisionCase {
    const char* m_pcLabel;
    NiPoint3 m_kPosition;
    NiPoint3 m_kVelocity;
    // When false, the three fields below are not read, and the tables fill them with 0 and empty
    // points.
    bool m_bCollides;
    float m_fTime;        // when colliding: the collision time and the particle's last update
    NiPoint3 m_kPoint;    // when colliding: the particle's new position
    NiPoint3 m_kNewSpeed; // when colliding: the particle's new velocity
};

// Runs each case in a scene of its own but with the same collider, so a plane or sphere computed
// for one case is carried into the next. That works because the collider stays where it is between
// cases.
void RunCollisionCases(NiPSysCollider* pkCollider, const CollisionCase* pkCases,
                       std::size_t uiCount) {
    for (std::size_t ui = 0; ui < uiCount; ui++) {
        const CollisionCase& kCase = pkCases[ui];
        ColliderScene kScene;
        kScene.Chain({pkCollider});
        kScene.Place(0, kCase.m_kPosition, kCase.m_kVelocity);
        kScene.Step(1.0f);
        if (kCase.m_bCollides) {
            EXPECT_NEAR(kScene.Info().m_fLastUpdate, kCase.m_fTime, 1e-6f) << kCase.m_pcLabel;
            // Compared exactly: the time kept by the collider and the one written to the particle
            // have to be the same float, not two separate calculations.
            EXPECT_EQ(pkCollider->GetCollisionTime(), kScene.Info().m_fLastUpdate)
                << kCase.m_pcLabel;
            ExpectNear(kScene.Position(), kCase.m_kPoint, 1e-6f, kCase.m_pcLabel);
            ExpectNear(kScene.Info().m_kVelocity, kCase.m_kNewSpeed, 1e-6f, kCase.m_pcLabel);
        } else {
            // The particle's last update becomes the start of the step; it keeps its place
            // and its speed.
            EXPECT_EQ(kScene.Info().m_fLastUpdate, 0.0f) << kCase.m_pcLabel;
            EXPECT_EQ(kScene.Position(), kCase.m_kPosition) << kCase.m_pcLabel;
            EXPECT_EQ(kScene.Info().m_kVelocity, kCase.m_kVelocity) << kCase.m_pcLabel;
            // Cases at rest or moving along a plane have no speed towards the collider, where
            // dividing a distance by that speed would give infinity or NaN.
            EXPECT_TRUE(std::isfinite(kScene.Info().m_fLastUpdate)) << kCase.m_pcLabel;
        }
        // The collider outlives this scene's manager. A dying manager clears itself from the
        // colliders it still holds, and after this line it holds none, so the back pointer has to
        // be cleared by hand on the next line.
        kScene.m_spManager->SetColliders(nullptr);
        pkCollider->SetManager(nullptr);
    }
}

// A collider that records what the chain asks of it and finds nothing itself.
class RecordingCollider : public NiPSysCollider {
    NiDeclareTypeRecord(RecordingCollider, NiPSysCollider);

public:
    struct Call {
        float m_fStartTime;
        float m_fEndTime;
        float m_fId; // the particle's position x at the call
    };

    RecordingCollider() : NiPSysCollider(1.0f, false, false, nullptr) {}

    // Stores *pfEndTime before passing the search on, because colliders further along may shorten
    // it. Returning the result of FindNextCollision keeps the chain going, so a collider behind
    // this one can still win.
    NiPSysCollider* FindCollision(float fStartTime, float* pfEndTime, NiPSysData* pkData,
                                  std::uint16_t usParticle) override {
        m_kCalls.push_back({fStartTime, *pfEndTime, pkData->GetVertices()[usParticle].x});
        return FindNextCollision(fStartTime, pfEndTime, pkData, usParticle);
    }
    // Counts the call and passes it on itself, as the chain is prepared link by link; without the
    // forward, colliders behind this one would not be prepared.
    void PrepareCollider() override {
        m_iPrepared++;
        if (m_spNext) {
            m_spNext->PrepareCollider();
        }
    }

    // One entry per search, in call order, so a test can read from it both which particles were
    // tested and in what sequence.
    std::vector<Call> m_kCalls;
    int m_iPrepared = 0;
};

// A spawn modifier that records what the colliders hand it.
class RecordingSpawnModifier : public NiPSysSpawnModifier {
    NiDeclareTypeRecord(RecordingSpawnModifier, NiPSysSpawnModifier);

public:
    struct Call {
        float m_fTime;
        float m_fEventTime;
        std::uint16_t m_usParent;
        NiParticleSystem* m_pkSystem;
        // A copy taken during the call, since the parent may die right afterwards and its slot be
        // given to another particle.
        NiPoint3 m_kParentPosition;
        std::uint16_t m_usLive;
    };

    // Does not call the base class, so nothing is spawned and no random number is drawn here; a
    // test sees just the arguments and the state of the data at that moment.
    void SpawnParticles(float fTime, float fEventTime, std::uint16_t usParent,
                        NiParticleSystem* pkParentSystem) override {
        NiPSysData* pkData = pkParentSystem->GetPSysData();
        m_kCalls.push_back({fTime, fEventTime, usParent, pkParentSystem,
                            pkData->GetVertices()[usParent], pkData->GetActiveVertexCount()});
    }

    std::vector<Call> m_kCalls;
};

// A plane of the given extents, bounce 0.5.
NiRefPtr<NiPSysPlanarCollider> Plane(float fWidth = 1.0f, float fHeight = 1.0f,
                                     NiAVObject* pkObject = nullptr, float fBounce = 0.5f) {
    return new NiPSysPlanarCollider(fBounce, false, false, nullptr, pkObject, fWidth, fHeight,
                                    NiPoint3::UNIT_X, NiPoint3::UNIT_Y);
}

// A node placed in the world, its world transform current.
NiRefPtr<NiNode> PlacedNode(const NiPoint3& kTranslate, float fScale = 1.0f,
                            const NiMatrix3& kRotate = NiMatrix3::IDENTITY) {
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetTranslate(kTranslate);
    spNode->SetScale(fScale);
    spNode->SetRotate(kRotate);
    // Colliders place themselves by the world transform, which the setters above do not bring up
    // to date; this call does.
    spNode->Update(0.0f);
    return spNode;
}

// ---- the planar collider ----

TEST_F(ColliderTest, APlaneReflectsParticlesThatCrossItInsideTheRectangle) {
    // The unit square about the origin in z = 0, bounce 0.5.
    const CollisionCase akCases[] = {
        {"crossing inside",
         {0.25f, 0.25f, 1},
         {0, 0, -2},
         true,
         0.5f,
         {0.25f, 0.25f, 0},
         {0, 0, 1}},
        {"crossing upwards", {0, 0, -1}, {0, 0, 4}, true, 0.25f, {0, 0, 0}, {0, 0, -2}},
        {"crossing slanted", {-0.25f, 0, 1}, {0.5f, 0, -2}, true, 0.5f, {0, 0, 0}, {0.25f, 0, 1}},
        {"crossing outside the width", {0.75f, 0, 1}, {0, 0, -2}, false, 0, {}, {}},
        {"crossing outside the height", {0, -0.75f, 1}, {0, 0, -2}, false, 0, {}, {}},
        {"crossing on the edge is outside", {0.5f, 0, 1}, {0, 0, -2}, false, 0, {}, {}},
        {"moving away", {0, 0, 1}, {0, 0, 2}, false, 0, {}, {}},
        {"moving along", {0, 0, 1}, {1, 0, 0}, false, 0, {}, {}},
        {"not reaching it", {0, 0, 1}, {0, 0, -0.5f}, false, 0, {}, {}},
        {"ending 0.0005 past it", {0, 0, 1}, {0, 0, -1.0005f}, false, 0, {}, {}},
        {"ending 0.0005 before it", {0, 0, 1}, {0, 0, -0.9995f}, false, 0, {}, {}},
        {"ending 0.002 past it",
         {0, 0, 1},
         {0, 0, -1.002f},
         true,
         1.0f / 1.002f,
         {0, 0, 0},
         {0, 0, 0.501f}},
        {"on it inside, moving away",
         {0.1f, 0, 0.0005f},
         {0, 0, 5},
         true,
         0.0f,
         {0.1f, 0, 0.0005f},
         {0, 0, -2.5f}},
        {"on it inside, moving in",
         {0.1f, 0, -0.0009f},
         {0, 0, -5},
         true,
         0.0f,
         {0.1f, 0, -0.0009f},
         {0, 0, 2.5f}},
        {"on it inside, at rest",
         {0.1f, 0.1f, 0},
         {0, 0, 0},
         true,
         0.0f,
         {0.1f, 0.1f, 0},
         {0, 0, 0}},
        {"on it outside", {2, 0, 0.0005f}, {0, 0, -5}, false, 0, {}, {}},
        {"0.001 off it moves on", {0.1f, 0, 0.001f}, {0, 0, 5}, false, 0, {}, {}},
    };
    // The same plane serves each case; RunCollisionCases detaches it from the scene after each
    // one.
    NiRefPtr<NiPSysPlanarCollider> spPlane = Plane();
    RunCollisionCases(spPlane, akCases, std::size(akCases));
}

// Sliding takes away the normal part of the velocity and leaves the rest at full speed, with no
// bounce: (1, 0, -3) becomes (1, 0, 0). A particle leaving along the normal at 0.001 or more is
// reflected instead, so (1, 0, 3) becomes (0.5, 0, -1.5). The previous test shows that with time
// left in the step, a particle on the plane moving in reflects rather than slides.
TEST_F(ColliderTest, AParticleReachingThePlaneAtTheEndOfTheStepSlidesUnlessItMovesAway) {
    // A step of length 0 at time 0: the collision on the plane is at the end of the step.
    struct Case {
        const char* m_pcLabel;
        NiPoint3 m_kVelocity;
        NiPoint3 m_kNewSpeed;
    };
    const Case akCases[] = {
        {"moving in slides along", {1, 0, -3}, {1, 0, 0}},
        {"moving along slides", {1, 2, 0}, {1, 2, 0}},
        {"a normal speed under 0.001 is taken away", {1, 0, 0.0005f}, {1, 0, 0}},
        {"moving away reflects", {1, 0, 3}, {0.5f, 0, -1.5f}},
        {"a normal speed of 0.001 reflects", {0, 0, 0.001f}, {0, 0, -0.0005f}},
    };
    for (const Case& kCase : akCases) {
        ColliderScene kScene;
        NiRefPtr<NiPSysPlanarCollider> spPlane = Plane();
        kScene.Chain({spPlane});
        kScene.Place(0, {0, 0, 0}, kCase.m_kVelocity);
        // The system was last updated at 0 too, so the start and the end of this step coincide and
        // a hit at the start is also a hit at the end.
        kScene.Step(0.0f);
        ExpectNear(kScene.Info().m_kVelocity, kCase.m_kNewSpeed, 1e-9f, kCase.m_pcLabel);
        // The collision time and the start of the step are both 0 here, so this holds for sliding
        // and reflecting alike.
        EXPECT_EQ(kScene.Info().m_fLastUpdate, 0.0f) << kCase.m_pcLabel;
    }
}

// The rectangle is tested in the system's own space, after the object's rotation, scale and
// position have been applied. A width of 1 on an object scaled by 2 reaches 1 unit to each side,
// so x = 0.9 is inside and 1.1 outside; unscaled it reaches 0.5 and 0.9 is outside.
TEST_F(ColliderTest, ThePlaneAndItsRectangleFollowTheColliderObjectSeenFromTheSystem) {
    NiMatrix3 kTurn;
    // After this turn a width of 4 covers y from -2 to 2, while the height of 1 covers x from -0.5
    // to 0.5. That is why y = 1.5 hits and x = 1.5 does not.
    kTurn.MakeZRotation(NI_HALF_PI); // +x to -y, +y to +x
    struct Case {
        const char* m_pcLabel;
        NiPoint3 m_kSystemAt; // a system that keeps its particles in its own space
        NiPoint3 m_kObjectAt;
        float m_fObjectScale;
        NiMatrix3 m_kObjectTurn;
        float m_fWidth;
        float m_fHeight;
        NiPoint3 m_kPosition;
        bool m_bCollides;
        NiPoint3 m_kPoint;
    };
    const Case akCases[] = {
        // Object at world z = 3 scaled 2, system at z = 1: the plane z = 2, two units wide.
        {"scaled: inside",
         {0, 0, 1},
         {0, 0, 3},
         2.0f,
         NiMatrix3::IDENTITY,
         1,
         1,
         {0.9f, 0, 4},
         true,
         {0.9f, 0, 2}},
        {"scaled: outside",
         {0, 0, 1},
         {0, 0, 3},
         2.0f,
         NiMatrix3::IDENTITY,
         1,
         1,
         {1.1f, 0, 4},
         false,
         {}},
        {"unscaled: outside",
         {0, 0, 1},
         {0, 0, 3},
         1.0f,
         NiMatrix3::IDENTITY,
         1,
         1,
         {0.9f, 0, 4},
         false,
         {}},
        // Turned, the four units of width run along y.
        {"turned: inside",
         {0, 0, 0},
         {0, 0, 0},
         1.0f,
         kTurn,
         4,
         1,
         {0, 1.5f, 2},
         true,
         {0, 1.5f, 0}},
        {"turned: outside", {0, 0, 0}, {0, 0, 0}, 1.0f, kTurn, 4, 1, {1.5f, 0, 2}, false, {}},
        {"unturned: outside",
         {0, 0, 0},
         {0, 0, 0},
         1.0f,
         NiMatrix3::IDENTITY,
         4,
         1,
         {0, 1.5f, 2},
         false,
         {}},
    };
    for (const Case& kCase : akCases) {
        ColliderScene kScene;
        // With particles in world space the system's own position would not enter the calculation,
        // and the offset in the scaled cases could not be seen.
        kScene.m_spSystem->SetWorldSpace(false);
        kScene.m_spSystem->SetTranslate(kCase.m_kSystemAt);
        // Has to follow the setters above, so that the collider reads the new world transform when
        // the step prepares it.
        kScene.m_spSystem->UpdateWorldData();
        NiRefPtr<NiNode> spObject =
            PlacedNode(kCase.m_kObjectAt, kCase.m_fObjectScale, kCase.m_kObjectTurn);
        // Bounce 1 keeps the full speed, so -4 comes back as 4 and the cases depend on the
        // geometry alone.
        NiRefPtr<NiPSysPlanarCollider> spPlane =
            Plane(kCase.m_fWidth, kCase.m_fHeight, spObject, 1.0f);
        kScene.Chain({spPlane});
        // Each start lies 2 units above its plane, so at this speed the crossing comes at 0.5,
        // halfway through the step. The misses below are therefore due to the rectangle and not to
        // the reach.
        kScene.Place(0, kCase.m_kPosition, {0, 0, -4});
        kScene.Step(1.0f);
        if (kCase.m_bCollides) {
            ExpectNear(kScene.Position(), kCase.m_kPoint, 1e-6f, kCase.m_pcLabel);
            ExpectNear(kScene.Info().m_kVelocity, {0, 0, 4}, 1e-6f, kCase.m_pcLabel);
        } else {
            EXPECT_EQ(kScene.Position(), kCase.m_kPosition) << kCase.m_pcLabel;
        }
    }
}

// A crossing point computed in floats can land slightly on the far side of the plane. If it stayed
// there, the particle would begin its next move from the wrong side, so the collider has to leave
// it on the side it came from or exactly on the plane.
TEST_F(ColliderTest, ACrossingPointThatRoundingPutPastThePlaneIsPushedBack) {
    // A slanted plane away from the origin, large enough to hold every crossing. Without the
    // push-back about half the crossing points would lie just past the plane.
    NiMatrix3 kTilt;
    // The axis has unit length, as 0.36, 0.48 and 0.8 squared add up to 1, so the matrix is a pure
    // rotation. None of the normal's components is a round number, which makes rounding likely.
    kTilt.MakeRotation(0.7f, 0.36f, -0.48f, 0.8f);
    NiRefPtr<NiNode> spObject = PlacedNode({3.7f, -2.1f, 5.3f}, 1.0f, kTilt);
    // A half-width of 500 leaves plenty of room for starting points scattered by at most 60, 40
    // and 50 units about the origin.
    NiRefPtr<NiPSysPlanarCollider> spPlane = Plane(1000.0f, 1000.0f, spObject, 1.0f);
    int iCrossings = 0;
    for (int i = 0; i < 400; i++) {
        ColliderScene kScene;
        kScene.Chain({spPlane});
        // Called directly because the start position is derived from the plane, which is not
        // computed until the collider has been prepared. It comes after Chain, which gives the
        // collider its manager.
        spPlane->PrepareCollider();
        // A reference into the collider, so the distances taken after the step use the plane the
        // step itself used.
        const NiPlane& kPlane = spPlane->GetPlane();
        // Start 1 to 9 units off the plane on either side and cross it within the step.
        const float fSide = (i % 2) ? 1.0f : -1.0f;
        const float fI = static_cast<float>(i);
        const NiPoint3 kAlong(std::sin(0.37f * fI) * 60.0f, std::cos(0.23f * fI) * 40.0f,
                              std::sin(0.11f * fI + 1.0f) * 50.0f);
        // Drops the scattered point onto the plane by taking away its signed distance along the
        // normal.
        const NiPoint3 kOnPlane =
            kAlong - kPlane.GetNormal() * kPlane.Distance(kAlong); // near the plane
        const float fOff = 1.0f + static_cast<float>(i % 9);
        const NiPoint3 kStart = kOnPlane + kPlane.GetNormal() * (fSide * fOff);
        // Across at 1.7 times the distance, drifting along the plane.
        const NiPoint3 kDrift(0.31f * static_cast<float>(i % 5), -0.17f * static_cast<float>(i % 7),
                              0.05f * fI);
        // The drift has its normal part removed, so the speed towards the plane is exactly 1.7
        // times the distance. Each particle then crosses at about 1 / 1.7 = 0.59 of the step,
        // whatever its offset.
        const NiPoint3 kVelocity = kPlane.GetNormal() * (-fSide * fOff * 1.7f) + kDrift -
                                   kPlane.GetNormal() * kPlane.GetNormal().Dot(kDrift);
        kScene.Place(0, kStart, kVelocity);
        // Signed distance before the step; its sign tells which side the particle came from.
        const float fD0 = kPlane.Distance(kStart);
        kScene.Step(1.0f);
        // Without a collision the last update would be the start of the step, 0, and the side
        // check below would pass without testing the push-back.
        ASSERT_NE(kScene.Info().m_fLastUpdate, 0.0f) << i;
        iCrossings++;
        // The product is zero or more when the particle is on its starting side or exactly on the
        // plane, and negative if it ended on the other side.
        EXPECT_GE(kPlane.Distance(kScene.Position()) * fD0, 0.0f) << i;
        // The push is a rounding's worth, far below the 0.001 band.
        EXPECT_LT(std::fabs(kPlane.Distance(kScene.Position())), 1e-4f) << i;
        // As in RunCollisionCases, the plane is used again with a new manager, so both directions
        // of the link are cleared before this scene ends.
        kScene.m_spManager->SetColliders(nullptr);
        spPlane->SetManager(nullptr);
    }
    EXPECT_EQ(iCrossings, 400);
}

// Setting a size marks nothing as changed. The new value waits until a world transform differs
// from the one last used, and is then picked up together with the new position.
TEST_F(ColliderTest, ThePlaneIsComputedOnceAndAgainOnlyWhenAWorldTransformChanges) {
    // The scene's one live particle is needed even though it is not placed: with no live particles
    // the chain would not be prepared and nothing computed.
    ColliderScene kScene;
    kScene.m_spSystem->SetWorldSpace(false);
    kScene.m_spSystem->UpdateWorldData();
    NiRefPtr<NiPSysPlanarCollider> spLoose = Plane(2.0f, 4.0f);
    NiRefPtr<NiNode> spObject = PlacedNode({0, 0, 1});
    NiRefPtr<NiPSysPlanarCollider> spPlaced = Plane(1.0f, 1.0f, spObject);
    kScene.Chain({spLoose, spPlaced});
    // Before the first update: the zero plane and the derived defaults.
    EXPECT_EQ(spLoose->GetPlane(), NiPlane());
    // Still the default, not the value for the width of 2 given above, which would be 1.
    EXPECT_EQ(spLoose->GetHalfWidthSquared(), 0.5f);
    kScene.Step(1.0f);
    EXPECT_EQ(spLoose->GetPlane(), NiPlane(NiPoint3(0, 0, 1), 0.0f));
    // Half of 2 is 1, squared 1; half of the height 4 is 2, squared 4. The rectangle test works
    // with these squares.
    EXPECT_EQ(spLoose->GetHalfWidthSquared(), 1.0f);
    EXPECT_EQ(spLoose->GetHalfHeightSquared(), 4.0f);
    EXPECT_EQ(spPlaced->GetPlane(), NiPlane(NiPoint3(0, 0, 1), 1.0f));

    // A new width alone changes nothing until a transform does.
    spLoose->SetWidth(8.0f);
    // Half of 8 squared is 16, which does not show until the object's plane is computed again
    // below.
    spPlaced->SetWidth(8.0f);
    kScene.Step(2.0f);
    EXPECT_EQ(spLoose->GetHalfWidthSquared(), 1.0f);
    EXPECT_EQ(spPlaced->GetHalfWidthSquared(), 0.25f);

    // The system moves: the plane without an object stays where it was computed.
    kScene.m_spSystem->SetTranslate(0, 0, -2);
    kScene.m_spSystem->UpdateWorldData();
    kScene.Step(3.0f);
    // A plane without an object lies in the system's own space, so moving the system does not
    // trigger a new calculation. A sphere without an object behaves differently, as a later test
    // shows.
    EXPECT_EQ(spLoose->GetPlane(), NiPlane(NiPoint3(0, 0, 1), 0.0f));
    EXPECT_EQ(spLoose->GetHalfWidthSquared(), 1.0f);
    EXPECT_EQ(spPlaced->GetPlane(), NiPlane(NiPoint3(0, 0, 1), 3.0f));
    // The width set two steps earlier takes effect here, because the system's move made the
    // collider compute everything again.
    EXPECT_EQ(spPlaced->GetHalfWidthSquared(), 16.0f);

    // The object moves.
    spObject->SetTranslate(0, 0, 5);
    spObject->Update(0.0f);
    kScene.Step(4.0f);
    // The object at z = 5 is now 7 above the system at z = -2.
    EXPECT_EQ(spPlaced->GetPlane(), NiPlane(NiPoint3(0, 0, 1), 7.0f));
    EXPECT_EQ(spPlaced->GetCenter(), NiPoint3(0, 0, 7));
}

// ---- the spherical collider ----

TEST_F(ColliderTest, ASphereReflectsParticlesEnteringOrLeavingIt) {
    // The unit sphere about the origin, bounce 0.5.
    const CollisionCase akCases[] = {
        {"leaving from the centre", {0, 0, 0}, {2, 0, 0}, true, 0.5f, {1, 0, 0}, {-1, 0, 0}},
        {"leaving off the centre",
         {0, 0.6f, 0},
         {1.6f, 0, 0},
         true,
         0.5f,
         {0.8f, 0.6f, 0},
         {-0.224f, -0.768f, 0}},
        {"entering", {3, 0, 0}, {-4, 0, 0}, true, 0.5f, {1, 0, 0}, {2, 0, 0}},
        {"entering from above", {0, 0, 2}, {0, 0, -2}, true, 0.5f, {0, 0, 1}, {0, 0, 1}},
        {"leaving too slowly", {0, 0, 0}, {0.5f, 0, 0}, false, 0, {}, {}},
        {"entering too slowly", {3, 0, 0}, {-1, 0, 0}, false, 0, {}, {}},
        {"outside moving away", {3, 0, 0}, {4, 0, 0}, false, 0, {}, {}},
        {"outside moving along", {3, 0, 0}, {0, 4, 0}, false, 0, {}, {}},
        {"missing", {3, 2, 0}, {-4, 0, 0}, false, 0, {}, {}},
        {"touching", {3, 1, 0}, {-4, 0, 0}, false, 0, {}, {}},
        {"on the surface moving in", {1, 0, 0}, {-1, 0, 0}, false, 0, {}, {}},
        {"on the surface moving out", {0, 1.0004f, 0}, {0, 1, 0}, false, 0, {}, {}},
        {"at rest inside", {0.2f, 0, 0}, {0, 0, 0}, false, 0, {}, {}},
        {"at rest at the centre", {0, 0, 0}, {0, 0, 0}, false, 0, {}, {}},
        {"at rest outside", {3, 0, 0}, {0, 0, 0}, false, 0, {}, {}},
    };
    NiRefPtr<NiPSysSphericalCollider> spSphere =
        new NiPSysSphericalCollider(0.5f, false, false, nullptr, nullptr, 1.0f);
    RunCollisionCases(spSphere, akCases, std::size(akCases));
}

// The centre and the radius are both brought into the system's space. With the system scaled by 4,
// an object at z = 8 scaled by 2 gives the centre 8 / 4 = 2 and the radius 1 * 2 / 4 = 0.5.
// Without an object the sphere stays at the world origin, so a system at z = 2 sees it at z = -2.
TEST_F(ColliderTest, TheSphereSitsAtItsObjectOrAtTheWorldOriginSeenFromTheSystem) {
    struct Case {
        const char* m_pcLabel;
        NiPoint3 m_kSystemAt;
        float m_fSystemScale;
        bool m_bObject;
        NiPoint3 m_kObjectAt;
        float m_fObjectScale;
        NiPoint3 m_kCenter;
        float m_fScaledRadius;
    };
    const Case akCases[] = {
        {"an object", {0, 0, 0}, 1, true, {0, 0, 5}, 2, {0, 0, 5}, 2},
        {"an object seen from a moved system", {0, 0, 1}, 1, true, {0, 0, 5}, 2, {0, 0, 4}, 2},
        {"an object seen from a scaled system", {0, 0, 0}, 4, true, {0, 0, 8}, 2, {0, 0, 2}, 0.5f},
        {"no object: the world origin", {0, 0, 2}, 1, false, {}, 1, {0, 0, -2}, 1},
        {"no object, a scaled system", {0, 0, 0}, 2, false, {}, 1, {0, 0, 0}, 0.5f},
    };
    for (const Case& kCase : akCases) {
        ColliderScene kScene;
        kScene.m_spSystem->SetWorldSpace(false);
        kScene.m_spSystem->SetTranslate(kCase.m_kSystemAt);
        kScene.m_spSystem->SetScale(kCase.m_fSystemScale);
        kScene.m_spSystem->UpdateWorldData();
        NiRefPtr<NiNode> spObject = PlacedNode(kCase.m_kObjectAt, kCase.m_fObjectScale);
        // The cast turns the smart pointer into a plain one, so that both arms of the conditional
        // have a common type.
        NiRefPtr<NiPSysSphericalCollider> spSphere = new NiPSysSphericalCollider(
            1.0f, false, false, nullptr, kCase.m_bObject ? static_cast<NiNode*>(spObject) : nullptr,
            1.0f);
        kScene.Chain({spSphere});
        // A particle leaving from the centre along +z within the step.
        kScene.Place(0, kCase.m_kCenter, {0, 0, 4 * kCase.m_fScaledRadius});
        kScene.Step(1.0f);
        // The positions and scales lead to values that floats hold exactly, so the derived centre
        // and radius are compared without a tolerance.
        EXPECT_EQ(spSphere->GetCenter(), kCase.m_kCenter) << kCase.m_pcLabel;
        EXPECT_EQ(spSphere->GetScaledRadius(), kCase.m_fScaledRadius) << kCase.m_pcLabel;
        EXPECT_EQ(spSphere->GetRadiusSquared(), kCase.m_fScaledRadius * kCase.m_fScaledRadius)
            << kCase.m_pcLabel;
        EXPECT_EQ(kScene.Info().m_fLastUpdate, 0.25f) << kCase.m_pcLabel;
        ExpectNear(kScene.Position(), kCase.m_kCenter + NiPoint3(0, 0, kCase.m_fScaledRadius),
                   1e-6f, kCase.m_pcLabel);
        ExpectNear(kScene.Info().m_kVelocity, {0, 0, -4 * kCase.m_fScaledRadius}, 1e-6f,
                   kCase.m_pcLabel);
    }
}

// Follows the same rule as the plane, with one difference: without an object it is the system's
// transform that counts, because the world origin moves relative to the system.
TEST_F(ColliderTest, TheSphereIsComputedAgainOnlyWhenAWorldTransformChanges) {
    ColliderScene kScene;
    kScene.m_spSystem->SetWorldSpace(false);
    kScene.m_spSystem->UpdateWorldData();
    NiRefPtr<NiNode> spObject = PlacedNode({1, 0, 0});
    NiRefPtr<NiPSysSphericalCollider> spPlaced =
        new NiPSysSphericalCollider(1.0f, false, false, nullptr, spObject, 2.0f);
    // Default constructed: radius 1 and no object.
    NiRefPtr<NiPSysSphericalCollider> spLoose = new NiPSysSphericalCollider;
    kScene.Chain({spPlaced, spLoose});
    // Before the first update: the derived defaults.
    EXPECT_EQ(spPlaced->GetScaledRadius(), 1.0f);
    kScene.Step(1.0f);
    EXPECT_EQ(spPlaced->GetCenter(), NiPoint3(1, 0, 0));
    EXPECT_EQ(spPlaced->GetScaledRadius(), 2.0f);

    // A new radius alone waits for a transform to change.
    spPlaced->SetRadius(3.0f);
    spLoose->SetRadius(3.0f);
    kScene.Step(2.0f);
    EXPECT_EQ(spPlaced->GetScaledRadius(), 2.0f);
    EXPECT_EQ(spLoose->GetScaledRadius(), 1.0f);

    // Just the first sphere depends on this node, so it alone picks up its waiting radius of 3 in
    // the next step; the other keeps 1.
    spObject->SetTranslate(0, 1, 0);
    spObject->Update(0.0f);
    kScene.Step(3.0f);
    EXPECT_EQ(spPlaced->GetCenter(), NiPoint3(0, 1, 0));
    EXPECT_EQ(spPlaced->GetScaledRadius(), 3.0f);
    EXPECT_EQ(spLoose->GetScaledRadius(), 1.0f);

    // Without an object the system's move alone counts.
    kScene.m_spSystem->SetTranslate(0, 0, 1);
    kScene.m_spSystem->UpdateWorldData();
    kScene.Step(4.0f);
    EXPECT_EQ(spLoose->GetCenter(), NiPoint3(0, 0, -1));
    EXPECT_EQ(spLoose->GetScaledRadius(), 3.0f);
    EXPECT_EQ(spPlaced->GetCenter(), NiPoint3(0, 1, -1));
}

// A negative radius is refused and the default of 1 stays. Zero is accepted, so the limit lies
// just below it.
TEST_F(ColliderTest, ANegativeRadiusGivenToTheConstructorLeavesOne) {
    NiRefPtr<NiPSysSphericalCollider> spSphere =
        new NiPSysSphericalCollider(1.0f, false, false, nullptr, nullptr, -2.0f);
    EXPECT_EQ(spSphere->GetRadius(), 1.0f);
    NiRefPtr<NiPSysSphericalCollider> spZero =
        new NiPSysSphericalCollider(1.0f, false, false, nullptr, nullptr, 0.0f);
    EXPECT_EQ(spZero->GetRadius(), 0.0f);
}

// ---- the manager and the chain ----

TEST_F(ColliderTest, TheEarliestCollisionOfTheChainWinsAndTheFirstOfATie) {
    // A particle from z = 1 at speed 4 downwards crosses z = 0.5 at 0.125 and z = 0 at 0.25.
    struct Case {
        const char* m_pcLabel;
        float m_fFirstAt; // the height of the first collider's plane
        float m_fSecondAt;
        bool m_bSwapped; // the second collider first in the chain
        float m_fTime;
        // Multiplied by the incoming speed of 4 this gives the expected speed: the plane with
        // bounce 0.25 leaves 1, the one with 0.5 leaves 2.
        float m_fWinnerBounce;
    };
    const Case akCases[] = {
        {"the nearer plane second in the chain", 0.0f, 0.5f, false, 0.125f, 0.25f},
        {"the nearer plane first in the chain", 0.0f, 0.5f, true, 0.125f, 0.25f},
        {"a tie: the first in the chain", 0.0f, 0.0f, false, 0.25f, 0.5f},
        {"a tie the other way round", 0.0f, 0.0f, true, 0.25f, 0.25f},
    };
    for (const Case& kCase : akCases) {
        ColliderScene kScene;
        NiRefPtr<NiNode> spFirstAt = PlacedNode({0, 0, kCase.m_fFirstAt});
        NiRefPtr<NiNode> spSecondAt = PlacedNode({0, 0, kCase.m_fSecondAt});
        NiRefPtr<NiPSysPlanarCollider> spFirst = Plane(1, 1, spFirstAt, 0.5f);
        NiRefPtr<NiPSysPlanarCollider> spSecond = Plane(1, 1, spSecondAt, 0.25f);
        // The planes keep their heights and bounces; just their order in the chain changes.
        if (kCase.m_bSwapped) {
            kScene.Chain({spSecond, spFirst});
        } else {
            kScene.Chain({spFirst, spSecond});
        }
        kScene.Place(0, {0, 0, 1}, {0, 0, -4});
        kScene.Step(1.0f);
        EXPECT_EQ(kScene.Info().m_fLastUpdate, kCase.m_fTime) << kCase.m_pcLabel;
        EXPECT_EQ(kScene.Info().m_kVelocity, NiPoint3(0, 0, 4 * kCase.m_fWinnerBounce))
            << kCase.m_pcLabel;
    }

    // A sphere met before the plane: the sphere of radius 0.25 about (0, 0, 0.5), entered at
    // z = 0.75 after 0.0625.
    ColliderScene kScene;
    NiRefPtr<NiNode> spBall = PlacedNode({0, 0, 0.5f});
    NiRefPtr<NiPSysPlanarCollider> spPlane = Plane(1, 1, nullptr, 0.5f);
    NiRefPtr<NiPSysSphericalCollider> spSphere =
        new NiPSysSphericalCollider(1.0f, false, false, nullptr, spBall, 0.25f);
    // The plane comes first although the sphere is met first, so the later collider has to replace
    // a hit already found at 0.25.
    kScene.Chain({spPlane, spSphere});
    kScene.Place(0, {0, 0, 1}, {0, 0, -4});
    kScene.Step(1.0f);
    EXPECT_EQ(kScene.Info().m_fLastUpdate, 0.0625f);
    EXPECT_EQ(kScene.Position(), NiPoint3(0, 0, 0.75f));
    EXPECT_EQ(kScene.Info().m_kVelocity, NiPoint3(0, 0, 4));
    // The plane found its own collision first; only the sphere's applies.
    EXPECT_EQ(spPlane->GetCollisionTime(), 0.25f);
}

// The end time is passed on by pointer and shortened by each hit, so a collider further along can
// report only something earlier. A hit at the very start of the step leaves nothing to search, and
// the chain stops there.
TEST_F(ColliderTest, LaterCollidersSearchOnlyUpToTheEarliestCollisionSoFar) {
    struct Case {
        const char* m_pcLabel;
        NiPoint3 m_kPosition;
        NiPoint3 m_kVelocity;
        std::size_t m_uiCalls; // of the collider behind the plane
        float m_fEndTime;
    };
    const Case akCases[] = {
        {"no collision: the whole step", {0, 0, 1}, {0, 0, 1}, 1, 2.0f},
        {"a crossing: up to it", {0, 0, 1}, {0, 0, -2}, 1, 1.5f},
        {"on the plane: the rest of the chain is not asked", {0, 0, 0}, {0, 0, 1}, 0, 0.0f},
    };
    for (const Case& kCase : akCases) {
        ColliderScene kScene;
        // The last update is at 1 this time.
        kScene.Step(1.0f);
        NiRefPtr<NiPSysPlanarCollider> spPlane = Plane();
        NiRefPtr<RecordingCollider> spBehind = new RecordingCollider;
        kScene.Chain({spPlane, spBehind});
        kScene.Place(0, kCase.m_kPosition, kCase.m_kVelocity);
        kScene.Step(2.0f);
        // Preparation goes through the whole chain once per step, also when the search later stops
        // before reaching this collider.
        EXPECT_EQ(spBehind->m_iPrepared, 1) << kCase.m_pcLabel;
        ASSERT_EQ(spBehind->m_kCalls.size(), kCase.m_uiCalls) << kCase.m_pcLabel;
        if (kCase.m_uiCalls) {
            EXPECT_EQ(spBehind->m_kCalls[0].m_fStartTime, 1.0f) << kCase.m_pcLabel;
            EXPECT_EQ(spBehind->m_kCalls[0].m_fEndTime, kCase.m_fEndTime) << kCase.m_pcLabel;
        }
    }
}

// The manager writes the start of the step into a particle's last update even when there is
// nothing to collide with, so that value can be relied on after its update. The positions do not
// change because this system has no modifier that moves particles.
TEST_F(ColliderTest, WithoutCollidersOrParticlesTheManagerOnlyResetsTheLastUpdates) {
    ColliderScene kScene(3);
    for (std::uint16_t us = 0; us < 3; us++) {
        kScene.Place(us, {0, 0, 1}, {0, 0, -2});
    }
    kScene.Step(1.0f);
    for (std::uint16_t us = 0; us < 3; us++) {
        // The step began at 0, so this is its start and not its end at 1.
        EXPECT_EQ(kScene.Info(us).m_fLastUpdate, 0.0f) << us;
        EXPECT_EQ(kScene.Position(us), NiPoint3(0, 0, 1)) << us;
    }

    // No live particles: the chain is not even prepared.
    ColliderScene kEmpty(0);
    NiRefPtr<RecordingCollider> spRecorder = new RecordingCollider;
    kEmpty.Chain({spRecorder});
    kEmpty.Step(1.0f);
    EXPECT_EQ(spRecorder->m_iPrepared, 0);
    EXPECT_TRUE(spRecorder->m_kCalls.empty());

    // A manager outside a system does nothing.
    NiRefPtr<NiPSysColliderManager> spLoose = new NiPSysColliderManager;
    spLoose->SetColliders(spRecorder);
    // The data passed in has three live particles, so the lack of a system is the one thing that
    // can stop this manager.
    spLoose->Update(1.0f, kScene.Data());
    EXPECT_EQ(spRecorder->m_iPrepared, 0);
    // Lets go of the recorder, which also belongs to the other scene's chain.
    spLoose->SetColliders(nullptr);
}

// A death puts the last live particle into the freed slot, so the same slot has to be tested again
// before moving on. Skipping ahead would miss the particle that moved in; in this setup particle 4
// would escape.
TEST_F(ColliderTest, ConsecutiveDyingParticlesAreRemovedAndEveryOtherIsTestedOnce) {
    // Particles 1, 2 and 4 cross the plane and die; the last live one takes each freed slot.
    ColliderScene kScene(5);
    // A half-width of 50 covers all the x positions from 0 to 4, so whether a particle dies
    // depends on its direction alone.
    NiRefPtr<NiPSysPlanarCollider> spPlane = Plane(100, 100);
    spPlane->SetDieOnCollide(true);
    // Placed behind the plane to record each particle as the search reaches it. A crossing in
    // mid-step still passes the search on, so dying particles are recorded too.
    NiRefPtr<RecordingCollider> spBehind = new RecordingCollider;
    kScene.Chain({spPlane, spBehind});
    const bool abCrosses[] = {false, true, true, false, true};
    for (std::uint16_t us = 0; us < 5; us++) {
        // The x position doubles as the particle's number, which stays with it when it moves to
        // another slot.
        kScene.Place(us, {static_cast<float>(us), 0, 1}, {0, 0, abCrosses[us] ? -2.0f : 2.0f});
    }
    const unsigned int uiSeed = 77;
    msvcrt::srand(uiSeed);
    kScene.Step(1.0f);
    // Particles 0 and 3 are left, and 3 now sits in slot 1.
    ASSERT_EQ(kScene.Data()->GetActiveVertexCount(), 2);
    EXPECT_EQ(kScene.Position(0).x, 0.0f);
    EXPECT_EQ(kScene.Position(1).x, 3.0f);
    for (std::uint16_t us = 0; us < 2; us++) {
        EXPECT_EQ(kScene.Info(us).m_fLastUpdate, 0.0f) << us;
    }
    // Every particle reached the end of the chain once, in the order the slots held them.
    std::vector<float> kTested;
    for (const RecordingCollider::Call& kCall : spBehind->m_kCalls) {
        kTested.push_back(kCall.m_fId);
    }
    // Slot 1 first holds 1, which dies and is replaced by 4; that dies too and is replaced by 3,
    // which lives. Slot 2 then holds 2, which dies as the last live particle.
    EXPECT_EQ(kTested, (std::vector<float>{0, 1, 4, 3, 2}));
    // Colliding draws no random number.
    EXPECT_TRUE(NextDrawIsFirstAfter(uiSeed));
}

// Spawning needs both the flag and the collider's own pointer to a spawn modifier; either alone
// does nothing. Dying does not depend on either of them, as the third case shows.
TEST_F(ColliderTest, ACollidingParticleSpawnsAtTheCollisionTimeBeforeItDies) {
    struct Case {
        const char* m_pcLabel;
        bool m_bSpawn;
        bool m_bModifier;
        bool m_bDie;
        std::size_t m_uiCalls;
        std::uint16_t m_usLive;
    };
    const Case akCases[] = {
        {"spawning and dying", true, true, true, 1, 0},
        {"spawning and living on", true, true, false, 1, 1},
        {"spawning without a spawn modifier", true, false, true, 0, 0},
        {"a spawn modifier without spawning", false, true, false, 0, 1},
    };
    for (const Case& kCase : akCases) {
        ColliderScene kScene;
        NiRefPtr<RecordingSpawnModifier> spSpawn = new RecordingSpawnModifier;
        spSpawn->SetName("spawn");
        // Added to the system in each case, also when the collider is not given it, so a modifier
        // merely being in the system is shown not to be enough.
        kScene.m_spSystem->AddModifier(spSpawn);
        NiRefPtr<NiPSysPlanarCollider> spPlane = new NiPSysPlanarCollider(
            0.5f, kCase.m_bSpawn, kCase.m_bDie,
            kCase.m_bModifier ? static_cast<NiPSysSpawnModifier*>(spSpawn) : nullptr, nullptr, 1, 1,
            NiPoint3::UNIT_X, NiPoint3::UNIT_Y);
        kScene.Chain({spPlane});
        kScene.Place(0, {0.25f, 0.25f, 1}, {0, 0, -2});
        kScene.Step(1.0f);
        EXPECT_EQ(kScene.Data()->GetActiveVertexCount(), kCase.m_usLive) << kCase.m_pcLabel;
        ASSERT_EQ(spSpawn->m_kCalls.size(), kCase.m_uiCalls) << kCase.m_pcLabel;
        if (kCase.m_uiCalls) {
            const RecordingSpawnModifier::Call& kCall = spSpawn->m_kCalls[0];
            // The first time is that of the update, the second that of the collision: from z = 1
            // at -2 the plane is reached at 0.5.
            EXPECT_EQ(kCall.m_fTime, 1.0f) << kCase.m_pcLabel;
            EXPECT_EQ(kCall.m_fEventTime, 0.5f) << kCase.m_pcLabel;
            EXPECT_EQ(kCall.m_usParent, 0) << kCase.m_pcLabel;
            EXPECT_EQ(kCall.m_pkSystem, kScene.m_spSystem) << kCase.m_pcLabel;
            // The parent is still live, at the collision point.
            EXPECT_EQ(kCall.m_usLive, 1) << kCase.m_pcLabel;
            // The particle has already been moved to the plane when the call is made, so a child
            // can take over its position.
            EXPECT_EQ(kCall.m_kParentPosition, NiPoint3(0.25f, 0.25f, 0)) << kCase.m_pcLabel;
        }
    }
}

// Uses the real spawn modifier, so it covers the whole path from the hit to the new particle. The
// parent has to be moved and reflected before the spawn, and removed after it, for the child to
// get the values checked here.
TEST_F(ColliderTest, AChildOfACollisionStartsAtTheCollisionWithTheReflectedSpeed) {
    ColliderScene kScene;
    NiRefPtr<NiPSysSpawnModifier> spSpawn = new NiPSysSpawnModifier;
    spSpawn->SetName("spawn");
    spSpawn->SetLifeSpan(3.0f);
    kScene.m_spSystem->AddModifier(spSpawn);
    NiRefPtr<NiPSysPlanarCollider> spPlane = new NiPSysPlanarCollider(
        0.5f, true, true, spSpawn, nullptr, 1, 1, NiPoint3::UNIT_X, NiPoint3::UNIT_Y);
    kScene.Chain({spPlane});
    kScene.Place(0, {0.25f, 0.25f, 1}, {0, 0, -2});
    const unsigned int uiSeed = 5;
    msvcrt::srand(uiSeed);
    kScene.Step(1.0f);
    // The percentage and count draws, and one child's four.
    const int iNext = msvcrt::rand();
    EXPECT_EQ(iNext, DrawAfterSeed(uiSeed, 6));

    NiPSysData* pkData = kScene.Data();
    // The parent is gone and the child is not live yet: it waits among the added particles,
    // outside the active count.
    EXPECT_EQ(pkData->GetActiveVertexCount(), 0);
    ASSERT_EQ(pkData->GetNumAddedParticles(), 1);
    // The added particles start at this index, so the child has to be looked up from here and not
    // from slot 0.
    const std::uint16_t usChild = pkData->GetAddedParticlesBase();
    EXPECT_EQ(pkData->GetVertices()[usChild], NiPoint3(0.25f, 0.25f, 0));
    // The parent came in at -2; reflected and halved by the bounce that is 1, and the child starts
    // with this speed.
    EXPECT_EQ(pkData->GetParticleInfo()[usChild].m_kVelocity, NiPoint3(0, 0, 1));
    EXPECT_EQ(pkData->GetParticleInfo()[usChild].m_fAge, 0.5f);
    // The child's last update is the time of the collision and not the end of the step at 1.
    EXPECT_EQ(pkData->GetParticleInfo()[usChild].m_fLastUpdate, 0.5f);
    EXPECT_EQ(pkData->GetParticleInfo()[usChild].m_usGeneration, 1);
}

// ---- the record ----

// ColliderRecord
//   The collider part of a record saved alone (every link null).
ByteBuilder ColliderRecord(float fBounce, bool bSpawn, bool bDie) {
    ByteBuilder kBytes;
    kBytes.Float(fBounce).U8(bSpawn ? 1 : 0).U8(bDie ? 1 : 0);
    kBytes.U32(NULL_LINK).U32(NULL_LINK).U32(NULL_LINK);
    return kBytes;
}

// Compares the saved bytes with a record written by hand, loads that same record into a new object
// and checks that it equals the original. A field moved or resized on both the saving and the
// loading side would still fail the byte comparison.
TEST_F(ColliderTest, EachClassWritesItsFieldsAfterTheCollidersInEveryVersion) {
    NiRefPtr<NiPSysPlanarCollider> spPlane = new NiPSysPlanarCollider(
        0.75f, true, false, nullptr, nullptr, 2.0f, 3.0f, NiPoint3(1, 2, 3), NiPoint3(-4, 5, -6));
    NiRefPtr<NiPSysSphericalCollider> spSphere =
        new NiPSysSphericalCollider(0.25f, false, true, nullptr, nullptr, 4.5f);
    NiRefPtr<NiPSysColliderManager> spManager = new NiPSysColliderManager;
    spManager->SetName("colliders");
    spManager->SetOrder(3);

    // After the common 18 bytes come the link to the collider object, the width, the height and
    // the two axes, 54 bytes in all.
    ByteBuilder kPlane = ColliderRecord(0.75f, true, false);
    kPlane.U32(NULL_LINK).Float(2).Float(3);
    kPlane.Float(1).Float(2).Float(3).Float(-4).Float(5).Float(-6);
    ByteBuilder kSphere = ColliderRecord(0.25f, false, true);
    // The sphere adds the link to its object and the radius: 18 + 4 + 4 = 26 bytes.
    kSphere.U32(NULL_LINK).Float(4.5f);
    ByteBuilder kManager;
    // The modifier's fields come first; the last link is the manager's own, to the first collider
    // of its chain.
    kManager.SizedText("colliders").U32(3).U32(NULL_LINK).U8(1).U32(NULL_LINK);
    const struct {
        const char* m_pcLabel;
        NiObject* m_pkObject;
        // A reference to a builder above, which therefore has to outlive this table.
        const ByteBuilder& m_kBytes;
        NiObject* (*m_pfnCreate)();
    } akCases[] = {
        {"planar", spPlane, kPlane, NiPSysPlanarCollider::CreateObject},
        {"spherical", spSphere, kSphere, NiPSysSphericalCollider::CreateObject},
        {"manager", spManager, kManager, NiPSysColliderManager::CreateObject},
    };
    for (const auto& kCase : akCases) {
        SingleObjectStream kWriter;
        EXPECT_EQ(kWriter.Save(kCase.m_pkObject), BytesOf(kCase.m_kBytes)) << kCase.m_pcLabel;
        NiRefPtr<NiObject> spLoaded = kCase.m_pfnCreate();
        SingleObjectStream kReader;
        ASSERT_TRUE(kReader.Load(spLoaded, kCase.m_kBytes)) << kCase.m_pcLabel;
        EXPECT_TRUE(spLoaded->IsEqual(kCase.m_pkObject)) << kCase.m_pcLabel;

        // Every cut of the record fails.
        for (std::size_t uiSize = 0; uiSize < kCase.m_kBytes.Size(); uiSize++) {
            ByteBuilder kCut;
            kCut.Bytes(kCase.m_kBytes.Data(), uiSize);
            NiRefPtr<NiObject> spCut = kCase.m_pfnCreate();
            SingleObjectStream kCutReader;
            EXPECT_FALSE(kCutReader.Load(spCut, kCut)) << kCase.m_pcLabel << " cut at " << uiSize;
        }
    }
}

TEST_F(ColliderTest, ASphereOfAFileBefore10_0_1_19KeepsRadiusOne) {
    // The 10.0.1.18 record: the block-group id such files carry, the collider's fields and
    // the object link, and no radius.
    const std::uint32_t uiOld = NiStreamVersion(10, 0, 1, 18);
    ByteBuilder kOld;
    kOld.U32(0);
    kOld.Float(0.75f).U8(1).U8(0).U32(NULL_LINK).U32(NULL_LINK).U32(NULL_LINK);
    kOld.U32(NULL_LINK);
    NiRefPtr<NiPSysSphericalCollider> spOld = new NiPSysSphericalCollider;
    // The stream is told the version, which is what makes the load accept the leading id and
    // expect no radius.
    SingleObjectStream kReader(uiOld);
    ASSERT_TRUE(kReader.Load(spOld, kOld));
    EXPECT_EQ(spOld->GetRadius(), 1.0f);
    EXPECT_EQ(spOld->GetBounce(), 0.75f);
    EXPECT_TRUE(spOld->GetSpawnOnCollide());
    EXPECT_FALSE(spOld->GetDieOnCollide());
    EXPECT_EQ(spOld->GetNext(), nullptr);
    EXPECT_EQ(spOld->GetColliderObject(), nullptr);

    // Its 20.0.0.4 form carries the radius.
    ByteBuilder kNew = ColliderRecord(0.75f, true, false);
    kNew.U32(NULL_LINK).Float(1.0f);
    SingleObjectStream kWriter;
    EXPECT_EQ(kWriter.Save(spOld), BytesOf(kNew));

    // From 10.0.1.19 on the radius is read.
    ByteBuilder kGated;
    // Still starts with the block-group id; against the older record just the radius at the end is
    // new.
    kGated.U32(0);
    kGated.Float(0.75f).U8(1).U8(0).U32(NULL_LINK).U32(NULL_LINK).U32(NULL_LINK);
    kGated.U32(NULL_LINK).Float(2.5f);
    NiRefPtr<NiPSysSphericalCollider> spGated = new NiPSysSphericalCollider;
    SingleObjectStream kGatedReader(NiStreamVersion(10, 0, 1, 19));
    ASSERT_TRUE(kGatedReader.Load(spGated, kGated));
    EXPECT_EQ(spGated->GetRadius(), 2.5f);
    // And it is missed when absent.
    ByteBuilder kShort;
    kShort.Bytes(kGated.Data(), kGated.Size() - 4);
    NiRefPtr<NiPSysSphericalCollider> spShort = new NiPSysSphericalCollider;
    SingleObjectStream kShortReader(NiStreamVersion(10, 0, 1, 19));
    EXPECT_FALSE(kShortReader.Load(spShort, kShort));
}

// A scene of a root node holding a system with a spawn modifier and a collider manager whose
// chain is a plane placed by one node and a sphere by another.
struct SavedScene {
    SavedScene() {
        m_spRoot = new NiNode;
        m_spRoot->SetName("root");
        m_spSystem = MakeSystem(4, 2);
        m_spSystem->SetName("system");
        m_spPlaneAt = PlacedNode({0, 0, -1});
        m_spPlaneAt->SetName("plane at");
        m_spBallAt = PlacedNode({0, 3, 0}, 2.0f);
        m_spBallAt->SetName("ball at");
        // The order of the children matters: FoundScene expects the system, the plane's node and
        // the ball's node at indices 0, 1 and 2.
        m_spRoot->AttachChild(m_spSystem);
        m_spRoot->AttachChild(m_spPlaneAt);
        m_spRoot->AttachChild(m_spBallAt);

        m_spSpawn = new NiPSysSpawnModifier;
        m_spSpawn->SetName("spawn");
        // The spawn modifier is added first but has the higher order number, so code that looks
        // for a modifier should go by its name and not by where it was added.
        m_spSpawn->SetOrder(2);
        m_spManager = new NiPSysColliderManager;
        m_spManager->SetName("colliders");
        m_spManager->SetOrder(1);
        m_spSystem->AddModifier(m_spSpawn);
        m_spSystem->AddModifier(m_spManager);

        m_spPlane = new NiPSysPlanarCollider(0.5f, true, false, m_spSpawn, m_spPlaneAt, 3.0f, 4.0f,
                                             NiPoint3::UNIT_X, NiPoint3(0, 1, 1));
        m_spSphere = new NiPSysSphericalCollider(0.25f, false, true, nullptr, m_spBallAt, 1.5f);
        // SetColliders does not stand in for this: the back pointers are set one by one, as Chain
        // does in the other scenes.
        m_spPlane->SetManager(m_spManager);
        m_spSphere->SetManager(m_spManager);
        m_spPlane->SetNext(m_spSphere);
        m_spManager->SetColliders(m_spPlane);
    }

    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiParticleSystem> m_spSystem;
    NiRefPtr<NiNode> m_spPlaneAt;
    NiRefPtr<NiNode> m_spBallAt;
    NiRefPtr<NiPSysSpawnModifier> m_spSpawn;
    NiRefPtr<NiPSysColliderManager> m_spManager;
    NiRefPtr<NiPSysPlanarCollider> m_spPlane;
    NiRefPtr<NiPSysSphericalCollider> m_spSphere;
};

// The pieces of a loaded or cloned SavedScene.
struct FoundScene {
    // Stops as soon as something is not what it should be, leaving the remaining pointers null.
    // Tests therefore assert Complete before they follow any of them.
    explicit FoundScene(NiObject* pkRoot) {
        m_pkRoot = NiDynamicCast<NiNode>(pkRoot);
        if (!m_pkRoot || m_pkRoot->GetChildCount() != 3) {
            return;
        }
        m_pkSystem = NiDynamicCast<NiParticleSystem>(m_pkRoot->GetAt(0));
        m_pkPlaneAt = m_pkRoot->GetAt(1);
        m_pkBallAt = m_pkRoot->GetAt(2);
        if (m_pkSystem) {
            // Modifiers are found by name, which does not depend on the order in which the system
            // keeps them.
            m_pkSpawn = NiDynamicCast<NiPSysSpawnModifier>(m_pkSystem->GetModifierByName("spawn"));
            m_pkManager =
                NiDynamicCast<NiPSysColliderManager>(m_pkSystem->GetModifierByName("colliders"));
        }
        if (m_pkManager) {
            m_pkPlane = NiDynamicCast<NiPSysPlanarCollider>(m_pkManager->GetColliders());
        }
        if (m_pkPlane) {
            m_pkSphere = NiDynamicCast<NiPSysSphericalCollider>(m_pkPlane->GetNext());
        }
    }

    // The sphere is reached through the root, the system, the manager and the plane, so having it
    // implies the other four. The nodes and the spawn modifier are found separately and have to be
    // checked on their own.
    bool Complete() const { return m_pkSphere && m_pkPlaneAt && m_pkBallAt && m_pkSpawn; }

    // Plain pointers into the loaded or cloned scene, valid only as long as the stream or the
    // clone keeps it alive.
    NiNode* m_pkRoot = nullptr;
    NiParticleSystem* m_pkSystem = nullptr;
    NiAVObject* m_pkPlaneAt = nullptr;
    NiAVObject* m_pkBallAt = nullptr;
    NiPSysSpawnModifier* m_pkSpawn = nullptr;
    NiPSysColliderManager* m_pkManager = nullptr;
    NiPSysPlanarCollider* m_pkPlane = nullptr;
    NiPSysSphericalCollider* m_pkSphere = nullptr;
};

// Requires a complete scene, as it follows the pointers without checking them. It shows that the
// links lead to the objects of this same scene and not to those it was copied from.
void ExpectPointsWithin(const FoundScene& kScene) {
    EXPECT_EQ(kScene.m_pkPlane->GetManager(), kScene.m_pkManager);
    EXPECT_EQ(kScene.m_pkSphere->GetManager(), kScene.m_pkManager);
    EXPECT_EQ(kScene.m_pkPlane->GetSpawnModifier(), kScene.m_pkSpawn);
    EXPECT_EQ(kScene.m_pkSphere->GetSpawnModifier(), nullptr);
    EXPECT_EQ(kScene.m_pkPlane->GetColliderObject(), kScene.m_pkPlaneAt);
    EXPECT_EQ(kScene.m_pkSphere->GetColliderObject(), kScene.m_pkBallAt);
    EXPECT_EQ(kScene.m_pkSphere->GetNext(), nullptr);
}

TEST_F(ColliderTest, ASceneWithAChainRoundTripsWithEveryPointerAtItsLoadedObject) {
    SavedScene kSaved;
    const std::vector<std::uint8_t> kBytes = SaveToBytes(kSaved.m_spRoot);
    ASSERT_FALSE(kBytes.empty());
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    const FoundScene kLoaded(kStream.GetObjectAt(0));
    ASSERT_TRUE(kLoaded.Complete());
    ExpectPointsWithin(kLoaded);
    EXPECT_EQ(kLoaded.m_pkPlane->GetWidth(), 3.0f);
    EXPECT_EQ(kLoaded.m_pkPlane->GetYAxis(), NiPoint3(0, 1, 1));
    EXPECT_EQ(kLoaded.m_pkSphere->GetRadius(), 1.5f);
    EXPECT_TRUE(kLoaded.m_pkManager->IsEqual(kSaved.m_spManager));
    EXPECT_TRUE(kSaved.m_spRoot->IsEqual(kLoaded.m_pkRoot));
    // Saving the loaded scene has to give the same bytes again, which also covers the order in
    // which the objects are written.
    EXPECT_EQ(SaveToBytes(kLoaded.m_pkRoot), kBytes);

    // Saved without the nodes, the colliders have no objects.
    const std::vector<std::uint8_t> kSystemBytes = SaveToBytes(kSaved.m_spSystem);
    NiObjectStream kSystemStream;
    ASSERT_TRUE(LoadFromBytes(kSystemStream, kSystemBytes));
    NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(kSystemStream.GetObjectAt(0));
    ASSERT_NE(pkSystem, nullptr);
    NiPSysColliderManager* pkManager =
        NiDynamicCast<NiPSysColliderManager>(pkSystem->GetModifierByName("colliders"));
    ASSERT_NE(pkManager, nullptr);
    ASSERT_NE(pkManager->GetColliders(), nullptr);
    EXPECT_EQ(NiDynamicCast<NiPSysPlanarCollider>(pkManager->GetColliders())->GetColliderObject(),
              nullptr);
    EXPECT_EQ(pkManager->GetColliders()->GetManager(), pkManager);
}

// A collider does not bring its manager, spawn modifier or object into the file, because it does
// not own them. Their links count only if something else saves them and also keeps them after the
// load.
TEST_F(ColliderTest, AColliderKeepsOnlyThePlainPointersTheLoadRegisteredAndKeeps) {
    SavedScene kSaved;
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    {
        // The plane beside the root: the manager, spawn modifier and node are all kept.
        NiObjectStream kWriter;
        // Inserted before the root, so the plane is met first and its links point to objects that
        // follow later in the file.
        kWriter.InsertObject(kSaved.m_spPlane);
        kWriter.InsertObject(kSaved.m_spRoot);
        ASSERT_TRUE(kWriter.Save(spBuffer, uiSize));
        NiObjectStream kStream;
        ASSERT_TRUE(kStream.Load(spBuffer.get(), uiSize));
        NiPSysPlanarCollider* pkPlane = NiDynamicCast<NiPSysPlanarCollider>(kStream.GetObjectAt(0));
        const FoundScene kLoaded(kStream.GetObjectAt(1));
        ASSERT_NE(pkPlane, nullptr);
        ASSERT_TRUE(kLoaded.Complete());
        // The plane reached from the top level and the one in the manager's chain are the same
        // object: it is saved once and linked from both places.
        EXPECT_EQ(pkPlane, kLoaded.m_pkPlane);
        ExpectPointsWithin(kLoaded);
    }

    // The plane alone: the collider registers its next collider only, so the other links
    // are null.
    NiObjectStream kAlone;
    kAlone.InsertObject(kSaved.m_spPlane);
    ASSERT_TRUE(kAlone.Save(spBuffer, uiSize));
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(spBuffer.get(), uiSize));
    NiPSysPlanarCollider* pkPlane = NiDynamicCast<NiPSysPlanarCollider>(kStream.GetObjectAt(0));
    ASSERT_NE(pkPlane, nullptr);
    EXPECT_EQ(pkPlane->GetManager(), nullptr);
    EXPECT_EQ(pkPlane->GetSpawnModifier(), nullptr);
    EXPECT_EQ(pkPlane->GetColliderObject(), nullptr);
    // The next collider is owned, so it comes along, but its manager is no more in the file than
    // that of the plane.
    ASSERT_NE(pkPlane->GetNext(), nullptr);
    EXPECT_EQ(pkPlane->GetNext()->GetManager(), nullptr);
}

// A planar collider whose record links the objects the test gives, in place of its own.
class RelinkedPlane : public NiPSysPlanarCollider {
    // Declared with the name of the real class, so that name goes into the file and the load
    // creates an ordinary planar collider from the record.
    NiDeclareNamedTypeRecord("NiPSysPlanarCollider", NiPSysPlanarCollider);

public:
    // Spawn modifier, manager, next collider, collider object.
    NiObject* m_apkLinks[4] = {};

    // Calls NiObject directly and skips the collider classes, which would register the collider's
    // own next link. Unlike a real collider it registers each object it links to, so all of them
    // end up in the file.
    bool RegisterForSave(NiObjectStream& kStream) override {
        if (!NiObject::RegisterForSave(kStream)) {
            return false;
        }
        for (NiObject* pkLink : m_apkLinks) {
            // A null entry has nothing to register, but SaveBinary still writes its link, so the
            // record keeps its length.
            if (pkLink) {
                pkLink->RegisterForSave(kStream);
            }
        }
        return true;
    }
    // Has to write the same layout as the real class, since the real class reads it back: bounce,
    // flags, four links, sizes and axes. The fourth link is the collider object, which belongs to
    // the planar part.
    void SaveBinary(NiObjectStream& kStream) override {
        NiObject::SaveBinary(kStream);
        kStream.SaveBinary(m_fBounce);
        kStream.SaveBool(m_bSpawnOnCollide);
        kStream.SaveBool(m_bDieOnCollide);
        for (NiObject* pkLink : m_apkLinks) {
            kStream.SaveLinkID(pkLink);
        }
        kStream.SaveBinary(m_fWidth);
        kStream.SaveBinary(m_fHeight);
        m_kXAxis.SaveBinary(kStream);
        m_kYAxis.SaveBinary(kStream);
    }
};

// A manager whose record links the object the test gives as its first collider.
class RelinkedManager : public NiPSysColliderManager {
    NiDeclareNamedTypeRecord("NiPSysColliderManager", NiPSysColliderManager);

public:
    NiObject* m_pkLink = nullptr;

    bool RegisterForSave(NiObjectStream& kStream) override {
        // Goes past NiPSysColliderManager to the plain modifier, so the manager's own chain is
        // left out and m_pkLink takes its place.
        if (!NiPSysModifier::RegisterForSave(kStream)) {
            return false;
        }
        if (m_pkLink) {
            m_pkLink->RegisterForSave(kStream);
        }
        return true;
    }
    // The modifier's fields and then the one link, the layout that the manager's record in the
    // byte test has.
    void SaveBinary(NiObjectStream& kStream) override {
        NiPSysModifier::SaveBinary(kStream);
        kStream.SaveLinkID(m_pkLink);
    }
};

// A link in a file can name any object, so the load has to check its class before using it as a
// collider, manager or node. A link that fails the check becomes null and the load still succeeds.
TEST_F(ColliderTest, LinksToObjectsOfAnotherClassCountAsNone) {
    // A system kept by the load holds the modifiers the links name.
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(2, 0);
    NiRefPtr<NiPSysPositionModifier> spMove = new NiPSysPositionModifier;
    spMove->SetName("move");
    NiRefPtr<NiPSysAgeDeathModifier> spDeath = new NiPSysAgeDeathModifier;
    spDeath->SetName("death");
    NiRefPtr<RelinkedManager> spManager = new RelinkedManager;
    spManager->SetName("colliders");
    spSystem->AddModifier(spMove);
    spSystem->AddModifier(spDeath);
    spSystem->AddModifier(spManager);
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<RelinkedPlane> spPlane = new RelinkedPlane;
    // A move modifier for a spawn modifier, an age/death modifier for a manager, a node for
    // the next collider and the system's data for the collider object.
    spPlane->m_apkLinks[0] = spMove;
    spPlane->m_apkLinks[1] = spDeath;
    spPlane->m_apkLinks[2] = spNode;
    spPlane->m_apkLinks[3] = spSystem->GetPSysData();
    // The manager's first collider is a spawn modifier.
    NiRefPtr<NiPSysSpawnModifier> spSpawn = new NiPSysSpawnModifier;
    spManager->m_pkLink = spSpawn;

    NiObjectStream kWriter;
    kWriter.InsertObject(spPlane);
    kWriter.InsertObject(spSystem);
    kWriter.InsertObject(spNode);
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kWriter.Save(spBuffer, uiSize));
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(spBuffer.get(), uiSize)) << kStream.GetErrorText();
    NiPSysPlanarCollider* pkPlane = NiDynamicCast<NiPSysPlanarCollider>(kStream.GetObjectAt(0));
    NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(kStream.GetObjectAt(1));
    ASSERT_NE(pkPlane, nullptr);
    ASSERT_NE(pkSystem, nullptr);
    EXPECT_EQ(pkPlane->GetSpawnModifier(), nullptr);
    EXPECT_EQ(pkPlane->GetManager(), nullptr);
    EXPECT_EQ(pkPlane->GetNext(), nullptr);
    EXPECT_EQ(pkPlane->GetColliderObject(), nullptr);
    NiPSysColliderManager* pkManager =
        NiDynamicCast<NiPSysColliderManager>(pkSystem->GetModifierByName("colliders"));
    ASSERT_NE(pkManager, nullptr);
    EXPECT_EQ(pkManager->GetColliders(), nullptr);
    // Runs a step with the refused link in place, to show that the manager works with an empty
    // chain.
    pkSystem->UpdateSystem(0.0f);
    pkSystem->UpdateSystem(1.0f);
}

// The counterpart to the previous test: the classes are right this time, but nothing holds the
// objects once the load is over. The plain pointers have to become null before that, or they would
// point at freed memory.
TEST_F(ColliderTest, LinkedObjectsThatNothingKeepsAreDroppedAfterLinking) {
    // The file holds a spawn modifier and a manager of no system and a node of no scene, all
    // of the right classes; they go with the load, so the collider must not point at them.
    NiRefPtr<NiPSysSpawnModifier> spSpawn = new NiPSysSpawnModifier;
    spSpawn->SetName("spawn");
    NiRefPtr<NiPSysColliderManager> spManager = new NiPSysColliderManager;
    spManager->SetName("colliders");
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<RelinkedPlane> spPlane = new RelinkedPlane;
    spPlane->m_apkLinks[0] = spSpawn;
    spPlane->m_apkLinks[1] = spManager;
    spPlane->m_apkLinks[3] = spNode;
    NiObjectStream kWriter;
    // The plane is the one top-level object; the other three get into the file just through
    // RelinkedPlane's registration.
    kWriter.InsertObject(spPlane);
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kWriter.Save(spBuffer, uiSize));
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(spBuffer.get(), uiSize)) << kStream.GetErrorText();
    // The linked objects are in the file but are not handed out by the stream, so nothing outside
    // the load refers to them.
    ASSERT_EQ(kStream.GetObjectCount(), 1u);
    NiPSysPlanarCollider* pkPlane = NiDynamicCast<NiPSysPlanarCollider>(kStream.GetObjectAt(0));
    ASSERT_NE(pkPlane, nullptr);
    EXPECT_EQ(pkPlane->GetSpawnModifier(), nullptr);
    EXPECT_EQ(pkPlane->GetManager(), nullptr);
    EXPECT_EQ(pkPlane->GetColliderObject(), nullptr);
}

// ChainOf
//   The colliders of pkManager's chain in order, at most uiLimit of them.
std::vector<NiPSysCollider*> ChainOf(const NiPSysColliderManager* pkManager,
                                     std::size_t uiLimit = 16) {
    std::vector<NiPSysCollider*> kChain;
    for (NiPSysCollider* pkAt = pkManager->GetColliders(); pkAt && kChain.size() < uiLimit;
         pkAt = pkAt->GetNext()) {
        kChain.push_back(pkAt);
    }
    return kChain;
}

// Bounce
//   The bounce that tells collider uiIndex of a chain apart.
float Bounce(std::size_t uiIndex) {
    // Gives 0.125, 0.25, 0.375 and so on, which floats hold exactly, so the bounces can be
    // compared without a tolerance.
    return 0.125f * static_cast<float>(uiIndex + 1);
}

// Covers loops that are closed by the last collider when the chain is loaded from its head. Only
// that closing link is dropped: with three colliders where the last links to index 1, the chain 0,
// 1, 2 stays whole and 2 ends it.
TEST_F(ColliderTest, AChainOfAFileThatLoopsIsCutAtTheRepeat) {
    struct Case {
        const char* m_pcLabel;
        std::size_t m_uiColliders;
        std::size_t m_uiLastLinksTo; // the collider the last one links back to
    };
    const Case akCases[] = {
        {"a collider linking to itself", 1, 0},
        {"back to the first", 2, 0},
        {"back to the middle", 3, 1},
        {"back to the first of three", 3, 0},
    };
    for (const Case& kCase : akCases) {
        ColliderScene kScene(1);
        std::vector<NiRefPtr<NiPSysCollider>> kColliders;
        for (std::size_t ui = 0; ui < kCase.m_uiColliders; ui++) {
            // Told apart by their bounce; all far below the particle.
            kColliders.emplace_back(Plane(1, 1, nullptr, Bounce(ui)));
        }
        // Linked by hand because Chain takes a fixed list. Adding them to m_kChain still lets the
        // scene's destructor cut the links.
        for (const NiRefPtr<NiPSysCollider>& spCollider : kColliders) {
            kScene.m_kChain.push_back(spCollider);
            spCollider->SetManager(kScene.m_spManager);
        }
        kScene.m_spManager->SetColliders(kColliders[0]);
        for (std::size_t ui = 0; ui + 1 < kCase.m_uiColliders; ui++) {
            kColliders[ui]->SetNext(kColliders[ui + 1]);
        }
        // Closes the loop. The save below has to cope with it as well and write each collider
        // once.
        kColliders.back()->SetNext(kColliders[kCase.m_uiLastLinksTo]);
        kScene.Place(0, {0, 0, 5}, {0, 0, 1});

        const std::vector<std::uint8_t> kBytes = SaveToBytes(kScene.m_spSystem);
        // The chain built here loops; it must not outlive the test.
        kColliders.back()->SetNext(nullptr);
        ASSERT_FALSE(kBytes.empty()) << kCase.m_pcLabel;

        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kCase.m_pcLabel;
        NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(kStream.GetObjectAt(0));
        ASSERT_NE(pkSystem, nullptr) << kCase.m_pcLabel;
        NiPSysColliderManager* pkManager =
            NiDynamicCast<NiPSysColliderManager>(pkSystem->GetModifierByName("colliders"));
        ASSERT_NE(pkManager, nullptr) << kCase.m_pcLabel;
        const std::vector<NiPSysCollider*> kChain = ChainOf(pkManager);
        // The full count shows that no collider was lost along with the link that closed the loop.
        ASSERT_EQ(kChain.size(), kCase.m_uiColliders) << kCase.m_pcLabel;
        for (std::size_t ui = 0; ui < kCase.m_uiColliders; ui++) {
            EXPECT_EQ(kChain[ui]->GetBounce(), Bounce(ui)) << kCase.m_pcLabel;
        }
        // The chain's walks end: the update, the comparison, the strings, the clone.
        pkSystem->UpdateSystem(1.0f);
        EXPECT_TRUE(pkManager->IsEqual(pkManager));
        EXPECT_FALSE(DebugLines(pkManager).empty());
        NiRefPtr<NiObject> spClone = pkSystem->Clone();
        EXPECT_NE(spClone, nullptr);
    }
}

// Where a loop is cut depends on the order in which links are resolved, and that follows the order
// of the objects in the file. Second to first is linked first, so first to second is the one that
// goes.
TEST_F(ColliderTest, ALoopResolvedFromAnotherColliderEndsThereInstead) {
    // The second collider is the file's first object, so its link to the first resolves before
    // the first collider's link back closes the loop: that link goes.
    ColliderScene kScene(1);
    NiRefPtr<NiPSysPlanarCollider> spFirst = Plane(1, 1, nullptr, 0.25f);
    NiRefPtr<NiPSysPlanarCollider> spSecond = Plane(1, 1, nullptr, 0.5f);
    kScene.Chain({spFirst, spSecond});
    spSecond->SetNext(spFirst);
    NiObjectStream kWriter;
    // Inserted ahead of the system to make it the first object; with the system first, the loop
    // would be met from the manager's end instead.
    kWriter.InsertObject(spSecond);
    kWriter.InsertObject(kScene.m_spSystem);
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    const bool bSaved = kWriter.Save(spBuffer, uiSize);
    // Opens the loop before the result of the save is asserted, so that a failed save does not
    // leave it closed.
    spSecond->SetNext(nullptr);
    ASSERT_TRUE(bSaved);

    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(spBuffer.get(), uiSize));
    NiPSysCollider* pkSecond = NiDynamicCast<NiPSysCollider>(kStream.GetObjectAt(0));
    NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(kStream.GetObjectAt(1));
    ASSERT_NE(pkSecond, nullptr);
    ASSERT_NE(pkSystem, nullptr);
    ASSERT_NE(pkSecond->GetNext(), nullptr);
    EXPECT_EQ(pkSecond->GetNext()->GetBounce(), 0.25f);
    EXPECT_EQ(pkSecond->GetNext()->GetNext(), nullptr);
    NiPSysColliderManager* pkManager =
        NiDynamicCast<NiPSysColliderManager>(pkSystem->GetModifierByName("colliders"));
    ASSERT_NE(pkManager, nullptr);
    // The manager's chain starts at the first collider, which now has no successor. The second can
    // still be reached, but only as a top-level object.
    EXPECT_EQ(ChainOf(pkManager).size(), 1u);
}

// ---- clone, equality and strings ----

TEST_F(ColliderTest, CloningTheSceneClonesTheChainAndRepointsItsPointers) {
    SavedScene kSaved;
    NiRefPtr<NiObject> spClone = kSaved.m_spRoot->Clone();
    const FoundScene kCloned(spClone);
    ASSERT_TRUE(kCloned.Complete());
    EXPECT_NE(kCloned.m_pkPlane, kSaved.m_spPlane);
    EXPECT_NE(kCloned.m_pkSphere, kSaved.m_spSphere);
    ExpectPointsWithin(kCloned);

    // Cloned alone, the system's chain keeps the objects it does not clone.
    NiRefPtr<NiObject> spSystemClone = kSaved.m_spSystem->Clone();
    NiParticleSystem* pkSystem = NiDynamicCast<NiParticleSystem>(spSystemClone);
    ASSERT_NE(pkSystem, nullptr);
    NiPSysColliderManager* pkManager =
        NiDynamicCast<NiPSysColliderManager>(pkSystem->GetModifierByName("colliders"));
    ASSERT_NE(pkManager, nullptr);
    NiPSysPlanarCollider* pkPlane = NiDynamicCast<NiPSysPlanarCollider>(pkManager->GetColliders());
    ASSERT_NE(pkPlane, nullptr);
    // The manager and the spawn modifier belong to the system and were cloned with it, so the
    // plane points at the new ones.
    EXPECT_EQ(pkPlane->GetManager(), pkManager);
    EXPECT_EQ(pkPlane->GetSpawnModifier(), pkSystem->GetModifierByName("spawn"));
    // The node is outside the system and was not cloned, so both planes share the original.
    EXPECT_EQ(pkPlane->GetColliderObject(), kSaved.m_spPlaneAt);

    // A collider cloned by itself clones the rest of its chain and keeps the manager.
    NiRefPtr<NiObject> spPlaneClone = kSaved.m_spPlane->Clone();
    NiPSysPlanarCollider* pkLonePlane = NiDynamicCast<NiPSysPlanarCollider>(spPlaneClone);
    ASSERT_NE(pkLonePlane, nullptr);
    // The clone points at the original manager, but that manager's chain does not contain it.
    EXPECT_EQ(pkLonePlane->GetManager(), kSaved.m_spManager);
    ASSERT_NE(pkLonePlane->GetNext(), nullptr);
    EXPECT_NE(pkLonePlane->GetNext(), kSaved.m_spSphere);
    EXPECT_TRUE(pkLonePlane->IsEqual(kSaved.m_spPlane));
}

// Starts from two equal scenes, changes one field and expects the colliders to differ. The
// managers have to differ too, because they compare their chains, and a change in the sphere has
// to show through the plane in front of it.
TEST_F(ColliderTest, EveryFieldTakesPartInEquality) {
    SavedScene kSaved;
    NiRefPtr<NiPSysSpawnModifier> spOtherSpawn = new NiPSysSpawnModifier;
    // Linked objects in separate scenes are equal although they are not the same objects, so the
    // replacement needs a different name to count as another one.
    spOtherSpawn->SetName("other");
    NiRefPtr<NiNode> spOtherNode = new NiNode;
    spOtherNode->SetName("elsewhere");
    // Plain pointers for the lambdas below to copy; the smart pointers above keep the objects
    // alive for as long as the table is used.
    NiPSysSpawnModifier* pkOtherSpawn = spOtherSpawn;
    NiNode* pkOtherNode = spOtherNode;
    struct Change {
        const char* m_pcLabel;
        std::function<void(NiPSysPlanarCollider&, NiPSysSphericalCollider&)> m_kChange;
    };
    using Plane = NiPSysPlanarCollider;
    using Sphere = NiPSysSphericalCollider;
    // From the aliases above on, Plane means the collider class here and hides the helper function
    // of that name.
    const Change akChanges[] = {
        {"bounce", [](Plane& k, Sphere&) { k.SetBounce(0.6f); }},
        {"spawn on collide", [](Plane& k, Sphere&) { k.SetSpawnOnCollide(false); }},
        {"die on collide", [](Plane& k, Sphere&) { k.SetDieOnCollide(true); }},
        {"no spawn modifier", [](Plane& k, Sphere&) { k.SetSpawnModifier(nullptr); }},
        {"another spawn modifier", [=](Plane& k, Sphere&) { k.SetSpawnModifier(pkOtherSpawn); }},
        {"no manager", [](Plane& k, Sphere&) { k.SetManager(nullptr); }},
        {"no next collider", [](Plane& k, Sphere&) { k.SetNext(nullptr); }},
        {"width", [](Plane& k, Sphere&) { k.SetWidth(3.5f); }},
        {"height", [](Plane& k, Sphere&) { k.SetHeight(3.5f); }},
        {"x-axis",
         [](Plane& k, Sphere&) {
             k.SetXAxis({1, 0, 1});
         }},
        {"y-axis",
         [](Plane& k, Sphere&) {
             k.SetYAxis({0, 1, 0});
         }},
        {"no plane object", [](Plane& k, Sphere&) { k.SetColliderObject(nullptr); }},
        {"another plane object", [=](Plane& k, Sphere&) { k.SetColliderObject(pkOtherNode); }},
        {"the next collider's radius", [](Plane&, Sphere& k) { k.SetRadius(2.0f); }},
        {"the next collider's object", [](Plane&, Sphere& k) { k.SetColliderObject(nullptr); }},
    };
    for (const Change& kChange : akChanges) {
        // A new scene for each change, so the changes do not add up and each one has to be noticed
        // by itself.
        SavedScene kOther;
        kChange.m_kChange(*kOther.m_spPlane, *kOther.m_spSphere);
        EXPECT_FALSE(kOther.m_spPlane->IsEqual(kSaved.m_spPlane)) << kChange.m_pcLabel;
        // Both directions are checked, because each runs on a different object and could leave out
        // a different case.
        EXPECT_FALSE(kSaved.m_spPlane->IsEqual(kOther.m_spPlane)) << kChange.m_pcLabel;
        EXPECT_FALSE(kOther.m_spManager->IsEqual(kSaved.m_spManager)) << kChange.m_pcLabel;
    }
    // The same fields in another scene are equal, and the managers are only looked for.
    SavedScene kSame;
    EXPECT_TRUE(kSame.m_spPlane->IsEqual(kSaved.m_spPlane));
    NiRefPtr<NiPSysColliderManager> spStranger = new NiPSysColliderManager;
    // A manager that is not related to the scene still counts as equal: the comparison asks
    // whether there is one, not which.
    kSame.m_spSphere->SetManager(spStranger);
    EXPECT_TRUE(kSame.m_spPlane->IsEqual(kSaved.m_spPlane));
    // The stranger does not hold the sphere in a chain, so it would not clear this pointer when it
    // goes, and it goes before the scene does.
    kSame.m_spSphere->SetManager(nullptr);
    // Another shape or no chain.
    EXPECT_FALSE(kSaved.m_spSphere->IsEqual(kSaved.m_spPlane));
    NiRefPtr<NiPSysColliderManager> spEmpty = new NiPSysColliderManager;
    // The same name and order as the saved manager, so the chain is the one thing left that can
    // differ.
    spEmpty->SetName("colliders");
    spEmpty->SetOrder(1);
    EXPECT_FALSE(spEmpty->IsEqual(kSaved.m_spManager));
    EXPECT_FALSE(kSaved.m_spManager->IsEqual(spEmpty));
}

// A collider prints the next one as part of its common fields and before the fields of its own
// class. So the sphere's text stands in the middle of the plane's, and the plane's section comes
// last.
TEST_F(ColliderTest, TheDebugStringsDescribeTheChainInOrder) {
    SavedScene kSaved;
    const std::vector<std::string> kLines = DebugLines(kSaved.m_spManager);
    EXPECT_TRUE(ContainsInOrder(
        kLines, {"--- NiPSysModifier ---", "Name = colliders", "--- NiPSysColliderManager ---",
                 "--- NiPSysCollider ---", "Bounce = 0.5", "Spawn on Collide = true",
                 "Die on Collide = false", "Spawn Modifier = spawn",
                 // The sphere, the rest of the plane's chain.
                 "--- NiPSysCollider ---", "Bounce = 0.25", "Spawn on Collide = false",
                 "Die on Collide = true", "Spawn Modifier = None",
                 "--- NiPSysSphericalCollider ---", "Collider Object = ball at", "Radius = 1.5",
                 // Then the plane's own fields.
                 "--- NiPSysPlanarCollider ---", "Collider Object = plane at", "Width = 3",
                 "Height = 4", "X-Axis = (1.000,0.000,0.000)", "Y-Axis = (0.000,1.000,1.000)"}))
        << ::testing::PrintToString(kLines);
    // Looked for by its beginning alone: searching backwards from position 0 finds a match only if
    // the line starts with the text.
    bool bManagerLine = false;
    for (const std::string& kLine : kLines) {
        bManagerLine = bManagerLine || kLine.rfind("Manager = ", 0) == 0;
    }
    EXPECT_TRUE(bManagerLine);

    NiRefPtr<NiPSysSphericalCollider> spLone = new NiPSysSphericalCollider;
    EXPECT_TRUE(ContainsInOrder(DebugLines(spLone),
                                {"Spawn Modifier = None", "Collider Object = None", "Radius = 1"}));
    NiRefPtr<NiPSysColliderManager> spEmpty = new NiPSysColliderManager;
    // With no colliders the manager's heading is the last line and nothing stands in for the
    // chain.
    EXPECT_EQ(DebugLines(spEmpty).back(), "--- NiPSysColliderManager ---");
}

// Colliders hold their manager by plain pointer, so a manager that goes has to clear it or leave
// it dangling. It walks its chain for that, but leaves alone a collider whose pointer names some
// other manager.
TEST_F(ColliderTest, ADestroyedManagerIsForgottenByTheCollidersItHeld) {
    NiRefPtr<NiPSysSphericalCollider> spSphere = new NiPSysSphericalCollider;
    NiRefPtr<NiPSysPlanarCollider> spPlane = new NiPSysPlanarCollider;
    NiRefPtr<NiPSysColliderManager> spOther = new NiPSysColliderManager;
    {
        NiRefPtr<NiPSysColliderManager> spManager = new NiPSysColliderManager;
        spSphere->SetManager(spManager);
        // In the chain of one manager but pointing at another, to show that the pointer is
        // compared before it is cleared.
        spPlane->SetManager(spOther);
        spSphere->SetNext(spPlane);
        // The manager goes at the end of this block while both colliders live on through the
        // references outside it.
        spManager->SetColliders(spSphere);
    }
    EXPECT_EQ(spSphere->GetManager(), nullptr);
    EXPECT_EQ(spPlane->GetManager(), spOther);
    spSphere->SetNext(nullptr);
}

} // namespace
