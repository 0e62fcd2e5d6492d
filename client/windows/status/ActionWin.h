#pragma once

// The action window, built from "Game\ActionWin.nif": the player's social and command actions as
// icon slots, in two tabs. Tab 0 (ActionWin) shows the command page (actions run as slash
// commands, such as attacking the target) and the emote page (actions sent to the server, or
// played on MiniHouse furniture), 18 slots each, made at Create from "ActionViewInfo.brn". Tab 1
// (PremiumActionWin, "Game\ActionWin_Premium.nif") shows the 42 items of the player's
// premium-action storage (storage 15); using one asks the server to perform it. Only one tab
// shows at a time; a tab switch hands over the screen position. Slots drag onto the quick-slot
// bars, which call back into the window to run what they keep.

#include <cstddef>
#include <cstdint>

#include "client/ui/DragPayload.h"
#include "client/ui/KtWinActionSlot.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinIconSlot.h"
#include "client/ui/KtWinImage.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/object/NiRefPtr.h"

class Item;
class KtEventNode;
class NiSourceTexture;
class PremiumActionWin;

// The fields of an "ActionViewInfo.brn" record the window reads, at their byte offsets: u8 id
// at 0, the command word (32 bytes) at 1, the tooltip text (32) at 33, the u16 linked action id
// at 65, the icon sheet's name (32) at 67, the u16 icon cell at 99 and the u32 page at 101.
struct ActionViewRecord {
    static constexpr std::size_t kTextSize = 32;
    static constexpr std::size_t kSize = 105;
    // The linked id of an ordinary row.
    static constexpr std::uint16_t kNoLink = 0xFFFF;
    // The pages.
    static constexpr std::uint32_t kCommandPage = 0;
    static constexpr std::uint32_t kEmotePage = 1;
    static constexpr std::uint32_t kPremiumPage = 2;

    std::uint8_t m_ucId = 0;
    char m_acCommand[kTextSize + 1] = {};
    char m_acToolTip[kTextSize + 1] = {};
    std::uint16_t m_usLinkedId = kNoLink;
    char m_acIconSheet[kTextSize + 1] = {};
    std::uint16_t m_usIconIndex = 0;
    std::uint32_t m_uiPage = 0;
};

// ReadActionViewRecord
//   The record's fields from a table row (DataTable::GetRecord's bytes); false, rkRecord
//   untouched, for a null row or one shorter than the fields.
bool ReadActionViewRecord(const std::uint8_t* pucRow, ActionViewRecord& rkRecord);

// One slot of the command or emote page: the icon of its record, a dark overlay over it (the
// soul stones' "none left" shade) and the record itself, with the linked record that completes
// an emote.
class ActionSlotBut : public KtWinActionSlot {
public:
    using KtWinActionSlot::Create;

    // ActionSlotBut
    //   The 32 x 32 slot quad with the alpha of "Game\IconMaterial.nif"'s "Plane01" (a
    //   blending one without it) and the pick highlights; the overlay, a 32 x 32 quad in
    //   (0, 0, 0, 0) blending by its alpha and lit by its vertex colours as emissive light
    //   only, under the slot; no records, slot index 0, no owner.
    ActionSlotBut();
    ~ActionSlotBut() override;

    // ShowToolTip
    //   The tooltip text becomes the primary record's tooltip text (nothing without one), then
    //   the window's tooltip display.
    void ShowToolTip() override;

    // OnClick / OnRightClick
    //   (left or right command id, slot index) to the parent window; nothing without one.
    void OnClick() override;
    void OnRightClick() override;

    // Create
    //   A 32 x 32 right-click button at (x, y) under pkParent with the slot index and the
    //   owner kept; true.
    virtual bool Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiIndex, KtWin* pkParent,
                        KtEventNode* pkOwner);

    // SetTexture
    //   The base texture of the icon quad (not the button's images).
    void SetTexture(NiTexture* pkTexture) override;

    // SetPrimary / SetSecondary
    //   The records the slot holds (null: none).
    void SetPrimary(const ActionViewRecord* pkRecord);
    void SetSecondary(const ActionViewRecord* pkRecord);

    // GetPrimary / GetSecondary
    //   The records held, or null.
    const ActionViewRecord* GetPrimary() const { return m_bPrimary ? &m_kPrimary : nullptr; }
    const ActionViewRecord* GetSecondary() const { return m_bSecondary ? &m_kSecondary : nullptr; }

    // SetOverlayColor
    //   The overlay's colour from 0-255 components, its bound and properties refreshed.
    void SetOverlayColor(float fRed, float fGreen, float fBlue, float fAlpha);

    // GetOverlay / GetSlotIndex / GetOwner
    NiScreenElements* GetOverlay() const { return m_spOverlay; }
    std::uint32_t GetSlotIndex() const { return m_uiSlotIndex; }
    KtEventNode* GetOwner() const { return m_pkOwner; }

