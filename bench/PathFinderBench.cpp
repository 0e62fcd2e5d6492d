// The route search with the goal unreachable: a wall across the whole map between the start
// (column 100) and a goal 200 cells away (column 300), so the search floods every cell it can
// reach in its 256 x 256 window until its open list runs empty, and walks back from the closest
// cell. The wall stands at column 200 (half the window reachable), 250, or 299 right before the
// goal: the worst case, with nearly the whole window (58,112 cells) taken from the open list.
//   BM_PathFinderWall/<wall column>  one FindPath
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

void BM_PathFinderWall(benchmark::State& kState) {
    const std::uint32_t kWallX = static_cast<std::uint32_t>(kState.range(0));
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
BENCHMARK(BM_PathFinderWall)->Arg(200)->Arg(250)->Arg(299);

} // namespace
