#include "client/services/NpcShopLists.h"

#include <cstring>

#include "platform/system/LittleEndian.h"

NpcShopList::NpcShopList() : m_iCount(0), m_aucEntries{} {}

int NpcShopList::Add(const std::uint8_t* pucEntry) {
    if (m_iCount >= kCapacity) {
        return 0;
    }
    std::memcpy(m_aucEntries[m_iCount++], pucEntry, kEntrySize);
    return 1;
}

int NpcShopList::SetSkill(std::uint8_t ucPosition, std::uint16_t usSkillId) {
    const int iPosition = ucPosition;
    if (iPosition >= kCapacity) {
        return 0;
    }
    std::uint8_t aucEntry[kEntrySize] = {ucPosition};
    LittleEndian::StoreU16(aucEntry + 1, usSkillId);
    if (iPosition < m_iCount) {
        std::memcpy(m_aucEntries[iPosition], aucEntry, kEntrySize);
        return 2;
    }
    while (m_iCount < iPosition) {
        std::memset(m_aucEntries[m_iCount++], 0, kEntrySize);
    }
    std::memcpy(m_aucEntries[m_iCount++], aucEntry, kEntrySize);
    return 1;
}

const std::uint8_t* NpcShopList::GetAt(int iIndex) const {
    return iIndex < 0 || iIndex >= m_iCount ? nullptr : m_aucEntries[iIndex];
}

std::uint16_t NpcShopList::GetSkillId(const std::uint8_t* pucEntry) {
    return LittleEndian::LoadU16(pucEntry + 1);
}

NpcShopLists::NpcShopLists() : m_aucHeader{} {}

bool NpcShopLists::Reset(const void* pvHeader, std::size_t uiLength) {
    if (pvHeader == nullptr || uiLength < kHeaderSize) {
        return false;
    }
    std::memcpy(m_aucHeader, pvHeader, kHeaderSize);
    for (NpcShopList& kList : m_akGoods) {
        kList.Clear();
    }
    for (NpcShopList& kList : m_akSkills) {
        kList.Clear();
    }
    m_kFurther.Clear();
    return true;
}

NpcShopList* NpcShopLists::GetGoodsList(int iIndex) {
    return iIndex < 0 || iIndex >= kGoodsLists ? nullptr : &m_akGoods[iIndex];
}

NpcShopList* NpcShopLists::GetSkillList(int iIndex) {
    return iIndex < 0 || iIndex >= kSkillLists ? nullptr : &m_akSkills[iIndex];
}

const std::uint8_t* NpcShopLists::GetHeaderHalf(int iHalf) const {
    return iHalf < 0 || iHalf > 1 ? nullptr
                                  : m_aucHeader + kHalfSize * static_cast<std::size_t>(iHalf);
}

NpcShopLists& GetNpcShopLists() {
    static NpcShopLists s_kLists;
    return s_kLists;
}
