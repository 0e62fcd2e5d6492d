// The route search over the block bitmap: the line test, the nearest free cell, the window,
// the open list, the walk back and the smoothing.

#include "client/world/PathFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Stands outside the unnamed namespace so that GoogleTest can find it by argument-dependent lookup
// and print a PathCell in a failed check or a SCOPED_TRACE.
std::ostream& operator<<(std::ostream& kOut, const PathCell& kCell) {
    // The signed cast shows a coordinate that wrapped below 0 as a small negative number:
    // 0xFFFFFFFF prints as -1.
    return kOut << "(" << static_cast<std::int32_t>(kCell.x) << ", "
                << static_cast<std::int32_t>(kCell.y) << ")";
}

namespace {

using Cells = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// A square map of uiSide cells (a multiple of 8) with the given cells blocked.
class Map {
public:
    // One bit per cell, all zero and so all free. A side of 16 gives 2 bytes per row and 32 bytes
    // in all; a side that is not a multiple of 8 would lose its last columns to the division.
    explicit Map(std::uint32_t uiSide) : m_uiSide(uiSide), m_kRows(uiSide / 8 * uiSide, 0) {}

    // Does no range check, so uiX and uiY must both be below the side. Returning the map itself
    // lets a test chain its walls and end with Into.
    Map& Block(std::uint32_t uiX, std::uint32_t uiY) {
        // The lowest bit of a byte is its leftmost cell. On a side of 16, cell (10, 3) is byte 3 *
        // 2 + 1 = 7, bit 2.
        m_kRows[uiY * (m_uiSide / 8) + uiX / 8] |= static_cast<std::uint8_t>(1u << (uiX % 8));
        return *this;
    }

    // BlockRect
    //   Blocks every cell of [x0, x1] x [y0, y1].
    Map& BlockRect(std::uint32_t uiX0, std::uint32_t uiY0, std::uint32_t uiX1, std::uint32_t uiY1) {
        // Both ends are included, so a one-cell wall has equal bounds, and a rectangle whose first
        // bound lies past its last blocks nothing.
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
        // A failed ASSERT returns from this helper only: the test is marked as failed but goes on
        // with its search. Several tests call Into on a temporary map that is gone before Search
        // runs, so they need a finder that no longer reads m_kRows by then.
        ASSERT_TRUE(kFinder.SetBlockBitmap(m_uiSide / 8, m_uiSide, m_kRows.data()));
    }

    std::uint32_t m_uiSide;
    std::vector<std::uint8_t> m_kRows;
};

// Copies just the counted entries, so a test can compare the whole route at once without seeing
// what lies in the array past the count.
std::vector<PathCell> Waypoints(const PathFinder& kFinder) {
    return std::vector<PathCell>(kFinder.m_akWaypoints,
                                 kFinder.m_akWaypoints + kFinder.m_uiWaypointCount);
}

// FindPath takes its ends from the finder's fields and may overwrite m_kGoal with the cell it
// settled for, so both ends are set afresh before each search.
void Search(PathFinder& kFinder, PathCell kStart, PathCell kGoal) {
    kFinder.m_kStart = kStart;
    kFinder.m_kGoal = kGoal;
    kFinder.FindPath();
}

// Serpentine
//   Corridors of uiWidth cells at the odd rows, joined through gaps that alternate between the
//   right and the left end; everything right of the corridors is blocked.
Map Serpentine(std::uint32_t uiSide, std::uint32_t uiCorridors, std::uint32_t uiWidth = 8) {
    // Needs a uiWidth of at least 2, as the odd walls end at uiWidth - 2. With a width of 8, row 2
    // is blocked from 0 to 6 (gap at 7) and row 4 from 1 to 7 (gap at 0), so a route crosses the
    // full width between two walls. Rows below the last wall stay free within the width.
    Map kMap(uiSide);
    kMap.BlockRect(uiWidth, 0, uiSide - 1, uiSide - 1).BlockRect(0, 0, uiWidth - 1, 0);
    // The second condition keeps the walls inside the map when more corridors are asked for than
    // its rows can hold.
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
    // The steep rows pin down the rounding: from (4, 9) to (5, 1) the line is exactly halfway
    // between the columns at row 5, and it still counts as being in column 4, the start's own. The
    // same-cell row is free although its cell is blocked, because the start is left out even when
    // it is also the end.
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
        // A new finder for each row keeps one line's state from reaching the next.
        PathFinder kFinder;
        kMap.Into(kFinder);
        // IsLineBlocked has no parameters: it reads the line from m_kLineStart to m_kCurrent, the
        // same fields a search works with.
        kFinder.m_kLineStart = kCase.kA;
        kFinder.m_kCurrent = kCase.kB;
        EXPECT_EQ(kFinder.IsLineBlocked(), kCase.bBlocked);
    }
}

