/*
 * Shows a run of consecutive items through a fixed set of row buttons, keeping the item data apart
 * from the windows that display it. Create makes the rows and text cells once; after that the
 * owner edits m_kItems through the item calls, and RefreshRows copies the items from
 * m_iScrollOffset on into the cells. A click comes back through OnCommand as a row index, is
 * turned into an item index with that same offset, and goes on to the parent window. Adding or
 * removing items recomputes the scroll range but leaves the offset alone, so the owner sets the
 * offset and then refreshes.
 */
#include "client/ui/SlideListWin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include <boost/make_shared.hpp>

#include "client/services/Fonts.h"
#include "client/ui/KtSharedToolTip.h"
#include "client/ui/KtWinBut.h"
#include "client/ui/KtWinFactory.h"
#include "client/ui/KtWinMarkupText.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/SLWCreateInfo.h"

namespace {

// The column index no item has: where a negative column is looked up.
constexpr std::uint32_t kNoColumn = std::numeric_limits<std::uint32_t>::max();

// ColumnOf
//   The column as an unsigned index; kNoColumn for a negative one.
std::uint32_t ColumnOf(std::int32_t iColumn) {
    // Callers need no separate test for a negative column: kNoColumn is above every possible cell
    // count, so their check against the size rejects it.
    return iColumn < 0 ? kNoColumn : static_cast<std::uint32_t>(iColumn);
}

// CellOf
//   The item's cell at the column, or null (no item, or fewer cells).
const SlideListWin::Cell* CellOf(const SlideListWin::ListItemPtr& spItem, std::uint32_t uiColumn) {
    if (!spItem || uiColumn >= spItem->m_kCells.size()) {
        return nullptr;
    }
    return &spItem->m_kCells[uiColumn];
}

// ColorByte
//   A colour component for the text window, 255 at most.
std::uint8_t ColorByte(std::uint32_t uiValue) {
    // The limit comes before the narrowing, since a plain cast would wrap: 300 becomes 255 here,
    // not 44.
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(uiValue, 255));
}

// NumericKey: the numeric sort key of one item. Items without the cell come first.
struct NumericKey {
    // When false, dValue carries no meaning and NumericKeyLess does not look at it.
    bool bHasCell;
    double dValue;
};

// NumericKeyOf
//   The key of the item's cell: its text's leading decimal value (strtod), 0 for a text that
//   starts with no number; not-a-number also counts as 0, which keeps the order strict.
NumericKey NumericKeyOf(const SlideListWin::ListItemPtr& spItem, std::uint32_t uiColumn) {
    const SlideListWin::Cell* pkCell = CellOf(spItem, uiColumn);
    if (!pkCell) {
        return {false, 0.0};
    }
    // Leading blanks are skipped and reading stops at the first character that does not fit, so
    // "12 / 40" gives 12 and "abc" gives 0.
    const double dValue = std::strtod(pkCell->m_kText.c_str(), nullptr);
    return {true, std::isnan(dValue) ? 0.0 : dValue};
}

// NumericKeyLess
//   The order of two numeric keys.
bool NumericKeyLess(const NumericKey& kA, const NumericKey& kB) {
    // Two items without the cell compare as equal (false both ways), and one without it is less
    // than one with it. std::sort needs such a strict order.
    if (!kA.bHasCell || !kB.bHasCell) {
        return !kA.bHasCell && kB.bHasCell;
    }
    return kA.dValue < kB.dValue;
}

} // namespace

// Until Create has set the column count, AddItem makes items without cells.
SlideListWin::SlideListWin()
    : m_iScrollOffset(0), m_ucHighlightSelection(1), m_iLeftCommandId(-1), m_iRightCommandId(-1),
      m_uiColumnCount(0), m_uiVisibleRows(0), m_iScrollRange(0), m_fScrollRatio(0.0f) {}

SlideListWin::~SlideListWin() = default;

SlideListWin* SlideListWin::CreateSlideList(std::int32_t iX, std::int32_t iY,
                                            KtImageSet* pkBackground, KtWin* pkParent,
                                            SLWCreateInfo* pkInfo, std::uint32_t uiRowSpacing,
                                            bool bCellMarkup) {
    return KtCreateWin<SlideListWin>([&](SlideListWin& kWin) {
        return kWin.Create(iX, iY, pkBackground, pkParent, pkInfo, uiRowSpacing, bCellMarkup);
    });
}

