#pragma once

// The inventory window's page tabs and its two side pages. A tab button keeps a drag alive when
// something is dropped on it and switches the page, so an item can be carried to another page.
// The charged-item page lists the items bought in the item mall that are not yet in the bag
// (the server's list, 24 a page); the compensation page shows the compensation storage, 24
// slots a page. A click takes an item out into the bag; a charged item goes through a request
// node that waits for the server's answer.

#include <cstdint>

#include "client/game/base/EventTreeNode.h"
#include "client/ui/DragPayload.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinIconSlot.h"
#include "client/ui/KtWinText.h"
#include "engine/core/object/NiRefPtr.h"

class KtImageSet;

class InvTabBut : public KtWinBut {
public:
    using KtWinBut::Create;

    // OnDrop
    //   Keeps the drag object alive, posts the command as a left click does; consumed.
    bool OnDrop(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY) override;
};

// CreateInvTabBut
//   A registered tab button that accepts drops, at (x, y) with the image set under the parent
//   posting the command id; null when it cannot be made.
InvTabBut* CreateInvTabBut(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                           std::uint32_t uiCommandId);

class ChargedItemSlotBut : public KtWinIconSlot {
public:
    ChargedItemSlotBut();

    // ShowToolTip
    //   The text tooltip: the shop entry's name, a blank line, its description cut to 200
    //   pixels from line 2; nothing for id -1.
    void ShowToolTip() override;

    // SetShopItem
    //   Keeps the id and shows it.
    void SetShopItem(std::int32_t iId) override;

    std::int32_t GetShopId() const { return m_iShopId; }

private:
    std::int32_t m_iShopId;
};

class CompensationSlotBut : public KtWinIconSlot {
public:
    CompensationSlotBut();

    // ~CompensationSlotBut
    //   Ends a drag of its own holder.
    ~CompensationSlotBut() override;

    // ShowToolTip
    //   With an item of the compensation storage at the slot index, a parent and a tooltip
    //   window: the item tooltip (with the sell price outside inventory modes 0 and 2), shown
    //   and placed.
    void ShowToolTip() override;

    // OnClick / OnRightClick (the left and right commands)
    //   (left or right command id, slot index) to the parent window.
    void OnClick() override;
    void OnRightClick() override;

    // SetShopItem
    //   Keeps the id and shows it.
    void SetShopItem(std::int32_t iId) override;

    void SetSlotIndex(std::uint32_t uiIndex) { m_uiSlotIndex = uiIndex; }
    std::uint32_t GetSlotIndex() const { return m_uiSlotIndex; }
    std::int32_t GetShopId() const { return m_iShopId; }
    DragHolder& GetDragHolder() { return m_kDragHolder; }
    DragPayload& GetDragPayload() { return m_kDragPayload; }

private:
    std::int32_t m_iShopId;
    std::uint32_t m_uiSlotIndex;
    DragHolder m_kDragHolder;
    DragPayload m_kDragPayload;
};

class ChargedItemInvenWin : public KtWin {
public:
    using KtWin::Create;

    static constexpr std::uint32_t kSlots = 24;
    static constexpr const char* kWindowName = "ChargedItemInvenWin";
    // The event that refreshes the page and asks for it again.
    static constexpr std::uint32_t kRefreshEvent = 46;

    ChargedItemInvenWin();

    // ~ChargedItemInvenWin
    //   A take-out request reporting to this page forgets it.
    ~ChargedItemInvenWin() override;

    // OnCommand
    //   1 the page before (from page 0 page 0 again), 2 the next page while this one is full,
    //   each asked for with 12/32; 3 the help window; 4-27 TakeOut (id - 4).
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // OnEvent
    //   Event 46: Refresh and the page asked for again.
    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    // Create
    //   The page over the bag slots from the inventory layout: 24 slots with right commands
    //   4-27, the page buttons, the help button and the page number; page 0, refreshed. False
    //   without the layout.
    virtual bool Create();

    // Refresh
    //   The page number; the slots show the charged-item list's entries, the rest empty.
    void Refresh();

    // TakeOut
    //   Unless something is dragged: the take-out request for list entry uiEntry, reporting to
    //   this page; finished at once (nothing sent) when the list has no such entry.
    void TakeOut(std::uint32_t uiEntry);

    std::uint32_t GetPage() const { return m_uiPage; }
    void SetPage(std::uint32_t uiPage) { m_uiPage = uiPage; }
    ChargedItemSlotBut* GetSlot(std::uint32_t uiIndex) const;
    KtWinText* GetPageText() const { return m_spPageText; }

private:
    NiRefPtr<ChargedItemSlotBut> m_aspSlots[kSlots];
    NiRefPtr<KtWinText> m_spPageText;
    std::uint32_t m_uiPage;
};

class CompensationInvWin : public KtWin {
public:
    using KtWin::Create;

    static constexpr std::uint32_t kSlots = 24;
    static constexpr const char* kWindowName = "CompensationInvWin";
    static constexpr std::uint32_t kRefreshEvent = 47;

    CompensationInvWin();
    ~CompensationInvWin() override;

    // OnCommand
    //   1 the page before, 2 the next page (no limit), each asked for with 12/44 and shown;
    //   3 the help window; 5 TakeIntoBag (param); 6 BeginSlotDrag (param).
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // OnEvent
    //   Event 47: Refresh.
    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    // Create
    //   The page over the bag slots from the inventory layout: 24 slots (right command 5, slot
    //   indices 0-23), the page buttons, the help button and the page number. False without
    //   the layout.
    virtual bool Create();

    // Refresh
    //   Each slot shows the compensation storage's item at its index (none when empty).
    void Refresh();

    // TakeIntoBag
    //   Unless something is dragged or the slot is empty: 12/11 from the slot to the bag slot
    //   Inventory::FindStackSlot gives and the item's sound; a full bag says so instead.
    void TakeIntoBag(std::uint32_t uiSlot);

    // BeginSlotDrag
    //   With an item at the slot: the slot button's payload (source kind 3, the slot, the
    //   item and its count) becomes the current drag, and the item's sound plays.
    void BeginSlotDrag(std::uint32_t uiSlot);

    std::uint32_t GetPage() const { return m_uiPage; }
    CompensationSlotBut* GetSlot(std::uint32_t uiIndex) const;
    KtWinText* GetPageText() const { return m_spPageText; }

private:
    NiRefPtr<CompensationSlotBut> m_aspSlots[kSlots];
    NiRefPtr<KtWinText> m_spPageText;
    std::uint32_t m_uiPage;
};

// CreateChargedItemInvenWin / CreateCompensationInvWin
//   A registered page made by its Create; null when that fails.
ChargedItemInvenWin* CreateChargedItemInvenWin();
CompensationInvWin* CreateCompensationInvWin();

// The request that takes one charged item out into the bag (12/34, answered by 12/35).
class ChargedItemTakeOutRequest : public EventTreeNode {
public:
    static constexpr std::uint16_t kTakenOut = 0x1041;
    static constexpr std::uint16_t kBagFull = 0x1045;

    // Get / Exists
    //   The one request, made on first use (null only when memory runs out); whether one lives.
    static ChargedItemTakeOutRequest* Get();
    static bool Exists();

    ~ChargedItemTakeOutRequest() override;

    // OnStart
    //   12/34 with the charged id.
    void OnStart() override;

    // OnNetMessage
    //   Takes 12/35 {u32 charged id, u16 result}: 0x1041 the entry leaves the charged-item
    //   list and event 46 goes to the listener; 0x1045 the bag-full box; another result a box
    //   with the code. The request finishes. A body shorter than 6 bytes is not taken.
    bool OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::uint32_t uiLength,
                      const std::uint8_t* pucBody) override;

    // OnEvent
    //   A message-box answer (event 26): 0 asks again (12/34), 1 finishes.
    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    void SetChargedId(std::uint32_t uiId) { m_uiChargedId = uiId; }
    std::uint32_t GetChargedId() const { return m_uiChargedId; }

private:
    ChargedItemTakeOutRequest();

    // SendTakeOut
    //   12/34 with the charged id.
    void SendTakeOut();

    std::uint32_t m_uiChargedId;
};
