/*
 * Makes a test server misbehave on request and checks both ends of the connection. A test passes
 * fault lines such as "zone1 refuse" to m_kServer.Start, connects a TestClient to the named
 * listener's port, and compares what arrives with what the server logs. Receive's iResult carries
 * the verdict: a positive payload length for a message, 0 when none came in time on a connection
 * that still stands, -1 once it has failed. Where a seed is sent, ReceiveSeed has to come before
 * Send, because it also sets the seed the client scrambles with. The last test starts no server
 * and checks reply payloads written to files.
 */
#include <algorithm>
#include <chrono>
#include <set>

#include "testkit/TempFolder.h"
#include "tools/testserver/ReplySeeds.h"
#include "tools/testserver/road/RoadSeeds.h"
#include "tools/testserver/tests/TestServerFixture.h"

namespace {

TEST_F(TestServerTest, CloseAndResetFaultsEndTheConnectionWithoutAnAnswer) {
    struct Case {
        const char* pcFault;
        const char* pcLine;
    };
    // "after 1" counts messages from the client: the seed and the time still get through, and the
    // client's first message sets off the close. "on 3/1" waits for that opcode instead, which
    // here is the same message.
    const Case akCases[] = {{"login close after 1", "login closed: fault"},
                            {"worldmgr reset on 3/1", "worldmgr reset: fault"},
                            {"zone0 close on 3/1", "zone0 closed: fault"}};
    std::vector<std::string> kFaults;
    for (const Case& kCase : akCases) {
        kFaults.push_back(kCase.pcFault);
    }
    // One server carries all three faults. They don't disturb one another because each line names
    // its own listener.
    ASSERT_TRUE(m_kServer.Start(TEST_DATA, kFaults));
    const ServerListener aeListeners[] = {ServerListener::Login, ServerListener::WorldMgr,
                                          ServerListener::Zone0};
    for (std::size_t i = 0; i < 3; i++) {
        TestClient kClient;
        ASSERT_TRUE(kClient.Connect(m_kServer.Port(aeListeners[i])));
        ASSERT_TRUE(kClient.ReceiveSeed());
        kClient.Send(3, 1, VersionBody());
        // The login server would answer 3/1 with 3/3, so -1 here also shows that the fault came
        // ahead of the reply.
        EXPECT_EQ(kClient.Receive().iResult, -1) << akCases[i].pcFault;
        EXPECT_TRUE(m_kServer.WaitForLine(akCases[i].pcLine)) << akCases[i].pcFault;
    }
}

TEST_F(TestServerTest, AFaultAtTheConnectionClosesBeforeTheSeed) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA, {"zone1 reset after 0"}));
    TestClient kClient;
    ASSERT_TRUE(kClient.Connect(m_kServer.Port(ServerListener::Zone1)));
    // "after 0" strikes before any message from the client, so the first Receive fails instead of
    // giving the 2/7 seed.
    EXPECT_EQ(kClient.Receive().iResult, -1);
    EXPECT_TRUE(m_kServer.WaitForLine("zone1 reset: fault at the connection"));
}

TEST_F(TestServerTest, ADelayHoldsEveryReply) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA, {"login delay 300"}));
    TestClient kClient;
    // Taken before Connect, so the measured time includes the whole delay and can't come out short
    // because connecting was slow.
    const auto kStart = std::chrono::steady_clock::now();
    ASSERT_TRUE(kClient.Connect(m_kServer.Port(ServerListener::Login)));
    // Half the delay has passed at most by now, so nothing may have come; 0 rather than -1 shows
    // that the connection is merely waiting.
    EXPECT_EQ(kClient.Receive(150).iResult, 0);
    ASSERT_TRUE(kClient.ReceiveSeed());
    EXPECT_GE(std::chrono::steady_clock::now() - kStart, std::chrono::milliseconds(300));
}

