#pragma once

// One non-blocking TCP socket of a server connection, with its own send queue and receive
// buffer. A frame on the wire is a length and a payload: one byte 1-255, or a zero byte and a
// little-endian u16; the payload is the opcode and the message body. Outgoing payloads are
// scrambled, the length never; incoming payloads are used as they arrive. The socket is polled
// from the frame loop: only Connect (up to 5 s) and Close (up to 10 s) wait.
//
// Frames never exceed the 32,768-byte buffers, so a payload is 32,765 bytes at most. A received
// frame longer than that fails the connection; an empty one (00 00 00) is taken and dropped,
// and one shorter than the 2-byte opcode is handed on for the dispatcher to drop; nothing is
// ever read past a buffer.

#include <cstdint>

#include "platform/net/WinSock.h"

class KtSocket {
public:
    static constexpr std::uint32_t BUFFER_SIZE = 32768;
    static constexpr std::uint32_t MAX_PAYLOAD_LENGTH = BUFFER_SIZE - 3;
    static constexpr std::uint32_t MIN_PAYLOAD_LENGTH = 2; // the opcode; shorter goes on as it is
    static constexpr std::uint32_t CONNECT_TIMEOUT_MS = 5000;
    static constexpr std::int32_t CLOSE_TIMEOUT_S = 10;
    static constexpr int SEND_BUFFER_BYTES = 8192;
    static constexpr int RECEIVE_BUFFER_BYTES = 32768;
    static constexpr std::uint32_t ADDRESS_TEXT_SIZE = 16; // the servers' address fields

    // KtSocket
    //   No socket yet (Connect makes one), empty queue and buffer, scramble index 0.
    KtSocket();

    // ~KtSocket
    //   Closes the socket as Close does.
    ~KtSocket();

    KtSocket(const KtSocket&) = delete;
    KtSocket& operator=(const KtSocket&) = delete;

    // Create
    //   Closes any socket held, then opens a non-blocking TCP socket with its options; the
    //   socket stays invalid when that fails (failing options are let pass).
    void Create();

    // Connect
    //   Connects to a.b.c.d at usPort (host order), waiting up to CONNECT_TIMEOUT_MS; true
    //   when connected, with the queue and buffer emptied. False on the time-out or as soon
    //   as the connect is refused; the failed socket is then closed, so a retry starts anew.
    bool Connect(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                 std::uint16_t usPort);

    // ConnectText
    //   Connect to a dotted-decimal address read from at most ADDRESS_TEXT_SIZE characters of
    //   pcText (up to its terminator); false, without connecting, unless the text is exactly
    //   four numbers 0-255. Host names are not resolved.
    bool ConnectText(const char* pcText, std::uint16_t usPort);

    // SendFrame
    //   Frames, scrambles and sends a payload; bytes the socket does not take stay queued.
    //   True for an empty payload (nothing sent); false for a payload over MAX_PAYLOAD_LENGTH
    //   or a null one, and when a flush needed to make room failed or left too little room.
    bool SendFrame(const void* pvPayload, std::uint32_t uiLength);

    // Flush
    //   Hands the queue to the socket: 0 when it is empty or the socket took bytes (the rest
    //   stays queued); 1 on a send error, WSAEWOULDBLOCK included, with the queue unchanged.
    int Flush();

    // Receive
    //   The length of the next payload, copied to pucBuffer (> 0), empty frames before it
    //   dropped; 0 when no complete frame is there yet; -1 when the connection is closed or
    //   failed, the socket then closed. A frame that does not fit uiBufferSize fails like one
    //   over MAX_PAYLOAD_LENGTH.
    int Receive(std::uint8_t* pucBuffer, std::uint32_t uiBufferSize);

    // ExtractFrame
    //   Takes the first complete frame of the receive buffer and returns its payload length,
    //   which may be below MIN_PAYLOAD_LENGTH; 0 while it is incomplete (fewer than four bytes
    //   always are, but for the three bytes 02 xx yy) and for an empty frame, which is taken;
    //   -1 for a length over MAX_PAYLOAD_LENGTH or uiBufferSize (or a null pucBuffer), which
    //   empties the receive buffer.
    int ExtractFrame(std::uint8_t* pucBuffer, std::uint32_t uiBufferSize);

    // SetSeed
    //   Starts the outgoing scrambling at table position usSeed mod 499.
    void SetSeed(std::uint16_t usSeed);

    // Close
    //   Ends sending, waits up to CLOSE_TIMEOUT_S for the peer's answer, releases the socket.
    //   Nothing without a socket; the queue and buffer are kept (a connect empties them).
    void Close();

    // Abort
    //   Releases the socket at once, without the goodbye Close waits for (a connection that
    //   failed has nothing more to say). Nothing without a socket.
    void Abort() { Release(); }

    // StoreReceived
    //   Appends bytes to the receive buffer as a recv would; returns how many fit. For frame
    //   extraction without a connection (tests, fuzzing).
    std::uint32_t StoreReceived(const void* pvData, std::uint32_t uiLength);

    // GetSocket
    //   The socket, or INVALID_SOCKET when there is none.
    winsock::SOCKET GetSocket() const { return m_kSocket; }

    // GetScrambleIndex
    //   The table position of the next scrambled byte, 0 to 498.
    std::uint16_t GetScrambleIndex() const { return m_usScrambleIndex; }

    // GetLastConnectError
    //   The connect call's error other than WSAEWOULDBLOCK at the last Connect, else 0.
    std::uint32_t GetLastConnectError() const { return m_uiLastConnectError; }

    // GetLastSelectError
    //   The first error of the last Connect's polling (the refusal included), else 0.
    std::uint32_t GetLastSelectError() const { return m_uiLastSelectError; }

    // GetSendQueueLength
    //   Bytes queued and not yet taken by the socket.
    std::uint32_t GetSendQueueLength() const { return m_uiSendQueueLength; }

    // GetReceiveLength
    //   Bytes received and not yet taken as frames.
    std::uint32_t GetReceiveLength() const { return m_uiReceiveLength; }

private:
    void Release();

    // ExtractPayload
    //   ExtractFrame until a payload comes or nothing more can be taken: empty frames are
    //   passed over, so no frame waits behind one.
    int ExtractPayload(std::uint8_t* pucBuffer, std::uint32_t uiBufferSize);
    void TakeFromQueue(std::uint32_t uiSent);

    std::uint16_t m_usScrambleIndex;
    winsock::SOCKET m_kSocket;
    std::uint8_t m_aucSendQueue[BUFFER_SIZE];
    std::uint32_t m_uiSendQueueLength;
    std::uint8_t m_aucReceiveBuffer[BUFFER_SIZE];
    std::uint32_t m_uiReceiveLength;
    std::uint32_t m_uiLastConnectError;
    std::uint32_t m_uiLastSelectError;
};
