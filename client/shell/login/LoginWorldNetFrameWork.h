#pragma once

// The world-manager login between the login server's world acceptance and character select:
// it connects the "WorldMgr" connection to the address the login server named, introduces the
// player with the account name and the session block, keeps the character list the world
// manager answers with and reports the verdict to the account framework, which keeps drawing
// the login screen meanwhile. It has no scene and no windows, and deactivates itself after
// every outcome.
//
// Messages to the account framework: 9 connecting failed, 10 accepted, 11 refused (a: the
// code). Its own framework message 9 is the connect it posts to itself at Enter.

#include <cstdint>

#include "client/shell/KtGameConnection.h"
#include "client/ui/KtFrameWork.h"
#include "engine/core/object/NiRefPtr.h"

class LoginWorldNetFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(LoginWorldNetFrameWork, KtFrameWork);

public:
    // The framework messages, its own and those to the account framework.
    static constexpr std::uint32_t kConnectMessage = 9;
    static constexpr std::uint32_t kConnectFailedMessage = 9;
    static constexpr std::uint32_t kAcceptedMessage = 10;
    static constexpr std::uint32_t kRefusedMessage = 11;
    // The messages on the world-manager connection.
    static constexpr std::uint16_t kSeedDepartment = 2;
    static constexpr std::uint16_t kSeedCommand = 7;
    static constexpr std::uint16_t kLoginDepartment = 3;
    static constexpr std::uint16_t kWorldLoginCommand = 15;
    static constexpr std::uint16_t kWorldLoginOkCommand = 20;
    static constexpr std::uint16_t kWorldLoginFailCommand = 21;
    static constexpr std::uint16_t kIgnoredDepartment = 8;
    static constexpr std::uint16_t kIgnoredCommand = 17;
    // The world login's body: the account name field, then the session block.
    static constexpr std::uint32_t kAccountNameSize = 18;
    static constexpr std::uint32_t kSessionBlockSize = 64;
    static constexpr std::uint32_t kWorldLoginSize = kAccountNameSize + kSessionBlockSize;
    // The accepted answer: u16 handle, u8 count, then the 121-byte entries.
    static constexpr std::uint32_t kWorldLoginOkHeader = 3;

    LoginWorldNetFrameWork() = default;

    // ~LoginWorldNetFrameWork
    //   Drops the connection reference.
    ~LoginWorldNetFrameWork() override;

    // Enter
    //   Takes the "WorldMgr" connection, posts the connect (message 9) to itself and sets
    //   entered; true.
    bool Enter(const KtFrameWorkMessage* pkStart) override;

    // Update
    //   Dispatches at most 100 messages of the connection to itself, delivers its framework
    //   messages and flushes the connection; deactivates itself once the connection is lost.
    void Update(float fTime) override;

    // OnNetMessage
    //   2/7, 3/20, 3/21 and 8/17 (the length: consumed); any other message 0. A body that
    //   breaks its layout is refused (the connection fails) and consumed.
    std::uint32_t OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                               std::uint32_t uiLength, const std::uint8_t* pucBody) override;

    // OnFrameWorkMessage
    //   Message 9: connects to the stored address; on failure tells the account framework (9)
    //   and deactivates itself. Returns 0.
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override;

    // SendWorldLogin
    //   3/15: the player record's account name in 18 zero-padded bytes (not terminated when it
    //   fills them), then its 64-byte session block; false when it could not be sent.
    bool SendWorldLogin();

    // OnWorldLoginOk
    //   3/20 (the body checked): keeps the handle in the session record and the entries (at
    //   most five) in the player record, tells the account framework (10), deactivates itself
    //   and sends 2/13.
    void OnWorldLoginOk(const std::uint8_t* pucBody, std::uint32_t uiLength);

    // OnWorldLoginFail
    //   3/21 (the body checked): tells the account framework (11, a: the code) and deactivates
    //   itself.
    void OnWorldLoginFail(const std::uint8_t* pucBody);

    // CheckCharacterList
    //   Whether a 3/20 body holds the u16 handle, the u8 count and exactly that many 121-byte
    //   entries; otherwise the message is refused on the connection (false).
    static bool CheckCharacterList(KtNetConnection* pkConnection, std::uint32_t uiLength,
                                   const std::uint8_t* pucBody);

    // KeepCharacterList
    //   A checked 3/20 body: the handle becomes the session record's selected character
    //   handle and the entries (at most five kept) the player record's character list.
    static void KeepCharacterList(const std::uint8_t* pucBody);

    // GetConnection
    //   The world-manager connection taken at Enter; null before.
    KtGameConnection* GetConnection() const { return m_spConnection; }

private:
    // PostToAccount
    //   Posts (message, a, 0) to the account framework.
    static void PostToAccount(std::uint32_t uiMessage, std::uint32_t uiParamA);

    NiRefPtr<KtGameConnection> m_spConnection;
};
