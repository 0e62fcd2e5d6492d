/*
 * Stores maps, waypoints and one-way edges in arrays that refer to each other by index, and finds
 * least-cost paths with Dijkstra's algorithm. Init comes first, then maps, then their waypoints,
 * then links, since each step needs the one before. FindPath runs Search and closes it with
 * EndSearch; QueryPath then hands the path out one waypoint per call. A generation number tells
 * which waypoints the current search has reached, so their search data need not be wiped between
 * searches.
 */
#include "client/services/WaypointGraph.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The generation a waypoint carries before any search reached it.
constexpr std::uint32_t kNoGeneration = 0xFFFFFFFF;

// SquaredDistance
//   dx * dx + dy * dy of two points with 32-bit coordinates, in 64 bits (at most 2^63 - 2^33 + 2
//   for non-negative coordinates, and below 2^64 for any).
std::uint64_t SquaredDistance(std::int32_t iX0, std::int32_t iY0, std::int32_t iX1,
                              std::int32_t iY1) {
    // Widened for the squares: a difference of 50000 already gives 2500000000, too much for a
    // signed 32-bit value. AddWaypoint and FindNearest let only non-negative coordinates get here,
    // so each square stays below 2^62.
    const std::int64_t llDx = static_cast<std::int64_t>(iX1) - iX0;
    const std::int64_t llDy = static_cast<std::int64_t>(iY1) - iY0;
    return static_cast<std::uint64_t>(llDx * llDx) + static_cast<std::uint64_t>(llDy * llDy);
}

// TruncatedRoot
//   The largest r with r * r <= ullValue.
std::int64_t TruncatedRoot(std::uint64_t ullValue) {
    auto ullRoot = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(ullValue)));
    // The double root can be one off either way for values beyond 2^52.
    while (ullRoot > 0 && ullRoot * ullRoot > ullValue) {
        ullRoot--;
    }
    while ((ullRoot + 1) * (ullRoot + 1) <= ullValue) {
        ullRoot++;
    }
    return static_cast<std::int64_t>(ullRoot);
}

// Later
//   The heap order of the open list: true when a comes after b (higher cost, or equal cost and
//   entered later), so that the heap's top is the first entry of the sorted list.
template <class Entry>
bool Later(const Entry& kA, const Entry& kB) {
    if (kA.m_llCost != kB.m_llCost) {
        return kA.m_llCost > kB.m_llCost;
    }
    // Each opening within a search gets its own order, so no two entries tie and equal costs are
    // taken in the order they were entered.
    return kA.m_ullOrder > kB.m_ullOrder;
}

} // namespace

RouteMapName RouteMapName::FromText(const char* pcText) {
    RouteMapName kName;
    // A text of kSize bytes or more is cut to kSize and stored without a terminator; a null text
    // gives the default name.
    if (pcText != nullptr) {
        std::memcpy(kName.m_acBytes, pcText, strnlen(pcText, kSize));
    }
    return kName;
}

RouteMapName RouteMapName::FromField(const std::uint8_t* pucField) {
    RouteMapName kName;
    std::memcpy(kName.m_acBytes, pucField, kSize);
    return kName;
}

bool RouteMapName::operator==(const RouteMapName& kOther) const {
    // Compares all kSize bytes, including those behind a terminator, so two names are equal only
    // when their padding is too.
    return std::memcmp(m_acBytes, kOther.m_acBytes, kSize) == 0;
}

