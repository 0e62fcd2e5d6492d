#pragma once

// The growable circular queue behind the client's three message rings: the window manager's
// window messages, each framework's framework messages and the framework manager's requests.
// They differ only in the entry and the first capacity. Entries are taken oldest first; a post
// into a full ring doubles it, moving the entries oldest first to the front of the new storage,
// and the ring never shrinks. head is kEmpty exactly when the ring is empty (tail is then 0);
// otherwise head = tail means full. tail never equals the capacity: it wraps to 0.

#include <cstdint>
#include <memory>
#include <type_traits>

template <class TEntry>
class KtRing {
public:
    static_assert(std::is_trivially_copyable_v<TEntry>, "ring entries are copied as values");

    // The head of an empty ring.
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    // KtRing
    //   An empty ring with storage for uiCapacity entries (0 is taken as 1); bZeroed clears
    //   the storage, otherwise it is left as allocated.
    explicit KtRing(std::uint32_t uiCapacity = 1, bool bZeroed = false);

    KtRing(const KtRing&) = delete;
    KtRing& operator=(const KtRing&) = delete;

    // Push
    //   Appends one entry as the newest, doubling a full ring first.
    void Push(const TEntry& kEntry);

    // Grow
    //   Moves the entries, oldest first, to new storage of uiCapacity entries; head becomes 0
    //   and tail the entry count. A capacity below the entry count changes nothing.
    void Grow(std::uint32_t uiCapacity);

    // Take
    //   Copies the oldest entry into kEntry, drops it and returns true; false (kEntry
    //   untouched) when the ring is empty.
    bool Take(TEntry& kEntry);

    // At
    //   The entry uiIndex places after the oldest; null when the ring is empty or the index is
    //   not below the entry count.
    TEntry* At(std::uint32_t uiIndex);
    const TEntry* At(std::uint32_t uiIndex) const;

    // GetCount
    //   The number of entries: 0 when empty, tail - head when head < tail, otherwise
    //   capacity - head + tail (a full ring counts its capacity).
    std::uint32_t GetCount() const;

    bool IsEmpty() const { return m_uiHead == kEmpty; }
    std::uint32_t GetCapacity() const { return m_uiCapacity; }
    std::uint32_t GetHead() const { return m_uiHead; }
    std::uint32_t GetTail() const { return m_uiTail; }

private:
    // Allocate
    //   Storage for uiCapacity entries, cleared when the ring was made zeroed.
    std::unique_ptr<TEntry[]> Allocate(std::uint32_t uiCapacity) const;

    std::unique_ptr<TEntry[]> m_pkEntries;
    std::uint32_t m_uiCapacity;
    std::uint32_t m_uiHead;
    std::uint32_t m_uiTail;
    bool m_bZeroed;
};

template <class TEntry>
KtRing<TEntry>::KtRing(std::uint32_t uiCapacity, bool bZeroed)
    : m_uiCapacity(uiCapacity ? uiCapacity : 1), m_uiHead(kEmpty), m_uiTail(0), m_bZeroed(bZeroed) {
    m_pkEntries = Allocate(m_uiCapacity);
}

template <class TEntry>
std::unique_ptr<TEntry[]> KtRing<TEntry>::Allocate(std::uint32_t uiCapacity) const {
    if (m_bZeroed) {
        return std::make_unique<TEntry[]>(uiCapacity);
    }
    return std::make_unique_for_overwrite<TEntry[]>(uiCapacity);
}

template <class TEntry>
void KtRing<TEntry>::Push(const TEntry& kEntry) {
    if (m_uiHead == kEmpty) {
        m_uiHead = 0;
        m_pkEntries[0] = kEntry;
        m_uiTail = 1;
    } else {
        if (m_uiHead == m_uiTail) {
            Grow(2 * m_uiCapacity);
        }
        m_pkEntries[m_uiTail] = kEntry;
        m_uiTail++;
    }
    if (m_uiTail == m_uiCapacity) {
        m_uiTail = 0;
    }
}

template <class TEntry>
void KtRing<TEntry>::Grow(std::uint32_t uiCapacity) {
    const std::uint32_t uiCount = GetCount();
    if (uiCapacity < uiCount || uiCapacity == 0) {
        return;
    }
    std::unique_ptr<TEntry[]> pkEntries = Allocate(uiCapacity);
    for (std::uint32_t i = 0; i < uiCount; i++) {
        pkEntries[i] = *At(i);
    }
    m_pkEntries = std::move(pkEntries);
    m_uiCapacity = uiCapacity;
    if (uiCount == 0) {
        m_uiHead = kEmpty;
        m_uiTail = 0;
    } else {
        m_uiHead = 0;
        // A ring grown to exactly its count is full: tail wraps to the head.
        m_uiTail = uiCount == uiCapacity ? 0 : uiCount;
    }
}

template <class TEntry>
bool KtRing<TEntry>::Take(TEntry& kEntry) {
    if (m_uiHead == kEmpty) {
        return false;
    }
    kEntry = m_pkEntries[m_uiHead];
    m_uiHead++;
    if (m_uiHead == m_uiCapacity) {
        m_uiHead = 0;
    }
    if (m_uiHead == m_uiTail) {
        m_uiHead = kEmpty;
        m_uiTail = 0;
    }
    return true;
}

template <class TEntry>
TEntry* KtRing<TEntry>::At(std::uint32_t uiIndex) {
    return const_cast<TEntry*>(static_cast<const KtRing&>(*this).At(uiIndex));
}

template <class TEntry>
const TEntry* KtRing<TEntry>::At(std::uint32_t uiIndex) const {
    if (uiIndex >= GetCount()) {
        return nullptr;
    }
    std::uint32_t uiSlot = m_uiHead + uiIndex;
    if (uiSlot >= m_uiCapacity) {
        uiSlot -= m_uiCapacity;
    }
    return &m_pkEntries[uiSlot];
}

template <class TEntry>
std::uint32_t KtRing<TEntry>::GetCount() const {
    if (m_uiHead == kEmpty) {
        return 0;
    }
    if (m_uiHead < m_uiTail) {
        return m_uiTail - m_uiHead;
    }
    return m_uiCapacity - m_uiHead + m_uiTail;
}
