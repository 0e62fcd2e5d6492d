// The head-up text layer on the sample zone, drawn headless on the Direct3D 9 layer: 272 other
// players with distinct names on a grid of the terrain (the 2D plate layout's whole atlas, one
// cell a name; the player's own plate is switched off), all within the fade start of a scene
// camera looking down on them, so every plate is placed and drawn at full alpha.
//   BM_HeadUpFrame           one frame with no text changing: HeadUpTextManager::Update (the
//                            plates checked and placed) and Render, beside the engine's own
//                            cull and draw of the same 272 screen quads (NiDrawScene of a root
//                            holding copies of the plates' nodes, under the layer's properties,
//                            through the layer's camera), each in a renderer frame of its own
//   BM_AtlasAcquireNewCell   NameTextAtlas::Acquire of a text no cell holds: the search of the
//                            cells in use, the GDI draw into the scratch and the locked copy
//                            into the cell (a full atlas is compacted outside the timing)
//   BM_AtlasFullCompaction   NameTextAtlas::HasFreeCell on a full atlas whose 272 cells were
//                            all released (filled outside the timing)
// Goal: the layer's frame at most 2 x the engine's (`ratio` of `layer_us` over `engine_us`
// beside `goal_ratio` 2), with no allocation per frame in the layer's Update and Render
// (`allocs_per_iter` 0). The atlas figures are measurements.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/Name12.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/headup/NamePlate.h"
#include "client/world/headup/NameTextAtlas.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiProperty.h"
#include "testkit/AllocationCounter.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/TempFolder.h"
#include "tools/headless/HeadlessPicture.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleZone.h"
#include "tools/zoneshot/ZoneSession.h"

namespace {

// 17 x 16 players, 5 units apart, centred on the player's start point (100, 100), so that all
// stand within the range in which the characters are shown.
constexpr std::uint32_t kColumns = 17;
constexpr std::uint32_t kRows = 16;
constexpr std::uint32_t kPlates = kColumns * kRows;
constexpr float kSpacing = 5.0f;
constexpr float kFirstX = 100.0f - kSpacing * (kColumns - 1) * 0.5f;
constexpr float kFirstY = 100.0f - kSpacing * (kRows - 1) * 0.5f;
constexpr std::uint16_t kFirstHandle = 1000;
constexpr std::uint16_t kPlayerHandle = 60000;
constexpr std::uint32_t kScreenWidth = 1024;
constexpr std::uint32_t kScreenHeight = 768;
constexpr float kFrame = 1.0f / 60.0f;
// The 2D plate layout of the layer (cells 510 x 12, font slot 0, 190 cells asked for).
constexpr std::int32_t kCellWidth = 510;
constexpr std::int32_t kCellHeight = 12;
constexpr int kFontSlot = 0;
constexpr std::uint32_t kCellsAskedFor = 190;
constexpr COLORREF kWhite = 0xFFFFFF;

void StepWorld(float fTime) {
    PublishFrameTime(fTime);
    CharManager::GetInstance().Update(fTime);
    World::GetInstance().Update(fTime);
}

// The zone with its players, the built layer showing their plates, and the engine's copy of
// the plates; made on first use, taken down at exit.
class CrowdedLayer {
public:
    CrowdedLayer() {
        NiInit();
        if (!m_kFolder.IsValid() || !WriteSampleData(m_kFolder.Path(), 4, m_kError)) {
            m_kError = "the sample data was not written: " + m_kError;
            return;
        }
        m_spSession = std::make_unique<ZoneSession>(m_kFolder.Path(), kScreenWidth, kScreenHeight);
        CharManager& kChars = CharManager::GetInstance();
        if (!m_spSession->Open(m_kError) || !kChars.CreateMainChar()) {
            m_kError = "the zone session did not open: " + m_kError;
            return;
        }
        g_PKMAINCHAR->SetHandle(kPlayerHandle);
        const Name12 kMap(kSampleZoneMapName);
        g_PKMAINCHAR->SetPosition(ZoneSession::MapStartPoint(kMap), NiPoint3(0.0f, 1.0f, 0.0f));
        if (!m_spSession->LoadZone(kMap, m_kError)) {
            m_kError = "the sample map did not load: " + m_kError;
            return;
        }
        World::GetInstance().AddCharNode(g_PKMAINCHAR);
        if (!AddPlayers()) {
            m_kError = "the players were not made";
            return;
        }
        for (int i = 1; i <= 10; i++) {
            m_fTime = kFrame * static_cast<float>(i);
            StepWorld(m_fTime);
        }

        // The plates of the 2D layout, the player's own left out so that the others fill the
        // atlas exactly.
        SystemOptionBlock& kOptions = GetSystemOptionBlock();
        kOptions.m_ucNamePanel3D = 0;
        kOptions.m_ucMyChrName = 0;
        const NiPoint3 kCentre(kFirstX + kSpacing * (kColumns - 1) * 0.5f,
                               kFirstY + kSpacing * (kRows - 1) * 0.5f, 0.0f);
        m_spSceneCamera = new NiCamera;
        m_spSceneCamera->SetTranslate(kCentre + NiPoint3(0.0f, -150.0f, 170.0f));
        // The look turns the camera from where its world transform stands.
        m_spSceneCamera->Update(0.0f);
        m_spSceneCamera->LookAtWorldPoint(kCentre, NiPoint3(0.0f, 0.0f, 1.0f));
        const float fAspect = static_cast<float>(kScreenHeight) / kScreenWidth;
        m_spSceneCamera->SetViewFrustum(
            NiFrustum(-0.5f, 0.5f, 0.5f * fAspect, -0.5f * fAspect, 1.0f, 5000.0f));
        m_spSceneCamera->Update(0.0f);
        HeadUpTextManager& kLayer = HeadUpTextManager::GetInstance();
        if (!kLayer.Build()) {
            m_kError = "the layer was not built";
            return;
        }
        LayerFrame();
        const std::uint32_t uiShown = CountShownPlates();
        if (uiShown != kPlates) {
            m_kError = std::to_string(uiShown) + " of " + std::to_string(kPlates) +
                       " plates are shown (" + std::to_string(kLayer.GetNamePlates().size()) +
                       " made)";
            return;
        }
        BuildEngineScene();
        if (!m_spEngineRoot) {
            m_kError = "the plates' nodes were not copied";
            return;
        }
        m_bReady = true;
    }