bool WaypointGraph::Init(std::int32_t iWaypointCapacity, std::int32_t iMapCapacity,
                         std::int32_t iMapChangeLimit) {
    m_iStatus = 0;
    m_iWaypointCount = 0;
    m_iMapCount = 0;
    m_kWaypoints.clear();
    m_kMaps.clear();
    m_kEdges.clear();
    m_kPath.clear();
    m_kOpen.clear();
    m_kOpenOrder.clear();
    // The old graph is already gone at this point. Refused limits leave both capacities at 0,
    // which makes AddMap and AddWaypoint refuse everything until an Init succeeds.
    if (iWaypointCapacity < 1 || iMapCapacity < 1 || iMapChangeLimit < 1) {
        m_iWaypointCapacity = 0;
        m_iMapCapacity = 0;
        return false;
    }
    m_iWaypointCapacity = iWaypointCapacity;
    m_iMapCapacity = iMapCapacity;
    m_iMapChangeLimit = iMapChangeLimit;
    // Made at full capacity at once, so the array never moves before the next Init and the
    // waypoint pointers given out by FindNearest and QueryPath stay valid until then. m_kOpenOrder
    // runs parallel to it.
    m_kWaypoints.assign(static_cast<std::size_t>(iWaypointCapacity), RouteWaypoint());
    m_kMaps.reserve(static_cast<std::size_t>(iMapCapacity));
    m_kOpenOrder.assign(static_cast<std::size_t>(iWaypointCapacity), 0);
    return true;
}

bool WaypointGraph::AddMap(std::uint32_t uiMapId, const RouteMapName& kName,
                           std::uint32_t uiMapKind) {
    // Ids and names must both be unique, because each lookup stops at its first match.
    if (m_iMapCount >= m_iMapCapacity || FindMap(uiMapId) != nullptr ||
        FindMapByName(kName) != nullptr) {
        return false;
    }
    m_kMaps.push_back(RouteMap{uiMapId, kName, uiMapKind});
    m_iMapCount++;
    return true;
}

std::int32_t WaypointGraph::AddWaypoint(std::uint32_t uiMapId, std::int32_t iX, std::int32_t iY,
                                        std::uint32_t uiKind) {
    const RouteMap* pkMap = FindMap(uiMapId);
    if (m_iWaypointCount >= m_iWaypointCapacity || iX < 0 || iY < 0 || pkMap == nullptr ||
        (uiKind != RouteWaypoint::ORDINARY && uiKind != RouteWaypoint::GATE)) {
        return -1;
    }
    RouteWaypoint& kWaypoint = m_kWaypoints[static_cast<std::size_t>(m_iWaypointCount)];
    kWaypoint.m_iNumber = m_iWaypointCount;
    kWaypoint.m_uiMapId = uiMapId;
    kWaypoint.m_iX = iX;
    kWaypoint.m_iY = iY;
    kWaypoint.m_uiKind = uiKind;
    // Copied from the map so that Search can read the start's map kind without a lookup.
    kWaypoint.m_uiMapKind = pkMap->m_uiMapKind;
    return m_iWaypointCount++;
}

bool WaypointGraph::AddLink(std::uint32_t uiFrom, std::uint32_t uiTo, std::int32_t iCost,
                            std::uint16_t usDirection) {
    const auto uiCount = static_cast<std::uint32_t>(m_iWaypointCount);
    if (uiFrom >= uiCount || uiTo >= uiCount || uiFrom == uiTo ||
        (usDirection != kBothWays && usDirection != kOneWay)) {
        return false;
    }
    const RouteWaypoint& kFrom = m_kWaypoints[uiFrom];
    const RouteWaypoint& kTo = m_kWaypoints[uiTo];
    std::int64_t llCost = iCost;
    // A negative cost asks for a computed one: the distance rounded down on the same map, 0
    // between maps, whose coordinates do not compare. From (0, 0) to (2, 2) the square is 8 and
    // the cost 2. No edge thus has a negative cost, which Search needs in order to close a
    // waypoint for good.
    if (iCost < 0) {
        llCost = kFrom.m_uiMapId == kTo.m_uiMapId
                     ? TruncatedRoot(SquaredDistance(kFrom.m_iX, kFrom.m_iY, kTo.m_iX, kTo.m_iY))
                     : 0;
    }
    const auto iFrom = static_cast<std::int32_t>(uiFrom);
    const auto iTo = static_cast<std::int32_t>(uiTo);
    AddEdge(iFrom, iTo, llCost);
    if (usDirection == kBothWays) {
        AddEdge(iTo, iFrom, llCost);
    }
    return true;
}

