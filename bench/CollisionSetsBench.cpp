#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchRandom.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiCollisionSet.h"
#include "engine/collision/NiOBBPickSink.h"
#include "engine/collision/NiOBBTree.h"
#include "engine/collision/NiRayIntersect.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiTriTriIntersector.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"

// The triangle side of the collision library on meshes of the sizes a scene holds:
// - BM_TreeBuild: the triangle tree of a 1,000, 10,000 and 65,535-triangle mesh (split
//   threshold 1), with the bytes the tree keeps per triangle and the most it held at once
//   while building. Goal: the largest under 150 ms.
// - BM_TreeSearch / BM_TreeSearchMoving: the tree search (NiCollisionData::
//   FindTreeIntersections, which runs NiOBBTreeRoot::Find) between two 5,000-triangle meshes,
//   one lying flat and the other standing on it along one of its sides, both moving a little
//   every iteration and a callback that lets the search go on (every contact is found). The
//   first times the search alone, the second also the move (updates and world vertices).
//   Goal: the search under 2 ms.
// - BM_TrianglePairs: the work of the triangle-against-triangle pair handler on 100 by 100
//   triangles: each pair's world triangles and one NiTriTriIntersector::Find with normals,
//   10,000 finds per iteration. The handler itself reports through the callbacks, which this
//   leaves out. Goal: under 2 ms.
// - BM_RayLoop / BM_RayPick: one ray against a 100,000-triangle model (two shapes of 50,000),
//   by IntersectRayTriangle over every triangle (of the triangle lists, over the world
//   vertices) and by the two trees' Pick; the pick also reports the loop's median time
//   measured in the same run (loop_ms) and the speed-up over it (speedup), for the rays in
//   turn (the trees' nodes mostly not in the caches) and for one ray again and again. Goals:
//   under 2 ms, the pick at least 20 times faster than the loop (goal_speedup), new rays
//   included.
//   BM_RayLoopWorldTriangles is the loop taking each triangle through
//   NiCollisionData::GetWorldTriangle.
// - BM_CollisionSet: NiCollisionSet::TestCollisions with 50 colliders against 500 collidees,
//   each a small shape whose collision data tests a sphere, box or capsule volume (USE_ABV) or
//   its world bound (USE_NIBOUND), spread so that some pairs touch, with velocities. Goal:
//   under 5 ms.
// Every search, find and pick is steady: a benchmark fails when an iteration takes anything
// from the heap.

