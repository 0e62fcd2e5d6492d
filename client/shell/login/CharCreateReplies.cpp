// Character creation: the world manager's replies (5/4 refused, 5/6 made, 3/23 notice, 8/17),
// the loss of its connection and the framework messages 9, 10 and 11.

#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtGameConnection.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/CharCreateFrameWork.h"
#include "client/shell/login/CharCreateOkCancelWin.h"
#include "client/shell/login/CharCreateWin.h"
#include "client/shell/login/ConnectionLostBox.h"
#include "client/shell/login/NetMessageCheck.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "platform/system/LittleEndian.h"

namespace {

constexpr std::uint32_t kCharDepartment = 5;
constexpr std::uint32_t kRefusedCommand = 4;
constexpr std::uint32_t kCreatedCommand = 6;
constexpr std::uint32_t kNoticeDepartment = 3;
constexpr std::uint32_t kNoticeCommand = 23;
constexpr std::uint32_t kSwallowedDepartment = 8;
constexpr std::uint32_t kSwallowedCommand = 17;

// 5/6: one skipped byte, then the new character's list entry.
constexpr std::uint32_t kCreatedBodySize = 1 + CharListEntry::kSize;

// The refusal codes and their texts.
struct RefusalText {
    std::uint16_t usCode;
    std::uint32_t uiText;
};

// A code missing from this table brings up no box: OnCreateRefused then just enables the buttons
// again.
constexpr RefusalText kRefusalTexts[] = {
    {130, 3472754479}, {131, 3419190550}, {132, 2847923909}, {133, 210332305}, {385, 3334652119},
};

} // namespace

// Each known message returns its full length whether or not CheckFixedBody accepts the body, so a
// refused body still counts as consumed. The body is read only after that check has passed.
std::uint32_t CharCreateFrameWork::OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                                std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    if (uiDepartment == kCharDepartment && uiCommand == kRefusedCommand) {
        if (CheckFixedBody(m_spConnection, uiDepartment, uiCommand, uiLength, 2)) {
            OnCreateRefused(LittleEndian::LoadU16(pucBody));
        }
        return uiLength;
    }
    if (uiDepartment == kCharDepartment && uiCommand == kCreatedCommand) {
        if (CheckFixedBody(m_spConnection, uiDepartment, uiCommand, uiLength, kCreatedBodySize)) {
            // The entry starts at the second byte, which is why kCreatedBodySize is one more than
            // CharListEntry::kSize.
            OnCreateDone(pucBody + 1);
        }
        return uiLength;
    }
    if (uiDepartment == kNoticeDepartment && uiCommand == kNoticeCommand) {
        // The size test must stay on the left, because the code is loaded only when two bytes are
        // known to be there. The value is little-endian: 1667 is 0x0683 and arrives as 83 06.
        // Other codes have no effect.
        if (CheckFixedBody(m_spConnection, uiDepartment, uiCommand, uiLength, 2) &&
            LittleEndian::LoadU16(pucBody) == kDuplicateLoginCode) {
            // Only marks the session; this handler neither switches screens nor touches the
            // connection.
            KtSessionInfo::Get().SetKicked(true);
        }
        return uiLength;
    }
    if (uiDepartment == kSwallowedDepartment && uiCommand == kSwallowedCommand) {
        // Consumed without any action; returning 0 would report it as not handled.
        return uiLength;
    }
    return 0;
}

// Searches the table for the code and shows its text in a modal box. With the box up, the buttons
// are left as they are, and the box's result comes back as message 10, where OnFrameWorkMessage
// clears the name and enables them.
void CharCreateFrameWork::OnCreateRefused(std::uint16_t usCode) {
    for (const RefusalText& kRefusal : kRefusalTexts) {
        if (kRefusal.usCode != usCode) {
            continue;
        }
        if (KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(1, GetTextData(kRefusal.uiText))) {
            const KtFrameWorkMessage kAcknowledged{0, 0, kMsgRefusalAcknowledged, 0, 0};
            pkBox->SetResultMessages(this, &kAcknowledged, nullptr);
            return;
        }
        // The box could not be made, so no acknowledgement will come and the buttons are enabled
        // below at once.
        break;
    }
    EnableButtons(true);
}

void CharCreateFrameWork::OnCreateDone(const std::uint8_t* pucEntry) {
    // A sixth entry is refused by the list; the screen goes back all the same.
    PlayerData::Get().AddCharEntry(CharListEntry::FromBytes(pucEntry));
    ToCharSelect();
}

void CharCreateFrameWork::HandleLostConnection() {
    // The box gets kMsgQuit to send here, so the logout and quit run in OnFrameWorkMessage.
    ShowConnectionLostBox(this, kMsgQuit);
}

std::uint32_t CharCreateFrameWork::OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t,
                                                      std::uint32_t) {
    switch (uiMessage) {
    case kMsgToAccount:
        SwitchTo(g_uiAccountFrameWorkId, nullptr);
        break;
    case kMsgRefusalAcknowledged:
        if (m_pkInfoWin != nullptr) {
            m_pkInfoWin->FocusAndClearName();
        }
        // Enabled even without an information window, since this is what ends the wait begun by a
        // refusal.
        EnableButtons(true);
        break;
    case kMsgQuit:
        // The connections are logged out before the quit is requested.
        KtNetManager::GetInstance().LogoutAll();
        KtFrameWorkManager::GetInstance().RequestQuit(0);
        break;
    default:
        break;
    }
    return 0;
}
