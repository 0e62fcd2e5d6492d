#pragma once

// One sample of every reply the road's handlers can send, named for the seed files of the
// server-message fuzz target (the core's --write-seeds writes them).

#include <string>
#include <vector>

#include "tools/testserver/road/ServerReply.h"

struct RoadSeed {
    std::string name; // "<listener>_<department>_<command>_<what>", a file-name-safe text
    ServerReply reply;
};

// BuildRoadSeeds
//   Every reply builder's output for a sample account: each refusal code, each result, present
//   and absent blocks, the full arrival set.
std::vector<RoadSeed> BuildRoadSeeds();
