#pragma once

// The goods and skills an NPC shop offers, as the shop handlers fill them after the NPC menu
// message: three goods lists of the item shop, ten skill lists of the skill shop (two for each
// of the five base classes), one further list the skill shop reads, and the 24-byte header of
// the last NPC menu message (two 12-byte halves, read by the soul shop). Entries are 3 bytes as
// the server sends them, at most 200 per list. In a skill list an entry is u8 position, u16
// skill id, and it stands at the index its position gives (the gap before it padded with zero
// entries); a position of 200 or more is refused, as it would pad past the list.

#include <cstddef>
#include <cstdint>

// One list of at most 200 three-byte entries. Results of the adds: 0 refused, 1 appended,
// 2 overwritten.
class NpcShopList {
public:
    static constexpr int kCapacity = 200;
    static constexpr std::size_t kEntrySize = 3;

    // NpcShopList
    //   Count 0.
    NpcShopList();

    // Clear
    //   Count 0.
    void Clear() { m_iCount = 0; }

    // Add
    //   Appends the 3-byte entry, 1; 0 when 200 are stored.
    int Add(const std::uint8_t* pucEntry);

    // SetSkill
    //   Puts the entry {position, skill id} at the index ucPosition: overwrites one already
    //   there (2), or pads with zero entries up to it and appends (1); 0 for a position of 200
    //   or more.
    int SetSkill(std::uint8_t ucPosition, std::uint16_t usSkillId);

    // GetCount
    //   The number of entries.
    int GetCount() const { return m_iCount; }

    // GetAt
    //   The 3-byte entry at an index, or null when the index is not below the count.
    const std::uint8_t* GetAt(int iIndex) const;

    // GetSkillId
    //   The u16 skill id of a skill entry (its bytes 1-2).
    static std::uint16_t GetSkillId(const std::uint8_t* pucEntry);

private:
    int m_iCount;
    std::uint8_t m_aucEntries[kCapacity][kEntrySize];
};

class NpcShopLists {
public:
    static constexpr int kGoodsLists = 3;
    static constexpr int kSkillLists = 10;
    static constexpr std::size_t kHeaderSize = 24;
    static constexpr std::size_t kHalfSize = 12;

    // NpcShopLists
    //   Every list empty, the header zero.
    NpcShopLists();

    // Reset
    //   Keeps the 24-byte header of the NPC menu message and empties the goods, skill and
    //   further lists; true. A header shorter than 24 bytes changes nothing: false.
    bool Reset(const void* pvHeader, std::size_t uiLength);

    // GetGoodsList / GetSkillList
    //   Goods list 0-2 (the goods window reads it whole), skill list 0-9; null for another
    //   index.
    NpcShopList* GetGoodsList(int iIndex);
    NpcShopList* GetSkillList(int iIndex);

    // GetFurtherList
    //   The further list of the skill shop.
    NpcShopList* GetFurtherList() { return &m_kFurther; }

    // GetHeaderHalf
    //   The 12 bytes of half 0 or 1 of the header; null for another half.
    const std::uint8_t* GetHeaderHalf(int iHalf) const;

private:
    NpcShopList m_akGoods[kGoodsLists];
    NpcShopList m_akSkills[kSkillLists];
    NpcShopList m_kFurther;
    std::uint8_t m_aucHeader[kHeaderSize];
};

// GetNpcShopLists
//   The one store of the NPC shop lists.
NpcShopLists& GetNpcShopLists();
