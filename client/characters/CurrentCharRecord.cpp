/*
 * Keeps one character's record as a single raw byte array and turns fields into numbers only when
 * they are asked for. CopyFrom replaces the whole array, and the setters then patch single fields
 * in place, so GetBytes returns the received bytes with later changes included. Multi-byte fields
 * go through LittleEndian because offsets such as 22 and 50 are not aligned for their types.
 */
#include "client/characters/CurrentCharRecord.h"

#include <cstring>

#include "platform/system/LittleEndian.h"

CurrentCharRecord::CurrentCharRecord() : m_aucBytes{} {}

// Exactly kSize bytes are read from puc97, so the caller must have checked the length and the
// pointer. Earlier setter changes are overwritten.
void CurrentCharRecord::CopyFrom(const std::uint8_t* puc97) {
    std::memcpy(m_aucBytes, puc97, kSize);
}

std::uint32_t CurrentCharRecord::GetCharNo() const {
    return LittleEndian::LoadU32(m_aucBytes);
}

void CurrentCharRecord::SetName(const char* pcName) {
    // Clearing all 16 bytes first keeps the tail of a longer old name from showing behind a
    // shorter one: "Bob" leaves 3 letters and 13 zeros. A null name just clears the field.
    std::memset(m_aucBytes + kNameOffset, 0, kNameSize);
    if (pcName != nullptr) {
        std::memcpy(m_aucBytes + kNameOffset, pcName, strnlen(pcName, kNameSize));
    }
}

std::uint64_t CurrentCharRecord::GetExp() const {
    return LittleEndian::LoadU64(m_aucBytes + kExpOffset);
}

void CurrentCharRecord::SetExp(std::uint64_t ulExp) {
    LittleEndian::StoreU64(m_aucBytes + kExpOffset, ulExp);
}

std::uint16_t CurrentCharRecord::GetHPStones() const {
    return LittleEndian::LoadU16(m_aucBytes + kHPStonesOffset);
}

void CurrentCharRecord::SetHPStones(std::uint16_t usCount) {
    LittleEndian::StoreU16(m_aucBytes + kHPStonesOffset, usCount);
}

std::uint16_t CurrentCharRecord::GetSPStones() const {
    return LittleEndian::LoadU16(m_aucBytes + kSPStonesOffset);
}

void CurrentCharRecord::SetSPStones(std::uint16_t usCount) {
    LittleEndian::StoreU16(m_aucBytes + kSPStonesOffset, usCount);
}

std::uint32_t CurrentCharRecord::GetHP() const {
    return LittleEndian::LoadU32(m_aucBytes + kHPOffset);
}

void CurrentCharRecord::SetHP(std::uint32_t uiHP) {
    LittleEndian::StoreU32(m_aucBytes + kHPOffset, uiHP);
}

std::uint32_t CurrentCharRecord::GetSP() const {
    return LittleEndian::LoadU32(m_aucBytes + kSPOffset);
}

void CurrentCharRecord::SetSP(std::uint32_t uiSP) {
    LittleEndian::StoreU32(m_aucBytes + kSPOffset, uiSP);
}

std::uint32_t CurrentCharRecord::GetPoints() const {
    return LittleEndian::LoadU32(m_aucBytes + kPointsOffset);
}

void CurrentCharRecord::SetPoints(std::uint32_t uiPoints) {
    LittleEndian::StoreU32(m_aucBytes + kPointsOffset, uiPoints);
}

std::int64_t CurrentCharRecord::GetMoney() const {
    return LittleEndian::Load<std::int64_t>(m_aucBytes + kMoneyOffset);
}

void CurrentCharRecord::SetMoney(std::int64_t llMoney) {
    LittleEndian::Store(m_aucBytes + kMoneyOffset, llMoney);
}

// Returns a copy, so changing the result does not touch the record; SetMapName writes it back.
Name12 CurrentCharRecord::GetMapName() const {
    Name12 kName;
    kName.Read(m_aucBytes + kMapNameOffset);
    return kName;
}

void CurrentCharRecord::SetMapName(const Name12& kName) {
    std::memcpy(m_aucBytes + kMapNameOffset, kName.m_aucBytes, Name12::kSize);
}

std::uint32_t CurrentCharRecord::GetPosX() const {
    return LittleEndian::LoadU32(m_aucBytes + kPosXOffset);
}

std::uint32_t CurrentCharRecord::GetPosY() const {
    return LittleEndian::LoadU32(m_aucBytes + kPosYOffset);
}

void CurrentCharRecord::SetPosition(std::uint32_t uiX, std::uint32_t uiY) {
    LittleEndian::StoreU32(m_aucBytes + kPosXOffset, uiX);
    LittleEndian::StoreU32(m_aucBytes + kPosYOffset, uiY);
}

std::uint8_t CurrentCharRecord::GetStatPoint(std::uint32_t i) const {
    // The bound matters because index 5 would land on byte 84, the total of used points.
    return i < kStatPointCount ? m_aucBytes[kStatPointsOffset + i] : 0;
}

// Changes this stat's byte only; the total is a separate field that the caller sets through
// SetStatPointsUsed.
void CurrentCharRecord::SetStatPoint(std::uint32_t i, std::uint8_t ucPoints) {
    if (i < kStatPointCount) {
        m_aucBytes[kStatPointsOffset + i] = ucPoints;
    }
}

std::uint32_t CurrentCharRecord::GetBattleValue() const {
    return LittleEndian::LoadU32(m_aucBytes + kBattleValueOffset);
}

void CurrentCharRecord::SetBattleValue(std::uint32_t uiValue) {
    LittleEndian::StoreU32(m_aucBytes + kBattleValueOffset, uiValue);
}
