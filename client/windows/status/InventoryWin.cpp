/*
 * Builds the inventory window from its layout and runs its page tabs, bag and equipment slots,
 * money texts, MiniMon switch and two side pages. Create makes the slot buttons for all bag pages
 * at once, and paging then only changes which 24 are active, with m_uiPageBase as the first slot
 * of the current page. Clicks and dialog answers arrive in OnCommand, which switches pages, starts
 * drags or sends requests through the status hooks; item changes come in through SetSlotItem.
 * Update runs once a frame for the clear effect, the money and the page locks. Other code reaches
 * the window through a global pointer, which SetInventoryWin must set, and through the answers
 * object at the end.
 */
#include "client/windows/status/InventoryWin.h"

#include <cinttypes>
#include <cstdio>

#include "client/characters/Inventory.h"
#include "client/characters/InventoryWinHooks.h"
#include "client/characters/ItemRepairWin.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/characters/Money.h"
#include "client/characters/PlayerData.h"
#include "client/characters/SystemMessageHook.h"
#include "client/services/ChargedEffectHooks.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/FixedList.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/InvWin.h"
#include "client/windows/status/InventoryPages.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "client/windows/status/LotInputWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/WindowLayout.h"
#include "engine-ext/LoadNifAsNode.h"
#include "engine/core/scene/NiNode.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

// The mode is a plain global shared with other code, which writes it through SetInventoryMode
// below. Here mode 6 blocks the right click on equipment, and mode 7 makes OnHide post the cancel
// message.
std::uint32_t InventoryMode = 0;
// A slot key packs a storage type and an index, taken apart by SlotKeyStorage and SlotKeyIndex.
// The split and sale answers in OnCommand carry only a count, so this key must still name the
// source slot when the answer arrives.
std::uint16_t g_usPendingSourceKey = 0;
std::uint16_t g_usPendingTargetKey = 0;

namespace {

// Holds no reference, so it does not keep the window alive; the destructor clears it when it still
// points to the window being destroyed.
InventoryWin* g_pkInventoryWin = nullptr;

// The font slots and alignments of the texts.
constexpr int kTitleFont = 7;
constexpr int kMoneyFont = 2;
constexpr int kMiniMonFont = 1;

// The tab nodes of the six pages (each + "Off", "Dis", "On") and their number images.
constexpr const char* kTabNodes[InventoryWin::kPageCount] = {"InvFitTab", "InvSecTab", "Inv3rdTab",
                                                             "Inv4thTab", "Inv5thTab", "Inv6thTab"};

// The tab tooltips: a locked page, the shown free and extension page, another free and
// extension page.
constexpr std::uint32_t kLockedTabText = 3656728652;
constexpr std::uint32_t kShownFreeTabText = 927110286;
constexpr std::uint32_t kShownExtensionTabText = 676560778;
constexpr std::uint32_t kFreeTabText = 3673745733;
constexpr std::uint32_t kExtensionTabText = 3605658160;

constexpr std::uint32_t kCompensationTabText = 2324802258;
constexpr std::uint32_t kChargedTabText = 3120092970;

// The money units' images and texts, copper to gem, with the images' tooltips.
constexpr const char* kMoneyImages[InventoryWin::kMoneyUnits] = {"CopperBtn", "SilverBtn",
                                                                 "GoldBtn", "GemBtn"};
constexpr const char* kMoneyInputs[InventoryWin::kMoneyUnits] = {"CopperInput", "SilverInput",
                                                                 "GoldInput", "GemInput"};
constexpr std::uint32_t kMoneyTexts[InventoryWin::kMoneyUnits] = {2293209589, 2562037231,
                                                                  1201903011, 1197446809};

// MiniMon: the button's tooltip (second table), the labels and the messages.
constexpr std::uint32_t kMiniMonToolTip = 2970667271;
constexpr std::uint32_t kMiniMonOffLabel = 1874639786;
constexpr std::uint32_t kMiniMonOnLabel = 1874621874;
constexpr std::uint32_t kMiniMonUnusableMessage = 3438860748;
constexpr std::uint32_t kMiniMonOnMessage = 3422149068;
constexpr std::uint32_t kMiniMonOffMessage = 3287931154;

// The charged and compensation pages' requests.
constexpr std::uint16_t kItemDepartment = 12;
constexpr std::uint16_t kChargedPageCommand = 32;
constexpr std::uint16_t kCompensationPageCommand = 44;

// Where the window sits: fractions of the screen.
constexpr float kPlaceX = 0.82f;
constexpr float kPlaceY = 0.58f;

// AsImage
//   The image window the builder made, or null.
KtWinImage* AsImage(KtWin* pkWin) {
    return pkWin != nullptr ? NiDynamicCast<KtWinImage>(pkWin) : nullptr;
}

// ShowIf
//   Shows or hides a window that may be missing.
void ShowIf(KtWin* pkWin, bool bShow) {
    if (pkWin != nullptr) {
        pkWin->SetShow(bShow);
    }
}

// AddTabButton
//   A tab button from the layout node at its place under the parent; null when the node or the
//   button is missing.
InvTabBut* AddTabButton(NiNode* pkLayout, const char* pcNode, std::int32_t iOriginX,
                        std::int32_t iOriginY, KtWin* pkParent, std::uint32_t uiCommand) {
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    NiRefPtr<KtImageSet> spSet = KtImageSet::CreateFromLayout(pkLayout, pcNode, iX, iY, nullptr);
    if (spSet == nullptr) {
        return nullptr;
    }
    // The image set reports its place in layout coordinates, while a child window is placed
    // relative to its parent, so the frame's origin is taken off. A node at x 300 in a frame at x
    // 250 gives a button at x 50.
    InvTabBut* pkTab = CreateInvTabBut(iX - iOriginX, iY - iOriginY, spSet, pkParent, uiCommand);
    if (pkTab != nullptr) {
        // Only the tooltip window is set here. The texts follow later: RefreshLocks gives the page
        // tabs theirs on each update, and Create sets the one of the compensation tab.
        pkTab->SetToolTipWin(GetMultiLineTextWin());
    }
    return pkTab;
}

} // namespace

