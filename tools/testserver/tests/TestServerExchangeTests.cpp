#include <algorithm>
#include <chrono>
#include <cstring>

#include "tools/testserver/tests/TestServerFixture.h"

namespace {

std::string TextAt(const std::vector<std::uint8_t>& kBody, std::size_t uiAt, std::size_t uiSize) {
    std::string kText(reinterpret_cast<const char*>(kBody.data() + uiAt), uiSize);
    return kText.substr(0, kText.find('\0'));
}

TEST_F(TestServerTest, TheLoginRoadRunsFromTheSeedToTheCharacterList) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    TestClient kLogin;
    ASSERT_TRUE(kLogin.Connect(m_kServer.Port(ServerListener::Login)));
    ASSERT_TRUE(kLogin.ReceiveSeed());
    ASSERT_TRUE(kLogin.Send(3, 1, VersionBody()));
    const ClientMessage kPrompt = kLogin.Receive();
    EXPECT_EQ(kPrompt.usCommand, 3);
    EXPECT_TRUE(kPrompt.kBody.empty());
    kLogin.Send(3, 32, CredentialsBody("TOKEN-A"));
    kLogin.Send(3, 4, ClientKeyBody(TEST_CLIENT_KEY));

    const ClientMessage kList = kLogin.Receive();
    ASSERT_EQ(kList.usCommand, 10);
    ASSERT_EQ(kList.kBody.size(), 1u + 4 * 18);
    EXPECT_EQ(kList.kBody[0], 4);
    EXPECT_EQ(kList.kBody[1], 1);
    EXPECT_EQ(TextAt(kList.kBody, 2, 16), "Aster");
    EXPECT_EQ(kList.kBody[18], 6);
    EXPECT_EQ(kList.kBody[1 + 18 * 2 + 17], 3);

    kLogin.Send(3, 27);
    const ClientMessage kUpdate = kLogin.Receive();
    EXPECT_EQ(kUpdate.usCommand, 28);
    EXPECT_EQ(kUpdate.kBody, kList.kBody);

    const ClientMessage kAnswer = ChooseWorld(kLogin, 1);
    ASSERT_EQ(kAnswer.usCommand, 12);
    ASSERT_EQ(kAnswer.kBody.size(), 83u);
    EXPECT_EQ(kAnswer.kBody[0], 6);
    EXPECT_EQ(TextAt(kAnswer.kBody, 1, 16), "127.0.0.1");
    const std::uint16_t usWorldPort = LittleEndian::LoadU16(kAnswer.kBody.data() + 17);
    EXPECT_EQ(usWorldPort, m_kServer.Port(ServerListener::WorldMgr));
    const std::vector<std::uint8_t> kBlock(kAnswer.kBody.begin() + 19, kAnswer.kBody.end());

    TestClient kWorld;
    ASSERT_TRUE(kWorld.Connect(usWorldPort));
    ASSERT_TRUE(kWorld.ReceiveSeed());
    kWorld.Send(3, 15, WorldLoginBody("tester", kBlock));
    const ClientMessage kAccepted = kWorld.Receive();
    ASSERT_EQ(kAccepted.usCommand, 20);
    ASSERT_EQ(kAccepted.kBody.size(), 3u + 2 * 121);
    EXPECT_EQ(kAccepted.kBody[2], 2);
    const std::uint8_t* pucSecond = kAccepted.kBody.data() + 3 + 121;
    EXPECT_EQ(TextAt(kAccepted.kBody, 3 + 121 + 4, 16), "Brenna");
    EXPECT_EQ(LittleEndian::LoadU16(pucSecond + 20), 7);
    EXPECT_EQ(pucSecond[22], 2);
    EXPECT_EQ(TextAt(kAccepted.kBody, 3 + 121 + 23, 12), "Harbor");
    EXPECT_EQ(std::vector<std::uint8_t>(pucSecond + 40, pucSecond + 44),
              (std::vector<std::uint8_t>{0x89, 0x00, 0x01, 0x00}));
    EXPECT_EQ(pucSecond[115], 1);
    EXPECT_EQ(pucSecond[116], 1);

