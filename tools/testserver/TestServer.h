#pragma once

// The loopback test server: a login server, a world manager and two zone servers on
// 127.0.0.1, speaking the servers' side of the login road for tests. One thread runs Run, a
// poll loop over every listener and connection; Stop may be called from any thread. Each
// message taken or sent is logged as one line ("login < 3/32 85": listener, direction,
// department/command, body length); tokens and session blocks never appear in the log.
//
//   TestServer kServer;
//   kServer.Start(kConfig, kError);                 // binds, logs "login 127.0.0.1:PORT" ...
//   std::thread kThread([&] { kServer.Run(); });
//   ... connect to kServer.GetPort(ServerListener::Login) ...
//   kServer.Stop(); kThread.join();
//
// Messages a listener does not know go to the handler installed for it (the road's codecs);
// with none, they are logged as not known and otherwise ignored.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/testserver/ListenerFaults.h"
#include "tools/testserver/ServerReplies.h"
#include "tools/testserver/TestAccounts.h"
#include "tools/testserver/TestConnectionState.h"

struct ServerConnection;

// What a message handler sees of the connection a message came on.
class TestServerContext {
public:
    virtual ~TestServerContext() = default;

    // Reply
    //   Sends department/command with the body on this connection (faults applied); held
    //   uiHoldMs before it goes out.
    virtual void Reply(std::uint8_t ucDepartment, std::uint16_t usCommand,
                       std::span<const std::uint8_t> kBody, std::uint32_t uiHoldMs) = 0;

    // Refuse
    //   Logs why a message is refused and closes this connection.
    virtual void Refuse(std::string_view kReason) = 0;

    // SendToAccount
    //   Sends department/command with the body on the newest open connection of one of the
    //   listeners that is tied to this connection's account (faults applied), held uiHoldMs
    //   before it goes out; false, nothing sent, when this connection has no account or no
    //   such connection is open.
    virtual bool SendToAccount(std::span<const ServerListener> kListeners,
                               std::uint8_t ucDepartment, std::uint16_t usCommand,
                               std::span<const std::uint8_t> kBody, std::uint32_t uiHoldMs) = 0;

    // SendToOtherAccount
    //   SendToAccount for the connections of another account (not this connection's): the
    //   newest open connection of one of the listeners tied to pkAccount; false, nothing sent,
    //   when pkAccount is null or has no such connection open.
    virtual bool SendToOtherAccount(const TestAccount* pkAccount,
                                    std::span<const ServerListener> kListeners,
                                    std::uint8_t ucDepartment, std::uint16_t usCommand,
                                    std::span<const std::uint8_t> kBody) = 0;

    // Note
    //   Logs "<listener> <text>" for this connection.
    virtual void Note(std::string_view kText) = 0;

    // GetAccounts
    //   The run's accounts, changed in memory only.
    virtual TestAccounts& GetAccounts() = 0;

    // GetAccount
    //   The account logged in on this connection (the login's token or the world login's
    //   session block), or null.
    virtual TestAccount* GetAccount() = 0;

    // SetAccount
    //   Ties this connection to an account (for example after a zone login names one).
    virtual void SetAccount(TestAccount* pkAccount) = 0;

    // GetListener
    //   The listener of this connection.
    virtual ServerListener GetListener() const = 0;

    // GetCharacterHandle
    //   The character handle the world login on this connection sent in 3/20; 0 before one.
    virtual std::uint16_t GetCharacterHandle() const = 0;

    // GetState
    //   The handler's own state of this connection; empty until the handler sets it.
    virtual std::unique_ptr<TestConnectionState>& GetState() = 0;

    // GetPort
    //   The port of a listener (a zone server's address for the client, for example).
    virtual std::uint16_t GetPort(ServerListener eListener) const = 0;
};

// Takes a message the core does not know: true when handled (replies sent through the
// context), false when not known either.
using TestServerHandler =
    std::function<bool(TestServerContext&, std::uint8_t ucDepartment, std::uint16_t usCommand,
                       std::span<const std::uint8_t> kBody)>;

struct TestServerConfig {
    TestAccounts kAccounts;
    FaultScript kFaults;
    std::array<std::uint16_t, SERVER_LISTENER_COUNT> ausPorts{}; // 0: the system picks
    std::uint32_t uiIdleExitMs = 0;                              // 0: never
    std::function<void(std::string_view)> kLog;                  // one line each, no newline
    CharacterEntryWriter kEntryWriter;                           // empty: WriteRoadListEntry
    std::array<TestServerHandler, SERVER_LISTENER_COUNT> akHandlers;
};

class TestServer {
public:
    static constexpr std::uint16_t LOGIN_REFUSED_CODE = 1;       // 3/9 for an unknown token
    static constexpr std::uint16_t WORLD_LOGIN_REFUSED_CODE = 1; // 3/21 for an unknown block
    static constexpr std::uint8_t WORLD_REFUSED_STATUS = 0;      // 3/12 for a full or unknown world
    static constexpr std::size_t MAX_CONNECTIONS = 64;
    static constexpr std::uint32_t MAX_PAYLOAD_LENGTH = 32765; // the client's frame limit

