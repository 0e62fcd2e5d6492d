#include "client/windows/travel/SkillList.h"

#include <algorithm>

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
        uiPacked |= static_cast<std::uint32_t>(kFound->second[i]) << (8 * i);
    }
    return uiPacked;
}

bool SkillList::AddCooldown(std::uint32_t uiId) {
    if (HasCooldown(uiId)) {
        return false;
    }
    m_kCooldowns.push_back(uiId);
    return true;
}

bool SkillList::HasCooldown(std::uint32_t uiId) const {
    return std::find(m_kCooldowns.begin(), m_kCooldowns.end(), uiId) != m_kCooldowns.end();
}

bool SkillList::RemoveCooldown(std::uint32_t uiId) {
    const auto kFound = std::find(m_kCooldowns.begin(), m_kCooldowns.end(), uiId);
    if (kFound == m_kCooldowns.end()) {
        return false;
    }
    m_kCooldowns.erase(kFound);
    return true;
}

void SkillList::ClearAll() {
    m_kEmpowerLevels.clear();
    m_kCooldowns.clear();
}
