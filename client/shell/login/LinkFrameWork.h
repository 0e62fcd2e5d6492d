#pragma once

// The zone transfer: carries the player from one map to another while the game runs. The game
// framework pushes it (PushZoneTransfer) for a map change on the same zone server (case 1)
// or a change to another zone server (any other case). It shows the target map's loading
// picture, loads the map and places the player's character, then pops back to the game with
// message 9 (arrived) or 240 (the arrival point is not walkable). For another zone server it
// first connects a zone connection there (three tries on the current one, then moving through
// the five, at most ten tries in all) and repeats the zone login with the 914-byte body.
// A refused zone login, a lost zone connection or ten failed tries log out and go back to the
// login screen.
//
// Framework messages to itself: 10 connect the next zone (zone change), 11 arrive on the same
// server, 14 back to the login screen.

#include <cstdint>
#include <functional>
#include <span>

#include "client/services/KtKeyActionMap.h"
#include "client/shell/KtGameConnection.h"
#include "client/ui/KtFrameWork.h"
#include "engine/core/object/NiRefPtr.h"

class KtWinImage;

class LinkFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(LinkFrameWork, KtFrameWork);

public:
    // The start message's case value of a same-server move.
    static constexpr std::uint32_t kSameServerCase = 1;
    // The two start blocks: a same-server move, a zone change.
    static constexpr std::uint32_t kSameServerBlockSize = 10;
    static constexpr std::uint32_t kZoneChangeBlockSize = 30;
    static constexpr std::uint32_t kZoneAddressOffset = 10;
    static constexpr std::uint32_t kZoneAddressSize = 16;
    static constexpr std::uint32_t kZonePortOffset = 26;
    static constexpr std::uint32_t kZoneHandleOffset = 28;
    // Its own framework messages.
    static constexpr std::uint32_t kConnectNextZoneMessage = 10;
    static constexpr std::uint32_t kArriveSameServerMessage = 11;
    static constexpr std::uint32_t kBackToLoginMessage = 14;
    // The messages to the game framework.
    static constexpr std::uint32_t kArrivedMessage = 9;
    static constexpr std::uint32_t kNotWalkableMessage = 240;
    // The reconnection: tries on the current zone connection before moving on, the bound on
    // all tries, and the sleep before each (kSleepBaseMs + random mod kSleepSpreadMs).
    static constexpr std::uint32_t kTriesBeforeMoving = 3;
    static constexpr std::uint32_t kMaximumTries = 10;
    static constexpr std::uint32_t kSleepBaseMs = 300;
    static constexpr std::uint32_t kSleepSpreadMs = 200;
    // The display texts: the data-file box, the unwalkable arrival (second table); with no
    // zone server LoginText::kServerUnreachable.
    static constexpr std::uint32_t kDataFileText = 456471347u;
    static constexpr std::uint32_t kNotWalkableText2 = 2123137170u;
    // The map on which a new-server arrival faces direction byte 0 instead of 90.
    static constexpr const char* kFacingZeroMap = "Job1_Dn01";
    static constexpr std::uint8_t kArrivalDirection = 90;
    static constexpr std::uint8_t kFacingZeroDirection = 0;

    // RandomSource
    //   The random numbers of the sleeps before the tries; tests put their own in place.
    using RandomSource = std::function<std::uint32_t()>;

    // LinkFrameWork
    //   No picture, key map, connection or start block.
    LinkFrameWork();

    // ~LinkFrameWork
    //   Releases what Leave releases.
    ~LinkFrameWork() override;

    // StageStartBlock
    //   Keeps a copy of the start block the next Enter takes (at most 30 bytes) and returns
    //   the ticket the start message carries as b; 0 (nothing kept) for an empty block or one
    //   longer than 30 bytes.
    std::uint32_t StageStartBlock(std::span<const std::uint8_t> kBlock);

    // Enter
    //   Takes the start message's case (a) and the staged block its ticket (b) names: 10
    //   bytes for a same-server move, 30 for a zone change. Makes the target map's loading
    //   picture, takes the current zone connection, makes the key map on first use and posts
    //   11 or 10 to itself; true. False (not entered) without a start message, without a
    //   block of the case's size under the ticket, without a view record of the map or
    //   without a zone connection; a ticket is good for one Enter.
    bool Enter(const KtFrameWorkMessage* pkStart) override;

    // Update
    //   Dispatches at most 100 zone messages to itself, delivers its framework messages, lets
    //   the window manager deliver its posted messages and update the windows (no input),
    //   brings the picture to the front, flushes the world-manager connection and zeroes the
    //   kingdom-quest timer and the prison countdown. A lost zone connection before the
    //   arrival goes back to the login screen.
    void Update(float fTime) override;

    // Render
    //   Draws the windows only.
    void Render() override;

    // Leave
    //   Releases the key map, the connection and the picture, then the base's Leave.
    void Leave() override;

    // OnNetMessage
    //   2/7, 2/16, 4/16, 4/17, 4/42, 4/72, the character data of department 4, 6/2, 6/4 and
    //   8/17: the length (consumed, also when the body is refused); any other message 0.
    std::uint32_t OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                               std::uint32_t uiLength, const std::uint8_t* pucBody) override;

    // OnFrameWorkMessage
    //   10 ConnectNextZone, 11 ArriveSameServer, 14 BackToLogin; others nothing. Returns 0.
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override;

    // CreatePicture
    //   The loading picture of the "MapViewInfo.brn" record of the map id; false without a
    //   record or when no picture results.
    bool CreatePicture(std::uint16_t usMapId);

    // ConnectNextZone
    //   The zone change's address, port and handle go into the session record and the zone
    //   connection (closed first when still joined to the server left); then up to ten tries, each
    //   after a sleep of 300 to 499 ms, from the fourth on each on the next of the five zone
    //   connections. True once one connects; after ten failures the box of
    //   LoginText::kServerUnreachable and BackToLogin, false.
    bool ConnectNextZone();

    // OnZoneLoginOk
    //   6/2 (238 bytes, checked): the player's stat block, ArriveNewServer, and the game
    //   framework takes its connections again.
    void OnZoneLoginOk(const std::uint8_t* pucBody);

    // OnZoneLoginFail
    //   6/4 (checked): code 327 shows the data-file box naming the refused table; then, for
    //   every code, BackToLogin.
    void OnZoneLoginFail(const std::uint8_t* pucBody);

    // BackToLogin
    //   Empties the learned-skill lists, logs out everywhere and switches to the account
    //   framework; a second call before the switch does nothing, and so does a call after
    //   the arrival's pop back to the game (the game then owns the connections).
    void BackToLogin();

    // ArriveSameServer / ArriveNewServer
    //   The arrival on the target map (the block's point, or the 6/2 body's): the map loaded
    //   or reloaded in place, the character placed and message 9 to the game, or the box of
    //   second-table text 2123137170 and message 240 when the point has no ground or is
    //   blocked; then the pop back to the game.
    void ArriveSameServer();
    void ArriveNewServer(const std::uint8_t* pucBody);

    // SetRandomSource
    //   Installs the random numbers of the sleeps and returns the source it replaces; an empty
    //   source puts back std::rand.
    static RandomSource SetRandomSource(RandomSource kSource);

    // GetTryCount / GetPicture / GetConnection / IsSameServerMove / GetMapId
    //   The tries of the last ConnectNextZone; what Enter made and took.
    std::uint32_t GetTryCount() const { return m_uiTries; }
    KtWinImage* GetPicture() const { return m_pkPicture; }
    KtGameConnection* GetConnection() const { return m_spConnection; }
    bool IsSameServerMove() const { return m_bSameServer; }
    std::uint16_t GetMapId() const { return m_usMapId; }

