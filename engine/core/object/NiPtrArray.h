#pragma once

#include <cstdint>
#include <memory>

// The engine's arrays of pointers. Size is the high-water index (one past the highest slot set
// and not since cut back) and slots below it may be null, so an index stays stable while its
// neighbours come and go; the count is the number of non-null slots. Slots at or above size are
// always null. NiPtrArray keeps plain pointers; NiRefPtrArray (NiRefPtrArray.h) keeps smart
// pointers, and both share these rules through NiSlotArray.
template <class TSlot, class TElement>
class NiSlotArray {
public:
    // NiSlotArray
    //   Allocates uiMaxSize zeroed slots (none for 0); an append grows by uiGrowBy slots, and a
    //   grow-by of 0 is taken as 1 so that appending can always make room.
    explicit NiSlotArray(std::uint32_t uiMaxSize = 0, std::uint32_t uiGrowBy = 1);

    // ~NiSlotArray
    //   Frees the slot storage; plain pointers are left alone, smart pointers are released.
    virtual ~NiSlotArray() = default;

    NiSlotArray(const NiSlotArray&) = delete;
    NiSlotArray& operator=(const NiSlotArray&) = delete;

    // GetSize
    //   Returns the high-water index: one past the highest slot in use, 0 when empty.
    std::uint32_t GetSize() const { return m_uiSize; }

    // GetEffectiveSize
    //   Returns the number of non-null slots.
    std::uint32_t GetEffectiveSize() const { return m_uiCount; }

    // GetAllocatedSize
    //   Returns the number of allocated slots.
    std::uint32_t GetAllocatedSize() const { return m_uiCapacity; }

    // GetGrowBy
    //   Returns how many slots an append adds to a full array.
    std::uint32_t GetGrowBy() const { return m_uiGrowBy; }

    // SetGrowBy
    //   Sets how many slots an append adds to a full array; 0 is taken as 1.
    void SetGrowBy(std::uint32_t uiGrowBy) { m_uiGrowBy = uiGrowBy ? uiGrowBy : 1; }

    // GetAt
    //   Returns the element in slot uiIndex, or null for an empty slot or an index past the size.
    TElement GetAt(std::uint32_t uiIndex) const;

    // SetAt
    //   Stores pkElement in slot uiIndex, raising the size past it; returns uiIndex. An index at
    //   or beyond the allocated size is ignored: grow with SetSize or Add first.
    std::uint32_t SetAt(std::uint32_t uiIndex, TElement pkElement);

    // Add
    //   Appends pkElement at index size, growing by grow-by when full; returns the index used.
    std::uint32_t Add(TElement pkElement);

    // AddFirstEmpty
    //   Stores pkElement in the first null slot below the size, else appends it; returns the
    //   index used, or -1 (nothing changed) for a null element.
    std::int32_t AddFirstEmpty(TElement pkElement);

    // SetSize
    //   Reallocates to exactly uiMaxSize slots; slots from uiMaxSize up are cleared first and the
    //   size is cut back to uiMaxSize. 0 leaves no storage.
    void SetSize(std::uint32_t uiMaxSize);

    // Remove
    //   Clears the first slot holding pkElement, lowering the size by one when it was the last
    //   slot; nothing happens when pkElement is absent or null.
    void Remove(TElement pkElement);

    // RemoveAt
    //   Clears slot uiIndex and returns what it held (null for an empty slot or an index past the
    //   size); the size goes down by one only when it was the last slot.
    TSlot RemoveAt(std::uint32_t uiIndex);

    // RemoveAll
    //   Clears every slot below the size; size and count become 0, the storage stays.
    void RemoveAll();

private:
    std::unique_ptr<TSlot[]> m_pkSlots;
    std::uint32_t m_uiCapacity;
    std::uint32_t m_uiSize;
    std::uint32_t m_uiCount;
    std::uint32_t m_uiGrowBy;
};

// An array of plain pointers: the array never touches the elements it holds.
template <class T>
class NiPtrArray : public NiSlotArray<T, T> {
public:
    using NiSlotArray<T, T>::NiSlotArray;
};

