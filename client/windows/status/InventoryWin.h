#pragma once

// The player's inventory window, built from "Game\ChrInv.nif": 144 bag slots shown as six pages
// of 24, the equipment slots, the four money units, the charged-item and compensation pages
// and the MiniMon switch. It is the main source and target of item drag-and-drop: a click or a
// drop on one of its slots becomes an item request of department 12 (or 19, 26, 47), chosen by
// the inventory mode (InventoryMode), which says which other window is open beside it.
//
// The class is defined over several files: InventoryWin.cpp (creation, commands, pages,
// update, hiding, MiniMon), InventoryWinDrops.cpp (drops on bag and equipment slots) and
// InventoryWinClicks.cpp (clicks on bag and equipment slots, item use).

#include <cstdint>

#include "client/ui/DragPayload.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "engine-ext/AnimControllerSet.h"
#include "engine/core/object/NiRefPtr.h"

class ChargedItemInvenWin;
class CompensationInvWin;
class InvWin;
class InventoryWinHooks;
class Item;
class KtFrameWork;
class KtMsgBoxWin;
class KtWinBut;
class NiNode;

// The inventory mode: 0 normal (use, equip, move), 1 NPC shop (sell), 2 NPC storage (store),
// 3 private store (put on sale), 4 guild tournament reward storage, 5 guild academy storage,
// 6 choosing the item for a repair kit, 7 choosing the target of an item used on another item.
extern std::uint32_t InventoryMode;

// The pending slot keys: the source key (bag key 0x2400 | slot) written by the bag-slot code
// before it opens a number dialog or a confirmation, and the target key written with it before
// a count move.
extern std::uint16_t g_usPendingSourceKey;
extern std::uint16_t g_usPendingTargetKey;

