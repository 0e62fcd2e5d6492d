#pragma once

// What the status windows ask of the game framework and the application above them: the
// server's date and time as last received (the charged effects' remaining times count from
// it), the beginner-tip option that the tip strip follows, and the player's charged items in
// their two groups (equipment and bag first, then the player house's item areas), and the point
// balance of the player's guild (which guild shops charge). The game application installs its
// StatusWinHooks at start-up; until then the defaults answer as a client that has heard no
// server time (the computer's own clock stands in), with the tip option as the system options
// keep it, without charged items and without a guild.

#include <cstddef>
#include <cstdint>
#include <ctime>

class Item;
class KtWin;
class LotInputWin;

class StatusWinHooks {
public:
    virtual ~StatusWinHooks() = default;

    // GetServerDateTime
    //   The server's date and time as last received, as a calendar time in local time; here
    //   the computer's clock.
    virtual std::time_t GetServerDateTime();

    // IsBeginnerTipOn
    //   The beginner-tip option (GameFrameWork::SetBeginnerTipOption); here the system
    //   options' game-tip byte.
    virtual bool IsBeginnerTipOn();

    // CountChargedItems / CountChargedItemsA
    //   The number of the player's charged items in both groups, and in group A; 0 here.
    virtual std::uint32_t CountChargedItems();
    virtual std::uint32_t CountChargedItemsA();

    // GetChargedItemA / GetChargedItemB
    //   Item uiIndex (from 0) of group A or B; null past the end, and here.
    virtual Item* GetChargedItemA(std::uint32_t uiIndex);
    virtual Item* GetChargedItemB(std::uint32_t uiIndex);

    // ---- The in-game framework's services to the item windows ----
    // Until the framework installs its own, the defaults send through the zone connection,
    // handle the inventory's framework messages at once and know no other window.

    // IsSendLocked
    //   The framework's send lock (requests are refused while it is set); false here.
    virtual bool IsSendLocked();

    // SendRequest
    //   The framework's send of a request record (its event 22): refused (false) while the send
    //   lock is set, with display text 2197081304 in the system-message line; otherwise
    //   SendZoneMessage's result.
    virtual bool SendRequest(std::uint16_t usDepartment, std::uint16_t usCommand,
                             const void* pvBody, std::uint32_t uiLength);

    // SendItemRequest15
    //   GameFrameWork::SendItemRequest15: department 12 command 15 with the bag slot byte
    //   (equip), through SendRequest.
    virtual bool SendItemRequest15(std::uint8_t ucBagSlot);

