#pragma once

// What the route graph's auto-run asks of the subsystems above the services: the player's
// character and record (the characters install it), and the game framework with its
// centre-screen notice window (the framework installs it while it runs). Nothing is installed
// at first: without a player the walk does nothing, without a framework no auto-run starts.
// Sends go through the zone send (SendZoneMessage, ZoneSend.h).

#include <cstdint>

#include "engine/core/math/NiColor.h"
#include "engine/core/math/NiPoint3.h"

// The player's character and record as the walk sees them.
class RoutePlayer {
public:
    virtual ~RoutePlayer() = default;

    // GetLevel
    //   The player's level from the player record.
    virtual std::uint8_t GetLevel() const = 0;

    // GetPosition
    //   Where the character stands.
    virtual NiPoint3 GetPosition() const = 0;

    // GetState
    //   The character's state number; 4 and 5 are the player-house model states.
    virtual std::uint8_t GetState() const = 0;

    // IsProducing / IsCollecting / IsRestarting
    //   True while the current action is "ActionProduct", "ActionCollect" or "Restart".
    virtual bool IsProducing() const = 0;
    virtual bool IsCollecting() const = 0;
    virtual bool IsRestarting() const = 0;

    // IsPreparingMove
    //   The busy test: true while another move is being prepared.
    virtual bool IsPreparingMove() const = 0;

    // SetCommandOnArrival
    //   The command run when the move arrives; 0 is none.
    virtual void SetCommandOnArrival(std::uint32_t uiCommand) = 0;

    // SetMoveDestination
    //   Where the next move goes.
    virtual void SetMoveDestination(const NiPoint3& kDestination) = 0;

    // UpdateMoveCommand
    //   Starts the move to the destination.
    virtual void UpdateMoveCommand() = 0;

    // TargetNearestGateKeeper
    //   Makes the nearest non-player character whose view row has role 5 (a gate keeper) the
    //   character's target; nothing when there is none.
    virtual void TargetNearestGateKeeper() = 0;
};

// The centre-screen notice window.
class RouteNoticeWindow {
public:
    virtual ~RouteNoticeWindow() = default;

    // Clear
    //   Clears the notice lines.
    virtual void Clear() = 0;

    // ShowLines
    //   Shows text for fSeconds in pkColour; a null colour is the window's default colour.
    virtual void ShowLines(const char* pcText, const NiColorRGBA* pkColour, float fSeconds) = 0;
};

// The game framework while it runs.
class RouteFramework {
public:
    virtual ~RouteFramework() = default;

    // GetNoticeWindow
    //   The centre-screen notice window; null when there is none.
    virtual RouteNoticeWindow* GetNoticeWindow() = 0;
};

// SetRoutePlayer
//   Installs the player (null: none) and returns the one it replaces.
RoutePlayer* SetRoutePlayer(RoutePlayer* pkPlayer);

// GetRoutePlayer
//   The installed player; null when there is none.
RoutePlayer* GetRoutePlayer();

// SetRouteFramework
//   Installs the running game framework (null: none runs) and returns the one it replaces.
RouteFramework* SetRouteFramework(RouteFramework* pkFramework);

// GetRouteFramework
//   The installed framework; null while none runs.
RouteFramework* GetRouteFramework();