namespace {

constexpr float DT = 1.0f / 30.0f;

void StartLibraries() {
    static const bool s_bStarted = [] {
        NiInit();
        NiCollisionLibrary::Init();
        return true;
    }();
    (void)s_bStarted;
}

// MakeMesh
//   A shape of exactly usTriangles triangles over a grid of unit squares (two triangles each,
//   row by row, the last row cut short) in the xy plane, its heights a gentle wave of
//   amplitude fWave.
NiRefPtr<NiTriShape> MakeMesh(std::uint16_t usTriangles, float fWave) {
    const auto uiColumns =
        static_cast<std::uint32_t>(std::ceil(std::sqrt(static_cast<double>(usTriangles) / 2.0)));
    const std::uint32_t uiRows = (usTriangles + 2 * uiColumns - 1) / (2 * uiColumns);
    const std::uint32_t uiVertices = (uiColumns + 1) * (uiRows + 1);
    NiPoint3* pkVertex = new NiPoint3[uiVertices];
    for (std::uint32_t uiRow = 0; uiRow <= uiRows; uiRow++) {
        for (std::uint32_t uiColumn = 0; uiColumn <= uiColumns; uiColumn++) {
            const float fX = static_cast<float>(uiColumn);
            const float fY = static_cast<float>(uiRow);
            pkVertex[uiRow * (uiColumns + 1) + uiColumn] =
                NiPoint3(fX, fY, fWave * std::sin(0.7f * fX) * std::cos(0.3f * fY));
        }
    }
    std::uint16_t* pusList = new std::uint16_t[3u * usTriangles];
    std::uint32_t uiNext = 0;
    for (std::uint32_t uiRow = 0; uiRow < uiRows && uiNext < 3u * usTriangles; uiRow++) {
        for (std::uint32_t uiColumn = 0; uiColumn < uiColumns && uiNext < 3u * usTriangles;
             uiColumn++) {
            const auto usA = static_cast<std::uint16_t>(uiRow * (uiColumns + 1) + uiColumn);
            const auto usB = static_cast<std::uint16_t>(usA + 1);
            const auto usC = static_cast<std::uint16_t>(usA + uiColumns + 1);
            const auto usD = static_cast<std::uint16_t>(usC + 1);
            const std::uint16_t ausSquare[6] = {usA, usB, usD, usA, usD, usC};
            for (std::uint32_t ui = 0; ui < 6 && uiNext < 3u * usTriangles; ui++) {
                pusList[uiNext++] = ausSquare[ui];
            }
        }
    }
    return new NiTriShape(static_cast<std::uint16_t>(uiVertices), pkVertex, nullptr, nullptr,
                          nullptr, 0, 0, usTriangles, pusList);
}

// GiveTriangleData
//   New collision data testing pkShape's triangles, its world vertices made and current.
NiCollisionData* GiveTriangleData(NiTriShape* pkShape) {
    NiCollisionData* pkData = new NiCollisionData(pkShape);
    pkData->SetCollisionMode(NiCollisionData::USE_OBB);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    pkShape->Update(0.0f, false);
    pkData->CreateWorldVertices();
    pkData->UpdateWorldVertices();
    return pkData;
}

// ReportAllocations
//   Fails the benchmark when the measured iterations took anything from the heap, and reports
//   the allocations per iteration.
void ReportAllocations(benchmark::State& kState, std::uint64_t uiAllocations) {
    kState.counters["allocs_per_iter"] =
        static_cast<double>(uiAllocations) / static_cast<double>(kState.iterations());
    if (uiAllocations != 0) {
        kState.SkipWithError("an iteration allocated");
    }
}

// ---- Tree build --------------------------------------------------------------------------

void BM_TreeBuild(benchmark::State& kState) {
    StartLibraries();
    const auto usTriangles = static_cast<std::uint16_t>(kState.range(0));
    NiRefPtr<NiTriShape> spShape = MakeMesh(usTriangles, 2.0f);
    const std::uint16_t usVertices = spShape->GetVertexCount();
    std::unique_ptr<NiPoint3[]> spWorld(new NiPoint3[usVertices]);
    std::copy(spShape->GetVertices(), spShape->GetVertices() + usVertices, spWorld.get());

    std::size_t uiKept = 0;
    std::size_t uiPeak = 0;
    for (auto _ : kState) {
        const std::size_t uiBefore = AllocationCounter::GetLiveBytes();
        AllocationCounter::ResetPeak();
        std::unique_ptr<NiOBBTreeRoot> spTree =
            NiOBBTreeRoot::Create(usTriangles, spShape->GetTriList(), usVertices,
                                  spShape->GetVertices(), spWorld.get(), 1);
        benchmark::DoNotOptimize(spTree.get());
        kState.PauseTiming();
        if (!spTree) {
            kState.SkipWithError("no tree was built");
            break;
        }
        uiKept = AllocationCounter::GetLiveBytes() - uiBefore;
        uiPeak = AllocationCounter::GetPeakBytes() - uiBefore;
        spTree.reset();
        kState.ResumeTiming();
    }
    kState.counters["triangles"] = usTriangles;
    kState.counters["bytes_per_triangle"] = static_cast<double>(uiKept) / usTriangles;
    kState.counters["peak_bytes_per_triangle"] = static_cast<double>(uiPeak) / usTriangles;
    kState.counters["goal_ms"] = 150.0;
}
BENCHMARK(BM_TreeBuild)->Arg(1000)->Arg(10000)->Arg(65535)->Unit(benchmark::kMillisecond);

// ---- Tree search -------------------------------------------------------------------------

// The contacts the search callback heard.
std::uint64_t g_uiContacts = 0;

// CountContact
//   Counts the contact and lets the search go on.
std::int32_t CountContact(NiCollisionRecord& /*kRecord*/) {
    g_uiContacts++;
    return 0;
}

// Two 5,000-triangle meshes of 50 by 50 squares: A flat in the xy plane, B turned upright (its
// plane x = const) standing on A across the whole of A's side at x = 49.5, half a square in
// from A's edge, so the two touch along one side of A. Each iteration moves both a little
// (a back-and-forth of a tenth of a square and a small turn of B) and gives them velocities.
class TouchingMeshes {
public:
    TouchingMeshes() {
        m_spA = MakeMesh(5000, 0.0f);
        m_spB = MakeMesh(5000, 0.0f);
        m_pkDataA = GiveTriangleData(m_spA);
        m_pkDataB = GiveTriangleData(m_spB);
        m_pkDataA->SetCollideCallback(CountContact);
        m_pkDataB->SetCollideCallback(CountContact);
        Move(0);
        m_pkDataA->CreateOBBTree(1);
        m_pkDataB->CreateOBBTree(1);
    }

