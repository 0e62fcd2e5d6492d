/*
 * Shows an item as stacked layers (grade frame, icon, second and third icon) with a count label in
 * the corner. An item object, a bare id, a byte record or a shop entry can fill the slot; each is
 * looked up through the hooks and drawn from the row found. Only SetItem keeps hold of an item,
 * which the tool tip then uses. The count label exists only after Create, and m_bCountEnabled
 * decides whether slot updates may touch it.
 */
#include "client/ui/KtWinIconSlot.h"

#include <climits>
#include <cstdio>

#include "client/services/CountedItem.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtUiHooks.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinText.h"
#include "platform/system/LittleEndian.h"

namespace {

// The count label: its place, size and font slot.
constexpr std::int32_t kCountX = 18;
// The label ends exactly at the slot's lower right corner: 18 + 14 = 32 across and 20 + 12 = 32
// down.
constexpr std::int32_t kCountY = 20;
constexpr std::uint32_t kCountWidth = 14;
constexpr std::uint32_t kCountHeight = 12;
constexpr int kCountFontSlot = 0;

// The slot's size and its icon cells.
constexpr std::uint32_t kSlotSize = 32;

} // namespace

// The picture layers are made here and the label only in Create, which is why the methods below
// test the label for null.
KtWinIconSlot::KtWinIconSlot()
    : m_pkItem(nullptr), m_bCountEnabled(true), m_bSecondIconShown(false), m_iSecondIconIndex(-1) {
    m_kGradeFrame.Create(this);
    CreateSlotQuad(kSlotSize, kSlotSize);
    CreateSecondIconQuad(kSlotSize, kSlotSize);
    m_kThirdIcon.Create(this);
}

KtWinIconSlot::~KtWinIconSlot() {
    // Gives up the item that SetItem stored through AssignCountedItem.
    ReleaseCountedItem(m_pkItem);
}

void KtWinIconSlot::CreateSecondIconQuad(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    m_spSecondIconQuad = KtIconCell::MakeOverlayQuad(uiWidth, uiHeight, m_spSecondIconTexturing);
    AttachChild(m_spSecondIconQuad);
}

bool KtWinIconSlot::Create(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    if (!CreateEmpty(iX, iY, kSlotSize, kSlotSize, pkParent, 0, 0)) {
        return false;
    }
    m_spCountLabel =
        KtWinText::CreateText(kCountX, kCountY, kCountWidth, kCountHeight,
                              KtFont::FromSlotFont(GetFontSlot(kCountFontSlot)), this, nullptr, 0);
    // Without its label the slot counts as not created, and CreateIconSlot then returns null.
    if (m_spCountLabel == nullptr) {
        return false;
    }
    m_spCountLabel->SetAlign(KtWinText::ALIGN_RIGHT);
    if (KtTextNode* pkNode = m_spCountLabel->GetTextNode()) {
        pkNode->SetOutline(1);
    }
    m_spCountLabel->SetEnable(false);
    return true;
}

KtWinIconSlot* KtWinIconSlot::CreateIconSlot(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    return KtCreateWin<KtWinIconSlot>(
        [&](KtWinIconSlot& kSlot) { return kSlot.Create(iX, iY, pkParent); });
}

void KtWinIconSlot::SetShow(bool bShow) {
    KtWinSlotBut::SetShow(bShow);
    // Optional parts follow only when they are in use: the label while counts are enabled, the
    // second icon while one is set. Otherwise showing the slot would bring up a quad that has
    // nothing to show.
    if (m_spCountLabel != nullptr && m_bCountEnabled) {
        m_spCountLabel->SetShow(bShow);
    }
    if (m_bSecondIconShown && m_spSecondIconQuad != nullptr) {
        m_spSecondIconQuad->SetAppCulled(!bShow);
    }
    m_kThirdIcon.SetShow(bShow);
    m_kGradeFrame.SetShow(bShow);
}

void KtWinIconSlot::ShowToolTip() {
    if (GetToolTipWin() != nullptr && m_pkItem != nullptr) {
        // The item is handed over before the tool tip is shown, so the window has its subject by
        // then.
        GetItemWinHooks().SetToolTipItem(m_pkItem);
    }
    KtWin::ShowToolTip();
}

