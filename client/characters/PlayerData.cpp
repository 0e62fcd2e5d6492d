#include "client/characters/PlayerData.h"

PlayerData& PlayerData::Get() {
    static PlayerData s_kPlayer;
    return s_kPlayer;
}

PlayerData::PlayerData() {
    Reset();
}

void PlayerData::Reset() {
    for (std::uint8_t& ucByte : m_aucAppearance) {
        ucByte = 0;
    }
    m_kMapName = Name12();
    m_uiPositionX = 0;
    m_uiPositionY = 0;
    m_ucSelectedSlot = kNoSlot;
}

void PlayerData::SetClassId(std::uint8_t ucClassId) {
    m_aucAppearance[0] =
        static_cast<std::uint8_t>((m_aucAppearance[0] & 0x83) | ((ucClassId & 0x1F) << 2));
}

void PlayerData::SetGender(std::uint8_t ucGender) {
    m_aucAppearance[0] =
        static_cast<std::uint8_t>((m_aucAppearance[0] & 0x7F) | ((ucGender & 1) << 7));
}
