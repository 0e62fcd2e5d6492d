/*
 * Finds a path between two cells of a bitmap in which a set bit blocks its cell, and reduces it to
 * waypoints joined by unblocked lines. FindPath replaces a blocked goal, then tries the straight
 * line; failing that it lays a window of 16-bit marks over the map, spreads step numbers from the
 * start, walks them back from the goal and smooths the result. The stages hand data on through
 * shared members such as m_kGoal, m_kCurrent, m_kCursor and m_kLineStart, so their order matters
 * and one object serves one search at a time.
 */
#include "client/world/PathFinder.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"

namespace {

// Two little-endian u32 values, the bytes per row and the number of rows; the bits follow
// directly.
constexpr std::size_t kBlockHeaderSize = 8;

// The neighbour order: up, right, down, left, then the diagonals from the upper left.
constexpr std::int32_t kNeighbourX[8] = {0, 1, 0, -1, -1, 1, 1, -1};
// Read together with the x table: index 0 is (0, -1) and index 4 is (-1, -1), so up means a
// smaller y. The order also influences ties, since neighbours enter the open list in it.
constexpr std::int32_t kNeighbourY[8] = {-1, 0, 1, 0, -1, -1, 1, 1};

// Distance
//   |a - b| of two unsigned coordinates.
std::uint32_t Distance(std::uint32_t uiA, std::uint32_t uiB) {
    return uiA > uiB ? uiA - uiB : uiB - uiA;
}

// Manhattan
//   The Manhattan distance of two cells, truncated to 16 bits.
std::uint16_t Manhattan(const PathCell& kA, const PathCell& kB) {
    return static_cast<std::uint16_t>(Distance(kA.x, kB.x) + Distance(kA.y, kB.y));
}

} // namespace

PathFinder::PathFinder() {
    Reset();
}

PathFinder::~PathFinder() {
    Release();
}

// The old bitmap goes first, so after a failure there is none and IsBlockedCell reports every cell
// as blocked. Bytes after the bits are tolerated: 32 bytes per row and 256 rows need a file of at
// least 8 + 8192 = 8200 bytes.
bool PathFinder::LoadBlockFile(const char* pcPath) {
    FreeBitmap();
    std::unique_ptr<PlatformFile> spFile = pcPath ? PlatformFile::Open(pcPath, "rb") : nullptr;
    if (!spFile) {
        return false;
    }
    std::uint8_t aucHeader[kBlockHeaderSize];
    if (spFile->Read(aucHeader, kBlockHeaderSize) != kBlockHeaderSize ||
        !spFile->Seek(0, SEEK_END)) {
        return false;
    }
    const std::uint32_t uiBytesPerRow = LittleEndian::LoadU32(aucHeader);
    const std::uint32_t uiRows = LittleEndian::LoadU32(aucHeader + 4);
    const std::uint64_t ulSize = static_cast<std::uint64_t>(uiBytesPerRow) * uiRows;
    // The position is at the end here, so this is the file size. It is compared with the header
    // size before that is subtracted, since the unsigned difference would wrap for a shorter file.
    // The limit on the bytes per row keeps the cells per row, eight times as many, within 32 bits.
    const std::int64_t lFileSize = spFile->Tell();
    // The header's product must be in the file before anything is allocated.
    if (ulSize == 0 || ulSize > 0xFFFFFFFFu || uiBytesPerRow > 0xFFFFFFFFu / 8 ||
        lFileSize < static_cast<std::int64_t>(kBlockHeaderSize) ||
        ulSize > static_cast<std::uint64_t>(lFileSize) - kBlockHeaderSize ||
        !spFile->Seek(kBlockHeaderSize, SEEK_SET)) {
        return false;
    }
    std::uint8_t* pucBitmap = new (std::nothrow) std::uint8_t[ulSize];
    if (!pucBitmap) {
        return false;
    }
    if (spFile->Read(pucBitmap, ulSize) != ulSize) {
        delete[] pucBitmap;
        return false;
    }
    AdoptBitmap(pucBitmap, ulSize, uiBytesPerRow, uiRows);
    return true;
}

// Takes over an array made with new[], which FreeBitmap later deletes. It does not release a
// former bitmap, so both callers run FreeBitmap first. The dimension is the row count and bounds
// both coordinates: with 64 bytes per row and 256 rows, columns 256 to 511 count as blocked.
void PathFinder::AdoptBitmap(std::uint8_t* pucBitmap, std::uint64_t ulSize,
                             std::uint32_t uiBytesPerRow, std::uint32_t uiRows) {
    m_pucBitmap = pucBitmap;
    m_uiBitmapSize = static_cast<std::uint32_t>(ulSize);
    m_uiDimension = uiRows;
    m_uiBytesPerRow = uiBytesPerRow;
    m_uiCellsPerRow = uiBytesPerRow * 8;
    m_uiRows = uiRows;
    m_uiOwnsBitmap = 1;
}

