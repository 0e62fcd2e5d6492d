#pragma once

// What an NPC shop offers, as the server sends it: lists of 3-byte entries, at most 200 each
// (in a skill list an entry is u8 position and u16 skill id, and every entry stands at the
// index its position gives). Three goods lists of the item shop, ten skill lists of the skill
// shop (two for each of the five base classes), one further list of the skill shop, and the
// 24-byte header of the last NPC menu message. One global set (GetNpcShopLists).

#include <cstddef>
#include <cstdint>

// One list: a count and its entries.
class NpcShopList {
public:
    static constexpr std::size_t kEntrySize = 3;
    static constexpr std::size_t kMaxEntries = 200;

    // NpcShopList
    //   An empty list.
    NpcShopList();

    // GetCount
    //   The number of entries.
    std::int32_t GetCount() const { return m_iCount; }

    // GetEntry
    //   The 3-byte entry at the index; null for an index not below the count (or negative).
    const std::uint8_t* GetEntry(std::int32_t iIndex) const;

    // AddEntry
    //   Appends the 3-byte entry and returns true; false, nothing changed, with 200 entries.
    bool AddEntry(const std::uint8_t* pucEntry);

    // PlaceSkillEntry
    //   Puts the skill entry (position, u16 skill id) at the index of its position, padding
    //   with zero entries up to it (an entry already there is replaced), and returns true;
    //   false, nothing changed, for a position of 200 or more.
    bool PlaceSkillEntry(std::uint8_t ucPosition, std::uint16_t usSkillId);

    // Reset
    //   Makes the list empty.
    void Reset() { m_iCount = 0; }

private:
    std::int32_t m_iCount;
    std::uint8_t m_aaucEntries[kMaxEntries][kEntrySize];
};

class NpcShopLists {
public:
    static constexpr std::size_t kGoodsListCount = 3;
    static constexpr std::size_t kSkillListCount = 10;
    static constexpr std::size_t kHeaderSize = 24;
    static constexpr std::size_t kHeaderHalfSize = 12;

    // NpcShopLists
    //   Every list empty, the header zero.
    NpcShopLists();

    // Reset
    //   Takes the NPC menu message of uiLength bytes: keeps its 24-byte header and empties the
    //   three goods lists, the ten skill lists and the further list. True; false for a
    //   message shorter than the header, nothing changed.
    bool Reset(const std::uint8_t* pucHeader, std::size_t uiLength);

    // GetGoodsCount / GetGoodsEntry
    //   The count and an entry of goods list 0-2; 0 and null for another list.
    std::int32_t GetGoodsCount(std::size_t uiList) const;
    const std::uint8_t* GetGoodsEntry(std::size_t uiList, std::int32_t iIndex) const;

    // GetSkillCount / GetSkillEntry
    //   The count and an entry of skill list 0-9; 0 and null for another list.
    std::int32_t GetSkillCount(std::size_t uiList) const;
    const std::uint8_t* GetSkillEntry(std::size_t uiList, std::int32_t iIndex) const;

    // GetFurtherCount / GetFurtherEntry
    //   The count and an entry of the further list of the skill shop.
    std::int32_t GetFurtherCount() const { return m_kFurther.GetCount(); }
    const std::uint8_t* GetFurtherEntry(std::int32_t iIndex) const {
        return m_kFurther.GetEntry(iIndex);
    }

    // GetHeaderFirstHalf / GetHeaderSecondHalf
    //   The two 12-byte halves of the kept header (read by the soul shop).
    const std::uint8_t* GetHeaderFirstHalf() const { return m_aucHeader; }
    const std::uint8_t* GetHeaderSecondHalf() const { return m_aucHeader + kHeaderHalfSize; }

    // GetGoodsList / GetSkillList / GetFurtherList
    //   The list objects, for the goods window and the filling handlers; null for a list
    //   index out of range.
    NpcShopList* GetGoodsList(std::size_t uiList);
    NpcShopList* GetSkillList(std::size_t uiList);
    NpcShopList* GetFurtherList() { return &m_kFurther; }

private:
    NpcShopList m_akGoods[kGoodsListCount];
    NpcShopList m_akSkills[kSkillListCount];
    NpcShopList m_kFurther;
    std::uint8_t m_aucHeader[kHeaderSize];
};

// GetNpcShopLists
//   The lists of the last NPC shop.
NpcShopLists& GetNpcShopLists();
