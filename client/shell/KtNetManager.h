#pragma once

// The owner of the client's seven server connections, one global instance: the login server
// ("LogIn"), the world manager ("WorldMgr") and five zone servers ("Zone0" to "Zone4"), of which
// one is current. It offers the generic senders of the in-game code (the current zone or the
// world manager), the logouts and the switch to the next zone connection at a zone change. The
// connections exist from start-up (CreateConnections) to exit (Shutdown); the frameworks hold
// their own references to the ones they use and pump them.

#include <cstdint>

#include "client/shell/KtGameConnection.h"
#include "engine/core/object/NiRefPtr.h"

class KtNetManager {
public:
    // The zone connections kept for zone changes.
    static constexpr std::uint32_t kZoneConnectionCount = 5;
    // The logout message, 3/24; its body byte says where the client goes.
    static constexpr std::uint16_t kLogoutDepartment = 3;
    static constexpr std::uint16_t kLogoutCommand = 24;
    static constexpr std::uint8_t kLogoutLeaveGame = 0;
    static constexpr std::uint8_t kLogoutToSelect = 1;
    // How long a logout waits for its messages to leave before closing.
    static constexpr std::uint32_t kLogoutWaitMs = 1000;

    // GetInstance
    //   The network manager.
    static KtNetManager& GetInstance();

    // ~KtNetManager
    //   Releases the seven connections.
    ~KtNetManager();

    KtNetManager(const KtNetManager&) = delete;
    KtNetManager& operator=(const KtNetManager&) = delete;

    // CreateConnections
    //   Makes the login ("LogIn"), world-manager ("WorldMgr") and zone ("Zone0" to "Zone4")
    //   connections, none connected, zone 0 the current one; true. Connections made before are
    //   kept.
    bool CreateConnections();

    // Shutdown
    //   Releases the seven connections (a connection a framework still holds lives on).
    void Shutdown();

    // Update
    //   Gives the frame time to the login, world-manager and current zone connections, in that
    //   order; they receive nothing here (each framework pumps its own). Nothing before
    //   CreateConnections.
    void Update(float fTime);

    // GetLoginConnection / GetWorldConnection / GetCurrentZoneConnection
    //   The connections; null before CreateConnections and after Shutdown.
    KtGameConnection* GetLoginConnection() const { return m_spLogin; }
    KtGameConnection* GetWorldConnection() const { return m_spWorldManager; }
    KtGameConnection* GetCurrentZoneConnection() const { return m_aspZone[m_iCurrentZone]; }

    // GetZoneConnection
    //   Zone connection uiIndex (0 to 4); null for another index or before CreateConnections.
    KtGameConnection* GetZoneConnection(std::uint32_t uiIndex) const;

    // GetCurrentZoneIndex
    //   Which zone connection is current, 0 to 4.
    std::int32_t GetCurrentZoneIndex() const { return m_iCurrentZone; }

    // Send
    //   Sends one message on the current zone connection: the u16 opcode department << 10 |
    //   (command & 0x3FF), then length bytes of body (none for a null body). The result of
    //   KtNetConnection::SendData; false without a current zone connection.
    bool Send(std::uint16_t department, std::uint16_t command, const void* body,
              std::uint32_t length);

    // SendWorld
    //   Send on the world-manager connection.
    bool SendWorld(std::uint16_t department, std::uint16_t command, const void* body,
                   std::uint32_t length);

    // NextZoneConnection
    //   Makes the next zone connection current (after Zone4 comes Zone0), gives it the host
    //   and port and returns it; null before CreateConnections.
    KtGameConnection* NextZoneConnection(const char* pcHost, std::uint32_t uiPort);

    // CloseAll
    //   Closes the login, world-manager and current zone connections.
    void CloseAll();

    // LogoutAll
    //   Leaving the game: 3/24 with body 0 on the login, world-manager and current zone
    //   connections (each flushed), a wait of kLogoutWaitMs, then the three are closed, the
    //   zone last. The wait and the closes come even when nothing could be sent.
    void LogoutAll();

    // LogoutToSelect
    //   Back to character selection: 3/24 with body 1 on the world-manager and current zone
    //   connections (each flushed), the same wait, then the login and current zone
    //   connections are closed; the world manager stays open.
    void LogoutToSelect();

    // TickHeartbeat
    //   Sends a keep-alive on the world-manager connection when one is due (while a map
    //   loads).
    void TickHeartbeat();

    // HasConnections
    //   Whether the connections exist.
    bool HasConnections() const { return m_spLogin != nullptr; }

    // GetUpdateCount / GetLastUpdateTime
    //   How often Update has given the time to the connections; the time the login connection
    //   last got (0 without connections).
    std::uint32_t GetUpdateCount() const { return m_uiUpdateCount; }
    float GetLastUpdateTime() const;

    // SendOn
    //   One message of department and command with the body (null: none) on the connection;
    //   false without the connection or when it cannot send.
    static bool SendOn(KtGameConnection* pkConnection, std::uint16_t usDepartment,
                       std::uint16_t usCommand, const void* pvBody, std::uint32_t uiLength);

private:
    KtNetManager();

    static void SendLogout(KtGameConnection* pkConnection, std::uint8_t ucWhere);
    static void WaitForLogout();

    std::int32_t m_iCurrentZone;
    NiRefPtr<KtGameConnection> m_aspZone[kZoneConnectionCount];
    NiRefPtr<KtGameConnection> m_spLogin;
    NiRefPtr<KtGameConnection> m_spWorldManager;
    std::uint32_t m_uiUpdateCount;
};

// SendZoneRequest
//   KtNetManager::Send of the one manager: the services' zone send, which the word filters'
//   emotes and the stat point requests use.
void SendZoneRequest(std::uint16_t usDepartment, std::uint16_t usCommand, const void* pvBody,
                     std::uint32_t uiLength);
