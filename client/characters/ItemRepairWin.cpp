/*
 * Carries one repair from the chosen kit to the server's answer, with its state in the window's
 * fields. SetKit and SetTarget load the kit, the costume and their numbers; Refresh needs both and
 * shows them. The repair button comes in through OnCommand and OnButton to RequestRepair, which
 * sends at once or first opens a question whose answer returns through OnEvent to OnAnswer. A sent
 * request stays pending until Reset or Finish. Both run ResetWith, which restores the inventory
 * window before ClearValues empties the fields for the next repair.
 */
#include "client/characters/ItemRepairWin.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "client/characters/Inventory.h"
#include "client/characters/InventoryWinHooks.h"
#include "client/characters/ItemClasses.h"
#include "client/characters/ItemIndexName.h"
#include "client/characters/ItemInfoPredicates.h"
#include "client/characters/ItemNameIndex.h"
#include "client/characters/SystemMessageHook.h"
#include "client/services/BoundedReader.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTable.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/ZoneSend.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinIconSlot.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/MessageBox.h"

// Finish clears it as well as Reset, since both run ResetWith.
bool ItemRepairInProgress = false;

namespace {

// The window made last by CreateWin: the reference the game framework keeps.
NiRefPtr<ItemRepairWin> s_spGlobal;

// The pictures of the layout, in the order they are made.
constexpr const char* kPictures[] = {"Theme", "IconSlot", "WinTitle", "Panel01",
                                     "Plane", "Text02",   "Text03"};

// The font slot of the texts and the repair button's label; the label is centred both ways.
constexpr int kFontSlot = 0;
constexpr std::uint32_t kLabelAlign = KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE;

// The storage types of the keys a costume may have, and their slot counts.
constexpr std::uint16_t kEquipStorage = 8;
constexpr std::uint16_t kBagStorage = 9;

// CostumeAt
//   The class-26 item of the equipment or bag slot the key names; null for any other key, an
//   empty slot or another class.
Class26Item* CostumeAt(std::uint16_t usKey) {
    // The upper 6 bits hold the storage type and the lower 10 the slot: 8197 is 8 x 1024 + 5,
    // equipment slot 5, and 9226 is 9 x 1024 + 10, bag slot 10.
    const std::uint16_t usStorage = usKey >> 10;
    const std::uint32_t uiIndex = usKey & 0x3FFu;
    Item* pkItem = nullptr;
    if (usStorage == kEquipStorage) {
        pkItem = g_kInventory.GetEquippedItem(uiIndex);
    } else if (usStorage == kBagStorage) {
        pkItem = g_kInventory.GetBagItem(uiIndex);
    }
    // The class has to be tested before the cast below, which checks nothing at run time.
    if (pkItem == nullptr || pkItem->GetItemClass() != Item::kCostumeClass) {
        return nullptr;
    }
    return static_cast<Class26Item*>(pkItem);
}

// ShowText
//   The display text as a line of the system-message display.
void ShowText(std::uint32_t uiText) {
    AddSystemMessage(GetTextData(uiText));
}

// PercentOf
//   uiCurrent x 100 / usMaximum, truncated (computed in floating point); 0 for a maximum of 0,
//   and held to the int range, which a value far above its maximum would leave.
int PercentOf(std::uint32_t uiCurrent, std::uint16_t usMaximum) {
    if (usMaximum == 0) {
        return 0;
    }
    // 450 of 1000 gives 45, 1 of 3 gives 33. In 32-bit arithmetic the product would wrap for a
    // current value above 42949672.
    const double dPercent = static_cast<double>(uiCurrent) * 100.0 / usMaximum;
    // Converting a double outside the int range is undefined, so the limit is tested first:
    // 50000000 of 1 would be 5000000000 percent and becomes 2147483647.
    return dPercent >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(dPercent);
}

// KitAmountOf
//   The amount of the "ChargedEffect.brn" row named like the kit's index name, when that row
//   is a repair kit's (kind 27); false otherwise.
bool KitAmountOf(const Item& kKit, std::uint16_t& rusAmount) {
    const std::string_view kName = GetItemIndexName(&kKit);
    // A name of 20 characters fills its field and has no terminator. The extra zeroed byte ends
    // the copy, since FindChargedEffectByName takes a C string.
    char acName[kItemNameSize + 1] = {};
    std::memcpy(acName, kName.data(), kName.size());
    BoundedReader kRow = DataTable::GetRecordReaderOf(FindChargedEffectByName(acName));
    std::uint32_t uiKind = 0;
    std::uint16_t usAmount = 0;
    // The amount is read into a local first, so a short row or another kind leaves rusAmount as it
    // was.
    if (!kRow.Seek(ItemRepairWin::kKitKindOffset) || !kRow.U32(uiKind) ||
        uiKind != ItemRepairWin::kKitKind || !kRow.Seek(ItemRepairWin::kKitAmountOffset) ||
        !kRow.U16(usAmount)) {
        return false;
    }
    rusAmount = usAmount;
    return true;
}

} // namespace

