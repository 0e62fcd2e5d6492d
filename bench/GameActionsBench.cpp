// The game framework's player actions that walk many objects in one call:
//
// BM_AutoLoot200Items: the frame's automatic loot (GameFrameWork::UpdateAutoLoot) over 200
// money items of the sample ground model dropped within loot reach around the player, in the
// world's ground-item layer: every item is kept, the one nearest the camera brought to the
// front, and each is tried against the loot filter, which leaves the money's item class, so no
// item is taken and every frame does the whole walk again.
// Goal: under 0.1 us per item (`us_per_item` beside `goal_us`); `allocs_per_iter` shown.
//
// BM_ApproachCharWalledIn: GameFrameWork::ApproachChar toward a monster with every cell of the
// block bitmap blocked, so that the walled-in search tries all 40 x 40 offsets before it refuses
// the walk. Goal: under 200 us per call (`us_per_call` beside `goal_us`).
//
// BM_GameInputWithPick: GameFrameWork::ProcessGameInput with the pointer still in the middle of
// the 1024 x 768 screen and no window under it, so that every frame casts the camera's ray and
// picks the world for the cursor. The scene is built in code: the camera looks along +x, 10
// monsters stand on its ray from 60 to 150 units away and 10 beside it, each a collision sphere
// with a square; the nearest monster is hovered and shows the attack cursor every frame. No goal:
// a measurement (`us_per_frame`, `allocs_per_iter`).

#include <benchmark/benchmark.h>

