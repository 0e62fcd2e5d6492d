#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testkit/AllocationCounter.h"
#include "bench/BenchRandom.h"
#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxCapsuleContactQuery.h"
#include "engine/collision/NiBoxIntersect.h"
#include "engine/collision/NiBoxSphereContactQuery.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCapsuleCapsuleContactQuery.h"
#include "engine/collision/NiCapsuleIntersect.h"
#include "engine/collision/NiCapsuleSphereContactQuery.h"
#include "engine/collision/NiCapsuleTriContactQuery.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiCollisionRoutines.h"
#include "engine/collision/NiContactQuery.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSphereIntersect.h"
#include "engine/collision/NiSphereTriContactQuery.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/collision/NiUnionIntersect.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/startup/NiCoreLibrary.h"

// The collision library's pair routines and volume-triangle routines, tests and finds (with
// normals), each over a table of random placements made before the timing: volumes of random
// sizes and orientations around the origin, random velocities over a unit step, so that some
// pairs meet and most do not. Each benchmark reports routines per second and the share of
// placements that met; the finds (and the box-capsule test) that search with the contact query
// also report the mean Newton steps of that query run on the same placements (the routine's own
// query lives inside it), over all placements and over the searches that iterated. A benchmark
// fails when a routine takes anything from the heap.

namespace {

constexpr std::uint32_t PLACEMENTS = 4096; // a power of two: the index wraps by a mask
constexpr float DT = 1.0f;

// RandomDirection
//   A unit vector, uniform over directions.
NiPoint3 RandomDirection(BenchRandom& kRandom) {
    for (;;) {
        const NiPoint3 kPoint = kRandom.Point(1.0f);
        const float fLength = kPoint.Length();
        if (fLength > 0.1f && fLength <= 1.0f) {
            return kPoint * (1.0f / fLength);
        }
    }
}

// The volume kinds a placement can hold; TRIANGLE marks the second side of a triangle routine.
enum Kind { SPHERE, BOX, CAPSULE, HALFSPACE, UNION, TRIANGLE };

// RandomVolume
//   A new volume of the kind around the origin; a union holds a sphere, a box and a capsule.
NiBoundingVolume* RandomVolume(BenchRandom& kRandom, Kind eKind) {
    switch (eKind) {
    case SPHERE:
        return new NiSphereBV(kRandom.Range(0.25f, 1.5f), kRandom.Point(3.0f));
    case BOX: {
        NiMatrix3 kRotate;
        kRotate.MakeRotation(kRandom.Range(0.0f, 6.2831853f), RandomDirection(kRandom));
        const NiPoint3 kExtents(kRandom.Range(0.25f, 1.5f), kRandom.Range(0.25f, 1.5f),
                                kRandom.Range(0.25f, 1.5f));
        return new NiBoxBV(kExtents, kRandom.Point(3.0f), kRotate.GetCol(0), kRotate.GetCol(1),
                           kRotate.GetCol(2));
    }
    case CAPSULE: {
        const float fRadius = kRandom.Range(0.2f, 0.8f);
        return new NiCapsuleBV(fRadius, fRadius + kRandom.Range(0.1f, 2.0f), kRandom.Point(3.0f),
                               RandomDirection(kRandom));
    }
    case HALFSPACE:
        return new NiHalfSpaceBV(kRandom.Point(6.0f), RandomDirection(kRandom));
    default: {
        NiUnionBV* pkUnion = new NiUnionBV;
        pkUnion->AddBoundingVolume(RandomVolume(kRandom, SPHERE));
        pkUnion->AddBoundingVolume(RandomVolume(kRandom, BOX));
        pkUnion->AddBoundingVolume(RandomVolume(kRandom, CAPSULE));
        return pkUnion;
    }
    }
}

// One placement: the two volumes (or a volume and a triangle) and their velocities.
struct Placement {
    NiBoundingVolume* pkA;
    NiBoundingVolume* pkB;
    NiPoint3 akTriangle[3];
    NiPoint3 kVelocityA;
    NiPoint3 kVelocityB;
};

// The placements of one pair kind, which own their volumes.
class Placements {
public:
    Placements(Kind eKindA, Kind eKindB) {
        BenchRandom kRandom(0x6d2b79f5u);
        for (std::uint32_t ui = 0; ui < PLACEMENTS; ui++) {
            Placement kPlacement{};
            m_kVolumes.emplace_back(RandomVolume(kRandom, eKindA));
            kPlacement.pkA = m_kVolumes.back().get();
            if (eKindB == TRIANGLE) {
                const NiPoint3 kP0 = kRandom.Point(3.0f);
                kPlacement.akTriangle[0] = kP0;
                kPlacement.akTriangle[1] = kP0 + kRandom.Point(2.0f);
                kPlacement.akTriangle[2] = kP0 + kRandom.Point(2.0f);
            } else {
                m_kVolumes.emplace_back(RandomVolume(kRandom, eKindB));
                kPlacement.pkB = m_kVolumes.back().get();
            }
            kPlacement.kVelocityA = kRandom.Point(4.0f);
            kPlacement.kVelocityB = kRandom.Point(4.0f);
            m_kPlacements.push_back(kPlacement);
        }
    }