private:
    KtEventNode* m_pkOwner;
    std::uint32_t m_uiSlotIndex;
    ActionViewRecord m_kPrimary;
    ActionViewRecord m_kSecondary;
    bool m_bPrimary;
    bool m_bSecondary;
    NiRefPtr<NiScreenElements> m_spOverlay;
};

// One slot of the premium page: an item slot showing the premium storage's item with the icon
// of its action.
class PremiumSlotBut : public KtWinIconSlot {
public:
    using KtWinIconSlot::Create;

    // PremiumSlotBut
    //   An empty item slot, slot index -1.
    PremiumSlotBut();
    ~PremiumSlotBut() override;

    // ShowToolTip
    //   With an item and a tooltip window: the item tooltip filled with the item, then the
    //   window's tooltip display.
    void ShowToolTip() override;

    // OnDrop
    //   The drag's payload to the parent premium page's OnDropItem with this slot's index;
    //   never consumed (false).
    bool OnDrop(KtDragObject* pkDrag, std::int32_t iX, std::int32_t iY) override;

    // OnClick / OnRightClick
    //   (left or right command id, slot index) to the parent window; nothing without one or
    //   before the index is set.
    void OnClick() override;
    void OnRightClick() override;

    // SetTexture
    //   The base texture of the icon quad (not the button's images).
    void SetTexture(NiTexture* pkTexture) override;

    // SetSlotIndex / GetSlotIndex
    void SetSlotIndex(std::int32_t iIndex) { m_iSlotIndex = iIndex; }
    std::int32_t GetSlotIndex() const { return m_iSlotIndex; }

private:
    std::int32_t m_iSlotIndex;
};

