// The world's map load over a generated map: 50 ground objects (each its own model file with a
// "#CD" and a "#M" mesh), 2000 placements of 10 placed models (200 each, spread over a field of
// 5000 x 5000) and a block file of 512 x 512 cells, without terrain, sky or water.
//   BM_WorldLoad   World::LoadMap of the map
//   BM_EngineLoad  the engine's own stream load of the same 60 model files plus one clone per
//                  placement
// BM_WorldLoad also times as many engine loads as it ran world loads (at most 20) right after
// its loop, in the same process over the same files: `world_ms`, `engine_ms` and their `ratio`
// beside `goal_ratio` (2). The files are left to settle for two seconds first, as a player's
// are (the path mapping reads a folder changed within that time again at every open).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/world/World.h"
#include "client/world/tests/MapInfoTestTable.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleMiscMarkers.h"

namespace {

constexpr std::uint32_t kGroundObjects = 50;
constexpr std::uint32_t kPlacedModels = 10;
constexpr std::uint32_t kPlacementsPerModel = 200;
constexpr std::uint32_t kBlockBytesPerRow = 64;
constexpr std::uint32_t kBlockRows = 512;
constexpr std::uint64_t kMaxEngineLoads = 20;
constexpr const char kMapName[] = "Bench01";

struct EngineStarted {
    EngineStarted() { NiCoreLibraryStartup(); }
};

std::string GroundModel(std::uint32_t ui) {
    return "ResMap\\Bench\\Ground" + std::to_string(ui) + ".nif";
}

std::string PlacedModel(std::uint32_t ui) {
    return "ResMap\\Bench\\Object" + std::to_string(ui) + ".nif";
}

// A ground object: a slab of the field with its collision and second collision meshes.
NiNodePtr GroundObject(std::uint32_t ui) {
    const float fX = static_cast<float>(ui % 10) * 500.0f;
    const float fY = static_cast<float>(ui / 10) * 1000.0f;
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName(("Ground" + std::to_string(ui)).c_str());
    spRoot->AttachChild(BuildBox("Slab", NiPoint3(fX, fY, -2.0f),
                                 NiPoint3(fX + 500.0f, fY + 1000.0f, 0.0f),
                                 NiColor(0.3f, 0.6f, 0.3f)));
    NiRefPtr<NiTriShape> spCollision =
        BuildBox("Slab#CD", NiPoint3(fX, fY, -2.0f), NiPoint3(fX + 500.0f, fY + 1000.0f, 0.0f),
                 NiColor(1, 1, 1));
    spCollision->SetAppCulled(true);
    spRoot->AttachChild(spCollision);
    NiRefPtr<NiTriShape> spSecond =
        BuildBox("Step#M", NiPoint3(fX + 10.0f, fY + 10.0f, 0.0f),
                 NiPoint3(fX + 30.0f, fY + 30.0f, 4.0f), NiColor(1, 1, 1));
    spSecond->SetAppCulled(true);
    spRoot->AttachChild(spSecond);
    return spRoot;
}

// A placed model: "Scene Root" over a few boxes and a collision box.
NiNodePtr PlacedObject(std::uint32_t ui) {
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName("Scene Root");
    const float fShade = 0.3f + 0.05f * static_cast<float>(ui);
    for (int i = 0; i < 4; i++) {
        const float fLow = static_cast<float>(i) * 3.0f;
        spRoot->AttachChild(BuildBox(("Part" + std::to_string(i)).c_str(), NiPoint3(-5, -5, fLow),
                                     NiPoint3(5, 5, fLow + 3.0f), NiColor(fShade, 0.4f, 0.2f)));
    }
    NiRefPtr<NiTriShape> spCollision =
        BuildBox("#CD", NiPoint3(-5, -5, 0), NiPoint3(5, 5, 12), NiColor(1, 1, 1));
    spCollision->SetAppCulled(true);
    spRoot->AttachChild(spCollision);
    return spRoot;
}

std::string Description() {
    std::string kText =
        "brmd0_5\nSky 0\nWater 0\nGroundObject " + std::to_string(kGroundObjects) + "\n";
    for (std::uint32_t ui = 0; ui < kGroundObjects; ui++) {
        kText += GroundModel(ui) + "\n";
    }
    kText += "GlobalLight 0.5 0.5 0.5\nFog 3000 0.6 0.7 0.8\nBackGroundColor 0.6 0.7 0.8\n"
             "Frustum 5000\n";
    for (std::uint32_t ui = 0; ui < kPlacedModels; ui++) {
        kText += PlacedModel(ui) + " " + std::to_string(kPlacementsPerModel) + "\n";
        for (std::uint32_t uiPlace = 0; uiPlace < kPlacementsPerModel; uiPlace++) {
            const std::uint32_t uiIndex = ui * kPlacementsPerModel + uiPlace;
            const std::uint32_t uiX = (uiIndex * 37) % 5000;
            const std::uint32_t uiY = (uiIndex * 101) % 5000;
            kText += std::to_string(uiX) + " " + std::to_string(uiY) + " 0 0 0 0 1 1\n";
        }
    }
    kText += "DataObjectLoadingEnd\nDirectionLightAmbient 0.2 0.2 0.2\n"
             "DirectionLightDiffuse 0.8 0.8 0.8\n";
    return kText;
}

std::string BlockFile() {
    std::string kBytes(8 + kBlockBytesPerRow * kBlockRows, '\0');
    LittleEndian::StoreU32(reinterpret_cast<std::uint8_t*>(kBytes.data()), kBlockBytesPerRow);
    LittleEndian::StoreU32(reinterpret_cast<std::uint8_t*>(kBytes.data()) + 4, kBlockRows);
    for (std::uint32_t ui = 0; ui < kBlockBytesPerRow * kBlockRows; ui += 7) {
        kBytes[8 + ui] = static_cast<char>(0x11);
    }
    return kBytes;
}

class GeneratedMap {
public:
    GeneratedMap() {
        std::string kError;
        if (!m_kFolder.IsValid() || !WriteSampleMiscMarkers(m_kFolder.Path(), kError)) {
            return;
        }
        for (std::uint32_t ui = 0; ui < kGroundObjects; ui++) {
            NiNodePtr spModel = GroundObject(ui);
            if (!WriteSceneFile(m_kFolder.Path(), GroundModel(ui), {spModel}, kError)) {
                return;
            }
        }
        for (std::uint32_t ui = 0; ui < kPlacedModels; ui++) {
            NiNodePtr spModel = PlacedObject(ui);
            if (!WriteSceneFile(m_kFolder.Path(), PlacedModel(ui), {spModel}, kError)) {
                return;
            }
        }
        const std::string kMapFolder = std::string("ResMap/field/") + kMapName + "/";
        if (!m_kFolder.WriteFile(kMapFolder + kMapName + ".brmd", Description()) ||
            !m_kFolder.WriteFile(kMapFolder + kMapName + ".brbd", BlockFile())) {
            return;
        }
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        if (!LoadMapInfoOf(m_kFolder, {{1, kMapName}})) {
            return;
        }
        // The client's path mapping reads a folder's listing again while the folder changed
        // less than two seconds ago; a player's data folder is older than that.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        World& kWorld = World::GetInstance();
        if (!kWorld.Build(1024.0f, 768.0f)) {
            return;
        }
        kWorld.SetCurrentMapName(Name12(kMapName));
        kWorld.SetMapType(0);
        m_bReady = kWorld.LoadMap(false);
    }

