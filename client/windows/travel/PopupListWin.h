#pragma once

// The popup (context) list of the skill windows: a window whose entries (text labels or other
// buttons) stand in one column inside its borders. A click on an entry posts the entry's
// command to the list (message 5), and the list raises event 14 on its listener with a pointer
// to the command id (std::uint32_t) as the event's data. At most kMaxItems entries.

#include <cstdint>
#include <vector>

#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWin.h"
#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiRefPtr.h"

class KtWinBut;

class PopupListWin : public KtWin, public KtPopupList {
public:
    // The most entries a list holds.
    static constexpr std::uint32_t kMaxItems = 20;

    // The event raised on the listener when an entry is chosen; its data points to the
    // command id as a std::uint32_t.
    static constexpr std::uint32_t kEventCommand = 14;

    // PopupListWin
    //   A list without entries, skin or borders.
    PopupListWin() = default;

    // ---- KtPopupList ----

    // GetWin
    //   This window.
    KtWin* GetWin() override { return this; }

    // SetListener
    //   The node that hears event 14 (and the window's other events) first; null for none.
    void SetListener(KtEventNode* pkListener) override;

    // ClearItems
    //   Destroys every entry window and empties the list; the size stays until LayoutItems.
    void ClearItems() override;

    // AddItem
    //   Appends the entry and makes it a child window of the list; false (nothing added) for
    //   null, an entry already in the list, or at kMaxItems entries.
    bool AddItem(KtWin* pkEntry) override;

    // LayoutItems
    //   Places the entries in a column from (border width, border height) down, each right
    //   below the one before, and sizes the list to the widest entry and the entries' heights
    //   plus the borders on both sides.
    void LayoutItems() override;

    // ---- KtWin ----

    // OnCommand
    //   An entry was clicked: event 14 on the listener with the command id; nothing without a
    //   listener.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Own operations ----

    // KtWin's Create stays reachable beside the one here.
    using KtWin::Create;

    // Create
    //   KtWin's Create at (0, 0), sized to the two borders, under pkParent (may be null);
    //   keeps the skin texture (may be null) and the border sizes. True.
    bool Create(NiTexture* pkSkin, std::uint32_t uiBorderWidth, std::uint32_t uiBorderHeight,
                KtWin* pkParent);

    // GetItemCount / GetItem
    //   The number of entries; the entry at the index in the order added, null past the end.
    std::uint32_t GetItemCount() const { return static_cast<std::uint32_t>(m_kItems.size()); }
    KtWin* GetItem(std::uint32_t uiIndex) const;

    // GetSkin / GetBorderWidth / GetBorderHeight
    //   What the list was created with.
    NiTexture* GetSkin() const { return m_spSkin; }
    std::uint32_t GetBorderWidth() const { return m_uiBorderWidth; }
    std::uint32_t GetBorderHeight() const { return m_uiBorderHeight; }

private:
    std::vector<NiRefPtr<KtWin>> m_kItems;
    NiRefPtr<NiTexture> m_spSkin;
    std::uint32_t m_uiBorderWidth = 0;
    std::uint32_t m_uiBorderHeight = 0;
};

// CreatePopupListWin
//   A registered popup list with the skin and border sizes under pkParent (may be null),
//   shown; null when it cannot be made.
PopupListWin* CreatePopupListWin(NiTexture* pkSkin, std::uint32_t uiBorderWidth,
                                 std::uint32_t uiBorderHeight, KtWin* pkParent);

// CreateTextLabel
//   A registered top-level button without images showing pcText (null: empty) in a label of
//   font slot 0, both sized to the text as that font measures it (0 x 0 without the font);
//   the caller sets its command id and adds it to a list. Null when it cannot be made.
KtWinBut* CreateTextLabel(const char* pcText);
