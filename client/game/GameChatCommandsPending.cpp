// Stand-ins for the '/' and '$' command tables until GameSlashCommands.cpp and
// GameAdminCommands.cpp join the library: no command takes a line. Delete this file when
// they land.

#include "client/game/GameFrameWork.h"

bool GameFrameWork::ProcessSlashCommand(const char*) {
    return false;
}

bool GameFrameWork::ProcessAdminCommand(const char*) {
    return false;
}
