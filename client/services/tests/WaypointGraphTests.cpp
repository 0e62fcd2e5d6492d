#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "client/services/WaypointGraph.h"
#include "client/services/tests/ReferenceRouteSearch.h"

namespace {

constexpr std::uint32_t kMapA = 1;
constexpr std::uint32_t kMapB = 2;

RouteMapName Name(const char* pcText) {
    return RouteMapName::FromText(pcText);
}

// A graph with room for 64 waypoints and 16 maps, and maps A and B (kind value 0).
WaypointGraph TwoMapGraph() {
    WaypointGraph kGraph;
    kGraph.Init(64, 16, WaypointGraph::kDefaultMapChangeLimit);
    kGraph.AddMap(kMapA, Name("Alpha"), 0);
    kGraph.AddMap(kMapB, Name("Beta"), 0);
    return kGraph;
}

} // namespace

TEST(WaypointGraphTest, InitNeedsRoomForWaypointsMapsAndMapChanges) {
    WaypointGraph kGraph;
    EXPECT_FALSE(kGraph.Init(0, 1, 4));
    EXPECT_FALSE(kGraph.Init(1, 0, 4));
    EXPECT_FALSE(kGraph.Init(1, 1, 0));
    EXPECT_EQ(kGraph.AddWaypoint(kMapA, 0, 0, 1), -1);
    ASSERT_TRUE(kGraph.Init(2, 1, 4));
    EXPECT_EQ(kGraph.GetWaypointCapacity(), 2);
    EXPECT_EQ(kGraph.GetMapCapacity(), 1);
    EXPECT_EQ(kGraph.GetMapChangeLimit(), 4);
    EXPECT_EQ(kGraph.GetWaypointCount(), 0);
    const RouteWaypoint* pkNone = nullptr;
    EXPECT_FALSE(kGraph.FindPath(0, 1)); // an empty graph
    EXPECT_FALSE(kGraph.FindNearest(kMapA, 0, 0, pkNone));
}

TEST(WaypointGraphTest, MapsAreAddedOnceByIdAndByNameUpToTheirRoom) {
    WaypointGraph kGraph;
    ASSERT_TRUE(kGraph.Init(4, 3, 4));
    EXPECT_TRUE(kGraph.AddMap(1, Name("Alpha"), 0));
    EXPECT_FALSE(kGraph.AddMap(1, Name("Other"), 0));
    EXPECT_FALSE(kGraph.AddMap(2, Name("Alpha"), 0));
    // Names are compared over all 12 bytes: a longer text is cut there.
    EXPECT_TRUE(kGraph.AddMap(2, Name("TwelveBytes!"), 1));
    EXPECT_FALSE(kGraph.AddMap(3, Name("TwelveBytes!andMore"), 0));
    EXPECT_TRUE(kGraph.AddMap(3, Name("Gamma"), 0));
    EXPECT_FALSE(kGraph.AddMap(4, Name("Delta"), 0));
    EXPECT_EQ(kGraph.GetMapCount(), 3);
    ASSERT_NE(kGraph.FindMapByName(Name("TwelveBytes!")), nullptr);
    EXPECT_EQ(kGraph.FindMapByName(Name("TwelveBytes!"))->m_uiMapKind, 1u);
    EXPECT_EQ(kGraph.GetMap(1)->m_uiMapId, 2u);
    EXPECT_EQ(kGraph.GetMap(3), nullptr);
}

