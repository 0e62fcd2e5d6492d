/*
 * Packs class, gender and a two-bit field into byte 0 of a four-byte look and keeps hair and face
 * in the rest. Each setter clears its own bits first, so the neighbouring fields survive.
 */
#include "client/characters/CharAppearance.h"

#include <cstring>
#include <vector>

#include "client/characters/LookTables.h"

CharAppearance CharAppearance::FromBytes(const std::uint8_t* puc4) {
    CharAppearance kAppearance;
    std::memcpy(kAppearance.m_aucBytes, puc4, kSize);
    return kAppearance;
}

CharAppearance CharAppearance::MakeCreationStart() {
    CharAppearance kAppearance;
    // 0x85 is 1000 0101 in binary: gender 1, class 1, look field 1.
    kAppearance.m_aucBytes[0] = kStartByte0;
    const std::vector<std::uint8_t> kHairs = GetCreationHairRows(kFighterClassId, 1);
    kAppearance.SetHairId(kHairs.empty() ? 0 : kHairs.front());
    return kAppearance;
}

void CharAppearance::SetLookField(std::uint8_t ucField) {
    m_aucBytes[0] = static_cast<std::uint8_t>((m_aucBytes[0] & ~0x03) | (ucField & 0x03));
}

void CharAppearance::SetClassId(std::uint8_t ucClassId) {
    m_aucBytes[0] = static_cast<std::uint8_t>((m_aucBytes[0] & ~0x7C) | ((ucClassId & 0x1F) << 2));
}

void CharAppearance::SetGender(std::uint8_t ucGender) {
    m_aucBytes[0] = static_cast<std::uint8_t>((m_aucBytes[0] & 0x7F) | ((ucGender & 1) << 7));
}
