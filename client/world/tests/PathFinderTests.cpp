// The route search over the block bitmap: the line test, the nearest free cell, the window,
// the open list, the walk back and the smoothing.

#include "client/world/PathFinder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

std::ostream& operator<<(std::ostream& kOut, const PathCell& kCell) {
    return kOut << "(" << static_cast<std::int32_t>(kCell.x) << ", "
                << static_cast<std::int32_t>(kCell.y) << ")";
}

namespace {

using Cells = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// A square map of uiSide cells (a multiple of 8) with the given cells blocked.
class Map {
public:
    explicit Map(std::uint32_t uiSide) : m_uiSide(uiSide), m_kRows(uiSide / 8 * uiSide, 0) {}

    Map& Block(std::uint32_t uiX, std::uint32_t uiY) {
        m_kRows[uiY * (m_uiSide / 8) + uiX / 8] |= static_cast<std::uint8_t>(1u << (uiX % 8));
        return *this;
    }

    // BlockRect
    //   Blocks every cell of [x0, x1] x [y0, y1].
    Map& BlockRect(std::uint32_t uiX0, std::uint32_t uiY0, std::uint32_t uiX1, std::uint32_t uiY1) {
        for (std::uint32_t y = uiY0; y <= uiY1; ++y) {
            for (std::uint32_t x = uiX0; x <= uiX1; ++x) {
                Block(x, y);
            }
        }
        return *this;
    }

    // Into
    //   Hands the bitmap to kFinder.
    void Into(PathFinder& kFinder) const {
        ASSERT_TRUE(kFinder.SetBlockBitmap(m_uiSide / 8, m_uiSide, m_kRows.data()));
    }

