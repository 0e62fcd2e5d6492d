/*
 * Keeps a fixed array of quest entries, filled and changed from raw server messages and searched
 * linearly by the id in each entry's first four bytes. A message first passes through ReadCount,
 * which proves that its declared records fit; only then are records copied in or patched, so a
 * short message leaves the list untouched. Entries below the count are live, and those above it
 * are merely leftover bytes. Fields are decoded from the bytes at each call, with no parsed copy
 * to keep in step.
 */
#include "client/services/KingdomQuestList.h"

#include <cstring>
#include <ctime>

#include "platform/system/LittleEndian.h"

namespace {

constexpr std::size_t kCountSize = 2;

std::uint32_t CurrentTime() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

// The u16 count at the start of a message and whether count records of uiRecordSize follow.
bool ReadCount(const void* pvMessage, std::size_t uiLength, std::size_t uiRecordSize,
               std::uint16_t& usCount) {
    // The count is read first because the unsigned subtraction below would wrap for a length under
    // 2. For example, three 105-byte records need 2 + 315 = 317 bytes; extra trailing bytes are
    // accepted.
    std::uint16_t usValue = 0;
    if (!LittleEndian::Load(pvMessage, uiLength, 0, usValue) ||
        uiLength - kCountSize < usValue * uiRecordSize) {
        return false;
    }
    usCount = usValue;
    return true;
}

} // namespace

KingdomQuestEntry::KingdomQuestEntry() : m_aucBytes{} {}

// Bytes from 105 on keep their contents, so sub-records survive an update of the same quest.
void KingdomQuestEntry::SetRecord(const std::uint8_t* pucRecord) {
    std::memcpy(m_aucBytes, pucRecord, kRecordSize);
}

std::uint32_t KingdomQuestEntry::GetQuestId() const {
    return LittleEndian::LoadU32(m_aucBytes);
}

std::uint16_t KingdomQuestEntry::GetNumber() const {
    return LittleEndian::LoadU16(m_aucBytes + 5);
}

void KingdomQuestEntry::SetNumber(std::uint16_t usNumber) {
    LittleEndian::StoreU16(m_aucBytes + 5, usNumber);
}

// A name that fills all 34 bytes has no terminator, so the scan is bounded; an unbounded one would
// run into the start time at 43.
std::string KingdomQuestEntry::GetName() const {
    const char* pcName = reinterpret_cast<const char*>(m_aucBytes + 9);
    return std::string(pcName, strnlen(pcName, kNameSize));
}

std::int32_t KingdomQuestEntry::GetStartTime() const {
    return LittleEndian::LoadI32(m_aucBytes + 43);
}

std::int32_t KingdomQuestEntry::GetStartCalendarField(std::size_t uiField) const {
    return uiField < kCalendarFields ? LittleEndian::LoadI32(m_aucBytes + 47 + 4 * uiField) : 0;
}

std::uint16_t KingdomQuestEntry::GetDuration() const {
    return LittleEndian::LoadU16(m_aucBytes + 83);
}

std::uint8_t* KingdomQuestEntry::GetSubRecord(std::size_t uiIndex) {
    return uiIndex < kSubRecords ? m_aucBytes + 156 + kSubRecordSize * uiIndex : nullptr;
}

KingdomQuestList::KingdomQuestList() : m_iCount(0), m_uiTime(CurrentTime()) {}

void KingdomQuestList::Clear() {
    m_uiTime = CurrentTime();
    m_iCount = 0;
}

// Searching before appending keeps quest ids unique, which lets Remove and UpdateStates stop at
// the first match.
int KingdomQuestList::AddOrUpdate(const std::uint8_t* pucRecord) {
    if (m_iCount >= kCapacity) {
        return 0;
    }
    const int iIndex = FindIndex(LittleEndian::LoadU32(pucRecord));
    if (iIndex >= 0) {
        m_akEntries[iIndex].SetRecord(pucRecord);
        return 2;
    }
    m_akEntries[m_iCount++].SetRecord(pucRecord);
    return 1;
}

bool KingdomQuestList::AddAll(const void* pvMessage, std::size_t uiLength) {
    std::uint16_t usCount = 0;
    if (!ReadCount(pvMessage, uiLength, KingdomQuestEntry::kRecordSize, usCount)) {
        return false;
    }
    const auto* pucRecords = static_cast<const std::uint8_t*>(pvMessage) + kCountSize;
    for (std::size_t i = 0; i < usCount; i++) {
        AddOrUpdate(pucRecords + i * KingdomQuestEntry::kRecordSize);
    }
    return true;
}

int KingdomQuestList::UpdateStates(const void* pvMessage, std::size_t uiLength) {
    std::uint16_t usCount = 0;
    if (!ReadCount(pvMessage, uiLength, kStateRecordSize, usCount)) {
        return 0;
    }
    const auto* pucRecords = static_cast<const std::uint8_t*>(pvMessage) + kCountSize;
    int iResult = 1;
    for (std::size_t i = 0; i < usCount; i++) {
        const std::uint8_t* pucRecord = pucRecords + i * kStateRecordSize;
        const int iIndex = FindIndex(LittleEndian::LoadU32(pucRecord));
        if (iIndex < 0) {
            iResult = 0;
            continue;
        }
        m_akEntries[iIndex].SetState(pucRecord[4]);
        m_akEntries[iIndex].SetNumber(LittleEndian::LoadU16(pucRecord + 5));
    }
    return iResult;
}

// Whole entries shift down, so order is kept, but a pointer from GetAt to a later entry then shows
// its successor. Removing index 2 of 5 copies 3 to 2 and 4 to 3, leaving a count of 4.
int KingdomQuestList::Remove(std::uint32_t uiQuestId) {
    const int iIndex = FindIndex(uiQuestId);
    if (iIndex < 0) {
        return -1;
    }
    for (int i = iIndex; i + 1 < m_iCount; i++) {
        m_akEntries[i] = m_akEntries[i + 1];
    }
    m_iCount--;
    return iIndex;
}

const KingdomQuestEntry* KingdomQuestList::GetAt(int iIndex) const {
    return iIndex < 0 || iIndex >= m_iCount ? nullptr : &m_akEntries[iIndex];
}

int KingdomQuestList::FindIndex(std::uint32_t uiQuestId) const {
    for (int i = 0; i < m_iCount; i++) {
        if (m_akEntries[i].GetQuestId() == uiQuestId) {
            return i;
        }
    }
    return -1;
}
