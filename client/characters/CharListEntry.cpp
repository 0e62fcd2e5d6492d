/*
 * Decodes an entry's fields from its raw bytes on request. Numbers go through LittleEndian, so
 * neither alignment nor the machine's byte order matters.
 */
#include "client/characters/CharListEntry.h"

#include <cstring>

#include "platform/system/LittleEndian.h"

CharListEntry::CharListEntry() : m_aucBytes{} {}

CharListEntry CharListEntry::FromBytes(const std::uint8_t* puc121) {
    CharListEntry kEntry;
    // Copies a fixed 121 bytes, so the source must hold at least that many.
    std::memcpy(kEntry.m_aucBytes, puc121, kSize);
    return kEntry;
}

std::uint32_t CharListEntry::GetCharNo() const {
    return LittleEndian::LoadU32(m_aucBytes);
}

void CharListEntry::GetName(char (&acOut)[kNameSize + 1]) const {
    std::uint32_t i = 0;
    for (; i < kNameSize && m_aucBytes[kNameOffset + i] != 0; i++) {
        acOut[i] = static_cast<char>(m_aucBytes[kNameOffset + i]);
    }
    // Continues where the copy stopped: "Bob" leaves i at 3 and zeroes 3 to 16, while a full
    // 16-byte name gets only its terminator at 16.
    for (; i <= kNameSize; i++) {
        acOut[i] = '\0';
    }
}

void CharListEntry::SetNameBytes(const std::uint8_t* puc16) {
    std::memcpy(m_aucBytes + kNameOffset, puc16, kNameSize);
}

std::uint16_t CharListEntry::GetLevel() const {
    return LittleEndian::LoadU16(m_aucBytes + kLevelOffset);
}

Name12 CharListEntry::GetMapName() const {
    Name12 kName;
    kName.Read(m_aucBytes + kMapNameOffset);
    return kName;
}

void CharListEntry::ClearRenameFlags() {
    m_aucBytes[kRenameRequiredOffset] = 0;
    m_aucBytes[kSecondRenameOffset] = 0;
}
