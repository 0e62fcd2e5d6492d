/*
 * Finds map view rows through the table's holder and answers each as a span over the table's own
 * bytes together with the row's size. The lookups answer an empty span when the holder has no
 * instance, and GetMapViewPictureName refuses such a span by its size, so a lookup's answer can be
 * passed on unchecked.
 */
#include "client/game/base/MapViewLookups.h"

#include <algorithm>

#include "client/services/BoundedReader.h"
#include "client/services/DataTableHolders.h"

namespace {

constexpr std::size_t kNameOffset = 2;

// RowOf
//   The row with its size, or empty for none.
std::span<const std::uint8_t> RowOf(const std::uint8_t* pucRow) {
    if (pucRow == nullptr) {
        return {};
    }
    return {pucRow, DataTable::GetRecordDataSizeOf(pucRow)};
}

} // namespace

std::span<const std::uint8_t> FindMapViewInfo(const Name12& kName) {
    const MapViewInfoHolder* pkHolder = MapViewInfoHolder::Instance();
    if (pkHolder == nullptr) {
        return {};
    }
    const DataTable& kTable = pkHolder->GetTable();
    const std::uint32_t uiCount = kTable.GetRecordCount();
    for (std::uint32_t i = 0; i < uiCount; i++) {
        const std::span<const std::uint8_t> kRow = RowOf(kTable.GetRecord(i));
        // The name takes bytes 2 to 13, so a row under 14 bytes is skipped before Read touches it.
        if (kRow.size() < kNameOffset + Name12::kSize) {
            continue;
        }
        Name12 kRowName;
        kRowName.Read(kRow.data() + kNameOffset);
        if (kRowName.Equals(kName)) {
            return kRow;
        }
    }
    return {};
}

std::span<const std::uint8_t> GetMapViewInfoRecord(std::uint32_t uiMapId) {
    const MapViewInfoHolder* pkHolder = MapViewInfoHolder::Instance();
    if (pkHolder == nullptr) {
        return {};
    }
    // Only the low 16 bits count: 0x10005 asks for id 5.
    return RowOf(pkHolder->FindById(static_cast<std::uint16_t>(uiMapId & 0xFFFFu)));
}

std::span<const std::uint8_t> GetFirstMapViewInfo() {
    const MapViewInfoHolder* pkHolder = MapViewInfoHolder::Instance();
    if (pkHolder == nullptr || pkHolder->GetTable().GetRecordCount() == 0) {
        return {};
    }
    return RowOf(pkHolder->GetTable().GetRecord(0));
}

bool GetMapViewPictureName(std::span<const std::uint8_t> kRow, char (&acOut)[kMapViewPictureSize]) {
    acOut[0] = '\0';
    if (kRow.size() <= kMapViewPictureOffset) {
        return false;
    }
    // The text ends at its zero, at the field's room or at the row's end, whichever comes first.
    const std::size_t uiField = std::min(kMapViewPictureSize, kRow.size() - kMapViewPictureOffset);
    // A row of 140 bytes leaves min(32, 140 - 132) = 8 bytes for the text; one of 132 was refused
    // above.
    BoundedReader kReader(kRow.data(), kRow.size());
    return kReader.Seek(kMapViewPictureOffset) && kReader.Text(acOut, sizeof(acOut), uiField);
}
