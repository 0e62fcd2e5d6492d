/*
 * Plays the server side of a connection from a script, on a worker thread. The step methods queue
 * through Add, Run takes the steps off in order, and RunStep carries each out with the help of
 * ReadFrame, ReadExactly, WriteAll and WaitFor. m_lock guards the queue, the flags, the failure
 * text and the frames, and m_wake signals changes of the queue and flags. The connection and the
 * table index belong to the worker until it is joined, so Finish and the destructor join before
 * they close the connection.
 */
#include "testkit/ScriptedPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

#include "platform/system/LittleEndian.h"

namespace {

// How often a wait looks whether the peer is being torn down.
constexpr int kSliceMs = 20;

// Steady time, so a change of the wall clock neither shortens nor stretches a deadline.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The names stand in the order of the Kind enumerators, whose value is the index; a new kind needs
// its name at the same position.
const char* KindName(int kind) {
    static const char* const kNames[] = {"Accept",        "SetScrambleIndex",
                                         "ExpectPayload", "ReceivePayload",
                                         "ExpectClosed",  "Send",
                                         "Close",         "Reset"};
    return kNames[kind];
}

std::string Hex(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof(text), "0x%02X", value);
    return text;
}

} // namespace

ScriptedPeer::ScriptedPeer(std::span<const std::uint8_t> scrambleTable, int stepTimeoutMs)
    : m_table(scrambleTable.begin(), scrambleTable.end()), m_stepTimeoutMs(stepTimeoutMs) {
    // Non-blocking, so accept4 cannot hang if the connection that woke the poll is gone by the
    // time it is taken.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener >= 0) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::listen(listener, 16) == 0 &&
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            // Stored only after bind, listen and getsockname have all succeeded, so a valid
            // m_listener goes with a known port.
            m_listener = listener;
            m_port = ntohs(address.sin_port);
        } else {
            ::close(listener);
        }
    }
    // Started even without a listener: an Accept step then fails with a message, and Finish still
    // returns.
    m_thread = std::thread(&ScriptedPeer::Run, this);
}

ScriptedPeer::~ScriptedPeer() {
    {
        // Set under the lock, so the worker cannot check the flag, miss the notification and then
        // sleep on.
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    CloseConnection();
    if (m_listener >= 0) {
        ::close(m_listener);
    }
}

bool ScriptedPeer::IsListening() const {
    return m_listener >= 0;
}

std::uint16_t ScriptedPeer::GetPort() const {
    return m_port;
}

ScriptedPeer& ScriptedPeer::Accept() {
    return Add(Step{Kind::Accept, {}, 0});
}

ScriptedPeer& ScriptedPeer::SetScrambleIndex(std::uint16_t index) {
    return Add(Step{Kind::SetScrambleIndex, {}, index});
}

ScriptedPeer& ScriptedPeer::ExpectPayload(std::vector<std::uint8_t> payload) {
    return Add(Step{Kind::ExpectPayload, std::move(payload), 0});
}

ScriptedPeer& ScriptedPeer::ReceivePayload() {
    return Add(Step{Kind::ReceivePayload, {}, 0});
}

ScriptedPeer& ScriptedPeer::ExpectClosed() {
    return Add(Step{Kind::ExpectClosed, {}, 0});
}

ScriptedPeer& ScriptedPeer::Send(std::vector<std::uint8_t> bytes) {
    return Add(Step{Kind::Send, std::move(bytes), 0});
}

ScriptedPeer& ScriptedPeer::Close() {
    return Add(Step{Kind::Close, {}, 0});
}

ScriptedPeer& ScriptedPeer::Reset() {
    return Add(Step{Kind::Reset, {}, 0});
}

bool ScriptedPeer::Finish() {
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // An empty queue is not enough, since the last step may still be running; m_busy covers
        // it. The m_stopping case lets a second Finish return at once.
        m_wake.wait(lock, [this] { return (m_steps.empty() && !m_busy) || m_stopping; });
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    CloseConnection();
    std::lock_guard<std::mutex> guard(m_lock);
    return m_failure.empty();
}

std::string ScriptedPeer::GetFailure() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_failure;
}

std::vector<ScriptedPeer::Frame> ScriptedPeer::GetFrames() const {
    std::lock_guard<std::mutex> guard(m_lock);
    // Returns a copy, because the worker may append to m_frames once the lock is released.
    return m_frames;
}

std::vector<std::uint8_t> ScriptedPeer::MakeFrame(std::span<const std::uint8_t> payload) {
    // An empty payload takes the long form too, since a first byte of 0 marks that form. 3 bytes
    // get the header 03, 256 bytes get 00 00 01.
    if (payload.size() >= 1 && payload.size() <= 255) {
        std::vector<std::uint8_t> frame;
        frame.reserve(payload.size() + 1);
        frame.push_back(static_cast<std::uint8_t>(payload.size()));
        frame.insert(frame.end(), payload.begin(), payload.end());
        return frame;
    }
    return MakeLongFrame(payload);
}