    std::uint32_t m_uiSide;
    std::vector<std::uint8_t> m_kRows;
};

std::vector<PathCell> Waypoints(const PathFinder& kFinder) {
    return std::vector<PathCell>(kFinder.m_akWaypoints,
                                 kFinder.m_akWaypoints + kFinder.m_uiWaypointCount);
}

void Search(PathFinder& kFinder, PathCell kStart, PathCell kGoal) {
    kFinder.m_kStart = kStart;
    kFinder.m_kGoal = kGoal;
    kFinder.FindPath();
}

// Serpentine
//   Corridors of uiWidth cells at the odd rows, joined through gaps that alternate between the
//   right and the left end; everything right of the corridors is blocked.
Map Serpentine(std::uint32_t uiSide, std::uint32_t uiCorridors, std::uint32_t uiWidth = 8) {
    Map kMap(uiSide);
    kMap.BlockRect(uiWidth, 0, uiSide - 1, uiSide - 1).BlockRect(0, 0, uiWidth - 1, 0);
    for (std::uint32_t k = 1; k <= uiCorridors && 2 * k < uiSide; ++k) {
        if (k % 2 == 1) {
            kMap.BlockRect(0, 2 * k, uiWidth - 2, 2 * k);
        } else {
            kMap.BlockRect(1, 2 * k, uiWidth - 1, 2 * k);
        }
    }
    return kMap;
}

TEST(PathFinderTest, TheLineTestWalksFromTheStartExcludedToTheEndIncluded) {
    const struct {
        const char* pcWhat;
        PathCell kA, kB;
        Cells kBlocked;
        bool bBlocked;
    } akCases[] = {
        {"free line", {0, 0}, {5, 2}, {}, false},
        {"a cell on the line", {0, 0}, {5, 2}, {{3, 1}}, true},
        {"a cell beside the line", {0, 0}, {5, 2}, {{3, 0}}, false},
        {"the start is not tested", {0, 0}, {5, 2}, {{0, 0}}, false},
        {"the end is tested", {0, 0}, {5, 2}, {{5, 2}}, true},
        {"leftward", {5, 5}, {2, 5}, {{3, 5}}, true},
        {"leftward, the cell behind the start", {5, 5}, {2, 5}, {{6, 5}}, false},
        {"steep, upward", {4, 9}, {5, 1}, {{4, 5}}, true},
        {"steep, the other column", {4, 9}, {5, 1}, {{5, 5}}, false},
        {"diagonal steps y then x", {1, 1}, {3, 3}, {{2, 2}}, true},
        {"the same cell", {2, 2}, {2, 2}, {{2, 2}}, false},
        {"leaving the bitmap", {0, 0}, {0xFFFFFFFFu, 0}, {}, true},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        Map kMap(16);
        for (const auto& [x, y] : kCase.kBlocked) {
            kMap.Block(x, y);
        }
        PathFinder kFinder;
        kMap.Into(kFinder);
        kFinder.m_kLineStart = kCase.kA;
        kFinder.m_kCurrent = kCase.kB;
        EXPECT_EQ(kFinder.IsLineBlocked(), kCase.bBlocked);
    }
}

TEST(PathFinderTest, AFreeStraightLineGivesTheGoalAlone) {
    PathFinder kFinder;
    Map(64).Block(4, 4).Into(kFinder);
    Search(kFinder, {5, 5}, {40, 12});
    EXPECT_EQ(kFinder.m_uiFound, 1u);
    EXPECT_EQ(kFinder.m_uiGoalReplaced, 0u);
    EXPECT_EQ(Waypoints(kFinder), (std::vector<PathCell>{{40, 12}}));
}

TEST(PathFinderTest, ABlockedGoalMovesToTheNearestFreeCellOfItsBox) {
    const struct {
        const char* pcWhat;
        Cells kBlocked;
        PathCell kStart;
        PathCell kGoal;
        std::uint32_t uiFound;
    } akCases[] = {
        // First pass: (9, 9), (10, 9), (9, 11), (10, 11); (10, 9) is nearest to the start.
        {"upper neighbour", {{10, 10}}, {10, 2}, {10, 9}, 1},
        {"first of equal distances", {{10, 10}}, {20, 10}, {10, 9}, 1},
        // The row ends (11, 9), (11, 11) and the sides (9, 10), (11, 10) are not tested in
        // the first pass; the second reaches the start itself.
        {"sides skipped", {{10, 10}, {9, 9}, {10, 9}, {9, 11}, {10, 11}}, {12, 10}, {12, 10}, 0},
        {"second ring", {{10, 10}, {9, 9}, {10, 9}, {9, 11}, {10, 11}}, {10, 30}, {10, 12}, 1},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        Map kMap(32);
        for (const auto& [x, y] : kCase.kBlocked) {
            kMap.Block(x, y);
        }
        PathFinder kFinder;
        kMap.Into(kFinder);
        Search(kFinder, kCase.kStart, {10, 10});
        EXPECT_EQ(kFinder.m_uiGoalReplaced, 1u);
        EXPECT_EQ(kFinder.m_kGoal, kCase.kGoal);
        EXPECT_EQ(kFinder.m_uiFound, kCase.uiFound);
        ASSERT_EQ(kFinder.m_uiWaypointCount, 1u);
        EXPECT_EQ(kFinder.m_akWaypoints[0], kCase.kGoal);
    }
}

TEST(PathFinderTest, AGoalWithoutFreeCellsFallsBackToTheStart) {
    for (std::uint32_t uiSide : {0u, 16u}) {
        SCOPED_TRACE(uiSide);
        PathFinder kFinder;
        if (uiSide > 0) {
            Map(uiSide).BlockRect(0, 0, uiSide - 1, uiSide - 1).Into(kFinder);
        }
        // Column 0: the box's left edge wraps around below 0.
        Search(kFinder, {0, 3}, {0, 9});
        EXPECT_EQ(kFinder.m_uiFound, 0u);
        EXPECT_EQ(kFinder.m_uiGoalReplaced, 1u);
        EXPECT_EQ(kFinder.m_kGoal, (PathCell{0, 3}));
        EXPECT_EQ(Waypoints(kFinder), (std::vector<PathCell>{{0, 3}}));
    }
}

TEST(PathFinderTest, TheWindowIsCentredBetweenStartAndGoalWhenBothFit) {
    const struct {
        PathCell kStart, kGoal;
        std::int32_t iX, iY;
        std::uint32_t uiBoth;
    } akCases[] = {
        {{10, 10}, {200, 10}, -23, -118, 1},  {{300, 300}, {100, 300}, 72, 172, 1},
        {{10, 0}, {5, 0}, -120, -128, 1}, // -5 / 2 truncates to -2
        {{10, 10}, {400, 10}, -118, -118, 0}, {{10, 10}, {10, 266}, -118, -118, 0},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.kGoal);
        PathFinder kFinder;
        kFinder.m_kStart = kCase.kStart;
        kFinder.m_kGoal = kCase.kGoal;
        kFinder.PlaceWindow();
        EXPECT_EQ(kFinder.m_iWindowX, kCase.iX);
        EXPECT_EQ(kFinder.m_iWindowY, kCase.iY);
        EXPECT_EQ(kFinder.m_uiBothInWindow, kCase.uiBoth);
        EXPECT_EQ(kFinder.GetWindowCell(kCase.kStart.x, kCase.kStart.y), 0xFFFF);
        EXPECT_TRUE(kFinder.SetWindowCell(kCase.kStart.x, kCase.kStart.y, 7));
        EXPECT_EQ(kFinder.GetWindowCell(kCase.kStart.x, kCase.kStart.y), 7);
        const std::uint32_t uiRight = static_cast<std::uint32_t>(kCase.iX + 256);
        EXPECT_FALSE(kFinder.SetWindowCell(uiRight, kCase.kStart.y, 7));
        EXPECT_TRUE(kFinder.SetWindowCell(uiRight - 1, kCase.kStart.y, 7));
    }
}

