/*
 * Drives one login from connect to outcome over several frames. Enter prepares the connection and
 * posts a connect message; Update delivers it, passes the server's messages to OnNetMessage and
 * flushes what they queued. The seed triggers the login, and its acceptance fills the hand-over
 * message, which Update holds back until the account-data replies are all marked. Success, refusal
 * and loss each post a message to character select and deactivate the framework, with
 * m_bOutcomeTold keeping a later loss from being reported as a second outcome.
 */
#include "client/shell/login/ZoneLoginNetFrameWork.h"

#include "client/characters/GroundItemManager.h"
#include "client/characters/PlayerData.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/AccountDataState.h"
#include "client/shell/login/FreshConnect.h"
#include "client/shell/login/NetMessageCheck.h"
#include "client/shell/login/ZoneCharData.h"
#include "client/shell/login/ZoneLoginBody.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/windows/travel/QuestManager.h"
#include "platform/system/LittleEndian.h"

namespace {

constexpr std::uint16_t kSeedDepartment = 2;
constexpr std::uint16_t kSeedCommand = 7;
// 4/72 and 8/17 are consumed without their bodies being read, so no length is checked for them.
constexpr std::uint16_t kIgnoredCharDataCommand = 72;
constexpr std::uint16_t kIgnoredDepartment = 8;
constexpr std::uint16_t kIgnoredCommand = 17;

} // namespace

ZoneLoginNetFrameWork::ZoneLoginNetFrameWork()
    : m_kHandOver{0, 0, 0, 0, 0}, m_bOutcomeTold(false) {}

ZoneLoginNetFrameWork::~ZoneLoginNetFrameWork() = default;

bool ZoneLoginNetFrameWork::Enter(const KtFrameWorkMessage*) {
    m_spConnection = KtNetManager::GetInstance().GetCurrentZoneConnection();
    // A new login waits for its own acceptance before it hands over.
    m_kHandOver = KtFrameWorkMessage{0, 0, 0, 0, 0};
    m_bOutcomeTold = false;
    // Replies left from a failed login would otherwise count for this one.
    ClearAccountDataArrivals();
    if (m_spConnection != nullptr) {
        const KtSessionInfo& kSession = KtSessionInfo::Get();
        m_spConnection->SetHost(kSession.GetZoneServerAddress());
        m_spConnection->SetPort(kSession.GetZoneServerPort());
        // The connection may still be paused by an earlier login's hand-over (the game left
        // for the hair shop, or loading failed); this login hears its own seed.
        m_spConnection->ResumeDispatch();
    }
    // The connect is posted, not made here, so it runs from Update's DispatchMessages once Enter
    // has finished, and a failure takes the same path to character select as any other outcome.
    const KtFrameWorkMessage kConnect{0, 0, kConnectMessage, 0, 0};
    PostToSelf(&kConnect);
    SetEntered(true);
    QuestManager* pkQuests = QuestManager::Get();
    if (pkQuests != nullptr) {
        // Cleared before this login dispatches any message, so quest records of an earlier login
        // cannot mix with those the zone server now sends.
        pkQuests->ClearRecords();
        pkQuests->SetClock(GetFrameClock().m_fCurrent);
    }
    return true;
}

void ZoneLoginNetFrameWork::Update(float) {
    // Both halves are needed: the number becomes 15 only in OnZoneLoginOk, and the replies come
    // over the world-manager connection, so they may complete in any later frame.
    if (m_kHandOver.m_uiMessage == kHandOverMessage && AllAccountDataArrived()) {
        ClearAccountDataArrivals();
        m_bOutcomeTold = true;
        KtFrameWorkManager::GetInstance().PostTo(g_uiCharSelectFrameWorkId, &m_kHandOver);
        Deactivate();
        if (m_spConnection != nullptr) {
            // Together with the return below, this leaves further zone messages in the queue;
            // dispatching once more here would consume messages meant for the game.
            m_spConnection->PauseDispatch();
        }
        return;
    }
    if (m_spConnection != nullptr) {
        // Incoming messages go first, so a login queued in answer to the seed is flushed by
        // CheckSend in the same frame.
        m_spConnection->Dispatch(this, KtNetConnection::DISPATCH_PER_FRAME);
    }
    DispatchMessages();
    if (m_spConnection != nullptr) {
        m_spConnection->CheckSend();
        // The loss would otherwise leave character select waiting behind its box for good;
        // a loss after a refusal of this frame is no second outcome.
        if (!m_bOutcomeTold && m_spConnection->IsDisconnected()) {
            // Dropping the reference here also makes the null checks skip the connection if Update
            // runs again before the deactivation takes effect.
            m_spConnection = nullptr;
            PostToCharSelect(kConnectFailedMessage, 0);
            Deactivate();
        }
    }
}

