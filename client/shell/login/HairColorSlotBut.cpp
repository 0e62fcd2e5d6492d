/*
 * Keeps one colour index per slot and derives the icon, the visibility and the tooltip from it.
 * SetHairColorIndex decides by the colour's table row whether the slot can be seen and clicked;
 * OnClick and ShowToolTip then read the stored index back.
 */
#include "client/shell/login/HairColorSlotBut.h"

#include "client/characters/LookTables.h"
#include "client/services/IconTextures.h"
#include "client/shell/login/LookRowText.h"
#include "client/ui/KtWinFactory.h"

HairColorSlotBut::HairColorSlotBut() : m_ucHairColorIndex(kEmptyIndex) {}

HairColorSlotBut* HairColorSlotBut::CreateHairColorSlotBut(std::int32_t iX, std::int32_t iY,
                                                           KtWin* pkParent) {
    return KtCreateWin<HairColorSlotBut>(
        [&](HairColorSlotBut& kSlot) { return kSlot.CreateSlot(iX, iY, pkParent); });
}

bool HairColorSlotBut::CreateSlot(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    // The right button posts no command of the shop window.
    if (!CreateEmpty(iX, iY, kSlotSize, kSlotSize, pkParent, kClickCommand, kNoRightCommand)) {
        return false;
    }
    CreateSlotQuad(kSlotSize, kSlotSize);
    return true;
}

void HairColorSlotBut::SetHairColorIndex(std::uint8_t ucIndex) {
    m_ucHairColorIndex = ucIndex;
    if (ucIndex != kEmptyIndex && FindHairColorInfo(ucIndex) != nullptr) {
        SetIcon(LoadIconTexture(kIconTexture), ucIndex, kSlotSize, kSlotSize);
        SetShow(true);
        SetEnable(true);
        return;
    }
    // Passes a null texture and cell -1, which drops the icon of a colour set earlier.
    SetIcon(nullptr, -1, kSlotSize, kSlotSize);
    SetShow(false);
    SetEnable(false);
}

void HairColorSlotBut::OnClick() {
    if (IsEmpty()) {
        return;
    }
    KtWin::PostCommand(GetParentWin(), GetCommandId(), m_ucHairColorIndex);
}

void HairColorSlotBut::ShowToolTip() {
    if (GetToolTipWin() == nullptr) {
        return;
    }
    // IsEmpty tests for 0xFF alone, so a stored index without a row still gets here; its lookup
    // yields null, the same input an empty slot gives.
    const std::string kName =
        GetLookRowText(!IsEmpty() ? FindHairColorInfo(m_ucHairColorIndex) : nullptr,
                       kHairColorNameOffset, kHairColorNameSize);
    SetToolTipText(kName.c_str());
    KtWinSlotBut::ShowToolTip();
}
