/*
 * Finds item-move state rows in the loaded table and tests their flag bytes. IsStateFree goes
 * through GetStateRecord, which scans the rows anew on each call, so no result is kept between
 * calls. The span handed back points at the table's own row bytes and must not be used after the
 * table is gone.
 */
#include "client/characters/PlayerActionPermission.h"

#include "client/services/DataTableHolders.h"
#include "platform/system/LittleEndian.h"

PlayerActionPermission g_kPlayerActionPermission;

PlayerActionPermission& PlayerActionPermission::Get() {
    return g_kPlayerActionPermission;
}

std::span<const std::uint8_t> PlayerActionPermission::GetStateRecord(std::uint32_t uiState) const {
    const BelongTypeInfoHolder* pkHolder = BelongTypeInfoHolder::Instance();
    if (pkHolder == nullptr) {
        return {};
    }
    const DataTable& kTable = pkHolder->GetTable();
    const std::uint32_t uiCount = kTable.GetRecordCount();
    for (std::uint32_t i = 0; i < uiCount; i++) {
        const std::uint8_t* pucRecord = kTable.GetRecord(i);
        const std::uint32_t uiSize = kTable.GetRecordDataSize(i);
        // The id takes four bytes, so a missing or shorter row is passed over without ending the
        // search.
        if (pucRecord == nullptr || uiSize < sizeof(std::uint32_t)) {
            continue;
        }
        if (LittleEndian::LoadU32(pucRecord) == uiState) {
            return {pucRecord, uiSize};
        }
    }
    return {};
}

bool PlayerActionPermission::IsStateFree(std::uint32_t uiState) const {
    const std::span<const std::uint8_t> kRecord = GetStateRecord(uiState);
    // An unknown state arrives here as an empty span and so counts as not free.
    if (kRecord.size() < kStateRecordSize) {
        return false;
    }
    for (std::size_t i = kDefaultStateFlag; i <= kFlag9; i++) {
        if (kRecord[i] != 0) {
            return false;
        }
    }
    return true;
}
