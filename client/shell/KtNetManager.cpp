#include "client/shell/KtNetManager.h"

#include <new>

#include "client/services/ZoneSend.h"
#include "platform/system/LittleEndian.h"

KtNetManager::KtNetManager() : m_sendCount(0), m_logoutAllCount(0) {}

KtNetManager& KtNetManager::GetInstance() {
    static KtNetManager s_manager;
    return s_manager;
}

bool KtNetManager::Send(std::uint16_t department, std::uint16_t command, const void* body,
                        std::uint32_t length) {
    const auto opcode = static_cast<std::uint16_t>(department << 10 | (command & 0x3FF));
    m_lastPayload.assign(2, 0);
    LittleEndian::StoreU16(m_lastPayload.data(), opcode);
    if (body != nullptr) {
        const auto* bytes = static_cast<const std::uint8_t*>(body);
        m_lastPayload.insert(m_lastPayload.end(), bytes, bytes + length);
    }
    m_sendCount++;
    // There is no zone connection to send on yet.
    return false;
}

void KtNetManager::LogoutAll() {
    // The logout message, its one-second wait and the closes come with the connections.
    m_logoutAllCount++;
}

bool KtNetManager::CreateConnections() {
    if (HasConnections()) {
        return true;
    }
    std::unique_ptr<KtSocket> spLogin(new (std::nothrow) KtSocket);
    std::unique_ptr<KtSocket> spWorldManager(new (std::nothrow) KtSocket);
    std::unique_ptr<KtSocket> aspZone[kZoneConnectionCount];
    bool bMade = spLogin != nullptr && spWorldManager != nullptr;
    for (std::unique_ptr<KtSocket>& spZone : aspZone) {
        spZone.reset(new (std::nothrow) KtSocket);
        bMade = bMade && spZone != nullptr;
    }
    if (!bMade) {
        return false;
    }
    m_spLogin = std::move(spLogin);
    m_spWorldManager = std::move(spWorldManager);
    for (std::uint32_t i = 0; i < kZoneConnectionCount; i++) {
        m_aspZone[i] = std::move(aspZone[i]);
    }
    m_currentZone = 0;
    return true;
}

void KtNetManager::Update(float fTime) {
    if (!HasConnections()) {
        return;
    }
    // The connections only learn the time here; their messages are pumped by the frameworks.
    m_fLastTime = fTime;
    m_updateCount++;
}

void KtNetManager::Shutdown() {
    m_spLogin.reset();
    m_spWorldManager.reset();
    for (std::unique_ptr<KtSocket>& spZone : m_aspZone) {
        spZone.reset();
    }
    m_currentZone = 0;
}

void InstallShellServiceHooks() {
    SetZoneSendHook([](std::uint16_t department, std::uint16_t command, const void* body,
                       std::uint32_t length) {
        KtNetManager::GetInstance().Send(department, command, body, length);
    });
}