TEST_F(TestServerTest, ASilentListenerNeverAnswers) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA, {"login silent"}));
    TestClient kClient;
    ASSERT_TRUE(kClient.Connect(m_kServer.Port(ServerListener::Login)));
    // The connection is accepted but the seed never comes. Plain Receive is used because
    // ReceiveSeed would return false here.
    EXPECT_EQ(kClient.Receive(200).iResult, 0);
    kClient.Send(3, 1, VersionBody()); // unscrambled from 0, as a client without a seed sends
    // The server still reads and logs what it gets: 5 is the length of VersionBody, without the
    // two opcode bytes.
    EXPECT_TRUE(m_kServer.WaitForLine("login < 3/1 5"));
    EXPECT_EQ(kClient.Receive(200).iResult, 0);
}

TEST_F(TestServerTest, ARefusingListenerRefusesEveryConnection) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA, {"worldmgr refuse"}));
    TestClient kClient;
    // A refusing listener still has a port number, so a client has a real address to be turned
    // away from.
    EXPECT_NE(m_kServer.Port(ServerListener::WorldMgr), 0);
    EXPECT_FALSE(kClient.Connect(m_kServer.Port(ServerListener::WorldMgr)));
    // The sum is non-zero whichever of the two calls recorded the refusal, so the test doesn't
    // depend on the stage at which the connect failed.
    EXPECT_NE(kClient.Socket().GetLastSelectError() + kClient.Socket().GetLastConnectError(), 0u);
}

// A refusing listener admitted later takes connections from then on and serves them.
TEST_F(TestServerTest, AnAdmittedListenerTakesConnectionsFromThenOn) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA, {"zone1 refuse"}));
    TestClient kRefused;
    EXPECT_FALSE(kRefused.Connect(m_kServer.Port(ServerListener::Zone1)));
    ASSERT_TRUE(m_kServer.Admit(ServerListener::Zone1));
    EXPECT_TRUE(m_kServer.WaitForLine("zone1 admits"));
    // A second admission changes nothing; a listening one was never refusing.
    EXPECT_TRUE(m_kServer.Admit(ServerListener::Zone1));
    EXPECT_TRUE(m_kServer.Admit(ServerListener::Zone0));
    TestClient kClient;
    ASSERT_TRUE(kClient.Connect(m_kServer.Port(ServerListener::Zone1)));
    EXPECT_TRUE(kClient.ReceiveSeed());
    const std::vector<std::string> kLines = m_kServer.Lines();
    // Three Admit calls succeeded, but only the one that changed zone1 from refusing to listening
    // may log this line.
    EXPECT_EQ(std::count(kLines.begin(), kLines.end(), "zone1 admits"), 1);
}

TEST(TestServerAdmit, NothingIsAdmittedBeforeStart) {
    TestServer kServer;
    // A server that was never started has no listener to open, and Admit reports that with false.
    EXPECT_FALSE(kServer.Admit(ServerListener::Zone1));
}

// A drop on demand closes every open connection of its listener and no other.
TEST_F(TestServerTest, ADropClosesEveryConnectionOfItsListenerOnly) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    TestClient kFirst;
    TestClient kSecond;
    TestClient kOther;
    // The pairs hold pointers, so the copies made by the loop still reach the three clients above.
    for (auto [pkClient, eListener] :
         {std::pair{&kFirst, ServerListener::Zone0}, std::pair{&kSecond, ServerListener::Zone0},
          std::pair{&kOther, ServerListener::Zone1}}) {
        ASSERT_TRUE(pkClient->Connect(m_kServer.Port(eListener)));
        // The seed and the time must be taken now. Left unread, they would be what the Receive
        // calls after the drop return, hiding the -1.
        ASSERT_TRUE(pkClient->ReceiveSeed());
    }
    ASSERT_TRUE(m_kServer.Drop(ServerListener::Zone0));
    EXPECT_EQ(kFirst.Receive().iResult, -1);
    EXPECT_EQ(kSecond.Receive().iResult, -1);
    EXPECT_TRUE(m_kServer.WaitForLine("zone0 closed: dropped on demand"));
    // The line is logged per connection, not per drop: two clients on zone0 give two lines.
    EXPECT_EQ(m_kServer.CountLines("zone0 closed: dropped on demand"), 2);
    EXPECT_EQ(kOther.Receive(200).iResult, 0) << "zone1 stays open";
    // The listener still takes connections; a drop with none open says so.
    TestClient kLater;
    ASSERT_TRUE(kLater.Connect(m_kServer.Port(ServerListener::Zone0)));
    EXPECT_TRUE(kLater.ReceiveSeed());
    ASSERT_TRUE(m_kServer.Drop(ServerListener::WorldMgr));
    EXPECT_TRUE(m_kServer.WaitForLine("worldmgr drop: no connection"));
    // kLater is on zone0, so the drop on worldmgr must leave it open: 0 for silence, not -1.
    EXPECT_EQ(kLater.Receive(100).iResult, 0);
}

