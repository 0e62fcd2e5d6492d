/*
 * Holds the block as raw bytes and decodes a field on each access, so no second copy can fall out
 * of step with the bytes. The accessors go through the LittleEndian helpers because fields such as
 * the u64 at byte 2 are not aligned for a typed read.
 */
#include "client/characters/CharStatBlock.h"

#include <cstring>

#include "platform/system/LittleEndian.h"

CharStatBlock::CharStatBlock() : m_aucBytes{} {}

void CharStatBlock::CopyFrom(const std::uint8_t* puc238) {
    std::memcpy(m_aucBytes, puc238, kSize);
}

void CharStatBlock::CopyLevelUp(const std::uint8_t* puc228) {
    // The source has no handle in front: its byte 0 lands on byte 2, and the copy ends at 2 + 228
    // = 230, where arrival x begins.
    std::memcpy(m_aucBytes + kLevelStartExpOffset, puc228, kLevelUpSize);
}

std::uint16_t CharStatBlock::GetHandle() const {
    return LittleEndian::LoadU16(m_aucBytes + kHandleOffset);
}

std::uint32_t CharStatBlock::GetArrivalX() const {
    return LittleEndian::LoadU32(m_aucBytes + kArrivalXOffset);
}

std::uint32_t CharStatBlock::GetArrivalY() const {
    return LittleEndian::LoadU32(m_aucBytes + kArrivalYOffset);
}

std::uint64_t CharStatBlock::GetLevelStartExp() const {
    return LittleEndian::LoadU64(m_aucBytes + kLevelStartExpOffset);
}

std::uint64_t CharStatBlock::GetNextLevelExp() const {
    return LittleEndian::LoadU64(m_aucBytes + kNextLevelExpOffset);
}

std::uint32_t CharStatBlock::GetStatBase(std::uint32_t i) const {
    // Each stat takes 8 bytes, base first: stat 3 has its base at 18 + 3 * 8 = 42 and its bonus at
    // 46.
    return i < kStatCount ? LittleEndian::LoadU32(m_aucBytes + kStatsOffset + i * 8) : 0;
}

std::uint32_t CharStatBlock::GetStatBonus(std::uint32_t i) const {
    return i < kStatCount ? LittleEndian::LoadU32(m_aucBytes + kStatsOffset + i * 8 + 4) : 0;
}

void CharStatBlock::SetStatBase(std::uint32_t i, std::uint32_t uiValue) {
    // Index 16 would reach byte 146 and overwrite the maximum HP.
    if (i < kStatCount) {
        LittleEndian::StoreU32(m_aucBytes + kStatsOffset + i * 8, uiValue);
    }
}

void CharStatBlock::SetStatBonus(std::uint32_t i, std::uint32_t uiValue) {
    if (i < kStatCount) {
        LittleEndian::StoreU32(m_aucBytes + kStatsOffset + i * 8 + 4, uiValue);
    }
}

std::uint32_t CharStatBlock::GetMaxHP() const {
    return LittleEndian::LoadU32(m_aucBytes + kMaxHPOffset);
}

void CharStatBlock::SetMaxHP(std::uint32_t uiValue) {
    LittleEndian::StoreU32(m_aucBytes + kMaxHPOffset, uiValue);
}

std::uint32_t CharStatBlock::GetMaxSP() const {
    return LittleEndian::LoadU32(m_aucBytes + kMaxSPOffset);
}

void CharStatBlock::SetMaxSP(std::uint32_t uiValue) {
    LittleEndian::StoreU32(m_aucBytes + kMaxSPOffset, uiValue);
}
