#pragma once

// The player's own character: a Char with what only the player's character needs. What the
// services, the windows and the login road use of it is here: the data of the zone login's
// main-character message (kept whole: the client reads none of it yet), the map's and the map
// view's values it takes at each map change, the view range, the selected target, the
// level-aura flag and the map-change reset. The character manager makes the one character and
// points g_PKMAINCHAR at it; until then the pointer is null.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/characters/Char.h"

class MainChar : public Char {
public:
    // MainChar
    //   A Char; no zone data, map value 0, view range 0, no target, no aura.
    MainChar();

    // ReceiveZoneData
    //   Keeps the body of the zone login's main-character message whole (its fields are read
    //   by nobody yet). False, nothing kept, for a null body with a length.
    bool ReceiveZoneData(const std::uint8_t* pucBody, std::size_t uiLength);

    // GetZoneData
    //   The last body ReceiveZoneData kept; empty before one.
    const std::vector<std::uint8_t>& GetZoneData() const { return m_kZoneData; }

    // ResetForMapChange
    //   Before the client leaves a map: state 1. Counted (GetMapChangeResetCount).
    void ResetForMapChange();
    std::uint32_t GetMapChangeResetCount() const { return m_uiMapChangeResets; }

    // SetMapValue / GetMapValue
    //   The u32 at byte 68 of the current map's MapInfo record.
    void SetMapValue(std::uint32_t uiValue) { m_uiMapValue = uiValue; }
    std::uint32_t GetMapValue() const { return m_uiMapValue; }

    // SetViewValue / GetViewValue
    //   The action range: the u32 at byte 209 of the current map's MapViewInfo record, as a
    //   float.
    void SetViewValue(float fValue) { m_fActionRange = fValue; }
    float GetViewValue() const { return m_fActionRange; }

    // SelectTarget
    //   The character the player has selected (null: none); its handle is kept.
    void SelectTarget(Char* pkTarget);

    // SetAuraAttached / IsAuraAttached
    //   Whether the level aura is attached to the character.
    void SetAuraAttached(bool bAttached) { m_bAuraAttached = bAttached; }
    bool IsAuraAttached() const { return m_bAuraAttached; }

    // The view range of the player's character, and the handle of its selected target
    // (65535 none).
    std::uint32_t m_uiViewRange = 0;
    std::uint16_t m_usSelectedHandle = kNoHandle;

private:
    std::vector<std::uint8_t> m_kZoneData;
    std::uint32_t m_uiMapValue;
    bool m_bAuraAttached;
    std::uint32_t m_uiMapChangeResets;
};

// The player's character; null before the character manager makes it and after shutdown.
extern MainChar* g_PKMAINCHAR;

// GetMainCharState
//   The state of g_PKMAINCHAR, which the word filters read (their player-state hook); none
//   while it is null.
std::optional<std::uint8_t> GetMainCharState();
