#pragma once

// The zone-server login of the chosen character. Character select activates it once the world
// manager has named the zone server and keeps running beside it. It connects the current zone
// connection, answers the zone server's seed with the zone login (handle, name and the 28
// table digests), hands the character data the zone server sends to its records and, once the
// login is accepted, asks the world manager for the six account-data replies. When all six
// have arrived (character select's handlers mark them) it tells character select to go on to
// loading (15), pauses the zone connection's dispatch, so that the game finds the zone's
// messages still queued, and deactivates itself.
//
// Messages to character select: 11 connecting failed or the zone connection lost, 12 refused
// because a data table differs (a: 327), 13 refused otherwise (a: the code), 15 go on to
// loading. Its own framework message 9 is the connect it posts to itself at Enter.

#include <cstdint>

#include "client/shell/KtGameConnection.h"
#include "client/ui/KtFrameWork.h"
#include "engine/core/object/NiRefPtr.h"

class ZoneLoginNetFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(ZoneLoginNetFrameWork, KtFrameWork);

public:
    // The framework messages, its own and those to character select.
    static constexpr std::uint32_t kConnectMessage = 9;
    static constexpr std::uint32_t kConnectFailedMessage = 11;
    static constexpr std::uint32_t kDataFileMessage = 12;
    static constexpr std::uint32_t kRefusedMessage = 13;
    static constexpr std::uint32_t kHandOverMessage = 15;
    // The data-file box's display text.
    static constexpr std::uint32_t kDataFileText = 2291784405u;
    // The six account-data requests on the world-manager connection, in their order.
    struct AccountDataRequest {
        std::uint16_t m_usDepartment;
        std::uint16_t m_usCommand;
    };
    static constexpr AccountDataRequest kAccountDataRequests[6] = {{28, 2},  {28, 4},  {28, 12},
                                                                   {28, 14}, {28, 10}, {31, 6}};

    // ZoneLoginNetFrameWork
    //   No connection, a hand-over message with number 0.
    ZoneLoginNetFrameWork();

    // ~ZoneLoginNetFrameWork
    //   Drops the connection reference.
    ~ZoneLoginNetFrameWork() override;

    // Enter
    //   Takes the current zone connection, gives it the session record's zone server address
    //   and port and resumes its dispatch, posts the connect (9) to itself, sets entered,
    //   clears the quest records and sets the quest clock to the frame time; true.
    bool Enter(const KtFrameWorkMessage* pkStart) override;

    // Update
    //   When the login was accepted and all six account-data replies have arrived: clears the
    //   six arrivals, posts the hand-over to character select, deactivates itself and pauses
    //   the zone connection's dispatch, nothing more. Otherwise dispatches at most 100 zone
    //   messages to itself, delivers its framework messages and flushes the zone connection;
    //   a lost zone connection tells character select (11) and deactivates it, unless this
    //   login has already told character select its outcome.
    void Update(float fTime) override;

    // Leave
    //   Drops the connection reference, then the base's Leave.
    void Leave() override;

    // OnNetMessage
    //   2/7, 6/2, 6/4, the character data of department 4, 4/72, 8/17 and 36/16: the length
    //   (consumed, also when the body is refused); any other message 0.
    std::uint32_t OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                               std::uint32_t uiLength, const std::uint8_t* pucBody) override;

    // OnFrameWorkMessage
    //   Message 9: connects the zone connection; on failure tells character select (11) and
    //   deactivates itself. Returns 0.
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override;

    // SendZoneLogin
    //   6/1 with the 914-byte body on the zone connection; false when it could not be sent.
    bool SendZoneLogin();

    // OnZoneLoginOk
    //   6/2 (238 bytes, checked): keeps the body as the player's stat block, sends the six
    //   requests on the world-manager connection and sets the hand-over's number to 15.
    void OnZoneLoginOk(const std::uint8_t* pucBody);

    // OnZoneLoginFail
    //   6/4 (checked): code 327 shows the data-file box naming the refused table and tells
    //   character select 12; any other code tells it 13 with the code. Deactivates itself.
    void OnZoneLoginFail(const std::uint8_t* pucBody);

    // GetConnection / GetHandOverMessage
    //   The zone connection taken at Enter (null before and after Leave); the hand-over.
    KtGameConnection* GetConnection() const { return m_spConnection; }
    const KtFrameWorkMessage& GetHandOverMessage() const { return m_kHandOver; }

private:
    // PostToCharSelect
    //   Posts (message, a, 0) to character select and marks the outcome told.
    void PostToCharSelect(std::uint32_t uiMessage, std::uint32_t uiParamA);

    NiRefPtr<KtGameConnection> m_spConnection;
    KtFrameWorkMessage m_kHandOver;
    // Set once character select has heard this login's outcome (cleared at Enter): the
    // deactivation takes effect only at the next frame, and one outcome is told once.
    bool m_bOutcomeTold;
};