TEST(TestServerDrop, NothingIsDroppedBeforeStart) {
    TestServer kServer;
    EXPECT_FALSE(kServer.Drop(ServerListener::Zone0));
}

TEST_F(TestServerTest, GarbageFramesReachTheClientAsScripted) {
    struct Case {
        ServerListener eListener;
        const char* pcFault;
        int iFirstResult;         // what the client's Receive gives for the reply to 3/1
        std::size_t uiBodyLength; // the body length when a message came
    };
    // iFirstResult counts the two opcode bytes plus the body. Login's reply is 2 + 0 bytes and
    // "long" makes it 3, a body of 1. The other handlers reply with 2 + 2: "short" cuts that to 3,
    // a body of 1, while "empty" still lets the whole reply through as 4, a body of 2. "overlong"
    // breaks the connection, so no message comes.
    const Case akCases[] = {
        {ServerListener::Login, "login garbage long on 3/1", 3, 1},
        {ServerListener::WorldMgr, "worldmgr garbage short on 3/1", 3, 1},
        {ServerListener::Zone0, "zone0 garbage empty on 3/1", 4, 2},
        {ServerListener::Zone1, "zone1 garbage overlong on 3/1", -1, 0},
    };
    std::vector<std::string> kFaults;
    for (const Case& kCase : akCases) {
        kFaults.push_back(kCase.pcFault);
    }
    // Only the login server answers 3/1 (3/3 with no body); the others are given a handler
    // that answers with a body of two bytes.
    ASSERT_TRUE(m_kServer.Start(TEST_DATA, kFaults, [](TestServerConfig& kConfig) {
        // Starts at 1 to leave the login listener its own handler, whose reply without a body the
        // first case counts on.
        for (std::size_t i = 1; i < SERVER_LISTENER_COUNT; i++) {
            kConfig.akHandlers[i] = [](TestServerContext& kContext, std::uint8_t ucDepartment,
                                       std::uint16_t usCommand, std::span<const std::uint8_t>) {
                if (ucDepartment == 3 && usCommand == 1) {
                    const std::uint8_t aucBody[] = {7, 8};
                    kContext.Reply(3, 3, aucBody, 0);
                    return true;
                }
                // The seed exchange needs no help from this handler; it claims 3/1 and nothing
                // else.
                return false;
            };
        }
    }));
    for (const Case& kCase : akCases) {
        TestClient kClient;
        ASSERT_TRUE(kClient.Connect(m_kServer.Port(kCase.eListener)));
        ASSERT_TRUE(kClient.ReceiveSeed());
        kClient.Send(3, 1, VersionBody());
        const ClientMessage kReply = kClient.Receive();
        EXPECT_EQ(kReply.iResult, kCase.iFirstResult) << kCase.pcFault;
        // A failed Receive leaves usCommand at 0, so the "overlong" case must skip the comparison
        // with 3.
        if (kReply.iResult >= 2) {
            EXPECT_EQ(kReply.usCommand, 3) << kCase.pcFault;
            EXPECT_EQ(kReply.kBody.size(), kCase.uiBodyLength) << kCase.pcFault;
        }
    }
}

