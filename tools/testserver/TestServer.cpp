/*
 * Serves loopback TCP listeners from one poll loop that owns the open connections. Bytes read go
 * through ReadFrom, TakeFrames and TakeMessage, which unscrambles, logs, applies the listener's
 * faults and offers the message to the built-in handling and then to an installed handler. Replies
 * go the other way through Send, which frames them, queues them by due time and flushes what is
 * due. Closing a connection only marks it; Run erases marked ones at the end of a pass, so
 * references held further up the call chain stay valid. Other threads set atomic flags and write
 * to a wake pipe. Start must succeed before Run.
 */
#include "tools/testserver/TestServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <iterator>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "client/shell/ScrambleOutgoing.h"
#include "platform/system/LittleEndian.h"
#include "tools/testserver/RoadRecords.h"
#include "tools/testserver/ServerConnection.h"

namespace {

// Steady time, so a change of the wall clock moves no hold, heartbeat or idle deadline. Every
// deadline here is compared with this clock; the wall clock is read just for the server time
// message.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string OpcodeText(std::uint8_t ucDepartment, std::uint16_t usCommand) {
    return std::to_string(ucDepartment) + "/" + std::to_string(usCommand);
}

const char* GarbageName(GarbageKind eKind) {
    switch (eKind) {
    case GarbageKind::Random:
        return "random";
    case GarbageKind::Short:
        return "short";
    case GarbageKind::Long:
        return "long";
    case GarbageKind::Empty:
        return "empty";
    case GarbageKind::OverLong:
        return "overlong";
    }
    return "?";
}

} // namespace

// Lives on TakeMessage's stack for one message and holds plain references, so a handler must not
// keep it after returning. A reply can close the connection when its flush fails; later replies
// are then dropped by Send.
class TestServer::Context : public TestServerContext {
public:
    Context(TestServer& kServer, ServerConnection& kConnection)
        : m_kServer(kServer), m_kConnection(kConnection) {}

    void Reply(std::uint8_t ucDepartment, std::uint16_t usCommand,
               std::span<const std::uint8_t> kBody, std::uint32_t uiHoldMs) override {
        m_kServer.Send(m_kConnection, MakePayload(ucDepartment, usCommand, kBody), uiHoldMs);
    }
    void Refuse(std::string_view kReason) override { m_kServer.Refuse(m_kConnection, kReason); }
    bool SendToAccount(std::span<const ServerListener> kListeners, std::uint8_t ucDepartment,
                       std::uint16_t usCommand, std::span<const std::uint8_t> kBody,
                       std::uint32_t uiHoldMs) override {
        ServerConnection* pkTarget = m_kServer.FindAccountConnection(m_kConnection, kListeners);
        if (pkTarget == nullptr) {
            return false;
        }
        m_kServer.Send(*pkTarget, MakePayload(ucDepartment, usCommand, kBody), uiHoldMs);
        return true;
    }
    bool SendToOtherAccount(const TestAccount* pkAccount,
                            std::span<const ServerListener> kListeners, std::uint8_t ucDepartment,
                            std::uint16_t usCommand, std::span<const std::uint8_t> kBody) override {
        // Asking for this connection's own account gives null without a search. The search skips
        // just this one connection, so a second connection of the same account would otherwise be
        // found.
        ServerConnection* pkTarget =
            pkAccount == m_kConnection.pkAccount
                ? nullptr
                : m_kServer.FindAccountConnection(&m_kConnection, pkAccount, kListeners);
        if (pkTarget == nullptr) {
            return false;
        }
        m_kServer.Send(*pkTarget, MakePayload(ucDepartment, usCommand, kBody));
        return true;
    }
    void Note(std::string_view kText) override {
        m_kServer.Log(std::string(GetListenerName(m_kConnection.eListener)) + " " +
                      std::string(kText));
    }
    TestAccounts& GetAccounts() override { return m_kServer.m_kConfig.kAccounts; }
    TestAccount* GetAccount() override { return m_kConnection.pkAccount; }
    void SetAccount(TestAccount* pkAccount) override { m_kConnection.pkAccount = pkAccount; }
    ServerListener GetListener() const override { return m_kConnection.eListener; }
    std::uint16_t GetCharacterHandle() const override { return m_kConnection.usHandle; }
    // Hands out the owning pointer by reference: a handler installs its state by assigning to it,
    // and the state lives as long as the connection object.
    std::unique_ptr<TestConnectionState>& GetState() override { return m_kConnection.pkState; }
    std::uint16_t GetPort(ServerListener eListener) const override {
        return m_kServer.GetPort(eListener);
    }

private:
    TestServer& m_kServer;
    ServerConnection& m_kConnection;
};

