#pragma once

// What the stat point requests need from the subsystems above the services: the player's data
// and bag, which the characters subsystem installs (requests go out through the zone send,
// ZoneSend.h). Until the player is installed no request is sent and no count changes.

#include <cstdint>
#include <functional>

// The player's data record and bag as the stat point requests read and change them.
class StatPointPlayer {
public:
    virtual ~StatPointPlayer() = default;

    // GetFreeStatPoints
    //   The free stat point count.
    virtual std::int32_t GetFreeStatPoints() const = 0;

    // GetStatPoints
    //   The points allocated to stat 0-4.
    virtual std::uint8_t GetStatPoints(std::uint8_t ucStat) const = 0;

    // AddStatPoint
    //   Adds iDelta (+1 or -1) to stat 0-4 and to the allocated total, and takes it from the
    //   free point count.
    virtual void AddStatPoint(std::uint8_t ucStat, int iDelta) = 0;

    // CountItemsNamed
    //   The summed stack counts of the 144 bag items whose "ItemInfo.brn" name is pcName.
    virtual std::uint32_t CountItemsNamed(const char* pcName) const = 0;
};

// SetStatPointPlayer
//   Installs the player (null uninstalls it) and returns the one before; not owned.
StatPointPlayer* SetStatPointPlayer(StatPointPlayer* pkPlayer);

// GetStatPointPlayer
//   The installed player, or null.
StatPointPlayer* GetStatPointPlayer();