// The part pointers start null because Create may leave parts out; Refresh and ClearValues test
// them before use.
ItemRepairWin::ItemRepairWin()
    : m_pkFrameWork(nullptr), m_bRequestSent(0), m_byKitSlot(0), m_usTargetKey(0), m_usKitAmount(0),
      m_uiCurrent(0), m_usMaximum(0), m_pkAmountText(nullptr), m_pkValueText(nullptr),
      m_pkQuestion(nullptr), m_pkItemSlot(nullptr) {}

ItemRepairWin::~ItemRepairWin() = default;

ItemRepairWin* ItemRepairWin::CreateWin(KtFrameWork* pkFrameWork) {
    ItemRepairWin* pkWin =
        KtCreateWin<ItemRepairWin>([&](ItemRepairWin& kWin) { return kWin.Create(pkFrameWork); });
    // The window is published only after Create and OnPostCreate, so GetGlobal does not give out a
    // half-made one. A failed call leaves the window made earlier in place.
    if (pkWin != nullptr) {
        pkWin->OnPostCreate();
        s_spGlobal = pkWin;
    }
    return pkWin;
}

ItemRepairWin* ItemRepairWin::GetGlobal() {
    // The raw pointer holds no reference; a caller that keeps it beyond ReleaseGlobal needs one of
    // its own.
    return s_spGlobal;
}

void ItemRepairWin::ReleaseGlobal() {
    s_spGlobal = nullptr;
}

bool ItemRepairWin::Create(KtFrameWork* pkFrameWork) {
    m_pkFrameWork = pkFrameWork;
    NiNodePtr spLayout;
    if (!KtLayout::LoadNif(JoinPath(GetMenuDir(), kLayoutFile), spLayout,
                           KtWindowManager::GetInstance().GetTexturePalette())) {
        MessageBoxA(nullptr, kLoadFailText, kLoadFailCaption, MB_OK);
        return false;
    }
    std::int32_t iFrameX = 0;
    std::int32_t iFrameY = 0;
    NiRefPtr<KtImageSet> spFrame =
        KtImageSet::CreateFromLayout(spLayout, "Frame", iFrameX, iFrameY, nullptr);
    if (spFrame == nullptr ||
        !KtWinFrame::Create(0, 0, spFrame, nullptr, pkFrameWork, kWindowName, 0)) {
        return false;
    }
    // The parts are made as children of this window, so the frame has to exist first.
    CreateParts(spLayout, iFrameX, iFrameY);
    const KtScreenSize& kScreen = KtGetScreenSize();
    // The frame was made at (0, 0); a ratio of one half each way centres it.
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.5f, 0.5f);
    return true;
}

void ItemRepairWin::CreateParts(NiNode* pkLayout, std::int32_t iFrameX, std::int32_t iFrameY) {
    KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(kFontSlot));
    CreatePictures(pkLayout, iFrameX, iFrameY);
    CreateButtons(pkLayout, iFrameX, iFrameY, pkFont);
    CreateValues(pkLayout, iFrameX, iFrameY, pkFont);
}