class InventoryWin : public KtWinFrame {
    NiDeclareTypeRecord(InventoryWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    static constexpr std::uint32_t kBagSlots = 144;
    static constexpr std::uint32_t kEquipSlots = 29;
    static constexpr std::uint32_t kPageSlots = 24;
    static constexpr std::uint32_t kPageCount = 6;
    static constexpr std::uint32_t kEquipNodeCount = 26;
    static constexpr std::uint32_t kFreePages = 2;

    // The equipment index of each "EquipSlot%03d" node (node i + 1); 0 means no button.
    static constexpr std::uint32_t kEquipMap[kEquipNodeCount] = {6,  1,  23, 12, 7,  10, 16, 19, 15,
                                                                 0,  21, 0,  22, 20, 8,  2,  24, 25,
                                                                 26, 27, 11, 13, 9,  17, 18, 28};

    // The layout, the clear effect, the window name and the title.
    static constexpr const char* kLayoutFile = "Game\\ChrInv.nif";
    static constexpr const char* kClearEffectFile = "PutOnClear.nif";
    static constexpr const char* kWindowName = "InventoryWin";
    static constexpr std::uint32_t kTitleText = 4042714870;
    static constexpr std::uint32_t kThemeTextureSlot = 19;
    static constexpr std::uint32_t kHelpTextureSlot = 4;

    // The commands.
    static constexpr std::uint32_t kBagLeftCommand = 3;
    static constexpr std::uint32_t kBagRightCommand = 4;
    static constexpr std::uint32_t kEquipLeftCommand = 5;
    static constexpr std::uint32_t kEquipRightCommand = 6;
    static constexpr std::uint32_t kFirstTabCommand = 8;
    static constexpr std::uint32_t kCompensationTabCommand = 14;
    static constexpr std::uint32_t kChargedTabCommand = 15;
    static constexpr std::uint32_t kSplitCountCommand = 16;
    static constexpr std::uint32_t kSaleCountCommand = 17;
    static constexpr std::uint32_t kPurchaseCountCommand = 18;
    static constexpr std::uint32_t kStoreQuantityCommand = 19;
    static constexpr std::uint32_t kHelpCommand = 20;
    static constexpr std::uint32_t kMiniMonCommand = 21;

    // The framework messages the window posts or that set its mode.
    static constexpr std::uint32_t kMiniMonMessage = 242;
    static constexpr std::uint32_t kUseOnItemMessage = 249;
    static constexpr std::uint32_t kSetModeMessage = 250;
    static constexpr std::uint32_t kCancelTargetMessage = 252;

    // The player character's state while busy.
    static constexpr std::uint32_t kBusyState = 5;

    InventoryWin();
    ~InventoryWin() override;

    // ---- KtWin overrides ----

    // OnCommand
    //   The command table 3 to 21 (commands 16 to 19 with a zero parameter do nothing).
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // Update
    //   The clear effect's countdown, the money texts and the unlocked pages' tabs.
    void Update(float fTime) override;

    // OnHide
    //   Re-selects the current bag page; cancels the item targeting in mode 7; resets a repair
    //   in progress; then the frame's own.
    void OnHide() override;

    // OfferDropToChildren
    //   An empty slot's button is hidden but takes drops while its page is shown (the window
    //   library offers drops to shown children only): a drop over such a bag or equipment
    //   button goes to it; any other to the children as the frame offers it.
    bool OfferDropToChildren(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY) override;

    // OnEvent
    //   The message-box answers (event 26) of the sale confirmation and the item targeting;
    //   other events go to the frame.
    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    // ---- Creation (InventoryWin.cpp) ----

    // Create
    //   Builds the window from the layout for the owner framework; false when the layout, the
    //   frame image, the window or the "WinTitle" node is missing.
    virtual bool Create(KtFrameWork* pkOwner);

    // ResetPages
    //   Every bag button and every equipment button active and refreshed, then page 0.
    void ResetPages();

    // SelectBagPage / ShowChargedPage / ShowCompensationPage
    //   Page 0-5 (other values: nothing); the two side pages with their requests (12/32 and
    //   12/44 with the page number).
    void SelectBagPage(std::uint32_t uiPage);
    void ShowChargedPage();
    void ShowCompensationPage();

    // SetSlotItem
    //   Storage type 9 a bag button (0-143), 8 an equipment button (0-28; none: ignored), 2 a
    //   compensation slot (0-23); true when handled, false for another type or a bag index out
    //   of range.
    bool SetSlotItem(std::uint32_t uiStorageType, Item* pkItem, std::uint32_t uiIndex);

    // GetSlotButton / GetEquipButton
    //   The bag button of slot 0-143, the equipment button of slot 0-28; null outside or where
    //   there is none.
    InvWin* GetSlotButton(std::uint32_t uiSlot) const;
    InvWin* GetEquipButton(std::uint32_t uiSlot) const;

    // CountBagItemsOfKind
    //   The summed counts of the bag slots' items whose ItemInfo use kind is uiKind.
    std::uint32_t CountBagItemsOfKind(std::uint32_t uiKind) const;

    // Greying through InvWin::SetGreyed.
    void GreyAllSlots();
    void RestoreAllSlots();
    void GreyAllEquipSlots();
    void RestoreAllEquipSlots();
    void SetBagSlotGreyed(std::uint32_t uiSlot, bool bOn);

    // RefreshChargedPage / RefreshCompensationPage
    //   The side pages' Refresh.
    void RefreshChargedPage();
    void RefreshCompensationPage();

    // RefreshLocks
    //   The page tabs' lock display: the locked pages' grey images and every tab's tooltip
    //   (locked, the shown page, another page; free or extension). Each update runs it too.
    void RefreshLocks();

    // The bag extension of equipment slot 28: whether one is worn and whether it opens the
    // extension page.
    void SetExtensionFlag(bool bOn) { m_ucExtension = bOn ? 1 : 0; }
    bool GetExtensionFlag() const { return m_ucExtension != 0; }
    void SetExtensionPageFlag(bool bOn) { m_ucExtensionPage = bOn ? 1 : 0; }
    bool GetExtensionPageFlag() const { return m_ucExtensionPage != 0; }

    // Item used on another item.
    void SetUseSourceSlot(std::int32_t iSlot) { m_iUseSourceSlot = iSlot; }
    void SetUseTargetSlot(std::int32_t iSlot) { m_iUseTargetSlot = iSlot; }

    // ClearActiveSlot
    //   The slot whose item is being used on another (the use source) is none again.
    void ClearActiveSlot() { m_iUseSourceSlot = -1; }
    void PlayClearEffect();

    // MiniMon.
    void SetMiniMonUsable(bool bOn);
    void SetMiniMonVisible(bool bOn) { m_ucMiniMonVisible = bOn ? 1 : 0; }
    void ApplyMiniMonVisibility();
    void SetMiniMonState(bool bOn, bool bAnnounce);
    void OnMiniMonClick();

    // ---- Drops (InventoryWinDrops.cpp) ----

    // DropOnBagSlot / DropOnEquipSlot
    //   What a drop of the payload on bag slot uiTarget or equipment slot uiEquip means; true
    //   when consumed.
    bool DropOnBagSlot(const DragPayload& rkPayload, std::uint32_t uiTarget);
    bool DropOnEquipSlot(const DragPayload& rkPayload, std::uint32_t uiEquip);

    // RefusedByWeaponRules
    //   For weapons (5), shields (7) and weapon costumes (26): the class-weapon rule against
    //   what is worn (weapon type 16 meets none) with second-text 2801602370, and for a costume
    //   while no weapon is worn and the player attacks or casts (sequence families 300000,
    //   600000, 700000) second-text 1135981509; true (after its message) when they refuse the
    //   item. Equipping by a drop and by a click both ask it.
    bool RefusedByWeaponRules(const Item& rkItem);

    // ---- Clicks and item use (InventoryWinClicks.cpp) ----

    void OnBagLeftClick(std::uint32_t uiSlot);
    void ActivateSlot(std::uint32_t uiSlot, bool bForce);
    void OnEquipLeftClick(std::uint32_t uiEquip);
    void UnequipToBag(std::uint32_t uiEquip);
    void UnequipToBagUnlessRepairing(std::uint32_t uiEquip);
    void UseBagItem(std::uint32_t uiSlot);
    void BeginBagDrag(std::uint32_t uiSlot, std::uint32_t uiCount, bool bTestGreyed, bool bSound);
    void AskSplitCount(std::uint32_t uiSlot, std::uint32_t uiModeFlag);
    void SellBagItem(std::uint32_t uiSlot);
    void StoreBagItem(std::uint32_t uiSlot);
    void StoreBagItemAcademy(std::uint32_t uiSlot);
    void ChooseRepairItem(std::uint16_t usKey);

    // ---- Readers ----

    KtFrameWork* GetOwner() const { return m_pkOwner; }
    std::uint32_t GetPageBase() const { return m_uiPageBase; }
    bool IsSplitPending() const { return m_ucSplitPending != 0; }
    void SetSplitPending(bool bOn) { m_ucSplitPending = bOn ? 1 : 0; }
    std::uint16_t GetGoodsItemId() const { return m_usGoodsItemId; }
    std::int32_t GetUseSourceSlot() const { return m_iUseSourceSlot; }
    std::int32_t GetUseTargetSlot() const { return m_iUseTargetSlot; }
    std::int32_t GetPendingClass30Slot() const { return m_iPendingClass30Slot; }
    std::uint8_t GetStoreSlot() const { return m_ucStoreSlot; }
    DragHolder& GetDragHolder() { return m_kDragHolder; }
    DragPayload& GetDragPayload() { return m_kDragPayload; }
    ChargedItemInvenWin* GetChargedPage() const { return m_spChargedPage; }
    CompensationInvWin* GetCompensationPage() const { return m_spCompensationPage; }
    KtWinText* GetMoneyText(std::uint32_t uiUnit) const;
    KtWinBut* GetPageTab(std::uint32_t uiPage) const;
    KtWinImage* GetPageOnImage(std::uint32_t uiPage) const;
    KtWinImage* GetPageDisImage(std::uint32_t uiPage) const;
    KtWinImage* GetChargedOnImage() const { return m_spChargedOn; }
    KtWinImage* GetCompensationOnImage() const { return m_spCompensationOn; }
    KtWinBut* GetMiniMonButton() const { return m_spMiniMonButton; }
    KtWinText* GetMiniMonLabel() const { return m_spMiniMonLabel; }
    bool IsMiniMonUsable() const { return m_ucMiniMonUsable != 0; }
    bool GetMiniMonState() const { return m_ucMiniMonState != 0; }
    NiNode* GetClearEffect() const { return m_spClearEffect; }
    KtMsgBoxWin* GetSellConfirmBox() const { return m_pkSellConfirmBox; }
    KtMsgBoxWin* GetTargetConfirmBox() const { return m_pkTargetConfirmBox; }

    // The money units: copper, silver, gold, gem.
    static constexpr std::uint32_t kMoneyUnits = 4;

private:
    // ShowSidePage
    //   The charged-item page (bCharged) or the compensation page in place of the bag page,
    //   with its first request (12/32 or 12/44 with its page number).
    void ShowSidePage(bool bCharged);

    // SendRequest
    //   The framework's send of department / command with the body; false when refused.
    bool SendRequest(std::uint16_t usDepartment, std::uint16_t usCommand, const void* pvBody,
                     std::uint32_t uiLength);

    // SystemMessage
    //   A text to the framework's system-message line.
    void SystemMessage(const char* pcText);

    // ---- Clicks and item use (InventoryWinClicks.cpp) ----

    // IsBagSlotGreyed
    //   Whether bag slot uiSlot has a button that is greyed.
    bool IsBagSlotGreyed(std::uint32_t uiSlot) const;

    // OpenSellConfirmBox
    //   The yes/no box asking whether to sell the item of the pending source key; its answer
    //   comes back to OnEvent.
    void OpenSellConfirmBox();

    // StoreAfterChecks
    //   Right click in NPC or academy storage mode without Shift: the item's move permission
    //   to storage kind usToKind and its charge record checked (each refusal with its message),
    //   then StoreBagItem or StoreBagItemAcademy.
    void StoreAfterChecks(std::uint32_t uiSlot, std::uint16_t usToKind, bool bAcademy);

    KtFrameWork* m_pkOwner;
    NiRefPtr<InvWin> m_aspBag[kBagSlots];
    NiRefPtr<InvWin> m_aspEquip[kEquipSlots];
    DragHolder m_kDragHolder;
    DragPayload m_kDragPayload;
    NiRefPtr<KtWinText> m_aspMoney[kMoneyUnits];
    NiRefPtr<KtWinBut> m_aspPageTab[kPageCount];
    NiRefPtr<KtWinImage> m_aspPageOn[kPageCount];
    NiRefPtr<KtWinImage> m_aspPageDis[kPageCount];
    std::uint32_t m_uiPageBase;
    NiRefPtr<ChargedItemInvenWin> m_spChargedPage;
    NiRefPtr<CompensationInvWin> m_spCompensationPage;
    NiRefPtr<KtWinImage> m_spChargedOn;
    NiRefPtr<KtWinImage> m_spChargedDis;
    NiRefPtr<KtWinImage> m_spCompensationOn;
    NiRefPtr<KtWinImage> m_spCompensationDis;
    std::uint8_t m_ucSplitPending;
    std::uint16_t m_usGoodsItemId;
    std::int32_t m_iUseSourceSlot;
    std::int32_t m_iUseTargetSlot;
    std::int32_t m_iPendingClass30Slot;
    NiRefPtr<NiNode> m_spClearEffect;
    AnimControllerSet m_kClearControllers;
    float m_fClearDuration;
    float m_fClearStart;
    bool m_bClearRunning;
    // The time of the last update, at which a clear effect starts.
    float m_fNow;
    std::uint8_t m_ucStoreSlot;
    NiRefPtr<KtWinBut> m_spMiniMonButton;
    NiRefPtr<KtWinText> m_spMiniMonLabel;
    std::uint8_t m_ucMiniMonUsable;
    std::uint8_t m_ucMiniMonVisible;
    std::uint8_t m_ucMiniMonState;
    std::uint8_t m_ucExtension = 0;
    std::uint8_t m_ucExtensionPage = 0;
    // The open yes/no boxes whose answers come back as event 26.
    KtMsgBoxWin* m_pkSellConfirmBox;
    KtMsgBoxWin* m_pkTargetConfirmBox;
};

// CreateInventoryWin
//   A registered window made by Create for the owner, then ResetPages is left to the caller;
//   null (unregistered and released) when Create fails.
InventoryWin* CreateInventoryWin(KtFrameWork* pkOwner);

// GetInventoryWin / SetInventoryWin
//   The game's one inventory window (set by whoever creates it; null while there is none).
InventoryWin* GetInventoryWin();
void SetInventoryWin(InventoryWin* pkWin);

// GetInventoryWinAnswers
//   What the inventory window answers the characters' windows (InventoryWinHooks): the greying
//   of the slot of a bag or equipment key, the mode, the item cursor (the cursor mode back to
//   0) and the window's presence, visibility and hiding; the start-up wiring installs it.
InventoryWinHooks& GetInventoryWinAnswers();

// HandleCountMoveAnswer
//   The framework's handling of the answer to a count move (department 12 command 14, a u16
//   result first): the number dialog's value becomes 0, and result 0x0447 adds second-text
//   372273015 to the system-message line. A body shorter than the result is not taken: one
//   trace line, false.
bool HandleCountMoveAnswer(const std::uint8_t* pucBody, std::uint32_t uiLength);

// HandleInventoryFrameWorkMessage
//   The framework's handling of the inventory's messages: 242 (MiniMon: department 4 command
//   188 with the byte uiA), 249 (the item used on the item of bag slot uiB), 250 (the mode
//   becomes uiB) and 252 (the mode 0, the cursor back to normal); 250 and 252 only while the
//   inventory window exists. False for other messages.
bool HandleInventoryFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiA, std::uint32_t uiB);