    const Placement& operator[](std::uint32_t ui) const { return m_kPlacements[ui]; }

private:
    std::vector<std::unique_ptr<NiBoundingVolume>> m_kVolumes;
    std::vector<Placement> m_kPlacements;
};

// The Newton steps of the contact query that a routine runs (with the finds' search settings),
// for one placement.
using StepFunction = std::int32_t (*)(const Placement& kPlacement);

template <class Query, class A, class B>
std::int32_t PairSteps(const Placement& kPlacement) {
    Query kQuery(static_cast<const A&>(*kPlacement.pkA), static_cast<const B&>(*kPlacement.pkB), DT,
                 NiContactQuery::FIND_DERIVATIVE_STEP, NiContactQuery::FIND_THRESHOLD,
                 NiContactQuery::FIND_MAX_ITERATIONS);
    kQuery.FindFirstContact(kPlacement.kVelocityA, kPlacement.kVelocityB);
    return kQuery.GetStepCount();
}

template <class Query, class A>
std::int32_t TriangleSteps(const Placement& kPlacement) {
    const NiPoint3* pkP = kPlacement.akTriangle;
    Query kQuery(static_cast<const A&>(*kPlacement.pkA), pkP[0], pkP[1], pkP[2], DT,
                 NiContactQuery::FIND_DERIVATIVE_STEP, NiContactQuery::FIND_THRESHOLD,
                 NiContactQuery::FIND_MAX_ITERATIONS);
    kQuery.FindFirstContact(kPlacement.kVelocityA, kPlacement.kVelocityB);
    return kQuery.GetStepCount();
}

// One pair kind: its volume kinds, its routines, and the query steps of the routines that
// search with the contact query (null for the others; the test only for the box-capsule test).
struct PairKind {
    const char* pcName;
    Kind eKindA;
    Kind eKindB;
    NiBVTestFunction pfnTest;
    NiBVFindFunction pfnFind;
    NiBVTriTestFunction pfnTriTest;
    NiBVTriFindFunction pfnTriFind;
    StepFunction pfnSteps;
    bool bTestSearches;
};

const PairKind PAIR_KINDS[] = {
    {"SphereSphere", SPHERE, SPHERE, SphereSphereTestIntersect, SphereSphereFindIntersect, nullptr,
     nullptr, nullptr, false},
    {"BoxSphere", BOX, SPHERE, BoxSphereTestIntersect, BoxSphereFindIntersect, nullptr, nullptr,
     PairSteps<NiBoxSphereContactQuery, NiBoxBV, NiSphereBV>, false},
    {"BoxBox", BOX, BOX, BoxBoxTestIntersect, BoxBoxFindIntersect, nullptr, nullptr, nullptr,
     false},
    {"BoxCapsule", BOX, CAPSULE, BoxCapsuleTestIntersect, BoxCapsuleFindIntersect, nullptr, nullptr,
     PairSteps<NiBoxCapsuleContactQuery, NiBoxBV, NiCapsuleBV>, true},
    {"CapsuleSphere", CAPSULE, SPHERE, CapsuleSphereTestIntersect, CapsuleSphereFindIntersect,
     nullptr, nullptr, PairSteps<NiCapsuleSphereContactQuery, NiCapsuleBV, NiSphereBV>, false},
    {"CapsuleCapsule", CAPSULE, CAPSULE, CapsuleCapsuleTestIntersect, CapsuleCapsuleFindIntersect,
     nullptr, nullptr, PairSteps<NiCapsuleCapsuleContactQuery, NiCapsuleBV, NiCapsuleBV>, false},
    {"HalfSpaceSphere", HALFSPACE, SPHERE, HalfSpaceSphereTestIntersect,
     HalfSpaceSphereFindIntersect, nullptr, nullptr, nullptr, false},
    {"HalfSpaceBox", HALFSPACE, BOX, HalfSpaceBoxTestIntersect, HalfSpaceBoxFindIntersect, nullptr,
     nullptr, nullptr, false},
    {"HalfSpaceCapsule", HALFSPACE, CAPSULE, HalfSpaceCapsuleTestIntersect,
     HalfSpaceCapsuleFindIntersect, nullptr, nullptr, nullptr, false},
    {"HalfSpaceHalfSpace", HALFSPACE, HALFSPACE, HalfSpaceHalfSpaceTestIntersect,
     HalfSpaceHalfSpaceFindIntersect, nullptr, nullptr, nullptr, false},
    {"UnionSphere", UNION, SPHERE, UnionTestIntersect, UnionFindIntersect, nullptr, nullptr,
     nullptr, false},
    {"UnionUnion", UNION, UNION, UnionUnionTestIntersect, UnionUnionFindIntersect, nullptr, nullptr,
     nullptr, false},
    {"SphereTri", SPHERE, TRIANGLE, nullptr, nullptr, SphereTriTestIntersect,
     SphereTriFindIntersect, TriangleSteps<NiSphereTriContactQuery, NiSphereBV>, false},
    {"BoxTri", BOX, TRIANGLE, nullptr, nullptr, BoxTriTestIntersect, BoxTriFindIntersect, nullptr,
     false},
    {"CapsuleTri", CAPSULE, TRIANGLE, nullptr, nullptr, CapsuleTriTestIntersect,
     CapsuleTriFindIntersect, TriangleSteps<NiCapsuleTriContactQuery, NiCapsuleBV>, false},
    {"HalfSpaceTri", HALFSPACE, TRIANGLE, nullptr, nullptr, HalfSpaceTriTestIntersect,
     HalfSpaceTriFindIntersect, nullptr, false},
    {"UnionTri", UNION, TRIANGLE, nullptr, nullptr, UnionTriTestIntersect, UnionTriFindIntersect,
     nullptr, false},
};

// RunTest / RunFind
//   The kind's test or find (with normals) on one placement; whether the volumes meet.
bool RunTest(const PairKind& kKind, const Placement& kP) {
    if (kKind.pfnTest) {
        return kKind.pfnTest(DT, *kP.pkA, kP.kVelocityA, *kP.pkB, kP.kVelocityB);
    }
    return kKind.pfnTriTest(DT, *kP.pkA, kP.kVelocityA, kP.akTriangle[0], kP.akTriangle[1],
                            kP.akTriangle[2], kP.kVelocityB);
}

bool RunFind(const PairKind& kKind, const Placement& kP) {
    float fTime = 0.0f;
    NiPoint3 kPoint;
    NiPoint3 kNormalA;
    NiPoint3 kNormalB;
    bool bFound = false;
    if (kKind.pfnFind) {
        bFound = kKind.pfnFind(DT, *kP.pkA, kP.kVelocityA, *kP.pkB, kP.kVelocityB, fTime, kPoint,
                               true, kNormalA, kNormalB);
    } else {
        bFound = kKind.pfnTriFind(DT, *kP.pkA, kP.kVelocityA, kP.akTriangle[0], kP.akTriangle[1],
                                  kP.akTriangle[2], kP.kVelocityB, fTime, kPoint, true, kNormalA,
                                  kNormalB);
    }
    benchmark::DoNotOptimize(fTime);
    benchmark::DoNotOptimize(kPoint);
    benchmark::DoNotOptimize(kNormalA);
    return bFound;
}

// Report
//   Routines per second, the share of placements that met, heap allocations per routine (the
//   run fails when there were any) and, for a routine that searches, the mean query steps.
void Report(benchmark::State& kState, const PairKind& kKind, const Placements& kPlacements,
            bool bSearches, std::uint64_t uiAllocations, std::uint64_t uiHits) {
    const double dIterations = static_cast<double>(kState.iterations());
    kState.SetItemsProcessed(kState.iterations());
    kState.counters["met"] = static_cast<double>(uiHits) / dIterations;
    kState.counters["allocs"] = static_cast<double>(uiAllocations) / dIterations;
    if (bSearches && kKind.pfnSteps) {
        std::int64_t iSteps = 0;
        std::int64_t iIterating = 0;
        for (std::uint32_t ui = 0; ui < PLACEMENTS; ui++) {
            const std::int32_t iPlacementSteps = kKind.pfnSteps(kPlacements[ui]);
            iSteps += iPlacementSteps;
            iIterating += iPlacementSteps > 0 ? 1 : 0;
        }
        // Over every placement, and over the searches that reached the Newton iteration.
        kState.counters["newton_steps"] = static_cast<double>(iSteps) / PLACEMENTS;
        kState.counters["newton_steps_iterating"] =
            iIterating ? static_cast<double>(iSteps) / static_cast<double>(iIterating) : 0.0;
    }
    if (uiAllocations != 0) {
        kState.SkipWithError("a routine allocated");
    }
}

// StartLibraries
//   Starts the engine and the collision library (whose start-up fills the tables the union
//   routines dispatch through) once; they stay started for the whole run.
void StartLibraries() {
    static const bool s_bStarted = [] {
        NiInit();
        NiCollisionLibrary::Init();
        return true;
    }();
    (void)s_bStarted;
}

// BM_Test / BM_Find
//   The kind's routine on each placement in turn.
void BM_Test(benchmark::State& kState, const PairKind* pkKind) {
    StartLibraries();
    const Placements kPlacements(pkKind->eKindA, pkKind->eKindB);
    std::uint32_t uiNext = 0;
    std::uint64_t uiHits = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        uiHits += RunTest(*pkKind, kPlacements[uiNext]) ? 1u : 0u;
        uiNext = (uiNext + 1) & (PLACEMENTS - 1);
    }
    Report(kState, *pkKind, kPlacements, pkKind->bTestSearches,
           AllocationCounter::GetAllocationCount() - uiBefore, uiHits);
}

void BM_Find(benchmark::State& kState, const PairKind* pkKind) {
    StartLibraries();
    const Placements kPlacements(pkKind->eKindA, pkKind->eKindB);
    std::uint32_t uiNext = 0;
    std::uint64_t uiHits = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        uiHits += RunFind(*pkKind, kPlacements[uiNext]) ? 1u : 0u;
        uiNext = (uiNext + 1) & (PLACEMENTS - 1);
    }
    Report(kState, *pkKind, kPlacements, true, AllocationCounter::GetAllocationCount() - uiBefore,
           uiHits);
}

// A test and a find benchmark for every kind, registered before main.
const bool g_bRegistered = [] {
    for (const PairKind& kKind : PAIR_KINDS) {
        const std::string kName = kKind.pcName;
        benchmark::RegisterBenchmark(("BM_Test/" + kName).c_str(), BM_Test, &kKind);
        benchmark::RegisterBenchmark(("BM_Find/" + kName).c_str(), BM_Find, &kKind);
    }
    return true;
}();

} // namespace
