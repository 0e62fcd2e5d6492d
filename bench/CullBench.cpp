/*
 * Times the stages of a frame on a prepared scene graph: updating transforms, updating properties,
 * culling, the whole frame with drawing, and the alpha sort alone. The first four build a
 * BenchScene, while the sort makes its own flat list of transparent shapes. Each benchmark starts
 * the engine, does its set-up, reads the allocation counter and only then enters the timed loop,
 * so the reported allocations belong to the repeated work and not to construction.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "testkit/AllocationCounter.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/render/tests/TestRenderer.h"
#include "engine/core/scene/NiAlphaAccumulator.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

// A renderer that answers everything and records nothing, so that drawing costs only what the
// engine itself does. Outside a frame no geometry reaches the device.
class QuietRenderer : public TestRenderer {
public:
    // The group is made for this renderer and set as its default before the test frame begins.
    QuietRenderer() {
        m_spGroup = NiRenderTargetGroup::Create(1, this);
        m_pkDefaultGroup = m_spGroup;
        BeginTestFrame();
    }
    // Members are destroyed before the base class, so m_spGroup lets go of the group before
    // TestRenderer's destructor runs. Clearing the default here keeps the base from meeting a
    // group that may be gone.
    ~QuietRenderer() override { m_pkDefaultGroup = nullptr; }

    // Overriding one overload would hide the others of the same name, which the using declaration
    // below brings back.
    void SetCameraData(const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiPoint3&,
                       const NiFrustum&, const NiViewportRect&) override {}
    using TestRenderer::SetCameraData;
    void RenderShape(NiTriShape*) override { m_uiShapes++; }

    NiRefPtr<NiRenderTargetGroup> m_spGroup;
    // Runs from construction and is never reset, so it includes shapes drawn before a timed loop.
    std::uint32_t m_uiShapes = 0;
};

// The local static runs the start-up on the first call only, so every benchmark can call this
// whichever of them runs first.
void StartEngine() {
    static const bool s_bStarted = [] {
        NiCoreLibraryStartup();
        return true;
    }();
    (void)s_bStarted;
}

// One shared mesh: an octahedron of radius 0.5.
NiRefPtr<NiTriShapeData> MakeMesh() {
    NiPoint3* pkVertices = new NiPoint3[6]{{0.5f, 0, 0},  {-0.5f, 0, 0}, {0, 0.5f, 0},
                                           {0, -0.5f, 0}, {0, 0, 0.5f},  {0, 0, -0.5f}};
    // Eight triangles: the first four share vertex 4 at the +z tip, the last four vertex 5 at the
    // -z tip. All are wound counter-clockwise seen from outside, and a new triangle should keep
    // that.
    std::uint16_t* pusList = new std::uint16_t[24]{0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4,
                                                   2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
    return new NiTriShapeData(6, pkVertices, nullptr, nullptr, nullptr, 0, 0, 8, pusList);
}

// A scene of 10 x 10 groups of 99 shapes (10,000 scene objects with the 111 nodes) on a grid
// in the ground plane, every fourth shape alpha-blended, and a camera at the grid's edge
// looking across it.
struct BenchScene {
    BenchScene() : m_spRoot(new NiNode), m_spCamera(new NiCamera), m_kCuller(&m_kArray) {
        NiRefPtr<NiTriShapeData> spMesh = MakeMesh();
        NiRefPtr<NiAlphaProperty> spGlass = new NiAlphaProperty;
        spGlass->SetAlphaBlending(true);
        m_spRoot->AttachPropertyRef(new NiMaterialProperty);
        // Counts across blocks, not within one. As 99 is not a multiple of 4, the blended places
        // shift: the first block starts with i = 0, the second, whose first number is 99, with i =
        // 1. In all 2,475 of the 9,900 shapes are blended.
        std::uint32_t uiShape = 0;
        for (int iRow = 0; iRow < 10; iRow++) {
            NiRefPtr<NiNode> spRow = new NiNode;
            m_spRoot->AttachChild(spRow);
            for (int iBlock = 0; iBlock < 10; iBlock++) {
                NiRefPtr<NiNode> spBlock = new NiNode;
                // Blocks stand 20 apart, which is ten shapes at a spacing of 2, so the grid runs
                // on without gaps. Row 9 starts at x = 180 and its farthest shapes are at x = 198;
                // z runs from -100 to 98.
                spBlock->SetTranslate(20.0f * static_cast<float>(iRow), 0.0f,
                                      20.0f * static_cast<float>(iBlock) - 100.0f);
                spRow->AttachChild(spBlock);
                for (int i = 0; i < 99; i++) {
                    NiRefPtr<NiTriShape> spShape = new NiTriShape(spMesh);
                    spShape->SetTranslate(2.0f * static_cast<float>(i % 10), 0.0f,
                                          2.0f * static_cast<float>(i / 10));
                    if (uiShape++ % 4 == 0) {
                        spShape->AttachPropertyRef(spGlass);
                    }
                    spBlock->AttachChild(spShape);
                }
            }
        }
        // Runs once the tree is complete, so that the positions and properties set above have
        // reached every shape before the first cull.
        m_spRoot->Update(0.0f);
        m_spRoot->UpdateProperties();

        m_spCamera->SetViewFrustum(NiFrustum(-1.0f, 1.0f, 0.75f, -0.75f, 1.0f, 500.0f));
        // Ten units before the first shapes at x = 0 and five above the plane y = 0 in which they
        // all lie.
        m_spCamera->SetTranslate(-10.0f, 5.0f, 0.0f);
        m_spCamera->Update(0.0f);
    }

    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiCamera> m_spCamera;
    // Must stay declared before m_kCuller: members are built in declaration order, and the
    // culler's constructor is given this array's address.
    NiVisibleArray m_kArray;
    NiFrustumPlaneSet m_kCuller;
};

// AllocationsPerFrame
//   Heap allocations per iteration between two counter readings.
double AllocationsPerFrame(std::uint64_t uiBefore, const benchmark::State& kState) {
    // Takes in everything allocated since uiBefore, so call it straight after the loop, before
    // other work can add to the count.
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    return static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
}

void BM_Update(benchmark::State& kState) {
    StartEngine();
    BenchScene kScene;
    float fTime = 0.0f;
    // One more update outside the timing, so that anything allocated only on a first repeat is not
    // counted.
    kScene.m_spRoot->Update(fTime);
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        fTime += 0.016f;
        kScene.m_spRoot->Update(fTime);
    }
    kState.counters["allocs/frame"] = AllocationsPerFrame(uiBefore, kState);
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

void BM_UpdateProperties(benchmark::State& kState) {
    StartEngine();
    BenchScene kScene;
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        kScene.m_spRoot->UpdateProperties();
    }
    kState.counters["allocs/call"] = AllocationsPerFrame(uiBefore, kState);
}
BENCHMARK(BM_UpdateProperties)->Unit(benchmark::kMicrosecond);

void BM_Cull(benchmark::State& kState) {
    StartEngine();
    BenchScene kScene;
    // A first cull fills the array before the counter is read, which keeps its initial growth out
    // of the allocation figure.
    kScene.m_kCuller.Cull(kScene.m_spCamera, kScene.m_spRoot, &kScene.m_kArray);
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        // Every pass starts from an empty array, so the count reported after the loop is that of a
        // single cull.
        kScene.m_kArray.RemoveAll();
        kScene.m_kCuller.Cull(kScene.m_spCamera, kScene.m_spRoot, &kScene.m_kArray);
        benchmark::DoNotOptimize(kScene.m_kArray.GetCount());
    }
    kState.counters["allocs/frame"] = AllocationsPerFrame(uiBefore, kState);
    kState.counters["visible"] = static_cast<double>(kScene.m_kArray.GetCount());
}
BENCHMARK(BM_Cull)->Unit(benchmark::kMicrosecond);

// The steady frame: update, cull and draw through the alpha accumulator.
void BM_UpdateCullDraw(benchmark::State& kState) {
    StartEngine();
    // Declared before the scene and therefore destroyed after it.
    QuietRenderer kRenderer;
    kRenderer.SetAccumulator(new NiAlphaAccumulator);
    BenchScene kScene;
    float fTime = 0.0f;
    NiDrawScene(kScene.m_spCamera, kScene.m_spRoot, kScene.m_kCuller);
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        fTime += 0.016f;
        kScene.m_spRoot->Update(fTime);
        NiDrawScene(kScene.m_spCamera, kScene.m_spRoot, kScene.m_kCuller);
    }
    kState.counters["allocs/frame"] = AllocationsPerFrame(uiBefore, kState);
    kState.counters["visible"] = static_cast<double>(kScene.m_kArray.GetCount());
    // The draw before the loop also raised m_uiShapes, hence the extra one: after 9 iterations the
    // total covers 10 draws.
    kState.counters["drawn/frame"] =
        static_cast<double>(kRenderer.m_uiShapes) / static_cast<double>(kState.iterations() + 1);
    // Takes the accumulator away while the renderer is still whole, before its destructor starts.
    kRenderer.SetAccumulator(nullptr);
}
BENCHMARK(BM_UpdateCullDraw)->Unit(benchmark::kMicrosecond);

// The alpha sort alone: 2,000 transparent objects at scattered depths.
void BM_AlphaSort(benchmark::State& kState) {
    StartEngine();
    QuietRenderer kRenderer;
    NiRefPtr<NiTriShapeData> spMesh = MakeMesh();
    NiRefPtr<NiAlphaProperty> spGlass = new NiAlphaProperty;
    spGlass->SetAlphaBlending(true);
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiVisibleArray kArray(2000, 100);
    std::uint32_t uiSeed = 12345;
    for (int i = 0; i < 2000; i++) {
        // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same scatter on
        // every run. The first step yields 87628868, whose last three digits, 868, place the shape
        // at x = 217. Values range from 0 to 249.75.
        uiSeed = uiSeed * 1664525u + 1013904223u;
        NiRefPtr<NiTriShape> spShape = new NiTriShape(spMesh);
        spShape->SetTranslate(static_cast<float>(uiSeed % 1000) * 0.25f, 0.0f,
                              static_cast<float>(i % 50));
        spShape->AttachPropertyRef(spGlass);
        spRoot->AttachChild(spShape);
    }
    spRoot->Update(0.0f);
    spRoot->UpdateProperties();
    for (std::uint32_t ui = 0; ui < spRoot->GetChildCount(); ui++) {
        // Shapes go into the array directly, without a cull, so all 2,000 reach the sort wherever
        // the camera looks. The cast is dereferenced untested because every child is an NiTriShape
        // attached above.
        kArray.Add(*NiDynamicCast<NiGeometry>(spRoot->GetAt(ui)));
    }
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->Update(0.0f);
    NiRefPtr<NiAlphaAccumulator> spAccumulator = new NiAlphaAccumulator;
    // One full pass before the counter is read, so that storage the accumulator needs for its
    // first 2,000 items is not charged to the loop.
    spAccumulator->BeginAccumulation(spCamera);
    spAccumulator->AddVisibleArray(kArray);
    spAccumulator->EndAccumulation();
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        spAccumulator->BeginAccumulation(spCamera);
        spAccumulator->AddVisibleArray(kArray);
        spAccumulator->EndAccumulation();
    }
    kState.counters["allocs/frame"] = AllocationsPerFrame(uiBefore, kState);
    kState.counters["sorted"] = static_cast<double>(spAccumulator->GetItemCount());
}
BENCHMARK(BM_AlphaSort)->Unit(benchmark::kMicrosecond);

} // namespace
