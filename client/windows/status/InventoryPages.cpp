/*
 * Builds two 24-slot pages on the inventory window's layout, one for charged items and one for
 * compensation items, and turns their commands into item requests to the server. BuildPage sets up
 * both, and each page's OnCommand then changes the page or acts on a slot. The pages do not move
 * items themselves: they send a request, and the slots are filled again when kRefreshEvent
 * arrives. Taking out a charged item goes through one shared request object, which sends the id,
 * waits for the answer, removes the entry on success and then notifies the listening page.
 */
#include "client/windows/status/InventoryPages.h"

#include <cstdio>
#include <new>
#include <string_view>

#include "client/characters/Inventory.h"
#include "client/characters/LookRows.h"
#include "client/characters/SystemMessageHook.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/FixedList.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/ItemRequestBodies.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtImageSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtTextFit.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "client/windows/status/ItemViewRows.h"
#include "client/windows/status/MultiLineTextWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/WindowLayout.h"
#include "client/world/sound/SoundManager.h"
#include "engine/core/scene/NiNode.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

// The one take-out request, made by the first Get and set back to null by its own destructor, so a
// later Get makes a new one.
ChargedItemTakeOutRequest* g_pkTakeOutRequest = nullptr;

// The item requests of the pages.
constexpr std::uint16_t kItemDepartment = 12;
constexpr std::uint16_t kMoveCommand = 11;
constexpr std::uint16_t kChargedPageCommand = 32;
constexpr std::uint16_t kTakeOutCommand = 34;
constexpr std::uint16_t kTakeOutAnswer = 35;
constexpr std::uint16_t kCompensationPageCommand = 44;

// The pages' commands.
constexpr std::uint32_t kPrevPageCommand = 1;
constexpr std::uint32_t kNextPageCommand = 2;
constexpr std::uint32_t kHelpCommand = 3;
// The charged page uses one command per slot from here on, 4 to 27. That range covers the two
// values below, which do not clash because only the compensation page's OnCommand reads them.
constexpr std::uint32_t kFirstTakeOutCommand = 4;
constexpr std::uint32_t kTakeIntoBagCommand = 5;
constexpr std::uint32_t kDragCommand = 6;

// The bag is full (also the take-out's answer 0x1045) and a take-out failed with a code.
constexpr std::uint32_t kBagFullText = 2443759054;
constexpr std::uint32_t kTakeOutFailedText = 3909891147;

// The message box the answers show: one button, not waited for.
constexpr std::int32_t kNoticeBoxKind = 1;

// The page number's font slot and the help button's texture.
constexpr int kPageNumberFont = 2;
constexpr std::uint32_t kHelpTextureSlot = 4;

// The text tooltip of a charged slot: the description's pieces of 200 pixels in font slot 0
// from row 2 to the last row.
constexpr int kToolTipFont = 0;
constexpr std::int32_t kDescriptionWidth = 200;
constexpr std::uint32_t kFirstDescriptionLine = 2;

// Where the name and the description lie in an "ItemShopView.brn" entry: the name after the
// id, the description after the three colour words.
constexpr std::uint32_t kShopNameOffset = 4;
constexpr std::uint32_t kShopNameSize = 32;
constexpr std::uint32_t kShopDescriptionOffset = 156;
constexpr std::uint32_t kShopDescriptionSize = 256;

// PageLayout
//   The inventory layout loaded for a page, with the "Frame" node's position as the origin;
//   false when the layout does not load.
bool LoadPageLayout(NiNodePtr& spLayout, std::int32_t& iOriginX, std::int32_t& iOriginY) {
    if (!LoadMenuLayout(InventoryWin::kLayoutFile, spLayout)) {
        return false;
    }
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    KtLayout::GetNodeRect(spLayout, "Frame", iOriginX, iOriginY, iW, iH);
    return true;
}

// SlotPosition
//   One pixel inside bag slot node uiSlot + 1, relative to the origin; false without the node.
bool SlotPosition(NiNode* pkLayout, std::uint32_t uiSlot, std::int32_t iOriginX,
                  std::int32_t iOriginY, std::int32_t& riX, std::int32_t& riY) {
    char acNode[32];
    // Slots count from 0 and node names from 1, in three digits: slot 0 is "InvItemSlot001" and
    // slot 23 is "InvItemSlot024".
    std::snprintf(acNode, sizeof(acNode), "InvItemSlot%03u", uiSlot + 1);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    if (!KtLayout::GetNodeRect(pkLayout, acNode, iX, iY, iW, iH)) {
        return false;
    }
    riX = iX - iOriginX + 1;
    riY = iY - iOriginY + 1;
    return true;
}

