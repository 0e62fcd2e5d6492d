#pragma once

// A test server on a thread of its own with its log kept for the test, and a client that
// speaks to it through the client's own KtNetConnection (framing, scrambling, message building
// and dispatch as the client does).

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "client/shell/KtNetConnection.h"
#include "client/ui/KtFrameWork.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/net/WinSock.h"
#include "platform/system/LittleEndian.h"
#include "tools/testserver/TestServer.h"
#include "tools/testserver/TestServerThread.h"

// The data file most tests start from.
inline constexpr std::string_view TEST_DATA = R"(
version 2006 4 27 0
clientkey 0123456789ABCDEF0123456789AB
world 1 Aster 6 0
world 3 Cinder 6 1
world 4 Dusk 3 0
world 5 Ember 11 0
account TOKEN-A tester
character 0 Aldric 12 08010203 Village01 0 0
character 2 Brenna 7 89000100 Harbor 1 1
account TOKEN-B -
)";

inline constexpr char TEST_CLIENT_KEY[] = "0123456789ABCDEF0123456789AB";

// The test server on its thread, its failures to start added as test failures.
class RunningServer : public TestServerThread {
public:
    // Start
    //   Starts a server on the data text and the fault lines; false (with the reason added as
    //   a test failure) when that does not work.
    bool Start(std::string_view kData, const std::vector<std::string>& kFaults = {},
               const std::function<void(TestServerConfig&)>& kAdjust = {}) {
        std::string kError;
        if (!TestServerThread::Start(kData, kFaults, kAdjust, kError)) {
            ADD_FAILURE() << kError;
            return false;
        }
        return true;
    }

    // Admit
    //   The refusing listener listens from now on (TestServer::Admit).
    bool Admit(ServerListener eListener) { return Server().Admit(eListener); }
};

// One message as the client takes it.
struct ClientMessage {
    int iResult = 0; // the payload length, 0 for none in time, -1 for a failed connection
    std::uint8_t ucDepartment = 0;
    std::uint16_t usCommand = 0;
    std::vector<std::uint8_t> kBody;
};

// A listener framework that queues every message its connection dispatches to it.
class QueueingFrameWork : public KtFrameWork {
public:
    std::uint32_t OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                               std::uint32_t uiLength, const std::uint8_t* pucBody) override {
        ClientMessage kMessage;
        kMessage.iResult = static_cast<int>(KtNetConnection::OPCODE_SIZE + uiLength);
        kMessage.ucDepartment = static_cast<std::uint8_t>(uiDepartment);
        kMessage.usCommand = static_cast<std::uint16_t>(uiCommand);
        kMessage.kBody.assign(pucBody, pucBody + uiLength);
        m_kQueue.push_back(std::move(kMessage));
        return uiLength;
    }

    std::deque<ClientMessage> m_kQueue;
};

// The client's side of one connection: the client's own KtNetConnection (framing, scrambling,
// message building and dispatch as the game does), dispatching to a queueing framework.
class TestClient {
public:
    TestClient() : m_spConnection(new KtNetConnection) {}

    // Connect
    //   Connects to 127.0.0.1 at the port through the stored host, as the game does.
    bool Connect(std::uint16_t usPort) {
        m_spConnection->SetHost("127.0.0.1");
        m_spConnection->SetPort(usPort);
        return m_spConnection->ConnectStored();
    }