SlideListWin* SlideListWin::CreateSlideListWithFont(std::int32_t iX, std::int32_t iY,
                                                    KtImageSet* pkBackground, KtWin* pkParent,
                                                    KtFont* pkFont, SLWCreateInfo* pkInfo,
                                                    std::uint32_t uiRowSpacing, bool bCellMarkup) {
    return KtCreateWin<SlideListWin>([&](SlideListWin& kWin) {
        // The font has to be stored before Create runs, because Create hands it to each cell
        // window it makes and does not revisit the cells later.
        kWin.m_spCellFont = pkFont;
        return kWin.Create(iX, iY, pkBackground, pkParent, pkInfo, uiRowSpacing, bCellMarkup);
    });
}

bool SlideListWin::Create(std::int32_t iX, std::int32_t iY, KtImageSet* pkBackground,
                          KtWin* pkParent, SLWCreateInfo* pkInfo, std::uint32_t uiRowSpacing,
                          bool bCellMarkup) {
    if (!KtWinImage::Create(iX, iY, pkBackground, pkParent, nullptr, 0)) {
        return false;
    }
    // The empty check also protects the column count below, where size() - 1 would wrap around for
    // an empty vector.
    if (!pkInfo || !pkInfo->IsBuilt() || pkInfo->m_kItems.empty()) {
        return false;
    }
    const std::int32_t iRowHeight = pkInfo->GetRowHeight();
    if (iRowHeight < 0) {
        return false;
    }
    // A pitch of 0 (a row of no height without spacing) fits no row either.
    const std::uint64_t uiPitch = static_cast<std::uint64_t>(iRowHeight) + uiRowSpacing;
    const std::uint64_t uiHeight = GetHeight();
    if (uiPitch == 0 || uiHeight / uiPitch == 0) {
        return false;
    }
    m_uiColumnCount = static_cast<std::uint32_t>(pkInfo->m_kItems.size() - 1);
    const auto uiRows = static_cast<std::uint32_t>(uiHeight / uiPitch);
    // The height left over is split evenly above and below the rows. For a height of 205, a row
    // height of 18 and a spacing of 2, the pitch is 20, 10 rows fit, and (205 - 200) / 2 gives a
    // top margin of 2; with a y offset of 0 the rows then stand at 2, 22, 42 and so on.
    const std::uint64_t uiTopMargin = (uiHeight - uiRows * uiPitch) / 2;

    const SLWCreateInfo::Item& kRow = *pkInfo->m_kItems[0];
    // A font given to the factory wins; otherwise the cells share the font of slot 0.
    KtFont* pkFont =
        m_spCellFont ? static_cast<KtFont*>(m_spCellFont) : KtFont::FromSlotFont(GetFontSlot(0));
    const std::int32_t iRowX = pkInfo->m_iRowXOffset;
    m_kRowWins.reserve(uiRows);
    for (std::uint32_t uiRow = 0; uiRow < uiRows; uiRow++) {
        // The rows lie within the list's height, so the place fits 32 bits.
        const auto iRowY = static_cast<std::int32_t>(
            std::int64_t{pkInfo->m_iRowYOffset} +
            static_cast<std::int64_t>(uiTopMargin + std::uint64_t{uiRow} * uiPitch));
        // The null entry keeps each vector index equal to its row number. The loops over the rows
        // test for null, and RefreshRows stops at the first one.
        if (kRow.m_uiKind != SLWCreateInfo::Item::KIND_ROW) {
            m_kRowWins.emplace_back(nullptr);
            continue;
        }
        KtWinLayoutBut* pkButton =
            KtWinLayoutBut::CreateButton(iRowX, iRowY, kRow.m_spImageSet, this, kRowLeftCommand,
                                         static_cast<std::int32_t>(kRowRightCommand));
        if (!pkButton) {
            DestroyRows();
            return false;
        }
        // Stored before its cells are made, so that DestroyRows also removes this row when one of
        // its cells fails.
        m_kRowWins.emplace_back(pkButton);
        pkButton->SetClickMode(KtWinBut::CLICK_AT_RELEASE);
        // This index is what comes back as uiParam in OnCommand, so it must match the button's
        // place in m_kRowWins.
        pkButton->SetRowIndex(static_cast<std::int32_t>(uiRow));
        pkButton->SetSelected(false);
        for (std::size_t uiItem = 1; uiItem < pkInfo->m_kItems.size(); uiItem++) {
            const SLWCreateInfo::Item& kColumn = *pkInfo->m_kItems[uiItem];
            if (kColumn.m_uiKind != SLWCreateInfo::Item::KIND_COLUMN) {
                continue;
            }
            // Frame 0 of the column's picture gives the cell its size; without a set or a frame
            // the cell is made with size 0 by 0.
            const KtImageFrameInfo* pkFrame =
                kColumn.m_spImageSet ? kColumn.m_spImageSet->GetFrameInfo(0) : nullptr;
            KtWinMarkupText* pkCell = KtWinMarkupText::CreateMarkupText(
                kColumn.m_iX + iRowX, kColumn.m_iY + pkInfo->m_iRowYOffset,
                pkFrame ? pkFrame->m_uiFullWidth : 0, pkFrame ? pkFrame->m_uiFullHeight : 0, pkFont,
                pkButton, nullptr, 0, kColumn.m_uiByteLimit, kColumn.m_ucFitToWidth != 0,
                GetMultiLineTextWin(), kCellMargin);
            if (!pkCell) {
                DestroyRows();
                return false;
            }
            pkCell->SetAlign(kDefaultCellFormat);
            // The placeholder stays until RefreshRows first fills this row from an item.
            pkCell->SetText(kInitialCellText);
            if (bCellMarkup && pkCell->GetTextNode()) {
                pkCell->GetTextNode()->SetMarkup(true);
            }
            // Cells are added in item order, so creation item 1 becomes cell 0, item 2 becomes
            // cell 1, and the cell index equals the column index that RefreshRows and GetCellWin
            // use.
            pkButton->AddCell(pkCell);
        }
    }
    // Set only after every row exists, and before UpdateScrollRange, which subtracts it from the
    // item count.
    m_uiVisibleRows = uiRows;
    UpdateScrollRange();
    return true;
}