// AddPageControls
//   The page buttons (commands 1 and 2), the help button (command 3, only with the help texture
//   and its node), the "PageNum" image and the page number over it; the page number text, or
//   null without its node.
KtWinText* AddPageControls(KtLayout& rkBuilder, NiNode* pkLayout, const char* pcFirstPage) {
    rkBuilder.AddCommandButton(kPrevPageCommand, "PrePageNor", "PrePageClick", "PrePageOver",
                               nullptr, false);
    rkBuilder.AddCommandButton(kNextPageCommand, "NextPageNor", "NextPageClick", "NextPageOver",
                               nullptr, false);
    if (GetSlotTexture(kHelpTextureSlot) != nullptr) {
        AddHelpButton(rkBuilder, kHelpCommand);
    }
    rkBuilder.AddPlainImage("PageNum", false);
    std::int32_t iX = 0;
    std::int32_t iY = 0;
    std::int32_t iW = 0;
    std::int32_t iH = 0;
    if (!KtLayout::GetNodeRect(pkLayout, "PageNum", iX, iY, iW, iH)) {
        return nullptr;
    }
    // Negative sizes become 0 first, since the cast to unsigned would turn them into huge ones.
    // The position is taken relative to the builder's origin, like that of the slots.
    KtWinText* pkText = KtWinText::CreateText(
        iX - rkBuilder.GetOriginX(), iY - rkBuilder.GetOriginY(),
        static_cast<std::uint32_t>(iW > 0 ? iW : 0), static_cast<std::uint32_t>(iH > 0 ? iH : 0),
        KtFont::FromSlotFont(GetFontSlot(kPageNumberFont)), rkBuilder.GetParent(), nullptr, 0);
    if (pkText != nullptr) {
        pkText->SetAlign(KtWinText::ALIGN_RIGHT);
        pkText->SetText(pcFirstPage);
        pkText->SetEnable(false);
    }
    return pkText;
}

// SendPageRequest
//   Department 12, the command, body u16 page.
void SendPageRequest(std::uint16_t usCommand, std::uint32_t uiPage) {
    // The page goes out counted from 0, while the text on screen shows it plus 1. The third page
    // is sent as 2, in the bytes 02 00.
    std::uint8_t aucBody[2];
    LittleEndian::StoreU16(aucBody, static_cast<std::uint16_t>(uiPage));
    GetStatusWinHooks().SendRequest(kItemDepartment, usCommand, aucBody, sizeof(aucBody));
}

// CompensationItem
//   The compensation storage's item at the slot, or null.
Item* CompensationItem(std::uint32_t uiSlot) {
    // The compensation page reads the inventory storage named kTypeCharged, whereas the charged
    // page reads GetChargedItemList. The two sources are separate and must not be swapped on
    // account of the name.
    return g_kInventory.GetItem(Inventory::kTypeCharged, uiSlot);
}