TEST(PathFinderTest, AWallEndsTheRouteAtTheClosestCellReached) {
    PathFinder kFinder;
    Map(64).BlockRect(20, 0, 20, 63).Into(kFinder);
    Search(kFinder, {10, 30}, {30, 30});
    EXPECT_EQ(kFinder.m_uiFound, 0u);
    EXPECT_EQ(kFinder.m_uiGoalReplaced, 1u);
    EXPECT_EQ(kFinder.m_kGoal, (PathCell{19, 30}));
    EXPECT_EQ(Waypoints(kFinder), (std::vector<PathCell>{{19, 30}}));
}

TEST(PathFinderTest, EqualPrioritiesAreTakenInListOrder) {
    // Above a wall at row 8 with a notch at (5, 6) and (5, 7): (6, 7) and (4, 7) are the
    // closest cells; (6, 6) comes before (4, 6) in the list (down-right before down-left),
    // so the right side is reached first.
    PathFinder kFinder;
    Map(16).BlockRect(0, 8, 15, 8).Block(5, 6).Block(5, 7).Into(kFinder);
    Search(kFinder, {5, 4}, {5, 15});
    EXPECT_EQ(kFinder.m_uiFound, 0u);
    EXPECT_EQ(kFinder.m_uiGoalReplaced, 1u);
    EXPECT_EQ(kFinder.m_kGoal, (PathCell{6, 7}));
    EXPECT_EQ(kFinder.GetWindowCell(5, 4), 1);
    EXPECT_EQ(kFinder.GetWindowCell(6, 6), 3);
    EXPECT_EQ(kFinder.GetWindowCell(6, 7), 4);
    // Walked back (6, 7), (6, 6), (6, 5), (5, 4); the line to (6, 6) steps down to (5, 5)
    // and then down and right, past the notch.
    ASSERT_EQ(kFinder.m_uiPathCount, 4u);
    EXPECT_EQ(kFinder.m_akPath[2], (PathCell{6, 5}));
    EXPECT_EQ(Waypoints(kFinder), (std::vector<PathCell>{{6, 6}, {6, 7}}));
}