std::vector<std::uint8_t> ScriptedPeer::MakeLongFrame(std::span<const std::uint8_t> payload) {
    // A u16 holds no greater length, so a longer payload is cut to its first 65,535 bytes.
    const std::size_t size = payload.size() > 0xFFFF ? 0xFFFF : payload.size();
    std::vector<std::uint8_t> frame;
    frame.reserve(size + 3);
    frame.push_back(0);
    // Low byte first: a size of 300 (0x012C) gives the header 00 2C 01.
    frame.push_back(static_cast<std::uint8_t>(size & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(size >> 8));
    frame.insert(frame.end(), payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(size));
    return frame;
}

ScriptedPeer& ScriptedPeer::Add(Step step) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_steps.push_back(std::move(step));
    }
    m_wake.notify_all();
    return *this;
}

void ScriptedPeer::Run() {
    for (;;) {
        Step step;
        std::size_t number = 0;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || !m_steps.empty(); });
            if (m_stopping) {
                return;
            }
            step = std::move(m_steps.front());
            m_steps.pop_front();
            // Counts from 1 in script order, so the number in a failure text is the step's place
            // in the script.
            number = ++m_stepNumber;
            if (!m_failure.empty()) {
                // The script ended at its failure; later steps are dropped unseen.
                m_wake.notify_all();
                continue;
            }
            // Set under the same lock as the pop, so Finish never sees an empty queue and an idle
            // worker while a step is in hand.
            m_busy = true;
        }
        // Runs unlocked: the step takes m_lock itself, which is not recursive, and callers can go
        // on adding steps meanwhile.
        const std::string failure = RunStep(step);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!failure.empty() && m_failure.empty()) {
                m_failure = "step " + std::to_string(number) + " (" +
                            KindName(static_cast<int>(step.StepKind)) + "): " + failure;
            }
            m_busy = false;
        }
        m_wake.notify_all();
    }
}

std::string ScriptedPeer::RunStep(const Step& step) {
    const long long deadline = NowMs() + m_stepTimeoutMs;
    if (step.StepKind == Kind::SetScrambleIndex) {
        // Wraps into the table, so index 300 in a table of 256 becomes 44; an empty table must not
        // reach the modulo.
        m_index = static_cast<std::uint16_t>(m_table.empty() ? 0 : step.Index % m_table.size());
        return "";
    }
    if (step.StepKind == Kind::Accept) {
        if (m_listener < 0) {
            return "not listening";
        }
        const Io io = WaitFor(m_listener, POLLIN, deadline);
        if (io != Io::Done) {
            return "no connection came";
        }
        const int connection =
            ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0) {
            return "accept failed";
        }
        // The old connection goes only once a new one is in hand, so a failed Accept leaves it
        // open. m_index carries over to the new connection.
        CloseConnection();
        m_connection = connection;
        const int on = 1;
        ::setsockopt(m_connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        return "";
    }
    if (m_connection < 0) {
        return "no connection";
    }
    switch (step.StepKind) {
    case Kind::ExpectPayload:
    case Kind::ReceivePayload: {
        Frame frame;
        const std::string failure = ReadFrame(frame);
        if (!failure.empty()) {
            return failure;
        }
        // Copied because the frame is moved into m_frames next. It is recorded before the
        // comparison, so GetFrames also shows a payload that did not match.
        const std::vector<std::uint8_t> payload = frame.Payload;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_frames.push_back(std::move(frame));
        }
        if (step.StepKind == Kind::ReceivePayload) {
            return "";
        }
        if (payload.size() != step.Bytes.size()) {
            return "payload of " + std::to_string(step.Bytes.size()) + " bytes expected, " +
                   std::to_string(payload.size()) + " came";
        }
        for (std::size_t i = 0; i < payload.size(); ++i) {
            if (payload[i] != step.Bytes[i]) {
                return "payload byte " + std::to_string(i) + " is " + Hex(payload[i]) +
                       ", expected " + Hex(step.Bytes[i]);
            }
        }
        return "";
    }
    case Kind::ExpectClosed: {
        std::uint8_t byte = 0;
        // One byte is enough to tell data from an end. Io::Failed, as after a reset by the client,
        // passes like Io::Closed.
        const Io io = ReadExactly(&byte, 1, deadline);
        if (io == Io::Done) {
            return "bytes came where the close was expected";
        }
        if (io == Io::TimedOut) {
            return "the client did not close";
        }
        CloseConnection(); // answer the client's close with ours
        return "";
    }
    case Kind::Send:
        return WriteAll(step.Bytes.data(), step.Bytes.size(), deadline) == Io::Done
                   ? ""
                   : "the bytes could not be written";
    case Kind::Close:
        ::shutdown(m_connection, SHUT_WR);
        CloseConnection();
        return "";
    case Kind::Reset: {
        // Lingering on with a zero timeout makes close drop unsent data and send a reset instead
        // of the orderly end.
        const linger abortive{1, 0};
        ::setsockopt(m_connection, SOL_SOCKET, SO_LINGER, &abortive, sizeof(abortive));
        CloseConnection();
        return "";
    }
    default:
        return "unknown step";
    }
}

