#pragma once

// The owner of the client's server connections, one global instance. Only the generic sender
// of the in-game code and the logout from every server are here so far. No connection exists yet,
// so nothing goes out: the sender builds the payload it would send and keeps the last one, with a
// count, until the connections are made.

#include <cstdint>
#include <vector>

class KtNetManager {
public:
    // GetInstance
    //   The network manager.
    static KtNetManager& GetInstance();

    // Send
    //   Sends one message on the current zone connection: the u16 opcode department << 10 |
    //   (command & 0x3FF), low byte first, then length bytes of body (none for a null body).
    //   False, nothing sent, while there is no current zone connection.
    bool Send(std::uint16_t department, std::uint16_t command, const void* body,
              std::uint32_t length);

    // LogoutAll
    //   Logs out of the login server, the world manager and the current zone server, each
    //   connection that exists, and closes them (leaving the game). No connection exists yet,
    //   so there is nothing to send or close; the call is counted.
    void LogoutAll();

    // GetLogoutAllCount
    //   The number of LogoutAll calls so far.
    std::uint32_t GetLogoutAllCount() const { return m_logoutAllCount; }

    // GetLastPayload
    //   The payload of the last Send: opcode and body; empty before any.
    const std::vector<std::uint8_t>& GetLastPayload() const { return m_lastPayload; }

    // GetSendCount
    //   The number of Send calls so far.
    std::uint32_t GetSendCount() const { return m_sendCount; }

private:
    KtNetManager();

    std::vector<std::uint8_t> m_lastPayload;
    std::uint32_t m_sendCount;
    std::uint32_t m_logoutAllCount;
};

// InstallShellServiceHooks
//   Points the word filters' emote send and the stat point requests' send at
//   KtNetManager::Send; called once at start-up.
void InstallShellServiceHooks();