// Copies the rows, so the caller keeps its array. The current bitmap is freed before the copy, so
// pucRows must not point into it. Refused sizes and a failed allocation leave no bitmap at all.
bool PathFinder::SetBlockBitmap(std::uint32_t uiBytesPerRow, std::uint32_t uiRows,
                                const std::uint8_t* pucRows) {
    FreeBitmap();
    const std::uint64_t ulSize = static_cast<std::uint64_t>(uiBytesPerRow) * uiRows;
    if (!pucRows || ulSize == 0 || ulSize > 0xFFFFFFFFu || uiBytesPerRow > 0xFFFFFFFFu / 8) {
        return false;
    }
    std::uint8_t* pucBitmap = new (std::nothrow) std::uint8_t[ulSize];
    if (!pucBitmap) {
        return false;
    }
    std::memcpy(pucBitmap, pucRows, ulSize);
    AdoptBitmap(pucBitmap, ulSize, uiBytesPerRow, uiRows);
    return true;
}

// Anything outside the map is blocked, and so is everything while no bitmap is held; a coordinate
// that wrapped below 0 fails the same tests. With 32 bytes per row, cell (13, 2) is bit 5 of byte
// 2 x 32 + 1 = 65.
bool PathFinder::IsBlockedCell(std::uint32_t uiX, std::uint32_t uiY) const {
    if (uiX >= m_uiDimension || uiY >= m_uiDimension || uiX >= m_uiCellsPerRow || !m_pucBitmap) {
        return true;
    }
    const std::uint8_t ucByte =
        m_pucBitmap[static_cast<std::size_t>(uiY) * m_uiBytesPerRow + uiX / 8];
    return ((ucByte >> (uiX % 8)) & 1) != 0;
}

// Changes the bitmap but not the window's marks: line tests see the new state at once, the search
// from the next MarkWindow on.
bool PathFinder::WriteCell(std::uint32_t uiX, std::uint32_t uiY, bool bBlocked) {
    if (uiX >= m_uiDimension || uiY >= m_uiDimension || uiX >= m_uiCellsPerRow || !m_pucBitmap) {
        return false;
    }
    std::uint8_t& rucByte = m_pucBitmap[static_cast<std::size_t>(uiY) * m_uiBytesPerRow + uiX / 8];
    const std::uint8_t ucBit = static_cast<std::uint8_t>(1u << (uiX % 8));
    rucByte = bBlocked ? static_cast<std::uint8_t>(rucByte | ucBit)
                       : static_cast<std::uint8_t>(rucByte & ~ucBit);
    return true;
}

// The upper limit is 2 to the 32: converting a float that large to a 32-bit unsigned integer is
// undefined, so such positions are answered as blocked before the cast.
bool PathFinder::IsBlockedAt(float x, float y) const {
    const float fCellX = x * kCellsPerUnit;
    const float fCellY = y * kCellsPerUnit;
    // Truncation toward zero: anything above -1 is cell 0 or more; NaN fails both tests.
    if (!(fCellX > -1.0f) || !(fCellY > -1.0f) || fCellX >= 4294967296.0f ||
        fCellY >= 4294967296.0f) {
        return true;
    }
    return IsBlockedCell(static_cast<std::uint32_t>(fCellX), static_cast<std::uint32_t>(fCellY));
}

// May run more than once, since each pointer is nulled after its delete. The window sizes drop to
// 0 with the window, and until SetWindowSize makes a new one no cell counts as inside it.
void PathFinder::Release() {
    if (m_uiOwnsBitmap == 1) {
        FreeBitmap();
    }
    delete[] m_pusWindow;
    m_pusWindow = nullptr;
    delete[] m_pulOpenClasses;
    m_pulOpenClasses = nullptr;
    m_uiClassMask = 0;
    m_uiWindowWidth = 0;
    m_uiWindowHeight = 0;
}

// Deletes the array only when it is owned, but forgets the pointer and zeroes the sizes either
// way.
void PathFinder::FreeBitmap() {
    if (m_uiOwnsBitmap == 1) {
        delete[] m_pucBitmap;
    }
    m_pucBitmap = nullptr;
    m_uiOwnsBitmap = 0;
    m_uiBitmapSize = 0;
    m_uiDimension = 0;
    m_uiBytesPerRow = 0;
    m_uiCellsPerRow = 0;
    m_uiRows = 0;
}

// Keeps the bitmap, and keeps the window too when it already has the default size. The offsets
// copied here serve Neighbour and through it WalkBack, while SearchOpenList reads the constant
// tables; the two sets must agree for the walk back to follow the search's marks.
void PathFinder::Reset() {
    m_uiPathCount = 0;
    m_uiWaypointCount = 0;
    SetWindowSize(kWindowSide, kWindowSide);
    for (std::uint32_t i = 0; i < 8; ++i) {
        m_aiNeighbourX[i] = kNeighbourX[i];
        m_aiNeighbourY[i] = kNeighbourY[i];
    }
}