TEST(WaypointGraphTest, RejectedWaypointsTakeNoNumber) {
    WaypointGraph kGraph;
    ASSERT_TRUE(kGraph.Init(4, 2, 4));
    kGraph.AddMap(kMapA, Name("Alpha"), 7);
    EXPECT_EQ(kGraph.AddWaypoint(kMapA, 10, 20, RouteWaypoint::ORDINARY), 0);
    EXPECT_EQ(kGraph.AddWaypoint(kMapA, 10, 20, 3), -1);
    EXPECT_EQ(kGraph.AddWaypoint(kMapA, 10, 20, 0), -1);
    EXPECT_EQ(kGraph.AddWaypoint(kMapA, -1, 20, 1), -1);
    EXPECT_EQ(kGraph.AddWaypoint(kMapA, 10, -1, 1), -1);
    EXPECT_EQ(kGraph.AddWaypoint(kMapB, 10, 20, 1), -1); // an unknown map
    EXPECT_EQ(kGraph.AddWaypoint(kMapA, 30, 40, RouteWaypoint::GATE), 1);
    const RouteWaypoint* pkGate = kGraph.GetWaypoint(1);
    ASSERT_NE(pkGate, nullptr);
    EXPECT_EQ(pkGate->m_iNumber, 1);
    EXPECT_EQ(pkGate->m_iX, 30);
    EXPECT_EQ(pkGate->m_uiKind, 2u);
    EXPECT_EQ(pkGate->m_uiMapKind, 7u);
    EXPECT_EQ(pkGate->m_iFirstEdge, -1);
    EXPECT_EQ(pkGate->m_uiGeneration, 0xFFFFFFFFu);
    EXPECT_EQ(kGraph.GetWaypoint(2), nullptr);
    kGraph.AddWaypoint(kMapA, 0, 0, 1);
    kGraph.AddWaypoint(kMapA, 0, 0, 1);
    EXPECT_EQ(kGraph.AddWaypoint(kMapA, 0, 0, 1), -1); // full
}

TEST(WaypointGraphTest, LinkCostsAndDirections) {
    WaypointGraph kGraph = TwoMapGraph();
    kGraph.AddWaypoint(kMapA, 0, 0, 1);                   // 0
    kGraph.AddWaypoint(kMapA, 3, 4, 1);                   // 1
    kGraph.AddWaypoint(kMapB, 3, 4, 2);                   // 2
    kGraph.AddWaypoint(kMapA, 2000000000, 2000000000, 1); // 3
    struct Case {
        std::uint32_t from, to;
        std::int32_t cost;
        std::uint16_t direction;
        bool added;
        std::size_t edges; // edges in the graph afterwards
        std::int64_t expectedCost;
    };
    const Case kCases[] = {
        {0, 1, -1, 0, true, 2, 5},          // the distance on one map, both ways
        {1, 2, -1, 1, true, 3, 0},          // across maps costs 0, one way
        {0, 3, -5, 1, true, 4, 2828427124}, // a distance past 32 bits
        {2, 0, 9, 1, true, 5, 9},           {0, 0, 1, 0, false, 5, 0}, // one waypoint with itself
        {0, 4, 1, 0, false, 5, 0},                                     // an unknown waypoint
        {0, 1, 1, 2, false, 5, 0},                                     // an unknown direction
        {0, 1, 0, 1, true, 6, 0},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.from << "->" << kCase.to);
        EXPECT_EQ(kGraph.AddLink(kCase.from, kCase.to, kCase.cost, kCase.direction), kCase.added);
        EXPECT_EQ(kGraph.GetEdgeCount(), kCase.edges);
        if (kCase.added) {
            // The newest edge leads the from-waypoint's list.
            const auto iFrom = static_cast<std::int32_t>(kCase.from);
            const RouteEdge* pkEdge = kGraph.GetEdge(kGraph.GetWaypoint(iFrom)->m_iFirstEdge);
            ASSERT_NE(pkEdge, nullptr);
            EXPECT_EQ(pkEdge->m_iTarget, static_cast<std::int32_t>(kCase.to));
            EXPECT_EQ(pkEdge->m_llCost, kCase.expectedCost);
        }
    }
    // 0 -> 1 both ways: 1 also leads back to 0 with the same cost.
    const RouteEdge* pkBack = kGraph.GetEdge(kGraph.GetWaypoint(1)->m_iFirstEdge);
    ASSERT_NE(pkBack, nullptr);
    EXPECT_EQ(pkBack->m_iTarget, 2); // newest first: 1 -> 2, then 1 -> 0
    const RouteEdge* pkOlder = kGraph.GetEdge(pkBack->m_iNext);
    ASSERT_NE(pkOlder, nullptr);
    EXPECT_EQ(pkOlder->m_iTarget, 0);
    EXPECT_EQ(pkOlder->m_llCost, 5);
    EXPECT_EQ(pkOlder->m_iNext, -1);
}

