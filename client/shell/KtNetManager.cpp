/*
 * Keeps the server connections in reference-counted pointers and routes sends, time updates and
 * closes to them, with m_iCurrentZone choosing the zone slot in use. The login pointer doubles as
 * the sign that the connections exist, so CreateConnections has to run first. Send, SendWorld and
 * the logouts all build their message in SendOn. A logout sends and flushes its messages, blocks
 * the calling thread for the wait, and only then closes sockets.
 */
#include "client/shell/KtNetManager.h"

#include <cstdio>

#include "client/shell/KtBlockingCallTimes.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PerformanceCounter.h"
#include "platform/system/Sleep.h"

KtNetManager::KtNetManager() : m_iCurrentZone(0), m_uiUpdateCount(0) {}

KtNetManager::~KtNetManager() = default;

KtNetManager& KtNetManager::GetInstance() {
    static KtNetManager s_manager;
    return s_manager;
}

// Testing the login pointer is enough, because this method sets all the pointers together and
// Shutdown clears them together.
bool KtNetManager::CreateConnections() {
    if (HasConnections()) {
        return true;
    }
    m_spLogin = new KtGameConnection;
    m_spLogin->SetName("LogIn");
    m_spWorldManager = new KtGameConnection;
    m_spWorldManager->SetName("WorldMgr");
    for (std::uint32_t i = 0; i < kZoneConnectionCount; i++) {
        char acName[KtGameConnection::NAME_SIZE];
        std::snprintf(acName, sizeof(acName), "Zone%d", static_cast<int>(i));
        m_aspZone[i] = new KtGameConnection;
        m_aspZone[i]->SetName(acName);
    }
    m_iCurrentZone = 0;
    return true;
}

void KtNetManager::Shutdown() {
    m_spLogin = nullptr;
    m_spWorldManager = nullptr;
    for (NiRefPtr<KtGameConnection>& spZone : m_aspZone) {
        spZone = nullptr;
    }
    m_iCurrentZone = 0;
}

void KtNetManager::Update(float fTime) {
    if (!HasConnections()) {
        return;
    }
    // The connections only learn the time here; their messages are pumped by the frameworks.
    m_spLogin->Update(fTime);
    if (m_spWorldManager != nullptr) {
        m_spWorldManager->Update(fTime);
    }
    // Only the current zone gets the time. By KtNetConnection::Update's rule, a zone last updated
    // at 10 s that becomes current again at 300 s therefore sees a first frame delta of 290 s.
    if (KtGameConnection* pkZone = GetCurrentZoneConnection()) {
        pkZone->Update(fTime);
    }
    m_uiUpdateCount++;
}

float KtNetManager::GetLastUpdateTime() const {
    return m_spLogin != nullptr ? m_spLogin->GetLastUpdateTime() : 0.0f;
}

KtGameConnection* KtNetManager::GetZoneConnection(std::uint32_t uiIndex) const {
    return uiIndex < kZoneConnectionCount ? static_cast<KtGameConnection*>(m_aspZone[uiIndex])
                                          : nullptr;
}

bool KtNetManager::SendOn(KtGameConnection* pkConnection, std::uint16_t usDepartment,
                          std::uint16_t usCommand, const void* pvBody, std::uint32_t uiLength) {
    if (pkConnection == nullptr) {
        return false;
    }
    // For the logout, 3 << 10 | 24 is 3096 (0x0C18), which goes out as the bytes 18 0C.
    std::uint8_t aucOpcode[KtNetConnection::OPCODE_SIZE];
    LittleEndian::StoreU16(aucOpcode, KtNetConnection::MakeOpcode(usDepartment, usCommand));
    // The staging buffer has to be empty here, since bytes of an unfinished message would go out
    // ahead of this opcode in the same payload. AppendData returns nothing; when it could not
    // append, SendData returns false for the same reason.
    pkConnection->AppendData(aucOpcode, sizeof(aucOpcode));
    return pkConnection->SendData(pvBody, pvBody != nullptr ? uiLength : 0);
}

