#pragma once

// One step of a timed action sequence: a bound character operation called with a text after an
// interval. The timer counts down by the time between updates and the action fires when it
// reaches 0; each firing adds the interval back, so a later start counts down from what the last
// firing left (the interval plus the overshoot).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"

class TimedAction : public NiRefObject {
public:
    // The operation an action calls, handed the action's argument.
    using Callback = std::function<void(const char*)>;

    // TimedAction
    //   No callback, an empty argument, timer and interval 0, one firing per start, inactive.
    TimedAction();

    // ~TimedAction
    ~TimedAction() override;

    // Update
    //   Nothing when inactive (false). The first update after a start only takes the time;
    //   every update then counts the timer down by the time since the previous one. Returns
    //   whether the action fired.
    virtual bool Update(float fTime);

    // Fire
    //   Calls the callback with the argument; nothing when there is no callback.
    virtual void Fire();

    // SetInterval
    //   Sets the interval and the timer to fTime and leaves no firing pending.
    void SetInterval(float fTime);

    // SetArgument
    //   The text the callback is handed.
    void SetArgument(std::string_view kArgument);

    // SetCallback
    //   Replaces the callback; an empty one makes firing do nothing.
    void SetCallback(Callback kCallback);

    // Start
    //   Starts (bOn) or stops the action; the next update measures no time. A start with a
    //   repeat count of 0 leaves the action inactive; otherwise the repeat count is the number
    //   of firings left. Returns whether the action is active. The timer is kept.
    bool Start(bool bOn);

    // IsActive
    //   Whether the action runs.
    bool IsActive() const { return m_bActive != 0; }

    // Firings left for remaining: -1 fires without end.
    static constexpr std::int32_t kEndless = -1;

    Callback m_kCallback;
    std::string m_kArgument;
    float m_fTimer = 0.0f;
    float m_fInterval = 0.0f;
    float m_fLastTime = 0.0f; // 0: not updated since the start
    std::int32_t m_iRemaining = 1;
    std::uint32_t m_uiRepeatCount = 1; // 0: the action cannot start
    std::uint8_t m_bActive = 0;

protected:
    // Tick
    //   Counts the timer down by fElapsed; at 0 or below adds the interval, uses up one firing
    //   (stopping after the last) and fires. Returns whether it fired.
    bool Tick(float fElapsed);
};

using TimedActionPtr = NiRefPtr<TimedAction>;
