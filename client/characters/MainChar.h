#pragma once

// The player's own character. Only what the client services and the windows read of it is here
// so far: its state number (4 and 5 show it as its player-house model), its gender, its handle
// and the point of its name line. The character manager makes the one character and points
// g_PKMAINCHAR at it; until then the pointer is null.

#include <cstdint>

#include "engine/core/math/NiPoint3.h"

class MainChar {
public:
    // The states in which the character is shown as its player-house model.
    static constexpr std::uint8_t kHouseStateResting = 4;
    static constexpr std::uint8_t kHouseStateStore = 5;

    // The handle of a character the server has not named yet.
    static constexpr std::uint16_t kNoHandle = 0xFFFF;

    // MainChar
    //   State 0, male, no handle, at the origin with height and name offset 0.
    MainChar();

    // GetState
    //   The character's state number.
    std::uint8_t GetState() const { return m_state; }

    // SetState
    //   Sets the state number.
    void SetState(std::uint8_t state) { m_state = state; }

    // IsInHouseMode
    //   True in states 4 and 5.
    bool IsInHouseMode() const;

    // GetGender
    //   1 for a male character, 0 for a female one.
    std::uint8_t GetGender() const { return m_gender; }

    // SetGender
    //   Sets the gender: 1 male, 0 female.
    void SetGender(std::uint8_t gender) { m_gender = gender; }

    // GetHandle / SetHandle
    //   The character's handle on the zone server; kNoHandle until the zone login names it.
    std::uint16_t GetHandle() const { return m_handle; }
    void SetHandle(std::uint16_t handle) { m_handle = handle; }

    // GetPosition / SetPosition
    //   The character's root position in the world.
    const NiPoint3& GetPosition() const { return m_position; }
    void SetPosition(const NiPoint3& position) { m_position = position; }

    // SetHeight / SetNameOffset
    //   The character's height and the further rise of its name line above half of it.
    void SetHeight(float height) { m_height = height; }
    void SetNameOffset(float offset) { m_nameOffset = offset; }

    // GetMaxHP / SetMaxHP
    //   The character's maximum HP; 0 until the server sends it.
    std::uint32_t GetMaxHP() const { return m_maxHP; }
    void SetMaxHP(std::uint32_t maxHP) { m_maxHP = maxHP; }

    // GetNameTagPosition
    //   The world point of the character's name line: its root position raised by half its
    //   height and its name offset (the character has no title model of its own yet).
    void GetNameTagPosition(NiPoint3& point) const;

private:
    std::uint8_t m_state;
    std::uint8_t m_gender;
    std::uint16_t m_handle;
    NiPoint3 m_position;
    float m_height;
    float m_nameOffset;
    std::uint32_t m_maxHP = 0;
};

// The player's character; null before the character manager makes it and after shutdown.
extern MainChar* g_PKMAINCHAR;

// InstallCharacterServiceHooks
//   Lets the word filters read the state of g_PKMAINCHAR (none while it is null); called once
//   at start-up.
void InstallCharacterServiceHooks();