void SlideListWin::DestroyRows() {
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    for (NiRefPtr<KtWinLayoutBut>& spRow : m_kRowWins) {
        if (spRow) {
            // The reference in m_kRowWins keeps the button alive through both calls; clear()
            // releases it afterwards.
            kManager.DestroyWindow(spRow);
            DetachChild(spRow);
        }
    }
    m_kRowWins.clear();
}

void SlideListWin::OnCommand(KtWinMsgParam uiCommandId, KtWinMsgParam uiParam) {
    // A parameter past the rows could not be a row index; checked before it is narrowed.
    if (uiParam >= m_kRowWins.size()) {
        return;
    }
    const auto uiRow = static_cast<std::uint32_t>(uiParam);
    if (uiCommandId == kRowLeftCommand) {
        OnRowClick(uiRow);
    } else if (uiCommandId == kRowRightCommand) {
        OnRowRightClick(uiRow);
    }
}

// The command id is read at the time of the click, so the owner may change m_iLeftCommandId
// whenever it likes.
void SlideListWin::OnRowClick(std::uint32_t uiRow) {
    RowClicked(uiRow, m_iLeftCommandId);
}

void SlideListWin::OnRowRightClick(std::uint32_t uiRow) {
    RowClicked(uiRow, m_iRightCommandId);
}

