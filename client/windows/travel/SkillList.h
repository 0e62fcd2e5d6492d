#pragma once

// The player's skill list as the windows read it: the empowerment levels kept per skill (filled
// by the skill messages' receiver) and the list of skill cooldowns by id, an entry of which
// goes when its cooldown sweep's count runs out. One list for the program.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "client/windows/travel/SkillTables.h"

class SkillList {
public:
    // GetInstance
    //   The program's skill list.
    static SkillList& GetInstance();

    // SetEmpowerLevels
    //   Keeps the four empowerment levels of the skill (bar 0 first); ids of 20000 and more
    //   (production entries) and 65535 keep nothing.
    void SetEmpowerLevels(std::uint16_t usSkillId, const SkillPower& kLevels);

    // GetEmpowerLevels
    //   The skill's four empowerment levels packed one byte each, bar 0 in the lowest byte; 0
    //   for ids of 20000 and more and for a skill without levels.
    std::uint32_t GetEmpowerLevels(std::uint16_t usSkillId) const;

    // AddCooldown
    //   Adds a cooldown entry for the id; false (nothing added) when the id has one already.
    bool AddCooldown(std::uint32_t uiId);

    // HasCooldown
    //   Whether the id has a cooldown entry.
    bool HasCooldown(std::uint32_t uiId) const;

    // RemoveCooldown
    //   Removes the id's cooldown entry; false when it has none.
    bool RemoveCooldown(std::uint32_t uiId);

    // GetCooldownCount
    //   The number of cooldown entries.
    std::uint32_t GetCooldownCount() const {
        return static_cast<std::uint32_t>(m_kCooldowns.size());
    }

    // ClearAll
    //   Forgets every skill's levels and every cooldown entry.
    void ClearAll();

private:
    SkillList() = default;

    std::unordered_map<std::uint16_t, SkillPower> m_kEmpowerLevels;
    std::vector<std::uint32_t> m_kCooldowns; // ids, in the order added
};
