#pragma once

// The player's skill list as the windows read it: the learned skills with their empowerment
// levels (the zone login's skill block fills them), the learned id list, the levelled-up skills,
// the learned-skill state flag and the list of skill cooldowns by id, an entry of which goes when
// its cooldown sweep's count runs out. A cooldown entry keeps the frame time it started at and
// its duration, from which the item tooltip tells the time left. One list for the program.

#include <cstddef>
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
    //   Adds a cooldown entry for the id that started at frame time fStartTime and lasts
    //   fDuration seconds; false (nothing added) when the id has one already.
    bool AddCooldown(std::uint32_t uiId, float fStartTime = 0.0f, float fDuration = 0.0f);

    // HasCooldown
    //   Whether the id has a cooldown entry.
    bool HasCooldown(std::uint32_t uiId) const;

    // RemoveCooldown
    //   Removes the id's cooldown entry; false when it has none.
    bool RemoveCooldown(std::uint32_t uiId);

    // GetSkillCooldownRemaining
    //   The seconds left on the skill's cooldown entry at the current frame time (the frame
    //   clock): duration - (frame time - start time); 0 when the skill has no entry or its
    //   entry has run its time.
    float GetSkillCooldownRemaining(std::uint16_t usSkillId) const;

    // GetCooldownCount
    //   The number of cooldown entries.
    std::uint32_t GetCooldownCount() const {
        return static_cast<std::uint32_t>(m_kCooldowns.size());
    }

    // ClearAll
    //   Forgets the learned skills with their levels and every cooldown entry; the learned id
    //   list and the free power points stay.
    void ClearAll();

    // The most ids the learned id list keeps.
    static constexpr std::uint32_t kMaxIdListCount = 3001;

    // SetFlag / GetFlag
    //   The learned-skill state flag that the zone login hands over.
    void SetFlag(bool bFlag) { m_bFlag = bFlag; }
    bool GetFlag() const { return m_bFlag; }

    // ReceiveSkills
    //   Takes the zone login's skill block: u8 free power points, 4 bytes not read, u16 count n,
    //   then n entries of 12 bytes (u16 id, u32 cooldown seconds still to run, a byte with power
    //   levels 1 and 2 in its low and high nibble, a byte with levels 3 and 4, u32 value). The
    //   learned skills and their levels are replaced and the cooldowns emptied. False, nothing
    //   changed, when the body is not exactly 7 + 12 n bytes. The cooldowns still to run are
    //   resumed by the skill tables' cooldown times, which come with the skill book.
    bool ReceiveSkills(const std::uint8_t* pucBody, std::size_t uiLength);

    // ReceiveIdList
    //   Takes the zone login's learned id list: u16 count n, then n u16 ids; keeps the first
    //   3,001. False, nothing changed, when the body is not exactly 2 + 2 n bytes.
    bool ReceiveIdList(const std::uint8_t* pucBody, std::size_t uiLength);

    // IsActiveLearned
    //   Whether the skill is among the learned skills.
    bool IsActiveLearned(std::uint16_t usSkillId) const;

    // GetLearnedCount / GetFreePoints / GetIdList
    //   The learned skills' count, the free power points, the learned id list.
    std::uint32_t GetLearnedCount() const { return static_cast<std::uint32_t>(m_kLearned.size()); }
    std::uint8_t GetFreePoints() const { return m_ucFreePoints; }
    const std::vector<std::uint16_t>& GetIdList() const { return m_kIdList; }

    // AddLevelUp / ClearLevelUps / GetLevelUps
    //   The skills that levelled up since the list was last emptied.
    void AddLevelUp(std::uint16_t usSkillId) { m_kLevelUps.push_back(usSkillId); }
    void ClearLevelUps() { m_kLevelUps.clear(); }
    const std::vector<std::uint16_t>& GetLevelUps() const { return m_kLevelUps; }

private:
    SkillList() = default;

    std::unordered_map<std::uint16_t, SkillPower> m_kEmpowerLevels;
    std::vector<std::uint16_t> m_kLearned; // ids, in the order received
    std::vector<std::uint16_t> m_kIdList;
    std::vector<std::uint16_t> m_kLevelUps;
    std::uint8_t m_ucFreePoints = 0;
    bool m_bFlag = false;
    // One cooldown entry: the id, the frame time it started at and its length in seconds.
    struct Cooldown {
        std::uint32_t m_uiId;
        float m_fStartTime;
        float m_fDuration;
    };

    // FindCooldown
    //   The id's cooldown entry; null when it has none.
    const Cooldown* FindCooldown(std::uint32_t uiId) const;

    std::vector<Cooldown> m_kCooldowns; // in the order added
};
