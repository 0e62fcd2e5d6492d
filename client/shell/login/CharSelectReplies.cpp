// Character select's requests on the world-manager connection and the replies it takes.

#include <cstring>

#include "client/characters/Char.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtGameConnection.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/AccountDataReplies.h"
#include "client/shell/login/CharNameInputWin.h"
#include "client/shell/login/CharSelectFrameWork.h"
#include "client/shell/login/CharSelectMenuWin.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/shell/login/NetMessageCheck.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWindowManager.h"
#include "platform/system/LittleEndian.h"

namespace {

// The requests.
constexpr std::uint16_t kSelectDepartment = 4;
constexpr std::uint16_t kSelectCommand = 1;
constexpr std::uint16_t kCharDepartment = 5;
constexpr std::uint16_t kDeleteCommand = 7;
constexpr std::uint16_t kRenameCommand = 15;
constexpr std::uint16_t kForcedRenameDepartment = 45;
constexpr std::uint16_t kForcedRenameCommand = 9;

// The replies.
constexpr std::uint32_t kSelectRefusedCommand = 2;
constexpr std::uint32_t kSelectAcceptedCommand = 3;
constexpr std::uint32_t kDeleteRefusedCommand = 10;
// Both done replies use command 12; the department tells them apart, 5 for a delete and 45 for a
// forced rename.
constexpr std::uint32_t kDeleteDoneCommand = 12;
constexpr std::uint32_t kRenameResultCommand = 16;
constexpr std::uint32_t kForcedRenameResultCommand = 12;
// 8/17 counts as taken although nothing is done with it: OnNetMessage returns its length and does
// not offer it to the account-data handler.
constexpr std::uint32_t kIgnoredDepartment = 8;
constexpr std::uint32_t kIgnoredCommand = 17;

constexpr std::uint32_t kNameSize = 16;
constexpr std::uint32_t kAddressSize = 16;
// 4/3: address and port; 5/16: slot, name, result; 45/12: result, slot, name.
constexpr std::uint32_t kSelectAcceptedSize = kAddressSize + 2;
// Both rename replies come to 19 bytes (1 + 16 + 2 here, 2 + 1 + 16 below) but order their fields
// differently, so the size check cannot tell one from the other and the offsets in OnNetMessage
// must match the right reply.
constexpr std::uint32_t kRenameResultSize = 1 + kNameSize + 2;
constexpr std::uint32_t kForcedRenameResultSize = 2 + 1 + kNameSize;

// The results.
constexpr std::uint16_t kZoneFullCode = 328;
constexpr std::uint32_t kZoneFullVoiceText2 = 1905624285;
constexpr std::uint16_t kDeleteNoCharacterCode = 199;
constexpr std::uint32_t kDeleteNoCharacterText = 2256242384;
constexpr std::uint32_t kDeleteFailedText = 1076860256;
constexpr std::uint16_t kRenameDone = 208;
constexpr std::uint16_t kRenameRefused = 209;
constexpr std::uint32_t kRenameRefusedText = 815092362;
constexpr std::uint16_t kForcedRenameDone = 8384;
constexpr std::uint16_t kForcedRenameBadName = 8391;
constexpr std::uint16_t kForcedRenameNotDue = 8401;
constexpr std::uint32_t kForcedRenameDoneText2 = 3605400335;
constexpr std::uint32_t kForcedRenameBadNameText2 = 170205213;
constexpr std::uint32_t kForcedRenameNotDueText = 2847923909;
constexpr std::uint32_t kForcedRenameOtherFormat2 = 2816000752;

// The texts of the select refusals.
struct SelectFailText {
    std::uint16_t usCode;
    std::uint32_t uiText;
};

// Searched from the top by OnSelectFail, first match wins, so the order of the rows does not
// matter while each code appears once. Codes 322 and 323 share one text; a code without a row,
// such as 325, gets the general text instead.
constexpr SelectFailText kSelectFailTexts[] = {
    {321, 239413302},   {322, 844857999},   {323, 844857999},   {324, 726568865},
    {328, 2155575422},  {1410, 3767433035}, {1411, 916022610},  {1412, 1016253352},
    {1413, 547208352},  {1414, 1033203029}, {1415, 1134324063}, {1416, 731674969},
    {1417, 848194976},  {1418, 1083799451}, {1419, 697658719},  {1420, 680879780},
    {1421, 3997792335}, {1422, 546793820},  {1423, 849373601},  {1424, 91254085},
    {1425, 3885394270}, {1426, 2129243814}, {1427, 932542547},  {1428, 965374299},
    {1429, 2991581986},
};

// SendRequest
//   The opcode, then the body, as one message; nothing without a connection.
void SendRequest(KtGameConnection* pkConnection, std::uint16_t usDepartment,
                 std::uint16_t usCommand, const std::uint8_t* pucBody, std::uint32_t uiLength) {
    if (pkConnection == nullptr) {
        return;
    }
    std::uint8_t aucOpcode[2];
    // The opcode goes out low byte first, whatever the byte order of the machine.
    LittleEndian::StoreU16(aucOpcode, KtNetConnection::MakeOpcode(usDepartment, usCommand));
    // The opcode has to be appended before SendData adds the body, since the receiver needs it at
    // the front of the message.
    pkConnection->AppendData(aucOpcode, sizeof(aucOpcode));
    pkConnection->SendData(pucBody, uiLength);
}

// SendNameRequest
//   Slot, then the 16 name bytes.
void SendNameRequest(KtGameConnection* pkConnection, std::uint16_t usDepartment,
                     std::uint16_t usCommand, std::uint8_t ucSlot, const std::uint8_t* puc16) {
    // Zero-filled, so a null name still sends a full 17-byte body: the slot and 16 zero bytes.
    std::uint8_t aucBody[1 + kNameSize] = {};
    aucBody[0] = ucSlot;
    if (puc16 != nullptr) {
        // Copies 16 bytes whatever the name's length, so the caller must pass a full 16-byte
        // field; a shorter string would be read past its end.
        std::memcpy(aucBody + 1, puc16, kNameSize);
    }
    SendRequest(pkConnection, usDepartment, usCommand, aucBody, sizeof(aucBody));
}

// ShowOneButton
//   A modal one-button box with the text.
void ShowOneButton(const char* pcText) {
    KtMsgBoxWin::ShowModal(1, pcText);
}

} // namespace