TestServer::TestServer()
    : m_aiListeners{-1, -1, -1, -1}, m_ausPorts{}, m_aiWake{-1, -1}, m_bStopping(false),
      m_bStarted(false), m_usNextHandle(1), m_llIdleSinceMs(0), m_kRandom(std::random_device{}()) {
    for (std::atomic<bool>& bAdmitted : m_abAdmitted) {
        bAdmitted = false;
    }
    for (std::atomic<bool>& bAsked : m_abDropAsked) {
        bAsked = false;
    }
    // Both ends are non-blocking: Run's drain loop ends when the pipe is empty instead of hanging,
    // and a thread that wakes the server never waits on a full pipe. On failure both ends are -1,
    // which Start reports as "no wake pipe".
    if (pipe2(m_aiWake, O_NONBLOCK | O_CLOEXEC) != 0) {
        m_aiWake[0] = m_aiWake[1] = -1;
    }
}

// Run must have returned before this, since nothing here waits for the server thread.
TestServer::~TestServer() {
    for (std::unique_ptr<ServerConnection>& pkConnection : m_kConnections) {
        // A closed connection's descriptor number may already belong to something else, so it must
        // not be closed twice.
        if (!pkConnection->bClosed) {
            close(pkConnection->iSocket);
        }
    }
    for (int iListener : m_aiListeners) {
        if (iListener >= 0) {
            close(iListener);
        }
    }
    for (int iEnd : m_aiWake) {
        if (iEnd >= 0) {
            close(iEnd);
        }
    }
}

// Can succeed once per object. Connections later keep pointers into m_kConfig, which is why the
// configuration must stay in place while Run is serving.
bool TestServer::Start(TestServerConfig kConfig, std::string& kError) {
    if (m_bStarted || m_aiWake[0] < 0) {
        kError = m_bStarted ? "already started" : "no wake pipe";
        return false;
    }
    m_kConfig = std::move(kConfig);
    if (!m_kConfig.kEntryWriter) {
        m_kConfig.kEntryWriter = WriteRoadListEntry;
    }
    for (std::size_t i = 0; i < SERVER_LISTENER_COUNT; i++) {
        const ServerListener eListener = static_cast<ServerListener>(i);
        // Non-blocking, so accept4 returns an error instead of stalling the whole loop when a
        // client has gone between poll and accept.
        const int iSocket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (iSocket < 0) {
            kError = std::string("cannot open a socket for ") + GetListenerName(eListener);
            return false;
        }
        // Stored before the steps that can fail, so the destructor closes the socket even when
        // Start gives up halfway.
        m_aiListeners[i] = iSocket;
        const int iOn = 1;
        // Lets a fixed port be bound again while connections of an earlier run are still in
        // TIME_WAIT.
        setsockopt(iSocket, SOL_SOCKET, SO_REUSEADDR, &iOn, sizeof(iOn));
        sockaddr_in kAddress{};
        kAddress.sin_family = AF_INET;
        kAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        kAddress.sin_port = htons(m_kConfig.ausPorts[i]);
        socklen_t uiLength = sizeof(kAddress);
        // A refusing listener only holds its port: a bound socket that does not listen
        // refuses every connection.
        if (bind(iSocket, reinterpret_cast<const sockaddr*>(&kAddress), sizeof(kAddress)) != 0 ||
            (!m_kConfig.kFaults.Get(eListener).bRefuse && listen(iSocket, 16) != 0) ||
            getsockname(iSocket, reinterpret_cast<sockaddr*>(&kAddress), &uiLength) != 0) {
            kError = std::string("cannot listen for ") + GetListenerName(eListener) + " on port " +
                     std::to_string(m_kConfig.ausPorts[i]);
            return false;
        }
        // With a configured port of 0 the kernel picks one, so the real port is read back from the
        // socket. This holds for a refusing listener too: its port is known before Admit makes it
        // listen.
        m_ausPorts[i] = ntohs(kAddress.sin_port);
    }
    for (std::size_t i = 0; i < SERVER_LISTENER_COUNT; i++) {
        Log(std::string(GetListenerName(static_cast<ServerListener>(i))) +
            " 127.0.0.1:" + std::to_string(m_ausPorts[i]));
    }
    m_bStarted = true;
    return true;
}

std::uint16_t TestServer::GetPort(ServerListener eListener) const {
    return m_ausPorts[static_cast<std::size_t>(eListener)];
}

