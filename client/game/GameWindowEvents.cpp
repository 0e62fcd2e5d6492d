// The window events the game framework handles: what a window that has the framework as its
// listener, or the event tree's broadcast, tells it, handled at once inside the raising call.
// The events of the windows still to come (the guild, MiniHouse, shout, wing-stone, skill book,
// NPC dialogue and notice windows) come with them.

#include <cstdint>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/ItemRepairWin.h"
#include "client/game/GameFrameWork.h"
#include "client/services/Name16.h"
#include "client/services/PreparedRequest.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/travel/PopupListWin.h"

namespace {

// The world-manager notice of the return to character selection.
constexpr std::uint16_t kLoginDepartment = 3;
constexpr std::uint16_t kSelectNoticeCommand = 31;
// The request of popup code 8.
constexpr std::uint16_t kCharDepartment = 4;
constexpr std::uint16_t kTransformedCommand = 176;
// Following from the popup: the follow timer's interval, in seconds.
constexpr float kPopupFollowInterval = 1.0f;
// The character handle of none.
constexpr std::uint16_t kNoHandle = 0xFFFF;

bool HasText(const char* pcText) {
    return pcText != nullptr && pcText[0] != '\0';
}

} // namespace

void GameFrameWork::OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    OnWindowEvent(uiCode, pvData, pkSender);
}

void GameFrameWork::OnWindowEvent(std::uint32_t uiCode, void* pvData, KtEventNode*) {
    switch (uiCode) {
    case kEventPopupCommand:
        if (pvData != nullptr) {
            const PopupCommand& kCommand = *static_cast<const PopupCommand*>(pvData);
            KtWin* pkPopup = GameWin(m_pkPopupListWin);
            KtWindowManager& kWindows = KtWindowManager::GetInstance();
            switch (kCommand.m_uiCode) {
            case kPopupTrade: {
                // The character goes by its handle: one the manager no longer holds is none.
                Char* pkChar = kCommand.m_usHandle != kNoHandle
                                   ? CharManager::GetInstance().FindByHandle(kCommand.m_usHandle)
                                   : nullptr;
                RequestTrade(pkChar);
                break;
            }
            case kPopupPartyInvite:
                if (pkPopup != nullptr) {
                    kWindows.HideWindow(pkPopup);
                }
                if (HasText(kCommand.m_pcName)) {
                    SendPartyInvite(kCommand.m_pcName);
                }
                break;
            case kPopupFollow:
                if (HasText(kCommand.m_pcName)) {
                    const float fNow = GetFrameClock().m_fCurrent;
                    Char* pkChar = CharManager::GetInstance().FindByName(kCommand.m_pcName);
                    m_kFollowTimer.m_fInterval = kPopupFollowInterval;
                    m_kFollowTimer.Start(fNow);
                    FollowChar(pkChar, true, fNow);
                }
                break;
            case kPopupTransformed:
                KtNetManager::GetInstance().Send(kCharDepartment, kTransformedCommand, nullptr, 0);
                break;
            case kPopupCancel:
                if (pkPopup != nullptr) {
                    kWindows.HideWindow(pkPopup);
                }
                break;
            case kPopupLootMode0:
                SendPartyRequest75(0);
                break;
            case kPopupLootMode1:
                SendPartyRequest75(1);
                break;
            case kPopupCard: {
                Name16 kName;
                kName.Set(kCommand.m_pcName);
                SendCardRequest1(kName);
                break;
            }
            default:
                // 3 to 5, 7, 10, 1005 and 1013 come with the party, chat, guild and holy
                // promise windows; 11 to 14 and the others do nothing.
                break;
            }
        }
        break;
    case kEventPreparedZone:
        SendPrepared(static_cast<const PreparedRequest*>(pvData));
        break;
    case kEventPreparedWorld:
        SendPreparedWorld(static_cast<const PreparedRequest*>(pvData));
        break;
    case kEventSystemText:
        if (pvData != nullptr) {
            AddSystemMessage(static_cast<const char*>(pvData));
        }
        break;
    case kEventInfoText:
        // The information line of the chat window comes with it; the line record keeps it.
        if (pvData != nullptr) {
            AddSystemMessage(static_cast<const char*>(pvData));
        }
        break;
    case kEventLogoutToSelect: {
        // The parameter is a value, not an address: only its low byte is sent.
        const std::uint8_t ucValue =
            static_cast<std::uint8_t>(reinterpret_cast<std::uintptr_t>(pvData) & 0xFFu);
        KtNetManager::GetInstance().LogoutToSelect();
        m_bLeavingToSelect = true;
        if (m_spWorldConnection) {
            SendWorld(kLoginDepartment, kSelectNoticeCommand, &ucValue, sizeof(ucValue));
        }
        break;
    }
    case kEventRepairSlot:
        if (pvData != nullptr && m_pkItemRepairWin != nullptr) {
            const std::uint16_t usSlot = *static_cast<const std::uint16_t*>(pvData);
            if (usSlot < kBagSlotCount) {
                m_pkItemRepairWin->SetKit(usSlot);
                KtWindowManager::GetInstance().ShowWindow(m_pkItemRepairWin);
            }
        }
        break;
    default:
        break;
    }
}