TEST(PathFinderTest, AFreeStraightLineGivesTheGoalAlone) {
    PathFinder kFinder;
    // The blocked cell touches the start but lies on the side away from the goal, so it must not
    // disturb the line.
    Map(64).Block(4, 4).Into(kFinder);
    Search(kFinder, {5, 5}, {40, 12});
    EXPECT_EQ(kFinder.m_uiFound, 1u);
    EXPECT_EQ(kFinder.m_uiGoalReplaced, 0u);
    // The start is not part of the waypoints, so a clear line leaves a single entry.
    EXPECT_EQ(Waypoints(kFinder), (std::vector<PathCell>{{40, 12}}));
}

TEST(PathFinderTest, ABlockedGoalMovesToTheNearestFreeCellOfItsBox) {
    // Each row has its goal at (10, 10), which is blocked; kGoal is the cell expected to replace
    // it. In the second row (10, 9) and (10, 11) are equally far from (20, 10), and the one
    // scanned first wins.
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
        // The replaced flag is set in each row, also where the new goal is the start itself. There
        // m_uiFound is 0 yet one waypoint remains, so a waypoint alone does not mean that a route
        // was found.
        EXPECT_EQ(kFinder.m_uiGoalReplaced, 1u);
        EXPECT_EQ(kFinder.m_kGoal, kCase.kGoal);
        EXPECT_EQ(kFinder.m_uiFound, kCase.uiFound);
        ASSERT_EQ(kFinder.m_uiWaypointCount, 1u);
        EXPECT_EQ(kFinder.m_akWaypoints[0], kCase.kGoal);
    }
}

TEST(PathFinderTest, AGoalWithoutFreeCellsFallsBackToTheStart) {
    // A side of 0 stands for a finder that was never given a bitmap; it must end just like one
    // whose map is blocked throughout.
    for (std::uint32_t uiSide : {0u, 16u}) {
        SCOPED_TRACE(uiSide);
        PathFinder kFinder;
        if (uiSide > 0) {
            Map(uiSide).BlockRect(0, 0, uiSide - 1, uiSide - 1).Into(kFinder);
        }
        // Column 0: the box's left edge wraps around below 0.
        Search(kFinder, {0, 3}, {0, 9});
        // The start is blocked as well in the 16-cell map, yet it is still the answer: the
        // fallback does not test it.
        EXPECT_EQ(kFinder.m_uiFound, 0u);
        EXPECT_EQ(kFinder.m_uiGoalReplaced, 1u);
        EXPECT_EQ(kFinder.m_kGoal, (PathCell{0, 3}));
        EXPECT_EQ(Waypoints(kFinder), (std::vector<PathCell>{{0, 3}}));
    }
}

TEST(PathFinderTest, TheWindowIsCentredBetweenStartAndGoalWhenBothFit) {
    // With both ends inside, the origin is start + (goal - start) / 2 - 128: for 10 and 200 that
    // is 10 + 95 - 128 = -23. Otherwise it is start - 128, here -118. Ends 256 apart do not fit,
    // since they would need 257 cells.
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
        // Called without a search, so the window values read below are those that placing alone
        // leaves.
        kFinder.PlaceWindow();
        EXPECT_EQ(kFinder.m_iWindowX, kCase.iX);
        EXPECT_EQ(kFinder.m_iWindowY, kCase.iY);
        EXPECT_EQ(kFinder.m_uiBothInWindow, kCase.uiBoth);
        // 0xFFFF marks a cell that has no value yet; reading a cell outside the window gives the
        // same number.
        EXPECT_EQ(kFinder.GetWindowCell(kCase.kStart.x, kCase.kStart.y), 0xFFFF);
        EXPECT_TRUE(kFinder.SetWindowCell(kCase.kStart.x, kCase.kStart.y, 7));
        EXPECT_EQ(kFinder.GetWindowCell(kCase.kStart.x, kCase.kStart.y), 7);
        // The first column past the window: for an origin of -23 it is 233. Writing there must be
        // refused, while 232, the last column, must be accepted.
        const std::uint32_t uiRight = static_cast<std::uint32_t>(kCase.iX + 256);
        EXPECT_FALSE(kFinder.SetWindowCell(uiRight, kCase.kStart.y, 7));
        EXPECT_TRUE(kFinder.SetWindowCell(uiRight - 1, kCase.kStart.y, 7));
    }
}

