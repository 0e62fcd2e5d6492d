#pragma once

// One logical connection to a server: it owns a KtSocket, remembers the server's address,
// builds outgoing messages in a staging buffer and hands received messages to their handlers.
// It is polled: the framework that uses the connection calls Dispatch from its update with
// itself as listener and a maximum message count.
//
// A payload is a u16 opcode, department << 10 | command (little-endian), then the body. A
// message is built by appending the opcode and each field, then SendData with the last field
// (or nothing): only that frames, scrambles and sends it; CheckSend drops an unfinished one.
// A message built past the staging buffer fails: appends to it do nothing and SendData refuses
// it until CheckSend drops it.

#include <cstdint>
#include <memory>

#include "client/shell/KtSocket.h"
#include "engine/core/object/NiRefObject.h"

class KtFrameWork;

class KtNetConnection : public NiRefObject {
public:
    static constexpr std::uint32_t BUFFER_SIZE = 32768;
    static constexpr std::uint32_t HOST_SIZE = 32; // terminator included
    static constexpr std::uint32_t OPCODE_SIZE = 2;
    // The messages the frameworks dispatch per connection and frame.
    static constexpr std::uint32_t DISPATCH_PER_FRAME = 100;

    // MakeOpcode
    //   The opcode of a message: usDepartment << 10 | (usCommand & 0x3FF).
    static std::uint16_t MakeOpcode(std::uint16_t usDepartment, std::uint16_t usCommand);

    // KtNetConnection
    //   Not connected, dispatch and sending enabled, empty buffers and host, port 0, with a
    //   socket of its own.
    KtNetConnection();

    // ~KtNetConnection
    //   Destroys the socket, which closes it.
    ~KtNetConnection() override;

    KtNetConnection(const KtNetConnection&) = delete;
    KtNetConnection& operator=(const KtNetConnection&) = delete;

    // Connect
    //   Connects to a.b.c.d at usPort; true at once when already connected, else whether the
    //   socket connected (it waits up to 5 s).
    virtual bool Connect(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                         std::uint16_t usPort);

    // ConnectStored
    //   Connects to the stored host and port; true at once when already connected. False,
    //   without connecting, when the host is not a dotted-decimal IPv4 address or the port is
    //   above 65,535.
    virtual bool ConnectStored();

    // SetSeed
    //   Starts the outgoing scrambling from the server's seed.
    virtual void SetSeed(std::uint16_t usSeed);

    // Dispatch
    //   Up to uiMax receive attempts while connected, each stopped first when dispatch is
    //   disabled; each received message goes to OnPacket, and when that declines it, to the
    //   listener's OnNetMessage (when there is a listener). A payload shorter than the opcode
    //   fails the connection (FailConnection). A receive failure sets disconnected, calls
    //   OnDisconnect and ends the connection. Nothing when not connected or uiMax is 0.
    virtual void Dispatch(KtFrameWork* pkListener, std::uint32_t uiMax);

    // Update
    //   The frame delta becomes fTime minus the last update time; fTime becomes the latter.
    virtual void Update(float fTime);

    // OnPacket
    //   The connection's own handling of a message; true when it took it. The base takes none.
    virtual bool OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                          std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnDisconnect
    //   Called when the connection failed during dispatch; the base does nothing.
    virtual void OnDisconnect();

    // SetHost
    //   Keeps at most the first HOST_SIZE - 1 characters of pcText, terminated; null empties it.
    void SetHost(const char* pcText);

    // SetPort
    //   The server port for ConnectStored.
    void SetPort(std::uint32_t uiPort) { m_uiPort = uiPort; }

    // Close
    //   Clears disconnected; when connected, closes the socket (waiting up to 10 s for the
    //   server's answer), makes a fresh one and clears connected.
    void Close();

    // PauseDispatch / ResumeDispatch
    //   Disable and enable Dispatch; a pause inside a handler ends that Dispatch call.
    void PauseDispatch() { m_bDispatchEnabled = false; }
    void ResumeDispatch() { m_bDispatchEnabled = true; }

    // SetSending
    //   Enables or disables appends and sends.
    void SetSending(bool bEnabled) { m_bSendingEnabled = bEnabled; }

    // AppendData
    //   Copies uiLength bytes to the end of the message being built, when connected and
    //   sending is enabled; otherwise nothing. Bytes that would pass BUFFER_SIZE (or a null
    //   pvData with a length) fail the message: nothing more is appended to it.
    void AppendData(const void* pvData, std::uint32_t uiLength);

    // SendData
    //   Appends the bytes (none for length 0) and sends the whole message as one payload,
    //   emptying the staging buffer; returns KtSocket::SendFrame's result. False, sending
    //   nothing, when not connected, sending is disabled or the message has failed (CheckSend
    //   drops it).
    bool SendData(const void* pvData, std::uint32_t uiLength);

    // CheckSend
    //   Drops an unfinished message; true when not connected or sending is disabled, else
    //   flushes the socket's queue. A flush error closes the socket and ends the connection
    //   (disconnected set, without OnDisconnect): false.
    bool CheckSend();

    bool IsConnected() const { return m_bConnected; }
    bool IsDisconnected() const { return m_bDisconnected; }
    bool IsDispatchEnabled() const { return m_bDispatchEnabled; }
    bool IsSendingEnabled() const { return m_bSendingEnabled; }
    // The host text, always terminated.
    const char* GetHost() const { return m_acHost; }
    std::uint32_t GetPort() const { return m_uiPort; }
    float GetFrameDelta() const { return m_fFrameDelta; }
    float GetLastUpdateTime() const { return m_fLastUpdateTime; }
    // The bytes of the message being built so far.
    std::uint32_t GetStagingLength() const { return m_uiStagingLength; }
    // True while the message being built has overrun the staging buffer.
    bool IsStagingFailed() const { return m_bStagingFailed; }

    // GetSocket
    //   The connection's socket; it lives as long as the connection.
    KtSocket& GetSocket() { return *m_spSocket; }
    const KtSocket& GetSocket() const { return *m_spSocket; }

protected:
    // FailConnection
    //   Ends the connection as failed: the socket is closed, disconnected set, OnDisconnect
    //   called, connected cleared.
    void FailConnection();

private:
    void DeliverPayload(KtFrameWork* pkListener, std::uint32_t uiLength);

    bool m_bConnected;
    bool m_bDisconnected;
    bool m_bDispatchEnabled;
    bool m_bSendingEnabled;
    std::int32_t m_iReceivedLength;
    std::uint8_t m_aucReceived[BUFFER_SIZE];
    std::uint32_t m_uiStagingLength;
    std::uint8_t m_aucStaging[BUFFER_SIZE];
    bool m_bStagingFailed;
    char m_acHost[HOST_SIZE];
    std::uint32_t m_uiPort;
    std::unique_ptr<KtSocket> m_spSocket;
    float m_fFrameDelta;
    float m_fLastUpdateTime;
};