    bool HasTrees() const { return m_pkDataA->GetOBBTree() && m_pkDataB->GetOBBTree(); }

    // Move
    //   Places both meshes for step uiStep and brings their world vertices up to date.
    void Move(std::uint32_t uiStep) {
        const float fPhase = static_cast<float>(uiStep % 16) / 16.0f;
        const float fShift = 0.1f * std::sin(6.2831853f * fPhase);
        m_spA->SetTranslate(NiPoint3(fShift, 0.0f, 0.0f));
        // B's grid x runs up along z and its y along y: upright, on A at x = 49.5.
        NiMatrix3 kUpright;
        kUpright.MakeYRotation(1.5707963f + 0.01f * fShift);
        if (kUpright.TimesPoint(NiPoint3::UNIT_X).z < 0.0f) {
            kUpright.MakeYRotation(-1.5707963f - 0.01f * fShift);
        }
        m_spB->SetRotate(kUpright);
        m_spB->SetTranslate(NiPoint3(49.5f, 0.0f, -0.05f + 0.5f * fShift));
        m_spA->Update(0.0f, false);
        m_spB->Update(0.0f, false);
        m_pkDataA->SetWorldVelocity(NiPoint3(fShift, 0.0f, 0.0f));
        m_pkDataB->SetWorldVelocity(NiPoint3(0.0f, 0.0f, -fShift));
        m_pkDataA->UpdateWorldVertices();
        m_pkDataB->UpdateWorldVertices();
    }

    // Search
    //   The tree search of A against B over the whole depth; whether there was a contact.
    bool Search() {
        bool bFound = false;
        m_pkDataA->FindTreeIntersections(DT, m_pkDataB, m_spA, m_spB, m_spA, m_spB, -1, -1, bFound);
        return bFound;
    }

private:
    NiRefPtr<NiTriShape> m_spA;
    NiRefPtr<NiTriShape> m_spB;
    NiCollisionData* m_pkDataA = nullptr;
    NiCollisionData* m_pkDataB = nullptr;
};

void RunTreeSearch(benchmark::State& kState, bool bTimeMove) {
    StartLibraries();
    TouchingMeshes kMeshes;
    if (!kMeshes.HasTrees()) {
        kState.SkipWithError("no trees were built");
        return;
    }
    // Once through every placement, so that every stack the search keeps has grown.
    for (std::uint32_t ui = 0; ui < 16; ui++) {
        kMeshes.Move(ui);
        kMeshes.Search();
    }
    g_uiContacts = 0;
    std::uint64_t uiFound = 0;
    std::uint32_t uiStep = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        if (!bTimeMove) {
            kState.PauseTiming();
        }
        kMeshes.Move(uiStep++);
        if (!bTimeMove) {
            kState.ResumeTiming();
        }
        uiFound += kMeshes.Search() ? 1u : 0u;
    }
    const double dIterations = static_cast<double>(kState.iterations());
    ReportAllocations(kState, AllocationCounter::GetAllocationCount() - uiBefore);
    kState.counters["contacts"] = static_cast<double>(g_uiContacts) / dIterations;
    kState.counters["found"] = static_cast<double>(uiFound) / dIterations;
    kState.counters["goal_ms"] = 2.0;
    if (uiFound == 0) {
        kState.SkipWithError("the meshes never touched");
    }
}