void ItemRepairWin::CreatePictures(NiNode* pkLayout, std::int32_t iFrameX, std::int32_t iFrameY) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    for (const char* pcNode : kPictures) {
        NiRefPtr<KtImageSet> spSet =
            KtImageSet::CreateFromLayout(pkLayout, pcNode, iX, iY, nullptr);
        // The layout gives the node and the frame from the same origin, while a child is placed
        // from its parent's corner: with the frame at (300, 200), a node at (320, 250) goes to
        // (20, 50).
        KtWinImage* pkPicture =
            spSet != nullptr
                ? KtWinImage::CreateImageWin(iX - iFrameX, iY - iFrameY, spSet, this, nullptr, 0)
                : nullptr;
        if (pkPicture != nullptr) {
            pkPicture->SetEnable(false);
        }
    }
}

void ItemRepairWin::CreateButtons(NiNode* pkLayout, std::int32_t iFrameX, std::int32_t iFrameY,
                                  KtFont* pkFont) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    // The id given to each button comes back as the command id in OnCommand, so this table and the
    // switch in OnButton must agree.
    const struct {
        const char* m_pcPrefix;
        std::int32_t m_iId;
        bool m_bLabel;
    } akButtons[] = {{"Cls", kCloseButton, false},
                     {"Btn01", kRepairButton, true},
                     {"Btn02", kCancelButton, false}};
    for (const auto& kButton : akButtons) {
        const std::string kPrefix = kButton.m_pcPrefix;
        NiRefPtr<KtImageSet> spSet =
            KtImageSet::CreateFromLayout(pkLayout, (kPrefix + "Nor").c_str(), iX, iY, nullptr);
        // Only the "Nor" picture decides whether the button is made; without it the loop goes on
        // to the next one.
        if (spSet == nullptr) {
            continue;
        }
        spSet->AddFrameFromLayout(pkLayout, (kPrefix + "Click").c_str());
        spSet->AddFrameFromLayout(pkLayout, (kPrefix + "Over").c_str());
        KtWinBut* pkButton =
            KtWinBut::CreateButton(iX - iFrameX, iY - iFrameY, spSet, this,
                                   static_cast<std::uint32_t>(kButton.m_iId), nullptr, 0);
        if (pkButton == nullptr || !kButton.m_bLabel) {
            continue;
        }
        // As the button's child, the label starts at (0, 0) and takes the button's full size,
        // which gives kLabelAlign the area to centre in.
        KtWinText* pkLabel = KtWinText::CreateText(
            0, 0, pkButton->GetWidth(), pkButton->GetHeight(), pkFont, pkButton, nullptr, 0);
        if (pkLabel != nullptr) {
            pkLabel->SetAlign(kLabelAlign);
            pkLabel->SetText(GetTextData(kRepairLabelText));
            pkLabel->SetEnable(false);
        }
    }
}

void ItemRepairWin::CreateValues(NiNode* pkLayout, std::int32_t iFrameX, std::int32_t iFrameY,
                                 KtFont* pkFont) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    // The member addresses let one loop fill both texts, so the two arrays must keep the same
    // order. A missing node leaves its member null.
    KtWinText** appkValues[] = {&m_pkAmountText, &m_pkValueText};
    const char* apcValues[] = {"TextVal02", "TextVal03"};
    for (std::size_t i = 0; i < 2; i++) {
        if (!KtLayout::GetNodeRect(pkLayout, apcValues[i], iX, iY, iW, iH)) {
            continue;
        }
        *appkValues[i] =
            KtWinText::CreateText(iX - iFrameX, iY - iFrameY, static_cast<std::uint32_t>(iW),
                                  static_cast<std::uint32_t>(iH), pkFont, this, nullptr, 0);
        if (*appkValues[i] != nullptr) {
            (*appkValues[i])->SetEnable(false);
        }
    }
    if (KtLayout::GetNodeRect(pkLayout, "InvItemSlot001", iX, iY, iW, iH)) {
        m_pkItemSlot = KtWinIconSlot::CreateIconSlot(iX - iFrameX, iY - iFrameY, this);
    }
}

