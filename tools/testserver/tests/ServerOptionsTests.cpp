/*
 * Checks how command-line words become a running server's settings, in two stages.
 * ParseServerOptions turns the words into plain options, and MakeServerConfig then opens the files
 * they name and builds the configuration. A mistake can therefore surface at either stage, and
 * each reports it by returning false with a reason in the error text.
 */
#include <gtest/gtest.h>

#include "testkit/TempFolder.h"
#include "tools/testserver/ServerOptions.h"

namespace {

TEST(ServerOptionsTest, TheDataFileAndEveryOptionAreRead) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    // One fault comes from the file and another from the command line, so the test can see that
    // the two sources are joined.
    ASSERT_TRUE(kFolder.WriteFile("data.txt", "account T a\nfault zone0 silent\n"));
    const std::vector<std::string> kArguments = {kFolder.PathOf("data.txt"),
                                                 "--idle-exit",
                                                 "5",
                                                 "--write-seeds",
                                                 "/tmp/seeds",
                                                 "--fault",
                                                 "login delay 20",
                                                 "--worldmgr-port",
                                                 "0",
                                                 "--zone1-port",
                                                 "65535",
                                                 "--data",
                                                 kFolder.Path()};
    ServerOptions kOptions;
    std::string kError;
    ASSERT_TRUE(ParseServerOptions(kArguments, kOptions, kError)) << kError;
    EXPECT_EQ(kOptions.kSeedFolder, "/tmp/seeds");
    // The ports follow the listeners' order of login, world manager and two zones, so the second
    // zone's is number 3. 65535 is the largest that is taken.
    EXPECT_EQ(kOptions.ausPorts[3], 65535);
    TestServerConfig kConfig;
    ASSERT_TRUE(MakeServerConfig(kOptions, kConfig, kError)) << kError;
    // The option is given in seconds and kept in milliseconds: 5 becomes 5000.
    EXPECT_EQ(kConfig.uiIdleExitMs, 5000u);
    EXPECT_NE(kConfig.kAccounts.FindByToken("T"), nullptr);
    EXPECT_TRUE(kConfig.kFaults.Get(ServerListener::Zone0).bSilent);
    EXPECT_EQ(kConfig.kFaults.Get(ServerListener::Login).uiDelayMs, 20u);
    EXPECT_EQ(kConfig.ausPorts[3], 65535);
    EXPECT_EQ(kOptions.kDataFolder, kFolder.Path());
    for (std::size_t i = 1; i < SERVER_LISTENER_COUNT; i++) {
        EXPECT_TRUE(kConfig.akHandlers[i]) << "the road on every listener past the login";
    }
    EXPECT_FALSE(kConfig.akHandlers[0]);

    // A file in place of the data folder. The options are otherwise those that just worked, so the
    // folder alone causes the refusal, and the error has to name it.
    kOptions.kDataFolder = kFolder.PathOf("data.txt");
    TestServerConfig kNoFolder;
    EXPECT_FALSE(MakeServerConfig(kOptions, kNoFolder, kError));
    EXPECT_NE(kError.find("data.txt"), std::string::npos) << kError;
}

TEST(ServerOptionsTest, BadArgumentsAreRefusedWithAReason) {
    // Options with no value, a value that is zero or not a plain number, unknown names, a port one
    // past 65535, and two data files where one is allowed.
    const std::vector<std::vector<std::string>> kCases = {
        {"--idle-exit"},       {"--idle-exit", "0"},      {"--idle-exit", "1s"},
        {"--zone2-port", "1"}, {"--login-port", "65536"}, {"--port", "1"},
        {"a.txt", "b.txt"},    {"--verbose", "1"},
    };
    for (const std::vector<std::string>& kArguments : kCases) {
        ServerOptions kOptions;
        std::string kError;
        EXPECT_FALSE(ParseServerOptions(kArguments, kOptions, kError)) << kArguments[0];
        EXPECT_FALSE(kError.empty());
    }
    ServerOptions kOptions;
    // The fault's text is not understood, which only shows when the configuration is made.
    kOptions.kFaults.push_back("login nothing");
    TestServerConfig kConfig;
    std::string kError;
    EXPECT_FALSE(MakeServerConfig(kOptions, kConfig, kError));
    // Starts again from fresh options. Otherwise the bad fault would still be there and the
    // unreadable file would not be what is tested.
    kOptions = ServerOptions();
    kOptions.kDataFile = "/nonexistent/data.txt";
    EXPECT_FALSE(MakeServerConfig(kOptions, kConfig, kError));
}

} // namespace