    ~CrowdedLayer() {
        m_spEngineRoot = nullptr;
        HeadUpTextManager::GetInstance().Shutdown();
        m_spSceneCamera = nullptr;
        m_spSession.reset();
    }

    CrowdedLayer(const CrowdedLayer&) = delete;
    CrowdedLayer& operator=(const CrowdedLayer&) = delete;

    bool IsReady() const { return m_bReady; }
    // GetError
    //   What was not made when not ready.
    const std::string& GetError() const { return m_kError; }
    NiDX9Renderer* GetRenderer() const { return m_spSession->GetRenderer(); }

    // BeginFrame / EndFrame
    //   The renderer's frame around a measured draw; BeginFrame is false when it does not
    //   begin, EndFrame when the back buffer cannot be read. EndFrame reads the back buffer
    //   before it shows the frame, which waits for the software rasteriser's threads: they
    //   would otherwise run on beside the next measured part.
    bool BeginFrame() const {
        NiDX9Renderer* pkRenderer = GetRenderer();
        return pkRenderer->BeginFrame() &&
               pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
    }
    bool EndFrame() {
        NiDX9Renderer* pkRenderer = GetRenderer();
        std::string kError;
        const bool bRead =
            pkRenderer->EndUsingRenderTargetGroup() && pkRenderer->EndFrame() &&
            ReadBackBufferRgba(pkRenderer, kScreenWidth, kScreenHeight, m_kPixels, kError);
        pkRenderer->DisplayFrame();
        return bRead;
    }

    // LayerUpdateAndRender / EngineDraw
    //   The two measured halves of a frame.
    void LayerUpdateAndRender() {
        m_fTime += kFrame;
        HeadUpTextManager& kLayer = HeadUpTextManager::GetInstance();
        kLayer.Update(m_fTime, m_spSceneCamera);
        kLayer.Render();
    }
    void EngineDraw() {
        NiDrawScene(HeadUpTextManager::GetInstance().GetCamera(), m_spEngineRoot, m_kCuller,
                    &m_kVisible);
    }

