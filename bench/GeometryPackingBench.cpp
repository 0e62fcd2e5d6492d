// The renderer's geometry road: packing model data into vertex memory (a plain mesh with
// positions, normals, colours and one texture set, and a four-weight skinned partition) in
// vertices per second, against memcpy of the same bytes in the same run (`ratio`, the packing's
// time over memcpy's for as many rounds, at most `goal_ratio` 2); and the churn of geometry
// entering and leaving the shared geometry group. Each reports `allocs_per_iter`.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9GeometryGroupManager.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9RendererLibrary.h"
#include "engine/renderer/dx9/NiDX9VBChip.h"
#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"

namespace {

// Must stay within 65,535, as the mesh, the loop counters and the partition's vertex map all use
// 16-bit numbers.
constexpr std::uint16_t kVertices = 10000;
// Position, normal, colour and one texture set: 12 + 12 + 4 + 8 bytes; skinned: position,
// three weights, normal, colour and one texture set: 12 + 12 + 12 + 4 + 8 bytes.
constexpr std::uint32_t kPlainStride = 36;
// The wider of the two strides, so it also sizes the shared buffers: 10,000 x 48 = 480,000 bytes.
constexpr std::uint32_t kSkinnedStride = 48;
constexpr std::uint32_t kChurnObjects = 10000;
// The most the packing may take over memcpy of the same bytes.
constexpr double kGoalRatio = 2.0;

// Fills one array per vertex attribute and hands all four to the new NiTriShapeData; they are not
// freed here. The mesh gets no triangles, since the benchmarks only pack vertices or move the
// object between groups.
NiRefPtr<NiTriShapeData> MakeMesh(std::uint16_t usVertices) {
    NiPoint3* pkVertex = new NiPoint3[usVertices];
    NiPoint3* pkNormal = new NiPoint3[usVertices];
    NiColorRGBA* pkColor = new NiColorRGBA[usVertices];
    NiPoint2* pkTexture = new NiPoint2[usVertices];
    for (std::uint16_t ui = 0; ui < usVertices; ui++) {
        const float f = static_cast<float>(ui);
        pkVertex[ui] = NiPoint3(f, 2.0f * f, 3.0f * f);
        pkNormal[ui] = NiPoint3(0.0f, 0.0f, 1.0f);
        pkColor[ui] = NiColorRGBA(1.0f, 0.5f, 0.25f, 1.0f);
        pkTexture[ui] = NiPoint2(f / usVertices, 0.5f);
    }
    return new NiTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, 1, 0, 0, nullptr);
}

// Holds the engine, a renderer and the two sets of input that the packing benchmarks share.
// Everything is allocated in the constructor, so the measured loops only see what the packing
// itself does. If the renderer cannot be created, the rest stays empty and IsReady reports false.
class PackingWorld {
public:
    PackingWorld() {
        NiCoreLibraryStartup();
        NiDX9RendererInit();
        static int s_iWindow = 0;
        m_spRenderer = NiDX9Renderer::Create(64, 64, 0, &s_iWindow, &s_iWindow);
        if (!m_spRenderer) {
            return;
        }
        m_pkManager = m_spRenderer->GetVBManager();
        m_spMesh = MakeMesh(kVertices);
        // The mesh keeps a plain pointer to this member, which is why the destructor detaches it
        // again before the members go.
        m_spMesh->SetRendererData(&m_kMeshData);
        m_kMeshData.SetStreamCount(1);

        m_kPartition.m_usVertices = kVertices;
        m_kPartition.m_usBones = 4;
        m_kPartition.m_usBonesPerVertex = 4;
        m_kPartition.m_pusVertexMap.reset(new std::uint16_t[kVertices]);
        m_kPartition.m_pfWeights.reset(new float[std::size_t{kVertices} * 4]);
        for (std::uint16_t ui = 0; ui < kVertices; ui++) {
            // The map runs backwards: partition vertex 0 is mesh vertex 9,999 and the last is mesh
            // vertex 0. The packing therefore has to follow the map and cannot pass by copying the
            // mesh in order.
            m_kPartition.m_pusVertexMap[ui] = static_cast<std::uint16_t>(kVertices - 1 - ui);
            for (std::uint32_t uiWeight = 0; uiWeight < 4; uiWeight++) {
                // Four weights lie together for each vertex, so weight 3 of vertex 2 is at 2 * 4 +
                // 3 = 11. The four quarters add up to 1, so the three weights kept in the packed
                // vertex leave 0.25 for the fourth.
                m_kPartition.m_pfWeights[std::size_t{ui} * 4 + uiWeight] = 0.25f;
            }
        }
        m_kPartition.m_pkBuffData = &m_kSkinnedData;
        m_kSkinnedData.SetStreamCount(1);

        // Both buffers are sized for the skinned stride and so also hold the plain mesh's 360,000
        // bytes. Filling them here touches their memory before any timing starts.
        m_kDestination.resize(std::size_t{kVertices} * kSkinnedStride);
        m_kSource.resize(std::size_t{kVertices} * kSkinnedStride, 1);
    }

