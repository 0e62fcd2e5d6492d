/*
 * Checks how the static tables of NiBoundingVolume choose a routine for a pair of volumes or a
 * volume and a triangle, and how results come back to the caller. The first tests put recording
 * routines into a few entries: they note their arguments in one global record and answer by simple
 * rules, so that exchanged sides and the children a union asks can be seen. Later tests run the
 * library's own routines on volumes with contacts worked out by hand. The hooks that make spheres
 * and boxes, and the filling and emptying of the tables at start-up and shutdown, are covered as
 * well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/collision/NiBox.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxIntersect.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCapsuleIntersect.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSphereIntersect.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/collision/NiUnionIntersect.h"
#include "engine/collision/tests/CollisionTestSupport.h"
#include "engine/core/math/NiBound.h"

namespace {

using NiCollisionTablesTest = CollisionTest;

using V = NiBoundingVolume;

// The kinds whose pairs all have a routine in at least one order. Looping over the list twice
// gives 25 ordered pairs; V::OBSOLETE_BV is left out because only a union's find has an entry for
// it.
constexpr std::int32_t RUN_TIME_TYPES[] = {V::SPHERE_BV, V::BOX_BV, V::CAPSULE_BV, V::UNION_BV,
                                           V::HALFSPACE_BV};

// A volume of any type number, for the kinds no class stands for.
class OddVolume : public NiBoundingVolume {
public:
    // The number is taken unchecked, negative or past the table included, because the lookups have
    // to cope with such types themselves.
    explicit OddVolume(std::int32_t iType) : m_iType(iType) {}
    std::int32_t GetType() const override { return m_iType; }
    void UpdateWorldData(const NiBoundingVolume&, const NiTransform&) override {}
    NiBoundingVolume* Create() const override { return new OddVolume(m_iType); }
    NiBoundingVolume* Clone() const override { return new OddVolume(m_iType); }
    void Copy(const NiBoundingVolume&) override {}
    // Equality looks at the type number alone, as there is no other state to compare.
    bool operator==(const NiBoundingVolume& kOther) const override {
        return kOther.GetType() == m_iType;
    }
    void AddViewerStrings(const char*, NiPtrArray<char*>&) const override {}

private:
    std::int32_t m_iType;
};

// What the recording routines below last saw.
struct Call {
    const NiBoundingVolume* m_pkA = nullptr;
    // Written by the pair routines only; after a triangle call it still holds the B of the last
    // pair.
    const NiBoundingVolume* m_pkB = nullptr;
    NiPoint3 m_kVelocityA;
    NiPoint3 m_kVelocityB;
    NiPoint3 m_akTriangle[3];
    NiPoint3 m_kVelocityTri;
    bool m_bCalcNormals = false;
    // Grows with every call, hit or miss, until InstallRecorders or a test sets it back, so it
    // tells how many children a union asked.
    int m_iCount = 0;
};
// The recorders are plain functions entered in a table and have no object of their own, so what
// they saw has to be kept in a global.
Call g_kCall;

// Hits
//   The recording routines' answer for one side: a sphere hits when its radius is above 1,
//   every other kind always.
bool Hits(const NiBoundingVolume& kVolume) {
    // The type is tested before the cast, so only real spheres are read as spheres. The comparison
    // is strict: a radius of exactly 1 counts as a miss.
    return kVolume.GetType() != V::SPHERE_BV ||
           static_cast<const NiSphereBV&>(kVolume).GetRadius() > 1.0f;
}

// Centre
//   The centre of a sphere or a box (zero for other kinds): the recording finds write each
//   side's centre as that side's normal, so a normal shows whose it is.
NiPoint3 Centre(const NiBoundingVolume& kVolume) {
    if (kVolume.GetType() == V::SPHERE_BV) {
        return static_cast<const NiSphereBV&>(kVolume).GetCenter();
    }
    if (kVolume.GetType() == V::BOX_BV) {
        return static_cast<const NiBoxBV&>(kVolume).GetBox().m_kCenter;
    }
    return NiPoint3::ZERO;
}

// Notes its arguments before deciding, so a miss is recorded and counted too. A pair hits only if
// both sides do: radii 2 and 0.5 miss, 2 and 4 hit.
bool RecordTest(float, NiBoundingVolume& kA, const NiPoint3& kVelocityA, NiBoundingVolume& kB,
                const NiPoint3& kVelocityB) {
    g_kCall.m_pkA = &kA;
    g_kCall.m_pkB = &kB;
    g_kCall.m_kVelocityA = kVelocityA;
    g_kCall.m_kVelocityB = kVelocityB;
    g_kCall.m_iCount++;
    return Hits(kA) && Hits(kB);
}

// Goes through RecordTest, so tests and finds share one count. The outputs are written on a hit
// only, which lets a test start fTime at -1 and see that a miss left it alone.
bool RecordFind(float fDt, NiBoundingVolume& kA, const NiPoint3& kVelocityA, NiBoundingVolume& kB,
                const NiPoint3& kVelocityB, float& fTime, NiPoint3& kPoint, bool bCalcNormals,
                NiPoint3& kNormalA, NiPoint3& kNormalB) {
    const bool bHit = RecordTest(fDt, kA, kVelocityA, kB, kVelocityB);
    g_kCall.m_bCalcNormals = bCalcNormals;
    if (bHit) {
        fTime = 0.25f * fDt;
        // The sum is the same whichever side is A, so unlike the normals the point must not change
        // when the sides are exchanged.
        kPoint = Centre(kA) + Centre(kB);
        kNormalA = Centre(kA);
        kNormalB = Centre(kB);
    }
    return bHit;
}

// The triangle counterpart of RecordTest: corners and both velocities are noted as they arrive,
// and the answer depends on the volume alone, wherever the triangle lies.
bool RecordTriTest(float, NiBoundingVolume& kV, const NiPoint3& kVelocityV, const NiPoint3& kP0,
                   const NiPoint3& kP1, const NiPoint3& kP2, const NiPoint3& kVelocityTri) {
    g_kCall.m_pkA = &kV;
    g_kCall.m_kVelocityA = kVelocityV;
    g_kCall.m_akTriangle[0] = kP0;
    g_kCall.m_akTriangle[1] = kP1;
    g_kCall.m_akTriangle[2] = kP2;
    g_kCall.m_kVelocityTri = kVelocityTri;
    g_kCall.m_iCount++;
    return Hits(kV);
}

// Each output comes from a different input: the point from kP0, the triangle's normal from kP1,
// the volume's normal from its centre. An output that lands in the wrong argument therefore shows
// at once.
bool RecordTriFind(float fDt, NiBoundingVolume& kV, const NiPoint3& kVelocityV, const NiPoint3& kP0,
                   const NiPoint3& kP1, const NiPoint3& kP2, const NiPoint3& kVelocityTri,
                   float& fTime, NiPoint3& kPoint, bool bCalcNormals, NiPoint3& kNormalV,
                   NiPoint3& kNormalTri) {
    const bool bHit = RecordTriTest(fDt, kV, kVelocityV, kP0, kP1, kP2, kVelocityTri);
    g_kCall.m_bCalcNormals = bCalcNormals;
    if (bHit) {
        // Half the step, where the pair find gives a quarter, so the time also tells which
        // recorder answered.
        fTime = 0.5f * fDt;
        kPoint = kP0;
        kNormalV = Centre(kV);
        kNormalTri = kP1;
    }
    return bHit;
}

// Puts the recording routines in the sphere-sphere, sphere-box and sphere-triangle entries for
// a test (the fixture's shutdown empties them again).
void InstallRecorders() {
    // Starts every test with a count of 0 and no pointers left from volumes of an earlier test
    // that no longer exist.
    g_kCall = Call();
    V::SetTestFunction(V::SPHERE_BV, V::SPHERE_BV, RecordTest);
    V::SetFindFunction(V::SPHERE_BV, V::SPHERE_BV, RecordFind);
    // With sphere-box empty and box-sphere filled, a sphere passed as A can be answered only by
    // exchanging the sides.
    V::SetTestFunction(V::SPHERE_BV, V::BOX_BV, nullptr);
    V::SetFindFunction(V::SPHERE_BV, V::BOX_BV, nullptr);
    V::SetTestFunction(V::BOX_BV, V::SPHERE_BV, RecordTest);
    V::SetFindFunction(V::BOX_BV, V::SPHERE_BV, RecordFind);
    V::SetTriTestFunction(V::SPHERE_BV, RecordTriTest);
    V::SetTriFindFunction(V::SPHERE_BV, RecordTriFind);
}

// A union of spheres of the given radii, centred at (i + 1, 0, 0) for child i.
std::unique_ptr<NiUnionBV> SphereUnion(std::initializer_list<float> kRadii) {
    // Each child gets its own centre, so a normal written by the recorders names the child that
    // hit: (2, 0, 0) is child 1. A radius of 1 or less makes a child that the recorders miss.
    auto spUnion = std::make_unique<NiUnionBV>();
    float fX = 1.0f;
    for (float fRadius : kRadii) {
        spUnion->AddBoundingVolume(new NiSphereBV(fRadius, NiPoint3(fX, 0, 0)));
        fX += 1.0f;
    }
    return spUnion;
}

// The two velocities differ in every component, so a mix-up of the sides cannot go unnoticed.
const NiPoint3 VA(1, 2, 3);
const NiPoint3 VB(-4, 5, -6);

// The lookup tries the entry for (A, B) first and then the one for (B, A). In the second case
// volumes and velocities go in exchanged, and the normals must be exchanged back on the way out.
TEST_F(NiCollisionTablesTest, AMissingOrderIsAskedWithTheSidesExchanged) {
    InstallRecorders();
    NiSphereBV kSphere(2.0f, NiPoint3(7, 0, 0));
    NiBoxBV kBox(NiPoint3(1, 1, 1), NiPoint3(0, 9, 0), NiPoint3::UNIT_X, NiPoint3::UNIT_Y,
                 NiPoint3::UNIT_Z);

    // Box-sphere has a routine: a sphere as A goes to it as B, with its velocity.
    EXPECT_TRUE(V::TestIntersect(1.0f, kSphere, VA, kBox, VB));
    EXPECT_EQ(g_kCall.m_pkA, &kBox);
    EXPECT_EQ(g_kCall.m_pkB, &kSphere);
    EXPECT_EQ(g_kCall.m_kVelocityA, VB);
    EXPECT_EQ(g_kCall.m_kVelocityB, VA);
    // In the routine's own order nothing is exchanged.
    EXPECT_TRUE(V::TestIntersect(1.0f, kBox, VA, kSphere, VB));
    EXPECT_EQ(g_kCall.m_pkA, &kBox);
    EXPECT_EQ(g_kCall.m_kVelocityA, VA);
    EXPECT_EQ(g_kCall.m_iCount, 2);

    // A find exchanges the normals back: normal A is always the caller's A's.
    float fTime = -1.0f;
    NiPoint3 kPoint, kNormalA, kNormalB;
    ASSERT_TRUE(
        V::FindIntersect(2.0f, kSphere, VA, kBox, VB, fTime, kPoint, true, kNormalA, kNormalB));
    EXPECT_EQ(g_kCall.m_pkA, &kBox);
    // The recorder saw the box as its A and wrote the box's centre as normal A; the caller still
    // gets the sphere's centre (7, 0, 0) here, because the outputs were turned along with the
    // inputs.
    EXPECT_EQ(kNormalA, NiPoint3(7, 0, 0));
    EXPECT_EQ(kNormalB, NiPoint3(0, 9, 0));
    EXPECT_EQ(kPoint, NiPoint3(7, 9, 0));
    // A quarter of the step of 2; the time does not depend on the order of the sides.
    EXPECT_EQ(fTime, 0.5f);
    EXPECT_TRUE(g_kCall.m_bCalcNormals);
    ASSERT_TRUE(
        V::FindIntersect(2.0f, kBox, VA, kSphere, VB, fTime, kPoint, true, kNormalA, kNormalB));
    EXPECT_EQ(kNormalA, NiPoint3(0, 9, 0));
    EXPECT_EQ(kNormalB, NiPoint3(7, 0, 0));

    // Through a union (its row holds the union against a sphere, not the other order) the
    // sphere passed as A still receives its own normal, time and point passing unchanged.
    std::unique_ptr<NiUnionBV> spUnion = SphereUnion({3.0f});
    // Set back because the earlier finds left 0.5, the very value expected below; without this an
    // unwritten time would pass.
    fTime = -1.0f;
    ASSERT_TRUE(V::FindIntersect(2.0f, kSphere, VA, *spUnion, VB, fTime, kPoint, false, kNormalA,
                                 kNormalB));
    EXPECT_EQ(kNormalA, NiPoint3(7, 0, 0));
    EXPECT_EQ(kNormalB, NiPoint3(1, 0, 0));
    EXPECT_EQ(kPoint, NiPoint3(8, 0, 0));
    EXPECT_EQ(fTime, 0.5f);
    EXPECT_FALSE(g_kCall.m_bCalcNormals);
    // The routine gets the child and not the union as its A, along with VB, the velocity the
    // caller gave for the union. The point is (1, 0, 0) + (7, 0, 0) = (8, 0, 0).
    EXPECT_EQ(g_kCall.m_pkA, spUnion->GetBoundingVolume(0));
    EXPECT_EQ(g_kCall.m_kVelocityA, VB);
}

// A type with an empty entry in both orders, or with a number outside the table, counts as no
// contact, and the find outputs keep their values.
TEST_F(NiCollisionTablesTest, PairsWithoutARoutineDoNotIntersect) {
    InstallRecorders();
    NiSphereBV kSphere(2.0f);
    OddVolume kObsolete(V::OBSOLETE_BV);
    OddVolume kBase(V::BASE_BV);
    // Equal to the number of rows and so the first number past the last valid index.
    OddVolume kPastTheTable(V::MAX_BV_TYPES);
    OddVolume kNegative(-7);
    const NiPoint3 kP(1, 1, 1);
    float fTime = -1.0f;
    NiPoint3 kPoint, kNormalA, kNormalB;
    for (NiBoundingVolume* pkOdd :
         std::vector<NiBoundingVolume*>{&kObsolete, &kBase, &kPastTheTable, &kNegative}) {
        EXPECT_FALSE(V::TestIntersect(1.0f, kSphere, VA, *pkOdd, VB)) << pkOdd->GetType();
        EXPECT_FALSE(V::TestIntersect(1.0f, *pkOdd, VA, kSphere, VB)) << pkOdd->GetType();
        EXPECT_FALSE(V::FindIntersect(1.0f, kSphere, VA, *pkOdd, VB, fTime, kPoint, true, kNormalA,
                                      kNormalB));
        EXPECT_FALSE(V::FindIntersect(1.0f, *pkOdd, VA, kSphere, VB, fTime, kPoint, true, kNormalA,
                                      kNormalB));
        // The three corners coincide, which does not matter here: no routine is reached that would
        // read them.
        EXPECT_FALSE(V::TestTriIntersect(1.0f, *pkOdd, VA, kP, kP, kP, VB));
        EXPECT_FALSE(V::FindTriIntersect(1.0f, *pkOdd, VA, kP, kP, kP, VB, fTime, kPoint, true,
                                         kNormalA, kNormalB));
    }
    // No recorder ran in any of the calls above, and no find wrote a time.
    EXPECT_EQ(g_kCall.m_iCount, 0);
    EXPECT_EQ(fTime, -1.0f);

    // A union finds against type 3 (its row holds that entry) through its children, which have
    // no routine for it; the test table has no such entry.
    std::unique_ptr<NiUnionBV> spUnion = SphereUnion({3.0f});
    // InstallRecorders leaves the union row alone, so the library's own routine is still in this
    // entry.
    EXPECT_EQ(V::GetFindFunction(V::UNION_BV, V::OBSOLETE_BV), UnionFindIntersect);
    EXPECT_EQ(V::GetTestFunction(V::UNION_BV, V::OBSOLETE_BV), nullptr);
    // The entry leads to the union's child, a sphere of radius 3 that would hit in the recorders,
    // but sphere against type 3 has no routine in either order, so the union has nothing to
    // report.
    EXPECT_FALSE(V::FindIntersect(1.0f, *spUnion, VA, kObsolete, VB, fTime, kPoint, true, kNormalA,
                                  kNormalB));
    EXPECT_FALSE(V::TestIntersect(1.0f, *spUnion, VA, kObsolete, VB));

    // Setters ignore numbers outside the table.
    V::SetTestFunction(-1, 0, RecordTest);
    V::SetFindFunction(0, 6, RecordFind);
    V::SetTriTestFunction(6, RecordTriTest);
    V::SetTriFindFunction(-1, RecordTriFind);
    EXPECT_EQ(V::GetTestFunction(-1, 0), nullptr);
    EXPECT_EQ(V::GetFindFunction(0, 6), nullptr);
    EXPECT_EQ(V::GetTriTestFunction(6), nullptr);
    EXPECT_EQ(V::GetTriFindFunction(-1), nullptr);
}

// A union asks its children in index order, stops at the first hit and keeps that child's index.
// The velocities it was given are passed on to the child.
TEST_F(NiCollisionTablesTest, UnionsAnswerThroughTheirFirstHittingChild) {
    InstallRecorders();
    NiSphereBV kSphere(2.0f, NiPoint3(0, 5, 0));
    float fTime = -1.0f;
    NiPoint3 kPoint, kNormalA, kNormalB;

    // Child 0 is too small for the recorders, child 1 hits, child 2 is never asked.
    std::unique_ptr<NiUnionBV> spUnion = SphereUnion({0.5f, 2.0f, 3.0f});
    EXPECT_TRUE(V::TestIntersect(1.0f, *spUnion, VA, kSphere, VB));
    EXPECT_EQ(spUnion->GetHitChild(), 1u);
    // Two calls: the miss of child 0 and the hit of child 1.
    EXPECT_EQ(g_kCall.m_iCount, 2);
    EXPECT_EQ(g_kCall.m_pkA, spUnion->GetBoundingVolume(1));
    EXPECT_EQ(g_kCall.m_kVelocityA, VA);
    EXPECT_EQ(g_kCall.m_kVelocityB, VB);

    // The first hit wins, not the earliest contact.
    spUnion = SphereUnion({3.0f, 2.0f});
    ASSERT_TRUE(
        V::FindIntersect(1.0f, *spUnion, VA, kSphere, VB, fTime, kPoint, true, kNormalA, kNormalB));
    EXPECT_EQ(spUnion->GetHitChild(), 0u);
    // The centre of child 0. Child 1 would hit as well, but the search has already ended.
    EXPECT_EQ(kNormalA, NiPoint3(1, 0, 0));
    EXPECT_EQ(kNormalB, NiPoint3(0, 5, 0));

    // A miss leaves the hit child of the last hit.
    spUnion = SphereUnion({0.5f, 2.0f});
    ASSERT_TRUE(V::TestIntersect(1.0f, *spUnion, VA, kSphere, VB));
    // Too small for the recorders, so every child misses this sphere. The hit child is therefore
    // meaningful only after a call that returned true.
    NiSphereBV kSmall(0.5f);
    EXPECT_FALSE(V::TestIntersect(1.0f, *spUnion, VA, kSmall, VB));
    EXPECT_FALSE(
        V::FindIntersect(1.0f, *spUnion, VA, kSmall, VB, fTime, kPoint, true, kNormalA, kNormalB));
    EXPECT_EQ(spUnion->GetHitChild(), 1u);

    // Union against union: both hit children, the first union's children outermost.
    std::unique_ptr<NiUnionBV> spOther = SphereUnion({0.5f, 0.5f, 4.0f});
    spUnion = SphereUnion({0.5f, 2.0f, 3.0f});
    // Counted afresh for the nested loops: child 0 of the first union misses all three of the
    // other's children, child 1 misses two and hits the third, which makes 3 + 3 = 6 calls.
    g_kCall.m_iCount = 0;
    ASSERT_TRUE(V::FindIntersect(1.0f, *spUnion, VA, *spOther, VB, fTime, kPoint, true, kNormalA,
                                 kNormalB));
    EXPECT_EQ(spUnion->GetHitChild(), 1u);
    EXPECT_EQ(spOther->GetHitChild(), 2u);
    EXPECT_EQ(g_kCall.m_iCount, 6);
    EXPECT_EQ(kNormalA, NiPoint3(2, 0, 0));
    EXPECT_EQ(kNormalB, NiPoint3(3, 0, 0));
    // Both are cleared so that the indices checked next must come from the following call and not
    // from the find before it.
    spUnion->SetHitChild(0);
    spOther->SetHitChild(0);
    EXPECT_TRUE(V::TestIntersect(1.0f, *spOther, VA, *spUnion, VB));
    EXPECT_EQ(spOther->GetHitChild(), 2u);
    EXPECT_EQ(spUnion->GetHitChild(), 1u);

    // A union nested in a union: the inner union's hit child is set as well.
    auto spOuter = std::make_unique<NiUnionBV>();
    spOuter->AddBoundingVolume(new NiSphereBV(0.5f));
    // The union takes the pointer over and spOuter is the one to keep it; pkInner is used
    // afterwards only to look at the inner hit child.
    NiUnionBV* pkInner = SphereUnion({0.5f, 0.5f, 2.0f}).release();
    spOuter->AddBoundingVolume(pkInner);
    // The sphere is passed as A, so the sides are exchanged first. The outer union's child 0
    // misses, child 1 is the inner union, and that one goes through its own children up to the
    // third.
    ASSERT_TRUE(V::TestIntersect(1.0f, kSphere, VA, *spOuter, VB));
    EXPECT_EQ(spOuter->GetHitChild(), 1u);
    EXPECT_EQ(pkInner->GetHitChild(), 2u);
    // A volume that is not a union answers 0 as its hit child.
    EXPECT_EQ(spOuter->GetBoundingVolume(0)->GetHitChild(), 0u);

    // Against a triangle: the arguments reach the child unchanged.
    const NiPoint3 kP0(1, 0, 0), kP1(0, 1, 0), kP2(0, 0, 1), kVTri(0, 0, -1);
    spUnion = SphereUnion({0.5f, 2.0f});
    ASSERT_TRUE(V::TestTriIntersect(3.0f, *spUnion, VA, kP0, kP1, kP2, kVTri));
    EXPECT_EQ(spUnion->GetHitChild(), 1u);
    EXPECT_EQ(g_kCall.m_kVelocityA, VA);
    EXPECT_EQ(g_kCall.m_akTriangle[2], kP2);
    EXPECT_EQ(g_kCall.m_kVelocityTri, kVTri);
    spUnion = SphereUnion({0.5f, 0.5f, 2.0f});
    ASSERT_TRUE(V::FindTriIntersect(3.0f, *spUnion, VA, kP0, kP1, kP2, kVTri, fTime, kPoint, true,
                                    kNormalA, kNormalB));
    EXPECT_EQ(spUnion->GetHitChild(), 2u);
    // Half the step of 3, written by the triangle recorder and passed up unchanged.
    EXPECT_EQ(fTime, 1.5f);
    EXPECT_EQ(kPoint, kP0);
    EXPECT_EQ(kNormalA, NiPoint3(3, 0, 0));
    EXPECT_EQ(kNormalB, kP1);
    EXPECT_TRUE(g_kCall.m_bCalcNormals);
}

// Runs with the library's own routines. The large spheres reach far around the origin and both
// sides move alike, so a miss comes from the lack of children and not from distance.
TEST_F(NiCollisionTablesTest, AnEmptyUnionMeetsNothing) {
    NiUnionBV kEmpty;
    NiUnionBV kAlsoEmpty;
    NiSphereBV kSphere(100.0f);
    NiBoxBV kBox;
    NiCapsuleBV kCapsule;
    NiHalfSpaceBV kHalfSpace;
    std::unique_ptr<NiUnionBV> spFull = SphereUnion({100.0f});
    const std::vector<NiBoundingVolume*> kOthers = {&kSphere,    &kBox,       &kCapsule,
                                                    &kHalfSpace, &kAlsoEmpty, spFull.get()};
    float fTime = -1.0f;
    NiPoint3 kPoint, kNormalA, kNormalB;
    for (NiBoundingVolume* pkOther : kOthers) {
        EXPECT_FALSE(V::TestIntersect(1.0f, kEmpty, VA, *pkOther, VA)) << pkOther->GetType();
        EXPECT_FALSE(V::TestIntersect(1.0f, *pkOther, VA, kEmpty, VA)) << pkOther->GetType();
        EXPECT_FALSE(V::FindIntersect(1.0f, kEmpty, VA, *pkOther, VA, fTime, kPoint, true, kNormalA,
                                      kNormalB))
            << pkOther->GetType();
        EXPECT_FALSE(V::FindIntersect(1.0f, *pkOther, VA, kEmpty, VA, fTime, kPoint, true, kNormalA,
                                      kNormalB))
            << pkOther->GetType();
    }
    const NiPoint3 kP0(0, 0, 0), kP1(1, 0, 0), kP2(0, 1, 0);
    EXPECT_FALSE(V::TestTriIntersect(1.0f, kEmpty, VA, kP0, kP1, kP2, VB));
    EXPECT_FALSE(V::FindTriIntersect(1.0f, kEmpty, VA, kP0, kP1, kP2, VB, fTime, kPoint, true,
                                     kNormalA, kNormalB));
    // No find above touched the time, and the empty union keeps the hit child it began with.
    EXPECT_EQ(fTime, -1.0f);
    EXPECT_EQ(kEmpty.GetHitChild(), 0u);
}

// Compares every entry with the expected layout after start-up, then shuts the library down,
// expects every entry and hook to be null, and starts it again.
TEST_F(NiCollisionTablesTest, TablesComeAndGoWithTheLibrary) {
    // Every entry of the four tables; the find table has the test table's layout plus the
    // union against type 3.
    using TF = NiBVTestFunction;
    using FF = NiBVFindFunction;
    const TF SS = SphereSphereTestIntersect, BS = BoxSphereTestIntersect, BB = BoxBoxTestIntersect,
             BC = BoxCapsuleTestIntersect, CS = CapsuleSphereTestIntersect,
             CC = CapsuleCapsuleTestIntersect, U = UnionTestIntersect, UU = UnionUnionTestIntersect,
             HS = HalfSpaceSphereTestIntersect, HB = HalfSpaceBoxTestIntersect,
             HC = HalfSpaceCapsuleTestIntersect, HH = HalfSpaceHalfSpaceTestIntersect;
    // The row is A's type and the column B's. Apart from type 3, each pair of different kinds is
    // filled in exactly one order, for example box-sphere but not sphere-box; the exchange in the
    // lookup covers the other.
    const TF akTests[6][6] = {{SS, nullptr, nullptr, nullptr, nullptr, nullptr},
                              {BS, BB, BC, nullptr, nullptr, nullptr},
                              {CS, nullptr, CC, nullptr, nullptr, nullptr},
                              {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
                              {U, U, U, nullptr, UU, U},
                              {HS, HB, HC, nullptr, nullptr, HH}};
    const FF fSS = SphereSphereFindIntersect, fBS = BoxSphereFindIntersect,
             fBB = BoxBoxFindIntersect, fBC = BoxCapsuleFindIntersect,
             fCS = CapsuleSphereFindIntersect, fCC = CapsuleCapsuleFindIntersect,
             fU = UnionFindIntersect, fUU = UnionUnionFindIntersect,
             fHS = HalfSpaceSphereFindIntersect, fHB = HalfSpaceBoxFindIntersect,
             fHC = HalfSpaceCapsuleFindIntersect, fHH = HalfSpaceHalfSpaceFindIntersect;
    const FF akFinds[6][6] = {{fSS, nullptr, nullptr, nullptr, nullptr, nullptr},
                              {fBS, fBB, fBC, nullptr, nullptr, nullptr},
                              {fCS, nullptr, fCC, nullptr, nullptr, nullptr},
                              {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
                              {fU, fU, fU, fU, fUU, fU},
                              {fHS, fHB, fHC, nullptr, nullptr, fHH}};
    // One entry per type, since a triangle is always the second side and no order has to be
    // chosen. Type 3 stays empty in both triangle tables.
    const NiBVTriTestFunction akTriTests[6] = {SphereTriTestIntersect,  BoxTriTestIntersect,
                                               CapsuleTriTestIntersect, nullptr,
                                               UnionTriTestIntersect,   HalfSpaceTriTestIntersect};
    const NiBVTriFindFunction akTriFinds[6] = {SphereTriFindIntersect,  BoxTriFindIntersect,
                                               CapsuleTriFindIntersect, nullptr,
                                               UnionTriFindIntersect,   HalfSpaceTriFindIntersect};
    for (std::int32_t i = 0; i < V::MAX_BV_TYPES; i++) {
        for (std::int32_t j = 0; j < V::MAX_BV_TYPES; j++) {
            EXPECT_EQ(V::GetTestFunction(i, j), akTests[i][j]) << i << " " << j;
            EXPECT_EQ(V::GetFindFunction(i, j), akFinds[i][j]) << i << " " << j;
        }
        EXPECT_EQ(V::GetTriTestFunction(i), akTriTests[i]) << i;
        EXPECT_EQ(V::GetTriFindFunction(i), akTriFinds[i]) << i;
    }
    EXPECT_EQ(V::GetConvertToSphereHook(), V::DefaultConvertToSphere);
    EXPECT_EQ(V::GetCreateSphereHook(), V::DefaultCreateSphere);
    EXPECT_EQ(V::GetCreateBoxFromPointsHook(), V::DefaultCreateBoxFromPoints);
    EXPECT_EQ(NiGetBoundingVolumeFromPoints(), V::CreateBoxFromPoints);

    // Empties the hooks and the points builder along with the four tables, so code that runs after
    // it gets null from all of them.
    NiCollisionLibrary::Shutdown();
    for (std::int32_t i = 0; i < V::MAX_BV_TYPES; i++) {
        for (std::int32_t j = 0; j < V::MAX_BV_TYPES; j++) {
            EXPECT_EQ(V::GetTestFunction(i, j), nullptr) << i << " " << j;
            EXPECT_EQ(V::GetFindFunction(i, j), nullptr) << i << " " << j;
        }
        EXPECT_EQ(V::GetTriTestFunction(i), nullptr) << i;
        EXPECT_EQ(V::GetTriFindFunction(i), nullptr) << i;
    }
    EXPECT_EQ(V::GetConvertToSphereHook(), nullptr);
    EXPECT_EQ(V::GetCreateSphereHook(), nullptr);
    EXPECT_EQ(V::GetCreateBoxFromPointsHook(), nullptr);
    EXPECT_EQ(NiGetBoundingVolumeFromPoints(), nullptr);
    // Without tables nothing meets.
    std::unique_ptr<NiUnionBV> spUnion = SphereUnion({3.0f});
    // The union would overlap itself at the start; the answer is false only because no routine can
    // be looked up.
    EXPECT_FALSE(V::TestIntersect(1.0f, *spUnion, VA, *spUnion, VA));

    // Start-up works again after a shutdown in the same process, and the test ends with the
    // library running, as it began.
    NiCollisionLibrary::Init();
    EXPECT_EQ(V::GetTestFunction(V::UNION_BV, V::UNION_BV), UnionUnionTestIntersect);
    EXPECT_EQ(NiGetBoundingVolumeFromPoints(), V::CreateBoxFromPoints);
}

// Body
//   A volume of a run-time kind of size about 1 around kCentre, with kToward the direction of
//   the other volume of the step: a sphere of radius 1, a unit cube, a capsule of radius 1
//   across kToward, a half-space whose solid ends 1 before kCentre towards the other volume,
//   and a union of a sphere far behind and the cube (so child 1 is the one that is hit).
std::unique_ptr<NiBoundingVolume> Body(std::int32_t iType, const NiPoint3& kCentre,
                                       const NiPoint3& kToward) {
    switch (iType) {
    case V::SPHERE_BV:
        return std::make_unique<NiSphereBV>(1.0f, kCentre);
    case V::BOX_BV:
        return std::make_unique<NiBoxBV>(NiPoint3(1, 1, 1), kCentre, NiPoint3::UNIT_X,
                                         NiPoint3::UNIT_Y, NiPoint3::UNIT_Z);
    case V::CAPSULE_BV:
        // The axis is y while the other volume lies along x, so the surface facing it is the round
        // side, one radius from the centre.
        return std::make_unique<NiCapsuleBV>(1.0f, 2.0f, kCentre, NiPoint3::UNIT_Y);
    case V::HALFSPACE_BV:
        // The boundary passes through kCentre + kToward: x = 1 for a body at the origin facing +x,
        // x = 5 for one at (6, 0, 0) facing -x, level with the facing surfaces of the other kinds.
        return std::make_unique<NiHalfSpaceBV>(kCentre + kToward, -kToward);
    default: {
        auto spUnion = std::make_unique<NiUnionBV>();
        // 50 behind the centre, while the volumes close by 10 in a step at most, so this child is
        // asked first and always misses.
        spUnion->AddBoundingVolume(new NiSphereBV(1.0f, kCentre - 50.0f * kToward));
        spUnion->AddBoundingVolume(new NiBoxBV(NiPoint3(1, 1, 1), kCentre, NiPoint3::UNIT_X,
                                               NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
        return spUnion;
    }
    }
}

// One find's outputs.
struct Found {
    bool m_bHit = false;
    // Negative, which no contact time in the step can be, so a find that wrote nothing is easy to
    // tell.
    float m_fTime = -1.0f;
    NiPoint3 m_kPoint;
    NiPoint3 m_kNormalA;
    NiPoint3 m_kNormalB;
};

// Runs one find over a step of 1 with normals asked for and returns the outputs together, so that
// the results of both orders can be held side by side.
Found Find(NiBoundingVolume& kA, const NiPoint3& kVelocityA, NiBoundingVolume& kB,
           const NiPoint3& kVelocityB) {
    Found kFound;
    kFound.m_bHit = V::FindIntersect(1.0f, kA, kVelocityA, kB, kVelocityB, kFound.m_fTime,
                                     kFound.m_kPoint, true, kFound.m_kNormalA, kFound.m_kNormalB);
    return kFound;
}

void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// Unit
//   kVector normalised.
NiPoint3 Unit(NiPoint3 kVector) {
    kVector.Normalize();
    return kVector;
}

// Covers each pair of kinds in both orders with tests and finds, approaching and moving apart. As
// every body ends 1 from its centre towards the other, one set of expected numbers serves all
// pairs.
TEST_F(NiCollisionTablesTest, EveryPairOfRunTimeKindsAnswersInBothOrders) {
    // A around the origin moving +2 along x, B around (6, 0, 0) moving -8: their facing
    // surfaces at x = 1 and x = 5 close the gap of 4 at time 0.4, at x = 1.8.
    const NiPoint3 kVelocityA(2, 0, 0), kVelocityB(-8, 0, 0);
    for (std::int32_t iTypeA : RUN_TIME_TYPES) {
        for (std::int32_t iTypeB : RUN_TIME_TYPES) {
            SCOPED_TRACE(testing::Message() << "A " << iTypeA << ", B " << iTypeB);
            // Either order will do, since the lookup can exchange the sides.
            const bool bHasRoutine =
                V::GetTestFunction(iTypeA, iTypeB) || V::GetTestFunction(iTypeB, iTypeA);
            ASSERT_TRUE(bHasRoutine);
            ASSERT_TRUE(V::GetFindFunction(iTypeA, iTypeB) || V::GetFindFunction(iTypeB, iTypeA));
            // New volumes for every pair, so a hit child seen below was set by this pair's calls.
            std::unique_ptr<NiBoundingVolume> spA = Body(iTypeA, NiPoint3::ZERO, NiPoint3::UNIT_X);
            std::unique_ptr<NiBoundingVolume> spB =
                Body(iTypeB, NiPoint3(6, 0, 0), -NiPoint3::UNIT_X);

            EXPECT_TRUE(V::TestIntersect(1.0f, *spA, kVelocityA, *spB, kVelocityB));
            // Each volume keeps its own velocity when the sides change places; exchanging only the
            // volumes would describe another motion.
            EXPECT_TRUE(V::TestIntersect(1.0f, *spB, kVelocityB, *spA, kVelocityA));
            // Moving apart they never meet.
            EXPECT_FALSE(V::TestIntersect(1.0f, *spA, -kVelocityA, *spB, -kVelocityB));
            EXPECT_FALSE(V::TestIntersect(1.0f, *spB, -kVelocityB, *spA, -kVelocityA));
            EXPECT_FALSE(Find(*spA, -kVelocityA, *spB, -kVelocityB).m_bHit);
            EXPECT_FALSE(Find(*spB, -kVelocityB, *spA, -kVelocityA).m_bHit);

            const Found kAB = Find(*spA, kVelocityA, *spB, kVelocityB);
            const Found kBA = Find(*spB, kVelocityB, *spA, kVelocityA);
            ASSERT_TRUE(kAB.m_bHit);
            ASSERT_TRUE(kBA.m_bHit);
            EXPECT_NEAR(kAB.m_fTime, 0.4f, 1e-3f);
            // Only x is compared with a fixed number: two flat faces meet over an area, so y and z
            // depend on the kinds involved.
            EXPECT_NEAR(kAB.m_kPoint.x, 1.8f, 1e-3f);
            // Each side's normal comes back in its own output whichever order is asked. (The
            // half-space-box find gives the box's normal as an offset, not unit.)
            ExpectNear(Unit(kAB.m_kNormalA), NiPoint3::UNIT_X, 1e-3f);
            ExpectNear(Unit(kAB.m_kNormalB), -NiPoint3::UNIT_X, 1e-3f);
            // For different kinds both orders end in the same table entry. For two of one kind the
            // routine really gets its sides exchanged, so this also checks that it treats them
            // alike.
            EXPECT_NEAR(kBA.m_fTime, kAB.m_fTime, 1e-3f);
            ExpectNear(kBA.m_kPoint, kAB.m_kPoint, 1e-3f);
            // Compared crosswise, because A of one call is B of the other, and without
            // normalising, so the lengths must agree too.
            ExpectNear(kBA.m_kNormalA, kAB.m_kNormalB, 1e-3f);
            ExpectNear(kBA.m_kNormalB, kAB.m_kNormalA, 1e-3f);
            if (iTypeA == V::UNION_BV) {
                // Child 0 is the sphere far behind; the cube has to be the one found.
                EXPECT_EQ(spA->GetHitChild(), 1u);
            }
            if (iTypeB == V::UNION_BV) {
                EXPECT_EQ(spB->GetHitChild(), 1u);
            }
        }
    }
}

TEST_F(NiCollisionTablesTest, EveryRunTimeKindAnswersAgainstATriangle) {
    // A triangle in the plane x = 5 facing the volume (its normal is -x), moving -8: met at
    // time 0.4.
    const NiPoint3 kP0(5, -3, -3), kP1(5, -3, 6), kP2(5, 6, -3);
    // The triangle covers the whole approach: in its plane it reaches out to y + z = 3, and the
    // farthest corner of the cube's face, y = z = 1, gives only 2.
    const NiPoint3 kVelocityV(2, 0, 0), kVelocityTri(-8, 0, 0);
    for (std::int32_t iType : RUN_TIME_TYPES) {
        SCOPED_TRACE(testing::Message() << "type " << iType);
        ASSERT_TRUE(V::GetTriTestFunction(iType));
        ASSERT_TRUE(V::GetTriFindFunction(iType));
        std::unique_ptr<NiBoundingVolume> spV = Body(iType, NiPoint3::ZERO, NiPoint3::UNIT_X);
        EXPECT_TRUE(V::TestTriIntersect(1.0f, *spV, kVelocityV, kP0, kP1, kP2, kVelocityTri));
        // With both velocities turned round the gap of 4 grows by 10 over the step, so nothing is
        // met.
        EXPECT_FALSE(V::TestTriIntersect(1.0f, *spV, -kVelocityV, kP0, kP1, kP2, -kVelocityTri));
        float fTime = -1.0f;
        NiPoint3 kPoint, kNormalV, kNormalTri;
        ASSERT_TRUE(V::FindTriIntersect(1.0f, *spV, kVelocityV, kP0, kP1, kP2, kVelocityTri, fTime,
                                        kPoint, true, kNormalV, kNormalTri));
        EXPECT_NEAR(fTime, 0.4f, 1e-3f);
        EXPECT_NEAR(kPoint.x, 1.8f, 1e-3f);
        // Only the direction is checked, not a unit length: the volume's normal points towards the
        // triangle.
        EXPECT_GT(kNormalV.x, 0.0f);
        // The corner order gives the sign: (kP1 - kP0) x (kP2 - kP0) = (0, 0, 9) x (0, 9, 0) =
        // (-81, 0, 0), which is -x.
        EXPECT_LT(kNormalTri.x, 0.0f);
        EXPECT_EQ(spV->GetHitChild(), iType == V::UNION_BV ? 1u : 0u);
    }
}

TEST_F(NiCollisionTablesTest, ASphereFoundAgainstABoxGetsItsOwnNormal) {
    // The sphere comes in along -x onto the box's +x face.
    NiSphereBV kSphere(1.0f, NiPoint3(4, 0, 0));
    NiBoxBV kBox;
    // The sphere's front is at x = 3 and the box's face at x = 1, so a gap of 2 at speed 4 closes
    // at time 0.5.
    const Found kFound = Find(kSphere, NiPoint3(-4, 0, 0), kBox, NiPoint3::ZERO);
    ASSERT_TRUE(kFound.m_bHit);
    EXPECT_NEAR(kFound.m_fTime, 0.5f, 1e-4f);
    ExpectNear(kFound.m_kPoint, NiPoint3(1, 0, 0), 1e-4f);
    // The pair is answered by the box-sphere routine; the sphere was passed as A, so its normal,
    // pointing at the box, has to come out as normal A.
    ExpectNear(kFound.m_kNormalA, -NiPoint3::UNIT_X, 1e-4f);
    ExpectNear(kFound.m_kNormalB, NiPoint3::UNIT_X, 1e-4f);
}

TEST_F(NiCollisionTablesTest, SpheresOfABound) {
    const NiBound kBound(NiPoint3(1, 2, 3), 4.0f);
    // Gives a sphere the library keeps and rewrites at the next call. It must not be deleted by
    // the caller, and its values last only until the next conversion.
    NiSphereBV* pkKept = V::ConvertToSphere(kBound);
    ASSERT_TRUE(pkKept);
    EXPECT_TRUE(SameVolume(*pkKept, NiSphereBV(4.0f, NiPoint3(1, 2, 3))));
    // The same sphere every time, with the latest values.
    EXPECT_EQ(V::ConvertToSphere(NiBound(NiPoint3(5, 6, 7), 0.5f)), pkKept);
    EXPECT_TRUE(SameVolume(*pkKept, NiSphereBV(0.5f, NiPoint3(5, 6, 7))));

    // Unlike the converted sphere, this one is new at every call and belongs to the caller, hence
    // the unique_ptr.
    std::unique_ptr<NiSphereBV> spNew(V::CreateSphere(kBound));
    ASSERT_TRUE(spNew);
    EXPECT_NE(spNew.get(), pkKept);
    EXPECT_TRUE(SameVolume(*spNew, NiSphereBV(4.0f, NiPoint3(1, 2, 3))));
    std::unique_ptr<NiSphereBV> spSecond(V::CreateSphere(kBound));
    EXPECT_NE(spSecond.get(), spNew.get());

    // A replaced hook is used; an empty one gives nothing.
    V::SetCreateSphereHook(
        [](float fRadius, const NiPoint3&) { return new NiSphereBV(2.0f * fRadius); });
    spNew.reset(V::CreateSphere(kBound));
    ASSERT_TRUE(spNew);
    EXPECT_EQ(spNew->GetRadius(), 8.0f);
    V::SetConvertToSphereHook(nullptr);
    V::SetCreateSphereHook(nullptr);
    EXPECT_EQ(V::ConvertToSphere(kBound), nullptr);
    EXPECT_EQ(V::CreateSphere(kBound), nullptr);
}

TEST_F(NiCollisionTablesTest, BoxesFittedToPointsAfterStartUpOnly) {
    // Points spread along a turned line and a little across it.
    const NiPoint3 akPoints[] = {{0, 0, 0}, {4, 4, 0}, {2, 2, 1}, {2, 2, -1}, {1, 3, 0}, {3, 1, 0}};
    NiBox kExpected;
    // Fitting the box directly gives the reference, so the builders are held to the same result
    // and no axes have to be worked out by hand.
    kExpected.FitToPoints(6, akPoints);

    // Both ways in, the static function and the free one, share a signature and have to agree on
    // every case, the empty ones included.
    for (auto pfnBuild : {V::CreateBoxFromPoints, NiCreateBoundingVolumeFromPoints}) {
        std::unique_ptr<NiBoundingVolume> spVolume(pfnBuild(6, akPoints));
        ASSERT_TRUE(spVolume);
        ASSERT_EQ(spVolume->GetType(), V::BOX_BV);
        EXPECT_EQ(static_cast<const NiBoxBV&>(*spVolume).GetBox(), kExpected);
        // One point: world axes, extents 0.1.
        spVolume.reset(pfnBuild(1, &akPoints[1]));
        ASSERT_TRUE(spVolume);
        const NiBox& kOne = static_cast<const NiBoxBV&>(*spVolume).GetBox();
        EXPECT_EQ(kOne.m_kCenter, NiPoint3(4, 4, 0));
        EXPECT_EQ(kOne.m_akAxis[0], NiPoint3::UNIT_X);
        EXPECT_EQ(kOne.m_afExtent[2], 0.1f);
        // No points, or no array, gives null and not an empty box, so callers have to check the
        // result.
        EXPECT_EQ(pfnBuild(0, akPoints), nullptr);
        EXPECT_EQ(pfnBuild(6, nullptr), nullptr);
    }
    // The fitted box holds every point.
    for (const NiPoint3& kPoint : akPoints) {
        for (int i = 0; i < 3; i++) {
            // The offset from the centre is projected on each box axis and may not exceed the
            // extent there; the small slack allows for rounding.
            EXPECT_LE(std::fabs((kPoint - kExpected.m_kCenter).Dot(kExpected.m_akAxis[i])),
                      kExpected.m_afExtent[i] + 1e-5f);
        }
    }

    // The builder goes through the hook.
    V::SetCreateBoxFromPointsHook(
        [](std::uint16_t, const NiPoint3*) -> NiBoundingVolume* { return new NiSphereBV; });
    std::unique_ptr<NiBoundingVolume> spVolume(NiCreateBoundingVolumeFromPoints(6, akPoints));
    ASSERT_TRUE(spVolume);
    // A sphere can come only from the hook just set, so the free function does not fit a box on
    // its own.
    EXPECT_EQ(spVolume->GetType(), V::SPHERE_BV);
    V::SetCreateBoxFromPointsHook(nullptr);
    EXPECT_EQ(V::CreateBoxFromPoints(6, akPoints), nullptr);

    NiCollisionLibrary::Shutdown();
    // The free function must answer null after shutdown and not call through an empty pointer.
    EXPECT_EQ(NiCreateBoundingVolumeFromPoints(6, akPoints), nullptr);
    EXPECT_EQ(V::CreateBoxFromPoints(6, akPoints), nullptr);
    NiCollisionLibrary::Init();
    // Start-up has put the default hook back, although it was emptied by hand before the shutdown,
    // so a box is built again.
    spVolume.reset(NiCreateBoundingVolumeFromPoints(6, akPoints));
    ASSERT_TRUE(spVolume);
    EXPECT_EQ(spVolume->GetType(), V::BOX_BV);
}

} // namespace
