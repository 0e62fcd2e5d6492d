/*
 * Keeps a table of door rectangles, each with two bit masks, and stamps one of them into the path
 * finder's cells. Load reads the entries, then one shared block holding the masks, and blanks the
 * entries that do not fit together. Apply looks a door up by name, picks the mask by its flag and
 * writes the cells. Entries refer to the block by offset, so table and block are replaced
 * together.
 */
#include "client/world/DoorBlockSet.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "client/world/PathFinder.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"

DoorBlockSet::~DoorBlockSet() {
    Clear();
}

void DoorBlockSet::Clear() {
    m_uiCount = 0;
    for (DoorBlock& kDoor : m_akDoors) {
        kDoor = DoorBlock();
    }
    delete[] m_pucMasks;
    // Nulling the pointer lets Clear run again, as it does in Load and in the destructor, without
    // a double delete.
    m_pucMasks = nullptr;
    m_uiMaskBytes = 0;
}

// m_uiCount is the number the file declares and may exceed the table; loops and index checks go
// through this capped value.
std::uint32_t DoorBlockSet::GetEntryCount() const {
    return m_uiCount < kMaxDoors ? m_uiCount : kMaxDoors;
}

// A door's two masks lie back to back: with offset 40 and size 16 the first starts at byte 40 and
// the second at 56. The pointer is valid until the next Clear or successful Load.
const std::uint8_t* DoorBlockSet::GetMask(std::uint32_t i, bool bFirst) const {
    if (i >= GetEntryCount() || m_akDoors[i].m_uiMaskSize == 0 || !m_pucMasks) {
        return nullptr;
    }
    const DoorBlock& kDoor = m_akDoors[i];
    return m_pucMasks + kDoor.m_uiMaskOffset + (bFirst ? 0 : kDoor.m_uiMaskSize);
}

namespace {

// LowerAscii
//   The letter in lower case; any other byte as it is.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// SameNameIgnoringCase
//   The 32-byte name and the text are equal ignoring letter case (the text ends at 32
//   characters or its terminator).
bool SameNameIgnoringCase(const char (&acName)[32], const char* pcText) {
    for (std::size_t i = 0; i < sizeof(acName); i++) {
        // The text's terminator either differs from the name's byte or ends both strings, so
        // pcText is not read past its end.
        if (LowerAscii(acName[i]) != LowerAscii(pcText[i])) {
            return false;
        }
        if (acName[i] == '\0') {
            return true;
        }
    }
    return true;
}

} // namespace

