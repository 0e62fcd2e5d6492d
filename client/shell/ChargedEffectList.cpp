/*
 * Keeps the charged effects as a doubly linked list of heap records and answers questions about
 * them from the table at the time of asking. Wire bytes come in through LoadFromMessage or Add,
 * which copies the fields into a new record at the tail; the kind and the value are not stored
 * there. HasKind and GetChargedEffectValue therefore walk the list and search the table again for
 * each record they visit, so a query can cost as much as records times rows.
 */
#include "client/shell/ChargedEffectList.h"

#include <new>

#include "client/services/BoundedReader.h"
#include "client/services/DataTableHolders.h"

namespace {

// ReadRow
//   The kind and the value of a "ChargedEffect.brn" row; false for a row too short for them.
bool ReadRow(const std::uint8_t* pucRow, std::uint32_t& uiKind, std::uint32_t& uiValue) {
    BoundedReader kReader = DataTable::GetRecordReaderOf(pucRow);
    return kReader.Seek(kChargedEffectKindOffset) && kReader.U32(uiKind) &&
           kReader.Seek(kChargedEffectValueOffset) && kReader.U32(uiValue);
}

} // namespace

ChargedEffectList& ChargedEffectList::Get() {
    static ChargedEffectList s_kList;
    return s_kList;
}

ChargedEffectList::~ChargedEffectList() {
    Clear();
}

void ChargedEffectList::Clear() {
    ChargedEffectRecord* pkRecord = m_pkHead;
    while (pkRecord != nullptr) {
        // The link is read before the delete, because the record's memory is gone afterwards.
        ChargedEffectRecord* pkNext = pkRecord->m_pkNext;
        delete pkRecord;
        pkRecord = pkNext;
    }
    m_pkHead = nullptr;
    m_pkTail = nullptr;
    m_uiCount = 0;
}

bool ChargedEffectList::Add(const std::uint8_t* pucWire) {
    if (pucWire == nullptr) {
        return false;
    }
    BoundedReader kReader(pucWire, ChargedEffectRecord::kWireSize);
    ChargedEffectRecord kRead{};
    // The reader moves on with each field, so this order is the wire order: key at 0, effect id at
    // 4, values at 6 and 10. Reading into a local first leaves the list as it was when a read
    // fails.
    if (!kReader.U32(kRead.m_uiKey) || !kReader.U16(kRead.m_usEffectId) ||
        !kReader.U32(kRead.m_auiValues[0]) || !kReader.U32(kRead.m_auiValues[1])) {
        return false;
    }
    ChargedEffectRecord* pkRecord = new (std::nothrow) ChargedEffectRecord(kRead);
    if (pkRecord == nullptr) {
        return false;
    }
    pkRecord->m_pkPrev = m_pkTail;
    pkRecord->m_pkNext = nullptr;
    if (m_pkTail != nullptr) {
        m_pkTail->m_pkNext = pkRecord;
    } else {
        m_pkHead = pkRecord;
    }
    m_pkTail = pkRecord;
    m_uiCount++;
    return true;
}

void ChargedEffectList::RemoveKey(std::uint32_t uiKey) {
    ChargedEffectRecord* pkRecord = m_pkHead;
    while (pkRecord != nullptr) {
        ChargedEffectRecord* pkNext = pkRecord->m_pkNext;
        // The neighbours, or the head and tail at the ends, are linked past the record before it
        // is freed. Removing B from A, B, C makes C follow A and A precede C. The walk then goes
        // on, since several records may share a key.
        if (pkRecord->m_uiKey == uiKey) {
            (pkRecord->m_pkPrev != nullptr ? pkRecord->m_pkPrev->m_pkNext : m_pkHead) = pkNext;
            (pkNext != nullptr ? pkNext->m_pkPrev : m_pkTail) = pkRecord->m_pkPrev;
            delete pkRecord;
            m_uiCount--;
        }
        pkRecord = pkNext;
    }
}

bool ChargedEffectList::HasKind(std::uint32_t uiKind) const {
    for (const ChargedEffectRecord* pkRecord = m_pkHead; pkRecord != nullptr;
         pkRecord = pkRecord->m_pkNext) {
        std::uint32_t uiRowKind = 0;
        std::uint32_t uiRowValue = 0;
        if (ReadRow(FindChargedEffect(pkRecord->m_usEffectId), uiRowKind, uiRowValue) &&
            uiRowKind == uiKind) {
            return true;
        }
    }
    return false;
}

bool ChargedEffectList::LoadFromMessage(const std::uint8_t* pucBody, std::size_t uiSize) {
    BoundedReader kReader(pucBody, pucBody != nullptr ? uiSize : 0);
    std::uint16_t usCount = 0;
    // Whole records are counted in what follows the count: for a count of 3, 41 bytes give 41 / 14
    // = 2 and the message is refused, while 42 pass. Extra bytes at the end are ignored.
    if (!kReader.U16(usCount) || kReader.Remaining() / ChargedEffectRecord::kWireSize < usCount) {
        return false;
    }
    Clear();
    for (std::uint16_t i = 0; i < usCount; i++) {
        // The 2 skips the count, so record 1 starts at byte 16.
        Add(pucBody + 2 + i * ChargedEffectRecord::kWireSize);
    }
    return true;
}

const std::uint8_t* FindChargedEffect(std::uint16_t usId) {
    const ChargedEffectHolder* pkHolder = ChargedEffectHolder::Instance();
    if (pkHolder == nullptr) {
        return nullptr;
    }
    const DataTable& kTable = pkHolder->GetTable();
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        BoundedReader kReader = kTable.GetRecordReader(i);
        std::uint16_t usRowId = 0;
        if (kReader.U16(usRowId) && usRowId == usId) {
            return kTable.GetRecord(i);
        }
    }
    return nullptr;
}

bool GetChargedEffectValue(std::uint32_t uiKind, std::uint32_t& uiValue) {
    uiValue = 0;
    bool bMatched = false;
    for (const ChargedEffectRecord* pkRecord = ChargedEffectList::Get().GetHead();
         pkRecord != nullptr; pkRecord = pkRecord->m_pkNext) {
        std::uint32_t uiRowKind = 0;
        std::uint32_t uiRowValue = 0;
        if (ReadRow(FindChargedEffect(pkRecord->m_usEffectId), uiRowKind, uiRowValue) &&
            uiRowKind == uiKind) {
            uiValue += uiRowValue;
            bMatched = true;
        }
    }
    return bMatched;
}

std::int32_t ChargedEffectValueForServices(std::uint32_t uiKind) {
    std::uint32_t uiValue = 0;
    GetChargedEffectValue(uiKind, uiValue);
    // A sum such as 0x80000000 would not fit the signed result, so it becomes 0x7FFFFFFF.
    return uiValue > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(uiValue);
}
