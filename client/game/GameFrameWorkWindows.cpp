#include "client/game/GameFrameWork.h"

#include "client/game/GameDispatch.h"
#include "client/game/base/EventTreeNode.h"
#include "client/services/DisplayText.h"
#include "client/services/IconTextures.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "client/windows/status/LotInputWin.h"
#include "client/windows/status/MultiLineTextWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/WorldDropWin.h"

namespace {

// The tooltips' frame: the frame box texture's slot and its border.
constexpr std::uint32_t kToolTipTextureSlot = 1;
constexpr std::uint32_t kToolTipBorder = 7;

// The world drop window's size: larger than any screen the game runs at.
constexpr std::uint32_t kWorldDropWidth = 2048;
constexpr std::uint32_t kWorldDropHeight = 1536;

// The item department and the answer to a count move.
// The messages each connection hands over per frame, and which one is being pumped.
constexpr std::uint32_t kMessagesPerFrame = 100;
constexpr std::uint32_t kPumpedZone = 0;
constexpr std::uint32_t kPumpedWorld = 1;

constexpr std::uint16_t kItemDepartment = 12;
constexpr std::uint16_t kCountMoveAnswer = 14;

} // namespace

bool GameFrameWork::CreateGameWindows() {
    DestroyGameWindows();
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    if (ItemToolTipWin::GetInstance() == nullptr) {
        if (KtWin* pkTip = ItemToolTipWin::CreateItemToolTipWin(GetSlotTexture(kToolTipTextureSlot),
                                                                kToolTipBorder, kToolTipBorder)) {
            m_kGameWindows.emplace_back(pkTip);
        }
    }
    if (GetMultiLineTextWin() == nullptr) {
        if (MultiLineTextWin* pkText = MultiLineTextWin::CreateSharedInstance()) {
            m_kGameWindows.emplace_back(pkText);
        }
    }
    if (InventoryWin* pkInventory = CreateInventoryWin(this)) {
        pkInventory->ResetPages();
        SetInventoryWin(pkInventory);
        m_pkInventoryWin = pkInventory;
        m_kGameWindows.emplace_back(pkInventory);
    }
    if (LotInputWin* pkDialog = CreateLotInputWin(nullptr)) {
        SetNumberDialog(pkDialog);
        m_pkLotInputWin = pkDialog;
        m_kGameWindows.emplace_back(pkDialog);
    }
    if (StackInputWin* pkStack = CreateStackInputWin(nullptr)) {
        m_pkStackInputWin = pkStack;
        m_kGameWindows.emplace_back(pkStack);
    }
    if (WorldDropWin* pkDrop = CreateWorldDropWin(kWorldDropWidth, kWorldDropHeight, this)) {
        kManager.ShowWindowAtBack(pkDrop);
        m_kGameWindows.emplace_back(pkDrop);
    }
    return true;
}

void GameFrameWork::DestroyGameWindows() {
    if (m_kGameWindows.empty()) {
        return;
    }
    SetInventoryWin(nullptr);
    SetNumberDialog(nullptr);
    m_pkInventoryWin = nullptr;
    m_pkLotInputWin = nullptr;
    m_pkStackInputWin = nullptr;
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    for (NiRefPtr<KtWin>& rspWin : m_kGameWindows) {
        if (MultiLineTextWin* pkText = NiDynamicCast<MultiLineTextWin>(rspWin)) {
            MultiLineTextWin::DestroySharedInstance(pkText);
        } else if (rspWin == ItemToolTipWin::GetInstance()) {
            ItemToolTipWin::DestroyInstance();
        } else {
            kManager.DestroyWindow(rspWin);
        }
    }
    m_kGameWindows.clear();
}

void GameFrameWork::CheckLostConnections() {
    const bool bZoneLost = m_spZoneConnection != nullptr && m_spZoneConnection->IsDisconnected() &&
                           !m_bLeavingToSelect;
    const bool bWorldLost =
        !bZoneLost && m_spWorldConnection != nullptr && m_spWorldConnection->IsDisconnected();
    if (!bZoneLost && !bWorldLost) {
        return;
    }
    KtNetManager::GetInstance().LogoutAll();
    std::uint32_t uiText = bZoneLost ? kZoneLostText : kWorldLostText;
    KtSessionInfo& kSession = KtSessionInfo::Get();
    if (kSession.IsKicked()) {
        uiText = kKickedText;
        kSession.SetKicked(false);
    }
    if (KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(1, GetTextData(uiText))) {
        const KtFrameWorkMessage kOk = {0, 0, kLostConnectionOkMessage, 0, 0};
        pkBox->SetResultMessages(this, &kOk, nullptr);
    }
}

void GameFrameWork::PumpConnections() {
    m_uiPumpedConnection = kPumpedZone;
    if (m_spZoneConnection != nullptr) {
        m_spZoneConnection->Dispatch(this, kMessagesPerFrame);
    }
    m_uiPumpedConnection = kPumpedWorld;
    if (m_spWorldConnection != nullptr) {
        m_spWorldConnection->Dispatch(this, kMessagesPerFrame);
    }
}

std::uint32_t GameFrameWork::OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                          std::uint32_t uiLength, const std::uint8_t* pucBody) {
    // Every node of the event tree sees the message, whatever any of them answers; the
    // framework's own case then decides what is consumed.
    const bool bTaken =
        EventTreeNode::BroadcastNetMessageFromRoot(uiDepartment, uiCommand, uiLength, pucBody);
    return DispatchGameMessage(GetGameDispatchTable(), *this, uiDepartment, uiCommand, uiLength,
                               pucBody, bTaken ? uiLength : 0);
}

std::uint32_t GameFrameWork::OnCountMoveAnswer(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    HandleCountMoveAnswer(pucBody, uiLength);
    return uiLength;
}

void RegisterItemWindowCases(GameDispatchTable& rkTable) {
    rkTable.AddHandler(kItemDepartment, kCountMoveAnswer, 2, &GameFrameWork::OnCountMoveAnswer);
}

std::uint32_t GameFrameWork::OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                                std::uint32_t uiParamB) {
    if (uiMessage == kLostConnectionOkMessage) {
        // The immediate quit: out of every server, nothing stored.
        KtNetManager::GetInstance().LogoutAll();
        KtFrameWorkManager::GetInstance().RequestQuit(0);
        return 1;
    }
    return HandleInventoryFrameWorkMessage(uiMessage, uiParamA, uiParamB) ? 1u : 0u;
}
