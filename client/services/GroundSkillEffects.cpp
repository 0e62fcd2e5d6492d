/*
 * Places a pair of world effects for a skill area and remembers them until the area is removed.
 * Add finds the skill's table row, reads two effect names from it, places both effects at the
 * ground point and appends an entry to a global list. Remove uses the area id in the stored
 * message to find that entry and takes its effects out of the world. The effects are reached
 * through pointers that the entry does not delete itself.
 */
#include "client/services/GroundSkillEffects.h"

#include <cstring>
#include <new>

#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "client/services/WorldHooks.h"
#include "platform/system/LittleEndian.h"

namespace {

// CopyEffectName
//   The row's name field at uiOffset, terminated within its 64 bytes.
void CopyEffectName(const std::uint8_t* pucRow, std::size_t uiOffset, char* pcName) {
    const char* pcField = reinterpret_cast<const char*>(pucRow + uiOffset);
    // The search stops at 63 bytes, which leaves room for the terminator in a 64-byte buffer even
    // when the field has none.
    const std::size_t uiLength = strnlen(pcField, GroundSkillEffectList::kEffectNameSize - 1);
    std::memcpy(pcName, pcField, uiLength);
    pcName[uiLength] = '\0';
}

} // namespace

std::uint16_t GroundSkillEffect::GetAreaId() const {
    return LittleEndian::LoadU16(m_aucMessage);
}

std::uint16_t GroundSkillEffect::GetSkillId() const {
    return LittleEndian::LoadU16(m_aucMessage + 4);
}

std::uint32_t GroundSkillEffect::GetX() const {
    // Offset 6 is not a multiple of 4, so the value is loaded through LittleEndian and not through
    // a cast pointer.
    return LittleEndian::LoadU32(m_aucMessage + 6);
}

std::uint32_t GroundSkillEffect::GetY() const {
    return LittleEndian::LoadU32(m_aucMessage + 10);
}

GroundSkillEffectList::~GroundSkillEffectList() {
    while (!m_kEntries.IsEmpty()) {
        delete m_kEntries.RemoveHead();
    }
}

bool GroundSkillEffectList::Add(const std::uint8_t* pucMessage, std::size_t uiLength) {
    if (pucMessage == nullptr || uiLength < GroundSkillEffect::kMessageSize) {
        return false;
    }
    const ActiveSkillViewHolder* pkHolder = ActiveSkillViewHolder::Instance();
    // The skill id is read from the raw message because no entry exists yet. A missing table and
    // an unknown skill both end up as a null row.
    const std::uint8_t* pucRow =
        pkHolder != nullptr ? pkHolder->FindById(LittleEndian::LoadU16(pucMessage + 4)) : nullptr;
    // The second name ends at 519 + 64 = 583, so a shorter row is refused before either name is
    // read. The first name, at 455, lies below that bound.
    if (pucRow == nullptr ||
        DataTable::GetRecordDataSizeOf(pucRow) < kSecondEffectNameOffset + kEffectNameSize) {
        return false;
    }
    GroundSkillEffect* pkEntry = new (std::nothrow) GroundSkillEffect;
    if (pkEntry == nullptr) {
        return false;
    }
    // Must come before GetX and GetY, which read this copy.
    std::memcpy(pkEntry->m_aucMessage, pucMessage, GroundSkillEffect::kMessageSize);

    WorldHooks& rkWorld = GetWorldHooks();
    const NiPoint3 kGround = rkWorld.GetGroundPosition(static_cast<float>(pkEntry->GetX()),
                                                       static_cast<float>(pkEntry->GetY()));
    char acFirst[kEffectNameSize];
    char acSecond[kEffectNameSize];
    CopyEffectName(pucRow, kFirstEffectNameOffset, acFirst);
    CopyEffectName(pucRow, kSecondEffectNameOffset, acSecond);
    pkEntry->m_pkFirst = rkWorld.AddEffectAtPosition(acFirst, kGround);
    pkEntry->m_pkSecond = rkWorld.AddEffectAtPosition(acSecond, kGround);
    // Either effect may be null, so each step tests what it uses. The second is flagged and linked
    // before the first is started.
    if (pkEntry->m_pkSecond != nullptr) {
        rkWorld.FlagEffect(pkEntry->m_pkSecond);
    }
    if (pkEntry->m_pkFirst != nullptr) {
        if (pkEntry->m_pkSecond != nullptr) {
            rkWorld.LinkEffects(pkEntry->m_pkFirst, pkEntry->m_pkSecond);
        }
        rkWorld.StartEffect(pkEntry->m_pkFirst);
    }
    // The entry is kept even when both effects are null, so Find still reports the area. Ids are
    // not compared: two messages for one area make two entries, and it takes two Remove calls to
    // clear them.
    m_kEntries.AddTail(pkEntry);
    return true;
}

void GroundSkillEffectList::Remove(std::uint16_t usAreaId) {
    NiPointerList<GroundSkillEffect*>::Position kPos = m_kEntries.GetHeadPos();
    while (kPos != nullptr) {
        GroundSkillEffect* pkEntry = m_kEntries.Get(kPos);
        if (pkEntry->GetAreaId() == usAreaId) {
            WorldHooks& rkWorld = GetWorldHooks();
            // The effects are removed while the entry still exists, since it holds the pointers to
            // them.
            if (pkEntry->m_pkFirst != nullptr) {
                rkWorld.RemoveEffect(pkEntry->m_pkFirst);
            }
            if (pkEntry->m_pkSecond != nullptr) {
                rkWorld.RemoveEffect(pkEntry->m_pkSecond);
            }
            m_kEntries.RemovePos(kPos);
            delete pkEntry;
            // Ends the walk at the first match, so a later entry with the same id stays.
            return;
        }
        m_kEntries.GetNext(kPos);
    }
}

const GroundSkillEffect* GroundSkillEffectList::Find(std::uint16_t usAreaId) const {
    NiPointerList<GroundSkillEffect*>::Position kPos = m_kEntries.GetHeadPos();
    while (kPos != nullptr) {
        // GetNext returns the current entry and moves kPos on; Remove uses Get instead because
        // RemovePos needs the position.
        const GroundSkillEffect* pkEntry = m_kEntries.GetNext(kPos);
        if (pkEntry->GetAreaId() == usAreaId) {
            return pkEntry;
        }
    }
    return nullptr;
}

GroundSkillEffectList& GetGroundSkillEffects() {
    static GroundSkillEffectList s_kList;
    return s_kList;
}

bool AddGroundSkillEffect(const std::uint8_t* pucMessage, std::size_t uiLength) {
    return GetGroundSkillEffects().Add(pucMessage, uiLength);
}

void RemoveGroundSkillEffect(std::uint16_t usAreaId) {
    GetGroundSkillEffects().Remove(usAreaId);
}
