#pragma once

// The player's record: the account's name, the session block of the login server, the
// account's character list on the chosen world (at most five entries, keyed by their slot
// byte), the selected slot, and the selected character's own data as the zone server sends it
// (its record, its appearance, its parameter block, the stored records, the gamble-house
// amounts). One instance, g_kPlayerData, lives from program start to exit; it holds data only
// and sends or draws nothing. The login road fills it; the command-line test switches write
// the appearance, map, position and slot for a start straight into a zone.

#include <cstddef>
#include <cstdint>

#include "client/characters/CharListEntry.h"
#include "client/characters/CharStatBlock.h"
#include "client/characters/CurrentCharRecord.h"
#include "client/services/Name12.h"

class PlayerData {
public:
    static constexpr std::uint32_t kAccountNameLength = 18;
    static constexpr std::uint32_t kWorldLoginBlockSize = 64;
    static constexpr std::int32_t kMaxChars = 5;
    static constexpr std::uint8_t kNoSlot = 0xFF;
    // The appearance's four bytes: byte 0 bits 0-1 a two-bit field, bits 2-6 the class id,
    // bit 7 the gender (1 male); byte 1 hair; byte 2 hair colour; byte 3 face.
    static constexpr std::uint32_t kAppearanceSize = 4;
    static constexpr std::int32_t kMaxStoredRecords = 50;
    static constexpr std::uint32_t kStoredRecordSize = 36;
    // The stored records' body: u16 count at 4, the records from 6.
    static constexpr std::uint32_t kStoredCountOffset = 4;
    static constexpr std::uint32_t kStoredRecordsOffset = 6;
    static constexpr std::uint32_t kExtraStatCount = 10;
    // A stat pair: u8 index, u32 value.
    static constexpr std::uint32_t kStatPairSize = 5;
    static constexpr std::uint32_t kPrimaryStatCount = 5;
    static constexpr std::uint32_t kDefaultPositionX = 3550;
    static constexpr std::uint32_t kDefaultPositionY = 3634;

    // Get
    //   The player's record, g_kPlayerData.
    static PlayerData& Get();

    // PlayerData
    //   The defaults of Reset.
    PlayerData();

    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    // Reset
    //   The construction defaults: no account name, no characters, no selected slot, no stored
    //   records; name "Tester", class 1, map "Rou" at (3550, 3634); the session block, the
    //   gamble amounts, the free points and the extra stats zero.
    void Reset();

    // ---- account ----

    // SetAccountName / GetAccountName
    //   The account name: at most 18 characters of the text are kept (null: none); always
    //   terminated.
    void SetAccountName(const char* pcName);
    const char* GetAccountName() const { return m_acAccountName; }

    // SetWorldLoginBlock / GetWorldLoginBlock
    //   The 64-byte block of the login server's world-select answer, sent back unchanged in the
    //   world login.
    void SetWorldLoginBlock(const std::uint8_t* puc64);
    const std::uint8_t* GetWorldLoginBlock() const { return m_abyWorldLoginBlock; }

    // ---- character list ----

    // SetCharList
    //   Replaces the list with uiCount entries of 121 bytes from pucEntries, the count clamped
    //   to 5 (null entries: an empty list). The caller has checked that the body holds uiCount
    //   entries.
    void SetCharList(const std::uint8_t* pucEntries, std::uint32_t uiCount);

    // GetCharCount
    //   The number of entries, 0-5.
    std::int32_t GetCharCount() const { return m_iCharCount; }

    // GetCharEntry
    //   The entry at the list index; null when the index is negative or not below the count.
    const CharListEntry* GetCharEntry(std::int32_t iIndex) const;

    // FindCharBySlot
    //   The first entry whose slot byte is ucSlot; null when none.
    CharListEntry* FindCharBySlot(std::uint8_t ucSlot);

    // GetSelectedChar
    //   FindCharBySlot (the selected slot); null when none.
    CharListEntry* GetSelectedChar();

    // FindCharByName
    //   The first entry whose 16 name bytes equal the 16 at puc16; null when none. The places
    //   past the count are not searched (they keep the bytes of removed characters).
    CharListEntry* FindCharByName(const std::uint8_t* puc16);

    // FindFreeSlot
    //   The lowest slot number 0-4 that no entry uses; -1 when all five are used.
    std::int32_t FindFreeSlot() const;