    kWorld.Send(2, 13);
    kWorld.Send(3, 24, {1});
    EXPECT_TRUE(m_kServer.WaitForLine("worldmgr < 3/24 1"));
    kLogin.Send(3, 24, {0});
    EXPECT_TRUE(m_kServer.WaitForLine("login < 3/24 1"));

    const std::vector<std::string> kLines = m_kServer.Lines();
    for (const char* pcLine :
         {"login < 3/1 5", "login > 3/3 0", "login < 3/32 85", "login < 3/4 30", "login > 3/10 73",
          "login > 3/12 83", "worldmgr < 3/15 82", "worldmgr > 3/20 245", "worldmgr < 2/13 0"}) {
        EXPECT_NE(std::find(kLines.begin(), kLines.end(), pcLine), kLines.end()) << pcLine;
    }
    for (const std::string& kLine : kLines) {
        EXPECT_EQ(kLine.find("TOKEN"), std::string::npos) << kLine;
    }
}

TEST_F(TestServerTest, ListenerLinesNameEveryListenerOnLoopback) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    const std::vector<std::string> kLines = m_kServer.Lines();
    ASSERT_GE(kLines.size(), 4u);
    const ServerListener aeListeners[] = {ServerListener::Login, ServerListener::WorldMgr,
                                          ServerListener::Zone0, ServerListener::Zone1};
    for (std::size_t i = 0; i < 4; i++) {
        EXPECT_EQ(kLines[i], std::string(GetListenerName(aeListeners[i])) +
                                 " 127.0.0.1:" + std::to_string(m_kServer.Port(aeListeners[i])));
    }
}

TEST_F(TestServerTest, ZoneListenersSendTheSeedAndTakeTheLogout) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    for (ServerListener eZone : {ServerListener::Zone0, ServerListener::Zone1}) {
        TestClient kZone;
        ASSERT_TRUE(kZone.Connect(m_kServer.Port(eZone)));
        ASSERT_TRUE(kZone.ReceiveSeed());
        kZone.Send(3, 24, {0});
        EXPECT_TRUE(m_kServer.WaitForLine(std::string(GetListenerName(eZone)) + " < 3/24 1"));
    }
}

TEST_F(TestServerTest, RefusalsOfTheLoginServer) {
    struct Case {
        const char* pcName;
        std::vector<std::uint8_t> kVersion;
        const char* pcToken;
        const char* pcKey;
        std::uint16_t usCommand;         // the answer expected last
        std::vector<std::uint8_t> kBody; // its body
    };
    const Case akCases[] = {
        {"wrong version", {0xD6, 0x07, 4, 28, 0}, nullptr, nullptr, 2, VersionBody()},
        {"unknown token", VersionBody(), "TOKEN-X", TEST_CLIENT_KEY, 9, {1, 0}},
        {"wrong client key", VersionBody(), "TOKEN-A", "0123456789ABCDEF0123456789AC", 2,
         VersionBody()},
    };
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    for (const Case& kCase : akCases) {
        TestClient kClient;
        ASSERT_TRUE(kClient.Connect(m_kServer.Port(ServerListener::Login))) << kCase.pcName;
        ASSERT_TRUE(kClient.ReceiveSeed()) << kCase.pcName;
        kClient.Send(3, 1, kCase.kVersion);
        if (kCase.pcToken != nullptr) {
            EXPECT_EQ(kClient.Receive().usCommand, 3) << kCase.pcName;
            kClient.Send(3, 32, CredentialsBody(kCase.pcToken));
            kClient.Send(3, 4, ClientKeyBody(kCase.pcKey));
        }
        const ClientMessage kAnswer = kClient.Receive();
        EXPECT_EQ(kAnswer.ucDepartment, 3) << kCase.pcName;
        EXPECT_EQ(kAnswer.usCommand, kCase.usCommand) << kCase.pcName;
        EXPECT_EQ(kAnswer.kBody, kCase.kBody) << kCase.pcName;
        EXPECT_EQ(kClient.Receive(100).iResult, 0) << kCase.pcName << ": nothing more";
    }
}