TEST(PathFinderTest, AWallEndsTheRouteAtTheClosestCellReached) {
    PathFinder kFinder;
    // The wall fills its column from the first row to the last, so no detour exists and the search
    // has to run out of cells.
    Map(64).BlockRect(20, 0, 20, 63).Into(kFinder);
    Search(kFinder, {10, 30}, {30, 30});
    EXPECT_EQ(kFinder.m_uiFound, 0u);
    // The goal (30, 30) was free, so the flag also reports a route that ended short, not just a
    // blocked goal that was moved.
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
    // The start holds 1 and each step adds 1, a diagonal step as much as a straight one: (6, 6) is
    // two steps away and holds 3, (6, 7) holds 4.
    EXPECT_EQ(kFinder.GetWindowCell(5, 4), 1);
    EXPECT_EQ(kFinder.GetWindowCell(6, 6), 3);
    EXPECT_EQ(kFinder.GetWindowCell(6, 7), 4);
    // Walked back (6, 7), (6, 6), (6, 5), (5, 4); the line to (6, 6) steps down to (5, 5)
    // and then down and right, past the notch.
    ASSERT_EQ(kFinder.m_uiPathCount, 4u);
    // m_akPath runs from the end back to the start, so index 2 is the first cell after the start.
    // The waypoints run the other way, in walking order and without the start.
    EXPECT_EQ(kFinder.m_akPath[2], (PathCell{6, 5}));
    EXPECT_EQ(Waypoints(kFinder), (std::vector<PathCell>{{6, 6}, {6, 7}}));
}

TEST(PathFinderTest, AFarGoalIsSearchedInAWindowCentredOnTheStart) {
    PathFinder kFinder;
    // The block right in front of the start is what forces a real search. With a free line to
    // (400, 10) the goal would be returned at once and no window would be placed.
    Map(512).Block(11, 10).Into(kFinder);
    Search(kFinder, {10, 10}, {400, 10});
    EXPECT_EQ(kFinder.m_uiBothInWindow, 0u);
    EXPECT_EQ(kFinder.m_iWindowX, -118);
    EXPECT_EQ(kFinder.m_uiFound, 0u);
    EXPECT_EQ(kFinder.m_uiGoalReplaced, 1u);
    // The window's last column is 137: nothing beyond it was expanded.
    EXPECT_EQ(kFinder.m_kGoal.x, 137u);
    // Column 138 is -118 + 256, the first one outside, so the read gives the empty value whatever
    // the search did.
    EXPECT_EQ(kFinder.GetWindowCell(138, kFinder.m_kGoal.y), 0xFFFF);
    ASSERT_GE(kFinder.m_uiWaypointCount, 1u);
    // The route must end at the replaced goal, which is the cell a caller actually arrives at.
    EXPECT_EQ(kFinder.m_akWaypoints[kFinder.m_uiWaypointCount - 1], kFinder.m_kGoal);
}

TEST(PathFinderTest, AWindingRouteSmoothsIntoAtMost32Waypoints) {
    PathFinder kFinder;
    Serpentine(128, 30).Into(kFinder);
    Search(kFinder, {0, 1}, {7, 61});
    // Found means that the search reached the goal, not that the waypoints do: the list checked
    // below ends before it.
    EXPECT_EQ(kFinder.m_uiFound, 1u);
    EXPECT_EQ(kFinder.m_uiGoalReplaced, 0u);
    // Shows that the walk back was not cut off, so the short list below can only come from the
    // limit on waypoints.
    EXPECT_LT(kFinder.m_uiPathCount, PathFinder::kMaxPath);
    // The route needs more than 32 waypoints: the list stops at 32, short of the goal, and
    // each one is in sight of the one before.
    ASSERT_EQ(kFinder.m_uiWaypointCount, 32u);
    EXPECT_NE(kFinder.m_akWaypoints[31], (PathCell{7, 61}));
    // Reuses the finder's own line test by overwriting two of its search fields, which is fine
    // here because the results were checked first and the loop runs over a copy of the waypoints.
    kFinder.m_kLineStart = {0, 1};
    for (const PathCell& kWaypoint : Waypoints(kFinder)) {
        kFinder.m_kCurrent = kWaypoint;
        EXPECT_FALSE(kFinder.IsLineBlocked()) << kWaypoint;
        kFinder.m_kLineStart = kWaypoint;
    }
}

TEST(PathFinderTest, AShortRouteEndsAtTheGoal) {
    PathFinder kFinder;
    // The walls at rows 2, 4 and 6 have their gaps at columns 7, 0 and 7, so the route swings
    // across three times before it reaches (0, 7).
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
    // Both ends lie inside the window, only 15 columns and 80 rows apart, so the failure below
    // comes from the path limit and not from the window's edge.
    EXPECT_EQ(kFinder.m_uiBothInWindow, 1u);
    EXPECT_EQ(kFinder.m_uiPathCount, PathFinder::kMaxPath);
    // A route does exist here; it counts as not found because the walk back filled the path before
    // it got to the start.
    EXPECT_EQ(kFinder.m_uiFound, 0u);
    EXPECT_LE(kFinder.m_uiWaypointCount, 32u);
}

