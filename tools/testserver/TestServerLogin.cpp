// The login server's and the world manager's side of the login road.

#include <algorithm>
#include <cstring>

#include "tools/testserver/ServerConnection.h"
#include "tools/testserver/TestServer.h"

namespace {

// Takes a client from the login connection to the world manager connection, one message at a time,
// with its progress kept on the ServerConnection. On the login side an accepted version (3/1) must
// come before the credentials (3/32), the client key (3/4) completes the login, and only then are
// the world messages (3/27, 3/11) served. An accepted world choice stores a Session, a random
// block tied to the account, in m_kSessions. The client shows that block on its second connection
// (3/15), where it is the link back to the account.
constexpr std::size_t VERSION_BODY = 5;
constexpr std::size_t CREDENTIALS_BODY = 85;
constexpr std::size_t CREDENTIALS_TOKEN = 65;
constexpr std::size_t WORLD_CHOICE_BODY = 1;
constexpr std::size_t WORLD_LOGIN_BODY = 82;
constexpr std::size_t WORLD_LOGIN_NAME = 18;

std::string OpcodeText(std::uint8_t ucDepartment, std::uint16_t usCommand) {
    return std::to_string(ucDepartment) + "/" + std::to_string(usCommand);
}

// The text ends at the first zero; a field without one is returned whole, so a result as long as
// the field means there was no terminator. The view points into the message body and must not
// outlive it.
std::string_view FieldText(std::span<const std::uint8_t> kField) {
    const auto itEnd = std::find(kField.begin(), kField.end(), std::uint8_t{0});
    return std::string_view(reinterpret_cast<const char*>(kField.data()),
                            static_cast<std::size_t>(itEnd - kField.begin()));
}

std::string LengthReason(std::uint8_t ucDepartment, std::uint16_t usCommand, std::size_t uiHave,
                         std::size_t uiExpected) {
    return OpcodeText(ucDepartment, usCommand) + " of " + std::to_string(uiHave) +
           " bytes, expected " + std::to_string(uiExpected);
}

} // namespace

// True means the message was dealt with, refusals included; false leaves it to the caller. Each
// body's size is checked before its bytes are read.
bool TestServer::HandleLogin(ServerConnection& kConnection, std::uint8_t ucDepartment,
                             std::uint16_t usCommand, std::span<const std::uint8_t> kBody) {
    if (ucDepartment != 3) {
        return false;
    }
    const std::array<std::uint8_t, 5>& aucStamp = m_kConfig.kAccounts.GetVersionStamp();
    switch (usCommand) {
    case 1:
        if (kBody.size() != VERSION_BODY) {
            Refuse(kConnection, LengthReason(3, 1, kBody.size(), VERSION_BODY));
            return true;
        }
        if (!std::equal(kBody.begin(), kBody.end(), aucStamp.begin())) {
            Send(kConnection, MakePayload(3, 2, aucStamp));
            return true;
        }
        kConnection.bVersionAccepted = true;
        Send(kConnection, MakePayload(3, 3));
        return true;
    case 32:
        if (kBody.size() != CREDENTIALS_BODY) {
            Refuse(kConnection, LengthReason(3, 32, kBody.size(), CREDENTIALS_BODY));
            return true;
        }
        OnCredentials(kConnection, kBody);
        return true;
    case 4:
        // The first byte counts the bytes after it: 16 there needs a body of 17. The empty test
        // comes first because an empty body has no kBody[0].
        if (kBody.empty() || kBody.size() != 1u + kBody[0]) {
            Refuse(kConnection,
                   LengthReason(3, 4, kBody.size(), kBody.empty() ? 1 : 1u + kBody[0]));
            return true;
        }
        OnClientKey(kConnection, kBody);
        return true;
    case 27:
        if (!kBody.empty()) {
            Refuse(kConnection, LengthReason(3, 27, kBody.size(), 0));
        } else if (!kConnection.bLoggedIn) {
            Refuse(kConnection, "3/27 before the world list");
        } else {
            Send(kConnection, MakeWorldList(28, m_kConfig.kAccounts.GetWorlds()));
        }
        return true;
    case 11:
        if (kBody.size() != WORLD_CHOICE_BODY) {
            Refuse(kConnection, LengthReason(3, 11, kBody.size(), WORLD_CHOICE_BODY));
        } else if (!kConnection.bLoggedIn) {
            Refuse(kConnection, "3/11 before the world list");
        } else {
            OnWorldChoice(kConnection, kBody[0]);
        }
        return true;
    default:
        return false;
    }
}

// Success sends this client nothing: the account is only noted, and the answer follows the client
// key in OnClientKey. Of the 85 bytes only the 65-byte token field is read.
void TestServer::OnCredentials(ServerConnection& kConnection, std::span<const std::uint8_t> kBody) {
    if (!kConnection.bVersionAccepted) {
        Refuse(kConnection, "3/32 before an accepted version");
        return;
    }
    // The token field is 65 bytes; a token is at most 64 characters and its terminator.
    const std::string_view kToken = FieldText(kBody.first(CREDENTIALS_TOKEN));
    // A field with no zero gives 65 characters and fails here without a lookup.
    TestAccount* pkAccount = kToken.size() <= TestAccounts::TOKEN_LENGTH
                                 ? m_kConfig.kAccounts.FindByToken(kToken)
                                 : nullptr;
    if (pkAccount == nullptr) {
        // Lets OnClientKey drop a following 3/4 in silence; without the flag, a null pkAccount
        // would get it refused as out of order.
        kConnection.bLoginRefused = true;
        Send(kConnection, MakeCode(3, 9, LOGIN_REFUSED_CODE));
        return;
    }
    kConnection.pkAccount = pkAccount;
    NotifyDuplicates(kConnection, pkAccount);
}

