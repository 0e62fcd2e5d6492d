#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchRandom.h"
#include "engine-ext/RayPicker.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiRayIntersect.h"
#include "engine/core/geometry/NiTriBasedGeomData.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"

// The game's ray picker (RayPicker) picking triangles as the world does for ground heights:
// all hits sorted by distance (pick type 0, sort 0, triangles), a ray from above at a slant
// into a scene of triangle geometry, the rays in turn.
// - BM_RayPickerGround: a ground of 8 by 8 tiles of 32 by 32 squares (2,048 triangles each,
//   131,072 in all) under one node.
// - BM_RayPickerMesh: one rolling 50,000-triangle mesh.
// Each reports beside its time the same run's median time of the walk the picker made before
// it reached triangles through the triangle tree (every geometry whose bound the ray meets,
// every triangle of it tested in model space) and the speed-up over it. The goal is the way
// the picker takes (through NiOBBPickSink and the tree, which its tests prove), not a figure.
// A pick's result records are the ones earlier picks let go of, so once every ray has been
// picked a pick allocates nothing (allocs_per_iter 0); any allocation fails the benchmark. The
// trees are built before the measured picks.

namespace {

constexpr std::uint32_t RAYS = 64;

void StartLibraries() {
    static const bool s_bStarted = [] {
        NiInit();
        NiCollisionLibrary::Init();
        return true;
    }();
    (void)s_bStarted;
}

// MakeGrid
//   A shape of uiColumns x uiRows unit squares (two triangles each) in the xy plane, its
//   heights a wave of amplitude fWave; fX0, fY0 the offset of its grid in the wave.
NiRefPtr<NiTriShape> MakeGrid(std::uint32_t uiColumns, std::uint32_t uiRows, float fWave, float fX0,
                              float fY0) {
    const std::uint32_t uiVertices = (uiColumns + 1) * (uiRows + 1);
    NiPoint3* pkVertex = new NiPoint3[uiVertices];
    for (std::uint32_t uiRow = 0; uiRow <= uiRows; uiRow++) {
        for (std::uint32_t uiColumn = 0; uiColumn <= uiColumns; uiColumn++) {
            const float fX = static_cast<float>(uiColumn);
            const float fY = static_cast<float>(uiRow);
            pkVertex[uiRow * (uiColumns + 1) + uiColumn] = NiPoint3(
                fX, fY, fWave * std::sin(0.21f * (fX + fX0)) * std::cos(0.13f * (fY + fY0)));
        }
    }
    const std::uint32_t uiTriangles = 2 * uiColumns * uiRows;
    std::uint16_t* pusList = new std::uint16_t[3 * uiTriangles];
    std::uint32_t uiNext = 0;
    for (std::uint32_t uiRow = 0; uiRow < uiRows; uiRow++) {
        for (std::uint32_t uiColumn = 0; uiColumn < uiColumns; uiColumn++) {
            const auto usA = static_cast<std::uint16_t>(uiRow * (uiColumns + 1) + uiColumn);
            const auto usB = static_cast<std::uint16_t>(usA + 1);
            const auto usC = static_cast<std::uint16_t>(usA + uiColumns + 1);
            const auto usD = static_cast<std::uint16_t>(usC + 1);
            for (std::uint16_t us : {usA, usB, usD, usA, usD, usC}) {
                pusList[uiNext++] = us;
            }
        }
    }
    return new NiTriShape(static_cast<std::uint16_t>(uiVertices), pkVertex, nullptr, nullptr,
                          nullptr, 0, 0, static_cast<std::uint16_t>(uiTriangles), pusList);
}

// A scene under one node and rays from above that land on it.
class PickScene {
public:
    // PickScene
    //   uiTiles x uiTiles grids of uiColumns x uiRows squares side by side, and rays that land
    //   on them.
    PickScene(std::uint32_t uiTiles, std::uint32_t uiColumns, std::uint32_t uiRows) {
        m_spRoot = new NiNode;
        for (std::uint32_t uiY = 0; uiY < uiTiles; uiY++) {
            for (std::uint32_t uiX = 0; uiX < uiTiles; uiX++) {
                const float fX = static_cast<float>(uiX * uiColumns);
                const float fY = static_cast<float>(uiY * uiRows);
                NiRefPtr<NiTriShape> spTile = MakeGrid(uiColumns, uiRows, 3.0f, fX, fY);
                spTile->SetTranslate(NiPoint3(fX, fY, 0.0f));
                m_spRoot->AttachChild(spTile);
                m_kShapes.push_back(spTile);
            }
        }
        m_spRoot->Update(0.0f);
        const float fWidth = static_cast<float>(uiTiles * uiColumns);
        const float fDepth = static_cast<float>(uiTiles * uiRows);
        BenchRandom kRandom(0x7a11e5u);
        for (std::uint32_t ui = 0; ui < RAYS; ui++) {
            const NiPoint3 kTarget(kRandom.Range(1.0f, fWidth - 1.0f),
                                   kRandom.Range(1.0f, fDepth - 1.0f), 0.0f);
            NiPoint3 kDirection(kRandom.Range(-0.2f, 0.2f), kRandom.Range(-0.2f, 0.2f), -1.0f);
            kDirection.Normalize();
            m_akOrigin[ui] = kTarget - 30.0f * kDirection;
            m_akDirection[ui] = kDirection;
        }
        m_kPicker.m_spTarget = static_cast<NiNode*>(m_spRoot);
        m_kPicker.m_ePickType = 0;
        m_kPicker.m_eSortType = 0;
        m_kPicker.m_eIntersectType = 1;
    }

