#pragma once

// The ground effects of area skills, kept from the server's message until the server removes
// the area: one entry per area with its two placed effects. One global list
// (GetGroundSkillEffects).

#include <cstddef>
#include <cstdint>

#include "engine/core/object/NiPointerList.h"

class WorldEffect;

// One area's entry: the 16-byte message (u16 area id at 0, u16 skill id at 4, u32 x at 6,
// u32 y at 10, the rest unread) and its effects (the third slot is never filled).
struct GroundSkillEffect {
    static constexpr std::size_t kMessageSize = 16;

    std::uint8_t m_aucMessage[kMessageSize] = {};
    WorldEffect* m_pkFirst = nullptr;
    WorldEffect* m_pkSecond = nullptr;
    WorldEffect* m_pkThird = nullptr;

    // GetAreaId / GetSkillId / GetX / GetY
    //   The message's fields.
    std::uint16_t GetAreaId() const;
    std::uint16_t GetSkillId() const;
    std::uint32_t GetX() const;
    std::uint32_t GetY() const;
};

class GroundSkillEffectList {
public:
    // The "ActiveSkillView.brn" row fields naming the two effects (64 bytes each).
    static constexpr std::size_t kFirstEffectNameOffset = 455;
    static constexpr std::size_t kSecondEffectNameOffset = 519;
    static constexpr std::size_t kEffectNameSize = 64;

    GroundSkillEffectList() = default;

    // ~GroundSkillEffectList
    //   Deletes the entries; their effects stay with the effect manager.
    ~GroundSkillEffectList();

    GroundSkillEffectList(const GroundSkillEffectList&) = delete;
    GroundSkillEffectList& operator=(const GroundSkillEffectList&) = delete;

    // Add
    //   Takes the area message of uiLength bytes: with the skill's "ActiveSkillView.brn" row
    //   (long enough to hold both names), places the row's two effects at the ground point of
    //   (x, y), flags the second, links the first to it, starts the first and appends the
    //   entry; true. False, nothing kept, for a message shorter than 16 bytes or a skill
    //   without a row.
    bool Add(const std::uint8_t* pucMessage, std::size_t uiLength);

    // Remove
    //   Removes the first entry of the area id: its effects leave the effect manager and the
    //   entry is deleted. Nothing when there is none.
    void Remove(std::uint16_t usAreaId);

    // Find
    //   The first entry of the area id, or null.
    const GroundSkillEffect* Find(std::uint16_t usAreaId) const;

    // GetCount
    //   The number of entries.
    std::uint32_t GetCount() const { return m_kEntries.GetSize(); }

private:
    NiPointerList<GroundSkillEffect*> m_kEntries;
};

// GetGroundSkillEffects
//   The global list.
GroundSkillEffectList& GetGroundSkillEffects();

// AddGroundSkillEffect
//   GroundSkillEffectList::Add on the global list.
bool AddGroundSkillEffect(const std::uint8_t* pucMessage, std::size_t uiLength);

// RemoveGroundSkillEffect
//   GroundSkillEffectList::Remove on the global list.
void RemoveGroundSkillEffect(std::uint16_t usAreaId);