    // PostFrameWorkMessage
    //   A framework message for the game framework (242, 249, 250, 252); here handled at once
    //   by HandleInventoryFrameWorkMessage.
    virtual void PostFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiA,
                                      std::uint32_t uiB);

    // GetCursorMode / SetCursorMode
    //   The cursor state's mode word (1 while an item waits for its target item); here a value
    //   of its own, 0 at start.
    virtual std::uint32_t GetCursorMode();
    virtual void SetCursorMode(std::uint32_t uiMode);

    // GetNumberDialog
    //   The framework's number dialog; here the one given to SetNumberDialog, or null.
    virtual LotInputWin* GetNumberDialog();

    // OpenLotInput
    //   GameFrameWork::OpenLotInput: the mode flag stored in the number dialog, then the dialog
    //   opened for the target, command, maximum and prompt; nothing without a dialog.
    virtual void OpenLotInput(KtWin* pkTarget, std::uint32_t uiCommand, std::uint32_t uiMaximum,
                              const char* pcPrompt, std::uint32_t uiModeFlag);

    // ShowHelpWin
    //   The framework's help window: here the window library's game hook (KtGameHooks).
    virtual void ShowHelpWin();

    // ShowCollectWin
    //   The framework shows (or hides) its card collection window; nothing while no game
    //   framework runs, and here.
    virtual void ShowCollectWin(bool bShow);

    // ShowRepairWin
    //   The framework's event 70: the repair window takes the slot key and is shown; here the
    //   repair window, when there is one.
    virtual void ShowRepairWin(std::uint16_t usKey);

    // UseItemSlot
    //   The item-use handler takes the bag slot (ItemUseHandler::Get, SetSlotIndex).
    virtual void UseItemSlot(std::uint32_t uiSlot);

    // IsClass30Ready / ShowClass18Win / UseClass31
    //   The framework's class-30 readiness check (false here), its class-18 window and its
    //   class-31 use (nothing here).
    virtual bool IsClass30Ready(std::uint32_t uiSlot);
    virtual void ShowClass18Win(std::uint32_t uiSlot);
    virtual void UseClass31(std::uint32_t uiSlot, std::uint16_t usRecordId, std::uint32_t uiA,
                            std::uint32_t uiB);

    // IsGambleCardWinShown / HasGambleHouseMgr
    //   The gamble house's card window shown, the gamble house manager present; false here.
    virtual bool IsGambleCardWinShown();
    virtual bool HasGambleHouseMgr();

    // TellQuestItemCount
    //   The quest manager's item-count update for an item id; nothing here.
    virtual void TellQuestItemCount(std::uint16_t usItemId, std::uint32_t uiCount);

    // GetPrivateStoreMode / GetStoreOwnerHandle
    //   The private store window's mode (2 while the own store is being filled) and the store
    //   owner's character handle; 0 here.
    virtual std::uint32_t GetPrivateStoreMode();
    virtual std::uint16_t GetStoreOwnerHandle();

    // IsSellWithoutConfirm
    //   The system option that sells without confirmation; here g_ucSellWithoutConfirm.
    virtual bool IsSellWithoutConfirm();

    // CanAccessAcademyStorage / FindAcademyStorageSlot / TakeBackAcademyReward
    //   The guild academy's storage access test (false here), its slot finder among 72 (-1
    //   here) and the item-reward window's take-back of an entry (nothing here).
    virtual bool CanAccessAcademyStorage();
    virtual std::int32_t FindAcademyStorageSlot(const Item* pkItem);
    virtual void TakeBackAcademyReward(std::uint32_t uiIndex);

    // ---- The action window's services ----
    // The framework's chat input, its follow and auto-attack state, the action window it keeps,
    // the emote request and the player house's furniture selection and seating. Until the
    // framework and the house install their own, the defaults type nothing, follow and attack
    // nothing, hide the window through the window manager, send the emote through SendRequest
    // and know no MiniHouse selection.

    // The world's MiniHouse selection: the selected object (kNoHouseObject: none), the byte of
    // the action position picked on it, and the furniture id of the selected object (valid when
    // m_bHasFurniture).
    struct MiniHouseSelection {
        static constexpr std::uint16_t kNoHouseObject = 0xFFFF;
        std::uint16_t m_usObjectId = kNoHouseObject;
        std::uint8_t m_ucActPos = 0;
        bool m_bHasFurniture = false;
        std::uint16_t m_usFurnitureId = 0xFFFF;
    };

    // TypeChatLine
    //   The line goes to the framework's chat input as if the player had typed it; nothing here.
    virtual void TypeChatLine(const char* pcLine);

    // DropFollowTarget / StopAutoAttack
    //   The framework forgets the character it follows, and switches auto-attack off; nothing
    //   here.
    virtual void DropFollowTarget();
    virtual void StopAutoAttack();

    // HideActionWin
    //   The framework hides its action window; here the window manager hides pkWin.
    virtual void HideActionWin(KtWin* pkWin);

    // SendActionRequest
    //   The framework's emote request: refused (false) while the player's character is in
    //   action state 4, otherwise department 8 command 32 with the action id byte through
    //   SendRequest. Refused too without a player's character.
    virtual bool SendActionRequest(std::uint8_t ucActionId);

    // GetMiniHouseSelection
    //   The world's MiniHouse selection; here none (object kNoHouseObject, no furniture).
    virtual MiniHouseSelection GetMiniHouseSelection();

    // UseMiniHouseActPos
    //   MiniHouseSeat::UseActPos at the world point under the mouse with the selection's
    //   action-position byte and the furniture's action position; nothing here.
    virtual void UseMiniHouseActPos(std::uint8_t ucSelectionActPos, std::uint8_t ucFurnitureActPos);
};

// The system options' sell-without-confirmation byte (0 at start).
extern std::uint8_t g_ucSellWithoutConfirm;

// SetNumberDialog
//   The number dialog the defaults open (not held; null: none).
void SetNumberDialog(LotInputWin* pkDialog);

// SetStatusWinHooks
//   Installs the hooks (null: the defaults) and returns the ones before.
StatusWinHooks* SetStatusWinHooks(StatusWinHooks* pkHooks);

// GetStatusWinHooks
//   The installed hooks, or the defaults.
StatusWinHooks& GetStatusWinHooks();

// OpenHelpWin
//   The game framework's help window shown (ShowHelpWin of the installed hooks).
void OpenHelpWin();
