#pragma once

// The player's own record. Only the fields that the game-test switches of the command line set
// are here so far: the appearance of the current character (class and gender, hair, hair
// colour, face), the current map name, the position and the selected character slot; the
// account, the character list and the zone arrival data come with the login road.

#include <cstdint>

#include "client/services/Name12.h"

class PlayerData {
public:
    // The appearance's four bytes: byte 0 bits 0-1 a two-bit field, bits 2-6 the class id,
    // bit 7 the gender (1 male); byte 1 hair; byte 2 hair colour; byte 3 face.
    static constexpr std::uint32_t kAppearanceSize = 4;
    static constexpr std::uint8_t kNoSlot = 0xFF;

    // Get
    //   The player's record.
    static PlayerData& Get();

    // Reset
    //   Appearance zero, no map name, position (0, 0), no selected slot.
    void Reset();

    // SetClassId / SetGender / SetHair / SetFace
    //   Write the class bits (the id's low five bits), the gender bit (bit 0 of the value), the
    //   hair byte and the face byte of the appearance.
    void SetClassId(std::uint8_t ucClassId);
    void SetGender(std::uint8_t ucGender);
    void SetHair(std::uint8_t ucHair) { m_aucAppearance[1] = ucHair; }
    void SetFace(std::uint8_t ucFace) { m_aucAppearance[3] = ucFace; }

    std::uint8_t GetClassId() const { return (m_aucAppearance[0] >> 2) & 0x1F; }
    std::uint8_t GetGender() const { return m_aucAppearance[0] >> 7; }
    std::uint8_t GetHair() const { return m_aucAppearance[1]; }
    std::uint8_t GetFace() const { return m_aucAppearance[3]; }
    const std::uint8_t* GetAppearance() const { return m_aucAppearance; }

    void SetMapName(const Name12& kName) { m_kMapName = kName; }
    const Name12& GetMapName() const { return m_kMapName; }

    void SetPosition(std::uint32_t uiX, std::uint32_t uiY) {
        m_uiPositionX = uiX;
        m_uiPositionY = uiY;
    }
    std::uint32_t GetPositionX() const { return m_uiPositionX; }
    std::uint32_t GetPositionY() const { return m_uiPositionY; }

    void SetSelectedSlot(std::uint8_t ucSlot) { m_ucSelectedSlot = ucSlot; }
    std::uint8_t GetSelectedSlot() const { return m_ucSelectedSlot; }

private:
    PlayerData();

    std::uint8_t m_aucAppearance[kAppearanceSize];
    Name12 m_kMapName;
    std::uint32_t m_uiPositionX;
    std::uint32_t m_uiPositionY;
    std::uint8_t m_ucSelectedSlot;
};