void BM_TreeSearch(benchmark::State& kState) {
    RunTreeSearch(kState, false);
}
void BM_TreeSearchMoving(benchmark::State& kState) {
    RunTreeSearch(kState, true);
}
BENCHMARK(BM_TreeSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeSearchMoving)->Unit(benchmark::kMillisecond);

// ---- Triangle pairs ----------------------------------------------------------------------

void BM_TrianglePairs(benchmark::State& kState) {
    StartLibraries();
    // Two 100-triangle meshes (10 by 5 squares), B turned and tilted above A and falling
    // onto it: some pairs meet during the step, most do not.
    NiRefPtr<NiTriShape> spA = MakeMesh(100, 0.5f);
    NiRefPtr<NiTriShape> spB = MakeMesh(100, 0.5f);
    NiMatrix3 kTurn;
    kTurn.MakeRotation(0.6f, NiPoint3(0.6f, 0.0f, 0.8f));
    spB->SetRotate(kTurn);
    spB->SetTranslate(NiPoint3(2.0f, 1.0f, 0.75f));
    NiCollisionData* pkDataA = GiveTriangleData(spA);
    NiCollisionData* pkDataB = GiveTriangleData(spB);
    pkDataA->SetWorldVelocity(NiPoint3(0.5f, 0.0f, 0.0f));
    pkDataB->SetWorldVelocity(NiPoint3(0.0f, 0.25f, -1.0f));
    const std::uint16_t usA = spA->GetTriangleCount();
    const std::uint16_t usB = spB->GetTriangleCount();

    std::uint64_t uiContacts = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        for (std::uint16_t usI = 0; usI < usA; usI++) {
            NiPoint3* apkA[3];
            if (!pkDataA->GetWorldTriangle(usI, apkA[0], apkA[1], apkA[2])) {
                continue;
            }
            for (std::uint16_t usJ = 0; usJ < usB; usJ++) {
                NiPoint3* apkB[3];
                if (!pkDataB->GetWorldTriangle(usJ, apkB[0], apkB[1], apkB[2])) {
                    continue;
                }
                NiTriTriIntersector kPair(apkA[0], apkA[1], apkA[2], &pkDataA->GetWorldVelocity(),
                                          apkB[0], apkB[1], apkB[2], &pkDataB->GetWorldVelocity());
                float fTime = 0.0f;
                NiPoint3 kPoint;
                NiPoint3 kNormalA;
                NiPoint3 kNormalB;
                if (kPair.Find(DT * 10.0f, fTime, kPoint, true, kNormalA, kNormalB)) {
                    uiContacts++;
                    benchmark::DoNotOptimize(kPoint);
                }
            }
        }
    }
    const double dIterations = static_cast<double>(kState.iterations());
    ReportAllocations(kState, AllocationCounter::GetAllocationCount() - uiBefore);
    kState.counters["finds"] = static_cast<double>(usA) * usB;
    kState.counters["contacts"] = static_cast<double>(uiContacts) / dIterations;
    kState.counters["goal_ms"] = 2.0;
}
BENCHMARK(BM_TrianglePairs)->Unit(benchmark::kMillisecond);

// ---- Rays --------------------------------------------------------------------------------

// A pick sink that counts hits, front faces only, without normals.
class CountingSink : public NiOBBPickSink {
public:
    bool GetFrontOnly() const override { return false; }
    bool GetWantNormals() const override { return true; }
    void AddHit(NiAVObject* /*pkObject*/, const NiPoint3& kPoint, float fT,
                const NiPoint3* /*pkNormal*/) override {
        m_uiHits++;
        m_fLastT = fT;
        m_kLastPoint = kPoint;
    }

    std::uint64_t m_uiHits = 0;
    float m_fLastT = 0.0f;
    NiPoint3 m_kLastPoint;
};

// The model: two 50,000-triangle shapes (a shape holds at most 65,535) side by side, rolling
// hills, under one node; a table of rays from above at random slants that each cross it.
class RayModel {
public:
    static constexpr std::uint32_t RAYS = 64;