#include "bench/QuietRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/MainChar.h"
#include "client/characters/PreviewChar.h"
#include "client/game/GameCursorHook.h"
#include "client/game/GameFrameWork.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/ui/KtCursor.h"
#include "client/ui/KtWindowManager.h"
#include "client/world/CharWorldAnswers.h"
#include "client/world/World.h"
#include "engine/app/NiInputMouse.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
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
        // The money's "ItemInfo.brn" row: item class 0.
        std::vector<std::uint8_t> kInfoRow(Item::kClassOffset + 8, 0);
        kInfoRow[0] = static_cast<std::uint8_t>(GameFrameWork::kMoneyItemId & 0xFF);
        kInfoRow[1] = static_cast<std::uint8_t>(GameFrameWork::kMoneyItemId >> 8);
        const std::string kInfoPath = m_kFolder.PathOf("ItemInfo.brn");
        if (!WriteTableRows(kInfoPath, ItemInfoHolder::kVersion, {kInfoRow}) ||
            !ItemInfoHolder::Load(kInfoPath.c_str())) {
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
    MainChar& kPlayer = kWorld.Player();
    kPlayer.SetAutoLoot(true);
    kPlayer.GetLootFilter().SetAccepted(0, false);
    GameFrameWork kGame;
    kGame.UpdateAutoLoot();
    const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
    const auto kStart = std::chrono::steady_clock::now();
    for (auto _ : kState) {
        kGame.UpdateAutoLoot();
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
    kPlayer.GetLootFilter().Clear();
    kPlayer.SetAutoLoot(false);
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
    // Every call refused the walk: one line each (the record keeps the newest), the
    // destination kept.
    const std::size_t uiLines = std::min(static_cast<std::size_t>(kState.iterations()) + 1,
                                         GameFrameWork::kChatLineRecordSize);
    if (kGame.GetSystemMessages().size() != uiLines || !(kWorld.Player().GetMoveGoal() == kKept)) {
        kState.SkipWithError("a call found a free cell or did not refuse the walk");
    }
    World::GetInstance().ClearBlockBitmap();
}
BENCHMARK(BM_ApproachCharWalledIn)->Unit(benchmark::kMicrosecond);

// The input scene: the camera's place and the pixel its ray leaves through.
const NiPoint3 kEye(0.0f, 100.0f, 20.0f);
const NiPoint3 kAlongX(1.0f, 0.0f, 0.0f);
constexpr std::int32_t kMiddleX = 512;
constexpr std::int32_t kMiddleY = 384;
constexpr std::uint32_t kRayMonsters = 10;
constexpr std::uint32_t kAsideMonsters = 10;

// A square of half-side 5 centred on kCentre, facing back along +x.
NiRefPtr<NiTriShape> FacingQuad(const NiPoint3& kCentre) {
    const NiPoint3 kU(0.0f, -5.0f, 0.0f);
    const NiPoint3 kV(0.0f, 0.0f, 5.0f);
    NiPoint3* pkVertex =
        new NiPoint3[4]{kCentre - kU - kV, kCentre + kU - kV, kCentre + kU + kV, kCentre - kU + kV};
    std::uint16_t* pusList = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new NiTriShape(
        new NiTriShapeData(4, pkVertex, nullptr, nullptr, nullptr, 0, 0, 2, pusList));
}

// A body at kAt: a collision sphere of radius 2 around a square.
NiRefPtr<NiNode> Body(const NiPoint3& kAt) {
    NiRefPtr<NiNode> spBody = new NiNode;
    spBody->SetName("Body");
    spBody->SetTranslate(kAt);
    NiCollisionData* pkData = new NiCollisionData(spBody);
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    pkData->SetModelVolume(new NiSphereBV(2.0f));
    spBody->AttachChild(FacingQuad(NiPoint3(0.0f, 0.0f, 0.0f)));
    return spBody;
}

// An entry of class 6 the character manager can make a preview of without tables.
CharListEntry Entry() {
    std::uint8_t aucBytes[CharListEntry::kSize] = {};
    aucBytes[40] = 6 << 2;
    aucBytes[41] = 3;
    return CharListEntry::FromBytes(aucBytes);
}

// The cursor shapes asked for, counted without a store.
std::uint64_t g_uiAttackShapes = 0;
std::uint64_t g_uiOtherShapes = 0;
bool CountShape(std::int32_t iShape) {
    if (iShape == GameFrameWork::kCursorAttack) {
        g_uiAttackShapes++;
    } else {
        g_uiOtherShapes++;
    }
    return true;
}

// A game framework on the benchmark's mouse and no keyboard.
class InputGame : public GameFrameWork {
public:
    NiInputKeyboard* GetKeyboard() const override { return nullptr; }
    NiInputMouse* GetMouse() const override { return m_pkMouse; }
    NiInputMouse* m_pkMouse = nullptr;
};

void BM_GameInputWithPick(benchmark::State& kState) {
    ActionsWorld& kActions = TheWorld();
    if (!kActions.IsReady()) {
        kState.SkipWithError("the world could not be set up");
        return;
    }
    NiRefPtr<QuietRenderer> spRenderer = new QuietRenderer;
    World& kWorld = World::GetInstance();
    kWorld.ClearLayers(true);
    if (kWorld.GetPicker() == nullptr) {
        kWorld.CreatePicker();
    }
    if (!kWorld.CreateCamera(1024.0f, 768.0f)) {
        kState.SkipWithError("the camera could not be made");
        return;
    }
    NiCamera* pkCamera = kWorld.GetMainCamera();
    pkCamera->SetTranslate(kEye);
    pkCamera->SetRotate(NiMatrix3::IDENTITY);
    pkCamera->GetParent()->Update(0.0f);

    std::vector<Char*> kMonsters;
    Char* pkNearest = nullptr;
    for (std::uint32_t i = 0; i < kRayMonsters + kAsideMonsters; i++) {
        PreviewChar* pkChar = CharManager::GetInstance().CreatePreviewCharFromEntry(
            Entry(), NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), true);
        if (pkChar == nullptr) {
            break;
        }
        kMonsters.push_back(pkChar);
        pkChar->m_ucPlayerKind = 5;
        pkChar->GetRootNode()->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
        pkChar->GetRootNode()->SetRotate(NiMatrix3::IDENTITY);
        const std::uint32_t uiStep = i % kRayMonsters;
        const float t = 60.0f + 10.0f * static_cast<float>(uiStep);
        NiPoint3 kAt = kEye + kAlongX * (t + 2.0f);
        if (i >= kRayMonsters) {
            // Beside the ray, alternately left and right of it.
            kAt.y += (uiStep % 2 == 0) ? 30.0f : -30.0f;
        } else if (uiStep == 0) {
            pkNearest = pkChar;
        }
        pkChar->GetRootNode()->AttachChild(Body(kAt));
        kWorld.GetCharLayer()->AttachChild(pkChar->GetRootNode());
    }
    kWorld.GetSceneRoot()->Update(0.0f);

    KtWindowManager& kManager = KtWindowManager::GetInstance();
    kManager.Init();
    NiRefPtr<NiInputMouse> spMouse = new NiInputMouse;
    NiRefPtr<KtCursor> spCursor = new KtCursor(nullptr);
    kManager.SetInputDevices(nullptr, spMouse);
    kManager.SetCursor(spCursor);
    spCursor->SetPosition(0.0f, kMiddleX, kMiddleY);
    kManager.ProcessInput(true);

    const GameCursorFn pfnPrevious = SetGameCursorHook(CountShape);
    GameFrameWork::ResetGameInputState();
    {
        InputGame kGame;
        kGame.m_pkMouse = spMouse;
        kGame.ProcessGameInput();
        g_uiAttackShapes = 0;
        g_uiOtherShapes = 0;
        const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
        const auto kStart = std::chrono::steady_clock::now();
        for (auto _ : kState) {
            kGame.ProcessGameInput();
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double, std::micro> kElapsed =
            std::chrono::steady_clock::now() - kStart;
        const std::uint64_t ullAllocations = AllocationCounter::GetAllocationCount() - ullBefore;
        const double dIterations = static_cast<double>(kState.iterations());
        kState.counters["us_per_frame"] = kElapsed.count() / dIterations;
        kState.counters["allocs_per_iter"] = static_cast<double>(ullAllocations) / dIterations;
        kState.counters["chars"] = static_cast<double>(kMonsters.size());
        if (kMonsters.size() != kRayMonsters + kAsideMonsters || pkNearest == nullptr) {
            kState.SkipWithError("a monster could not be made");
        } else if (GameFrameWork::GetHoverChar() != pkNearest ||
                   g_uiAttackShapes != static_cast<std::uint64_t>(kState.iterations()) ||
                   g_uiOtherShapes != 0) {
            kState.SkipWithError("a frame did not pick the nearest monster under the pointer");
        }
    }
    SetGameCursorHook(pfnPrevious);
    GameFrameWork::ResetGameInputState();
    kManager.Shutdown();
    kWorld.ClearLayers(true);
    for (Char* pkChar : kMonsters) {
        CharManager::GetInstance().Remove(pkChar);
    }
}
BENCHMARK(BM_GameInputWithPick)->Unit(benchmark::kMicrosecond);

} // namespace