// ---- Requests ---------------------------------------------------------------------------------

void CharSelectFrameWork::SendSelect() {
    // The slot is read at the moment of sending, so the selection must be stored in PlayerData
    // before this call.
    const std::uint8_t ucSlot = PlayerData::Get().GetSelectedSlot();
    SendRequest(m_spConnection, kSelectDepartment, kSelectCommand, &ucSlot, 1);
}

void CharSelectFrameWork::SendDelete() {
    // -1 means that no delete is pending. Without this test the cast below would turn it into slot
    // 255. The pending slot is kept after sending; OnDeleteOk and OnDeleteFail reset it when the
    // reply comes.
    if (m_iPendingDeleteSlot == -1 || !m_spConnection) {
        return;
    }
    const auto ucSlot = static_cast<std::uint8_t>(m_iPendingDeleteSlot);
    SendRequest(m_spConnection, kCharDepartment, kDeleteCommand, &ucSlot, 1);
}

void CharSelectFrameWork::SendRename(std::uint8_t ucSlot, const std::uint8_t* puc16) {
    SendNameRequest(m_spConnection, kCharDepartment, kRenameCommand, ucSlot, puc16);
}

void CharSelectFrameWork::SendForcedRename(std::uint8_t ucSlot, const std::uint8_t* puc16) {
    SendNameRequest(m_spConnection, kForcedRenameDepartment, kForcedRenameCommand, ucSlot, puc16);
}

// ---- Replies ----------------------------------------------------------------------------------

bool CharSelectFrameWork::CheckSlot(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                    std::uint32_t uiLength, std::uint8_t ucSlot) {
    // The slot comes from the network and OnDeleteOk indexes the preview and avatar arrays with
    // it, so each reply that carries a slot passes here before its handler runs.
    if (ucSlot < kSlotCount) {
        return true;
    }
    return RefuseMessage(m_spConnection, uiDepartment, uiCommand, uiLength, "slot above 4");
}