// Slot members use -1 for "no slot", because 0 is a valid bag slot. The drag holder is marked as
// an item drag once and for all here.
InventoryWin::InventoryWin()
    : m_pkOwner(nullptr), m_kDragHolder{nullptr, nullptr, 0, KT_DRAG_RECORD_ITEM}, m_uiPageBase(0),
      m_ucSplitPending(0), m_usGoodsItemId(0), m_iUseSourceSlot(-1), m_iUseTargetSlot(-1),
      m_iPendingClass30Slot(-1), m_fClearDuration(0.0f), m_fClearStart(0.0f),
      m_bClearRunning(false), m_fNow(0.0f), m_ucStoreSlot(0), m_ucMiniMonUsable(0),
      m_ucMiniMonVisible(0), m_ucMiniMonState(0), m_pkSellConfirmBox(nullptr),
      m_pkTargetConfirmBox(nullptr) {}

InventoryWin::~InventoryWin() {
    // The drag holder is a member, so the global drag pointer would dangle if the window died in
    // the middle of a drag. The comparison leaves a drag that belongs to another window alone.
    if (g_pkDragObject == &m_kDragHolder) {
        g_pkDragObject = nullptr;
    }
    if (g_pkInventoryWin == this) {
        g_pkInventoryWin = nullptr;
    }
}

// The new window is not entered in the global pointer here. GetInventoryWin does not return it
// until SetInventoryWin has been called.
InventoryWin* CreateInventoryWin(KtFrameWork* pkOwner) {
    return KtCreateWin<InventoryWin>([&](InventoryWin& kWin) { return kWin.Create(pkOwner); });
}

InventoryWin* GetInventoryWin() {
    return g_pkInventoryWin;
}

void SetInventoryWin(InventoryWin* pkWin) {
    g_pkInventoryWin = pkWin;
}