    // Receive
    //   The next message dispatched within iTimeoutMs; -1 once the connection has failed.
    ClientMessage Receive(int iTimeoutMs = 3000) {
        const auto kEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(iTimeoutMs);
        for (;;) {
            if (!m_kListener.m_kQueue.empty()) {
                ClientMessage kMessage = std::move(m_kListener.m_kQueue.front());
                m_kListener.m_kQueue.pop_front();
                return kMessage;
            }
            if (m_spConnection->IsDisconnected()) {
                ClientMessage kFailed;
                kFailed.iResult = -1;
                return kFailed;
            }
            if (std::chrono::steady_clock::now() >= kEnd) {
                return ClientMessage{};
            }
            m_spConnection->Dispatch(&m_kListener, 1);
            if (m_kListener.m_kQueue.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    // ReceiveSeed
    //   Takes the seed and the server time as the client does; true when both came right.
    bool ReceiveSeed() {
        const ClientMessage kSeed = Receive();
        if (kSeed.ucDepartment != 2 || kSeed.usCommand != 7 || kSeed.kBody.size() != 2) {
            return false;
        }
        m_spConnection->SetSeed(LittleEndian::LoadU16(kSeed.kBody.data()));
        const ClientMessage kTime = Receive();
        return kTime.ucDepartment == 2 && kTime.usCommand == 14 && kTime.kBody.size() == 3;
    }

    // Send
    //   Builds department/command and the body as the game does (the opcode appended, the body
    //   sent) and sends it as one scrambled frame.
    bool Send(std::uint8_t ucDepartment, std::uint16_t usCommand,
              const std::vector<std::uint8_t>& kBody = {}) {
        std::uint8_t aucOpcode[2];
        LittleEndian::StoreU16(aucOpcode, KtNetConnection::MakeOpcode(ucDepartment, usCommand));
        m_spConnection->AppendData(aucOpcode, sizeof(aucOpcode));
        return m_spConnection->SendData(kBody.data(), static_cast<std::uint32_t>(kBody.size()));
    }

    KtNetConnection& Connection() { return *m_spConnection; }
    KtSocket& Socket() { return m_spConnection->GetSocket(); }

private:
    NiRefPtr<KtNetConnection> m_spConnection;
    QueueingFrameWork m_kListener;
};

// The bodies the client sends on the login road.
inline std::vector<std::uint8_t> VersionBody() {
    return {0xD6, 0x07, 4, 27, 0};
}

inline std::vector<std::uint8_t> CredentialsBody(std::string_view kToken) {
    std::vector<std::uint8_t> kBody(85, 0);
    std::copy(kToken.begin(), kToken.end(), kBody.begin());
    const std::string_view kChannel = "Original";
    std::copy(kChannel.begin(), kChannel.end(), kBody.begin() + 65);
    return kBody;
}

inline std::vector<std::uint8_t> ClientKeyBody(std::string_view kKey) {
    // Reserved whole, so no growth step copies a lone byte (which the optimiser warns about).
    std::vector<std::uint8_t> kBody;
    kBody.reserve(kKey.size() + 2);
    kBody.push_back(static_cast<std::uint8_t>(kKey.size() + 1));
    kBody.insert(kBody.end(), kKey.begin(), kKey.end());
    kBody.push_back(0);
    return kBody;
}

inline std::vector<std::uint8_t> WorldLoginBody(std::string_view kName,
                                                const std::vector<std::uint8_t>& kBlock) {
    std::vector<std::uint8_t> kBody(18, 0);
    std::copy(kName.begin(), kName.end(), kBody.begin());
    kBody.insert(kBody.end(), kBlock.begin(), kBlock.end());
    return kBody;
}

// The sockets layer of the client, started for each test.
class TestServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsock::WSADATA kData{};
        ASSERT_EQ(winsock::WSAStartup(0x0202, &kData), 0);
    }
    void TearDown() override { winsock::WSACleanup(); }

    // LogInToWorldList
    //   Runs the login road up to the world list on kClient; true when 3/10 came.
    bool LogInToWorldList(TestClient& kClient, std::string_view kToken = "TOKEN-A") {
        if (!kClient.Connect(m_kServer.Port(ServerListener::Login)) || !kClient.ReceiveSeed() ||
            !kClient.Send(3, 1, VersionBody())) {
            return false;
        }
        const ClientMessage kPrompt = kClient.Receive();
        if (kPrompt.ucDepartment != 3 || kPrompt.usCommand != 3) {
            return false;
        }
        kClient.Send(3, 32, CredentialsBody(kToken));
        kClient.Send(3, 4, ClientKeyBody(TEST_CLIENT_KEY));
        const ClientMessage kList = kClient.Receive();
        return kList.ucDepartment == 3 && kList.usCommand == 10;
    }

    // ChooseWorld
    //   Sends 3/11 and returns the 3/12 answer.
    ClientMessage ChooseWorld(TestClient& kClient, std::uint8_t ucWorld) {
        kClient.Send(3, 11, {ucWorld});
        return kClient.Receive();
    }

    RunningServer m_kServer;
};
