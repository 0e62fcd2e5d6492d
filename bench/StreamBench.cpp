/*
 * Measures how fast engine object streams are read from and written to memory, and how much heap a
 * load needs, over three kinds of scene: a few long arrays, many small objects, and large vertex
 * arrays. Each benchmark starts the engine first, because the scene builders already create engine
 * objects, and then has a builder produce the file's bytes outside the timed loop. The load
 * benchmarks read those bytes into a new stream per iteration, while the save benchmarks load them
 * once and write the loaded objects again and again. The reference benchmarks run plain copies and
 * an MD5 over the same bytes, which gives the stream figures something to be compared with. The
 * peak benchmarks share one routine that reports allocation counters beside the time.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchReferences.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiBlockGroup.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiIntegersExtraData.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"

namespace {

// A scene file in memory, saved once per benchmark run.
struct SavedScene {
    // Owns the file's bytes, which makes the struct move-only. Loads borrow them through get()
    // together with m_uiSize, so a scene has to outlive every load made from it.
    std::unique_ptr<char[]> m_spBuffer;
    std::uint32_t m_uiSize = 0;
    // Worked out by the builders from what they insert, not read back from the stream. Only the
    // object-heavy benchmarks use it, for their items per second.
    std::uint32_t m_uiObjects = 0;
};

// The initialiser of a static local runs once, so NiInit runs on the first call only. That matters
// because every benchmark here calls this, and the library may enter one benchmark function
// several times while it settles on an iteration count.
void StartEngine() {
    static const bool s_bStarted = [] {
        NiInit();
        return true;
    }();
    (void)s_bStarted;
}

// Array-heavy: a few large number arrays, as geometry data will be.
SavedScene SaveArrayScene(std::uint32_t uiValues) {
    // Both source arrays are filled once and used for all four pairs of objects, so the pairs hold
    // equal values.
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
    // Four passes with two objects each; change this together with the loop. With 1 << 20 values
    // of 4 bytes, each object carries 4 MiB and the file about 32 MiB; with 4 << 20 it is about
    // 128 MiB.
    kScene.m_uiObjects = 8;
    kStream.Save(kScene.m_spBuffer, kScene.m_uiSize);
    return kScene;
}

void BM_LoadArrayHeavy(benchmark::State& kState) {
    StartEngine();
    const SavedScene kScene = SaveArrayScene(static_cast<std::uint32_t>(kState.range(0)));
    for (auto _ : kState) {
        // The stream lives inside the loop, so its construction and its destruction are timed
        // along with the load.
        NiObjectStream kStream;
        const bool bLoaded = kStream.Load(kScene.m_spBuffer.get(), kScene.m_uiSize);
        benchmark::DoNotOptimize(bLoaded);
    }
    // The rate is based on the size of the file, not on the memory its objects take.
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) * kScene.m_uiSize);
}
BENCHMARK(BM_LoadArrayHeavy)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_SaveArrayHeavy(benchmark::State& kState) {
    StartEngine();
    const SavedScene kScene = SaveArrayScene(static_cast<std::uint32_t>(kState.range(0)));
    // Loaded once, before timing starts. It has to outlive the loop, since every iteration takes
    // its objects from here.
    NiObjectStream kLoaded;
    kLoaded.Load(kScene.m_spBuffer.get(), kScene.m_uiSize);
    for (auto _ : kState) {
        NiObjectStream kStream;
        // The array objects do not refer to one another, so each one has to be inserted by itself;
        // a single root, as in the other save benchmarks, would not reach the rest.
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
    // Plain pointers in creation order, used only to find parents by index. The tree itself is
    // kept alive through spRoot.
    kNodes.push_back(spRoot);
    // Starts at 1 because the root is node 0, so uiNodes must be at least 1. When pass ui begins,
    // kNodes holds exactly ui entries, and the parent index (ui - 1) / 10 is always below that:
    // nodes 1 to 10 go under the root, 11 to 20 under node 1.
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
    // Every node but the root brings four objects: itself, two properties and one extra data. The
    // root is bare, which gives 4 * (uiNodes - 1) + 1, or 39,997 for 10,000 nodes.
    kScene.m_uiObjects = uiNodes * 4 - 3;
    NiObjectStream kStream;
    // Only the root is inserted; Save reaches the rest of the tree through it.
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
        // Object 0 is the root of the loaded tree, and inserting it is enough to write the whole
        // tree again.
        kStream.InsertObject(kLoaded.GetObjectAt(0));
        std::unique_ptr<char[]> spBuffer;
        std::uint32_t uiSize = 0;
        benchmark::DoNotOptimize(kStream.Save(spBuffer, uiSize));
    }
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * kScene.m_uiObjects);
}
BENCHMARK(BM_SaveObjectHeavy)->Arg(10000)->Unit(benchmark::kMillisecond);

// Geometry-heavy: one million vertices with normals, colours and one texture set, in sixteen
// triangle shapes of 62,500 vertices (the most a shape holds is 65,535), under one node. With
// bGrouped the data objects share one block group, so each load carves their arrays from a
// single block.
SavedScene SaveGeometryScene(bool bGrouped) {
    constexpr std::uint32_t SHAPES = 16;
    constexpr std::uint16_t VERTICES = 62500;
    constexpr std::uint16_t TRIANGLES = 62000;
    SavedScene kScene;
    NiRefPtr<NiNode> spRoot = new NiNode;
    // Stays null in the ungrouped case, and that null is passed on to both SetBlockGroup and
    // ReleaseUse below, so both have to keep accepting it.
    NiBlockGroup* pkGroup = bGrouped ? NiBlockGroup::Create(0) : nullptr;
    for (std::uint32_t uiShape = 0; uiShape < SHAPES; uiShape++) {
        NiPoint3* pkVertices = new NiPoint3[VERTICES];
        NiPoint3* pkNormals = new NiPoint3[VERTICES];
        NiColorRGBA* pkColors = new NiColorRGBA[VERTICES];
        NiPoint2* pkTextures = new NiPoint2[VERTICES];
        // The vertices form a 250 x 250 grid: vertex 503 is column 3 of row 2. The shape's index
        // is the height, so the sixteen grids lie above one another.
        for (std::uint32_t ui = 0; ui < VERTICES; ui++) {
            const float fX = static_cast<float>(ui % 250);
            const float fY = static_cast<float>(ui / 250);
            pkVertices[ui] = NiPoint3(fX, fY, static_cast<float>(uiShape));
            pkNormals[ui] = NiPoint3(0.0f, 0.0f, 1.0f);
            pkColors[ui] = NiColorRGBA(fX / 250.0f, fY / 250.0f, 0.5f, 1.0f);
            pkTextures[ui] = NiPoint2(fX / 250.0f, fY / 250.0f);
        }
        std::uint16_t* pusList = new std::uint16_t[3u * TRIANGLES];
        // A row has 250 vertices but only 249 cells, so one index is skipped at each row's end:
        // cell 248 starts at vertex 248, cell 249 at vertex 250. The last triangles belong to cell
        // 30,999, which starts at vertex 31,123; the highest index used is therefore 31,374, below
        // VERTICES and within 16 bits.
        for (std::uint32_t ui = 0; ui < TRIANGLES; ui++) {
            // Two triangles per grid cell, cells walked row by row.
            const std::uint32_t uiCell = ui / 2 + ui / 2 / 249;
            // Even triangles take the corners (c, c + 1, c + 251) and odd ones (c, c + 251, c +
            // 250). They share the diagonal and wind the same way round.
            const bool bUpper = (ui & 1u) != 0;
            pusList[3 * ui] = static_cast<std::uint16_t>(uiCell);
            pusList[3 * ui + 1] = static_cast<std::uint16_t>(bUpper ? uiCell + 251 : uiCell + 1);
            pusList[3 * ui + 2] = static_cast<std::uint16_t>(bUpper ? uiCell + 250 : uiCell + 251);
        }
        // The five arrays are handed over here and not deleted by this function, which is why each
        // shape allocates its own.
        NiRefPtr<NiTriShapeData> spData = new NiTriShapeData(
            VERTICES, pkVertices, pkNormals, pkColors, pkTextures, 1, 0, TRIANGLES, pusList);
        // Has to happen before the Save below, since a load can learn of the shared group only
        // from the file.
        spData->SetBlockGroup(pkGroup);
        spRoot->AttachChild(new NiTriShape(spData));
    }
    // Gives up this function's own use of the group, and only after every data object has been
    // attached to it.
    NiBlockGroup::ReleaseUse(pkGroup);
    // The root, plus a shape and its data object for each of the 16 shapes: 33.
    kScene.m_uiObjects = 1 + 2 * SHAPES;
    NiObjectStream kStream;
    kStream.InsertObject(spRoot);
    kStream.Save(kScene.m_spBuffer, kScene.m_uiSize);
    return kScene;
}

void BM_LoadGeometryHeavy(benchmark::State& kState) {
    StartEngine();
    const SavedScene kScene = SaveGeometryScene(kState.range(0) != 0);
    for (auto _ : kState) {
        NiObjectStream kStream;
        const bool bLoaded = kStream.Load(kScene.m_spBuffer.get(), kScene.m_uiSize);
        benchmark::DoNotOptimize(bLoaded);
    }
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) * kScene.m_uiSize);
}
BENCHMARK(BM_LoadGeometryHeavy)->ArgName("grouped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveGeometryHeavy(benchmark::State& kState) {
    StartEngine();
    const SavedScene kScene = SaveGeometryScene(kState.range(0) != 0);
    NiObjectStream kLoaded;
    kLoaded.Load(kScene.m_spBuffer.get(), kScene.m_uiSize);
    for (auto _ : kState) {
        NiObjectStream kStream;
        kStream.InsertObject(kLoaded.GetObjectAt(0));
        std::unique_ptr<char[]> spBuffer;
        std::uint32_t uiSize = 0;
        benchmark::DoNotOptimize(kStream.Save(spBuffer, uiSize));
    }
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) * kScene.m_uiSize);
}
BENCHMARK(BM_SaveGeometryHeavy)->ArgName("grouped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The references of the load and save figures, run on the bytes of the same scene files: a
// copy into fresh memory of the file's size (the limit for a loader that allocates what it
// reads), a plain memcpy into memory already touched, and the MD5 of the bytes. The argument
// picks the scene: 0 and 1 geometry-heavy (grouped 0, 1), 2 and 3 array-heavy (1 and 4 million
// values), 4 object-heavy (10,000 nodes).
SavedScene SaveReferenceScene(std::int64_t iScene) {
    // The sizes repeat the arguments of the load and save benchmarks above and must change with
    // them, or the references would describe other files. Any value not listed gets the node
    // scene, so a new scene needs its own case as well as a wider DenseRange in the three
    // benchmarks below.
    switch (iScene) {
    case 0:
    case 1:
        return SaveGeometryScene(iScene != 0);
    case 2:
        return SaveArrayScene(1 << 20);
    case 3:
        return SaveArrayScene(4 << 20);
    default:
        return SaveNodeScene(10000);
    }
}

void BM_RefCopyFresh(benchmark::State& kState) {
    StartEngine();
    const SavedScene kScene = SaveReferenceScene(kState.range(0));
    for (auto _ : kState) {
        BenchReferences::CopyToFreshMemory(kScene.m_spBuffer.get(), kScene.m_uiSize);
    }
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) * kScene.m_uiSize);
}
BENCHMARK(BM_RefCopyFresh)->ArgName("scene")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_RefMemcpyTouched(benchmark::State& kState) {
    StartEngine();
    const SavedScene kScene = SaveReferenceScene(kState.range(0));
    // Allocated once, outside the loop, so every iteration writes to the same memory.
    std::unique_ptr<char[]> spTouched = BenchReferences::TouchedBuffer(kScene.m_uiSize);
    for (auto _ : kState) {
        BenchReferences::CopyToTouchedMemory(spTouched.get(), kScene.m_spBuffer.get(),
                                             kScene.m_uiSize);
    }
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) * kScene.m_uiSize);
}
BENCHMARK(BM_RefMemcpyTouched)->ArgName("scene")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_RefMd5(benchmark::State& kState) {
    StartEngine();
    const SavedScene kScene = SaveReferenceScene(kState.range(0));
    for (auto _ : kState) {
        benchmark::DoNotOptimize(BenchReferences::Md5Of(kScene.m_spBuffer.get(), kScene.m_uiSize));
    }
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) * kScene.m_uiSize);
}
BENCHMARK(BM_RefMd5)->ArgName("scene")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Peak heap use of a load against what the load leaves behind: the counters give the file
// size, the bytes its objects keep, the highest bytes in use during the load, and that peak
// as a multiple of file plus objects (goal: 1.5 or less).
void MeasureLoadPeak(benchmark::State& kState, const SavedScene& kScene) {
    double dRatio = 0.0;
    double dKept = 0.0;
    double dPeak = 0.0;
    for (auto _ : kState) {
        // The scene's buffer is already live at this point, so neither dKept nor dPeak includes
        // it. The peak is reset before the stream exists, which leaves out the peak reached while
        // building the scene.
        const std::size_t uiBefore = AllocationCounter::GetLiveBytes();
        AllocationCounter::ResetPeak();
        {
            NiObjectStream kStream;
            benchmark::DoNotOptimize(kStream.Load(kScene.m_spBuffer.get(), kScene.m_uiSize));
            // Read while kStream is still in scope, because leaving the block destroys it. The
            // figure therefore includes whatever the stream itself still holds.
            dKept = static_cast<double>(AllocationCounter::GetLiveBytes() - uiBefore);
            dPeak = static_cast<double>(AllocationCounter::GetPeakBytes() - uiBefore);
        }
        // With a file of 100 MB, 100 MB kept and a peak of 120 MB above the baseline, this gives
        // 120 / 200 = 0.6. Each iteration overwrites the values, so the counters report the last
        // one.
        dRatio = dPeak / (static_cast<double>(kScene.m_uiSize) + dKept);
    }
    kState.counters["FileBytes"] = static_cast<double>(kScene.m_uiSize);
    kState.counters["ObjectBytes"] = dKept;
    kState.counters["PeakBytes"] = dPeak;
    kState.counters["PeakRatio"] = dRatio;
}

void BM_LoadPeakArrayHeavy(benchmark::State& kState) {
    StartEngine();
    // The scene is a temporary bound to a const reference; it lives until the call returns, which
    // covers every load.
    MeasureLoadPeak(kState, SaveArrayScene(static_cast<std::uint32_t>(kState.range(0))));
}
BENCHMARK(BM_LoadPeakArrayHeavy)->Arg(4 << 20)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LoadPeakObjectHeavy(benchmark::State& kState) {
    StartEngine();
    MeasureLoadPeak(kState, SaveNodeScene(static_cast<std::uint32_t>(kState.range(0))));
}
BENCHMARK(BM_LoadPeakObjectHeavy)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LoadPeakGeometryHeavy(benchmark::State& kState) {
    StartEngine();
    MeasureLoadPeak(kState, SaveGeometryScene(kState.range(0) != 0));
}
BENCHMARK(BM_LoadPeakGeometryHeavy)
    ->ArgName("grouped")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