std::int32_t DoorBlockSet::FindEntry(const char* pcName) const {
    const std::uint32_t uiCount = GetEntryCount();
    // A null name selects entry 0 if the table has one. Among equal names the lowest index wins.
    if (pcName == nullptr) {
        return uiCount > 0 ? 0 : -1;
    }
    for (std::uint32_t i = 0; i < uiCount; i++) {
        if (SameNameIgnoringCase(m_akDoors[i].m_acName, pcName)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// DoorBlockSet::Apply
//   The checks of the load make the refusals here unreachable for a loaded table; they stay
//   for a table filled otherwise.
bool DoorBlockSet::Apply(const char* pcName, bool bFlag, PathFinder& kBitmap) const {
    const std::int32_t iEntry = FindEntry(pcName);
    if (iEntry < 0) {
        return false;
    }
    const DoorBlock& kDoor = m_akDoors[iEntry];
    const std::uint8_t* pucMask = GetMask(static_cast<std::uint32_t>(iEntry), bFlag);
    if (pucMask == nullptr) {
        return false;
    }
    const std::uint32_t uiWidth = kDoor.m_uiX1 - kDoor.m_uiX0 + 1;
    const std::uint32_t uiHeight = kDoor.m_uiY1 - kDoor.m_uiY0 + 1;
    // Refusing widths below 8 also keeps uiBytesPerRow from being zero in the division below.
    if (kDoor.m_uiX1 < kDoor.m_uiX0 || kDoor.m_uiY1 < kDoor.m_uiY0 || uiHeight % 8 != 0 ||
        uiWidth / 8 == 0) {
        OutputDebugStringA("Error Door Block Data\n");
        return false;
    }
    const std::uint32_t uiBytesPerRow = uiWidth / 8;
    std::uint32_t uiColumn = 0;
    for (std::uint32_t k = 0; k < kDoor.m_uiMaskSize; k++) {
        // For a door 16 cells wide a row takes 2 bytes, so byte 3 falls in row Y0 + 1 and covers
        // columns X0 + 8 to X0 + 15, lowest bit first.
        const std::uint64_t ulRow = static_cast<std::uint64_t>(kDoor.m_uiY0) + k / uiBytesPerRow;
        for (std::uint32_t uiBit = 0; uiBit < 8; uiBit++) {
            const std::uint64_t ulColumn = static_cast<std::uint64_t>(kDoor.m_uiX0) + uiColumn;
            const bool bSet = ((pucMask[k] >> uiBit) & 1) != 0;
            // With bFlag true just the set bits are written and other cells keep their state; with
            // it false, clear bits are written too. The 64-bit sums stop a rectangle near the top
            // of the range from wrapping to cell 0.
            if ((bSet || !bFlag) && ulRow <= 0xFFFFFFFFu && ulColumn <= 0xFFFFFFFFu) {
                kBitmap.WriteCell(static_cast<std::uint32_t>(ulColumn),
                                  static_cast<std::uint32_t>(ulRow), bSet);
            }
            if (++uiColumn == uiWidth) {
                uiColumn = 0;
            }
        }
    }
    return true;
}

bool DoorBlockSet::Load(const char* pcPath) {
    std::unique_ptr<PlatformFile> spFile = pcPath ? PlatformFile::Open(pcPath, "rb") : nullptr;
    if (!spFile) {
        return false;
    }
    Clear();
    std::uint8_t aucWord[4];
    if (spFile->Read(aucWord, 4) != 4) {
        return true;
    }
    m_uiCount = LittleEndian::LoadU32(aucWord);
    const std::uint32_t uiRead = GetEntryCount();
    std::uint64_t ulTotal = 0;
    std::uint32_t uiComplete = 0;
    // uiComplete counts the whole entries read, so a truncated table keeps those before the cut.
    for (; uiComplete < uiRead; ++uiComplete) {
        std::uint8_t aucEntry[kEntrySize];
        if (spFile->Read(aucEntry, kEntrySize) != kEntrySize) {
            break;
        }
        DoorBlock& kDoor = m_akDoors[uiComplete];
        std::memcpy(kDoor.m_acName, aucEntry, sizeof(kDoor.m_acName));
        kDoor.m_uiX0 = LittleEndian::LoadU32(aucEntry + 32);
        kDoor.m_uiY0 = LittleEndian::LoadU32(aucEntry + 36);
        kDoor.m_uiX1 = LittleEndian::LoadU32(aucEntry + 40);
        kDoor.m_uiY1 = LittleEndian::LoadU32(aucEntry + 44);
        kDoor.m_uiMaskSize = LittleEndian::LoadU32(aucEntry + 48);
        kDoor.m_uiMaskOffset = LittleEndian::LoadU32(aucEntry + 52);
        ulTotal += 2 * static_cast<std::uint64_t>(kDoor.m_uiMaskSize);
    }
    // The mask block follows every declared entry; only what the file holds is read.
    const std::int64_t lBlockStart = 4 + static_cast<std::int64_t>(kEntrySize) * m_uiCount;
    std::uint64_t ulAvailable = 0;
    if (spFile->Seek(0, SEEK_END)) {
        const std::int64_t lFileSize = spFile->Tell();
        if (lFileSize > lBlockStart) {
            ulAvailable = static_cast<std::uint64_t>(lFileSize - lBlockStart);
        }
    }
    // Bounding the size by what the file holds keeps a wrong mask size from causing a huge
    // allocation.
    const std::uint64_t ulBlock = ulTotal < ulAvailable ? ulTotal : ulAvailable;
    if (ulBlock > 0 && spFile->Seek(lBlockStart, SEEK_SET)) {
        m_pucMasks = new (std::nothrow) std::uint8_t[ulBlock];
        if (m_pucMasks) {
            // Records the bytes actually read. If the allocation fails it stays 0, and the checks
            // below then blank every entry.
            m_uiMaskBytes = static_cast<std::uint32_t>(spFile->Read(m_pucMasks, ulBlock));
        }
    }
    // Runs last because it needs the final m_uiMaskBytes. A bad entry is reset in place, not
    // removed, so the others keep their indexes.
    for (std::uint32_t i = 0; i < uiRead; ++i) {
        DoorBlock& kDoor = m_akDoors[i];
        const bool bCorners = kDoor.m_uiX1 >= kDoor.m_uiX0 && kDoor.m_uiY1 >= kDoor.m_uiY0;
        // In 64 bits, corners 0 and 0xFFFFFFFF give 4294967296 instead of wrapping to 0.
        const std::uint64_t ulWidth = static_cast<std::uint64_t>(kDoor.m_uiX1) - kDoor.m_uiX0 + 1;
        const std::uint64_t ulHeight = static_cast<std::uint64_t>(kDoor.m_uiY1) - kDoor.m_uiY0 + 1;
        // Both masks must lie inside the block: offset 40 with size 16 needs at least 72 bytes.
        const bool bMasks =
            kDoor.m_uiMaskSize > 0 && static_cast<std::uint64_t>(kDoor.m_uiMaskOffset) +
                                              2 * static_cast<std::uint64_t>(kDoor.m_uiMaskSize) <=
                                          m_uiMaskBytes;
        if (i >= uiComplete || !bCorners || ulWidth < 8 || ulHeight % 8 != 0 || !bMasks) {
            kDoor = DoorBlock();
        }
    }
    return true;
}