void KtWinIconSlot::SetSecondIcon(const char* pcName, std::int32_t iIndex,
                                  std::uint32_t uiCellWidth, std::uint32_t uiCellHeight) {
    KtIconCell::ShowAtlasCell(m_spSecondIconQuad, m_spSecondIconTexturing, pcName, iIndex,
                              uiCellWidth, uiCellHeight, m_iSecondIconIndex, m_bSecondIconShown);
}

void KtWinIconSlot::ShowViewRow(const KtItemViewInfo& kRow) {
    m_kGradeFrame.SetColors(kRow.m_auiBorder[0], kRow.m_auiBorder[1], kRow.m_auiBorder[2],
                            kRow.m_auiFill[0], kRow.m_auiFill[1], kRow.m_auiFill[2]);
    SetIcon(LoadIconTexture(kRow.m_acIconName), kRow.m_iIconIndex, kSlotSize, kSlotSize);
    SetSecondIcon(kRow.m_acSecondName, kRow.m_iSecondIndex, kSlotSize, kSlotSize);
    m_kThirdIcon.SetCell(kRow.m_acThirdName, kRow.m_iThirdIndex);
    // This also shows the count label while counts are enabled, so SetItem, SetItemById and
    // SetItemRecord settle the count after calling ShowViewRow, not before.
    SetShow(true);
    SetEnable(true);
}

void KtWinIconSlot::ClearSlot() {
    m_kGradeFrame.SetColors(0, 0, 0, 0, 0, 0);
    SetIcon(nullptr, -1, kSlotSize, kSlotSize);
    // The flag is cleared so that a later SetShow(true) leaves the second icon hidden. The stored
    // item is not touched here; SetItem releases it itself.
    m_bSecondIconShown = false;
    if (m_spSecondIconQuad != nullptr) {
        m_spSecondIconQuad->SetAppCulled(true);
    }
    m_kThirdIcon.SetCell(nullptr, -1);
    SetShow(false);
    SetEnable(false);
}

// Uses the label without a null test, so callers must have checked it.
void KtWinIconSlot::HideCount() {
    m_spCountLabel->SetText("");
    m_spCountLabel->SetShow(false);
}

void KtWinIconSlot::HideCountIfEnabled() {
    if (m_spCountLabel != nullptr && m_bCountEnabled) {
        HideCount();
    }
}

void KtWinIconSlot::SetItem(CountedItem* pkItem) {
    if (pkItem == nullptr) {
        ClearSlot();
        HideCountIfEnabled();
        ReleaseCountedItem(m_pkItem);
        return;
    }
    KtItemViewInfo kRow;
    // An item without a view row leaves both the picture and the stored item as they were.
    if (!GetItemWinHooks().GetItemViewInfo(pkItem->GetItemId(), kRow)) {
        return;
    }
    ShowViewRow(kRow);
    if (m_spCountLabel != nullptr) {
        if (pkItem->GetItemClass() == kPercentClass) {
            if (m_bCountEnabled) {
                // The longest text, 2147483647%, needs 12 characters with its terminator, so 32
                // are enough.
                char acText[32];
                GetPercentText(pkItem->GetAmount(), pkItem->GetMaxStack(), acText, sizeof(acText));
                SetCountText(acText);
            } else {
                HideCount();
            }
        } else if (m_bCountEnabled) {
            // Items that cannot stack show no number. With a maximum stack of 99, even a count of
            // 1 is shown.
            if (pkItem->GetMaxStack() < 2) {
                HideCount();
            } else {
                m_spCountLabel->SetTextF("%u", pkItem->GetCount());
                m_spCountLabel->SetShow(true);
            }
        }
    }
    AssignCountedItem(m_pkItem, pkItem);
}

void KtWinIconSlot::SetItemById(std::uint16_t usId) {
    if (usId == kNoItemId) {
        ClearSlot();
        HideCountIfEnabled();
        return;
    }
    KtItemViewInfo kRow;
    if (!GetItemWinHooks().GetItemViewInfo(usId, kRow)) {
        return;
    }
    ShowViewRow(kRow);
    // A bare id carries no amount, so there is no count to show.
    HideCountIfEnabled();
}

