#pragma once

// The abnormal-state icon: the small icon that stands for one buff or debuff on a character.
// It shows a 16 x 16 cell of the icon atlas the state's "AbStateView" row names, an optional
// yellow stack count such as "x3" and, when its owner allows it, a right-click popup with one
// entry that asks the server to cancel the state. The buff and debuff bars, the party frames
// and the target frame hold rows of these icons, pick the states to show and lay them out.

#include <cstdint>

#include "client/ui/KtWin.h"
#include "client/ui/KtWinSlotBut.h"
#include "engine/core/object/NiRefPtr.h"

class KtEventNode;
class KtPopupList;
class KtWinText;

class KtAbStateIcon : public KtWinSlotBut {
public:
    // The command id of the popup's cancel entry.
    static constexpr std::uint32_t kCancelCommand = 1013;
    // The event a popup raises on its listener when an entry is chosen (the data points to
    // the entry's std::uint32_t command id).
    static constexpr std::uint32_t kPopupCommandEvent = 14;
    // The side of an icon cell in pixels.
    static constexpr std::uint32_t kCellSize = 16;

    // KtAbStateIcon
    //   KtWinSlotBut's defaults; state id 0, popup disabled, no popup and no count text.
    KtAbStateIcon();

    // ~KtAbStateIcon
    //   Releases the popup, which no longer reports to this icon (the window manager keeps it
    //   registered until it is destroyed), then the slot's own resources.
    ~KtAbStateIcon() override;

    // ---- Overrides ----

    // SetShow
    //   KtWinSlotBut::SetShow.
    void SetShow(bool bShow) override;

    // OnEvent
    //   Only while the popup is enabled. Right press (5) over the shown icon: marks it
    //   pressed. Right release (6) over the shown icon: when marked, the popup moves to the
    //   mouse and shows as the current popup; the mark clears (a release elsewhere keeps it).
    //   Popup command (14) 1013: with both rows of the state, a state of category 0 or 4
    //   adds the notice text to the system messages, any other sends the cancel request with
    //   the state's 16-bit kind; without a row nothing happens.
    void OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override;

    // KtWinSlotBut's creation operations stay reachable beside the one below.
    using KtWinSlotBut::Create;

    // ---- Virtual operations added here ----

    // Create
    //   The right-click button without images at (x, y), uiWidth x uiHeight, under the
    //   parent (false when that fails); the yellow, outlined, centred count text at (1, 2),
    //   14 x 12, in font slot 0; the popup flag; the hidden popup (skin slot texture 1,
    //   borders 4 x 4) listening to this icon, with its one cancel entry. True.
    virtual bool Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                        std::uint32_t uiHeight, KtWin* pkParent, bool bPopupEnabled);

    // ---- Non-virtual operations ----

    // SetAbState
    //   With the state's "AbStateView" row and an icon name not beginning with '-': the
    //   row's atlas and cell at 16 x 16, the id stored and the icon shown. Otherwise the icon
    //   hides and the stored id stays.
    void SetAbState(std::uint16_t usId);

    // SetIconByName
    //   For a name (null: nothing): the atlas of that name and the cell at 16 x 16, and the
    //   icon shown.
    void SetIconByName(const char* pcIconName, std::int32_t iCellIndex);

    // ShowDefault
    //   Cell 49 of the atlas "AbState01" at 16 x 16, the count text "x<count>" shown, and the
    //   icon shown.
    void ShowDefault(std::int32_t iCount);

    // ClearCount
    //   Empties the count text and hides it.
    void ClearCount();

    // GetAbState / IsPopupEnabled / IsRightPressed
    //   The state id shown, whether the popup may open, and the right-press mark.
    std::uint16_t GetAbState() const { return m_usAbStateId; }
    bool IsPopupEnabled() const { return m_bPopupEnabled; }
    bool IsRightPressed() const { return m_bRightPressed; }

    // GetPopup / GetCountText
    //   The popup list (null when none could be made) and the count text window (null when
    //   it could not be made).
    KtPopupList* GetPopup() const { return m_pkPopup; }
    KtWinText* GetCountText() const { return m_pkCountText; }

    // ---- Factories (every one through KtCreateWin; null, nothing registered, on failure) --

    // CreateAbStateIcon
    //   An icon made by Create, with its slot quad of uiWidth x uiHeight.
    static KtAbStateIcon* CreateAbStateIcon(std::int32_t iX, std::int32_t iY, std::uint32_t uiWidth,
                                            std::uint32_t uiHeight, KtWin* pkParent,
                                            bool bPopupEnabled);

private:
    // RequestCancel
    //   The cancel entry's step (see OnEvent).
    void RequestCancel();

    std::uint16_t m_usAbStateId;
    bool m_bPopupEnabled;
    bool m_bRightPressed;
    NiRefPtr<KtWin> m_spPopupWin;
    KtPopupList* m_pkPopup;
    KtWinText* m_pkCountText;
};

using KtAbStateIconPtr = NiRefPtr<KtAbStateIcon>;
