// The scene quadtree: 10,000 map objects inserted into the world's tree (deepest level 5, 512
// cells of 50 units) and the per-frame walk that switches off the cells far from the player.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchRandom.h"
#include "engine-ext/SceneQuadTree.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiNode.h"

namespace {

constexpr std::uint32_t kObjectCount = 10000;
constexpr float kMapSize = 512.0f * 50.0f;

// Map objects spread over the whole map, most a few units across, some up to a house's size;
// leaves keep the world bound they are given through updates.
std::vector<NiRefPtr<NiAVObject>> MakeObjects() {
    BenchRandom kRandom;
    std::vector<NiRefPtr<NiAVObject>> kObjects;
    kObjects.reserve(kObjectCount);
    for (std::uint32_t ui = 0; ui < kObjectCount; ui++) {
        NiRefPtr<NiAVObject> spObject = new NiAVObject;
        const float fRadius =
            kRandom.Next() < 0.9f ? kRandom.Range(1.0f, 20.0f) : kRandom.Range(20.0f, 400.0f);
        spObject->SetWorldBound(NiBound(
            NiPoint3(kRandom.Range(0.0f, kMapSize), kRandom.Range(0.0f, kMapSize), 0.0f), fRadius));
        kObjects.push_back(spObject);
    }
    return kObjects;
}

// A fresh tree each round: the cost of making cells on demand is part of inserting.
void BM_QuadTreeInsert(benchmark::State& kState) {
    const std::vector<NiRefPtr<NiAVObject>> kObjects = MakeObjects();
    NiRefPtr<NiNode> spRoot;
    SceneQuadTree kTree;
    for (auto _ : kState) {
        kState.PauseTiming();
        spRoot = new NiNode;
        kTree.Init(5, 512, 50.0f, spRoot);
        kState.ResumeTiming();
        for (const NiRefPtr<NiAVObject>& spObject : kObjects) {
            benchmark::DoNotOptimize(kTree.Insert(spObject));
        }
    }
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * kObjectCount);
    kState.counters["per_insert"] = benchmark::Counter(
        static_cast<double>(kObjects.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QuadTreeInsert)->Unit(benchmark::kMicrosecond);

// The number of cells below pkNode.
std::uint32_t CountCells(NiNode* pkNode) {
    std::uint32_t uiCells = 0;
    for (std::uint32_t ui = 0; ui < pkNode->GetChildCount(); ui++) {
        NiNode* pkChild = NiDynamicCast<NiNode>(pkNode->GetAt(ui));
        if (pkChild != nullptr && pkChild->GetName() != nullptr && pkChild->GetName()[0] == '>') {
            uiCells += 1 + CountCells(pkChild);
        }
    }
    return uiCells;
}

// The world's frame step over a pruned tree of 10,000 objects, the player in the middle of
// the map with a square of +- 2000 units around it.
void BM_FarCellCollectorWalk(benchmark::State& kState) {
    const std::vector<NiRefPtr<NiAVObject>> kObjects = MakeObjects();
    NiRefPtr<NiNode> spScene = new NiNode;
    NiNode* pkRoot = new NiNode;
    spScene->AttachChild(pkRoot);
    SceneQuadTree kTree;
    kTree.Init(5, 512, 50.0f, pkRoot);
    for (const NiRefPtr<NiAVObject>& spObject : kObjects) {
        kTree.Insert(spObject);
    }
    kTree.PruneEmpty();
    spScene->Update(0.0f);
    const std::uint32_t uiCells = CountCells(pkRoot);

    FarCellArgument kArgument;
    kArgument.m_fX = kMapSize * 0.5f;
    kArgument.m_fY = kMapSize * 0.5f;
    kArgument.m_fHalfSize = 2000.0f;
    FarCellCollector kCollector;
    for (auto _ : kState) {
        for (std::uint32_t ui = 0; ui < kArgument.m_kCells.GetSize(); ui++) {
            if (NiNode* pkCell = kArgument.m_kCells.GetAt(ui)) {
                pkCell->SetSelectiveUpdate(true);
            }
        }
        kArgument.m_kCells.RemoveAll();
        kCollector.m_iDepth = -1;
        benchmark::DoNotOptimize(
            kCollector.Traverse(spScene, NiNode::GetStaticTypeRecord(), &kArgument));
    }
    kState.counters["cells"] = uiCells;
    kState.counters["far_cells"] = kArgument.m_kCells.GetEffectiveSize();
    kState.counters["per_cell"] = benchmark::Counter(static_cast<double>(uiCells),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_FarCellCollectorWalk)->Unit(benchmark::kMicrosecond);

} // namespace
