/*
 * Keeps one upper entry apart from an array of lower entries, of which only the first m_iCount are
 * valid. Load replaces the upper entry and merges the lower ones by name, while the other methods
 * change single entries. Find, Remove and Set try the upper entry before the lower ones, and
 * SetOnline, Stamp and SetLevel reach their entry through Find.
 */
#include "client/services/HolyPromiseList.h"

#include "client/services/PackedDateTime.h"
#include "platform/system/LittleEndian.h"

HolyPromiseEntry::HolyPromiseEntry() : m_kName(), m_uiDateTime(0), m_ucLevel(0), m_ucSecond(0) {}

void HolyPromiseEntry::Read(const std::uint8_t* pucBytes) {
    m_kName.Read(pucBytes);
    m_uiDateTime = LittleEndian::LoadU32(pucBytes + 16);
    m_ucLevel = pucBytes[20];
    m_ucSecond = pucBytes[21];
}

void HolyPromiseEntry::Write(std::uint8_t* pucBytes) const {
    m_kName.Write(pucBytes);
    LittleEndian::StoreU32(pucBytes + 16, m_uiDateTime);
    pucBytes[20] = m_ucLevel;
    pucBytes[21] = m_ucSecond;
}

HolyPromiseList::HolyPromiseList() : m_iCount(0) {
    ResetUpper();
}

void HolyPromiseList::Clear() {
    ResetUpper();
    m_iCount = 0;
}

// The word is stamped rather than zeroed, so a missing upper entry is told by its empty name, not
// by its date.
void HolyPromiseList::ResetUpper() {
    m_kUpper.m_kName = Name16();
    PackedDateTime::Stamp(&m_kUpper.m_uiDateTime);
}

int HolyPromiseList::Load(const void* pvMessage, std::size_t uiLength) {
    std::uint16_t usCount = 0;
    // The subtraction relies on the count's load refusing a message under 25 bytes; otherwise it
    // would wrap to a huge length. A count of 3 needs 66 bytes after the header, 91 in all.
    if (!LittleEndian::Load(pvMessage, uiLength, 23, usCount) ||
        uiLength - kMessageHeaderSize < usCount * HolyPromiseEntry::kSize) {
        return 0;
    }
    const auto* pucMessage = static_cast<const std::uint8_t*>(pvMessage);
    m_kUpper.Read(pucMessage);
    // Without the flag the message's entries are merged into the stored ones. Old entries past the
    // count stay in the array but are out of reach until overwritten.
    if ((pucMessage[22] & kFlagEmptyLower) != 0) {
        m_iCount = 0;
    }
    for (std::size_t i = 0; i < usCount; i++) {
        HolyPromiseEntry kEntry;
        kEntry.Read(pucMessage + kMessageHeaderSize + i * HolyPromiseEntry::kSize);
        if (AddOrUpdateLower(kEntry) == 0) {
            break;
        }
    }
    return 1;
}

int HolyPromiseList::AddOrUpdateLower(const HolyPromiseEntry& kEntry) {
    if (m_iCount > kLowerCapacity) {
        return 0;
    }
    const int iIndex = FindLowerIndex(kEntry.m_kName);
    if (iIndex >= 0) {
        m_akLower[iIndex] = kEntry;
        return 2;
    }
    // Checked only after the search, so that a full list can still update a name it holds.
    if (m_iCount == kLowerCapacity) {
        return 0;
    }
    m_akLower[m_iCount++] = kEntry;
    return 1;
}

int HolyPromiseList::RemoveLower(const Name16& kName) {
    const int iIndex = FindLowerIndex(kName);
    if (iIndex < 0) {
        return 0;
    }
    // Closes the gap to keep the order: removing index 1 of 5 moves entries 2, 3 and 4 down by
    // one. For the last entry nothing moves and only the count drops.
    for (int i = iIndex; i + 1 < m_iCount; i++) {
        m_akLower[i] = m_akLower[i + 1];
    }
    m_iCount--;
    return 1;
}

HolyPromiseEntry* HolyPromiseList::Find(const Name16& kName, int* piIndex) {
    if (m_kUpper.m_kName == kName) {
        if (piIndex != nullptr) {
            *piIndex = -1;
        }
        return &m_kUpper;
    }
    const int iIndex = FindLowerIndex(kName);
    if (iIndex < 0) {
        return nullptr;
    }
    if (piIndex != nullptr) {
        *piIndex = iIndex;
    }
    // The pointer goes into the array itself, so after a RemoveLower it may show a different
    // entry.
    return &m_akLower[iIndex];
}

int HolyPromiseList::Remove(const Name16& kName) {
    if (m_kUpper.m_kName == kName) {
        ResetUpper();
        return 1;
    }
    return RemoveLower(kName);
}

// Overwrites the upper entry only when it already has this name; a new name goes to the lower
// list. An upper entry of another name arrives only through Load.
int HolyPromiseList::Set(const HolyPromiseEntry& kEntry) {
    if (m_kUpper.m_kName == kEntry.m_kName) {
        m_kUpper = kEntry;
        return 1;
    }
    return AddOrUpdateLower(kEntry) == 0 ? 0 : 1;
}

int HolyPromiseList::SetOnline(const Name16& kName) {
    HolyPromiseEntry* pkEntry = Find(kName, nullptr);
    if (pkEntry == nullptr) {
        return 0;
    }
    // Adds the bit and leaves the rest of the stored date word as it was.
    pkEntry->m_uiDateTime |= PackedDateTime::kOnlineBit;
    return 1;
}

int HolyPromiseList::Stamp(const Name16& kName) {
    HolyPromiseEntry* pkEntry = Find(kName, nullptr);
    return pkEntry == nullptr ? 0 : PackedDateTime::Stamp(&pkEntry->m_uiDateTime);
}

int HolyPromiseList::SetLevel(const Name16& kName, std::uint8_t ucLevel) {
    HolyPromiseEntry* pkEntry = Find(kName, nullptr);
    if (pkEntry == nullptr) {
        return 0;
    }
    pkEntry->m_ucLevel = ucLevel;
    return 1;
}

const HolyPromiseEntry* HolyPromiseList::GetLowerAt(int iIndex) const {
    return iIndex < 0 || iIndex >= m_iCount ? nullptr : &m_akLower[iIndex];
}

int HolyPromiseList::FindLowerIndex(const Name16& kName) const {
    for (int i = 0; i < m_iCount; i++) {
        if (m_akLower[i].m_kName == kName) {
            return i;
        }
    }
    return -1;
}