// BuildPage
//   A page's window (1 x 1 at the origin, named), its 24 slots one pixel inside the bag slot
//   nodes, each with the item tooltip, the overlay on and refusing drops, set up further by
//   kSetUp (slot, index), and its page controls with the first page's number; the page itself
//   refuses drops. False when the window or the layout cannot be made.
template <class TSlot, class TSetUp>
bool BuildPage(KtWin& rkPage, const char* pcName, NiRefPtr<TSlot> (&aspSlots)[24],
               const char* pcFirstPage, NiRefPtr<KtWinText>& rspPageText, TSetUp kSetUp) {
    // The qualified call runs KtWin's own Create without virtual dispatch. The pages' Create
    // functions call BuildPage themselves.
    if (!rkPage.KtWin::Create(0, 0, 1, 1, nullptr, pcName, 0)) {
        return false;
    }
    NiNodePtr spLayout;
    std::int32_t iOriginX = 0;
    std::int32_t iOriginY = 0;
    if (!LoadPageLayout(spLayout, iOriginX, iOriginY)) {
        return false;
    }
    KtWin* pkToolTip = ItemToolTipWin::GetInstance();
    for (std::uint32_t ui = 0; ui < 24; ui++) {
        std::int32_t iX = 0;
        std::int32_t iY = 0;
        if (!SlotPosition(spLayout, ui, iOriginX, iOriginY, iX, iY)) {
            // A slot without its node, or one that cannot be made, leaves a null entry and the
            // page is still built. Code that walks the slots or calls GetSlot therefore has to
            // test for null.
            continue;
        }
        TSlot* pkSlot =
            KtCreateWin<TSlot>([&](TSlot& kSlot) { return kSlot.Create(iX, iY, &rkPage); });
        if (pkSlot == nullptr) {
            continue;
        }
        // Runs before the common settings below, so a set-up function cannot change the tooltip
        // window, the overlay or the refusal of drops.
        kSetUp(*pkSlot, ui);
        pkSlot->SetToolTipWin(pkToolTip);
        pkSlot->SetOverlayVisible(true);
        pkSlot->SetAcceptDrop(false);
        aspSlots[ui] = pkSlot;
    }

    KtLayout kBuilder;
    kBuilder.SetParent(&rkPage);
    // The same origin as for the slots, which keeps the page controls lined up with them.
    kBuilder.SetOrigin(iOriginX, iOriginY);
    kBuilder.SetScene(spLayout);
    rspPageText = AddPageControls(kBuilder, spLayout, pcFirstPage);
    rkPage.SetAcceptDrop(false);
    return true;
}

} // namespace

// ---- InvTabBut ----

bool InvTabBut::OnDrop(KtDragObject*, std::int32_t, std::int32_t) {
    // The drag goes on over the page the tab opens.
    g_bKeepDragObject = true;
    // A drop on a tab works as a click on it. The keep flag is set first so that it already holds
    // while the click is handled.
    OnClick();
    return true;
}

InvTabBut* CreateInvTabBut(std::int32_t iX, std::int32_t iY, KtImageSet* pkSet, KtWin* pkParent,
                           std::uint32_t uiCommandId) {
    return KtCreateWin<InvTabBut>([&](InvTabBut& kBut) {
        kBut.SetAcceptDrop(true);
        return kBut.Create(iX, iY, pkSet, pkParent, uiCommandId, nullptr, 0);
    });
}

// ---- ChargedItemSlotBut ----

ChargedItemSlotBut::ChargedItemSlotBut() : m_iShopId(-1) {}

// The id is kept here as well because ShowToolTip looks up the shop entry by it; -1 marks an empty
// slot.
void ChargedItemSlotBut::SetShopItem(std::int32_t iId) {
    m_iShopId = iId;
    KtWinIconSlot::SetShopItem(iId);
}

void ChargedItemSlotBut::ShowToolTip() {
    SetToolTipWin(GetMultiLineTextWin());
    MultiLineTextWin* pkPanel =
        GetToolTipWin() != nullptr ? NiDynamicCast<MultiLineTextWin>(GetToolTipWin()) : nullptr;
    if (m_iShopId == -1 || pkPanel == nullptr) {
        return;
    }
    const std::uint8_t* pucEntry = GetItemShopViewEntry(static_cast<std::uint32_t>(m_iShopId));
    pkPanel->ClearLines();
    // One byte more than the field, which leaves room for the end when the name fills all 32
    // bytes.
    char acName[kShopNameSize + 1];
    RowText(pucEntry, kShopNameOffset, kShopNameSize, acName, sizeof(acName));
    pkPanel->SetLine(0, acName, 255, 255, 255, kToolTipFont);
    pkPanel->SetLine(1, " ", 255, 255, 255, kToolTipFont);

    char acDescription[kShopDescriptionSize + 1];
    RowText(pucEntry, kShopDescriptionOffset, kShopDescriptionSize, acDescription,
            sizeof(acDescription));
    KtFont* pkFont = KtFont::FromSlotFont(GetFontSlot(kToolTipFont));
    // A description of just "-" counts as none, and the panel then keeps only its first two lines.
    if (pkFont != nullptr && std::string_view(acDescription) != "-") {
        const char* pcRest = acDescription;
        for (std::uint32_t uiLine = kFirstDescriptionLine;
             uiLine < MultiLineTextWin::kLineCount && *pcRest != '\0'; uiLine++) {
            char acPiece[KtWinText::kFormatBufferSize];
            const std::uint32_t uiFit = FitTextToWidth(acPiece, sizeof(acPiece), pcRest,
                                                       pkFont->GetDC(), kDescriptionWidth);
            // A length of 0 would make no progress, and one as large as the buffer would put the
            // end marker outside it.
            if (uiFit == 0 || uiFit >= sizeof(acPiece)) {
                break;
            }
            acPiece[uiFit] = '\0';
            pkPanel->SetLine(uiLine, acPiece, 255, 255, 255, kToolTipFont);
            pcRest += uiFit;
        }
    }
    pkPanel->UpdateToolTipLayout();
    KtWin::ShowToolTip();
}