void KtWinIconSlot::SetItemRecord(const std::uint8_t* pucRecord) {
    // The id is a 16-bit little-endian number at byte 1, so a record needs at least 3 bytes: 0x34
    // then 0x12 at offsets 1 and 2 give 0x1234. A null record counts as no item.
    const std::uint16_t usId =
        pucRecord != nullptr ? LittleEndian::Load<std::uint16_t>(pucRecord + 1) : kNoItemId;
    if (usId == kNoItemId) {
        ClearSlot();
        HideCountIfEnabled();
        return;
    }
    KtItemViewInfo kRow;
    if (!GetItemWinHooks().GetItemViewInfo(usId, kRow)) {
        return;
    }
    ShowViewRow(kRow);
    if (m_spCountLabel == nullptr || !m_bCountEnabled) {
        return;
    }
    // Without an "ItemInfo" row there is no maximum stack to show.
    std::uint32_t uiMaxStack = 0;
    if (!GetGameHooks().GetItemMaxStack(usId, uiMaxStack) || uiMaxStack < 2) {
        HideCount();
        return;
    }
    // The number shown here is the item's maximum stack, not an amount read from the record.
    m_spCountLabel->SetTextF("%u", uiMaxStack);
    m_spCountLabel->SetShow(true);
}

void KtWinIconSlot::SetShopItem(std::int32_t iId) {
    HideCountIfEnabled();
    KtItemShopViewInfo kEntry;
    // Unlike an item id without a row, an unknown shop entry empties the slot.
    if (iId == -1 || !GetItemWinHooks().GetItemShopViewEntry(iId, kEntry)) {
        ClearSlot();
        return;
    }
    m_kGradeFrame.SetColors(kEntry.m_auiColor[0], kEntry.m_auiColor[1], kEntry.m_auiColor[2], 0, 0,
                            0);
    SetIcon(LoadIconTexture(kEntry.m_acIconName), kEntry.m_iIconIndex, kSlotSize, kSlotSize);
    SetSecondIcon(kEntry.m_acSecondName, kEntry.m_iSecondIndex, kSlotSize, kSlotSize);
    m_kThirdIcon.SetCell(kEntry.m_acThirdName, kEntry.m_iThirdIndex);
    SetShow(true);
    SetEnable(true);
}

void KtWinIconSlot::SetCountVisible(bool bOn) {
    if (m_spCountLabel != nullptr) {
        m_spCountLabel->SetShow(bOn);
    }
    // The flag is stored even without a label, and later SetShow and item calls follow it.
    m_bCountEnabled = bOn;
}

// Does not look at m_bCountEnabled; a caller that respects the switch tests it first, as SetItem
// does.
void KtWinIconSlot::SetCountText(const char* pcText) {
    if (m_spCountLabel != nullptr) {
        m_spCountLabel->SetText(pcText);
        m_spCountLabel->SetShow(true);
    }
}

void KtWinIconSlot::GetPercentText(std::uint32_t uiAmount, std::uint32_t uiMaxStack, char* pcBuffer,
                                   std::size_t uiSize) {
    if (pcBuffer == nullptr || uiSize == 0) {
        return;
    }
    // Worked in 64 bits so that a large amount does not wrap before the division.
    std::uint64_t ullPercent = 0;
    if (uiMaxStack != 0) {
        // Integer division rounds down: 1 of 3 gives 33, and 45 of 60 gives 75. The result may
        // pass 100, as 3 of 2 gives 150. A maximum of 0 stays at 0%.
        ullPercent = static_cast<std::uint64_t>(uiAmount) * 100u / uiMaxStack;
    }
    // The format takes an int, so larger results are held at INT_MAX instead of turning negative.
    const int iPercent = ullPercent > INT_MAX ? INT_MAX : static_cast<int>(ullPercent);
    std::snprintf(pcBuffer, uiSize, "%d%%", iPercent);
}