TEST(WaypointGraphTest, NearestWaypointIsFoundIn64BitDistances) {
    WaypointGraph kGraph = TwoMapGraph();
    kGraph.AddWaypoint(kMapB, 0, 0, 1);          // 0, on the other map
    kGraph.AddWaypoint(kMapA, 100000, 0, 1);     // 1: 32-bit squares wrap here
    kGraph.AddWaypoint(kMapA, 0, 60000, 1);      // 2
    kGraph.AddWaypoint(kMapA, 70000, 70000, 2);  // 3
    kGraph.AddWaypoint(kMapA, 70000, 70000, 1);  // 4: ties with 3
    kGraph.AddWaypoint(kMapA, 2147483647, 0, 1); // 5
    struct Case {
        std::uint32_t map;
        std::int32_t x, y;
        bool found;
        std::int32_t number;
    };
    const Case kCases[] = {
        {kMapA, 0, 0, true, 2},         {kMapA, 90000, 10000, true, 1},
        {kMapA, 70001, 69999, true, 3}, // the lower number of two at one place
        {kMapA, 80000, 80000, true, 3}, {kMapA, 2100000000, 0, true, 5},
        {kMapA, -1, 0, false, -1},      {kMapA, 0, -1, false, -1},
        {kMapB, 5, 5, false, -1}, // the nearest is waypoint 0
        {7, 0, 0, false, -1},     // an unknown map
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.map << " " << kCase.x << "," << kCase.y);
        const RouteWaypoint* pkFound = kGraph.GetWaypoint(0);
        EXPECT_EQ(kGraph.FindNearest(kCase.map, kCase.x, kCase.y, pkFound), kCase.found);
        EXPECT_EQ(pkFound != nullptr ? pkFound->m_iNumber : -1, kCase.number);
    }
    const RouteWaypoint* pkFound = nullptr;
    EXPECT_TRUE(kGraph.FindNearestByMapName("Alpha", 0, 0, pkFound));
    EXPECT_EQ(pkFound, kGraph.GetWaypoint(2));
    EXPECT_FALSE(kGraph.FindNearestByMapName("Gamma", 0, 0, pkFound));
    EXPECT_EQ(pkFound, nullptr);
    EXPECT_FALSE(kGraph.FindNearestByMapName(nullptr, 0, 0, pkFound));
}

TEST(WaypointGraphTest, MapWithoutWaypointsHasNoNearest) {
    WaypointGraph kGraph = TwoMapGraph();
    kGraph.AddWaypoint(kMapA, 0, 0, 1);
    kGraph.AddWaypoint(kMapA, 5, 0, 1);
    const RouteWaypoint* pkFound = nullptr;
    EXPECT_FALSE(kGraph.FindNearest(kMapB, 0, 0, pkFound));
    EXPECT_TRUE(kGraph.FindNearest(kMapA, 5, 0, pkFound));
}

TEST(WaypointGraphTest, EqualCostsLeaveTheOpenListFirstInFirstOut) {
    // s reaches a and b at cost 1 each, and both reach g at cost 2 in all. Edges are tried
    // newest first, so the link added last enters the open list first and carries the path.
    for (const bool bBFirst : {false, true}) {
        SCOPED_TRACE(bBFirst);
        WaypointGraph kGraph = TwoMapGraph();
        kGraph.AddWaypoint(kMapA, 0, 0, 1); // 0 (never a path's end here)
        kGraph.AddWaypoint(kMapA, 0, 0, 1); // 1 s
        kGraph.AddWaypoint(kMapA, 0, 0, 1); // 2 a
        kGraph.AddWaypoint(kMapA, 0, 0, 1); // 3 b
        kGraph.AddWaypoint(kMapA, 0, 0, 1); // 4 g
        kGraph.AddLink(2, 4, 1, 1);
        kGraph.AddLink(3, 4, 1, 1);
        if (bBFirst) {
            kGraph.AddLink(1, 2, 1, 1);
            kGraph.AddLink(1, 3, 1, 1);
        } else {
            kGraph.AddLink(1, 3, 1, 1);
            kGraph.AddLink(1, 2, 1, 1);
        }
        ASSERT_TRUE(kGraph.FindPath(1, 4));
        const std::int32_t iVia = bBFirst ? 3 : 2;
        EXPECT_EQ(kGraph.GetPath(), (std::vector<std::int32_t>{1, iVia, 4}));
    }
}

