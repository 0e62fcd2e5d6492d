#pragma once

// The selected character's record, as the zone server sends it when the character enters a
// zone: 97 bytes kept as they arrive, read and written field by field (little-endian). The
// fields, by the names of the record's wire layout:
//   0  u32 m_uiCharNo             4  char[16] m_szName        21 u8 m_byLevel
//   22 u64 m_ui64Exp              34 u16 m_usHPStones         36 u16 m_usSPStones
//   38 u32 m_uiHP                 42 u32 m_uiSP               46 u32 m_uiPoints (the point
//   counter)                      50 i64 m_i64Money (copper)  58 char[12] m_szMapName
//   70 u32 m_uiPosX               74 u32 m_uiPosY
//   79 u8[5] m_abyStatPoints: points invested in the primary stats 0-4
//   84 u8 m_byStatPointsUsed: their total
//   86 u32 battle value (written, not read)
//   93 u8 m_byLoginFlags: bit 0 the learned-skill state flag
// The bytes between are kept unchanged.

#include <cstdint>

#include "client/services/Name12.h"

class CurrentCharRecord {
public:
    static constexpr std::uint32_t kSize = 97;
    static constexpr std::uint32_t kNameOffset = 4;
    static constexpr std::uint32_t kNameSize = 16;
    static constexpr std::uint32_t kLevelOffset = 21;
    static constexpr std::uint32_t kExpOffset = 22;
    static constexpr std::uint32_t kHPStonesOffset = 34;
    static constexpr std::uint32_t kSPStonesOffset = 36;
    static constexpr std::uint32_t kHPOffset = 38;
    static constexpr std::uint32_t kSPOffset = 42;
    static constexpr std::uint32_t kPointsOffset = 46;
    static constexpr std::uint32_t kMoneyOffset = 50;
    static constexpr std::uint32_t kMapNameOffset = 58;
    static constexpr std::uint32_t kPosXOffset = 70;
    static constexpr std::uint32_t kPosYOffset = 74;
    static constexpr std::uint32_t kStatPointsOffset = 79;
    static constexpr std::uint32_t kStatPointCount = 5;
    static constexpr std::uint32_t kStatPointsUsedOffset = 84;
    static constexpr std::uint32_t kBattleValueOffset = 86;
    static constexpr std::uint32_t kLoginFlagsOffset = 93;

    // CurrentCharRecord
    //   All 97 bytes zero.
    CurrentCharRecord();

    // CopyFrom
    //   Replaces the 97 bytes with those at puc97.
    void CopyFrom(const std::uint8_t* puc97);

    // GetBytes
    //   The record's 97 bytes.
    const std::uint8_t* GetBytes() const { return m_aucBytes; }

    // GetCharNo
    //   The character number.
    std::uint32_t GetCharNo() const;

    // GetNameBytes / SetName
    //   The 16 name bytes (not terminated when all are used); SetName zeroes them and copies at
    //   most 16 characters of the text.
    const std::uint8_t* GetNameBytes() const { return m_aucBytes + kNameOffset; }
    void SetName(const char* pcName);

    // GetLevel / SetLevel
    //   The level byte.
    std::uint8_t GetLevel() const { return m_aucBytes[kLevelOffset]; }
    void SetLevel(std::uint8_t ucLevel) { m_aucBytes[kLevelOffset] = ucLevel; }

    // GetExp / SetExp
    //   The 64-bit experience.
    std::uint64_t GetExp() const;
    void SetExp(std::uint64_t ulExp);

    // GetHPStones / SetHPStones / GetSPStones / SetSPStones
    //   The soul-stone counts.
    std::uint16_t GetHPStones() const;
    void SetHPStones(std::uint16_t usCount);
    std::uint16_t GetSPStones() const;
    void SetSPStones(std::uint16_t usCount);

    // GetHP / SetHP / GetSP / SetSP
    //   The current HP and SP.
    std::uint32_t GetHP() const;
    void SetHP(std::uint32_t uiHP);
    std::uint32_t GetSP() const;
    void SetSP(std::uint32_t uiSP);

    // GetPoints / SetPoints
    //   The point counter.
    std::uint32_t GetPoints() const;
    void SetPoints(std::uint32_t uiPoints);

    // GetMoney / SetMoney
    //   The money in copper.
    std::int64_t GetMoney() const;
    void SetMoney(std::int64_t llMoney);

    // GetMapName / SetMapName
    //   The 12 bytes of the map name.
    Name12 GetMapName() const;
    void SetMapName(const Name12& kName);

    // GetPosX / GetPosY / SetPosition
    //   The start position.
    std::uint32_t GetPosX() const;
    std::uint32_t GetPosY() const;
    void SetPosition(std::uint32_t uiX, std::uint32_t uiY);

    // GetStatPoint / SetStatPoint
    //   The points invested in primary stat i (0-4); 0 (and nothing written) for another i.
    std::uint8_t GetStatPoint(std::uint32_t i) const;
    void SetStatPoint(std::uint32_t i, std::uint8_t ucPoints);

    // GetStatPointsUsed / SetStatPointsUsed
    //   The total of invested points.
    std::uint8_t GetStatPointsUsed() const { return m_aucBytes[kStatPointsUsedOffset]; }
    void SetStatPointsUsed(std::uint8_t ucUsed) { m_aucBytes[kStatPointsUsedOffset] = ucUsed; }

    // GetBattleValue / SetBattleValue
    //   The u32 at 86.
    std::uint32_t GetBattleValue() const;
    void SetBattleValue(std::uint32_t uiValue);

    // GetLoginFlags
    //   The login flags byte; bit 0 the learned-skill state flag.
    std::uint8_t GetLoginFlags() const { return m_aucBytes[kLoginFlagsOffset]; }

private:
    std::uint8_t m_aucBytes[kSize];
};