void SlideListWin::RowClicked(std::uint32_t uiRow, std::int32_t iCommandId) {
    if (uiRow >= m_kRowWins.size()) {
        return;
    }
    // At most one item stays selected after a click, so all flags are cleared before the clicked
    // one is set, including those of items scrolled out of view.
    for (const ListItemPtr& spItem : m_kItems) {
        if (spItem) {
            spItem->m_ucSelected = 0;
        }
    }
    // Added in 64 bits so that a large offset cannot overflow. With offset 5, row 2 stands for
    // item 7; a negative result, from an offset below 0, is turned down by FindItem.
    const std::int64_t iItem = std::int64_t{m_iScrollOffset} + uiRow;
    ListItem* pkItem = iItem <= std::numeric_limits<std::int32_t>::max()
                           ? FindItem(static_cast<std::int32_t>(iItem))
                           : nullptr;
    if (!pkItem) {
        return;
    }
    pkItem->m_ucSelected = 1;
    // The parent runs its handler now and may clear or destroy this list meanwhile.
    NiRefPtr<SlideListWin> spSelf = this;
    if (KtWin* pkParent = GetParentWin()) {
        // An id still at its default of -1 is sent as 4294967295, the same bits read as unsigned.
        // pkItem must not be used after this call, as the handler may have removed the item.
        SendWinMsg(pkParent, MSG_COMMAND, static_cast<std::uint32_t>(iCommandId),
                   static_cast<KtWinMsgParam>(iItem));
    }
    // A list the handler destroyed has lost its cells with its rows: nothing left to show.
    if (!KtWindowManager::GetInstance().IsWindowAlive(this)) {
        return;
    }
    // Runs after the handler, so the new highlight and whatever the handler changed in the items
    // appear together.
    RefreshRows();
}

std::int32_t SlideListWin::AddItem(const char* pcText) {
    ListItemPtr spItem = boost::make_shared<ListItem>();
    // The cells are created here at the column count, which is why the cell setters can only reach
    // columns that Create knew of.
    spItem->m_kCells.resize(m_uiColumnCount);
    if (m_uiColumnCount > 0 && pcText) {
        spItem->m_kCells[0].m_kText = pcText;
    }
    m_kItems.push_back(std::move(spItem));
    // Must follow the push_back, since the range is computed from the current item count.
    UpdateScrollRange();
    return static_cast<std::int32_t>(m_kItems.size() - 1);
}

bool SlideListWin::RemoveAt(std::int32_t iIndex) {
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= m_kItems.size()) {
        return false;
    }
    // Later items move down by one index, so indexes the owner kept have to be adjusted. An item
    // still held through GetItem lives on outside the list.
    m_kItems.erase(m_kItems.begin() + iIndex);
    UpdateScrollRange();
    return true;
}

void SlideListWin::Clear() {
    m_kItems.clear();
    // With no items left, this hides and disables every row whatever the offset is.
    RefreshRows();
    m_iScrollRange = 0;
}

void SlideListWin::SetScrollRatio(float fRatio) {
    m_fScrollRatio = fRatio;
    // A snapshot of the current range: with range 16, ratio 0.5 gives offset 8 and 0.99 gives 15
    // (15.84 truncated). If items are added later the range grows, but the offset stays until it
    // is set again.
    m_iScrollOffset = static_cast<std::int32_t>(static_cast<float>(m_iScrollRange) * fRatio);
}

void SlideListWin::UpdateScrollRange() {
    // Computed in signed 64 bits because the difference may be negative. With 10 rows, 25 items
    // give 25 - 10 + 1 = 16, while 4 items give -5, which is clamped to 0.
    const std::int64_t iRange =
        static_cast<std::int64_t>(m_kItems.size()) - std::int64_t{m_uiVisibleRows} + 1;
    m_iScrollRange = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(iRange, 0, std::numeric_limits<std::int32_t>::max()));
}

SlideListWin::ListItem* SlideListWin::FindItem(std::int32_t iIndex) const {
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= m_kItems.size()) {
        return nullptr;
    }
    // The pointer is borrowed from the shared item. Adding items does not invalidate it, since the
    // vector holds pointers rather than the items themselves; removing the item may.
    return m_kItems[static_cast<std::size_t>(iIndex)].get();
}

SlideListWin::Cell* SlideListWin::FindCell(std::int32_t iIndex, std::int32_t iColumn) const {
    ListItem* pkItem = FindItem(iIndex);
    if (!pkItem || iColumn < 0 || static_cast<std::size_t>(iColumn) >= pkItem->m_kCells.size()) {
        return nullptr;
    }
    // Points into the item's cell vector, so it must not be kept across a resize of that vector.
    return &pkItem->m_kCells[static_cast<std::size_t>(iColumn)];
}