// The window and the class table are made and dropped as a pair, because the number of classes
// follows from the window size. An unchanged size keeps both with their contents. An empty or too
// large size or a failed allocation leaves both null and the sizes 0.
void PathFinder::SetWindowSize(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    if (m_pusWindow && (uiWidth != m_uiWindowWidth || uiHeight != m_uiWindowHeight)) {
        delete[] m_pusWindow;
        m_pusWindow = nullptr;
        delete[] m_pulOpenClasses;
        m_pulOpenClasses = nullptr;
        m_uiClassMask = 0;
    }
    m_uiWindowWidth = uiWidth;
    m_uiWindowHeight = uiHeight;
    if (!m_pusWindow) {
        const std::uint64_t ulCells = static_cast<std::uint64_t>(uiWidth) * uiHeight;
        if (ulCells != 0 && ulCells <= 0x10000000u) {
            // The extra two columns and two rows form a border that holds 0, so the search can
            // look past an edge cell without a bounds test.
            const std::uint64_t ulBordered = (static_cast<std::uint64_t>(uiWidth) + 2) *
                                             (static_cast<std::uint64_t>(uiHeight) + 2);
            // Priorities in the window span fewer than width + height values.
            const std::uint64_t ulClasses = std::bit_ceil(
                std::max<std::uint64_t>(64, static_cast<std::uint64_t>(uiWidth) + uiHeight));
            // The class count is a power of two so that a mask turns a priority into its class: a
            // 100 x 100 window gives bit_ceil(200) = 256 classes and the mask 255. The marks stay
            // unset until MarkWindow, but the class table must start zeroed, because ClearOpen
            // visits only classes whose in-use bit is set.
            m_pusWindow = new (std::nothrow) std::uint16_t[ulBordered];
            m_pulOpenClasses =
                new (std::nothrow) std::uint64_t[ulClasses * kClassWords + ulClasses / 64]();
            m_uiClassMask = static_cast<std::uint32_t>(ulClasses - 1);
        }
        if (!m_pusWindow || !m_pulOpenClasses) {
            delete[] m_pusWindow;
            m_pusWindow = nullptr;
            delete[] m_pulOpenClasses;
            m_pulOpenClasses = nullptr;
            m_uiClassMask = 0;
            m_uiWindowWidth = 0;
            m_uiWindowHeight = 0;
        }
    }
}

// An offset of -1 is added as 0xFFFFFFFF and wraps, so the left neighbour of column 0 is column
// 0xFFFFFFFF; callers have to range-check the result.
PathCell PathFinder::Neighbour(const PathCell& kCell, std::uint32_t i) const {
    return PathCell{kCell.x + static_cast<std::uint32_t>(m_aiNeighbourX[i]),
                    kCell.y + static_cast<std::uint32_t>(m_aiNeighbourY[i])};
}

// Coordinates are read as signed, so 0xFFFFFFFF counts as -1 and can lie in a window that hangs
// over the map's edge: being inside the window does not mean being on the map. The 64-bit
// differences cannot overflow.
bool PathFinder::IsInWindow(std::uint32_t uiX, std::uint32_t uiY) const {
    if (!m_pusWindow) {
        return false;
    }
    const std::int64_t lDx = static_cast<std::int64_t>(static_cast<std::int32_t>(uiX)) - m_iWindowX;
    const std::int64_t lDy = static_cast<std::int64_t>(static_cast<std::int32_t>(uiY)) - m_iWindowY;
    return lDx >= 0 && lDx < m_uiWindowWidth && lDy >= 0 && lDy < m_uiWindowHeight;
}

// Does no range check, so IsInWindow must have accepted the cell. The added ones skip the border:
// a window 64 wide has a stride of 66, and its first cell sits at index 66 + 1 = 67.
std::size_t PathFinder::WindowIndex(std::uint32_t uiX, std::uint32_t uiY) const {
    const std::int64_t lDx = static_cast<std::int64_t>(static_cast<std::int32_t>(uiX)) - m_iWindowX;
    const std::int64_t lDy = static_cast<std::int64_t>(static_cast<std::int32_t>(uiY)) - m_iWindowY;
    return static_cast<std::size_t>(lDy + 1) * (m_uiWindowWidth + std::size_t{2}) +
           static_cast<std::size_t>(lDx + 1);
}

bool PathFinder::SetWindowCell(std::uint32_t uiX, std::uint32_t uiY, std::uint16_t usValue) {
    if (!IsInWindow(uiX, uiY)) {
        return false;
    }
    m_pusWindow[WindowIndex(uiX, uiY)] = usValue;
    return true;
}

// Blocked cells, stored as 0, and cells outside the window both read as kUnvisited, so a caller
// cannot tell them from free cells the search has not reached.
std::uint16_t PathFinder::GetWindowCell(std::uint32_t uiX, std::uint32_t uiY) const {
    const std::uint16_t usValue = IsInWindow(uiX, uiY) ? m_pusWindow[WindowIndex(uiX, uiY)] : 0;
    return usValue == 0 ? kUnvisited : usValue;
}

