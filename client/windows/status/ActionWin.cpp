/*
 * Builds a tabbed action window: ActionWin holds a page of command slots and a page of emotes
 * filled from the action view table, and PremiumActionWin is a second window whose slots show the
 * player's premium storage items. A slot does nothing by itself on a click: it posts its command
 * id and slot index to its parent, whose OnCommand starts a drag for the left button and a use or
 * request for the right. Results leave through StatusWinHooks as typed chat lines, action requests
 * or request bodies. ActionWin holds a counted reference to the premium page, which keeps a plain
 * pointer back that ActionWin's destructor clears. Switching tabs hides one window and shows the
 * other at the same position.
 */
#include "client/windows/status/ActionWin.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/ItemIndexName.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/ItemRequestBodies.h"
#include "client/services/KtLayout.h"
#include "client/services/WordFilters.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtFont.h"
#include "client/ui/KtIconMaterial.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtUiInput.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinIconQuad.h"
#include "client/ui/KtWinText.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/status/WindowLayout.h"
#include "client/world/sound/SoundManager.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"

namespace {

// The slots' side and the cell of the icon sheets.
constexpr std::uint32_t kSlotSize = KtWinActionSlot::kSize;

// The offset of the action position in an "MHEmotion.brn" row.
constexpr std::uint32_t kEmotionActPosOffset = 3;

// The room of a chat line: the slash, a command word, a blank and a character name.
constexpr std::size_t kChatLineSize = 96;

// Where the window sits: fractions of the screen.
constexpr float kPlaceX = 0.0f;
constexpr float kPlaceY = 0.5f;

constexpr std::uint32_t kCentred = KtWinText::ALIGN_CENTRE | KtWinText::ALIGN_MIDDLE;

// IsInterrupted
//   The player's character plays an interrupting action (sequence family 500000) or is busy.
bool IsInterrupted(const MainChar& rkPlayer) {
    // This gate is shared by UseAction, RunAsChatCommand and RequestAction; either condition alone
    // is enough to refuse.
    return rkPlayer.IsInSequenceFamily(ActionWin::kBusyFamily) != 0 || rkPlayer.m_ucBusy != 0;
}

// IsInHouseState
//   The player's character rests or keeps a private store (states 4 and 5).
bool IsInHouseState(const MainChar& rkPlayer) {
    const std::uint8_t ucState = rkPlayer.GetState();
    // Only UseAction and RequestAction ask this. RunAsChatCommand leaves it out, so the command
    // page still works while the player rests or keeps a store.
    return ucState == ActionWin::kRestingState || ucState == ActionWin::kStoreState;
}

// AsImage
//   The image window the builder made, or null.
KtWinImage* AsImage(KtWin* pkWin) {
    // The cast is checked at run time, so a window of another class also gives null and callers
    // need only one test.
    return pkWin != nullptr ? NiDynamicCast<KtWinImage>(pkWin) : nullptr;
}

// AddText
//   A disabled yellow text of the text font at the rectangle under pkParent, aligned, holding
//   the text; null when it cannot be made.
KtWinText* AddText(std::int32_t iX, std::int32_t iY, std::int32_t iW, std::int32_t iH,
                   KtWin* pkParent, std::uint32_t uiAlign, const char* pcText) {
    // The signed sizes are raised to zero before the cast, because a width of -1 would otherwise
    // become 4294967295.
    KtWinText* pkText = KtWinText::CreateText(
        iX, iY, static_cast<std::uint32_t>(iW > 0 ? iW : 0),
        static_cast<std::uint32_t>(iH > 0 ? iH : 0),
        KtFont::FromSlotFont(GetFontSlot(ActionWin::kTextFontSlot)), pkParent, nullptr, 0);
    if (pkText == nullptr) {
        return nullptr;
    }
    pkText->SetAlign(uiAlign);
    pkText->SetColor(255, 255, 0, 255);
    pkText->SetText(pcText);
    pkText->SetEnable(false);
    return pkText;
}

// AddTextAtNode
//   A disabled yellow text of the text font over the node's rectangle (relative to the origin),
//   aligned, holding the text; null when the node is missing.
KtWinText* AddTextAtNode(NiNode* pkLayout, const char* pcNode, std::int32_t iOriginX,
                         std::int32_t iOriginY, KtWin* pkParent, std::uint32_t uiAlign,
                         const char* pcText) {
    KtWinText* pkText = AddNodeText(pkLayout, pcNode, iOriginX, iOriginY, ActionWin::kTextFontSlot,
                                    uiAlign, pcText, pkParent);
    if (pkText != nullptr) {
        pkText->SetColor(255, 255, 0, 255);
    }
    return pkText;
}

// AddImageWithCaption
//   The node's image with a caption over it (a child covering it), both disabled; nothing
//   without the node.
void AddImageWithCaption(KtLayout& rkBuilder, const char* pcNode, std::uint32_t uiAlign,
                         const char* pcText) {
    KtWin* pkImage = rkBuilder.AddPlainImage(pcNode, false);
    if (pkImage == nullptr) {
        return;
    }
    pkImage->SetEnable(false);
    // The caption is a child of the image, so its rectangle starts at 0, 0 and takes the image's
    // own size instead of the node's place in the frame. When the caption can't be made the image
    // stays without one.
    AddText(0, 0, static_cast<std::int32_t>(pkImage->GetWidth()),
            static_cast<std::int32_t>(pkImage->GetHeight()), pkImage, uiAlign, pcText);
}

// AddBackImages
//   The icon slot and the two panels behind the controls, taking no mouse input.
void AddBackImages(KtLayout& rkBuilder) {
    for (const char* pcNode : {"IconSlot", "Panel01", "Panel02"}) {
        if (KtWin* pkImage = rkBuilder.AddPlainImage(pcNode, false)) {
            pkImage->SetEnable(false);
        }
    }
}

// AddToolTipImage / AddToolTipButton
//   The node's image (a command button) with the shared text tooltip and a tooltip text when
//   given; null without the node.
KtWinImage* AddToolTipImage(KtLayout& rkBuilder, const char* pcNode, const char* pcToolTip) {
    KtWinImage* pkImage = AsImage(rkBuilder.AddPlainImage(pcNode, false));
    // Without a text the tooltip window is not set either. The "on" image of the tab that is not
    // current is made this way.
    if (pkImage != nullptr && pcToolTip != nullptr) {
        pkImage->SetToolTipWin(GetMultiLineTextWin());
        pkImage->SetToolTipText(pcToolTip);
    }
    return pkImage;
}

void AddToolTipButton(KtLayout& rkBuilder, std::uint32_t uiCommand, const char* pcNode,
                      const char* pcToolTip) {
    // The button stays with rkBuilder's window and no pointer is handed back, so callers can't
    // tell whether the node was there.
    KtWin* pkButton =
        rkBuilder.AddCommandButton(uiCommand, pcNode, nullptr, nullptr, nullptr, false);
    if (pkButton != nullptr && pcToolTip != nullptr) {
        pkButton->SetToolTipWin(GetMultiLineTextWin());
        pkButton->SetToolTipText(pcToolTip);
    }
}

// SlotNodeName
//   "IconSlot%03u" of the number.
void SlotNodeName(char (&acName)[32], std::uint32_t uiNumber) {
    // The parameter is a reference to an array, so sizeof gives 32 and not the size of a pointer.
    // Node numbers start at 1 while slot indices start at 0, so callers pass index + 1: index 6
    // gives "IconSlot007".
    std::snprintf(acName, sizeof(acName), "IconSlot%03u", uiNumber);
}

// FilterKeepsAction
//   Whether the MiniHouse selection has a furniture with an emotion row for the action.
bool FilterKeepsAction(const StatusWinHooks::MiniHouseSelection& kSelection,
                       std::uint8_t ucActionId) {
    // Only the existence of the row matters here; UseAction reads its contents. The furniture flag
    // is tested first, so the id is not looked up when no furniture is selected.
    return kSelection.m_bHasFurniture &&
           FindMHEmotion(kSelection.m_usFurnitureId, ucActionId) != nullptr;
}

// ApplyFilter
//   The filter's look of a slot that the selection does not keep.
void ApplyFilter(KtWinSlotBut& rkSlot, bool bOn) {
    // Turning the filter off puts the full tint of 1.0 back and enables the slot again. The
    // enabled state is more than a look: UseAction refuses a disabled emote slot while the player
    // is on furniture.
    const float fTint = bOn ? ActionWin::kFilteredTint : 1.0f;
    KtWinIconQuad::SetTint(rkSlot.GetIconQuad(), fTint, fTint, fTint);
    rkSlot.SetEnable(!bOn);
}

// PremiumKey
//   The slot key of premium storage slot uiIndex.
std::uint16_t PremiumKey(std::uint32_t uiIndex) {
    return MakeSlotKey(SLOT_STORAGE_PREMIUM_ACTION, uiIndex);
}

} // namespace

