#pragma once

// The scrolling multi-column list: an image window (the list's background) showing a fixed
// number of rows, each a row button with one text cell per column, over an item list that may
// be longer than the rows. The owner adds items, sets cell texts, colours and formats, sorts,
// scrolls by writing the scroll offset (normally from a scroll bar) and calls RefreshRows,
// through which alone every change becomes visible. A click on a row selects its item and
// sends message 5 at once to the list's parent with the left (or right) command id and the
// item index. The rows and their cells are made once, by Create, from a built SLWCreateInfo,
// and never change; scrolling and refreshing only set texts, colours, formats and flags.
//
// Row window indexes count the visible rows from the top (0); item indexes count the items.
// Every item operation that takes an index answers false, null or 0 and changes nothing when
// the index (or the column) lies outside the items (or the item's cells).

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "client/ui/KtFont.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWinLayoutBut.h"
#include "engine/core/object/NiRefPtr.h"

class KtWinMarkupText;
class SLWCreateInfo;

class SlideListWin : public KtWinImage {
public:
    using KtWinImage::Create;

    // The commands a row button posts to the list (its parameter is the row window index).
    static constexpr std::uint32_t kRowLeftCommand = 0;
    static constexpr std::uint32_t kRowRightCommand = 1;

    // Create's cell windows: their margin, starting format and text.
    static constexpr std::uint32_t kCellMargin = 30;
    static constexpr std::uint32_t kDefaultCellFormat = 5;
    static constexpr const char kInitialCellText[] = "Column";

    // One cell of an item. The format is the text window's alignment bit set (1 centre, 2
    // right, 4 middle, 8 bottom; 5 centres both ways). The tag is stored only.
    struct Cell {
        std::string m_kText;
        std::uint32_t m_uiTag = 0;
        std::uint32_t m_uiRed = 255;
        std::uint32_t m_uiGreen = 255;
        std::uint32_t m_uiBlue = 255;
        std::uint32_t m_uiFormat = kDefaultCellFormat;
    };

    // One item: the owner's value (an index or an id), whether it is selected, its cells.
    struct ListItem {
        std::uint32_t m_uiData = 0;
        std::uint8_t m_ucSelected = 0;
        std::vector<Cell> m_kCells;
    };

    using ListItemPtr = boost::shared_ptr<ListItem>;

    // SlideListWin
    //   No rows, no items, no columns, scroll range, offset and ratio 0, highlight selection on,
    //   command ids -1, no cell font.
    SlideListWin();
    ~SlideListWin() override;

    // ---- Factories (through KtCreateWin; null, nothing registered, on failure) ----

    // CreateSlideList
    //   A list made by Create with the same arguments.
    static SlideListWin* CreateSlideList(std::int32_t iX, std::int32_t iY, KtImageSet* pkBackground,
                                         KtWin* pkParent, SLWCreateInfo* pkInfo,
                                         std::uint32_t uiRowSpacing, bool bCellMarkup);

    // CreateSlideListWithFont
    //   CreateSlideList whose cells use pkFont (null: font slot 0).
    static SlideListWin* CreateSlideListWithFont(std::int32_t iX, std::int32_t iY,
                                                 KtImageSet* pkBackground, KtWin* pkParent,
                                                 KtFont* pkFont, SLWCreateInfo* pkInfo,
                                                 std::uint32_t uiRowSpacing, bool bCellMarkup);

    // Create
    //   The image window at (x, y) on the background, then as many rows as fit the list's
    //   height at a pitch of row height + spacing, centred vertically: each a row button on the
    //   row background (fires on release, parameter = its row index) with one cell window per
    //   column ("Column", format 5, margin 30; brace colour markup read when bCellMarkup).
    //   False when the image window fails, the info is null or not built, or no row fits.
    bool Create(std::int32_t iX, std::int32_t iY, KtImageSet* pkBackground, KtWin* pkParent,
                SLWCreateInfo* pkInfo, std::uint32_t uiRowSpacing, bool bCellMarkup);