// Tries to hold both ends by centring the window between them. With start x 100, goal x 140 and a
// width of 64 the origin is 20 - 32 + 100 = 88, and columns 88 to 151 contain both. The test must
// pass on both axes.
void PathFinder::PlaceWindow() {
    // Signed, truncating toward zero: halfway from the start toward the goal, less half the
    // window.
    const std::int64_t lStartX = static_cast<std::int32_t>(m_kStart.x);
    const std::int64_t lStartY = static_cast<std::int32_t>(m_kStart.y);
    const std::int64_t lGoalX = static_cast<std::int32_t>(m_kGoal.x);
    const std::int64_t lGoalY = static_cast<std::int32_t>(m_kGoal.y);
    m_iWindowX = static_cast<std::int32_t>((lGoalX - lStartX) / 2 - m_uiWindowWidth / 2 + lStartX);
    m_iWindowY = static_cast<std::int32_t>((lGoalY - lStartY) / 2 - m_uiWindowHeight / 2 + lStartY);
    if (IsInWindow(m_kStart.x, m_kStart.y) && IsInWindow(m_kGoal.x, m_kGoal.y)) {
        m_uiBothInWindow = 1;
    } else {
        // The search spreads from the start, so the window is centred there when it cannot hold
        // both ends. With start x 100 and goal x 300 the first origin would be 168, past the
        // start; this one is 68. A goal left outside is never marked, and FindPath settles for the
        // closest cell taken.
        m_iWindowX = static_cast<std::int32_t>(lStartX - m_uiWindowWidth / 2);
        m_iWindowY = static_cast<std::int32_t>(lStartY - m_uiWindowHeight / 2);
        m_uiBothInWindow = 0;
    }
    MarkWindow();
}

// Rewrites the whole window, which also wipes the marks of the previous search. Free cells get
// 0xFFFF, which has to equal kUnvisited, the value the search tests for.
void PathFinder::MarkWindow() {
    if (!m_pusWindow) {
        return;
    }
    const std::size_t uiWidth = m_uiWindowWidth;
    const std::size_t uiStride = uiWidth + 2;
    std::uint16_t* const pusGrid = m_pusWindow;
    std::fill(pusGrid, pusGrid + uiStride, std::uint16_t{0});
    std::fill(pusGrid + (m_uiWindowHeight + std::size_t{1}) * uiStride,
              pusGrid + (m_uiWindowHeight + std::size_t{2}) * uiStride, std::uint16_t{0});
    // A free cell has both coordinates below the dimension, its column below the cells per row
    // and its bit clear; a coordinate below 0 wraps to one far outside.
    const std::int64_t lColumns = std::min(m_uiDimension, m_uiCellsPerRow);
    const std::int64_t lOriginX = m_iWindowX;
    // Window columns from uiFirst up to uiEnd lie on the map. An origin of -5 gives uiFirst 5; an
    // origin of 230 on a map of 256 columns gives uiEnd 26. uiEnd is never below uiFirst, so the
    // zero fills on either side and the loop between them cover the row exactly.
    const std::size_t uiFirst = static_cast<std::size_t>(
        std::clamp<std::int64_t>(-lOriginX, 0, static_cast<std::int64_t>(uiWidth)));
    const std::size_t uiEnd = static_cast<std::size_t>(
        std::clamp<std::int64_t>(lColumns - lOriginX, 0, static_cast<std::int64_t>(uiWidth)));
    for (std::uint32_t r = 0; r < m_uiWindowHeight; ++r) {
        std::uint16_t* const pusRow = pusGrid + (r + std::size_t{1}) * uiStride;
        const std::int64_t lY = static_cast<std::int64_t>(m_iWindowY) + r;
        if (!m_pucBitmap || lY < 0 || lY >= static_cast<std::int64_t>(m_uiDimension)) {
            std::fill(pusRow, pusRow + uiStride, std::uint16_t{0});
            continue;
        }
        const std::uint8_t* const pucBits =
            m_pucBitmap + static_cast<std::size_t>(lY) * m_uiBytesPerRow;
        std::fill(pusRow, pusRow + 1 + uiFirst, std::uint16_t{0});
        for (std::size_t c = uiFirst; c < uiEnd; ++c) {
            const std::size_t uiX =
                static_cast<std::size_t>(lOriginX + static_cast<std::int64_t>(c));
            // Bit 1 (blocked) gives 0, bit 0 gives 0xFFFF.
            pusRow[1 + c] = static_cast<std::uint16_t>(((pucBits[uiX / 8] >> (uiX % 8)) & 1u) - 1u);
        }
        std::fill(pusRow + 1 + uiEnd, pusRow + uiStride, std::uint16_t{0});
    }
}

// Tests the cells after m_kLineStart up to and including m_kCurrent, which the caller sets first;
// the starting cell itself is not tested, and equal ends give a clear line. From (0, 0) to (4, 2)
// the error term starts at 2 and the walk visits (1, 0), (2, 1), (3, 1) and (4, 2).
bool PathFinder::IsLineBlocked() const {
    const PathCell& kA = m_kLineStart;
    const PathCell& kB = m_kCurrent;
    const std::uint64_t ulDx = Distance(kA.x, kB.x);
    const std::uint64_t ulDy = Distance(kA.y, kB.y);
    // The step toward a smaller coordinate is 0xFFFFFFFF, which acts as -1 in unsigned arithmetic.
    const std::uint32_t uiSx = ulDx == 0 ? 0u : (kB.x < kA.x ? 0xFFFFFFFFu : 1u);
    const std::uint32_t uiSy = ulDy == 0 ? 0u : (kB.y < kA.y ? 0xFFFFFFFFu : 1u);
    std::uint64_t ulE1 = ulDy;
    std::uint64_t ulE2 = ulDx;
    PathCell kWalker = kA;
    // Every step moves along the longer axis toward B, so the walk reaches B after that many
    // steps; a cell outside the bitmap ends it as blocked first.
    while (!(kWalker == kB)) {
        if (ulDx > ulDy) {
            kWalker.x += uiSx;
            ulE1 += ulDy;
            if (ulE1 > ulDx) {
                kWalker.y += uiSy;
                ulE1 -= ulDx;
            }
        } else {
            // With equal distances both coordinates change before the cell is tested, so a
            // diagonal passes between two blocked cells that touch at a corner, just as the
            // search's diagonal steps do.
            kWalker.y += uiSy;
            ulE2 += ulDx;
            if (ulE2 > ulDy) {
                kWalker.x += uiSx;
                ulE2 -= ulDy;
            }
        }
        if (IsBlockedCell(kWalker.x, kWalker.y)) {
            return true;
        }
    }
    return false;
}