// Builds the window in layout order. Only the layout frame, the WinTitle node and the title text
// are required and make it return false; any other image, button or slot may be missing and leaves
// a null pointer. That is why the other methods test each member before using it.
bool InventoryWin::Create(KtFrameWork* pkOwner) {
    m_pkOwner = pkOwner;
    NiTexturePalette* pkPalette = KtWindowManager::GetInstance().GetTexturePalette();

    // 1. The clear effect shown on an item that another item was used on; the window works
    // without it.
    m_spClearEffect = LoadNifAsNode(JoinPath(GetEffectDir(), kClearEffectFile), pkPalette);
    if (m_spClearEffect != nullptr) {
        // The controllers are gathered once at load, so PlayClearEffect can restart them and ask
        // for their end time without walking the effect's tree again.
        m_kClearControllers.Collect(m_spClearEffect);
    }

    // 2. The layout, the frame and the window.
    NiNodePtr spLayout;
    KtLayout kBuilder;
    if (!OpenLayoutFrame(*this, kLayoutFile, spLayout, "Frame", nullptr, pkOwner, kWindowName,
                         kBuilder)) {
        return false;
    }
    const std::int32_t iFrameX = kBuilder.GetOriginX();
    const std::int32_t iFrameY = kBuilder.GetOriginY();
    // Checked before any child is added, so a layout without the title node is turned down early.
    if (spLayout->FindObjectByName("WinTitle") == nullptr) {
        return false;
    }

    // 3. The background, the close and help buttons and the title.
    AddThemeImage(this, spLayout, iFrameX, iFrameY);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    for (const char* pcNode : {"Panel01", "Panel02", "Plane01", "Object02", "Panel03"}) {
        kBuilder.AddPlainImage(pcNode, false);
    }
    kBuilder.AddButton("ClsNor", "ClsClick", "ClsOver");
    if (GetSlotTexture(kHelpTextureSlot) != nullptr) {
        AddHelpButton(kBuilder, kHelpCommand);
    }
    if (AddNodeText(spLayout, "WinTitle", iFrameX, iFrameY, kTitleFont, KtWinText::ALIGN_CENTRE,
                    GetTextData(kTitleText), this) == nullptr) {
        return false;
    }

    // 4. The page tabs with their disabled and selected images and the page numbers.
    char acNode[32];
    for (std::uint32_t uiPage = 0; uiPage < kPageCount; uiPage++) {
        // The node name is the tab's base name plus a suffix: page 0 uses InvFitTabOff,
        // InvFitTabDis and InvFitTabOn. The command id is the first tab command plus the page, and
        // OnCommand subtracts it again to get the page, so the tab ids must stay consecutive.
        std::snprintf(acNode, sizeof(acNode), "%sOff", kTabNodes[uiPage]);
        m_aspPageTab[uiPage] =
            AddTabButton(spLayout, acNode, iFrameX, iFrameY, this, kFirstTabCommand + uiPage);
        std::snprintf(acNode, sizeof(acNode), "%sDis", kTabNodes[uiPage]);
        m_aspPageDis[uiPage] = AsImage(kBuilder.AddPlainImage(acNode, false));
        ShowIf(m_aspPageDis[uiPage], false);
        std::snprintf(acNode, sizeof(acNode), "%sOn", kTabNodes[uiPage]);
        m_aspPageOn[uiPage] = AsImage(kBuilder.AddPlainImage(acNode, false));
        ShowIf(m_aspPageOn[uiPage], uiPage == 0);
    }
    // The page numbers lie over their tabs: they take no mouse input, so that clicks and drops
    // reach the tabs.
    for (std::uint32_t uiPage = 0; uiPage < kPageCount; uiPage++) {
        std::snprintf(acNode, sizeof(acNode), "Num%02u", uiPage + 1);
        if (KtWin* pkNumber = kBuilder.AddPlainImage(acNode, false)) {
            pkNumber->SetEnable(false);
        }
    }

    // 5. The compensation tab, the charged items button and the icon slot image.
    InvTabBut* pkCompensationTab =
        AddTabButton(spLayout, "PCBangOff", iFrameX, iFrameY, this, kCompensationTabCommand);
    if (pkCompensationTab != nullptr) {
        pkCompensationTab->SetToolTipText(GetTextData(kCompensationTabText));
    }
    m_spCompensationOn = AsImage(kBuilder.AddPlainImage("PCBangOn", false));
    m_spCompensationDis = AsImage(kBuilder.AddPlainImage("PCBangDis", false));
    ShowIf(m_spCompensationOn, false);
    ShowIf(m_spCompensationDis, false);
    if (KtWin* pkCharged = kBuilder.AddCommandButton(kChargedTabCommand, "InvCommercialOff",
                                                     nullptr, nullptr, nullptr, false)) {
        pkCharged->SetToolTipWin(GetMultiLineTextWin());
        pkCharged->SetToolTipText(GetTextData(kChargedTabText));
    }
    m_spChargedOn = AsImage(kBuilder.AddPlainImage("InvCommercialOn", false));
    m_spChargedDis = AsImage(kBuilder.AddPlainImage("InvCommercialDis", false));
    ShowIf(m_spChargedOn, false);
    ShowIf(m_spChargedDis, false);
    kBuilder.AddPlainImage("IconSlot", false);

    // 6. The equipment slots: a button one pixel inside each node that has one.
    KtWin* pkToolTip = ItemToolTipWin::GetInstance();
    for (std::uint32_t ui = 0; ui < kEquipNodeCount; ui++) {
        std::snprintf(acNode, sizeof(acNode), "EquipSlot%03u", ui + 1);
        KtWin* pkImage = kBuilder.AddPlainImage(acNode, false);
        // kEquipMap turns the order of the layout nodes into equipment slot numbers. An entry of 0
        // means the node is only a picture, so no button is made for equipment slot 0. Each other
        // entry must be below kEquipSlots, since it indexes m_aspEquip unchecked.
        const std::uint32_t uiEquip = kEquipMap[ui];
        if (pkImage == nullptr || uiEquip == 0) {
            continue;
        }
        InvWin* pkSlot = CreateInvWin(pkImage->GetX() + 1, pkImage->GetY() + 1, uiEquip, this);
        if (pkSlot == nullptr) {
            continue;
        }
        pkSlot->SetItem(nullptr);
        pkSlot->SetCommandId(kEquipLeftCommand);
        pkSlot->SetRightCommand(kEquipRightCommand);
        pkSlot->SetStorageType(InvWin::kEquipStorage);
        pkSlot->SetToolTipWin(pkToolTip);
        // Equipment slots are active from the start because they do not depend on the page. The
        // bag slots below are not activated here; SelectBagPage does that at the end of Create.
        pkSlot->SetActive(true);
        pkSlot->SetOverlayVisible(true);
        m_aspEquip[uiEquip] = pkSlot;
    }

    // 7. The bag slots: six buttons (one per page) one pixel inside each of the 24 nodes.
    for (std::uint32_t ui = 0; ui < kPageSlots; ui++) {
        std::snprintf(acNode, sizeof(acNode), "InvItemSlot%03u", ui + 1);
        KtWin* pkImage = kBuilder.AddPlainImage(acNode, false);
        if (pkImage == nullptr) {
            continue;
        }
        for (std::uint32_t uiPage = 0; uiPage < kPageCount; uiPage++) {
            // Slots are numbered page by page: node 5 on page 2 is slot 5 + 2 * 24 = 53. The six
            // buttons of a node share one place, so only those of one page may be active at a
            // time.
            const std::uint32_t uiSlot = ui + uiPage * kPageSlots;
            InvWin* pkSlot = CreateInvWin(pkImage->GetX() + 1, pkImage->GetY() + 1, uiSlot, this);
            if (pkSlot == nullptr) {
                continue;
            }
            pkSlot->SetItem(nullptr);
            pkSlot->SetCommandId(kBagLeftCommand);
            pkSlot->SetRightCommand(kBagRightCommand);
            pkSlot->SetStorageType(InvWin::kBagStorage);
            pkSlot->SetToolTipWin(pkToolTip);
            pkSlot->SetOverlayVisible(true);
            m_aspBag[uiSlot] = pkSlot;
        }
    }

    // 8. The money: the unit images with their tooltips, the amounts right-aligned over the
    // input nodes.
    for (std::uint32_t uiUnit = 0; uiUnit < kMoneyUnits; uiUnit++) {
        if (KtWin* pkImage = kBuilder.AddPlainImage(kMoneyImages[uiUnit], false)) {
            pkImage->SetToolTipWin(GetMultiLineTextWin());
            pkImage->SetToolTipText(GetTextData(kMoneyTexts[uiUnit]));
        }
        // The amount starts as "0" and is replaced by the first Update. The text is null when its
        // node is missing.
        m_aspMoney[uiUnit] = AddNodeText(spLayout, kMoneyInputs[uiUnit], iFrameX, iFrameY,
                                         kMoneyFont, KtWinText::ALIGN_RIGHT, "0", this);
    }

    // 9. MiniMon: the switch and its label, hidden until the equipment allows it.
    m_spMiniMonButton = NiDynamicCast<KtWinBut>(kBuilder.AddCommandButton(
        kMiniMonCommand, "MiniMonNor", "MiniMonClick", nullptr, nullptr, false));
    if (m_spMiniMonButton != nullptr) {
        m_spMiniMonButton->SetToolTipWin(GetMultiLineTextWin());
        m_spMiniMonButton->SetToolTipText(GetTextData2(kMiniMonToolTip));
        m_spMiniMonButton->SetShow(false);
        m_spMiniMonButton->SetEnable(false);
        std::int32_t iW = 0;
        std::int32_t iH = 0;
        KtLayout::GetNodeRect(spLayout, "MiniMonNor", iX, iY, iW, iH);
        m_spMiniMonLabel = KtWinText::CreateText(
            iX - iFrameX, iY - iFrameY, static_cast<std::uint32_t>(iW),
            static_cast<std::uint32_t>(iH), KtFont::FromSlotFont(GetFontSlot(kMiniMonFont)), this,
            nullptr, 0);
        if (m_spMiniMonLabel != nullptr) {
            m_spMiniMonLabel->SetAlign(KtWinText::ALIGN_MIDDLE);
            m_spMiniMonLabel->SetText("");
            // The label lies over the button, so it takes no input and clicks reach the button
            // below. ApplyMiniMonVisibility keeps to this by enabling the button alone.
            m_spMiniMonLabel->SetEnable(false);
            m_spMiniMonLabel->SetShow(false);
        }
    }

    // 10. The two side pages over the bag slots, the place, page 0.
    m_spChargedPage = CreateChargedItemInvenWin();
    if (m_spChargedPage != nullptr) {
        AttachChild(m_spChargedPage);
        m_spChargedPage->UpdateProperties();
    }
    m_spCompensationPage = CreateCompensationInvWin();
    if (m_spCompensationPage != nullptr) {
        AttachChild(m_spCompensationPage);
        m_spCompensationPage->UpdateProperties();
    }
    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kPlaceX, kPlaceY);
    // Comes last because it works on the bag slots, the selected images and both side pages, which
    // must all exist by now. It also hides the side pages just attached.
    SelectBagPage(0);
    return true;
}