    ~PickScene() {
        m_kPicker.ClearResults();
        m_kPicker.m_spTarget = nullptr;
    }

    PickScene(const PickScene&) = delete;
    PickScene& operator=(const PickScene&) = delete;

    // Pick
    //   Ray uiRay through the picker; the results.
    std::uint32_t Pick(std::uint32_t uiRay) {
        m_kPicker.Pick(m_akOrigin[uiRay], m_akDirection[uiRay], false);
        return m_kPicker.GetResultCount();
    }

    // Walk
    //   Ray uiRay the way the picker went before the tree: every shape whose bound the ray
    //   meets, every triangle of it tested in model space; the hits.
    std::uint32_t Walk(std::uint32_t uiRay) const {
        std::uint32_t uiHits = 0;
        const NiPoint3& kOrigin = m_akOrigin[uiRay];
        const NiPoint3& kDirection = m_akDirection[uiRay];
        for (const NiRefPtr<NiTriShape>& spShape : m_kShapes) {
            if (!IntersectRayBound(*spShape, kOrigin, kDirection)) {
                continue;
            }
            const NiMatrix3& kRotate = spShape->GetWorldRotate();
            const float fScale = spShape->GetWorldScale();
            const NiPoint3 kModelOrigin =
                NiPoint3::TimesMatrix(kOrigin - spShape->GetWorldTranslate(), kRotate) *
                (1.0f / fScale);
            const NiPoint3 kModelDirection =
                NiPoint3::TimesMatrix(kDirection, kRotate) * (1.0f / fScale);
            NiTriBasedGeomData* pkData = spShape->GetTriBasedGeomData();
            const NiPoint3* pkVertices = pkData->GetVertices();
            for (std::uint16_t us = 0; us < pkData->GetTriangleCount(); us++) {
                std::uint16_t aus[3] = {0, 0, 0};
                pkData->GetTriangleIndices(us, aus[0], aus[1], aus[2]);
                NiPoint3 kPoint;
                float fT = 0.0f;
                float fU = 0.0f;
                float fV = 0.0f;
                if (IntersectRayTriangle(kModelOrigin, kModelDirection, pkVertices[aus[0]],
                                         pkVertices[aus[1]], pkVertices[aus[2]], true, kPoint, fT,
                                         fU, fV)) {
                    uiHits++;
                    benchmark::DoNotOptimize(kPoint);
                }
            }
        }
        return uiHits;
    }

    // MedianWalkMs
    //   The median time of the walk over the rays in turn, in milliseconds.
    double MedianWalkMs() const {
        std::vector<double> kTimes;
        for (std::uint32_t uiRay = 0; uiRay < RAYS; uiRay++) {
            const auto kStart = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(Walk(uiRay));
            const auto kEnd = std::chrono::steady_clock::now();
            kTimes.push_back(std::chrono::duration<double, std::milli>(kEnd - kStart).count());
        }
        std::nth_element(kTimes.begin(), kTimes.begin() + RAYS / 2, kTimes.end());
        return kTimes[RAYS / 2];
    }

private:
    NiRefPtr<NiNode> m_spRoot;
    std::vector<NiRefPtr<NiTriShape>> m_kShapes;
    NiPoint3 m_akOrigin[RAYS];
    NiPoint3 m_akDirection[RAYS];
    RayPicker m_kPicker;
};

void RunPicks(benchmark::State& kState, PickScene& kScene) {
    // Every ray once: the picks agree with the walk, and the picker's trees are made.
    for (std::uint32_t uiRay = 0; uiRay < RAYS; uiRay++) {
        if (kScene.Pick(uiRay) != kScene.Walk(uiRay)) {
            kState.SkipWithError("a pick disagreed with the walk over every triangle");
            return;
        }
    }
    const double dWalkMs = kScene.MedianWalkMs();

    std::uint64_t uiHits = 0;
    std::uint32_t uiRay = 0;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    const auto kStart = std::chrono::steady_clock::now();
    for (auto _ : kState) {
        uiHits += kScene.Pick(uiRay);
        uiRay = (uiRay + 1) % RAYS;
    }
    const auto kEnd = std::chrono::steady_clock::now();
    const double dIterations = static_cast<double>(kState.iterations());
    const double dPickMs =
        std::chrono::duration<double, std::milli>(kEnd - kStart).count() / dIterations;
    const double dAllocations =
        static_cast<double>(AllocationCounter::GetAllocationCount() - uiBefore);
    kState.counters["hits"] = static_cast<double>(uiHits) / dIterations;
    kState.counters["allocs_per_iter"] = dAllocations / dIterations;
    // The records of the warm-up's picks serve every later pick.
    if (dAllocations != 0.0) {
        kState.SkipWithError("an iteration allocated");
    }
    kState.counters["walk_ms"] = dWalkMs;
    kState.counters["speedup"] = dWalkMs / dPickMs;
}

void BM_RayPickerGround(benchmark::State& kState) {
    StartLibraries();
    PickScene kScene(8, 32, 32);
    RunPicks(kState, kScene);
}
BENCHMARK(BM_RayPickerGround)->Unit(benchmark::kMicrosecond);

void BM_RayPickerMesh(benchmark::State& kState) {
    StartLibraries();
    PickScene kScene(1, 250, 100);
    RunPicks(kState, kScene);
}
BENCHMARK(BM_RayPickerMesh)->Unit(benchmark::kMicrosecond);

} // namespace