// Grows a box around the goal and stops at the first one with a free cell among those tested. Of
// these the cell nearest to the start wins, not the one nearest to the goal, and the first tested
// wins a tie. The result is left in m_kCursor, which a failure does not change. A box that has
// taken in the start without a find ends the attempt.
bool PathFinder::FindNearestFreeCell() {
    std::uint32_t uiLeft = m_kGoal.x - 1;
    std::uint32_t uiRight = m_kGoal.x + 1;
    std::uint32_t uiTop = m_kGoal.y - 1;
    std::uint32_t uiBottom = m_kGoal.y + 1;
    // Each pass grows the box by one on a side that can grow, so after the larger side of the
    // bitmap (and two more) every reachable box has been tried; a box that wrapped around
    // below 0 never reaches the start and stops there.
    const std::uint64_t ulMaxPasses =
        static_cast<std::uint64_t>(m_uiCellsPerRow > m_uiRows ? m_uiCellsPerRow : m_uiRows) + 2;
    for (std::uint64_t ulPass = 0; ulPass < ulMaxPasses; ++ulPass) {
        bool bFound = false;
        std::uint16_t usBest = 0;
        auto Test = [&](std::uint32_t uiX, std::uint32_t uiY) {
            if (IsBlockedCell(uiX, uiY)) {
                return;
            }
            const std::uint16_t usDistance =
                static_cast<std::uint16_t>(Distance(uiX, m_kStart.x) + Distance(uiY, m_kStart.y));
            if (!bFound || usDistance < usBest) {
                bFound = true;
                usBest = usDistance;
                m_kCursor = PathCell{uiX, uiY};
            }
        };
        // The rows stop before the right end; cells past the dimension are never free.
        for (std::uint32_t uiX = uiLeft; uiX < uiRight && uiX < m_uiDimension; ++uiX) {
            Test(uiX, uiTop);
            Test(uiX, uiBottom);
        }
        // The columns skip the top and the two lowest rows.
        for (std::uint32_t uiY = uiTop + 1; uiY < uiBottom - 1 && uiY < m_uiDimension; ++uiY) {
            Test(uiLeft, uiY);
            Test(uiRight, uiY);
        }
        if (bFound) {
            return true;
        }
        if (uiLeft <= m_kStart.x && m_kStart.x <= uiRight && uiTop <= m_kStart.y &&
            m_kStart.y <= uiBottom) {
            return false;
        }
        if (uiLeft > 0) {
            --uiLeft;
        }
        if (uiTop > 0) {
            --uiTop;
        }
        if (uiRight < m_uiCellsPerRow) {
            ++uiRight;
        }
        if (uiBottom < m_uiRows) {
            ++uiBottom;
        }
        if (uiLeft + uiTop == 0 && uiRight + uiBottom == m_uiCellsPerRow + m_uiRows - 2) {
            return false;
        }
    }
    return false;
}

// Expects m_kStart and m_kGoal to be set and may change the goal, which m_uiGoalReplaced reports.
// m_uiFound is 1 when the goal, or the free cell put in its place, is reached. The exits before
// the search each leave exactly one waypoint.
void PathFinder::FindPath() {
    m_uiPathCount = 0;
    m_uiGoalReplaced = 0;
    if (IsBlockedCell(m_kGoal.x, m_kGoal.y)) {
        if (!FindNearestFreeCell()) {
            m_uiFound = 0;
            m_uiGoalReplaced = 1;
            m_kGoal = m_kStart;
            m_akWaypoints[0] = m_kStart;
            m_uiWaypointCount = 1;
            return;
        }
        m_kGoal = m_kCursor;
        m_uiGoalReplaced = 1;
        m_akWaypoints[0] = m_kCursor;
        // The nearest free cell is the start itself, so there is nowhere to go: the single
        // waypoint is the start and the result is not found.
        if (m_kCursor == m_kStart) {
            m_uiFound = 0;
            m_uiWaypointCount = 1;
            return;
        }
    }
    m_kLineStart = m_kStart;
    m_kCurrent = m_kGoal;
    if (!IsLineBlocked()) {
        m_uiFound = 1;
        m_akWaypoints[0] = m_kGoal;
        m_uiWaypointCount = 1;
        return;
    }
    // PlaceWindow rewrites every mark, so the start's mark must be set after it, and priorities
    // measure the distance to m_kGoal, so the goal must be final by now. The start gets 1 even
    // when its own cell is blocked, which lets a path lead out of it.
    PlaceWindow();
    ClearOpen();
    AppendOpen(m_kStart);
    SetWindowCell(m_kStart.x, m_kStart.y, 1);
    m_uiFound = 0;
    m_kClosest = m_kStart;
    m_usClosestPriority = kUnvisited;
    SearchOpenList();
    // The open list ran empty or full, so the path leads to the taken cell closest to the goal
    // instead. If that is the start, the path and the waypoints are that one cell.
    if (m_uiFound == 0) {
        m_uiGoalReplaced = 1;
        m_kGoal = m_kClosest;
    }
    WalkBack();
    Smooth();
}

