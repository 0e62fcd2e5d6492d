// The game framework's player actions that walk many objects in one call:
//
// BM_AutoLoot200Items: GameFrameWork::StartLooting in mode 0 over 200 money items of the sample
// ground model dropped within loot reach around the player, in the world's ground-item layer;
// every item is kept and the one nearest the camera is taken. The framework has no connection,
// so the pick-up request is not sent and every call does the whole walk and choice again.
// Goal: under 0.1 us per item (`us_per_item` beside `goal_us`); `allocs_per_iter` shown.
//
// BM_ApproachCharWalledIn: GameFrameWork::ApproachChar toward a monster with every cell of the
// block bitmap blocked, so that the walled-in search tries all 40 x 40 offsets before it refuses
// the walk. Goal: under 200 us per call (`us_per_call` beside `goal_us`).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/world/CharWorldAnswers.h"
#include "client/world/World.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/AllocationCounter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr std::uint32_t kItems = 200;
constexpr float kPlayerX = 600.0f;
constexpr float kPlayerY = 500.0f;
// The block bitmap: 512 x 512 cells, a bit each.
constexpr std::uint32_t kBitmapCells = 512;
constexpr std::uint32_t kSearchCells =
    4 * GameFrameWork::kWalledInSearch * GameFrameWork::kWalledInSearch;

void Place(Char& rkChar, float x, float y) {
    rkChar.SetPosition(NiPoint3(x, y, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f));
}

// The engine, the world's layers and camera, and the player at (600, 500) as the game's player;
// the sample ground items' tables in a temporary client folder.
class ActionsWorld {
public:
    ActionsWorld() {
        NiInit();
        std::string kError;
        if (!m_kFolder.IsValid() || !WriteSampleGroundItems(m_kFolder.Path(), kError)) {
            return;
        }
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        SetCharWorldHooks(&CharWorldAnswers::Instance());
        const std::string kPath = m_kFolder.PathOf(ItemViewInfoHolder::kFileName);
        if (!WriteTableRows(kPath, ItemViewInfoHolder::kVersion,
                            {SampleGroundItemViewRow(GameFrameWork::kMoneyItemId, 1,
                                                     kSampleIconSheet, 1.0f)}) ||
            !ItemViewInfoHolder::Load(kPath.c_str())) {
            return;
        }
        World& kWorld = World::GetInstance();
        if (!kWorld.BuildLayers() ||
            (kWorld.GetMainCamera() == nullptr && !kWorld.CreateCamera(800.0f, 600.0f))) {
            return;
        }
        g_PKMAINCHAR = &m_kPlayer;
        m_kPlayer.SetHandle(1);
        m_kPlayer.m_bIsMainChar = 1;
        Place(m_kPlayer, kPlayerX, kPlayerY);
        m_bReady = true;
    }

    bool IsReady() const { return m_bReady; }
    MainChar& Player() { return m_kPlayer; }

private:
    TempFolder m_kFolder;
    MainChar m_kPlayer;
    bool m_bReady = false;
};

ActionsWorld& TheWorld() {
    static ActionsWorld s_kWorld;
    return s_kWorld;
}

// The camera at (x, y, 50), brought up to date.
void PutCamera(float x, float y) {
    NiCamera* pkCamera = World::GetInstance().GetMainCamera();
    pkCamera->SetTranslate(NiPoint3(x, y, 50.0f));
    pkCamera->Update(0.0f);
}

// Every block cell blocked (bBlocked) or free.
bool SetBlocked(bool bBlocked) {
    const std::vector<std::uint8_t> kRows(kBitmapCells / 8 * kBitmapCells, bBlocked ? 0xFF : 0x00);
    return World::GetInstance().SetBlockBitmap(kBitmapCells / 8, kBitmapCells, kRows);
}

