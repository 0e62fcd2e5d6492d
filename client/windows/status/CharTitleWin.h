#pragma once

// The character titles window, built from "Game\CharTitle.nif": the titles the player's
// character has earned in a scrolling list (coloured by whether they can be put on), the worn
// title with its effects in the left column and a picked title with its effects in the right
// column, and the apply button that asks the server to put the picked title on. The status
// window creates and refreshes it; the game framework refreshes it when the title list changes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinText.h"
#include "engine/core/object/NiRefPtr.h"

class KtScrollBar;
class SlideListWin;

class CharTitleWin : public KtWinFrame {
    NiDeclareTypeRecord(CharTitleWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The commands of the controls. The close button's command is the window's own: it only
    // hides the window.
    static constexpr std::uint32_t kApplyCommand = 9;
    static constexpr std::uint32_t kScrollCommand = 10;
    static constexpr std::uint32_t kRowPickedCommand = 11;
    static constexpr std::uint32_t kPreviousPageCommand = 12;
    static constexpr std::uint32_t kNextPageCommand = 13;
    static constexpr std::uint32_t kHelpCommand = 14;
    static constexpr std::uint32_t kCloseCommand = 15;

    // The layout under the menu folder, the window's name, the shared textures of the interface
    // sheet and of the theme, and the font slots of the lines and of the captions.
    static constexpr const char* kLayoutFile = "Game\\CharTitle.nif";
    static constexpr const char* kWindowName = "CharTitleWin";
    static constexpr std::uint32_t kSheetTextureSlot = 4;
    static constexpr std::uint32_t kThemeTextureSlot = 19;
    static constexpr int kLineFontSlot = 0;
    static constexpr int kCaptionFontSlot = 7;

    // The display texts: the window title, the apply button's caption (first table), the worn
    // title's and the picked title's header formats (second table).
    static constexpr std::uint32_t kTitleText = 1755415238;
    static constexpr std::uint32_t kApplyText = 2784679405;
    static constexpr std::uint32_t kCurrentTitleFormat = 3789237572;
    static constexpr std::uint32_t kDetailTitleFormat = 3671384881;

    // The lines of a column (a header and the effect lines below it), the row records the list
    // keeps, and the request that puts a title on.
    static constexpr std::uint32_t kColumnLines = 7;
    static constexpr std::uint32_t kEffectLines = kColumnLines - 1;
    static constexpr std::uint32_t kMaxRows = 455;
    static constexpr std::uint16_t kTitleDepartment = 24;
    static constexpr std::uint16_t kTitleSelectCommand = 1;
    static constexpr std::uint32_t kTitleSelectSize = 4;

    // The title states of the title list's entries (the top two bits of the level byte).
    static constexpr std::uint8_t kStateNone = 0;
    static constexpr std::uint8_t kStateLocked = 1;
    static constexpr std::uint8_t kStateAvailable = 2;
    static constexpr std::uint8_t kStateWorn = 3;
    static constexpr std::uint8_t kLevelMask = 0x3F;

    // The titles whose effects the columns never list (the gathering titles and no title).
    static constexpr std::uint8_t kNoTitleId = 0;
    static constexpr std::uint8_t kGatherTitleId = 10;

    // One list row's record: the title id, the level in the low 6 bits with the state in the
    // top 2, and an extra word that is always 0.
    struct TitleRow {
        std::uint8_t m_ucTitleId = 0;
        std::uint8_t m_ucLevelState = 0;
        std::uint16_t m_usExtra = 0;
    };

    // CharTitleWin
    //   No rows, no controls, page 0, no owner.
    CharTitleWin();

    // ~CharTitleWin
    //   Releases the column lines.
    ~CharTitleWin() override;

    // ProcessMouse
    //   Over the window: the frame's own handling (dragging) with both buttons' hold counters
    //   advanced by one while it runs (those that are not 0), then both buttons' press records
    //   used up, so that a press over the window reaches nothing under it. Off the window:
    //   nothing (rbHit false).
    void ProcessMouse(bool& rbHit) override;

    // Update
    //   The frame's own; then, while the game framework is registered, the mouse wheel over the
    //   list steps its scroll bar.
    void Update(float fTime) override;

    // OnHide
    //   Empties the right column, then the frame's own (the close sound).
    void OnHide() override;

    // OnCommand
    //   9 ApplySelection; 10 SyncScroll; 11 ShowTitleDetail (param = row); 12 page counter - 1
    //   above 0; 13 page counter + 1; 14 the game framework's help window; 15 (close) hides the
    //   window. Other commands change nothing.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Virtual operations added ----

    // Create
    //   Builds the window under pkOwner (kept as the owner): shared texture 4, the layout and
    //   the frame from "Plane01" are required, then the theme, close and help buttons, panels,
    //   the two columns (font slot 0 required; line 0 of the left one shows the player's
    //   current title), "WinTitle" and "OkNor" (both required), the list in "ColumnBox", its
    //   scroll bar (6 left and 10 up of its layout place) and the page buttons; placed at the
    //   screen's middle and refreshed. False at the first required part that fails (the
    //   children made so far are destroyed).
    virtual bool Create(KtWin* pkOwner);

    // ---- Non-virtual operations ----

    // Refresh
    //   The list rebuilt from the player character's title list (AddTitleRow per entry, in
    //   order), its rows redrawn and the scroll bar's range set to its row count. Nothing
    //   without a list.
    void Refresh();

    // AddTitleRow
    //   State 0, or a list already holding 455 rows: nothing. Otherwise a row of the title text
    //   of (id, level), coloured by the state (1 black, 2 white, 3 magenta), and its record.
    void AddTitleRow(std::uint8_t ucTitleId, std::uint8_t ucLevel, std::uint8_t ucState);

    // ShowCurrentTitle
    //   The left column: the header of the title text (second-table text 3789237572 as its
    //   format) and, unless the id is 0 or 10, the title's effect lines (at most six).
    void ShowCurrentTitle(std::uint8_t ucTitleId, std::uint8_t ucLevel);

    // ShowTitleDetail
    //   The right column for list row uiRow: emptied, then, unless the row's title text is the
    //   player's current title text, its header (second-table text 3671384881 as its format)
    //   and, unless the id is 10, its effect lines (at most six). Nothing for a row without a
    //   record.
    void ShowTitleDetail(std::uint32_t uiRow);

    // ApplySelection
    //   For the list's selected row in state 2: SendTitleSelect (row), then the right column
    //   emptied. Nothing without a selection or for a row in another state.
    void ApplySelection();

    // SendTitleSelect
    //   Department 24 command 1 through the status windows' request send: {u8 title id, u8 level
    //   (6 bits), u16 0} of row uiRow; title 10 sends its id and three zeros. False, nothing
    //   sent, for a row without a record, or when the send is refused.
    bool SendTitleSelect(std::uint32_t uiRow);

    // SyncScroll
    //   The list's first shown row becomes the scroll bar's position; the rows redrawn.
    void SyncScroll();

    // ---- Access ----

    // GetRowCount / GetRow
    //   The row records in use, and record uiRow (null past them).
    std::uint32_t GetRowCount() const { return m_uiRowCount; }
    const TitleRow* GetRow(std::uint32_t uiRow) const;

    // GetLeftLine / GetRightLine
    //   Column line uiLine (0-6); null past the last line or before Create.
    KtWinText* GetLeftLine(std::uint32_t uiLine) const;
    KtWinText* GetRightLine(std::uint32_t uiLine) const;

    // GetList / GetScrollBar / GetPage / GetOwner / GetLineHeight
    SlideListWin* GetList() const { return m_pkList; }
    KtScrollBar* GetScrollBar() const { return m_pkScrollBar; }
    std::uint32_t GetPage() const { return m_uiPage; }
    KtWin* GetOwner() const { return m_pkOwner; }
    std::int32_t GetLineHeight() const { return m_iLineHeight; }

private:
    // CreateParts
    //   The steps of Create; false at the first required part that fails.
    bool CreateParts(KtWin* pkOwner);

    // CreateColumn
    //   The seven lines under the panel window, the first coloured; false when a line fails.
    bool CreateColumn(KtWin* pkPanel, NiRefPtr<KtWinText> (&aspLines)[kColumnLines],
                      std::uint8_t ucRed, std::uint8_t ucGreen, std::uint8_t ucBlue);

    // ClearLines / ShowTitleLines
    //   The column's lines all "", and the header and effect lines of a title.
    static void ClearLines(NiRefPtr<KtWinText> (&aspLines)[kColumnLines]);
    static void ShowTitleLines(NiRefPtr<KtWinText> (&aspLines)[kColumnLines],
                               std::uint32_t uiFormat, const char* pcTitle, std::uint8_t ucTitleId,
                               std::uint8_t ucLevel, bool bEffects);

    TitleRow m_akRows[kMaxRows];
    std::uint32_t m_uiRowCount;
    SlideListWin* m_pkList;
    KtScrollBar* m_pkScrollBar;
    std::uint32_t m_uiPage;
    KtWin* m_pkOwner;
    NiRefPtr<KtWinText> m_aspLeftLines[kColumnLines];
    NiRefPtr<KtWinText> m_aspRightLines[kColumnLines];
    std::int32_t m_iLineHeight;
};

// CollectTitleStates
//   The effect texts of CharacterTitleStateView.brn's rows, in table order, whose u32 title id
//   is the id and whose level byte is the level; empty without the table. A row too short for
//   its id and level is skipped; its text ends at its terminator or at the row's end.
std::vector<std::string> CollectTitleStates(std::uint32_t uiTitleId, std::uint8_t ucLevel);

// CreateCharTitleWin
//   A registered window made by Create under pkOwner, not shown; null, nothing registered,
//   when Create fails.
CharTitleWin* CreateCharTitleWin(KtWin* pkOwner);