TEST(WaypointGraphTest, ReenteredWaypointGoesBehindItsNewEquals) {
    // a enters at cost 10 before c (cost 4); through c, a drops to cost 5 and is entered again,
    // now behind d (cost 5, entered before it): d is taken first and its edge to g wins the
    // tie against a's.
    WaypointGraph kGraph = TwoMapGraph();
    for (int i = 0; i < 6; i++) {
        kGraph.AddWaypoint(kMapA, 0, 0, 1);
    }
    // 0 s, 1 a, 2 c, 3 d, 4 g; 5 unused.
    kGraph.AddLink(2, 1, 1, 1);  // c -> a: 5
    kGraph.AddLink(1, 4, 3, 1);  // a -> g: 8
    kGraph.AddLink(3, 4, 3, 1);  // d -> g: 8
    kGraph.AddLink(0, 3, 5, 1);  // s -> d: 5, tried third
    kGraph.AddLink(0, 2, 4, 1);  // s -> c: 4, tried second
    kGraph.AddLink(0, 1, 10, 1); // s -> a: 10, tried first
    ASSERT_TRUE(kGraph.FindPath(0, 4));
    EXPECT_EQ(kGraph.GetPath(), (std::vector<std::int32_t>{0, 3, 4}));
    EXPECT_EQ(kGraph.GetPath(), ReferencePath(kGraph, 0, 4));
}

TEST(WaypointGraphTest, PathsMatchTheSortedListOnRandomGraphsWithManyTies) {
    std::mt19937 kRandom(2501);
    const auto Next = [&kRandom](std::uint32_t uiBound) {
        return static_cast<std::uint32_t>(kRandom() % uiBound);
    };
    for (int iRound = 0; iRound < 4; iRound++) {
        SCOPED_TRACE(iRound);
        WaypointGraph kGraph;
        ASSERT_TRUE(kGraph.Init(48, 4, 2));
        for (std::uint32_t uiMap = 1; uiMap <= 4; uiMap++) {
            kGraph.AddMap(uiMap, Name(("Map" + std::to_string(uiMap)).c_str()), uiMap == 2 ? 1 : 0);
        }
        for (int i = 0; i < 48; i++) {
            kGraph.AddWaypoint(1 + Next(4), static_cast<std::int32_t>(Next(50)),
                               static_cast<std::int32_t>(Next(50)), 1 + Next(2));
        }
        for (int i = 0; i < 120; i++) {
            kGraph.AddLink(Next(48), Next(48), static_cast<std::int32_t>(Next(5)) - 1,
                           static_cast<std::uint16_t>(Next(2)));
        }
        for (std::int32_t s = 0; s < 48; s++) {
            for (std::int32_t g = 0; g < 48; g++) {
                if (s == g) {
                    continue;
                }
                const std::vector<std::int32_t> kExpected = ReferencePath(kGraph, s, g);
                ASSERT_EQ(kGraph.FindPath(s, g), !kExpected.empty()) << s << "->" << g;
                if (!kExpected.empty()) {
                    ASSERT_EQ(kGraph.GetPath(), kExpected) << s << "->" << g;
                }
            }
        }
    }
}

TEST(WaypointGraphTest, PathCostsAdd64Bit) {
    // Through b the costs add past 2^31 (32-bit sums would wrap negative and look cheapest).
    WaypointGraph kGraph = TwoMapGraph();
    for (int i = 0; i < 5; i++) {
        kGraph.AddWaypoint(kMapA, 0, 0, 1);
    }
    kGraph.AddLink(1, 2, 2000000000, 1); // 1 -> b -> 4: 4,000,000,000
    kGraph.AddLink(2, 4, 2000000000, 1);
    kGraph.AddLink(1, 3, 2100000000, 1); // 1 -> c -> 4: 4,200,000,000
    kGraph.AddLink(3, 4, 2100000000, 1);
    ASSERT_TRUE(kGraph.FindPath(1, 4));
    EXPECT_EQ(kGraph.GetPath(), (std::vector<std::int32_t>{1, 2, 4}));
    EXPECT_EQ(kGraph.GetWaypoint(4)->m_llCost, 4000000000);
}