// ---- Records ----

bool ReadActionViewRecord(const std::uint8_t* pucRow, ActionViewRecord& rkRecord) {
    if (pucRow == nullptr) {
        return false;
    }
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    // The fields go into a local copy first, so rkRecord keeps its old contents when a read fails
    // part way. The reads run in the order of the row's columns and stop at the first failure, so
    // a field added here must stand where the table has it.
    ActionViewRecord kRead;
    constexpr std::size_t kText = ActionViewRecord::kTextSize;
    if (!kRow.U8(kRead.m_ucId) || !kRow.Text(kRead.m_acCommand, sizeof(kRead.m_acCommand), kText) ||
        !kRow.Text(kRead.m_acToolTip, sizeof(kRead.m_acToolTip), kText) ||
        !kRow.U16(kRead.m_usLinkedId) ||
        !kRow.Text(kRead.m_acIconSheet, sizeof(kRead.m_acIconSheet), kText) ||
        !kRow.U16(kRead.m_usIconIndex) || !kRow.U32(kRead.m_uiPage)) {
        return false;
    }
    rkRecord = kRead;
    return true;
}

// Gets from an item to its action through the item's index name, which is the key of the action
// view table. False means a null item or a row that could not be read, and rkRecord is then
// unchanged.
bool FindItemAction(const Item* pkItem, ActionViewRecord& rkRecord) {
    if (pkItem == nullptr) {
        return false;
    }
    const std::string kName(GetItemIndexName(pkItem));
    return ReadActionViewRecord(FindActionViewInfo(kName.c_str()), rkRecord);
}

// ---- ActionSlotBut ----

ActionSlotBut::ActionSlotBut()
    : m_pkOwner(nullptr), m_uiSlotIndex(0), m_bPrimary(false), m_bSecondary(false) {
    // The constructor lays a second quad of the slot's size over the icon, whose colour
    // SetOverlayColor changes later. ActionWin uses it to darken the stone slots when the player
    // has run out.
    KtIconMaterial::ApplyFromLayout(this);
    NiRefPtr<NiScreenElementsData> spData = KtScreenQuad::CreateRectQuad(kSlotSize, kSlotSize);
    // Alpha 0 keeps the overlay invisible until a colour is set.
    spData->SetColors(0, NiColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    spData->UpdateBound();
    m_spOverlay = new NiScreenElements(spData);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    // The overlay is mixed over the icon by its alpha: 0 leaves the icon as it is, and a higher
    // value pulls it towards the overlay's colour. Without blending the quad would hide the icon.
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    spAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    m_spOverlay->AttachPropertyRef(spAlpha);
    NiRefPtr<NiVertexColorProperty> spColors = new NiVertexColorProperty;
    // The vertex colours are taken as emissive and the lighting uses the emissive part alone, so
    // the overlay shows just the colour it was given, whatever lights are in the scene.
    spColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    m_spOverlay->AttachPropertyRef(spColors);
    AttachChild(m_spOverlay);
}

ActionSlotBut::~ActionSlotBut() = default;

bool ActionSlotBut::Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiIndex, KtWin* pkParent,
                           KtEventNode* pkOwner) {
    if (!KtWinActionSlot::Create(iX, iY, pkParent)) {
        return false;
    }
    // The index counts within the slot's own page and comes back as the parameter of the commands
    // it posts. It is stored only after the base window exists.
    m_uiSlotIndex = uiIndex;
    m_pkOwner = pkOwner;
    return true;
}

ActionSlotBut* CreateActionSlotBut(std::int32_t iX, std::int32_t iY, std::uint32_t uiIndex,
                                   KtWin* pkParent, KtEventNode* pkOwner) {
    return KtCreateWin<ActionSlotBut>(
        [&](ActionSlotBut& kSlot) { return kSlot.Create(iX, iY, uiIndex, pkParent, pkOwner); });
}

