// The renderer's geometry road: packing model data into vertex memory (a plain mesh with
// positions, normals, colours and one texture set, and a four-weight skinned partition) in
// vertices per second, against memcpy of the same bytes in the same run; and the churn of
// geometry entering and leaving the shared geometry group.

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

namespace {

constexpr std::uint16_t kVertices = 10000;
// Position, normal, colour and one texture set: 12 + 12 + 4 + 8 bytes; skinned: position,
// three weights, normal, colour and one texture set: 12 + 12 + 12 + 4 + 8 bytes.
constexpr std::uint32_t kPlainStride = 36;
constexpr std::uint32_t kSkinnedStride = 48;
constexpr std::uint32_t kChurnObjects = 10000;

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
        m_spMesh->SetRendererData(&m_kMeshData);
        m_kMeshData.SetStreamCount(1);

        m_kPartition.m_usVertices = kVertices;
        m_kPartition.m_usBones = 4;
        m_kPartition.m_usBonesPerVertex = 4;
        m_kPartition.m_pusVertexMap.reset(new std::uint16_t[kVertices]);
        m_kPartition.m_pfWeights.reset(new float[std::size_t{kVertices} * 4]);
        for (std::uint16_t ui = 0; ui < kVertices; ui++) {
            m_kPartition.m_pusVertexMap[ui] = static_cast<std::uint16_t>(kVertices - 1 - ui);
            for (std::uint32_t uiWeight = 0; uiWeight < 4; uiWeight++) {
                m_kPartition.m_pfWeights[std::size_t{ui} * 4 + uiWeight] = 0.25f;
            }
        }
        m_kPartition.m_pkBuffData = &m_kSkinnedData;
        m_kSkinnedData.SetStreamCount(1);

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
        m_spMesh = nullptr;
        m_spRenderer = nullptr;
        NiDX9RendererShutdown();
        NiCoreLibraryShutdown();
    }

    bool IsReady() const { return m_pkManager != nullptr; }

    bool PackPlain() {
        return m_pkManager->PackUntransformedVB(m_spMesh, nullptr, 0xFFF, &m_kChip,
                                                m_kDestination.data()) != nullptr;
    }

    bool PackSkinned() {
        return m_pkManager->PackSkinnedVB(m_spMesh, nullptr, &m_kPartition, 0xFFF, &m_kChip,
                                          m_kDestination.data()) != nullptr;
    }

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

PackingWorld& World() {
    static PackingWorld s_kWorld;
    return s_kWorld;
}

// TimeOf
//   Seconds one call of kWork takes, the best of a few runs.
template <class TWORK>
double TimeOf(TWORK&& kWork) {
    double fBest = 1e9;
    for (int i = 0; i < 5; i++) {
        const auto kStart = std::chrono::steady_clock::now();
        kWork();
        const std::chrono::duration<double> kTaken = std::chrono::steady_clock::now() - kStart;
        fBest = kTaken.count() < fBest ? kTaken.count() : fBest;
    }
    return fBest;
}

void BM_PackPlainMesh(benchmark::State& kState) {
    PackingWorld& kWorld = World();
    if (!kWorld.IsReady()) {
        kState.SkipWithError("no renderer");
        return;
    }
    for (auto _ : kState) {
        if (!kWorld.PackPlain()) {
            kState.SkipWithError("packing failed");
            return;
        }
    }
    kState.counters["vertices/s"] = benchmark::Counter(
        static_cast<double>(kState.iterations()) * kVertices, benchmark::Counter::kIsRate);
    double fPack = TimeOf([&] { kWorld.PackPlain(); });
    double fCopy = TimeOf([&] { kWorld.Copy(kPlainStride); });
    kState.counters["times_memcpy"] = fPack / fCopy;
}
BENCHMARK(BM_PackPlainMesh)->Unit(benchmark::kMicrosecond);

void BM_PackSkinnedPartition(benchmark::State& kState) {
    PackingWorld& kWorld = World();
    if (!kWorld.IsReady()) {
        kState.SkipWithError("no renderer");
        return;
    }
    for (auto _ : kState) {
        if (!kWorld.PackSkinned()) {
            kState.SkipWithError("packing failed");
            return;
        }
    }
    kState.counters["vertices/s"] = benchmark::Counter(
        static_cast<double>(kState.iterations()) * kVertices, benchmark::Counter::kIsRate);
    double fPack = TimeOf([&] { kWorld.PackSkinned(); });
    double fCopy = TimeOf([&] { kWorld.Copy(kSkinnedStride); });
    kState.counters["times_memcpy"] = fPack / fCopy;
}
BENCHMARK(BM_PackSkinnedPartition)->Unit(benchmark::kMicrosecond);

void BM_SharedGroupChurn(benchmark::State& kState) {
    PackingWorld& kWorld = World();
    if (!kWorld.IsReady()) {
        kState.SkipWithError("no renderer");
        return;
    }
    NiDX9GeometryGroupManager* pkGroups = kWorld.GetRenderer()->GetPackingGroupManager();
    NiDX9GeometryGroup* pkShared = pkGroups->CreateGroup(NiDX9GeometryGroupManager::SHARED);
    std::vector<NiRefPtr<NiTriShapeData>> kObjects;
    for (std::uint32_t ui = 0; ui < kChurnObjects; ui++) {
        kObjects.push_back(MakeMesh(4));
    }
    for (auto _ : kState) {
        for (NiTriShapeData* pkData : kObjects) {
            pkGroups->AddObjectToGroup(pkData, pkShared);
        }
        for (NiTriShapeData* pkData : kObjects) {
            pkGroups->RemoveObjectFromGroup(pkData);
        }
    }
    kState.counters["pairs/s"] = benchmark::Counter(
        static_cast<double>(kState.iterations()) * kChurnObjects, benchmark::Counter::kIsRate);
    pkGroups->DestroyGroup(pkShared);
}
BENCHMARK(BM_SharedGroupChurn)->Unit(benchmark::kMillisecond);

} // namespace