// ---- CompensationSlotBut ----

CompensationSlotBut::CompensationSlotBut()
    : m_iShopId(-1), m_uiSlotIndex(0), m_kDragHolder{nullptr, nullptr, 0, KT_DRAG_RECORD_ITEM} {}

// The drag holder is a member of this slot, so the global drag pointer would dangle if the slot
// went away in the middle of a drag. A drag begun by another holder is left alone.
CompensationSlotBut::~CompensationSlotBut() {
    if (g_pkDragObject == &m_kDragHolder) {
        g_pkDragObject = nullptr;
    }
}

void CompensationSlotBut::SetShopItem(std::int32_t iId) {
    m_iShopId = iId;
    KtWinIconSlot::SetShopItem(iId);
}

// Looks the item up in the inventory at the moment of hovering instead of using the one set by the
// last Refresh, so the tooltip describes what the storage holds now.
void CompensationSlotBut::ShowToolTip() {
    Item* pkItem =
        m_uiSlotIndex < Inventory::kChargedSlots ? CompensationItem(m_uiSlotIndex) : nullptr;
    if (pkItem == nullptr || GetParentWin() == nullptr || GetToolTipWin() == nullptr) {
        return;
    }
    if (ItemToolTipWin* pkItemToolTip = ItemToolTipWin::GetInstance()) {
        // Modes 0 and 2 show the plain item tooltip and the others add the sell price, the same
        // split as for the bag's own buttons.
        if (InventoryMode == 0 || InventoryMode == 2) {
            pkItemToolTip->SetItem(pkItem);
        } else {
            pkItemToolTip->SetItemWithSellPrice(pkItem, 1);
        }
    }
    KtWin::ShowToolTip();
}

void CompensationSlotBut::OnClick() {
    if (KtWin* pkParent = GetParentWin()) {
        KtWin::PostCommand(pkParent, GetCommandId(), m_uiSlotIndex);
    }
}

// All compensation slots share one right command, so the slot index sent with it tells the page
// which slot is meant. The charged page has the index in the command id instead.
void CompensationSlotBut::OnRightClick() {
    if (KtWin* pkParent = GetParentWin()) {
        KtWin::PostCommand(pkParent, static_cast<std::uint32_t>(GetRightCommand()), m_uiSlotIndex);
    }
}

// ---- ChargedItemInvenWin ----

ChargedItemInvenWin::ChargedItemInvenWin() : m_uiPage(0) {}

ChargedItemInvenWin::~ChargedItemInvenWin() {
    // A take-out still waiting for its answer must not report to a page that is gone.
    if (g_pkTakeOutRequest != nullptr && g_pkTakeOutRequest->GetListener() == this) {
        g_pkTakeOutRequest->SetListener(nullptr);
    }
}

bool ChargedItemInvenWin::Create() {
    if (!BuildPage(*this, kWindowName, m_aspSlots, "0", m_spPageText,
                   [](ChargedItemSlotBut& rkSlot, std::uint32_t uiIndex) {
                       rkSlot.SetShopItem(-1);
                       // Slot 0 posts command 4 and slot 23 posts 27; OnCommand subtracts 4 again
                       // to get the list entry.
                       rkSlot.SetRightCommand(
                           static_cast<std::int32_t>(kFirstTakeOutCommand + uiIndex));
                   })) {
        return false;
    }
    m_uiPage = 0;
    // Fills the slots from the list as it stands and replaces the initial "0" with page number 1.
    // No request is sent here.
    Refresh();
    return true;
}