void ActionSlotBut::ShowToolTip() {
    // A slot without a primary record has no text to show, so the tooltip stays closed.
    if (!m_bPrimary) {
        return;
    }
    SetToolTipText(m_kPrimary.m_acToolTip);
    KtWin::ShowToolTip();
}

void ActionSlotBut::OnClick() {
    if (KtWin* pkParent = GetParentWin()) {
        // Command and emote slots both count from 0, so the index alone does not name a slot. The
        // command id, which differs between the two pages, tells the parent which one was clicked.
        KtWin::PostCommand(pkParent, GetCommandId(), m_uiSlotIndex);
    }
}

void ActionSlotBut::OnRightClick() {
    if (KtWin* pkParent = GetParentWin()) {
        KtWin::PostCommand(pkParent, static_cast<std::uint32_t>(GetRightCommand()), m_uiSlotIndex);
    }
}

void ActionSlotBut::SetTexture(NiTexture* pkTexture) {
    SetIconTexture(pkTexture);
}

void ActionSlotBut::SetPrimary(const ActionViewRecord* pkRecord) {
    // The record is copied into the slot. ActionWin::CreateParts passes one that lives for a
    // single pass of its loop, so a kept pointer would dangle. Null empties the slot's record.
    m_bPrimary = pkRecord != nullptr;
    m_kPrimary = m_bPrimary ? *pkRecord : ActionViewRecord{};
}

void ActionSlotBut::SetSecondary(const ActionViewRecord* pkRecord) {
    m_bSecondary = pkRecord != nullptr;
    m_kSecondary = m_bSecondary ? *pkRecord : ActionViewRecord{};
}

// Takes the four channels from 0 to 255 and scales them to 0 to 1: an alpha of 51 becomes 51 / 255
// = 0.2.
void ActionSlotBut::SetOverlayColor(float fRed, float fGreen, float fBlue, float fAlpha) {
    NiScreenElementsData* pkData = m_spOverlay->GetScreenElementsData();
    if (pkData == nullptr) {
        return;
    }
    pkData->SetColors(0,
                      NiColorRGBA(fRed / 255.0f, fGreen / 255.0f, fBlue / 255.0f, fAlpha / 255.0f));
    pkData->UpdateBound();
    m_spOverlay->UpdateProperties();
}

// ---- PremiumSlotBut ----

PremiumSlotBut::PremiumSlotBut() : m_iSlotIndex(-1) {}

PremiumSlotBut::~PremiumSlotBut() = default;

// The new slot still has index -1, and while it does, its clicks and drops are ignored. The page
// has to call SetSlotIndex before the slot can be used.
PremiumSlotBut* CreatePremiumSlotBut(std::int32_t iX, std::int32_t iY, KtWin* pkParent) {
    return KtCreateWin<PremiumSlotBut>(
        [&](PremiumSlotBut& kSlot) { return kSlot.Create(iX, iY, pkParent); });
}

void PremiumSlotBut::ShowToolTip() {
    if (GetItem() == nullptr || GetToolTipWin() == nullptr) {
        return;
    }
    // The slot only ever shows the player's premium storage items.
    if (ItemToolTipWin* pkItemToolTip = ItemToolTipWin::GetInstance()) {
        // One item tooltip window serves all the premium slots, so it has to be given this slot's
        // item before each showing; otherwise it would still describe the one shown before.
        pkItemToolTip->SetItem(static_cast<Item*>(GetItem()));
    }
    KtWin::ShowToolTip();
}

// Hands the drop to the premium page with this slot as the target. It is ignored without a
// payload, under a parent of another class or while the slot has no index. The result is false in
// each case, also after the page has sent its request.
bool PremiumSlotBut::OnDrop(KtDragObject* pkDrag, std::int32_t /*iX*/, std::int32_t /*iY*/) {
    const DragPayload* pkPayload = GetDragPayload(pkDrag);
    KtWin* pkParent = GetParentWin();
    PremiumActionWin* pkPage =
        pkParent != nullptr ? NiDynamicCast<PremiumActionWin>(pkParent) : nullptr;
    if (pkPayload != nullptr && pkPage != nullptr && m_iSlotIndex >= 0) {
        pkPage->OnDropItem(*pkPayload, static_cast<std::uint32_t>(m_iSlotIndex));
    }
    return false;
}

void PremiumSlotBut::OnClick() {
    KtWin* pkParent = GetParentWin();
    // The index is tested before the cast, since -1 would turn into 4294967295.
    if (pkParent != nullptr && m_iSlotIndex >= 0) {
        KtWin::PostCommand(pkParent, GetCommandId(), static_cast<std::uint32_t>(m_iSlotIndex));
    }
}

void PremiumSlotBut::OnRightClick() {
    KtWin* pkParent = GetParentWin();
    if (pkParent != nullptr && m_iSlotIndex >= 0) {
        KtWin::PostCommand(pkParent, static_cast<std::uint32_t>(GetRightCommand()),
                           static_cast<std::uint32_t>(m_iSlotIndex));
    }
}

void PremiumSlotBut::SetTexture(NiTexture* pkTexture) {
    SetIconTexture(pkTexture);
}

// ---- ActionWin ----

ActionWin::ActionWin()
    : m_uiCommandCount(0),
      m_uiEmoteCount(0), m_aiSlotX{}, m_aiSlotY{}, m_kDragHolder{nullptr, nullptr, 0,
                                                                 KT_DRAG_RECORD_ITEM},
      m_pkOwner(nullptr) {}

ActionWin::~ActionWin() {
    // The holder is a member of this window. If its drag is still running, the global pointer
    // would be left pointing into freed memory.
    if (g_pkDragObject == &m_kDragHolder) {
        g_pkDragObject = nullptr;
    }
    // The page may outlive this window in the window manager's lists.
    if (m_spPremiumPage != nullptr) {
        m_spPremiumPage->SetActionWin(nullptr);
    }
}

ActionWin* CreateActionWin(KtEventNode* pkOwner) {
    return KtCreateWin<ActionWin>([&](ActionWin& kWin) { return kWin.Create(pkOwner); });
}

