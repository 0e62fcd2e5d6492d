#include "client/windows/travel/ActiveSkillViewInfo.h"

#include "client/services/DataTableHolders.h"
#include "client/windows/travel/RowFields.h"

const std::uint8_t* GetActiveSkillViewRow(std::uint16_t usSkillId) {
    const ActiveSkillViewHolder* pkHolder = ActiveSkillViewHolder::Instance();
    return pkHolder != nullptr ? pkHolder->FindById(usSkillId) : nullptr;
}

bool ReadActiveSkillViewInfo(const std::uint8_t* pucRow, KtActiveSkillViewInfo& rkInfo) {
    KtActiveSkillViewInfo kInfo;
    std::uint32_t uiIndex = 0;
    if (!ReadRowU32(pucRow, kActiveSkillViewIconIndexOffset, uiIndex) ||
        !ReadRowName(pucRow, kActiveSkillViewIconNameOffset, kInfo.m_acIconName,
                     sizeof(kInfo.m_acIconName))) {
        return false;
    }
    kInfo.m_iIconIndex = static_cast<std::int32_t>(uiIndex);
    for (std::uint32_t i = 0; i < 3; i++) {
        if (!ReadRowU32(pucRow, kActiveSkillViewColorOffset + 4 * i, kInfo.m_auiColor[i])) {
            return false;
        }
    }
    rkInfo = kInfo;
    return true;
}

bool GetActiveSkillViewInfo(std::uint16_t usSkillId, KtActiveSkillViewInfo& rkInfo) {
    return ReadActiveSkillViewInfo(GetActiveSkillViewRow(usSkillId), rkInfo);
}
