// The set lines of the item tooltip: the set's name, every item of the set (the worn ones
// yellow) and the set's effects by the number of pieces they need, highlighted when the player
// wears enough of them.

#include <cstring>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/ItemInfoPredicates.h"
#include "client/characters/LookRows.h"
#include "client/services/BoundedReader.h"
#include "client/services/CheckedFormat.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/TempFormat.h"
#include "client/windows/status/ItemInfoFields.h"
#include "client/windows/status/ItemToolTipLines.h"

namespace {

// The second-table texts: the heading over the pieces and the piece count of an effect.
constexpr std::uint32_t kSetPiecesHeading = 3680845622u;
constexpr std::uint32_t kSetEffectPiecesFormat = 3674465075u;

// The width of every table's index name.
constexpr std::uint32_t kIndexNameWidth = 32;

// "SetItemView.brn": the set's display name, to the row's end.
constexpr std::uint32_t kSetViewNameOffset = 32;
// "SetItem.brn": the set's index name, the pieces an effect needs and the effect's index name.
constexpr std::uint32_t kSetItemSetOffset = 0;
constexpr std::uint32_t kSetItemPiecesOffset = 32;
constexpr std::uint32_t kSetItemEffectOffset = 33;
// "SetItemEffect.brn": the effect's description, to the row's end.
constexpr std::uint32_t kSetEffectTextOffset = 32;

// The piece numbers an effect is shown for, in the order they are listed.
constexpr std::uint8_t kFirstEffectPieces = 2;
constexpr std::uint8_t kLastEffectPieces = 5;

// CountWorn
//   The equipment slots holding an item of the id; a ring worn twice counts twice.
std::uint32_t CountWorn(std::uint16_t usItemId) {
    std::uint32_t uiWorn = 0;
    for (std::uint32_t uiSlot = 0; uiSlot < Inventory::kEquipSlots; uiSlot++) {
        const Item* pkItem = g_kInventory.GetEquippedItem(uiSlot);
        if (pkItem != nullptr && pkItem->GetItemId() == usItemId) {
            uiWorn++;
        }
    }
    return uiWorn;
}

// AddSetPieceLines
//   A line per "ItemInfo.brn" row of the set, in table order, yellow when the player wears it;
//   the number of pieces worn. Rows too short for their set name are no piece.
std::uint32_t AddSetPieceLines(ItemToolTipLines& rkLines, const char* pcSet, std::int32_t& riLine) {
    const ItemInfoHolder* pkHolder = ItemInfoHolder::Instance();
    if (pkHolder == nullptr) {
        return 0;
    }
    const DataTable& kTable = pkHolder->GetTable();
    std::uint32_t uiWorn = 0;
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        const std::uint8_t* pucRow = kTable.GetRecord(i);
        char acSet[ItemInfoField::SetNameWidth + 1];
        char acName[ItemInfoField::NameWidth + 1];
        BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
        std::uint16_t usId = 0;
        if (!kRow.U16(usId) ||
            !RowWholeText(pucRow, ItemInfoField::SetName, ItemInfoField::SetNameWidth, acSet,
                          sizeof(acSet)) ||
            acSet[0] == '-' || std::strcmp(acSet, pcSet) != 0 ||
            !RowWholeText(pucRow, ItemInfoField::Name, ItemInfoField::NameWidth, acName,
                          sizeof(acName))) {
            continue;
        }
        const std::int32_t iPieceLine = riLine;
        const bool bShown = rkLines.WriteLine(riLine, acName);
        const std::uint32_t uiWornHere = CountWorn(usId);
        if (uiWornHere != 0 && bShown) {
            rkLines.SetLineColor(iPieceLine, kToolTipYellow);
        }
        uiWorn += uiWornHere;
    }
    return uiWorn;
}

// The fields of a "SetItem.brn" row.
struct SetEffectRow {
    char m_acSet[kIndexNameWidth + 1] = {};
    std::uint8_t m_ucPieces = 0;
    char m_acEffect[kIndexNameWidth + 1] = {};
};

