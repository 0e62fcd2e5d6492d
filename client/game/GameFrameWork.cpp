#include "client/game/GameFrameWork.h"

#include <cstdint>
#include <new>

#include "platform/system/LittleEndian.h"

#include "client/shell/KtNetManager.h"
#include "client/ui/KtFrameWorkManager.h"

namespace {

bool s_bInWorld = false;
bool s_bPendingDisplayChange = false;

} // namespace

GameFrameWork::GameFrameWork() = default;

GameFrameWork::~GameFrameWork() = default;

KtFrameWork* GameFrameWork::Create() {
    return new (std::nothrow) GameFrameWork;
}

void GameFrameWork::AddSystemMessage(const char* pcText) {
    m_kSystemMessages.emplace_back(pcText != nullptr ? pcText : "");
}

bool GameFrameWork::RequestAbStateCancel(std::uint16_t usKind) {
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, usKind);
    return KtNetManager::GetInstance().Send(kAbStateCancelDepartment, kAbStateCancelCommand,
                                            aucBody, sizeof(aucBody));
}

bool GameFrameWork::Enter(const KtFrameWorkMessage* pkStart) {
    if (!AttachConnections()) {
        return false;
    }
    return KtFrameWork::Enter(pkStart);
}

void GameFrameWork::Leave() {
    m_spZoneConnection = nullptr;
    m_spWorldConnection = nullptr;
    KtFrameWork::Leave();
}

bool GameFrameWork::AttachConnections() {
    KtNetManager& kManager = KtNetManager::GetInstance();
    m_spZoneConnection = kManager.GetCurrentZoneConnection();
    if (m_spZoneConnection == nullptr) {
        return false;
    }
    m_spWorldConnection = kManager.GetWorldConnection();
    if (m_spWorldConnection == nullptr) {
        return false;
    }
    m_spZoneConnection->SetSending(true);
    return true;
}

bool GetInWorld() {
    return s_bInWorld;
}

void SetInWorld(bool bInWorld) {
    s_bInWorld = bInWorld;
}

bool GetPendingDisplayChange() {
    return s_bPendingDisplayChange;
}

void SetPendingDisplayChange(bool bPending) {
    s_bPendingDisplayChange = bPending;
}

void ClearGameFrameWorkPendingEscape() {
    KtFrameWork* pkFrameWork =
        KtFrameWorkManager::GetInstance().FindFrameWork(GameFrameWork::GetStaticTypeRecord());
    if (GameFrameWork* pkGame = NiDynamicCast<GameFrameWork>(pkFrameWork)) {
        pkGame->SetPendingEscapeFlag(0);
    }
}
