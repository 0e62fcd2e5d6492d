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
    //   messages and frame, then the event tree's pass with the frame time.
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
    std::vector<std::string> m_kSystemMessages;
    // The windows CreateGameWindows made (held by the window manager's list too).
    std::vector<NiRefPtr<KtWin>> m_kGameWindows;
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
