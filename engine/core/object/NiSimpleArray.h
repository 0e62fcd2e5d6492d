#pragma once

#include <cstdint>
#include <memory>

// A growable array of plain values (the object stream's link ids), with no virtual table. It
// only grows: appending doubles the capacity when full.
template <class T>
class NiSimpleArray {
public:
    // NiSimpleArray
    //   Makes an empty array with uiMaxSize zeroed slots (none for 0).
    explicit NiSimpleArray(std::uint32_t uiMaxSize = 0)
        : m_pkData(uiMaxSize ? std::make_unique<T[]>(uiMaxSize) : nullptr), m_uiMaxSize(uiMaxSize),
          m_uiSize(0) {}

    NiSimpleArray(const NiSimpleArray&) = delete;
    NiSimpleArray& operator=(const NiSimpleArray&) = delete;

    // GetSize
    //   Returns the number of values appended.
    std::uint32_t GetSize() const { return m_uiSize; }

    // GetAllocatedSize
    //   Returns the number of allocated slots.
    std::uint32_t GetAllocatedSize() const { return m_uiMaxSize; }

    // GetAt
    //   Returns the value at uiIndex, or a zero value for an index past the size.
    T GetAt(std::uint32_t uiIndex) const { return uiIndex < m_uiSize ? m_pkData[uiIndex] : T(); }

    // SetAt
    //   Replaces the value at uiIndex; returns false (nothing changed) for an index past the
    //   size.
    bool SetAt(std::uint32_t uiIndex, const T& kValue);

    // Add
    //   Appends kValue, doubling the capacity first when full (0 becomes 1); returns its index.
    std::uint32_t Add(const T& kValue);

    // Reallocate
    //   Gives the array exactly uiMaxSize slots, keeping the values (none for 0); a size below
    //   the current size drops the values beyond it.
    void Reallocate(std::uint32_t uiMaxSize);

    // RemoveAll
    //   Forgets every value; the storage stays.
    void RemoveAll() { m_uiSize = 0; }

private:
    std::unique_ptr<T[]> m_pkData;
    std::uint32_t m_uiMaxSize;
    std::uint32_t m_uiSize;
};

template <class T>
bool NiSimpleArray<T>::SetAt(std::uint32_t uiIndex, const T& kValue) {
    if (uiIndex >= m_uiSize) {
        return false;
    }
    m_pkData[uiIndex] = kValue;
    return true;
}

template <class T>
std::uint32_t NiSimpleArray<T>::Add(const T& kValue) {
    if (m_uiSize == m_uiMaxSize) {
        Reallocate(m_uiMaxSize ? m_uiMaxSize * 2 : 1);
    }
    m_pkData[m_uiSize] = kValue;
    return m_uiSize++;
}

template <class T>
void NiSimpleArray<T>::Reallocate(std::uint32_t uiMaxSize) {
    if (uiMaxSize == m_uiMaxSize) {
        return;
    }
    // Callers only grow the array; a smaller size must still never copy past the new storage.
    if (uiMaxSize < m_uiSize) {
        m_uiSize = uiMaxSize;
    }
    std::unique_ptr<T[]> pkData = uiMaxSize ? std::make_unique<T[]>(uiMaxSize) : nullptr;
    for (std::uint32_t ui = 0; ui < m_uiSize; ui++) {
        pkData[ui] = m_pkData[ui];
    }
    m_pkData = std::move(pkData);
    m_uiMaxSize = uiMaxSize;
}
