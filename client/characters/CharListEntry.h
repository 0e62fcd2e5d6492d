#pragma once

// One character of the account's character list, as the world manager sends it: 121 bytes kept
// as they arrive, read field by field (little-endian). The fields the client reads:
//   0   u32 m_uiCharNo, the character number
//   4   m_szName: 16 name bytes, zero-padded, not necessarily terminated
//   20  u16 level
//   22  u8 m_bySlot, the slot number 0-4 (the key of the entry)
//   23  12 bytes: the map the character is on, zero-padded
//   40  4 bytes: the appearance (byte 0 bits 2-6 the class id, bit 7 the gender; byte 1 hair;
//       byte 2 hair colour; byte 3 face)
//   44  43 bytes: the look block a preview character copies whole
//   115 u8 rename-required flag; 116 u8 second rename flag (a done rename clears both)
// The other bytes are kept unchanged.

#include <cstdint>

#include "client/services/Name12.h"

class CharListEntry {
public:
    static constexpr std::uint32_t kSize = 121;
    static constexpr std::uint32_t kNameOffset = 4;
    static constexpr std::uint32_t kNameSize = 16;
    static constexpr std::uint32_t kLevelOffset = 20;
    static constexpr std::uint32_t kSlotOffset = 22;
    static constexpr std::uint32_t kMapNameOffset = 23;
    static constexpr std::uint32_t kAppearanceOffset = 40;
    static constexpr std::uint32_t kAppearanceSize = 4;
    static constexpr std::uint32_t kLookBlockOffset = 44;
    static constexpr std::uint32_t kLookBlockSize = 43;
    static constexpr std::uint32_t kRenameRequiredOffset = 115;
    static constexpr std::uint32_t kSecondRenameOffset = 116;

    // CharListEntry
    //   All 121 bytes zero (no name, no map, slot 0).
    CharListEntry();

    // FromBytes
    //   An entry holding a copy of the 121 bytes at puc121.
    static CharListEntry FromBytes(const std::uint8_t* puc121);

    // GetBytes
    //   The entry's 121 bytes.
    const std::uint8_t* GetBytes() const { return m_aucBytes; }

    // GetCharNo
    //   The character number (u32 at 0).
    std::uint32_t GetCharNo() const;

    // GetNameBytes
    //   The 16 name bytes (not terminated when all 16 are used).
    const std::uint8_t* GetNameBytes() const { return m_aucBytes + kNameOffset; }

    // GetName
    //   The name as text: the 16 bytes up to the first zero, always terminated.
    void GetName(char (&acOut)[kNameSize + 1]) const;

    // SetNameBytes
    //   Replaces the 16 name bytes with the 16 at puc16.
    void SetNameBytes(const std::uint8_t* puc16);

    // GetLevel
    //   The level (u16 at 20).
    std::uint16_t GetLevel() const;

    // GetSlot
    //   The slot number (byte 22); the list keeps 0-4.
    std::uint8_t GetSlot() const { return m_aucBytes[kSlotOffset]; }

    // GetMapName
    //   The 12 bytes of the map name at 23.
    Name12 GetMapName() const;

    // GetAppearance
    //   The four appearance bytes at 40.
    const std::uint8_t* GetAppearance() const { return m_aucBytes + kAppearanceOffset; }

    // GetLookBlock
    //   The 43 bytes of the look block at 44.
    const std::uint8_t* GetLookBlock() const { return m_aucBytes + kLookBlockOffset; }

    // GetRenameRequired / GetSecondRenameFlag
    //   Bytes 115 and 116: 1 asks for a forced rename before the character can play.
    std::uint8_t GetRenameRequired() const { return m_aucBytes[kRenameRequiredOffset]; }
    std::uint8_t GetSecondRenameFlag() const { return m_aucBytes[kSecondRenameOffset]; }

    // ClearRenameFlags
    //   Bytes 115 and 116 to zero (a done rename).
    void ClearRenameFlags();

private:
    std::uint8_t m_aucBytes[kSize];
};