bool KtNetManager::Send(std::uint16_t department, std::uint16_t command, const void* body,
                        std::uint32_t length) {
    return SendOn(GetCurrentZoneConnection(), department, command, body, length);
}

bool KtNetManager::SendWorld(std::uint16_t department, std::uint16_t command, const void* body,
                             std::uint32_t length) {
    return SendOn(m_spWorldManager, department, command, body, length);
}

KtGameConnection* KtNetManager::NextZoneConnection(const char* pcHost, std::uint32_t uiPort) {
    if (!HasConnections()) {
        return nullptr;
    }
    // Index 4 wraps to (4 + 1) % 5 = 0. The connection left behind is not closed here, and from
    // now on Send, Update, CloseAll and the logouts reach only the new one. Host and port are
    // merely stored; a later ConnectStored uses them only if this connection is not still
    // connected.
    m_iCurrentZone = (m_iCurrentZone + 1) % static_cast<std::int32_t>(kZoneConnectionCount);
    KtGameConnection* pkZone = GetCurrentZoneConnection();
    pkZone->SetHost(pcHost);
    pkZone->SetPort(uiPort);
    return pkZone;
}

// Close can wait up to 10 s on a connected socket and the calls run one after another, so this can
// block for up to 30 s.
void KtNetManager::CloseAll() {
    KtGameConnection* apkConnections[] = {m_spLogin, m_spWorldManager, GetCurrentZoneConnection()};
    for (KtGameConnection* pkConnection : apkConnections) {
        if (pkConnection != nullptr) {
            pkConnection->Close();
        }
    }
}

void KtNetManager::SendLogout(KtGameConnection* pkConnection, std::uint8_t ucWhere) {
    if (pkConnection == nullptr) {
        return;
    }
    SendOn(pkConnection, kLogoutDepartment, kLogoutCommand, &ucWhere, sizeof(ucWhere));
    // SendData may leave bytes in the socket's queue, so they are flushed here. Neither result is
    // checked: the logout goes on whether or not the message left.
    pkConnection->CheckSend();
}

void KtNetManager::WaitForLogout() {
    // The logout messages get a second to leave before the sockets close; the wait sleeps
    // rather than spins.
    const std::uint32_t uiStart = timeGetTime();
    Sleep(1);
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFF00 to
    // 0x00000100 it gives 512, leaving 488 ms to sleep. The test and the sleep use the same
    // uiElapsed, so the remainder cannot go below 1.
    for (std::uint32_t uiElapsed = timeGetTime() - uiStart; uiElapsed < kLogoutWaitMs;
         uiElapsed = timeGetTime() - uiStart) {
        Sleep(kLogoutWaitMs - uiElapsed);
    }
}

void KtNetManager::LogoutAll() {
    const KtBlockingCallTimer kTimer(KtBlockingCall::Logout);
    // All messages are sent before the single wait, so three connections share one second instead
    // of taking one each.
    SendLogout(m_spLogin, kLogoutLeaveGame);
    SendLogout(m_spWorldManager, kLogoutLeaveGame);
    SendLogout(GetCurrentZoneConnection(), kLogoutLeaveGame);
    WaitForLogout();
    CloseAll();
}

void KtNetManager::LogoutToSelect() {
    SendLogout(m_spWorldManager, kLogoutToSelect);
    SendLogout(GetCurrentZoneConnection(), kLogoutToSelect);
    WaitForLogout();
    KtGameConnection* apkConnections[] = {m_spLogin, GetCurrentZoneConnection()};
    for (KtGameConnection* pkConnection : apkConnections) {
        if (pkConnection != nullptr) {
            pkConnection->Close();
        }
    }
}

void KtNetManager::TickHeartbeat() {
    if (m_spWorldManager != nullptr && m_spWorldManager->IsKeepAliveDue()) {
        m_spWorldManager->SendKeepAlive();
    }
}

void SendZoneRequest(std::uint16_t usDepartment, std::uint16_t usCommand, const void* pvBody,
                     std::uint32_t uiLength) {
    KtNetManager::GetInstance().Send(usDepartment, usCommand, pvBody, uiLength);
}