bool ActionWin::Create(KtEventNode* pkOwner) {
    if (!CreateParts(pkOwner)) {
        // The parts made so far are registered windows of their own.
        for (std::uint32_t ui = 0; ui < kPageSlots; ui++) {
            // The references are given up before DestroyChildWindows, so that these members do not
            // keep the torn down windows alive. The premium page needs no reset, because
            // CreateParts makes it after its last failure return.
            m_aspCommandSlots[ui] = nullptr;
            m_aspEmoteSlots[ui] = nullptr;
        }
        m_spTab0On = nullptr;
        m_spTab1On = nullptr;
        DestroyChildWindows();
        return false;
    }
    return true;
}

// Only a missing layout, title or tab texture makes this fail. The other parts are optional: a
// missing node or slot leaves a gap and the window still opens. The frame must come first, as its
// origin and builder place everything after it.
bool ActionWin::CreateParts(KtEventNode* pkOwner) {
    m_pkOwner = pkOwner;

    // 1-2. The layout and the frame.
    NiNodePtr spLayout;
    KtLayout kBuilder;
    if (!OpenLayoutFrame(*this, kLayoutFile, spLayout, "Frame", nullptr, pkOwner, kWindowName,
                         kBuilder)) {
        return false;
    }
    const std::int32_t iFrameX = kBuilder.GetOriginX();
    const std::int32_t iFrameY = kBuilder.GetOriginY();

    // 3-4. The images and the title.
    AddThemeImage(this, spLayout, iFrameX, iFrameY);
    AddBackImages(kBuilder);
    if (AddTextAtNode(spLayout, "WinTitle", iFrameX, iFrameY, this, KtWinText::ALIGN_CENTRE,
                      GetTextData(kTitleText)) == nullptr) {
        return false;
    }

    // 5. The tabs: this window is tab 0.
    if (GetSlotTexture(kTabTextureSlot) == nullptr) {
        return false;
    }
    kBuilder.AddCommandButton(kTab0Command, "Tab00Off", nullptr, nullptr, nullptr, false);
    m_spTab0On = AddToolTipImage(kBuilder, "Tab00On", GetTextData2(kTab0ToolTip));
    // This window stands for tab 0 as long as it lives, so its lit image stays shown and that of
    // tab 1 stays hidden. Changing tabs swaps the whole window and does not toggle these images.
    if (m_spTab0On != nullptr) {
        m_spTab0On->SetEnable(true);
        m_spTab0On->SetShow(true);
    }
    AddToolTipButton(kBuilder, kTab1Command, "Tab01Off", GetTextData2(kTab1ToolTip));
    m_spTab1On = AddToolTipImage(kBuilder, "Tab01On", nullptr);
    if (m_spTab1On != nullptr) {
        m_spTab1On->SetEnable(false);
        m_spTab1On->SetShow(false);
    }

    // 6. The page number, the close and help buttons.
    kBuilder.AddPlainImage("Num01", false);
    kBuilder.AddCommandButton(kCloseCommand, "ClsNor", "ClsClick", "ClsOver", nullptr, false);
    AddHelpButton(kBuilder, kHelpCommand);

    // 7. The page titles.
    AddImageWithCaption(kBuilder, "Title01", kCentred, GetTextData(kCommandTitleText));
    AddImageWithCaption(kBuilder, "Title02", kCentred, GetTextData(kEmoteTitleText));

    // 8-9. The icon sheet and the slot backgrounds of both pages.
    NiSourceTexture* pkSheet = LoadIconTexture(kIconSheet);
    char acNode[32];
    // One run of nodes serves both pages: IconSlot001 to 018 are the command page and 019 to 036
    // the emotes. The positions are kept for AddRecordSlot; a missing node leaves its entry at 0,
    // 0.
    for (std::uint32_t ui = 0; ui < 2 * kPageSlots; ui++) {
        SlotNodeName(acNode, ui + 1);
        if (KtWin* pkImage = kBuilder.AddPlainImage(acNode, false)) {
            m_aiSlotX[ui] = pkImage->GetX();
            m_aiSlotY[ui] = pkImage->GetY();
        }
    }

    // 10. A slot for each record of the two pages, in table order.
    if (const ActionViewInfoHolder* pkHolder = ActionViewInfoHolder::Instance()) {
        const DataTable& kTable = pkHolder->GetTable();
        const std::uint32_t uiCount = kTable.GetRecordCount();
        // The order of the rows matters. It decides which place each record takes, and a linked
        // record finds its slot only when the row of its primary action came earlier. Rows that
        // can't be read are passed over.
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            ActionViewRecord kRecord;
            if (ReadActionViewRecord(kTable.GetRecord(ui), kRecord)) {
                AddRecordSlot(kRecord, pkSheet);
            }
        }
    }

    // 11. The premium page, kept under this window's node until its tab shows it.
    m_spPremiumPage = CreatePremiumActionWin(pkOwner);
    if (m_spPremiumPage != nullptr) {
        // The page needs this pointer to come back here when its tab 0 is pressed.
        m_spPremiumPage->SetActionWin(this);
        AttachChild(m_spPremiumPage);
        m_spPremiumPage->SetShow(false);
        // The page takes over properties from its new parent, so they are worked out again after
        // the attach.
        m_spPremiumPage->UpdateProperties();
    }

    // 12. The place.
    const KtScreenSize& kScreen = KtGetScreenSize();
    PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, kPlaceX, kPlaceY);
    return true;
}