TEST_F(TestServerTest, WorldChoicesAcceptOnlyOpenWorlds) {
    struct Case {
        std::uint8_t ucWorld;
        std::uint8_t ucStatus;
        bool bAccepted;
    };
    const Case akCases[] = {
        {1, 6, true}, {3, 0, false}, {4, 3, false}, {5, 11, false}, {9, 0, false}};
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    for (const Case& kCase : akCases) {
        TestClient kClient;
        ASSERT_TRUE(LogInToWorldList(kClient));
        const ClientMessage kAnswer = ChooseWorld(kClient, kCase.ucWorld);
        ASSERT_EQ(kAnswer.usCommand, 12) << int(kCase.ucWorld);
        ASSERT_EQ(kAnswer.kBody.size(), 83u);
        EXPECT_EQ(kAnswer.kBody[0], kCase.ucStatus) << int(kCase.ucWorld);
        const bool bAnyBlock = std::any_of(kAnswer.kBody.begin() + 19, kAnswer.kBody.end(),
                                           [](std::uint8_t b) { return b != 0; });
        EXPECT_EQ(bAnyBlock, kCase.bAccepted) << int(kCase.ucWorld);
        EXPECT_EQ(LittleEndian::LoadU16(kAnswer.kBody.data() + 17) != 0, kCase.bAccepted);
    }
}

TEST_F(TestServerTest, WorldLoginRefusesAnUnknownBlockOrAnotherAccountName) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    TestClient kLogin;
    ASSERT_TRUE(LogInToWorldList(kLogin));
    const ClientMessage kAnswer = ChooseWorld(kLogin, 1);
    const std::vector<std::uint8_t> kBlock(kAnswer.kBody.begin() + 19, kAnswer.kBody.end());
    std::vector<std::uint8_t> kOther = kBlock;
    kOther[63] ^= 1;

    struct Case {
        const char* pcName;
        std::vector<std::uint8_t> kBlock;
        std::uint16_t usCommand;
    };
    const Case akCases[] = {{"someone", kBlock, 21}, {"tester", kOther, 21}, {"", kBlock, 20}};
    for (const Case& kCase : akCases) {
        TestClient kWorld;
        ASSERT_TRUE(kWorld.Connect(m_kServer.Port(ServerListener::WorldMgr)));
        ASSERT_TRUE(kWorld.ReceiveSeed());
        kWorld.Send(3, 15, WorldLoginBody(kCase.pcName, kCase.kBlock));
        const ClientMessage kReply = kWorld.Receive();
        EXPECT_EQ(kReply.usCommand, kCase.usCommand) << kCase.pcName;
        if (kCase.usCommand == 21) {
            EXPECT_EQ(kReply.kBody, (std::vector<std::uint8_t>{1, 0}));
        }
    }
}

TEST_F(TestServerTest, AnAccountWithAWorldRefusalIsRefusedWithItsCode) {
    ASSERT_TRUE(m_kServer.Start(std::string(TEST_DATA) + "account TOKEN-C c\nworldrefusal 8\n"));
    for (const char* pcToken : {"TOKEN-C", "TOKEN-A"}) {
        TestClient kLogin;
        ASSERT_TRUE(LogInToWorldList(kLogin, pcToken));
        const ClientMessage kAnswer = ChooseWorld(kLogin, 1);
        ASSERT_EQ(kAnswer.kBody.size(), 83u);
        const std::vector<std::uint8_t> kBlock(kAnswer.kBody.begin() + 19, kAnswer.kBody.end());
        TestClient kWorld;
        ASSERT_TRUE(kWorld.Connect(m_kServer.Port(ServerListener::WorldMgr)));
        ASSERT_TRUE(kWorld.ReceiveSeed());
        kWorld.Send(3, 15, WorldLoginBody("", kBlock));
        const ClientMessage kReply = kWorld.Receive();
        if (std::string_view(pcToken) == "TOKEN-C") {
            EXPECT_EQ(kReply.usCommand, 21);
            EXPECT_EQ(kReply.kBody, (std::vector<std::uint8_t>{8, 0}));
        } else {
            EXPECT_EQ(kReply.usCommand, 20) << "an account without one is accepted";
        }
    }
}

