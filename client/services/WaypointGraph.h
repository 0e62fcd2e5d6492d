#pragma once

// The waypoint graph of the auto-run: maps, waypoints on them and weighted edges between the
// waypoints. A path is the cheapest chain of edges from one waypoint to another, found by a
// uniform-cost search whose open list keeps equal costs first in, first out, so that of two
// equally cheap paths the one whose waypoint entered the list first wins. Costs and squared
// distances are 64-bit: coordinates are 32-bit and their products overflow 32 bits beyond
// 46,340 units.

#include <cstddef>
#include <cstdint>
#include <vector>

// The 12 bytes of a map name, compared whole.
struct RouteMapName {
    static constexpr std::size_t kSize = 12;

    char m_acBytes[kSize] = {};

    // FromText
    //   The name of a text: its bytes up to the terminator or the 12th byte, zero padded; a null
    //   text gives 12 zeros.
    static RouteMapName FromText(const char* pcText);

    // FromField
    //   The 12 bytes of a table field as they stand.
    static RouteMapName FromField(const std::uint8_t* pucField);

    // operator==
    //   True when all 12 bytes are equal.
    bool operator==(const RouteMapName& kOther) const;
};

// One edge, in the list of the waypoint it leaves.
struct RouteEdge {
    std::int64_t m_llCost = 0;
    std::int32_t m_iTarget = -1; // the waypoint it leads to
    std::int32_t m_iNext = -1;   // the next edge of the same waypoint, -1 at the end
};

struct RouteMap {
    std::uint32_t m_uiMapId = 0;
    RouteMapName m_kName;
    std::uint32_t m_uiMapKind = 0; // 1: no auto-run starts here, and one that reaches it ends
};

struct RouteWaypoint {
    enum Kind : std::uint32_t { ORDINARY = 1, GATE = 2 };
    enum SearchState : std::uint32_t { NONE = 0, OPEN = 1, CLOSED = 2 };

    std::int32_t m_iNumber = -1;
    std::uint32_t m_uiMapId = 0xFFFFFFFF;
    std::int32_t m_iX = -1;
    std::int32_t m_iY = -1;
    std::uint32_t m_uiKind = 0;
    std::uint32_t m_uiMapKind = 0;             // copied from its map
    std::uint32_t m_uiGeneration = 0xFFFFFFFF; // the search that last reached it
    std::int64_t m_llCost = 0;                 // path cost from the search's start
    std::int32_t m_iParent = -1;
    std::uint32_t m_uiState = NONE;
    std::int32_t m_iFirstEdge = -1; // the newest edge leaving it, -1 none
};

class WaypointGraph {
public:
    // The status after a path was refused for crossing more maps than the limit allows.
    static constexpr std::int32_t kStatusTooManyMapChanges = 100;
    static constexpr std::int32_t kDefaultMapChangeLimit = 4;
    // The map kind value of maps on which auto-run cannot start.
    static constexpr std::uint32_t kMapKindNoAutoRun = 1;
    // Link directions.
    static constexpr std::uint16_t kBothWays = 0;
    static constexpr std::uint16_t kOneWay = 1;

    // WaypointGraph
    //   An empty graph: no capacity, status 0, generation 0.
    WaypointGraph() = default;

    // Init
    //   Empties the graph and makes room for the waypoints and maps; false, the graph left
    //   empty without room, when any of the three is below 1. Every waypoint slot starts
    //   unnumbered at (-1, -1) without edges.
    bool Init(std::int32_t iWaypointCapacity, std::int32_t iMapCapacity,
              std::int32_t iMapChangeLimit);

    // AddMap
    //   Adds a map; false when the maps are full or a map of the same id or name is present.
    bool AddMap(std::uint32_t uiMapId, const RouteMapName& kName, std::uint32_t uiMapKind);

    // AddWaypoint
    //   Gives the next number to a waypoint of a known map with non-negative coordinates and
    //   kind 1 or 2, which takes its map's kind value; -1, nothing added, for any other or when
    //   the waypoints are full.
    std::int32_t AddWaypoint(std::uint32_t uiMapId, std::int32_t iX, std::int32_t iY,
                             std::uint32_t uiKind);

    // AddLink
    //   Links two different existing waypoints: a negative cost becomes the truncated distance
    //   between them on one map, 0 across maps; direction 1 adds the edge from -> to, 0 both
    //   ways with the same cost. False, nothing added, for unknown or equal waypoints and other
    //   directions.
    bool AddLink(std::uint32_t uiFrom, std::uint32_t uiTo, std::int32_t iCost,
                 std::uint16_t usDirection);