    // AddCharEntry
    //   Appends a copy of the entry; false (nothing changed) when five entries exist.
    bool AddCharEntry(const CharListEntry& kEntry);

    // RemoveCharBySlot
    //   Removes the first entry with the slot byte; the later ones move down one place. No
    //   entry with that slot: nothing.
    void RemoveCharBySlot(std::uint8_t ucSlot);

    // GetSelectedSlot / SetSelectedSlot
    //   The selected character's slot; kNoSlot for none.
    std::uint8_t GetSelectedSlot() const { return m_bySelectedSlot; }
    void SetSelectedSlot(std::uint8_t ucSlot) { m_bySelectedSlot = ucSlot; }

    // ---- the selected character's record ----

    // SetCurrentRecord
    //   Copies the 97-byte record (the zone login's character brief, SetCharBrief).
    void SetCurrentRecord(const std::uint8_t* puc97);

    // GetCurrentEntry
    //   The record.
    const CurrentCharRecord* GetCurrentEntry() const { return &m_kCurrent; }

    // GetNamePtr
    //   The record's 16 name bytes (not terminated when all are used).
    const std::uint8_t* GetNamePtr() const { return m_kCurrent.GetNameBytes(); }

    // GetLevel / SetLevel
    //   The level byte.
    std::uint8_t GetLevel() const { return m_kCurrent.GetLevel(); }
    void SetLevel(std::uint8_t ucLevel) { m_kCurrent.SetLevel(ucLevel); }

    // GetExp / AddExp / SubExp
    //   The 64-bit experience; AddExp and SubExp (SubtractExp) change it by the amount (64-bit
    //   sums; a loss larger than the experience leaves 0).
    std::uint64_t GetExp() const { return m_kCurrent.GetExp(); }
    void AddExp(std::uint32_t uiAmount);
    void SubExp(std::uint32_t uiAmount);

    // GetHP / SetHP / GetSP / SetSP
    //   The current HP and SP.
    std::uint32_t GetHP() const { return m_kCurrent.GetHP(); }
    void SetHP(std::uint32_t uiHP) { m_kCurrent.SetHP(uiHP); }
    std::uint32_t GetSP() const { return m_kCurrent.GetSP(); }
    void SetSP(std::uint32_t uiSP) { m_kCurrent.SetSP(uiSP); }

    // GetHPStoneCount / SetHPStoneCount / GetSPStoneCount / SetSPStoneCount
    //   The soul-stone counts.
    std::uint16_t GetHPStoneCount() const { return m_kCurrent.GetHPStones(); }
    void SetHPStoneCount(std::uint16_t usCount) { m_kCurrent.SetHPStones(usCount); }
    std::uint16_t GetSPStoneCount() const { return m_kCurrent.GetSPStones(); }
    void SetSPStoneCount(std::uint16_t usCount) { m_kCurrent.SetSPStones(usCount); }

    // GetPoints / SetPoints / AddPoints
    //   The point counter (shown as "%d/50000"); AddPoints adds (32-bit wrap).
    std::uint32_t GetPoints() const { return m_kCurrent.GetPoints(); }
    void SetPoints(std::uint32_t uiPoints) { m_kCurrent.SetPoints(uiPoints); }
    void AddPoints(std::uint32_t uiAmount);

    // GetMoney / SetMoney
    //   The money in copper (see Money.h for its units).
    std::int64_t GetMoney() const { return m_kCurrent.GetMoney(); }
    void SetMoney(std::int64_t llMoney) { m_kCurrent.SetMoney(llMoney); }

    // GetMapName / SetMapName
    //   The current map name.
    Name12 GetMapName() const { return m_kCurrent.GetMapName(); }
    void SetMapName(const Name12& kName) { m_kCurrent.SetMapName(kName); }

    // SetPosition / GetPositionX / GetPositionY
    //   The start position.
    void SetPosition(std::uint32_t uiX, std::uint32_t uiY) { m_kCurrent.SetPosition(uiX, uiY); }
    std::uint32_t GetPositionX() const { return m_kCurrent.GetPosX(); }
    std::uint32_t GetPositionY() const { return m_kCurrent.GetPosY(); }