    // CountShownPlates
    //   The layer's plates with a quad whose node is not culled.
    static std::uint32_t CountShownPlates() {
        std::uint32_t uiShown = 0;
        for (const std::unique_ptr<NamePlate>& spPlate :
             HeadUpTextManager::GetInstance().GetNamePlates()) {
            const NiNode* pkNode = spPlate->GetNode();
            if (pkNode != nullptr && !pkNode->GetAppCulled() && pkNode->GetChildCount() > 0) {
                uiShown++;
            }
        }
        return uiShown;
    }

private:
    bool AddPlayers() {
        CharManager& kChars = CharManager::GetInstance();
        char acName[16];
        for (std::uint32_t ui = 0; ui < kPlates; ui++) {
            const float x = kFirstX + kSpacing * static_cast<float>(ui % kColumns);
            const float y = kFirstY + kSpacing * static_cast<float>(ui / kColumns);
            std::snprintf(acName, sizeof(acName), "Plate%03u", ui);
            PlayerBriefBuilder kBuilder;
            kBuilder.Handle(static_cast<std::uint16_t>(kFirstHandle + ui))
                .Name(acName)
                .Position(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))
                .State(1);
            PlayerBriefInfo kRecord;
            if (!PlayerBriefInfo::Read(kBuilder.Bytes().data(), kBuilder.Bytes().size(), kRecord)) {
                return false;
            }
            Char* pkChar = kChars.AddPlayerFromBrief(kRecord);
            NiPoint3 kGround(x, y, 0.0f);
            if (pkChar == nullptr || !World::GetInstance().GetGroundHeight(x, y, kGround)) {
                return false;
            }
            kChars.FlushPendingBuild(pkChar);
            pkChar->SetPosition(kGround, NiPoint3(0.0f, -1.0f, 0.0f));
        }
        return true;
    }

    // BuildEngineScene
    //   A root with the layer root's place, depth, blending and material holding a copy of
    //   every plate's node (its place and its quad), brought up to date.
    void BuildEngineScene() {
        HeadUpTextManager& kLayer = HeadUpTextManager::GetInstance();
        // Where the layer camera's root places the screen.
        NiNode* pkLayerRoot = kLayer.GetRoot();
        NiNodePtr spRoot = new NiNode;
        spRoot->SetTranslate(pkLayerRoot->GetTranslate());
        spRoot->SetRotate(pkLayerRoot->GetRotate());
        spRoot->SetScale(pkLayerRoot->GetScale());
        for (const int iType : {NiProperty::ZBUFFER, NiProperty::ALPHA, NiProperty::MATERIAL}) {
            if (NiProperty* pkProperty = pkLayerRoot->GetProperty(iType)) {
                spRoot->AttachPropertyRef(pkProperty);
            }
        }
        for (const std::unique_ptr<NamePlate>& spPlate : kLayer.GetNamePlates()) {
            NiRefPtr<NiObject> spCopy = spPlate->GetNode()->Clone();
            NiNode* pkCopy = NiDynamicCast<NiNode>(static_cast<NiObject*>(spCopy));
            if (pkCopy == nullptr) {
                return;
            }
            spRoot->AttachChild(pkCopy);
        }
        spRoot->UpdateProperties();
        spRoot->UpdateEffects();
        spRoot->Update(0.0f);
        m_spEngineRoot = spRoot;
    }

    void LayerFrame() {
        if (BeginFrame()) {
            LayerUpdateAndRender();
            EndFrame();
        }
    }

    // First, so that it goes last.
    TempFolder m_kFolder;
    std::unique_ptr<ZoneSession> m_spSession;
    NiCameraPtr m_spSceneCamera;
    NiNodePtr m_spEngineRoot;
    NiVisibleArray m_kVisible{HeadUpTextManager::kVisibleEntries,
                              HeadUpTextManager::kVisibleEntries};
    NiFrustumPlaneSet m_kCuller{&m_kVisible};
    std::vector<std::uint8_t> m_kPixels;
    float m_fTime = 0.0f;
    bool m_bReady = false;
    std::string m_kError;
};

CrowdedLayer& TheLayer() {
    static CrowdedLayer s_kLayer;
    return s_kLayer;
}