// A class is a bit set of open-list indices with a summary word behind it: the low 16 bits flag
// its non-zero words and the bits above hold the class's priority. This sets neither the priority
// nor the in-use bit, so the class must already be in use.
inline void PathFinder::SetClassBit(std::uint32_t c, std::uint32_t i) {
    std::uint64_t* const pulClass = m_pulOpenClasses + static_cast<std::size_t>(c) * kClassWords;
    pulClass[i / 64] |= std::uint64_t{1} << (i % 64);
    pulClass[kOpenWords] |= std::uint64_t{1} << (i / 64);
}

// The summary bit goes with the last index of its word. A class that runs empty keeps its in-use
// bit here; TakeSmallestOpen clears that.
inline void PathFinder::ClearClassBit(std::uint32_t c, std::uint32_t i) {
    std::uint64_t* const pulClass = m_pulOpenClasses + static_cast<std::size_t>(c) * kClassWords;
    std::uint64_t& rulWord = pulClass[i / 64];
    rulWord &= ~(std::uint64_t{1} << (i % 64));
    if (rulWord == 0) {
        pulClass[kOpenWords] &= ~(std::uint64_t{1} << (i / 64));
    }
}

void PathFinder::ClearOpen() {
    m_uiOpenCount = 0;
    m_usSmallestOpen = kUnvisited;
    if (!m_pulOpenClasses) {
        return;
    }
    // Only the classes in use hold bits.
    const std::size_t uiClasses = m_uiClassMask + std::size_t{1};
    std::uint64_t* const pulInUse = m_pulOpenClasses + uiClasses * kClassWords;
    for (std::size_t w = 0; w < uiClasses / 64; ++w) {
        // Each round drops the lowest set bit: 12 (binary 1100) becomes 8, then 0.
        for (std::uint64_t ulWord = pulInUse[w]; ulWord != 0; ulWord &= ulWord - 1) {
            const std::size_t c = w * 64 + static_cast<std::size_t>(std::countr_zero(ulWord));
            std::fill(m_pulOpenClasses + c * kClassWords, m_pulOpenClasses + (c + 1) * kClassWords,
                      std::uint64_t{0});
        }
        pulInUse[w] = 0;
    }
}

// Has no capacity check; SearchOpenList sees to it that a slot is free. The priority is the
// distance left to the goal without the steps already taken, so the search heads for the goal and
// its path need not be the shortest. With the mask 255, priority 300 falls in class 44.
inline void PathFinder::AppendOpen(const PathCell& kCell) {
    const std::uint16_t usPriority = Manhattan(kCell, m_kGoal);
    const std::uint32_t i = m_uiOpenCount++;
    m_akOpen[i] = kCell;
    m_ausOpenPriority[i] = usPriority;
    if (i == 0 || usPriority < m_usSmallestOpen) {
        m_usSmallestOpen = usPriority;
    }
    if (!m_pulOpenClasses) {
        return;
    }
    const std::uint32_t c = usPriority & m_uiClassMask;
    std::uint64_t* const pulClass = m_pulOpenClasses + static_cast<std::size_t>(c) * kClassWords;
    pulClass[i / 64] |= std::uint64_t{1} << (i % 64);
    const std::uint64_t ulMeta = pulClass[kOpenWords];
    const std::uint64_t ulWordBit = std::uint64_t{1} << (i / 64);
    if ((ulMeta & 0xFFFFu) != 0) {
        pulClass[kOpenWords] = ulMeta | ulWordBit;
        return;
    }
    // A class coming into use takes the priority.
    pulClass[kOpenWords] = ulWordBit | (static_cast<std::uint64_t>(usPriority) << 16);
    m_pulOpenClasses[(m_uiClassMask + std::size_t{1}) * kClassWords + c / 64] |= std::uint64_t{1}
                                                                                 << (c % 64);
}

