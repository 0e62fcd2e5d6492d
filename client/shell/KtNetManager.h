#pragma once

// The owner of the client's server connections, one global instance. Only the generic sender
// of the in-game code, the logout from every server and the connections' life (made at
// start-up, given the frame time each frame, released at exit) are here so far. No connection
// is connected yet, so nothing goes out: the sender builds the payload it would send and keeps
// the last one, with a count.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/shell/KtSocket.h"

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

    // The zone connections kept for zone changes.
    static constexpr std::uint32_t kZoneConnectionCount = 5;

    // CreateConnections
    //   Makes the login, world-manager and five zone connections (none connected, zone 0 the
    //   current one); true when all were made, false (none kept) when one cannot be allocated.
    //   Connections made before are kept.
    bool CreateConnections();

    // Update
    //   Gives the frame time to the login, world-manager and current zone connections; they
    //   receive nothing here (each framework pumps its own).
    void Update(float fTime);

    // Shutdown
    //   Closes and releases every connection.
    void Shutdown();

    // HasConnections / GetLastUpdateTime / GetUpdateCount
    //   Whether the connections exist; the last time Update gave them and how often.
    bool HasConnections() const { return m_spLogin != nullptr; }
    float GetLastUpdateTime() const { return m_fLastTime; }
    std::uint32_t GetUpdateCount() const { return m_updateCount; }

    // GetCurrentZoneConnection
    //   The current zone connection; null before CreateConnections.
    KtSocket* GetCurrentZoneConnection() const { return m_aspZone[m_currentZone].get(); }

private:
    KtNetManager();

    std::unique_ptr<KtSocket> m_spLogin;
    std::unique_ptr<KtSocket> m_spWorldManager;
    std::unique_ptr<KtSocket> m_aspZone[kZoneConnectionCount];
    std::uint32_t m_currentZone = 0;
    float m_fLastTime = 0.0f;
    std::uint32_t m_updateCount = 0;

    std::vector<std::uint8_t> m_lastPayload;
    std::uint32_t m_sendCount;
    std::uint32_t m_logoutAllCount;
};

// InstallShellServiceHooks
//   Points the word filters' emote send and the stat point requests' send at
//   KtNetManager::Send; called once at start-up.
void InstallShellServiceHooks();
