#pragma once

// The player's parameter block, the body of the zone login's answer: 238 bytes kept as they
// arrive, read and written field by field (little-endian). The fields, by the names of the
// block's wire layout:
//   0   u16 the character's handle on the zone server
//   2   u64 m_ui64LevelStartExp: experience at which the current level began
//   10  u64 m_ui64NextLevelExp: experience at which the next level begins
//   18  m_akStat: 16 x (u32 base, u32 bonus), stats 0-15
//   146 u32 m_uiMaxHP (stat 16)       150 u32 m_uiMaxSP (stat 17)
//   230 u32 arrival x                 234 u32 arrival y
// The bytes between are kept unchanged.

#include <cstdint>

class CharStatBlock {
public:
    static constexpr std::uint32_t kSize = 238;
    static constexpr std::uint32_t kHandleOffset = 0;
    static constexpr std::uint32_t kLevelStartExpOffset = 2;
    static constexpr std::uint32_t kNextLevelExpOffset = 10;
    static constexpr std::uint32_t kStatsOffset = 18;
    static constexpr std::uint32_t kStatCount = 16;
    static constexpr std::uint32_t kMaxHPOffset = 146;
    static constexpr std::uint32_t kMaxSPOffset = 150;
    static constexpr std::uint32_t kArrivalXOffset = 230;
    static constexpr std::uint32_t kArrivalYOffset = 234;
    // The level-up block covers the bytes from the level-start experience up to the last 8.
    static constexpr std::uint32_t kLevelUpSize = 228;

    // CharStatBlock
    //   All 238 bytes zero.
    CharStatBlock();

    // CopyFrom
    //   Replaces the 238 bytes with those at puc238.
    void CopyFrom(const std::uint8_t* puc238);

    // CopyLevelUp
    //   Copies the 228 bytes at puc228 over bytes 2-229; the handle and the last 8 bytes keep
    //   their values.
    void CopyLevelUp(const std::uint8_t* puc228);

    // GetBytes
    //   The block's 238 bytes.
    const std::uint8_t* GetBytes() const { return m_aucBytes; }

    // GetHandle / GetArrivalX / GetArrivalY
    //   The u16 at 0 and the u32s at 230 and 234.
    std::uint16_t GetHandle() const;
    std::uint32_t GetArrivalX() const;
    std::uint32_t GetArrivalY() const;

    // GetLevelStartExp / GetNextLevelExp
    //   The experience bounds of the current level.
    std::uint64_t GetLevelStartExp() const;
    std::uint64_t GetNextLevelExp() const;

    // GetStatBase / GetStatBonus / SetStatBase / SetStatBonus
    //   The base and bonus values of stat i (0-15); 0 (and nothing written) for another i.
    std::uint32_t GetStatBase(std::uint32_t i) const;
    std::uint32_t GetStatBonus(std::uint32_t i) const;
    void SetStatBase(std::uint32_t i, std::uint32_t uiValue);
    void SetStatBonus(std::uint32_t i, std::uint32_t uiValue);

    // GetMaxHP / SetMaxHP / GetMaxSP / SetMaxSP
    //   The maximum HP and SP.
    std::uint32_t GetMaxHP() const;
    void SetMaxHP(std::uint32_t uiValue);
    std::uint32_t GetMaxSP() const;
    void SetMaxSP(std::uint32_t uiValue);

private:
    std::uint8_t m_aucBytes[kSize];
};
