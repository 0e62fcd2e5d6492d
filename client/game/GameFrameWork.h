#pragma once

// The in-game framework, the seventh of the client's frameworks. Only its identity, its entering
// with the server connections and the framework base's behaviour are here so far, with its
// pending-Escape flag (windows that act
// on Escape themselves clear it, so that the game does not act on the key as well) and the two
// flags the application reads each frame: whether the player is in the world (set once the
// player has entered it, cleared by the exit countdown) and whether the display mode is to be
// applied again (set by the option windows and by this framework). It drives the event tree
// (each frame's pass, every network message offered to its nodes), makes the item windows of
// its window factory (the inventory with its tooltips, number dialogs and world drop target)
// and the item amount notifier, and handles the inventory's framework messages. Its other play,
// windows and messages come with the game; so far it keeps the lines of its system-message
// display and sends the request that cancels an abnormal state.

#include <cstdint>
#include <string>
#include <vector>

#include "client/services/Name12.h"
#include "client/shell/KtGameConnection.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtWin.h"
#include "engine/core/math/NiColor.h"
#include "engine/core/object/NiRefPtr.h"

class CastingBarWin;

class GameFrameWork : public KtFrameWork {
    NiDeclareTypeRecord(GameFrameWork, KtFrameWork);

public:
    // The framework message the application posts when the main window is asked to close
    // while the game runs.
    static constexpr std::uint32_t kCloseRequestMessage = 24;
    // The request that asks the server to cancel an abnormal state: department and command.
    static constexpr std::uint16_t kAbStateCancelDepartment = 9;
    static constexpr std::uint16_t kAbStateCancelCommand = 84;
    // The request that takes the player out of the zone into the hair shop.
    static constexpr std::uint16_t kBeautyShopDepartment = 3;
    static constexpr std::uint16_t kBeautyShopCommand = 50;
    // The text shown when the game has no zone connection to leave through.
    static constexpr std::uint32_t kZoneLostText = 0xCBCED23A;
    // The texts of a lost world-manager connection and of a login the server ended for a
    // second login, and the framework message the loss box's OK posts.
    static constexpr std::uint32_t kWorldLostText = 0xCFCE1341;
    static constexpr std::uint32_t kKickedText = 0x16526A50;
    static constexpr std::uint32_t kLostConnectionOkMessage = 26;

    GameFrameWork();
    ~GameFrameWork() override;

    // Create
    //   A new game framework; null when it cannot be allocated.
    static KtFrameWork* Create();

    // GetPendingEscapeFlag / SetPendingEscapeFlag
    //   The byte that tells the game the Escape key still waits to be acted on; 0 at the start.
    std::uint8_t GetPendingEscapeFlag() const { return m_ucPendingEscapeFlag; }
    void SetPendingEscapeFlag(std::uint8_t ucFlag) { m_ucPendingEscapeFlag = ucFlag; }

    // AddSystemMessage
    //   Appends the text (null reads as empty) as a line of the system-message display.
    void AddSystemMessage(const char* pcText);

    // GetSystemMessages
    //   The lines of the system-message display, oldest first.
    const std::vector<std::string>& GetSystemMessages() const { return m_kSystemMessages; }

    // RequestAbStateCancel
    //   Sends the cancel request of the abnormal state's kind (department 9, command 84, the
    //   u16 kind) on the current zone connection; false when it cannot be sent.
    bool RequestAbStateCancel(std::uint16_t usKind);

    // Enter
    //   Takes the connections (AttachConnections) and loads the player's map (LoadPlayerMap),
    //   clears the leaving-to-select flag, sets the name plates' layout of the NamePanel3D
    //   option, makes the game windows (CreateGameWindows) and the item amount notifier with
    //   itself as listener, and is entered; false, not entered, when a connection is missing or
    //   the map has no "MapViewInfo.brn" row. The characters and the other windows of the game
    //   come with the framework's own entering steps.
    bool Enter(const KtFrameWorkMessage* pkStart) override;

    // LoadPlayerMap
    //   The player data's current map into the world. A map other than the world's: the name
    //   becomes the entering map name, its "MapInfo.brn" row gives the player character its
    //   value at byte 68 and the map type at byte 54 (the world's map type), the world loads the
    //   map afresh, then its minimap when the map's "MapViewInfo.brn" row has the minimap flag
    //   (byte 130), else the blank picture; false without a view row. The world's own map: the
    //   world reloads it in place and clears its character nodes. Then the map's ambience when
    //   the sound manager has its player, and the map's music (World::PlayMapMusic); true.
    bool LoadPlayerMap();