TEST_F(TestServerTest, ASecondWorldLoginOfTheAccountNotifiesTheFirst) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    TestClient kLogin;
    ASSERT_TRUE(LogInToWorldList(kLogin));
    const ClientMessage kAnswer = ChooseWorld(kLogin, 1);
    const std::vector<std::uint8_t> kBlock(kAnswer.kBody.begin() + 19, kAnswer.kBody.end());

    TestClient kFirst;
    ASSERT_TRUE(kFirst.Connect(m_kServer.Port(ServerListener::WorldMgr)));
    ASSERT_TRUE(kFirst.ReceiveSeed());
    kFirst.Send(3, 15, WorldLoginBody("tester", kBlock));
    ASSERT_EQ(kFirst.Receive().usCommand, 20);

    TestClient kSecond;
    ASSERT_TRUE(kSecond.Connect(m_kServer.Port(ServerListener::WorldMgr)));
    ASSERT_TRUE(kSecond.ReceiveSeed());
    kSecond.Send(3, 15, WorldLoginBody("tester", kBlock));
    EXPECT_EQ(kSecond.Receive().usCommand, 20);
    const ClientMessage kNotice = kFirst.Receive();
    EXPECT_EQ(kNotice.usCommand, 23);
    EXPECT_EQ(kNotice.kBody, (std::vector<std::uint8_t>{0x83, 0x06})); // 1667
}

TEST_F(TestServerTest, MessagesOfTheWrongLengthOrOrderAreRefusedAndClose) {
    struct Case {
        ServerListener eListener;
        std::uint8_t ucDepartment;
        std::uint16_t usCommand;
        std::vector<std::uint8_t> kBody;
        const char* pcReason;
    };
    const Case akCases[] = {
        {ServerListener::Login,
         3,
         1,
         {0xD6, 0x07, 4, 27},
         "login refused: 3/1 of 4 bytes, expected 5"},
        {ServerListener::Login, 3, 32, std::vector<std::uint8_t>(84, 0x41),
         "login refused: 3/32 of 84 bytes, expected 85"},
        {ServerListener::Login, 3, 32, CredentialsBody("TOKEN-A"),
         "login refused: 3/32 before an accepted version"},
        {ServerListener::Login, 3, 4, {29, 0x41}, "login refused: 3/4 of 2 bytes, expected 30"},
        {ServerListener::Login, 3, 11, {1}, "login refused: 3/11 before the world list"},
        {ServerListener::Login, 3, 27, {0}, "login refused: 3/27 of 1 bytes, expected 0"},
        {ServerListener::WorldMgr, 3, 15, std::vector<std::uint8_t>(81, 0),
         "worldmgr refused: 3/15 of 81 bytes, expected 82"},
        {ServerListener::Zone0, 2, 5, {0}, "zone0 refused: 2/5 of 1 bytes, expected 0"},
        {ServerListener::Zone1, 3, 24, {}, "zone1 refused: 3/24 of 0 bytes, expected 1"},
    };
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    for (const Case& kCase : akCases) {
        TestClient kClient;
        ASSERT_TRUE(kClient.Connect(m_kServer.Port(kCase.eListener)));
        ASSERT_TRUE(kClient.ReceiveSeed());
        kClient.Send(kCase.ucDepartment, kCase.usCommand, kCase.kBody);
        EXPECT_TRUE(m_kServer.WaitForLine(kCase.pcReason)) << kCase.pcReason;
        EXPECT_EQ(kClient.Receive().iResult, -1) << kCase.pcReason;
    }
}

TEST_F(TestServerTest, PayloadsShorterThanTheOpcodeOrEmptyFramesAreRefused) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    TestClient kShort;
    ASSERT_TRUE(kShort.Connect(m_kServer.Port(ServerListener::Login)));
    ASSERT_TRUE(kShort.ReceiveSeed());
    const std::uint8_t ucOne = 0x0C;
    kShort.Socket().SendFrame(&ucOne, 1);
    EXPECT_TRUE(m_kServer.WaitForLine("login refused: payload of 1 byte shorter than the opcode"));
    EXPECT_EQ(kShort.Receive().iResult, -1);

    // An empty frame and an over-long length, written past the client's framing.
    for (const std::vector<std::uint8_t>& kBytes :
         {std::vector<std::uint8_t>{0, 0, 0}, std::vector<std::uint8_t>{0, 0xFF, 0xFF}}) {
        TestClient kRaw;
        ASSERT_TRUE(kRaw.Connect(m_kServer.Port(ServerListener::Zone0)));
        ASSERT_TRUE(kRaw.ReceiveSeed());
        winsock::send(kRaw.Socket().GetSocket(), reinterpret_cast<const char*>(kBytes.data()),
                      static_cast<int>(kBytes.size()), 0);
        EXPECT_EQ(kRaw.Receive().iResult, -1);
    }
    EXPECT_TRUE(m_kServer.WaitForLine("zone0 refused: frame length 0 outside 1-32765"));
    EXPECT_TRUE(m_kServer.WaitForLine("zone0 refused: frame length 65535 outside 1-32765"));
}

