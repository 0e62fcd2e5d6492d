// The account framework's side of the login-server exchange: the handlers of the server's
// messages and the senders of the client's. Every body is checked against its layout before a
// field is read; a refused one fails the login connection and changes nothing.

#include <cstring>

#include "client/characters/PlayerData.h"
#include "client/services/DisplayText.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/AccountDataReplies.h"
#include "client/shell/login/AccountFrameWork.h"
#include "client/shell/login/AccountWin.h"
#include "client/shell/login/NetMessageCheck.h"
#include "client/shell/login/QuillnestWin.h"
#include "client/shell/login/SignUpWin.h"
#include "client/shell/login/WorldSelectWin.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWindowManager.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

std::uint32_t AccountFrameWork::OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                             std::uint32_t uiLength, const std::uint8_t* pucBody) {
    KtNetConnection* pkConnection = m_spLoginConnection;
    if (uiDepartment == DEPARTMENT_CONNECTION) {
        if (uiCommand != COMMAND_SEED) {
            return 0;
        }
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, SEED_LENGTH)) {
            OnSeed(pucBody);
        }
        return uiLength;
    }
    if (uiDepartment == DEPARTMENT_SWALLOWED) {
        return uiCommand == COMMAND_SWALLOWED ? uiLength : 0;
    }
    if (uiDepartment != DEPARTMENT_LOGIN) {
        return 0;
    }
    switch (uiCommand) {
    case COMMAND_VERSION_REFUSED:
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, VERSION_LENGTH)) {
            OnVersionMismatch(pucBody);
        }
        return uiLength;
    case COMMAND_PROMPT:
        OnPrompt();
        return uiLength;
    case COMMAND_TAKEN:
        return uiLength;
    case COMMAND_LOGIN_REFUSED:
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, CODE_LENGTH)) {
            OnLoginFail(pucBody);
        }
        return uiLength;
    case COMMAND_WORLD_LIST:
        if (CheckWorldList(uiCommand, pucBody, uiLength)) {
            OnWorldList(pucBody, uiLength);
        }
        return uiLength;
    case COMMAND_WORLD_ANSWER:
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, WORLD_ANSWER_LENGTH)) {
            OnWorldSelectAck(pucBody);
        }
        return uiLength;
    case COMMAND_NOTICE:
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, CODE_LENGTH)) {
            OnNotice(pucBody);
        }
        return uiLength;
    case COMMAND_WORLD_LIST_UPDATE:
        if (CheckWorldList(uiCommand, pucBody, uiLength)) {
            OnWorldListUpdate(pucBody, uiLength);
        }
        return uiLength;
    default:
        return 0;
    }
}

bool AccountFrameWork::CheckWorldList(std::uint32_t uiCommand, const std::uint8_t* pucBody,
                                      std::uint32_t uiLength) {
    KtNetConnection* pkConnection = m_spLoginConnection;
    if (!CheckMinimumBody(pkConnection, DEPARTMENT_LOGIN, uiCommand, uiLength, 1)) {
        return false;
    }
    return CheckCountedBody(pkConnection, DEPARTMENT_LOGIN, uiCommand, uiLength, 1, pucBody[0],
                            WORLD_ENTRY_LENGTH);
}

// ---- Handlers ----

void AccountFrameWork::OnSeed(const std::uint8_t* pucBody) {
    if (!m_spLoginConnection) {
        return;
    }
    m_spLoginConnection->SetSeed(LittleEndian::LoadU16(pucBody));
    SendVersion();
}

void AccountFrameWork::OnVersionMismatch(const std::uint8_t* pucBody) {
    KtSessionInfo::Get().SetLoginNotice(pucBody);
    ShowBoxPosting(GetTextData(TEXT_VERSION_REFUSED), MSG_LOGOUT_AND_QUIT);
}

void AccountFrameWork::OnPrompt() {
    SendCredentials();
    SendClientKey();
}

void AccountFrameWork::OnLoginFail(const std::uint8_t* pucBody) {
    const std::uint16_t usCode = LittleEndian::LoadU16(pucBody);
    KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(1, "%s", GetServerErrorText(usCode));
    if (pkBox != nullptr) {
        const KtFrameWorkMessage kQuit{0, 0, MSG_QUIT, 0, 0};
        const KtFrameWorkMessage kBack{0, 0, MSG_BACK_TO_LOGIN, 0, 0};
        const KtFrameWorkMessage kNone{0, 0, 0, 0, 0};
        if (KtSessionInfo::Get().IsLauncher()) {
            pkBox->SetResultMessages(this, &kQuit, &kQuit);
        } else {
            pkBox->SetResultMessages(this, &kBack, &kNone);
        }
    }
    if (m_spLoginConnection) {
        m_spLoginConnection->Close();
    }
    // The program ends once this box is confirmed, not at once on an older confirmation.
    SetQuitAfterConfirmation();
}

