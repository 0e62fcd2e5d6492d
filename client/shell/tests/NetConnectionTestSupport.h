#pragma once

// What the connection tests share: a framework that records the messages it hears, a
// connection that counts its losses, the client's scramble table for the scripted peer, and
// small waits with a deadline.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "client/shell/KtGameConnection.h"
#include "client/ui/KtFrameWork.h"

namespace net_test {

using Bytes = std::vector<std::uint8_t>;

// One message as a listener heard it.
struct Heard {
    std::uint32_t m_uiDepartment;
    std::uint32_t m_uiCommand;
    Bytes m_kBody;

    bool operator==(const Heard&) const = default;
};

// A framework that keeps every network message it is given; an optional reaction runs after
// each one (a handler that pauses dispatch, say).
class RecordingFrameWork : public KtFrameWork {
public:
    std::uint32_t OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                               std::uint32_t uiLength, const std::uint8_t* pucBody) override;

    std::vector<Heard> m_kHeard;
    std::function<void(const Heard&)> m_kReaction;
};

// The socket layer started for as long as it lives (declare it before the connections).
class SocketLayer {
public:
    SocketLayer();
    ~SocketLayer();
    SocketLayer(const SocketLayer&) = delete;
    SocketLayer& operator=(const SocketLayer&) = delete;
};

// A game connection that counts OnDisconnect calls and notes the flags it sees then.
class CountingConnection : public KtGameConnection {
public:
    void OnDisconnect() override {
        m_uiDisconnects++;
        m_bLossSeen = IsDisconnected() && IsConnected();
    }
    std::uint32_t m_uiDisconnects = 0;
    bool m_bLossSeen = false; // disconnected already set, connected not yet cleared
};

// ScrambleTable
//   The client's scramble table, for the peer to unscramble what the client sends.
std::span<const std::uint8_t> ScrambleTable();

// Payload
//   The opcode of department/command (low byte first), then the body.
Bytes Payload(std::uint16_t usDepartment, std::uint16_t usCommand, const Bytes& kBody = {});

// Frame
//   Payload, framed as a server frames it.
Bytes Frame(std::uint16_t usDepartment, std::uint16_t usCommand, const Bytes& kBody = {});

// Join
//   The byte strings one after the other.
Bytes Join(const std::vector<Bytes>& kParts);

// ConnectLoopback
//   Stores 127.0.0.1 and usPort in the connection and connects; true when connected.
bool ConnectLoopback(KtNetConnection& kConnection, std::uint16_t usPort);

// DispatchUntil
//   Dispatches (100 per call) until kDone is true or 5 s have passed; kDone's last answer.
bool DispatchUntil(KtNetConnection& kConnection, KtFrameWork* pkListener,
                   const std::function<bool()>& kDone);

// FlushAll
//   CheckSend-free flushing: Flush on the socket until its queue is empty (10 s at most).
bool FlushAll(KtNetConnection& kConnection);

} // namespace net_test
