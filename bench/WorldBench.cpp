// The world's frame over a crowded scene: World::Build over the sample markers, 5000 map objects
// in the static grid node (50 groups of 100 octahedra, every fourth one alpha-blended), and 300
// characters around the player's own, 10 under each of 30 coloured abnormal states (the 30
// light groups all taken), each character's root holding an octahedron for its model. Everything is
// drawn through a quiet renderer with the alpha accumulator.
//   BM_WorldFrame   PublishFrameTime, World::Update and World::Render
//   BM_EngineFrame  the engine's own frame over the same nodes (the method of bench_cull's
//                   BM_UpdateCullDraw): the scene root's Update, then NiDrawScene through the
//                   main camera
// BM_WorldFrame also times as many engine frames as it ran world frames (at most 2000) right
// after its loop, in the same process over the same scene: `world_us`, `engine_us` and their
// `ratio` beside `goal_ratio` (1.5). Goal: no heap allocation per frame (`allocs/frame`).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/QuietRenderer.h"
#include "client/characters/Char.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PreviewChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/tests/ColourStateTables.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/scene/NiAlphaAccumulator.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/LittleEndian.h"
#include "testkit/AllocationCounter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleMiscMarkers.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr std::uint32_t kGroups = 50;
constexpr std::uint32_t kObjectsPerGroup = 100;
constexpr std::uint32_t kCharacters = 300;
constexpr std::uint32_t kColourStates = 30;
constexpr std::uint16_t kFirstColourState = 10;
constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint64_t kMaxEngineFrames = 2000;
// The player stands in the middle of the objects' field (1000 x 1000 around the origin).
const NiPoint3 kPlayerAt(0.0f, 0.0f, 0.0f);

using colourstate::Row;
using colourstate::ViewRow;
using colourstate::WriteAndLoad;

// An "AbState.brn" row of kind 1.
Row StateRow(std::uint16_t usId) {
    return colourstate::StateRow(usId, 1);
}