// Places one table row. A linked row adds to a slot that is already there, and a command or emote
// row gets the next free slot of its page. As an example, the third emote row finds a count of 2,
// takes position 18 + 2 = 20 (node IconSlot021) and posts index 2.
void ActionWin::AddRecordSlot(const ActionViewRecord& kRecord, NiSourceTexture* pkSheet) {
    if (kRecord.m_usLinkedId != ActionViewRecord::kNoLink) {
        // A linked record completes the first emote slot of its linked action.
        for (std::uint32_t ui = 0; ui < m_uiEmoteCount; ui++) {
            ActionSlotBut* pkSlot = m_aspEmoteSlots[ui];
            const ActionViewRecord* pkPrimary = pkSlot != nullptr ? pkSlot->GetPrimary() : nullptr;
            if (pkPrimary != nullptr && pkPrimary->m_ucId == kRecord.m_usLinkedId) {
                // Only the secondary record is set. The slot keeps the icon and tooltip of its
                // primary action, and UseAction then sends the secondary's id while the player is
                // off furniture.
                pkSlot->SetSecondary(&kRecord);
                return;
            }
        }
        // No emote slot has the linked action, so the record is dropped and gets no slot of its
        // own.
        return;
    }
    // These pick the page's array, counter, place and commands, so that the creation below is the
    // same code for both pages.
    NiRefPtr<ActionSlotBut>* pspSlots = nullptr;
    std::uint32_t* puiCount = nullptr;
    std::uint32_t uiPosition = 0;
    std::uint32_t uiLeft = 0;
    std::uint32_t uiRight = 0;
    if (kRecord.m_uiPage == ActionViewRecord::kCommandPage) {
        pspSlots = m_aspCommandSlots;
        puiCount = &m_uiCommandCount;
        uiPosition = m_uiCommandCount;
        uiLeft = kCommandDragCommand;
        uiRight = kCommandUseCommand;
    } else if (kRecord.m_uiPage == ActionViewRecord::kEmotePage) {
        pspSlots = m_aspEmoteSlots;
        puiCount = &m_uiEmoteCount;
        uiPosition = kPageSlots + m_uiEmoteCount;
        uiLeft = kEmoteDragCommand;
        uiRight = kEmoteUseCommand;
    } else {
        // The premium page's records belong to its items.
        return;
    }
    // A page holds 18 slots: further records of it are left out.
    if (*puiCount >= kPageSlots) {
        return;
    }
    // The slot sits one pixel inside its background image. Its index is the page's own count and
    // not uiPosition, which is offset by 18 for emotes and would be refused by GetEmoteSlot.
    ActionSlotBut* pkSlot = CreateActionSlotBut(
        m_aiSlotX[uiPosition] + 1, m_aiSlotY[uiPosition] + 1, *puiCount, this, m_pkOwner);
    if (pkSlot == nullptr) {
        return;
    }
    pkSlot->SetCommandId(uiLeft);
    pkSlot->SetRightCommand(static_cast<std::int32_t>(uiRight));
    pkSlot->SetIcon(pkSheet, kRecord.m_usIconIndex, kSlotSize, kSlotSize);
    pkSlot->SetToolTipWin(GetMultiLineTextWin());
    pkSlot->SetEnable(true);
    pkSlot->SetShow(true);
    pkSlot->SetPrimary(&kRecord);
    // The count goes up only once the slot is stored. When a creation fails the next record takes
    // the same place, so the filled entries have no gaps.
    pspSlots[*puiCount] = pkSlot;
    (*puiCount)++;
}

void ActionWin::Update(float fTime) {
    const PlayerData& kPlayer = PlayerData::Get();
    // The two arrays run in parallel: entry 0 is the HP stone and entry 1 the SP stone. The stone
    // slots are fixed places on the command page, so they depend on the order of the command rows
    // in the table.
    const std::uint16_t ausStones[2] = {kPlayer.GetHPStoneCount(), kPlayer.GetSPStoneCount()};
    const std::uint32_t auiSlots[2] = {kHPStoneSlot, kSPStoneSlot};
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        if (ActionSlotBut* pkSlot = m_aspCommandSlots[auiSlots[ui]]) {
            // The colour is set on each update, so the slot clears by itself once the player has
            // stones again.
            pkSlot->SetOverlayColor(0.0f, 0.0f, 0.0f, ausStones[ui] == 0 ? kNoStoneAlpha : 0.0f);
        }
    }
    KtWinFrame::Update(fTime);
}

// The parameter is compared at its full width before the cast, so a large value can't be cut down
// to a number that looks like a valid slot.
void ActionWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) {
    // Slot numbers past every page are turned away by the operations themselves.
    const std::uint32_t uiIndex =
        uiParam < kPremiumSlots ? static_cast<std::uint32_t>(uiParam) : kPremiumSlots;
    switch (uiCommandId) {
    case kCloseCommand:
        GetStatusWinHooks().HideActionWin(this);
        break;
    case kCommandDragCommand:
        BeginSlotDrag(ActionViewRecord::kCommandPage, uiIndex);
        break;
    case kCommandUseCommand:
        RunAsChatCommand(uiIndex);
        break;
    case kEmoteDragCommand:
        BeginSlotDrag(ActionViewRecord::kEmotePage, uiIndex);
        break;
    case kEmoteUseCommand:
        UseAction(uiIndex);
        break;
    case kTab1Command:
        ShowPremiumPage();
        break;
    case kHelpCommand:
        OpenHelpWin();
        break;
    // A press of tab 0 ends here too, as this window already is that tab.
    default:
        break;
    }
}

// Works in two ways. Off furniture it sends the action's id as a request; on furniture it moves
// the character to the position that the selected furniture has for the action, or lets it stand
// up when there is none.
void ActionWin::UseAction(std::uint32_t uiIndex) {
    MainChar* pkPlayer = g_PKMAINCHAR;
    ActionSlotBut* pkSlot = GetEmoteSlot(uiIndex);
    if (pkPlayer == nullptr || IsInterrupted(*pkPlayer) || IsInHouseState(*pkPlayer) ||
        pkSlot == nullptr || pkSlot->GetPrimary() == nullptr) {
        return;
    }
    const ActionViewRecord& kPrimary = *pkSlot->GetPrimary();
    StatusWinHooks& rkHooks = GetStatusWinHooks();
    if (pkPlayer->GetActionState() != kOnFurnitureState) {
        const ActionViewRecord* pkSecondary = pkSlot->GetSecondary();
        // The linked record goes first when the slot has one: a primary with id 10 and a secondary
        // with id 25 sends 25.
        rkHooks.SendActionRequest(pkSecondary != nullptr ? pkSecondary->m_ucId : kPrimary.m_ucId);
        return;
    }
    // Tested only on furniture, where the MiniHouse filter may have disabled the slots without an
    // emotion row.
    if (!pkSlot->IsEnable()) {
        return;
    }
    const StatusWinHooks::MiniHouseSelection kSelection = rkHooks.GetMiniHouseSelection();
    if (kSelection.m_usObjectId != StatusWinHooks::MiniHouseSelection::kNoHouseObject &&
        kSelection.m_bHasFurniture) {
        // The row is looked up by the primary id, the same one SetMiniHouseFilter tests, so the
        // slots the filter keeps are those that find a row here.
        const std::uint8_t* pucEmotion = FindMHEmotion(kSelection.m_usFurnitureId, kPrimary.m_ucId);
        BoundedReader kRow = DataTable::GetRecordReaderOf(pucEmotion);
        std::uint8_t ucActPos = 0;
        if (pucEmotion != nullptr && kRow.Seek(kEmotionActPosOffset) && kRow.U8(ucActPos)) {
            rkHooks.UseMiniHouseActPos(kSelection.m_ucActPos, ucActPos);
            return;
        }
    }
    // Off the furniture: the character stands and faces its own look-at point.
    pkPlayer->SetActionState(0);
    pkPlayer->SetDirection(pkPlayer->GetLookAtPosition());
}

