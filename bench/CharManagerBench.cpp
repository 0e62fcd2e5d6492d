// The character manager on the paths of almost every network handler and of a crowded map:
//   BM_FindByHandle        one FindByHandle among 300 listed players (and the player's own
//                          character), always a hit in the handle map, the handles visited in
//                          a scattered order
//   BM_AddPlayerBriefList  a 50-player list message through AddPlayersFromBriefList, the
//                          characters created at once without models (their builds wait in the
//                          queue); the list is removed outside the measured time
// Goals: FindByHandle under 50 ns (`goal_ns`); the list under 20 us per player (`us_per_player`
// beside `goal_us`). Counters: `allocs_per_iter`.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "testkit/AllocationCounter.h"
#include "testkit/BriefRecordBuilders.h"

namespace {

constexpr std::uint32_t kListedPlayers = 300;
constexpr std::uint32_t kListPlayers = 50;

// The handles the server gives, spread over the range as a busy zone's are.
std::uint16_t HandleOf(std::uint32_t i) {
    return static_cast<std::uint16_t>(1 + (i * 211u) % 60000u);
}

BriefBytes PlayerRecord(std::uint32_t i) {
    PlayerBriefBuilder kPlayer;
    kPlayer.Handle(HandleOf(i))
        .Name("Player" + std::to_string(i))
        .Position(1000 + 10 * i, 2000 + 7 * i)
        .Direction(static_cast<std::uint8_t>(i % 180))
        .State(1)
        .Class(static_cast<std::uint8_t>(1 + i % 3))
        .AbState(i % 493)
        .Title(static_cast<std::uint8_t>(i % 4), 1)
        .GuildId(i);
    return kPlayer.Bytes();
}

BriefBytes PlayerList(std::uint32_t uiFirst, std::uint32_t uiCount) {
    std::vector<BriefBytes> kRecords;
    for (std::uint32_t i = 0; i < uiCount; i++) {
        kRecords.push_back(PlayerRecord(uiFirst + i));
    }
    return BriefList(kRecords);
}

// The manager with the player's own character only.
void ResetManager() {
    CharManager& kManager = CharManager::GetInstance();
    kManager.RemoveEverything();
    kManager.CreateMainChar();
    g_PKMAINCHAR->SetHandle(HandleOf(kListedPlayers + 1000));
}

void BM_FindByHandle(benchmark::State& kState) {
    ResetManager();
    CharManager& kManager = CharManager::GetInstance();
    // Six lists of 50: the largest a message carries.
    for (std::uint32_t uiFirst = 0; uiFirst < kListedPlayers; uiFirst += kListPlayers) {
        const BriefBytes kList = PlayerList(uiFirst, kListPlayers);
        if (!kManager.AddPlayersFromBriefList(kList.data(), kList.size())) {
            kState.SkipWithError("a player list was refused");
            return;
        }
    }
    if (kManager.GetCharCount() != kListedPlayers + 1) {
        kState.SkipWithError("not every player was listed");
        return;
    }
    // A scattered visiting order, so that no lookup follows the one before in the map.
    std::vector<std::uint16_t> kOrder;
    for (std::uint32_t i = 0; i < kListedPlayers; i++) {
        kOrder.push_back(HandleOf((i * 97u) % kListedPlayers));
    }
    std::size_t uiNext = 0;
    std::uint32_t uiMisses = 0;
    const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        Char* pkChar = kManager.FindByHandle(kOrder[uiNext]);
        benchmark::DoNotOptimize(pkChar);
        uiMisses += pkChar == nullptr ? 1u : 0u;
        uiNext = uiNext + 1 == kOrder.size() ? 0 : uiNext + 1;
    }
    const std::uint64_t ullAllocations = AllocationCounter::GetAllocationCount() - ullBefore;
    kState.counters["goal_ns"] = 50;
    kState.counters["allocs_per_iter"] =
        static_cast<double>(ullAllocations) / static_cast<double>(kState.iterations());
    if (uiMisses != 0) {
        kState.SkipWithError("a listed handle was not found");
    }
    kManager.RemoveEverything();
}
BENCHMARK(BM_FindByHandle);

void BM_AddPlayerBriefList(benchmark::State& kState) {
    ResetManager();
    CharManager& kManager = CharManager::GetInstance();
    const BriefBytes kList = PlayerList(0, kListPlayers);
    std::uint64_t ullAllocations = 0;
    double dSeconds = 0.0;
    for (auto _ : kState) {
        const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
        const auto kStart = std::chrono::steady_clock::now();
        const bool bTaken = kManager.AddPlayersFromBriefList(kList.data(), kList.size());
        const auto kEnd = std::chrono::steady_clock::now();
        ullAllocations += AllocationCounter::GetAllocationCount() - ullBefore;
        const double dRound = std::chrono::duration<double>(kEnd - kStart).count();
        kState.SetIterationTime(dRound);
        dSeconds += dRound;
        if (!bTaken || kManager.GetCharCount() != kListPlayers + 1 ||
            kManager.GetPendingBuildCount() != kListPlayers) {
            kState.SkipWithError("the list was not taken whole");
            return;
        }
        kManager.RemoveAll();
    }
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * kListPlayers);
    kState.counters["us_per_player"] =
        dSeconds * 1e6 /
        (static_cast<double>(kState.iterations()) * static_cast<double>(kListPlayers));
    kState.counters["goal_us"] = 20;
    kState.counters["allocs_per_iter"] =
        static_cast<double>(ullAllocations) / static_cast<double>(kState.iterations());
    kManager.RemoveEverything();
}
BENCHMARK(BM_AddPlayerBriefList)->UseManualTime();

} // namespace