private:
    // Arrive
    //   The steps both arrivals share; pucNewServerBody null for a same-server move.
    void Arrive(const std::uint8_t* pucNewServerBody);

    // PostToGameAndPop
    //   Posts (message, 0, 0) to the game framework and pops.
    void PostToGameAndPop(std::uint32_t uiMessage);

    KtWinImage* m_pkPicture;
    NiRefPtr<KtKeyActionMap> m_spKeyMap;
    NiRefPtr<KtGameConnection> m_spConnection;
    std::uint8_t m_aucSameServer[kSameServerBlockSize];
    std::uint8_t m_aucZoneChange[kZoneChangeBlockSize];
    bool m_bSameServer;
    std::uint16_t m_usMapId;
    std::uint32_t m_uiTries;
    bool m_bReturning;
    // Set by the arrival's pop back to the game (cleared at Enter): the pop takes effect only
    // at the next frame, and a switch queued after it would leave the game running.
    bool m_bPopped;
    std::uint8_t m_aucStaged[kZoneChangeBlockSize];
    std::uint32_t m_uiStagedLength;
    std::uint32_t m_uiStagedTicket;
    std::uint32_t m_uiNextTicket;
};

// PushZoneTransfer
//   Stages the block on the registered zone-transfer framework and pushes it from pkFrom with
//   the case (1 same server, else zone change) and the block's ticket; false when no
//   zone-transfer framework is registered or the block is refused.
bool PushZoneTransfer(KtFrameWork* pkFrom, std::uint32_t uiCase,
                      std::span<const std::uint8_t> kBlock);