// Runs a command slot by typing it into the chat, with the name of the current target as its
// argument.
void ActionWin::RunAsChatCommand(std::uint32_t uiIndex) {
    const MainChar* pkPlayer = g_PKMAINCHAR;
    const ActionSlotBut* pkSlot = GetCommandSlot(uiIndex);
    if (pkPlayer == nullptr || IsInterrupted(*pkPlayer) || pkSlot == nullptr ||
        pkSlot->GetPrimary() == nullptr) {
        return;
    }
    const ActionViewRecord& kPrimary = *pkSlot->GetPrimary();
    // Without a target, or when it has no name, the argument stays empty and the line ends in the
    // blank after the command.
    const char* pcTarget = "";
    if (const Char* pkTarget = pkPlayer->m_pTargetChar) {
        if (const char* pcName = pkTarget->GetName()) {
            pcTarget = pcName;
        }
    }
    StatusWinHooks& rkHooks = GetStatusWinHooks();
    // An attack ends the running follow and auto attack before its line is typed, so that these do
    // not go on beside the new command.
    if (std::strcmp(kPrimary.m_acCommand, kAttackCommand) == 0) {
        rkHooks.DropFollowTarget();
        rkHooks.StopAutoAttack();
    }
    char acLine[kChatLineSize];
    // For a command "trade" and a target "Bob" this gives "/trade Bob". The text is cut at 95
    // characters, which leaves room for the closing zero.
    std::snprintf(acLine, sizeof(acLine), "/%s %s", kPrimary.m_acCommand, pcTarget);
    rkHooks.TypeChatLine(acLine);
}

// Uses no window state, which lets PremiumActionWin call it without an ActionWin. The result is
// false when a condition refuses the request, and otherwise what SendRequest returns.
bool ActionWin::RequestAction(std::uint32_t uiIndex) {
    const MainChar* pkPlayer = g_PKMAINCHAR;
    if (uiIndex >= kPremiumSlots || pkPlayer == nullptr || IsInterrupted(*pkPlayer) ||
        IsInHouseState(*pkPlayer)) {
        return false;
    }
    // On furniture a request waits for a command of the player's own.
    if (pkPlayer->GetActionState() == kOnFurnitureState &&
        pkPlayer->m_uiCommand == MainChar::kCommandNone) {
        return false;
    }
    // The body is this single byte. The range check above keeps the index below kPremiumSlots,
    // which must not grow past 256 or the cast would cut it.
    const std::uint8_t ucSlot = static_cast<std::uint8_t>(uiIndex);
    return GetStatusWinHooks().SendRequest(kRequestDepartment, kRequestCommand, &ucSlot, 1);
}

// The result says whether the storage and index belong to the premium page. It is true even when
// there is no page to show the item.
bool ActionWin::SetStorageItem(std::uint32_t uiStorage, Item* pkItem, std::uint32_t uiIndex) {
    if (uiStorage != SLOT_STORAGE_PREMIUM_ACTION || uiIndex >= kPremiumSlots) {
        return false;
    }
    if (m_spPremiumPage != nullptr) {
        m_spPremiumPage->SetStorageItem(uiStorage, pkItem, uiIndex);
    }
    return true;
}

// Covers the emote slots and the premium page; command slots keep their look. With no furniture
// selected FilterKeepsAction is false for each action, so every filled emote slot takes the new
// look.
void ActionWin::SetMiniHouseFilter(bool bOn) {
    const StatusWinHooks::MiniHouseSelection kSelection =
        GetStatusWinHooks().GetMiniHouseSelection();
    for (NiRefPtr<ActionSlotBut>& rspSlot : m_aspEmoteSlots) {
        if (rspSlot == nullptr || rspSlot->GetPrimary() == nullptr ||
            FilterKeepsAction(kSelection, rspSlot->GetPrimary()->m_ucId)) {
            continue;
        }
        ApplyFilter(*rspSlot, bOn);
    }
    if (m_spPremiumPage != nullptr) {
        m_spPremiumPage->SetMiniHouseFilter(bOn);
    }
}

void ActionWin::StartHPStoneCooldown() {
    StartStoneCooldown(kHPStoneSlot);
}

void ActionWin::StartSPStoneCooldown() {
    StartStoneCooldown(kSPStoneSlot);
}

void ActionWin::StartStoneCooldown(std::uint32_t uiSlot) {
    ActionSlotBut* pkSlot = GetCommandSlot(uiSlot);
    if (pkSlot != nullptr && pkSlot->GetPrimary() != nullptr) {
        // The cooldown starts at the current frame's time. An empty stone slot is left alone.
        pkSlot->StartCooldown(GetFrameClock().m_fCurrent, kStoneCooldown, 0.0f);
    }
}

void ActionWin::BeginSlotDrag(std::uint32_t uiPage, std::uint32_t uiIndex) {
    ActionSlotBut* pkSlot = nullptr;
    if (uiPage == ActionViewRecord::kCommandPage) {
        pkSlot = GetCommandSlot(uiIndex);
    } else if (uiPage == ActionViewRecord::kEmotePage) {
        pkSlot = GetEmoteSlot(uiIndex);
    }
    if (pkSlot == nullptr || pkSlot->GetPrimary() == nullptr) {
        return;
    }
    // The payload is cleared first, so nothing from an earlier drag stays in the fields not set
    // below. It and the holder are members because the drag goes on after this call returns.
    m_kDragPayload = DragPayload{};
    m_kDragPayload.m_uiSourceKind = DRAG_SOURCE_ACTION_WIN;
    // Here the source index holds the page and the slot goes into m_uiCommandSlot, unlike the
    // premium page, which puts its slot into the source index.
    m_kDragPayload.m_uiSourceIndex = uiPage;
    m_kDragPayload.m_uiFlags = DRAG_FLAGS_ACTION_COMMAND;
    m_kDragPayload.m_uiCommandSlot = uiIndex;
    m_kDragPayload.m_uiActionId = pkSlot->GetPrimary()->m_ucId;
    BeginItemDrag(m_kDragHolder, m_kDragPayload, this);
}

