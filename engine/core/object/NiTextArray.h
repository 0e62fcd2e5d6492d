#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiPtrArray.h"

class NiObjectStream;

// An owned array of heap texts whose entries may be null: the value of the text-array extra
// data classes, with the stream form, copy, comparison and debug lines they share.
class NiTextArray {
public:
    NiTextArray() = default;
    NiTextArray(const NiTextArray&) = delete;
    NiTextArray& operator=(const NiTextArray&) = delete;

    // GetSize
    //   The number of entries.
    std::uint32_t GetSize() const { return m_uiSize; }

    // GetValue
    //   The text at uiIndex; null for a null entry or an index not below the count.
    const char* GetValue(std::uint32_t uiIndex) const;

    // SetValue
    //   Stores a copy of pcValue at uiIndex; false when the index is not below the count.
    bool SetValue(std::uint32_t uiIndex, const char* pcValue);

    // SetArray
    //   Replaces the entries with copies of uiSize texts; 0 or null leaves no array.
    void SetArray(std::uint32_t uiSize, const char* const* ppcValue);

    // CopyTo
    //   Makes kCopy hold copies of these entries (no array when there are none).
    void CopyTo(NiTextArray& kCopy) const;

    // IsEqual
    //   Equal counts and texts entry by entry (two null entries are equal).
    bool IsEqual(const NiTextArray& kOther) const;

    // LoadBinary
    //   Reads a u32 count and that many strings; a count the input cannot hold leaves the
    //   array empty and the stream failed.
    void LoadBinary(NiObjectStream& kStream);

    // SaveBinary
    //   Writes the count and the strings.
    void SaveBinary(NiObjectStream& kStream) const;

    // AddDebugStrings
    //   Appends the "m_uiSize" line and one "m_ppcValue[i]" line per entry.
    void AddDebugStrings(NiPtrArray<char*>& kStrings) const;

private:
    std::uint32_t m_uiSize = 0;
    std::unique_ptr<std::unique_ptr<char[]>[]> m_ppcValue;
};