void TestServer::OnClientKey(ServerConnection& kConnection, std::span<const std::uint8_t> kBody) {
    if (kConnection.bLoginRefused) {
        return; // the refusal has been sent; the client closes
    }
    if (kConnection.pkAccount == nullptr) {
        Refuse(kConnection, "3/4 before the credentials");
        return;
    }
    const std::span<const std::uint8_t> kKey = kBody.subspan(1);
    const std::string& kExpected = m_kConfig.kAccounts.GetClientKey();
    const bool bTerminated = kKey.back() == 0;
    const std::string_view kText(reinterpret_cast<const char*>(kKey.data()), kKey.size() - 1);
    // A wrong key is answered like a wrong version, with 3/2 and the stamp. kText does not stop at
    // an early zero as FieldText would, so the bytes after one are compared too.
    if (!bTerminated || kText != kExpected) {
        Send(kConnection, MakePayload(3, 2, m_kConfig.kAccounts.GetVersionStamp()));
        return;
    }
    // Set only once pkAccount is known, so OnWorldChoice can rely on an account when it makes a
    // Session.
    kConnection.bLoggedIn = true;
    Send(kConnection, MakeWorldList(10, m_kConfig.kAccounts.GetWorlds()));
}

// A world that is unknown or marked full gets one common refusal status; any other refusing
// world's own status is passed on. Refusals carry an empty address, port 0 and a zero block, and
// store no Session.
void TestServer::OnWorldChoice(ServerConnection& kConnection, std::uint8_t ucNumber) {
    const TestWorld* pkWorld = m_kConfig.kAccounts.FindWorld(ucNumber);
    const std::array<std::uint8_t, SESSION_BLOCK_SIZE> aucNone{};
    if (pkWorld == nullptr || pkWorld->bFull) {
        Send(kConnection, MakeWorldChoiceAnswer(WORLD_REFUSED_STATUS, "", 0, aucNone));
        return;
    }
    // Statuses 6 to 10 accept; every other one is a refusal the client shows.
    if (pkWorld->ucStatus < 6 || pkWorld->ucStatus > 10) {
        Send(kConnection, MakeWorldChoiceAnswer(pkWorld->ucStatus, "", 0, aucNone));
        return;
    }
    Session kSession{kConnection.pkAccount, {}};
    for (std::uint8_t& ucByte : kSession.aucBlock) {
        ucByte = static_cast<std::uint8_t>(m_kRandom());
    }
    m_kSessions.push_back(kSession);
    Send(kConnection, MakeWorldChoiceAnswer(pkWorld->ucStatus, "127.0.0.1",
                                            GetPort(ServerListener::WorldMgr), kSession.aucBlock));
}

bool TestServer::HandleWorldMgr(ServerConnection& kConnection, std::uint8_t ucDepartment,
                                std::uint16_t usCommand, std::span<const std::uint8_t> kBody) {
    if (ucDepartment != 3 || usCommand != 15) {
        return false;
    }
    if (kBody.size() != WORLD_LOGIN_BODY) {
        Refuse(kConnection, LengthReason(3, 15, kBody.size(), WORLD_LOGIN_BODY));
        return true;
    }
    OnWorldLogin(kConnection, kBody);
    return true;
}

void TestServer::OnWorldLogin(ServerConnection& kConnection, std::span<const std::uint8_t> kBody) {
    const std::string_view kName = FieldText(kBody.first(WORLD_LOGIN_NAME));
    const std::span<const std::uint8_t> kBlock = kBody.subspan(WORLD_LOGIN_NAME);
    TestAccount* pkAccount = nullptr;
    // An unknown block matches no session and leaves pkAccount null. std::equal takes its length
    // from kBlock, so aucBlock must hold at least those 82 - 18 = 64 bytes.
    for (const Session& kSession : m_kSessions) {
        if (std::equal(kBlock.begin(), kBlock.end(), kSession.aucBlock.begin())) {
            pkAccount = kSession.pkAccount;
        }
    }
    // A launcher login sends no account name; a typed one must be the account's.
    if (pkAccount == nullptr || (!kName.empty() && kName != pkAccount->kName)) {
        Send(kConnection, MakeCode(3, 21, WORLD_LOGIN_REFUSED_CODE));
        return;
    }
    if (pkAccount->usWorldLoginRefusal != 0) {
        Send(kConnection, MakeCode(3, 21, pkAccount->usWorldLoginRefusal));
        return;
    }
    kConnection.pkAccount = pkAccount;
    kConnection.usHandle = m_usNextHandle++;
    if (m_usNextHandle == 0) {
        m_usNextHandle = 1; // 0 stays "no world login"
    }
    NotifyDuplicates(kConnection, pkAccount);
    Send(kConnection, MakeWorldLoginAccepted(kConnection.usHandle, pkAccount->kCharacters,
                                             m_kConfig.kEntryWriter));
}

// Accounts are compared by address, so pkAccount must point to the one shared TestAccount. Only
// the same listener counts, because a client's login and world manager connections may both carry
// the account. The others are told with 3/23 and not closed here.
void TestServer::NotifyDuplicates(const ServerConnection& kConnection, TestAccount* pkAccount) {
    for (const std::unique_ptr<ServerConnection>& pkOther : m_kConnections) {
        if (pkOther.get() != &kConnection && !pkOther->bClosed &&
            pkOther->eListener == kConnection.eListener && pkOther->pkAccount == pkAccount) {
            Send(*pkOther, MakeCode(3, 23, DUPLICATE_LOGIN_CODE));
        }
    }
}