// Picks the handler by department and command, and checks the body's size before reading from it.
// Returns uiLength for a message it recognises, even when the size or slot check fails and the
// handler is skipped, and 0 only when neither this framework nor the account-data handler takes
// it.
std::uint32_t CharSelectFrameWork::OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                                std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    using LittleEndian::LoadU16;
    KtNetConnection* pkConnection = m_spConnection;
    const auto Is = [&](std::uint32_t uiDept, std::uint32_t uiCmd) {
        return uiDepartment == uiDept && uiCommand == uiCmd;
    };
    const auto Fixed = [&](std::uint32_t uiExpected) {
        return CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, uiExpected);
    };

    if (Is(kSelectDepartment, kSelectRefusedCommand)) {
        if (Fixed(2)) {
            OnSelectFail(LoadU16(pucBody));
        }
    } else if (Is(kSelectDepartment, kSelectAcceptedCommand)) {
        if (Fixed(kSelectAcceptedSize)) {
            OnSelectOk(pucBody, LoadU16(pucBody + kAddressSize));
        }
    } else if (Is(kCharDepartment, kDeleteRefusedCommand)) {
        if (Fixed(2)) {
            OnDeleteFail(LoadU16(pucBody));
        }
    } else if (Is(kCharDepartment, kDeleteDoneCommand)) {
        // The size test must stand first: && stops there on a wrong length, so pucBody[0] is read
        // only from a body known to hold it.
        if (Fixed(1) && CheckSlot(uiDepartment, uiCommand, uiLength, pucBody[0])) {
            OnDeleteOk(pucBody[0]);
        }
    } else if (Is(kCharDepartment, kRenameResultCommand)) {
        if (Fixed(kRenameResultSize) && CheckSlot(uiDepartment, uiCommand, uiLength, pucBody[0])) {
            // Slot at byte 0, name at 1 to 16, result at 17 and 18.
            OnRenameResult(pucBody[0], pucBody + 1, LoadU16(pucBody + 1 + kNameSize));
        }
    } else if (Is(kForcedRenameDepartment, kForcedRenameResultCommand)) {
        if (Fixed(kForcedRenameResultSize) &&
            CheckSlot(uiDepartment, uiCommand, uiLength, pucBody[2])) {
            // Here the result leads: bytes 0 and 1, then the slot at 2 and the name at 3 to 18.
            OnForcedRenameResult(LoadU16(pucBody), pucBody[2], pucBody + 3);
        }
    } else if (!Is(kIgnoredDepartment, kIgnoredCommand) &&
               !HandleAccountDataReply(pkConnection, uiDepartment, uiCommand, uiLength, pucBody)) {
        return 0;
    }
    return uiLength;
}

void CharSelectFrameWork::OnSelectFail(std::uint16_t usCode) {
    // The text for codes that have no row in the table.
    std::uint32_t uiText = LoginText::kServerUnreachable;
    for (const SelectFailText& kRow : kSelectFailTexts) {
        if (kRow.usCode == usCode) {
            uiText = kRow.uiText;
            break;
        }
    }
    // Code 328 also has a row in the table, so it gets both this voice and its own text in the
    // box.
    if (usCode == kZoneFullCode) {
        // Only the voice of this text is wanted: the lookup plays it.
        GetTextData2(kZoneFullVoiceText2);
    }
    ShowFailureBox(uiText);
}

void CharSelectFrameWork::OnSelectOk(const std::uint8_t* puc16Address, std::uint16_t usPort) {
    // One byte longer than the field and zeroed, so the address stays terminated even when all 16
    // bytes are used.
    char acAddress[kAddressSize + 1] = {};
    std::memcpy(acAddress, puc16Address, kAddressSize);
    KtSessionInfo& kSession = KtSessionInfo::Get();
    // Address and port are stored before Activate, so that the session already holds them when the
    // zone login framework starts.
    kSession.SetZoneServerAddress(acAddress);
    kSession.SetZoneServerPort(usPort);
    KtFrameWorkManager::GetInstance().Activate(g_uiZoneLoginNetFrameWorkId, nullptr);
    if (m_pkMenuWin != nullptr) {
        m_pkMenuWin->HighlightStart(false);
    }
}

void CharSelectFrameWork::OnDeleteFail(std::uint16_t usCode) {
    ShowOneButton(
        GetTextData(usCode == kDeleteNoCharacterCode ? kDeleteNoCharacterText : kDeleteFailedText));
    // With the slot back at -1, SendDelete sends nothing until another delete is pending.
    m_iPendingDeleteSlot = -1;
    if (m_pkMenuWin != nullptr) {
        m_pkMenuWin->SetEnableButtons(true);
    }
}

// Looks at the preview pointers, not at PlayerData, so a slot counts as empty once its pointer is
// cleared.
bool CharSelectFrameWork::HasAnyPreviewChar() const {
    for (const Char* pkChar : m_apkPreview) {
        if (pkChar != nullptr) {
            return true;
        }
    }
    return false;
}

