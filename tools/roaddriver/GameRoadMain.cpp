// game_road DATA ACCOUNTS STEP... [--shot FILE] [--server-log FILE] (GameRoad.h): the whole
// client on the data folder against the loopback test server on the accounts file, into the
// game, then each step in order, a line for each. Exit code 0 when every step is done, 1 when
// one failed, 2 for a usage error.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tools/roaddriver/GameRoad.h"

int main(int argc, char** argv) {
    const std::vector<std::string> kArguments(argv + 1, argv + argc);
    GameRoadOptions kOptions;
    std::string kError;
    if (!ParseGameRoadArguments(kArguments, kOptions, kError)) {
        std::fprintf(stderr, "game_road: %s\n%s", kError.c_str(), GameRoadUsage().c_str());
        return 2;
    }
    const int iExit = RunGameRoad(kOptions, std::cout);
    std::cout.flush();
    return iExit;
}
