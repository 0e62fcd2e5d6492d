/*
 * Checks the search of NiContactQuery in two layers. First a scripted distance function F(t)
 * stands in for real volumes, so the status, time, evaluation count and Newton step count can be
 * predicted by hand. Then six pairs of volumes are placed along x by Placement and searched
 * through the base interface, with contact times that follow from gap divided by closing speed. A
 * query is built with its time limit and search values, searched once with two velocities, and
 * then read through its getters. Before a search, and after one without contact, time, point and
 * normal hold FLT_MAX.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxCapsuleContactQuery.h"
#include "engine/collision/NiBoxSphereContactQuery.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCapsuleCapsuleContactQuery.h"
#include "engine/collision/NiCapsuleSphereContactQuery.h"
#include "engine/collision/NiCapsuleTriContactQuery.h"
#include "engine/collision/NiContactQuery.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSphereTriContactQuery.h"

namespace {

// The search values the volume finds pass.
constexpr float STEP = 0.001f;
// Applies to F on both sides of zero: a search may stop while F is still this far above the root,
// and an overlap at time 0 no deeper than this counts as touching. The table rows depend on it,
// with -0.001 giving an overlap and -0.00005 a contact.
constexpr float THRESHOLD = 0.0001f;
constexpr std::int32_t ITERATIONS = 32;

// What the contact point and normal hold when there is no contact. It is compared exactly, since
// it is a stored marker and not a computed value.
const NiPoint3 FAR_POINT(FLT_MAX, FLT_MAX, FLT_MAX);

void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, float fTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// A query over a given F(t) that counts its evaluations, for the search itself.
class ScriptedQuery final : public NiContactQuery {
public:
    // STEP is fixed for each scripted query, so the expected times and counts in the tables hold
    // for that step only.
    ScriptedQuery(std::function<float(float)> kF, float fMaxTime, float fThreshold,
                  std::int32_t iMaxIterations)
        : NiContactQuery(fMaxTime, STEP, fThreshold, iMaxIterations), m_kF(std::move(kF)) {}

    // The velocities are ignored and F depends on time alone. Each call is counted, which lets the
    // tables pin down how early a search gives up.
    float Distance(const NiPoint3&, const NiPoint3&, float fTime) override {
        m_iEvaluations++;
        return m_kF(fTime);
    }
    // Writes the current m_fTime into the point, so a test can tell that the contact time was
    // already final when the search asked for the contact. If the time were stored afterwards, the
    // point and GetContactTime() would differ.
    void ComputeContact(const NiPoint3&, const NiPoint3&) override {
        m_iContacts++;
        m_kPoint = NiPoint3(m_fTime, 0, 0);
        m_kNormal = NiPoint3::UNIT_Y;
    }

    // Public so that a test can exchange F between two searches of the same query.
    std::function<float(float)> m_kF;
    int m_iEvaluations = 0;
    int m_iContacts = 0;
};

// F ignores the values of these velocities, so what matters is that they differ. Passing VA for
// both sides gives the case of equal velocities.
const NiPoint3 VA(1, 0, 0);
const NiPoint3 VB(0, 0, 0);

// The query is const, so the getters must work without a search having run and without changing
// it.
TEST(NiContactQueryTest, UnsearchedQueryHoldsTheLargestFloat) {
    const ScriptedQuery kQuery([](float) { return 1.0f; }, 1.0f, THRESHOLD, ITERATIONS);
    EXPECT_EQ(kQuery.GetStatus(), NiContactQuery::STATUS_NOT_RUN);
    EXPECT_EQ(kQuery.GetContactTime(), FLT_MAX);
    EXPECT_EQ(kQuery.GetContactPoint(), FAR_POINT);
    EXPECT_EQ(kQuery.GetContactNormal(), FAR_POINT);
}

// Each row gives an F, the search limits and the outcome. Evaluation counts are checked where they
// show an early exit: 1 when F(0) or equal velocities settle it, 2 when F does not fall over the
// first step, 4 when F is still falling at the end of the interval.
TEST(NiContactQueryTest, SearchOutcomes) {
    struct Case {
        const char* pcCase;
        std::function<float(float)> kF;
        float fMaxTime;
        float fThreshold;
        std::int32_t iIterations;
        NiPoint3 kVelocityB;
        std::int32_t iStatus;
        float fTime;      // FLT_MAX for no contact
        float fTolerance; // on the time
        int iEvaluations; // -1: not counted
    };
    // Starts at F(0) = 3, falls to its first root at t = 1, has its minimum of -1 at t = 2 and
    // rises again to 0 at t = 3. The search must report the first root.
    const auto kApproach = [](float fT) { return (fT - 2.0f) * (fT - 2.0f) - 1.0f; };
    // For kApproach the slope at 0 is about -4, so the first Newton step goes to 3 / 4 = 0.75,
    // which is the answer when only one iteration is allowed. There F is 0.5625 with slope -2.5,
    // so the next step adds 0.225 and reaches 0.975. F is then about 0.05, under the loose
    // threshold of 0.25, and the search stops there. Running out of iterations still reports a
    // contact, at the time reached so far, and with no iterations that time is 0.
    const Case akCases[] = {
        {"overlapping deeper than the threshold", [](float) { return -0.001f; }, 1, THRESHOLD,
         ITERATIONS, VB, NiContactQuery::STATUS_OVERLAP, 0.0f, 0.0f, 1},
        {"overlapping within the threshold touches", [](float) { return -0.00005f; }, 1, THRESHOLD,
         ITERATIONS, VB, NiContactQuery::STATUS_CONTACT, 0.0f, 0.0f, 1},
        {"touching within epsilon", [](float) { return 1.1920929e-07f; }, 1, THRESHOLD, ITERATIONS,
         VB, NiContactQuery::STATUS_CONTACT, 0.0f, 0.0f, 1},
        {"just beyond epsilon, equal velocities", [](float) { return 2.4e-07f; }, 1, THRESHOLD,
         ITERATIONS, VA, NiContactQuery::STATUS_NO_CONTACT, FLT_MAX, 0.0f, 1},
        {"parting", [](float fT) { return 1.0f + fT; }, 1, THRESHOLD, ITERATIONS, VB,
         NiContactQuery::STATUS_NO_CONTACT, FLT_MAX, 0.0f, 2},
        {"at rest relative to each other", [](float) { return 1.0f; }, 1, THRESHOLD, ITERATIONS, VB,
         NiContactQuery::STATUS_NO_CONTACT, FLT_MAX, 0.0f, 2},
        {"still approaching at the end", kApproach, 0.9f, THRESHOLD, ITERATIONS, VB,
         NiContactQuery::STATUS_NO_CONTACT, FLT_MAX, 0.0f, 4},
        {"still approaching, F(T) small", [](float fT) { return 1e-6f + (1.0f - fT); }, 1.0f,
         THRESHOLD, ITERATIONS, VB, NiContactQuery::STATUS_NO_CONTACT, FLT_MAX, 0.0f, 4},
        {"closest approach inside the step, apart",
         [](float fT) { return (fT - 1.0f) * (fT - 1.0f) + 0.5f; }, 3.0f, THRESHOLD, ITERATIONS, VB,
         NiContactQuery::STATUS_NO_CONTACT, FLT_MAX, 0.0f, -1},
        {"contact", kApproach, 3.0f, THRESHOLD, ITERATIONS, VB, NiContactQuery::STATUS_CONTACT,
         1.0f, 1e-4f, -1},
        {"contact as F reaches a loose threshold", kApproach, 3.0f, 0.25f, ITERATIONS, VB,
         NiContactQuery::STATUS_CONTACT, 0.975f, 0.003f, 6},
        {"linear F lands on its root", [](float fT) { return 1.0f - fT; }, 2.0f, THRESHOLD,
         ITERATIONS, VB, NiContactQuery::STATUS_CONTACT, 1.0f, 1e-4f, 4},
        {"iterations run out", kApproach, 3.0f, THRESHOLD, 1, VB, NiContactQuery::STATUS_CONTACT,
         0.75f, 0.001f, 5},
        {"no iterations report time 0", kApproach, 3.0f, THRESHOLD, 0, VB,
         NiContactQuery::STATUS_CONTACT, 0.0f, 0.0f, 3},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        ScriptedQuery kQuery(kCase.kF, kCase.fMaxTime, kCase.fThreshold, kCase.iIterations);
        kQuery.FindFirstContact(VA, kCase.kVelocityB);
        EXPECT_EQ(kQuery.GetStatus(), kCase.iStatus);
        // FLT_MAX is the marker for no contact and is stored, not computed, so an exact comparison
        // is right. These rows also require that ComputeContact was not called at all.
        if (kCase.fTime == FLT_MAX) {
            EXPECT_EQ(kQuery.GetContactTime(), FLT_MAX);
            EXPECT_EQ(kQuery.m_iContacts, 0);
            EXPECT_EQ(kQuery.GetContactPoint(), FAR_POINT);
            EXPECT_EQ(kQuery.GetContactNormal(), FAR_POINT);
        } else {
            EXPECT_NEAR(kQuery.GetContactTime(), kCase.fTime, kCase.fTolerance);
            // An overlap takes this branch too: it has time 0 and asks for its contact exactly
            // once, just as a later contact does.
            EXPECT_EQ(kQuery.m_iContacts, 1);
            // ScriptedQuery puts the time it saw into x, so this checks that the time did not
            // change after the contact was computed.
            EXPECT_EQ(kQuery.GetContactPoint(), NiPoint3(kQuery.GetContactTime(), 0, 0));
        }
        if (kCase.iEvaluations >= 0) {
            EXPECT_EQ(kQuery.m_iEvaluations, kCase.iEvaluations);
        }
    }
}

// Two separate queries are used so that neither search can see what the other left behind. The
// results are compared exactly, because the same F and the same limits must give the same
// arithmetic.
TEST(NiContactQueryTest, FindRunsTheSameSearch) {
    const auto kApproach = [](float fT) { return (fT - 2.0f) * (fT - 2.0f) - 1.0f; };
    ScriptedQuery kFirst(kApproach, 3.0f, THRESHOLD, ITERATIONS);
    ScriptedQuery kFind(kApproach, 3.0f, THRESHOLD, ITERATIONS);
    kFirst.FindFirstContact(VA, VB);
    kFind.Find(VA, VB);
    EXPECT_EQ(kFind.GetStatus(), kFirst.GetStatus());
    EXPECT_EQ(kFind.GetContactTime(), kFirst.GetContactTime());
    EXPECT_EQ(kFind.m_iEvaluations, kFirst.m_iEvaluations);
}

// Searches settled by the first looks at F, at time 0 or at the end of the interval, count no
// steps. A step is counted once taken, even if it leaves the interval or reaches a place where F
// rises.
TEST(NiContactQueryTest, StepCountIsTheNewtonStepsOfTheLastSearch) {
    struct Case {
        const char* pcCase;
        std::function<float(float)> kF;
        float fMaxTime;
        float fThreshold;
        std::int32_t iIterations;
        std::int32_t iSteps;
    };
    const auto kApproach = [](float fT) { return (fT - 2.0f) * (fT - 2.0f) - 1.0f; };
    // For (t - 1)^2 + 0.5 the first step goes from 0 to 0.75 and the second, from F = 0.5625 with
    // slope -0.5, to 1.875, where F is rising: two steps and no contact. For 0.5 + 0.01 (t - 2)^2
    // the start is 0.54 with slope -0.04, so the first step is 13.5 long and passes the end at 4,
    // yet counts as one.
    const Case akCases[] = {
        {"overlapping", [](float) { return -0.001f; }, 1, THRESHOLD, ITERATIONS, 0},
        {"parting", [](float fT) { return 1.0f + fT; }, 1, THRESHOLD, ITERATIONS, 0},
        {"still approaching at the end", kApproach, 0.9f, THRESHOLD, ITERATIONS, 0},
        {"linear F lands on its root", [](float fT) { return 1.0f - fT; }, 2.0f, THRESHOLD,
         ITERATIONS, 1},
        {"contact as F reaches a loose threshold", kApproach, 3.0f, 0.25f, ITERATIONS, 2},
        {"closest approach inside the step, apart",
         [](float fT) { return (fT - 1.0f) * (fT - 1.0f) + 0.5f; }, 3.0f, THRESHOLD, ITERATIONS, 2},
        {"a step past the end counts",
         [](float fT) { return 0.5f + 0.01f * (fT - 2.0f) * (fT - 2.0f); }, 4.0f, THRESHOLD,
         ITERATIONS, 1},
        {"iterations run out", kApproach, 3.0f, THRESHOLD, 1, 1},
        {"no iterations", kApproach, 3.0f, THRESHOLD, 0, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcCase);
        ScriptedQuery kQuery(kCase.kF, kCase.fMaxTime, kCase.fThreshold, kCase.iIterations);
        // A new query must report 0 before its first search as well.
        EXPECT_EQ(kQuery.GetStepCount(), 0);
        kQuery.FindFirstContact(VA, VB);
        EXPECT_EQ(kQuery.GetStepCount(), kCase.iSteps);
    }

    // A precise contact takes several steps; the next search counts afresh.
    ScriptedQuery kQuery(kApproach, 3.0f, THRESHOLD, ITERATIONS);
    kQuery.Find(VA, VB);
    // After two steps kApproach is still at about 0.05, far above the threshold of 0.0001, so at
    // least a third step is needed.
    EXPECT_GT(kQuery.GetStepCount(), 2);
    EXPECT_LT(kQuery.GetStepCount(), ITERATIONS);
    // An F of -1 is a deep overlap at time 0, which ends the search before any step. A count left
    // over from the search above would show up here.
    kQuery.m_kF = [](float) { return -1.0f; };
    kQuery.Find(VA, VB);
    EXPECT_EQ(kQuery.GetStepCount(), 0);
}

// F is 1 at time 0 and not a number from then on. Comparisons with such a value are false, so a
// search that relied on one to stop could run on or report a meaningless time. It must end as no
// contact.
TEST(NiContactQueryTest, FunctionsOfNoValueEndWithoutContact) {
    ScriptedQuery kQuery([](float fT) { return fT == 0.0f ? 1.0f : NAN; }, 1.0f, THRESHOLD,
                         ITERATIONS);
    kQuery.FindFirstContact(VA, VB);
    EXPECT_EQ(kQuery.GetStatus(), NiContactQuery::STATUS_NO_CONTACT);
    EXPECT_EQ(kQuery.GetContactTime(), FLT_MAX);
}

// The six pairs placed along x: side A's surface reaches x = 0 towards +x, side B's starts at
// x = fGap. Side A: a unit sphere at (-1, 0, 0), a capsule of radius 1 along y through (-1, 0, 0)
// (segment from (-1, -1, 0) to (-1, 1, 0)), or the cube of half-size 1 at (-1, 0, 0). Side B: a
// unit sphere at (fGap + 1, 0, 0), a capsule of radius 1 along z through it (segment from
// (fGap + 1, 0, -1) to (fGap + 1, 0, 1)), or a triangle in the plane x = fGap facing +x.
enum class Pair {
    SPHERE_TRI,
    CAPSULE_SPHERE,
    CAPSULE_CAPSULE,
    CAPSULE_TRI,
    BOX_CAPSULE,
    BOX_SPHERE
};

// The name goes into the trace message, so a failure inside the loops tells which pair it belongs
// to.
const char* PairName(Pair ePair) {
    switch (ePair) {
    case Pair::SPHERE_TRI:
        return "sphere-triangle";
    case Pair::CAPSULE_SPHERE:
        return "capsule-sphere";
    case Pair::CAPSULE_CAPSULE:
        return "capsule-capsule";
    case Pair::CAPSULE_TRI:
        return "capsule-triangle";
    case Pair::BOX_CAPSULE:
        return "box-capsule";
    case Pair::BOX_SPHERE:
        return "box-sphere";
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return "";
}

// A new pair query, held under the base with a deleter of the pair's own class.
template <class TQuery, class... TArgs>
std::unique_ptr<NiContactQuery, void (*)(NiContactQuery*)> MakeQuery(TArgs&&... kArgs) {
    // The lambda captures nothing, so it converts to the plain function pointer that the return
    // type asks for. It deletes through TQuery, so destruction is right whether or not the base
    // has a virtual destructor.
    return {new TQuery(std::forward<TArgs>(kArgs)...),
            [](NiContactQuery* pkQuery) { delete static_cast<TQuery*>(pkQuery); }};
}

// The volumes of one placement, and the query over them.
struct Placement {
    // Builds the volumes of both sides for each pair and then a query over the two that the pair
    // needs. A capsule is given by radius and extent, with a half segment of extent minus radius:
    // 2 - 1 = 1 here. The triangle's edges from kP0 run 6 along y and 6 along z, so their cross
    // product points along +x, and the x axis passes through its centroid, well away from the
    // edges.
    Placement(Pair ePair, float fGap, float fMaxTime)
        : kSphereA(1.0f, NiPoint3(-1, 0, 0)),
          kCapsuleA(1.0f, 2.0f, NiPoint3(-1, 0, 0), NiPoint3::UNIT_Y),
          kBoxA(NiPoint3(1, 1, 1), NiPoint3(-1, 0, 0), NiPoint3::UNIT_X, NiPoint3::UNIT_Y,
                NiPoint3::UNIT_Z),
          kSphereB(1.0f, NiPoint3(fGap + 1, 0, 0)),
          kCapsuleB(1.0f, 2.0f, NiPoint3(fGap + 1, 0, 0), NiPoint3::UNIT_Z), kP0(fGap, -2, -2),
          kP1(fGap, 4, -2), kP2(fGap, -2, 4) {
        // A new enumerator needs a case here. Without one spQuery stays null, and the tests
        // dereference it without a check.
        switch (ePair) {
        case Pair::SPHERE_TRI:
            spQuery = MakeQuery<NiSphereTriContactQuery>(kSphereA, kP0, kP1, kP2, fMaxTime, STEP,
                                                         THRESHOLD, ITERATIONS);
            break;
        case Pair::CAPSULE_SPHERE:
            spQuery = MakeQuery<NiCapsuleSphereContactQuery>(kCapsuleA, kSphereB, fMaxTime, STEP,
                                                             THRESHOLD, ITERATIONS);
            break;
        case Pair::CAPSULE_CAPSULE:
            spQuery = MakeQuery<NiCapsuleCapsuleContactQuery>(kCapsuleA, kCapsuleB, fMaxTime, STEP,
                                                              THRESHOLD, ITERATIONS);
            break;
        case Pair::CAPSULE_TRI:
            spQuery = MakeQuery<NiCapsuleTriContactQuery>(kCapsuleA, kP0, kP1, kP2, fMaxTime, STEP,
                                                          THRESHOLD, ITERATIONS);
            break;
        case Pair::BOX_CAPSULE:
            spQuery = MakeQuery<NiBoxCapsuleContactQuery>(kBoxA, kCapsuleB, fMaxTime, STEP,
                                                          THRESHOLD, ITERATIONS);
            break;
        case Pair::BOX_SPHERE:
            spQuery = MakeQuery<NiBoxSphereContactQuery>(kBoxA, kSphereB, fMaxTime, STEP, THRESHOLD,
                                                         ITERATIONS);
            break;
        }
    }

    NiSphereBV kSphereA;
    NiCapsuleBV kCapsuleA;
    NiBoxBV kBoxA;
    NiSphereBV kSphereB;
    NiCapsuleBV kCapsuleB;
    NiPoint3 kP0, kP1, kP2;
    // A unique_ptr whose deleter is a function pointer has no default constructor, hence the
    // explicit pair of nulls. The assignment in the constructor brings in both the query and its
    // deleter. Being declared last, the query is destroyed before the volumes it was made from.
    std::unique_ptr<NiContactQuery, void (*)(NiContactQuery*)> spQuery{nullptr, nullptr};
};

// The status test walks this list, so a new pair is covered there only once it is added here too.
constexpr Pair ALL_PAIRS[] = {Pair::SPHERE_TRI,  Pair::CAPSULE_SPHERE, Pair::CAPSULE_CAPSULE,
                              Pair::CAPSULE_TRI, Pair::BOX_CAPSULE,    Pair::BOX_SPHERE};

// The same motions must give the same status for every pair, because each placement has the same
// gap along x whatever the shapes are.
TEST(NiContactQueryTest, StatusCasesForEveryPair) {
    struct Case {
        const char* pcCase;
        float fGap;
        NiPoint3 kVelocityA;
        NiPoint3 kVelocityB;
        float fMaxTime;
        std::int32_t iStatus;
        float fTime;
    };
    // Contact times are the gap over the closing speed: 2 / 2 = 1 and 4 / 2 = 2. In the row that
    // is just short, a gap of 2.02 closed at 2 for one unit of time leaves 0.02, well above the
    // threshold. An overlap of 0.00002 lies within the threshold and is a contact at time 0 even
    // though A is moving away. When sliding past, B moves along y only, so the gap of 2 along x
    // never closes.
    const Case akCases[] = {
        {"closing at 2 over a gap of 2", 2.0f, NiPoint3(1, 0, 0), NiPoint3(-1, 0, 0), 2.0f,
         NiContactQuery::STATUS_CONTACT, 1.0f},
        {"A alone closing at 2 over a gap of 4", 4.0f, NiPoint3(2, 0, 0), NiPoint3::ZERO, 3.0f,
         NiContactQuery::STATUS_CONTACT, 2.0f},
        {"deep overlap", -0.5f, NiPoint3(1, 0, 0), NiPoint3(-1, 0, 0), 1.0f,
         NiContactQuery::STATUS_OVERLAP, 0.0f},
        {"touching", 0.0f, NiPoint3(1, 0, 0), NiPoint3(-1, 0, 0), 1.0f,
         NiContactQuery::STATUS_CONTACT, 0.0f},
        {"overlapping within the threshold", -0.00002f, NiPoint3(-1, 0, 0), NiPoint3::ZERO, 1.0f,
         NiContactQuery::STATUS_CONTACT, 0.0f},
        {"equal velocities", 2.0f, NiPoint3(1, 2, 3), NiPoint3(1, 2, 3), 5.0f,
         NiContactQuery::STATUS_NO_CONTACT, FLT_MAX},
        {"parting", 2.0f, NiPoint3(-1, 0, 0), NiPoint3(1, 0, 0), 5.0f,
         NiContactQuery::STATUS_NO_CONTACT, FLT_MAX},
        {"still approaching at the end", 4.0f, NiPoint3(1, 0, 0), NiPoint3(-1, 0, 0), 1.0f,
         NiContactQuery::STATUS_NO_CONTACT, FLT_MAX},
        {"still approaching, just short", 2.02f, NiPoint3(1, 0, 0), NiPoint3(-1, 0, 0), 1.0f,
         NiContactQuery::STATUS_NO_CONTACT, FLT_MAX},
        {"sliding past", 2.0f, NiPoint3(0, 0, 0), NiPoint3(0, 5, 0), 1.0f,
         NiContactQuery::STATUS_NO_CONTACT, FLT_MAX},
    };
    for (Pair ePair : ALL_PAIRS) {
        for (const Case& kCase : akCases) {
            SCOPED_TRACE(std::string(PairName(ePair)) + ", " + kCase.pcCase);
            // The placement must outlive the reference taken on the next line, as it owns the
            // query.
            Placement kPlacement(ePair, kCase.fGap, kCase.fMaxTime);
            NiContactQuery& kQuery = *kPlacement.spQuery;
            kQuery.FindFirstContact(kCase.kVelocityA, kCase.kVelocityB);
            EXPECT_EQ(kQuery.GetStatus(), kCase.iStatus);
            if (kCase.fTime == FLT_MAX) {
                EXPECT_EQ(kQuery.GetContactTime(), FLT_MAX);
                EXPECT_EQ(kQuery.GetContactPoint(), FAR_POINT);
            } else {
                // The search stops when F is within the threshold, just before the root.
                EXPECT_LE(kQuery.GetContactTime(), kCase.fTime);
                EXPECT_NEAR(kQuery.GetContactTime(), kCase.fTime, 1e-4f);
                EXPECT_TRUE(std::isfinite(kQuery.GetContactPoint().x));
            }
        }
    }
}

TEST(NiContactQueryTest, ContactPointsAndNormals) {
    // Closing at 2 over a gap of 2: contact at t = 1 with side A's surface at x = 1.
    struct Case {
        Pair ePair;
        NiPoint3 kPoint;
        NiPoint3 kNormal;
    };
    // The two pairs with a triangle report a normal of -x, against the triangle's facing and
    // towards side A. The other four report +x, from side A to side B.
    const Case akCases[] = {
        {Pair::SPHERE_TRI, NiPoint3(1, 0, 0), NiPoint3(-1, 0, 0)},
        {Pair::CAPSULE_SPHERE, NiPoint3(1, 0, 0), NiPoint3(1, 0, 0)},
        {Pair::CAPSULE_CAPSULE, NiPoint3(1, 0, 0), NiPoint3(1, 0, 0)},
        // The capsule's whole segment is parallel to the triangle; its origin decides.
        {Pair::CAPSULE_TRI, NiPoint3(1, -1, 0), NiPoint3(-1, 0, 0)},
        // The segment's end (z = +1) meets the box's face edge; z is perpendicular to the
        // motion, so the face normal alone remains.
        {Pair::BOX_CAPSULE, NiPoint3(1, 0, 1), NiPoint3(1, 0, 0)},
        {Pair::BOX_SPHERE, NiPoint3(1, 0, 0), NiPoint3(1, 0, 0)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(PairName(kCase.ePair));
        Placement kPlacement(kCase.ePair, 2.0f, 2.0f);
        NiContactQuery& kQuery = *kPlacement.spQuery;
        kQuery.FindFirstContact(NiPoint3(1, 0, 0), NiPoint3(-1, 0, 0));
        // Stops the whole test on a wrong status, since without a contact the point and normal
        // hold FLT_MAX and comparing them would tell nothing.
        ASSERT_EQ(kQuery.GetStatus(), NiContactQuery::STATUS_CONTACT);
        // Both sides move at speed 1, so an error in the contact time moves the point by as much.
        // The normal does not depend on the time here, which is why it gets a tighter tolerance.
        ExpectNear(kQuery.GetContactPoint(), kCase.kPoint, 1e-3f);
        ExpectNear(kQuery.GetContactNormal(), kCase.kNormal, 1e-5f);
    }
}

TEST(NiContactQueryTest, OverlapPointsAndNormals) {
    // Overlapping by 0.5 at time 0: side A's surface at x = 0, side B's at x = -0.5.
    struct Case {
        Pair ePair;
        NiPoint3 kVelocityA;
        NiPoint3 kVelocityB;
        NiPoint3 kPoint;
        NiPoint3 kNormal;
    };
    const NiPoint3 kRight(1, 0, 0);
    const NiPoint3 kLeft(-1, 0, 0);
    // The reported point depends on the pair: on the triangle's plane at x = -0.5, halfway between
    // the surfaces at x = -0.25, or on the box's face at x = 0. For box and sphere it lies on the
    // surface of the slower side: the sphere's at -0.5 when the box is faster, the box's at 0 when
    // the sphere is, and the middle when the speeds are equal.
    const Case akCases[] = {
        {Pair::SPHERE_TRI, kRight, kLeft, NiPoint3(-0.5f, 0, 0), NiPoint3(-1, 0, 0)},
        {Pair::CAPSULE_SPHERE, kRight, kLeft, NiPoint3(-0.25f, 0, 0), NiPoint3(1, 0, 0)},
        {Pair::CAPSULE_CAPSULE, kRight, kLeft, NiPoint3(-0.25f, 0, 0), NiPoint3(1, 0, 0)},
        {Pair::CAPSULE_TRI, kRight, kLeft, NiPoint3(-0.5f, -1, 0), NiPoint3(-1, 0, 0)},
        {Pair::BOX_CAPSULE, kRight, kLeft, NiPoint3(0, 0, 1), NiPoint3(1, 0, 0)},
        // Box-sphere by which side is the faster: equal speeds, the box, the sphere.
        {Pair::BOX_SPHERE, kRight, kLeft, NiPoint3(-0.25f, 0, 0), NiPoint3(1, 0, 0)},
        {Pair::BOX_SPHERE, NiPoint3(2, 0, 0), NiPoint3::ZERO, NiPoint3(-0.5f, 0, 0),
         NiPoint3(1, 0, 0)},
        {Pair::BOX_SPHERE, NiPoint3::ZERO, NiPoint3(-2, 0, 0), NiPoint3(0, 0, 0),
         NiPoint3(1, 0, 0)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(PairName(kCase.ePair));
        Placement kPlacement(kCase.ePair, -0.5f, 1.0f);
        NiContactQuery& kQuery = *kPlacement.spQuery;
        kQuery.FindFirstContact(kCase.kVelocityA, kCase.kVelocityB);
        ASSERT_EQ(kQuery.GetStatus(), NiContactQuery::STATUS_OVERLAP);
        // An overlap is found from F at time 0 with no search, so the time is exact.
        EXPECT_EQ(kQuery.GetContactTime(), 0.0f);
        ExpectNear(kQuery.GetContactPoint(), kCase.kPoint, 1e-6f);
        ExpectNear(kQuery.GetContactNormal(), kCase.kNormal, 1e-6f);
    }
}

// With the closest points at the same place, the vector between them has no length and cannot be
// normalized into a direction. The expected normal is then the z axis, whichever side moves, and
// no division by zero may reach the result.
TEST(NiContactQueryTest, CoincidingClosestPointsGiveTheZNormal) {
    // A capsule along y and one along z crossing at the origin; a sphere centred on the first.
    const NiCapsuleBV kAlongY(0.5f, 2.0f, NiPoint3::ZERO, NiPoint3::UNIT_Y);
    const NiCapsuleBV kAlongZ(0.5f, 2.0f, NiPoint3::ZERO, NiPoint3::UNIT_Z);
    const NiSphereBV kSphere(0.5f, NiPoint3::ZERO);

    NiCapsuleCapsuleContactQuery kCapsules(kAlongY, kAlongZ, 1.0f, STEP, THRESHOLD, ITERATIONS);
    kCapsules.FindFirstContact(NiPoint3(1, 0, 0), NiPoint3::ZERO);
    EXPECT_EQ(kCapsules.GetStatus(), NiContactQuery::STATUS_OVERLAP);
    EXPECT_EQ(kCapsules.GetContactPoint(), NiPoint3::ZERO);
    EXPECT_EQ(kCapsules.GetContactNormal(), NiPoint3::UNIT_Z);

    NiCapsuleSphereContactQuery kSphereQuery(kAlongY, kSphere, 1.0f, STEP, THRESHOLD, ITERATIONS);
    kSphereQuery.FindFirstContact(NiPoint3::ZERO, NiPoint3(1, 0, 0));
    EXPECT_EQ(kSphereQuery.GetStatus(), NiContactQuery::STATUS_OVERLAP);
    EXPECT_EQ(kSphereQuery.GetContactPoint(), NiPoint3::ZERO);
    EXPECT_EQ(kSphereQuery.GetContactNormal(), NiPoint3::UNIT_Z);
}

// Two of the queries have a contact that can be worked out and is checked. For the other two it is
// enough that the time is a number, so either a contact time or FLT_MAX passes.
TEST(NiContactQueryTest, DegenerateShapesNeverGiveATimeOfNoValue) {
    // A zero-length capsule (a sphere), a zero-area triangle, shapes of no radius.
    const NiCapsuleBV kPointCapsule(1.0f, 1.0f, NiPoint3(-1, 0, 0), NiPoint3::UNIT_Y);
    const NiCapsuleBV kThinCapsule(0.0f, 1.0f, NiPoint3(3, 0, 0), NiPoint3::UNIT_Z);
    const NiSphereBV kSphere(1.0f, NiPoint3(3, 0, 0));
    const NiSphereBV kPointSphere(0.0f, NiPoint3(-1, 0, 0));
    const NiPoint3 kLine0(2, -1, 0), kLine1(2, 0, 0), kLine2(2, 1, 0);
    const NiPoint3 kVA(1, 0, 0);
    const NiPoint3 kVB(-1, 0, 0);

    // The capsule's extent equals its radius, so it acts as a unit sphere whose surface is at x =
    // 0. The other sphere starts at x = 2, and closing at 2 they meet after 1 at x = 1.
    NiCapsuleSphereContactQuery kPointToSphere(kPointCapsule, kSphere, 2.0f, STEP, THRESHOLD,
                                               ITERATIONS);
    kPointToSphere.FindFirstContact(kVA, kVB);
    EXPECT_EQ(kPointToSphere.GetStatus(), NiContactQuery::STATUS_CONTACT);
    EXPECT_NEAR(kPointToSphere.GetContactTime(), 1.0f, 1e-4f);
    ExpectNear(kPointToSphere.GetContactPoint(), NiPoint3(1, 0, 0), 1e-3f);

    // The three vertices lie on the line x = 2, so the triangle has no area and its edges' cross
    // product is zero. The distance must then come from the line itself: again a gap of 2 and a
    // contact at 1.
    NiCapsuleTriContactQuery kPointToLine(kPointCapsule, kLine0, kLine1, kLine2, 2.0f, STEP,
                                          THRESHOLD, ITERATIONS);
    kPointToLine.FindFirstContact(kVA, kVB);
    EXPECT_EQ(kPointToLine.GetStatus(), NiContactQuery::STATUS_CONTACT);
    EXPECT_NEAR(kPointToLine.GetContactTime(), 1.0f, 1e-4f);

    NiSphereTriContactQuery kSphereToLine(kPointSphere, kLine0, kLine1, kLine2, 2.0f, STEP,
                                          THRESHOLD, ITERATIONS);
    kSphereToLine.FindFirstContact(kVA, kVB);
    EXPECT_FALSE(std::isnan(kSphereToLine.GetContactTime()));

    NiCapsuleCapsuleContactQuery kNoRadius(kPointCapsule, kThinCapsule, 2.0f, STEP, THRESHOLD,
                                           ITERATIONS);
    kNoRadius.FindFirstContact(kVA, kVB);
    EXPECT_FALSE(std::isnan(kNoRadius.GetContactTime()));
}

} // namespace