// An octahedron of radius 2.
NiRefPtr<NiTriShapeData> MakeMesh() {
    NiPoint3* pkVertices = new NiPoint3[6]{{2.0f, 0, 0},  {-2.0f, 0, 0}, {0, 2.0f, 0},
                                           {0, -2.0f, 0}, {0, 0, 2.0f},  {0, 0, -2.0f}};
    std::uint16_t* pusList = new std::uint16_t[24]{0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4,
                                                   2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
    return new NiTriShapeData(6, pkVertices, nullptr, nullptr, nullptr, 0, 0, 8, pusList);
}

// Started before the renderer is made.
struct EngineStarted {
    EngineStarted() { NiCoreLibraryStartup(); }
};

class CrowdedWorld {
public:
    CrowdedWorld() {
        std::string kError;
        if (!m_kFolder.IsValid() || !WriteSampleMiscMarkers(m_kFolder.Path(), kError)) {
            return;
        }
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        std::vector<Row> kStates;
        std::vector<Row> kViews;
        for (std::uint32_t ui = 0; ui < kColourStates; ui++) {
            const std::uint16_t usId = static_cast<std::uint16_t>(kFirstColourState + ui);
            kStates.push_back(StateRow(usId));
            kViews.push_back(ViewRow(usId, (8 * ui + 1) | 0x400000u));
        }
        if (!WriteAndLoad<AbStateTableHolder>(m_kFolder, kStates) ||
            !WriteAndLoad<AbStateViewHolder>(m_kFolder, kViews)) {
            return;
        }
        m_kRenderer.SetAccumulator(new NiAlphaAccumulator);
        World& kWorld = World::GetInstance();
        if (!kWorld.Build(1024.0f, 768.0f)) {
            return;
        }
        AddObjects(kWorld);
        if (!AddCharacters(kWorld)) {
            return;
        }
        NiNode* pkRoot = kWorld.GetSceneRoot();
        pkRoot->Update(0.0f);
        pkRoot->UpdateProperties();
        pkRoot->UpdateEffects();
        // The first frames hang the characters, take the light groups and ease the camera in.
        for (int i = 0; i < 120; i++) {
            WorldFrame();
        }
        m_uiPlaced = 0;
        for (std::uint32_t ui = 0; ui < World::kLightGroupCount; ui++) {
            const NiNode* pkInner = kWorld.GetLightGroup(ui).m_spInner;
            m_uiPlaced += pkInner != nullptr ? pkInner->GetChildCount() : 0;
        }
        m_bReady = m_uiPlaced > 0;
    }

    ~CrowdedWorld() {
        World::GetInstance().Shutdown();
        CharManager::GetInstance().RemoveEverything();
        AbStateTableHolder::ReleaseInstance();
        AbStateViewHolder::ReleaseInstance();
        m_kRenderer.SetAccumulator(nullptr);
    }

    bool IsReady() const { return m_bReady; }

    void WorldFrame() {
        m_fTime += kFrame;
        PublishFrameTime(m_fTime);
        World& kWorld = World::GetInstance();
        kWorld.Update(m_fTime);
        kWorld.Render();
    }

    void EngineFrame() {
        m_fTime += kFrame;
        World& kWorld = World::GetInstance();
        kWorld.GetSceneRoot()->Update(m_fTime);
        NiDrawScene(kWorld.GetMainCamera(), kWorld.GetSceneRoot(), m_kCuller);
    }

    std::uint64_t Shapes() const { return m_kRenderer.m_uiShapes; }

    std::uint32_t Visible() const { return m_kArray.GetCount(); }

    // The characters in view after the first frames, all under light groups.
    std::uint32_t Placed() const { return m_uiPlaced; }

private:
    void AddObjects(World& kWorld) {
        NiRefPtr<NiAlphaProperty> spGlass = new NiAlphaProperty;
        spGlass->SetAlphaBlending(true);
        NiNode* pkGrid = kWorld.GetStaticGridNode();
        pkGrid->AttachPropertyRef(new NiMaterialProperty);
        std::uint32_t uiObject = 0;
        for (std::uint32_t uiGroup = 0; uiGroup < kGroups; uiGroup++) {
            NiRefPtr<NiNode> spGroup = new NiNode;
            // 10 x 5 groups of 200 x 100 units.
            spGroup->SetTranslate(200.0f * static_cast<float>(uiGroup % 10) - 1000.0f,
                                  200.0f * static_cast<float>(uiGroup / 10) - 500.0f, 0.0f);
            for (std::uint32_t ui = 0; ui < kObjectsPerGroup; ui++) {
                NiRefPtr<NiTriShape> spShape = new NiTriShape(m_spMesh);
                spShape->SetTranslate(20.0f * static_cast<float>(ui % 10),
                                      10.0f * static_cast<float>(ui / 10), 2.0f);
                if (uiObject++ % 4 == 0) {
                    spShape->AttachPropertyRef(spGlass);
                }
                spGroup->AttachChild(spShape);
            }
            pkGrid->AttachChild(spGroup, true);
        }
    }

    bool AddCharacters(World& kWorld) {
        CharManager& kManager = CharManager::GetInstance();
        kManager.RemoveEverything();
        if (!kManager.CreateMainChar()) {
            return false;
        }
        g_PKMAINCHAR->SetHandle(65000);
        g_PKMAINCHAR->SetPosition(kPlayerAt, NiPoint3(0.0f, 1.0f, 0.0f));
        for (std::uint32_t i = 0; i < kCharacters; i++) {
            std::uint8_t aucBytes[CharListEntry::kSize] = {};
            aucBytes[40] = 6 << 2;
            // 20 x 15 places 40 apart around the player.
            const NiPoint3 kAt(40.0f * static_cast<float>(i % 20) - 400.0f,
                               40.0f * static_cast<float>(i / 20) - 300.0f, 0.0f);
            Char* pkChar = kManager.CreatePreviewCharFromEntry(
                CharListEntry::FromBytes(aucBytes), kAt, NiPoint3(0.0f, 1.0f, 0.0f), true);
            if (pkChar == nullptr) {
                return false;
            }
            pkChar->GetRootNode()->AttachChild(new NiTriShape(m_spMesh));
            pkChar->AddAbState(static_cast<std::uint16_t>(kFirstColourState + i % kColourStates),
                               1.0e6f, 1);
            if (!kWorld.AddCharNode(pkChar)) {
                return false;
            }
        }
        return true;
    }

    EngineStarted m_kEngine;
    TempFolder m_kFolder;
    QuietRenderer m_kRenderer;
    NiRefPtr<NiTriShapeData> m_spMesh = MakeMesh();
    NiVisibleArray m_kArray;
    NiFrustumPlaneSet m_kCuller{&m_kArray};
    float m_fTime = 0.0f;
    std::uint32_t m_uiPlaced = 0;
    bool m_bReady = false;
};

CrowdedWorld& Scene() {
    static CrowdedWorld s_kScene;
    return s_kScene;
}

double PerFrame(std::uint64_t uiCount, std::uint64_t uiFrames) {
    return static_cast<double>(uiCount) / static_cast<double>(std::max<std::uint64_t>(uiFrames, 1));
}

void BM_WorldFrame(benchmark::State& kState) {
    CrowdedWorld& kScene = Scene();
    if (!kScene.IsReady()) {
        kState.SkipWithError("the world was not built");
        return;
    }
    const std::uint64_t uiShapes = kScene.Shapes();
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    const auto kWorldStart = std::chrono::steady_clock::now();
    for (auto _ : kState) {
        kScene.WorldFrame();
    }
    const std::chrono::duration<double, std::micro> kWorldTime =
        std::chrono::steady_clock::now() - kWorldStart;
    const std::uint64_t uiFrames = static_cast<std::uint64_t>(kState.iterations());
    kState.counters["allocs/frame"] =
        PerFrame(AllocationCounter::GetAllocationCount() - uiBefore, uiFrames);
    kState.counters["drawn/frame"] = PerFrame(kScene.Shapes() - uiShapes, uiFrames);
    kState.counters["characters_in_view"] = kScene.Placed();

    // The engine's frame over the same nodes, timed the same way right after.
    const std::uint64_t uiEngineFrames = std::min(uiFrames, kMaxEngineFrames);
    kScene.EngineFrame();
    const auto kEngineStart = std::chrono::steady_clock::now();
    for (std::uint64_t ui = 0; ui < uiEngineFrames; ui++) {
        kScene.EngineFrame();
    }
    const std::chrono::duration<double, std::micro> kEngineTime =
        std::chrono::steady_clock::now() - kEngineStart;
    const double dWorld = kWorldTime.count() / static_cast<double>(uiFrames);
    const double dEngine = kEngineTime.count() / static_cast<double>(uiEngineFrames);
    kState.counters["world_us"] = dWorld;
    kState.counters["engine_us"] = dEngine;
    kState.counters["ratio"] = dWorld / dEngine;
    kState.counters["goal_ratio"] = 1.5;
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& kState) {
    CrowdedWorld& kScene = Scene();
    if (!kScene.IsReady()) {
        kState.SkipWithError("the world was not built");
        return;
    }
    kScene.EngineFrame();
    const std::uint64_t uiShapes = kScene.Shapes();
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        kScene.EngineFrame();
    }
    const std::uint64_t uiFrames = static_cast<std::uint64_t>(kState.iterations());
    kState.counters["allocs/frame"] =
        PerFrame(AllocationCounter::GetAllocationCount() - uiBefore, uiFrames);
    kState.counters["drawn/frame"] = PerFrame(kScene.Shapes() - uiShapes, uiFrames);
    kState.counters["visible"] = kScene.Visible();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace
