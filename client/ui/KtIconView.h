#pragma once

// The icon view: a 32 x 32 window onto which the player drops something dragged from another
// window (an inventory item, a skill, an action, an item from a list). It asks its owner whether
// the drop is welcome by raising event 21 upwards with a KtIconViewDropRequest; an owner that
// wants the drop sets the request's accepted field, and the view then shows the dropped thing
// in an inner slot made for its kind.

#include <cstdint>

#include "client/ui/KtDragPayload.h"
#include "client/ui/KtWin.h"

class CountedItem;

// The data of event 21: the dragged payload, the drop point as received, and the owner's
// answer (non-zero: the drop is taken).
struct KtIconViewDropRequest {
    const KtDragPayload* m_pkPayload;
    std::int32_t m_iX;
    std::int32_t m_iY;
    std::int32_t m_iAccepted;
};

class KtIconView : public KtWin {
public:
    // The event raised upwards when something is dropped on the view.
    static constexpr std::uint32_t kDropRequestEvent = 21;

    // KtIconView
    //   An empty view: kind shown -1, inner position (0, 0), no inner slot, no source values,
    //   a refused drop ends the drag.
    KtIconView();

    // ~KtIconView
    //   Releases the inner slot.
    ~KtIconView() override;

    // ---- KtWin overrides ----

    // CanAcceptDrop
    //   Refuses (false) without a drag object or payload. Otherwise raises event 21 upwards
    //   with a drop request; when the owner accepted, clears the view, shows the payload and
    //   returns true; else, with keep drag on refusal set, keeps the dragged object on the
    //   cursor, and returns false.
    bool CanAcceptDrop(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY) override;

    // ShowToolTip
    //   While an item is shown and the view has a tooltip window, fills the item tooltip with
    //   the inner slot's item (nothing without an inner slot); then KtWin's tooltip display.
    void ShowToolTip() override;

    // ---- Operations ----

    // ShowItem
    //   A new item slot at the inner position showing the item (null: an empty slot), its
    //   count label shown or not; the view takes the shared item tooltip window. Kind 0.
    void ShowItem(CountedItem* pkItem, bool bShowCount);

    // ShowSkill
    //   A new skill slot at the inner position showing the skill. Kind 1.
    void ShowSkill(std::uint16_t usId);

    // ShowItemRecord
    //   A new item slot showing the packed item record (its 16-bit item id follows the first
    //   byte; null: an empty slot). Kind 2.
    void ShowItemRecord(const std::uint8_t* pucRecord);

    // ShowAction
    //   A new action slot showing the action. Kind 3.
    void ShowAction(std::uint32_t uiId);

    // ShowItemById
    //   A new item slot showing the item id's view row, without count; the view takes the
    //   shared item tooltip window. Kind 6.
    void ShowItemById(std::uint16_t usId);

    // ClearIcon
    //   Detaches and releases the inner slot; kind -1.
    void ClearIcon();

    // ShowDragObject
    //   Shows the payload by its kind: 0 the item without count (and stores its two source
    //   values), 1 the skill, 2 the item record, 3 the action, 6 the item id when below
    //   65535. Other kinds and null show nothing.
    void ShowDragObject(const KtDragPayload* pkPayload);

    // GetSkillId
    //   The inner skill slot's skill id while a skill is shown; -1 otherwise.
    std::int32_t GetSkillId() const;

    // GetKindShown
    //   What the view shows (KtDragKind codes; -1 nothing).
    std::int32_t GetKindShown() const { return m_iKindShown; }

    // GetInnerSlot
    //   The slot now shown, or null.
    KtWin* GetInnerSlot() const { return m_spInnerSlot; }

    // SetKeepDragOnRefusal / IsKeepDragOnRefusal
    //   Whether a refused drop keeps the dragged object on the cursor.
    void SetKeepDragOnRefusal(bool bKeep) { m_bKeepDragOnRefusal = bKeep; }
    bool IsKeepDragOnRefusal() const { return m_bKeepDragOnRefusal; }

    // SetInnerPosition
    //   Where the next inner slot is made, relative to the view.
    void SetInnerPosition(std::int32_t iX, std::int32_t iY);

    // GetItemSource
    //   The two source values of the last dropped inventory item (two entries).
    const std::uint32_t* GetItemSource() const { return m_auiItemSource; }

    // ---- Factory (through KtCreateWin; null, nothing registered, on failure) ----

    // CreateIconView
    //   A registered 32 x 32 view at (x, y) under pkParent that accepts drops.
    static KtIconView* CreateIconView(std::int32_t iX, std::int32_t iY, KtWin* pkParent);

private:
    // SetInnerSlot
    //   Gives the new slot the view's inner-slot settings (no drops, no input), holds it in
    //   place of the previous one and records the kind.
    void SetInnerSlot(KtWin* pkSlot, std::int32_t iKind);

    bool m_bKeepDragOnRefusal;
    std::int32_t m_iInnerX;
    std::int32_t m_iInnerY;
    std::int32_t m_iKindShown;
    std::uint32_t m_auiItemSource[2];
    KtWinPtr m_spInnerSlot;
};

using KtIconViewPtr = NiRefPtr<KtIconView>;