void BM_AutoLoot200Items(benchmark::State& kState) {
    ActionsWorld& kWorld = TheWorld();
    if (!kWorld.IsReady()) {
        kState.SkipWithError("the world or the sample ground items could not be set up");
        return;
    }
    g_kGroundItems.Clear();
    g_kInventory.SetPickUpPending(0);
    // A spiral out to 95 units, inside the loot reach of 100.
    for (std::uint32_t i = 0; i < kItems; i++) {
        const float fRadius = 95.0f * std::sqrt(static_cast<float>(i + 1) / kItems);
        const float fAngle = static_cast<float>(i) * 2.39996f;
        const NiPoint3 kAt(kPlayerX + fRadius * std::cos(fAngle),
                           kPlayerY + fRadius * std::sin(fAngle), 0.0f);
        if (!g_kGroundItems.Add(GameFrameWork::kMoneyItemId, static_cast<std::uint16_t>(i + 1),
                                false, kAt, false)) {
            kState.SkipWithError("an item could not be dropped");
            g_kGroundItems.Clear();
            return;
        }
    }
    NiNode* pkLayer = World::GetInstance().GetGroundItemLayer();
    if (pkLayer == nullptr || pkLayer->GetChildCount() < kItems) {
        kState.SkipWithError("the items are not in the ground-item layer");
        g_kGroundItems.Clear();
        return;
    }
    // The camera behind the player: the nearest item is not the first child.
    PutCamera(kPlayerX - 300.0f, kPlayerY);
    GameFrameWork kGame;
    kGame.StartLooting(0);
    const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
    const auto kStart = std::chrono::steady_clock::now();
    for (auto _ : kState) {
        kGame.StartLooting(0);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::micro> kElapsed =
        std::chrono::steady_clock::now() - kStart;
    const std::uint64_t ullAllocations = AllocationCounter::GetAllocationCount() - ullBefore;
    const double dIterations = static_cast<double>(kState.iterations());
    kState.SetItemsProcessed(kState.iterations() * static_cast<std::int64_t>(kItems));
    kState.counters["us_per_item"] = kElapsed.count() / (dIterations * kItems);
    kState.counters["goal_us"] = 0.1;
    kState.counters["items"] = kItems;
    kState.counters["allocs_per_iter"] = static_cast<double>(ullAllocations) / dIterations;
    if (g_kInventory.GetPickUpPending() != 0) {
        kState.SkipWithError("a pick-up went out: the walk was not repeated");
    }
    g_kGroundItems.Clear();
}
BENCHMARK(BM_AutoLoot200Items)->Unit(benchmark::kMicrosecond);

void BM_ApproachCharWalledIn(benchmark::State& kState) {
    ActionsWorld& kWorld = TheWorld();
    if (!kWorld.IsReady() || !SetBlocked(true)) {
        kState.SkipWithError("the world or the block bitmap could not be set up");
        return;
    }
    Char kMonster;
    kMonster.m_bIsPlayer = 0;
    kMonster.m_ucPlayerKind = 5;
    kMonster.SetHandle(0x0789);
    Place(kMonster, 451.0f, kPlayerY);
    const NiPoint3 kKept(1.0f, 2.0f, 0.0f);
    kWorld.Player().SetMoveDestination(kKept);
    GameFrameWork kGame;
    kGame.ApproachChar(&kMonster, 49.0f, 0);
    const auto kStart = std::chrono::steady_clock::now();
    for (auto _ : kState) {
        kGame.ApproachChar(&kMonster, 49.0f, 0);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::micro> kElapsed =
        std::chrono::steady_clock::now() - kStart;
    const double dIterations = static_cast<double>(kState.iterations());
    kState.counters["us_per_call"] = kElapsed.count() / dIterations;
    kState.counters["goal_us"] = 200;
    kState.counters["cells"] = kSearchCells;
    // Every call refused the walk: one line each, the destination kept.
    if (kGame.GetSystemMessages().size() != static_cast<std::size_t>(kState.iterations()) + 1 ||
        !(kWorld.Player().GetMoveGoal() == kKept)) {
        kState.SkipWithError("a call found a free cell or did not refuse the walk");
    }
    World::GetInstance().ClearBlockBitmap();
}
BENCHMARK(BM_ApproachCharWalledIn)->Unit(benchmark::kMicrosecond);

} // namespace