    // TestServer
    //   Not started: no listener, no port.
    TestServer();

    // ~TestServer
    //   Closes every listener and connection.
    ~TestServer();

    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Start
    //   Opens the four listeners on 127.0.0.1 (a refusing listener binds without listening)
    //   and logs one line per listener; false with a reason when one cannot be opened.
    bool Start(TestServerConfig kConfig, std::string& kError);

    // Run
    //   Serves until Stop or until the idle time passes with no connection open; returns
    //   false when the server was not started.
    bool Run();

    // Stop
    //   Makes Run return soon; safe from any thread and before Run.
    void Stop();

    // GetPort
    //   The port of a listener (host order); 0 before Start.
    std::uint16_t GetPort(ServerListener eListener) const;

    // Admit
    //   Makes a refusing listener listen from now on (logs "zone1 admits"), as a server that
    //   comes up while a client retries; safe from any thread. True once it listens; false
    //   before Start or when it cannot listen. A listener that listens already: true.
    bool Admit(ServerListener eListener);

    // Drop
    //   Has the server thread close every open connection of the listener, as a server that
    //   goes away would (each logged "zone0 closed: dropped on demand"; "zone0 drop: no
    //   connection" when none is open); safe from any thread. False before Start.
    bool Drop(ServerListener eListener);

private:
    class Context;
    struct Session {
        TestAccount* pkAccount;
        std::array<std::uint8_t, SESSION_BLOCK_SIZE> aucBlock;
    };

    void AcceptOn(std::size_t uiListener);
    void ReadFrom(ServerConnection& kConnection);
    void TakeFrames(ServerConnection& kConnection);
    void TakeMessage(ServerConnection& kConnection, std::span<const std::uint8_t> kPayload);
    bool HandleCommon(ServerConnection& kConnection, std::uint8_t ucDepartment,
                      std::uint16_t usCommand, std::span<const std::uint8_t> kBody);
    bool HandleLogin(ServerConnection& kConnection, std::uint8_t ucDepartment,
                     std::uint16_t usCommand, std::span<const std::uint8_t> kBody);
    bool HandleWorldMgr(ServerConnection& kConnection, std::uint8_t ucDepartment,
                        std::uint16_t usCommand, std::span<const std::uint8_t> kBody);
    void OnCredentials(ServerConnection& kConnection, std::span<const std::uint8_t> kBody);
    void OnClientKey(ServerConnection& kConnection, std::span<const std::uint8_t> kBody);
    void OnWorldChoice(ServerConnection& kConnection, std::uint8_t ucNumber);
    void OnWorldLogin(ServerConnection& kConnection, std::span<const std::uint8_t> kBody);
    void NotifyDuplicates(const ServerConnection& kConnection, TestAccount* pkAccount);
    void Send(ServerConnection& kConnection, ServerPayload kPayload, std::uint32_t uiHoldMs = 0);
    ServerConnection* FindAccountConnection(const ServerConnection& kFrom,
                                            std::span<const ServerListener> kListeners);
    ServerConnection* FindAccountConnection(const ServerConnection* pkSkip,
                                            const TestAccount* pkAccount,
                                            std::span<const ServerListener> kListeners);
    void RunDrops();
    void SendHeartbeat(ServerConnection& kConnection);
    void QueueBytes(ServerConnection& kConnection, std::span<const std::uint8_t> kBytes,
                    long long llDueMs);
    void FlushDue(ServerConnection& kConnection, long long llNowMs);
    void Refuse(ServerConnection& kConnection, std::string_view kReason);
    void CloseConnection(ServerConnection& kConnection, bool bReset, std::string_view kWhy);
    void RunTimers(long long llNowMs);
    int NextTimeout(long long llNowMs) const;
    void Log(std::string_view kLine) const;
    const ListenerFaults& FaultsOf(const ServerConnection& kConnection) const;

    TestServerConfig m_kConfig;
    std::array<int, SERVER_LISTENER_COUNT> m_aiListeners;
    std::array<std::uint16_t, SERVER_LISTENER_COUNT> m_ausPorts;
    std::array<std::atomic<bool>, SERVER_LISTENER_COUNT> m_abAdmitted;
    std::array<std::atomic<bool>, SERVER_LISTENER_COUNT> m_abDropAsked;
    int m_aiWake[2];
    std::atomic<bool> m_bStopping;
    bool m_bStarted;
    std::vector<std::unique_ptr<ServerConnection>> m_kConnections;
    std::vector<Session> m_kSessions;
    std::uint16_t m_usNextHandle;
    long long m_llIdleSinceMs;
    std::mt19937 m_kRandom;
};
