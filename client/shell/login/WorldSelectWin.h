#pragma once

// The world list of the login screen: the first eight worlds of the session record's world
// list as row buttons whose pictures are cut from the world-name atlas (shared texture 17), a
// connection-status icon beside each row, and a Select button, built from
// "\Account\LoginServerList.nif". A world is chosen by Select, Return or a double click on its
// row; the arrow keys move the checked row and Escape leaves the list. The last choice survives
// program runs in the choice file "<data>\WCInfo.hsb" (selected row and page, 4 bytes each).

#include <cstdint>

#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFrame.h"
#include "client/ui/KtWinImage.h"
#include "engine-ext/IntervalTimer.h"
#include "engine/core/object/NiRefPtr.h"

class AccountFrameWork;
class WorldSelectExitWin;

class WorldSelectWin : public KtWinFrame {
    NiDeclareTypeRecord(WorldSelectWin, KtWinFrame);

public:
    using KtWinFrame::Create;

    // The rows shown at once, and the status icons of a row in their order.
    static constexpr std::int32_t kRowCount = 8;
    enum StatusIcon : std::int32_t {
        ICON_GOOD = 0,
        ICON_BUSY = 1,
        ICON_NORMAL = 2,
        ICON_CHECK = 3,
        ICON_CLOSED = 4,
        ICON_COUNT = 5,
        ICON_NONE = -1
    };

    // The command ids: Select, and the rows from kFirstRowCommand on.
    static constexpr std::int32_t kSelectCommand = 0;
    static constexpr std::int32_t kFirstRowCommand = 2;

    // Two clicks on one row within this many seconds choose its world.
    static constexpr float kDoubleClickInterval = 0.5f;

    // The cells of the world-name atlas: a world number N has its cell in column N mod 4, row
    // N div 4; each cell is 98 x 37 pixels, the columns 100 apart, the rows 150 apart with the
    // normal, over and click frames 11, 61 and 111 pixels below the row's top.
    static constexpr std::uint32_t kAtlasColumns = 4;
    static constexpr std::uint32_t kCellWidth = 98;
    static constexpr std::uint32_t kCellHeight = 37;
    static constexpr std::uint32_t kCellStepX = 100;
    static constexpr std::uint32_t kCellStepY = 150;
    static constexpr std::uint32_t kNormalFrameTop = 11;
    static constexpr std::uint32_t kOverFrameTop = 61;
    static constexpr std::uint32_t kClickFrameTop = 111;

    // The layout file, the shared textures of the panel and of the atlas, and the choice file
    // (formatted with the data folder).
    static constexpr const char* kLayoutFile = "\\Account\\LoginServerList.nif";
    static constexpr std::uint32_t kTextureSlot = 16;
    static constexpr std::uint32_t kAtlasSlot = 17;
    static constexpr const char* kChoiceFile = "%s\\WCInfo.hsb";

    // WorldSelectWin
    //   Page 0, no world, row, last clicked command or first empty row (-1), atlas size 0, the
    //   three flags false, the double-click interval 0.5 s, no exit window.
    WorldSelectWin();

    // ~WorldSelectWin
    //   Releases the references to the rows and icons (the exit window is the window
    //   manager's).
    ~WorldSelectWin() override;

    // CreateWorldSelectWin
    //   The factory: makes, registers and creates the world list for pkOwner; null when Create
    //   fails.
    static WorldSelectWin* CreateWorldSelectWin(AccountFrameWork* pkOwner);

    // Create
    //   Builds the list (textures 16 and 17, the layout, the frame "Frame", "Panel01", the
    //   Select button, the eight row buttons and the forty status icons, hidden), places it at
    //   the ratios 0.51, 0.6 and restores the choice file when there is one. False without
    //   either texture, the layout, the frame, or any of its nodes (the children made so far
    //   are destroyed).
    virtual bool Create(AccountFrameWork* pkOwner);

    // CreateExitWin
    //   Makes the exit window with pkOwner and keeps it; the window, or null when it cannot be
    //   made.
    WorldSelectExitWin* CreateExitWin(AccountFrameWork* pkOwner);

    // RefreshRows
    //   Unchecks every row; shows the rows that have a world, each with its atlas cell, hides
    //   the rest (the first of them becomes the first empty row, and a selected row at or
    //   past it moves to the row before it); then RefreshStatusIcons.
    void RefreshRows();

    // RefreshStatusIcons
    //   For each row the icon of its world's status (none for an empty row or a status above
    //   10).
    void RefreshStatusIcons();

    // SelectRow
    //   Unchecks every row; for a row below 8 that has a world, its world number becomes the
    //   selected world and its button is checked; after a double click, chooses it (Select's
    //   steps). A row with no world leaves no world selected.
    void SelectRow(std::int32_t iRow);

