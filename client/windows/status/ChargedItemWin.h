#pragma once

// The charged items window: what the player bought in the item mall and how long it lasts,
// four rows a page, built from "Game\ComItemWin.nif". The active charged effects come first
// (each with its start and end date), then the charged items of group A and of group B (each
// with the date it runs out). The game framework's network handlers call Refresh whenever the
// charged lists change; showing the window refreshes it too.

#include <cstddef>
#include <cstdint>

#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinIconSlot.h"
#include "client/ui/KtWinText.h"
#include "engine/core/object/NiRefPtr.h"

class Item;
class KtLayout;

class ChargedItemWin : public KtWinFrame {
    NiDeclareTypeRecord(ChargedItemWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The commands of the controls: close, previous page, next page, help.
    static constexpr std::uint32_t kCloseCommand = 10;
    static constexpr std::uint32_t kPreviousCommand = 11;
    static constexpr std::uint32_t kNextCommand = 12;
    static constexpr std::uint32_t kHelpCommand = 13;

    // The layout under the menu folder, the window's name, the title's display text, the
    // shared textures of the help button's check and of the theme.
    static constexpr const char* kLayoutFile = "Game\\ComItemWin.nif";
    static constexpr const char* kWindowName = "ChargedItemWin";
    static constexpr std::uint32_t kTitleText = 1032349563;
    static constexpr std::uint32_t kHelpTextureSlot = 4;
    static constexpr std::uint32_t kThemeTextureSlot = 19;

    // The rows of a page, and where an icon slot sits inside its image.
    static constexpr std::uint32_t kRowCount = 4;
    static constexpr std::int32_t kIconInset = 3;

    // The buffers the dates are formatted into: an effect's two dates, an item's end date.
    static constexpr std::size_t kEffectDateSize = 20;
    static constexpr std::size_t kItemDateSize = 18;

    // One row: the icon slot, the name text and the term text.
    struct Row {
        NiRefPtr<KtWinIconSlot> m_spIcon;
        NiRefPtr<KtWinText> m_spName;
        NiRefPtr<KtWinText> m_spTerm;
    };

    // ChargedItemWin
    //   Rows empty, page 0.
    ChargedItemWin();

    // ~ChargedItemWin
    //   Releases the rows' controls.
    ~ChargedItemWin() override;

    // OnShow
    //   The frame's own, then Refresh.
    void OnShow() override;

    // OnCommand
    //   Close (10) posts the hide message to itself; previous (11) turns back a page unless on
    //   page 0 and refreshes; next (12) is NextPage; help (13) asks the game framework to open
    //   the help window. Other commands change nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Virtual operations added ----

    // Create
    //   Builds the window under pkParent: the layout and the frame from "Panel01" (with the
    //   layout's own texture) named "ChargedItemWin" are required; then the panel "Panel02",
    //   the close button, the help button when shared texture 4 loads and the layout has the
    //   node "HelpLinkNor", the yellow title "WinTitle", the theme from shared texture 19, the
    //   four rows (each required: an empty icon slot inside "Slot%02d", the name text on
    //   "ItemTxt%02d" and the term text on "ItemUseTerm%02d") and the page buttons; then the
    //   window is placed at (0, 0.5) of the screen. False at the first required part that
    //   fails (the children made so far are destroyed).
    virtual bool Create(KtWin* pkParent);

    // ---- Non-virtual operations ----

    // Refresh
    //   Fills the current page: the page is held to the last one there is (0 without
    //   entries), the rows are cleared, the page's entries skipped along the effects and then
    //   the items, and the rows filled with the effects left and then with the items.
    void Refresh();

    // NextPage
    //   When (page + 1) x 4 is below the number of effects and items: the next page, refreshed.
    //   Nothing otherwise.
    void NextPage();

    // PreviousPage
    //   On a page above 0: the page before, refreshed. Nothing on page 0.
    void PreviousPage();

    // GetPage
    //   The current page, from 0.
    std::uint32_t GetPage() const { return m_uiPage; }

    // GetRow
    //   Row uiIndex (0-3); null past the last row.
    const Row* GetRow(std::uint32_t uiIndex) const;

private:
    // CreateParts
    //   The steps of Create; false at the first required part that fails.
    bool CreateParts(KtWin* pkParent);

    // CreateRow
    //   Row uiIndex's image, icon slot and texts from the layout builder's scene; false when a
    //   part is missing.
    bool CreateRow(KtLayout& kBuilder, std::uint32_t uiIndex);

    // ClearRow
    //   The row's icon slot emptied and both texts "".
    void ClearRow(Row& kRow);

    // ShowEffect
    //   The row shows the effect's item (the "ItemViewInfo.brn" row named like its
    //   "ChargedEffect.brn" row) and its start and end dates; cleared when either row is
    //   missing.
    void ShowEffect(Row& kRow, std::uint16_t usEffectId, std::uint32_t uiStart,
                    std::uint32_t uiEnd);

    // ShowItem
    //   The row shows the item's view row and its end date ("~ " and the date; an empty term
    //   when it has none); cleared for a null item or one without a view row.
    void ShowItem(Row& kRow, Item* pkItem);

    Row m_akRows[kRowCount];
    std::uint32_t m_uiPage;
};

// CreateChargedItemWin
//   A registered window made by Create under pkParent, not shown; null, nothing registered,
//   when Create fails.
ChargedItemWin* CreateChargedItemWin(KtWin* pkParent);
