/*
 * Logs the player in to the world manager as a chain of messages, each step started by the one
 * before. The connect posted at Enter is delivered by Update; the seed message that arrives on the
 * connection triggers the login request; the answer is either a character list or a refusal code.
 * Bodies that get read are checked for length first. Results go to the account framework as posted
 * messages, while the list itself travels through the shared session and player records.
 */
#include "client/shell/login/LoginWorldNetFrameWork.h"

#include <cstring>

#include "client/characters/CharListEntry.h"
#include "client/characters/PlayerData.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/FreshConnect.h"
#include "client/shell/login/NetMessageCheck.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "platform/system/LittleEndian.h"

LoginWorldNetFrameWork::~LoginWorldNetFrameWork() = default;

bool LoginWorldNetFrameWork::Enter(const KtFrameWorkMessage*) {
    m_spConnection = KtNetManager::GetInstance().GetWorldConnection();
    // Posting the connect rather than making it here delays it until Update delivers the queue,
    // after Enter has returned.
    const KtFrameWorkMessage kConnect{0, 0, kConnectMessage, 0, 0};
    PostToSelf(&kConnect);
    SetEntered(true);
    return true;
}

void LoginWorldNetFrameWork::Update(float) {
    // Network messages are handled before framework messages, and CheckSend follows both, so
    // whatever the handlers queued is flushed in the same frame. The disconnect test comes last;
    // on a loss this path only deactivates and posts nothing to the account framework.
    if (m_spConnection != nullptr) {
        m_spConnection->Dispatch(this, KtNetConnection::DISPATCH_PER_FRAME);
    }
    DispatchMessages();
    if (m_spConnection != nullptr) {
        m_spConnection->CheckSend();
        if (m_spConnection->IsDisconnected()) {
            Deactivate();
        }
    }
}

std::uint32_t LoginWorldNetFrameWork::OnNetMessage(std::uint32_t uiDepartment,
                                                   std::uint32_t uiCommand, std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody) {
    KtNetConnection* pkConnection = m_spConnection;
    if (uiDepartment == kSeedDepartment && uiCommand == kSeedCommand) {
        // The login waits for this message, and the seed is set before SendWorldLogin runs. The
        // body is exactly the two bytes LoadU16 reads.
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, 2) &&
            pkConnection != nullptr) {
            pkConnection->SetSeed(LittleEndian::LoadU16(pucBody));
            SendWorldLogin();
        }
        return uiLength;
    }
    if (uiDepartment == kLoginDepartment && uiCommand == kWorldLoginOkCommand) {
        // The handler reads the count and the entries without checks of its own, so it may run
        // only after this test.
        if (CheckCharacterList(pkConnection, uiLength, pucBody)) {
            OnWorldLoginOk(pucBody, uiLength);
        }
        return uiLength;
    }
    if (uiDepartment == kLoginDepartment && uiCommand == kWorldLoginFailCommand) {
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, 2)) {
            OnWorldLoginFail(pucBody);
        }
        return uiLength;
    }
    if (uiDepartment == kIgnoredDepartment && uiCommand == kIgnoredCommand) {
        return uiLength;
    }
    return 0;
}

std::uint32_t LoginWorldNetFrameWork::OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t,
                                                         std::uint32_t) {
    if (uiMessage == kConnectMessage) {
        if (!ConnectStoredAfresh(m_spConnection)) {
            // This 9 goes to the account framework, where it means a failed connect; the 9 tested
            // above is this framework's own connect request.
            PostToAccount(kConnectFailedMessage, 0);
            Deactivate();
        }
    }
    return 0;
}

bool LoginWorldNetFrameWork::SendWorldLogin() {
    if (m_spConnection == nullptr) {
        return false;
    }
    const PlayerData& kPlayer = PlayerData::Get();
    std::uint8_t aucBody[kWorldLoginSize] = {};
    const char* pcName = kPlayer.GetAccountName();
    if (pcName != nullptr) {
        // The array starts zeroed and strnlen stops at 18, so a 5-character name leaves 13 zero
        // bytes and a longer name is cut.
        std::memcpy(aucBody, pcName, strnlen(pcName, kAccountNameSize));
    }
    // The block always starts at byte 18, whatever the name's length, and ends the 82-byte body.
    std::memcpy(aucBody + kAccountNameSize, kPlayer.GetWorldLoginBlock(), kSessionBlockSize);
    std::uint8_t aucOpcode[KtNetConnection::OPCODE_SIZE];
    LittleEndian::StoreU16(aucOpcode,
                           KtNetConnection::MakeOpcode(kLoginDepartment, kWorldLoginCommand));
    // The opcode has to go in ahead of the body. Only the result of SendData is reported.
    m_spConnection->AppendData(aucOpcode, sizeof(aucOpcode));
    return m_spConnection->SendData(aucBody, sizeof(aucBody));
}

bool LoginWorldNetFrameWork::CheckCharacterList(KtNetConnection* pkConnection,
                                                std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    // The order matters: the minimum check proves that byte 2, the count, exists before the second
    // check reads it. A count of 2 needs exactly 3 + 2 x 121 = 245 bytes.
    return CheckMinimumBody(pkConnection, kLoginDepartment, kWorldLoginOkCommand, uiLength,
                            kWorldLoginOkHeader) &&
           CheckCountedBody(pkConnection, kLoginDepartment, kWorldLoginOkCommand, uiLength,
                            kWorldLoginOkHeader, pucBody[2], CharListEntry::kSize);
}

void LoginWorldNetFrameWork::KeepCharacterList(const std::uint8_t* pucBody) {
    KtSessionInfo::Get().SetSelectedCharacterHandle(LittleEndian::LoadU16(pucBody));
    PlayerData::Get().SetCharList(pucBody + kWorldLoginOkHeader, pucBody[2]);
}

void LoginWorldNetFrameWork::OnWorldLoginOk(const std::uint8_t* pucBody, std::uint32_t) {
    // The list is stored before the accepted message is posted, so the account framework finds it
    // in place when it handles that message.
    KeepCharacterList(pucBody);
    PostToAccount(kAcceptedMessage, 0);
    Deactivate();
    if (m_spConnection != nullptr) {
        m_spConnection->SendRequest2_13();
    }
}

void LoginWorldNetFrameWork::OnWorldLoginFail(const std::uint8_t* pucBody) {
    PostToAccount(kRefusedMessage, LittleEndian::LoadU16(pucBody));
    Deactivate();
}

void LoginWorldNetFrameWork::PostToAccount(std::uint32_t uiMessage, std::uint32_t uiParamA) {
    const KtFrameWorkMessage kMessage{0, 0, uiMessage, uiParamA, 0};
    KtFrameWorkManager::GetInstance().PostTo(g_uiAccountFrameWorkId, &kMessage);
}