TEST(PathFinderTest, AFarGoalIsSearchedInAWindowCentredOnTheStart) {
    PathFinder kFinder;
    Map(512).Block(11, 10).Into(kFinder);
    Search(kFinder, {10, 10}, {400, 10});
    EXPECT_EQ(kFinder.m_uiBothInWindow, 0u);
    EXPECT_EQ(kFinder.m_iWindowX, -118);
    EXPECT_EQ(kFinder.m_uiFound, 0u);
    EXPECT_EQ(kFinder.m_uiGoalReplaced, 1u);
    // The window's last column is 137: nothing beyond it was expanded.
    EXPECT_EQ(kFinder.m_kGoal.x, 137u);
    EXPECT_EQ(kFinder.GetWindowCell(138, kFinder.m_kGoal.y), 0xFFFF);
    ASSERT_GE(kFinder.m_uiWaypointCount, 1u);
    EXPECT_EQ(kFinder.m_akWaypoints[kFinder.m_uiWaypointCount - 1], kFinder.m_kGoal);
}

TEST(PathFinderTest, AWindingRouteSmoothsIntoAtMost32Waypoints) {
    PathFinder kFinder;
    Serpentine(128, 30).Into(kFinder);
    Search(kFinder, {0, 1}, {7, 61});
    EXPECT_EQ(kFinder.m_uiFound, 1u);
    EXPECT_EQ(kFinder.m_uiGoalReplaced, 0u);
    EXPECT_LT(kFinder.m_uiPathCount, PathFinder::kMaxPath);
    // The route needs more than 32 waypoints: the list stops at 32, short of the goal, and
    // each one is in sight of the one before.
    ASSERT_EQ(kFinder.m_uiWaypointCount, 32u);
    EXPECT_NE(kFinder.m_akWaypoints[31], (PathCell{7, 61}));
    kFinder.m_kLineStart = {0, 1};
    for (const PathCell& kWaypoint : Waypoints(kFinder)) {
        kFinder.m_kCurrent = kWaypoint;
        EXPECT_FALSE(kFinder.IsLineBlocked()) << kWaypoint;
        kFinder.m_kLineStart = kWaypoint;
    }
}

TEST(PathFinderTest, AShortRouteEndsAtTheGoal) {
    PathFinder kFinder;
    Serpentine(64, 3).Into(kFinder);
    Search(kFinder, {0, 1}, {0, 7});
    EXPECT_EQ(kFinder.m_uiFound, 1u);
    const std::vector<PathCell> kWaypoints = Waypoints(kFinder);
    ASSERT_FALSE(kWaypoints.empty());
    EXPECT_LT(kWaypoints.size(), 32u);
    EXPECT_EQ(kWaypoints.back(), (PathCell{0, 7}));
}

TEST(PathFinderTest, TheWalkBackStopsAt512Cells) {
    PathFinder kFinder;
    // 40 corridors of 16 cells: some 600 cells from the goal back to the start.
    Serpentine(128, 40, 16).Into(kFinder);
    Search(kFinder, {0, 1}, {15, 81});
    EXPECT_EQ(kFinder.m_uiBothInWindow, 1u);
    EXPECT_EQ(kFinder.m_uiPathCount, PathFinder::kMaxPath);
    EXPECT_EQ(kFinder.m_uiFound, 0u);
    EXPECT_LE(kFinder.m_uiWaypointCount, 32u);
}

TEST(PathFinderTest, TheWindowIsAllocatedOnceAndKeptByReset) {
    PathFinder kFinder;
    const std::uint16_t* pusWindow = kFinder.m_pusWindow;
    ASSERT_NE(pusWindow, nullptr);
    EXPECT_EQ(kFinder.m_uiWindowWidth, 256u);
    EXPECT_EQ(kFinder.m_uiWindowHeight, 256u);
    kFinder.Reset();
    EXPECT_EQ(kFinder.m_pusWindow, pusWindow);
    kFinder.Release();
    EXPECT_EQ(kFinder.m_pusWindow, nullptr);
    // Without a window nothing is expanded, but the search still ends.
    Map(16).BlockRect(3, 0, 3, 15).Into(kFinder);
    Search(kFinder, {1, 1}, {6, 1});
    EXPECT_EQ(kFinder.m_uiFound, 0u);
}

} // namespace