void ItemRepairWin::SetKit(std::uint32_t uiBagSlot) {
    // Held as the single byte the request sends; the bag's 144 slots fit in it.
    m_byKitSlot = static_cast<std::uint8_t>(uiBagSlot);
    m_pkKit = g_kInventory.GetBagItem(uiBagSlot);
    std::uint16_t usAmount = 0;
    if (m_pkKit != nullptr && KitAmountOf(*m_pkKit, usAmount)) {
        m_usKitAmount = usAmount;
    }
}

void ItemRepairWin::SetTarget(std::uint16_t usKey) {
    m_usTargetKey = usKey;
    Class26Item* pkCostume = CostumeAt(usKey);
    // Assigned before the test, so a key without a costume also drops the one held before, and
    // Refresh then does nothing.
    m_pkTarget = pkCostume;
    if (pkCostume == nullptr) {
        return;
    }
    // Greyed only once the costume is accepted. ResetWith finds the slot again through
    // m_usTargetKey.
    GreySlot(usKey, true);
    // Both numbers are snapshots. Refresh and RequestRepair work from them, so a later change of
    // the item counts only after another SetTarget.
    m_usMaximum = static_cast<std::uint16_t>(pkCostume->GetChargedValue());
    m_uiCurrent = pkCostume->GetValue32();
}

void ItemRepairWin::Refresh() {
    // The setters may be called in either order; until both have found an item, the window keeps
    // what it showed.
    if (m_pkKit == nullptr || m_pkTarget == nullptr) {
        return;
    }
    if (m_pkItemSlot != nullptr) {
        m_pkItemSlot->SetItem(m_pkTarget);
    }
    char acText[64];
    if (m_pkAmountText != nullptr) {
        std::snprintf(acText, sizeof(acText), "%d", static_cast<int>(m_usKitAmount));
        m_pkAmountText->SetText(acText);
    }
    if (m_pkValueText != nullptr) {
        // 450 of 1000 reads "(450/1000) (45%)". The longest possible text has 33 characters, so
        // the buffer holds it.
        std::snprintf(acText, sizeof(acText), "(%d/%d) (%d%%)", static_cast<int>(m_uiCurrent),
                      static_cast<int>(m_usMaximum), PercentOf(m_uiCurrent, m_usMaximum));
        m_pkValueText->SetText(acText);
    }
}

void ItemRepairWin::OnButton(std::int32_t iButton) {
    switch (iButton) {
    case kCloseButton:
        OnCloseButton();
        break;
    case kRepairButton:
        RequestRepair();
        break;
    case kCancelButton:
        Close();
        break;
    default:
        break;
    }
}

void ItemRepairWin::OnCloseButton() {
    Close();
}

void ItemRepairWin::RequestRepair() {
    if (m_uiCurrent == m_usMaximum) {
        ShowText(kFullText);
        return;
    }
    // Keeps a second press from sending the same request again. The flag falls only in
    // ClearValues.
    if (m_bRequestSent != 0) {
        ShowText(kPendingText);
        return;
    }
    // A current value above the maximum leaves no room at all.
    const bool bFits = m_uiCurrent < m_usMaximum && m_usKitAmount <= m_usMaximum - m_uiCurrent;
    // At 900 of 1000 a kit of 100 fits exactly and is sent, while one of 150 asks first. The
    // comparison of current and maximum has to come first because the difference is unsigned: 1000
    // - 1200 would wrap to 4294967096 and every kit would seem to fit.
    if (bFits) {
        SendRequest();
        return;
    }
    // Nothing is sent yet; the answer arrives later as an event. If no box is made, the press has
    // no effect.
    m_pkQuestion = KtMsgBoxWin::ShowModal(kQuestionKind, GetTextData(kOverfillQuestion));
    if (m_pkQuestion != nullptr) {
        m_pkQuestion->SetListener(this);
    }
}

