/*
 * Stores messages in a circular buffer: index 0 is the oldest, and At maps an index to its slot
 * from m_head. The mutex is not recursive, so a thread that holds it through Lock() must not call
 * the methods that take it.
 */
#include "platform/win32/detail/MessageQueue.h"

#include <cstring>

namespace win32detail {

std::uint64_t MessageQueue::Post(const MSG& msg) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Also true before the first post, when the ring has no slots, so the modulo below never
    // divides by zero.
    if (m_count == m_ring.size()) {
        // Grow, keeping the order: the ring is unrolled into the new storage.
        std::vector<QueuedMessage> grown(m_ring.empty() ? 64 : m_ring.size() * 2);
        for (std::size_t i = 0; i < m_count; ++i) {
            grown[i] = At(i);
        }
        // At reads through the old m_head, so the head goes to 0 only after the copy.
        m_ring.swap(grown);
        m_head = 0;
    }
    QueuedMessage& entry = m_ring[(m_head + m_count) % m_ring.size()];
    entry.Msg = msg;
    entry.Serial = m_nextSerial++;
    entry.TextLength = 0;
    ++m_count;
    return entry.Serial;
}

bool MessageQueue::AppendText(std::uint64_t serial, const char* text, std::size_t length) {
    std::lock_guard<std::mutex> guard(m_lock);
    for (std::size_t i = m_count; i > 0; --i) {
        QueuedMessage& entry = At(i - 1);
        if (entry.Serial != serial) {
            continue;
        }
        // All or nothing: with 29 of the 30 bytes used, a two-byte character is refused whole.
        if (entry.TextLength + length > sizeof(entry.Text)) {
            return false;
        }
        std::memcpy(entry.Text + entry.TextLength, text, length);
        entry.TextLength = static_cast<std::uint8_t>(entry.TextLength + length);
        return true;
    }
    return false;
}

// Needs the lock held and an index below m_count. Removing the head moves no entries; elsewhere
// the later ones shift down to keep the order.
void MessageQueue::EraseAt(std::size_t index) {
    if (index == 0) {
        m_head = (m_head + 1) % m_ring.size();
        --m_count;
        return;
    }
    for (std::size_t i = index; i + 1 < m_count; ++i) {
        At(i) = At(i + 1);
    }
    --m_count;
}

void MessageQueue::RemoveWindow(HWND hwnd) {
    std::lock_guard<std::mutex> guard(m_lock);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_count; ++i) {
        if (At(i).Msg.hwnd != hwnd) {
            if (kept != i) {
                At(kept) = At(i);
            }
            ++kept;
        }
    }
    m_count = kept;
}

void MessageQueue::Clear() {
    std::lock_guard<std::mutex> guard(m_lock);
    // m_nextSerial runs on, so a serial from before the clear matches no later message.
    m_head = 0;
    m_count = 0;
}

std::size_t MessageQueue::Count() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_count;
}

MessageQueue& Queue() {
    static MessageQueue queue;
    return queue;
}

} // namespace win32detail
