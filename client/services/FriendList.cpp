/*
 * Holds friend records packed from index 0 of a fixed array and converts a single record to and
 * from its byte form. Lookups by name go through FindIndex, and the setters change the record
 * found in place, returning 0 when the name is absent. AddOrUpdate searches before it appends, so
 * it never adds a second record for a name already listed.
 */
#include "client/services/FriendList.h"

#include <cstring>

#include "client/services/PackedDateTime.h"
#include "platform/system/LittleEndian.h"

FriendRecord::FriendRecord()
    : m_uiDateTime(0), m_kName(), m_ucClassId(0), m_ucLevel(0), m_ucFlag(0),
      m_ucUnused(0), m_acMapName{}, m_acText{} {}

// The offsets are fixed by the byte form, not by the layout of the class: the name fills bytes 4
// to 19, four single bytes follow, and the two texts start at 24 and 36. Write must use the same
// offsets.
void FriendRecord::Read(const std::uint8_t* pucBytes) {
    m_uiDateTime = LittleEndian::LoadU32(pucBytes);
    m_kName.Read(pucBytes + 4);
    m_ucClassId = pucBytes[20];
    m_ucLevel = pucBytes[21];
    m_ucFlag = pucBytes[22];
    m_ucUnused = pucBytes[23];
    std::memcpy(m_acMapName, pucBytes + 24, kMapSize);
    std::memcpy(m_acText, pucBytes + 36, kTextSize);
}

void FriendRecord::Write(std::uint8_t* pucBytes) const {
    LittleEndian::StoreU32(pucBytes, m_uiDateTime);
    m_kName.Write(pucBytes + 4);
    pucBytes[20] = m_ucClassId;
    pucBytes[21] = m_ucLevel;
    pucBytes[22] = m_ucFlag;
    pucBytes[23] = m_ucUnused;
    std::memcpy(pucBytes + 24, m_acMapName, kMapSize);
    std::memcpy(pucBytes + 36, m_acText, kTextSize);
}

FriendList::FriendList() : m_iCount(0) {}

FriendList::~FriendList() {
    m_iCount = 0;
}

int FriendList::AddOrUpdate(const FriendRecord& kRecord) {
    if (m_iCount > kCapacity) {
        return 0;
    }
    // The search comes before the test for a full list, so a full list still updates a friend it
    // already holds and refuses only new names.
    const int iIndex = FindIndex(kRecord.m_kName);
    if (iIndex >= 0) {
        m_akRecords[iIndex] = kRecord;
        return 2;
    }
    if (m_iCount == kCapacity) {
        return 0;
    }
    m_akRecords[m_iCount++] = kRecord;
    return 1;
}

int FriendList::Remove(const Name16& kName) {
    const int iIndex = FindIndex(kName);
    if (iIndex < 0) {
        return 0;
    }
    for (int i = iIndex; i + 1 < m_iCount; i++) {
        m_akRecords[i] = m_akRecords[i + 1];
    }
    m_iCount--;
    return 1;
}

FriendRecord* FriendList::Find(const Name16& kName) {
    const int iIndex = FindIndex(kName);
    // The pointer leads into the array itself; after a Remove the same place may hold another
    // friend, so it should not be kept across one.
    return iIndex < 0 ? nullptr : &m_akRecords[iIndex];
}

const FriendRecord* FriendList::Find(const Name16& kName) const {
    const int iIndex = FindIndex(kName);
    return iIndex < 0 ? nullptr : &m_akRecords[iIndex];
}

int FriendList::SetOnline(const Name16& kName) {
    FriendRecord* pkRecord = Find(kName);
    if (pkRecord == nullptr) {
        return 0;
    }
    // Only the online bit is set; the other bits of the packed value stay as they were.
    pkRecord->m_uiDateTime |= PackedDateTime::kOnlineBit;
    return 1;
}

int FriendList::Stamp(const Name16& kName) {
    // An unknown name gives index -1, which the range test in StampAt turns into 0.
    return StampAt(FindIndex(kName));
}

int FriendList::StampAt(int iIndex) {
    if (iIndex < 0 || iIndex >= m_iCount) {
        return 0;
    }
    return PackedDateTime::Stamp(&m_akRecords[iIndex].m_uiDateTime);
}

int FriendList::SetMap(const Name16& kName, const char (&acMapName)[FriendRecord::kMapSize]) {
    FriendRecord* pkRecord = Find(kName);
    if (pkRecord == nullptr) {
        return 0;
    }
    // Copies the full field, whatever follows a terminator included; the array reference in the
    // signature makes the compiler insist on exactly that size.
    std::memcpy(pkRecord->m_acMapName, acMapName, FriendRecord::kMapSize);
    return 1;
}

int FriendList::SetFlag(const Name16& kName, std::uint8_t ucFlag) {
    FriendRecord* pkRecord = Find(kName);
    if (pkRecord == nullptr) {
        return 0;
    }
    pkRecord->m_ucFlag = ucFlag;
    return 1;
}

int FriendList::SetLevel(const Name16& kName, std::uint8_t ucLevel) {
    FriendRecord* pkRecord = Find(kName);
    if (pkRecord == nullptr) {
        return 0;
    }
    pkRecord->m_ucLevel = ucLevel;
    return 1;
}

const FriendRecord* FriendList::GetAt(int iIndex) const {
    return iIndex < 0 || iIndex >= m_iCount ? nullptr : &m_akRecords[iIndex];
}

int FriendList::FindIndex(const Name16& kName) const {
    for (int i = 0; i < m_iCount; i++) {
        if (m_akRecords[i].m_kName == kName) {
            return i;
        }
    }
    return -1;
}