// Bag slots are all activated first, but SelectBagPage then leaves only those of page 0 active.
// The lasting effect is page 0 shown and every equipment slot active.
void InventoryWin::ResetPages() {
    for (NiRefPtr<InvWin>& rspSlot : m_aspBag) {
        if (rspSlot != nullptr) {
            rspSlot->SetActive(true);
            rspSlot->Update(0.0f);
        }
    }
    for (NiRefPtr<InvWin>& rspSlot : m_aspEquip) {
        if (rspSlot != nullptr) {
            rspSlot->SetActive(true);
            rspSlot->Update(0.0f);
        }
    }
    SelectBagPage(0);
}

// Switches to a bag page and closes any side page. All bag slots are turned off before the 24 of
// the page are turned on, so the result does not depend on what was shown before. A page number
// out of range changes nothing.
void InventoryWin::SelectBagPage(std::uint32_t uiPage) {
    if (uiPage >= kPageCount) {
        return;
    }
    for (NiRefPtr<KtWinImage>& rspOn : m_aspPageOn) {
        ShowIf(rspOn, false);
    }
    ShowIf(m_aspPageOn[uiPage], true);

    for (NiRefPtr<InvWin>& rspSlot : m_aspBag) {
        if (rspSlot != nullptr) {
            rspSlot->SetActive(false);
            rspSlot->Update(0.0f);
        }
    }
    // Remembers the page as its first slot: page 2 gives base 48 and slots 48 to 71. Update and
    // OnHide divide by kPageSlots to get the page number back.
    m_uiPageBase = uiPage * kPageSlots;
    for (std::uint32_t ui = m_uiPageBase; ui < m_uiPageBase + kPageSlots; ui++) {
        if (m_aspBag[ui] != nullptr) {
            m_aspBag[ui]->SetActive(true);
            m_aspBag[ui]->Update(0.0f);
        }
    }

    if (m_spChargedPage != nullptr) {
        m_spChargedPage->SetShow(false);
        m_spChargedPage->SetEnableTree(false);
    }
    if (m_spCompensationPage != nullptr) {
        m_spCompensationPage->SetShow(false);
        m_spCompensationPage->SetEnableTree(false);
    }
    ShowIf(m_spChargedOn, false);
    ShowIf(m_spCompensationOn, false);

    g_kInventory.ClearSlotIcons();
    RefreshCompensationPage();
}

void InventoryWin::ShowChargedPage() {
    ShowSidePage(true);
}

void InventoryWin::ShowCompensationPage() {
    ShowSidePage(false);
}