TEST_F(TestServerTest, UnknownMessagesGoToTheInstalledHandlerOrAreLogged) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA, {}, [](TestServerConfig& kConfig) {
        kConfig.akHandlers[static_cast<std::size_t>(ServerListener::Zone0)] =
            [](TestServerContext& kContext, std::uint8_t ucDepartment, std::uint16_t usCommand,
               std::span<const std::uint8_t> kBody) {
                if (ucDepartment != 6 || usCommand != 1) {
                    return false;
                }
                kContext.SetAccount(kContext.GetAccounts().FindByName("tester"));
                const std::uint8_t aucReply[] = {
                    static_cast<std::uint8_t>(kBody.size()),
                    static_cast<std::uint8_t>(kContext.GetAccount() != nullptr)};
                kContext.Reply(6, 2, aucReply, 0);
                return true;
            };
        kConfig.kEntryWriter = [](const TestCharacter& kCharacter, std::span<std::uint8_t> kEntry) {
            std::fill(kEntry.begin(), kEntry.end(), kCharacter.ucSlot);
            return true;
        };
    }));
    TestClient kZone;
    ASSERT_TRUE(kZone.Connect(m_kServer.Port(ServerListener::Zone0)));
    ASSERT_TRUE(kZone.ReceiveSeed());
    kZone.Send(6, 1, {1, 2, 3});
    const ClientMessage kReply = kZone.Receive();
    EXPECT_EQ(kReply.usCommand, 2);
    EXPECT_EQ(kReply.kBody, (std::vector<std::uint8_t>{3, 1}));
    kZone.Send(6, 9);
    EXPECT_TRUE(m_kServer.WaitForLine("zone0 not known 6/9"));

    // The installed entry writer makes the character list.
    TestClient kLogin;
    ASSERT_TRUE(LogInToWorldList(kLogin));
    const ClientMessage kAnswer = ChooseWorld(kLogin, 1);
    TestClient kWorld;
    ASSERT_TRUE(kWorld.Connect(m_kServer.Port(ServerListener::WorldMgr)));
    ASSERT_TRUE(kWorld.ReceiveSeed());
    kWorld.Send(3, 15, WorldLoginBody("", {kAnswer.kBody.begin() + 19, kAnswer.kBody.end()}));
    const ClientMessage kList = kWorld.Receive();
    ASSERT_EQ(kList.kBody.size(), 3u + 2 * 121);
    EXPECT_EQ(kList.kBody[3 + 121 + 60], 2);
}

TEST_F(TestServerTest, ASecondLoginWithTheTokenNotifiesTheFirst) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    TestClient kFirst;
    ASSERT_TRUE(LogInToWorldList(kFirst));
    TestClient kOther;
    ASSERT_TRUE(LogInToWorldList(kOther, "TOKEN-B"));
    EXPECT_EQ(kFirst.Receive(100).iResult, 0) << "another account changes nothing";
    TestClient kSecond;
    ASSERT_TRUE(LogInToWorldList(kSecond));
    const ClientMessage kNotice = kFirst.Receive();
    EXPECT_EQ(kNotice.usCommand, 23);
    EXPECT_EQ(kNotice.kBody, (std::vector<std::uint8_t>{0x83, 0x06}));
    EXPECT_EQ(kOther.Receive(100).iResult, 0);
}