void ChargedItemInvenWin::Refresh() {
    if (m_spPageText != nullptr) {
        m_spPageText->SetTextF("%u", m_uiPage + 1);
    }
    // All slots are emptied first because the loop below stops at the end of the list. With 5
    // entries, slots 5 to 23 would otherwise keep the icons of the page shown before.
    for (NiRefPtr<ChargedItemSlotBut>& rspSlot : m_aspSlots) {
        if (rspSlot != nullptr) {
            rspSlot->SetShopItem(-1);
        }
    }
    const FixedList& kList = GetChargedItemList();
    for (std::uint32_t ui = 0; ui < kSlots; ui++) {
        const FixedListEntry* pkEntry = kList.GetAt(static_cast<int>(ui));
        if (pkEntry == nullptr) {
            break;
        }
        if (m_aspSlots[ui] != nullptr) {
            m_aspSlots[ui]->SetShopItem(static_cast<std::int32_t>(pkEntry->m_uiItemId));
        }
    }
}

void ChargedItemInvenWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam) {
    switch (uiCommandId) {
    case kPrevPageCommand:
        if (m_uiPage > 0) {
            m_uiPage--;
        }
        // Sent on page 0 too, where the button simply asks for the same page again. The number on
        // screen is not touched here and changes with the next Refresh.
        SendPageRequest(kChargedPageCommand, m_uiPage);
        break;
    case kNextPageCommand:
        // Only a full page may have one after it.
        if (GetChargedItemList().GetCount() >= static_cast<int>(kSlots)) {
            m_uiPage++;
            SendPageRequest(kChargedPageCommand, m_uiPage);
        }
        break;
    case kHelpCommand:
        OpenHelpWin();
        break;
    default:
        if (uiCommandId >= kFirstTakeOutCommand && uiCommandId < kFirstTakeOutCommand + kSlots) {
            TakeOut(static_cast<std::uint32_t>(uiCommandId - kFirstTakeOutCommand));
        }
        break;
    }
}

void ChargedItemInvenWin::OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    // Shows the local list at once, then asks the server for the page again. After a take-out the
    // removed item therefore disappears without waiting for the reply.
    if (uiCode == kRefreshEvent) {
        Refresh();
        SendPageRequest(kChargedPageCommand, m_uiPage);
        return;
    }
    KtWin::OnEvent(uiCode, pvData, pkSender);
}

// Only prepares the shared request: the id is stored here and sent later by OnStart. Nothing
// happens while an item is being dragged or when the request cannot be allocated.
void ChargedItemInvenWin::TakeOut(std::uint32_t uiEntry) {
    if (g_pkDragObject != nullptr) {
        return;
    }
    ChargedItemTakeOutRequest* pkRequest = ChargedItemTakeOutRequest::Get();
    if (pkRequest == nullptr) {
        return;
    }
    const FixedListEntry* pkEntry = GetChargedItemList().GetAt(static_cast<int>(uiEntry));
    if (pkEntry != nullptr) {
        // The entry's key identifies it in the request, while Refresh uses the item id of the same
        // entry for the icon.
        pkRequest->SetChargedId(pkEntry->m_uiKey);
    } else {
        // Nothing to take out: the request ends before it starts and sends nothing.
        pkRequest->SetState(EventTreeNode::kStateFinished);
    }
    // Makes this page the one told about a successful take-out. The page's destructor clears the
    // listener again.
    pkRequest->SetListener(this);
}

ChargedItemSlotBut* ChargedItemInvenWin::GetSlot(std::uint32_t uiIndex) const {
    return uiIndex < kSlots ? static_cast<ChargedItemSlotBut*>(m_aspSlots[uiIndex]) : nullptr;
}

// ---- CompensationInvWin ----

CompensationInvWin::CompensationInvWin() : m_uiPage(0) {}

CompensationInvWin::~CompensationInvWin() = default;

// The slots start empty, and the number "1" already matches page index 0. The items appear with
// the first kRefreshEvent.
bool CompensationInvWin::Create() {
    return BuildPage(*this, kWindowName, m_aspSlots, "1", m_spPageText,
                     [](CompensationSlotBut& rkSlot, std::uint32_t uiIndex) {
                         rkSlot.SetItem(nullptr);
                         rkSlot.SetRightCommand(static_cast<std::int32_t>(kTakeIntoBagCommand));
                         rkSlot.SetSlotIndex(uiIndex);
                     });
}

void CompensationInvWin::Refresh() {
    for (NiRefPtr<CompensationSlotBut>& rspSlot : m_aspSlots) {
        if (rspSlot != nullptr) {
            rspSlot->SetItem(CompensationItem(rspSlot->GetSlotIndex()));
        }
    }
}

void CompensationInvWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) {
    const std::uint32_t uiParam32 = static_cast<std::uint32_t>(uiParam);
    switch (uiCommandId) {
    // Both buttons share the request and the number update. Previous stays at 0 on the first page
    // and asks for it again. The number changes right away, but the slots keep their items until
    // kRefreshEvent.
    case kPrevPageCommand:
    case kNextPageCommand:
        if (uiCommandId == kNextPageCommand) {
            m_uiPage++;
        } else if (m_uiPage > 0) {
            m_uiPage--;
        }
        SendPageRequest(kCompensationPageCommand, m_uiPage);
        if (m_spPageText != nullptr) {
            m_spPageText->SetTextF("%u", m_uiPage + 1);
        }
        break;
    case kHelpCommand:
        OpenHelpWin();
        break;
    case kTakeIntoBagCommand:
        TakeIntoBag(uiParam32);
        break;
    case kDragCommand:
        BeginSlotDrag(uiParam32);
        break;
    default:
        break;
    }
}

void CompensationInvWin::OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) {
    if (uiCode == kRefreshEvent) {
        Refresh();
        return;
    }
    KtWin::OnEvent(uiCode, pvData, pkSender);
}

// Ignored during a drag, for a slot index of 24 or more and for an empty slot. The inventory is
// not changed here; only the move request goes out.
void CompensationInvWin::TakeIntoBag(std::uint32_t uiSlot) {
    if (g_pkDragObject != nullptr || uiSlot >= kSlots) {
        return;
    }
    Item* pkItem = CompensationItem(uiSlot);
    if (pkItem == nullptr) {
        return;
    }
    // A negative result means that no bag slot can take the item. The player then gets the system
    // message and nothing is sent.
    const int iDestination = g_kInventory.FindStackSlot(pkItem);
    if (iDestination < 0) {
        AddSystemMessage(GetTextData(kBagFullText));
        return;
    }
    // The order matters: the compensation slot comes first as the source, then the bag slot as the
    // destination.
    const ItemSlotPairBody kBody = MakeItemSlotPairBody(
        MakeSlotKey(SLOT_STORAGE_COMPENSATION, uiSlot),
        MakeSlotKey(SLOT_STORAGE_BAG, static_cast<std::uint32_t>(iDestination)));
    GetStatusWinHooks().SendRequest(kItemDepartment, kMoveCommand, kBody.data(),
                                    static_cast<std::uint32_t>(kBody.size()));
    SoundManager::GetInstance().PlayItemSound(pkItem->GetItemId());
}

// Fills the payload kept in the slot and starts the drag with the slot's own holder. GetSlot
// returns null for an index out of range, so the item is looked up under the same limit.
void CompensationInvWin::BeginSlotDrag(std::uint32_t uiSlot) {
    CompensationSlotBut* pkSlot = GetSlot(uiSlot);
    Item* pkItem = uiSlot < kSlots ? CompensationItem(uiSlot) : nullptr;
    if (pkSlot == nullptr || pkItem == nullptr) {
        return;
    }
    DragPayload& rkPayload = pkSlot->GetDragPayload();
    // Reset to defaults first, so that fields not set below carry nothing over from an earlier
    // drag.
    rkPayload = DragPayload();
    // A bag button's OnDrop tests this source kind and the item flag before it passes the payload
    // to the inventory window.
    rkPayload.m_uiSourceKind = DRAG_SOURCE_COMPENSATION;
    rkPayload.m_uiSourceIndex = uiSlot;
    rkPayload.m_uiFlags = DRAG_FLAGS_ITEM;
    rkPayload.m_pkItem = pkItem;
    rkPayload.m_uiCount = pkItem->GetCount();
    BeginItemDrag(pkSlot->GetDragHolder(), rkPayload, pkSlot);
    SoundManager::GetInstance().PlayItemSound(pkItem->GetItemId());
}

CompensationSlotBut* CompensationInvWin::GetSlot(std::uint32_t uiIndex) const {
    return uiIndex < kSlots ? static_cast<CompensationSlotBut*>(m_aspSlots[uiIndex]) : nullptr;
}

// ---- Factories ----