// Puts one side page in place of the bag slots and asks the server for its contents. m_uiPageBase
// is left alone, so OnHide can return to the bag page that was open before.
void InventoryWin::ShowSidePage(bool bCharged) {
    for (NiRefPtr<KtWinImage>& rspOn : m_aspPageOn) {
        ShowIf(rspOn, false);
    }
    for (NiRefPtr<InvWin>& rspSlot : m_aspBag) {
        if (rspSlot != nullptr) {
            rspSlot->SetActive(false);
            rspSlot->Update(0.0f);
        }
    }
    // The two pages have different types, so both arms are cast to KtWin to give the conditional
    // one common type.
    KtWin* pkShown =
        bCharged ? static_cast<KtWin*>(m_spChargedPage) : static_cast<KtWin*>(m_spCompensationPage);
    KtWin* pkHidden =
        bCharged ? static_cast<KtWin*>(m_spCompensationPage) : static_cast<KtWin*>(m_spChargedPage);
    ShowIf(bCharged ? m_spChargedOn : m_spCompensationOn, true);
    if (pkShown != nullptr) {
        pkShown->SetShow(true);
        pkShown->SetEnableTree(true);
    }
    ShowIf(pkHidden, false);
    ShowIf(bCharged ? m_spCompensationOn : m_spChargedOn, false);
    g_kInventory.ClearSlotIcons();
    RefreshCompensationPage();
    // The old charged entries are dropped and the page is redrawn before the request goes out, so
    // it does not show stale items while the answer is on its way. This happens for the
    // compensation page too.
    GetChargedItemList().Clear();
    RefreshChargedPage();
    // The page's first request: its page number.
    std::uint32_t uiPage = 0;
    if (bCharged && m_spChargedPage != nullptr) {
        uiPage = m_spChargedPage->GetPage();
    } else if (!bCharged && m_spCompensationPage != nullptr) {
        uiPage = m_spCompensationPage->GetPage();
    }
    // The body is the page number as a little-endian u16, sent as 12/32 for the charged page or
    // 12/44 for the compensation page. A missing page object still asks for page 0.
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, static_cast<std::uint16_t>(uiPage));
    SendRequest(kItemDepartment, bCharged ? kChargedPageCommand : kCompensationPageCommand, aucBody,
                sizeof(aucBody));
}

// Shows an item, or an empty slot for null, on the button of the given storage. False means an
// unknown storage type or a bag index out of range. A bad equipment or compensation index and a
// missing button are ignored and still give true.
bool InventoryWin::SetSlotItem(std::uint32_t uiStorageType, Item* pkItem, std::uint32_t uiIndex) {
    switch (uiStorageType) {
    case SLOT_STORAGE_BAG:
        if (uiIndex >= kBagSlots) {
            return false;
        }
        if (m_aspBag[uiIndex] != nullptr) {
            m_aspBag[uiIndex]->SetItem(pkItem);
        }
        return true;
    case SLOT_STORAGE_EQUIP:
        if (uiIndex < kEquipSlots && m_aspEquip[uiIndex] != nullptr) {
            m_aspEquip[uiIndex]->SetItem(pkItem);
        }
        return true;
    case SLOT_STORAGE_COMPENSATION:
        if (uiIndex < CompensationInvWin::kSlots && m_spCompensationPage != nullptr) {
            if (CompensationSlotBut* pkSlot = m_spCompensationPage->GetSlot(uiIndex)) {
                pkSlot->SetItem(pkItem);
            }
        }
        return true;
    default:
        return false;
    }
}

// Returns null for an index out of range as well as for a slot without a button, so callers such
// as SetSlotGrey can pass on an index from a slot key unchecked and test only the pointer.
InvWin* InventoryWin::GetSlotButton(std::uint32_t uiSlot) const {
    return uiSlot < kBagSlots ? static_cast<InvWin*>(m_aspBag[uiSlot]) : nullptr;
}

InvWin* InventoryWin::GetEquipButton(std::uint32_t uiSlot) const {
    return uiSlot < kEquipSlots ? static_cast<InvWin*>(m_aspEquip[uiSlot]) : nullptr;
}

// Adds up the stack counts of all bag items, on every page, whose info row holds uiKind. Two
// matching stacks of 3 and 5 give 8. The sum is kept in 64 bits and capped at 0xFFFFFFFF, so it
// cannot wrap round to a small number.
std::uint32_t InventoryWin::CountBagItemsOfKind(std::uint32_t uiKind) const {
    constexpr std::uint32_t kUseKindOffset = 377;
    std::uint64_t ulCount = 0;
    for (std::uint32_t ui = 0; ui < kBagSlots; ui++) {
        const Item* pkItem = g_kInventory.GetBagItem(ui);
        std::uint32_t uiUseKind = 0;
        // The read must succeed before the kinds are compared. Otherwise uiUseKind would keep its
        // starting 0, and an item with an unreadable row would count as kind 0.
        if (pkItem != nullptr && RowU32(pkItem->GetInfo(), kUseKindOffset, uiUseKind) &&
            uiUseKind == uiKind) {
            ulCount += pkItem->GetCount();
        }
    }
    return ulCount < 0xFFFFFFFFull ? static_cast<std::uint32_t>(ulCount) : 0xFFFFFFFFu;
}

void InventoryWin::GreyAllSlots() {
    for (NiRefPtr<InvWin>& rspSlot : m_aspBag) {
        if (rspSlot != nullptr) {
            rspSlot->SetGreyed(true);
        }
    }
}

void InventoryWin::RestoreAllSlots() {
    for (NiRefPtr<InvWin>& rspSlot : m_aspBag) {
        if (rspSlot != nullptr) {
            rspSlot->SetGreyed(false);
        }
    }
}

