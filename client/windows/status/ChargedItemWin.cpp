#include "client/windows/status/ChargedItemWin.h"

#include <cstdio>

#include "client/characters/Item.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/shell/ChargedEffectList.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/ChargedTables.h"
#include "client/windows/status/ItemViewRows.h"
#include "client/windows/status/PackedDate.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/WindowLayout.h"
#include "platform/system/LittleEndian.h"

namespace {

// The title is opaque yellow and centred both ways; the names are left-aligned and centred
// vertically, the terms centred both ways, both white.
constexpr std::uint32_t kCentred = KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE;
constexpr std::uint32_t kNameAlign = KtWinText::ALIGN_MIDDLE;

// The room of a row's name: a description is at most its field.
constexpr std::size_t kNameTextSize = kItemViewDescriptionSize + 1;

// The room of a term: two effect dates and the tilde between them.
constexpr std::size_t kTermTextSize = 2 * ChargedItemWin::kEffectDateSize + 2;

// AsText
//   The text window the layout builder made, or null.
KtWinText* AsText(KtWin* pkWin) {
    return pkWin != nullptr ? NiDynamicCast<KtWinText>(pkWin) : nullptr;
}

// ChargedItemAt
//   Charged item uiIndex of both groups in order: of group A while the index is below its
//   count, else item uiIndex - count A of group B; null past the end of both.
Item* ChargedItemAt(std::uint64_t uiIndex) {
    StatusWinHooks& kHooks = GetStatusWinHooks();
    if (uiIndex >= kHooks.CountChargedItems()) {
        return nullptr;
    }
    const std::uint32_t uiIndex32 = static_cast<std::uint32_t>(uiIndex);
    const std::uint32_t uiCountA = kHooks.CountChargedItemsA();
    return uiIndex32 < uiCountA ? kHooks.GetChargedItemA(uiIndex32)
                                : kHooks.GetChargedItemB(uiIndex32 - uiCountA);
}

// GetItemExpiry
//   The packed end date at the item's attribute block (Item::GetExpiry); false for an item
//   without the block or with one whose four bytes do not lie within its record.
bool GetItemExpiry(const Item& kItem, std::uint32_t& ruiDate) {
    const std::uint8_t* pucBlock = kItem.GetAttrBlock();
    const std::uint8_t* pucData = kItem.GetRecord().m_aucData;
    if (pucBlock == nullptr || pucBlock < pucData || pucBlock >= pucData + ItemRecord::kDataSize) {
        return false;
    }
    return LittleEndian::Load(pucData, ItemRecord::kDataSize,
                              static_cast<std::size_t>(pucBlock - pucData), ruiDate);
}

// ShowViewRow
//   The icon shows the view row's item id and the name its description; false, nothing
//   changed, when the row gives no id.
bool ShowViewRow(const ChargedItemWin::Row& kRow, const std::uint8_t* pucView) {
    std::uint16_t usItemId = 0;
    if (!ReadItemViewId(pucView, usItemId)) {
        return false;
    }
    char acName[kNameTextSize];
    ReadItemViewDescription(pucView, acName, sizeof(acName));
    kRow.m_spIcon->SetItemById(usItemId);
    kRow.m_spName->SetText(acName);
    return true;
}

} // namespace

ChargedItemWin::ChargedItemWin() : m_uiPage(0) {}

ChargedItemWin::~ChargedItemWin() = default;

ChargedItemWin* CreateChargedItemWin(KtWin* pkParent) {
    return KtCreateWin<ChargedItemWin>([&](ChargedItemWin& kWin) { return kWin.Create(pkParent); });
}

bool ChargedItemWin::Create(KtWin* pkParent) {
    if (!CreateParts(pkParent)) {
        // The parts made so far are registered windows of their own.
        for (Row& kRow : m_akRows) {
            kRow = Row();
        }
        DestroyChildWindows();
        return false;
    }
    return true;
}

