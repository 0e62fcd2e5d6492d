#pragma once

// What the stat point requests need from the subsystems above the services: the zone send,
// which the shell installs (KtNetManager::Send), and the player's data and bag, which the
// characters subsystem installs. Until the send is installed a request says so on the debugger
// output and is not sent; until the player is installed no request is sent and no count
// changes.

#include <cstdint>
#include <functional>

// StatPointSendHook
//   Sends one message of department and command with length bytes of body on the zone
//   connection.
using StatPointSendHook = std::function<void(std::uint16_t usDepartment, std::uint16_t usCommand,
                                             const void* pvBody, std::uint32_t uiLength)>;

// SetStatPointSendHook
//   Installs the send and returns the one it replaces; an empty hook uninstalls it.
StatPointSendHook SetStatPointSendHook(StatPointSendHook kHook);

// SendStatPointMessage
//   Sends through the installed hook and returns true; false, a debugger line, without one.
bool SendStatPointMessage(std::uint16_t usDepartment, std::uint16_t usCommand, const void* pvBody,
                          std::uint32_t uiLength);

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
