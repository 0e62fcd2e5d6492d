/*
 * Keeps the entries packed at the front of a fixed array, with the count marking where the valid
 * part ends. Adding, removing and both lookups go by that count, so whatever lies behind it is
 * ignored.
 */
#include "client/services/FixedList.h"

#include <cstring>

#include "platform/system/LittleEndian.h"

FixedListEntry::FixedListEntry() : m_uiKey(0), m_uiItemId(0), m_aucRest{} {}

void FixedListEntry::Read(const std::uint8_t* pucBytes) {
    m_uiKey = LittleEndian::LoadU32(pucBytes);
    m_uiItemId = LittleEndian::LoadU32(pucBytes + 4);
    std::memcpy(m_aucRest, pucBytes + 8, sizeof(m_aucRest));
}

void FixedListEntry::Write(std::uint8_t* pucBytes) const {
    LittleEndian::StoreU32(pucBytes, m_uiKey);
    LittleEndian::StoreU32(pucBytes + 4, m_uiItemId);
    std::memcpy(pucBytes + 8, m_aucRest, sizeof(m_aucRest));
}

FixedList::FixedList() : m_iCount(0) {}

FixedList::~FixedList() {
    Clear();
}

void FixedList::Clear() {
    // The old entries stay in the array; the next Add overwrites them from index 0.
    m_iCount = 0;
}

int FixedList::Add(const FixedListEntry& kEntry) {
    if (m_iCount >= kCapacity) {
        return 0;
    }
    m_akEntries[m_iCount++] = kEntry;
    return 1;
}

int FixedList::Remove(std::uint32_t uiKey) {
    for (int i = 0; i < m_iCount; i++) {
        if (m_akEntries[i].m_uiKey == uiKey) {
            // Shifting keeps the order of arrival: with 3 entries and a match at index 0, entries
            // 1 and 2 move to 0 and 1. A pointer got earlier from Find or GetAt may then show a
            // different entry.
            for (int j = i; j + 1 < m_iCount; j++) {
                m_akEntries[j] = m_akEntries[j + 1];
            }
            m_iCount--;
            return 1;
        }
    }
    return 0;
}

const FixedListEntry* FixedList::Find(std::uint32_t uiKey) const {
    for (int i = 0; i < m_iCount; i++) {
        if (m_akEntries[i].m_uiKey == uiKey) {
            return &m_akEntries[i];
        }
    }
    return nullptr;
}

const FixedListEntry* FixedList::GetAt(int iIndex) const {
    return iIndex < 0 || iIndex >= m_iCount ? nullptr : &m_akEntries[iIndex];
}

FixedList& GetChargedItemList() {
    static FixedList s_kList;
    return s_kList;
}