// Unlike FindItem this shares ownership, so the item stays valid for the caller even after
// RemoveAt or Clear.
SlideListWin::ListItemPtr SlideListWin::GetItem(std::int32_t iIndex) const {
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= m_kItems.size()) {
        return ListItemPtr();
    }
    return m_kItems[static_cast<std::size_t>(iIndex)];
}

bool SlideListWin::SetItemData(std::int32_t iIndex, std::uint32_t uiData) {
    ListItem* pkItem = FindItem(iIndex);
    if (!pkItem) {
        return false;
    }
    pkItem->m_uiData = uiData;
    return true;
}

bool SlideListWin::GetItemData(std::int32_t iIndex, std::uint32_t& ruiData) const {
    const ListItem* pkItem = FindItem(iIndex);
    if (!pkItem) {
        return false;
    }
    ruiData = pkItem->m_uiData;
    return true;
}

bool SlideListWin::SetCellText(std::int32_t iIndex, std::int32_t iColumn, const char* pcText) {
    Cell* pkCell = FindCell(iIndex, iColumn);
    if (!pkCell) {
        return false;
    }
    if (pcText) {
        pkCell->m_kText = pcText;
    }
    return true;
}

const char* SlideListWin::GetCellText(std::int32_t iIndex, std::int32_t iColumn) const {
    const Cell* pkCell = FindCell(iIndex, iColumn);
    // The characters belong to the cell's string: copy them if they are needed after the text
    // changes or the item goes away.
    return pkCell ? pkCell->m_kText.c_str() : nullptr;
}

bool SlideListWin::SetRowColor(std::int32_t iIndex, std::uint32_t uiRed, std::uint32_t uiGreen,
                               std::uint32_t uiBlue) {
    ListItem* pkItem = FindItem(iIndex);
    if (!pkItem) {
        return false;
    }
    // The components are stored as given; the limit of 255 is applied when RefreshRows passes them
    // to the cell window.
    for (Cell& kCell : pkItem->m_kCells) {
        kCell.m_uiRed = uiRed;
        kCell.m_uiGreen = uiGreen;
        kCell.m_uiBlue = uiBlue;
    }
    return true;
}

bool SlideListWin::SetCellColor(std::int32_t iIndex, std::int32_t iColumn, std::uint32_t uiRed,
                                std::uint32_t uiGreen, std::uint32_t uiBlue) {
    Cell* pkCell = FindCell(iIndex, iColumn);
    if (!pkCell) {
        return false;
    }
    pkCell->m_uiRed = uiRed;
    pkCell->m_uiGreen = uiGreen;
    pkCell->m_uiBlue = uiBlue;
    return true;
}

bool SlideListWin::SetRowTag(std::int32_t iIndex, std::uint32_t uiTag) {
    ListItem* pkItem = FindItem(iIndex);
    if (!pkItem) {
        return false;
    }
    for (Cell& kCell : pkItem->m_kCells) {
        kCell.m_uiTag = uiTag;
    }
    return true;
}

void SlideListWin::SetAllCellsFormat(std::uint32_t uiFormat) {
    // Only items present now are changed; one added later starts with kDefaultCellFormat again.
    // The same holds for SetColumnFormat.
    for (const ListItemPtr& spItem : m_kItems) {
        if (!spItem) {
            continue;
        }
        for (Cell& kCell : spItem->m_kCells) {
            kCell.m_uiFormat = uiFormat;
        }
    }
}

void SlideListWin::SetColumnFormat(std::int32_t iColumn, std::uint32_t uiFormat) {
    const std::uint32_t uiColumn = ColumnOf(iColumn);
    for (const ListItemPtr& spItem : m_kItems) {
        // A negative column arrives as kNoColumn and fails this test for every item, so the call
        // then changes nothing.
        if (spItem && uiColumn < spItem->m_kCells.size()) {
            spItem->m_kCells[uiColumn].m_uiFormat = uiFormat;
        }
    }
}

std::int32_t SlideListWin::GetSelectedIndex() const {
    for (std::size_t ui = 0; ui < m_kItems.size(); ui++) {
        if (m_kItems[ui] && m_kItems[ui]->m_ucSelected != 0) {
            return static_cast<std::int32_t>(ui);
        }
    }
    return -1;
}