TEST_F(TestServerTest, RandomGarbageBeforeTheSeedIsSixteenBytes) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA, {"login garbage random after 0"}));
    TestClient kClient;
    ASSERT_TRUE(kClient.Connect(m_kServer.Port(ServerListener::Login)));
    EXPECT_TRUE(m_kServer.WaitForLine("login > garbage random"));
    // The seed's frame (5 bytes) and the time's (6) follow the sixteen bytes.
    std::uint8_t aucBytes[64];
    std::size_t uiHave = 0;
    const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // TCP may hand the bytes over in pieces, so reading goes on until 16 + 5 + 6 = 27 have come. A
    // recv that gives nothing is repeated until the three seconds are over, and the count check
    // below then fails.
    while (uiHave < 27 && std::chrono::steady_clock::now() < kEnd) {
        // Reads the socket directly, because the client's framing would take the random bytes for
        // frame lengths.
        const int iRead =
            winsock::recv(kClient.Socket().GetSocket(), reinterpret_cast<char*>(aucBytes + uiHave),
                          static_cast<int>(sizeof(aucBytes) - uiHave), 0);
        if (iRead > 0) {
            uiHave += static_cast<std::size_t>(iRead);
        }
    }
    ASSERT_EQ(uiHave, 27u);
    // The seed's frame begins right after the garbage with its length byte: 4 is two bytes of
    // opcode and two of seed. The opcode follows, low byte first: 2 << 10 | 7 = 0x0807.
    EXPECT_EQ(aucBytes[16], 4);
    EXPECT_EQ(LittleEndian::LoadU16(aucBytes + 17), 0x0807);
}

TEST_F(TestServerTest, AFixedClockIsTheServerTimeAfterTheSeedOthersKeepTheWallClock) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA, {"zone0 clock 12:00:05"}));
    TestClient kZone;
    ASSERT_TRUE(kZone.Connect(m_kServer.Port(ServerListener::Zone0)));
    // Two plain Receive calls stand in for ReceiveSeed, which would check the time's size but
    // throw its body away. The seed needn't be set, as this client sends nothing.
    const ClientMessage kSeed = kZone.Receive();
    ASSERT_EQ(kSeed.usCommand, 7);
    const ClientMessage kTime = kZone.Receive();
    ASSERT_EQ(kTime.usCommand, 14);
    // The body is hour, minute and second, one byte apiece, so 12:00:05 becomes 12, 0, 5.
    EXPECT_EQ(kTime.kBody, (std::vector<std::uint8_t>{12, 0, 5}));
    TestClient kLogin;
    ASSERT_TRUE(kLogin.Connect(m_kServer.Port(ServerListener::Login)));
    // The wall clock can't be predicted, so for login just the form of the time message is
    // checked.
    EXPECT_TRUE(kLogin.ReceiveSeed());
}

TEST_F(TestServerTest, HeartbeatsComeFirstOrOnTimeAndExpectTheirAnswer) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA, {"login heartbeat first", "zone0 heartbeat every 200",
                                            "zone1 heartbeat every 50"}));
    TestClient kLogin;
    ASSERT_TRUE(kLogin.Connect(m_kServer.Port(ServerListener::Login)));
    // Read before ReceiveSeed, which expects 2/7 first and would return false on this 2/4 beat.
    const ClientMessage kFirst = kLogin.Receive();
    EXPECT_EQ(kFirst.ucDepartment, 2);
    EXPECT_EQ(kFirst.usCommand, 4);
    EXPECT_TRUE(kLogin.ReceiveSeed());

    {
        // An unanswered beat is only reported at the next one: answering each and closing
        // right after the last leaves nothing to report.
        TestClient kAnswering;
        ASSERT_TRUE(kAnswering.Connect(m_kServer.Port(ServerListener::Zone0)));
        ASSERT_TRUE(kAnswering.ReceiveSeed());
        for (int i = 0; i < 3; i++) {
            const ClientMessage kBeat = kAnswering.Receive();
            ASSERT_EQ(kBeat.usCommand, 4);
            // 2/5 is the answer that a 2/4 beat expects.
            kAnswering.Send(2, 5);
        }
    }
    // Never sends 2/5, so the second beat finds the first one unanswered.
    TestClient kSilent;
    ASSERT_TRUE(kSilent.Connect(m_kServer.Port(ServerListener::Zone1)));
    ASSERT_TRUE(kSilent.ReceiveSeed());
    EXPECT_TRUE(m_kServer.WaitForLine("zone1 heartbeat unanswered"));
    for (const std::string& kLine : m_kServer.Lines()) {
        EXPECT_NE(kLine, "zone0 heartbeat unanswered");
    }
}

