#pragma once

// The player's own character. Only what the client services read of it is here so far: its
// state number (4 and 5 show it as its player-house model) and its gender. The character
// manager makes the one character and points g_PKMAINCHAR at it; until then the pointer is null.

#include <cstdint>

class MainChar {
public:
    // The states in which the character is shown as its player-house model.
    static constexpr std::uint8_t kHouseStateResting = 4;
    static constexpr std::uint8_t kHouseStateStore = 5;

    // MainChar
    //   State 0, male.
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

private:
    std::uint8_t m_state;
    std::uint8_t m_gender;
};

// The player's character; null before the character manager makes it and after shutdown.
extern MainChar* g_PKMAINCHAR;

// InstallCharacterServiceHooks
//   Lets the word filters read the state of g_PKMAINCHAR (none while it is null); called once
//   at start-up.
void InstallCharacterServiceHooks();