    RayModel() {
        m_spRoot = new NiNode;
        for (std::uint32_t ui = 0; ui < 2; ui++) {
            m_aspShape[ui] = MakeMesh(50000, 3.0f);
            m_aspShape[ui]->SetTranslate(NiPoint3(0.0f, 160.0f * static_cast<float>(ui), 0.0f));
            m_spRoot->AttachChild(m_aspShape[ui]);
        }
        m_spRoot->Update(0.0f, false);
        for (std::uint32_t ui = 0; ui < 2; ui++) {
            m_apkData[ui] = GiveTriangleData(m_aspShape[ui]);
            m_apkData[ui]->CreateOBBTree(1);
        }
        BenchRandom kRandom(0x1234567u);
        for (std::uint32_t ui = 0; ui < RAYS; ui++) {
            const NiPoint3 kTarget(kRandom.Range(5.0f, 150.0f), kRandom.Range(5.0f, 310.0f), 0.0f);
            const NiPoint3 kDirection(kRandom.Range(-0.3f, 0.3f), kRandom.Range(-0.3f, 0.3f), -1);
            m_akOrigin[ui] = kTarget - 20.0f * kDirection;
            m_akDirection[ui] = kDirection;
        }
    }

    bool HasTrees() const { return m_apkData[0]->GetOBBTree() && m_apkData[1]->GetOBBTree(); }

    // Loop
    //   Ray uiRay against every triangle of both shapes, read from the triangle lists and the
    //   world vertices; the hits.
    std::uint64_t Loop(std::uint32_t uiRay) const {
        std::uint64_t uiHits = 0;
        for (std::uint32_t uiShape = 0; uiShape < 2; uiShape++) {
            const NiPoint3* pkWorld = m_apkData[uiShape]->GetWorldVertices();
            const std::uint16_t* pusList = m_aspShape[uiShape]->GetTriList();
            const std::uint32_t uiLength = 3u * m_aspShape[uiShape]->GetTriangleCount();
            for (std::uint32_t ui = 0; ui < uiLength; ui += 3) {
                NiPoint3 kPoint;
                float fT = 0.0f;
                float fU = 0.0f;
                float fV = 0.0f;
                if (IntersectRayTriangle(m_akOrigin[uiRay], m_akDirection[uiRay],
                                         pkWorld[pusList[ui]], pkWorld[pusList[ui + 1]],
                                         pkWorld[pusList[ui + 2]], false, kPoint, fT, fU, fV)) {
                    uiHits++;
                    benchmark::DoNotOptimize(kPoint);
                }
            }
        }
        return uiHits;
    }

    // LoopWorldTriangles
    //   The same loop taking each triangle through NiCollisionData::GetWorldTriangle, as the
    //   pair handlers do.
    std::uint64_t LoopWorldTriangles(std::uint32_t uiRay) const {
        std::uint64_t uiHits = 0;
        for (std::uint32_t uiShape = 0; uiShape < 2; uiShape++) {
            NiCollisionData& kData = *m_apkData[uiShape];
            const std::uint16_t usTriangles = m_aspShape[uiShape]->GetTriangleCount();
            for (std::uint16_t us = 0; us < usTriangles; us++) {
                NiPoint3* apkP[3];
                if (!kData.GetWorldTriangle(us, apkP[0], apkP[1], apkP[2])) {
                    continue;
                }
                NiPoint3 kPoint;
                float fT = 0.0f;
                float fU = 0.0f;
                float fV = 0.0f;
                if (IntersectRayTriangle(m_akOrigin[uiRay], m_akDirection[uiRay], *apkP[0],
                                         *apkP[1], *apkP[2], false, kPoint, fT, fU, fV)) {
                    uiHits++;
                    benchmark::DoNotOptimize(kPoint);
                }
            }
        }
        return uiHits;
    }

    // Pick
    //   Ray uiRay picked by both trees into kSink.
    void Pick(std::uint32_t uiRay, CountingSink& kSink) {
        for (std::uint32_t uiShape = 0; uiShape < 2; uiShape++) {
            bool bHit = false;
            m_apkData[uiShape]->GetOBBTree()->Pick(m_akOrigin[uiRay], m_akDirection[uiRay], kSink,
                                                   m_aspShape[uiShape], bHit);
        }
    }

private:
    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiTriShape> m_aspShape[2];
    NiCollisionData* m_apkData[2] = {};
    NiPoint3 m_akOrigin[RAYS];
    NiPoint3 m_akDirection[RAYS];
};

