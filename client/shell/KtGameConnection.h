#pragma once

// The game's server connection: it answers the servers' heartbeats before any framework sees
// them, keeps the server time in the session record and can send a keep-alive. The heartbeat is
// off until the server's seed arrives and off again after each stored-address connect.
//
// Messages of department 2 that it takes (the payload is the opcode, then the body):
//   2/4  heartbeat request, no body: answered with 2/5 while the heartbeat is on
//   2/14 server time, body hour, minute, second (u8 each)
//   2/25 taken without effect, whatever its body
// One of the first two with a body of another length is refused: the reason is logged, the
// connection fails (the framework's loss path runs) and nothing is applied.

#include <cstdint>

#include "client/shell/KtNetConnection.h"

class KtGameConnection : public KtNetConnection {
public:
    static constexpr std::uint16_t DEPARTMENT_CONNECTION = 2;
    static constexpr std::uint16_t COMMAND_HEARTBEAT = 4;
    static constexpr std::uint16_t COMMAND_KEEP_ALIVE = 5; // also the heartbeat answer
    static constexpr std::uint16_t COMMAND_SEED = 7;
    static constexpr std::uint16_t COMMAND_REQUEST_2_13 = 13;
    static constexpr std::uint16_t COMMAND_SERVER_TIME = 14;
    static constexpr std::uint16_t COMMAND_SWALLOWED = 25;
    static constexpr std::uint32_t SERVER_TIME_LENGTH = 3;
    static constexpr std::uint32_t NAME_SIZE = 35; // 34 characters and the terminator
    static constexpr float KEEP_ALIVE_INTERVAL = 10.0f;

    // KtGameConnection
    //   No keep-alive yet (-1.0), heartbeat off, no name.
    KtGameConnection();

    // ~KtGameConnection
    //   The connection's destruction.
    ~KtGameConnection() override;

    // ConnectStored
    //   Connects to the stored address as the base does, then turns the heartbeat off.
    bool ConnectStored() override;

    // SetSeed
    //   The server's seed: the keep-alive time becomes the current frame time, the heartbeat
    //   goes on and the socket's scrambling starts from the seed.
    void SetSeed(std::uint16_t usSeed) override;

    // OnPacket
    //   Takes 2/4, 2/14 and 2/25 (true); every other message goes on to the framework (false).
    //   A 2/4 or 2/14 of the wrong length is refused: logged, the connection failed, true.
    bool OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::uint32_t uiLength,
                  const std::uint8_t* pucBody) override;

    // SetHeartbeat
    //   Turns the heartbeat answers and keep-alives on or off.
    virtual void SetHeartbeat(bool bEnabled);

    // SetName
    //   Keeps at most the first NAME_SIZE - 1 characters of pcText; null empties the name.
    virtual void SetName(const char* pcText);

    // IsKeepAliveDue
    //   True when the current frame time is KEEP_ALIVE_INTERVAL or more past the last
    //   heartbeat answer or keep-alive.
    virtual bool IsKeepAliveDue() const;

    // SendKeepAlive
    //   While the heartbeat is on: sends 2/5, notes the current frame time and flushes.
    void SendKeepAlive();

    // SendRequest2_13
    //   Sends 2/13 with no body; false when it could not be sent.
    bool SendRequest2_13();

    // RefuseMessage
    //   Refuses a server message whose body length is not the one its layout needs: logs the
    //   connection's name, the message and both lengths (never the body) and fails the
    //   connection.
    void RefuseMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                       std::uint32_t uiExpected, std::uint32_t uiActual);

    bool IsHeartbeatEnabled() const { return m_bHeartbeatEnabled; }
    float GetLastKeepAliveTime() const { return m_fLastKeepAliveTime; }
    // The name, always terminated.
    const char* GetName() const { return m_acName; }

private:
    bool SendOpcodeOnly(std::uint16_t usCommand);

    float m_fLastKeepAliveTime;
    bool m_bHeartbeatEnabled;
    char m_acName[NAME_SIZE];
};