    // SetBattleValue
    //   Writes the record's battle value (nothing reads it).
    void SetBattleValue(std::uint32_t uiValue) { m_kCurrent.SetBattleValue(uiValue); }

    // GetLoginFlags
    //   The record's login flags; bit 0 the learned-skill state flag for the skill list.
    std::uint8_t GetLoginFlags() const { return m_kCurrent.GetLoginFlags(); }

    // GetStatPoints
    //   The points invested in primary stat i (0-4); 0 for another i.
    std::uint8_t GetStatPoints(std::uint32_t i) const { return m_kCurrent.GetStatPoint(i); }

    // GetStatPointsUsed
    //   The total of invested points.
    std::uint8_t GetStatPointsUsed() const { return m_kCurrent.GetStatPointsUsed(); }

    // ClearStatPoints
    //   The five invested-point bytes to zero.
    void ClearStatPoints();

    // AddStatPoint (AdjustStatPoint)
    //   A confirmed change of primary stat i by cStep (+1 or -1): the total of invested points
    //   += step, the free points -= step, and for i below 5 its invested byte += step (8-bit).
    void AddStatPoint(std::uint32_t i, std::int8_t cStep);

    // GetFreeStatPoints / SetFreeStatPoints
    //   The stat points still free to distribute.
    std::int32_t GetFreeStatPoints() const { return m_iFreeStatPoints; }
    void SetFreeStatPoints(std::int32_t iPoints) { m_iFreeStatPoints = iPoints; }

    // GetKillPoints / SetKillPoints
    //   The kill points the status window shows.
    std::uint32_t GetKillPoints() const { return m_uiKillPoints; }
    void SetKillPoints(std::uint32_t uiPoints) { m_uiKillPoints = uiPoints; }

    // ---- appearance ----

    // SetLook / GetLook
    //   The four appearance bytes (the zone login's shape word, SetShapeInfo).
    void SetLook(const std::uint8_t* puc4);
    const std::uint8_t* GetLook() const { return m_kAppearance; }

    // GetClass / SetClass
    //   Bits 2-6 of byte 0; SetClass writes the id's low five bits there, the others kept.
    std::uint8_t GetClass() const { return (m_kAppearance[0] >> 2) & 0x1F; }
    void SetClass(std::uint8_t ucClassId);

    // GetGender / SetGender
    //   Bit 7 of byte 0 (1 male); SetGender writes bit 0 of the value there.
    std::uint8_t GetGender() const { return m_kAppearance[0] >> 7; }
    void SetGender(std::uint8_t ucGender);

    // GetHair / SetHair / GetFace / SetFace
    //   Bytes 1 and 3.
    std::uint8_t GetHair() const { return m_kAppearance[1]; }
    void SetHair(std::uint8_t ucHair) { m_kAppearance[1] = ucHair; }
    std::uint8_t GetFace() const { return m_kAppearance[3]; }
    void SetFace(std::uint8_t ucFace) { m_kAppearance[3] = ucFace; }

    // ---- parameters ----

    // SetStatBlock / GetStatBlock
    //   The 238-byte parameter block (the zone login's character data, SetZoneCharData).
    void SetStatBlock(const std::uint8_t* puc238) { m_kStats.CopyFrom(puc238); }
    const CharStatBlock& GetStatBlock() const { return m_kStats; }

    // SetLevelUpBlock
    //   Copies 228 bytes over the block from its level-start experience on; the leading u16
    //   and the last 8 bytes keep their values.
    void SetLevelUpBlock(const std::uint8_t* puc228) { m_kStats.CopyLevelUp(puc228); }

    // GetLevelStartExp / GetNextLevelExp / GetStatBase / GetStatBonus / GetMaxHP / GetMaxSP
    //   The block's values; a stat index past 15 reads 0.
    std::uint64_t GetLevelStartExp() const { return m_kStats.GetLevelStartExp(); }
    std::uint64_t GetNextLevelExp() const { return m_kStats.GetNextLevelExp(); }
    std::uint32_t GetStatBase(std::uint32_t i) const { return m_kStats.GetStatBase(i); }
    std::uint32_t GetStatBonus(std::uint32_t i) const { return m_kStats.GetStatBonus(i); }
    std::uint32_t GetMaxHP() const { return m_kStats.GetMaxHP(); }
    std::uint32_t GetMaxSP() const { return m_kStats.GetMaxSP(); }