bool SlideListWin::SelectItem(std::int32_t iIndex) {
    // The lookup comes before the clearing, so a bad index leaves the existing selection in place.
    ListItem* pkItem = FindItem(iIndex);
    if (!pkItem) {
        return false;
    }
    for (const ListItemPtr& spItem : m_kItems) {
        if (spItem) {
            spItem->m_ucSelected = 0;
        }
    }
    pkItem->m_ucSelected = 1;
    return true;
}

bool SlideListWin::TextLess(const ListItemPtr& spA, const ListItemPtr& spB,
                            std::uint32_t uiColumn) {
    const Cell* pkA = CellOf(spA, uiColumn);
    const Cell* pkB = CellOf(spB, uiColumn);
    if (!pkA || !pkB) {
        // When both cells are missing this is false in either direction, so the two count as
        // equal, as std::sort requires.
        return !pkA && pkB;
    }
    // std::string compares its bytes as unsigned characters.
    return pkA->m_kText < pkB->m_kText;
}

// By value "9" comes before "10", whereas TextLess puts "10" first because '1' is below '9'. Both
// texts are parsed again on each call.
bool SlideListWin::NumericLess(const ListItemPtr& spA, const ListItemPtr& spB,
                               std::uint32_t uiColumn) {
    return NumericKeyLess(NumericKeyOf(spA, uiColumn), NumericKeyOf(spB, uiColumn));
}

// Only the item pointers are reordered, so an item's selection, data and colours travel with it,
// but its index may change. Indexes taken before the sort, such as one from GetSelectedIndex, have
// to be looked up again.
void SlideListWin::SortItems(std::int32_t iColumn, bool bDescending, bool bNumeric) {
    const std::uint32_t uiColumn = ColumnOf(iColumn);
    if (bNumeric) {
        // Each text is read once, not at every comparison: the order is NumericLess's.
        std::vector<std::pair<NumericKey, ListItemPtr>> kKeyed;
        kKeyed.reserve(m_kItems.size());
        for (ListItemPtr& spItem : m_kItems) {
            // std::move is only a cast here. The pointer is taken when the pair is built, after
            // the key has been read, so the order in which the arguments are evaluated does not
            // matter.
            kKeyed.emplace_back(NumericKeyOf(spItem, uiColumn), std::move(spItem));
        }
        std::sort(kKeyed.begin(), kKeyed.end(), [](const auto& kA, const auto& kB) {
            return NumericKeyLess(kA.first, kB.first);
        });
        // The entries of m_kItems were emptied by the moves above, so each one must be filled
        // again; both vectors have the same length.
        for (std::size_t ui = 0; ui < kKeyed.size(); ui++) {
            m_kItems[ui] = std::move(kKeyed[ui].second);
        }
    } else {
        std::sort(m_kItems.begin(), m_kItems.end(),
                  [uiColumn](const ListItemPtr& spA, const ListItemPtr& spB) {
                      return TextLess(spA, spB, uiColumn);
                  });
    }
    if (bDescending) {
        // The reversal covers the whole list, so items without the cell, first in ascending order,
        // end up last.
        std::reverse(m_kItems.begin(), m_kItems.end());
    }
}