TEST(ReplySeedsTest, EveryReplyIsWrittenAsItsPayload) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    TestAccounts kAccounts;
    std::string kError;
    ASSERT_TRUE(kAccounts.Parse(TEST_DATA, kError)) << kError;
    const std::vector<ReplySeed> kSeeds = CollectReplySeeds(kAccounts, {});
    const std::vector<RoadSeed> kRoadSeeds = BuildRoadSeeds();
    EXPECT_EQ(kSeeds.size(), 20u + kRoadSeeds.size()) << "the core's and the road's";
    std::set<std::string> kNames;
    for (const ReplySeed& kSeed : kSeeds) {
        // The name becomes the file name, so two seeds of one name would end up in the same file.
        EXPECT_TRUE(kNames.insert(kSeed.kName).second) << "one file each: " << kSeed.kName;
    }
    ASSERT_TRUE(WriteReplySeeds(kSeeds, kFolder.Path(), kError)) << kError;
    std::string kBytes;
    ASSERT_TRUE(kFolder.ReadFile("login-3-10.bin", kBytes));
    // An opcode of 2 bytes, one more byte, then 18 bytes for each of the four worlds in TEST_DATA:
    // 75 in all.
    ASSERT_EQ(kBytes.size(), 2u + 1 + 4 * 18);
    // The opcode is stored low byte first: 3 << 10 | 10 = 0x0C0A gives 0x0A, then 0x0C.
    EXPECT_EQ(static_cast<std::uint8_t>(kBytes[0]), 0x0A);
    EXPECT_EQ(static_cast<std::uint8_t>(kBytes[1]), 0x0C);
    ASSERT_TRUE(kFolder.ReadFile("worldmgr-3-20.bin", kBytes));
    EXPECT_EQ(kBytes.size(), 2u + 3 + 2 * 121);
    ASSERT_TRUE(kFolder.ReadFile("zone0-2-14.bin", kBytes));
    EXPECT_EQ(kBytes.size(), 5u);
    // The game's probe and clock as the zone sends them: opcode 2 << 10 | command, then body.
    const std::pair<const char*, std::size_t> akGame[] = {
        {"zone_2_19_time_stamp_probe", 116},
        {"worldmgr_2_19_time_stamp_probe_stamped", 116},
        {"zone_2_73_server_clock", 37}};
    for (const auto& [pcName, uiBody] : akGame) {
        ASSERT_TRUE(kFolder.ReadFile(std::string(pcName) + ".bin", kBytes)) << pcName;
        ASSERT_EQ(kBytes.size(), 2u + uiBody) << pcName;
        // Commands 19 and 73 both fit in the low byte, so the high byte is that of 2 << 10 =
        // 0x0800 for all three files.
        EXPECT_EQ(static_cast<std::uint8_t>(kBytes[1]), 0x08) << pcName;
    }
    ASSERT_TRUE(kFolder.ReadFile(kRoadSeeds.front().name + ".bin", kBytes));
    const std::vector<std::uint8_t> kRoadPayload = ReplyPayload(kRoadSeeds.front().reply);
    // The file holds opcode and body exactly as ReplyPayload gives them, with no frame length in
    // front.
    EXPECT_EQ(kBytes, std::string(kRoadPayload.begin(), kRoadPayload.end()));
    // The folder "missing" was never made, and the writer must report that rather than create it.
    EXPECT_FALSE(WriteReplySeeds(kSeeds, kFolder.PathOf("missing"), kError));
}

} // namespace
