#pragma once

// A game server stand-in for tests: it listens on 127.0.0.1 at a port the system picks and
// runs a script, one step after the other, on a thread of its own. Steps can be added at any
// time; each runs as soon as the ones before it are done, and waits at most the step timeout.
// The first step that fails ends the script; Finish reports it. Payloads the client sends are
// unscrambled with the table given (the rolling XOR the client applies), from the index the
// script sets.
//
//   ScriptedPeer peer(table);
//   peer.Accept().SetScrambleIndex(7).ExpectPayload({0x04, 0x08}).Send(frames).Close();
//   ... the client connects to peer.GetPort() ...
//   EXPECT_TRUE(peer.Finish()) << peer.GetFailure();
//
// A frame is read in both forms, a length byte 1-255 or a zero byte and a u16 (little-endian).

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

class ScriptedPeer {
public:
    static constexpr int DEFAULT_STEP_TIMEOUT_MS = 5000;

    // One frame as it came in: its length header and its payload, unscrambled.
    struct Frame {
        std::vector<std::uint8_t> Header;
        std::vector<std::uint8_t> Payload;
    };

    // ScriptedPeer
    //   Listens (IsListening false when it cannot) and starts the script thread; an empty
    //   table takes payloads as they arrive.
    explicit ScriptedPeer(std::span<const std::uint8_t> scrambleTable = {},
                          int stepTimeoutMs = DEFAULT_STEP_TIMEOUT_MS);

    // ~ScriptedPeer
    //   Cuts a waiting step short, ends the thread and closes every socket.
    ~ScriptedPeer();

    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    // IsListening
    //   True when the listening socket is open.
    bool IsListening() const;

    // GetPort
    //   The listening port (host order); 0 when not listening.
    std::uint16_t GetPort() const;

    // Accept
    //   Step: takes the next connection, closing the one before; fails at the timeout.
    ScriptedPeer& Accept();

    // SetScrambleIndex
    //   Step: the table position at which the next payload byte is unscrambled.
    ScriptedPeer& SetScrambleIndex(std::uint16_t index);

    // ExpectPayload
    //   Step: reads one frame; fails unless its unscrambled payload is exactly this.
    ScriptedPeer& ExpectPayload(std::vector<std::uint8_t> payload);

    // ReceivePayload
    //   Step: reads one frame, whatever it holds; fails when none comes.
    ScriptedPeer& ReceivePayload();

    // ExpectClosed
    //   Step: waits for the client to end sending, then answers by closing; fails when more
    //   bytes come first or at the timeout.
    ScriptedPeer& ExpectClosed();

    // Send
    //   Step: writes the bytes in one write (they may still arrive split).
    ScriptedPeer& Send(std::vector<std::uint8_t> bytes);

    // Close
    //   Step: an orderly close of the connection. Bytes of the client not read by then make
    //   the system reset the connection instead.
    ScriptedPeer& Close();

    // Reset
    //   Step: closes the connection with a reset.
    ScriptedPeer& Reset();

    // Finish
    //   Waits until every step has run (or one failed), ends the script and closes the
    //   connection; true when all passed. Steps added later are not run.
    bool Finish();

    // GetFailure
    //   What the failed step found; empty while none failed.
    std::string GetFailure() const;

    // GetFrames
    //   Every frame read so far, in order.
    std::vector<Frame> GetFrames() const;

    // MakeFrame
    //   The payload framed as the client frames it: one length byte up to 255, else three.
    static std::vector<std::uint8_t> MakeFrame(std::span<const std::uint8_t> payload);

    // MakeLongFrame
    //   The payload behind the three-byte header, whatever its length (at most 65,535).
    static std::vector<std::uint8_t> MakeLongFrame(std::span<const std::uint8_t> payload);

private:
    enum class Kind {
        Accept,
        SetScrambleIndex,
        ExpectPayload,
        ReceivePayload,
        ExpectClosed,
        Send,
        Close,
        Reset
    };

    struct Step {
        Kind StepKind;
        std::vector<std::uint8_t> Bytes;
        std::uint16_t Index;
    };

    enum class Io { Done, Closed, Failed, TimedOut };

    ScriptedPeer& Add(Step step);
    void Run();
    std::string RunStep(const Step& step);
    std::string ReadFrame(Frame& frame);
    Io WaitFor(int descriptor, short events, long long deadlineMs);
    Io ReadExactly(std::uint8_t* data, std::size_t size, long long deadlineMs);
    Io WriteAll(const std::uint8_t* data, std::size_t size, long long deadlineMs);
    void CloseConnection();

    std::vector<std::uint8_t> m_table;
    int m_stepTimeoutMs;
    int m_listener = -1;
    int m_connection = -1;
    std::uint16_t m_port = 0;
    std::uint16_t m_index = 0;

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Step> m_steps;
    std::size_t m_stepNumber = 0;
    bool m_busy = false;
    bool m_stopping = false;
    std::string m_failure;
    std::vector<Frame> m_frames;
    std::thread m_thread;
};
