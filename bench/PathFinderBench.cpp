// The route search's worst case: a wall across the whole map between the start and a goal
// 200 cells away, so the search fills its open list without reaching the goal and walks back
// from the closest cell.
//   BM_PathFinderWall  one FindPath
// Goal: under 1 ms per search (`us_per_search` beside `goal_us`), no allocation per search
// (`allocs_per_iter`).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "client/world/PathFinder.h"
#include "testkit/AllocationCounter.h"

namespace {

constexpr std::uint32_t kSide = 512;
constexpr std::uint32_t kWallX = 200;

void BM_PathFinderWall(benchmark::State& kState) {
    std::vector<std::uint8_t> kRows(kSide / 8 * kSide, 0);
    for (std::uint32_t y = 0; y < kSide; ++y) {
        kRows[y * (kSide / 8) + kWallX / 8] |= static_cast<std::uint8_t>(1u << (kWallX % 8));
    }
    PathFinder kFinder;
    if (!kFinder.SetBlockBitmap(kSide / 8, kSide, kRows.data())) {
        kState.SkipWithError("no bitmap");
        return;
    }
    const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
    const auto kStart = std::chrono::steady_clock::now();
    for (auto _ : kState) {
        kFinder.m_kStart = PathCell{100, 256};
        kFinder.m_kGoal = PathCell{300, 256};
        kFinder.FindPath();
        benchmark::DoNotOptimize(kFinder.m_uiWaypointCount);
    }
    const std::chrono::duration<double, std::micro> kElapsed =
        std::chrono::steady_clock::now() - kStart;
    const std::uint64_t ullAllocations = AllocationCounter::GetAllocationCount() - ullBefore;
    const double dIterations = static_cast<double>(kState.iterations());
    kState.counters["us_per_search"] = kElapsed.count() / dIterations;
    kState.counters["goal_us"] = 1000;
    kState.counters["allocs_per_iter"] = static_cast<double>(ullAllocations) / dIterations;
    if (kFinder.m_uiFound != 0 || kFinder.m_kGoal.x != kWallX - 1) {
        kState.SkipWithError("the wall was not the end of the route");
    }
}
BENCHMARK(BM_PathFinderWall);

} // namespace
