// testserver [data file] [options]: the loopback test server as a program (see
// ServerOptions.h). Every line goes to standard output, flushed at once.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/testserver/ReplySeeds.h"
#include "tools/testserver/ServerOptions.h"
#include "tools/testserver/TestServer.h"

// Works in a fixed order: options, configuration, reply seeds if a seed folder was given, then the
// server until Run returns. The seeds are collected first because they read kConfig, which is
// handed to Start by move; writing them does not end the program, so the server still starts. The
// exit code is 2 for bad options or configuration, 1 when the seeds, the start or the run fails,
// and 0 otherwise.
int main(int argc, char** argv) {
    const std::vector<std::string> kArguments(argv + 1, argv + argc);
    ServerOptions kOptions;
    TestServerConfig kConfig;
    std::string kError;
    if (!ParseServerOptions(kArguments, kOptions, kError) ||
        !MakeServerConfig(kOptions, kConfig, kError)) {
        std::fprintf(stderr, "testserver: %s\n", kError.c_str());
        return 2;
    }
    if (!kOptions.kSeedFolder.empty()) {
        const std::vector<ReplySeed> kSeeds =
            CollectReplySeeds(kConfig.kAccounts, kConfig.kEntryWriter);
        if (!WriteReplySeeds(kSeeds, kOptions.kSeedFolder, kError)) {
            std::fprintf(stderr, "testserver: %s\n", kError.c_str());
            return 1;
        }
        std::printf("seeds %zu\n", kSeeds.size());
        std::fflush(stdout);
    }
    kConfig.kLog = [](std::string_view kLine) {
        std::fwrite(kLine.data(), 1, kLine.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    TestServer kServer;
    if (!kServer.Start(std::move(kConfig), kError)) {
        std::fprintf(stderr, "testserver: %s\n", kError.c_str());
        return 1;
    }
    return kServer.Run() ? 0 : 1;
}