TEST(WaypointGraphTest, FiveGatesPassOnlyWithTheLimitOfFive) {
    // Six maps in a row, each joined to the next by a gate pair: five map changes.
    for (const std::uint32_t uiStartKind : {0u, 1u}) {
        for (const int iGates : {4, 5}) {
            SCOPED_TRACE(testing::Message() << "start kind " << uiStartKind << ", " << iGates);
            WaypointGraph kGraph;
            ASSERT_TRUE(kGraph.Init(64, 8, WaypointGraph::kDefaultMapChangeLimit));
            for (std::uint32_t uiMap = 0; uiMap <= static_cast<std::uint32_t>(iGates); uiMap++) {
                kGraph.AddMap(uiMap, Name(("Map" + std::to_string(uiMap)).c_str()),
                              uiMap == 0 ? uiStartKind : 0);
            }
            kGraph.AddWaypoint(0, 9, 9, 1); // 0, never returned
            const std::int32_t iStart = kGraph.AddWaypoint(0, 0, 0, 1);
            std::int32_t iLast = iStart;
            for (std::uint32_t uiMap = 0; uiMap < static_cast<std::uint32_t>(iGates); uiMap++) {
                const std::int32_t iOut = kGraph.AddWaypoint(uiMap, 100, 0, 2);
                const std::int32_t iIn = kGraph.AddWaypoint(uiMap + 1, 0, 0, 2);
                kGraph.AddLink(static_cast<std::uint32_t>(iLast), static_cast<std::uint32_t>(iOut),
                               -1, 0);
                kGraph.AddLink(static_cast<std::uint32_t>(iOut), static_cast<std::uint32_t>(iIn),
                               -1, 0);
                iLast = iIn;
            }
            const std::int32_t iGoal =
                kGraph.AddWaypoint(static_cast<std::uint32_t>(iGates), 50, 0, 1);
            kGraph.AddLink(static_cast<std::uint32_t>(iLast), static_cast<std::uint32_t>(iGoal), -1,
                           0);
            const bool bPasses = iGates <= 4 || uiStartKind == 1;
            EXPECT_EQ(kGraph.FindPath(iStart, iGoal), bPasses);
            EXPECT_EQ(kGraph.TakeStatus(), bPasses ? 0 : WaypointGraph::kStatusTooManyMapChanges);
            EXPECT_EQ(kGraph.TakeStatus(), 0);
            if (bPasses) {
                EXPECT_EQ(kGraph.GetPath().size(), static_cast<std::size_t>(2 * iGates + 2));
            }
            // The reverse way starts on a map of kind value 0: limit 4 always.
            EXPECT_EQ(kGraph.FindPath(iGoal, iStart), iGates <= 4);
        }
    }
}

TEST(WaypointGraphTest, GatesOnTheSameMapAndOrdinaryWaypointsAcrossMapsAreNoChanges) {
    WaypointGraph kGraph;
    ASSERT_TRUE(kGraph.Init(16, 8, 1));
    for (std::uint32_t uiMap = 0; uiMap < 4; uiMap++) {
        kGraph.AddMap(uiMap, Name(("Map" + std::to_string(uiMap)).c_str()), 0);
    }
    kGraph.AddWaypoint(0, 0, 0, 1); // 0
    kGraph.AddWaypoint(0, 0, 0, 2); // 1 start, a gate on map 0
    kGraph.AddWaypoint(0, 0, 0, 2); // 2 another gate on map 0
    kGraph.AddWaypoint(1, 0, 0, 1); // 3 an ordinary waypoint on map 1
    kGraph.AddWaypoint(2, 0, 0, 2); // 4 a gate on map 2
    kGraph.AddWaypoint(3, 0, 0, 1); // 5 goal on map 3
    for (std::uint32_t i = 1; i < 5; i++) {
        kGraph.AddLink(i, i + 1, 1, 1);
    }
    // Back from the goal: 4 (map 2, gate) counts, 3 is no gate, 2 (map 0, gate) counts, 1 is on
    // map 0 already: two changes against a limit of 1.
    EXPECT_FALSE(kGraph.FindPath(1, 5));
    EXPECT_EQ(kGraph.TakeStatus(), WaypointGraph::kStatusTooManyMapChanges);
    EXPECT_TRUE(kGraph.FindPath(3, 5)); // one change: 4
    EXPECT_TRUE(kGraph.FindPath(1, 3)); // one change: 2, a gate on map 0 behind 3
    EXPECT_TRUE(kGraph.FindPath(1, 2)); // none: both on map 0
}