void SlideListWin::RefreshRows() {
    // Every row is switched off first, and the loop below turns on only those that get an item.
    // Rows past the last item thus need no handling of their own.
    for (const NiRefPtr<KtWinLayoutBut>& spRow : m_kRowWins) {
        if (spRow) {
            spRow->SetShow(false);
            spRow->SetEnable(false);
        }
    }
    const auto iItems = static_cast<std::int64_t>(m_kItems.size());
    // Kept in 64 bits and signed, because the owner writes the offset directly and it may be
    // negative or beyond the last item. Past the end the loop does not run and all rows stay
    // hidden.
    std::int64_t iItem = m_iScrollOffset;
    std::size_t uiRow = 0;
    while (uiRow < m_kRowWins.size() && iItem < iItems) {
        KtWinLayoutBut* pkRow = m_kRowWins[uiRow];
        if (!pkRow) {
            break;
        }
        // With offset -2, rows 0 and 1 stay empty and row 2 shows item 0, which matches the sum
        // RowClicked makes.
        if (iItem < 0) {
            // Above item 0: the row stays empty, so row r still shows item offset + r.
            uiRow++;
            iItem++;
            continue;
        }
        const ListItem* pkItem = m_kItems[static_cast<std::size_t>(iItem)].get();
        iItem++;
        if (!pkItem) {
            continue;
        }
        pkRow->SetShow(true);
        pkRow->SetEnable(true);
        // With highlighting off the item keeps its flag and GetSelectedIndex still finds it; just
        // the button's look changes.
        pkRow->SetSelected(m_ucHighlightSelection != 0 && pkItem->m_ucSelected != 0);
        // The smaller count bounds the loop, as an item's cell vector can be reached through
        // GetItem and need not match the row's windows.
        const std::size_t uiCells =
            std::min<std::size_t>(pkItem->m_kCells.size(), pkRow->GetCellCount());
        for (std::size_t uiCell = 0; uiCell < uiCells; uiCell++) {
            auto* pkCellWin =
                static_cast<KtWinMarkupText*>(pkRow->GetCell(static_cast<std::uint32_t>(uiCell)));
            if (!pkCellWin) {
                continue;
            }
            const Cell& kCell = pkItem->m_kCells[uiCell];
            // Colour, format and text are all written each time, because this window may have
            // shown a different item before and would otherwise keep that item's look.
            pkCellWin->SetColor(ColorByte(kCell.m_uiRed), ColorByte(kCell.m_uiGreen),
                                ColorByte(kCell.m_uiBlue), 255);
            pkCellWin->SetAlign(kCell.m_uiFormat);
            pkCellWin->SetText(kCell.m_kText.c_str());
        }
        uiRow++;
    }
}

KtWinLayoutBut* SlideListWin::GetRowWin(std::int32_t iRow) const {
    if (iRow < 0 || static_cast<std::size_t>(iRow) >= m_kRowWins.size()) {
        return nullptr;
    }
    // The list keeps its own reference; the caller gets a borrowed pointer.
    return m_kRowWins[static_cast<std::size_t>(iRow)];
}

void SlideListWin::SetRowToolTipWin(KtWin* pkToolTip) {
    for (const NiRefPtr<KtWinLayoutBut>& spRow : m_kRowWins) {
        if (spRow) {
            spRow->SetToolTipWin(pkToolTip);
        }
    }
}

void SlideListWin::SetRowToolTipText(std::int32_t iRow, const char* pcText) {
    KtWinLayoutBut* pkRow = GetRowWin(iRow);
    // Covers a bad row index too, for which GetRowWin gives null.
    if (pkRow && pkRow->GetToolTipWin()) {
        pkRow->SetToolTipText(pcText);
    }
}

KtWinMarkupText* SlideListWin::GetCellWin(std::int32_t iRow, std::int32_t iColumn) const {
    KtWinLayoutBut* pkRow = GetRowWin(iRow);
    // The sign is tested before the cast, which would turn -1 into a huge column number. The upper
    // bound is left to GetCell.
    if (!pkRow || iColumn < 0) {
        return nullptr;
    }
    // Every cell of a row is a label Create made.
    return static_cast<KtWinMarkupText*>(pkRow->GetCell(static_cast<std::uint32_t>(iColumn)));
}

std::int32_t SlideListWin::GetCellScreenX(std::int32_t iRow, std::int32_t iColumn) const {
    const KtWinMarkupText* pkCell = GetCellWin(iRow, iColumn);
    if (!pkCell) {
        return 0;
    }
    // GetRowWin cannot be null here, since GetCellWin already found a cell in that row. A list at
    // 100, a row at 3 and a cell at 40 give 143. As 0 can also be a real position, use GetCellWin
    // to tell whether the cell exists.
    return GetX() + GetRowWin(iRow)->GetX() + pkCell->GetX();
}

std::int32_t SlideListWin::GetCellScreenY(std::int32_t iRow, std::int32_t iColumn) const {
    const KtWinMarkupText* pkCell = GetCellWin(iRow, iColumn);
    if (!pkCell) {
        return 0;
    }
    return GetY() + GetRowWin(iRow)->GetY() + pkCell->GetY();
}