TEST_F(TestServerTest, HandlersKeepTheirOwnStatePerConnection) {
    struct Counter : TestConnectionState {
        std::uint8_t ucCount = 0;
    };
    ASSERT_TRUE(m_kServer.Start(TEST_DATA, {}, [](TestServerConfig& kConfig) {
        kConfig.akHandlers[static_cast<std::size_t>(ServerListener::Zone1)] =
            [](TestServerContext& kContext, std::uint8_t, std::uint16_t usCommand,
               std::span<const std::uint8_t>) {
                std::unique_ptr<TestConnectionState>& pkState = kContext.GetState();
                if (!pkState) {
                    pkState = std::make_unique<Counter>();
                }
                Counter& kCounter = static_cast<Counter&>(*pkState);
                kCounter.ucCount++;
                const std::uint16_t usPort = kContext.GetPort(ServerListener::Zone0);
                const std::uint8_t aucBody[] = {kCounter.ucCount,
                                                static_cast<std::uint8_t>(usPort & 0xFF),
                                                static_cast<std::uint8_t>(usPort >> 8)};
                kContext.Reply(7, usCommand, aucBody, 0);
                return true;
            };
    }));
    const std::uint16_t usZone0 = m_kServer.Port(ServerListener::Zone0);
    TestClient kA;
    TestClient kB;
    ASSERT_TRUE(kA.Connect(m_kServer.Port(ServerListener::Zone1)) && kA.ReceiveSeed());
    ASSERT_TRUE(kB.Connect(m_kServer.Port(ServerListener::Zone1)) && kB.ReceiveSeed());
    const std::vector<std::uint8_t> kPort = {static_cast<std::uint8_t>(usZone0 & 0xFF),
                                             static_cast<std::uint8_t>(usZone0 >> 8)};
    for (int iExpected = 1; iExpected <= 3; iExpected++) {
        const auto ucExpected = static_cast<std::uint8_t>(iExpected);
        kA.Send(7, 1);
        std::vector<std::uint8_t> kBody = {ucExpected};
        kBody.insert(kBody.end(), kPort.begin(), kPort.end());
        EXPECT_EQ(kA.Receive().kBody, kBody);
    }
    kB.Send(7, 1);
    EXPECT_EQ(kB.Receive().kBody[0], 1);
}

TEST_F(TestServerTest, MessagesJustBeforeTheClientsCloseAreStillTaken) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA));
    {
        TestClient kClient;
        ASSERT_TRUE(kClient.Connect(m_kServer.Port(ServerListener::Zone0)));
        ASSERT_TRUE(kClient.ReceiveSeed());
        kClient.Send(2, 13);
        kClient.Send(3, 24, {0});
    }
    EXPECT_TRUE(m_kServer.WaitForLine("zone0 < 3/24 1"));
    EXPECT_TRUE(m_kServer.WaitForLine("zone0 closed: closed by the client"));
}

} // namespace

// A reply held for a while lets a later one due at once pass it; the held one follows when due.
TEST_F(TestServerTest, AHeldReplyLetsALaterUnheldOnePass) {
    ASSERT_TRUE(m_kServer.Start(TEST_DATA, {}, [](TestServerConfig& kConfig) {
        kConfig.akHandlers[static_cast<std::size_t>(ServerListener::Zone0)] =
            [](TestServerContext& kContext, std::uint8_t ucDepartment, std::uint16_t usCommand,
               std::span<const std::uint8_t>) {
                if (ucDepartment != 6 || usCommand != 1) {
                    return false;
                }
                const std::uint8_t aucHeld[] = {1};
                const std::uint8_t aucAtOnce[] = {2};
                kContext.Reply(6, 2, aucHeld, 300);
                kContext.Reply(6, 2, aucAtOnce, 0);
                return true;
            };
    }));
    TestClient kZone;
    ASSERT_TRUE(kZone.Connect(m_kServer.Port(ServerListener::Zone0)));
    ASSERT_TRUE(kZone.ReceiveSeed());
    const auto kSent = std::chrono::steady_clock::now();
    kZone.Send(6, 1, {});
    const ClientMessage kFirst = kZone.Receive();
    EXPECT_EQ(kFirst.kBody, (std::vector<std::uint8_t>{2}));
    const ClientMessage kSecond = kZone.Receive();
    EXPECT_EQ(kSecond.kBody, (std::vector<std::uint8_t>{1}));
    EXPECT_GE(std::chrono::steady_clock::now() - kSent, std::chrono::milliseconds(290));
}
