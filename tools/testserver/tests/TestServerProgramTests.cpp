/*
 * Runs the server as a separate program through popen and judges it by its printed lines and exit
 * status. The output is read in the order it is printed: the seed count, one line per listener
 * with its port, then the log up to "idle exit". The ports have to be read first, since the client
 * connects to the numbers parsed from them.
 */
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <sys/wait.h>

#include "testkit/TempFolder.h"
#include "tools/testserver/tests/TestServerFixture.h"

namespace {

// Reads one line of the program's output; empty at its end.
std::string ReadLine(FILE* pkOutput) {
    std::string kLine;
    int iChar = 0;
    while ((iChar = std::fgetc(pkOutput)) != EOF && iChar != '\n') {
        // iChar is an int so that EOF stays distinct from a byte of 255. A blank line also returns
        // empty and so looks like the end of the output.
        kLine.push_back(static_cast<char>(iChar));
    }
    return kLine;
}

TEST_F(TestServerTest, TheProgramPrintsItsListenersServesAndEndsWhenIdle) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    TempFolder kData;
    ASSERT_TRUE(kData.IsValid());
    const std::string kCommand = std::string(TESTSERVER_PROGRAM) + " " + TESTSERVER_ACCOUNTS +
                                 " --idle-exit 2 --write-seeds " + kFolder.Path() + " --data " +
                                 kData.Path() + " --fault 'zone1 refuse'";
    FILE* pkOutput = popen(kCommand.c_str(), "r");
    ASSERT_NE(pkOutput, nullptr);

    EXPECT_EQ(ReadLine(pkOutput), "seeds 69") << "20 of the core, 49 of the road";
    std::uint16_t ausPorts[4] = {};
    const char* apcNames[] = {"login", "worldmgr", "zone0", "zone1"};
    for (int i = 0; i < 4; i++) {
        const std::string kLine = ReadLine(pkOutput);
        std::smatch kMatch;
        ASSERT_TRUE(std::regex_match(
            kLine, kMatch, std::regex(std::string(apcNames[i]) + " 127\\.0\\.0\\.1:([0-9]+)")))
            << kLine;
        ausPorts[i] = static_cast<std::uint16_t>(std::stoi(kMatch[1].str()));
        EXPECT_NE(ausPorts[i], 0);
    }
    std::string kSeed;
    EXPECT_TRUE(kFolder.ReadFile("login-2-7.bin", kSeed));
    EXPECT_TRUE(kFolder.ReadFile("worldmgr_4_3_select_accepted.bin", kSeed));
    EXPECT_EQ(kSeed.size(), 2u + 18);

    {
        TestClient kClient;
        ASSERT_TRUE(kClient.Connect(ausPorts[0]));
        ASSERT_TRUE(kClient.ReceiveSeed());
        kClient.Send(3, 1, VersionBody());
        EXPECT_EQ(kClient.Receive().usCommand, 3);
        // zone1 prints a port like the others, yet its fault makes it refuse. The expected log
        // below has no line for this attempt.
        EXPECT_FALSE(TestClient().Connect(ausPorts[3]));
    }
    const auto kClosed = std::chrono::steady_clock::now();
    std::vector<std::string> kRest;
    // Blocks until the program ends its output. The client closed at the brace above, which lets
    // the two idle seconds run out; without that close the loop would not finish.
    for (std::string kLine = ReadLine(pkOutput); !kLine.empty(); kLine = ReadLine(pkOutput)) {
        kRest.push_back(kLine);
    }
    const int iStatus = pclose(pkOutput);
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
    EXPECT_LT(std::chrono::steady_clock::now() - kClosed, std::chrono::seconds(8));
    const std::vector<std::string> kExpected = {
        "login connected", "login > 2/7 2", "login > 2/14 3",
        "login < 3/1 5",   "login > 3/3 0", "login closed: closed by the client",
        "idle exit"};
    EXPECT_EQ(kRest, kExpected);
}

TEST(TestServerProgramTest, BadOptionsEndTheProgramWithAReason) {
    const char* apcArguments[] = {
        "--idle-exit 0", "--fault 'login explode'",   "--login-port x",
        "--what 1",      "/nonexistent/accounts.txt", "--data /nonexistent/data"};
    for (const char* pcArguments : apcArguments) {
        // The reason may go to standard error, which popen doesn't capture, so both streams are
        // joined.
        const std::string kCommand = std::string(TESTSERVER_PROGRAM) + " " + pcArguments + " 2>&1";
        FILE* pkOutput = popen(kCommand.c_str(), "r");
        ASSERT_NE(pkOutput, nullptr);
        const std::string kLine = ReadLine(pkOutput);
        const int iStatus = pclose(pkOutput);
        EXPECT_EQ(kLine.rfind("testserver: ", 0), 0u) << pcArguments << ": " << kLine;
        // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first; a
        // crash then fails the test as well.
        EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 2) << pcArguments;
    }
}

} // namespace
