#pragma once

// The base of the animation-event players: it receives the text keys of a running controller
// sequence and turns the keys that begin with '!' into the effects and sounds of the action
// record by index. Such a key is '!', a check digit of the owner's 16-bit key value, then 'E'
// (an effect, index 0 to 2) or 'S' (a sound, index 0 or 1) and the index digit: "!7E1".

#include <cstdint>

class ActionEventListener {
public:
    ActionEventListener() = default;
    virtual ~ActionEventListener() = default;

    ActionEventListener(const ActionEventListener&) = delete;
    ActionEventListener& operator=(const ActionEventListener&) = delete;

    // OnTextKey
    //   A key text of the sequence: for "!" + the check digit ('0'-'9', 'a'-'f') of the key
    //   value + 'E' or 'S' + an index digit, StartRecordEffect (index 0 to 2) or
    //   PlayRecordSound (0 or 1) with the key value's pointer; any other text, a wrong digit or
    //   an index out of range does nothing, and so does every key without a key value.
    virtual void OnTextKey(const char* pcText);

    // StartRecordEffect / PlayRecordSound
    //   The record's effect or sound of that index, for the key value at pusKey.
    virtual void StartRecordEffect(std::uint32_t uiIndex, const std::uint16_t* pusKey) = 0;
    virtual void PlayRecordSound(std::uint32_t uiIndex, const std::uint16_t* pusKey) = 0;

    // GetKeyCheck
    //   The check value (0 to 15) of a key value: with hi and lo its bytes taken as signed,
    //   ((hi >> 4) + (lo >> 4) + hi + lo) mod 16, the shifts arithmetic.
    static std::int32_t GetKeyCheck(std::uint16_t usKey);

    // The owner's key value, which the check digit of a key must match.
    const std::uint16_t* m_pusKey = nullptr;
};