// ReadSetEffectRow
//   The row's fields; false for a row too short for them.
bool ReadSetEffectRow(const std::uint8_t* pucRow, SetEffectRow& rkRow) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    return RowWholeText(pucRow, kSetItemSetOffset, kIndexNameWidth, rkRow.m_acSet,
                        sizeof(rkRow.m_acSet)) &&
           kRow.Seek(kSetItemPiecesOffset) && kRow.U8(rkRow.m_ucPieces) &&
           RowWholeText(pucRow, kSetItemEffectOffset, kIndexNameWidth, rkRow.m_acEffect,
                        sizeof(rkRow.m_acEffect));
}

// AddSetEffectLines
//   For each effect of the set needing the piece number, in table order: a separator, the
//   piece count (light blue when enough pieces are worn) and the effect's description (yellow
//   then), the description left out when the effect has no row.
void AddSetEffectLines(ItemToolTipLines& rkLines, const char* pcSet, std::uint8_t ucPieces,
                       std::uint32_t uiWorn, std::int32_t& riLine) {
    const SetItemHolder* pkHolder = SetItemHolder::Instance();
    if (pkHolder == nullptr) {
        return;
    }
    const DataTable& kTable = pkHolder->GetTable();
    const bool bActive = ucPieces <= uiWorn;
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        SetEffectRow kRow;
        if (!ReadSetEffectRow(kTable.GetRecord(i), kRow) || kRow.m_ucPieces != ucPieces ||
            std::strcmp(kRow.m_acSet, pcSet) != 0) {
            continue;
        }
        rkLines.WriteLine(riLine, kToolTipSeparator);
        char acCount[kTempFormatBufferSize];
        FormatDisplayText(acCount, sizeof(acCount), GetTextData2(kSetEffectPiecesFormat),
                          static_cast<int>(ucPieces));
        if (bActive) {
            rkLines.WriteLine(riLine, acCount, kToolTipLightBlue);
        } else {
            rkLines.WriteLine(riLine, acCount);
        }
        char acText[kTempFormatBufferSize];
        if (!RowWholeText(FindSetItemEffectByName(kRow.m_acEffect), kSetEffectTextOffset, 0, acText,
                          sizeof(acText))) {
            continue;
        }
        if (bActive) {
            rkLines.WriteLine(riLine, acText, kToolTipYellow);
        } else {
            rkLines.WriteLine(riLine, acText);
        }
    }
}

} // namespace

void ItemToolTipLines::AddSetLines(const std::uint8_t* pucInfo, std::int32_t* piLine) {
    char acSet[ItemInfoField::SetNameWidth + 1];
    if (piLine == nullptr || *piLine >= kLineCount ||
        !RowWholeText(pucInfo, ItemInfoField::SetName, ItemInfoField::SetNameWidth, acSet,
                      sizeof(acSet)) ||
        acSet[0] == '-' || acSet[0] == '\0') {
        // An empty set name is no set either: the rows of no set would all share it.
        return;
    }
    std::int32_t& riLine = *piLine;
    char acName[kTempFormatBufferSize];
    if (RowWholeText(FindSetItemViewByName(acSet), kSetViewNameOffset, 0, acName, sizeof(acName))) {
        WriteLine(riLine, TempFormat("[%s]", acName), kToolTipSetBlue);
    }
    WriteLine(riLine, kToolTipSeparator);
    WriteLine(riLine, GetTextData2(kSetPiecesHeading));
    const std::uint32_t uiWorn = AddSetPieceLines(*this, acSet, riLine);
    for (std::uint8_t ucPieces = kFirstEffectPieces; ucPieces <= kLastEffectPieces; ucPieces++) {
        AddSetEffectLines(*this, acSet, ucPieces, uiWorn, riLine);
    }
    WriteLine(riLine, kToolTipSeparator);
}
