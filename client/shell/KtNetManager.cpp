#include "client/shell/KtNetManager.h"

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

void InstallShellServiceHooks() {
    SetZoneSendHook([](std::uint16_t department, std::uint16_t command, const void* body,
                       std::uint32_t length) {
        KtNetManager::GetInstance().Send(department, command, body, length);
    });
}