bool TestServer::Admit(ServerListener eListener) {
    const std::size_t uiListener = static_cast<std::size_t>(eListener);
    if (!m_bStarted || uiListener >= SERVER_LISTENER_COUNT) {
        return false;
    }
    // Nothing to do for a listener that never refused or was admitted before.
    if (!m_kConfig.kFaults.Get(eListener).bRefuse || m_abAdmitted[uiListener]) {
        return true;
    }
    // Listening comes before the flag: Run polls a refusing listener once the flag is set, and a
    // socket that is bound but not listening would report a hang-up at once on every poll.
    if (listen(m_aiListeners[uiListener], 16) != 0) {
        return false;
    }
    // The kernel takes connections from here on; the poll loop accepts them once woken.
    m_abAdmitted[uiListener] = true;
    Log(std::string(GetListenerName(eListener)) + " admits");
    // The running poll was set up without this listener; the byte ends it so that the next pass
    // includes it. The result of the write can be ignored, as a full pipe is readable already and
    // wakes the loop just the same.
    if (m_aiWake[1] >= 0) {
        const char cWake = 1;
        [[maybe_unused]] const ssize_t iWritten = write(m_aiWake[1], &cWake, 1);
    }
    return true;
}

// True means the drop was asked for, not that the connections are closed yet. Two calls before the
// server thread gets to them count as one.
bool TestServer::Drop(ServerListener eListener) {
    const std::size_t uiListener = static_cast<std::size_t>(eListener);
    if (!m_bStarted || uiListener >= SERVER_LISTENER_COUNT) {
        return false;
    }
    // The connections are the server thread's: it closes them once woken.
    m_abDropAsked[uiListener] = true;
    if (m_aiWake[1] >= 0) {
        const char cWake = 1;
        [[maybe_unused]] const ssize_t iWritten = write(m_aiWake[1], &cWake, 1);
    }
    return true;
}

void TestServer::RunDrops() {
    for (std::size_t i = 0; i < SERVER_LISTENER_COUNT; i++) {
        // Reads and clears the request in one step, so a Drop arriving after this point sets the
        // flag again and is served in a later pass.
        if (!m_abDropAsked[i].exchange(false)) {
            continue;
        }
        const ServerListener eListener = static_cast<ServerListener>(i);
        bool bDropped = false;
        for (const std::unique_ptr<ServerConnection>& pkConnection : m_kConnections) {
            if (!pkConnection->bClosed && pkConnection->eListener == eListener) {
                CloseConnection(*pkConnection, false, "dropped on demand");
                bDropped = true;
            }
        }
        if (!bDropped) {
            Log(std::string(GetListenerName(eListener)) + " drop: no connection");
        }
    }
}

ServerConnection* TestServer::FindAccountConnection(const ServerConnection& kFrom,
                                                    std::span<const ServerListener> kListeners) {
    return FindAccountConnection(&kFrom, kFrom.pkAccount, kListeners);
}

// Connections are appended as they are accepted, so walking from the back finds the newest match
// first. The pointer is good until Run next erases closed connections.
ServerConnection* TestServer::FindAccountConnection(const ServerConnection* pkSkip,
                                                    const TestAccount* pkAccount,
                                                    std::span<const ServerListener> kListeners) {
    // Connections without a login have a null account as well, so a search for null would match
    // them.
    if (pkAccount == nullptr) {
        return nullptr;
    }
    for (auto it = m_kConnections.rbegin(); it != m_kConnections.rend(); ++it) {
        ServerConnection& kConnection = **it;
        if (&kConnection == pkSkip || kConnection.bClosed || kConnection.pkAccount != pkAccount) {
            continue;
        }
        if (std::find(kListeners.begin(), kListeners.end(), kConnection.eListener) !=
            kListeners.end()) {
            return &kConnection;
        }
    }
    return nullptr;
}

// The flag is set before the wake byte so that the woken loop sees it. It is never cleared: after
// Stop, a Run on a started server returns true without serving.
void TestServer::Stop() {
    m_bStopping = true;
    if (m_aiWake[1] >= 0) {
        const char cWake = 1;
        [[maybe_unused]] const ssize_t iWritten = write(m_aiWake[1], &cWake, 1);
    }
}