void InventoryWin::GreyAllEquipSlots() {
    for (NiRefPtr<InvWin>& rspSlot : m_aspEquip) {
        if (rspSlot != nullptr) {
            rspSlot->SetGreyed(true);
        }
    }
}

void InventoryWin::RestoreAllEquipSlots() {
    for (NiRefPtr<InvWin>& rspSlot : m_aspEquip) {
        if (rspSlot != nullptr) {
            rspSlot->SetGreyed(false);
        }
    }
}

void InventoryWin::SetBagSlotGreyed(std::uint32_t uiSlot, bool bOn) {
    if (InvWin* pkSlot = GetSlotButton(uiSlot)) {
        pkSlot->SetGreyed(bOn);
    }
}

void InventoryWin::RefreshChargedPage() {
    if (m_spChargedPage != nullptr) {
        m_spChargedPage->Refresh();
    }
}

void InventoryWin::RefreshCompensationPage() {
    if (m_spCompensationPage != nullptr) {
        m_spCompensationPage->Refresh();
    }
}

// Plays the clear effect on the bag slot in m_iUseTargetSlot, which must be set beforehand; with
// no target, no button or no effect nothing happens. The start time is that of the last Update, so
// both use the same clock.
void InventoryWin::PlayClearEffect() {
    InvWin* pkTarget = m_iUseTargetSlot >= 0
                           ? GetSlotButton(static_cast<std::uint32_t>(m_iUseTargetSlot))
                           : nullptr;
    if (pkTarget == nullptr || m_spClearEffect == nullptr) {
        return;
    }
    const float fNow = m_fNow;
    m_kClearControllers.StartAll(fNow);
    m_fClearDuration = m_kClearControllers.GetEndTime();
    m_fClearStart = fNow;
    m_bClearRunning = true;
    // The effect hangs under the slot's button and so appears at its place. Its properties and
    // effects are updated after attaching, because they depend on the new parent.
    pkTarget->AttachChild(m_spClearEffect);
    m_spClearEffect->UpdateProperties();
    m_spClearEffect->UpdateEffects();
}

void InventoryWin::Update(float fTime) {
    // Stored first, since PlayClearEffect gets no time of its own and reads this one.
    m_fNow = fTime;
    // 1. The clear effect's countdown: when it runs out it starts again, and the effect leaves
    // the slot it was shown on.
    if (m_bClearRunning && fTime - m_fClearStart >= m_fClearDuration) {
        m_fClearStart = fTime;
        if (m_iUseTargetSlot >= 0) {
            if (InvWin* pkTarget = GetSlotButton(static_cast<std::uint32_t>(m_iUseTargetSlot))) {
                pkTarget->DetachChild(m_spClearEffect);
            }
            // With the target back at -1, later passes through this block find no slot and detach
            // nothing until another target is set.
            m_iUseTargetSlot = -1;
        }
    }

    // 2. The money in its four units.
    const std::int64_t llMoney = PlayerData::Get().GetMoney();
    const std::int64_t allUnits[kMoneyUnits] = {Money::GetCopper(llMoney),
                                                Money::GetSilver(llMoney), Money::GetGold(llMoney),
                                                Money::GetGem(llMoney)};
    for (std::uint32_t uiUnit = 0; uiUnit < kMoneyUnits; uiUnit++) {
        if (m_aspMoney[uiUnit] != nullptr) {
            // The longest signed 64-bit number takes 20 characters with its sign, so 32 bytes hold
            // any amount.
            char acText[32];
            std::snprintf(acText, sizeof(acText), "%" PRId64, allUnits[uiUnit]);
            m_aspMoney[uiUnit]->SetText(acText);
        }
    }

    // 3. The unlocked pages.
    RefreshLocks();
    KtWinFrame::Update(fTime);
}

void InventoryWin::RefreshLocks() {
    // Two pages are free, and one more is unlocked per bag extension.
    const std::int64_t llPages =
        static_cast<std::int64_t>(kFreePages) + GetChargedEffectValue(Inventory::kBagExtensionKind);
    const std::uint32_t uiCurrent = m_uiPageBase / kPageSlots;
    for (std::uint32_t uiPage = 0; uiPage < kPageCount; uiPage++) {
        const bool bLocked = static_cast<std::int64_t>(uiPage) >= llPages;
        ShowIf(m_aspPageDis[uiPage], bLocked);
        std::uint32_t uiText = 0;
        if (bLocked) {
            uiText = kLockedTabText;
        } else if (uiPage == uiCurrent) {
            uiText = uiPage < kFreePages ? kShownFreeTabText : kShownExtensionTabText;
        } else {
            uiText = uiPage < kFreePages ? kFreeTabText : kExtensionTabText;
        }
        if (m_aspPageTab[uiPage] != nullptr) {
            m_aspPageTab[uiPage]->SetToolTipText(GetTextData(uiText));
        }
    }
}

void InventoryWin::OnHide() {
    // Choosing the current bag page again closes a side page that was open, so the window next
    // opens on bag slots.
    SelectBagPage(m_uiPageBase / kPageSlots);
    // Closing the window also ends what depends on it: mode 7 posts the cancel message, and a
    // repair in progress is reset.
    if (InventoryMode == 7) {
        GetStatusWinHooks().PostFrameWorkMessage(kCancelTargetMessage, 0, 0);
    }
    if (ItemRepairInProgress) {
        if (ItemRepairWin* pkRepair = ItemRepairWin::GetGlobal()) {
            pkRepair->Reset();
        }
    }
    KtWinFrame::OnHide();
}