// The model, made once for both ray benchmarks.
RayModel& GetRayModel() {
    static RayModel s_kModel;
    return s_kModel;
}

void BM_RayLoop(benchmark::State& kState) {
    StartLibraries();
    RayModel& kModel = GetRayModel();
    std::uint64_t uiHits = 0;
    std::uint32_t uiRay = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        uiHits += kModel.Loop(uiRay);
        uiRay = (uiRay + 1) % RayModel::RAYS;
    }
    ReportAllocations(kState, AllocationCounter::GetAllocationCount() - uiBefore);
    kState.counters["hits"] =
        static_cast<double>(uiHits) / static_cast<double>(kState.iterations());
    kState.counters["goal_ms"] = 2.0;
}
BENCHMARK(BM_RayLoop)->Unit(benchmark::kMillisecond);

void BM_RayLoopWorldTriangles(benchmark::State& kState) {
    StartLibraries();
    RayModel& kModel = GetRayModel();
    std::uint64_t uiHits = 0;
    std::uint32_t uiRay = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        uiHits += kModel.LoopWorldTriangles(uiRay);
        uiRay = (uiRay + 1) % RayModel::RAYS;
    }
    ReportAllocations(kState, AllocationCounter::GetAllocationCount() - uiBefore);
    kState.counters["hits"] =
        static_cast<double>(uiHits) / static_cast<double>(kState.iterations());
}
BENCHMARK(BM_RayLoopWorldTriangles)->Unit(benchmark::kMillisecond);

// MedianLoopMs
//   The median time in milliseconds of the loop over every triangle: once per ray, or for
//   bOneRay the first ray as many times.
double MedianLoopMs(const RayModel& kModel, bool bOneRay) {
    std::vector<double> kTimes;
    for (std::uint32_t uiRay = 0; uiRay < RayModel::RAYS; uiRay++) {
        const auto kStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(kModel.Loop(bOneRay ? 0 : uiRay));
        const auto kEnd = std::chrono::steady_clock::now();
        kTimes.push_back(std::chrono::duration<double, std::milli>(kEnd - kStart).count());
    }
    std::nth_element(kTimes.begin(), kTimes.begin() + RayModel::RAYS / 2, kTimes.end());
    return kTimes[RayModel::RAYS / 2];
}

