#pragma once

// The title choice window, built from "Game\StatTitle.nif": a selection bar with the chosen
// title's icon slot and name, four title rows (icon, name, rank, description, the next step's
// text and its description), and OK, Cancel and close buttons. The character status window
// creates it on first use with its own event listener and shows it through the window manager.
// The window is a layout only: nothing fills the rows or the selection, and every button hides
// it.

#include <cstdint>

#include "client/ui/KtWin.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinSlotBut.h"
#include "client/ui/KtWinText.h"
#include "engine/core/scene/NiNode.h"

class KtEventNode;

// One title row: a 32 x 32 window whose children are five texts and an icon slot placed at
// layout nodes.
class StatTitlePanel : public KtWin {
    NiDeclareTypeRecord(StatTitlePanel, KtWin);

public:
    using KtWin::Create;

    // The six nodes of a row: the icon, the name, the rank, the description, the next step's
    // text and its description.
    static constexpr std::uint32_t kNodeCount = 6;

    // The panel's size, the icon slot's size and its place inside the icon's image.
    static constexpr std::uint32_t kPanelSize = 32;
    static constexpr std::uint32_t kSlotSize = 32;
    static constexpr std::int32_t kSlotInset = 3;

    // ---- Virtual operations added ----

    // Create
    //   KtWin's Create at (x, y), 32 x 32, under pkParent, without a name; then, placed by the
    //   scene's nodes less (x, y), an empty white text (left-aligned, centred vertically, font
    //   slot 2) at each of apcNodes[1] to apcNodes[5], and the image of apcNodes[0] with a
    //   32 x 32 slot button 3 pixels inside it. A missing node leaves its control out. The row
    //   index is not used. False only when the panel itself cannot be made.
    virtual bool Create(NiNode* pkScene, std::int32_t iX, std::int32_t iY, std::uint32_t uiIndex,
                        const char* const (&apcNodes)[kNodeCount], KtWin* pkParent);

    // CreateStatTitlePanel
    //   A registered panel made by Create; null, nothing registered, when Create fails.
    static StatTitlePanel* CreateStatTitlePanel(NiNode* pkScene, std::int32_t iX, std::int32_t iY,
                                                std::uint32_t uiIndex,
                                                const char* const (&apcNodes)[kNodeCount],
                                                KtWin* pkParent);
};

class StatTitleWin : public KtWinFrame {
    NiDeclareTypeRecord(StatTitleWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The commands of the controls: OK, Cancel (also the close button's) and the selection bar.
    static constexpr std::uint32_t kOkCommand = 8;
    static constexpr std::uint32_t kCancelCommand = 9;
    static constexpr std::uint32_t kSelectionCommand = 10;

    // The layout under the menu folder and the window's name.
    static constexpr const char* kLayoutFile = "Game\\StatTitle.nif";
    static constexpr const char* kWindowName = "StatTitleWin";

    // The display texts: the OK and Cancel captions and the window title.
    static constexpr std::uint32_t kOkText = 0xA6B4A8DA;
    static constexpr std::uint32_t kCancelText = 0xE0E7EBE3;
    static constexpr std::uint32_t kTitleText = 0x31554C23;

    // The title rows and their nodes, row by row in the order StatTitlePanel takes them.
    static constexpr std::uint32_t kRowCount = 4;
    static constexpr const char* kRowNodes[kRowCount][StatTitlePanel::kNodeCount] = {
        {"Title1Icon", "Title1Name", "Title1Rank", "Title1Desc", "Title1NextTxt", "Title1NextDesc"},
        {"Title2Icon", "Title2Name01", "Title2Rank01", "Title2Desc01", "Title2NextTxt01",
         "Title2NextDesc01"},
        {"Title3Icon", "Title3Name02", "Title3Rank02", "Title3Desc02", "Title3NextTxt02",
         "Title3NextDesc02"},
        {"Title4Icon", "Title4Name03", "Title4Rank03", "Title4Desc03", "Title4NextTxt03",
         "Title4NextDesc03"},
    };

    // The selected title's icon slot: 32 x 32, 3 pixels inside its image.
    static constexpr std::uint32_t kSlotSize = 32;
    static constexpr std::int32_t kSlotInset = 3;

    // Where the window is placed: across and down the screen.
    static constexpr float kPlaceRatioX = 0.79f;
    static constexpr float kPlaceRatioY = 0.5f;

    // StatTitleWin
    //   No rows, no slot, no selection text.
    StatTitleWin();

    // ~StatTitleWin
    //   Nothing of its own (the controls are child windows).
    ~StatTitleWin() override;

    // OnCommand
    //   8 (OK) and 9 (Cancel, close) hide the window (message 1 posted to itself); every other
    //   command, 10 (the selection bar) among them, does nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Virtual operations added ----

    // Create
    //   Builds the window from the layout with pkListener as the frame's event target: the
    //   frame from "Plane01" (no parent), "Plane02", the selection bar, the OK, Cancel and close
    //   buttons, the title, the selected title's icon slot and the four rows; placed at 0.79
    //   across and 0.5 down the screen. False, without a message, at the first step that fails
    //   (the children made so far are destroyed).
    virtual bool Create(KtEventNode* pkListener);

    // CreateStatTitleWin
    //   A registered window made by Create, not shown; null, nothing registered, when Create
    //   fails.
    static StatTitleWin* CreateStatTitleWin(KtEventNode* pkListener);

    // ---- Access ----

    // GetPanel
    //   Title row uiRow (0-3); null past the last row or before Create.
    StatTitlePanel* GetPanel(std::uint32_t uiRow) const;

    // GetSelectIcon / GetSelectionText
    //   The selected title's icon slot and the selection bar's text; null before Create.
    KtWinSlotBut* GetSelectIcon() const { return m_pkSelectIcon; }
    KtWinText* GetSelectionText() const { return m_pkSelectionText; }

private:
    // CreateParts
    //   The steps of Create; false at the first that fails.
    bool CreateParts(KtEventNode* pkListener);

    StatTitlePanel* m_apkPanels[kRowCount];
    KtWinSlotBut* m_pkSelectIcon;
    KtWinText* m_pkSelectionText;
};

// CreateStatTitleWin
//   StatTitleWin::CreateStatTitleWin, for the character status window.
StatTitleWin* CreateStatTitleWin(KtEventNode* pkListener);
