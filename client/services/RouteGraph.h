#pragma once

// The auto-run of low-level players: the waypoint graph built from "MapInfo.brn",
// "MapWayPoint.brn" and "MapLinkPoint.brn" (each map's kind value from its "MapViewInfo.brn"
// row), and the walk that the game framework's update moves from waypoint to waypoint, through
// map gates, until the target is near. One graph exists, held by a global smart pointer; the
// game framework creates and builds it when it is entered. The player, the framework and its
// notice window are reached through RouteHooks.h.

#include <cstdint>

#include "client/services/WaypointGraph.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiObject.h"

class RoutePlayer;

class RouteGraph : public NiObject {
public:
    // The walk's phases.
    enum Phase : std::uint32_t {
        PHASE_WALK = 0,      // walking to an ordinary waypoint
        PHASE_GATE_NEXT = 1, // the current waypoint is a gate
        PHASE_GATE_WAIT = 2, // waiting to pass the gate
        PHASE_RESUME = 3,    // the framework says the walk may go on
    };

    // The target id that names no monster.
    static constexpr std::uint16_t kNoTarget = 65535;
    // The highest level at which auto-run is available.
    static constexpr std::uint8_t kHighestLevel = 60;
    // The distance within which a waypoint counts as reached.
    static constexpr float kArrivalDistance = 50.0f;
    // The share of the remaining way the last walk goes.
    static constexpr float kFinishShare = 0.8f;
    // The player's states in which the character is shown as its player-house model.
    static constexpr std::uint8_t kHouseStateResting = 4;
    static constexpr std::uint8_t kHouseStateStore = 5;
    // The display texts of "TextData2.brn": no auto-run on this map, too many map changes,
    // the walk stopped, the walk ends before a map without auto-run (the target's name), and
    // the arrival (the target's name).
    static constexpr std::uint32_t kTextNoAutoRunHere = 0x8D898CA0;
    static constexpr std::uint32_t kTextTooManyMapChanges = 0x0ACB7C7C;
    static constexpr std::uint32_t kTextStopped = 0x3C517589;
    static constexpr std::uint32_t kTextEndsBeforeMap = 0xDCEAC7E9;
    static constexpr std::uint32_t kTextArrived = 0x9F99D2D8;
    // The notice colour and times.
    static constexpr NiColorRGBA kNoticeColour{1.0f, 144.0f / 255.0f, 0.0f, 1.0f};
    static constexpr float kNoticeSeconds = 3.0f;
    static constexpr float kArrivalSeconds = 5.0f;

    // RouteGraph
    //   Not built, not running, phase 0, no target, not available.
    RouteGraph() = default;

    // Build
    //   Builds the graph from the map tables with a map-change limit of 4 and makes auto-run
    //   available when the player's level is at most 60; true when built. False, not built,
    //   when a table is missing or empty, a map has no "MapViewInfo.brn" row, or a waypoint or
    //   link row is missing or too short. A map row too short for its name is skipped.
    bool Build();

    // StartAutoRun
    //   Starts a walk from the start position on the start map to the target position on the
    //   target map (names up to 12 bytes), showing the monster targetId's name on arrival;
    //   true when it started, the path was refused (a notice says why) or start and target
    //   share their nearest waypoint (the character walks straight to 80% of the way). False
    //   without a framework and its notice window, an unbuilt graph, a player above level 60
    //   or in a house state, a start map without auto-run (a notice says so), or start or
    //   target without a waypoint nearby.
    bool StartAutoRun(const NiPoint3& kStart, const NiPoint3& kTarget, const char* pcStartMap,
                      const char* pcTargetMap, std::uint16_t usTargetId);

    // UpdateAutoRun
    //   One frame of the walk: follows availability to the player's level, then moves the walk
    //   on; nothing before the graph is built or without a player.
    void UpdateAutoRun();

    // FinishAutoRun
    //   Ends the walk: shows the arrival text with the target's name when a target is set and
    //   the framework runs; kDestination = the player's position + 80% of the way to the
    //   target position (from the start position without a player). Not running, no target.
    void FinishAutoRun(NiPoint3& kDestination);

    bool IsBuilt() const { return m_bBuilt; }
    WaypointGraph& GetWaypointGraph() { return m_kGraph; }
    const WaypointGraph& GetWaypointGraph() const { return m_kGraph; }
    bool IsAutoRunning() const { return m_bAutoRunning; }
    // SetAutoRunning
    //   The framework's handlers stop a walk by clearing it.
    void SetAutoRunning(bool bAutoRunning) { m_bAutoRunning = bAutoRunning; }
    const RouteWaypoint* GetCurrentWaypoint() const { return m_pkCurrent; }
    std::uint32_t GetPhase() const { return m_uiPhase; }
    // SetPhase
    //   The framework's handler sets PHASE_RESUME once the gate was passed.
    void SetPhase(std::uint32_t uiPhase) { m_uiPhase = uiPhase; }
    const NiPoint3& GetTargetPosition() const { return m_kTargetPosition; }
    const NiPoint3& GetStartPosition() const { return m_kStartPosition; }
    std::uint16_t GetTargetId() const { return m_usTargetId; }
    bool IsAvailable() const { return m_bAvailable; }

private:
    // BuildMaps / BuildWaypoints / BuildLinks
    //   Build's steps over one table each; false when the build fails there.
    bool BuildMaps();
    bool BuildWaypoints();
    bool BuildLinks();

    // ShowNotice
    //   Clears the notice window when asked and shows the text in the notice colour for 3
    //   seconds; nothing without a framework or its window.
    static void ShowNotice(std::uint32_t uiTextId, bool bClearFirst);

    // ShowWithTargetName
    //   Shows the text formatted with the target's name in the window's default colour for 5
    //   seconds; nothing without a framework or its window.
    void ShowWithTargetName(std::uint32_t uiTextId) const;

    // WalkTo
    //   One walk order: no command on arrival, destination (x, y, 0), move started.
    static void WalkTo(RoutePlayer& kPlayer, float fX, float fY);

    // FinishAndWalk
    //   FinishAutoRun, and the character walks to its destination.
    void FinishAndWalk(RoutePlayer& kPlayer);

    // TakeNextWaypoint
    //   The next waypoint off the path list as the current one; null at the end.
    const RouteWaypoint* TakeNextWaypoint();

    // ArriveAtGate
    //   Step of the walk when the current gate is reached in phase 1.
    void ArriveAtGate(RoutePlayer& kPlayer);

    bool m_bBuilt = false;
    WaypointGraph m_kGraph;
    bool m_bAutoRunning = false;
    const RouteWaypoint* m_pkCurrent = nullptr;
    std::uint32_t m_uiPhase = PHASE_WALK;
    NiPoint3 m_kTargetPosition;
    NiPoint3 m_kStartPosition;
    std::uint16_t m_usTargetId = kNoTarget;
    bool m_bAvailable = false;
};

using RouteGraphPtr = NiRefPtr<RouteGraph>;

// CreateRouteGraph
//   Creates the one graph when there is none; an existing graph stays as it is.
void CreateRouteGraph();

// GetRouteGraph
//   The one graph; null before CreateRouteGraph.
RouteGraphPtr GetRouteGraph();

// ReleaseRouteGraph
//   Lets go of the one graph (at exit, and between tests).
void ReleaseRouteGraph();
