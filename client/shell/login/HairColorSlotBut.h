#pragma once

// One hair-colour slot of the hair shop: a 32 x 32 slot showing a cell of the "HairColor"
// icon texture. A click on a slot that holds a colour posts command 12 with the colour index
// to its parent window; the tooltip names the colour.

#include <cstdint>

#include "client/ui/KtWinSlotBut.h"

class KtWin;

class HairColorSlotBut : public KtWinSlotBut {
public:
    // The empty slot's colour index, the slot's side and its click command.
    static constexpr std::uint8_t kEmptyIndex = 0xFF;
    static constexpr std::uint32_t kSlotSize = 32;
    static constexpr std::uint32_t kClickCommand = 12;
    static constexpr std::int32_t kNoRightCommand = -1;

    // The icon texture the colours are cut from.
    static constexpr const char* kIconTexture = "HairColor";

    // HairColorSlotBut
    //   KtWinSlotBut's defaults, empty.
    HairColorSlotBut();

    // CreateHairColorSlotBut
    //   The factory: a registered 32 x 32 slot at (x, y) under the parent with command 12,
    //   empty; null when Create fails (nothing is left registered).
    static HairColorSlotBut* CreateHairColorSlotBut(std::int32_t iX, std::int32_t iY,
                                                    KtWin* pkParent);

    // ---- Overrides ----

    // OnClick
    //   When the slot holds a colour, posts its command id with the colour index to the
    //   parent window; an empty slot posts nothing.
    void OnClick() override;

    // ShowToolTip
    //   The colour's name (its row's name column) becomes the tooltip text; then the
    //   tooltip window is filled, shown, placed and raised and recorded as the frame's tooltip
    //   (KtWin's step). Nothing without a tooltip window; no text for an empty slot or a
    //   colour without a row.
    void ShowToolTip() override;

    // ---- Non-virtual operations ----

    // CreateSlot
    //   KtWinRClickBut's CreateEmpty of 32 x 32 at (x, y) under the parent with command 12,
    //   then the slot quad; true.
    bool CreateSlot(std::int32_t iX, std::int32_t iY, KtWin* pkParent);

    // SetHairColorIndex
    //   With a colour row for the index (0xFF, the empty mark, never has one): the slot shows the
    //   index's cell of "HairColor" at 32 x 32 and is shown and enabled; without one it shows
    //   nothing and is hidden and disabled. The index is stored either way.
    void SetHairColorIndex(std::uint8_t ucIndex);

    // GetHairColorIndex / IsEmpty
    //   The colour index shown (0xFF empty).
    std::uint8_t GetHairColorIndex() const { return m_ucHairColorIndex; }
    bool IsEmpty() const { return m_ucHairColorIndex == kEmptyIndex; }

private:
    std::uint8_t m_ucHairColorIndex;
};