void ItemRepairWin::OnAnswer(std::int32_t iAnswer) {
    // With the pointer cleared, OnEvent accepts no second answer from this box.
    m_pkQuestion = nullptr;
    if (iAnswer == 0) {
        SendRequest();
        return;
    }
    Reset();
}

void ItemRepairWin::Reset() {
    ResetWith(kResetText);
}

void ItemRepairWin::Finish() {
    ResetWith(kFinishText);
}

void ItemRepairWin::Close() {
    // Without an inventory window nothing happens at all: the values stay and this window is not
    // hidden.
    if (!GetInventoryWinHooks().HasInventoryWin()) {
        return;
    }
    Reset();
    // ResetWith has already hidden a shown window, so this acts only if it is still shown.
    if (IsShow()) {
        KtWindowManager::GetInstance().HideWindow(this);
    }
}

void ItemRepairWin::GreySlot(std::uint16_t usKey, bool bGrey) {
    GetInventoryWinHooks().SetSlotGrey(usKey, bGrey);
}

void ItemRepairWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam) {
    OnButton(static_cast<std::int32_t>(uiCommandId));
}

void ItemRepairWin::OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    // The sender must be the box opened by RequestRepair. Answers from another box, or from one
    // that ClearValues has dropped, go to the frame instead.
    if (uiCode == KtMsgBoxWin::kAnswerEvent && pkSender != nullptr && pkSender == m_pkQuestion &&
        pvData != nullptr) {
        OnAnswer(*static_cast<const std::int32_t*>(pvData));
        return;
    }
    KtWinFrame::OnEvent(uiCode, pvData, pkSender);
}

void ItemRepairWin::SendRequest() {
    std::uint8_t aucBody[kRequestSize];
    // Kit slot 5 and key 8195 (0x2003) give the bytes 05 03 20, the key's low byte first.
    aucBody[0] = m_byKitSlot;
    LittleEndian::StoreU16(aucBody + 1, m_usTargetKey);
    SendZoneMessage(kRepairDepartment, kRepairCommand, aucBody, sizeof(aucBody));
    m_bRequestSent = 1;
}

void ItemRepairWin::ResetWith(std::uint32_t uiText) {
    ItemRepairInProgress = false;
    InventoryWinHooks& kHooks = GetInventoryWinHooks();
    kHooks.SetInventoryMode(0);
    kHooks.ClearItemCursor();
    // Only the kit's slot is stored, so its key is rebuilt in the layout CostumeAt takes apart.
    // Both slots must be restored before ClearValues zeroes the numbers that name them.
    GreySlot(static_cast<std::uint16_t>(Inventory::kTypeBag << 10 | m_byKitSlot), false);
    GreySlot(m_usTargetKey, false);
    if (kHooks.IsInventoryWinShown()) {
        kHooks.HideInventoryWin();
    }
    ShowText(uiText);
    ClearValues();
    if (IsShow()) {
        KtWindowManager::GetInstance().HideWindow(this);
    }
}

void ItemRepairWin::ClearValues() {
    // The framework and part pointers are left alone, since the same window serves the next
    // repair.
    m_bRequestSent = 0;
    // Setting these to null releases the window's references to the two items.
    m_pkKit = nullptr;
    m_pkTarget = nullptr;
    m_byKitSlot = 0;
    m_usTargetKey = 0;
    m_usKitAmount = 0;
    m_uiCurrent = 0;
    m_usMaximum = 0;
    m_pkQuestion = nullptr;
    if (m_pkItemSlot != nullptr) {
        // Emptied directly because Refresh returns early without a costume and would leave the old
        // icon standing.
        m_pkItemSlot->SetItem(nullptr);
    }
}
