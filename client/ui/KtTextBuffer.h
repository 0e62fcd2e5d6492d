#pragma once

// The growable C string of a text layer: the text, the storage's capacity and the text's
// length. Storage grows to exactly what a longer text needs and is kept when emptied.

#include <cstdint>
#include <memory>

class KtTextBuffer {
public:
    // KtTextBuffer
    //   No storage, length 0: the text is null.
    KtTextBuffer();
    ~KtTextBuffer();

    KtTextBuffer(const KtTextBuffer&) = delete;
    KtTextBuffer& operator=(const KtTextBuffer&) = delete;

    // Assign
    //   Stores pcText and its length; the storage is made anew (exactly length + 1 bytes) only
    //   when there is none or it is too small. Null empties the text and keeps the storage.
    //   False (the text emptied) when storage cannot be made.
    bool Assign(const char* pcText);

    // Equals
    //   True when both texts are null, false when only one is, else byte-wise equality.
    bool Equals(const char* pcText) const;

    // Get
    //   The text; null until storage exists.
    const char* Get() const { return m_spText.get(); }

    // IsEmpty
    //   Whether the text is null or "".
    bool IsEmpty() const { return m_uiLength == 0; }

    std::uint32_t GetCapacity() const { return m_uiCapacity; }
    std::uint32_t GetLength() const { return m_uiLength; }

private:
    std::unique_ptr<char[]> m_spText;
    std::uint32_t m_uiCapacity;
    std::uint32_t m_uiLength;
};