// BM_RayPick
//   Argument 0: the rays in turn, each descending parts of the trees the one before did not
//   (the trees, some 37 MB, do not stay in the caches). Argument 1: the first ray again and
//   again, the nodes it visits staying cached.
void BM_RayPick(benchmark::State& kState) {
    StartLibraries();
    RayModel& kModel = GetRayModel();
    if (!kModel.HasTrees()) {
        kState.SkipWithError("no trees were built");
        return;
    }
    const bool bOneRay = kState.range(0) != 0;
    // Every ray once: the picks agree with the loop, and the descent stacks have grown.
    for (std::uint32_t uiRay = 0; uiRay < RayModel::RAYS; uiRay++) {
        CountingSink kSink;
        kModel.Pick(uiRay, kSink);
        if (kSink.m_uiHits != kModel.Loop(uiRay)) {
            kState.SkipWithError("a pick missed a hit of the loop");
            return;
        }
    }
    const double dLoopMs = MedianLoopMs(kModel, bOneRay);

    CountingSink kSink;
    std::uint32_t uiRay = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    const auto kStart = std::chrono::steady_clock::now();
    for (auto _ : kState) {
        kModel.Pick(uiRay, kSink);
        if (!bOneRay) {
            uiRay = (uiRay + 1) % RayModel::RAYS;
        }
    }
    const auto kEnd = std::chrono::steady_clock::now();
    const double dIterations = static_cast<double>(kState.iterations());
    const double dPickMs =
        std::chrono::duration<double, std::milli>(kEnd - kStart).count() / dIterations;
    ReportAllocations(kState, AllocationCounter::GetAllocationCount() - uiBefore);
    kState.counters["hits"] = static_cast<double>(kSink.m_uiHits) / dIterations;
    kState.counters["loop_ms"] = dLoopMs;
    kState.counters["speedup"] = dLoopMs / dPickMs;
    kState.counters["goal_ms"] = 2.0;
    kState.counters["goal_speedup"] = 20.0;
}
BENCHMARK(BM_RayPick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- Collision set -----------------------------------------------------------------------

constexpr std::uint32_t SET_COLLIDERS = 50;
constexpr std::uint32_t SET_COLLIDEES = 500;

// The contacts the set's callbacks heard.
std::uint64_t g_uiSetContacts = 0;

// CountSetContact
//   Counts the contact and lets the traversal go on.
std::int32_t CountSetContact(NiCollisionRecord& /*kRecord*/) {
    g_uiSetContacts++;
    return 0;
}

// MakeSetObject
//   A two-triangle shape (a unit square) placed at random in a cube of half-side 20, with
//   collision data of the volume kind uiKind (sphere, box, capsule, or the world bound), a
//   velocity and the counting callback.
NiRefPtr<NiTriShape> MakeSetObject(BenchRandom& kRandom, std::uint32_t uiKind) {
    NiRefPtr<NiTriShape> spShape = MakeMesh(2, 0.0f);
    NiMatrix3 kRotate;
    NiPoint3 kAxis(kRandom.Range(0.1f, 1.0f), kRandom.Range(-1.0f, 1.0f),
                   kRandom.Range(-1.0f, 1.0f));
    kAxis = kAxis * (1.0f / kAxis.Length());
    kRotate.MakeRotation(kRandom.Range(0.0f, 6.2831853f), kAxis);
    spShape->SetRotate(kRotate);
    spShape->SetTranslate(kRandom.Point(20.0f));
    NiCollisionData* pkData = new NiCollisionData(spShape);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    switch (uiKind % 4) {
    case 0:
        pkData->SetModelVolume(
            new NiSphereBV(kRandom.Range(0.5f, 1.5f), NiPoint3(0.5f, 0.5f, 0.0f)));
        break;
    case 1:
        pkData->SetModelVolume(new NiBoxBV(
            NiPoint3(kRandom.Range(0.5f, 1.5f), kRandom.Range(0.5f, 1.5f),
                     kRandom.Range(0.25f, 1.0f)),
            NiPoint3(0.5f, 0.5f, 0.0f), NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
        break;
    case 2: {
        const float fRadius = kRandom.Range(0.3f, 0.8f);
        pkData->SetModelVolume(new NiCapsuleBV(fRadius, fRadius + kRandom.Range(0.2f, 1.5f),
                                               NiPoint3(0.5f, 0.5f, 0.0f), NiPoint3::UNIT_X));
        break;
    }
    default:
        break;
    }
    pkData->SetCollisionMode(uiKind % 4 == 3 ? NiCollisionData::USE_NIBOUND
                                             : NiCollisionData::USE_ABV);
    pkData->SetCollideCallback(CountSetContact);
    spShape->Update(0.0f, false);
    pkData->SetWorldVelocity(kRandom.Point(2.0f));
    return spShape;
}

void BM_CollisionSet(benchmark::State& kState) {
    StartLibraries();
    BenchRandom kRandom(0x5e7c0111u);
    std::vector<NiRefPtr<NiTriShape>> kObjects;
    NiCollisionSet kSet;
    for (std::uint32_t ui = 0; ui < SET_COLLIDERS + SET_COLLIDEES; ui++) {
        kObjects.push_back(MakeSetObject(kRandom, ui));
        if (ui < SET_COLLIDERS) {
            kSet.AddCollider(kObjects.back(), false, -1, 1);
        } else {
            kSet.AddCollidee(kObjects.back(), false, -1, 1);
        }
    }
    // A few calls first, so that whatever a call prepares once is made.
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        kSet.TestCollisions(DT);
    }
    g_uiSetContacts = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        kSet.TestCollisions(DT);
    }
    ReportAllocations(kState, AllocationCounter::GetAllocationCount() - uiBefore);
    kState.counters["contacts"] =
        static_cast<double>(g_uiSetContacts) / static_cast<double>(kState.iterations());
    kState.counters["goal_ms"] = 5.0;
    if (g_uiSetContacts == 0) {
        kState.SkipWithError("no pair touched");
    }
    kSet.RemoveAll();
}
BENCHMARK(BM_CollisionSet)->Unit(benchmark::kMillisecond);

} // namespace