// Brings the character list, the preview and the panel in line with the delete. ucSlot must
// already have passed CheckSlot, as it indexes both arrays unchecked.
void CharSelectFrameWork::OnDeleteOk(std::uint8_t ucSlot) {
    PlayerData::Get().RemoveCharBySlot(ucSlot);
    if (Char* pkChar = m_apkPreview[ucSlot]) {
        NiNode* pkModel = pkChar->GetRootNode();
        NiNode* pkAvatar = m_aspAvatar[ucSlot];
        // Detaches the model only while it hangs under this slot's own avatar node; a model
        // without a parent or under another node is left where it is.
        if (pkModel != nullptr && pkAvatar != nullptr && pkModel->GetParent() == pkAvatar) {
            pkAvatar->DetachChild(pkModel);
        }
        // The character manager keeps it until the framework is left.
        m_apkPreview[ucSlot] = nullptr;
    }
    m_iPendingDeleteSlot = -1;
    if (m_pkMenuWin != nullptr) {
        m_pkMenuWin->SetEnableButtons(true);
        // Relies on the deleted slot's pointer having been cleared above; otherwise the deleted
        // character would still count and the panel would go on describing it.
        if (!HasAnyPreviewChar()) {
            m_pkMenuWin->ShowNoCharacter();
        }
    }
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    if (m_pkNameInputWin != nullptr && m_pkNameInputWin->IsShow()) {
        kWindows.HideWindow(m_pkNameInputWin);
    }
    if (m_pkMenuWin != nullptr) {
        m_pkMenuWin->HighlightStart(false);
    }
}

// Takes the name from the reply, not from the input window. A refusal leaves that window open, so
// another name can be entered; any other result code changes nothing.
void CharSelectFrameWork::OnRenameResult(std::uint8_t ucSlot, const std::uint8_t* puc16,
                                         std::uint16_t usResult) {
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    if (usResult == kRenameDone) {
        CharListEntry* pkEntry = PlayerData::Get().FindCharBySlot(ucSlot);
        if (pkEntry == nullptr) {
            return;
        }
        // The name must be stored first, because ShowCharInfo reads it back from the entry.
        pkEntry->SetNameBytes(puc16);
        if (m_pkMenuWin != nullptr) {
            m_pkMenuWin->EnableStartDelete(true);
            m_pkMenuWin->ShowCharInfo(*pkEntry);
        }
        if (m_pkNameInputWin != nullptr) {
            kWindows.HideWindow(m_pkNameInputWin);
        }
    } else if (usResult == kRenameRefused) {
        KtMsgBoxWin::ShowModeless(1, GetTextData(kRenameRefusedText));
    }
}

// Unlike OnRenameResult, this closes the name input window for every result, refusals included.
// Only a slot without a character returns early and leaves it as it is.
void CharSelectFrameWork::OnForcedRenameResult(std::uint16_t usResult, std::uint8_t ucSlot,
                                               const std::uint8_t* puc16) {
    CharListEntry* pkEntry = PlayerData::Get().FindCharBySlot(ucSlot);
    if (pkEntry == nullptr) {
        return;
    }
    switch (usResult) {
    case kForcedRenameDone:
        pkEntry->SetNameBytes(puc16);
        // Cleared only on success; after the other results the entry keeps its rename flags.
        pkEntry->ClearRenameFlags();
        if (m_pkMenuWin != nullptr) {
            m_pkMenuWin->ShowCharInfo(*pkEntry);
            m_pkMenuWin->EnableStartDelete(true);
        }
        ShowOneButton(GetTextData2(kForcedRenameDoneText2));
        break;
    case kForcedRenameBadName:
        ShowOneButton(GetTextData2(kForcedRenameBadNameText2));
        break;
    case kForcedRenameNotDue:
        ShowOneButton(GetTextData(kForcedRenameNotDueText));
        break;
    default:
        // The text carries one numeric placeholder; the box's checked formatting shows a text
        // whose placeholders do not fit as it stands.
        KtMsgBoxWin::ShowModal(1, GetTextData2(kForcedRenameOtherFormat2),
                               static_cast<int>(usResult));
        break;
    }
    // Reached from each case of the switch, after its message box has been put up.
    if (m_pkNameInputWin != nullptr) {
        KtWindowManager::GetInstance().HideWindow(m_pkNameInputWin);
    }
}
