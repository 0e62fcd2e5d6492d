/*
 * Keeps the learned skills, their power levels, an id list and the running cooldowns, filled from
 * login messages and looked up by id. ReceiveSkills checks the body's exact length before it
 * changes anything, then rebuilds the skills through ClearAll and SetEmpowerLevels. Cooldowns sit
 * in a vector that is searched from the front, and AddCooldown keeps it to one entry per id.
 */
#include "client/windows/travel/SkillList.h"

#include <algorithm>

#include "client/services/BoundedReader.h"
#include "client/shell/KtFrameClock.h"

SkillList& SkillList::GetInstance() {
    static SkillList s_kList;
    return s_kList;
}

void SkillList::SetEmpowerLevels(std::uint16_t usSkillId, const SkillPower& kLevels) {
    if (usSkillId >= kFirstProductionSkillId) {
        return;
    }
    m_kEmpowerLevels[usSkillId] = kLevels;
}

std::uint32_t SkillList::GetEmpowerLevels(std::uint16_t usSkillId) const {
    if (usSkillId >= kFirstProductionSkillId) {
        return 0;
    }
    const auto kFound = m_kEmpowerLevels.find(usSkillId);
    if (kFound == m_kEmpowerLevels.end()) {
        return 0;
    }
    std::uint32_t uiPacked = 0;
    for (std::size_t i = 0; i < kFound->second.size(); i++) {
        // Levels 1, 2, 3, 4 pack to 0x04030201. The cast comes before the shift so that the top
        // byte is shifted as unsigned.
        uiPacked |= static_cast<std::uint32_t>(kFound->second[i]) << (8 * i);
    }
    return uiPacked;
}

bool SkillList::AddCooldown(std::uint32_t uiId, float fStartTime, float fDuration) {
    if (HasCooldown(uiId)) {
        return false;
    }
    m_kCooldowns.push_back({uiId, fStartTime, fDuration});
    return true;
}

bool SkillList::HasCooldown(std::uint32_t uiId) const {
    return FindCooldown(uiId) != nullptr;
}

bool SkillList::RemoveCooldown(std::uint32_t uiId) {
    const auto kFound =
        std::find_if(m_kCooldowns.begin(), m_kCooldowns.end(),
                     [uiId](const Cooldown& kEntry) { return kEntry.m_uiId == uiId; });
    if (kFound == m_kCooldowns.end()) {
        return false;
    }
    m_kCooldowns.erase(kFound);
    return true;
}

float SkillList::GetSkillCooldownRemaining(std::uint16_t usSkillId) const {
    const Cooldown* pkEntry = FindCooldown(usSkillId);
    if (pkEntry == nullptr) {
        return 0.0f;
    }
    // An entry of 8 seconds started at 100 has 5 left at frame time 103; at 110 the difference is
    // -2 and the result is 0. The entry itself stays until it is removed, so HasCooldown can still
    // be true when this returns 0.
    const float fLeft = pkEntry->m_fDuration - (GetFrameClock().m_fCurrent - pkEntry->m_fStartTime);
    return fLeft > 0.0f ? fLeft : 0.0f;
}

const SkillList::Cooldown* SkillList::FindCooldown(std::uint32_t uiId) const {
    const auto kFound =
        std::find_if(m_kCooldowns.begin(), m_kCooldowns.end(),
                     [uiId](const Cooldown& kEntry) { return kEntry.m_uiId == uiId; });
    // The pointer leads into the vector, so it must not be kept across adding or removing a
    // cooldown.
    return kFound != m_kCooldowns.end() ? &*kFound : nullptr;
}

void SkillList::ClearAll() {
    m_kEmpowerLevels.clear();
    m_kLearned.clear();
    m_kCooldowns.clear();
}

bool SkillList::ReceiveSkills(const std::uint8_t* pucBody, std::size_t uiLength) {
    constexpr std::size_t kHeaderSize = 7;
    constexpr std::size_t kEntrySize = 12;
    BoundedReader kReader(pucBody, uiLength);
    std::uint8_t ucPoints = 0;
    std::uint16_t usCount = 0;
    // A count of 3 needs exactly 7 + 36 = 43 bytes. Once this holds, the reads in the loop cannot
    // run short, which is why their results are not tested.
    if (!kReader.U8(ucPoints) || !kReader.Skip(4) || !kReader.U16(usCount) ||
        uiLength != kHeaderSize + kEntrySize * usCount) {
        return false;
    }
    ClearAll();
    m_ucFreePoints = ucPoints;
    for (std::uint16_t i = 0; i < usCount; i++) {
        std::uint16_t usId = 0;
        std::uint32_t uiSeconds = 0;
        std::uint8_t ucLevels12 = 0;
        std::uint8_t ucLevels34 = 0;
        std::uint32_t uiValue = 0;
        kReader.U16(usId);
        // The seconds, like uiValue below, are read only to move the reader on to the next field.
        kReader.U32(uiSeconds);
        kReader.U8(ucLevels12);
        kReader.U8(ucLevels34);
        kReader.U32(uiValue);
        // An id sent twice is listed and counted twice, while its levels are those of the later
        // entry. A production id is listed too but gets no levels.
        m_kLearned.push_back(usId);
        // The low nibble comes first: bytes 0x21 and 0x43 give levels 1, 2, 3, 4.
        const SkillPower kLevels{static_cast<std::uint8_t>(ucLevels12 & 0x0F),
                                 static_cast<std::uint8_t>(ucLevels12 >> 4),
                                 static_cast<std::uint8_t>(ucLevels34 & 0x0F),
                                 static_cast<std::uint8_t>(ucLevels34 >> 4)};
        SetEmpowerLevels(usId, kLevels);
    }
    return true;
}

bool SkillList::ReceiveIdList(const std::uint8_t* pucBody, std::size_t uiLength) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usCount = 0;
    if (!kReader.U16(usCount) || uiLength != 2 + 2 * static_cast<std::size_t>(usCount)) {
        return false;
    }
    m_kIdList.clear();
    // The length test above uses the full count, so a list of 3,500 ids must bring all 7,002 bytes
    // even though only the first 3,001 ids are stored.
    const std::uint32_t uiKept = std::min<std::uint32_t>(usCount, kMaxIdListCount);
    for (std::uint32_t i = 0; i < uiKept; i++) {
        std::uint16_t usId = 0;
        kReader.U16(usId);
        m_kIdList.push_back(usId);
    }
    return true;
}

bool SkillList::IsActiveLearned(std::uint16_t usSkillId) const {
    return std::find(m_kLearned.begin(), m_kLearned.end(), usSkillId) != m_kLearned.end();
}