void ZoneLoginNetFrameWork::Leave() {
    m_spConnection = nullptr;
    KtFrameWork::Leave();
}

std::uint32_t ZoneLoginNetFrameWork::OnNetMessage(std::uint32_t uiDepartment,
                                                  std::uint32_t uiCommand, std::uint32_t uiLength,
                                                  const std::uint8_t* pucBody) {
    KtNetConnection* pkConnection = m_spConnection;
    if (uiDepartment == kSeedDepartment && uiCommand == kSeedCommand) {
        // The length is checked before the two seed bytes are read. The null test stands apart
        // because the seed and the login need a connection to go to.
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, 2) &&
            pkConnection != nullptr) {
            // The seed is set before the login is queued, so the connection already holds it when
            // the login goes out.
            pkConnection->SetSeed(LittleEndian::LoadU16(pucBody));
            SendZoneLogin();
        }
        return uiLength;
    }
    if (uiDepartment == kZoneLoginDepartment && uiCommand == kZoneLoginOkCommand) {
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, kZoneLoginOkSize)) {
            OnZoneLoginOk(pucBody);
        }
        return uiLength;
    }
    if (uiDepartment == kZoneLoginDepartment && uiCommand == kZoneLoginFailCommand) {
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, kZoneLoginFailSize)) {
            OnZoneLoginFail(pucBody);
        }
        return uiLength;
    }
    if ((uiDepartment == kCharDataDepartment && uiCommand == kIgnoredCharDataCommand) ||
        (uiDepartment == kIgnoredDepartment && uiCommand == kIgnoredCommand)) {
        return uiLength;
    }
    if (uiDepartment == kStoreSettingDepartment && uiCommand == kStoreSettingCommand) {
        return ReceiveStoreSetting(pkConnection, uiLength, pucBody);
    }
    // The ground items are offered the message first; 0 means they did not take it, and only then
    // does it reach the character data receivers.
    if (const std::uint32_t uiTaken =
            g_kGroundItems.OnNetMessage(uiDepartment, uiCommand, uiLength, pucBody)) {
        return uiTaken;
    }
    return ReceiveZoneCharData(pkConnection, uiDepartment, uiCommand, uiLength, pucBody);
}

std::uint32_t ZoneLoginNetFrameWork::OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t,
                                                        std::uint32_t) {
    if (uiMessage == kConnectMessage) {
        // A failed connect marks the outcome told, so the IsDisconnected test later in the same
        // Update does not post message 11 again.
        if (!ConnectStoredAfresh(m_spConnection)) {
            PostToCharSelect(kConnectFailedMessage, 0);
            Deactivate();
        }
    }
    return 0;
}

bool ZoneLoginNetFrameWork::SendZoneLogin() {
    // The leading :: selects the free function; without it the name would find this member, which
    // takes no argument.
    return ::SendZoneLogin(m_spConnection);
}

void ZoneLoginNetFrameWork::OnZoneLoginOk(const std::uint8_t* pucBody) {
    PlayerData::Get().SetStatBlock(pucBody);
    KtNetManager& kNet = KtNetManager::GetInstance();
    // Each request has an empty body and its reply carries the next command number: 28/2 is
    // answered by 28/3, and 31/6 by 31/7.
    for (const AccountDataRequest& kRequest : kAccountDataRequests) {
        kNet.SendWorld(kRequest.m_usDepartment, kRequest.m_usCommand, nullptr, 0);
    }
    // Setting the number is what arms the test at the top of Update; until then it is 0 and
    // arrivals alone cannot end the login.
    m_kHandOver.m_uiMessage = kHandOverMessage;
}

void ZoneLoginNetFrameWork::OnZoneLoginFail(const std::uint8_t* pucBody) {
    // The code is little-endian, so bytes 0x47 0x01 give 327, and the third byte is the table
    // index, used only for that code.
    const std::uint16_t usCode = LittleEndian::LoadU16(pucBody);
    if (usCode == kDataFileDiffersCode) {
        ShowDataFileBox(kDataFileText, pucBody[2]);
        PostToCharSelect(kDataFileMessage, usCode);
    } else {
        PostToCharSelect(kRefusedMessage, usCode);
    }
    Deactivate();
}

void ZoneLoginNetFrameWork::PostToCharSelect(std::uint32_t uiMessage, std::uint32_t uiParamA) {
    // Marked for each outcome sent through here; Update's hand-over posts its own message and sets
    // the flag itself.
    m_bOutcomeTold = true;
    const KtFrameWorkMessage kMessage{0, 0, uiMessage, uiParamA, 0};
    KtFrameWorkManager::GetInstance().PostTo(g_uiCharSelectFrameWorkId, &kMessage);
}
