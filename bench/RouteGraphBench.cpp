// Route finding over a graph of the size of a large world: 2,000 waypoints on 20 maps and 6,000
// links, half of them with small whole costs so that many paths tie. Each query searches the
// path between two random waypoints and hands it out waypoint by waypoint, as the auto-run
// does. The paths are checked against the search as a plain sorted list (equal costs first in,
// first out) before anything is timed; that list is timed too, for comparison.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "client/services/WaypointGraph.h"
#include "client/services/tests/ReferenceRouteSearch.h"

namespace {

constexpr std::int32_t kWaypoints = 2000;
constexpr std::int32_t kMaps = 20;
constexpr std::int32_t kLinks = 6000;
constexpr std::size_t kQueryCount = 2000;
constexpr std::size_t kCheckedQueries = 400;

class BenchGraph {
public:
    BenchGraph() {
        std::mt19937 kRandom(4146);
        const auto Next = [&kRandom](std::uint32_t uiBound) {
            return static_cast<std::uint32_t>(kRandom() % uiBound);
        };
        m_kGraph.Init(kWaypoints, kMaps, WaypointGraph::kDefaultMapChangeLimit);
        for (std::int32_t i = 0; i < kMaps; i++) {
            m_kGraph.AddMap(static_cast<std::uint32_t>(i),
                            RouteMapName::FromText(("Map" + std::to_string(i)).c_str()), 0);
        }
        // 100 waypoints a map; the first four of each are gates.
        constexpr std::int32_t kPerMap = kWaypoints / kMaps;
        for (std::int32_t i = 0; i < kWaypoints; i++) {
            const std::uint32_t uiKind = i % kPerMap < 4 ? 2 : 1;
            m_kGraph.AddWaypoint(static_cast<std::uint32_t>(i / kPerMap),
                                 static_cast<std::int32_t>(Next(20000)),
                                 static_cast<std::int32_t>(Next(20000)), uiKind);
        }
        std::int32_t iLinks = 0;
        const auto Link = [&](std::int32_t iFrom, std::int32_t iTo) {
            // Half at the distance, half at a small whole cost; one in ten one way.
            const std::int32_t iCost = Next(2) == 0 ? -1 : static_cast<std::int32_t>(1 + Next(8));
            const auto usDirection = static_cast<std::uint16_t>(Next(10) == 0 ? 1 : 0);
            if (m_kGraph.AddLink(static_cast<std::uint32_t>(iFrom), static_cast<std::uint32_t>(iTo),
                                 iCost, usDirection)) {
                iLinks++;
            }
        };
        // A chain through every map, the gates of neighbouring maps joined in a ring and across.
        for (std::int32_t iMap = 0; iMap < kMaps; iMap++) {
            const std::int32_t iFirst = iMap * kPerMap;
            for (std::int32_t i = 1; i < kPerMap; i++) {
                Link(iFirst + i - 1, iFirst + i);
            }
            const std::int32_t iNext = ((iMap + 1) % kMaps) * kPerMap;
            const std::int32_t iAcross = ((iMap + 7) % kMaps) * kPerMap;
            Link(iFirst, iNext + 1);
            Link(iFirst + 2, iAcross + 3);
        }
        while (iLinks < kLinks) {
            const std::int32_t iMap = static_cast<std::int32_t>(Next(kMaps));
            Link(iMap * kPerMap + static_cast<std::int32_t>(Next(kPerMap)),
                 iMap * kPerMap + static_cast<std::int32_t>(Next(kPerMap)));
        }
        while (m_kQueries.size() < kQueryCount) {
            const auto iStart = static_cast<std::int32_t>(Next(kWaypoints));
            const auto iGoal = static_cast<std::int32_t>(Next(kWaypoints));
            if (iStart != iGoal) {
                m_kQueries.emplace_back(iStart, iGoal);
            }
        }
        m_iLinks = iLinks;
    }