// Slot commands carry the slot index as parameter, and the dialog answers carry a count, where 0
// does nothing. The busy state holds back the bag's right click and both equipment clicks. The
// bag's left click is passed on to OnBagLeftClick even then. Without a main character the state
// counts as not busy.
void InventoryWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) {
    const std::uint32_t uiParam32 = static_cast<std::uint32_t>(uiParam);
    const bool bBusy = g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetState() == kBusyState;
    switch (uiCommandId) {
    case kBagLeftCommand:
        OnBagLeftClick(uiParam32);
        break;
    case kBagRightCommand:
        if (!bBusy) {
            ActivateSlot(uiParam32, false);
        }
        break;
    case kEquipLeftCommand:
        if (!bBusy) {
            OnEquipLeftClick(uiParam32);
        }
        break;
    case kEquipRightCommand:
        if (!bBusy && g_pkDragObject == nullptr && InventoryMode != 6) {
            UnequipToBag(uiParam32);
        }
        break;
    case kSplitCountCommand:
        if (uiParam32 != 0) {
            // No request goes out for a split at this point. The chosen count becomes a drag from
            // the pending source slot.
            BeginBagDrag(SlotKeyIndex(g_usPendingSourceKey), uiParam32, false, true);
        }
        break;
    case kSaleCountCommand:
        if (uiParam32 != 0) {
            // The 12/6 body is the bag slot in one byte, then the count as a little-endian u32.
            // Slot 7 with count 300 is 07 2C 01 00 00.
            std::uint8_t aucBody[5];
            aucBody[0] = static_cast<std::uint8_t>(SlotKeyIndex(g_usPendingSourceKey));
            LittleEndian::StoreU32(aucBody + 1, uiParam32);
            SendRequest(kItemDepartment, 6, aucBody, sizeof(aucBody));
        }
        break;
    case kPurchaseCountCommand:
        if (uiParam32 != 0) {
            // The 12/3 body is the item id as u16, then the count as u32. The id comes from
            // m_usGoodsItemId, because the dialog's answer brings only the count.
            std::uint8_t aucBody[6];
            LittleEndian::StoreU16(aucBody, m_usGoodsItemId);
            LittleEndian::StoreU32(aucBody + 2, uiParam32);
            SendRequest(kItemDepartment, 3, aucBody, sizeof(aucBody));
        }
        break;
    case kStoreQuantityCommand:
        if (uiParam32 != 0) {
            // The 26/13 body is the store owner's handle as u16, the store slot in one byte and
            // the quantity as u16. The quantity has only 16 bits here, unlike the 32-bit counts of
            // the sale and purchase.
            std::uint8_t aucBody[5];
            LittleEndian::StoreU16(aucBody, GetStatusWinHooks().GetStoreOwnerHandle());
            aucBody[2] = m_ucStoreSlot;
            LittleEndian::StoreU16(aucBody + 3, static_cast<std::uint16_t>(uiParam32));
            SendRequest(26, 13, aucBody, sizeof(aucBody));
        }
        break;
    case kHelpCommand:
        OpenHelpWin();
        break;
    case kMiniMonCommand:
        OnMiniMonClick();
        break;
    default:
        if (uiCommandId >= kFirstTabCommand && uiCommandId < kFirstTabCommand + kPageCount) {
            SelectBagPage(static_cast<std::uint32_t>(uiCommandId - kFirstTabCommand));
        } else if (uiCommandId == kCompensationTabCommand) {
            ShowCompensationPage();
        } else if (uiCommandId == kChargedTabCommand) {
            ShowChargedPage();
        }
        break;
    }
}

bool InventoryWin::OfferDropToChildren(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY) {
    for (const NiRefPtr<InvWin>* pspButtons : {&m_aspBag[0], &m_aspEquip[0]}) {
        // Both arrays are walked by the same loop but differ in length, so the count is chosen by
        // which array the pointer starts.
        const std::uint32_t uiCount = pspButtons == &m_aspBag[0] ? kBagSlots : kEquipSlots;
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            // A counted reference keeps the button alive while ProcessDrop runs, even if handling
            // the drop changes the slot arrays.
            NiRefPtr<InvWin> spButton = pspButtons[ui];
            if (spButton != nullptr && !spButton->IsShow() && spButton->IsAcceptDrop() &&
                spButton->HitTest(iX, iY)) {
                return spButton->ProcessDrop(pkDrag, iX, iY);
            }
        }
    }
    return KtWinFrame::OfferDropToChildren(pkDrag, iX, iY);
}

KtWinText* InventoryWin::GetMoneyText(std::uint32_t uiUnit) const {
    return uiUnit < kMoneyUnits ? static_cast<KtWinText*>(m_aspMoney[uiUnit]) : nullptr;
}

KtWinBut* InventoryWin::GetPageTab(std::uint32_t uiPage) const {
    return uiPage < kPageCount ? static_cast<KtWinBut*>(m_aspPageTab[uiPage]) : nullptr;
}

KtWinImage* InventoryWin::GetPageOnImage(std::uint32_t uiPage) const {
    return uiPage < kPageCount ? static_cast<KtWinImage*>(m_aspPageOn[uiPage]) : nullptr;
}

KtWinImage* InventoryWin::GetPageDisImage(std::uint32_t uiPage) const {
    return uiPage < kPageCount ? static_cast<KtWinImage*>(m_aspPageDis[uiPage]) : nullptr;
}

// Only stores the flag. The label and the state follow at the next SetMiniMonState, so this must
// be called before it for the new value to count.
void InventoryWin::SetMiniMonUsable(bool bOn) {
    m_ucMiniMonUsable = bOn ? 1 : 0;
}

