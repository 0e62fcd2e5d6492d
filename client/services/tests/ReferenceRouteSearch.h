#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "client/services/WaypointGraph.h"

// The reference the waypoint search is checked and timed against.
// The search as the plain sorted list it is: each entry goes behind every entry of equal cost,
// a re-entered waypoint is taken out first. The path, start first; empty when none is found
// within the map-change limit.
inline std::vector<std::int32_t> ReferencePath(const WaypointGraph& kGraph, std::int32_t iStart,
                                               std::int32_t iGoal) {
    const auto uiCount = static_cast<std::size_t>(kGraph.GetWaypointCount());
    std::vector<std::int64_t> kCost(uiCount, 0);
    std::vector<std::int32_t> kParent(uiCount, -1);
    std::vector<int> kState(uiCount, 0); // 0 unreached, 1 open, 2 closed
    std::list<std::int32_t> kOpen;
    const auto At = [](std::int32_t i) { return static_cast<std::size_t>(i); };
    kState[At(iStart)] = 2;
    std::int32_t iCurrent = iStart;
    while (true) {
        for (std::int32_t iEdge = kGraph.GetWaypoint(iCurrent)->m_iFirstEdge; iEdge >= 0;) {
            const RouteEdge* pkEdge = kGraph.GetEdge(iEdge);
            iEdge = pkEdge->m_iNext;
            const std::int32_t t = pkEdge->m_iTarget;
            const std::int64_t c = kCost[At(iCurrent)] + pkEdge->m_llCost;
            if (kState[At(t)] != 0 && (kState[At(t)] == 2 || kCost[At(t)] <= c)) {
                continue;
            }
            if (kState[At(t)] == 1) {
                kOpen.remove(t);
            }
            kCost[At(t)] = c;
            kParent[At(t)] = iCurrent;
            kState[At(t)] = 1;
            auto it = kOpen.begin();
            while (it != kOpen.end() && kCost[At(*it)] <= c) {
                ++it;
            }
            kOpen.insert(it, t);
        }
        if (kOpen.empty()) {
            break;
        }
        iCurrent = kOpen.front();
        kOpen.pop_front();
        kState[At(iCurrent)] = 2;
        if (iCurrent == iGoal) {
            break;
        }
    }
    if (kState[At(iGoal)] == 0) {
        return {};
    }
    std::vector<std::int32_t> kPath;
    std::int32_t iChanges = 0;
    std::uint32_t uiMap = kGraph.GetWaypoint(iGoal)->m_uiMapId;
    for (std::int32_t i = iGoal; i >= 0; i = kParent[At(i)]) {
        const RouteWaypoint* pkWaypoint = kGraph.GetWaypoint(i);
        if (pkWaypoint->m_uiMapId != uiMap && pkWaypoint->m_uiKind == RouteWaypoint::GATE) {
            iChanges++;
            uiMap = pkWaypoint->m_uiMapId;
        }
        kPath.insert(kPath.begin(), i);
    }
    const std::int32_t iLimit =
        kGraph.GetMapChangeLimit() +
        (kGraph.GetWaypoint(iStart)->m_uiMapKind == WaypointGraph::kMapKindNoAutoRun ? 1 : 0);
    return iChanges > iLimit ? std::vector<std::int32_t>() : kPath;
}
