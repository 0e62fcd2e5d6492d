#pragma once

// The four-byte look of a player character, as the character records carry it and as character
// creation and the hair shop edit and send it:
//   byte 0  bits 0-1 a two-bit look field (carried, creation sends 1), bits 2-6 the class id,
//           bit 7 the gender (1 male, 0 female)
//   byte 1  the hair id: the "HairInfo.brn" row whose byte 0 equals it
//   byte 2  the hair-colour row index in "HairColorInfo.brn"
//   byte 3  the face row index in "FaceInfo.brn"

#include <cstdint>

struct CharAppearance {
    static constexpr std::uint32_t kSize = 4;
    // Byte 0 of the creation start: male Fighter (class 1), look field 1.
    static constexpr std::uint8_t kStartByte0 = 0x85;
    static constexpr std::uint8_t kFighterClassId = 1;

    std::uint8_t m_aucBytes[kSize] = {};

    // FromBytes
    //   The appearance of the four bytes at puc4.
    static CharAppearance FromBytes(const std::uint8_t* puc4);

    // MakeCreationStart
    //   The look character creation starts from: 0x85, the first hair offered at creation to a
    //   male Fighter (0 when none is), hair colour 0, face 0.
    static CharAppearance MakeCreationStart();

    // GetBytes
    //   The four bytes, as they are sent.
    const std::uint8_t* GetBytes() const { return m_aucBytes; }

    // GetLookField / SetLookField
    //   Bits 0-1 of byte 0; SetLookField writes the value's two low bits.
    std::uint8_t GetLookField() const { return m_aucBytes[0] & 0x03; }
    void SetLookField(std::uint8_t ucField);

    // GetClassId / SetClassId
    //   Bits 2-6 of byte 0; SetClassId writes the value's five low bits.
    std::uint8_t GetClassId() const { return (m_aucBytes[0] >> 2) & 0x1F; }
    void SetClassId(std::uint8_t ucClassId);

    // GetGender / SetGender
    //   Bit 7 of byte 0: 1 male, 0 female; SetGender writes the value's low bit.
    std::uint8_t GetGender() const { return m_aucBytes[0] >> 7; }
    void SetGender(std::uint8_t ucGender);

    // GetHairId / SetHairId, GetHairColor / SetHairColor, GetFace / SetFace
    //   Bytes 1, 2 and 3.
    std::uint8_t GetHairId() const { return m_aucBytes[1]; }
    void SetHairId(std::uint8_t ucHairId) { m_aucBytes[1] = ucHairId; }
    std::uint8_t GetHairColor() const { return m_aucBytes[2]; }
    void SetHairColor(std::uint8_t ucColor) { m_aucBytes[2] = ucColor; }
    std::uint8_t GetFace() const { return m_aucBytes[3]; }
    void SetFace(std::uint8_t ucFace) { m_aucBytes[3] = ucFace; }

    bool operator==(const CharAppearance&) const = default;
};
