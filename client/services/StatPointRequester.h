#pragma once

// Spending a free stat point on one of five stats, or taking one back. The requester sends the
// request, refuses another while one is unanswered, takes the server's answer (department 4),
// updates the player's data and tells its listeners, which redraw:
//   increase: request 92 {u8 stat}; accepted 95 {u8 stat}, refused 97 {u16 code}
//   decrease: request 98 {u8 stat}; accepted 101 {u8 stat}, refused 103 {u16 code}
// A stat index above 4 is refused everywhere, and a decrease stops at 0. One instance is
// reachable through a global counted pointer.

#include <cstddef>
#include <cstdint>
#include <memory>

// A receiver of the requester's events: 28 a stat changed (uiValue the stat index), 24 a
// refusal (pcText "err: %d" with the server's code in uiValue).
class StatPointListener {
public:
    virtual ~StatPointListener() = default;

    // OnStatPointEvent
    //   One event; pcText is null for event 28.
    virtual void OnStatPointEvent(std::uint32_t uiEvent, std::uint32_t uiValue,
                                  const char* pcText) = 0;
};

class StatPointRequester {
public:
    static constexpr std::uint16_t kDepartment = 4;
    static constexpr std::uint16_t kRequestIncrease = 92;
    static constexpr std::uint16_t kIncreaseAccepted = 95;
    static constexpr std::uint16_t kIncreaseRefused = 97;
    static constexpr std::uint16_t kRequestDecrease = 98;
    static constexpr std::uint16_t kDecreaseAccepted = 101;
    static constexpr std::uint16_t kDecreaseRefused = 103;
    static constexpr std::uint32_t kEventStatChanged = 28;
    static constexpr std::uint32_t kEventText = 24;
    static constexpr std::uint8_t kStatCount = 5;
    // The bag item that a decrease uses up.
    static constexpr const char* kReloadItemName = "FreeStatusReloadOne";

    // The pending state.
    static constexpr std::uint32_t kNonePending = 0;
    static constexpr std::uint32_t kIncreasePending = 1;
    static constexpr std::uint32_t kDecreasePending = 2;

    // StatPointRequester
    //   Nothing pending, no listeners.
    StatPointRequester();

    // SetListener / SetFurtherListener
    //   The requester's own listener (the framework) and the further one (the status window);
    //   null for none. Not owned.
    void SetListener(StatPointListener* pkListener) { m_pkListener = pkListener; }
    void SetFurtherListener(StatPointListener* pkListener) { m_pkFurtherListener = pkListener; }

    // RequestIncrease
    //   Sends 92 {stat} and returns true (increase pending) when nothing is pending, the stat is
    //   0-4 and the player has a free point; else false, nothing sent.
    bool RequestIncrease(std::uint8_t ucStat);

    // RequestDecrease
    //   Sends 98 {stat} and returns true (decrease pending) when nothing is pending, the stat is
    //   0-4 and has a point, and the bag holds a "FreeStatusReloadOne"; else false.
    bool RequestDecrease(std::uint8_t ucStat);

    // OnNetMessage
    //   Takes the answers of department 4 (95, 97, 101, 103): nothing pending, the listeners
    //   told, the counts changed; true. Other messages: false. An answer cut short or naming a
    //   stat above 4 changes nothing: false.
    bool OnNetMessage(std::uint16_t usDepartment, std::uint16_t usCommand, std::uint32_t uiLength,
                      const void* pvBody);

    // GetPendingState / ResetState
    //   0 none, 1 increase, 2 decrease pending; back to 0.
    std::uint32_t GetPendingState() const { return m_uiPendingState; }
    void ResetState() { m_uiPendingState = kNonePending; }

private:
    // Notify
    //   The event to the further listener, then to the requester's own.
    void Notify(std::uint32_t uiEvent, std::uint32_t uiValue, const char* pcText);

    // Request
    //   Sends the command with the one-byte stat and sets the state; false when not sent.
    bool Request(std::uint16_t usCommand, std::uint8_t ucStat, std::uint32_t uiState);

    // OnAccepted / OnRefused
    //   The answers; false when the body is cut short or names no stat.
    bool OnAccepted(std::uint32_t uiLength, const void* pvBody, int iDelta);
    bool OnRefused(std::uint32_t uiLength, const void* pvBody);

    StatPointListener* m_pkListener;
    StatPointListener* m_pkFurtherListener;
    std::uint32_t m_uiPendingState;
};

// SetStatPointRequester
//   Stores the instance in the global pointer (the previous one released) and resets its
//   state to 0.
void SetStatPointRequester(std::shared_ptr<StatPointRequester> spkRequester);

// GetStatPointRequester
//   The stored instance, or null.
std::shared_ptr<StatPointRequester> GetStatPointRequester();

// ResetStatPointRequest
//   State 0 on the stored instance (when the player character is reset); nothing without one.
void ResetStatPointRequest();