    // Leave
    //   Destroys the game windows (DestroyGameWindows), releases the item amount notifier, the
    //   connections (ReleaseConnections) and the portraits, and leaves.
    void Leave() override;

    // Update
    //   The base's (the queued framework messages), the window manager's input, posted
    //   messages and frame, the event tree's pass with the frame time, the connections'
    //   waiting messages (PumpConnections), then a lost connection (CheckLostConnections).
    void Update(float fTime) override;

    // OnNetMessage
    //   Offers the message to the event tree's nodes, then runs the framework's case of its
    //   department and command (GameDispatch.h) and answers the bytes consumed: the body length
    //   when a node took a message without a case, else 0.
    std::uint32_t OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                               std::uint32_t uiLength, const std::uint8_t* pucBody) override;

    // OnCountMoveAnswer
    //   12/14, the count move's answer, to the inventory's handler.
    std::uint32_t OnCountMoveAnswer(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnFrameWorkMessage
    //   The inventory's messages (242, 249, 250, 252: HandleInventoryFrameWorkMessage); 1 when
    //   handled, else 0.
    std::uint32_t OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                     std::uint32_t uiParamB) override;

    // ---- Connection housekeeping and logout (departments 2 and 3) ----
    // The handlers of the message table: each takes the body length and the body and answers
    // the whole length as consumed. The table never hands them a body shorter than the fields
    // they read; they read through a bounded reader all the same.

    // OnQuestTimerStart (2/16)
    //   u8 kind, u16 value: kind 1 starts the quest-timer window's countdown; that window
    //   comes with the in-game window set, so the message is consumed without effect for now.
    std::uint32_t OnQuestTimerStart(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnTimeStampEcho (2/19)
    //   The 116-byte latency probe. First stamp (u32 at 40) 0: it becomes the millisecond
    //   clock and the probe goes back as 2/19 on the zone connection; otherwise the second
    //   stamp (u32 at 44) becomes the clock and the probe goes back on the world-manager
    //   connection. The other bytes go back unchanged; a shorter body is neither stamped nor
    //   sent, nor is anything sent without the connection.
    std::uint32_t OnTimeStampEcho(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnServerNotice66 (2/66)
    //   u16 code: 4052 shows second-text kNoticeText66 as a system message; others nothing.
    std::uint32_t OnServerNotice66(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnChatOptions (2/69)
    //   u8 option A, u8 option B, u8 level: they go to the tabbed chat window, which comes
    //   with the in-game window set; consumed without effect for now.
    std::uint32_t OnChatOptions(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnRemainingTime (2/72)
    //   u32 seconds: under a minute, second-text kSecondsLeftText with the seconds; else
    //   second-text kMinutesLeftText with the minutes and the seconds left over.
    std::uint32_t OnRemainingTime(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnServerClock (2/73)
    //   Nine i32 calendar fields and an i8 GMT offset: the server clock record (ServerClock.h)
    //   takes them with the performance counter and the frame time of now.
    std::uint32_t OnServerClock(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnNameResult96 (2/96)
    //   u16 result: 8544 shows nothing; another code its server error text.
    std::uint32_t OnNameResult96(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnNameResult98 (2/98)
    //   16-byte name, u16 result: 8552 shows second-text kNameResultText98 with the name;
    //   another code its server error text.
    std::uint32_t OnNameResult98(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnServerResult103 (2/103)
    //   u16 result: 8560 shows second-text kResultText103; another code its server error text.
    std::uint32_t OnServerResult103(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnMonsterAnnounce108 / OnMonsterAnnounce109 (2/108, 2/109)
    //   A 32-byte monster index name: the first "MobInfo.brn" row (in table order) whose index
    //   name (offset 2) equals it as a text of at most 32 bytes is announced with second-text
    //   kMonsterAnnounceText108 or kMonsterAnnounceText109, formatted with the row's display
    //   name (offset 34), in the colour of "ColorInfo.brn" row kAnnounceColour. A name no row
    //   has shows nothing.
    std::uint32_t OnMonsterAnnounce108(std::uint32_t uiLength, const std::uint8_t* pucBody);
    std::uint32_t OnMonsterAnnounce109(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnReturnToCharSelect (3/20)
    //   u16 login number, u8 count, count 121-byte character entries: the login number is the
    //   next zone login's, the player data takes the entries the body holds (at most 5), 2/13
    //   goes out on the world-manager connection and the framework returns to character
    //   selection (ReturnToCharacterSelect).
    std::uint32_t OnReturnToCharSelect(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // OnLogoutNotice (3/23)
    //   u16 code: 1667 (logged in elsewhere) sets the login record's duplicate-login flag. The
    //   item-mall window, whose web page this closes while it is shown, comes with the in-game
    //   window set.
    std::uint32_t OnLogoutNotice(std::uint32_t uiLength, const std::uint8_t* pucBody);

    // ReturnToCharacterSelect
    //   Marks the player as leaving to character select (the world-manager connection stays
    //   open) and asks the framework manager to switch to the character select framework. The
    //   upload of the stored settings comes with the in-game window set.
    void ReturnToCharacterSelect();

    // ShowAnnounce
    //   Shows the text in the announce window in the colour; the window comes with the
    //   in-game window set, so for now the last announcement is kept (GetLastAnnounce*).
    void ShowAnnounce(const char* pcText, const NiColorRGBA& kColour);
    const std::string& GetLastAnnounceText() const { return m_kLastAnnounceText; }
    const NiColorRGBA& GetLastAnnounceColour() const { return m_kLastAnnounceColour; }
    std::uint32_t GetAnnounceCount() const { return m_uiAnnounceCount; }

    // The texts and the colour of the handlers above.
    static constexpr std::uint16_t kNoticeCode66 = 4052;
    static constexpr std::uint32_t kNoticeText66 = 0x0B4B3476;
    static constexpr std::uint32_t kSecondsLeftText = 0x1A5A5597;
    static constexpr std::uint32_t kMinutesLeftText = 0x255F559D;
    static constexpr std::uint16_t kSilentNameResult96 = 8544;
    static constexpr std::uint16_t kNameResultCode98 = 8552;
    static constexpr std::uint32_t kNameResultText98 = 0x21A39D6D;
    static constexpr std::uint16_t kResultCode103 = 8560;
    static constexpr std::uint32_t kResultText103 = 0x72A18F74;
    static constexpr std::uint32_t kMonsterAnnounceText108 = 0x335F5E77;
    static constexpr std::uint32_t kMonsterAnnounceText109 = 0x335FA46F;
    static constexpr std::uint32_t kAnnounceColour = 50;
    static constexpr std::uint16_t kLoggedInElsewhereCode = 1667;
    static constexpr std::uint32_t kTimeStampProbeSize = 116;

    // CreateGameWindows
    //   The window factory's item windows so far: the shared item and text tooltips, the
    //   inventory window (its pages reset; the game's one inventory), the two number dialogs
    //   (the first is the number dialog the item windows open) and the world drop window
    //   (2048 x 1536, shown under every other window). A window whose layout is missing is not
    //   made; the others still are.
    void CreateGameWindows();

    // DestroyGameWindows
    //   Destroys the windows CreateGameWindows made and forgets them.
    void DestroyGameWindows();

    // AttachConnections
    //   Takes counted references to the network manager's current zone connection and its
    //   world-manager connection, dropping those held before; false as soon as one is missing
    //   (the zone connection first). On success sending on the zone connection is enabled.
    bool AttachConnections();

    // ReleaseConnections
    //   Closes the zone connection held and drops it; closes and drops the world-manager
    //   connection too unless the player is leaving to character select, which keeps it open
    //   and referenced.
    void ReleaseConnections();

    // OpenBeautyShop
    //   With a zone connection: sends 3/50 (no body) on it and flushes it, marks the player as
    //   leaving to character select and switches to the hair shop. Without one: the box of
    //   kZoneLostText. The player's action, skill and abnormal-state resets come with the
    //   game's play.
    void OpenBeautyShop();

    // IsLeavingToSelect
    //   Whether the player is going back to character select (set by OpenBeautyShop, cleared
    //   by Enter): the world-manager connection then stays open on leaving.
    bool IsLeavingToSelect() const { return m_bLeavingToSelect; }
    void SetLeavingToSelect(bool bLeaving) { m_bLeavingToSelect = bLeaving; }

    // GetCastingBarWin / SetCastingBarWin
    //   The casting bar of the window factory (not held); null until it is made.
    CastingBarWin* GetCastingBarWin() const { return m_pkCastingBarWin; }
    void SetCastingBarWin(CastingBarWin* pkWin) { m_pkCastingBarWin = pkWin; }

    // PumpConnections
    //   The zone connection dispatches at most 100 waiting messages to this framework, then the
    //   world-manager connection at most 100; GetPumpedConnection tells the handlers which one
    //   (0 the zone, 1 the world manager). A missing connection is passed over.
    void PumpConnections();
    std::uint32_t GetPumpedConnection() const { return m_uiPumpedConnection; }

    // CheckLostConnections
    //   When the zone connection reports itself lost while the player is not leaving to
    //   character select, or else when the world-manager connection does: logs out of every
    //   server (which closes the connections, so the loss is reported once) and shows the modal
    //   box of the loss (kKickedText when the login record's kicked flag is set, which is then
    //   cleared; else kZoneLostText or kWorldLostText) whose OK posts kLostConnectionOkMessage
    //   to this framework. The item-mall page it would close comes with that window.
    void CheckLostConnections();

    // GetActionState / SetActionState
    //   The framework's action state; 0 at the start.
    std::uint32_t GetActionState() const { return m_uiActionState; }
    void SetActionState(std::uint32_t uiState) { m_uiActionState = uiState; }

    // GetZoneConnection / GetWorldConnection
    //   The connections taken by AttachConnections, or null.
    KtGameConnection* GetZoneConnection() const { return m_spZoneConnection; }
    KtGameConnection* GetWorldConnection() const { return m_spWorldConnection; }

    // HidePlayGuideContent
    //   Hides the content of the play-guide window; the window comes with the in-game window
    //   set, so this counts the requests for now.
    void HidePlayGuideContent() { m_uiPlayGuideHides++; }
    std::uint32_t GetPlayGuideHideCount() const { return m_uiPlayGuideHides; }

    // HideMapChangeWindows
    //   Hides, when shown, the two windows a map change closes; they come with the in-game
    //   window set, so this counts the requests for now.
    void HideMapChangeWindows() { m_uiMapChangeHides++; }
    std::uint32_t GetMapChangeHideCount() const { return m_uiMapChangeHides; }

private:
    NiRefPtr<KtGameConnection> m_spZoneConnection;
    NiRefPtr<KtGameConnection> m_spWorldConnection;
    std::uint32_t m_uiPlayGuideHides = 0;
    std::uint32_t m_uiMapChangeHides = 0;
    std::uint8_t m_ucPendingEscapeFlag = 0;
    bool m_bLeavingToSelect = false;
    CastingBarWin* m_pkCastingBarWin = nullptr;
    std::uint32_t m_uiActionState = 0;
    std::uint32_t m_uiPumpedConnection = 0;
    std::vector<std::string> m_kSystemMessages;
    // The windows CreateGameWindows made (held by the window manager's list too).
    std::vector<NiRefPtr<KtWin>> m_kGameWindows;
    // The last announcement ShowAnnounce was given, and how many it has been given.
    std::string m_kLastAnnounceText;
    NiColorRGBA m_kLastAnnounceColour;
    std::uint32_t m_uiAnnounceCount = 0;
};

// GetEnteringMapName / GetEnteringMapByte
//   The map the game framework last loaded afresh and the byte 54 of its "MapInfo.brn" row;
//   empty and 0 at the start.
const Name12& GetEnteringMapName();
std::uint8_t GetEnteringMapByte();

// GetInWorld / SetInWorld
//   Whether the player has entered the world; false at the start.
bool GetInWorld();
void SetInWorld(bool bInWorld);

// GetPendingDisplayChange / SetPendingDisplayChange
//   Whether the display mode is to be applied at the next idle step; false at the start.
bool GetPendingDisplayChange();
void SetPendingDisplayChange(bool bPending);

// ClearGameFrameWorkPendingEscape
//   Clears the pending-Escape flag of the game framework registered with the framework
//   manager (found by its type record); nothing when none is registered.
void ClearGameFrameWorkPendingEscape();