void ActionWin::ShowPremiumPage() {
    if (m_spPremiumPage == nullptr) {
        return;
    }
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    kManager.HideWindow(this);
    // The page takes over this window's place, so a window the player has moved does not jump when
    // the tab changes.
    m_spPremiumPage->SetPosition(GetX(), GetY());
    // Items are read from the inventory before the page is shown, so they appear at once.
    m_spPremiumPage->Refresh();
    kManager.ShowWindow(m_spPremiumPage);
}

ActionSlotBut* ActionWin::GetCommandSlot(std::uint32_t uiIndex) const {
    // The cast makes a plain pointer of the smart one, so both branches of the conditional have a
    // common type. An index past the page gives null, which callers treat like an empty slot.
    return uiIndex < kPageSlots ? static_cast<ActionSlotBut*>(m_aspCommandSlots[uiIndex]) : nullptr;
}

ActionSlotBut* ActionWin::GetEmoteSlot(std::uint32_t uiIndex) const {
    return uiIndex < kPageSlots ? static_cast<ActionSlotBut*>(m_aspEmoteSlots[uiIndex]) : nullptr;
}

// ---- PremiumActionWin ----

PremiumActionWin::PremiumActionWin()
    : m_kDragHolder{nullptr, nullptr, 0, KT_DRAG_RECORD_ITEM}, m_pkActionWin(nullptr),
      m_pkOwner(nullptr) {}

PremiumActionWin::~PremiumActionWin() {
    // As in ActionWin, a drag that still uses this page's holder must not outlive it.
    if (g_pkDragObject == &m_kDragHolder) {
        g_pkDragObject = nullptr;
    }
}

PremiumActionWin* CreatePremiumActionWin(KtEventNode* pkOwner) {
    return KtCreateWin<PremiumActionWin>(
        [&](PremiumActionWin& kWin) { return kWin.Create(pkOwner); });
}

bool PremiumActionWin::Create(KtEventNode* pkOwner) {
    if (!CreateParts(pkOwner)) {
        // Releases the slots before their windows are destroyed, in the same order as
        // ActionWin::Create.
        for (NiRefPtr<PremiumSlotBut>& rspSlot : m_aspSlots) {
            rspSlot = nullptr;
        }
        m_spTab0On = nullptr;
        m_spTab1On = nullptr;
        DestroyChildWindows();
        return false;
    }
    return true;
}

// Follows the steps of ActionWin::CreateParts with the tabs the other way round. Only a missing
// layout or title makes it fail. The slots are made empty for each node and not from table rows,
// as their contents come from the player's storage.
bool PremiumActionWin::CreateParts(KtEventNode* pkOwner) {
    m_pkOwner = pkOwner;
    NiNodePtr spLayout;
    KtLayout kBuilder;
    if (!OpenLayoutFrame(*this, kLayoutFile, spLayout, "Frame", nullptr, pkOwner, kWindowName,
                         kBuilder)) {
        return false;
    }
    const std::int32_t iFrameX = kBuilder.GetOriginX();
    const std::int32_t iFrameY = kBuilder.GetOriginY();

    AddThemeImage(this, spLayout, iFrameX, iFrameY);
    if (AddTextAtNode(spLayout, "WinTitle", iFrameX, iFrameY, this, KtWinText::ALIGN_CENTRE,
                      GetTextData(ActionWin::kTitleText)) == nullptr) {
        return false;
    }
    AddBackImages(kBuilder);

    // The tabs: this page is tab 1.
    AddToolTipButton(kBuilder, kTab0Command, "Tab00Off", GetTextData2(ActionWin::kTab0ToolTip));
    m_spTab0On = AddToolTipImage(kBuilder, "Tab00On", nullptr);
    if (m_spTab0On != nullptr) {
        m_spTab0On->SetShow(false);
    }
    kBuilder.AddCommandButton(kTab1Command, "Tab01Off", nullptr, nullptr, nullptr, false);
    m_spTab1On = AddToolTipImage(kBuilder, "Tab01On", GetTextData2(ActionWin::kTab1ToolTip));
    if (m_spTab1On != nullptr) {
        m_spTab1On->SetShow(true);
    }

    kBuilder.AddPlainImage("Num01", false);
    kBuilder.AddCommandButton(kCloseCommand, "ClsNor", "ClsClick", "ClsOver", nullptr, false);
    AddHelpButton(kBuilder, kHelpCommand);
    AddImageWithCaption(kBuilder, "Title01", KtWinText::ALIGN_MIDDLE, GetTextData2(kPageTitleText));

    KtWin* pkToolTip = ItemToolTipWin::GetInstance();
    char acNode[32];
    for (std::uint32_t ui = 0; ui < kSlots; ui++) {
        SlotNodeName(acNode, ui + 1);
        KtWin* pkImage = kBuilder.AddPlainImage(acNode, false);
        if (pkImage == nullptr) {
            // A missing node leaves this entry null and the later ones keep their numbers, so a
            // slot's index always matches its storage place. The gap must not be closed up.
            continue;
        }
        PremiumSlotBut* pkSlot =
            CreatePremiumSlotBut(pkImage->GetX() + 1, pkImage->GetY() + 1, this);
        if (pkSlot == nullptr) {
            continue;
        }
        pkSlot->SetItem(nullptr);
        pkSlot->SetCommandId(kDragCommand);
        pkSlot->SetRightCommand(static_cast<std::int32_t>(kRequestCommand));
        pkSlot->SetToolTipWin(pkToolTip);
        pkSlot->SetOverlayVisible(true);
        // This replaces the starting -1, and from here on the slot answers clicks and drops.
        pkSlot->SetSlotIndex(static_cast<std::int32_t>(ui));
        m_aspSlots[ui] = pkSlot;
    }
    return true;
}

void PremiumActionWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) {
    const std::uint32_t uiIndex = uiParam < kSlots ? static_cast<std::uint32_t>(uiParam) : kSlots;
    switch (uiCommandId) {
    case kCloseCommand:
        // The page hides through a message posted to itself, while ActionWin closes through a
        // hook.
        KtWin::PostWinMsg(this, MSG_HIDE, 0, 0);
        break;
    case kTab0Command:
        ShowActionWin();
        break;
    case kRequestCommand:
        // The result is not used: a refused request simply does nothing.
        ActionWin::RequestAction(uiIndex);
        break;
    case kDragCommand:
        BeginSlotDrag(uiIndex);
        break;
    case kHelpCommand:
        OpenHelpWin();
        break;
    default:
        break;
    }
}

bool PremiumActionWin::SetStorageItem(std::uint32_t uiStorage, Item* pkItem,
                                      std::uint32_t uiIndex) {
    if (uiStorage != SLOT_STORAGE_PREMIUM_ACTION || uiIndex >= kSlots) {
        return false;
    }
    ShowSlotItem(uiIndex, pkItem);
    return true;
}

void PremiumActionWin::Refresh() {
    for (std::uint32_t ui = 0; ui < kSlots; ui++) {
        if (Item* pkItem = g_kInventory.GetPremiumActionItem(ui)) {
            ShowSlotItem(ui, pkItem);
        }
    }
}

// uiIndex is not checked here and must be below kSlots; SetStorageItem and Refresh both make sure
// of it.
void PremiumActionWin::ShowSlotItem(std::uint32_t uiIndex, Item* pkItem) {
    PremiumSlotBut* pkSlot = m_aspSlots[uiIndex];
    if (pkSlot == nullptr) {
        return;
    }
    pkSlot->SetItem(pkItem);
    ActionViewRecord kRecord;
    if (FindItemAction(pkItem, kRecord)) {
        // The icon comes from the sheet and index named in the item's action record. An item
        // without such a record does not change the slot's icon.
        pkSlot->SetIcon(LoadIconTexture(kRecord.m_acIconSheet), kRecord.m_usIconIndex, kSlotSize,
                        kSlotSize);
    }
}

void PremiumActionWin::SetMiniHouseFilter(bool bOn) {
    const StatusWinHooks::MiniHouseSelection kSelection =
        GetStatusWinHooks().GetMiniHouseSelection();
    for (NiRefPtr<PremiumSlotBut>& rspSlot : m_aspSlots) {
        // Premium slots hold items and no records, so the action is looked up again through the
        // item. An empty slot finds none and is skipped.
        ActionViewRecord kRecord;
        if (rspSlot == nullptr ||
            !FindItemAction(static_cast<const Item*>(rspSlot->GetItem()), kRecord) ||
            FilterKeepsAction(kSelection, kRecord.m_ucId)) {
            continue;
        }
        ApplyFilter(*rspSlot, bOn);
    }
}

// Turns a drop into a request to exchange two premium slots. Drags from other places, such as an
// ActionWin slot, are refused by their source kind.
bool PremiumActionWin::OnDropItem(const DragPayload& rkPayload, std::uint32_t uiIndex) {
    if (rkPayload.m_uiSourceKind != DRAG_SOURCE_PREMIUM_ACTION) {
        return false;
    }
    if (rkPayload.m_uiFlags == DRAG_FLAGS_ITEM && rkPayload.m_pkItem != nullptr) {
        // The sound comes before the slot checks, so putting an item back on its own slot is heard
        // too, though nothing is sent.
        SoundManager::GetInstance().PlayItemSound(rkPayload.m_pkItem->GetItemId());
    }
    if (rkPayload.m_uiSourceIndex == uiIndex || rkPayload.m_uiSourceIndex >= kSlots ||
        uiIndex >= kSlots) {
        return false;
    }
    // The source key goes first and the target second: dragging slot 3 onto slot 5 gives the keys
    // of 3 and 5 in that order. The slots on screen are not touched here; they change when
    // SetStorageItem or Refresh is called.
    const ItemSlotPairBody kBody =
        MakeItemSlotPairBody(PremiumKey(rkPayload.m_uiSourceIndex), PremiumKey(uiIndex));
    GetStatusWinHooks().SendRequest(kMoveDepartment, kMoveCommand, kBody.data(),
                                    static_cast<std::uint32_t>(kBody.size()));
    return false;
}

void PremiumActionWin::BeginSlotDrag(std::uint32_t uiIndex) {
    // OnCommand turns an index that is out of range into kSlots, for which GetSlot gives null, so
    // such a click ends at the item test below.
    PremiumSlotBut* pkSlot = GetSlot(uiIndex);
    // The slot only ever shows the player's premium storage items.
    Item* pkItem = pkSlot != nullptr ? static_cast<Item*>(pkSlot->GetItem()) : nullptr;
    if (pkItem == nullptr) {
        return;
    }
    m_kDragPayload = DragPayload{};
    m_kDragPayload.m_uiSourceKind = DRAG_SOURCE_PREMIUM_ACTION;
    // OnDropItem reads this field as the slot the item came from, and compares it with the target
    // to spot a drop onto itself.
    m_kDragPayload.m_uiSourceIndex = uiIndex;
    m_kDragPayload.m_uiFlags = DRAG_FLAGS_ITEM;
    m_kDragPayload.m_pkItem = pkItem;
    m_kDragPayload.m_uiSecondIndex = uiIndex;
    ActionViewRecord kRecord;
    if (FindItemAction(pkItem, kRecord)) {
        // Without an action record the id keeps the cleared payload's default, and the item can
        // still be dragged.
        m_kDragPayload.m_uiActionId = kRecord.m_ucId;
    }
    m_kDragPayload.m_uiCount = pkItem->GetCount();
    BeginItemDrag(m_kDragHolder, m_kDragPayload, this);
    SoundManager::GetInstance().PlayItemSound(pkItem->GetItemId());
}

void PremiumActionWin::ShowActionWin() {
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    kManager.HideWindow(this);
    // The pointer is null once the ActionWin is gone or before one was set; the page is then
    // hidden and nothing takes its place.
    if (m_pkActionWin != nullptr) {
        // Carries the page's place back, the counterpart of ActionWin::ShowPremiumPage.
        m_pkActionWin->SetPosition(GetX(), GetY());
        kManager.ShowWindow(m_pkActionWin);
    }
}

PremiumSlotBut* PremiumActionWin::GetSlot(std::uint32_t uiIndex) const {
    // Null stands for an index out of range as well as for a slot whose node was missing.
    return uiIndex < kSlots ? static_cast<PremiumSlotBut*>(m_aspSlots[uiIndex]) : nullptr;
}
