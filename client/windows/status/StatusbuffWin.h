#pragma once

// The buff bars: the player's own abnormal states as rows of small icons with tooltips. The
// in-game framework makes three at start-up: kind 0 shows the buffs (bar categories 1, 2, 3
// and then 0), kind 1 the debuffs (category 4), kind 2 the charged (bought) effects, which it
// refreshes every 10 seconds and whose running out it warns of on the chat window's system
// line. Each bar has 20 icon slots on a grid of 20-pixel cells right of its handle; the player
// shapes the grid by resizing the bar's frame box, which shows while the pointer rests over
// it. A right click on the handle opens a popup that hides or shows the icons. The bar keeps
// its place and its box size in the current character's layout record.
//
// Built from "Game\BuffDeBuffWin.nif" under the menu folder: the handle ("BuffBox",
// "DeBuffBox", "ChargedBuff" by kind), the frame box ("ReSizeBox") and the template cell
// ("CharBuffBox00", "CharDeBuffBox00", "ChargedBuffBox").

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "client/ui/KtAbStateIcon.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinTextPanel.h"
#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/texture/NiMaterialProperty.h"

class KtPopupList;
struct AbStateEntry;
struct ChargedEffectRecord;

class StatusbuffWin : public KtWinFrame {
    NiDeclareTypeRecord(StatusbuffWin, KtWinFrame);

public:
    // The three kinds of bar.
    static constexpr std::int32_t kBuffKind = 0;
    static constexpr std::int32_t kDebuffKind = 1;
    static constexpr std::int32_t kChargedKind = 2;
    static constexpr std::int32_t kKindCount = 3;

    // The slots, the side of a grid cell and where the grid starts in the bar.
    static constexpr std::uint32_t kSlotCount = 20;
    static constexpr std::int32_t kCellSize = 20;
    static constexpr std::int32_t kGridX = 20;
    static constexpr std::int32_t kIconInset = 2;

    // The layout, its nodes and the shared texture the handle and the cells show.
    static constexpr const char* kLayoutFile = "Game\\BuffDeBuffWin.nif";
    static constexpr const char* kFrameNodes[kKindCount] = {"BuffBox", "DeBuffBox", "ChargedBuff"};
    static constexpr const char* kCellNodes[kKindCount] = {"CharBuffBox00", "CharDeBuffBox00",
                                                           "ChargedBuffBox"};
    static constexpr const char* kBoxNode = "ReSizeBox";
    static constexpr std::uint32_t kTextureSlot = 4;
    static constexpr const char* kWindowName = "StatusbuffWin";

    // The frame box: its 9-slice margins and the sizes it may be dragged to.
    static constexpr std::uint32_t kBoxMargin = 7;
    static constexpr std::int32_t kBoxMinWidth = 20;
    static constexpr std::int32_t kBoxMinHeight = 20;
    static constexpr std::int32_t kBoxMaxWidth = 600;
    static constexpr std::int32_t kBoxMaxHeight = 400;

    // The popup's skin slot and margins, and its two entries' commands.
    static constexpr std::uint32_t kPopupSkinSlot = 1;
    static constexpr std::uint32_t kPopupMargin = 4;
    static constexpr std::uint32_t kHideCommand = 1013;
    static constexpr std::uint32_t kShowCommand = 1012;

    // The events the bar answers: the right button over it (pressed, released), a resize
    // step of the frame box and a popup entry chosen.
    static constexpr std::uint32_t kRightPressedEvent = 5;
    static constexpr std::uint32_t kRightReleasedEvent = 6;
    static constexpr std::uint32_t kBoxResizedEvent = 13;
    static constexpr std::uint32_t kPopupCommandEvent = 14;

    // Display texts: of the second table the bars' tooltips by kind, the popup entries, the
    // day, hour and minute parts of a remaining time and the expiry warning (item name,
    // minutes); of the first the state tooltip ("%s%s%s": name, "\n\n", time) with its
    // seconds and minutes, and the charged tooltip's caption.
    static constexpr std::uint32_t kToolTipTexts[kKindCount] = {2529091570u, 3725843426u,
                                                                3524307991u};
    static constexpr std::uint32_t kHideText = 2315506674u;
    static constexpr std::uint32_t kShowText = 2501238513u;
    static constexpr std::uint32_t kStateToolTipText = 3964552496u;
    static constexpr std::uint32_t kSecondsText = 2561845477u;
    static constexpr std::uint32_t kMinutesText = 2628561136u;
    static constexpr std::uint32_t kChargedCaptionText = 3964552505u;
    static constexpr std::uint32_t kDaysText = 776205606u;
    static constexpr std::uint32_t kHoursText = 710015352u;
    static constexpr std::uint32_t kMinutePartText = 592182822u;
    static constexpr std::uint32_t kExpiryText = 373291836u;

