#pragma once

// The player's active charged (paid) effects as the servers send them: one list for the whole
// run, replaced at each zone login and zone transfer and changed in the game. Each record is
// the 14 bytes of its wire form: u32 key (what a removal names), u16 charged-effect id (the id
// of a "ChargedEffect.brn" row) and two u32 values the windows show. The kind and the value
// of an effect come from its "ChargedEffect.brn" row.

#include <cstddef>
#include <cstdint>

// "ChargedEffect.brn" row: the u16 id at 0, the u32 kind at 36, the u32 value at 40.
inline constexpr std::uint32_t kChargedEffectKindOffset = 36;
inline constexpr std::uint32_t kChargedEffectValueOffset = 40;

// One charged effect; the list owns it.
struct ChargedEffectRecord {
    static constexpr std::size_t kWireSize = 14;

    std::uint32_t m_uiKey;
    std::uint16_t m_usEffectId;
    std::uint32_t m_auiValues[2];
    ChargedEffectRecord* m_pkPrev;
    ChargedEffectRecord* m_pkNext;
};

class ChargedEffectList {
public:
    // Get
    //   The player's list.
    static ChargedEffectList& Get();

    ChargedEffectList() = default;
    ~ChargedEffectList();
    ChargedEffectList(const ChargedEffectList&) = delete;
    ChargedEffectList& operator=(const ChargedEffectList&) = delete;

    // Clear
    //   Frees every record; the list is empty.
    void Clear();

    // Add
    //   Appends a new record holding the 14 wire bytes at pucWire (read field by field);
    //   nothing for null or when the record cannot be allocated (false).
    bool Add(const std::uint8_t* pucWire);

    // RemoveKey
    //   Removes and frees every record with that key.
    void RemoveKey(std::uint32_t uiKey);

    // HasKind
    //   True when some record's effect id has a "ChargedEffect.brn" row (first row of that id,
    //   searched in table order) of that kind; false without the table.
    bool HasKind(std::uint32_t uiKind) const;

    // LoadFromMessage
    //   The full list message: a u16 count and that many 14-byte records. Clears the list and
    //   adds each record in order; false, the list untouched, when the body is shorter than its
    //   count says.
    bool LoadFromMessage(const std::uint8_t* pucBody, std::size_t uiSize);

    // GetHead / GetTail / GetCount
    //   The first and last records (null when empty) and their number; the windows walk the
    //   list in order through m_pkNext.
    const ChargedEffectRecord* GetHead() const { return m_pkHead; }
    const ChargedEffectRecord* GetTail() const { return m_pkTail; }
    std::uint32_t GetCount() const { return m_uiCount; }

private:
    ChargedEffectRecord* m_pkHead = nullptr;
    ChargedEffectRecord* m_pkTail = nullptr;
    std::uint32_t m_uiCount = 0;
};

// FindChargedEffect
//   The first "ChargedEffect.brn" row whose u16 id is usId (a linear search in table order);
//   null when none or without the table.
const std::uint8_t* FindChargedEffect(std::uint16_t usId);

// GetChargedEffectValue
//   uiValue = the sum of the values of every record whose row has that kind (0 when none);
//   true when any record matched. A record whose effect id has no row adds nothing.
bool GetChargedEffectValue(std::uint32_t uiKind, std::uint32_t& uiValue);

// ChargedEffectValueForServices
//   The services' form of GetChargedEffectValue (their charged-effect hook): the sum of the
//   kind, clamped to the signed range; 0 when no record matched.
std::int32_t ChargedEffectValueForServices(std::uint32_t uiKind);