    // GetExtraStat
    //   The stored value of stat index 18 + i (i 0-9); 0 for another i.
    std::uint32_t GetExtraStat(std::uint32_t i) const;

    // SetStatBase / SetStatBonus
    //   Applies one 5-byte pair (u8 index, u32 value): index 0-15 the stat's base (or bonus),
    //   16 the maximum HP (also the own character's, when it exists), 17 the maximum SP, 18-27
    //   the extra stats; another index is ignored.
    void SetStatBase(const std::uint8_t* puc5);
    void SetStatBonus(const std::uint8_t* puc5);

    // ApplyStatBaseList / ApplyStatBonusList
    //   Body: u8 count, then count pairs applied in order. False, nothing applied, when the
    //   body is not exactly 1 + count x 5 bytes.
    bool ApplyStatBaseList(const std::uint8_t* pucBody, std::size_t uiLength);
    bool ApplyStatBonusList(const std::uint8_t* pucBody, std::size_t uiLength);

    // ---- other arrival data ----

    // SetStoredRecords
    //   The zone login's list of 36-byte records (SetEntryList36): u16 count at 4, the records
    //   from 6; at most 50 are kept. False, nothing stored, when the body is shorter than its
    //   count says.
    bool SetStoredRecords(const std::uint8_t* pucBody, std::size_t uiLength);

    // GetStoredRecordCount / GetStoredRecord
    //   The kept records; GetStoredRecord null past the count.
    std::int32_t GetStoredRecordCount() const { return m_iStoredRecordCount; }
    const std::uint8_t* GetStoredRecord(std::int32_t iIndex) const;

    // SetGambleCoins / GetGambleCoins / SetGambleAmount2 / GetGambleAmount2
    //   The two gamble-house amounts.
    void SetGambleCoins(std::int64_t llCoins) { m_i64GambleCoins = llCoins; }
    std::int64_t GetGambleCoins() const { return m_i64GambleCoins; }
    void SetGambleAmount2(std::int64_t llAmount) { m_i64GambleAmount2 = llAmount; }
    std::int64_t GetGambleAmount2() const { return m_i64GambleAmount2; }

    // The zone login's record of the player's own character (its size; the layout is the
    // zone login's, client/shell/MainCharZoneData.h).
    static constexpr std::size_t kZoneCharRecordSize = 30;

    // SetZoneCharRecord / GetZoneCharRecord / ClearZoneCharRecord
    //   Keeps the record (false, nothing kept, for another size); the kept record, or null
    //   before one came and after a clear (Reset clears it too).
    bool SetZoneCharRecord(const std::uint8_t* pucRecord, std::size_t uiSize);
    const std::uint8_t* GetZoneCharRecord() const;
    void ClearZoneCharRecord();

private:
    // ApplyStatPair
    //   SetStatBase (bBase) or SetStatBonus.
    void ApplyStatPair(const std::uint8_t* puc5, bool bBase);

    // ApplyStatList
    //   ApplyStatBaseList (bBase) or ApplyStatBonusList.
    bool ApplyStatList(const std::uint8_t* pucBody, std::size_t uiLength, bool bBase);

    char m_acAccountName[kAccountNameLength + 1];
    std::uint8_t m_abyWorldLoginBlock[kWorldLoginBlockSize];
    std::int32_t m_iCharCount;
    CharListEntry m_akCharList[kMaxChars];
    std::uint8_t m_bySelectedSlot;
    CurrentCharRecord m_kCurrent;
    std::uint8_t m_kAppearance[kAppearanceSize];
    CharStatBlock m_kStats;
    std::int32_t m_iStoredRecordCount;
    std::uint8_t m_akStoredRecords[kMaxStoredRecords][kStoredRecordSize];
    std::int32_t m_iFreeStatPoints;
    std::uint32_t m_uiKillPoints;
    std::int64_t m_i64GambleCoins;
    std::uint8_t m_aucZoneCharRecord[kZoneCharRecordSize] = {};
    bool m_bZoneCharRecord = false;
    std::int64_t m_i64GambleAmount2;
    std::uint32_t m_auiExtraStats[kExtraStatCount];
};

// The player's record, from program start to exit.
extern PlayerData g_kPlayerData;
