#pragma once

// The row button of the scrolling list (SlideListWin): a right-click button that carries the
// row's text cells, a selected flag and the row's index. A click posts message 5 (command id,
// row index) and a right click message 5 (right command id, row index) to the parent (the
// list). While selected the row shows its selected look, state 4: frame 1 when the set has two
// frames or more. Its other looks: state 0 frame 0, state 2 frame 2 and state 3 frame 3 when
// the set has them, else frame 0; state 1 keeps the frame shown. With the usual two row frames
// (normal, over) a row shows frame 0 normally and under the mouse, frame 1 while selected.

#include <cstdint>
#include <vector>

#include "client/ui/KtImageSet.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWinRClickBut.h"

class KtWinLayoutBut : public KtWinRClickBut {
public:
    // The selected look, beyond KtWinBut's four.
    static constexpr std::uint32_t STATE_SELECTED = 4;

    // KtWinLayoutBut
    //   KtWinRClickBut's defaults, no cells, not selected, row index -1.
    KtWinLayoutBut();

    // ~KtWinLayoutBut
    //   Frees the cell sequence; the cell windows belong to the window manager.
    ~KtWinLayoutBut() override;

    // ---- KtWin overrides ----

    // ProcessMouse
    //   KtWinRClickBut's step, then state 4 while selected (every frame, so a selected row
    //   keeps its look).
    void ProcessMouse(bool& rbHit) override;

    // ---- KtWinBut / KtWinRClickBut overrides ----

    // OnClick
    //   Posts message 5 (command id, row index) to the parent window; nothing without one.
    void OnClick() override;

    // OnRightClick
    //   Posts message 5 (right command id, row index) to the parent window; nothing without
    //   one.
    void OnRightClick() override;

    // SetState
    //   Stores the state; when it changed, selects the look's frame (see above; no hook
    //   call). State 1 and values above 4 leave the frame shown.
    void SetState(std::uint32_t uiState) override;

    // ---- Non-virtual operations ----

    // AddCell
    //   Appends a text cell window of the row (not owned); nothing for null.
    void AddCell(KtWin* pkCell);

    // GetCellCount / GetCell
    //   The number of cells; cell uiIndex, or null past the last.
    std::uint32_t GetCellCount() const { return static_cast<std::uint32_t>(m_kCells.size()); }
    KtWin* GetCell(std::uint32_t uiIndex) const;

    // SetSelected / IsSelected
    //   Whether the row is selected (shows state 4 from its next mouse step).
    void SetSelected(bool bSelected) { m_bSelected = bSelected; }
    bool IsSelected() const { return m_bSelected; }

    // SetRowIndex / GetRowIndex
    //   The row's index, the parameter both clicks post; the list sets it for each row.
    void SetRowIndex(std::int32_t iRowIndex) { m_iRowIndex = iRowIndex; }
    std::int32_t GetRowIndex() const { return m_iRowIndex; }

    // ---- Factory (through KtCreateWin; null, nothing registered, on failure) ----

    // CreateButton
    //   A row button showing pkSet (KtWinRClickBut's Create); null without a set.
    static KtWinLayoutBut* CreateButton(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet,
                                        KtWin* pkParent, std::uint32_t uiCommandId,
                                        std::int32_t iRightCommandId);

private:
    std::vector<KtWin*> m_kCells;
    bool m_bSelected;
    std::int32_t m_iRowIndex;
};