    // States whose remaining seconds lie outside 0..600000 show their name alone.
    static constexpr std::int32_t kLongestTimed = 600000;
    // How often the charged bar refreshes, in seconds.
    static constexpr float kChargedRefresh = 10.0f;
    // A bar's place until the stored settings move it, by kind.
    static constexpr float kRatioX = 0.1f;
    static constexpr float kRatioY[kKindCount] = {0.22f, 0.26f, 0.288f};

    // The fields read from the rows: "AbStateView.brn" display name, bar category and
    // shown-on-bar flag; "AbState.brn" stack-count flag; "ItemInfo.brn" display name.
    static constexpr std::uint32_t kViewNameOffset = 70;
    static constexpr std::uint32_t kViewCategoryOffset = 522;
    static constexpr std::uint32_t kViewShownOffset = 526;
    static constexpr std::uint32_t kStateStackOffset = 285;
    static constexpr std::uint32_t kItemDisplayNameOffset = 34;
    static constexpr std::size_t kDisplayNameSize = 64;

    // The room of a remaining-time text.
    static constexpr std::size_t kTimeTextSize = 256;

    // StatusbuffWin
    //   Kind 0, shown, nothing pressed or resizing, hover wait 1, box alpha 0, capacity 0.
    StatusbuffWin();

    // ~StatusbuffWin
    //   Destroys the popup window (when still registered), empties the warnings and lets go
    //   of the sign, the materials, the slots and the box.
    ~StatusbuffWin() override;

    using KtWinFrame::Create;

    // ---- KtWin overrides ----

    // ProcessMouse
    //   The frame's dragging; then, at a left release after a resize, the box snaps to whole
    //   cells (a remainder above 10 pixels rounds up); the slots are laid out on the box's
    //   grid and the box size goes into the layout record.
    void ProcessMouse(bool& rbHit) override;

    // Update
    //   Stores the bar's place; while shown, the box's fade and the slots' refill (kind 2
    //   every 10 seconds only), then the overflow sign.
    void Update(float fTime) override;

    // ---- KtEventNode override ----

    // OnEvent
    //   The right press and release over the bar (the release after a press opens the
    //   popup at the pointer), the box's resize steps (a drag on its left or top edge moves
    //   the bar with it) and the popup's hide and show commands.
    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    // ---- Virtual operations added ----

    // Create
    //   The bar of the kind under pkParent (see the top of this file). False without the
    //   shared texture, the layout, the kind's handle, the frame box or the template cell,
    //   or for a kind outside 0..2 (the children made so far are destroyed).
    virtual bool Create(KtWin* pkParent, std::int32_t iKind);

    // ---- Non-virtual operations ----

    // SetBoxSize
    //   The frame box takes the size.
    void SetBoxSize(std::uint32_t uiWidth, std::uint32_t uiHeight);

    // ArrangeSlots
    //   Slot r x columns + c (below 20) of the grid: its cell at (20 + 20c, 20r), its icon 2
    //   pixels inside; capacity = columns x rows. The slots past the capacity keep their
    //   place; the refill leaves them hidden.
    void ArrangeSlots(std::uint32_t uiColumns, std::uint32_t uiRows);

    // ClearWarnings
    //   Forgets every expiry warning given.
    void ClearWarnings() { m_kWarnings.clear(); }

    // ClearSlots
    //   Hides every icon and cell and clears the icons' counts.
    void ClearSlots();

    // AddAbStates
    //   Fills slots from ruiCount on with the player's states of the bar category shown on the
    //   bar, in list order, while fewer than 20 are counted: within the capacity a state shows
    //   its icon and tooltip, a stack count takes the next slot; past it a state (and its
    //   count) is only counted.
    void AddAbStates(std::uint32_t uiCategory, std::uint32_t& ruiCount);

    // RemainingTimeText
    //   The time left until the effect's end date from the server's date and time into
    //   pcBuffer (uiSize bytes, cut and terminated): days, hours and minutes from a day on,
    //   hours and minutes from an hour on, else minutes (at least 1). "" for a null effect;
    //   nothing for a null buffer or a size of 0.
    static void RemainingTimeText(char* pcBuffer, std::size_t uiSize,
                                  const ChargedEffectRecord* pkEffect);

    // SecondsLeft
    //   Seconds from the server's date and time to the effect's end date, held within the i32
    //   range; 0 when the end date is no calendar time.
    static std::int32_t SecondsLeft(const ChargedEffectRecord& kEffect);

