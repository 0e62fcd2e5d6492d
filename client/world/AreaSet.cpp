/*
 * Loads named map areas from a binary file and answers whether a point lies in one. Load turns
 * each record into a CircleArea or RectArea and fills the slots from index 0 without gaps.
 * FindByName relies on that and ends at the first empty slot. Callers get a plain pointer that the
 * set still owns, so it dies with the next Clear or successful Load.
 */
#include "client/world/AreaSet.h"

#include <cmath>
#include <cstring>

#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"

namespace {

constexpr std::size_t kNameSize = 32;

} // namespace

// Compares squared distances, so no square root is needed. With radius 5, an offset of (3, 4)
// gives 25 < 25 and is outside; radius 0 contains nothing.
bool CircleArea::Contains(float x, float y) const {
    const float fDx = x - m_fX;
    const float fDy = y - m_fY;
    return fDx * fDx + fDy * fDy < m_fRadius * m_fRadius;
}

bool RectArea::Contains(float x, float y) const {
    const float fDx = x - m_fCentreX;
    const float fDy = y - m_fCentreY;
    const float fCos = std::cos(m_fAngle);
    const float fSin = std::sin(m_fAngle);
    // Projects the offset onto the rectangle's own axes, which undoes its rotation. At 90 degrees
    // fU is fDy and fV is -fDx, so with half-extents 10 and 2 the offset (0, 8) is inside and (8,
    // 0) is outside.
    const float fU = fDx * fCos + fDy * fSin;
    const float fV = fDy * fCos - fDx * fSin;
    return -m_fHalfX <= fU && fU <= m_fHalfX && -m_fHalfY <= fV && fV <= m_fHalfY;
}

void AreaSet::Clear() {
    for (std::unique_ptr<MapArea>& spArea : m_aspAreas) {
        spArea.reset();
    }
    m_uiCount = 0;
}

bool AreaSet::Load(const char* pcPath) {
    std::unique_ptr<PlatformFile> spFile = pcPath ? PlatformFile::Open(pcPath, "rb") : nullptr;
    if (!spFile) {
        return false;
    }
    Clear();
    std::uint8_t aucWord[4];
    // A file too short for the count still loads, as an empty set.
    if (spFile->Read(aucWord, 4) != 4) {
        return true;
    }
    m_uiCount = LittleEndian::LoadU32(aucWord);
    const double dPi = 4.0 * std::atan(1.0);
    // m_uiCount stays as declared and can exceed the filled slots, so it is no bound for walking
    // m_aspAreas.
    for (std::uint32_t i = 0; i < m_uiCount && i < kMaxAreas; ++i) {
        std::uint8_t aucHead[kNameSize + 4];
        if (spFile->Read(aucHead, sizeof(aucHead)) != sizeof(aucHead)) {
            break;
        }
        const std::uint32_t uiKind = LittleEndian::LoadU32(aucHead + kNameSize);
        std::uint8_t aucFields[20];
        std::unique_ptr<MapArea> spArea;
        if (uiKind == 0 && spFile->Read(aucFields, 12) == 12) {
            auto spCircle = std::make_unique<CircleArea>();
            spCircle->m_fX = LittleEndian::LoadFloat(aucFields);
            spCircle->m_fY = LittleEndian::LoadFloat(aucFields + 4);
            spCircle->m_fRadius = LittleEndian::LoadFloat(aucFields + 8);
            spArea = std::move(spCircle);
        } else if (uiKind == 1 && spFile->Read(aucFields, 20) == 20) {
            auto spRect = std::make_unique<RectArea>();
            spRect->m_fCentreX = LittleEndian::LoadFloat(aucFields);
            spRect->m_fCentreY = LittleEndian::LoadFloat(aucFields + 4);
            spRect->m_fHalfX = LittleEndian::LoadFloat(aucFields + 8);
            spRect->m_fHalfY = LittleEndian::LoadFloat(aucFields + 12);
            spRect->m_fAngle =
                static_cast<float>(LittleEndian::LoadFloat(aucFields + 16) * dPi / 180.0);
            spArea = std::move(spRect);
        }
        if (!spArea) {
            // Another kind (or a short record): the records after it cannot be found.
            break;
        }
        // The name is kept up to its first zero byte, the rest zero.
        const void* pvEnd = std::memchr(aucHead, 0, kNameSize);
        // Bytes after the terminator are dropped because FindByName compares all 32 bytes;
        // leftovers there would make equal names differ.
        const std::size_t uiLength =
            pvEnd ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(pvEnd) - aucHead)
                  : kNameSize;
        std::memcpy(spArea->m_acName, aucHead, uiLength);
        spArea->m_uiKind = uiKind;
        m_aspAreas[i] = std::move(spArea);
    }
    return true;
}

MapArea* AreaSet::Find(const char* pcText) const {
    char acName[kNameSize] = {};
    // Null text searches for an all-zero name.
    if (pcText) {
        std::memcpy(acName, pcText, strnlen(pcText, kNameSize));
    }
    return FindByName(acName);
}

MapArea* AreaSet::FindByName(const char acName[32]) const {
    for (const std::unique_ptr<MapArea>& spArea : m_aspAreas) {
        if (!spArea) {
            return nullptr;
        }
        if (std::memcmp(spArea->m_acName, acName, kNameSize) == 0) {
            return spArea.get();
        }
    }
    return nullptr;
}