bool TestServer::Run() {
    if (!m_bStarted) {
        return false;
    }
    // Idle time counts from here until a first connection has come and gone.
    m_llIdleSinceMs = NowMs();
    std::vector<pollfd> kPoll;
    while (!m_bStopping) {
        const long long llNow = NowMs();
        // Timers run before the poll set is built, so bytes that fell due and did not fit into the
        // socket already ask for POLLOUT below.
        RunTimers(llNow);
        // With uiIdleExitMs 5000 and the last connection erased at 12000, the first pass at 17000
        // or later leaves the loop. NextTimeout counts this deadline in, so the poll wakes for it.
        if (m_kConfig.uiIdleExitMs > 0 && m_kConnections.empty() &&
            llNow - m_llIdleSinceMs >= m_kConfig.uiIdleExitMs) {
            Log("idle exit");
            break;
        }

        kPoll.clear();
        // The slots have a fixed layout used again after the poll: 0 is the wake pipe, then one
        // per listener, then the connections in the order of m_kConnections. With four listeners,
        // connection i is in slot 5 + i.
        kPoll.push_back({m_aiWake[0], POLLIN, 0});
        for (std::size_t i = 0; i < SERVER_LISTENER_COUNT; i++) {
            const bool bListening =
                !m_kConfig.kFaults.Get(static_cast<ServerListener>(i)).bRefuse || m_abAdmitted[i];
            // poll ignores a negative descriptor, so a refusing listener keeps its slot and the
            // layout does not shift.
            kPoll.push_back({bListening ? m_aiListeners[i] : -1, POLLIN, 0});
        }
        for (const std::unique_ptr<ServerConnection>& pkConnection : m_kConnections) {
            // POLLOUT is asked for just while bytes are waiting; an idle socket is nearly always
            // writable and would make every poll return at once.
            const short sEvents =
                static_cast<short>(POLLIN | (pkConnection->kOut.empty() ? 0 : POLLOUT));
            kPoll.push_back({pkConnection->iSocket, sEvents, 0});
        }
        // An interrupted poll goes on with the pass: the entries were pushed with revents 0, so
        // nothing is taken as ready.
        if (poll(kPoll.data(), kPoll.size(), NextTimeout(NowMs())) < 0 && errno != EINTR) {
            Log("poll failed");
            break;
        }

        // Emptied before RunDrops reads its flags. A Drop that comes after the drain leaves a new
        // byte in the pipe, so the next poll returns at once and its request is not left waiting.
        if (kPoll[0].revents != 0) {
            char acDrain[64];
            while (read(m_aiWake[0], acDrain, sizeof(acDrain)) > 0) {
            }
        }
        RunDrops();
        // Connections first: the ones accepted below were not polled yet.
        const std::size_t uiPolled = kPoll.size() - 1 - SERVER_LISTENER_COUNT;
        for (std::size_t i = 0; i < uiPolled; i++) {
            // Index and slot still match here, because connections are marked closed but neither
            // added nor erased since the poll set was built.
            ServerConnection& kConnection = *m_kConnections[i];
            const short sEvents = kPoll[1 + SERVER_LISTENER_COUNT + i].revents;
            // Hang-ups and errors are read as well: recv first delivers messages that are still
            // buffered, then reports the end or the error, and ReadFrom closes accordingly.
            if (!kConnection.bClosed && (sEvents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                ReadFrom(kConnection);
            }
            // Checked again, since reading may have closed the connection.
            if (!kConnection.bClosed && (sEvents & POLLOUT) != 0) {
                FlushDue(kConnection, NowMs());
            }
        }
        for (std::size_t i = 0; i < SERVER_LISTENER_COUNT; i++) {
            if ((kPoll[1 + i].revents & POLLIN) != 0) {
                AcceptOn(i);
            }
        }

        const bool bHadConnections = !m_kConnections.empty();
        // The one place that removes connections during a run. Erasing elsewhere would break the
        // loops over m_kConnections and the references their callees hold.
        std::erase_if(m_kConnections,
                      [](const std::unique_ptr<ServerConnection>& pk) { return pk->bClosed; });
        if (bHadConnections && m_kConnections.empty()) {
            m_llIdleSinceMs = NowMs();
        }
    }
    return true;
}

// Takes one client per pass; while more are pending, the listener stays readable and the next poll
// returns at once.
void TestServer::AcceptOn(std::size_t uiListener) {
    const int iSocket =
        accept4(m_aiListeners[uiListener], nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (iSocket < 0) {
        return;
    }
    const ServerListener eListener = static_cast<ServerListener>(uiListener);
    // The count includes connections closed earlier in this same pass, as they are erased after
    // accepting.
    if (m_kConnections.size() >= MAX_CONNECTIONS) {
        Log(std::string(GetListenerName(eListener)) + " refused: too many connections");
        close(iSocket);
        return;
    }
    const int iOn = 1;
    // Sends small messages right away instead of letting the kernel hold them back to gather more
    // data.
    setsockopt(iSocket, IPPROTO_TCP, TCP_NODELAY, &iOn, sizeof(iOn));
    m_kConnections.push_back(std::make_unique<ServerConnection>());
    ServerConnection& kConnection = *m_kConnections.back();
    kConnection.iSocket = iSocket;
    kConnection.eListener = eListener;
    Log(std::string(GetListenerName(eListener)) + " connected");

    const ListenerFaults& kFaults = FaultsOf(kConnection);
    // Count 0 and opcode 0 stand for the moment of connecting. When both faults match here, the
    // reset wins; in TakeMessage the plain close is tested first.
    if (kFaults.kClose.Matches(0, 0) || kFaults.kReset.Matches(0, 0)) {
        CloseConnection(kConnection, kFaults.kReset.Matches(0, 0), "fault at the connection");
        return;
    }
    // The last matching entry wins. It spoils the next message sent, which is the early heartbeat
    // if there is one and the seed otherwise.
    for (const GarbageFault& kGarbage : kFaults.kGarbage) {
        if (kGarbage.kTrigger.Matches(0, 0)) {
            kConnection.pkGarbage = &kGarbage;
        }
    }
    // Goes out before the seed, so SendHeartbeat does not count it as waiting for an answer.
    if (kFaults.bHeartbeatFirst) {
        SendHeartbeat(kConnection);
    }
    const std::uint16_t usSeed = static_cast<std::uint16_t>(m_kRandom());
    // The client starts scrambling from the seed it is sent, so the server starts at the same
    // table position. A silent listener sends no seed, and the index keeps its initial value.
    if (!kFaults.bSilent) {
        kConnection.usUnscrambleIndex = static_cast<std::uint16_t>(usSeed % SCRAMBLE_TABLE_SIZE);
    }
    Send(kConnection, MakeSeed(usSeed));
    kConnection.bSeedSent = true;
    if (kFaults.bFixedClock) {
        Send(kConnection,
             MakeServerTime(kFaults.aucClock[0], kFaults.aucClock[1], kFaults.aucClock[2]));
    } else {
        const std::time_t llTime = std::time(nullptr);
        std::tm kTime{};
        localtime_r(&llTime, &kTime);
        // tm_sec can be 60 in a leap second, so it is capped at 59.
        Send(kConnection, MakeServerTime(static_cast<std::uint8_t>(kTime.tm_hour),
                                         static_cast<std::uint8_t>(kTime.tm_min),
                                         static_cast<std::uint8_t>(std::min(kTime.tm_sec, 59))));
    }
    // A next heartbeat time of 0 means no periodic heartbeats; RunTimers and NextTimeout both test
    // for it.
    if (kFaults.uiHeartbeatEveryMs > 0) {
        kConnection.llNextHeartbeatMs = NowMs() + kFaults.uiHeartbeatEveryMs;
    }
}

void TestServer::ReadFrom(ServerConnection& kConnection) {
    // Frames are taken after each read, so the input never holds more than one frame and a
    // read; messages that came just before the client's close are still taken.
    std::uint8_t aucChunk[4096];
    // Reads until the socket has nothing more. A frame that gets the connection closed ends the
    // loop through bClosed, and an interrupted recv falls through every test and is tried again.
    while (!kConnection.bClosed) {
        const ssize_t iRead = recv(kConnection.iSocket, aucChunk, sizeof(aucChunk), 0);
        if (iRead > 0) {
            kConnection.kIn.insert(kConnection.kIn.end(), aucChunk, aucChunk + iRead);
            TakeFrames(kConnection);
            continue;
        }
        if (iRead == 0) {
            CloseConnection(kConnection, false, "closed by the client");
            return;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return;
        }
        if (errno != EINTR) {
            CloseConnection(kConnection, false, "connection lost");
            return;
        }
    }
}

// uiAt walks over whole frames, and the bytes used are erased once at the end. For a 2, two bytes,
// a 5 and one more byte, the first frame moves uiAt to 3; the second needs 6 bytes and has 2, so
// those 2 stay for the next read.
void TestServer::TakeFrames(ServerConnection& kConnection) {
    // Frames as the client writes them: a length byte 1-255, or a zero byte and a u16.
    std::size_t uiAt = 0;
    while (!kConnection.bClosed) {
        const std::size_t uiHave = kConnection.kIn.size() - uiAt;
        const std::uint8_t* pucFrame = kConnection.kIn.data() + uiAt;
        // After a zero byte the length needs two more bytes before it can be read.
        if (uiHave < 1 || (pucFrame[0] == 0 && uiHave < 3)) {
            break;
        }
        // The bytes 00 2C 01 give a 3-byte header and length 0x012C, 300, so the frame takes 303
        // bytes. A first byte of 5 gives a 1-byte header and a frame of 6.
        const std::size_t uiHeader = pucFrame[0] == 0 ? 3 : 1;
        const std::size_t uiLength =
            pucFrame[0] == 0 ? LittleEndian::LoadU16(pucFrame + 1) : pucFrame[0];
        // Tested before waiting for the payload, so a bad length is refused at once instead of
        // letting the input grow towards it.
        if (uiLength == 0 || uiLength > MAX_PAYLOAD_LENGTH) {
            Refuse(kConnection, "frame length " + std::to_string(uiLength) + " outside 1-" +
                                    std::to_string(MAX_PAYLOAD_LENGTH));
            return;
        }
        if (uiHave < uiHeader + uiLength) {
            break;
        }
        // The payload is copied because unscrambling changes it in place; the length header is not
        // scrambled and stays outside.
        std::vector<std::uint8_t> kPayload(pucFrame + uiHeader, pucFrame + uiHeader + uiLength);
        uiAt += uiHeader + uiLength;
        // The scrambling is an XOR: the same pass over the table undoes it.
        ScrambleOutgoing(kConnection.usUnscrambleIndex, kPayload.data(),
                         static_cast<int>(kPayload.size()));
        TakeMessage(kConnection, kPayload);
    }
    if (!kConnection.bClosed) {
        kConnection.kIn.erase(kConnection.kIn.begin(),
                              kConnection.kIn.begin() + static_cast<std::ptrdiff_t>(uiAt));
    }
}

void TestServer::TakeMessage(ServerConnection& kConnection,
                             std::span<const std::uint8_t> kPayload) {
    const std::string kName = GetListenerName(kConnection.eListener);
    // Counted before the faults are tested, so the triggers see the current message included in
    // the count.
    kConnection.uiTaken++;
    if (kPayload.size() < 2) {
        Refuse(kConnection,
               "payload of " + std::to_string(kPayload.size()) + " byte shorter than the opcode");
        return;
    }
    const std::uint16_t usOpcode = LittleEndian::LoadU16(kPayload.data());
    // The upper 6 bits are the department and the lower 10 the command: 3/32 is 3 * 1024 + 32 =
    // 3104, or 0x0C20, and arrives as the bytes 20 0C.
    const std::uint8_t ucDepartment = static_cast<std::uint8_t>(usOpcode >> 10);
    const std::uint16_t usCommand = static_cast<std::uint16_t>(usOpcode & 0x3FF);
    const std::span<const std::uint8_t> kBody = kPayload.subspan(2);
    Log(kName + " < " + OpcodeText(ucDepartment, usCommand) + " " + std::to_string(kBody.size()));

    const ListenerFaults& kFaults = FaultsOf(kConnection);
    if (kFaults.kClose.Matches(kConnection.uiTaken, usOpcode)) {
        CloseConnection(kConnection, false, "fault");
        return;
    }
    if (kFaults.kReset.Matches(kConnection.uiTaken, usOpcode)) {
        CloseConnection(kConnection, true, "fault");
        return;
    }
    // Arms the garbage before the message is handled, so it hits the next message sent on this
    // connection, usually the reply to this one.
    for (const GarbageFault& kGarbage : kFaults.kGarbage) {
        if (kGarbage.kTrigger.Matches(kConnection.uiTaken, usOpcode)) {
            kConnection.pkGarbage = &kGarbage;
        }
    }

    // The first stage that returns true ends the handling, so an installed handler never sees a
    // message the built-in stages have claimed.
    if (HandleCommon(kConnection, ucDepartment, usCommand, kBody)) {
        return;
    }
    if (kConnection.eListener == ServerListener::Login &&
        HandleLogin(kConnection, ucDepartment, usCommand, kBody)) {
        return;
    }
    if (kConnection.eListener == ServerListener::WorldMgr &&
        HandleWorldMgr(kConnection, ucDepartment, usCommand, kBody)) {
        return;
    }
    const TestServerHandler& kHandler =
        m_kConfig.akHandlers[static_cast<std::size_t>(kConnection.eListener)];
    // Calling an empty std::function would throw, so a listener without a handler goes straight on
    // to the log line.
    if (kHandler) {
        Context kContext(*this, kConnection);
        if (kHandler(kContext, ucDepartment, usCommand, kBody)) {
            return;
        }
    }
    Log(kName + " not known " + OpcodeText(ucDepartment, usCommand));
}

// Messages for a closed connection or a silent listener, and payloads too short for an opcode, are
// dropped without a log line. The flush at the end can close the connection, so callers that go on
// using it must check bClosed.
void TestServer::Send(ServerConnection& kConnection, ServerPayload kPayload,
                      std::uint32_t uiHoldMs) {
    if (kConnection.bClosed || FaultsOf(kConnection).bSilent || kPayload.size() < 2) {
        return;
    }
    const std::string kName = GetListenerName(kConnection.eListener);
    const std::uint16_t usOpcode = LittleEndian::LoadU16(kPayload.data());
    Log(kName + " > " +
        OpcodeText(static_cast<std::uint8_t>(usOpcode >> 10),
                   static_cast<std::uint16_t>(usOpcode & 0x3FF)) +
        " " + std::to_string(kPayload.size() - 2));

    std::vector<std::uint8_t> kBytes;
    if (kConnection.pkGarbage != nullptr) {
        const GarbageKind eKind = kConnection.pkGarbage->eKind;
        // Cleared at once, so one trigger spoils one message.
        kConnection.pkGarbage = nullptr;
        Log(kName + " > garbage " + GarbageName(eKind));
        switch (eKind) {
        // Sixteen stray bytes go ahead of the real frame, so the receiver takes the first of them
        // for a length.
        case GarbageKind::Random:
            for (int i = 0; i < 16; i++) {
                kBytes.push_back(static_cast<std::uint8_t>(m_kRandom()));
            }
            break;
        // Short and Long change the payload before its length is written: the frame stays well
        // formed and just the body is one byte off.
        case GarbageKind::Short:
            kPayload.pop_back();
            break;
        case GarbageKind::Long:
            kPayload.push_back(0);
            break;
        // A long-form header with length 0, followed by the real frame.
        case GarbageKind::Empty:
            kBytes.insert(kBytes.end(), {0, 0, 0});
            break;
        // A long-form header announcing 65535 bytes, above MAX_PAYLOAD_LENGTH, with four zero
        // bytes and the real frame behind it.
        case GarbageKind::OverLong:
            kBytes.insert(kBytes.end(), {0, 0xFF, 0xFF, 0, 0, 0, 0});
            break;
        }
    }
    // Sizes up to 255 fit the one-byte form; 256 is written as 00 00 01. Outgoing payloads are not
    // scrambled.
    if (kPayload.size() < 256) {
        kBytes.push_back(static_cast<std::uint8_t>(kPayload.size()));
    } else {
        std::uint8_t aucLength[2];
        LittleEndian::StoreU16(aucLength, static_cast<std::uint16_t>(kPayload.size()));
        kBytes.insert(kBytes.end(), {0, aucLength[0], aucLength[1]});
    }
    kBytes.insert(kBytes.end(), kPayload.begin(), kPayload.end());
    const long long llNow = NowMs();
    // The listener's delay and the caller's hold add up: 200 and 1000 make the message due 1200 ms
    // from now. With both 0 it is due at llNow, and the flush below takes it straight away.
    QueueBytes(kConnection, kBytes, llNow + FaultsOf(kConnection).uiDelayMs + uiHoldMs);
    FlushDue(kConnection, llNow);
}

// Heartbeats count as open from the seed on, and HandleCommon takes one off for each 2/5. A
// missing answer is logged and does not close the connection.
void TestServer::SendHeartbeat(ServerConnection& kConnection) {
    if (kConnection.bSeedSent) {
        if (kConnection.uiHeartbeatsOpen > 0) {
            Log(std::string(GetListenerName(kConnection.eListener)) + " heartbeat unanswered");
        }
        kConnection.uiHeartbeatsOpen++;
    }
    Send(kConnection, MakePayload(2, 4));
}

void TestServer::QueueBytes(ServerConnection& kConnection, std::span<const std::uint8_t> kBytes,
                            long long llDueMs) {
    // In the order of their due times: a message held longer lets the later ones due sooner
    // pass; those due at the same time keep their order.
    auto it = kConnection.kHeld.end();
    // With 100 and 300 held, a message due at 200 goes between them. A second one due at 300 goes
    // behind the first, as just strictly later ones are passed.
    while (it != kConnection.kHeld.begin() && std::prev(it)->llDueMs > llDueMs) {
        --it;
    }
    kConnection.kHeld.insert(it,
                             {llDueMs, std::vector<std::uint8_t>(kBytes.begin(), kBytes.end())});
}

// Due messages move to kOut, which is then sent as far as the socket takes it. The rest stays
// there, and Run asks for POLLOUT to continue; once in kOut, bytes cannot be overtaken by a later
// message.
void TestServer::FlushDue(ServerConnection& kConnection, long long llNowMs) {
    while (!kConnection.kHeld.empty() && kConnection.kHeld.front().llDueMs <= llNowMs) {
        const std::vector<std::uint8_t>& kBytes = kConnection.kHeld.front().kBytes;
        kConnection.kOut.insert(kConnection.kOut.end(), kBytes.begin(), kBytes.end());
        kConnection.kHeld.pop_front();
    }
    while (!kConnection.kOut.empty()) {
        // Without MSG_NOSIGNAL, sending to a client that has gone would raise SIGPIPE and by
        // default end the process. With it the call fails with an error and the connection is
        // closed below.
        const ssize_t iSent = send(kConnection.iSocket, kConnection.kOut.data(),
                                   kConnection.kOut.size(), MSG_NOSIGNAL);
        if (iSent > 0) {
            kConnection.kOut.erase(kConnection.kOut.begin(), kConnection.kOut.begin() + iSent);
            continue;
        }
        if (iSent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        if (iSent < 0 && errno == EINTR) {
            continue;
        }
        CloseConnection(kConnection, false, "connection lost");
        return;
    }
}

// Leaves two lines in the log: the reason, then the close with "refused".
void TestServer::Refuse(ServerConnection& kConnection, std::string_view kReason) {
    Log(std::string(GetListenerName(kConnection.eListener)) + " refused: " + std::string(kReason));
    CloseConnection(kConnection, false, "refused");
}

// Held messages and bytes still in kOut are not sent. A second call does nothing, which keeps a
// reused descriptor number from being closed by mistake.
void TestServer::CloseConnection(ServerConnection& kConnection, bool bReset,
                                 std::string_view kWhy) {
    if (kConnection.bClosed) {
        return;
    }
    if (bReset) {
        // Lingering for zero seconds makes close discard unsent data and send a reset instead of
        // an orderly end.
        const linger kLinger{1, 0};
        setsockopt(kConnection.iSocket, SOL_SOCKET, SO_LINGER, &kLinger, sizeof(kLinger));
    }
    close(kConnection.iSocket);
    kConnection.bClosed = true;
    Log(std::string(GetListenerName(kConnection.eListener)) + (bReset ? " reset: " : " closed: ") +
        std::string(kWhy));
}

void TestServer::RunTimers(long long llNowMs) {
    for (const std::unique_ptr<ServerConnection>& pkConnection : m_kConnections) {
        ServerConnection& kConnection = *pkConnection;
        if (kConnection.bClosed) {
            continue;
        }
        if (kConnection.llNextHeartbeatMs != 0 && llNowMs >= kConnection.llNextHeartbeatMs) {
            // Counted from now, not from the missed time, so a late pass causes no burst: with an
            // interval of 1000, a heartbeat due at 5000 but run at 5300 is next due at 6300.
            kConnection.llNextHeartbeatMs = llNowMs + FaultsOf(kConnection).uiHeartbeatEveryMs;
            SendHeartbeat(kConnection);
        }
        if (!kConnection.bClosed) {
            FlushDue(kConnection, llNowMs);
        }
    }
}

// Waits for the nearest deadline, at most a second. At 5000, a message due at 5200 gives 200, and
// one overdue since 4900 gives 0 so that poll returns at once. Looking at the front of kHeld is
// enough because QueueBytes keeps it sorted.
int TestServer::NextTimeout(long long llNowMs) const {
    long long llNext = llNowMs + 1000;
    for (const std::unique_ptr<ServerConnection>& pkConnection : m_kConnections) {
        if (!pkConnection->kHeld.empty()) {
            llNext = std::min(llNext, pkConnection->kHeld.front().llDueMs);
        }
        if (pkConnection->llNextHeartbeatMs != 0) {
            llNext = std::min(llNext, pkConnection->llNextHeartbeatMs);
        }
    }
    if (m_kConfig.uiIdleExitMs > 0 && m_kConnections.empty()) {
        llNext = std::min(llNext, m_llIdleSinceMs + m_kConfig.uiIdleExitMs);
    }
    return static_cast<int>(std::clamp(llNext - llNowMs, 0LL, 1000LL));
}

// The callback runs on the thread that logs: the server thread during Run, the caller's in Start
// and Admit.
void TestServer::Log(std::string_view kLine) const {
    if (m_kConfig.kLog) {
        m_kConfig.kLog(kLine);
    }
}

const ListenerFaults& TestServer::FaultsOf(const ServerConnection& kConnection) const {
    return m_kConfig.kFaults.Get(kConnection.eListener);
}

// True means the message is dealt with, including when a wrong size got the connection refused.
// The commands 2/5 and 2/13 must have an empty body, 3/24 a body of one byte.
bool TestServer::HandleCommon(ServerConnection& kConnection, std::uint8_t ucDepartment,
                              std::uint16_t usCommand, std::span<const std::uint8_t> kBody) {
    std::size_t uiExpected = 0;
    if (ucDepartment == 2 && (usCommand == 5 || usCommand == 13)) {
        uiExpected = 0;
    } else if (ucDepartment == 3 && usCommand == 24) {
        uiExpected = 1;
    } else {
        return false;
    }
    if (kBody.size() != uiExpected) {
        Refuse(kConnection, OpcodeText(ucDepartment, usCommand) + " of " +
                                std::to_string(kBody.size()) + " bytes, expected " +
                                std::to_string(uiExpected));
        return true;
    }
    // The test keeps an answer nobody asked for from taking the count below zero.
    if (ucDepartment == 2 && usCommand == 5 && kConnection.uiHeartbeatsOpen > 0) {
        kConnection.uiHeartbeatsOpen--;
    }
    return true;
}