    // OnCommand
    //   A row button's command 0 (left) or 1 (right) with its row window index: OnRowClick or
    //   OnRowRightClick. Other commands are ignored.
    void OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) override;

    // ---- Items ----

    // AddItem
    //   Appends an item with one cell per column, pcText (null: empty) in the first; recomputes
    //   the scroll range; the new index. No refresh.
    std::int32_t AddItem(const char* pcText);

    // RemoveAt
    //   Removes the item and recomputes the scroll range; true when removed. The offset stays.
    bool RemoveAt(std::int32_t iIndex);

    // Clear
    //   Removes every item, refreshes the rows, scroll range 0; the offset stays.
    void Clear();

    // GetItemCount
    //   The number of items.
    std::uint32_t GetItemCount() const { return static_cast<std::uint32_t>(m_kItems.size()); }

    // SetItemData / GetItemData
    //   The item's user value; true when the item exists (ruiData unchanged otherwise).
    bool SetItemData(std::int32_t iIndex, std::uint32_t uiData);
    bool GetItemData(std::int32_t iIndex, std::uint32_t& ruiData) const;

    // SetCellText
    //   The cell's text; false when the item or cell does not exist; a null text changes
    //   nothing (true).
    bool SetCellText(std::int32_t iIndex, std::int32_t iColumn, const char* pcText);

    // GetCellText
    //   The cell's text, or null when the item or cell does not exist.
    const char* GetCellText(std::int32_t iIndex, std::int32_t iColumn) const;

    // SetRowColor / SetCellColor
    //   The colour of every cell of the item (of one cell); false when it does not exist.
    bool SetRowColor(std::int32_t iIndex, std::uint32_t uiRed, std::uint32_t uiGreen,
                     std::uint32_t uiBlue);
    bool SetCellColor(std::int32_t iIndex, std::int32_t iColumn, std::uint32_t uiRed,
                      std::uint32_t uiGreen, std::uint32_t uiBlue);

    // SetRowTag
    //   The tag of every cell of the item; false when it does not exist.
    bool SetRowTag(std::int32_t iIndex, std::uint32_t uiTag);

    // SetAllCellsFormat
    //   The format of every cell of every item.
    void SetAllCellsFormat(std::uint32_t uiFormat);

    // SetColumnFormat
    //   The format of that cell of every item that has it.
    void SetColumnFormat(std::int32_t iColumn, std::uint32_t uiFormat);

    // GetSelectedIndex
    //   The first selected item, or -1.
    std::int32_t GetSelectedIndex() const;

    // SelectItem
    //   Selects the item alone (every other item's flag cleared) and true; false, nothing
    //   changed, when it does not exist. No refresh, no message.
    bool SelectItem(std::int32_t iIndex);

    // SortItems
    //   Sorts the items ascending by the column (TextLess or NumericLess; equal keys in no
    //   defined order), then reverses the whole sequence when bDescending. No refresh; the
    //   offset stays.
    void SortItems(std::int32_t iColumn, bool bDescending, bool bNumeric);

    // TextLess
    //   Whether a sorts before b by the column's text, compared byte by byte as unsigned
    //   characters. An item without that cell (or no item) sorts before every item with it.
    static bool TextLess(const ListItemPtr& spA, const ListItemPtr& spB, std::uint32_t uiColumn);

    // NumericLess
    //   The same by the decimal value at the start of the text (strtod); a text without a
    //   leading number, and one that reads as not-a-number, counts as 0.
    static bool NumericLess(const ListItemPtr& spA, const ListItemPtr& spB, std::uint32_t uiColumn);

    // RefreshRows
    //   Shows the items from the scroll offset in the rows, top to bottom: each such row shown
    //   and enabled, selected when its item is and highlighting is on, its cells taking the
    //   item's colours, formats and texts. Rows without an item are hidden and disabled (an
    //   offset below 0 leaves the rows above item 0 empty).
    void RefreshRows();

    // ---- Rows and cells ----

    // SetRowToolTipWin
    //   Gives every row the tooltip window (null: none).
    void SetRowToolTipWin(KtWin* pkToolTip);

    // SetRowToolTipText
    //   The tooltip text of the row, only when the row has a tooltip window.
    void SetRowToolTipText(std::int32_t iRow, const char* pcText);

    // GetCellWin
    //   The cell window of the row and column, or null when either is out of range.
    KtWinMarkupText* GetCellWin(std::int32_t iRow, std::int32_t iColumn) const;

    // GetCellScreenX / GetCellScreenY
    //   The list's x (y) plus the row's plus the cell's; 0 when the cell does not exist.
    std::int32_t GetCellScreenX(std::int32_t iRow, std::int32_t iColumn) const;
    std::int32_t GetCellScreenY(std::int32_t iRow, std::int32_t iColumn) const;

    // OnRowClick / OnRowRightClick
    //   For a row below the row count: clears every selection, and when the row shows an item
    //   (scroll offset + row) selects it, sends message 5 (left / right command id, item index)
    //   to the parent window at once and refreshes the rows (not when the parent destroyed the
    //   list meanwhile).
    void OnRowClick(std::uint32_t uiRow);
    void OnRowRightClick(std::uint32_t uiRow);

    // GetRowWin / GetRowCount / GetColumnCount / GetScrollRange
    //   A row button (null out of range), the number of rows, of columns and of scroll
    //   positions (items - rows + 1, never below 0).
    KtWinLayoutBut* GetRowWin(std::int32_t iRow) const;
    std::uint32_t GetRowCount() const { return m_uiVisibleRows; }
    std::uint32_t GetColumnCount() const { return m_uiColumnCount; }
    std::int32_t GetScrollRange() const { return m_iScrollRange; }

    // SetScrollRatio
    //   Stores the ratio (0.0 at the top, 1.0 at the bottom) and makes the scroll offset the
    //   scroll range times the ratio, truncated toward zero. No refresh.
    void SetScrollRatio(float fRatio);

    // GetScrollRatio
    //   The ratio SetScrollRatio stored last; 0.0 before.
    float GetScrollRatio() const { return m_fScrollRatio; }

    // GetItem
    //   The item, or an empty pointer when it does not exist.
    ListItemPtr GetItem(std::int32_t iIndex) const;

    // GetCellFont
    //   The cell font the factory was given, or null (font slot 0).
    KtFont* GetCellFont() const { return m_spCellFont; }

    // Fields the owner writes directly.
    std::int32_t m_iScrollOffset;
    std::uint8_t m_ucHighlightSelection;
    std::int32_t m_iLeftCommandId;
    std::int32_t m_iRightCommandId;

private:
    // RowClicked
    //   OnRowClick and OnRowRightClick with the command id to send.
    void RowClicked(std::uint32_t uiRow, std::int32_t iCommandId);

    // UpdateScrollRange
    //   Scroll range = max(0, items - rows + 1).
    void UpdateScrollRange();

    // FindItem / FindCell
    //   The item (cell) at the index (and column), or null.
    ListItem* FindItem(std::int32_t iIndex) const;
    Cell* FindCell(std::int32_t iIndex, std::int32_t iColumn) const;

    // DestroyRows
    //   Destroys the row windows made so far (Create's failure path).
    void DestroyRows();

    // Held by reference too, so that the row objects outlive a parent that destroys the list
    // from inside a row's command.
    std::vector<NiRefPtr<KtWinLayoutBut>> m_kRowWins;
    std::vector<ListItemPtr> m_kItems;
    std::uint32_t m_uiColumnCount;
    std::uint32_t m_uiVisibleRows;
    std::int32_t m_iScrollRange;
    float m_fScrollRatio;
    KtFontPtr m_spCellFont;
};