void WaypointGraph::AddEdge(std::int32_t iFrom, std::int32_t iTo, std::int64_t llCost) {
    RouteWaypoint& kFrom = m_kWaypoints[static_cast<std::size_t>(iFrom)];
    // Puts the edge at the head of the waypoint's list, so the newest is walked first: if edges 0
    // and 1 leave the same waypoint, its first edge is 1, whose next is 0.
    m_kEdges.push_back(RouteEdge{llCost, iTo, kFrom.m_iFirstEdge});
    kFrom.m_iFirstEdge = static_cast<std::int32_t>(m_kEdges.size() - 1);
}

const RouteMap* WaypointGraph::FindMap(std::uint32_t uiMapId) const {
    for (const RouteMap& kMap : m_kMaps) {
        if (kMap.m_uiMapId == uiMapId) {
            return &kMap;
        }
    }
    return nullptr;
}

const RouteMap* WaypointGraph::FindMapByName(const RouteMapName& kName) const {
    for (const RouteMap& kMap : m_kMaps) {
        if (kMap.m_kName == kName) {
            return &kMap;
        }
    }
    return nullptr;
}

void WaypointGraph::OpenWaypoint(std::int32_t iWaypoint, std::int32_t iParent,
                                 std::int64_t llCost) {
    const auto uiIndex = static_cast<std::size_t>(iWaypoint);
    RouteWaypoint& kWaypoint = m_kWaypoints[uiIndex];
    kWaypoint.m_iParent = iParent;
    kWaypoint.m_llCost = llCost;
    kWaypoint.m_uiState = RouteWaypoint::OPEN;
    kWaypoint.m_uiGeneration = m_uiGeneration;
    // A fresh order puts it behind every entry of equal cost and retires an earlier entry.
    const std::uint64_t ullOrder = m_ullNextOrder++;
    m_kOpenOrder[uiIndex] = ullOrder;
    m_kOpen.push_back(OpenEntry{llCost, ullOrder, iWaypoint});
    std::push_heap(m_kOpen.begin(), m_kOpen.end(), Later<OpenEntry>);
}

// An entry that was replaced stays in the heap until it surfaces here. If waypoint 5 is opened at
// cost 10 with order 3 and again at cost 7 with order 6, m_kOpenOrder[5] is 6; the entry with
// order 3 no longer matches and is skipped. Answers -1 once no live entry is left.
std::int32_t WaypointGraph::TakeCheapestOpen() {
    while (!m_kOpen.empty()) {
        std::pop_heap(m_kOpen.begin(), m_kOpen.end(), Later<OpenEntry>);
        const OpenEntry kEntry = m_kOpen.back();
        m_kOpen.pop_back();
        const auto uiIndex = static_cast<std::size_t>(kEntry.m_iWaypoint);
        RouteWaypoint& kWaypoint = m_kWaypoints[uiIndex];
        if (m_kOpenOrder[uiIndex] != kEntry.m_ullOrder ||
            kWaypoint.m_uiState != RouteWaypoint::OPEN) {
            continue; // taken out when its waypoint was entered again at a lower cost
        }
        kWaypoint.m_uiState = RouteWaypoint::CLOSED;
        return kEntry.m_iWaypoint;
    }
    return -1;
}

void WaypointGraph::EndSearch() {
    m_uiGeneration++;
    if (m_uiGeneration == kNoGeneration) {
        // The mark of unreached waypoints comes round: start the count again.
        for (RouteWaypoint& kWaypoint : m_kWaypoints) {
            // Otherwise a waypoint last reached in an earlier generation 0 would pass for reached
            // in the new one.
            kWaypoint.m_uiGeneration = kNoGeneration;
        }
        m_uiGeneration = 0;
    }
    m_kOpen.clear();
    // Orders can restart because the heap holding the old ones has just been emptied.
    m_ullNextOrder = 0;
}

bool WaypointGraph::FindPath(std::int32_t iStart, std::int32_t iGoal) {
    m_iStatus = 0;
    const bool bFound = Search(iStart, iGoal);
    // Must run whatever the result, since Search can return with entries still in the heap and
    // waypoints marked with the current generation.
    EndSearch();
    return bFound;
}