TEST(PathFinderTest, TheWindowIsAllocatedOnceAndKeptByReset) {
    PathFinder kFinder;
    // The window is there right after construction, before any bitmap or search.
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

// SplitMix64: the maps and searches below are the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t ulSeed) : m_ulState(ulSeed) {}

    // The order and number of calls are part of the recorded results: one draw added, dropped or
    // moved shifts all later values of that seed and changes its hash. The sum and products wrap
    // modulo 2^64, which is well defined for unsigned numbers.
    std::uint64_t Next() {
        std::uint64_t z = (m_ulState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Below
    //   A value in [0, n).
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }

private:
    std::uint64_t m_ulState;
};

// A bitmap of any shape: uiBytesPerRow x 8 columns, uiRows rows.
struct RandomMap {
    std::uint32_t uiBytesPerRow;
    std::uint32_t uiRows;
    std::vector<std::uint8_t> kRows;

    std::uint32_t Columns() const { return uiBytesPerRow * 8; }

    // Cells outside the map are ignored, so a map builder cannot write past the rows.
    void Set(std::uint32_t x, std::uint32_t y, bool bBlocked) {
        if (x >= Columns() || y >= uiRows) {
            return;
        }
        std::uint8_t& rucByte = kRows[y * uiBytesPerRow + x / 8];
        const std::uint8_t ucBit = static_cast<std::uint8_t>(1u << (x % 8));
        rucByte = bBlocked ? static_cast<std::uint8_t>(rucByte | ucBit)
                           : static_cast<std::uint8_t>(rucByte & ~ucBit);
    }

    bool Blocked(std::uint32_t x, std::uint32_t y) const {
        // Everything outside the map counts as blocked, in line with the finder's line test. The
        // range checks must come first, as they guard the index into kRows.
        return x >= Columns() || y >= uiRows || ((kRows[y * uiBytesPerRow + x / 8] >> (x % 8)) & 1);
    }
};

// MakeRandomMap
//   Map kind k: 0 open field with a few blocks, 1 long walls with gaps, 2 a maze of one-cell
//   corridors, 3 dense noise, 4 a wall across the map with at most one gap, 5 rooms with doors.
RandomMap MakeRandomMap(Random& kRandom, std::uint32_t uiKind) {
    // These give 16 to 512 columns, so some maps fit into the default window of 256 cells and
    // others reach well past it. 128 and 512 columns are listed twice and come up twice as often.
    static constexpr std::uint32_t kBytes[] = {2, 8, 16, 16, 32, 40, 64, 64};
    RandomMap kMap;
    kMap.uiBytesPerRow = kBytes[kRandom.Below(8)];
    const std::uint32_t uiColumns = kMap.Columns();
    // Mostly square; sometimes more rows than columns, or fewer.
    const std::uint32_t uiShape = kRandom.Below(6);
    // Shape 0 adds 1 to 40 rows, shape 1 takes away up to half of them, and the other four leave a
    // square. The + 1 in the last draw also keeps its range from being zero.
    kMap.uiRows = uiShape == 0   ? uiColumns + 1 + kRandom.Below(40)
                  : uiShape == 1 ? std::max(1u, uiColumns - kRandom.Below(uiColumns / 2 + 1))
                                 : uiColumns;
    kMap.kRows.assign(static_cast<std::size_t>(kMap.uiBytesPerRow) * kMap.uiRows, 0);
    const std::uint32_t uiRows = kMap.uiRows;
    // Takes one draw per cell, row by row, and blocks the cell when the draw from 0 to 99 is below
    // the percentage.
    auto Noise = [&](std::uint32_t uiPercent) {
        for (std::uint32_t y = 0; y < uiRows; ++y) {
            for (std::uint32_t x = 0; x < uiColumns; ++x) {
                kMap.Set(x, y, kRandom.Below(100) < uiPercent);
            }
        }
    };
    switch (uiKind) {
    case 0:
        Noise(1 + kRandom.Below(8));
        break;
    case 1:
        // One to eight walls, each with a gap of 0 to 3 cells, where 0 means none. Walls are drawn
        // over each other, so a later one can close an earlier gap, and a later gap can open an
        // earlier wall where they cross.
        for (std::uint32_t k = 1 + kRandom.Below(8); k > 0; --k) {
            const bool bVertical = kRandom.Below(2) == 0;
            const std::uint32_t uiAt = kRandom.Below(bVertical ? uiColumns : uiRows);
            const std::uint32_t uiLength = bVertical ? uiRows : uiColumns;
            const std::uint32_t uiGap = kRandom.Below(uiLength);
            const std::uint32_t uiGapSize = kRandom.Below(4);
            for (std::uint32_t i = 0; i < uiLength; ++i) {
                const bool bGap = i >= uiGap && i < uiGap + uiGapSize;
                kMap.Set(bVertical ? uiAt : i, bVertical ? i : uiAt, !bGap);
            }
        }
        break;
    case 2:
        // Free cells at odd coordinates, each joined to its upper or right neighbour.
        for (std::uint32_t y = 0; y < uiRows; ++y) {
            for (std::uint32_t x = 0; x < uiColumns; ++x) {
                kMap.Set(x, y, x % 2 == 0 || y % 2 == 0);
            }
        }
        for (std::uint32_t y = 1; y < uiRows; y += 2) {
            for (std::uint32_t x = 1; x < uiColumns; x += 2) {
                // The draw comes before the row check so that it is taken for each cell, also in
                // row 1, which has no upper neighbour to open. A cell in the last column that does
                // not open upward opens nothing itself, so parts of the maze can stay cut off.
                if (kRandom.Below(2) == 0 && y > 1) {
                    kMap.Set(x, y - 1, false);
                } else if (x + 2 < uiColumns) {
                    kMap.Set(x + 1, y, false);
                }
            }
        }
        break;
    case 3:
        Noise(30 + kRandom.Below(20));
        break;
    case 4: {
        const std::uint32_t uiWall = kRandom.Below(uiColumns);
        // A gap at uiRows is a row the loop never reaches, so half of these maps are split in two
        // with no way through.
        const std::uint32_t uiGap = kRandom.Below(2) == 0 ? kRandom.Below(uiRows) : uiRows;
        for (std::uint32_t y = 0; y < uiRows; ++y) {
            kMap.Set(uiWall, y, y != uiGap);
        }
        break;
    }
    default: {
        const std::uint32_t uiRoom = 6 + kRandom.Below(30);
        for (std::uint32_t y = 0; y < uiRows; ++y) {
            for (std::uint32_t x = 0; x < uiColumns; ++x) {
                // Walls lie on each multiple of uiRoom and doors in the middle between them: with
                // uiRoom 6, the wall at column 6 can have doors at rows 3, 9 and 15. A door opens
                // in two draws of three, and only wall cells at a door position take a draw.
                const bool bWall = x % uiRoom == 0 || y % uiRoom == 0;
                const bool bDoor = (x % uiRoom == uiRoom / 2) || (y % uiRoom == uiRoom / 2);
                kMap.Set(x, y, bWall && !(bDoor && kRandom.Below(3) != 0));
            }
        }
        break;
    }
    }
    return kMap;
}

// RandomEnd
//   A start or goal: mostly a cell of the map, sometimes a blocked one, one near an edge, one
//   far away, or one off the map (past its end or wrapped below 0).
PathCell RandomEnd(Random& kRandom, const RandomMap& kMap, const PathCell& kOther) {
    const std::uint32_t uiColumns = kMap.Columns();
    const std::uint32_t uiRows = kMap.uiRows;
    // Braces fix the order of the two draws, x before y. Parentheses would leave it to the
    // compiler and the recorded hashes could differ between platforms.
    PathCell kCell{kRandom.Below(uiColumns), kRandom.Below(uiRows)};
    switch (kRandom.Below(10)) {
    case 0:
        // Tries up to 50 more cells to land on a blocked one, then keeps the last, which can be
        // free on an open map.
        for (int i = 0; i < 50 && !kMap.Blocked(kCell.x, kCell.y); ++i) {
            kCell = PathCell{kRandom.Below(uiColumns), kRandom.Below(uiRows)};
        }
        break;
    case 1:
        kCell.x = kRandom.Below(3);
        break;
    case 2:
        // The min keeps the subtraction from wrapping on a map with fewer than three rows.
        kCell.y = uiRows - 1 - kRandom.Below(std::min(3u, uiRows));
        break;
    case 3:
        kCell.x = uiColumns + kRandom.Below(40);
        break;
    case 4:
        // As a signed number this is -1 to -300.
        kCell.y = 0xFFFFFFFFu - kRandom.Below(300);
        break;
    case 5:
        // An offset of 200 to 399 columns falls on either side of the 256-cell window, so both
        // ways of placing it are reached.
        kCell = PathCell{kOther.x + 200 + kRandom.Below(200), kOther.y + kRandom.Below(40)};
        break;
    case 6:
        // An offset of -4 to 4 each way in unsigned arithmetic: from x = 1 a draw of 0 gives
        // 0xFFFFFFFD, which is -3.
        kCell = PathCell{kOther.x + kRandom.Below(9) - 4, kOther.y + kRandom.Below(9) - 4};
        break;
    default:
        break;
    }
    return kCell;
}

// Hash of everything a search leaves: the result, the path, the closest cell, the window and
// its values (once a search has placed it), the open list and the cells the steps last looked
// at.
std::uint64_t HashSearch(const PathFinder& kFinder, bool bWindowPlaced) {
    std::uint64_t ulHash = 0xCBF29CE484222325ull;
    // Xor followed by a multiplication makes the result depend on the order of the values, so the
    // same cells in another order give another hash.
    auto Mix = [&](std::uint32_t uiValue) { ulHash = (ulHash ^ uiValue) * 0x100000001B3ull; };
    auto MixCell = [&](const PathCell& kCell) {
        Mix(kCell.x);
        Mix(kCell.y);
    };
    Mix(kFinder.m_uiFound);
    Mix(kFinder.m_uiGoalReplaced);
    MixCell(kFinder.m_kGoal);
    // The count goes in ahead of its entries, so lists of different lengths do not run into each
    // other.
    Mix(kFinder.m_uiWaypointCount);
    for (std::uint32_t i = 0; i < kFinder.m_uiWaypointCount; ++i) {
        MixCell(kFinder.m_akWaypoints[i]);
    }
    Mix(kFinder.m_uiPathCount);
    for (std::uint32_t i = 0; i < kFinder.m_uiPathCount; ++i) {
        MixCell(kFinder.m_akPath[i]);
    }
    MixCell(kFinder.m_kClosest);
    Mix(kFinder.m_usClosestPriority);
    MixCell(kFinder.m_kCurrent);
    MixCell(kFinder.m_kCursor);
    Mix(kFinder.m_ucNeighbourStep);
    MixCell(kFinder.m_kBackStep);
    MixCell(kFinder.m_kLineStart);
    Mix(kFinder.m_uiOpenCount);
    for (std::uint32_t i = 0; i < kFinder.m_uiOpenCount; ++i) {
        MixCell(kFinder.m_akOpen[i]);
        Mix(kFinder.m_ausOpenPriority[i]);
    }
    Mix(static_cast<std::uint32_t>(kFinder.m_iWindowX));
    Mix(static_cast<std::uint32_t>(kFinder.m_iWindowY));
    Mix(kFinder.m_uiBothInWindow);
    // When no window was placed the condition fails at once and its values are left out. The
    // origin can be negative, and the unsigned sum wraps to the right column: -23 + 33 reads
    // column 10.
    for (std::uint32_t dy = 0; bWindowPlaced && dy < kFinder.m_uiWindowHeight; ++dy) {
        for (std::uint32_t dx = 0; dx < kFinder.m_uiWindowWidth; ++dx) {
            Mix(kFinder.GetWindowCell(static_cast<std::uint32_t>(kFinder.m_iWindowX) + dx,
                                      static_cast<std::uint32_t>(kFinder.m_iWindowY) + dy));
        }
    }
    return ulHash;
}

// The hashes of three searches on each of 198 seeded maps (the last 30 with other window
// sizes), recorded from a search known to follow the rules; any change to what a search leaves
// shows up here.
constexpr std::uint64_t kRandomSearchHashes[] = {
    0x45AA00FD94EEB14Eull, 0x6172BD78501F0FCAull, 0x3FDC2774589A8A4Eull, 0x049CBDDE4A73A7CAull,
    0xE7A1642149AC9F74ull, 0x20150B420F12BE7Aull, 0xB6A559BA7D968A06ull, 0xE506AB2A19068614ull,
    0x344B9B3AD5D2D7F2ull, 0xB335E94DD8995A04ull, 0x64C3025E15D3455Dull, 0xE913AC6787636C4Cull,
    0x77909E3D928D1AE7ull, 0xD4D0A3AE7ADA8FC4ull, 0x2A987BEC9D8CDD0Eull, 0x8733DFEC74519ADCull,
    0xF0A664C1E42F0F22ull, 0xA511272C36087C61ull, 0x7EBA334F5FE53C22ull, 0xDAE248EE43AFFE0Aull,
    0x795320A3F46F5C04ull, 0x36A271220F3F08E1ull, 0xF36E2A45AC6C0B91ull, 0x80ADBE2BB6DC863Eull,
    0xF858AA5D2E1CF822ull, 0xCF15377939833CFCull, 0x3CB7D213400B27B2ull, 0xBF4AA1BC78FB26E5ull,
    0x7BF36B608776A504ull, 0x41DFA3CCA63057A2ull, 0xD2EC1E7E3826D8A5ull, 0xF5F858358DF71DDBull,
    0xDBE3032882135D35ull, 0x3973909695D083A0ull, 0x4A9D57AF7EA754DCull, 0xAD1E775D5F43F3E8ull,
    0x10B1E368F9CFD538ull, 0x9FF0A7B4B23D5573ull, 0x1EBC2198D365F8C9ull, 0xD2AF73026DF503A0ull,
    0x2F28175D9BBC5E32ull, 0x694955ED11AAC4BBull, 0x717CBDF73D70861Dull, 0x52E5146F9CE4B41Dull,
    0xE82E88E575D819F2ull, 0xBCBFB72ACAAA4A45ull, 0xD9C21C7E628F63E4ull, 0xA598D22054CCE68Dull,
    0x106EC15B9FAA3B72ull, 0xD30EB73B7A3B6ED0ull, 0x05A659EB79CE607Aull, 0xCB00708102BDC7DCull,
    0x742836EB0C02ED21ull, 0x73EB8CA7B6D64456ull, 0x9B6531C6447341D0ull, 0x733250EA4EE4F7CEull,
    0xB5FA1AC67EA7770Dull, 0x3156CDADD066119Dull, 0x32C2AA4E35406E78ull, 0x00DDC4260B897E81ull,
    0x7430CE4F953EB9CBull, 0xDE38F5FFEE67539Dull, 0x930DC93F796E40D8ull, 0x650AFA7CC33FE366ull,
    0x075E5732D3852F5Dull, 0x48AA6BD1175F61D6ull, 0x52A0F15C96C5E5BEull, 0xDEFFB8460DE60E99ull,
    0xA44F2CBA083F4DEDull, 0x6E141A7BF670C88Bull, 0x68DCC95C9F82DF51ull, 0x97700459705BD23Dull,
    0xE87E529AD05A217Aull, 0x8B3D1A2863EDCB8Full, 0x204E4556B8B5ECF0ull, 0x02D03776D5FD2700ull,
    0x7CF34E28281FA608ull, 0x7CB2F2C85ACF6244ull, 0xC8CE220C290C7778ull, 0x6A9B30FA59635FF0ull,
    0xA1B5356DDA8605DDull, 0x177F4986274BA005ull, 0xA36222691B8A5504ull, 0xB31D420CEB95BDA4ull,
    0x37FE81CDEA87CF0Cull, 0x546512ECBBF306B9ull, 0x97A896C179847006ull, 0xF3C8574C6C08FAD9ull,
    0x9C4FC3D279681CB6ull, 0xC41B1DA339B3D0FDull, 0x871BFA7E1E773ACFull, 0x3BBEFF3FD3A1D262ull,
    0xADC6EB97A215B828ull, 0x464340E10BA819EAull, 0x481525672A2E9894ull, 0xAEAD8B2DA6D71E85ull,
    0x5BC7AAF3E89B76A7ull, 0x29C7B1C71DD32E41ull, 0x07E83EF19F4F3524ull, 0x4A3B2535F057C66Dull,
    0xCBF9E794846E335Bull, 0xC2A9EE32BEFB2DFCull, 0x7320A78F2863AE6Dull, 0x0FAF4CF7DB0CABDCull,
    0x63346B6C02F53C46ull, 0x8607654594EAFFBBull, 0x384C4B82123E26CFull, 0x46C6CFF4EE5DD3E1ull,
    0xBE707B4B95E05BBFull, 0x1817741982D22B07ull, 0xA31A444CDCBCA3EBull, 0x8F32A774FEBD0A08ull,
    0xA71197F39CBE74A5ull, 0x0EB74CD2A0D97526ull, 0xAFF573DEAE979D98ull, 0x944E8E233936FC13ull,
    0x755361FCE79EB2D4ull, 0xF6D5C38CBA26FC88ull, 0xDA870EC7C8CD2A36ull, 0xD2170B700DFA0743ull,
    0x2F2DA7B699113897ull, 0xDC37014B82EB325Cull, 0x565814C3DF1C339Dull, 0x66527012E11D21FDull,
    0x431F18E4E17D4060ull, 0xB6612C58B5980CB1ull, 0x8E48C9F6655A1004ull, 0x8E7BFC6A223FF6EDull,
    0xE831A6C4BAEA1469ull, 0xE1F8E94988ACB976ull, 0x9AD3E23D95F00B0Dull, 0x0310306E4D1C9D59ull,
    0xD06F61ACA84A510Cull, 0xE02ED7B8CB0ED88Aull, 0x56B88D490408B313ull, 0x7E4DD6C2862D7A1Cull,
    0xA59FE74F7C12CE9Aull, 0x733EFB5DA792BF31ull, 0x82EF44FC9C98D887ull, 0xCCD6B3F7E3527F24ull,
    0x3D79151E7A8BB108ull, 0x25BD8C0907EAF0CDull, 0x0CE67ACF3948DFA2ull, 0x5AB83D16E16B2C78ull,
    0x00F63C1E7E748932ull, 0x285F9820A9F48E29ull, 0x42BD7E462DF5EE61ull, 0x95FE6616E2114377ull,
    0x1EA8A39018D37E56ull, 0x4B6C3564E098C3F9ull, 0xD17484C08CD676DCull, 0x57469C1E60F75754ull,
    0x7D308647D1BF34A3ull, 0x1808E9FE35A1B960ull, 0x2A69AF4491EAC02Dull, 0x185AD4DC7ECE3E94ull,
    0x7E42702AADCCEB32ull, 0xC5487FDB1D29727Aull, 0x880132ED976ECF3Aull, 0xD65A7751C9C929B3ull,
    0xE89CE76C860F8193ull, 0x4E8313312228A176ull, 0x764E89EC85586635ull, 0x420044135F007A9Full,
    0x46969A40711900AAull, 0x06842268B8506D6Dull, 0x557F54C4998A4FF4ull, 0x1944FCDE812226A1ull,
    0xBA06660ED484207Cull, 0xDB3A0AF96ACF12E4ull, 0x97FCFDE7347D91E1ull, 0x1742FF36D2A9D553ull,
    0xADDD90382A3AE329ull, 0xE053D9FC9368EED0ull, 0xEF19B04C160EE48Dull, 0x0178E9500ED7962Bull,
    0x9C97C76629F6A079ull, 0xD5D273501BA1E16Aull, 0x9B623DA2DA72C2F7ull, 0xBBF03D454974ABCDull,
    0x3BC7BC49BCF1EB49ull, 0x6D1D7E55F1F6611Eull, 0x490FCE1D37BE71BDull, 0xC1A334D4D4D22959ull,
    0x409DA1F9F44F8FEBull, 0x398E67DCA0E9C127ull, 0x7ED3D081F4778B56ull, 0x86E1766D9BF897AAull,
    0xD8059AF701E53345ull, 0xA5F62AA4764A6B0Eull, 0x3C701C01A309FEABull, 0xD48BD7B31F8ABF99ull,
    0x147EDE444169C34Dull, 0x46F9B731C51A4FB1ull, 0x61DA9056C19ABFB4ull, 0x17F10443082AB610ull,
    0x9F00CF878856CF76ull, 0x703C9D06A194A6F8ull,
};

// The hashes cover working state as well as routes, so a change that finds equally good routes but
// visits cells in another order fails here too.
TEST(PathFinderTest, SeededRandomSearchesLeaveTheRecordedResults) {
    constexpr std::uint32_t kMaps = 198;
    // The 30 maps from here on pair each of the six map kinds with each of the five window sizes
    // exactly once, as 6 and 5 share no factor. Changing either list breaks that.
    constexpr std::uint32_t kOtherWindowsFrom = 168;
    // Width and height: small, wide and flat, taller than wide, one cell.
    constexpr std::uint32_t kWindows[][2] = {{64, 64}, {300, 200}, {600, 90}, {2, 300}, {1, 1}};
    std::vector<std::uint64_t> kHashes;
    for (std::uint32_t uiSeed = 0; uiSeed < kMaps; ++uiSeed) {
        // Each map has its own generator, so a seed can be replayed alone without running those
        // before it.
        Random kRandom(uiSeed * 7919ull + 17);
        const RandomMap kMap = MakeRandomMap(kRandom, uiSeed % 6);
        PathFinder kFinder;
        ASSERT_TRUE(kFinder.SetBlockBitmap(kMap.uiBytesPerRow, kMap.uiRows, kMap.kRows.data()));
        if (uiSeed >= kOtherWindowsFrom) {
            const auto& kWindow = kWindows[(uiSeed - kOtherWindowsFrom) % std::size(kWindows)];
            kFinder.SetWindowSize(kWindow[0], kWindow[1]);
        }
        // One finder for the three searches: what one leaves behind is where the next starts.
        std::uint64_t ulHash = 0;
        bool bWindowPlaced = false;
        for (int iSearch = 0; iSearch < 3; ++iSearch) {
            // The goal is drawn after the start because it can be placed relative to it. The start
            // itself is drawn relative to (0, 0).
            kFinder.m_kStart = RandomEnd(kRandom, kMap, PathCell{0, 0});
            kFinder.m_kGoal = RandomEnd(kRandom, kMap, kFinder.m_kStart);
            kFinder.FindPath();
            // Only a search that walks back placed the window.
            bWindowPlaced = bWindowPlaced || kFinder.m_uiPathCount > 0;
            // The factor makes the order of the three searches count, and folds them into one
            // number per map.
            ulHash = ulHash * 31 + HashSearch(kFinder, bWindowPlaced);
        }
        kHashes.push_back(ulHash);
    }
    const std::vector<std::uint64_t> kExpected(std::begin(kRandomSearchHashes),
                                               std::end(kRandomSearchHashes));
    if (kHashes != kExpected) {
        std::string kTable;
        for (std::uint64_t ulHash : kHashes) {
            char acLine[32];
            // The rows come out in the form of the table above. Each takes 27 characters and the
            // end mark, which fits the buffer; the cast matches the format where std::uint64_t is
            // another type of the same size.
            std::snprintf(acLine, sizeof(acLine), "    0x%016llXull,\n",
                          static_cast<unsigned long long>(ulHash));
            kTable += acLine;
        }
        ADD_FAILURE() << "the hashes differ; these searches gave:\n" << kTable;
        // The index is also the map's seed, so each message names the map to replay. Stopping at
        // the shorter list keeps the loop in range if kMaps and the table ever differ in length;
        // that case is reported by the failure above.
        for (std::size_t i = 0; i < kHashes.size() && i < kExpected.size(); ++i) {
            EXPECT_EQ(kHashes[i], kExpected[i]) << "map seed " << i;
        }
    }
}

} // namespace
