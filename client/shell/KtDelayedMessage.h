#pragma once

// A timer that posts one framework message (its number, both parameters 0) to a framework after
// a delay and then deletes itself. Made with new; it owns itself from its construction to its
// firing. KtTimer::ClearAll deletes the ones still pending.

#include <cstdint>

#include "client/shell/KtTimer.h"

class KtFrameWork;

class KtDelayedMessage : public KtTimer {
public:
    // KtDelayedMessage
    //   Due time -1.0, then scheduled with fDelay.
    KtDelayedMessage(float fDelay, std::uint32_t uiMessage, KtFrameWork* pkTarget);

    // OnTimer
    //   Posts the message to the target framework (nothing without one), then deletes itself.
    void OnTimer() override;

    KtFrameWork* GetTarget() const { return m_pkTarget; }
    std::uint32_t GetMessage() const { return m_uiMessage; }

private:
    KtFrameWork* m_pkTarget;
    std::uint32_t m_uiMessage;
};
