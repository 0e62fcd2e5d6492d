/*
 * Holds the offer of one NPC shop in a single shared set of lists. A menu message empties all the
 * lists through Reset; entries are then added through the list objects, appended or placed by
 * position, and read back through getters that check the index.
 */
#include "client/services/NpcShopLists.h"

#include <cstring>

#include "platform/system/LittleEndian.h"

NpcShopList::NpcShopList() : m_iCount(0), m_aaucEntries{} {}

const std::uint8_t* NpcShopList::GetEntry(std::int32_t iIndex) const {
    if (iIndex < 0 || iIndex >= m_iCount) {
        return nullptr;
    }
    // The pointer leads into the list's own storage, so later changes to the list show through it.
    return m_aaucEntries[iIndex];
}

bool NpcShopList::AddEntry(const std::uint8_t* pucEntry) {
    if (pucEntry == nullptr || m_iCount < 0 || static_cast<std::size_t>(m_iCount) >= kMaxEntries) {
        return false;
    }
    std::memcpy(m_aaucEntries[m_iCount], pucEntry, kEntrySize);
    m_iCount++;
    return true;
}

bool NpcShopList::PlaceSkillEntry(std::uint8_t ucPosition, std::uint16_t usSkillId) {
    if (ucPosition >= kMaxEntries || m_iCount < 0) {
        return false;
    }
    // With 2 entries and position 5, entries 2, 3 and 4 are zeroed, entry 5 is written and the
    // count becomes 6. The zeroing is needed because emptying a list resets its count alone and
    // leaves the old bytes.
    while (m_iCount < ucPosition) {
        std::memset(m_aaucEntries[m_iCount], 0, kEntrySize);
        m_iCount++;
    }
    std::uint8_t* pucEntry = m_aaucEntries[ucPosition];
    pucEntry[0] = ucPosition;
    LittleEndian::StoreU16(pucEntry + 1, usSkillId);
    // Only a position at the end raises the count; a lower one was overwritten in place.
    if (m_iCount == ucPosition) {
        m_iCount++;
    }
    return true;
}

NpcShopLists::NpcShopLists() : m_aucHeader{} {}

bool NpcShopLists::Reset(const std::uint8_t* pucHeader, std::size_t uiLength) {
    // Checked before a list is emptied, so a short message leaves the previous shop whole.
    if (pucHeader == nullptr || uiLength < kHeaderSize) {
        return false;
    }
    for (NpcShopList& rkList : m_akGoods) {
        rkList.Reset();
    }
    for (NpcShopList& rkList : m_akSkills) {
        rkList.Reset();
    }
    m_kFurther.Reset();
    std::memcpy(m_aucHeader, pucHeader, kHeaderSize);
    return true;
}

std::int32_t NpcShopLists::GetGoodsCount(std::size_t uiList) const {
    return uiList < kGoodsListCount ? m_akGoods[uiList].GetCount() : 0;
}

const std::uint8_t* NpcShopLists::GetGoodsEntry(std::size_t uiList, std::int32_t iIndex) const {
    return uiList < kGoodsListCount ? m_akGoods[uiList].GetEntry(iIndex) : nullptr;
}

std::int32_t NpcShopLists::GetSkillCount(std::size_t uiList) const {
    return uiList < kSkillListCount ? m_akSkills[uiList].GetCount() : 0;
}

const std::uint8_t* NpcShopLists::GetSkillEntry(std::size_t uiList, std::int32_t iIndex) const {
    return uiList < kSkillListCount ? m_akSkills[uiList].GetEntry(iIndex) : nullptr;
}

NpcShopList* NpcShopLists::GetGoodsList(std::size_t uiList) {
    return uiList < kGoodsListCount ? &m_akGoods[uiList] : nullptr;
}

NpcShopList* NpcShopLists::GetSkillList(std::size_t uiList) {
    return uiList < kSkillListCount ? &m_akSkills[uiList] : nullptr;
}

NpcShopLists& GetNpcShopLists() {
    static NpcShopLists s_kLists;
    return s_kLists;
}
