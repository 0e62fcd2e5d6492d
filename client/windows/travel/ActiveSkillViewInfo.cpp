/*
 * Finds a skill's view row through the table holder and decodes its icon and colours into a
 * struct, reporting any failure as false.
 */
#include "client/windows/travel/ActiveSkillViewInfo.h"

#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"

namespace {

// The width of the icon name field.
constexpr std::size_t kIconNameFieldSize = 32;

} // namespace

const std::uint8_t* GetActiveSkillViewRow(std::uint16_t usSkillId) {
    const ActiveSkillViewHolder* pkHolder = ActiveSkillViewHolder::Instance();
    return pkHolder != nullptr ? pkHolder->FindById(usSkillId) : nullptr;
}

bool ReadActiveSkillViewInfo(const std::uint8_t* pucRow, KtActiveSkillViewInfo& rkInfo) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    // Fields are read into a local and copied out after the last one succeeds, so a row that ends
    // early leaves rkInfo as it was.
    KtActiveSkillViewInfo kInfo;
    // The name field runs from 43 to 75, where the colours start. The later colours need no Seek
    // because each read moves on four bytes.
    if (!kRow.Seek(kActiveSkillViewIconIndexOffset) || !kRow.I32(kInfo.m_iIconIndex) ||
        !kRow.Seek(kActiveSkillViewIconNameOffset) ||
        !kRow.Text(kInfo.m_acIconName, sizeof(kInfo.m_acIconName), kIconNameFieldSize) ||
        !kRow.Seek(kActiveSkillViewColorOffset) || !kRow.U32(kInfo.m_auiColor[0]) ||
        !kRow.U32(kInfo.m_auiColor[1]) || !kRow.U32(kInfo.m_auiColor[2])) {
        return false;
    }
    rkInfo = kInfo;
    return true;
}

bool GetActiveSkillViewInfo(std::uint16_t usSkillId, KtActiveSkillViewInfo& rkInfo) {
    return ReadActiveSkillViewInfo(GetActiveSkillViewRow(usSkillId), rkInfo);
}
