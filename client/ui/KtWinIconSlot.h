#pragma once

// The item slot: a 32 x 32 slot that shows an item's icon from its view row, the grade frame
// behind it, up to two overlay icons in front (a seal, a bound sign), a right-aligned count
// label on top, and the item tooltip while the mouse rests on it. It shows an item instance,
// an item by id, a packed item record or an item-shop view entry. Drawn back to front: the
// grade frame, the icon quad with its highlights, the second and third overlays, the count.

#include <cstddef>
#include <cstdint>

#include "client/ui/KtGradeFrame.h"
#include "client/ui/KtIconCell.h"
#include "client/ui/KtWinSlotBut.h"
#include "client/ui/KtWinText.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/texture/NiTexturingProperty.h"

class CountedItem;
struct KtItemViewInfo;

class KtWinIconSlot : public KtWinSlotBut {
public:
    // The item class whose count label shows the amount as a share of the maximum stack.
    static constexpr std::uint32_t kPercentClass = 24;
    // The item id that stands for no item.
    static constexpr std::uint16_t kNoItemId = 0xFFFF;

    // KtWinIconSlot
    //   An empty slot: the grade frame, the icon quad with its highlights, the second overlay
    //   quad and the third overlay, all hidden; no item, count enabled.
    KtWinIconSlot();

    // ~KtWinIconSlot
    //   Releases the item, the overlays and the grade quads, then the slot base.
    ~KtWinIconSlot() override;

    // ---- KtWin overrides ----

    // SetShow
    //   KtWinSlotBut::SetShow; the count label follows while count is enabled, each overlay
    //   while it shows a cell, each grade quad while its shown flag is set.
    void SetShow(bool bShow) override;

    // ShowToolTip
    //   With a tooltip window and an item, fills the item tooltip with the item; then KtWin's
    //   tooltip display.
    void ShowToolTip() override;

    // The button's creation operations stay reachable beside the one below.
    using KtWinSlotBut::Create;

    // ---- Virtual operations added, in slot order ----

    // SetShopItem
    //   Empties and hides the count label (count enabled). An "ItemShopView" entry with id
    //   iId (not -1) shows its icon, overlays and border colour (no fill) and enables the
    //   slot; otherwise the slot is cleared.
    virtual void SetShopItem(std::int32_t iId);

    // Create
    //   A 32 x 32 right-click button at (x, y) under pkParent, and the count label at (18, 20),
    //   14 x 12: font slot 0, right-aligned at the top, outline 1, no input. False when the
    //   button or the label cannot be made.
    virtual bool Create(std::int32_t iX, std::int32_t iY, KtWin* pkParent);

    // ---- Operations ----

    // SetItem
    //   Null clears the slot, empties and hides the count label (count enabled) and releases
    //   the item. An item without a view row changes nothing. Otherwise shows the row, sets
    //   the count label (class 24: the amount as a share of the maximum stack; other classes:
    //   the count when the item stacks, nothing when it does not) and holds the item.
    void SetItem(CountedItem* pkItem);

    // SetItemById
    //   65535 clears the slot; an id with a view row shows it without count; an id without
    //   one changes nothing. The held item stays.
    void SetItemById(std::uint16_t usId);

    // SetItemRecord
    //   A packed item record whose 16-bit item id follows its first byte: null or id 65535
    //   clears the slot; an id with a view row shows it with its maximum stack as the count
    //   (none when the item does not stack or has no "ItemInfo" row); an id without one
    //   changes nothing.
    void SetItemRecord(const std::uint8_t* pucRecord);

    // GetItem
    //   The item shown, or null.
    CountedItem* GetItem() const { return m_pkItem; }

    // SetCountVisible
    //   Shows or hides the count label (when there is one) and stores count enabled.
    void SetCountVisible(bool bOn);

    // SetCountText
    //   The count label's text, shown; nothing without a label.
    void SetCountText(const char* pcText);

    // SetSecondIcon
    //   The second overlay shows cell iIndex of the atlas pcName (uiCellWidth x uiCellHeight
    //   cells); a null name, one beginning with "-", index -1 or a missing atlas hides it.
    void SetSecondIcon(const char* pcName, std::int32_t iIndex, std::uint32_t uiCellWidth,
                       std::uint32_t uiCellHeight);

    // GetPercentText
    //   "%d%%" of amount x 100 / maximum stack, rounded down (0 for a maximum of 0), into the
    //   buffer (cut to its size).
    static void GetPercentText(std::uint32_t uiAmount, std::uint32_t uiMaxStack, char* pcBuffer,
                               std::size_t uiSize);

    // GetCountLabel / IsCountEnabled
    //   The count label (null before Create) and the count-enabled flag.
    KtWinText* GetCountLabel() const { return m_spCountLabel; }
    bool IsCountEnabled() const { return m_bCountEnabled; }

    // GetSecondIconQuad / IsSecondIconShown / GetSecondIconIndex
    //   The second overlay's quad, whether it shows a cell, and its cell (-1 none).
    NiScreenElements* GetSecondIconQuad() const { return m_spSecondIconQuad; }
    bool IsSecondIconShown() const { return m_bSecondIconShown; }
    std::int32_t GetSecondIconIndex() const { return m_iSecondIconIndex; }

    // GetGradeFrame / GetThirdIcon
    //   The grade frame and the third overlay.
    const KtGradeFrame& GetGradeFrame() const { return m_kGradeFrame; }
    const KtIconCell& GetThirdIcon() const { return m_kThirdIcon; }

    // ---- Factory (through KtCreateWin; null, nothing registered, on failure) ----

    // CreateIconSlot
    //   A registered item slot at (x, y) under pkParent.
    static KtWinIconSlot* CreateIconSlot(std::int32_t iX, std::int32_t iY, KtWin* pkParent);

protected:
    // CreateSecondIconQuad
    //   The second overlay quad of w x h: like the slot quad, without highlights; hidden.
    void CreateSecondIconQuad(std::uint32_t uiWidth, std::uint32_t uiHeight);

private:
    // ShowViewRow
    //   Grade colours, icon, second and third overlays of the row; shows and enables the slot.
    void ShowViewRow(const KtItemViewInfo& kRow);

    // ClearSlot
    //   Grade colours 0, no icon, both overlays hidden; hides and disables the slot.
    void ClearSlot();

    // HideCount
    //   Empties and hides the count label.
    void HideCount();

    // HideCountIfEnabled
    //   HideCount when there is a label and count is enabled.
    void HideCountIfEnabled();

    // Held, not only pointed to: the manager destroys the label with the slot while whoever
    // still holds the slot may go on setting its count.
    NiRefPtr<KtWinText> m_spCountLabel;
    CountedItem* m_pkItem;
    bool m_bCountEnabled;
    bool m_bSecondIconShown;
    std::int32_t m_iSecondIconIndex;
    NiRefPtr<NiScreenElements> m_spSecondIconQuad;
    NiRefPtr<NiTexturingProperty> m_spSecondIconTexturing;
    KtGradeFrame m_kGradeFrame;
    KtIconCell m_kThirdIcon;
};