void InventoryWin::ApplyMiniMonVisibility() {
    const bool bVisible = m_ucMiniMonVisible != 0;
    ShowIf(m_spMiniMonButton, bVisible);
    ShowIf(m_spMiniMonLabel, bVisible);
    if (m_spMiniMonButton != nullptr) {
        m_spMiniMonButton->SetEnable(bVisible);
    }
}

// Sets the label and the stored state, and announces the change if asked. While MiniMon is
// unusable a request for "on" is turned into "off" with the unusable message. Nothing is stored
// when the button or the label is missing.
void InventoryWin::SetMiniMonState(bool bOn, bool bAnnounce) {
    if (m_spMiniMonButton == nullptr || m_spMiniMonLabel == nullptr) {
        return;
    }
    std::uint32_t uiLabel = kMiniMonOffLabel;
    std::uint32_t uiMessage = kMiniMonOffMessage;
    if (m_ucMiniMonUsable == 0) {
        bOn = false;
        uiMessage = kMiniMonUnusableMessage;
    } else if (bOn) {
        uiLabel = kMiniMonOnLabel;
        uiMessage = kMiniMonOnMessage;
    }
    m_spMiniMonLabel->SetText(GetTextData2(uiLabel));
    m_ucMiniMonState = bOn ? 1 : 0;
    if (bAnnounce) {
        SystemMessage(GetTextData2(uiMessage));
    }
}

void InventoryWin::OnMiniMonClick() {
    if (m_ucMiniMonUsable != 0) {
        // A click posts only the wanted state, the opposite of the current one: 1 when off, 0 when
        // on. The label and m_ucMiniMonState do not change until SetMiniMonState is called.
        GetStatusWinHooks().PostFrameWorkMessage(kMiniMonMessage, m_ucMiniMonState == 0 ? 1 : 0, 0);
        return;
    }
    SystemMessage(GetTextData2(kMiniMonUnusableMessage));
}

bool InventoryWin::SendRequest(std::uint16_t usDepartment, std::uint16_t usCommand,
                               const void* pvBody, std::uint32_t uiLength) {
    return GetStatusWinHooks().SendRequest(usDepartment, usCommand, pvBody, uiLength);
}

void InventoryWin::SystemMessage(const char* pcText) {
    AddSystemMessage(pcText);
}

// Takes the answer to a count move, whose first two bytes are the result; a null or shorter body
// is logged and gives false. Any readable result sets the number dialog back to 0, and only the
// stack-full result also shows a message.
bool HandleCountMoveAnswer(const std::uint8_t* pucBody, std::uint32_t uiLength) {
    constexpr std::uint16_t kStackFull = 0x0447;
    constexpr std::uint32_t kStackFullText = 372273015;
    std::uint16_t usResult = 0;
    if (pucBody == nullptr || !LittleEndian::Load(pucBody, uiLength, 0, usResult)) {
        char acLine[96];
        std::snprintf(acLine, sizeof(acLine),
                      "InventoryWin: the count move answer 12/14 of %u bytes has no result.\n",
                      pucBody != nullptr ? uiLength : 0u);
        OutputDebugStringA(acLine);
        return false;
    }
    if (LotInputWin* pkDialog = GetStatusWinHooks().GetNumberDialog()) {
        pkDialog->SetValue(0);
    }
    if (usResult == kStackFull) {
        AddSystemMessage(GetTextData2(kStackFullText));
    }
    return true;
}

namespace {

// Lets other code act on the window through the hook interface. It keeps no pointer of its own and
// looks the window up on each call, so its methods also work while no window exists.
class InventoryWinAnswers : public InventoryWinHooks {
public:
    // Splits the key into storage and index and greys or restores that button. Keys of storages
    // other than bag and equipment are ignored, as are indices without a button.
    void SetSlotGrey(std::uint16_t usKey, bool bGrey) override {
        InventoryWin* pkWin = GetInventoryWin();
        if (pkWin == nullptr) {
            return;
        }
        const std::uint32_t uiIndex = SlotKeyIndex(usKey);
        InvWin* pkSlot = nullptr;
        switch (SlotKeyStorage(usKey)) {
        case SLOT_STORAGE_BAG:
            pkSlot = pkWin->GetSlotButton(uiIndex);
            break;
        case SLOT_STORAGE_EQUIP:
            pkSlot = pkWin->GetEquipButton(uiIndex);
            break;
        default:
            break;
        }
        if (pkSlot != nullptr) {
            pkSlot->SetGreyed(bGrey);
        }
    }

    void SetInventoryMode(std::uint32_t uiMode) override { InventoryMode = uiMode; }

    void ClearItemCursor() override { GetStatusWinHooks().SetCursorMode(0); }

    bool HasInventoryWin() override { return GetInventoryWin() != nullptr; }

    bool IsInventoryWinShown() override {
        InventoryWin* pkWin = GetInventoryWin();
        return pkWin != nullptr && pkWin->IsShow();
    }

    void HideInventoryWin() override {
        InventoryWin* pkWin = GetInventoryWin();
        // A window that is already hidden is not hidden a second time.
        if (pkWin != nullptr && pkWin->IsShow()) {
            KtWindowManager::GetInstance().HideWindow(pkWin);
        }
    }
};

} // namespace

InventoryWinHooks& GetInventoryWinAnswers() {
    // Made on the first call and kept until the program ends, so the returned reference may be
    // stored.
    static InventoryWinAnswers s_kAnswers;
    return s_kAnswers;
}