bool WaypointGraph::Search(std::int32_t iStart, std::int32_t iGoal) {
    if (iStart == iGoal || iStart < 0 || iGoal < 0 || iStart >= m_iWaypointCount ||
        iGoal >= m_iWaypointCount || m_iWaypointCount == 0) {
        return false;
    }
    // Parent -1 ends the walks back from the goal. The start is the only entry, so the next take
    // returns it.
    OpenWaypoint(iStart, -1, 0);
    std::int32_t iCurrent = TakeCheapestOpen();
    while (true) {
        const RouteWaypoint& kCurrent = m_kWaypoints[static_cast<std::size_t>(iCurrent)];
        for (std::int32_t iEdge = kCurrent.m_iFirstEdge; iEdge >= 0;) {
            const RouteEdge& kEdge = m_kEdges[static_cast<std::size_t>(iEdge)];
            // Advanced before the checks, so that continue moves on to the next edge.
            iEdge = kEdge.m_iNext;
            if (kEdge.m_iTarget < 0 || kEdge.m_iTarget >= m_iWaypointCount) {
                return false; // an edge without a target
            }
            const RouteWaypoint& kTarget = m_kWaypoints[static_cast<std::size_t>(kEdge.m_iTarget)];
            const std::int64_t llCost = kCurrent.m_llCost + kEdge.m_llCost;
            // Cost and state count only if the generation is current; otherwise they are left from
            // an earlier search and the waypoint is unreached. At equal cost the first parent
            // stays.
            if (kTarget.m_uiGeneration == m_uiGeneration &&
                (kTarget.m_uiState == RouteWaypoint::CLOSED || kTarget.m_llCost <= llCost)) {
                continue;
            }
            OpenWaypoint(kEdge.m_iTarget, iCurrent, llCost);
        }
        iCurrent = TakeCheapestOpen();
        // The goal is final when taken, not when first seen: opened at cost 10, it may still be
        // reopened at 7 by another way. A negative number means that everything reachable is
        // closed.
        if (iCurrent < 0 || iCurrent == iGoal) {
            break;
        }
    }

    const RouteWaypoint& kGoal = m_kWaypoints[static_cast<std::size_t>(iGoal)];
    if (kGoal.m_uiGeneration != m_uiGeneration) {
        return false;
    }
    // Count the map changes from the goal back to the start: a gate on another map than the
    // last one seen.
    std::int32_t iChanges = 0;
    std::uint32_t uiMapId = kGoal.m_uiMapId;
    for (std::int32_t iWaypoint = iGoal; iWaypoint >= 0;) {
        const RouteWaypoint& kWaypoint = m_kWaypoints[static_cast<std::size_t>(iWaypoint)];
        if (kWaypoint.m_uiGeneration != m_uiGeneration) {
            return false;
        }
        // A waypoint that is no gate neither counts nor changes the remembered map. Walking back
        // from map 3 through a gate on map 2 and then one on map 1 gives 2 changes.
        if (kWaypoint.m_uiMapId != uiMapId && kWaypoint.m_uiKind == RouteWaypoint::GATE) {
            iChanges++;
            uiMapId = kWaypoint.m_uiMapId;
        }
        iWaypoint = kWaypoint.m_iParent;
    }
    const RouteWaypoint& kStart = m_kWaypoints[static_cast<std::size_t>(iStart)];
    // A start on a map of kind kMapKindNoAutoRun is allowed one change more: with a limit of 3, 4
    // changes pass and 5 fail. Only the cheapest path is judged; a costlier one with fewer changes
    // is not tried.
    const std::int32_t iLimit =
        m_iMapChangeLimit + (kStart.m_uiMapKind == kMapKindNoAutoRun ? 1 : 0);
    if (iChanges > iLimit) {
        m_iStatus = kStatusTooManyMapChanges;
        return false;
    }
    m_kPath.clear();
    // Stored goal first and start last, so that QueryPath can take the next step off the back.
    for (std::int32_t iWaypoint = iGoal; iWaypoint >= 0;
         iWaypoint = m_kWaypoints[static_cast<std::size_t>(iWaypoint)].m_iParent) {
        m_kPath.push_back(iWaypoint);
    }
    return true;
}

