/*
 * Keeps its entries packed in the first m_iCount places of a fixed array, in order of arrival.
 * Lookup, update and removal share one linear search by name, and only places below the count are
 * live.
 */
#include "client/services/NameList18.h"

#include <cstring>

NameList18Entry::NameList18Entry() : m_kName(), m_aucExtra{} {}

void NameList18Entry::Read(const std::uint8_t* pucBytes) {
    m_kName.Read(pucBytes);
    std::memcpy(m_aucExtra, pucBytes + Name16::kSize, sizeof(m_aucExtra));
}

void NameList18Entry::Write(std::uint8_t* pucBytes) const {
    m_kName.Write(pucBytes);
    std::memcpy(pucBytes + Name16::kSize, m_aucExtra, sizeof(m_aucExtra));
}

NameList18::NameList18() : m_iCount(0) {}

NameList18::~NameList18() {
    m_iCount = 0;
}

NameList18Entry* NameList18::Find(const Name16& kName) {
    const int iIndex = FindIndex(kName);
    return iIndex < 0 ? nullptr : &m_akEntries[iIndex];
}

const NameList18Entry* NameList18::Find(const Name16& kName) const {
    const int iIndex = FindIndex(kName);
    return iIndex < 0 ? nullptr : &m_akEntries[iIndex];
}

int NameList18::AddOrUpdate(const NameList18Entry& kEntry) {
    // Tested before the search, which would run past the array with a count above 100.
    if (m_iCount > kCapacity) {
        return 0;
    }
    const int iIndex = FindIndex(kEntry.m_kName);
    // Searching before the test for a full list lets 100 stored entries still be updated.
    if (iIndex >= 0) {
        m_akEntries[iIndex] = kEntry;
        return 2;
    }
    if (m_iCount == kCapacity) {
        return 0;
    }
    m_akEntries[m_iCount++] = kEntry;
    return 1;
}

int NameList18::Remove(const Name16& kName) {
    const int iIndex = FindIndex(kName);
    if (iIndex < 0) {
        return 0;
    }
    // Closes the gap and keeps the order: removing index 1 of 4 copies 2 to 1 and 3 to 2. Pointers
    // obtained earlier may then show another entry.
    for (int i = iIndex; i + 1 < m_iCount; i++) {
        m_akEntries[i] = m_akEntries[i + 1];
    }
    m_iCount--;
    return 1;
}

const NameList18Entry* NameList18::GetAt(int iIndex) const {
    return iIndex < 0 || iIndex >= m_iCount ? nullptr : &m_akEntries[iIndex];
}

int NameList18::FindIndex(const Name16& kName) const {
    for (int i = 0; i < m_iCount; i++) {
        if (m_akEntries[i].m_kName == kName) {
            return i;
        }
    }
    return -1;
}