TEST(WaypointGraphTest, QueryPathHandsOutThePathOneWaypointAtATime) {
    WaypointGraph kGraph = TwoMapGraph();
    for (int i = 0; i < 5; i++) {
        kGraph.AddWaypoint(kMapA, 10 * i, 0, 1);
    }
    kGraph.AddLink(1, 2, -1, 0);
    kGraph.AddLink(2, 3, -1, 0);
    const RouteWaypoint* pkOut = nullptr;
    struct Case {
        std::int32_t start, goal;
        bool result;
    };
    const Case kRefused[] = {
        {2, 2, false}, {5, 1, false}, {1, 5, false}, {-1, 2, false}, {2, -1, false}};
    for (const Case& kCase : kRefused) {
        SCOPED_TRACE(testing::Message() << kCase.start << "->" << kCase.goal);
        pkOut = kGraph.GetWaypoint(1);
        EXPECT_EQ(kGraph.QueryPath(kCase.start, kCase.goal, pkOut), kCase.result);
        EXPECT_EQ(pkOut, nullptr);
    }
    // 0 to 0 is no positive waypoint: it searches, finds nothing, and answers true.
    EXPECT_TRUE(kGraph.QueryPath(0, 0, pkOut));
    EXPECT_EQ(pkOut, nullptr);

    ASSERT_TRUE(kGraph.QueryPath(1, 3, pkOut));
    EXPECT_EQ(pkOut, kGraph.GetWaypoint(1));
    for (const std::int32_t iNext : {2, 3}) {
        ASSERT_TRUE(kGraph.QueryPath(-1, -2, pkOut));
        EXPECT_EQ(pkOut, kGraph.GetWaypoint(iNext));
    }
    EXPECT_TRUE(kGraph.QueryPath(-1, -1, pkOut));
    EXPECT_EQ(pkOut, nullptr);

    // A new query drops what is left of the old path; one without a path leaves none.
    ASSERT_TRUE(kGraph.QueryPath(3, 1, pkOut));
    EXPECT_EQ(kGraph.GetPath(), (std::vector<std::int32_t>{2, 1}));
    EXPECT_TRUE(kGraph.QueryPath(1, 4, pkOut));
    EXPECT_EQ(pkOut, nullptr);
    EXPECT_TRUE(kGraph.GetPath().empty());
}

TEST(WaypointGraphTest, EverySearchMovesTheGenerationOn) {
    WaypointGraph kGraph = TwoMapGraph();
    for (int i = 0; i < 3; i++) {
        kGraph.AddWaypoint(kMapA, 0, 0, 1);
    }
    kGraph.AddLink(1, 2, 1, 0);
    EXPECT_EQ(kGraph.GetGeneration(), 0u);
    EXPECT_TRUE(kGraph.FindPath(1, 2));
    EXPECT_EQ(kGraph.GetWaypoint(2)->m_uiGeneration, 0u);
    EXPECT_EQ(kGraph.GetWaypoint(2)->m_uiState, RouteWaypoint::CLOSED);
    EXPECT_EQ(kGraph.GetWaypoint(2)->m_iParent, 1);
    EXPECT_FALSE(kGraph.FindPath(1, 1));
    EXPECT_FALSE(kGraph.FindPath(-1, 2));
    EXPECT_FALSE(kGraph.FindPath(1, 0)); // no path
    EXPECT_EQ(kGraph.GetGeneration(), 4u);
    // Waypoints of an earlier search count as unreached in the next.
    EXPECT_TRUE(kGraph.FindPath(2, 1));
    EXPECT_EQ(kGraph.GetPath(), (std::vector<std::int32_t>{2, 1}));
}
