/*
 * Holds the one installed stat point player as a bare pointer, so whoever installs it must
 * uninstall it before destroying it.
 */
#include "client/services/StatPointHooks.h"

#include <utility>

#include "platform/system/DebugOutput.h"

namespace {

StatPointPlayer*& Player() {
    static StatPointPlayer* s_pkPlayer = nullptr;
    return s_pkPlayer;
}

} // namespace

StatPointPlayer* SetStatPointPlayer(StatPointPlayer* pkPlayer) {
    return std::exchange(Player(), pkPlayer);
}

StatPointPlayer* GetStatPointPlayer() {
    return Player();
}
