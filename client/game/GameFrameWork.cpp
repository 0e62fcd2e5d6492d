#include "client/game/GameFrameWork.h"

#include <cstdint>
#include <new>

#include "platform/system/LittleEndian.h"

#include "client/characters/Portrait.h"
#include "client/services/DisplayText.h"
#include "client/services/OptionSettings.h"
#include "client/shell/KtNetManager.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/world/ItemAmountNotifier.h"
#include "client/world/headup/HeadUpTextManager.h"

namespace {

bool s_bInWorld = false;
bool s_bPendingDisplayChange = false;

} // namespace

GameFrameWork::GameFrameWork() = default;

GameFrameWork::~GameFrameWork() {
    DestroyGameWindows();
}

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
    if (!AttachConnections() || !LoadPlayerMap()) {
        return false;
    }
    m_bLeavingToSelect = false;
    // The name plates take the layout of the player's option.
    HeadUpTextManager::GetInstance().SetNamePlateLayout(GetSystemOptionBlock().m_ucNamePanel3D);
    CreateGameWindows();
    ItemAmountNotifier::Create(this);
    return KtFrameWork::Enter(pkStart);
}

void GameFrameWork::Leave() {
    DestroyGameWindows();
    ItemAmountNotifier::Release();
    ReleaseConnections();
    Portrait::ReleaseAll();
    KtFrameWork::Leave();
}

void GameFrameWork::ReleaseConnections() {
    // The zone server is done with this login: a zone login that follows (character select
    // again after the hair shop) must connect afresh, since a connection left open answers its
    // connect at once and never brings the seed.
    if (m_spZoneConnection) {
        m_spZoneConnection->Close();
        m_spZoneConnection = nullptr;
    }
    if (m_spWorldConnection && !m_bLeavingToSelect) {
        m_spWorldConnection->Close();
        m_spWorldConnection = nullptr;
    }
}

void GameFrameWork::OpenBeautyShop() {
    if (!m_spZoneConnection) {
        KtMsgBoxWin::ShowModal(1, GetTextData(kZoneLostText));
        return;
    }
    std::uint8_t aucOpcode[KtNetConnection::OPCODE_SIZE];
    LittleEndian::StoreU16(aucOpcode,
                           KtNetConnection::MakeOpcode(kBeautyShopDepartment, kBeautyShopCommand));
    m_spZoneConnection->AppendData(aucOpcode, sizeof(aucOpcode));
    m_spZoneConnection->SendData(nullptr, 0);
    m_spZoneConnection->CheckSend();
    m_bLeavingToSelect = true;
    SwitchTo(g_uiHairShopFrameWorkId, nullptr);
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