// Returns the index to take and updates the class bits as if the last entry had already moved
// there; the caller must then lower the count and copy that entry. Needs at least one open entry
// and the count not yet lowered.
inline std::uint32_t PathFinder::TakeSmallestOpen() {
    const std::uint32_t uiLast = m_uiOpenCount - 1;
    if (!m_pulOpenClasses) {
        return 0; // without a window only the start is ever open
    }
    // The first index of the smallest priority's class.
    const std::uint32_t c = m_usSmallestOpen & m_uiClassMask;
    const std::uint64_t* const pulClass =
        m_pulOpenClasses + static_cast<std::size_t>(c) * kClassWords;
    const std::uint32_t w =
        static_cast<std::uint32_t>(std::countr_zero(pulClass[kOpenWords] & 0xFFFFu));
    const std::uint32_t uiBest = w * 64 + static_cast<std::uint32_t>(std::countr_zero(pulClass[w]));
    // The last entry takes the taken one's place (of the same class, only its bit goes).
    const std::uint32_t cLast = m_ausOpenPriority[uiLast] & m_uiClassMask;
    // If index 2 is taken and the last index is 7, an entry of the same class leaves bit 2 set,
    // now standing for the moved entry, and only bit 7 goes. An entry of another class has its bit
    // 7 replaced by bit 2 in its own class.
    if (uiLast == uiBest || cLast != c) {
        ClearClassBit(c, uiBest);
    }
    if (uiLast != uiBest) {
        ClearClassBit(cLast, uiLast);
        if (cLast != c) {
            SetClassBit(cLast, uiBest);
        }
    }
    if ((pulClass[kOpenWords] & 0xFFFFu) != 0) {
        return uiBest;
    }
    // The class ran empty: the next smallest priority is the next class in use, wrapping.
    const std::uint32_t uiClasses = m_uiClassMask + 1;
    std::uint64_t* const pulInUse =
        m_pulOpenClasses + static_cast<std::size_t>(uiClasses) * kClassWords;
    pulInUse[c / 64] &= ~(std::uint64_t{1} << (c % 64));
    // Nothing is left to search for; the next AppendOpen fills index 0 and sets the smallest
    // priority anew.
    if (uiLast == 0) {
        return uiBest;
    }
    const std::uint32_t uiWords = uiClasses / 64;
    const std::uint32_t uiFrom = (c + 1) & m_uiClassMask;
    std::uint32_t uiWord = uiFrom / 64;
    // Masks off the classes below uiFrom in the first word. The loop can come back to this word in
    // full, which covers the classes that lie before c after wrapping.
    std::uint64_t ulBits = pulInUse[uiWord] & (~std::uint64_t{0} << (uiFrom % 64));
    for (std::uint32_t k = 0; ulBits == 0 && k < uiWords; ++k) {
        uiWord = (uiWord + 1) % uiWords;
        ulBits = pulInUse[uiWord];
    }
    const std::uint32_t cNext = uiWord * 64 + static_cast<std::uint32_t>(std::countr_zero(ulBits));
    // The class number gives only the low bits of the priority, as 44 and 300 share class 44 under
    // the mask 255, so the full value comes from the summary word.
    m_usSmallestOpen = static_cast<std::uint16_t>(
        m_pulOpenClasses[static_cast<std::size_t>(cNext) * kClassWords + kOpenWords] >> 16);
    return uiBest;
}

// Takes the open cell closest to the goal, gives its free unvisited neighbours its own mark plus
// one and opens them, until the goal is marked or the list is empty or full. Marking a cell as it
// is opened keeps it from entering the list twice.
void PathFinder::SearchOpenList() {
    // The loop works on locals (the window stores could otherwise alias the members). The
    // border and the cells that are not free hold 0, so a neighbour is an index offset and one
    // test; the last neighbour examined (inside the window) is left in the members.
    const std::int64_t lWidth = m_uiWindowWidth;
    const std::int64_t lHeight = m_uiWindowHeight;
    std::uint16_t* const pusWindow = m_pusWindow;
    const std::ptrdiff_t iStride = static_cast<std::ptrdiff_t>(lWidth) + 2;
    std::ptrdiff_t aiOffset[8];
    for (std::uint32_t i = 0; i < 8; ++i) {
        // With a window 64 wide the stride is 66, so up is -66 and the upper left is -67.
        aiOffset[i] = kNeighbourY[i] * iStride + kNeighbourX[i];
    }
    const PathCell kGoal = m_kGoal;
    // A goal outside the window gets an index no neighbour can have, so the search then ends
    // without finding it.
    const std::size_t uiGoalIndex =
        IsInWindow(kGoal.x, kGoal.y) ? WindowIndex(kGoal.x, kGoal.y) : ~std::size_t{0};
    PathCell kCursor = m_kCursor;
    std::uint8_t ucStep = m_ucNeighbourStep;
    bool bExpanded = false;
    std::int64_t lLastX = 0;
    std::int64_t lLastY = 0;
    PathCell kLast;
    while (m_uiOpenCount < kMaxOpen && m_uiFound == 0 && m_uiOpenCount > 0) {
        // The smallest priority, the earliest on ties; the last entry takes its place.
        const std::uint32_t uiBest = TakeSmallestOpen();
        const PathCell kCurrent = m_akOpen[uiBest];
        const std::uint16_t usPriority = m_ausOpenPriority[uiBest];
        m_kCurrent = kCurrent;
        if (usPriority < m_usClosestPriority) {
            m_usClosestPriority = usPriority;
            m_kClosest = kCurrent;
        }
        // The count drops only now because TakeSmallestOpen takes the last entry from it, and the
        // cell and priority were copied above because the next two lines overwrite their slot.
        --m_uiOpenCount;
        m_akOpen[uiBest] = m_akOpen[m_uiOpenCount];
        m_ausOpenPriority[uiBest] = m_ausOpenPriority[m_uiOpenCount];
        if (!IsInWindow(kCurrent.x, kCurrent.y)) {
            continue;
        }
        const std::size_t uiIndex = WindowIndex(kCurrent.x, kCurrent.y);
        const std::uint16_t usStep = static_cast<std::uint16_t>(pusWindow[uiIndex] + 1);
        bExpanded = true;
        kLast = kCurrent;
        for (std::uint32_t i = 0; i < 8; ++i) {
            const std::size_t uiNext = uiIndex + static_cast<std::size_t>(aiOffset[i]);
            if (pusWindow[uiNext] != kUnvisited) {
                continue;
            }
            pusWindow[uiNext] = usStep;
            const PathCell kNext{kCurrent.x + static_cast<std::uint32_t>(kNeighbourX[i]),
                                 kCurrent.y + static_cast<std::uint32_t>(kNeighbourY[i])};
            AppendOpen(kNext);
            // Stopping at the limit keeps AppendOpen inside its arrays. m_uiFound stays 0, so
            // FindPath turns to the closest cell.
            if (m_uiOpenCount >= kMaxOpen) {
                m_kCursor = kNext;
                m_ucNeighbourStep = static_cast<std::uint8_t>(i);
                return;
            }
            if (uiNext == uiGoalIndex) {
                m_uiFound = 1;
                kCursor = kNext;
                ucStep = static_cast<std::uint8_t>(i);
                bExpanded = false;
                break;
            }
        }
    }
    if (bExpanded) {
        // The last cell expanded looked at all eight; the cursor is its last neighbour inside
        // the window (the window places follow from the cell's).
        ucStep = 8;
        lLastX = static_cast<std::int64_t>(static_cast<std::int32_t>(kLast.x)) - m_iWindowX;
        lLastY = static_cast<std::int64_t>(static_cast<std::int32_t>(kLast.y)) - m_iWindowY;
        for (std::uint32_t i = 8; i-- > 0;) {
            const std::int64_t lNx = lLastX + kNeighbourX[i];
            const std::int64_t lNy = lLastY + kNeighbourY[i];
            if (lNx >= 0 && lNx < lWidth && lNy >= 0 && lNy < lHeight) {
                kCursor = PathCell{kLast.x + static_cast<std::uint32_t>(kNeighbourX[i]),
                                   kLast.y + static_cast<std::uint32_t>(kNeighbourY[i])};
                break;
            }
        }
    }
    m_kCursor = kCursor;
    m_ucNeighbourStep = ucStep;
}