void BM_HeadUpFrame(benchmark::State& kState) {
    CrowdedLayer& kLayer = TheLayer();
    if (!kLayer.IsReady()) {
        kState.SkipWithError(kLayer.GetError().c_str());
        return;
    }
    const NameTextAtlas* pkAtlas = HeadUpTextManager::GetInstance().GetNameTextAtlas();
    std::uint64_t ullAllocations = 0;
    std::chrono::duration<double, std::micro> kLayerTime{0.0};
    std::chrono::duration<double, std::micro> kEngineTime{0.0};
    for (auto _ : kState) {
        if (!kLayer.BeginFrame()) {
            kState.SkipWithError("the renderer does not begin a frame");
            return;
        }
        const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
        const auto kLayerStart = std::chrono::steady_clock::now();
        kLayer.LayerUpdateAndRender();
        const auto kLayerEnd = std::chrono::steady_clock::now();
        ullAllocations += AllocationCounter::GetAllocationCount() - ullBefore;
        if (!kLayer.EndFrame() || !kLayer.BeginFrame()) {
            kState.SkipWithError("the renderer does not end or begin a frame");
            return;
        }
        const auto kEngineStart = std::chrono::steady_clock::now();
        kLayer.EngineDraw();
        const auto kEngineEnd = std::chrono::steady_clock::now();
        if (!kLayer.EndFrame()) {
            kState.SkipWithError("the renderer does not end a frame");
            return;
        }
        kLayerTime += kLayerEnd - kLayerStart;
        kEngineTime += kEngineEnd - kEngineStart;
    }
    const double dFrames = static_cast<double>(kState.iterations());
    const double dLayer = kLayerTime.count() / dFrames;
    const double dEngine = kEngineTime.count() / dFrames;
    const std::uint32_t uiShown = CrowdedLayer::CountShownPlates();
    kState.counters["plates"] = uiShown;
    kState.counters["cells_in_use"] = pkAtlas->GetInUseCount();
    kState.counters["layer_us"] = dLayer;
    kState.counters["engine_us"] = dEngine;
    kState.counters["ratio"] = dLayer / dEngine;
    kState.counters["goal_ratio"] = 2.0;
    kState.counters["allocs_per_iter"] = static_cast<double>(ullAllocations) / dFrames;
    if (uiShown != kPlates || pkAtlas->GetInUseCount() != pkAtlas->GetCellCount()) {
        kState.SkipWithError("not every plate is shown or the atlas is not full");
    } else if (ullAllocations != 0) {
        kState.SkipWithError("the layer's frame allocated");
    }
}
BENCHMARK(BM_HeadUpFrame)->Unit(benchmark::kMicrosecond);

// An atlas of the 2D layout of its own beside the layer's.
bool SetUpAtlas(NameTextAtlas& kAtlas) {
    return kAtlas.Setup(kCellWidth, kCellHeight, kFontSlot, kCellsAskedFor) &&
           kAtlas.GetCellCount() == kPlates;
}

void BM_AtlasAcquireNewCell(benchmark::State& kState) {
    if (!TheLayer().IsReady()) {
        kState.SkipWithError(TheLayer().GetError().c_str());
        return;
    }
    NameTextAtlas kAtlas;
    if (!SetUpAtlas(kAtlas)) {
        kState.SkipWithError("the atlas was not set up");
        return;
    }
    char acText[32];
    std::uint32_t uiText = 0;
    std::uint64_t ullAllocations = 0;
    for (auto _ : kState) {
        if (kAtlas.GetInUseCount() == kAtlas.GetCellCount()) {
            kState.PauseTiming();
            kAtlas.HasFreeCell();
            kState.ResumeTiming();
        }
        std::snprintf(acText, sizeof(acText), "Name%06u", uiText++);
        const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
        NameTextCellPtr spCell = kAtlas.Acquire(acText, kWhite);
        ullAllocations += AllocationCounter::GetAllocationCount() - ullBefore;
        if (!spCell) {
            kState.SkipWithError("the atlas gave no cell");
            return;
        }
    }
    kState.counters["allocs_per_iter"] =
        static_cast<double>(ullAllocations) / static_cast<double>(kState.iterations());
}
BENCHMARK(BM_AtlasAcquireNewCell)->Unit(benchmark::kMicrosecond);

void BM_AtlasFullCompaction(benchmark::State& kState) {
    if (!TheLayer().IsReady()) {
        kState.SkipWithError(TheLayer().GetError().c_str());
        return;
    }
    NameTextAtlas kAtlas;
    if (!SetUpAtlas(kAtlas)) {
        kState.SkipWithError("the atlas was not set up");
        return;
    }
    char acText[32];
    std::uint32_t uiText = 0;
    std::uint64_t ullAllocations = 0;
    for (auto _ : kState) {
        kState.PauseTiming();
        while (kAtlas.GetInUseCount() < kAtlas.GetCellCount()) {
            std::snprintf(acText, sizeof(acText), "Name%06u", uiText++);
            if (!kAtlas.Acquire(acText, kWhite)) {
                kState.SkipWithError("the atlas gave no cell");
                return;
            }
        }
        kState.ResumeTiming();
        const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
        const bool bFree = kAtlas.HasFreeCell();
        ullAllocations += AllocationCounter::GetAllocationCount() - ullBefore;
        if (!bFree || kAtlas.GetInUseCount() != 0) {
            kState.SkipWithError("the compaction did not free every cell");
            return;
        }
    }
    kState.counters["cells"] = kAtlas.GetCellCount();
    kState.counters["allocs_per_iter"] =
        static_cast<double>(ullAllocations) / static_cast<double>(kState.iterations());
}
// Every iteration refills the atlas (272 drawings) outside the timing; a fixed count keeps the
// run short.
BENCHMARK(BM_AtlasFullCompaction)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