ChargedItemInvenWin* CreateChargedItemInvenWin() {
    return KtCreateWin<ChargedItemInvenWin>(
        [](ChargedItemInvenWin& kWin) { return kWin.Create(); });
}

CompensationInvWin* CreateCompensationInvWin() {
    return KtCreateWin<CompensationInvWin>([](CompensationInvWin& kWin) { return kWin.Create(); });
}

// ---- ChargedItemTakeOutRequest ----

ChargedItemTakeOutRequest::ChargedItemTakeOutRequest() : EventTreeNode(nullptr), m_uiChargedId(0) {}

// Clears the shared pointer only when it points to this object, so that Get and Exists never see a
// deleted request.
ChargedItemTakeOutRequest::~ChargedItemTakeOutRequest() {
    if (g_pkTakeOutRequest == this) {
        g_pkTakeOutRequest = nullptr;
    }
}

// Can return null when the allocation fails, which TakeOut checks for.
ChargedItemTakeOutRequest* ChargedItemTakeOutRequest::Get() {
    if (g_pkTakeOutRequest == nullptr) {
        g_pkTakeOutRequest = new (std::nothrow) ChargedItemTakeOutRequest();
    }
    return g_pkTakeOutRequest;
}

// Lets a caller ask for the request without creating it, as Get would.
bool ChargedItemTakeOutRequest::Exists() {
    return g_pkTakeOutRequest != nullptr;
}

// Sends the stored id as four little-endian bytes. It serves both the first send in OnStart and
// the repeat in OnEvent, so the id has to stay unchanged in between.
void ChargedItemTakeOutRequest::SendTakeOut() {
    std::uint8_t aucBody[4];
    LittleEndian::StoreU32(aucBody, m_uiChargedId);
    GetStatusWinHooks().SendRequest(kItemDepartment, kTakeOutCommand, aucBody, sizeof(aucBody));
}

void ChargedItemTakeOutRequest::OnStart() {
    SendTakeOut();
}

bool ChargedItemTakeOutRequest::OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                             std::uint32_t uiLength, const std::uint8_t* pucBody) {
    // Messages with another department or command are left unhandled, and the request goes on
    // waiting.
    if (uiDepartment != kItemDepartment || uiCommand != kTakeOutAnswer) {
        return false;
    }
    std::uint32_t uiId = 0;
    std::uint16_t usResult = 0;
    // The answer needs at least 6 bytes: the id in bytes 0 to 3 and the result in bytes 4 and 5. A
    // shorter one is logged and returned as unhandled, with the state left as it was.
    if (pucBody == nullptr || !LittleEndian::Load(pucBody, uiLength, 0, uiId) ||
        !LittleEndian::Load(pucBody, uiLength, 4, usResult)) {
        char acLine[96];
        std::snprintf(acLine, sizeof(acLine),
                      "ChargedItemTakeOutRequest: the answer 12/35 of %u bytes is short.\n",
                      pucBody != nullptr ? uiLength : 0u);
        OutputDebugStringA(acLine);
        return false;
    }
    if (usResult == kTakenOut) {
        // Removed before the listener is notified, because the page's Refresh reads this list and
        // would otherwise show the item again. The listener is null when the page has been
        // destroyed in the meantime.
        GetChargedItemList().Remove(uiId);
        if (KtEventNode* pkListener = GetListener()) {
            pkListener->Notify(ChargedItemInvenWin::kRefreshEvent, nullptr, this);
        }
    } else if (usResult == kBagFull) {
        KtMsgBoxWin::ShowModeless(kNoticeBoxKind, GetTextData(kBagFullText));
    } else {
        KtMsgBoxWin::ShowModeless(kNoticeBoxKind, "%s : %d", GetTextData(kTakeOutFailedText),
                                  static_cast<int>(usResult));
    }
    // Success, full bag and error code all end the request here; it does not retry by itself.
    SetState(kStateFinished);
    return true;
}

void ChargedItemTakeOutRequest::OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode*) {
    if (uiCode != KtMsgBoxWin::kAnswerEvent || pvData == nullptr) {
        return;
    }
    const std::int32_t iAnswer = *static_cast<const std::int32_t*>(pvData);
    // Answer 0 sends the same id again and answer 1 ends the request. Other values leave it as it
    // is.
    if (iAnswer == 0) {
        SendTakeOut();
    } else if (iAnswer == 1) {
        SetState(kStateFinished);
    }
}