// Builds the path from the goal back to the start, which holds the mark 1. usSmallest carries over
// from cell to cell, so each step must reach a smaller mark than all before it; a goal marked 6
// may lead through 5, 4, 3 and 2. A neighbour can also be several steps lower, which cuts off a
// detour of the search.
void PathFinder::WalkBack() {
    m_akPath[0] = m_kGoal;
    m_uiPathCount = 1;
    std::uint16_t usSmallest = kUnvisited;
    while (!(m_akPath[m_uiPathCount - 1] == m_kStart)) {
        const PathCell kLast = m_akPath[m_uiPathCount - 1];
        m_kBackStep = kLast;
        for (m_ucNeighbourStep = 0; m_ucNeighbourStep < 8; ++m_ucNeighbourStep) {
            const PathCell kNext = Neighbour(kLast, m_ucNeighbourStep);
            if (!IsInWindow(kNext.x, kNext.y) || kNext.x >= m_uiCellsPerRow ||
                kNext.y >= m_uiRows) {
                continue;
            }
            // A cell marked not free reads as unvisited.
            const std::uint16_t usMarked = m_pusWindow[WindowIndex(kNext.x, kNext.y)];
            const std::uint16_t usValue = usMarked == 0 ? kUnvisited : usMarked;
            if (usValue < usSmallest) {
                usSmallest = usValue;
                m_kBackStep = kNext;
            }
        }
        // Without a smaller neighbour the last cell is repeated until the path is full.
        m_akPath[m_uiPathCount++] = m_kBackStep;
        if (m_uiPathCount >= kMaxPath) {
            // Filling the path counts as not found; Smooth still works on the cells gathered so
            // far.
            m_uiFound = 0;
            return;
        }
    }
}

// Turns the path, stored goal first, into waypoints in walking order. From the current point it
// tests cells from the goal end, so the first clear line is the longest jump available.
void PathFinder::Smooth() {
    m_kLineStart = m_kStart;
    std::uint32_t uiLimit = m_uiPathCount;
    m_uiWaypointCount = 0;
    std::uint32_t j = 0;
    while (j < uiLimit && m_uiWaypointCount < kMaxWaypoints) {
        m_kCurrent = m_akPath[j];
        if (!IsLineBlocked()) {
            m_akWaypoints[m_uiWaypointCount++] = m_akPath[j];
            m_kLineStart = m_akPath[j];
            // Only cells nearer the goal remain. If index 4 is the first one visible from the
            // start, it becomes a waypoint and the next round tests indices 0 to 3 from there.
            // Once index 0, the goal, is taken, the limit is 0 and the loop ends.
            uiLimit = j;
            j = 0;
        } else {
            ++j;
        }
    }
}