    ~PackingWorld() {
        // The chip is the world's own, not a group's.
        m_kMeshData.SetChip(0, nullptr);
        m_kSkinnedData.SetChip(0, nullptr);
        if (m_spMesh) {
            m_spMesh->SetRendererData(nullptr);
        }
        m_kPartition.m_pkBuffData = nullptr;
        // The mesh and the renderer are released by hand because members are destroyed only after
        // this body ends, which would be after the libraries have shut down.
        m_spMesh = nullptr;
        m_spRenderer = nullptr;
        NiDX9RendererShutdown();
        NiCoreLibraryShutdown();
    }

    bool IsReady() const { return m_pkManager != nullptr; }

    // Packs into the world's own chip and buffer, so each round overwrites the same bytes. A null
    // result from the manager is the failure that RunPacking reports.
    bool PackPlain() {
        return m_pkManager->PackUntransformedVB(m_spMesh, nullptr, 0xFFF, &m_kChip,
                                                m_kDestination.data()) != nullptr;
    }

    bool PackSkinned() {
        return m_pkManager->PackSkinnedVB(m_spMesh, nullptr, &m_kPartition, 0xFFF, &m_kChip,
                                          m_kDestination.data()) != nullptr;
    }

    // The stride may be at most kSkinnedStride, or the copy would run past both buffers. The two
    // calls after memcpy make the compiler treat the result as used; otherwise it could drop the
    // repeated copies and spoil the ratio.
    void Copy(std::uint32_t uiStride) {
        std::memcpy(m_kDestination.data(), m_kSource.data(), std::size_t{kVertices} * uiStride);
        benchmark::DoNotOptimize(m_kDestination.data());
        benchmark::ClobberMemory();
    }

    NiDX9Renderer* GetRenderer() const { return m_spRenderer; }

private:
    NiDX9RendererPtr m_spRenderer;
    NiDX9VertexBufferManager* m_pkManager = nullptr;
    NiRefPtr<NiTriShapeData> m_spMesh;
    NiDX9GeometryBufferData m_kMeshData;
    NiDX9GeometryBufferData m_kSkinnedData;
    NiSkinPartition::Partition m_kPartition;
    NiDX9VBChip m_kChip;
    std::vector<std::uint8_t> m_kDestination;
    std::vector<std::uint8_t> m_kSource;
};

// Made by the first benchmark that asks, ahead of its measured loop, then shared by the others and
// destroyed at exit.
PackingWorld& World() {
    static PackingWorld s_kWorld;
    return s_kWorld;
}

// ReportAllocations
//   The allocations of the measured loop per round.
void ReportAllocations(benchmark::State& kState, std::uint64_t uiAllocations) {
    const auto dIterations = static_cast<double>(kState.iterations());
    kState.counters["allocs_per_iter"] =
        static_cast<double>(uiAllocations) / (dIterations > 0 ? dIterations : 1.0);
}

