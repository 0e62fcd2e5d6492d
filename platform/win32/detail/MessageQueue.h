#pragma once

// The program's message queue: a ring of posted messages that grows when full and is reused,
// so posting and peeking in a steady state allocate nothing. A key-down message may carry the
// text SDL's text input gave for that key, for TranslateMessage.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/win32/WinTypes.h"

namespace win32detail {

struct QueuedMessage {
    MSG Msg{};
    std::uint64_t Serial = 0;
    std::uint8_t TextLength = 0;
    char Text[30] = {};
};

class MessageQueue {
public:
    // Post
    //   Appends the message and answers its serial number.
    std::uint64_t Post(const MSG& msg);

    // Take
    //   Copies the first message matching the filter into out (removed when remove is set) and
    //   answers true; false when none matches. Filter: hwnd null = any, the sentinel -1 =
    //   thread messages only, else the windows that match(hwnd) accepts; [min, max] with
    //   (0, 0) = every message.
    template <typename WindowMatch>
    bool Take(WindowMatch match, HWND hwnd, UINT min, UINT max, bool remove, QueuedMessage& out);

    // AppendText
    //   Adds text bytes to the still-queued message of that serial; false when it is gone or
    //   its text would overflow.
    bool AppendText(std::uint64_t serial, const char* text, std::size_t length);

    // RemoveWindow
    //   Drops every queued message of the window.
    void RemoveWindow(HWND hwnd);

    // Clear
    //   Drops every message; the capacity stays.
    void Clear();

    // Count
    //   The number of queued messages.
    std::size_t Count();

    std::mutex& Lock() { return m_lock; }

private:
    QueuedMessage& At(std::size_t index) { return m_ring[(m_head + index) % m_ring.size()]; }
    void EraseAt(std::size_t index);

    std::mutex m_lock;
    std::vector<QueuedMessage> m_ring;
    std::size_t m_head = 0;
    std::size_t m_count = 0;
    std::uint64_t m_nextSerial = 1;
};

template <typename WindowMatch>
bool MessageQueue::Take(WindowMatch match, HWND hwnd, UINT min, UINT max, bool remove,
                        QueuedMessage& out) {
    const bool anyMessage = (min == 0 && max == 0);
    const bool threadOnly = reinterpret_cast<LONG_PTR>(hwnd) == -1;
    std::lock_guard<std::mutex> guard(m_lock);
    for (std::size_t i = 0; i < m_count; ++i) {
        QueuedMessage& entry = At(i);
        if (!anyMessage && (entry.Msg.message < min || entry.Msg.message > max)) {
            continue;
        }
        if (threadOnly) {
            if (entry.Msg.hwnd != nullptr) {
                continue;
            }
        } else if (hwnd != nullptr && !match(entry.Msg.hwnd)) {
            continue;
        }
        out = entry;
        if (remove) {
            EraseAt(i);
        }
        return true;
    }
    return false;
}

MessageQueue& Queue();

// ResetMessages (WinMessages.cpp)
//   Empties the queue, the quit request and the last removed message.
void ResetMessages();

} // namespace win32detail