class ActionWin : public KtWinFrame {
    NiDeclareTypeRecord(ActionWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The slots of a page and of the premium page.
    static constexpr std::uint32_t kPageSlots = 18;
    static constexpr std::uint32_t kPremiumSlots = 42;

    // The layout, the window's name, the shared textures (the interface sheet, the tab sheet,
    // the skin), the icon sheet and the font of the texts.
    static constexpr const char* kLayoutFile = "Game\\ActionWin.nif";
    static constexpr const char* kWindowName = "ActionWin";
    static constexpr std::uint32_t kSheetTextureSlot = 4;
    static constexpr std::uint32_t kTabTextureSlot = 18;
    static constexpr const char* kIconSheet = "Action000";
    static constexpr int kTextFontSlot = 7;

    // The display texts: the window title, the two page titles (first table) and the tabs'
    // tooltips (second table).
    static constexpr std::uint32_t kTitleText = 2426969573;
    static constexpr std::uint32_t kCommandTitleText = 3644402749;
    static constexpr std::uint32_t kEmoteTitleText = 2394154736;
    static constexpr std::uint32_t kTab0ToolTip = 659783809;
    static constexpr std::uint32_t kTab1ToolTip = 660568215;

    // The commands.
    static constexpr std::uint32_t kTab0Command = 0;
    static constexpr std::uint32_t kCloseCommand = 1;
    static constexpr std::uint32_t kCommandDragCommand = 2;
    static constexpr std::uint32_t kCommandUseCommand = 3;
    static constexpr std::uint32_t kEmoteDragCommand = 4;
    static constexpr std::uint32_t kEmoteUseCommand = 5;
    static constexpr std::uint32_t kTab1Command = 6;
    static constexpr std::uint32_t kHelpCommand = 7;

    // The soul stones' command slots, and their cooldown.
    static constexpr std::uint32_t kHPStoneSlot = 8;
    static constexpr std::uint32_t kSPStoneSlot = 9;
    static constexpr float kStoneCooldown = 7.0f;
    // The overlay's alpha (0-255) over a soul stone slot while none is left.
    static constexpr float kNoStoneAlpha = 128.0f;

    // The premium request: department 8 command 103, the slot byte.
    static constexpr std::uint16_t kRequestDepartment = 8;
    static constexpr std::uint16_t kRequestCommand = 103;

    // The command word that attacks the target.
    static constexpr const char* kAttackCommand = "attack";

    // The player's states in which no action runs: the sequence family of an interrupting
    // action, the house states (resting, private store) and the action state on furniture.
    static constexpr std::uint32_t kBusyFamily = 500000;
    static constexpr std::uint8_t kRestingState = 4;
    static constexpr std::uint8_t kStoreState = 5;
    static constexpr std::uint32_t kOnFurnitureState = 4;

    // The icon tint of a slot the MiniHouse filter puts out.
    static constexpr float kFilteredTint = 0.45f;

    // ActionWin
    //   Both pages empty, no tab images, no premium page.
    ActionWin();

    // ~ActionWin
    //   Lets go of the drag object when it is this window's; the premium page forgets it.
    ~ActionWin() override;

    // ---- KtWin overrides ----

    // Update
    //   Command slot 8 (9), when there is one, gets the overlay (0, 0, 0, 128) while the
    //   player has no HP (SP) stones and (0, 0, 0, 0) otherwise; then the frame's own.
    void Update(float fTime) override;

    // OnCommand
    //   1 the framework hides the window; 2 / 4 begin dragging command / emote slot param;
    //   3 RunAsChatCommand (param); 5 UseAction (param); 6 the premium page in this window's
    //   place; 7 the framework's help window. 0 and other ids change nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Virtual operations added ----

    // Create
    //   Builds the window for the owner (the frame's event target) from the layout: the frame
    //   from "Frame", the images, the title ("WinTitle" required), the tabs (shared texture 18
    //   required), the close and help buttons, the page titles, the slot backgrounds and a slot
    //   for each record of pages 0 and 1 (at most 18 each; a linked record completes the first
    //   emote slot of its linked id), then the premium page under this window's node, hidden,
    //   and the place at ratio (0, 0.5). False at the first required part that fails.
    virtual bool Create(KtEventNode* pkOwner);

    // ---- Operations ----

    // UseAction
    //   Emote slot uiIndex (below 18): nothing without a player's character, while it is in
    //   sequence family 500000, busy or in state 4 or 5, or without a primary record. Outside
    //   action state 4 the framework sends the secondary record's id, else the primary's. In
    //   action state 4 on an enabled slot: the MiniHouse seat plays the emote when the
    //   selection has an object and a furniture with an "MHEmotion.brn" row for the primary
    //   id; otherwise the action state becomes 0 and the character faces its look-at point.
    void UseAction(std::uint32_t uiIndex);

    // RunAsChatCommand
    //   Command slot uiIndex (below 18): nothing without a player's character, while it is in
    //   sequence family 500000 or busy, or without a primary record. "attack" (the whole word)
    //   first drops the framework's follow target and switches auto-attack off; then
    //   "/<word> <target name>" (the name empty without a named target) is typed into chat.
    void RunAsChatCommand(std::uint32_t uiIndex);

    // RequestAction
    //   Premium slot uiIndex (below 42): 8/103 with the slot byte through the status windows'
    //   send; false, nothing sent, without a player's character, while it is in sequence family
    //   500000, busy, in state 4 or 5, or in action state 4 without a pending command, and when
    //   the send is refused.
    static bool RequestAction(std::uint32_t uiIndex);

    // SetStorageItem
    //   Storage 15 below index 42: the item to the premium page, true; false otherwise, nothing
    //   changed.
    bool SetStorageItem(std::uint32_t uiStorage, Item* pkItem, std::uint32_t uiIndex);

    // SetMiniHouseFilter
    //   Each emote slot with a primary record keeps its look when the MiniHouse selection has a
    //   furniture with an "MHEmotion.brn" row for the action; otherwise bOn tints its icon 0.45
    //   and disables it, !bOn tints it white and enables it. Then the premium page's filter.
    void SetMiniHouseFilter(bool bOn);

    // StartHPStoneCooldown / StartSPStoneCooldown
    //   Command slot 8 (9), when it holds an action: its cooldown sweep from the current frame
    //   time, 7.0 seconds, none elapsed.
    void StartHPStoneCooldown();
    void StartSPStoneCooldown();

    // BeginSlotDrag
    //   Drags command (page 0) or emote (page 1) slot uiIndex with a primary record: source
    //   kind 9, source index the page, flags 3, the slot index, the action id; this window as
    //   the source. Nothing for another page, an index of 18 or more or an empty slot.
    void BeginSlotDrag(std::uint32_t uiPage, std::uint32_t uiIndex);

    // ShowPremiumPage
    //   This window hidden, the premium page moved to its place, refreshed and shown.
    void ShowPremiumPage();

    // ---- Access ----

    // GetCommandSlot / GetEmoteSlot
    //   The slot of index uiIndex; null for an index of 18 or more or an unmade slot.
    ActionSlotBut* GetCommandSlot(std::uint32_t uiIndex) const;
    ActionSlotBut* GetEmoteSlot(std::uint32_t uiIndex) const;

    PremiumActionWin* GetPremiumPage() const { return m_spPremiumPage; }
    KtWinImage* GetTab0Image() const { return m_spTab0On; }
    KtWinImage* GetTab1Image() const { return m_spTab1On; }
    DragHolder& GetDragHolder() { return m_kDragHolder; }
    DragPayload& GetDragPayload() { return m_kDragPayload; }
    KtEventNode* GetOwner() const { return m_pkOwner; }

private:
    // CreateParts
    //   The steps of Create; false at the first required part that fails.
    bool CreateParts(KtEventNode* pkOwner);

    // AddRecordSlot
    //   The next slot of the record's page (0 or 1) at its background; nothing when the page
    //   is full or the slot cannot be made.
    void AddRecordSlot(const ActionViewRecord& kRecord, NiSourceTexture* pkSheet);

    // StartStoneCooldown
    //   The cooldown of command slot uiSlot when it holds an action.
    void StartStoneCooldown(std::uint32_t uiSlot);

    NiRefPtr<ActionSlotBut> m_aspCommandSlots[kPageSlots];
    NiRefPtr<ActionSlotBut> m_aspEmoteSlots[kPageSlots];
    std::uint32_t m_uiCommandCount;
    std::uint32_t m_uiEmoteCount;
    // The slot backgrounds' places relative to the frame: command page, then emote page.
    std::int32_t m_aiSlotX[2 * kPageSlots];
    std::int32_t m_aiSlotY[2 * kPageSlots];
    DragHolder m_kDragHolder;
    DragPayload m_kDragPayload;
    NiRefPtr<KtWinImage> m_spTab0On;
    NiRefPtr<KtWinImage> m_spTab1On;
    NiRefPtr<PremiumActionWin> m_spPremiumPage;
    KtEventNode* m_pkOwner;
};

class PremiumActionWin : public KtWinFrame {
    NiDeclareTypeRecord(PremiumActionWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    static constexpr std::uint32_t kSlots = ActionWin::kPremiumSlots;
    static constexpr const char* kLayoutFile = "Game\\ActionWin_Premium.nif";
    static constexpr const char* kWindowName = "PremiumActionWin";
    // The page title (second table).
    static constexpr std::uint32_t kPageTitleText = 2064830684;

    // The commands.
    static constexpr std::uint32_t kCloseCommand = 1;
    static constexpr std::uint32_t kTab1Command = 2;
    static constexpr std::uint32_t kTab0Command = 3;
    static constexpr std::uint32_t kRequestCommand = 5;
    static constexpr std::uint32_t kDragCommand = 6;
    static constexpr std::uint32_t kHelpCommand = 7;

    // The item move a drop on another slot asks for: department 12 command 11.
    static constexpr std::uint16_t kMoveDepartment = 12;
    static constexpr std::uint16_t kMoveCommand = 11;

    // PremiumActionWin
    //   No slots, no tab images, no action window.
    PremiumActionWin();

    // ~PremiumActionWin
    //   Lets go of the drag object when it is this page's.
    ~PremiumActionWin() override;

    // OnCommand
    //   1 hides the page; 3 the action window in this page's place; 5 ActionWin::RequestAction
    //   (param); 6 begins dragging slot param; 7 the framework's help window. 2 and other ids
    //   change nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // Create
    //   Builds the page for the owner from its layout: the frame, images, "WinTitle" (required),
    //   the tabs, the close and help buttons, the page title and the 42 slots one pixel inside
    //   their backgrounds. False at the first required part that fails.
    virtual bool Create(KtEventNode* pkOwner);

    // SetStorageItem
    //   Storage 15 below index 42: slot uiIndex shows the item (null clears it) with the icon of
    //   the action its index name names, when there is one; true. False otherwise.
    bool SetStorageItem(std::uint32_t uiStorage, Item* pkItem, std::uint32_t uiIndex);

    // Refresh
    //   Each slot whose premium storage entry holds an item shows it as SetStorageItem does;
    //   empty entries leave their slots as they are.
    void Refresh();

    // SetMiniHouseFilter
    //   ActionWin::SetMiniHouseFilter's rule over the slots whose item names an action.
    void SetMiniHouseFilter(bool bOn);

    // OnDropItem
    //   A payload of source kind 21 dropped on slot uiIndex: flags 0 plays the item's sound; its
    //   own slot asks nothing; another slot (both below 42) sends the move 12/11 with the u16
    //   keys 0x3C00 | source index and 0x3C00 | uiIndex. Other kinds are refused. Always false
    //   (the drop is not consumed).
    bool OnDropItem(const DragPayload& rkPayload, std::uint32_t uiIndex);

    // BeginSlotDrag
    //   Drags slot uiIndex's item: source kind 21, source and second index the slot, flags 0,
    //   the item, its action id, its count; the item's pick-up sound. Nothing for an index of
    //   42 or more or an empty slot.
    void BeginSlotDrag(std::uint32_t uiIndex);

    // ShowActionWin
    //   This page hidden, the action window moved to its place and shown.
    void ShowActionWin();

    // SetActionWin
    //   The action window whose premium page this is (not held).
    void SetActionWin(ActionWin* pkWin) { m_pkActionWin = pkWin; }

    // ---- Access ----
    PremiumSlotBut* GetSlot(std::uint32_t uiIndex) const;
    KtWinImage* GetTab0Image() const { return m_spTab0On; }
    KtWinImage* GetTab1Image() const { return m_spTab1On; }
    DragHolder& GetDragHolder() { return m_kDragHolder; }
    DragPayload& GetDragPayload() { return m_kDragPayload; }
    ActionWin* GetActionWin() const { return m_pkActionWin; }

private:
    bool CreateParts(KtEventNode* pkOwner);

    // ShowSlotItem
    //   Slot uiIndex (existing) shows the item and its action's icon.
    void ShowSlotItem(std::uint32_t uiIndex, Item* pkItem);

    NiRefPtr<PremiumSlotBut> m_aspSlots[kSlots];
    NiRefPtr<KtWinImage> m_spTab0On;
    NiRefPtr<KtWinImage> m_spTab1On;
    DragHolder m_kDragHolder;
    DragPayload m_kDragPayload;
    ActionWin* m_pkActionWin;
    KtEventNode* m_pkOwner;
};

// FindItemAction
//   The "ActionViewInfo.brn" record that the item's index name names; false without an item,
//   a row of that name or for a short row.
bool FindItemAction(const Item* pkItem, ActionViewRecord& rkRecord);

// CreateActionWin / CreatePremiumActionWin
//   A registered window made by Create for the owner; null (unregistered and released) when
//   Create fails.
ActionWin* CreateActionWin(KtEventNode* pkOwner);
PremiumActionWin* CreatePremiumActionWin(KtEventNode* pkOwner);

// CreateActionSlotBut / CreatePremiumSlotBut
//   A registered slot made by its Create; null on failure.
ActionSlotBut* CreateActionSlotBut(std::int32_t iX, std::int32_t iY, std::uint32_t uiIndex,
                                   KtWin* pkParent, KtEventNode* pkOwner);
PremiumSlotBut* CreatePremiumSlotBut(std::int32_t iX, std::int32_t iY, KtWin* pkParent);