bool ChargedItemWin::CreateParts(KtWin* pkParent) {
    NiNodePtr spLayout;
    KtLayout kBuilder;
    if (!OpenLayoutFrame(*this, kLayoutFile, spLayout, "Panel01", pkParent, nullptr, kWindowName,
                         kBuilder)) {
        return false;
    }
    const std::int32_t iFrameX = kBuilder.GetOriginX();
    const std::int32_t iFrameY = kBuilder.GetOriginY();

    kBuilder.AddPlainImage("Panel02", false);
    kBuilder.AddCommandButton(kCloseCommand, "ClsNor", "ClsOver", "ClsClick", nullptr, false);

    // The help button belongs to the interfaces whose sheet has its looks. Only the node's
    // presence is asked: cutting an image from it would move its mesh.
    if (GetSlotTexture(kHelpTextureSlot) != nullptr &&
        spLayout->FindObjectByName("HelpLinkNor") != nullptr) {
        kBuilder.AddCommandButton(kHelpCommand, "HelpLinkNor", "HelpLinkOver", "HelpLinkClick",
                                  nullptr, false);
    }
    kBuilder.AddText("WinTitle", GetTextData(kTitleText), 1.0f, 1.0f, 0.0f, 1.0f, kCentred);

    AddThemeImage(this, spLayout, iFrameX, iFrameY);

    for (std::uint32_t uiRow = 0; uiRow < kRowCount; uiRow++) {
        if (!CreateRow(kBuilder, uiRow)) {
            return false;
        }
    }

    kBuilder.AddCommandButton(kPreviousCommand, "PrePageNor", "PrePageClick", "PrePageOver",
                              nullptr, false);
    kBuilder.AddCommandButton(kNextCommand, "NextPageNor", "NextPageClick", "NextPageOver", nullptr,
                              false);

    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.0f, 0.5f);
    return true;
}

bool ChargedItemWin::CreateRow(KtLayout& kBuilder, std::uint32_t uiIndex) {
    // The nodes count their rows from 1.
    char acSlot[16];
    char acName[16];
    char acTerm[20];
    std::snprintf(acSlot, sizeof(acSlot), "Slot%02u", uiIndex + 1);
    std::snprintf(acName, sizeof(acName), "ItemTxt%02u", uiIndex + 1);
    std::snprintf(acTerm, sizeof(acTerm), "ItemUseTerm%02u", uiIndex + 1);

    Row& kRow = m_akRows[uiIndex];
    KtWin* pkSlotImage = kBuilder.AddPlainImage(acSlot, false);
    if (pkSlotImage == nullptr) {
        return false;
    }
    kRow.m_spIcon = KtWinIconSlot::CreateIconSlot(kIconInset, kIconInset, pkSlotImage);
    kRow.m_spName =
        AsText(kBuilder.AddImageEx(acName, "", 0, 1.0f, 1.0f, 1.0f, 1.0f, kNameAlign, false, 0));
    kRow.m_spTerm =
        AsText(kBuilder.AddImageEx(acTerm, "", 0, 1.0f, 1.0f, 1.0f, 1.0f, kCentred, false, 0));
    if (kRow.m_spIcon == nullptr || kRow.m_spName == nullptr || kRow.m_spTerm == nullptr) {
        return false;
    }
    kRow.m_spIcon->SetItemById(KtWinIconSlot::kNoItemId);
    return true;
}

void ChargedItemWin::OnShow() {
    KtWinFrame::OnShow();
    Refresh();
}

void ChargedItemWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam /*uiParam*/) {
    switch (uiCommandId) {
    case kCloseCommand:
        KtWin::PostWinMsg(this, MSG_HIDE, 0, 0);
        break;
    case kPreviousCommand:
        PreviousPage();
        break;
    case kNextCommand:
        NextPage();
        break;
    case kHelpCommand:
        OpenHelpWin();
        break;
    default:
        break;
    }
}

const ChargedItemWin::Row* ChargedItemWin::GetRow(std::uint32_t uiIndex) const {
    return uiIndex < kRowCount ? &m_akRows[uiIndex] : nullptr;
}