    // FindPath
    //   Searches the cheapest path from start to goal and keeps it as the path list, start
    //   first; true when found within the map-change limit (one more when the start's map has
    //   kind value 1). False for equal, negative or unknown waypoints, an empty graph, no path,
    //   or too many map changes (status 100). Status is 0 on every other exit.
    bool FindPath(std::int32_t iStart, std::int32_t iGoal);

    // QueryPath
    //   Both non-negative: searches a new path and takes its first waypoint (the start) off the
    //   path list; null there when there is none, true all the same. Both negative: takes the
    //   next waypoint off the path list, null at its end; true. False (null) for a start equal
    //   to a positive goal, a waypoint not below the count, or one negative and one not.
    bool QueryPath(std::int32_t iStart, std::int32_t iGoal, const RouteWaypoint*& pkOut);

    // FindNearestByMapName
    //   FindNearest on the map of that name (up to 12 bytes); false when no map has it.
    bool FindNearestByMapName(const char* pcMapName, std::int32_t iX, std::int32_t iY,
                              const RouteWaypoint*& pkOut) const;

    // FindNearest
    //   The waypoint of the map closest to (x, y), the lower number on a tie; false (null) when
    //   the map is unknown or has no waypoint, x or y is negative, or the winner is waypoint 0.
    bool FindNearest(std::uint32_t uiMapId, std::int32_t iX, std::int32_t iY,
                     const RouteWaypoint*& pkOut) const;

    // FindMap / FindMapByName
    //   The map of that id or name; null when there is none.
    const RouteMap* FindMap(std::uint32_t uiMapId) const;
    const RouteMap* FindMapByName(const RouteMapName& kName) const;

    // TakeStatus
    //   The status, which goes back to 0.
    std::int32_t TakeStatus();

    // GetWaypoint
    //   The waypoint of that number; null when there is none.
    const RouteWaypoint* GetWaypoint(std::int32_t iNumber) const;

    // GetMap
    //   The map at index (in the order they were added); null past the maps.
    const RouteMap* GetMap(std::int32_t iIndex) const;

    // GetEdge
    //   The edge of that index; null past the edges.
    const RouteEdge* GetEdge(std::int32_t iEdge) const;

    std::int32_t GetStatus() const { return m_iStatus; }
    std::int32_t GetWaypointCapacity() const { return m_iWaypointCapacity; }
    std::int32_t GetMapCapacity() const { return m_iMapCapacity; }
    std::int32_t GetMapChangeLimit() const { return m_iMapChangeLimit; }
    std::int32_t GetWaypointCount() const { return m_iWaypointCount; }
    std::int32_t GetMapCount() const { return m_iMapCount; }
    std::size_t GetEdgeCount() const { return m_kEdges.size(); }
    std::uint32_t GetGeneration() const { return m_uiGeneration; }

    // GetPath
    //   The waypoints still on the path list, start (or the next to take) first.
    std::vector<std::int32_t> GetPath() const;

private:
    // One entry of the open list: ordered by cost, then by the order of entry.
    struct OpenEntry {
        std::int64_t m_llCost;
        std::uint64_t m_ullOrder;
        std::int32_t m_iWaypoint;
    };

    // AddEdge
    //   Puts an edge to iTo at the front of iFrom's list.
    void AddEdge(std::int32_t iFrom, std::int32_t iTo, std::int64_t llCost);

    // OpenWaypoint
    //   Enters a waypoint into the open list behind every entry of equal cost.
    void OpenWaypoint(std::int32_t iWaypoint, std::int32_t iParent, std::int64_t llCost);

    // TakeCheapestOpen
    //   Takes the first waypoint of the open list and closes it; -1 when the list is empty.
    std::int32_t TakeCheapestOpen();

    // Search
    //   FindPath's work between its entry and its exit.
    bool Search(std::int32_t iStart, std::int32_t iGoal);

    // EndSearch
    //   Every search's exit: the next generation and an empty open list.
    void EndSearch();

    std::int32_t m_iStatus = 0;
    std::int32_t m_iWaypointCapacity = 0;
    std::int32_t m_iMapCapacity = 0;
    std::int32_t m_iMapChangeLimit = kDefaultMapChangeLimit;
    std::int32_t m_iWaypointCount = 0;
    std::int32_t m_iMapCount = 0;
    std::vector<RouteWaypoint> m_kWaypoints;
    std::vector<RouteMap> m_kMaps;
    std::vector<RouteEdge> m_kEdges;
    std::uint32_t m_uiGeneration = 0;
    // The path list, last waypoint first, so that the next one to take is at the back.
    std::vector<std::int32_t> m_kPath;
    // The open list as a heap, and for each waypoint the order of its live entry there: an
    // entry whose order differs was taken out when its waypoint was entered again.
    std::vector<OpenEntry> m_kOpen;
    std::vector<std::uint64_t> m_kOpenOrder;
    std::uint64_t m_ullNextOrder = 0;
};