// RunPacking
//   The measured loop of kPack, then memcpy of the packed bytes for as many rounds: the ratio
//   of the two times beside its goal, the rate and the allocations.
template <class TPACK>
void RunPacking(benchmark::State& kState, PackingWorld& kWorld, std::uint32_t uiStride,
                TPACK&& kPack) {
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    // The loop is timed with a clock of its own, since the ratio needs the packing and the copying
    // measured the same way.
    const auto kStart = std::chrono::steady_clock::now();
    for (auto _ : kState) {
        if (!kPack()) {
            kState.SkipWithError("packing failed");
            return;
        }
    }
    const std::chrono::duration<double> kPacking = std::chrono::steady_clock::now() - kStart;
    // Read before the copy rounds, so the count covers the packing alone.
    const std::uint64_t uiAllocations = AllocationCounter::GetAllocationCount() - uiBefore;
    const auto kCopyStart = std::chrono::steady_clock::now();
    // Runs after the library's loop has ended, so the copies do not enter the reported time. By
    // then iterations() gives the rounds done, and the copy repeats exactly as many.
    for (benchmark::IterationCount ui = 0; ui < kState.iterations(); ui++) {
        kWorld.Copy(uiStride);
    }
    const std::chrono::duration<double> kCopy = std::chrono::steady_clock::now() - kCopyStart;
    kState.counters["vertices/s"] = benchmark::Counter(
        static_cast<double>(kState.iterations()) * kVertices, benchmark::Counter::kIsRate);
    // With 30 ms of packing against 20 ms of copying the ratio is 1.5, within the goal of 2. A
    // copy time of zero gives 0 instead of a division by zero.
    kState.counters["ratio"] = kCopy.count() > 0.0 ? kPacking.count() / kCopy.count() : 0.0;
    kState.counters["goal_ratio"] = kGoalRatio;
    ReportAllocations(kState, uiAllocations);
}

void BM_PackPlainMesh(benchmark::State& kState) {
    PackingWorld& kWorld = World();
    if (!kWorld.IsReady()) {
        kState.SkipWithError("no renderer");
        return;
    }
    RunPacking(kState, kWorld, kPlainStride, [&] { return kWorld.PackPlain(); });
}
BENCHMARK(BM_PackPlainMesh)->Unit(benchmark::kMicrosecond);

void BM_PackSkinnedPartition(benchmark::State& kState) {
    PackingWorld& kWorld = World();
    if (!kWorld.IsReady()) {
        kState.SkipWithError("no renderer");
        return;
    }
    RunPacking(kState, kWorld, kSkinnedStride, [&] { return kWorld.PackSkinned(); });
}
BENCHMARK(BM_PackSkinnedPartition)->Unit(benchmark::kMicrosecond);

// Each round adds every object and then removes them in the same order, so the shared group grows
// to 10,000 members and is empty again when the next round starts.
void BM_SharedGroupChurn(benchmark::State& kState) {
    PackingWorld& kWorld = World();
    if (!kWorld.IsReady()) {
        kState.SkipWithError("no renderer");
        return;
    }
    NiDX9GeometryGroupManager* pkGroups = kWorld.GetRenderer()->GetPackingGroupManager();
    NiDX9GeometryGroup* pkShared = pkGroups->CreateGroup(NiDX9GeometryGroupManager::SHARED);
    // These references keep the objects alive while the group works with them, and they are
    // released only after the group is destroyed.
    std::vector<NiRefPtr<NiTriShapeData>> kObjects;
    for (std::uint32_t ui = 0; ui < kChurnObjects; ui++) {
        kObjects.push_back(MakeMesh(4));
    }
    // Taken once the objects exist, so building them is not counted. Anything the group allocates
    // in its first round is counted and spread over all rounds.
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        for (NiTriShapeData* pkData : kObjects) {
            pkGroups->AddObjectToGroup(pkData, pkShared);
        }
        for (NiTriShapeData* pkData : kObjects) {
            pkGroups->RemoveObjectFromGroup(pkData);
        }
    }
    ReportAllocations(kState, AllocationCounter::GetAllocationCount() - uiBefore);
    // A pair is one add with its remove, so 10 rounds make 100,000 pairs.
    kState.counters["pairs/s"] = benchmark::Counter(
        static_cast<double>(kState.iterations()) * kChurnObjects, benchmark::Counter::kIsRate);
    // The group manager belongs to the shared renderer and outlives this call, so the group is
    // removed here; otherwise each further call would leave one more behind.
    pkGroups->DestroyGroup(pkShared);
}
BENCHMARK(BM_SharedGroupChurn)->Unit(benchmark::kMillisecond);

} // namespace
