#pragma once

// The world's block bitmap of walkable cells and the route search over it.
//
// Block file ("brbd", little-endian): u32 bytes per row, u32 row count, then the rows, first
// row first; byte k of a row holds cells 8k to 8k + 7, cell 8k in the lowest bit; a set bit
// blocks the cell. A cell is 6.25 world units square: coordinate c lies in cell int(c x 0.16).
// The row count bounds both coordinates (the files are square); a column is also bounded by the
// cells a row holds, so a file with fewer columns than rows reads nothing past its rows.
//
// The search looks at one 256 x 256 cell window (allocated once, at construction), keeps at
// most 768 open cells, walks back at most 512 cells and smooths the route into at most 32
// straight-line waypoints. Nothing is allocated during a search. Frame-loop thread only.
//
// The window grid has a border of one cell around it, and placing the window marks the cells
// that are not free (and the border) 0, so the search tests a neighbour with one load: still
// 0xFFFF means unvisited and free. Steps start at 1 and never wrap to 0 (that would take a chain
// through every window cell, yet the start's neighbours all get step 2).

#include <cstddef>
#include <cstdint>

// A cell: column x, row y. The tests compare them unsigned, the window places them signed.
struct PathCell {
    std::uint32_t x = 0;
    std::uint32_t y = 0;

    friend bool operator==(const PathCell& kA, const PathCell& kB) {
        return kA.x == kB.x && kA.y == kB.y;
    }
};

class PathFinder {
public:
    static constexpr float kCellsPerUnit = 0.16f;
    static constexpr std::uint32_t kWindowSide = 256;
    static constexpr std::uint32_t kMaxOpen = 768;
    static constexpr std::uint32_t kMaxPath = 512;
    static constexpr std::uint32_t kMaxWaypoints = 32;
    static constexpr std::uint16_t kUnvisited = 0xFFFF;

    // PathFinder
    //   No bitmap (every cell blocked), then Reset.
    PathFinder();

    // ~PathFinder
    //   Release.
    ~PathFinder();

    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    // LoadBlockFile
    //   Reads a block file into a new bitmap (the previous one freed first). False, leaving no
    //   bitmap (every cell blocked), when the file cannot be opened, its header is short, a
    //   dimension is 0, the bitmap or its cells per row would not fit 32 bits or the rows the
    //   header promises are not all in the file (bytes past them are not read).
    bool LoadBlockFile(const char* pcPath);

    // SetBlockBitmap
    //   Replaces the bitmap with a copy of uiRows rows of uiBytesPerRow bytes from pucRows, as a
    //   loaded file would give. False, leaving no bitmap, for an empty or null bitmap.
    bool SetBlockBitmap(std::uint32_t uiBytesPerRow, std::uint32_t uiRows,
                        const std::uint8_t* pucRows);

    // IsBlockedCell
    //   True when x or y is not below the dimension (or x not below the cells per row), else
    //   the cell's bit.
    bool IsBlockedCell(std::uint32_t uiX, std::uint32_t uiY) const;

    // WriteCell
    //   Sets (blocked) or clears the bit of cell (x, y); false, nothing written, for a cell
    //   IsBlockedCell counts as outside the bitmap.
    bool WriteCell(std::uint32_t uiX, std::uint32_t uiY, bool bBlocked);

    // IsBlockedAt
    //   The cell under world point (x, y): int(c x 0.16) per axis, truncated toward zero, so
    //   -1.0 is cell 0 and -7.0 cell -1; a negative (or unrepresentable) cell is blocked.
    bool IsBlockedAt(float x, float y) const;

    // Release
    //   Frees the bitmap when owned and the search window.
    void Release();

    // Reset
    //   No path, no waypoints, a 256 x 256 window (the present one kept when it has that
    //   size) and the neighbour order.
    void Reset();

    // SetWindowSize
    //   Frees the window grid when its size differs; allocates width x height cells when there
    //   is none (no grid when that fails: the search then expands nothing).
    void SetWindowSize(std::uint32_t uiWidth, std::uint32_t uiHeight);

    // FindPath
    //   From m_kStart to m_kGoal: sets m_uiFound, m_uiGoalReplaced, m_kGoal (a blocked goal
    //   becomes the nearest free cell, an unreachable one the closest cell reached) and the
    //   waypoints, first waypoint first.
    void FindPath();

    // IsLineBlocked
    //   The straight cell walk from m_kLineStart to m_kCurrent: true when a cell after the
    //   first (the last included) is not free.
    bool IsLineBlocked() const;

    // FindNearestFreeCell
    //   The free cell of the smallest growing box around the goal that lies nearest to the
    //   start (first found on equal distance); the result in m_kCursor. False when the box
    //   reaches the start or covers the bitmap first.
    bool FindNearestFreeCell();

    // PlaceWindow
    //   Centres the window between start and goal when both fit (m_uiBothInWindow 1), else on
    //   the start, and marks every window cell unvisited (0 when it is not free).
    void PlaceWindow();

    // SetWindowCell
    //   Writes the window value of cell (x, y); false when it lies outside the window.
    bool SetWindowCell(std::uint32_t uiX, std::uint32_t uiY, std::uint16_t usValue);