template <class TSlot, class TElement>
NiSlotArray<TSlot, TElement>::NiSlotArray(std::uint32_t uiMaxSize, std::uint32_t uiGrowBy)
    : m_pkSlots(uiMaxSize ? std::make_unique<TSlot[]>(uiMaxSize) : nullptr),
      m_uiCapacity(uiMaxSize), m_uiSize(0), m_uiCount(0), m_uiGrowBy(uiGrowBy ? uiGrowBy : 1) {}

template <class TSlot, class TElement>
TElement NiSlotArray<TSlot, TElement>::GetAt(std::uint32_t uiIndex) const {
    return uiIndex < m_uiSize ? static_cast<TElement>(m_pkSlots[uiIndex]) : nullptr;
}

template <class TSlot, class TElement>
std::uint32_t NiSlotArray<TSlot, TElement>::SetAt(std::uint32_t uiIndex, TElement pkElement) {
    if (uiIndex >= m_uiCapacity) {
        return uiIndex;
    }
    if (uiIndex < m_uiSize) {
        const bool bWasSet = m_pkSlots[uiIndex] != nullptr;
        if (!bWasSet && pkElement) {
            m_uiCount++;
        } else if (bWasSet && !pkElement) {
            m_uiCount--;
        }
    } else {
        m_uiSize = uiIndex + 1;
        if (pkElement) {
            m_uiCount++;
        }
    }
    m_pkSlots[uiIndex] = pkElement;
    return uiIndex;
}

template <class TSlot, class TElement>
std::uint32_t NiSlotArray<TSlot, TElement>::Add(TElement pkElement) {
    if (m_uiSize >= m_uiCapacity) {
        SetSize(m_uiSize + m_uiGrowBy);
    }
    return SetAt(m_uiSize, pkElement);
}

template <class TSlot, class TElement>
std::int32_t NiSlotArray<TSlot, TElement>::AddFirstEmpty(TElement pkElement) {
    if (!pkElement) {
        return -1;
    }
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        if (m_pkSlots[ui] == nullptr) {
            m_pkSlots[ui] = pkElement;
            m_uiCount++;
            return static_cast<std::int32_t>(ui);
        }
    }
    return static_cast<std::int32_t>(Add(pkElement));
}

template <class TSlot, class TElement>
void NiSlotArray<TSlot, TElement>::SetSize(std::uint32_t uiMaxSize) {
    if (uiMaxSize == m_uiCapacity) {
        return;
    }
    if (uiMaxSize < m_uiSize) {
        for (std::uint32_t ui = uiMaxSize; ui < m_uiSize; ui++) {
            if (m_pkSlots[ui] != nullptr) {
                m_pkSlots[ui] = nullptr;
                m_uiCount--;
            }
        }
        m_uiSize = uiMaxSize;
    }

    // Smart-pointer survivors gain a reference in the new storage and lose the old one when the
    // old storage goes, so each ends with the count it had.
    std::unique_ptr<TSlot[]> pkSlots = uiMaxSize ? std::make_unique<TSlot[]>(uiMaxSize) : nullptr;
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        pkSlots[ui] = m_pkSlots[ui];
    }
    m_pkSlots = std::move(pkSlots);
    m_uiCapacity = uiMaxSize;
}

template <class TSlot, class TElement>
void NiSlotArray<TSlot, TElement>::Remove(TElement pkElement) {
    if (!pkElement) {
        return;
    }
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        if (m_pkSlots[ui] == pkElement) {
            m_pkSlots[ui] = nullptr;
            m_uiCount--;
            if (ui == m_uiSize - 1) {
                m_uiSize--;
            }
            return;
        }
    }
}

template <class TSlot, class TElement>
TSlot NiSlotArray<TSlot, TElement>::RemoveAt(std::uint32_t uiIndex) {
    if (uiIndex >= m_uiSize) {
        return nullptr;
    }
    // The caller takes over what the slot held (its reference, for smart pointers).
    TSlot kRemoved = m_pkSlots[uiIndex];
    m_pkSlots[uiIndex] = nullptr;
    if (kRemoved != nullptr) {
        m_uiCount--;
    }
    if (uiIndex == m_uiSize - 1) {
        m_uiSize--;
    }
    return kRemoved;
}

template <class TSlot, class TElement>
void NiSlotArray<TSlot, TElement>::RemoveAll() {
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        m_pkSlots[ui] = nullptr;
    }
    m_uiSize = 0;
    m_uiCount = 0;
}