void AccountFrameWork::OnWorldList(const std::uint8_t* pucBody, std::uint32_t uiLength) {
    KtSessionInfo::Get().SetWorldList(pucBody, uiLength);
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    if (m_pkAccountWin != nullptr) {
        kWindows.HideWindow(m_pkAccountWin);
    }
    if (m_pkWorldSelectWin != nullptr) {
        kWindows.ShowWindow(m_pkWorldSelectWin);
    }
    if (m_pkSignUpWin != nullptr) {
        kWindows.HideWindow(m_pkSignUpWin);
    }
    // The notice comes with the run's first world list only, when the settings asked for it.
    const bool bFirstWorldList = !IsWorldListSeen();
    MarkWorldListSeen();
    if (m_bHostedNotice && bFirstWorldList && m_pkQuillnestWin != nullptr) {
        kWindows.ShowWindow(m_pkQuillnestWin);
        m_bHostedNotice = false;
    }
}

void AccountFrameWork::OnWorldListUpdate(const std::uint8_t* pucBody, std::uint32_t uiLength) {
    KtSessionInfo::Get().SetWorldList(pucBody, uiLength);
    if (m_pkWorldSelectWin != nullptr && m_pkWorldSelectWin->IsShow()) {
        m_pkWorldSelectWin->RefreshStatusIcons();
    }
}

void AccountFrameWork::OnWorldSelectAck(const std::uint8_t* pucBody) {
    m_bWorldChoicePending = false;
    const std::uint8_t ucStatus = pucBody[0];
    if (ucStatus < FIRST_ACCEPTED_STATUS) {
        ShowBox(WORLD_REFUSAL_TEXTS[ucStatus]);
        SetQuitAfterConfirmation();
        return;
    }
    if (ucStatus > LAST_ACCEPTED_STATUS) {
        ShowBoxText("");
        SetQuitAfterConfirmation();
        return;
    }
    if (m_spWorldConnection) {
        char acHost[ADDRESS_LENGTH + 1] = {};
        std::memcpy(acHost, pucBody + 1, ADDRESS_LENGTH);
        m_spWorldConnection->SetHost(acHost);
        m_spWorldConnection->SetPort(LittleEndian::LoadU16(pucBody + 1 + ADDRESS_LENGTH));
    }
    PlayerData::Get().SetWorldLoginBlock(pucBody + 1 + ADDRESS_LENGTH + 2);
    OutputDebugStringA("server_ack\n");
    if (m_spLoginConnection) {
        m_spLoginConnection->Close();
    }
    if (m_spWorldConnection) {
        m_spWorldConnection->Close();
    }
    KtFrameWorkManager::GetInstance().Activate(g_uiLoginWorldNetFrameWorkId, nullptr);
}

void AccountFrameWork::OnNotice(const std::uint8_t* pucBody) {
    // The same notice reaches the world manager's connection; one handler serves both.
    OnDuplicateLoginNotice(LittleEndian::LoadU16(pucBody));
}

// ---- Senders ----

bool AccountFrameWork::SendBody(std::uint16_t usCommand, const std::uint8_t* pucBody,
                                std::uint32_t uiLength) {
    if (!m_spLoginConnection) {
        return false;
    }
    std::uint8_t aucOpcode[KtNetConnection::OPCODE_SIZE];
    LittleEndian::StoreU16(aucOpcode, KtNetConnection::MakeOpcode(DEPARTMENT_LOGIN, usCommand));
    m_spLoginConnection->AppendData(aucOpcode, sizeof(aucOpcode));
    return m_spLoginConnection->SendData(pucBody, uiLength);
}

bool AccountFrameWork::SendVersion() {
    std::uint8_t aucBody[VERSION_LENGTH];
    LittleEndian::StoreU16(aucBody, VERSION_YEAR);
    std::memcpy(aucBody + 2, VERSION_BYTES, sizeof(VERSION_BYTES));
    return SendBody(COMMAND_VERSION, aucBody, sizeof(aucBody));
}

bool AccountFrameWork::SendCredentials() {
    // The token's own bytes, zero after its end (never what an older, longer token left), then
    // the channel name zero-padded to 20 bytes (a 20-character name has no terminator).
    std::uint8_t aucBody[CREDENTIALS_LENGTH] = {};
    const char* pcToken = KtSessionInfo::Get().GetLauncherToken();
    std::memcpy(aucBody, pcToken, strnlen(pcToken, TOKEN_LENGTH));
    std::memcpy(aucBody + TOKEN_LENGTH, m_acChannelName, strnlen(m_acChannelName, CHANNEL_LENGTH));
    return SendBody(COMMAND_CREDENTIALS, aucBody, sizeof(aucBody));
}

bool AccountFrameWork::SendClientKey() {
    const std::size_t uiKeyLength = strnlen(m_acClientVersionKey, CLIENT_KEY_LENGTH);
    std::uint8_t aucBody[1 + CLIENT_KEY_LENGTH + 1] = {};
    aucBody[0] = static_cast<std::uint8_t>(uiKeyLength + 1);
    std::memcpy(aucBody + 1, m_acClientVersionKey, uiKeyLength);
    return SendBody(COMMAND_CLIENT_KEY, aucBody, static_cast<std::uint32_t>(uiKeyLength + 2));
}

bool AccountFrameWork::SendWorldSelect(std::uint8_t ucWorld) {
    return SendBody(COMMAND_WORLD_CHOICE, &ucWorld, 1);
}