void ChargedItemWin::Refresh() {
    const ChargedEffectList& kEffects = ChargedEffectList::Get();
    // Worked in 64 bits: neither count nor page can wrap the sums.
    const std::uint64_t uiTotal =
        static_cast<std::uint64_t>(kEffects.GetCount()) + GetStatusWinHooks().CountChargedItems();
    if (static_cast<std::uint64_t>(m_uiPage) * kRowCount >= uiTotal) {
        m_uiPage = uiTotal != 0 ? static_cast<std::uint32_t>((uiTotal - 1) / kRowCount) : 0;
    }
    for (Row& kRow : m_akRows) {
        ClearRow(kRow);
    }

    std::uint64_t uiSkip = static_cast<std::uint64_t>(m_uiPage) * kRowCount;
    const ChargedEffectRecord* pkEffect = kEffects.GetHead();
    while (uiSkip > 0 && pkEffect != nullptr) {
        pkEffect = pkEffect->m_pkNext;
        uiSkip--;
    }
    std::uint32_t uiRow = 0;
    for (; uiRow < kRowCount && pkEffect != nullptr; uiRow++, pkEffect = pkEffect->m_pkNext) {
        ShowEffect(m_akRows[uiRow], pkEffect->m_usEffectId, pkEffect->m_auiValues[0],
                   pkEffect->m_auiValues[1]);
    }
    for (std::uint64_t uiItem = uiSkip; uiRow < kRowCount; uiRow++, uiItem++) {
        ShowItem(m_akRows[uiRow], ChargedItemAt(uiItem));
    }
}

void ChargedItemWin::NextPage() {
    const std::uint64_t uiTotal = static_cast<std::uint64_t>(ChargedEffectList::Get().GetCount()) +
                                  GetStatusWinHooks().CountChargedItems();
    if ((static_cast<std::uint64_t>(m_uiPage) + 1) * kRowCount < uiTotal) {
        m_uiPage++;
        Refresh();
    }
}

void ChargedItemWin::PreviousPage() {
    if (m_uiPage != 0) {
        m_uiPage--;
        Refresh();
    }
}

void ChargedItemWin::ClearRow(Row& kRow) {
    if (kRow.m_spIcon == nullptr) {
        // Before Create there are no rows to clear.
        return;
    }
    kRow.m_spIcon->SetItemById(KtWinIconSlot::kNoItemId);
    kRow.m_spName->SetText("");
    kRow.m_spTerm->SetText("");
}

void ChargedItemWin::ShowEffect(Row& kRow, std::uint16_t usEffectId, std::uint32_t uiStart,
                                std::uint32_t uiEnd) {
    if (kRow.m_spIcon == nullptr) {
        return;
    }
    char acEffectName[kChargedNameSize + 1];
    const std::uint8_t* pucView =
        ReadChargedText(FindChargedEffect(usEffectId), kChargedEffectNameOffset, acEffectName)
            ? FindItemViewInfoByName(acEffectName)
            : nullptr;
    if (pucView == nullptr || !ShowViewRow(kRow, pucView)) {
        ClearRow(kRow);
        return;
    }
    char acStart[kEffectDateSize] = {};
    char acEnd[kEffectDateSize] = {};
    FormatPackedDate(uiStart, acStart, sizeof(acStart));
    FormatPackedDate(uiEnd, acEnd, sizeof(acEnd));
    char acTerm[kTermTextSize];
    std::snprintf(acTerm, sizeof(acTerm), "%s~%s", acStart, acEnd);
    kRow.m_spTerm->SetText(acTerm);
}

void ChargedItemWin::ShowItem(Row& kRow, Item* pkItem) {
    if (kRow.m_spIcon == nullptr) {
        return;
    }
    if (pkItem == nullptr || !ShowViewRow(kRow, pkItem->GetView())) {
        ClearRow(kRow);
        return;
    }
    std::uint32_t uiDate = 0;
    if (!GetItemExpiry(*pkItem, uiDate)) {
        return;
    }
    char acDate[kItemDateSize] = {};
    FormatPackedDate(uiDate, acDate, sizeof(acDate));
    char acTerm[kItemDateSize + 2];
    std::snprintf(acTerm, sizeof(acTerm), "~ %s", acDate);
    kRow.m_spTerm->SetText(acTerm);
}