    // WarnExpiry
    //   For 2 < iSeconds <= 3600 and a message row whose name finds an "ItemInfo.brn" row: at
    //   60 and 30 minutes the warning once per name, at 5 minutes once more for a name warned
    //   of before (which is then forgotten); other minutes make the name's next warning due.
    void WarnExpiry(const std::uint8_t* pucMessageRow, std::int32_t iSeconds);

    // GetBorderState
    //   For the game's cursor: 0 when the bar is not resizable or has no frame box, 2 while
    //   the box is being resized, 1 when the pointer is on the box's border (its border hit
    //   test), otherwise 0.
    std::uint8_t GetBorderState();

    // Getters for the owner and the tests.
    std::int32_t GetKind() const { return m_iKind; }
    std::uint32_t GetCapacity() const { return m_uiCapacity; }
    std::uint32_t GetCount() const { return m_uiCount; }
    bool IsIconsShown() const { return m_ucShown != 0; }
    bool IsResizingBox() const { return m_ucResizing != 0; }
    bool IsRightPressed() const { return m_ucPressed != 0; }
    float GetHoverWait() const { return m_fHoverWait; }
    float GetBoxAlpha() const { return m_fBoxAlpha; }
    float GetLastChargedRefresh() const { return m_fLastChargedRefresh; }
    KtWinTextPanel* GetBox() const { return m_spBox; }
    KtPopupList* GetPopup() const { return m_pkPopup; }
    KtWin* GetPopupWin() const { return m_spPopup; }
    NiScreenElements* GetOverflowSign() const { return m_spOverflowSign; }
    bool IsOverflowShown() const;
    KtAbStateIcon* GetSlot(std::uint32_t uiIndex) const;
    KtWinImage* GetCell(std::uint32_t uiIndex) const;
    const std::map<std::string, std::uint8_t>& GetWarnings() const { return m_kWarnings; }

    // GetHeldItem / SetHeldItem
    //   The bar's held-item word, kNoHeldItem while it holds none; the item messages set it
    //   back to none.
    static constexpr std::uint32_t kNoHeldItem = 0;
    std::uint32_t GetHeldItem() const { return m_uiHeldItem; }
    void SetHeldItem(std::uint32_t uiItem) { m_uiHeldItem = uiItem; }

private:
    // CreateParts
    //   The steps of Create; false at the first required part that fails.
    bool CreateParts(KtWin* pkParent, std::int32_t iKind);

    // CreateOverflowSign
    //   The red rectangle one pixel inside the handle and the box's material.
    void CreateOverflowSign();

    // CreatePopup
    //   The hide and show popup, listening to this bar, hidden; made by the skill windows'
    //   hooks (without them the bar has none).
    void CreatePopup();

    // FadeBox
    //   Step 3 of Update: the box shows after the pointer rests on it and fades when it
    //   leaves.
    void FadeBox(float fDelta);

    // RefreshCharged
    //   The charged bar's refill at fNow (see Update).
    void RefreshCharged(float fNow);

    // ShowSlot
    //   Slot uiIndex shown and enabled with its children, with its cell.
    void ShowSlot(std::uint32_t uiIndex, bool bWithCell);

    // SetShowAll
    //   Every cell and icon and the box shown or hidden.
    void SetShowAll(bool bShow);

    // StoreBox
    //   The box size into the layout record's group of the kind.
    void StoreBox();

    std::int32_t m_iKind;
    KtWinImagePtr m_aspCells[kSlotCount];
    KtAbStateIconPtr m_aspSlots[kSlotCount];
    KtWinTextPanelPtr m_spBox;
    NiRefPtr<KtWin> m_spPopup;
    KtPopupList* m_pkPopup = nullptr;
    NiRefPtr<NiScreenElements> m_spOverflowSign;
    NiRefPtr<NiMaterialProperty> m_spSignMaterial;
    NiRefPtr<NiMaterialProperty> m_spBoxMaterial;
    std::uint32_t m_uiCapacity;
    std::uint32_t m_uiCount;
    std::uint8_t m_ucShown;
    std::uint8_t m_ucPressed;
    std::uint8_t m_ucResizing;
    float m_fHoverWait;
    float m_fBoxAlpha;
    float m_fLastChargedRefresh;
    std::map<std::string, std::uint8_t> m_kWarnings;
    std::uint32_t m_uiHeldItem = kNoHeldItem;
};

// CreateStatusbuffWin
//   A registered bar of the kind made by Create under pkParent; null, nothing registered, when
//   Create fails.
StatusbuffWin* CreateStatusbuffWin(KtWin* pkParent, std::int32_t iKind);
