#pragma once

// The plain slot: a slot button whose icon is set only through the cell operations
// (SetIconTexture, SetIconCell, CreateIconQuad); SetIcon does nothing.

#include <cstdint>

#include "client/ui/KtWinSlotBut.h"

class KtWinPlainSlot : public KtWinSlotBut {
public:
    // KtWinPlainSlot
    //   KtWinSlotBut's defaults.
    KtWinPlainSlot();

    // SetIcon
    //   Nothing: this slot's owner sets the texture and the cell itself.
    void SetIcon(NiTexture* pkTexture, std::int32_t iIndex, std::uint32_t uiCellWidth,
                 std::uint32_t uiCellHeight) override;

    // KtWinSlotBut's creation operations stay reachable beside the one below.
    using KtWinSlotBut::Create;

    // Create
    //   The right-click button without images at (x, y), uiWidth x uiHeight, under the
    //   parent, then its slot quad of that size; true.
    virtual bool Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                        std::uint32_t uiHeight, KtWin* pkParent);

    // CreatePlainSlot
    //   A registered plain slot made by Create, or null (nothing registered) on failure.
    static KtWinPlainSlot* CreatePlainSlot(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                           std::uint32_t uiHeight, KtWin* pkParent);
};

using KtWinPlainSlotPtr = NiRefPtr<KtWinPlainSlot>;
