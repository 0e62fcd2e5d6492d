#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/NiCoreLibrary.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiIntegersExtraData.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"

namespace {

// A scene file in memory, saved once per benchmark run.
struct SavedScene {
    std::unique_ptr<char[]> m_spBuffer;
    std::uint32_t m_uiSize = 0;
    std::uint32_t m_uiObjects = 0;
};

void StartEngine() {
    static const bool s_bStarted = [] {
        NiInit();
        return true;
    }();
    (void)s_bStarted;
}

// Array-heavy: a few large number arrays, as geometry data will be.
SavedScene SaveArrayScene(std::uint32_t uiValues) {
    std::vector<float> kFloats(uiValues);
    std::vector<std::int32_t> kInts(uiValues);
    for (std::uint32_t ui = 0; ui < uiValues; ui++) {
        kFloats[ui] = static_cast<float>(ui) * 0.5f;
        kInts[ui] = static_cast<std::int32_t>(ui);
    }
    SavedScene kScene;
    NiObjectStream kStream;
    for (int i = 0; i < 4; i++) {
        kStream.InsertObject(new NiFloatsExtraData(uiValues, kFloats.data()));
        kStream.InsertObject(new NiIntegersExtraData(uiValues, kInts.data()));
    }
    kScene.m_uiObjects = 8;
    kStream.Save(kScene.m_spBuffer, kScene.m_uiSize);
    return kScene;
}

void BM_LoadArrayHeavy(benchmark::State& kState) {
    StartEngine();
    const SavedScene kScene = SaveArrayScene(static_cast<std::uint32_t>(kState.range(0)));
    for (auto _ : kState) {
        NiObjectStream kStream;
        const bool bLoaded = kStream.Load(kScene.m_spBuffer.get(), kScene.m_uiSize);
        benchmark::DoNotOptimize(bLoaded);
    }
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) * kScene.m_uiSize);
}
BENCHMARK(BM_LoadArrayHeavy)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_SaveArrayHeavy(benchmark::State& kState) {
    StartEngine();
    const SavedScene kScene = SaveArrayScene(static_cast<std::uint32_t>(kState.range(0)));
    NiObjectStream kLoaded;
    kLoaded.Load(kScene.m_spBuffer.get(), kScene.m_uiSize);
    for (auto _ : kState) {
        NiObjectStream kStream;
        for (std::uint32_t ui = 0; ui < kLoaded.GetObjectCount(); ui++) {
            kStream.InsertObject(kLoaded.GetObjectAt(ui));
        }
        std::unique_ptr<char[]> spBuffer;
        std::uint32_t uiSize = 0;
        benchmark::DoNotOptimize(kStream.Save(spBuffer, uiSize));
    }
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) * kScene.m_uiSize);
}
BENCHMARK(BM_SaveArrayHeavy)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// Object-heavy: a tree of nodes, each with two properties and a named extra data.
SavedScene SaveNodeScene(std::uint32_t uiNodes) {
    SavedScene kScene;
    NiRefPtr<NiNode> spRoot = new NiNode;
    std::vector<NiNode*> kNodes;
    kNodes.push_back(spRoot);
    for (std::uint32_t ui = 1; ui < uiNodes; ui++) {
        NiNode* pkNode = new NiNode;
        pkNode->SetName("Node");
        pkNode->AttachPropertyRef(new NiAlphaProperty);
        pkNode->AttachPropertyRef(new NiMaterialProperty);
        pkNode->AddExtraData("Tag", new NiStringExtraData("Value"));
        // Ten children per node, filled breadth first: a shallow tree like a scene's.
        kNodes[(ui - 1) / 10]->AttachChild(pkNode);
        kNodes.push_back(pkNode);
    }
    kScene.m_uiObjects = uiNodes * 4 - 3;
    NiObjectStream kStream;
    kStream.InsertObject(spRoot);
    kStream.Save(kScene.m_spBuffer, kScene.m_uiSize);
    return kScene;
}

void BM_LoadObjectHeavy(benchmark::State& kState) {
    StartEngine();
    const SavedScene kScene = SaveNodeScene(static_cast<std::uint32_t>(kState.range(0)));
    for (auto _ : kState) {
        NiObjectStream kStream;
        const bool bLoaded = kStream.Load(kScene.m_spBuffer.get(), kScene.m_uiSize);
        benchmark::DoNotOptimize(bLoaded);
    }
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * kScene.m_uiObjects);
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) * kScene.m_uiSize);
}
BENCHMARK(BM_LoadObjectHeavy)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SaveObjectHeavy(benchmark::State& kState) {
    StartEngine();
    const SavedScene kScene = SaveNodeScene(static_cast<std::uint32_t>(kState.range(0)));
    NiObjectStream kLoaded;
    kLoaded.Load(kScene.m_spBuffer.get(), kScene.m_uiSize);
    for (auto _ : kState) {
        NiObjectStream kStream;
        kStream.InsertObject(kLoaded.GetObjectAt(0));
        std::unique_ptr<char[]> spBuffer;
        std::uint32_t uiSize = 0;
        benchmark::DoNotOptimize(kStream.Save(spBuffer, uiSize));
    }
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * kScene.m_uiObjects);
}
BENCHMARK(BM_SaveObjectHeavy)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