    // GetWindowCell
    //   The window value of cell (x, y); unvisited outside the window and for a cell marked not
    //   free.
    std::uint16_t GetWindowCell(std::uint32_t uiX, std::uint32_t uiY) const;

    // The block bitmap.
    std::uint32_t m_uiOwnsBitmap = 0;
    std::uint32_t m_uiBitmapSize = 0;
    std::uint32_t m_uiDimension = 0; // the row count, bounding both coordinates
    std::uint32_t m_uiBytesPerRow = 0;
    std::uint8_t* m_pucBitmap = nullptr;
    std::uint32_t m_uiCellsPerRow = 0;
    std::uint32_t m_uiRows = 0;

    // The search.
    PathCell m_akOpen[kMaxOpen];
    std::uint16_t m_ausOpenPriority[kMaxOpen];
    std::uint32_t m_uiOpenCount = 0;
    PathCell m_kClosest;
    std::uint16_t m_usClosestPriority = kUnvisited;
    PathCell m_kCurrent;
    PathCell m_kCursor;
    std::uint8_t m_ucNeighbourStep = 0;
    PathCell m_kBackStep;
    PathCell m_kLineStart;
    std::int32_t m_aiNeighbourX[8] = {};
    std::int32_t m_aiNeighbourY[8] = {};
    std::uint32_t m_uiPathCount = 0;
    PathCell m_akPath[kMaxPath];
    std::int32_t m_iWindowX = 0;
    std::int32_t m_iWindowY = 0;
    std::uint32_t m_uiWindowWidth = 0;
    std::uint32_t m_uiWindowHeight = 0;
    std::uint16_t* m_pusWindow = nullptr; // (width + 2) x (height + 2) values, owned
    std::uint32_t m_uiBothInWindow = 0;
    PathCell m_kStart;
    PathCell m_kGoal;
    std::uint32_t m_uiFound = 0;
    std::uint32_t m_uiGoalReplaced = 0;
    std::uint32_t m_uiWaypointCount = 0;
    PathCell m_akWaypoints[kMaxWaypoints];

private:
    static constexpr std::uint32_t kOpenWords = kMaxOpen / 64;
    // A class: the open entries of one priority, one bit per index, then a word holding the
    // mask of its non-zero words (low 16 bits) and the priority (the next 16).
    static constexpr std::uint32_t kClassWords = kOpenWords + 1;

    // The open entries by priority. The open cells lie in the window, so their priorities span
    // fewer than width + height values and a class per priority modulo a power of two above
    // that never holds two priorities (the start, of any priority, is alone in the list). The
    // classes follow each other in priority order from the smallest, wrapping around, so the
    // next smallest is the next class in use. Allocated with the window.
    std::uint64_t* m_pulOpenClasses = nullptr; // classes x kClassWords, then the in-use set
    std::uint32_t m_uiClassMask = 0;           // classes - 1
    std::uint16_t m_usSmallestOpen = kUnvisited;

    // FreeBitmap
    //   No bitmap, every dimension 0.
    void FreeBitmap();
    // AdoptBitmap
    //   Takes a checked bitmap of uiRows rows of uiBytesPerRow bytes (ulSize in all, at most
    //   2^32 - 1) as the finder's own.
    void AdoptBitmap(std::uint8_t* pucBitmap, std::uint64_t ulSize, std::uint32_t uiBytesPerRow,
                     std::uint32_t uiRows);

    // IsInWindow
    //   True when the grid exists and (x, y) lies inside the window.
    bool IsInWindow(std::uint32_t uiX, std::uint32_t uiY) const;

    // WindowIndex
    //   The grid index of a cell inside the window (past the border).
    std::size_t WindowIndex(std::uint32_t uiX, std::uint32_t uiY) const;

    // Neighbour
    //   Neighbour i of kCell in the neighbour order (coordinates wrap unsigned).
    PathCell Neighbour(const PathCell& kCell, std::uint32_t i) const;

    // MarkWindow
    //   Fills the grid for the placed window: the border and the cells that are not free 0,
    //   the others unvisited, row by row from the bitmap.
    void MarkWindow();

    // ClearOpen, AppendOpen, TakeSmallestOpen
    //   The open list with its entries' classes kept beside it, so taking the first entry of
    //   the smallest priority needs no scan of the list: empty the list and its classes;
    //   append a cell with its distance to the goal; the index of the first entry of the
    //   smallest priority, the classes already changed for its removal (the last entry moving
    //   into its place, which the caller then does; the list is not empty).
    void ClearOpen();
    void AppendOpen(const PathCell& kCell);
    std::uint32_t TakeSmallestOpen();

    // SetClassBit, ClearClassBit
    //   Sets or clears open index i in class c.
    void SetClassBit(std::uint32_t c, std::uint32_t i);
    void ClearClassBit(std::uint32_t c, std::uint32_t i);

    // SearchOpenList, WalkBack, Smooth
    //   Steps 5, 7 and 8 of FindPath.
    void SearchOpenList();
    void WalkBack();
    void Smooth();
};
