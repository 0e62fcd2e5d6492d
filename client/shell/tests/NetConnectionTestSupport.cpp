#include "client/shell/tests/NetConnectionTestSupport.h"

#include <chrono>

#include "client/shell/ScrambleOutgoing.h"
#include "platform/net/WinSock.h"
#include "testkit/ScriptedPeer.h"

namespace net_test {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

SocketLayer::SocketLayer() {
    winsock::WSADATA kData{};
    winsock::WSAStartup(0x0202, &kData);
}

SocketLayer::~SocketLayer() {
    winsock::WSACleanup();
}

std::uint32_t RecordingFrameWork::OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                               std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    m_kHeard.push_back({uiDepartment, uiCommand, Bytes(pucBody, pucBody + uiLength)});
    if (m_kReaction) {
        m_kReaction(m_kHeard.back());
    }
    return uiLength;
}

std::span<const std::uint8_t> ScrambleTable() {
    return {GetScrambleTable(), SCRAMBLE_TABLE_SIZE};
}

Bytes Payload(std::uint16_t usDepartment, std::uint16_t usCommand, const Bytes& kBody) {
    const std::uint16_t usOpcode = KtNetConnection::MakeOpcode(usDepartment, usCommand);
    Bytes kPayload = {static_cast<std::uint8_t>(usOpcode & 0xFF),
                      static_cast<std::uint8_t>(usOpcode >> 8)};
    kPayload.insert(kPayload.end(), kBody.begin(), kBody.end());
    return kPayload;
}

Bytes Frame(std::uint16_t usDepartment, std::uint16_t usCommand, const Bytes& kBody) {
    return ScriptedPeer::MakeFrame(Payload(usDepartment, usCommand, kBody));
}

Bytes Join(const std::vector<Bytes>& kParts) {
    Bytes kJoined;
    for (const Bytes& kPart : kParts) {
        kJoined.insert(kJoined.end(), kPart.begin(), kPart.end());
    }
    return kJoined;
}

bool ConnectLoopback(KtNetConnection& kConnection, std::uint16_t usPort) {
    kConnection.SetHost("127.0.0.1");
    kConnection.SetPort(usPort);
    return kConnection.ConnectStored();
}

bool DispatchUntil(KtNetConnection& kConnection, KtFrameWork* pkListener,
                   const std::function<bool()>& kDone) {
    const Clock::time_point kDeadline = Clock::now() + std::chrono::seconds(5);
    while (!kDone() && Clock::now() < kDeadline) {
        kConnection.Dispatch(pkListener, KtNetConnection::DISPATCH_PER_FRAME);
    }
    return kDone();
}

bool FlushAll(KtNetConnection& kConnection) {
    const Clock::time_point kDeadline = Clock::now() + std::chrono::seconds(10);
    KtSocket& kSocket = kConnection.GetSocket();
    while (kSocket.GetSendQueueLength() > 0 && Clock::now() < kDeadline) {
        kSocket.Flush();
    }
    return kSocket.GetSendQueueLength() == 0;
}

} // namespace net_test