std::string ScriptedPeer::ReadFrame(Frame& frame) {
    // One deadline covers header and payload together, so a client that trickles bytes cannot
    // extend the step.
    const long long deadline = NowMs() + m_stepTimeoutMs;
    std::uint8_t first = 0;
    Io io = ReadExactly(&first, 1, deadline);
    if (io != Io::Done) {
        return io == Io::TimedOut ? "no frame came" : "the connection ended before a frame";
    }
    frame.Header.assign(1, first);
    std::size_t length = first;
    if (first == 0) {
        std::uint8_t size[2] = {};
        if (ReadExactly(size, 2, deadline) != Io::Done) {
            return "the three-byte length was cut short";
        }
        frame.Header.push_back(size[0]);
        frame.Header.push_back(size[1]);
        // The bytes 00 2C 01 give 300. A length of 0 is accepted here and yields an empty payload.
        length = LittleEndian::LoadU16(size);
    }
    frame.Payload.assign(length, 0);
    if (length > 0 && ReadExactly(frame.Payload.data(), length, deadline) != Io::Done) {
        return "the payload of " + std::to_string(length) + " bytes was cut short";
    }
    if (!m_table.empty()) {
        // Only the payload is scrambled, not the header. m_index moves on with each byte, wraps
        // and persists into the next frame: with a table of 4 and index 3, three bytes use entries
        // 3, 0 and 1, and the next frame starts at 2.
        for (std::uint8_t& byte : frame.Payload) {
            byte = static_cast<std::uint8_t>(byte ^ m_table[m_index]);
            m_index = static_cast<std::uint16_t>((m_index + 1u) % m_table.size());
        }
    }
    return "";
}

// m_wake cannot interrupt a poll, so the wait is cut into slices with a look at m_stopping before
// each. With 50 ms left it polls for about 20, 20 and 10 ms. Stopping is reported as Io::Failed.
ScriptedPeer::Io ScriptedPeer::WaitFor(int descriptor, short events, long long deadlineMs) {
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_stopping) {
                return Io::Failed;
            }
        }
        const long long left = deadlineMs - NowMs();
        if (left <= 0) {
            return Io::TimedOut;
        }
        pollfd polled{descriptor, events, 0};
        const int result = ::poll(&polled, 1, left < kSliceMs ? static_cast<int>(left) : kSliceMs);
        if (result > 0) {
            return Io::Done; // errors and hang-ups too: the next call tells them
        }
        if (result < 0 && errno != EINTR) {
            return Io::Failed;
        }
    }
}

ScriptedPeer::Io ScriptedPeer::ReadExactly(std::uint8_t* data, std::size_t size,
                                           long long deadlineMs) {
    std::size_t done = 0;
    while (done < size) {
        // Reads before waiting, so bytes that have already arrived are taken even when the
        // deadline has passed. A short read just continues behind the bytes already stored.
        const ssize_t read = ::recv(m_connection, data + done, size - done, 0);
        if (read > 0) {
            done += static_cast<std::size_t>(read);
            continue;
        }
        if (read == 0) {
            return Io::Closed;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return Io::Failed;
        }
        const Io io = WaitFor(m_connection, POLLIN, deadlineMs);
        if (io != Io::Done) {
            return io;
        }
    }
    return Io::Done;
}

ScriptedPeer::Io ScriptedPeer::WriteAll(const std::uint8_t* data, std::size_t size,
                                        long long deadlineMs) {
    std::size_t done = 0;
    while (done < size) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
        // by default end the whole test process.
        const ssize_t sent = ::send(m_connection, data + done, size - done, MSG_NOSIGNAL);
        if (sent > 0) {
            done += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return Io::Failed;
        }
        const Io io = WaitFor(m_connection, POLLOUT, deadlineMs);
        if (io != Io::Done) {
            return io;
        }
    }
    return Io::Done;
}

void ScriptedPeer::CloseConnection() {
    if (m_connection >= 0) {
        ::close(m_connection);
        // Marks the connection as gone, so a repeated call does nothing and later steps report
        // that there is none.
        m_connection = -1;
    }
}