    // Select
    //   The owner's SendWorldChoice, SaveChoice, and the double-click state cleared.
    void Select();

    // ResetSelection
    //   No selected row, last clicked command or first empty row; the double-click state
    //   cleared.
    void ResetSelection();

    // SaveChoice
    //   Writes the selected row and the page to the choice file; nothing when it cannot be
    //   written.
    void SaveChoice();

    // LoadChoice
    //   Reads the selected row and the page from the choice file; false when it cannot be
    //   opened or is shorter than 8 bytes (nothing changed then).
    bool LoadChoice();

    // ---- KtWin overrides ----

    // OnShow
    //   Shows the exit window, page 0 and no world, the selection reset unless restored, the
    //   rows refreshed, and a restored row checked again.
    void OnShow() override;

    // OnHide
    //   Hides the exit window.
    void OnHide() override;

    // OnDestroy
    //   Destroys the exit window with the list: nothing else destroys it, and it would stay
    //   registered after every login screen.
    void OnDestroy() override;

    // OnCommand
    //   0 Select; 2 to 9 a click on a row (a second click on the same row within 0.5 s
    //   chooses its world).
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // Update
    //   While shown: ends an elapsed double-click interval, then the first key pressed this
    //   frame of Up, Down, Escape and Return (keypad 8, 2 and Enter too) moves, leaves or
    //   chooses.
    void Update(float fTime) override;

    // ---- Readers ----

    // GetSelectedWorldNumber
    //   The world number of the checked row; -1 none (the framework then sends no choice).
    std::int32_t GetSelectedWorldNumber() const { return m_iSelectedWorldNumber; }

    // GetExitWin / GetOwner
    //   The exit window (null before CreateExitWin or when it failed) and the owner.
    WorldSelectExitWin* GetExitWin() const { return m_pkExitWin; }
    AccountFrameWork* GetOwner() const { return m_pkOwner; }

    // GetRowButton / GetStatusIcon
    //   Row button iRow and icon eIcon of row iRow; null out of range or before Create.
    KtWinBut* GetRowButton(std::int32_t iRow) const;
    KtWinImage* GetStatusIcon(std::int32_t iRow, std::int32_t iIcon) const;

    // GetShownStatusIcon
    //   The icon of row iRow that is shown, or ICON_NONE.
    std::int32_t GetShownStatusIcon(std::int32_t iRow) const;

    // GetSelectedRow / GetFirstEmptyRow / GetLastClickedCommand / GetPage
    std::int32_t GetSelectedRow() const { return m_iSelectedRow; }
    std::int32_t GetFirstEmptyRow() const { return m_iFirstEmptyRow; }
    std::int32_t GetLastClickedCommand() const { return m_iLastClickedCommand; }
    std::uint32_t GetPage() const { return m_uiPage; }

    // IsClickPending / IsRestored / IsDoubleClick
    bool IsClickPending() const { return m_bClickPending; }
    bool IsRestored() const { return m_bRestored; }
    bool IsDoubleClick() const { return m_bDoubleClick; }

    // StatusIconOf
    //   The icon a world status shows: 0, 2, 3, 4 Closed; 1 Check; 5, 10 Busy; 6, 7, 8 Good;
    //   9 Normal; above 10 ICON_NONE.
    static std::int32_t StatusIconOf(std::uint32_t uiStatus);

private:
    // CreateParts
    //   Steps 2 to 7 of Create; false at the first that fails.
    bool CreateParts();

    // SetRowCell
    //   Cuts row button iRow's three frames from the atlas cell of world number uiWorld.
    void SetRowCell(std::int32_t iRow, std::uint32_t uiWorld);

    // EntryIndex
    //   The world-list index of row iRow on the current page.
    std::uint32_t EntryIndex(std::int32_t iRow) const;

    AccountFrameWork* m_pkOwner;
    std::uint32_t m_uiPage;
    std::int32_t m_iSelectedWorldNumber;
    NiRefPtr<KtWinBut> m_aspRow[kRowCount];
    NiRefPtr<KtWinImage> m_aspIcon[kRowCount][ICON_COUNT];
    std::uint32_t m_uiAtlasWidth;
    std::uint32_t m_uiAtlasHeight;
    std::int32_t m_iSelectedRow;
    std::int32_t m_iLastClickedCommand;
    std::int32_t m_iFirstEmptyRow;
    bool m_bClickPending;
    bool m_bRestored;
    bool m_bDoubleClick;
    IntervalTimer m_kDoubleClickTimer;
    WorldSelectExitWin* m_pkExitWin;
};
