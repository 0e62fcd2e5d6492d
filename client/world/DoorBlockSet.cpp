#include "client/world/DoorBlockSet.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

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
    m_pucMasks = nullptr;
    m_uiMaskBytes = 0;
}

std::uint32_t DoorBlockSet::GetEntryCount() const {
    return m_uiCount < kMaxDoors ? m_uiCount : kMaxDoors;
}

const std::uint8_t* DoorBlockSet::GetMask(std::uint32_t i, bool bFirst) const {
    if (i >= GetEntryCount() || m_akDoors[i].m_uiMaskSize == 0 || !m_pucMasks) {
        return nullptr;
    }
    const DoorBlock& kDoor = m_akDoors[i];
    return m_pucMasks + kDoor.m_uiMaskOffset + (bFirst ? 0 : kDoor.m_uiMaskSize);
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
    const std::uint64_t ulBlock = ulTotal < ulAvailable ? ulTotal : ulAvailable;
    if (ulBlock > 0 && spFile->Seek(lBlockStart, SEEK_SET)) {
        m_pucMasks = new (std::nothrow) std::uint8_t[ulBlock];
        if (m_pucMasks) {
            m_uiMaskBytes = static_cast<std::uint32_t>(spFile->Read(m_pucMasks, ulBlock));
        }
    }
    for (std::uint32_t i = 0; i < uiRead; ++i) {
        DoorBlock& kDoor = m_akDoors[i];
        const bool bCorners = kDoor.m_uiX1 >= kDoor.m_uiX0 && kDoor.m_uiY1 >= kDoor.m_uiY0;
        const std::uint64_t ulWidth = static_cast<std::uint64_t>(kDoor.m_uiX1) - kDoor.m_uiX0 + 1;
        const std::uint64_t ulHeight = static_cast<std::uint64_t>(kDoor.m_uiY1) - kDoor.m_uiY0 + 1;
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
