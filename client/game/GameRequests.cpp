// The game framework's generic senders: a message on the zone or the world-manager connection,
// and a request a window prepared. The senders of each request lay out their bodies in the
// department files beside this one and send through these.

#include "client/game/GameFrameWork.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtNetManager.h"
#include "client/world/World.h"

bool GameFrameWork::Send(std::uint32_t uiDepartment, std::uint32_t uiCommand, const void* pvBody,
                         std::uint32_t uiLength) {
    return KtNetManager::SendOn(m_spZoneConnection, static_cast<std::uint16_t>(uiDepartment),
                                static_cast<std::uint16_t>(uiCommand), pvBody, uiLength);
}

bool GameFrameWork::SendWorld(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                              const void* pvBody, std::uint32_t uiLength) {
    return KtNetManager::SendOn(m_spWorldConnection, static_cast<std::uint16_t>(uiDepartment),
                                static_cast<std::uint16_t>(uiCommand), pvBody, uiLength);
}

bool GameFrameWork::SendPrepared(const PreparedRequest* pkRequest) {
    if (pkRequest == nullptr) {
        return false;
    }
    // Nothing goes out while the world shows another map mode (a house visit).
    if (World::GetInstance().GetMapMode() != 0) {
        AddSystemMessage(GetTextData(kPreparedRefusedText));
        return false;
    }
    return Send(pkRequest->m_usDepartment, pkRequest->m_usCommand, pkRequest->m_pvBody,
                pkRequest->m_uiLength);
}

bool GameFrameWork::SendPreparedWorld(const PreparedRequest* pkRequest) {
    if (pkRequest == nullptr) {
        return false;
    }
    return SendWorld(pkRequest->m_usDepartment, pkRequest->m_usCommand, pkRequest->m_pvBody,
                     pkRequest->m_uiLength);
}
