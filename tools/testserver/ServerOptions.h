#pragma once

// The command line of the testserver program:
//   testserver [data file] [--data DIR] [--idle-exit SECONDS] [--write-seeds DIR]
//              [--fault "LINE"]... [--login-port N] [--worldmgr-port N] [--zone0-port N]
//              [--zone1-port N]
// The data file is an accounts file (tools/testserver/accounts.txt) and may hold "fault"
// lines; --fault adds one more (see ListenerFaults.h). --data names the client's data folder
// whose table digests the zone login must carry; without it every digest is accepted.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/testserver/TestServer.h"

struct ServerOptions {
    std::string kDataFile;
    std::string kDataFolder;
    std::uint32_t uiIdleExitSeconds = 0;
    std::string kSeedFolder;
    std::vector<std::string> kFaults;
    std::array<std::uint16_t, SERVER_LISTENER_COUNT> ausPorts{};
};

// ParseServerOptions
//   Reads the arguments after the program name; false with a reason for an unknown option, a
//   missing or bad value, or a second data file.
bool ParseServerOptions(std::span<const std::string> kArguments, ServerOptions& kOptions,
                        std::string& kError);

// MakeServerConfig
//   The server's configuration from the options: the data file's accounts and faults, then
//   the options' faults, ports and idle time, and the login road's handlers with the data
//   folder's digests; false with a reason when the file cannot be read, a fault is malformed
//   or the data folder is not a folder.
bool MakeServerConfig(const ServerOptions& kOptions, TestServerConfig& kConfig,
                      std::string& kError);
