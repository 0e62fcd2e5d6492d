#pragma once

// The window manager's ring of posted window messages: (window, kind, a, b) entries waiting for
// the next DispatchPostedMessages, oldest first. It starts with room for one entry and doubles
// whenever a post finds it full (1, 2, 4, ...), never shrinking. Destroying a window only clears
// the window of its waiting entries, so delivery skips them.
//
// The two parameter words are pointer-wide (KtWinMsgParam): message 7 carries the child window.

#include <cstdint>

#include "client/ui/KtRing.h"
#include "client/ui/KtWin.h"

// One posted window message; the window is null once it was destroyed.
struct KtWinMsg {
    KtWin* m_pkWin;
    std::uint32_t m_uiMessage;
    KtWinMsgParam m_a;
    KtWinMsgParam m_b;
};

class KtWinMsgQueue {
public:
    // KtWinMsgQueue
    //   An empty ring with room for one entry.
    KtWinMsgQueue();

    KtWinMsgQueue(const KtWinMsgQueue&) = delete;
    KtWinMsgQueue& operator=(const KtWinMsgQueue&) = delete;

    // Push
    //   Appends (window, message, a, b) as the newest entry, doubling a full ring first.
    void Push(KtWin* pkWin, std::uint32_t uiMessage, KtWinMsgParam a, KtWinMsgParam b);

    // Grow
    //   Moves the entries, oldest first, to new storage for uiCapacity entries; a capacity
    //   below the entry count changes nothing.
    void Grow(std::uint32_t uiCapacity);

    // At
    //   The entry uiIndex places after the oldest; null when the ring is empty or the index is
    //   not below the entry count.
    KtWinMsg* At(std::uint32_t uiIndex);

    // Take
    //   Copies the oldest entry into kMsg, drops it and returns true; false when empty.
    bool Take(KtWinMsg& kMsg);

    // ClearWindow
    //   Clears the window of every waiting entry for pkWin (delivery then skips them); nothing
    //   for null.
    void ClearWindow(const KtWin* pkWin);

    // GetCount / GetCapacity / IsEmpty
    //   The number of waiting entries, the room, and whether none waits.
    std::uint32_t GetCount() const { return m_kRing.GetCount(); }
    std::uint32_t GetCapacity() const { return m_kRing.GetCapacity(); }
    bool IsEmpty() const { return m_kRing.IsEmpty(); }

private:
    KtRing<KtWinMsg> m_kRing;
};