// A non-negative pair searches and gives the first step; a negative pair continues the stored
// path. If 4 to 9 leads through 7, the path is stored as 9, 7, 4: the call with 4 and 9 gives 4,
// and calls with -1 and -1 then give 7, 9 and null. True only says that the arguments were
// accepted; a null pkOut means no path or no step left.
bool WaypointGraph::QueryPath(std::int32_t iStart, std::int32_t iGoal,
                              const RouteWaypoint*& pkOut) {
    pkOut = nullptr;
    if ((iStart == iGoal && iStart > 0) || iStart >= m_iWaypointCount ||
        iGoal >= m_iWaypointCount || ((iStart < 0) != (iGoal < 0))) {
        return false;
    }
    if (iStart >= 0) {
        // Search replaces the path only on success, so without this a failed search would hand out
        // steps of the previous path.
        m_kPath.clear();
        FindPath(iStart, iGoal);
    }
    if (!m_kPath.empty()) {
        pkOut = &m_kWaypoints[static_cast<std::size_t>(m_kPath.back())];
        m_kPath.pop_back();
    }
    return true;
}

bool WaypointGraph::FindNearestByMapName(const char* pcMapName, std::int32_t iX, std::int32_t iY,
                                         const RouteWaypoint*& pkOut) const {
    pkOut = nullptr;
    const RouteMap* pkMap = FindMapByName(RouteMapName::FromText(pcMapName));
    return pkMap != nullptr && FindNearest(pkMap->m_uiMapId, iX, iY, pkOut);
}

bool WaypointGraph::FindNearest(std::uint32_t uiMapId, std::int32_t iX, std::int32_t iY,
                                const RouteWaypoint*& pkOut) const {
    pkOut = nullptr;
    if (FindMap(uiMapId) == nullptr || iX < 0 || iY < 0) {
        return false;
    }
    const RouteWaypoint* pkBest = nullptr;
    std::uint64_t ullBest = 0;
    for (std::int32_t i = 0; i < m_iWaypointCount; i++) {
        const RouteWaypoint& kWaypoint = m_kWaypoints[static_cast<std::size_t>(i)];
        if (kWaypoint.m_uiMapId != uiMapId) {
            continue;
        }
        const std::uint64_t ullDistance = SquaredDistance(iX, iY, kWaypoint.m_iX, kWaypoint.m_iY);
        // Squares order the same way as distances, so no root is needed. The strict comparison
        // lets the lowest number win a tie.
        if (pkBest == nullptr || ullDistance < ullBest) {
            pkBest = &kWaypoint;
            ullBest = ullDistance;
        }
    }
    // Waypoint 0 as the nearest is answered like no waypoint at all: false, with pkOut null.
    if (pkBest == nullptr || pkBest->m_iNumber == 0) {
        return false;
    }
    pkOut = pkBest;
    return true;
}

// Reading resets the status, so a refusal for too many map changes is reported once; FindPath also
// resets it at its start.
std::int32_t WaypointGraph::TakeStatus() {
    const std::int32_t iStatus = m_iStatus;
    m_iStatus = 0;
    return iStatus;
}

const RouteWaypoint* WaypointGraph::GetWaypoint(std::int32_t iNumber) const {
    // Checked against the count, not the array's size, because the array already holds unused
    // waypoints up to its capacity.
    if (iNumber < 0 || iNumber >= m_iWaypointCount) {
        return nullptr;
    }
    return &m_kWaypoints[static_cast<std::size_t>(iNumber)];
}

const RouteMap* WaypointGraph::GetMap(std::int32_t iIndex) const {
    if (iIndex < 0 || iIndex >= m_iMapCount) {
        return nullptr;
    }
    return &m_kMaps[static_cast<std::size_t>(iIndex)];
}

const RouteEdge* WaypointGraph::GetEdge(std::int32_t iEdge) const {
    if (iEdge < 0 || static_cast<std::size_t>(iEdge) >= m_kEdges.size()) {
        return nullptr;
    }
    return &m_kEdges[static_cast<std::size_t>(iEdge)];
}

// Reversed into walking order, start first. Steps already handed out by QueryPath are no longer in
// it.
std::vector<std::int32_t> WaypointGraph::GetPath() const {
    return std::vector<std::int32_t>(m_kPath.rbegin(), m_kPath.rend());
}