    ~GeneratedMap() {
        World::GetInstance().Shutdown();
        MapInfoHolder::ReleaseInstance();
        InitClientDirectories();
    }

    bool IsReady() const { return m_bReady; }

    bool WorldLoad() { return World::GetInstance().LoadMap(false); }

    // EngineLoad
    //   Every model file of the map through the engine's stream, then one clone of its placed
    //   model per placement; the clones are let go at the end.
    bool EngineLoad() {
        std::vector<NiObjectPtr> kPlaced;
        bool bLoaded = true;
        for (std::uint32_t ui = 0; ui < kGroundObjects + kPlacedModels; ui++) {
            const std::string kPath =
                std::string(GetRootDir()) +
                (ui < kGroundObjects ? GroundModel(ui) : PlacedModel(ui - kGroundObjects));
            NiObjectStream kStream;
            bLoaded = kStream.Load(kPath.c_str()) && kStream.GetObjectCount() == 1 && bLoaded;
            if (ui >= kGroundObjects && kStream.GetObjectCount() == 1) {
                kPlaced.emplace_back(kStream.GetObjectAt(0));
            }
        }
        m_kClones.clear();
        m_kClones.reserve(kPlacedModels * kPlacementsPerModel);
        for (const NiObjectPtr& spModel : kPlaced) {
            for (std::uint32_t ui = 0; ui < kPlacementsPerModel; ui++) {
                m_kClones.emplace_back(spModel->Clone());
            }
        }
        return bLoaded && m_kClones.size() == kPlacedModels * kPlacementsPerModel;
    }

private:
    EngineStarted m_kEngine;
    TempFolder m_kFolder;
    std::vector<NiObjectPtr> m_kClones;
    bool m_bReady = false;
};

GeneratedMap& TheMap() {
    static GeneratedMap s_kMap;
    return s_kMap;
}

void BM_WorldLoad(benchmark::State& kState) {
    GeneratedMap& kMap = TheMap();
    if (!kMap.IsReady()) {
        kState.SkipWithError("the generated map did not load");
        return;
    }
    const auto kStart = std::chrono::steady_clock::now();
    for (auto _ : kState) {
        if (!kMap.WorldLoad()) {
            kState.SkipWithError("a load failed");
            return;
        }
    }
    const std::chrono::duration<double, std::milli> kWorldTime =
        std::chrono::steady_clock::now() - kStart;
    const std::uint64_t uiLoads = static_cast<std::uint64_t>(kState.iterations());
    const std::uint64_t uiEngineLoads =
        std::max<std::uint64_t>(1, std::min(uiLoads, kMaxEngineLoads));
    kMap.EngineLoad();
    const auto kEngineStart = std::chrono::steady_clock::now();
    for (std::uint64_t ui = 0; ui < uiEngineLoads; ui++) {
        kMap.EngineLoad();
    }
    const std::chrono::duration<double, std::milli> kEngineTime =
        std::chrono::steady_clock::now() - kEngineStart;
    const double dWorld = kWorldTime.count() / static_cast<double>(uiLoads);
    const double dEngine = kEngineTime.count() / static_cast<double>(uiEngineLoads);
    kState.counters["world_ms"] = dWorld;
    kState.counters["engine_ms"] = dEngine;
    kState.counters["ratio"] = dWorld / dEngine;
    kState.counters["goal_ratio"] = 2.0;
}
BENCHMARK(BM_WorldLoad)->Unit(benchmark::kMillisecond);

void BM_EngineLoad(benchmark::State& kState) {
    GeneratedMap& kMap = TheMap();
    if (!kMap.IsReady()) {
        kState.SkipWithError("the generated map did not load");
        return;
    }
    for (auto _ : kState) {
        if (!kMap.EngineLoad()) {
            kState.SkipWithError("an engine load failed");
            return;
        }
    }
}
BENCHMARK(BM_EngineLoad)->Unit(benchmark::kMillisecond);

} // namespace