    WaypointGraph& Graph() { return m_kGraph; }
    const std::vector<std::pair<std::int32_t, std::int32_t>>& Queries() const { return m_kQueries; }
    std::int32_t Links() const { return m_iLinks; }

private:
    WaypointGraph m_kGraph;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_kQueries;
    std::int32_t m_iLinks = 0;
};

BenchGraph& TheGraph() {
    static BenchGraph s_kGraph;
    return s_kGraph;
}

// RunQuery
//   One query as the auto-run makes it: the search, then every waypoint handed out.
std::size_t RunQuery(WaypointGraph& kGraph, std::int32_t iStart, std::int32_t iGoal) {
    const RouteWaypoint* pkWaypoint = nullptr;
    std::size_t uiLength = 0;
    kGraph.QueryPath(iStart, iGoal, pkWaypoint);
    while (pkWaypoint != nullptr) {
        uiLength++;
        kGraph.QueryPath(-1, -1, pkWaypoint);
    }
    return uiLength;
}

void SetMedian(benchmark::State& kState, std::vector<double>& kMicros) {
    std::sort(kMicros.begin(), kMicros.end());
    if (!kMicros.empty()) {
        kState.counters["median_us"] = kMicros[kMicros.size() / 2];
        kState.counters["p90_us"] = kMicros[kMicros.size() * 9 / 10];
        kState.counters["max_us"] = kMicros.back();
    }
}

void BM_RouteQuery(benchmark::State& kState) {
    BenchGraph& kBench = TheGraph();
    WaypointGraph& kGraph = kBench.Graph();
    const auto& kQueries = kBench.Queries();
    // The order among equal costs: the same paths as the sorted list.
    std::size_t uiFound = 0;
    for (std::size_t i = 0; i < kCheckedQueries; i++) {
        const auto [iStart, iGoal] = kQueries[i];
        const std::vector<std::int32_t> kExpected = ReferencePath(kGraph, iStart, iGoal);
        const bool bFound = kGraph.FindPath(iStart, iGoal);
        if (bFound != !kExpected.empty() || (bFound && kGraph.GetPath() != kExpected)) {
            kState.SkipWithError("a path differs from the sorted list's");
            return;
        }
        uiFound += bFound ? 1 : 0;
    }
    std::vector<double> kMicros;
    kMicros.reserve(kQueries.size());
    std::size_t uiNext = 0;
    std::size_t uiWaypoints = 0;
    for (auto _ : kState) {
        const auto [iStart, iGoal] = kQueries[uiNext];
        uiNext = (uiNext + 1) % kQueries.size();
        const auto kBegin = std::chrono::steady_clock::now();
        uiWaypoints += RunQuery(kGraph, iStart, iGoal);
        const auto kEnd = std::chrono::steady_clock::now();
        if (kMicros.size() < kQueries.size()) {
            kMicros.push_back(std::chrono::duration<double, std::micro>(kEnd - kBegin).count());
        }
    }
    benchmark::DoNotOptimize(uiWaypoints);
    SetMedian(kState, kMicros);
    kState.counters["waypoints"] = static_cast<double>(kGraph.GetWaypointCount());
    kState.counters["links"] = static_cast<double>(kBench.Links());
    kState.counters["checked"] = static_cast<double>(kCheckedQueries);
    kState.counters["checked_found"] = static_cast<double>(uiFound);
}
BENCHMARK(BM_RouteQuery)->Unit(benchmark::kMicrosecond)->Iterations(static_cast<int>(kQueryCount));

void BM_RouteQuerySortedList(benchmark::State& kState) {
    BenchGraph& kBench = TheGraph();
    const auto& kQueries = kBench.Queries();
    std::vector<double> kMicros;
    std::size_t uiNext = 0;
    std::size_t uiWaypoints = 0;
    for (auto _ : kState) {
        const auto [iStart, iGoal] = kQueries[uiNext];
        uiNext = (uiNext + 1) % kQueries.size();
        const auto kBegin = std::chrono::steady_clock::now();
        uiWaypoints += ReferencePath(kBench.Graph(), iStart, iGoal).size();
        const auto kEnd = std::chrono::steady_clock::now();
        kMicros.push_back(std::chrono::duration<double, std::micro>(kEnd - kBegin).count());
    }
    benchmark::DoNotOptimize(uiWaypoints);
    SetMedian(kState, kMicros);
}
BENCHMARK(BM_RouteQuerySortedList)->Unit(benchmark::kMicrosecond)->Iterations(400);

} // namespace
